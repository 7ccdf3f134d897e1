/*
 * Writes strategy charts and chart comparisons as text, in one form for reading and one as
 * tab-separated tables. chartLines and comparisonLines return lines laid out for a page of about
 * 79 columns, with fractions multiplied by 100 into percent; chartsTsv and comparisonTsv return
 * one string with the plain fractions at more digits. Line numbers and places are held from 0 and
 * printed from 1 in both forms. The figures arrive ready in the Chart and Comparison objects, and
 * only chartDocument obtains its own charts, through chartsFor.
 */
#include "strategy/text.h"

#include <cstdio>

#include "analysis/paytable.h"
#include "engine/hand_text.h"

namespace strategy {

namespace {

// Output beyond 511 characters is cut off, so text of open length, such as a line name in the
// tables, is joined on outside this call. The arguments reach a C variadic function: strings must
// be passed as c_str(), and each type must match its specifier.
template <typename... Args>
std::string format(const char* f, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

std::string dollars(double v) { return format("%.2f", v); }

const char* const rankPlural[14] = {"",       "Twos",  "Threes", "Fours", "Fives",  "Sixes", "Sevens",
                                    "Eights", "Nines", "Tens",   "Jacks", "Queens", "Kings", "Aces"};

// A rank outside 1 to 13 falls back to index 12, Kings, so the table is never read out of bounds.
std::string pairText(int minPairRank) {
    return std::string(rankPlural[minPairRank >= 1 && minPairRank <= 13 ? minPairRank : 12]) + " or better";
}

// The ranks a "high" card has under the rules: "K A".
std::string highRanks(int minPairRank) {
    std::string s;
    // Runs upwards, so 12 gives "K A", the reverse of the order ranksText uses.
    for (int r = minPairRank; r <= 13; ++r) s += std::string(s.empty() ? "" : " ") + rankLetter(r);
    return s;
}

// Indexed by section number: 0 without the joker, 1 with it. The loops over chart.sections and the
// changes of a comparison rely on the same numbering.
const char* const sectionTitle[2] = {"Joker not dealt", "Joker dealt"};

const char* kindName(Change::Kind k) {
    return k == Change::Kind::added ? "added" : k == Change::Kind::removed ? "removed" : "moved";
}

// A tab or newline inside a name would shift the columns or split the row, so each becomes a
// space.
std::string tsvField(std::string s) {
    for (char& ch : s)
        if (ch == '\t' || ch == '\n') ch = ' ';
    return s;
}

}  // namespace

// Breaks at spaces only: a word longer than the room gets a line to itself and runs over the
// width. The indent must be smaller than the width, since the subtraction is unsigned. The result
// has at least one line even for empty text, which lets callers read element 0 unchecked.
std::vector<std::string> wrapWords(const std::string& text, size_t width, size_t indent) {
    std::vector<std::string> out;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // Later lines get less room because their indent is added at the end; the first line is
        // not indented.
        const size_t room = out.empty() ? width : width - indent;
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            out.push_back(line);
            line.clear();
        }
        // In a run of spaces each extra one yields an empty word and adds one space back, so "To:
        // " keeps its three spaces within a line and stays level with "From: ".
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty() || out.empty()) out.push_back(line);
    for (size_t k = 1; k < out.size(); ++k) out[k] = std::string(indent, ' ') + out[k];
    return out;
}

std::string rulesText(const analysis::Pays& pays) {
    std::string list;
    for (int32_t p : pays.payoffs) list += (list.empty() ? "" : ",") + std::to_string(p);
    // The stored jackpot bonus is shown only when it is worth something per coin under these pays;
    // otherwise the text says "no bonus", whatever amount is stored.
    const double bonus = analysis::bonusPerCoin(pays) > 0 ? pays.jackpotBonus : 0;
    return "pays " + list + "; " + (bonus > 0 ? "bonus $" + dollars(bonus) : std::string("no bonus")) + "; " +
           pairText(pays.minPairRank) + "; " + std::to_string(pays.coins) + (pays.coins == 1 ? " coin" : " coins") +
           " of $" + dollars(pays.coinValue);
}

