#!/usr/bin/env bash
# Two packages made one after the other are the same, byte for byte: every time in them, of the
# archive members and of the files, is the release's, and the compressed files inside carry no
# name or time of their own. A second apart, a time taken from the clock would show.
# Arguments: cpack, the build tree, the project version, the release's time (seconds since 1970).
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 version=$3 release=$4

skip_without "" dpkg-deb

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The time the package itself chooses, not one from the surroundings.
unset SOURCE_DATE_EPOCH

make_deb "$cpack" "$build" "$tmp/first" "$version"
first=$deb
sleep 1
make_deb "$cpack" "$build" "$tmp/second" "$version"
second=$deb
[ -n "$first" ] && [ -n "$second" ] || exit "$failed"
cmp -s "$first" "$second" || fail "two packages in a row differ: $(cmp "$first" "$second")"

release_time=$(date -u -d "@$release" '+%Y-%m-%d %H:%M')
others=$(dpkg-deb -c "$first" | awk -v t="$release_time" '$4 " " $5 != t')
[ -z "$others" ] || fail "files whose time is not the release's ($release_time):
$others"
# ar prints the day of the month unpadded; squeeze both sides' blanks before comparing.
ar_others=$(cd "$tmp" && ar tv "$first" | tr -s ' ' | awk -v t="$(date -u -d "@$release" '+%b %-d %H:%M %Y')" \
  '$4 " " $5 " " $6 " " $7 != t')
[ -z "$ar_others" ] || fail "archive members whose time is not the release's: $ar_others"

# A gzip header names its file (flag 0x08) and holds a time (bytes 4 to 7) unless made with -n.
dpkg-deb -x "$first" "$tmp/root"
while IFS= read -r -d '' file; do
  header=$(od -An -tu1 -N8 "$file" | tr -s ' ')
  read -r _ _ _ flags t0 t1 t2 t3 <<<"$header"
  if [ $((flags & 8)) -ne 0 ] || [ "$t0$t1$t2$t3" != 0000 ]; then
    fail "${file#"$tmp/root"} keeps its name or time in its gzip header"
  fi
done < <(find "$tmp/root" -name '*.gz' -print0)

exit "$failed"
