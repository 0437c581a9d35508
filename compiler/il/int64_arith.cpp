#include "il/int64_arith.h"

#include <cmath>
#include <cstring>

#include "il/binary128.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/records.h"

namespace rzq::il {
namespace {

constexpr std::int64_t kMax = INT64_MAX;
constexpr std::int64_t kMin = INT64_MIN;

std::int64_t load(const Word2 a) {
    return static_cast<std::int64_t>((std::uint64_t{a[1]} << 32) | a[0]);
}
std::uint64_t load_u(const Word2 a) { return (std::uint64_t{a[1]} << 32) | a[0]; }
void store(std::uint64_t v, Word2 out) {
    out[0] = static_cast<std::uint32_t>(v);
    out[1] = static_cast<std::uint32_t>(v >> 32);
}
int overflow(Word2 out) {
    store(static_cast<std::uint64_t>(kMax), out);
    return int64_status::kOverflow;
}

float f32(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
std::uint32_t bits32(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
double f64(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

std::uint64_t magnitude(std::int64_t n) {
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

}  // namespace

// ---- signed workers -------------------------------------------------------------

int add_int64_checked(const Word2 a, const Word2 b, Word2 out) {
    std::int64_t r;
    if (__builtin_add_overflow(load(a), load(b), &r)) return overflow(out);
    store(static_cast<std::uint64_t>(r), out);
    return int64_status::kOk;
}

int sub_int64_checked(const Word2 a, const Word2 b, Word2 out) {
    std::int64_t r;
    if (__builtin_sub_overflow(load(a), load(b), &r)) return overflow(out);
    store(static_cast<std::uint64_t>(r), out);
    return int64_status::kOk;
}

int mul_int64_checked(const Word2 a, const Word2 b, Word2 out) {
    std::int64_t r;
    if (__builtin_mul_overflow(load(a), load(b), &r)) return overflow(out);
    store(static_cast<std::uint64_t>(r), out);
    return int64_status::kOk;
}

void divide_uint64_core(const Word2 dividend, const Word2 divisor, Word2 quotient) {
    std::uint64_t n = load_u(dividend), d = load_u(divisor), r = 0, q = 0;
    for (int i = 63; i >= 0; --i) {
        r = (r << 1) | ((n >> i) & 1);
        if (r >= d) {
            r -= d;
            q |= std::uint64_t{1} << i;
        }
    }
    store(q, quotient);
}

int div_int64_checked(const Word2 a, const Word2 b, Word2 out) {
    std::int64_t x = load(a), y = load(b);
    if (y == 0) {
        store(x ? static_cast<std::uint64_t>(kMax) : 0, out);
        return int64_status::kZeroDivisor;
    }
    if (x == kMin && y == -1) return overflow(out);
    Word2 mx, my, q;
    store(magnitude(x), mx);
    store(magnitude(y), my);
    divide_uint64_core(mx, my, q);
    std::uint64_t v = load_u(q);
    store((x < 0) != (y < 0) ? 0 - v : v, out);
    return int64_status::kOk;
}

int rem_int64_checked(const Word2 a, const Word2 b, Word2 out) {
    Word2 q, p;
    int status = div_int64_checked(a, b, q);
    if (status == int64_status::kOverflow) {
        store(static_cast<std::uint64_t>(kMax), out);
        return status;
    }
    if (load(b) == 0) {
        out[0] = a[0];
        out[1] = a[1];
        return int64_status::kOk;
    }
    mul_int64_checked(q, b, p);
    return sub_int64_checked(a, p, out);
}

int compare_int64(const Word2 a, const Word2 b) {
    std::int64_t x = load(a), y = load(b);
    return x > y ? 1 : x < y ? -1 : 0;
}

void shift_right_arith_int64(const Word2 a, Word2 out, int count) {
    count &= 0xff;
    std::int64_t x = load(a);
    store(static_cast<std::uint64_t>(count >= 64 ? (x < 0 ? -1 : 0) : x >> count), out);
}

void shift_right_logical_int64(const Word2 a, Word2 out, int count) {
    count &= 0xff;
    store(count >= 64 ? 0 : load_u(a) >> count, out);
}

void shift_left_int64(const Word2 a, Word2 out, int count) {
    count &= 0xff;
    store(count >= 64 ? 0 : load_u(a) << count, out);
}

// ---- unsigned workers -------------------------------------------------------------

int add_uint64(const Word2 a, const Word2 b, Word2 out) {
    store(load_u(a) + load_u(b), out);
    return int64_status::kOk;
}

int sub_uint64(const Word2 a, const Word2 b, Word2 out) {
    store(load_u(a) - load_u(b), out);
    return int64_status::kOk;
}

int mul_uint64_checked(const Word2 a, const Word2 b, Word2 out) {
    std::uint64_t r;
    if (__builtin_mul_overflow(load_u(a), load_u(b), &r)) {
        store(0, out);
        return int64_status::kOverflow;
    }
    store(r, out);
    return int64_status::kOk;
}

int div_uint64(const Word2 a, const Word2 b, Word2 out) {
    if (load_u(b) == 0) {
        store(load_u(a) ? static_cast<std::uint64_t>(kMax) : 0, out);
        return int64_status::kZeroDivisor;
    }
    divide_uint64_core(a, b, out);
    return int64_status::kOk;
}

int rem_uint64(const Word2 a, const Word2 b, Word2 out) {
    Word2 q, p;
    div_uint64(a, b, q);
    mul_uint64_checked(q, b, p);
    return sub_uint64(a, p, out);
}

int compare_uint64(const Word2 a, const Word2 b) {
    std::uint64_t x = load_u(a), y = load_u(b);
    return x > y ? 1 : x < y ? -1 : 0;
}

// ---- exponentiation -----------------------------------------------------------------

int ipow32(std::int32_t x, std::int32_t n, int bits, std::int32_t& result) {
    const std::int64_t high = (std::int64_t{1} << (bits - 1)) - 1;
    const std::int64_t low = -high - 1;
    bool failed = false;
    // Products modulo 2^32; a product outside the base type's range fails.
    auto mul = [&](std::int32_t a, std::int32_t b) {
        std::int64_t exact = std::int64_t{a} * b;
        if (exact < low || exact > high) failed = true;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    };
    if (x == -1) {
        result = (n % 2 == 0) ? 1 : -1;
        return 0;
    }
    if (x == 0) {
        result = 0;
        return n <= 0 ? 1 : 0;
    }
    if (x == 1) {
        result = 1;
        return 0;
    }
    if (n < 0) {
        result = 0;
        return 0;
    }
    if (n == 0) {
        result = 1;
        return 0;
    }
    if (n == 1) {
        result = x;
        return 0;
    }
    if (n == 2) {
        result = mul(x, x);
        return failed ? 1 : 0;
    }
    while (n % 2 == 0) {
        x = mul(x, x);
        n /= 2;
    }
    std::int32_t r = x;
    n /= 2;
    while (n > 0) {
        x = mul(x, x);
        if (n % 2) r = mul(r, x);
        n /= 2;
    }
    result = r;
    return failed ? 1 : 0;
}

int ipow64(std::int64_t x, std::int64_t n, std::int64_t& result) {
    if (x == 0) {
        result = 0;
        return n <= 0 ? 1 : 0;
    }
    if (x == 1) {
        result = 1;
        return 0;
    }
    if (x == -1) {
        result = (n % 2 == 0) ? 1 : -1;
        return 0;
    }
    if (n < 0) {
        result = 0;
        return 0;
    }
    if (n == 0) {
        result = 1;
        return 0;
    }
    if (n >= (std::int64_t{1} << 32)) {
        result = kMax;
        return 1;
    }
    std::int64_t r = 1;
    for (;;) {
        if (n & 1) {
            if (__builtin_mul_overflow(r, x, &r)) {
                result = kMax;
                return 1;
            }
        }
        n >>= 1;
        if (n == 0) break;
        if (__builtin_mul_overflow(x, x, &x)) {
            result = kMax;
            return 1;
        }
    }
    result = r;
    return 0;
}

long double wide_real_power(long double x, std::uint64_t m, bool reciprocal) {
    long double acc = 1.0L;
    for (; m != 0; m >>= 1) {
        if (m & 1) acc = acc * x;
        if (m > 1) x = x * x;
    }
    return reciprocal ? 1.0L / acc : acc;
}

namespace {

// x ** n for an INTEGER(4) exponent, accumulated in double; a zero base with
// a negative exponent gives `zero_negative` and fails.
template <class Real>
int real_power_i4(Real x, std::int32_t n, Real zero_negative, Real& result) {
    if (x == Real(0)) {
        if (n > 0) { result = Real(0); return 0; }
        if (n == 0) { result = Real(1); return 1; }
        result = zero_negative;
        return 1;
    }
    if (n == 0) { result = Real(1); return 0; }
    if (n == 1) { result = x; return 0; }
    if (n == 2) { result = x * x; return 0; }
    if (x == Real(1)) { result = Real(1); return 0; }
    if (x == Real(-1)) { result = (n % 2) ? Real(-1) : Real(1); return 0; }
    const std::int64_t magnitude = n < 0 ? -std::int64_t{n} : n;
    const Real base = x;
    std::int64_t m = magnitude;
    while (m % 2 == 0) {
        x = x * x;
        m /= 2;
    }
    double y = x, g = 1.0;
    if (n < 0 && x >= Real(-1) && x <= Real(1)) {
        y = 2.0 * x;
        g = 2.0;
    }
    m /= 2;
    while (m > 0) {
        x = x * x;
        if (m % 2) y = y * static_cast<double>(x);
        m /= 2;
    }
    result = static_cast<Real>(n > 0 ? y : g / y);
    if (!std::isnormal(result) || !std::isnormal(y) || !std::isnormal(x)) {
        // The rounded squares left the range on the way.
        result = static_cast<Real>(wide_real_power(base, static_cast<std::uint64_t>(magnitude), n < 0));
    }
    return 0;
}

}  // namespace

int rpow8_i4(double x, std::int32_t n, double& result) {
    return real_power_i4(x, n, f64(0x7FEFFFFFFFFFFFB6ull), result);
}

int rpow4_i4(float x, std::int32_t n, float& result) {
    return real_power_i4(x, n, f32(0x7F7FFFEE), result);
}

namespace {

// x ** |n| over the bits of the magnitude, squaring between bits and stopping
// after the last one.
template <class Real>
Real power_by_bits(Real x, std::uint64_t m) {
    Real r = 1;
    while (m) {
        if (m & 1) r = r * x;
        m >>= 1;
        if (m) x = x * x;
    }
    return r;
}

bool high_word_is_wide(std::int64_t n) {
    auto high = static_cast<std::int32_t>(static_cast<std::uint64_t>(n) >> 32);
    return high != 0 && high != -1;
}

}  // namespace

// With |n| beyond about 2^32 and |x| so large that the power leaves the range,
// a positive exponent fails (the power overflows) and a negative one gives +0.
int rpow8_i8(double x, std::int64_t n, double& result) {
    if (x == 0.0) {
        if (n > 0) { result = 0.0; return 0; }
        if (n == 0) { result = 1.0; return 1; }
        result = f64(0x7FEFFFFFFFFFFFFFull);
        return 1;
    }
    if (x == 1.0) { result = 1.0; return 0; }
    if (x == -1.0) { result = (n % 2) ? -1.0 : 1.0; return 0; }
    if (high_word_is_wide(n) && std::fabs(x) >= 1.0000001652591795) {
        result = n > 0 ? HUGE_VAL : 0.0;
        return n > 0 ? 1 : 0;
    }
    if (n < 0) x = 1.0 / x;
    result = power_by_bits(x, magnitude(n));
    return 0;
}

int rpow4_i8(float x, std::int64_t n, float& result) {
    if (x == 0.0f) {
        if (n > 0) { result = 0.0f; return 0; }
        if (n == 0) { result = 1.0f; return 1; }
        result = f32(0x7F7FFFFF);
        return 1;
    }
    if (x == 1.0f) { result = 1.0f; return 0; }
    if (x == -1.0f) { result = (n % 2) ? -1.0f : 1.0f; return 0; }
    if (high_word_is_wide(n) && (bits32(x) & 0x7fffffff) > bits32(1.0f)) {
        result = n > 0 ? HUGE_VALF : 0.0f;
        return n > 0 ? 1 : 0;
    }
    if (n < 0) x = 1.0f / x;
    result = power_by_bits(x, magnitude(n));
    return 0;
}

namespace {

int qpow(const Binary128& base, std::int64_t n, Binary128& result) {
    if (base.w[3] == 0 && !base.w[2] && !base.w[1] && !base.w[0]) {  // +0; a subnormal is a value
        if (n > 0) { result = kQuadPositiveZero; return 0; }
        if (n == 0) { result = kQuadOne; return 1; }
        result = kQuadLargest;
        return 1;
    }
    Binary128 x = base, r = kQuadOne;
    if (n != 0) {
        if (n < 0) quad_divide(kQuadOne, base, x);
        std::uint64_t m = magnitude(n);
        while (m) {
            if (m & 1) quad_multiply(r, x, r);
            m >>= 1;
            if (m) quad_multiply(x, x, x);
        }
    }
    result = r;
    return 0;
}

}  // namespace

int qpow_i4(const Binary128& x, std::int32_t n, Binary128& result) { return qpow(x, n, result); }
int qpow_i8(const Binary128& x, std::int64_t n, Binary128& result) { return qpow(x, n, result); }

namespace {

int real_power(float x, std::int32_t n, float& r) { return rpow4_i4(x, n, r); }
int real_power(float x, std::int64_t n, float& r) { return rpow4_i8(x, n, r); }
int real_power(double x, std::int32_t n, double& r) { return rpow8_i4(x, n, r); }
int real_power(double x, std::int64_t n, double& r) { return rpow8_i8(x, n, r); }

// The power of a real or REAL(16) base by an integer exponent into out;
// answers the fold status, or -1 for a base type without a rule.
template <class Int>
int real_power_constant(int b, const Cnt* base, Int n, unsigned char* out) {
    int failed;
    if (b == type::kR4) {
        float r;
        failed = real_power(f32(base->word(0)), n, r);
        std::memcpy(out, &r, 4);
        return failed;
    }
    if (b == type::kR8) {
        double r;
        failed = real_power(f64(base->word_pair()), n, r);
        std::memcpy(out, &r, 8);
        return failed;
    }
    if (b == type::kR16) {
        Binary128 x, r;
        std::memcpy(x.w, base->value(), 16);
        failed = qpow(x, n, r);
        std::memcpy(out, r.w, 16);
        return failed;
    }
    return -1;
}

}  // namespace

int power_constant(int fold_code, const Cnt* base, const Cnt* exponent, Cnt* result) {
    (void)fold_code;
    unsigned char* out = result->value();
    int b = base->type;
    int failed = 0;
    if (exponent->type == type::kI4) {
        auto n = static_cast<std::int32_t>(exponent->word(0));
        if (b == type::kI1 || b == type::kI2 || b == type::kI4) {
            std::int32_t r;
            failed = ipow32(static_cast<std::int32_t>(base->word(0)), n,
                            b == type::kI1 ? 8 : b == type::kI2 ? 16 : 32, r);
            std::memcpy(out, &r, 4);
            return failed;
        }
        failed = real_power_constant(b, base, n, out);
        if (failed >= 0) return failed;
    } else if (exponent->type == type::kI8) {
        auto n = static_cast<std::int64_t>(exponent->word_pair());
        if (b == type::kI8) {
            std::int64_t r;
            failed = ipow64(static_cast<std::int64_t>(base->word_pair()), n, r);
            std::memcpy(out, &r, 8);
            return failed;
        }
        failed = real_power_constant(b, base, n, out);
        if (failed >= 0) return failed;
    }
    report_internal_error(kIeUnsupportedFold);
}

}  // namespace rzq::il
