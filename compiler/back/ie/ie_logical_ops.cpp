// NOT, AND, OR, EXOR, the shifts and UMIN in the compute type; TRANS and
// COMPLX; the square root; the paired maximum and minimum; and the
// conditional selects.
#include <utility>

#include "back/ie/ie_arithmetic.h"
#include "driver/base/option_block.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kSqrtOpcode = 30, kShftll = 32, kShftrl = 33, kShftra = 36, kComplx = 44, kTrans = 46, kAndOpcode = 48,
              kOrOpcode = 49, kExorOpcode = 50, kNotOpcode = 51, kUminOpcode = 218, kFbo = 237;
constexpr std::uint32_t kGSqrt = 138, kGDsqrt = 139, kGQsqrt = 538, kFJmax = 368, kFJmin = 371;

bool integer_type(ValueTypeCode t) { return t >= kI1 && t <= kU8; }
bool real_type(ValueTypeCode t) { return t == kR4 || t == kR8 || t == kR16 || t == kR10; }

using Binary = void (*)(ValueTypeCode, Record*, Record*, Record*);

// The operation in the compute type, narrowed into operand 1 when that differs.
void promoted(Gen* gen, Binary op, Record* second) {
    ValueTypeCode t = gen->type;
    ValueTypeCode p = compute_type(t);
    Record* d = gen->operand(1);
    if (p == t) {
        op(t, d, gen->operand(2), second);
        return;
    }
    Record* r = IE_CreateTemp(p);
    op(p, r, gen->operand(2), second);
    IE_ConvertMove(d, r);
}

void not_op(ValueTypeCode t, Record* d, Record* a, Record*) { IE_GenNot(t, d, a); }
void negate_op(ValueTypeCode t, Record* d, Record* a, Record*) { IE_GenIntNegate(t, d, a); }

void ie_not(Gen* gen) { promoted(gen, not_op, nullptr); }
void ie_and(Gen* gen) { promoted(gen, IE_GenAnd, gen->operand(3)); }
void ie_or(Gen* gen) { promoted(gen, IE_GenOr, gen->operand(3)); }
void ie_exor(Gen* gen) { promoted(gen, IE_GenExor, gen->operand(3)); }
void ie_shftll(Gen* gen) { promoted(gen, IE_GenShiftLeft, gen->operand(3)); }

void ie_shftra(Gen* gen) {
    if (!(caps_of(gen->type) & cap::kSigned)) ie_error(err::kWidenDestination);
    promoted(gen, IE_GenShiftRightArith, gen->operand(3));
}

void ie_shftrl(Gen* gen) {
    ValueTypeCode t = gen->type;
    ValueTypeCode p = compute_type(t);
    if (p == t) {
        IE_GenShiftRightLogical(t, gen->operand(1), gen->operand(2), gen->operand(3));
        return;
    }
    // Zero-extended first, so that no sign bits are shifted in.
    ValueTypeCode as_unsigned = t == kI1 ? kU1 : t == kI2 ? kU2 : t == kI4 ? kU4 : t;
    Record* v = IE_CreateTemp(p);
    IE_Convert(v, p, IE_InRegister(gen->operand(2)), as_unsigned);
    Record* r = IE_CreateTemp(p);
    IE_GenShiftRightLogical(p, r, v, gen->operand(3));
    IE_ConvertMove(gen->operand(1), r);
}

void ie_trans(Gen* gen) {
    Record* d = gen->operand(1);
    ValueTypeCode t = d->type;
    if (integer_type(t) || t == kL1 || t == kL4 || t == kL2 || t == kL8)
        IE_RealBitsToInt(d, gen->operand(2));
    else if (t == kR4 || t == kR8)
        IE_IntBitsToReal(d, gen->operand(2));
    else
        ie_error(err::kNotLpe);
}

