#!/usr/bin/env bash
# console_test.sh CASE WINE_RUN PREFIX GAME REPLAY
#
# The Windows game under Wine, in its console: Wine shows the console in the pseudo-terminal it
# is started in, so a tmux server of the test's own types the keys and reads the screen. GAME and
# REPLAY are the Windows programs, run with WINE_RUN in the Wine prefix PREFIX. Cases:
#   scripted  a game of dialogs only (the same whatever the seed): the last screen and cursor
#             are the replay tool's last block, the exit status 0, the terminal's modes as found
#   editing   Backspace, Left, Escape and typing: the screen is the replay tool's for the same keys
#   ctrl-c    Ctrl+C in the middle of an answer: status 130 at once, the terminal's modes as found,
#             the screen kept and the cursor at the start of the line below the game's last row
#   small     a window of 40 x 6 shows the part of the screen that fits
#   plain     keys through a pipe and the screens out through another: the same bytes as the Linux
#             game writes (dialogs.expected), --help and --version, and a closed standard input
# What Wine cannot show: that the virtual terminal drawing is right (Wine 8 takes the mode but
# does not interpret the sequences) and resize events (Wine sends none when its pty changes).
set -euo pipefail
case=$1 wine_run=$2 prefix=$3 game=$4 replay=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server="numenhold-wine-$case-$$"
tmux_() { tmux -L "$server" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL ($case): $*" >&2
  if tmux_ has-session 2>/dev/null; then
    echo "the screen:" >&2
    tmux_ capture-pane -p >&2 || true
  fi
  exit 1
}

# The script's keys as the game answers them, for the scripted case and the plain stream.
dialog_keys=$'\r\r\r5\r1\r\r3\r3\r\r4\r\r5\r3\r'

# Starts the game in an 80 x 25 pane; the pane's shell notes the terminal's modes before and
# after, and the game's exit status. Wine's console leaves the terminal's signal keys on, so
# Ctrl+C also sends SIGINT to the whole foreground process group, the pane's shell with it: bash
# carries on once the game has ended by itself, but dash, the /bin/sh that tmux takes where
# SHELL names it, dies at once and never notes the end. The shell is named here, not left to
# SHELL, and catches SIGINT (a caught signal is the default again in the game it starts).
start_game() {
  local columns=${1:-80} rows=${2:-25}
  tmux_ new-session -d -x "$columns" -y "$rows" sh -c \
    "trap : INT; stty -g >'$work/before'; '$wine_run' '$prefix' '$game'; echo \$? >'$work/status'; stty -g >'$work/after'; sleep 600"
}

wait_until() {  # wait_until DESCRIPTION COMMAND...: up to 30 seconds
  local what=$1
  shift
  for _ in $(seq 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

screen_shows() { tmux_ capture-pane -p | grep -qF -- "$1"; }

# Wine's console shows the game's first screen a moment before it takes the terminal out of its
# line mode: keys typed in that moment are echoed by the terminal itself, over the screen. A
# player never types that fast; the test waits for the keys to be the game's.
keys_reach_the_game() {
  stty -F "$(tmux_ display -p '#{pane_tty}')" -a | tr ' ' '\n' | grep -qx -- -echo
}
wait_for_the_title() {
  wait_until "the title" screen_shows "Version: .73 BETA"
  wait_until "the terminal in the game's hands" keys_reach_the_game
}
game_ended() { [ -s "$work/after" ]; }

# The pane as the replay tool prints a screen: its 25 rows without trailing blanks, after a
# header with the cursor (row and column from 1).
pane_block() {
  local header=$1
  tmux_ display -p "$header #{e|+:#{cursor_y},1} #{e|+:#{cursor_x},1}"
  tmux_ capture-pane -p | sed 's/ *$//' | head -25
  local rows
  rows=$(tmux_ capture-pane -p | head -25 | wc -l)
  for _ in $(seq $((25 - rows))); do echo; done
}

# The replay tool's last block for the keys.
replay_last_block() {
  printf '%s' "$1" | "$wine_run" "$prefix" "$replay" --state 1 | tail -26
}

type_keys() {  # one tmux key name or literal text each, a moment apart as a player types
  for key in "$@"; do
    case "$key" in
      Enter | BSpace | Left | Escape | C-c) tmux_ send-keys "$key" ;;
      *) tmux_ send-keys -l -- "$key" ;;
    esac
    sleep 0.3
  done
}

