#include "vector/vk_loop_copies.h"

#include <vector>

#include "il/operations.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"

namespace rzq::vector {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;
using opt::Bvd;

namespace {

constexpr int kMove = 8, kSid = 176, kCont = 181;

bool has(Record* v, int id) { return opt::bv_test(static_cast<Bvd*>(v), id); }
void set(Record* v, int id) { opt::bv_set(static_cast<Bvd*>(v), id); }
void reset(Record* v, int id) { opt::bv_reset(static_cast<Bvd*>(v), id); }

// A VAR or PRG with a coordinate id above 0; else -1.
int tracked_id(const Record* r) {
    if (!r || (r->kind != il::kind::kVar && r->kind != il::kind::kPrg)) return -1;
    const int id = opt::coordinate_id_of(r);
    return id > 0 ? id : -1;
}

Bvd* scratch_for(int id) {
    Bvd* v = opt::borrow_scratch_bvd();
    return id < v->words() * 32 ? v : opt::new_bvd((id / 32 + 1) * 4);
}

// Walks the operations from `from` to the block's end: true when d is read
// after s was redefined. `redefined` tells whether s was redefined.
bool use_after_redefinition(Record* from, Oud* block, int d, int s, bool& redefined) {
    opt::ScratchCell* saved = opt::scratch_cursor();
    Bvd* def = scratch_for(d > s ? d : s);
    Bvd* ref = scratch_for(d > s ? d : s);
    redefined = false;
    bool found = false;
    for (Record* r = from; r && !found; r = r == block->end ? nullptr : r->link) {
        if (r->kind != il::kind::kGen) continue;
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == kSid || g->opcode == kCont) continue;
        opt::MP_dflow_gen(g, def, ref, nullptr);
        if (opt::bv_test(ref, d) && redefined) found = true;
        if (opt::bv_test(def, s)) redefined = true;
        opt::bv_reset(ref, d);
        opt::bv_reset(def, s);
    }
    restore_scratch_cursor(saved);
    return found;
}

std::vector<Oud*> members(Scr* region) {
    std::vector<Oud*> out;
    for (Oud* b = region->first_member; b; b = b->next_in_region) out.push_back(b);
    return out;
}

bool member(const std::vector<Oud*>& m, const Oud* b) {
    for (const Oud* x : m)
        if (x == b) return true;
    return false;
}

// The member blocks reached from `from`'s successors within one iteration
// (the loop's head is not entered again).
std::vector<Oud*> reached_from(Oud* from, Scr* region, const std::vector<Oud*>& m) {
    std::vector<Oud*> seen, work{from};
    while (!work.empty()) {
        Oud* b = work.back();
        work.pop_back();
        for (auto* e = static_cast<opt::Isd*>(b->successors); e; e = static_cast<opt::Isd*>(e->link)) {
            Oud* t = e->target;
            if (!t || t == region->back_target || t == from || !member(m, t) || member(seen, t)) continue;
            seen.push_back(t);
            work.push_back(t);
        }
    }
    return seen;
}

bool uses_d(const std::vector<Oud*>& blocks, int d) {
    for (Oud* b : blocks)
        if (has(b->ref, d)) return true;
    return false;
}

// True when s is set on a path from the move's block to a later use of d in
// the same iteration.
bool redefined_on_path_to_use(Oud* block, Scr* region, int d, int s, bool redefined_in_block) {
    const std::vector<Oud*> m = members(region);
    const std::vector<Oud*> after = reached_from(block, region, m);
    if (redefined_in_block && uses_d(after, d)) return true;
    for (Oud* x : after)
        if (has(x->def, s) && uses_d(reached_from(x, region, m), d)) return true;
    return false;
}

}  // namespace

int vk_copy_propagatable(Gen* move, Oud* block, Scr* region) {
    Record* dest = move->operand(1);
    const int d = tracked_id(dest);
    const int s = tracked_id(move->operand(2));
    if (d < 0 || s < 0) return 0;
    if (dest->kind == il::kind::kVar && static_cast<il::Var*>(dest)->more_words[0]) return 0;
    if (!region->back_target || has(region->back_target->box, d) || has(region->box, d)) return 0;
    if (!opt::MP_gen_sole_def_in_region(move, block, region)) return 0;
    if (!has(region->def, s)) return 1;
    bool redefined = false;
    if (has(block->def, s)) {
        if (use_after_redefinition(move->link, block, d, s, redefined)) return 0;
        if (redefined && has(block->box, d)) return 0;
    }
    for (Oud* x = region->first_member; x; x = x->next_in_region) {
        if (x == block || !has(x->def, s)) continue;
        if (has(x->box, d)) return 0;
        if (!has(x->ref, d)) continue;
        bool ignored = false;
        if (use_after_redefinition(x->begin ? x->begin->link : nullptr, x, d, s, ignored)) return 0;
    }
    if (redefined_on_path_to_use(block, region, d, s, redefined)) return 0;
    return 1;
}

int vk_replace_copy_uses(Gen* move, Oud* block, Scr* region) {
    Record* dest = move->operand(1);
    Record* source = move->operand(2);
    const int d = opt::coordinate_id_of(dest);
    const int s = opt::coordinate_id_of(source);
    bool all = true;
    for (Oud* x = region->first_member; x; x = x->next_in_region) {
        opt::ReplaceCounts c = opt::MP_replace_operand_uses(dest, source, x->begin_marker(), x->end, 0);
        if (c.found != c.replaced) all = false;
        if (c.replaced > 0) set(x->ref, s);
        if (c.found > 0 && c.found == c.replaced) reset(x->ref, d);
        if (c.replaced > 0 && x != block) set(block->box, s);
    }
    if (all) {
        reset(block->def, d);
        reset(block->dbr, d);
        reset(block->box, d);
    }
    return all ? 1 : 0;
}

void vk_try_propagate_copy(Gen* move, Oud* block, Scr* region) {
    if (vk_copy_propagatable(move, block, region) && vk_replace_copy_uses(move, block, region))
        move->opcode = kCont;
}

void vk_propagate_loop_copies(Scr* region) {
    if (!region || region->level == 0 || region->first_child) return;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        if (!b->begin) continue;
        for (Record* r = b->begin->link; r && r != b->end; r = r->link)
            if (r->kind == il::kind::kGen && static_cast<Gen*>(r)->opcode == kMove)
                vk_try_propagate_copy(static_cast<Gen*>(r), b, region);
    }
}

}  // namespace rzq::vector
