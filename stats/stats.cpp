#include "stats/stats.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "engine/evaluate.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/player_files.h"
#include "platform/setaside.h"
#include "rules/decimal_text.h"
#include "rules/money.h"
#include "rules/rules.h"

namespace stats {

Figures session;
Figures allTime;

namespace {

// How the counting stands for the run; a new run starts from
// CountingState{}.
struct CountingState {
    std::string notice;  // for the table's message line
    bool noticeGiven = false;
    // On from start-up, unless a bad file could not be moved out of the way
    // (screens run on their own, as in tests, keep their counts in memory).
    bool saving = false;
    bool started = false;
    bool saveFailed = false;          // told once per run
    std::vector<HandResult> unsaved;  // hands counted and not yet kept (a save failed)
    uint64_t notInFile = 0;           // hands since the file last took one (kept or not)
    std::string saveFailure;          // why the last save failed
};
CountingState counting;

// The file's keys in the order they are written. Counts are whole numbers;
// amounts are dollars. The paying hands are named as every output names
// them; a file that spells them with '-' for '_' ("two-pairs"), as the
// game once wrote them, is read as well.
enum class Kind { Count, Amount };
struct Key {
    const char* name;
    Kind kind;
};
constexpr int kWinKeyFirst = 8;  // index of the first count of a paying hand
// One line of the file a chart line's tally.
constexpr const char* kChartLineKey = "chart-line";

constexpr std::array<Key, 19> kKeys = {{
    {"hands", Kind::Count},
    {"abandoned", Kind::Count},
    {"bet", Kind::Amount},
    {"paid", Kind::Amount},
    {"ev-played", Kind::Amount},
    {"ev-best", Kind::Amount},
    {"misplays", Kind::Count},
    {"misplay-cost", Kind::Amount},
    {engine::kPayingPairKey, Kind::Count},  // HandClass 2
    {engine::handClassKey[3], Kind::Count},
    {engine::handClassKey[4], Kind::Count},
    {engine::handClassKey[5], Kind::Count},
    {engine::handClassKey[6], Kind::Count},
    {engine::handClassKey[7], Kind::Count},
    {engine::handClassKey[8], Kind::Count},
    {engine::handClassKey[9], Kind::Count},
    {engine::handClassKey[10], Kind::Count},
    {engine::handClassKey[11], Kind::Count},
    {engine::handClassKey[12], Kind::Count},
}};

// Whether a name read from the file is key k, in either spelling of a
// paying hand's key.
bool isKey(std::string_view name, size_t k) {
    const std::string_view key = kKeys[k].name;
    if (name == key) return true;
    if (k < kWinKeyFirst || name.size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (name[i] != key[i] && !(key[i] == '_' && name[i] == '-')) return false;
    return true;
}

uint64_t* countOf(Figures& f, size_t key) {
    switch (key) {
        case 0: return &f.hands;
        case 1: return &f.abandoned;
        case 6: return &f.misplays;
        default: return &f.wins[key - kWinKeyFirst + 2];
    }
}

double* amountOf(Figures& f, size_t key) {
    switch (key) {
        case 2: return &f.bet;
        case 3: return &f.paid;
        case 4: return &f.evPlayed;
        case 5: return &f.evBest;
        default: return &f.misplayCost;
    }
}

bool parseCount(std::string_view s, uint64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc{} && out <= kMaxCount;
}

// "intermediate joker 12 3 0.25 Pair of A, K": a chart line's tally, once each.
bool readChartLine(std::string_view value, Figures& f) {
    std::string_view field[5];
    for (std::string_view& one : field) {
        const size_t space = value.find(' ');
        if (space == std::string_view::npos || space == 0) return false;
        one = value.substr(0, space);
        value.remove_prefix(space + 1);
    }
    ChartLineKey key{std::string(field[0]), std::string(field[1]), std::string(value)};
    LineTally t;
    const bool tier = key.tier == "beginner" || key.tier == "intermediate" || key.tier == "expert";
    const bool section = key.section == "no_joker" || key.section == "joker";
    if (!tier || !section || key.name.empty() || !parseCount(field[2], t.decided) || !parseCount(field[3], t.misses) ||
        !rules::parseAmount(field[4], t.cost) || t.misses > t.decided || (t.misses == 0 && t.cost != 0) ||
        f.byLine.count(key))
        return false;
    f.byLine[key] = t;
    return true;
}

}  // namespace

void addHand(Figures& f, const HandResult& h) {
    // Every other count is at most the hands: at the bound nothing more is counted.
    if (f.hands >= kMaxCount) return;
    ++f.hands;
    f.bet += h.bet;
    f.paid += h.paid;
    if (h.abandoned) {
        ++f.abandoned;
        return;
    }
    if (h.paying && h.finalClass >= 2 && h.finalClass <= 12) ++f.wins[static_cast<size_t>(h.finalClass)];
    f.evPlayed += h.evPlayed;
    f.evBest += h.evBest;
    if (h.misplay) {
        ++f.misplays;
        f.misplayCost += h.evBest - h.evPlayed;
    }
    if (h.chartLine) {
        LineTally& t = f.byLine[*h.chartLine];
        ++t.decided;
        if (h.chartMiss) ++t.misses, t.cost += h.chartCost;
    }
}

rules::Money net(const Figures& f) { return f.paid - f.bet; }
double returnPercent(const Figures& f) { return f.bet > 0 ? 100.0 * f.paid / f.bet : 0.0; }
double accuracyPercent(const Figures& f) { return f.evBest > 0 ? 100.0 * f.evPlayed / f.evBest : 0.0; }

std::string encodeFile(const Figures& f) {
    Figures copy = f;
    std::string text = std::string(kVersionLine) + "\n";
    for (size_t k = 0; k < kKeys.size(); ++k) {
        text += kKeys[k].name;
        text += ' ';
        text +=
            kKeys[k].kind == Kind::Count ? std::to_string(*countOf(copy, k)) : rules::decimalText(*amountOf(copy, k));
        text += '\n';
    }
    for (const auto& [line, t] : f.byLine)
        text += std::string(kChartLineKey) + ' ' + line.tier + ' ' + line.section + ' ' + std::to_string(t.decided) +
                ' ' + std::to_string(t.misses) + ' ' + rules::decimalText(t.cost) + ' ' + line.name + '\n';
    return text;
}

bool decodeFile(const std::string& text, Figures& out, std::string& why) {
    if (text.empty()) {
        why = "the file is empty";
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        why = "the file is too large";
        return false;
    }
    if (text.back() != '\n') {
        why = "the file is cut short";
        return false;
    }
    Figures f;
    std::array<bool, kKeys.size()> seen{};
    size_t at = 0;
    int lineNo = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto bad = [&](const std::string& what) {
            why = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (lineNo == 1) {
            if (line != kVersionLine) {
                why = "not a statistics file of this version";
                return false;
            }
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return bad("no value");
        const std::string_view name = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (name == kChartLineKey) {
            if (!readChartLine(value, f)) return bad("bad chart line");
            continue;
        }
        size_t k = 0;
        while (k < kKeys.size() && !isKey(name, k)) ++k;
        if (k == kKeys.size()) return bad("unknown key '" + std::string(name.substr(0, 40)) + "'");
        if (seen[k]) {
            std::string twice(1, '\'');
            twice += name;
            twice += "' given twice";
            return bad(twice);
        }
        seen[k] = true;
        const bool ok = kKeys[k].kind == Kind::Count ? parseCount(value, *countOf(f, k))
                                                     : rules::parseAmount(value, *amountOf(f, k));
        if (!ok) return bad("bad value for '" + std::string(name) + "'");
    }
    for (size_t k = 0; k < kKeys.size(); ++k) {
        if (!seen[k]) {
            why.assign(1, '\'');
            why += kKeys[k].name;
            why += "' is missing";
            return false;
        }
    }
    // Counts that cannot come from play.
    uint64_t wins = 0;
    for (int c = 2; c <= 12; ++c) wins += f.wins[static_cast<size_t>(c)];
    // (Amounts may have either sign: a rules file may hold a negative coin.)
    uint64_t decided = 0;
    for (const auto& [line, t] : f.byLine) decided += t.decided;
    if (f.abandoned > f.hands || wins > f.hands - f.abandoned || f.misplays > f.hands - f.abandoned ||
        (f.misplays == 0 && f.misplayCost != 0) || decided > f.hands - f.abandoned) {
        why = "the counts do not add up";
        return false;
    }
    out = f;
    return true;
}

namespace {

// The file as it stands in the step; a damaged one is set aside.
Loaded loadFrom(platform::FileStep& step) {
    Loaded r;
    if (!step.status()) {
        // The folder is busy, not the file bad: nothing is moved.
        r.result = LoadResult::Unreadable;
        r.why = "it cannot be read now (" + step.status().reason + ")";
        return r;
    }
    std::vector<uint8_t> bytes;
    const platform::FileResult read = step.read(kStatsFileName, kMaxFileBytes + 1, bytes);
    if (!read && read.error == ENOENT) return r;  // none yet (or a link to none): fresh
    bool ok = static_cast<bool>(read);
    if (ok) ok = decodeFile(std::string(bytes.begin(), bytes.end()), r.figures, r.why);
    else r.why = "it cannot be read (" + read.reason + ")";
    if (ok) {
        r.result = LoadResult::Loaded;
        return r;
    }
    r.figures = Figures{};
    const std::string file = platform::playerFilePath(kStatsFileName);
    r.keptAs = platform::setAside(file, file + ".bad");
    r.result = r.keptAs.empty() ? LoadResult::Unreadable : LoadResult::SetAside;
    return r;
}

}  // namespace

Loaded loadFile() {
    platform::FileStep step;
    return loadFrom(step);
}

bool saveFile(const Figures& f) {
    platform::FileStep step;
    step.replace(kStatsFileName, platform::bytesOf(encodeFile(f)));
    return step.commit() && step.filesWritten();
}

HandStepHook handStepHook = nullptr;

namespace {

// The figures of the file as it stands in the step; a bad one is set aside
// and told. False when the folder could not be had: nothing was read.
bool fromFile(platform::FileStep& step, Figures& out) {
    const Loaded l = loadFrom(step);
    if (!step.status()) return false;
    if (l.result == LoadResult::SetAside) {
        counting.notice = "Statistics unreadable, kept as " + l.keptAs + "; counting afresh";
        counting.noticeGiven = false;
    } else if (l.result == LoadResult::Unreadable) {
        // The bad file stays where it is, so it is not written over either.
        counting.saving = false;
        counting.notice = std::string(kStatsFileName) + " is unreadable; statistics not kept";
        counting.noticeGiven = false;
    }
    out = l.figures;
    return true;
}

void tellSaveFailure(const platform::FileResult& why) {
    counting.saveFailure = why.reason;
    if (counting.saveFailed) return;
    counting.saveFailed = true;
    counting.notice = std::string("Statistics could not be saved in ") + kStatsFileName + ": " + counting.saveFailure;
    counting.noticeGiven = false;
}

// The hands not yet kept go onto what the file holds now (another game in
// this directory, or gemdraw --stats --reset, may have changed it since),
// in one step with the rules in force and whatever else keeps a hand:
// under the folder's lock, so that no hand is lost however games
// interleave, and through the journal, so that after a kill or a power
// cut the statistics and the stake agree hand for hand.
void keepHands() {
    platform::FileStep step;
    Figures figures;
    if (counting.saving && fromFile(step, figures) && counting.saving) {
        for (const HandResult& h : counting.unsaved) addHand(figures, h);
        step.replace(kStatsFileName, platform::bytesOf(encodeFile(figures)));
        allTime = figures;
    } else {
        addHand(allTime, counting.unsaved.back());
    }
    platform::FileResult kept = step.status();
    if (kept) {
        step.setGameRecord(rules::encodeRecord(rules::tableRules));
        if (handStepHook) handStepHook(step, counting.unsaved);
        kept = step.commit();
    }
    // Kept in the journal, the hands are safe even when the file could not
    // take them yet: a later step writes them.
    if (kept || !counting.saving) counting.unsaved.clear();
    if (const std::string keptAs = platform::takeJournalSetAside(); !keptAs.empty()) {
        counting.notice = "Journal damaged, kept as " + keptAs;
        counting.noticeGiven = false;
    }
    if (!counting.saving) return;
    const platform::FileResult filed = kept ? step.filesWritten() : kept;
    counting.notInFile = filed ? 0 : counting.notInFile + 1;
    if (!filed) tellSaveFailure(filed);
}

}  // namespace

void startCounting() {
    session = Figures{};
    // Temporary files of a save that was killed go first.
    platform::removeStaleTemporaries(platform::playerFilePath(kStatsFileName));
    counting.started = true;
    counting.saving = true;
    platform::FileStep step;
    fromFile(step, allTime);
}

void countHand(const HandResult& hand) {
    addHand(session, hand);
    // A screen run on its own (as in tests) keeps its counts in memory.
    if (!counting.started) {
        addHand(allTime, hand);
        return;
    }
    counting.unsaved.push_back(hand);
    keepHands();
}

std::string unsavedReport() {
    if (counting.notInFile == 0) return "";
    const bool one = counting.notInFile == 1;
    const std::string last = one ? "the last hand" : "the last " + std::to_string(counting.notInFile) + " hands";
    const std::string why = std::string(kStatsFileName) + " could not be written: " + counting.saveFailure + "; ";
    // Kept in the journal, they go into the file at the next game's first hand.
    if (counting.unsaved.empty())
        return why + last + (one ? " waits" : " wait") + " in " + platform::kJournalFileName + " for the next game";
    return why + last + (one ? " is" : " are") + " not in it";
}

std::string takeNotice() {
    if (counting.noticeGiven || counting.notice.empty()) return "";
    counting.noticeGiven = true;
    return counting.notice;
}

void resetStats() {
    session = Figures{};
    allTime = Figures{};
    counting = CountingState{};
}

bool countingStarted() { return counting.started; }

}  // namespace stats
