#!/usr/bin/env bash
# Installs the game, or makes its Debian package, whatever was built before:
#   bash tools/install.sh [PREFIX]   cmake --install into PREFIX (/usr/local by default)
#   bash tools/install.sh --deb      gemdraw_VERSION_ARCH.deb in the current folder, for /usr
# It installs from the Release build in build-release (tools/release.sh makes
# it, or brings the one tools/play.sh made up to date). --build DIR installs
# from a build tree of your own instead (tools/test.sh's: --build build).
set -euo pipefail
here=$(pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
dir=""
deb=0
prefix=/usr/local
while [ $# -gt 0 ]; do
  case "$1" in
    --build) dir=$(realpath "${2:?--build needs a build folder}"); shift ;;
    --build=*) dir=$(realpath "${1#--build=}") ;;
    --deb) deb=1 ;;
    -h | --help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "install.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) prefix=$(realpath -m "$1") ;;
  esac
  shift
done
if [ -z "$dir" ]; then
  bash "$source/tools/release.sh"
  dir=$source/build-release
else
  [ -f "$dir/CMakeCache.txt" ] || { echo "install.sh: $dir is no build folder" >&2; exit 2; }
  cmake --build "$dir"
fi
if [ "$deb" = 1 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  (cd "$dir" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; exit 1; }
  for f in "$out"/*.deb; do
    mv "$f" "$here/"
    echo "made $here/$(basename "$f")"
  done
else
  # A prefix the user may not write to (/usr/local) is installed into as root.
  top=$prefix
  while [ ! -e "$top" ]; do top=$(dirname "$top"); done
  sudo=""
  [ -w "$top" ] || [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo cmake --install "$dir" --prefix "$prefix"
fi
