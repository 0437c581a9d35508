#include "front/const/fold.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "driver/base/diagnostics.h"
#include "front/const/diagnostic_api.h"
#include "front/const/literals.h"
#include "il/int64_arith.h"
#include "il/memory_pool.h"

namespace rzq::front {

using il::Binary128;

namespace {

[[noreturn]] void no_rule() { driver::report_fatal_error(101, 599); }

std::uint64_t pair_of(const Cnt* c) { return c->word_pair(); }
std::int64_t signed_pair(const Cnt* c) { return static_cast<std::int64_t>(c->word_pair()); }
std::int32_t signed_word(const Cnt* c) { return static_cast<std::int32_t>(c->word(0)); }

float real4_of(const Cnt* c) {
    float f;
    std::memcpy(&f, c->value(), 4);
    return f;
}
double real8_of(const Cnt* c) {
    double d;
    std::memcpy(&d, c->value(), 8);
    return d;
}
Binary128 quad_of(const Cnt* c) {
    Binary128 q;
    std::memcpy(q.w, c->value(), 16);
    return q;
}

bool is_complex_type(int t) { return t >= kComplex4 && t <= kComplex16; }

// A value as fold_operation builds it: up to 16 bytes, or two parts.
struct Value {
    unsigned char bytes[32] = {};
    void word(std::uint32_t w) { std::memcpy(bytes, &w, 4); }
    void pair(std::uint64_t v) { std::memcpy(bytes, &v, 8); }
    void real4(float f, int at = 0) { std::memcpy(bytes + at, &f, 4); }
    void real8(double d, int at = 0) { std::memcpy(bytes + at, &d, 8); }
    void quad(const Binary128& q, int at = 0) { std::memcpy(bytes + at, q.w, 16); }
};

bool finite4(float f) { return std::isfinite(f); }
bool finite8(double d) { return std::isfinite(d); }

// ---- integers ------------------------------------------------------------------------

struct IntRange {
    std::int64_t low, high;
};
IntRange range_of(int type) {
    switch (type) {
        case kInteger1: return {-128, 127};
        case kInteger2: return {-32768, 32767};
        case kInteger4: return {INT32_MIN, INT32_MAX};
        case kUnsigned1: return {0, 255};
        case kUnsigned2: return {0, 65535};
        case kUnsigned4: return {0, 0xFFFFFFFFLL};
        default: no_rule();
    }
}
bool is_unsigned(int t) { return t >= kUnsigned1 && t <= kUnsigned8; }

std::int64_t small_value(const Cnt* c) {
    return is_unsigned(c->type) ? static_cast<std::int64_t>(c->word(0)) : signed_word(c);
}

// base ** n by squaring, with multiply(a, b, r) false when a product leaves
// the kind; minus_one tells the base -1 of a signed kind.
template <class T, class Multiply>
bool power_by_squaring(T base, std::int64_t n, bool minus_one, Multiply multiply, T& out) {
    if (minus_one) {
        out = (n & 1) ? base : T{1};
        return true;
    }
    if (base == 0) {
        if (n < 0) return false;
        out = n == 0 ? 1 : 0;
        return true;
    }
    if (base == 1 || n == 0) {
        out = 1;
        return true;
    }
    if (n < 0) {
        out = 0;
        return true;
    }
    T result = 1, square = base;
    for (std::uint64_t bits = static_cast<std::uint64_t>(n);;) {
        if ((bits & 1) && !multiply(result, square, result)) return false;
        bits >>= 1;
        if (!bits) break;
        // The highest bit is still to come: the square goes into the result.
        if (!multiply(square, square, square)) return false;
    }
    out = result;
    return true;
}

// base ** n for the 1-, 2- and 4-byte kinds, exactly; false when the true
// result leaves the kind.
bool integer_power(int type, std::int64_t base, std::int64_t n, std::int64_t& out) {
    const IntRange r = range_of(type);
    auto multiply = [&](std::int64_t a, std::int64_t b, std::int64_t& p) {
        p = a * b;
        return p >= r.low && p <= r.high;
    };
    return power_by_squaring<std::int64_t>(base, n, !is_unsigned(type) && base == -1, multiply, out);
}

// base ** n for the 8-byte kinds, exactly.
bool int64_power(bool unsigned_kind, std::uint64_t base, std::int64_t n, std::uint64_t& out) {
    auto multiply = [&](std::uint64_t a, std::uint64_t b, std::uint64_t& r) {
        il::Word2 x = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32)};
        il::Word2 y = {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
        il::Word2 z;
        const int s = unsigned_kind ? il::mul_uint64_checked(x, y, z) : il::mul_int64_checked(x, y, z);
        r = (std::uint64_t{z[1]} << 32) | z[0];
        return s == il::int64_status::kOk;
    };
    return power_by_squaring<std::uint64_t>(base, n, !unsigned_kind && base == ~std::uint64_t{0}, multiply, out);
}

bool fold_integer(int type, const Cnt* l, const Cnt* r, int op, Value& v) {
    if (type == kInteger8 || type == kUnsigned8) {
        const bool u = type == kUnsigned8;
        const std::uint64_t a = pair_of(l);
        if (op == kOpUnaryMinus) {
            if (u) no_rule();
            if (a == 0x8000000000000000ULL) return false;
            v.pair(0 - a);
            return true;
        }
        if (op == kOpPower) {
            std::uint64_t out;
            const std::int64_t n = r->type == kInteger8 ? signed_pair(r) : signed_word(r);
            if (!int64_power(u, a, n, out)) return false;
            v.pair(out);
            return true;
        }
        const std::uint64_t b = pair_of(r);
        il::Word2 x = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32)};
        il::Word2 y = {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
        il::Word2 z = {0, 0};
        int s = il::int64_status::kOk;
        switch (op) {
            case kOpAdd:
                if (u) {
                    if (a + b < a) return false;
                    il::add_uint64(x, y, z);
                } else {
                    s = il::add_int64_checked(x, y, z);
                }
                break;
            case kOpSubtract:
                if (u) {
                    if (a < b) return false;
                    il::sub_uint64(x, y, z);
                } else {
                    s = il::sub_int64_checked(x, y, z);
                }
                break;
            case kOpMultiply:
                if (u) {
                    const std::uint64_t p = a * b;  // modulo 2^64
                    z[0] = static_cast<std::uint32_t>(p);
                    z[1] = static_cast<std::uint32_t>(p >> 32);
                } else {
                    s = il::mul_int64_checked(x, y, z);
                }
                break;
            case kOpDivide: s = u ? il::div_uint64(x, y, z) : il::div_int64_checked(x, y, z); break;
            default: return false;
        }
        if (s != il::int64_status::kOk) return false;
        v.pair((std::uint64_t{z[1]} << 32) | z[0]);
        return true;
    }
    const IntRange range = range_of(type);
    const bool u = is_unsigned(type);
    const std::int64_t a = small_value(l);
    std::int64_t result = 0;
    switch (op) {
        case kOpUnaryMinus:
            if (u) no_rule();
            result = -a;
            break;
        case kOpAdd: result = a + small_value(r); break;
        case kOpSubtract: result = a - small_value(r); break;
        case kOpMultiply: result = a * small_value(r); break;
        case kOpDivide: {
            const std::int64_t b = small_value(r);
            if (b == 0) return false;
            result = a / b;
            break;
        }
        case kOpPower: {
            // The 1-, 2- and 4-byte kinds take the exponent's low word.
            const std::int64_t n = signed_word(r);
            if (!integer_power(type, a, n, result)) return false;
            break;
        }
        default: return false;
    }
    if (result < range.low || result > range.high) return false;
    v.word(static_cast<std::uint32_t>(result));
    return true;
}

