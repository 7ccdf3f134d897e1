#include "commands/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/standard_input.h"

namespace commands {

std::optional<rules::PayoffTable> parsePays(std::string_view text) {
    rules::PayoffTable pays{};
    size_t at = 0;
    for (int i = 0; i < 10; ++i) {
        const size_t comma = text.find(',', at);
        if ((i < 9) != (comma != std::string_view::npos)) return std::nullopt;
        std::string_view item = text.substr(at, i < 9 ? comma - at : std::string_view::npos);
        if (!item.empty() && item[0] == '+') item.remove_prefix(1);
        int32_t v = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return std::nullopt;
        pays[static_cast<size_t>(i)] = v;
        at = comma + 1;
    }
    return pays;
}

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
    if (point != std::string_view::npos && cents.empty()) return std::nullopt;
    double v = 0;
    for (char c : whole) v = v * 10 + (c - '0');
    double c = 0;
    for (char d : cents) c = c * 10 + (d - '0');
    return v + c / (cents.size() == 2 ? 100 : cents.size() == 1 ? 10 : 1);
}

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

namespace {

std::optional<long> wholeUpTo(std::string_view text, long most) {
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 || v > most) return std::nullopt;
    return v;
}

}  // namespace

std::optional<long> parseHands(std::string_view text) { return wholeUpTo(text, 100000); }

std::optional<long> parseLast(std::string_view text) { return wholeUpTo(text, 10000); }

std::optional<strategy::Tier> parseTier(std::string_view text) {
    for (int t = 0; t < strategy::kTiers; ++t)
        if (text == strategy::tierName(static_cast<strategy::Tier>(t))) return static_cast<strategy::Tier>(t);
    return std::nullopt;
}

std::optional<OtherRules> parseOtherRules(std::string_view text) {
    OtherRules r;
    if (text.empty()) return std::nullopt;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('/', at), text.size());
        const std::string_view item = text.substr(at, end - at);
        const size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        const bool valued = eq != std::string_view::npos;
        if (!valued && key == "generous") {
            r.preset = OtherRules::Preset::generous;
        } else if (!valued && key == "stingy") {
            r.preset = OtherRules::Preset::stingy;
        } else if (valued && key == "pays" && rules::findPayTable(value)) {
            r.payTable = rules::findPayTable(value);
            r.pays.reset();
        } else if (valued && key == "pays" && parsePays(value)) {
            r.pays = parsePays(value);
            r.payTable = nullptr;
        } else if (valued && key == "bonus" && parseDollars(value)) {
            r.bonus = parseDollars(value);
        } else if (valued && key == "min-pair" && parseMinPair(value)) {
            r.minPairRank = parseMinPair(value);
        } else if (valued && key == "coins" && parseCoins(value)) {
            r.coins = parseCoins(value);
        } else if (valued && key == "coin" && parseDollars(value) && rules::isCoinValue(*parseDollars(value))) {
            r.coinValue = parseDollars(value);
        } else {
            return std::nullopt;
        }
        at = end + 1;
    }
    return r;
}

const rules::TableRules& readRulesInForce(const CommandLine& line) {
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    rules::ReadRulesFile();
    rules::TableRules& r = rules::tableRules;
    if (line.coinValue) r.coinValue = *line.coinValue;
    if (line.payTable) r = rules::withPayTable(r, *line.payTable);
    else if (line.pays) r.payoffs = *line.pays;
    if (line.bonus) r.jackpotBonus = *line.bonus;
    if (line.minPairRank) r.minPairRank = static_cast<uint8_t>(*line.minPairRank);
    return r;
}

std::string joinedWords(const CommandLine& line) {
    std::string text;
    for (const std::string& w : line.words) {
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
}

bool readsStandardInput(const CommandLine& line) { return line.words.size() == 1 && line.words[0] == "-"; }

int refuse(const std::string& what) {
    std::fprintf(stderr, "gemdraw: %s\n", what.c_str());
    return 2;
}

namespace {

constexpr size_t kMaxLine = 4096;  // bytes of one input line, its end not counted

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

}  // namespace

int answerEachLine(const std::function<bool(std::string_view line, std::string& out)>& answer) {
    std::vector<char> in(1 << 16);
    std::string out;
    out.reserve(1 << 17);
    std::string pending;  // the line so far, when it spans blocks
    pending.reserve(kMaxLine + 1);
    bool anyBad = false;
    bool tooLong = false;  // skipping the rest of a long line
    auto flushOut = [&] {
        if (out.empty()) return;
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        out.clear();
    };
    auto finishLine = [&](std::string_view text) {
        size_t i = 0;
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size()) return;
        const size_t at = out.size();
        if (!answer(text, out)) {
            out.insert(at, "error: ");
            anyBad = true;
        }
        out += '\n';
        if (out.size() >= (1 << 16)) flushOut();
    };
    for (;;) {
        // What has come is answered before waiting for more.
        flushOut();
        const size_t n = platform::readStandardInput(in.data(), in.size());
        if (n == 0) break;
        size_t start = 0;
        while (start < n) {
            const char* nl = static_cast<const char*>(std::memchr(in.data() + start, '\n', n - start));
            const size_t end = nl ? static_cast<size_t>(nl - in.data()) : n;
            const std::string_view piece(in.data() + start, end - start);
            if (tooLong) {
                tooLong = nl == nullptr;
            } else if (pending.size() + piece.size() > kMaxLine) {
                out += "error: line too long\n";
                anyBad = true;
                tooLong = nl == nullptr;
                pending.clear();
            } else if (nl && pending.empty()) {
                finishLine(piece);  // the common case: the whole line in this block
            } else {
                pending.append(piece);
                if (nl) {
                    finishLine(pending);
                    pending.clear();
                }
            }
            start = end + (nl ? 1 : 0);
        }
    }
    if (!pending.empty()) finishLine(pending);
    flushOut();
    std::fflush(stdout);
    return anyBad ? 2 : 0;
}

}  // namespace commands
