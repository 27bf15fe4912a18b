#!/usr/bin/env bash
# Keeps the layers of src/ true (see src/README.md): every project include points at the same
# layer or one below it, every folder of src/ is a layer, and only the platform adapters and the
# program entries include POSIX headers (the tools are outside src/). Prints each offending line and fails when there is one.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"

# Each layer with the layers it may include, itself included.
# The ground under every layer: the two public headers that name what the game and the library's
# users share (the release's number, which CMake writes from project(); the screen's size, the
# last tick, the endings). They include nothing of the project (checked below).
declare -A ground_layer=([numenhold/version.hpp]=1 [numenhold/vocabulary.hpp]=1)

# Each layer with the layers it may include, itself included.
declare -A may_include=(
  [numerics]="ground numerics"
  [console]="ground numerics console"
  [game]="ground numerics game"
  [commands]="ground numerics console game commands"
  [play]="ground numerics console game commands play"
  [platform]="ground numerics console platform"
  # The program entries: the game on each system's screen, from the core and the adapters.
  [entries]="ground numerics console game commands play platform entries"
  # The library behind the public interface (include/numenhold/) sits on the whole core.
  [library]="ground numerics console game commands play library numenhold"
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
      [ -n "${ground_layer[${target%%\"*}]+set}" ] && target_layer=ground
      case " ${may_include[$layer]} " in
        *" $target_layer "*) ;;
        *) fail "$file includes the higher or foreign layer $target_layer: $line" ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find src/"$layer" -type f | sort)
done

for file in include/numenhold/vocabulary.hpp cmake/version.hpp.in; do
  while IFS= read -r line; do
    fail "$file, under every layer, includes a header of the project: $line"
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done

posix='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|termios\.h|signal\.h|csignal|poll\.h|fcntl\.h|sys/[^>]*)>'
while IFS= read -r hit; do
  fail "POSIX header outside src/platform/ and src/entries/: $hit"
done < <(grep -rnE "$posix" src --include='*.cpp' --include='*.hpp' | grep -v -E '^src/(platform|entries)/' || true)

if [ "$status" -eq 0 ]; then
  echo "The layers hold."
fi
exit "$status"
