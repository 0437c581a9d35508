// Words of the optimizer core that the parallelizer, the vector phases and
// the machine-level phases set or read around their calls.
#pragma once

namespace rzq::opt {

struct MpPhaseWords {
    int cid_reserve_factor = 16;       // mp_cid_reserve_factor, sixteenths
    int collect_all_lgs_operands = 0;  // mp_collect_all_lgs_operands
    int no_eval_rewrite = 0;           // mp_no_eval_rewrite
    int vector_phase_dataflow = 0;     // set while the vector and parallel phases run
    int parallel_flow[2] = {};         // the two parallel-phase flow flags
};
MpPhaseWords& mp_phase_words();
void reset_phase_words();

}  // namespace rzq::opt
