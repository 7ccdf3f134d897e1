#!/usr/bin/env bash
# Remakes the README's pictures under docs/ with the game's own frame dump
# (gemdraw_frameshot, built by tools/test.sh): the text table and the
# graphics table after the same deal.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=$(realpath "${1:-build/gemdraw_frameshot}")
docs=$(pwd)/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$shot" --keys='g\r' --shot-before=2 --out="$docs/text_table.png" -- -T --seed=7 -N
rm -f GEMDRAW.PKR
"$shot" --keys='g\r' --shot-before=2 --out="$docs/graphics_table.png" -- --seed=7 -N
