/*
 * Prices the differences between two charts one at a time, always under the second chart's rules.
 * Each section is flattened to a list of single patterns, and a longest common subsequence of the
 * two lists tells which patterns keep their relative order. Every other pattern becomes one
 * change, applied alone to a copy of the first chart's lists. The copies are evaluated at the end
 * against the unchanged first chart, so the effects are independent and need not add up to the
 * whole difference.
 */
#include "strategy/compare.h"

#include <algorithm>

#include "analysis/parallel.h"
#include "strategy/values.h"

namespace strategy {

namespace {

// A section's patterns one a line, read as the section reads them.
std::vector<Pattern> flatten(const Section& s) {
    std::vector<Pattern> out;
    for (const Line& l : s.lines) out.insert(out.end(), l.patterns.begin(), l.patterns.end());
    return out;
}

Section asSection(const std::vector<Pattern>& patterns, bool joker) {
    Section s;
    s.joker = joker;
    for (const Pattern& p : patterns) s.lines.push_back(Line{{p}, patternName(p), {}});
    return s;
}

// The longest common subsequence of two pattern lists, as flags on each.
void commonOrder(const std::vector<Pattern>& a, const std::vector<Pattern>& b, std::vector<char>& inA,
                 std::vector<char>& inB) {
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> len(n + 1, std::vector<int>(m + 1, 0));
    // len[i][j] is the longest common length of the tails a[i..] and b[j..], so it is filled from
    // the end; the extra zero row and column stand for empty tails.
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            len[i][j] = a[i] == b[j] ? len[i + 1][j + 1] + 1 : std::max(len[i + 1][j], len[i][j + 1]);
    inA.assign(n, 0);
    inB.assign(m, 0);
    // On a tie the walk skips in a: for a = P Q R and b = Q P R it flags Q and R in both lists,
    // leaving P as the one that moved.
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i] == b[j]) {
            inA[i++] = 1, inB[j++] = 1;
        } else if (len[i + 1][j] >= len[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Returns list.size() when the pattern is absent, which callers test for.
size_t indexIn(const std::vector<Pattern>& list, const Pattern& p) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), p) - list.begin());
}

}  // namespace

Comparison compareCharts(const Chart& from, const Chart& to, unsigned threads) {
    threads = detail::threadsOf(threads);
    Comparison c;
    c.fromPays = from.pays;
    c.toPays = to.pays;
    c.tier = to.tier;
    c.fromBest = from.bestReturn;
    c.fromChart = from.chartReturn;
    c.toBest = to.bestReturn;
    c.toChart = to.chartReturn;
    // Valued once and shared by every trial, since only the order of patterns differs between
    // them.
    const auto values = detail::makeValues(to.pays, threads);
    std::array<std::vector<Pattern>, 2> base = {flatten(from.sections[0]), flatten(from.sections[1])};
    auto returnWith = [&](const std::array<std::vector<Pattern>, 2>& lists) {
        return detail::returnOf(
            detail::playSections(*values, {asSection(lists[0], false), asSection(lists[1], true)}, threads).ev);
    };
    c.fromUnderTo = returnWith(base);
    // Each change alone, applied to the first chart.
    std::vector<std::array<std::vector<Pattern>, 2>> tried;
    for (int s = 0; s < 2; ++s) {
        const std::vector<Pattern>& a = base[s];
        const std::vector<Pattern> b = flatten(to.sections[s]);
        std::vector<char> commonA, commonB;
        commonOrder(a, b, commonA, commonB);
        for (size_t j = 0; j < b.size(); ++j) {
            if (commonB[j]) continue;
            const size_t i = indexIn(a, b[j]);
            Change ch;
            ch.kind = i < a.size() ? Change::Kind::moved : Change::Kind::added;
            ch.section = s;
            ch.name = patternName(b[j]);
            ch.fromPlace = i < a.size() ? static_cast<int>(i) : -1;
            ch.toPlace = static_cast<int>(j);
            // Next to the pattern it follows in the second chart that the
            // first chart has too, or at the top.
            std::vector<Pattern> list = a;
            // Taken out before the search below, so places count in the shortened list: moving P
            // after Q in P Q R gives Q R, then an insert at 1.
            if (i < list.size()) list.erase(list.begin() + static_cast<long>(i));
            size_t at = 0;
            // Predecessors the first chart lacks are passed over, as their own additions are not
            // part of this trial.
            for (size_t k = j; k-- > 0;) {
                const size_t there = indexIn(list, b[k]);
                if (there < list.size()) {
                    at = there + 1;
                    ch.after = patternName(b[k]);
                    break;
                }
            }
            list.insert(list.begin() + static_cast<long>(at), b[j]);
            std::array<std::vector<Pattern>, 2> lists = base;
            lists[s] = std::move(list);
            // Pushed in step with c.changes: the last loop pairs the two by index.
            tried.push_back(std::move(lists));
            c.changes.push_back(ch);
        }
        for (size_t i = 0; i < a.size(); ++i) {
            // A pattern out of the common order but still in b was recorded above as moved.
            if (commonA[i] || indexIn(b, a[i]) < b.size()) continue;
            Change ch;
            ch.kind = Change::Kind::removed;
            ch.section = s;
            ch.name = patternName(a[i]);
            ch.fromPlace = static_cast<int>(i);
            std::array<std::vector<Pattern>, 2> lists = base;
            lists[s].erase(lists[s].begin() + static_cast<long>(i));
            tried.push_back(std::move(lists));
            c.changes.push_back(ch);
        }
    }
    for (size_t k = 0; k < tried.size(); ++k) c.changes[k].effect = returnWith(tried[k]) - c.fromUnderTo;
    return c;
}

}  // namespace strategy
