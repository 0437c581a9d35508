// TRUNC, ROUND and SIGN: run-time calls, the REAL(8) truncation and
// rounding by integer operations on the value's two words or by the x87
// with the rounding control set to chop, and SIGN by conditional moves or
// branches.
#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_conversion.h"
#include "back/constant_slots.h"
#include "il/constant_fold.h"

#include <cstdint>
#include <cstring>

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr std::uint32_t kFAint = 28, kFDint = 29, kGQint = 30, kFAnint = 31, kFDnint = 32, kGQnint = 33,
                        kFSign = 41, kFIsign = 42, kFDsign = 43, kGQsign = 44, kFJsign = 380;

Cnt* u4(std::uint32_t v) { return il::make_il_constant(kU4, 0, v); }
Cnt* i4(std::int32_t v) { return il::make_il_constant(kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v)); }
Cnt* r8_words(std::uint32_t high, std::uint32_t low) {
    std::uint32_t words[2] = {low, high};
    Cnt* c = il::make_r8_constant(words);
    back::allocate_constant_slot(c);
    return c;
}

// The unbiased exponent of a REAL(8) high-order word, as an INTEGER(4) PRG.
Record* exponent_of(Record* high) {
    Record* field = IE_CreateTemp(kU4);
    IE_GenAnd(kU4, field, high, u4(0x7ff00000));
    Record* shifted = IE_CreateTemp(kU4);
    IE_GenShiftRightLogical(kU4, shifted, field, u4(20));
    Record* biased = IE_NewPrg(kI4);
    if (ie_settings().words64) IE_ConvertMove(biased, shifted);
    else IE_ConvertInteger(biased, shifted);
    Record* e = IE_NewPrg(kI4);
    IE_GenSub(kI4, e, biased, i4(1023));
    return e;
}

// value = (value SRL count) SLL count.
Record* clear_low_bits(Record* value, Record* count) {
    Record* down = IE_CreateTemp(kU4);
    IE_GenShiftRightLogical(kU4, down, value, count);
    Record* up = IE_CreateTemp(kU4);
    IE_GenShiftLeft(kU4, up, down, count);
    return up;
}

// negative = -p: umin with the switch u, else 0 - p.
void real_negate(ValueTypeCode t, Record* negative, Record* p, Record* zero) {
    if (ie_switches().u) {
        ie_state().forced_type = t;
        IE_Gen(3, mop::kUmin, negative, p);
    } else {
        ie_state().forced_type = t;
        IE_Gen(4, mop::kSub, negative, zero, p);
    }
}

void call_routine(std::uint32_t code, Record* d, std::initializer_list<Record*> values, bool by_value) {
    il::Aad* args = by_value ? IE_ArgsByValue(d, values) : IE_ArgsByReference(d, d->type, values);
    IE_CallRoutine(3, d, IE_Helper(code), args);
}

void round_or_trunc_call(std::uint32_t code, Record* d, Record* s) {
    call_routine(code, d, {s}, ie_settings().managed);
}

// |A| in a new PRG, or A itself when it is a constant above zero (a zero may be -0.0).
Record* magnitude(ValueTypeCode t, Record* a) {
    Record* p = IE_NewPrg(t);
    if (IE_isPositive(a) && !il::constant_equals_zero(static_cast<const Cnt*>(a))) IE_Move(p, a);
    else IE_GenRealAbs(t, p, a);
    return p;
}

// The word of a REAL(4) or REAL(8) value that holds its sign bit, so that
// a negative zero counts as negative.
Record* sign_word(ValueTypeCode t, Record* b) {
    Var* v = IE_ScratchVar(t);
    IE_Store(t, v, IE_InRegisterOwnType(b));
    Record* word = IE_CreateTemp(kI4);
    IE_Load(kI4, word, IE_FrameWord(v, t == kR8 ? 4 : 0, kI4));
    return word;
}

