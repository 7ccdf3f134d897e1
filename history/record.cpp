/*
 * Turns a hand record into one line of text and back, and joins such lines into the history's
 * text. A caller sets heldMask before setJudgement, which reads it. encodeRecord and decodeRecord
 * keep to the order of kFields, so a new field goes into both and into that list. decodeHistory
 * runs decodeRecord over the lines and adds the checks between them. No file is opened here;
 * store.cpp does that.
 */
#include "history/record.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "history/deals.h"
#include "history/fields.h"
#include "rules/decimal_text.h"

namespace history {

namespace {

// The hand made: the one vocabulary's key of its class, or a hand given up.
constexpr const char* kGivenUpKey = "given_up";
// Class 0 stands for a hand given up, in place of the key table's own entry 0. decodeRecord
// searches with this same function and so gets 0 back.
const char* madeKey(int handClass) {
    return handClass == 0 ? kGivenUpKey : engine::handClassKey[static_cast<size_t>(handClass)];
}

// A rank is its index here plus one: K stands at index 11 and is rank 12.
constexpr std::string_view kRanks = "23456789TJQKA";

// The fields of a line in their order.
constexpr std::array<const char*, 16> kFields = {"hand",  "at",    "pays", "min-pair", "bonus",     "coin",
                                                 "coins", "dealt", "held", "best",     "ev-played", "ev-best",
                                                 "drawn", "made",  "paid", "stake"};

// Seven characters at most keep the value well inside int32_t. from_chars stops at the first
// character it can't use, so its end pointer must be the end of the text: "12x" is refused.
bool parseInt(std::string_view s, int32_t& out) {
    if (s.empty() || s.size() > 7) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return false;
    // One spelling for each number: no "-0", no leading zero.
    const std::string_view digits = s[0] == '-' ? s.substr(1) : s;
    return !digits.empty() && (digits.size() == 1 || digits[0] != '0') && !(s[0] == '-' && out == 0);
}

// A card exactly as the file writes it ("TD", "JK").
bool parseCard(std::string_view s, engine::Card& out) {
    // Written out again and compared, so another spelling that parseCardText might take is
    // refused.
    if (!engine::parseCardText(s, out)) return false;
    std::string back;
    engine::appendCardText(back, out);
    return back == s;
}

void appendCards(std::string& line, const engine::Card* cards, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) line += ',';
        engine::appendCardText(line, cards[i]);
    }
}

// "2026-01-05T10:25:03+01:00": the digits and signs in their places, the
// fields in their ranges.
bool isDateTime(std::string_view s) {
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (shape[i] == 'd' ? (c < '0' || c > '9') : shape[i] == '+' ? (c != '+' && c != '-') : c != shape[i])
            return false;
    }
    // Reads two digits unchecked, so it must come after the loop that has proved them digits. A
    // second of 60 leaves room for a leap second.
    auto num = [&](size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
    return num(5) >= 1 && num(5) <= 12 && num(8) >= 1 && num(8) <= 31 && num(11) <= 23 && num(14) <= 59 &&
           num(17) <= 60 && num(20) <= 14 && num(23) <= 59;
}

}  // namespace

// paysOfRecord is the way back. The two copy the same five values, so a rule added to one belongs
// in the other, or it would be lost when a record is analysed again.
void setRules(HandRecord& h, const analysis::Pays& pays) {
    h.payoffs = pays.payoffs;
    h.minPairRank = static_cast<uint8_t>(pays.minPairRank);
    h.jackpotBonus = pays.jackpotBonus;
    h.coinValue = pays.coinValue;
    h.coins = static_cast<uint8_t>(pays.coins);
}

analysis::Pays paysOfRecord(const HandRecord& h) {
    analysis::Pays pays;
    pays.payoffs = h.payoffs;
    pays.minPairRank = h.minPairRank;
    pays.jackpotBonus = h.jackpotBonus;
    pays.coinValue = h.coinValue;
    pays.coins = h.coins;
    return pays;
}

// heldMask must be set before the call, as evPlayed is looked up under it; the & 31 keeps that
// index to the 32 possible holds. Clearing bestHolds lets a record be judged again without
// doubling the list.
void setJudgement(HandRecord& h, const analysis::Advice& advice) {
    h.bestHolds.clear();
    for (int k = 0; k < advice.bestCount; ++k) h.bestHolds.push_back(advice.order[static_cast<size_t>(k)]);
    h.evBest = advice.value[advice.best()].perCoin;
    h.evPlayed = advice.value[h.heldMask & 31].perCoin;
}

bool isBestHold(const HandRecord& h, uint8_t mask) {
    return std::find(h.bestHolds.begin(), h.bestHolds.end(), mask) != h.bestHolds.end();
}

// Goes by the list of best holds and not by the two returns, so a tied hold whose return differs
// in the last digits is no misplay.
bool isMisplay(const HandRecord& h) { return !h.givenUp && !isBestHold(h, h.heldMask); }

