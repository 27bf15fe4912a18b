#!/usr/bin/env bash
# The game in the Debian package is hardened as Debian hardens its own: hardening-check finds
# PIE, the stack protector, fortified calls, read-only relocations and immediate binding.
# Control flow protection is not asked for: it needs every object linked in to carry it, and
# the C library's start files on Debian 12 and 13 do not. Branch protection is AArch64's and
# asked for there only (by the hardening-check versions that know it).
# Arguments: cpack, the build tree, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 version=$3

skip_without "package devscripts; scripts/ensure-deps test installs it" dpkg-deb hardening-check
make_deb_in_tmp "$cpack" "$build" "$version"

dpkg-deb -x "$deb" "$tmp/root"
options=(--nocfprotection)
if [ "$(dpkg --print-architecture)" != arm64 ] && hardening-check --help 2>&1 | grep -q -- --nobranchprotection; then
  options+=(--nobranchprotection)
fi
hardening-check "${options[@]}" "$tmp/root/usr/games/numenhold" ||
  fail "hardening-check finds the packaged game unhardened"
exit "$failed"
