// Unit byte-stream service routines: one character read or written
// (fgetc_, getc_, fputc_, putc_) and a byte position set (fseek_) on a
// sequential formatted unit, sharing the unit's buffer ring and record
// window with the statements.
#include "platform/rt_platform.h"
#include "services.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

using namespace rzv;

namespace {

enum class Service { get, put, seek };

const char *function_name(Service s)
{
    switch (s) {
    case Service::get:
        return "GETC function";
    case Service::put:
        return "PUTC function";
    default:
        return "FSEEK function";
    }
}

// Reports 1071, 1142 or 1143 for the service; returns the number.
std::int32_t refuse(UnitControlBlock *u, std::int32_t number, Service s)
{
    const char *name = function_name(s);
    if (number == 1142)
        report_unit_error(u, 1142, {text_insert(name), text_insert(u->form == form_unformatted ? "UNFORMATTED" : "BINARY")});
    else if (number == 1143)
        report_unit_error(u, 1143,
                          {text_insert(name), text_insert(u->last_stmt == stmt_close ? "CLOSE statement" : "WRITE statement")});
    else
        report_unit_error(u, number, {text_insert(name)});
    return number;
}

// Identifies the unit as the statements do, with a zeroed control block:
// no IOSTAT= and no ERR=, so every error is reported.
UnitControlBlock *identify(const std::int32_t *unit)
{
    IoControlHead head{};
    head.unit = unit;
    if (rzv_icui(&head, lookup_inquire) != 1)
        return nullptr;
    return rzv_iuia;
}

// The number a failed connection gives back.
std::int32_t connection_failure(const UnitControlBlock *u)
{
    if (u->svc_error > 0)
        return u->svc_error;
    return u->error_no > 0 ? u->error_no : rzv_lca.epb.ep_number;
}

// A used unit must be sequential and formatted; 0 when it is, else the
// number reported.
std::int32_t check_used(UnitControlBlock *u, Service s)
{
    if (u->last_stmt == stmt_none || u->last_stmt == stmt_close)
        return 0;
    if (u->access != access_sequential)
        return refuse(u, 1071, s);
    if (u->form != form_formatted)
        return refuse(u, 1142, s);
    return 0;
}

// The default connection of a fresh or closed unit and the form after an
// OPEN; 0 when the unit may be used, else the result.
std::int32_t connect_default(UnitControlBlock *u, Service s)
{
    std::uint8_t last = u->last_stmt;
    bool standard = is_standard(u);
    bool fresh = last == stmt_none && !(standard && u->device == device_terminal);
    if (last == stmt_close && rzv_lca.opt_F)
        return refuse(u, 1143, s);
    if (!fresh && last != stmt_close && last != stmt_open)
        return 0;
    if (standard) {
        rzv_isui(u);
    } else if (last != stmt_open) {
        u->status = status_unknown;
        u->access = access_sequential;
        default_blank_and_pad(u);
        u->position = position_asis;
        u->action = action_readwrite;
        u->delim = delim_none;
        u->pad_char = ' ';
        u->recl = 0;
        if (last == stmt_close)
            u->form = 0;
    }
    if (u->form == 0) {
        u->form = form_formatted;
        u->cur_form = form_formatted;
    } else if (u->form != form_formatted) {
        return refuse(u, 1142, s);
    }
    if (u->opened == state_yes && last != stmt_close)
        return 0;
    u->direction = s == Service::get ? dir_read : dir_write;
    if (!rzv_ifal())
        return connection_failure(u);
    return 0;
}

// The preparation that fgetc_ and fputc_ share; 0 when the character may
// be moved, else the routine's result.
std::int32_t prepare(UnitControlBlock *u, Service s)
{
    bool read = s == Service::get;
    u->cur_stmt = read ? stmt_byte_get : stmt_byte_put;
    u->svc_error = 0;
    if ((read && (u->std_file & std_file_output)) || (!read && (u->std_file & std_file_input)))
        return -1;
    if (std::int32_t r = check_used(u, s))
        return r;
    if (is_write_statement(u->last_stmt)) {
        if (u->device == device_terminal) {
            if (!call_slot(u->flush_output))
                return 22;
        } else if (read) {
            return refuse(u, 1143, s);
        }
    }
    if (read && u->last_stmt == stmt_byte_seek && !rzv_ifch())
        return 1141;
    return connect_default(u, s);
}

bool line_end_at(const UnitControlBlock *u, char c)
{
    return c == '\n' || (c == '\r' && u->line_end_mode == line_end_crlf);
}

// Empties every buffer of the ring, so that the next read starts from the
// file.
void empty_ring(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    BufferHeader *r = b;
    do {
        empty_buffer(u, r);
        r->file_offset = 0;
        r = r->prev;
    } while (r != b);
}

// Fills the next buffer of the ring; false after a failure.
bool fill_next(UnitControlBlock *u)
{
    return u->fill_buffer && u->fill_buffer();
}

// Finishes the output pending before a seek; false after a failure.
bool finish_output(UnitControlBlock *u)
{
    std::uint8_t last = u->last_stmt;
    bool byte_line = last == stmt_byte_put && u->file_size <= u->file_pos;
    if (byte_line || last == stmt_nonadv_write || (is_advancing_write(last) && u->keep_line == 1))
        if (!call_slot(u->end_record))
            return false;
    if (byte_line || is_write_statement(last))
        if (!call_slot(u->flush_output))
            return false;
    u->saved_end_pos = u->end_pos;
    return true;
}

// Cuts the unit's file at the end that ENDFILE, REWIND, BACKSPACE or
// INQUIRE fixed before its physical end; false after a failure.
bool cut_at_saved_end(UnitControlBlock *u)
{
    if (u->end_saved != 1)
        return true;
    bool list = u->carriage == carriage_list;
    bool cut = list ? platform::file_set_size(u->handle, u->saved_end_pos)
                    : platform::fd_set_size(u->handle, u->saved_end_pos);
    if (!cut) {
        rzv_ioec(list ? call_set_file_pointer : call_lseek, 0);
        return false;
    }
    u->file_size = u->saved_end_pos;
    u->end_saved = 0;
    return true;
}

// The number of bytes between the line feed before position and the
// position, read backwards in blocks of the buffer's size through the
// buffer; -1 after a failure.
std::int64_t column_of(UnitControlBlock *u, std::int64_t position)
{
    char *block = u->cur_buf->data_ptr;
    std::int64_t column = 0;
    std::int64_t end = position;
    while (end > 0) {
        std::int64_t start = end > u->buf_size ? end - u->buf_size : 0;
        std::int32_t n = 0;
        if (!unit_seek(u, start, platform::seek_set, nullptr) ||
            !unit_read(u, block, static_cast<std::int32_t>(end - start), &n))
            return -1;
        const void *feed = nullptr;
        for (std::int32_t i = n; i-- > 0;)
            if (block[i] == '\n') {
                feed = block + i;
                break;
            }
        if (feed)
            return column + (block + n - static_cast<const char *>(feed) - 1);
        column += n;
        if (n == 0)
            break;
        end = start;
    }
    return column;
}

// The same for a standard stream.
std::int64_t stream_column_of(UnitControlBlock *u, std::int64_t position)
{
    char *block = u->cur_buf->data_ptr;
    std::int64_t column = 0;
    std::int64_t end = position;
    while (end > 0) {
        std::int64_t start = end > u->buf_size ? end - u->buf_size : 0;
        std::size_t want = static_cast<std::size_t>(end - start);
        if (std::fseek(u->std_stream, static_cast<long>(start), SEEK_SET) != 0 ||
            std::fread(block, 1, want, u->std_stream) != want) {
            std::clearerr(u->std_stream);
            rzv_ioec(call_fseek, 0);
            return -1;
        }
        for (std::size_t i = want; i-- > 0;)
            if (block[i] == '\n')
                return column + static_cast<std::int64_t>(want - i - 1);
        column += static_cast<std::int64_t>(want);
        end = start;
    }
    return column;
}

} // namespace