Cnt* real_constant(ValueTypeCode t, double value) {
    Cnt* c;
    if (t == kR4) {
        float f = static_cast<float>(value);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        c = il::make_r4_constant(&bits);
    } else {
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        std::uint32_t words[2] = {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
        c = il::make_r8_constant(words);
    }
    back::allocate_constant_slot(c);
    return c;
}

// ANINT of REAL(4) or REAL(8) under SSE2, as the run-time routine gives it:
// i = the truncation; one up or down when the fraction x - i reaches a half
// (both exact); a zero result keeps x's sign (x * 0). A truncation at the
// bounds of INTEGER(4) (out of range, a NaN, or one step from overflow)
// calls the routine.
void sse2_round(std::uint32_t code, ValueTypeCode t, Record* d, Record* source) {
    Record* x = IE_NewPrg(t);
    IE_Move(x, source);
    Record* i = IE_NewPrg(kI4);
    IE_RealToInt(i, x);
    Gen* to_call = IE_BranchEQ(kI4, nullptr, i, i4(INT32_MIN));
    IE_NewBlock(nullptr);
    to_call = IE_JoinBranches(to_call, IE_BranchEQ(kI4, nullptr, i, i4(INT32_MAX)));
    IE_NewBlock(nullptr);
    Record* whole = IE_CreateTemp(t);
    IE_IntToReal(whole, i);
    Record* fraction = IE_NewPrg(t);
    IE_GenRealSub(t, fraction, x, whole);
    Record* half = IE_ConstantInRegister(real_constant(t, 0.5));
    Gen* not_up = IE_FBranch(1, t, nullptr, fraction, half);
    IE_NewBlock(nullptr);
    IE_GenAdd(kI4, i, i, i4(1));
    Gen* to_result = IE_ForwardGoto();
    IE_NewBlock(not_up);
    Record* minus_half = IE_ConstantInRegister(real_constant(t, -0.5));
    to_result = IE_JoinBranches(to_result, IE_FBranch(3, t, nullptr, fraction, minus_half));
    IE_NewBlock(nullptr);
    IE_GenSub(kI4, i, i, i4(1));
    IE_NewBlock(to_result);
    Record* r = IE_NewPrg(t);
    Gen* nonzero = IE_BranchNE(kI4, nullptr, i, i4(0));
    IE_NewBlock(nullptr);
    IE_GenRealMult(t, r, x, IE_ConstantInRegister(real_constant(t, 0.0)));
    Gen* to_end = IE_ForwardGoto();
    IE_NewBlock(nonzero);
    IE_IntToReal(r, i);
    to_end = IE_JoinBranches(to_end, IE_ForwardGoto());
    IE_NewBlock(to_call);
    round_or_trunc_call(code, r, x);
    IE_NewBlock(to_end);
    IE_Move(d, r);
}

bool sse2_rounding(ValueTypeCode t) {
    const IeSettings& set = ie_settings();
    return set.sse2_level != 0 && !set.managed && !set.words64 && (t == kR4 || t == kR8);
}

}  // namespace

void IE_ExpandTrunc(Gen* gen) {
    Record* d = gen->operand(1);
    Record* s = gen->operand(2);
    if (!d || !s) ie_error(err::kGeneral);
    switch (gen->type) {
        case kR4: round_or_trunc_call(kFAint, d, s); return;
        case kR16: round_or_trunc_call(kGQint, d, s); return;
        case kR8:
            if (ie_switches().dint) IE_InlineDint(d, s);
            else round_or_trunc_call(kFDint, d, s);
            return;
        default: ie_error(0x84001c);
    }
}

void IE_ExpandRound(Gen* gen) {
    Record* d = gen->operand(1);
    Record* s = gen->operand(2);
    if (!d || !s) ie_error(err::kGeneral);
    const IeSwitches& sw = ie_switches();
    switch (gen->type) {
        case kR4:
            if (sse2_rounding(kR4)) sse2_round(kFAnint, kR4, d, s);
            else round_or_trunc_call(kFAnint, d, s);
            return;
        case kR16: round_or_trunc_call(kGQnint, d, s); return;
        case kR8:
            if (sw.dnint || sw.dnint64) IE_InlineDnint(d, s);
            else if (sw.at_dnint) IE_InlineDnintChop(d, s);
            else if (sse2_rounding(kR8)) sse2_round(kFDnint, kR8, d, s);
            else round_or_trunc_call(kFDnint, d, s);
            return;
        default: ie_error(0x840021);
    }
}

