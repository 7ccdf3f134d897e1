#include "strategy/order.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace strategy::detail {

void Problem::indexAtoms() {
    const size_t entries = atom.size();
    atomStart.assign(static_cast<size_t>(atoms) + 1, 0);
    for (size_t e = 0; e < entries; ++e) ++atomStart[static_cast<size_t>(atom[e]) + 1];
    for (int a = 0; a < atoms; ++a) atomStart[a + 1] += atomStart[a];
    atomClass.resize(entries);
    atomValue.resize(entries);
    // One pass in entry order: each entry's class and value go straight to
    // its atom's place (the entries run to tens of millions: no index of
    // them is kept beside).
    std::vector<uint32_t> fill(atomStart.begin(), atomStart.end() - 1);
    for (size_t c = 0; c + 1 < start.size(); ++c)
        for (uint32_t e = start[c]; e < start[c + 1]; ++e) {
            const uint32_t k = fill[static_cast<size_t>(atom[e])]++;
            atomClass[k] = static_cast<uint32_t>(c);
            atomValue[k] = value[e];
        }
}

namespace {

std::vector<int> positionsOf(const Problem& p, const std::vector<int>& order) {
    std::vector<int> pos(static_cast<size_t>(p.atoms), INT_MAX);
    for (size_t i = 0; i < order.size(); ++i) pos[static_cast<size_t>(order[i])] = static_cast<int>(i);
    return pos;
}

// A class's first and second listed lines and their values.
struct Ranked {
    int32_t first = -1, second = -1;
    double firstValue = 0, secondValue = 0;
};

// The working state of one search: the order, each atom's place, and each
// class's first and second listed lines.
struct Walk {
    const Problem& p;
    std::vector<int> order, pos;
    std::vector<Ranked> ranked;
    std::vector<double> bucket, suffix;
    // Lines that come onto the list only for a gain above the price.
    const std::vector<char>* optional = nullptr;
    double price = 0;

    Walk(const Problem& problem, std::vector<int> start) : p(problem), order(std::move(start)) {
        pos = positionsOf(p, order);
        const size_t classes = p.start.size() - 1;
        ranked.assign(classes, Ranked{});
        for (size_t c = 0; c < classes; ++c) rank(c);
    }

    void rank(size_t c) {
        uint32_t f = kNone, s = kNone;
        int pf = INT_MAX, ps = INT_MAX;
        for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e) {
            const int q = pos[static_cast<size_t>(p.atom[e])];
            if (q < pf) {
                s = f, ps = pf;
                f = e, pf = q;
            } else if (q < ps) {
                s = e, ps = q;
            }
        }
        Ranked& r = ranked[c];
        r.first = pf == INT_MAX ? -1 : p.atom[f];
        r.firstValue = pf == INT_MAX ? 0 : p.value[f];
        r.second = ps == INT_MAX ? -1 : p.atom[s];
        r.secondValue = ps == INT_MAX ? 0 : p.value[s];
    }

    // The value of the classes that have line `a` with it inserted at each
    // place among the others (at q: before the line now at q, skipping a
    // itself; at the last place, after the catch-all, where it decides
    // nothing), up to a constant.
    const std::vector<double>& placeValues(int a) {
        const int from = pos[static_cast<size_t>(a)];
        const int n = static_cast<int>(order.size());
        bucket.assign(static_cast<size_t>(n), 0.0);
        const uint32_t end = p.atomStart[static_cast<size_t>(a) + 1];
        for (uint32_t k = p.atomStart[static_cast<size_t>(a)]; k < end; ++k) {
            const Ranked& r = ranked[p.atomClass[k]];
            const bool mine = r.first == a;
            const int32_t other = mine ? r.second : r.first;
            if (other < 0) continue;
            int q = pos[static_cast<size_t>(other)];
            if (q > from) --q;
            bucket[static_cast<size_t>(q)] += p.atomValue[k] - (mine ? r.secondValue : r.firstValue);
        }
        suffix.resize(static_cast<size_t>(n));
        double run = 0;
        for (int q = n - 1; q >= 0; --q) {
            run += bucket[static_cast<size_t>(q)];
            suffix[static_cast<size_t>(q)] = run;
        }
        return suffix;
    }

