#!/usr/bin/env bash
# Every tracked source keeps the one layout of .clang-format: a file that
# clang-format would change fails, with what it would change. Without
# clang-format, or outside a git checkout, says so and is skipped (77).
set -uo pipefail
root=${1:?usage: check_format.sh SOURCE_DIR}
cd "$root" || exit 1
if ! command -v clang-format >/dev/null 2>&1; then
  echo "SKIP: clang-format is not installed: the layout is not checked (bash tools/deps.sh test installs it)"
  exit 77
fi
if ! files=$(git ls-files -- '*.cpp' '*.h' '*.c' 2>/dev/null) || [ -z "$files" ]; then
  echo "SKIP: not a git checkout: the tracked sources are not known"
  exit 77
fi
count=$(wc -l <<<"$files")
if ! out=$(xargs -d '\n' clang-format --dry-run -Werror <<<"$files" 2>&1); then
  echo "$out" | head -60
  echo "FAIL: sources not laid out as .clang-format says; run: clang-format -i FILE"
  exit 1
fi
echo "ok   $count sources laid out as .clang-format says ($(clang-format --version))"
