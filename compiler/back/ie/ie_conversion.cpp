// CONV: each pair of source and result types becomes a register move, an
// extending or narrowing move, a machine conversion, an inline x87 or SSE2
// sequence or a run-time call; CHAR and ICHAR between a CHARACTER(1)
// storage reference and an integer.
#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_conversion.h"
#include "back/constant_slots.h"
#include "il/binary128.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

// Run-time entries.
constexpr std::uint32_t kGIqint = 4, kGSnglq = 9, kGDbleq = 12, kGQext = 14, kGQfloat = 15, kGQextd = 16,
                        kFChara = 163, kFIchara = 164, kFJint = 382, kGAqcj = 656, kFJdint = 701, kGAjcq = 702,
                        kFtolSingle = 513, kFtolOther = 514, kFtol8Single = 660, kFtol8Other = 661,
                        kU8ToR4 = 657, kU8ToR8 = 658, kU8ToR16 = 659, kR4ToU8 = 663,
                        kR8ToU8 = 664, kR16ToU8 = 665;

bool is_real(ValueTypeCode t) { return t == kR4 || t == kR8 || t == kR16 || t == kR10; }
bool is_eight(ValueTypeCode t) { return t == kI8 || t == kU8 || t == kL8; }
bool small_unsigned(ValueTypeCode t) { return t == kU1 || t == kU2 || t == kL1 || t == kL2; }
bool unsigned4(ValueTypeCode t) { return t == kU4 || t == kL4; }
bool unsigned8(ValueTypeCode t) { return t == kU8 || t == kL8; }
bool at_most_4(ValueTypeCode t) {
    return t == kI1 || t == kI2 || t == kI4 || t == kU1 || t == kU2 || t == kU4 || t == kL1 || t == kL2 ||
           t == kL4;
}
int size_of(ValueTypeCode t) { return il::type_property_table[t].size; }

Record* target_of(Record* d) { return IE_isRegister(d) ? d : IE_CreateTemp(d->type); }
void finish(Record* d, Record* r) {
    if (r != d) IE_Store(d->type, d, r);
}

// The machine conversion with both operands in registers.
void machine_conv(Record* d, Record* s) {
    Record* from = IE_InRegisterOwnType(s);
    Record* to = target_of(d);
    IE_Convert(to, d->type, from, s->type);
    finish(d, to);
}

// The store into the narrower format does the rounding. The frame slot is
// VOLATILE so that no later phase hands the stored value on unrounded.
void round_through_memory(Record* d, Record* s) {
    Record* from = IE_InRegisterOwnType(s);
    if (IE_isRegister(d)) {
        Var* v = IE_ScratchVar(d->type);
        v->flags |= il::var_flag::kVolatile;
        IE_Store(d->type, v, from);
        IE_Load(d->type, d, v);
    } else {
        IE_Store(d->type, d, from);
    }
}

// A value moved on by IE_Move when the types agree, else converted.
void deliver(Record* d, Record* v) {
    if (d->type == v->type) IE_Move(d, v);
    else machine_conv(d, v);
}

void mode_dependent(Record* d, Record* s) {
    if (ie_settings().words64) IE_ConvertMove(d, s);
    else IE_ConvertInteger(d, IE_InRegisterOwnType(s));
}

void integer_convert(Record* d, Record* s) { IE_ConvertInteger(d, IE_InRegisterOwnType(s)); }

// Small integer sources go to reals through INTEGER(4).
void through_i4_to_real(Record* d, Record* s) {
    Record* t = IE_CreateTemp(kI4);
    IE_ConvertInteger(t, IE_InRegisterOwnType(s));
    if (d->type == kR16) IE_Int4ToQuad(d, t);
    else IE_IntToReal(d, t);
}

void call_by_value(std::uint32_t code, Record* d, Record* s) {
    IE_CallRoutine(3, d, IE_Helper(code), IE_ArgsByValue(d, {s}));
}
// The widenings into REAL(16) (g_qfloat, g_qext, g_qextd, g_aqcj) take their source by address.
void call_by_reference(std::uint32_t code, Record* d, Record* s) {
    IE_CallRoutine(3, d, IE_Helper(code), IE_ArgsByReference(d, s->type, {s}));
}

