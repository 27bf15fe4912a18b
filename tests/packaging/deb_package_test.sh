#!/usr/bin/env bash
# CPack builds numenhold_<version>_<arch>.deb: a games package whose /usr/games/numenhold plays,
# with the source tree's manual page and README compressed, the copyright file, the changelog
# made from CHANGELOG.md, the desktop entry, the AppStream metainfo and lintian's overrides, and
# nothing else.
# Arguments: cpack, the build tree, the source tree, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 source=$3 version=$4

if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb is missing: skipped"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

arch=$(dpkg --print-architecture)
make_deb "$cpack" "$build" "$tmp/out" "$version"
[ -n "$deb" ] || exit "$failed"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = numenhold ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]\+ <[^>]\+@[^>]\+>$' || fail "Maintainer: $(field Maintainer)"
field Depends | grep -q 'libc6' || fail "Depends: $(field Depends)"
field Depends | grep -q 'libstdc++6' || fail "Depends: $(field Depends)"
[ -n "$(field Description)" ] || fail "no Description"
field Homepage | grep -q '^https://' || fail "Homepage: $(field Homepage)"

# Everything in a package belongs to root.
owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[ -z "$owners" ] || fail "files not owned by root: $owners"

dpkg-deb -x "$deb" "$tmp/root"
files=$(cd "$tmp/root" && find . -type f | sort)
expected=$(printf '%s\n' ./usr/games/numenhold \
  ./usr/share/applications/org.numenhold.numenhold.desktop \
  ./usr/share/doc/numenhold/README.md.gz ./usr/share/doc/numenhold/changelog.gz \
  ./usr/share/doc/numenhold/copyright \
  ./usr/share/lintian/overrides/numenhold ./usr/share/man/man6/numenhold.6.gz \
  ./usr/share/metainfo/org.numenhold.numenhold.metainfo.xml)
[ "$files" = "$expected" ] || fail "the package holds [$files]"
expect_game_plays "$tmp/root/usr/games/numenhold"
mode=$(stat -c %a "$tmp/root/usr/games/numenhold" 2>/dev/null)
[ "$mode" = 755 ] || fail "the game has mode $mode, not 755"
page=$tmp/root/usr/share/man/man6/numenhold.6.gz
gzip -dc "$page" 2>/dev/null | cmp -s - "$source/doc/numenhold.6" ||
  fail "the packaged manual page is not the source's, compressed"

cmp -s "$tmp/root/usr/share/doc/numenhold/copyright" "$source/packaging/copyright" ||
  fail "the packaged copyright file is not packaging/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$tmp/root/usr/share/doc/numenhold/copyright" || fail "the copyright file is not machine-readable"
# The newest entry of the changelog is this version's, and the newest of CHANGELOG.md.
first=$(gzip -dc "$tmp/root/usr/share/doc/numenhold/changelog.gz" | head -n 1)
[ "$first" = "numenhold ($version) unstable; urgency=medium" ] ||
  fail "the changelog begins with [$first], not this version's entry"
newest=$(grep -m 1 '^## ' "$source/CHANGELOG.md")
case "$newest" in
  "## $version ("*) ;;
  *) fail "the newest release in CHANGELOG.md is [$newest], not $version" ;;
esac
if command -v dpkg-parsechangelog >/dev/null; then
  gzip -dc "$tmp/root/usr/share/doc/numenhold/changelog.gz" >"$tmp/changelog"
  parsed=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1)
  [ "$parsed" = "$version" ] || fail "dpkg-parsechangelog: $parsed"
fi

exit "$failed"
