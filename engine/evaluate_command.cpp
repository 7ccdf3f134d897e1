// gemdraw --evaluate: what five cards make, from the command line or one hand
// a line from standard input.
#include <cctype>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/evaluate_command.h"
#include "rules/rules.h"

namespace engine {

namespace {

// "AS", "td", "10H", "JK": a card, or false for anything else.
bool parseCard(const std::string& token, Card& out) {
    std::string t;
    for (char ch : token) t += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (t == "JK") {
        out = Card{kJokerRank, kJokerSuit, 0};
        return true;
    }
    std::string rank;
    char suit;
    if (t.size() == 2) {
        rank = t.substr(0, 1);
        suit = t[1];
    } else if (t.size() == 3 && t.compare(0, 2, "10") == 0) {
        rank = "T";
        suit = t[2];
    } else {
        return false;
    }
    static const std::string ranks = "23456789TJQKA";
    static const std::string suits = "HDCS";  // codes 3..6
    const auto r = ranks.find(rank[0]);
    const auto s = suits.find(suit);
    if (r == std::string::npos || s == std::string::npos) return false;
    out = Card{static_cast<uint8_t>(r + 1), static_cast<uint8_t>(s + 3), 0};
    return true;
}

std::string cardText(const Card& c) {
    if (c.rank == kJokerRank) return "JK";
    static const char ranks[] = "23456789TJQKA";
    static const char suits[] = "HDCS";
    return std::string{ranks[c.rank - 1], suits[c.suit - 3]};
}

// One hand: its result line, or false with the error in `line`.
bool evaluateTokens(const std::vector<std::string>& tokens, std::string& line) {
    std::vector<Card> cards;
    for (const auto& tok : tokens) {
        Card c;
        if (!parseCard(tok, c)) {
            line = "bad card '" + tok + "'";
            return false;
        }
        for (const Card& seen : cards) {
            if (seen.rank == c.rank && seen.suit == c.suit) {
                line = c.rank == kJokerRank ? "two jokers '" + tok + "'" : "card given twice '" + tok + "'";
                return false;
            }
        }
        cards.push_back(c);
    }
    if (cards.size() != 5) {
        line = "a hand is five cards, not " + std::to_string(cards.size());
        return false;
    }
    for (int p = 1; p <= 5; ++p) hand.place[p] = Card{cards[p - 1].rank, cards[p - 1].suit, 1};
    hand.dealtCount = 5;
    EvaluateHand();
    const Evaluation& e = evaluation;
    line.clear();
    for (const Card& c : cards) {
        if (!line.empty()) line += ' ';
        line += cardText(c);
    }
    line += '\t';
    line += handClassIdentifier[static_cast<size_t>(e.handValue / 100)];
    line += "\t\"" + e.handName + "\"\t\"" + e.handDetail + "\"\t" + std::to_string(e.handValue) + '\t';
    line += e.winner ? "pays" : "does not pay";
    return true;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

int RunEvaluateCommand(const std::vector<std::string>& args) {
    size_t at = 0;
    while (at < args.size() && args[at] != "--evaluate") ++at;
    if (at == args.size()) return -1;
    std::vector<std::string> tokens;
    for (size_t i = at + 1; i < args.size(); ++i) {
        if (args[i].size() > 1 && args[i][0] == '-') break;  // the next option
        tokens.push_back(args[i]);
    }

    // The rules in force, as the game starts with them.
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    rules::ReadRulesFile();

    std::string line;
    if (tokens.size() == 1 && tokens[0] == "-") {
        bool anyBad = false;
        for (std::string input; std::getline(std::cin, input);) {
            if (!input.empty() && input.back() == '\r') input.pop_back();
            const auto words = splitWords(input);
            if (words.empty()) continue;
            const bool ok = evaluateTokens(words, line);
            anyBad = anyBad || !ok;
            std::printf("%s%s\n", ok ? "" : "error: ", line.c_str());
        }
        std::fflush(stdout);
        return anyBad ? 2 : 0;
    }
    if (!evaluateTokens(tokens, line)) {
        std::fprintf(stderr, "gemdraw: %s\n", line.c_str());
        return 2;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace engine
