// CSHIFT with its element-size kernels, and EOSHIFT.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

struct TypedIntegerReference {
    const void *value_address;
    std::uint32_t value_type;
};

// Element moves: typed for the kernels, a block move of L bytes otherwise.
template <int N> void move(char *to, const char *from, std::uint32_t)
{
    if constexpr (N == 8) {
        std::uint32_t w[2];
        std::memcpy(w, from, 8);
        std::memcpy(to, w, 8);
    } else {
        std::memcpy(to, from, N);
    }
}

template <> void move<0>(char *to, const char *from, std::uint32_t length)
{
    std::memmove(to, from, length);
}

using Move = void (*)(char *, const char *, std::uint32_t);

std::uint32_t length_of(const ArrayArgumentRecord &a)
{
    std::uint32_t l = element_length_of(a.type_code);
    return l ? l : a.element_length;
}

struct Lines {
    int rank, d;
    std::int32_t n;
    std::int32_t ext[max_rank], str[max_rank], rstr[max_rank];
    bool empty;
};

void read_lines(const ArrayArgumentRecord &array, int d, Lines &l)
{
    l.rank = array.rank < 0 ? 0 : (array.rank > max_rank ? max_rank : array.rank);
    l.d = d;
    l.empty = false;
    for (int i = 0; i < l.rank; ++i) {
        l.ext[i] = extent(array, i);
        l.str[i] = *array.dims[i].stride_cell;
        l.empty = l.empty || l.ext[i] == 0;
    }
    l.n = d < l.rank ? l.ext[d] : 0;
}

void write_shape(const ArrayArgumentRecord &result, Lines &l, std::uint32_t length)
{
    std::int32_t stride = static_cast<std::int32_t>(length);
    for (int i = 0; i < l.rank; ++i) {
        *result.dims[i].extent_cell = l.ext[i];
        *result.dims[i].stride_cell = stride;
        l.rstr[i] = stride;
        stride *= l.ext[i];
    }
}

// Extents of an array SHIFT or BOUNDARY against ARRAY's without
// dimension d.
bool conforms(const ArrayArgumentRecord &a, const Lines &l)
{
    int j = 0;
    for (int i = 0; i < l.rank; ++i) {
        if (i == l.d)
            continue;
        if (extent(a, j) != l.ext[i])
            return false;
        ++j;
    }
    return true;
}

// Visits the lines in array element order of the dimensions other than d;
// line(source, result, other) gets the addresses of position 0 and the
// element offset of the line in a SHIFT or BOUNDARY array.
template <class Line>
void for_each_line(const Lines &l, const char *src, char *dst, const ArrayArgumentRecord *other,
                   const ArrayArgumentRecord *other2, Line line)
{
    int dims[max_rank], nd = 0;
    for (int i = 0; i < l.rank; ++i)
        if (i != l.d)
            dims[nd++] = i;
    std::int32_t idx[max_rank] = {};
    for (;;) {
        const char *s = src;
        char *r = dst;
        const char *o = other ? static_cast<const char *>(other->data_address) : nullptr;
        const char *o2 = other2 ? static_cast<const char *>(other2->data_address) : nullptr;
        for (int t = 0; t < nd; ++t) {
            s += static_cast<std::intptr_t>(idx[t]) * l.str[dims[t]];
            r += static_cast<std::intptr_t>(idx[t]) * l.rstr[dims[t]];
            if (o)
                o += static_cast<std::intptr_t>(idx[t]) * *other->dims[t].stride_cell;
            if (o2)
                o2 += static_cast<std::intptr_t>(idx[t]) * *other2->dims[t].stride_cell;
        }
        line(s, r, o, o2);
        int t = 0;
        for (; t < nd && ++idx[t] == l.ext[dims[t]]; ++t)
            idx[t] = 0;
        if (t == nd)
            break;
    }
}

// (l - s) mod n from s' = s rem n.
inline std::int32_t destination(std::int32_t l, std::int32_t sr, std::int32_t n)
{
    return sr > 0 ? (n + l - sr) % n : -((sr - l) % n);
}

const std::uint8_t errkind = 1;

template <int N> void circular(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    auto &array = *static_cast<const ArrayArgumentRecord *>(block[1]);
    auto &shift = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const auto *dimref = static_cast<const TypedIntegerReference *>(block[3]);
    bool has_dim = dimref && dimref->value_address;
    int d = has_dim ? read_integer(dimref->value_address, dimref->value_type) - 1 : 0;
    Lines l{};
    int rank = array.rank < 0 ? 0 : array.rank;
    if (has_dim && (d < 0 || d >= rank)) {
        report(1384, "CSHIFT", nullptr);
        empty_result(result);
        return;
    }
    read_lines(array, d, l);
    if (shift.array_flag && !conforms(shift, l)) {
        report(1385, "CSHIFT", nullptr);
        empty_result(result);
        return;
    }
    std::uint32_t length = length_of(array);
    write_shape(result, l, length);
    if (l.empty || l.rank == 0)
        return;
    Move mv = move<N>;
    std::int32_t n = l.n, sa = l.str[d], sr = l.rstr[d];
    const char *src = static_cast<const char *>(array.data_address);
    char *dst = static_cast<char *>(result.data_address);
    if (!shift.array_flag) {
        std::int32_t s = read_integer(shift.data_address, shift.type_code) % n;
        auto *table = static_cast<std::int32_t *>(rzv_lca.array_get(&errkind, 4 * n));
        if (!table) {
            empty_result(result);
            return;
        }
        for (std::int32_t i = 0; i < n; ++i)
            table[i] = destination(i, s, n);
        for_each_line(l, src, dst, nullptr, nullptr, [&](const char *p, char *r, const char *, const char *) {
            for (std::int32_t i = 0; i < n; ++i)
                mv(r + static_cast<std::intptr_t>(table[i]) * sr, p + static_cast<std::intptr_t>(i) * sa, length);
        });
        rzv_lca.array_free(&errkind, table);
        return;
    }
    for_each_line(l, src, dst, &shift, nullptr, [&](const char *p, char *r, const char *o, const char *) {
        std::int32_t s = read_integer(o, shift.type_code) % n;
        for (std::int32_t i = 0; i < n; ++i)
            mv(r + static_cast<std::intptr_t>(destination(i, s, n)) * sr, p + static_cast<std::intptr_t>(i) * sa,
               length);
    });
}

