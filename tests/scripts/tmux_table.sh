#!/usr/bin/env bash
# The real program in a real terminal (tmux) plays a few hands on the text
# table: the bet prompt, the coin panel, the cards, the buck, the hint, the
# shading of a card to be drawn, the result, and the stake kept on "Q".
set -uo pipefail
bin=$(readlink -f "${1:?usage: tmux_table.sh GEMDRAW}")
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 0
fi
export LC_ALL=C.UTF-8  # character-wise substrings of the captured lines

work=$(mktemp -d)
sock="$work/tmux.sock"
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

# start NAME TERM COLS ROWS [ARGS...]: the game in a pane of its own, in a
# fresh directory. When it ends, the pane's shell records the exit code and
# the tty modes, then waits so that the pane can still be looked at.
start() {
  session=$1
  local term=$2 cols=$3 rows=$4
  shift 4
  dir="$work/$session"
  mkdir -p "$dir"
  cat >"$dir/run.sh" <<EOF
cd "$dir"
TERM=$term "$bin" $*
echo \$? >"$dir/rc.tmp" && mv "$dir/rc.tmp" "$dir/rc"
stty -a >"$dir/stty"
exec sleep 600
EOF
  T -f /dev/null new-session -d -s "$session" -x "$cols" -y "$rows" "bash $dir/run.sh"
}

screen() { T capture-pane -p -N -t "$session"; }
styled() { T capture-pane -p -e -N -t "$session"; }
pane() { T display-message -p -t "$session" "$1"; }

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
ended() { [ -f "$dir/rc" ]; }

expect_text() {
  if shows "$1" "$2" "$3"; then pass "\"$3\" at ($1,$2)"; else fail "at ($1,$2) wanted \"$3\", got \"$(text "$1" "$2" "${#3}")\""; fi
}

expect_menu() {
  if ! until_true 10 shows 22 14 " Get on with the Poker Game"; then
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
  rc=$(cat "$dir/rc")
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
  until_true 5 test -s "$dir/stty"
  grep -qE '(^| )echo( |$)' "$dir/stty" && pass "echo back on" || fail "echo still off"
  grep -qE '(^| )icanon( |$)' "$dir/stty" && pass "canonical input back on" || fail "icanon still off"
  [ "$(pane '#{cursor_flag}')" = 1 ] && pass "cursor shown" || fail "cursor still hidden"
  [ "$(pane '#{alternate_on}')" = 0 ] && pass "back on the main screen" || fail "still on the alternate screen"
}


wait_text() {  # wait_text SECONDS COL ROW TEXT
  if until_true "$1" shows "$2" "$3" "$4"; then pass "\"$4\" at ($2,$3)"; else fail "at ($2,$3) wanted \"$4\", got \"$(text "$2" "$3" "${#4}")\""; fi
}
result_shown() { shows 35 21 " Winner   " || shows 35 21 " Loser    "; }

start table xterm-256color 80 25 --seed=5 -T -N
if ! until_true 10 shows 22 14 " Get on with the Poker Game"; then
  fail "no main menu; the screen was:"
  screen
  exit 1
fi
T send-keys -t "$session" g
wait_text 10 1 1 "╔═Payoffs════════════════════╤══1 Coin═══2 Coins═══3 Coins═══4 Coins═══5 Coins═╗"
expect_text 2 2 "Two Pairs           2 for 1 │ \$      2  \$      4"
expect_text 2 9 "Five of a kind    400 for 1 │ \$    400"
expect_text 10 13 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"
expect_text 10 14 "It's your bet ► "
expect_text 10 24 "Play \$1 Coins  Coins Played 0 Credit \$  0.00  Stake \$   500.00"
[ "$(pane '#{cursor_flag}')" = 1 ] && pass "cursor shown at the bet prompt" || fail "cursor hidden at the bet prompt"
[ "$(pane '#{cursor_x},#{cursor_y}')" = "25,13" ] && pass "cursor after the prompt" || fail "cursor at $(pane '#{cursor_x},#{cursor_y}')"

T send-keys -t "$session" 3
wait_text 5 38 24 "3 Credit \$  3.00  Stake \$   497.00"
T send-keys -t "$session" Enter
# The status line changes first; the hint is the last thing drawn before the hold phase.
until_true 10 eval 'screen | sed -n 17p | grep -q "Before draw:  "' && pass "the hint on row 17" || fail "no hint: $(screen | sed -n 17p)"
expect_text 11 25 "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal"
for col in 10 23 36 49 62; do expect_text $col 11 "┌──────┐"; expect_text $((col - 1)) 19 "│Hold│Draw│"; done
expect_text 10 21 " H↑=Hold  "
expect_text 10 22 " D↓=Draw  "
expect_text 10 23 " ◄─┘=Deal "
[ "$(pane '#{cursor_flag}')" = 0 ] && pass "cursor hidden in the hold phase" || fail "cursor shown in the hold phase"
row_styled 17 "48;5;34m" && pass "the felt is green" || fail "felt colours: $(styled | sed -n 17p | cat -v)"

T send-keys -t "$session" d
wait_text 5 11 13 "░░░░░░"
wait_text 5 23 21 " H↑=Hold  "
expect_text 10 21 "          "
T send-keys -t "$session" Enter
if until_true 15 result_shown; then pass "a result after the draw"; else fail "no result: $(text 35 21 10)"; fi
wait_text 10 11 25 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"

# The next hand repeats the three coins.
T send-keys -t "$session" Space
# The buck comes back under card 1 once the new hand is dealt.
wait_text 10 10 21 " H↑=Hold  "
shows 35 21 " Winner   " || shows 35 21 " Loser    " && fail "the last result stayed" || pass "the last result is gone"
expect_text 38 24 "3 Credit \$  3.00"
T send-keys -t "$session" +
if until_true 15 result_shown; then pass "a second result"; else fail "no second result"; fi
wait_text 10 11 25 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"
stake=$(text 63 24 9)

T send-keys -t "$session" Escape
if until_true 10 shows 22 14 " Get on with the Poker Game"; then pass "Esc at the bet goes back to the menu"; else fail "no menu after Esc"; fi
T send-keys -t "$session" q
if until_true 10 ended; then
  [ "$(cat "$dir/rc")" = 0 ] && pass "exit code 0" || fail "exit code $(cat "$dir/rc")"
  # The stake shown at the last bet is the one kept in the rules file (6-byte real at 55).
  kept=$(python3 - "$dir/GEMDRAW.PKR" <<'PY' 2>/dev/null
import sys
b = open(sys.argv[1], "rb").read()[55:61]
if b[0] == 0:
    v = 0.0
else:
    m = int.from_bytes(b[1:6], "little")
    sign = -1 if m & (1 << 39) else 1
    m &= (1 << 39) - 1
    v = sign * (1 + m / 2**39) * 2.0 ** (b[0] - 129)
print("%9.2f" % v)
PY
)
  if [ -n "$kept" ]; then
    [ "$kept" = "$stake" ] && pass "stake $stake kept in GEMDRAW.PKR" || fail "stake shown \"$stake\", kept \"$kept\""
  fi
else
  fail "the program did not end"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