extern "C" {

RZV_CDECL void rzv_sgt1(UnitControlBlock *u, BufferHeader *b)
{
    std::int32_t p = b->byte_pos;
    std::int32_t limit = b->byte_count;
    bool recl_stop = false;
    if (u->recl_given) {
        std::int64_t room = static_cast<std::int64_t>(u->recl) - u->rec_offset;
        if (room < 0)
            room = 0;
        if (p + room < limit) {
            limit = p + static_cast<std::int32_t>(room);
            recl_stop = true;
        }
    }
    while (p < limit && !line_end_at(u, b->data_ptr[p]))
        ++p;
    u->record_done = p < limit || recl_stop || (b->at_end && p == b->byte_count) ? 1 : 0;
    b->byte_pos = p;
}

RZV_CDECL std::int32_t rzv_spt1(UnitControlBlock *u, BufferHeader *b)
{
    b->byte_count = b->byte_pos;
    return next_buffer(u) ? 1 : 0;
}

RZV_CDECL std::int32_t rzv_sfgc(const std::int32_t *unit, char *ch)
{
    UnitControlBlock *u = identify(unit);
    if (!u)
        return 81;
    if (std::int32_t r = prepare(u, Service::get))
        return r;
    if (u->std_file & std_file_any) {
        int c = std::fgetc(u->std_stream);
        bool continuing = u->last_stmt == stmt_byte_seek || u->last_stmt == stmt_byte_get;
        u->last_dir = dir_read;
        if (c == EOF) {
            std::clearerr(u->std_stream);
            u->stream_column = 0;
            u->last_stmt = stmt_read_eof;
            return -1;
        }
        u->stream_column = !continuing ? 1 : (c == '\n' ? 0 : u->stream_column + 1);
        *ch = static_cast<char>(c);
        u->last_stmt = stmt_byte_get;
        return 0;
    }
    BufferHeader *b = u->cur_buf;
    bool pending = u->record_pending == 1 && (u->last_stmt == stmt_byte_get || u->last_stmt == stmt_nonadv_read);
    if (!pending) {
        // A new window over the line from the next unread byte.
        while (b->byte_pos >= b->byte_count) {
            if (b->at_end) {
                u->last_stmt = stmt_read_eof;
                u->last_dir = dir_read;
                return -1;
            }
            if (!fill_next(u))
                return 22;
            b = u->cur_buf;
        }
        std::int32_t column = u->last_stmt == stmt_byte_seek ? u->stream_column : 0;
        u->rec_offset = column;
        u->record_origin = b->byte_pos - column;
        u->rec_base = b->data_ptr + u->record_origin;
        rzv_sgt1(u, b);
        u->record_pending = 1;
    }
    for (;;) {
        std::int32_t at = u->record_origin + u->rec_offset;
        if (at < b->byte_pos) {
            *ch = b->data_ptr[at];
            ++u->rec_offset;
            break;
        }
        if (u->record_done && b->byte_pos < b->byte_count) {
            // The line end reads as one line feed; the window moves past it.
            bool cr = b->data_ptr[b->byte_pos] == '\r';
            ++b->byte_pos;
            if (cr) {
                if (b->byte_pos >= b->byte_count && !b->at_end) {
                    if (!fill_next(u))
                        return 22;
                    b = u->cur_buf;
                }
                if (b->byte_pos < b->byte_count && b->data_ptr[b->byte_pos] == '\n')
                    ++b->byte_pos;
            }
            *ch = '\n';
            u->record_pending = 0;
            u->rec_offset = 0;
            break;
        }
        if (u->record_done || b->at_end) {
            // The file ends without a line end.
            u->record_pending = 0;
            u->last_stmt = stmt_read_eof;
            u->last_dir = dir_read;
            return -1;
        }
        // The line goes on in the next buffer.
        if (!fill_next(u))
            return 22;
        b = u->cur_buf;
        u->record_origin = -u->rec_offset;
        u->rec_base = b->data_ptr + u->record_origin;
        rzv_sgt1(u, b);
    }
    u->stream_column = u->rec_offset;
    u->last_stmt = stmt_byte_get;
    u->last_dir = dir_read;
    return 0;
}

RZV_CDECL std::int32_t rzv_sfpc(const std::int32_t *unit, const char *ch)
{
    UnitControlBlock *u = identify(unit);
    if (!u)
        return 81;
    if (std::int32_t r = prepare(u, Service::put))
        return r;
    char c = *ch;
    if (u->std_file & std_file_any) {
        bool failed = std::fputc(static_cast<unsigned char>(c), u->std_stream) == EOF ||
                      std::fflush(u->std_stream) != 0;
        if (failed)
            std::clearerr(u->std_stream);
        u->last_stmt = stmt_byte_put;
        u->last_dir = dir_write;
        return failed ? -1 : 0;
    }
    bool crlf_end = c == '\n' && u->carriage == carriage_list && u->line_end_mode == line_end_crlf;
    BufferHeader *b = u->cur_buf;
    if (is_write_statement(u->last_stmt)) {
        // Into the current record, written out at once.
        if (!u->record_pending) {
            u->rec_offset = 0;
            u->record_origin = b->byte_pos;
            u->rec_base = b->data_ptr + b->byte_pos;
            u->record_pending = 1;
        }
        for (int i = crlf_end ? 0 : 1; i < 2; ++i) {
            if (u->record_origin + u->rec_offset >= u->buf_size) {
                set_position(b, u->record_origin + u->rec_offset);
                if (!rzv_spt1(u, b))
                    return -1;
                b = u->cur_buf;
                u->record_origin = -u->rec_offset;
                u->rec_base = b->data_ptr + u->record_origin;
            }
            b->data_ptr[u->record_origin + u->rec_offset] = i == 0 ? '\r' : c;
            ++u->rec_offset;
        }
        set_position(b, u->record_origin + u->rec_offset);
        b->modified = 1;
        u->stream_column = u->rec_offset;
        if (!call_slot(u->flush_output))
            return 22;
    } else {
        // Straight into the file at the read position.
        std::int64_t at = u->file_pos;
        bool positioned = u->last_stmt == stmt_byte_seek || u->last_stmt == stmt_byte_put ||
                          u->last_stmt == stmt_endfile;
        if (!positioned && b->byte_count > 0 && !read_position(u, &at))
            return -1;
        if (!unit_seek(u, at, platform::seek_set, &at))
            return -1;
        char bytes[2] = {'\r', c};
        if (!unit_write(u, crlf_end ? bytes : bytes + 1, crlf_end ? 2 : 1))
            return -1;
        std::int64_t after;
        if (!unit_seek(u, 0, platform::seek_current, &after))
            return -1;
        u->file_pos = after;
        if (u->end_known && u->end_pos < after)
            u->end_pos = after;
        if (u->file_size < after)
            u->file_size = after;
        empty_ring(u);
        if (!u->record_pending)
            u->rec_offset = u->last_stmt == stmt_byte_seek ? u->stream_column : 0;
        ++u->rec_offset;
        u->record_pending = 1;
        u->record_origin = -u->rec_offset;
        u->rec_base = b->data_ptr + u->record_origin;
        u->stream_column = u->rec_offset;
    }
    u->last_stmt = stmt_byte_put;
    u->last_dir = dir_write;
    return 0;
}

RZV_CDECL std::int32_t fgetc_(const std::int32_t *unit, char *ch, std::int32_t)
{
    ensure_started();
    return rzv_sfgc(unit, ch);
}

RZV_CDECL std::int32_t getc_(char *ch, std::int32_t)
{
    ensure_started();
    return rzv_sfgc(&rzv_lca.input_unit, ch);
}

RZV_CDECL std::int32_t fputc_(const std::int32_t *unit, const char *ch, std::int32_t)
{
    ensure_started();
    return rzv_sfpc(unit, ch);
}

RZV_CDECL std::int32_t putc_(const char *ch, std::int32_t)
{
    ensure_started();
    return rzv_sfpc(&rzv_lca.output_unit, ch);
}


RZV_CDECL std::int32_t rzv_sfsk(const std::int32_t *unit, const std::int32_t *offset, const std::int32_t *whence)
{
    UnitControlBlock *u = identify(unit);
    if (!u)
        return 81;
    u->cur_stmt = stmt_byte_seek;
    u->svc_error = 0;
    std::int32_t w = *whence;
    if (w < 0 || w > 2) {
        char digits[12];
        std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(w));
        report_service_message(1551, {text_insert("3"), text_insert(digits)});
        return 1551;
    }
    std::int64_t distance = *offset;
    if (rzv_lca.opt_Li)
        distance = static_cast<std::int64_t>(static_cast<std::uint32_t>(offset[0])) |
                   (static_cast<std::int64_t>(offset[1]) << 32);
    if (std::int32_t r = check_used(u, Service::seek))
        return r;
    bool standard = is_standard(u);
    bool used = u->last_stmt != stmt_none && u->last_stmt != stmt_close;
    if (std::int32_t r = connect_default(u, Service::seek))
        return r;
    if ((standard ? used && u->device != device_none : true) && !u->is_regular) {
        report_unit_error(u, 1072, {});
        return 1072;
    }
    if (!finish_output(u) || !cut_at_saved_end(u))
        return 22;
    // The target, from the start of the file.
    std::int64_t target = 0;
    if (w == 0) {
        target = distance;
    } else if (w == 1 && u->last_dir == dir_read && !standard && u->cur_buf->byte_count > 0) {
        std::int64_t at;
        if (!read_position(u, &at))
            return 22;
        target = at + distance;
    } else {
        std::int64_t base;
        if (standard) {
            if (std::fseek(u->std_stream, 0, w == 1 ? SEEK_CUR : SEEK_END) != 0) {
                std::clearerr(u->std_stream);
                rzv_ioec(call_fseek, 0);
                return 22;
            }
            base = std::ftell(u->std_stream);
        } else if (!unit_seek(u, 0, w == 1 ? platform::seek_current : platform::seek_end, &base)) {
            return 22;
        }
        target = base + distance;
    }
    if (target < 0)
        target = 0;
    std::int64_t column = 0;
    if (u->action != action_write) {
        column = standard ? stream_column_of(u, target) : column_of(u, target);
        if (column < 0)
            return 22;
    }
    if (standard) {
        if (std::fseek(u->std_stream, static_cast<long>(target), SEEK_SET) != 0) {
            std::clearerr(u->std_stream);
            rzv_ioec(call_fseek, 0);
            return 22;
        }
        u->file_pos = std::ftell(u->std_stream);
    } else {
        if (!unit_seek(u, target, platform::seek_set, &u->file_pos))
            return 22;
    }
    u->stream_column = static_cast<std::int32_t>(column);
    u->last_stmt = stmt_byte_seek;
    empty_ring(u);
    u->record_pending = 0;
    return 0;
}

RZV_CDECL std::int32_t fseek_(const std::int32_t *unit, const std::int32_t *offset, const std::int32_t *whence)
{
    ensure_started();
    return rzv_sfsk(unit, offset, whence);
}

} // extern "C"
