/*
 * Judges the player's hold, shows a box when it falls short of the exact best or differs in value
 * from a strategy chart, and passes the hand on to the statistics and the history. judgeHolds
 * reads the cards and holds from the engine and leaves its verdict in the shared state, where the
 * panels and the counting find it. It has to run before the draw changes the hand, while
 * countDrawnHand has to run after it, when the payout is known. The table rules say whether the
 * trainer is on, what it judges by and when the box comes.
 */
#include "trainer/trainer.h"

#include <cmath>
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
#include "strategy/chart.h"
#include "strategy/text.h"
#include "viewer/viewer.h"

namespace trainer {

// judged belongs to one hand: judgeHolds fills it and the counting functions clear it. advice
// outlives it, until the next hand is analysed.
TrainerState state;

namespace {

constexpr double kTie = 1e-12;  // EVs per coin closer than this are ties, as in the analysis

// Where each return comes from: the chance of every paying hand for the
// hold judged right and for the player's (a few lines: the box stays clear
// of the cards on both tables).
void addChances(std::vector<std::string>& lines, const Judgement& j, uint8_t right, const char* rightLabel) {
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    lines.push_back("");
    // The counts come from state.advice and not from j, so j must be the judgement of the hand
    // analysed last. The labels are all padded to 18 characters so that the two lists line up.
    for (const auto& [label, mask] : {std::pair<const char*, uint8_t>{rightLabel, right},
                                      std::pair<const char*, uint8_t>{"Your hold makes   ", j.heldMask}})
        for (const std::string& l :
             analysis::chanceLines(label, analysis::payingChances(state.advice.counts[mask], mask, pays), 72))
            lines.push_back(l);
}

// The trainer's box: before the draw, Enter draws with the hold, Esc goes
// back to holding, F3 opens the exact advice; after it, Enter or Esc closes.
console::Panel trainerBox(std::vector<std::string> lines, bool afterTheDraw) {
    // Only one arm of the choice runs, so lines is moved from once although both arms name it.
    console::Panel panel =
        afterTheDraw
            ? console::Panel{"Trainer", std::move(lines), "Enter or Esc closes", {console::keyEnter, console::keyEsc}}
            : console::Panel{"Trainer",
                             std::move(lines),
                             "Enter=Draw with your hold anyway  Esc=Back to holding  F3=All holds",
                             {console::keyEnter, console::keyEsc, console::keyF3}};
    panel.atTop = true;  // over the payoffs: the cards stay in sight
    return panel;
}

// The box when the trainer judges by a chart: the line that decides, the
// hold it picks, the line the player's hold fits, and the difference.
console::Panel chartPanel(const Judgement& j, bool afterTheDraw) {
    std::vector<std::string> lines;
    char buf[200];
    const std::string tier = strategy::tierName(static_cast<strategy::Tier>(j.tier));
    for (const std::string& l : strategy::wrapWords(
             "The " + tier + " chart, line " + std::to_string(j.chartLine + 1) + ": " + j.chartLineName, 62, 2))
        lines.push_back(l);
    std::snprintf(buf, sizeof buf, "  holds:     %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.chartMask, engine::CardNames::Table).c_str(), j.chartPerBet);
    lines.push_back(buf);
    // Lines are counted from 0 inside and from 1 on the screen. A negative heldLine means that no
    // line of the chart's section gives the player's hold.
    const std::string fits = j.heldLine >= 0
                                 ? "Your hold fits line " + std::to_string(j.heldLine + 1) + ": " + j.heldLineName
                                 : std::string("Your hold fits no line of the chart");
    for (const std::string& l : strategy::wrapWords(fits, 62, 2)) lines.push_back(l);
    std::snprintf(buf, sizeof buf, "  holds:     %-20s EV %.4f per bet",
                  engine::holdText(j.dealt.data(), j.heldMask, engine::CardNames::Table).c_str(), j.playedPerBet);
    lines.push_back(buf);
    // This can be negative, since a chart may pick a hold worth less than the player's. With 0.80
    // for the chart and 0.85 for the player it is -0.05, and the second wording below flips the
    // signs to say 0.05 more.
    const double perBet = j.chartPerBet - j.playedPerBet;
    const double dollars = perBet * engine::coinsPlayed * rules::tableRules.coinValue;
    lines.push_back(perBet > 0
                        ? "Against the chart your hold costs " + advice::costText(perBet, dollars) + "."
                        : "Your hold is worth " + advice::costText(-perBet, -dollars) + " more than the chart's.");
    addChances(lines, j, j.chartMask, "The chart's makes ");
    return trainerBox(std::move(lines), afterTheDraw);
}

}  // namespace

namespace {

// The chart the holds are judged by, when they are judged by one.
bool judgedByChart(analysis::Pays& pays, strategy::Tier& tier) {
    // Sets pays and tier only when it returns true. The rules' setting runs one ahead of
    // strategy::Tier, hence the judges - 1 here and elsewhere. Counting statistics is reason
    // enough for a chart even with the trainer off, because countDrawnHand records chart results
    // as well.
    const int judges = rules::tableRules.trainerJudges;
    if (!(trainerOn() || stats::countingStarted())) return false;
    if (judges < rules::kJudgeByBeginnerChart || judges > rules::kJudgeByExpertChart) return false;
    pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    tier = static_cast<strategy::Tier>(judges - 1);
    return true;
}

}  // namespace

// True only while a chart is called for and has not been built yet for the present pays and tier.
// The pays depend on the coins played, so a changed bet can make it true again.
bool chartToWorkOut() {
    analysis::Pays pays;
    strategy::Tier tier;
    return judgedByChart(pays, tier) && !strategy::builtChart(pays, tier);
}

// The result is dropped on purpose: the call is made so that the chart is already built when
// judgeHolds asks for the same pays and tier.
void workOutChart() {
    analysis::Pays pays;
    strategy::Tier tier;
    if (judgedByChart(pays, tier)) strategy::chartFor(pays, tier);
}

// Returns a reference to state.judged, so the next call overwrites what the caller holds and
// counting the hand clears it. When nothing needs a judgement, or the hand is not valid, known
// stays false and only the cards and the hold are filled in.
const Judgement& judgeHolds() {
    state.judged = Judgement{};
    for (int i = 1; i <= 5; ++i) {
        const engine::Card& c = engine::hand.place[static_cast<size_t>(i)];
        state.judged.dealt[static_cast<size_t>(i - 1)] = engine::Card{c.rank, c.suit, 0};
        // Place i becomes bit i - 1, so holding places 1 and 3 gives mask 5. The same mask indexes
        // advice.value and advice.counts.
        if (c.held) state.judged.heldMask = static_cast<uint8_t>(state.judged.heldMask | (1u << (i - 1)));
    }
    // A table run on its own (as in tests) keeps no statistics: the analysis
    // is only needed for the trainer then.
    if (!(trainerOn() || stats::countingStarted()) || !analysis::isValidHand(state.judged.dealt.data()))
        return state.judged;
    Judgement& j = state.judged;
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    state.advice = analysis::adviseHand(j.dealt.data(), pays);
    const analysis::Advice& advice = state.advice;
    j.known = true;
    j.bestMask = static_cast<uint8_t>(advice.best());
    j.bestPerBet = advice.value[advice.best()].perCoin;
    j.playedPerBet = advice.value[j.heldMask].perCoin;
    // isBest is asked instead of comparing with bestMask, because several holds can share the best
    // value. This is set under a chart too, so the statistics get both verdicts.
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
        // The chart's hold is valued by the exact analysis of this very hand, which makes it
        // comparable with playedPerBet.
        j.chartPerBet = advice.value[play.hold].perCoin;
        j.chartLineName = chart->sections[static_cast<size_t>(play.section)].lines[static_cast<size_t>(play.line)].name;
        j.heldLine = strategy::lineOfHold(*chart, j.dealt.data(), j.heldMask);
        if (j.heldLine >= 0)
            j.heldLineName =
                chart->sections[static_cast<size_t>(play.section)].lines[static_cast<size_t>(j.heldLine)].name;
        // Values are compared, not masks: a different hold of equal value is no deviation. A hold
        // better than the chart's does count as one.
        j.offChart = std::fabs(j.playedPerBet - j.chartPerBet) > kTie;
    }
    return j;
}

namespace {

// The judgement may have been made for the statistics alone, so the trainer's switch is checked
// again here.
bool shown(const Judgement& j) { return trainerOn() && j.known && (j.byChart ? j.offChart : j.misplay); }

}  // namespace

// True means the draw may go ahead. The hold is judged even when no box will appear, since
// countDrawnHand relies on the result.
bool approveDraw(PanelShower show, void (*openAdvice)()) {
    const Judgement& j = judgeHolds();
    if (!shown(j) || rules::tableRules.trainerAfterDraw) return true;
    for (;;) {
        const uint8_t key = show(trainerPanel(j));
        // F3 comes back to the same box after the advice. Of the other keys only Enter approves
        // the draw.
        if (key != console::keyF3) return key == console::keyEnter;
        if (openAdvice) openAdvice();
    }
}

// Returns false with nothing drawn or counted when the player goes back to holding. The box after
// the draw uses the judgement made before it, and must come ahead of countDrawnHand, which clears
// that judgement.
bool drawJudged(PanelShower show, void (*draw)(), void (*openAdvice)()) {
    if (!approveDraw(show, openAdvice)) return false;
    draw();
    if (rules::tableRules.trainerAfterDraw && shown(state.judged)) show(trainerPanel(state.judged, true));
    countDrawnHand();
    return true;
}

// With no chart in play the comparison is with the best hold of all, so the cost is never below
// zero and needs no second wording as in chartPanel.
console::Panel trainerPanel(const Judgement& j, bool afterTheDraw) {
    if (j.byChart) return chartPanel(j, afterTheDraw);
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
    addChances(lines, j, j.bestMask, "Best hold makes   ");
    return trainerBox(std::move(lines), afterTheDraw);
}

console::Panel settingsPanel() {
    const rules::TableRules& r = rules::tableRules;
    std::string judges = "off";
    if (r.trainerOn && r.trainerJudges == rules::kJudgeByEv) judges = "on: it judges every hold by its exact EV";
    else if (r.trainerOn)
        judges = std::string("on: it judges by the ") +
                 strategy::tierName(static_cast<strategy::Tier>(r.trainerJudges - 1)) + " chart";
    std::vector<std::string> lines = {
        "T  The trainer is " + judges,
        std::string("A  Its box comes ") +
            (r.trainerAfterDraw ? "after the draw, to play at speed and review" : "before the draw, to hold again"),
    };
    return console::Panel{"Trainer",
                          std::move(lines),
                          "T or A changes it   Esc or F4 closes",
                          {'T', 'A', console::keyEsc, console::keyF4}};
}

// The panel is built anew on each round, so its text shows the change just made. Any key but T and
// A ends the loop.
void settingsKey(PanelShower show) {
    for (;;) {
        const uint8_t key = show(settingsPanel());
        if (key == 'T') toggleTrainer();
        else if (key == 'A') rules::tableRules.trainerAfterDraw = rules::tableRules.trainerAfterDraw ? 0 : 1;
        else return;
    }
}

bool trainerOn() { return rules::tableRules.trainerOn != 0; }

// Steps from off to the exact EV, then through the charts in order, then back to off. Switching on
// starts at the EV whatever was chosen before. The text returned describes the new setting.
std::string toggleTrainer() {
    rules::TableRules& r = rules::tableRules;
    if (!r.trainerOn) {
        r.trainerOn = 1;
        r.trainerJudges = rules::kJudgeByEv;
    } else if (r.trainerJudges + 1 < rules::kTrainerJudgesCount) {
        ++r.trainerJudges;
    } else {
        // trainerJudges keeps its last value, so while statistics are counted the hands are still
        // judged by that chart with the trainer off.
        r.trainerOn = 0;
    }
    if (!r.trainerOn) return "Trainer off";
    if (r.trainerJudges == rules::kJudgeByEv)
        return r.trainerAfterDraw ? "Trainer on: a misplay is shown after the draw"
                                  : "Trainer on: a misplay is shown before the draw";
    return std::string("Trainer on: judged by the ") +
           strategy::tierName(static_cast<strategy::Tier>(r.trainerJudges - 1)) + " chart";
}

// Needs the evaluation and payout of the finished hand together with the judgement made before the
// draw. A losing hand is entered as paying 0 without looking at engine::payout.
void countDrawnHand() {
    stats::HandResult h;
    h.bet = engine::coinsPlayed * rules::tableRules.coinValue;
    h.paying = engine::evaluation.winner != 0;
    h.paid = h.paying ? engine::payout : 0;
    h.finalClass = engine::evaluation.handValue / 100;
    if (state.judged.known) {
        // Values per bet times the bet give money: 5 coins of 0.25 make a bet of 1.25, and an EV
        // of 0.8 is then 1.00.
        h.evPlayed = state.judged.playedPerBet * h.bet;
        h.evBest = state.judged.bestPerBet * h.bet;
        h.misplay = state.judged.misplay;
    }
    if (state.judged.byChart) {
        h.chartLine = stats::ChartLineKey{strategy::tierName(static_cast<strategy::Tier>(state.judged.tier)),
                                          state.judged.section ? "joker" : "no_joker", state.judged.chartLineName};
        h.chartMiss = state.judged.offChart;
        // Negative when the player's hold was worth more than the chart's.
        h.chartCost = (state.judged.chartPerBet - state.judged.playedPerBet) * h.bet;
    }
    // Kept in the history in the step that keeps the statistics.
    if (state.judged.known && stats::countingStarted())
        history::prepareHand(state.judged.dealt, state.judged.heldMask, &state.advice, false);
    // Comes after prepareHand, because the history is written in the same step as the statistics
    // and the hand has to be ready by then.
    stats::countHand(h);
    // Cleared so that a later hand counted without being judged cannot take over this verdict.
    state.judged = Judgement{};
}

// Reads the cards and holds straight from the engine, since a hand given up may never have reached
// judgeHolds. That is also why prepareHand gets a null advice here.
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

void showStrategyChart(bool saveScreen) {
    // Before any coins are played there is no bet to take the pays from, so five coins are
    // assumed.
    const int coins = engine::coinsPlayed > 0 ? engine::coinsPlayed : 5;
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, coins);
    viewer::viewMadeDocument(
        strategy::kChartTitle, [&] { return strategy::chartDocument(pays); },
        strategy::chartStart(rules::tableRules.trainerJudges), saveScreen);
}

namespace {

// The history's part of the step that keeps the statistics.
void keepTheHistory(platform::FileStep& step, const std::vector<stats::HandResult>& hands) {
    // Only the number of hands is passed on; their cards and holds went to the history earlier,
    // through prepareHand.
    history::keepInStep(step, hands.size());
}

}  // namespace

// Also hooks the history into the statistics' step. The counting functions depend on this hook for
// the hands they prepare to be kept.
void resetTrainer() {
    state = TrainerState{};
    stats::handStepHook = keepTheHistory;
}

}  // namespace trainer
