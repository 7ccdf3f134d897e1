// gemdraw --strategy: the strategy charts for the rules in force, each tier
// with its exact cost against best play, or two rule sets' charts compared.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "commands/command_line.h"
#include "rules/pay_tables.h"
#include "strategy/chart.h"
#include "strategy/compare.h"
#include "strategy/text.h"

namespace commands {

namespace {

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
}

// The second rule set: the first with the changes --compare names.
analysis::Pays otherPays(const rules::TableRules& first, int coins, const OtherRules& change) {
    rules::TableRules r = first;
    // The preset goes in first, so that a pay table, pays, bonus or coin named beside it wins.
    // Explicit pays likewise come after the pay table and replace the payoffs it left.
    if (change.preset) {
        // The preset's payoffs, bonus and coin, as the adjust screen's F9 sets them.
        const rules::TableRules saved = rules::tableRules;
        // Both presets work on the global rules::tableRules, so the values are picked out of it
        // and the saved copy is put back; without that the rest of the run would go on under the
        // preset.
        if (*change.preset == OtherRules::Preset::generous) rules::ApplyGenerous();
        else rules::ApplyStingy();
        r.payoffs = rules::tableRules.payoffs;
        r.jackpotBonus = rules::tableRules.jackpotBonus;
        r.coinValue = rules::tableRules.coinValue;
        rules::tableRules = saved;
    }
    if (change.payTable) r = rules::withPayTable(r, *change.payTable);
    if (change.pays) r.payoffs = *change.pays;
    if (change.bonus) r.jackpotBonus = *change.bonus;
    if (change.minPairRank) r.minPairRank = static_cast<uint8_t>(*change.minPairRank);
    if (change.coinValue) r.coinValue = *change.coinValue;
    // Without a coin count of its own, the second rule set is played with the first one's coins.
    return analysis::paysOf(r, change.coins.value_or(coins));
}

}  // namespace

int runStrategy(const CommandLine& line) {
    const auto start = std::chrono::steady_clock::now();
    const rules::TableRules& rules = readRulesInForce(line);
    const analysis::Pays pays = analysis::paysOf(rules, line.coins);
    const unsigned threads = threadsOf(line);
    if (line.compare) {
        // One tier serves both charts, so that what differs between them comes from the rules;
        // intermediate is used when no tier was asked for.
        const strategy::Tier tier = line.tier.value_or(strategy::Tier::intermediate);
        const strategy::Chart from = strategy::buildChart(pays, tier, threads);
        const strategy::Chart to = strategy::buildChart(otherPays(rules, line.coins, *line.compare), tier, threads);
        const strategy::Comparison c = strategy::compareCharts(from, to, threads);
        if (line.tsv) std::fputs(strategy::comparisonTsv(c).c_str(), stdout);
        else printLines(strategy::comparisonLines(c));
    } else {
        std::vector<strategy::Chart> charts;
        if (line.tier) {
            charts.push_back(strategy::buildChart(pays, *line.tier, threads));
        } else {
            for (strategy::Chart& c : strategy::buildCharts(pays, threads)) charts.push_back(std::move(c));
        }
        if (line.tsv) {
            // The pointers stay good because charts takes no more elements after this point.
            std::vector<const strategy::Chart*> all;
            for (const strategy::Chart& c : charts) all.push_back(&c);
            std::fputs(strategy::chartsTsv(all).c_str(), stdout);
        } else {
            for (size_t k = 0; k < charts.size(); ++k) {
                // The chart before has ended its last line, so this leaves two blank lines between
                // charts and none ahead of the first.
                if (k) std::printf("\n\n");
                printLines(strategy::chartLines(charts[k]));
            }
        }
    }
    // The time goes only under the readable output, which keeps the table for scripts free of a
    // line that changes from run to run.
    if (!line.tsv)
        std::printf("\nTook %.3f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
