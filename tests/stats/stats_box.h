// Reading the statistics box off the text screen, and the hand in play.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

#include "engine/cards.h"
#include "platform/headless.h"
#include "rules/money.h"

namespace testing_support {

// Finds a row of the statistics box by its label and returns the two texts after it, session
// first. money and percent write a test's own numbers as text, so expected and shown figures are
// compared as strings.
inline std::string money(double v) { return rules::FormatMoney(v, 0); }
inline std::string percent(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", v);
    return buf;
}

// The session and all-time values the box shows on the row of label.
inline std::pair<std::string, std::string> boxFigure(const platform::Headless& h, const std::string& label) {
    for (int r = 1; r <= 25; ++r) {
        const std::string row = h.row(r);
        const size_t at = row.find("║ " + label + " ");
        const size_t right = row.find("  " + label + " ");
        const size_t from = at != std::string::npos      ? at + std::string("║ ").size() + label.size()
                            : right != std::string::npos ? right + 2 + label.size()
                                                         : std::string::npos;
        if (from == std::string::npos) continue;
        std::istringstream in(row.substr(from));
        std::pair<std::string, std::string> v;
        in >> v.first >> v.second;
        return v;
    }
    ADD_FAILURE() << "no row " << label;
    return {};
}

// The five cards in play, places 1..5, without their held flags.
inline std::array<engine::Card, 5> handNow() {
    std::array<engine::Card, 5> five;
    for (int p = 0; p < 5; ++p) {
        const engine::Card& c = engine::hand.place[static_cast<size_t>(p + 1)];
        five[static_cast<size_t>(p)] = engine::Card{c.rank, c.suit, 0};
    }
    return five;
}

}  // namespace testing_support