std::uint32_t unlisted_pair_error(ValueTypeCode st) {
    switch (st) {
        case kI1: return 0x840064;
        case kI2: return 0x840099;
        case kI4: return 0x8400cc;
        case kI8: return 0x8400eb;
        case kU1: case kL1: return 0x84011b;
        case kU2: case kL2: return 0x840149;
        case kU4: case kL4: return 0x840192;
        case kU8: case kL8: return 0x8401b4;
        case kR4: return 0x8401fd;
        case kR8: return 0x840253;
        case kR16: return 0x8402d9;
        case kR10: return 0x840288;
        default: return 0x840321;
    }
}

// The table of source and result types; false for a pair it does not hold.
bool convert_pair(Record* d, Record* s) {
    ValueTypeCode st = s->type, dt = d->type;
    const IeSettings& set = ie_settings();
    bool small_real = dt == kR4 || dt == kR8 || dt == kR10;
    switch (st) {
        case kI1: case kI2:
            if ((st == kI1 && dt == kI2) || dt == kI4) integer_convert(d, s);
            else if (is_eight(dt) || unsigned4(dt)) mode_dependent(d, s);
            else if (small_unsigned(dt) || (st == kI2 && dt == kI1)) IE_ConvertMove(d, s);
            else if (small_real || dt == kR16) through_i4_to_real(d, s);
            else return false;
            return true;
        case kI4:
            if (dt == kI1 || dt == kI2 || small_unsigned(dt)) IE_ConvertMove(d, s);
            else if (is_eight(dt) || dt == kP8 || unsigned4(dt) || dt == kP4) mode_dependent(d, s);
            else if (small_real) IE_IntToReal(d, s);
            else if (dt == kR16) IE_Int4ToQuad(d, s);
            else return false;
            return true;
        case kI8:
            if (dt == kI1 || dt == kI2 || dt == kI4 || dt == kU1 || dt == kU2 || dt == kU4) IE_NarrowFrom8(d, s);
            else if (unsigned8(dt) || dt == kP8) integer_convert(d, s);
            else if (is_real(dt)) IE_Int8ToReal(d, s);
            else return false;
            return true;
        case kU1: case kL1:
            if (dt == kI1) {
                if (IE_isRegister(d)) IE_ConvertMove(d, s);
                else IE_Store(dt, d, IE_InRegisterOwnType(s));
            } else if (dt == kI2 || dt == kI4 || dt == kU2 || dt == kL2 || unsigned4(dt)) {
                integer_convert(d, s);
            } else if (is_eight(dt)) {
                mode_dependent(d, s);
            } else if (small_real || dt == kR16) {
                through_i4_to_real(d, s);
            } else {
                return false;
            }
            return true;
        case kU2: case kL2:
            if (dt == kI1 || dt == kI2 || dt == kU1 || dt == kL1) IE_ConvertMove(d, s);
            else if (dt == kI4 || unsigned4(dt)) integer_convert(d, s);
            else if (is_eight(dt)) mode_dependent(d, s);
            else if (small_real || dt == kR16) through_i4_to_real(d, s);
            else return false;
            return true;
        case kU4: case kL4:
            if (dt == kI1 || dt == kI2 || small_unsigned(dt)) {
                IE_ConvertMove(d, s);
            } else if (dt == kI4 || dt == kP8 || is_eight(dt)) {
                mode_dependent(d, s);
            } else if (dt == kP4) {
                integer_convert(d, s);
            } else if (small_real) {
                if (!ie_switches().uinteger) ie_error(0x84017a);
                IE_UnsignedToReal(d, s);
            } else if (dt == kR16) {
                ie_error(0x840183);
            } else {
                return false;
            }
            return true;
        case kU8: case kL8:
            if (at_most_4(dt)) IE_NarrowFrom8(d, s);
            else if (dt == kI8 || dt == kP8) integer_convert(d, s);
            else if (is_real(dt)) IE_Unsigned8ToReal(d, s);
            else return false;
            return true;
        case kR4: case kR8: case kR10: case kR16:
            break;
        default: return false;
    }
    // Real sources.
    if (dt == kI1 || dt == kI2 || small_unsigned(dt)) {
        Record* t = IE_CreateTemp(kI4);
        if (st == kR16) IE_QuadToInt4(t, s);
        else IE_RealToInt(t, s);
        IE_ConvertMove(d, t);
    } else if (dt == kI4) {
        if (st == kR16) IE_QuadToInt4(d, s);
        else IE_RealToInt(d, s);
    } else if (dt == kI8) {
        IE_RealToInt8(d, s);
    } else if (unsigned4(dt)) {
        if (st == kR10) ie_error(0x840270);
        if (st == kR16) ie_error(0x8402ab);
        if (!ie_switches().uinteger) ie_error(st == kR4 ? 0x8401d2 : 0x84021a);
        IE_RealToUnsigned(d, s);
    } else if (unsigned8(dt)) {
        IE_RealToUnsigned8(d, s);
    } else if (st == kR4 && (dt == kR8 || dt == kR10)) {
        machine_conv(d, s);
    } else if (st == kR4 && dt == kR16) {
        call_by_reference(kGQext, d, s);
    } else if (st == kR8 && dt == kR4) {
        if (set.sse2_level == 0 && ie_switches().f && !set.managed) round_through_memory(d, s);
        else machine_conv(d, s);
    } else if (st == kR8 && dt == kR10) {
        machine_conv(d, s);
    } else if (st == kR8 && dt == kR16) {
        call_by_reference(kGQextd, d, s);
    } else if (st == kR10 && (dt == kR4 || dt == kR8)) {
        if (ie_switches().f) round_through_memory(d, s);
        else machine_conv(d, s);
    } else if (st == kR16 && dt == kR4) {
        call_by_value(kGSnglq, d, s);
    } else if (st == kR16 && dt == kR8) {
        call_by_value(kGDbleq, d, s);
    } else {
        return false;
    }
    return true;
}

