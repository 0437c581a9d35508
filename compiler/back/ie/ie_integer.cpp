// Integer add, subtract, shift left and negate, branch on an integer
// relation, AND, OR, NOT and the right shifts; in split mode 8-byte values
// work as two 4-byte halves.
#include "back/ie/ie.h"

#include "back/constant_slots.h"
#include "il/binary128.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

bool held_as_halves(ValueTypeCode t) { return ie_settings().split && (caps_of(t) & cap::kHalves); }

Record* half_constant(std::uint32_t word) {
    Cnt* c = il::make_il_constant(kI4, 0, word);
    if (IE_isImmediate(c)) return c;
    Record* r = IE_CreateTemp(kI4);
    IE_LoadConst(r, c);
    return r;
}

struct Halves {
    Record* low;
    Record* high;
};

Halves halves_of(Record* v) {
    if (is_kind(v, il::kind::kCtd)) return {static_cast<Ctd*>(v)->first, static_cast<Ctd*>(v)->second};
    if (is_kind(v, il::kind::kCnt)) {
        auto* c = static_cast<Cnt*>(v);
        return {half_constant(c->word(0)), half_constant(c->word(1))};
    }
    Ctd* pair = IE_CreateCTD(v->type, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
    IE_LoadReg(pair, v);
    return {pair->first, pair->second};
}

// The destination's halves, new slots when it is not a two-part value.
Halves destination_halves(Record* d) {
    if (is_kind(d, il::kind::kCtd)) return {static_cast<Ctd*>(d)->first, static_cast<Ctd*>(d)->second};
    return {IE_CreateTemp(kI4), IE_CreateTemp(kI4)};
}

void finish_halves(Record* d, const Halves& h) {
    if (is_kind(d, il::kind::kCtd)) return;
    IE_StoreReg(d, IE_CreateCTD(kI8, h.low, h.high));
}

void check_pair_types(ValueTypeCode type, Record* d, Record* a, Record* b, std::uint32_t i8_error,
                      std::uint32_t u8_error, std::uint32_t other_error) {
    (void)type;
    ValueTypeCode t = d->type;
    if (t == kI8) {
        if (a->type != kI8 || (b && b->type != kI8)) ie_error(i8_error);
    } else if (t == kU8) {
        if (a->type != kU8 || (b && b->type != kU8)) ie_error(u8_error);
    } else {
        ie_error(other_error);
    }
}

// destination = a op b for add (swappable) and sub.
void integer_operation(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b, bool swappable) {
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    if (IE_isImmediate(b)) {
        ie_state().forced_type = type;
        IE_Gen(4, opcode, target, IE_InRegister(a), b);
    } else if (swappable && IE_isImmediate(a)) {
        ie_state().forced_type = type;
        IE_Gen(4, opcode, target, IE_InRegister(b), a);
    } else {
        Record* ra = IE_InRegister(a);
        Record* rb = IE_InRegister(b);
        ie_state().forced_type = type;
        IE_Gen(4, opcode, target, ra, rb);
    }
    if (target != d) IE_StoreReg(d, target);
}

void pair_operation(int low_opcode, int high_opcode, Record* d, Record* a, Record* b) {
    Halves x = halves_of(a), y = halves_of(b);
    Halves r = destination_halves(d);
    Prg* cc = IE_CondCode(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(4, low_opcode, IE_CreateDerivedPair(r.low, cc), x.low, y.low);
    ie_state().forced_type = kI4;
    IE_Gen(5, high_opcode, r.high, x.high, y.high, cc);
    finish_halves(d, r);
}

struct Relation {
    int managed;
    int signed_normal, signed_swapped;
    int unsigned_normal, unsigned_swapped;
    int fbranch;
    std::uint32_t other_error;
    int split_first_i8, split_first_other;
    int split_second_i8, split_second_other;
    int split_low;
};

constexpr Relation kLE{mop::kBle, mop::kBlecc, mop::kBgecc, mop::kBleucc, mop::kBgeucc, 0, 0x840085,
                       mop::kBltcc, mop::kBltucc, mop::kBgtcc, mop::kBgtucc, mop::kBleucc};
constexpr Relation kLT{mop::kBlt, mop::kBltcc, mop::kBgtcc, mop::kBltucc, mop::kBgtucc, 1, 0x840077,
                       mop::kBltcc, mop::kBltucc, mop::kBgtcc, mop::kBgtucc, mop::kBltucc};
constexpr Relation kGE{mop::kBge, mop::kBgecc, mop::kBlecc, mop::kBgeucc, mop::kBleucc, 2, 0x840077,
                       mop::kBgtcc, mop::kBgtucc, mop::kBltcc, mop::kBltucc, mop::kBgeucc};
constexpr Relation kGT{mop::kBgt, mop::kBgtcc, mop::kBltcc, mop::kBgtucc, mop::kBltucc, 3, 0x840086,
                       mop::kBgtcc, mop::kBgtucc, mop::kBltcc, mop::kBltucc, mop::kBgtucc};

bool signed_type(ValueTypeCode t) {
    return t == kI1 || t == kI2 || t == kI4 || t == kI8 || t == kL1 || t == kL4 || t == kL2 || t == kL8;
}
bool unsigned_type(ValueTypeCode t) {
    return t == kU1 || t == kU2 || t == kU4 || t == kU8 || t == kP4 || t == kP8;
}

bool all_ones(const Record* y) {
    if (!is_kind(y, il::kind::kCnt)) return false;
    auto* c = static_cast<const Cnt*>(y);
    return c->word(0) == 0xffffffffu && c->word(1) == 0xffffffffu;
}

Gen* branch(int opcode, ValueTypeCode type, Record* target) {
    ie_state().forced_type = type;
    return IE_Gen(3, opcode, target, IE_CondCode(type == kU4 ? kU4 : kI4));
}

Gen* relation_branch(const Relation& rel, ValueTypeCode type, Record* target, Record* x, Record* y) {
    if (held_as_halves(type)) {
        Halves hx = halves_of(x), hy = halves_of(y);
        Prg* cc = IE_CondCode(kI4);
        // CMP takes no immediate first operand: a constant half goes to a register.
        Record* xh = IE_isImmediate(hx.high) ? IE_InRegisterOwnType(hx.high) : hx.high;
        ie_state().forced_type = kI4;
        IE_Gen(4, mop::kCmp, cc, xh, hy.high);
        bool i8 = type == kI8;
        Gen* first = branch(i8 ? rel.split_first_i8 : rel.split_first_other, kI4, target);
        IE_NewBlock(nullptr);
        Gen* second = branch(i8 ? rel.split_second_i8 : rel.split_second_other, kI4, nullptr);
        IE_NewBlock(nullptr);
        Record* xl = IE_isImmediate(hx.low) ? IE_InRegisterOwnType(hx.low) : hx.low;
        ie_state().forced_type = kU4;
        IE_Gen(4, mop::kCmp, IE_CondCode(kU4), xl, hy.low);
        Gen* third = branch(rel.split_low, kU4, target ? target : first);
        IE_NewBlock(second);
        return third;
    }
    if (caps_of(type) & cap::kFloating) return IE_FBranch(rel.fbranch, type, static_cast<Oud*>(target), x, y);
    if (ie_settings().managed) {
        Record* rx = IE_InRegister(x);
        Record* ry = IE_InRegister(y);
        ie_state().forced_type = type;
        return IE_Gen(4, rel.managed, target, rx, ry);
    }
    int normal, swapped;
    if (signed_type(type)) {
        normal = rel.signed_normal, swapped = rel.signed_swapped;
    } else if (unsigned_type(type)) {
        normal = rel.unsigned_normal, swapped = rel.unsigned_swapped;
    } else {
        ie_error(rel.other_error);
    }
    Prg* cc = IE_CondCode(type);
    int opcode = normal;
    if (IE_isImmediate(x)) {
        Record* ry = IE_InRegister(y);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kCmp, cc, ry, x);
        opcode = swapped;
    } else if (IE_isImmediate(y)) {
        Record* rx = IE_InRegister(x);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kCmp, cc, rx, y);
    } else {
        Record* rx = IE_InRegister(x);
        Record* ry = IE_InRegister(y);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kCmp, cc, rx, ry);
    }
    ie_state().forced_type = type;
    return IE_Gen(3, opcode, target, cc);
}

