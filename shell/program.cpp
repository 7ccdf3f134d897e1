#include "shell/program.h"

#include <cstdlib>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "platform/printer.h"
#include "rules/rules.h"
#include "shell/flags.h"
#include "shell/menu.h"
#include "shell/options.h"
#include "shell/screens.h"
#include "stats/stats.h"
#include "stats/trainer.h"
#include "texttable/play.h"
#include "viewer/viewer.h"

namespace shell {

bool running = true;
bool textOnly = false;
bool blackAndWhite = false;
bool cardText = false;
bool graphicsAvailable = false;
uint8_t displayMode = 0;

TerminationHook terminationHook = nullptr;

namespace {

// The hook installed before ours; it runs after ours.
TerminationHook previousHook = nullptr;

std::string upper(std::string s) {
    console::upperCase(s);
    return s;
}

void resetProgramState() {
    running = true;
    textOnly = false;
    blackAndWhite = false;
    cardText = false;
    graphicsAvailable = false;
    displayMode = 0;
    // A hook installed before the program starts stays: ours goes in front of it.
    previousHook = nullptr;
    menuChoice = 3;
    console::resetConsole();
    console::resetScreenToolkit();
    console::resetBoxes();
    rules::resetRules();
    stats::resetStats();
    stats::resetTrainer();
    engine::resetCards();
    texttable::resetTextPlay();
    engine::setFixedSeed(false, 0);
    viewer::resetViewer();
    platform::setPrinterFile("");
}

// Long options that the program acts on while it runs; the entry has
// already refused malformed ones.
void applyRunOptions(const std::vector<std::string>& args) {
    if (auto v = longOptionValue(args, "adapter")) {
        console::AdapterSetting s;
        if (console::parseAdapter(*v, s)) console::adapterSetting = s;
    }
    if (auto v = longOptionValue(args, "seed"); v && !v->empty()) {
        char* end = nullptr;
        const unsigned long long n = std::strtoull(v->c_str(), &end, 10);
        if (end && *end == '\0') engine::setFixedSeed(true, n);
    }
    if (auto v = longOptionValue(args, "printer")) platform::setPrinterFile(*v);
    if (hasLongOption(args, "trainer")) stats::trainerOn = true;
}

}  // namespace

LaunchOptions scanLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (const auto& a : args) {
        if (a == "-h" || a == "-?" || a == "/?") o.help = true;
        else if (upper(a) == "-T" || upper(a) == "/T") o.textOnly = true;
    }
    o.help = o.help || hasLongOption(args, "help");
    o.version = hasLongOption(args, "version");
    o.forceTerminal = hasLongOption(args, "terminal");
    o.forceWindow = hasLongOption(args, "window");
    return o;
}

std::string usageText() {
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
           optionsHelp();
}

std::string versionText() { return "gemdraw (Marsh Gem video poker) Release 1.0\n"; }

void exitHandler() {
    console::setCursorShape(console::normalCursor);
    running = false;
    terminationHook = previousHook;
}

void runTerminationHook() {
    // Each hook hands over to the one before it until none is left.
    int guard = 0;
    while (terminationHook && guard++ < 8) {
        TerminationHook h = terminationHook;
        h();
        if (terminationHook == h) break;
    }
}

void ParseSwitches(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        const std::string u = upper(a);
        if (u == "-S" || u == "/S") console::directVideo = false;
        else if (u == "-N" || u == "/N") console::soundOn = false;
        else if (u == "-T" || u == "/T") textOnly = true;
        else if (u == "-B" || u == "/B") blackAndWhite = true;
        else if (u == "-V" || u == "/V") cardText = true;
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
    if (blackAndWhite) console::colourDisplay = false;
    console::fillColourScheme(console::colourDisplay, blackAndWhite);
    console::normalCursor = console::getCursorShape();
    console::snowCheck = console::waitForRetrace;
    console::breakCheck = false;
}

void QuitForTheNight() {
    rules::WriteRulesFile();
    exitHandler();
}

void UseLastNightsRules() {
    rules::ReadRulesFile();
    rules::ShowLastNightsRules();
    if (graphicsAvailable) displayMode = rules::tableRules.graphicsOn;
}

int RunProgram(const std::vector<std::string>& args) {
    resetProgramState();
    applyRunOptions(args);
    int exitCode = 0;
    try {
        // 1. Console, graphics and printer services.
        console::resetConsole();
        // 2. Our hook, keeping the one before it.
        previousHook = terminationHook;
        terminationHook = exitHandler;
        // 3.-5.
        ParseSwitches(args);
        graphicsAvailable = textOnly ? false : DetectGraphics();
        DetectTextAdapter();
        // 6. Screen copy method.
        console::chooseCopyMethod(console::directVideo);
        // 7.
        console::selectPlain();
        console::clearWindow();
        // 8.-9.
        rules::ApplyGenerous();
        rules::ApplyDefaults();
        rules::ReadRulesFile();
        // The player's statistics, kept beside the rules file.
        stats::startCounting();
        // 10. The stored sound setting only counts through "U".
        rules::tableRules.soundEffects = console::soundOn ? 1 : 0;
        // 11.
        displayMode = graphicsAvailable ? rules::tableRules.graphicsOn : 0;
        // 12.
        graphics::ResetCardImages();
        // 13. The opening show on the felt.
        console::setCursorShape(console::hiddenCursor);
        console::setBackground(console::colours.feltColour);
        console::clearWindow();
        OpeningShow();
        console::setCursorShape(console::normalCursor);
        // 14.
        console::breakCheck = false;
        running = true;
        while (running) {
            switch (MainMenu()) {
                case 'S': viewer::viewDocument("GEMDRAW.HLP", "", true, false); break;
                case 'U': UseLastNightsRules(); break;
                case 'G':
                    if (displayMode == 1) graphics::PlayGraphicsTable();
                    else texttable::PlayTextTable();
                    break;
                case 'A': rules::AdjustRules(); break;
                case 'R': viewer::viewDocument("GEMDRAW.INF", "", false, false); break;
                case 'Q': QuitForTheNight(); break;
                default: break;
            }
        }
    } catch (const platform::Terminate& t) {
        exitCode = t.exitCode;
    } catch (...) {
        // A run-time error: the exit chain still puts the cursor back.
        runTerminationHook();
        console::present();
        throw;
    }
    runTerminationHook();
    console::present();
    return exitCode;
}

}  // namespace shell
