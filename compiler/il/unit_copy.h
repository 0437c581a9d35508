// Deep copies of a program unit and of a loop region.
#pragma once

#include <utility>
#include <vector>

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
// end; the variables and the front end's records stay the unit's.
Pud* copy_unit_body(Pud* unit);

// External procedures kept for expansion into units compiled after them:
// each the unit and the copy of its body.
struct KeptUnit {
    Pud* original;
    Pud* body;
    // The unit's variables as they stood when the body was kept (the unit's
    // own compilation goes on changing them).
    std::vector<std::pair<const Var*, Var>> variables;
};
// Keeps a copy of the unit's body unless it holds operands the copy cannot remap.
void keep_unit_body(Pud* unit);
Pud* kept_unit_body(const Pud* original);
// A variable of a kept body's unit as it stood when the body was kept, or null.
const Var* kept_variable_state(const Pud* body, const Var* variable);
const std::vector<KeptUnit>& kept_units();
void forget_kept_units();

}  // namespace rzq::il
