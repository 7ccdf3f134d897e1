#include "trainer/trainer.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "advice/advice.h"
#include "analysis/analysis.h"
#include "console/console.h"
#include "console/screen.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "engine/payout.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "strategy/chart.h"
#include "strategy/text.h"
#include "viewer/viewer.h"

namespace trainer {

TrainerState state;

namespace {

constexpr double kTie = 1e-12;  // EVs per coin closer than this are ties, as in the analysis

// The trainer's box: Enter draws with the hold, Esc goes back to holding.
console::Panel trainerBox(std::vector<std::string> lines) {
    console::Panel panel{"Trainer",
                         std::move(lines),
                         "Enter=Draw with your hold anyway    Esc=Back to holding",
                         {console::keyEnter, console::keyEsc}};
    panel.atTop = true;  // over the payoffs: the cards stay in sight
    return panel;
}

// The box when the trainer judges by a chart: the line that decides, the
// hold it picks, the line the player's hold fits, and the difference.
console::Panel chartPanel(const Judgement& j) {
    std::vector<std::string> lines;
    char buf[200];
    const std::string tier = strategy::tierName(static_cast<strategy::Tier>(j.tier));
    for (const std::string& l : strategy::wrapWords(
             "The " + tier + " chart, line " + std::to_string(j.chartLine + 1) + ": " + j.chartLineName, 62, 2))
        lines.push_back(l);
    std::snprintf(buf, sizeof buf, "  holds:     %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.chartMask, engine::CardNames::Table).c_str(), j.chartPerBet);
    lines.push_back(buf);
    const std::string fits = j.heldLine >= 0
                                 ? "Your hold fits line " + std::to_string(j.heldLine + 1) + ": " + j.heldLineName
                                 : std::string("Your hold fits no line of the chart");
    for (const std::string& l : strategy::wrapWords(fits, 62, 2)) lines.push_back(l);
    std::snprintf(buf, sizeof buf, "  holds:     %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.heldMask, engine::CardNames::Table).c_str(), j.playedPerBet);
    lines.push_back(buf);
    const double perBet = j.chartPerBet - j.playedPerBet;
    const double dollars = perBet * engine::coinsPlayed * rules::tableRules.coinValue;
    lines.push_back(perBet > 0
                        ? "Against the chart your hold costs " + advice::costText(perBet, dollars) + "."
                        : "Your hold is worth " + advice::costText(-perBet, -dollars) + " more than the chart's.");
    console::Panel panel{"Trainer",
                         std::move(lines),
                         "Enter=Draw with your hold anyway    Esc=Back to holding",
                         {console::keyEnter, console::keyEsc}};
    panel.atTop = true;  // over the payoffs: the cards stay in sight
    return panel;
}

}  // namespace

const Judgement& judgeHolds() {
    state.judged = Judgement{};
    for (int i = 1; i <= 5; ++i) {
        const engine::Card& c = engine::hand.place[static_cast<size_t>(i)];
        state.judged.dealt[static_cast<size_t>(i - 1)] = engine::Card{c.rank, c.suit, 0};
        if (c.held) state.judged.heldMask = static_cast<uint8_t>(state.judged.heldMask | (1u << (i - 1)));
    }
    // A table run on its own (as in tests) keeps no statistics: the analysis
    // is only needed for the trainer then.
    if (!(trainerOn() || stats::countingStarted()) || !analysis::isValidHand(state.judged.dealt.data()))
        return state.judged;
    Judgement& j = state.judged;
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    const analysis::Advice advice = analysis::adviseHand(j.dealt.data(), pays);
    j.known = true;
    j.bestMask = static_cast<uint8_t>(advice.best());
    j.bestPerBet = advice.value[advice.best()].perCoin;
    j.playedPerBet = advice.value[j.heldMask].perCoin;
    j.misplay = !advice.isBest(j.heldMask);
    const int judges = rules::tableRules.trainerJudges;
    if (judges >= rules::kJudgeByBeginnerChart && judges <= rules::kJudgeByExpertChart) {
        // Worked out for these rules the first time they are asked for.
        const auto chart = strategy::chartFor(pays, static_cast<strategy::Tier>(judges - 1));
        const strategy::Play play = strategy::playOf(*chart, j.dealt.data());
        j.byChart = true;
        j.tier = judges - 1;
        j.section = play.section;
        j.chartLine = play.line;
        j.chartMask = static_cast<uint8_t>(play.hold);
        j.chartPerBet = advice.value[play.hold].perCoin;
        j.chartLineName = chart->sections[static_cast<size_t>(play.section)].lines[static_cast<size_t>(play.line)].name;
        j.heldLine = strategy::lineOfHold(*chart, j.dealt.data(), j.heldMask);
        if (j.heldLine >= 0)
            j.heldLineName =
                chart->sections[static_cast<size_t>(play.section)].lines[static_cast<size_t>(j.heldLine)].name;
        j.offChart = std::fabs(j.playedPerBet - j.chartPerBet) > kTie;
    }
    return j;
}

bool approveDraw(PanelShower show) {
    const Judgement& j = judgeHolds();
    if (!trainerOn() || !j.known || !(j.byChart ? j.offChart : j.misplay)) return true;
    return show(trainerPanel(j)) == console::keyEnter;
}

bool drawJudged(PanelShower show, void (*draw)()) {
    if (!approveDraw(show)) return false;
    draw();
    countDrawnHand();
    return true;
}

console::Panel trainerPanel(const Judgement& j) {
    if (j.byChart) return chartPanel(j);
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
    return trainerBox(std::move(lines));
}

bool trainerOn() { return rules::tableRules.trainerOn != 0; }

std::string toggleTrainer() {
    rules::TableRules& r = rules::tableRules;
    if (!r.trainerOn) {
        r.trainerOn = 1;
        r.trainerJudges = rules::kJudgeByEv;
    } else if (r.trainerJudges + 1 < rules::kTrainerJudgesCount) {
        ++r.trainerJudges;
    } else {
        r.trainerOn = 0;
    }
    if (!r.trainerOn) return "Trainer off";
    if (r.trainerJudges == rules::kJudgeByEv) return "Trainer on: a misplay is shown before the draw";
    return std::string("Trainer on: judged by the ") +
           strategy::tierName(static_cast<strategy::Tier>(r.trainerJudges - 1)) + " chart";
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
    if (state.judged.byChart) {
        h.chartLine = stats::ChartLineKey{strategy::tierName(static_cast<strategy::Tier>(state.judged.tier)),
                                          state.judged.section ? "joker" : "no_joker", state.judged.chartLineName};
        h.chartMiss = state.judged.offChart;
        h.chartCost = (state.judged.chartPerBet - state.judged.playedPerBet) * h.bet;
    }
    stats::countHand(h);
    state.judged = Judgement{};
}

void countAbandonedHand() {
    stats::HandResult h;
    h.bet = engine::coinsPlayed * rules::tableRules.coinValue;
    h.abandoned = true;
    stats::countHand(h);
    state.judged = Judgement{};
}

void ShowStrategyChart(bool saveScreen) {
    const int coins = engine::coinsPlayed > 0 ? engine::coinsPlayed : 5;
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, coins);
    viewer::viewMadeDocument(
        strategy::kChartTitle, [&] { return strategy::chartDocument(pays); },
        strategy::chartStart(rules::tableRules.trainerJudges), saveScreen);
}

void resetTrainer() { state = TrainerState{}; }

}  // namespace trainer