// ---- reals ---------------------------------------------------------------------------

template <class T>
bool real_power(T x, std::int64_t n, bool wide_exponent, T& out) {
    // REAL(4) keeps its running square in REAL(4) and its product in double.
    using Product = std::conditional_t<std::is_same_v<T, float>, double, T>;
    if (x == 0) {
        if (n < 0) return false;
        out = n == 0 ? T(1) : T(0);
        return true;
    }
    if (n == 0 || x == T(1)) {
        out = 1;
        return true;
    }
    if (n == 1) {
        out = x;
        return true;
    }
    if (x == T(-1)) {
        out = (n & 1) ? T(-1) : T(1);
        return true;
    }
    const bool negative = n < 0;
    std::uint64_t bits = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    T square = x;
    if (negative && wide_exponent) {
        const std::int32_t high = static_cast<std::int32_t>(static_cast<std::uint64_t>(n) >> 32);
        if (std::fabs(x) > T(1) && high != 0 && high != -1) {
            out = 0;
            return true;
        }
        square = T(1) / x;
    }
    Product result = 1;
    for (;;) {
        if (bits & 1) result *= static_cast<Product>(square);
        bits >>= 1;
        if (!bits) break;
        square = square * square;
    }
    if (negative && !wide_exponent) result = Product(1) / result;
    out = static_cast<T>(result);
    if (!std::isnormal(out) || !std::isnormal(result) || !std::isnormal(square))
        out = static_cast<T>(il::wide_real_power(x, negative ? 0 - static_cast<std::uint64_t>(n)
                                                              : static_cast<std::uint64_t>(n), negative));
    return std::isfinite(out);
}

