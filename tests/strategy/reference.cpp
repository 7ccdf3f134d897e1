/*
 * Plays strategy charts over the deal classes and measures what following them costs against the
 * best hold of each class. describe turns a hand and a keep mask into a Pattern, and matches
 * decides whether a chart pattern covers it. play runs describe on several threads, gives equal
 * descriptions one id, finds the first matching line per id and section, then walks the classes to
 * sum weighted losses. The values from analyseEveryClass have to stand in the order of
 * analysis::dealClasses, because play reads both by the same index.
 */
#include "tests/strategy/reference.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "analysis/paytable.h"
#include "engine/evaluate.h"

namespace reference {

using strategy::Family;
using strategy::Pattern;
using strategy::Penalty;

namespace {

struct Card {
    int rank = 0;  // 1 = Two .. 13 = Ace, 0 the joker
    int suit = -1;
};

// Numbers 0 to 51 run suit by suit from Two to Ace: 25 gives rank 25 % 13 + 1 = 13, an Ace, in
// suit 1.
Card cardOf(int n) { return n == 52 ? Card{} : Card{n % 13 + 1, n / 13}; }

// A few cards or ranks, without the heap.
template <typename T>
struct Few {
    T item[5] = {};
    int n = 0;
    void push_back(const T& t) { item[n++] = t; }
    const T* begin() const { return item; }
    const T* end() const { return item + n; }
    size_t size() const { return static_cast<size_t>(n); }
    const T& operator[](size_t k) const { return item[k]; }
};

// The ten windows as lists of ranks, the Ace low first.
bool inWindow(const Few<int>& ranks, int w) {
    // Window w spans ranks w to w + 4, so window 9 is 9 to 13, Ten to Ace. An empty list fits
    // every window.
    for (int r : ranks) {
        const int low = w == 0 ? (r == 13 ? 0 : r) : r;  // an Ace counts as one below the Two in Ace-Five
        const int from = w == 0 ? 0 : w;
        if (low < from || low > from + 4) return false;
    }
    return true;
}

// Ranks 5 and 6 lie together in windows 2 to 5, giving 4, while King and Ace share window 9 alone,
// giving 1.
int windows(const Few<int>& ranks) {
    int n = 0;
    for (int w = 0; w < 10; ++w) n += inWindow(ranks, w);
    return n;
}

Penalty fact(bool b) { return b ? Penalty::with : Penalty::without; }

}  // namespace

// Bit j of mask keeps number[j]. The cases are settled in order: all five kept, a rank kept more
// than once, no natural card kept, and last distinct ranks, each relying on the earlier ones
// having returned.
Pattern describe(const uint8_t* number, unsigned mask, int minPairRank) {
    Few<Card> held, thrown;
    bool joker = false;
    for (int j = 0; j < 5; ++j) {
        const Card c = cardOf(number[j]);
        const bool keep = mask >> j & 1;
        if (c.rank == 0) {
            joker = joker || keep;
            continue;
        }
        (keep ? held : thrown).push_back(c);
    }
    Pattern p;
    p.joker = joker;
    p.flushPenalty = p.straightPenalty = p.highDiscard = Penalty::without;
    const int n = static_cast<int>(held.size());
    if (mask == 31) {
        engine::Card five[5];
        for (int j = 0; j < 5; ++j) {
            const Card c = cardOf(number[j]);
            five[j] = c.rank == 0 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 1}
                                  : engine::Card{static_cast<uint8_t>(c.rank), static_cast<uint8_t>(c.suit + 3), 1};
        }
        const int cls = engine::handValueOfCards(five) / 100;
        // Five kept cards of another class get family none, which matches refuses, so a chart
        // cannot select such a hold.
        if (cls == engine::Straight || cls == engine::Flush || cls == engine::FullHouse ||
            cls == engine::StraightFlush || cls >= engine::Fives) {
            p.family = Family::pat;
            p.handClass = static_cast<int8_t>(cls);
            p.cards = static_cast<int8_t>(n);
            p.flushPenalty = p.straightPenalty = p.highDiscard = Penalty::without;
            return p;
        }
        p.family = Family::none;
        return p;
    }
    auto countOf = [](const Few<Card>& cards, int rank) {
        return static_cast<int>(
            std::count_if(cards.begin(), cards.end(), [&](const Card& c) { return c.rank == rank; }));
    };
    Few<int> ranks;
    for (const Card& c : held)
        if (std::find(ranks.begin(), ranks.end(), c.rank) == ranks.end()) ranks.push_back(c.rank);
    uint16_t rankBits = 0;
    // Rank r sets bit r - 1: Ten and Ace, 9 and 13, give 256 + 4096 = 4352.
    for (int r : ranks) rankBits = static_cast<uint16_t>(rankBits | 1u << (r - 1));
    int high = 0;
    for (int r : ranks) high += r >= minPairRank;
    bool highThrown = false;
    for (const Card& c : thrown) highThrown = highThrown || c.rank >= minPairRank;
    p.cards = static_cast<int8_t>(n);
    p.ranks = rankBits;
    p.high = static_cast<int8_t>(high);
    if (static_cast<int>(ranks.size()) < n) {
        // Ranks kept more than once: every card of each such rank, alone.
        int counts[5] = {};  // how many ranks are kept once, twice, ...
        for (int r : ranks) {
            if (countOf(thrown, r) > 0) {
                p.family = Family::none;
                return p;
            }
            ++counts[countOf(held, r)];
        }
        const int kinds = static_cast<int>(ranks.size());
        // A spare card rules a family out: two Kings with a Seven make kinds 2 but counts[2] 1.
        // The joker is not counted here and shows only in p.joker.
        if (kinds == 1 && counts[2] == 1) p.family = Family::pair;
        else if (kinds == 2 && counts[2] == 2) p.family = Family::twoPairs;
        else if (kinds == 1 && counts[3] == 1) p.family = Family::trips;
        else if (kinds == 1 && counts[4] == 1) p.family = Family::quads;
        else p.family = Family::none;
        p.highDiscard = fact(highThrown);
        return p;
    }
    // Also reached with the joker kept alone. It has to return before held[0] is read below, and
    // sets windows to 0 because an empty rank list would count as fitting all ten.
    if (n == 0) {
        p.family = Family::nothing;
        p.high = 0;
        p.windows = 0;
        return p;
    }
    const bool oneSuit = std::all_of(held.begin(), held.end(), [&](const Card& c) { return c.suit == held[0].suit; });
    p.windows = static_cast<int8_t>(windows(ranks));
    bool ofSuit = false, fitting = false;
    for (const Card& c : thrown) {
        ofSuit = ofSuit || (oneSuit && c.suit == held[0].suit);
        // A rank already held cannot extend a straight. Otherwise, with Ten and Jack held, a
        // thrown Ace still fits window 9 and is a penalty, while a thrown Two fits none.
        if (std::find(ranks.begin(), ranks.end(), c.rank) != ranks.end()) continue;
        Few<int> more = ranks;
        more.push_back(c.rank);
        fitting = fitting || windows(more) > 0;
    }
    p.flushPenalty = fact(ofSuit);
    p.straightPenalty = fact(fitting);
    p.highDiscard = fact(highThrown);
    const bool suited = n >= 2 && oneSuit;
    const int size = n + (joker ? 1 : 0);
    const bool royalRanks = std::all_of(ranks.begin(), ranks.end(), [](int r) { return r >= 9; });
    // The order decides between overlapping families: suited Ten and Ace are royal before they
    // could be highCards, and an unsuited Jack, Queen, King is a straight first. The joker counts
    // toward the three cards a flush or straight needs, but not toward n.
    if (n == 1) p.family = Family::single;
    else if (suited && royalRanks) p.family = Family::royal;
    else if (suited && p.windows > 0) p.family = Family::straightFlush;
    else if (suited && size >= 3) p.family = Family::flush;
    else if (!suited && size >= 3 && p.windows > 0) p.family = Family::straight;
    else if (high == n) p.family = Family::highCards;
    else p.family = Family::none;
    return p;
}

