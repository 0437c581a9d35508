// Array inquiry functions SIZE, SHAPE, LBOUND and UBOUND on packed blocks
// of bound and extent cell addresses.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

// The blocks hold one entry per dimension of any declared array, not only
// of those the array-argument records take.
constexpr int inquiry_rank = max_declared_rank;

struct SizeBlock {
    void *result;
    std::int8_t rank;
    std::uint8_t flags;
    std::uint8_t dim_type;
    std::uint8_t result_type;
    const void *dim;
    const std::int32_t *extent[inquiry_rank];
};
static_assert(offsetof(SizeBlock, dim) == 8 && offsetof(SizeBlock, extent) == 12);

struct ShapeBlock {
    void *result;
    std::int8_t rank;
    std::uint8_t result_type;
    std::uint8_t reserved[2];
    const std::int32_t *extent[inquiry_rank];
};
static_assert(offsetof(ShapeBlock, extent) == 8);

struct BoundBlock {
    void *result;
    std::int8_t rank;
    std::uint8_t flags;
    std::uint8_t result_type;
    std::uint8_t reserved;
    const std::int32_t *dim;
    struct {
        const std::int32_t *lower, *upper;
    } bounds[inquiry_rank];
};
static_assert(offsetof(BoundBlock, dim) == 8 && offsetof(BoundBlock, bounds) == 12);

constexpr std::uint8_t assumed_size = 1;

int clamp_rank(std::int8_t r)
{
    return r < 0 ? 0 : (r > inquiry_rank ? inquiry_rank : r);
}

// Stores a value as an INTEGER(4) or, sign-extended, INTEGER(8) element.
char *store(char *p, std::int32_t v, std::uint8_t type)
{
    if (type == t_int8) {
        std::int64_t w = v;
        std::memcpy(p, &w, 8);
        return p + 8;
    }
    std::memcpy(p, &v, 4);
    return p + 4;
}

void bound(void **raw, bool upper)
{
    const char *name = upper ? "UBOUND" : "LBOUND";
    auto &b = *reinterpret_cast<const BoundBlock *>(raw);
    int rank = clamp_rank(b.rank);
    auto value = [&](int i) {
        std::int32_t lo = *b.bounds[i].lower, hi = *b.bounds[i].upper;
        if (hi < lo)
            return upper ? 0 : 1;
        return upper ? hi : lo;
    };
    char *out = static_cast<char *>(b.result);
    if (b.dim) {
        std::int32_t d = *b.dim;
        if (d < 1 || d > rank) {
            report(1377, name, "ARRAY");
            return;
        }
        if (upper && (b.flags & assumed_size) && d == rank) {
            report(1394, name, nullptr);
            return;
        }
        store(out, value(d - 1), b.result_type);
        return;
    }
    if (upper && (b.flags & assumed_size)) {
        report(1394, name, nullptr);
        return;
    }
    for (int i = 0; i < rank; ++i)
        out = store(out, value(i), b.result_type);
}

} // namespace

// The size is also returned in EDX:EAX; 0 after an error.
extern "C" RZV_CDECL std::int64_t f_size(void **raw)
{
    auto &b = *reinterpret_cast<const SizeBlock *>(raw);
    int rank = clamp_rank(b.rank);
    std::int32_t size;
    if (b.dim) {
        std::int32_t d = read_integer(b.dim, b.dim_type);
        if (d < 1 || d > rank) {
            report(1377, "SIZE", "ARRAY");
            return 0;
        }
        if ((b.flags & assumed_size) && d == rank) {
            report(1394, "SIZE", nullptr);
            return 0;
        }
        size = *b.extent[d - 1];
        if (size < 0)
            size = 0;
    } else {
        if (b.flags & assumed_size) {
            report(1394, "SIZE", nullptr);
            return 0;
        }
        std::uint32_t product = 1;
        for (int i = 0; i < rank; ++i) {
            std::int32_t e = *b.extent[i];
            if (e <= 0) {
                product = 0;
                break;
            }
            product *= static_cast<std::uint32_t>(e);
        }
        size = static_cast<std::int32_t>(product);
    }
    store(static_cast<char *>(b.result), size, b.result_type);
    return size;
}

extern "C" RZV_CDECL void f_shape(void **raw)
{
    auto &b = *reinterpret_cast<const ShapeBlock *>(raw);
    char *out = static_cast<char *>(b.result);
    for (int i = 0; i < clamp_rank(b.rank); ++i) {
        std::int32_t e = *b.extent[i];
        out = store(out, e < 0 ? 0 : e, b.result_type);
    }
}

extern "C" RZV_CDECL void f_lbund(void **raw)
{
    bound(raw, false);
}

extern "C" RZV_CDECL void f_ubund(void **raw)
{
    bound(raw, true);
}
