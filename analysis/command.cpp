/*
 * Answers the analysis commands: it reads the rules and option values into a Settings, then either
 * ranks the 32 holds of given hands or works out the return of a whole pay table.
 * RunAnalysisCommand is the way in; it picks the command, lets readSettings apply the options, and
 * hands the finished Settings on as const. The advice path builds its output in a string, so that
 * one routine serves both a single hand and hands read line by line, while the analysis path
 * prints straight to standard output. Errors go to standard error with exit code 2, before any
 * analysis has run, except for bad lines of standard input, which are answered in place.
 */
#include "analysis/command.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "analysis/ruin.h"
#include "analysis/tables.h"
#include "engine/cards.h"
#include "engine/hand_text.h"
#include "platform/standard_input.h"

namespace analysis {

// Walks the text from comma to comma. The first nine items must each end in a comma and the tenth
// must have none after it, so nine or eleven numbers are both refused, as is an empty item.
std::optional<rules::PayoffTable> parsePays(std::string_view text) {
    rules::PayoffTable pays{};
    size_t at = 0;
    for (int i = 0; i < 10; ++i) {
        const size_t comma = text.find(',', at);
        if ((i < 9) != (comma != std::string_view::npos)) return std::nullopt;
        std::string_view item = text.substr(at, i < 9 ? comma - at : std::string_view::npos);
        // std::from_chars takes a minus sign but not a plus, so a leading plus is removed first.
        if (!item.empty() && item[0] == '+') item.remove_prefix(1);
        int32_t v = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        // The number has to use up the whole item, so "5x" and "5 " fail; a value too large for
        // int32_t comes back as an error in ec.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return std::nullopt;
        pays[static_cast<size_t>(i)] = v;
        at = comma + 1;
    }
    return pays;
}

// Reads the digits itself, so signs, exponents, spaces and the locale's decimal point play no
// part. Twelve digits before the point at most keep the whole part exact in a double.
std::optional<double> parseDollars(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view cents = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // "0.25", ".25", "25", "25.5": digits on at least one side of the point.
    if (whole.size() > 12 || cents.size() > 2 || !digits(whole) || !digits(cents)) return std::nullopt;
    if (whole.empty() && cents.empty()) return std::nullopt;
    // A point needs digits after it: ".25" is allowed, "25." is not.
    if (point != std::string_view::npos && cents.empty()) return std::nullopt;
    double v = 0;
    for (char c : whole) v = v * 10 + (c - '0');
    double c = 0;
    for (char d : cents) c = c * 10 + (d - '0');
    // The scale follows the number of digits after the point: "25.5" adds 5 / 10 and "0.25" adds
    // 25 / 100.
    return v + c / (cents.size() == 2 ? 100 : cents.size() == 1 ? 10 : 1);
}

// The rank is the place in the list plus one: "2" gives 1, "T" gives 9 and "A" gives 13. "10" is
// the one spelling of two characters, so it is taken before the length test; small letters count
// as capitals.
std::optional<int> parseMinPair(std::string_view text) {
    if (text == "10") return 9;
    if (text.size() != 1) return std::nullopt;
    static const std::string_view ranks = "23456789TJQKA";
    const size_t r = ranks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    if (r == std::string_view::npos) return std::nullopt;
    return static_cast<int>(r) + 1;
}

std::optional<int> parseCoins(std::string_view text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '5') return std::nullopt;
    return text[0] - '0';
}

std::optional<long> parseHands(std::string_view text) {
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number that overflows long is refused through ec, one that merely lies outside the range
    // by the comparison with v.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 || v > 100000)
        return std::nullopt;
    return v;
}

