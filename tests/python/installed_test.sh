#!/usr/bin/env bash
# The python component installs the module into the interpreter's site packages below the
# prefix, and a Python that looks there imports it from there and plays.
# Arguments: cmake, the build tree, the Python interpreter, the site directory below a prefix.
set -u
cmake=$1 build=$2 python=$3 site=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --component python --prefix "$tmp/prefix" >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; fail "cmake --install --component python failed"; }
played=$(cd "$tmp" && PYTHONPATH="$tmp/prefix/$site" "$python" -c '
import numenhold
game = numenhold.Game(state=7)
game.answer("")
game.answer("")
print(numenhold.__file__)
print(game.screen[0], game.questions)') || fail "the installed module does not play"
case $(head -1 <<<"$played") in
  "$tmp/prefix/$site/numenhold."*) ;;
  *) fail "numenhold was imported from $(head -1 <<<"$played"), not from the install" ;;
esac
[ "$(tail -1 <<<"$played")" = "Events: 3" ] || fail "the installed module showed: $played"
echo "the installed module imports and plays"
