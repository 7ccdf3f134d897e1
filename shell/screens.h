// The screens the main loop and the tables open. Each is built in its own
// subsystem; this header only names them for the callers.
#pragma once

#include <string>

namespace shell {
void OpeningShow();  // shell/opening.cpp
}
namespace texttable {
void PlayTextTable();
}
namespace graphics {
void PlayGraphicsTable();
void ResetCardImages();  // empties the image caches at start-up
}
namespace rules {
void AdjustRules();
void ShowLastNightsRules();
}
namespace viewer {
void viewDocument(const std::string& fileName, const std::string& startText, bool showTerms, bool saveScreen);
}
