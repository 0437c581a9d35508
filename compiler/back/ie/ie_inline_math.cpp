// Elementary functions of the math library as x87 operations in place of
// their calls (the "mathlib" option), and the COMPLEX division by a
// constant as inline arithmetic.
#include <cmath>
#include <cstring>

#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_conversion.h"
#include "back/constant_slots.h"
#include "il/constant_fold.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kCos = 715, kSin = 716, kSinCos = 717, kAtan = 718, kTan = 721, kScale = 723, kF2xm1 = 725,
              kYl2x = 726;

Record* gen_value(int opcode, Record* d, Record* a, Record* b = nullptr) {
    ie_state().forced_type = d->type;
    if (b) IE_Gen(4, opcode, d, a, b);
    else IE_Gen(3, opcode, d, a);
    return d;
}

// A constant of the type in the constant area.
Cnt* placed(Cnt* c) {
    if (c->type == kR8) back::allocate_constant_slot(c);
    return c;
}

// The constant moved into a new register.
Record* constant_register(Cnt* c) {
    Record* r = IE_CreateTemp(c->type);
    ie_state().forced_type = c->type;
    IE_Gen(3, mop::kMove, r, placed(c));
    return r;
}

// Where a real-valued form computes: REAL(4) into a new register (REAL(8) when
// asked, for the sine, cosine, arc tangent and EXP), REAL(8) into the result
// register unless the fstore word or the form asks for a new one.
Record* compute_register(ValueTypeCode t, Record* result, bool wide_single, bool always_new = false) {
    if (t == kR4) return IE_CreateTemp(wide_single ? kR8 : kR4);
    if (IE_isRegister(result) && !ie_switches().fstore && !always_new) return result;
    return IE_CreateTemp(kR8);
}

// The value reaches the result, rounded to the result's precision.
void deliver(ValueTypeCode t, Record* result, Record* value) {
    if (value == result) return;
    bool through_memory = t == kR4 || ie_switches().fstore;
    if (!IE_isRegister(result)) {
        IE_Store(t, result, value);
    } else if (through_memory) {
        Var* v = IE_ScratchVar(t);
        IE_Store(t, v, value);
        IE_Load(t, result, v);
    } else {
        IE_Move(result, value);
    }
}

// A REAL(8) constant without an x87 load form, loaded from the constant area.
Record* loaded_r8(std::uint64_t bits) {
    Cnt* c = il::make_r8_constant(&bits);
    back::allocate_constant_slot(c);
    Record* r = IE_CreateTemp(kR8);
    IE_Load(kR8, r, c);
    return r;
}

// 2^(x log2 e) by f2xm1 and scale, into the register d. REAL(8): with n =
// x log2 e rounded, 2^n e^r for r = x - n ln 2, ln 2 split so that n times
// its head is exact (the product x log2 e itself loses bits under 53-bit
// precision control).
void exponential(ValueTypeCode t, Record* d, Record* x) {
    Record* l = constant_register(il::log2_e_constant(t));
    Record* q = gen_value(mop::kMult, IE_CreateTemp(t), l, x);
    Record* copy = gen_value(mop::kMove, IE_CreateTemp(t), q);
    Record* i = gen_value(mop::kRound, IE_CreateTemp(t), copy);
    Record* f;
    if (t == kR8) {
        Record* head = gen_value(mop::kMult, IE_CreateTemp(t), loaded_r8(0x3FE62E42FE000000ull), i);
        Record* rest = gen_value(mop::kSub, IE_CreateTemp(t), x, head);
        Record* tail = gen_value(mop::kMult, IE_CreateTemp(t), loaded_r8(0x3E1F473DE6AF278Full), i);
        Record* r = gen_value(mop::kSub, IE_CreateTemp(t), rest, tail);
        f = gen_value(mop::kMult, IE_CreateTemp(t), constant_register(il::log2_e_constant(t)), r);
    } else {
        f = gen_value(mop::kSub, IE_CreateTemp(t), q, i);
    }
    Record* e = gen_value(kF2xm1, IE_CreateTemp(t), f);
    Record* one = constant_register(il::one_constant(t));
    Record* g = gen_value(mop::kAdd, IE_CreateTemp(t), one, e);
    gen_value(kScale, d, g, i);
}

