// The words a chart has for a hold: each hold of a few hands described, at
// Kings or better unless a case says otherwise.
#include "strategy/pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/hand_text.h"

using namespace strategy;

namespace {

struct Case {
    const char* hand;
    const char* kept;  // the cards held
    Family family;
    int cards;    // natural cards kept
    int windows;  // -1: not asked
    int high;     // -1: not asked
    Penalty flush, straight, highOut;
    int minPair = 12;
};

// The hand as the analysis numbers cards, and the mask of the kept ones.
void numbers(const Case& c, uint8_t* card, unsigned& mask) {
    std::array<engine::Card, 5> five;
    std::string error;
    ASSERT_TRUE(engine::parseHandText(c.hand, five, error)) << error;
    mask = 0;
    const std::string kept = c.kept;
    for (int j = 0; j < 5; ++j) {
        card[j] =
            static_cast<uint8_t>(five[j].rank == engine::kJokerRank ? 52 : (five[j].suit - 3) * 13 + five[j].rank - 1);
        std::string text;
        engine::appendCardText(text, five[j]);
        if (kept.find(text) != std::string::npos) mask |= 1u << j;
    }
}

constexpr Penalty W = Penalty::with, O = Penalty::without;

const Case cases[] = {
    // The joker and three to an open straight flush: three windows, no high card.
    {"5H 6H 7H TC JK", "5H 6H 7H JK", Family::straightFlush, 3, 3, 0, O, O, O},
    {"5H 6H 7H 8C JK", "5H 6H 7H JK", Family::straightFlush, 3, 3, 0, O, W, O},
    // The Ace low counts: A 2 3 fits Ace-Five only; 3 4 5 fits three windows.
    {"AH 2H 3H 9C KD", "AH 2H 3H", Family::straightFlush, 3, 1, 1, O, O, W},
    {"3S 4S 5S 9C 9D", "3S 4S 5S", Family::straightFlush, 3, 3, 0, O, O, O},
    // Royal ranks of one suit are a royal draw; a discarded King of the suit a flush penalty.
    {"KH QH JH KS 3C", "KH QH JH", Family::royal, 3, 2, 1, O, O, W},
    {"AD QD JD KD 4C", "AD QD JD", Family::royal, 3, 1, 1, W, W, W},
    // A pair is every card of a rank dealt twice; two of three Kings has no line.
    {"KH KD 4C 7S 9S", "KH KD", Family::pair, 2, -1, 1, O, O, O},
    {"KH KD KC 7S 9S", "KH KD", Family::none, 2, -1, -1, O, O, O},
    {"KH KD KC 7S 9S", "KH KD KC", Family::trips, 3, -1, 1, O, O, O},
    {"KH KD 4C 4S JK", "KH KD 4C 4S JK", Family::pat, 4, -1, -1, O, O, O},
    // A pair with a kicker has no line.
    {"KH KD 4C 7S 9S", "KH KD 4C", Family::none, 3, -1, -1, O, O, O},
    // Unsuited: three or four to a straight counting the joker; two high cards.
    {"9H TD JC 2S 3S", "9H TD JC", Family::straight, 3, 3, 0, O, O, O},
    {"AH KD 7C 2S 3S", "AH KD", Family::highCards, 2, 1, 2, O, O, O},
    {"AH KD 7C 2S JK", "AH KD JK", Family::straight, 2, 1, 2, O, O, O},
    {"9H 5D 7C 2S 3S", "9H 5D", Family::none, 2, -1, -1, O, O, O},
    // Of one suit but no window: a flush draw from three cards with the joker.
    {"2H 8H KH 5C 5D", "2H 8H KH", Family::flush, 3, 0, 1, O, O, O},
    {"2H 9H 4C 5D JK", "2H 9H JK", Family::flush, 2, 0, 0, O, O, O},
    // One card: its flush and straight penalties.
    {"KH 2H QD 7C 8S", "KH", Family::single, 1, 2, 1, W, W, O},
    // Nothing kept.
    {"2H 5D 8C TS JK", "JK", Family::nothing, 0, -1, -1, O, O, O},
    {"2H 5D 8C TS JK", "", Family::nothing, 0, -1, -1, O, O, O},
    // With Jacks or better, J Q unsuited are two high cards.
    {"JH QD 4C 7S 2S", "JH QD", Family::highCards, 2, 3, 2, O, O, O, 10},
};

}  // namespace

TEST(StrategyPattern, HoldsAreDescribedAsTheLanguageSays) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + " keeping " + c.kept);
        uint8_t card[5];
        unsigned mask = 0;
        numbers(c, card, mask);
        const Pattern p = describeHold(card, mask, c.minPair);
        EXPECT_EQ(p.family, c.family);
        if (c.family == Family::none) continue;
        EXPECT_EQ(p.joker, std::string(c.kept).find("JK") != std::string::npos);
        EXPECT_EQ(p.cards, c.cards);
        if (c.windows >= 0) {
            EXPECT_EQ(p.windows, c.windows);
        }
        if (c.high >= 0) {
            EXPECT_EQ(p.high, c.high);
        }
        EXPECT_EQ(p.flushPenalty, c.flush);
        EXPECT_EQ(p.straightPenalty, c.straight);
        EXPECT_EQ(p.highDiscard, c.highOut);
    }
}

// A tier's line takes the holds that agree on what it speaks of.
TEST(StrategyPattern, TiersSpeakOfWhatTheyMay) {
    uint8_t card[5];
    unsigned mask = 0;
    numbers({"KH QH JH KS 3C", "KH QH JH", Family::royal, 3, 2, 1, O, O, W}, card, mask);
    const Pattern hold = describeHold(card, mask, 12);
    const Pattern beginner = projectPattern(hold, Tier::beginner);
    const Pattern intermediate = projectPattern(hold, Tier::intermediate);
    const Pattern expert = projectPattern(hold, Tier::expert);
    for (const Pattern* p : {&beginner, &intermediate, &expert}) EXPECT_TRUE(fits(hold, *p));
    EXPECT_EQ(beginner.ranks, 0);
    EXPECT_EQ(intermediate.highDiscard, Penalty::any);
    EXPECT_EQ(expert.highDiscard, Penalty::with);
    EXPECT_EQ(patternName(beginner), "3 to a royal: 1 high");
    EXPECT_EQ(patternName(intermediate), "3 to a royal: K Q J");
    EXPECT_EQ(patternName(expert), "3 to a royal: K Q J, no flush penalty, no straight penalty, high discard");
    // The same cards without the discarded King are another expert line.
    numbers({"KH QH JH 5S 3C", "KH QH JH", Family::royal, 3, 2, 1, O, O, O}, card, mask);
    const Pattern other = describeHold(card, mask, 12);
    EXPECT_TRUE(fits(other, intermediate));
    EXPECT_FALSE(fits(other, expert));
    // Lines of one group read as one.
    Pattern aces, kings;
    aces.family = kings.family = Family::pair;
    aces.ranks = 1u << 12;
    kings.ranks = 1u << 11;
    EXPECT_EQ(lineName({aces, kings}), "Pair of A, K");
}
