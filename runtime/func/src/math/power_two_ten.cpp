// Powers of the constants two and ten with a REAL(4) or REAL(8) exponent:
// the EXP2/EXP10 computations with the overflow report of the real power,
// whose general routine takes over when a user exit changes the base.
#include "exp_forms.h"
#include "math_lib.h"

using namespace rzv::math;

namespace {

template <class T> struct PowerForm {
    Band (*band)(T);
    long double (*value)(T, bool);
    T base;
    std::int32_t overflow;
    bool (*same_base)(T corrected, T base);
    long double (*general)(const T *x, const T *y);
};

bool same_pattern(float a, float b) { return bits<std::uint32_t>(a) == bits<std::uint32_t>(b); }
template <class T> bool same_value(T a, T b) { return a == b; }

template <class T> long double constant_power(const PowerForm<T> &f, T y)
{
    int round = 0;
    for (;;) {
        switch (f.band(y)) {
        case Band::compute: return f.value(y, false);
        case Band::upper: return f.value(y, true);
        case Band::zero: return 0.0L;
        case Band::error: break;
        }
        T base = f.base;
        if (power_error(f.overflow, base, y, true, round)) {
            if (f.same_base(base, f.base))
                continue;
            return f.general(&base, &y);
        }
        if (nan_switch())
            return sizeof(T) == 4 ? Inf_F : Inf_D;
        return sizeof(T) == 4 ? big_F : big_D;
    }
}

const PowerForm<float> two4{exp2_band4, exp2_value4, 2.0f, 1416, same_pattern, g_arxr};
const PowerForm<float> ten4{exp10_band4, exp10_value4, 10.0f, 1416, same_value<float>, g_arxr};
const PowerForm<double> two8{exp2_band8, exp2_value8, 2.0, 1417, same_value<double>, g_adxd};
const PowerForm<double> ten8{exp10_band8, exp10_value8, 10.0, 1417, same_value<double>, g_adxd};

} // namespace

extern "C" RZV_CDECL float g_a2xr(const float *y)
{
    return static_cast<float>(constant_power(two4, *y));
}

extern "C" RZV_CDECL float g_atxr(const float *y)
{
    return static_cast<float>(constant_power(ten4, *y));
}

extern "C" RZV_CDECL long double g_a2xd(const double *y)
{
    return constant_power(two8, *y);
}

extern "C" RZV_CDECL long double g_atxd(const double *y)
{
    return constant_power(ten8, *y);
}
