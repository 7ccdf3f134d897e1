#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printer.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

// A back end that hands printouts to the player (the web page's download)
// gets every one whole, in UTF-8, and nothing goes to a file or a spooler.
TEST(PrinterOffer, EachPrintoutGoesToTheOfferAloneAndARefusalIsAFailure) {
    TempDir dir;
    std::vector<std::string> offered;
    bool take = true;
    platform::setPrinterOffer([&](const std::string& text) {
        offered.push_back(text);
        return take;
    });
    EXPECT_EQ(platform::printerStatus(), 0);
    platform::printerWrite("Stake \x9C");
    platform::printerWrite("5\r\n\f");
    EXPECT_EQ(platform::printerFinish(), platform::PrintResult::Printed);
    take = false;
    EXPECT_EQ(platform::printerStatus(), 0);
    platform::printerWrite("again");
    EXPECT_EQ(platform::printerFinish(), platform::PrintResult::Failed);
    platform::setPrinterOffer(nullptr);
    EXPECT_EQ(offered, (std::vector<std::string>{"Stake \xC2\xA3"
                                                 "5\r\n\f",
                                                 "again"}));
    EXPECT_FALSE(std::filesystem::exists(dir.file(platform::kDefaultPrinterFile)));
}
