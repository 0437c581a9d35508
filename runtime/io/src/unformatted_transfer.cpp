// The unformatted sequential READ and WRITE entry rzv_isuf and the item
// transfer it shares with the unformatted direct-access entry: the items'
// bytes move between the variables and the record windows of the unit,
// byte-swapped on a big-endian unit, converted to or from the IBM
// floating-point form, and translated to or from EBCDIC for character
// data on a unit with the EBCDIC option.
#include "rzv/parallel.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

// The transfer stopped at the end of the record of a statement with a
// byte-count target: no error, the rest of the list is passed over.
bool stopped_at_record_end = false;

// The width of the unit of byte swapping of a type (0: not swapped).
std::int32_t swap_width(std::uint8_t type)
{
    switch (type) {
    case type_int2:
    case 6:
    case type_logical2:
        return 2;
    case type_int4:
    case 7:
    case type_real4:
    case type_logical4:
    case type_complex4:
        return 4;
    case type_int8:
    case type_uint8:
    case type_real8:
    case type_logical8:
    case type_complex8:
        return 8;
    case type_real16:
    case type_complex16:
        return 16;
    default:
        return 0;
    }
}

// The width of the IBM conversion of a type (0: not converted, -1: a
// 16-byte kind, refused).
std::int32_t ibm_width(std::uint8_t type)
{
    switch (type) {
    case type_real4:
    case type_complex4:
        return 4;
    case type_real8:
    case type_complex8:
        return 8;
    case type_real16:
    case type_complex16:
        return -1;
    default:
        return 0;
    }
}

// Reports an error of the record transfer: 134 and 1162 are recorded for
// IOSTAT= or ERR=; false when the statement stops.
bool record_error(UnitControlBlock *u, std::int32_t number, std::initializer_list<ErrorInsert> inserts = {})
{
    if (has_iostat_or_err(u)) {
        u->error_no = number;
        return false;
    }
    report_unit_error(u, number, inserts);
    return u->error_no == 0 && number == 1162;
}

// The window of the unit's current record piece.
void take_window(UnitControlBlock *u)
{
    FormatWorkArea &a = wa();
    a.rec_start = a.rec_pos = u->rec_ptr;
    a.rec_end = u->rec_ptr + (u->direction == dir_read ? u->piece_length : u->piece_space);
}

// The next window once the current one is used up; false at a stop (end
// of the record, or an error).
bool next_window()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    for (;;) {
        if (u->record_done) {
            if (u->access != access_direct) {
                if (u->extra_target_1) {
                    stopped_at_record_end = true;
                    return false;
                }
                record_error(u, 134);
                return false;
            }
            if (!rzv_lca.opt_Rq && !rzv_lca.opt_X) {
                bool read = u->direction == dir_read;
                if (!record_error(u, 1162,
                                  {text_insert(read ? "input" : "output"),
                                   text_insert(read ? "input list" : "output list"), text_insert("Fortran record")}))
                    return false;
            }
        }
        u->rec_phase = phase_next;
        bool ok;
        if (u->direction == dir_read) {
            ok = u->get_record() != 0;
        } else {
            u->piece_length = static_cast<std::int32_t>(a.rec_pos - a.rec_start);
            ok = u->put_record() != 0;
        }
        if (!ok)
            return false;
        take_window(u);
        if (a.rec_end > a.rec_pos)
            return true;
    }
}

// Moves n bytes between memory and the windows.
bool move_bytes(std::uint8_t *memory, std::int64_t n)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    bool read = u->direction == dir_read;
    while (n > 0) {
        if (a.rec_pos >= a.rec_end && !next_window())
            return false;
        std::int64_t room = a.rec_end - a.rec_pos;
        auto k = static_cast<std::size_t>(n < room ? n : room);
        if (read)
            std::memcpy(memory, a.rec_pos, k);
        else
            std::memcpy(a.rec_pos, memory, k);
        a.rec_pos += k;
        memory += k;
        n -= static_cast<std::int64_t>(k);
        u->extra_value_1 += static_cast<std::int32_t>(k);
    }
    return true;
}

