// Temporaries of array statements: array temporaries placed static or on
// the heap by the varheap rule, dynamic temporaries released at the end
// of the statement, and two small emitters.
#pragma once

#include <cstdint>

#include "front/const/temporaries.h"
#include "il/storage_refs.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// An array temporary as made: the variable, its descriptor when it lives
// on the heap, and the value holding its data address there.
struct ArrayTemporary {
    Var* variable = nullptr;
    Var* descriptor = nullptr;  // null for a static temporary
    Record* address = nullptr;  // heap: the loaded data address
    front::Sfd* strides = nullptr;
    front::Szd* shape = nullptr;
    Record* size = nullptr;     // bytes
};

// Flag 0x100000 of a descriptor's first flag word: a temporary's descriptor.
inline constexpr std::uint32_t kTemporaryDescriptor = 0x100000;
// Release-record flags of the pending temporaries.
inline constexpr std::uint8_t kReleaseStorage = 0x01;
inline constexpr std::uint8_t kReleaseIoItem = 0x04;

// The byte size of an element of the temporary: a constant, or the length
// operand of a CHARACTER type whose length is known only at run time.
Record* element_length_operand(const Var* temporary);

// Rank 0 is internal error 3039. The extents come from the shape; the
// multipliers from the given list, else from the element length.
ArrayTemporary make_array_temporary(Var** out, int rank, const il::Ted* type, const front::Szd* shape,
                                    const front::Sfd* multipliers, int no_heap);
// The storage operand of an array temporary's elements (AXD, or EXD
// through its address), with the whole-array mark.
il::Lgs* array_temporary_operand(const ArrayTemporary& temporary);

// A class-6 allocatable temporary with its descriptor; its release is
// queued unless no_queue is 1 (without the storage release when keep is set).
Var* make_dynamic_temporary(Var** out, int rank, const il::Ted* type, int descriptor_mode, int keep, int no_queue);
// A dynamic temporary allocated at once by rzv_xalc; its address value is
// the data address loaded from the descriptor.
Var* make_allocated_temporary(const il::Ted* type, int rank, Record** address);
// An array temporary of the shape (extents clamped already) allocated at
// once by rzv_xalc, its release queued for the statement's end.
ArrayTemporary make_allocated_array(int rank, const il::Ted* type, const front::Szd* shape);
// A rank-1 dynamic temporary of `count` elements (none when the count is
// below zero) allocated at once by rzv_xalc; its release is queued.
Var* make_allocated_vector(const il::Ted* type, Record* count, Record** address);
// A rank-1 dynamic temporary whose storage a closed rzv_xars level gives
// its descriptor; released after the statement as such a block.
Var* make_collected_vector(const il::Ted* type);
// The element of type `type` of such a vector at the byte offset `offset`,
// `address` its storage.
Record* temporary_element(Var* temporary, Record* address, Var* offset, int type);
// A heap array of the temporary's shape, allocated at once.
Var* make_heap_array_copy(const ArrayTemporary& source, Record** address);

// Stores the value into the component of the base (a variable or an operand).
Record* make_subobject_operand(Record* base, Var* component, Record* value);
// The component of the base (a variable or an operand) as an operand of
// the component's type.
il::Lgs* subobject_operand(Record* base, Var* component);
// A two-operand instruction without result (operands in slots 1 and 3).
Record* emit_il_pair_op(Record* first, Record* second, int opcode);

}  // namespace rzq::lower
