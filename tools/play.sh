#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/release.sh gemdraw
exec ./build-release/gemdraw "$@"
