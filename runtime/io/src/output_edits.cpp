// Output edit conversions: each routine writes the field of w characters
// for the current item at rec_pos, by the current descriptor.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace rzv {

// The item's bytes as a signed or unsigned 64-bit value.
std::uint64_t item_integer(bool *negative)
{
    const void *p = wa().item_addr;
    std::uint8_t t = wa().item_type;
    bool is_unsigned = t >= 5 && t <= 8;
    std::int64_t v = 0;
    std::uint64_t u = 0;
    switch (item_length()) {
    case 1: {
        std::uint8_t b;
        std::memcpy(&b, p, 1);
        v = static_cast<std::int8_t>(b);
        u = b;
        break;
    }
    case 2: {
        std::uint16_t b;
        std::memcpy(&b, p, 2);
        v = static_cast<std::int16_t>(b);
        u = b;
        break;
    }
    case 8: {
        std::memcpy(&u, p, 8);
        v = static_cast<std::int64_t>(u);
        break;
    }
    default: {
        std::uint32_t b = 0;
        std::memcpy(&b, p, item_length() >= 4 ? 4 : static_cast<std::size_t>(item_length()));
        v = static_cast<std::int32_t>(b);
        u = b;
        break;
    }
    }
    if (is_unsigned) {
        *negative = false;
        return u;
    }
    *negative = v < 0;
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

} // namespace rzv