// Moves one element with the unit's conversions, unit by unit of the
// conversion width.
bool move_converted(std::uint8_t *element, std::int32_t length, std::uint8_t type)
{
    UnitControlBlock *u = rzv_iuia;
    bool read = u->direction == dir_read;
    if (type == type_character && u->g_flag) {
        std::uint8_t piece[64];
        for (std::int32_t done = 0; done < length;) {
            std::int32_t k = length - done < 64 ? length - done : 64;
            if (read) {
                if (!move_bytes(piece, k))
                    return false;
                rzv_ie2a(piece, element + done, k);
            } else {
                rzv_ia2e(element + done, piece, k);
                if (!move_bytes(piece, k))
                    return false;
            }
            done += k;
        }
        return true;
    }
    std::int32_t width = 0;
    bool ibm = false;
    if (u->big_endian) {
        width = swap_width(type);
    } else if (u->ibm_float) {
        width = ibm_width(type);
        if (width < 0) {
            report_unit_error(u, 140, {});
            width = 0;
        }
        ibm = width > 0;
    }
    if (width == 0 || length < width)
        return move_bytes(element, length);
    std::uint8_t unit[16];
    for (std::int32_t at = 0; at + width <= length; at += width) {
        std::uint8_t *value = element + at;
        ConversionDescriptor d{read ? unit : value, read ? value : unit, width, 1};
        if (read) {
            if (!move_bytes(unit, width))
                return false;
            if (ibm)
                rzv_iffi(&d, 0);
            else
                rzv_iflb(unit, value, width, 1);
        } else {
            if (ibm)
                rzv_iffo(&d, 0);
            else
                rzv_iflb(value, unit, width, 1);
            if (!move_bytes(unit, width))
                return false;
        }
        if (u->error_no != 0)
            return false;
    }
    return true;
}

// The element routine of the unformatted transfer: the scalar items of a
// run, up to an array item, the end of the batch or a stop.
RZV_CDECL std::uint8_t *unformatted_elements(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    bool converting = u->big_endian || u->ibm_float || u->g_flag;
    for (;;) {
        std::uint8_t type = item[ioctl::at_item_type];
        std::int32_t length = read_at<std::int32_t>(item, ioctl::at_item_length);
        if (length < 0)
            length = 0;
        std::int32_t count = item_count(item);
        std::int32_t stride = length;
        if (item[ioctl::at_item_attributes] & item_half)
            length /= 2;
        auto *address = read_at<std::uint8_t *>(item, ioctl::at_item_address);
        if (!converting && stride == length) {
            if (count > 0 && !move_bytes(address, std::int64_t{length} * count))
                return nullptr;
        } else {
            for (std::int32_t i = 0; i < count; ++i)
                if (!move_converted(address + std::int64_t{i} * stride, length, type))
                    return nullptr;
        }
        if (item[0] & item_list_end)
            a.list_done = 4;
        if (item[0] & (item_batch_end | item_list_end))
            return reinterpret_cast<std::uint8_t *>(1);
        item += item_size(item);
        if (item[0] & item_array)
            return item;
    }
}

} // namespace

namespace rzv {

void unformatted_window()
{
    take_window(rzv_iuia);
}

bool unformatted_items(std::uint8_t *items)
{
    FormatWorkArea &a = wa();
    a.element_routine = unformatted_elements;
    std::uint8_t *item = items;
    for (;;) {
        std::uint8_t *r;
        // A derived-type scalar is its storage, moved as it stands.
        if (item[0] & item_array)
            r = rzv_irpp(item);
        else
            r = unformatted_elements(item);
        if (!r)
            return false;
        if (r == reinterpret_cast<std::uint8_t *>(1))
            return true;
        item = r;
    }
}

bool finish_unformatted_record()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->rec_phase = phase_end;
    if (u->direction == dir_read) {
        u->rec_ptr = a.rec_pos;
        return u->get_record() != 0;
    }
    u->piece_length = static_cast<std::int32_t>(a.rec_pos - a.rec_start);
    return u->put_record() != 0;
}

