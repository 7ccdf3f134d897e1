#include "strategy/chart.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "analysis/parallel.h"
#include "analysis/paytable.h"
#include "strategy/order.h"
#include "strategy/values.h"

namespace strategy {

namespace {

using analysis::kDeals;
using analysis::kHolds;
using detail::jokerDealt;
using detail::kNoWords;
using detail::kTie;
using detail::Played;
using detail::Values;

// ---------------------------------------------------------------------------
// Building a tier.

// A tier's candidate lines: each hold's own line at the tier's detail, and
// the line of the tier below it too (a wider line can be worth more: "one
// high card" holds the better of an Ace and a King).
struct TierProblem {
    std::vector<Pattern> atoms;
    std::vector<int32_t> atomOfFine;                 // by description: its line at this tier
    std::vector<std::array<int32_t, 5>> alsoOfFine;  // wider lines that take it too (-1: none)
    std::array<detail::Problem, 2> section;
    std::array<std::vector<uint32_t>, 2> group;
    std::array<std::vector<uint64_t>, 2> reading;
};

void buildProblem(const Values& v, Tier tier, TierProblem& t) {
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    std::unordered_map<uint64_t, int> index;
    auto atomOf = [&](const Pattern& a) {
        const auto [it, added] = index.emplace(packPattern(a), static_cast<int>(t.atoms.size()));
        if (added) t.atoms.push_back(a);
        return it->second;
    };
    const size_t described = v.keys->pattern.size();
    t.atomOfFine.resize(described);
    t.alsoOfFine.assign(described, {-1, -1, -1, -1, -1});
    for (size_t f = 0; f < described; ++f) {
        const Pattern& hold = v.keys->pattern[f];
        if (tier != Tier::expert) {
            t.atomOfFine[f] = atomOf(projectPattern(hold, tier));
            if (tier == Tier::intermediate) {
                const int wider = atomOf(projectPattern(hold, Tier::beginner));
                if (wider != t.atomOfFine[f]) t.alsoOfFine[f][0] = wider;
            }
            continue;
        }
        // The expert's lines: the intermediate's, and each of them with one
        // fact about the discards where the hold's family has it.
        const Pattern base = projectPattern(hold, Tier::intermediate);
        const Pattern full = projectPattern(hold, Tier::expert);
        t.atomOfFine[f] = atomOf(base);
        const int wider = atomOf(projectPattern(hold, Tier::beginner));
        if (wider != t.atomOfFine[f]) t.alsoOfFine[f][3] = wider;
        const int whole = atomOf(full);
        if (whole != t.atomOfFine[f] && whole != t.alsoOfFine[f][0] && whole != t.alsoOfFine[f][1] &&
            whole != t.alsoOfFine[f][2])
            t.alsoOfFine[f][4] = whole;
        Pattern q = base;
        if (full.flushPenalty != Penalty::any) q.flushPenalty = full.flushPenalty, t.alsoOfFine[f][0] = atomOf(q);
        q = base;
        if (full.straightPenalty != Penalty::any)
            q.straightPenalty = full.straightPenalty, t.alsoOfFine[f][1] = atomOf(q);
        q = base;
        if (full.highDiscard != Penalty::any) q.highDiscard = full.highDiscard, t.alsoOfFine[f][2] = atomOf(q);
    }
    for (int s = 0; s < 2; ++s) {
        detail::Problem& p = t.section[s];
        p.atoms = static_cast<int>(t.atoms.size());
        Pattern catchAll;
        catchAll.family = Family::nothing;
        catchAll.joker = s == 1;
        p.catchAll = index.at(packPattern(catchAll));
        p.start.reserve(deals.size() + 1);
        p.atom.reserve(v.fine.size() * (tier == Tier::expert ? 4 : 2));
        p.value.reserve(p.atom.capacity());
        p.start.push_back(0);
        // Where each atom stands among the current class's entries.
        std::vector<uint32_t> seenIn(t.atoms.size(), UINT32_MAX), slot(t.atoms.size(), 0);
        for (size_t i = 0; i < deals.size(); ++i) {
            if (jokerDealt(deals[i]) != (s == 1)) continue;
            const double w = deals[i].weight;
            for (uint32_t e = v.start[i]; e < v.start[i + 1]; ++e) {
                const int32_t own = t.atomOfFine[v.fine[e]];
                const std::array<int32_t, 5>& also = t.alsoOfFine[v.fine[e]];
                for (const int32_t a : {own, also[0], also[1], also[2], also[3], also[4]}) {
                    if (a < 0) continue;
                    const size_t at = static_cast<size_t>(a);
                    if (seenIn[at] != i) {
                        seenIn[at] = static_cast<uint32_t>(i);
                        slot[at] = static_cast<uint32_t>(p.atom.size());
                        p.atom.push_back(a);
                        p.value.push_back(w * v.ev[e]);
                    } else {
                        p.value[slot[at]] = std::max(p.value[slot[at]], w * v.ev[e]);
                    }
                }
            }
            p.start.push_back(static_cast<uint32_t>(p.atom.size()));
            p.best.push_back(w * v.best[i]);
            p.size.push_back(w);
        }
        p.indexAtoms();
        for (const Pattern& a : t.atoms) {
            t.group[s].push_back(groupOf(a));
            t.reading[s].push_back(readingKey(a));
        }
    }
}

// Which of the three qualifier facts a pattern leaves open, as cubes over
// (flush, straight, high): each fact with, without or any.
bool cubeHas(const Pattern& cube, const Pattern& hold) {
    auto one = [](Penalty c, Penalty h) { return c == Penalty::any || c == h; };
    return one(cube.flushPenalty, hold.flushPenalty) && one(cube.straightPenalty, hold.straightPenalty) &&
           one(cube.highDiscard, hold.highDiscard);
}

Pattern withoutQualifiers(Pattern p) {
    p.flushPenalty = p.straightPenalty = p.highDiscard = Penalty::any;
    return p;
}

// What a line may take in beside its own holds without changing any
// decision: a hold description whose every class a line above it decides.
struct Decided {
    const std::vector<Pattern>* described = nullptr;
    std::vector<int> last;  // by description: the lowest place deciding a class that has it (-1: none)
};

// A printed line's patterns: the run's atoms made as few as they can be
// without changing what the line holds anywhere. The variants of one hold
// that differ by qualifiers become the fewest cubes that cover them, a
// pattern inside another goes, and a run that has every hold of its group
// (or of its high or low half) becomes one pattern.
std::vector<Pattern> simplifyRun(const std::vector<Pattern>& run, int runStart, const Decided& decided) {
    const std::vector<Pattern>& described = *decided.described;
    std::vector<char> taken(described.size(), 0);
    for (size_t f = 0; f < described.size(); ++f)
        for (const Pattern& r : run) taken[f] = taken[f] || fits(described[f], r);
    // A wider pattern is safe when each hold it adds is decided above.
    auto safe = [&](const Pattern& wide, const std::vector<size_t>& among) {
        for (size_t f : among)
            if (!taken[f] && decided.last[f] >= runStart && fits(described[f], wide)) return false;
        return true;
    };
    std::vector<size_t> every(described.size());
    for (size_t f = 0; f < every.size(); ++f) every[f] = f;
    std::vector<Pattern> out;
    std::vector<bool> done(run.size(), false);
    for (size_t i = 0; i < run.size(); ++i) {
        if (done[i]) continue;
        const Pattern base = withoutQualifiers(run[i]);
        std::vector<Pattern> mine;
        for (size_t j = i; j < run.size(); ++j)
            if (!done[j] && withoutQualifiers(run[j]) == base) mine.push_back(run[j]), done[j] = true;
        std::vector<size_t> near;
        for (size_t f = 0; f < described.size(); ++f)
            if (fits(described[f], base)) near.push_back(f);
        std::vector<bool> covered(mine.size(), false);
        const Penalty values[3] = {Penalty::any, Penalty::without, Penalty::with};
        while (std::find(covered.begin(), covered.end(), false) != covered.end()) {
            Pattern bestCube =
                mine[static_cast<size_t>(std::find(covered.begin(), covered.end(), false) - covered.begin())];
            size_t bestGain = 0;
            for (Penalty fp : values)
                for (Penalty sp : values)
                    for (Penalty hd : values) {
                        Pattern cube = base;
                        cube.flushPenalty = fp, cube.straightPenalty = sp, cube.highDiscard = hd;
                        size_t gain = 0;
                        for (size_t k = 0; k < mine.size(); ++k) gain += !covered[k] && cubeHas(cube, mine[k]);
                        if (gain > bestGain && safe(cube, near)) bestGain = gain, bestCube = cube;
                    }
            for (size_t k = 0; k < mine.size(); ++k)
                if (cubeHas(bestCube, mine[k])) covered[k] = true;
            out.push_back(bestCube);
        }
    }
    // A pattern whose every hold another pattern of the line takes goes.
    auto within = [&](const Pattern& small, const Pattern& big) {
        bool any = false;
        for (const Pattern& d : described)
            if (fits(d, small)) {
                if (!fits(d, big)) return false;
                any = true;
            }
        return any;
    };
    for (size_t i = 0; i < out.size();) {
        bool inside = false;
        for (size_t j = 0; j < out.size() && !inside; ++j)
            inside = j != i && !(out[j] == out[i]) && within(out[i], out[j]);
        if (inside) out.erase(out.begin() + static_cast<long>(i));
        else ++i;
    }
    // The whole group, or its high or low half, in one pattern.
    auto tryWhole = [&](const Pattern& wide) {
        for (const Pattern& o : out)
            if (!within(o, wide)) return false;
        if (!safe(wide, every)) return false;
        out = {wide};
        return true;
    };
    if (out.size() > 1) {
        Pattern wide;
        wide.family = out[0].family;
        wide.joker = out[0].joker;
        wide.cards = out[0].family == Family::pat ? -1 : out[0].cards;
        if (!tryWhole(wide) && (wide.family == Family::pair || wide.family == Family::single)) {
            for (int8_t high : {int8_t{1}, int8_t{0}}) {
                wide.high = high;
                if (tryWhole(wide)) break;
            }
        }
    }
    return out;
}

struct Built {
    std::array<Section, 2> sections;
};

// The patterns as a line's name lists them: a tier that speaks of ranks
// names the ranks a beginner's "high" or "low" stands for, where they are
// few ("Pair of A, K" for "Pair: high").
std::vector<Pattern> namedPatterns(const std::vector<Pattern>& patterns, Tier tier,
                                   const std::vector<Pattern>& described, const std::vector<char>& takenAbove) {
    if (tier == Tier::beginner) return patterns;
    std::vector<Pattern> out;
    for (const Pattern& p : patterns) {
        const bool ranked = p.family == Family::pair || p.family == Family::single || p.family == Family::royal ||
                            p.family == Family::highCards;
        // The ranks of the holds it takes that no line above has taken.
        // A pattern open to every rank keeps its short name unless lines
        // above have taken some.
        std::vector<uint16_t> sets;
        bool some = false;
        if (ranked && p.ranks == 0)
            for (size_t f = 0; f < described.size(); ++f) {
                if (!fits(described[f], p)) continue;
                some = some || takenAbove[f];
                if (!takenAbove[f] && std::find(sets.begin(), sets.end(), described[f].ranks) == sets.end())
                    sets.push_back(described[f].ranks);
            }
        if (sets.empty() || sets.size() > 8 || (!some && p.high < 0)) {
            out.push_back(p);
            continue;
        }
        std::sort(sets.begin(), sets.end(), std::greater<>());
        for (uint16_t r : sets) {
            Pattern named = p;
            named.ranks = r;
            named.high = -1;
            out.push_back(named);
        }
    }
    return out;
}

Built linesOf(const TierProblem& t, const std::array<std::vector<int>, 2>& orders, const Values& v, Tier tier) {
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    Built b;
    for (int s = 0; s < 2; ++s) {
        b.sections[s].joker = s == 1;
        const detail::Problem& p = t.section[s];
        const std::vector<int>& order = orders[s];
        std::vector<int> pos(t.atoms.size(), INT_MAX);
        for (size_t k = 0; k < order.size(); ++k) pos[order[k]] = static_cast<int>(k);
        Decided decided;
        decided.described = &v.keys->pattern;
        decided.last.assign(v.keys->pattern.size(), -1);
        size_t c = 0;
        for (size_t i = 0; i < deals.size(); ++i) {
            if (jokerDealt(deals[i]) != (s == 1)) continue;
            int at = INT_MAX;
            for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e) at = std::min(at, pos[p.atom[e]]);
            for (uint32_t e = v.start[i]; e < v.start[i + 1]; ++e)
                decided.last[v.fine[e]] = std::max(decided.last[v.fine[e]], at);
            ++c;
        }
        std::vector<char> takenAbove(v.keys->pattern.size(), 0);
        for (size_t k = 0; k < order.size();) {
            size_t end = k;
            std::vector<Pattern> run;
            while (end < order.size() && t.group[s][order[end]] == t.group[s][order[k]])
                run.push_back(t.atoms[order[end++]]);
            Line line;
            line.patterns = simplifyRun(run, static_cast<int>(k), decided);
            line.name = lineName(namedPatterns(line.patterns, tier, v.keys->pattern, takenAbove));
            for (size_t f = 0; f < takenAbove.size(); ++f)
                for (const Pattern& q : line.patterns) takenAbove[f] = takenAbove[f] || fits(v.keys->pattern[f], q);
            b.sections[s].lines.push_back(std::move(line));
            k = end;
        }
    }
    return b;
}

void addFigures(Chart& chart, const Values& v, const Played& played) {
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    const double total = static_cast<double>(kDeals);
    std::array<std::vector<double>, 2> evSum;
    for (int s = 0; s < 2; ++s) evSum[s].assign(chart.sections[s].lines.size(), 0);
    std::map<std::tuple<int, int, int, std::string>, Exception> groups;
    std::map<std::tuple<int, int, int, std::string>, double> exampleLoss;
    for (size_t i = 0; i < deals.size(); ++i) {
        const int s = jokerDealt(deals[i]) ? 1 : 0;
        const double w = deals[i].weight;
        Line& line = chart.sections[s].lines[played.line[i]];
        const double loss = v.best[i] - played.ev[i];
        line.figures.decides += w;
        evSum[s][played.line[i]] += w * played.ev[i];
        if (loss <= kTie) continue;
        line.figures.cost += w * loss;
        line.figures.wrong += w;
        // The line of the best hold: of the holds tied for best, one the
        // chart has a line for, the earliest.
        int should = -1;
        unsigned shouldMask = v.bestMask[i];
        std::string name;
        const std::array<engine::Card, 5> cards = cardsOfClass(static_cast<uint32_t>(i));
        for (unsigned m : detail::tieOrder()) {
            if (v.all[i][m] < v.best[i] - kTie) continue;
            const int l = lineOfHold(chart, cards.data(), m);
            if (l >= 0 && (should < 0 || l < should)) should = l, shouldMask = m;
            if (name.empty()) {
                const uint16_t f = v.keys->fineOf[i * kHolds + m];
                name =
                    f == kNoWords ? "a hold of no line" : patternName(projectPattern(v.keys->pattern[f], chart.tier));
            }
        }
        if (should >= 0) name = chart.sections[s].lines[should].name;
        const auto key =
            std::make_tuple(s, static_cast<int>(played.line[i]), should, should >= 0 ? std::string() : name);
        Exception& e = groups[key];
        e.section = s;
        e.played = played.line[i];
        e.should = should;
        e.shouldName = name;
        e.share += w / total;
        e.cost += w * loss / total;
        double& worst = exampleLoss[key];
        if (w * loss > worst)
            worst = w * loss, e.example = static_cast<uint32_t>(i), e.exampleBest = static_cast<uint8_t>(shouldMask);
    }
    for (int s = 0; s < 2; ++s)
        for (size_t l = 0; l < chart.sections[s].lines.size(); ++l) {
            LineFigures& f = chart.sections[s].lines[l].figures;
            f.averageEv = f.decides > 0 ? evSum[s][l] / f.decides : 0;
            f.decides /= total;
            f.cost /= total;
            f.wrong /= total;
        }
    for (auto& [key, e] : groups) chart.exceptions.push_back(e);
    std::stable_sort(chart.exceptions.begin(), chart.exceptions.end(),
                     [](const Exception& a, const Exception& b) { return a.cost > b.cost; });
}

Chart finishChart(const Values& v, Tier tier, std::array<Section, 2> sections, unsigned threads) {
    Chart chart;
    chart.pays = v.pays;
    chart.tier = tier;
    chart.sections = std::move(sections);
    const Played played = detail::playSections(v, chart.sections, threads);
    chart.bestReturn = detail::returnOf(v.best);
    chart.chartReturn = detail::returnOf(played.ev);
    chart.classLine = played.line;
    chart.classHold = played.hold;
    addFigures(chart, v, played);
    return chart;
}

// What a qualified line must gain, per coin bet, to come onto the expert's
// list from the intermediate's (0.00003 % of the return).
constexpr double kQualifierPrice = 3e-7;

// By atom of a tier, the atom of the coarser tier that stands for it: the
// same line where the coarser tier has it, else the coarser line of its holds.
std::vector<int> parentsOf(const TierProblem& fine, const TierProblem& coarse) {
    std::unordered_map<uint64_t, int> coarseIndex;
    for (size_t a = 0; a < coarse.atoms.size(); ++a)
        coarseIndex.emplace(packPattern(coarse.atoms[a]), static_cast<int>(a));
    std::vector<int> parent(fine.atoms.size(), -1);
    for (size_t f = 0; f < fine.atomOfFine.size(); ++f) {
        for (int a : fine.alsoOfFine[f])
            if (a >= 0 && parent[static_cast<size_t>(a)] < 0) parent[static_cast<size_t>(a)] = coarse.atomOfFine[f];
        if (parent[static_cast<size_t>(fine.atomOfFine[f])] < 0)
            parent[static_cast<size_t>(fine.atomOfFine[f])] = coarse.atomOfFine[f];
    }
    for (size_t a = 0; a < fine.atoms.size(); ++a) {
        const auto it = coarseIndex.find(packPattern(fine.atoms[a]));
        if (it != coarseIndex.end()) parent[a] = it->second;
    }
    return parent;
}

// The searched order of one tier made a chart: the expert's qualifiers only
// where they pay, the line caps, the printed lines and their figures.
Chart finishTier(const Values& v, TierProblem& t, std::array<std::vector<int>, 2> order, Tier tier, unsigned threads) {
    std::vector<detail::Listing> parts(2);
    for (int s = 0; s < 2; ++s) {
        parts[s] = {&t.section[s], order[s], t.group[s], t.reading[s]};
        // The cap of each section, then of both.
        std::vector<detail::Listing> one = {parts[s]};
        detail::fitLineBudget(one, sectionLineCap(tier));
        parts[s] = one[0];
    }
    detail::fitLineBudget(parts, totalLineCap(tier));
    Built built = linesOf(t, {parts[0].order, parts[1].order}, v, tier);
    return finishChart(v, tier, std::move(built.sections), threads);
}

std::array<Chart, kTiers> buildTiers(const Values& v, Tier last, bool everyTier, unsigned threads) {
    // The tiers up to the one asked for: each searched from its lines'
    // average EV and from the order of the tier below, the better kept.
    const size_t tiers = static_cast<size_t>(last) + 1;
    std::vector<TierProblem> problems(tiers);
    analysis::detail::parallelFor(threads, tiers,
                                  [&](size_t k, unsigned) { buildProblem(v, static_cast<Tier>(k), problems[k]); });
    std::vector<std::array<std::vector<int>, 2>> orders(tiers);
    for (size_t k = 0; k < tiers; ++k) {
        const Tier tier = static_cast<Tier>(k);
        const std::vector<int> parent = k ? parentsOf(problems[k], problems[k - 1]) : std::vector<int>{};
        // The expert's lines with a qualifier.
        std::vector<char> qualified(problems[k].atoms.size(), 0);
        for (size_t a = 0; a < qualified.size(); ++a)
            qualified[a] = !(withoutQualifiers(problems[k].atoms[a]) == problems[k].atoms[a]);
        const double price = kQualifierPrice * static_cast<double>(kDeals);
        // Two starts for each section, the better kept: the lines' average
        // EV, and the tier below's order. From the intermediate's order a
        // qualified line comes onto the expert's list only where it pays
        // (gains more than the price).
        std::vector<std::pair<int, int>> starts;  // (section, 0 average / 1 below)
        for (int s = 0; s < 2; ++s) {
            starts.push_back({s, 0});
            if (k) starts.push_back({s, 1});
        }
        std::vector<std::vector<int>> tried(starts.size());
        analysis::detail::parallelFor(threads, starts.size(), [&](size_t task, unsigned) {
            const auto [s, below] = starts[task];
            const detail::Problem& p = problems[k].section[s];
            tried[task] = below ? detail::startFrom(p, orders[k - 1][s], parent, problems[k - 1].section[s].atoms,
                                                    problems[k - 1].section[s].catchAll)
                                : detail::averageStart(p);
            if (tier == Tier::expert && below) {
                std::vector<int> plain, extra;
                for (int a : tried[task]) (qualified[static_cast<size_t>(a)] ? extra : plain).push_back(a);
                plain.insert(plain.end(), extra.begin(), extra.end());
                tried[task] = std::move(plain);
                detail::improveOrder(p, tried[task], &qualified, price);
            } else {
                detail::improveOrder(p, tried[task]);
            }
        });
        for (size_t task = 0; task < starts.size(); ++task) {
            const int s = starts[task].first;
            const detail::Problem& p = problems[k].section[s];
            if (orders[k][s].empty() || detail::orderLoss(p, tried[task]) < detail::orderLoss(p, orders[k][s]) - 1e-9)
                orders[k][s] = tried[task];
        }
    }
    // Then each tier wanted: qualifiers, the line caps, the printed lines.
    std::array<Chart, kTiers> out;
    const size_t from = everyTier ? 0 : tiers - 1;
    analysis::detail::parallelFor(threads, tiers - from, [&](size_t task, unsigned) {
        const size_t k = from + task;
        out[k] = finishTier(v, problems[k], orders[k], static_cast<Tier>(k), threads);
    });
    return out;
}

}  // namespace