namespace {

std::int32_t width()
{
    if (wa().field_width > 0)
        return wa().field_width;
    const std::uint8_t *d = edit_descriptor();
    if (d[0] == edit_A_wide)
        return (d[1] << 8) | d[2];
    return d[1];
}

char *field()
{
    return wa().rec_pos;
}

void blanks(std::int32_t w)
{
    std::memset(field(), ' ', static_cast<std::size_t>(w));
}

void asterisks(std::int32_t w)
{
    std::memset(field(), '*', static_cast<std::size_t>(w));
}

bool sp()
{
    return (wa().edit_modes & 0x02) != 0;
}

char fill_digit()
{
    return static_cast<char>('0' + rzv_lca.fill_digit);
}

// Right-justifies text in [at, at + w); false (asterisks) when too long.
bool right(char *at, std::int32_t w, const char *text, std::int32_t n)
{
    if (n > w) {
        std::memset(at, '*', static_cast<std::size_t>(w));
        return false;
    }
    std::memset(at, ' ', static_cast<std::size_t>(w - n));
    // A zero-length item may have no address.
    if (n > 0)
        std::memcpy(at + (w - n), text, static_cast<std::size_t>(n));
    return true;
}

// Integer editing with minimum digits m; leading zeros written to m
// unless no_zeros (then m only reserves room).
std::int32_t integer_field(std::int32_t m)
{
    std::int32_t w = width();
    blanks(w);
    bool negative;
    std::uint64_t magnitude = item_integer(&negative);
    if (magnitude == 0 && m == 0)
        return 1;
    char digits[72];
    ConversionRecord r{};
    r.value = &magnitude;
    r.digits = digits;
    rzv_ibtru(&r, wa().radix, upper_letters());
    std::int32_t n = r.count;
    char text[400];
    std::int32_t k = 0;
    if (negative)
        text[k++] = '-';
    else if (sp())
        text[k++] = '+';
    std::int32_t pad = m > n ? m - n : 0;
    for (std::int32_t i = 0; i < pad && k < 300; ++i)
        text[k++] = '0';
    std::memcpy(text + k, digits, static_cast<std::size_t>(n));
    k += n;
    right(field(), w, text, k);
    return 1;
}

// Real item facts.
struct RealItem {
    bool negative;
    bool zero;
    int length;
};

RealItem real_item()
{
    RealItem r{};
    int len = item_length();
    r.length = len <= 4 ? 4 : len == 8 ? 8 : 16;
    unsigned char bytes[16] = {};
    std::memcpy(bytes, wa().item_addr, static_cast<std::size_t>(r.length));
    r.negative = (bytes[r.length - 1] & 0x80) != 0;
    bytes[r.length - 1] &= 0x7f;
    r.zero = true;
    for (int i = 0; i < r.length; ++i)
        if (bytes[i])
            r.zero = false;
    return r;
}

int precision(int length)
{
    return real_digit_limit(length);
}

// The scale factor for this item: q_count under the count form of Q.
std::int16_t take_scale(std::int16_t *saved)
{
    FormatWorkArea &a = wa();
    *saved = a.scale_factor;
    if (a.edit_modes & 0x04)
        a.scale_factor = a.q_count;
    return a.scale_factor;
}

void restore_scale(std::int16_t saved)
{
    FormatWorkArea &a = wa();
    if (a.edit_modes & 0x04) {
        a.scale_factor = saved;
        a.edit_modes = static_cast<std::uint8_t>(a.edit_modes & ~0x04);
    }
}

// Converts the item; 4 for Inf and NaN.
std::int32_t convert(const RealItem &item, std::uint8_t mode, int d, int k)
{
    ConversionRecord &r = wa().conv;
    r.length = static_cast<std::int16_t>(item.length);
    r.value = const_cast<void *>(wa().item_addr);
    r.digits = wa().digit_buf;
    r.mode = mode;
    r.wanted = static_cast<std::uint8_t>(d);
    r.scale = static_cast<std::int16_t>(k);
    r.sign = 0;
    return rzv_iroc(&r);
}

// Appends up to count fill digits when 0 < count <= w.
void precision_fill(std::int32_t count, std::int32_t w)
{
    ConversionRecord &r = wa().conv;
    if (count > 0 && count <= w) {
        for (std::int32_t i = 0; i < count && r.count < static_cast<std::int32_t>(sizeof wa().digit_buf); ++i)
            r.digits[r.count++] = fill_digit();
    }
}

// Infinity and NaN, left-justified in W.
void inf_nan(const RealItem &item, std::int32_t W)
{
    const ConversionRecord &r = wa().conv;
    char text[8];
    std::int32_t k = 0;
    if (item.negative)
        text[k++] = '-';
    else if (sp())
        text[k++] = '+';
    std::memcpy(text + k, r.digits, 3);
    k += 3;
    std::int32_t w = width();
    blanks(w);
    if (W < k) {
        asterisks(w);
        return;
    }
    std::memcpy(field(), text, static_cast<std::size_t>(k));
}

// The fixed-point layout of the digits in [field, field + W): I integer
// positions, D fraction digits. False after asterisks.
bool layout(std::int32_t W, std::int32_t D, std::int32_t I, bool negative)
{
    const ConversionRecord &r = wa().conv;
    const char *digits = r.digits;
    std::int32_t n = r.count;
    // A negative value keeps its minus sign when it rounds to zero.
    char sign = negative ? '-' : sp() ? '+' : 0;
    std::int32_t s = sign ? 1 : 0;
    static char text[1200];
    std::int32_t k = 0;
    if (I > 0) {
        if (s + I + 1 + D > W || I + D + 2 > static_cast<std::int32_t>(sizeof text)) {
            std::memset(field(), '*', static_cast<std::size_t>(W));
            return false;
        }
        if (sign)
            text[k++] = sign;
        for (std::int32_t i = 0; i < I; ++i)
            text[k++] = i < n ? digits[i] : '0';
        text[k++] = '.';
        for (std::int32_t i = 0; i < D; ++i)
            text[k++] = n < I ? ' ' : (I + i < n ? digits[I + i] : '0');
    } else {
        // Without fraction digits the zero before the point is the digit.
        std::int32_t need = s + 1 + D + (D == 0 ? 1 : 0);
        if (need > W || D + 3 > static_cast<std::int32_t>(sizeof text)) {
            std::memset(field(), '*', static_cast<std::size_t>(W));
            return false;
        }
        if (sign)
            text[k++] = sign;
        if (need < W || D == 0)
            text[k++] = '0';
        text[k++] = '.';
        std::int32_t zeros = -I >= D ? D : -I;
        for (std::int32_t i = 0; i < zeros; ++i)
            text[k++] = '0';
        for (std::int32_t i = 0; i < D - zeros; ++i)
            text[k++] = i < n ? digits[i] : '0';
    }
    right(field(), W, text, k);
    return true;
}

bool g_code(std::uint8_t c)
{
    return c >= edit_G2 && c <= edit_G_e;
}

char exponent_letter(std::uint8_t c)
{
    bool up = upper_letters();
    if (c == edit_D || c == 62 || c == 64 || c == edit_D_0 || c == edit_D_w)
        return up ? 'D' : 'd';
    if (c == edit_Q || c == 63 || c == 65)
        return up ? 'Q' : 'q';
    return up ? 'E' : 'e';
}

// The zero layout for F, E, D, EN, ES and G, E the exponent width; a
// negative zero keeps its minus sign. E and D editing under a positive
// scale factor k write min(k, d + 1) zeros before the point and the rest
// of the d + 1 digits after it.
std::int32_t zero_field(bool negative, std::int32_t E)
{
    std::uint8_t c = edit_code();
    std::int32_t w = width();
    std::int32_t d = edit_descriptor()[2];
    bool g_plain = g_code(c) && !rzv_lca.opt_X;
    bool fixed = c == edit_F || c == edit_F_0 || c == edit_F_w;
    if (fixed)
        E = 0;
    char sign = negative ? '-' : sp() ? '+' : 0;
    std::int32_t s = sign ? 1 : 0;
    // EN and ES always write the digit before the point.
    bool digit_first = c == edit_EN || c == edit_EN_e || c == edit_ES || c == edit_ES_e;
    bool scaled = false;
    std::int32_t before = 0;
    if (!fixed && !digit_first && !g_code(c) && c != edit_G_0 && c != 64 && c != 65) {
        std::int32_t k = wa().scale_factor;
        if (k > 0) {
            scaled = true;
            before = k < d + 1 ? k : d + 1;
        }
    }
    // G's fixed form with no fraction digit keeps the zero before the point.
    bool g_digit = g_plain && d <= 1;
    std::int32_t L = g_plain ? (d > 1 ? d : 1) + E + s + (g_digit ? 1 : 0)
                             : d + E + s + 1 + (digit_first || d == 0 ? 1 : 0);
    if (scaled)
        L = s + before + 1 + (d - before + 1) + E;
    blanks(w);
    if (L > w) {
        asterisks(w);
        return 1;
    }
    char text[600];
    std::int32_t k = 0;
    if (sign)
        text[k++] = sign;
    if (scaled) {
        for (std::int32_t i = 0; i < before; ++i)
            text[k++] = '0';
    } else if (w > L || digit_first || (d == 0 && !g_plain) || g_digit) {
        text[k++] = '0';
    }
    text[k++] = '.';
    std::int32_t zeros = scaled ? d - before + 1 : g_plain ? d - 1 : d;
    for (std::int32_t i = 0; i < zeros; ++i)
        text[k++] = '0';
    bool exponent = !(fixed || c == edit_G_0 || g_plain);
    if (exponent) {
        text[k++] = exponent_letter(c);
        text[k++] = '+';
        for (std::int32_t i = 0; i < E - 2; ++i)
            text[k++] = '0';
        right(field(), w, text, k);
    } else {
        right(field(), w - (g_plain ? E : 0), text, k);
    }
    return 1;
}

// The exponent part of an E-type field at [at, at + E); false when it
// does not fit.
bool exponent_part(char *at, std::int32_t E, std::int32_t x, std::uint8_t c, std::int32_t e)
{
    char text[32];
    std::int32_t k = 0;
    char sign = x < 0 ? '-' : '+';
    std::int32_t m = x < 0 ? -x : x;
    char digits[16];
    std::int32_t n = rzv_icbd(m, digits, 10, 0);
    wa().out_digit_count = n;
    bool explicit_e = c == edit_E_e || c == edit_G_e || c == edit_EN_e || c == edit_ES_e;
    if (explicit_e) {
        if (n > e)
            return false;
        text[k++] = exponent_letter(c);
        text[k++] = sign;
        for (std::int32_t i = n; i < e; ++i)
            text[k++] = '0';
        std::memcpy(text + k, digits, static_cast<std::size_t>(n));
        k += n;
    } else if (E == 5) {
        if (m > 9999)
            return false;
        text[k++] = sign;
        for (std::int32_t i = n; i < 4; ++i)
            text[k++] = '0';
        std::memcpy(text + k, digits, static_cast<std::size_t>(n));
        k += n;
    } else if (m <= 99) {
        text[k++] = exponent_letter(c);
        text[k++] = sign;
        if (n < 2)
            text[k++] = '0';
        std::memcpy(text + k, digits, static_cast<std::size_t>(n));
        k += n;
    } else if (m <= 999) {
        text[k++] = sign;
        std::memcpy(text + k, digits, static_cast<std::size_t>(n));
        k += n;
    } else {
        return false;
    }
    if (k > E)
        return false;
    right(at, E, text, k);
    return true;
}

// Writes the E-type field of w characters: the digits laid out in the
// first w - E (D after the point, I before it) and the exponent x in the
// last E; asterisks when either does not fit.
std::int32_t exponent_field(std::int32_t w, std::int32_t E, std::int32_t D, std::int32_t I, bool negative,
                            std::int32_t x, std::uint8_t c)
{
    std::int32_t W = w - E;
    if (W < 0) {
        asterisks(w);
        return 1;
    }
    char *start = field();
    blanks(w);
    if (!layout(W, D, I, negative)) {
        asterisks(w);
        return 1;
    }
    if (!exponent_part(start + W, E, x, c, edit_descriptor()[3]))
        std::memset(start, '*', static_cast<std::size_t>(w));
    return 1;
}

// E, D and the E form of G: w, d and e given.
std::int32_t e_field(const RealItem &item, std::int32_t w, std::int32_t d, std::int32_t E, std::int32_t k)
{
    FormatWorkArea &a = wa();
    std::uint8_t c = edit_code();
    std::int32_t sf = k > 0 ? 1 : (k > -d ? k : -d);
    std::int32_t significant = k > 0 ? d + 1 : d + k;
    if (convert(item, mode_E, d, sf) == 4) {
        inf_nan(item, w);
        return 1;
    }
    precision_fill(significant - precision(item.length), w);
    std::int32_t I, D;
    if (k > 0) {
        I = k < d + 1 ? k : d + 1;
        D = d - I + 1;
    } else {
        I = sf;
        D = d;
    }
    std::int32_t N = a.conv.exponent;
    std::int32_t x = N - I;
    if (c >= edit_E_0 && c <= edit_D_w && (x > 999 || x < -999))
        E = 5;
    if (c == edit_G_0 && (x > 999 || x < -999))
        E = 5;
    return exponent_field(w, E, D, I, item.negative, x, c);
}

std::int32_t exponent_width(std::uint8_t c)
{
    bool explicit_e = c == edit_E_e || c == edit_G_e || c == edit_EN_e || c == edit_ES_e;
    return explicit_e ? edit_descriptor()[3] + 2 : 4;
}

} // namespace