bool aligned(const ArrayArgumentRecord &a, const ArrayArgumentRecord &b, std::uintptr_t m)
{
    return (reinterpret_cast<std::uintptr_t>(a.data_address) % m) == 0 &&
           (reinterpret_cast<std::uintptr_t>(b.data_address) % m) == 0;
}

} // namespace

extern "C" RZV_CDECL void rzv_fcsh1(void **block) { circular<1>(block); }
extern "C" RZV_CDECL void rzv_fcsh2(void **block) { circular<2>(block); }
extern "C" RZV_CDECL void rzv_fcsh4(void **block) { circular<4>(block); }
extern "C" RZV_CDECL void rzv_fcsh8(void **block) { circular<8>(block); }

extern "C" RZV_CDECL void f_cshft(void **block)
{
    auto &result = *static_cast<const ArrayArgumentRecord *>(block[0]);
    auto &array = *static_cast<const ArrayArgumentRecord *>(block[1]);
    std::uint32_t size = 0;
    switch (array.type_code) {
    case t_int1: case t_logical1: size = 1; break;
    case t_int2: case t_logical2: size = 2; break;
    case t_int4: case t_real4: case t_logical4: size = 4; break;
    case t_int8: case t_real8: case t_complex4: case t_logical8: size = 8; break;
    case t_character: case t_derived: size = array.element_length; break;
    default: break;
    }
    switch (size) {
    case 1: rzv_fcsh1(block); return;
    case 2: if (aligned(result, array, 2)) { rzv_fcsh2(block); return; } break;
    case 4: if (aligned(result, array, 4)) { rzv_fcsh4(block); return; } break;
    case 8: if (aligned(result, array, 4)) { rzv_fcsh8(block); return; } break;
    default: break;
    }
    circular<0>(block);
}

extern "C" RZV_CDECL void f_eshft(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    auto &array = *static_cast<const ArrayArgumentRecord *>(block[1]);
    auto &shift = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const auto *boundary = static_cast<const ArrayArgumentRecord *>(block[3]);
    const auto *dimref = static_cast<const TypedIntegerReference *>(block[4]);
    if (boundary && !boundary->data_address)
        boundary = nullptr;
    bool has_dim = dimref && dimref->value_address;
    int d = has_dim ? read_integer(dimref->value_address, dimref->value_type) - 1 : 0;
    int rank = array.rank < 0 ? 0 : array.rank;
    bool error = false;
    Lines l{};
    if (has_dim && (d < 0 || d >= rank)) {
        report(1384, "EOSHIFT", nullptr);
        error = true;
    } else {
        read_lines(array, d, l);
        if (shift.array_flag && !conforms(shift, l)) {
            report(1385, "EOSHIFT", nullptr);
            error = true;
        }
    }
    if (array.type_code == t_derived && !boundary) {
        report(1419, nullptr, nullptr);
        error = true;
    }
    if (boundary) {
        if (!error && boundary->array_flag && !conforms(*boundary, l)) {
            report(1386, nullptr, nullptr);
            error = true;
        }
        if ((array.type_code == t_character || array.type_code == t_derived) &&
            array.element_length != boundary->element_length) {
            report(1395, "EOSHIFT", "ARRAY", "BOUNDARY");
            error = true;
        }
    }
    if (error) {
        empty_result(result);
        return;
    }
    std::uint32_t length = length_of(array);
    write_shape(result, l, length);
    if (l.empty || l.rank == 0)
        return;
    // The fill without BOUNDARY: blanks for CHARACTER, zero bytes otherwise.
    std::uint32_t fill_words = (length + 3) / 4;
    auto *fill = static_cast<char *>(__builtin_alloca(fill_words * 4));
    std::memset(fill, array.type_code == t_character ? 0x20 : 0, fill_words * 4);
    std::int32_t n = l.n, sa = l.str[d], sr = l.rstr[d];
    const ArrayArgumentRecord *bnd_array = boundary && boundary->array_flag ? boundary : nullptr;
    const char *scalar_bnd = boundary && !boundary->array_flag ? static_cast<const char *>(boundary->data_address) : fill;
    for_each_line(l, static_cast<const char *>(array.data_address), static_cast<char *>(result.data_address),
                  shift.array_flag ? &shift : nullptr, bnd_array,
                  [&](const char *p, char *r, const char *o, const char *b) {
                      std::int32_t s = read_integer(o ? o : static_cast<const char *>(shift.data_address), shift.type_code);
                      std::int32_t rem = s % n;
                      const char *bv = b ? b : scalar_bnd;
                      for (std::int32_t i = 0; i < n; ++i) {
                          char *to = r + static_cast<std::intptr_t>(destination(i, rem, n)) * sr;
                          // Element l stays when l - s lies inside the line.
                          std::int64_t unwrapped = static_cast<std::int64_t>(i) - s;
                          if (unwrapped >= 0 && unwrapped < n)
                              std::memmove(to, p + static_cast<std::intptr_t>(i) * sa, length);
                          else
                              std::memmove(to, bv, length);
                      }
                  });
}
