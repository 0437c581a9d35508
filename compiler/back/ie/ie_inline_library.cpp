// Calls of intrinsic-library routines replaced by inline code: ISHFTC by
// 32, the integer power of 2, MODULO, FLOOR and CEILING, IBITS, ISHFT, the
// absolute value of a COMPLEX value, and the dispatch of the calls.
#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_conversion.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kRor = 699, kRol = 700;

Record* held(Record* v, ValueTypeCode t) {
    Record* p = IE_NewPrg(t);
    IE_Move(p, v);
    return p;
}

Cnt* integer(ValueTypeCode t, std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    return il::make_il_constant(t, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
}




void deliver(Record* result, Record* value) {
    if (result->type == value->type || il::type_property_table[result->type].size == il::type_property_table[value->type].size)
        IE_Move(result, value);
    else
        IE_ConvertMove(result, value);
}

bool is_constant_value(const Record* v, std::int32_t& value) {
    if (!is_kind(v, il::kind::kCnt)) return false;
    value = IE_GetValue(v);
    return !IE_value_failed;
}

}  // namespace

void IE_InlineRotate(Record* result, Record* i, Record* shift) {
    std::int32_t s = 0;
    if (!is_constant_value(shift, s) || s > 32 || s < -32) {
        IE_value_failed = true;
        return;
    }
    Record* d = IE_isRegister(result) ? result : IE_CreateTemp(result->type);
    Record* v = IE_InRegisterOwnType(i);
    ie_state().forced_type = result->type;
    if (s > 0) IE_Gen(4, kRol, d, v, IE_CreateCNT(kI4, s));
    else IE_Gen(4, kRor, d, v, IE_CreateCNT(kI4, -s));
    if (d != result) IE_Store(result->type, result, d);
    IE_value_failed = false;
}

void IE_InlinePowerOfTwo(ValueTypeCode type, Record* result, Record* base, Record* exponent) {
    std::int32_t b = 0;
    if (!is_constant_value(base, b) || b != 2) {
        IE_value_failed = true;
        return;
    }
    bool wide = type == kI8;
    Record* p = IE_NewPrg(type);
    IE_GenShiftLeft(type, p, integer(type, 1), exponent);
    // Exponents past the width, and negative ones seen unsigned, give 0.
    ValueTypeCode unsigned_type = wide ? kU8 : kU4;
    Gen* in_range = IE_BranchLE(unsigned_type, nullptr, exponent, integer(unsigned_type, wide ? 63 : 31));
    IE_NewBlock(nullptr);
    IE_Move(p, il::zero_constant(type));
    IE_NewBlock(in_range);
    IE_Move(result, p);
    IE_value_failed = false;
}

void IE_InlineModulo(ValueTypeCode type, Record* result, Record* a, Record* p) {
    if (type != kI1 && type != kI2 && type != kI4) ie_error(0x840034);
    ValueTypeCode w = ie_settings().compute_type[type];
    auto widened = [&](Record* v) {
        Record* r = IE_InRegisterOwnType(v);
        if (r->type == w) return r;
        Record* x = IE_CreateTemp(w);
        IE_ConvertMove(x, r);
        return x;
    };
    Record* x = widened(a);
    Record* y = widened(p);
    Record* q = IE_NewPrg(w);
    IE_GenSignedMod(w, q, x, y);
    Cnt* top = IE_CreateCNT(kI4, 8 * il::type_property_table[w].size - 1);
    Record* sa = IE_CreateTemp(w);
    IE_GenShiftRightLogical(w, sa, x, top);
    Record* sp = IE_CreateTemp(w);
    IE_GenShiftRightLogical(w, sp, y, top);
    // Signs alike, or no remainder: the remainder is the answer; else it moves by P.
    Gen* done = IE_BranchEQ(w, nullptr, sa, sp);
    IE_NewBlock(nullptr);
    done = IE_JoinBranches(done, IE_BranchEQ(w, nullptr, q, il::zero_constant(w)));
    IE_NewBlock(nullptr);
    IE_GenAdd(w, q, q, y);
    IE_NewBlock(done);
    deliver(result, q);
}

