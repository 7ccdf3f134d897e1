// Every five-card hand of the 53-card pack against a brute-force reference
// that tries each of the 52 cards in place of the joker. Both the class and
// the deciding rank must agree, and the lookup table with them. About 1.5 s
// optimised, 11 s in the unoptimised sanitizer build; every hand is checked
// in both.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/cards.h"
#include "engine/evaluate.h"
#include "rules/rules.h"

using namespace engine;

namespace {

struct Value {
    int cls = 0;
    int rank = 0;
    bool operator<(const Value& o) const { return cls != o.cls ? cls < o.cls : rank < o.rank; }
};

// Five natural cards given as the count of each rank (1..13; a card may
// repeat when it stands in for the joker) and whether they share a suit.
// withJoker: a royal flush is then the joker's.
Value naturalBest(const int* count, bool flush, bool withJoker) {
    int high = 0, low = 0, distinct = 0;
    int five = 0, four = 0, three = 0, pairHigh = 0, pairLow = 0;
    for (int r = 13; r >= 1; --r) {
        const int n = count[r];
        if (!n) continue;
        if (!high) high = r;
        low = r;
        ++distinct;
        if (n == 5) five = r;
        if (n == 4) four = r;
        if (n == 3) three = r;
        if (n == 2) (pairHigh ? pairLow : pairHigh) = r;
    }
    int straightTop = 0;
    if (distinct == 5 && high - low == 4) straightTop = high;
    if (distinct == 5 && count[13] && count[1] && count[2] && count[3] && count[4]) straightTop = 4;  // Ace low
    if (five) return {Fives, five};
    if (flush && straightTop == 13) return {withJoker ? RoyalJoker : Jackpot, 13};
    if (flush && straightTop) return {StraightFlush, straightTop};
    if (four) return {Fours, four};
    if (three && pairHigh) return {FullHouse, three};
    if (flush) return {Flush, high};
    if (straightTop) return {Straight, straightTop};
    if (three) return {Trips, three};
    if (pairLow) return {TwoPairs, pairHigh};
    if (pairHigh) return {OnePair, pairHigh};
    return {HighCard, high};
}

// Five card numbers 0..52 (rank-1 + 13 * (suit-3), the joker 52), ascending.
Value referenceOf(const int* index) {
    int count[14] = {};
    bool oneSuit = true;
    for (int i = 0; i < 4; ++i) {
        ++count[index[i] % 13 + 1];
        oneSuit = oneSuit && index[i] / 13 == index[0] / 13;
    }
    if (index[4] != 52) {
        ++count[index[4] % 13 + 1];
        return naturalBest(count, oneSuit && index[4] / 13 == index[0] / 13, false);
    }
    Value best;
    for (int sub = 0; sub < 52; ++sub) {  // every card in place of the joker
        ++count[sub % 13 + 1];
        const Value v = naturalBest(count, oneSuit && sub / 13 == index[0] / 13, true);
        --count[sub % 13 + 1];
        if (best < v) best = v;
    }
    return best;
}

Card cardOf(int index) {
    return index == 52 ? Card{kJokerRank, kJokerSuit, 1}
                       : Card{static_cast<uint8_t>(index % 13 + 1), static_cast<uint8_t>(index / 13 + 3), 1};
}

std::string describe(const int* index) {
    std::string s;
    for (int i = 0; i < 5; ++i) {
        std::string r, u;
        labelsOf(cardOf(index[i]), r, u);
        static const char* suitLetter = "???HDCSJ";
        s += r + (index[i] == 52 ? "" : std::string(1, suitLetter[index[i] / 13 + 3])) + " ";
    }
    return s;
}

}  // namespace

TEST(AllHands, EvaluatorAgreesWithTheBruteForceReference) {
    rules::resetRules();
    std::array<long, 13> perClass{};
    long hands = 0, classMismatches = 0, valueMismatches = 0, tableMismatches = 0;
    int x[5];
    for (x[4] = 4; x[4] < 53; ++x[4])
        for (x[3] = 3; x[3] < x[4]; ++x[3])
            for (x[2] = 2; x[2] < x[3]; ++x[2])
                for (x[1] = 1; x[1] < x[2]; ++x[1])
                    for (x[0] = 0; x[0] < x[1]; ++x[0]) {
                        // Deal in a rotating order so the sort has work to do.
                        const int turn = static_cast<int>(hands % 5);
                        Card dealt[5];
                        for (int p = 0; p < 5; ++p) dealt[p] = cardOf(x[(p + turn) % 5]);
                        for (int p = 1; p <= 5; ++p) hand.place[p] = dealt[p - 1];
                        hand.dealtCount = 5;
                        EvaluateHand();
                        const int cls = evaluation.handValue / 100;
                        const int rank = evaluation.handValue % 100;
                        const Value ref = referenceOf(x);
                        ++hands;
                        if (cls >= 1 && cls <= 12) ++perClass[static_cast<size_t>(cls)];
                        if (cls != ref.cls && ++classMismatches <= 10)
                            ADD_FAILURE() << describe(x) << "class " << cls << ", reference " << ref.cls;
                        if (cls == ref.cls && rank != ref.rank && ++valueMismatches <= 10)
                            ADD_FAILURE() << describe(x) << "value " << evaluation.handValue << ", reference "
                                          << ref.cls * 100 + ref.rank;
                        // The loops run in the order of the combination index.
                        if (handIndexOfCards(dealt) != static_cast<uint32_t>(hands - 1) && ++tableMismatches <= 10)
                            ADD_FAILURE() << describe(x) << "index " << handIndexOfCards(dealt);
                        if (tableValueOfCards(dealt) != evaluation.handValue && ++tableMismatches <= 10)
                            ADD_FAILURE() << describe(x) << "table " << tableValueOfCards(dealt);
                        // The lookup from cards and the table by index hold the same byte.
                        if (packedValueOfCards(dealt) != packedValueOfIndex(static_cast<uint32_t>(hands - 1)) &&
                            ++tableMismatches <= 10)
                            ADD_FAILURE() << describe(x) << "by cards " << int{packedValueOfCards(dealt)};
                    }
    EXPECT_EQ(hands, static_cast<long>(kHandCount));
    EXPECT_EQ(classMismatches, 0);
    EXPECT_EQ(valueMismatches, 0);
    EXPECT_EQ(tableMismatches, 0);
    std::printf("hands per class over all %ld hands:\n", hands);
    for (int c = 1; c <= 12; ++c) {
        std::printf("  %-14s %8ld\n", handClassKey[static_cast<size_t>(c)], perClass[static_cast<size_t>(c)]);
        EXPECT_GT(perClass[static_cast<size_t>(c)], 0) << handClassKey[static_cast<size_t>(c)];
    }
}
