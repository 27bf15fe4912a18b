#!/usr/bin/env bash
# windows_zip_test.sh CPACK BUILD VERSION SOURCE WINE_RUN PREFIX REPLAY
#
# The Windows download: CPack makes numenhold-VERSION-win64.zip holding one folder,
# numenhold-VERSION-win64/, with numenhold.exe, README.txt and LICENSE.txt, nothing else, the
# texts with CR LF line ends and README.txt teaching the game from the manual page; the .exe
# carries the icon and the version information of this version; unpacked elsewhere, it plays a
# scripted game in the console under Wine as the build's own does.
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
folder=numenhold-$version-win64
entries=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
[ "$entries" = "$folder/LICENSE.txt $folder/README.txt $folder/numenhold.exe " ] ||
  fail "the zip holds: $entries"

unzip -q "$zip" -d "$work/unpacked"
game=$work/unpacked/$folder/numenhold.exe
readme=$work/unpacked/$folder/README.txt
for text in README.txt LICENSE.txt; do
  lines=$(wc -l <"$work/unpacked/$folder/$text")
  crlf=$(grep -c $'\r$' "$work/unpacked/$folder/$text" || true)
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
# What only Windows has, and the rules from the manual page, as plain text that Notepad shows.
for phrase in '--vt' 'Windows 10' 'Ctrl+C' "Numenhold $version for Windows" 'How to play' \
  'The main menu' 'Reassigning followers' 'Game over' 'a house for 25 wood'; do
  grep -qF -- "$phrase" "$readme" || fail "README.txt does not tell of $phrase"
done
! grep -qP '[^\x00-\x7f]' "$readme" || fail "README.txt is not plain ASCII"
! grep -qE '(^|[^a-z])\\[-(e&%]|^\.[A-Z]|@[A-Z_]+@' "$readme" || fail "README.txt holds roff or a placeholder"
[ "$(tr -d '\r' <"$readme" | awk 'length > 79' | wc -l)" = 0 ] || fail "README.txt has lines over 79 columns"

# The resources: the icon, drawn at several sizes, and the version information of this version.
for tool in wrestool icotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/ensure-deps windows installs icoutils)"
done
wrestool -x --type=14 "$game" >"$work/icon.ico" 2>/dev/null && [ -s "$work/icon.ico" ] ||
  fail "numenhold.exe has no icon"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "the icon's sizes: [$sizes]"
wrestool -x --raw --type=16 "$game" >"$work/version" 2>/dev/null && [ -s "$work/version" ] ||
  fail "numenhold.exe has no version information"
strings -el "$work/version" >"$work/version.txt"
for field in FileVersion ProductVersion; do
  value=$(grep -A1 -x "$field" "$work/version.txt" | sed -n 2p)
  [ "$value" = "$version" ] || fail "$field is [$value], not $version"
done
grep -qx 'Numenhold' "$work/version.txt" || fail "the version information names no product"
# The fixed part, VS_FIXEDFILEINFO: its signature and structure version, then the file version
# major.minor.0.0 as two little-endian words of two halves each.
major=${version%%.*} minor=${version#*.}
minor=${minor%%.*}
fixed=$(od -An -tx1 -v "$work/version" | tr -d ' \n' | grep -o 'bd04effe.\{24\}' | head -1)
expected=$(printf 'bd04effe00000100%02x%02x%02x%02x00000000' \
  $((minor & 255)) $((minor >> 8)) $((major & 255)) $((major >> 8)))
[ "$fixed" = "$expected" ] || fail "the fixed file version is [$fixed], not $version.0.0 ($expected)"

"$source/tests/platform/windows/console_test.sh" scripted "$wine_run" "$prefix" "$game" "$replay"
echo "the zip unpacks and its game plays"
