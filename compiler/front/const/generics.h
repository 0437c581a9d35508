// Resolution of a generic reference to one of its specific procedures.
#pragma once

#include "il/unit_records.h"

namespace rzq::front {

// One actual argument as the resolver reads it.
struct GenericActual {
    const void* record;        // an entity, a constant, a program unit, a routine record
    int type;                  // its type code
    const void* type_record;   // its derived-type definition, or null
    int rank;                  // 0 for a scalar
};

// Marks the resolver tests.
inline constexpr std::uint32_t kGenericTakeLast = 0x20;      // the generic: the last candidate when none matches
inline constexpr std::uint8_t kUnitElemental = 0x40;         // a candidate's unit flags: any rank matches
inline constexpr std::uint32_t kVar1ProcedureDummy = 0x1000;

// The chosen specific procedure of the generic (a DIB), or null; ambiguous
// is set to 1 when two candidates match exactly. With exact_only no
// fallback candidate is taken when none matches.
il::Pud* resolve_generic_specific(const void* generic, const GenericActual* actuals, int count, int* ambiguous,
                                  bool exact_only = false);

}  // namespace rzq::front
