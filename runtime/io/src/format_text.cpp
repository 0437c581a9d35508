// The FORMAT-text interpreter rzv_icft: each request scans the text from
// where the previous one stopped, executes the control edit descriptors
// it meets and delivers the next data edit descriptor in desc_slot.
#include "format_control.h"
#include "rzv/format_code.h"

#include <cstring>

using namespace rzv;

namespace {

// Handler results.
enum : std::int32_t {
    h_fail = 0,
    h_ready = 1,
    h_scan = 2,
    h_ended = 3,
};

inline constexpr std::int32_t number_limit = 0x7fffffff;

const std::uint8_t *text_end()
{
    return reinterpret_cast<const std::uint8_t *>(wa().format_end);
}

char upper(std::uint8_t c)
{
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// The next character after blanks (0 at the end of the text); scan_ptr
// is left on it.
char peek()
{
    FormatWorkArea &a = wa();
    while (a.scan_ptr < text_end() && *a.scan_ptr == ' ')
        ++a.scan_ptr;
    return a.scan_ptr < text_end() ? upper(*a.scan_ptr) : 0;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number; blanks inside it are ignored and it saturates.
std::int32_t number()
{
    FormatWorkArea &a = wa();
    std::int64_t n = 0;
    while (is_digit(peek())) {
        n = n * 10 + (*a.scan_ptr++ - '0');
        if (n > number_limit)
            n = number_limit + 1LL;
    }
    return n > number_limit ? number_limit : static_cast<std::int32_t>(n);
}

// The final-parenthesis step: the FORMAT reverts on the next request.
std::int32_t final_parenthesis()
{
    FormatWorkArea &a = wa();
    a.format_flags |= ff_revert;
    if (a.format_flags & ff_no_data)
        a.format_flags2 |= ff2_no_data;
    a.format_resume = a.revert_point;
    a.level = (a.format_flags & ff_has_group) ? 1 : 0;
    a.repeat = 0;
    a.repeat_given = 0;
    return h_ready;
}

// A FORMAT error: stored, the statement fails; reported, the scan ends as
// at the final parenthesis.
std::int32_t error(std::int32_t number)
{
    if (!format_error(number))
        return h_fail;
    final_parenthesis();
    return h_ended;
}

std::int32_t invalid_character(std::uint8_t c)
{
    UnitControlBlock *u = rzv_iuia;
    if (!rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = 157;
        return h_fail;
    }
    static char text[2];
    text[0] = static_cast<char>(c);
    report_unit_error(u, 157, {text_insert(text, 1)});
    final_parenthesis();
    return h_ended;
}

// Delivers a data descriptor.
std::int32_t deliver(std::uint8_t code, std::int32_t w, std::int32_t d, std::int32_t e)
{
    FormatWorkArea &a = wa();
    a.desc_slot[0] = code;
    a.desc_slot[1] = static_cast<std::uint8_t>(w);
    a.desc_slot[2] = static_cast<std::uint8_t>(d);
    a.desc_slot[3] = static_cast<std::uint8_t>(e);
    a.cur_desc = a.desc_slot;
    if (!a.repeat_given || a.repeat == 0)
        a.repeat = 1;
    a.repeat_given = 0;
    a.format_flags &= static_cast<std::uint8_t>(~ff_no_data);
    a.format_resume = a.scan_ptr;
    return h_ready;
}

bool fortran77_forms()
{
    return rzv_lca.opt_X && rzv_lca.opt_F;
}

// A width 0-255 (0 only when writing, where zero_ok) or 1-255; -1 when
// invalid.
std::int32_t width(bool zero_ok)
{
    std::int32_t w = number();
    if (w == 0 && zero_ok && !reading())
        return 0;
    return w >= 1 && w <= 255 ? w : -1;
}

// ".d" after w: d (0-255), -1 without a period, -2 when invalid.
std::int32_t fraction()
{
    FormatWorkArea &a = wa();
    if (peek() != '.')
        return -1;
    ++a.scan_ptr;
    if (!is_digit(peek()))
        return -2;
    std::int32_t d = number();
    return d <= 255 ? d : -2;
}

// I, F, D, L, Z, B, O: the letter alone, with w, or with w.m (w.d).
struct Forms {
    std::uint8_t alone, w, wd;
    bool zero_ok;
    bool has_fraction;
};

std::int32_t simple_descriptor(const Forms &f)
{
    char c = peek();
    if (!is_digit(c) && c != '.')
        return deliver(f.alone, 0, 0, 0);
    std::int32_t w = width(f.zero_ok);
    if (w < 0)
        return error(155);
    std::int32_t d = fraction();
    if (d == -2 || (d >= 0 && !f.has_fraction))
        return error(155);
    if (d < 0)
        return deliver(f.w, w, 0, 0);
    return deliver(f.wd, w, d, 0);
}

std::int32_t e_descriptor()
{
    FormatWorkArea &a = wa();
    char variant = peek();
    if (variant == 'N' || variant == 'S')
        ++a.scan_ptr;
    else
        variant = 0;
    char c = peek();
    if (!is_digit(c)) {
        if (variant)
            return error(155);
        return deliver(fmt::code_E_0, 0, 0, 0);
    }
    std::int32_t w = width(false);
    if (w < 0)
        return error(155);
    std::int32_t d = fraction();
    if (d == -2)
        return error(155);
    if (d < 0)
        return deliver(fmt::code_E_w, w, 0, 0);
    std::uint8_t plain = variant == 'N' ? fmt::code_EN : variant == 'S' ? fmt::code_ES : fmt::code_E;
    const std::uint8_t *before = a.scan_ptr;
    char x = peek();
    if (x == 'E' || x == 'D') {
        ++a.scan_ptr;
        if (is_digit(peek())) {
            std::int32_t e = number();
            if (peek() != '.') {
                if (e < 1 || e > 255)
                    return error(155);
                std::uint8_t code = x == 'D' ? fmt::code_E_e
                                    : variant == 'N' ? fmt::code_EN_e
                                    : variant == 'S' ? fmt::code_ES_e
                                                     : fmt::code_E_e;
                return deliver(code, w, d, e);
            }
        }
        // The exponent letter begins the next descriptor.
        a.scan_ptr = before;
    }
    return deliver(plain, w, d, 0);
}

std::int32_t g_descriptor()
{
    char c = peek();
    if (!is_digit(c))
        return deliver(fmt::code_G_0, 0, 0, 0);
    std::int32_t w = width(false);
    if (w < 0)
        return error(155);
    std::int32_t d = fraction();
    if (d == -2)
        return error(155);
    if (d < 0)
        return deliver(fmt::code_G_w, w, 0, 0);
    FormatWorkArea &a = wa();
    const std::uint8_t *before = a.scan_ptr;
    if (peek() == 'E') {
        ++a.scan_ptr;
        if (is_digit(peek())) {
            std::int32_t e = number();
            if (peek() != '.') {
                if (e < 1 || e > 255)
                    return error(155);
                return deliver(fmt::code_G_e, w, d, e);
            }
        }
        a.scan_ptr = before;
    }
    return deliver(fmt::code_G, w, d, 0);
}

std::int32_t a_descriptor()
{
    if (!is_digit(peek()))
        return deliver(fmt::code_A, 0, 0, 0);
    std::int32_t w = number();
    if (w < 1 || w > 65000)
        return error(155);
    return deliver(fmt::code_A_wide, w >> 8, w & 0xff, 0);
}

// Moves a character string to the record, decoding backslash escapes
// unless they are off and doubled delimiters of the quoted form.
bool write_string(const std::uint8_t *p, std::int32_t n, std::uint8_t delim)
{
    bool escapes = !rzv_lca.no_backslash_escapes;
    char buffer[256];
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        char c = static_cast<char>(p[i]);
        if (delim && p[i] == delim && i + 1 < n && p[i + 1] == delim) {
            ++i;
        } else if (escapes && c == '\\' && i + 1 < n) {
            char x = static_cast<char>(p[++i]);
            switch (x) {
            case '0':
                c = '\0';
                break;
            case 'b':
                c = 8;
                break;
            case 'f':
                c = 12;
                break;
            case 'n':
                c = 10;
                break;
            case 't':
                c = 9;
                break;
            default:
                c = x;
                break;
            }
        }
        buffer[k++] = c;
        if (k == sizeof buffer) {
            if (!put_characters(buffer, k))
                return false;
            k = 0;
        }
    }
    return put_characters(buffer, k);
}

// The string of n characters at p (delim 0 for the H form) in a READ or
// WRITE.
std::int32_t string_item(std::uint8_t *p, std::int32_t n, std::int32_t count, std::uint8_t delim)
{
    FormatWorkArea &a = wa();
    if (!rzv_iftc(0))
        return h_fail;
    if (!reading())
        return write_string(p, n, delim) ? h_scan : h_fail;
    bool store = !a.format_private && rzv_lca.opt_X;
    if (!format_error(store ? 159 : 1181))
        return h_fail;
    // The positions the string takes in the record: its characters.
    if (store && delim) {
        std::uint8_t buffer[256];
        std::int32_t m = count < 256 ? count : 256;
        if (!read_string(buffer, m, true))
            return h_fail;
        std::int32_t j = 0;
        for (std::int32_t i = 0; i < n && j < m; ++i, ++j) {
            p[i] = buffer[j];
            if (p[i] == delim && i + 1 < n)
                p[++i] = delim;
        }
        return h_scan;
    }
    return read_string(p, count, store) ? h_scan : h_fail;
}

std::int32_t quoted_string()
{
    FormatWorkArea &a = wa();
    if (a.repeat_given)
        return error(156);
    std::uint8_t delim = *a.scan_ptr++;
    std::uint8_t *start = const_cast<std::uint8_t *>(a.scan_ptr);
    std::int32_t count = 0;
    const std::uint8_t *p = a.scan_ptr;
    for (;;) {
        if (p >= text_end())
            return error(158);
        if (*p == delim) {
            if (p + 1 < text_end() && p[1] == delim) {
                p += 2;
                ++count;
                continue;
            }
            break;
        }
        ++p;
        ++count;
    }
    std::int32_t n = static_cast<std::int32_t>(p - start);
    a.scan_ptr = p + 1;
    if (n == 0)
        return error(155);
    return string_item(start, n, count, delim);
}

std::int32_t hollerith()
{
    FormatWorkArea &a = wa();
    ++a.scan_ptr;
    std::int32_t n = a.number_pending ? a.pending_number : 0;
    a.number_pending = 0;
    if (n < 1 || n > 6600)
        return error(155);
    std::int32_t left = static_cast<std::int32_t>(text_end() - a.scan_ptr);
    if (n > left)
        n = left;
    std::uint8_t *start = const_cast<std::uint8_t *>(a.scan_ptr);
    a.scan_ptr += n;
    return string_item(start, n, n, 0);
}

// Left parenthesis: a group, or the outermost pair.
std::int32_t left_parenthesis()
{
    FormatWorkArea &a = wa();
    const std::uint8_t *at = a.scan_ptr++;
    if (a.level >= 30) {
        if (!format_error(154))
            return h_fail;
        ++a.excess_levels;
        a.repeat = 0;
        a.repeat_given = 0;
        return h_scan;
    }
    ++a.level;
    if (a.level <= 2)
        a.revert_point = a.repeat_given ? a.number_start : at;
    if (a.level == 2) {
        a.format_flags |= ff_has_group;
        a.format_flags &= static_cast<std::uint8_t>(~ff_no_paren);
    }
    if (a.level >= 2) {
        a.paren_repeat[a.level] = static_cast<std::int16_t>(a.repeat_given && a.repeat > 0 ? a.repeat : 1);
        a.paren_resume[a.level] = a.scan_ptr;
    }
    a.repeat = 0;
    a.repeat_given = 0;
    return h_scan;
}

std::int32_t right_parenthesis()
{
    FormatWorkArea &a = wa();
    if (a.repeat_given)
        return error(156);
    ++a.scan_ptr;
    if (a.excess_levels > 0) {
        --a.excess_levels;
        return h_scan;
    }
    if (a.level <= 1) {
        return final_parenthesis();
    }
    if (a.paren_repeat[a.level] <= 1) {
        --a.level;
    } else {
        --a.paren_repeat[a.level];
        a.scan_ptr = a.paren_resume[a.level];
    }
    return h_scan;
}

std::int32_t digits()
{
    FormatWorkArea &a = wa();
    a.number_start = a.scan_ptr;
    std::int32_t n = number();
    char c = peek();
    if (c == '$')
        return error(156);
    if (c == 'H' || c == 'P' || c == 'Q' || c == 'R' || c == 'X') {
        a.pending_number = n;
        a.number_pending = 1;
        return h_scan;
    }
    if (n < 1 || n > 32767)
        return error(156);
    a.repeat = static_cast<std::int16_t>(n);
    a.repeat_given = 1;
    return h_scan;
}

std::int32_t sign()
{
    FormatWorkArea &a = wa();
    if (a.repeat_given)
        return error(156);
    bool negative = *a.scan_ptr++ == '-';
    if (!is_digit(peek()))
        return error(155);
    std::int32_t n = number();
    char c = peek();
    if (c == 'P' || c == 'Q' || c == 'R') {
        a.pending_number = negative ? -n : n;
        a.number_pending = 1;
        return h_scan;
    }
    return error(c == 'H' || c == 'X' ? 155 : 156);
}

std::int32_t tab()
{
    FormatWorkArea &a = wa();
    if (a.repeat_given)
        return error(155);
    ++a.scan_ptr;
    char c = peek();
    Move kind = Move::to;
    if (c == 'L' || c == 'R') {
        kind = c == 'L' ? Move::left : Move::right;
        ++a.scan_ptr;
    }
    std::int32_t n = number();
    if (n < 1 || n > 32760)
        return error(155);
    column_move(kind, n);
    return h_scan;
}

std::int32_t q_descriptor()
{
    FormatWorkArea &a = wa();
    ++a.scan_ptr;
    bool had = a.number_pending;
    std::int32_t k = a.pending_number;
    a.number_pending = 0;
    if (is_digit(peek())) {
        if (had && (k < 0 || k > 255))
            return error(156);
        std::int32_t w = width(false);
        if (w < 0)
            return error(155);
        std::int32_t d = fraction();
        if (d < 0)
            return error(155);
        a.repeat = static_cast<std::int16_t>(had ? k : 1);
        a.repeat_given = 1;
        return deliver(fmt::code_Q_real, w, d, 0);
    }
    LibraryCommonArea &l = rzv_lca;
    if (l.opt_F || l.opt_Lq) {
        if (k < -127 || k > 127)
            return error(155);
        a.q_count = static_cast<std::int16_t>(had ? k : 0);
        a.edit_modes |= em_q_count;
        return h_scan;
    }
    if (!reading())
        return h_scan;
    if (had && (k < 0 || k > 255))
        return error(156);
    a.repeat = static_cast<std::int16_t>(had ? k : 1);
    a.repeat_given = 1;
    return deliver(fmt::code_Q_chars, 0, 0, 0);
}

std::int32_t r_descriptor()
{
    FormatWorkArea &a = wa();
    ++a.scan_ptr;
    bool had = a.number_pending;
    std::int32_t n = a.pending_number;
    a.number_pending = 0;
    char c = peek();
    if (is_digit(c) || c == '.') {
        if (had) {
            if (n < 1 || n > 32767)
                return error(156);
            a.repeat = static_cast<std::int16_t>(n);
            a.repeat_given = 1;
        }
        std::int32_t w = width(false);
        if (w < 0)
            return error(155);
        return deliver(fmt::code_R_w, w, 0, 0);
    }
    if (!had) {
        a.radix = 10;
        return h_scan;
    }
    if (n < 2 || n > 36)
        return error(155);
    a.radix = static_cast<std::uint8_t>(n);
    return h_scan;
}

// Whether the text from p, just after the opening parenthesis, holds its
// closing one. Quoted strings are passed over; a text with an H descriptor
// or an unterminated string is left to the scan.
bool closes(const std::uint8_t *p, const std::uint8_t *end)
{
    std::int32_t level = 1;
    std::uint8_t quote = 0;
    for (; p < end; ++p) {
        std::uint8_t c = *p;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == 'H' || c == 'h') {
            return true;
        } else if (c == '(') {
            ++level;
        } else if (c == ')' && --level == 0) {
            return true;
        }
    }
    return quote != 0;
}

// One step of the scan at scan_ptr.
std::int32_t scan_step()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    char c = peek();
    if (!c) {
        if (!(a.format_flags2 & ff2_unclosed) || a.scan_ptr < text_end())
            return error(158);
        // The text's end closes the open groups one at a time.
        --a.scan_ptr;
        return right_parenthesis();
    }
    if (a.number_pending && c != 'H' && c != 'P' && c != 'Q' && c != 'R' && c != 'X')
        return error(156);
    bool x_f = fortran77_forms();
    switch (c) {
    case '(':
        return left_parenthesis();
    case ')':
        return right_parenthesis();
    case ',':
        if (a.repeat_given)
            return error(156);
        ++a.scan_ptr;
        return h_scan;
    case '/':
        ++a.scan_ptr;
        if (!format_slash(a.repeat_given ? a.repeat : 1))
            return h_fail;
        a.repeat_given = 0;
        return h_scan;
    case ':':
        if (a.repeat_given)
            return error(155);
        ++a.scan_ptr;
        if (a.elem_count == 0) {
            a.format_resume = a.scan_ptr;
            a.repeat = 0;
            return h_ready;
        }
        return h_scan;
    case '$':
    case '\\':
        ++a.scan_ptr;
        u->suppress_newline = 1;
        return h_scan;
    case '+':
    case '-':
        return sign();
    case '\'':
    case '"':
        return quoted_string();
    case 'H':
        return hollerith();
    case 'X': {
        ++a.scan_ptr;
        std::int32_t n = a.number_pending ? a.pending_number : 1;
        a.number_pending = 0;
        if (a.repeat_given || n < 1 || n > 32760)
            return error(155);
        column_move(Move::right, n);
        return h_scan;
    }
    case 'T':
        return tab();
    case 'P': {
        ++a.scan_ptr;
        if (!a.number_pending)
            return error(155);
        std::int32_t k = a.pending_number;
        a.number_pending = 0;
        if (k < -127 || k > 127)
            return error(155);
        a.scale_factor = static_cast<std::int16_t>(k);
        return h_scan;
    }
    case 'S': {
        if (a.repeat_given)
            return error(156);
        ++a.scan_ptr;
        char n = peek();
        if (n == 'P')
            a.edit_modes |= em_sp;
        else
            a.edit_modes &= static_cast<std::uint8_t>(~em_sp);
        if (n == 'P' || n == 'S')
            ++a.scan_ptr;
        return h_scan;
    }
    case 'Q':
        return q_descriptor();
    case 'R':
        return r_descriptor();
    default:
        break;
    }
    if (is_digit(c))
        return digits();
    ++a.scan_ptr;
    switch (c) {
    case 'I':
        return simple_descriptor({fmt::code_I_0, fmt::code_I, fmt::code_I_m, true, true});
    case 'F':
        return simple_descriptor({fmt::code_F_0, fmt::code_F_w, fmt::code_F, true, true});
    case 'D':
        return simple_descriptor({fmt::code_D_0, fmt::code_D_w, fmt::code_D, false, true});
    case 'L':
        return simple_descriptor({fmt::code_L_0, fmt::code_L, fmt::code_L, false, false});
    case 'Z':
        return simple_descriptor({fmt::code_Z_0, x_f ? fmt::code_Z_x : fmt::code_Z_w,
                                  x_f ? fmt::code_Z_xm : fmt::code_Z_m, true, true});
    case 'O':
        return simple_descriptor({fmt::code_O_0, x_f ? fmt::code_O_x : fmt::code_O_w,
                                  x_f ? fmt::code_O_xm : fmt::code_O_m, true, true});
    case 'B': {
        char n = peek();
        if (n == 'N' || n == 'Z') {
            if (a.repeat_given)
                return error(156);
            ++a.scan_ptr;
            if (n == 'N')
                a.edit_modes |= em_bn;
            else
                a.edit_modes &= static_cast<std::uint8_t>(~em_bn);
            return h_scan;
        }
        return simple_descriptor({fmt::code_B_0, x_f ? fmt::code_B_x : fmt::code_B_w,
                                  x_f ? fmt::code_B_xm : fmt::code_B_m, true, true});
    }
    case 'E':
        return e_descriptor();
    case 'G':
        return g_descriptor();
    case 'A':
        return a_descriptor();
    default:
        return invalid_character(static_cast<std::uint8_t>(a.scan_ptr[-1]));
    }
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_icft()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (a.format_first) {
        a.format_first = 0;
        a.scan_ptr = a.format_start;
        a.rec_start = u->rec_ptr;
        a.tab_pending = 0;
        a.repeat = 0;
        a.repeat_given = 0;
        a.number_pending = 0;
        a.level = 0;
        a.excess_levels = 0;
        a.elem_count = 0;
        a.format_flags |= ff_no_data;
        if (u->blank == blank_null)
            a.edit_modes |= em_bn;
        char c = peek();
        a.revert_point = a.scan_ptr;
        if (c == '(') {
            ++a.scan_ptr;
            // A missing parenthesis is found before any item is transferred;
            // reported, the text's end then acts as the final parenthesis.
            if (!closes(a.scan_ptr, text_end())) {
                if (!format_error(158))
                    return 0;
                a.format_flags2 |= ff2_unclosed;
            }
        } else {
            if (!format_error(153))
                return 0;
            a.format_flags |= ff_no_paren;
        }
        a.level = 1;
    } else {
        a.scan_ptr = a.format_resume;
        if (a.format_flags & ff_revert) {
            a.tab_pending = 0;
            if (!(reading() ? next_input_record() : write_output_record()))
                return 0;
            a.scan_ptr = a.format_resume;
            a.format_flags &= static_cast<std::uint8_t>(~ff_revert);
            a.format_flags |= ff_no_data;
            if (a.format_flags & ff_no_paren)
                a.level = 1;
        }
    }
    a.pending_number = 0;
    a.number_pending = 0;
    for (;;) {
        std::int32_t r = scan_step();
        if (r == h_fail)
            return 0;
        if (r != h_scan)
            return 1;
    }
}

} // extern "C"
