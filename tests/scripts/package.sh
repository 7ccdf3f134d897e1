#!/usr/bin/env bash
# tools/install.sh --deb (the README's package line, cpack -G DEB): a
# package whose dependencies come from the shared libraries, holding every
# installed file under /usr; the game extracted from it runs.
set -uo pipefail
bin=$(readlink -f "${1:?usage: package.sh GEMDRAW}")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (dpkg-dev gives dpkg-shlibdeps)"
    exit 0
  fi
done
build=$(dirname "$bin")
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

checkout=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$work/out"
check "the README packs with tools/install.sh --deb" grep -qF 'bash tools/install.sh --deb' "$checkout/README.md"
if ! (cd "$work/out" && bash "$checkout/tools/install.sh" --build "$build" --deb) >"$work/cpack.log" 2>&1; then
  echo "FAIL tools/install.sh --deb:"
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/out/gemdraw_*.deb 2>/dev/null | head -1)
check "a .deb is made" [ -n "$deb" ]
[ -n "$deb" ] || exit 1

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libncursesw6 libstdc++6; do
  check "depends on $lib" grep -q "$lib" <<<"$depends"
done
if ldd "$bin" | grep -q libSDL2; then check "depends on libsdl2" grep -q "libsdl2" <<<"$depends"; fi
check "section games" [ "$(dpkg-deb -f "$deb" Section)" = games ]
# The summary on the first line, then the extended text as plain lines.
description=$(dpkg-deb -f "$deb" Description)
check "description: the summary first" \
  [ "$(sed -n 1p <<<"$description")" = "Marsh Gem video poker: five card draw with one joker wild" ]
check "description: then the text" [ "$(sed -n 2p <<<"$description" | cut -c1-16)" = " Five card draw " ]
check "description: no stray list separators" bash -c '! grep -q "^ ;" <<<"$1"' _ "$description"

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/gemdraw usr/share/gemdraw/GEMDRAW.HLP usr/share/gemdraw/GEMDRAW.INF usr/share/man/man6/gemdraw.6.gz \
         usr/share/applications/gemdraw.desktop usr/share/icons/hicolor/48x48/apps/gemdraw.png \
         usr/share/metainfo/invalid.cattailhollow.gemdraw.metainfo.xml usr/share/doc/gemdraw/LICENSE \
         usr/share/doc/gemdraw/copyright; do
  check "holds /$f" [ -s "$work/root/$f" ]
done

# gzip -9n: the maximum level, and no name or time in the header.
man_header=$(od -A n -t x1 -N 10 "$work/root/usr/share/man/man6/gemdraw.6.gz" | tr -d ' \n')
check "the man page is compressed as gzip -9n" [ "$man_header" = 1f8b0800000000000203 ]

game="$work/root/usr/bin/gemdraw"
# The packed game names no directory of the machine it was built on (a
# Debug or sanitizer build does, in its assertions and reports).
source_dir=$(sed -n 's/^gemdraw_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if grep -qx 'GEM_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || [ "$build_type" = Debug ]; then
  echo "note: a $build_type build with its checks: the build directories in it are not looked for"
else
  check "no build directory in the packed game" bash -c '! grep -qaF -e "$1" -e "$2" "$3"' _ "$source_dir" "$build" "$game"
fi
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
check "--version" [ "$("$game" --version)" = "gemdraw (Marsh Gem video poker) Release 1.0" ]
check "--evaluate" [ "$("$game" --evaluate AS KS QS JS JK | cut -f2)" = royal_with_joker ]
check "--help finds the packed documents" grep -qx "Documents: $work/root/usr/share/gemdraw" <(env -u GEMDRAW_DATA "$game" --help)

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
