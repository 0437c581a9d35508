// Integer text conversions: digit strings (most significant first, no
// sign, radix 0 meaning 10, letters for digit values above 9) to binary
// values and back.
#include "runtime.h"

#include <cstring>

using namespace rzv;

namespace {

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

std::uint32_t radix_of(std::int32_t radix)
{
    return radix == 0 ? 10u : static_cast<std::uint32_t>(radix);
}

// The digits of v in the radix, most significant first; the count.
std::int32_t unsigned_digits(std::uint64_t v, char *out, std::uint32_t radix, bool upper)
{
    char tmp[70];
    int k = 0;
    do {
        unsigned d = static_cast<unsigned>(v % radix);
        v /= radix;
        tmp[k++] = static_cast<char>(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10);
    } while (v);
    for (int i = 0; i < k; ++i)
        out[i] = tmp[k - 1 - i];
    return k;
}

// Accumulates the digits; false when the value exceeds limit at any step.
bool accumulate(const char *digits, std::int32_t count, std::uint32_t radix, std::uint64_t limit,
                std::uint64_t *out)
{
    std::uint64_t v = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint64_t d = static_cast<std::uint64_t>(digit_value(digits[i]));
        if (v > (limit - d) / radix)
            return false;
        v = v * radix + d;
    }
    *out = v;
    return true;
}

std::uint64_t accumulate_wrapping(const char *digits, std::int32_t count, std::uint32_t radix)
{
    std::uint64_t v = 0;
    for (std::int32_t i = 0; i < count; ++i)
        v = v * radix + static_cast<std::uint64_t>(digit_value(digits[i]));
    return v;
}

void store(void *target, std::uint64_t v, int length)
{
    std::memcpy(target, &v, static_cast<std::size_t>(length));
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_icdb(std::int32_t length, std::int32_t sign, void *target, const char *digits,
                                std::int32_t count, std::int32_t radix)
{
    std::uint64_t bound = length == 1 ? 127 : length == 2 ? 32767 : 2147483647;
    if (sign)
        ++bound;
    std::uint32_t r = radix_of(radix);
    if (r == 10 && count > 10)
        return 0;
    std::uint64_t v;
    if (!accumulate(digits, count, r, bound, &v))
        return 0;
    if (sign)
        v = 0 - v;
    store(target, v, length == 1 || length == 2 ? length : 4);
    return 1;
}

RZV_CDECL void rzv_icdbu(std::int32_t type, void *target, const char *digits, std::int32_t count,
                         std::int32_t radix)
{
    std::uint32_t v = static_cast<std::uint32_t>(accumulate_wrapping(digits, count, radix_of(radix)));
    int length = type == 1 || type == 5 ? 1 : type == 2 || type == 6 ? 2 : 4;
    store(target, v, length);
}

RZV_CDECL std::int32_t rzv_idtb(ConversionRecord *r)
{
    return rzv_idtr(r, 10);
}

RZV_CDECL std::int32_t rzv_idtbu(ConversionRecord *r)
{
    return rzv_idtru(r, 10);
}

RZV_CDECL std::int32_t rzv_idtr(ConversionRecord *r, std::int32_t radix)
{
    std::uint32_t base = radix_of(radix);
    if (base == 10 && r->count >= 20)
        return 0;
    std::uint64_t bound = 0x7fffffffffffffffull + (r->sign == 1 ? 1 : 0);
    std::uint64_t v;
    if (!accumulate(r->digits, r->count, base, bound, &v))
        return 0;
    if (r->sign == 1)
        v = 0 - v;
    store(r->value, v, 8);
    return 1;
}

RZV_CDECL std::int32_t rzv_idtru(ConversionRecord *r, std::int32_t radix)
{
    store(r->value, accumulate_wrapping(r->digits, r->count, radix_of(radix)), 8);
    return 1;
}

RZV_CDECL std::int32_t rzv_icbd(std::int32_t value, char *buffer, std::int32_t radix, std::int32_t upper)
{
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    return unsigned_digits(magnitude, buffer, radix_of(radix), upper != 0);
}

RZV_CDECL std::int32_t rzv_icbdu(std::uint32_t value, char *buffer, std::int32_t radix, std::int32_t upper)
{
    return unsigned_digits(value, buffer, radix_of(radix), upper != 0);
}

RZV_CDECL void rzv_ibtd(ConversionRecord *r, std::int32_t type)
{
    rzv_ibtr(r, type == type_uint8 ? -10 : 10, 0);
}

RZV_CDECL void rzv_ibtr(ConversionRecord *r, std::int32_t radix, std::int32_t upper)
{
    std::uint64_t v;
    std::memcpy(&v, r->value, 8);
    // A negative radix marks an unsigned value (rzv_ibtd of type code 8).
    bool is_unsigned = radix < 0;
    std::uint32_t base = radix_of(is_unsigned ? -radix : radix);
    if (!is_unsigned && static_cast<std::int64_t>(v) < 0)
        v = 0 - v;
    r->count = unsigned_digits(v, r->digits, base, upper != 0);
}

RZV_CDECL void rzv_ibtru(ConversionRecord *r, std::int32_t radix, std::int32_t upper)
{
    rzv_ibtr(r, -static_cast<std::int32_t>(radix_of(radix)), upper);
}

} // extern "C"
