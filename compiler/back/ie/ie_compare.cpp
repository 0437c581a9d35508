// Compares into 0/1 values: set instructions after a compare, branch-free
// integer equality, the x87 status-word tests, 0/1 diamonds around a branch,
// the quadruple-precision and CHARACTER routines; exclusive OR and the
// zero extension to 8 bytes.
#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kNstsw = 728, kCcmp = 705;
constexpr int kSetltu = 564, kSetleu = 565, kSetgeu = 566, kSetgtu = 567, kSetlt = 568, kSetle = 569,
              kSeteq = 570, kSetge = 571, kSetgt = 572, kSetne = 573;
constexpr std::int32_t kCharacterCompare = 593;

// Relations in IL order (LT 56 … NE 61), then the negated NLT … NGT (26 … 29).
enum Relation { kLt, kLe, kEq, kGe, kGt, kNe, kNlt, kNle, kNge, kNgt };

Relation relation_of(int opcode) {
    if (opcode >= 26 && opcode <= 29) return static_cast<Relation>(kNlt + opcode - 26);
    if (opcode >= 56 && opcode <= 61) return static_cast<Relation>(opcode - 56);
    if (opcode >= 65 && opcode <= 70) return static_cast<Relation>(opcode - 65);
    ie_error(err::kCompareOpcode);
}

Cnt* constant(ValueTypeCode t, std::uint32_t v) { return il::make_il_constant(t, 0, v); }

bool is_zero(const Record* r) { return is_kind(r, il::kind::kCnt) && il::zero_constant(r->type) == r; }

bool one_byte(ValueTypeCode t) { return t == kI1 || t == kU1 || t == kL1; }
bool eight_bytes(ValueTypeCode t) { return t == kI8 || t == kU8 || t == kL8; }

// The 0/1 value of an unsigned 1-byte register into the result.
void flag_store(Record* result, Record* v) {
    ValueTypeCode t = result->type;
    if (one_byte(t)) {
        IE_Move(result, v);
    } else if (eight_bytes(t)) {
        IE_ZeroExtendTo8(result, v);
    } else if (IE_isRegister(result)) {
        IE_Convert(result, t, v, kU1);
    } else {
        Record* r = IE_CreateTemp(t);
        IE_Convert(r, t, v, kU1);
        IE_Store(t, result, r);
    }
}

Record* set_flag(int opcode, Prg* cc) {
    Record* v = IE_CreateTemp(kU1);
    ie_state().forced_type = kU1;
    IE_Gen(3, opcode, v, cc);
    return v;
}

Gen* compare(Prg* cc, ValueTypeCode t, Record* a, Record* b) {
    ie_state().forced_type = t;
    return IE_Gen(4, mop::kCmp, cc, a, b);
}

Gen* integer_branch(Relation r, ValueTypeCode t, Oud* target, Record* x, Record* y) {
    switch (r) {
        case kLt: return IE_BranchLT(t, target, x, y);
        case kLe: return IE_BranchLE(t, target, x, y);
        case kEq: return IE_BranchEQ(t, target, x, y);
        case kGe: return IE_BranchGE(t, target, x, y);
        case kGt: return IE_BranchGT(t, target, x, y);
        case kNe: return IE_BranchNE(t, target, x, y);
        default: ie_error(err::kCompareOpcode);
    }
}

// result = 1; branch on the relation over a block that sets 0; the join block.
void diamond_one_then_zero(Record* result, Relation r, ValueTypeCode t, Record* x, Record* y) {
    // A result in storage is set through a byte register that lives across the arms.
    Record* v = IE_isRegister(result) ? result : IE_NewPrg(kU1);
    IE_LoadReg(v, constant(v->type, 1));
    Gen* skip = integer_branch(r, t, nullptr, x, y);
    IE_NewBlock(nullptr);
    IE_LoadReg(v, il::zero_constant(v->type));
    IE_NewBlock(skip);
    if (v != result) flag_store(result, v);
}

