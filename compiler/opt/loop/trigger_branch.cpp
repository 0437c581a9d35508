// Trigger-branch duplication: a block that sets a variable to a constant
// and jumps to a block testing that variable against a constant gets its
// own copies of the test block and of the short block after it, so that
// the test can later be decided from the constant.
#include <cstdint>
#include <cstdio>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/loop_restructure.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kMove = 8, kGoto = 152;
constexpr int kBlt = 160, kBne = 165;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }
bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }

int real_gens(Oud* b) {
    int n = 0;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
        if (!MP_is_pseudo_gen(g)) ++n;
    return n;
}

// Every value slot a gen of the block reads is defined earlier in the
// block: the copy's own slots stand for all of them.
bool self_contained(Oud* b) {
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
        for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
            Record* r = g->operand(i);
            if (!r) continue;
            if (r->kind == il::kind::kCtd) return false;
            if (r->kind != il::kind::kStd) continue;
            Gen* d = static_cast<il::Std*>(r)->definition();
            bool earlier = false;
            for (Gen* x = gen_of(b->begin); x && x != g; x = gen_of(x->link))
                if (x == d) earlier = true;
            if (!earlier) return false;
        }
    }
    return true;
}

// Only plain operations and the closing `goto`.
bool simple_block(Oud* b) {
    Gen* last = MP_last_real_gen(b);
    if (!last || last->opcode != kGoto) return false;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
        if (g == last || MP_is_pseudo_gen(g)) continue;
        if (g->opcode >= il::op::kFirstMachineOpcode) return false;
        if (il::opcode_property_table[g->opcode].flags & (il::opflag::kCall | il::opflag::kControl)) return false;
    }
    return self_contained(b);
}

int successors(Oud* b) {
    int n = 0;
    for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link)) ++n;
    return n;
}
int predecessors(Oud* b) {
    int n = 0;
    for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) ++n;
    return n;
}


// B: `move V, c` and `goto T`; T: a compare of V with a constant; U, T's
// chain successor, its fall-through.
bool trigger(il::Pud* unit, Oud* b, Oud*& t, Oud*& u) {
    if (!b->region || b->region->kind != il::kind::kScr || !b->begin || !b->end) return false;
    Gen* jump = MP_last_real_gen(b);
    if (!jump || jump->opcode != kGoto || real_gens(b) != 2) return false;
    Gen* move = MP_first_real_gen(b);
    if (!move || move->opcode != kMove || !is_variable(move->operand(1)) || !is_constant(move->operand(2)))
        return false;
    Record* target = jump->operand(1);
    if (!target || target->kind != il::kind::kOud) return false;
    t = static_cast<Oud*>(target);
    if (t == b || t->region != b->region || !t->begin || !t->end || t == unit->first_block) return false;
    Gen* test = MP_last_real_gen(t);
    if (!test || test->opcode < kBlt || test->opcode > kBne || test->operand(1) == t) return false;
    const bool left = test->operand(2) == move->operand(1) && is_constant(test->operand(3));
    const bool right = test->operand(3) == move->operand(1) && is_constant(test->operand(2));
    if (!left && !right) return false;
    if (successors(t) != 2 || predecessors(t) < 2 || !self_contained(t)) return false;
    u = next_block(t);
    if (!u || u == b || u->region != b->region || successors(u) != 1 || predecessors(u) != 1 || !simple_block(u))
        return false;
    // Never a loop's own test or a jump back to its head: the copies would
    // be a second latch.
    constexpr std::uint32_t kDoBlocks = oud_flag::kDoInitial | oud_flag::kDoTop | oud_flag::kDoLast;
    if ((t->flags | u->flags) & kDoBlocks) return false;
    auto* region = static_cast<il::Scr*>(b->region);
    Gen* u_jump = MP_last_real_gen(u);
    for (Record* to : {test->operand(1), u_jump->operand(1)})
        if (to == t || to == u || (region->parent && to == region->first_member)) return false;
    return true;
}

}  // namespace

void MP_branch_trigger_opt(il::Pud* unit) {
    note_placeholder_call("MP_branch_trigger_opt");
    const std::uint32_t mask = mpa_switches().trigger_branch_mask;
    if (!unit || !unit->first_block || phase_mode() != 0 || (mask & 0x01)) return;
    MP_rebuild_flow_and_dataflow(unit, false);
    bool changed = false;
    for (Oud* b = unit->first_block; b && b != unit->last_block; b = next_block(b)) {
        Oud *t = nullptr, *u = nullptr;
        if (!trigger(unit, b, t, u)) continue;
        Oud* t2 = il::clone_oud(unit, t);
        Oud* u2 = il::clone_oud(unit, u);
        if (!t2 || !u2) continue;
        t2->region = t->region;
        u2->region = u->region;
        chain_after(unit, b, t2);
        chain_after(unit, t2, u2);
        MP_delete_gen(MP_last_real_gen(b), nullptr, 1);
        if (mask & 0x02)
            std::fprintf(il::error_stream(), "!opt-msg: mpa: trigger-oud (0x%x) ... branch-oud (0x%x)\n",
                         static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b)),
                         static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(t)));
        changed = true;
        // The edges are stale until the rebuild: one duplication per pass.
        MP_rebuild_flow_and_dataflow(unit, false);
    }
    if (changed) MP_rebuild_flow_and_dataflow(unit, false);
}

}  // namespace rzq::opt
