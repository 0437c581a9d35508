// Data flow: what each gen defines, references and kills; the collection of
// reference weights, ids and unit sets; the block vectors and the busy solver.
#pragma once

#include <cstdint>

#include "il/records.h"
#include "opt/bit_vector.h"

namespace rzq::il {
struct Gen;
struct Pud;
struct Oud;
struct Var;
}

namespace rzq::opt {

// One row of the data-flow opcode table.
struct DflowEntry {
    std::uint8_t def_mask;   // bit i: operand i
    std::uint8_t ref_mask;
    std::uint8_t kill_mask;
    std::uint8_t dflow_class;  // 0 none, 1 defines and references, 2 references, 255 invalid
    std::uint8_t special;
};
DflowEntry dflow_entry(int opcode);

// The coordinate id (or weight) of a VAR, PRG or storage reference; -1 else.
int coordinate_id_of(const il::Record* operand);
void set_coordinate_id(il::Record* operand, int id);
// Counts the collections and settings of coordinate ids (each changes it).
std::uint32_t& coordinate_id_epoch();

// A VAR of an EQUIVALENCE set: by the optimizer's mark or by the front end's.
bool equivalence_member(const il::Var* v);
// A VAR in COMMON: by the optimizer's marks, the front end's or its storage class.
bool common_member(const il::Var* v);

// Switches callers set around their calls.
struct DflowSwitches {
    bool exact_ids = false;
    bool subscript_forms = false;
    bool condition_codes = true;
};
DflowSwitches& dflow_switches();

void MP_dflow_gen(il::Gen* gen, Bvd* def, Bvd* ref, Bvd* dbr);
int MP_dflow_gen_internal_call(il::Pud* host, il::Pud* internal);
// A move of constants or temporaries into a variable: whether the
// definitions MP_dflow_gen gives it hold one of the ids, and their untracked
// flag (its reference set is empty). False for any other gen.
bool MP_constant_move_defines(il::Gen* gen, const int* ids, int count, bool* defines, bool* untracked);

// Collection.
int& collection_mode();  // 32, 24 or 48, set before each collection
bool& drop_switch();
void MP_dataflow_collect();
void MP_weigh_references();
// COMMON and EQUIVALENCE members the storage areas leave untracked lose
// their ids, with their storage references.
void MP_untrack_unplaced_members();
// Marks an id with its alias vector (unless the exact-id switch is on).
void MP_mark_with_aliases(Bvd* v, int id);
// Coordinate ids and vector lengths of every unit, from the weights.
void MP_size_coordinate_ids();
// The coordinate-id cost of every state; with 1 also the per-unit counts.
void MP_reserve_dump(int flag);
void MP_collect_unit_sets(int mode);
void MP_coordinate_id_usage_report();
void MP_merge_overflow_flags();

// Analysis.
void MP_dataflow_analyze();
void MP_dataflow_update_pud(il::Pud* unit);
void MP_dataflow_solve();
void MP_block_local_sets(il::Oud* block);
void MP_busy_transfer(Bvd* out, const Bvd* box, const Bvd* ref, const Bvd* dbr);

}  // namespace rzq::opt
