// Loop CSE of array loads: a load of an element that every path from the
// loop's entry has just loaded or stored becomes a move from a PRG set at
// those points; and the memory-reference re-optimization of innermost loops.
#pragma once

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// Set while the automatic parallelizer works on a loop for which NOALIAS
// holds; loop CSE then does nothing.
int& prl_noalias_switch();

// Every unit at level 3 and above, under the tuning word "lcse".
void MP_loop_cse_driver();
// One unit; 1 when anything changed (its data flow is then recomputed).
int MP_loop_cse_unit(il::Pud* unit);
// CMCC of every innermost loop of the current unit under the options'
// memory-reference re-optimization flag.
void MP_loop_memref_reopt();

}  // namespace rzq::opt
