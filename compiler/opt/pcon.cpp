#include "opt/pcon.h"

#include <cstring>

#include "il/constant_fold.h"
#include "il/internal_error.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/type_descriptors.h"
#include "opt/flow_graph.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Record;
using il::ValueTypeCode;
namespace fc = il::fold_code;
namespace ty = il::type;

namespace opc {
inline constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kMod = 13, kAbs = 16, kSign = 19,
                     kMax = 21, kMin = 22, kNlt = 26, kNle = 27, kNge = 28, kNgt = 29, kSqrt = 30, kShftll = 32,
                     kShftrl = 33, kShftla = 35, kShftra = 36, kConv = 43, kAnd = 48, kOr = 49, kExor = 50,
                     kNot = 51, kLt = 56, kLe = 57, kEq = 58, kGe = 59, kGt = 60, kNe = 61, kBload = 72,
                     kCallpe = 96, kCalli = 99, kUmin = 218;
}  // namespace opc

// ---- operand and type tests ------------------------------------------------------

Cnt* as_cnt(Record* r) { return r && r->kind == il::kind::kCnt ? static_cast<Cnt*>(r) : nullptr; }

bool plain_integer(int t) { return t >= ty::kI1 && t <= ty::kU8; }
bool signed_integer(int t) { return t >= ty::kI1 && t <= ty::kI8; }
bool unsigned_integer(int t) { return t >= ty::kU1 && t <= ty::kU8; }
bool logical(int t) { return t == ty::kL1 || t == ty::kL2 || t == ty::kL4 || t == ty::kL8; }
bool integer_or_logical(int t) { return plain_integer(t) || logical(t); }
bool real_type(int t) { return t == ty::kR4 || t == ty::kR8 || t == ty::kR16; }
bool real_class(int t) { return il::type_in_class(t, il::type_class::kReal); }
bool small_signed(int t) { return t == ty::kI1 || t == ty::kI2 || t == ty::kI4; }

// Conversions of constants that the IL base makes without an internal error.
bool convertible(int target, int source) {
    auto known = [](int t) { return integer_or_logical(t) || real_type(t); };
    if (!known(target) || !known(source)) return false;
    return !(real_type(source) && logical(target));
}

// Fold codes the IL base folds for a type.
bool foldable(int code, int t) {
    if (integer_or_logical(t)) {
        switch (code) {
            case fc::kNegate: case fc::kComplement: case fc::kAdd: case fc::kSubtract: case fc::kMultiply:
            case fc::kDivide: case fc::kRemainder: case fc::kOr: case fc::kAnd: case fc::kXor:
            case fc::kShiftRightArithmetic: case fc::kShiftLeft: case fc::kShiftRightLogical:
                return true;
            case fc::kPower: return signed_integer(t);
            default:
                if (code >= fc::kEqual && code <= fc::kGreaterEqual) return true;
                if (code >= fc::kGreaterEqual2 && code <= fc::kLess2) return t == ty::kI4;
                return false;
        }
    }
    if (real_type(t)) {
        switch (code) {
            case fc::kNegate: case fc::kAdd: case fc::kSubtract: case fc::kMultiply: case fc::kDivide:
            case fc::kPower:
                return true;
            case fc::kSqrt: return t != ty::kR16;
            default:
                if (code >= fc::kEqual && code <= fc::kGreaterEqual) return true;
                return code >= fc::kGreaterEqual2 && code <= fc::kLess2 && t != ty::kR16;
        }
    }
    return false;
}

// The constant every produced value becomes: marked as used by the IL.
Cnt* mark(Cnt* c) {
    if (c) c->flags |= il::cnt_flag::kMemory;
    return c;
}

