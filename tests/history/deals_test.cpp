// Deals by suit class: the class of a hand, holds carried to the class and
// back, deals of a class at random, and holds of the same pattern, each
// against a plain search over the 24 renamings of the suits.
#include "history/deals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "analysis/paytable.h"
#include "engine/cards.h"
#include "tests/history/history_support.h"

namespace {

using Perm = std::array<int, 4>;

std::vector<Perm> allRenamings() {
    std::vector<Perm> out;
    Perm p = {0, 1, 2, 3};
    do out.push_back(p);
    while (std::next_permutation(p.begin(), p.end()));
    return out;
}

int renamed(int n, const Perm& p) { return n == 52 ? 52 : 13 * p[n / 13] + n % 13; }

// Every class's cards, as a set to look in.
const std::map<std::array<int, 5>, uint32_t>& classByCards() {
    static const auto table = [] {
        std::map<std::array<int, 5>, uint32_t> t;
        const auto& classes = analysis::dealClasses();
        for (uint32_t i = 0; i < classes.size(); ++i) {
            std::array<int, 5> c;
            for (int j = 0; j < 5; ++j) c[j] = classes[i].card[j];
            t[c] = i;
        }
        return t;
    }();
    return table;
}

}  // namespace

TEST(HistoryDeals, AHandsClassIsTheOneOfItsRenamingsThatIsACanonicalDeal) {
    engine::RandomStream rng = engine::splitStream(11, 0);
    for (int trial = 0; trial < 3000; ++trial) {
        const auto hand = history_test::randomDeal(rng);
        // The one class some renaming of the suits, cards sorted, lands on.
        std::set<uint32_t> found;
        for (const Perm& p : allRenamings()) {
            std::array<int, 5> c;
            for (int i = 0; i < 5; ++i) c[i] = renamed(history::cardNumber(hand[i]), p);
            std::sort(c.begin(), c.end());
            if (auto it = classByCards().find(c); it != classByCards().end()) found.insert(it->second);
        }
        ASSERT_EQ(found.size(), 1u);
        const history::DealInClass d = history::classOfDeal(hand);
        ASSERT_EQ(d.index, *found.begin());
        // The places say where each of the class's cards is: they carry holds
        // there and back, card by card.
        const auto& cls = analysis::dealClasses()[d.index];
        for (uint8_t m = 0; m < 32; ++m) {
            const uint8_t inClass = history::holdInClass(m, d);
            ASSERT_EQ(history::holdInHand(inClass, d), m);
            for (int j = 0; j < 5; ++j) {
                ASSERT_EQ(inClass >> j & 1, m >> d.place[j] & 1);
                ASSERT_EQ(hand[d.place[j]].rank == engine::kJokerRank, cls.card[j] == 52);
                if (cls.card[j] != 52) {
                    ASSERT_EQ(hand[d.place[j]].rank, cls.card[j] % 13 + 1);
                }
            }
        }
    }
    // Not a hand: no class.
    auto twice = history::cardOfNumber(5);
    EXPECT_EQ(history::classOfDeal(
                  {twice, twice, history::cardOfNumber(1), history::cardOfNumber(2), history::cardOfNumber(3)})
                  .index,
              history::kNoClass);
}

TEST(HistoryDeals, ADealOfAClassIsEachOfItsDealsInEachOrderAlike) {
    // A class of 24 deals (four suits of different ranks) and one of 4 (a
    // suit of five ranks): every deal of the class, in every order of places.
    const auto& classes = analysis::dealClasses();
    uint32_t of24 = 0, of4 = 0;
    while (classes[of24].weight != 24) ++of24;
    while (classes[of4].weight != 4) ++of4;
    for (uint32_t c : {of24, of4}) {
        SCOPED_TRACE(c);
        engine::RandomStream rng = engine::splitStream(12, c);
        std::map<std::array<int, 5>, int> deals;  // cards in place order
        std::set<std::array<int, 5>> sortedDeals;
        const int n = 24 * 120 * 20;
        for (int k = 0; k < n; ++k) {
            history::DealInClass where;
            const auto hand = history::dealOfClass(c, rng, &where);
            std::array<int, 5> x;
            for (int p = 0; p < 5; ++p) x[p] = history::cardNumber(hand[p]);
            ++deals[x];
            std::sort(x.begin(), x.end());
            sortedDeals.insert(x);
            ASSERT_EQ(history::classOfDeal(hand).index, c);
            for (int j = 0; j < 5; ++j) {
                const int card = classes[c].card[j];
                ASSERT_EQ(hand[where.place[j]].rank == engine::kJokerRank, card == 52);
                if (card != 52) {
                    ASSERT_EQ(hand[where.place[j]].rank, card % 13 + 1);
                }
            }
        }
        EXPECT_EQ(sortedDeals.size(), classes[c].weight);
        ASSERT_EQ(deals.size(), classes[c].weight * 120u);
        // As even as chance makes them: chi-squared within five standard
        // deviations of its mean (the degrees of freedom).
        const double expected = static_cast<double>(n) / static_cast<double>(deals.size());
        double chi2 = 0;
        for (const auto& [deal, times] : deals) chi2 += (times - expected) * (times - expected) / expected;
        const double dof = static_cast<double>(deals.size() - 1);
        EXPECT_LT(std::abs(chi2 - dof), 5 * std::sqrt(2 * dof)) << chi2;
    }
}

TEST(HistoryDeals, HoldsAreOfOnePatternWhenARenamingThatKeepsTheDealTakesOneToTheOther) {
    const auto& classes = analysis::dealClasses();
    const auto renamings = allRenamings();
    int same = 0, differ = 0;
    for (uint32_t c = 0; c < classes.size(); c += 97) {
        std::array<int, 5> cards;
        for (int j = 0; j < 5; ++j) cards[j] = classes[c].card[j];
        // The renamings that leave the deal as it is, each as a permutation of its cards.
        std::vector<std::array<int, 5>> keeps;
        for (const Perm& p : renamings) {
            std::array<int, 5> image;
            bool ok = true;
            for (int j = 0; j < 5 && ok; ++j) {
                const auto it = std::find(cards.begin(), cards.end(), renamed(cards[j], p));
                ok = it != cards.end();
                if (ok) image[j] = static_cast<int>(it - cards.begin());
            }
            if (ok) keeps.push_back(image);
        }
        for (uint8_t a = 0; a < 32; ++a)
            for (uint8_t b = 0; b < 32; ++b) {
                bool mapped = false;
                for (const auto& image : keeps) {
                    uint8_t m = 0;
                    for (int j = 0; j < 5; ++j)
                        if (a >> j & 1) m = static_cast<uint8_t>(m | 1u << image[j]);
                    mapped = mapped || m == b;
                }
                ASSERT_EQ(history::samePattern(c, a, b), mapped) << c << " " << int(a) << " " << int(b);
                (mapped && a != b ? same : differ)++;
            }
    }
    EXPECT_GT(same, 100);  // the search met holds that are alike but not equal
}