void ie_complx(Gen* gen) {
    Record* d = gen->operand(1);
    if (!is_kind(d, il::kind::kCtd)) ie_error(err::kConstantWord);
    if (!gen->operand(2)) ie_error(err::kNotConstant);
    auto* pair = static_cast<Ctd*>(d);
    if (pair->first->type == kR16) {
        IE_MoveQuad(pair->first, gen->operand(2));
        IE_MoveQuad(pair->second, gen->operand(3));
        return;
    }
    Record* parts[2] = {pair->first, pair->second};
    Record* sources[2] = {gen->operand(2), gen->operand(3)};
    for (int i = 0; i < 2; ++i) {
        Record* v = IE_InRegister(sources[i]);
        if (IE_isRegister(parts[i])) {
            ie_state().forced_type = v->type;
            IE_Gen(3, mop::kMove, parts[i], v);
        } else {
            IE_Move(parts[i], v);
        }
    }
}

void ie_umin(Gen* gen) {
    ValueTypeCode t = gen->type;
    if (integer_type(t)) {
        promoted(gen, negate_op, nullptr);
        return;
    }
    if (real_type(t)) {
        IE_GenNegate(t, gen->operand(1), gen->operand(2));
        return;
    }
    ie_error(0x84001e);
}

void sqrt_call(std::uint32_t entry, ValueTypeCode t, Record* d, Record* x) {
    il::Aad* args = IE_ArgsByReference(d, t, {x});
    IE_CallRoutine(3, d, IE_Helper(entry), args);
}

void sqrt_instruction(ValueTypeCode t, Record* d, Record* x) {
    Record* v = IE_InRegister(x);
    Record* target = IE_ResultRegister(d);
    ie_state().forced_type = t;
    IE_Gen(3, mop::kSqrt, target, v);
    IE_FinishResult(d, target);
}

void ie_sqrt(Gen* gen) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* x = gen->operand(2);
    const IeSettings& st = ie_settings();
    switch (t) {
        case kR4:
            if (st.mathlib) {
                Record* wide = IE_CreateTemp(kR8);
                Record* v = IE_InRegister(x);
                ie_state().forced_type = kR8;
                IE_Gen(3, mop::kSqrt, wide, v);
                if (IE_isRegister(d)) {
                    // Rounded to REAL(4) through memory.
                    Var* scratch = IE_ScratchVar(kR4);
                    IE_Store(kR4, scratch, wide);
                    IE_Load(kR4, d, scratch);
                } else {
                    IE_StoreReg(d, wide);
                }
            } else if (st.sse2_math) {
                sqrt_instruction(kR4, d, x);
            } else {
                sqrt_call(kGSqrt, t, d, x);
            }
            return;
        case kR8:
            if (st.mathlib || st.sse2_math)
                sqrt_instruction(kR8, d, x);
            else
                sqrt_call(kGDsqrt, t, d, x);
            return;
        case kR16: sqrt_call(kGQsqrt, t, d, x); return;
        default: ie_error(0x840040);
    }
}

void part_receives(Record* part, Record* v, bool narrow) {
    if (narrow)
        IE_ConvertMove(part, v);
    else
        IE_Move(part, v);
}

