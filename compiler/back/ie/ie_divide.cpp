// DIV and MOD: shifts with a sign correction for powers of two, the machine
// divide that yields quotient and remainder, run-time routines for split
// 8-byte values and REAL(16), and the guarded floating divide.
#include <cstdio>

#include "back/ie/ie_arithmetic.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/constant_convert.h"
#include "il/constant_fold.h"

namespace rzq::back::ie {

using namespace il::type;

bool ie_fdiv_guard = false;

namespace {

constexpr std::uint32_t kFAjdj = 321, kFModj = 346, kGAqdq = 534, kFdiv = 672;

bool integer_type(ValueTypeCode t) { return t >= kI1 && t <= kU8; }
bool unsigned_type(ValueTypeCode t) { return t >= kU1 && t <= kU8; }
bool signed_type(ValueTypeCode t) { return t >= kI1 && t <= kI8; }
bool held_as_halves(ValueTypeCode t) { return ie_settings().split && (caps_of(t) & cap::kHalves); }
int bits_of(ValueTypeCode t) { return 8 * il::type_property_table[t].size; }

std::uint64_t value_of(const Cnt* c) {
    if (il::type_property_table[c->type].size <= 4) return c->word(0);
    return c->word_pair();
}

// The working type of the power-of-two forms.
ValueTypeCode working_type(ValueTypeCode t) { return t == kI8 ? kI8 : kI4; }

// The value in type t: a constant converted, else converted into a new slot.
Record* in_type(Record* v, ValueTypeCode t) {
    if (v->type == t) return v;
    if (is_kind(v, il::kind::kCnt)) return il::convert_il_constant(t, static_cast<Cnt*>(v));
    Record* r = IE_CreateTemp(t);
    IE_Convert(r, t, IE_InRegister(v), v->type);
    return r;
}

Cnt* count(int k) { return il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k)); }

// The sign mask of x in type t: -1 for a negative x, else 0.
Record* sign_mask(Record* x, ValueTypeCode t) {
    const driver::OptionBlock* ob = ie_state().unit_options;
    if (t == kI4 && ob && ob->target_processor[0] == '5') {
        Record* high = IE_CreateTemp(kI4);
        IE_Convert(IE_CreateCTD(kI8, IE_InRegister(x), high), kI8, IE_InRegister(x), kI4);
        return high;
    }
    Record* m = IE_CreateTemp(t);
    IE_GenShiftRightArith(t, m, x, count(bits_of(t) - 1));
    return m;
}

// s = x - m for a divisor of magnitude 2, else (m AND (magnitude - 1)) + x.
Record* biased_dividend(ValueTypeCode t, Record* x, Record* m, int k, Cnt* magnitude_less_one) {
    Record* s = IE_CreateTemp(t);
    if (k == 1) {
        IE_GenSub(t, s, x, m);
        return s;
    }
    Record* a = IE_CreateTemp(t);
    IE_GenAnd(t, a, m, magnitude_less_one);
    IE_GenAdd(t, s, a, x);
    return s;
}

void into_result(Record* d, Record* r) {
    if (d->type == r->type)
        IE_Move(d, r);
    else
        IE_ConvertMove(d, r);
}

void call_by_value(std::uint32_t entry, Record* d, Record* a, Record* b) {
    il::Aad* args = IE_ArgsByValue(d, {a, b});
    IE_CallRoutine(3, d, IE_Helper(entry), args);
}

// divmod of the sources in registers into a pair of new slots of the type.
Ctd* divide(ValueTypeCode t, Record* x, Record* y) {
    Ctd* pair = IE_CreateDerivedPair(IE_CreateTemp(t), IE_CreateTemp(t));
    Record* rx = IE_InRegister(x);
    Record* ry = IE_InRegister(y);
    ie_state().forced_type = t;
    IE_Gen(4, mop::kDivmod, pair, rx, ry);
    return pair;
}

Gen* goto_nowhere() {
    ie_state().forced_type = 0;
    return IE_Gen(2, mop::kGoto, nullptr);
}

Oud* chain_to(Gen* g) { return static_cast<Oud*>(static_cast<Record*>(g)); }

}  // namespace

