// The deals of the drills, as pure functions of a seeded generator: from the
// review queue, from the close calls of the rules in force, and from a set
// of classes (those where a chosen chart line decides).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/paytable.h"
#include "engine/cards.h"
#include "history/deals.h"
#include "history/queue.h"

namespace history {

// Suit classes to draw from, each as often as it has deals.
struct ClassPool {
    std::vector<uint32_t> classes;
    std::vector<uint64_t> upTo;  // upTo[k]: the deals of classes[0..k]
    uint64_t deals() const { return upTo.empty() ? 0 : upTo.back(); }
};
ClassPool poolOf(std::vector<uint32_t> classes);
// A class of the pool, with the chance of its share of the pool's deals;
// kNoClass from an empty pool.
uint32_t drawClass(const ClassPool& pool, engine::RandomStream& rng);

// Close calls: the best hold and the best hold of another pattern (see
// samePattern) are worth less than gap apart per coin bet, and not the same
// (a tie is no decision: either hold is right).
constexpr double kCloseGap = 0.02;
// The gap of one class under its 32 hold values; 0 for a tie or where all
// holds have one pattern.
double closeGap(uint32_t classIndex, const std::array<double, analysis::kHolds>& ev);
ClassPool closeCalls(const analysis::ClassHolds& holds, double gap = kCloseGap);

struct DrillDeal {
    std::array<engine::Card, 5> cards{};
    DealInClass where;  // its class, and where the class's cards lie
    int item = -1;      // a review deal: the queue's item it was dealt for
};

// A deal of a class of the pool, its suits and places at random.
DrillDeal poolDeal(const ClassPool& pool, engine::RandomStream& rng);

// The next review deal: the queue's next item (nextItem), either its own
// class, or, when pairPool gives classes of the same pair of lines, with an
// even chance one of those; suits and places at random. item is -1 for an
// empty queue.
using PairPool = std::function<const ClassPool*(const ReviewItem&)>;
DrillDeal reviewDeal(const ReviewQueue& q, engine::RandomStream& rng, const PairPool& pairPool = {});

}  // namespace history
