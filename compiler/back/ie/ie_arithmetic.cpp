// ADD, SUB, MULT, ABS, DPROD, MAX and MIN: integer operations in their
// compute type, real operations in registers or by REAL(16) routines, and
// the conditional-move, compare-and-branch and call forms of MAX and MIN.
#include "back/ie/ie_arithmetic.h"
#include "back/constant_slots.h"
#include "il/constant_convert.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kMaxOpcode = 21, kMinOpcode = 22;

// Run-time entries.
constexpr std::uint32_t kFAbs = 21, kFDabs = 23, kGQabs = 24, kGQprod = 50, kFMax = 51, kFAmax1 = 53, kFDmax1 = 54,
                        kGQmax1 = 55, kFMin = 58, kFAmin1 = 60, kFDmin1 = 61, kGQmin1 = 62, kFAjmj = 326, kFJmax = 368,
                        kFJmin = 371, kGAqaq = 531, kGAqsq = 532, kGAqmq = 533;

bool integer_type(ValueTypeCode t) { return t >= kI1 && t <= kU8; }
bool real_type(ValueTypeCode t) { return t == kR4 || t == kR8 || t == kR16 || t == kR10; }
bool unsigned_type(ValueTypeCode t) { return t >= kU1 && t <= kU8; }
bool held_as_halves(ValueTypeCode t) { return ie_settings().split && (caps_of(t) & cap::kHalves); }
int size_of(ValueTypeCode t) { return il::type_property_table[t].size; }

bool is_one(const Record* r) { return is_kind(r, il::kind::kCnt) && il::one_constant(r->type) == r; }

void call_by_value(std::uint32_t entry, Record* d, Record* a, Record* b) {
    il::Aad* args = IE_ArgsByValue(d, {a, b});
    IE_CallRoutine(3, d, IE_Helper(entry), args);
}

// Integer ADD and SUB: in the compute type, moved into the result when that differs.
void add_or_sub(Gen* gen, bool add, std::uint32_t error) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* a = gen->operand(2);
    Record* b = gen->operand(3);
    auto op = add ? IE_GenAdd : IE_GenSub;
    if (integer_type(t)) {
        IE_GenInComputeType(t, d, a, b, op);
        return;
    }
    if (t == kP4 || t == kP8) {
        op(t, d, a, b);
        return;
    }
    if (real_type(t)) {
        (add ? IE_GenRealAdd : IE_GenRealSub)(t, d, a, b);
        return;
    }
    ie_error(error);
}

int max_min_opcode() { return ie_state().scratch_gen->opcode; }

Cnt* shift_count(ValueTypeCode w) { return il::make_il_constant(w, 0, static_cast<std::uint32_t>(8 * size_of(w) - 1)); }

Prg* compare_into_cc(int opcode, ValueTypeCode type, Record* x, Record* y) {
    Prg* cc = IE_CondCode(kI4);
    ie_state().forced_type = type;
    IE_Gen(4, opcode, cc, x, y);
    return cc;
}

void conditional_move(int opcode, ValueTypeCode type, Record* d, Record* source, Prg* cc) {
    ie_state().forced_type = type;
    IE_Gen(4, opcode, d, source, cc);
}

// Real MAX/MIN by `fcmpi` and a conditional move, choosing as the run-time
// entries do: A when A >= B (MAX) or A <= B (MIN), else B, so equal values
// (+0 and -0) give A and an unordered pair gives B. The compare is A with B
// for MAX and B with A for MIN; "less or unordered" then means the result is B.
void real_max_min_by_moves(bool max, ValueTypeCode t, Record* d, Record* a, Record* b) {
    auto choose = [&](Record* r, bool holds_a) {
        Record* other = IE_InRegister(holds_a ? b : a);
        Record* x = holds_a ? r : other;  // A
        Record* y = holds_a ? other : r;  // B
        Prg* cc = max ? compare_into_cc(mop::kFcmpi, t, x, y) : compare_into_cc(mop::kFcmpi, t, y, x);
        conditional_move(holds_a ? mop::kMoveflt : mop::kMovefge, t, r, other, cc);
    };
    if (IE_isPrgValue(d) && (d == a || d == b)) {
        choose(d, d == a);
        return;
    }
    Record* r = IE_isPrgValue(d) ? d : IE_NewPrg(t);
    ie_state().forced_type = t;
    IE_Move(r, a);
    choose(r, true);
    if (r != d) IE_Move(d, r);
}

