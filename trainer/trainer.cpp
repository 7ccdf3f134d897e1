#include "trainer/trainer.h"

#include <cstdio>
#include <utility>

#include "advice/advice.h"
#include "analysis/analysis.h"
#include "analysis/chances.h"
#include "console/console.h"
#include "console/screen.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "engine/payout.h"
#include "history/keeping.h"
#include "rules/rules.h"
#include "stats/stats.h"

namespace trainer {

TrainerState state;

const Judgement& judgeHolds() {
    state.judged = Judgement{};
    for (int i = 1; i <= 5; ++i) {
        const engine::Card& c = engine::hand.place[static_cast<size_t>(i)];
        state.judged.dealt[static_cast<size_t>(i - 1)] = engine::Card{c.rank, c.suit, 0};
        if (c.held) state.judged.heldMask = static_cast<uint8_t>(state.judged.heldMask | (1u << (i - 1)));
    }
    // A table run on its own (as in tests) keeps no statistics: the analysis
    // is only needed for the trainer then.
    if (!(state.on || stats::countingStarted()) || !analysis::isValidHand(state.judged.dealt.data()))
        return state.judged;
    state.advice =
        analysis::adviseHand(state.judged.dealt.data(), analysis::paysOf(rules::tableRules, engine::coinsPlayed));
    const analysis::Advice& advice = state.advice;
    state.judged.known = true;
    state.judged.bestMask = static_cast<uint8_t>(advice.best());
    state.judged.bestPerBet = advice.value[advice.best()].perCoin;
    state.judged.playedPerBet = advice.value[state.judged.heldMask].perCoin;
    state.judged.misplay = !advice.isBest(state.judged.heldMask);
    return state.judged;
}

bool approveDraw(PanelShower show, void (*openAdvice)()) {
    const Judgement& j = judgeHolds();
    if (!state.on || !j.known || !j.misplay || state.afterDraw) return true;
    for (;;) {
        const uint8_t key = show(trainerPanel(j));
        if (key != console::keyF3) return key == console::keyEnter;
        if (openAdvice) openAdvice();
    }
}

bool drawJudged(PanelShower show, void (*draw)(), void (*openAdvice)()) {
    if (!approveDraw(show, openAdvice)) return false;
    draw();
    if (state.on && state.afterDraw && state.judged.known && state.judged.misplay)
        show(trainerPanel(state.judged, true));
    countDrawnHand();
    return true;
}

console::Panel trainerPanel(const Judgement& j, bool afterTheDraw) {
    const double costCoins = (j.bestPerBet - j.playedPerBet) * engine::coinsPlayed;
    char buf[200];
    std::vector<std::string> lines;
    std::snprintf(buf, sizeof buf, "Best hold:  %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.bestMask, engine::CardNames::Table).c_str(), j.bestPerBet);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "Your hold:  %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.heldMask, engine::CardNames::Table).c_str(), j.playedPerBet);
    lines.push_back(buf);
    lines.push_back("On average your hold costs " +
                    advice::costText(j.bestPerBet - j.playedPerBet, costCoins * rules::tableRules.coinValue) + ".");
    // Where each return comes from: the chance of every paying hand, for the
    // best hold and the player's (a few lines: the box stays clear of the
    // cards on both tables).
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    lines.push_back("");
    for (const auto& [label, mask] : {std::pair<const char*, uint8_t>{"Best hold makes  ", j.bestMask},
                                      std::pair<const char*, uint8_t>{"Your hold makes  ", j.heldMask}})
        for (const std::string& l :
             analysis::chanceLines(label, analysis::payingChances(state.advice.counts[mask], mask, pays), 72))
            lines.push_back(l);
    if (afterTheDraw) {
        console::Panel panel{"Trainer", std::move(lines), "Enter or Esc closes", {console::keyEnter, console::keyEsc}};
        panel.atTop = true;
        return panel;
    }
    console::Panel panel{"Trainer",
                         std::move(lines),
                         "Enter=Draw with your hold anyway  Esc=Back to holding  F3=All holds",
                         {console::keyEnter, console::keyEsc, console::keyF3}};
    panel.atTop = true;  // over the payoffs: the cards stay in sight
    return panel;
}

console::Panel settingsPanel() {
    std::vector<std::string> lines = {
        std::string("T  The trainer is ") + (state.on ? "on: it judges every hold at the draw" : "off"),
        std::string("A  Its box comes ") +
            (state.afterDraw ? "after the draw, to play at speed and review" : "before the draw, to hold again"),
    };
    return console::Panel{"Trainer",
                          std::move(lines),
                          "T or A changes it   Esc or F4 closes",
                          {'T', 'A', console::keyEsc, console::keyF4}};
}

void settingsKey(PanelShower show) {
    for (;;) {
        const uint8_t key = show(settingsPanel());
        if (key == 'T') state.on = !state.on;
        else if (key == 'A') state.afterDraw = !state.afterDraw;
        else return;
    }
}

std::string toggleTrainer() {
    state.on = !state.on;
    if (!state.on) return "Trainer off";
    return state.afterDraw ? "Trainer on: a misplay is shown after the draw"
                           : "Trainer on: a misplay is shown before the draw";
}

void countDrawnHand() {
    stats::HandResult h;
    h.bet = engine::coinsPlayed * rules::tableRules.coinValue;
    h.paying = engine::evaluation.winner != 0;
    h.paid = h.paying ? engine::payout : 0;
    h.finalClass = engine::evaluation.handValue / 100;
    if (state.judged.known) {
        h.evPlayed = state.judged.playedPerBet * h.bet;
        h.evBest = state.judged.bestPerBet * h.bet;
        h.misplay = state.judged.misplay;
    }
    // Kept in the history in the step that keeps the statistics.
    if (state.judged.known && stats::countingStarted())
        history::prepareHand(state.judged.dealt, state.judged.heldMask, &state.advice, false);
    stats::countHand(h);
    state.judged = Judgement{};
}

void countAbandonedHand() {
    stats::HandResult h;
    h.bet = engine::coinsPlayed * rules::tableRules.coinValue;
    h.abandoned = true;
    // The hand as it was when it was given up, judged for the history.
    if (stats::countingStarted()) {
        std::array<engine::Card, 5> dealt{};
        uint8_t held = 0;
        for (size_t p = 0; p < 5; ++p) {
            const engine::Card& c = engine::hand.place[p + 1];
            dealt[p] = engine::Card{c.rank, c.suit, 0};
            if (c.held) held = static_cast<uint8_t>(held | 1u << p);
        }
        history::prepareHand(dealt, held, nullptr, true);
    }
    stats::countHand(h);
    state.judged = Judgement{};
}

namespace {

// The history's part of the step that keeps the statistics.
void keepTheHistory(platform::FileStep& step, const std::vector<stats::HandResult>& hands) {
    history::keepInStep(step, hands.size());
}

}  // namespace

void resetTrainer() {
    state = TrainerState{};
    stats::handStepHook = keepTheHistory;
}

}  // namespace trainer
