// REAL(16) arithmetic, conversions, floor and MODULO on the binary128 core.
#include "math_lib.h"

#include <quad/quad_core.h>

using namespace rzv::math;
using rzq::quad::Quad;
using rzq::quad::QuadEnv;

namespace {

Quad load(const void *p)
{
    Quad v;
    std::memcpy(v.w, p, sizeof v.w);
    return v;
}

void *store(void *p, const Quad &v)
{
    std::memcpy(p, v.w, sizeof v.w);
    return p;
}

bool is_finite(const Quad &a) { return (a.w[3] & 0x7FFF0000u) != 0x7FFF0000u; }
bool is_zero(const Quad &a) { return rzq::quad::classify(a) >= 6 && rzq::quad::classify(a) <= 7; }
bool is_infinite(const Quad &a)
{
    int c = rzq::quad::classify(a);
    return c == 2 || c == 3;
}
// Below the normal range: a subnormal or zero result.
bool is_tiny(const Quad &a) { return (a.w[3] & 0x7FFF0000u) == 0; }
bool is_finite_nonzero(const Quad &a) { return is_finite(a) && !is_zero(a); }

void report_plain(std::int32_t number)
{
    report(number, nullptr, nullptr, nullptr, 0, nullptr, 0);
}

// Sum or difference: overflow is an infinity made from finite operands.
void *add_or_subtract(void *result, const Quad &x, const Quad &y, bool subtract)
{
    QuadEnv env;
    Quad r = subtract ? rzq::quad::subtract(env, x, y) : rzq::quad::add(env, x, y);
    if (arithmetic_reports_on() && is_infinite(r) && is_finite(x) && is_finite(y))
        report_plain(1397);
    return store(result, r);
}

} // namespace

extern "C" RZV_CDECL void *g_aqaq(void *result, const void *x, const void *y)
{
    return add_or_subtract(result, load(x), load(y), false);
}

extern "C" RZV_CDECL void *g_aqsq(void *result, const void *x, const void *y)
{
    Quad a = load(x), b = load(y);
    // Two zeros take the arithmetic's sign rule: -0 - -0 is +0.
    if (is_zero(b) && !is_zero(a))
        return store(result, a);
    if (is_zero(a) && !is_zero(b))
        return store(result, rzq::quad::negate(b));
    return add_or_subtract(result, a, b, true);
}

extern "C" RZV_CDECL void *g_aqmq(void *result, const void *x, const void *y)
{
    Quad a = load(x), b = load(y);
    QuadEnv env;
    Quad r = rzq::quad::multiply(env, a, b);
    if (arithmetic_reports_on() && is_finite_nonzero(a) && is_finite_nonzero(b)) {
        if (is_infinite(r))
            report_plain(1397);
        else if (is_tiny(r))
            report_plain(1398);
    }
    return store(result, r);
}

extern "C" RZV_CDECL void *g_aqdq(void *result, const void *x, const void *y)
{
    Quad a = load(x), b = load(y);
    QuadEnv env;
    Quad r = rzq::quad::divide(env, a, b);
    if (arithmetic_reports_on() && is_finite(a)) {
        if (is_zero(b))
            report(280, nullptr, nullptr, nullptr, 0, nullptr, 0);
        else if (is_finite(b) && !is_zero(a) && (is_infinite(r) || is_tiny(r)))
            report(is_infinite(r) ? 278 : 279, nullptr, nullptr, x, rzv::insert_real16, y, rzv::insert_real16);
    }
    return store(result, r);
}

extern "C" RZV_CDECL float g_snglq(const void *x)
{
    QuadEnv env;
    return f32(rzq::quad::to_r4(env, load(x)));
}

// A finite value beyond the REAL(8) range gives the largest finite REAL(8)
// with its sign.
extern "C" RZV_CDECL double g_dbleq(const void *x)
{
    Quad q = load(x);
    QuadEnv env;
    std::uint64_t b = rzq::quad::to_r8(env, q);
    if (is_finite(q) && (b & 0x7FFFFFFFFFFFFFFFull) == 0x7FF0000000000000ull)
        b -= 1;
    return f64(b);
}

extern "C" RZV_CDECL void *rzv_gflq(void *result, const void *x)
{
    Quad q = load(x);
    bool neg = (q.w[3] >> 31) != 0;
    int e = static_cast<int>((q.w[3] >> 16) & 0x7FFF) - 16383;
    if (e < 0) {
        Quad r = {{0, 0, 0, (neg && !is_zero(q)) ? 0xBFFF0000u : 0u}};
        return store(result, r);
    }
    if (e >= 112)
        return store(result, q);
    Quad t = q;
    int clear = 112 - e;  // low fraction bits below the binary point
    for (int i = 0; i < 4 && clear > 0; ++i, clear -= 32)
        t.w[i] &= clear >= 32 ? 0u : ~((1u << clear) - 1);
    if (neg && std::memcmp(t.w, q.w, sizeof t.w) != 0) {
        const Quad one = {{0, 0, 0, 0x3FFF0000u}};
        QuadEnv env;
        t = rzq::quad::subtract(env, t, one);
    }
    return store(result, t);
}

// The exact truncated remainder, moved by P when its sign differs from
// P's (A - FLOOR(A/P)*P formed in REAL(16) loses the low digits of a
// large quotient); a zero takes P's sign. Only P's high word is tested
// for zero.
extern "C" RZV_CDECL void *g_modlq(void *result, const void *a, const void *p)
{
    const Quad pq = load(p);
    if (pq.w[3] == 0 || pq.w[3] == 0x80000000u) {
        report_plain(1396);
        const Quad qmx = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFEFFFFu}};
        return store(result, qmx);
    }
    unsigned char r[16];
    g_qmod(r, a, p);
    Quad rq = load(r);
    if (is_zero(rq)) {
        rq.w[3] = (rq.w[3] & 0x7FFFFFFFu) | (pq.w[3] & 0x80000000u);
        return store(result, rq);
    }
    if (is_finite(rq) && ((rq.w[3] ^ pq.w[3]) >> 31) != 0)
        return g_aqaq(result, r, p);
    return store(result, rq);
}
