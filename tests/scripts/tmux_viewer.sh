#!/usr/bin/env bash
# The document viewer in a real terminal (tmux): the help after its terms,
# paging, the information text with its order form printed to a file, and
# the help opened at its topic from the adjust screen.
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup --shared-dir "$@"
# The printer is a file in the game directory.
game=(--terminal -T -N "--printer=$dir/printout.txt")
skip_unless_terminal "${game[@]}"

start viewer xterm-256color 80 25 "${game[@]}"
if wait_for 22 14 " Get on with the Poker Game"; then
  # "S": the terms of use first, then the help itself.
  keys s
  wait_for 1 1 " Help"
  wait_for 10 3 "Marsh Gem Video Poker - Terms of Use"
  wait_for 10 23 " Press a key to continue."
  keys Space
  wait_for 1 25 " Esc=Exit ↑↓/Up/Dn=Scroll F9=Print all F10=Print form  Command:"
  wait_for 24 2 "MARSH GEM VIDEO POKER  -  HELP"
  keys PageDown
  wait_for 2 2 "new one from the pack. Then the hand"
  keys Up
  wait_for 2 3 "new one from the pack. Then the hand"
  keys PageUp PageUp
  wait_for 65 25 "Top of file!"
  wait_for 24 2 "MARSH GEM VIDEO POKER  -  HELP"
  keys Escape
  wait_for 22 14 " Get on with the Poker Game"

  # "R": the other games; F10 prints the order form to the --printer file.
  keys r
  wait_for 1 1 " Other Games"
  wait_for 20 2 "OTHER GAMES FROM CATTAIL HOLLOW GAMES"
  keys F10
  if until_true 10 grep -q "Cattail Hollow Games, 12 Heron Pier Road" "$dir/printout.txt" 2>/dev/null; then
    pass "order form printed to the --printer file"
  else
    fail "no order form in $dir/printout.txt"
  fi
  wait_for 20 2 "OTHER GAMES FROM CATTAIL HOLLOW GAMES"
  keys Escape
  wait_for 22 14 " Get on with the Poker Game"

  # F1 on the adjust screen opens the help at its section and comes back.
  keys a
  wait_for 24 1 "Adjust the Payoffs and Table Rules"
  keys F1
  wait_for 2 2 "═══ 6. ADJUST THE PAYOFFS AND TABLE RULES"
  keys Escape
  wait_for 24 1 "Adjust the Payoffs and Table Rules"
  wait_for 2 3 "Real-Time Delay Factor [0..10]? 3"
  keys Escape
  wait_for 22 14 " Get on with the Poker Game"

  # F1 at the first bet opens the help at its section; Esc gives the table back.
  keys g
  wait_for 10 14 "It's your bet"
  keys F1
  wait_for 2 2 "═══ 3. PLAYING: PUTTING IN COINS AND THE DEAL"
  keys Escape
  wait_for 10 14 "It's your bet"
  wait_for 11 25 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"
  keys Escape
  wait_for 22 14 " Get on with the Poker Game"
  keys q
  until_true 10 ended && pass "ended" || fail "the program did not end on Q"
fi

finish
