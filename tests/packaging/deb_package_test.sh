#!/usr/bin/env bash
# CPack builds numenhold_<version>_<arch>.deb: a games package whose /usr/games/numenhold plays
# and carries no .comment section, with the source tree's manual page compressed, the player's
# README (made from the manual, not the developers' README.md), the copyright file, the changelog
# made from CHANGELOG.md of what the package holds, the desktop entry with its icon in hicolor
# (the SVG and PNGs of their sizes), the AppStream metainfo and lintian's overrides, and nothing
# else.
# Arguments: cpack, the build tree, the source tree, the project version.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cpack=$1 build=$2 source=$3 version=$4

skip_without "" dpkg-deb
arch=$(dpkg --print-architecture)
make_deb_in_tmp "$cpack" "$build" "$version"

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
icon_sizes="16 32 48 64 128 256"
icons=./usr/share/icons/hicolor
expected=$( (printf '%s\n' ./usr/games/numenhold \
  ./usr/share/applications/org.numenhold.numenhold.desktop \
  ./usr/share/doc/numenhold/README.gz ./usr/share/doc/numenhold/changelog.gz \
  ./usr/share/doc/numenhold/copyright \
  ./usr/share/lintian/overrides/numenhold ./usr/share/man/man6/numenhold.6.gz \
  ./usr/share/metainfo/org.numenhold.numenhold.metainfo.xml \
  $icons/scalable/apps/org.numenhold.numenhold.svg
  for size in $icon_sizes; do echo "$icons/${size}x$size/apps/org.numenhold.numenhold.png"; done) |
  LC_ALL=C sort)
files=$(printf '%s\n' "$files" | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds [$files]"

# The desktop entry names the icon the package holds, drawn at each size from the project's one.
icon=$(sed -n 's/^Icon=//p' "$tmp/root/usr/share/applications/org.numenhold.numenhold.desktop")
[ -f "$tmp/root/$icons/scalable/apps/$icon.svg" ] || fail "the desktop entry's Icon=$icon is not in the package"
cmp -s "$tmp/root/$icons/scalable/apps/org.numenhold.numenhold.svg" "$source/data/numenhold.svg" ||
  fail "the scalable icon is not data/numenhold.svg"
for size in $icon_sizes; do
  png=$tmp/root/$icons/${size}x$size/apps/org.numenhold.numenhold.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

if command -v readelf >/dev/null; then
  ! readelf -S -W "$tmp/root/usr/games/numenhold" | grep -q '\.comment' ||
    fail "the game keeps its .comment section"
fi

# The player's README: how to play, the keys and the manual, from the manual page; nothing of
# the developers' README (its scripts, build options and pictures).
readme=$(gzip -dc "$tmp/root/usr/share/doc/numenhold/README.gz")
for phrase in "Numenhold $version" 'How to play' 'The main menu' 'Reassigning followers' \
  'Game over' 'Keys' 'Ctrl+C' 'man numenhold' 'man -l numenhold.6' 'a house for 25 wood'; do
  printf '%s\n' "$readme" | grep -qF -- "$phrase" || fail "the README does not tell of $phrase"
done
for phrase in scripts/ BUILD_TESTING NUMENHOLD_ '.png' '](' '@'; do
  ! printf '%s\n' "$readme" | grep -qF -- "$phrase" || fail "the README holds $phrase"
done
! printf '%s\n' "$readme" | grep -qE '\\[-(e&%]|^\.[A-Z]' || fail "the README holds roff"
[ "$(printf '%s\n' "$readme" | awk 'length > 79' | wc -l)" = 0 ] || fail "the README has lines over 79 columns"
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
# It tells of what the package holds: not of the replay tool, the page or the other downloads.
for other in numenhold-replay scripts/web Windows; do
  ! gzip -dc "$tmp/root/usr/share/doc/numenhold/changelog.gz" | grep -qF "$other" ||
    fail "the changelog tells of $other, which the package does not hold"
done
if command -v dpkg-parsechangelog >/dev/null; then
  gzip -dc "$tmp/root/usr/share/doc/numenhold/changelog.gz" >"$tmp/changelog"
  parsed=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1)
  [ "$parsed" = "$version" ] || fail "dpkg-parsechangelog: $parsed"
fi

exit "$failed"