int IE_isPositive(const Record* op) {
    IE_value_failed = false;
    if (!is_kind(op, il::kind::kCnt)) {
        IE_value_failed = true;
        return 0;
    }
    auto* c = static_cast<const Cnt*>(op);
    switch (c->type) {
        case kI1:
        case kI2:
        case kI4: return static_cast<std::int32_t>(c->word(0)) >= 0;
        case kI8: return static_cast<std::int32_t>(c->word(1)) >= 0;
        case kU1:
        case kU2:
        case kU4:
        case kU8:
        case kL1:
        case kL2:
        case kL4:
        case kL8: return 1;
        case kR4:
        case kR8:
        case kR16:
        case kR10: return il::constant_equals_zero(c) || il::constant_is_positive(c);
        default: std::fprintf(il::error_stream(), "NG!%s,%d\n", "IE_isPositive", 55); ie_error(err::kBadConstant);
    }
}

int IE_PowerOfTwo(const Cnt* c) {
    auto of_word = [](std::uint32_t w) {
        if (w == 0 || (w & (w - 1)) != 0) return 0;
        int k = 0;
        while ((w >> k) != 1) ++k;
        return k + 1;
    };
    if (il::type_property_table[c->type].size <= 4) return of_word(c->word(0));
    std::uint32_t low = c->word(0), high = c->word(1);
    if (low != 0 && high != 0) return 0;
    if (high == 0) return of_word(low);
    int k = of_word(high);
    return k ? 32 + k : 0;
}

int IE_NegPowerOfTwo(const Cnt* c) {
    std::uint64_t v = value_of(c);
    std::uint64_t n = ~v + 1;
    if (il::type_property_table[c->type].size <= 4)
        return IE_PowerOfTwo(il::make_il_constant(kU4, 0, static_cast<std::uint32_t>(n)));
    return IE_PowerOfTwo(il::make_il_constant(kU8, static_cast<std::uint32_t>(n >> 32), static_cast<std::uint32_t>(n)));
}

void IE_ExpandDiv(Gen* gen) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* x = gen->operand(2);
    Record* y = gen->operand(3);
    std::uint32_t caps = caps_of(t);
    bool managed = ie_settings().managed;
    if (caps & cap::kFloating) {
        IE_GenRealDiv(t, d, x, y);
        return;
    }
    if (((caps & cap::kShiftAdd) || ((caps & cap::kHalves) && !ie_switches().h)) && IE_isConstant(y)) {
        auto* c = static_cast<Cnt*>(y);
        std::int32_t v = IE_GetValue(c);
        if (!IE_value_failed && v == 1) {
            IE_Move(d, x);
            return;
        }
        if (IE_isPositive(c) && !managed) {
            if (IE_PowerOfTwo(c)) {
                IE_DivPowerOfTwo(t, d, x, y);
                return;
            }
        } else if (!managed && signed_type(t) && IE_NegPowerOfTwo(c)) {
            IE_DivNegPowerOfTwo(t, d, x, y);
            return;
        }
    }
    if (held_as_halves(t)) {
        if (t != kI8) ie_error(0x840031);
        IE_CallByReference(kFAjdj, d, {x, y});
        return;
    }
    if (!integer_type(t)) ie_error(0x840053);
    IE_GenInComputeType(t, d, x, y, unsigned_type(t) ? IE_GenUnsignedDiv : IE_GenSignedDiv);
}

void IE_DivPowerOfTwo(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (!is_kind(y, il::kind::kCnt)) ie_error(err::kNotConstant);
    auto* c = static_cast<Cnt*>(y);
    int k = IE_PowerOfTwo(c) - 1;
    if (unsigned_type(type)) {
        if (k <= 0) {
            IE_Move(d, x);
            return;
        }
        IE_GenShiftRightLogical(compute_type(type), d, x, count(k));
        return;
    }
    if (!IE_isPositive(c)) ie_error(0x840013);
    if (k <= 0) {
        IE_Move(d, x);
        return;
    }
    ValueTypeCode t = working_type(x->type);
    Record* v = IE_InRegister(in_type(x, t));
    auto* divisor = static_cast<Cnt*>(in_type(c, t));
    Record* m = sign_mask(v, t);
    Cnt* less_one = IE_IntConstant(t, static_cast<std::int64_t>(value_of(divisor)) - 1);
    Record* s = biased_dividend(t, v, m, k, less_one);
    if (d->type == t) {
        IE_GenShiftRightArith(t, d, s, count(k));
        return;
    }
    Record* q = IE_CreateTemp(t);
    IE_GenShiftRightArith(t, q, s, count(k));
    IE_ConvertMove(d, q);
}

