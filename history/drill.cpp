/*
 * Draws deals for the drills at random. poolOf keeps running totals of the class weights,
 * drawClass picks a class in proportion to them, and dealOfClass gives it suits and places.
 * closeCalls builds such a pool from hold values, while reviewDeal starts from a queue item.
 */
#include "history/drill.h"

#include <algorithm>

namespace history {

namespace {

constexpr double kTie = 1e-12;  // as the advice ties holds

}  // namespace

ClassPool poolOf(std::vector<uint32_t> classes) {
    ClassPool pool;
    pool.classes = std::move(classes);
    const auto& all = analysis::dealClasses();
    uint64_t sum = 0;
    for (uint32_t c : pool.classes) pool.upTo.push_back(sum += all[c].weight);
    return pool;
}

uint32_t drawClass(const ClassPool& pool, engine::RandomStream& rng) {
    if (pool.classes.empty()) return kNoClass;
    // The pool's deals number well under 2^32.
    const uint64_t r = rng.below(static_cast<uint32_t>(pool.deals()));
    // The first total above r owns it: weights 4 and 12 give upTo {4, 16}, so r = 3 falls to the
    // first class and r = 4 to the second.
    const auto it = std::upper_bound(pool.upTo.begin(), pool.upTo.end(), r);
    return pool.classes[static_cast<size_t>(it - pool.upTo.begin())];
}

double closeGap(uint32_t classIndex, const std::array<double, analysis::kHolds>& ev) {
    uint8_t best = 0;
    for (uint8_t m = 1; m < analysis::kHolds; ++m)
        if (ev[m] > ev[best]) best = m;
    double other = -1e300;
    // Holds of the best one's pattern are passed over; if no other is left, other stays at -1e300
    // and the result is 0.
    for (uint8_t m = 0; m < analysis::kHolds; ++m)
        if (ev[m] > other && !samePattern(classIndex, best, m)) other = ev[m];
    const double gap = ev[best] - other;
    return gap > kTie && other > -1e300 ? gap : 0.0;
}

ClassPool closeCalls(const analysis::ClassHolds& holds, double gap) {
    std::vector<uint32_t> close;
    for (size_t i = 0; i < holds.holds.size(); ++i) {
        const auto& ev = holds.holds[i];
        // Most classes have no second hold near the best: found without
        // comparing patterns.
        const double top = *std::max_element(ev.begin(), ev.end());
        int near = 0;
        for (double v : ev) near += top - v < gap;
        // The best hold counts itself, so under 2 means no rival within gap.
        if (near < 2) continue;
        const double g = closeGap(static_cast<uint32_t>(i), ev);
        if (g > 0 && g < gap) close.push_back(static_cast<uint32_t>(i));
    }
    return poolOf(std::move(close));
}

DrillDeal poolDeal(const ClassPool& pool, engine::RandomStream& rng) {
    DrillDeal d;
    const uint32_t c = drawClass(pool, rng);
    if (c != kNoClass) d.cards = dealOfClass(c, rng, &d.where);
    return d;
}

DrillDeal reviewDeal(const ReviewQueue& q, engine::RandomStream& rng, const PairPool& pairPool) {
    DrillDeal d;
    d.item = nextItem(q);
    if (d.item < 0) return d;
    const ReviewItem& it = q.items[static_cast<size_t>(d.item)];
    uint32_t c = it.classIndex;
    const ClassPool* same = pairPool && !it.lineBest.empty() ? pairPool(it) : nullptr;
    // An empty pool is ruled out first, as drawClass would return kNoClass, which cannot be dealt.
    if (same && same->deals() > 0 && rng.below(2) == 1) c = drawClass(*same, rng);
    d.cards = dealOfClass(c, rng, &d.where);
    return d;
}

}  // namespace history
