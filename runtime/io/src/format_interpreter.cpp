// The FORMAT byte-code interpreter rzv_ifmt, and the record, column and
// string services that it shares with the FORMAT-text interpreter and the
// item transfer.
#include "format_control.h"
#include "rzv/format_code.h"

#include <cstring>

using namespace rzv;

namespace rzv {

std::int32_t format_column()
{
    FormatWorkArea &a = wa();
    return rzv_iuia->rec_offset + static_cast<std::int32_t>(a.rec_pos - a.rec_start);
}

std::int32_t format_error(std::int32_t number)
{
    UnitControlBlock *u = rzv_iuia;
    if (number == 132 && u->advance_state == advance_no) {
        if (u->iostat_target || u->eor_branch) {
            u->error_no = -2;
            u->rec_error = 1;
            return 0;
        }
        if (u->direction == dir_read)
            number = 1161;
    }
    if (!rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = number;
        return 0;
    }
    report_unit_error(u, number, {});
    return 1;
}

void reload_record()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    a.rec_start = a.rec_pos = u->rec_ptr;
    if (u->direction == dir_read) {
        a.rec_end = u->rec_start_ptr + u->piece_length;
    } else {
        a.rec_end = u->rec_start_ptr + u->piece_space;
        a.rec_high = a.rec_pos;
    }
}

void note_high_water()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (u->file_kind == 8 || !a.rec_high || a.rec_high < a.rec_start)
        return;
    std::int32_t column = u->rec_offset + static_cast<std::int32_t>(a.rec_high - a.rec_start);
    if (column > u->high_water)
        u->high_water = column;
}

bool next_input_record()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (!u->get_record)
        return false;
    if (u->file_kind != 8)
        u->rec_ptr = a.rec_pos < a.rec_end ? a.rec_pos : a.rec_end;
    u->rec_phase = phase_next;
    // The rest of a record read in pieces is passed over first.
    while (!u->record_done) {
        u->rec_ptr = u->rec_start_ptr + u->piece_length;
        if (!u->get_record())
            return false;
    }
    if (!u->get_record())
        return false;
    reload_record();
    a.tab_limit = 0;
    return true;
}

bool next_input_piece()
{
    UnitControlBlock *u = rzv_iuia;
    u->rec_ptr = wa().rec_end;
    u->rec_phase = phase_next;
    if (!u->get_record())
        return false;
    reload_record();
    return true;
}

bool write_output_record()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (!u->put_record)
        return false;
    note_high_water();
    if (u->file_kind != 8)
        u->rec_ptr = a.rec_pos < a.rec_end ? a.rec_pos : a.rec_end;
    u->record_done = 1;
    u->rec_phase = phase_next;
    if (!u->put_record())
        return false;
    reload_record();
    a.tab_limit = 0;
    return true;
}

bool write_output_piece()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    note_high_water();
    u->rec_ptr = a.rec_pos;
    u->rec_phase = phase_next;
    if (!u->put_record || !u->put_record())
        return false;
    reload_record();
    return true;
}

void column_move(Move kind, std::int32_t n)
{
    FormatWorkArea &a = wa();
    if (!a.tab_pending) {
        a.tab_pending = 1;
        a.tab_origin = a.tab_target = format_column();
    }
    switch (kind) {
    // T and TL count from the left tab limit and stop there.
    case Move::to:
        a.tab_target = a.tab_limit + n - 1;
        break;
    case Move::left:
        a.tab_target = a.tab_target - n < a.tab_limit ? a.tab_limit : a.tab_target - n;
        break;
    case Move::right:
        a.tab_target += n;
        break;
    }
}

bool put_characters(const char *text, std::int32_t n)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    while (n > 0) {
        std::int32_t room = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
        if (room < 0)
            room = 0;
        if (n <= room)
            break;
        bool complete = u->record_done != 0;
        if (complete && a.rec_end - a.rec_start <= 0 && room == 0 && u->rec_offset == 0) {
            // A record without room: nothing can be written.
            format_error(132);
            return false;
        }
        std::memcpy(a.rec_pos, text, static_cast<std::size_t>(room));
        a.rec_pos += room;
        if (a.rec_pos > a.rec_high)
            a.rec_high = a.rec_pos;
        text += room;
        n -= room;
        if (!complete) {
            if (!write_output_piece())
                return false;
            continue;
        }
        if (!write_output_record())
            return false;
        if (!format_error(132))
            return false;
        if (rzv_lca.error_continued && a.rec_pos < a.rec_end)
            *a.rec_pos++ = ' ';
    }
    std::memcpy(a.rec_pos, text, static_cast<std::size_t>(n));
    a.rec_pos += n;
    if (a.rec_pos > a.rec_high)
        a.rec_high = a.rec_pos;
    return true;
}

