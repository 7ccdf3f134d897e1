#include "analysis/ruin.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace analysis {

std::vector<HandResult> handResults(const TableReturn& table) {
    std::map<int64_t, double> merged;
    for (int o = 0; o < kOutcomes; ++o) {
        if (table.weight[o] == 0) continue;
        const double value = outcomeValue(table.pays, o);  // bets returned per bet
        merged[static_cast<int64_t>(std::floor(value)) - 1] += table.probability[o];
    }
    std::vector<HandResult> out;
    for (const auto& [bets, p] : merged) out.push_back({bets, p});
    return out;
}

double RuinCurve::at(int64_t bets) const {
    if (bets <= 0) return 1.0;
    const auto after = std::upper_bound(from.begin(), from.end(), bets);
    if (after == from.begin()) return 1.0;
    return chance[static_cast<size_t>(after - from.begin() - 1)];
}

int64_t RuinCurve::bankrollFor(double c) const {
    for (size_t i = 0; i < from.size(); ++i)
        if (chance[i] <= c) return from[i];
    return from.empty() ? 1 : from.back() + 1;
}

namespace {

// A number with an exponent of its own: m * 2^e, m zero or 0.5 <= |m| < 1.
struct Wide {
    double m = 0;
    int64_t e = 0;
};

Wide wide(double m, int64_t e) {
    int k = 0;
    const double f = std::frexp(m, &k);
    return f == 0 ? Wide{} : Wide{f, e + k};
}

Wide times(Wide a, Wide b) { return wide(a.m * b.m, a.e + b.e); }

Wide power(Wide base, int64_t n) {
    Wide result{0.5, 1};
    for (; n > 0; n >>= 1) {
        if (n & 1) result = times(result, base);
        base = times(base, base);
    }
    return result;
}

double toDouble(Wide a) { return a.m == 0 || a.e < -1100 ? 0.0 : std::ldexp(a.m, static_cast<int>(a.e)); }

// 2^-d for d = 0 .. 1074; smaller parts of a sum are below its last place.
struct Halvings {
    double of[1075];
    Halvings() {
        for (int d = 0; d < 1075; ++d) of[d] = std::ldexp(1.0, -d);
    }
};
const Halvings& halvings() {
    static const Halvings h;
    return h;
}

// Sums of a few terms w * v, the v wide.
struct WideSum {
    static constexpr int kMost = 2 * kOutcomes + 2;
    double weight[kMost];
    Wide value[kMost];
    int count = 0;
    void add(double w, Wide v) {
        if (v.m == 0 || w == 0) return;
        weight[count] = w;
        value[count++] = v;
    }
    Wide total() const {
        if (count == 0) return {};
        int64_t top = value[0].e;
        for (int i = 1; i < count; ++i) top = std::max(top, value[i].e);
        const double* half = halvings().of;
        double s = 0;
        for (int i = 0; i < count; ++i) {
            const int64_t d = top - value[i].e;
            if (d < 1075) s += weight[i] * value[i].m * half[d];
        }
        return wide(s, top);
    }
};

// The lowest result, in bets (0 when no hand loses).
int64_t worstOf(const std::vector<HandResult>& results) {
    int64_t worst = 0;
    for (const HandResult& r : results)
        if (r.probability > 0) worst = std::min(worst, r.bets);
    return worst;
}

// The runs of a list of chances by bankroll, equal neighbours merged.
void addRun(RuinCurve& c, int64_t from, double chance) {
    if (!c.chance.empty() && c.chance.back() == chance) return;
    c.from.push_back(from);
    c.chance.push_back(chance);
}

// No hand loses more than its bet: the series of the file's comment.
RuinCurve bySeries(const std::vector<HandResult>& results, int64_t n, const std::function<void(double)>& progress) {
    RuinCurve curve;
    // The bets a hand returns, y = result + 1 >= 0, and their chances.
    std::vector<std::pair<int64_t, double>> returns;
    double mean = 0;
    for (const HandResult& r : results) {
        if (r.probability <= 0) continue;
        returns.push_back({r.bets + 1, r.probability});
        mean += r.probability * static_cast<double>(r.bets);
    }
    std::sort(returns.begin(), returns.end());
    if (returns.empty() || returns.front().first != 0 || n <= 0) {
        addRun(curve, 1, 0.0);  // nothing loses, or no hands to lose in
        return curve;
    }
    // The conjugate game where this one favours the player.
    double logRoot = 0;
    if (mean > 0) {
        const EverRuin ever = everRuin(results);
        logRoot = std::log1p(-ever.oneLessRoot);
        double sum = 0;
        for (auto& [y, p] : returns) sum += p *= std::exp(static_cast<double>(y - 1) * logRoot);
        for (auto& [y, p] : returns) p /= sum;
    }
    const double q0 = returns.front().second;
    double q1 = 0;
    struct Term {
        int64_t j;
        double q;
    };
    std::vector<Term> terms;  // j >= 1
    for (const auto& [y, p] : returns) {
        if (y == 1) q1 = p;
        if (y >= 1) terms.push_back({y, p});
    }
    const int64_t reach = std::min(terms.back().j, n);
    const size_t ring = static_cast<size_t>(reach) + 1;
    std::vector<Wide> P(ring), R(ring);  // [s^m] of Phi^n and of the series, m modulo ring
    auto at = [&](int64_t m) { return static_cast<size_t>(m % static_cast<int64_t>(ring)); };
    const double dn = static_cast<double>(n);
    std::vector<int64_t> fromDown;
    std::vector<double> chanceDown;
    for (int64_t m = 0; m < n; ++m) {
        Wide p, rhs, r;
        if (m == 0) {
            p = power(wide(q0, 0), n);
            rhs = times(p, wide(q0, 0));
            r = p;
        } else {
            // Phi P' = n Phi' P, coefficient by coefficient: all terms
            // positive for m < n.
            WideSum sp;
            for (const Term& t : terms) {
                if (t.j > m) break;
                sp.add(t.q * (dn * static_cast<double>(t.j) + static_cast<double>(t.j - m)), P[at(m - t.j)]);
            }
            p = sp.total();
            p = wide(p.m / (q0 * static_cast<double>(m)), p.e);
            P[at(m)] = p;
            WideSum sr;
            sr.add(q0, p);
            for (const Term& t : terms) {
                if (t.j > m) break;
                if (t.j >= 2) sr.add(-static_cast<double>(t.j - 1) * t.q, P[at(m - t.j)]);
            }
            sr.add(1 - q1, R[at(m - 1)]);
            for (const Term& t : terms) {
                if (t.j > m) break;
                if (t.j >= 2) sr.add(-t.q, R[at(m - t.j)]);
            }
            r = sr.total();
            r = wide(r.m / q0, r.e);
        }
        P[at(m)] = p;
        R[at(m)] = r;
        // chance(b) for b = n - m, times r^b in the conjugate game.
        const int64_t b = n - m;
        Wide chance = r;
        if (logRoot != 0) {
            const double exponent = static_cast<double>(b) * logRoot / std::log(2.0);
            const double whole = std::floor(exponent);
            chance = times(chance, wide(std::exp2(exponent - whole), static_cast<int64_t>(whole)));
        }
        const double c = std::clamp(toDouble(chance), 0.0, 1.0);
        if (chanceDown.empty() || chanceDown.back() != c) {
            fromDown.push_back(b);
            chanceDown.push_back(c);
        } else {
            fromDown.back() = b;
        }
        if (progress && (m & 0xFFFF) == 0xFFFF) progress(static_cast<double>(m) / static_cast<double>(n));
    }
    for (size_t i = fromDown.size(); i-- > 0;) addRun(curve, fromDown[i], chanceDown[i]);
    addRun(curve, n + 1, 0.0);  // n hands lose at most n bets
    return curve;
}

// Hand by hand over the bankrolls: chance_h(b) = sum over the results r of
// p_r chance_{h-1}(b + r), every bankroll of 0 or less lost. Each chance is a
// run of equal ones; a new run can only start where an old one did, moved by
// a result.
RuinWithin byWalk(const std::vector<HandResult>& results, int64_t n, const std::function<void(double)>& progress,
                  const RuinLimits& limits) {
    RuinWithin out;
    std::vector<HandResult> live;
    for (const HandResult& r : results)
        if (r.probability > 0) live.push_back(r);
    RuinCurve before;
    addRun(before, 1, 0.0);
    const size_t k = live.size();
    std::vector<size_t> head(k), run(k);
    int64_t work = 0;
    for (int64_t h = 1; h <= n; ++h) {
        RuinCurve after;
        // The bankrolls where a run may start, in order: every start b of a
        // run before (and 1, where the lost bankrolls end), less each result.
        std::fill(head.begin(), head.end(), 0);
        std::fill(run.begin(), run.end(), 0);
        auto startOf = [&](size_t r, size_t i) { return before.from[i] - live[r].bets; };
        int64_t at = 1;
        for (;;) {
            // The chance at `at`.
            double sum = 0;
            for (size_t r = 0; r < k; ++r) {
                const int64_t b = at + live[r].bets;
                if (b <= 0) {
                    sum += live[r].probability;
                    continue;
                }
                while (run[r] + 1 < before.from.size() && before.from[run[r] + 1] <= b) ++run[r];
                sum += live[r].probability * before.chance[run[r]];
            }
            addRun(after, at, std::min(sum, 1.0));
            // The next start above `at`.
            int64_t next = INT64_MAX;
            for (size_t r = 0; r < k; ++r) {
                while (head[r] < before.from.size() && startOf(r, head[r]) <= at) ++head[r];
                if (head[r] < before.from.size()) next = std::min(next, startOf(r, head[r]));
            }
            if (next == INT64_MAX) break;
            at = next;
        }
        const int64_t runs = static_cast<int64_t>(after.from.size());
        work += runs * static_cast<int64_t>(k);
        if (runs > limits.runs || work > limits.work) {
            out.refused = true;
            out.mostHands = h - 1;
            return out;
        }
        // Where the runs grow with the hands (each hand adding about as
        // many), the work grows with the square of the hands: a question far
        // beyond the limit is refused as soon as that shows, with the hands
        // that would fit, to be safe a little fewer.
        if (h >= 128 && (h & 63) == 0) {
            const double growth = static_cast<double>(runs) / static_cast<double>(h);  // runs a hand adds
            const double perHand = growth * static_cast<double>(k);
            const double left = static_cast<double>(n - h);
            const double expected = static_cast<double>(work) +
                                    left * (static_cast<double>(runs * static_cast<int64_t>(k)) + perHand * left / 2);
            const double lastRuns = static_cast<double>(runs) + growth * left;
            if (expected > 2.0 * static_cast<double>(limits.work) ||
                lastRuns > 2.0 * static_cast<double>(limits.runs)) {
                const double byWork = std::sqrt(1.6 * static_cast<double>(limits.work) / perHand);
                const double byRuns = 0.8 * static_cast<double>(limits.runs) / growth;
                out.refused = true;
                out.mostHands = std::max(h, static_cast<int64_t>(std::min(byWork, byRuns)));
                return out;
            }
        }
        before = std::move(after);
        if (progress && (h & 63) == 0) progress(static_cast<double>(h) / static_cast<double>(n));
    }
    out.curve = std::move(before);
    return out;
}

}  // namespace

