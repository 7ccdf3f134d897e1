#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
# With --sanitize the build uses the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
dir=build
# The plain run also builds the web page once and checks it in a browser.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEM_WEB_CHECKS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DGEM_SANITIZE=ON -DGEM_BENCHMARKS=OFF -DGEM_WEB_CHECKS=OFF)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
