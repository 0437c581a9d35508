// Input edit conversions: each routine reads the field of w characters at
// rec_pos, converts it and stores the value into the current item.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

extern "C" RZV_CDECL std::int32_t rzv_xrcp();

namespace {

std::int32_t width()
{
    if (wa().field_width > 0)
        return wa().field_width;
    const std::uint8_t *d = edit_descriptor();
    if (d[0] == edit_A_wide)
        return (d[1] << 8) | d[2];
    if (d[0] == edit_A)
        return wa().item_len < 0 ? 0 : wa().item_len;
    return d[1];
}

void *item()
{
    return const_cast<void *>(wa().item_addr);
}

bool blank_null()
{
    return (wa().edit_modes & 0x01) != 0;
}

// The field: rec_pos, or the input fill buffer for a short field (the
// record data then blanks).
struct Field {
    char *saved = nullptr;
    bool active = false;
    // The characters of a field taken aside that the record holds.
    std::int32_t data = 0;
    Field()
    {
        if (wa().format_flags & 0x01)
            copy();
    }
    // The end of the numeric field: the blanks that pad a short field are
    // not part of it, so BZ does not make them zeros.
    char *numeric_end() const
    {
        std::int32_t w = width();
        return wa().rec_pos + (active && data < w ? data : w);
    }
    // The field taken into the work buffer, blanks past the record data;
    // a correction there leaves the record (an internal file's variable
    // or constant among them) as it was. False when there is no buffer.
    bool copy()
    {
        if (active)
            return true;
        FormatWorkArea &a = wa();
        std::int32_t w = width();
        if (w > 32767)
            return false;
        if (!a.fill_buf) {
            rzv_lca.epb.ep_line = a.unit ? a.unit->stmt_line : 0;
            a.fill_buf = static_cast<char *>(get_storage(32767));
            if (!a.fill_buf)
                return false;
        }
        std::int32_t have = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
        if (have < 0)
            have = 0;
        if (have > w)
            have = w;
        std::memcpy(a.fill_buf, a.rec_pos, static_cast<std::size_t>(have));
        std::memset(a.fill_buf + have, ' ', static_cast<std::size_t>(w - have));
        data = have;
        saved = a.rec_pos;
        a.rec_pos = a.fill_buf;
        active = true;
        return true;
    }
    ~Field()
    {
        if (active)
            wa().rec_pos = saved;
    }
};

void zero_item()
{
    std::memset(item(), 0, static_cast<std::size_t>(item_length()));
}

} // namespace

namespace rzv {

// rzv_iief: records or reports input error n; -2 recorded, 0 reported.
// bad is the offending character for errors 173-175 and 1201.
std::int32_t input_error(std::int32_t n, const char *bad)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->error_no = n;
    if (u->err_branch || u->iostat_target) {
        a.ld_status = 24;
        const char *upto = bad ? bad + 1 : a.rec_pos + width();
        if (upto > a.rec_pos)
            u->size_value += static_cast<std::int32_t>(upto - a.rec_pos);
        return -2;
    }
    if (bad) {
        report_unit_error(u, n, {text_insert(bad, 1)});
    } else if (n == 1202) {
        report_unit_error(u, n, {});
    } else {
        report_unit_error(u, n, {text_insert(a.rec_pos, width())});
    }
    u->error_no = 0;
    return 0;
}

} // namespace rzv