// Integer MAX/MIN by `cmp` and conditional moves.
void max_min_by_moves(bool max, ValueTypeCode t, Record* d, Record* a, Record* b) {
    int compare = mop::kCmp;
    int keep_second = max ? mop::kMovele : mop::kMovegt;
    int keep_first = max ? mop::kMovegt : mop::kMovele;
    if (IE_isPrgValue(d) && (d == a || d == b)) {
        Record* other = IE_InRegister(d == b ? a : b);
        Prg* cc = compare_into_cc(compare, t, d, other);
        conditional_move(keep_second, t, d, other, cc);
        return;
    }
    if (IE_isPrgValue(d)) {
        ie_state().forced_type = t;
        IE_Move(d, a);
        Record* other = IE_InRegister(b);
        Prg* cc = compare_into_cc(compare, t, d, other);
        conditional_move(keep_second, t, d, other, cc);
        return;
    }
    Record* s = IE_NewPrg(t);
    if (IE_isImmediate(b) || IE_isImmediate(a)) {
        Record* immediate = IE_isImmediate(b) ? b : a;
        Record* other = IE_InRegister(immediate == b ? a : b);
        IE_Move(s, immediate);
        Prg* cc = compare_into_cc(compare, t, other, immediate);
        conditional_move(keep_first, t, s, other, cc);
    } else {
        IE_Move(s, a);
        Record* other = IE_InRegister(b);
        Prg* cc = compare_into_cc(compare, t, s, other);
        conditional_move(keep_second, t, s, other, cc);
    }
    IE_Move(d, s);
}

// v widened to INTEGER(4) into r; a constant is widened at compile time
// (there is no sign extension of an immediate).
void widen_into(Record* r, Record* v) {
    if (is_kind(v, il::kind::kCnt))
        IE_Move(r, il::convert_il_constant(kI4, static_cast<Cnt*>(v)));
    else
        IE_ConvertInteger(r, v);
}

void max_min_small_by_moves(bool max, Record* d, Record* a, Record* b) {
    Record* x = IE_NewPrg(kI4);
    widen_into(x, a);
    Record* y = IE_CreateTemp(kI4);
    widen_into(y, b);
    Prg* cc = compare_into_cc(mop::kCmp, kI4, x, y);
    conditional_move(max ? mop::kMovele : mop::kMovegt, kI4, x, y, cc);
    IE_ConvertMove(d, x);
}

}  // namespace

// ---- shared operand helpers ---------------------------------------------------------------

Record* IE_ResultRegister(Record* d) { return IE_isRegister(d) ? d : IE_CreateTemp(d->type); }

void IE_FinishResult(Record* d, Record* reg) {
    if (reg != d) IE_StoreReg(d, reg);
}

bool IE_isZeroConstant(const Record* r) { return is_kind(r, il::kind::kCnt) && il::zero_constant(r->type) == r; }

bool IE_isPrgValue(const Record* r) {
    if (is_kind(r, il::kind::kPrg)) return true;
    if (!is_kind(r, il::kind::kCtd)) return false;
    auto* c = static_cast<const Ctd*>(r);
    return is_kind(c->first, il::kind::kPrg) && is_kind(c->second, il::kind::kPrg);
}

void IE_BlockAfterBranch(Gen* branch) {
    if (ie_state().insert_point == branch) IE_NewBlock(nullptr);
}

Cnt* IE_IntConstant(ValueTypeCode type, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    return il::make_il_constant(type, static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v));
}

// ---- handlers ---------------------------------------------------------------------------------

void IE_CallByReference(std::uint32_t entry, Record* d, std::initializer_list<Record*> values) {
    ValueTypeCode t = values.size() ? (*values.begin())->type : kNone;
    for (Record* v : values)
        if (is_kind(v, il::kind::kCnt)) back::allocate_constant_slot(static_cast<Cnt*>(v));
    IE_CallRoutine(3, d, IE_Helper(entry), IE_ArgsByReference(d, t, values));
}

void IE_ExpandAdd(Gen* gen) { add_or_sub(gen, true, 0x840024); }
void IE_ExpandSub(Gen* gen) { add_or_sub(gen, false, 0x840025); }

