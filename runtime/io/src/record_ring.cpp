// The buffer ring of sequential units: reads and writes of the unit's
// file, filling, flushing and the logical end, turning a read position
// into a write position, positioning at the end, the block before the
// current position, the rest of a line and the buffer size.
#include "runtime.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

using namespace rzv;

namespace {

bool by_handle(const UnitControlBlock *u)
{
    return u->carriage == carriage_list;
}

// The file position now, read back from the file.
bool current_position(UnitControlBlock *u)
{
    std::int64_t p;
    if (!unit_seek(u, 0, platform::seek_current, &p))
        return false;
    u->file_pos = p;
    return true;
}

// The file position after count bytes read or written: a pipe or device
// cannot seek, so its position only counts the bytes.
bool position_after(UnitControlBlock *u, std::int32_t count)
{
    if (u->is_regular)
        return current_position(u);
    u->file_pos += count;
    return true;
}

} // namespace

namespace rzv {

char buffer_fill(const UnitControlBlock *u)
{
    bool formatted = u->form == form_formatted || (u->form == 0 && u->cur_form != form_unformatted &&
                                                   u->cur_form != form_binary);
    return u->access != access_direct && formatted ? ' ' : '\0';
}

bool unit_read(UnitControlBlock *u, void *data, std::int32_t size, std::int32_t *done)
{
    *done = 0;
    if (by_handle(u)) {
        std::uint32_t n = 0;
        if (!platform::file_read(u->handle, data, static_cast<std::uint32_t>(size), &n)) {
            rzv_ioec(call_read_file, 0);
            return false;
        }
        *done = static_cast<std::int32_t>(n);
        return true;
    }
    long n = platform::fd_read(u->handle, data, static_cast<std::size_t>(size));
    if (n < 0) {
        rzv_ioec(call_read, 0);
        return false;
    }
    *done = static_cast<std::int32_t>(n);
    return true;
}

bool unit_write(UnitControlBlock *u, const void *data, std::int32_t size)
{
    const char *p = static_cast<const char *>(data);
    // A short write is repeated while it makes progress.
    if (!by_handle(u)) {
        while (size > 0) {
            long n = platform::fd_write(u->handle, p, static_cast<std::size_t>(size));
            if (n <= 0) {
                rzv_ioec(call_write, 0);
                return false;
            }
            p += n;
            size -= static_cast<std::int32_t>(n);
        }
        return true;
    }
    while (size > 0) {
        std::uint32_t n = 0;
        if (!platform::file_write(u->handle, p, static_cast<std::uint32_t>(size), &n) || n == 0) {
            rzv_ioec(call_write_file, 0);
            return false;
        }
        p += n;
        size -= static_cast<std::int32_t>(n);
    }
    return true;
}

bool unit_seek(UnitControlBlock *u, std::int64_t offset, int origin, std::int64_t *position)
{
    if (by_handle(u)) {
        if (!platform::file_seek(u->handle, offset, origin, position)) {
            rzv_ioec(call_set_file_pointer, 0);
            return false;
        }
        return true;
    }
    std::int64_t p = platform::fd_seek(u->handle, offset, origin);
    if (p < 0) {
        rzv_ioec(call_lseek, 0);
        return false;
    }
    if (position)
        *position = p;
    return true;
}

bool unit_close_file(UnitControlBlock *u)
{
    if (by_handle(u)) {
        if (!platform::file_close(u->handle)) {
            rzv_ioec(call_close_handle, 0);
            return false;
        }
        return true;
    }
    if (!platform::fd_close(u->handle)) {
        rzv_ioec(call_close, 0);
        return false;
    }
    return true;
}

void empty_buffer(UnitControlBlock *u, BufferHeader *b)
{
    b->byte_count = 0;
    b->byte_pos = 0;
    b->modified = 0;
    b->at_end = 0;
    std::memset(b->data_ptr, buffer_fill(u), static_cast<std::size_t>(u->buf_size));
}

void forget_ring(UnitControlBlock *u)
{
    BufferHeader *cur = u->cur_buf;
    if (!cur)
        return;
    BufferHeader *b = cur;
    do {
        b->byte_count = 0;
        b->byte_pos = 0;
        b->file_offset = 0;
        b->at_end = 0;
        b = b->prev;
    } while (b != cur);
}

bool write_buffer(UnitControlBlock *u, BufferHeader *b)
{
    if (!position_after(u, 0))
        return false;
    std::int64_t before = u->file_pos;
    if (!unit_write(u, b->data_ptr, b->byte_count))
        return false;
    b->file_offset = before;
    if (!position_after(u, b->byte_count))
        return false;
    empty_buffer(u, b);
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_igfd()
{
    UnitControlBlock *u = rzv_iuia;
    u->cur_buf = u->cur_buf->prev;
    BufferHeader *b = u->cur_buf;
    b->byte_count = 0;
    b->byte_pos = 0;
    b->modified = 0;
    b->at_end = 0;
    std::int64_t want = u->buf_size;
    if (u->end_known) {
        std::int64_t left = u->end_pos - u->file_pos;
        if (left <= 0) {
            b->at_end = 1;
            return 1;
        }
        if (left < want)
            want = left;
    }
    std::int64_t before = u->file_pos;
    std::int32_t n = 0;
    if (!unit_read(u, b->data_ptr, static_cast<std::int32_t>(want), &n))
        return 0;
    if (n == 0) {
        b->at_end = 1;
        return 1;
    }
    b->file_offset = before;
    if (!position_after(u, n))
        return 0;
    b->byte_count = n;
    if (u->end_known && u->file_pos >= u->end_pos) {
        b->at_end = 1;
        std::int64_t over = u->file_pos - u->end_pos;
        if (over > 0) {
            b->byte_count = over < n ? n - static_cast<std::int32_t>(over) : 0;
            if (!unit_seek(u, u->end_pos, platform::seek_set, nullptr))
                return 0;
            u->file_pos = u->end_pos;
        }
    } else if (by_handle(u) && u->is_regular && n < want) {
        // A short read of a regular file through a handle ends at its end.
        b->at_end = 1;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_igsd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    if (u->record_pending && u->rec_phase == phase_first) {
        std::int32_t length = b->byte_count;
        if (u->record_done && length > 0 && b->data_ptr[length - 1] == '\n')
            --length;
        std::int32_t column = u->record_origin + u->rec_offset;
        u->piece_length = length > column ? length - column : 0;
        return 1;
    }
    std::memset(b->data_ptr, ' ', static_cast<std::size_t>(b->byte_count < u->buf_size ? b->byte_count + 1 : u->buf_size));
    b->byte_count = 0;
    b->byte_pos = 0;
    b->file_offset = std::ftell(u->std_stream);
    if (!platform::read_line(u->std_stream, b->data_ptr, u->buf_size)) {
        bool end = std::feof(u->std_stream) != 0;
        std::clearerr(u->std_stream);
        rzv_ioec(end ? call_end_of_file : call_fgets, 0);
        return 0;
    }
    std::int32_t n = static_cast<std::int32_t>(std::strlen(b->data_ptr));
    b->byte_count = n;
    if (n > 0 && b->data_ptr[n - 1] == '\n') {
        u->record_done = 1;
        u->piece_length = n - 1;
    } else if (std::feof(u->std_stream) || n == 0) {
        // The last line of the stream lacks its line feed.
        b->data_ptr[n] = '\n';
        b->byte_count = n + 1;
        u->record_done = 1;
        u->piece_length = n;
    } else {
        u->record_done = 0;
        u->piece_length = n;
    }
    // The window starts at the buffer's first byte, at column rec_offset.
    u->record_origin = -u->rec_offset;
    u->rec_base = b->data_ptr - u->rec_offset;
    u->rec_start_ptr = b->data_ptr;
    return 1;
}

RZV_CDECL std::int32_t rzv_itfd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *cur = u->cur_buf;
    if (!cur)
        return 1;
    if (cur->modified)
        cur->byte_count = cur->byte_pos;
    BufferHeader *b = cur;
    do {
        b = b->prev;
        if (b->modified && !write_buffer(u, b))
            return 0;
    } while (b != cur);
    if (u->is_regular) {
        if (cur->byte_pos != cur->byte_count) {
            if (!unit_seek(u, cur->file_offset, platform::seek_set, nullptr))
                return 0;
            u->file_pos = cur->file_offset;
            if (!unit_write(u, cur->data_ptr, cur->byte_pos) || !current_position(u))
                return 0;
            cur->at_end = 1;
            u->end_pos = u->file_pos;
        } else {
            u->end_pos = u->file_pos + (u->back_seek_pending ? u->back_seek_distance : 0);
            if (!unit_seek(u, u->end_pos, platform::seek_set, nullptr))
                return 0;
            u->file_pos = u->end_pos;
        }
        u->end_known = 1;
    }
    if (u->record_pending) {
        u->record_origin = -u->rec_offset;
        u->rec_base = cur->data_ptr - u->rec_offset;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_itsd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    if (b && b->modified) {
        b->byte_count = b->byte_pos;
        std::size_t n = static_cast<std::size_t>(b->byte_count);
        if (n > 0 && std::fwrite(b->data_ptr, 1, n, u->std_stream) != n) {
            std::clearerr(u->std_stream);
            rzv_ioec(call_fwrite, 0);
            return 0;
        }
        if (std::fflush(u->std_stream) != 0) {
            rzv_ioec(call_fflush, 0);
            return 0;
        }
        empty_buffer(u, b);
        return 1;
    }
    if (std::fflush(u->std_stream) != 0) {
        rzv_ioec(call_fflush, 0);
        return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_iifd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *cur = u->cur_buf;
    if (!cur)
        return 1;
    bool formatted = buffer_fill(u) == ' ';
    if (formatted)
        for (BufferHeader *b = cur->prev; b != cur; b = b->prev)
            empty_buffer(u, b);
    if (cur->byte_count == 0 || !u->is_regular) {
        empty_buffer(u, cur);
        return 1;
    }
    if (u->record_pending)
        cur->byte_pos = u->record_origin + u->rec_offset;
    if (cur->byte_pos >= u->buf_size) {
        empty_buffer(u, cur);
        if (u->record_pending) {
            u->record_origin = -u->rec_offset;
            u->rec_base = cur->data_ptr - u->rec_offset;
        }
        return 1;
    }
    if (!unit_seek(u, cur->file_offset, platform::seek_set, nullptr))
        return 0;
    u->file_pos = cur->file_offset;
    cur->modified = 1;
    std::memset(cur->data_ptr + cur->byte_pos, buffer_fill(u), static_cast<std::size_t>(u->buf_size - cur->byte_pos));
    return 1;
}

RZV_CDECL std::int32_t rzv_isfd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *cur = u->cur_buf;
    if (cur && cur->byte_count > 0 && cur->at_end) {
        cur->byte_pos = cur->byte_count;
        return 1;
    }
    std::int64_t p;
    if (!unit_seek(u, u->end_known ? u->end_pos : 0, u->end_known ? platform::seek_set : platform::seek_end, &p))
        return 0;
    u->file_pos = p;
    forget_ring(u);
    return 1;
}

RZV_CDECL std::int32_t rzv_issd()
{
    UnitControlBlock *u = rzv_iuia;
    if (std::fseek(u->std_stream, 0, SEEK_END) != 0) {
        rzv_ioec(call_fseek, 0);
        std::clearerr(u->std_stream);
        return 0;
    }
    if (u->cur_buf)
        empty_buffer(u, u->cur_buf);
    return 1;
}

RZV_CDECL std::int32_t rzv_irsd()
{
    UnitControlBlock *u = rzv_iuia;
    long p = std::ftell(u->std_stream);
    if (p != 0) {
        std::rewind(u->std_stream);
        if (u->cur_buf)
            empty_buffer(u, u->cur_buf);
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_ibfd()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->form == form_binary)
        return 1;
    BufferHeader *b = u->cur_buf;
    if (b->byte_count > 0)
        return 1;
    std::int64_t old;
    if (!unit_seek(u, 0, platform::seek_current, &old))
        return 0;
    std::int64_t start = old - u->buf_size;
    std::int32_t want = u->buf_size;
    if (start < 0) {
        start = 0;
        want = static_cast<std::int32_t>(old);
    }
    if (!unit_seek(u, start, platform::seek_set, nullptr))
        return 0;
    std::int32_t n = 0;
    if (want > 0 && !unit_read(u, b->data_ptr, want, &n))
        return 0;
    b->byte_count = n;
    b->byte_pos = n;
    b->file_offset = start;
    if (!current_position(u))
        return 0;
    if (u->file_pos > old) {
        std::int64_t over = u->file_pos - old;
        b->byte_count = over < n ? n - static_cast<std::int32_t>(over) : 0;
        b->byte_pos = b->byte_count;
        if (!unit_seek(u, old, platform::seek_set, nullptr))
            return 0;
        u->file_pos = old;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_ibsd()
{
    UnitControlBlock *u = rzv_iuia;
    platform::Stream s = u->std_stream;
    long end = std::ftell(s);
    if (end <= 0)
        return 1;
    BufferHeader *b = u->cur_buf;
    // Backwards from the position: the first line feed ends the last
    // record, the second the record before it.
    int line_feeds = 0;
    long block_end = end;
    for (;;) {
        long start = block_end - u->buf_size;
        if (start < 0)
            start = 0;
        if (std::fseek(s, start, SEEK_SET) != 0) {
            std::clearerr(s);
            rzv_ioec(call_fseek, 0);
            return 0;
        }
        std::size_t n = static_cast<std::size_t>(block_end - start);
        if (std::fread(b->data_ptr, 1, n, s) != n) {
            std::clearerr(s);
            rzv_ioec(call_fread, 0);
            return 0;
        }
        for (std::size_t i = n; i-- > 0;) {
            if (b->data_ptr[i] == '\n' && ++line_feeds == 2) {
                empty_buffer(u, b);
                if (std::fseek(s, start + static_cast<long>(i) + 1, SEEK_SET) != 0) {
                    std::clearerr(s);
                    rzv_ioec(call_fseek, 0);
                    return 0;
                }
                return 1;
            }
        }
        if (start == 0) {
            empty_buffer(u, b);
            std::rewind(s);
            return 1;
        }
        block_end = start;
    }
}

RZV_CDECL std::int32_t rzv_igrr(std::int32_t, UnitControlBlock *ucb)
{
    UnitControlBlock *u = ucb;
    if (!u || !u->is_regular || !u->cur_buf)
        return 0;
    constexpr std::int32_t size = 1024;
    char *work = static_cast<char *>(get_storage(size));
    if (!work)
        return 0;
    if (is_standard(u)) {
        platform::Stream s = u->std_stream;
        long saved = std::ftell(s);
        std::int32_t count = 0;
        bool found = false;
        while (!found) {
            std::size_t n = std::fread(work, 1, size, s);
            if (n == 0) {
                if (std::ferror(s)) {
                    std::clearerr(s);
                    rzv_ioec(call_fread, 0);
                }
                break;
            }
            for (std::size_t i = 0; i < n && !found; ++i) {
                if (work[i] == '\n')
                    found = true;
                else
                    ++count;
            }
        }
        std::clearerr(s);
        if (std::fseek(s, saved, SEEK_SET) != 0) {
            std::clearerr(s);
            rzv_ioec(call_fseek, 0);
        }
        free_storage(work);
        return count;
    }
    UnitControlBlock *saved = rzv_iuia;
    rzv_iuia = u;
    BufferHeader *b = u->cur_buf;
    std::int32_t count = 0;
    bool found = false;
    if (unit_seek(u, b->file_offset + b->byte_count, platform::seek_set, nullptr)) {
        while (!found) {
            std::int32_t n = 0;
            if (!unit_read(u, work, size, &n) || n == 0)
                break;
            for (std::int32_t i = 0; i < n; ++i) {
                if (work[i] == '\n') {
                    found = true;
                    break;
                }
                ++count;
            }
        }
        unit_seek(u, u->file_pos, platform::seek_set, nullptr);
    }
    rzv_iuia = saved;
    free_storage(work);
    return count;
}

RZV_CDECL std::int32_t rzv_iblk()
{
    return unit_buffer_size(rzv_iuia, false);
}

RZV_CDECL std::int32_t rzv_isss(std::int32_t)
{
    return -1;
}

RZV_CDECL std::int32_t rzv_ista(const char *name)
{
    platform::FileStatus st;
    return !name || !platform::path_status(name, &st) ? 1 : 0;
}

} // extern "C"
