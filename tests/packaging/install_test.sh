#!/usr/bin/env bash
# `cmake --install` gives a prefix with a game that plays and its manual page in section 6; the
# replay tool is installed only when its own component is asked for.
# Arguments: cmake, the build tree, the source tree, the bin and man directories below the prefix.
set -u
# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
cmake=$1 build=$2 source=$3 bindir=$4 mandir=$5

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! "$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  fail "cmake --install failed"
fi
expect_game_plays "$tmp/prefix/$bindir/numenhold"
cmp -s "$tmp/prefix/$mandir/man6/numenhold.6" "$source/doc/numenhold.6" ||
  fail "the manual page is not installed as $mandir/man6/numenhold.6"
leaked=$(find "$tmp/prefix" -name 'numenhold-replay*')
[ -z "$leaked" ] || fail "the replay tool was installed by default: $leaked"

if ! "$cmake" --install "$build" --prefix "$tmp/replay" --component replay >"$tmp/log" 2>&1; then
  cat "$tmp/log"
  fail "cmake --install --component replay failed"
fi
installed=$(cd "$tmp/replay" && find . -type f)
[ "$installed" = "./$bindir/numenhold-replay" ] ||
  fail "the replay component installed [$installed]"

exit "$failed"
