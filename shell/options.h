// The long options: one table gives each its name, its value, what values are
// allowed and its line in --help. The entry checks every argument against it
// before anything runs, and --help is printed from it.
//
// To add an option, add one entry to the table in shell/options.cpp; read it
// where it is used with hasLongOption() or longOptionValue().
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class OptionTakes {
    Nothing,  // --terminal
    Value,    // --seed=N: the value after '=', never empty
    Words,    // --evaluate CARDS: the following arguments up to the next one starting with '-'
};

struct LongOption {
    const char* name;  // without the leading "--"
    OptionTakes takes = OptionTakes::Nothing;
    // For a Value: whether the value is allowed (null: any value), and the
    // message that says what is.
    bool (*valid)(std::string_view value) = nullptr;
    const char* allowed = "";
    const char* shape = "";  // the left column of --help, e.g. "--seed=N"
    const char* help = "";   // the right column; '\n' starts a continuation line
    // A command: something gemdraw does instead of starting the game; only
    // one may be given.
    bool command = false;
    // For an option that only changes what other options do: their names,
    // blanks between; one of them must be given too.
    const char* with = nullptr;
};

std::span<const LongOption> longOptions();

// What is wrong with the arguments' long options, as the lines the entry
// prints before it ends with 2; empty when nothing is: an unknown option, a
// malformed or bad value, two commands, or an option without the one it
// goes with. Arguments that do not
// start with "--" are the PC switches (unknown ones are ignored) or the words
// of a Words option.
std::string checkLongOptions(const std::vector<std::string>& args);

// Every option's shape on one line: "--terminal --window --adapter=NAME[,M] ...".
std::string optionsOneLine();
// The "Options:" block of --help.
std::string optionsHelp();

// Whether the option is given (with or without a value).
bool hasLongOption(const std::vector<std::string>& args, std::string_view name);
// The value of the option's last "--name=VALUE", if any.
std::optional<std::string> longOptionValue(const std::vector<std::string>& args, std::string_view name);

}  // namespace shell
