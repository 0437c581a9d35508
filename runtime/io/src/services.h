// Shared rules of the service routines: results stored blank-filled,
// names handed to the system, work areas and message reports.
#ifndef RZV_SERVICES_H
#define RZV_SERVICES_H

#include "runtime.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rzv {

// Stores text into a CHARACTER argument: left-justified, cut at length,
// the rest blanks.
void store_text(char *target, std::int32_t length, const char *text, std::size_t size);

// A name for the system: a NUL-terminated copy in a work area of length
// plus one byte (message 911 when none can be had), without its trailing
// blanks when strip is true. Give it back with free_storage.
char *system_name(const char *name, std::int32_t length, bool strip);
// The same with the trailing blanks removed under option Lg.
inline char *system_name(const char *name, std::int32_t length)
{
    return system_name(name, length, rzv_lca.opt_Lg != 0);
}

// Reports a message of a service routine through the error monitor, with
// its inserts; the routine goes on when the monitor returns.
void report_service_message(std::int32_t number, std::initializer_list<ErrorInsert> inserts);

// A four-byte or, under option Li, eight-byte INTEGER argument: its low
// word, and storing a 32-bit value widened with its sign.
inline std::int32_t integer_argument(const std::int32_t *p)
{
    return *p;
}
inline void store_integer(std::int32_t *p, std::int32_t value)
{
    p[0] = value;
    if (rzv_lca.opt_Li)
        p[1] = value < 0 ? -1 : 0;
}

} // namespace rzv

#endif
