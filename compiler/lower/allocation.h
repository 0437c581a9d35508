// ALLOCATE, DEALLOCATE and NULLIFY, and the descriptors of POINTER and
// ALLOCATABLE entities that they and references read.
#pragma once

#include <cstdint>

#include "front/const/constant_nodes.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Codes 26 (ALLOCATE), 27 (DEALLOCATE) and 133 (NULLIFY); no arguments.
void fe3_lower_allocate();
void fe3_lower_deallocate();
// Code 37: pointer assignment.
void fe3_lower_pointer_assignment();

// A local POINTER or ALLOCATABLE entity's descriptor object, made once
// (module variables, COMMON members, dummies and results have none here).
void give_descriptor(Pud& unit, Var& v);
// The descriptor object of a POINTER or ALLOCATABLE entity, or null.
Var* entity_descriptor(const Var* v);
// The address an entity is reached through: a POINTER or ALLOCATABLE
// entity's base address loaded from its descriptor, a dummy's address
// slot; null for an entity with storage of its own.
Record* entity_base_holder(const Var* v);
// A word of a descriptor loaded into a new address-sized temporary.
Record* load_descriptor_word(Var* descriptor, std::uint32_t word);

// MAX(extent, 0): an empty dimension counts 0 elements.
Record* clamp_extent(Record* extent);
// A local whose size is known only at entry (an automatic object): its
// storage comes at each entry through its descriptor and goes at exit.
bool is_automatic_object(const Var* v);

// At each entry the descriptors of the unit's POINTER and ALLOCATABLE
// locals start without storage; at each exit the storage of its
// ALLOCATABLE locals goes back (a main program's lives to the end).
void emit_local_descriptor_setup();
void emit_local_allocatable_release();
// At each entry of a procedure its locals and the entry's INTENT(OUT)
// dummies of a type with default initialisation take the type's image.
void emit_default_initialisations(const front::Der* dummies);

}  // namespace rzq::lower