int sectionLineCap(Tier tier) { return tier == Tier::beginner ? 20 : 60; }
int totalLineCap(Tier tier) { return tier == Tier::beginner ? 40 : tier == Tier::intermediate ? 65 : 100; }

Chart buildChart(const analysis::Pays& pays, Tier tier, unsigned threads) {
    threads = detail::threadsOf(threads);
    const auto v = detail::makeValues(pays, threads);
    return std::move(buildTiers(*v, tier, false, threads)[static_cast<size_t>(tier)]);
}

std::array<Chart, kTiers> buildCharts(const analysis::Pays& pays, unsigned threads) {
    threads = detail::threadsOf(threads);
    const auto v = detail::makeValues(pays, threads);
    return buildTiers(*v, Tier::expert, true, threads);
}

Chart chartOf(const analysis::Pays& pays, Tier tier, std::array<Section, 2> sections, unsigned threads) {
    threads = detail::threadsOf(threads);
    const auto v = detail::makeValues(pays, threads);
    return finishChart(*v, tier, std::move(sections), threads);
}

double returnOfSections(const analysis::Pays& pays, const std::array<Section, 2>& sections, unsigned threads) {
    threads = detail::threadsOf(threads);
    const auto v = detail::makeValues(pays, threads);
    return detail::returnOf(detail::playSections(*v, sections, threads).ev);
}

