// List-directed input: values separated by blanks, tabs, commas, slashes
// and record ends, with repeat counts, null values, delimited character
// constants and complex constants, stored into the list elements. A value
// is gathered in the work area's value buffer, where it stays for its
// repetitions.
#include "namelist.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace rzv {
std::int32_t input_error(std::int32_t n, const char *bad);
std::uint8_t *derived_item_end(std::uint8_t *head);
}

namespace {

// Value kinds.
enum : std::uint8_t {
    value_number = 4,
    value_character = 8,
    value_null = 12,
    value_complex = 16,
};

// Transfer status.
enum : std::uint8_t {
    status_reported = 8,
    status_recorded = 24,
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Appends a character to the value buffer.
bool gather(std::int32_t *length, char c)
{
    FormatWorkArea &a = wa();
    if (*length >= a.ld_buf_size) {
        std::int32_t size = a.ld_buf_size + 256 + a.ld_buf_size / 2;
        auto *p = static_cast<char *>(get_storage(size));
        if (!p)
            return false;
        if (a.ld_buf)
            std::memcpy(p, a.ld_buf, static_cast<std::size_t>(*length));
        free_storage(a.ld_buf);
        a.ld_buf = p;
        a.ld_buf_size = size;
    }
    a.ld_buf[(*length)++] = c;
    return true;
}

// rzv_ilne: error number n. Returns 1 when the scan goes on.
std::int32_t scan_error(std::int32_t n)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->error_no = n;
    if (has_iostat_or_err(u)) {
        a.ld_status = status_recorded;
        return 0;
    }
    if (n == 182 || n == 1203) {
        report_unit_error(u, n, {});
        u->error_no = 0;
        return 1;
    }
    report_with_record(n, {});
    a.ld_status = status_reported;
    return 0;
}

// A record of a namelist transfer read in pieces is scanned as one text,
// the pieces joined, so that names and values may span them; while the
// scanner is on that text, the unit's own window ends at joined_unit_end.
char *joined_text = nullptr;
std::int32_t joined_room = 0;
char *joined_unit_end = nullptr;

bool join_pieces()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    joined_unit_end = nullptr;
    if (u->transfer_kind != transfer_namelist || u->record_done)
        return true;
    const std::int64_t at = a.ld_pos - a.rec_start;
    std::int64_t n = 0;
    for (;;) {
        const std::int64_t piece = a.ld_end - a.rec_start;
        if (n + piece > joined_room) {
            const std::int64_t room = (n + piece) + (n + piece) / 2 + 256;
            if (room > 0x7fffffff) {
                a.ld_status = status_recorded;
                return false;
            }
            auto *p = static_cast<char *>(get_storage(static_cast<std::int32_t>(room)));
            if (!p) {
                a.ld_status = status_recorded;
                return false;
            }
            if (n > 0)
                std::memcpy(p, joined_text, static_cast<std::size_t>(n));
            free_storage(joined_text);
            joined_text = p;
            joined_room = static_cast<std::int32_t>(room);
        }
        if (piece > 0)
            std::memcpy(joined_text + n, a.rec_start, static_cast<std::size_t>(piece));
        n += piece;
        if (u->record_done)
            break;
        u->rec_ptr = a.ld_end;
        u->rec_phase = phase_next;
        if (!u->get_record()) {
            a.ld_status = status_recorded;
            return false;
        }
        a.rec_start = u->rec_ptr;
        a.ld_end = u->rec_start_ptr + u->piece_length;
    }
    joined_unit_end = a.ld_end;
    a.rec_start = joined_text;
    a.ld_pos = joined_text + at;
    a.ld_end = joined_text + n;
    return true;
}

// rzv_ilng: the next record or piece; false at the end of the file or on
// failure. *continued tells whether it continues the same record.
bool next_record(bool *continued)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (continued)
        *continued = !u->record_done;
    u->rec_ptr = joined_unit_end ? joined_unit_end : a.ld_end;
    joined_unit_end = nullptr;
    u->rec_phase = phase_next;
    if (!u->get_record()) {
        a.ld_status = status_recorded;
        return false;
    }
    a.rec_start = a.ld_pos = u->rec_ptr;
    a.ld_end = u->rec_start_ptr + u->piece_length;
    return join_pieces();
}