// MP_fold limited to what folds cleanly: null for a type or conversion the
// IL base has no rule for, and for any fold status but 0 (overflow,
// division by zero, an unordered comparison, the root of a negative value).
Cnt* fold(int code, ValueTypeCode type, const Cnt* a, const Cnt* b) {
    if (!a || !foldable(code, type)) return nullptr;
    if (a->type != type && !convertible(type, a->type)) return nullptr;
    if (b) {
        int wanted = type;
        if (code == fc::kPower) wanted = (b->type == ty::kI4 || b->type == ty::kI8) ? b->type : ty::kI4;
        if (b->type != wanted && !convertible(wanted, b->type)) return nullptr;
    }
    Cnt* c = MP_fold(code, type, a, b);
    if (!c || il::fold_status != il::fold::kOk) return nullptr;
    return c;
}

Cnt* convert(ValueTypeCode type, Cnt* c) {
    if (!c) return nullptr;
    if (c->type == type) return c;
    if (!convertible(type, c->type)) return nullptr;
    return MP_fold_convert(type, c);
}

// True when the comparison folds to true; false also when it does not fold.
bool holds(int code, ValueTypeCode type, const Cnt* a, const Cnt* b) {
    Cnt* c = fold(code, type, a, b);
    return c && il::is_nonzero_constant(c);
}

bool equals_zero(Record* r) {
    Cnt* c = as_cnt(r);
    return c && (integer_or_logical(c->type) || real_type(c->type)) && il::constant_equals_zero(c);
}
bool equals_one(Record* r) {
    Cnt* c = as_cnt(r);
    return c && (integer_or_logical(c->type) || real_type(c->type)) && il::constant_equals_one(c);
}

// The top word of a REAL constant's value (sign and exponent).
std::uint32_t real_top_word(const Cnt* c) {
    const int size = il::type_property_table[c->type].size;
    std::uint32_t w;
    std::memcpy(&w, c->value() + size - 4, 4);
    return w;
}
bool real_sign_set(const Cnt* c) { return (real_top_word(c) & 0x80000000u) != 0; }
bool real_is_nan(const Cnt* c) {
    if (c->type == ty::kR4) return (c->word(0) & 0x7fffffffu) > 0x7f800000u;
    if (c->type == ty::kR8) {
        const std::uint64_t bits = c->word_pair() & 0x7fffffffffffffffull;
        return bits > 0x7ff0000000000000ull;
    }
    return true;  // REAL(16): not looked into
}

// A zero that adding leaves every value as it is: an integer zero, or the
// REAL -0.0 (x + 0.0 turns -0.0 into +0.0), any zero when the PCON switch
// allows value changes.
bool neutral_addend(Record* r, bool eval) {
    if (!equals_zero(r)) return false;
    const Cnt* c = as_cnt(r);
    return !real_type(c->type) || eval || real_sign_set(c);
}

// A zero that subtracting leaves every value as it is: an integer zero, or
// the REAL +0.0 (x - (-0.0) turns -0.0 into +0.0), any zero when the PCON
// switch allows value changes.
bool neutral_subtrahend(Record* r, bool eval) {
    if (!equals_zero(r)) return false;
    const Cnt* c = as_cnt(r);
    return !real_type(c->type) || eval || !real_sign_set(c);
}

// Every bit of the constant's type set.
bool all_bits_set(const Cnt* c) {
    switch (il::type_property_table[c->type].size) {
        case 1: return (c->word(0) & 0xffu) == 0xffu;
        case 2: return (c->word(0) & 0xffffu) == 0xffffu;
        case 4: return c->word(0) == 0xffffffffu;
        case 8: return c->word_pair() == ~std::uint64_t{0};
        default: il::backend_internal_error(0x42000a);
    }
}

// A REAL(4) power of two: zero fraction, exponent neither all zeros nor all ones.
bool exact_reciprocal(const Cnt* c) {
    if (c->type != ty::kR4) return false;
    const std::uint32_t w = c->word(0);
    const std::uint32_t exponent = (w >> 23) & 0xffu;
    return (w & 0x7fffffu) == 0 && exponent != 0 && exponent != 0xffu;
}

bool is_value_operand(const Record* r) {
    if (!r) return false;
    switch (r->kind) {
        case il::kind::kCnt: case il::kind::kVar: case il::kind::kPrg: case il::kind::kStd: return true;
        default: return false;
    }
}

