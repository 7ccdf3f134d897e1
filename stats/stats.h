// The player's statistics: what was bet and paid, the paying hands, and how
// close the holds came to the best play, for this session and for all time.
// The all-time figures are kept in a plain text file beside the rules file,
// written again after every hand.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "console/panel.h"
#include "platform/journal.h"
#include "rules/money.h"

namespace stats {

// A strategy chart's line, as the statistics know it: its tier, its section
// ("no_joker" or "joker") and its name.
struct ChartLineKey {
    std::string tier, section, name;
    // Written out: the web page's standard library has no <=> for strings.
    bool operator==(const ChartLineKey&) const = default;
    bool operator<(const ChartLineKey& o) const {
        return std::tie(tier, section, name) < std::tie(o.tier, o.section, o.name);
    }
};
// How the player's hands went where a line decided (the trainer judging by
// that line's chart): the hands, those not played as the line says, and what
// those gave up against the chart's hold, in dollars (less than 0 where the
// player's hold was worth more).
struct LineTally {
    uint64_t decided = 0;
    uint64_t misses = 0;
    double cost = 0;
    bool operator==(const LineTally&) const = default;
};

struct Figures {
    uint64_t hands = 0;               // hands dealt, drawn or given up
    uint64_t abandoned = 0;           // of them, given up with Esc before the draw (the bet is lost)
    rules::Money bet = 0;             // dollars
    rules::Money paid = 0;            // dollars
    std::array<uint64_t, 13> wins{};  // [2..12] by HandClass: final hands that paid
    // Over the drawn hands, in dollars: what the holds played were worth on
    // average and what the best holds were worth; a misplay is a hold worth
    // less than the best beyond a tie, its cost the difference.
    double evPlayed = 0;
    double evBest = 0;
    uint64_t misplays = 0;
    double misplayCost = 0;
    std::map<ChartLineKey, LineTally> byLine;
    bool operator==(const Figures&) const = default;
};

// One finished hand, as the tables report it.
struct HandResult {
    rules::Money bet = 0;
    rules::Money paid = 0;
    int finalClass = 0;  // HandClass of the final hand; 0 when abandoned
    bool paying = false;
    bool abandoned = false;
    double evPlayed = 0;  // dollars
    double evBest = 0;    // dollars
    bool misplay = false;
    // Judged by a chart: the line that decided, whether the hold was not the
    // chart's, and what that gave up against the chart's hold (dollars).
    std::optional<ChartLineKey> chartLine;
    bool chartMiss = false;
    double chartCost = 0;
};

void addHand(Figures& f, const HandResult& hand);

// Figures worked out from the counts; 0 where nothing was bet or no best play
// is known yet.
rules::Money net(const Figures& f);
double returnPercent(const Figures& f);
double accuracyPercent(const Figures& f);

// --- The file ---
constexpr const char* kStatsFileName = "GEMDRAW.STA";
constexpr const char* kVersionLine = "gemdraw-statistics 1";
constexpr size_t kMaxFileBytes = 64 * 1024;
// The largest count the file holds: every count up to it is exact also as
// a double (the percentages), and a file at the bound takes no more hands,
// so that every count read can be written and read again.
constexpr uint64_t kMaxCount = (uint64_t{1} << 53) - 1;

std::string encodeFile(const Figures& f);
// False (with why, e.g. "line 4: unknown key 'foo'") for anything but a whole
// file this version wrote.
bool decodeFile(const std::string& text, Figures& out, std::string& why);

enum class LoadResult { Fresh, Loaded, SetAside, Unreadable };
struct Loaded {
    LoadResult result = LoadResult::Fresh;
    Figures figures;
    std::string keptAs;  // SetAside: the damaged file's new name
    std::string why;     // SetAside, Unreadable: what was wrong
};
// Reads the file (with what the journal holds for it, under the folder's
// lock). A missing file gives fresh figures; a damaged or foreign one is
// moved aside under a new name (never over another file) and the figures
// start afresh.
Loaded loadFile();
bool saveFile(const Figures& f);

// Whatever else keeps a hand with the statistics (the hand history) adds
// its part to the step that keeps them: hands are the hands not kept yet,
// the last one being the hand just counted.
using HandStepHook = void (*)(platform::FileStep& step, const std::vector<HandResult>& hands);
extern HandStepHook handStepHook;

// --- The figures of the running program ---
extern Figures session;
extern Figures allTime;
// Start-up: the all-time figures from the file, the session empty; from now
// on every hand counted is saved.
void startCounting();
bool countingStarted();
// After every hand: counted in both, and the file written again.
void countHand(const HandResult& hand);
// The one-time message for the table's message line after a damaged file was
// set aside ("" when there is nothing, or it was already taken).
std::string takeNotice();
// When the program ends with hands the file could not take: what to say
// after the screen has gone ("" when everything counted is in the file).
std::string unsavedReport();

// The figures one after the other as the F5 box and gemdraw --stats show
// them: a label for people, a key for scripts, the value as text (with two
// decimals for amounts and percentages; "-" for a percentage of nothing, or
// "" for scripts). paying is set on the counts of paying hands.
struct FigureRow {
    std::string label;
    std::string key;
    std::string value;
    bool paying = false;
};
std::vector<FigureRow> figureRows(const Figures& f, bool forScripts);
// The chart lines' figures, one row a line with a hand: for people (tier
// and section headings, the name cut to fit, decided, misses, miss rate,
// cost) or, forScripts, tab-separated fields after a heading row.
std::vector<std::string> chartLineRows(const Figures& f, bool forScripts);
// The statistics box (F5): session and all time side by side.
console::Panel statisticsPanel();

void resetStats();

}  // namespace stats
