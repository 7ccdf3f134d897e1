// Running the whole program in-process on the headless back end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "rules/rules.h"
#include "shell/program.h"

namespace testing_support {

// A fresh, empty working directory for one test; the previous one is restored
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// The whole file as bytes; empty when it cannot be read.
std::string fileText(const std::filesystem::path& file);

// Writes a rules file with these rules (GEMDRAW.PKR in the current directory).
void writeRulesFile(const rules::TableRules& r, const std::filesystem::path& file = rules::kRulesFileName);

// Runs a shell command (the real binary is GEM_BINARY); its standard output
// and exit code (-1 when it did not exit).
struct CommandOutcome {
    std::string output;
    int exitCode;
};
CommandOutcome runShell(const std::string& command);

// Runs the program with args on h; returns its exit code.
int run(platform::Headless& h, const std::vector<std::string>& args = {});

}  // namespace testing_support
