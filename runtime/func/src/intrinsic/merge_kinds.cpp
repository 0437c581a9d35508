// MERGE of scalars, the storage entries, ASSOCIATED and the kind
// selection functions.
#include "intrinsic_lib.h"

using namespace rzv::intrinsic;

namespace {

template <class T> T select(const T *t, const T *f, const std::int32_t *mask) { return *mask ? *t : *f; }

// The storage slots' error kind: a failure is not reported.
const std::uint8_t quiet_storage = 2;

// The largest request whose block, rounded to 8 bytes with 8 added,
// still fits 32 bits.
constexpr std::int64_t largest_request = 0xFFFFFFF7;

// A pointer or target as ASSOCIATED reads it: the data address, a word
// compared whole, and per dimension (of any declared array, not only
// seven) the addresses of its extent and stride cells.
constexpr int pointer_rank = max_declared_rank;
struct PointerDescriptor {
    const void *data;
    std::uint32_t word1;
    struct {
        const std::int32_t *extent;
        const std::int32_t *stride;
    } dims[pointer_rank];
};

struct AssociatedBlock {
    std::int8_t rank;
    std::uint8_t unused[3];
    const PointerDescriptor *pointer;
    const PointerDescriptor *target;
    const std::int32_t *target_present;
};
static_assert(offsetof(AssociatedBlock, pointer) == 4 && offsetof(AssociatedBlock, target_present) == 12);

bool associated(const AssociatedBlock &b)
{
    const PointerDescriptor &p = *b.pointer;
    if (!b.target_present || *b.target_present == 0 || !b.target)
        return p.data != nullptr;
    const PointerDescriptor &t = *b.target;
    if ((!p.data && !t.data) || p.data != t.data || p.word1 != t.word1)
        return false;
    const int rank = b.rank > pointer_rank ? pointer_rank : b.rank;
    if (rank <= 0)
        return p.word1 != 0;
    if (*p.dims[0].stride == 0)
        return false;
    // A dimension of one element has no stride that matters.
    for (int i = 0; i < rank; ++i)
        if (*p.dims[i].extent != *t.dims[i].extent || *p.dims[i].extent <= 0 ||
            (*p.dims[i].extent > 1 && *p.dims[i].stride != *t.dims[i].stride))
            return false;
    return true;
}

std::int32_t int_kind(std::int64_t r)
{
    return r <= 2 ? 1 : r <= 4 ? 2 : r <= 9 ? 4 : r <= 18 ? 8 : -1;
}

// A present argument of SELECTED_REAL_KIND by its type code.
std::int32_t kind_argument(const void *value, const std::uint8_t *type)
{
    if (!value || !type)
        return 0;
    switch (*type) {
    case t_int1:
    case t_int2:
    case t_int4: return read_integer(value, *type);
    case t_int8: {
        std::int64_t v;
        std::memcpy(&v, value, 8);
        return v < 0 ? -1 : v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
    }
    default: return 0;
    }
}

std::int32_t real_kind(const void *p, const void *r, const std::uint8_t *ptype, const std::uint8_t *rtype)
{
    if (!p && !r) {
        report(1415, nullptr, nullptr);
        return -3;
    }
    const std::int32_t pv = p ? kind_argument(p, ptype) : 0;
    const std::int32_t rv = r ? kind_argument(r, rtype) : 0;
    if (pv <= 6 && rv <= 37)
        return 4;
    if (pv <= 15 && rv <= 307)
        return 8;
    if (pv <= 33)
        return rv <= 4931 ? 16 : -2;
    return rv <= 4931 ? -1 : -3;
}

// MERGE of CHARACTER and derived values: unequal lengths report 1395 and
// leave the result.
bool same_lengths(std::int32_t a, std::int32_t b)
{
    if (a == b)
        return true;
    report(1395, "MERGE", "TSOURCE", "FSOURCE");
    return false;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t f_mrgi1(const std::int8_t *t, const std::int8_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int32_t f_mrgl1(const std::uint8_t *t, const std::uint8_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int32_t f_mrgi2(const std::int16_t *t, const std::int16_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int32_t f_mrgl2(const std::uint16_t *t, const std::uint16_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int32_t f_mrgi4(const std::int32_t *t, const std::int32_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int32_t f_mrgl4(const std::int32_t *t, const std::int32_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int64_t f_mrgj(const std::int64_t *t, const std::int64_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}
RZV_CDECL std::int64_t f_mrgl8(const std::int64_t *t, const std::int64_t *f, const std::int32_t *mask)
{
    return select(t, f, mask);
}

RZV_CDECL void f_mrgch(char *result, std::int32_t result_length, const char *t, const char *f,
                       const std::int32_t *mask, std::int32_t t_length, std::int32_t f_length)
{
    if (same_lengths(t_length, f_length))
        f_cmove(result, *mask ? t : f, result_length, t_length);
}

RZV_CDECL void f_mrgdv(void *result, std::int32_t, const void *t, const void *f, const std::int32_t *mask,
                       std::int32_t t_size, std::int32_t f_size)
{
    if (same_lengths(t_size, f_size) && t_size > 0)
        std::memcpy(result, *mask ? t : f, static_cast<std::size_t>(t_size));
}

RZV_CDECL void *f_malloc(const std::int64_t *size)
{
    rzv::ensure_started();
    if (*size < 1 || *size > largest_request)
        return nullptr;
    return rzv_lca.storage_get(&quiet_storage, static_cast<std::int32_t>(static_cast<std::uint32_t>(*size)));
}

RZV_CDECL void f_free(void *const *block)
{
    rzv::ensure_started();
    rzv_lca.storage_free(&quiet_storage, *block);
}

RZV_CDECL std::int32_t f_assct(const void *block)
{
    return associated(*static_cast<const AssociatedBlock *>(block));
}
RZV_CDECL std::int64_t f_assct8(const void *block)
{
    return associated(*static_cast<const AssociatedBlock *>(block));
}

RZV_CDECL std::int32_t f_sintk(const std::int32_t *r) { return int_kind(*r); }
RZV_CDECL std::int64_t f_sintkj(const std::int64_t *r)
{
    if (*r < 0)
        return 1;
    return *r > UINT32_MAX ? -1 : int_kind(*r);
}

RZV_CDECL std::int32_t f_sralk(const void *p, const void *r, const std::uint8_t *ptype, const std::uint8_t *rtype)
{
    return real_kind(p, r, ptype, rtype);
}
RZV_CDECL std::int64_t f_sralkj(const void *p, const void *r, const std::uint8_t *ptype, const std::uint8_t *rtype)
{
    return real_kind(p, r, ptype, rtype);
}

} // extern "C"