// The byte a CHARACTER reference names, as unsigned INTEGER(1).
Lgs* byte_reference(Record* ref) {
    AddressParts p = IE_SplitAddress(ref);
    if (p.flags & parts::kAdcBase) return IE_CreateAXDScaled(p.displacement, ref, p.index, p.scale, kU1);
    return IE_CreateBXDScaled(p.displacement, ref, p.index, p.base, p.scale, kU1);
}

Record* reference_length(Record* ref) {
    auto* l = static_cast<Lgs*>(ref);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

// The x87 control word saved into w1 and set to chop from w2.
void set_chop(Var* w1, Var* w2) {
    IE_Gen(2, mop::kNstcw, IE_FrameWord(w1, 0, kU2));
    IE_GenOr(kU2, w2, w1, il::make_il_constant(kU2, 0, 0xC00));
    IE_Gen(2, mop::kLdcw, IE_FrameWord(w2, 0, kU2));
}
void restore_control_word(Var* w1) { IE_Gen(2, mop::kLdcw, IE_FrameWord(w1, 0, kU2)); }

}  // namespace

Gen* IE_JoinBranches(Gen* chain, Gen* more) {
    if (!chain) return more;
    Gen* last = chain;
    for (;;) {
        Record* next = last->operand(1);
        if (!next || next->kind != il::kind::kGen) break;
        last = static_cast<Gen*>(next);
    }
    last->operand(1) = more;
    return chain;
}

Cnt* IE_RealPowerOfTwo(ValueTypeCode type, int n) {
    Cnt* c = nullptr;
    switch (type) {
        case kR4: {
            std::uint32_t bits = static_cast<std::uint32_t>(127 + n) << 23;
            c = il::make_r4_constant(&bits);
            break;
        }
        case kR8: {
            std::uint32_t words[2] = {0, static_cast<std::uint32_t>(1023 + n) << 20};
            c = il::make_r8_constant(words);
            break;
        }
        case kR16: {
            il::Binary128 q = il::Binary128::from_high_first(static_cast<std::uint32_t>(16383 + n) << 16, 0, 0, 0);
            c = il::make_r16_constant(q.w);
            break;
        }
        default: il::unsupported_constant_type();
    }
    back::allocate_constant_slot(c);
    return c;
}

