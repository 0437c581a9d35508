// The MPA pass sequencer.
#pragma once

namespace rzq::il {
struct Pud;
struct Scr;
}

namespace rzq::opt {

void MPA_first_level();
void MP_general_optimize(il::Pud* unit);
void MP_general_optimize_regions();
void MPA_auto_parallel_step();
void MP_drop_reg_candidates(il::Pud* unit);
void MP_finish_without_scalar_opt();
void MP_clear_pack_marks(il::Pud* unit);
void MP_scr_merge_into_parent(il::Scr* region);

// The sequencer's own switches.
struct SequencerState {
    int first_pass = 0;
    int third_collection = 0;
    void* pending_record = nullptr;
    int omp = 0;
};
SequencerState& sequencer_state();

}  // namespace rzq::opt
