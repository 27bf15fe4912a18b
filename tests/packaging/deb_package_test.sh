#!/usr/bin/env bash
# CPack builds numenhold_<version>_<arch>.deb: a games package whose /usr/games/numenhold plays
# and whose compressed manual page is the one in the source tree, and nothing else.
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
deb=$tmp/out/numenhold_${version}_${arch}.deb
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  fail "cpack failed"
fi
if [ ! -f "$deb" ]; then
  fail "no package $(basename "$deb"); cpack made: $(cd "$tmp/out" && ls)"
  exit "$failed"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = numenhold ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]\+ <[^>]\+@[^>]\+>$' || fail "Maintainer: $(field Maintainer)"
field Depends | grep -q 'libc6' || fail "Depends: $(field Depends)"
field Depends | grep -q 'libstdc++6' || fail "Depends: $(field Depends)"
[ -n "$(field Description)" ] || fail "no Description"

# Everything in a package belongs to root.
owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[ -z "$owners" ] || fail "files not owned by root: $owners"

dpkg-deb -x "$deb" "$tmp/root"
files=$(cd "$tmp/root" && find . -type f | sort)
expected=$(printf '%s\n' ./usr/games/numenhold ./usr/share/man/man6/numenhold.6.gz)
[ "$files" = "$expected" ] || fail "the package holds [$files]"
expect_game_plays "$tmp/root/usr/games/numenhold"
mode=$(stat -c %a "$tmp/root/usr/games/numenhold" 2>/dev/null)
[ "$mode" = 755 ] || fail "the game has mode $mode, not 755"
page=$tmp/root/usr/share/man/man6/numenhold.6.gz
gzip -dc "$page" 2>/dev/null | cmp -s - "$source/doc/numenhold.6" ||
  fail "the packaged manual page is not the source's, compressed"

exit "$failed"