    // Moves line `a` to the place that gains most; true when it moved.
    bool moveBest(int a) {
        const int from = pos[static_cast<size_t>(a)];
        if (from == INT_MAX || a == p.catchAll) return false;
        const std::vector<double>& value = placeValues(a);
        const double here = value[static_cast<size_t>(from)];
        const int catchAll = pos[static_cast<size_t>(p.catchAll)];
        const bool priced = optional && (*optional)[static_cast<size_t>(a)] && from > catchAll;
        double bestGain = 0;
        int bestAt = from;
        for (size_t q = 0; q < value.size(); ++q) {
            // What a move must gain: a hair, or the price to come onto the list.
            const double gain = value[q] - here - (priced && static_cast<int>(q) <= catchAll ? price : 0);
            if (gain > bestGain + 1e-9) bestGain = gain, bestAt = static_cast<int>(q);
        }
        if (bestAt == from) return false;
        moveTo(a, bestAt);
        return true;
    }

    void moveTo(int a, int to) {
        const int from = pos[static_cast<size_t>(a)];
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, a);
        const int lo = std::min(from, to), hi = std::max(from, to);
        for (int i = lo; i <= hi; ++i) pos[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
        for (uint32_t k = p.atomStart[static_cast<size_t>(a)]; k < p.atomStart[static_cast<size_t>(a) + 1]; ++k)
            rank(p.atomClass[k]);
    }

    void improve() {
        for (bool moved = true; moved;) {
            moved = false;
            const std::vector<int> lines = order;
            for (int a : lines) moved = moveBest(a) || moved;
        }
    }
};

// Lines by their average EV where they can be held, best first. A line
// that does worse on average than the catch-all in the same classes starts
// below it: among lines that meet in nearly every deal (single cards), no
// one of them could leave on its own.
std::vector<int> byAverage(const Problem& p) {
    const size_t atoms = static_cast<size_t>(p.atoms);
    std::vector<double> sum(atoms, 0), weight(atoms, 0), overCatchAll(atoms, 0);
    const size_t classes = p.start.size() - 1;
    for (size_t c = 0; c < classes; ++c) {
        double catchAll = 0;
        for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e)
            if (p.atom[e] == p.catchAll) catchAll = p.value[e];
        for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e) {
            const size_t a = static_cast<size_t>(p.atom[e]);
            sum[a] += p.value[e];
            weight[a] += p.size[c];
            overCatchAll[a] += p.value[e] - catchAll;
        }
    }
    std::vector<int> above, below;
    for (int a = 0; a < p.atoms; ++a) {
        if (a == p.catchAll || weight[static_cast<size_t>(a)] == 0) continue;
        (overCatchAll[static_cast<size_t>(a)] >= 0 ? above : below).push_back(a);
    }
    auto byEv = [&](int x, int y) {
        return sum[static_cast<size_t>(x)] / weight[static_cast<size_t>(x)] >
               sum[static_cast<size_t>(y)] / weight[static_cast<size_t>(y)];
    };
    std::stable_sort(above.begin(), above.end(), byEv);
    std::stable_sort(below.begin(), below.end(), byEv);
    above.push_back(p.catchAll);
    above.insert(above.end(), below.begin(), below.end());
    return above;
}

}  // namespace

double orderLoss(const Problem& p, const std::vector<int>& order) {
    const std::vector<int> pos = positionsOf(p, order);
    double loss = 0;
    const size_t classes = p.start.size() - 1;
    for (size_t c = 0; c < classes; ++c) {
        int at = INT_MAX;
        double v = 0;
        for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e) {
            const int q = pos[static_cast<size_t>(p.atom[e])];
            if (q < at) at = q, v = p.value[e];
        }
        loss += p.best[c] - v;
    }
    return loss;
}

void improveOrder(const Problem& p, std::vector<int>& order, const std::vector<char>* optional, double price) {
    Walk w(p, order);
    w.optional = optional;
    w.price = price;
    w.improve();
    order = std::move(w.order);
}

