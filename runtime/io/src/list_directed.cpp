// List-directed READ, WRITE and PRINT: the statement entry rzv_ilst and
// list-directed output.
#include "rzv/parallel.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

// Layout tables by value type code (index 0 unused).
constexpr std::uint8_t eww_tbl[27] = {0, 4, 6, 11, 20, 3, 5, 10, 20, 16, 23, 44, 16, 23, 44, 1, 1,
                                      0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
constexpr std::uint8_t edd_tbl[27] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 9, 16, 35, 9, 16, 35, 1, 1,
                                      0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
constexpr std::uint8_t eww_tbl_lh[27] = {0, 5, 7, 12, 21, 4, 8, 11, 21, 15, 25, 44, 16, 23, 44, 2, 2,
                                         0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
constexpr std::uint8_t edd_tbl_lh[27] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 6, 15, 35, 6, 15, 35, 1, 1,
                                         0, 0, 0, 0, 0, 0, 0, 0, 1, 1};

std::uint8_t edo_lh(std::uint8_t t)
{
    if (is_integer_type(t))
        return edit_I_m;
    if (t == type_real4 || t == type_real8 || t == type_complex4 || t == type_complex8)
        return edit_G;
    if (t == type_real16 || t == type_complex16)
        return edit_G_e;
    if (t == type_logical1 || t == type_logical4)
        return edit_L;
    if (t == 17)
        return 17;
    if (t == 18 || t == 20 || t == 21 || t == 24 || t == 25)
        return 16;
    return 0;
}

// Message 133: 0 when stored, 1 when reported.
std::int32_t too_long()
{
    UnitControlBlock *u = rzv_iuia;
    if (has_iostat_or_err(u)) {
        u->error_no = 133;
        return 0;
    }
    report_unit_error(u, 133, {});
    return 1;
}

bool pieces()
{
    return !rzv_iuia->record_done;
}

std::int32_t column()
{
    UnitControlBlock *u = rzv_iuia;
    return u->rec_offset + static_cast<std::int32_t>(wa().ld_out_pos - u->rec_start_ptr);
}

// The record limit of the unit: RECL, 80 under option BL without RECL=,
// else unlimited.
std::int64_t record_limit()
{
    UnitControlBlock *u = rzv_iuia;
    return u->recl_given ? u->recl : (rzv_lca.opt_BL ? 80 : 0x7fffffff);
}

// The longest value a new record holds: an internal file's record less its
// blank first column (none under option F), else the limit less 1.
std::int64_t record_capacity()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->file_kind == 8)
        return u->piece_space - (rzv_lca.opt_F ? 0 : 1);
    return record_limit() - 1;
}

// The value continues the current record written in pieces.
bool fits_in_pieces(std::int32_t n)
{
    return rzv_iuia->file_kind != 8 && pieces() && column() + n <= record_limit();
}

} // namespace

namespace rzv {

void list_window(bool skip_column)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    a.rec_start = u->rec_start_ptr;
    a.ld_end = u->rec_start_ptr + u->piece_space;
    std::int32_t limit = 0x7fffffff;
    if (rzv_lca.opt_BL && !u->recl_given)
        limit = 80;
    if (u->piece_space > limit - u->rec_offset)
        a.ld_end = u->rec_start_ptr + (limit - u->rec_offset > 0 ? limit - u->rec_offset : 0);
    a.ld_out_pos = u->rec_ptr + (skip_column ? 1 : 0);
    if (a.ld_out_pos > a.ld_end)
        a.ld_out_pos = a.ld_end;
}

} // namespace rzv

namespace {

// Writes the current piece of a record written in pieces.
bool write_piece()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->rec_ptr = a.ld_out_pos;
    u->rec_phase = phase_next;
    if (!u->put_record())
        return false;
    list_window(false);
    return true;
}

} // namespace