void IE_ExpandMult(Gen* gen) {
    ValueTypeCode t = gen->type;
    if (integer_type(t))
        IE_GenIntMult(t, gen->operand(1), gen->operand(2), gen->operand(3));
    else if (real_type(t))
        IE_GenRealMult(t, gen->operand(1), gen->operand(2), gen->operand(3));
    else
        ie_error(err::kNotLpe);
}

void IE_ExpandAbs(Gen* gen) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* x = gen->operand(2);
    if (ie_settings().managed && real_type(t)) {
        if (t == kR16) ie_error(err::kAreaKind);
        if (t == kR4 || t == kR8) {
            il::Aad* args = IE_ArgsByReference(d, t, {x});
            IE_CallRoutine(3, d, IE_Helper(t == kR4 ? kFAbs : kFDabs), args);
            return;
        }
    }
    if (held_as_halves(t)) {
        Record* r = IE_isPrgValue(d) ? d : IE_NewPrg(t);
        IE_Move(r, x);
        Gen* skip = IE_BranchGE(kI8, nullptr, r, il::zero_constant(kI8));
        IE_BlockAfterBranch(skip);
        IE_GenIntNegate(kI8, r, r);
        IE_NewBlock(skip);
        if (r != d) IE_Move(d, r);
        return;
    }
    if (integer_type(t)) {
        ValueTypeCode w = compute_type(t);
        Record* v = IE_InRegister(x);
        Record* s = IE_CreateTemp(w);
        IE_GenShiftRightArith(w, s, v, shift_count(w));
        Record* flipped = IE_CreateTemp(w);
        IE_GenExor(w, flipped, v, s);
        if (size_of(w) == size_of(t)) {
            IE_GenSub(w, d, flipped, s);
        } else {
            Record* r = IE_CreateTemp(w);
            IE_GenSub(w, r, flipped, s);
            IE_ConvertMove(d, r);
        }
        return;
    }
    if (real_type(t)) {
        IE_GenRealAbs(t, d, x);
        return;
    }
    ie_error(0x84003e);
}

void IE_ExpandDprod(Gen* gen) {
    Record* d = gen->operand(1);
    Record* a = gen->operand(2);
    Record* b = gen->operand(3);
    auto widen = [](Record* v) {
        Record* r = IE_CreateTemp(kR8);
        IE_Convert(r, kR8, IE_InRegister(v), kR4);
        return r;
    };
    if (d->type == kR8) {
        Record* x = widen(a);
        Record* y = widen(b);
        IE_RegisterOperation(mop::kMult, kR8, d, x, y);
        return;
    }
    if (d->type == kR16) {
        Record* x = widen(a);
        Record* y = widen(b);
        call_by_value(kGQprod, d, x, y);
        return;
    }
    ie_error(0x840025);
}

void IE_ExpandMaxMin(Gen* gen) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* a = gen->operand(2);
    Record* b = gen->operand(3);
    bool max = gen->opcode == kMaxOpcode;
    const IeSettings& st = ie_settings();
    std::uint32_t caps = caps_of(t);
    bool signed_one_register = (caps & cap::kSigned) && (caps & cap::kOneRegister);
    if (signed_one_register && (IE_isZeroConstant(a) || IE_isZeroConstant(b))) {
        if (IE_isZeroConstant(a) && IE_isZeroConstant(b)) {
            IE_Move(d, il::zero_constant(d->type));
            return;
        }
        Record* x = IE_isZeroConstant(a) ? b : a;
        if (max)
            IE_MaxWithZero(d, x);
        else
            IE_MinWithZero(d, x);
        return;
    }
    if (st.managed) {
        IE_MaxMinByCall(t, d, a, b);
        return;
    }
    if (st.imovecc && signed_one_register) {
        if (t == kI1)
            max_min_small_by_moves(max, d, a, b);
        else
            max_min_by_moves(max, t, d, a, b);
        return;
    }
    if (st.fmovecc && (caps & cap::kFloating) && t != kR16) {
        real_max_min_by_moves(max, t, d, a, b);
        return;
    }
    if (t == kI8 || t == kR16 || st.opt_level == 0 || ie_switches().o) {
        IE_MaxMinByCall(t, d, a, b);
        return;
    }
    if (ie_switches().x || held_as_halves(t)) {
        IE_MaxMinByBranches(t, d, a, b);
        return;
    }
    IE_MaxMinByCompare(t, d, a, b);
}

