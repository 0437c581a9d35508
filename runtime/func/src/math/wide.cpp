// The 256-bit evaluator: truncating arithmetic on eight 32-bit words, and
// series for the elementary functions after argument reduction.
#include "wide.h"

#include <cmath>
#include <cstring>

namespace rzv::math::wide {

namespace {

constexpr int kWords = 8;

int top_bit(const std::uint32_t *w, int n)
{
    for (int i = n - 1; i >= 0; --i)
        if (w[i])
            return 32 * i + 31 - __builtin_clz(w[i]);
    return -1;
}

bool bit_at(const std::uint32_t *w, int n, int i) { return i >= 0 && i < 32 * n && ((w[i / 32] >> (i % 32)) & 1); }

// Bits [from, from + 32) of w as one word (bits outside read as 0).
std::uint32_t word_at(const std::uint32_t *w, int n, int from)
{
    std::uint32_t r = 0;
    int q = from >= 0 ? from / 32 : -((-from + 31) / 32), s = from - 32 * q;
    auto at = [&](int i) -> std::uint64_t { return i >= 0 && i < n ? w[i] : 0; };
    std::uint64_t pair = at(q) | (at(q + 1) << 32);
    r = static_cast<std::uint32_t>(pair >> s);
    return r;
}

bool any_below(const std::uint32_t *w, int n, int i)
{
    for (int k = 0; k < i && k < 32 * n; k += 32) {
        std::uint32_t v = w[k / 32];
        if (i - k < 32)
            v &= (1u << (i - k)) - 1;
        if (v)
            return true;
    }
    return false;
}

// The value W * 2**low of an n-word integer, truncated to 256 bits.
Wide make(bool neg, const std::uint32_t *w, int n, int low)
{
    Wide r{neg, 0, {}};
    int p = top_bit(w, n);
    if (p < 0)
        return r;
    for (int i = 0; i < kWords; ++i)
        r.m[i] = word_at(w, n, p - 255 + 32 * i);
    r.e = p + low;
    return r;
}

// The rounded pattern of a in a binary format with f fraction bits and the
// given bias, as four words low first.
void pattern(const Wide &a, int f, int bias, std::uint32_t out[4])
{
    std::memset(out, 0, 16);
    int max_field = 2 * bias + 1;
    if (!is_zero(a)) {
        int p = a.e;
        // Integer N of the kept bits: value = N * 2**(p - f) for normal
        // results, N * 2**(1 - bias - f) below the normal range.
        int lowest = p >= 1 - bias ? p - f : 1 - bias - f;
        int s = 255 - (p - lowest); // bits of m below the kept ones
        std::uint32_t n[5] = {};
        for (int i = 0; i < 5; ++i)
            n[i] = s >= 257 ? 0 : word_at(a.m, kWords, s + 32 * i);
        bool half = bit_at(a.m, kWords, s - 1), rest = any_below(a.m, kWords, s - 1);
        if (half && (rest || (n[0] & 1))) {
            for (int i = 0; i < 5 && ++n[i] == 0; ++i) {
            }
        }
        // pattern = (field - 1) << f + N for normal values, N below.
        int field = p >= 1 - bias ? p + bias : 0;
        if (field > 0) {
            std::uint32_t add = static_cast<std::uint32_t>(field - 1);
            int wi = f / 32, sh = f % 32;
            std::uint64_t carry = std::uint64_t{add} << sh;
            for (int i = wi; i < 5 && carry; ++i) {
                std::uint64_t v = std::uint64_t{n[i]} + (carry & 0xFFFFFFFFu);
                n[i] = static_cast<std::uint32_t>(v);
                carry = (carry >> 32) + (v >> 32);
            }
        }
        // Beyond the range: infinity. A rounding carry out of the largest
        // finite value reaches the same pattern by itself.
        if (p + bias >= max_field) {
            std::memset(n, 0, sizeof n);
            std::uint64_t v = std::uint64_t(max_field) << (f % 32);
            n[f / 32] = static_cast<std::uint32_t>(v);
            n[f / 32 + 1] |= static_cast<std::uint32_t>(v >> 32);
        }
        std::memcpy(out, n, 16);
    }
    int total = f + 1 + (bias == 16383 ? 15 : bias == 1023 ? 11 : 8) - 1; // sign bit index
    if (a.neg)
        out[total / 32] |= 1u << (total % 32);
}

void shift_left_one(std::uint32_t *w, int n)
{
    for (int i = n - 1; i > 0; --i)
        w[i] = (w[i] << 1) | (w[i - 1] >> 31);
    w[0] <<= 1;
}

bool not_less(const std::uint32_t *a, const std::uint32_t *b, int n)
{
    for (int i = n - 1; i >= 0; --i)
        if (a[i] != b[i])
            return a[i] > b[i];
    return true;
}

void subtract_in_place(std::uint32_t *a, const std::uint32_t *b, int n)
{
    std::uint64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
        std::uint64_t v = std::uint64_t{a[i]} - b[i] - borrow;
        a[i] = static_cast<std::uint32_t>(v);
        borrow = (v >> 63) & 1;
    }
}

bool tiny_against(const Wide &term, const Wide &sum, int bits)
{
    return is_zero(term) || (!is_zero(sum) && term.e < sum.e - bits);
}

constexpr Wide one{false, 0, {0, 0, 0, 0, 0, 0, 0, 0x80000000u}};

} // namespace

