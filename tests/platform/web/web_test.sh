#!/usr/bin/env bash
# The game in WebAssembly, built with Emscripten's toolchain into build-web/ first:
#   web_test.sh browser SOURCE_DIR NUMENHOLD_REPLAY VERSION
#       the page in headless Chromium against the replay tool, and the page's release zip
#       (numenhold-VERSION-web.zip) on Python's static file server (browser_test.mjs)
#   web_test.sh reference SOURCE_DIR
#       the reference games and soak summaries, by the replay tool and the soak in WebAssembly
#       under Node.js
# Without what a case needs (Emscripten, Node.js; for the page chromium, python3 and the npm
# packages, which it installs itself where npm is at hand) it is skipped (status 77), unless
# NUMENHOLD_REQUIRE_WEB_TESTS is set, as scripts/test sets it.
set -euo pipefail
case_name=$1
source_dir=$2

missing=()
command -v em++ >/dev/null 2>&1 || missing+=("em++ (Debian's emscripten)")
command -v node >/dev/null 2>&1 || missing+=(node)
if [ "$case_name" = browser ]; then
  [ -n "${NUMENHOLD_CHROMIUM:-}" ] || command -v chromium >/dev/null 2>&1 ||
    command -v chromium-browser >/dev/null 2>&1 || missing+=(chromium)
  command -v python3 >/dev/null 2>&1 || missing+=(python3)
  # The page's build installs only the terminal widget; the test's own tools come here, from
  # the lock file, where npm can fetch them.
  have_packages() {
    local modules=$source_dir/node_modules
    [ -d "$modules/puppeteer-core" ] && [ -d "$modules/axe-core" ] && [ -d "$modules/@xterm/xterm" ]
  }
  if ! have_packages && command -v npm >/dev/null 2>&1; then
    "$source_dir/scripts/npm-deps" test || true
  fi
  have_packages || missing+=("the npm packages (scripts/npm-deps test)")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing: ${missing[*]}" >&2
  [ -n "${NUMENHOLD_REQUIRE_WEB_TESTS:-}" ] && exit 1
  exit 77
fi

cd "$source_dir"
# Emscripten's own scripts need Debian's node modules (acorn), also under a node from elsewhere.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
case "$case_name" in
  browser)
    cmake --build --preset web --parallel 2 >/dev/null
    exec node tests/platform/web/browser_test.mjs --page build-web/page --replay "$3" \
      --zip "build-web/numenhold-$4-web.zip"
    ;;
  reference)
    cmake --build --preset web --parallel 2 --target numenhold-replay-node numenhold-soak-node \
      >/dev/null
    exec tests/reference/check_reference.sh build-web/node/numenhold-replay.js \
      build-web/node/numenhold-soak.js node
    ;;
esac
echo "usage: web_test.sh browser|reference SOURCE_DIR [NUMENHOLD_REPLAY VERSION]" >&2
exit 2
