// Running the viewer on its own over the headless back end, with documents
// written into a fresh directory and the printer captured.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/headless.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "rules/rules.h"
#include "tests/support/harness.h"
#include "viewer/viewer.h"

namespace viewer_testing {

using console::scan::Down;
using console::scan::F10;
using console::scan::F9;
using console::scan::PgDn;
using console::scan::PgUp;
using console::scan::Up;
inline const std::string Esc = "\x1b";

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setBackend(&h);
        console::resetConsole();
        console::resetScreenToolkit();
        console::resetBoxes();
        console::fillColourScheme(true, false);
        rules::resetRules();
        viewer::resetViewer();
        platform::setDataDirs({});
        platform::setPrinterCapture(&printed);
        console::fullScreenWindow();
    }
    void TearDown() override {
        platform::setPrinterCapture(nullptr);
        platform::resetDataDirs();
        platform::setBackend(nullptr);
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream f(dir.file(name), std::ios::binary);
        f << bytes;
    }
    // A document of n lines "Line 1" .. "Line n", ended by CR LF.
    static std::string numbered(int n, const std::string& prefix = "Line ") {
        std::string s;
        for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\r\n";
        return s;
    }
    // Runs the viewer until it returns; false when the script ran out first.
    bool view(const std::string& name, const std::string& startText = "", bool terms = false, bool save = false) {
        try {
            viewer::viewDocument(name, startText, terms, save);
        } catch (const platform::Terminate&) {
            return false;
        }
        return true;
    }
    // The screen as the program holds it (what the next present would show).
    static std::string screenText(int col, int row, int len) {
        std::string out;
        for (int c = col; c < col + len; ++c) out += static_cast<char>(console::cellChar(console::cellAt(c, row)));
        return out;
    }
    size_t beeps() const { return h.tones.size(); }

    testing_support::TempDir dir;
    platform::Headless h;
    std::string printed;
};

// The text of a document row as shown: the line padded to 80 columns.
inline std::string shownRow(const std::string& line) { return line + std::string(80 - line.size(), ' '); }

}  // namespace viewer_testing