std::int32_t unformatted_statement_end(bool failed)
{
    UnitControlBlock *u = rzv_iuia;
    if (u->error_no != 1 && u->error_no != -1 && u->error_no != bad_record_message && !finish_unformatted_record())
        failed = true;
    if (failed || u->error_no != 0)
        return rzv_lca.statement_error_end();
    rzv_lca.statement_end();
    return 0;
}

std::int32_t unformatted_list(std::uint8_t *items)
{
    FormatWorkArea &a = wa();
    stopped_at_record_end = false;
    bool ok = unformatted_items(items);
    if (!ok && stopped_at_record_end) {
        // A byte-count target takes what the record held.
        stopped_at_record_end = false;
        a.list_done = 4;
        ok = true;
    }
    if (!ok) {
        a.stmt_failed = 1;
        return unformatted_statement_end(true);
    }
    return a.list_done == 4 ? unformatted_statement_end(false) : 0;
}

std::int32_t unformatted_later_call(std::uint8_t *control)
{
    FormatWorkArea &a = wa();
    std::uint8_t flags_a = control[ioctl::at_flags_a];
    if (flags_a & ioctl::a_end_only)
        return a.stmt_failed ? 0 : unformatted_statement_end(false);
    if (!(flags_a & ioctl::a_first_call))
        return a.stmt_failed ? 0 : unformatted_list(control);
    return -1;
}

bool identify_unformatted(std::uint8_t *control, std::int32_t *result)
{
    FormatWorkArea &a = wa();
    a.stmt_failed = 0;
    a.list_done = 0;
    std::int32_t found = rzv_lca.unit_lookup(control, lookup_transfer);
    if (found == 1)
        return true;
    a.stmt_failed = 1;
    rzv_iist(control, found);
    if (control[ioctl::at_flags_b] & ioctl::b_extended) {
        clear_result_target(read_at<void *>(control, ioctl::at_num),
                            control[ioctl::at_flags_a] & ioctl::a_typed_targets);
        if (auto *second = read_at<std::int32_t *>(control, ioctl::at_unfilled))
            *second = 0;
    }
    *result = read_at<std::int32_t>(control, ioctl::at_err) ? 2 : 0;
    return false;
}

void start_unformatted_statement(UnitControlBlock *u, std::uint8_t *control, std::uint8_t form,
                                 std::uint8_t write_code)
{
    bool read = (control[ioctl::at_flags_b] & ioctl::b_transfer_kind) == ioctl::kind_read;
    set_statement(u, control, read, write_code, form);
    u->end_branch = read_at<std::int32_t>(control, ioctl::at_end);
    if (control[ioctl::at_flags_b] & ioctl::b_extended)
        u->extra_target_1 = read_at<void *>(control, ioctl::at_num);
}

std::int32_t first_unformatted_items(std::uint8_t *control)
{
    unformatted_window();
    std::uint8_t flags_a = control[ioctl::at_flags_a];
    if (flags_a & ioctl::a_no_items)
        return (flags_a & ioctl::a_ends) ? unformatted_statement_end(false) : 0;
    bool extended = (control[ioctl::at_flags_b] & ioctl::b_extended) != 0;
    return unformatted_list(control + (extended ? ioctl::at_items_extended : ioctl::at_items_unformatted));
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_isuf(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    if (first_statement_call(control) && refuse_recursive_statement(control))
        return 0;
    if (std::int32_t r = unformatted_later_call(control); r >= 0)
        return r;
    if (is_keyed_transfer(control))
        return refuse_keyed(control);
    std::int32_t result;
    if (!identify_unformatted(control, &result))
        return result;
    UnitControlBlock *u = rzv_iuia;
    if (u->transparent)
        return direct_unformatted_entry(control, true);
    std::uint8_t kind = control[ioctl::at_flags_b] & ioctl::b_transfer_kind;
    start_unformatted_statement(u, control, u->form == form_binary ? form_binary : form_unformatted,
                                kind == ioctl::kind_write ? stmt_write : stmt_kind_1_3);
    if (!rzv_iscf(control)) {
        wa().stmt_failed = 1;
        return rzv_lca.statement_error_end();
    }
    return first_unformatted_items(control);
}

} // extern "C"
