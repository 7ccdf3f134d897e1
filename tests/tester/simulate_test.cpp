/*
 * Checks the test-hand simulation against exact enumeration, hand-worked payouts and its own
 * repeat runs. Each test fills a hand, lets prepareSimulation turn it into held cards, draw places
 * and a pool, deals from that and reads the counts by outcome. Outcome 0 is a loss, so the wins
 * are the hands less that count. Other tests pin down that a seed gives the same counts on one
 * thread or several, that a run can be stopped midway, and that both ways of filling the outcome
 * table agree.
 */
#include "tester/simulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/cards.h"
#include "rules/rules.h"
#include "tests/support/console_fixture.h"

using testing_support::ConsoleTest;

namespace {

// Ranks are one below the card's number, so 12 is a King and 13 an Ace; rank 14 with suit 7 is the
// joker.
engine::Card card(uint8_t rank, uint8_t suit, uint8_t held) { return {rank, suit, held}; }

// Every possible draw for the holding, counted by outcome.
std::array<uint64_t, tester::kResults> exactCounts(const tester::Simulation& sim) {
    std::array<uint64_t, tester::kResults> counts{};
    // The held cards stay in this copy; the loop overwrites just the places to be drawn, so
    // nothing needs resetting between draws.
    std::array<engine::Card, 6> cards = sim.held;
    const int k = sim.drawCount;
    std::array<int, 5> idx{};
    for (int i = 0; i < k; ++i) idx[static_cast<size_t>(i)] = i;
    // Visits each choice of k pool cards once, as rising indexes. The order of the drawn cards is
    // ignored, which leaves the proportions between outcomes unchanged.
    for (;;) {
        for (int i = 0; i < k; ++i)
            cards[static_cast<size_t>(sim.drawPlaces[static_cast<size_t>(i)])] =
                sim.pool[static_cast<size_t>(idx[static_cast<size_t>(i)])];
        ++counts[static_cast<size_t>(tester::outcomeOfCards(cards))];
        // Finds the rightmost index that can still rise; index i ends at 48 - k + i. With k = 2,
        // after {0, 47} the second is at its end, so the first rises to 1 and the next choice is
        // {1, 2}.
        int i = k - 1;
        while (i >= 0 && idx[static_cast<size_t>(i)] == 48 - k + i) --i;
        // Every index is at its end, so the last choice has been counted. With nothing to draw
        // this ends the loop after one count.
        if (i < 0) break;
        ++idx[static_cast<size_t>(i)];
        for (int j = i + 1; j < k; ++j) idx[static_cast<size_t>(j)] = idx[static_cast<size_t>(j - 1)] + 1;
    }
    return counts;
}

// Puts the rules, cards and random seed into the same state before each test. The fixed seed
// matters for the sampled counts: they are compared within a tolerance, and a changing seed could
// now and then fall outside it.
class TestHands : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        rules::resetRules();
        rules::ApplyGenerous();
        rules::ApplyDefaults();
        engine::resetCards();
        engine::setFixedSeed(true, 2024);
        engine::reseedRandom();
    }
};

}  // namespace

// Samples a million hands for each holding and compares every outcome with its exact share of all
// draws.
TEST_F(TestHands, FrequenciesMatchTheExactOddsOfEveryDraw) {
    struct Case {
        const char* name;
        std::array<engine::Card, 5> hand;
        uint64_t hands;
    };
    const std::vector<Case> cases = {
        {"four to a royal flush",
         {card(13, 6, 1), card(12, 6, 1), card(11, 6, 1), card(10, 6, 1), card(2, 3, 0)},
         1000000},
        {"a pair of Kings", {card(12, 3, 1), card(12, 5, 1), card(7, 4, 0), card(4, 6, 0), card(2, 3, 0)}, 1000000},
        {"the joker alone", {card(14, 7, 1), card(12, 5, 0), card(7, 4, 0), card(4, 6, 0), card(2, 3, 0)}, 1000000},
        {"nothing held", {card(9, 3, 0), card(12, 5, 0), card(7, 4, 0), card(4, 6, 0), card(2, 3, 0)}, 1000000},
    };
    // One thread working out draws as they are met, and a run on three
    // threads of four chunks from a table filled up front.
    for (const int threads : {1, 3})
        for (const auto& c : cases) {
            engine::Hand hand;
            for (int i = 0; i < 5; ++i) hand.place[static_cast<size_t>(i + 1)] = c.hand[static_cast<size_t>(i)];
            hand.dealtCount = 5;
            tester::Simulation sim;
            // Both the exact count and the sampled run use this one simulation, so they share the
            // same pool and draw places.
            tester::prepareSimulation(sim, hand, 5);
            const auto exact = exactCounts(sim);
            uint64_t total = 0;
            for (auto n : exact) total += n;
            tester::Counts got;
            if (threads == 1) tester::dealTestHands(sim, c.hands, got);
            else got = tester::runTestHands(sim, c.hands, engine::randomWord(), threads, nullptr);
            SCOPED_TRACE(std::string(c.name) + (threads == 1 ? ", one thread" : ", three threads"));
            EXPECT_EQ(got.hands, c.hands);
            for (int o = 0; o < tester::kResults; ++o) {
                const double p = static_cast<double>(exact[static_cast<size_t>(o)]) / static_cast<double>(total);
                const double mean = p * static_cast<double>(c.hands);
                // The spread of a binomial count. For p = 0.5 and 1,000,000 hands the mean is
                // 500,000 and sd is 500, so a count may be off by 2,501.
                const double sd = std::sqrt(mean * (1 - p));
                EXPECT_LE(std::fabs(static_cast<double>(got.outcomes[static_cast<size_t>(o)]) - mean), 5 * sd + 1)
                    << c.name << ": outcome " << o << " expected " << mean << " got "
                    << got.outcomes[static_cast<size_t>(o)];
                // The tolerance above still allows one hand when the mean is 0, so an outcome that
                // cannot occur is checked for exactly none.
                if (exact[static_cast<size_t>(o)] == 0) {
                    EXPECT_EQ(got.outcomes[static_cast<size_t>(o)], 0u) << c.name << o;
                }
            }
            EXPECT_EQ(got.won, got.hands - got.outcomes[0]) << c.name;
        }
}

