#!/usr/bin/env bash
# Builds the page with Emscripten into BUILD/page, tests its drives in node and runs the
# browser tests on it in headless Chromium; exits 77 (skipped), with the reason, where those
# are not installed.
#   tests/web/run.sh BUILD        (PARNO, STRIPNO, PAGESCREENS and SAMPLES set, as ctest does)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1

skip() {
  echo "skipped: $* (scripts/deps --web installs it)"
  exit 77
}
command -v emcmake >/dev/null 2>&1 || skip "Emscripten is not installed"
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || skip "Chromium is not installed"
command -v node >/dev/null 2>&1 || skip "node is not installed"
[ -f web/node_modules/puppeteer-core/package.json ] && [ -f web/node_modules/@xterm/xterm/lib/xterm.js ] ||
  skip "the page's npm packages are not installed"

# Emscripten's optimiser loads acorn from the module path of the node it runs.
export NODE_PATH="$PWD/web/node_modules${NODE_PATH:+:$NODE_PATH}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build"
# The page's drives alone, in node, with the facts the build took from the C++ side.
PAGE="$build/page" node --test --test-reporter=tap tests/web/disks.test.mjs
PAGE="$build/page" CHROMIUM="$chromium" node --test --test-reporter=tap tests/web/page.test.mjs
