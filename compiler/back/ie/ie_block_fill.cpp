// CSET: a block of memory filled with one byte value, as unrolled 4-byte
// stores, a loop of 4-byte stores, the machine-level string fill or a call
// of memset.
#include "back/ie/ie_conversion.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr std::int32_t kMemset = 2004;
constexpr std::uint32_t kFloatingFill = 0x84000d, kSizeValue = 0x840067;

int size_of(ValueTypeCode t) { return il::type_property_table[t].size; }
ValueTypeCode working_type() { return ie_settings().words64 ? kU8 : kU4; }

Record* size_operand(Record* d) {
    auto* l = static_cast<Lgs*>(d);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

Record* address_of(Record* d) {
    Record* a = IE_NewPrg(address_type());
    IE_LoadAddress(a, d);
    return a;
}

Record* constant_register(ValueTypeCode t, std::uint32_t value) {
    Record* r = IE_NewPrg(t);
    IE_LoadConst(r, il::make_il_constant(t, 0, value));
    return r;
}

// The fill byte in a new register of the working type.
Record* fill_byte(Record* value) {
    ValueTypeCode w = working_type();
    Record* v;
    if (!IE_isRegister(value) && size_of(value->type) > size_of(w)) {
        v = IE_CreateTemp(w);
        AddressParts p = IE_SplitAddress(value);
        Lgs* low = (p.flags & parts::kAdcBase)
                       ? IE_CreateAXDScaled(p.displacement, value, p.index, p.scale, kU1)
                       : IE_CreateBXDScaled(p.displacement, value, p.index, p.base, p.scale, kU1);
        ie_state().forced_type = kU1;
        IE_Gen(3, mop::kLoad, v, low);
        return v;
    }
    v = IE_InRegisterOwnType(value);
    if (size_of(v->type) != size_of(w)) {
        Record* c = IE_CreateTemp(w);
        IE_Convert(c, w, v, v->type);
        v = c;
    }
    Record* b = IE_CreateTemp(w);
    IE_GenAnd(w, b, v, il::make_il_constant(w, 0, 255));
    return b;
}

// b OR (b SLL shift) in a new register (a PRG when asked).
Record* doubled(ValueTypeCode t, Record* b, int shift, bool prg) {
    Record* up = IE_CreateTemp(t);
    IE_GenShiftLeft(t, up, b, il::make_il_constant(t, 0, static_cast<std::uint32_t>(shift)));
    Record* r = prg ? IE_NewPrg(t) : IE_CreateTemp(t);
    IE_GenOr(t, r, b, up);
    return r;
}

// The 4-byte pattern built at run time.
Record* run_time_pattern(Record* value) {
    ValueTypeCode w = working_type();
    Record* b = fill_byte(value);
    Record* s = doubled(w, b, 8, false);
    return doubled(w, s, 16, true);
}

// The machine-level fill of count units of the type from the address.
void string_fill(Record* address, std::int32_t count, ValueTypeCode unit, Record* pattern) {
    Record* n = constant_register(address_type(), static_cast<std::uint32_t>(count));
    ie_state().forced_type = unit;
    IE_Gen(3, mop::kCset, IE_CreateBXDPair(0, nullptr, n, address, unit), pattern);
}

void store_at(Record* address, std::int32_t offset, ValueTypeCode t, Record* value, Record* index = nullptr) {
    IE_Store(t, IE_CreateBXD(offset, nullptr, index, address, t), value);
}

struct Pattern {
    bool constant;
    std::uint32_t byte;  // the fill byte of a constant pattern
    Record* reg;         // the 4-byte pattern built at run time
    // The low part of the pattern in the type.
    Record* part(ValueTypeCode t) const {
        if (constant) {
            std::uint32_t v = t == kU1 ? byte : t == kU2 ? byte * 0x0101u : byte * 0x01010101u;
            return il::make_il_constant(t, 0, v);
        }
        if (t == reg->type) return reg;
        Record* r = IE_CreateTemp(t);
        IE_Convert(r, t, reg, reg->type);
        return r;
    }
};

// The 1, 2 or 3 bytes from the offset on.
void fill_tail(Record* address, std::int32_t at, std::int32_t tail, const Pattern& p) {
    if (tail >= 2) store_at(address, at, kU2, p.part(kU2));
    if (tail & 1) store_at(address, at + (tail - 1), kU1, p.part(kU1));
}

}  // namespace