Gen* equality_branch(bool equal, ValueTypeCode type, Record* target, Record* x, Record* y) {
    if (held_as_halves(type)) {
        Halves hx = halves_of(x);
        if (is_kind(y, il::kind::kCnt) && il::zero_constant(y->type) == y) {
            Prg* cc = IE_CondCode(kI4);
            IE_GenOr(kI4, IE_CreateDerivedPair(IE_CreateTemp(kI4), cc), hx.low, hx.high);
            return branch(equal ? mop::kBeqcc : mop::kBnecc, kI4, target);
        }
        Halves hy = halves_of(y);
        if (!equal) {
            Gen* first = equality_branch(false, kI4, target, hx.low, hy.low);
            IE_NewBlock(nullptr);
            return equality_branch(false, kI4, target ? target : first, hx.high, hy.high);
        }
        Gen* r = equality_branch(false, kI4, nullptr, hx.low, hy.low);
        IE_NewBlock(nullptr);
        Gen* last = equality_branch(true, kI4, target, hx.high, hy.high);
        IE_NewBlock(r);
        return last;
    }
    if (caps_of(type) & cap::kFloating) return IE_FBranch(equal ? 4 : 5, type, static_cast<Oud*>(target), x, y);
    if (ie_settings().managed) {
        Record* rx = IE_InRegister(x);
        Record* ry = IE_InRegister(y);
        ie_state().forced_type = type;
        return IE_Gen(4, equal ? mop::kBeq : mop::kBne, target, rx, ry);
    }
    Prg* cc = IE_CondCode(type);
    bool x_zero = is_kind(x, il::kind::kCnt) && il::zero_constant(x->type) == x;
    bool y_zero = is_kind(y, il::kind::kCnt) && il::zero_constant(y->type) == y;
    if (x_zero || y_zero) {
        Record* r = IE_InRegister(x_zero ? y : x);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kLcmp, cc, r, r);
    } else {
        if (IE_isImmediate(x)) std::swap(x, y);
        Record* rx = IE_InRegister(x);
        Record* ry = IE_isImmediate(y) ? y : IE_InRegister(y);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kCmp, cc, rx, ry);
    }
    ie_state().forced_type = type;
    return IE_Gen(3, equal ? mop::kBeqcc : mop::kBnecc, target, cc);
}

}  // namespace

