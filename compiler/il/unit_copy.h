// Deep copies of a program unit and of a loop region.
#pragma once

#include <utility>
#include <vector>

#include "il/operations.h"
#include "il/records.h"
#include "il/variables.h"

namespace rzq::il {

struct Pud;
struct Scr;
struct Oud;

Pud* clone_pud(Pud* unit, const char* name);
Scr* clone_scr(Pud* context_unit, Scr* region);
bool scr_is_simple_chain(Scr* region);

// A copy of a unit's blocks, values and argument lists as they stand, for
// expanding its calls after the unit itself has gone on through the back
// end; the variables and the front end's records stay the unit's. Operands
// that `keeps` takes stay the unit's records in the copy.
Pud* copy_unit_body(Pud* unit, CloneKeepsOperand keeps = nullptr);

// External procedures kept for expansion into units compiled after them:
// each the unit and the copy of its body.
struct KeptUnit {
    Pud* original;
    Pud* body;
    // The unit's variables as they stood when the body was kept (the unit's
    // own compilation goes on changing them).
    std::vector<std::pair<const Var*, Var>> variables;
    // The unit's values (STD, CTD and PRG) and the body's standing for them.
    std::vector<std::pair<const Record*, Record*>> values;
};
// Operands of kinds the IL copy does not know, which the layer keeping the
// body copies itself: the body holds the unit's records of those kinds
// until `finish` replaces them (and, in the variable states, what refers
// to them); finish answers false when it cannot, and the body is not kept.
struct KeptBodyExtension {
    CloneKeepsOperand takes;
    bool (*finish)(KeptUnit& kept);
};
// Keeps a copy of the unit's body unless it holds operands the copy cannot remap.
void keep_unit_body(Pud* unit, const KeptBodyExtension* extension = nullptr);
Pud* kept_unit_body(const Pud* original);
// The kept body's value standing for one of its unit's, or null.
Record* kept_body_value(const KeptUnit& kept, const Record* value);
// A variable of a kept body's unit as it stood when the body was kept, or null.
const Var* kept_variable_state(const Pud* body, const Var* variable);
const std::vector<KeptUnit>& kept_units();
// Whether a function's ENTRY points all have results of the function
// result's type, scalars of a type other than COMPLEX, CHARACTER and
// derived: the results are one storage a body copy lays out once.
bool entry_results_shared(const Pud& unit);
void forget_kept_units();

}  // namespace rzq::il
