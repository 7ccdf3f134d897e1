#!/usr/bin/env bash
# The real program in a real terminal (tmux): the main menu at its cells and in
# its colours, keys, the rules file on "Q", the terminal put back afterwards on
# every way out, and a terminal too small for the screen.
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup "$@"

expect_menu() {
  if ! until_true 10 menu_shown; then
    fail "no main menu; the screen was:"
    screen
    return 1
  fi
  expect_text 18 3 "   5 Card Draw  JOKER WILD!    Release 1.0"
  expect_text 22 14 " Get on with the Poker Game          "
  expect_text 22 21 " Quit for the Night"
  expect_text 17 1 "╔"
  expect_text 63 6 "╝"
  expect_text 20 9 "╔"
  expect_text 60 19 "╝"
  [ "$(pane '#{alternate_on}')" = 1 ] && pass "alternate screen in use" || fail "not on the alternate screen"
}

# expect_end CODE RULES: the program ended with CODE, wrote the rules file or
# not (RULES yes/no), and left the terminal as it found it.
expect_end() {
  if ! until_true 10 ended; then
    fail "the program did not end"
    return 1
  fi
  local rc
  rc=$(exit_code)
  [ "$rc" = "$1" ] && pass "exit code $rc" || fail "exit code $rc, wanted $1"
  if [ "$2" = yes ]; then
    local size stake
    size=$(stat -c %s "$dir/GEMDRAW.PKR" 2>/dev/null || echo none)
    stake=$(od -A n -t x1 -j 55 -N 6 "$dir/GEMDRAW.PKR" 2>/dev/null | tr -d ' \n')
    [ "$size" = 512 ] && pass "GEMDRAW.PKR of 512 bytes" || fail "GEMDRAW.PKR size $size"
    [ "$stake" = 89000000007a ] && pass "stake in the rules file" || fail "stake bytes $stake"
  else
    [ ! -e "$dir/GEMDRAW.PKR" ] && pass "no rules file written" || fail "GEMDRAW.PKR was written"
  fi
  until_true 5 test -s "$state/stty"
  grep -qE '(^| )echo( |$)' "$state/stty" && pass "echo back on" || fail "echo still off"
  grep -qE '(^| )icanon( |$)' "$state/stty" && pass "canonical input back on" || fail "icanon still off"
  [ "$(pane '#{cursor_flag}')" = 1 ] && pass "cursor shown" || fail "cursor still hidden"
  [ "$(pane '#{alternate_on}')" = 0 ] && pass "back on the main screen" || fail "still on the alternate screen"
}

gemdraw_pid() { pgrep -P "$(pane '#{pane_pid}')" -x gemdraw; }

# All sessions start at once (each opening show takes most of a second);
# "use NAME" picks the one that the checks after it look at.
start colour256 xterm-256color 80 25 -T
start colour8 xterm 80 25 -T
# The true-colour entry that ncurses-term gives, where it is installed.
xterm_direct=no
if infocmp xterm-direct >/dev/null 2>&1; then
  xterm_direct=yes
  start xdirect xterm-direct 80 25 -T
fi
# COLORTERM tells of true colour where the terminfo entry does not.
start colorterm xterm-256color 80 25 COLORTERM=truecolor -T
start colorterm24 screen 80 25 COLORTERM=24bit -T
start mono xterm-mono 80 25 -T
# True colour needs a terminfo entry, made here as few systems carry one; the
# pane gets it through TERMINFO.
direct=no
if command -v tic >/dev/null 2>&1; then
  cat >"$work/direct.src" <<'TI'
xterm-direct-gem|xterm with direct colour,
	use=xterm-256color, RGB, colors#0x1000000, pairs#0x10000,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
TI
  if tic -x -o "$work/terminfo" "$work/direct.src" 2>/dev/null; then
    direct=yes
    start direct xterm-direct-gem 80 25 "TERMINFO=$work/terminfo" -T
  fi
fi
for sig in TERM INT HUP; do start "signal$sig" xterm-256color 80 25 -T; done
start crash xterm-256color 80 25 -T
start usr1 xterm-256color 80 25 -T
start small xterm-256color 70 20 -T

