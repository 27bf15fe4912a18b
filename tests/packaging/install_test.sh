#!/usr/bin/env bash
# `cmake --install` gives a prefix with a game that plays, its manual page in section 6, its
# desktop entry, AppStream metainfo and licence; the replay tool is installed only when its own
# component is asked for; build/uninstall.cmake takes all of it away again. An install does not
# stop on a manifest that an install by another user left unwritable.
# Arguments: cmake, the build tree, the source tree, and the bin, man, data and doc directories
# below the prefix.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2 source=$3 bindir=$4 mandir=$5 datadir=$6 docdir=$7

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

install_into() {
  if ! "$cmake" --install "$build" --prefix "$@" >"$tmp/log" 2>&1; then
    cat "$tmp/log"
    fail "cmake --install --prefix $* failed"
  fi
}
files_in() { (cd "$1" && find . -type f | sort); }

install_into "$tmp/prefix"
expect_game_plays "$tmp/prefix/$bindir/numenhold"
cmp -s "$tmp/prefix/$mandir/man6/numenhold.6" "$source/doc/numenhold.6" ||
  fail "the manual page is not installed as $mandir/man6/numenhold.6"
for file in applications/org.numenhold.numenhold.desktop metainfo/org.numenhold.numenhold.metainfo.xml; do
  cmp -s "$tmp/prefix/$datadir/$file" "$source/packaging/$(basename "$file")" ||
    fail "$datadir/$file is not installed"
done
cmp -s "$tmp/prefix/$docdir/LICENSE" "$source/LICENSE" || fail "the licence is not in $docdir"
leaked=$(find "$tmp/prefix" -name 'numenhold-replay*')
[ -z "$leaked" ] || fail "the replay tool was installed by default: $leaked"

install_into "$tmp/replay" --component replay
installed=$(files_in "$tmp/replay")
[ "$installed" = "./$bindir/numenhold-replay" ] ||
  fail "the replay component installed [$installed]"

# Both components in one prefix, then the uninstall script: no file is left, nor the game's
# own documentation folder.
install_into "$tmp/prefix" --component replay
if ! "$cmake" -DPREFIX="$tmp/prefix" -P "$build/uninstall.cmake" >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  fail "uninstall.cmake failed"
fi
left=$(files_in "$tmp/prefix")
[ -z "$left" ] || fail "uninstall.cmake left [$left]"
[ ! -d "$tmp/prefix/$docdir" ] || fail "uninstall.cmake left $docdir"

# A manifest this user cannot write, as `sudo cmake --install` leaves one. Root writes any
# file, so only another user can try this.
if [ "$(id -u)" -ne 0 ]; then
  manifest=$build/install_manifest.txt
  rm -f "$manifest"
  : >"$manifest"
  chmod a-w "$manifest"
  install_into "$tmp/again"
  [ -w "$manifest" ] || fail "the install left the unwritable manifest in place"
  grep -q "$tmp/again/$bindir/numenhold" "$manifest" || fail "the manifest is not the new one"
fi

exit "$failed"