namespace {

bool samePays(const analysis::Pays& a, const analysis::Pays& b) {
    return a.payoffs == b.payoffs && a.minPairRank == b.minPairRank && a.jackpotBonus == b.jackpotBonus &&
           a.coinValue == b.coinValue && a.coins == b.coins;
}

struct Cached {
    analysis::Pays pays;
    std::shared_ptr<const std::array<Chart, kTiers>> charts;
};
std::mutex cacheMutex;
std::vector<Cached> cache;  // the last asked for last
constexpr size_t kCached = 4;

}  // namespace

std::shared_ptr<const std::array<Chart, kTiers>> chartsFor(const analysis::Pays& pays) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    for (size_t k = 0; k < cache.size(); ++k)
        if (samePays(cache[k].pays, pays)) {
            std::rotate(cache.begin() + static_cast<long>(k), cache.begin() + static_cast<long>(k) + 1, cache.end());
            return cache.back().charts;
        }
    if (cache.size() == kCached) cache.erase(cache.begin());
    cache.push_back({pays, std::make_shared<const std::array<Chart, kTiers>>(buildCharts(pays))});
    return cache.back().charts;
}

std::shared_ptr<const Chart> chartFor(const analysis::Pays& pays, Tier tier) {
    const auto all = chartsFor(pays);
    return std::shared_ptr<const Chart>(all, &(*all)[static_cast<size_t>(tier)]);
}

