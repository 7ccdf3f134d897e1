// gemdraw --analyze: the table's exact return with best play, the chance of
// every hand, the variance, and with --bankroll the risk of losing it; for
// several pay tables (--pays given again, --pays-file) all in one sweep, each
// shown as it would be alone.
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
#include "commands/command_line.h"
#include "commands/rules_text.h"
#include "engine/evaluate.h"
#include "platform/standard_input.h"
#include "platform/textfile.h"

namespace commands {

namespace {

using Clock = std::chrono::steady_clock;

// Fractional seconds on the steady clock, so a change of the system time cannot make a span
// negative.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A share-done line on standard error once the work has run half a second,
// renewed a few times a second; only on a terminal, where it is rewritten in
// place (in a captured log each renewal would be a line of its own).
struct Progress {
    // Set when the object is made and not reset between stages, so the half second of silence is
    // counted over the whole run.
    Clock::time_point start = Clock::now();
    double shownAt = 0;
    // The caller sets this before each stage. At up to 25 characters, the whole line stays within
    // the forty blanks done() writes over it.
    const char* what = "";
    bool shown = false;
    bool onTerminal = platform::standardErrorIsTerminal();
    void operator()(double share) {
        if (!onTerminal) return;
        const double now = secondsSince(start);
        // The quarter second only applies while a line is showing: with one shown at 0.60 s, a
        // call at 0.80 s is dropped and one at 0.90 s is drawn.
        if (now < 0.5 || (shown && now - shownAt < 0.25)) return;
        std::fprintf(stderr, "\rgemdraw: %s %3d %%", what, static_cast<int>(share * 100));
        std::fflush(stderr);
        shown = true;
        shownAt = now;
    }
    void done() {
        // Blanks out the line and returns the cursor to the left edge, so that whatever is written
        // next starts on a clean line. Nothing is sent if no line was shown.
        if (shown) std::fprintf(stderr, "\r%40s\r", "");
        // Makes a second call harmless and lets the next stage draw its first line without waiting
        // out the quarter second.
        shown = false;
    }
};

// A chance in per cent: four decimals, or three digits when it is smaller.
std::string percent(double p) {
    char buf[32];
    // The limit is on the chance, not the percentage: 1e-6 is 0.0001 %, the least that four
    // decimals can show. A chance of 2.5e-8 comes out as 2.5e-06, while an exact zero stays
    // 0.0000.
    std::snprintf(buf, sizeof buf, p > 0 && p < 1e-6 ? "%.3g" : "%.4f", 100 * p);
    return buf;
}

std::string oneIn(double p) {
    // A hand that cannot occur has no odds, and the division below would give infinity.
    if (p <= 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1 / p);
    return buf;
}

// The pay tables of a --pays-file: one a line as --pays takes them; blank
// lines and lines starting with '#' say nothing. Empty with `problem` set
// when the file cannot be read or a line is not a pay table.
std::vector<PaysGiven> readPaysFile(const std::string& path, std::string& problem) {
    std::vector<PaysGiven> tables;
    platform::TextFile file;
    if (!platform::openTextFile(file, path)) {
        problem = "cannot read the pay tables in '" + path + "'";
        return {};
    }
    constexpr size_t kLongest = 200;  // ten numbers of eleven characters and the commas, with room
    std::string line;
    // Counts blank and comment lines too, so the number in a message is the line's place in the
    // file.
    for (int number = 1;; ++number) {
        const platform::LineRead read = platform::readTextLine(file, line, kLongest + 1);
        if (read == platform::LineRead::End) break;
        if (read == platform::LineRead::Error) {
            problem = "cannot read the pay tables in '" + path + "'";
            // Leaves by break rather than return, so that the file is still closed below. The
            // tables read so far are dropped, as a caller gets either all of them or a problem.
            tables.clear();
            break;
        }
        const size_t first = line.find_first_not_of(" \t");
        // The test for npos has to come first, since line[first] is only valid once a character
        // other than a blank or tab was found. A '#' after leading blanks also starts a comment.
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t last = line.find_last_not_of(" \t");
        const std::string text = line.substr(first, last - first + 1);
        // Text longer than kLongest is treated as no pay table without being parsed. The length is
        // taken after trimming.
        const auto pays = text.size() <= kLongest ? parsePaysGiven(text) : std::nullopt;
        if (!pays) {
            problem = "'" + path + "' line " + std::to_string(number) + " is not a pay table ('" + text.substr(0, 60) +
                      "'): ten whole numbers with commas between, or a table's name";
            tables.clear();
            break;
        }
        tables.push_back(*pays);
    }
    platform::closeTextFile(file);
    // Keeps an earlier message if there is one. After this, an empty problem means that at least
    // one table was read.
    if (problem.empty() && tables.empty()) problem = "'" + path + "' holds no pay table";
    return tables;
}

// What one table's bankroll question comes to.
struct Bankroll {
    // Whole bets the bankroll covers, rounded down. The ruin chances are asked in bets, not
    // dollars.
    int64_t bets = 0;
    analysis::RuinWithin within;
    analysis::EverRuin ever;
    int64_t mostLoss = 0;  // the most one hand can lose, in bets
};

// Everything one table shows.
struct Report {
    rules::TableRules rules;
    // The return for the coins asked for, and for the other case: 1 coin when 5 were asked,
    // otherwise 5.
    analysis::TableReturn main, other;
    // Set only when --bankroll was given; print leaves out the bankroll part without it.
    std::optional<Bankroll> bankroll;
};

void print(const Report& report, const CommandLine& line, double sweepSeconds, double tableSeconds, unsigned threads) {
    using namespace analysis;
    const rules::TableRules& rules = report.rules;
    const int coins = line.coins;
    const TableReturn& t = report.main;
    const TableReturn& o = report.other;

    // Rows: the classes from the top, the paying pairs, what does not win.
    struct Row {
        std::string name;
        const char* key;  // for scripts
        double probability = 0, contribution = 0;
    };
    std::vector<Row> rows;
    for (int c = kJackpot; c >= kTwoPairs; --c)
        rows.push_back({outcomeName(c), resultGroupKey(resultGroupOf(c, t.pays)), t.probability[c], t.contribution[c]});
    Row pair{pairName(rules.minPairRank), engine::kPayingPairKey}, lose{"No win", engine::kNoWinKey};
    // A pair counts as paying or not by this table's lowest paying pair, so the outcomes below two
    // pairs are summed into two rows here. The rows are copied into the list only after the loop,
    // once their sums are complete.
    for (int c = kHighCard; c <= kPairOfAces; ++c) {
        Row& r = resultGroupOf(c, t.pays) == 1 ? pair : lose;
        r.probability += t.probability[c];
        r.contribution += t.contribution[c];
    }
    rows.push_back(pair);
    rows.push_back(lose);
    const char* otherBet = coins == 5 ? "1 to 4 coins" : "5 coins";

    if (line.tsv) {
        std::printf("rules\t%s\n", rulesLine(rules, coins).c_str());
        std::printf("return\t%.12f\n", t.returnPerCoin);
        std::printf("variance\t%.10f\nstandard_deviation\t%.10f\n", t.variance, t.standardDeviation);
        std::printf("return_with_%s\t%.12f\n", coins == 5 ? "1_to_4_coins" : "5_coins", o.returnPerCoin);
        std::printf("standard_deviation_with_%s\t%.10f\n", coins == 5 ? "1_to_4_coins" : "5_coins",
                    o.standardDeviation);
        std::printf("seconds\t%.4f\ntable_seconds\t%.4f\nthreads\t%u\n", sweepSeconds, tableSeconds, threads);
        std::printf("class\tprobability\tone_in\tcontribution\tshare\n");
        // The share is divided by the return, so a table that returns nothing shows zero shares
        // instead of dividing by zero.
        for (const Row& r : rows)
            std::printf("%s\t%.15g\t%s\t%.15g\t%.10f\n", r.key, r.probability, oneIn(r.probability).c_str(),
                        r.contribution, t.returnPerCoin != 0 ? r.contribution / t.returnPerCoin : 0.0);
    } else {
        std::printf("Rules: %s ($%s a hand)\n", rulesLine(rules, coins).c_str(),
                    moneyText(coins * rules.coinValue).c_str());
        std::printf("Return with best play: %.4f %% (%.6f coins back per coin bet)\n\n", 100 * t.returnPerCoin,
                    t.returnPerCoin);
        std::printf("%-18s %16s %14s %12s %9s\n", "Hand", "Probability", "1 in", "Return", "Share");
        for (const Row& r : rows)
            std::printf("%-18s %16.12f %14s %12.8f %7.2f %%\n", r.name.c_str(), r.probability,
                        oneIn(r.probability).c_str(), r.contribution,
                        t.returnPerCoin != 0 ? 100 * r.contribution / t.returnPerCoin : 0.0);
        // The probability and share here are constants, not sums of the rows, so this line is no
        // check on them.
        std::printf("%-18s %16.12f %14s %12.8f %7.2f %%\n\n", "Total", 1.0, "", t.returnPerCoin, 100.0);
        std::printf("Variance %.4f, standard deviation %.4f bets a hand\n", t.variance, t.standardDeviation);
        std::printf("With %s: return %.4f %%, standard deviation %.4f bets a hand\n", otherBet, 100 * o.returnPerCoin,
                    o.standardDeviation);
        std::printf("Took %.3f s (tables %.3f s before it; %u thread%s)\n", sweepSeconds, tableSeconds, threads,
                    threads == 1 ? "" : "s");
    }

    if (!report.bankroll) return;
    const Bankroll& b = *report.bankroll;
    // Dollars in one bet, which turns the curve's whole bets back into money: 400 bets at $1.25
    // are $500.
    const double bet = coins * rules.coinValue;
    const RuinCurve& curve = b.within.curve;
    const double lostWithin = curve.at(b.bets);
    const double lostEver = b.ever.chance(b.bets);
    const double chances[3] = {0.01, 0.05, 0.10};
    if (line.tsv) {
        std::printf("bankroll\t%.2f\nbankroll_bets\t%lld\nhands\t%ld\n", *line.bankroll, static_cast<long long>(b.bets),
                    line.hands);
        std::printf("lost_within_hands\t%.12g\nlost_ever\t%.12g\nlost_ever_exact\t%s\n", lostWithin, lostEver,
                    b.ever.exact ? "yes" : "at most");
        // Adding a half before the cast rounds to the nearest whole per cent, so a product just
        // under a whole number is not cut to the one below.
        for (double c : chances)
            std::printf("bankroll_for_%d_percent\t%s\n", static_cast<int>(c * 100 + 0.5),
                        moneyText(static_cast<double>(curve.bankrollFor(c)) * bet).c_str());
        return;
    }
    std::printf("\nBankroll $%s: %lld bets of $%s, %ld hands\n", moneyText(*line.bankroll).c_str(),
                static_cast<long long>(b.bets), moneyText(bet).c_str(), line.hands);
    std::printf("  chance of losing it within %ld hands: %s %%\n", line.hands, percent(lostWithin).c_str());
    // The root is tested first: at zero or less the note says the table does not favour the
    // player, whether or not the chance is exact. Otherwise an inexact chance is marked as an
    // upper bound.
    std::printf("  chance of ever losing it: %s %%%s\n", percent(lostEver).c_str(),
                b.ever.oneLessRoot <= 0 ? " (the table does not favour the player)"
                                        : (b.ever.exact ? "" : " at most (a hand can lose more than its bet)"));
    for (double c : chances) {
        const int64_t need = curve.bankrollFor(c);
        std::printf("  bankroll for a %2d %% chance of losing it within %ld hands: $%s (%lld bets)\n",
                    static_cast<int>(c * 100 + 0.5), line.hands, moneyText(static_cast<double>(need) * bet).c_str(),
                    static_cast<long long>(need));
    }
}

}  // namespace

int runAnalyze(const CommandLine& line) {
    using namespace analysis;
    const unsigned threads = threadsOf(line);
    // Read once and used as the base for each table, so no table inherits the pays of the one
    // before it.
    const rules::TableRules before = rulesBeforePays(line);
    std::vector<PaysGiven> given = line.pays;
    if (line.paysFile) {
        std::string problem;
        const std::vector<PaysGiven> more = readPaysFile(*line.paysFile, problem);
        if (!problem.empty()) return refuse(problem);
        // Tables from the command line come first, then those of the file, and the reports keep
        // that order.
        given.insert(given.end(), more.begin(), more.end());
    }
    // With no table given there is still one report, made from the rules in force by passing
    // withPays a null pointer.
    std::vector<Report> reports(std::max<size_t>(given.size(), 1));
    std::vector<Pays> pays;
    for (size_t i = 0; i < reports.size(); ++i) {
        reports[i].rules = withPays(before, given.empty() ? nullptr : &given[i], line);
        pays.push_back(paysOf(reports[i].rules, line.coins));
        // Each report adds two entries, the asked coins and then the other case, so report i owns
        // entries 2i and 2i + 1. The results are read back by the same positions below, and both
        // places must change together.
        pays.push_back(paysOf(reports[i].rules, line.coins == 5 ? 1 : 5));
    }

    Progress progress;
    progress.what = "preparing";
    const Clock::time_point t0 = Clock::now();
    // Done ahead of the sweep and timed apart from it, so that the sweep's seconds do not include
    // making the tables.
    prepareTables();
    dealClasses();
    const double tableSeconds = secondsSince(t0);
    progress.what = "analysing";
    const Clock::time_point t1 = Clock::now();
    const std::vector<TableReturn> returns = analyzeTables(pays, threads, [&](double share) { progress(share); });
    const double sweepSeconds = secondsSince(t1);
    // Wiped before the reports are printed, since standard output may be the same terminal.
    progress.done();
    for (size_t i = 0; i < reports.size(); ++i) {
        reports[i].main = returns[2 * i];
        reports[i].other = returns[2 * i + 1];
    }

    // Every bankroll question is answered before anything is written, so
    // that one that cannot be leaves nothing half done.
    if (line.bankroll) {
        progress.what = "bankroll";
        for (Report& r : reports) {
            Bankroll b;
            const double bet = line.coins * r.rules.coinValue;
            // The small addition makes up for rounding in the division: 0.30 / 0.10 comes to just
            // under 3 in doubles and would otherwise be floored to 2 bets.
            b.bets = static_cast<int64_t>(std::floor(*line.bankroll / bet + 1e-9));
            const std::vector<HandResult> results = handResults(r.main);
            // A loss is a negative result, so its sign is turned. With no losing result the value
            // stays 0.
            for (const HandResult& h : results) b.mostLoss = std::max(b.mostLoss, -h.bets);
            b.within = ruinWithin(results, line.hands, RuinMethod::automatic, [&](double share) { progress(share); });
            // Comes before the refusal below, which writes to the same stream and would otherwise
            // land on the progress line.
            progress.done();
            if (b.within.refused)
                return refuse("under these pays a hand can lose " + std::to_string(b.mostLoss) +
                              " bets, and the chance of losing a bankroll within --hands=" +
                              std::to_string(line.hands) + " is then followed hand by hand: at most " +
                              std::to_string(b.within.mostHands) + " hands fit in the memory and time it may take");
            b.ever = everRuin(results);
            r.bankroll = std::move(b);
        }
    }
    for (size_t i = 0; i < reports.size(); ++i) {
        // Only the readable layout gets a blank line between tables. In the TSV each report begins
        // with its rules line.
        if (i > 0 && !line.tsv) std::printf("\n");
        // All tables share one sweep, so each report shows the time of the whole sweep, not a part
        // of its own.
        print(reports[i], line, sweepSeconds, tableSeconds, threads);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
