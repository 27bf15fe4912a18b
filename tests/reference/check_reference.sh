#!/usr/bin/env bash
# check_reference.sh REPLAY SOAK [EMULATOR ARGS...]
#
# Every build, on every machine, must play these games byte for byte as the x86-64 build with
# the x87 long double played them: each reference game (games/*.keys replayed from the state
# beside it in games.sha256) must give output with the recorded SHA-256, and each soak in
# soak.txt must print the recorded summary. EMULATOR runs a cross build's programs (qemu-user).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=$1
soak=$2
shift 2
run=("$@")
failed=0

while read -r digest state keys; do
  actual=$("${run[@]}" "$replay" --state "$state" < "$here/games/$keys" | sha256sum | cut -d' ' -f1)
  if [ "$actual" != "$digest" ]; then
    echo "reference game $keys (state $state) plays differently: sha256 $actual" >&2
    failed=1
  fi
done < "$here/games.sha256"

# soak.txt: a line "seed S turns N", then the first five lines of that soak's summary.
while read -r _ seed _ turns; do
  expected=""
  for _ in 1 2 3 4 5; do
    IFS= read -r line
    expected+="$line"$'\n'
  done
  actual=$("${run[@]}" "$soak" --seed "$seed" --turns "$turns" < /dev/null | sed -n 1,5p)
  if [ "$actual" != "${expected%$'\n'}" ]; then
    printf 'soak of seed %s for %s turns plays differently:\n%s\n' "$seed" "$turns" "$actual" >&2
    failed=1
  fi
done < "$here/soak.txt"

[ "$failed" -eq 0 ] && echo "reference games and soak summaries reproduced"
exit "$failed"
