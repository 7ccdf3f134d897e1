// A second check of the charts' figures, written from the chart language as
// the players' guide states it and sharing nothing with the generator but the
// chart's lines: its own deal classes, its own description of every hold,
// its own first matching line, and for a sample of classes its own EVs by
// counting every draw with the game's evaluator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <unordered_map>
#include <vector>

#include "analysis/paytable.h"
#include "engine/evaluate.h"
#include "strategy/chart.h"

namespace {

using strategy::Family;
using strategy::Penalty;

constexpr int kTen = 9;  // ranks 1 = Two .. 13 = Ace
constexpr int kJoker = 52;

// Deal classes under renaming of the suits: the four suits' rank sets,
// sorted, and the joker. A class stands for as many deals as there are
// distinct orders of its four rank sets.
uint64_t classKey(const uint8_t* card) {
    std::array<uint16_t, 4> suit{};
    bool joker = false;
    for (int j = 0; j < 5; ++j) {
        if (card[j] == kJoker) joker = true;
        else suit[card[j] / 13] |= static_cast<uint16_t>(1u << (card[j] % 13));
    }
    std::sort(suit.begin(), suit.end(), std::greater<>());
    uint64_t key = joker;
    for (uint16_t s : suit) key = key << 13 | s;
    return key;
}

// Every class with its size, counted from the rank sets alone: four sets,
// largest first, as many cards as the deal has natural cards.
std::unordered_map<uint64_t, int> ownClasses() {
    std::array<std::vector<uint16_t>, 6> sets;  // by cards, largest first
    for (unsigned m = 8191;; --m) {
        if (std::popcount(m) <= 5) sets[std::popcount(m)].push_back(static_cast<uint16_t>(m));
        if (m == 0) break;
    }
    std::unordered_map<uint64_t, int> classes;
    auto add = [&](bool joker, const std::array<uint16_t, 4>& s) {
        int orders = 24;
        for (int i = 0, run = 1; i < 4; ++i, ++run)
            if (i == 3 || s[i] != s[i + 1]) {
                for (int f = 2; f <= run; ++f) orders /= f;
                run = 0;
            }
        uint64_t key = joker;
        for (uint16_t x : s) key = key << 13 | x;
        classes[key] = orders;
    };
    // Each set no larger than the one before it, of the cards left.
    auto each = [&](int cards, uint16_t below, auto&& take) {
        for (int n = 0; n <= cards; ++n)
            for (auto at = std::lower_bound(sets[n].begin(), sets[n].end(), below, std::greater<>());
                 at != sets[n].end(); ++at)
                take(n, *at);
    };
    for (int joker = 0; joker < 2; ++joker) {
        const int natural = 5 - joker;
        each(natural, 8191, [&](int na, uint16_t a) {
            each(natural - na, a, [&](int nb, uint16_t b) {
                each(natural - na - nb, b, [&](int nc, uint16_t c) {
                    const int nd = natural - na - nb - nc;
                    for (auto at = std::lower_bound(sets[nd].begin(), sets[nd].end(), c, std::greater<>());
                         at != sets[nd].end(); ++at)
                        add(joker, {a, b, c, *at});
                });
            });
        });
    }
    return classes;
}

// A hold described as the guide describes it, every field filled in.
strategy::Pattern describe(const uint8_t* card, unsigned mask, int minPair) {
    strategy::Pattern d;
    int dealt[14] = {};
    for (int j = 0; j < 5; ++j)
        if (card[j] != kJoker) ++dealt[card[j] % 13 + 1];
    int kept[14] = {};
    uint16_t ranks = 0;
    unsigned suits = 0;
    int natural = 0;
    for (int j = 0; j < 5; ++j) {
        if (!(mask >> j & 1)) continue;
        if (card[j] == kJoker) {
            d.joker = true;
            continue;
        }
        const int r = card[j] % 13 + 1;
        ++kept[r];
        ranks |= static_cast<uint16_t>(1u << (r - 1));
        suits |= 1u << (card[j] / 13);
        ++natural;
    }
    d.cards = static_cast<int8_t>(natural);
    auto windowsOf = [](uint16_t set) {
        int w = 0;
        for (int low = 0; low <= 9; ++low) {  // low 0: Ace to Five
            uint16_t window = 0;
            for (int r = low; r < low + 5; ++r) window |= static_cast<uint16_t>(1u << (r == 0 ? 12 : r - 1));
            w += (set & window) == set;
        }
        return w;
    };
    int high = 0;
    for (int r = minPair; r <= 13; ++r) high += ranks >> (r - 1) & 1;
    if (natural + d.joker == 5) {
        std::array<engine::Card, 5> five;
        for (int j = 0; j < 5; ++j)
            five[j] = card[j] == kJoker ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                                        : engine::Card{static_cast<uint8_t>(card[j] % 13 + 1),
                                                       static_cast<uint8_t>(3 + card[j] / 13), 0};
        const int cls = engine::classOfCards(five.data());
        if (cls >= engine::Straight) d.family = Family::pat, d.handClass = static_cast<int8_t>(cls);
        return d;  // nothing is said of a pat hand's discards
    }
    if (natural == 0) {
        d.family = Family::nothing;
        return d;
    }
    d.ranks = ranks;
    d.high = static_cast<int8_t>(high);
    bool highDiscard = false, flushPenalty = false, straightPenalty = false;
    const bool suited = std::popcount(suits) == 1;
    for (int j = 0; j < 5; ++j) {
        if (mask >> j & 1 || card[j] == kJoker) continue;
        const int r = card[j] % 13 + 1;
        highDiscard |= r >= minPair;
        flushPenalty |= suited && (suits >> (card[j] / 13) & 1);
        straightPenalty |= !(ranks >> (r - 1) & 1) && windowsOf(static_cast<uint16_t>(ranks | 1u << (r - 1))) > 0;
    }
    auto either = [](bool b) { return b ? Penalty::with : Penalty::without; };
    d.highDiscard = either(highDiscard);
    const int kinds = std::popcount(ranks);
    if (kinds < natural) {  // kept cards of a rank more than once
        bool whole = true;
        for (int r = 1; r <= 13; ++r) whole &= kept[r] == 0 || kept[r] == dealt[r];
        if (whole && kinds == 1 && natural == 4) d.family = Family::quads;
        if (whole && kinds == 1 && natural == 3) d.family = Family::trips;
        if (whole && kinds == 1 && natural == 2) d.family = Family::pair;
        if (whole && kinds == 2 && natural == 4 && dealt[std::countr_zero(ranks) + 1] == 2) d.family = Family::twoPairs;
        return d;
    }
    d.windows = static_cast<int8_t>(windowsOf(ranks));
    d.flushPenalty = either(flushPenalty);
    d.straightPenalty = either(straightPenalty);
    const int drawing = natural + d.joker;  // cards toward a straight or flush
    if (natural == 1) d.family = Family::single;
    else if (suited && (ranks & ((1u << (kTen - 1)) - 1)) == 0) d.family = Family::royal;
    else if (suited && d.windows > 0) d.family = Family::straightFlush;
    else if (suited && drawing >= 3) d.family = Family::flush;
    else if (!suited && d.windows > 0 && drawing >= 3) d.family = Family::straight;
    else if (!suited && high == natural) d.family = Family::highCards;
    return d;
}

// Field by field: an open field of the line takes any value.
bool holdFits(const strategy::Pattern& hold, const strategy::Pattern& line) {
    auto penalty = [](Penalty h, Penalty l) { return l == Penalty::any || h == l; };
    return hold.joker == line.joker && hold.family == line.family && (line.cards < 0 || hold.cards == line.cards) &&
           (line.ranks == 0 || hold.ranks == line.ranks) && (line.high < 0 || hold.high == line.high) &&
           (line.windows < 0 || hold.windows == line.windows) &&
           (line.handClass == 0 || hold.handClass == line.handClass) && penalty(hold.flushPenalty, line.flushPenalty) &&
           penalty(hold.straightPenalty, line.straightPenalty) && penalty(hold.highDiscard, line.highDiscard);
}

uint64_t packed(const strategy::Pattern& p) {
    return static_cast<uint64_t>(p.joker) | static_cast<uint64_t>(p.family) << 1 |
           static_cast<uint64_t>(p.cards + 1) << 5 | static_cast<uint64_t>(p.ranks) << 9 |
           static_cast<uint64_t>(p.high + 1) << 22 | static_cast<uint64_t>(p.windows + 1) << 26 |
           static_cast<uint64_t>(p.handClass) << 31 | static_cast<uint64_t>(p.flushPenalty) << 35 |
           static_cast<uint64_t>(p.straightPenalty) << 37 | static_cast<uint64_t>(p.highDiscard) << 39;
}

// Every hold of every class described once, as an index into the distinct
// descriptions, for one lowest paying pair.
struct Described {
    std::vector<strategy::Pattern> distinct;
    std::vector<std::array<uint32_t, 32>> hold;  // by class, then mask
};

template <class Work>
void onThreads(size_t count, Work&& work) {
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (size_t i = t; i < count; i += threads) work(i);
        });
    for (std::thread& w : workers) w.join();
}

