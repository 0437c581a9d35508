#include "front/const/trip_count.h"

#include "front/const/convert.h"
#include "front/const/fold.h"
#include "front/const/literals.h"

namespace rzq::front {

namespace {

const Cnt* in_type(const Cnt* c, int type) {
    if (c && c->type != type) return convert_constant(c, type, 0, nullptr, nullptr, 0);
    return c;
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
