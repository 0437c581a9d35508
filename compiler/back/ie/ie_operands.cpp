// Operand classes, integer constants, storage references and the moves
// between registers and memory.
#include <cstdio>
#include <cstring>

#include "back/ie/ie.h"
#include "il/backend_env.h"
#include "il/constant_convert.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {

using namespace il::type;

bool IE_value_failed = false;

namespace {

bool small_integer_type(int t) {
    return t == kI1 || t == kI2 || t == kI4 || t == kU1 || t == kU2 || t == kU4 || t == kL1 || t == kL4 || t == kL2;
}
bool eight_byte_integer(int t) { return t == kI8 || t == kU8 || t == kL8; }

const Cnt* as_cnt(const Record* r) { return is_kind(r, il::kind::kCnt) ? static_cast<const Cnt*>(r) : nullptr; }

std::uint32_t high_word(const Cnt* c) { return c->word(1); }

bool same_real_value(const Cnt* c, const Cnt* other) {
    return other && il::type_property_table[c->type].size &&
           std::memcmp(c->value(), other->value(), il::type_property_table[c->type].size) == 0;
}

Cnt* real_with_value(ValueTypeCode type, int v) {
    if (v == 0) return il::zero_constant(type);
    if (v == 1) return il::one_constant(type);
    Cnt* i = il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(v));
    return il::convert_il_constant(type, i);
}

bool is_register_or_constant(const Record* r) { return IE_isRegister(r) || IE_isConstant(r); }

}  // namespace

bool IE_isRegister(const Record* op) {
    if (!op) return false;
    if (op->kind >= il::kind::kPrg && op->kind <= il::kind::kVct) return true;
    if (op->kind == il::kind::kVar) {
        int a = static_cast<const Var*>(op)->area_kind;
        return a == il::area_kind::kSp || a == il::area_kind::kFp || a == il::area_kind::kGotBase;
    }
    return false;
}

bool IE_isImmediate(const Record* op) {
    if (ie_settings().managed) return false;
    const Cnt* c = as_cnt(op);
    if (!c) return false;
    if (small_integer_type(c->type)) return true;
    if (eight_byte_integer(c->type)) {
        std::uint32_t sign = (c->word(0) & 0x80000000u) ? 0xffffffffu : 0;
        return high_word(c) == sign;
    }
    return false;
}

bool IE_isConstant(const Record* op) { return !ie_settings().managed && is_kind(op, il::kind::kCnt); }

bool IE_fitsBits(int count, const Record* op) {
    const Cnt* c = as_cnt(op);
    if (!c) return false;
    if (!small_integer_type(c->type) && !eight_byte_integer(c->type)) {
        std::fprintf(il::error_stream(), "type error (%#x)\n", static_cast<unsigned>(c->type));
        ie_error(err::kTypeError);
    }
    if (eight_byte_integer(c->type) && high_word(c) != 0) return false;
    int bits = count + 1;
    if (bits >= 32) return true;
    return (c->word(0) >> bits) == 0;
}

std::int32_t IE_GetValue(const Record* op) {
    IE_value_failed = false;
    const Cnt* c = as_cnt(op);
    if (!c) {
        IE_value_failed = true;
        return 0;
    }
    std::int32_t low = static_cast<std::int32_t>(c->word(0));
    switch (c->type) {
        case kI1: case kI2: case kI4: case kU1: case kU2: case kU4: case kL1: case kL4: case kL2: return low;
        case kI8:
            if ((high_word(c) == 0 && low >= 0) || (high_word(c) == 0xffffffffu && low < 0)) return low;
            break;
        case kU8: case kL8:
            if (high_word(c) == 0) return low;
            break;
        case kR4: case kR8: case kR16: case kR10:
            for (int v : {1, 2, 0})
                if (same_real_value(c, real_with_value(c->type, v))) return v;
            break;
        default:
            std::fprintf(il::error_stream(), "NG!%s,%d\n", "IE_GetValue", 87);
            ie_error(err::kBadConstant);
    }
    IE_value_failed = true;
    return 0;
}

