// OpenMP directives: each PARALLEL region outlined into a unit that the run
// time's fork-join runs in every thread of a team, the work-sharing
// constructs, critical sections and the private copies of the data
// environment.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// Forgets what the previous compilation unit left.
void omp_reset();
// Whether the variable is a private copy of a construct (or a unit's copy of
// a THREADPRIVATE member): no default initialisation at the unit's entry.
bool omp_private_copy(const Var* v);
// Whether the variable is a THREADPRIVATE member its unit reaches through
// the slot holding its address in the calling thread's instance.
bool omp_member_through_slot(const Var* v);
// Whether an automatic object is a work-sharing construct's private copy,
// its storage made at the construct's start and released at its END.
bool omp_construct_storage(const Var* v);
// Whether an automatic object is the storage of a private copy of an
// assumed-shape dummy whose allocatable components its construct releases
// element by element (its elements lie at strides, not one after another).
bool omp_components_released(const Var* v);
// Before a unit's labels are collected: each outermost PARALLEL region of
// its body becomes a contained unit of its own, and the unit keeps the
// directive and its END.
void omp_outline_regions(Pud* unit);
// After the entry code of a region's unit: FIRSTPRIVATE and REDUCTION copies
// set up. Before its exit code: the reductions combined.
void omp_region_prologue(Pud* unit);
void omp_region_epilogue(Pud* unit);
// The call names the storage of THREADPRIVATE members itself, not the
// unit's copies of them.
void omp_names_storage_itself(Record* call);
// In the unit's exit block: the copies of THREADPRIVATE POINTER members'
// descriptors stored back.
void omp_unit_exit(Pud* unit);
// An ENTRY's prologue reaches the calling thread's THREADPRIVATE members
// (its POINTER members' descriptors loaded into copies), its exit block
// stores those copies back.
void omp_entry_prologue(Pud* unit);
void omp_entry_exit(Pud* unit);
// A directive statement (code 144).
void fe3_lower_omp_directive();
// Around the assignment an ATOMIC directive marks.
void omp_atomic_begin();
void omp_atomic_end();
// After a unit is lowered: the references inside each construct renamed to
// the private copies visible there.
void omp_rename_private_references(Pud* unit);
// A temporary that the front end made for the host and that a region's
// statements set (an implied DO's or FORALL's index, a statement function's
// dummy copy): the region's references go to a copy of its own (each
// thread's).
void omp_region_temporary(Var* v);
// Before the back end: the directives' FENCEs taken out of every unit.
void omp_drop_fences();

}  // namespace rzq::lower
