// Formatted item transfer: each list element is paired with the next data
// edit descriptor of the FORMAT, checked against it, given its field width
// and edited into or out of the current record.
#include "format_control.h"
#include "rzv/format_code.h"

#include <cstring>

using namespace rzv;

namespace {

// The kind bit of an item type code.
std::uint8_t type_kind(std::uint8_t t)
{
    if (t >= 1 && t <= 8)
        return fmt::kind_integer;
    if (t >= type_real4 && t <= type_complex16)
        return fmt::kind_real;
    if (is_logical_type(t))
        return fmt::kind_logical;
    if (t == type_character)
        return fmt::kind_character;
    if (t == type_derived)
        return fmt::kind_derived;
    if (t == type_national)
        return fmt::kind_national;
    return 0;
}

// Widths of the descriptors without w, by element length 1, 2, 4, 8, 16.
constexpr std::int32_t width_B[] = {9, 17, 33, 65, 129};
constexpr std::int32_t width_O[] = {4, 7, 12, 23, 44};
constexpr std::int32_t width_Z[] = {3, 5, 9, 17, 33};
constexpr std::int32_t width_I[] = {5, 7, 12, 21, 21};
// Reals by length up to 4, 5-8, 9-16: w, d and e.
constexpr std::int32_t width_real[] = {15, 22, 42};
constexpr std::int32_t realdd[] = {8, 15, 34};
constexpr std::int32_t realee[] = {2, 3, 4};

int length_index(std::int32_t len)
{
    return len <= 1 ? 0 : len <= 2 ? 1 : len <= 4 ? 2 : len <= 8 ? 3 : 4;
}

int real_index(std::int32_t len)
{
    return len <= 4 ? 0 : len <= 8 ? 1 : 2;
}

// The minimal-width routine of an output code (0 none).
std::int32_t minimal_kind(std::uint8_t code)
{
    switch (code) {
    case fmt::code_I:
    case fmt::code_I_m:
        return 1;
    case fmt::code_Z_x:
    case fmt::code_Z_m:
    case fmt::code_Z_w:
    case fmt::code_Z_xm:
        return 2;
    case fmt::code_O_m:
    case fmt::code_O_w:
    case fmt::code_O_x:
    case fmt::code_O_xm:
        return 3;
    case fmt::code_B_x:
    case fmt::code_B_m:
    case fmt::code_B_w:
    case fmt::code_B_xm:
        return 4;
    case fmt::code_F:
    case fmt::code_F_w:
        return 5;
    default:
        return 0;
    }
}

// Sets the descriptor's width; a width beyond one byte is carried in
// field_width.
void set_width(std::uint8_t *desc, std::int32_t w)
{
    desc[1] = static_cast<std::uint8_t>(w > 255 ? 0 : w);
    wa().field_width = w > 255 ? w : 0;
}

// The field width of the current element; the descriptors without w get
// theirs (and d, e) from the item.
std::int32_t field_width()
{
    FormatWorkArea &a = wa();
    std::uint8_t *desc = a.desc_slot;
    std::uint8_t code = desc[0];
    std::int32_t len = a.item_len;
    bool character = a.item_type == type_character;
    a.field_width = 0;
    switch (code) {
    case fmt::code_A:
        return len;
    case fmt::code_A_wide:
        return (desc[1] << 8) | desc[2];
    case fmt::code_Q_count:
    case fmt::code_Q_chars:
        desc[1] = 0;
        return 0;
    case fmt::code_B_0:
    case fmt::code_O_0:
    case fmt::code_Z_0: {
        std::int32_t w;
        if (character)
            w = code == fmt::code_B_0 ? 8 * len + 1 : code == fmt::code_O_0 ? (8 * len + 2) / 3 + 1 : 2 * len + 1;
        else
            w = (code == fmt::code_B_0 ? width_B : code == fmt::code_O_0 ? width_O : width_Z)[length_index(len)];
        set_width(desc, w);
        return w;
    }
    case fmt::code_I_0:
        set_width(desc, width_I[length_index(len)]);
        return desc[1];
    case fmt::code_L_0:
        set_width(desc, 2);
        return 2;
    case fmt::code_F_0:
    case fmt::code_E_0:
    case fmt::code_D_0: {
        int i = real_index(len);
        set_width(desc, width_real[i]);
        desc[2] = static_cast<std::uint8_t>(realdd[i]);
        if (code == fmt::code_E_0)
            desc[3] = static_cast<std::uint8_t>(realee[i]);
        return width_real[i];
    }
    case fmt::code_F_w:
    case fmt::code_D_w:
        desc[2] = static_cast<std::uint8_t>(realdd[real_index(len)]);
        return desc[1];
    case fmt::code_E_w:
        desc[2] = static_cast<std::uint8_t>(realdd[real_index(len)]);
        desc[3] = static_cast<std::uint8_t>(realee[real_index(len)]);
        return desc[1];
    case fmt::code_G_0: {
        std::uint8_t t = a.item_type;
        std::int32_t w;
        if (is_integer_type(t)) {
            w = width_I[length_index(len)];
        } else if (t >= type_real4 && t <= type_complex16) {
            int i = real_index(len);
            w = width_real[i];
            desc[2] = static_cast<std::uint8_t>(realdd[i]);
            desc[3] = static_cast<std::uint8_t>(realee[i]);
        } else if (is_logical_type(t)) {
            w = 2;
        } else {
            w = len;
        }
        set_width(desc, w);
        return w;
    }
    default:
        return desc[1];
    }
}

// Passes over the items after item up to the end of the batch or list.
void pass_over(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    for (;;) {
        if (item[0] & item_list_end)
            a.list_done = 4;
        if (item[0] & (item_batch_end | item_list_end))
            return;
        if (item[0] & item_array) {
            item += ioctl::array_bytes(item[ioctl::at_array_levels], item[ioctl::at_array_groups]);
        } else if (item[1] == type_derived) {
            item = derived_item_end(item);
        } else {
            item += item_size(item);
        }
    }
}

// A mismatch of descriptor and item: true when the transfer goes on with
// the descriptor.
bool mismatch(std::uint8_t *item, bool *failed)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    std::uint8_t code = a.desc_slot[0];
    std::int32_t number = 0;
    if (a.item_type == type_character)
        number = 151;
    else if (a.item_type == type_national)
        number = 163;
    else if (code == fmt::code_national_1 || code == fmt::code_national_2)
        number = 164;
    *failed = true;
    if (number) {
        if (format_error(number))
            pass_over(item);
        return false;
    }
    if (!rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = 152;
        return false;
    }
    a.format_flags2 |= ff2_mismatch;
    *failed = false;
    return true;
}

