// Spill slots of the graph-colouring allocator, the choice of its spill
// strategy and the final rewrite of a procedure's moves.
#pragma once

#include <cstdint>

#include "back/ra/newra/allocator.h"

namespace rzq::back::ra::newra {

struct rspillslot : RaObject {
    int variable;
    std::int64_t offset;
    int respills;
    ra_vector* kept_definitions;
    ra_vector* kept_uses;
    int slot_number;  // the memory pseudo-register of the slot
    int fixed;
};
rspillslot* find_spill_slot(const rproc* p, int variable);
rspillslot* find_spill_slot_by_number(const rproc* p, int slot_number);
// A slot for a variable that takes the procedure's next free number; a
// number of 32767 or more ends the compiler ("too big spill").
rspillslot* new_spill_slot(rproc* p, int variable, std::int64_t offset);
rspillslot* spill_slot_for(rproc* p, int variable, std::int64_t offset);

// The strategy that the count of "s" in "rah" selects: 8 by default, 1 for
// seven or more.
int spill_strategy_for_count(int count);
// Runs the chosen strategy on an iteration with spilled nodes; answers the
// strategy's number, or 0 when the strategy is not built (nothing changes).
int select_spill_strategy(regalloc* ra);

// After the final assignment of a class: every operand that names a slot's
// memory pseudo-register becomes the slot's frame operand (a folded
// narrowing conversion into the slot becomes a store).
void rproc_memory_slots_to_frame(rproc* p);

// The final rewrite of a unit's gens after both classes: noopt to cont,
// moves through memory to loads and stores, and (rah letter P) zeroing by
// exclusive-or, moves into their own register removed and index-only
// addresses turned into base addresses.
void rproc_finish_moves(il::Pud* unit);

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

// The clean-up of spill code over the blocks of the current iteration's
// graph: a store of a register into a slot followed by a reload of the slot
// into the register loses the reload, and moves of a variable into itself
// go. after_retry is 1 after an iteration that asks for a retry.
void cleanupspill(rproc* p, regalloc* ra, int after_retry);

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

// The spilled set of an iteration as a vector, optionally sorted by
// ascending spill cost; every variable of it gets a frame slot and a memory
// location unless it has one from an earlier iteration.
ra_vector* spill_prepare(regalloc* ra, bool sorted);
rspillslot* spill_prepare_variable(regalloc* ra, rvar* v);
// The give-up step after colouring: one more variable next to a spilled
// one (first next to one spilled before), else every coloured variable.
void regalloc_more_spill(regalloc* ra);
// One store of the variable into its slot after the statement (none after
// noopt), or one load of it from its slot before the statement.
void spill_store_after_def(rstatement* s, int variable, regalloc* ra, const rspillslot* slot);
void spill_load_before_use(rstatement* s, int variable, regalloc* ra, const rspillslot* slot);

// Plain spilling: a store into the variable's frame slot after every
// definition and a load from it before every use of each spilled variable.
void spill1(regalloc* ra);
// Spilling with memory operands: a definition or use that can name the
// slot itself does, the others get a store or a load.
void spill2(regalloc* ra);

// Folding a spill slot into a statement. The definition test answers 0 (no
// fold), 1 (one operand) or 2 (a definition and a use joined into one
// read-modify-write operand); the use test 1 or 0. With do_it 0 they only
// answer. A scratch register never folds.
int spill_fold_def(rstatement* s, int variable, regalloc* ra, int record, int id, int do_it);
int spill_fold_use(rstatement* s, int variable, regalloc* ra, int id, int do_it);
// From here on a fold names the slot's memory pseudo-register instead of
// its frame operand; the reset brings back the frame-operand folds.
void use_memory_register_folds();
void reset_spill_folds();

}  // namespace rzq::back::ra::newra
