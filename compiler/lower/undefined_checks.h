// Undefined-value checks (-Hu): the fill of a unit's local variables with
// the undefined byte at each entry (a kind-12 request listing their check
// descriptors), and the kind-11 check of a whole scalar whose value is
// read.
#pragma once

#include "front/const/constant_nodes.h"
#include "lower/fe3.h"
#include "lower/runtime_temporaries.h"

#include <vector>

namespace rzq::lower {

// The END UNION marker that closes the union opened at u (null when the
// list ends first).
const scan::BlockMarker* union_end(const Record* u);

// Whether a lowering of v in mode reads its value: mode 1, or the item an
// output statement transfers (marked by mark_output_item).
bool reads_value(int mode, const Var* v);

// Marks the variable an output item names (a whole variable, an element
// or substring of one, or the base of a component chain), until it is
// lowered; null clears the mark.
void mark_output_item(const Record* item);

// Marks the whole array or section whose next lowering reads every
// element it selects (an operand of an array assignment's value, an
// output item), for the check of those elements; nothing inside a WHERE
// or FORALL (a mask may leave elements unread). Null clears the mark.
void mark_array_read(const void* reference);

// Whether reference is the marked one; the mark is then cleared.
bool takes_array_read(const void* reference);

// Marks the component chain whose next lowering reaches its storage
// without reading it (an actual argument): its POINTER and ALLOCATABLE
// parts get their association and allocation checks only. Null clears
// the mark. stores: the reference stores an array value through the
// storage, so the run time ends the program after 324 for a part.
void mark_chain_reference(const void* chain, bool stores = false);

// Whether chain is the marked one; the mark is then cleared.
bool takes_chain_reference(const void* chain);
// Whether the chain last taken was marked as storing.
bool taken_chain_stores();

// Keeps the chain mark while a copy of another reference is lowered for
// its checks (an operand's, before its statement): the mark in force
// when it was made is back at the end of its scope.
class KeptChainMark {
public:
    KeptChainMark();
    ~KeptChainMark();
    KeptChainMark(const KeptChainMark&) = delete;
    KeptChainMark& operator=(const KeptChainMark&) = delete;

private:
    const void* chain_;
    bool stores_;
};

// The check before every element of a whole array is read (kind 11 of
// the whole-array form, the descriptor the fill uses; an ALLOCATABLE
// array's through its array descriptor, which reports its allocation
// too): each finding names the array; a derived-type array's elements by
// their components (emit_structure_value_check). Nothing for a dummy, a
// POINTER, one of a shape known only at run time, or inside an open array
// region.
void emit_array_value_check(Var* v);

// Notes that the statement's value check of an ALLOCATABLE array (a
// whole array or a section) reports its allocation; the next question
// of the same statement for it answers true (its reference needs no
// allocation check of its own), once.
void note_allocation_reported(const Var* v);
bool allocation_reported(const Var* v);

// The check before a whole scalar's value is read: reported once until
// the variable is filled again (the descriptor is the variable's own); a
// structure's by its components (emit_structure_value_check).
void emit_undefined_value_check(Var* v);

// The check descriptor of v in the unit being lowered, made once: the
// fill and every scalar check of v share it.
il::Esd* variable_check_descriptor(Var* v);

// The variable a check descriptor of the unit being lowered describes;
// null for any other list.
Var* checked_variable(const il::Esd* e);

// First flag word: the variable is referenced or defined somewhere.
inline constexpr std::uint32_t kReferencedOrDefined = 0x207;

// Whether the unit's local variables lie in static storage (no automatic
// storage option; not a RECURSIVE procedure, nor any under OpenMP).
bool locals_static();
// The same for the locals of unit u.
bool locals_static(const Pud* u);

// After an ALLOCATE has stored the defaults and the released descriptors
// of what it allocated: the new storage of the allocated variables and
// components is filled with the undefined byte (derived-type storage by
// the components that keep neither a default nor a descriptor); with a
// STAT= variable only when its status (the temporary) is 0.
void emit_allocated_fill(const std::vector<ListedObject>& objects, const std::vector<bool>& whole_variable,
                         Record* status);

// At an entry: the fill of the unit's local variables that start
// undefined (SAVEd structures of a type with defaults or POINTER or
// ALLOCATABLE parts once a run), of the INTENT(OUT) dummies the entry
// lists (of fixed shape, or of assumed shape when the actual is
// contiguous), and of the variables of the modules the unit uses (once a
// run).
void emit_local_fill(const Pud* unit, const front::Der* dummies);

}  // namespace rzq::lower
