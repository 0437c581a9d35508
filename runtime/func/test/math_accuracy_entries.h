// The entries the math accuracy checks measure, by family and kind, and
// the error of a result in units in the last place of its kind; shared
// by the accuracy tests and the accuracy benchmark.
#pragma once

#include "math_lib.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace math_accuracy {

using Q = __float128;

struct AccuracyCase {
    const char *family;
    int kind;
    std::uint32_t x[4], y[4], re[4], im[4];
};

inline Q q_of(const std::uint32_t *w)
{
    Q v;
    std::memcpy(&v, w, 16);
    return v;
}

// The unit in the last place of v in a kind of p digits whose smallest
// normal exponent is emin.
inline Q ulp(Q v, int p, int emin)
{
    std::uint32_t w[4];
    std::memcpy(w, &v, 16);
    int e = static_cast<int>((w[3] >> 16) & 0x7FFF) - 16383; // v in [2**e, 2**(e+1))
    if (e < emin)
        e = emin;
    Q u = 1;
    for (int i = 0; i < p - 1 - e; ++i)
        u /= 2;
    for (int i = 0; i < e - (p - 1); ++i)
        u *= 2;
    return u;
}

inline double ulps(Q got, Q want, int kind)
{
    if (got == want)
        return 0;
    int p = kind == 4 ? 24 : kind == 8 ? 53 : 113;
    int emin = kind == 4 ? -126 : kind == 8 ? -1022 : -16382;
    Q d = got - want;
    if (d < 0)
        d = -d;
    return static_cast<double>(d / ulp(want, p, emin));
}

template <class R> inline long double call4(R (*f)(const float *), float x) { return f(&x); }
template <class R> inline long double call8(R (*f)(const double *), double x) { return f(&x); }

struct Family {
    long double (*r4)(float);
    long double (*r8)(double);
    void *(*r16)(void *, const void *);
};

#define FAMILY(name, f4, f8, f16)                                                                              \
    {                                                                                                          \
        name, Family { [](float x) { return call4(f4, x); }, [](double x) { return call8(f8, x); }, f16 }     \
    }

inline const std::map<std::string, Family> &families()
{
    static const std::map<std::string, Family> table = {
        FAMILY("sin", g_sin, g_dsin, g_qsin),
        FAMILY("cos", g_cos, g_dcos, g_qcos),
        FAMILY("exp", g_exp, g_dexp, g_qexp),
        FAMILY("log", g_alog, g_dlog, g_qlog),
        FAMILY("sqrt", g_sqrt, g_dsqrt, g_qsqrt),
        FAMILY("atan", g_atan, g_datan, g_qatan),
        FAMILY("erf", g_erf, g_derf, g_qerf),
        FAMILY("erfc", g_erfc, g_derfc, g_qerfc),
        FAMILY("gamma", g_gamma, g_dgamma, g_qgamma),
        FAMILY("lgamma", g_algama, g_dlgama, g_qlgama),
        FAMILY("sind", g_sind, g_dsind, g_qsind),
        FAMILY("cosd", g_cosd, g_dcosd, g_qcosd),
        FAMILY("sinq", g_sinq, g_dsinq, g_qsinq),
        FAMILY("cosq", g_cosq, g_dcosq, g_qcosq),
        FAMILY("asind", g_asind, g_dasind, g_qasind),
        FAMILY("acosq", g_acosq, g_dacosq, g_qacosq),
        {"tan", Family{nullptr, nullptr, g_qtan}},
        {"asin", Family{nullptr, nullptr, g_qasin}},
        {"acos", Family{nullptr, nullptr, g_qacos}},
        {"sinh", Family{nullptr, nullptr, g_qsinh}},
        {"cosh", Family{nullptr, nullptr, g_qcosh}},
        {"tanh", Family{nullptr, nullptr, g_qtanh}},
        {"cbrt", Family{nullptr, nullptr, g_qcbrt}},
        {"exp2", Family{nullptr, nullptr, g_qexp2}},
        {"exp10", Family{nullptr, nullptr, g_qexp10}},
        {"log10", Family{nullptr, nullptr, g_qlog10}},
        {"log2", Family{nullptr, nullptr, g_qlog2}},
    };
    return table;
}

struct Family2 {
    long double (*r4)(const float *, const float *);
    long double (*r8)(const double *, const double *);
    void *(*r16)(void *, const void *, const void *);
};

inline const std::map<std::string, Family2> &families2()
{
    static const std::map<std::string, Family2> table = {
        {"atan2d", Family2{g_atan2d, g_dtan2d, g_qatan2d}},
        {"atan2q", Family2{g_atan2q, g_dtan2q, g_qatan2q}},
        {"pow", Family2{nullptr, nullptr, g_aqxq}},
    };
    return table;
}

inline const std::map<std::string, void (*)(void *, const void *)> &complex_families()
{
    static const std::map<std::string, void (*)(void *, const void *)> table = {
        {"cexp", g_cqexp}, {"clog", g_cqlog}, {"csqrt", g_cqsqrt}, {"csin", g_cqsin}, {"ccos", g_cqcos},
    };
    return table;
}

// The result of a case's entry, as a REAL(16) value; false when the
// family has no entry of the kind.
inline bool evaluate(const AccuracyCase &c, Q &got)
{
    Q x = q_of(c.x), y = q_of(c.y);
    if (auto f = families().find(c.family); f != families().end()) {
        const Family &fam = f->second;
        if (c.kind == 4 && fam.r4)
            got = static_cast<float>(fam.r4(static_cast<float>(x)));
        else if (c.kind == 8 && fam.r8)
            got = static_cast<double>(fam.r8(static_cast<double>(x)));
        else if (c.kind == 16 && fam.r16)
            fam.r16(&got, &x);
        else
            return false;
        return true;
    }
    if (auto f = families2().find(c.family); f != families2().end()) {
        const Family2 &fam = f->second;
        if (c.kind == 4 && fam.r4) {
            float a = static_cast<float>(x), b = static_cast<float>(y);
            got = static_cast<float>(fam.r4(&a, &b));
        } else if (c.kind == 8 && fam.r8) {
            double a = static_cast<double>(x), b = static_cast<double>(y);
            got = static_cast<double>(fam.r8(&a, &b));
        } else if (c.kind == 16 && fam.r16) {
            fam.r16(&got, &x, &y);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

} // namespace math_accuracy