bool quad_is_zero(const Binary128& q) { return (q.w[3] & 0x7FFFFFFF) == 0 && !q.w[2] && !q.w[1] && !q.w[0]; }
bool quad_finite(const Binary128& q) { return (q.w[3] & 0x7FFF0000u) != 0x7FFF0000u; }

bool quad_power(Binary128 x, std::int64_t n, bool wide_exponent, Binary128& out) {
    const Binary128 one = il::kQuadOne;
    const Binary128 minus_one = fe_quad_negate(one);
    if (quad_is_zero(x)) {
        if (n < 0) return false;
        out = n == 0 ? one : il::kQuadPositiveZero;
        return true;
    }
    if (n == 0 || x == one) {
        out = one;
        return true;
    }
    if (n == 1) {
        out = x;
        return true;
    }
    if (x == minus_one) {
        out = (n & 1) ? minus_one : one;
        return true;
    }
    const bool negative = n < 0;
    std::uint64_t bits = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    Binary128 square = x;
    if (negative && wide_exponent) {
        const std::int32_t high = static_cast<std::int32_t>(static_cast<std::uint64_t>(n) >> 32);
        Binary128 magnitude = x;
        magnitude.w[3] &= 0x7FFFFFFF;
        if (il::quad_compare(magnitude, one) > 0 && high != 0 && high != -1) {
            out = il::kQuadPositiveZero;
            return true;
        }
        if (!fe_quad_divide(one, x, square)) return false;
    }
    const auto power = [&](Binary128 base, std::uint64_t m, Binary128& result) {
        result = one;
        for (;;) {
            if ((m & 1) && !fe_quad_multiply(result, base, result)) return false;
            m >>= 1;
            if (!m) return true;
            if (!fe_quad_multiply(base, base, base)) return false;
        }
    };
    Binary128 result{};
    if (negative && !wide_exponent) {
        // The reciprocal of the positive power; when that power overflows or
        // its reciprocal is out of range, the power of the reciprocal, whose
        // result may be subnormal.
        if (power(x, bits, result) && fe_quad_divide(one, result, result)) {
            out = result;
            return true;
        }
        if (!fe_quad_divide(one, x, square)) return false;
    }
    if (!power(square, bits, result)) return false;
    out = result;
    return true;
}

// ---- complex -------------------------------------------------------------------------

