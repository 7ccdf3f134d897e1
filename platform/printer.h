// The printer the game knows as LPT1. A printout is collected while it is
// printed and handed over when it ends: to the system print spooler (lp) when
// it is installed and has a default destination, otherwise appended to a file
// ("LPT1.TXT" in the current directory, or the one named with --printer=FILE,
// which is then always used). The game sends code page 437 bytes; on the way
// out the characters above 127 become UTF-8, which lp and text editors expect.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Status bits as the PC's printer BIOS reports them.
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterIoError = 0x08;

// "--printer=FILE"; an empty name goes back to the spooler or "LPT1.TXT".
void setPrinterFile(const std::string& path);
// Tests: every printout is appended to *sink exactly as the game sent it
// (code page 437, CR LF line ends, form feeds) and goes nowhere else; the
// printer then always reports ready. nullptr ends the capture.
void setPrinterCapture(std::string* sink);

// A back end that hands printouts to the player itself (the web page offers
// them as a file to save): every printout goes to it, in UTF-8 with its CR
// LF line ends, and nowhere else; it returns false when it could not take it.
// nullptr goes back to the spooler or the file.
using PrinterOffer = std::function<bool(const std::string& utf8)>;
void setPrinterOffer(PrinterOffer offer);

// Called about every 20 ms while the printer is waited for (a spooler that
// runs, a reader that takes its time), so that keys and signals are seen;
// returning true stops the printout. Without a hook the waits are short and
// end on their own.
using PrinterWaitHook = std::function<bool()>;
void setPrinterWaitHook(PrinterWaitHook hook);

// Finds where the next printout goes; 0 when it can be printed, otherwise
// out of paper and I/O error together (nowhere to print: a file that cannot
// be opened, a named pipe that nobody reads, a device that does not answer).
uint8_t printerStatus();
// Adds bytes to the printout being collected.
void printerWrite(std::string_view bytes);

enum class PrintResult { Printed, Failed, Stopped };
// Ends the printout and hands it to its destination, waiting at most 30
// seconds for it. Failed: the destination refused it or broke off (a full
// disk, a reader that went away, a spooler that failed or hung and no file
// to keep the printout in); Stopped: the wait hook asked to stop.
PrintResult printerFinish();

constexpr const char* kDefaultPrinterFile = "LPT1.TXT";

}  // namespace platform