// Converts the text [text, text + n) into the current element part by a
// G descriptor; 1 done (or reported), 0 failed.
std::int32_t convert_text(char *text, std::int32_t n, std::uint8_t code)
{
    FormatWorkArea &a = wa();
    a.desc_slot[0] = code;
    a.desc_slot[1] = static_cast<std::uint8_t>(n > 255 ? 255 : n);
    a.desc_slot[2] = 0;
    a.desc_slot[3] = 0;
    a.cur_desc = a.desc_slot;
    char *saved_pos = a.rec_pos, *saved_end = a.rec_end;
    // A longer value is converted whole.
    a.field_width = n > 255 ? n : 0;
    a.rec_pos = text;
    a.rec_end = text + n;
    std::int32_t r = rzv_iedi();
    a.field_width = 0;
    a.rec_pos = saved_pos;
    a.rec_end = saved_end;
    return r;
}

// rzv_ilno: a number for the current element.
bool store_number()
{
    FormatWorkArea &a = wa();
    a.ld_sep = 4;
    std::uint8_t t = a.item_type;
    std::int32_t n = a.ld_token_len;
    if (is_complex_type(t)) {
        if (!rzv_lca.opt_Rq && !rzv_lca.opt_X && !scan_error(1203))
            return false;
        std::int32_t full = a.ld_item_len;
        a.item_type = static_cast<std::uint8_t>(t - 3);
        a.item_len = full / 2;
        std::int32_t r = convert_text(a.ld_buf, n, edit_G);
        std::memset(static_cast<char *>(const_cast<void *>(a.item_addr)) + full / 2, 0,
                    static_cast<std::size_t>(full / 2));
        a.item_type = t;
        a.item_len = full;
        return r != 0;
    }
    std::uint8_t code = is_integer_type(t) || is_logical_type(t) ? edit_G_w : edit_G;
    return convert_text(a.ld_buf, n, code) != 0;
}

// rzv_ilnc: a complex value from the value buffer (real part first, then
// the imaginary part).
bool store_complex()
{
    FormatWorkArea &a = wa();
    a.ld_sep = 4;
    std::uint8_t t = a.item_type;
    std::int32_t full = a.ld_item_len;
    const void *addr = a.item_addr;
    a.item_type = static_cast<std::uint8_t>(t - 3);
    a.item_len = full / 2;
    std::int32_t r = convert_text(a.ld_buf, a.ld_re_len, edit_G);
    if (r) {
        a.item_addr = static_cast<const char *>(addr) + full / 2;
        r = convert_text(a.ld_buf + a.ld_re_len, a.ld_im_len, edit_G);
    }
    a.item_addr = addr;
    a.item_type = t;
    a.item_len = full;
    return r != 0;
}

// rzv_ilnl: the character value in the value buffer into the element; a
// non-character counted item takes as many elements as the value needs.
void store_characters()
{
    FormatWorkArea &a = wa();
    std::int32_t n = a.ld_token_len;
    std::int32_t len = a.item_len;
    char *dest = static_cast<char *>(const_cast<void *>(a.item_addr));
    std::int32_t elements = 1;
    if (a.item_type != type_character && a.ld_count_kind == 8 && len > 0 && a.ld_repeat == 0) {
        elements = (n + len - 1) / len;
        if (elements < 1)
            elements = 1;
        if (elements > a.elem_count)
            elements = a.elem_count;
    }
    std::int32_t room = len * elements;
    std::int32_t k = n < room ? n : room;
    std::memcpy(dest, a.ld_buf, static_cast<std::size_t>(k));
    std::memset(dest + k, ' ', static_cast<std::size_t>(room - k));
    // The further elements taken.
    a.elem_count -= elements - 1;
    a.ld_items_done += elements - 1;
    a.item_addr = dest + len * (elements - 1);
}