void IE_GenAdd(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (held_as_halves(type)) {
        check_pair_types(type, d, a, b, 0x84001c, 0x840020, 0x840023);
        if (is_kind(a, il::kind::kCnt) && !is_kind(b, il::kind::kCnt)) std::swap(a, b);
        pair_operation(mop::kAdd, mop::kAddwc, d, a, b);
        return;
    }
    integer_operation(mop::kAdd, type, d, a, b, true);
}

void IE_GenSub(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if ((caps_of(type) & cap::kSigned) && is_kind(a, il::kind::kCnt) && il::zero_constant(a->type) == a) {
        IE_GenIntNegate(type, d, b);
        return;
    }
    if (held_as_halves(type)) {
        check_pair_types(type, d, a, b, 0x840021, 0x840025, 0x840028);
        pair_operation(mop::kSub, mop::kSubwb, d, a, b);
        return;
    }
    integer_operation(mop::kSub, type, d, a, b, false);
}

void IE_GenShiftLeft(ValueTypeCode type, Record* d, Record* a, Record* count) {
    if (held_as_halves(type)) {
        check_pair_types(type, d, a, nullptr, 0x84000b, 0x84000f, 0x840012);
        IE_ShiftLeft64(type, d, a, count);
        return;
    }
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    if (ie_settings().managed) {
        Record* ra = IE_InRegister(a);
        Record* rc = IE_InRegister(count);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kSll, target, ra, rc);
    } else {
        if (is_kind(count, il::kind::kCnt) && il::zero_constant(count->type) == count) {
            IE_Move(d, a);
            return;
        }
        Record* c = count;
        if (!is_kind(count, il::kind::kCnt) && !(IE_isRegister(count) && (count->type == kI1 || count->type == kU1))) {
            c = IE_CreateTemp(kI1);
            IE_Convert(c, kI1, IE_InRegister(count), count->type);
        }
        Record* ra = IE_InRegister(a);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kSll, target, ra, c);
    }
    if (target != d) IE_StoreReg(d, target);
}