Cnt* IE_CreateCNT(ValueTypeCode type, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    switch (type) {
        case kI4: case kU4: return il::make_il_constant(type, 0, v);
        case kI8: case kU8: return il::make_il_constant(type, value < 0 ? 0xffffffffu : 0, v);
        default:
            std::fprintf(il::error_stream(), "%s(%d):invalid type(%s)\n", "IE_CreateCNT", 32,
                         il::is_type_code(type) ? il::type_property_table[type].name : "?");
            ie_error(err::kInvalidType);
    }
}

Cnt* IE_ConstantWord(const Cnt* c, int n) {
    bool wide = ie_settings().wide_addresses;
    switch (c->type) {
        case kI1: case kI2: case kL1: case kL2: return il::convert_il_constant(kI4, const_cast<Cnt*>(c));
        case kU1: case kU2: return il::convert_il_constant(kU4, const_cast<Cnt*>(c));
        case kI4: case kU4: case kL4: return const_cast<Cnt*>(c);
        case kI8: case kU8:
            if (wide) return const_cast<Cnt*>(c);
            return il::make_il_constant(kI4, 0, c->word(n == 1 ? 1 : 0));
        case kR4: return il::make_il_constant(kI4, 0, c->word(0));
        case kR8:
            if (wide) return il::make_il_constant(kI8, c->word(1), c->word(0));
            return il::make_il_constant(kI4, 0, c->word(n == 1 ? 1 : 0));
        case kR16:
            if (!wide) ie_error(err::kConstantWord);
            return n == 1 ? il::make_il_constant(kI8, c->word(0), c->word(1))
                          : il::make_il_constant(kI8, c->word(2), c->word(3));
        case kR10:
            if (n < 1 || n > 3) ie_error(err::kGeneral);
            return il::make_il_constant(kI4, 0, c->word(n - 1));
        default: ie_error(err::kConstantWord);
    }
}

void IE_LoadConst(Record* reg, Cnt* c) {
    IeState& s = ie_state();
    if (!is_kind(c, il::kind::kCnt)) ie_error(err::kNotConstant);
    if (caps_of(c->type) & cap::kFloating) ie_error(err::kFloatingConstant);
    if (ie_settings().managed) {
        s.forced_type = reg->type;
        IE_Gen(3, mop::kMove, reg, c);
        return;
    }
    if (ie_settings().words64) {
        if (reg->type != c->type) c = il::convert_il_constant(reg->type, c);
        s.forced_type = reg->type;
        IE_Gen(3, mop::kMove, reg, c);
        return;
    }
    if (eight_byte_integer(c->type)) {
        if (!is_kind(reg, il::kind::kCtd)) ie_error(err::kPairRegister);
        auto* pair = static_cast<Ctd*>(reg);
        s.forced_type = kI4;
        IE_Gen(3, mop::kMove, pair->first, il::make_il_constant(kI4, 0, c->word(0)));
        s.forced_type = kI4;
        IE_Gen(3, mop::kMove, pair->second, il::make_il_constant(kI4, 0, c->word(1)));
        return;
    }
    s.forced_type = reg->type;
    IE_Gen(3, mop::kMove, reg, c);
}