std::shared_ptr<const Chart> builtChart(const analysis::Pays& pays, Tier tier) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    for (const Cached& c : cache)
        if (samePays(c.pays, pays))
            return std::shared_ptr<const Chart>(c.charts, &(*c.charts)[static_cast<size_t>(tier)]);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Lookups.

namespace {

int cardNumber(const engine::Card& c) { return c.rank == engine::kJokerRank ? 52 : (c.suit - 3) * 13 + (c.rank - 1); }

uint64_t packCards(const uint8_t* card) {
    uint64_t k = 0;
    for (int j = 0; j < 5; ++j) k = k << 8 | card[j];
    return k;
}

const std::unordered_map<uint64_t, uint32_t>& classIndex() {
    static const std::unordered_map<uint64_t, uint32_t> index = [] {
        std::unordered_map<uint64_t, uint32_t> m;
        const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
        m.reserve(deals.size());
        for (size_t i = 0; i < deals.size(); ++i) m.emplace(packCards(deals[i].card), static_cast<uint32_t>(i));
        return m;
    }();
    return index;
}

}  // namespace

ClassOfHand classOfHand(const engine::Card* five) {
    // The suits renamed by their rank sets, largest first, as the classes
    // are listed.
    uint16_t sets[4] = {};
    for (int j = 0; j < 5; ++j)
        if (five[j].rank != engine::kJokerRank)
            sets[five[j].suit - 3] |= static_cast<uint16_t>(1u << (five[j].rank - 1));
    int bySet[4] = {0, 1, 2, 3};
    std::stable_sort(bySet, bySet + 4, [&](int a, int b) { return sets[a] > sets[b]; });
    int renamed[4] = {};
    for (int k = 0; k < 4; ++k) renamed[bySet[k]] = k;
    uint8_t card[5], sorted[5];
    for (int j = 0; j < 5; ++j) {
        const int n = cardNumber(five[j]);
        card[j] = static_cast<uint8_t>(n == 52 ? 52 : 13 * renamed[n / 13] + n % 13);
        sorted[j] = card[j];
    }
    std::sort(sorted, sorted + 5);
    ClassOfHand out;
    out.index = classIndex().at(packCards(sorted));
    for (int j = 0; j < 5; ++j) out.place[j] = static_cast<uint8_t>(std::find(sorted, sorted + 5, card[j]) - sorted);
    return out;
}

