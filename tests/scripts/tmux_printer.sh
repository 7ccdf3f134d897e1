#!/usr/bin/env bash
# Printers that do not answer, in a real terminal (tmux): a named pipe that
# nobody reads is off-line at once, and a spooler that hangs leaves Esc and
# SIGTERM working while the printing box stands.
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup "$@"
skip_unless_terminal --terminal -T -N

gemdraw_pid() { pgrep -P "$(pane '#{pane_pid}')" -x gemdraw; }

# A spooler that takes the job and never ends, with a default printer.
mkdir -p "$work/bin"
printf '#!/bin/sh\ncat >/dev/null\nexec sleep 600\n' >"$work/bin/lp"
printf '#!/bin/sh\necho "system default destination: fake"\n' >"$work/bin/lpstat"
chmod +x "$work/bin/lp" "$work/bin/lpstat"

mkdir -p "$work/game-fifo"
mkfifo "$work/game-fifo/fifo"
start fifo xterm-256color 80 25 --terminal -T -N "--printer=$work/game-fifo/fifo"
start spooler xterm-256color 80 25 "PATH=$work/bin:/usr/bin:/bin" --terminal -T -N

# --- The named pipe without a reader.
use fifo
if wait_for 22 14 " Get on with the Poker Game"; then
  keys r
  wait_for 1 1 " Other Games"
  keys F10
  wait_for 22 6 "Printer is off-line or out of paper"
  keys x
  until_true 5 eval '! shows 22 6 "Printer is off-line"' && pass "a key takes the box away" || fail "the box stayed"
  keys Escape
  wait_for 22 14 " Get on with the Poker Game"
  keys q
  until_true 10 ended && [ "$(exit_code)" = 0 ] && pass "q quits" || fail "q did not quit"
fi

# --- The spooler that hangs: Esc asks, Y stops; then SIGTERM ends it at once.
use spooler
if wait_for 22 14 " Get on with the Poker Game"; then
  keys r
  wait_for 1 1 " Other Games"
  keys F10
  wait_for 24 15 "Printing.  Press 'Esc' to stop."
  keys Escape
  wait_for 24 16 "Stop printing [Y/N]? "
  keys y
  until_true 5 eval '! shows 24 15 "Printing."' && pass "Y stops the printout" || fail "the printing box stayed"
  pgrep -f "$work/bin/lp" >/dev/null && fail "the spooler still runs" || pass "the spooler is stopped"
  keys F10
  wait_for 24 15 "Printing.  Press 'Esc' to stop."
  kill -TERM "$(gemdraw_pid)"
  if until_true 3 ended; then
    [ "$(exit_code)" = 143 ] && pass "SIGTERM ends the game at once" || fail "SIGTERM ended with $(exit_code)"
    until_true 5 test -s "$state/stty"
    grep -qE '(^| )echo( |$)' "$state/stty" && pass "echo back on" || fail "echo still off"
  else
    fail "SIGTERM did not end the game while the spooler hangs"
  fi
  pgrep -f "$work/bin/lp" >/dev/null && fail "the spooler was left running" || pass "no spooler left running"
fi

finish
