/*
 * Ties hands to lines of the strategy chart by text keys. chartPays reduces the table's rules to
 * the form used to ask for a chart, linesOfMisplay turns two holds into two keys, and
 * classesOfLine and classesOfPair go back from keys to deal classes. Line numbers count within a
 * section, so the two travel together.
 */
#include "history/lines.h"

#include "engine/payout.h"
#include "rules/rules.h"

namespace history {

namespace {

constexpr const char* kNoLine = "no_line";

std::string keyOf(const strategy::Chart& chart, int section, int line) {
    if (line < 0 || line >= static_cast<int>(chart.sections[static_cast<size_t>(section)].lines.size())) return kNoLine;
    return lineKey(chart.sections[static_cast<size_t>(section)].lines[static_cast<size_t>(line)].name);
}

// The section and line of a key, or line -1.
std::pair<int, int> findLine(const strategy::Chart& chart, const std::string& key) {
    // Names that give the same key resolve to the first of them in chart order.
    for (const ChartLine& l : chartLines(chart))
        if (l.key == key) return {l.section, l.line};
    return {0, -1};
}

}  // namespace

analysis::Pays chartPaysOf(analysis::Pays pays) {
    const bool five = pays.coins == 5;
    pays.coins = 5;
    // Five coins stay five just when there is a bonus: 3 coins become 1, and so do 5 coins without
    // one.
    if (!five || analysis::bonusPerCoin(pays) == 0) pays.coins = 1;
    return pays;
}

analysis::Pays chartPays() {
    analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    if (engine::coinsPlayed != 5) pays.coins = 1;
    return chartPaysOf(pays);
}

std::shared_ptr<const strategy::Chart> madeChart() { return strategy::builtChart(chartPays(), kChartTier); }

std::shared_ptr<const strategy::Chart> chartNow() { return strategy::chartFor(chartPays(), kChartTier); }

std::string lineKey(const std::string& name) {
    std::string key;
    for (char c : name) {
        if (key.size() == 80) break;
        // Characters outside printable ASCII become question marks, and the key is cut at 80, so
        // different names can share a key.
        key += c == ' ' ? '_' : (c > ' ' && c <= '~' ? c : '?');
    }
    return key.empty() ? kNoLine : key;
}

void linesOfMisplay(const strategy::Chart& chart, const std::array<engine::Card, 5>& dealt, uint8_t played,
                    uint8_t best, std::string& linePlayed, std::string& lineBest) {
    const strategy::Play p = strategy::playOf(chart, dealt.data());
    linePlayed = keyOf(chart, p.section, strategy::lineOfHold(chart, dealt.data(), played));
    // The best hold's own line; where none fits it, the line that decides.
    const int should = strategy::lineOfHold(chart, dealt.data(), best);
    lineBest = keyOf(chart, p.section, should >= 0 ? should : p.line);
}

std::vector<ChartLine> chartLines(const strategy::Chart& chart) {
    std::vector<ChartLine> lines;
    for (int s = 0; s < 2; ++s)
        for (size_t l = 0; l < chart.sections[static_cast<size_t>(s)].lines.size(); ++l) {
            const std::string& name = chart.sections[static_cast<size_t>(s)].lines[l].name;
            lines.push_back({s, static_cast<int>(l), name, lineKey(name)});
        }
    return lines;
}

std::vector<uint32_t> classesOfLine(const strategy::Chart& chart, const std::string& key) {
    const auto [section, line] = findLine(chart, key);
    if (line < 0) return {};
    return strategy::classesDecidedBy(chart, section, line);
}

std::vector<uint32_t> classesOfPair(const strategy::Chart& chart, const ReviewItem& item, engine::RandomStream& rng,
                                    size_t most) {
    std::vector<uint32_t> decided = classesOfLine(chart, item.lineBest);
    // A sample of them, in place (a partial shuffle).
    const size_t n = std::min(most, decided.size());
    // Each of the first n places takes a random class from those not yet placed, so the sample
    // repeats no entry and at most n classes go through the 32 holds below.
    for (size_t k = 0; k < n; ++k)
        std::swap(decided[k], decided[k + rng.below(static_cast<uint32_t>(decided.size() - k))]);
    decided.resize(n);
    std::vector<uint32_t> same;
    for (uint32_t c : decided) {
        const std::array<engine::Card, 5> cards = strategy::cardsOfClass(c);
        // A class's joker is its last card, so looking at cards[4] settles the section.
        const int section = cards[4].rank == engine::kJokerRank ? 1 : 0;
        for (unsigned m = 0; m < 32; ++m) {
            // keyOf gives "no_line" for a hold that fits none, so an item played that way can
            // match too. One match is enough, and the break keeps the class from being added
            // twice.
            if (keyOf(chart, section, strategy::lineOfHold(chart, cards.data(), m)) != item.linePlayed) continue;
            same.push_back(c);
            break;
        }
    }
    return same;
}

}  // namespace history
