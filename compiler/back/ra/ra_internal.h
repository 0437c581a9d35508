// What the parts of the cost-based allocator share: operand classes, the
// walk over a block's gens, and the copy gens.
#pragma once

#include <vector>

#include "back/ra/register_allocation.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/variables.h"

namespace rzq::back::ra {

inline bool is_value(const il::Record* r) {
    return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd);
}
// An integer or logical STD or PRG (condition codes and floating values are not).
bool is_integer_temporary(const il::Record* r);
inline bool is_floating_type(int type) { return il::type_in_class(type, il::type_class::kReal); }
// One-byte values need a byte register.
bool is_byte_type(int type);

// Whether ebx stays out of allocation in the unit being allocated: the
// reserved-ebx option, or the aligned-stack prologue, whose frame register
// it is.
bool reserved_ebx();

// The gens of a block between its markers, in order (a copy: the walk may edit the list).
std::vector<il::Gen*> block_gens(il::Oud* block);
inline bool is_pseudo(const il::Gen* g) {
    return g->opcode < 0 || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker);
}
bool is_two_address(int opcode);
bool is_shift(int opcode);

// The base and index operands of a storage reference.
inline il::Record* lgs_base(il::Record* r) { return static_cast<il::Lgs*>(r)->second; }
inline il::Record* lgs_index(il::Record* r) { return static_cast<il::Lgs*>(r)->first; }

// The string gens (cset, cmove, ccmp): each address pair's base goes in a
// fixed register, the count (the pairs' fourth operand) in ecx.
bool is_string_gen(int opcode);
// The count of a string gen; null when its first pair carries none.
il::Record* string_count(il::Gen* g);

// A register-record move gen linked before or after a gen.
il::Gen* new_move_before(il::Gen* at, il::Record* to, il::Record* from);
il::Gen* new_move_after(il::Gen* at, il::Record* to, il::Record* from);
// Turns a gen into the deleted form "cont".
void delete_gen(il::Gen* g);

// The coordinate id of a PRG.
inline int coordinate_of(const il::Record* r) { return static_cast<const il::Prg*>(r)->coordinate_id; }

}  // namespace rzq::back::ra
