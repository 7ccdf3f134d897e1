// gemdraw --evaluate: what five cards make, from the command line or one hand
// a line from standard input.
#include "engine/evaluate_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "rules/rules.h"

namespace engine {

namespace {

// One hand, its tokens separated by blanks: appends its result line (no
// line end), or the error without "error: " and returns false.
bool evaluateLine(std::string_view text, std::string& line) {
    std::array<Card, 5> cards;
    std::string error;
    if (!parseHandText(text, cards, error)) {
        line += error;
        return false;
    }
    for (int p = 1; p <= 5; ++p) hand.place[p] = Card{cards[p - 1].rank, cards[p - 1].suit, 1};
    hand.dealtCount = 5;
    EvaluateHand();
    const Evaluation& e = evaluation;
    for (size_t k = 0; k < 5; ++k) {
        if (k) line += ' ';
        appendCardText(line, cards[k]);
    }
    line += '\t';
    line += handClassIdentifier[static_cast<size_t>(e.handValue / 100)];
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

int RunEvaluateCommand(const std::vector<std::string>& args) {
    size_t at = 0;
    while (at < args.size() && args[at] != "--evaluate") ++at;
    if (at == args.size()) return -1;
    std::string tokens;
    size_t count = 0;
    for (size_t i = at + 1; i < args.size(); ++i) {
        if (args[i].size() > 1 && args[i][0] == '-') break;  // the next option
        tokens += (count++ ? " " : "") + args[i];
    }

    // The rules in force, as the game starts with them.
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    rules::ReadRulesFile();

    if (count == 1 && tokens == "-") return AnswerEachLine(evaluateLine);
    std::string line;
    if (!evaluateLine(tokens, line)) {
        std::fprintf(stderr, "gemdraw: %s\n", line.c_str());
        return 2;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace engine
