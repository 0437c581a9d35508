// INTEGER(8) arithmetic, the integer powers and their word-level helpers.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

constexpr std::int64_t int8_max = 0x7FFFFFFFFFFFFFFFll;
constexpr std::int64_t int8_min = -int8_max - 1;

inline std::int64_t wrap(std::uint64_t v)
{
    return static_cast<std::int64_t>(v);
}

// Report of an INTEGER(8) operator error: starts the run time, reports when
// arithmetic reports are on, and returns true for a retry (a and b then
// hold the corrected operands). arg2 false: only a's copy is offered.
template <class T>
bool operator_error(std::int32_t number, T &a, T &b, bool arg2, const T *insert, int &round)
{
    rzv::ensure_started();
    if (!arithmetic_reports_on() || round++ >= max_retries)
        return false;
    T fix_a = a, fix_b = b, shown = insert ? *insert : T{};
    rzv::ErrorParameterBlock &e = rzv_lca.epb;
    e.ep_data[0] = &fix_a;
    if (arg2)
        e.ep_data[1] = &fix_b;
    rzv::start_error_report(e, number);
    if (insert) {
        e.ep_insert_count = 1;
        e.ep_inserts[0] = {&shown, sizeof(T) == 8 ? rzv::insert_int8 : rzv::insert_int4, 0};
    }
    rzv_lca.error_monitor(&e.ep_number);
    if (e.ep_result == 0)
        return false;
    a = fix_a;
    b = fix_b;
    return true;
}

inline bool wrapped_default()
{
    return rzv_lca.opt_Rn != 0;
}

// a op b, where overflows(a, b, &r) computes r and tells whether it
// overflowed; an overflow reports 281 and, unless the user corrected the
// operands, gives the wrapped value or the largest INTEGER(8).
template <class Overflows>
std::int64_t checked_operation(const std::int64_t *pa, const std::int64_t *pb, Overflows overflows)
{
    std::int64_t a = *pa, b = *pb, r;
    for (int round = 0;;) {
        if (!overflows(a, b, &r))
            return r;
        if (!operator_error<std::int64_t>(281, a, b, true, nullptr, round))
            return wrapped_default() ? r : int8_max;
    }
}

} // namespace

extern "C" RZV_CDECL std::int64_t f_a8ad(const std::int64_t *pa, const std::int64_t *pb)
{
    return checked_operation(pa, pb, [](std::int64_t a, std::int64_t b, std::int64_t *r) {
        return __builtin_add_overflow(a, b, r);
    });
}

extern "C" RZV_CDECL std::int64_t f_a8sb(const std::int64_t *pa, const std::int64_t *pb)
{
    return checked_operation(pa, pb, [](std::int64_t a, std::int64_t b, std::int64_t *r) {
        return __builtin_sub_overflow(a, b, r);
    });
}

extern "C" RZV_CDECL std::int64_t f_ajmj(const std::int64_t *pa, const std::int64_t *pb)
{
    return checked_operation(pa, pb, [](std::int64_t a, std::int64_t b, std::int64_t *r) {
        return __builtin_mul_overflow(a, b, r);
    });
}

extern "C" RZV_CDECL std::int64_t f_ajdj(const std::int64_t *pa, const std::int64_t *pb)
{
    std::int64_t a = *pa, b = *pb;
    for (int round = 0;;) {
        if (b == 0) {
            if (a == 0)
                return 0;
            std::int64_t unused = b;
            if (operator_error<std::int64_t>(282, b, unused, false, nullptr, round))
                continue;
            return int8_max;
        }
        if (a == int8_min && b == -1) {
            if (operator_error<std::int64_t>(281, a, b, true, nullptr, round))
                continue;
            return wrapped_default() ? int8_min : int8_max;
        }
        return a / b;
    }
}

extern "C" RZV_CDECL std::int64_t f_modj(const std::int64_t *a, const std::int64_t *b)
{
    if (*a == int8_min && *b == -1)
        return 0;
    std::int64_t q = f_ajdj(a, b);
    std::int64_t p = f_ajmj(&q, b);
    return f_a8sb(a, &p);
}

