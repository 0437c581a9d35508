// Data conversions of unformatted files: the byte-order swap, the EBCDIC
// translation of character data and the conversions between IEEE binary32
// and binary64 values in memory and the IBM System/370 hexadecimal
// floating-point form (byte 0 first) in the file.
#include "runtime.h"
#include "unit.h"

#include <bit>
#include <cstdio>
#include <cstring>

using namespace rzv;

namespace {

// EBCDIC to ASCII (input).
constexpr unsigned char e2a[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x09, 0x06, 0x7F, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x0A, 0x08, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x17, 0x1B, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x05, 0x06, 0x07,
    0x30, 0x31, 0x16, 0x33, 0x34, 0x35, 0x36, 0x04, 0x38, 0x39, 0x3A, 0x3B, 0x14, 0x15, 0x3E, 0x1A,
    0x20, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x2E, 0x3C, 0x28, 0x2B, 0x7C,
    0x26, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x21, 0x24, 0x2A, 0x29, 0x3B, 0x5E,
    0x2D, 0x2F, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0x80, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xAA, 0xAB, 0xAC, 0x5B, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0x5D, 0xBE, 0xBF,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0x5C, 0xE1, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// ASCII to EBCDIC (output); bytes 0x80 and above are kept.
constexpr unsigned char a2e[128] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x15, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xAD, 0xE0, 0xBD, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,
};

// Result codes of the floating-point conversions.
enum : std::int32_t {
    converted_exactly = 0,
    bits_lost = 4,
    element_failed = 8,
};

// The largest finite binary32 values, and the largest IBM long value.
constexpr std::uint32_t M_plus = 0x7F7FFFFF;
constexpr std::uint32_t M_minus = 0xFF7FFFFF;
constexpr std::uint64_t M_maximum = 0x7FFFFFFFFFFFFFFF;

std::uint64_t big_endian_value(const std::uint8_t *p, int width)
{
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | p[i];
    return v;
}

void store_big_endian(std::uint8_t *p, std::uint64_t v, int width)
{
    for (int i = width - 1; i >= 0; --i, v >>= 8)
        p[i] = static_cast<std::uint8_t>(v);
}

// The unit insert of a conversion message: " (data=0x...", ", unit=n" for
// an I/O statement, ")".
void report_conversion(std::int32_t number, const char *data, std::int32_t context)
{
    static char text[64];
    UnitControlBlock *u = context == 0 ? rzv_iuia : nullptr;
    int n = 0;
    if (data)
        n = std::snprintf(text, sizeof text, " (data=0x%s", data);
    else if (u)
        n = std::snprintf(text, sizeof text, " (");
    if (u) {
        std::int32_t unit = u->unit_no;
        const char *sep = data ? ", " : "";
        if (unit < 0)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%sunit=  ", sep);
        else if (unit <= 9)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%sunit= %d", sep, unit);
        else
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%sunit=%d", sep, unit);
    }
    if (data || u)
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ")");
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number);
    b.ep_unit_block = u;
    b.ep_line = u ? u->stmt_line : 0;
    b.ep_position = u ? u->stmt_id : 0;
    b.ep_record_info = nullptr;
    b.ep_inserts[0] = text_insert(text, n);
    b.ep_insert_count = 1;
    rzv_lca.error_monitor(&b.ep_number);
}

// The error step: recorded for an I/O statement with IOSTAT= or ERR=
// (the conversion stops: true), else reported and the default stored.
bool element_error(std::int32_t number, std::uint64_t source, int digits, std::int32_t context)
{
    UnitControlBlock *u = rzv_iuia;
    if (context == 0 && u && !rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = number;
        return true;
    }
    char data[17];
    std::snprintf(data, sizeof data, "%0*llx", digits, static_cast<unsigned long long>(source));
    report_conversion(number, data, context);
    return false;
}

