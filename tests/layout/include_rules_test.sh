#!/usr/bin/env bash
# Keeps the layers of src/ true (see src/README.md): every project include points at the same
# layer or one below it, every folder of src/ is a layer, and only the platform adapters and the
# program entries include POSIX headers (the tools are outside src/). Prints each offending line and fails when there is one.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"

# Each layer with the layers it may include, itself included.
declare -A may_include=(
  [numerics]="numerics"
  [console]="numerics console"
  [game]="numerics game"
  [commands]="numerics console game commands"
  [play]="numerics console game commands play"
  [platform]="numerics console platform"
  # The program entries: the game on each system's screen, from the core and the adapters.
  [entries]="numerics console game commands play platform entries"
  # The library behind the public interface (include/numenhold/) sits on the whole core.
  [library]="numerics console game commands play library numenhold"
)

status=0
fail() {
  echo "$1" >&2
  status=1
}

for folder in src/*/; do
  folder=${folder%/}
  [ -n "${may_include[${folder#src/}]+set}" ] || fail "$folder is no layer of src/README.md"
done

for layer in "${!may_include[@]}"; do
  while IFS= read -r file; do
    while IFS= read -r line; do
      target=${line#*\"}
      target_layer=${target%%/*}
      # The release's number, which CMake writes from project(), and the names the game shares
      # with the library's users (the screen's size, the last tick, the endings) are every
      # layer's to name.
      case "${target%%\"*}" in
        numenhold/version.hpp | numenhold/vocabulary.hpp) continue ;;
      esac
      case " ${may_include[$layer]} " in
        *" $target_layer "*) ;;
        *) fail "$file includes the higher or foreign layer $target_layer: $line" ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find src/"$layer" -type f | sort)
done

posix='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|termios\.h|signal\.h|csignal|poll\.h|fcntl\.h|sys/[^>]*)>'
while IFS= read -r hit; do
  fail "POSIX header outside src/platform/ and src/entries/: $hit"
done < <(grep -rnE "$posix" src --include='*.cpp' --include='*.hpp' | grep -v -E '^src/(platform|entries)/' || true)

if [ "$status" -eq 0 ]; then
  echo "The layers hold."
fi
exit "$status"
