#include "tester/simulate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/binomial.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "platform/processors.h"
#include "rules/rules.h"

namespace tester {

namespace {

int outcomeOfValue(int value) {
    if (!engine::handPays(value, rules::tableRules.minPairRank)) return 0;
    return value < 300 ? 2 : value / 100;
}

}  // namespace

int outcomeOfCards(const std::array<engine::Card, 6>& cards) {
    return outcomeOfValue(engine::handValueOfCards(&cards[1]));
}

Counts& Counts::operator+=(const Counts& o) {
    hands += o.hands;
    won += o.won;
    for (int i = 0; i < kResults; ++i) outcomes[static_cast<size_t>(i)] += o.outcomes[static_cast<size_t>(i)];
    return *this;
}

void prepareSimulation(Simulation& sim, const engine::Hand& hand, int coins) {
    sim = Simulation{};
    sim.held = hand.place;
    for (int i = 1; i <= 5; ++i)
        if (hand.place[static_cast<size_t>(i)].held == 0) sim.drawPlaces[static_cast<size_t>(sim.drawCount++)] = i;

    // The 48 cards of the pack that are not in the hand, in pack order.
    int n = 0;
    for (int i = 0; i < 53 && n < 48; ++i) {
        engine::Card c = engine::packCard(i);
        bool inHand = false;
        for (int p = 1; p <= 5; ++p) {
            const engine::Card& h = hand.place[static_cast<size_t>(p)];
            inHand = inHand || (h.rank == c.rank && h.suit == c.suit);
        }
        if (!inHand) {
            c.held = 1;
            sim.pool[static_cast<size_t>(n++)] = c;
        }
    }
    sim.outcomeOf.assign(engine::binom.c[48][sim.drawCount], -1);

    // What each outcome pays, worked out by the payout rules themselves.
    const int16_t savedCoins = engine::coinsPlayed;
    const rules::Money savedPayout = engine::payout;
    const int16_t savedValue = engine::evaluation.handValue;
    engine::coinsPlayed = static_cast<int16_t>(coins);
    for (int o = 2; o < kResults; ++o) {
        engine::evaluation.handValue = static_cast<int16_t>(o == 2 ? 213 : o * 100 + 13);
        engine::ComputePayout();
        sim.payoutOf[static_cast<size_t>(o)] = engine::payout;
    }
    engine::coinsPlayed = savedCoins;
    engine::payout = savedPayout;
    engine::evaluation.handValue = savedValue;
}

namespace {

// Works out every draw at once from the engine's lookup: cheaper than one at
// a time when a run deals many more hands than there are draws, and it leaves
// the table read-only for the threads.
void fillAllOutcomes(Simulation& sim) {
    std::array<int8_t, 256> outcomeOfPacked{};
    for (int v = 0; v < 256; ++v)
        outcomeOfPacked[static_cast<size_t>(v)] = static_cast<int8_t>(outcomeOfValue((v >> 4) * 100 + (v & 15)));
    const int k = sim.drawCount;
    std::array<engine::Card, 6> cards = sim.held;
    int idx[5] = {0, 1, 2, 3, 4};
    // Sets of pool positions in the order of their combination index.
    for (uint32_t index = 0;; ++index) {
        for (int i = 0; i < k; ++i)
            cards[static_cast<size_t>(sim.drawPlaces[static_cast<size_t>(i)])] = sim.pool[static_cast<size_t>(idx[i])];
        sim.outcomeOf[index] = outcomeOfPacked[engine::packedValueOfCards(&cards[1])];
        int i = 0;
        while (i < k - 1 && idx[i] + 1 == idx[i + 1]) {
            idx[i] = i;
            ++i;
        }
        if (i == k || ++idx[i] > 47) break;
    }
    sim.allKnown = true;
}

// One test hand's outcome when the table is not filled yet: decode the draw
// from its index and evaluate it.
int8_t outcomeOfIndex(Simulation& sim, uint32_t index) {
    int8_t& outcome = sim.outcomeOf[index];
    if (outcome >= 0) return outcome;
    std::array<engine::Card, 6> cards = sim.held;
    uint32_t rest = index;
    for (int i = sim.drawCount - 1; i >= 0; --i) {
        int x = i;
        while (engine::binom.c[x + 1][i + 1] <= rest) ++x;
        rest -= engine::binom.c[x][i + 1];
        cards[static_cast<size_t>(sim.drawPlaces[static_cast<size_t>(i)])] = sim.pool[static_cast<size_t>(x)];
    }
    outcome = static_cast<int8_t>(outcomeOfCards(cards));
    return outcome;
}

// Hands counted between folds into the 64-bit counts: four sets of 32-bit
// counters, so that runs of one outcome do not wait on one counter.
constexpr uint64_t kFold = uint64_t{1} << 16;

}  // namespace

void dealTestHands(Simulation& sim, engine::RandomStream& stream, uint64_t count, Counts& into) {
    if (!sim.allKnown && count >= 2 * sim.outcomeOf.size()) fillAllOutcomes(sim);
    // A uniform index among all sets of cards to fill is a uniform set.
    const uint32_t draws = static_cast<uint32_t>(sim.outcomeOf.size());
    uint64_t left = count;
    while (left > 0) {
        const uint32_t n = static_cast<uint32_t>(std::min(left, kFold));
        uint32_t tally[4][16] = {};
        if (sim.allKnown) {
            const int8_t* outcome = sim.outcomeOf.data();
            uint32_t h = 0;
            for (; h + 4 <= n; h += 4) {
                ++tally[0][outcome[stream.below(draws)]];
                ++tally[1][outcome[stream.below(draws)]];
                ++tally[2][outcome[stream.below(draws)]];
                ++tally[3][outcome[stream.below(draws)]];
            }
            for (; h < n; ++h) ++tally[0][outcome[stream.below(draws)]];
        } else {
            for (uint32_t h = 0; h < n; ++h) ++tally[0][outcomeOfIndex(sim, stream.below(draws))];
        }
        for (int o = 0; o < kResults; ++o)
            into.outcomes[static_cast<size_t>(o)] += uint64_t{tally[0][o]} + tally[1][o] + tally[2][o] + tally[3][o];
        left -= n;
    }
    into.hands += count;
    into.won = into.hands - into.outcomes[0];
}

void dealTestHands(Simulation& sim, uint64_t count, Counts& into) {
    engine::RandomStream stream = engine::splitStream(engine::randomWord(), 0);
    dealTestHands(sim, stream, count, into);
}

namespace {

constexpr uint64_t kSlice = uint64_t{1} << 16;  // hands between looks at stopping
constexpr auto kPollEvery = std::chrono::milliseconds(5);

// One thread is the calling one (a build without threads has no other): it
// deals the chunks in turn, with the poll between slices.
Counts runOnThisThread(Simulation& sim, uint64_t hands, uint64_t seed, const std::function<bool(const Counts&)>& poll) {
    Counts total;
    auto lastPoll = std::chrono::steady_clock::now();
    for (uint64_t c = 0; c * kChunkHands < hands; ++c) {
        engine::RandomStream stream = engine::splitStream(seed, c);
        uint64_t left = std::min(kChunkHands, hands - c * kChunkHands);
        while (left > 0) {
            const uint64_t n = std::min(left, kSlice);
            dealTestHands(sim, stream, n, total);
            left -= n;
            if (!poll) continue;
            const auto now = std::chrono::steady_clock::now();
            if (now - lastPoll < kPollEvery) continue;
            lastPoll = now;
            if (poll(total)) return total;
        }
    }
    return total;
}

}  // namespace

Counts runTestHands(Simulation& sim, uint64_t hands, uint64_t seed, int threads,
                    const std::function<bool(const Counts&)>& poll) {
    const uint64_t chunks = (hands + kChunkHands - 1) / kChunkHands;
    // With more than one chunk the table is filled first: threads only read it.
    if (!sim.allKnown && (chunks > 1 || hands >= 2 * sim.outcomeOf.size())) fillAllOutcomes(sim);
    const int workers = static_cast<int>(
        std::clamp<uint64_t>(static_cast<uint64_t>(std::max(threads, 1)), 1, std::max<uint64_t>(chunks, 1)));
    if (workers == 1) return runOnThisThread(sim, hands, seed, poll);

    // Each thread adds to counts of its own; the calling thread merges them.
    struct alignas(64) Slot {
        std::mutex lock;
        Counts counts;
    };
    std::unique_ptr<Slot[]> slots(new Slot[static_cast<size_t>(workers)]);
    std::atomic<uint64_t> nextChunk{0};
    std::atomic<bool> stop{false};
    std::mutex doneLock;
    std::condition_variable doneSignal;
    int running = workers;

    auto work = [&](Slot& slot) {
        for (;;) {
            const uint64_t c = nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (c >= chunks || stop.load(std::memory_order_relaxed)) break;
            engine::RandomStream stream = engine::splitStream(seed, c);
            uint64_t left = std::min(kChunkHands, hands - c * kChunkHands);
            while (left > 0 && !stop.load(std::memory_order_relaxed)) {
                const uint64_t n = std::min(left, kSlice);
                Counts part;
                dealTestHands(sim, stream, n, part);
                const std::lock_guard<std::mutex> g(slot.lock);
                slot.counts += part;
                left -= n;
            }
        }
        const std::lock_guard<std::mutex> g(doneLock);
        --running;
        doneSignal.notify_all();
    };
    auto merged = [&] {
        Counts total;
        for (int i = 0; i < workers; ++i) {
            const std::lock_guard<std::mutex> g(slots[static_cast<size_t>(i)].lock);
            total += slots[static_cast<size_t>(i)].counts;
        }
        return total;
    };

    std::vector<std::thread> pool;
    auto joinAll = [&] {
        stop.store(true);
        for (auto& t : pool)
            if (t.joinable()) t.join();
    };
    try {
        for (int i = 0; i < workers; ++i) pool.emplace_back(work, std::ref(slots[static_cast<size_t>(i)]));
        for (;;) {
            {
                std::unique_lock<std::mutex> l(doneLock);
                if (doneSignal.wait_for(l, kPollEvery, [&] { return running == 0; })) break;
            }
            if (stop.load() || !poll) continue;
            const Counts soFar = merged();
            if (soFar.hands > 0 && poll(soFar)) stop.store(true);
        }
    } catch (...) {
        joinAll();
        throw;
    }
    joinAll();
    return merged();
}

namespace {
int chosenThreads = 0;  // 0: every core
}  // namespace

int coreCount() { return static_cast<int>(platform::usableProcessors()); }

void setTestThreads(int n) { chosenThreads = n <= 0 ? 0 : std::min(n, coreCount()); }

int testThreads() { return chosenThreads > 0 ? chosenThreads : coreCount(); }

rules::Money gainOf(const Simulation& sim, const Counts& counts, rules::Money bet) {
    rules::Money gain = -static_cast<rules::Money>(counts.hands) * bet;
    for (int o = 2; o < kResults; ++o)
        gain +=
            static_cast<rules::Money>(counts.outcomes[static_cast<size_t>(o)]) * sim.payoutOf[static_cast<size_t>(o)];
    return gain;
}

}  // namespace tester
