// Records of sequential unformatted and binary files. An unformatted
// record is its length L as a 32-bit word, L data bytes and L again; the
// words are little-endian, or big-endian on a unit with big_endian. A
// binary file is a plain byte stream. The routines hand the unformatted
// transfer windows into the unit's buffers: at phase 4 the first of a
// statement, at phase 8 the next one, and at phase 12 they finish.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

// The room an unformatted record needs at its start in a buffer: the
// leading word, some data and the trailing word.
constexpr std::int32_t record_start_room = 12;

void put_word(UnitControlBlock *u, char *at, std::uint32_t value)
{
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[u->big_endian ? 3 - i : i] = static_cast<unsigned char>(value >> (8 * i));
    std::memcpy(at, bytes, 4);
}

std::uint32_t word_value(const UnitControlBlock *u, const unsigned char *bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t{bytes[u->big_endian ? 3 - i : i]} << (8 * i);
    return v;
}

// Writes the current buffer's data out through the ring and takes the
// next buffer; the file offset of the record's leading word is kept when
// the buffer holding it goes out.
bool take_next_buffer(UnitControlBlock *u)
{
    BufferHeader *cur = u->cur_buf;
    cur->byte_count = cur->byte_pos;
    cur->modified = 1;
    u->cur_buf = cur->prev;
    BufferHeader *b = u->cur_buf;
    if (!b->modified) {
        empty_buffer(u, b);
        return true;
    }
    std::int32_t bytes = b->byte_count;
    if (!write_buffer(u, b))
        return false;
    if (b == u->length_word_buffer && !u->length_word_flushed) {
        u->length_word_file_offset = u->file_pos - (bytes - u->length_word_offset);
        u->length_word_flushed = 1;
    }
    return true;
}

// The current buffer has data at its position, filling the next one when
// it is used up; false at the end of the file (the end-of-file condition,
// or a damaged record inside one) or after an error.
bool buffer_data(UnitControlBlock *u, bool inside_record = false)
{
    BufferHeader *b = u->cur_buf;
    if (b->byte_pos < b->byte_count)
        return true;
    if (!b->at_end && !call_slot(u->fill_buffer))
        return false;
    b = u->cur_buf;
    if (b->byte_pos >= b->byte_count) {
        if (inside_record)
            return bad_record();
        rzv_ioec(call_end_of_file, 0);
        return false;
    }
    return true;
}

// A length word from the position; the end of the file before its first
// byte is the end-of-file condition, inside it a damaged record.
bool take_length_word(UnitControlBlock *u, bool inside_record, std::uint32_t *length)
{
    unsigned char bytes[4];
    for (unsigned char &c : bytes) {
        if (!buffer_data(u, inside_record))
            return false;
        BufferHeader *b = u->cur_buf;
        c = static_cast<unsigned char>(b->data_ptr[b->byte_pos++]);
        inside_record = true;
    }
    *length = word_value(u, bytes);
    return true;
}

// Moves the position forward over n data bytes of the current record.
bool skip_record_bytes(UnitControlBlock *u, std::int64_t n)
{
    BufferHeader *b = u->cur_buf;
    std::int32_t left = b->byte_count - b->byte_pos;
    if (n <= left) {
        b->byte_pos += static_cast<std::int32_t>(n);
        return true;
    }
    n -= left;
    b->byte_pos = b->byte_count;
    if (!u->is_regular) {
        // A file that cannot seek is read through, however short its
        // reads.
        while (n > 0) {
            if (!buffer_data(u, true))
                return false;
            b = u->cur_buf;
            std::int32_t k = b->byte_count - b->byte_pos;
            if (n < k)
                k = static_cast<std::int32_t>(n);
            b->byte_pos += k;
            n -= k;
        }
        return true;
    }
    if (n <= u->buf_size) {
        if (!buffer_data(u, true))
            return false;
        b = u->cur_buf;
        if (b->byte_count < n)
            return bad_record();
        b->byte_pos = static_cast<std::int32_t>(n);
        return true;
    }
    std::int64_t p;
    if (!unit_seek(u, n, platform::seek_current, &p))
        return false;
    u->file_pos = p;
    forget_ring(u);
    return true;
}

