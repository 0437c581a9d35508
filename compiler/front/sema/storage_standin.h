// Stand-ins of what the storage association and the DATA steps read from
// other parts of the front end until those keep it themselves: the unit's
// EQUIVALENCE classes, the entity marks of
// storage association, the COMMON block flags, and the services of the
// statement semantics that are not built yet.
#pragma once

#include <cstdint>

#include "front/const/declaration_records.h"
#include "front/decl/equivalence_records.h"
#include "front/const/symbols.h"

namespace rzq::sema {

// The unit's EQUIVALENCE sets as FE1 left them on its DPL, in statement
// order; FE2's storage steps rewrite the list into its classes. The DATA
// list is the PUD's `data_list`, the initialization list its DPL's.
decl::EquivalenceSet*& unit_equivalence_sets(const il::Pud& u);

// Entity marks: first flag word.
inline constexpr std::uint32_t kVar1DefinedIndirectly = 0x4;
// Second flag word.
using scan::kVar2Equivalenced;                                   // in an EQUIVALENCE set
inline constexpr std::uint32_t kVar2CommonByEquivalence = 0x400; // in COMMON storage through EQUIVALENCE
inline constexpr std::uint32_t kVar2InitialisationReported = 0x8; // an initialization message named it

// COM flags.
inline constexpr std::uint16_t kCommonModuleBlock = 0x0001;
inline constexpr std::uint16_t kCommonHoldsInitialised = 0x0002;
inline constexpr std::uint16_t kCommonExtended = 0x0008;   // reached by an EQUIVALENCE set

// The member entry of the entity among the unit's COMMON blocks and its
// block; null and null when none holds it.
scan::CommonMember* find_common_member(const il::Pud& u, const il::Var* v, scan::CommonBlock** block);

// The set's members sorted in place by offset, largest first (equal
// offsets keep their order).
void sort_list_desc(decl::EquivalenceSet& set);

// The managed target's initializer calls; internal error until built.
void check_managed_initializations(decl::DataItem* item);

}  // namespace rzq::sema
