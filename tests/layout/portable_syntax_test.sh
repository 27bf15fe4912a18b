#!/usr/bin/env bash
# portable_syntax_test.sh [ROOT [GENERATED]]
#
# The game is meant to build on macOS and FreeBSD too, which cannot run here. Clang compiles every
# source of src/ (but the Windows and the page's adapters and entries, and the Python module) and of tools/
# for x86_64-apple-darwin and x86_64-unknown-freebsd, syntax only, against libc++ (Debian's libc++-dev), with the
# project's warnings as errors. That catches C++ that leans on GCC's standard library or on Linux
# alone in what the target's compiler and libc++ see: the target's predefined macros (the
# system-specific branches), its type sizes, libc++'s headers.
#
# What it cannot check: the targets' own C library and POSIX headers are not on this machine.
# (On Debian 13 glibc's headers no longer stand in for them at all, and the test is skipped.)
# Debian's glibc headers stand in for them (with the two headers libc++ asks of FreeBSD made up,
# and the feature macros that macOS and FreeBSD give by default), so a POSIX call or constant
# that those systems lack is not caught here.
#
# Exit status 77 (skipped) when Clang or libc++ is missing, unless NUMENHOLD_REQUIRE_PORTABILITY
# is set (the test command sets it), which makes that a failure. GENERATED is the build folder's
# include/, where CMake writes numenhold/version.hpp (ROOT/build/include unless given).
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"
generated=$(realpath "${2:-build/include}")
compiler=${CLANG:-clang++}
jobs=${NUMENHOLD_JOBS:-4}

missing() {
  echo "portable_syntax_test: $1 (Debian: scripts/ensure-deps portability)" >&2
  if [ -n "${NUMENHOLD_REQUIRE_PORTABILITY:-}" ]; then exit 1; fi
  exit 77
}
command -v "$compiler" >/dev/null 2>&1 || missing "no $compiler"
echo '#include <vector>' | "$compiler" -x c++ -std=c++20 -stdlib=libc++ -fsyntax-only - 2>/dev/null ||
  missing "no libc++ headers for $compiler"

stand_in=$(mktemp -d)
trap 'rm -rf "$stand_in"' EXIT
mkdir -p "$stand_in/sys"
echo '#include <endian.h>' >"$stand_in/sys/endian.h"
echo '#define __FreeBSD_version 1400000' >"$stand_in/osreldate.h"
# Newer libc++ asks Darwin's xlocale.h, which glibc folds into locale.h.
echo '#include <locale.h>' >"$stand_in/xlocale.h"
# Newer glibc gives any x86-64 compiler _Float128 as __float128, which Clang refuses on these
# targets: the extended floating types as glibc's own header makes them, without that one.
mkdir -p "$stand_in/bits"
cat >"$stand_in/bits/floatn.h" <<'EOF_FLOATN'
#ifndef _BITS_FLOATN_H
#define _BITS_FLOATN_H
#define __HAVE_FLOAT128 0
#define __HAVE_DISTINCT_FLOAT128 0
#define __HAVE_FLOAT64X 1
#define __HAVE_FLOAT64X_LONG_DOUBLE 1
#include <bits/floatn-common.h>
#endif
EOF_FLOATN
multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)

mapfile -t sources < <(find src tools -name '*.cpp' -not -path 'src/platform/windows/*' \
  -not -path 'src/platform/web/*' -not -name 'windows_main.cpp' -not -name 'web_main.cpp' \
  -not -name 'python_*.cpp' | sort)

status=0 compiled=()
for target in x86_64-apple-darwin x86_64-unknown-freebsd; do
  # Clang gives Darwin's nullability keyword the name glibc uses for its own attribute macro.
  flags=(--target="$target" -std=c++20 -stdlib=libc++ -fsyntax-only -U__nonnull
    -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=700 -Wall -Wextra -Wpedantic -Wshadow -Werror
    -DNUMENHOLD_SOFT_EXTENDED=0 -Isrc -Iinclude -I"$generated" -Itools -idirafter "$stand_in"
    -idirafter "/usr/include/$multiarch")
  # Where this libc++ asks more of the target's C library than glibc's headers can stand in for
  # (Darwin's *_l functions under LLVM 19), the standard headers alone fail: that target is left
  # out and said so, since it says nothing about the game's sources.
  if ! printf '#include <string>\n#include <cmath>\n#include <cstdio>\n#include <vector>\n' |
    "$compiler" "${flags[@]}" -x c++ - 2>/dev/null; then
    echo "portable_syntax_test: $target left out: this libc++ needs more of its C library than glibc's headers give" >&2
    continue
  fi
  if ! printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -n 4 "$compiler" "${flags[@]}"; then
    echo "portable_syntax_test: the sources do not compile for $target" >&2
    status=1
  fi
  compiled+=("$target")
done
# Not a missing package but a C library too far from the targets' (Debian 13's glibc and LLVM 19):
# skipped, whatever the test command requires.
if [ "${#compiled[@]}" -eq 0 ]; then
  echo "portable_syntax_test: no target's standard headers compile with glibc's in their place" >&2
  exit 77
fi
[ "$status" -eq 0 ] && echo "${#sources[@]} sources compile for ${compiled[*]} (syntax only)"
exit "$status"
