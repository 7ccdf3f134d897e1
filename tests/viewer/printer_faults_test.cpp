// Printers that do not answer, fill up, hang or fail: the game never waits
// on them beyond what Esc and signals can cut short, and a printout that did
// not get through is never reported as printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tests/support/harness.h"
#include "tests/viewer/viewer_support.h"

using namespace viewer_testing;

namespace {

constexpr const char* kOffLine = "Printer is off-line or out of paper";

// A search path with stand-ins for lp (the script given) and lpstat (naming a
// default printer) in front; the old path comes back at the end.
class FakeSpooler {
public:
    FakeSpooler(const std::filesystem::path& dir, const std::string& lpScript) : bin_(dir / "bin") {
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        std::filesystem::create_directories(bin_);
        std::ofstream(bin_ / "lp") << "#!/bin/sh\n" << lpScript;
        std::ofstream(bin_ / "lpstat") << "#!/bin/sh\necho 'system default destination: fake'\n";
        for (const char* name : {"lp", "lpstat"})
            std::filesystem::permissions(bin_ / name, std::filesystem::perms::owner_all);
        setenv("PATH", (bin_.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~FakeSpooler() { setenv("PATH", oldPath_.c_str(), 1); }

private:
    std::filesystem::path bin_;
    std::string oldPath_ = "/usr/bin:/bin";
};

// A search path with no spooler on it: printouts go to LPT1.TXT.
class NoSpooler {
public:
    explicit NoSpooler(const std::filesystem::path& dir) {
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        std::filesystem::create_directories(dir / "empty");
        setenv("PATH", (dir / "empty").c_str(), 1);
    }
    ~NoSpooler() { setenv("PATH", oldPath_.c_str(), 1); }

private:
    std::string oldPath_ = "/usr/bin:/bin";
};

// The process whose number a stand-in wrote into the file; false when it has ended.
bool stillRunning(const std::filesystem::path& pidFile) {
    const std::string text = testing_support::fileText(pidFile);
    if (text.empty()) return false;
    const pid_t pid = static_cast<pid_t>(std::stol(text));
    return ::kill(pid, 0) == 0;
}

}  // namespace

class PrinterFaults : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        platform::setPrinterCapture(nullptr);
        writeFile("GEMDRAW.HLP", numbered(30));
    }
    void TearDown() override {
        platform::setPrinterFile("");
        ViewerTest::TearDown();
    }
    // The off-line box is up; a key takes it away.
    void expectOffLine() {
        h.then([&] { EXPECT_EQ(h.text(22, 6, 35), kOffLine); });
        h.type("x");
        h.then([&] { EXPECT_NE(h.text(22, 6, 35), kOffLine); });
    }
};

TEST_F(PrinterFaults, DestinationsThatCannotTakeThePrintoutShowTheOffLineBox) {
    // A named pipe that nobody reads would hold open() forever; /dev/full
    // takes nothing; a spooler that fails with no file to fall back on.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string printerFile;
        const char* lp;  // a stand-in spooler, or none
    } cases[] = {
        {"a named pipe without a reader", dir.file("fifo").string(), nullptr},
        {"a full device", "/dev/full", nullptr},
        {"a failing spooler, LPT1.TXT a directory", "", "cat >/dev/null; exit 1\n"},
    };
    std::filesystem::create_directory(dir.file("LPT1.TXT"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FakeSpooler> spooler;
        if (c.lp) spooler.emplace(dir.path(), c.lp);
        platform::setPrinterFile(c.printerFile);
        h.key(F9);
        expectOffLine();
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP"));
        EXPECT_TRUE(h.scriptDone());
    }
}

TEST_F(PrinterFaults, ANamedPipeWithAReaderGetsTheWholePrintout) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::setPrinterFile(dir.file("fifo").string());
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(reader);
    std::string expected = "\r\n\r\nPage # 1\r\n\r\n";
    for (int i = 1; i <= 30; ++i) expected += "Line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(got, expected + "\f");
}

