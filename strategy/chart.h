// Strategy charts: the short list of holds a player learns for one set of
// rules, read from the top, the first line whose pattern the dealt hand has
// deciding what to keep; each chart with the exact return it gives up
// against best play. Built from the EV of every hold of every deal class
// (analysis::valueClassHolds), for three tiers of detail. No screen code, no
// files: the callers print and show it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "strategy/pattern.h"

namespace strategy {

// What one line does over every deal, per coin bet.
struct LineFigures {
    double decides = 0;    // the share of all deals this line decides
    double averageEv = 0;  // EV per coin of the holds it picks there
    double cost = 0;       // what those holds give up against best play, over all deals
    double wrong = 0;      // the share of all deals it decides and plays worse than best
};

// A printed line: the first line one of whose patterns the hand has
// decides, holding the best of the hand's holds that fit the line.
struct Line {
    std::vector<Pattern> patterns;
    std::string name;
    LineFigures figures;
};

// The joker dealt or not: each section has an order of its own, its last
// line taking every deal ("Draw five", "Joker alone").
struct Section {
    bool joker = false;
    std::vector<Line> lines;
};

// Deals the chart plays worse than best, grouped by the line that decided
// and the line whose pattern the best hold fits.
struct Exception {
    int section = 0;
    int played = 0;           // line index in the section
    int should = -1;          // line index, or -1 when no line of the chart fits the best hold
    std::string shouldName;   // that line's name, or the best hold's own description
    double share = 0;         // of all deals
    double cost = 0;          // per coin, over all deals
    uint32_t example = 0;     // the deal class that costs most in the group
    uint8_t exampleBest = 0;  // its best hold (bit j: the class's card j); the chart's is classHold
};

struct Chart {
    analysis::Pays pays;
    Tier tier = Tier::intermediate;
    std::array<Section, 2> sections;    // [0] the joker not dealt, [1] dealt
    double bestReturn = 0;              // per coin, playing every deal best
    double chartReturn = 0;             // per coin, playing by the chart
    std::vector<Exception> exceptions;  // costliest first
    // By deal class (analysis::dealClasses() order): the deciding line (in
    // the class's section) and the hold it picks (bit j: the class's card j).
    std::vector<uint16_t> classLine;
    std::vector<uint8_t> classHold;

    double cost() const { return bestReturn - chartReturn; }  // per coin
    int lineCount() const { return static_cast<int>(sections[0].lines.size() + sections[1].lines.size()); }
};

// The most lines a tier prints: in each section, and in all.
int sectionLineCap(Tier tier);
int totalLineCap(Tier tier);

// One tier, or all three from one valuation of the holds; `threads` 0 uses
// every core. The result does not depend on the number of threads.
Chart buildChart(const analysis::Pays& pays, Tier tier, unsigned threads = 0);
std::array<Chart, kTiers> buildCharts(const analysis::Pays& pays, unsigned threads = 0);

// The charts of every tier for the rules, built on first asking (all three
// at once, about a second) and kept for the next (the last few rule sets
// asked for).
std::shared_ptr<const std::array<Chart, kTiers>> chartsFor(const analysis::Pays& pays);
std::shared_ptr<const Chart> chartFor(const analysis::Pays& pays, Tier tier);
// The chart when it has been built already, else nullptr (nothing is built).
std::shared_ptr<const Chart> builtChart(const analysis::Pays& pays, Tier tier);

// The deal class of five cards in any order and suits, and where each card
// of the hand stands among the class's cards.
struct ClassOfHand {
    uint32_t index = 0;              // into analysis::dealClasses()
    std::array<uint8_t, 5> place{};  // place[j]: the class card that hand card j is
};
ClassOfHand classOfHand(const engine::Card* five);
// A hold over the hand's places as a hold over its class's cards, and back.
unsigned toClassHold(const ClassOfHand& c, unsigned handMask);
unsigned toHandHold(const ClassOfHand& c, unsigned classMask);
// The cards of a deal class, as the engine's cards (suits renamed by
// suitOf: class suit s, 0..3, becomes engine suit 3 + suitOf[s]).
std::array<engine::Card, 5> cardsOfClass(uint32_t classIndex, const std::array<int, 4>& suitOf = {0, 1, 2, 3});

// How the chart plays five cards: its section, the deciding line and the
// hold that line picks (bit j: hand card j).
struct Play {
    int section = 0;
    int line = 0;
    unsigned hold = 0;
};
Play playOf(const Chart& chart, const engine::Card* five);
// The line whose pattern a hold of these cards fits, -1 when none does.
int lineOfHold(const Chart& chart, const engine::Card* five, unsigned mask);
// The deal classes where a line decides.
std::vector<uint32_t> classesDecidedBy(const Chart& chart, int section, int line);

// A chart of lines given, with every figure, as the built charts have them
// (each section's lines must take every deal: end them with "Draw five" or
// "Joker alone"). The tier is what it is labelled.
Chart chartOf(const analysis::Pays& pays, Tier tier, std::array<Section, 2> sections, unsigned threads = 0);

// The return per coin of playing these sections over every deal under the
// rules (the exact evaluation the charts' figures come from).
double returnOfSections(const analysis::Pays& pays, const std::array<Section, 2>& sections, unsigned threads = 0);

}  // namespace strategy