// Arithmetic of one complex kind: double for COMPLEX(4) and COMPLEX(8),
// the binary128 workers for COMPLEX(16).
struct DoubleOps {
    using T = double;
    bool ok = true;
    T add(T a, T b) { return a + b; }
    T sub(T a, T b) { return a - b; }
    T mul(T a, T b) { return a * b; }
    T div(T a, T b) { return a / b; }
    T abs(T a) { return std::fabs(a); }
    bool less(T a, T b) { return a < b; }
    bool zero(T a) { return a == 0; }
    T one() { return 1; }
    T sqrt(T a) { return std::sqrt(a); }
};
struct QuadOps {
    using T = Binary128;
    bool ok = true;
    T add(const T& a, const T& b) {
        T r{};
        ok = fe_quad_add(a, b, r) && ok;
        return r;
    }
    T sub(const T& a, const T& b) {
        T r{};
        ok = fe_quad_subtract(a, b, r) && ok;
        return r;
    }
    T mul(const T& a, const T& b) {
        T r{};
        ok = fe_quad_multiply(a, b, r) && ok;
        return r;
    }
    T div(const T& a, const T& b) {
        T r{};
        ok = fe_quad_divide(a, b, r) && ok;
        return r;
    }
    T abs(T a) {
        a.w[3] &= 0x7FFFFFFF;
        return a;
    }
    bool less(const T& a, const T& b) { return il::quad_compare(a, b) == -1; }
    bool zero(const T& a) { return quad_is_zero(a); }
    T one() { return il::kQuadOne; }
    T sqrt(const T& a) {
        T r{};
        ok = fe_quad_sqrt(a, r) && ok;
        return r;
    }
};

template <class Ops>
struct Complex {
    typename Ops::T re, im;
};

template <class Ops>
Complex<Ops> complex_multiply(Ops& o, const Complex<Ops>& x, const Complex<Ops>& y) {
    return {o.sub(o.mul(x.re, y.re), o.mul(x.im, y.im)), o.add(o.mul(x.re, y.im), o.mul(x.im, y.re))};
}

// Smith's method; false for a zero divisor.
template <class Ops>
bool complex_divide(Ops& o, const Complex<Ops>& x, const Complex<Ops>& y, Complex<Ops>& out) {
    if (o.zero(y.re) && o.zero(y.im)) return false;
    if (!o.less(o.abs(y.re), o.abs(y.im))) {
        auto r = o.div(y.im, y.re);
        auto e = o.add(y.re, o.mul(y.im, r));
        out = {o.div(o.add(x.re, o.mul(x.im, r)), e), o.div(o.sub(x.im, o.mul(x.re, r)), e)};
    } else {
        auto r = o.div(y.re, y.im);
        auto e = o.add(y.im, o.mul(y.re, r));
        out = {o.div(o.add(o.mul(x.re, r), x.im), e), o.div(o.sub(o.mul(x.im, r), x.re), e)};
    }
    return true;
}

// max * sqrt(1 + (min/max)^2)
template <class Ops>
typename Ops::T complex_abs(Ops& o, const Complex<Ops>& x) {
    auto a = o.abs(x.re), b = o.abs(x.im);
    auto big = o.less(a, b) ? b : a, small = o.less(a, b) ? a : b;
    if (o.zero(big)) return big;
    auto q = o.div(small, big);
    return o.mul(big, o.sqrt(o.add(o.one(), o.mul(q, q))));
}

