// The drills' deals: close calls found as the per-hand analysis finds them
// and dealt in proportion to their classes' sizes; review deals from the
// queue's next item; and why a hold is worth what it is.
#include "history/drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "analysis/analysis.h"
#include "analysis/chances.h"
#include "analysis/paytable.h"
#include "engine/evaluate.h"
#include "tests/history/history_support.h"

namespace {

analysis::Pays fullPay() {
    analysis::Pays p;
    p.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    p.minPairRank = 12;
    p.coins = 5;
    p.coinValue = 1;
    return p;
}

const analysis::ClassHolds& fullPayHolds() {
    static const analysis::ClassHolds holds = analysis::valueClassHolds(fullPay());
    return holds;
}

// Whether two holds of a hand differ by more than a renaming of the suits
// that keeps the hand: the held cards and the dealt cards compared as sets
// under each of the 24 renamings.
bool differentPattern(const std::array<engine::Card, 5>& hand, unsigned a, unsigned b) {
    std::array<int, 4> p = {3, 4, 5, 6};
    do {
        auto image = [&](const engine::Card& c) {
            return c.rank == engine::kJokerRank ? c : engine::Card{c.rank, static_cast<uint8_t>(p[c.suit - 3]), 0};
        };
        bool keepsHand = true, takes = true;
        for (size_t i = 0; i < 5; ++i) {
            const auto at = std::find(hand.begin(), hand.end(), image(hand[i]));
            keepsHand = keepsHand && at != hand.end();
            if (keepsHand) takes = takes && ((a >> i & 1) == (b >> (at - hand.begin()) & 1));
        }
        if (keepsHand && takes) return false;
    } while (std::next_permutation(p.begin(), p.end()));
    return true;
}

// The gap between the best hold of a hand and the best of another pattern,
// from the per-hand analysis.
double gapOfHand(const std::array<engine::Card, 5>& hand, const analysis::Pays& pays) {
    const analysis::Advice a = analysis::adviseHand(hand.data(), pays);
    for (int k = 1; k < analysis::kHolds; ++k) {
        const unsigned m = a.order[static_cast<size_t>(k)];
        if (differentPattern(hand, a.best(), m)) return a.value[a.best()].perCoin - a.value[m].perCoin;
    }
    return 0;
}

}  // namespace

TEST(HistoryDrill, CloseCallsAreTheClassesThePerHandAnalysisFindsClose) {
    const history::ClassPool pool = history::closeCalls(fullPayHolds());
    ASSERT_GT(pool.classes.size(), 100u);
    const std::set<uint32_t> close(pool.classes.begin(), pool.classes.end());
    const auto& classes = analysis::dealClasses();
    int seenClose = 0;
    for (uint32_t c = 0; c < classes.size(); c += 37) {
        std::array<engine::Card, 5> hand;
        for (int j = 0; j < 5; ++j) hand[j] = history::cardOfNumber(classes[c].card[j]);
        const double gap = gapOfHand(hand, fullPay());
        // Away from the edges, where the two analyses' last bits may differ.
        if (std::abs(gap - history::kCloseGap) < 1e-9 || gap < 1e-9) continue;
        EXPECT_EQ(close.count(c), gap < history::kCloseGap ? 1u : 0u) << c << " gap " << gap;
        seenClose += gap < history::kCloseGap;
    }
    EXPECT_GT(seenClose, 5);
}

