#!/usr/bin/env bash
# Every C++ source of the project is as the repository's .clang-format lays it out. Prints the
# places that differ and fails when there is one. Formatters of other versions break lines
# differently, so the check runs with the project's own, clang-format 14, and is skipped (exit
# status 77) where that is not installed.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 &&
     "$candidate" --version | grep -qE 'version 14\.'; then
    formatter=$candidate
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "clang-format 14 is not installed: the layout is not checked" >&2
  exit 77
fi

mapfile -t files < <(find src tests tools fuzz bench -type f \( -name '*.cpp' -o -name '*.hpp' \) | sort)
"$formatter" --style=file --dry-run -Werror "${files[@]}"
echo "${#files[@]} files as .clang-format lays them out."