void IE_DivNegPowerOfTwo(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (!signed_type(type)) ie_error(err::kCallCount);
    if (!is_kind(y, il::kind::kCnt)) ie_error(0x84000f);
    int j = IE_NegPowerOfTwo(static_cast<Cnt*>(y)) - 1;
    if (j <= 0) {
        IE_GenIntNegate(type, d, x);
        return;
    }
    ValueTypeCode t = working_type(x->type);
    Record* v = IE_InRegister(in_type(x, t));
    // c = (0 - divisor) - 1, the magnitude less one.
    Cnt* c = IE_IntConstant(t, (std::int64_t{1} << j) - 1);
    Record* m = sign_mask(v, t);
    Record* s = biased_dividend(t, v, m, j, c);
    Record* q = IE_CreateTemp(t);
    IE_GenShiftRightArith(t, q, s, count(j));
    if (d->type == t) {
        IE_GenIntNegate(t, d, q);
        return;
    }
    Record* r = IE_CreateTemp(t);
    IE_GenIntNegate(t, r, q);
    IE_ConvertMove(d, r);
}

void IE_GenUnsignedDiv(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (!ie_switches().uinteger) ie_error(err::kGeneral);
    IE_GenSignedDiv(type, d, x, y);
}

void IE_GenSignedDiv(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (ie_settings().managed) {
        IE_RegisterOperation(mop::kDiv, type, d, x, y);
        return;
    }
    if (type == kI1 || type == kU1) {
        ValueTypeCode wide = type == kI1 ? kI4 : kU4;
        Ctd* pair = divide(wide, in_type(x, wide), in_type(y, wide));
        IE_ConvertMove(d, pair->first);
        return;
    }
    Ctd* pair = divide(d->type, x, y);
    IE_Move(d, pair->first);
}

void IE_GenRealDiv(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (!(caps_of(type) & cap::kFloating)) ie_error(0x840008);
    if (type == kR16) {
        call_by_value(kGAqdq, d, x, y);
        return;
    }
    auto plain = [&]() { IE_RegisterOperation(mop::kDiv, type, d, x, y); };
    if (!ie_fdiv_guard) {
        plain();
        return;
    }
    Var* flag = IE_FindFdivflag();
    Lgs* flag_byte = IE_CreateAXD(0, flag, nullptr, kI1);
    Gen* faulty = IE_BranchNE(kI1, nullptr, flag_byte, il::make_il_constant(kI1, 0, 1));
    IE_BlockAfterBranch(faulty);
    plain();
    Gen* over = goto_nowhere();
    IE_NewBlock(faulty);
    il::Aad* args = IE_ArgsInRegisters({IE_InRegister(x), IE_InRegister(y)});
    IE_CallRoutine(3, d, IE_Helper(kFdiv), args);
    IE_NewBlock(over);
}

void IE_ExpandMod(Gen* gen) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* x = gen->operand(2);
    Record* y = gen->operand(3);
    std::uint32_t caps = caps_of(t);
    if (IE_isConstant(y)) {
        auto* c = static_cast<Cnt*>(y);
        std::int32_t v = IE_GetValue(c);
        bool known = !IE_value_failed;
        if (known && v == 1) {
            IE_Move(d, il::zero_constant(t));
            return;
        }
        if (caps & cap::kSignedWord) {
            if (known && v == -1) {
                IE_Move(d, il::zero_constant(t));
                return;
            }
            if ((IE_isPositive(c) && IE_PowerOfTwo(c)) || (!IE_isPositive(c) && IE_NegPowerOfTwo(c))) {
                IE_ModPowerOfTwo(t, d, x, y);
                return;
            }
        } else if ((caps & cap::kUnsignedWord) && IE_PowerOfTwo(c)) {
            IE_ModUnsignedPowerOfTwo(t, d, x, y);
            return;
        }
    }
    if (held_as_halves(t)) {
        if (t != kI8) ie_error(0x840053);
        IE_CallByReference(kFModj, d, {x, y});
        return;
    }
    if (!integer_type(t)) ie_error(0x840096);
    if (unsigned_type(t)) ie_error(0x840009);
    Gen* done = nullptr;
    if (!IE_isConstant(y) && (ie_switches().mod2 || ie_switches().mod)) {
        Gen* general;
        if (ie_switches().mod2) {
            Cnt* two = il::make_il_constant(t, 0, 2);
            general = IE_BranchNE(t, nullptr, y, two);
            IE_BlockAfterBranch(general);
            IE_ModPowerOfTwo(t, d, x, two);
        } else {
            // Not a power of two: d = 0 or (d AND (d - 1)) != 0.
            Record* divisor = IE_InRegister(y);
            general = IE_BranchEQ(t, nullptr, divisor, il::zero_constant(t));
            IE_BlockAfterBranch(general);
            Record* less_one = IE_CreateTemp(t);
            IE_GenSub(t, less_one, divisor, il::one_constant(t));
            Record* bits = IE_CreateTemp(t);
            IE_GenAnd(t, bits, divisor, less_one);
            general = IE_BranchNE(t, chain_to(general), bits, il::zero_constant(t));
            IE_BlockAfterBranch(general);
            IE_ModPowerOfTwo(t, d, x, divisor);
        }
        done = goto_nowhere();
        IE_NewBlock(general);
    }
    IE_GenSignedMod(t, d, x, y);
    if (done) IE_NewBlock(done);
}