namespace {

// Stores the bound of an integer item on the side of the sign.
void integer_bound(int length, bool negative)
{
    std::uint64_t v;
    switch (length) {
    case 1:
        v = negative ? 0x80 : 0x7f;
        break;
    case 2:
        v = negative ? 0x8000 : 0x7fff;
        break;
    case 8:
        v = negative ? 0x8000000000000000ull : 0x7fffffffffffffffull;
        break;
    default:
        v = negative ? 0x80000000u : 0x7fffffffu;
        length = 4;
        break;
    }
    std::memcpy(item(), &v, static_cast<std::size_t>(length));
}

int digit_of(char c, int radix)
{
    int v = 99;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        v = c - 'A' + 10;
    return v < radix ? v : -1;
}

// Scans digits of the radix with the blank rules; false after an error
// recorded for IOSTAT=. When sign is given, a "-" before the digits sets it
// and a "+" there is passed over.
bool scan_digits(const Field &f, int radix, std::int32_t error, char *digits, std::int32_t *count, bool *sign)
{
    FormatWorkArea &a = wa();
    char *p = a.rec_pos;
    char *end = f.numeric_end();
    std::int32_t n = 0;
    bool started = false;
    for (; p < end; ++p) {
        char c = *p;
        if (!started) {
            if (c == '-' && sign) {
                *sign = true;
                continue;
            }
            if (c == ' ' || c == '0' || (c == '+' && sign))
                continue;
        }
        if (c == ' ') {
            if (blank_null())
                continue;
            c = '0';
        }
        if (digit_of(c, radix) < 0) {
            if (input_error(error, p) == -2)
                return false;
            c = '0';
            if (!started)
                continue;
        }
        started = true;
        if (n < 255)
            digits[n++] = c;
    }
    *count = n;
    return true;
}

std::int32_t RZV_CDECL iiie()
{
    Field f;
    FormatWorkArea &a = wa();
    int radix = a.radix == 0 ? 10 : a.radix;
    char digits[256];
    std::int32_t n = 0;
    bool negative = false;
    if (!scan_digits(f, radix, 173, digits, &n, &negative))
        return 0;
    if (n == 0) {
        zero_item();
        return 1;
    }
    std::int32_t len = item_length();
    std::uint8_t t = a.item_type;
    if (len == 8) {
        ConversionRecord r{};
        r.length = 8;
        r.sign = negative ? 1 : 0;
        r.value = item();
        r.digits = digits;
        r.count = n;
        bool ok = t == type_uint8 ? rzv_idtru(&r, radix) : rzv_idtr(&r, radix);
        if (!ok) {
            if (input_error(172, nullptr) == -2)
                return 0;
            integer_bound(8, negative);
        }
        return 1;
    }
    if (t >= 5 && t <= 7) {
        rzv_icdbu(t, item(), digits, n, radix);
        return 1;
    }
    int length = len == 1 || len == 2 ? len : 4;
    if (!rzv_icdb(length, negative ? 1 : 0, item(), digits, n, radix)) {
        if (input_error(171, nullptr) == -2)
            return 0;
        integer_bound(length, negative);
    }
    return 1;
}

// Stores infinity or a NaN of the item's length with the field's sign: a
// NaN has all bits but the sign set, a negative one all bits set.
void store_special(bool nan, bool negative)
{
    std::int32_t len = item_length();
    unsigned char bytes[16] = {};
    std::int32_t size = len <= 4 ? 4 : len == 8 ? 8 : 16;
    if (nan) {
        std::memset(bytes, 0xff, sizeof bytes);
        bytes[size - 1] = 0x7f;
    } else if (size == 4) {
        std::uint32_t v = 0x7f800000u;
        std::memcpy(bytes, &v, 4);
    } else if (size == 8) {
        std::uint64_t v = 0x7ff0000000000000ull;
        std::memcpy(bytes, &v, 8);
    } else {
        std::uint32_t v = 0x7fff0000u;
        std::memcpy(bytes + 12, &v, 4);
    }
    if (negative)
        bytes[size - 1] |= 0x80;
    std::memcpy(item(), bytes, static_cast<std::size_t>(len < size ? len : size));
}

// Error 176 and its standard correction.
bool real_out_of_range(bool exponent_negative, bool negative)
{
    if (input_error(176, nullptr) == -2)
        return false;
    std::int32_t len = item_length();
    if (exponent_negative) {
        zero_item();
        return true;
    }
    unsigned char bytes[16];
    std::memset(bytes, 0xff, sizeof bytes);
    if (len <= 4) {
        std::uint32_t v = negative ? 0xff7fffffu : 0x7f7fffffu;
        std::memcpy(bytes, &v, 4);
    } else if (len == 8) {
        std::uint64_t v = negative ? 0xffefffffffffffffull : 0x7fefffffffffffffull;
        std::memcpy(bytes, &v, 8);
    } else {
        std::uint32_t v = negative ? 0xfffeffffu : 0x7ffeffffu;
        std::memcpy(bytes + 12, &v, 4);
    }
    std::memcpy(item(), bytes, static_cast<std::size_t>(len < 16 ? len : 16));
    return true;
}

bool is_exponent_letter(char c)
{
    return c == 'D' || c == 'd' || c == 'E' || c == 'e' || c == 'Q' || c == 'q';
}

std::int32_t RZV_CDECL iife()
{
    Field f;
    FormatWorkArea &a = wa();
    std::int32_t d = edit_descriptor()[2];
    std::int32_t len = item_length();
    // The digits kept: more than any value halfway between two neighbours
    // of the kind has, so a nonzero digit dropped beyond them can stand as
    // one digit 1 after them and the value still rounds to the nearest.
    std::int32_t max = len <= 4 ? 120 : len == 8 ? 780 : max_input_digits;
restart:
    char *p = a.rec_pos;
    char *end = f.numeric_end();
    char digits[max_input_digits + 1];
    bool dropped = false;
    std::int32_t n = 0, dexp = 0, expval = 0;
    bool negative = false, expneg = false, have_exp = false, point = false, int_kept = false;
    // Leading blanks, signs and zeros; a minus among them makes the value
    // negative.
    for (; p < end; ++p) {
        char c = *p;
        if (c == ' ' || c == '+' || c == '0')
            continue;
        if (c == '-') {
            negative = true;
            continue;
        }
        break;
    }
    if (p < end && (*p == 'I' || *p == 'i' || *p == 'N' || *p == 'n')) {
        if (end - p >= 3) {
            char t[3] = {static_cast<char>(p[0] & ~0x20), static_cast<char>(p[1] & ~0x20),
                         static_cast<char>(p[2] & ~0x20)};
            bool inf = std::memcmp(t, "INF", 3) == 0, nan = std::memcmp(t, "NAN", 3) == 0;
            char *q = p + 3;
            while (q < end && *q == ' ')
                ++q;
            if ((inf || nan) && q == end) {
                store_special(nan, negative);
                return 1;
            }
        }
        goto invalid;
    }
    // Integer digits.
    for (; p < end; ++p) {
        char c = *p;
        if (c == ' ') {
            if (blank_null())
                continue;
            c = '0';
        }
        if (c >= '0' && c <= '9') {
            if (n < max)
                digits[n++] = c;
            else if (c != '0')
                dropped = true;
            if (n > 0)
                int_kept = true;
            ++dexp;
            continue;
        }
        break;
    }
    if (p < end && *p == '.') {
        point = true;
        for (++p; p < end; ++p) {
            char c = *p;
            if (c == ' ') {
                if (blank_null())
                    continue;
                c = '0';
            }
            if (c < '0' || c > '9')
                break;
            if (c == '0' && n == 0) {
                if (!int_kept)
                    --dexp;
                continue;
            }
            if (n < max)
                digits[n++] = c;
            else if (c != '0')
                dropped = true;
        }
    }
    if (dropped)
        digits[n++] = '1';
    if (!point)
        dexp -= d;
    if (p < end) {
        // An exponent letter or sign, then the exponent digits; blanks and
        // zeros after the letter and after the sign are passed over, and
        // an exponent without digits is 0.
        char c = *p;
        if (is_exponent_letter(c)) {
            for (++p; p < end && (*p == ' ' || *p == '0'); ++p) {
            }
            c = p < end ? *p : 0;
        }
        if (c == '+' || c == '-') {
            expneg = c == '-';
            for (++p; p < end && (*p == ' ' || *p == '0'); ++p) {
            }
        }
        have_exp = true;
        for (; p < end; ++p) {
            char e = *p;
            if (e == ' ') {
                if (blank_null())
                    continue;
                e = '0';
            }
            if (e < '0' || e > '9')
                goto invalid;
            expval = expval * 10 + (e - '0');
            if (expval > 4968) {
                if (n == 0) {
                    zero_item();
                    return 1;
                }
                return real_out_of_range(expneg, negative) ? 1 : 0;
            }
        }
    }
    // No significant digit: zero in all bytes, whatever the sign.
    if (n == 0) {
        zero_item();
        return 1;
    }
    if (have_exp) {
        dexp += expneg ? -expval : expval;
    } else {
        std::int16_t k = (a.edit_modes & 0x04) ? a.q_count : a.scale_factor;
        dexp -= k;
        if (a.edit_modes & 0x04)
            a.edit_modes = static_cast<std::uint8_t>(a.edit_modes & ~0x04);
    }
    {
        ConversionRecord r{};
        unsigned char temp[16];
        bool small = len < 4;
        r.length = static_cast<std::int16_t>(small ? 4 : (len == 8 ? 8 : (len <= 4 ? 4 : 16)));
        r.sign = negative ? 1 : 0;
        r.value = small ? static_cast<void *>(temp) : item();
        r.digits = digits;
        r.count = n;
        r.exponent = dexp;
        std::int32_t result = rzv_iric(&r);
        if (result == 4) {
            if (!real_out_of_range(false, negative))
                return 0;
        } else if (result == 8) {
            // Underflow is zero in all bits; error 176 only under the
            // underflow trap (-Ntrap=u, or run-time option u without
            // Rtrap off) and always for an item shorter than 4 bytes.
            std::int32_t word = rzv_xrcp();
            if (small || (word & 0x800) || (!(word & 0x100000) && rzv_lca.opt_u)) {
                if (!real_out_of_range(true, negative))
                    return 0;
            } else {
                zero_item();
            }
        } else if (small) {
            std::memcpy(item(), temp, static_cast<std::size_t>(len));
        }
    }
    return 1;
invalid: {
    if (input_error(173, p) == -2)
        return 0;
    // The correction reads the character as 0 in a copy of the field.
    std::ptrdiff_t at = p - a.rec_pos;
    if (!f.copy())
        return 0;
    a.rec_pos[at] = '0';
    goto restart;
}
}

std::int32_t RZV_CDECL iile()
{
    Field f;
    FormatWorkArea &a = wa();
    char *p = a.rec_pos;
    char *end = p + width();
    while (p < end && (*p == ' ' || *p == '.'))
        ++p;
    char c = p < end ? *p : ' ';
    std::int32_t len = item_length();
    if (c == 'T' || c == 't' || c == 'F' || c == 'f') {
        std::uint64_t v = (c == 'T' || c == 't') ? 1 : 0;
        std::memcpy(item(), &v, static_cast<std::size_t>(len < 8 ? len : 8));
        return 1;
    }
    if (rzv_lca.opt_X || rzv_lca.opt_Rq) {
        zero_item();
        return 1;
    }
    input_error(1202, nullptr);
    return 0;
}

std::int32_t character_input(bool right_form)
{
    FormatWorkArea &a = wa();
    std::int32_t len = item_length();
    std::int32_t w = width();
    char *dest = static_cast<char *>(item());
    const char *src = a.rec_pos;
    std::int32_t have = w;
    if (a.format_flags & 0x01) {
        have = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
        if (have < 0)
            have = 0;
        if (have > w)
            have = w;
    }
    // The field's characters, blanks past the record data.
    auto at = [&](std::int32_t i) { return i < have ? src[i] : ' '; };
    if (w >= len) {
        for (std::int32_t i = 0; i < len; ++i)
            dest[i] = at(w - len + i);
    } else if (right_form) {
        std::memset(dest, ' ', static_cast<std::size_t>(len - w));
        for (std::int32_t i = 0; i < w; ++i)
            dest[len - w + i] = at(i);
    } else {
        for (std::int32_t i = 0; i < w; ++i)
            dest[i] = at(i);
        std::memset(dest + w, ' ', static_cast<std::size_t>(len - w));
    }
    return 1;
}

std::int32_t RZV_CDECL iiaw()
{
    return character_input(false);
}

std::int32_t RZV_CDECL iire()
{
    return character_input(true);
}

// Z, B and O input, standard forms: the digits right-justified in the
// item.
std::int32_t zbo_input(int bits, std::int32_t error)
{
    Field f;
    FormatWorkArea &a = wa();
    char digits[256];
    std::int32_t n = 0;
    if (!scan_digits(f, 1 << bits, error, digits, &n, nullptr))
        return 0;
    zero_item();
    std::int32_t len = item_length();
    std::uint8_t t = a.item_type;
    bool little = t <= 16 || t == type_logical2 || t == type_logical8;
    auto *p = static_cast<std::uint8_t *>(item());
    std::int32_t bit = 0;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        int v = digit_of(digits[i], 1 << bits);
        for (int b = 0; b < bits; ++b, ++bit) {
            std::int32_t byte = bit / 8;
            if (byte >= len) {
                // A set bit beyond a signed integer or a real is out of
                // range; other items take the low bits.
                bool over = (v >> b) != 0;
                for (std::int32_t j = i - 1; j >= 0 && !over; --j)
                    over = digit_of(digits[j], 1 << bits) > 0;
                if (!over || (t > type_int8 && !is_real_type(t)))
                    return 1;
                bool integer = t <= type_int8;
                if (input_error(integer ? (len == 8 ? 172 : 171) : 176, nullptr) == -2)
                    return 0;
                if (integer)
                    integer_bound(len, false);
                return 1;
            }
            if ((v >> b) & 1)
                p[little ? byte : len - 1 - byte] |= static_cast<std::uint8_t>(1 << (bit % 8));
        }
    }
    return 1;
}

