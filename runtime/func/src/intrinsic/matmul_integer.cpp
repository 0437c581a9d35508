// MATMUL of integer and LOGICAL operands: matrix times matrix, matrix
// times vector, vector times matrix. Integer sums wrap in their width but
// for INTEGER(8), whose steps are the checked operator helpers.
#include "intrinsic_lib.h"

#include <type_traits>

using namespace rzv::intrinsic;

namespace {

struct Operands {
    ArrayArgumentRecord *result;
    const ArrayArgumentRecord *a, *b;
    std::int32_t m, k, n;  // A is m x k (m = 1 for a vector), B is k x n
    bool a_matrix, b_matrix;
};

// Reads the shapes and writes the result's cells; false after message
// 1375 (the cells then cleared).
bool prepare(void **block, Operands &o)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    const auto &a = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto &b = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const bool am = a.rank == 2, bm = b.rank == 2;
    const std::int32_t a_inner = am ? extent(a, 1) : extent(a, 0);
    if (a_inner != extent(b, 0)) {
        report(1375, nullptr, nullptr);
        empty_result(result);
        return false;
    }
    o = {&result, &a, &b, am ? extent(a, 0) : 1, a_inner, bm ? extent(b, 1) : 1, am, bm};
    return true;
}

void write_shape(const Operands &o, std::uint32_t elen)
{
    const std::int32_t len = static_cast<std::int32_t>(elen);
    auto &dims = o.result->dims;
    if (o.a_matrix && o.b_matrix) {
        *dims[0].extent_cell = o.m;
        *dims[0].stride_cell = len;
        *dims[1].extent_cell = o.n;
        *dims[1].stride_cell = o.m * len;
    } else {
        *dims[0].extent_cell = o.a_matrix ? o.m : o.n;
        *dims[0].stride_cell = len;
    }
}

const char *at(const ArrayArgumentRecord &r, std::int32_t i, std::int32_t j)
{
    const char *p = static_cast<const char *>(r.data_address) + static_cast<std::intptr_t>(i) * *r.dims[0].stride_cell;
    if (r.rank == 2)
        p += static_cast<std::intptr_t>(j) * *r.dims[1].stride_cell;
    return p;
}

// Zero result elements for an empty operand; true when one is empty.
bool empty_operands(const Operands &o, std::uint32_t elen)
{
    if (o.m > 0 && o.k > 0 && o.n > 0)
        return false;
    write_shape(o, elen);
    std::memset(o.result->data_address, 0, static_cast<std::size_t>(o.m) * static_cast<std::size_t>(o.n) * elen);
    return true;
}

// The element steps of each type.
template <class T> struct Wrapping {
    using Value = T;
    static T load(const char *p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static T product(const char *x, const char *y)
    {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(static_cast<U>(load(x)) * static_cast<U>(load(y))));
    }
    static T sum(T s, T p)
    {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(static_cast<U>(s) + static_cast<U>(p)));
    }
    static constexpr bool decided(T) { return false; }
};

struct Checked8 {
    using Value = std::int64_t;
    static std::int64_t product(const char *x, const char *y)
    {
        std::int64_t a, b;
        std::memcpy(&a, x, 8);
        std::memcpy(&b, y, 8);
        return f_ajmj(&a, &b);
    }
    static std::int64_t sum(std::int64_t s, std::int64_t p) { return f_a8ad(&s, &p); }
    static constexpr bool decided(std::int64_t) { return false; }
};

template <std::uint8_t Code> struct Truth {
    using Value = std::uint64_t;
    static std::uint64_t product(const char *x, const char *y)
    {
        return logical_true(x, Code) && logical_true(y, Code);
    }
    static std::uint64_t sum(std::uint64_t s, std::uint64_t p) { return s | p; }
    static bool decided(std::uint64_t s) { return s != 0; }
};

template <class Step> void store(char *out, typename Step::Value v, std::uint32_t elen)
{
    if constexpr (std::is_same_v<typename Step::Value, std::uint64_t>)
        std::memcpy(out, &v, elen);  // LOGICAL: 1 or 0 in the low bytes
    else
        std::memcpy(out, &v, sizeof v);
}

