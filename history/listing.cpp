/*
 * Turns kept hand records into text in three forms: an aligned list, tab-separated lines, and a
 * full account of one hand. selectHands picks the records and the line builders take one record
 * each. The costs in all three start from costPerCoin, so they differ just in rounding and in
 * being per bet or in dollars.
 */
#include "history/listing.h"

#include <algorithm>
#include <cstdio>

#include "analysis/chances.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "history/fields.h"
#include "rules/decimal_text.h"

namespace history {

namespace {

std::string cardsText(const engine::Card* cards, size_t n, bool forScreen) {
    // The mask has n ones and so selects all n cards: 5 gives 31, 3 gives 7.
    return engine::holdText(cards, (1u << n) - 1, forScreen ? engine::CardNames::Table : engine::CardNames::Typed);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

std::string madeText(const HandRecord& h) {
    // prepareHand sets no final class for a hand given up, so that flag is looked at first.
    return h.givenUp ? "given up" : trimmed(engine::handClassName[h.finalClass]);
}

std::string perBet(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Scales the cost to the whole bet: 0.02 per coin on 5 coins of 0.25 is 0.025 dollars.
double costDollars(const HandRecord& h) { return costPerCoin(h) * h.coins * h.coinValue; }

}  // namespace

// The pointers lead into hands, which must outlive the result and not be resized meanwhile.
std::vector<const HandRecord*> selectHands(const std::vector<HandRecord>& hands, bool misplaysOnly, size_t last) {
    std::vector<const HandRecord*> picked;
    for (const HandRecord& h : hands)
        if (!misplaysOnly || isMisplay(h)) picked.push_back(&h);
    // The cut comes after the filter, so last counts misplays when those alone are wanted. Records
    // go from the front, the order stays, and 0 means no limit.
    if (last > 0 && picked.size() > last)
        picked.erase(picked.begin(), picked.end() - static_cast<std::ptrdiff_t>(last));
    return picked;
}

std::string listHeading() {
    char buf[120];
    // These widths match those in listLine and must change with them.
    std::snprintf(buf, sizeof buf, "%6s %-14s %3s %-19s %-5s %6s %-10s %8s", "Hand", "Date     Time", "Bet", "Dealt",
                  "Held", "Cost", "Made", "Paid");
    return buf;
}

std::string listLine(const HandRecord& h, bool forScreen) {
    // Fixed positions in the time text: the date without its first two digits, then hours and
    // minutes, 14 characters with the blank. A text under 11 characters would make substr throw.
    const std::string when = h.at.substr(2, 8) + " " + h.at.substr(11, 5);
    const std::string cost = isMisplay(h) ? perBet(costPerCoin(h)) : "-";
    // Cards as the table names them take up to three columns each.
    std::string dealt = cardsText(h.dealt.data(), 5, forScreen);
    // A hand longer than 19 characters is kept whole and pushes the later columns right.
    dealt.resize(std::max<size_t>(dealt.size(), 19), ' ');
    char buf[200];
    std::snprintf(buf, sizeof buf, "%6llu %-14s %3d %s %-5s %6s %-10s %8s", static_cast<unsigned long long>(h.number),
                  when.c_str(), h.coins, dealt.c_str(), holdPattern(h.heldMask).c_str(), cost.c_str(),
                  madeText(h).c_str(), rules::FormatMoney(h.paid, 0).c_str());
    return buf;
}

std::string tsvHeading() {
    return "hand\tat\tpays\tmin-pair\tbonus\tcoin\tcoins\tdealt\theld\tbest\tev-played\tev-best\tcost-per-bet\tcost"
           "\tdrawn\tmade\tpaid\tstake";
}

std::string tsvLine(const HandRecord& h) {
    // The file's own fields, in its order, with the costs put in.
    std::string line;
    // The pieces from splitOn point into this string, so it must live through the loop.
    const std::string record = encodeRecord(h);
    const std::vector<std::string_view> fields = splitOn(record, ' ');
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string_view f = fields[i];
        if (i > 0) line += '\t';
        // Without an equals sign, npos + 1 wraps to 0 and the whole field is copied.
        line += f.substr(f.find('=') + 1);
        // The costs follow ev-best because tsvHeading names them there; the two must keep the same
        // order.
        if (f.rfind("ev-best=", 0) == 0)
            line += "\t" + rules::decimalText(costPerCoin(h)) + "\t" + rules::decimalText(costDollars(h));
    }
    return line;
}

std::vector<std::string> handLines(const HandRecord& h) {
    std::vector<std::string> lines;
    // The pays come from the record, so the advice fits the bet as it was made, whatever the
    // table's rules are now.
    const analysis::Pays pays = paysOfRecord(h);
    char buf[200];
    std::snprintf(buf, sizeof buf, "Hand %llu, %s %s: %d coin%s of $%s", static_cast<unsigned long long>(h.number),
                  h.at.substr(0, 10).c_str(), h.at.substr(11, 8).c_str(), h.coins, h.coins == 1 ? "" : "s",
                  rules::FormatMoney(h.coinValue, 0).c_str());
    lines.push_back(buf);
    std::string payoffs;
    for (size_t i = 0; i < h.payoffs.size(); ++i) payoffs += (i ? "," : "") + std::to_string(h.payoffs[i]);
    std::snprintf(buf, sizeof buf, "Pays %s; %s or better; bonus $%s", payoffs.c_str(),
                  std::string(engine::rankName[h.minPairRank]).c_str(), rules::FormatMoney(h.jackpotBonus, 0).c_str());
    std::string rulesText = buf;
    // "Kings or better", as the pair is named.
    const size_t or_ = rulesText.find(" or better");
    rulesText.insert(or_, h.minPairRank == 5 ? "es" : "s");
    lines.push_back(rulesText);
    lines.push_back("Dealt               " + cardsText(h.dealt.data(), 5, true));
    const analysis::Advice a = analysis::adviseHand(h.dealt.data(), pays);
    // Several holds may tie for best. If the one played is among them it stands as the best
    // itself, so a right hold is not set against another.
    const uint8_t best = isBestHold(h, h.heldMask) ? h.heldMask : firstBestMask(h);
    for (const std::string& l : analysis::twoHoldsLines(a, pays, h.dealt.data(), h.heldMask, best)) lines.push_back(l);
    lines.push_back("");
    // Without a draw there are no drawn cards or final hand to tell of, so the account ends here.
    if (h.givenUp) {
        std::snprintf(buf, sizeof buf, "Given up before the draw: the bet was lost; stake $%s",
                      rules::FormatMoney(h.stakeAfter, 0).c_str());
        lines.push_back(buf);
        return lines;
    }
    const std::vector<engine::Card> drawn = drawnCards(h);
    const std::string draw = drawn.empty() ? "nothing (stood pat)" : cardsText(drawn.data(), drawn.size(), true);
    std::snprintf(buf, sizeof buf, "Drawn               %s: %s, paid $%s, stake $%s", draw.c_str(), madeText(h).c_str(),
                  rules::FormatMoney(h.paid, 0).c_str(), rules::FormatMoney(h.stakeAfter, 0).c_str());
    lines.push_back(buf);
    if (isMisplay(h)) {
        std::snprintf(buf, sizeof buf, "A misplay: it cost %.4f per bet on average ($%.4f on this bet)", costPerCoin(h),
                      costDollars(h));
    } else {
        std::snprintf(buf, sizeof buf, "Your hold was the best.");
    }
    lines.push_back(buf);
    return lines;
}

}  // namespace history