TEST(HistoryDrill, ACloseCallDrillDealsTheClassesInProportionToTheirSizes) {
    const history::ClassPool pool = history::closeCalls(fullPayHolds());
    const auto& classes = analysis::dealClasses();
    // Bins by the size of the class and by where it lies in the list of close
    // calls: a drill that drew classes alike, or missed a stretch, shows.
    auto binOf = [&](size_t k) {
        return classes[pool.classes[k]].weight * 100 + static_cast<int>(10 * k / pool.classes.size());
    };
    std::map<int, double> expected;
    for (size_t k = 0; k < pool.classes.size(); ++k)
        expected[binOf(k)] += classes[pool.classes[k]].weight / static_cast<double>(pool.deals());
    std::map<uint32_t, size_t> where;
    for (size_t k = 0; k < pool.classes.size(); ++k) where[pool.classes[k]] = k;

    engine::RandomStream rng = engine::splitStream(2027, 0);
    const int n = 40000;
    std::map<int, double> counted;
    for (int i = 0; i < n; ++i) {
        const history::DrillDeal d = history::poolDeal(pool, rng);
        ASSERT_EQ(history::classOfDeal(d.cards).index, d.where.index);
        const auto it = where.find(d.where.index);
        ASSERT_NE(it, where.end());
        ++counted[binOf(it->second)];
        // Now and then the deal itself checked as the player gets it.
        if (i % 400 == 0) {
            const double gap = gapOfHand(d.cards, fullPay());
            EXPECT_GT(gap, 0);
            EXPECT_LT(gap, history::kCloseGap + 1e-9);
        }
    }
    double chi2 = 0;
    for (const auto& [bin, share] : expected) chi2 += std::pow(counted[bin] - n * share, 2) / (n * share);
    const double dof = static_cast<double>(expected.size() - 1);
    ASSERT_GT(dof, 15);
    // Far beyond the 0.1 % point of chi-squared for these degrees of freedom.
    EXPECT_LT(chi2, dof + 5 * std::sqrt(2 * dof)) << "chi-squared " << chi2 << " on " << dof;
}

TEST(HistoryDrill, AReviewDealIsTheNextItemsClassInShuffledSuitsAndPlaces) {
    history::ReviewQueue q;
    const auto hand = history_test::cards("KH KS 9H 2H 5H");
    const history::DealInClass d = history::classOfDeal(hand);
    history::ReviewItem it;
    it.classIndex = d.index;
    it.played = history::holdInClass(0b00011, d);
    it.best = history::holdInClass(0b11101, d);
    it.cost = 0.3;
    it.linePlayed = "high-pair";
    it.lineBest = "4-flush";
    history::addMisplay(q, it);
    // Another class with the same pair of lines.
    const uint32_t other = history::classOfDeal(history_test::cards("QD QC 8D 3D 4D")).index;
    const history::ClassPool samePair = history::poolOf({other});
    engine::RandomStream rng = engine::splitStream(5, 0);
    std::set<std::string> seen;
    int own = 0, others = 0;
    for (int k = 0; k < 400; ++k) {
        const history::DrillDeal deal =
            history::reviewDeal(q, rng, [&](const history::ReviewItem&) { return &samePair; });
        ASSERT_EQ(deal.item, 0);
        const uint32_t c = history::classOfDeal(deal.cards).index;
        ASSERT_TRUE(c == d.index || c == other);
        (c == d.index ? own : others)++;
        std::string text;
        for (const auto& card : deal.cards) engine::appendCardText(text, card);
        seen.insert(text);
    }
    EXPECT_NEAR(own, 200, 50);
    EXPECT_NEAR(others, 200, 50);
    EXPECT_GT(seen.size(), 300u);  // suits and places differ from deal to deal
    // Without lines (no chart), always the item's own class.
    q.items[0].linePlayed.clear();
    q.items[0].lineBest.clear();
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(history::classOfDeal(
                      history::reviewDeal(q, rng, [&](const history::ReviewItem&) { return &samePair; }).cards)
                      .index,
                  d.index);
    EXPECT_EQ(history::reviewDeal(history::ReviewQueue{}, rng).item, -1);
}

TEST(HistoryWhy, TheChancesOfThePayingHandsAddUpToTheHoldsReturn) {
    const analysis::Pays pays = fullPay();
    for (const char* text : {"JK 5H 6H 7H 2C", "KH QH JH KS 3C", "2C 7D 9H JS 4S", "AS KS QS JS TS"}) {
        SCOPED_TRACE(text);
        const auto hand = history_test::cards(text);
        const analysis::Advice a = analysis::adviseHand(hand.data(), pays);
        for (unsigned m : {a.best(), 0u, 31u, 3u}) {
            const auto chances = analysis::payingChances(a.counts[m], m, pays);
            double sum = 0, last = 1e9;
            for (const auto& c : chances) {
                sum += c.perCoin;
                EXPECT_GT(c.chance, 0);
                EXPECT_LT(c.handClass, last);  // the most valuable first
                last = c.handClass;
            }
            EXPECT_NEAR(sum, a.value[m].perCoin, 1e-12);
        }
    }
}

