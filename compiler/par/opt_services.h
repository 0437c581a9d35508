// What the parallelizer, the vector phases and the machine-level phases use
// of the global optimizer core. Stand-ins (opt_service_placeholders.cpp) until
// the optimizer's unit state, flow graph and data flow are linked in.
#pragma once

#include <string>
#include <vector>

#include "il/records.h"

namespace rzq::il {
struct Pud;
struct Scr;
struct Iod;
struct Oud;
}  // namespace rzq::il

namespace rzq::opt {

struct MpUnitState;

// The optimizer's current unit (mp_current_pud).
il::Pud*& current_pud();

// Per-unit state: load into the optimizer's globals, store back.
MpUnitState* MP_restore_unit_state(il::Record* unit);
MpUnitState* MP_save_unit_state(il::Record* unit);

// Data flow of the current unit; the whole-program collection; the busy
// solver; the recomputation after GS.
void MP_dataflow_analyze();
void MP_dataflow_collect();
void MP_dataflow_for_gs();

// Flow-graph rebuild of the current unit.
void MP_build_flow_graph();
void MP_simplify_flow_graph();
void MP_compute_dominators();
void MP_make_scrs();

// Vector temporaries of the current unit.
void MPV_allocate_dvt();

// Words of the optimizer that these phases set or read.
struct MpPhaseWords {
    int cid_reserve_factor = 16;       // mp_cid_reserve_factor, sixteenths
    int collect_all_lgs_operands = 0;  // mp_collect_all_lgs_operands
    int no_eval_rewrite = 0;           // mp_no_eval_rewrite
    int vector_phase_dataflow = 0;     // set while the vector and parallel phases run
    int parallel_flow[2] = {};         // the two parallel-phase flow flags
    int high_level = 0;                // high-level loop-optimization flag
};
MpPhaseWords& mp_phase_words();

// The flags of the optimization-control table of a unit's root region, a
// loop region or a vector region; false when the record has none.
struct OctFlags {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
bool MP_oct_flags(il::Record* record, OctFlags* flags);

// The region's nesting level: 0 for a unit's root region, 1 for an
// outermost loop.
int MP_scr_level(const il::Scr* region);
// The loop's head block, and whether its descriptor excludes it from
// parallelization.
il::Oud* MP_scr_head_block(const il::Scr* region);
bool MP_iod_parallel_excluded(const il::Iod* loop);

// Where the stand-ins record their calls by name (null: nowhere).
extern std::vector<std::string>* opt_standin_calls;

}  // namespace rzq::opt