Described describeEveryHold(int minPair) {
    const auto& classes = analysis::dealClasses();
    std::vector<std::array<uint64_t, 32>> key(classes.size());
    std::vector<std::array<strategy::Pattern, 32>> pattern(classes.size());
    onThreads(classes.size(), [&](size_t i) {
        for (unsigned m = 0; m < 32; ++m) {
            pattern[i][m] = describe(classes[i].card, m, minPair);
            key[i][m] = packed(pattern[i][m]);
        }
    });
    std::unordered_map<uint64_t, uint32_t> id;
    Described d;
    d.hold.resize(classes.size());
    for (size_t i = 0; i < classes.size(); ++i)
        for (unsigned m = 0; m < 32; ++m) {
            const auto [at, added] = id.try_emplace(key[i][m], static_cast<uint32_t>(d.distinct.size()));
            if (added) d.distinct.push_back(pattern[i][m]);
            d.hold[i][m] = at->second;
        }
    return d;
}

// For each distinct description, the first line of a section one of whose
// patterns it fits (-1 none).
std::vector<int> firstLines(const Described& d, const strategy::Section& section) {
    std::vector<int> first(d.distinct.size(), -1);
    for (size_t k = 0; k < d.distinct.size(); ++k)
        for (size_t l = 0; l < section.lines.size() && first[k] < 0; ++l)
            for (const strategy::Pattern& p : section.lines[l].patterns)
                if (holdFits(d.distinct[k], p)) first[k] = static_cast<int>(l);
    return first;
}

