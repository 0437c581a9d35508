// Structure component references.
#pragma once

#include <cstdint>

#include "il/storage_refs.h"
#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

// A chain of components (DSE links, the first naming the base entity) as
// one operand record, or a pair for a COMPLEX component.
Record* lower_component_reference(Dse* chain, LoweringRequest* request, std::uint8_t* is_array,
                                  std::int32_t* shape_flag, int mode);
// The storage of a chain's last component, POINTER or ALLOCATABLE: its
// descriptor in the structure, as an operand of the descriptor's first word.
il::Lgs* lower_component_descriptor(Dse* chain);
// The derived type of a structure variable, or null.
const scan::DerivedTypeDef* structure_type_of(const Var* v);

}  // namespace rzq::lower
