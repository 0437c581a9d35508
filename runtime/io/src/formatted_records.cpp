// Formatted sequential records: the record window over the unit's
// buffers, reading lines from files and standard streams, writing lines
// to files and standard streams, and ending a line left open.
#include "runtime.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

using namespace rzv;

namespace {

bool line_end_at(const UnitControlBlock *u, char c)
{
    return c == '\n' || (c == '\r' && u->line_end_mode == line_end_crlf);
}

// The first-record prompt and the prompt of following records.
bool first_prompt(UnitControlBlock *u)
{
    if (u->device == device_terminal && rzv_lca.opt_n && u->prompt_buffer)
        return rzv_itpt(u->prompt_count, u->prompt_buffer, u->prompt_flag) != 0;
    return true;
}

bool next_prompt(UnitControlBlock *u)
{
    if (u->device == device_terminal && rzv_lca.opt_n && u->prompt_end)
        return rzv_itpt(1, u->prompt_end, u->prompt_flag) != 0;
    return true;
}

// Fills the next buffer of a file unit; an empty buffer at the end of the
// file gives false in *data.
bool fill(UnitControlBlock *u, bool *data)
{
    if (!u->fill_buffer || !u->fill_buffer())
        return false;
    *data = u->cur_buf->byte_count > 0;
    return true;
}

// The line scanner: the window from the buffer's current byte to the
// next line end, the end of the buffer's data or the RECL limit.
void scan_window(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    std::int32_t start = b->byte_pos;
    u->record_origin = start - u->rec_offset;
    u->rec_base = b->data_ptr + u->record_origin;
    u->rec_start_ptr = b->data_ptr + start;
    u->record_done = 0;
    std::int32_t limit = b->byte_count;
    bool recl_stop = false;
    if (u->recl_given) {
        std::int64_t room = static_cast<std::int64_t>(u->recl) - u->rec_offset;
        if (room < 0)
            room = 0;
        if (start + room < limit) {
            limit = start + static_cast<std::int32_t>(room);
            recl_stop = true;
        }
    }
    std::int32_t p = start;
    while (p < limit && !line_end_at(u, b->data_ptr[p]))
        ++p;
    if (p < limit || (recl_stop && p == limit))
        u->record_done = 1;
    u->piece_length = p - start;
    b->byte_pos = p;
    if (b->at_end && p == b->byte_count)
        u->record_done = 1;
}

// The scanner at the start of a record: the end of the file when no data
// is left. 1 done, 0 failed (the end of file is recorded or reported).
std::int32_t scan_record(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    bool data = true;
    if (b->byte_count == 0 && !b->at_end && !fill(u, &data))
        return 0;
    b = u->cur_buf;
    while (b->byte_pos >= b->byte_count) {
        if (b->at_end) {
            rzv_ioec(call_end_of_file, 0);
            return 0;
        }
        if (!fill(u, &data))
            return 0;
        b = u->cur_buf;
    }
    scan_window(u);
    return 1;
}

// Finishes the line: skips to just after its line feed (or the end of the
// file); rec_offset becomes the line's length without the line feed.
std::int32_t finish_line(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    u->rec_offset = b->byte_pos - u->record_origin;
    for (;;) {
        if (b->byte_pos >= b->byte_count) {
            if (b->at_end)
                break;
            bool data = true;
            if (!fill(u, &data))
                return 0;
            b = u->cur_buf;
            if (!data && b->at_end)
                break;
            continue;
        }
        char c = b->data_ptr[b->byte_pos++];
        if (c == '\n')
            break;
        ++u->rec_offset;
    }
    rzv_lca.last_record_length = u->rec_offset;
    return 1;
}

// The rest of a line of a standard stream after the current chunk;
// rec_offset becomes the line's length.
std::int32_t finish_stream_line(UnitControlBlock *u)
{
    while (!u->record_done) {
        u->rec_offset = u->record_origin + u->cur_buf->byte_count;
        if (!call_slot(u->fill_buffer))
            return 0;
    }
    u->rec_offset = u->record_origin + u->piece_length;
    rzv_lca.last_record_length = u->rec_offset;
    return 1;
}

} // namespace

