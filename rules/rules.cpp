#include "rules/rules.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "console/flags.h"
#include "console/screen.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/player_files.h"
#include "platform/setaside.h"

namespace rules {

TableRules tableRules{};
std::string rulesFileUnreadable;
std::string damagedRulesFileKeptAs;
bool delaysOn = true;

namespace {

// What GEMDRAW.PKR held when this game last read or wrote it (its first
// bytes), so that "Q" can tell a save another game made since.
struct RulesFileSeen {
    bool there = false;
    std::vector<uint8_t> bytes;
    bool operator==(const RulesFileSeen&) const = default;
};
RulesFileSeen seen;

RulesFileSeen rulesFileNow() {
    RulesFileSeen now;
    now.there =
        static_cast<bool>(platform::readFilePrefix(platform::playerFilePath(kRulesFileName), kRecordSize, now.bytes));
    return now;
}

}  // namespace

const std::array<const char*, 10> payoffRowName = {
    "Two Pairs      ", "Three of a kind", "Straight       ", "Flush          ", "Full House     ",
    "Four of a kind ", "Straight Flush ", "Five of a kind ", "Royal w/ Joker ", "Royal Flush    ",
};

void ApplyGenerous() {
    tableRules.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    tableRules.coinValue = 1.00;
    tableRules.jackpotBonus = 10000.00;
}

void ApplyStingy() {
    tableRules.payoffs = {2, 3, 4, 5, 7, 15, 50, 200, 100, 400};
    tableRules.coinValue = 1.00;
    tableRules.jackpotBonus = 4700.00;
}

void ApplyDefaults() {
    // On where this run can show graphics. A run that cannot (a terminal,
    // -T) keeps the player's choice as it stands: the next run may have a
    // window, and the graphics table must not be off there.
    if (console::graphicsAvailable) tableRules.graphicsOn = 1;
    tableRules.stake = 500.00;
    tableRules.delayFactor = 3;
    delaysOn = true;
    tableRules.soundEffects = console::soundOn ? 1 : 0;
    tableRules.minPairRank = 12;
}

std::array<uint8_t, 6> encodeReal48(double value) {
    std::array<uint8_t, 6> b{};
    if (value == 0 || !std::isfinite(value)) return b;
    const bool negative = value < 0;
    int exp = 0;
    double m = std::frexp(std::fabs(value), &exp);  // m in [0.5, 1)
    // value = 1.f * 2^(exp-1); the stored exponent is biased by 129.
    uint64_t mant = static_cast<uint64_t>(std::llround((m * 2 - 1) * 549755813888.0));  // 2^39
    if (mant >= (1ull << 39)) {
        mant = 0;
        ++exp;
    }
    int e = exp - 1 + 129;
    if (e <= 0) return b;  // too small for the format: zero
    if (e > 255) {         // too large: the largest value the format holds
        e = 255;
        mant = (1ull << 39) - 1;
    }
    b[0] = static_cast<uint8_t>(e);
    for (int i = 1; i <= 5; ++i) b[i] = static_cast<uint8_t>(mant >> (8 * (i - 1)));
    b[5] = static_cast<uint8_t>((b[5] & 0x7F) | (negative ? 0x80 : 0));
    return b;
}

double decodeReal48(const uint8_t* b) {
    if (b[0] == 0) return 0.0;
    uint64_t mant = 0;
    for (int i = 5; i >= 1; --i) mant = (mant << 8) | b[i];
    mant &= (1ull << 39) - 1;
    double v = std::ldexp(1.0 + static_cast<double>(mant) / 549755813888.0, b[0] - 129);
    return (b[5] & 0x80) ? -v : v;
}

std::array<uint8_t, kRecordSize> encodeRecord(const TableRules& r) {
    std::array<uint8_t, kRecordSize> rec{};
    rec[0] = r.graphicsOn;
    rec[1] = r.delayFactor;
    rec[2] = r.soundEffects;
    for (int i = 0; i < 10; ++i) {
        uint32_t v = static_cast<uint32_t>(r.payoffs[i]);
        for (int k = 0; k < 4; ++k) rec[3 + 4 * i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    auto put = [&](size_t at, double v) {
        auto b = encodeReal48(v);
        std::memcpy(&rec[at], b.data(), 6);
    };
    put(43, r.jackpotBonus);
    put(49, r.coinValue);
    put(55, r.stake);
    rec[61] = r.minPairRank;
    rec[62] = r.trainerOn;
    rec[63] = r.trainerJudges;
    rec[64] = r.trainerAfterDraw;
    return rec;
}

namespace {

// Held to lo..hi as the screens round it, to the cent, so that a value they
// show within the range is kept exactly as read. (Far values are told apart
// before they are scaled, which could overflow.)
rules::Money heldAmount(rules::Money v, rules::Money lo, rules::Money hi) {
    if (v > hi + 1 || std::llround(v * 100) > std::llround(hi * 100)) return hi;
    if (v < lo - 1 || std::llround(v * 100) < std::llround(lo * 100)) return lo;
    return v;
}

}  // namespace

bool decodeRecord(const uint8_t* bytes, size_t size, TableRules& out) {
    if (size < kRecordSize) return false;
    TableRules r;
    // Values out of range would break the screens that show them: flags other
    // than 0 and 1 count as on, the delay factor is held to 10, the rank of
    // the lowest paying pair to Two..Ace and the amounts to their ranges.
    r.graphicsOn = bytes[0] ? 1 : 0;
    r.delayFactor = bytes[1] > 10 ? 10 : bytes[1];
    r.soundEffects = bytes[2] ? 1 : 0;
    for (int i = 0; i < 10; ++i) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | bytes[3 + 4 * i + k];
        r.payoffs[i] = std::clamp(static_cast<int32_t>(v), kLowestPayoff, kHighestPayoff);
    }
    r.jackpotBonus = heldAmount(decodeReal48(bytes + 43), 0, kHighestBonus);
    r.coinValue = heldAmount(decodeReal48(bytes + 49), 0, kHighestCoin);
    r.stake = heldAmount(decodeReal48(bytes + 55), kLowestStake, kHighestStake);
    r.minPairRank = bytes[61] < 1 ? 1 : (bytes[61] > 13 ? 13 : bytes[61]);
    r.trainerOn = bytes[62] ? 1 : 0;
    r.trainerJudges = bytes[63] < kTrainerJudgesCount ? bytes[63] : uint8_t{kJudgeByEv};
    r.trainerAfterDraw = bytes[64] ? 1 : 0;
    out = r;
    return true;
}

std::string setAsideDamagedRulesFile() {
    std::string target = platform::playerFilePath(kRulesFileName);
    std::vector<uint8_t> bytes;
    if (!platform::followLinks(target) || !platform::readFilePrefix(target, kRecordSize, bytes)) return "";
    if (bytes.empty() || bytes.size() >= kRecordSize) return "";
    // Beside the file itself, when GEMDRAW.PKR is a link to it.
    const std::string keptAs = platform::setAside(target, target + ".bad");
    if (!keptAs.empty()) damagedRulesFileKeptAs = keptAs;
    return keptAs;
}

platform::FileResult WriteRulesFile() {
    setAsideDamagedRulesFile();
    const auto rec = encodeRecord(tableRules);
    platform::FileResult r = platform::writeFileAtomically(platform::playerFilePath(kRulesFileName), rec);
    if (r) seen = {true, {rec.begin(), rec.end()}};
    return r;
}

void ReadRulesFile() {
    std::vector<uint8_t> bytes;
    const platform::FileResult r =
        platform::readFilePrefix(platform::playerFilePath(kRulesFileName), kRecordSize, bytes);
    seen = {static_cast<bool>(r), bytes};
    if (!r) {
        // A file that is there but cannot be read still holds a stake: keep it.
        if (r.error != ENOENT && r.error != ENOTDIR) rulesFileUnreadable = r.reason;
        return;
    }
    rulesFileUnreadable.clear();
    decodeRecord(bytes.data(), bytes.size(), tableRules);
}

RulesSave saveRulesForTheNight(bool overAnother) {
    RulesSave s;
    // One step: no other game saves between the look and the write.
    platform::FileStep step;
    const RulesFileSeen now = rulesFileNow();
    // Another game's save is a whole record; one cut short is set aside below.
    TableRules theirs;
    if (now != seen && now.there && !overAnother && decodeRecord(now.bytes.data(), now.bytes.size(), theirs)) {
        s.savedByAnother = true;
        s.theirStake = theirs.stake;
        return s;
    }
    s.written = WriteRulesFile();
    if (s.written && step.status()) {
        step.dropGameRecords();
        step.commit();
    }
    return s;
}

platform::FileResult journalRulesInForce() {
    platform::FileStep step;
    step.setGameRecord(encodeRecord(tableRules));
    return step.commit();
}

platform::FileResult forgetRulesInForce() {
    platform::FileStep step;
    step.dropGameRecords();
    return step.commit();
}

bool takeOverRulesInForce(const std::vector<uint8_t>& record) {
    TableRules taken = tableRules;
    if (!decodeRecord(record.data(), record.size(), taken)) return false;
    taken.soundEffects = tableRules.soundEffects;
    const bool differs = encodeRecord(taken) != encodeRecord(tableRules);
    tableRules = taken;
    return differs;
}

void resetRules() {
    tableRules = TableRules{};
    delaysOn = true;
    rulesFileUnreadable.clear();
    damagedRulesFileKeptAs.clear();
    seen = RulesFileSeen{};
}

}  // namespace rules