void ie_fbo(Gen* gen) {
    ValueTypeCode t = gen->type;
    Record* d = gen->operand(1);
    Record* x = gen->operand(2);
    Record* y = gen->operand(3);
    if (!is_kind(d, il::kind::kCtd)) ie_error(0x840008);
    if (t == kR16) ie_error(err::kPairTypes);
    auto* pair = static_cast<Ctd*>(d);
    const IeSettings& st = ie_settings();
    if (t == kI8) {
        // f_jmax and f_jmin take their operands by reference.
        IE_CallByReference(kFJmax, pair->first, {x, y});
        IE_CallByReference(kFJmin, pair->second, {x, y});
        return;
    }
    bool integer_moves = (caps_of(t) & cap::kShiftAdd) && st.imovecc;
    bool real_moves = real_type(t) && st.fmovecc;
    if (integer_moves || real_moves) {
        Record *v, *a, *b;
        ValueTypeCode w = t == kI1 ? kI4 : t;
        if (t == kI1) {
            v = IE_CreateTemp(kI4);
            IE_ConvertInteger(v, x);
            a = IE_NewPrg(kI4);
            ie_state().forced_type = kI4;
            IE_Gen(3, mop::kMove, a, v);
            b = IE_NewPrg(kI4);
            IE_ConvertInteger(b, y);
        } else {
            v = IE_InRegister(x);
            a = IE_NewPrg(t);
            ie_state().forced_type = t;
            IE_Gen(3, mop::kMove, a, v);
            b = IE_NewPrg(t);
            IE_Move(b, y);
        }
        Prg* cc = IE_CondCode(kI4);
        ie_state().forced_type = w;
        IE_Gen(4, real_moves ? mop::kFcmpi : mop::kCmp, cc, a, b);
        int move = real_moves ? mop::kMovefle : mop::kMovele;
        ie_state().forced_type = w;
        IE_Gen(4, move, a, b, cc);
        ie_state().forced_type = w;
        IE_Gen(4, move, b, v, cc);
        part_receives(pair->first, a, t == kI1);
        part_receives(pair->second, b, t == kI1);
        return;
    }
    Gen* crosswise;
    if (IE_isImmediate(y)) {
        Record* p = IE_NewPrg(t);
        IE_Move(p, x);
        crosswise = IE_BranchLE(t, nullptr, p, y);
    } else if (IE_isImmediate(x)) {
        Record* q = IE_NewPrg(t);
        IE_Move(q, y);
        crosswise = IE_BranchGT(t, nullptr, q, x);
    } else {
        Record* p = IE_NewPrg(t);
        Record* q = IE_NewPrg(t);
        IE_Move(p, x);
        IE_Move(q, y);
        crosswise = IE_BranchLE(t, nullptr, p, q);
    }
    IE_BlockAfterBranch(crosswise);
    IE_Move(pair->first, x);
    IE_Move(pair->second, y);
    ie_state().forced_type = 0;
    Gen* over = IE_Gen(2, mop::kGoto, nullptr);
    IE_NewBlock(crosswise);
    IE_Move(pair->first, y);
    IE_Move(pair->second, x);
    IE_NewBlock(over);
}

constexpr int kSelectGt = 238, kSelectGe = 239, kSelectLe = 240, kSelectLt = 241, kSelectNe = 242, kSelectEq = 243,
              kSelectNgt = 250, kSelectNge = 251, kSelectNle = 252, kSelectNlt = 253;

// Integer conditional moves of the selects 238-243 (GT GE LE LT NE EQ).
int integer_select_move(int opcode, bool unsigned_compare) {
    static const int kUnsigned[6] = {mop::kMovegu, mop::kMovecc, mop::kMoveleu,
                                     mop::kMovecs, mop::kMovene, mop::kMoveeq};
    static const int kSigned[6] = {mop::kMovegt, mop::kMovege, mop::kMovele, mop::kMovelt, mop::kMovene, mop::kMoveeq};
    // The negated relations have no integer conditional move.
    if (opcode < kSelectGt || opcode > kSelectEq) ie_error(err::kUnsupported);
    int i = opcode - kSelectGt;
    return unsigned_compare ? kUnsigned[i] : kSigned[i];
}

// A real relation as the conditional move that follows fcomi. An unordered
// compare sets CF, ZF and PF, so the "below" moves (fcmovb, fcmovbe) take it
// as true and the "above" moves (fcmovnb, fcmovnbe) as false: GT and GE move
// when above, NGT and NGE when below, and LT, LE, NLT and NLE are those with
// the compared operands exchanged.
struct RealMove {
    int move;
    bool exchanged;
};

RealMove real_select_move(int opcode, bool extended) {
    switch (opcode) {
        case kSelectGt: return {mop::kMovefgt, false};
        case kSelectGe: return {mop::kMovefge, false};
        case kSelectLt: return {mop::kMovefgt, true};
        case kSelectLe: return {mop::kMovefge, true};
        case kSelectNgt: return {extended ? mop::kMovefule : mop::kMovefle, false};
        case kSelectNge: return {extended ? mop::kMovefult : mop::kMoveflt, false};
        case kSelectNlt: return {extended ? mop::kMovefule : mop::kMovefle, true};
        case kSelectNle: return {extended ? mop::kMovefult : mop::kMoveflt, true};
        default: ie_error(err::kUnsupported);
    }
}

