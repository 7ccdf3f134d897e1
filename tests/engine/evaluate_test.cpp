/*
 * Writes hands given as text, such as "KS QH JK", into the global hand, runs EvaluateHand or
 * DrawAnalysis on it and reads the results from the global evaluation. A hand value is class * 100
 * + deciding rank, so 712 is class 7, a full house, decided by rank 12, the Kings. The last test
 * uses the evaluator's result as the measure for the lookup table. The lowest paying pair comes
 * from the rules, so tests that depend on it set the rules before evaluating.
 */
#include "engine/evaluate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cards.h"
#include "rules/rules.h"

using namespace engine;

namespace {

// Rank and suit come from the letter's position: T is at index 8 and becomes rank 9, H is at index
// 0 and becomes suit 3. A mistyped letter is not reported: find returns npos, and adding 1 wraps
// round to rank 0, so the texts must be spelled exactly.
Card card(const std::string& t) {
    if (t == "JK") return Card{kJokerRank, kJokerSuit, 1};
    static const std::string ranks = "23456789TJQKA", suits = "HDCS";
    return Card{static_cast<uint8_t>(ranks.find(t[0]) + 1), static_cast<uint8_t>(suits.find(t[1]) + 3), 1};
}

std::vector<Card> cards(const std::string& text) {
    std::istringstream in(text);
    std::vector<Card> out;
    for (std::string t; in >> t;) out.push_back(card(t));
    return out;
}

void deal(const std::string& text) {
    // Clearing the whole hand leaves the later places blank when fewer than five cards are given.
    // The evaluation is not touched, so results of an earlier hand stay until the engine
    // overwrites them.
    hand = Hand{};
    const auto cs = cards(text);
    for (size_t i = 0; i < cs.size(); ++i) hand.place[i + 1] = cs[i];
    hand.dealtCount = static_cast<uint8_t>(cs.size());
}

void evaluate(const std::string& text) {
    deal(text);
    EvaluateHand();
}

}  // namespace

