// Scalar loads and stores, constants into registers, conversions and
// same-size transfers, widening to INTEGER(8), and the handlers of LOAD,
// STORE, MOVE, ADDR, STRLPE, STRPR and their kin.
#include "back/ie/ie.h"
#include "back/constant_slots.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

bool halves(ValueTypeCode t) { return ie_settings().split && (caps_of(t) & cap::kHalves); }

// The reference of a split memory operand in the given type.
Lgs* reference_of(const AddressParts& p, Record* operand, ValueTypeCode type, std::int32_t extra = 0) {
    if (p.flags & parts::kAdcBase)
        return IE_CreateAXDScaled(p.displacement + extra, operand, p.index, p.scale, type);
    return IE_CreateBXDScaled(p.displacement + extra, operand, p.index, p.base, p.scale, type);
}

bool derived_or_complex(ValueTypeCode t) { return t == kStruct || t == kC8 || t == kC16; }

// The reference through which managed code reaches a split operand.
Lgs* managed_reference(const AddressParts& p, Record* operand, ValueTypeCode type, std::uint32_t error) {
    ValueTypeCode at = address_type();
    auto address_of = [&](Record* what) {
        Record* r = IE_CreateTemp(at);
        ie_state().forced_type = at;
        IE_Gen(3, mop::kAddr, r, what);
        return r;
    };
    switch (p.flags) {
        case parts::kManaged:
        case parts::kManaged | parts::kIndex:
            if (p.index && derived_or_complex(operand->type)) {
                Record* r = address_of(IE_CreateBXD(p.displacement, operand, p.index, p.base, kStruct));
                return IE_CreateBXD(0, operand, nullptr, r, type);
            }
            return IE_CreateBXDScaled(p.displacement, operand, p.index, p.base, p.scale, type);
        case parts::kManaged | parts::kAdcBase: {
            if (is_kind(operand, il::kind::kVar)) return IE_CreateAXD(p.displacement, operand, nullptr, type);
            if (is_kind(operand, il::kind::kAxd)) {
                Record* e = operand->link;
                if (entity_area(e) == 11 || derived_or_complex(operand->type))
                    return IE_CreateAXD(p.displacement, operand, nullptr, type);
                Record* r = address_of(IE_CreateAXD(0, e, nullptr, kStruct));
                return IE_CreateBXD(static_cast<Lgs*>(operand)->displacement, operand, nullptr, r, type);
            }
            Record* r = address_of(p.base);
            return IE_CreateBXD(0, operand, nullptr, r, type);
        }
        default: ie_error(error);
    }
}

// Signed and unsigned integers of one size differ only in signedness.
bool signedness_only(ValueTypeCode a, ValueTypeCode b) {
    return il::type_in_class(a, il::type_class::kInteger) && il::type_in_class(b, il::type_class::kInteger) &&
           il::type_property_table[a].size == il::type_property_table[b].size;
}

}  // namespace

void IE_Load(ValueTypeCode type, Record* destination, Record* source) {
    AddressParts p = IE_SplitAddress(source);
    if (ie_settings().managed) {
        Lgs* ref = managed_reference(p, source, source->type, 0x8400de);
        Record* target = IE_isRegister(destination) ? destination : IE_CreateTemp(destination->type);
        ValueTypeCode gen_type = destination->type != source->type && signedness_only(destination->type, source->type)
                                     ? destination->type
                                     : source->type;
        ie_state().forced_type = gen_type;
        IE_Gen(3, mop::kLoad, target, ref);
        if (target != destination) IE_StoreReg(destination, target);
        return;
    }
    if (source->type == kR16) {
        IE_MoveQuad(destination, reference_of(p, source, destination->type));
        return;
    }
    if (halves(source->type)) {
        IE_LoadPair(type, destination, source, p);
        return;
    }
    Record* target = IE_isRegister(destination) ? destination : IE_CreateTemp(destination->type);
    ie_state().forced_type = source->type;
    IE_Gen(3, mop::kLoad, target, reference_of(p, source, source->type));
    if (target != destination) IE_StoreReg(destination, target);
}