double costPerCoin(const HandRecord& h) { return isMisplay(h) ? h.evBest - h.evPlayed : 0.0; }

uint8_t firstBestMask(const HandRecord& h) { return h.bestHolds.empty() ? 31 : h.bestHolds.front(); }

std::vector<engine::Card> drawnCards(const HandRecord& h) {
    std::vector<engine::Card> drawn;
    if (h.givenUp) return drawn;
    // Bit i is place i + 1: HHDDH is 1 + 2 + 16 = 19, and its clear bits 2 and 3 pick final[2] and
    // final[3].
    for (size_t i = 0; i < 5; ++i)
        if (!(h.heldMask >> i & 1)) drawn.push_back(h.final[i]);
    return drawn;
}

// Nothing is checked here, so the record must be in range: minPairRank is used as an index and has
// to be 1..13, and finalClass needs an entry in the key table.
std::string encodeRecord(const HandRecord& h) {
    std::string line = "hand=" + std::to_string(h.number) + " at=" + h.at + " pays=";
    for (size_t i = 0; i < h.payoffs.size(); ++i) {
        if (i > 0) line += ',';
        line += std::to_string(h.payoffs[i]);
    }
    line += " min-pair=";
    line += kRanks[h.minPairRank - 1];
    line += " bonus=" + rules::decimalText(h.jackpotBonus) + " coin=" + rules::decimalText(h.coinValue) +
            " coins=" + std::to_string(h.coins) + " dealt=";
    appendCards(line, h.dealt.data(), 5);
    line += " held=" + holdPattern(h.heldMask) + " best=";
    for (size_t i = 0; i < h.bestHolds.size(); ++i) {
        if (i > 0) line += ',';
        line += holdPattern(h.bestHolds[i]);
    }
    line += " ev-played=" + rules::decimalText(h.evPlayed) + " ev-best=" + rules::decimalText(h.evBest) + " drawn=";
    const std::vector<engine::Card> drawn = drawnCards(h);
    if (drawn.empty()) line += '-';
    else appendCards(line, drawn.data(), drawn.size());
    line += " made=";
    line += madeKey(h.givenUp ? 0 : h.finalClass);
    line += " paid=" + rules::decimalText(h.paid) + " stake=" + rules::decimalText(h.stakeAfter);
    return line;
}

