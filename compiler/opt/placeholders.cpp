#include "opt/placeholders.h"

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/peephole.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

std::vector<std::string>* mpa_placeholder_calls = nullptr;

void note_placeholder_call(const char* name) {
    if (mpa_placeholder_calls) mpa_placeholder_calls->emplace_back(name);
}

// Scalar optimization passes.
void MP_tail_recursion() {
    note_placeholder_call("MP_tail_recursion");
}
void MP_transfer_iifu(il::Pud*) {
    note_placeholder_call("MP_transfer_iifu");
}
void MP_scaling(il::Pud*) {
    note_placeholder_call("MP_scaling");
}
int MP_merge_blocks(il::Pud*, il::Record*) {
    note_placeholder_call("MP_merge_blocks");
    return 0;
}
void MP_loop_shape_b(il::Pud*) {
    note_placeholder_call("MP_loop_shape_b");
}
il::Iod* MP_new_iod(il::Scr* region, il::Oud* initial, il::Oud* top, il::Oud* last) {
    auto* iod = il::new_perm_record<il::Iod>(il::kind::kIod);
    iod->operands[il::iod_slot::kInitialBlock] = initial;
    iod->operands[il::iod_slot::kTopBlock] = top;
    iod->operands[il::iod_slot::kLastBlock] = last;
    iod->lowering_words[il::iod_slot::kLoopKind] = il::iod_kind::kOptimizer;
    iod->not_root = 1;
    il::Iod* parent = nullptr;
    for (il::Scr* s = region ? region->parent : nullptr; s && !parent; s = s->parent) parent = s->loop;
    if (!parent) parent = static_cast<il::Iod*>(current_pud() ? current_pud()->root_iod : nullptr);
    if (parent) {
        iod->parent = parent;
        iod->link = parent->first_child;
        parent->first_child = iod;
    }
    if (region) {
        region->loop = iod;
        iod->region = region;
    }
    return iod;
}
void MP_dint() {
    note_placeholder_call("MP_dint");
}
void MP_scon() {
    note_placeholder_call("MP_scon");
}
void MP_identify_part_calc() {
    note_placeholder_call("MP_identify_part_calc");
}
void MP_rebv() {
    note_placeholder_call("MP_rebv");
}
void MP_bysc() {
    note_placeholder_call("MP_bysc");
}
void MP_loop_region_step() {
    note_placeholder_call("MP_loop_region_step");
}
void MP_delete_redundant_const_store() {
    note_placeholder_call("MP_delete_redundant_const_store");
}
// Branch Opt: only its branch-range peephole so far.
int MP_branch_opt(il::Pud* unit) {
    note_placeholder_call("MP_branch_opt");
    MP_peep_branch2(unit);
    return 0;
}

// Automatic parallelization and vector phases.
void PRL_omp_reset_loops() {
    note_placeholder_call("PRL_omp_reset_loops");
}
void PRL_omp_check_loops() {
    note_placeholder_call("PRL_omp_check_loops");
}
void PRL_omp_classify_loops() {
    note_placeholder_call("PRL_omp_classify_loops");
}

// Queries of later work.
il::Oud* MP_scr_head_block(const il::Scr* region) { return region ? region->first_member : nullptr; }
bool MP_iod_parallel_excluded(const il::Iod*) { return false; }

// Global optimizer passes of later work.
void MP_region_dataflow() {
    note_placeholder_call("MP_region_dataflow");
}

}  // namespace rzq::opt