Ctd* two_part(Record* result) {
    if (!is_kind(result, il::kind::kCtd)) ie_error(err::kPairTypes);
    return static_cast<Ctd*>(result);
}

struct Parts {
    Record* real;
    Record* imaginary;
};

// The two parts of a COMPLEX value: its own, or loaded from its address.
Parts parts_of(Record* z, ValueTypeCode part) {
    if (is_kind(z, il::kind::kCtd)) {
        auto* c = static_cast<Ctd*>(z);
        return {IE_InRegisterOwnType(c->first), IE_InRegisterOwnType(c->second)};
    }
    Record* a = IE_CreateTemp(address_type());
    IE_LoadAddress(a, z);
    std::int32_t size = il::type_property_table[part].size;
    Record* re = IE_CreateTemp(part);
    IE_Load(part, re, IE_CreateBXD(0, z, nullptr, a, part));
    Record* im = IE_CreateTemp(part);
    IE_Load(part, im, IE_CreateBXD(size, z, nullptr, a, part));
    return {re, im};
}

// The real and imaginary parts of a COMPLEX constant, as constants of the part type.
bool constant_parts(const Record* z, ValueTypeCode& part, Cnt*& re, Cnt*& im) {
    if (!is_kind(z, il::kind::kCnt)) return false;
    auto* c = static_cast<const Cnt*>(z);
    if (c->type == kC8) part = kR4;
    else if (c->type == kC16) part = kR8;
    else return false;
    const unsigned char* real = c->real_part()->value();
    const unsigned char* imaginary = c->imaginary_part()->value();
    re = part == kR4 ? il::make_r4_constant(real) : il::make_r8_constant(real);
    im = part == kR4 ? il::make_r4_constant(imaginary) : il::make_r8_constant(imaginary);
    return true;
}

Cnt* fold(int code, const Cnt* a, const Cnt* b, bool& failed) {
    il::fold_status = il::fold::kOk;
    Cnt* r = il::fold_il_operation(code, a, b);
    // Folding does not flag an overflow: a value that is not finite declines too.
    if (!r || il::fold_status != il::fold::kOk || !std::isfinite(r->real_value())) failed = true;
    return r;
}

}  // namespace

namespace {

void sine_direct(ValueTypeCode t, Record* result, Record* x) {
    Record* r = compute_register(t, result, true);
    gen_value(kSin, r, IE_InRegisterOwnType(x));
    deliver(t, result, r);
}

void cosine_direct(ValueTypeCode t, Record* result, Record* x) {
    Record* r = compute_register(t, result, true);
    gen_value(kCos, r, IE_InRegisterOwnType(x));
    deliver(t, result, r);
}

void tangent_direct(ValueTypeCode t, Record* result, Record* x) {
    Record* first = compute_register(t, result, false);
    Ctd* pair = IE_CreateCTD(t, first, IE_CreateTemp(first->type));
    Record* v = IE_InRegisterOwnType(x);
    ie_state().forced_type = t;
    IE_Gen(3, kTan, pair, v);
    deliver(t, result, first);
}

// The largest REAL(4) and REAL(8) values at most pi/4.
constexpr std::uint32_t kQuarterPiR4 = 0x3F490FDAu;
constexpr std::uint64_t kQuarterPiR8 = 0x3FE921FB54442D18ull;
// 88.0 and 708.0: below them in magnitude EXP neither overflows nor underflows.
constexpr std::uint32_t kExpBoundR4 = 0x42B00000u;
constexpr std::uint64_t kExpBoundR8 = 0x4086200000000000ull;

// The branch taken when |v| is not at most the bound (NaN included).
Gen* branch_beyond(ValueTypeCode t, Record* v, std::uint32_t bound_r4, std::uint64_t bound_r8) {
    Record* a = gen_value(mop::kAbs, IE_CreateTemp(t), v);
    Cnt* bound = t == kR4 ? il::make_r4_constant(&bound_r4) : il::make_r8_constant(&bound_r8);
    back::allocate_constant_slot(bound);
    Record* b = IE_CreateTemp(t);
    IE_Load(t, b, bound);
    // IE_FBranch relation 7: not less than or equal.
    return IE_FBranch(7, t, nullptr, a, b);
}

// The run-time entry of v into the register p, rounded as the inline forms
// round (the tangent entries return a long double).
void call_entry(std::uint32_t entry, ValueTypeCode t, Record* p, Record* v) {
    Record* c = IE_CreateTemp(t);
    IE_CallRoutine(3, c, IE_Helper(entry), IE_ArgsByReference(c, t, {v}));
    deliver(t, p, c);
}

// FSIN, FCOS and FPTAN reduce an argument beyond pi/4 by their own 66-bit
// pi, which loses digits far from zero and next to multiples of pi. They
// get the argument only up to pi/4 in magnitude; beyond it, and for NaN,
// the run-time entry, which reduces exactly, is called (EXP's bound keeps
// the f2xm1 argument in range and leaves overflow messages to the entry):
//     v = x; if (!(|v| <= bound)) goto far; p = direct(v); goto done;
//     far: p = entry(v); done: result = p
void direct_or_entry(std::uint32_t entry, ValueTypeCode t, Record* result, Record* x,
                     void (*direct)(ValueTypeCode, Record*, Record*), std::uint32_t bound_r4 = kQuarterPiR4,
                     std::uint64_t bound_r8 = kQuarterPiR8) {
    if (t != kR4 && t != kR8) {
        direct(t, result, x);
        return;
    }
    Record* v = IE_NewPrg(t);
    IE_Move(v, IE_InRegisterOwnType(x));
    Gen* far = branch_beyond(t, v, bound_r4, bound_r8);
    IE_NewBlock(nullptr);
    Record* p = IE_NewPrg(t);
    direct(t, p, v);
    ie_state().forced_type = 0;
    Gen* done = IE_Gen(2, mop::kGoto, nullptr);
    IE_NewBlock(far);
    call_entry(entry, t, p, v);
    IE_NewBlock(done);
    if (IE_isRegister(result)) IE_Move(result, p);
    else IE_Store(t, result, p);
}

}  // namespace

