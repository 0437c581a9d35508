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

} // namespace rzv::intrinsic

#endif
