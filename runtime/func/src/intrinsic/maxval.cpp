// MAXVAL and MINVAL of INTEGER, REAL and CHARACTER arrays, with DIM and MASK. The
// running value starts at the most negative (most positive) finite value of
// the kind and only a strictly better element replaces it: no element, only
// NaNs or only infinities of the wrong sign leave the start value.
#include "intrinsic_lib.h"
#include "reduction_walk.h"

#include <limits>

using namespace rzv::intrinsic;

namespace {

template <class T> struct Ordered {
    static T start(bool max)
    {
        if constexpr (std::numeric_limits<T>::is_integer)
            return max ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        else
            return max ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
    }
    // Strict, and false when unordered.
    static bool better(bool max, T e, T x) { return max ? e > x : e < x; }
};

struct QuadOrdered {
    static QuadWords start(bool max) { return quad_start(max); }
    static bool better(bool max, const QuadWords &e, const QuadWords &x)
    {
        return max ? !quad_ge(x, e) : !quad_ge(e, x);
    }
};

template <class T, class Order, bool Max> struct Extreme {
    T x;
    void init() { x = Order::start(Max); }
    void step(const char *p)
    {
        T e;
        std::memcpy(&e, p, sizeof e);
        if (Order::better(Max, e, x)) x = e;
    }
    void store(char *out) const { std::memcpy(out, &x, sizeof x); }
};

// CHARACTER elements, compared as unsigned bytes (all of one length).
template <bool Max> struct CharacterExtreme {
    const char *x = nullptr;
    std::uint32_t length = 0;
    void set_length(std::uint32_t n) { length = n; }
    void init() { x = nullptr; }
    void step(const char *p)
    {
        if (!x) {
            x = p;
            return;
        }
        const int c = std::memcmp(p, x, length);
        if (Max ? c > 0 : c < 0)
            x = p;
    }
    // No element: every character CHAR(0) for MAXVAL, CHAR(255) for MINVAL.
    void store(char *out) const
    {
        if (x)
            std::memcpy(out, x, length);
        else
            std::memset(out, Max ? 0 : 0xFF, length);
    }
};

template <class T, class Order>
void run(bool max, const Shape &s, const ArrayArgumentRecord &array, const ArrayArgumentRecord *mask, char *out,
         int inner, bool per_slot)
{
    if (max)
        walk<Extreme<T, Order, true>>(s, array, mask, out, sizeof(T), inner, per_slot);
    else
        walk<Extreme<T, Order, false>>(s, array, mask, out, sizeof(T), inner, per_slot);
}

template <class T, class Order> void fill_start(bool max, char *out, std::int64_t count)
{
    const T v = Order::start(max);
    for (std::int64_t i = 0; i < count; ++i, out += sizeof v)
        std::memcpy(out, &v, sizeof v);
}

// Start values into count result elements; false for a type not handled.
bool store_start(std::uint8_t type, bool max, char *out, std::int64_t count)
{
    switch (type) {
    case t_int1: fill_start<std::int8_t, Ordered<std::int8_t>>(max, out, count); return true;
    case t_int2: fill_start<std::int16_t, Ordered<std::int16_t>>(max, out, count); return true;
    case t_int4: fill_start<std::int32_t, Ordered<std::int32_t>>(max, out, count); return true;
    case t_int8: fill_start<std::int64_t, Ordered<std::int64_t>>(max, out, count); return true;
    case t_real4: fill_start<float, Ordered<float>>(max, out, count); return true;
    case t_real8: fill_start<double, Ordered<double>>(max, out, count); return true;
    case t_real16: fill_start<QuadWords, QuadOrdered>(max, out, count); return true;
    default: return false;
    }
}

void extreme_value(void **block, bool max)
{
    const char *name = max ? "MAXVAL" : "MINVAL";
    Reduction f{};
    if (!open_reduction(block, name, f))
        return;
    if (f.array->type_code == t_character) {
        if (f.none) {
            std::memset(f.out, max ? 0 : 0xFF, static_cast<std::size_t>(f.slots) * f.elen);
        } else if (max) {
            walk<CharacterExtreme<true>>(f.s, *f.array, f.mask, f.out, f.elen, f.inner, f.has_dim);
        } else {
            walk<CharacterExtreme<false>>(f.s, *f.array, f.mask, f.out, f.elen, f.inner, f.has_dim);
        }
    } else if (f.none) {
        store_start(f.array->type_code, max, f.out, f.slots);
    } else {
        const Shape &s = f.s;
        const ArrayArgumentRecord &array = *f.array;
        const ArrayArgumentRecord *mask = f.mask;
        char *out = f.out;
        const int inner = f.inner;
        const bool has_dim = f.has_dim;
        switch (array.type_code) {
        case t_int1: run<std::int8_t, Ordered<std::int8_t>>(max, s, array, mask, out, inner, has_dim); break;
        case t_int2: run<std::int16_t, Ordered<std::int16_t>>(max, s, array, mask, out, inner, has_dim); break;
        case t_int4: run<std::int32_t, Ordered<std::int32_t>>(max, s, array, mask, out, inner, has_dim); break;
        case t_int8: run<std::int64_t, Ordered<std::int64_t>>(max, s, array, mask, out, inner, has_dim); break;
        case t_real4: run<float, Ordered<float>>(max, s, array, mask, out, inner, has_dim); break;
        case t_real8: run<double, Ordered<double>>(max, s, array, mask, out, inner, has_dim); break;
        case t_real16: run<QuadWords, QuadOrdered>(max, s, array, mask, out, inner, has_dim); break;
        default: break;
        }
    }
    close_reduction(f);
}

} // namespace

extern "C" RZV_CDECL void f_maxvl(void **block)
{
    extreme_value(block, true);
}

extern "C" RZV_CDECL void f_minvl(void **block)
{
    extreme_value(block, false);
}
