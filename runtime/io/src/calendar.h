// The run time's calendar: local time and seconds since 1970-01-01 00:00:00
// UTC, broken-down times and the 24-character clock text. Leap years are
// computed (divisible by 4, not by 100 unless by 400) for every year a
// 32-bit count of seconds reaches.
#ifndef RZV_CALENDAR_H
#define RZV_CALENDAR_H

#include "platform/rt_platform.h"

#include <cstdint>

namespace rzv {

struct BrokenDownTime {
    std::int32_t year, month, day, weekday, hour, minute, second, year_day, daylight;
};

bool is_leap_year(std::int32_t year);
// Days from 1970-01-01 to the given date (negative before it).
std::int32_t days_since_1970(std::int32_t year, std::int32_t month, std::int32_t day);
// The seconds of a local time: the time zone's bias added (none when the
// zone cannot be read); 32-bit arithmetic, milliseconds ignored.
std::int32_t local_to_seconds(const platform::LocalTime &t);
// The seconds of the current local time.
std::int32_t current_seconds();
// Seconds since 1970 UTC as a broken-down time plus an offset in seconds.
BrokenDownTime broken_down(std::int32_t seconds, std::int32_t offset, std::int32_t daylight);
// In the local zone and in UTC.
BrokenDownTime local_broken_down(std::int32_t seconds);
BrokenDownTime utc_broken_down(std::int32_t seconds);
// "Www Mmm dd hh:mm:ss yyyy" of the local time of seconds (24 characters,
// no line end).
void clock_text(std::int32_t seconds, char text[24]);

} // namespace rzv

#endif
