/*
 * Drives the global deck, hand and random generator through filling, shuffling and dealing, then
 * checks the sounds and pauses against a virtual clock. The fixture installs a headless back end
 * and resets the card and rule state before each of its tests. A repeatable test first sets the
 * fixed seed and then calls NewPack or reseedRandom, which start the generator from it; StartHand
 * prepares a hand and DealCard copies cards from the pack into it. Results are read back from
 * globals such as deck, hand, payout and evaluation, so the order of calls within a test matters.
 */
#include "engine/cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/evaluate.h"
#include "engine/payout.h"
#include "platform/headless.h"
#include "rules/rules.h"

using namespace engine;

namespace {

// Natural cards map to 0..51 suit by suit: rank 13 of suit 3 gives 12 and rank 1 of suit 4 gives
// 13. The joker needs its own branch, since the formula would turn rank 14, suit 7 into 65, past
// the 53 columns of the deal counts.
int cardId(const Card& c) { return c.rank == kJokerRank ? 52 : (c.suit - 3) * 13 + (c.rank - 1); }

// The range check leaves only 53 possible ids, so 53 different ids in 53 positions mean that each
// card is there exactly once. Position 0 is not looked at because the pack counts from 1. A failed
// ASSERT leaves only this helper; the calling test goes on.
void expectWholePack() {
    std::set<int> seen;
    for (int i = 1; i <= 53; ++i) {
        const Card& c = deck.cards[i];
        ASSERT_TRUE((c.rank >= 1 && c.rank <= 13 && c.suit >= 3 && c.suit <= 6) ||
                    (c.rank == kJokerRank && c.suit == kJokerSuit))
            << "position " << i;
        seen.insert(cardId(c));
    }
    EXPECT_EQ(seen.size(), 53u);
}

// A fresh engine on the headless back end, with the clock at a known point.
struct CardsTest : ::testing::Test {
    platform::Headless h;
    void SetUp() override {
        // Installed ahead of the resets, so that anything they might ask of the platform is
        // answered by h.
        platform::setBackend(&h);
        resetCards();
        rules::resetRules();
    }
    // h dies with the fixture, so the global pointer to it must be dropped here or it would dangle
    // after the test.
    void TearDown() override { platform::setBackend(nullptr); }
};

}  // namespace

TEST_F(CardsTest, TheOrderedPackRunsThroughTheSuitsWithTheJokerLast) {
    savedDeck.cards[20] = Card{7, 5, 1};  // the tester's copy goes with the old pack
    fillPack();
    for (const Card& c : savedDeck.cards) EXPECT_EQ(c, Card{});
    EXPECT_EQ(deck.cards[1], (Card{1, 3, 0}));
    // Position is (suit - 3) * 13 + rank, with ranks from 1 for the Two to 13 for the Ace:
    // position 27 is 2 * 13 + 1, rank 1 of suit 5.
    EXPECT_EQ(deck.cards[13], (Card{13, 3, 0}));
    EXPECT_EQ(deck.cards[14], (Card{1, 4, 0}));
    EXPECT_EQ(deck.cards[27], (Card{1, 5, 0}));
    EXPECT_EQ(deck.cards[52], (Card{13, 6, 0}));
    EXPECT_EQ(deck.cards[53], (Card{14, 7, 0}));
    EXPECT_EQ(deck.cardsInPack, 53);
    expectWholePack();
}

TEST_F(CardsTest, ShufflesKeepEveryCardOnce) {
    setFixedSeed(true, 11);
    NewPack();
    EXPECT_EQ(deck.nextCard, 1);
    expectWholePack();
    std::vector<Card> before(deck.cards.begin() + 1, deck.cards.end());
    for (int round = 0; round < 500; ++round) {
        // Moved off 1 on purpose: otherwise the check below would also pass if Shuffle left
        // nextCard alone.
        deck.nextCard = 7;
        Shuffle();
        EXPECT_EQ(deck.nextCard, 1);
        expectWholePack();
    }
    // A Shuffle that moved nothing would pass the checks in the loop; this comparison with the
    // order after NewPack rules that out.
    EXPECT_NE(before, std::vector<Card>(deck.cards.begin() + 1, deck.cards.end()));
}

