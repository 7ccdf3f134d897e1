#!/usr/bin/env bash
# The real program in a real terminal (tmux) plays a few hands on the text
# table: the bet prompt, the coin panel, the cards, the buck, the hint, the
# shading of a card to be drawn, the result, and the stake kept on "Q".
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup "$@"

result_shown() { shows 35 21 " Winner   " || shows 35 21 " Loser    "; }

start table xterm-256color 80 25 --seed=5 -T -N
if ! until_true 10 menu_shown; then
  fail "no main menu; the screen was:"
  screen
  exit 1
fi
keys g
wait_text 10 1 1 "╔═Payoffs════════════════════╤══1 Coin═══2 Coins═══3 Coins═══4 Coins═══5 Coins═╗"
expect_text 2 2 "Two Pairs           2 for 1 │ \$      2  \$      4"
expect_text 2 9 "Five of a kind    400 for 1 │ \$    400"
expect_text 10 13 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"
expect_text 10 14 "It's your bet ► "
expect_text 10 24 "Play \$1 Coins  Coins Played 0 Credit \$  0.00  Stake \$   500.00"
[ "$(pane '#{cursor_flag}')" = 1 ] && pass "cursor shown at the bet prompt" || fail "cursor hidden at the bet prompt"
[ "$(pane '#{cursor_x},#{cursor_y}')" = "25,13" ] && pass "cursor after the prompt" || fail "cursor at $(pane '#{cursor_x},#{cursor_y}')"

keys 3
wait_text 5 38 24 "3 Credit \$  3.00  Stake \$   497.00"
keys Enter
# The status line changes first; the hint is the last thing drawn before the hold phase.
until_true 10 eval 'screen | sed -n 17p | grep -q "Before draw:  "' && pass "the hint on row 17" || fail "no hint: $(screen | sed -n 17p)"
# The run's first hand names the keys the help would tell of, for two seconds.
wait_text 5 3 25 "F3=Best holds  F4=Trainer on/off  F5=Your statistics  F7=History  F8=Drills"
wait_text 10 11 25 "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal"
for col in 10 23 36 49 62; do expect_text $col 11 "┌──────┐"; expect_text $((col - 1)) 19 "│Hold│Draw│"; done
expect_text 10 21 " H↑=Hold  "
expect_text 10 22 " D↓=Draw  "
expect_text 10 23 " ◄─┘=Deal "
[ "$(pane '#{cursor_flag}')" = 0 ] && pass "cursor hidden in the hold phase" || fail "cursor shown in the hold phase"
row_styled 17 "48;5;34m" && pass "the felt is green" || fail "felt colours: $(styled | sed -n 17p | cat -v)"

# F3's advice box over the hold phase, and the table back as it was (compared
# without trailing blanks: a written blank and an erased cell may differ).
bare() { screen | sed 's/ *$//'; }
before=$(bare)
keys F3
if until_true 10 shows_anywhere " Exact advice "; then pass "F3 shows the advice box"; else fail "no advice box"; screen; fi
shows_anywhere "Your hold: " && pass "the box names your hold" || fail "no hold line: $(screen)"
keys F3
if until_true 10 eval '[ "$(bare)" = "$before" ]'; then pass "F3 puts the table back as it was"; else fail "the table did not come back"; diff <(echo "$before") <(bare); fi

keys d
wait_text 5 11 13 "░░░░░░"
wait_text 5 23 21 " H↑=Hold  "
expect_text 10 21 "          "
keys Enter
if until_true 15 result_shown; then pass "a result after the draw"; else fail "no result: $(text 35 21 10)"; fi
wait_text 10 11 25 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"

# The next hand repeats the three coins.
keys Space
# The buck comes back under card 1 once the new hand is dealt.
wait_text 10 10 21 " H↑=Hold  "
shows 35 21 " Winner   " || shows 35 21 " Loser    " && fail "the last result stayed" || pass "the last result is gone"
expect_text 38 24 "3 Credit \$  3.00"
keys +
if until_true 15 result_shown; then pass "a second result"; else fail "no second result"; fi
wait_text 10 11 25 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal"
stake=$(text 63 24 9)

keys Escape
if until_true 10 shows 22 14 " Get on with the Poker Game"; then pass "Esc at the bet goes back to the menu"; else fail "no menu after Esc"; fi
keys q
if until_true 10 ended; then
  [ "$(exit_code)" = 0 ] && pass "exit code 0" || fail "exit code $(exit_code)"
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

finish