TEST(EvaluateHand, TheHandsOfTheGame) {
    rules::resetRules();
    struct Case {
        const char* hand;
        // For straights the rank part is the top card, with the Ace counting low under a Five: 504
        // is Five high, 505 Six high and 513 Ace high.
        int value;
        const char* name;
        const char* detail;
    };
    const Case cases[] = {
        {"AS KS QS JS TS", 1213, " JACKPOT! ", " Ace      "},
        {"AH KH QH JH JK", 1113, " Royal JKR", " Ace      "},
        {"KH QH JH TH JK", 1113, " Royal JKR", " Ace      "},
        {"AH KH QH TH JK", 1113, " Royal JKR", " Ace      "},
        {"QH JH TH 9H JK", 912, " Str Flush", " King Hi  "},
        {"KH QH JH 9H JK", 912, " Str Flush", " King Hi  "},  // the joker fills the Ten
        {"5H 4H 3H 2H JK", 905, " Str Flush", " Six Hi   "},  // not a wheel
        {"TS JS 9S 8S 7S", 910, " Str Flush", " Jack Hi  "},
        {"2S 3S 4S 5S AS", 904, " Str Flush", " Five Hi  "},
        // Ace, Four, Three, Two with the joker: the joker plays the Five.
        {"AH 2H 3H 4H JK", 904, " Str Flush", " Five Hi  "},
        {"AS 2D 3C 4H JK", 504, " Straight ", " Five Hi  "},
        {"AS 2D 3C 4H 5S", 504, " Straight ", " Five Hi  "},
        {"AS 2D 3C 5H JK", 504, " Straight ", " Five Hi  "},
        {"2S 3D 4C 5H JK", 505, " Straight ", " Six Hi   "},
        {"9S 8D 7C 6H JK", 509, " Straight ", " Ten Hi   "},
        {"9S 8D 7C 5H JK", 508, " Straight ", " Nine Hi  "},
        {"KS QD JC TH JK", 513, " Straight ", " Ace Hi   "},
        {"AS KD QC TH JK", 513, " Straight ", " Ace Hi   "},
        {"TS JD QC KH AS", 513, " Straight ", " Ace Hi   "},
        {"KS KH KD KC JK", 1012, " Fives    ", " King     "},
        {"2S 2H 2D 2C JK", 1001, " Fives    ", " Two      "},
        {"KS KH 2D 2C JK", 712, "Full House", " Kings Up "},
        {"KS KH KD 3C JK", 812, " Fours    ", " Kings    "},
        {"KS QH 3D 2C JK", 212, " One Pair ", " Kings    "},
        {"KS QS 3S 2S JK", 613, " Flush    ", " Ace Hi   "},
        {"AS QS 3S 2S JK", 613, " Flush    ", " Ace Hi   "},
        {"9S 9H 4D 2C JK", 408, " Trips    ", " Nines    "},
        {"6S 6H 9D 2C KH", 205, " One Pair ", " Sixes    "},
        {"6S 6H 2D 2C KH", 305, " Two Pairs", " Sixes Up "},
        {"QS QH 2D 2C KH", 311, " Two Pairs", " Queens Up"},
        {"KS KH KD 5C 5H", 712, "Full House", " Kings Up "},
        {"KS KH 5D 5C 5H", 704, "Full House", " Fives Up "},
        {"6S 6H 6D 2C 2H", 705, "Full House", " Sixes Up "},
        {"9S 9H 9D 9C 3H", 808, " Fours    ", " Nines    "},
        {"QS QH QD 4C 9H", 411, " Trips    ", " Queens   "},
        {"KH 9H 7H 4H 2H", 612, " Flush    ", " King Hi  "},
        {"AS KH 9D 7C 2S", 113, " High Card", " Ace      "},
        {"KS KH KD KC", 812, " Fours    ", " Kings    "},  // fewer than five dealt
        {"KS 2H KD", 212, " One Pair ", " Kings    "},
    };
    for (const auto& c : cases) {
        evaluate(c.hand);
        EXPECT_EQ(evaluation.handValue, c.value) << c.hand;
        // Names and details are padded with blanks to ten characters, and the comparison includes
        // that padding.
        EXPECT_EQ(evaluation.handName, c.name) << c.hand;
        EXPECT_EQ(evaluation.handDetail, c.detail) << c.hand;
    }
}

TEST(EvaluateHand, SecondValueIsSetOnlyForTwoPairsAndHighCard) {
    rules::resetRules();
    evaluate("AS KH 9D 7C 2S");
    // Rank 12, the King, is the next card below the deciding Ace. The value has to survive the
    // pair that follows, so the three evaluations depend on their order.
    EXPECT_EQ(evaluation.secondValue, 12);
    evaluate("6S 6H 9D 2C KH");  // a pair leaves it alone
    EXPECT_EQ(evaluation.secondValue, 12);
    evaluate("6S 6H 2D 2C KH");
    // For two pairs it is the rank of the lower pair, here the Twos with rank 1.
    EXPECT_EQ(evaluation.secondValue, 1);
}

TEST(EvaluateHand, WhoIsAWinnerDependsOnTheLowestPayingPair) {
    rules::resetRules();
    struct Case {
        const char* hand;
        // A single pair wins when its rank is at least this: Kings are 12, so they win at 12 and
        // lose at 13. Two pairs win even at 13, and a high card loses even at 1.
        int minPair;
        bool winner;
    };
    const Case cases[] = {
        {"QS QH 9D 2C 5H", 12, false}, {"KS KH 9D 2C 5H", 12, true}, {"KS KH 9D 2C 5H", 13, false},
        {"AS AH 9D 2C 5H", 13, true},  {"3S 3H 2D 2C 5H", 13, true}, {"2S 2H 9D 3C 5H", 1, true},
        {"AS KH 9D 7C 2S", 1, false},  {"KS QH 3D 2C JK", 12, true}, {"KS QH 3D 2C JK", 13, false},
    };
    for (const auto& c : cases) {
        // Set before evaluate, because the winner flag is worked out from it during the
        // evaluation.
        rules::tableRules.minPairRank = static_cast<uint8_t>(c.minPair);
        evaluate(c.hand);
        EXPECT_EQ(evaluation.winner, c.winner ? 1 : 0) << c.hand << " min " << c.minPair;
    }
}