void IE_InlineDint(Record* d, Record* source) {
    Record* x = IE_InRegisterOwnType(source);
    Var* v = IE_ScratchVar(kR8);
    IE_Store(kR8, v, x);
    Record* high = IE_NewPrg(kU4);
    IE_Load(kU4, high, IE_FrameWord(v, 4, kU4));
    Record* e = exponent_of(high);
    Record* f = IE_NewPrg(kR8);
    // |x| < 1: a zero of x's sign.
    Gen* whole = IE_BranchGE(kI4, nullptr, e, i4(0));
    IE_NewBlock(nullptr);
    Record* sign = IE_CreateTemp(kU4);
    IE_GenAnd(kU4, sign, high, u4(0x80000000u));
    IE_Store(kU4, IE_FrameWord(v, 4, kU4), sign);
    IE_Store(kU4, IE_FrameWord(v, 0, kU4), il::zero_constant(kU4));
    Gen* zero_to_reload = IE_ForwardGoto();
    // Fraction bits in the high-order word.
    IE_NewBlock(whole);
    Gen* low_fraction = IE_BranchGT(kI4, nullptr, e, i4(20));
    IE_NewBlock(nullptr);
    Record* m = IE_CreateTemp(kI4);
    IE_GenSub(kI4, m, i4(20), e);
    IE_Store(kU4, IE_FrameWord(v, 4, kU4), clear_low_bits(high, m));
    IE_Store(kU4, IE_FrameWord(v, 0, kU4), il::zero_constant(kU4));
    Gen* to_reload = IE_ForwardGoto();
    // Fraction bits in the low-order word only; none above 2^52.
    IE_NewBlock(low_fraction);
    Gen* no_fraction = IE_BranchGT(kI4, nullptr, e, i4(52));
    IE_NewBlock(nullptr);
    Record* b = IE_CreateTemp(kI4);
    IE_GenSub(kI4, b, i4(52), e);
    Record* low = IE_CreateTemp(kU4);
    IE_Load(kU4, low, IE_FrameWord(v, 0, kU4));
    IE_Store(kU4, IE_FrameWord(v, 0, kU4), clear_low_bits(low, b));
    IE_NewBlock(IE_JoinBranches(IE_JoinBranches(zero_to_reload, to_reload), no_fraction));
    IE_Load(kR8, f, v);
    IE_Move(d, f);
}

