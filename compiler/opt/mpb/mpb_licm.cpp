// MPB's loop-invariant motion: gens of a loop whose operands the loop does
// not change move to the loop's preheader.
#include <unordered_set>

#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/loop/loop_passes.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_late_util.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;
using namespace mpb_late;

namespace {

constexpr std::uint32_t kLoopBody = oud_flag::kDoInitial;  // MPB reads it as "runs in the loop body"
constexpr std::uint8_t kTempInvariant = 0x80;              // Std::flags2
constexpr std::uint16_t kIrregularRegion = 0x07;           // Scr::flags: calls or other barriers
constexpr int kSqrt = 542, kMod = 525;

bool in_region(const Oud* b, const Scr* region) {
    for (const Scr* s = static_cast<const Scr*>(b->region); s; s = s->parent)
        if (s == region) return true;
    return false;
}

// The blocks of the region and of its inner regions, in the unit's chain.
template <typename F>
void each_region_block(Scr* region, F f) {
    for (Oud* b = current_pud()->first_block; b; b = next_block(b))
        if (b->region && in_region(b, region)) f(b);
}

struct Loop {
    Scr* region = nullptr;
    Oud* preheader = nullptr;
    Gen* insert_after = nullptr;
    std::unordered_set<const Record*> written;  // registers and variables the loop writes
    Bvd* defined = nullptr;                     // coordinate ids the loop's gens define
    bool barrier = false;                       // an asm statement or an operand list: nothing moves
    int hoisted = 0;
};

void note_written(Loop& l, Gen* g) {
    const int n = il::operand_count(g->opcode);
    for (int i = 1; i <= n; ++i) {
        Record* r = g->operand(i);
        if (r && (r->kind == mkind::kOperandList || r->kind == mkind::kArgList)) l.written.insert(nullptr);
        if (r && r->kind == mkind::kOperandList) l.barrier = true;
    }
    if (g->opcode == mop::kAsm) l.barrier = true;
    if (n < 1 || mpb_first_operand_is_source(g->opcode)) return;
    Record* r = g->operand(1);
    if (!r) return;
    l.written.insert(r);
    if (is_pair(r)) {
        l.written.insert(static_cast<il::Ctd*>(r)->first);
        l.written.insert(static_cast<il::Ctd*>(r)->second);
    }
}

bool operand_invariant(const Loop& l, Record* r) {
    if (!r) return true;
    if (is_constant(r) || r->kind == mkind::kAddrConstant) return true;
    if (is_temp(r)) return (temp(r)->flags2 & kTempInvariant) != 0;
    if (is_reg(r)) {
        const int id = coordinate_id_of(r);
        return id > 0 && !l.written.count(r) && !bv_test(l.defined, id);
    }
    if (il::is_lgs_kind(r->kind)) {
        // Memory: only a constant base is read the same on every iteration here.
        auto* ref = static_cast<il::Lgs*>(r);
        if (!is_constant(ref->link) || (l.region->flags & kIrregularRegion) || mpb_memory_restriction()) return false;
        return operand_invariant(l, ref->first) && operand_invariant(l, ref->second) &&
               (!(ref->mode & 0x02) || operand_invariant(l, ref->third));
    }
    return false;
}

bool needs_preexecution(int opcode) {
    return opcode == mop::kLoad || opcode == mop::kDiv || opcode == kMod || opcode == kSqrt;
}

bool candidate(const Loop& l, Gen* g) {
    if (mpb_passes_over(g->opcode) || !mpb_attribute(g->opcode, mpb_col::kLicm)) return false;
    if (needs_preexecution(g->opcode) && !MP_loop_allows_preex(current_pud(), l.region)) return false;
    Record* r = g->operand(1);
    if (!is_temp(r) || (temp(r)->flags2 & kTempFixed)) return false;
    if (il::type_in_class(r->type, 0x208) && (l.region->flags & kIrregularRegion)) return false;
    if (g->opcode == mop::kMove &&
        (r->type == il::type::kCc || is_constant(g->operand(2)) || (g->operand(2) && g->operand(2)->kind == mkind::kAddrConstant)))
        return false;
    if (g->opcode == mop::kLoad && (!g->operand(2) || g->operand(2)->type != r->type)) return false;
    for (int i = 2; i <= il::operand_count(g->opcode); ++i)
        if (!operand_invariant(l, g->operand(i))) return false;
    return true;
}

// Replaces the temporary by the register in the gens after `from` in the
// block; false (nothing changed) when a use is one that cannot take it.
bool replace_temp_uses(Oud* b, Gen* from, il::Std* t, Record* reg) {
    int found = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (Gen* g = as_gen(from->link); g && g != b->end; g = as_gen(g->link)) {
            if (is_marker(g->opcode)) continue;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record*& r = g->operand(i);
                if (!r) continue;
                if (r == t) {
                    if (i == 1 && !mpb_first_operand_is_source(g->opcode)) return false;  // redefined
                    if (pass) r = reg;
                    else ++found;
                } else if (il::is_lgs_kind(r->kind)) {
                    auto* ref = static_cast<il::Lgs*>(r);
                    for (Record** s : {&ref->first, &ref->second, &ref->third}) {
                        if (*s != t) continue;
                        if (pass) *s = reg;
                        else ++found;
                    }
                    if (ref->link == t) return false;
                } else if (is_pair(r) || r->kind == mkind::kOperandList || r->kind == mkind::kArgList) {
                    auto* pair = static_cast<il::Ctd*>(r);
                    if (is_pair(r) && (pair->first == t || pair->second == t)) return false;
                    if (!is_pair(r)) {
                        // Lists are not searched: a temporary in one stays where it is.
                        if (!pass) return false;
                    }
                }
            }
        }
        if (!pass && found != t->use_count) return false;
    }
    return true;
}

