#include "shell/options.h"

#include <algorithm>

#include "analysis/command.h"
#include "console/console.h"

namespace shell {

namespace {

bool isAdapter(std::string_view v) {
    console::AdapterSetting s;
    return console::parseAdapter(v, s);
}

// 1 .. 9999.
bool isThreads(std::string_view v) {
    return !v.empty() && v.size() <= 4 &&
           std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           v.find_first_not_of('0') != std::string_view::npos;
}

bool isRenderer(std::string_view v) { return v == "software" || v == "accelerated"; }

bool isSeed(std::string_view v) {
    return v.size() <= 19 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPays(std::string_view v) { return analysis::parsePays(v).has_value(); }
bool isDollars(std::string_view v) { return analysis::parseDollars(v).has_value(); }
bool isPositiveDollars(std::string_view v) { return analysis::parseDollars(v).value_or(0) > 0; }
bool isRank(std::string_view v) { return analysis::parseMinPair(v).has_value(); }
bool isCoins(std::string_view v) { return analysis::parseCoins(v).has_value(); }
bool isHands(std::string_view v) { return analysis::parseHands(v).has_value(); }

// Every long option, in the order --help lists them. One entry per option.
const LongOption table[] = {
    {.name = "terminal", .shape = "--terminal", .help = "play in this terminal"},
    {.name = "window", .shape = "--window", .help = "play in a window of its own"},
    {.name = "adapter",
     .takes = OptionTakes::Value,
     .valid = isAdapter,
     .allowed = "NAME is vga, ega, ega64, egamono, cga or mda, optionally followed by ,M: "
                "a text mode 0 to 3 (7 on egamono and mda)",
     .shape = "--adapter=NAME[,M]",
     .help = "emulate a display adapter: vga (default), ega, ega64,\n"
             "egamono, cga or mda, optionally in text mode M"},
    {.name = "seed",
     .takes = OptionTakes::Value,
     .valid = isSeed,
     .allowed = "N is a whole number of at most 19 digits",
     .shape = "--seed=N",
     .help = "derive every shuffle from N (reproducible games)"},
    {.name = "printer",
     .takes = OptionTakes::Value,
     .shape = "--printer=FILE",
     .help = "print to FILE instead of the print spooler"},
    {.name = "threads",
     .takes = OptionTakes::Value,
     .valid = isThreads,
     .allowed = "N is a whole number from 1 to 9999 (more than the cores count as all of them)",
     .shape = "--threads=N",
     .help = "deal the strategy tester's hands on N threads\n"
             "(default: every core; more than the cores count as all)"},
    {.name = "renderer",
     .takes = OptionTakes::Value,
     .valid = isRenderer,
     .allowed = "KIND is software or accelerated",
     .shape = "--renderer=KIND",
     .help = "how the window draws: accelerated (the graphics card)\n"
             "or software; by default the card's, or software where\n"
             "the only OpenGL runs on the processor"},
    {.name = "evaluate",
     .takes = OptionTakes::Words,
     .shape = "--evaluate CARDS|-",
     .help = "evaluate five cards, e.g. --evaluate AS KS QS JS JK;\n"
             "'--evaluate -' reads one hand a line from standard input\n"
             "(lines of up to 4096 bytes)",
     .command = true},
    {.name = "advise",
     .takes = OptionTakes::Words,
     .shape = "--advise CARDS|-",
     .help = "the 32 holds of five cards ranked by their exact EV;\n"
             "'--advise -' reads one hand a line from standard input",
     .command = true},
    {.name = "analyze",
     .shape = "--analyze",
     .help = "the table's exact return with best play, the chance of\n"
             "each hand, the variance; with --bankroll the risk of ruin",
     .command = true},
    {.name = "pays",
     .takes = OptionTakes::Value,
     .valid = isPays,
     .allowed = "ten whole numbers with commas between: two pairs, trips, straight, flush, full house, "
                "fours, straight flush, fives, royal with the joker, royal flush",
     .shape = "--pays=TP,3K,..,RF",
     .help = "for --advise and --analyze: coins per coin from two pairs\n"
             "to the royal flush (ten numbers) instead of the rules file's",
     .with = "advise analyze"},
    {.name = "bonus",
     .takes = OptionTakes::Value,
     .valid = isDollars,
     .allowed = "DOLLARS is an amount such as 4700 or 4700.00",
     .shape = "--bonus=DOLLARS",
     .help = "... the jackpot bonus (five coins, natural royal flush)",
     .with = "advise analyze"},
    {.name = "min-pair",
     .takes = OptionTakes::Value,
     .valid = isRank,
     .allowed = "RANK is 2 to 9, T, J, Q, K or A",
     .shape = "--min-pair=RANK",
     .help = "... the lowest pair that pays",
     .with = "advise analyze"},
    {.name = "coins",
     .takes = OptionTakes::Value,
     .valid = isCoins,
     .allowed = "N is 1 to 5",
     .shape = "--coins=N",
     .help = "... the coins bet on a hand (default 5)",
     .with = "advise analyze"},
    {.name = "coin",
     .takes = OptionTakes::Value,
     .valid = isPositiveDollars,
     .allowed = "DOLLARS is an amount above 0, such as 0.25",
     .shape = "--coin=DOLLARS",
     .help = "... the value of one coin",
     .with = "advise analyze"},
    {.name = "tsv",
     .shape = "--tsv",
     .help = "... tab-separated fields for scripts (also with --stats)",
     .with = "advise analyze stats"},
    {.name = "bankroll",
     .takes = OptionTakes::Value,
     .valid = isPositiveDollars,
     .allowed = "DOLLARS is an amount above 0, such as 500",
     .shape = "--bankroll=DOLLARS",
     .help = "with --analyze: the chance of losing it, and the bankroll\n"
             "a 1, 5 or 10 % chance asks for",
     .with = "analyze"},
    {.name = "hands",
     .takes = OptionTakes::Value,
     .valid = isHands,
     .allowed = "N is a whole number from 1 to 100000",
     .shape = "--hands=N",
     .help = "with --bankroll: the hands played (default 10000)",
     .with = "bankroll"},
    {.name = "trainer",
     .shape = "--trainer",
     .help = "start with the trainer on (F4 on the table turns it on\n"
             "and off): a misplayed hold is shown before the draw"},
    {.name = "stats", .shape = "--stats", .help = "print the player's all-time statistics", .command = true},
    {.name = "reset",
     .shape = "--reset",
     .help = "with --stats: start the all-time statistics afresh,\n"
             "keeping the old file under a dated name",
     .with = "stats"},
    {.name = "version", .shape = "--version", .help = "show the version"},
    {.name = "help", .shape = "--help", .help = "show this text"},
};

const LongOption* find(std::string_view name) {
    for (const auto& o : table)
        if (name == o.name) return &o;
    return nullptr;
}

// "--name=value" -> name, value; "--name" -> name, nothing.
struct Split {
    std::string_view name;
    std::optional<std::string_view> value;
};
Split split(std::string_view arg) {
    arg.remove_prefix(2);
    const size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

bool isLong(const std::string& a) { return a.size() >= 2 && a[0] == '-' && a[1] == '-'; }

std::string withList(const std::string& first) {
    return "gemdraw: " + first + "\ngemdraw: the options are " + optionsOneLine() + "\n";
}

// The names in a `with`, blanks between.
std::vector<std::string_view> withNames(std::string_view names) {
    std::vector<std::string_view> words;
    for (size_t at = 0; at < names.size();) {
        const size_t end = std::min(names.find(' ', at), names.size());
        words.push_back(names.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// "--a", "--a or --b", "--a, --b or --c".
std::string dashedList(const std::vector<std::string_view>& names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        list += "--";
        list += names[i];
    }
    return list;
}

// Two commands, or an option that changes nothing without the one it goes
// with, would otherwise be passed over in silence (or start the game).
std::string checkCombination(const std::vector<std::string>& args) {
    const LongOption* command = nullptr;
    for (const std::string& a : args) {
        if (!isLong(a)) continue;
        const LongOption* o = find(split(a).name);
        if (!o->command || o == command) continue;
        if (command)
            return std::string("gemdraw: --") + command->name + " and --" + o->name + " cannot be given together\n";
        command = o;
    }
    for (const std::string& a : args) {
        if (!isLong(a)) continue;
        const LongOption* o = find(split(a).name);
        if (!o->with) continue;
        const std::vector<std::string_view> with = withNames(o->with);
        if (std::none_of(with.begin(), with.end(), [&](std::string_view w) { return hasLongOption(args, w); }))
            return std::string("gemdraw: --") + o->name + " goes with " + dashedList(with) + "\n";
    }
    return "";
}

}  // namespace

std::span<const LongOption> longOptions() { return table; }

std::string checkLongOptions(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!isLong(a)) continue;
        const Split s = split(a);
        const LongOption* o = find(s.name);
        if (!o) return withList("unknown option '" + a + "'");
        const std::string dashed = "--" + std::string(s.name);
        switch (o->takes) {
            case OptionTakes::Nothing:
                if (s.value) return withList("option '" + dashed + "' takes no value");
                break;
            case OptionTakes::Words:
                if (s.value) return withList("option '" + dashed + "' takes no '=': " + o->shape);
                // Its words end at the next argument that starts with '-' ("-" alone is a word).
                if (i + 1 == args.size() || (args[i + 1].size() > 1 && args[i + 1][0] == '-'))
                    return withList("option '" + dashed + "' needs a value: " + o->shape);
                break;
            case OptionTakes::Value:
                if (!s.value || s.value->empty()) return withList("option '" + dashed + "' needs a value");
                if (o->valid && !o->valid(*s.value)) return "gemdraw: bad value in '" + a + "': " + o->allowed + "\n";
                break;
        }
    }
    return checkCombination(args);
}

std::string optionsOneLine() {
    std::string line;
    for (const auto& o : table) {
        if (!line.empty()) line += ' ';
        line += o.shape;
    }
    return line;
}

std::string optionsHelp() {
    constexpr size_t column = 23;  // where the help text starts
    std::string text = "Options:\n";
    for (const auto& o : table) {
        std::string left = std::string("  ") + o.shape;
        left.resize(std::max(column, left.size() + 1), ' ');
        std::string_view help = o.help;
        for (bool first = true;; first = false) {
            const size_t nl = help.find('\n');
            text += first ? left : std::string(column, ' ');
            text += help.substr(0, nl);
            text += '\n';
            if (nl == std::string_view::npos) break;
            help.remove_prefix(nl + 1);
        }
    }
    return text;
}

bool hasLongOption(const std::vector<std::string>& args, std::string_view name) {
    return std::any_of(args.begin(), args.end(),
                       [&](const std::string& a) { return isLong(a) && split(a).name == name; });
}

std::optional<std::string> longOptionValue(const std::vector<std::string>& args, std::string_view name) {
    std::optional<std::string> value;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!isLong(a)) continue;
        const Split s = split(a);
        if (s.name == name && s.value) value = std::string(*s.value);
    }
    return value;
}

}  // namespace shell