namespace {
void floor_or_ceiling(bool floor, Record* result, Record* x) {
    ValueTypeCode xt = x->type;
    if (xt != kR4 && xt != kR8) ie_error(err::kPairTypes);
    Cnt* zero = IE_PlacedZero(xt);
    Record* v = held(x, xt);
    Record* n = IE_NewPrg(kI4);
    IE_RealToInt(n, v);
    Record* y = IE_CreateTemp(xt);
    IE_IntToReal(y, n);
    Gen* done = IE_FBranch(4, xt, nullptr, y, v);  // a whole number
    IE_NewBlock(nullptr);
    // FLOOR of x >= 0 and CEILING of x < 0 are the truncation.
    done = IE_JoinBranches(done, IE_FBranch(floor ? 2 : 1, xt, nullptr, v, IE_ConstantInRegister(zero)));
    IE_NewBlock(nullptr);
    if (floor) IE_GenSub(kI4, n, n, IE_CreateCNT(kI4, 1));
    else IE_GenAdd(kI4, n, n, IE_CreateCNT(kI4, 1));
    IE_NewBlock(done);
    if (result->type == kI1 || result->type == kI2) IE_ConvertMove(result, n);
    else IE_Move(result, n);
}
}  // namespace

void IE_InlineFloor(ValueTypeCode, Record* result, Record* x) { floor_or_ceiling(true, result, x); }
void IE_InlineCeiling(ValueTypeCode, Record* result, Record* x) { floor_or_ceiling(false, result, x); }

void IE_InlineIbits(ValueTypeCode type, Record* result, Record* i, Record* pos, Record* len) {
    (void)type;
    ValueTypeCode rt = result->type;
    if (rt != kI1 && rt != kI2 && rt != kI4 && rt != kI8) ie_error(0x840021);
    if (pos->type != kI4 || len->type != kI4) ie_error(0x840025);
    ValueTypeCode w = i->type == kI8 || rt == kI8 ? kI8 : kI4;
    int bits = 8 * il::type_property_table[w].size;
    Cnt* ones = integer(w, -1);
    Record* mask;
    std::int32_t n = 0;
    if (is_constant_value(len, n)) {
        mask = n >= bits ? ones : integer(w, static_cast<std::int64_t>((std::uint64_t{1} << n) - 1));
    } else if (ie_settings().imovecc && (caps_of(w) & 0x400)) {
        Record* r = held(ones, w);
        Record* s = IE_CreateTemp(w);
        IE_GenShiftLeft(w, s, ones, len);
        Record* t = IE_CreateTemp(w);
        IE_GenNot(w, t, s);
        Prg* cc = IE_CondCode(kI4);
        ie_state().forced_type = kI4;
        IE_Gen(4, mop::kCmp, cc, IE_InRegisterOwnType(len), IE_CreateCNT(kI4, bits));
        ie_state().forced_type = w;
        IE_Gen(4, mop::kMovelt, r, t, cc);
        mask = r;
    } else {
        Record* r = held(ones, w);
        Gen* full = IE_BranchGE(kI4, nullptr, len, IE_CreateCNT(kI4, bits));
        IE_NewBlock(nullptr);
        Record* s = IE_CreateTemp(w);
        IE_GenShiftLeft(w, s, ones, len);
        IE_GenNot(w, r, s);
        IE_NewBlock(full);
        mask = r;
    }
    Record* v = i;
    if (i->type != w) {
        v = IE_CreateTemp(w);
        IE_ConvertInteger(v, IE_InRegisterOwnType(i));
    }
    Record* shifted = IE_CreateTemp(w);
    IE_GenShiftRightLogical(w, shifted, v, pos);
    if (rt == w) {
        IE_GenAnd(w, result, shifted, mask);
        return;
    }
    Record* t = IE_CreateTemp(w);
    IE_GenAnd(w, t, shifted, mask);
    IE_ConvertMove(result, t);
}

namespace {
// result = value when `count` compares `relation` (movelt or movegt) to
// `limit`, else 0: a conditional move where the count's type allows one.
void zero_beyond(ValueTypeCode type, Record* result, Record* value, Record* count, int relation, std::int64_t limit) {
    const ValueTypeCode st = count->type;
    if (ie_settings().imovecc && st == kI4 && (caps_of(type) & 0x400)) {
        Record* r = held(il::zero_constant(type), type);
        Prg* cc = IE_CondCode(kI4);
        ie_state().forced_type = kI4;
        IE_Gen(4, mop::kCmp, cc, IE_InRegisterOwnType(count), IE_CreateCNT(kI4, static_cast<std::int32_t>(limit)));
        ie_state().forced_type = type;
        IE_Gen(4, relation, r, value, cc);
        IE_Move(result, r);
        return;
    }
    IE_Move(result, il::zero_constant(type));
    Gen* beyond = relation == mop::kMovelt ? IE_BranchGE(st, nullptr, count, integer(st, limit))
                                           : IE_BranchLE(st, nullptr, count, integer(st, limit));
    IE_NewBlock(nullptr);
    IE_Move(result, value);
    IE_NewBlock(beyond);
}
}  // namespace

