#!/usr/bin/env bash
# The library component installs a CMake package that a project outside this tree finds with
# find_package(numenhold) and links: the example in examples/cpp, built against a staged
# install, plays its games.
# Arguments: cmake, the build tree, the source tree, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2 source=$3 version=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --component library --prefix "$tmp/prefix" >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; fail "cmake --install --component library failed"; }
[ -f "$tmp/prefix/include/numenhold/numenhold.hpp" ] || fail "the public header is not installed"
[ -z "$(find "$tmp/prefix" -name 'numenhold' -type f -perm -u+x)" ] ||
  fail "the library component installed the game"

"$cmake" -S "$source/examples/cpp" -B "$tmp/example" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DCMAKE_CXX_COMPILER="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")" \
  >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "find_package(numenhold) failed"; }
"$cmake" --build "$tmp/example" >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; fail "the example does not build against the installed package"; }
"$tmp/example/last_stand" >"$tmp/out" || fail "the example failed"
head -1 "$tmp/out" | grep -qx "numenhold $version" || fail "the example printed $(head -1 "$tmp/out")"
[ "$(wc -l <"$tmp/out")" -eq 6 ] || fail "the example printed: $(cat "$tmp/out")"

grep -Eq '^seed 5: [0-9]+ turns, ' "$tmp/out" || fail "the example printed: $(cat "$tmp/out")"
echo "find_package(numenhold) works from an installed prefix"