// ---- routines -----------------------------------------------------------------------------------

void IE_GenRealAdd(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (!(caps_of(type) & cap::kFloating)) ie_error(0x840008);
    if (ie_settings().eval && (IE_isZeroConstant(a) || IE_isZeroConstant(b))) {
        IE_Move(d, IE_isZeroConstant(a) ? b : a);
        return;
    }
    if (type == kR16) {
        call_by_value(kGAqaq, d, a, b);
        return;
    }
    IE_RegisterOperation(mop::kAdd, type, d, a, b);
}

void IE_GenRealSub(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (!(caps_of(type) & cap::kFloating)) ie_error(err::kNotFloating);
    if (ie_switches().u && IE_isZeroConstant(a)) {
        IE_GenNegate(type, d, b);
        return;
    }
    if (type == kR16) {
        call_by_value(kGAqsq, d, a, b);
        return;
    }
    IE_RegisterOperation(mop::kSub, type, d, a, b);
}

void IE_GenRealMult(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (!(caps_of(type) & cap::kFloating)) ie_error(err::kPairTypes);
    for (Record* s : {a, b}) {
        if (!is_kind(s, il::kind::kCnt)) continue;
        std::int32_t v = IE_GetValue(s);
        if (!IE_value_failed && v == 2) {
            Record* other = s == a ? b : a;
            IE_GenRealAdd(type, d, other, other);
            return;
        }
    }
    if (ie_settings().eval && (is_one(a) || is_one(b))) {
        IE_Move(d, is_one(a) ? b : a);
        return;
    }
    if (type == kR16) {
        call_by_value(kGAqmq, d, a, b);
        return;
    }
    IE_RegisterOperation(mop::kMult, type, d, a, b);
}

void IE_GenRealAbs(ValueTypeCode type, Record* d, Record* x) {
    if (!(caps_of(type) & cap::kFloating)) ie_error(0x840008);
    if (type == kR16) {
        il::Aad* args = IE_ArgsByValue(d, {x});
        IE_CallRoutine(3, d, IE_Helper(kGQabs), args);
        return;
    }
    if (type != kR4 && type != kR8 && type != kR10) ie_error(err::kBranchType);
    Record* v = IE_InRegister(x);
    Record* target = IE_ResultRegister(d);
    ie_state().forced_type = type;
    IE_Gen(3, mop::kAbs, target, v);
    IE_FinishResult(d, target);
}

void IE_GenIntMult(ValueTypeCode type, Record* d, Record* a, Record* b) {
    const IeSettings& st = ie_settings();
    std::uint32_t caps = caps_of(type);
    if ((caps & cap::kShiftAdd) || ((caps & cap::kHalves) && !ie_switches().h)) {
        if (IE_isConstant(b)) {
            if (IE_isZeroConstant(b)) {
                IE_Move(d, il::zero_constant(type));
                return;
            }
            if (!IE_UseMultiplyInstruction(b)) {
                IE_MultiplyByConstant(type, d, a, b);
                return;
            }
        } else if (IE_isConstant(a)) {
            if (IE_isZeroConstant(a)) {
                IE_Move(d, il::zero_constant(type));
                return;
            }
            if (!IE_UseMultiplyInstruction(a)) {
                IE_MultiplyByConstant(type, d, b, a);
                return;
            }
        }
    }
    if (!integer_type(type)) ie_error(0x840050);
    if ((type == kI8 || type == kU8) && !st.words64 && !st.managed) {
        if (type == kU8) ie_error(0x840048);
        IE_CallByReference(kFAjmj, d, {a, b});
        return;
    }
    IE_GenInComputeType(type, d, a, b, IE_GenIntMultOp);
}

void IE_GenInComputeType(ValueTypeCode type, Record* d, Record* a, Record* b, BinaryBuilder op) {
    ValueTypeCode w = compute_type(type);
    if (w != type) {
        Record* r = IE_CreateTemp(w);
        op(w, r, a, b);
        IE_ConvertMove(d, r);
        return;
    }
    op(type, d, a, b);
}

