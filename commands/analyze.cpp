// gemdraw --analyze: the table's exact return with best play, the chance of
// every hand, the variance, and with --bankroll the risk of losing it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "analysis/ruin.h"
#include "analysis/tables.h"
#include "commands/command_line.h"
#include "commands/rules_text.h"
#include "engine/evaluate.h"
#include "platform/standard_input.h"

namespace commands {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A share-done line on standard error once the work has run half a second,
// renewed a few times a second; only on a terminal, where it is rewritten in
// place (in a captured log each renewal would be a line of its own).
struct Progress {
    Clock::time_point start = Clock::now();
    double shownAt = 0;
    const char* what = "";
    bool shown = false;
    bool onTerminal = platform::standardErrorIsTerminal();
    void operator()(double share) {
        if (!onTerminal) return;
        const double now = secondsSince(start);
        if (now < 0.5 || (shown && now - shownAt < 0.25)) return;
        std::fprintf(stderr, "\rgemdraw: %s %3d %%", what, static_cast<int>(share * 100));
        std::fflush(stderr);
        shown = true;
        shownAt = now;
    }
    void done() {
        if (shown) std::fprintf(stderr, "\r%40s\r", "");
        shown = false;
    }
};

// A chance in per cent: four decimals, or three digits when it is smaller.
std::string percent(double p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, p > 0 && p < 1e-6 ? "%.3g" : "%.4f", 100 * p);
    return buf;
}

std::string oneIn(double p) {
    if (p <= 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1 / p);
    return buf;
}

struct Settings {
    rules::TableRules rules;
    int coins = 5;
    bool tsv = false;
    std::optional<double> bankroll;
    long hands = 10000;
};

