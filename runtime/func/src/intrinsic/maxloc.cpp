// MAXLOC and MINLOC of INTEGER, REAL and CHARACTER arrays, with DIM and MASK.
#include "intrinsic_lib.h"
#include "reduction_walk.h"

#include <limits>

using namespace rzv::intrinsic;

namespace {

constexpr int slots = max_rank + 1;

using Quad = QuadWords;

// REAL(16) comparison helpers: 1 when the running extreme a is at least
// (rzv_gqmx) or at most (rzv_gqmn) the element b.
int rzv_gqmx(const Quad &a, const Quad &b) { return quad_ge(a, b) ? 1 : 0; }
int rzv_gqmn(const Quad &a, const Quad &b) { return quad_ge(b, a) ? 1 : 0; }

template <class T> struct Ordinary {
    static T start(bool max)
    {
        if constexpr (std::numeric_limits<T>::has_infinity)
            return max ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        else
            return max ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    }
    // Unordered comparisons are not better.
    static bool better(bool max, T e, T x) { return max ? e > x : e < x; }
};

struct QuadOrder {
    static Quad start(bool max) { return {{0, 0, 0, max ? 0xFFFF0000u : 0x7FFF0000u}}; }
    static bool better(bool max, const Quad &e, const Quad &x) { return (max ? rzv_gqmx(x, e) : rzv_gqmn(x, e)) == 0; }
};

// MASK truth for these two intrinsics: the value 1 exactly.
bool mask_one(const char *p, std::uint8_t code)
{
    switch (code) {
    case t_logical1: return *reinterpret_cast<const std::uint8_t *>(p) == 1;
    case t_logical2: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v == 1;
    }
    case t_logical4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v == 1;
    }
    case t_logical8: {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v == 1;
    }
    default: return false;
    }
}

struct Loops {
    std::int32_t ext[slots], str[slots], mstr[slots];
    int dim_of_slot[slots];
};

char *store_position(char *out, std::int32_t v, bool long_positions)
{
    if (long_positions) {
        std::int64_t w = v;
        std::memcpy(out, &w, 8);
        return out + 8;
    }
    std::memcpy(out, &v, 4);
    return out + 4;
}

template <class T, class Order>
void search(bool max, const Loops &l, int rank, const char *base, const char *mbase, std::uint8_t mcode,
            bool along_dim, char *out, bool long_positions)
{
    std::int32_t c[slots] = {};
    if (!along_dim) {
        std::int32_t saved[slots] = {};
        T x = Order::start(max);
        bool seen = !mbase;
        for (;;) {
            const char *p = base, *m = mbase;
            for (int s = 0; s < slots; ++s) {
                p += static_cast<std::intptr_t>(c[s]) * l.str[s];
                if (mbase)
                    m += static_cast<std::intptr_t>(c[s]) * l.mstr[s];
            }
            if (!mbase || mask_one(m, mcode)) {
                T e;
                std::memcpy(&e, p, sizeof e);
                // The first selected element is the position until a
                // better one comes.
                if (!seen) {
                    std::memcpy(saved, c, sizeof saved);
                    seen = true;
                }
                if (Order::better(max, e, x)) {
                    x = e;
                    std::memcpy(saved, c, sizeof saved);
                }
            }
            int s = 0;
            for (; s < slots && ++c[s] == l.ext[s]; ++s)
                c[s] = 0;
            if (s == slots)
                break;
        }
        if (seen)
            for (int i = 0; i < rank; ++i)
                out = store_position(out, saved[i] + 1, long_positions);
        return;
    }
    // Along DIM: slot 0 is the dimension searched, one result per position
    // of the others.
    for (;;) {
        const char *p = base, *m = mbase;
        for (int s = 1; s < slots; ++s) {
            p += static_cast<std::intptr_t>(c[s]) * l.str[s];
            if (mbase)
                m += static_cast<std::intptr_t>(c[s]) * l.mstr[s];
        }
        T x = Order::start(max);
        std::int32_t pos = mbase ? -1 : 0;
        bool seen = false;
        for (std::int32_t k = 0; k < l.ext[0]; ++k, p += l.str[0], m += mbase ? l.mstr[0] : 0) {
            if (mbase && !mask_one(m, mcode))
                continue;
            T e;
            std::memcpy(&e, p, sizeof e);
            if (Order::better(max, e, x) || (mbase && !seen)) {
                x = e;
                pos = k;
            }
            seen = true;
        }
        out = store_position(out, pos + 1, long_positions);
        int s = 1;
        for (; s < slots && ++c[s] == l.ext[s]; ++s)
            c[s] = 0;
        if (s == slots)
            break;
    }
}

