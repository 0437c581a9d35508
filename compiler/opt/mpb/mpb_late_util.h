// Small operand and gen tests shared by MPB's late steps.
#pragma once

#include <cstdint>

#include "back/constant_slots.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/mpb/mpb_il.h"

namespace rzq::opt::mpb_late {

inline bool is_temp(const il::Record* r) { return r && r->kind == mkind::kTemp; }
inline il::Std* temp(il::Record* r) { return static_cast<il::Std*>(r); }
inline bool is_reg(const il::Record* r) { return r && r->kind == mkind::kRegister; }
inline bool is_pair(const il::Record* r) { return r && r->kind == mkind::kPair; }
inline bool is_marker(int opcode) { return opcode >= mop::kSid && opcode <= mop::kCont; }
inline bool is_call(const il::Gen* g) { return g->opcode == mop::kCall || g->opcode == mop::kVcallpe; }
inline bool is_cond_branch(int opcode) { return opcode >= mop::kBltucc && opcode <= mop::kBnecc; }
inline bool integer_type(int t) { return t >= il::type::kI1 && t <= il::type::kU8; }
inline bool four_byte_integer(int t) { return t == il::type::kI4 || t == il::type::kU4 || t == il::type::kL4; }

// The first gen after the begin marker (null for an empty list).
inline il::Gen* first_gen(il::Oud* b) { return as_gen(b->begin ? b->begin->link : nullptr); }

// A constant of an integer type of up to 4 bytes, sign- or zero-extended.
inline bool small_int_value(const il::Record* r, std::int64_t& v) {
    if (!is_constant(r)) return false;
    const auto* c = static_cast<const il::Cnt*>(r);
    const std::uint32_t w = c->word(0);
    switch (c->type) {
        case il::type::kI1: v = static_cast<std::int8_t>(w); return true;
        case il::type::kI2: v = static_cast<std::int16_t>(w); return true;
        case il::type::kI4: v = static_cast<std::int32_t>(w); return true;
        case il::type::kU1: v = w & 0xffu; return true;
        case il::type::kU2: v = w & 0xffffu; return true;
        case il::type::kU4: v = w; return true;
        default: return false;
    }
}

inline il::Cnt* i4_constant(std::int32_t v) {
    il::Cnt* c = il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v));
    back::allocate_constant_slot(c);
    return c;
}

// A load or store through a reference flagged volatile.
inline bool volatile_reference(const il::Record* r) {
    return r && il::is_lgs_kind(r->kind) && (static_cast<const il::Lgs*>(r)->mode & 0x01) &&
           r->kind == il::kind::kBxd;
}

inline void drop_use(il::Record* r) {
    if (is_temp(r) && temp(r)->use_count > 0) --temp(r)->use_count;
}

}  // namespace rzq::opt::mpb_late