bool is_zero(const Wide &a) { return a.m[kWords - 1] == 0; }

Wide from_quad(const rzq::quad::Quad &q)
{
    int field = static_cast<int>((q.w[3] >> 16) & 0x7FFF);
    std::uint32_t w[4] = {q.w[0], q.w[1], q.w[2], (q.w[3] & 0xFFFFu) | (field ? 0x10000u : 0u)};
    return make((q.w[3] >> 31) != 0, w, 4, (field ? field : 1) - 16383 - 112);
}

Wide from_int(std::int64_t n)
{
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::uint32_t w[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    return make(n < 0, w, 2, 0);
}

Wide from_double(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return from_quad(rzq::quad::from_r8(b));
}

rzq::quad::Quad to_quad(const Wide &a)
{
    rzq::quad::Quad q;
    pattern(a, 112, 16383, q.w);
    return q;
}

double to_double(const Wide &a)
{
    std::uint32_t w[4];
    pattern(a, 52, 1023, w);
    std::uint64_t b = (std::uint64_t{w[1]} << 32) | w[0];
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}

float to_float(const Wide &a)
{
    std::uint32_t w[4];
    pattern(a, 23, 127, w);
    float f;
    std::memcpy(&f, w, 4);
    return f;
}

Wide neg(Wide a)
{
    a.neg = !a.neg;
    return a;
}

Wide abs(Wide a)
{
    a.neg = false;
    return a;
}

Wide scaled(Wide a, int k)
{
    if (!is_zero(a))
        a.e += k;
    return a;
}

int compare_magnitude(const Wide &a, const Wide &b)
{
    if (is_zero(a) || is_zero(b))
        return is_zero(a) ? (is_zero(b) ? 0 : -1) : 1;
    if (a.e != b.e)
        return a.e < b.e ? -1 : 1;
    for (int i = kWords - 1; i >= 0; --i)
        if (a.m[i] != b.m[i])
            return a.m[i] < b.m[i] ? -1 : 1;
    return 0;
}

Wide add(const Wide &a, const Wide &b)
{
    if (is_zero(a) && is_zero(b))
        return Wide{a.neg && b.neg, 0, {}};
    if (is_zero(a))
        return b;
    if (is_zero(b))
        return a;
    bool a_big = compare_magnitude(a, b) >= 0;
    const Wide &big = a_big ? a : b, &small = a_big ? b : a;
    int d = big.e - small.e;
    if (d > 288)
        return big;
    // Ten words: a guard word below and a carry word above.
    std::uint32_t x[10] = {}, y[10] = {};
    for (int i = 0; i < kWords; ++i)
        x[i + 1] = big.m[i];
    for (int i = 0; i < 10; ++i)
        y[i] = word_at(small.m, kWords, 32 * (i - 1) + d);
    if (big.neg == small.neg) {
        std::uint64_t carry = 0;
        for (int i = 0; i < 10; ++i) {
            std::uint64_t v = std::uint64_t{x[i]} + y[i] + carry;
            x[i] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    } else {
        subtract_in_place(x, y, 10);
    }
    return make(big.neg, x, 10, big.e - 255 - 32);
}

Wide sub(const Wide &a, const Wide &b) { return add(a, neg(b)); }

Wide mul(const Wide &a, const Wide &b)
{
    if (is_zero(a) || is_zero(b))
        return Wide{a.neg != b.neg, 0, {}};
    std::uint32_t p[16] = {};
    for (int i = 0; i < kWords; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < kWords; ++j) {
            std::uint64_t v = std::uint64_t{a.m[i]} * b.m[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        p[i + kWords] = static_cast<std::uint32_t>(carry);
    }
    return make(a.neg != b.neg, p, 16, a.e - 255 + b.e - 255);
}

Wide div(const Wide &a, const Wide &b)
{
    if (is_zero(a))
        return Wide{a.neg != b.neg, 0, {}};
    std::uint32_t r[9] = {}, d[9] = {}, q[9] = {};
    std::memcpy(r, a.m, sizeof a.m);
    std::memcpy(d, b.m, sizeof b.m);
    for (int i = 256; i >= 0; --i) {
        if (not_less(r, d, 9)) {
            subtract_in_place(r, d, 9);
            q[i / 32] |= 1u << (i % 32);
        }
        shift_left_one(r, 9);
    }
    return make(a.neg != b.neg, q, 9, a.e - b.e - 256);
}

Wide mul_small(const Wide &a, std::uint32_t n)
{
    std::uint32_t p[9] = {};
    std::uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
        std::uint64_t v = std::uint64_t{a.m[i]} * n + carry;
        p[i] = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
    p[kWords] = static_cast<std::uint32_t>(carry);
    return make(a.neg, p, 9, a.e - 255);
}

Wide div_small(const Wide &a, std::uint32_t n)
{
    std::uint32_t w[10] = {}, q[10] = {};
    for (int i = 0; i < kWords; ++i)
        w[i + 2] = a.m[i];
    std::uint64_t rem = 0;
    for (int i = 9; i >= 0; --i) {
        std::uint64_t v = (rem << 32) | w[i];
        q[i] = static_cast<std::uint32_t>(v / n);
        rem = v % n;
    }
    return make(a.neg, q, 10, a.e - 255 - 64);
}

std::int64_t nearest_integer(const Wide &a, Wide &rest)
{
    rest = a;
    if (is_zero(a) || a.e < -1)
        return 0;
    std::uint64_t whole = 0;
    for (int i = 0; i <= a.e; ++i)
        if (bit_at(a.m, kWords, 255 - i))
            whole |= std::uint64_t{1} << (a.e - i);
    if (bit_at(a.m, kWords, 254 - a.e))
        ++whole;
    std::int64_t k = a.neg ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
    rest = sub(a, from_int(k));
    return k;
}

Wide sqrt(const Wide &a)
{
    if (is_zero(a))
        return a;
    int half = a.e >= 0 ? a.e / 2 : -((-a.e + 1) / 2);
    Wide x = scaled(a, -2 * half); // in [1, 4)
    Wide y = from_double(std::sqrt(to_double(x)));
    for (int i = 0; i < 3; ++i)
        y = scaled(add(y, div(x, y)), -1);
    return scaled(y, half);
}

Wide cbrt(const Wide &a)
{
    if (is_zero(a))
        return a;
    int third = a.e >= 0 ? a.e / 3 : -((-a.e + 2) / 3);
    Wide x = scaled(abs(a), -3 * third); // in [1, 8)
    Wide y = from_double(std::cbrt(to_double(x)));
    for (int i = 0; i < 3; ++i)
        y = div_small(add(scaled(y, 1), div(x, mul(y, y))), 3);
    y = scaled(y, third);
    y.neg = a.neg;
    return y;
}

Wide exp(const Wide &a)
{
    Wide r;
    std::int64_t k = nearest_integer(div(a, k_ln2), r);
    r = sub(a, mul(from_int(k), k_ln2));
    constexpr int halvings = 10;
    r = scaled(r, -halvings);
    Wide sum = one, term = one;
    for (std::uint32_t n = 1; n < 60; ++n) {
        term = div_small(mul(term, r), n);
        sum = add(sum, term);
        if (tiny_against(term, sum, 262))
            break;
    }
    for (int i = 0; i < halvings; ++i)
        sum = mul(sum, sum);
    return scaled(sum, static_cast<int>(k));
}

Wide log(const Wide &a)
{
    int e = a.e;
    Wide m = a;
    m.e = 0;
    // m in [sqrt(1/2), sqrt(2)).
    if (m.m[kWords - 1] > 0xB504F333u) {
        m.e = -1;
        ++e;
    }
    Wide s = div(sub(m, one), add(m, one));
    Wide s2 = mul(s, s), sum = s, power = s;
    for (std::uint32_t k = 1; k < 200; ++k) {
        power = mul(power, s2);
        Wide term = div_small(power, 2 * k + 1);
        sum = add(sum, term);
        if (tiny_against(term, sum, 262))
            break;
    }
    return add(scaled(sum, 1), mul(from_int(e), k_ln2));
}

Wide sin_reduced(const Wide &r)
{
    if (is_zero(r))
        return r; // keeps the zero's sign
    Wide r2 = mul(r, r), sum = r, term = r;
    for (std::uint32_t n = 1; n < 80; ++n) {
        term = neg(div_small(mul(term, r2), (2 * n) * (2 * n + 1)));
        sum = add(sum, term);
        if (tiny_against(term, sum, 262))
            break;
    }
    return sum;
}

Wide cos_reduced(const Wide &r)
{
    Wide r2 = mul(r, r), sum = one, term = one;
    for (std::uint32_t n = 1; n < 80; ++n) {
        term = neg(div_small(mul(term, r2), (2 * n - 1) * (2 * n)));
        sum = add(sum, term);
        if (tiny_against(term, sum, 262))
            break;
    }
    return sum;
}

int reduce_half_pi(const Wide &a, Wide &r)
{
    Wide rest;
    std::int64_t k = nearest_integer(mul(a, k_two_over_pi), rest);
    Wide wk = from_int(k);
    r = sub(sub(sub(a, mul(wk, k_half_pi_1)), mul(wk, k_half_pi_2)), mul(wk, k_half_pi_3));
    return static_cast<int>(k & 3);
}

Wide circular(const Wide &r, int k, bool cosine)
{
    switch ((k + (cosine ? 1 : 0)) & 3) {
    case 0:
        return sin_reduced(r);
    case 1:
        return cos_reduced(r);
    case 2:
        return neg(sin_reduced(r));
    default:
        return neg(cos_reduced(r));
    }
}

Wide atan(const Wide &a)
{
    if (is_zero(a))
        return a;
    Wide x = abs(a);
    bool inverted = compare_magnitude(x, one) > 0;
    if (inverted)
        x = div(one, x);
    int halvings = 0;
    for (; halvings < 4 && x.e > -8; ++halvings)
        x = div(x, add(one, sqrt(add(one, mul(x, x)))));
    Wide x2 = mul(x, x), sum = x, power = x;
    for (std::uint32_t k = 1; k < 200; ++k) {
        power = neg(mul(power, x2));
        Wide term = div_small(power, 2 * k + 1);
        sum = add(sum, term);
        if (tiny_against(term, sum, 262))
            break;
    }
    sum = scaled(sum, halvings);
    if (inverted)
        sum = sub(k_half_pi, sum);
    sum.neg = a.neg;
    return sum;
}

Wide atan2(const Wide &y, const Wide &x)
{
    Wide r;
    if (is_zero(x))
        r = k_half_pi;
    else if (is_zero(y))
        r = Wide{false, 0, {}};
    else
        r = atan(div(abs(y), abs(x)));
    if (x.neg && !is_zero(x))
        r = sub(k_pi, r);
    r.neg = y.neg;
    return r;
}

namespace {

// The continued fraction of erfc for x >= 6, x + (1/2)/(x + 1/(x + ...)),
// by its forward recurrence: 200 terms reach 2**-250 there.
Wide erfc_fraction(const Wide &x)
{
    Wide a_prev = one, a = x, b_prev = Wide{false, 0, {}}, b = one;
    for (std::uint32_t n = 1; n <= 200; ++n) {
        Wide a_next = add(mul(x, a), scaled(mul_small(a_prev, n), -1));
        Wide b_next = add(mul(x, b), scaled(mul_small(b_prev, n), -1));
        a_prev = a;
        a = a_next;
        b_prev = b;
        b = b_next;
    }
    return mul(mul(exp(neg(mul(x, x))), k_one_over_sqrt_pi), div(b, a));
}

// erf for 0 <= x < 6: 2/sqrt(pi) e**(-x*x) times a series of positive terms.
Wide erf_series(const Wide &x)
{
    Wide x2 = scaled(mul(x, x), 1), sum = x, term = x;
    for (std::uint32_t n = 1; n < 4000; ++n) {
        term = div_small(mul(term, x2), 2 * n + 1);
        sum = add(sum, term);
        if (tiny_against(term, sum, 262) && compare_magnitude(x2, from_int(2 * n + 1)) < 0)
            break;
    }
    return mul(mul(sum, exp(neg(mul(x, x)))), k_two_over_sqrt_pi);
}

constexpr Wide six{false, 2, {0, 0, 0, 0, 0, 0, 0, 0xC0000000u}};

} // namespace

Wide erf(const Wide &a)
{
    if (is_zero(a))
        return a;
    Wide x = abs(a);
    Wide r = compare_magnitude(x, six) >= 0 ? sub(one, erfc_fraction(x)) : erf_series(x);
    r.neg = a.neg;
    return r;
}

Wide erfc(const Wide &a)
{
    if (a.neg)
        return add(one, erf(abs(a)));
    if (compare_magnitude(a, six) >= 0)
        return erfc_fraction(a);
    return sub(one, erf_series(a));
}

namespace {

// The Stirling series for z >= 40.
Wide lgamma_large(const Wide &z)
{
    Wide r = sub(mul(sub(z, scaled(one, -1)), log(z)), z);
    r = add(r, k_half_ln_two_pi);
    Wide inv = div(one, z), inv2 = mul(inv, inv), power = inv;
    for (int k = 0; k < 30; ++k) {
        Wide term = mul(k_stirling[k], power);
        r = add(r, term);
        if (tiny_against(term, r, 262))
            break;
        power = mul(power, inv2);
    }
    return r;
}

constexpr Wide forty{false, 5, {0, 0, 0, 0, 0, 0, 0, 0xA0000000u}};

} // namespace

Wide lgamma(const Wide &a)
{
    if (compare_magnitude(a, forty) >= 0)
        return lgamma_large(a);
    Wide z = a, product = one;
    while (compare_magnitude(z, forty) < 0) {
        product = mul(product, z);
        z = add(z, one);
    }
    return sub(lgamma_large(z), log(product));
}

Wide gamma(const Wide &a)
{
    if (compare_magnitude(a, forty) >= 0)
        return exp(lgamma_large(a));
    Wide z = a, product = one;
    while (compare_magnitude(z, forty) < 0) {
        product = mul(product, z);
        z = add(z, one);
    }
    return div(exp(lgamma_large(z)), product);
}

} // namespace rzv::math::wide