// ---- the power helpers -----------------------------------------------------------

bool power_routine(const Record* r) {
    if (!r || r->kind != il::kind::kInd) return false;
    const std::uint32_t n = static_cast<const il::Ind*>(r)->key;
    return (n >= 303 && n <= 309) || n == 330;
}

// The first two arguments of a call's list or argument array.
bool power_arguments(Record* list, Record** base, Record** exponent) {
    *base = *exponent = nullptr;
    if (list && list->kind == il::kind::kEsd) {
        auto* e = static_cast<il::Esd*>(list);
        if (e->argument_count < 2) return false;
        *base = e->entries()[0].operand;
        *exponent = e->entries()[1].operand;
        return true;
    }
    if (list && list->kind == il::kind::kAad) {
        auto* first = static_cast<il::Aae*>(static_cast<il::Aad*>(list)->words[0]);
        auto* second = first ? static_cast<il::Aae*>(first->link) : nullptr;
        if (!second) return false;
        *base = first->value;
        *exponent = second->value;
        return true;
    }
    il::backend_internal_error(0x42000a);
}

// base ** exponent: base 1 gives the base, exponent 1 the base, two
// constants their folded power; null when nothing applies.
Record* simplify_power(Record* base, Record* exponent) {
    Cnt* b = as_cnt(base);
    Cnt* e = as_cnt(exponent);
    if (b && plain_integer(b->type) && il::constant_equals_one(b)) return base;
    if (e && plain_integer(e->type) && il::constant_equals_one(e)) return base;
    if (b && e && (e->type == ty::kI4 || e->type == ty::kI8)) return mark(fold(fc::kPower, b->type, b, e));
    return nullptr;
}

// ---- the rules -------------------------------------------------------------------

struct Outcome {
    enum Kind { kNone, kOperand, kNegation, kReciprocal } kind = kNone;
    Record* operand = nullptr;
};

Outcome operand(Record* r) { return r ? Outcome{Outcome::kOperand, r} : Outcome{}; }

int compare_fold_code(int opcode) {
    switch (opcode) {
        case opc::kNlt: return fc::kGreaterEqual2;
        case opc::kNle: return fc::kGreater2;
        case opc::kNge: return fc::kLess2;
        case opc::kNgt: return fc::kLessEqual2;
        case opc::kLt: return fc::kLess;
        case opc::kLe: return fc::kLessEqual;
        case opc::kEq: return fc::kEqual;
        case opc::kGe: return fc::kGreaterEqual;
        case opc::kGt: return fc::kGreater;
        case opc::kNe: return fc::kNotEqual;
        default: return 0;
    }
}

int shift_fold_code(int opcode) {
    switch (opcode) {
        case opc::kShftll: return fc::kShiftLeft;
        case opc::kShftrl: return fc::kShiftRightLogical;
        // An arithmetic left shift moves the same bits as a logical one.
        case opc::kShftla: return fc::kShiftLeft;
        case opc::kShftra: return fc::kShiftRightArithmetic;
        default: return 0;
    }
}

struct Context {
    Gen* gen;
    bool eval;         // the PCON switch: value-changing simplifications allowed
    bool permission;   // the region's EVAL permission
};