// CHARACTER elements, compared as unsigned bytes: the same walk as
// search, the first best element kept.
void search_character(bool max, const Loops &l, int rank, const char *base, const char *mbase, std::uint8_t mcode,
                      bool along_dim, char *out, bool long_positions, std::uint32_t length)
{
    auto better = [&](const char *e, const char *x) {
        if (!x)
            return true;
        const int c = std::memcmp(e, x, length);
        return max ? c > 0 : c < 0;
    };
    std::int32_t c[slots] = {};
    if (!along_dim) {
        std::int32_t saved[slots] = {};
        const char *x = nullptr;
        for (;;) {
            const char *p = base, *m = mbase;
            for (int s = 0; s < slots; ++s) {
                p += static_cast<std::intptr_t>(c[s]) * l.str[s];
                if (mbase)
                    m += static_cast<std::intptr_t>(c[s]) * l.mstr[s];
            }
            if ((!mbase || mask_one(m, mcode)) && better(p, x)) {
                x = p;
                std::memcpy(saved, c, sizeof saved);
            }
            int s = 0;
            for (; s < slots && ++c[s] == l.ext[s]; ++s)
                c[s] = 0;
            if (s == slots)
                break;
        }
        if (x)
            for (int i = 0; i < rank; ++i)
                out = store_position(out, saved[i] + 1, long_positions);
        return;
    }
    for (;;) {
        const char *p = base, *m = mbase;
        for (int s = 1; s < slots; ++s) {
            p += static_cast<std::intptr_t>(c[s]) * l.str[s];
            if (mbase)
                m += static_cast<std::intptr_t>(c[s]) * l.mstr[s];
        }
        const char *x = nullptr;
        std::int32_t pos = mbase ? -1 : 0;
        for (std::int32_t k = 0; k < l.ext[0]; ++k, p += l.str[0], m += mbase ? l.mstr[0] : 0) {
            if (mbase && !mask_one(m, mcode))
                continue;
            if (better(p, x)) {
                x = p;
                pos = k;
            }
        }
        out = store_position(out, pos + 1, long_positions);
        int s = 1;
        for (; s < slots && ++c[s] == l.ext[s]; ++s)
            c[s] = 0;
        if (s == slots)
            break;
    }
}

void location(void **block, bool max)
{
    const char *name = max ? "MAXLOC" : "MINLOC";
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    auto &array = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto *mask = static_cast<const ArrayArgumentRecord *>(block[2]);
    if (mask && !mask->data_address)
        mask = nullptr;
    Shape s{};
    bool empty = read_shape(array, s);
    bool along = result.aux_byte != 0;
    int k = -1;
    if (along) {
        std::int32_t d = *static_cast<const std::int32_t *>(block[3]);
        if (d < 1 || d > s.rank) {
            report(1377, name, "ARRAY");
            return;
        }
        k = d - 1;
    }
    bool error = false, none = false;
    if (mask && mask->array_flag) {
        for (int i = 0; i < s.rank && !error; ++i)
            if (extent(*mask, i) != s.ext[i]) {
                report(1378, name, nullptr);
                error = true;
            }
    } else if (mask) {
        none = is_logical(mask->type_code) && !logical_true(mask->data_address, mask->type_code);
        mask = nullptr;
    }
    bool long_positions = result.type_code == t_int8;
    std::uint32_t plen = long_positions ? 8 : 4;
    char *out = static_cast<char *>(result.data_address);
    std::int64_t count = s.rank;
    if (along) {
        count = 1;
        for (int i = 0; i < s.rank; ++i)
            if (i != k)
                count *= s.ext[i];
    }
    std::memset(out, 0, static_cast<std::size_t>(count) * plen);
    if (!along) {
        if (error) {
            *result.dims[0].extent_cell = 0;
            *result.dims[0].stride_cell = 0;
            return;
        }
        *result.dims[0].extent_cell = s.rank;
        *result.dims[0].stride_cell = static_cast<std::int32_t>(plen);
    } else if (s.rank != 1) {
        write_result_shape(result, s, k, plen);
    }
    if (error || none || empty)
        return;

    Loops l{};
    for (int i = 0; i < slots; ++i) {
        l.ext[i] = 1;
        l.dim_of_slot[i] = -1;
    }
    int n = 0;
    if (along)
        l.dim_of_slot[n++] = k;
    for (int i = 0; i < s.rank; ++i)
        if (i != k)
            l.dim_of_slot[n++] = i;
    for (int i = 0; i < n; ++i) {
        int d = l.dim_of_slot[i];
        l.ext[i] = s.ext[d];
        l.str[i] = s.str[d];
        l.mstr[i] = mask ? *mask->dims[d].stride_cell : 0;
    }
    const char *base = static_cast<const char *>(array.data_address);
    const char *mbase = mask ? static_cast<const char *>(mask->data_address) : nullptr;
    std::uint8_t mcode = mask ? mask->type_code : 0;
    switch (array.type_code) {
    case t_int1: search<std::int8_t, Ordinary<std::int8_t>>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_int2: search<std::int16_t, Ordinary<std::int16_t>>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_int4: search<std::int32_t, Ordinary<std::int32_t>>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_int8: search<std::int64_t, Ordinary<std::int64_t>>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_real4: search<float, Ordinary<float>>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_real8: search<double, Ordinary<double>>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_real16: search<Quad, QuadOrder>(max, l, s.rank, base, mbase, mcode, along, out, long_positions); break;
    case t_character:
        search_character(max, l, s.rank, base, mbase, mcode, along, out, long_positions, array.element_length);
        break;
    default: break;
    }
}

} // namespace

extern "C" RZV_CDECL void f_maxlc(void **block)
{
    location(block, true);
}

extern "C" RZV_CDECL void f_minlc(void **block)
{
    location(block, false);
}