unsigned toClassHold(const ClassOfHand& c, unsigned handMask) {
    unsigned m = 0;
    for (int j = 0; j < 5; ++j)
        if (handMask >> j & 1) m |= 1u << c.place[j];
    return m;
}

unsigned toHandHold(const ClassOfHand& c, unsigned classMask) {
    unsigned m = 0;
    for (int j = 0; j < 5; ++j)
        if (classMask >> c.place[j] & 1) m |= 1u << j;
    return m;
}

std::array<engine::Card, 5> cardsOfClass(uint32_t classIndex, const std::array<int, 4>& suitOf) {
    const analysis::DealClass& d = analysis::dealClasses().at(classIndex);
    std::array<engine::Card, 5> out{};
    for (int j = 0; j < 5; ++j) {
        const int n = d.card[j];
        out[j] = n == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 1}
                         : engine::Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(3 + suitOf[n / 13]), 1};
    }
    return out;
}

Play playOf(const Chart& chart, const engine::Card* five) {
    const ClassOfHand c = classOfHand(five);
    Play p;
    p.section = analysis::dealClasses()[c.index].card[4] == 52 ? 1 : 0;
    p.line = chart.classLine.at(c.index);
    p.hold = toHandHold(c, chart.classHold.at(c.index));
    return p;
}

int lineOfHold(const Chart& chart, const engine::Card* five, unsigned mask) {
    uint8_t card[5];
    bool joker = false;
    for (int j = 0; j < 5; ++j) {
        card[j] = static_cast<uint8_t>(cardNumber(five[j]));
        joker = joker || card[j] == 52;
    }
    const Pattern hold = describeHold(card, mask & 31u, chart.pays.minPairRank);
    if (hold.family == Family::none) return -1;
    const Section& s = chart.sections[joker ? 1 : 0];
    for (size_t l = 0; l < s.lines.size(); ++l)
        for (const Pattern& p : s.lines[l].patterns)
            if (fits(hold, p)) return static_cast<int>(l);
    return -1;
}

std::vector<uint32_t> classesDecidedBy(const Chart& chart, int section, int line) {
    std::vector<uint32_t> out;
    const std::vector<analysis::DealClass>& deals = analysis::dealClasses();
    for (size_t i = 0; i < deals.size(); ++i)
        if ((jokerDealt(deals[i]) ? 1 : 0) == section && chart.classLine[i] == line)
            out.push_back(static_cast<uint32_t>(i));
    return out;
}

}  // namespace strategy
