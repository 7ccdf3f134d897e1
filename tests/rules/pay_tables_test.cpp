// The named pay tables: the full-pay table returns its published figure by
// the exact analysis, every table returns what its entry says, and a table
// sets what each hand pays and nothing else.
#include "rules/pay_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"

namespace {

std::vector<analysis::TableReturn> returnsAt(rules::Money coin) {
    rules::TableRules base;
    base.coinValue = coin;
    std::vector<analysis::Pays> pays;
    for (const auto& t : rules::namedPayTables()) pays.push_back(analysis::paysOf(rules::withPayTable(base, t), 5));
    return analysis::analyzeTables(pays);
}

}  // namespace

TEST(PayTables, TheFullPayTableReturnsItsPublishedFigure) {
    const rules::NamedPayTable* full = rules::findPayTable("full-pay");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->payoffs, (rules::PayoffTable{1, 2, 3, 5, 7, 20, 50, 200, 100, 800}));
    rules::TableRules r;
    const double back = analysis::analyzeTable(analysis::paysOf(rules::withPayTable(r, *full), 5)).returnPerCoin;
    // Published for the 20/7/5 table with five coins: 100.64 to 100.65 %.
    EXPECT_GE(back, 1.0064);
    EXPECT_LE(back, 1.0065);
}

TEST(PayTables, EachReturnsWhatItsEntrySaysWhateverTheCoin) {
    const auto tables = rules::namedPayTables();
    ASSERT_GE(tables.size(), 5u);
    for (const rules::Money coin : {1.0, 0.25}) {
        const auto r = returnsAt(coin);
        for (size_t i = 0; i < tables.size(); ++i)
            EXPECT_NEAR(100 * r[i].returnPerCoin, tables[i].returnPercent, 0.00005) << tables[i].name << " $" << coin;
    }
    // The ones asked for are there: 20/7/5 and its 18, 17 and 15 for four of
    // a kind, and one with a jackpot bonus.
    for (const int fours : {20, 18, 17, 15}) {
        bool found = false;
        for (const auto& t : tables) found = found || (t.payoffs[5] == fours && t.payoffs[4] == 7 && t.payoffs[3] == 5);
        EXPECT_TRUE(found) << fours << "/7/5";
    }
    bool jackpot = false;
    for (const auto& t : tables) jackpot = jackpot || t.bonusCoins > 0;
    EXPECT_TRUE(jackpot);
}

TEST(PayTables, ATableSetsWhatEachHandPaysAndNothingElse) {
    std::set<std::string> names;
    for (const auto& t : rules::namedPayTables()) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(names.insert(t.name).second) << "named twice";
        EXPECT_EQ(rules::findPayTable(t.name), &t);
        EXPECT_LE(std::string(t.title).size(), 38u);
        EXPECT_LE(std::string(t.summary).size(), 66u);
        rules::TableRules r;
        r.graphicsOn = 1;
        r.delayFactor = 7;
        r.soundEffects = 0;
        r.coinValue = 5;
        r.stake = 123.45;
        r.minPairRank = 9;
        r.jackpotBonus = 1;
        const rules::TableRules after = rules::withPayTable(r, t);
        EXPECT_EQ(after.payoffs, t.payoffs);
        EXPECT_DOUBLE_EQ(after.jackpotBonus, 5.0 * t.bonusCoins);
        EXPECT_EQ(after.minPairRank, 12);  // Kings or better
        EXPECT_EQ(after.graphicsOn, 1);
        EXPECT_EQ(after.delayFactor, 7);
        EXPECT_EQ(after.soundEffects, 0);
        EXPECT_DOUBLE_EQ(after.coinValue, 5.0);
        EXPECT_DOUBLE_EQ(after.stake, 123.45);
        EXPECT_TRUE(rules::paysAs(after, t));
        EXPECT_FALSE(rules::paysAs(r, t));
    }
    EXPECT_EQ(rules::findPayTable("no-such-table"), nullptr);
}