void IE_InlineIshft(ValueTypeCode type, Record* result, Record* i, Record* shift) {
    ValueTypeCode st = shift->type;
    Record* v = held(i, type);
    Record* s = held(shift, st);
    // The machine masks the count: a count of the bit size or more, either
    // way, is selected to 0 after the shift.
    const std::int64_t bits = 8 * il::type_property_table[type].size;
    Gen* not_left = IE_BranchLE(st, nullptr, s, il::zero_constant(st));
    IE_NewBlock(nullptr);
    Record* up = IE_CreateTemp(type);
    IE_GenShiftLeft(type, up, v, s);
    zero_beyond(type, result, up, s, mop::kMovelt, bits);
    Gen* done = IE_ForwardGoto();
    IE_NewBlock(not_left);
    Gen* right = IE_BranchNE(st, nullptr, s, il::zero_constant(st));
    IE_NewBlock(nullptr);
    IE_Move(result, v);
    done = IE_JoinBranches(done, IE_ForwardGoto());
    IE_NewBlock(right);
    Record* negated = IE_CreateTemp(st);
    IE_GenSub(st, negated, il::zero_constant(st), s);
    Record* down = IE_CreateTemp(type);
    IE_GenShiftRightLogical(type, down, v, negated);
    zero_beyond(type, result, down, s, mop::kMovegt, -bits);
    IE_NewBlock(done);
}

void IE_InlineCabs(ValueTypeCode type, Record* result, Record* z) {
    (void)type;
    ValueTypeCode part = z->type == kC8 ? kR4 : z->type == kC16 ? kR8 : 0;
    if (!part) ie_error(err::kPairTypes);
    Record* x;
    Record* y;
    if (is_kind(z, il::kind::kCtd)) {
        x = IE_InRegisterOwnType(static_cast<Ctd*>(z)->first);
        y = IE_InRegisterOwnType(static_cast<Ctd*>(z)->second);
    } else {
        Record* a = IE_CreateTemp(address_type());
        IE_LoadAddress(a, z);
        x = IE_CreateTemp(part);
        IE_Load(part, x, IE_CreateBXD(0, z, nullptr, a, part));
        y = IE_CreateTemp(part);
        IE_Load(part, y, IE_CreateBXD(il::type_property_table[part].size, z, nullptr, a, part));
    }
    if (part == kR4) {
        Gen* done = nullptr;
        if (ie_switches().abs) {
            Record* zero = IE_ConstantInRegister(IE_PlacedZero(kR4));
            Gen* y_nonzero = IE_FBranch(5, kR4, nullptr, y, zero);
            IE_NewBlock(nullptr);
            IE_GenRealAbs(kR4, result, x);
            done = IE_ForwardGoto();
            IE_NewBlock(y_nonzero);
            Gen* x_nonzero = IE_FBranch(5, kR4, nullptr, x, zero);
            IE_NewBlock(nullptr);
            IE_GenRealAbs(kR4, result, y);
            done = IE_JoinBranches(done, IE_ForwardGoto());
            IE_NewBlock(x_nonzero);
        }
        Record* xd = IE_CreateTemp(kR8);
        IE_Convert(xd, kR8, x, kR4);
        Record* yd = IE_CreateTemp(kR8);
        IE_Convert(yd, kR8, y, kR4);
        Record* xx = IE_CreateTemp(kR8);
        IE_GenRealMult(kR8, xx, xd, xd);
        Record* yy = IE_CreateTemp(kR8);
        IE_GenRealMult(kR8, yy, yd, yd);
        Record* sum = IE_CreateTemp(kR8);
        IE_GenAdd(kR8, sum, xx, yy);
        Record* root = IE_CreateTemp(kR8);
        ie_state().forced_type = kR8;
        IE_Gen(3, mop::kSqrt, root, sum);
        if (ie_settings().sse2_level != 0) {
            Record* to = IE_isRegister(result) ? result : IE_CreateTemp(kR4);
            IE_Convert(to, kR4, root, kR8);
            if (to != result) IE_Store(kR4, result, to);
        } else if (IE_isRegister(result)) {
            Var* v = IE_ScratchVar(kR4);
            IE_Store(kR4, v, root);
            IE_Load(kR4, result, v);
        } else {
            IE_Store(kR4, result, root);
        }
        if (done) IE_NewBlock(done);
        return;
    }
    // COMPLEX(16): the larger part times sqrt(1 + (smaller / larger)^2).
    Record* zero = IE_ConstantInRegister(IE_PlacedZero(kR8));
    Cnt* one = il::one_constant(kR8);
    back::allocate_constant_slot(one);
    Record* v = is_kind(result, il::kind::kPrg) ? result : IE_NewPrg(kR8);
    Record* ax = IE_NewPrg(kR8);
    IE_GenRealAbs(kR8, ax, x);
    Record* ay = IE_NewPrg(kR8);
    IE_GenRealAbs(kR8, ay, y);
    Gen* y_larger = IE_FBranch(8, kR8, nullptr, ax, ay);
    IE_NewBlock(nullptr);
    Gen* nonzero = IE_FBranch(5, kR8, nullptr, ax, zero);
    IE_NewBlock(nullptr);
    IE_Move(v, il::zero_constant(kR8));
    Gen* done = IE_ForwardGoto();
    auto scaled = [&](Record* larger, Record* smaller) {
        IE_GenRealDiv(kR8, smaller, smaller, larger);
        Record* t = IE_CreateTemp(kR8);
        IE_GenRealMult(kR8, t, smaller, smaller);
        Record* t1 = IE_CreateTemp(kR8);
        IE_GenRealAdd(kR8, t1, t, IE_ConstantInRegister(one));
        Record* root = IE_CreateTemp(kR8);
        ie_state().forced_type = kR8;
        IE_Gen(3, mop::kSqrt, root, t1);
        IE_GenRealMult(kR8, v, root, larger);
    };
    IE_NewBlock(nonzero);
    scaled(ax, ay);
    done = IE_JoinBranches(done, IE_ForwardGoto());
    IE_NewBlock(y_larger);
    scaled(ay, ax);
    IE_NewBlock(done);
    if (v != result) IE_Move(result, v);
}

