// The commands gemdraw runs instead of the game (--evaluate, --advise,
// --analyze, --stats, --strategy): what the command line tells them, and what they share.
// Each is one routine of its own file in this folder; the options table
// (shell/options.cpp) parses every option once into a CommandLine and names
// the routine of the command given, which main runs.
//
// To add a command: its entry in the options table with .run = its routine,
// the fields of its options here, and the routine in a file of its own here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/pay_tables.h"
#include "rules/rules.h"
#include "strategy/pattern.h"

namespace commands {

// What one --pays names: ten payoffs, or a named table (its bonus and Kings
// or better too).
struct PaysGiven {
    rules::PayoffTable payoffs{};
    const rules::NamedPayTable* table = nullptr;
};

// --compare: a second rule set, as changes to the first: a preset's payoffs,
// bonus and coin, then any of the values --pays (ten numbers or a table's
// name), --bonus, --min-pair, --coins and --coin take.
struct OtherRules {
    enum class Preset { generous, stingy };
    std::optional<Preset> preset;
    const rules::NamedPayTable* payTable = nullptr;
    std::optional<rules::PayoffTable> pays;
    std::optional<rules::Money> bonus;
    std::optional<int> minPairRank;
    std::optional<rules::Money> coinValue;
    std::optional<int> coins;
};

// Everything the command line says to a command, each option as its entry
// parsed it.
struct CommandLine {
    // The words after a command that takes them: the cards of --evaluate
    // and --advise, or "-" for one hand a line from standard input.
    std::vector<std::string> words;
    // What --pays, --bonus, --min-pair and --coin put in place of the rules
    // file's (nothing: as the file has it). --pays may be given again for
    // --analyze, which then analyses each table, those of --pays-file after.
    std::vector<PaysGiven> pays;
    std::optional<std::string> paysFile;
    bool listPayTables = false;  // --pays=list
    std::optional<rules::Money> bonus;
    std::optional<int> minPairRank;  // 1 = Two .. 13 = Ace
    std::optional<rules::Money> coinValue;
    int coins = 5;  // --coins: the coins bet on a hand
    bool tsv = false;
    bool counts = false;                   // --advise: the draws ending in each hand, as columns
    std::optional<rules::Money> bankroll;  // --analyze: the risk of losing it
    long hands = 10000;                    // ... within this many hands
    bool reset = false;                    // --stats --reset
    bool errorsOnly = false;               // --history --errors: the misplays only
    long last = 0;                         // --history --last=N: the last N (0: all)
    unsigned threads = 0;                  // --threads: at most this many; 0: as the processors allow
    std::optional<strategy::Tier> tier;    // --strategy: one tier (nothing: all three)
    std::optional<OtherRules> compare;     // --strategy: the rules to compare with
};

// The routine that runs a command; returns the exit code.
using Command = int (*)(const CommandLine&);

int runEvaluate(const CommandLine& line);
int runAdvise(const CommandLine& line);
int runAnalyze(const CommandLine& line);
int runStats(const CommandLine& line);
int runHistory(const CommandLine& line);
int runPayTables(const CommandLine& line);  // --pays=list
int runStrategy(const CommandLine& line);

// The rules in force, read once for a command as the game starts with them
// (the Generous preset, the defaults, then GEMDRAW.PKR in the player's
// folder), with the command line's overrides put in (the first --pays: a
// named table's pays at the coin in force, then --bonus and --min-pair over
// them); left in rules::tableRules too, which the evaluation reads.
const rules::TableRules& readRulesInForce(const CommandLine& line);
// The rules in force before any --pays (the file's, with --coin), and with
// one put in as readRulesInForce puts the first.
rules::TableRules rulesBeforePays(const CommandLine& line);
rules::TableRules withPays(rules::TableRules rules, const PaysGiven* pays, const CommandLine& line);

// The option values as the options table reads them (nullopt: not allowed).
std::optional<rules::PayoffTable> parsePays(std::string_view text);  // ten whole numbers, commas between
std::optional<double> parseDollars(std::string_view text);           // 0 or more, at most two decimals
std::optional<int> parseMinPair(std::string_view text);              // 2..9, T (or 10), J, Q, K, A -> rank 1..13
std::optional<int> parseCoins(std::string_view text);                // 1..5
std::optional<PaysGiven> parsePaysGiven(std::string_view text);      // ten numbers or a table's name
std::optional<long> parseHands(std::string_view text);               // 1..kMostHands
constexpr long kMostHands = 1000000;
std::optional<long> parseLast(std::string_view text);            // 1..10000
std::optional<strategy::Tier> parseTier(std::string_view text);  // beginner, intermediate, expert
// "stingy", "coins=4", "generous/min-pair=J": items with '/' between.
std::optional<OtherRules> parseOtherRules(std::string_view text);

// The threads a command's bulk work starts: --threads, never more than the
// processors this process may use. Also what the analysis starts where it
// is not told.
unsigned threadsOf(const CommandLine& line);

// The words of a command as one line ("AS KS QS JS JK").
std::string joinedWords(const CommandLine& line);
// Whether the words ask for one hand a line from standard input ("-").
bool readsStandardInput(const CommandLine& line);

// Reads standard input a block at a time and hands each line that is not
// blank to `answer`, which appends its output (without the line end) and
// returns false for a bad line; that output then starts with "error: ". A
// line is held whole only up to 4096 bytes: a longer one is "error: line too
// long". Between the answers of two good lines comes `between`. What has
// come is written before waiting for more. Returns 2 after a bad line, else
// 0. Lines that come together are answered in pieces of up to `pieceBytes`
// of input, taken by up to `threads` threads (`worker` says which, 0 ..
// threads - 1, for what a thread keeps of its own) and written in order:
// the output is the same whatever the threads.
using LineAnswer = std::function<bool(std::string_view line, std::string& out, unsigned worker)>;
int answerEachLine(const LineAnswer& answer, unsigned threads = 1, std::string_view between = {},
                   size_t pieceBytes = 1 << 16);

// A problem with the command's input, on standard error as
// "gemdraw: WHAT"; returns 2, the exit code of a bad hand or value.
int refuse(const std::string& what);

}  // namespace commands