// With two cards the only partner of place 1 is place 2 and the other way
// round: two swaps put the pair back. A position swapped with itself would
// leave the pair crossed about half of the time.
TEST_F(CardsTest, NoPositionIsSwappedWithItself) {
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        setFixedSeed(true, seed);
        reseedRandom();
        fillPack();
        // Must follow fillPack, which sets the count back to 53. Shuffle takes its range from this
        // field, so just positions 1 and 2 take part.
        deck.cardsInPack = 2;
        Shuffle();
        ASSERT_EQ(deck.cards[1], (Card{1, 3, 0})) << "seed " << seed;
        ASSERT_EQ(deck.cards[2], (Card{2, 3, 0})) << "seed " << seed;
        ASSERT_EQ(deck.cards[3], (Card{3, 3, 0}));  // beyond cardsInPack: untouched
    }
    deck.cardsInPack = 1;  // nothing to swap with: must not hang
    Shuffle();
    EXPECT_EQ(deck.cards[1], (Card{1, 3, 0}));
}

TEST_F(CardsTest, StartHandEmptiesTheHandAndClearsTheLastResults) {
    setFixedSeed(true, 5);
    NewPack();
    EXPECT_FALSE(hand.handStarted);
    // Leftovers of an earlier hand are planted in the fields checked below, so a field that
    // StartHand fails to reset shows up.
    hand.place[3] = Card{5, 4, 1};
    hand.dealtCount = 5;
    deck.nextCard = 9;
    deck.cardsInPack = 40;
    payout = 12.5;
    evaluation.flushDrawCount = 3;
    evaluation.straightDrawCount = 4;
    StartHand();
    EXPECT_TRUE(hand.handStarted);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(hand.place[p], Card{});
    EXPECT_EQ(hand.dealtCount, 0);
    EXPECT_EQ(deck.nextCard, 1);
    EXPECT_EQ(deck.cardsInPack, 53);
    EXPECT_EQ(payout, 0);
    EXPECT_EQ(evaluation.flushDrawCount, 0);
    EXPECT_EQ(evaluation.straightDrawCount, 0);
    expectWholePack();
}

TEST_F(CardsTest, DealtCardsAreHeldAndTheirLabelsMade) {
    setFixedSeed(true, 8);
    NewPack();
    StartHand();
    for (int p = 1; p <= 5; ++p) {
        // StartHand leaves nextCard at 1, so place p receives pack position p. The card is copied
        // before the deal, and held is compared separately because DealCard sets it to 1 in the
        // hand.
        const Card expected = deck.cards[p];
        DealCard(p);
        EXPECT_EQ(hand.place[p].rank, expected.rank);
        EXPECT_EQ(hand.place[p].suit, expected.suit);
        EXPECT_EQ(hand.place[p].held, 1);
        std::string r, s;
        labelsOf(expected, r, s);
        // The two labels are globals that describe the card dealt last, so they have to be
        // compared before the next DealCard overwrites them.
        EXPECT_EQ(rankLabel, r);
        EXPECT_EQ(suitLabel, s);
    }
    EXPECT_EQ(deck.nextCard, 6);
    expectWholePack();  // dealing does not take cards out of the pack
}

TEST(CardLabels, RanksSuitsAndTheJoker) {
    struct Case {
        Card card;
        const char* rank;
        const char* suit;
    };
    // The label of a natural suit is one character whose code is the suit number itself, 3 to 6;
    // the joker gets the letter R instead.
    const Case cases[] = {
        {{1, 3, 0}, "2", "\x03"},  {{8, 4, 0}, "9", "\x04"},  {{9, 5, 0}, "10", "\x05"}, {{10, 6, 0}, "J", "\x06"},
        {{11, 6, 0}, "Q", "\x06"}, {{12, 3, 0}, "K", "\x03"}, {{13, 4, 0}, "A", "\x04"}, {{14, 7, 0}, "JK", "R"},
    };
    for (const auto& c : cases) {
        std::string r, s;
        labelsOf(c.card, r, s);
        EXPECT_EQ(r, c.rank) << int(c.card.rank);
        EXPECT_EQ(s, c.suit) << int(c.card.rank);
    }
    EXPECT_STREQ(rankName[9], "Ten");
    EXPECT_STREQ(rankName[14], "Joker");
    EXPECT_STREQ(suitName[4], "Diam's");
}

