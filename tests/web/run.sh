#!/usr/bin/env bash
# The game as a web page: builds it into build-web/ (tools/web.sh, with the
# tests of the pure floors for node), runs those tests under node, and drives
# the page in headless chromium (page_test.js). Missing tools are a skip.
# $1: gemdraw_frameshot, for the native frames the page must match.
set -u
frameshot=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
skip() { echo "SKIP: $*"; exit 0; }
command -v emcmake >/dev/null || skip "emscripten is not installed (bash tools/deps.sh test installs it)"
command -v node >/dev/null || skip "node is not installed (bash tools/deps.sh test installs it)"
cd "$root"
if ! bash tools/web.sh --tests; then
    echo "FAIL: the web build"
    exit 1
fi
status=0
echo "--- the tests of the pure floors, built to wasm, under node"
# Node's own fetch would try to load the program's file as a URL.
GEMDRAW_DATA=$root/data node --no-experimental-fetch build-web/gemdraw_web_tests.js || status=1
echo "--- the page in headless chromium"
if ! command -v chromium >/dev/null && [ -z "${GEM_CHROMIUM:-}" ]; then
    echo "SKIP: chromium is not installed (bash tools/deps.sh test installs it): the page is not checked"
else
    node tests/web/page_test.js build-web/web "$frameshot" || status=1
fi
exit $status
