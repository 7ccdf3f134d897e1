// Strategy charts for full pay (1,2,3,5,7,20,50,200,100,800, Kings or better,
// five coins): their figures against an evaluator written apart, the
// relations every published chart for these rules shows, and the lookups.
#include "strategy/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "analysis/paytable.h"
#include "engine/hand_text.h"
#include "strategy/compare.h"
#include "strategy/text.h"
#include "tests/strategy/reference.h"

using namespace strategy;

namespace {

analysis::Pays fullPay() {
    analysis::Pays p;
    p.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    p.minPairRank = 12;
    p.coins = 5;
    return p;
}

const std::array<Chart, kTiers>& fullPayCharts() {
    // The same charts on any number of threads: a few make the test quicker.
    static const std::array<Chart, kTiers> charts =
        buildCharts(fullPay(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return charts;
}

std::array<engine::Card, 5> hand(const std::string& text) {
    std::array<engine::Card, 5> cards;
    std::string error;
    EXPECT_TRUE(engine::parseHandText(text, cards, error)) << error;
    return cards;
}

// The hold of the listed cards, over the hand's places.
unsigned holding(const std::array<engine::Card, 5>& cards, const std::string& kept) {
    const std::array<engine::Card, 5> all = cards;
    unsigned mask = 0;
    size_t at = 0;
    while (at < kept.size()) {
        const size_t end = std::min(kept.find(' ', at), kept.size());
        engine::Card c;
        EXPECT_TRUE(engine::parseCardText(kept.substr(at, end - at), c));
        for (int j = 0; j < 5; ++j)
            if (all[j].rank == c.rank && all[j].suit == c.suit) mask |= 1u << j;
        at = end + 1;
    }
    return mask;
}

unsigned chartHolds(const Chart& chart, const std::string& text) {
    const auto cards = hand(text);
    return playOf(chart, cards.data()).hold;
}

}  // namespace

// The cost each chart states is what an evaluator written apart finds when
// it plays the chart's lines on every class with the analysis's EVs; every class finds a line, the same one; and a list
// made of a class's own best hold plays that class without loss.
TEST(StrategyChart, FiguresAgreeWithAnEvaluatorWrittenApart) {
    const analysis::Pays pays = fullPay();
    const reference::ClassValues values = reference::analyseEveryClass(pays);
    const auto& classes = analysis::dealClasses();
    std::vector<const std::array<Section, 2>*> lists;
    for (const Chart& chart : fullPayCharts()) lists.push_back(&chart.sections);
    double ownBest = -1;
    const std::vector<reference::Result> played = reference::play(lists, values, pays.minPairRank, &ownBest);
    for (size_t k = 0; k < lists.size(); ++k) {
        const Chart& chart = fullPayCharts()[k];
        SCOPED_TRACE(tierName(chart.tier));
        const reference::Result& r = played[k];
        EXPECT_EQ(r.unresolved, 0u);
        EXPECT_NEAR(r.cost, chart.cost(), 1e-12);
        size_t differ = 0;
        for (size_t i = 0; i < classes.size(); ++i) differ += r.line[i] != chart.classLine[i];
        EXPECT_EQ(differ, 0u);
        double decides = 0, cost = 0;
        for (const Section& s : chart.sections)
            for (const Line& l : s.lines) decides += l.figures.decides, cost += l.figures.cost;
        EXPECT_NEAR(decides, 1.0, 1e-12);
        EXPECT_NEAR(cost, chart.cost(), 1e-12);
    }
    EXPECT_EQ(ownBest, 0.0);
}

// What every published chart for full pay says, on the intermediate and
// expert charts; and what each tier may say.
TEST(StrategyChart, FullPayKeepsThePublishedRelations) {
    for (const Chart* chart : {&fullPayCharts()[1], &fullPayCharts()[2]}) {
        SCOPED_TRACE(tierName(chart->tier));
        // The joker and an Ace before the joker and a King.
        {
            const auto cards = hand("AH KD 7C 2S JK");
            const int ace = lineOfHold(*chart, cards.data(), holding(cards, "AH JK"));
            const int king = lineOfHold(*chart, cards.data(), holding(cards, "KD JK"));
            ASSERT_GE(ace, 0);
            ASSERT_GE(king, 0);
            EXPECT_LE(ace, king);
            EXPECT_EQ(chartHolds(*chart, "AH KD 7C 2S JK") & holding(cards, "AH KD"), holding(cards, "AH"));
        }
        // A pat flush broken for the joker and three to an open straight
        // flush, kept against an inside one.
        EXPECT_EQ(chartHolds(*chart, "5H 6H 7H TH JK"), holding(hand("5H 6H 7H TH JK"), "5H 6H 7H JK"));
        EXPECT_EQ(chartHolds(*chart, "5H 6H 8H TH JK"), 31u);
        // Three to a royal above a pair of Kings or Aces; two pairs above it.
        EXPECT_EQ(chartHolds(*chart, "KH QH JH KS 3C"), holding(hand("KH QH JH KS 3C"), "KH QH JH"));
        EXPECT_EQ(chartHolds(*chart, "QH JH TH AS AD"), holding(hand("QH JH TH AS AD"), "QH JH TH"));
        EXPECT_EQ(chartHolds(*chart, "KH QH JH KS QC"), holding(hand("KH QH JH KS QC"), "KH KS QH QC"));
        // No line for three to a plain straight or flush without the joker.
        for (const Line& line : chart->sections[0].lines)
            for (const Pattern& p : line.patterns)
                EXPECT_FALSE((p.family == Family::flush || p.family == Family::straight) && p.cards == 3) << line.name;
    }
    const Chart& beginner = fullPayCharts()[0];
    const Chart& intermediate = fullPayCharts()[1];
    const Chart& expert = fullPayCharts()[2];
    for (int s = 0; s < 2; ++s) EXPECT_LE(beginner.sections[s].lines.size(), 20u);
    EXPECT_LE(intermediate.lineCount(), 65);
    // The costs the tiers are built to: in coins per coin, 0.0125 % and
    // 0.007 % of the return.
    EXPECT_LE(intermediate.cost(), 0.000125);
    EXPECT_LE(expert.cost(), 0.00007);
    EXPECT_LT(expert.cost(), intermediate.cost());
    EXPECT_NEAR(expert.bestReturn, 1.006463, 5e-7);
    for (const Chart* chart : {&beginner, &intermediate})
        for (const Section& s : chart->sections)
            for (const Line& line : s.lines)
                for (const Pattern& p : line.patterns) {
                    EXPECT_TRUE(p.flushPenalty == Penalty::any && p.straightPenalty == Penalty::any &&
                                p.highDiscard == Penalty::any)
                        << line.name;
                    if (chart == &beginner) {
                        EXPECT_EQ(p.ranks, 0) << line.name;
                    }
                }
    // As the viewer and the command print them: 79 columns at most.
    for (const Chart& chart : fullPayCharts())
        for (const std::string& l : chartLines(chart, 100)) EXPECT_LE(l.size(), 79u) << l;
    // The lines that each section ends with take every deal.
    for (const Chart& chart : fullPayCharts())
        for (int s = 0; s < 2; ++s) EXPECT_EQ(chart.sections[s].lines.back().name, s ? "Joker alone" : "Draw five");
}

// Five cards in any order and suits find their class, and a chart's play
// of them is its play of the class, the hold turned with the cards.
TEST(StrategyChart, HandsInAnyOrderAndSuitsFindTheirClass) {
    // A chart of a few lines given by hand.
    auto line = [](Family f, bool joker) {
        Pattern p;
        p.family = f;
        p.joker = joker;
        return Line{{p}, "", {}};
    };
    std::array<Section, 2> sections;
    sections[0].lines = {line(Family::pair, false), line(Family::single, false), line(Family::nothing, false)};
    sections[1].lines = {line(Family::pair, true), line(Family::single, true), line(Family::nothing, true)};
    const Chart chart = chartOf(fullPay(), Tier::beginner, sections);
    const auto& classes = analysis::dealClasses();
    std::mt19937 random(20);
    for (size_t i = 0; i < classes.size(); i += 53) {
        std::array<int, 4> suits = {0, 1, 2, 3};
        std::shuffle(suits.begin(), suits.end(), random);
        std::array<engine::Card, 5> cards = cardsOfClass(static_cast<uint32_t>(i), suits);
        std::array<int, 5> order = {0, 1, 2, 3, 4};
        std::shuffle(order.begin(), order.end(), random);
        std::array<engine::Card, 5> shuffled;
        for (int j = 0; j < 5; ++j) shuffled[j] = cards[order[j]];
        const ClassOfHand c = classOfHand(shuffled.data());
        ASSERT_EQ(c.index, i);
        const Play play = playOf(chart, shuffled.data());
        EXPECT_EQ(play.section, classes[i].card[4] == 52 ? 1 : 0);
        EXPECT_EQ(play.line, chart.classLine[i]);
        EXPECT_EQ(toClassHold(c, play.hold), chart.classHold[i]);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(shuffled[j], cards[order[j]]);
        // The line of the hold the chart picks is the line that decided.
        EXPECT_EQ(lineOfHold(chart, shuffled.data(), play.hold), play.line);
    }
    // The classes a line decides are those it decides.
    const std::vector<uint32_t> pairs =
        classesDecidedBy(chart, 1, chart.classLine[classOfHand(hand("7H 7D 2C 9S JK").data()).index]);
    EXPECT_FALSE(pairs.empty());
    for (uint32_t i : pairs) EXPECT_EQ(chart.classLine[i], chart.classLine[pairs[0]]);
}
