#!/usr/bin/env bash
# linux_tarball_test.sh CMAKE BUILD TARBALL NAME SOURCE REPLAY SOAK VERSION
#
# The Linux download of a static build: TARBALL holds one folder NAME with the game, its manual
# page, the player's README and the licence, nothing else; the game is linked statically
# (position-independent, nothing for the loader to find) and needs no more than Linux 3.2. Then,
# in an empty root holding only the programs (chroot, so root only; skipped otherwise): the game
# plays and prints its version, and the static replay tool and soak, as alone there, reproduce
# the reference games and soaks.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2 tarball=$3 name=$4 source=$5 replay=$6 soak=$7 version=$8

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! "$cmake" --build "$build" --target linux_tarball >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  fail "the linux_tarball target failed"
  exit 1
fi
entries=$(tar -tzf "$tarball" | LC_ALL=C sort | tr '\n' ' ')
[ "$entries" = "$name/ $name/LICENSE $name/README $name/numenhold $name/numenhold.6 " ] ||
  fail "the tarball holds [$entries]"
tar -xzf "$tarball" -C "$tmp"
folder=$tmp/$name
cmp -s "$folder/numenhold.6" "$source/doc/numenhold.6" || fail "numenhold.6 is not doc/numenhold.6"
cmp -s "$folder/LICENSE" "$source/LICENSE" || fail "LICENSE is not the licence"
grep -qF 'man -l numenhold.6' "$folder/README" || fail "the README does not say how to read numenhold.6"
grep -qF 'How to play' "$folder/README" || fail "the README does not teach the game"

for program in "$folder/numenhold" "$replay" "$soak"; do
  description=$(file -b "$program")
  case "$description" in
    *"static-pie linked"* | *"statically linked"*) ;;
    *) fail "$(basename "$program") is not linked statically: $description" ;;
  esac
  if command -v readelf >/dev/null; then
    ! readelf -d "$program" 2>/dev/null | grep -q NEEDED || fail "$(basename "$program") needs shared libraries"
  fi
done
file -b "$folder/numenhold" | grep -q 'for GNU/Linux 3\.2\.0' ||
  fail "the game asks for more than Linux 3.2: $(file -b "$folder/numenhold")"
expect_game_plays "$folder/numenhold"

if [ "$(id -u)" -ne 0 ] || ! command -v chroot >/dev/null; then
  echo "not root: the run in an empty root is skipped"
  exit 77
fi
root=$tmp/root
mkdir "$root"
cp "$folder/numenhold" "$replay" "$soak" "$root/"
out=$(printf '\n\n\n5\n3\n' | chroot "$root" /numenhold 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the game in the empty root exited with status $status: $out"
printf '%s\n' "$out" | grep -qx 'Numenhold' || fail "the game in the empty root did not show the title"
[ "$(printf '%s\n' "$out" | tail -n 1)" = "? 3" ] || fail "the game in the empty root did not reach the quit question"
[ "$(chroot "$root" /numenhold --version)" = "numenhold $version" ] ||
  fail "--version in the empty root: $(chroot "$root" /numenhold --version 2>&1)"
# The root holds the three programs and nothing else: no loader, no library, no /dev.
[ "$(cd "$root" && find . | LC_ALL=C sort | tr '\n' ' ')" = ". ./numenhold ./numenhold-replay ./numenhold-soak " ] ||
  fail "the root holds more than the programs"
"$source/tests/reference/check_reference.sh" /numenhold-replay /numenhold-soak chroot "$root" ||
  fail "the reference games in the empty root"
exit "$failed"
