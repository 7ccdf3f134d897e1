// gemdraw --pays=list: the named pay tables, each with its exact return,
// its payoffs and where it comes from.
#include <cstdio>
#include <string>

#include "advice/advice.h"
#include "commands/command_line.h"
#include "commands/rules_text.h"

namespace commands {

namespace {

// The text in lines of at most `width` characters after `indent` blanks.
std::string wrapped(const std::string& text, size_t indent, size_t width) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
    return out;
}

}  // namespace

int runPayTables(const CommandLine&) {
    const std::vector<double> returns = advice::namedTableReturns();
    std::printf(
        "Named pay tables, Kings or better: --pays=NAME. The return is exact, with best\n"
        "play and five coins; the jackpot bonus is in coins of the coin in force.\n");
    const auto tables = rules::namedPayTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const rules::NamedPayTable& t = tables[i];
        rules::TableRules r;
        r.payoffs = t.payoffs;
        std::printf("\n%-18s %-38s %9.4f %%\n  %s; jackpot bonus %d coins\n%s", t.name, t.title, returns[i],
                    paysText(r).c_str(), t.bonusCoins, wrapped(t.source, 2, 76).c_str());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
