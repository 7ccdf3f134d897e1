#!/usr/bin/env bash
# The trainer and the statistics in a real terminal (tmux): F5 shows the box
# and Esc puts the table back, F4 says the trainer is on, a misplayed draw
# waits in the trainer's box, and the hands are in GEMDRAW.STA for --stats.
set -uo pipefail
. "$(dirname "$0")/lib/tmux.sh"
tmux_setup "$@"

start trainer xterm-256color 80 25 --seed=5 -T -N
if ! until_true 10 menu_shown; then
  fail "no main menu; the screen was:"
  screen
  exit 1
fi
keys g
wait_for 10 14 "It's your bet ► " || exit 1
keys Enter
wait_for 11 25 "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal" || exit 1
# The hint is the last thing drawn before the hold phase.
until_true 10 eval 'screen | sed -n 17p | grep -q "Before draw:  "' || fail "no hint"
# A key that means nothing while holding ends the first hand's notice of the keys.
keys x
wait_text 10 11 25 "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal"
# Compared without trailing blanks: the terminal may keep a written blank and
# an erased cell apart.
bare() { screen | sed 's/ *$//'; }
before=$(bare)

keys F5
if until_true 10 shows_anywhere " Statistics "; then pass "F5 shows the statistics"; else fail "no statistics box"; screen; fi
shows_anywhere "Hands played                 0           0" && pass "no hand counted yet" || fail "hands: $(screen | grep 'Hands played')"
keys Escape
if until_true 10 eval '[ "$(bare)" = "$before" ]'; then pass "Esc puts the table back as it was"; else fail "the table did not come back"; diff <(echo "$before") <(bare); fi

keys F4
if until_true 10 shows_anywhere "Trainer on"; then pass "F4 turns the trainer on"; else fail "no notice: $(screen | sed -n 25p)"; fi
wait_text 10 11 25 "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal"

# Standing pat on the dealt hand (this seed deals one that does not pay) is
# a misplay.
keys Enter
if until_true 10 shows_anywhere " Trainer "; then
  pass "the trainer's box"
  shows_anywhere "Best hold:" && shows_anywhere "Your hold:" && pass "it names both holds" || fail "box: $(screen | sed -n 2,8p)"
  keys Escape
  until_true 10 eval '[ "$(bare)" = "$before" ]' && pass "Esc: back to holding, the table as it was" || fail "after Esc: $(screen)"
  keys Enter
  until_true 10 shows_anywhere " Trainer " && pass "the box again" || fail "no box the second time"
  keys Enter
else
  fail "no trainer's box: $(screen)"
fi
wait_for 11 25 "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal" || exit 1
keys Escape
until_true 10 menu_shown || fail "no menu after Esc"
keys q
until_true 10 ended || fail "the program did not end"

out=$(cd "$dir" && "$bin" --stats --tsv)
grep -q "^hands	1$" <<<"$out" && pass "--stats counts the hand" || fail "--stats: $out"
head -1 "$dir/GEMDRAW.STA" | grep -qx "gemdraw-statistics 1" && pass "GEMDRAW.STA has its version line" || fail "no GEMDRAW.STA"
finish