std::vector<int> averageStart(const Problem& p) { return byAverage(p); }

std::vector<int> startFrom(const Problem& p, const std::vector<int>& coarse, const std::vector<int>& parent,
                           int coarseAtoms, int coarseCatchAll) {
    std::vector<int> coarsePos(static_cast<size_t>(coarseAtoms), INT_MAX);
    for (size_t k = 0; k < coarse.size(); ++k) coarsePos[static_cast<size_t>(coarse[k])] = static_cast<int>(k);
    const std::vector<int> average = byAverage(p);
    std::vector<int> rank(static_cast<size_t>(p.atoms), INT_MAX);
    for (size_t k = 0; k < average.size(); ++k) rank[static_cast<size_t>(average[k])] = static_cast<int>(k);
    // The coarse order's last line is its catch-all: a parent below it is
    // not listed.
    const int listed = coarse.empty() ? 0 : coarsePos[static_cast<size_t>(coarseCatchAll)];
    auto placeOf = [&](int a) {
        if (a == p.catchAll) return INT_MAX - 1;  // below every listed parent, above the unlisted
        const int up = parent[static_cast<size_t>(a)];
        return up < 0 || coarsePos[static_cast<size_t>(up)] >= listed ? INT_MAX : coarsePos[static_cast<size_t>(up)];
    };
    std::vector<int> order = average;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int px = placeOf(x), py = placeOf(y);
        return px != py ? px < py : rank[static_cast<size_t>(x)] < rank[static_cast<size_t>(y)];
    });
    return order;
}

}  // namespace strategy::detail

namespace strategy::detail {

namespace {

// The atoms that decide some class, and the pairs that must keep their order
// for every class to be decided as it is: a class's deciding line above
// every other line it has.
struct Precedence {
    size_t row = 0;
    std::vector<uint64_t> bits;
    std::vector<int> kept;            // in the given order
    std::vector<double> value, size;  // by atom: over the classes it decides
    bool before(int a, int b) const {
        return bits[static_cast<size_t>(a) * row + static_cast<size_t>(b) / 64] >> (b % 64) & 1;
    }
};

Precedence precedenceOf(const Problem& p, const std::vector<int>& order) {
    const std::vector<int> pos = positionsOf(p, order);
    const size_t atoms = static_cast<size_t>(p.atoms);
    Precedence out;
    out.row = (atoms + 63) / 64;
    out.bits.assign(atoms * out.row, 0);
    std::vector<char> decides(atoms, 0);
    out.value.assign(atoms, 0);
    out.size.assign(atoms, 0);
    const size_t classes = p.start.size() - 1;
    for (size_t c = 0; c < classes; ++c) {
        int at = INT_MAX, d = -1;
        double v = 0;
        for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e) {
            const int q = pos[static_cast<size_t>(p.atom[e])];
            if (q < at) at = q, d = p.atom[e], v = p.value[e];
        }
        if (d < 0) continue;
        decides[static_cast<size_t>(d)] = 1;
        out.value[static_cast<size_t>(d)] += v;
        out.size[static_cast<size_t>(d)] += p.size[c];
        for (uint32_t e = p.start[c]; e < p.start[c + 1]; ++e) {
            const size_t x = static_cast<size_t>(p.atom[e]);
            if (static_cast<int>(x) != d && pos[x] != INT_MAX)
                out.bits[static_cast<size_t>(d) * out.row + x / 64] |= uint64_t{1} << (x % 64);
        }
    }
    // The catch-all stays, last, though lines above may take every deal.
    for (int a : order)
        if (decides[static_cast<size_t>(a)] || a == p.catchAll) out.kept.push_back(a);
    return out;
}

// A topological order of the kept atoms: the current group goes on while one
// of its members is free (the one read first), else `next` picks.
template <typename Next>
std::vector<int> emit(const Problem& p, const Precedence& pr, const std::vector<uint32_t>& group,
                      const std::vector<uint64_t>& reading, const Next& next) {
    const size_t atoms = static_cast<size_t>(p.atoms);
    std::vector<int> indegree(atoms, 0);
    for (int a : pr.kept)
        for (int b : pr.kept)
            if (pr.before(a, b)) ++indegree[static_cast<size_t>(b)];
    std::vector<int> out;
    std::vector<char> done(atoms, 0);
    std::vector<int> free;
    uint32_t current = UINT32_MAX;
    while (out.size() < pr.kept.size()) {
        free.clear();
        for (int a : pr.kept)
            if (!done[static_cast<size_t>(a)] && indegree[static_cast<size_t>(a)] == 0) free.push_back(a);
        int pick = -1;
        for (int a : free)
            if (group[static_cast<size_t>(a)] == current &&
                (pick < 0 || reading[static_cast<size_t>(a)] > reading[static_cast<size_t>(pick)]))
                pick = a;
        if (pick < 0) {
            // A new group: `next` chooses it, its free member read first starts it.
            const uint32_t g = group[static_cast<size_t>(next(free))];
            for (int a : free)
                if (group[static_cast<size_t>(a)] == g &&
                    (pick < 0 || reading[static_cast<size_t>(a)] > reading[static_cast<size_t>(pick)]))
                    pick = a;
        }
        done[static_cast<size_t>(pick)] = 1;
        current = group[static_cast<size_t>(pick)];
        out.push_back(pick);
        for (int b : pr.kept)
            if (pr.before(pick, b)) --indegree[static_cast<size_t>(b)];
    }
    return out;
}

}  // namespace