std::string holdText(uint32_t classIndex, unsigned mask) {
    // The array is kept in a local so that the pointer passed on the next line stays valid during
    // the call.
    const std::array<engine::Card, 5> cards = cardsOfClass(classIndex);
    return engine::holdText(cards.data(), mask, engine::CardNames::Typed);
}

std::string chartHeading(Tier tier) { return std::string("Strategy chart, ") + tierName(tier); }

std::string chartStart(int trainerJudges) {
    // Settings 1 to 3 stand for tiers 0 to 2, and any other value gives the intermediate tier. The
    // result equals the first line chartLines writes for that tier, so it can be used to find the
    // chart within chartDocument's output.
    return chartHeading(trainerJudges >= 1 && trainerJudges <= kTiers ? static_cast<Tier>(trainerJudges - 1)
                                                                      : Tier::intermediate);
}

std::vector<std::string> chartDocument(const analysis::Pays& pays) {
    // The local keeps hold of what chartsFor returned while the loop refers to charts inside it.
    const auto charts = chartsFor(pays);
    std::vector<std::string> out;
    for (const Chart& chart : *charts) {
        if (!out.empty()) out.insert(out.end(), {"", std::string(79, '-'), ""});
        for (std::string& l : chartLines(chart)) out.push_back(std::move(l));
    }
    return out;
}

std::vector<std::string> chartLines(const Chart& chart, size_t exceptions) {
    std::vector<std::string> out;
    out.push_back(chartHeading(chart.tier));
    for (const std::string& l : wrapWords("Rules: " + rulesText(chart.pays), 79, 7)) out.push_back(l);
    out.push_back(format("Best play returns %.4f %%; this chart returns %.4f %%.", 100 * chart.bestReturn,
                         100 * chart.chartReturn));
    // One cost in two units: 0.0005 prints as 0.0500 % and as 0.500 bets per 1,000 hands.
    out.push_back(format("The chart gives up %.4f %% of the return, %.3f bets per 1,000 hands.", 100 * chart.cost(),
                         1000 * chart.cost()));
    out.push_back("");
    out.push_back("Read from the top: the first line the dealt hand has decides what to hold");
    out.push_back("(of several sets that fit one line, the one worth most). High cards: " +
                  highRanks(chart.pays.minPairRank) + ".");
    out.push_back("Deals: the share of all deals a line decides; EV: what its holds return");
    out.push_back("per coin there; Cost: what they give up against best play, in % of return.");
    for (int s = 0; s < 2; ++s) {
        out.push_back("");
        out.push_back(format("%-49s%8s %9s %9s", sectionTitle[s], "Deals %", "EV", "Cost %"));
        const Section& section = chart.sections[static_cast<size_t>(s)];
        for (size_t l = 0; l < section.lines.size(); ++l) {
            const Line& line = section.lines[l];
            // Wrapped to 45, the width of the name field below, so that a long name does not push
            // the figures out of their columns. Further pieces go on lines of their own after four
            // spaces, the width of the number and its gap.
            std::vector<std::string> name = wrapWords(line.name, 45, 2);
            // A line that decides no deals has no average to show. The dash is padded to nine
            // characters, as wide as the number it replaces.
            const std::string ev = line.figures.decides > 0 ? format("%9.4f", line.figures.averageEv) : "        -";
            const std::string figures =
                format("%8.4f %s %9.5f", 100 * line.figures.decides, ev.c_str(), 100 * line.figures.cost);
            out.push_back(format("%3zu %-45s %s", l + 1, name[0].c_str(), figures.c_str()));
            for (size_t k = 1; k < name.size(); ++k) out.push_back("    " + name[k]);
        }
    }
    // Passing 0 leaves this part out. Nothing here sorts the exceptions, so the words "costliest
    // first" hold only if the chart already lists them that way.
    if (exceptions > 0 && !chart.exceptions.empty()) {
        out.push_back("");
        out.push_back(
            format("%-61s%8s %9s", "Where the chart plays worse than best (costliest first)", "Deals %", "Cost %"));
        for (size_t k = 0; k < chart.exceptions.size() && k < exceptions; ++k) {
            const Exception& e = chart.exceptions[k];
            const Section& section = chart.sections[static_cast<size_t>(e.section)];
            // A negative should means that the better hold has no line number on this chart, so
            // its name is printed instead.
            const std::string should = e.should >= 0 ? format("line %d", e.should + 1) : e.shouldName;
            const std::string head =
                format("%s: line %d, better %s", e.section ? "Joker" : "No joker", e.played + 1, should.c_str());
            const std::string figures = format("%8.4f %9.5f", 100 * e.share, 100 * e.cost);
            // 61 columns of text and 18 of figures fill the 79. A longer head is wrapped on its
            // own, and the figures follow on the next line in the same columns.
            if (head.size() <= 61) {
                out.push_back(format("%-61s%s", head.c_str(), figures.c_str()));
            } else {
                for (const std::string& l : wrapWords(head, 79, 2)) out.push_back(l);
                out.push_back(std::string(61, ' ') + figures);
            }
            // Mask 31 shows all five cards of the example deal; the two holds after it show what
            // the chart keeps, looked up by deal class, and what best play keeps.
            const std::string example = "e.g. " + holdText(e.example, 31) + ": the chart holds " +
                                        holdText(e.example, chart.classHold[e.example]) + ", best " +
                                        holdText(e.example, e.exampleBest) + " (" +
                                        section.lines[static_cast<size_t>(e.played)].name +
                                        (e.should >= 0 ? " -> " + e.shouldName : std::string()) + ")";
            // Wrapped at 77 because two spaces are put in front of each line, which makes 79.
            for (const std::string& l : wrapWords(example, 77, 4)) out.push_back("  " + l);
        }
    }
    return out;
}