Lgs* IE_CreateLGS(int kind, std::int32_t offset, Record* base, Record* index, Record* second, ValueTypeCode type) {
    auto* l = il::new_perm_record<Lgs>(static_cast<std::uint8_t>(kind));
    int alignment = 0;
    if (base) {
        switch (base->kind) {
            case il::kind::kPud: case il::kind::kErd: case il::kind::kInd: case il::kind::kLbd: case il::kind::kOud:
            case il::kind::kBtl: case il::kind::kSed: case il::kind::kEsd: case il::kind::kCom: case il::kind::kNln:
            case il::kind::kVid: case il::kind::kFnd: l->link = base; break;
            case il::kind::kVar: {
                auto* v = static_cast<Var*>(base);
                alignment = v->alignment;
                l->flag_byte |= v->attribute_byte & il::var_attribute::kCopiedToReferences;
                if (alignment == 0) {
                    std::fprintf(il::error_stream(), " VAR's basic_boundary is ZERO (0x%x) \n",
                                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(v)));
                    ie_error(err::kZeroAlignment);
                }
                if ((kind == il::kind::kBxd || kind == il::kind::kAxd) && (type == kStruct || type == kUnion) &&
                    v->descriptor && v->descriptor->size)
                    l->fourth.operand = v->descriptor->size;
                if (!ie_settings().managed && !(v->attribute_byte & il::var_attribute::kAllocated) &&
                    !(v->flags & il::var_flag::kSecondAllocation)) {
                    std::fprintf(il::error_stream(), " VAR or CNT is not allocated !! (0x%x) \n",
                                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(v)));
                    ie_error(err::kGeneral);
                }
                l->link = base;
                break;
            }
            case il::kind::kCnt:
                if (static_cast<Cnt*>(base)->storage_class == 0) {
                    std::fprintf(il::error_stream(), " VAR or CNT is not allocated !! (0x%x) \n",
                                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(base)));
                    ie_error(err::kGeneral);
                }
                l->link = base;
                break;
            case il::kind::kTed: {
                auto* t = static_cast<il::Ted*>(base);
                alignment = t->alignment;
                l->fourth.operand = t->size;
                l->link = base;
                break;
            }
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* from = static_cast<Lgs*>(base);
                alignment = from->alignment;
                l->fourth = from->fourth;
                l->byte_before_flags = from->byte_before_flags;
                l->flags = from->flags;
                if (!(from->flags & il::lgs_flag::kFourthData)) {
                    l->carried_bytes[0] = from->carried_bytes[0];
                    l->carried_bytes[1] = from->carried_bytes[1];
                    l->third = from->third;
                } else if (from->third) {
                    ie_error(err::kGeneral);
                }
                l->flags &= ~(il::lgs_flag::kFourthData | il::lgs_flag::kFourthOperand);
                l->carried_word = from->carried_word;
                l->phase_word = from->phase_word;
                l->flag_byte |= from->flag_byte & 1;
                l->mode |= from->mode & 0x40;
                l->link = from->link;
                break;
            }
            default:
                std::fprintf(il::error_stream(), "%s(%d):invalid substance(0x%x=%s)\n", "IE_CreateLGS", 229,
                             static_cast<unsigned>(base->kind), il::record_kind_name(base->kind));
                ie_error(err::kInvalidType);
        }
    }
    l->displacement = offset;
    if ((type == kStruct || type == kUnion) && !(l->flags & il::lgs_flag::kFourthData)) {
        if (!l->link) {
            std::fprintf(il::error_stream(), "struct/union no substance.\n");
            ie_error(err::kTypeError);
        }
        if (!l->fourth.operand && base && base->kind == il::kind::kVar) {
            auto* v = static_cast<Var*>(base);
            if (v->descriptor && v->descriptor->size) l->fourth.operand = v->descriptor->size;
        }
        if (l->fourth.operand) l->flags |= il::lgs_flag::kFourthOperand;
    }
    if (kind == il::kind::kBxd) {
        l->first = index;
        l->second = second;
        l->type = type;
        if (!l->link) l->link = il::type_descriptor(type);
    } else if (kind == il::kind::kAxd) {
        l->first = index;
        l->type = type ? type : (base ? base->type : 0);
    } else {
        ie_error(err::kGeneral);
    }
    if (alignment == 0 && il::is_type_code(l->type)) alignment = il::type_property_table[l->type].alignment;
    l->alignment = static_cast<std::uint8_t>(alignment);
    return l;
}

