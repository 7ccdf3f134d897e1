#!/usr/bin/env bash
# cpack -G DEB: a package whose dependencies come from the shared libraries,
# holding every installed file under /usr; the game extracted from it runs.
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

if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  echo "FAIL cpack -G DEB:"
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

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/gemdraw usr/share/gemdraw/GEMDRAW.HLP usr/share/gemdraw/GEMDRAW.INF usr/share/man/man6/gemdraw.6 \
         usr/share/applications/gemdraw.desktop usr/share/icons/hicolor/48x48/apps/gemdraw.png \
         usr/share/metainfo/invalid.cattailhollow.gemdraw.metainfo.xml usr/share/doc/gemdraw/LICENSE \
         usr/share/doc/gemdraw/copyright; do
  check "holds /$f" [ -s "$work/root/$f" ]
done

game="$work/root/usr/bin/gemdraw"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
check "--version" [ "$("$game" --version)" = "gemdraw (Marsh Gem video poker) Release 1.0" ]
check "--evaluate" [ "$("$game" --evaluate AS KS QS JS JK | cut -f2)" = RoyalJoker ]
check "--help finds the packed documents" grep -qx "Documents: $work/root/usr/share/gemdraw" <(env -u GEMDRAW_DATA "$game" --help)

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