void IE_ModPowerOfTwo(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (!signed_type(type)) ie_error(err::kCallCount);
    ValueTypeCode t = working_type(type);
    if (is_kind(y, il::kind::kCnt) || !ie_switches().mod || held_as_halves(type)) {
        if (!is_kind(y, il::kind::kCnt)) ie_error(err::kNotConstant);
        Record* q = IE_CreateTemp(t);
        if (IE_isPositive(y))
            IE_DivPowerOfTwo(type, q, x, y);
        else
            IE_DivNegPowerOfTwo(type, q, x, y);
        Record* r = IE_CreateTemp(t);
        IE_MultiplyByConstant(t, r, q, in_type(y, t));
        if (d->type == t) {
            IE_GenSub(t, d, in_type(x, t), r);
            return;
        }
        Record* e = IE_CreateTemp(t);
        IE_GenSub(t, e, in_type(x, t), r);
        IE_ConvertMove(d, e);
        return;
    }
    Record* c = IE_NewPrg(t);
    IE_GenSub(t, c, in_type(y, t), il::one_constant(t));
    Record* v = IE_InRegister(in_type(x, t));
    Record* low = v;
    Record* high;
    if (t == kI4) {
        high = IE_CreateTemp(kI4);
        low = IE_CreateTemp(kI4);
        IE_Convert(IE_CreateCTD(kI8, low, high), kI8, v, kI4);
    } else {
        high = IE_CreateTemp(t);
        IE_GenShiftRightArith(t, high, v, count(bits_of(t) - 1));
    }
    // The magnitude, masked; then the dividend's sign restored.
    Record* flipped = IE_CreateTemp(t);
    IE_GenExor(t, flipped, low, high);
    Record* magnitude = IE_CreateTemp(t);
    IE_GenSub(t, magnitude, flipped, high);
    Record* b = IE_NewPrg(t);
    IE_GenAnd(t, b, magnitude, c);
    Gen* zero = IE_BranchEQ(t, nullptr, b, il::zero_constant(t));
    IE_BlockAfterBranch(zero);
    Record* signed_back = IE_CreateTemp(t);
    IE_GenExor(t, signed_back, b, high);
    IE_GenSub(t, b, signed_back, high);
    IE_NewBlock(zero);
    into_result(d, b);
}

void IE_ModUnsignedPowerOfTwo(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (caps_of(type) & cap::kSigned) ie_error(0x840009);
    auto* c = static_cast<Cnt*>(y);
    if (value_of(c) == 1) ie_error(0x840010);
    ValueTypeCode w = compute_type(type);
    IE_GenAnd(w, d, x, IE_IntConstant(w, static_cast<std::int64_t>(value_of(c) - 1)));
}

void IE_GenSignedMod(ValueTypeCode type, Record* d, Record* x, Record* y) {
    if (ie_settings().managed) {
        IE_RegisterOperation(mop::kMod, type, d, x, y);
        return;
    }
    if (type == kI1 || type == kI2) {
        Ctd* pair = divide(kI4, in_type(x, kI4), in_type(y, kI4));
        IE_ConvertMove(d, pair->second);
        return;
    }
    Ctd* pair = divide(d->type, x, y);
    IE_Move(d, pair->second);
}

}  // namespace rzq::back::ie
