#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# A build of its own, so that it never reconfigures the test build.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGEM_BENCHMARKS=OFF >/dev/null
cmake --build build-release --target gemdraw
exec ./build-release/gemdraw "$@"
