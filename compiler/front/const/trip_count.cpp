#include "front/const/trip_count.h"

#include "front/const/convert.h"
#include "front/const/fold.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"

#include <cstdint>

namespace rzq::front {

namespace {

const Cnt* in_type(const Cnt* c, int type) {
    if (c && c->type != type) return convert_constant(c, type, 0, nullptr, nullptr, 0);
    return c;
}

// The count of an INTEGER loop, worked on the distance in unsigned 64 bits
// so that end - start need not fit the type: false when the stride is 0 or
// the count exceeds the type.
bool integer_count(const Cnt* start, const Cnt* end, const Cnt* stride, int type, Cnt** out) {
    const std::int64_t first = integer_value(start), last = integer_value(end), step = integer_value(stride);
    if (step == 0) return false;
    std::uint64_t quotient = 0;
    const bool runs = step > 0 ? last >= first : last <= first;
    if (runs) {
        const auto distance = step > 0 ? static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first)
                                       : static_cast<std::uint64_t>(first) - static_cast<std::uint64_t>(last);
        const auto size = step > 0 ? static_cast<std::uint64_t>(step) : 0 - static_cast<std::uint64_t>(step);
        quotient = distance / size;
        const int bits = type == kInteger1 ? 8 : type == kInteger2 ? 16 : type == kInteger4 ? 32 : 64;
        if (quotient >= (std::uint64_t{1} << (bits - 1)) - 1) return false;
    }
    const std::uint64_t count = runs ? quotient + 1 : 0;
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count >> 32)};
    *out = make_constant(type, 0, words);
    return true;
}

}  // namespace

int constant_do_trip_count(Cnt** out, const Cnt* start, const Cnt* end, const Cnt* stride, int type,
                           const void* position, int mode) {
    (void)position;
    (void)mode;
    start = in_type(start, type);
    end = in_type(end, type);
    stride = in_type(stride, type);
    if (!start || !end || !stride) return 1;
    if (type >= kInteger1 && type <= kInteger8) return integer_count(start, end, stride, type, out) ? 0 : 1;
    Cnt* span = nullptr;
    Cnt* widened = nullptr;
    Cnt* count = nullptr;
    if (fold_operation(&span, end, start, kOpSubtract, nullptr, 0) != 0 ||
        fold_operation(&widened, span, stride, kOpAdd, nullptr, 0) != 0 ||
        fold_operation(&count, widened, stride, kOpDivide, nullptr, 0) != 0)
        return 1;
    const std::uint32_t zero[8] = {};  // wide enough for REAL(16)
    Cnt* nothing = make_constant(type, 0, zero);
    Cnt* positive = nullptr;
    if (!compare_constants(&positive, count, nothing, kOpGt)) return 1;
    *out = positive->word(0) ? count : nothing;
    return 0;
}

}  // namespace rzq::front
