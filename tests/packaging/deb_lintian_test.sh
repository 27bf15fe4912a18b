#!/usr/bin/env bash
# lintian finds nothing in the Debian package, not even information or pedantic tags; the only
# overrides are for the game's own misspelt texts.
# Arguments: cpack, the build tree, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 version=$3

for tool in dpkg-deb lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (scripts/ensure-deps test installs it): skipped"
    exit 77
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
make_deb "$cpack" "$build" "$tmp/out" "$version"
[ -n "$deb" ] || exit "$failed"

report=$(lintian --info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges')
printf '%s\n' "$report"
if printf '%s\n' "$report" | grep -q '^[EWIPX]: '; then
  fail "lintian reports tags"
fi
exit "$failed"