void IE_GenIntNegate(ValueTypeCode type, Record* d, Record* a) {
    if (held_as_halves(type)) {
        check_pair_types(type, d, a, nullptr, 0x84000f, 0x840013, 0x840016);
        Halves x = halves_of(a);
        Halves r = destination_halves(d);
        Prg* cc = IE_CondCode(kI4);
        IE_GenIntNegate(kI4, IE_CreateDerivedPair(r.low, cc), x.low);
        Record* t = IE_CreateTemp(kI4);
        ie_state().forced_type = kI4;
        IE_Gen(5, mop::kAddwc, t, x.high, il::make_il_constant(kI4, 0, 0), cc);
        ie_state().forced_type = kI4;
        IE_Gen(3, mop::kUmin, r.high, t);
        finish_halves(d, r);
        return;
    }
    if (ie_settings().managed) {
        Record* zero = IE_CreateTemp(type);
        IE_LoadConstant(zero, il::zero_constant(type));
        Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
        ie_state().forced_type = type;
        IE_Gen(4, mop::kSub, target, zero, IE_InRegister(a));
        if (target != d) IE_StoreReg(d, target);
        return;
    }
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    Record* ra = IE_InRegister(a);
    ie_state().forced_type = type;
    IE_Gen(3, mop::kUmin, target, ra);
    if (target != d) IE_StoreReg(d, target);
}

void IE_GenNegate(ValueTypeCode type, Record* d, Record* a) {
    if (!(caps_of(type) & cap::kFloating)) ie_error(err::kNotFloating);
    if (type == kR16) {
        // a times -1.0: a zero changes its sign too, as 0.0 - a would not.
        il::Cnt* minus_one = il::make_r16_constant(il::Binary128::from_high_first(0xBFFF0000u, 0, 0, 0).w);
        back::allocate_constant_slot(minus_one);
        il::Aad* args = IE_ArgsByReference(d, kR16, {a, minus_one});
        IE_CallRoutine(3, d, IE_Helper(533), args);
        return;
    }
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    Record* ra = IE_InRegister(a);
    ie_state().forced_type = type;
    IE_Gen(3, mop::kUmin, target, ra);
    if (target != d) IE_StoreReg(d, target);
}

Gen* IE_BranchLE(ValueTypeCode type, Oud* target, Record* x, Record* y) {
    if (held_as_halves(type) && all_ones(y)) {
        if (type != kI8) {
            ie_state().forced_type = 0;
            return IE_Gen(2, mop::kGoto, target);
        }
        return IE_BranchLT(kI8, target, x, il::zero_constant(x->type));
    }
    return relation_branch(kLE, type, target, x, y);
}

Gen* IE_BranchLT(ValueTypeCode type, Oud* target, Record* x, Record* y) { return relation_branch(kLT, type, target, x, y); }
Gen* IE_BranchGE(ValueTypeCode type, Oud* target, Record* x, Record* y) { return relation_branch(kGE, type, target, x, y); }

Gen* IE_BranchGT(ValueTypeCode type, Oud* target, Record* x, Record* y) {
    if (held_as_halves(type) && all_ones(y)) {
        if (type != kI8)
            return IE_BranchEQ(kI4, target, il::make_il_constant(kI4, 0, 0), il::make_il_constant(kI4, 0, 1));
        return IE_BranchGE(kI8, target, x, il::zero_constant(x->type));
    }
    return relation_branch(kGT, type, target, x, y);
}

Gen* IE_BranchEQ(ValueTypeCode type, Oud* target, Record* x, Record* y) { return equality_branch(true, type, target, x, y); }
Gen* IE_BranchNE(ValueTypeCode type, Oud* target, Record* x, Record* y) { return equality_branch(false, type, target, x, y); }