// E, D, Q and the E form of G need -d < k < d + 2; G also needs d > 0.
bool rzv::exponent_form_refused()
{
    FormatWorkArea &a = wa();
    std::uint8_t c = edit_code();
    std::uint8_t t = a.item_type;
    if (!is_real_type(t) && !is_complex_type(t))
        return false;
    bool g = c == edit_G || c == edit_G_e;
    if (!g && c != edit_E && c != edit_E_e && c != edit_D && c != edit_Q)
        return false;
    std::int32_t d = edit_descriptor()[2];
    std::int32_t k = (a.edit_modes & 0x04) ? a.q_count : a.scale_factor;
    if (g && d == 0)
        return true;
    if (k > -d && k < d + 2)
        return false;
    if (!g)
        return true;
    RealItem item = real_item();
    return !item.zero && convert(item, mode_G, d, 0) != 4 && a.conv.sign != 4;
}

namespace {

std::int32_t real_e_or_g()
{
    FormatWorkArea &a = wa();
    std::uint8_t c = edit_code();
    std::int32_t w = width();
    std::int32_t d = edit_descriptor()[2];
    std::int32_t E = exponent_width(c);
    RealItem item = real_item();
    std::int16_t saved;
    std::int16_t k = take_scale(&saved);
    if (item.zero) {
        zero_field(item.negative, E);
        restore_scale(saved);
        return 1;
    }
    bool g = g_code(c) || c == edit_G_0 || c == 64 || c == 65;
    if (g) {
        if (convert(item, mode_G, d, 0) == 4) {
            inf_nan(item, w);
            restore_scale(saved);
            return 1;
        }
        if (a.conv.sign == 4) {
            std::int32_t N = a.conv.exponent;
            precision_fill(d - precision(item.length), w);
            blanks(w);
            if (c == edit_G_0)
                E = 0;
            // The F form leaves E blanks at the end; a field narrower than
            // them, or than the number, is all asterisks.
            if (w - E < 0 || !layout(w - E, d - N, N, item.negative))
                asterisks(w);
            restore_scale(saved);
            return 1;
        }
        std::uint8_t kind = a.unit ? a.unit->transfer_kind : 0;
        bool reduce = kind == 12 || (kind == 8 && !rzv_lca.opt_BL);
        if (reduce) {
            --w;
            --d;
        }
        e_field(item, w, d, E, k);
        restore_scale(saved);
        return 1;
    }
    e_field(item, w, d, E, k);
    restore_scale(saved);
    return 1;
}

// Z, B and O digits of the item: bits per digit 4, 1 or 3.
std::int32_t radix_digits(int bits, char *out, std::int32_t size)
{
    std::int32_t len = item_length();
    std::uint8_t t = wa().item_type;
    bool little = t <= 16 || t == type_logical2 || t == type_logical8;
    const auto *p = static_cast<const std::uint8_t *>(wa().item_addr);
    std::int32_t total_bits = len * 8;
    std::int32_t count = (total_bits + bits - 1) / bits;
    if (count > size)
        count = size;
    bool up = upper_letters();
    for (std::int32_t i = 0; i < count; ++i) {
        // Digit i from the least significant end.
        unsigned v = 0;
        for (int b = 0; b < bits; ++b) {
            std::int32_t bit = i * bits + b;
            if (bit >= total_bits)
                break;
            std::int32_t byte = bit / 8;
            std::uint8_t by = little ? p[byte] : p[len - 1 - byte];
            if ((by >> (bit % 8)) & 1)
                v |= 1u << b;
        }
        out[count - 1 - i] = static_cast<char>(v < 10 ? '0' + v : (up ? 'A' : 'a') + v - 10);
    }
    return count;
}

std::int32_t zbo_standard(int bits, bool explicit_m)
{
    std::int32_t w = width();
    std::int32_t len = item_length();
    if (len == 0)
        return 1;
    std::int32_t m = explicit_m ? edit_descriptor()[2] : 1;
    blanks(w);
    if (w < m) {
        asterisks(w);
        return 1;
    }
    static char digits[2100];
    std::int32_t n = radix_digits(bits, digits, static_cast<std::int32_t>(sizeof digits));
    std::int32_t first = 0;
    while (first < n && digits[first] == '0')
        ++first;
    std::int32_t significant = n - first;
    if (significant == 0 && m == 0)
        return 1;
    if (significant > w) {
        asterisks(w);
        return 1;
    }
    static char text[2400];
    std::int32_t k = 0;
    for (std::int32_t i = significant; i < m; ++i)
        text[k++] = '0';
    std::memcpy(text + k, digits + first, static_cast<std::size_t>(significant));
    k += significant;
    right(field(), w, text, k);
    return 1;
}

std::int32_t zbo_full(int bits, bool explicit_m)
{
    std::int32_t w = width();
    std::int32_t len = item_length();
    if (len == 0)
        return 1;
    std::int32_t m = explicit_m ? edit_descriptor()[2] : 0;
    static char digits[2100];
    std::int32_t n = radix_digits(bits, digits, static_cast<std::int32_t>(sizeof digits));
    static char text[2400];
    std::int32_t k = 0;
    for (std::int32_t i = n; i < m; ++i)
        text[k++] = '0';
    std::memcpy(text + k, digits, static_cast<std::size_t>(n));
    k += n;
    blanks(w);
    if (k > w)
        std::memcpy(field(), text + (k - w), static_cast<std::size_t>(w));
    else
        right(field(), w, text, k);
    return 1;
}

std::int32_t character_field(bool last_part)
{
    std::int32_t len = item_length();
    std::int32_t w = edit_code() == edit_A ? len : width();
    const char *p = static_cast<const char *>(wa().item_addr);
    if (w < len)
        std::memcpy(field(), last_part ? p + (len - w) : p, static_cast<std::size_t>(w));
    else
        right(field(), w, p, len);
    return 1;
}

// G on an integer item is Iw editing: its d and e are not used.
std::int32_t RZV_CDECL ioig() { return integer_field(1); }

std::int32_t RZV_CDECL iozs() { return zbo_standard(4, edit_code() == edit_Z_m); }
std::int32_t RZV_CDECL iobs() { return zbo_standard(1, edit_code() == edit_B_m); }
std::int32_t RZV_CDECL ioos() { return zbo_standard(3, edit_code() == edit_O_m); }
std::int32_t RZV_CDECL ioze() { return zbo_full(4, edit_code() == edit_Z_xm); }
std::int32_t RZV_CDECL iobe() { return zbo_full(1, edit_code() == edit_B_xm); }
std::int32_t RZV_CDECL iooe() { return zbo_full(3, edit_code() == edit_O_xm); }
std::int32_t RZV_CDECL ioae() { return character_field(false); }
std::int32_t RZV_CDECL ioaw() { return character_field(false); }
std::int32_t RZV_CDECL iore() { return character_field(true); }
std::int32_t RZV_CDECL ione() { return 1; }

// EN (engineering) and ES (scientific) editing.
std::int32_t en_es(bool engineering)
{
    FormatWorkArea &a = wa();
    std::uint8_t c = edit_code();
    std::int32_t w = width();
    std::int32_t d = edit_descriptor()[2];
    std::int32_t E = exponent_width(c);
    RealItem item = real_item();
    if (item.zero)
        return zero_field(item.negative, E);
    if (convert(item, mode_E, precision(item.length), 0) == 4) {
        inf_nan(item, w);
        return 1;
    }
    std::int32_t f = 1;
    if (engineering) {
        if (convert(item, mode_EN, d, 0) == 4)
            return 1;
        f = a.conv.en_shift;
        std::int32_t N = a.conv.exponent;
        std::int32_t m = ((N % 3) + 3) % 3;
        std::int32_t nf = m == 0 ? 3 : m == 2 ? 2 : 1;
        while (nf != f && a.conv.count < d + nf) {
            a.conv.digits[a.conv.count++] = '0';
        }
        f = nf;
        precision_fill(d + f - precision(item.length), w);
    } else {
        convert(item, mode_E, d, 1);
        precision_fill(d + 1 - precision(item.length), w);
    }
    return exponent_field(w, E, d, f, item.negative, a.conv.exponent - f, c);
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_ioie()
{
    std::uint8_t c = edit_code();
    std::int32_t m = c == edit_I || c == edit_G_w || c == edit_I_0 ? 1 : edit_descriptor()[2];
    return integer_field(m);
}

RZV_CDECL std::int32_t rzv_iole()
{
    std::int32_t len = item_length();
    const auto *p = static_cast<const std::uint8_t *>(wa().item_addr);
    bool value = false;
    for (std::int32_t i = 0; i < len && i < 8; ++i)
        if (p[i])
            value = true;
    bool up = upper_letters();
    char letter = value ? (up ? 'T' : 't') : (up ? 'F' : 'f');
    right(field(), width(), &letter, 1);
    return 1;
}

RZV_CDECL std::int32_t rzv_iofe()
{
    FormatWorkArea &a = wa();
    std::int32_t w = width();
    std::int32_t d = edit_descriptor()[2];
    RealItem item = real_item();
    std::int16_t saved;
    std::int16_t k = take_scale(&saved);
    if (item.zero) {
        zero_field(item.negative, 0);
        restore_scale(saved);
        return 1;
    }
    if (convert(item, mode_F, d, k) == 4) {
        inf_nan(item, w);
        restore_scale(saved);
        return 1;
    }
    std::int32_t N = a.conv.exponent;
    precision_fill(k + d + N - precision(item.length), w);
    blanks(w);
    layout(w, d, N + k, item.negative);
    restore_scale(saved);
    return 1;
}

RZV_CDECL std::int32_t rzv_ioed()
{
    return real_e_or_g();
}

RZV_CDECL std::int32_t rzv_ioen()
{
    return en_es(true);
}

RZV_CDECL std::int32_t rzv_ioes()
{
    return en_es(false);
}

RZV_CDECL std::int32_t rzv_ioge()
{
    std::uint8_t t = wa().item_type;
    if (is_integer_type(t))
        return rzv_lca.opt_X ? rzv_ioie() : ioig();
    if ((t >= type_real4 && t <= type_complex16) || t == type_derived)
        return rzv_ioed();
    if (is_logical_type(t))
        return rzv_iole();
    if (t == type_character)
        return ioaw();
    if (t == type_national)
        return ione();
    return 0;
}

RZV_CDECL std::int32_t rzv_iedo()
{
    switch (edit_code()) {
    case edit_I:
    case edit_I_m:
    case edit_I_0:
        return rzv_ioie();
    case edit_F:
    case edit_F_0:
    case edit_F_w:
        return rzv_iofe();
    case edit_E:
    case edit_E_e:
    case edit_D:
    case edit_Q:
    case 62:
    case 63:
    case edit_E_0:
    case edit_E_w:
    case edit_D_0:
    case edit_D_w:
        return rzv_ioed();
    case edit_EN:
    case edit_EN_e:
        return rzv_ioen();
    case edit_ES:
    case edit_ES_e:
        return rzv_ioes();
    case edit_L:
    case edit_L_0:
        return rzv_iole();
    case edit_G2:
    case edit_G_w:
    case edit_G:
    case edit_G_e:
    case 64:
    case 65:
    case edit_G_0:
        return rzv_ioge();
    case edit_Z_x:
    case edit_Z_xm:
        return ioze();
    case edit_Z_m:
    case edit_Z_w:
    case edit_Z:
        return iozs();
    case edit_B_x:
    case edit_B_xm:
        return iobe();
    case edit_B_m:
    case edit_B_w:
    case edit_B:
        return iobs();
    case edit_O_x:
    case edit_O_xm:
        return iooe();
    case edit_O_m:
    case edit_O_w:
    case edit_O:
        return ioos();
    case edit_A:
        return ioae();
    case edit_A_w:
    case edit_A_wide:
        return ioaw();
    case edit_R:
        return iore();
    default:
        return 0;
    }
}

} // extern "C"