// No data descriptor for an item with elements: message 162. Reported, it
// ends the batch: the items after item are passed over, so that the end
// of the list still ends the statement.
std::uint8_t *no_descriptor(std::uint8_t *item)
{
    if (!format_error(162))
        return nullptr;
    pass_over(item);
    return reinterpret_cast<std::uint8_t *>(1);
}

// Runs the edit routine on a field of which n characters come from the
// record; SIZE= counts them, or on an error those up to the bad character.
bool edit_field(std::int32_t n)
{
    UnitControlBlock *u = rzv_iuia;
    std::int32_t before = u->size_value;
    bool ok = wa().edit_routine() != 0;
    if (u->size_target) {
        std::int32_t counted = u->size_value - before;
        u->size_value = before + (ok || counted > n ? n : counted);
    }
    return ok;
}

// One input element of width w; false when the statement fails.
bool input_element(std::int32_t w)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    for (;;) {
        std::int32_t room = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
        if (room < 0)
            room = 0;
        if (w <= room) {
            if (!edit_field(w))
                return false;
            a.rec_pos += w;
            return true;
        }
        if (!u->record_done) {
            if (room == 0) {
                if (!next_input_piece())
                    return false;
                continue;
            }
            // Gather the field across the pieces of the record.
            char *span = rzv_ifcg(w);
            if (!span)
                return false;
            std::int32_t have = 0;
            for (;;) {
                std::int32_t r = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
                std::int32_t k = w - have < r ? w - have : r;
                std::memcpy(span + have, a.rec_pos, static_cast<std::size_t>(k));
                a.rec_pos += k;
                have += k;
                if (have == w || u->record_done)
                    break;
                if (!next_input_piece())
                    return false;
            }
            char *saved_pos = a.rec_pos, *saved_end = a.rec_end;
            a.rec_pos = span;
            a.rec_end = span + have;
            if (have < w)
                a.format_flags |= ff_short_field;
            bool ok = edit_field(have);
            a.format_flags &= static_cast<std::uint8_t>(~ff_short_field);
            a.rec_pos = saved_pos;
            a.rec_end = saved_end;
            return ok;
        }
        // The record is complete and shorter than the field.
        if (u->pad == pad_no) {
            format_error(132);
            return false;
        }
        if (u->advance_state == advance_no) {
            u->rec_error = 1;
            if (u->iostat_target || u->eor_branch)
                u->error_no = -2;
            else
                report_unit_error(u, 132, {});
        }
        a.format_flags |= ff_short_field;
        bool ok = edit_field(room);
        a.format_flags &= static_cast<std::uint8_t>(~ff_short_field);
        a.rec_pos += room;
        return ok;
    }
}

