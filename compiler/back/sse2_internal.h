// What the parts of the SSE2 phase share: the machine opcodes it reads and
// writes, the fields it keeps in a vector temporary, and its passes.
#pragma once

#include <cstdint>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back::sse2 {

namespace mop {
inline constexpr int kLoad = 513, kStore = 514, kMove = 520, kAdd = 521, kSub = 522, kMult = 523, kDiv = 524,
                     kAbs = 528, kSqrt = 542, kConv = 555, kCall = 608, kCmp = 641, kReturn = 650, kCont = 693,
                     kPush = 697, kUmin = 730, kFirstFloatMove = 731, kFcmpi = 590;
inline constexpr int kVload = 769, kVstore = 770, kVmove = 776, kVadd = 777, kVsub = 778, kVmult = 779,
                     kVdiv = 780, kVmax = 789, kVmin = 790, kVnlt = 794, kVnle = 795, kVnge = 796, kVngt = 797,
                     kVsqrt = 798, kVconv = 811, kVand = 816, kVor = 817, kVexor = 818, kVlt = 824, kVle = 825,
                     kVeq = 826, kVge = 827, kVgt = 828, kVne = 829, kVloadhi = 848, kVshuffle = 854,
                     kVunpackhi = 855, kVunpacklow = 856, kVcallpe = 864, kVcmp = 897, kVandn = 1004;
// The vector form of a scalar machine opcode.
inline constexpr int kVectorOffset = 256;
}  // namespace mop

inline bool is_vector_opcode(int op) { return (op >= 256 && op <= 511) || (op >= 768 && op <= 1023); }
inline bool is_sse2_type(int type) { return type == il::type::kR4 || type == il::type::kR8; }

// Flag of a vector temporary: live in more than one block.
inline constexpr std::uint32_t kVtdAcrossBlocks = 0x80;

// The fields of a vector temporary (kept in its words).
struct VtdFields {
    il::Gen* definition;
    il::Oud* block;
    il::Record* replaced;  // the PRG or STD it stands for
    std::uint32_t uses;
    std::uint32_t id;
    std::uint32_t flags;
    int reg;  // its XMM register (16 + n), -1 before assignment
};
VtdFields& fields(il::Vtd* v);
il::Vtd* make_vtd(il::Pud* unit, int type);

// The phase's state of one run.
struct Run {
    bool found = false;
    bool wide_addresses = false;
    il::Pud* unit = nullptr;
};

// Whether the gen is an operation (not a marker, not a deleted "cont").
bool real_gen(const il::Gen* g);
// The frame slot at offset, as a REAL reference of the type.
il::Lgs* frame_reference(il::Pud* unit, int type, std::int32_t offset);

// The rewrite of one unit (after the marking pass).
void rewrite_unit(Run& run);
// The rewrite of one vector gen by the table; answers whether it changed.
void rewrite_vector_gen(Run& run, il::Oud* block, il::Gen* g);
// The vendor-library call of a "call" when the table has its routine, else null.
il::Gen* vendor_library_call(Run& run, il::Gen* call);

// XMM registers: the block-level assignment, written into the vector
// temporaries, and its copy into the gens' register records.
void assign_unit_registers(il::Pud* unit);

}  // namespace rzq::back::sse2
