// Arc sine, arc cosine and arc tangent in radians.
#include "math_lib.h"
#include "x87.h"

using namespace rzv::math;

namespace {

const float rh_F = f32(0x3F3504F3u);
const double hpi_F = 1.5707963272, pi_F = 3.1415926536;
const float a1 = 0.1666679084300995f, a2 = 0.07494434714317322f, a3 = 0.04555017873644829f,
            a4 = 0.023858187720179558f, a5 = 0.04263563081622124f;
const float b0 = 0.00019281065033283085f, b1 = 0.163030207157135f, b2 = 0.10367799550294876f,
            b3 = -0.07699049264192581f, b4 = 0.3254739046096802f, b5 = -0.3726293444633484f,
            b6 = 0.2572596073150635f;
const float c0 = 0.4142135679721832f, c1 = 0.11785013973712921f, c2 = 0.026542842388153076f,
            c3 = 0.007648743689060211f, c4 = 0.003572868648916483f;

const double rh_D = 0.7071067811865476;
const double hp1 = 1.5707963267948966, hp2 = 6.123233995736762e-17;
const double pi1 = 3.141592653589793, pi2 = 1.2246467991473525e-16;
const double da1 = 3.614278101483137, da2 = -6.459201907684824, da3 = 3.5080564238000966,
             da4 = -0.5642940339625301, da5 = 0.005878063057431393;
const double db0 = 21.68566860889831, db1 = -48.513762320053395, db2 = 37.07087034958211,
             db3 = -11.026014708098247;
const double dc0 = -2.9337113789701198e-09, dc1 = -13.010108037691234, dc2 = 30.273171587675083,
             dc3 = -24.065314885421614, dc4 = 7.382121834580398, dc5 = -0.6604179821333029;
const double dd0 = -78.06064870727668, dd1 = 216.76632724636363, dd2 = -221.02767465604543,
             dd3 = 99.92275963114773, dd4 = -18.76080406637674;
const double dp0 = 381.04888728363596, dp1 = -270.0958785644958, dp2 = 39.33262011832943,
             dp3 = 3.7062731896116072, dp4 = -0.5205674656916033;
const double dq0 = 919.9333916073307, dq1 = -913.8065550136159, dq2 = 296.06065281142884,
             dq3 = -34.31514791522208;

bool asin4(float x, long double &r);

bool acos4(float x, long double &r)
{
    float a = __builtin_fabsf(x);
    if (a <= rh_F) {
        asin4(x, r);
        r = hpi_F - r;
        return true;
    }
    if (!(a <= 1))
        return false;
    long double t = 1.0L - a;
    long double s = x87::fsqrt(t) * (1 + (c0 + t * (c1 + t * (c2 + t * (c3 + t * c4)))));
    r = x >= 0 ? s : pi_F - s;
    return true;
}

bool asin4(float x, long double &r)
{
    float a = __builtin_fabsf(x);
    long double lx = x, z = lx * lx;
    if (a <= 0.5f) {
        r = lx * (1 + z * (a1 + z * (a2 + z * (a3 + z * (a4 + z * a5)))));
        return true;
    }
    if (a <= rh_F) {
        r = lx * (1 + (b0 + z * (b1 + z * (b2 + z * (b3 + z * (b4 + z * (b5 + z * b6)))))));
        return true;
    }
    if (!(a <= 1))
        return false;
    long double c;
    acos4(a, c);
    r = hpi_F - c;
    if (x < 0)
        r = -r;
    return true;
}

bool asin8(double x, long double &r);

bool acos8(double x, long double &r)
{
    double a = __builtin_fabs(x);
    if (a <= rh_D) {
        asin8(x, r);
        r = (hp2 - r) + hp1;
        return true;
    }
    if (!(a <= 1))
        return false;
    long double t = 1.0L - a, s = x87::fsqrt(t);
    volatile double v = static_cast<double>(
        s + s * (dp0 + t * (dp1 + t * (dp2 + t * (dp3 + t * dp4)))) / (dq0 + t * (dq1 + t * (dq2 + t * (dq3 + t)))));
    r = v;
    if (x < 0)
        r = (pi2 - r) + pi1;
    return true;
}

bool asin8(double x, long double &r)
{
    double a = __builtin_fabs(x);
    long double lx = x, z = lx * lx;
    if (a <= 0.5) {
        r = lx + lx * z * (da1 + z * (da2 + z * (da3 + z * (da4 + z * da5)))) / (db0 + z * (db1 + z * (db2 + z * (db3 + z))));
        return true;
    }
    if (a <= rh_D) {
        r = lx + lx * (dc0 + z * (dc1 + z * (dc2 + z * (dc3 + z * (dc4 + z * dc5))))) /
                     (dd0 + z * (dd1 + z * (dd2 + z * (dd3 + z * (dd4 + z)))));
        return true;
    }
    if (!(a <= 1))
        return false;
    long double c;
    acos8(a, c);
    r = (hp2 - c) + hp1;
    if (x < 0)
        r = -r;
    return true;
}

// The domain error of ASIN and ACOS; high and low are the defaults for
// x > limit and otherwise.
template <class T, class Compute>
long double arc(T x, std::int32_t number, Compute compute, T limit, long double high, long double low)
{
    long double r;
    for (int round = 0;; ++round) {
        if (compute(x, r))
            return r;
        if (retry_corrected(number, x, round))
            continue;
        if (nan_switch())
            return sizeof(T) == 4 ? NaN_F : NaN_D;
        return x > limit ? high : low;
    }
}

template <class T> long double atan2_of(T y, T x, std::int32_t number)
{
    for (int round = 0;; ++round) {
        // FPATAN keeps the signs of zeros: the angle of (-1, -0) is -pi.
        if (y != 0 || x != 0)
            return x87::fpatan(y, x);
        T fy = y, fx = x;
        if (round < max_retries && report(number, &fy, &fx, nullptr, 0, nullptr, 0)) {
            y = fy;
            x = fx;
            continue;
        }
        return nan_switch() ? (sizeof(T) == 4 ? NaN_F : NaN_D) : 0.0L;
    }
}

} // namespace

extern "C" RZV_CDECL long double g_asin(const float *x)
{
    float hpi = f32(0x3FC90FDBu);
    return arc<float>(*x, 217, asin4, 0.0f, hpi, -hpi);
}

extern "C" RZV_CDECL long double g_acos(const float *x)
{
    return arc<float>(*x, 217, acos4, 1.0f, 0.0L, f32(0x40490FDBu));
}

extern "C" RZV_CDECL long double g_dasin(const double *x)
{
    double hpi = f64(0x3FF921FB54442D18ull);
    return arc<double>(*x, 218, asin8, 0.0, hpi, -hpi);
}

extern "C" RZV_CDECL long double g_dacos(const double *x)
{
    return arc<double>(*x, 218, acos8, 0.0, 0.0L, f64(0x400921FB54442D18ull));
}

extern "C" RZV_CDECL float g_atan(const float *x)
{
    volatile float r = static_cast<float>(x87::fpatan(*x, 1.0L));
    return r;
}

extern "C" RZV_CDECL long double g_datan(const double *x)
{
    return x87::fpatan(*x, 1.0L);
}

extern "C" RZV_CDECL long double g_atan2(const float *y, const float *x)
{
    return atan2_of<float>(*y, *x, 220);
}

extern "C" RZV_CDECL long double g_datan2(const double *y, const double *x)
{
    return atan2_of<double>(*y, *x, 221);
}
