// Storage of constant arrays: a named-constant array referenced as a whole
// or by a run-time subscript is read from a static copy of its values.
#pragma once

#include "il/records.h"
#include "il/variables.h"

namespace rzq::lower {

// The first flag word's mark of a static copy that holds an array's values.
inline constexpr std::uint32_t kVar1StaticArrayCopy = 0x08;

// The current unit's static array holding the named-constant array's
// values (initialised static data of the constant's shape), made on first
// use; null when the constant has no array value.
il::Var* constant_array_storage(il::Var* named);

// The same for a named constant of derived type (a scalar).
il::Var* constant_structure_storage(il::Var* named);

// The same for a constant array object (a folded array constructor).
il::Var* constant_object_storage(il::Var* object);

// The static copy for a named-constant array or derived-type entity or a
// constant array object, or the node itself.
il::Record* stored_constant_array(il::Record* node);

// Under debug information: each named constant of the unit of an intrinsic
// type gets its value as its storage's initial value, so that the storage
// its debug entry names holds the value.
void initialise_named_constant_slots(il::Pud* unit);

}  // namespace rzq::lower