struct ClassPlay {
    int line = -1;
    unsigned hold = 0;
};

// The chart played on one class: the first line any hold fits, and the
// best of the holds that fit it.
ClassPlay playClass(const std::array<uint32_t, 32>& hold, const std::vector<int>& first,
                    const std::array<double, 32>& ev) {
    ClassPlay play;
    for (unsigned m = 0; m < 32; ++m) {
        const int l = first[hold[m]];
        if (l >= 0 && (play.line < 0 || l < play.line || (l == play.line && ev[m] > ev[play.hold])))
            play.line = l, play.hold = m;
    }
    return play;
}

// The EV per coin of every hold of five cards, each draw from the other 48
// cards counted with the game's evaluator.
std::array<double, 32> evByEveryDraw(const uint8_t* card, const analysis::Pays& pays) {
    auto engineCard = [](int n) {
        return n == kJoker ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                           : engine::Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(3 + n / 13), 0};
    };
    std::array<double, analysis::kOutcomes> value{};
    for (int o = 0; o < analysis::kOutcomes; ++o) value[o] = analysis::outcomeValue(pays, o);
    std::vector<engine::Card> rest;
    for (int n = 0; n <= kJoker; ++n)
        if (std::find(card, card + 5, n) == card + 5) rest.push_back(engineCard(n));
    std::array<double, 32> ev{};
    for (unsigned m = 0; m < 32; ++m) {
        std::array<engine::Card, 5> five;
        int k = 0;
        for (int j = 0; j < 5; ++j)
            if (m >> j & 1) five[k++] = engineCard(card[j]);
        const int draw = 5 - k;
        std::array<int, 5> at = {0, 1, 2, 3, 4};
        double sum = 0;
        uint64_t draws = 0;
        for (;;) {
            for (int i = 0; i < draw; ++i) five[k + i] = rest[at[i]];
            sum += value[analysis::outcomeOfPacked(engine::packedValueOfCards(five.data()))];
            ++draws;
            int i = draw - 1;
            while (i >= 0 && at[i] == static_cast<int>(rest.size()) - draw + i) --i;
            if (i < 0) break;
            ++at[i];
            for (int t = i + 1; t < draw; ++t) at[t] = at[t - 1] + 1;
        }
        ev[m] = sum / static_cast<double>(draws);
    }
    return ev;
}