RuinWithin ruinWithin(const std::vector<HandResult>& results, int64_t hands, RuinMethod method,
                      const std::function<void(double)>& progress, const RuinLimits& limits) {
    const bool seriesApplies = worstOf(results) >= -1;
    // For a few hands the walk does less.
    constexpr int64_t kFewHands = 64;
    const bool series =
        method == RuinMethod::series || (method == RuinMethod::automatic && seriesApplies && hands > kFewHands);
    if (series && seriesApplies) return RuinWithin{bySeries(results, hands, progress)};
    if (series) return RuinWithin{{}, true, 0};
    return byWalk(results, hands, progress, limits);
}

double EverRuin::chance(int64_t bets) const {
    if (bets <= 0 || oneLessRoot <= 0) return 1.0;
    return std::exp(static_cast<double>(bets) * std::log1p(-oneLessRoot));
}

EverRuin everRuin(const std::vector<HandResult>& results) {
    EverRuin e;
    double mean = 0;
    bool loses = false, losesMore = false;
    for (const HandResult& r : results) {
        mean += r.probability * static_cast<double>(r.bets);
        loses = loses || r.bets < 0;
        losesMore = losesMore || r.bets < -1;
    }
    if (!(mean > 0) || !loses) {
        // Certain either way: lost in the end, or never.
        e.oneLessRoot = loses ? 0.0 : 1.0;
        return e;
    }
    e.exact = !losesMore;
    // g(s) = E[s^result] - 1 is 0 at s = 1, below 0 just under it (the mean
    // is positive) and large near 0. Work with t = 1 - s, halving in the
    // logarithm of t, so a root very near 1 keeps its digits.
    auto g = [&](double t) {
        const double logS = std::log1p(-t);
        double sum = -1;
        for (const HandResult& r : results) sum += r.probability * std::exp(static_cast<double>(r.bets) * logS);
        return sum;
    };
    double hi = 0.5;  // g(1 - hi) > 0 wanted: the root's t lies below hi
    while (g(hi) < 0 && hi < 1 - 1e-12) hi = (1 + hi) / 2;
    double lo = hi;  // and g(1 - lo) < 0
    while (g(lo) >= 0 && lo > 1e-300) lo /= 2;
    for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        if (mid <= lo || mid >= hi) break;
        (g(mid) >= 0 ? hi : lo) = mid;
    }
    e.oneLessRoot = std::sqrt(lo * hi);
    return e;
}

}  // namespace analysis
