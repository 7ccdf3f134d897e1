#!/usr/bin/env bash
# The real program in a real terminal (tmux) loses nothing when the terminal
# goes away: SIGHUP, or the pane closed under it, while a hand is held gives
# the hand up as Esc does and saves the stake as "Q" does.
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup "$@"

gemdraw_pid() { pgrep -P "$(pane '#{pane_pid}')" -x gemdraw; }

# The stake of 497 (500 less the three coins of the hand given up) as the
# rules file stores it.
stake_497=890000008078
saved_stake() { od -A n -t x1 -j 55 -N 6 "$dir/GEMDRAW.PKR" 2>/dev/null | tr -d ' \n'; }

# hold_a_hand: from the menu to the hold phase of a hand of three coins.
hold_a_hand() {
  if ! until_true 10 menu_shown; then
    fail "no main menu; the screen was:"
    screen
    return 1
  fi
  keys g
  wait_text 10 10 14 "It's your bet ► " || return 1
  keys 3
  wait_text 5 38 24 "3 Credit \$  3.00  Stake \$   497.00" || return 1
  keys Enter
  wait_text 10 11 25 "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal"
}

start sighup xterm-256color 80 25 --seed=5 -T -N
start closed xterm-256color 80 25 --seed=5 -T -N
# A rules file that stands for one in a folder that is not there.
use unsaved
mkdir -p "$dir"
ln -s gone/GEMDRAW.PKR "$dir/GEMDRAW.PKR"
start unsaved xterm-256color 80 25 --seed=5 -T -N

# --- SIGHUP: exit 0, the stake saved, the terminal put back.
use sighup
if hold_a_hand; then
  kill -HUP "$(gemdraw_pid)"
  if until_true 10 ended; then
    [ "$(exit_code)" = 0 ] && pass "SIGHUP quits with exit code 0" || fail "SIGHUP ended with $(exit_code)"
    [ "$(saved_stake)" = "$stake_497" ] && pass "the stake less the hand's bet is saved" ||
      fail "stake bytes '$(saved_stake)'"
    until_true 5 test -s "$state/stty"
    grep -qE '(^| )echo( |$)' "$state/stty" && pass "echo back on" || fail "echo still off"
    [ "$(pane '#{alternate_on}')" = 0 ] && pass "back on the main screen" || fail "still on the alternate screen"
  else
    fail "SIGHUP did not end the game"
  fi
fi

# --- The pane closed under the game: the terminal is gone for good.
use closed
if hold_a_hand; then
  pid=$(gemdraw_pid)
  T kill-pane -t "$session"
  if until_true 10 eval '! kill -0 '"$pid"' 2>/dev/null'; then
    pass "the game ends when its terminal closes"
    [ "$(saved_stake)" = "$stake_497" ] && pass "the stake less the hand's bet is saved" ||
      fail "stake bytes '$(saved_stake)'"
  else
    fail "the game still runs without its terminal"
    kill -KILL "$pid" 2>/dev/null
  fi
fi

# --- A hangup whose save fails: said on stderr once the screen is gone, exit 1.
use unsaved
if until_true 10 menu_shown; then
  kill -HUP "$(gemdraw_pid)"
  if until_true 10 ended; then
    [ "$(exit_code)" = 1 ] && pass "a failed save after a hangup exits with 1" || fail "exit code $(exit_code)"
    until_true 5 shows_anywhere "gemdraw: GEMDRAW.PKR could not be written: no such file or directory" &&
      pass "the failure is reported on the terminal after the game" || fail "no report; the screen was: $(screen)"
  else
    fail "SIGHUP did not end the game"
  fi
else
  fail "no main menu"
fi

finish
