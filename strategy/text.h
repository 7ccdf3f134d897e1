// A strategy chart as text: the lines the command prints and the viewer
// shows (at most 79 columns), and tab-separated fields for scripts.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "strategy/chart.h"
#include "strategy/compare.h"

namespace strategy {

// Words cut into lines of at most `width` columns, the later ones indented
// by `indent` blanks.
std::vector<std::string> wrapWords(const std::string& text, size_t width, size_t indent);

// "pays 1,2,3,5,7,20,50,200,100,800; no bonus; Kings or better; 5 coins of $1.00"
std::string rulesText(const analysis::Pays& pays);
// The cards of a deal class a hold keeps, "KH QH JH" or "nothing".
std::string holdText(uint32_t classIndex, unsigned mask);

// The whole chart: its rules and return, both sections with each line's
// figures, and the costliest exceptions.
std::vector<std::string> chartLines(const Chart& chart, size_t exceptions = 10);
// Tab-separated rows for scripts, each starting with what it is and the
// tier: the figures, then one row a line, then one an exception, each kind
// after a heading row (should 0: no line of the chart fits the best hold).
std::string chartsTsv(const std::vector<const Chart*>& charts);

// The three tiers' charts for the rules as one document, beginner first,
// each starting with a line "Strategy chart, TIER" (the viewer's start).
std::vector<std::string> chartDocument(const analysis::Pays& pays);
std::string chartHeading(Tier tier);
// Where the document opens: at the tier the trainer judges by (a
// rules::TrainerJudges value), else at the intermediate.
std::string chartStart(int trainerJudges);
constexpr const char* kChartTitle = " Strategy chart";

// The changes from one chart to another, each with what it is worth.
std::vector<std::string> comparisonLines(const Comparison& c);
std::string comparisonTsv(const Comparison& c);

}  // namespace strategy
