#!/usr/bin/env bash
# The game as a web page: builds it with emscripten into build-web/ and
# serves it on 127.0.0.1 with a plain static server (Ctrl+C stops it).
#   bash tools/web.sh [--port=N]   build and serve (port 8080 unless given)
#   bash tools/web.sh --build      build only
#   bash tools/web.sh --tests      build, with the tests of the pure floors for node
# Installs what it needs on Debian (emscripten, nodejs).
set -euo pipefail
cd "$(dirname "$0")/.."
serve=yes
tests=OFF
port=8080
for a in "$@"; do
    case "$a" in
        --build) serve=no ;;
        --tests) serve=no; tests=ON ;;
        --port=*) port=${a#--port=} ;;
        *) echo "usage: bash tools/web.sh [--port=N | --build | --tests]" >&2; exit 2 ;;
    esac
done
bash tools/deps.sh web
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGEM_WEB_TESTS=$tests >/dev/null
cmake --build build-web
echo "The page: build-web/web/index.html; in one file that opens from the disk: build-web/web/gemdraw.html"
[ "$serve" = yes ] || exit 0
exec node web/serve.js build-web/web "$port"