// A file that cannot seek takes the record's leading word only before its
// data: the record stays whole in the buffer. The records before it are
// written out, and the buffer grows when the record fills it.
bool hold_record(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    std::int32_t before = u->length_word_offset;
    if (before > 0) {
        if (!unit_write(u, b->data_ptr, before))
            return false;
        u->file_pos += before;
        b->file_offset = u->file_pos;
        std::int32_t kept = b->byte_pos - before;
        std::memmove(b->data_ptr, b->data_ptr + before, static_cast<std::size_t>(kept));
        std::memset(b->data_ptr + kept, 0, static_cast<std::size_t>(before));
        b->byte_pos = kept;
        u->length_word_offset = 0;
    }
    return u->buf_size - b->byte_pos > 4 || grow_ring(u);
}

// An unformatted READ window: the rest of the record, as much of it as
// the buffer holds.
void read_window(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    std::int32_t left = b->byte_count - b->byte_pos;
    std::int32_t n = u->record_length_total < left ? u->record_length_total : left;
    u->rec_ptr = b->data_ptr + b->byte_pos;
    u->rec_start_ptr = u->rec_ptr;
    u->piece_length = n;
    u->record_done = n == u->record_length_total ? 1 : 0;
    b->byte_pos += n;
    u->record_length_total -= n;
    u->rec_phase = phase_next;
}

// An unformatted WRITE window from the buffer's position, keeping room for
// the trailing word; RECL= ends the record inside it.
void write_window(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    u->rec_ptr = b->data_ptr + b->byte_pos;
    u->rec_start_ptr = u->rec_ptr;
    u->piece_space = u->buf_size - b->byte_pos - 4;
    u->record_done = 0;
    if (u->recl_given) {
        std::int32_t rest = u->recl - u->record_length_total;
        if (rest <= u->piece_space) {
            u->piece_space = rest > 0 ? rest : 0;
            u->record_done = 1;
        }
    }
    u->rec_phase = phase_next;
}

// A binary window: the rest of the current buffer.
void binary_read_window(UnitControlBlock *u)
{
    BufferHeader *b = u->cur_buf;
    u->rec_ptr = b->data_ptr + b->byte_pos;
    u->rec_start_ptr = u->rec_ptr;
    u->piece_length = b->byte_count - b->byte_pos;
    u->record_done = 0;
}

// The leading word of a finished record: in the buffer when it is still
// there, else written into the file at its offset.
bool patch_leading_word(UnitControlBlock *u, std::uint32_t length)
{
    if (!u->length_word_flushed) {
        put_word(u, u->length_word_buffer->data_ptr + u->length_word_offset, length);
        return true;
    }
    char bytes[4];
    put_word(u, bytes, length);
    return unit_seek(u, u->length_word_file_offset, platform::seek_set, nullptr) && unit_write(u, bytes, 4) &&
           unit_seek(u, u->file_pos, platform::seek_set, nullptr);
}

} // namespace

bool rzv::bad_record()
{
    UnitControlBlock *u = rzv_iuia;
    u->error_no = bad_record_message;
    unit_error(bad_record_message);
    return false;
}

