#include "shell/program.h"

#include <algorithm>
#include <cstdio>

#include "adjust/adjust.h"
#include "analysis/analysis.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/flags.h"
#include "console/screen.h"
#include "console/termination.h"
#include "engine/cards.h"
#include "graphics/play.h"
#include "history/practice.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/player_files.h"
#include "platform/printer.h"
#include "platform/processors.h"
#include "platform/textfile.h"
#include "rules/rules.h"
#include "shell/menu.h"
#include "shell/opening.h"
#include "shell/options.h"
#include "stats/stats.h"
#include "tester/simulate.h"
#include "tester/tester.h"
#include "texttable/play.h"
#include "trainer/trainer.h"
#include "viewer/viewer.h"

namespace shell {

namespace {

// How the run ends, as "Q" leaves it; a new run starts from QuitState{}.
struct QuitState {
    int status = 0;      // the exit status: 1 when the rules could not be saved
    std::string report;  // said once the screen is put back
};
QuitState quit;

std::string upper(std::string s) {
    console::upperCase(s);
    return s;
}

void resetProgramState() {
    console::resetFlags();
    // A hook installed before the program starts stays: ours goes in front of it.
    console::resetTermination();
    quit = QuitState{};
    menu = MenuState{};
    // The adapter the machine starts with: the default unless --adapter names one.
    console::adapterSetting = {};
    console::resetConsole();
    console::resetScreenToolkit();
    console::resetBoxes();
    rules::resetRules();
    stats::resetStats();
    trainer::resetTrainer();
    history::resetPractice();
    engine::resetCards();
    texttable::resetTextPlay();
    engine::setFixedSeed(false, 0);
    tester::setTestThreads(0);
    tester::resetTester();
    viewer::resetViewer();
    platform::setPrinterFile("");
    // A place a run before this one kept (it ended by an exception) is given up.
    platform::leaveFolder();
}

// Adds a paragraph to the notice shown over the menu at start-up.
void addNotice(const std::string& text) {
    if (!menu.notice.empty()) menu.notice += "\n\n";
    menu.notice += text;
}

// Start-up in the player's folder: last night's rules, then what the
// journal kept of a game that ended without "Q" (a kill, a power cut), and
// whether another game plays here now; each told once over the menu.
void arriveInFolder() {
    const std::string file = rules::kRulesFileName;
    // Temporary files a killed save left go; a file that cannot be read is told once.
    platform::removeStaleTemporaries(platform::playerFilePath(file));
    platform::removeStaleTemporaries(platform::playerFilePath(platform::kJournalFileName));
    rules::ReadRulesFile();
    if (!rules::rulesFileUnreadable.empty())
        addNotice(file + " could not be read: " + rules::rulesFileUnreadable +
                  "\nIt is kept as it is: \"Q\" will not write over it.");
    else if (const std::string keptAs = rules::setAsideDamagedRulesFile(); !keptAs.empty())
        addNotice(file + " is damaged (cut short): its rules could not be used.\nIt is kept as " + keptAs +
                  "; the game starts from the usual rules.");
    const platform::Arrival arrival = platform::enterFolder();
    if (!arrival.keptAs.empty()) addNotice("The journal was damaged; it is kept as " + arrival.keptAs + ".");
    if (!arrival.recovered.empty() && rules::takeOverRulesInForce(arrival.recovered))
        addNotice("The last game here did not end with \"Q\": its stake of $" +
                  rules::FormatMoney(rules::tableRules.stake, 0) +
                  "\nand its rules are back as they were after its last hand.\n"
                  "\"U\" brings back those of the last \"Q\".");
    if (arrival.othersPlaying)
        addNotice("Another game is playing in this folder. Both count their hands in\n" +
                  std::string(stats::kStatsFileName) + "; \"Q\" saves this game's stake in " + file +
                  ", and asks first\nshould the other game have saved its own there since this one started.");
}

// The journal keeps the rules in force when an action changed them.
void keepRulesInForce(const rules::TableRules& before) {
    if (rules::encodeRecord(before) != rules::encodeRecord(rules::tableRules)) rules::journalRulesInForce();
}

// The long options the program acts on while it runs.
void applyGameOptions(const GameOptions& o) {
    if (o.adapter) console::adapterSetting = *o.adapter;
    if (o.seed) engine::setFixedSeed(true, *o.seed);
    if (o.printer) platform::setPrinterFile(*o.printer);
    if (o.threads > 0) tester::setTestThreads(o.threads);
    analysis::setDefaultThreads(platform::threadsFor(static_cast<unsigned>(std::max(o.threads, 0))));
    // What cannot be drilled (an empty queue) is told at the table.
    if (o.drill != history::DrillKind::None) history::startDrill(o.drill);
}

// Where the help and information documents are read from, so that a player
// whose copy cannot find them sees where it looked.
std::string documentsLine() {
    const std::string help = platform::findDataFile("GEMDRAW.HLP");
    if (help.find('/') != std::string::npos) return "Documents: " + help.substr(0, help.rfind('/')) + "\n";
    std::vector<uint8_t> firstByte;
    if (platform::readFilePrefix(help, 1, firstByte)) return "Documents: the current directory\n";
    return "Documents: not found (set GEMDRAW_DATA to the directory of GEMDRAW.HLP)\n";
}

// Which folder the player's files are in, and what named it.
std::string playerFolderLine(const platform::PlayerFolder& f) {
    std::string line = "Player's files: " + f.path;
    if (!f.problem.empty()) return line + " (cannot be used: " + f.problem + ")\n";
    return line + (f.namedBy.empty() ? " (the current directory)" : " (" + f.namedBy + ")") + "\n";
}

}  // namespace

std::string usageText(const platform::PlayerFolder& folder) {
    return "Usage: gemdraw [switches] [options]\n"
           "Marsh Gem video poker: five card draw with one joker wild.\n"
           "\n"
           "Switches (a dash or a slash, any case):\n"
           "  -S   screen copies cell by cell through the video BIOS\n"
           "  -N   no sound: no beeps, no card and coin sounds\n"
           "  -T   text only: never use the graphics table (and no window)\n"
           "  -B   black-and-white colours\n"
           "  -V   write the card names in words on the text table\n"
           "\n" +
           optionsHelp() +
           "\n"
           "Files (in the player's folder: the current directory unless --player-dir,\n"
           "--user-data or GEMDRAW_PLAYER_DIR names another):\n"
           "  GEMDRAW.PKR          the table rules and your stake: read at start and on U,\n"
           "                       written on Q (and when the terminal or window is closed)\n"
           "  GEMDRAW.STA          your statistics (gemdraw --stats), added to after every\n"
           "                       hand\n"
           "  GEMDRAW.HIS          your last 10,000 hands (gemdraw --history, F7), added to\n"
           "                       after every hand\n"
           "  GEMDRAW.REV          the review queue of your misplays, for the drills (F8)\n"
           "  GEMDRAW.JNL          the journal: the stake and rules in force after every\n"
           "                       hand, brought back at the next start after a kill or a\n"
           "                       power cut\n"
           "  GEMDRAW.LCK          the lock by which two games in one folder take turns\n"
           "  LPT1.TXT             printouts, when there is no print spooler (in the current\n"
           "                       directory)\n"
           "\n"
           "Environment:\n"
           "  GEMDRAW_DATA         the directory of GEMDRAW.HLP and GEMDRAW.INF\n"
           "  GEMDRAW_PLAYER_DIR   the folder of the player's files (as --player-dir)\n"
           "  GEMDRAW_STDERR       a file for standard error while the terminal shows the\n"
           "                       game\n"
           "\n"
           "Keys: the help (S on the menu, F1 on every screen) and the manual page\n"
           "gemdraw(6).\n" +
           documentsLine() + playerFolderLine(folder);
}

std::string versionText() { return "gemdraw (Marsh Gem video poker) Release 1.0\n"; }

void ParseSwitches(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        const std::string u = upper(a);
        if (u == "-S" || u == "/S") console::directVideo = false;
        else if (u == "-N" || u == "/N") console::soundOn = false;
        else if (u == "-T" || u == "/T") console::textOnly = true;
        else if (u == "-B" || u == "/B") console::blackAndWhite = true;
        else if (u == "-V" || u == "/V") console::cardText = true;
    }
}

