// Column positioning within records (T, TL, TR and X): direct-access and
// internal records move within the record buffer; sequential files and
// standard streams move the record window over the unit's buffer ring,
// reading or writing the file where the target lies outside the buffer.
#include "runtime.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

using namespace rzv;

namespace {

// File positioning: streams with fseek, files through the unit's
// interface. False after the failure was reported.
bool seek(UnitControlBlock *u, bool stream, std::int64_t offset, int origin)
{
    if (stream) {
        if (std::fseek(u->std_stream, static_cast<long>(offset), origin == platform::seek_set ? SEEK_SET : SEEK_CUR) !=
            0) {
            std::clearerr(u->std_stream);
            rzv_ioec(call_fseek, 0);
            return false;
        }
        return true;
    }
    return unit_seek(u, offset, origin, &u->file_pos);
}

// The window restarts at column c in the current buffer.
void restart(UnitControlBlock *u, bool stream, std::int32_t c)
{
    u->rec_offset = c;
    u->record_origin = -c;
    u->rec_ptr = u->rec_base = u->cur_buf->data_ptr - c;
    if (stream) {
        u->piece_space = u->buf_size;
        return;
    }
    if (u->recl_given) {
        std::int64_t r = static_cast<std::int64_t>(u->recl) - u->recl_used - c;
        if (u->buf_size >= r) {
            u->piece_space = r < 0 ? 0 : static_cast<std::int32_t>(r);
            u->record_done = 1;
            return;
        }
    }
    u->piece_space = u->buf_size;
    u->record_done = 0;
}

bool call(RecordRoutine r)
{
    return r && r() != 0;
}

// Passes over n columns as blanks (the buffers are kept blank-filled).
bool pass_blanks(UnitControlBlock *u, std::int32_t n)
{
    for (;;) {
        std::int32_t room = u->buf_size - (u->record_origin + u->rec_offset);
        if (n <= room || u->record_done)
            break;
        u->rec_offset += room;
        n -= room;
        u->rec_phase = phase_next;
        if (!call(u->formatted_put))
            return false;
    }
    u->rec_offset += n;
    u->piece_space -= n;
    return true;
}

std::int32_t sequential_position(std::int32_t n, std::int32_t w, bool stream)
{
    UnitControlBlock *u = rzv_iuia;
    bool reading = u->direction == dir_read;
    std::int32_t saved_offset = u->rec_offset;
    std::int32_t saved_length = u->piece_length;
    std::int32_t saved_space = u->piece_space;
    auto fail = [&] {
        u->rec_offset = saved_offset;
        u->piece_length = saved_length;
        u->piece_space = saved_space;
        return 0;
    };
    // Re-anchor the window at the current column.
    std::int32_t used = static_cast<std::int32_t>(u->rec_ptr - u->rec_start_ptr);
    std::int32_t c = u->rec_offset + used;
    if (reading)
        u->piece_length -= used;
    else
        u->piece_space -= used;
    u->rec_offset = c;
    u->past_record_end = 0;
    BufferHeader *b = u->cur_buf;
    if (n < 0) {
        std::int32_t m = -n;
        if (m > c - u->record_start_column)
            m = c - u->record_start_column;
        if (m < 0)
            m = 0;
        std::int32_t k = u->record_origin + c;
        if (m > k && !u->is_regular) {
            if (stream)
                rzv_ipsd1(71, u);
            else
                unit_error(71);
            return fail();
        }
        if (c > u->high_water)
            u->high_water = c;
        if (reading) {
            if (m <= k) {
                u->rec_offset = c - m;
                u->piece_length += m;
            } else {
                if (!seek(u, stream, b->file_offset, platform::seek_set) ||
                    !seek(u, stream, k - m, platform::seek_current))
                    return fail();
                BufferHeader *p = b;
                do {
                    p->byte_count = p->byte_pos = 0;
                    p->file_offset = 0;
                    p->at_end = 0;
                    p = p->next;
                } while (p && p != b);
                u->rec_offset = c - m;
                u->rec_phase = phase_next;
                u->record_done = 0;
                if (!call(u->formatted_get))
                    return fail();
            }
        } else if (m <= k) {
            u->rec_offset = c - m;
            u->piece_space += m;
        } else {
            std::int32_t d = 0;
            if (!u->position_behind && u->high_water > c) {
                b->byte_pos = u->record_origin + u->high_water;
                d = u->high_water - c;
            } else {
                b->byte_pos = u->record_origin + c;
            }
            if (b->byte_pos != 0)
                b->modified = 1;
            if (!stream && u->record_pending == 1 && u->high_water > c && u->position_behind) {
                u->back_seek_pending = 1;
                u->back_seek_distance = u->high_water - c;
            }
            if (!call(u->flush_output) || !seek(u, stream, -static_cast<std::int64_t>(d + m), platform::seek_current))
                return fail();
            restart(u, stream, c - m);
            u->position_behind = 1;
        }
    } else if (reading) {
        while (u->piece_length < n) {
            n -= u->piece_length;
            u->rec_offset += u->piece_length;
            u->piece_length = 0;
            if (u->record_done) {
                if (stream && n > 0)
                    u->past_record_end = 1;
                n = 0;
                break;
            }
            u->rec_phase = phase_next;
            if (!call(u->formatted_get))
                return fail();
        }
        u->rec_offset += n;
        u->piece_length -= n;
    } else {
        std::int32_t rest = n;
        if (!stream && u->recl_given && static_cast<std::int64_t>(u->recl) - c < static_cast<std::int64_t>(n) + w) {
            // The move and the next field do not fit in the record.
            u->past_record_end = 1;
            u->piece_space = 0;
            u->record_done = 1;
            rest = -1;
        } else {
            b->byte_pos = u->record_origin + c;
            if (u->position_behind && c < u->high_water) {
                if (b->byte_pos != 0)
                    b->modified = 1;
                if (!stream && u->record_pending == 1) {
                    u->back_seek_pending = 1;
                    u->back_seek_distance = u->high_water - c;
                }
                if (!call(u->flush_output))
                    return fail();
                if (c + n < u->high_water) {
                    if (!seek(u, stream, n, platform::seek_current))
                        return fail();
                    restart(u, stream, c + n);
                    rest = 0;
                } else {
                    std::int32_t d = u->high_water - c;
                    if (!seek(u, stream, d, platform::seek_current))
                        return fail();
                    restart(u, stream, u->high_water);
                    u->position_behind = 0;
                    rest = n - d;
                }
            } else if (u->position_behind) {
                u->position_behind = 0;
            } else if (u->back_seek_pending) {
                std::int64_t distance = u->back_seek_distance;
                if (n >= distance) {
                    if (!seek(u, stream, distance, platform::seek_current))
                        return fail();
                    restart(u, stream, c + static_cast<std::int32_t>(distance));
                    u->back_seek_pending = 0;
                    u->back_seek_distance = 0;
                    rest = n - static_cast<std::int32_t>(distance);
                } else {
                    if (!seek(u, stream, n, platform::seek_current))
                        return fail();
                    restart(u, stream, c + n);
                    u->back_seek_distance -= n;
                    rest = 0;
                }
            }
        }
        if (rest > 0 && !pass_blanks(u, rest))
            return fail();
    }
    u->rec_start_ptr = u->rec_ptr = u->rec_base + u->rec_offset;
    return 1;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_ipid(std::int32_t n, std::int32_t)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (!a.rec_high || a.rec_high < a.rec_pos)
        a.rec_high = a.rec_pos;
    std::int64_t t = static_cast<std::int64_t>(u->rec_offset) + (a.rec_pos - a.rec_start) + n;
    if (t < 0) {
        a.rec_pos = a.rec_start - u->rec_offset;
        u->rec_offset = 0;
    } else {
        a.rec_pos += n;
        u->rec_offset += static_cast<std::int32_t>(a.rec_pos - a.rec_start);
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_ipfd(std::int32_t n, std::int32_t w)
{
    return sequential_position(n, w, false);
}

RZV_CDECL std::int32_t rzv_ipsd(std::int32_t n, std::int32_t w)
{
    return sequential_position(n, w, true);
}

RZV_CDECL void rzv_ipsd1(std::int32_t number, UnitControlBlock *ucb)
{
    UnitControlBlock *saved = rzv_iuia;
    rzv_iuia = ucb;
    unit_error(number);
    rzv_iuia = saved;
}

} // extern "C"