namespace rzv {

// rzv_iloc: ends the current record and starts the next.
bool list_new_record(bool continued)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    bool was_pieces = pieces();
    u->rec_ptr = a.ld_out_pos;
    u->record_done = 1;
    u->rec_phase = phase_next;
    if (!u->put_record())
        return false;
    list_window(!(was_pieces || continued || rzv_lca.opt_BL || (u->file_kind == 8 && rzv_lca.opt_F)));
    return true;
}

// Copies characters, continuing in new records as needed.
bool list_characters(const char *text, std::int32_t n, bool continued)
{
    FormatWorkArea &a = wa();
    while (n > 0) {
        std::int32_t room = static_cast<std::int32_t>(a.ld_end - a.ld_out_pos);
        if (room <= 0) {
            // A record in pieces that has reached its limit is ended.
            bool piece = pieces() && column() < record_limit();
            if (piece ? !write_piece() : !list_new_record(continued))
                return false;
            room = static_cast<std::int32_t>(a.ld_end - a.ld_out_pos);
            if (room <= 0)
                return too_long() == 0 ? false : false;
            continue;
        }
        std::int32_t k = n < room ? n : room;
        std::memcpy(a.ld_out_pos, text, static_cast<std::size_t>(k));
        a.ld_out_pos += k;
        text += k;
        n -= k;
    }
    return true;
}

// The value placer: text of n characters at the output position, on a new
// record when it does not fit. 0 failed.
bool list_place(const char *text, std::int32_t n)
{
    FormatWorkArea &a = wa();
    std::int32_t room = static_cast<std::int32_t>(a.ld_end - a.ld_out_pos);
    if (n <= room) {
        std::memcpy(a.ld_out_pos, text, static_cast<std::size_t>(n));
        a.ld_out_pos += n;
        return true;
    }
    if (fits_in_pieces(n))
        return list_characters(text, n, false);
    if (n > record_capacity()) {
        too_long();
        return false;
    }
    if (!list_new_record(false))
        return false;
    return list_characters(text, n, false);
}

// The separator after a value.
bool list_separator()
{
    FormatWorkArea &a = wa();
    if (a.ld_out_pos >= a.ld_end) {
        if (!pieces())
            return true;
        if (!write_piece())
            return false;
    }
    *a.ld_out_pos = static_cast<char>(a.ld_sep_char);
    if (!rzv_lca.opt_BL)
        ++a.ld_out_pos;
    return true;
}

} // namespace rzv

