#!/usr/bin/env bash
# The manual page renders without a single warning, at the width of a usual terminal and of a
# narrow one, names the project's version, and gives whatis/apropos a NAME line to index.
# Arguments: the manual page, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
page=$1 version=$2

if ! command -v groff >/dev/null; then
  echo "groff is missing: skipped"
  exit 77
fi

for width in 78 60; do
  warnings=$(groff -ww -man -Tutf8 -rLL=${width}n "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff at width $width: $warnings"
done
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l: $warnings"
fi
if command -v mandoc >/dev/null; then
  warnings=$(mandoc -Tlint -Wwarning "$page" 2>&1)
  [ -z "$warnings" ] || fail "mandoc: $warnings"
fi
if command -v lexgrog >/dev/null; then
  whatis=$(lexgrog "$page" 2>&1)
  printf '%s\n' "$whatis" | grep -q '"numenhold - ' || fail "lexgrog found no NAME line: $whatis"
fi

grep -q "^\.TH NUMENHOLD 6 [0-9-]* \"Numenhold $version\" \"Games Manual\"$" "$page" ||
  fail "the .TH line does not name version $version: $(grep '^\.TH' "$page")"

exit "$failed"