analysis::Pays fullPay() {
    analysis::Pays p;
    p.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    p.minPairRank = 12;
    p.coins = 5;
    return p;
}

// The stingy table with a lower paying pair and a bonus, at one coin: the
// high cards and the bonus move.
analysis::Pays lowPair() {
    analysis::Pays p;
    p.payoffs = {1, 2, 3, 4, 5, 15, 40, 100, 200, 500};
    p.minPairRank = 10;  // Jacks
    p.jackpotBonus = 400;
    p.coins = 5;
    return p;
}

}  // namespace

// Every chart, played by the first line whose pattern a hold of the deal
// fits, gives up what it says: in all, line by line and class by class; and
// on a sample of classes, valued by counting every draw, the hold it picks
// gives up what the chart's own play of the class gives up.
TEST(StrategyBruteForce, ChartsPlayedFromTheirLinesCostWhatTheySay) {
    const std::unordered_map<uint64_t, int> own = ownClasses();
    const auto& classes = analysis::dealClasses();
    // The analysis's classes are ours, with our sizes.
    {
        uint64_t deals = 0;
        for (const auto& [key, size] : own) deals += static_cast<uint64_t>(size);
        EXPECT_EQ(deals, analysis::kDeals);
        ASSERT_EQ(classes.size(), own.size());
        std::unordered_map<uint64_t, int> seen;
        for (const auto& c : classes) {
            const uint64_t key = classKey(c.card);
            const auto at = own.find(key);
            ASSERT_NE(at, own.end());
            EXPECT_EQ(c.weight, at->second);
            EXPECT_EQ(++seen[key], 1);
        }
    }
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const double deals = static_cast<double>(analysis::kDeals);
    for (const analysis::Pays& pays : {fullPay(), lowPair()}) {
        SCOPED_TRACE(pays.minPairRank);
        const analysis::ClassHolds values = analysis::valueClassHolds(pays, threads);
        const Described described = describeEveryHold(pays.minPairRank);
        const std::array<strategy::Chart, strategy::kTiers> charts = strategy::buildCharts(pays, threads);
        // The sample: the examples of the two costliest exceptions of each
        // section of each tier, and a class taken as it comes; valued once.
        std::vector<uint32_t> sample = {static_cast<uint32_t>(classes.size() / 3)};
        for (const strategy::Chart& chart : charts)
            for (int s = 0; s < 2; ++s) {
                int taken = 0;
                for (const strategy::Exception& e : chart.exceptions)
                    if (e.section == s && taken++ < 2) sample.push_back(e.example);
            }
        std::sort(sample.begin(), sample.end());
        sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
        std::vector<std::array<double, 32>> counted(sample.size());
        onThreads(sample.size(), [&](size_t k) { counted[k] = evByEveryDraw(classes[sample[k]].card, pays); });

        for (const strategy::Chart& chart : charts) {
            SCOPED_TRACE(strategy::tierName(chart.tier));
            std::array<std::vector<int>, 2> first;
            struct Tally {
                double decides = 0, ev = 0, cost = 0, wrong = 0;
            };
            std::array<std::vector<Tally>, 2> tally;
            for (int s = 0; s < 2; ++s) {
                first[s] = firstLines(described, chart.sections[s]);
                tally[s].resize(chart.sections[s].lines.size());
                for (const strategy::Line& l : chart.sections[s].lines)
                    for (const strategy::Pattern& p : l.patterns) ASSERT_NE(p.family, Family::none) << l.name;
            }
            double best = 0, lost = 0;
            size_t undecided = 0, otherLine = 0, otherEv = 0;
            for (size_t i = 0; i < classes.size(); ++i) {
                const int s = classes[i].card[4] == kJoker;
                const std::array<double, 32>& ev = values.holds[i];
                const ClassPlay play = playClass(described.hold[i], first[s], ev);
                if (play.line < 0) {
                    ++undecided;
                    continue;
                }
                const double top = *std::max_element(ev.begin(), ev.end());
                const double weight = classes[i].weight, loss = top - ev[play.hold];
                best += weight * top;
                lost += weight * loss;
                Tally& t = tally[s][play.line];
                t.decides += weight, t.ev += weight * ev[play.hold], t.cost += weight * loss;
                if (loss > 1e-12) t.wrong += weight;
                otherLine += play.line != chart.classLine[i];
                otherEv += std::abs(ev[chart.classHold[i]] - ev[play.hold]) > 1e-12;
            }
            EXPECT_EQ(undecided, 0u);
            EXPECT_EQ(otherLine, 0u);
            EXPECT_EQ(otherEv, 0u);
            EXPECT_NEAR(chart.bestReturn, best / deals, 1e-12);
            EXPECT_NEAR(chart.cost(), lost / deals, 1e-12);
            double excepted = 0;
            for (const strategy::Exception& e : chart.exceptions) excepted += e.cost;
            EXPECT_NEAR(excepted, lost / deals, 1e-12);
            for (int s = 0; s < 2; ++s)
                for (size_t l = 0; l < tally[s].size(); ++l) {
                    const strategy::LineFigures& f = chart.sections[s].lines[l].figures;
                    const Tally& t = tally[s][l];
                    SCOPED_TRACE(chart.sections[s].lines[l].name);
                    EXPECT_NEAR(f.decides, t.decides / deals, 1e-12);
                    EXPECT_NEAR(f.averageEv, t.decides ? t.ev / t.decides : 0.0, 1e-12);
                    EXPECT_NEAR(f.cost, t.cost / deals, 1e-12);
                    EXPECT_NEAR(f.wrong, t.wrong / deals, 1e-12);
                }
            for (size_t k = 0; k < sample.size(); ++k) {
                const uint32_t i = sample[k];
                const std::array<double, 32>& ev = counted[k];
                const ClassPlay mine = playClass(described.hold[i], first[classes[i].card[4] == kJoker], ev);
                const double top = *std::max_element(ev.begin(), ev.end());
                const auto& stated = values.holds[i];
                EXPECT_EQ(mine.line, chart.classLine[i]) << i;
                EXPECT_NEAR(top - ev[mine.hold], top - ev[chart.classHold[i]], 1e-12) << i;
                EXPECT_NEAR(top - ev[chart.classHold[i]],
                            *std::max_element(stated.begin(), stated.end()) - stated[chart.classHold[i]], 1e-12)
                    << i;
            }
        }
    }
}