int analyze(const Settings& s) {
    using namespace analysis;
    const Pays main = paysOf(s.rules, s.coins);
    const Pays other = paysOf(s.rules, s.coins == 5 ? 1 : 5);
    Progress progress;
    progress.what = "preparing";
    const Clock::time_point t0 = Clock::now();
    prepareTables();
    dealClasses();
    const double tableSeconds = secondsSince(t0);
    progress.what = "analysing";
    const Clock::time_point t1 = Clock::now();
    const std::vector<TableReturn> r = analyzeTables({main, other}, 0, [&](double share) { progress(share); });
    const double sweepSeconds = secondsSince(t1);
    progress.done();
    const TableReturn& t = r[0];
    const TableReturn& o = r[1];

    // Rows: the classes from the top, the paying pairs, what does not win.
    struct Line {
        std::string name;
        const char* key;  // for scripts
        double probability = 0, contribution = 0;
    };
    std::vector<Line> lines;
    for (int c = kJackpot; c >= kTwoPairs; --c)
        lines.push_back({outcomeName(c), resultGroupKey(resultGroupOf(c, main)), t.probability[c], t.contribution[c]});
    Line pair{pairName(s.rules.minPairRank), engine::kPayingPairKey}, lose{"No win", engine::kNoWinKey};
    for (int c = kHighCard; c <= kPairOfAces; ++c) {
        Line& l = resultGroupOf(c, main) == 1 ? pair : lose;
        l.probability += t.probability[c];
        l.contribution += t.contribution[c];
    }
    lines.push_back(pair);
    lines.push_back(lose);
    const unsigned threads = detail::defaultThreads();
    const char* otherBet = s.coins == 5 ? "1 to 4 coins" : "5 coins";

    if (s.tsv) {
        std::printf("rules\t%s\n", rulesLine(s.rules, s.coins).c_str());
        std::printf("return\t%.12f\n", t.returnPerCoin);
        std::printf("variance\t%.10f\nstandard_deviation\t%.10f\n", t.variance, t.standardDeviation);
        std::printf("return_with_%s\t%.12f\n", s.coins == 5 ? "1_to_4_coins" : "5_coins", o.returnPerCoin);
        std::printf("standard_deviation_with_%s\t%.10f\n", s.coins == 5 ? "1_to_4_coins" : "5_coins",
                    o.standardDeviation);
        std::printf("seconds\t%.4f\ntable_seconds\t%.4f\nthreads\t%u\n", sweepSeconds, tableSeconds, threads);
        std::printf("class\tprobability\tone_in\tcontribution\tshare\n");
        for (const Line& l : lines)
            std::printf("%s\t%.15g\t%s\t%.15g\t%.10f\n", l.key, l.probability, oneIn(l.probability).c_str(),
                        l.contribution, t.returnPerCoin != 0 ? l.contribution / t.returnPerCoin : 0.0);
    } else {
        std::printf("Rules: %s ($%s a hand)\n", rulesLine(s.rules, s.coins).c_str(),
                    moneyText(s.coins * s.rules.coinValue).c_str());
        std::printf("Return with best play: %.4f %% (%.6f coins back per coin bet)\n\n", 100 * t.returnPerCoin,
                    t.returnPerCoin);
        std::printf("%-18s %16s %14s %12s %9s\n", "Hand", "Probability", "1 in", "Return", "Share");
        for (const Line& l : lines)
            std::printf("%-18s %16.12f %14s %12.8f %7.2f %%\n", l.name.c_str(), l.probability,
                        oneIn(l.probability).c_str(), l.contribution,
                        t.returnPerCoin != 0 ? 100 * l.contribution / t.returnPerCoin : 0.0);
        std::printf("%-18s %16.12f %14s %12.8f %7.2f %%\n\n", "Total", 1.0, "", t.returnPerCoin, 100.0);
        std::printf("Variance %.4f, standard deviation %.4f bets a hand\n", t.variance, t.standardDeviation);
        std::printf("With %s: return %.4f %%, standard deviation %.4f bets a hand\n", otherBet, 100 * o.returnPerCoin,
                    o.standardDeviation);
        std::printf("Took %.3f s (tables %.3f s before it; %u threads)\n", sweepSeconds, tableSeconds, threads);
    }

    if (s.bankroll) {
        const double bet = s.coins * s.rules.coinValue;
        const int64_t bets = static_cast<int64_t>(std::floor(*s.bankroll / bet + 1e-9));
        const std::vector<HandResult> results = handResults(t);
        constexpr int64_t kMostBets = 2000000;  // beyond this, bankrolls count as safe
        const int64_t reach = std::min(std::max(bets, mostLostIn(results, s.hands)), kMostBets);
        progress.what = "bankroll";
        const std::vector<double> within =
            ruinWithin(results, s.hands, std::max<int64_t>(reach, bets > kMostBets ? 0 : bets), 0,
                       [&](double share) { progress(share); });
        progress.done();
        const double lostWithin = bets < static_cast<int64_t>(within.size()) ? within[static_cast<size_t>(bets)] : 0.0;
        const EverRuin ever = everRuin(results);
        const double lostEver = ever.chance(bets);
        const double chances[3] = {0.01, 0.05, 0.10};
        if (s.tsv) {
            std::printf("bankroll\t%.2f\nbankroll_bets\t%lld\nhands\t%ld\n", *s.bankroll, static_cast<long long>(bets),
                        s.hands);
            std::printf("lost_within_hands\t%.12g\nlost_ever\t%.12g\nlost_ever_exact\t%s\n", lostWithin, lostEver,
                        ever.exact ? "yes" : "at most");
            for (double c : chances) {
                const int64_t need = bankrollFor(within, c);
                std::printf("bankroll_for_%d_percent\t%s\n", static_cast<int>(c * 100 + 0.5),
                            need < 0 ? "-" : moneyText(static_cast<double>(need) * bet).c_str());
            }
        } else {
            std::printf("\nBankroll $%s: %lld bets of $%s, %ld hands\n", moneyText(*s.bankroll).c_str(),
                        static_cast<long long>(bets), moneyText(bet).c_str(), s.hands);
            std::printf("  chance of losing it within %ld hands: %s %%\n", s.hands, percent(lostWithin).c_str());
            std::printf("  chance of ever losing it: %s %%%s\n", percent(lostEver).c_str(),
                        ever.oneLessRoot <= 0 ? " (the table does not favour the player)"
                                              : (ever.exact ? "" : " at most (a hand can lose more than its bet)"));
            for (double c : chances) {
                const int64_t need = bankrollFor(within, c);
                std::string amount = "more than the sums reach";
                if (need >= 0) {
                    amount.assign(1, '$');
                    amount += moneyText(static_cast<double>(need) * bet);
                    amount += " (";
                    amount += std::to_string(need);
                    amount += " bets)";
                }
                std::printf("  bankroll for a %2d %% chance of losing it within %ld hands: %s\n",
                            static_cast<int>(c * 100 + 0.5), s.hands, amount.c_str());
            }
        }
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int runAnalyze(const CommandLine& command) {
    return analyze(Settings{readRulesInForce(command), command.coins, command.tsv, command.bankroll, command.hands});
}

}  // namespace commands
