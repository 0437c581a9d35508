// The dead-code step of Recursive Optimize on one unit: the dead-gen sweep,
// then the local optimization of every region, innermost first.
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/cmcc.h"
#include "opt/dead_gen_sweep.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"

namespace rzq::opt {

void MP_Sweep_DeadCode(il::Pud* unit, int) {
    note_placeholder_call("MP_Sweep_DeadCode");
    if (!unit || !unit->first_block) return;
    MP_sweep_dead_gens(unit);
    auto* root = static_cast<il::Scr*>(unit->region_root);
    MpaWorkArea* w = work_area();
    if (!root || !w) return;
    for (il::Scr* s = il::next_scr_node(1, root); s; s = il::next_scr_node(1, s)) {
        set_region_slots(s);
        MP_cmcc(0);
        if (s == root) break;
    }
}

}  // namespace rzq::opt