TEST(EvaluateHand, SortsACopyHighestFirstKeepingTheDealingOrderOfEqualRanks) {
    // The joker's rank of 14 puts it first. The Kings and the Fives are each dealt with the other
    // rank between them, so the sort has to move cards past each other without swapping equals.
    // The joker joins the Kings, which makes Kings full, 712.
    evaluate("5D KH 5C KS JK");
    const auto& s = evaluation.sortedHand;
    EXPECT_EQ(s[1], card("JK"));
    EXPECT_EQ(s[2], card("KH"));
    EXPECT_EQ(s[3], card("KS"));
    EXPECT_EQ(s[4], card("5D"));
    EXPECT_EQ(s[5], card("5C"));
    EXPECT_EQ(hand.place[1], card("5D"));  // the hand itself keeps its order
    EXPECT_EQ(evaluation.handValue, 712);
}

TEST(DrawAnalysis, CountsTowardsAFlushAndAStraight) {
    struct Case {
        const char* hand;
        // Fewer than three cards count as 0: two hearts or a lone King and Queen give nothing. The
        // straight count is the number of ranks that fit into one run of five, so 9, 7, 6, 5 gives
        // 4 despite the gap.
        int flush, straight;
    };
    const Case cases[] = {
        {"9H 8D 7C 6S 2H", 0, 4},  // four in a row
        {"AH KH 5H 2C 9D", 3, 3},  // three hearts; Ace, Two, Five reach round the bottom
        {"JK QH JD TC 2S", 0, 3},  // the joker is never counted
        {"2H 7D 8C KS QH", 0, 0}, {"AS KS QS JS TS", 5, 5}, {"9S 7S 6S 5D 2C", 3, 4},  // one gap
    };
    for (const auto& c : cases) {
        deal(c.hand);
        // Set to -1 so that an expected 0 must really have been written. EvaluateHand is not
        // called first: DrawAnalysis needs only the dealt hand.
        evaluation.flushDrawCount = evaluation.straightDrawCount = -1;
        DrawAnalysis();
        EXPECT_EQ(evaluation.flushDrawCount, c.flush) << c.hand;
        EXPECT_EQ(evaluation.straightDrawCount, c.straight) << c.hand;
    }
}

TEST(HandTable, LooksUpTheSameValueInAnyOrder) {
    rules::resetRules();
    for (const char* text : {"AH 2H 3H 4H JK", "KS KH 5D 5C 5H", "AS KH 9D 7C 2S", "QH JH TH 9H JK"}) {
        auto cs = cards(text);
        // next_permutation reaches all 120 orders only when it starts from the ascending one, and
        // it must use the same comparison as this sort.
        std::sort(cs.begin(), cs.end(), [](const Card& a, const Card& b) { return cardIndex(a) < cardIndex(b); });
        evaluate(text);
        const uint32_t index = handIndexOfCards(cs.data());
        // The index has to lie below the number of hands; an ASSERT stops the test here before any
        // table lookup relies on it.
        ASSERT_LT(index, kHandCount);
        do {
            EXPECT_EQ(handIndexOfCards(cs.data()), index) << text;
            EXPECT_EQ(tableValueOfCards(cs.data()), evaluation.handValue) << text;
            // Integer division drops the rank part: 904 / 100 is class 9.
            EXPECT_EQ(classOfCards(cs.data()), evaluation.handValue / 100) << text;
            EXPECT_EQ(handValueOfCards(cs.data()), evaluation.handValue) << text;
        } while (std::next_permutation(cs.begin(), cs.end(),
                                       [](const Card& a, const Card& b) { return cardIndex(a) < cardIndex(b); }));
    }
}
