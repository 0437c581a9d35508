// EQUIVALENCE sets and classes: the checks, offsets and merges of the
// storage-association step.
#pragma once

#include <cstdint>

#include "front/sema/storage_standin.h"

namespace rzq::sema {

// Two members of two sets that designate the same storage unit (kind 229).
inline constexpr std::uint8_t kEquivalenceLinkKind = 229;
struct EquivalenceLink {
    EquivalenceLink* next;
    std::uint8_t kind;                 // kEquivalenceLinkKind
    decl::EquivalenceSet* a;
    decl::EquivalenceObject* a_member;
    decl::EquivalenceSet* b;
    decl::EquivalenceObject* b_member;
};

// The unit's sets: unusable members and lone sets dropped, each set's
// members checked with their offsets, its COMMON block and marks settled.
void check_equivalence_sets(il::Pud& u);
// A function's result and its ENTRY results: 2443 when two cannot share storage.
void check_entry_results(const il::Pud& u);
// Ties a function's result to its ENTRY points' results through a
// compiler-made EQUIVALENCE set (checked later with the unit's sets); the
// results it leaves apart are checked now.
void associate_entry_results(il::Pud& u);
// Marks of the set from a derived-type member's components: 1 after a message.
int check_equivalenced_derived_type(il::Var& v, decl::EquivalenceSet& s);
// The links between the unit's sets (any_block 1: module blocks too).
EquivalenceLink* link_equivalence_sets(const il::Pud& u, int any_block);
// The sets merged into classes along the links: 1 when the unit's storage
// work must stop.
int fe2_merge_equivalence_classes(il::Pud& u, EquivalenceLink* links);
// The storage-association step: COMMON layout, EQUIVALENCE sets and
// classes, the in-COMMON marks given back. 1 when the unit's storage is unusable.
int associate_unit_storage(il::Pud& u);

}  // namespace rzq::sema
