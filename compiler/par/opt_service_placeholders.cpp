// Stand-ins of the optimizer services: each records its call and does the
// least that keeps the parallelizer and the vector phases running.
#include "par/opt_services.h"

#include "il/operations.h"
#include "il/walkers.h"

namespace rzq::opt {

std::vector<std::string>* opt_standin_calls = nullptr;

namespace {
void note(const char* name) {
    if (opt_standin_calls) opt_standin_calls->emplace_back(name);
}
}  // namespace

il::Pud*& current_pud() {
    static il::Pud* unit = nullptr;
    return unit;
}

MpUnitState* MP_restore_unit_state(il::Record*) {
    note("MP_restore_unit_state");
    return nullptr;
}
MpUnitState* MP_save_unit_state(il::Record*) {
    note("MP_save_unit_state");
    return nullptr;
}
void MP_dataflow_analyze() { note("MP_dataflow_analyze"); }
void MP_dataflow_collect() { note("MP_dataflow_collect"); }
void MP_dataflow_for_gs() { note("MP_dataflow_for_gs"); }
void MP_build_flow_graph() { note("MP_build_flow_graph"); }
void MP_simplify_flow_graph() { note("MP_simplify_flow_graph"); }
void MP_compute_dominators() { note("MP_compute_dominators"); }
void MP_make_scrs() { note("MP_make_scrs"); }
void MPV_allocate_dvt() { note("MPV_allocate_dvt"); }

MpPhaseWords& mp_phase_words() {
    static MpPhaseWords words;
    return words;
}

bool MP_oct_flags(il::Record*, OctFlags*) { return false; }

int MP_scr_level(const il::Scr* region) {
    int level = 0;
    for (const il::Scr* r = region ? region->parent : nullptr; r; r = r->parent) ++level;
    return level;
}

il::Oud* MP_scr_head_block(const il::Scr* region) {
    return region ? region->first_member : nullptr;
}

bool MP_iod_parallel_excluded(const il::Iod*) { return false; }

}  // namespace rzq::opt