template <class Ops>
bool complex_power(Ops& o, Complex<Ops> x, std::int64_t n, Complex<Ops>& out) {
    using T = typename Ops::T;
    const T zero = o.sub(o.one(), o.one());
    const T magnitude = complex_abs(o, x);
    if (o.zero(magnitude)) {
        if (n < 0) return false;
        out = {n == 0 ? o.one() : zero, zero};
        return true;
    }
    if (n == 1) {
        out = x;
        return true;
    }
    if (n == 0) {
        out = {o.one(), zero};
        return true;
    }
    if (n == 2) {
        out = {o.mul(o.add(x.re, x.im), o.sub(x.re, x.im)), o.add(o.mul(x.re, x.im), o.mul(x.re, x.im))};
        return o.ok;
    }
    const bool negative = n < 0;
    std::uint64_t bits = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    bool reciprocal_last = negative;
    if (negative && o.less(magnitude, o.one())) {
        if (!complex_divide(o, Complex<Ops>{o.one(), zero}, x, x)) return false;
        reciprocal_last = false;
    }
    Complex<Ops> result{o.one(), zero};
    Complex<Ops> square = x;
    for (;;) {
        if (bits & 1) result = complex_multiply(o, result, square);
        bits >>= 1;
        if (!bits) break;
        square = {o.sub(o.mul(square.re, square.re), o.mul(square.im, square.im)),
                  o.add(o.mul(square.re, square.im), o.mul(square.re, square.im))};
    }
    if (reciprocal_last && !complex_divide(o, Complex<Ops>{o.one(), zero}, result, result)) return false;
    out = result;
    return o.ok;
}

bool fold_complex(int type, const Cnt* l, const Cnt* r, int op, Value& v) {
    const Cnt* lre = l->real_part();
    const Cnt* lim = l->imaginary_part();
    if (type == kComplex16) {
        QuadOps o;
        Complex<QuadOps> x{quad_of(lre), quad_of(lim)}, z{};
        if (op == kOpUnaryMinus) {
            z = {fe_quad_negate(x.re), fe_quad_negate(x.im)};
        } else if (op == kOpPower) {
            const std::int64_t n = r->type == kInteger8 ? signed_pair(r) : signed_word(r);
            if (!complex_power(o, x, n, z)) return false;
        } else {
            Complex<QuadOps> y{quad_of(r->real_part()), quad_of(r->imaginary_part())};
            switch (op) {
                case kOpAdd: z = {o.add(x.re, y.re), o.add(x.im, y.im)}; break;
                case kOpSubtract: z = {o.sub(x.re, y.re), o.sub(x.im, y.im)}; break;
                case kOpMultiply: z = complex_multiply(o, x, y); break;
                case kOpDivide:
                    if (!complex_divide(o, x, y, z)) return false;
                    break;
                default: return false;
            }
        }
        if (!o.ok) return false;
        v.quad(z.re);
        v.quad(z.im, 16);
        return true;
    }
    const bool single = type == kComplex4;
    auto part = [single](const Cnt* c) { return single ? double{real4_of(c)} : real8_of(c); };
    DoubleOps o;
    Complex<DoubleOps> x{part(lre), part(lim)}, z{};
    if (op == kOpUnaryMinus) {
        z = {-x.re, -x.im};
    } else if (op == kOpPower) {
        const std::int64_t n = r->type == kInteger8 ? signed_pair(r) : signed_word(r);
        if (!complex_power(o, x, n, z)) return false;
    } else {
        Complex<DoubleOps> y{part(r->real_part()), part(r->imaginary_part())};
        switch (op) {
            case kOpAdd: z = {x.re + y.re, x.im + y.im}; break;
            case kOpSubtract: z = {x.re - y.re, x.im - y.im}; break;
            case kOpMultiply: z = complex_multiply(o, x, y); break;
            case kOpDivide:
                if (!complex_divide(o, x, y, z)) return false;
                break;
            default: return false;
        }
    }
    if (single) {
        const float re = static_cast<float>(z.re), im = static_cast<float>(z.im);
        if (!finite4(re) || !finite4(im)) return false;
        v.real4(re);
        v.real4(im, 4);
    } else {
        if (!finite8(z.re) || !finite8(z.im)) return false;
        v.real8(z.re);
        v.real8(z.im, 8);
    }
    return true;
}

