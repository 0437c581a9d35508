// Carriage control: formatted output to a unit with
// CARRIAGECONTROL='FORTRAN' takes the first character of each record as a
// printer control ('0' double spacing, '1' new page, '+' no advance, any
// other single spacing) and writes control bytes in its place. A record's
// line end is held back (the line stays open) until the next record's
// control character or another event ends it. The writers of files,
// standard streams and terminals, and the terminal writer of standard
// error, which first ends the open line of standard output.
#include "runtime.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

using namespace rzv;

namespace {

// The two bytes that '0' and '1' become on a following line.
char second_byte(char control)
{
    return control == '0' ? '\n' : '\f';
}

// Translates the control character of a file record whose first byte is
// still in the current buffer; *carry receives the byte that no longer
// fits when the record grows at the end of the buffer (-1 none).
void translate_in_buffer(UnitControlBlock *u, bool following, int *carry)
{
    BufferHeader *b = u->cur_buf;
    char *r = b->data_ptr + u->record_origin;
    std::int32_t length = record_length(u);
    auto grow = [&](std::int32_t by) {
        u->rec_offset = u->rec_offset + by > 0 ? u->rec_offset + by : 0;
        u->high_water = u->high_water + by > 0 ? u->high_water + by : 0;
    };
    if (length == 0) {
        // An empty record still ends the open line.
        if (following) {
            r[0] = '\n';
            u->rec_offset = u->high_water = 1;
        }
        return;
    }
    char c = r[0];
    if (!following) {
        if (c == '0' || c == '1') {
            r[0] = c == '0' ? '\n' : '\f';
        } else {
            std::memmove(r, r + 1, static_cast<std::size_t>(length - 1));
            r[length - 1] = ' ';
            grow(-1);
        }
        return;
    }
    if (c != '0' && c != '1') {
        r[0] = c == '+' ? '\r' : '\n';
        return;
    }
    if (u->record_origin + length >= u->buf_size) {
        *carry = static_cast<unsigned char>(r[length - 1]);
        std::memmove(r + 1, r, static_cast<std::size_t>(length - 1));
    } else {
        std::memmove(r + 1, r, static_cast<std::size_t>(length));
        grow(1);
    }
    r[0] = '\n';
    r[1] = second_byte(c);
}

// Translates the control character of a record whose head has already
// been written to the file: the head is read back, translated and written
// again at the record's start.
bool translate_in_file(UnitControlBlock *u, bool following)
{
    std::int32_t head = -u->record_origin;
    std::int64_t start;
    if (!unit_seek(u, -head, platform::seek_current, &start))
        return false;
    char *work = static_cast<char *>(get_storage(head + 1));
    if (!work)
        return false;
    std::int32_t n = 0;
    bool ok = unit_read(u, work + 1, head, &n) && unit_seek(u, start, platform::seek_set, nullptr);
    if (ok && n == head) {
        char *from = work + 1;
        std::int32_t count = head;
        char c = from[0];
        if (!following) {
            if (c == '0' || c == '1') {
                from[0] = c == '0' ? '\n' : '\f';
            } else {
                ++from;
                --count;
            }
        } else if (c == '0' || c == '1') {
            from[0] = second_byte(c);
            --from;
            from[0] = '\n';
            ++count;
        } else {
            from[0] = c == '+' ? '\r' : '\n';
        }
        ok = unit_write(u, from, count) && unit_seek(u, 0, platform::seek_current, &u->file_pos);
    }
    free_storage(work);
    return ok;
}

// The end of a finished file record: its control character translated
// (with carriage control for the statement), the end position, and the
// record written at once on an unbuffered unit. The line stays open.
bool end_file_record(UnitControlBlock *u)
{
    int carry = -1;
    if (u->stmt_flag) {
        bool following = u->keep_line == 1;
        if (u->record_origin >= 0)
            translate_in_buffer(u, following, &carry);
        else if (!translate_in_file(u, following))
            return false;
        u->keep_line = 1;
    }
    if (!end_position(u))
        return false;
    if (carry >= 0) {
        if (!next_buffer(u))
            return false;
        BufferHeader *b = u->cur_buf;
        b->data_ptr[b->byte_pos++] = static_cast<char>(carry);
        b->modified = 1;
    }
    return write_now(u);
}

// A standard unit's open line: the terminal's, shared by every terminal
// unit, or the stream unit's own.
std::uint8_t &open_line(UnitControlBlock *u, bool terminal)
{
    return terminal ? rzv_lca.terminal_line_open : u->keep_line;
}

bool put_byte(UnitControlBlock *u, char c)
{
    if (std::fputc(c, u->std_stream) == EOF) {
        std::clearerr(u->std_stream);
        rzv_ioec(call_fwrite, 0);
        return false;
    }
    return true;
}

// Writes a standard unit's buffer, translating the control character of
// a record that begins in it.
bool write_translated(UnitControlBlock *u, bool terminal)
{
    BufferHeader *b = u->cur_buf;
    char *r = b->data_ptr;
    std::int32_t length = b->byte_pos;
    std::uint8_t &open = open_line(u, terminal);
    bool record_start = u->record_origin == 0 && length > 0;
    if (!open) {
        if (record_start) {
            char c = r[0];
            bool page = c == '0' || c == '1';
            if (u->stmt_flag && page && (length >= 2 || !terminal || b->byte_count == 0)) {
                r[0] = c == '0' ? '\n' : '\f';
            } else if (length >= 2) {
                if (terminal) {
                    r[0] = '\r';
                } else {
                    std::memmove(r, r + 1, static_cast<std::size_t>(length - 1));
                    r[--length] = ' ';
                    b->byte_pos = length;
                }
            }
        }
    } else if (record_start && u->stmt_flag) {
        char c = r[0];
        if (c == '0' || c == '1' || c == '\n') {
            if (!put_byte(u, '\n'))
                return false;
            if (c != '\n')
                r[0] = second_byte(c);
        } else {
            r[0] = c == '+' ? '\r' : '\n';
        }
        open = 0;
    } else {
        if (!put_byte(u, '\n'))
            return false;
        open = 0;
    }
    b->byte_count = b->byte_pos;
    if (!write_stream_buffer(u))
        return false;
    if (std::fflush(u->std_stream) != 0) {
        std::clearerr(u->std_stream);
        rzv_ioec(call_fflush, 0);
        return false;
    }
    return true;
}

// The line writer of a standard unit with carriage control.
std::int32_t standard_writer(bool terminal)
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    switch (u->rec_phase) {
    case phase_first:
        if (u->record_pending || u->continue_line) {
            u->piece_space = u->buf_size - u->record_origin - u->rec_offset;
            u->record_done = 0;
            u->high_water = 0;
            u->back_seek_pending = 0;
            u->record_start_column = u->rec_offset;
        } else {
            u->record_pending = u->advance_state == advance_no ? 1 : 0;
            if (b->byte_pos > 0 && !write_translated(u, terminal))
                return 0;
            start_stream_record(u);
        }
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (!u->record_done) {
            set_position(b, u->record_origin + u->rec_offset);
            if (!write_translated(u, terminal))
                return 0;
            u->record_origin = -u->rec_offset;
            u->rec_base = b->data_ptr - u->rec_offset;
            u->piece_space = u->buf_size;
            return 1;
        }
        set_position(b, u->record_origin + record_length(u));
        if (u->buf_size - b->byte_pos < 2) {
            if (!write_translated(u, terminal))
                return 0;
            u->record_origin = -1;
        }
        b->data_ptr[b->byte_pos++] = '\n';
        b->modified = 1;
        if (!write_translated(u, terminal))
            return 0;
        start_stream_record(u);
        return 1;
    default:
        if (u->advance_state == advance_no || u->suppress_newline) {
            set_position(b, u->record_origin + u->rec_offset);
            u->back_seek_pending = 0;
            if (b->byte_pos > 0 && !write_translated(u, terminal))
                return 0;
            u->record_origin = -u->rec_offset;
            u->rec_base = b->data_ptr - u->rec_offset;
            u->record_done = 0;
            u->continue_line = u->suppress_newline && u->advance_state != advance_no ? 1 : 0;
            return 1;
        }
        u->continue_line = 0;
        u->record_pending = 0;
        set_position(b, u->record_origin + record_length(u));
        if (!write_translated(u, terminal))
            return 0;
        open_line(u, terminal) = 1;
        start_stream_record(u);
        u->rec_ptr = u->rec_start_ptr = u->rec_base;
        return 1;
    }
}

} // namespace

