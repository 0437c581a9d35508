// Formatted-transfer work area, the case-converting copy and the output
// edit routines that message inserts use.
//
// Placeholder of the formatted transfer (see work_area.h). The real-number
// editing here takes its digits from the C library's conversion of the
// value as a REAL(8); REAL(16) values are narrowed first, so digits beyond
// the seventeenth are not exact.
#include "runtime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace rzv;

extern "C" {
FormatWorkArea *rzv_ifca = nullptr;
}

namespace {

FormatWorkArea &wa()
{
    return *rzv_ifca;
}

const std::uint8_t *descriptor()
{
    return wa().cur_desc ? wa().cur_desc : wa().desc_slot;
}

// Right-aligns text in the field of w characters; asterisks when it does
// not fit.
void put_field(const char *text, std::size_t length)
{
    std::size_t w = descriptor()[1];
    char *out = wa().rec_pos;
    if (length > w) {
        std::memset(out, '*', w);
        return;
    }
    std::memset(out, ' ', w - length);
    std::memcpy(out + (w - length), text, length);
}

std::int64_t integer_item()
{
    const void *p = wa().item_addr;
    switch (wa().item_len) {
    case 1: {
        std::int8_t v;
        std::memcpy(&v, p, 1);
        return v;
    }
    case 2: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 8: {
        std::int64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    default: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// A REAL(16) value (four words, least significant first) narrowed to
// REAL(8).
double narrow_real16(const void *p)
{
    std::uint32_t w[4];
    std::memcpy(w, p, 16);
    bool negative = (w[3] >> 31) != 0;
    int exponent = static_cast<int>((w[3] >> 16) & 0x7fff);
    // The top 64 fraction bits.
    std::uint64_t fraction = (static_cast<std::uint64_t>(w[3] & 0xffff) << 48) |
                             (static_cast<std::uint64_t>(w[2]) << 16) | (w[1] >> 16);
    double value;
    if (exponent == 0x7fff)
        value = fraction ? NAN : INFINITY;
    else if (exponent == 0 && fraction == 0)
        value = 0.0;
    else {
        double m = static_cast<double>(fraction) / 18446744073709551616.0; // 2^64
        if (exponent != 0)
            m += 1.0;
        else
            exponent = 1;
        value = std::ldexp(m, exponent - 16383);
    }
    return negative ? -value : value;
}

double real_item()
{
    const void *p = wa().item_addr;
    if (wa().item_len <= 4) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    if (wa().item_len == 8) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    return narrow_real16(p);
}

} // namespace

extern "C" {

RZV_CDECL FormatWorkArea *rzv_icfc()
{
    auto *area = static_cast<FormatWorkArea *>(get_storage(sizeof(FormatWorkArea)));
    if (area)
        std::memset(area, 0, sizeof *area);
    return area;
}

RZV_CDECL char *rzv_iluc(std::int32_t lower, const char *text, std::int32_t length)
{
    FormatWorkArea &w = wa();
    std::int32_t need = length > 1 ? length : 1;
    if (need > 32768)
        need = length = 32768;
    if (w.case_buf_len < need) {
        free_storage(w.case_buf);
        std::int32_t size = need <= 256 ? 256 : 32768;
        w.case_buf = static_cast<char *>(get_storage(size));
        w.case_buf_len = w.case_buf ? size : 0;
        if (!w.case_buf)
            return nullptr;
    }
    if (length <= 0) {
        w.case_buf[0] = ' ';
        return w.case_buf;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        char c = text[i];
        if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (!lower && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        w.case_buf[i] = c;
    }
    return w.case_buf;
}

RZV_CDECL std::int32_t rzv_ioie()
{
    char text[24];
    int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(integer_item()));
    put_field(text, static_cast<std::size_t>(n));
    return 0;
}

RZV_CDECL std::int32_t rzv_iole()
{
    std::int32_t v = 0;
    std::memcpy(&v, wa().item_addr, wa().item_len >= 4 ? 4 : static_cast<std::size_t>(wa().item_len));
    if (wa().item_len == 1)
        v &= 0xff;
    put_field(v ? "T" : "F", 1);
    return 0;
}

RZV_CDECL std::int32_t rzv_ioed()
{
    const std::uint8_t *desc = descriptor();
    int d = desc[2];
    int e = desc[0] == edit_E_e ? desc[3] : 0;
    char letter = desc[0] == edit_D ? 'D' : 'E';
    double v = real_item();
    if (std::isnan(v)) {
        put_field("NaN", 3);
        return 0;
    }
    if (std::isinf(v)) {
        put_field(v < 0 ? "-Inf" : "Inf", v < 0 ? 4 : 3);
        return 0;
    }
    char digits[400];
    int exponent = 0;
    if (v == 0.0 || d == 0) {
        std::memset(digits, '0', static_cast<std::size_t>(d));
    } else {
        // d significant digits: "D.DDDe+X" from the C library.
        char conv[420];
        std::snprintf(conv, sizeof conv, "%.*e", d - 1, std::fabs(v));
        int k = 0;
        const char *p = conv;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                digits[k++] = *p;
        exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    }
    char text[440];
    std::size_t n = 0;
    if (std::signbit(v) && v != 0.0)
        text[n++] = '-';
    text[n++] = '0';
    text[n++] = '.';
    std::memcpy(text + n, digits, static_cast<std::size_t>(d));
    n += static_cast<std::size_t>(d);
    int magnitude = exponent < 0 ? -exponent : exponent;
    char sign = exponent < 0 ? '-' : '+';
    char exp_text[16];
    if (e > 0) {
        int len = std::snprintf(exp_text, sizeof exp_text, "%c%c%0*d", letter, sign, e, magnitude);
        if (len > e + 2) {
            put_field(text, 9999);
            return 0;
        }
    } else if (magnitude <= 99) {
        std::snprintf(exp_text, sizeof exp_text, "%c%c%02d", letter, sign, magnitude);
    } else if (magnitude <= 999) {
        std::snprintf(exp_text, sizeof exp_text, "%c%03d", sign, magnitude);
    } else {
        put_field(text, 9999);
        return 0;
    }
    std::size_t el = std::strlen(exp_text);
    std::memcpy(text + n, exp_text, el);
    n += el;
    // The zero before the point is optional.
    std::size_t w = desc[1];
    if (n > w) {
        std::size_t zero = text[0] == '-' ? 1 : 0;
        std::memmove(text + zero, text + zero + 1, n - zero - 1);
        --n;
    }
    put_field(text, n);
    return 0;
}

RZV_CDECL std::int32_t rzv_iedo()
{
    switch (descriptor()[0]) {
    case edit_I:
        return rzv_ioie();
    case edit_L:
        return rzv_iole();
    case edit_E:
    case edit_E_e:
    case edit_D:
        return rzv_ioed();
    default:
        put_field("", 0);
        return 8;
    }
}

} // extern "C"