void IE_GenIntMultOp(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (type == kI1 || type == kU1) {
        ValueTypeCode wide = type == kI1 ? kI4 : kU4;
        Record* x = IE_CreateTemp(wide);
        IE_Convert(x, wide, IE_InRegister(a), a->type);
        Record* y = IE_CreateTemp(wide);
        IE_Convert(y, wide, IE_InRegister(b), b->type);
        Record* p = IE_CreateTemp(wide);
        ie_state().forced_type = wide;
        IE_Gen(4, mop::kMult, p, x, y);
        IE_ConvertMove(d, p);
        return;
    }
    if (IE_isImmediate(a) && !IE_isImmediate(b)) std::swap(a, b);
    Record* ra = IE_InRegister(a);
    Record* rb = IE_isImmediate(b) ? b : IE_InRegister(b);
    Record* target = IE_ResultRegister(d);
    ie_state().forced_type = type;
    IE_Gen(4, mop::kMult, target, ra, rb);
    IE_FinishResult(d, target);
}

void IE_MaxMinByCall(ValueTypeCode t, Record* d, Record* a, Record* b) {
    int opcode = max_min_opcode();
    bool managed = ie_settings().managed;
    if (opcode != kMaxOpcode && opcode != kMinOpcode) ie_error(managed ? 0x840026 : 0x84006f);
    bool max = opcode == kMaxOpcode;
    std::uint32_t entry = 0;
    switch (t) {
        case kI1:
        case kI2:
        case kI4: entry = max ? kFMax : kFMin; break;
        case kI8: entry = max ? kFJmax : kFJmin; break;
        case kR4: entry = max ? kFAmax1 : kFAmin1; break;
        case kR8: entry = max ? kFDmax1 : kFDmin1; break;
        case kR16:
            if (!managed) entry = max ? kGQmax1 : kGQmin1;
            break;
        default: break;
    }
    if (!entry) ie_error(managed ? (max ? 0x840016 : 0x840023) : (max ? 0x84005d : 0x84006c));
    if (managed) {
        il::Aad* args = IE_ArgsByReference(d, t, {a, b});
        IE_CallRoutine(3, d, IE_Helper(entry), args);
        return;
    }
    // The run time's entries take their operands by reference.
    if (t == kI4 || t == kI8 || t == kR4 || t == kR8) {
        IE_CallByReference(entry, d, {a, b});
        return;
    }
    if (t == kI1 || t == kI2) {
        auto widen = [](Record* v) {
            if (is_kind(v, il::kind::kCnt))
                return static_cast<Record*>(il::convert_il_constant(kI4, static_cast<Cnt*>(v)));
            Record* r = IE_CreateTemp(kI4);
            IE_ConvertInteger(r, v);
            return r;
        };
        Record* x = widen(a);
        Record* y = widen(b);
        Record* r = IE_CreateTemp(kI4);
        IE_CallByReference(entry, r, {x, y});
        IE_ConvertMove(d, r);
        return;
    }
    call_by_value(entry, d, a, b);
}

void IE_MaxMinByBranches(ValueTypeCode t, Record* d, Record* a, Record* b) {
    bool max = max_min_opcode() == kMaxOpcode;
    Record* p = IE_NewPrg(t);
    Record* first;   // the value of the fall-through path
    Record* second;  // the value at the branch target
    Gen* branch;
    if (IE_isImmediate(b)) {
        IE_Move(p, a);
        branch = max ? IE_BranchLE(t, nullptr, p, b) : IE_BranchGT(t, nullptr, p, b);
        first = p, second = b;
    } else if (IE_isImmediate(a)) {
        IE_Move(p, b);
        branch = max ? IE_BranchGT(t, nullptr, p, a) : IE_BranchLE(t, nullptr, p, a);
        first = a, second = p;
    } else {
        Record* q = IE_NewPrg(t);
        IE_Move(p, a);
        IE_Move(q, b);
        branch = max ? IE_BranchLE(t, nullptr, p, q) : IE_BranchGT(t, nullptr, p, q);
        first = p, second = q;
    }
    IE_BlockAfterBranch(branch);
    IE_Move(d, first);
    if (d == b) {
        IE_NewBlock(branch);
        return;
    }
    ie_state().forced_type = 0;
    Gen* over = IE_Gen(2, mop::kGoto, nullptr);
    IE_NewBlock(branch);
    IE_Move(d, second);
    IE_NewBlock(over);
}