namespace rzv {

bool end_terminal_line(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    if (!l.terminal_line_open && !u->keep_line)
        return true;
    platform::Stream out = platform::standard_stream(platform::std_output);
    if (std::fputc('\n', out) == EOF || std::fflush(out) != 0) {
        std::clearerr(out);
        rzv_ioec(call_fwrite, 0);
        return false;
    }
    l.terminal_line_open = 0;
    u->keep_line = 0;
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_icep()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->rec_phase == phase_first && !end_terminal_line(u))
        return 0;
    return rzv_ifps();
}

RZV_CDECL std::int32_t rzv_icpt()
{
    return standard_writer(true);
}

RZV_CDECL std::int32_t rzv_icps()
{
    return standard_writer(false);
}

RZV_CDECL std::int32_t rzv_icpf()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first:
        if (u->record_pending || u->continue_line) {
            if (!continue_file_line(u))
                return 0;
        } else {
            // Output without carriage control ends the open line first.
            if (!u->stmt_flag && u->keep_line) {
                if (!append_line_end(u, false))
                    return 0;
                u->keep_line = 0;
            }
            u->record_pending = u->advance_state == advance_no ? 1 : 0;
            if (u->cur_buf->byte_pos >= u->buf_size && !next_buffer(u))
                return 0;
            start_file_record(u);
        }
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (!u->record_done)
            return next_file_piece(u) ? 1 : 0;
        if (!end_file_record(u))
            return 0;
        if (u->recl_given)
            u->recl_used = 0;
        if (u->cur_buf->byte_pos >= u->buf_size && !next_buffer(u))
            return 0;
        start_file_record(u);
        return 1;
    default:
        if (u->advance_state == advance_no)
            return end_nonadvancing(u) ? 1 : 0;
        u->back_seek_pending = 0;
        u->record_pending = 0;
        if (u->suppress_newline) {
            // The dollar edit descriptor: the next statement continues
            // the line.
            if (u->recl_given)
                u->recl_used += record_length(u);
            if (!end_nonadvancing(u))
                return 0;
            u->continue_line = 1;
            return 1;
        }
        if (u->recl_given)
            u->recl_used = 0;
        u->continue_line = 0;
        if (!end_file_record(u))
            return 0;
        u->record_done = 0;
        u->keep_line = 1;
        if (u->cur_buf->byte_pos >= u->buf_size && !next_buffer(u))
            return 0;
        start_file_record(u);
        u->rec_ptr = u->rec_start_ptr = u->rec_base;
        return 1;
    }
}

} // extern "C"