namespace {

// One character element.
bool character_value(const char *p, std::int32_t len)
{
    FormatWorkArea &a = wa();
    char delim = static_cast<char>(a.ld_delim);
    if (delim == ' ') {
        if (!list_characters(p, len, true))
            return false;
        if (!rzv_lca.opt_X)
            a.ld_char_pending = 1;
        return true;
    }
    if (a.ld_out_pos >= a.ld_end && !list_new_record(false))
        return false;
    if (!list_characters(&delim, 1, true))
        return false;
    const char *start = p;
    for (std::int32_t i = 0; i < len; ++i) {
        if (p[i] == delim) {
            if (!list_characters(start, static_cast<std::int32_t>(p + i + 1 - start), true))
                return false;
            start = p + i;
        }
    }
    if (!list_characters(start, static_cast<std::int32_t>(p + len - start), true))
        return false;
    if (!list_characters(&delim, 1, true))
        return false;
    if (!list_separator())
        return false;
    // The blank after a delimited value is kept under option BL too, so
    // that the next value does not start over it.
    if (rzv_lca.opt_BL && a.ld_out_pos < a.ld_end)
        ++a.ld_out_pos;
    return true;
}

// The digits of a REAL(8) conversion make a value beyond the largest one
// that reads back (HUGE plus half its last place).
bool rounds_past_huge(const ConversionRecord &r)
{
    static constexpr char edge[] = "17976931348623158079";
    if (r.length != 8 || r.exponent != 309 || r.count <= 0)
        return false;
    std::size_t n = r.count < 20 ? static_cast<std::size_t>(r.count) : 20;
    return std::memcmp(r.digits, edge, n) > 0;
}

// The REAL of format F held in bytes, as a long double; false, with nothing
// loaded, for an infinity or a NaN, told by their exponent bits: arithmetic
// on them raises the invalid operation, which traps under -NRtrap.
template <class F, class W> bool finite_value(const unsigned char *bytes, int exponent_at, W exponent_max, long double *x)
{
    W w;
    std::memcpy(&w, bytes, sizeof w);
    if ((w >> exponent_at & exponent_max) == exponent_max)
        return false;
    F f;
    std::memcpy(&f, bytes, sizeof f);
    *x = f;
    return true;
}

// Edits the current element (item_addr, item_type, item_len set) into the
// buffer; its text without blanks.
std::int32_t edit_value(char *buffer, char **text)
{
    FormatWorkArea &a = wa();
    const LibraryCommonArea &l = rzv_lca;
    std::uint8_t t = a.item_type;
    std::uint8_t idx = t < sizeof eww_tbl ? t : 0;
    bool bl = l.opt_BL != 0;
    bool real = is_real_type(t) || is_complex_type(t);
    bool quad = t == type_real16 || t == type_complex16;
    std::uint8_t *desc = a.desc_slot;
    if (!bl) {
        desc[0] = static_cast<std::uint8_t>((real ? 1 : 0) + 17 + (quad ? 1 : 0));
        desc[1] = eww_tbl[idx];
        desc[2] = edd_tbl[idx];
        desc[3] = quad ? 4 : 0;
        a.scale_factor = real ? 1 : 0;
    } else {
        desc[0] = edo_lh(t);
        desc[1] = eww_tbl_lh[idx];
        desc[2] = edd_tbl_lh[idx];
        desc[3] = quad ? 4 : 0;
        a.scale_factor = quad ? 1 : 0;
    }
    if (real) {
        int length = a.item_len <= 4 ? 4 : a.item_len == 8 ? 8 : 16;
        unsigned char bytes[16] = {};
        std::memcpy(bytes, a.item_addr, static_cast<std::size_t>(length));
        bytes[length - 1] &= 0x7f;
        bool zero = true;
        for (int i = 0; i < length; ++i)
            if (bytes[i])
                zero = false;
        bool special = false;
        long double x = 0;
        if (length == 4) {
            special = !finite_value<float, std::uint32_t>(bytes, 23, 0xffu, &x);
        } else if (length == 8) {
            special = !finite_value<double, std::uint64_t>(bytes, 52, 0x7ffu, &x);
        } else {
            std::uint32_t hi;
            std::memcpy(&hi, bytes + 12, 4);
            special = ((hi >> 16) & 0x7fff) == 0x7fff;
        }
        if (!special) {
            if (!quad) {
                int d = edd_tbl[idx];
                long double limit = 1;
                for (int i = 0; i < d; ++i)
                    limit *= 10;
                if (!bl) {
                    if ((x >= 0.1L && x < limit) || (zero && l.opt_X)) {
                        desc[0] = edit_G;
                        a.scale_factor = 0;
                    } else {
                        desc[0] = edit_E;
                        a.scale_factor = 1;
                        desc[1] = static_cast<std::uint8_t>(eww_tbl[idx] - 1);
                        desc[2] = static_cast<std::uint8_t>(edd_tbl[idx] - 1);
                    }
                } else {
                    desc[0] = edit_G;
                    if (zero)
                        desc[2] = static_cast<std::uint8_t>(desc[2] + 1);
                }
            } else {
                // REAL(16): the E form below 0.1 or from 10^35 on.
                ConversionRecord r{};
                char digits[64];
                r.length = 16;
                r.value = bytes;
                r.digits = digits;
                r.mode = mode_E;
                r.wanted = 36;
                rzv_iroc(&r);
                bool small = zero || r.exponent < 0;
                bool large = !zero && r.exponent > 35;
                bool e_form = (small || large) && !(zero && (bl || l.opt_X));
                if (e_form) {
                    desc[0] = edit_E_e;
                    desc[1] = 43;
                    desc[2] = 34;
                    a.scale_factor = 1;
                } else {
                    desc[0] = edit_G_e;
                    desc[1] = 44;
                    desc[2] = 35;
                    a.scale_factor = 0;
                }
            }
        }
    }
    a.cur_desc = desc;
    std::int32_t w = desc[1];
    char *saved = a.rec_pos;
    const void *value = a.item_addr;
    std::uint64_t cut;
    // The field starts one character in, leaving room for an exponent
    // letter put back in front of a field that fills its width.
    char *field = buffer + 1;
    for (int steps = 0;; ++steps) {
        a.rec_pos = field;
        a.out_digit_count = 0;
        a.edit_routine();
        // Digits of a REAL(8) that round past HUGE would read back as an
        // overflow: they are cut instead, the value stepping toward zero.
        if (!(real && a.item_len == 8 && rounds_past_huge(a.conv)) || steps == 16)
            break;
        std::memcpy(&cut, a.item_addr, 8);
        --cut;
        a.item_addr = &cut;
    }
    a.item_addr = value;
    a.rec_pos = saved;
    std::int32_t start = 1, end = w + 1;
    bool trim = !bl || quad || is_complex_type(t) || t > 16;
    if (trim) {
        while (start < end && buffer[start] == ' ')
            ++start;
        while (end > start && buffer[end - 1] == ' ')
            --end;
    }
    if (bl && (t == type_real8 || t == type_complex8))
        for (std::int32_t i = start; i < end; ++i)
            if (buffer[i] == 'E' || buffer[i] == 'e')
                buffer[i] = buffer[i] == 'E' ? 'D' : 'd';
    // A three-digit exponent of a REAL(8) value gets its letter back.
    if (!bl && !l.opt_X && (t == type_real8 || t == type_complex8) && desc[0] == edit_E &&
        a.out_digit_count == 3 && end - start > 4) {
        char *p = buffer + end - 4;
        std::memmove(buffer + start - 1, buffer + start, static_cast<std::size_t>(p - (buffer + start)));
        --start;
        *(p - 1) = upper_letters() ? 'E' : 'e';
    }
    *text = buffer + start;
    return end - start;
}

bool numeric_element()
{
    FormatWorkArea &a = wa();
    char buffer[300];
    std::memset(buffer, ' ', sizeof buffer);
    if (a.ld_char_pending == 1) {
        if (!(a.ld_out_pos >= a.ld_end && !pieces())) {
            if (!list_separator())
                return false;
            if (rzv_lca.opt_BL)
                ++a.ld_out_pos;
        }
        a.ld_char_pending = 0;
    }
    if (is_complex_type(a.item_type)) {
        std::uint8_t t = a.item_type;
        const std::uint8_t *p = static_cast<const std::uint8_t *>(a.item_addr);
        std::int32_t half = a.item_len / 2;
        a.item_type = static_cast<std::uint8_t>(t - 3);
        a.item_len = half;
        char *text;
        std::int32_t n = edit_value(buffer, &text);
        char re[300];
        std::memcpy(re, text, static_cast<std::size_t>(n));
        a.item_addr = p + half;
        std::memset(buffer, ' ', sizeof buffer);
        char *text2;
        std::int32_t n2 = edit_value(buffer, &text2);
        a.item_addr = p;
        a.item_type = t;
        a.item_len = half * 2;
        char whole[620];
        std::int32_t k = 0;
        if (rzv_lca.opt_BL)
            whole[k++] = ' ';
        whole[k++] = '(';
        std::memcpy(whole + k, re, static_cast<std::size_t>(n));
        k += n;
        whole[k++] = ',';
        std::int32_t first = k;
        std::memcpy(whole + k, text2, static_cast<std::size_t>(n2));
        k += n2;
        whole[k++] = ')';
        // A constant longer than a record ends it after the comma.
        std::int32_t room = static_cast<std::int32_t>(a.ld_end - a.ld_out_pos);
        bool split = k > room && k > record_capacity() && !fits_in_pieces(k);
        if (split ? !list_place(whole, first) || !list_place(whole + first, k - first) : !list_place(whole, k))
            return false;
        return list_separator();
    }
    char *text;
    std::int32_t n = edit_value(buffer, &text);
    if (!list_place(text, n))
        return false;
    return list_separator();
}

} // namespace