namespace {

constexpr int kNot = 563, kRorwc = 694, kRolwc = 695;

bool pair_type(ValueTypeCode t) { return t == kI8 || t == kU8 || t == kL8; }

void check_same_pair_types(Record* d, Record* a, Record* b) {
    ValueTypeCode t = d->type;
    std::uint32_t code = t == kI8 ? 0x84000a : t == kU8 ? 0x84000e : t == kL8 ? 0x840012 : 0x840015;
    if (!pair_type(t) || a->type != t || (b && b->type != t)) ie_error(code);
}

// The halves of both sources combined half by half in INTEGER(4).
void halves_operation(int opcode, Record* d, Record* a, Record* b) {
    check_same_pair_types(d, a, b);
    Halves x = halves_of(a), y = halves_of(b);
    Halves r = destination_halves(d);
    ie_state().forced_type = kI4;
    IE_Gen(4, opcode, r.low, x.low, y.low);
    ie_state().forced_type = kI4;
    IE_Gen(4, opcode, r.high, x.high, y.high);
    finish_halves(d, r);
}

bool is_zero(const Record* r) { return is_kind(r, il::kind::kCnt) && il::zero_constant(r->type) == r; }
bool is_minus_one_i4(const Record* r) {
    return is_kind(r, il::kind::kCnt) && r->type == kI4 && static_cast<const Cnt*>(r)->word(0) == 0xffffffffu;
}

// d = a op b, an immediate kept second.
void bitwise(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (IE_isImmediate(a) && !IE_isImmediate(b)) std::swap(a, b);
    integer_operation(opcode, type, d, a, b, false);
}

// One-bit shift of a pair: the high half with the carry out, the low half rotated in.
Halves shift_pair_by_one(const Halves& v, bool arithmetic) {
    Prg* cc = IE_CondCode(kI4);
    Record* high = IE_CreateTemp(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(4, arithmetic ? mop::kSra : mop::kSrl, IE_CreateDerivedPair(high, cc), IE_InRegister(v.high),
           il::make_il_constant(kI4, 0, 1));
    Record* low = IE_CreateTemp(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(4, kRorwc, low, IE_InRegister(v.low), il::make_il_constant(kI4, 0, 1));  // through the carry
    return {low, high};
}

// A shift count as an INTEGER(1) register.
Record* count_byte(Record* count, std::int32_t k) {
    Record* m = IE_CreateTemp(kI1);
    if (is_kind(count, il::kind::kCnt)) {
        IE_LoadConst(m, il::make_il_constant(kI1, 0, static_cast<std::uint32_t>(k) & 0xff));
    } else if (count->type == kI1 || count->type == kU1) {
        IE_Move(m, count);
    } else if (pair_type(count->type)) {
        IE_Convert(m, kI1, halves_of(count).low, kI4);
    } else {
        IE_Convert(m, kI1, IE_InRegister(count), count->type);
    }
    return m;
}

// One-bit left shift of a pair: the low half doubled with the carry out, the
// high half rotated left through it.
Halves shift_pair_left_by_one(const Halves& v) {
    Prg* cc = IE_CondCode(kI4);
    Record* low = IE_CreateTemp(kI4);
    Record* from = IE_InRegister(v.low);
    ie_state().forced_type = kI4;
    IE_Gen(4, mop::kAdd, IE_CreateDerivedPair(low, cc), from, from);
    Record* high = IE_CreateTemp(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(4, kRolwc, high, IE_InRegister(v.high), il::make_il_constant(kI4, 0, 1));
    return {low, high};
}

// A loop of one-bit steps over a copy of v, m (a byte count, taken down to
// zero) times: the register allocators give no register arguments to a
// helper call, so a run-time count shifts this way at every level.
template <class Step>
Halves shift_pair_loop(const Halves& v, Record* m, Step step) {
    Halves copy{IE_NewPrg(kI4), IE_NewPrg(kI4)};
    IE_Move(copy.low, v.low);
    IE_Move(copy.high, v.high);
    Gen* done = IE_BranchEQ(kI1, nullptr, m, il::zero_constant(kI1));
    Oud* loop = IE_NewBlock(nullptr);
    Halves next = step(copy);
    IE_Move(copy.low, next.low);
    IE_Move(copy.high, next.high);
    ie_state().forced_type = kI1;
    IE_Gen(4, mop::kSub, m, m, il::make_il_constant(kI1, 0, 1));
    IE_BranchNE(kI1, loop, m, il::zero_constant(kI1));
    IE_NewBlock(done);
    return copy;
}

// The halves into d; computed in d's own halves, they are there already.
void finish_pair(Record* d, const Halves& r) {
    if (is_kind(d, il::kind::kCtd)) {
        const Halves in_place = destination_halves(d);
        if (in_place.low != r.low || in_place.high != r.high) IE_Move(d, IE_CreateCTD(d->type, r.low, r.high));
    } else {
        IE_StoreReg(d, IE_CreateCTD(kI8, r.low, r.high));
    }
}

void shift_right_64(Record* d, Record* value, Record* count, bool arithmetic) {
    Halves v = halves_of(value);
    std::int32_t k = is_kind(count, il::kind::kCnt) ? IE_GetValue(count) : -1;
    bool constant = is_kind(count, il::kind::kCnt) && !IE_value_failed && k >= 0 && k < 64;
    Halves r;
    if (constant && k == 0) {
        IE_Move(d, value);
        return;
    }
    if (constant && k <= 2) {
        r = shift_pair_by_one(v, arithmetic);
        if (k == 2) r = shift_pair_by_one(r, arithmetic);
    } else if (constant && k >= 32) {
        r = destination_halves(d);
        Cnt* by = il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k - 32));
        if (arithmetic) {
            IE_GenShiftRightArith(kI4, r.low, v.high, by);
            IE_GenShiftRightArith(kI4, r.high, v.high, il::make_il_constant(kI4, 0, 31));
        } else {
            IE_GenShiftRightLogical(kI4, r.low, v.high, by);
            IE_LoadConst(r.high, il::zero_constant(kI4));
        }
    } else if (constant) {
        r = destination_halves(d);
        Record* t = IE_CreateTemp(kI4);
        IE_GenShiftLeft(kI4, t, v.high, il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(32 - k)));
        Cnt* by = il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k));
        if (arithmetic) IE_GenShiftRightArith(kI4, r.high, v.high, by);
        else IE_GenShiftRightLogical(kI4, r.high, v.high, by);
        Record* u = IE_CreateTemp(kI4);
        IE_GenShiftRightLogical(kI4, u, v.low, by);
        IE_GenOr(kI4, r.low, u, t);
    } else {
        Record* m = count_byte(count, k);
        r = shift_pair_loop(v, m, [arithmetic](const Halves& h) { return shift_pair_by_one(h, arithmetic); });
    }
    finish_pair(d, r);
}

