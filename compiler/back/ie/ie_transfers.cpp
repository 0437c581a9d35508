// Moves of whole values through memory: same-size bit transfers between
// integer and real types, the REAL(16) move as a 16-byte block, and the
// clamp of a value at zero.
#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr std::uint32_t kBitsDestination = 0x840008, kBitsSource = 0x84000a, kQuadRegister = 0x840009,
                        kRealDestination = 0x84000b, kMaxWithoutZero = 0x84002f;

bool integer_like(ValueTypeCode t) {
    if (t == kChar || t == kNchar) return false;
    return il::type_in_class(t, il::type_class::kInteger) || il::type_in_class(t, il::type_class::kUnsigned) ||
           il::type_in_class(t, il::type_class::kLogicalOrCharacter);
}

bool real(ValueTypeCode t) { return il::type_in_class(t, il::type_class::kReal); }

// The source stored into a scratch variable of its type, the destination
// loaded from the same bytes in its own type.
void transfer_bits(Record* d, Record* s) {
    Var* slot = IE_ScratchVar(s->type);
    IE_Store(s->type, slot, s);
    IE_Load(d->type, d, IE_CreateBXD(slot->offset, slot, nullptr, IE_AreaBase(il::area_kind::kFp), d->type));
}

// A REAL(16) operand's 16 bytes, addressed through a register.
Lgs* quad_block(Record* operand) {
    Record* a = IE_CreateTemp(address_type());
    IE_LoadAddress(a, operand);
    Lgs* ref = IE_CreateBXD(0, nullptr, nullptr, a, kR16);
    ref->link = il::is_lgs_kind(operand->kind) ? operand->link : operand;
    ref->fourth.operand = IE_CreateCNT(kI4, 16);
    ref->flags |= il::lgs_flag::kFourthOperand;
    ref->alignment = static_cast<std::uint8_t>(IE_GetOperandBoundary(operand));
    return ref;
}

}  // namespace

void IE_RealBitsToInt(Record* d, Record* s) {
    if (!integer_like(d->type)) ie_error(kBitsDestination);
    if (!real(s->type)) ie_error(kBitsSource);
    transfer_bits(d, s);
}

void IE_IntBitsToReal(Record* d, Record* s) {
    if (!integer_like(s->type)) ie_error(kQuadRegister);
    if (!real(d->type)) ie_error(kRealDestination);
    transfer_bits(d, s);
}

void IE_MoveQuad(Record* d, Record* s) {
    if (IE_isRegister(d) || IE_isRegister(s)) ie_error(kQuadRegister);
    Lgs* from = quad_block(s);
    Lgs* to = quad_block(d);
    IE_MoveBlock(to, from);
}

// max(x, 0) without a branch: x AND NOT (x SRA bits - 1).
void IE_MaxWithZero(Record* d, Record* x) {
    if (!x) ie_error(kMaxWithoutZero);
    ValueTypeCode t = d->type;
    if (is_kind(x, il::kind::kCnt)) {
        std::int32_t v = IE_GetValue(x);
        if (!IE_value_failed) {
            IE_Move(d, il::make_il_constant(t, 0, static_cast<std::uint32_t>(v < 0 ? 0 : v)));
            return;
        }
    }
    Record* v = x;
    if (!IE_isRegister(v)) {
        v = IE_CreateTemp(t);
        IE_LoadReg(v, x);
    }
    const auto m = static_cast<std::uint32_t>(8 * il::type_property_table[t].size - 1);
    Record* sign = IE_CreateTemp(t);
    IE_GenShiftRightArith(t, sign, v, il::make_il_constant(t, 0, m));
    Record* keep = IE_CreateTemp(t);
    IE_GenNot(t, keep, sign);
    IE_GenAnd(t, d, v, keep);
}

}  // namespace rzq::back::ie
