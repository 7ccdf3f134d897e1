#include "analysis/ruin.h"

#include <algorithm>
#include <barrier>
#include <cmath>
#include <map>
#include <thread>

#include "analysis/tables.h"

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

int64_t mostLostIn(const std::vector<HandResult>& results, int64_t hands) {
    int64_t worst = 0;
    for (const HandResult& r : results) worst = std::min(worst, r.bets);
    return -worst * hands;
}

std::vector<double> ruinWithin(const std::vector<HandResult>& results, int64_t hands, int64_t maxBets, unsigned threads,
                               const std::function<void(double)>& progress) {
    if (threads == 0) threads = detail::defaultThreads();
    maxBets = std::max<int64_t>(maxBets, 0);
    int64_t down = 0;  // the most one hand can lose
    for (const HandResult& r : results) down = std::max(down, -r.bets);
    // Index b + down holds bankroll b; the `down` places below bankroll 1
    // are lost bankrolls, chance 1. Bankrolls above maxBets count as safe.
    const size_t size = static_cast<size_t>(maxBets + 1 + down);
    std::vector<double> before(size, 0.0), after(size, 0.0);
    for (int64_t i = 0; i <= down; ++i) before[static_cast<size_t>(i)] = after[static_cast<size_t>(i)] = 1.0;

    // Each thread owns one block of bankrolls and works it the same way
    // whatever the number of threads. The two rows take turns; one barrier a
    // hand keeps a row from being written while another thread still reads it.
    const int64_t lowest = 1, count = maxBets;
    threads = static_cast<unsigned>(std::clamp<int64_t>(count / 4096, 1, threads));
    std::barrier sync(threads);
    auto work = [&](unsigned id) {
        const int64_t from = lowest + count * id / threads, to = lowest + count * (id + 1) / threads;
        double* in = before.data() + down;
        double* out = after.data() + down;
        for (int64_t n = 1; n <= hands; ++n) {
            // After n hands nothing above n * down can have been lost.
            const int64_t top = std::min(to, n * down + 1);
            for (int64_t b = from; b < top; ++b) out[b] = 0;
            for (const HandResult& r : results) {
                // Bankrolls above (n - 1) * down were safe a hand ago: a
                // result that lands there adds nothing.
                const int64_t end =
                    std::min({top, maxBets + 1 - std::max<int64_t>(r.bets, 0), (n - 1) * down + 1 - r.bets});
                const int64_t start = std::max(from, -down - r.bets);
                for (int64_t b = start; b < end; ++b) out[b] += r.probability * in[b + r.bets];
            }
            sync.arrive_and_wait();
            std::swap(in, out);
            if (id == 0 && progress && (n & 63) == 0) progress(static_cast<double>(n) / static_cast<double>(hands));
        }
    };
    if (count > 0) {
        std::vector<std::thread> pool;
        for (unsigned id = 1; id < threads; ++id) pool.emplace_back(work, id);
        work(0);
        for (auto& t : pool) t.join();
    }
    // After an odd number of hands the last row written is `after`.
    const std::vector<double>& last = hands % 2 ? after : before;
    std::vector<double> within(static_cast<size_t>(maxBets + 1));
    within[0] = 1.0;
    for (int64_t b = 1; b <= maxBets; ++b)
        within[static_cast<size_t>(b)] = std::min(1.0, last[static_cast<size_t>(b + down)]);
    return within;
}

int64_t bankrollFor(const std::vector<double>& within, double chance) {
    for (size_t b = 0; b < within.size(); ++b)
        if (within[b] <= chance) return static_cast<int64_t>(b);
    return -1;
}

double EverRuin::chance(int64_t bets) const {
    if (bets <= 0 || oneLessRoot <= 0) return 1.0;
    return std::exp(static_cast<double>(bets) * std::log1p(-oneLessRoot));
}

EverRuin everRuin(const std::vector<HandResult>& results) {
    EverRuin e;
    double mean = 0;
    bool loses = false;
    for (const HandResult& r : results) {
        mean += r.probability * static_cast<double>(r.bets);
        loses = loses || r.bets < 0;
        if (r.bets < -1) e.exact = false;
    }
    if (!(mean > 0) || !loses) {
        e.oneLessRoot = loses ? 0.0 : 1.0;
        return e;
    }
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
