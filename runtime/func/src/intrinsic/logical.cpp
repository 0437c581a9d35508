// ALL, ANY and COUNT of LOGICAL arrays of every kind, with DIM.
#include "intrinsic_lib.h"
#include "reduction_walk.h"

using namespace rzv::intrinsic;

namespace {

template <class L> bool truth(const char *p)
{
    L v;
    std::memcpy(&v, p, sizeof v);
    return v != 0;
}

template <class L> void store_logical(char *p, bool v)
{
    L t = v ? 1 : 0;
    std::memcpy(p, &t, sizeof t);
}

// ALL (decide = false) and ANY (decide = true): the first element whose
// truth equals decide settles the result.
template <class L, bool decide> struct Decide {
    bool v;
    void init() { v = !decide; }
    void step(const char *p)
    {
        if (truth<L>(p) == decide)
            v = decide;
    }
    bool stopped() const { return v == decide; }
    void store(char *p) const { store_logical<L>(p, v); }
};

template <class L, class C> struct Count {
    C v;
    void init() { v = 0; }
    void step(const char *p)
    {
        if (truth<L>(p))
            v = static_cast<C>(v + 1);
    }
    void store(char *p) const { std::memcpy(p, &v, sizeof v); }
};

enum class Op { all, any, count };

template <class L> void run(Op op, bool long_count, const Shape &s, const ArrayArgumentRecord &mask, char *out,
                            std::uint32_t elen, int inner, bool per_slot)
{
    switch (op) {
    case Op::all:
        walk<Decide<L, false>>(s, mask, nullptr, out, elen, inner, per_slot);
        break;
    case Op::any:
        walk<Decide<L, true>>(s, mask, nullptr, out, elen, inner, per_slot);
        break;
    case Op::count:
        if (long_count)
            walk<Count<L, std::uint64_t>>(s, mask, nullptr, out, elen, inner, per_slot);
        else
            walk<Count<L, std::uint32_t>>(s, mask, nullptr, out, elen, inner, per_slot);
        break;
    }
}

void logical_reduction(void **block, Op op)
{
    static const char *const names[] = {"ALL", "ANY", "COUNT"};
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    auto &mask = *static_cast<const ArrayArgumentRecord *>(block[1]);
    const auto *dim = static_cast<const std::int32_t *>(block[2]);
    Shape s{};
    bool empty = read_shape(mask, s);
    if (dim && (*dim < 1 || *dim > s.rank)) {
        report(1377, names[static_cast<int>(op)], "MASK");
        if (s.rank != 1)
            empty_result(result);
        return;
    }
    if (!is_logical(mask.type_code))
        return;
    bool long_count = op == Op::count && result.type_code == t_int8;
    std::uint32_t elen = op == Op::count ? (long_count ? 8 : 4) : element_length_of(mask.type_code);
    bool has_dim = dim && s.rank != 1;
    int k = has_dim ? *dim - 1 : -1;
    char *out = static_cast<char *>(result.data_address);
    if (empty) {
        std::int64_t slots = 1;
        if (has_dim)
            for (int i = 0; i < s.rank; ++i)
                if (i != k)
                    slots *= s.ext[i];
        // The empty value: true for ALL, false for ANY, 0 for COUNT.
        for (std::int64_t n = 0; n < slots; ++n, out += elen) {
            std::memset(out, 0, elen);
            if (op == Op::all)
                *out = 1;
        }
    } else {
        int inner = s.rank == 0 ? -1 : (has_dim ? k : 0);
        switch (mask.type_code) {
        case t_logical1: run<std::uint8_t>(op, long_count, s, mask, out, elen, inner, has_dim); break;
        case t_logical2: run<std::uint16_t>(op, long_count, s, mask, out, elen, inner, has_dim); break;
        case t_logical4: run<std::uint32_t>(op, long_count, s, mask, out, elen, inner, has_dim); break;
        default: run<std::uint64_t>(op, long_count, s, mask, out, elen, inner, has_dim); break;
        }
    }
    if (has_dim)
        write_result_shape(result, s, k, elen);
}

} // namespace

extern "C" RZV_CDECL void f_all(void **block)
{
    logical_reduction(block, Op::all);
}

extern "C" RZV_CDECL void f_any(void **block)
{
    logical_reduction(block, Op::any);
}

extern "C" RZV_CDECL void f_count(void **block)
{
    logical_reduction(block, Op::count);
}
