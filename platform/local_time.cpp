/*
 * Formats the current local time as ISO 8601 text, ending in its UTC offset.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

std::string localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const long offset = t.tm_gmtoff / 60;  // minutes east of UTC
    // The sign is printed separately, so -210 minutes splits into 3 and 30, giving "-03:30".
    const long away = std::labs(offset);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+', away / 60, away % 60);
    return buf;
}

}  // namespace platform