namespace {

// What one run of a command works from. Without a bankroll the ruin figures are skipped
// altogether, and hands is used only there.
struct Settings {
    rules::TableRules rules;
    int coins = 5;
    bool tsv = false;
    std::optional<double> bankroll;
    long hands = 10000;
};

bool startsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// The rules in force with the overrides; an error names the bad argument.
bool readSettings(const std::vector<std::string>& args, Settings& s, std::string& error) {
    // The rules are set up in the global rules::tableRules in this order, the file last so that it
    // can replace the defaults. They are then copied, so the options change this command's copy
    // and not the global.
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    rules::ReadRulesFile();
    s.rules = rules::tableRules;
    for (const std::string& a : args) {
        const size_t eq = a.find('=');
        // Card words, the command names and other arguments without "=" are passed over here,
        // --tsv excepted. A name with "=" that none of the branches below knows is passed over
        // too, without an error. When an option is repeated, the last value counts.
        if (!startsWith(a, "--") || (eq == std::string::npos && a != "--tsv")) continue;
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        // The view is taken of a itself, not of a temporary string, so it stays valid for the
        // whole pass of the loop.
        const std::string_view value =
            eq == std::string::npos ? std::string_view{} : std::string_view(a).substr(eq + 1);
        const char* allowed = nullptr;
        if (name == "tsv") {
            s.tsv = true;
        } else if (name == "pays") {
            if (auto p = parsePays(value)) s.rules.payoffs = *p;
            else allowed = "ten whole numbers, commas between";
        } else if (name == "bonus") {
            if (auto d = parseDollars(value)) s.rules.jackpotBonus = *d;
            else allowed = "an amount in dollars, e.g. 4700 or 4700.00";
        } else if (name == "min-pair") {
            if (auto r = parseMinPair(value)) s.rules.minPairRank = static_cast<uint8_t>(*r);
            else allowed = "a rank: 2 to 9, T, J, Q, K or A";
        } else if (name == "coins") {
            if (auto c = parseCoins(value)) s.coins = *c;
            else allowed = "1 to 5";
        } else if (name == "coin") {
            if (auto d = parseDollars(value); d && *d > 0) s.rules.coinValue = *d;
            else allowed = "an amount in dollars above 0, e.g. 0.25";
        } else if (name == "bankroll") {
            if (auto d = parseDollars(value); d && *d > 0) s.bankroll = *d;
            else allowed = "an amount in dollars above 0, e.g. 500";
        } else if (name == "hands") {
            if (auto h = parseHands(value)) s.hands = *h;
            else allowed = "a whole number from 1 to 100000";
        }
        // Each branch sets allowed only when its value was refused. The first bad argument ends
        // the reading and may leave s half changed, so the caller must not use it after false.
        if (allowed) {
            error = "bad value in '" + a + "': " + allowed;
            return false;
        }
    }
    return true;
}

// The counts shown for a hold: what loses, the paying pairs, then each class.
constexpr int kGroups = 12;
const char* const groupHeading[kGroups] = {"Lose",  "Pair",  "2Pair", "Trips", "Strt",  "Flush",
                                           "FullH", "Fours", "StrFl", "Fives", "RoyJk", "Royal"};
const char* const groupKey[kGroups] = {"lose",       "pair",  "two_pairs",      "trips", "straight",    "flush",
                                       "full_house", "fours", "straight_flush", "fives", "royal_joker", "royal_flush"};
// Gives the index into groupHeading and groupKey, so the two lists and this function must keep the
// same order. With a minPairRank of 12 (Kings), a pair of Kings has rank 12 and falls in group 1,
// while a pair of Queens has rank 11 and counts as a loss in group 0.
int groupOf(int outcome, const Pays& pays) {
    if (outcome >= kTwoPairs) return 2 + outcome - kTwoPairs;
    return outcome != kHighCard && outcome - kPairOfTwos + 1 >= pays.minPairRank ? 1 : 0;
}

// outcomeName gives "Pair of Kings"; dropping its first 8 characters leaves "Kings". The clamp
// keeps the outcome among the pairs, since other names do not begin that way.
std::string pairName(int minPairRank) {
    std::string name = outcomeName(kPairOfTwos + std::clamp(minPairRank, 1, 13) - 1).substr(8);  // "Kings"
    return name + " or better";
}

std::string money(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The payoffs come out in the order and form that parsePays reads, so the list can be given back
// to --pays.
std::string rulesLine(const Settings& s) {
    std::string pays;
    for (int32_t p : s.rules.payoffs) {
        if (!pays.empty()) pays += ',';
        pays += std::to_string(p);
    }
    return "pays " + pays + "; bonus $" + money(s.rules.jackpotBonus) + "; " + pairName(s.rules.minPairRank) + "; " +
           std::to_string(s.coins) + (s.coins == 1 ? " coin" : " coins") + " of $" + money(s.rules.coinValue);
}

// Bit p of mask stands for five[p], so the cards come out in the order they were dealt; an empty
// hold reads "nothing".
std::string handText(const engine::Card* five, unsigned mask) {
    std::string text;
    for (int p = 0; p < 5; ++p) {
        if (!(mask >> p & 1)) continue;
        if (!text.empty()) text += ' ';
        engine::appendCardText(text, five[p]);
    }
    return text.empty() ? "nothing" : text;
}

// printf into a string.
template <typename... Args>
void appendf(std::string& out, const char* format, Args... args) {
    // One call adds at most 255 characters and drops the rest, so long lines are put together from
    // several calls.
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    out += buf;
}

void appendAdviceHeading(std::string& out, const Settings& s) {
    // Tab-separated output has one heading for all hands, so it is written once before the first;
    // the text form repeats its headings with each hand in appendAdvice.
    if (!s.tsv) return;
    out += "hand\trank\thold\tdrawn\tev_per_coin\tev_per_bet_dollars";
    for (const char* k : groupKey) appendf(out, "\t%s", k);
    out += '\n';
}

// The 32 holds of one hand, best first, each line ended.
void appendAdvice(std::string& out, const engine::Card* five, const Settings& s, bool first) {
    const Pays pays = paysOf(s.rules, s.coins);
    const Advice a = adviseHand(five, pays);
    const std::string hand = handText(five, 31);
    if (!s.tsv) {
        if (!first) out += '\n';
        appendf(out, "%s: %s\n", hand.c_str(), rulesLine(s).c_str());
        appendf(out, "rank  %-14s  drawn  %10s  %12s", "hold", "EV/coin", "EV/bet $");
        for (const char* h : groupHeading) appendf(out, " %7s", h);
        out += '\n';
    }
    int rank = 1;
    for (int i = 0; i < kHolds; ++i) {
        const unsigned m = a.order[static_cast<size_t>(i)];
        // Holds of one tie group share a rank, and the next group goes on from its place in the
        // list: tie groups 0, 0, 1 give ranks 1, 1, 3.
        if (i > 0 && a.tieGroup[m] != a.tieGroup[a.order[static_cast<size_t>(i - 1)]]) rank = i + 1;
        std::array<uint64_t, kGroups> group{};
        // Which pairs pay depends on the rules, so the single outcomes are folded into the shown
        // groups here, under the same pays that ranked the holds.
        for (int o = 0; o < kOutcomes; ++o) group[static_cast<size_t>(groupOf(o, pays))] += a.counts[m][o];
        const std::string held = handText(five, m);
        if (s.tsv) {
            appendf(out, "%s\t%d\t%s\t%d\t%.12f\t%.10f", hand.c_str(), rank, held.c_str(), cardsDrawn(m),
                    a.value[m].perCoin, a.value[m].dollars);
            for (uint64_t g : group) appendf(out, "\t%llu", static_cast<unsigned long long>(g));
        } else {
            appendf(out, "%4d  %-14s  %5d  %10.6f  %12.4f", rank, held.c_str(), cardsDrawn(m), a.value[m].perCoin,
                    a.value[m].dollars);
            for (uint64_t g : group) appendf(out, " %7llu", static_cast<unsigned long long>(g));
        }
        out += '\n';
    }
}

int runAdvise(const std::vector<std::string>& tokens, const Settings& s) {
    std::array<engine::Card, 5> five;
    std::string error, out;
    // A lone "-" reads hands from standard input, one a line. The heading goes out before the
    // first line is read.
    if (tokens.size() == 1 && tokens[0] == "-") {
        appendAdviceHeading(out, s);
        std::fputs(out.c_str(), stdout);
        bool first = true;
        return engine::AnswerEachLine([&](std::string_view line, std::string& answer) {
            if (!engine::parseHandText(line, five, error)) {
                answer += error;
                return false;
            }
            // first stays true until a hand has been answered, so lines refused before it do not
            // bring in the blank line that separates hands.
            appendAdvice(answer, five.data(), s, first);
            answer.pop_back();  // the line end comes from the reader
            first = false;
            return true;
        });
    }
    std::string words;
    // The shell may have split the hand into several arguments; joining them with spaces gives the
    // parser one text, the same as a line of input.
    for (const auto& t : tokens) words += (words.empty() ? "" : " ") + t;
    if (!engine::parseHandText(words, five, error)) {
        std::fprintf(stderr, "gemdraw: %s\n", error.c_str());
        return 2;
    }
    appendAdviceHeading(out, s);
    appendAdvice(out, five.data(), s, true);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A share-done line on standard error once the work has run half a second,
// renewed a few times a second; only on a terminal, where it is rewritten in
// place (in a captured log each renewal would be a line of its own).
struct Progress {
    // The clock starts when the object is made, not with each stage. A later stage of a long run
    // can therefore show its line on its first call, as done has cleared shown.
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
        // Overwrites the line with 40 spaces and goes back to its start; a text in what that made
        // the line longer than that would leave its end behind.
        if (shown) std::fprintf(stderr, "\r%40s\r", "");
        shown = false;
    }
};

// A chance in per cent: four decimals, or three digits when it is smaller.
std::string percent(double p) {
    char buf[32];
    // At 1e-6 the chance is 0.0001 per cent, the last figure four decimals can show. Below it
    // 2.5e-7 prints as "2.5e-05"; an exact 0 keeps the plain form, "0.0000".
    std::snprintf(buf, sizeof buf, p > 0 && p < 1e-6 ? "%.3g" : "%.4f", 100 * p);
    return buf;
}

std::string oneIn(double p) {
    if (p <= 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1 / p);
    return buf;
}

// Analyses the chosen bet and the other kind of bet in one sweep, prints the return by hand, and
// adds the bankroll figures when one was given.
int runAnalyze(const Settings& s) {
    const Pays main = paysOf(s.rules, s.coins);
    // The bonus counts only at five coins, so per coin bet one to four coins are worth the same,
    // and one coin stands for them all.
    const Pays other = paysOf(s.rules, s.coins == 5 ? 1 : 5);
    Progress progress;
    progress.what = "preparing";
    const Clock::time_point t0 = Clock::now();
    // Done ahead of the sweep and timed apart, so that sweepSeconds does not include this
    // preparation.
    prepareTables();
    dealClasses();
    const double tableSeconds = secondsSince(t0);
    progress.what = "analysing";
    const Clock::time_point t1 = Clock::now();
    const std::vector<TableReturn> r = analyzeTables({main, other}, 0, [&](double share) { progress(share); });
    const double sweepSeconds = secondsSince(t1);
    progress.done();
    // The results are read in the order the pays were passed: the chosen bet first, then the other
    // one.
    const TableReturn& t = r[0];
    const TableReturn& o = r[1];

    // Rows: the classes from the top, the paying pairs, what does not win.
    struct Line {
        std::string name;
        double probability = 0, contribution = 0;
    };
    std::vector<Line> lines;
    for (int c = kJackpot; c >= kTwoPairs; --c) lines.push_back({outcomeName(c), t.probability[c], t.contribution[c]});
    Line pair{pairName(s.rules.minPairRank)}, lose{"No win"};
    // Every pair outcome goes to one of two rows, so together with the classes above each outcome
    // is counted exactly once. groupOf can return only 0 or 1 in this range.
    for (int c = kHighCard; c <= kPairOfAces; ++c) {
        Line& l = groupOf(c, main) == 1 ? pair : lose;
        l.probability += t.probability[c];
        l.contribution += t.contribution[c];
    }
    lines.push_back(pair);
    lines.push_back(lose);
    const unsigned threads = detail::defaultThreads();
    const char* otherBet = s.coins == 5 ? "1 to 4 coins" : "5 coins";

    if (s.tsv) {
        std::printf("rules\t%s\n", rulesLine(s).c_str());
        std::printf("return\t%.12f\n", t.returnPerCoin);
        std::printf("variance\t%.10f\nstandard_deviation\t%.10f\n", t.variance, t.standardDeviation);
        std::printf("return_with_%s\t%.12f\n", s.coins == 5 ? "1_to_4_coins" : "5_coins", o.returnPerCoin);
        std::printf("standard_deviation_with_%s\t%.10f\n", s.coins == 5 ? "1_to_4_coins" : "5_coins",
                    o.standardDeviation);
        std::printf("seconds\t%.4f\ntable_seconds\t%.4f\nthreads\t%u\n", sweepSeconds, tableSeconds, threads);
        std::printf("class\tprobability\tone_in\tcontribution\tshare\n");
        for (const Line& l : lines)
            std::printf("%s\t%.15g\t%s\t%.15g\t%.10f\n", l.name.c_str(), l.probability, oneIn(l.probability).c_str(),
                        l.contribution, t.returnPerCoin != 0 ? l.contribution / t.returnPerCoin : 0.0);
    } else {
        std::printf("Rules: %s ($%s a hand)\n", rulesLine(s).c_str(), money(s.coins * s.rules.coinValue).c_str());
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
        // Only whole bets count. The small addition makes up for a quotient that falls just short:
        // 0.30 / 0.10 gives 2.9999999999999996 in doubles, which would otherwise be rounded down
        // to 2 bets instead of 3.
        const int64_t bets = static_cast<int64_t>(std::floor(*s.bankroll / bet + 1e-9));
        const std::vector<HandResult> results = handResults(t);
        constexpr int64_t kMostBets = 2000000;  // beyond this, bankrolls count as safe
        // Wide enough for the given bankroll and for what mostLostIn returns, so that the
        // bankrolls sought below can be found in the same sums, but capped to bound the work.
        const int64_t reach = std::min(std::max(bets, mostLostIn(results, s.hands)), kMostBets);
        progress.what = "bankroll";
        const std::vector<double> within =
            ruinWithin(results, s.hands, std::max<int64_t>(reach, bets > kMostBets ? 0 : bets), 0,
                       [&](double share) { progress(share); });
        progress.done();
        // within is indexed by the bankroll in bets; a bankroll past its end reads as a chance of
        // 0.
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
                // A negative result means that no bankroll in the sums brings the chance down to
                // c; it is shown as "-" here and in words in the text form.
                const int64_t need = bankrollFor(within, c);
                std::printf("bankroll_for_%d_percent\t%s\n", static_cast<int>(c * 100 + 0.5),
                            need < 0 ? "-" : money(static_cast<double>(need) * bet).c_str());
            }
        } else {
            std::printf("\nBankroll $%s: %lld bets of $%s, %ld hands\n", money(*s.bankroll).c_str(),
                        static_cast<long long>(bets), money(bet).c_str(), s.hands);
            std::printf("  chance of losing it within %ld hands: %s %%\n", s.hands, percent(lostWithin).c_str());
            // A table that does not favour the player gets that note whether or not the figure is
            // exact; "at most" is added only when it does favour the player.
            std::printf("  chance of ever losing it: %s %%%s\n", percent(lostEver).c_str(),
                        ever.oneLessRoot <= 0 ? " (the table does not favour the player)"
                                              : (ever.exact ? "" : " at most (a hand can lose more than its bet)"));
            for (double c : chances) {
                const int64_t need = bankrollFor(within, c);
                std::string amount = "more than the sums reach";
                if (need >= 0) {
                    amount.assign(1, '$');
                    amount += money(static_cast<double>(need) * bet);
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

int RunAnalysisCommand(const std::vector<std::string>& args) {
    // args.size() stands for "not given"; of a repeated command the first place is kept.
    size_t advise = args.size(), analyze = args.size();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--advise" && advise == args.size()) advise = i;
        if (args[i] == "--analyze" && analyze == args.size()) analyze = i;
    }
    // Returns before the settings are read, so a run that asks for neither command does not touch
    // the rules.
    if (advise == args.size() && analyze == args.size()) return -1;
    Settings s;
    std::string error;
    if (!readSettings(args, s, error)) {
        std::fprintf(stderr, "gemdraw: %s\n", error.c_str());
        return 2;
    }
    // Words --analyze has no place for are refused rather than passed over in
    // silence. (Which options go with which command is the entry's check.)
    const bool analyzing = analyze != args.size();
    for (const std::string& a : args) {
        if (analyzing && !a.empty() && a[0] != '-' && a[0] != '/') {
            std::fprintf(stderr, "gemdraw: '--analyze' takes no words: '%s'\n", a.c_str());
            return 2;
        }
    }
    // When both commands are given, --analyze wins and --advise is ignored.
    if (analyzing) return runAnalyze(s);
    std::vector<std::string> tokens;
    for (size_t i = advise + 1; i < args.size(); ++i) {
        // The hand ends at the next option. A lone "-" is one character long and so stays a word:
        // "--advise - --tsv" leaves just "-", which runAdvise takes as standard input.
        if (args[i].size() > 1 && args[i][0] == '-') break;  // the next option
        tokens.push_back(args[i]);
    }
    return runAdvise(tokens, s);
}

}  // namespace analysis