void shift_right(int opcode, ValueTypeCode type, Record* d, Record* value, Record* count, bool arithmetic) {
    if (held_as_halves(type)) {
        ValueTypeCode t = d->type;
        if (!((t == kI8 && value->type == kI8) || (t == kU8 && value->type == kU8)))
            ie_error(t == kI8 ? 0x84000b : t == kU8 ? 0x84000f : 0x840012);
        shift_right_64(d, value, count, arithmetic);
        return;
    }
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    Record* c = count;
    if (ie_settings().managed) {
        c = IE_InRegister(count);
    } else if (!is_kind(count, il::kind::kCnt)) {
        if (count->type == kI1 || count->type == kU1) {
            c = IE_InRegister(count);
        } else {
            c = IE_CreateTemp(kI1);
            IE_Convert(c, kI1, IE_InRegister(count), count->type);
        }
    }
    Record* ra = IE_InRegister(value);
    ie_state().forced_type = type;
    IE_Gen(4, opcode, target, ra, c);
    if (target != d) IE_StoreReg(d, target);
}

}  // namespace

void IE_ShiftLeft64(ValueTypeCode type, Record* d, Record* value, Record* count) {
    if (type == kI8 && (d->type != kI8 || value->type != kI8)) ie_error(err::kPairTypes);
    if (type == kU8 && (d->type != kU8 || value->type != kU8)) ie_error(0x840010);
    if (type != kI8 && type != kU8) ie_error(0x840013);
    std::int32_t k = is_kind(count, il::kind::kCnt) ? IE_GetValue(count) : -1;
    bool constant = is_kind(count, il::kind::kCnt) && !IE_value_failed && k >= 0 && k < 64;
    if (constant && k == 0) {
        IE_Move(d, value);
        return;
    }
    if (!held_as_halves(type)) {
        Record* target = IE_isRegister(d) ? d : IE_CreateTemp(type);
        Record* c = constant ? count : IE_InRegister(count);
        ie_state().forced_type = kI8;
        IE_Gen(4, mop::kSll, target, IE_InRegister(value), c);
        if (target != d) IE_StoreReg(d, target);
        return;
    }
    Halves v = halves_of(value);
    Halves r;
    if (constant && k <= 2) {
        r = shift_pair_left_by_one(v);
        if (k == 2) r = shift_pair_left_by_one(r);
    } else if (constant && k >= 32) {
        r = destination_halves(d);
        IE_GenShiftLeft(kI4, r.high, v.low, il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k - 32)));
        IE_LoadConst(r.low, il::zero_constant(kI4));
    } else if (constant) {
        r = destination_halves(d);
        Record* t = IE_CreateTemp(kI4);
        IE_GenShiftLeft(kI4, t, v.high, il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k)));
        Record* u = IE_CreateTemp(kI4);
        IE_GenShiftRightLogical(kI4, u, v.low, il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(32 - k)));
        IE_GenOr(kI4, r.high, t, u);
        IE_GenShiftLeft(kI4, r.low, v.low, il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k)));
    } else {
        Record* m = count_byte(count, k);
        r = shift_pair_loop(v, m, shift_pair_left_by_one);
    }
    finish_pair(d, r);
}

