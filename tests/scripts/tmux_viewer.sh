#!/usr/bin/env bash
# The document viewer in a real terminal (tmux): the help after its terms,
# paging, the information text with its order form printed to a file, and
# the help opened at its topic from the adjust screen.
set -uo pipefail
bin=$(readlink -f "${1:?usage: tmux_viewer.sh GEMDRAW}")
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 0
fi
export LC_ALL=C.UTF-8  # character-wise substrings of the captured lines

work=$(mktemp -d)
sock="$work/tmux.sock"
dir="$work/game"
mkdir -p "$dir"
T() { tmux -S "$sock" "$@"; }
cleanup() {
  T kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL [$session]: $*"
  failures=$((failures + 1))
}
pass() { echo "ok   [$session]: $*"; }

# start NAME: the game in a pane of its own, in the shared game directory;
# the pane's shell records the exit code when it ends.
start() {
  session=$1
  cat >"$dir/run-$session.sh" <<SH
cd "$dir"
TERM=xterm-256color "$bin" --terminal -T -N "--printer=$dir/printout.txt"
echo \$? >"$dir/rc-$session.tmp" && mv "$dir/rc-$session.tmp" "$dir/rc-$session"
exec sleep 600
SH
  T -f /dev/null new-session -d -s "$session" -x 80 -y 25 "bash $dir/run-$session.sh"
}

screen() { T capture-pane -p -N -t "$session"; }
text() {
  local line
  line=$(screen | sed -n "${2}p")
  printf '%s' "${line:$(($1 - 1)):$3}"
}
until_true() {
  local limit=$(($(date +%s%N) + $1 * 1000000000))
  shift
  while ! "$@"; do
    [ "$(date +%s%N)" -lt "$limit" ] || return 1
    sleep 0.05
  done
}
shows() { [ "$(text "$1" "$2" "${#3}")" = "$3" ]; }
ended() { [ -f "$dir/rc-$session" ]; }
keys() { T send-keys -t "$session" "$@"; }

# wait_for COL ROW TEXT: until the pane shows TEXT there, or fail.
wait_for() {
  if until_true 10 shows "$1" "$2" "$3"; then
    pass "\"$3\" at ($1,$2)"
    return 0
  fi
  fail "at ($1,$2) wanted \"$3\", got \"$(text "$1" "$2" "${#3}")\"; the screen was:"
  screen
  return 1
}

# A binary without a terminal back end ends at once with a message: nothing
# to check here then.
start probe
menu_or_end() { shows 22 14 " Get on with the Poker Game" || ended; }
until_true 10 menu_or_end
if ! shows 22 14 " Get on with the Poker Game"; then
  if ended && [ "$(cat "$dir/rc-$session")" != 0 ]; then
    echo "SKIP: the program does not run in a terminal here: $(screen | grep -m1 gemdraw)"
    exit 0
  fi
  fail "no main menu; the screen was:"
  screen
  exit 1
fi
T kill-session -t probe


start viewer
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

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