// The real compare of x and y (exchanged: y and x) and its conditional move of v into r.
void real_compare_move(int move, bool exchanged, Record* r, Record* v, Record* x, Record* y) {
    Prg* cc = IE_CondCode(kI4);
    ie_state().forced_type = x->type;
    IE_Gen(4, mop::kFcmpi, cc, exchanged ? y : x, exchanged ? x : y);
    ie_state().forced_type = r->type;
    IE_Gen(4, move, r, v, cc);
}

void ie_select(Gen* gen) {
    ValueTypeCode t = gen->type;
    const IeSettings& st = ie_settings();
    if (!st.words64 && (t == kI8 || t == kU8 || t == kL8 || t == kR16)) ie_error(0x840020);
    int opcode = gen->opcode;
    Record* d = gen->operand(1);
    Record* when = gen->operand(2);
    Record* otherwise = gen->operand(3);
    Record* x = gen->operand(4);
    Record* y = gen->operand(5);
    bool real_compare = real_type(x->type);
    // x == y ? a : b as x /= y ? b : a, whose moves take an unordered compare.
    if (real_compare && opcode == kSelectEq) {
        opcode = kSelectNe;
        std::swap(when, otherwise);
    }
    Record* r;
    if (is_kind(d, il::kind::kPrg) && d == otherwise) {
        r = d;
    } else {
        bool free_prg = is_kind(d, il::kind::kPrg) && d != when && d != x && d != y;
        r = free_prg ? d : IE_NewPrg(d->type);
        IE_Move(r, otherwise);
    }
    Record* rx = IE_InRegister(x);
    if (real_compare) {
        Record* ry = IE_InRegister(y);
        Record* v = IE_InRegister(when);
        const driver::OptionBlock* ob = ie_state().unit_options;
        bool extended = ob && ob->target_processor[0] == '1' && real_type(d->type);
        if (opcode == kSelectNe) {
            // Not equal: x < y or y < x, or unordered.
            int move = extended ? mop::kMovefult : mop::kMoveflt;
            real_compare_move(move, false, r, v, rx, ry);
            real_compare_move(move, true, r, v, rx, ry);
        } else {
            RealMove m = real_select_move(opcode, extended);
            real_compare_move(m.move, m.exchanged, r, v, rx, ry);
        }
    } else {
        bool unsigned_compare = x->type >= kU1 && x->type <= kU8;
        Record* ry = IE_isImmediate(y) ? y : IE_InRegister(y);
        Prg* cc = IE_CondCode(x->type);
        ie_state().forced_type = x->type;
        IE_Gen(4, mop::kCmp, cc, rx, ry);
        int move = integer_select_move(opcode, unsigned_compare);
        Record* v = IE_InRegister(when);
        ie_state().forced_type = d->type;
        IE_Gen(4, move, r, v, cc);
    }
    if (r != d) IE_Move(d, r);
}

}  // namespace

void IE_install_logical_handlers(Handler* table) {
    table[kNotOpcode] = ie_not;
    table[kAndOpcode] = ie_and;
    table[kOrOpcode] = ie_or;
    table[kExorOpcode] = ie_exor;
    table[kTrans] = ie_trans;
    table[kComplx] = ie_complx;
    table[kShftra] = ie_shftra;
    table[kShftrl] = ie_shftrl;
    table[kShftll] = ie_shftll;
    table[kSqrtOpcode] = ie_sqrt;
    table[kUminOpcode] = ie_umin;
    table[kFbo] = ie_fbo;
    for (int op = kSelectGt; op <= kSelectEq; ++op) table[op] = ie_select;
    for (int op = kSelectNgt; op <= kSelectNlt; ++op) table[op] = ie_select;
}

}  // namespace rzq::back::ie