Outcome binary_rule(const Context& cx, int opcode, ValueTypeCode type, Record* a, Record* b) {
    Cnt* ca = as_cnt(a);
    Cnt* cb = as_cnt(b);
    const int at = a ? a->type : ty::kNone;
    const bool integer = plain_integer(at);
    switch (opcode) {
        case opc::kAdd:
            if (ca && cb) return operand(mark(fold(fc::kAdd, type, ca, cb)));
            if (!ca && neutral_addend(b, cx.eval)) return operand(a);
            if (!cb && neutral_addend(a, cx.eval)) return operand(b);
            return {};
        case opc::kSub:
            if (a && a == b && (integer || cx.eval) && (integer || real_type(at)))
                return operand(mark(il::zero_constant(static_cast<ValueTypeCode>(at))));
            // A REAL subtraction from zero is the negation (of a zero too).
            if (ca && cb && real_class(type) && equals_zero(ca)) return operand(mark(fold(fc::kNegate, type, cb, nullptr)));
            if (ca && cb) return operand(mark(fold(fc::kSubtract, type, ca, cb)));
            if (!ca && neutral_subtrahend(b, cx.eval)) return operand(a);
            return {};
        case opc::kMult: {
            if (ca && cb) return operand(mark(fold(fc::kMultiply, type, ca, cb)));
            Cnt* c = ca ? ca : cb;
            Record* x = ca ? b : a;
            if (!c || !x) return {};
            if (!real_class(type) || cx.eval) {
                if (equals_zero(c)) return operand(c);
                if (equals_one(c)) return operand(x);
            }
            if (small_signed(c->type) && il::constant_is_minus_one(c)) return {Outcome::kNegation, x};
            return {};
        }
        case opc::kDiv:
            if (ca && cb) return operand(mark(fold(fc::kDivide, type, ca, cb)));
            if (!ca && equals_one(b)) return operand(a);
            if (ca && !cb && equals_zero(a) && (integer || cx.eval)) return operand(a);
            if (cb && small_signed(cb->type) && il::constant_is_minus_one(cb)) return {Outcome::kNegation, a};
            if (cb && real_type(cb->type)) return {Outcome::kReciprocal, cb};
            return {};
        default: return {};
    }
}

// The folded comparison converted to the result's type.
Outcome compare_rule(const Context& cx, Gen* g, Record* a, Record* b) {
    Record* result = g->operand(1);
    if (!result) return {};
    const ValueTypeCode rt = result->type;
    Cnt* ca = as_cnt(a);
    Cnt* cb = as_cnt(b);
    if (ca && cb && g->type != ty::kR16 && g->type != ty::kR10)
        return operand(mark(convert(rt, fold(compare_fold_code(g->opcode), g->type, ca, cb))));
    const int at = a ? a->type : ty::kNone;
    if ((g->opcode == opc::kLe || g->opcode == opc::kEq || g->opcode == opc::kGe) && a && a == b &&
        (plain_integer(at) || cx.eval) && integer_or_logical(rt))
        return operand(mark(il::one_constant(rt)));
    return {};
}

Outcome max_min_rule(const Context& cx, int opcode, ValueTypeCode type, Record* a, Record* b) {
    const int at = a ? a->type : ty::kNone;
    if (a && a == b && (plain_integer(at) || cx.eval)) return operand(a);
    Cnt* ca = as_cnt(a);
    Cnt* cb = as_cnt(b);
    if (ca && cb) {
        if (opcode == opc::kMax) {
            if (!fold(fc::kGreater, type, cb, ca)) return {};
            return operand(holds(fc::kGreater, type, cb, ca) ? b : a);
        }
        if (!fold(fc::kLess, type, cb, ca)) return {};
        return operand(holds(fc::kLess, type, cb, ca) ? b : a);
    }
    Cnt* c = ca ? ca : cb;
    Record* other = ca ? b : a;
    if (c && other && equals_zero(c) && unsigned_integer(other->type)) return operand(opcode == opc::kMax ? other : c);
    return {};
}

Outcome shift_rule(int opcode, ValueTypeCode type, Record* a, Record* b) {
    Cnt* ca = as_cnt(a);
    Cnt* cb = as_cnt(b);
    if (ca && cb) return operand(mark(fold(shift_fold_code(opcode), type, ca, cb)));
    if (!ca && equals_zero(b)) {
        if (opcode == opc::kShftll && a->type != ty::kI4 && a->type != ty::kU4) return {};
        return operand(a);
    }
    return {};
}

