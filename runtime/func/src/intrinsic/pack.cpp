// PACK and UNPACK.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

std::uint32_t length_of(const ArrayArgumentRecord &a)
{
    std::uint32_t l = element_length_of(a.type_code);
    return l ? l : a.element_length;
}

int rank_of(const ArrayArgumentRecord &a)
{
    return a.rank < 0 ? 0 : (a.rank > max_rank ? max_rank : a.rank);
}

// Visits the elements of a shape in array element order with two sets of
// byte strides; f(a, b) gets the two element addresses.
template <class F>
void visit(int rank, const std::int32_t *ext, const char *a, const std::int32_t *sa, const char *b,
           const std::int32_t *sb, F f)
{
    for (int i = 0; i < rank; ++i)
        if (ext[i] == 0)
            return;
    std::int32_t idx[max_rank] = {};
    for (;;) {
        f(a, b);
        int t = 0;
        for (; t < rank; ++t) {
            a += sa[t];
            b += sb[t];
            if (++idx[t] < ext[t])
                break;
            a -= static_cast<std::intptr_t>(sa[t]) * ext[t];
            b -= static_cast<std::intptr_t>(sb[t]) * ext[t];
            idx[t] = 0;
        }
        if (t == rank)
            return;
    }
}

bool mismatched_lengths(const ArrayArgumentRecord &a, const ArrayArgumentRecord &b)
{
    return (a.type_code == t_character || a.type_code == t_derived) && a.element_length != b.element_length;
}

} // namespace

extern "C" RZV_CDECL void f_pack(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    auto &array = *static_cast<const ArrayArgumentRecord *>(block[1]);
    auto &mask = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const auto *vector = static_cast<const ArrayArgumentRecord *>(block[3]);
    if (vector && !vector->data_address)
        vector = nullptr;
    int rank = rank_of(array);
    std::int32_t ext[max_rank], sa[max_rank], sm[max_rank] = {};
    bool empty = false;
    for (int i = 0; i < rank; ++i) {
        ext[i] = extent(array, i);
        sa[i] = *array.dims[i].stride_cell;
        empty = empty || ext[i] == 0;
    }
    std::int32_t v = vector ? extent(*vector, 0) : 0;
    bool error = false;
    if (mask.array_flag) {
        for (int i = 0; i < rank && !error; ++i)
            if (extent(mask, i) != ext[i]) {
                report(1378, "PACK", nullptr);
                error = true;
            }
        for (int i = 0; i < rank; ++i)
            sm[i] = *mask.dims[i].stride_cell;
    }
    if (vector && mismatched_lengths(array, *vector)) {
        report(1395, "PACK", "ARRAY", "VECTOR");
        error = true;
    }
    if (error || (empty && v == 0)) {
        empty_result(result);
        return;
    }
    const char *a = static_cast<const char *>(array.data_address);
    const char *m = static_cast<const char *>(mask.data_address);
    std::int64_t count = 0;
    bool scalar_true = false;
    if (mask.array_flag) {
        visit(rank, ext, a, sa, m, sm, [&](const char *, const char *mp) {
            if (logical_true(mp, mask.type_code))
                ++count;
        });
    } else {
        scalar_true = logical_true(m, mask.type_code);
        if (scalar_true && !empty) {
            count = 1;
            for (int i = 0; i < rank; ++i)
                count *= ext[i];
        }
    }
    if (vector && v < count) {
        report(mask.array_flag ? 1381 : 1418, nullptr, nullptr);
        empty_result(result);
        return;
    }
    std::uint32_t length = length_of(array);
    *result.dims[0].stride_cell = static_cast<std::int32_t>(length);
    *result.dims[0].extent_cell = vector ? v : static_cast<std::int32_t>(count);
    char *out = static_cast<char *>(result.data_address);
    if (count > 0) {
        visit(rank, ext, a, sa, m, sm, [&](const char *ap, const char *mp) {
            if (logical_true(mp, mask.type_code)) {
                std::memcpy(out, ap, length);
                out += length;
            }
        });
    }
    if (vector) {
        const char *vp = static_cast<const char *>(vector->data_address);
        std::int32_t vs = *vector->dims[0].stride_cell;
        for (std::int64_t i = count; i < v; ++i, out += length)
            std::memcpy(out, vp + static_cast<std::intptr_t>(i) * vs, length);
    }
}

extern "C" RZV_CDECL void f_upack(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    auto &vector = *static_cast<const ArrayArgumentRecord *>(block[1]);
    auto &mask = *static_cast<const ArrayArgumentRecord *>(block[2]);
    auto &field = *static_cast<const ArrayArgumentRecord *>(block[3]);
    int rank = rank_of(mask);
    std::int32_t ext[max_rank], sm[max_rank], sf[max_rank] = {};
    bool empty = false;
    for (int i = 0; i < rank; ++i) {
        ext[i] = extent(mask, i);
        sm[i] = *mask.dims[i].stride_cell;
        empty = empty || ext[i] == 0;
    }
    std::int32_t v = extent(vector, 0);
    bool stop = false;
    if (field.array_flag) {
        for (int i = 0; i < rank && !stop; ++i)
            if (extent(field, i) != ext[i]) {
                report(1383, nullptr, nullptr);
                stop = true;
            }
        for (int i = 0; i < rank; ++i)
            sf[i] = *field.dims[i].stride_cell;
    }
    if (mismatched_lengths(vector, field)) {
        report(1395, "UNPACK", "VECTOR", "FIELD");
        stop = true;
    } else if (empty) {
        stop = true;
    }
    const char *m = static_cast<const char *>(mask.data_address);
    const char *f = static_cast<const char *>(field.data_address);
    if (!stop) {
        std::int64_t count = 0;
        visit(rank, ext, m, sm, m, sm, [&](const char *mp, const char *) {
            if (logical_true(mp, mask.type_code))
                ++count;
        });
        if (v < count) {
            report(1382, nullptr, nullptr);
            stop = true;
        }
    }
    std::uint32_t length = length_of(vector);
    std::int32_t stride = static_cast<std::int32_t>(length);
    for (int i = 0; i < rank; ++i) {
        *result.dims[i].extent_cell = ext[i];
        *result.dims[i].stride_cell = stride;
        stride *= ext[i];
    }
    if (stop)
        return;
    char *out = static_cast<char *>(result.data_address);
    const char *vp = static_cast<const char *>(vector.data_address);
    std::int32_t vs = *vector.dims[0].stride_cell;
    visit(rank, ext, m, sm, f, sf, [&](const char *mp, const char *fp) {
        if (logical_true(mp, mask.type_code)) {
            std::memcpy(out, vp, length);
            vp += vs;
        } else {
            std::memcpy(out, fp, length);
        }
        out += length;
    });
}