TEST_F(CardsTest, ASeededSessionRepeatsButItsHandsDiffer) {
    // Setting the seed and calling NewPack restart the random sequence, which makes whole sessions
    // equal. The StartHand calls inside a session carry on along that sequence, so each gives
    // another order.
    auto session = [] {
        setFixedSeed(true, 42);
        NewPack();
        std::vector<std::vector<Card>> hands;
        for (int k = 0; k < 3; ++k) {
            StartHand();
            // Positions 1 to 10 are enough to compare: the five places and the five cards after
            // them.
            hands.emplace_back(deck.cards.begin() + 1, deck.cards.begin() + 11);
        }
        return hands;
    };
    const auto first = session();
    const auto second = session();
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    setFixedSeed(true, 43);
    NewPack();
    StartHand();
    EXPECT_NE(first[0], std::vector<Card>(deck.cards.begin() + 1, deck.cards.begin() + 11));
}

TEST_F(CardsTest, TheClockSeedsTheGeneratorToTheMicrosecond) {
    // Shuffle rearranges whatever order it finds, so the pack is refilled first. Without that, two
    // results could differ because of their starting order and not because of the seed.
    auto dealAt = [&](uint64_t ms) {
        h.advance(ms);
        fillPack();
        reseedRandom();
        Shuffle();
        return std::vector<Card>(deck.cards.begin() + 1, deck.cards.end());
    };
    const auto a = dealAt(0);
    const auto b = dealAt(1);
    EXPECT_NE(a, b);
    // The same moment gives the same shuffle.
    fillPack();
    // The clock has not been advanced since b was made and the pack is back in order, so the same
    // seed must lead to the same shuffle.
    reseedRandom();
    Shuffle();
    EXPECT_EQ(b, std::vector<Card>(deck.cards.begin() + 1, deck.cards.end()));
}

