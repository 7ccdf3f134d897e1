// The strategy chart's side of the review queue and the drills: the pair of
// lines a misplay goes by (the line the hold played fits, the line the best
// hold fits), and the deals where a line, or a pair of lines, decides. The
// chart is the intermediate tier's for the rules in force; the queue names
// lines only when the chart has been made (by F6, or a line drill): charts
// are made when asked, never behind the player's back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "history/queue.h"
#include "strategy/chart.h"

namespace history {

constexpr strategy::Tier kChartTier = strategy::Tier::intermediate;

// The rules of a hand as the charts take them: the coins only matter where
// the bonus is paid (five coins), so every other bet is one.
analysis::Pays chartPaysOf(analysis::Pays pays);
// The rules in force so.
analysis::Pays chartPays();
// The chart of the rules in force once it has been made, else nullptr.
std::shared_ptr<const strategy::Chart> madeChart();
// The chart of the rules in force, made now when it has not been.
std::shared_ptr<const strategy::Chart> chartNow();

// A line's name as the queue's file keeps it: no blanks ("Pair_of_K,_A").
std::string lineKey(const std::string& name);

// The pair of lines of a hold played instead of the best hold (holds of the
// hand's places). A hold that fits no line is "no_line".
void linesOfMisplay(const strategy::Chart& chart, const std::array<engine::Card, 5>& dealt, uint8_t played,
                    uint8_t best, std::string& linePlayed, std::string& lineBest);

struct ChartLine {
    int section = 0, line = 0;
    std::string name, key;
};
// Every line of the chart, the section without the joker first.
std::vector<ChartLine> chartLines(const strategy::Chart& chart);

// The deal classes where the line of this key decides.
std::vector<uint32_t> classesOfLine(const strategy::Chart& chart, const std::string& key);
// Deal classes that present an item's pair of lines: the line the best hold
// fits decides, and a hold fits the line played; found among at most `most`
// of the classes that line decides, drawn with rng.
std::vector<uint32_t> classesOfPair(const strategy::Chart& chart, const ReviewItem& item, engine::RandomStream& rng,
                                    size_t most);

}  // namespace history
