#!/usr/bin/env bash
# lintian finds nothing in the Debian package, not even information or pedantic tags; the only
# overrides are for the game's own misspelt texts.
# Arguments: cpack, the build tree, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 version=$3

skip_without "scripts/ensure-deps test installs it" dpkg-deb lintian
make_deb_in_tmp "$cpack" "$build" "$version"

report=$(lintian --info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges')
printf '%s\n' "$report"
if printf '%s\n' "$report" | grep -q '^[EWIPX]: '; then
  fail "lintian reports tags"
fi
exit "$failed"