void IE_MaxMinByCompare(ValueTypeCode t, Record* d, Record* a, Record* b) {
    if (t < kI1 || t > kR16) ie_error(0x8400af);
    bool max = max_min_opcode() == kMaxOpcode;
    const IeSettings& st = ie_settings();
    bool prg = IE_isPrgValue(d);
    Record* r = prg ? d : IE_NewPrg(t);
    Record* second;
    bool holds_a = true;  // r holds A, second is B
    if (prg && d == a) {
        second = b;
    } else if (prg && d == b) {
        second = a;
        holds_a = false;
    } else if (IE_isImmediate(a)) {
        IE_Move(r, b);
        second = a;
        holds_a = false;
    } else {
        IE_Move(r, a);
        second = b;
    }
    if (!IE_isImmediate(second)) second = IE_InRegister(second);
    bool x87 = (real_type(t) && st.sse2_level == 0) || t == kR16;
    Prg* cc = IE_CondCode(t);
    ie_state().forced_type = t;
    // Reals choose as the run-time entries: compared A with B (MAX) or B
    // with A (MIN), "below or unordered" means the result is B.
    bool r_first = !real_type(t) || (max == holds_a);
    IE_Gen(4, mop::kCmp, cc, r_first ? r : second, r_first ? second : r);
    int opcode;
    ValueTypeCode branch_type = t;
    if (unsigned_type(t)) {
        opcode = max ? mop::kBgtucc : mop::kBleucc;
    } else if (x87) {
        Record* w = IE_CreateTemp(kU2);
        IE_Gen(2, mop::kNstsw, w)->type = kU2;
        cc = IE_CondCode(kI4);
        ie_state().forced_type = kI4;
        // r holding A takes B when C0 is set; holding B it takes A when C0
        // and C2 are clear (ordered, not below).
        IE_Gen(4, mop::kLcmp, cc, w, il::make_il_constant(kU2, 0, holds_a ? 0x100 : 0x500));
        opcode = holds_a ? mop::kBeqcc : mop::kBnecc;
        branch_type = kI4;
    } else if (real_type(t)) {
        opcode = holds_a ? mop::kFbgecc : mop::kFbultcc;
    } else {
        opcode = max ? mop::kBgtcc : mop::kBlecc;
    }
    ie_state().forced_type = branch_type;
    Gen* branch = IE_Gen(3, opcode, nullptr, cc);
    IE_BlockAfterBranch(branch);
    IE_Move(r, second);
    IE_NewBlock(branch);
    if (r != d) IE_Move(d, r);
}

void IE_MinWithZero(Record* d, Record* x) {
    ValueTypeCode t = compute_type(d->type);
    if (is_kind(x, il::kind::kCnt)) {
        std::int32_t v = IE_GetValue(x);
        if (!IE_value_failed) {
            IE_Move(d,
                    il::make_il_constant(d->type, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v < 0 ? v : 0)));
            return;
        }
    }
    Record* v = IE_InRegister(x);
    Record* sign = IE_CreateTemp(t);
    IE_GenShiftRightArith(t, sign, v, shift_count(t));
    if (t == d->type) {
        IE_GenAnd(t, d, v, sign);
        return;
    }
    Record* r = IE_CreateTemp(t);
    IE_GenAnd(t, r, v, sign);
    IE_ConvertMove(d, r);
}

void IE_install_arithmetic_handlers(Handler* table) {
    table[9] = IE_ExpandAdd;
    table[10] = IE_ExpandSub;
    table[11] = IE_ExpandMult;
    table[12] = IE_ExpandDiv;
    table[13] = IE_ExpandMod;
    table[16] = IE_ExpandAbs;
    table[20] = IE_ExpandDprod;
    table[21] = table[22] = IE_ExpandMaxMin;
    table[74] = IE_ExpandBtest;
    table[75] = IE_ExpandBset;
    table[76] = IE_ExpandBclr;
    IE_install_logical_handlers(table);
}

void IE_RegisterOperation(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b) {
    Record* ra = IE_InRegister(a);
    Record* rb = IE_InRegister(b);
    Record* target = IE_ResultRegister(d);
    ie_state().forced_type = type;
    IE_Gen(4, opcode, target, ra, rb);
    IE_FinishResult(d, target);
}

}  // namespace rzq::back::ie