Outcome bit_rule(int opcode, ValueTypeCode type, Record* a, Record* b) {
    if (a && a == b) {
        if (opcode != opc::kExor) return operand(a);
        return integer_or_logical(a->type) ? operand(mark(il::zero_constant(a->type))) : Outcome{};
    }
    Cnt* ca = as_cnt(a);
    Cnt* cb = as_cnt(b);
    const int code = opcode == opc::kAnd ? fc::kAnd : opcode == opc::kOr ? fc::kOr : fc::kXor;
    if (ca && cb) {
        if (!integer_or_logical(ca->type) || !integer_or_logical(cb->type)) return {};
        return operand(mark(fold(code, type, ca, cb)));
    }
    Cnt* c = ca ? ca : cb;
    Record* x = ca ? b : a;
    if (!c || !x || !integer_or_logical(c->type) || !integer_or_logical(x->type)) return {};
    // All bits set counts in the operation's own width only.
    if (c->type != type) return {};
    const bool zero = il::constant_equals_zero(c);
    switch (opcode) {
        case opc::kAnd:
            if (zero) return operand(c);
            if (all_bits_set(c)) return operand(x);
            return {};
        case opc::kOr:
            if (zero) return operand(x);
            if (all_bits_set(c)) return operand(c);
            return {};
        default:
            return zero ? operand(x) : Outcome{};
    }
}

Outcome power_rule(Gen* g) {
    if (!is_value_operand(g->operand(1)) || g->operand(1)->kind == il::kind::kCnt) return {};
    if (!power_routine(g->operand(2))) return {};
    Record* base = nullptr;
    Record* exponent = nullptr;
    if (!power_arguments(g->operand(3), &base, &exponent)) return {};
    if (!is_value_operand(base) || !is_value_operand(exponent)) return {};
    if (std::strcmp(MP_pass_tag(), "PCON") != 0) {
        const int bt = base->type, et = exponent->type;
        if (bt != g->type || (et != ty::kI4 && et != ty::kI8)) return {};
        if (bt != ty::kI4 && bt != ty::kI8 && !real_class(bt)) return {};
        if ((bt == ty::kI4 && et == ty::kI8) || (bt == ty::kI8 && et == ty::kI4)) return {};
    }
    return operand(simplify_power(base, exponent));
}

// In-place rewrite of a one-constant gen into a MOVE of `value`.
void become_move(Gen* g, Cnt* value) {
    if (!value) return;
    MP_adjust_use_counts(g, -1);
    for (int i = 3; i <= il::operand_count(g->opcode); ++i) g->operand(i) = nullptr;
    g->opcode = opc::kMove;
    g->operand(2) = mark(value);
}

// ABS, SIGN, SQRT and UMIN of constants; true when the gen became a MOVE.
bool rewrite_in_place(Gen* g) {
    Cnt* a = as_cnt(g->operand(2));
    Cnt* b = il::operand_count(g->opcode) > 2 ? as_cnt(g->operand(3)) : nullptr;
    switch (g->opcode) {
        case opc::kAbs: {
            if (!a || !(signed_integer(a->type) || real_type(a->type))) return true;
            if (real_type(a->type)) {
                if (real_is_nan(a)) return true;
                become_move(g, real_sign_set(a) ? fold(fc::kSubtract, a->type, il::zero_constant(a->type), a) : a);
                return true;
            }
            become_move(g, il::constant_is_negative(a) ? fold(fc::kSubtract, a->type, il::zero_constant(a->type), a) : a);
            return true;
        }
        case opc::kSign: {
            // Operand 2 gives the sign, operand 3 the magnitude.
            if (!a || !b) return true;
            const bool small = small_signed(a->type) && small_signed(b->type);
            if (!small && !(a->type == ty::kI8 && b->type == ty::kI8)) return true;
            if (il::constant_is_negative(a) == il::constant_is_negative(b)) become_move(g, b);
            else become_move(g, fold(fc::kSubtract, b->type, il::zero_constant(b->type), b));
            return true;
        }
        case opc::kSqrt:
            if (a && (a->type == ty::kR4 || a->type == ty::kR8)) become_move(g, fold(fc::kSqrt, a->type, a, nullptr));
            return true;
        case opc::kUmin:
            if (a) become_move(g, fold(fc::kNegate, a->type, a, nullptr));
            return true;
        default: return false;
    }
}

