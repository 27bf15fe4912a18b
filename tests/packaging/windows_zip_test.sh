#!/usr/bin/env bash
# windows_zip_test.sh CPACK BUILD VERSION SOURCE WINE_RUN PREFIX REPLAY
#
# The Windows download: CPack makes numenhold-VERSION-win64.zip holding numenhold.exe, README.txt
# and LICENSE.txt, nothing else, the texts with CR LF line ends; unpacked elsewhere, its .exe
# plays a scripted game in the console under Wine as the build's own does.
set -euo pipefail
cpack=$1 build=$2 version=$3 source=$4 wine_run=$5 prefix=$6 replay=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && "$cpack" -G ZIP -B "$work/package" >/dev/null)
zip="$work/package/numenhold-$version-win64.zip"
[ -f "$zip" ] || fail "no $(basename "$zip") made"
entries=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$entries" = "LICENSE.txt README.txt numenhold.exe " ] || fail "the zip holds: $entries"

unzip -q "$zip" -d "$work/unpacked"
for text in README.txt LICENSE.txt; do
  lines=$(wc -l <"$work/unpacked/$text")
  crlf=$(grep -c $'\r$' "$work/unpacked/$text" || true)
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
grep -q -- '--vt' "$work/unpacked/README.txt" || fail "README.txt does not tell of --vt"
grep -q 'Windows 10' "$work/unpacked/README.txt" || fail "README.txt does not say what --vt needs"

"$source/tests/platform/windows/console_test.sh" scripted "$wine_run" "$prefix" \
  "$work/unpacked/numenhold.exe" "$replay"
echo "the zip unpacks and its game plays"