std::int32_t RZV_CDECL iiqe()
{
    FormatWorkArea &a = wa();
    std::int32_t count = static_cast<std::int32_t>(a.rec_end - a.rec_pos);
    if (count < 0)
        count = 0;
    std::int32_t len = item_length();
    std::int64_t v = count;
    if (len == 1 || len == 2 || len == 4 || len == 8)
        std::memcpy(item(), &v, static_cast<std::size_t>(len));
    else if (len > 4)
        std::memcpy(item(), &v, 4);
    return 1;
}

std::int32_t RZV_CDECL iige()
{
    std::uint8_t t = wa().item_type;
    if (is_integer_type(t))
        return iiie();
    if (t >= type_real4 && t <= type_complex16)
        return iife();
    if (is_logical_type(t))
        return iile();
    if (t == type_character)
        return iiaw();
    return 1;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_iedi()
{
    switch (edit_code()) {
    case edit_I:
    case edit_I_m:
    case edit_I_0:
        return iiie();
    case edit_F:
    case edit_E:
    case edit_E_e:
    case edit_EN:
    case edit_EN_e:
    case edit_D:
    case edit_Q:
    case 62:
    case 63:
    case edit_ES:
    case edit_ES_e:
    case edit_F_0:
    case edit_F_w:
    case edit_E_0:
    case edit_E_w:
    case edit_D_0:
    case edit_D_w:
        return iife();
    case edit_L:
    case edit_L_0:
        return iile();
    case edit_G2:
    case edit_G_w:
    case edit_G:
    case edit_G_e:
    case 64:
    case 65:
    case edit_G_0:
        return iige();
    case edit_Z_m:
    case edit_Z_w:
    case edit_Z:
        return zbo_input(4, 174);
    case edit_B_m:
    case edit_B_w:
    case edit_B:
        return zbo_input(1, 175);
    case edit_O_m:
    case edit_O_w:
    case edit_O:
        return zbo_input(3, 1201);
    case edit_A:
    case edit_A_w:
    case edit_A_wide:
        return iiaw();
    case edit_R:
        return iire();
    case 25:
    case 26:
        return 1;
    case 48:
    case 89:
        return iiqe();
    default:
        // The forms of options X and F are not built.
        return not_supported();
    }
}

} // extern "C"
