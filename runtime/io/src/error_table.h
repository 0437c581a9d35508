// Error control table: level, limits, count and user exit of each error.
#ifndef RZV_ERROR_TABLE_H
#define RZV_ERROR_TABLE_H

#include "rzv/common_area.h"

namespace rzv {

// Entry (12 bytes).
struct ErrorEntry {
    std::uint8_t stop_limit;   // the program ends when the count reaches it; 0 none
    std::uint8_t print_limit;  // printed while the count is below it
    std::uint8_t count;
    std::uint8_t flags;
    std::uint32_t user_exit;   // routine address, or 1 for none
    std::int16_t level;
    std::uint16_t reserved;
};
static_assert(sizeof(ErrorEntry) == 12);

// Entry flags.
enum : std::uint8_t {
    entry_continue_record = 0x01,
    entry_changeable = 0x02,
    entry_count_wrapped = 0x04,
    entry_position_lines = 0x08,
    entry_print_always = 0x20,
    entry_traceback = 0x40,
};

inline constexpr std::uint32_t no_user_exit = 1;

// Range header (12 bytes), followed by one entry for each number.
struct ErrorRange {
    std::int32_t first;
    std::int32_t last;
    std::int32_t count;
};
static_assert(sizeof(ErrorRange) == 12);

// A user exit: seven addresses.
using UserExit = void(RZV_CDECL *)(void *, void *, void *, void *, void *, void *, void *);

} // namespace rzv

extern "C" {
// The null-terminated list of ranges.
RZV_CDECL rzv::ErrorRange *const *rzv_egtb();
// The range that holds the number, or -1.
RZV_CDECL rzv::ErrorRange *rzv_etbl(std::int32_t number);
// The number's entry, or -1.
RZV_CDECL rzv::ErrorEntry *rzv_eitm(std::int32_t number);
RZV_CDECL void rzv_ebtl();
}

namespace rzv {

// The "no entry" answer of rzv_etbl and rzv_eitm.
inline ErrorEntry *const no_entry = reinterpret_cast<ErrorEntry *>(-1);
inline ErrorRange *const no_range = reinterpret_cast<ErrorRange *>(-1);

// The entry of a number, or null.
inline ErrorEntry *entry_of(std::int32_t number)
{
    ErrorEntry *e = rzv_eitm(number);
    return e == no_entry ? nullptr : e;
}

} // namespace rzv

#endif