extern "C" {

RZV_CDECL std::int32_t rzv_iupd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    switch (u->rec_phase) {
    case phase_first:
        if (u->buf_size - b->byte_pos < record_start_room && !take_next_buffer(u))
            return 0;
        b = u->cur_buf;
        u->record_length_total = 0;
        u->buffers_crossed = 0;
        u->length_word_offset = b->byte_pos;
        u->length_word_buffer = b;
        u->length_word_flushed = 0;
        b->byte_pos += 4;
        b->modified = 1;
        write_window(u);
        return 1;
    case phase_next:
        u->record_length_total += u->piece_length;
        b->byte_pos += u->piece_length;
        b->modified = 1;
        if (!u->is_regular) {
            if (!hold_record(u))
                return 0;
            u->length_word_buffer = u->cur_buf;
        } else if (!take_next_buffer(u)) {
            return 0;
        }
        ++u->buffers_crossed;
        write_window(u);
        return 1;
    default: {
        u->record_length_total += u->piece_length;
        b->byte_pos += u->piece_length;
        auto length = static_cast<std::uint32_t>(u->record_length_total);
        put_word(u, b->data_ptr + b->byte_pos, length);
        b->byte_pos += 4;
        b->modified = 1;
        return patch_leading_word(u, length) ? 1 : 0;
    }
    }
}

RZV_CDECL std::int32_t rzv_iugd()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first: {
        std::uint32_t length;
        if (!take_length_word(u, false, &length))
            return 0;
        if (length > static_cast<std::uint32_t>(no_recl)) {
            bad_record();
            return 0;
        }
        u->record_length_total = static_cast<std::int32_t>(length);
        rzv_lca.last_record_length = u->record_length_total;
        u->full_record_length = 0;
        if (u->recl_given && u->record_length_total > u->recl) {
            u->full_record_length = u->record_length_total;
            u->record_length_total = u->recl;
        }
        // The trailing word follows the data: the buffer has more to give.
        if (!buffer_data(u, true))
            return 0;
        read_window(u);
        return 1;
    }
    case phase_next:
        if (!buffer_data(u, true))
            return 0;
        read_window(u);
        return 1;
    default: {
        // The rest of the data, then the trailing word, which must repeat
        // the leading one.
        std::int64_t skip = u->record_length_total;
        std::uint32_t length = static_cast<std::uint32_t>(rzv_lca.last_record_length);
        if (u->full_record_length > 0) {
            skip += u->full_record_length - u->recl;
            length = static_cast<std::uint32_t>(u->full_record_length);
        }
        std::uint32_t trailing;
        if (!skip_record_bytes(u, skip) || !take_length_word(u, true, &trailing))
            return 0;
        if (trailing != length) {
            bad_record();
            return 0;
        }
        return 1;
    }
    }
}

RZV_CDECL std::int32_t rzv_ibpd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    switch (u->rec_phase) {
    case phase_first:
        if (b->byte_pos >= u->buf_size && !take_next_buffer(u))
            return 0;
        break;
    case phase_next:
        b->byte_pos += u->piece_length;
        b->modified = 1;
        if (!take_next_buffer(u))
            return 0;
        break;
    default:
        b->byte_pos += u->piece_length;
        b->modified = 1;
        return 1;
    }
    b = u->cur_buf;
    b->modified = 1;
    u->rec_ptr = b->data_ptr + b->byte_pos;
    u->rec_start_ptr = u->rec_ptr;
    u->piece_space = u->buf_size - b->byte_pos;
    u->record_done = 0;
    u->rec_phase = phase_next;
    return 1;
}

RZV_CDECL std::int32_t rzv_ibgd()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first:
        if (!buffer_data(u))
            return 0;
        u->record_length_total = no_recl;
        u->bytes_before_buffer = 0;
        binary_read_window(u);
        u->rec_phase = phase_next;
        return 1;
    case phase_next: {
        u->bytes_before_buffer += u->piece_length;
        BufferHeader *b = u->cur_buf;
        b->byte_pos = b->byte_count;
        if (!buffer_data(u))
            return 0;
        binary_read_window(u);
        return 1;
    }
    default: {
        // rec_ptr: where the statement stopped in the current window.
        BufferHeader *b = u->cur_buf;
        b->byte_pos = static_cast<std::int32_t>(u->rec_ptr - b->data_ptr);
        rzv_lca.last_record_length = u->extra_value_1;
        return 1;
    }
    }
}

} // extern "C"