void IE_InlineDnint(Record* d, Record* source) {
    IeState& st = ie_state();
    if (ie_switches().dnint64) {
        // Rounding through INTEGER(8).
        Record* x = IE_InRegisterOwnType(source);
        Cnt* zero = IE_PlacedZero(kR8);
        Record* half = IE_ConstantInRegister(r8_words(0x3fe00000, 0));
        Record* z = IE_ConstantInRegister(zero);
        Prg* cc = IE_CondCode(kR8);
        st.forced_type = kR8;
        IE_Gen(4, mop::kCmp, cc, x, z);
        Record* r = IE_NewPrg(kR8);
        real_negate(kR8, r, half, z);
        st.forced_type = kR8;
        IE_Gen(4, mop::kMovefge, r, half, cc);
        Record* biased = IE_CreateTemp(kR8);
        IE_GenRealAdd(kR8, biased, x, r);
        Record* i = IE_CreateTemp(kI8);
        IE_Convert(i, kI8, biased, kR8);
        Record* q = IE_NewPrg(kR8);
        IE_Convert(q, kR8, i, kI8);
        Record* size = IE_CreateTemp(kR8);
        IE_GenRealAbs(kR8, size, x);
        Record* big = IE_ConstantInRegister(r8_words(0x43300000, 0));
        st.forced_type = kR8;
        IE_Gen(4, mop::kCmp, cc, size, big);
        st.forced_type = kR8;
        IE_Gen(4, mop::kMovefuge, q, x, cc);
        IE_Move(d, q);
        return;
    }
    // Rounding by integer operations on the two words.
    Record* s = IE_NewPrg(kR8);
    IE_Move(s, source);
    Var* v = IE_ScratchVar(kR8);
    IE_Store(kR8, v, s);
    Record* hi = IE_NewPrg(kU4);
    IE_Load(kU4, hi, IE_FrameWord(v, 4, kU4));
    Record* lo = IE_NewPrg(kU4);
    IE_Load(kU4, lo, IE_FrameWord(v, 0, kU4));
    Record* sign = IE_NewPrg(kU4);
    IE_GenAnd(kU4, sign, hi, u4(0x80000000u));
    Record* e = exponent_of(hi);
    Record* q = IE_NewPrg(kR8);
    Cnt* zero_word = il::zero_constant(kU4);
    // |x| < 1: ±1.0 from 0.5 on, else ±0.0.
    Gen* whole = IE_BranchGE(kI4, nullptr, e, i4(0));
    IE_NewBlock(nullptr);
    Gen* below_half = IE_BranchNE(kI4, nullptr, e, i4(-1));
    IE_NewBlock(nullptr);
    IE_GenOr(kU4, hi, sign, u4(0x3ff00000));
    IE_Move(lo, zero_word);
    Gen* to_store = IE_ForwardGoto();
    IE_NewBlock(below_half);
    IE_Move(hi, sign);
    IE_Move(lo, zero_word);
    to_store = IE_JoinBranches(to_store, IE_ForwardGoto());
    // Infinities and NaNs are their own result.
    IE_NewBlock(whole);
    Gen* finite = IE_BranchNE(kI4, nullptr, e, i4(1024));
    IE_NewBlock(nullptr);
    IE_Move(q, s);
    Gen* to_result = IE_ForwardGoto();
    IE_NewBlock(finite);
    IE_GenAnd(kU4, hi, hi, u4(0x7fffffff));
    Gen* low_word = IE_BranchGE(kI4, nullptr, e, i4(20));
    IE_NewBlock(nullptr);
    // The units bit in the high-order word: add half of it, clear the bits below.
    Record* half = IE_CreateTemp(kI4);
    IE_GenShiftRightArith(kI4, half, i4(0x80000), e);
    IE_GenAdd(kU4, hi, hi, half);
    Record* k = IE_CreateTemp(kI4);
    IE_GenSub(kI4, k, i4(20), e);
    IE_Move(hi, clear_low_bits(hi, k));
    IE_GenOr(kU4, hi, hi, sign);
    IE_Move(lo, zero_word);
    to_store = IE_JoinBranches(to_store, IE_ForwardGoto());
    IE_NewBlock(low_word);
    Gen* no_fraction = IE_BranchGE(kI4, nullptr, e, i4(52));
    IE_NewBlock(nullptr);
    // The units bit in the low-order word; a carry out of it goes into the high-order word.
    Record* count = IE_CreateTemp(kI4);
    IE_GenSub(kI4, count, e, i4(20));
    Record* low_half = IE_CreateTemp(kU4);
    IE_GenShiftRightLogical(kU4, low_half, u4(0x80000000u), count);
    Record* a = IE_NewPrg(kU4);
    IE_GenAdd(kU4, a, lo, low_half);
    Gen* no_carry = IE_BranchLE(kU4, nullptr, lo, a);
    IE_NewBlock(nullptr);
    IE_GenAdd(kU4, hi, hi, u4(1));
    IE_NewBlock(no_carry);
    Gen* not_twenty = IE_BranchNE(kI4, nullptr, e, i4(20));
    IE_NewBlock(nullptr);
    IE_Move(lo, zero_word);
    Gen* to_sign = IE_ForwardGoto();
    IE_NewBlock(not_twenty);
    Record* b = IE_CreateTemp(kI4);
    IE_GenSub(kI4, b, i4(52), e);
    IE_Move(lo, clear_low_bits(a, b));
    IE_NewBlock(IE_JoinBranches(to_sign, no_fraction));
    IE_GenOr(kU4, hi, hi, sign);
    IE_NewBlock(to_store);
    IE_Store(kU4, IE_FrameWord(v, 4, kU4), hi);
    IE_Store(kU4, IE_FrameWord(v, 0, kU4), lo);
    IE_Load(kR8, q, v);
    IE_NewBlock(to_result);
    IE_Move(d, q);
}

void IE_InlineDnintChop(Record* d, Record* source) {
    IeState& st = ie_state();
    Record* x = IE_InRegisterOwnType(source);
    Cnt* zero = IE_PlacedZero(kR8);
    Record* plus_half = IE_ConstantInRegister(r8_words(0x3fe00000, 0));
    Record* r = IE_NewPrg(kR8);
    IE_LoadConstant(r, r8_words(0xbfe00000u, 0));
    Record* s = IE_ConstantInRegister(zero);
    Prg* cc = IE_CondCode(kI4);
    st.forced_type = kR8;
    IE_Gen(4, mop::kFcmpi, cc, x, s);
    st.forced_type = kR8;
    IE_Gen(4, mop::kMovefge, r, plus_half, cc);
    // The control word with the rounding control set to chop, for the sum
    // too: rounded to nearest, x + 0.5 can reach the next whole number
    // (0.49999999999999994 + 0.5 is 1.0, so is 2**52 + 1 + 0.5 the even
    // 2**52 + 2); chopped, it stays below it.
    Var* w1 = IE_ScratchVar(kU2);
    IE_Gen(2, mop::kNstcw, IE_FrameWord(w1, 0, kU2));
    Record* word = IE_CreateTemp(kU4);
    IE_ConvertMove(word, w1);
    Var* w2 = IE_ScratchVar(kU4);
    IE_GenOr(kU4, w2, word, u4(0xC00));
    IE_Gen(2, mop::kLdcw, IE_FrameWord(w2, 0, kU4));
    Record* sum = IE_CreateTemp(kR8);
    IE_GenRealAdd(kR8, sum, x, r);
    Record* v = IE_NewPrg(kR8);
    st.forced_type = kR8;
    IE_Gen(3, mop::kRound, v, sum);
    IE_Gen(2, mop::kLdcw, IE_FrameWord(w1, 0, kU2));
    // A zero is its own result (-0.0 + 0.5 would round to +0.0).
    Prg* zero_cc = IE_CondCode(kI4);
    st.forced_type = kR8;
    IE_Gen(4, mop::kFcmpi, zero_cc, x, s);
    st.forced_type = kR8;
    IE_Gen(4, mop::kMovefeq, v, x, zero_cc);
    if (IE_isRegister(d)) IE_Move(d, v);
    else IE_Store(kR8, d, v);
}