void DetectTextAdapter() {
    const console::EgaInfo info = console::biosEgaInfo();
    const bool ega = info.bl != 0x10;
    const bool egaMono = ega && info.bh != 0;
    const int mode = console::biosVideoMode();
    if (mode == 7 && !ega) {
        console::videoSegment = 0xB000;
        console::waitForRetrace = false;
        console::colourDisplay = false;
    } else {
        console::videoSegment = 0xB800;
        console::waitForRetrace = !ega;
        console::colourDisplay = !(mode == 2 || mode == 7 || mode == 15 || egaMono);
    }
    if (console::blackAndWhite) console::colourDisplay = false;
    console::fillColourScheme(console::colourDisplay, console::blackAndWhite);
    console::normalCursor = console::getCursorShape();
    console::snowCheck = console::waitForRetrace;
    console::breakCheck = false;
}

void QuitForTheNight() {
    const std::string file = rules::kRulesFileName;
    if (!rules::rulesFileUnreadable.empty()) {
        // Told at start-up: the file that could not be read is kept as it is
        // (and the rules in force stay in the journal for the next start).
        if (console::hungUp())
            quit.report = file + " was kept as it was: it could not be read (" + rules::rulesFileUnreadable + ")";
        console::exitHandler();
        return;
    }
    const std::string damagedBefore = rules::damagedRulesFileKeptAs;
    rules::RulesSave saved = rules::saveRulesForTheNight(false);
    if (saved.savedByAnother) {
        if (console::hungUp()) {
            // Nobody is there to say yes: the other game's save stays, this
            // game's stake waits in the journal for the next start.
            quit.report = file + " was kept: another game saved its stake there since this one started; this " +
                          "game's stake ($" + rules::FormatMoney(rules::tableRules.stake, 0) +
                          ") comes back at the next start";
            console::exitHandler();
            return;
        }
        switch (askSaveOverAnotherGame(saved.theirStake, rules::tableRules.stake)) {
            case 'Y': saved = rules::saveRulesForTheNight(true); break;
            case 'N':
                // The player's word: the other game's stake stays, this one's goes.
                rules::forgetRulesInForce();
                console::exitHandler();
                return;
            default: return;  // back to the menu
        }
    }
    if (!saved.written) {
        const std::string why = file + " could not be written: " + saved.written.reason;
        // Nobody is there to answer: say it once the screen is put back.
        if (console::hungUp()) quit.report = why;
        else if (!askQuitWithoutSaving(why)) return;  // back to the menu
        quit.status = 1;
    } else if (rules::damagedRulesFileKeptAs != damagedBefore) {
        quit.report = file + " was damaged; it is kept as " + rules::damagedRulesFileKeptAs;
    }
    console::exitHandler();
}