std::string chartsTsv(const std::vector<const Chart*>& charts) {
    // Three tables share one string. The first cell of a row names its table, and each table opens
    // with a heading row that begins with the same word, so a reader can split them on that
    // column.
    std::string out = "figure\ttier\tname\tvalue\n";
    for (const Chart* c : charts) {
        const std::string tier = tierName(c->tier);
        out += "figure\t" + tier + "\trules\t" + rulesText(c->pays) + "\n";
        out += format("figure\t%s\tbest_return\t%.12f\n", tier.c_str(), c->bestReturn);
        out += format("figure\t%s\tchart_return\t%.12f\n", tier.c_str(), c->chartReturn);
        out += format("figure\t%s\tcost\t%.12f\n", tier.c_str(), c->cost());
        out += format("figure\t%s\tcost_bets_per_1000_hands\t%.9f\n", tier.c_str(), 1000 * c->cost());
        out += format("figure\t%s\tlines\t%d\n", tier.c_str(), c->lineCount());
    }
    out += "line\ttier\tsection\tnumber\tname\tdecides\taverage_ev\tcost\twrong\n";
    for (const Chart* c : charts)
        for (int s = 0; s < 2; ++s) {
            const Section& section = c->sections[static_cast<size_t>(s)];
            for (size_t l = 0; l < section.lines.size(); ++l) {
                const LineFigures& f = section.lines[l].figures;
                out += format("line\t%s\t%s\t%zu\t", tierName(c->tier), s ? "joker" : "no_joker", l + 1) +
                       tsvField(section.lines[l].name) +
                       format("\t%.12g\t%.12g\t%.12g\t%.12g\n", f.decides, f.averageEv, f.cost, f.wrong);
            }
        }
    out += "exception\ttier\tsection\tplayed\tshould\tshould_name\tshare\tcost\texample\tchart_holds\tbest_holds\n";
    // Numbers are printed from 1, so a should of -1 comes out as 0, and should_name then tells
    // what the better hold is.
    for (const Chart* c : charts)
        for (const Exception& e : c->exceptions)
            out += format("exception\t%s\t%s\t%d\t%d\t", tierName(c->tier), e.section ? "joker" : "no_joker",
                          e.played + 1, e.should + 1) +
                   tsvField(e.shouldName) + format("\t%.12g\t%.12g\t", e.share, e.cost) + holdText(e.example, 31) +
                   "\t" + holdText(e.example, c->classHold[e.example]) + "\t" + holdText(e.example, e.exampleBest) +
                   "\n";
    return out;
}

