// --help says where the documents were found, so that a player whose game
// cannot show its help sees where it looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/player_files.h"
#include "platform/textfile.h"
#include "shell/program.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

std::string documentsLine() {
    const std::string text = shell::usageText(platform::findPlayerFolder(std::nullopt, false));
    const size_t at = text.find("Documents: ");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

TEST(Usage, TheHelpSaysWhereTheDocumentsAreOrThatTheyAreNotFound) {
    enum class Help { None, InCurrentDirectory, ADirectoryOfThatName, InDataDirectory };
    const struct {
        Help help;
        const char* expected;  // "" : the data directory's path
    } cases[] = {
        {Help::None, "Documents: not found (set GEMDRAW_DATA to the directory of GEMDRAW.HLP)"},
        {Help::InCurrentDirectory, "Documents: the current directory"},
        {Help::ADirectoryOfThatName, "Documents: not found (set GEMDRAW_DATA to the directory of GEMDRAW.HLP)"},
        {Help::InDataDirectory, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.help));
        TempDir dir;
        const std::filesystem::path data = dir.file("data");
        std::filesystem::create_directory(data);
        platform::setDataDirs({data.string()});
        if (c.help == Help::InCurrentDirectory) std::ofstream(dir.file("GEMDRAW.HLP")) << "help\r\n";
        if (c.help == Help::ADirectoryOfThatName) std::filesystem::create_directory(dir.file("GEMDRAW.HLP"));
        if (c.help == Help::InDataDirectory) std::ofstream(data / "GEMDRAW.HLP") << "help\r\n";
        EXPECT_EQ(documentsLine(), *c.expected ? std::string(c.expected) : "Documents: " + data.string());
        platform::resetDataDirs();
    }
}