Lgs* IE_CreateBXD(std::int32_t offset, Record* base, Record* index, Record* second, ValueTypeCode type) {
    return IE_CreateLGS(il::kind::kBxd, offset, base, index, second, type);
}
Lgs* IE_CreateAXD(std::int32_t offset, Record* base, Record* index, ValueTypeCode type) {
    return IE_CreateLGS(il::kind::kAxd, offset, base, index, nullptr, type);
}
Lgs* IE_CreateAXDSized(std::int32_t offset, Record* base, Record* size, ValueTypeCode type) {
    Lgs* l = IE_CreateAXD(offset, base, nullptr, type);
    l->fourth.operand = size;
    l->flags |= il::lgs_flag::kFourthOperand;
    return l;
}
Lgs* IE_CreateBXDPair(std::int32_t offset, Record* base, Record* size, Record* second, ValueTypeCode type) {
    if (!is_kind(size, il::kind::kPrg) || !is_kind(second, il::kind::kPrg)) ie_error(err::kGeneral);
    Lgs* l = IE_CreateBXD(offset, base, nullptr, second, type);
    l->fourth.operand = size;
    l->flags |= il::lgs_flag::kFourthOperand;
    l->flag_byte |= kSizedPair;
    return l;
}

Lgs* IE_CreateBXDScaled(std::int32_t offset, Record* base, Record* index, Record* second, int scale,
                        ValueTypeCode type) {
    Lgs* l = IE_CreateBXD(offset, base, index, second, type);
    l->mode = static_cast<std::uint8_t>((l->mode & ~3) | (scale & 3));
    return l;
}
Lgs* IE_CreateAXDScaled(std::int32_t offset, Record* base, Record* index, int scale, ValueTypeCode type) {
    Lgs* l = IE_CreateAXD(offset, base, index, type);
    l->mode = static_cast<std::uint8_t>((l->mode & ~3) | (scale & 3));
    return l;
}

void IE_Move(Record* destination, Record* source) {
    IeState& s = ie_state();
    if (destination->type == kR16) {
        IE_MoveQuad(destination, source);
        return;
    }
    if (!IE_isRegister(destination)) {
        Record* value = source;
        bool direct = IE_isRegister(source);
        if (!direct && IE_isConstant(source)) {
            bool halves = ie_settings().split && (caps_of(s.scratch_gen->type) & cap::kHalves);
            direct = halves || source == il::zero_constant(source->type);
        }
        if (!direct) {
            value = IE_CreateTemp(source->type);
            IE_LoadReg(value, source);
        }
        IE_StoreReg(destination, value);
        return;
    }
    if (IE_isRegister(source)) {
        if (is_kind(destination, il::kind::kCtd)) {
            auto* d = static_cast<Ctd*>(destination);
            auto* from = is_kind(source, il::kind::kCtd) ? static_cast<Ctd*>(source) : nullptr;
            s.forced_type = kI4;
            IE_Gen(3, mop::kMove, d->first, from ? from->first : source);
            s.forced_type = kI4;
            IE_Gen(3, mop::kMove, d->second, from ? from->second : source);
            return;
        }
        s.forced_type = source->type;
        IE_Gen(3, mop::kMove, destination, source);
        return;
    }
    IE_LoadReg(destination, source);
}

void IE_LoadReg(Record* reg, Record* source) {
    if (is_kind(source, il::kind::kCnt)) {
        IE_LoadConstant(reg, source);
    } else if (IE_isRegister(source)) {
        ie_state().forced_type = source->type;
        IE_Gen(3, mop::kMove, reg, source);
    } else {
        IE_LoadTyped(reg, source);
    }
}

namespace {
// These helpers run while their caller's operation is being formed: the type that
// caller forced on its gen must survive the load they emit first.
class ForcedTypeKept {
  public:
    ForcedTypeKept() : saved_(ie_state().forced_type) {}
    ~ForcedTypeKept() { ie_state().forced_type = saved_; }
    ForcedTypeKept(const ForcedTypeKept&) = delete;
    ForcedTypeKept& operator=(const ForcedTypeKept&) = delete;

  private:
    ValueTypeCode saved_;
};
}  // namespace

Record* IE_InRegister(Record* v) {
    if (IE_isRegister(v)) return v;
    ForcedTypeKept kept;
    Record* r = IE_CreateTemp(v->type);
    IE_LoadReg(r, v);
    return r;
}