// Exponents of 2**32 and more overflow for every base other than 0, 1 and
// -1; they are reported as overflows rather than powered over the low word.
extern "C" RZV_CDECL std::int64_t f_ajxj(const std::int64_t *pa, const std::int64_t *pb)
{
    std::int64_t a = *pa, b = *pb;
    for (int round = 0;;) {
        if (a == 0) {
            if (b == 0)
                return 1;
            if (b > 0)
                return 0;
            if (operator_error<std::int64_t>(260, a, b, true, &b, round))
                continue;
            return 0;
        }
        if (a == 1)
            return 1;
        if (a == -1)
            return (b & 1) ? -1 : 1;
        if (b < 0)
            return 0;
        if (b == 0)
            return 1;
        if (b == 1)
            return a;
        if (b >> 32) {
            std::int64_t big = int8_max;
            std::int64_t two = 2;
            return f_ajmj(&big, &two);
        }
        std::uint32_t e = static_cast<std::uint32_t>(b);
        std::int64_t r = 1, p = a;
        for (;;) {
            if (e & 1)
                r = f_ajmj(&r, &p);
            e >>= 1;
            if (e == 0)
                break;
            p = f_ajmj(&p, &p);
        }
        return r;
    }
}

extern "C" RZV_CDECL std::int32_t f_aixi(const std::int32_t *pa, const std::int32_t *pb)
{
    std::int32_t a = *pa, b = *pb;
    for (int round = 0;;) {
        if (a == 0) {
            if (b == 0)
                return 1;
            if (b > 0)
                return 0;
            if (operator_error<std::int32_t>(259, a, b, true, &b, round))
                continue;
            return 0;
        }
        if (a == -1)
            return (b & 1) ? -1 : 1;
        if (a == 1)
            return 1;
        if (b < 0)
            return 0;
        if (b == 0)
            return 1;
        std::uint32_t x = static_cast<std::uint32_t>(a), r = 1;
        for (std::uint32_t e = static_cast<std::uint32_t>(b); e != 0; e >>= 1) {
            if (e & 1)
                r *= x;
            x *= x;
        }
        return static_cast<std::int32_t>(r);
    }
}

extern "C" RZV_CDECL std::int64_t f_jmin(const std::int64_t *a, const std::int64_t *b)
{
    return *a < *b ? *a : *b;
}

extern "C" RZV_CDECL std::int64_t f_jmax(const std::int64_t *a, const std::int64_t *b)
{
    return *a > *b ? *a : *b;
}

extern "C" RZV_CDECL std::int32_t rzv_fjci(std::int64_t *result, std::int32_t value)
{
    *result = value;
    return value;
}

extern "C" RZV_CDECL std::int64_t rzv_fjcv(std::uint32_t low, std::uint32_t high)
{
    return wrap(0 - ((std::uint64_t{high} << 32) | low));
}

extern "C" RZV_CDECL std::uint64_t rzv_fumu(std::uint32_t a, std::uint32_t b)
{
    return std::uint64_t{a} * b;
}

extern "C" RZV_CDECL std::uint64_t rzv_fvvv(std::uint32_t al, std::uint32_t ah, std::uint32_t bl,
                                            std::uint32_t bh)
{
    std::uint64_t r = rzv_fumu(al, bl);
    std::uint32_t cross = ah * bl + al * bh;
    return r + (std::uint64_t{cross} << 32);
}

extern "C" RZV_CDECL std::uint64_t rzv_fvav(std::uint32_t al, std::uint32_t ah, std::uint32_t bl,
                                            std::uint32_t bh, std::int32_t *carry)
{
    std::uint64_t a = (std::uint64_t{ah} << 32) | al, b = (std::uint64_t{bh} << 32) | bl;
    std::uint64_t r = a + b;
    *carry = r < a ? 1 : 0;
    return r;
}

extern "C" RZV_CDECL std::int64_t rzv_fjdu(std::uint32_t low, std::uint32_t high, std::uint32_t divisor)
{
    if (divisor == 0)
        return 0;
    std::int64_t a = wrap((std::uint64_t{high} << 32) | low);
    std::uint64_t m = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    std::uint64_t q = m / divisor;
    return a < 0 ? wrap(0 - q) : wrap(q);
}

extern "C" RZV_CDECL std::int32_t rzv_fnzb(std::uint32_t value)
{
    return value == 0 ? 32 : __builtin_clz(value);
}
