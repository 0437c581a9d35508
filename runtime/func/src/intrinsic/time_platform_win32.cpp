// Win32 side of the intrinsic library's time services.
#ifdef _WIN32

#include "time_platform.h"

#include <windows.h>

namespace rzv::intrinsic::clock {

void local_time(LocalTime *t)
{
    SYSTEMTIME s;
    GetLocalTime(&s);
    t->year = s.wYear;
    t->month = s.wMonth;
    t->day = s.wDay;
    t->hour = s.wHour;
    t->minute = s.wMinute;
    t->second = s.wSecond;
    t->millisecond = s.wMilliseconds;
}

bool zone_difference(std::int32_t *minutes)
{
    TIME_ZONE_INFORMATION z;
    const DWORD id = GetTimeZoneInformation(&z);
    if (id == TIME_ZONE_ID_INVALID)
        return false;
    *minutes = id == TIME_ZONE_ID_DAYLIGHT ? -(z.Bias + z.DaylightBias) : -z.Bias;
    return true;
}

bool process_times(std::uint64_t *user, std::uint64_t *kernel)
{
    FILETIME created, ended, k, u;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &k, &u))
        return false;
    *user = (static_cast<std::uint64_t>(u.dwHighDateTime) << 32) | u.dwLowDateTime;
    *kernel = (static_cast<std::uint64_t>(k.dwHighDateTime) << 32) | k.dwLowDateTime;
    return true;
}

bool performance_counter(std::int64_t *value)
{
    LARGE_INTEGER v;
    if (!QueryPerformanceCounter(&v))
        return false;
    *value = v.QuadPart;
    return true;
}

std::uint32_t tick_count()
{
    return GetTickCount();
}

void wait_one_millisecond()
{
    WaitForSingleObject(GetCurrentProcess(), 1);
}

} // namespace rzv::intrinsic::clock

#endif
