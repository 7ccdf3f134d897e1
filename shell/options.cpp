/*
 * Turns the command line into one Arguments record and writes the option help, both from a single
 * table. Each row says what an option takes, which function reads its value, which command it runs
 * and which options it goes with. parseArguments walks the arguments once, lets each row's reader
 * store into the launch, game or command part, and collects the rows it met. Combinations are
 * checked after that walk, so options may come in any order. The first problem ends the parsing
 * and is returned as a finished message; an empty string means success.
 */
#include "shell/options.h"

#include <algorithm>
#include <charconv>

#include "console/screen.h"

namespace shell {

namespace {

using commands::CommandLine;

// True for an empty string as well, so callers must deal with that case themselves. Signs and
// blanks fail, which from_chars alone would not guarantee for the text after the number.
bool allDigits(std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parsed into a local first, so a bad name leaves the adapter setting as it was.
bool readAdapter(std::string_view v, Arguments& a) {
    console::AdapterSetting s;
    if (!console::parseAdapter(v, s)) return false;
    a.game.adapter = s;
    return true;
}

// A whole number of at most 19 digits: every one fits.
bool readSeed(std::string_view v, Arguments& a) {
    // The largest 19-digit number, 9999999999999999999, is below 2^64 (about 1.8 * 10^19), so
    // from_chars cannot overflow here. Its error check still matters for an empty value, which
    // allDigits lets through.
    uint64_t n = 0;
    if (v.size() > 19 || !allDigits(v) || std::from_chars(v.data(), v.data() + v.size(), n).ec != std::errc())
        return false;
    a.game.seed = n;
    return true;
}

// Takes the name as it stands and cannot fail, so its row in the table has no `allowed` text to
// show.
bool readPrinter(std::string_view v, Arguments& a) {
    a.game.printer = std::string(v);
    return true;
}

// 1 .. 9999.
bool readThreads(std::string_view v, Arguments& a) {
    // The last test refuses a value made of zeros alone, such as "0" or "000"; leading zeros are
    // fine, so "0008" means 8. With at most four digits the number stays within 9999 and the
    // conversion below needs no error check.
    if (v.empty() || v.size() > 4 || !allDigits(v) || v.find_first_not_of('0') == std::string_view::npos) return false;
    std::from_chars(v.data(), v.data() + v.size(), a.game.threads);
    // Stored for the game and for the commands alike, since a command may still follow on the line
    // and it is not yet known which of them will run.
    a.forCommand.threads = static_cast<unsigned>(a.game.threads);
    return true;
}

// The words are matched exactly, in lower case. A new kind needs a branch here and a mention in
// the row's `allowed` and `help` texts, which are written by hand.
bool readDrill(std::string_view v, Arguments& a) {
    if (v == "review") a.game.drill = history::DrillKind::Review;
    else if (v == "close") a.game.drill = history::DrillKind::Close;
    else if (v == "line") a.game.drill = history::DrillKind::Line;
    else return false;
    return true;
}

// Only noted here: whether the folder is there is settled later, when main looks it up and takes
// it into use.
bool readPlayerDir(std::string_view v, Arguments& a) {
    a.launch.playerDir = std::string(v);
    return true;
}

// With no --renderer the field keeps its default, which main hands to openWindowBackend as it is.
bool readRenderer(std::string_view v, Arguments& a) {
    if (v == "software") a.launch.renderer = platform::WindowRenderer::Software;
    else if (v == "accelerated") a.launch.renderer = platform::WindowRenderer::Accelerated;
    else return false;
    return true;
}

// A value the command reads, parsed by `parse` into the field `into` of its CommandLine.
template <auto parse, auto into>
bool readInto(std::string_view v, Arguments& a) {
    // Both template arguments are constants, so each pair makes a plain function that a table row
    // can point to: readInto<commands::parseCoins, &CommandLine::coins> parses with parseCoins and
    // stores into coins. `parse` must return something that tests false on bad input and gives its
    // value through *.
    const auto value = parse(v);
    if (!value) return false;
    a.forCommand.*into = *value;
    return true;
}

// The same, for an amount that must be above 0.
template <auto into>
bool readPositiveDollars(std::string_view v, Arguments& a) {
    const auto value = commands::parseDollars(v);
    // An amount of 0 can be parsed but is refused here, which is what sets this reader apart from
    // readInto.
    if (!value || !(*value > 0)) return false;
    a.forCommand.*into = *value;
    return true;
}

// One of the coins the adjust screen takes.
bool readCoin(std::string_view v, Arguments& a) {
    const auto value = commands::parseDollars(v);
    // The comparison with the list of coins is exact, with no rounding to the nearest one: 0.30 is
    // refused, not taken as 0.25.
    if (!value || !rules::isCoinValue(*value)) return false;
    a.forCommand.coinValue = *value;
    return true;
}

// Ten payoffs, the name of a pay table, or "list" (a command of its own).
// Every one counts, in order.
bool readPays(std::string_view v, Arguments& a) {
    // Sets a flag and adds no pay table; parseArguments turns the flag into a command once it has
    // seen that nothing else was given.
    if (v == "list") {
        a.forCommand.listPayTables = true;
        return true;
    }
    const auto pays = commands::parsePaysGiven(v);
    if (!pays) return false;
    // Appended, not assigned: --analyze takes one table for each --pays, while most other options
    // keep their last value.
    a.forCommand.pays.push_back(*pays);
    return true;
}

// Read by the command, which says what is wrong with it.
bool readPaysFile(std::string_view v, Arguments& a) {
    a.forCommand.paysFile = std::string(v);
    return true;
}
// Built at start-up because the names come from the rules. The --pays row keeps a pointer into
// this string, so it must be defined before the table and stay unchanged while the program runs.
const std::string paysAllowed =
    "ten whole numbers with commas between: two pairs, trips, straight, flush, full house, "
    "fours, straight flush, fives, royal with the joker, royal flush; or a pay table: " +
    rules::payTableNames() + " (--pays=list shows them)";

// An option without a value that sets a flag of one of the records.
template <auto record, auto flag>
bool setFlag(std::string_view, Arguments& a) {
    (a.*record).*flag = true;
    // There is no value that could be wrong, so the rows using this reader need no `allowed` text.
    return true;
}

// Every long option, in the order --help lists them. One entry per option.
const LongOption table[] = {
    {.name = "terminal",
     .read = setFlag<&Arguments::launch, &LaunchOptions::forceTerminal>,
     .shape = "--terminal",
     .help = "play in this terminal"},
    {.name = "window",
     .read = setFlag<&Arguments::launch, &LaunchOptions::forceWindow>,
     .shape = "--window",
     .help = "play in a window of its own"},
    {.name = "adapter",
     .takes = OptionTakes::Value,
     .read = readAdapter,
     .allowed = "NAME is vga, ega, ega64, egamono, cga or mda, optionally followed by ,M: "
                "a text mode 0 to 3 (7 on egamono and mda)",
     .shape = "--adapter=NAME[,M]",
     .help = "emulate a display adapter: vga (default), ega, ega64,\n"
             "egamono, cga or mda, optionally in text mode M"},
    {.name = "seed",
     .takes = OptionTakes::Value,
     .read = readSeed,
     .allowed = "N is a whole number of at most 19 digits",
     .shape = "--seed=N",
     .help = "derive every shuffle from N (reproducible games)"},
    {.name = "printer",
     .takes = OptionTakes::Value,
     .read = readPrinter,
     .shape = "--printer=FILE",
     .help = "print to FILE instead of the print spooler"},
    {.name = "threads",
     .takes = OptionTakes::Value,
     .read = readThreads,
     .allowed = "N is a whole number from 1 to 9999 (more than the processors count as all of them)",
     .shape = "--threads=N",
     .help = "at most N threads for the tester, the analysis and the\n"
             "commands (default and most: the processors this process\n"
             "may use, by its affinity and CPU quota)"},
    {.name = "renderer",
     .takes = OptionTakes::Value,
     .read = readRenderer,
     .allowed = "KIND is software or accelerated",
     .shape = "--renderer=KIND",
     .help = "how the window draws: accelerated (the graphics card)\n"
             "or software; by default the card's, or software where\n"
             "the only OpenGL runs on the processor"},
    {.name = "player-dir",
     .takes = OptionTakes::Value,
     .read = readPlayerDir,
     .shape = "--player-dir=DIR",
     .help = "keep the player's files (rules and stake, statistics)\n"
             "in the folder DIR, which must be there (also: the\n"
             "environment variable GEMDRAW_PLAYER_DIR); by default the\n"
             "current directory"},
    {.name = "user-data",
     .read = setFlag<&Arguments::launch, &LaunchOptions::userData>,
     .shape = "--user-data",
     .help = "keep them in the per-user data folder,\n"
             "$XDG_DATA_HOME/gemdraw (~/.local/share/gemdraw), made\n"
             "when missing (the desktop entry's way)"},
    {.name = "evaluate",
     .takes = OptionTakes::Words,
     .shape = "--evaluate CARDS|-",
     .help = "evaluate five cards, e.g. --evaluate AS KS QS JS JK;\n"
             "'--evaluate -' reads one hand a line from standard input\n"
             "(lines of up to 4096 bytes)",
     .run = commands::runEvaluate},
    {.name = "advise",
     .takes = OptionTakes::Words,
     .shape = "--advise CARDS|-",
     .help = "the 32 holds of five cards ranked by their exact EV;\n"
             "'--advise -' reads one hand a line from standard input",
     .run = commands::runAdvise},
    {.name = "analyze",
     .shape = "--analyze",
     .help = "the table's exact return with best play, the chance of\n"
             "each hand, the variance; with --bankroll the risk of ruin",
     .run = commands::runAnalyze},
    {.name = "strategy",
     .shape = "--strategy",
     .help = "the strategy charts for the rules: beginner, intermediate\n"
             "and expert, each line with its figures and the chart's\n"
             "exact cost against best play",
     .run = commands::runStrategy},
    {.name = "tier",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseTier, &CommandLine::tier>,
     .allowed = "TIER is beginner, intermediate or expert",
     .shape = "--tier=TIER",
     .help = "with --strategy: only this tier (beginner, intermediate\n"
             "or expert)",
     .with = "strategy"},
    {.name = "compare",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseOtherRules, &CommandLine::compare>,
     .allowed = "RULES is generous or stingy and/or KEY=VALUE items (pays, bonus, min-pair, coins, coin, "
                "each as its option takes it) with '/' between, e.g. stingy/coins=4 or pays=full-pay",
     .shape = "--compare=RULES",
     .help = "with --strategy: the chart (of --tier, else intermediate)\n"
             "against the chart for other rules, the same changed by\n"
             "RULES: generous, stingy, pays=.., bonus=.., min-pair=..,\n"
             "coins=.., coin=.., '/' between (e.g. stingy/coins=4)",
     .with = "strategy"},
    {.name = "pays",
     .takes = OptionTakes::Value,
     .read = readPays,
     .allowed = paysAllowed.c_str(),
     .shape = "--pays=TP,3K,..,RF",
     .help = "for --advise, --analyze and --strategy: coins per coin\n"
             "from two pairs to the royal flush (ten numbers) instead\n"
             "of the rules file's; or --pays=NAME, a named Kings-or-\n"
             "better table (its bonus too); --pays=list shows them\n"
             "with their returns; --analyze takes --pays again for\n"
             "each table it analyses",
     .with = "advise analyze strategy"},
    {.name = "pays-file",
     .takes = OptionTakes::Value,
     .read = readPaysFile,
     .shape = "--pays-file=FILE",
     .help = "for --analyze: more pay tables, one a line as --pays\n"
             "takes them ('#' starts a comment line), all in one\n"
             "sweep",
     .with = "analyze"},
    {.name = "bonus",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseDollars, &CommandLine::bonus>,
     .allowed = "DOLLARS is an amount such as 4700 or 4700.00",
     .shape = "--bonus=DOLLARS",
     .help = "... the jackpot bonus (five coins, natural royal flush)",
     .with = "advise analyze strategy"},
    {.name = "min-pair",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseMinPair, &CommandLine::minPairRank>,
     .allowed = "RANK is 2 to 9, T, J, Q, K or A",
     .shape = "--min-pair=RANK",
     .help = "... the lowest pair that pays",
     .with = "advise analyze strategy"},
    {.name = "coins",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseCoins, &CommandLine::coins>,
     .allowed = "N is 1 to 5",
     .shape = "--coins=N",
     .help = "... the coins bet on a hand (default 5)",
     .with = "advise analyze strategy"},
    {.name = "coin",
     .takes = OptionTakes::Value,
     .read = readCoin,
     .allowed = "DOLLARS is one of the game's coins: 0.25, 0.50, 1, 5, 10 or 100",
     .shape = "--coin=DOLLARS",
     .help = "... the coin: 0.25, 0.50, 1, 5, 10 or 100",
     .with = "advise analyze strategy"},
    {.name = "tsv",
     .read = setFlag<&Arguments::forCommand, &CommandLine::tsv>,
     .shape = "--tsv",
     .help = "... tab-separated fields for scripts (also with --stats\n"
             "and --history)",
     .with = "advise analyze strategy stats history"},
    {.name = "counts",
     .read = setFlag<&Arguments::forCommand, &CommandLine::counts>,
     .shape = "--counts",
     .help = "with --advise: how many draws end in each hand, as\n"
             "columns (the TSV always has them)",
     .with = "advise"},
    {.name = "bankroll",
     .takes = OptionTakes::Value,
     .read = readPositiveDollars<&CommandLine::bankroll>,
     .allowed = "DOLLARS is an amount above 0, such as 500",
     .shape = "--bankroll=DOLLARS",
     .help = "with --analyze: the chance of losing it, and the bankroll\n"
             "a 1, 5 or 10 % chance asks for",
     .with = "analyze"},
    {.name = "hands",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseHands, &CommandLine::hands>,
     .allowed = "N is a whole number from 1 to 1000000",
     .shape = "--hands=N",
     .help = "with --bankroll: the hands played (default 10000)",
     .with = "bankroll"},
    {.name = "trainer",
     .read = setFlag<&Arguments::game, &GameOptions::trainer>,
     .shape = "--trainer",
     .help = "start with the trainer on (F4 on the table turns it on\n"
             "and off): a misplayed hold is shown before the draw"},
    {.name = "stats", .shape = "--stats", .help = "print the player's all-time statistics", .run = commands::runStats},
    {.name = "reset",
     .read = setFlag<&Arguments::forCommand, &CommandLine::reset>,
     .shape = "--reset",
     .help = "with --stats: start the all-time statistics afresh,\n"
             "keeping the old file under a dated name",
     .with = "stats"},
    {.name = "history",
     .shape = "--history",
     .help = "list the hands played (the last 10,000 are kept), one a\n"
             "line with what each misplay cost",
     .run = commands::runHistory},
    {.name = "errors",
     .read = setFlag<&Arguments::forCommand, &CommandLine::errorsOnly>,
     .shape = "--errors",
     .help = "with --history: the misplays only",
     .with = "history"},
    {.name = "last",
     .takes = OptionTakes::Value,
     .read = readInto<commands::parseLast, &CommandLine::last>,
     .allowed = "N is a whole number from 1 to 10000",
     .shape = "--last=N",
     .help = "with --history: the last N hands (or misplays)",
     .with = "history"},
    {.name = "drill",
     .takes = OptionTakes::Value,
     .read = readDrill,
     .allowed = "KIND is review, close or line",
     .shape = "--drill=KIND",
     .help = "start with a drill on (F8 at the table ends it): review\n"
             "(your own misplays), close (close calls) or line (the\n"
             "hands where a line of the strategy chart decides)"},
    {.name = "version",
     .read = setFlag<&Arguments::launch, &LaunchOptions::version>,
     .shape = "--version",
     .help = "show the version"},
    {.name = "help",
     .read = setFlag<&Arguments::launch, &LaunchOptions::help>,
     .shape = "--help",
     .help = "show this text"},
};

// The whole name must match, case included; abbreviations are not recognised. The pointer leads
// into the static table, so it stays valid, and two rows can be told apart by comparing pointers.
const LongOption* find(std::string_view name) {
    for (const auto& o : table)
        if (name == o.name) return &o;
    return nullptr;
}

// "--name=value" -> name, value; "--name" -> name, nothing.
struct Split {
    // Both parts are views into the argument they were cut from, so they hold as long as that
    // string does.
    std::string_view name;
    // Absent for "--name" but present and empty for "--name=", which parseArguments treats
    // differently for an option that takes no value.
    std::optional<std::string_view> value;
};
// The argument must have passed isLong, since two characters are removed unseen.
Split split(std::string_view arg) {
    arg.remove_prefix(2);
    // The first '=' divides, so a value may hold more of them: "--compare=pays=full-pay" gives the
    // name "compare" and the value "pays=full-pay".
    const size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// A bare "--" counts as long too; its empty name matches no row, so it is reported as an unknown
// option.
bool isLong(const std::string& a) { return a.size() >= 2 && a[0] == '-' && a[1] == '-'; }

// For an unknown option or one written in the wrong form, where seeing all the shapes helps. A
// value that fails its reader gets the row's `allowed` text instead.
std::string withList(const std::string& first) {
    return "gemdraw: " + first + "\ngemdraw: the options are " + optionsOneLine() + "\n";
}

// The names in a `with`, blanks between.
std::vector<std::string_view> withNames(std::string_view names) {
    std::vector<std::string_view> words;
    for (size_t at = 0; at < names.size();) {
        // After the last name find returns npos, which min turns into the end of the text. For
        // "advise analyze" the ends are 6 and 14; `at` then becomes 15 and the loop stops.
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
        // The word before the last name is " or ", before the others a comma, and nothing comes
        // before the first.
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        list += "--";
        list += names[i];
    }
    return list;
}

// Two commands, or an option that changes nothing without the one it goes
// with, would otherwise be passed over in silence (or start the game).
std::string checkCombination(const std::vector<const LongOption*>& given) {
    // The first loop looks for a second, different command; the same one given twice is let
    // through, as both entries point to the same row.
    const LongOption* command = nullptr;
    for (const LongOption* o : given) {
        if (!o->run || o == command) continue;
        if (command)
            return std::string("gemdraw: --") + command->name + " and --" + o->name + " cannot be given together\n";
        command = o;
    }
    // One of the names in `with` is enough. Requirements chain by themselves: --hands asks for
    // --bankroll, whose own row asks for --analyze, so --hands and --bankroll without --analyze
    // are still refused.
    for (const LongOption* o : given) {
        if (!o->with) continue;
        const std::vector<std::string_view> with = withNames(o->with);
        const auto named = [&](std::string_view w) {
            return std::any_of(given.begin(), given.end(), [&](const LongOption* g) { return w == g->name; });
        };
        // For --tsv alone the message ends "goes with --advise, --analyze, --strategy, --stats or
        // --history".
        if (std::none_of(with.begin(), with.end(), named))
            return std::string("gemdraw: --") + o->name + " goes with " + dashedList(with) + "\n";
    }
    return "";
}

// The switches that decide things before the program runs; ParseSwitches
// reads them all again when it runs.
void readLaunchSwitch(const std::string& a, LaunchOptions& launch) {
    // The upper-case copy lets -t and /t count like -T and /T, while the help switches are
    // compared as typed. Anything else is passed over here without a complaint, as parseArguments
    // keeps it in `switches` for later.
    std::string u = a;
    console::upperCase(u);
    if (a == "-h" || a == "-?" || a == "/?") launch.help = true;
    else if (u == "-T" || u == "/T") launch.textOnly = true;
}

// A word that is not a switch ("-x", "/x"): the words a command takes.
bool isWord(const std::string& a) { return !a.empty() && a[0] != '-' && a[0] != '/'; }

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const LongOption> longOptions() { return table; }

// On a problem the returned text is complete, with its prefix and final newline, and `out` may be
// half filled, so the caller should use it only after an empty result.
std::string parseArguments(const std::vector<std::string>& args, Arguments& out) {
    // Starts from the defaults, so nothing from an earlier call stays in the record.
    out = Arguments{};
    std::vector<const LongOption*> given;
    // The first option that runs something. A second, different command is caught by
    // checkCombination before this one is used.
    const LongOption* command = nullptr;
    std::string strayWord;  // the first word no option takes
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!isLong(a)) {
            readLaunchSwitch(a, out.launch);
            // Everything that is not a long option is kept in its order, plain words included,
            // except the words that a command such as --evaluate takes for itself below.
            out.switches.push_back(a);
            // Noted but not refused yet: the command that decides whether a word is out of place
            // may come later on the line, as in "foo --stats".
            if (strayWord.empty() && isWord(a)) strayWord = a;
            continue;
        }
        const Split s = split(a);
        const LongOption* o = find(s.name);
        if (!o) return withList("unknown option '" + a + "'");
        const std::string dashed = "--" + std::string(s.name);
        switch (o->takes) {
            case OptionTakes::Nothing:
                // Tests that a value is present, not that it has text, so "--tsv=" is refused as
                // well.
                if (s.value) return withList("option '" + dashed + "' takes no value");
                break;
            case OptionTakes::Words: {
                if (s.value) return withList("option '" + dashed + "' takes no '=': " + o->shape);
                // Its words end at the next argument that starts with '-' ("-" alone is a word).
                auto isItsWord = [&](size_t at) {
                    // In "--evaluate AS KS QS JS JK -T" the five cards are words and -T goes back
                    // to the outer loop as a switch.
                    return at < args.size() && !(args[at].size() > 1 && args[at][0] == '-');
                };
                // At least one word must follow, so a command of this kind does not start with an
                // empty list.
                if (!isItsWord(i + 1)) return withList("option '" + dashed + "' needs a value: " + o->shape);
                // Given twice, the first one's words count.
                const bool first = out.forCommand.words.empty();
                // Moves the outer index along, so that these words are not met again as switches
                // or stray words. Those of a repeated option are stepped over in the same way but
                // not stored; `first` is settled before the loop because the list fills up during
                // it.
                for (; isItsWord(i + 1); ++i)
                    if (first) out.forCommand.words.push_back(args[i + 1]);
                break;
            }
            case OptionTakes::Value:
                // The value must be joined with '=': "--seed 5" is refused here, as are "--seed"
                // and "--seed=". Readers of such options therefore see at least one character.
                if (!s.value || s.value->empty()) return withList("option '" + dashed + "' needs a value");
                break;
        }
        // The last of an option given twice counts.
        if (o->read && !o->read(s.value.value_or(""), out))
            return "gemdraw: bad value in '" + a + "': " + o->allowed + "\n";
        if (o->run && !command) command = o;
        // Repeated options are entered each time, which the size test for --pays=list below counts
        // as well.
        given.push_back(o);
    }
    // "--pays=list" is a command of its own, given alone.
    if (out.forCommand.listPayTables) {
        // This has to come before checkCombination, which would refuse --pays without --advise,
        // --analyze or --strategy. Short switches and plain words count as company too, since they
        // are all in `switches`.
        if (given.size() > 1 || !out.switches.empty()) return "gemdraw: --pays=list is given alone\n";
        out.command = commands::runPayTables;
        return "";
    }
    // Runs once every argument is known, so "--tsv --stats" is as good as "--stats --tsv".
    if (std::string problem = checkCombination(given); !problem.empty()) return problem;
    // Words a command has no place for are refused rather than passed over
    // in silence.
    if (command && command->takes != OptionTakes::Words && !strayWord.empty())
        return std::string("gemdraw: '--") + command->name + "' takes no words: '" + strayWord + "'\n";
    // With no command given the field stays as it was reset above, and main goes on to start the
    // game.
    if (command) out.command = command->run;
    return "";
}

// Lists the shapes in table order with one blank between them; withList puts the result into its
// messages, so a new row appears there by itself.
std::string optionsOneLine() {
    std::string line;
    for (const auto& o : table) {
        if (!line.empty()) line += ' ';
        line += o.shape;
    }
    return line;
}

std::string optionsHelp() {
    // The shapes are indented by two, so one of up to 20 characters still leaves a blank before
    // this column.
    constexpr size_t column = 23;  // where the help text starts
    std::string text = "Options:\n";
    for (const auto& o : table) {
        std::string left = std::string("  ") + o.shape;
        // Pads the shape to the help column, or adds a single blank when it is too long for that:
        // "  --seed=N" has 10 characters and gets 13 blanks, while a shape of 21 characters would
        // push its first help line to the right.
        left.resize(std::max(column, left.size() + 1), ' ');
        std::string_view help = o.help;
        // One round for each line of the help text: the first follows the shape, the others are
        // set under it by 23 blanks. The newlines in the table are thus the line breaks the player
        // sees, and nothing is wrapped here.
        for (bool first = true;; first = false) {
            const size_t nl = help.find('\n');
            text += first ? left : std::string(column, ' ');
            text += help.substr(0, nl);
            text += '\n';
            // Tested after the output, so the last or sole line, which has no newline, is still
            // written; substr with npos above took all that was left of it.
            if (nl == std::string_view::npos) break;
            help.remove_prefix(nl + 1);
        }
    }
    return text;
}

}  // namespace shell
