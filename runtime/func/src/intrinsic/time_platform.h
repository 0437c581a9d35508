// The operating-system time services of the intrinsic library: one header,
// two sides (time_platform_win32.cpp for the DLL build,
// time_platform_posix.cpp for the i386 Linux build).
#ifndef RZV_TIME_PLATFORM_H
#define RZV_TIME_PLATFORM_H

#include <cstdint>

namespace rzv::intrinsic::clock {

// The local date and time, to the millisecond.
struct LocalTime {
    std::int32_t year, month, day, hour, minute, second, millisecond;
};
void local_time(LocalTime *t);

// The difference of local time from UTC in minutes (east positive,
// daylight-saving time included); false when the zone is not known.
bool zone_difference(std::int32_t *minutes);

// User and kernel time of the process in units of 100 ns; false when the
// system gives none.
bool process_times(std::uint64_t *user, std::uint64_t *kernel);

// The high-resolution counter; false when there is none.
bool performance_counter(std::int64_t *value);

// Milliseconds since an arbitrary start (wraps at 2^32).
std::uint32_t tick_count();

// Waits one millisecond.
void wait_one_millisecond();

} // namespace rzv::intrinsic::clock

#endif