void set_relation(Relation r, Record* result, Record* a, Record* b, bool is_signed) {
    ValueTypeCode t = ie_state().scratch_gen->type;
    static const int kSigned[] = {kSetlt, kSetle, kSeteq, kSetge, kSetgt, kSetne};
    static const int kSignedMirror[] = {kSetgt, kSetge, kSeteq, kSetle, kSetlt, kSetne};
    static const int kUnsigned[] = {kSetltu, kSetleu, kSeteq, kSetgeu, kSetgtu, kSetne};
    static const int kUnsignedMirror[] = {kSetgtu, kSetgeu, kSeteq, kSetleu, kSetltu, kSetne};
    Prg* cc = IE_CondCode(t);
    int opcode;
    if (IE_isImmediate(a)) {
        compare(cc, t, IE_InRegister(b), a);
        opcode = is_signed ? kSignedMirror[r] : kUnsignedMirror[r];
    } else {
        compare(cc, t, IE_InRegister(a), IE_isImmediate(b) ? b : IE_InRegister(b));
        opcode = is_signed ? kSigned[r] : kUnsigned[r];
    }
    flag_store(result, set_flag(opcode, cc));
}

void quad_compare(Relation r, Record* result, Record* a, Record* b) {
    static const std::uint32_t kRoutine[] = {551, 552, 553, 554, 555, 556, 551, 552, 554, 555};
    Record* v = IE_CreateTemp(kI4);
    IE_CallRoutine(3, v, IE_Helper(kRoutine[r]), IE_ArgsByReference(nullptr, a->type, {a, b}));
    if (r <= kNe) {
        if (ie_settings().split && (caps_of(result->type) & cap::kHalves)) IE_ConvertInteger(result, v);
        else IE_Move(result, v);
        return;
    }
    IE_LoadReg(result, il::zero_constant(result->type));
    Gen* skip = IE_BranchNE(kI4, nullptr, v, il::zero_constant(kI4));
    IE_NewBlock(nullptr);
    IE_LoadReg(result, constant(result->type, 1));
    IE_NewBlock(skip);
}

// Managed code: lt, eq, gt and their floating forms into a LOGICAL(1)
// result; the opposite relations compare the first result with false.
void managed_compare(Relation r, ValueTypeCode t, Record* result, Record* a, Record* b) {
    constexpr int kLtOp = 609, kEqOp = 611, kGtOp = 613, kFeq = 624, kFlt = 626, kFgt = 628, kFult = 630,
                  kFugt = 632;
    if (result->type != kL1) ie_error(err::kPairTypes);
    struct Form {
        int opcode;
        bool negated;
    };
    Form f{};
    if (il::type_in_class(t, il::type_class::kReal)) {
        static const Form kReal[] = {{kFlt, false}, {kFugt, true}, {kFeq, false}, {kFult, true}, {kFgt, false},
                                     {kFeq, true},  {kFlt, true},  {kFugt, false}, {kFult, false}, {kFgt, true}};
        f = kReal[r];
    } else {
        static const Form kInteger[] = {{kLtOp, false}, {kGtOp, true},  {kEqOp, false},
                                        {kLtOp, true},  {kGtOp, false}, {kEqOp, true}};
        if (r > kNe) ie_error(err::kCompareOpcode);
        f = kInteger[r];
    }
    a = IE_InRegister(a);
    b = IE_InRegister(b);
    Record* target = IE_isRegister(result) ? result : IE_CreateTemp(kL1);
    Record* first = f.negated ? IE_CreateTemp(kL1) : target;
    ie_state().forced_type = t;
    IE_Gen(4, f.opcode, first, a, b);
    if (f.negated) {
        ie_state().forced_type = kL1;
        IE_Gen(4, kEqOp, target, first, il::zero_constant(kL1));
    }
    if (target != result) IE_Store(kL1, result, target);
}