template <class Step> typename Step::Value load_result(const char *p, std::uint32_t elen)
{
    typename Step::Value v{};
    std::memcpy(&v, p, std::is_same_v<typename Step::Value, std::uint64_t> ? elen : sizeof v);
    return v;
}

template <class Step> void multiply(void **block, std::uint32_t elen)
{
    Operands o{};
    if (!prepare(block, o))
        return;
    if (empty_operands(o, elen))
        return;
    write_shape(o, elen);
    char *c = static_cast<char *>(o.result->data_address);
    using V = typename Step::Value;
    if (o.a_matrix && o.b_matrix) {
        std::memset(c, 0, static_cast<std::size_t>(o.m) * static_cast<std::size_t>(o.n) * elen);
        for (std::int32_t p = 0; p < o.k; ++p)
            for (std::int32_t j = 0; j < o.n; ++j)
                for (std::int32_t i = 0; i < o.m; ++i) {
                    char *cell = c + (static_cast<std::size_t>(j) * o.m + i) * elen;
                    const V term = Step::product(at(*o.a, i, p), at(*o.b, p, j));
                    store<Step>(cell, Step::sum(load_result<Step>(cell, elen), term), elen);
                }
        return;
    }
    // A vector on one side: each result element is one dot product.
    const std::int32_t count = o.a_matrix ? o.m : o.n;
    for (std::int32_t r = 0; r < count; ++r, c += elen) {
        V s{};
        for (std::int32_t p = 0; p < o.k && !Step::decided(s); ++p)
            s = Step::sum(s, o.a_matrix ? Step::product(at(*o.a, r, p), at(*o.b, p, 0))
                                        : Step::product(at(*o.a, p, 0), at(*o.b, p, r)));
        store<Step>(c, s, elen);
    }
}

// Element length of A(i, p) * B(p, j) under the rules of mixed-mode
// arithmetic, for the zero result of an empty INTEGER(4) MATMUL call.
std::uint32_t mixed_length(std::uint8_t ta, std::uint8_t tb)
{
    // Category 0 integer, 1 real, 2 complex, 3 LOGICAL; the part's size.
    auto classify = [](std::uint8_t t, int &category, std::uint32_t &part) {
        const std::uint32_t len = element_length_of(t);
        category = t <= t_int8 ? 0 : t <= t_real16 ? 1 : t <= t_complex16 ? 2 : 3;
        part = category == 2 ? len / 2 : len;
    };
    int ca, cb;
    std::uint32_t pa, pb;
    classify(ta, ca, pa);
    classify(tb, cb, pb);
    if (ca == 3 || cb == 3 || ca == cb) {
        const std::uint32_t part = pa > pb ? pa : pb;
        return ca == 2 && cb == 2 ? 2 * part : part;
    }
    // One integer operand does not widen the other.
    std::uint32_t part = ca == 0 ? pb : cb == 0 ? pa : (pa > pb ? pa : pb);
    return (ca == 2 || cb == 2) ? 2 * part : part;
}

} // namespace

extern "C" {

RZV_CDECL void f_matml1(void **block) { multiply<Wrapping<std::int8_t>>(block, 1); }
RZV_CDECL void f_matml2(void **block) { multiply<Wrapping<std::int16_t>>(block, 2); }
RZV_CDECL void f_matmlj(void **block) { multiply<Checked8>(block, 8); }
RZV_CDECL void f_matmll(void **block) { multiply<Truth<t_logical1>>(block, 1); }
RZV_CDECL void f_matll2(void **block) { multiply<Truth<t_logical2>>(block, 2); }
RZV_CDECL void f_matml4(void **block) { multiply<Truth<t_logical4>>(block, 4); }
RZV_CDECL void f_matll8(void **block) { multiply<Truth<t_logical8>>(block, 8); }

RZV_CDECL void f_matml(void **block)
{
    const auto &a = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto &b = *static_cast<const ArrayArgumentRecord *>(block[2]);
    if (a.type_code == t_int4 && b.type_code == t_int4) {
        multiply<Wrapping<std::int32_t>>(block, 4);
        return;
    }
    // Other types only as empty operands: the zero result of their
    // product's type.
    Operands o{};
    if (prepare(block, o))
        empty_operands(o, mixed_length(a.type_code, b.type_code));
}

} // extern "C"