# --- 256 colours: the bar moves with Down and with Ctrl+C (PgDn), Enter quits.
use colour256
if expect_menu; then
  # Black on light grey is xterm colour 16 on 248; the boxes are black on green (34).
  row_styled 14 "48;5;248m Get on with" && pass "bar in black on light grey" || fail "bar colours: $(styled | sed -n 14p | cat -v)"
  row_styled 14 "48;5;34m" && pass "box in green" || fail "box colours"
  [ "$(pane '#{cursor_flag}')" = 0 ] && pass "cursor hidden at the menu" || fail "cursor shown at the menu"
  # Into the adjust screen and out again with a lone Esc: the bar stays on its entry.
  keys a
  until_true 5 eval '! shows 22 14 " Get on with"' && pass "\"a\" leaves the menu" || fail "\"a\" did not leave the menu"
  keys Escape
  until_true 5 row_styled 16 "48;5;248m Adjust the Payoffs" && pass "Esc comes back to the menu" ||
    fail "Esc did not come back to the menu"
  keys Down
  if until_true 5 row_styled 18 "48;5;248m Read Info"; then
    pass "Down moves the bar"
    row_styled 16 "48;5;248m Adjust" && fail "the old bar stayed" || pass "the old bar is gone"
  else
    fail "Down did not move the bar"
  fi
  keys C-c  # a key like any other: PgDn
  until_true 5 row_styled 21 "48;5;248m Quit for the Night" && pass "Ctrl+C is PgDn, not an interrupt" ||
    fail "Ctrl+C did not move the bar to Quit"
  keys Enter
  expect_end 0 yes
fi

# --- 8 colours with bold: "Q" quits at once.
use colour8
if expect_menu; then
  row_styled 14 "47m Get on with" && pass "bar in black on white" || fail "bar colours: $(styled | sed -n 14p | cat -v)"
  keys q
  expect_end 0 yes
fi

# --- No colours at all: the bar in reverse video, the green boxes plain.
use mono
if expect_menu; then
  row_styled 14 "7m Get on with" && pass "bar in reverse video" || fail "bar: $(styled | sed -n 14p | cat -v)"
  row_styled 12 "7m" && fail "a box line in reverse video: $(styled | sed -n 12p | cat -v)" || pass "box lines plain"
  T send-keys -t "$session" q
  expect_end 0 yes
fi

# --- True colour: the VGA colours exactly.
if [ "$direct" = yes ]; then
  use direct
  if expect_menu; then
    row_styled 14 "48;2;170;170;170m Get on with" && pass "bar in VGA light grey" ||
      fail "bar colours: $(styled | sed -n 14p | cat -v)"
    row_styled 14 "48;2;0;170;0m" && pass "box in VGA green" || fail "box colours"
    keys q
    expect_end 0 yes
  fi
fi

# --- TERM=xterm-direct, or COLORTERM=truecolor or 24bit whatever the entry
# says: the VGA colours exactly.
names=(colorterm colorterm24)
[ "$xterm_direct" = yes ] && names+=(xdirect) || echo "SKIP: no xterm-direct terminfo entry (ncurses-term)"
for name in "${names[@]}"; do
  use $name
  if expect_menu; then
    row_styled 14 "48;2;170;170;170m Get on with" && pass "bar in VGA light grey" ||
      fail "bar colours: $(styled | sed -n 14p | cat -v)"
    keys q
    expect_end 0 yes
  fi
done

# --- SIGTERM and SIGINT from outside end it without the rules file; SIGHUP
# (the terminal closing) quits as "Q" does and saves the stake.
for sig in TERM INT HUP; do
  use "signal$sig"
  if expect_menu; then
    kill -"$sig" "$(gemdraw_pid)"
    case $sig in TERM) expect_end 143 no ;; INT) expect_end 130 no ;; HUP) expect_end 0 yes ;; esac
  fi
done

# --- A crash puts the terminal back before the program dies of it.
use crash
if expect_menu; then
  kill -SEGV "$(gemdraw_pid)"
  expect_end 139 no
fi
# --- So does any other signal that ends a program unasked.
use usr1
if expect_menu; then
  kill -USR1 "$(gemdraw_pid)"
  expect_end 138 no
fi

# --- Too small: a plain request for a larger terminal, then the whole menu.
use small
if until_true 10 shows_anywhere "larger"; then
  pass "asks for a larger terminal"
  T resize-window -t "$session" -x 80 -y 25
  expect_menu && {
    shows_anywhere "larger" && fail "the request stayed on screen" || pass "the request is gone"
    # One column short is too small as well; the menu comes back after it.
    T resize-window -t "$session" -x 79 -y 25
    until_true 5 shows_anywhere "larger" && pass "79 columns are too few" || fail "no request at 79 columns"
    T resize-window -t "$session" -x 80 -y 25
    expect_menu
    keys q
    expect_end 0 yes
  }
else
  fail "no request for a larger terminal; the screen was:"
  screen
fi

finish
