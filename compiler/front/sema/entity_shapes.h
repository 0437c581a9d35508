// What the storage and DATA steps read of an entity's shape and type: an
// array specification is FE1's dimension record (on the DPD) or, for the
// objects the constant folder makes, its own dimension record.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::sema {

// The VAR a record is, or null.
il::Var* as_var(const void* record);
bool is_array_entity(const il::Var* v);
int entity_rank(const il::Var* v);
// The declared bound of dimension i (from 0) as a constant, or null.
const void* declared_bound(const il::Var* v, int i, bool upper);
// The rank; each extent through extents (-1 when not constant).
int entity_extents(const il::Var* v, std::int64_t* extents);
// The element count of an array with constant extents; 0 otherwise.
std::int64_t entity_element_count(const il::Var* v);
// The DDT of a derived-type entity, or null.
const scan::DerivedTypeDef* entity_derived_type(const il::Var* v);

}  // namespace rzq::sema
