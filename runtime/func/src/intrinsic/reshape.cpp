// RESHAPE, SPREAD, TRANSPOSE and TRANSFER, and the shape routine
// rzv_fsai. Results are stored densely into the caller's storage and
// their shape written into the result record's cells.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

// Visits the elements of an operand in array element order (dimension 0
// fastest) through its byte strides.
struct ElementWalk {
    int rank = 0;
    std::int32_t ext[max_rank + 1] = {};
    std::int32_t str[max_rank + 1] = {};
    std::int32_t idx[max_rank + 1] = {};
    const char *at = nullptr;
    bool done = false;

    void start(const char *base)
    {
        at = base;
        done = false;
        for (int i = 0; i < rank; ++i) {
            idx[i] = 0;
            done = done || ext[i] <= 0;
        }
    }
    void next()
    {
        for (int i = 0; i < rank; ++i) {
            at += str[i];
            if (++idx[i] < ext[i])
                return;
            at -= static_cast<std::intptr_t>(str[i]) * ext[i];
            idx[i] = 0;
        }
        done = true;
    }
};

int rank_of(const ArrayArgumentRecord &r)
{
    return r.rank < 0 ? 0 : (r.rank > max_rank ? max_rank : r.rank);
}

// An operand's walk: a scalar is its one element.
ElementWalk walk_of(const ArrayArgumentRecord &r)
{
    ElementWalk w;
    w.rank = r.array_flag ? rank_of(r) : 0;
    for (int i = 0; i < w.rank; ++i) {
        w.ext[i] = extent(r, i);
        w.str[i] = *r.dims[i].stride_cell;
    }
    w.start(static_cast<const char *>(r.data_address));
    return w;
}

std::int64_t size_of(const ArrayArgumentRecord &r)
{
    std::int64_t n = 1;
    for (int i = 0; i < rank_of(r); ++i)
        n *= extent(r, i);
    return n;
}

// An element of a rank-1 integer SHAPE or ORDER: the value by its low
// word, negative by its high word for INTEGER(8).
std::int32_t vector_element(const ArrayArgumentRecord &r, std::int32_t i, bool *negative = nullptr)
{
    const char *p = static_cast<const char *>(r.data_address) + static_cast<std::intptr_t>(i) * *r.dims[0].stride_cell;
    const std::int32_t v = read_integer(p, r.type_code);
    if (negative) {
        std::int32_t sign = v;
        if (r.type_code == t_int8)
            std::memcpy(&sign, p + 4, 4);
        *negative = sign < 0;
    }
    return v;
}

void move(char *to, const char *from, std::uint32_t length)
{
    switch (length) {
    case 1: *to = *from; break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, length); break;
    }
}

// Dense strides from the element length over the first count dimensions.
void dense_strides(ArrayArgumentRecord &result, int count, std::uint32_t length)
{
    std::int32_t stride = static_cast<std::int32_t>(length);
    for (int i = 0; i < count; ++i) {
        *result.dims[i].stride_cell = stride;
        stride *= *result.dims[i].extent_cell;
    }
}

const std::uint8_t work_area_kind = 1;

// Brings a result stored in permuted subscript order into array element
// order, through a work area, and makes its strides dense.
void relay(ArrayArgumentRecord &result, std::uint32_t length)
{
    ElementWalk w;
    w.rank = rank_of(result);
    std::int64_t count = 1;
    for (int i = 0; i < w.rank; ++i) {
        w.ext[i] = *result.dims[i].extent_cell;
        w.str[i] = *result.dims[i].stride_cell;
        count *= w.ext[i] < 0 ? 0 : w.ext[i];
    }
    const std::int64_t bytes = count * length;
    if (bytes <= 0 || bytes > INT32_MAX)
        return;
    char *work = static_cast<char *>(rzv_lca.storage_get(&work_area_kind, static_cast<std::int32_t>(bytes)));
    if (!work)
        return;
    char *to = work;
    for (w.start(static_cast<const char *>(result.data_address)); !w.done; w.next(), to += length)
        move(to, w.at, length);
    std::memcpy(result.data_address, work, static_cast<std::size_t>(bytes));
    dense_strides(result, w.rank, length);
    rzv_lca.storage_free(&work_area_kind, work);
}