std::vector<std::string> comparisonLines(const Comparison& c) {
    std::vector<std::string> out;
    out.push_back(std::string("Strategy charts compared, ") + tierName(c.tier));
    for (const std::string& l : wrapWords("From: " + rulesText(c.fromPays), 79, 6)) out.push_back(l);
    for (const std::string& l : wrapWords("To:   " + rulesText(c.toPays), 79, 6)) out.push_back(l);
    out.push_back(format("From: best play %.4f %%, its chart %.4f %%", 100 * c.fromBest, 100 * c.fromChart));
    out.push_back(format("To:   best play %.4f %%, its chart %.4f %%", 100 * c.toBest, 100 * c.toChart));
    out.push_back(format("The first chart played under the second rules returns %.4f %%.", 100 * c.fromUnderTo));
    out.push_back("");
    out.push_back("Each change alone, made to the first chart and played under the second rules:");
    out.push_back(format("%-66s %11s", "", "Worth, %"));
    if (c.changes.empty()) out.push_back("  (no change: the charts list the same lines in the same order)");
    // Starts at -1 so that the first change prints its section's title. A title is printed at each
    // switch, so the changes must come grouped by section or titles will repeat.
    int section = -1;
    for (const Change& ch : c.changes) {
        if (ch.section != section) {
            section = ch.section;
            out.push_back(sectionTitle[section]);
        }
        std::string text = std::string(kindName(ch.kind)) + ": " + ch.name;
        // A removed line has no new place, so nothing is added for it. For the other kinds an
        // empty after means that no line stands before it.
        if (ch.kind != Change::Kind::removed) text += ch.after.empty() ? " (at the top)" : " (after " + ch.after + ")";
        std::vector<std::string> lines = wrapWords(text, 64, 4);
        // Two spaces and 64 columns of text match the 66 of the heading, which keeps the worth
        // under its title.
        out.push_back(format("  %-64s %11.5f", lines[0].c_str(), 100 * ch.effect));
        for (size_t k = 1; k < lines.size(); ++k) out.push_back("  " + lines[k]);
    }
    return out;
}

std::string comparisonTsv(const Comparison& c) {
    std::string out;
    // The rows before the change heading are simple pairs of key and value; from that heading on
    // each row has eight columns.
    out += "tier\t" + std::string(tierName(c.tier)) + "\n";
    out += "from_rules\t" + rulesText(c.fromPays) + "\n";
    out += "to_rules\t" + rulesText(c.toPays) + "\n";
    out += format("from_best_return\t%.12f\nfrom_chart_return\t%.12f\n", c.fromBest, c.fromChart);
    out += format("to_best_return\t%.12f\nto_chart_return\t%.12f\n", c.toBest, c.toChart);
    out += format("from_chart_under_to\t%.12f\n", c.fromUnderTo);
    out += "change\tsection\tkind\tname\tafter\tfrom_place\tto_place\tworth\n";
    // Places are printed from 1, so a place of -1 would read 0. The worth stays a fraction here,
    // where comparisonLines shows it times 100.
    for (const Change& ch : c.changes)
        out += format("change\t%s\t%s\t", ch.section ? "joker" : "no_joker", kindName(ch.kind)) + tsvField(ch.name) +
               "\t" + tsvField(ch.after) + format("\t%d\t%d\t%.12g\n", ch.fromPlace + 1, ch.toPlace + 1, ch.effect);
    return out;
}

}  // namespace strategy
