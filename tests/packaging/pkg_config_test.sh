#!/usr/bin/env bash
# The library component's pkg-config file: from an installed prefix, one line of
# `pkg-config --cflags --libs numenhold` compiles and links the example in examples/cpp (and a
# program stepping a batch), without CMake, and they play.
# Arguments: cmake, the build tree, the source tree, the project version. Skipped (77) without
# pkg-config.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2 source=$3 version=$4
command -v pkg-config >/dev/null 2>&1 || { echo "pkg-config is not installed" >&2; exit 77; }
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --component library --prefix "$tmp/prefix" >"$tmp/log" 2>&1 ||
  { cat "$tmp/log"; fail "cmake --install --component library failed"; exit 1; }
pc=$(find "$tmp/prefix" -name numenhold.pc)
[ -n "$pc" ] || { fail "no numenhold.pc installed"; exit 1; }
# Moved after the install, as a staged install is: the file finds its prefix by itself.
mv "$tmp/prefix" "$tmp/moved"
PKG_CONFIG_PATH=$(dirname "$tmp/moved/${pc#"$tmp/prefix/"}")
export PKG_CONFIG_PATH
[ "$(pkg-config --modversion numenhold)" = "$version" ] || fail "pkg-config does not know numenhold"

cat >"$tmp/batch.cpp" <<'CPP'
#include <numenhold/batch.hpp>
#include <cstdio>
int main() {
    numenhold::Batch batch = numenhold::Batch::fromStates({1, 2, 3, 4}, 2);
    batch.answer({std::string(""), std::string(""), std::string(""), std::string("")});
    std::printf("%s\n", std::string(numenhold::questionName(*batch.game(3).question())).c_str());
}
CPP
for program in "$source/examples/cpp/last_stand.cpp" "$tmp/batch.cpp"; do
  name=$(basename "$program" .cpp)
  # shellcheck disable=SC2046  # the flags are words
  "$compiler" -o "$tmp/$name" "$program" $(pkg-config --cflags --libs numenhold) >"$tmp/log" 2>&1 ||
    { cat "$tmp/log"; fail "$name does not build with pkg-config's flags"; }
done
[ "$("$tmp/last_stand" | head -1)" = "numenhold $version" ] || fail "the example did not play"
[ "$("$tmp/last_stand" | wc -l)" -eq 6 ] || fail "the example printed: $("$tmp/last_stand")"
[ "$("$tmp/batch")" = "introduction" ] || fail "the batch program printed: $("$tmp/batch")"
[ "$failed" -eq 0 ] || exit 1
echo "pkg-config --cflags --libs numenhold builds programs from an installed prefix"
