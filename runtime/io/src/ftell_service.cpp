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

// The bytes written into the unit's buffers that the file position does
// not count yet.
std::int64_t pending_output(const UnitControlBlock *u)
{
    const BufferHeader *cur = u->cur_buf;
    if (!cur)
        return 0;
    // Under FORTRAN carriage control the descriptor writes a line feed as
    // two bytes.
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

} // namespace

namespace rzv {

bool read_position(UnitControlBlock *u, std::int64_t *position)
{
    BufferHeader *b = u->cur_buf;
    bool window = u->record_pending == 1 && (u->last_stmt == stmt_byte_get || u->last_stmt == stmt_nonadv_read);
    std::int32_t index = window ? u->record_origin + u->rec_offset : b->byte_pos;
    if (index < 0)
        index = 0;
    std::int64_t p = b->file_offset + index;
    if (u->carriage == carriage_fortran) {
        std::int32_t feeds = 0;
        for (std::int32_t i = 0; i < index && i < b->byte_count; ++i)
            feeds += b->data_ptr[i] == '\n';
        if (rzv_stl1(u, b, &feeds) != 0)
            return false;
        p += feeds;
    }
    *position = p;
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_stl1(UnitControlBlock *u, BufferHeader *b, std::int32_t *line_feeds)
{
    if (b->byte_count == 0 || b->data_ptr[0] != '\n' || b->file_offset == 0 || *line_feeds == 0)
        return 0;
    // The leading line feed was stored as one byte when reading it at the
    // buffer's offset moves the file by one byte only.
    std::int64_t back = platform::fd_seek(u->handle, 0, platform::seek_current);
    if (back < 0 || platform::fd_seek(u->handle, b->file_offset, platform::seek_set) < 0) {
        rzv_ioec(call_lseek, 0);
        return -1;
    }
    char c = 0;
    long n = platform::fd_read(u->handle, &c, 1);
    std::int64_t after = platform::fd_seek(u->handle, 0, platform::seek_current);
    if (n < 0) {
        rzv_ioec(call_read, 0);
        return -1;
    }
    if (after < 0 || platform::fd_seek(u->handle, back, platform::seek_set) < 0) {
        rzv_ioec(call_lseek, 0);
        return -1;
    }
    if (n == 1 && c == '\n' && after == b->file_offset + 1)
        --*line_feeds;
    return 0;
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
    switch (u->last_stmt) {
    case stmt_write:
    case stmt_kind_1_3:
    case stmt_nonadv_write:
        position += pending_output(u);
        break;
    case stmt_byte_seek:
    case stmt_byte_put:
    case stmt_endfile:
    case stmt_read_eof:
    case stmt_backspace:
    case stmt_rewind:
        break;
    default:
        if (u->last_stmt != stmt_read && u->last_stmt != stmt_nonadv_read && u->last_stmt != stmt_byte_get &&
            u->position == position_append)
            position = u->file_pos;
        else if (u->cur_buf && u->cur_buf->byte_count > 0 && !read_position(u, &position))
            return -22;
        break;
    }
    std::int64_t moved;
    if (!unit_seek(u, position, platform::seek_set, &moved) || !unit_seek(u, offset, platform::seek_set, &moved))
        return -22;
    return static_cast<std::int32_t>(position);
}

} // extern "C"