void set_bit(Record* v, int id) {
    if (v && id > 0) bv_set(static_cast<Bvd*>(v), id);
}

// The gen's temporary result becomes a new register that lives from the
// preheader through the loop; the gen goes to the preheader.
bool move_to_preheader(Loop& l, Gen* g, Oud* b) {
    auto* t = temp(g->operand(1));
    CurrentUnit& u = current();
    if (u.bvgne_num >= u.bvmxn_num) return false;
    Record* reg = MP_new_prg(static_cast<il::ValueTypeCode>(t->type));
    const int id = coordinate_id_of(reg);
    if (id < 1 || id >= 8 * u.glgbit_length) return false;
    if (!replace_temp_uses(b, g, t, reg)) return false;
    g->operand(1) = reg;
    t->use_count = 0;
    MPB_relink_gen(g, l.insert_after);
    l.insert_after = g;
    set_bit(l.preheader->def, id);
    set_bit(l.preheader->box, id);
    set_bit(b->ref, id);
    each_region_block(l.region, [&](Oud* m) { set_bit(m->box, id); });
    set_bit(l.region->ref, id);
    return true;
}

void hoist_block(Loop& l, Oud* b) {
    for (Gen* g = first_gen(b); g && g != b->end;) {
        if (l.hoisted > 1) return;
        Gen* next = as_gen(g->link);
        if (!is_marker(g->opcode) && candidate(l, g) && move_to_preheader(l, g, b)) ++l.hoisted;
        g = next;
    }
}

}  // namespace

// The last gen of the preheader before its closing markers and branches.
// The walk stops only at the block's begin marker: a statement's sid inside
// the block is no end of it.
Gen* MPB_preheader_insert_point(Oud* preheader) {
    Gen* g = gen_previous_in_block(preheader->end, preheader);
    while (g && g != preheader->begin_marker() &&
           (is_marker(g->opcode) || is_cond_branch(g->opcode) || g->opcode == mop::kGoto || g->opcode == mop::kJmp))
        g = gen_previous_in_block(g, preheader);
    return g ? g : preheader->begin_marker();
}

bool MPB_unit_too_large() {
    il::Pud* u = current_pud();
    int regions = 0, deepest = 0, blocks = 0, large = 0;
    for (Scr* s = static_cast<Scr*>(u->region_root); s && (regions < 16 || deepest < 9); s = il::next_scr_node(0, s)) {
        ++regions;
        if (s->level > deepest) deepest = s->level;
    }
    // The blocks are counted only when the regions pass, and until they do.
    if (regions < 16 || deepest < 9) return false;
    for (Oud* b = u->first_block; b && (blocks < 200 || large < 5); b = next_block(b)) {
        ++blocks;
        int n = 0;
        for (Gen* g = first_gen(b); g && g != b->end && n <= 149; g = as_gen(g->link))
            if (!is_marker(g->opcode)) ++n;
        if (n > 149) ++large;
    }
    return blocks >= 200 && large >= 5;
}

void MPB_recount_region_uses(Scr* region) {
    each_region_block(region, [](Oud* b) {
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
    });
}

void MPB_loop_invariant_motion(Scr* region) {
    const MpbSwitches& sw = mpb_switches();
    if (sw.off[5] || !region || region->level == 0 || MPB_unit_too_large()) return;
    Loop l;
    l.region = region;
    l.preheader = region->back_target;
    Oud* p = l.preheader;
    // The preheader must lead only into the loop, so what it computes runs
    // once on the way in and nowhere else.
    if (!p || in_region(p, region) || (p->flags & 0x02) || !region->first_member) return;
    auto* succ = static_cast<Isd*>(p->successors);
    if (!succ || succ->link || succ->target != region->first_member) return;
    MPB_recount_region_uses(region);
    ScratchCell* saved = scratch_cursor();
    l.defined = borrow_scratch_bvd();
    Bvd* ref = borrow_scratch_bvd();
    each_region_block(region, [&](Oud* b) {
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) {
            if (is_marker(g->opcode)) continue;
            note_written(l, g);
            MP_dflow_gen(g, l.defined, ref, nullptr);
        }
    });
    if (!l.barrier && !l.written.count(nullptr)) {
        l.insert_after = MPB_preheader_insert_point(p);
        // The loop body's blocks first, then (unless I) the region's other
        // members whose operands may be read before the block runs.
        for (Oud* b = region->first_member; b && l.hoisted <= 1; b = b->next_in_region)
            if ((b->flags & kLoopBody) && !(b->flags & 0x02)) hoist_block(l, b);
        if (!sw.licm_loop_bodies)
            for (Oud* b = region->first_member; b && l.hoisted <= 1; b = b->next_in_region)
                if (!(b->flags & (kLoopBody | 0x02)) && MP_operand_readable_early(nullptr, region)) hoist_block(l, b);
    }
    restore_scratch_cursor(saved);
}

}  // namespace rzq::opt