void IE_ExpandConv(Gen* gen) {
    Record* d = gen->operand(1);
    Record* s = gen->operand(2);
    if (!d || !s) ie_error(err::kGeneral);
    if (il::is_lgs_kind(d->kind) || il::is_lgs_kind(s->kind)) {
        IE_CharConv(d, s);
        return;
    }
    if (d->type == s->type) {
        // A REAL register variable's value on the x87 stack is rounded to its
        // kind through a frame slot; SSE2 registers hold the kind already.
        const IeSettings& set = ie_settings();
        if ((gen->flags & il::gen_flag::kRoundToKind) && (d->type == kR4 || d->type == kR8) &&
            set.sse2_level == 0 && !set.managed)
            round_through_memory(d, s);
        else
            IE_Move(d, s);
        return;
    }
    if (!convert_pair(d, s)) ie_error(unlisted_pair_error(s->type));
}

void IE_CharConv(Record* d, Record* s) {
    const IeSettings& set = ie_settings();
    if (s->type != kChar) {
        // CHAR: the code's byte stored through the reference.
        if (d->type != kChar) ie_error(0x84006f);
        if (!il::is_lgs_kind(d->kind)) ie_error(0x840055);
        if (set.managed) {
            if (static_cast<Lgs*>(d)->first) ie_error(0x840061);
            Record* a = IE_CreateTemp(address_type());
            IE_CallRoutine(3, a, IE_Helper(kFChara), IE_ArgsByReference(a, s->type, {s}));
            IE_Store(address_type(), d->link, a);
            return;
        }
        Record* byte = IE_CreateTemp(kU1);
        if (s->type == kI8) IE_NarrowFrom8(byte, s);
        else IE_ConvertMove(byte, IE_InRegisterOwnType(s));
        ie_state().forced_type = kU1;
        IE_Gen(3, mop::kStore, byte_reference(d), byte);
        return;
    }
    // ICHAR.
    if (!il::is_lgs_kind(s->kind)) ie_error(0x840012);
    ValueTypeCode dt = d->type;
    if (set.managed) {
        ValueTypeCode at = address_type();
        Record* base = IE_CreateTemp(at);
        IE_LoadAddress(base, s->link);
        auto* l = static_cast<Lgs*>(s);
        Record* offset = IE_CreateTemp(at);
        Cnt* displacement = IE_CreateCNT(at, l->displacement);
        if (l->first) IE_GenAdd(at, offset, l->first, displacement);
        else IE_Move(offset, displacement);
        Record* length = reference_length(s);
        Record* into = dt == kI4 ? d : IE_CreateTemp(kI4);
        IE_CallRoutine(3, into, IE_Helper(kFIchara), IE_ArgsByValue(into, {base, offset, length}));
        if (into != d) {
            Record* r = target_of(d);
            ie_state().forced_type = dt;
            IE_Gen(3, mop::kTrans, r, into);
            finish(d, r);
        }
        return;
    }
    if (dt != kI1 && dt != kI2 && dt != kI4 && !(dt == kI8 && !set.words64))
        ie_error(dt == kI8 ? 0x840043 : 0x840049);
    Record* byte = IE_CreateTemp(kU1);
    ie_state().forced_type = kU1;
    if (set.opt_level > 0) {
        Record* a = IE_CreateTemp(address_type());
        IE_LoadAddress(a, s);
        IE_Gen(3, mop::kLoad, byte, IE_CreateBXD(0, s, nullptr, a, kU1));
    } else {
        IE_Gen(3, mop::kLoad, byte, byte_reference(s));
    }
    if (dt == kI8) {
        IE_ZeroExtendTo8(d, byte);
        return;
    }
    Record* value = byte;
    if (dt != kI1) {
        value = IE_CreateTemp(dt == kI2 ? kU2 : kU4);
        IE_Convert(value, value->type, byte, kU1);
    }
    Record* r = target_of(d);
    ie_state().forced_type = dt;
    IE_Gen(3, mop::kTrans, r, value);
    finish(d, r);
}

