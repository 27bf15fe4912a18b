#!/usr/bin/env bash
# The page in headless Chromium against the replay tool (browser_test.mjs). Builds the page
# first (build-web/). Without Emscripten, chromium or the npm packages the test is skipped
# (status 77), unless NUMENHOLD_REQUIRE_BROWSER_TEST is set, as scripts/test sets it.
#   browser_test.sh SOURCE_DIR NUMENHOLD_REPLAY
set -euo pipefail
source_dir=$1
replay=$2

missing=()
command -v em++ >/dev/null 2>&1 || missing+=("em++ (Debian's emscripten)")
command -v node >/dev/null 2>&1 || missing+=(node)
[ -n "${NUMENHOLD_CHROMIUM:-}" ] || command -v chromium >/dev/null 2>&1 ||
  command -v chromium-browser >/dev/null 2>&1 || missing+=(chromium)
[ -d "$source_dir/node_modules/puppeteer-core" ] &&
  [ -d "$source_dir/node_modules/@xterm/xterm" ] || missing+=("the npm packages (npm ci)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing: ${missing[*]}" >&2
  [ -n "${NUMENHOLD_REQUIRE_BROWSER_TEST:-}" ] && exit 1
  exit 77
fi

cd "$source_dir"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web --parallel 2 >/dev/null
exec node tests/platform/web/browser_test.mjs --page build-web/page --replay "$replay"
