#include "tools/common/win_interface.h"

#include "platform/platform.h"

namespace tools {

namespace {

std::uint64_t count(const FileTime& t) { return static_cast<std::uint64_t>(t.high) << 32 | t.low; }
std::int32_t low16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

}  // namespace

FortranTime filetime_to_fortran_time(const FileTime& t)
{
    rzq::platform::SystemTime s;
    if (!rzq::platform::filetime_to_system_time(count(t), s)) {
        FortranTime none;
        none.fill(kNotAvailable);
        return none;
    }
    return {low16(s.year), low16(s.month),  low16(s.day),    kNotAvailable,
            low16(s.hour), low16(s.minute), low16(s.second), low16(s.millisecond)};
}

FileTime fortran_time_to_filetime(const FortranTime& t)
{
    rzq::platform::SystemTime s;
    s.year = low16(t[0]), s.month = low16(t[1]), s.day = low16(t[2]);
    s.hour = low16(t[4]), s.minute = low16(t[5]), s.second = low16(t[6]), s.millisecond = low16(t[7]);
    std::uint64_t v = 0;
    if (!rzq::platform::system_time_to_filetime(s, v))
        return {};
    return {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
}

bool filetime_eq(const FileTime& a, const FileTime& b) { return count(a) == count(b); }
bool filetime_lt(const FileTime& a, const FileTime& b) { return count(a) < count(b); }
bool filetime_gt(const FileTime& a, const FileTime& b) { return count(a) > count(b); }
bool filetime_le(const FileTime& a, const FileTime& b) { return count(a) <= count(b); }
bool filetime_ge(const FileTime& a, const FileTime& b) { return count(a) >= count(b); }

}  // namespace tools
