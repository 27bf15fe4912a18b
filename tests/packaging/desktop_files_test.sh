#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate and starts the game in a terminal, listed under
# strategy games and as a program for the console only; the AppStream metainfo, of a console
# application (which needs no icon), passes appstreamcli validate and names the desktop
# entry and this version. Each validator that is missing is reported and its check skipped;
# with neither, the test is skipped.
# Arguments: the desktop entry, the metainfo file, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
entry=$1 metainfo=$2 version=$3

validated=0
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  validated=1
else
  echo "desktop-file-validate is missing (package desktop-file-utils): not validated"
fi
if command -v appstreamcli >/dev/null; then
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
  validated=1
else
  echo "appstreamcli is missing (package appstream): not validated"
fi
if [ "$validated" -eq 0 ]; then
  echo "no validator (scripts/ensure-deps test installs both): skipped"
  exit 77
fi

grep -qx 'Terminal=true' "$entry" || fail "the desktop entry does not ask for a terminal"
grep -qx 'Categories=Game;StrategyGame;ConsoleOnly;' "$entry" || fail "the desktop entry's categories"
grep -q '<component type="console-application">' "$metainfo" ||
  fail "the metainfo does not describe a console application"
grep -qx 'Exec=numenhold' "$entry" || fail "the desktop entry does not start numenhold"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$entry")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

exit "$failed"