namespace rzv {

bool list_character_element(const char *text, std::int32_t length)
{
    return character_value(text, length);
}

bool list_numeric_element()
{
    return numeric_element();
}

void take_statement_targets(UnitControlBlock *u, const std::uint8_t *control)
{
    u->iostat_target = read_at<void *>(control, ioctl::at_iostat);
    u->iostat_typed = control[ioctl::at_flags_a] & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(control, ioctl::at_err);
    u->end_branch = read_at<std::int32_t>(control, ioctl::at_end);
}

void start_record_transfer(UnitControlBlock *u)
{
    FormatWorkArea &a = wa();
    a.radix = 0;
    a.edit_modes = 0;
    a.format_flags2 = 0;
    a.scale_factor = 0;
    a.desc_slot[2] = 0;
    a.rec_pos = u->rec_ptr;
    a.list_done = 0;
    a.stmt_failed = 0;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::uint8_t *rzv_ilor(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    for (;;) {
        std::uint8_t type = item[1];
        std::int32_t len = read_at<std::int32_t>(item, ioctl::at_item_length);
        if (len < 0)
            len = 0;
        std::uint8_t *addr = read_at<std::uint8_t *>(item, ioctl::at_item_address);
        std::int32_t count = item_count(item);
        a.ld_count_kind = (item[2] & item_counted) ? 8 : 4;
        a.ld_item_len = len;
        for (std::int32_t i = 0; i < count; ++i) {
            a.item_type = type;
            a.item_len = (item[2] & item_half) ? len / 2 : len;
            a.item_addr = addr + static_cast<std::int64_t>(i) * len;
            bool ok = type == type_character ? character_value(static_cast<const char *>(a.item_addr), a.item_len)
                                             : numeric_element();
            if (!ok)
                return nullptr;
        }
        if (std::uint8_t *stop = end_scalar_item(a, item))
            return stop;
    }
}

RZV_CDECL std::int32_t rzv_ildo(std::uint8_t *item)
{
    FormatWorkArea &a = wa();
    a.element_routine = rzv_ilor;
    for (;;) {
        std::uint8_t *next;
        if (item[0] & item_array)
            next = rzv_irpp(item);
        else if (item[1] == type_derived)
            next = rzv_isdp(item);
        else
            next = rzv_ilor(item);
        if (!next)
            return 0;
        if (next == reinterpret_cast<std::uint8_t *>(1))
            return 1;
        item = next;
    }
}

} // extern "C"

namespace {

// The end of a list-directed WRITE: the last record.
bool finish_output()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (!rzv_lca.opt_BL && a.ld_out_pos > a.rec_start && a.ld_out_pos[-1] == ' ' && !a.ld_char_pending &&
        (a.ld_out_pos != a.rec_pos || a.item_addr != a.ld_first_addr))
        --a.ld_out_pos;
    u->rec_ptr = a.ld_out_pos;
    u->rec_phase = phase_end;
    return u->put_record() != 0;
}

bool finish_input()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->rec_ptr = a.ld_pos;
    u->rec_phase = phase_end;
    return u->get_record() != 0;
}

