#!/usr/bin/env bash
# tools/install.sh (what the README's install line runs) into a prefix of
# its own: every file in its place, the man page, desktop entry and
# AppStream file valid, and the installed game, run from another directory,
# finding its help and information beside itself. And the checkout: the
# files the game writes where it plays (tools/play.sh plays there) are
# nothing git would take.
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup "${1:?usage: install.sh GEMDRAW}"
session=install

build=$(dirname "$bin")
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
prefix="$work/prefix"
# The README's line, from this test's own build rather than a Release build
# of its own: the same install.
grep -qF 'bash tools/install.sh ~/.local' "$source_dir/README.md" && pass "the README installs with tools/install.sh" \
  || fail "the README's install line is not tools/install.sh's"
if ! bash "$source_dir/tools/install.sh" --build "$build" "$prefix" >"$work/install.log" 2>&1; then
  fail "tools/install.sh failed:"
  cat "$work/install.log"
  finish
fi

man_page=$(ls "$prefix"/share/man/man6/gemdraw.6* 2>/dev/null | head -1)
[ -s "$man_page" ] && pass "${man_page#"$prefix/"}" || fail "share/man/man6/gemdraw.6 is missing"
for f in bin/gemdraw share/gemdraw/GEMDRAW.HLP share/gemdraw/GEMDRAW.INF \
         share/applications/gemdraw.desktop share/metainfo/invalid.cattailhollow.gemdraw.metainfo.xml \
         share/doc/gemdraw/README.md share/doc/gemdraw/KEPT.md share/doc/gemdraw/FONTS.md share/doc/gemdraw/STRATEGY.md share/doc/gemdraw/LICENSE; do
  [ -s "$prefix/$f" ] && pass "$f" || fail "$f is missing"
done
for size in 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/gemdraw.png"
  # The PNG header: width and height as 32-bit numbers, then 8 bits RGBA.
  header=$(od -A n -t x1 -j 16 -N 10 "$png" 2>/dev/null | tr -d ' \n')
  want=$(printf '%08x%08x0806' "$size" "$size")
  [ "$header" = "$want" ] && pass "icon ${size}x${size}, RGBA" || fail "icon $size: header $header"
done

if command -v groff >/dev/null 2>&1; then
  warnings=$(zcat -f "$man_page" | groff -ww -man -Tutf8 -z 2>&1)
  [ -z "$warnings" ] && pass "groff -ww: no warnings" || fail "groff -ww: $warnings"
  page=$(MANWIDTH=80 man -l "$man_page" 2>&1)
  for s in NAME SYNOPSIS SWITCHES OPTIONS KEYS FILES "EXIT STATUS"; do
    grep -q "^$s" <<<"$page" && pass "man page: $s" || fail "man page has no $s"
  done
  # Every option the game takes, as --help lists them, is in the man page.
  options=$("$prefix/bin/gemdraw" --bogus 2>&1 | sed -n 's/^gemdraw: the options are //p')
  [ -n "$options" ] || fail "no option list"
  for o in $options; do
    [[ $o == --* ]] || continue  # the words of a shape like "--evaluate CARDS|-"
    name=${o%%=*}
    grep -qF -- "$name" <<<"$page" && pass "man page: $name" || fail "man page does not describe $name"
  done
else
  echo "SKIP: groff is not installed: the man page is not checked"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  out=$(desktop-file-validate "$prefix/share/applications/gemdraw.desktop" 2>&1)
  [ -z "$out" ] && pass "desktop-file-validate" || fail "desktop-file-validate: $out"
else
  echo "SKIP: desktop-file-validate is not installed"
fi
grep -qx 'Categories=Game;CardGame;' "$prefix/share/applications/gemdraw.desktop" && pass "categories" || fail "categories"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$prefix/share/metainfo/invalid.cattailhollow.gemdraw.metainfo.xml" >"$work/as.log" 2>&1 \
    && pass "appstreamcli validate" || { fail "appstreamcli validate:"; cat "$work/as.log"; }
else
  echo "SKIP: appstreamcli is not installed"
fi

# Run from elsewhere, the installed game reads the installed documents, not
# those of the source tree it was built from.
mkdir -p "$work/elsewhere"
help=$(cd "$work/elsewhere" && env -u GEMDRAW_DATA "$prefix/bin/gemdraw" --help)
grep -qx "Documents: $prefix/share/gemdraw" <<<"$help" && pass "--help names the installed documents" \
  || fail "--help says: $(grep Documents <<<"$help")"
help=$(cd "$work/elsewhere" && GEMDRAW_DATA="$work/elsewhere" "$prefix/bin/gemdraw" --help)
grep -qx "Documents: $prefix/share/gemdraw" <<<"$help" && pass "an empty GEMDRAW_DATA falls through" \
  || fail "with an empty GEMDRAW_DATA: $(grep Documents <<<"$help")"

# Without them it does not fall back on the source tree.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -e "$configured/share/gemdraw/GEMDRAW.HLP" ]; then
  echo "SKIP: $configured/share/gemdraw holds the documents: the fall-back is not checked"
else
  mv "$prefix/share/gemdraw" "$prefix/share/gemdraw.away"
  help=$(cd "$work/elsewhere" && env -u GEMDRAW_DATA "$prefix/bin/gemdraw" --help)
  grep -q "^Documents: not found" <<<"$help" && pass "the source tree is not searched" \
    || fail "without its documents: $(grep Documents <<<"$help")"
  mv "$prefix/share/gemdraw.away" "$prefix/share/gemdraw"
fi

# And plays with them: "S" shows the terms, then the help; "R" the information.
bin="$prefix/bin/gemdraw"
start play xterm-256color 80 25 -T
if until_true 10 menu_shown; then
  keys s
  wait_for 10 3 "Marsh Gem Video Poker - Terms of Use"
  keys Enter
  until_true 10 shows_anywhere "MARSH GEM VIDEO POKER  -  HELP" && pass "the help is shown" \
    || { fail "no help; the screen was:"; screen; }
  keys Escape
  until_true 10 menu_shown || fail "no menu after the help"
  keys r
  wait_for 1 1 " Other Games"
  sleep 0.2
  shows_anywhere "Can't find or load file" && fail "the information is not found" || pass "the information is found"
  keys Escape
  until_true 10 menu_shown && keys q
  until_true 10 ended && [ "$(exit_code)" = 0 ] && pass "ends with 0" || fail "did not end well"
else
  fail "no main menu; the screen was:"
  screen
fi

# The game's own files in the checkout are ignored; its documents are not.
session=checkout
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  for f in GEMDRAW.PKR GEMDRAW.PKR.bad GEMDRAW.PKR.bad-2 GEMDRAW.STA GEMDRAW.STA.bad GEMDRAW.STA.20240101 GEMDRAW.JNL GEMDRAW.LCK LPT1.TXT; do
    git -C "$source_dir" check-ignore -q "$f" && pass "git ignores $f" || fail "git would take $f"
  done
  for f in data/GEMDRAW.HLP data/GEMDRAW.INF; do
    git -C "$source_dir" check-ignore -q "$f" && fail "git ignores $f" || pass "git keeps $f"
  done
else
  echo "SKIP: $source_dir is no git checkout: the ignored files are not checked"
fi
finish
