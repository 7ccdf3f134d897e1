/*
 * Turns the expected values of every hold in every deal class into the compact tables a strategy
 * chart is built and scored from. A key table gives each hold a number for its description;
 * makeValues uses it to reduce a class's holds to one entry per description, the best hold of that
 * wording. playSections then matches descriptions to chart lines and lets the first fitting line
 * decide each class, and returnOf weighs the resulting values into one return. Work over the
 * classes runs in parallel chunks, while numbering and packing are serial because their results
 * depend on order.
 */
#include "strategy/values.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <thread>

#include "analysis/parallel.h"
#include "analysis/tables.h"

namespace strategy::detail {

using analysis::kDeals;
using analysis::kHolds;

namespace {

// Masks in the order ties are broken: more cards kept first, then the hold
// whose first differing card is kept.
struct TieOrder {
    // The masks themselves, sorted: position 0 is the hold preferred above the others when values
    // tie.
    std::array<uint8_t, kHolds> mask{};
    TieOrder() {
        for (unsigned m = 0; m < kHolds; ++m) mask[m] = static_cast<uint8_t>(m);
        // Moves card 0's bit to the top, so that comparing two numbers compares the first card
        // first. Masks 00011 and 00101 become 24 and 20, so the hold with the first two cards
        // precedes the one with the first and third.
        auto reversed = [](unsigned m) {
            unsigned r = 0;
            for (int j = 0; j < 5; ++j) r |= (m >> j & 1) << (4 - j);
            return r;
        };
        std::sort(mask.begin(), mask.end(), [&](unsigned a, unsigned b) {
            const int pa = std::popcount(a), pb = std::popcount(b);
            return pa != pb ? pa > pb : reversed(a) > reversed(b);
        });
    }
};
const TieOrder tieOrderTable;

}  // namespace

const std::array<uint8_t, kHolds>& tieOrder() { return tieOrderTable.mask; }

namespace {

// Works in two passes: keys are computed in parallel, each task writing only its own classes'
// slots, and are then numbered on one thread. Numbering by first appearance would vary from run to
// run if threads shared it.
std::shared_ptr<const KeyTable> makeKeyTable(int minPairRank, unsigned threads) {
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    std::vector<uint32_t> keys(deals.size() * kHolds);
    constexpr size_t kChunk = 2048;
    // The division rounds up so a partial last chunk gets a task: 5000 deals make 3 tasks, the
    // last covering 4096 to 4999.
    analysis::detail::parallelFor(threads, (deals.size() + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(deals.size(), (task + 1) * kChunk);
        for (size_t i = task * kChunk; i < end; ++i)
            for (unsigned m = 0; m < kHolds; ++m) keys[i * kHolds + m] = holdKey(deals[i].card, m, minPairRank);
    });
    auto t = std::make_shared<KeyTable>();
    t->minPairRank = minPairRank;
    t->fineOf.resize(keys.size());
    // One slot for each possible key, so a key must fit in kKeyBits bits. -1 means not met yet.
    std::vector<int32_t> seen(size_t{1} << kKeyBits, -1);
    for (size_t k = 0; k < keys.size(); ++k) {
        int32_t& id = seen[keys[k]];
        if (id < 0) {
            const Pattern p = patternOfKey(keys[k], minPairRank);
            // A description without words is remembered as kNoWords, which is not negative, so its
            // pattern is worked out only once. Real numbers are narrowed to 16 bits below and must
            // stay under kNoWords.
            id = p.family == Family::none ? kNoWords : static_cast<int32_t>(t->pattern.size());
            if (p.family != Family::none) t->pattern.push_back(p);
        }
        t->fineOf[k] = static_cast<uint16_t>(id);
    }
    return t;
}

std::mutex keyMutex;
std::shared_ptr<const KeyTable> lastKeys;

}  // namespace

void forgetKeyTables() {
    std::lock_guard<std::mutex> lock(keyMutex);
    lastKeys.reset();
}

// The table is built outside the lock, so two callers may both build one for the same rank; each
// gets a usable table and the later one is kept. A table replaced here lives on while a Values
// still points to it.
std::shared_ptr<const KeyTable> keyTableFor(int minPairRank, unsigned threads) {
    {
        std::lock_guard<std::mutex> lock(keyMutex);
        if (lastKeys && lastKeys->minPairRank == minPairRank) return lastKeys;
    }
    auto t = makeKeyTable(minPairRank, threads);
    std::lock_guard<std::mutex> lock(keyMutex);
    lastKeys = t;
    return t;
}

std::shared_ptr<const Values> makeValues(const analysis::Pays& pays, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    auto v = std::make_shared<Values>();
    v->pays = pays;
    v->keys = keyTableFor(pays.minPairRank, threads);
    analysis::ClassHolds holds = analysis::valueClassHolds(pays, threads);
    const size_t classes = holds.holds.size();
    v->start.resize(classes + 1);
    v->best.resize(classes);
    v->bestMask.resize(classes);
    std::vector<uint8_t> count(classes);
    // Scratch space with kHolds slots for each class, enough even if every hold has its own
    // description. Threads can then write without knowing how many entries earlier classes need.
    std::vector<uint16_t> fine(classes * kHolds);
    std::vector<double> ev(classes * kHolds);
    std::vector<uint8_t> mask(classes * kHolds);
    const std::vector<uint16_t>& fineOf = v->keys->fineOf;
    constexpr size_t kChunk = 2048;
    analysis::detail::parallelFor(threads, (classes + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(classes, (task + 1) * kChunk);
        for (size_t i = task * kChunk; i < end; ++i) {
            const std::array<double, kHolds>& h = holds.holds[i];
            uint8_t n = 0;
            double top = -INFINITY;
            unsigned topMask = 0;
            // Holds are visited in tie order and must win by more than kTie to replace an earlier
            // one, so among equals the preferred mask stays.
            for (unsigned m : tieOrderTable.mask) {
                if (h[m] > top + kTie) top = h[m], topMask = m;
                const uint16_t f = fineOf[i * kHolds + m];
                // This comes after the update of the top value, so a hold without words can still
                // be the class's best.
                if (f == kNoWords) continue;
                int k = 0;
                while (k < n && fine[i * kHolds + k] != f) ++k;
                if (k == n) {
                    fine[i * kHolds + k] = f, ev[i * kHolds + k] = h[m], mask[i * kHolds + k] = static_cast<uint8_t>(m);
                    ++n;
                } else if (h[m] > ev[i * kHolds + k] + kTie) {
                    ev[i * kHolds + k] = h[m], mask[i * kHolds + k] = static_cast<uint8_t>(m);
                }
            }
            count[i] = n;
            v->best[i] = top;
            v->bestMask[i] = static_cast<uint8_t>(topMask);
        }
    });
    // Running sums place each class's entries: counts 3, 5, 2 give starts 0, 3, 8, 10, and class i
    // owns start[i] up to but not including start[i + 1].
    for (size_t i = 0; i < classes; ++i) v->start[i + 1] = v->start[i] + count[i];
    v->fine.resize(v->start[classes]);
    v->ev.resize(v->start[classes]);
    v->mask.resize(v->start[classes]);
    for (size_t i = 0; i < classes; ++i)
        for (uint32_t k = 0; k < count[i]; ++k) {
            v->fine[v->start[i] + k] = fine[i * kHolds + k];
            v->ev[v->start[i] + k] = ev[i * kHolds + k];
            v->mask[v->start[i] + k] = mask[i * kHolds + k];
        }
    v->all = std::move(holds.holds);
    return v;
}

// ---------------------------------------------------------------------------
// Exact evaluation of sections of lines.

Played playSections(const Values& v, const std::array<Section, 2>& sections, unsigned threads) {
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    const std::vector<Pattern>& described = v.keys->pattern;
    // For each description, the first line of each section it fits.
    std::array<std::vector<uint16_t>, 2> lineOf;
    // The largest value, so any real line number compares as earlier in the chart.
    constexpr uint16_t kNoLine = UINT16_MAX;
    for (int s = 0; s < 2; ++s) {
        lineOf[s].assign(described.size(), kNoLine);
        for (size_t f = 0; f < described.size(); ++f)
            for (size_t l = 0; l < sections[s].lines.size() && lineOf[s][f] == kNoLine; ++l)
                for (const Pattern& p : sections[s].lines[l].patterns)
                    if (fits(described[f], p)) {
                        lineOf[s][f] = static_cast<uint16_t>(l);
                        break;
                    }
    }
    Played out;
    const size_t classes = deals.size();
    out.line.resize(classes);
    out.hold.resize(classes);
    out.ev.resize(classes);
    out.resolved.resize(classes);
    constexpr size_t kChunk = 4096;
    analysis::detail::parallelFor(threads, (classes + kChunk - 1) / kChunk, [&](size_t task, unsigned) {
        const size_t end = std::min(classes, (task + 1) * kChunk);
        for (size_t i = task * kChunk; i < end; ++i) {
            const int s = jokerDealt(deals[i]) ? 1 : 0;
            // The first line the class has, and the best of its holds there
            // (entries come in tie order, so the first of equals stays).
            uint16_t line = kNoLine;
            double ev = 0;
            uint8_t hold = 0;
            for (uint32_t e = v.start[i]; e < v.start[i + 1]; ++e) {
                const uint16_t l = lineOf[s][v.fine[e]];
                if (l < line || (l == line && v.ev[e] > ev + kTie)) line = l, ev = v.ev[e], hold = v.mask[e];
            }
            out.resolved[i] = line != kNoLine;
            out.line[i] = line == kNoLine ? 0 : line;
            out.hold[i] = hold;
            out.ev[i] = line != kNoLine ? ev : v.all[i][0];
        }
    });
    return out;
}

// Expects one value for each deal class, in the order of dealClasses(), since weights are matched
// by index.
double returnOf(const std::vector<double>& evByClass) {
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    double sum = 0;
    for (size_t i = 0; i < deals.size(); ++i) sum += deals[i].weight * evByClass[i];
    return sum / static_cast<double>(kDeals);
}

unsigned threadsOf(unsigned threads) { return threads ? threads : analysis::detail::defaultThreads(); }

}  // namespace strategy::detail