int runsOf(const std::vector<int>& order, const std::vector<uint32_t>& group) {
    int runs = 0;
    for (size_t k = 0; k < order.size(); ++k)
        runs += k == 0 || group[static_cast<size_t>(order[k])] != group[static_cast<size_t>(order[k - 1])];
    return runs;
}

std::vector<int> regroup(const Problem& p, const std::vector<int>& order, const std::vector<uint32_t>& group,
                         const std::vector<uint64_t>& reading) {
    const Precedence pr = precedenceOf(p, order);
    // Two ways of choosing the next group: the line that stood first, or
    // the group with the most members free; the one that prints fewer lines.
    const std::vector<int> first =
        emit(p, pr, group, reading, [](const std::vector<int>& free) { return free.front(); });
    const std::vector<int> widest = emit(p, pr, group, reading, [&](const std::vector<int>& free) {
        int pick = free.front(), most = 0;
        for (int a : free) {
            int n = 0;
            for (int b : free) n += group[static_cast<size_t>(b)] == group[static_cast<size_t>(a)];
            if (n > most) most = n, pick = a;
        }
        return pick;
    });
    const std::vector<int>& chosen = runsOf(widest, group) < runsOf(first, group) ? widest : first;
    // Whole runs then in the order of the EV of the deals they decide,
    // highest first, where nothing they decide stands in the way.
    std::vector<std::vector<int>> runs;
    for (size_t k = 0; k < chosen.size(); ++k) {
        if (k == 0 || group[static_cast<size_t>(chosen[k])] != group[static_cast<size_t>(chosen[k - 1])])
            runs.emplace_back();
        runs.back().push_back(chosen[k]);
    }
    const size_t n = runs.size();
    std::vector<double> average(n, 0);
    for (size_t r = 0; r < n; ++r) {
        double v = 0, w = 0;
        for (int a : runs[r]) v += pr.value[static_cast<size_t>(a)], w += pr.size[static_cast<size_t>(a)];
        average[r] = w > 0 ? v / w : 0;
    }
    std::vector<int> indegree(n, 0);
    std::vector<std::vector<size_t>> after(n);
    for (size_t r = 0; r < n; ++r)
        for (size_t q = 0; q < n; ++q) {
            if (q == r) continue;
            bool edge = false;
            for (int a : runs[r])
                for (int b : runs[q]) edge = edge || pr.before(a, b);
            if (edge) after[r].push_back(q), ++indegree[q];
        }
    std::vector<int> out;
    std::vector<char> done(n, 0);
    for (size_t emitted = 0; emitted < n; ++emitted) {
        size_t pick = n;
        for (size_t r = 0; r < n; ++r)
            if (!done[r] && indegree[r] == 0 && (pick == n || average[r] > average[pick])) pick = r;
        done[pick] = 1;
        out.insert(out.end(), runs[pick].begin(), runs[pick].end());
        for (size_t q : after[pick]) --indegree[q];
    }
    return out;
}

