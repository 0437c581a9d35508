// SIN and COS of COMPLEX(4) and COMPLEX(8) arguments whose real part is in
// quarter turns or degrees, evaluated by the 256-bit evaluator and each
// part rounded once. The quarter-turn forms check their parts' limits.
#include "math_lib.h"
#include "quad_value.h"
#include "turn_forms.h"

using namespace rzv::math;
namespace w = rzv::math::wide;
using rzv::math::turn::Unit;
using rzq::quad::Quad;
using w::Wide;

namespace {

using rzv::math::q16::widen;
float narrow(const Wide &v, float) { return w::to_float(v); }
double narrow(const Wide &v, double) { return w::to_double(v); }

template <class C, class T> void complex_unit(C *r, C z, Unit unit, bool cosine, T xmax, T ymax, std::int32_t real_error,
                                              std::int32_t imaginary_error)
{
    for (int round = 0;; ++round) {
        T x = z.re, y = z.im;
        if (x != x || y != y) {
            r->re = r->im = x != x ? x : y;
            return;
        }
        bool flag_r = !(__builtin_fabs(x) < xmax), flag_i = !(__builtin_fabs(y) < ymax);
        if (!flag_r && !flag_i) {
            Wide re, im;
            turn::complex_sine(widen(x), widen(y), unit, cosine, re, im);
            r->re = narrow(re, x);
            r->im = narrow(im, x);
            return;
        }
        if (real_error == 0) { // no limits: an infinite part
            r->re = r->im = sizeof(T) == 4 ? NaN_F : NaN_D;
            return;
        }
        if (flag_r && retry_corrected(real_error, z.re, round))
            continue;
        if (flag_i && retry_corrected(imaginary_error, z.im, round))
            continue;
        T fallback = nan_switch() ? (sizeof(T) == 4 ? NaN_F : NaN_D) : (sizeof(T) == 4 ? big_F : big_D);
        r->re = r->im = fallback;
        return;
    }
}

constexpr float kUnlimitedF = __builtin_inff();
constexpr double kUnlimitedD = __builtin_inf();

} // namespace

extern "C" {

RZV_CDECL void g_csinq(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_unit(r, *z, Unit::quarter, false, 5.24e05f, 56.92f, 1407, 1408);
}
RZV_CDECL void g_ccosq(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_unit(r, *z, Unit::quarter, true, 5.24e05f, 56.92f, 1407, 1408);
}
RZV_CDECL void g_cdsinq(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_unit(r, *z, Unit::quarter, false, 2.25e15, 452.30, 1409, 1410);
}
RZV_CDECL void g_cdcosq(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_unit(r, *z, Unit::quarter, true, 2.25e15, 452.30, 1409, 1410);
}

// Degrees: no limits of their own (an infinite part gives NaNs).
RZV_CDECL void g_csind(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_unit(r, *z, Unit::degree, false, kUnlimitedF, kUnlimitedF, 0, 0);
}
RZV_CDECL void g_ccosd(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_unit(r, *z, Unit::degree, true, kUnlimitedF, kUnlimitedF, 0, 0);
}
RZV_CDECL void g_cdsind(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_unit(r, *z, Unit::degree, false, kUnlimitedD, kUnlimitedD, 0, 0);
}
RZV_CDECL void g_cdcosd(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_unit(r, *z, Unit::degree, true, kUnlimitedD, kUnlimitedD, 0, 0);
}

} // extern "C"