namespace {
Record* argument(const Record* arguments, int n) {
    if (!is_kind(arguments, il::kind::kAad)) return nullptr;
    Record* e = static_cast<const il::Aad*>(arguments)->words[0];
    for (int k = 1; e && k < n; ++k) e = e->link;
    return e ? static_cast<il::Aae*>(e)->value : nullptr;
}
}  // namespace

bool IE_InlineLibraryCall(ValueTypeCode type, Record* result, Record* callee, Record* arguments) {
    if (!is_kind(callee, il::kind::kInd) || !result || ie_switches().o) return false;
    std::uint32_t code = static_cast<il::Ind*>(callee)->key;
    Record* a1 = argument(arguments, 1);
    Record* a2 = argument(arguments, 2);
    Record* a3 = argument(arguments, 3);
    if (code == 215) {
        // ISHFTC with SIZE 32 and a constant SHIFT, at any level.
        std::int32_t size = 0;
        if (!a1 || !a2 || !is_kind(a2, il::kind::kCnt) || !is_constant_value(a3, size) || size != 32) return false;
        IE_InlineRotate(result, a1, a2);
        return !IE_value_failed;
    }
    if (ie_settings().opt_level == 0 || !a1) return false;
    switch (code) {
        case 25: case 26: IE_InlineCabs(type, result, a1); return true;
        case 166: case 173: case 175: {
            const IeSwitches& sw = ie_switches();
            bool on = code == 166 ? sw.f_indexa : code == 173 ? sw.f_scan : sw.f_verify;
            if (!on || !a2) return false;
            if (code == 166) IE_InlineIndex(type, result, a1, a2, a3, arguments);
            else if (code == 173) IE_InlineScan(type, result, a1, a2, a3, arguments);
            else IE_InlineVerify(type, result, a1, a2, a3, arguments);
            return !IE_value_failed;
        }
        case 193:
            if (!ie_settings().eval || !a2) return false;
            IE_InlineIshft(type, result, a1, a2);
            return true;
        case 217: case 218: case 219: case 220:
            if (!a2 || !a3) return false;
            IE_InlineIbits(type, result, a1, a2, a3);
            return true;
        case 222: case 223: IE_InlineCeiling(type, result, a1); return true;
        case 225: case 226: IE_InlineFloor(type, result, a1); return true;
        case 228: case 229: case 230:
            if (!a2) return false;
            IE_InlineModulo(type, result, a1, a2);
            return true;
        case 303: case 304:
            if (!a2) return false;
            IE_InlinePowerOfTwo(type, result, a1, a2);
            return !IE_value_failed;
        default: break;
    }
    return false;
}

}  // namespace rzq::back::ie
