// Raising errors as the libraries do: fill the error parameter block of the
// common area and call the error_monitor slot.
#ifndef RZV_TEST_RAISE_H
#define RZV_TEST_RAISE_H

#include "rzv/common_area.h"
#include "unit.h"

#include <initializer_list>
#include <string>

struct RaiseOptions {
    rzv::UnitControlBlock *unit = nullptr;
    std::int32_t line = 0;
    std::uint8_t position = 0;
    std::uint8_t flags = 0;
    std::uint8_t origin = 0;
    const rzv::RecordPosition *record = nullptr;
};

inline void raise_error(std::int32_t number, std::initializer_list<rzv::ErrorInsert> inserts = {},
                        const RaiseOptions &o = {})
{
    rzv::ErrorParameterBlock &b = rzv_lca.epb;
    b.ep_result_cell = &b.ep_result;
    b.ep_number = number;
    b.ep_flags = static_cast<std::uint8_t>(o.flags | (o.unit ? rzv::ep_unit_error : 0));
    b.ep_flags2 = 0;
    b.ep_unit_block = o.unit;
    b.ep_line = o.line;
    b.ep_origin = o.origin;
    b.ep_position = o.position;
    b.ep_record_info = nullptr;
    b.ep_record_text = o.record;
    b.ep_insert_count = static_cast<std::int32_t>(inserts.size());
    int i = 0;
    for (const rzv::ErrorInsert &ins : inserts)
        b.ep_inserts[i++] = ins;
    rzv_lca.error_monitor(&b.ep_number);
}

// The unit insert.
inline constexpr rzv::ErrorInsert unit_insert{nullptr, rzv::insert_unit, 0};

// The block of a unit, found or created through the unit_lookup slot.
// The run time is started first, as every entry that reaches the slot
// does.
inline rzv::UnitControlBlock *unit_block(std::int32_t number)
{
    rzv::ensure_started();
    rzv::IoControlHead ctl{};
    ctl.unit = &number;
    if (rzv_lca.unit_lookup(&ctl, rzv::lookup_transfer) != 1)
        return nullptr;
    return rzv::find_unit(number);
}

// A row of the error summary, as printed.
inline std::string summary_row(int number, char level, const std::string &count)
{
    std::string row(38, ' ');
    char id[9];
    std::snprintf(id, sizeof id, "rzv%04di", number);
    row.replace(2, 8, id);
    row[19] = level;
    if (count.size() == 11)
        row.replace(27, 11, count);
    else
        row.replace(32 - count.size(), count.size(), count);
    return row;
}

#endif