void IE_InlineSin(ValueTypeCode t, Record* result, Record* x) {
    direct_or_entry(t == kR4 ? 72 : 73, t, result, x, sine_direct);
}

void IE_InlineCos(ValueTypeCode t, Record* result, Record* x) {
    direct_or_entry(t == kR4 ? 78 : 79, t, result, x, cosine_direct);
}

void IE_InlineTan(ValueTypeCode t, Record* result, Record* x) {
    direct_or_entry(t == kR4 ? 84 : 85, t, result, x, tangent_direct);
}

void IE_InlineAtan(ValueTypeCode t, Record* result, Record* y, Record* x) {
    Record* r = compute_register(t, result, true, true);
    Record* ry = IE_InRegisterOwnType(y);
    // fpatan reads both operands on the x87 stack: the 1.0 of ATAN is loaded.
    Record* rx = x ? IE_InRegisterOwnType(x) : constant_register(il::one_constant(t));
    gen_value(kAtan, r, ry, rx);
    deliver(t, result, r);
}

namespace {
void exponential_direct(ValueTypeCode t, Record* result, Record* x) {
    Record* r = compute_register(t, result, true);
    exponential(t, r, IE_InRegisterOwnType(x));
    deliver(t, result, r);
}
}  // namespace

void IE_InlineExp(ValueTypeCode t, Record* result, Record* x) {
    direct_or_entry(t == kR4 ? 111 : 112, t, result, x, exponential_direct, kExpBoundR4, kExpBoundR8);
}

namespace {
void logarithm(ValueTypeCode t, Record* result, Record* x, Cnt* factor) {
    Record* v = IE_InRegisterOwnType(x);
    if (is_kind(v, il::kind::kPrg)) v = gen_value(mop::kMove, IE_CreateTemp(v->type), v);
    Record* y = constant_register(factor);
    Record* r = compute_register(t, result, false);
    gen_value(kYl2x, r, y, v);
    deliver(t, result, r);
}
}  // namespace

void IE_InlineLog(ValueTypeCode t, Record* result, Record* x) { logarithm(t, result, x, il::ln2_constant(t)); }
void IE_InlineLog10(ValueTypeCode t, Record* result, Record* x) { logarithm(t, result, x, il::log10_2_constant(t)); }
void IE_InlineLog2(ValueTypeCode t, Record* result, Record* x) { logarithm(t, result, x, il::one_constant(t)); }