void reshape(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    const auto &source = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto &shape = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const auto *pad = static_cast<const ArrayArgumentRecord *>(block[3]);
    const auto *order = static_cast<const ArrayArgumentRecord *>(block[4]);
    if (pad && !pad->data_address)
        pad = nullptr;
    if (order && !order->data_address)
        order = nullptr;
    const std::uint32_t length = element_length_of(source);
    const std::int64_t have = size_of(source);
    const std::int32_t n = extent(shape, 0);
    std::uint32_t wanted = 1;
    for (std::int32_t i = 0; i < n; ++i)
        wanted *= static_cast<std::uint32_t>(vector_element(shape, i));
    const std::int32_t p = static_cast<std::int32_t>(wanted);

    bool failed = false;
    const bool pad_usable = pad && (!pad->array_flag || rank_of(*pad) == 0 || size_of(*pad) != 0);
    if (!pad_usable && have < p) {
        report(1387, nullptr, nullptr);
        failed = true;
    } else if (n < 1 || n > max_rank) {
        report(1388, nullptr, nullptr);
        failed = true;
    } else if (order && extent(*order, 0) != n) {
        report(1390, nullptr, nullptr);
        failed = true;
    } else {
        for (std::int32_t i = 0; i < n && !failed; ++i) {
            bool negative = false;
            vector_element(shape, i, &negative);
            if (negative) {
                report(1389, nullptr, nullptr);
                failed = true;
            }
        }
        bool seen[max_rank] = {};
        for (std::int32_t i = 0; order && i < n && !failed; ++i) {
            const std::int32_t v = vector_element(*order, i);
            if (v < 1 || v > n || seen[v - 1]) {
                report(1391, nullptr, nullptr);
                failed = true;
            } else {
                seen[v - 1] = true;
            }
        }
    }
    if (pad && (source.type_code == t_character || source.type_code == t_derived) &&
        source.element_length != pad->element_length) {
        report(1395, "RESHAPE", "SOURCE", "PAD");
        failed = true;
    }

    // The shape as SHAPE gives it, within the result record's dimensions.
    int dims = n < rank_of(result) ? n : rank_of(result);
    if (!result.array_flag)
        dims = 0;
    for (int i = 0; i < dims; ++i)
        *result.dims[i].extent_cell = vector_element(shape, i);
    if (failed || p == 0) {
        dense_strides(result, dims, length);
        return;
    }

    char *out = static_cast<char *>(result.data_address);
    std::int64_t stored = 0;
    for (ElementWalk w = walk_of(source); !w.done && stored < p; w.next(), ++stored, out += length)
        move(out, w.at, length);
    while (pad && stored < p) {
        for (ElementWalk w = walk_of(*pad); !w.done && stored < p; w.next(), ++stored, out += length)
            move(out, w.at, length);
    }
    if (!order) {
        dense_strides(result, dims, length);
        return;
    }
    // Strides in ORDER's permuted order, then laid out again.
    std::int32_t stride = static_cast<std::int32_t>(length);
    for (std::int32_t i = 0; i < n && i < dims; ++i) {
        const int d = vector_element(*order, i) - 1;
        if (d >= dims)
            return;
        *result.dims[d].stride_cell = stride;
        stride *= *result.dims[d].extent_cell;
    }
    relay(result, length);
}

void spread(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    const auto &source = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto *dim = static_cast<const std::int32_t *>(block[2]);
    const std::int32_t ncopies = *static_cast<const std::int32_t *>(block[3]);
    const std::int32_t copies = ncopies > 0 ? ncopies : 0;
    const std::uint32_t length = element_length_of(source);
    const int rank = source.array_flag ? rank_of(source) : 0;
    if ((dim && (*dim < 1 || *dim > rank + 1)) || (!dim && source.array_flag)) {
        report(1376, nullptr, nullptr);
        *result.dims[0].stride_cell = static_cast<std::int32_t>(length);
        *result.dims[0].extent_cell = 0;
        for (int i = 1; i <= rank && i < max_rank; ++i)
            *result.dims[i].stride_cell = *result.dims[i].extent_cell = 0;
        return;
    }
    char *out = static_cast<char *>(result.data_address);
    if (!source.array_flag) {
        for (std::int32_t c = 0; c < copies; ++c, out += length)
            move(out, static_cast<const char *>(source.data_address), length);
        *result.dims[0].stride_cell = static_cast<std::int32_t>(length);
        *result.dims[0].extent_cell = copies;
        return;
    }
    // The result's dimensions: SOURCE's, with the new one at DIM.
    const int k = *dim - 1;
    ElementWalk w;
    w.rank = rank + 1;
    for (int i = 0, s = 0; i < w.rank; ++i) {
        if (i == k) {
            w.ext[i] = copies;
            w.str[i] = 0;
            continue;
        }
        w.ext[i] = *source.dims[s].extent_cell;
        w.str[i] = *source.dims[s].stride_cell;
        ++s;
    }
    for (w.start(static_cast<const char *>(source.data_address)); !w.done; w.next(), out += length)
        move(out, w.at, length);
    const int dims = w.rank < max_rank ? w.rank : max_rank;
    for (int i = 0; i < dims; ++i)
        *result.dims[i].extent_cell = w.ext[i];
    dense_strides(result, dims, length);
}