// rzv_iln1: a delimited character constant from the scan position.
bool delimited()
{
    FormatWorkArea &a = wa();
    a.ld_sep = 4;
    char delim = *a.ld_pos++;
    std::int32_t n = 0;
    for (;;) {
        if (a.ld_pos >= a.ld_end) {
            if (!next_record(nullptr))
                return false;
            continue;
        }
        char c = *a.ld_pos++;
        if (c == delim) {
            // A doubled delimiter may span two pieces of a record.
            while (a.ld_pos >= a.ld_end && !rzv_iuia->record_done)
                if (!next_record(nullptr))
                    return false;
            if (a.ld_pos < a.ld_end && *a.ld_pos == delim) {
                ++a.ld_pos;
            } else {
                break;
            }
        }
        if (!gather(&n, c))
            return false;
    }
    a.ld_token_len = n;
    return true;
}

// rzv_ilnp: a complex constant from the scan position (after the left
// parenthesis).
bool complex_constant()
{
    FormatWorkArea &a = wa();
    if (!is_complex_type(a.item_type))
        return scan_error(184) && false;
    a.ld_sep = 4;
    ++a.ld_pos;
    std::int32_t n = 0;
    // Real part.
    for (;;) {
        while (a.ld_pos < a.ld_end && is_blank(*a.ld_pos))
            ++a.ld_pos;
        if (a.ld_pos < a.ld_end)
            break;
        if (rzv_iuia->record_done)
            return scan_error(184) && false;
        if (!next_record(nullptr))
            return false;
    }
    bool fixed = false;
    for (;;) {
        if (a.ld_pos >= a.ld_end) {
            bool continued = !rzv_iuia->record_done;
            if (!continued)
                fixed = true;
            if (!next_record(nullptr))
                return false;
            continue;
        }
        char c = *a.ld_pos;
        if (c == ',')
            break;
        if (c == ')')
            return scan_error(184) && false;
        ++a.ld_pos;
        if (is_blank(c))
            fixed = true;
        else if (!fixed && !gather(&n, c))
            return false;
    }
    a.ld_re_len = n;
    if (n == 0)
        return scan_error(184) && false;
    ++a.ld_pos;
    // Imaginary part.
    for (;;) {
        while (a.ld_pos < a.ld_end && is_blank(*a.ld_pos))
            ++a.ld_pos;
        if (a.ld_pos < a.ld_end)
            break;
        if (!next_record(nullptr))
            return false;
    }
    fixed = false;
    for (;;) {
        if (a.ld_pos >= a.ld_end) {
            if (rzv_iuia->record_done)
                return scan_error(184) && false;
            if (!next_record(nullptr))
                return false;
            continue;
        }
        char c = *a.ld_pos++;
        if (c == ')')
            break;
        if (is_blank(c))
            fixed = true;
        else if (!fixed && !gather(&n, c))
            return false;
    }
    a.ld_im_len = n - a.ld_re_len;
    if (a.ld_im_len == 0)
        return scan_error(184) && false;
    return store_complex();
}

bool ends_token(char c)
{
    return is_blank(c) || c == ',' || c == '/';
}

// rzv_il_r: the repeated value for the current element.
bool repeated()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    --a.ld_repeat;
    std::uint8_t t = a.item_type;
    switch (a.ld_value_kind) {
    case value_number:
        if (t == type_character)
            return scan_error(180) != 0;
        return store_number();
    case value_character:
        if (t != type_character && !scan_error(182))
            return false;
        store_characters();
        return true;
    case value_complex:
        if (!is_complex_type(t))
            return scan_error(184) != 0;
        return store_complex();
    default:
        ++u->extra_value_3;
        return true;
    }
}

