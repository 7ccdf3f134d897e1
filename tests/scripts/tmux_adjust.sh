#!/usr/bin/env bash
# The adjust screen in a real terminal (tmux): change the coin and a payoff,
# quit with "Q", start again in the same directory and bring the rules back
# with "U".
set -uo pipefail
bin=$(readlink -f "${1:?usage: tmux_adjust.sh GEMDRAW}")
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
TERM=xterm-256color "$bin" --terminal -T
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

# --- First evening: coin 5, Two Pairs 7, then "Q".
start first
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
    [ "$(cat "$dir/rc-$session")" = 0 ] && pass "exit code 0" || fail "exit code $(cat "$dir/rc-$session")"
  else
    fail "the program did not end on Q"
  fi
  [ "$(stat -c %s "$dir/GEMDRAW.PKR" 2>/dev/null)" = 512 ] && pass "rules file written" || fail "no rules file"
fi
T kill-session -t first

# --- Next evening: "U" shows the rules that were saved.
start second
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

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
