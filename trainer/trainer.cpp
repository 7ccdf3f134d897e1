#include "trainer/trainer.h"

#include <cstdio>
#include <utility>

#include "analysis/analysis.h"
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

bool approveDraw(PanelShower show) {
    const Judgement& j = judgeHolds();
    if (!state.on || !j.known || !j.misplay) return true;
    return show(trainerPanel(j)) == console::keyEnter;
}

bool drawJudged(PanelShower show, void (*draw)()) {
    if (!approveDraw(show)) return false;
    draw();
    countDrawnHand();
    return true;
}

console::Panel trainerPanel(const Judgement& j) {
    const double costCoins = (j.bestPerBet - j.playedPerBet) * engine::coinsPlayed;
    char buf[200];
    std::vector<std::string> lines;
    std::snprintf(buf, sizeof buf, "Best hold:  %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.bestMask, engine::CardNames::Table).c_str(), j.bestPerBet);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "Your hold:  %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.heldMask, engine::CardNames::Table).c_str(), j.playedPerBet);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "On average your hold costs %.4f coins = $%.4f", costCoins,
                  costCoins * rules::tableRules.coinValue);
    lines.push_back(buf);
    console::Panel panel{"Trainer",
                         std::move(lines),
                         "Enter=Draw with your hold anyway    Esc=Back to holding",
                         {console::keyEnter, console::keyEsc}};
    panel.atTop = true;  // over the payoffs: the cards stay in sight
    return panel;
}

std::string toggleTrainer() {
    state.on = !state.on;
    return state.on ? "Trainer on: a misplay is shown before the draw" : "Trainer off";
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
    stats::countHand(h);
    if (state.judged.known) history::keepHand(state.judged.dealt, state.judged.heldMask, &state.advice, false);
    state.judged = Judgement{};
}

void countAbandonedHand() {
    stats::HandResult h;
    h.bet = engine::coinsPlayed * rules::tableRules.coinValue;
    h.abandoned = true;
    stats::countHand(h);
    // The hand as it was when it was given up, judged for the history.
    if (stats::countingStarted()) {
        std::array<engine::Card, 5> dealt{};
        uint8_t held = 0;
        for (size_t p = 0; p < 5; ++p) {
            const engine::Card& c = engine::hand.place[p + 1];
            dealt[p] = engine::Card{c.rank, c.suit, 0};
            if (c.held) held = static_cast<uint8_t>(held | 1u << p);
        }
        history::keepHand(dealt, held, nullptr, true);
    }
    state.judged = Judgement{};
}

void resetTrainer() { state = TrainerState{}; }

}  // namespace trainer