TEST(RandomBelow, StaysInRangeAndCoversIt) {
    setFixedSeed(true, 3);
    reseedRandom();
    std::vector<int> hits(7, 0);
    for (int i = 0; i < 70000; ++i) {
        uint32_t v = randomBelow(7);
        ASSERT_LT(v, 7u);
        ++hits[v];
    }
    // 70000 draws over 7 values give 10000 each on average with a standard deviation of about 93,
    // so 500 is more than five deviations. The seed is fixed, so the counts do not vary from run
    // to run.
    for (int c : hits) EXPECT_NEAR(c, 10000, 500);
    EXPECT_EQ(randomBelow(1), 0u);
    // A bound of 0 has no valid result below it; the function answers 0 instead of failing.
    EXPECT_EQ(randomBelow(0), 0u);
    EXPECT_LT(randomBelow(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// Over a million seeded deals every card should come to every one of the five
// places about equally often. The unoptimised sanitizer build deals a quarter
// million: the statistic has the same distribution whatever the number of deals.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr int kDeals = 250000;
#else
constexpr int kDeals = 1000000;
#endif

TEST_F(CardsTest, EveryCardReachesEveryPlaceEquallyOften) {
    setFixedSeed(true, 20261222);
    NewPack();
    // Row 0 stays empty so that rows can be indexed by place, 1 to 5, as in the hand.
    std::vector<std::array<int, 53>> counts(6);
    for (auto& row : counts) row.fill(0);
    for (int d = 0; d < kDeals; ++d) {
        StartHand();
        for (int p = 1; p <= 5; ++p) {
            DealCard(p);
            ++counts[p][cardId(hand.place[p])];
        }
    }
    // Each place gets one card per deal, so a card is expected there about 18868 times in a
    // million deals, or 4717 times in a quarter million.
    const double expected = kDeals / 53.0;
    double chi2 = 0;
    for (int p = 1; p <= 5; ++p)
        for (int c = 0; c < 53; ++c) chi2 += (counts[p][c] - expected) * (counts[p][c] - expected) / expected;
    // 5 x 52 = 260 degrees of freedom; 370 is far out in the tail (p < 1e-4).
    std::printf("chi-square over 5 places x 53 cards, %d deals: %.1f (260 degrees of freedom)\n", kDeals, chi2);
    // With 260 degrees of freedom the statistic averages 260 with a standard deviation of about
    // 23, so both limits lie roughly four to five deviations away.
    EXPECT_LT(chi2, 370.0);
    EXPECT_GT(chi2, 170.0);  // too good a fit would be as suspicious
}

// ---------------------------------------------------------------------------
// Sounds and pauses under the virtual clock.

namespace {

// A recorded tone reduced to pitch and times in milliseconds. The defaulted comparison lets
// EXPECT_EQ compare whole vectors, so a missing, extra or reordered tone fails too.
struct ToneAt {
    int hz;
    uint64_t start, end;
    bool operator==(const ToneAt&) const = default;
};

std::vector<ToneAt> tonesOf(const platform::Headless& h) {
    std::vector<ToneAt> out;
    for (const auto& t : h.tones) out.push_back({t.hz, t.startMs, t.endMs});
    return out;
}

}  // namespace

TEST_F(CardsTest, CoinAndPayoutSounds) {
    rules::tableRules.soundEffects = 1;
    CoinSound();
    // Three tones of 7 ms with silences of 42 and 28 ms between them: 7 + 42 + 7 + 28 + 7 = 91,
    // the clock reading checked next.
    EXPECT_EQ(tonesOf(h), (std::vector<ToneAt>{{528, 0, 7}, {528, 49, 56}, {82, 84, 91}}));
    EXPECT_EQ(h.monotonicMs(), 91u);
    h.tones.clear();
    PayoutTick();
    // The same rhythm as the coin, shifted by the 91 ms already passed: 91 + 49 = 140 and 91 + 84
    // = 175.
    EXPECT_EQ(tonesOf(h), (std::vector<ToneAt>{{728, 91, 98}, {728, 140, 147}, {82, 175, 182}}));

    h.tones.clear();
    rules::tableRules.soundEffects = 0;
    const uint64_t t0 = h.monotonicMs();
    CoinSound();
    // With sound off the coin still takes 1 ms while the payout tick takes no time at all, hence
    // the same t0 + 1 in both checks.
    EXPECT_EQ(h.monotonicMs(), t0 + 1);
    PayoutTick();
    EXPECT_EQ(h.monotonicMs(), t0 + 1);
    EXPECT_TRUE(h.tones.empty());
}

TEST_F(CardsTest, DealTickSoundsOnlyWithDelaysSoundAndAStartedHand) {
    struct Case {
        bool delays, started;
        int sound;
        bool tone;
    };
    const Case cases[] = {
        {true, true, 1, true},  {false, true, 1, false},  {true, false, 1, false},
        {true, true, 0, false}, {false, false, 0, false},
    };
    for (const auto& c : cases) {
        h.tones.clear();
        rules::delaysOn = c.delays;
        hand.handStarted = c.started;
        rules::tableRules.soundEffects = static_cast<uint8_t>(c.sound);
        const uint64_t t0 = h.monotonicMs();
        DealTick();
        // The 21 ms pass in every case; the settings decide only whether a tone fills them.
        EXPECT_EQ(h.monotonicMs(), t0 + 21);
        if (c.tone) EXPECT_EQ(tonesOf(h), (std::vector<ToneAt>{{123, t0, t0 + 21}}));
        else EXPECT_TRUE(h.tones.empty());
    }
}

TEST_F(CardsTest, PacingPauseFollowsTheDelayFactor) {
    struct Case {
        int factor;
        bool delays, started;
        int sound;
        uint64_t totalMs;
        bool tick;
    };
    // The totals fit 14 + 25 * (factor - 1)^2 ms: factor 3 adds 100, factor 10 adds 2025, factor 1
    // adds nothing and factor 0 adds 25. Muting keeps the 14 ms of the tick, but with delays off
    // or no hand started the call takes no time, unlike DealTick.
    const Case cases[] = {
        {3, true, true, 1, 14 + 100, true}, {1, true, true, 1, 14, true},        {10, true, true, 1, 14 + 2025, true},
        {0, true, true, 1, 14 + 25, true},  {3, true, true, 0, 14 + 100, false}, {3, false, true, 1, 0, false},
        {3, true, false, 1, 0, false},
    };
    for (const auto& c : cases) {
        h.tones.clear();
        rules::tableRules.delayFactor = static_cast<uint8_t>(c.factor);
        rules::delaysOn = c.delays;
        hand.handStarted = c.started;
        rules::tableRules.soundEffects = static_cast<uint8_t>(c.sound);
        const uint64_t t0 = h.monotonicMs();
        PacingPause();
        EXPECT_EQ(h.monotonicMs() - t0, c.totalMs) << "factor " << c.factor;
        if (c.tick) EXPECT_EQ(tonesOf(h), (std::vector<ToneAt>{{66, t0, t0 + 14}})) << "factor " << c.factor;
        else EXPECT_TRUE(h.tones.empty()) << "factor " << c.factor;
    }
}
