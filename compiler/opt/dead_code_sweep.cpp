// The dead-code step of Recursive Optimize on one unit: the dead-gen sweep,
// then the local optimization of every region, innermost first.
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/cmcc.h"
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
        w->slots[slot::kCurrentRegion].pointer = s;
        w->slots[slot::kRegionDef].pointer = s->def;
        w->slots[slot::kRegionRef].pointer = s->ref;
        w->slots[slot::kRegionBusy].pointer = s->box;
        w->slots[slot::kRegionExits].pointer = s->exits;
        w->slots[slot::kRegionEntry].pointer = s->first_member;
        MP_cmcc(0);
        if (s == root) break;
    }
}

}  // namespace rzq::opt
