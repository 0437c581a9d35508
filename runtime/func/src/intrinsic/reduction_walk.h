// The loop nest of the reductions: the whole array, or one vector along
// DIM per result slot, in array element order.
#ifndef RZV_REDUCTION_WALK_H
#define RZV_REDUCTION_WALK_H

#include "intrinsic_lib.h"

namespace rzv::intrinsic {

// An accumulator with stopped() ends its vector (or, without DIM, the
// walk) at the first deciding element.
template <class Acc> constexpr bool can_stop = requires(const Acc &a) { a.stopped(); };

struct Shape {
    int rank;
    std::int32_t ext[max_rank];
    std::int32_t str[max_rank];
    std::int32_t mstr[max_rank];
};

template <class Acc>
void walk(const Shape &s, const ArrayArgumentRecord &array, const ArrayArgumentRecord *mask,
          char *out, std::uint32_t elen, int inner, bool per_slot)
{
    std::int32_t ie = inner >= 0 ? s.ext[inner] : 1;
    std::int32_t is = inner >= 0 ? s.str[inner] : 0;
    std::int32_t ms = inner >= 0 ? s.mstr[inner] : 0;
    int outer[max_rank];
    int no = 0;
    for (int i = 0; i < s.rank; ++i)
        if (i != inner)
            outer[no++] = i;
    std::int32_t idx[max_rank] = {};
    const char *base = static_cast<const char *>(array.data_address);
    const char *mbase = mask ? static_cast<const char *>(mask->data_address) : nullptr;
    std::uint8_t mcode = mask ? mask->type_code : 0;
    Acc acc;
    // An accumulator of elements of a run-time length is told it.
    if constexpr (requires(Acc &a) { a.set_length(elen); })
        acc.set_length(elen);
    acc.init();
    for (;;) {
        if (per_slot)
            acc.init();
        const char *p = base;
        if (mask) {
            const char *m = mbase;
            for (std::int32_t j = 0; j < ie; ++j, p += is, m += ms)
                if (logical_true(m, mcode))
                    acc.step(p);
        } else {
            for (std::int32_t j = 0; j < ie; ++j, p += is) {
                acc.step(p);
                if constexpr (can_stop<Acc>)
                    if (acc.stopped())
                        break;
            }
        }
        if (per_slot) {
            acc.store(out);
            out += elen;
        } else if constexpr (can_stop<Acc>) {
            if (acc.stopped())
                break;
        }
        int t = 0;
        for (; t < no; ++t) {
            int d = outer[t];
            base += s.str[d];
            if (mask)
                mbase += s.mstr[d];
            if (++idx[t] < s.ext[d])
                break;
            base -= static_cast<std::intptr_t>(s.str[d]) * s.ext[d];
            if (mask)
                mbase -= static_cast<std::intptr_t>(s.mstr[d]) * s.ext[d];
            idx[t] = 0;
        }
        if (t == no)
            break;
    }
    if (!per_slot)
        acc.store(out);
}

// Writes the shape of a reduction's array result: the extents of the
// dimensions other than k, dense strides from the element length.
inline void write_result_shape(const ArrayArgumentRecord &result, const Shape &s, int k, std::uint32_t elen)
{
    std::int32_t stride = static_cast<std::int32_t>(elen);
    int r = 0;
    for (int i = 0; i < s.rank; ++i) {
        if (i == k)
            continue;
        *result.dims[r].extent_cell = s.ext[i];
        *result.dims[r].stride_cell = stride;
        stride *= s.ext[i];
        ++r;
    }
}

// Reads ARRAY's extents (negative as 0) and strides; true when it is empty.
inline bool read_shape(const ArrayArgumentRecord &array, Shape &s)
{
    s.rank = array.rank < 0 ? 0 : (array.rank > max_rank ? max_rank : array.rank);
    bool empty = false;
    for (int i = 0; i < s.rank; ++i) {
        s.ext[i] = extent(array, i);
        s.str[i] = *array.dims[i].stride_cell;
        empty = empty || s.ext[i] == 0;
    }
    return empty;
}


// The common start of the reductions with DIM and MASK (block: result,
// ARRAY, DIM's address, MASK): the checks of DIM (1377) and MASK (1378),
// which empty an array result; false after either.
struct Reduction {
    ArrayArgumentRecord *result;
    const ArrayArgumentRecord *array;
    const ArrayArgumentRecord *mask;  // null when absent or a scalar
    Shape s;
    int k;                // DIM - 1, or -1
    int inner;            // the dimension of the inner loop, or -1
    bool has_dim;         // DIM given and ARRAY of rank above 1
    bool none;            // no element takes part: ARRAY empty, MASK false
    std::int64_t slots;   // result elements
    std::uint32_t elen;
    char *out;
};

inline bool open_reduction(void **block, const char *name, Reduction &r)
{
    r.result = static_cast<ArrayArgumentRecord *>(block[0]);
    r.array = static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto *dim = static_cast<const std::int32_t *>(block[2]);
    r.mask = static_cast<const ArrayArgumentRecord *>(block[3]);
    if (r.mask && !r.mask->data_address)
        r.mask = nullptr;
    r.s = Shape{};
    r.none = read_shape(*r.array, r.s);
    if (dim && (*dim < 1 || *dim > r.s.rank)) {
        report(1377, name, "ARRAY");
        empty_result(*r.result);
        return false;
    }
    if (r.mask && r.mask->array_flag) {
        bool conform = r.mask->rank == r.s.rank;
        for (int i = 0; conform && i < r.s.rank; ++i)
            conform = extent(*r.mask, i) == r.s.ext[i];
        if (!conform) {
            report(1378, name, nullptr);
            empty_result(*r.result);
            return false;
        }
        for (int i = 0; i < r.s.rank; ++i)
            r.s.mstr[i] = *r.mask->dims[i].stride_cell;
    }
    r.elen = element_length_of(*r.array);
    r.has_dim = dim && r.s.rank != 1;
    r.k = dim ? *dim - 1 : -1;
    r.slots = 1;
    if (r.has_dim)
        for (int i = 0; i < r.s.rank; ++i)
            if (i != r.k)
                r.slots *= r.s.ext[i];
    r.out = static_cast<char *>(r.result->data_address);
    if (!r.none && r.mask && !r.mask->array_flag) {
        r.none = is_logical(r.mask->type_code) && !logical_true(r.mask->data_address, r.mask->type_code);
        r.mask = nullptr;
    }
    r.inner = r.s.rank == 0 ? -1 : (r.has_dim ? r.k : 0);
    return true;
}

// Writes an array result's shape after the reduction.
inline void close_reduction(const Reduction &r)
{
    if (r.has_dim)
        write_result_shape(*r.result, r.s, r.k, r.elen);
}

} // namespace rzv::intrinsic

#endif
