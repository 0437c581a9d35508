// POSIX side of the intrinsic library's time services.
#ifndef _WIN32

#include "time_platform.h"

#include <ctime>

namespace rzv::intrinsic::clock {

void local_time(LocalTime *t)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    const std::time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &parts);
    t->year = parts.tm_year + 1900;
    t->month = parts.tm_mon + 1;
    t->day = parts.tm_mday;
    t->hour = parts.tm_hour;
    t->minute = parts.tm_min;
    t->second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    t->millisecond = static_cast<std::int32_t>(ts.tv_nsec / 1000000);
}

bool zone_difference(std::int32_t *minutes)
{
    const std::time_t now = std::time(nullptr);
    tm parts{};
    if (!localtime_r(&now, &parts))
        return false;
    *minutes = static_cast<std::int32_t>(parts.tm_gmtoff / 60);
    return true;
}

bool process_times(std::uint64_t *user, std::uint64_t *kernel)
{
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return false;
    *user = static_cast<std::uint64_t>(ts.tv_sec) * 10000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 100u;
    *kernel = 0;
    return true;
}

bool performance_counter(std::int64_t *value)
{
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return false;
    *value = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    return true;
}

std::uint32_t tick_count()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

void wait_one_millisecond()
{
    timespec ts{0, 1000000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

} // namespace rzv::intrinsic::clock

#endif
