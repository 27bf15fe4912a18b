#!/usr/bin/env bash
# replay_cli_test.sh REPLAY [EMULATOR ARGS...]
#
# The replay tool's command line: exactly one of --state S or --ticks T; anything else is one
# line of usage on standard error, exit status 2 and nothing on standard output.
set -u
replay=$1
shift
# A cross build's tool runs under its emulator (Wine, qemu-user).
run=("$@" "$replay")
fail=0

expect_usage() {
  local out err status
  out=$("${run[@]}" "$@" <<<'' 2>/tmp/replay-err.$$); status=$?
  err=$(cat /tmp/replay-err.$$); rm -f /tmp/replay-err.$$
  if [ $status -ne 2 ] || [ -n "$out" ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [ -z "$err" ]; then
    echo "FAIL: arguments [$*] gave status $status, stdout [$out], stderr [$err]"; fail=1
  fi
}

expect_usage
expect_usage --state
expect_usage --ticks
expect_usage --state 1 --ticks 2
expect_usage --state 1 extra
expect_usage --state -1
expect_usage --state 4294967296
expect_usage --state 12x
expect_usage --state +5
expect_usage --state ''
expect_usage --ticks 1573040
expect_usage --seed 1

for args in "--state 0" "--state 4294967295" "--ticks 0" "--ticks 1573039"; do
  printf '\n' | "${run[@]}" $args >/tmp/replay-out.$$; status=$?; lines=$(wc -l </tmp/replay-out.$$); rm -f /tmp/replay-out.$$
  if [ $status -ne 0 ] || [ "$lines" -ne 78 ]; then
    echo "FAIL: $args gave status $status and $lines lines"; fail=1
  fi
done

# Keys that end with no input at all: the title question waits and the run ends there.
out=$("${run[@]}" --state 5 </dev/null | head -1)
[ "$out" = "=== input 1 4 3" ] || { echo "FAIL: empty input began with [$out]"; fail=1; }

exit $fail