// One REAL(4) or REAL(8) operation; false for a zero divisor of either
// sign, a failed power or a result that is not finite.
template <class T>
bool real_operation(int op, T a, const Cnt* r, std::int64_t n, bool wide, T& z) {
    auto right = [r] { return sizeof(T) == 4 ? static_cast<T>(real4_of(r)) : static_cast<T>(real8_of(r)); };
    switch (op) {
        case kOpUnaryMinus: z = -a; break;
        case kOpAdd: z = a + right(); break;
        case kOpSubtract: z = a - right(); break;
        case kOpMultiply: z = a * right(); break;
        case kOpDivide:
            if (right() == 0) return false;
            z = a / right();
            break;
        case kOpPower:
            if (!real_power<T>(a, n, wide, z)) return false;
            break;
        default: return false;
    }
    return std::isfinite(z);
}

bool fold_real(int type, const Cnt* l, const Cnt* r, int op, Value& v) {
    const bool wide = r && r->type == kInteger8;
    const std::int64_t n = op == kOpPower ? (wide ? signed_pair(r) : signed_word(r)) : 0;
    if (type == kReal16) {
        const Binary128 a = quad_of(l);
        Binary128 z{};
        bool ok = true;
        switch (op) {
            case kOpUnaryMinus: z = fe_quad_negate(a); break;
            case kOpAdd: ok = fe_quad_add(a, quad_of(r), z); break;
            case kOpSubtract: ok = fe_quad_subtract(a, quad_of(r), z); break;
            case kOpMultiply: ok = fe_quad_multiply(a, quad_of(r), z); break;
            case kOpDivide: ok = fe_quad_divide(a, quad_of(r), z); break;
            case kOpPower: ok = quad_power(a, n, wide, z); break;
            default: return false;
        }
        if (!ok) return false;
        v.quad(z);
        return true;
    }
    if (type == kReal4) {
        float z = 0;
        if (!real_operation<float>(op, real4_of(l), r, n, wide, z)) return false;
        v.real4(z);
        return true;
    }
    double z = 0;
    if (!real_operation<double>(op, real8_of(l), r, n, wide, z)) return false;
    v.real8(z);
    return true;
}

// Value bytes of a result node (0: two part nodes).
std::uint32_t result_value_size(int type) {
    switch (type) {
        case kInteger8: case kUnsigned8: case kReal8: return 8;
        case kReal16: return 16;
        case kComplex4: case kComplex8: case kComplex16: return 0;
        default: return 4;
    }
}

Cnt* unshared_node(int type, const Value& v) {
    auto node_of = [](int t, std::uint32_t value_size, const void* bytes) {
        auto* c = new (alloc_cleared(static_cast<std::uint32_t>(sizeof(Cnt)) + value_size)) Cnt();
        c->kind = il::kind::kCnt;
        c->type = static_cast<std::uint8_t>(t);
        c->alignment = constant_alignment(t, 0);
        if (value_size) std::memcpy(c->value(), bytes, value_size);
        return c;
    };
    if (!is_complex_type(type)) return node_of(type, result_value_size(type), v.bytes);
    const int part = type == kComplex4 ? kReal4 : type == kComplex8 ? kReal8 : kReal16;
    const std::uint32_t n = type == kComplex4 ? 4 : type == kComplex8 ? 8 : 16;
    Cnt* c = node_of(type, 4, nullptr);
    Cnt* re = node_of(part, n, v.bytes);
    Cnt* im = node_of(part, n, v.bytes + n);
    re->flags = fe_cnt_flag::kRealPart;
    im->flags = fe_cnt_flag::kImaginaryPart;
    re->alignment = im->alignment = 4;
    re->link = im;
    c->parts = re;
    return c;
}

}  // namespace

void* alloc_cleared(std::uint32_t size) { return il::alloc_temp_zeroed(size); }

// The sign bit flipped: the negation of +0 is -0.
Binary128 fe_quad_negate(const Binary128& a) {
    Binary128 r = a;
    r.w[3] ^= 0x80000000u;
    return r;
}

