// BCLR, BSET and BTEST: the machine bit instructions where the type allows,
// else an AND or OR with a mask; the bit test as a shift and an AND with 1.
#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_conversion.h"
#include "il/constant_convert.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {


Cnt* converted(ValueTypeCode t, Record* c) {
    auto* k = static_cast<Cnt*>(c);
    return k->type == t ? k : il::convert_il_constant(t, k);
}

std::uint64_t mask_bits(ValueTypeCode t) {
    int bits = 8 * il::type_property_table[t].size;
    return bits >= 64 ? ~0ull : (1ull << bits) - 1;
}

// The sign bit of the narrow type, which a mask made in the wider type does not cover.
bool sign_bit_of(ValueTypeCode t, std::int32_t n) {
    return (t == kI1 && n == 7) || (t == kI2 && n == 15) || (t == kI4 && n == 31 && ie_settings().words64);
}

void bit_operation(bool set, ValueTypeCode type, Record* d, Record* value, Record* bit) {
    ValueTypeCode w = compute_type(type);
    bool constant_bit = is_kind(bit, il::kind::kCnt);
    if (w == type && !ie_settings().managed && (type == kI2 || type == kI4)) {
        Record* v = IE_InRegister(value);
        Record* b = constant_bit ? bit : IE_InRegister(bit);
        Record* target = IE_ResultRegister(d);
        ie_state().forced_type = type;
        IE_Gen(4, set ? mop::kBset : mop::kBclr, target, v, b);
        IE_FinishResult(d, target);
        return;
    }
    Record* mask;
    std::int32_t n = 0;
    if (constant_bit) {
        n = IE_GetValue(converted(w, bit));
        std::uint64_t one = n >= 0 && n < 64 ? 1ull << n : 0;
        std::uint64_t m = (set ? one : ~one) & mask_bits(w);
        mask = IE_IntConstant(w, static_cast<std::int64_t>(m));
    } else {
        Record* q = IE_CreateTemp(w);
        IE_GenShiftLeft(w, q, il::one_constant(w), bit);
        if (set) {
            mask = q;
        } else {
            mask = IE_CreateTemp(w);
            IE_GenNot(w, mask, q);
        }
    }
    auto op = set ? IE_GenOr : IE_GenAnd;
    if (w == type) {
        op(type, d, value, mask);
        return;
    }
    if (constant_bit && !sign_bit_of(type, n)) {
        op(type, d, value, converted(type, mask));
        return;
    }
    Record* q = IE_CreateTemp(w);
    op(w, q, value, mask);
    IE_ConvertMove(d, q);
}

}  // namespace

void IE_GenBitClear(ValueTypeCode type, Record* d, Record* value, Record* bit) {
    bit_operation(false, type, d, value, bit);
}
void IE_GenBitSet(ValueTypeCode type, Record* d, Record* value, Record* bit) {
    bit_operation(true, type, d, value, bit);
}

void IE_ExpandBclr(Gen* gen) {
    if (!is_kind(gen->operand(3), il::kind::kCnt)) ie_error(0x840013);
    IE_GenBitClear(gen->type, gen->operand(1), gen->operand(2), gen->operand(3));
}

void IE_ExpandBset(Gen* gen) {
    if (!is_kind(gen->operand(3), il::kind::kCnt)) ie_error(0x840016);
    IE_GenBitSet(gen->type, gen->operand(1), gen->operand(2), gen->operand(3));
}

void IE_ExpandBtest(Gen* gen) {
    Record* d = gen->operand(1);
    Record* value = gen->operand(2);
    Record* bit = gen->operand(3);
    bool managed = ie_settings().managed;
    if (gen->type != d->type) ie_error(0x840025);
    if (managed && d->type != kL1) ie_error(0x84002a);
    if (!managed && d->type != kL4 && d->type != kL8) ie_error(err::kTableIndex);
    if (!is_kind(bit, il::kind::kCnt)) ie_error(0x840033);
    ValueTypeCode w = compute_type(value->type);
    Cnt* count = converted(managed ? kI4 : w, bit);
    // Loads read the gen's type, the result's: the value is loaded in its own.
    if (!IE_isRegister(value) && !is_kind(value, il::kind::kCnt) && value->type != gen->type) {
        Record* loaded = IE_CreateTemp(w);
        IE_Load(value->type, loaded, value);
        value = loaded;
    }
    Record* r = IE_CreateTemp(w);
    IE_GenShiftRightLogical(w, r, value, count);
    Record* s = IE_CreateTemp(w);
    IE_GenAnd(w, s, r, il::one_constant(w));
    if (d->type == kL1)
        IE_ConvertMove(d, s);
    else if (d->type == kL4 && (value->type == kI8 || value->type == kU8))
        IE_NarrowFrom8(d, s);
    else
        IE_ConvertInteger(d, s);
}

}  // namespace rzq::back::ie
