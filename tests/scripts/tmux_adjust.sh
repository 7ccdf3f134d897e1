#!/usr/bin/env bash
# The adjust screen in a real terminal (tmux): change the coin and a payoff,
# quit with "Q", start again in the same directory and bring the rules back
# with "U".
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup --shared-dir "$@"
# Both evenings play in one directory: the second finds the rules file of the first.
game=(--terminal -T)
skip_unless_terminal "${game[@]}"

# --- First evening: coin 5, Two Pairs 7, then "Q".
start first xterm-256color 80 25 "${game[@]}"
if wait_for 22 14 " Get on with the Poker Game"; then
  keys a
  wait_for 24 1 "Adjust the Payoffs and Table Rules"
  wait_for 11 25 "Esc=Exit  F1=Help  ↑↓/Home/End=Move cursor  F9=Set defaults"
  wait_for 2 3 "Real-Time Delay Factor [0..10]? 3"
  # Line 2 is the first one with -T; the coin is 13 lines further down.
  for _ in $(seq 13); do keys Down; done
  keys C-y 5 Enter
  wait_for 2 20 "Coin to play = \$      5.00"
  keys Home Down Down C-y 7 Escape
  wait_for 22 14 " Get on with the Poker Game"
  keys q
  if until_true 10 ended; then
    [ "$(exit_code)" = 0 ] && pass "exit code 0" || fail "exit code $(exit_code)"
  else
    fail "the program did not end on Q"
  fi
  [ "$(stat -c %s "$dir/GEMDRAW.PKR" 2>/dev/null)" = 512 ] && pass "rules file written" || fail "no rules file"
fi
T kill-session -t first

# --- Next evening: "U" shows the rules that were saved.
start second xterm-256color 80 25 "${game[@]}"
if wait_for 22 14 " Get on with the Poker Game"; then
  keys u
  wait_for 29 1 "Using Last Nite's Rules"
  wait_for 2 9 "Two Pairs                     =     7"
  wait_for 2 22 "Coin to play = \$      5.00"
  wait_for 2 23 "Your stake   = \$    500.00"
  wait_for 29 25 "Press a key to continue."
  keys x
  wait_for 22 14 " Get on with the Poker Game"
  # The adjust screen shows the same values.
  keys a
  wait_for 2 7 "Two Pairs                     =     7"
  wait_for 2 20 "Coin to play = \$      5.00"
  keys Escape
  wait_for 22 14 " Get on with the Poker Game"
  keys q
  until_true 10 ended && pass "ended" || fail "the program did not end on Q"
fi

finish