void expand_compare(Gen* gen) {
    const IeSettings& st = ie_settings();
    ValueTypeCode t = gen->type;
    Record* result = gen->operand(1);
    Record* a = gen->operand(2);
    Record* b = gen->operand(3);
    Relation r = relation_of(gen->opcode);
    if (st.managed) {
        managed_compare(r, t, result, a, b);
        return;
    }
    if (st.opt_level > 0 && (caps_of(t) & cap::kShiftAdd) && (r == kEq || r == kNe)) {
        if (r == kEq) IE_SetEqual(t, result, a, b);
        else IE_SetNotEqual(t, result, a, b);
        return;
    }
    bool small = il::type_property_table[t].size <= 4;
    if (r <= kNe && small && (t == kI1 || t == kI2 || t == kI4 || t == kL1 || t == kL2 || t == kL4)) {
        set_relation(r, result, a, b, true);
        return;
    }
    if (r <= kNe && small && (t == kU1 || t == kU2 || t == kU4)) {
        set_relation(r, result, a, b, false);
        return;
    }
    if ((t == kR4 || t == kR8) && st.sse2_level == 0) {
        IE_SetFloatCompare(t, result, a, b);
        return;
    }
    if ((r == kLt || r == kGe) && a->type == kI4 && result->type == kI4 && is_kind(b, il::kind::kCnt) && is_zero(b)) {
        if (r == kLt) {
            IE_GenShiftRightLogical(kI4, result, a, constant(kI4, 31));
        } else {
            Record* s = IE_CreateTemp(kI4);
            IE_GenShiftRightLogical(kI4, s, a, constant(kI4, 31));
            IE_GenExor(kI4, result, s, constant(kI4, 1));
        }
        return;
    }
    if (t == kR16) {
        quad_compare(r, result, a, b);
        return;
    }
    bool real = t == kR4 || t == kR8 || t == kR10;
    bool integer = il::type_in_class(t, il::type_class::kInteger) || t == kL1 || t == kL2 || t == kL4 || t == kL8;
    if (!real && !integer) ie_error(err::kCompareType);
    Record* v = real && is_kind(result, il::kind::kPrg) ? result : IE_NewPrg(result->type);
    IE_LoadReg(v, il::zero_constant(result->type));
    Gen* skip;
    if (real) {
        // IE_FBranch numbers: 0 LE, 1 LT, 2 GE, 3 GT, 4 EQ, 5 NE, 6 NLT, 7 NLE, 8 NGE, 9 NGT.
        static const int kOpposite[] = {6, 7, 5, 8, 9, 4, 1, 0, 2, 3};
        skip = IE_FBranch(kOpposite[r], t, nullptr, a, b);
    } else {
        static const Relation kOpposite[] = {kGe, kGt, kNe, kLt, kLe, kEq};
        if (r > kNe) ie_error(err::kCompareOpcode);
        skip = integer_branch(kOpposite[r], t, nullptr, a, b);
    }
    IE_NewBlock(nullptr);
    IE_LoadReg(v, constant(result->type, 1));
    IE_NewBlock(skip);
    if (v != result) IE_Move(result, v);
}

Record* length_of(const Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
    const auto* l = static_cast<const Lgs*>(r);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

Record* address_of(Record* r) {
    Record* a = IE_CreateTemp(address_type());
    IE_LoadAddress(a, r);
    return a;
}

void expand_char_compare(Gen* gen) {
    Record* result = gen->operand(1);
    Record* a = gen->operand(2);
    Record* b = gen->operand(3);
    Relation r = relation_of(gen->opcode);
    Record* la = length_of(a);
    Record* lb = length_of(b);
    std::int32_t na = la ? IE_GetValue(la) : 0;
    bool known = la && !IE_value_failed;
    std::int32_t nb = lb ? IE_GetValue(lb) : 0;
    known = known && lb && !IE_value_failed;
    if (ie_settings().managed) ie_error(err::kCharCompareOpcode);
    if (ie_switches().c_value != 2 && known && na == nb && na > 0) {
        if (na == 1) {
            Record* xa = IE_CreateTemp(kU1);
            IE_Load(kU1, xa, IE_CreateBXD(0, nullptr, nullptr, address_of(a), kU1));
            Record* xb = IE_CreateTemp(kU1);
            IE_Load(kU1, xb, IE_CreateBXD(0, nullptr, nullptr, address_of(b), kU1));
            if (r == kEq) IE_SetEqual(kU1, result, xa, xb);
            else if (r == kNe) IE_SetNotEqual(kU1, result, xa, xb);
            else diamond_one_then_zero(result, r, kU1, xa, xb);
            return;
        }
        Prg* cc = IE_CompareStrings(a, b, na);
        static const int kSet[] = {kSetltu, kSetleu, kSeteq, kSetgeu, kSetgtu, kSetne};
        Record* v = set_flag(kSet[r], cc);
        if (ie_settings().split && (caps_of(result->type) & cap::kHalves)) IE_ConvertInteger(result, v);
        else if (one_byte(result->type)) IE_Move(result, v);
        else flag_store(result, v);
        return;
    }
    Record* c = IE_CallCharacterCompare(a, b);
    Cnt* zero = il::zero_constant(kI4);
    if (r == kEq) IE_SetEqual(kI4, result, c, zero);
    else if (r == kNe) IE_SetNotEqual(kI4, result, c, zero);
    else diamond_one_then_zero(result, r, kI4, c, zero);
}

}  // namespace