TEST_F(PrinterFaults, EscStopsAPrintoutThatAReaderDoesNotTake) {
    // More than the pipe holds, and the reader never reads: Esc, then Y.
    writeFile("GEMDRAW.HLP", numbered(200, std::string(150, 'x')));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    platform::setPrinterFile(dir.file("fifo").string());
    h.key(F9);
    h.typeAfter(200, Esc);
    h.then([&] { EXPECT_EQ(h.text(24, 16, 21), "Stop printing [Y/N]? "); });
    h.type("y");
    h.then([&] { EXPECT_NE(h.text(24, 15, 31), "Printing.  Press 'Esc' to stop."); });  // the box is gone
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(h.scriptDone());
    ::close(reader);
}

TEST_F(PrinterFaults, AHangingSpoolerIsStoppedByEscOrASignalAndKilled) {
    FakeSpooler spooler(dir.path(), "echo $$ > '" + dir.file("lp.pid").string() + "'\ncat >/dev/null\nexec sleep 60\n");
    // Esc while it runs asks as the printing box does; Y stops it.
    h.key(F9);
    h.typeAfter(1000, Esc);
    h.then([&] {
        EXPECT_EQ(h.text(24, 15, 31), "Printing.  Press 'Esc' to stop.");
        EXPECT_EQ(h.text(24, 16, 21), "Stop printing [Y/N]? ");
    });
    h.type("y");
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_FALSE(stillRunning(dir.file("lp.pid")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));  // stopped means not printed anywhere

    // A signal from outside ends the game at once, the spooler with it.
    std::filesystem::remove(dir.file("lp.pid"));
    h.key(F9);
    h.endWith(143, 1000);
    EXPECT_FALSE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("lp.pid")));
    EXPECT_FALSE(stillRunning(dir.file("lp.pid")));

    // A hangup: Esc, and the question answers itself; the viewer winds down.
    std::filesystem::remove(dir.file("lp.pid"));
    h.key(F9);
    h.hangUp(1000);
    EXPECT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(console::hungUp());
    EXPECT_TRUE(std::filesystem::exists(dir.file("lp.pid")));
    EXPECT_FALSE(stillRunning(dir.file("lp.pid")));
}

// The file the game prints to by itself, LPT1.TXT, is a regular file or a
// link to one: a named pipe or a device under its name is off-line, and a
// link that someone else planted in a shared (sticky) folder is not
// followed, as the save does; the player's own link is. Devices and the
// sticky folder are the test's own, never the system's.
TEST_F(PrinterFaults, LPT1IsARegularFileAndAPlantedLinkIsNotFollowed) {
    NoSpooler noSpooler(dir.path());
    const auto shared = dir.file("shared");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const auto victim = dir.file("victim");
    std::ofstream(victim) << "keep";
    struct Case {
        const char* name;
        bool printed;                // into the file the link names
        std::function<bool()> make;  // false: cannot be made here
    };
    const auto lpt = shared / "LPT1.TXT";
    const Case cases[] = {
        {"a named pipe with a reader", false, [&] { return ::mkfifo(lpt.c_str(), 0600) == 0; }},
        {"a link to a null device", false,
         [&] {
             std::filesystem::create_symlink(dir.file("node"), lpt);
             return ::geteuid() == 0 && ::mknod(dir.file("node").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         }},
        {"a link someone else planted", false,
         [&] {
             std::filesystem::create_symlink(victim, lpt);
             return ::geteuid() == 0 && ::lchown(lpt.c_str(), 65534, 65534) == 0;
         }},
        {"the player's own link", true,
         [&] {
             std::filesystem::create_symlink(victim, lpt);
             return true;
         }},
    };
    std::filesystem::current_path(shared);
    platform::setDataDirs({dir.path().string()});  // the document stays where it is
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(lpt);
        std::filesystem::remove(dir.file("node"));
        if (!c.make()) {
            std::printf("[  SKIPPED ] %s: needs root\n", c.name);
            continue;
        }
        const bool pipe = std::filesystem::is_fifo(lpt);
        const int reader = pipe ? ::open(lpt.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        h.key(F9);
        if (!c.printed) expectOffLine();
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP"));
        EXPECT_EQ(testing_support::fileText(victim).substr(0, 4), "keep");
        EXPECT_EQ(testing_support::fileText(victim).size() > 4, c.printed);
        if (reader >= 0) {
            char b;
            EXPECT_LE(::read(reader, &b, 1), 0);  // nothing came down the pipe
            ::close(reader);
        }
        EXPECT_NE(std::filesystem::symlink_status(lpt).type(), std::filesystem::file_type::regular);
    }
    std::filesystem::current_path(dir.path());
}
