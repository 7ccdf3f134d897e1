// gemdraw --evaluate: what five cards make, from the command line or one hand
// a line from standard input.
#include "engine/evaluate.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "commands/command_line.h"
#include "engine/cards.h"
#include "engine/hand_text.h"

namespace commands {

namespace {

// One hand, its tokens separated by blanks: appends its result line (no
// line end), or the error without "error: " and returns false.
bool evaluateLine(std::string_view text, std::string& line) {
    std::array<engine::Card, 5> cards;
    std::string error;
    if (!engine::parseHandText(text, cards, error)) {
        line += error;
        return false;
    }
    for (int p = 1; p <= 5; ++p) engine::hand.place[p] = engine::Card{cards[p - 1].rank, cards[p - 1].suit, 1};
    engine::hand.dealtCount = 5;
    engine::EvaluateHand();
    const engine::Evaluation& e = engine::evaluation;
    for (size_t k = 0; k < 5; ++k) {
        if (k) line += ' ';
        engine::appendCardText(line, cards[k]);
    }
    line += '\t';
    line += engine::handClassKey[static_cast<size_t>(e.handValue / 100)];
    line += "\t\"";
    line += e.handName;
    line += "\"\t\"";
    line += e.handDetail;
    line += "\"\t";
    line += std::to_string(e.handValue);
    line += '\t';
    line += e.winner ? "pays" : "does not pay";
    return true;
}

}  // namespace

int runEvaluate(const CommandLine& command) {
    // Whether a hand pays is the rules' question.
    readRulesInForce(command);
    if (readsStandardInput(command)) return answerEachLine(evaluateLine);
    std::string line;
    if (!evaluateLine(joinedWords(command), line)) return refuse(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