namespace rzv {

// Output: the buffer's position becomes pos and the buffer is modified
// when it is not 0.
void set_position(BufferHeader *b, std::int32_t pos)
{
    b->byte_pos = pos;
    if (pos != 0)
        b->modified = 1;
}

// rzv_ifpf1: the buffer's count becomes its position; the next buffer of
// the ring is written when modified, then emptied.
bool next_buffer(UnitControlBlock *u)
{
    u->cur_buf->byte_count = u->cur_buf->byte_pos;
    u->cur_buf = u->cur_buf->prev;
    BufferHeader *b = u->cur_buf;
    if (b->modified)
        return write_buffer(u, b);
    empty_buffer(u, b);
    return true;
}

// rzv_ifpf3: an unbuffered unit writes its record at once.
bool write_now(UnitControlBlock *u)
{
    if (u->buffered)
        return true;
    BufferHeader *b = u->cur_buf;
    b->byte_count = b->byte_pos;
    if (b->byte_count == 0)
        return true;
    return write_buffer(u, b);
}

// Appends the line end of a file unit, taking the next buffer whenever
// the current one is full.
bool append_line_end(UnitControlBlock *u, bool with_cr)
{
    const char bytes[] = {'\r', '\n'};
    for (int i = with_cr ? 0 : 1; i < 2; ++i) {
        if (u->cur_buf->byte_pos >= u->buf_size && !next_buffer(u))
            return false;
        BufferHeader *b = u->cur_buf;
        b->data_ptr[b->byte_pos++] = bytes[i];
        b->modified = 1;
    }
    return true;
}

// A new record at the buffer's position (file units).
void start_file_record(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    std::int32_t pos = b->byte_pos;
    u->rec_base = b->data_ptr + pos;
    u->rec_offset = 0;
    u->high_water = 0;
    u->position_behind = 0;
    u->record_origin = pos;
    u->record_done = 0;
    u->piece_space = u->buf_size - pos;
    if (u->recl_given) {
        std::int64_t room = static_cast<std::int64_t>(u->recl) - u->recl_used;
        if (room < 0)
            room = 0;
        if (u->piece_space >= room) {
            u->piece_space = static_cast<std::int32_t>(room);
            u->record_done = 1;
        }
    }
    u->record_start_column = 0;
}

// Limits the window of a continued record to the RECL room.
void limit_to_recl(UnitControlBlock *u, std::int32_t space)
{
    u->piece_space = space;
    u->record_done = 0;
    if (u->recl_given) {
        std::int64_t room = static_cast<std::int64_t>(u->recl) - u->recl_used - u->rec_offset;
        if (room <= space) {
            u->piece_space = room < 0 ? 0 : static_cast<std::int32_t>(room);
            u->record_done = 1;
        }
    }
}

std::int32_t record_length(const UnitControlBlock *u)
{
    return u->rec_offset > u->high_water ? u->rec_offset : u->high_water;
}

// rzv_ifpf2: the end position of the record in the buffer.
bool end_position(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    if (u->position_behind) {
        set_position(b, u->record_origin + u->rec_offset);
        if (u->rec_offset < u->high_water) {
            if (!call_slot(u->flush_output) ||
                !unit_seek(u, u->high_water - u->rec_offset, platform::seek_current, &u->file_pos))
                return false;
        }
        u->position_behind = 0;
        return true;
    }
    std::int32_t pos = u->record_origin + record_length(u);
    if (u->rec_offset < 0 && u->put_overflow)
        pos = static_cast<std::int32_t>(u->rec_start_ptr - b->data_ptr) + u->put_overflow;
    set_position(b, pos);
    return true;
}

namespace {

// Writes the first n bytes of the current buffer of a standard stream;
// the data after them move to the buffer's start and stay its data, the
// rest is blank-filled.
bool write_stream_prefix(UnitControlBlock *u, std::int32_t n)
{
    BufferHeader *b = u->cur_buf;
    auto count = static_cast<std::size_t>(n);
    if (n > 0 && std::fwrite(b->data_ptr, 1, count, u->std_stream) != count) {
        std::clearerr(u->std_stream);
        rzv_ioec(call_fwrite, 0);
        return false;
    }
    std::int32_t kept = b->byte_pos > n ? b->byte_pos - n : 0;
    if (kept > 0)
        std::memmove(b->data_ptr, b->data_ptr + n, static_cast<std::size_t>(kept));
    std::memset(b->data_ptr + kept, ' ', static_cast<std::size_t>(u->buf_size - kept));
    b->byte_pos = kept;
    b->byte_count = 0;
    b->modified = kept > 0 ? 1 : 0;
    return true;
}

} // namespace

// Writes the current buffer of a standard stream, blank-fills and empties
// it (rzv_ifps1).
bool write_stream_buffer(UnitControlBlock *u)
{
    return write_stream_prefix(u, u->cur_buf->byte_pos);
}

// A new record of a standard stream at the start of its buffer.
void start_stream_record(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    u->rec_base = b->data_ptr;
    u->rec_offset = 0;
    u->high_water = 0;
    u->position_behind = 0;
    u->record_origin = 0;
    u->record_done = 0;
    u->piece_space = u->buf_size;
    u->record_start_column = 0;
}

// The end of a stream record: its end position, the line feed unless
// suppressed, and the line written.
bool end_stream_record(UnitControlBlock *u, bool line_end)
{
    BufferHeader *b = u->cur_buf;
    if (u->position_behind) {
        set_position(b, u->record_origin + u->rec_offset);
        if (u->rec_offset < u->high_water) {
            if (!write_stream_buffer(u))
                return false;
            if (std::fseek(u->std_stream, u->high_water - u->rec_offset, SEEK_CUR) != 0) {
                std::clearerr(u->std_stream);
                rzv_ioec(call_fseek, 0);
                return false;
            }
        }
        u->position_behind = 0;
    } else {
        set_position(b, u->record_origin + record_length(u));
    }
    if (line_end) {
        if (u->buf_size - b->byte_pos < 2 && !write_stream_buffer(u))
            return false;
        b->data_ptr[b->byte_pos++] = '\n';
        b->modified = 1;
    }
    if (!write_stream_buffer(u))
        return false;
    // The record is written at once.
    if (std::fflush(u->std_stream) != 0) {
        std::clearerr(u->std_stream);
        rzv_ioec(call_fflush, 0);
        return false;
    }
    return true;
}

bool continue_file_line(UnitControlBlock *u)
{
    if (u->cur_buf->byte_pos >= u->buf_size) {
        if (!next_buffer(u))
            return false;
        u->record_origin = -u->rec_offset;
        u->rec_base = u->cur_buf->data_ptr - u->rec_offset;
    }
    limit_to_recl(u, u->buf_size - u->record_origin - u->rec_offset);
    // Text kept in the buffer after the column keeps its extent.
    if (u->back_seek_pending)
        u->high_water = 0;
    u->back_seek_pending = 0;
    u->record_start_column = u->rec_offset;
    return true;
}

bool next_file_piece(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    set_position(b, u->record_origin + u->rec_offset);
    b->modified = 1;
    if (!next_buffer(u))
        return false;
    u->record_origin = -u->rec_offset;
    u->rec_base = u->cur_buf->data_ptr - u->rec_offset;
    limit_to_recl(u, u->buf_size);
    return true;
}

bool end_nonadvancing(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    if (u->rec_offset >= u->high_water) {
        set_position(b, u->record_origin + u->rec_offset);
        u->back_seek_pending = 0;
    } else if (u->position_behind) {
        set_position(b, u->record_origin + u->rec_offset);
        if (!call_slot(u->flush_output))
            return false;
        u->back_seek_pending = 1;
        u->back_seek_distance = u->high_water - u->rec_offset;
    } else {
        // The text after the column stays in the buffer, past its
        // position, for the statement that continues the line.
        set_position(b, u->record_origin + u->rec_offset);
        u->back_seek_pending = 0;
    }
    u->record_done = 0;
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_ifga()
{
    UnitControlBlock *u = rzv_iuia;
    if (!u->formatted_get)
        return 0;
    if (u->rec_phase != phase_first)
        u->rec_offset += static_cast<std::int32_t>(u->rec_ptr - u->rec_start_ptr);
    if (!u->formatted_get())
        return 0;
    if (u->rec_phase != phase_end)
        u->rec_ptr = u->rec_start_ptr = u->rec_base + u->rec_offset;
    return 1;
}

RZV_CDECL std::int32_t rzv_ifgf()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    switch (u->rec_phase) {
    case phase_first:
        if (!first_prompt(u))
            return 0;
        if (u->record_pending) {
            if (b->byte_count == 0) {
                u->piece_length = 0;
            } else {
                u->record_start_column = u->rec_offset;
                std::int32_t rest = b->byte_pos - u->record_origin - u->rec_offset;
                u->piece_length = rest > 0 ? rest : 0;
            }
            u->rec_phase = phase_next;
            return 1;
        }
        u->record_start_column = 0;
        u->rec_offset = 0;
        if (!scan_record(u))
            return 0;
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (!next_prompt(u))
            return 0;
        if (u->record_done) {
            if (!finish_line(u))
                return 0;
            u->rec_offset = 0;
            u->record_start_column = 0;
            return scan_record(u);
        }
        if (b->byte_pos >= b->byte_count) {
            bool data = true;
            if (!b->at_end && !fill(u, &data))
                return 0;
            b = u->cur_buf;
            if (b->byte_pos >= b->byte_count) {
                // The last line of the file ends without a line end.
                u->record_origin = b->byte_pos - u->rec_offset;
                u->rec_base = b->data_ptr + u->record_origin;
                u->piece_length = 0;
                u->record_done = 1;
                return 1;
            }
        }
        scan_window(u);
        return 1;
    default:
        if (u->advance_state == advance_no) {
            u->record_pending = 1;
            return 1;
        }
        u->record_pending = 0;
        return finish_line(u);
    }
}

RZV_CDECL std::int32_t rzv_ifgs()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first:
        if (u->device == device_terminal && ((!rzv_lca.opt_X && rzv_lca.terminal_line_open) || u->keep_line)) {
            if (!end_terminal_line(u))
                return 0;
        }
        if (!u->record_pending) {
            if (!first_prompt(u))
                return 0;
            u->rec_offset = 0;
        }
        u->record_start_column = u->rec_offset;
        if (!call_slot(u->fill_buffer))
            return 0;
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (!next_prompt(u))
            return 0;
        if (u->record_done) {
            if (!finish_stream_line(u))
                return 0;
            u->rec_offset = 0;
            u->record_start_column = 0;
        } else {
            u->rec_offset = u->record_origin + u->cur_buf->byte_count;
        }
        return call_slot(u->fill_buffer);
    default:
        if (u->advance_state == advance_no) {
            u->record_pending = 1;
            return 1;
        }
        u->record_pending = 0;
        return finish_stream_line(u);
    }
}

