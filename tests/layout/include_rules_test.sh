#!/usr/bin/env bash
# Keeps the layers of src/ true (see src/README.md): every project include points at the same
# layer or one below it, and only the platform adapters, the program entry and the tools
# include POSIX headers. Prints each offending line and fails when there is one.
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
  # The library behind the public interface (include/numenhold/) sits on the whole core.
  [library]="numerics console game commands play library numenhold"
)

status=0
fail() {
  echo "$1" >&2
  status=1
}

# Program entries may include anything: main.cpp, and among the platform files the page's entry
# and the Windows program's.
is_entry() {
  [ "$1" = src/platform/web/web_main.cpp ] || [ "$1" = src/platform/windows/windows_main.cpp ]
}

for layer in "${!may_include[@]}"; do
  while IFS= read -r file; do
    is_entry "$file" && continue
    while IFS= read -r line; do
      target=${line#*\"}
      target_layer=${target%%/*}
      # The release's number, which CMake writes from project(), is every layer's to name.
      [ "${target%%\"*}" = numenhold/version.hpp ] && continue
      case " ${may_include[$layer]} " in
        *" $target_layer "*) ;;
        *) fail "$file includes the higher or foreign layer $target_layer: $line" ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find src/"$layer" -type f | sort)
done

posix='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|termios\.h|signal\.h|csignal|poll\.h|fcntl\.h|sys/[^>]*)>'
while IFS= read -r hit; do
  fail "POSIX header outside src/platform/: $hit"
done < <(grep -rnE "$posix" src --include='*.cpp' --include='*.hpp' | grep -v -E '^src/(platform/|main\.cpp:)' || true)

if [ "$status" -eq 0 ]; then
  echo "The layers hold."
fi
exit "$status"
