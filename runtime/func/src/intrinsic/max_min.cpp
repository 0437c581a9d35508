// Scalar MAX and MIN: the two-argument specific forms and the loaders of
// an argument that may be an absent optional dummy argument. An absent
// argument, or one of a type the loader does not take, gives the start
// value of the result kind, which leaves a maximum or minimum unchanged.
#include "intrinsic_lib.h"

#include <limits>

using namespace rzv::intrinsic;

namespace {

// x87 comparisons: an unordered pair gives B, equal values give A.
template <class T> T larger(T a, T b) { return a >= b ? a : b; }
template <class T> T smaller(T a, T b) { return a <= b ? a : b; }

// Truncation toward zero; a value outside INTEGER(4) or a NaN gives the
// processor's integer indefinite, -2147483648.
std::int32_t truncate(float x)
{
    if (!(x > -2147483649.0f && x < 2147483648.0f))
        return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

template <class T> T start_value(bool max)
{
    if constexpr (std::numeric_limits<T>::is_integer)
        return max ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    else
        return max ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
}

// An argument of type code 1 to 4, or for a real result 9 and 10, as the
// result type T; false for a type the result does not take.
template <class T> bool load(const void *value, std::uint8_t type, T &out)
{
    constexpr bool real = !std::numeric_limits<T>::is_integer;
    switch (type) {
    case t_int1:
    case t_int2:
    case t_int4:
        if (sizeof(T) < element_length_of(type) && !real)
            return false;
        out = static_cast<T>(read_integer(value, type));
        return true;
    case t_int8: {
        if (sizeof(T) < 8 && !real)
            return false;
        std::int64_t v;
        std::memcpy(&v, value, 8);
        // One rounding, directly from the integer.
        out = static_cast<T>(v);
        return true;
    }
    case t_real4:
        if (!real)
            return false;
        float f;
        std::memcpy(&f, value, 4);
        out = static_cast<T>(f);
        return true;
    case t_real8:
        if (!real || sizeof(T) < 8)
            return false;
        double d;
        std::memcpy(&d, value, 8);
        out = static_cast<T>(d);
        return true;
    default: return false;
    }
}

template <class T> T loader(bool max, const void *value, const std::int32_t *present, const std::uint8_t *type)
{
    T v;
    if (*present == 0 || !load(value, *type, v))
        return start_value<T>(max);
    // Stored once, so a real result leaves in its own precision.
    volatile T kept = v;
    return kept;
}

void *quad_loader(bool max, void *result, const void *value, const std::int32_t *present, const std::uint8_t *type)
{
    QuadWords q = quad_start(max);
    if (*present != 0) {
        switch (*type) {
        case t_int1:
        case t_int2:
        case t_int4: {
            const std::int64_t v = read_integer(value, *type);
            g_aqcj(&q, &v);
            break;
        }
        case t_int8: {
            std::int64_t v;
            std::memcpy(&v, value, 8);
            g_aqcj(&q, &v);
            break;
        }
        case t_real4: {
            float f;
            std::memcpy(&f, value, 4);
            g_qext(&q, &f);
            break;
        }
        case t_real8: {
            double d;
            std::memcpy(&d, value, 8);
            g_qextd(&q, &d);
            break;
        }
        case t_real16: std::memcpy(&q, value, 16); break;
        default: break;
        }
    }
    std::memcpy(result, &q, 16);
    return result;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t f_max(const std::int32_t *a, const std::int32_t *b) { return larger(*a, *b); }
RZV_CDECL std::int32_t f_max0(const std::int32_t *a, const std::int32_t *b) { return larger(*a, *b); }
RZV_CDECL std::int32_t f_min(const std::int32_t *a, const std::int32_t *b) { return smaller(*a, *b); }
RZV_CDECL std::int32_t f_min0(const std::int32_t *a, const std::int32_t *b) { return smaller(*a, *b); }
RZV_CDECL float f_amax1(const float *a, const float *b) { return larger(*a, *b); }
RZV_CDECL float f_amin1(const float *a, const float *b) { return smaller(*a, *b); }
RZV_CDECL double f_dmax1(const double *a, const double *b) { return larger(*a, *b); }
RZV_CDECL double f_dmin1(const double *a, const double *b) { return smaller(*a, *b); }
RZV_CDECL long double f_amax0(const std::int32_t *a, const std::int32_t *b) { return larger(*a, *b); }
RZV_CDECL long double f_amin0(const std::int32_t *a, const std::int32_t *b) { return smaller(*a, *b); }
RZV_CDECL std::int32_t f_max1(const float *a, const float *b) { return truncate(larger(*a, *b)); }
RZV_CDECL std::int32_t f_min1(const float *a, const float *b) { return truncate(smaller(*a, *b)); }

RZV_CDECL std::int32_t f_max1o(const std::int8_t *v, const std::int32_t *present)
{
    return *present ? *v : start_value<std::int8_t>(true);
}
RZV_CDECL std::int32_t f_min1o(const std::int8_t *v, const std::int32_t *present)
{
    return *present ? *v : start_value<std::int8_t>(false);
}
RZV_CDECL std::int32_t f_max2o(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<std::int16_t>(true, v, present, type);
}
RZV_CDECL std::int32_t f_min2o(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<std::int16_t>(false, v, present, type);
}
RZV_CDECL std::int32_t f_maxo(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<std::int32_t>(true, v, present, type);
}
RZV_CDECL std::int32_t f_maxo0(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return f_maxo(v, present, type);
}
RZV_CDECL std::int32_t f_mino(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<std::int32_t>(false, v, present, type);
}
RZV_CDECL std::int32_t f_mino0(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return f_mino(v, present, type);
}
RZV_CDECL std::int64_t f_jmaxo(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<std::int64_t>(true, v, present, type);
}
RZV_CDECL std::int64_t f_jmino(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<std::int64_t>(false, v, present, type);
}
RZV_CDECL float f_amaxo1(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<float>(true, v, present, type);
}
RZV_CDECL float f_amino1(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<float>(false, v, present, type);
}
RZV_CDECL double f_dmaxo1(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<double>(true, v, present, type);
}
RZV_CDECL double f_dmino1(const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return loader<double>(false, v, present, type);
}
RZV_CDECL void *g_qmaxo1(void *result, const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return quad_loader(true, result, v, present, type);
}
RZV_CDECL void *g_qmino1(void *result, const void *v, const std::int32_t *present, const std::uint8_t *type)
{
    return quad_loader(false, result, v, present, type);
}

// REAL(16) MAX and MIN in the sign-magnitude order of the patterns.
RZV_CDECL void *g_qmax1(void *result, const void *a, const void *b)
{
    QuadWords x, y;
    std::memcpy(&x, a, 16);
    std::memcpy(&y, b, 16);
    std::memcpy(result, quad_ge(x, y) ? &x : &y, 16);
    return result;
}
RZV_CDECL void *g_qmin1(void *result, const void *a, const void *b)
{
    QuadWords x, y;
    std::memcpy(&x, a, 16);
    std::memcpy(&y, b, 16);
    std::memcpy(result, quad_ge(y, x) ? &x : &y, 16);
    return result;
}

} // extern "C"
