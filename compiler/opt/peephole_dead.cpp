// Dead-gen removal of the peephole stage: gens whose temporary result is
// never read.
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/peephole.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

bool removable_opcode(int op) {
    if (op >= 256 && op <= 511) return false;
    if (op >= 768) return false;
    if (op == 178 || op == 179 || op == 182 || op == 192 || op == 193) return false;
    if (il::operand_count(op) == 0) return false;
    const std::uint8_t f = il::opcode_property_table[op & 0x3ff].flags;
    return !(f & (il::opflag::kMarker | il::opflag::kControl | il::opflag::kCall | il::opflag::kEffects |
                  il::opflag::kBarrier));
}

// A result nothing reads: a temporary without uses. Variables stay, their
// liveness after the block is not looked at here.
bool dead_result(Gen* g) {
    Record* r = g->operand(1);
    if (!r || r->kind != il::kind::kStd) return false;
    return static_cast<il::Std*>(r)->use_count <= 0;
}

bool described(Gen* g) {
    const DflowEntry e = dflow_entry(g->opcode);
    return e.dflow_class != 255 && e.special == 0 && (e.def_mask & 0x2);
}

}  // namespace

int MP_delete_dead_gens_block(Oud* block, int mode) {
    if (!block || !block->end) return 0;
    int removed = 0;
    for (Gen* g = MP_prev_real_gen(block->end); g && g != block->begin_marker();) {
        Gen* before = MP_prev_real_gen(g);
        if (removable_opcode(g->opcode) && dead_result(g) && described(g)) {
            if (mode == 1)
                MP_delete_gen(g, nullptr, 1);
            else
                MP_gen_to_cont(g);
            removed = 1;
        }
        g = before;
    }
    return removed;
}

int MP_delete_dead_gens(il::Scr* region, int mode) {
    if (!region) return 0;
    int removed = 0;
    for (Oud* b = region->first_member; b; b = b->next_in_region) removed |= MP_delete_dead_gens_block(b, mode);
    return removed;
}

}  // namespace rzq::opt