namespace {

// The sine and cosine of v into the registers s and c: FSINCOS up to pi/4,
// beyond it (and for NaN) the sine entry and the cosine entry, as SIN and COS.
void sine_and_cosine(ValueTypeCode part, Record* s, Record* c, Record* v) {
    Record* w = IE_NewPrg(part);
    IE_Move(w, v);
    Gen* far = branch_beyond(part, w, kQuarterPiR4, kQuarterPiR8);
    IE_NewBlock(nullptr);
    Ctd* sc = IE_CreateCTD(part, IE_CreateTemp(part), IE_CreateTemp(part));
    ie_state().forced_type = part;
    IE_Gen(3, kSinCos, sc, w);
    IE_Move(s, sc->first);
    IE_Move(c, sc->second);
    ie_state().forced_type = 0;
    Gen* done = IE_Gen(2, mop::kGoto, nullptr);
    IE_NewBlock(far);
    call_entry(part == kR4 ? 72 : 73, part, s, w);
    call_entry(part == kR4 ? 78 : 79, part, c, w);
    IE_NewBlock(done);
}

}  // namespace

void IE_InlineSineCosine(ValueTypeCode t, Record* result, Record* x) {
    (void)t;
    Ctd* pair = two_part(result);
    Record* v = IE_InRegisterOwnType(x);
    ValueTypeCode part = v->type;
    if (part != kR4 && part != kR8) {
        ie_state().forced_type = part;
        IE_Gen(3, kSinCos, pair, v);
        return;
    }
    Record* s = IE_NewPrg(part);
    Record* c = IE_NewPrg(part);
    sine_and_cosine(part, s, c, v);
    IE_Move(pair->first, s);
    IE_Move(pair->second, c);
}

void IE_InlineCexp(ValueTypeCode t, Record* result, Record* z) {
    (void)t;
    Ctd* pair = two_part(result);
    ValueTypeCode part = pair->first->type;
    Parts p = parts_of(z, part);
    if (part != kR4 && part != kR8) {
        Record* e = IE_CreateTemp(part);
        exponential(part, e, p.real);
        Ctd* sc = IE_CreateCTD(part, IE_CreateTemp(part), IE_CreateTemp(part));
        ie_state().forced_type = part;
        IE_Gen(3, kSinCos, sc, p.imaginary);
        gen_value(mop::kMult, pair->first, e, sc->second);
        gen_value(mop::kMult, pair->second, e, sc->first);
        return;
    }
    // COMPLEX(4) in REAL(8), as the library computes it. The sine and
    // cosine of the imaginary part first (they may branch), the real part
    // kept across in a register of its own.
    Record* re = IE_NewPrg(kR8);
    Record* im = p.imaginary;
    if (part == kR4) {
        IE_Convert(re, kR8, IE_InRegisterOwnType(p.real), kR4);
        im = IE_CreateTemp(kR8);
        IE_Convert(im, kR8, IE_InRegisterOwnType(p.imaginary), kR4);
    } else {
        IE_Move(re, p.real);
    }
    Record* s = IE_NewPrg(kR8);
    Record* c = IE_NewPrg(kR8);
    sine_and_cosine(kR8, s, c, im);
    // EXP of the real part as EXP's inline form: the entry beyond its bound.
    Record* e = IE_NewPrg(kR8);
    direct_or_entry(112, kR8, e, re, exponential_direct, kExpBoundR4, kExpBoundR8);
    if (part == kR8) {
        gen_value(mop::kMult, pair->first, e, c);
        gen_value(mop::kMult, pair->second, e, s);
        return;
    }
    Record* x = gen_value(mop::kMult, IE_CreateTemp(kR8), e, c);
    Record* y = gen_value(mop::kMult, IE_CreateTemp(kR8), e, s);
    IE_Convert(pair->first, kR4, x, kR8);
    IE_Convert(pair->second, kR4, y, kR8);
}