void IE_GenAnd(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (held_as_halves(type)) {
        halves_operation(mop::kAnd, d, a, b);
        return;
    }
    if (!is_kind(d, il::kind::kCtd)) {
        for (Record* s : {b, a}) {
            if (is_zero(s)) {
                Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
                IE_LoadConst(target, il::zero_constant(d->type));
                if (target != d) IE_StoreReg(d, target);
                return;
            }
        }
        if (is_minus_one_i4(b)) {
            IE_Move(d, a);
            return;
        }
        if (is_minus_one_i4(a)) {
            IE_Move(d, b);
            return;
        }
    }
    bitwise(mop::kAnd, type, d, a, b);
}

void IE_GenOr(ValueTypeCode type, Record* d, Record* a, Record* b) {
    if (held_as_halves(type)) {
        halves_operation(mop::kOr, d, a, b);
        return;
    }
    if (!is_kind(d, il::kind::kCtd)) {
        if (is_zero(b)) {
            IE_Move(d, a);
            return;
        }
        if (is_zero(a)) {
            IE_Move(d, b);
            return;
        }
    }
    bitwise(mop::kOr, type, d, a, b);
}

void IE_GenNot(ValueTypeCode type, Record* d, Record* a) {
    if (held_as_halves(type)) {
        check_same_pair_types(d, a, nullptr);
        Halves x = halves_of(a);
        Halves r = destination_halves(d);
        ie_state().forced_type = kI4;
        IE_Gen(3, kNot, r.low, IE_InRegister(x.low));
        ie_state().forced_type = kI4;
        IE_Gen(3, kNot, r.high, IE_InRegister(x.high));
        finish_halves(d, r);
        return;
    }
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(d->type);
    if (is_zero(a)) {
        IE_LoadConst(target, il::make_il_constant(d->type, 0xffffffffu, 0xffffffffu));
    } else {
        ie_state().forced_type = type;
        IE_Gen(3, kNot, target, IE_InRegister(a));
    }
    if (target != d) IE_StoreReg(d, target);
}

void IE_GenShiftRightLogical(ValueTypeCode type, Record* d, Record* value, Record* count) {
    shift_right(mop::kSrl, type, d, value, count, false);
}

void IE_GenShiftRightArith(ValueTypeCode type, Record* d, Record* value, Record* count) {
    shift_right(mop::kSra, type, d, value, count, true);
}

void IE_ShiftRight64Logical(Record* d, Record* value, Record* count) { shift_right_64(d, value, count, false); }
void IE_ShiftRight64Arith(Record* d, Record* value, Record* count) { shift_right_64(d, value, count, true); }

}  // namespace rzq::back::ie
