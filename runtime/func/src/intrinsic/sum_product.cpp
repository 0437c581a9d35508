// SUM and PRODUCT of every numeric type, rank 0 to 7, with DIM and MASK.
#include "intrinsic_lib.h"
#include "reduction_walk.h"

using namespace rzv::intrinsic;

namespace {

template <class T> struct IntSum {
    T v;
    void init() { v = 0; }
    void step(const char *p) { v = static_cast<T>(v + load<T>(p)); }
    void store(char *p) const { put(p, v); }
};

template <class T> struct IntProduct {
    T v;
    void init() { v = 1; }
    void step(const char *p)
    {
        v = static_cast<T>(static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(load<T>(p)));
    }
    void store(char *p) const { put(p, v); }
};

struct Int8Sum {
    std::int64_t v;
    void init() { v = 0; }
    void step(const char *p)
    {
        std::int64_t e = load<std::int64_t>(p);
        v = f_a8ad(&v, &e);
    }
    void store(char *p) const { put(p, v); }
};

struct Int8Product {
    std::int64_t v;
    void init() { v = 1; }
    void step(const char *p)
    {
        std::int64_t e = load<std::int64_t>(p);
        v = f_ajmj(&v, &e);
    }
    void store(char *p) const { put(p, v); }
};

// REAL sums and products run in the x87 extended format and are rounded
// once, when the result element is stored.
template <class T> struct RealSum {
    long double v;
    void init() { v = 0; }
    void step(const char *p) { v += load<T>(p); }
    void store(char *p) const { put(p, static_cast<T>(v)); }
};

template <class T> struct RealProduct {
    long double v;
    void init() { v = 1; }
    void step(const char *p) { v *= load<T>(p); }
    void store(char *p) const { put(p, static_cast<T>(v)); }
};

template <class T> struct ComplexSum {
    long double re, im;
    void init() { re = im = 0; }
    void step(const char *p)
    {
        re += load<T>(p);
        im += load<T>(p + sizeof(T));
    }
    void store(char *p) const
    {
        put(p, static_cast<T>(re));
        put(p + sizeof(T), static_cast<T>(im));
    }
};

// The real part is rounded to the kind after every step, the imaginary part
// stays extended.
template <class T> struct ComplexProduct {
    T re;
    long double im;
    void init()
    {
        re = 1;
        im = 0;
    }
    void step(const char *p)
    {
        long double x = load<T>(p), y = load<T>(p + sizeof(T));
        long double p0 = re, q0 = im;
        re = static_cast<T>(p0 * x - q0 * y);
        im = q0 * x + p0 * y;
    }
    void store(char *p) const
    {
        put(p, re);
        put(p + sizeof(T), static_cast<T>(im));
    }
};

// REAL(16) and COMPLEX(16) go through the math library's REAL(16)
// operations, which round to nearest and report overflow and underflow.
struct Quad16 {
    unsigned char b[16];
};

inline constexpr Quad16 quad_zero = {};
inline constexpr Quad16 quad_one = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x3F}};

struct QuadSum {
    Quad16 v;
    void init() { v = quad_zero; }
    void step(const char *p) { g_aqaq(v.b, v.b, p); }
    void store(char *p) const { std::memcpy(p, v.b, 16); }
};

struct QuadProduct {
    Quad16 v;
    void init() { v = quad_one; }
    void step(const char *p) { g_aqmq(v.b, v.b, p); }
    void store(char *p) const { std::memcpy(p, v.b, 16); }
};

struct Complex16Sum {
    Quad16 re, im;
    void init() { re = im = quad_zero; }
    void step(const char *p)
    {
        g_aqaq(re.b, re.b, p);
        g_aqaq(im.b, im.b, p + 16);
    }
    void store(char *p) const
    {
        std::memcpy(p, re.b, 16);
        std::memcpy(p + 16, im.b, 16);
    }
};

// (p, q) * (x, y) = (p*x - q*y, p*y + q*x), from the old p and q.
struct Complex16Product {
    Quad16 re, im;
    void init()
    {
        re = quad_one;
        im = quad_zero;
    }
    void step(const char *p)
    {
        const char *x = p, *y = p + 16;
        Quad16 t1, t2, t3, t4;
        g_aqmq(t1.b, re.b, x);
        g_aqmq(t2.b, im.b, y);
        g_aqmq(t3.b, re.b, y);
        g_aqmq(t4.b, im.b, x);
        g_aqsq(re.b, t1.b, t2.b);
        g_aqaq(im.b, t3.b, t4.b);
    }
    void store(char *p) const
    {
        std::memcpy(p, re.b, 16);
        std::memcpy(p + 16, im.b, 16);
    }
};

template <class Sum, class Product, class... Args> void dispatch2(bool product, Args &&...args)
{
    if (product)
        walk<Product>(args...);
    else
        walk<Sum>(args...);
}

// Identity elements: zero bytes for SUM, one of the kind for PRODUCT.
void write_identity(char *out, std::int64_t count, std::uint8_t code, std::uint32_t elen,
                    bool product)
{
    for (std::int64_t n = 0; n < count; ++n, out += elen) {
        std::memset(out, 0, elen);
        if (!product)
            continue;
        switch (code) {
        case t_int1:
            put<std::uint8_t>(out, 1);
            break;
        case t_int2:
            put<std::uint16_t>(out, 1);
            break;
        case t_int4:
        case t_int8:
            put<std::uint32_t>(out, 1);
            break;
        case t_real4:
        case t_complex4:
            put<std::uint32_t>(out, 0x3F800000u);
            break;
        case t_real8:
        case t_complex8:
            put<std::uint32_t>(out + 4, 0x3FF00000u);
            break;
        case t_real16:
        case t_complex16:
            put<std::uint32_t>(out + 12, 0x3FFF0000u);
            break;
        default:
            break;
        }
    }
}

void reduce(void **block, bool product)
{
    Reduction f{};
    if (!open_reduction(block, product ? "PRODUCT" : "SUM", f))
        return;
    const Shape &s = f.s;
    const ArrayArgumentRecord &array = *f.array;
    const ArrayArgumentRecord *mask = f.mask;
    char *out = f.out;
    const std::uint32_t elen = f.elen;
    const int inner = f.inner;
    const bool has_dim = f.has_dim;
    if (f.none) {
        write_identity(out, f.slots, array.type_code, elen, product);
    } else {
        switch (array.type_code) {
        case t_int1:
            dispatch2<IntSum<std::uint8_t>, IntProduct<std::uint8_t>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_int2:
            dispatch2<IntSum<std::uint16_t>, IntProduct<std::uint16_t>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_int4:
            dispatch2<IntSum<std::uint32_t>, IntProduct<std::uint32_t>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_int8:
            dispatch2<Int8Sum, Int8Product>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_real4:
            dispatch2<RealSum<float>, RealProduct<float>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_real8:
            dispatch2<RealSum<double>, RealProduct<double>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_complex4:
            dispatch2<ComplexSum<float>, ComplexProduct<float>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_complex8:
            dispatch2<ComplexSum<double>, ComplexProduct<double>>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_real16:
            dispatch2<QuadSum, QuadProduct>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        case t_complex16:
            dispatch2<Complex16Sum, Complex16Product>(product, s, array, mask, out, elen, inner, has_dim);
            break;
        default:
            break;
        }
    }

    close_reduction(f);
}

} // namespace

extern "C" RZV_CDECL void f_sum(void **block)
{
    reduce(block, false);
}

extern "C" RZV_CDECL void f_prdct(void **block)
{
    reduce(block, true);
}