void IE_NarrowFrom8(Record* d, Record* s) {
    ValueTypeCode st = s->type, dt = d->type;
    if (!is_eight(st) && st != kP8) ie_error(0x840006);
    if (!at_most_4(dt)) ie_error(err::kPairTypes);
    const IeSettings& set = ie_settings();
    if (set.words64) {
        IE_ConvertMove(d, s);
        return;
    }
    if (!set.split) {
        machine_conv(d, s);
        return;
    }
    Record* low;
    if (is_kind(s, il::kind::kCtd)) {
        low = static_cast<Ctd*>(s)->first;
    } else {
        ValueTypeCode half = st == kI8 ? kI4 : kU4;
        Ctd* pair = IE_CreateCTD(st, IE_CreateTemp(half), IE_CreateTemp(half));
        if (is_kind(s, il::kind::kCnt)) IE_LoadConstant(pair, s);
        else IE_Load(st, pair, s);
        low = pair->first;
    }
    if (size_of(dt) == 4) {
        IE_Move(d, low);
        return;
    }
    ValueTypeCode wide = (dt == kI1 || dt == kI2) ? kI4 : kU4;
    Record* t = low;
    if (low->type != wide) {
        t = IE_CreateTemp(wide);
        ie_state().forced_type = wide;
        IE_Gen(3, mop::kTrans, t, low);
    }
    IE_ConvertMove(d, t);
}

void IE_IntToReal(Record* d, Record* s) {
    ValueTypeCode dt = d->type, st = s->type;
    if (dt != kR4 && dt != kR8 && dt != kR10) ie_error(err::kPairTypes);
    if (st != kI4 && st != kI8) ie_error(err::kUnsupported);
    const IeSettings& set = ie_settings();
    if (set.managed || (set.sse2_level != 0 && dt != kR10)) {
        machine_conv(d, s);
        return;
    }
    Record* from;
    if (IE_isRegister(s) || is_kind(s, il::kind::kCnt)) {
        Var* v = IE_ScratchVar(st);
        IE_Store(st, v, IE_InRegisterOwnType(s));
        from = IE_FrameWord(v, 0, st);
    } else {
        Record* a = IE_CreateTemp(address_type());
        IE_LoadAddress(a, s);
        from = IE_CreateBXD(0, s, nullptr, a, st);
    }
    Record* r = target_of(d);
    ie_state().forced_type = st;
    IE_Gen(3, mop::kCvload, r, from);
    finish(d, r);
}

void IE_Int8ToReal(Record* d, Record* s) {
    if (s->type != kI8) ie_error(err::kNotConstant);
    if (!is_real(d->type)) ie_error(0x840016);
    const IeSettings& set = ie_settings();
    if (set.managed) {
        machine_conv(d, s);
        return;
    }
    if (d->type == kR16) {
        call_by_reference(kGAqcj, d, s);
        return;
    }
    if (set.words64) {
        Record* bits = IE_CreateTemp(kR8);
        IE_IntBitsToReal(bits, s);
        Record* to = target_of(d);
        IE_Convert(to, d->type, bits, kI8);
        finish(d, to);
        return;
    }
    if (set.sse2_level == 0 || d->type == kR10) {
        IE_IntToReal(d, s);
        return;
    }
    if (d->type == kR8) {
        // The high word times 2^32 plus the low word as unsigned (2^52 + it,
        // exactly, less 2^52): both exact, so the sum rounds once, as the
        // x87 load and store do. REAL(4) would round twice this way.
        Var* v = IE_ScratchVar(kI8);
        IE_Store(kI8, v, IE_InRegisterOwnType(s));
        Record* high = IE_CreateTemp(kI4);
        IE_Load(kI4, high, IE_FrameWord(v, 4, kI4));
        Record* h = IE_CreateTemp(kR8);
        machine_conv(h, high);
        IE_Store(kU4, IE_FrameWord(v, 4, kU4), il::make_il_constant(kU4, 0, 0x43300000u));
        Record* biased = IE_CreateTemp(kR8);
        IE_Load(kR8, biased, IE_FrameWord(v, 0, kR8));
        Record* low = IE_CreateTemp(kR8);
        IE_GenRealSub(kR8, low, biased, IE_RealPowerOfTwo(kR8, 52));
        Record* scaled = IE_CreateTemp(kR8);
        IE_GenRealMult(kR8, scaled, h, IE_RealPowerOfTwo(kR8, 32));
        IE_GenRealAdd(kR8, d, scaled, low);
        return;
    }
    Record* wide = IE_CreateTemp(kR10);
    IE_IntToReal(wide, s);
    if (ie_switches().f) round_through_memory(d, wide);
    else machine_conv(d, wide);
}

void IE_Int4ToQuad(Record* d, Record* s) {
    if (d->type != kR16) ie_error(err::kGeneral);
    if (s->type != kI4) ie_error(0x840010);
    call_by_reference(kGQfloat, d, s);
}

