// --help says where the documents were found, so that a player whose game
// cannot show its help sees where it looked.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/queue.h"
#include "history/record.h"
#include "platform/journal.h"
#include "platform/player_files.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "rules/table_rules.h"
#include "shell/options.h"
#include "shell/program.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

std::string documentsLine() {
    const std::string text = shell::usageText(platform::findPlayerFolder(std::nullopt, false));
    const size_t at = text.find("Documents: ");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// Whether the text names the option whole: "--coin" is not named by "--coins".
bool namesOption(const std::string& text, const std::string& option) {
    for (size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        const size_t end = at + option.size();
        const char next = end < text.size() ? text[end] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(next)) && next != '-') return true;
    }
    return false;
}

// The man page with its escaped dashes read as dashes.
std::string manPageText() {
    std::string page = testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/data/gemdraw.6");
    for (size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
    return page;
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

// A player looks an option or a file up in whichever of the documents is at
// hand, so each of them names every one: a new option or file left out of
// one of them fails here.
TEST(Usage, EveryDocumentNamesEveryOptionAndEveryFile) {
    const struct {
        const char* name;
        std::string text;
        bool withOptions;  // --help's options are the table's own lines
    } documents[] = {
        {"--help", shell::usageText(platform::findPlayerFolder(std::nullopt, false)), false},
        {"README.md", testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/README.md"), true},
        {"gemdraw.6", manPageText(), true},
        {"GEMDRAW.HLP", testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/data/GEMDRAW.HLP"), true},
    };
    const std::string files[] = {rules::kRulesFileName,
                                 stats::kStatsFileName,
                                 history::kHistoryFileName,
                                 history::kQueueFileName,
                                 platform::kJournalFileName,
                                 platform::kLockFileName,
                                 platform::kDefaultPrinterFile,
                                 "GEMDRAW.HLP",
                                 "GEMDRAW.INF"};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.name);
        ASSERT_FALSE(d.text.empty());
        for (const auto& f : files) EXPECT_NE(d.text.find(f), std::string::npos) << f;
        if (!d.withOptions) continue;
        for (const auto& o : shell::longOptions())
            EXPECT_TRUE(namesOption(d.text, std::string("--") + o.name)) << o.name;
        EXPECT_TRUE(namesOption(d.text, "--pays=list"));
    }
}
