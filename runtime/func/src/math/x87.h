// The x87 instructions the elementary functions use directly. Every
// operation runs under the program's precision and rounding control.
#ifndef RZV_MATH_X87_H
#define RZV_MATH_X87_H

namespace rzv::math::x87 {

// y * log2(x)
inline long double fyl2x(long double y, long double x)
{
    long double r;
    __asm__("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// 2**x - 1 for |x| <= 1
inline long double f2xm1(long double x)
{
    long double r;
    __asm__("f2xm1" : "=t"(r) : "0"(x));
    return r;
}

// x * 2**trunc(n)
inline long double fscale(long double x, long double n)
{
    long double r;
    __asm__("fscale" : "=t"(r) : "0"(x), "u"(n));
    return r;
}

inline long double frndint(long double x)
{
    long double r;
    __asm__("frndint" : "=t"(r) : "0"(x));
    return r;
}

inline long double fsqrt(long double x)
{
    long double r;
    __asm__("fsqrt" : "=t"(r) : "0"(x));
    return r;
}

// atan(y / x), the angle of the point (x, y)
inline long double fpatan(long double y, long double x)
{
    long double r;
    __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

inline long double ldl2e()
{
    long double r;
    __asm__("fldl2e" : "=t"(r));
    return r;
}

inline long double ldln2()
{
    long double r;
    __asm__("fldln2" : "=t"(r));
    return r;
}

inline long double ldlg2()
{
    long double r;
    __asm__("fldlg2" : "=t"(r));
    return r;
}

// The remainder of x by y with the quotient truncated toward zero, exact:
// FPREM repeated until it reports the reduction complete. Its sign is x's.
inline long double fprem(long double x, long double y)
{
    long double r;
    __asm__("1:\n\t"
            "fprem\n\t"
            "fnstsw %%ax\n\t"
            "testb $4, %%ah\n\t"
            "jnz 1b"
            : "=t"(r)
            : "0"(x), "u"(y)
            : "ax", "cc");
    return r;
}

// e**x = 2**n e**r by F2XM1 and FSCALE, without a range test: n = x log2 e
// rounded and r = x - n ln 2 with ln 2 split so that n times its head is
// exact, which keeps r exact to the last bit under 53-bit precision.
inline long double exp(long double x)
{
    const long double ln2_head = 0x1.62e42fe000000p-1L, ln2_tail = 0x1.f473de6af278fp-30L;
    long double n = frndint(x * ldl2e());
    long double r = (x - n * ln2_head) - n * ln2_tail;
    return fscale(f2xm1(r * ldl2e()) + 1.0L, n);
}

} // namespace rzv::math::x87

#endif