// One output element of width w; false when the statement fails.
bool output_element(std::int32_t w, std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    std::int32_t room = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
    if (w > room) {
        if (u->record_done || room <= 0) {
            if (u->record_done) {
                std::int32_t length = u->rec_offset + static_cast<std::int32_t>(a.rec_end - a.rec_start);
                if (length < w) {
                    rzv_ifer(133);
                    return false;
                }
                if (!write_output_record()) {
                    pass_over(item);
                    return false;
                }
                if (!rzv_ifer(132))
                    return false;
                if (rzv_lca.error_continued && a.rec_pos < a.rec_end)
                    *a.rec_pos++ = ' ';
            } else if (!write_output_piece()) {
                pass_over(item);
                return false;
            }
            room = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
        }
        if (w > room && !u->record_done) {
            // The field crosses pieces: edited aside, then copied.
            char *span = rzv_ifcg(w);
            if (!span)
                return false;
            char *saved = a.rec_pos;
            a.rec_pos = span;
            a.edit_routine();
            a.rec_pos = saved;
            std::int32_t done = 0;
            while (done < w) {
                std::int32_t r = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
                std::int32_t k = w - done < r ? w - done : r;
                std::memcpy(a.rec_pos, span + done, static_cast<std::size_t>(k));
                a.rec_pos += k;
                done += k;
                if (a.rec_pos > a.rec_high)
                    a.rec_high = a.rec_pos;
                if (done < w && !write_output_piece()) {
                    pass_over(item);
                    return false;
                }
            }
            return true;
        }
        if (w > room) {
            rzv_ifer(133);
            return false;
        }
    }
    a.edit_routine();
    a.rec_pos += w;
    if (a.rec_pos > a.rec_high)
        a.rec_high = a.rec_pos;
    return true;
}

// The element routine that the traversal calls.
std::uint8_t *RZV_CDECL formatted_elements(std::uint8_t *item)
{
    for (;;) {
        std::uint8_t *r = rzv_isip(item);
        if (r == nullptr || r == reinterpret_cast<std::uint8_t *>(1))
            return r;
        if ((r[0] & item_array) || r[1] == type_derived)
            return r;
        item = r;
    }
}

} // namespace

