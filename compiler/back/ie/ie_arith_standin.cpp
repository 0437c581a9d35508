// Stand-in real arithmetic: one machine operation on registers.
#include "back/ie/ie_arith_standin.h"

namespace rzq::back::ie {

namespace {

Record* in_register(Record* v) {
    if (IE_isRegister(v)) return v;
    Record* r = IE_CreateTemp(v->type);
    IE_LoadReg(r, v);
    return r;
}

void real_operation(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (type == il::type::kR16 || !il::type_in_class(type, il::type_class::kReal)) ie_error(err::kRealQuadRegister);
    Record* ra = in_register(a);
    Record* rb = b ? in_register(b) : nullptr;
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    ie_state().forced_type = type;
    if (rb) IE_Gen(4, opcode, target, ra, rb);
    else IE_Gen(3, opcode, target, ra);
    if (target != d) IE_StoreReg(d, target);
}

}  // namespace

void IE_GenRealAdd(ValueTypeCode type, Record* d, Record* a, Record* b) { real_operation(mop::kAdd, type, d, a, b); }
void IE_GenRealSub(ValueTypeCode type, Record* d, Record* a, Record* b) { real_operation(mop::kSub, type, d, a, b); }
void IE_GenRealAbs(ValueTypeCode type, Record* d, Record* s) { real_operation(mop::kAbs, type, d, s, nullptr); }
void IE_GenRealMult(ValueTypeCode type, Record* d, Record* a, Record* b) { real_operation(mop::kMult, type, d, a, b); }
void IE_GenRealDiv(ValueTypeCode type, Record* d, Record* a, Record* b) { real_operation(mop::kDiv, type, d, a, b); }

void IE_GenSignedMod(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (ie_settings().split && (caps_of(type) & cap::kHalves)) ie_error(err::kPairTypes);
    Record* ra = in_register(a);
    Record* rb = in_register(b);
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    ie_state().forced_type = type;
    IE_Gen(4, mop::kMod, target, ra, rb);
    if (target != d) IE_StoreReg(d, target);
}

int IE_isPositive(const Record* op) {
    if (!is_kind(op, il::kind::kCnt)) return 0;
    auto* c = static_cast<const Cnt*>(op);
    int size = il::type_property_table[c->type].size;
    if (il::type_in_class(c->type, il::type_class::kReal)) {
        int top = c->type == il::type::kR4 ? 0 : c->type == il::type::kR8 ? 1 : c->type == il::type::kR16 ? 3 : 2;
        std::uint32_t w = c->word(top);
        if (c->type == il::type::kR10) w <<= 16;  // the sign is bit 15 of the top word
        return (w & 0x80000000u) == 0;
    }
    if (size == 8) return (c->word(1) & 0x80000000u) == 0;
    return static_cast<std::int32_t>(c->word(0)) >= 0 || !(caps_of(c->type) & cap::kSigned);
}

}  // namespace rzq::back::ie
