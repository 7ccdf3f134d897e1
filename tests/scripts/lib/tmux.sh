# shellcheck shell=bash
# The real program in a real terminal: what the tmux checks share. Each check
# sources this file and calls tmux_setup first:
#
#   . "$(dirname "$0")/lib/tmux.sh"
#   tmux_setup [--shared-dir] GEMDRAW
#
# It gives a private tmux server, the game in panes of its own, looks at what
# a pane shows, and a tally of passed and failed checks. The checks leave
# "set -uo pipefail" to the script, as it holds before this file is read.

# tmux_setup [--shared-dir] GEMDRAW: the binary to run, a work directory that
# goes away at the end together with the tmux server, or SKIP without tmux.
# With --shared-dir every session plays in one game directory ($dir from the
# start), for checks that start the game again where it left its files;
# otherwise each session plays in a fresh directory of its own.
tmux_setup() {
  shared_dir=no
  if [ "${1-}" = --shared-dir ]; then
    shared_dir=yes
    shift
  fi
  if [ -z "${1-}" ]; then
    echo "usage: $(basename "$0") GEMDRAW" >&2
    exit 2
  fi
  bin=$(readlink -f "$1")
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 0
  fi
  export LC_ALL=C.UTF-8  # character-wise substrings of the captured lines

  work=$(mktemp -d)
  sock="$work/tmux.sock"
  trap tmux_cleanup EXIT
  failures=0
  session=""
  state=""
  dir=""
  if [ "$shared_dir" = yes ]; then
    dir="$work/game"
    mkdir -p "$dir"
  fi
}

T() { tmux -S "$sock" "$@"; }
tmux_cleanup() {
  T kill-server >/dev/null 2>&1
  rm -rf "$work"
}

fail() {
  echo "FAIL [$session]: $*"
  failures=$((failures + 1))
}
pass() { echo "ok   [$session]: $*"; }

# finish: the summary; fails the script if any check failed.
finish() {
  local log
  for log in "$work"/pane-*/stderr; do
    [ -f "$log" ] || continue
    if grep -qE 'Sanitizer|runtime error:' "$log"; then
      session=$(basename "$(dirname "$log")")
      fail "a report on stderr:"
      head -40 "$log"
    fi
  done
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# use NAME: the session that the looks below go to. $dir is its game
# directory, $state holds what its pane records (run.sh, rc, stty).
use() {
  session=$1
  state="$work/pane-$1"
  if [ "$shared_dir" = yes ]; then dir="$work/game"; else dir="$work/game-$1"; fi
}

# start NAME TERM COLS ROWS [VAR=VALUE...] [ARGS...]: the game in a pane of
# its own, with terminal type TERM, the settings VAR=VALUE and the arguments
# ARGS. The display variables are dropped so that on a desktop, too, the game
# plays in the pane and not in a window. When it ends, the pane's shell
# records the exit code and the tty modes, then waits so that the pane can
# still be looked at. The new session is the one looked at (see use).
start() {
  local name=$1 term=$2 cols=$3 rows=$4
  shift 4
  local settings=()
  while [ $# -gt 0 ] && [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    settings+=("$1")
    shift
  done
  use "$name"
  mkdir -p "$dir" "$state"
  {
    printf 'cd %q\n' "$dir"
    echo 'unset DISPLAY WAYLAND_DISPLAY COLORTERM'
    # What the game says on stderr while its screen is up is kept (finish
    # fails on a sanitizer report in it).
    printf 'GEMDRAW_STDERR=%q ' "$state/stderr"
    printf 'TERM=%q' "$term"
    printf ' %q' "${settings[@]}" "$bin" "$@"
    echo
    printf 'echo $? >%q && mv %q %q\n' "$state/rc.tmp" "$state/rc.tmp" "$state/rc"
    printf 'stty -a >%q\n' "$state/stty"
    echo 'exec sleep 600'
  } >"$state/run.sh"
  T -f /dev/null new-session -d -s "$name" -x "$cols" -y "$rows" "bash $(printf %q "$state/run.sh")"
}

screen() { T capture-pane -p -N -t "$session"; }
styled() { T capture-pane -p -e -N -t "$session"; }
pane() { T display-message -p -t "$session" "$1"; }
keys() { T send-keys -t "$session" "$@"; }
ended() { [ -f "$state/rc" ]; }
exit_code() { cat "$state/rc"; }

# text COL ROW LEN: what the pane shows there (1-based).
text() {
  local line
  line=$(screen | sed -n "${2}p")
  printf '%s' "${line:$(($1 - 1)):$3}"
}

# until_true SECONDS COMMAND...: poll until the command succeeds.
until_true() {
  local limit=$(($(date +%s%N) + $1 * 1000000000))
  shift
  while ! "$@"; do
    [ "$(date +%s%N)" -lt "$limit" ] || return 1
    sleep 0.05
  done
}
shows() { [ "$(text "$1" "$2" "${#3}")" = "$3" ]; }
shows_anywhere() { screen | grep -qF -- "$1"; }
row_styled() { styled | sed -n "${1}p" | grep -qF -- "$2"; }
menu_shown() { shows 22 14 " Get on with the Poker Game"; }

# wait_text SECONDS COL ROW TEXT: until the pane shows TEXT there, or fail.
wait_text() {
  if until_true "$1" shows "$2" "$3" "$4"; then
    pass "\"$4\" at ($2,$3)"
    return 0
  fi
  fail "at ($2,$3) wanted \"$4\", got \"$(text "$2" "$3" "${#4}")\""
  return 1
}
# expect_text COL ROW TEXT: the pane shows TEXT there now.
expect_text() { wait_text 0 "$@"; }
# wait_for COL ROW TEXT: wait_text for up to 10 seconds; on failure the whole
# screen, to see where the game went instead.
wait_for() {
  wait_text 10 "$@" && return 0
  echo "the screen was:"
  screen
  return 1
}

# skip_unless_terminal ARGS...: a binary without a terminal back end ends at
# once with a message, and then there is nothing to check: SKIP. Runs the
# game with ARGS in a session "probe" until the main menu shows.
skip_unless_terminal() {
  start probe xterm-256color 80 25 "$@"
  until_true 10 eval 'menu_shown || ended'
  if ! menu_shown; then
    if ended && [ "$(exit_code)" != 0 ]; then
      echo "SKIP: the program does not run in a terminal here: $(screen | grep -m1 gemdraw)"
      exit 0
    fi
    fail "no main menu; the screen was:"
    screen
    exit 1
  fi
  T kill-session -t probe
}