TEST_F(TestHands, TheHeldCardsStayAndDrawnCardsComeFromTheRest) {
    engine::Hand hand;
    hand.place[1] = card(13, 6, 1);
    hand.place[2] = card(12, 6, 0);
    hand.place[3] = card(11, 6, 1);
    hand.place[4] = card(10, 6, 0);
    hand.place[5] = card(14, 7, 0);
    hand.dealtCount = 5;
    tester::Simulation sim;
    tester::prepareSimulation(sim, hand, 1);
    // Places 2, 4 and 5 are not held.
    EXPECT_EQ(sim.drawCount, 3);
    // The pool must lack the discarded cards as well as the held ones, since a discard cannot come
    // back in the same hand.
    for (const auto& c : sim.pool) {
        for (int p = 1; p <= 5; ++p)
            EXPECT_FALSE(c.rank == hand.place[static_cast<size_t>(p)].rank &&
                         c.suit == hand.place[static_cast<size_t>(p)].suit);
    }
    // All held: every test hand is the hand itself, a paying pair is not among them.
    for (int p = 1; p <= 5; ++p) hand.place[static_cast<size_t>(p)].held = 1;
    // The held marks have changed, so the simulation is prepared again; its draw places came from
    // the old marks.
    tester::prepareSimulation(sim, hand, 1);
    tester::Counts got;
    tester::dealTestHands(sim, 1000, got);
    EXPECT_EQ(got.outcomes[11], 1000u);  // the royal flush made with the joker
    // Each hand pays 200 on a bet of 1, so 1,000 hands gain 199,000.
    EXPECT_DOUBLE_EQ(tester::gainOf(sim, got, 1.0), 1000 * (200.0 - 1.0));
}

// Holds a complete royal flush without the joker, so every test hand has the same result and the
// gain can be worked out by hand: 3 x (4,000 + 10,000 - 5) = 41,985.
TEST_F(TestHands, TheGainFollowsThePayoutRules) {
    engine::Hand hand;
    hand.place[1] = card(13, 6, 1);
    hand.place[2] = card(12, 6, 1);
    hand.place[3] = card(11, 6, 1);
    hand.place[4] = card(10, 6, 1);
    hand.place[5] = card(9, 6, 1);
    hand.dealtCount = 5;
    tester::Simulation sim;
    tester::prepareSimulation(sim, hand, 5);
    tester::Counts got;
    tester::dealTestHands(sim, 3, got);
    EXPECT_EQ(got.outcomes[12], 3u);
    // 800 coins per coin on five coins and the jackpot bonus, less the bet.
    EXPECT_DOUBLE_EQ(tester::gainOf(sim, got, 5.0), 3 * (800.0 * 5 + 10000.0 - 5.0));
}

TEST_F(TestHands, ASeedGivesTheSameFiguresOnAnyNumberOfThreads) {
    engine::Hand hand;
    const std::array<engine::Card, 5> cards = {card(12, 3, 1), card(12, 5, 0), card(7, 4, 0), card(4, 6, 0),
                                               card(14, 7, 0)};
    for (int i = 0; i < 5; ++i) hand.place[static_cast<size_t>(i + 1)] = cards[static_cast<size_t>(i)];
    hand.dealtCount = 5;
    auto run = [&](uint64_t seed, int threads) {
        tester::Simulation sim;
        tester::prepareSimulation(sim, hand, 5);
        // Three full chunks and a part of one, so the split between threads is uneven and the
        // short last chunk is covered too.
        return tester::runTestHands(sim, 3 * tester::kChunkHands + 12345, seed, threads, nullptr);
    };
    const tester::Counts one = run(77, 1);
    EXPECT_EQ(one.hands, 3 * tester::kChunkHands + 12345);
    EXPECT_EQ(run(77, 4), one);
    EXPECT_EQ(run(77, 2), one);
    // A different seed must change the counts, or the equal results above would prove nothing
    // about the seed.
    EXPECT_NE(run(78, 4), one);
}

