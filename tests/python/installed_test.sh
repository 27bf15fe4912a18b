#!/usr/bin/env bash
# The python component installs the package where the interpreter finds it by itself, with no
# PYTHONPATH: into a venv's site-packages, into the user site (~/.local, here PYTHONUSERBASE),
# below /usr/local where Debian's Python searches (as staged with DESTDIR), and the package
# imported from there plays.
# Arguments: cmake, the build tree, the Python interpreter.
set -u
cmake=$1 build=$2 python=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset PYTHONPATH PYTHONHOME

install_into() {
  "$cmake" --install "$build" --component python --prefix "$1" >"$tmp/log" 2>&1 ||
    { cat "$tmp/log"; fail "cmake --install --component python --prefix $1 failed"; }
}

# Plays with the interpreter given and checks that the package came from below the folder.
plays_from() {
  local interpreter=$1 below=$2 played
  played=$(cd "$tmp" && "$interpreter" -c '
import numenhold
game = numenhold.Game(state=7)
game.answer("")
game.answer("")
print(numenhold._numenhold.__file__)
print(game.screen[0], game.questions)') ||
    fail "$interpreter does not import and play the installed package"
  case $(head -1 <<<"$played") in
    "$below"/*/numenhold/_numenhold.*) ;;
    *) fail "numenhold was imported from $(head -1 <<<"$played"), not from below $below" ;;
  esac
  [ "$(tail -1 <<<"$played")" = "Events: 3" ] || fail "the installed package showed: $played"
}

# A venv, made by the interpreter the module is built for.
"$python" -m venv "$tmp/venv" || fail "no venv"
install_into "$tmp/venv"
plays_from "$tmp/venv/bin/python" "$tmp/venv/lib"

# The user site, as ~/.local is for everyone.
export PYTHONUSERBASE=$tmp/user
install_into "$tmp/user"
plays_from "$python" "$tmp/user/lib"
unset PYTHONUSERBASE

# /usr/local, staged: the folder it goes to is one the interpreter searches, where it searches
# any below /usr/local at all (Debian's does; one built into a prefix of its own does not).
searched=$("$python" -c 'import sys; print("\n".join(sys.path))')
if ! grep -q '^/usr/local/' <<<"$searched"; then
  echo "the installed package imports and plays from the venv and the user site" \
    "($python searches nothing below /usr/local)"
  exit 0
fi
DESTDIR=$tmp/stage "$cmake" --install "$build" --component python --prefix /usr/local \
  >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "the staged install below /usr/local failed"; }
staged=$(cd "$tmp/stage" && find . -name '_numenhold.*.so' -printf '%h\n' | sed 's|^\.||')
[ -n "$staged" ] || fail "nothing staged below /usr/local"
case $staged in
  /usr/local/*/numenhold) grep -qxF "$(dirname "$staged")" <<<"$searched" ||
    fail "$staged is not in a folder $python searches: $searched" ;;
  *) fail "the install below /usr/local went to $staged" ;;
esac
echo "the installed package imports and plays from the venv, the user site and /usr/local"