void IE_ExpandSign(Gen* gen) {
    Record* d = gen->operand(1);
    Record* b = gen->operand(2);  // the sign
    Record* a = gen->operand(3);  // the magnitude
    if (!d || !a || !b) ie_error(err::kGeneral);
    ValueTypeCode t = gen->type;
    const IeSettings& set = ie_settings();
    IeState& st = ie_state();
    if (set.managed) {
        std::uint32_t code = 0;
        if (t == kI1 || t == kI2 || t == kI4) code = kFIsign;
        else if (t == kI8) code = kFJsign;
        else if (t == kR4) code = kFSign;
        else if (t == kR8) code = kFDsign;
        else ie_error(err::kUnsupported);
        call_routine(code, d, {a, b}, false);
        return;
    }
    std::uint32_t caps = caps_of(t);
    if (set.imovecc && (t == kI1 || ((caps & cap::kSigned) && (caps & 0x400)))) {
        Record* x = IE_InRegisterOwnType(a);
        Record* y = b;
        ValueTypeCode w = t;
        if (t == kI1) {
            w = kI4;
            x = IE_CreateTemp(kI4);
            IE_ConvertInteger(x, IE_InRegisterOwnType(a));
            y = IE_CreateTemp(kI4);
            IE_ConvertInteger(y, IE_InRegisterOwnType(b));
        }
        Record* signs = IE_CreateTemp(w);
        IE_GenExor(w, signs, x, y);
        Record* m = IE_NewPrg(w);
        IE_GenIntNegate(w, m, x);
        Prg* cc = IE_CondCode(kI4);
        st.forced_type = w;
        IE_Gen(4, mop::kCmp, cc, signs, il::zero_constant(y->type));
        st.forced_type = w;
        IE_Gen(4, mop::kMovege, m, x, cc);
        if (t == kI1) IE_ConvertMove(d, m);
        else IE_Move(d, m);
        return;
    }
    // REAL signs are tested on the sign bit (a negative zero is negative), by a branch.
    switch (t) {
        // The run time's f_jsign takes its operands by reference.
        case kI8: IE_CallByReference(kFJsign, d, {a, b}); return;
        case kI1: case kI2: case kI4: {
            Record* p = IE_NewPrg(d->type);
            IE_Move(p, a);
            Record* signs = IE_CreateTemp(t);
            IE_GenExor(t, signs, p, b);
            Gen* keep = IE_BranchGE(t, nullptr, signs, il::zero_constant(b->type));
            IE_NewBlock(nullptr);
            IE_GenSub(t, p, il::zero_constant(t), p);
            IE_NewBlock(keep);
            IE_Move(d, p);
            return;
        }
        case kR4: case kR8: {
            Record* f = magnitude(t, a);
            Gen* keep = IE_BranchGE(kI4, nullptr, sign_word(t, b), i4(0));
            IE_NewBlock(nullptr);
            Record* zero = nullptr;
            if (!ie_switches().u) {
                IE_PlacedZero(t);
                zero = IE_ConstantInRegister(il::zero_constant(t));
            }
            real_negate(t, f, f, zero);
            IE_NewBlock(keep);
            IE_Move(d, f);
            return;
        }
        case kR16: call_routine(kGQsign, d, {a, b}, true); return;
        default: ie_error(0x84008d);
    }
}

}  // namespace rzq::back::ie
