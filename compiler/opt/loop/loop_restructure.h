// Loop restructuring and the loop-region rewrites that share its helpers.
#pragma once

#include <cstdint>
#include <vector>

#include "il/records.h"

namespace rzq::il {
struct Gen;
struct Scr;
struct Oud;
struct Pud;
}

namespace rzq::opt {

// The constant a tracked variable holds at the end of `start`: its last
// definition there, or along at most three blocks of single predecessors,
// is a `move` of an integer constant. `writer` (when given) gets that last
// definition when one is found.
bool MP_entry_constant(il::Oud* start, il::Record* variable, std::int64_t& value, il::Gen** writer = nullptr);

// What one gen does to the variable of a coordinate id.
struct GenEffect {
    bool defines = false, references = false, untracked = false;
};
GenEffect MP_gen_effect(il::Gen* g, int id);

// The loop's counter: tracked, touched by no gen of the loop but the branch,
// and dead once the loop is left.
bool MP_loop_counter_private(il::Scr* s, il::Record* counter, il::Gen* branch);

struct InductionVar;
// A counted loop's `bct` as a compare of an induction variable stepped
// before it in the exit block against its value after the last trip: the
// counter starts from a positive constant and is private to the loop, the
// variable starts from a constant and moves by a constant step. Needs the
// region's induction variables (MP_collect_inductions).
struct BctCompare {
    InductionVar* iv = nullptr;
    il::Record* bound = nullptr;
    int opcode = 0;  // blt upward, bgt downward
};
bool MP_bct_as_compare(il::Scr* s, il::Oud* exit, il::Gen* bct, BctCompare& out);
// The induction variable such a compare would test: stepped by a constant
// in the exit block before the `bct`, of the counter's type, reached by no
// call of the loop; with `constant_start` its entry value is a constant.
InductionVar* MP_bct_induction(il::Scr* s, il::Oud* exit, il::Gen* bct, bool constant_start);
// The `bct` replaced by that compare, to the same target; answers the new gen.
il::Gen* MP_bct_to_compare(il::Gen* bct, const BctCompare& c);

// The variable may be reached by a call of the blocks: it is an operand of
// a call gen there (an argument, an argument list's entry), or its address
// is taken. Null blocks: every block of the unit.
bool MP_reached_by_calls(il::Record* variable, il::Oud* first, const std::vector<il::Oud*>* blocks);
// The call gens of the blocks from `first` on, in list order.
std::vector<il::Gen*> MP_call_gens(il::Oud* first);
// The same question asked of a list of gens collected before: those still
// calls count (a call turned into a `cont` since no longer does).
bool MP_reached_by_calls(il::Record* variable, const std::vector<il::Gen*>& calls);

// The unit's flow graph, dominators and regions built again (with `sweep`
// unreachable blocks deleted first) and its data flow analysed.
void MP_rebuild_flow_and_dataflow(il::Pud* unit, bool sweep);

}  // namespace rzq::opt