void IE_QuadToInt4(Record* d, Record* s) {
    if (s->type != kR16) ie_error(err::kGeneral);
    if (d->type != kI4) ie_error(0x840010);
    call_by_value(kGIqint, d, s);
}

void IE_RealToInt(Record* d, Record* s) {
    ValueTypeCode st = s->type, dt = d->type;
    if (st != kR4 && st != kR8 && st != kR10) ie_error(err::kCallCount);
    if (dt != kI4 && dt != kI8) ie_error(err::kRegisterAddress);
    const IeSettings& set = ie_settings();
    if (set.managed || (set.sse2_level != 0 && st != kR10)) {
        machine_conv(d, s);
        return;
    }
    bool j = ie_switches().j != 0;
    if (set.opt_level == 0 && !j) {
        std::uint32_t code = dt == kI4 ? (st == kR4 ? kFtolSingle : kFtolOther) : (st == kR4 ? kFtol8Single : kFtol8Other);
        IE_CallRoutine(3, d, IE_Helper(code), IE_ArgsInRegisters({IE_InRegisterOwnType(s)}));
        return;
    }
    Record* x = IE_InRegisterOwnType(s);
    Var* w1 = IE_ScratchVar(kU2);
    Var* w2 = IE_ScratchVar(kU2);
    ValueTypeCode vt = j && dt == kI4 ? kI4 : kI8;
    Var* v = IE_ScratchVar(vt);
    Record* r = j ? IE_NewPrg(dt) : d;
    set_chop(w1, w2);
    ie_state().forced_type = st;
    IE_Gen(3, mop::kCvstore, IE_FrameWord(v, 0, vt), x);
    restore_control_word(w1);
    IE_Load(dt, r, IE_FrameWord(v, 0, dt));
    if (!j) {
        // The integer indefinite value: zero for a NaN, else the bound of the source's sign.
        Cnt* indefinite = dt == kI4 ? il::make_il_constant(kI4, 0, 0x80000000u) : il::make_il_constant(kI8, 0x80000000u, 0);
        Gen* to_end = IE_BranchNE(dt, nullptr, r, indefinite);
        IE_NewBlock(nullptr);
        // A NaN stays one stored as REAL(4), where its magnitude bits exceed
        // those of infinity; a number too large for REAL(4) becomes infinity.
        Var* narrow = IE_ScratchVar(kR4);
        IE_Store(kR4, IE_FrameWord(narrow, 0, kR4), x);
        Record* bits = IE_CreateTemp(kU4);
        IE_Load(kU4, bits, IE_FrameWord(narrow, 0, kU4));
        Record* magnitude = IE_CreateTemp(kU4);
        IE_GenAnd(kU4, magnitude, bits, il::make_il_constant(kU4, 0, 0x7fffffffu));
        Gen* to_number = IE_BranchLE(kU4, nullptr, magnitude, il::make_il_constant(kU4, 0, 0x7f800000u));
        IE_NewBlock(nullptr);
        IE_Move(r, il::zero_constant(dt));
        to_end = IE_JoinBranches(to_end, IE_Gen(2, mop::kGoto, nullptr));
        IE_NewBlock(to_number);
        Record* zero = IE_CreateTemp(st);
        IE_LoadConstant(zero, il::zero_constant(st));
        to_end = IE_JoinBranches(to_end, IE_FBranch(0, st, nullptr, x, zero));
        IE_NewBlock(nullptr);
        IE_GenNot(dt, r, r);
        IE_NewBlock(to_end);
    }
    if (r != d) IE_Move(d, r);
}

void IE_RealToInt8(Record* d, Record* s) {
    if (d->type != kI8) ie_error(err::kRegisterAddress);
    if (!is_real(s->type)) ie_error(0x84001c);
    const IeSettings& set = ie_settings();
    if (set.managed) {
        machine_conv(d, s);
    } else if (s->type == kR16) {
        call_by_value(kGAjcq, d, s);
    } else if (set.words64) {
        Record* bits = IE_CreateTemp(kR8);
        IE_Convert(bits, kI8, IE_InRegisterOwnType(s), s->type);
        IE_RealBitsToInt(d, bits);
    } else if (s->type == kR4 || s->type == kR8) {
        // f_jint and f_jdint are library entries: the source by reference.
        IE_CallByReference(s->type == kR4 ? kFJint : kFJdint, d, {s});
    } else {
        ie_error(0x84001c);  // REAL(10) to INTEGER(8) has no expansion
    }
}