// The missing-bit step: an error only with option M; true when the
// conversion stops.
bool missing_bit(std::int32_t context)
{
    if (rzv_lca.opt_M != 1)
        return false;
    UnitControlBlock *u = rzv_iuia;
    if (context == 0 && u && !rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = 147;
        return true;
    }
    report_conversion(147, nullptr, context);
    return false;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_iflb(const void *source, void *destination, std::int32_t width, std::int32_t count)
{
    if ((width != 2 && width != 4 && width != 8 && width != 16) || count < 1)
        return 0;
    const auto *s = static_cast<const std::uint8_t *>(source);
    auto *d = static_cast<std::uint8_t *>(destination);
    for (std::int32_t k = 0; k < count; ++k) {
        std::uint8_t element[16];
        std::memcpy(element, s + k * width, static_cast<std::size_t>(width));
        for (std::int32_t i = 0; i < width; ++i)
            d[k * width + i] = element[width - 1 - i];
    }
    return 0;
}

RZV_CDECL void rzv_ie2a(const void *source, void *destination, std::int32_t length)
{
    const auto *s = static_cast<const std::uint8_t *>(source);
    auto *d = static_cast<std::uint8_t *>(destination);
    for (std::int32_t i = 0; i < length; ++i)
        d[i] = e2a[s[i]];
}

RZV_CDECL void rzv_ia2e(const void *source, void *destination, std::int32_t length)
{
    const auto *s = static_cast<const std::uint8_t *>(source);
    auto *d = static_cast<std::uint8_t *>(destination);
    for (std::int32_t i = 0; i < length; ++i)
        d[i] = s[i] < 0x80 ? a2e[s[i]] : s[i];
}

RZV_CDECL std::int32_t rzv_iffi(const ConversionDescriptor *d, std::int32_t context)
{
    std::int32_t result = converted_exactly;
    const auto *s = static_cast<const std::uint8_t *>(d->source);
    auto *out = static_cast<std::uint8_t *>(d->destination);
    std::int32_t width = d->width;
    for (std::int32_t k = 0; k < d->count; ++k, s += width, out += width) {
        std::uint64_t ibm = big_endian_value(s, width);
        bool negative = (ibm >> (8 * width - 1)) & 1;
        std::int32_t E = static_cast<std::int32_t>((ibm >> (8 * width - 8)) & 0x7f);
        if (width == 4) {
            auto F = static_cast<std::uint32_t>(ibm & 0xffffff);
            std::uint32_t value = 0;
            if (F != 0) {
                std::int32_t lz = std::countl_zero(F) - 8;
                std::int32_t e = 4 * E - lz - 130;
                std::uint32_t sign = negative ? 0x80000000u : 0;
                std::uint32_t m = F << lz;
                if (e > 254) {
                    result = element_failed;
                    if (element_error(141, ibm, 8, context))
                        return result;
                    value = negative ? M_minus : M_plus;
                } else if (e >= 1) {
                    value = sign | static_cast<std::uint32_t>(e) << 23 | (m & 0x7fffff);
                } else if (e >= -22) {
                    std::int32_t shift = 1 - e;
                    std::uint32_t v = m >> shift;
                    if (m & ((1u << shift) - 1)) {
                        if (result < bits_lost)
                            result = bits_lost;
                        if (missing_bit(context))
                            return element_failed;
                        if ((m >> (shift - 1)) & 1)
                            ++v;
                    }
                    value = sign | v;
                } else {
                    result = element_failed;
                    if (element_error(143, ibm, 8, context))
                        return result;
                }
            }
            std::memcpy(out, &value, 4);
        } else {
            std::uint64_t F = ibm & 0xffffffffffffffull;
            std::uint64_t value = 0;
            if (F != 0) {
                std::int32_t lz = std::countl_zero(F) - 8;
                std::uint64_t e = static_cast<std::uint64_t>(4 * E - lz + 766);
                std::uint64_t m = F << lz;
                std::uint64_t bits = e << 52 | ((m >> 3) & 0xfffffffffffffull);
                if (m & 7) {
                    if (result < bits_lost)
                        result = bits_lost;
                    if (missing_bit(context))
                        return element_failed;
                    if ((m >> 2) & 1)
                        ++bits;
                }
                value = (negative ? 1ull << 63 : 0) | bits;
            }
            std::memcpy(out, &value, 8);
        }
    }
    return result;
}

RZV_CDECL std::int32_t rzv_iffo(const ConversionDescriptor *d, std::int32_t context)
{
    std::int32_t result = converted_exactly;
    const auto *s = static_cast<const std::uint8_t *>(d->source);
    auto *out = static_cast<std::uint8_t *>(d->destination);
    std::int32_t width = d->width;
    for (std::int32_t k = 0; k < d->count; ++k, s += width, out += width) {
        if (width == 4) {
            std::uint32_t v;
            std::memcpy(&v, s, 4);
            std::uint32_t sign = v & 0x80000000u;
            std::uint32_t x = (v >> 23) & 0xff, m = v & 0x7fffff;
            std::uint32_t E = 0, F = 0;
            bool lost = false;
            if (x == 0 && m == 0) {
                sign = 0;
            } else if (x == 0) {
                std::uint32_t s_count = 0;
                while (!(m & 0x400000)) {
                    m <<= 1;
                    ++s_count;
                }
                std::uint32_t t = 130 - s_count;
                E = t / 4;
                std::uint32_t r = t % 4;
                lost = (m & 7) != 0;
                if (r == 0) {
                    F = 2 * m;
                } else {
                    ++E;
                    F = m >> (3 - r);
                }
            } else if (x == 255) {
                result = element_failed;
                if (element_error(145, v, 8, context))
                    return result;
                E = 0x7f;
                F = 0xffffff;
            } else {
                std::uint32_t M = (m | 0x800000) << ((x + 1) % 4);
                F = M >> 3;
                E = (x + 133) / 4;
                if (M & 7) {
                    lost = true;
                    if (M & 4)
                        ++F;
                    if (F >= 0x1000000) {
                        ++E;
                        F = 0x100000;
                    }
                }
            }
            if (lost) {
                if (result < bits_lost)
                    result = bits_lost;
                if (missing_bit(context))
                    return element_failed;
            }
            store_big_endian(out, (sign ? 0x80000000u : 0) | E << 24 | F, 4);
        } else {
            std::uint64_t v;
            std::memcpy(&v, s, 8);
            bool negative = (v >> 63) & 1;
            std::uint64_t x = (v >> 52) & 0x7ff, m = v & 0xfffffffffffffull;
            std::uint64_t ibm = 0;
            if (x == 0 && m == 0) {
                ibm = 0;
            } else if (x == 0 || x < 763) {
                result = element_failed;
                if (element_error(144, v, 16, context))
                    return result;
            } else if (x == 2047 || (x - 763) / 4 > 127) {
                result = element_failed;
                if (element_error(x == 2047 ? 146 : 142, v, 16, context))
                    return result;
                ibm = M_maximum | (negative ? 1ull << 63 : 0);
            } else {
                std::uint64_t F = (m | 1ull << 52) << ((x + 1) % 4);
                ibm = (negative ? 1ull << 63 : 0) | ((x - 763) / 4) << 56 | F;
            }
            store_big_endian(out, ibm, 8);
        }
    }
    return result;
}

} // extern "C"