// One element: scans and stores a value; false when the transfer stops.
// *stop is set after a slash.
bool element(bool *stop)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    bool character = a.item_type == type_character;
    if (a.ld_repeat > 0)
        return repeated();
    bool after_repeat = false;
    for (;;) {
        while (a.ld_pos < a.ld_end && is_blank(*a.ld_pos))
            ++a.ld_pos;
        if (a.ld_pos >= a.ld_end) {
            if (after_repeat) {
                a.ld_value_kind = value_null;
                ++u->extra_value_3;
                return true;
            }
            if (!next_record(nullptr))
                return false;
            a.ld_value_kind = value_null;
            continue;
        }
        char c = *a.ld_pos;
        if (c == '\'' || c == '"') {
            if (!character && !scan_error(182))
                return false;
            a.ld_value_kind = value_character;
            if (!delimited())
                return false;
            // A separator or the record's end must follow the constant.
            if (a.ld_pos < a.ld_end && !ends_token(*a.ld_pos))
                return scan_error(180) != 0;
            store_characters();
            return true;
        }
        if (c == '(' && !character) {
            a.ld_value_kind = value_complex;
            return complex_constant();
        }
        if (c == '*' && !character)
            return scan_error(185) && false;
        if (c == ',' && !after_repeat) {
            ++a.ld_pos;
            if (a.ld_sep == 8) {
                a.ld_value_kind = value_null;
                ++u->extra_value_3;
                return true;
            }
            a.ld_sep = 8;
            continue;
        }
        if (c == ',' && after_repeat) {
            a.ld_value_kind = value_null;
            ++u->extra_value_3;
            return true;
        }
        if (c == '/') {
            ++a.ld_pos;
            a.ld_slash = 8;
            *stop = true;
            return true;
        }
        // A value text up to the next separator.
        std::int32_t n = 0;
        bool digits_only = true;
        for (;;) {
            if (a.ld_pos >= a.ld_end) {
                // A record read in pieces continues the value.
                if (rzv_iuia->record_done)
                    break;
                if (!next_record(nullptr))
                    return false;
                continue;
            }
            char d = *a.ld_pos;
            if (ends_token(d))
                break;
            if (d == '*' && !after_repeat && (!character || (digits_only && n > 0))) {
                // A repeat count.
                a.ld_sep = 4;
                std::int32_t count = 0;
                bool ok = true;
                for (std::int32_t i = 0; i < n; ++i) {
                    if (a.ld_buf[i] < '0' || a.ld_buf[i] > '9' || count > 214748364)
                        ok = false;
                    else
                        count = count * 10 + (a.ld_buf[i] - '0');
                }
                ++a.ld_pos;
                if (!ok || count < 1)
                    return scan_error(185) && false;
                a.ld_repeat = count - 1;
                after_repeat = true;
                n = -1;
                break;
            }
            if (d < '0' || d > '9')
                digits_only = false;
            if (!gather(&n, d))
                return false;
            ++a.ld_pos;
        }
        if (n < 0) {
            // After the asterisk: a blank or the end of a complete record
            // gives nulls; a record read in pieces continues.
            while (a.ld_pos >= a.ld_end && !u->record_done)
                if (!next_record(nullptr))
                    return false;
            if (a.ld_pos >= a.ld_end || is_blank(*a.ld_pos)) {
                if (a.ld_pos < a.ld_end)
                    ++a.ld_pos;
                a.ld_value_kind = value_null;
                ++u->extra_value_3;
                return true;
            }
            continue;
        }
        a.ld_token_len = n;
        if (character) {
            a.ld_sep = 4;
            a.ld_value_kind = value_character;
            store_characters();
            return true;
        }
        a.ld_value_kind = value_number;
        return store_number();
    }
}

// rzv_iled: the elements of the current item.
bool item_elements()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    while (a.elem_count >= 1) {
        a.ld_status = 0;
        bool stop = false;
        bool ok = element(&stop);
        if (!ok || a.ld_status == status_reported || a.ld_status == status_recorded)
            return false;
        if (stop) {
            u->extra_value_3 += a.elem_count;
            return true;
        }
        --a.elem_count;
        ++a.ld_items_done;
        a.item_addr = static_cast<const char *>(a.item_addr) + a.ld_item_len;
    }
    return true;
}

// Elements of an item passed over after a slash.
std::int32_t item_elements_count(const std::uint8_t *item)
{
    if (item[0] & item_array) {
        std::int32_t total = 1;
        for (int d = 0; d < item[ioctl::at_array_levels]; ++d)
            total *= read_at<std::int32_t>(item, ioctl::at_array_counts + 4 * d);
        return total * item[ioctl::at_array_groups];
    }
    if (item[1] == type_derived)
        return (item[2] & item_counted) ? read_at<std::int32_t>(item, ioctl::at_derived_count) : 1;
    return item_count(item);
}

} // namespace

