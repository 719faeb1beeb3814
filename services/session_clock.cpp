#include "services/session_clock.h"

#include <cerrno>
#include <cstdlib>

std::time_t mSessionClock() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(epoch, &end, 10);
        if (errno == 0 && end != nullptr && *end == '\0' && value >= 0)
            return static_cast<std::time_t>(value);
    }
    return std::time(nullptr);
}

std::time_t mSessionFileTime(std::time_t modified) {
    if (modified <= 0)
        return 0;
    const std::time_t now = mSessionClock();
    return modified < now ? modified : now;
}

double mClockSeed() {
    const std::time_t now = mSessionClock();
    std::tm parts{};
    gmtime_r(&now, &parts);
    // Seconds since midnight.
    return static_cast<double>(parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec);
}
