// File times (100-ns counts since 1601, low half first) and the Fortran
// form of a date and time (the VALUES of DATE_AND_TIME), and their
// comparisons.
#pragma once

#include <array>
#include <cstdint>

namespace tools {

struct FileTime {
    std::uint32_t low = 0, high = 0;
};
// year, month, day, minutes from UTC, hour, minute, second, millisecond.
using FortranTime = std::array<std::int32_t, 8>;
// An element that is not available.
inline constexpr std::int32_t kNotAvailable = -2147483647;

// The UTC elements of a file time (element 4 not available); all elements
// not available when it cannot be converted.
FortranTime filetime_to_fortran_time(const FileTime& t);
// The file time of elements 1-3 and 5-8 (each cut to 16 bits); zero for an
// invalid date or time.
FileTime fortran_time_to_filetime(const FortranTime& t);

// Ordered as unsigned 64-bit counts.
bool filetime_eq(const FileTime& a, const FileTime& b);
bool filetime_lt(const FileTime& a, const FileTime& b);
bool filetime_gt(const FileTime& a, const FileTime& b);
bool filetime_le(const FileTime& a, const FileTime& b);
bool filetime_ge(const FileTime& a, const FileTime& b);

}  // namespace tools