bool read_string(std::uint8_t *text, std::int32_t n, bool store)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    std::int32_t done = 0;
    while (done < n) {
        std::int32_t room = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
        if (room <= 0) {
            if (!u->record_done) {
                if (!next_input_piece())
                    return false;
                continue;
            }
            // The record ends inside the string.
            if (u->advance_state == advance_no) {
                u->rec_error = 1;
                if (u->iostat_target || u->eor_branch) {
                    u->error_no = -2;
                    return false;
                }
            }
            if (store) {
                if (u->pad == pad_no) {
                    format_error(132);
                    return false;
                }
                std::memset(text + done, ' ', static_cast<std::size_t>(n - done));
            }
            break;
        }
        std::int32_t k = n - done < room ? n - done : room;
        if (store)
            std::memcpy(text + done, a.rec_pos, static_cast<std::size_t>(k));
        a.rec_pos += k;
        done += k;
    }
    if (u->size_target)
        u->size_value += done;
    return true;
}

bool format_slash(std::int32_t count)
{
    FormatWorkArea &a = wa();
    for (std::int32_t i = 0; i < count; ++i) {
        bool ok = reading() ? next_input_record() : write_output_record();
        if (!ok) {
            a.repeat = 0;
            return false;
        }
    }
    a.repeat = 0;
    a.tab_pending = 0;
    return true;
}

} // namespace rzv