Record* IE_InRegisterOwnType(Record* v) {
    if (IE_isRegister(v)) return v;
    ForcedTypeKept kept;
    Record* r = IE_CreateTemp(v->type);
    if (is_kind(v, il::kind::kCnt)) IE_LoadConstant(r, v);
    else IE_Load(v->type, r, v);
    return r;
}

void IE_ConvertMove(Record* destination, Record* source) {
    if (ie_settings().managed && !IE_isRegister(destination)) {
        IE_StoreReg(destination, source);
        return;
    }
    ValueTypeCode dt = destination->type, st = source->type;
    if (il::type_property_table[dt].size == il::type_property_table[st].size) {
        IE_TransferSameSize(destination, source);
        return;
    }
    Record* from = source;
    if (!is_register_or_constant(source)) {
        from = IE_CreateTemp(st);
        IE_LoadReg(from, source);
    }
    Record* to = IE_isRegister(destination) ? destination : IE_CreateTemp(dt);
    IE_Convert(to, dt, from, st);
    if (to != destination) IE_StoreReg(destination, to);
}

void IE_ConvertInteger(Record* destination, Record* source) {
    ValueTypeCode dt = destination->type, st = source->type;
    if (dt == st) ie_error(err::kSameTypes);
    bool eight = eight_byte_integer(dt);
    bool signed_small = st == kI1 || st == kI2 || st == kI4;
    bool unsigned_small = st == kU1 || st == kU2 || st == kU4 || st == kL1 || st == kL4 || st == kL2;
    if (ie_settings().managed) {
        if (eight && signed_small) IE_WidenToInteger8(destination, source);
        else if (eight && (unsigned_small || st == kP4)) IE_ZeroExtendTo8(destination, source);
        else IE_TransferSameSize(destination, source);
        return;
    }
    if (!ie_settings().words64 && eight) {
        if (signed_small) {
            IE_WidenToInteger8(destination, source);
        } else if (unsigned_small) {
            IE_ZeroExtendTo8(destination, source);
        } else if (eight_byte_integer(st) || st == kP8) {
            if (!ie_settings().split) {
                IE_TransferSameSize(destination, source);
            } else if (!IE_isRegister(destination)) {
                Record* value = source;
                if (!is_kind(source, il::kind::kCtd)) {
                    value = IE_CreateCTD(st, IE_CreateTemp(kU4), IE_CreateTemp(kU4));
                    IE_LoadReg(value, source);
                }
                IE_StoreReg(destination, value);
            } else if (!IE_isRegister(source)) {
                IE_LoadReg(destination, source);
            } else {
                auto* d = static_cast<Ctd*>(destination);
                auto* f = static_cast<Ctd*>(source);
                ie_state().forced_type = kI4;
                IE_Gen(3, mop::kTrans, d->first, f->first);
                ie_state().forced_type = kI4;
                IE_Gen(3, mop::kTrans, d->second, f->second);
            }
        } else {
            ie_error(err::kConvertSource);
        }
        return;
    }
    IE_ConvertMove(destination, source);
}

void IE_LoadTyped(Record* reg, Record* memory) { IE_Load(ie_state().scratch_gen->type, reg, memory); }
void IE_StoreTyped(Record* memory, Record* reg) { IE_Store(ie_state().scratch_gen->type, memory, reg); }

