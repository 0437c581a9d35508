// The FTELL service routine: the byte position of a sequential formatted
// unit, corrected by what its buffers still hold.
#include "runtime.h"
#include "unit.h"

#include <cstring>

namespace {

using namespace rzv;

constexpr char ftell_name[] = "FTELL function";

// This module's error report: 1071 or 1142 with the routine's name.
void rzv_iser(UnitControlBlock *u, std::int32_t number)
{
    if (number == 1142)
        report_unit_error(u, number,
                          {text_insert(ftell_name, sizeof ftell_name - 1),
                           text_insert(u->form == form_binary ? "BINARY" : "UNFORMATTED")});
    else
        report_unit_error(u, number, {text_insert(ftell_name, sizeof ftell_name - 1)});
}

// The bytes of the unit's buffers that the file position does not count:
// positive for output not yet written, negative for input not yet read.
std::int64_t buffered_bytes(const UnitControlBlock *u)
{
    const BufferHeader *cur = u->cur_buf;
    if (!cur)
        return 0;
    switch (u->last_stmt) {
    case stmt_write:
    case stmt_kind_1_3:
    case stmt_nonadv_write: {
        // Under FORTRAN carriage control the descriptor writes a line feed
        // as two bytes.
        bool doubled = u->carriage == carriage_fortran;
        auto bytes = [doubled](const BufferHeader *b, std::int32_t n) {
            std::int64_t k = n;
            if (doubled)
                for (std::int32_t i = 0; i < n; ++i)
                    k += b->data_ptr[i] == '\n';
            return k;
        };
        std::int64_t pending = bytes(cur, cur->byte_pos);
        for (const BufferHeader *b = cur->next; b && b != cur; b = b->next)
            if (b->modified)
                pending += bytes(b, b->byte_count);
        return pending;
    }
    case stmt_read:
    case stmt_nonadv_read:
        if (u->carriage == carriage_fortran)
            return -rzv_stl1();
        return -(cur->byte_count - cur->byte_pos);
    default:
        return 0;
    }
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_stl1()
{
    not_supported();
    return -1;
}

RZV_CDECL std::int32_t ftell_(const std::int32_t *unit)
{
    ensure_started();
    IoControlHead head{};
    head.unit = unit;
    if (rzv_icui(&head, lookup_inquire) != 1)
        return -81;
    UnitControlBlock *u = rzv_iuia;
    u->svc_error = 0;
    if (u->last_stmt == stmt_close)
        return -1143;
    if (u->last_stmt != stmt_none) {
        if (u->access != access_sequential) {
            rzv_iser(u, 1071);
            return -1071;
        }
        if (u->form != form_formatted) {
            rzv_iser(u, 1142);
            return -1142;
        }
    } else {
        if (!is_standard(u))
            return -1072;
        rzv_isui(u);
    }
    if (u->form == 0)
        u->form = form_formatted;
    else if (u->form != form_formatted) {
        rzv_iser(u, 1142);
        return -1142;
    }
    if (u->opened != state_yes && !rzv_ifal())
        return u->svc_error > 0 ? -u->svc_error : -1;
    if ((u->st_mode & mode_type_bits) != mode_regular)
        return -1072;
    std::int64_t offset;
    if (!unit_seek(u, 0, platform::seek_current, &offset))
        return -22;
    std::int64_t position = offset;
    bool positioned = u->last_stmt == stmt_byte_seek || u->last_stmt == stmt_byte_put ||
                      u->last_stmt == stmt_backspace || u->last_stmt == stmt_endfile || u->last_stmt == stmt_rewind;
    if (!positioned) {
        std::int64_t pending = buffered_bytes(u);
        bool reading = u->last_stmt == stmt_read || u->last_stmt == stmt_nonadv_read;
        if (pending == 0 && !reading && u->position == position_append)
            position = u->file_pos;
        else
            position += pending;
    }
    std::int64_t moved;
    if (!unit_seek(u, position, platform::seek_set, &moved) || !unit_seek(u, offset, platform::seek_set, &moved))
        return -22;
    return static_cast<std::int32_t>(position);
}

} // extern "C"