void IE_Store(ValueTypeCode type, Record* destination, Record* source) {
    AddressParts p = IE_SplitAddress(destination);
    if (ie_settings().managed) {
        Lgs* ref = managed_reference(p, destination, destination->type, 0x8400d8);
        Record* value = IE_isRegister(source) ? source : IE_InRegister(source);
        ie_state().forced_type = destination->type;
        IE_Gen(3, mop::kStore, ref, value);
        return;
    }
    if (destination->type == kR16) {
        IE_MoveQuad(reference_of(p, destination, destination->type), source);
        return;
    }
    if (halves(destination->type) && !is_kind(source, il::kind::kCnt)) {
        IE_StorePair(type, destination, source, p);
        return;
    }
    Record* value = source;
    if (!IE_isRegister(source) && !is_kind(source, il::kind::kCnt)) {
        value = IE_CreateTemp(source->type);
        IE_LoadReg(value, source);
    }
    ie_state().forced_type = destination->type;
    IE_Gen(3, mop::kStore, reference_of(p, destination, destination->type), value);
}

void IE_LoadPair(ValueTypeCode type, Record* destination, Record* source, const AddressParts& p) {
    ValueTypeCode dt = is_kind(destination, il::kind::kCtd) ? destination->type : destination->type;
    if (!(halves(type) && halves(dt) && halves(source->type))) ie_error(err::kPairTypes);
    ValueTypeCode half = source->type == kI8 ? kI4 : kU4;
    Record* low;
    Record* high;
    Ctd* pair = is_kind(destination, il::kind::kCtd) ? static_cast<Ctd*>(destination) : nullptr;
    if (pair) {
        low = pair->first;
        high = pair->second;
    } else {
        low = IE_CreateTemp(half);
        high = IE_CreateTemp(half);
    }
    ie_state().forced_type = half;
    IE_Gen(3, mop::kLoad, low, reference_of(p, source, half));
    ie_state().forced_type = half;
    IE_Gen(3, mop::kLoad, high, reference_of(p, source, half, 4));
    if (!pair) IE_StoreReg(destination, IE_CreateCTD(source->type, low, high));
}

void IE_StorePair(ValueTypeCode type, Record* destination, Record* source, const AddressParts& p) {
    if (!(halves(type) && halves(destination->type))) ie_error(err::kPairTypes);
    ValueTypeCode half = destination->type == kI8 ? kI4 : kU4;
    Ctd* pair = is_kind(source, il::kind::kCtd) ? static_cast<Ctd*>(source) : nullptr;
    if (!pair) {
        pair = IE_CreateCTD(source->type, IE_CreateTemp(half), IE_CreateTemp(half));
        IE_LoadReg(pair, source);
    }
    ie_state().forced_type = half;
    IE_Gen(3, mop::kStore, reference_of(p, destination, half), pair->first);
    ie_state().forced_type = half;
    IE_Gen(3, mop::kStore, reference_of(p, destination, half, 4), pair->second);
}

void IE_LoadConstant(Record* reg, Record* constant) {
    if (!is_kind(constant, il::kind::kCnt)) ie_error(err::kNotFloating);
    auto* c = static_cast<Cnt*>(constant);
    if (!(caps_of(c->type) & cap::kFloating)) {
        IE_LoadConst(reg, c);
        return;
    }
    if (ie_settings().managed) {
        IE_Gen(3, mop::kMove, reg, c);
        return;
    }
    bool plain = !ie_settings().pic && (c->type == kR4 || c->type == kR8) &&
                 (c == il::zero_constant(c->type) || c == il::one_constant(c->type));
    if (plain) {
        ie_state().forced_type = c->type;
        IE_Gen(3, mop::kMove, reg, c);
        return;
    }
    back::allocate_constant_slot(c);
    IE_Load(c->type, reg, c);
}

void IE_Convert(Record* destination, ValueTypeCode destination_type, Record* source, ValueTypeCode source_type) {
    ie_state().forced_type = source_type;
    IE_Gen(4, mop::kConv, destination, source, il::type_descriptor(destination_type));
}

void IE_TransferSameSize(Record* destination, Record* source) {
    if (destination->type == source->type) ie_error(err::kPairTypes);
    if (is_kind(source, il::kind::kCnt)) {
        Record* r = IE_CreateTemp(source->type);
        IE_LoadConstant(r, source);
        source = r;
    }
    if (IE_isRegister(source)) {
        if (IE_isRegister(destination)) {
            ie_state().forced_type = destination->type;
            IE_Gen(3, mop::kTrans, destination, source);
        } else {
            IE_StoreReg(destination, source);
        }
        return;
    }
    if (IE_isRegister(destination)) {
        IE_LoadReg(destination, source);
    } else {
        Record* r = IE_CreateTemp(destination->type);
        IE_LoadReg(r, source);
        IE_StoreReg(destination, r);
    }
}