namespace {
// A result the binary128 workers accept from finite operands: finite and
// nonzero (normal or subnormal), or zero when the exact result is zero.
bool quad_result(const Binary128& a, const Binary128& b, Binary128& out, bool zero_is_exact) {
    if (!quad_finite(a) || !quad_finite(b)) return false;
    const il::QuadClass c = il::quad_class(out);
    if (c == il::QuadClass::kNegativeNormal || c == il::QuadClass::kPositiveNormal ||
        c == il::QuadClass::kNegativeSubnormal || c == il::QuadClass::kPositiveSubnormal)
        return true;
    if ((c == il::QuadClass::kNegativeZero || c == il::QuadClass::kPositiveZero) && zero_is_exact)
        return true;  // the zero keeps the sign the operation gave it
    if (c == il::QuadClass::kPositiveInfinity || c == il::QuadClass::kNegativeInfinity)
        out = il::kQuadLargest;
    else
        out = il::kQuadPositiveZero;
    return false;
}
}  // namespace

// The operands are taken by value: out may be one of them.
bool fe_quad_add(const Binary128& a, const Binary128& b, Binary128& out) {
    const Binary128 x = a, y = b;
    il::quad_add(x, y, out);
    return quad_result(x, y, out, true);
}
bool fe_quad_subtract(const Binary128& a, const Binary128& b, Binary128& out) {
    const Binary128 x = a, y = b;
    il::quad_subtract(x, y, out);
    return quad_result(x, y, out, true);
}
bool fe_quad_multiply(const Binary128& a, const Binary128& b, Binary128& out) {
    const Binary128 x = a, y = b;
    il::quad_multiply(x, y, out);
    return quad_result(x, y, out, quad_is_zero(x) || quad_is_zero(y));
}
bool fe_quad_divide(const Binary128& a, const Binary128& b, Binary128& out) {
    if (quad_is_zero(b)) {
        out = il::kQuadLargest;
        return false;
    }
    const Binary128 x = a, y = b;
    il::quad_divide(x, y, out);
    return quad_result(x, y, out, quad_is_zero(x));
}

// Newton's iteration from the double-precision root.
bool fe_quad_sqrt(const Binary128& a, Binary128& out) {
    if (quad_is_zero(a)) {
        out = il::kQuadPositiveZero;
        return true;
    }
    if ((a.w[3] & 0x80000000u) || !quad_finite(a)) return false;
    std::uint64_t bits = il::quad_to_r8(a);
    double approx;
    std::memcpy(&approx, &bits, 8);
    approx = std::sqrt(approx);
    std::memcpy(&bits, &approx, 8);
    Binary128 x = il::quad_from_r8(bits);
    const Binary128 half = Binary128::from_high_first(0x3FFE0000, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        Binary128 q{}, s{};
        if (!fe_quad_divide(a, x, q) || !fe_quad_add(x, q, s) || !fe_quad_multiply(s, half, x)) return false;
    }
    out = x;
    return true;
}

int fold_operation(Cnt** out, const Cnt* left, const Cnt* right, int op, const void* position,
                   int unshared) {
    *out = nullptr;
    if (op < kOpUnaryMinus || op > kOpPower || !left || (op != kOpUnaryMinus && !right)) return 1;
    const int type = left->type;
    Value v;
    bool ok;
    if ((type >= kInteger1 && type <= kUnsigned8)) {
        ok = fold_integer(type, left, right, op, v);
    } else if (type >= kReal4 && type <= kReal16) {
        ok = fold_real(type, left, right, op, v);
    } else if (is_complex_type(type)) {
        ok = fold_complex(type, left, right, op, v);
    } else {
        no_rule();
    }
    if (ok) {
        *out = unshared ? unshared_node(type, v) : make_constant(type, 0, v.bytes);
        return 0;
    }
    if (position) issue_diagnostic_at(kFoldFailedMessage, nullptr, static_cast<const StatementPosition*>(position));
    return 1;
}

}  // namespace rzq::front