RZV_CDECL std::int32_t rzv_itpt(std::int32_t length, const char *text, std::int32_t newline)
{
    LibraryCommonArea &l = rzv_lca;
    if (length < 0)
        length = 0;
    if (l.terminal_handle) {
        if (platform::fd_write(l.terminal_handle, text, static_cast<std::size_t>(length)) < 0)
            return 0;
        if (newline == 1 && platform::fd_write(l.terminal_handle, "\n", 1) < 0)
            return 0;
        return 1;
    }
    int n = newline == 1 ? std::printf("%.*s\n", static_cast<int>(length), text)
                         : std::printf("%.*s", static_cast<int>(length), text);
    std::fflush(stdout);
    return n < 0 ? 0 : 1;
}

RZV_CDECL std::int32_t rzv_ifpf()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    bool crlf = u->line_end_mode == line_end_crlf;
    switch (u->rec_phase) {
    case phase_first:
        if (u->record_pending) {
            if (!continue_file_line(u))
                return 0;
        } else {
            u->record_pending = u->advance_state == advance_no ? 1 : 0;
            if (b->byte_pos >= u->buf_size && !next_buffer(u))
                return 0;
            start_file_record(u);
        }
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (!u->record_done)
            return next_file_piece(u) ? 1 : 0;
        if (!end_position(u) || !append_line_end(u, crlf) || !write_now(u))
            return 0;
        u->recl_used = 0;
        start_file_record(u);
        return 1;
    default:
        if (u->advance_state == advance_no)
            return end_nonadvancing(u) ? 1 : 0;
        u->back_seek_pending = 0;
        u->record_pending = 0;
        if (!end_position(u))
            return 0;
        if (!u->suppress_newline) {
            if (!append_line_end(u, crlf))
                return 0;
            u->recl_used = 0;
        } else if (u->recl_given) {
            u->recl_used += record_length(u);
        }
        if (!write_now(u))
            return 0;
        // A line that follows without a new statement (the message lines)
        // starts a record of its own.
        start_file_record(u);
        u->rec_ptr = u->rec_start_ptr = u->rec_base;
        return 1;
    }
}

