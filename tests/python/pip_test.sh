#!/usr/bin/env bash
# pip, offline and with the interpreter's own setuptools: a copy of the source tree installs
# into a fresh venv with `pip install --no-build-isolation .`, and the venv's Python imports the
# package from its own site-packages (no PYTHONPATH) and plays; `pip wheel` makes a wheel that
# installs into another venv; `pip uninstall` removes the package again.
# Arguments: the source tree, the Python interpreter.
set -u
source=$1 python=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The tree as a clone has it: the files git knows of, without any build folder.
mkdir "$tmp/clone"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$tmp/clone") || fail "cannot copy the source tree"
else
  (cd "$source" && tar --exclude='./build*' -cf - .) | (cd "$tmp/clone" && tar -xf -)
fi
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4} PIP_NO_INDEX=1
unset PYTHONPATH

# Offline, the build backend must be the interpreter's own (Debian: python3-setuptools,
# python3-wheel, python3-venv); an interpreter without them cannot be tested here.
if ! "$python" -c 'import setuptools, wheel, venv, ensurepip' 2>/dev/null; then
  echo "skipped: $python has no setuptools, wheel or venv of its own to build with offline"
  exit 77
fi

plays() {  # the venv's interpreter; prints where numenhold came from
  (cd "$tmp" && "$1" -c '
import numenhold
game = numenhold.Game(state=7)
game.answer("")
game.answer("")
assert (game.screen[0], game.questions) == ("Events:", 3), game.screen
print(numenhold._numenhold.__file__)')
}

"$python" -m venv --system-site-packages "$tmp/v" || fail "no venv"
(cd "$tmp/clone" && "$tmp/v/bin/pip" install --no-build-isolation . >"$tmp/log" 2>&1) ||
  { tail -40 "$tmp/log"; fail "pip install --no-build-isolation . failed"; }
where=$(plays "$tmp/v/bin/python") || fail "the pip-installed package does not play"
case $where in
  "$tmp"/v/lib/python3*/site-packages/numenhold/_numenhold.*) ;;
  *) fail "numenhold was imported from $where, not from the venv" ;;
esac
# The tournaments come with it, and their command.
"$tmp/v/bin/numenhold-tournament" --help >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; fail "no numenhold-tournament command in the venv"; }
# pyproject.toml's version is the game's.
version=$(cd "$tmp" && "$tmp/v/bin/python" -c 'import numenhold; print(numenhold.__version__)')
shown=$("$tmp/v/bin/pip" show numenhold 2>&1)
grep -qxF "Version: $version" <<<"$shown" ||
  fail "pip knows numenhold as: $shown (the game: $version)"
"$tmp/v/bin/pip" uninstall -y numenhold >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "no uninstall"; }
(cd "$tmp" && "$tmp/v/bin/python" -c 'import numenhold' 2>/dev/null) &&
  fail "numenhold still imports after pip uninstall"
[ -z "$(find "$tmp/v" -path '*numenhold*' -name '*.so')" ] || fail "pip uninstall left the module"

(cd "$tmp/clone" && "$tmp/v/bin/pip" wheel --no-build-isolation --no-deps -w "$tmp/wheels" . \
  >"$tmp/log" 2>&1) || { tail -40 "$tmp/log"; fail "pip wheel failed"; }
wheel=$(ls "$tmp"/wheels/numenhold-"$version"-*.whl) || fail "no wheel: $(ls "$tmp/wheels")"
"$python" -m venv --system-site-packages "$tmp/w" || fail "no second venv"
"$tmp/w/bin/pip" install "$wheel" >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; fail "the wheel does not install"; }
plays "$tmp/w/bin/python" >/dev/null || fail "the wheel's package does not play"
listed=$("$python" -m zipfile -l "$wheel")
grep -q 'numenhold/py.typed' <<<"$listed" || fail "the wheel has no py.typed: $listed"
echo "pip installs, builds a wheel of and uninstalls numenhold"
