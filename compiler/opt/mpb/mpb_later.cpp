// MPB steps that later work builds: each records its call and changes nothing.
#include "opt/mpb/mpb_phase.h"
#include "opt/placeholders.h"

namespace rzq::opt {

void MPB_prepass() { note_placeholder_call("MPB_prepass"); }
void MPB_per_gen_rewrite(il::Scr*) { note_placeholder_call("MPB_per_gen_rewrite"); }
void MPB_loop_invariant_motion(il::Scr*) { note_placeholder_call("MPB_loop_invariant_motion"); }
void MPB_block_opt(il::Scr*) { note_placeholder_call("MPB_block_opt"); }
void MPB_final_gen_pass(il::Pud*) { note_placeholder_call("MPB_final_gen_pass"); }
void MPB_insert_prefetches(il::Pud*) { note_placeholder_call("MPB_insert_prefetches"); }
void MPB_issue_loop_messages() { note_placeholder_call("MPB_issue_loop_messages"); }

}  // namespace rzq::opt