RZV_CDECL std::int32_t rzv_ifps()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    switch (u->rec_phase) {
    case phase_first:
        if (u->record_pending) {
            if (b->byte_pos >= u->buf_size) {
                if (!write_stream_buffer(u))
                    return 0;
                u->record_origin = -u->rec_offset;
                u->rec_base = b->data_ptr - u->rec_offset;
            }
            u->piece_space = u->buf_size - u->record_origin - u->rec_offset;
            u->record_done = 0;
            // Text kept after the column (a stream that cannot move back)
            // keeps its extent.
            if (b->byte_pos == 0)
                u->high_water = 0;
            u->back_seek_pending = 0;
            u->record_start_column = u->rec_offset;
        } else {
            u->record_pending = u->advance_state == advance_no ? 1 : 0;
            if (b->byte_pos > 0 && !write_stream_buffer(u))
                return 0;
            start_stream_record(u);
        }
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (!u->record_done) {
            set_position(b, u->record_origin + u->rec_offset);
            if (!write_stream_buffer(u))
                return 0;
            u->record_origin = -u->rec_offset;
            u->rec_base = b->data_ptr - u->rec_offset;
            u->piece_space = u->buf_size;
            return 1;
        }
        if (!end_stream_record(u, true))
            return 0;
        start_stream_record(u);
        return 1;
    default:
        if (u->advance_state == advance_no) {
            // The open line is written up to the column; text after it (left
            // by T or TL) waits at the buffer's start for the statement
            // that continues the line.
            set_position(b, u->record_origin + record_length(u));
            u->back_seek_pending = 0;
            if (!write_stream_prefix(u, u->record_origin + u->rec_offset))
                return 0;
            u->record_origin = -u->rec_offset;
            u->rec_base = b->data_ptr - u->rec_offset;
            u->record_done = 0;
            return 1;
        }
        u->back_seek_pending = 0;
        u->record_pending = 0;
        if (!end_stream_record(u, !u->suppress_newline))
            return 0;
        start_stream_record(u);
        u->rec_ptr = u->rec_start_ptr = u->rec_base;
        return 1;
    }
}