const std::string& exitReport() { return quit.report; }

void UseLastNightsRules() {
    const rules::TableRules before = rules::tableRules;
    rules::ReadRulesFile();
    keepRulesInForce(before);
    adjust::ShowLastNightsRules();
    if (console::graphicsAvailable) console::displayMode = rules::tableRules.graphicsOn;
}

void printExitReports() {
    if (!quit.report.empty()) std::fprintf(stderr, "gemdraw: %s\n", quit.report.c_str());
    if (const std::string lost = stats::unsavedReport(); !lost.empty())
        std::fprintf(stderr, "gemdraw: %s\n", lost.c_str());
}

int runProgram(const std::vector<std::string>& args) {
    Arguments arguments;
    parseArguments(args, arguments);
    return runProgram(arguments);
}

int runProgram(const Arguments& arguments) {
    resetProgramState();
    applyGameOptions(arguments.game);
    int exitCode = 0;
    try {
        // The console, graphics and printer services.
        console::resetConsole();
        // Our termination hook, in front of the one installed before it.
        console::installExitHandler();
        // The switches, then what the display can do: graphics (unless "-T"),
        // the text adapter, the colours and the cursor shape.
        ParseSwitches(arguments.switches);
        console::graphicsAvailable = console::textOnly ? false : DetectGraphics();
        DetectTextAdapter();
        // How screen rectangles are copied: through video memory unless "-S".
        console::chooseCopyMethod(console::directVideo);
        // A plain, empty screen.
        console::selectPlain();
        console::clearWindow();
        // The rules: the Generous preset with the defaults (which start the
        // tester with no totals), then last night's file when there is one.
        rules::ApplyGenerous();
        rules::tableRules.graphicsOn = 1;  // a new player's choice, wherever this run plays
        rules::ApplyDefaults();
        tester::clearOccurrenceTotals();
        // Last night's rules, and what the journal kept since; --trainer turns
        // on the trainer the player may have left off.
        arriveInFolder();
        if (arguments.game.trainer) rules::tableRules.trainerOn = 1;
        // The player's statistics, kept beside the rules file.
        stats::startCounting();
        // The stored sound setting only counts through "U".
        rules::tableRules.soundEffects = console::soundOn ? 1 : 0;
        // Which table "G" opens.
        console::displayMode = console::graphicsAvailable ? rules::tableRules.graphicsOn : 0;
        // The first "G" draws the graphics table's images afresh.
        graphics::resetCardImages();
        // The opening show on the felt, with the cursor hidden.
        console::setCursorShape(console::hiddenCursor);
        console::setBackground(console::colours.feltColour);
        console::clearWindow();
        OpeningShow();
        console::setCursorShape(console::normalCursor);
        // Ctrl-Break does not stop the program; the main loop.
        console::breakCheck = false;
        console::running = true;
        while (console::running) {
            switch (MainMenu()) {
                case 'S': viewer::viewDocument("GEMDRAW.HLP", "", true, false); break;
                case 'U': UseLastNightsRules(); break;
                case 'G':
                    if (console::displayMode == 1) graphics::PlayGraphicsTable();
                    else texttable::PlayTextTable();
                    break;
                case 'A': {
                    const rules::TableRules before = rules::tableRules;
                    adjust::AdjustRules();
                    keepRulesInForce(before);
                    break;
                }
                case 'R': viewer::viewDocument("GEMDRAW.INF", "", false, false); break;
                case 'Q': QuitForTheNight(); break;
                default: break;
            }
        }
    } catch (const platform::Terminate& t) {
        exitCode = t.exitCode;
    } catch (...) {
        // A run-time error: the exit chain still puts the cursor back.
        console::runTerminationHook();
        console::present();
        platform::leaveFolder();
        throw;
    }
    console::runTerminationHook();
    console::present();
    platform::leaveFolder();
    return exitCode != 0 ? exitCode : quit.status;
}

}  // namespace shell
