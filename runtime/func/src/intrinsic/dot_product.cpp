// DOT_PRODUCT of two vectors of the result's type: SUM(A*B) for INTEGER
// and REAL, SUM(CONJG(A)*B) for COMPLEX, ANY(A .AND. B) for LOGICAL.
// Vectors of different sizes give message 1374 and a zero (.FALSE.)
// result.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

struct Vector {
    const char *at;
    std::int32_t stride;
};

Vector vector_of(const ArrayArgumentRecord &r)
{
    return {static_cast<const char *>(r.data_address), r.rank >= 1 ? *r.dims[0].stride_cell : 0};
}

// Integers wrap in the result's width.
template <class T> void integer_dot(char *out, Vector a, Vector b, std::int32_t n)
{
    std::uint64_t s = 0;
    for (std::int32_t i = 0; i < n; ++i, a.at += a.stride, b.at += b.stride)
        s += static_cast<std::uint64_t>(static_cast<std::int64_t>(load<T>(a.at))) *
             static_cast<std::uint64_t>(static_cast<std::int64_t>(load<T>(b.at)));
    put(out, static_cast<T>(s));
}

// REAL and COMPLEX run in the x87 extended format and are rounded once.
template <class T> void real_dot(char *out, Vector a, Vector b, std::int32_t n)
{
    long double s = 0;
    for (std::int32_t i = 0; i < n; ++i, a.at += a.stride, b.at += b.stride)
        s += static_cast<long double>(load<T>(a.at)) * load<T>(b.at);
    put(out, static_cast<T>(s));
}

template <class T> void complex_dot(char *out, Vector a, Vector b, std::int32_t n)
{
    long double re = 0, im = 0;
    for (std::int32_t i = 0; i < n; ++i, a.at += a.stride, b.at += b.stride) {
        const long double p = load<T>(a.at), q = -static_cast<long double>(load<T>(a.at + sizeof(T)));
        const long double x = load<T>(b.at), y = load<T>(b.at + sizeof(T));
        re += p * x - q * y;
        im += p * y + q * x;
    }
    put(out, static_cast<T>(re));
    put(out + sizeof(T), static_cast<T>(im));
}

struct Quad16 {
    unsigned char b[16];
};

// REAL(16) and COMPLEX(16) through the math library's REAL(16) operations.
void quad_dot(char *out, Vector a, Vector b, std::int32_t n, bool complex)
{
    Quad16 re{}, im{}, t1, t2;
    for (std::int32_t i = 0; i < n; ++i, a.at += a.stride, b.at += b.stride) {
        g_aqmq(t1.b, a.at, b.at);
        g_aqaq(re.b, re.b, t1.b);
        if (!complex)
            continue;
        // conjg(p, q) * (x, y) = (p*x + q*y, p*y - q*x)
        g_aqmq(t1.b, a.at + 16, b.at + 16);
        g_aqaq(re.b, re.b, t1.b);
        g_aqmq(t1.b, a.at, b.at + 16);
        g_aqmq(t2.b, a.at + 16, b.at);
        g_aqsq(t1.b, t1.b, t2.b);
        g_aqaq(im.b, im.b, t1.b);
    }
    std::memcpy(out, re.b, 16);
    if (complex)
        std::memcpy(out + 16, im.b, 16);
}

void logical_dot(char *out, std::uint8_t code, Vector a, std::uint8_t acode, Vector b, std::uint8_t bcode,
                 std::int32_t n)
{
    bool any = false;
    for (std::int32_t i = 0; i < n && !any; ++i, a.at += a.stride, b.at += b.stride)
        any = logical_true(a.at, acode) && logical_true(b.at, bcode);
    const std::uint32_t length = element_length_of(code);
    std::memset(out, 0, length);
    if (any)
        out[0] = 1;
}

} // namespace

extern "C" RZV_CDECL void f_dtpro(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    const auto &a = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto &b = *static_cast<const ArrayArgumentRecord *>(block[2]);
    char *out = static_cast<char *>(result.data_address);
    const std::uint8_t code = result.type_code;
    const std::int32_t n = a.rank >= 1 ? extent(a, 0) : 0;
    std::memset(out, 0, element_length_of(code));
    if (n != (b.rank >= 1 ? extent(b, 0) : 0)) {
        report(1374, nullptr, nullptr);
        return;
    }
    const Vector va = vector_of(a), vb = vector_of(b);
    if (is_logical(code)) {
        logical_dot(out, code, va, a.type_code, vb, b.type_code, n);
        return;
    }
    switch (code) {
    case t_int1: integer_dot<std::int8_t>(out, va, vb, n); break;
    case t_int2: integer_dot<std::int16_t>(out, va, vb, n); break;
    case t_int4: integer_dot<std::int32_t>(out, va, vb, n); break;
    case t_int8: integer_dot<std::int64_t>(out, va, vb, n); break;
    case t_real4: real_dot<float>(out, va, vb, n); break;
    case t_real8: real_dot<double>(out, va, vb, n); break;
    case t_real16: quad_dot(out, va, vb, n, false); break;
    case t_complex4: complex_dot<float>(out, va, vb, n); break;
    case t_complex8: complex_dot<double>(out, va, vb, n); break;
    case t_complex16: quad_dot(out, va, vb, n, true); break;
    default: break;
    }
}