// The reciprocal 1/c, or null when the division stays.
Cnt* reciprocal(const Context& cx, Gen* g, Cnt* c) {
    const MpaSwitches& sw = mpa_switches();
    if (sw.mpa_unit_mask & 0x2000) return nullptr;
    const bool exact = exact_reciprocal(c);
    if (!exact && !cx.permission) return nullptr;
    if (!real_type(g->type)) return nullptr;
    Cnt* r = fold(fc::kDivide, g->type, il::one_constant(g->type), c);
    if (!r) return nullptr;
    if (!exact) MP_issue_opt_message_current(8206, nullptr);
    return mark(r);
}

}  // namespace

Cnt* MP_pcon_fold(int fold_code, ValueTypeCode type, const Cnt* a, const Cnt* b) {
    return fold(fold_code, type, a, b);
}

const char*& MP_pass_tag() {
    static const char* tag = "";
    return tag;
}

bool MP_pcon_opcode(int opcode) {
    switch (opcode) {
        case opc::kAdd: case opc::kSub: case opc::kMult: case opc::kDiv: case opc::kMod: case opc::kAbs:
        case opc::kSign: case opc::kMax: case opc::kMin: case opc::kNlt: case opc::kNle: case opc::kNge:
        case opc::kNgt: case opc::kSqrt: case opc::kShftll: case opc::kShftrl: case opc::kShftla:
        case opc::kShftra: case opc::kConv: case opc::kAnd: case opc::kOr: case opc::kExor: case opc::kNot:
        case opc::kLt: case opc::kLe: case opc::kEq: case opc::kGe: case opc::kGt: case opc::kNe:
        case opc::kBload: case opc::kCallpe: case opc::kCalli: case opc::kUmin:
            return true;
        default: return false;
    }
}

void MP_pcon_fold_gen(Record* region, Gen* g, int* done, GenTemplate* scratch) {
    *done = 0;
    const MpaSwitches& sw = mpa_switches();
    if (sw.mpa_unit_mask & 0x1) return;
    if (g->flags & kGenNoPcon) return;
    if (sw.lap && real_class(g->type)) return;
    if (g->opcode < 0 || g->opcode >= 256 || !MP_pcon_opcode(g->opcode)) return;
    const int sources = il::operand_count(g->opcode) - 1;
    if (sources < 1 || sources > 2) return;
    if (rewrite_in_place(g)) return;

    Context cx{g, sw.pcon_switch != 0, region ? MP_loop_allows_eval(current_pud(), region) != 0 : false};
    Record* a = g->operand(2);
    Record* b = sources > 1 ? g->operand(3) : nullptr;
    const ValueTypeCode type = g->type;
    Outcome out;
    switch (g->opcode) {
        case opc::kAdd: case opc::kSub: case opc::kMult: case opc::kDiv:
            out = binary_rule(cx, g->opcode, type, a, b);
            break;
        case opc::kMod:
            if (as_cnt(a) && as_cnt(b)) out = operand(mark(fold(fc::kRemainder, type, as_cnt(a), as_cnt(b))));
            break;
        case opc::kMax: case opc::kMin:
            out = max_min_rule(cx, g->opcode, type, a, b);
            break;
        case opc::kNlt: case opc::kNle: case opc::kNge: case opc::kNgt: case opc::kLt: case opc::kLe:
        case opc::kEq: case opc::kGe: case opc::kGt: case opc::kNe:
            out = compare_rule(cx, g, a, b);
            break;
        case opc::kShftll: case opc::kShftrl: case opc::kShftla: case opc::kShftra:
            out = shift_rule(g->opcode, type, a, b);
            break;
        case opc::kAnd: case opc::kOr: case opc::kExor:
            out = bit_rule(g->opcode, type, a, b);
            break;
        case opc::kNot:
            if (Cnt* c = as_cnt(a); c && integer_or_logical(c->type)) out = operand(mark(fold(fc::kComplement, c->type, c, nullptr)));
            break;
        case opc::kCallpe:
            out = power_rule(g);
            break;
        default: break;
    }
    if (out.kind == Outcome::kNone || !out.operand) return;

    GenTemplate t;
    t.flags = g->flags;
    t.operands[0] = g->operand(1);
    switch (out.kind) {
        case Outcome::kNegation:
            t.opcode = opc::kSub;
            t.type = type;
            t.operands[1] = mark(il::zero_constant(type));
            t.operands[2] = out.operand;
            break;
        case Outcome::kReciprocal: {
            Cnt* r = reciprocal(cx, g, static_cast<Cnt*>(out.operand));
            if (!r) return;
            t.opcode = opc::kMult;
            t.type = type;
            t.operands[1] = a;
            t.operands[2] = r;
            break;
        }
        default: {
            Record* r = out.operand;
            // A call's value has the type of its result.
            const ValueTypeCode wanted = g->opcode == opc::kCallpe ? g->operand(1)->type : type;
            if (r->type == wanted || g->opcode != opc::kCallpe) {
                t.opcode = opc::kMove;
                t.type = r->type;
                t.operands[1] = r;
                break;
            }
            // A power whose value has another type than the call's.
            if (Cnt* c = as_cnt(r)) {
                Cnt* converted = mark(convert(wanted, c));
                if (!converted) return;
                t.opcode = opc::kMove;
                t.type = wanted;
                t.operands[1] = converted;
                break;
            }
            if (!convertible(wanted, r->type)) return;
            t.opcode = opc::kConv;
            t.type = r->type;
            t.operands[1] = r;
            t.operands[2] = il::type_descriptor(wanted);
            break;
        }
    }
    *scratch = t;
    *done = 1;
}