void IE_RealToUnsigned(Record* d, Record* s) {
    if (!ie_switches().uinteger) ie_error(err::kRegisterAddress);
    ValueTypeCode st = s->type, dt = d->type;
    if (st != kR4 && st != kR8 && st != kR10) ie_error(0x84001f);
    if (!unsigned4(dt) && !unsigned8(dt)) ie_error(0x840025);
    if (ie_settings().managed) {
        machine_conv(d, s);
        return;
    }
    bool wide = unsigned8(dt);
    Cnt* c = IE_RealPowerOfTwo(st, wide ? 63 : 31);
    Record* p = IE_NewPrg(st);
    IE_Move(p, s);
    Record* bound = IE_CreateTemp(st);
    IE_LoadConstant(bound, c);
    Gen* to_upper = IE_FBranch(2, st, nullptr, p, bound);
    IE_NewBlock(nullptr);
    Record* low = IE_CreateTemp(wide ? kI8 : kI4);
    IE_RealToInt(low, p);
    IE_Move(d, low);
    Gen* to_end = IE_Gen(2, mop::kGoto, nullptr);
    IE_NewBlock(to_upper);
    Record* reduced = IE_CreateTemp(st);
    IE_GenRealSub(st, reduced, p, bound);
    Record* high = IE_CreateTemp(wide ? kI8 : kI4);
    IE_RealToInt(high, reduced);
    if (!wide) {
        IE_GenAdd(dt, d, high, il::make_il_constant(dt, 0, 0x80000000u));
    } else if (is_kind(high, il::kind::kCtd)) {
        auto* pair = static_cast<Ctd*>(high);
        Record* top = IE_CreateTemp(kI4);
        ie_state().forced_type = kI4;
        IE_Gen(4, mop::kAdd, top, pair->second, il::make_il_constant(kI4, 0, 0x80000000u));
        IE_Move(d, IE_CreateCTD(kI8, pair->first, top));
    } else {
        IE_GenAdd(kI8, d, high, il::make_il_constant(kI8, 0x80000000u, 0));
    }
    IE_NewBlock(to_end);
}

void IE_RealToUnsigned8(Record* d, Record* s) {
    if (!ie_switches().uinteger) ie_error(0x840010);
    if (!unsigned8(d->type)) ie_error(0x840016);
    const IeSettings& set = ie_settings();
    ValueTypeCode st = s->type;
    if (set.managed) {
        machine_conv(d, s);
    } else if (set.sse2_level != 0) {
        if (st != kR4 && st != kR8 && st != kR16) ie_error(0x84002a);
        call_by_reference(st == kR4 ? kR4ToU8 : st == kR8 ? kR8ToU8 : kR16ToU8, d, s);
    } else if (st == kR16) {
        call_by_reference(kR16ToU8, d, s);
    } else {
        IE_RealToUnsigned(d, s);
    }
}

void IE_UnsignedToReal(Record* d, Record* s) {
    ValueTypeCode dt = d->type, st = s->type;
    if (dt != kR4 && dt != kR8 && dt != kR10) ie_error(err::kPairTypes);
    if (!unsigned4(st) && !unsigned8(st)) ie_error(0x840012);
    const IeSettings& set = ie_settings();
    if (set.managed) {
        machine_conv(d, s);
        return;
    }
    if (unsigned8(st)) {
        IE_Unsigned8ToRealX87(d, s);
        return;
    }
    Var* v = IE_ScratchVar(kI8);
    IE_Store(kU4, IE_FrameWord(v, 0, kU4), IE_InRegisterOwnType(s));
    if (set.sse2_level == 0 || ie_switches().old_utof || dt == kR10) {
        IE_Store(kU4, IE_FrameWord(v, 4, kU4), il::zero_constant(kU4));
        IE_IntToReal(d, v);
        return;
    }
    // 2^52 + the value, exactly, less 2^52.
    IE_Store(kU4, IE_FrameWord(v, 4, kU4), il::make_il_constant(kU4, 0, 0x43300000u));
    Record* biased = IE_CreateTemp(kR8);
    IE_Load(kR8, biased, IE_FrameWord(v, 0, kR8));
    Cnt* bias = IE_RealPowerOfTwo(kR8, 52);
    if (dt == kR8) {
        IE_GenRealSub(kR8, d, biased, bias);
        return;
    }
    Record* t = IE_CreateTemp(kR8);
    IE_GenRealSub(kR8, t, biased, bias);
    machine_conv(d, t);
}

