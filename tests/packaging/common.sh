# shellcheck shell=bash
# Shared by the packaging tests: reporting, and a short game played by an installed binary.

# Read by the scripts that source this file.
# shellcheck disable=SC2034
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Plays the title, the introduction and the first events screen, then quits from the main menu
# (5, then 3). The game must end with status 0 after showing its title and the quit question.
expect_game_plays() {
  local game=$1 out status
  if [ ! -x "$game" ]; then
    fail "no executable game at $game"
    return
  fi
  out=$(cd / && printf '\n\n\n5\n3\n' | timeout 60 "$game" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$game exited with status $status"
  printf '%s\n' "$out" | grep -qx 'Numenhold' || fail "$game did not show the title"
  [ "$(printf '%s\n' "$out" | tail -n 1)" = "? 3" ] || fail "$game did not reach the quit question"
}

# Skips the test (status 77) unless every tool named after the hint is installed; the hint says
# where a missing one comes from, or is empty.
skip_without() {
  local hint=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing${hint:+ ($hint)}: skipped"
      exit 77
    fi
  done
}

# Builds the Debian package into a temporary folder, $tmp, removed when the test ends, and sets
# deb to its path; ends the test when there is none. Arguments: cpack, the build tree, the
# version.
make_deb_in_tmp() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  make_deb "$1" "$2" "$tmp/out" "$3"
  [ -n "$deb" ] || exit "$failed"
}

# Builds the Debian package with CPack into the folder $3 and sets deb to its path; on failure
# reports it and leaves deb empty. Arguments: cpack, the build tree, the folder, the version.
make_deb() {
  local cpack=$1 build=$2 out=$3 version=$4 arch
  arch=$(dpkg --print-architecture)
  deb=$out/numenhold_${version}_${arch}.deb
  if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1; then
    cat "$out.log"
    fail "cpack failed"
  fi
  if [ ! -f "$deb" ]; then
    fail "no package $(basename "$deb"); cpack made: $(ls "$out" 2>/dev/null)"
    deb=
  fi
}