Gen* MP_apply_pcon_rewrite(const GenTemplate& scratch, Gen* gen) {
    MP_adjust_use_counts(gen, -1);
    Gen* g = MP_copy_gen_at(scratch, gen);
    MP_adjust_use_counts(g, +1);
    return g;
}

void MP_simplify_binary(Record* a, Record* b, int code, ValueTypeCode type, int* done, Record** result) {
    *done = 0;
    if (mpa_switches().mpa_unit_mask & 0x1) return;
    Record* r = nullptr;
    if (code == fc::kPower) {
        r = simplify_power(a, b);
    } else {
        int opcode = 0;
        switch (code) {
            case fc::kAdd: opcode = opc::kAdd; break;
            case fc::kSubtract: opcode = opc::kSub; break;
            case fc::kMultiply: opcode = opc::kMult; break;
            case fc::kDivide: opcode = opc::kDiv; break;
            default: return;
        }
        Context cx{nullptr, mpa_switches().pcon_switch != 0, false};
        Outcome out = binary_rule(cx, opcode, type, a, b);
        if (out.kind == Outcome::kOperand) r = out.operand;
    }
    if (!r) return;
    *result = r;
    *done = 1;
}

void MP_pcon(il::Pud* unit) {
    if (!unit) return;
    const char* saved = MP_pass_tag();
    MP_pass_tag() = "PCON";
    GenTemplate scratch;
    for (il::Oud* b = unit->first_block; b; b = next_block(b)) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen;) {
            auto* g = static_cast<Gen*>(r);
            if (MP_is_statement_marker(g)) MP_current_statement_marker() = g;
            if (g->opcode < 0 || g->opcode >= 256 || !MP_pcon_opcode(g->opcode)) {
                r = g->link;
                continue;
            }
            int done = 0;
            MP_pcon_fold_gen(b->region, g, &done, &scratch);
            if (done) g = MP_apply_pcon_rewrite(scratch, g);
            r = g->link;
        }
    }
    MP_pass_tag() = saved;
}

}  // namespace rzq::opt
