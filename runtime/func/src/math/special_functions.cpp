// ERF, ERFC, GAMMA and the log-gamma functions of REAL(4) and REAL(8)
// arguments, evaluated by the 256-bit evaluator and rounded once to the
// kind. A NaN argument comes back unchanged without a message.
#include "math_lib.h"
#include "wide.h"

#include <quad/quad_core.h>

using namespace rzv::math;
namespace w = rzv::math::wide;
using w::Wide;

namespace {

Wide wide_of(float x) { return w::from_quad(rzq::quad::from_r4(bits<std::uint32_t>(x))); }
Wide wide_of(double x) { return w::from_double(x); }
float rounded(const Wide &v, float) { return w::to_float(v); }
double rounded(const Wide &v, double) { return w::to_double(v); }

// Beyond these the functions are +-1, 0 or 2 in every kind.
constexpr double erf_one = 12.0, erfc_zero = 27.5;

template <class T> long double error_function(T x)
{
    if (x != x || x == 0)
        return x == 0 ? T(0) : x;
    if (__builtin_fabs(x) >= erf_one)
        return x < 0 ? T(-1) : T(1);
    return rounded(w::erf(wide_of(x)), x);
}

template <class T> long double complementary_error_function(T x)
{
    if (x != x)
        return x;
    if (x >= erfc_zero)
        return T(0);
    if (x <= -erf_one)
        return T(2);
    return rounded(w::erfc(wide_of(x)), x);
}

// GAMMA and log-gamma: x <= 0 and x at or above the limit are errors; the
// defaults NaN (x <= 0) or +infinity under the NaN switch, else the large
// finite value of the kind.
template <class T> long double gamma_like(T x, T limit, std::int32_t number, bool logarithm)
{
    for (int round = 0;; ++round) {
        if (x != x)
            return x;
        if (x > 0 && x < limit) {
            if (logarithm && (x == 1 || x == 2))
                return T(0);
            Wide v = wide_of(x);
            return rounded(logarithm ? w::lgamma(v) : w::gamma(v), x);
        }
        if (retry_corrected(number, x, round))
            continue;
        if (nan_switch())
            return x <= 0 ? (sizeof(T) == 4 ? NaN_F : NaN_D) : (sizeof(T) == 4 ? Inf_F : Inf_D);
        return sizeof(T) == 4 ? big_F : big_D;
    }
}

const float gamma_limit = 35.039859771728516f;
const double dgamma_limit = 171.6243;
const float algama_limit = static_cast<float>(4.03711e+36);
const double dlgama_limit = 2.55634e+305;

} // namespace

extern "C" {

RZV_CDECL long double g_erf(const float *x) { return error_function(*x); }
RZV_CDECL long double g_derf(const double *x) { return error_function(*x); }
RZV_CDECL long double g_erfc(const float *x) { return complementary_error_function(*x); }
RZV_CDECL long double g_derfc(const double *x) { return complementary_error_function(*x); }
RZV_CDECL long double g_gamma(const float *x) { return gamma_like(*x, gamma_limit, 250, false); }
RZV_CDECL long double g_dgamma(const double *x) { return gamma_like(*x, dgamma_limit, 251, false); }
RZV_CDECL long double g_algama(const float *x) { return gamma_like(*x, algama_limit, 253, true); }
RZV_CDECL long double g_lgamma(const float *x) { return gamma_like(*x, algama_limit, 253, true); }
RZV_CDECL long double g_dlgama(const double *x) { return gamma_like(*x, dlgama_limit, 254, true); }

} // extern "C"