RZV_CDECL std::int32_t rzv_itfn()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->record_pending != 1 && u->last_stmt != stmt_byte_put && u->keep_line != 1)
        return 1;
    if (u->cur_buf->byte_pos >= u->buf_size) {
        if (!next_buffer(u))
            return 0;
    } else if (u->back_seek_pending) {
        if (!unit_seek(u, u->back_seek_distance, platform::seek_current, &u->file_pos))
            return 0;
        u->back_seek_pending = 0;
    } else if (u->last_stmt == stmt_nonadv_write && u->high_water > u->rec_offset) {
        // The line ends after the text kept past the column.
        set_position(u->cur_buf, u->record_origin + u->high_water);
    }
    bool crlf = u->carriage == carriage_list && u->line_end_mode == line_end_crlf;
    if (!append_line_end(u, crlf))
        return 0;
    u->record_pending = 0;
    u->keep_line = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_itsn()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    bool terminal = u->device == device_terminal;
    if (!u->record_pending && !u->keep_line && u->last_stmt != stmt_byte_put &&
        !(terminal && l.terminal_line_open && u->action != action_read))
        return 1;
    if (u->back_seek_pending && !terminal) {
        if (std::fseek(u->std_stream, static_cast<long>(u->back_seek_distance), SEEK_CUR) != 0) {
            std::clearerr(u->std_stream);
            rzv_ioec(call_fseek, 0);
            return 0;
        }
    }
    u->back_seek_pending = 0;
    // Text kept past the column of a nonadvancing WRITE.
    if (u->last_stmt == stmt_nonadv_write && u->cur_buf && u->cur_buf->byte_pos > 0 && !write_stream_buffer(u))
        return 0;
    if (std::fputc('\n', u->std_stream) == EOF) {
        std::clearerr(u->std_stream);
        rzv_ioec(call_fwrite, 0);
        return 0;
    }
    u->record_pending = 0;
    u->keep_line = 0;
    if (terminal)
        l.terminal_line_open = 0;
    return 1;
}

} // extern "C"