bool matches(const Pattern& hold, const Pattern& line) {
    // A line leaves a field open with -1 in cards, high or windows, 0 in ranks or handClass, or
    // Penalty::any. Family and joker have no open value and must agree.
    if (hold.family == Family::none || hold.family != line.family || hold.joker != line.joker) return false;
    if (line.cards >= 0 && line.cards != hold.cards) return false;
    if (line.ranks != 0 && line.ranks != hold.ranks) return false;
    if (line.high >= 0 && line.high != hold.high) return false;
    if (line.windows >= 0 && line.windows != hold.windows) return false;
    if (line.handClass != 0 && line.handClass != hold.handClass) return false;
    const Penalty asked[3] = {line.flushPenalty, line.straightPenalty, line.highDiscard};
    const Penalty has[3] = {hold.flushPenalty, hold.straightPenalty, hold.highDiscard};
    for (int k = 0; k < 3; ++k)
        if (asked[k] != Penalty::any && asked[k] != has[k]) return false;
    return true;
}

ClassValues analyseEveryClass(const analysis::Pays& pays) {
    ClassValues out;
    out.ev = analysis::valueClassHolds(pays).holds;
    return out;
}

std::vector<Result> play(const std::vector<const std::array<strategy::Section, 2>*>& charts, const ClassValues& values,
                         int minPairRank, double* ownBestLoss) {
    const auto& classes = analysis::dealClasses();
    const size_t n = classes.size();
    // Every hold described, on every core.
    std::vector<Pattern> hold(n * analysis::kHolds);
    // hardware_concurrency may return 0, which would start no thread and leave the descriptions
    // unset.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            // Thread t takes classes t, t + threads and so on, writing only their slots in a
            // vector already at full size, so no lock is needed.
            for (size_t i = t; i < n; i += threads)
                for (unsigned m = 0; m < analysis::kHolds; ++m)
                    hold[i * analysis::kHolds + m] = describe(classes[i].card, m, minPairRank);
        });
    for (std::thread& t : pool) t.join();
    // The distinct descriptions, and for each chart the first line of each.
    std::unordered_map<uint64_t, uint32_t> idOf;
    std::vector<uint32_t> id(hold.size());
    std::vector<Pattern> distinct;
    for (size_t k = 0; k < hold.size(); ++k) {
        // A repeated key keeps its first id. packPattern has to tell apart whatever matches tells
        // apart, since one verdict serves all holds with the same id.
        const auto [it, added] = idOf.emplace(strategy::packPattern(hold[k]), static_cast<uint32_t>(distinct.size()));
        if (added) distinct.push_back(hold[k]);
        id[k] = it->second;
    }
    std::vector<Result> results(charts.size());
    for (size_t k = 0; k < charts.size(); ++k) {
        std::array<std::vector<int>, 2> lineOf;
        for (int s = 0; s < 2; ++s) {
            const strategy::Section& section = (*charts[k])[static_cast<size_t>(s)];
            lineOf[s].assign(distinct.size(), -1);
            for (size_t d = 0; d < distinct.size(); ++d)
                for (size_t l = 0; l < section.lines.size() && lineOf[s][d] < 0; ++l)
                    for (const Pattern& p : section.lines[l].patterns)
                        if (matches(distinct[d], p)) lineOf[s][d] = static_cast<int>(l);
        }
        Result& r = results[k];
        r.line.assign(n, -1);
        double lost = 0;
        for (size_t i = 0; i < n; ++i) {
            // Section 1 is for deals with the joker, which is looked for in the last place only.
            const std::vector<int>& lines = lineOf[classes[i].card[4] == 52 ? 1 : 0];
            const auto& ev = values.ev[i];
            int line = -1;
            double chosen = 0, best = ev[0];
            for (unsigned m = 0; m < analysis::kHolds; ++m) {
                best = std::max(best, ev[m]);
                const int l = lines[id[i * analysis::kHolds + m]];
                if (l < 0) continue;
                if (line < 0 || l < line) line = l, chosen = ev[m];
                else if (l == line) chosen = std::max(chosen, ev[m]);
            }
            r.line[i] = line;
            // A class without a line adds nothing to cost, so cost has to be read together with
            // unresolved.
            if (line < 0) ++r.unresolved;
            else lost += classes[i].weight * (best - chosen);
        }
        r.cost = lost / static_cast<double>(analysis::kDeals);
    }
    // A list of each class's best hold's own description: the best of the
    // holds that fit it.
    if (ownBestLoss) {
        double own = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto& ev = values.ev[i];
            const unsigned best = static_cast<unsigned>(std::max_element(ev.begin(), ev.end()) - ev.begin());
            const Pattern mine = strategy::describeHold(classes[i].card, best, minPairRank);
            // If the description fits its own hold the class loses 0; if it fits none, -1e300
            // remains and makes the total enormous.
            double chosen = -1e300;
            for (unsigned m = 0; m < analysis::kHolds; ++m)
                if (matches(hold[i * analysis::kHolds + m], mine)) chosen = std::max(chosen, ev[m]);
            own += classes[i].weight * (ev[best] - chosen);
        }
        *ownBestLoss = own / static_cast<double>(analysis::kDeals);
    }
    return results;
}

}  // namespace reference