void IE_InlineComplexDiv(ValueTypeCode t, Record* result, Record* dividend, Record* divisor) {
    (void)t;
    IE_value_failed = true;
    ValueTypeCode part;
    Cnt* c;
    Cnt* dd;
    if (!is_kind(dividend, il::kind::kCtd) || !is_kind(result, il::kind::kCtd)) return;
    if (!constant_parts(divisor, part, c, dd)) return;
    using namespace il::fold_code;
    bool failed = false;
    bool c_larger = std::fabs(c->real_value()) >= std::fabs(dd->real_value());
    Cnt* r;
    Cnt* den;
    if (c_larger) {
        r = fold(kDivide, dd, c, failed);
        den = failed ? nullptr : fold(kAdd, c, fold(kMultiply, dd, r, failed), failed);
    } else {
        r = fold(kDivide, c, dd, failed);
        den = failed ? nullptr : fold(kAdd, dd, fold(kMultiply, c, r, failed), failed);
    }
    if (failed || !r || !den) return;
    back::allocate_constant_slot(r);
    back::allocate_constant_slot(den);
    Record* rr = IE_CreateTemp(part);
    IE_Load(part, rr, r);
    Record* rden = IE_CreateTemp(part);
    IE_Load(part, rden, den);
    auto* z = static_cast<Ctd*>(dividend);
    Record* a = IE_InRegisterOwnType(z->first);
    Record* b = IE_InRegisterOwnType(z->second);
    auto* out = static_cast<Ctd*>(result);
    Record* re;
    Record* im;
    if (c_larger) {
        // re = (A + B*r) / den, im = (B - A*r) / den
        re = gen_value(mop::kAdd, IE_CreateTemp(part), a, gen_value(mop::kMult, IE_CreateTemp(part), b, rr));
        im = gen_value(mop::kSub, IE_CreateTemp(part), b, gen_value(mop::kMult, IE_CreateTemp(part), a, rr));
    } else {
        // re = (A*r + B) / den, im = (B*r - A) / den
        re = gen_value(mop::kAdd, IE_CreateTemp(part), gen_value(mop::kMult, IE_CreateTemp(part), a, rr), b);
        im = gen_value(mop::kSub, IE_CreateTemp(part), gen_value(mop::kMult, IE_CreateTemp(part), b, rr), a);
    }
    gen_value(mop::kDiv, out->first, re, rden);
    gen_value(mop::kDiv, out->second, im, rden);
    IE_value_failed = false;
}

namespace {
Record* argument(const Record* arguments, int n) {
    if (!is_kind(arguments, il::kind::kAad)) return nullptr;
    Record* e = static_cast<const il::Aad*>(arguments)->words[0];
    for (int i = 1; e && i < n; ++i) e = e->link;
    return e ? static_cast<il::Aae*>(e)->value : nullptr;
}
}  // namespace

bool IE_InlineMathCall(Gen* gen) {
    Record* callee = gen->operand(2);
    if (!is_kind(callee, il::kind::kInd)) return false;
    std::uint32_t code = static_cast<il::Ind*>(callee)->key;
    Record* result = gen->operand(1);
    Record* args = gen->operand(3);
    Record* x = argument(args, 1);
    Record* y = argument(args, 2);
    ValueTypeCode t = gen->type;
    bool two = code == 99 || code == 100 || code == 323 || code == 324;
    auto known = [&](std::initializer_list<std::uint32_t> codes) {
        for (std::uint32_t c : codes)
            if (c == code) return true;
        return false;
    };
    if (!known({72, 73, 78, 79, 84, 85, 96, 97, 99, 100, 111, 112, 114, 115, 123, 124, 125, 130, 131, 132, 134,
                135, 136, 295, 296, 323, 324}))
        return false;
    if (!result || !x || (two && !y)) return false;
    switch (code) {
        case 72: case 73: IE_InlineSin(t, result, x); return true;
        case 78: case 79: IE_InlineCos(t, result, x); return true;
        case 84: case 85: IE_InlineTan(t, result, x); return true;
        case 96: case 97: IE_InlineAtan(t, result, x, nullptr); return true;
        case 99: case 100: IE_InlineAtan(t, result, x, y); return true;
        case 111: case 112: IE_InlineExp(t, result, x); return true;
        case 114: case 115: IE_InlineCexp(t, result, x); return true;
        case 123: case 124: case 125: IE_InlineLog(t, result, x); return true;
        case 130: case 131: case 132: IE_InlineLog10(t, result, x); return true;
        case 134: case 135: case 136: IE_InlineLog2(t, result, x); return true;
        case 295: case 296: IE_InlineSineCosine(t, result, x); return true;
        default:
            IE_InlineComplexDiv(t, result, x, y);
            return !IE_value_failed;
    }
}

}  // namespace rzq::back::ie
