#include "opt/loop/loop_passes.h"

#include "il/operations.h"
#include "il/walkers.h"
#include "opt/copy_propagation.h"
#include "opt/flow_graph.h"
#include "opt/loop/induction.h"
#include "opt/loop/invariant_motion.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Scr;

namespace {

Scr* current_region() {
    MpaWorkArea* w = work_area();
    return w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
}

constexpr int kStoreOpcode = 2, kDivOpcode = 12, kCmoveOpcode = 64, kBstoreOpcode = 73;

Gen* gen_of(il::Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

// Every gen of the region's blocks; `f` answers true when it moved or
// deleted the gen (the walk then goes on from the saved successor).
template <class F>
void each_gen(Scr* region, F f) {
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = gen_of(b->begin); g && g != b->end;) {
            Gen* next = gen_of(g->link);
            f(g, b);
            g = next;
        }
    }
}

bool operands_readable_early(Gen* g, Scr* region) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i)
        if (g->operand(i) && !MP_operand_readable_early(g->operand(i), region)) return false;
    return true;
}

}  // namespace

void MP_mvcc(int) {
    note_placeholder_call("MP_mvcc");
    Scr* region = current_region();
    if (!region || !MP_mvcc_begin(region)) return;
    Oud* preheader = mvcc_region().preheader;
    each_gen(region, [&](Gen* g, Oud* b) {
        if (b == preheader) return;
        if (operands_readable_early(g, region) && MP_gen_movable(g, b, region)) {
            MP_hoist_gen(g, b, region);
            return;
        }
        if (g->opcode == kDivOpcode) {
            MP_invariant_divisor_to_reciprocal(g, b, region);
            return;
        }
        if ((g->opcode == kStoreOpcode || g->opcode == kCmoveOpcode || g->opcode == kBstoreOpcode) &&
            (MP_check_dead_definition(g, b, region) || MP_is_self_copy_store(g)))
            MP_delete_gen_tree(g, b, 1);
    });
    MP_apply_loop_bitvectors();
}

void MP_srcc() {
    note_placeholder_call("MP_srcc");
    Scr* region = current_region();
    if (!region) return;
    MP_collect_inductions(region);
    each_gen(region, [&](Gen* g, Oud* b) {
        if (int pattern = MP_induction_pattern(g, region)) MP_reduce_iv_use(g, b, region, pattern);
    });
    MP_apply_loop_bitvectors();
}

void MP_ivelm() {
    note_placeholder_call("MP_ivelm");
    Scr* region = current_region();
    if (!region || !region->parent) return;
    for (auto* e = static_cast<Eol*>(region->exits); e; e = static_cast<Eol*>(e->link)) {
        Oud* exit = e->block;
        if (!exit) continue;
        if (Gen* test = gen_previous(exit->end);
            test && (control_class(test->opcode) == cclass::kConditional || control_class(test->opcode) == cclass::kCount))
            MP_replace_loop_test(test, exit, region);
        for (auto* s = static_cast<Isd*>(exit->successors); s; s = static_cast<Isd*>(s->link))
            if (s->target && s->target->predecessor_count == 1 && !il::scr_has_block(region, s->target))
                MP_restore_eliminated_ivs(s->target, region);
    }
}

}  // namespace rzq::opt