std::int32_t complete()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->error_no != 0)
        return rzv_lca.statement_error_end();
    rzv_lca.statement_end();
    return 0;
}

std::int32_t end_statement()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->rec_phase = phase_end;
    bool ok = u->direction == dir_read ? finish_input() : finish_output();
    (void)a;
    if (!ok)
        return rzv_lca.statement_error_end();
    return complete();
}

std::int32_t failed()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    a.stmt_failed = 1;
    if (u->error_no != 1 && u->error_no != -1) {
        if (u->direction == dir_read)
            finish_input();
        else
            finish_output();
    }
    return rzv_lca.statement_error_end();
}

std::int32_t transfer(std::uint8_t *items)
{
    FormatWorkArea &a = wa();
    if (!a.ld_batch_routine(items))
        return failed();
    if (a.list_done)
        return end_statement();
    return 0;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_ilst(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    if (first_statement_call(control) && refuse_recursive_statement(control))
        return 0;
    FormatWorkArea &a = wa();
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t flags_a = control[0];
    if (flags_a & ioctl::a_end_only) {
        if (a.stmt_failed)
            return 0;
        return end_statement();
    }
    if (!(flags_a & ioctl::a_first_call)) {
        if (a.stmt_failed)
            return 0;
        return transfer(control);
    }
    if (is_keyed_transfer(control))
        return refuse_keyed(control);
    std::uint8_t flags_b = control[ioctl::at_flags_b];
    bool extended = (flags_b & ioctl::b_extended) != 0;
    a.ld_char_pending = 0;
    std::int32_t r = l.unit_lookup(control, lookup_transfer);
    if (r != 1) {
        a.stmt_failed = 1;
        rzv_iist(control, r);
        if (extended) {
            auto *advance = read_at<std::uint8_t *>(control, ioctl::at_advance);
            if (advance) {
                auto *text = read_at<char *>(advance, ioctl::advance_text);
                if (text)
                    *text = 0;
                std::memset(advance + ioctl::advance_length, 0, 4);
                if (flags_a & ioctl::a_typed_targets)
                    std::memset(advance + ioctl::advance_size, 0, 4);
                else if (auto *size = read_at<std::int32_t *>(advance, ioctl::advance_size))
                    *size = 0;
            }
            if (auto *unfilled = read_at<std::int32_t *>(control, ioctl::at_unfilled))
                *unfilled = 0;
        }
        return read_at<std::int32_t>(control, ioctl::at_err) ? 2 : 0;
    }
    UnitControlBlock *u = rzv_iuia;
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    l.io_statement_active = 1;
    bool read = (flags_b & ioctl::b_transfer_kind) == ioctl::kind_read;
    u->direction = read ? dir_read : dir_write;
    u->cur_stmt = read ? stmt_read : stmt_write;
    if (read)
        l.last_record_length = 0;
    u->cur_form = form_formatted;
    u->transfer_kind = 8;
    take_statement_targets(u, control);
    u->extra_value_3 = 0;
    if (extended)
        u->extra_target_3 = read_at<std::int32_t *>(control, ioctl::at_unfilled);
    std::uint8_t previous = u->last_stmt;
    if (!rzv_iscf(control)) {
        a.stmt_failed = 1;
        return l.statement_error_end();
    }
    // A unit connected by the preparation has its carriage control now.
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    start_record_transfer(u);
    a.ld_slash = 4;
    a.ld_items_done = 0;
    if (read) {
        list_input_start();
    } else {
        a.ld_batch_routine = rzv_ildo;
        a.edit_routine = rzv_iedo;
        a.ld_delim = u->delim == delim_none ? ' ' : u->delim == delim_apostrophe ? '\'' : '"';
        a.ld_sep_char = ' ';
        list_window(!(l.opt_BL || previous == stmt_nonadv_write));
        a.rec_pos = a.ld_out_pos;
        a.ld_first_addr = static_cast<const std::uint8_t *>(a.item_addr);
    }
    if (!(flags_a & ioctl::a_no_items))
        return transfer(control + (extended ? ioctl::at_items_extended : ioctl::at_items));
    if (flags_a & ioctl::a_ends)
        return end_statement();
    return 0;
}

} // extern "C"
