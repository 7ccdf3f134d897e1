// The long options: one table gives each its name, its value, how the value
// is read and what values are allowed, its line in --help, and for a command
// the routine that runs it. Every argument is read once, through the table,
// into an Arguments record before anything runs; --help is printed from it.
//
// To add an option, add one entry to the table in shell/options.cpp and the
// field it fills to Arguments (the game's) or to commands::CommandLine (a
// command's). To add a command, its entry names its routine in .run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "console/console.h"
#include "history/practice.h"
#include "platform/window.h"

namespace shell {

// What the entry decides before the program runs.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool forceTerminal = false;
    bool forceWindow = false;
    bool textOnly = false;  // "-T": also means: do not open a window
    platform::WindowRenderer renderer = platform::WindowRenderer::Automatic;
    // The folder of the player's files (platform::findPlayerFolder).
    std::optional<std::string> playerDir;  // --player-dir=DIR
    bool userData = false;                 // --user-data
};

// What the program puts in place as it starts.
struct GameOptions {
    std::optional<console::AdapterSetting> adapter;
    std::optional<uint64_t> seed;
    std::optional<std::string> printer;
    int threads = 0;  // --threads: at most this many for bulk work; 0: as many as the processors allow
    bool trainer = false;
    history::DrillKind drill = history::DrillKind::None;  // --drill
};

// The whole command line as the table read it.
struct Arguments {
    LaunchOptions launch;
    GameOptions game;
    commands::Command command = nullptr;  // the one command given; none: the game
    commands::CommandLine forCommand;     // what the command reads
    std::vector<std::string> switches;    // the arguments that are not long options or a command's words
};

enum class OptionTakes {
    Nothing,  // --terminal
    Value,    // --seed=N: the value after '=', never empty
    Words,    // --evaluate CARDS: the following arguments up to the next one starting with '-'
};

struct LongOption {
    const char* name;  // without the leading "--"
    OptionTakes takes = OptionTakes::Nothing;
    // Puts the option into the arguments (a Value option's value; "" for
    // the others); false when the value is not allowed. The message says
    // what is.
    bool (*read)(std::string_view value, Arguments& into) = nullptr;
    const char* allowed = "";
    const char* shape = "";  // the left column of --help, e.g. "--seed=N"
    const char* help = "";   // the right column; '\n' starts a continuation line
    // A command, something gemdraw does instead of starting the game: the
    // routine that runs it. Only one may be given; one that takes no words
    // refuses any.
    commands::Command run = nullptr;
    // For an option that only changes what other options do: their names,
    // blanks between; one of them must be given too.
    const char* with = nullptr;
};

std::span<const LongOption> longOptions();

// Reads every argument into `out`. Returns what is wrong, as the lines the
// entry prints before it ends with 2, or "" when nothing is: an unknown
// option, a malformed or bad value, two commands, an option without the one
// it goes with, a word given to a command that takes none. Arguments that
// do not start with "--" are the PC switches (unknown ones are ignored) or
// the words of a Words option.
std::string parseArguments(const std::vector<std::string>& args, Arguments& out);

// Every option's shape on one line: "--terminal --window --adapter=NAME[,M] ...".
std::string optionsOneLine();
// The "Options:" block of --help.
std::string optionsHelp();

}  // namespace shell
