// Minimal field widths of output descriptors with w = 0 (I0, F0.d, B0,
// O0, Z0 and their .m forms): the smallest field that holds the current
// element.
#include "runtime.h"
#include "rzv/format_code.h"

#include <cstring>

using namespace rzv;

namespace {

bool sp(const FormatWorkArea &a)
{
    return (a.edit_modes & 0x02) != 0;
}

std::int32_t at_least(std::int32_t digits, std::int32_t m)
{
    std::int32_t w = digits > m ? digits : m;
    return w < 1 ? 1 : w;
}

std::int32_t RZV_CDECL ilie(FormatWorkArea *a)
{
    std::int32_t m = a->cur_desc[0] == fmt::code_I_m ? a->cur_desc[2] : 0;
    std::uint32_t radix = a->radix == 0 ? 10 : a->radix;
    bool negative;
    std::uint64_t v = item_integer(&negative);
    // I0.0 of zero: a field of blanks only, no sign.
    if (a->cur_desc[0] == fmt::code_I_m && m == 0 && v == 0)
        return 1;
    std::int32_t digits = 1;
    while (v >= radix) {
        v /= radix;
        ++digits;
    }
    std::int32_t w = digits > m ? digits : m;
    if (negative || sp(*a))
        ++w;
    return w < 1 ? 1 : w;
}

// The significant bytes of the item from its most significant end: their
// count n and the leading zero bits z of the first nonzero one.
void significant(const FormatWorkArea *a, std::int32_t *n, std::int32_t *z)
{
    const auto *p = static_cast<const std::uint8_t *>(a->item_addr);
    std::int32_t len = a->item_len < 0 ? 0 : a->item_len;
    std::uint8_t t = a->item_type;
    bool numeric = t <= 16 || t == 25 || t == 26;
    *n = 0;
    *z = 0;
    for (std::int32_t i = 0; i < len; ++i) {
        std::uint8_t b = numeric ? p[len - 1 - i] : p[i];
        if (b) {
            *n = len - i;
            while (!(b & 0x80)) {
                b = static_cast<std::uint8_t>(b << 1);
                ++*z;
            }
            return;
        }
    }
}

std::int32_t descriptor_m(const FormatWorkArea *a, std::uint8_t c1, std::uint8_t c2)
{
    std::uint8_t c = a->cur_desc[0];
    return c == c1 || c == c2 ? a->cur_desc[2] : 0;
}

std::int32_t RZV_CDECL ilze(FormatWorkArea *a)
{
    std::int32_t n, z;
    significant(a, &n, &z);
    std::int32_t digits = n == 0 ? 0 : z >= 4 ? 2 * n - 1 : 2 * n;
    return at_least(digits, descriptor_m(a, fmt::code_Z_m, fmt::code_Z_xm));
}

std::int32_t RZV_CDECL iloe(FormatWorkArea *a)
{
    std::int32_t n, z;
    significant(a, &n, &z);
    std::int32_t digits = n == 0 ? 0 : (8 * n - z + 2) / 3;
    return at_least(digits, descriptor_m(a, fmt::code_O_m, fmt::code_O_xm));
}

std::int32_t RZV_CDECL ilbe(FormatWorkArea *a)
{
    std::int32_t n, z;
    significant(a, &n, &z);
    return at_least(n == 0 ? 0 : 8 * n - z, descriptor_m(a, fmt::code_B_m, fmt::code_B_xm));
}

std::int32_t RZV_CDECL ilfe(FormatWorkArea *a)
{
    std::int32_t d = a->cur_desc[2];
    std::int32_t k = (a->edit_modes & 0x04) ? a->q_count : a->scale_factor;
    std::int32_t len = a->item_len <= 4 ? 4 : a->item_len <= 8 ? 8 : 16;
    unsigned char bytes[16] = {};
    std::memcpy(bytes, a->item_addr, static_cast<std::size_t>(len));
    bool negative = (bytes[len - 1] & 0x80) != 0;
    bytes[len - 1] &= 0x7f;
    bool zero = true;
    for (std::int32_t i = 0; i < len; ++i)
        if (bytes[i])
            zero = false;
    std::int32_t w;
    if (zero) {
        w = d + 1;
    } else {
        ConversionRecord &r = a->conv;
        r.length = static_cast<std::int16_t>(len);
        r.value = const_cast<void *>(a->item_addr);
        r.digits = a->digit_buf;
        r.mode = mode_F;
        r.wanted = static_cast<std::uint8_t>(d);
        r.scale = static_cast<std::int16_t>(k);
        r.sign = 0;
        if (rzv_iroc(&r) == 4)
            return 3;
        std::int32_t I = k + r.exponent;
        w = I > 0 ? I + d + 1 : d + 1;
    }
    // F0.0 writes a zero before the point of a value below 1.
    if (d == 0 && w == 1)
        w = 2;
    if (negative || sp(*a))
        ++w;
    return w < 1 ? 1 : w;
}

using WidthRoutine = std::int32_t(RZV_CDECL *)(FormatWorkArea *);
constexpr WidthRoutine rzv_ilot[] = {ilie, ilze, iloe, ilbe, ilfe};

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_ielo(std::int32_t kind, FormatWorkArea *area)
{
    if (kind < 1 || kind > 5)
        return 1;
    return rzv_ilot[kind - 1](area);
}

} // extern "C"
