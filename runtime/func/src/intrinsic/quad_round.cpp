// FLOOR and CEILING of REAL(16) values, to INTEGER(4) and INTEGER(8), on
// the bit pattern: the whole part and whether a fraction was cut off.
#include "intrinsic_lib.h"

namespace {

struct WholePart {
    bool negative;
    bool fraction;          // nonzero bits below the binary point
    bool too_large;         // magnitude at or above 2**63, Inf, NaN
    std::uint64_t magnitude;
};

WholePart whole_part(const std::uint32_t *w)
{
    WholePart r{};
    r.negative = (w[3] >> 31) != 0;
    int e = static_cast<int>((w[3] >> 16) & 0x7FFF) - 16383;
    std::uint64_t hi = (std::uint64_t{1} << 48) | (std::uint64_t{w[3] & 0xFFFF} << 32) | w[2];
    std::uint64_t lo = (std::uint64_t{w[1]} << 32) | w[0];
    if (((w[3] & 0x7FFFFFFFu) | w[2] | w[1] | w[0]) == 0)
        return r;
    if (e < 0) {
        r.fraction = true;
        return r;
    }
    if (e >= 63) {
        r.too_large = true;
        return r;
    }
    int shift = 112 - e; // 50 to 112
    if (shift >= 64) {
        int s = shift - 64;
        r.magnitude = hi >> s;
        r.fraction = lo != 0 || (s > 0 && (hi & ((std::uint64_t{1} << s) - 1)) != 0);
    } else {
        r.magnitude = (hi << (64 - shift)) | (lo >> shift);
        r.fraction = (lo & ((std::uint64_t{1} << shift) - 1)) != 0;
    }
    return r;
}

constexpr std::int64_t max8 = 0x7FFFFFFFFFFFFFFFll;

// The greatest (floor) or least (ceiling) whole number as INTEGER(8);
// values beyond the range give the limit of the sign.
std::int64_t rounded(const void *x, bool ceiling)
{
    std::uint32_t w[4];
    std::memcpy(w, x, 16);
    WholePart p = whole_part(w);
    if (p.too_large) {
        bool nan = ((w[3] >> 16) & 0x7FFF) == 0x7FFF && (((w[3] & 0xFFFF) | w[2] | w[1] | w[0]) != 0);
        if (nan || !p.negative)
            return max8;
        return -max8 - 1;
    }
    std::int64_t v = p.negative ? -static_cast<std::int64_t>(p.magnitude) : static_cast<std::int64_t>(p.magnitude);
    if (p.fraction) {
        if (ceiling && !p.negative)
            v = v == max8 ? v : v + 1;
        else if (!ceiling && p.negative)
            v = v - 1;
    }
    return v;
}

std::int32_t to_int4(std::int64_t v)
{
    if (v > 0x7FFFFFFF)
        return 0x7FFFFFFF;
    if (v < -0x7FFFFFFF - 1)
        return -0x7FFFFFFF - 1;
    return static_cast<std::int32_t>(v);
}

} // namespace

extern "C" RZV_CDECL std::int32_t g_florq(const void *x) { return to_int4(rounded(x, false)); }
extern "C" RZV_CDECL std::int32_t g_ceilq(const void *x) { return to_int4(rounded(x, true)); }
extern "C" RZV_CDECL std::int64_t f_jflorq(const void *x) { return rounded(x, false); }
extern "C" RZV_CDECL std::int64_t f_jceilq(const void *x) { return rounded(x, true); }
