#include "platform/player_files.h"

namespace platform {

std::string playerFilePath(const std::string& name) { return name; }

}  // namespace platform