namespace {

// The FORMAT treated as ended at its final parenthesis.
void format_ended(FormatWorkArea &a)
{
    a.format_flags |= ff_revert;
    if (a.format_flags & ff_no_data)
        a.format_flags2 |= ff2_no_data;
    a.level = 0;
    a.repeat = 0;
    a.format_resume = a.revert_point;
}

std::int16_t signed16(const std::uint8_t *p)
{
    return static_cast<std::int16_t>(fmt::operand16(p));
}

// Data descriptors that need a width in a READ.
bool needs_input_width(std::uint8_t code)
{
    switch (code) {
    case fmt::code_I:
    case fmt::code_Z_x:
    case fmt::code_B_x:
    case fmt::code_B_w:
    case fmt::code_O_w:
    case fmt::code_Z_w:
    case fmt::code_O_x:
    case fmt::code_F_w:
    case fmt::code_E_w:
    case fmt::code_D_w:
    case fmt::code_I_m:
    case fmt::code_F:
    case fmt::code_B_m:
    case fmt::code_O_m:
    case fmt::code_Z_m:
    case fmt::code_Z_xm:
    case fmt::code_B_xm:
    case fmt::code_O_xm:
        return true;
    default:
        return false;
    }
}

// Delivers the data descriptor at p; the request's result.
std::int32_t deliver(FormatWorkArea &a, const std::uint8_t *p, std::uint32_t size)
{
    std::memset(a.desc_slot, 0, sizeof a.desc_slot);
    std::memcpy(a.desc_slot, p, size < 4 ? size : 4);
    a.cur_desc = a.desc_slot;
    if (a.repeat == 0)
        a.repeat = 1;
    a.format_flags &= static_cast<std::uint8_t>(~ff_no_data);
    a.format_resume = p + size;
    return 1;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_ifmt()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    const std::uint8_t *p;
    if (a.format_first) {
        a.format_first = 0;
        a.format_flags |= ff_no_data;
        p = a.format_start;
        if (u->blank == blank_null)
            a.edit_modes |= em_bn;
        a.level = 0;
        a.excess_levels = 0;
        a.repeat = 0;
        a.rec_start = u->rec_ptr;
        a.tab_pending = 0;
        a.revert_point = p;
    } else {
        a.format_flags &= static_cast<std::uint8_t>(~ff_no_data);
        p = a.format_resume;
        if (a.format_flags & ff_revert) {
            a.tab_pending = 0;
            if (!(reading() ? next_input_record() : write_output_record()))
                return 0;
            a.format_flags &= static_cast<std::uint8_t>(~ff_revert);
            a.format_flags |= ff_no_data;
        }
    }
    for (;;) {
        std::uint8_t code = p[0];
        std::uint32_t size = fmt::item_size(p);
        switch (code) {
        case fmt::code_start:
            a.revert_point = p + 1;
            break;
        case fmt::code_group:
        case fmt::code_group_wide: {
            std::int32_t count = code == fmt::code_group ? p[1] : static_cast<std::int32_t>(fmt::operand16(p + 1));
            if (a.level + 2 < 31) {
                ++a.level;
                a.paren_repeat[a.level] = static_cast<std::int16_t>(count);
                a.paren_resume[a.level] = p + size;
                if (a.level == 1)
                    a.revert_point = p;
            } else {
                ++a.excess_levels;
                if (!format_error(154))
                    return 0;
            }
            break;
        }
        case fmt::code_group_end:
            if (a.excess_levels > 0) {
                --a.excess_levels;
            } else if (a.level > 0) {
                if (--a.paren_repeat[a.level] <= 0) {
                    --a.level;
                } else {
                    p = a.paren_resume[a.level];
                    continue;
                }
            }
            break;
        case fmt::code_end:
            format_ended(a);
            return 1;
        case fmt::code_repeat:
            a.repeat = p[1];
            break;
        case fmt::code_repeat_wide:
            a.repeat = static_cast<std::int16_t>(fmt::operand16(p + 1));
            break;
        case fmt::code_national_1:
        case fmt::code_national_2:
            if (u->file_kind == 8) {
                format_error(161);
                return 0;
            }
            deliver(a, p, 1);
            a.format_resume = p + size;
            return 1;
        case fmt::code_hollerith:
        case fmt::code_string: {
            std::int32_t n = static_cast<std::int32_t>(fmt::operand16(p + 1));
            if (!rzv_iftc(0))
                return 0;
            if (!reading()) {
                if (!put_characters(reinterpret_cast<const char *>(p + 3), n))
                    return 0;
                break;
            }
            bool store = !a.format_private && l.opt_X;
            if (!format_error(store ? 159 : 1181))
                return 0;
            if (!read_string(const_cast<std::uint8_t *>(p + 3), n, store))
                return 0;
            break;
        }
        case fmt::code_T_short:
            column_move(Move::to, p[1]);
            break;
        case fmt::code_T:
        case fmt::code_T_2:
            column_move(Move::to, static_cast<std::int32_t>(fmt::operand16(p + 1)));
            break;
        case fmt::code_TL:
            column_move(Move::left, static_cast<std::int32_t>(fmt::operand16(p + 1)));
            break;
        case fmt::code_TR:
        case fmt::code_X:
            column_move(Move::right, static_cast<std::int32_t>(fmt::operand16(p + 1)));
            break;
        case fmt::code_X_blanks: {
            std::int32_t n = static_cast<std::int32_t>(fmt::operand16(p + 1));
            if (!rzv_iftc(0))
                return 0;
            if (reading()) {
                column_move(Move::right, n);
                break;
            }
            char blanks[64];
            std::memset(blanks, ' ', sizeof blanks);
            while (n > 0) {
                std::int32_t k = n < 64 ? n : 64;
                if (!put_characters(blanks, k))
                    return 0;
                n -= k;
            }
            break;
        }
        case fmt::code_slash:
            if (!format_slash(a.repeat > 0 ? a.repeat : 1))
                return 0;
            break;
        case fmt::code_colon:
            if (a.elem_count == 0) {
                a.format_resume = p + 1;
                a.repeat = 0;
                return 1;
            }
            break;
        case fmt::code_S:
        case fmt::code_SS:
            a.edit_modes &= static_cast<std::uint8_t>(~em_sp);
            break;
        case fmt::code_SP:
            a.edit_modes |= em_sp;
            break;
        case fmt::code_P:
            a.scale_factor = signed16(p + 1);
            break;
        case fmt::code_BN:
            a.edit_modes |= em_bn;
            break;
        case fmt::code_BZ:
            a.edit_modes &= static_cast<std::uint8_t>(~em_bn);
            break;
        case fmt::code_Q_count:
            if (l.opt_F || l.opt_Lq) {
                a.q_count = signed16(p + 1);
                a.edit_modes |= em_q_count;
            } else if (reading()) {
                a.repeat = signed16(p + 1);
                return deliver(a, p, 1);
            }
            break;
        case fmt::code_Q_chars:
            if (l.opt_F || l.opt_Lq) {
                if (a.repeat > 0) {
                    a.q_count = a.repeat;
                    a.edit_modes |= em_q_count;
                }
                a.repeat = 0;
            } else if (reading()) {
                return deliver(a, p, 1);
            } else {
                a.repeat = 0;
            }
            break;
        case fmt::code_dollar:
        case fmt::code_backslash:
            u->suppress_newline = 1;
            break;
        case fmt::code_radix_10:
            a.radix = 10;
            break;
        case fmt::code_radix:
            a.radix = p[1];
            break;
        default:
            if (fmt::is_data_code(code)) {
                if (reading() && needs_input_width(code) && p[1] == 0) {
                    std::int32_t r = format_error(155);
                    format_ended(a);
                    return r;
                }
                return deliver(a, p, size);
            }
            // No action: codes that are not FormatCode.
            format_error(155);
            format_ended(a);
            return 0;
        }
        p += size;
    }
}

} // extern "C"