void IE_ExpandCset(Gen* gen) {
    Record* d = gen->operand(1);
    Record* value = gen->operand(2);
    if (!d || !value || !il::is_lgs_kind(d->kind)) ie_error(err::kGeneral);
    if (caps_of(value->type) & cap::kFloating) ie_error(kFloatingFill);
    Record* size = size_operand(d);
    if (!size) ie_error(err::kGeneral);
    int option = ie_switches().c_value;
    ValueTypeCode at = address_type();
    if (option == 2) {
        if (is_kind(d->link, il::kind::kVar)) static_cast<Var*>(d->link)->flags |= il::var_flag::kA;
        Record* a = address_of(d);
        IE_CallRoutine(3, nullptr, IE_Service(kMemset), IE_ArgsByValue(nullptr, {a, value, size}));
        return;
    }
    IE_GetOperandBoundary(d);
    static_cast<Lgs*>(d)->alignment = 4;
    Pattern p{};
    if (is_kind(value, il::kind::kCnt)) {
        std::int32_t v = IE_GetValue(value);
        if (IE_value_failed) v = static_cast<std::int32_t>(static_cast<Cnt*>(value)->word(0));
        p.constant = true;
        p.byte = static_cast<std::uint32_t>(v) & 0xff;
    }
    if (!is_kind(size, il::kind::kCnt)) {
        Record* a = address_of(d);
        Record* n = IE_NewPrg(at);
        IE_Move(n, size);
        Record* v = IE_InRegisterOwnType(value);
        ie_state().forced_type = kU1;
        IE_Gen(3, mop::kCset, IE_CreateBXDPair(0, nullptr, n, a, kU1), v);
        return;
    }
    std::int32_t f = IE_GetValue(size);
    if (IE_value_failed) ie_error(kSizeValue);
    if (option == 0 && f >= 20) {
        Record* a = address_of(d);
        if (f % 4 == 0) {
            Record* pattern = p.constant ? constant_register(kU4, p.byte * 0x01010101u) : run_time_pattern(value);
            string_fill(a, f / 4, kU4, pattern);
        } else if (f % 2) {
            string_fill(a, f, kU1, IE_InRegisterOwnType(value));
        } else {
            Record* pattern;
            if (p.constant) pattern = constant_register(kU2, p.byte * 0x0101u);
            else pattern = doubled(working_type(), fill_byte(value), 8, true);
            string_fill(a, f / 2, kU2, pattern);
        }
        return;
    }
    if (!p.constant) p.reg = run_time_pattern(value);
    Record* a = address_of(d);
    std::int32_t tail = f % 4, c4 = f - tail;
    if (option != 0 || f >= 65) {
        fill_tail(a, c4, tail, p);
        if (c4 == 0) return;
        Record* m = IE_NewPrg(at);
        IE_LoadConst(m, il::make_il_constant(at, 0, static_cast<std::uint32_t>(c4)));
        Oud* loop = IE_NewBlock(nullptr);
        ie_state().forced_type = at;
        IE_Gen(4, mop::kSub, m, m, il::make_il_constant(at, 0, 4));
        store_at(a, 0, kU4, p.part(kU4), m);
        Prg* cc = IE_CondCode(at);
        ie_state().forced_type = at;
        IE_Gen(4, mop::kCmp, cc, m, il::zero_constant(at));
        ie_state().forced_type = at;
        IE_Gen(3, mop::kBnecc, loop, cc);
        IE_NewBlock(nullptr);
        return;
    }
    for (std::int32_t o = 0; o < c4; o += 4) store_at(a, o, kU4, p.part(kU4));
    fill_tail(a, c4, tail, p);
}

}  // namespace rzq::back::ie
