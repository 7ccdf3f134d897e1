/*
 * Holds the pointer to the back end in use and reads the system's clocks. setBackend must be
 * called with a back end before backend(), which throws while the pointer is null.
 */
#include "platform/backend.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {
// Not owned: replacing it deletes nothing.
Backend* current = nullptr;
}

Backend& backend() {
    if (!current) throw std::logic_error("no back end chosen");
    return *current;
}

void setBackend(Backend* b) { current = b; }

// Counted from the clock's own epoch, so only differences between readings mean anything.
uint64_t steadyClockMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TimeOfDay localTimeOfDay() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    TimeOfDay t;
    t.hours = local.tm_hour;
    t.minutes = local.tm_min;
    t.seconds = local.tm_sec;
    const uint64_t usec = static_cast<uint64_t>(ts.tv_nsec / 1000);
    // For example, 256789 microseconds give 25 hundredths, rounded down.
    t.hundredths = static_cast<int>(usec / 10000);
    t.micros = ((static_cast<uint64_t>(t.hours) * 60 + t.minutes) * 60 + t.seconds) * 1000000ull + usec;
    return t;
}

}  // namespace platform
