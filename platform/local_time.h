// The date and time as the player's files note them.
#pragma once

#include <string>

namespace platform {

// Now, local time with its offset from UTC: "2026-01-05T22:07:31+01:00".
std::string localDateTime();

}  // namespace platform
