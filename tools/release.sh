#!/usr/bin/env bash
# The Release build of the game in build-release, which tools/play.sh plays
# and tools/install.sh installs: installs what building needs, configures,
# and builds the targets named (everything that is installed when none is).
# A build of its own, so that it never reconfigures the test build; the
# tests are left out of it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGEM_BENCHMARKS=OFF -DGEM_TESTS=OFF >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build-release "${targets[@]}"