void IE_Unsigned8ToReal(Record* d, Record* s) {
    if (!ie_switches().uinteger) ie_error(err::kFloatingConstant);
    if (!unsigned8(s->type)) ie_error(0x84000f);
    const IeSettings& set = ie_settings();
    ValueTypeCode dt = d->type;
    if (set.managed) {
        machine_conv(d, s);
        return;
    }
    if (set.words64) {
        if (dt == kR10) ie_error(0x84002d);
        Record* x = IE_CreateTemp(kI8);
        IE_ConvertInteger(x, IE_InRegisterOwnType(s));
        Record* q = IE_NewPrg(dt);
        IE_Int8ToReal(q, x);
        Gen* skip = IE_BranchGE(kI8, nullptr, x, il::zero_constant(kI8));
        IE_NewBlock(nullptr);
        Record* c = IE_CreateTemp(dt);
        IE_LoadConstant(c, IE_RealPowerOfTwo(dt, 64));
        ie_state().forced_type = dt;
        IE_Gen(4, mop::kAdd, q, q, c);
        IE_NewBlock(skip);
        IE_Move(d, q);
        return;
    }
    switch (dt) {
        case kR4:
            if (set.sse2_level != 0) call_by_reference(kU8ToR4, d, s);
            else IE_UnsignedToReal(d, s);
            return;
        case kR8:
            if (set.sse2_level != 0) call_by_reference(kU8ToR8, d, s);
            else IE_UnsignedToReal(d, s);
            return;
        case kR16: call_by_reference(kU8ToR16, d, s); return;
        case kR10: il::unsupported_constant_type();
        default: ie_error(0x84007c);
    }
}

void IE_Unsigned8ToRealX87(Record* d, Record* s) {
    ValueTypeCode dt = d->type;
    if (dt != kR4 && dt != kR8) ie_error(err::kBadConstant);
    Record* x = IE_CreateTemp(kI8);
    IE_ConvertInteger(x, IE_InRegisterOwnType(s));
    // The sign of the high half says whether 2^64 must be added back.
    Record* high = is_kind(x, il::kind::kCtd) ? static_cast<Ctd*>(x)->second : x;
    ValueTypeCode ht = is_kind(x, il::kind::kCtd) ? kI4 : kI8;
    Record* q = IE_NewPrg(kR8);
    IE_IntToReal(q, x);
    Gen* skip = IE_BranchGE(ht, nullptr, high, il::zero_constant(ht));
    IE_NewBlock(nullptr);
    IE_GenRealAdd(dt, q, q, IE_RealPowerOfTwo(dt, 64));
    IE_NewBlock(skip);
    deliver(d, q);
}

}  // namespace rzq::back::ie

namespace rzq::back::ie {

void IE_install_conversion_handlers(Handler* table) {
    table[43] = IE_ExpandConv;
    table[17] = IE_ExpandRound;
    table[18] = IE_ExpandTrunc;
    table[19] = IE_ExpandSign;
    table[71] = IE_ExpandCset;
}

Lgs* IE_FrameWord(Var* v, std::int32_t extra, ValueTypeCode t) {
    return IE_CreateBXD(v->offset + extra, v, nullptr, IE_AreaBase(il::area_kind::kFp), t);
}

Record* IE_ConstantInRegister(Cnt* c) {
    Record* r = IE_CreateTemp(c->type);
    IE_LoadConstant(r, c);
    return r;
}

Cnt* IE_PlacedZero(ValueTypeCode t) {
    Cnt* z = il::zero_constant(t);
    back::allocate_constant_slot(z);
    return z;
}

Gen* IE_ForwardGoto() { return IE_Gen(2, mop::kGoto, nullptr); }

}  // namespace rzq::back::ie