namespace {

bool derived_or_complex(ValueTypeCode t) { return t == kStruct || t == kC8 || t == kC16; }

void managed_address(Record* reg, Record* object) {
    IeState& s = ie_state();
    ValueTypeCode at = address_type();
    auto addr = [&](Record* into, Record* what) {
        s.forced_type = at;
        IE_Gen(3, mop::kAddr, into, what);
    };
    if (is_kind(object, il::kind::kPud) || is_kind(object, il::kind::kErd) || is_kind(object, il::kind::kInd) ||
        is_kind(object, il::kind::kLbd)) {
        addr(reg, object);
        return;
    }
    if (is_kind(object, il::kind::kVar)) {
        auto* v = static_cast<Var*>(object);
        if ((v->flags2 & il::var_flag2::kHostAssociated) && v->area_kind != 11) IE_host_slot_offset(v);
    }
    AddressParts p = IE_SplitAddress(object);
    ValueTypeCode type = object->type;
    if (!(p.flags & parts::kAdcBase)) {
        if (p.index && derived_or_complex(type)) {
            Record* r = IE_CreateTemp(at);
            Lgs* element = IE_CreateBXD(0, object->link, p.index, p.base, kStruct);
            if (il::is_lgs_kind(object->kind)) element->third = static_cast<Lgs*>(object)->third;
            addr(r, element);
            addr(reg, IE_CreateBXD(p.displacement, object, nullptr, r, type));
        } else {
            addr(reg, IE_CreateBXD(p.displacement, object, p.index, p.base, type));
        }
        return;
    }
    if (!is_kind(object, il::kind::kAxd)) {
        addr(reg, IE_CreateAXD(0, object, nullptr, type));
        return;
    }
    Record* e = object->link;
    bool whole = entity_area(e) == 11 || type == il::type::kChar;
    if (!whole && is_kind(e, il::kind::kVar)) {
        auto* v = static_cast<Var*>(e);
        bool flagged = (v->attribute_byte & il::var_attribute::kNoVectorTemporary) &&
                       (v->flags & il::var_flag::kResultInMemory) && (v->flags & il::var_flag::kNumbered);
        whole = (flagged || derived_or_complex(type)) && !static_cast<Lgs*>(object)->first;
    }
    if (whole) {
        addr(reg, IE_CreateAXD(0, object, nullptr, type));
        return;
    }
    Record* r = IE_CreateTemp(at);
    addr(r, IE_CreateAXD(0, e, nullptr, kStruct));
    addr(reg, IE_CreateBXD(p.displacement, object, nullptr, r, type));
}

}  // namespace

void IE_LoadAddress(Record* reg, Record* object) {
    if (IE_isRegister(object)) ie_error(err::kRegisterAddress);
    if (ie_settings().managed) {
        managed_address(reg, object);
        return;
    }
    AddressParts p = IE_SplitAddress(object);
    IeState& s = ie_state();
    ValueTypeCode type = object->type;
    s.forced_type = address_type();
    if (p.flags & parts::kAdcBase) {
        IE_Gen(3, mop::kAddr, reg, IE_CreateAXDScaled(p.displacement, object, p.index, p.scale, type));
    } else if (!is_kind(p.base, il::kind::kVar) && p.displacement == 0 && !p.index && p.scale == 0) {
        IE_Gen(3, mop::kMove, reg, p.base);
    } else {
        IE_Gen(3, mop::kAddr, reg, IE_CreateBXDScaled(p.displacement, object, p.index, p.base, p.scale, type));
    }
}

}  // namespace rzq::back::ie

namespace rzq::back::ie {

namespace {

Lgs* vector_reference(Record* memory) {
    AddressParts p = IE_SplitAddress(memory);
    if (p.flags & parts::kAdcBase) return IE_CreateAXDScaled(p.displacement, memory, p.index, p.scale, memory->type);
    return IE_CreateBXDScaled(p.displacement, memory, p.index, p.base, p.scale, memory->type);
}

}  // namespace

void IE_GenVectorLoad(Record* destination, Record* memory, Record* o3, Record* o4) {
    int il_opcode = ie_state().scratch_gen->opcode;
    int opcode = il_opcode == 336 ? 848 : il_opcode == 337 ? 849 : mop::kVload;
    Lgs* ref = vector_reference(memory);
    ie_state().forced_type = memory->type;
    IE_Gen(5, opcode, destination, ref, o3, o4);
}

void IE_GenVectorStore(Record* memory, Record* source, Record* o3, Record* o4) {
    int il_opcode = ie_state().scratch_gen->opcode;
    int opcode = il_opcode == 338 ? 850 : il_opcode == 339 ? 851 : mop::kVstore;
    Lgs* ref = vector_reference(memory);
    ie_state().forced_type = memory->type;
    IE_Gen(5, opcode, ref, source, o3, o4);
}

}  // namespace rzq::back::ie