namespace {
// The threads of this process, where the system tells (Linux); -1 elsewhere.
int threadsNow() {
    // The error code keeps a system without this directory from throwing; the error then gives -1.
    std::error_code e;
    int n = 0;
    // Linux lists one entry here for each thread of the process.
    for (std::filesystem::directory_iterator it("/proc/self/task", e), end; !e && it != end; it.increment(e)) ++n;
    return e || n == 0 ? -1 : n;
}
}  // namespace

// On one thread the calling thread deals, and starts no other.
TEST_F(TestHands, StoppingARunKeepsTheHandsDealtSoFar) {
    engine::Hand hand;
    const std::array<engine::Card, 5> cards = {card(9, 3, 0), card(12, 5, 0), card(7, 4, 0), card(4, 6, 0),
                                               card(2, 3, 0)};
    for (int i = 0; i < 5; ++i) hand.place[static_cast<size_t>(i + 1)] = cards[static_cast<size_t>(i)];
    hand.dealtCount = 5;
#ifdef __EMSCRIPTEN__
    // Built without threads, the tests' threads run one after another (tests/web): only the calling one can stop.
    const std::vector<int> threadCounts{1};
#else
    // Four threads cover the run with workers, one the run on the calling thread.
    const std::vector<int> threadCounts{4, 1};
#endif
    for (const int threads : threadCounts) {
        SCOPED_TRACE(threads);
        tester::Simulation sim;
        tester::prepareSimulation(sim, hand, 5);
        int polls = 0;
        uint64_t seen = 0;
        // Counted before the run starts, to compare with the count taken inside the callback.
        const int before = threadsNow();
        int during = -1;
        // Returning true asks the run to stop. The billion hands asked for are far more than
        // should be dealt before the first poll.
        const tester::Counts got = tester::runTestHands(sim, 1000000000, 5, threads, [&](const tester::Counts& soFar) {
            ++polls;
            EXPECT_GT(soFar.hands, 0u);
            seen = soFar.hands;
            during = threadsNow();
            return true;
        });
        EXPECT_EQ(polls, 1);
        // Hands may still be finished between the poll and the stop, so the final count can exceed
        // the one seen.
        EXPECT_GE(got.hands, seen);
        EXPECT_LT(got.hands, 1000000000u);
        uint64_t sum = 0;
        for (auto n : got.outcomes) sum += n;
        // A stopped run must still add up: each hand counted has exactly one outcome.
        EXPECT_EQ(sum, got.hands);
        EXPECT_EQ(got.won, got.hands - got.outcomes[0]);
        // Skipped where the system does not tell the number of threads.
        if (before > 0) {
            if (threads == 1) {
                EXPECT_EQ(during, before);
            } else {
                EXPECT_GT(during, before);
            }
        }
    }
}

// A short run works its draws out one at a time; a long one fills the whole
// table first. Both must give each index the same set of cards, or a seeded
// run's figures would depend on what ran before it.
TEST_F(TestHands, DrawsWorkedOutOneAtATimeMatchTheFilledTable) {
    const std::array<engine::Card, 5> cards = {card(14, 7, 0), card(12, 5, 0), card(7, 4, 0), card(4, 6, 0),
                                               card(2, 3, 0)};
    for (int drawn = 1; drawn <= 5; ++drawn) {
        SCOPED_TRACE(drawn);
        engine::Hand hand;
        for (int i = 0; i < 5; ++i) {
            hand.place[static_cast<size_t>(i + 1)] = cards[static_cast<size_t>(i)];
            // Holds the first 5 - drawn places: with drawn = 2, places 1 to 3 stay and 4 and 5 are
            // drawn.
            hand.place[static_cast<size_t>(i + 1)].held = i < 5 - drawn ? 1 : 0;
        }
        hand.dealtCount = 5;
        tester::Simulation lazy, filled;
        tester::prepareSimulation(lazy, hand, 1);
        tester::prepareSimulation(filled, hand, 1);
        const uint64_t draws = lazy.outcomeOf.size();
        engine::RandomStream stream = engine::splitStream(3, 0);
        tester::Counts ignored;
        // Kept to fewer than twice the table's size, and to 20,000 hands at most, so that the
        // table is not filled up front; allKnown is checked below.
        tester::dealTestHands(lazy, stream, std::min<uint64_t>(2 * draws - 1, 20000), ignored);
        tester::runTestHands(filled, tester::kChunkHands + 1, 3, 1, nullptr);  // more than a chunk: filled first
        ASSERT_FALSE(lazy.allKnown);
        ASSERT_TRUE(filled.allKnown);
        int compared = 0;
        for (size_t i = 0; i < draws; ++i) {
            // A negative entry is a draw this run never met, so there is nothing to compare.
            if (lazy.outcomeOf[i] < 0) continue;
            ++compared;
            ASSERT_EQ(lazy.outcomeOf[i], filled.outcomeOf[i]) << "index " << i;
        }
        // Guards against passing because every entry was skipped.
        EXPECT_GT(compared, 0);
    }
}