// Fills a local record and moves it to out at the very end, so after a failure out is as it was.
bool decodeRecord(std::string_view line, HandRecord& out, std::string& why) {
    if (line.size() > kMaxLineBytes) {
        why = "the line is too long";
        return false;
    }
    const std::vector<std::string_view> words = splitOn(line, ' ');
    std::vector<std::string_view> value;
    // Stops at the shorter of the two lists, so a wrong name is reported before a wrong count. The
    // length is tested first to keep the look at '=' inside the word.
    for (size_t i = 0; i < words.size() && i < kFields.size(); ++i) {
        const std::string_view name = kFields[i];
        if (words[i].size() <= name.size() || words[i].substr(0, name.size()) != name || words[i][name.size()] != '=') {
            why = "'" + std::string(name) + "' expected";
            return false;
        }
        value.push_back(words[i].substr(name.size() + 1));
    }
    if (words.size() != kFields.size()) {
        why = words.size() < kFields.size() ? "fields are missing" : "too many fields";
        return false;
    }
    auto bad = [&](size_t field) {
        why = "bad value for '" + std::string(kFields[field]) + "'";
        return false;
    };
    HandRecord h;
    uint64_t whole = 0;
    // 0 is refused because it means "no hand yet" in decodeHistory; the upper limit leaves room to
    // count on from this number without wrapping.
    if (!parseWhole(value[0], h.number, UINT64_MAX / 2) || h.number == 0) return bad(0);
    if (!isDateTime(value[1])) return bad(1);
    h.at = std::string(value[1]);
    const std::vector<std::string_view> pays = splitOn(value[2], ',');
    if (pays.size() != h.payoffs.size()) return bad(2);
    for (size_t i = 0; i < pays.size(); ++i)
        if (!parseInt(pays[i], h.payoffs[i]) || h.payoffs[i] < rules::kLowestPayoff ||
            h.payoffs[i] > rules::kHighestPayoff)
            return bad(2);
    if (value[3].size() != 1 || kRanks.find(value[3][0]) == std::string_view::npos) return bad(3);
    h.minPairRank = static_cast<uint8_t>(kRanks.find(value[3][0]) + 1);
    if (!rules::parseAmount(value[4], h.jackpotBonus) || h.jackpotBonus < 0 || h.jackpotBonus > rules::kHighestBonus)
        return bad(4);
    if (!rules::parseAmount(value[5], h.coinValue) || std::fabs(h.coinValue) > 1e9) return bad(5);
    if (!parseWhole(value[6], whole, 5) || whole < 1) return bad(6);
    h.coins = static_cast<uint8_t>(whole);

    uint64_t seen = 0;  // card numbers met so far
    // One set serves the dealt and the drawn cards, so a drawn card that repeats a dealt one is
    // refused, even one that was thrown away.
    auto take = [&](std::string_view text, engine::Card& c) {
        if (!parseCard(text, c)) return false;
        const uint64_t bit = uint64_t{1} << cardNumber(c);
        if (seen & bit) return false;
        seen |= bit;
        return true;
    };
    const std::vector<std::string_view> dealt = splitOn(value[7], ',');
    if (dealt.size() != 5) return bad(7);
    for (size_t i = 0; i < 5; ++i)
        if (!take(dealt[i], h.dealt[i])) return bad(7);
    if (!parseHoldPattern(value[8], h.heldMask)) return bad(8);
    // isBestHold looks in the list as filled so far, which makes a hold named twice an error.
    for (std::string_view b : splitOn(value[9], ',')) {
        uint8_t mask = 0;
        if (!parseHoldPattern(b, mask) || isBestHold(h, mask)) return bad(9);
        h.bestHolds.push_back(mask);
    }
    if (!rules::parseAmount(value[10], h.evPlayed)) return bad(10);
    if (!rules::parseAmount(value[11], h.evBest)) return bad(11);
    // What a hold returns is the best return or less; a tie is a hold the
    // advice lists among the best.
    constexpr double kSlack = 1e-9;
    // With ev-best=3.0185, a played return of 2.926 passes for a hold outside the list; for a
    // listed one the gap of 0.0925 contradicts the tie.
    if (h.evPlayed > h.evBest + kSlack || (isBestHold(h, h.heldMask) && h.evBest - h.evPlayed > kSlack)) return bad(10);
    size_t made = 0;
    while (made < engine::handClassKey.size() && value[13] != madeKey(static_cast<int>(made))) ++made;
    if (made == engine::handClassKey.size()) return bad(13);
    h.givenUp = made == 0;
    h.final = h.dealt;
    if (h.givenUp) {
        if (value[12] != "-") return bad(12);
    } else {
        const std::vector<std::string_view> drawn =
            value[12] == "-" ? std::vector<std::string_view>{} : splitOn(value[12], ',');
        // next runs through the drawn cards while i runs through the places: for HHDDH and 4D,7C,
        // place 3 gets 4D and place 4 gets 7C. Testing next first keeps a short list from being
        // read past its end; the test after the loop catches a card too many.
        size_t next = 0;
        for (size_t i = 0; i < 5; ++i) {
            if (h.heldMask >> i & 1) continue;
            if (next == drawn.size() || !take(drawn[next++], h.final[i])) return bad(12);
        }
        if (next != drawn.size()) return bad(12);
        // Evaluated directly: the lookup table would be built for one hand.
        h.finalClass = static_cast<uint8_t>(engine::handValueOfCards(h.final.data()) / 100);
        // made is at least 1 here, so a final hand of class 0 is refused as well.
        if (h.finalClass != made) return bad(13);
    }
    if (!rules::parseAmount(value[14], h.paid) || (h.givenUp && h.paid != 0)) return bad(14);
    if (!rules::parseAmount(value[15], h.stakeAfter)) return bad(15);
    out = std::move(h);
    return true;
}

// The last line gets its line end too, or decodeHistory would take it for a torn write and leave
// that hand out.
std::string encodeHistory(const std::vector<HandRecord>& hands) {
    std::string text = std::string(kHistoryVersionLine) + "\n";
    for (const HandRecord& h : hands) text += encodeRecord(h) + "\n";
    return text;
}

bool decodeHistory(std::string_view text, DecodedHistory& out, std::string& why) {
    if (text.size() > kMaxFileBytes) {
        why = "the file is too large";
        return false;
    }
    DecodedHistory d;
    size_t at = 0;
    int lineNo = 0;
    uint64_t last = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // A last line the write did not finish (the first write puts the
            // version line and the first hand in at once).
            const std::string_view rest = text.substr(at);
            if (lineNo == 0 && std::string_view(kHistoryVersionLine).substr(0, rest.size()) != rest) break;
            d.tornBytes = rest.size();
            lineNo = std::max(lineNo, 1);
            break;
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHistoryVersionLine) {
                why = "not a hand history of this version";
                return false;
            }
            continue;
        }
        HandRecord h;
        std::string what;
        if (!decodeRecord(line, h, what)) {
            why = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        }
        if (h.number <= last) {
            why = "line " + std::to_string(lineNo) + ": hands out of order";
            return false;
        }
        last = h.number;
        d.hands.push_back(std::move(h));
    }
    // An empty file is one whose first write never came.
    if (lineNo == 0 && !text.empty()) {
        why = "not a hand history of this version";
        return false;
    }
    out = std::move(d);
    return true;
}

// The 1 is the hand about to be added. With 10998 hands in the file nothing goes; with 10999 it
// makes 11000, so 1000 go and 10000 are left.
size_t handsToDrop(size_t handsInFile) {
    return handsInFile + 1 >= kKeepHands + kDropBlock ? handsInFile + 1 - kKeepHands : 0;
}

}  // namespace history