TEST(HistoryWhy, TwoHoldsSideBySideCountEveryDrawOfEach) {
    const analysis::Pays pays = fullPay();
    const auto hand = history_test::cards("KH QH JH TH 3C");
    const analysis::Advice a = analysis::adviseHand(hand.data(), pays);
    // The two kings-high hearts held, every draw of three dealt out and
    // evaluated; a pair pays from kings up.
    std::map<int, uint32_t> counted;
    std::vector<engine::Card> unseen;
    for (int n = 0; n < 53; ++n) {
        const engine::Card c = history::cardOfNumber(n);
        if (std::find(hand.begin(), hand.end(), c) == hand.end()) unseen.push_back(c);
    }
    ASSERT_EQ(unseen.size(), 48u);
    for (size_t i = 0; i < 48; ++i)
        for (size_t j = i + 1; j < 48; ++j)
            for (size_t k = j + 1; k < 48; ++k) {
                const engine::Card five[5] = {hand[0], hand[1], unseen[i], unseen[j], unseen[k]};
                const int value = engine::tableValueOfCards(five);
                const int c = value / 100;
                if (c >= 3 || (c == 2 && value % 100 >= pays.minPairRank)) ++counted[c];
            }
    std::map<int, uint32_t> told;
    for (const auto& c : analysis::payingChances(a.counts[0b00011], 0b00011, pays)) told[c.handClass] = c.count;
    EXPECT_EQ(told, counted);

    // The four hearts, drawing one of 48, counted by hand: 9H or AH make a
    // straight flush or the royal, the joker a royal with the joker, 7 other
    // hearts a flush, 6 nines and aces a straight, the 3 other kings a pair
    // that pays; 29 cards nothing. Under full pay: (800 + 100 + 50 + 7 * 5 +
    // 6 * 3 + 3) / 48 a coin.
    const auto lines = analysis::twoHoldsLines(a, pays, hand.data(), 0b00011, 0b01111);
    const std::vector<std::string> expected = {
        "                    Your hold                   Best hold",
        "Held                K\x03 Q\x03                       K\x03 Q\x03 J\x03 10\x03",
        "EV per bet          " + std::string(lines[2].substr(20, 28)) + "20.9583",
    };
    ASSERT_GE(lines.size(), 9u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    auto bestColumn = [&](const std::string& label) {
        for (const std::string& l : lines)
            if (l.rfind(label + "  ", 0) == 0) return l.size() > 48 ? l.substr(48) : std::string();
        return std::string("no line");
    };
    EXPECT_EQ(bestColumn("Royal Flush"), "1/48 2.08%");
    EXPECT_EQ(bestColumn("Royal w/ Joker"), "1/48 2.08%");
    EXPECT_EQ(bestColumn("Straight Flush"), "1/48 2.08%");
    EXPECT_EQ(bestColumn("Flush"), "7/48 14.58%");
    EXPECT_EQ(bestColumn("Straight"), "6/48 12.50%");
    EXPECT_EQ(bestColumn("Paying pair"), "3/48 6.25%");
    EXPECT_EQ(bestColumn("Pays nothing"), "29/48 60.42%");
    for (const std::string& l : lines) EXPECT_LE(l.size(), 74u);

    // The same chances in a few lines for the trainer's box.
    const auto best = analysis::payingChances(a.counts[0b01111], 0b01111, pays);
    const auto wrapped = analysis::chanceLines("Best hold makes  ", best, 40);
    ASSERT_GE(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[0].substr(0, 35), "Best hold makes  Royal Flush 2.08%,");
    std::string all;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        EXPECT_LE(wrapped[i].size(), 40u);
        if (i > 0) {
            EXPECT_EQ(wrapped[i].substr(0, 17), std::string(17, ' '));
        }
        all += wrapped[i];
    }
    for (const char* name :
         {"Royal w/ Joker", "Straight Flush", "Flush 14.58%", "Straight 12.50%", "Paying pair 6.25%"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}