namespace rzv {

void report_with_record(std::int32_t n, std::initializer_list<ErrorInsert> inserts)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    ErrorParameterBlock &b = rzv_lca.epb;
    static RecordPosition record;
    record.text = a.rec_start;
    record.length = static_cast<std::int32_t>(a.ld_end - a.rec_start);
    record.column = static_cast<std::int32_t>(a.ld_pos - a.rec_start);
    record.relative = 0;
    start_error_report(b, n);
    b.ep_flags = ep_unit_error | ep_position_lines;
    b.ep_unit_block = u;
    b.ep_line = u->stmt_line;
    b.ep_position = u->stmt_id;
    b.ep_record_info = nullptr;
    b.ep_record_text = &record;
    std::int32_t k = 0;
    for (const ErrorInsert &i : inserts)
        if (k < 4)
            b.ep_inserts[k++] = i;
    b.ep_inserts[k++] = the_unit;
    b.ep_insert_count = k;
    rzv_lca.error_monitor(&b.ep_number);
}

bool list_next_record()
{
    return next_record(nullptr);
}

bool list_store_number()
{
    return store_number();
}

bool list_store_hexadecimal()
{
    wa().ld_sep = 4;
    return convert_text(wa().ld_buf, wa().ld_token_len, edit_Z) != 0;
}

bool list_delimited()
{
    return delimited();
}

bool list_complex_constant()
{
    return complex_constant();
}

bool list_store_complex()
{
    return store_complex();
}

bool list_gather(std::int32_t *length, char c)
{
    return gather(length, c);
}

void list_input_start()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    a.ld_repeat = 0;
    a.ld_batch_routine = rzv_ildi;
    a.edit_routine = rzv_iedi;
    a.ld_sep = 8;
    a.ld_saved = 4;
    a.ld_value_kind = value_null;
    a.ld_pos = a.rec_pos;
    a.rec_start = u->rec_start_ptr;
    a.ld_end = u->rec_start_ptr + u->piece_length;
    joined_unit_end = nullptr;
}

bool list_join_pieces()
{
    return join_pieces();
}

char *list_unit_position()
{
    return joined_unit_end ? joined_unit_end : wa().ld_pos;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::uint8_t *rzv_ilip(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    for (;;) {
        if (a.ld_slash == 8) {
            u->extra_value_3 += item_count(item);
        } else {
            std::int32_t len = read_at<std::int32_t>(item, ioctl::at_item_length);
            if (len < 0)
                len = 0;
            a.item_type = item[1];
            a.ld_item_len = len;
            a.item_len = (item[2] & item_half) ? len / 2 : len;
            a.item_addr = a.ld_addr = read_at<std::uint8_t *>(item, ioctl::at_item_address);
            a.ld_count_kind = (item[2] & item_counted) ? 8 : 4;
            a.elem_count = item_count(item);
            if (!item_elements())
                return nullptr;
        }
        if (std::uint8_t *stop = end_scalar_item(a, item))
            return stop;
    }
}

RZV_CDECL std::int32_t rzv_ildi(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    a.element_routine = rzv_ilip;
    for (;;) {
        std::uint8_t *next;
        bool special = (item[0] & item_array) || item[1] == type_derived;
        if (special && a.ld_slash == 8) {
            u->extra_value_3 += item_elements_count(item);
            if (item[0] & item_list_end)
                a.list_done = 4;
            if (item[0] & (item_batch_end | item_list_end))
                return 1;
            if (item[0] & item_array)
                next = item + ioctl::array_bytes(item[ioctl::at_array_levels], item[ioctl::at_array_groups]);
            else
                next = derived_item_end(item);
        } else if (item[0] & item_array) {
            next = rzv_irpp(item);
        } else if (item[1] == type_derived) {
            next = rzv_isdp(item);
        } else {
            next = rzv_ilip(item);
        }
        if (!next)
            return 0;
        if (next == reinterpret_cast<std::uint8_t *>(1))
            return 1;
        item = next;
    }
}

} // extern "C"