expect_modes_given_back() {
  cmp -s "$work/before" "$work/after" ||
    fail "the terminal's modes changed: $(cat "$work/before") -> $(cat "$work/after")"
}

case "$case" in
  scripted)
    start_game
    wait_for_the_title
    type_keys Enter Enter Enter 5 Enter 1 Enter Enter 3 Enter 3 Enter Enter 4 Enter Enter 5 Enter 3 Enter
    wait_until "the end of the game" game_ended
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    expect_modes_given_back
    # The shell's own line after the game is not part of it: the block ends with the game's.
    expected=$(replay_last_block "$dialog_keys" | tr -d '\r')
    actual=$(pane_block "=== end")
    [ "$actual" = "$expected" ] || fail "last screen differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
    ;;
  editing)
    start_game
    wait_for_the_title
    # Wine passes a lone Escape on only with the key after it: 4 follows at once.
    type_keys 123 BSpace Left 7 Escape 45
    wait_until "the answer" screen_shows "? 45"
    expected=$(replay_last_block $'123\x7f\x1b[D7\x1b45' | tr -d '\r')
    actual=$(pane_block "=== eof")
    [ "$actual" = "$expected" ] || fail "screen differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
    type_keys C-c
    wait_until "the end of the game" game_ended
    ;;
  ctrl-c)
    start_game
    wait_for_the_title
    type_keys Enter Enter Enter
    wait_until "the menu" screen_shows "to quit OR restart."
    type_keys 99
    wait_until "the answer" screen_shows "? 99"
    tmux_ send-keys C-c
    wait_until "the end of the game" game_ended
    [ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status"), not 130"
    expect_modes_given_back
    # The screen stays; the cursor stands at the start of the line below the answer begun, the
    # game's last written row.
    answer_row=$(tmux_ capture-pane -p | grep -nx '? 99' | cut -d: -f1)
    [ -n "$answer_row" ] || fail "the answer begun is gone"
    tmux_ capture-pane -p | grep -qx 'to quit OR restart.' || fail "the menu is gone"
    [ "$(tmux_ display -p '#{cursor_y} #{cursor_x}')" = "$answer_row 0" ] ||
      fail "the cursor is not at the start of the line below the answer"
    ;;
  small)
    # A window of 40 x 6 shows the top-left part of the screen, without wrapping or scrolling.
    start_game 40 6
    wait_for_the_title
    type_keys Enter
    wait_until "the introduction" screen_shows "This is a beta realese it does not inclu"
    [ "$(tmux_ capture-pane -p | sed -n 1p)" = "This is a beta realese it does not inclu" ] ||
      fail "the first row is not the introduction's, cut at 40 columns"
    [ "$(tmux_ capture-pane -p | sed -n 6p | sed 's/ *$//')" = "?" ] || fail "row 6 is not the prompt"
    type_keys C-c
    wait_until "the end of the game" game_ended
    [ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status"), not 130"
    ;;
  plain)
    printf '%s' "$dialog_keys" | "$wine_run" "$prefix" "$game" | cat >"$work/out"
    cmp "$work/out" "$here/dialogs.expected" || fail "the plain stream differs from the Linux game's"
    [ "$("$wine_run" "$prefix" "$game" --version | od -An -c | tr -s ' ')" = " n u m e n h o l d 0 . 7 3 \n" ] ||
      fail "--version printed $("$wine_run" "$prefix" "$game" --version | od -c)"
    help=$("$wine_run" "$prefix" "$game" --help </dev/null)
    [[ "$help" == "Usage: numenhold "* ]] || fail "--help printed [$help]"
    # A standard input that cannot be read is not the end of a script: the error in one line on
    # standard error, and status 1.
    status=0
    "$wine_run" "$prefix" "$game" <&- >"$work/out" 2>"$work/errors" || status=$?
    [ "$status" = 1 ] || fail "a closed standard input ended with status $status"
    [ "$(wc -l <"$work/errors")" = 1 ] && grep -q '^numenhold: cannot read standard input: ' "$work/errors" ||
      fail "a closed standard input reported [$(cat "$work/errors")]"
    ;;
  *)
    echo "console_test.sh: no case $case" >&2
    exit 2
    ;;
esac
echo "$case: passed"
