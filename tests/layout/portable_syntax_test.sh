#!/usr/bin/env bash
# portable_syntax_test.sh [ROOT]
#
# The game is meant to build on macOS and FreeBSD too, which cannot run here. Clang compiles every
# source of src/ (but the Windows and the page's folders and the Python module) and of tools/
# for x86_64-apple-darwin and x86_64-unknown-freebsd, syntax only, against libc++ (Debian's libc++-dev), with the
# project's warnings as errors. That catches C++ that leans on GCC's standard library or on Linux
# alone in what the target's compiler and libc++ see: the target's predefined macros (the
# system-specific branches), its type sizes, libc++'s headers.
#
# What it cannot check: the targets' own C library and POSIX headers are not on this machine.
# Debian's glibc headers stand in for them (with the two headers libc++ asks of FreeBSD made up,
# and the feature macros that macOS and FreeBSD give by default), so a POSIX call or constant
# that those systems lack is not caught here.
#
# Exit status 77 (skipped) when Clang or libc++ is missing, unless NUMENHOLD_REQUIRE_PORTABILITY
# is set (the test command sets it), which makes that a failure.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"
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
multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)

mapfile -t sources < <(find src tools -name '*.cpp' -not -path 'src/platform/windows/*' \
  -not -path 'src/platform/web/*' -not -name 'python_module.cpp' | sort)

status=0
for target in x86_64-apple-darwin x86_64-unknown-freebsd; do
  # Clang gives Darwin's nullability keyword the name glibc uses for its own attribute macro.
  flags=(--target="$target" -std=c++20 -stdlib=libc++ -fsyntax-only -U__nonnull
    -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=700 -Wall -Wextra -Wpedantic -Wshadow -Werror
    -DNUMENHOLD_SOFT_EXTENDED=0 -Isrc -Iinclude -Itools -idirafter "$stand_in" -idirafter "/usr/include/$multiarch")
  if ! printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -n 4 "$compiler" "${flags[@]}"; then
    echo "portable_syntax_test: the sources do not compile for $target" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "${#sources[@]} sources compile for macOS and FreeBSD (syntax only)"
exit "$status"
