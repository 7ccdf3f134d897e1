// A seeded bot that plays by the strategy chart but always misplays one pair
// of its lines (and now and then holds at random): that pair comes to the
// top of the review queue, and the next review drill presents that decision,
// in suits and places shuffled, as the chart reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/hand_text.h"
#include "engine/payout.h"
#include "history/deals.h"
#include "history/drill.h"
#include "history/lines.h"
#include "history/practice.h"
#include "history/store.h"
#include "rules/rules.h"
#include "strategy/chart.h"
#include "tests/history/history_support.h"
#include "tests/support/harness.h"

namespace {

// The line of the chart a hold of these cards fits, as the queue names it.
std::string lineOf(const strategy::Chart& c, const std::array<engine::Card, 5>& five, unsigned mask) {
    const strategy::Play p = strategy::playOf(c, five.data());
    const int l = strategy::lineOfHold(c, five.data(), mask);
    return l < 0 ? "no_line" : history::lineKey(c.sections[p.section].lines[l].name);
}

// The hold of the hand that fits `line` and is not the chart's, or 32.
unsigned holdOfLine(const strategy::Chart& c, const std::array<engine::Card, 5>& five, const std::string& line) {
    const unsigned chartHold = strategy::playOf(c, five.data()).hold;
    for (unsigned m = 0; m < 32; ++m)
        if (m != chartHold && lineOf(c, five, m) == line) return m;
    return 32;
}

}  // namespace