Prg* IE_CompareStrings(Record* a, Record* b, std::int32_t length) {
    Record* pa = IE_NewPrg(address_type());
    IE_LoadAddress(pa, a);
    Record* pb = IE_NewPrg(address_type());
    IE_LoadAddress(pb, b);
    Record* count = IE_NewPrg(kI4);
    IE_LoadConst(count, IE_CreateCNT(kI4, length));
    Prg* cc = IE_CondCode(kU4);
    // repe cmpsb compares [esi] with [edi]: a's pair comes first.
    ie_state().forced_type = kU1;
    IE_Gen(4, kCcmp, cc, IE_CreateBXDPair(0, nullptr, count, pa, kU1), IE_CreateBXDPair(0, nullptr, count, pb, kU1));
    return cc;
}

Record* IE_CallCharacterCompare(Record* a, Record* b) {
    Record* la = length_of(a);
    Record* lb = length_of(b);
    Record* c = IE_CreateTemp(kI4);
    IE_CallRoutine(3, c, IE_Helper(kCharacterCompare),
                   IE_ArgsByValue(nullptr, {address_of(a), address_of(b), la ? la : IE_CreateCNT(kI4, 0),
                                            lb ? lb : IE_CreateCNT(kI4, 0)}));
    return c;
}

namespace {

// Branch-free equality: S = -1 when X = 0, else 0.
Record* equal_mask(ValueTypeCode t, Record* a, Record* b) {
    Record* x;
    if (is_zero(b)) x = IE_InRegister(a);
    else if (is_zero(a)) x = IE_InRegister(b);
    else {
        x = IE_CreateTemp(t);
        IE_GenSub(t, x, a, b);
    }
    Prg* cc = IE_CondCode(t);
    compare(cc, t, x, constant(t, 1));
    Record* s = IE_CreateTemp(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(5, mop::kSubwb, s, il::zero_constant(kI4), il::zero_constant(kI4), cc);
    return s;
}

void set_equality(ValueTypeCode t, Record* result, Record* a, Record* b, bool equal) {
    Record* s = equal_mask(t, a, b);
    ValueTypeCode rt = result->type;
    bool direct = (rt == kI4 || rt == kU4 || rt == kL4) && IE_isRegister(result);
    Record* d = direct ? result : IE_CreateTemp(kI4);
    if (equal) IE_GenIntNegate(kI4, d, s);
    else IE_GenAdd(kI4, d, s, constant(kI4, 1));
    if (d == result) return;
    if (ie_settings().split && (caps_of(rt) & cap::kHalves)) IE_ConvertInteger(result, d);
    else if (rt == kI4 || rt == kU4 || rt == kL4) IE_Move(result, d);
    else IE_ConvertMove(result, d);
}

}  // namespace

void IE_SetEqual(ValueTypeCode t, Record* result, Record* a, Record* b) { set_equality(t, result, a, b, true); }
void IE_SetNotEqual(ValueTypeCode t, Record* result, Record* a, Record* b) { set_equality(t, result, a, b, false); }

void IE_SetFloatCompare(ValueTypeCode t, Record* result, Record* a, Record* b) {
    Relation r = relation_of(ie_state().scratch_gen->opcode);
    Record* ra = IE_InRegister(a);
    Record* rb = IE_InRegister(b);
    compare(IE_CondCode(t), t, ra, rb);
    Record* w = IE_CreateTemp(kU2);
    ie_state().forced_type = kU2;
    IE_Gen(2, kNstsw, w)->type = kU2;  // reads the x87 status word
    Prg* cc = IE_CondCode(kI4);
    auto masked = [&](std::uint32_t mask) {
        Record* m = IE_CreateTemp(kU2);
        ie_state().forced_type = kU2;
        IE_Gen(4, mop::kAnd, m, w, constant(kU2, mask));
        return m;
    };
    auto test = [&](Record* v, std::uint32_t mask) {
        ie_state().forced_type = kI4;
        IE_Gen(4, mop::kLcmp, cc, v, constant(kU2, mask));
    };
    int set = 0;
    if (!ie_switches().v) {
        static const std::uint32_t kMask[] = {0x100, 0x4100, 0x4000, 0x100, 0x4100, 0x4000, 0x100, 0x4100, 0x100, 0x4100};
        test(w, kMask[r]);
        set = (r == kNge || r == kNgt || r == kLt || r == kLe || r == kEq) ? kSetne : kSeteq;
    } else {
        switch (r) {
            case kNlt: case kLt:
                compare(cc, kI4, masked(0x4500), constant(kU2, 0x100));
                set = r == kNlt ? kSetne : kSeteq;
                break;
            case kNle: case kLe: {
                Record* t2 = IE_CreateTemp(kU2);
                IE_GenSub(kU2, t2, masked(0x4500), constant(kU2, 1));
                compare(cc, kI4, t2, constant(kU2, 0x4000));
                set = r == kNle ? kSetgeu : kSetltu;
                break;
            }
            case kEq:
                compare(cc, kI4, masked(0x4500), constant(kU2, 0x4000));
                set = kSeteq;
                break;
            case kNge: case kGe:
                test(w, 0x500);
                set = r == kNge ? kSetne : kSeteq;
                break;
            case kNgt: case kGt:
                test(w, 0x4500);
                set = r == kNgt ? kSetne : kSeteq;
                break;
            case kNe: {
                Record* m = masked(0x4400);
                Ctd* both = IE_CreateCTD(kU2, IE_CreateTemp(kU2), cc);
                ie_state().forced_type = kU2;
                IE_Gen(4, mop::kExor, both, m, constant(kU2, 0x4000));
                set = kSetne;
                break;
            }
        }
    }
    flag_store(result, set_flag(set, cc));
}

void IE_GenExor(ValueTypeCode t, Record* d, Record* a, Record* b) {
    const IeSettings& st = ie_settings();
    if (st.split && (caps_of(t) & cap::kHalves)) {
        if (a->type != d->type || b->type != d->type)
            ie_error(t == kI8 ? err::kGeneral : t == kU8 ? err::kWidenDestination : t == kL8 ? 0x840012 : err::kConstantWord);
        auto halves = [](Record* v, Record*& low, Record*& high) {
            if (is_kind(v, il::kind::kCtd)) {
                low = static_cast<Ctd*>(v)->first;
                high = static_cast<Ctd*>(v)->second;
            } else if (is_kind(v, il::kind::kCnt)) {
                low = il::make_il_constant(kI4, 0, static_cast<Cnt*>(v)->word(0));
                high = il::make_il_constant(kI4, 0, static_cast<Cnt*>(v)->word(1));
            } else {
                Ctd* pair = IE_CreateCTD(v->type, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
                IE_Move(pair, v);
                low = pair->first;
                high = pair->second;
            }
        };
        Record *al, *ah, *bl, *bh;
        halves(a, al, ah);
        halves(b, bl, bh);
        bool pair = is_kind(d, il::kind::kCtd);
        Record* dl = pair ? static_cast<Ctd*>(d)->first : IE_CreateTemp(kI4);
        Record* dh = pair ? static_cast<Ctd*>(d)->second : IE_CreateTemp(kI4);
        IE_GenExor(kI4, dl, al, bl);
        IE_GenExor(kI4, dh, ah, bh);
        if (!pair) IE_Store(t, d, IE_CreateCTD(t, dl, dh));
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
    if (IE_isImmediate(a) && !IE_isImmediate(b)) std::swap(a, b);
    Record* ra = IE_InRegister(a);
    Record* rb = IE_isImmediate(b) ? b : IE_InRegister(b);
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(t);
    ie_state().forced_type = t;
    IE_Gen(4, mop::kExor, target, ra, rb);
    if (target != d) IE_Store(t, d, target);
}

void IE_ZeroExtendTo8(Record* d, Record* v) {
    const IeSettings& st = ie_settings();
    if (st.words64) ie_error(err::kNotFloating);
    ValueTypeCode vt = v->type;
    if (!(vt == kU1 || vt == kU2 || vt == kU4 || vt == kL1 || vt == kL2 || vt == kL4)) ie_error(err::kPairTypes);
    if (!eight_bytes(d->type)) ie_error(0x840010);
    Record* low;
    if (vt != kU4) {
        low = IE_CreateTemp(kU4);
        IE_Convert(low, kU4, v, vt);
    } else {
        low = IE_InRegister(v);
    }
    IE_Move(d, IE_CreateCTD(kU8, low, il::zero_constant(kU4)));
}

void IE_install_compare_handlers(Handler* table) {
    for (int op = 26; op <= 29; ++op) table[op] = expand_compare;
    for (int op = 56; op <= 61; ++op) table[op] = expand_compare;
    for (int op = 65; op <= 70; ++op) table[op] = expand_char_compare;
}

}  // namespace rzq::back::ie