extern "C" {

RZV_CDECL std::uint8_t *rzv_isip(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    a.item_type = item[1];
    a.item_flags = item[2];
    a.item_dims = item[3];
    a.item_len = read_at<std::int32_t>(item, ioctl::at_item_length);
    a.item_addr = read_at<std::uint8_t *>(item, ioctl::at_item_address);
    bool half = (item[2] & item_half) != 0;
    if (half)
        a.item_len /= 2;
    a.elem_count = item_count(item);
    if (a.item_len < 0)
        a.item_len = 0;
    if (is_complex_type(a.item_type)) {
        a.item_len /= 2;
        a.elem_count *= 2;
    }
    std::int32_t stride = half ? 2 * a.item_len : a.item_len;
    bool any = false;
    bool input = u->direction == dir_read;
    while (a.elem_count > 0) {
        while (a.repeat == 0) {
            if (a.format_flags2 & ff2_no_data)
                return no_descriptor(item);
            if (!a.format_routine())
                return nullptr;
        }
        bool failed = false;
        std::uint8_t code = a.desc_slot[0];
        if (!(fmt::code_info(code).mask & type_kind(a.item_type)) && !mismatch(item, &failed))
            return nullptr;
        (void)failed;
        std::int32_t w = field_width();
        std::int32_t kind = input ? 0 : minimal_kind(code);
        bool minimal = kind && a.desc_slot[1] == 0 && a.field_width == 0;
        if (minimal) {
            w = rzv_ielo(kind, &a);
            set_width(a.desc_slot, w);
        }
        if (a.tab_pending && !rzv_iftc(w))
            return nullptr;
        // Reported, the refused field ends the statement as a stored
        // error does: no field with a wrong mantissa is written.
        if (!input && exponent_form_refused()) {
            if (format_error(155))
                pass_over(item);
            return nullptr;
        }
        bool ok = input ? input_element(w) : output_element(w, item);
        if (minimal)
            set_width(a.desc_slot, 0);
        a.field_width = 0;
        if (!ok)
            return nullptr;
        any = true;
        --a.elem_count;
        --a.repeat;
        a.item_addr = static_cast<const std::uint8_t *>(a.item_addr) + stride;
        if (input && u->advance_state == advance_no && u->rec_error == 1)
            return nullptr;
    }
    if (any && a.repeat == 0) {
        if (!a.format_routine())
            return nullptr;
    }
    if (item[0] & item_list_end)
        a.list_done = 4;
    if (item[0] & (item_batch_end | item_list_end))
        return reinterpret_cast<std::uint8_t *>(1);
    return item + item_size(item);
}

RZV_CDECL std::int32_t rzv_ifct(std::uint8_t *items)
{
    FormatWorkArea &a = wa();
    if ((a.format_flags2 & ff2_no_data) && (items[0] & (item_batch_end | item_list_end)) ==
                                               (item_batch_end | item_list_end))
        a.list_done = 4;
    a.element_routine = formatted_elements;
    std::uint8_t *item = items;
    for (;;) {
        std::uint8_t *r;
        if (item[0] & item_array)
            r = rzv_irpp(item);
        else if (item[1] == type_derived)
            r = rzv_isdp(item);
        else
            r = rzv_isip(item);
        if (!r)
            return 0;
        if (r == reinterpret_cast<std::uint8_t *>(1))
            return rzv_iuia->rec_error != 1 ? 1 : 0;
        item = r;
    }
}

RZV_CDECL std::int32_t rzv_iftc(std::int32_t w)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (!a.tab_pending)
        return 1;
    a.tab_pending = 0;
    std::int32_t distance = a.tab_target - a.tab_origin;
    if (distance == 0)
        return 1;
    note_high_water();
    u->rec_ptr = a.rec_pos;
    if (!u->column_position || !u->column_position(distance, w))
        return 0;
    if (u->access == access_direct || u->file_kind == 8)
        a.rec_start = a.rec_pos;
    else
        reload_record();
    return 1;
}

RZV_CDECL char *rzv_ifcg(std::int32_t n)
{
    FormatWorkArea &a = wa();
    if (n < 256)
        n = 256;
    if (!a.span_buf || a.span_size < n) {
        free_storage(a.span_buf);
        a.span_size = 0;
        UnitControlBlock *u = rzv_iuia;
        rzv_lca.epb.ep_line = u ? u->stmt_line : 0;
        rzv_lca.epb.ep_position = u ? u->stmt_id : 0;
        a.span_buf = static_cast<char *>(get_storage(n));
        if (!a.span_buf)
            return nullptr;
        a.span_size = n;
    }
    std::memset(a.span_buf, ' ', static_cast<std::size_t>(a.span_size));
    return a.span_buf;
}

RZV_CDECL std::int32_t rzv_ifer(std::int32_t number)
{
    UnitControlBlock *u = rzv_iuia;
    if (number == 132 || number == 133) {
        if (u->advance_state == advance_no && (u->iostat_target || u->eor_branch)) {
            u->error_no = -2;
            u->rec_error = 1;
            return 0;
        }
        if (u->advance_state == advance_no && u->direction == dir_read)
            number = 1161;
        if (has_iostat_or_err(u)) {
            u->error_no = number;
            return 0;
        }
    }
    report_unit_error(u, number, {});
    return 1;
}

} // extern "C"