void transpose(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    const auto &matrix = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const std::uint32_t length = element_length_of(matrix);
    const std::int32_t rows = extent(matrix, 0), cols = extent(matrix, 1);
    const std::int32_t s1 = *matrix.dims[0].stride_cell, s2 = *matrix.dims[1].stride_cell;
    const std::int64_t row_bytes = static_cast<std::int64_t>(cols) * length;
    const char *in = static_cast<const char *>(matrix.data_address);
    char *out = static_cast<char *>(result.data_address);
    for (std::int32_t i = 0; i < cols; ++i)
        for (std::int32_t j = 0; j < rows; ++j)
            move(out + static_cast<std::intptr_t>(i) * length + static_cast<std::intptr_t>(j * row_bytes),
                 in + static_cast<std::intptr_t>(j) * s1 + static_cast<std::intptr_t>(i) * s2, length);
    *result.dims[0].stride_cell = static_cast<std::int32_t>(length);
    *result.dims[0].extent_cell = cols;
    *result.dims[1].stride_cell = static_cast<std::int32_t>(row_bytes);
    *result.dims[1].extent_cell = rows;
}

void transfer(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    const auto &source = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto &mold = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const auto *size = static_cast<const std::int32_t *>(block[3]);
    const std::uint32_t ls = element_length_of(source), lm = element_length_of(mold);
    const bool cells = size || mold.array_flag;
    const std::int64_t elements = source.array_flag ? size_of(source) : 1;
    if ((size && *size <= 0) || elements == 0 || ls == 0 || lm == 0) {
        if (cells)
            *result.dims[0].stride_cell = *result.dims[0].extent_cell = 0;
        return;
    }
    const std::int64_t total = ls * elements;
    std::int64_t count = 1;
    if (size)
        count = *size;
    else if (mold.array_flag)
        count = (total + lm - 1) / lm;
    const std::int64_t bytes = count * lm;
    const std::int64_t whole = bytes / ls;
    char *out = static_cast<char *>(result.data_address);
    std::int64_t copied = 0;
    ElementWalk w = walk_of(source);
    for (; !w.done && copied < whole; w.next(), ++copied, out += ls)
        std::memcpy(out, w.at, ls);
    if (!w.done && total > bytes)
        std::memcpy(out, w.at, static_cast<std::size_t>(bytes - whole * ls));
    if (cells) {
        *result.dims[0].stride_cell = static_cast<std::int32_t>(lm);
        *result.dims[0].extent_cell = static_cast<std::int32_t>(count);
    }
}

// The block of rzv_fsai: the rank, the extent cells, the output cells
// (count first, then the reduced extents), DIM.
struct ShapeReductionBlock {
    std::int8_t rank;
    std::uint8_t unused[3];
    const std::int32_t *const *extents;
    std::int32_t *const *out;
    const std::int32_t *dim;
};

} // namespace

extern "C" {

RZV_CDECL void f_rshap(void **block) { reshape(block); }
RZV_CDECL void f_spred(void **block) { spread(block); }
RZV_CDECL void f_trnsp(void **block) { transpose(block); }
RZV_CDECL void f_trans(void **block) { transfer(block); }

RZV_CDECL void rzv_fsai(const void *block)
{
    const auto &b = *static_cast<const ShapeReductionBlock *>(block);
    const int r = b.rank;
    if (r < 1)
        return;
    const std::int32_t d = *b.dim;
    if (d < 1 || d > r) {
        for (int i = 0; i < r; ++i)
            *b.out[i] = 0;
        return;
    }
    std::int32_t count = 1;
    for (int i = 0, k = 1; i < r; ++i) {
        if (i == d - 1)
            continue;
        const std::int32_t e = *b.extents[i] < 0 ? 0 : *b.extents[i];
        *b.out[k++] = e;
        count *= e;
    }
    *b.out[0] = count;
}

} // extern "C"
