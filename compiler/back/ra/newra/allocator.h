// The graph-colouring allocator proper: the register sets of a class run,
// the numbering scan, the interference graph with its move lists, the
// iterated coalescing loop and the colour assignment.
#pragma once

#include <vector>

#include "back/ra/newra/proc.h"

namespace rzq::back::ra::newra {

// ---- register sets and numbering ---------------------------------------------------

inline constexpr int kRegisterSetCount = 7;
struct rregsets : RaObject {
    int reg_class;
    ra_vector* lists[kRegisterSetCount + 1];   // 1..7: register numbers in order
    ra_vector* caches[kRegisterSetCount + 1];  // their locations, made on first use
};
// ebx takes part unless the unit reserves it; ebp unless the procedure needs
// a frame pointer.
rregsets* rproc_make_regsets(RaContext* context, int reg_class, bool reserved_ebx, bool frame_pointer);
ra_vector* rregsets_locations(rregsets* sets, int set);

// Scans the procedure's gens: the input maximum and the numbering of the
// class run (scratch registers, memory pseudo-registers), the statement
// count, and the rewrites of the scan (same-size trans to move, noopt to cont).
void rproc_scan_registers(rproc* p, RaContext* context, int reg_class);
// With rah letter y: the frame operand at slot k of a reload candidate
// becomes a fixed spill slot's memory pseudo-register, the gen a move.
void replace_memory_operand(rproc* p, il::Gen* g, int k);
int regalloc_is_precoloured(const rproc* p, int number);
int regalloc_is_scratch(const rproc* p, int number);

// ---- the interference graph ----------------------------------------------------------

regalloc* regalloc_new(RaContext* context, rproc* p, rregsets* sets, int iteration, int give_up, int reg_class);
// The whole build of an iteration; the record's forced-retry flag is set
// when the live ranges asked for one.
regalloc* regalloc_build(RaContext* context, rproc* p, rregsets* sets, int iteration, int give_up, int reg_class);
int regalloc_is_candidate(regalloc* ra, rvar* v);
int regalloc_is_candidate_move(regalloc* ra, rstatement* s, rvarset* initial);
void regalloc_add_edge(regalloc* ra, rvar* a, rvar* b, const char* tag);
void regalloc_add_move(regalloc* ra, rvar* v, rstatement* s);
void regalloc_build_graph(regalloc* ra);
void regalloc_make_worklist(regalloc* ra, rvarset* initial);
int regalloc_register_set(regalloc* ra, rvar* v, rvarinfo* info);
int regalloc_register_count(regalloc* ra, rvar* v, rvarinfo* info);
inline int regalloc_k(regalloc* ra, rvar* v) { return regalloc_register_count(ra, v, v->info); }
// The moves of v still active or on the worklist, in the order in which a
// new object set of them would enumerate them.
std::vector<const RaObject*> regalloc_node_moves(regalloc* ra, rvar* v);
int regalloc_move_related(regalloc* ra, rvar* v);
// The ends of a move: its defined and its used variable.
rvar* move_defined_end(rstatement* s);
rvar* move_used_end(rstatement* s);

// ---- the coalescing loop -----------------------------------------------------------------

void regalloc_allocate(regalloc* ra);
// The simplify and spill choices' orders over the worklists as they are, kept
// by the loop's steps until the end (costs must not change in between).
void regalloc_orders_begin(regalloc* ra);
void regalloc_orders_end(regalloc* ra);
// One pass of the loop's choices; 0 when every worklist is empty.
int regalloc_step(regalloc* ra);
void simplify(regalloc* ra);
void regalloc_coalesce(regalloc* ra);
void regalloc_freeze(regalloc* ra);
void regalloc_select_spill(regalloc* ra);
rvar* regalloc_get_alias(regalloc* ra, rvar* v);
void regalloc_decrement_degree(regalloc* ra, rvar* m);
// Keeps the spill choice's order when v's degree changed from old_degree.
void regalloc_degree_changed(regalloc* ra, rvar* v, int old_degree);
void regalloc_enable_moves(regalloc* ra, rvar* n);
void add_worklist(regalloc* ra, rvar* u);
int regalloc_ok(regalloc* ra, rvar* t, rvar* r);
int regalloc_conservative(regalloc* ra, rvarset* nodes);
int regalloc_combine(regalloc* ra, rvar* u, rvar* v, rstatement* m);
void regalloc_freeze_moves(regalloc* ra, rvar* u);

// ---- colour assignment ----------------------------------------------------------------------

void regalloc_assign_colors(regalloc* ra);
void regalloc_sort_select_stack(regalloc* ra);
void regalloc_make_preferences(regalloc* ra);
int regalloc_select(regalloc* ra, int mode);
void rproc_remove_coalesced(rproc* p, regalloc* ra);
void rproc_assign_hard(rproc* p, regalloc* ra);
int rproc_hard_register(rproc* p, int number);
// Writes a statement's register numbers back into its gen's register record.
void rstatement_write_registers(rstatement* s);

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

// The retry loop of one class run of a procedure: scan and number, then
// build and allocate until an iteration asks for no retry. Answers 1 when
// the procedure's gens carry their colours, 0 when the run still spilled
// after 200 iterations.
int regalloc_allocate_class(il::Pud* unit, int reg_class, bool frame_pointer, bool reserved_ebx = false);

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

// The procedure list: one procedure record per program unit, in post-order
// of the unit tree (internal procedures before their host).
struct rcallgraph : RaObject {
    rvector* procs;
};
rcallgraph* build_procedure_list(RaContext* context);

// The gen listing of a unit on the trace stream: per block its label, per
// gen its IL line and a line of its register numbers.
void rproc_dump_gens(il::Pud* unit);

// The graph-colouring allocator over every program unit: the floating class,
// then the integer class, of each procedure of the list. Answers 1 when
// every class run ended without a spill.
int newra_allocate_unit();

}  // namespace rzq::back::ra::newra