void IE_WidenToInteger8(Record* destination, Record* source) {
    if (ie_settings().words64) ie_error(err::kWiden64);
    ValueTypeCode st = source->type, dt = destination->type;
    if (st != kI1 && st != kI2 && st != kI4) ie_error(err::kGeneral);
    if (dt != kI8 && dt != kU8 && dt != kL8) ie_error(err::kWidenDestination);
    if (!ie_settings().split) {
        Record* from = IE_InRegister(source);
        IE_Convert(destination, dt, from, st);
        return;
    }
    Record* low = IE_CreateTemp(kI4);
    if (st == kI4) {
        ie_state().forced_type = kI4;
        IE_Gen(3, mop::kMove, low, IE_InRegister(source));
    } else {
        IE_ConvertInteger(low, source);
    }
    Record* high = IE_CreateTemp(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(4, mop::kSra, high, low, il::make_il_constant(kI4, 0, 31));
    IE_Move(destination, IE_CreateCTD(kI8, low, high));
}

// ---- handlers -------------------------------------------------------------------------------

namespace {
// A gen without the operands its opcode needs is an internal error.
void require_operands(Gen* gen, int count) {
    for (int i = 1; i <= count; ++i)
        if (!gen->operand(i)) ie_error(err::kGeneral);
}
}  // namespace

void ie_load(Gen* gen) {
    require_operands(gen, 2);
    IE_LoadTyped(gen->operand(1), gen->operand(2));
}
void ie_store(Gen* gen) {
    require_operands(gen, 2);
    IE_StoreTyped(gen->operand(1), gen->operand(2));
}
void ie_move(Gen* gen) {
    require_operands(gen, 2);
    IE_Move(gen->operand(1), gen->operand(2));
}

void ie_addr(Gen* gen) {
    require_operands(gen, 2);
    Record* destination = gen->operand(1);
    if (IE_isRegister(destination)) {
        IE_LoadAddress(destination, gen->operand(2));
        return;
    }
    Record* r = IE_CreateTemp(destination->type);
    IE_LoadAddress(r, gen->operand(2));
    IE_StoreReg(destination, r);
}

void ie_strlpe(Gen* gen) {
    require_operands(gen, 2);
    Record* o1 = gen->operand(1);
    if (!is_kind(o1, il::kind::kLpe)) ie_error(err::kNotLpe);
    auto* lpe = static_cast<il::Lpe*>(o1);
    Record* r = IE_CreateTemp(address_type());
    IE_LoadAddress(r, lpe->target);
    Record* entity = is_kind(lpe->target, il::kind::kVid) ? nullptr : lpe->target;
    Record* value = gen->operand(2);
    if (!IE_isRegister(value) && !is_kind(value, il::kind::kCnt)) value = IE_InRegister(value);
    ie_state().forced_type = gen->type;
    Lgs* ref = IE_CreateBXD(lpe->offset, entity, nullptr, r, gen->type);
    IE_Gen(3, mop::kStore, ref, value);
}

void ie_strpr(Gen* gen) {
    ValueTypeCode t = gen->type;
    if (t != kR4 && t != kR8 && t != kR16) ie_error(err::kMaskType);
    require_operands(gen, 3);
    Record* word = IE_CreateTemp(kU4);
    Var* scratch = nullptr;
    if (t == kR4) {
        IE_RealBitsToInt(word, gen->operand(2));
    } else {
        scratch = IE_ScratchVar(t);
        IE_Move(scratch, gen->operand(2));
        IE_Load(kU4, word, IE_CreateBXD(scratch->offset, nullptr, nullptr, IE_AreaBase(il::area_kind::kFp), kU4));
    }
    Record* mask = IE_CreateTemp(kU4);
    IE_LoadReg(mask, gen->operand(3));
    Record* masked = IE_CreateTemp(kU4);
    ie_state().forced_type = kU4;
    IE_Gen(4, mop::kAnd, masked, word, mask);
    Record* result = gen->operand(1);
    if (t == kR4) {
        IE_IntBitsToReal(result, masked);
        return;
    }
    IE_Store(kU4, IE_CreateBXD(scratch->offset, nullptr, nullptr, IE_AreaBase(il::area_kind::kFp), kU4), masked);
    IE_Move(result, scratch);
}

}  // namespace rzq::back::ie