void fitLineBudget(std::vector<Listing>& parts, int cap) {
    for (;;) {
        int total = 0;
        for (Listing& part : parts) {
            part.order = regroup(*part.problem, part.order, part.group, part.reading);
            total += runsOf(part.order, part.group);
        }
        if (total <= cap) return;
        // The step that gives up least per printed line saved: a run left
        // out, or a line alone in its run moved next to others of its group.
        double bestScore = INFINITY;
        size_t bestPart = 0;
        std::vector<int> bestOrder;
        for (size_t k = 0; k < parts.size(); ++k) {
            const Listing& part = parts[k];
            const Problem& p = *part.problem;
            const std::vector<int>& order = part.order;
            Walk w(p, order);
            const int n = static_cast<int>(order.size());
            auto groupAt = [&](int i) {
                return i < 0 || i >= n ? UINT32_MAX : part.group[static_cast<size_t>(order[static_cast<size_t>(i)])];
            };
            // The runs, as [from, to).
            std::vector<std::pair<int, int>> runs;
            for (int i = 0; i < n; ++i)
                if (i == 0 || groupAt(i) != groupAt(i - 1)) runs.push_back({i, i + 1});
                else runs.back().second = i + 1;
            for (const auto& [from, to] : runs) {
                if (order[static_cast<size_t>(to - 1)] == p.catchAll) continue;
                const double saved = 1 + (from > 0 && groupAt(from - 1) == groupAt(to));
                // Left out: the classes it decided go to their next line.
                double lost = 0;
                for (int i = from; i < to; ++i) {
                    const int a = order[static_cast<size_t>(i)];
                    for (uint32_t j = p.atomStart[static_cast<size_t>(a)]; j < p.atomStart[static_cast<size_t>(a) + 1];
                         ++j) {
                        const uint32_t c = p.atomClass[j];
                        if (w.ranked[c].first != a) continue;
                        int at = INT_MAX;
                        double v = 0;
                        for (uint32_t f = p.start[c]; f < p.start[c + 1]; ++f) {
                            const int q = w.pos[static_cast<size_t>(p.atom[f])];
                            if ((q < from || q >= to) && q < at) at = q, v = p.value[f];
                        }
                        lost += p.atomValue[j] - v;
                    }
                }
                if (lost / saved < bestScore) {
                    bestScore = lost / saved;
                    bestPart = k;
                    bestOrder.clear();
                    for (int i = 0; i < n; ++i)
                        if (i < from || i >= to) bestOrder.push_back(order[static_cast<size_t>(i)]);
                    for (int i = from; i < to; ++i) bestOrder.push_back(order[static_cast<size_t>(i)]);
                }
                if (to - from != 1) continue;
                // Moved: next to each other run of its group.
                const int a = order[static_cast<size_t>(from)];
                const std::vector<double> value = w.placeValues(a);  // a copy: the loop below asks no more
                for (const auto& [f2, t2] : runs) {
                    if (f2 == from || groupAt(f2) != groupAt(from)) continue;
                    for (int place : {f2, t2}) {
                        const int q = place > from ? place - 1 : place;  // among the others
                        const double cost = value[static_cast<size_t>(from)] - value[static_cast<size_t>(q)];
                        if (cost / saved < bestScore) {
                            bestScore = cost / saved;
                            bestPart = k;
                            bestOrder = order;
                            bestOrder.erase(bestOrder.begin() + from);
                            bestOrder.insert(bestOrder.begin() + q, a);
                        }
                    }
                }
            }
        }
        if (bestOrder.empty()) return;
        parts[bestPart].order = std::move(bestOrder);
    }
}

}  // namespace strategy::detail