TEST(HistoryBot, AMisplayedPairOfLinesTopsTheQueueAndTheDrillDealsItsDecision) {
    testing_support::TempDir dir;
    history::resetPractice();
    rules::ApplyGenerous();
    rules::tableRules.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    rules::tableRules.minPairRank = 12;
    rules::tableRules.jackpotBonus = 0;
    engine::coinsPlayed = 5;
    const auto made = history::chartNow();
    const strategy::Chart& chart = *made;
    ASSERT_EQ(history::madeChart().get(), &chart);
    const analysis::Pays pays = history::chartPays();
    engine::RandomStream rng = engine::splitStream(777, 0);

    // The pair the bot gets wrong: the commonest (line that decides -> other
    // line a hold fits) among deals where holding the other costs something.
    std::map<std::pair<std::string, std::string>, int> seen;
    for (int i = 0; i < 1500; ++i) {
        const auto five = history_test::randomDeal(rng);
        const strategy::Play p = strategy::playOf(chart, five.data());
        const std::string decides = lineOf(chart, five, p.hold);
        std::set<std::string> others;
        for (unsigned m = 0; m < 32; ++m) {
            const std::string l = lineOf(chart, five, m);
            if (l != decides && l != "no_line") others.insert(l);
        }
        for (const std::string& l : others) ++seen[{decides, l}];
    }
    std::pair<std::string, std::string> target;
    int most = 0;
    for (const auto& [pair, n] : seen)
        if (n > most && pair.first.find("Draw") == std::string::npos) {
            most = n;
            target = pair;
        }
    ASSERT_GT(most, 30);
    const std::string& shouldLine = target.first;
    const std::string& playedLine = target.second;

    // The bot's evening: the target pair always wrong, one hand in fifty held
    // at random, the rest as the chart says.
    history::ReviewQueue q;
    int wrongOnTarget = 0;
    std::array<engine::Card, 5> lastWrong{};
    unsigned lastWrongHeld = 0;
    for (int i = 0; i < 3000; ++i) {
        const auto five = history_test::randomDeal(rng);
        const analysis::Advice a = analysis::adviseHand(five.data(), pays);
        const strategy::Play p = strategy::playOf(chart, five.data());
        unsigned held = p.hold;
        if (lineOf(chart, five, p.hold) == shouldLine && holdOfLine(chart, five, playedLine) < 32) {
            held = holdOfLine(chart, five, playedLine);
        } else if (rng.below(50) == 0) {
            held = rng.below(32);
        }
        if (a.isBest(held)) continue;
        if (held != p.hold && lineOf(chart, five, held) == playedLine) {
            ++wrongOnTarget;
            lastWrong = five;
            lastWrongHeld = held;
        }
        history::addMisplay(q, history::reviewItemOf(five, static_cast<uint8_t>(held), static_cast<uint8_t>(a.best()),
                                                     a.costPerCoin(held), pays));
    }
    ASSERT_GT(wrongOnTarget, 20);
    const auto groups = history::itemsByPair(q);
    ASSERT_FALSE(groups.empty());
    const history::ReviewItem& top = q.items[groups[0].front()];
    EXPECT_EQ(top.linePlayed, playedLine);
    EXPECT_EQ(top.lineBest.empty(), false);

    // The next drill: 50 review hands, the bot still holding the pair wrong.
    const history::PairPool samePair = [&](const history::ReviewItem& it) -> const history::ClassPool* {
        static history::ClassPool pool;
        pool = history::poolOf(history::classesOfPair(chart, it, rng, 2000));
        return &pool;
    };
    int presenting = 0, own = 0;
    std::set<std::string> deals;
    std::map<uint32_t, std::pair<int, std::set<std::string>>> byClass;
    const int n = 50;
    for (int k = 0; k < n; ++k) {
        const history::DrillDeal d = history::reviewDeal(q, rng, samePair);
        ASSERT_GE(d.item, 0);
        const history::ReviewItem asked = q.items[static_cast<size_t>(d.item)];
        const bool presents = lineOf(chart, d.cards, strategy::playOf(chart, d.cards.data()).hold) == shouldLine &&
                              holdOfLine(chart, d.cards, playedLine) < 32;
        presenting += presents;
        own += d.where.index == asked.classIndex;
        std::string text;
        for (const auto& c : d.cards) engine::appendCardText(text, c);
        deals.insert(text);
        ++byClass[d.where.index].first;
        byClass[d.where.index].second.insert(text);
        const unsigned held =
            presents ? holdOfLine(chart, d.cards, playedLine) : strategy::playOf(chart, d.cards.data()).hold;
        const analysis::Advice a = analysis::adviseHand(d.cards.data(), pays);
        history::answerItem(q, static_cast<size_t>(d.item), a.isBest(held));
    }
    EXPECT_GE(presenting, n * 8 / 10);
    EXPECT_GT(own, 0);
    // In suits and places shuffled: the same class is dealt in other ways.
    EXPECT_GT(deals.size(), static_cast<size_t>(n * 9 / 10));
    for (const auto& [c, ways] : byClass)
        if (ways.first >= 2) {
            EXPECT_GE(ways.second.size(), 2u) << "class " << c;
        }

    // Such a misplay kept in the history comes into the queue named by the
    // chart of the rules it was played under, though other rules are in
    // force when the queue is next read.
    history::HandRecord h;
    h.at = "2026-01-05T10:25:03+01:00";
    history::setRules(h, pays);
    h.dealt = lastWrong;
    h.heldMask = static_cast<uint8_t>(lastWrongHeld);
    history::setJudgement(h, analysis::adviseHand(h.dealt.data(), pays));
    h.final = h.dealt;
    for (size_t p = 0, next = 0; p < 5; ++p) {
        if (h.heldMask >> p & 1) continue;
        for (;; ++next) {
            const engine::Card c =
                next == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                           : engine::Card{static_cast<uint8_t>(next % 13 + 1), static_cast<uint8_t>(next / 13 + 3), 0};
            if (std::none_of(h.final.begin(), h.final.end(),
                             [&](const engine::Card& f) { return f.rank == c.rank && f.suit == c.suit; })) {
                h.final[p] = c;
                ++next;
                break;
            }
        }
    }
    h.finalClass = static_cast<uint8_t>(engine::classOfCards(h.final.data()));
    h.stakeAfter = 500;
    ASSERT_TRUE(history::isMisplay(h));
    ASSERT_TRUE(history::addHand(h).result);
    rules::tableRules.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    ASSERT_EQ(history::madeChart(), nullptr);
    history::resetPractice();
    ASSERT_EQ(history::reviewQueue().items.size(), 1u);
    std::string linePlayed, lineBest;
    history::linesOfMisplay(chart, lastWrong, h.heldMask, history::firstBestMask(h), linePlayed, lineBest);
    EXPECT_EQ(history::reviewQueue().items[0].linePlayed, playedLine);
    EXPECT_EQ(history::reviewQueue().items[0].linePlayed, linePlayed);
    EXPECT_EQ(history::reviewQueue().items[0].lineBest, lineBest);
}

TEST(HistoryBot, ALineDrillDealsOnlyTheHandsWhereItsLineDecides) {
    history::resetPractice();
    rules::ApplyGenerous();
    engine::coinsPlayed = 1;
    const auto made = history::chartNow();
    const strategy::Chart& chart = *made;
    engine::RandomStream rng = engine::splitStream(778, 0);
    const std::vector<history::ChartLine> lines = history::chartLines(chart);
    ASSERT_GT(lines.size(), 10u);
    for (const size_t pick : {size_t{3}, lines.size() / 2, lines.size() - 2}) {
        const history::ChartLine& l = lines[pick];
        SCOPED_TRACE(l.name);
        const history::ClassPool pool = history::poolOf(history::classesOfLine(chart, l.key));
        ASSERT_GT(pool.deals(), 0u);
        for (int k = 0; k < 200; ++k) {
            const history::DrillDeal d = history::poolDeal(pool, rng);
            const strategy::Play p = strategy::playOf(chart, d.cards.data());
            ASSERT_EQ(p.section, l.section);
            ASSERT_EQ(p.line, l.line);
        }
    }
}
