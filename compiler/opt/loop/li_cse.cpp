// Loop-iteration CSE: in a small innermost loop, a load of A(X+d+s) whose
// value the next iteration loads again as A(X+d), X stepping by s, keeps
// its value in a register value across the back edge; the later load of
// the next iteration becomes a copy, and the back-target block loads the
// first iteration's value.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/invariant_motion.h"
#include "opt/loop/loop_restructure.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kLoad = 1, kStore = 2, kMove = 8;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }
bool is_call(const Gen* g) { return (il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall) != 0; }

Lgs* reference_of(Gen* g) {
    Record* r = g->operand(2);
    return r && il::is_lgs_kind(r->kind) ? static_cast<Lgs*>(r) : nullptr;
}

// The variable an index slot reads this iteration: itself, or the VAR or
// PRG a `move` earlier in the block copied into the value slot.
Record* index_variable(Record* index, Oud* block, Gen* before) {
    if (is_variable(index)) return index;
    if (!index || index->kind != il::kind::kStd) return nullptr;
    Gen* d = static_cast<il::Std*>(index)->definition();
    if (!d || d->kind != il::kind::kGen || d->opcode != kMove || d->operand(1) != index || !is_variable(d->operand(2)))
        return nullptr;
    for (Gen* g = gen_of(block->begin); g && g != block->end; g = gen_of(g->link)) {
        if (g == d) return d->operand(2);
        if (g == before) return nullptr;
    }
    return nullptr;
}

// Two references to one array through one index, differing at most in
// their displacement.
bool same_but_displacement(const Lgs* a, const Lgs* b) {
    return a->kind == b->kind && a->type == b->type && a->link == b->link && a->first == b->first &&
           a->second == b->second && a->third == b->third && a->mode == b->mode && a->flags == b->flags &&
           a->flag_byte == b->flag_byte && !(a->flags & il::lgs_flag::kFourthOperand);
}

bool volatile_base(const Lgs* l) {
    const Record* v = l->link;
    return v && v->kind == il::kind::kVar && (static_cast<const il::Var*>(v)->flags & il::var_flag::kVolatile);
}

struct RegionShape {
    Oud* latch = nullptr;
    std::vector<Oud*> members;
};

// A loop without children or calls, of at most `block_limit` blocks and
// six integer and six real operations besides its branches, with one latch that is its only
// exit: every block dominating the latch runs in every iteration.
bool small_loop(Scr* s, std::uint32_t block_limit, RegionShape& shape) {
    if (s->first_child || s->call_flags != 0 || !s->back_target || !s->first_member) return false;
    int integers = 0, reals = 0;
    for (Oud* b = s->first_member; b; b = b->next_in_region) {
        shape.members.push_back(b);
        if (!b->begin || !b->end) return false;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (MP_is_pseudo_gen(g)) continue;
            if (g->opcode >= il::op::kFirstMachineOpcode || is_call(g)) return false;
            // The loop's own branch holds no value.
            if (il::opcode_property_table[g->opcode].flags & il::opflag::kControl) continue;
            if (il::type_in_class(g->type, il::type_class::kInteger)) ++integers;
            if (il::type_in_class(g->type, il::type_class::kReal)) ++reals;
        }
        if (integers > 6 || reals > 6) return false;
    }
    if (shape.members.size() > block_limit) return false;
    int exits = 0;
    for (Record* e = s->exits; e; e = e->link) {
        ++exits;
        shape.latch = static_cast<Eol*>(e)->block;
    }
    if (exits != 1 || !shape.latch) return false;
    for (auto* p = static_cast<Ipd*>(s->first_member->predecessors); p; p = static_cast<Ipd*>(p->link))
        if (region_contains(s, p->source) && p->source != shape.latch) return false;
    return true;
}

bool dominates(Oud* a, Oud* b) {
    for (int n = 0; b && n < 100000; b = b->idom, ++n)
        if (b == a) return true;
    return false;
}

// Nothing the loop writes may be what the load reads: no store that may
// overlap its storage (the ids of element references do not say) but the
// pair's own `store`, no write the vectors do not name.
bool loop_leaves_alone(const RegionShape& shape, Lgs* reference, Gen* own_store) {
    const int length = current().glgbit_length;
    Bvd* def = new_bvd(length);
    Bvd* ref = new_bvd(length);
    for (Oud* b : shape.members)
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            clear_bvd(def, length);
            clear_bvd(ref, length);
            MP_dflow_gen(g, def, ref, nullptr);
            if (def->flags & bvd_flag::kUntracked) return false;
            if (g == own_store || MP_is_pseudo_gen(g) || !MP_gen_writes_memory(g)) continue;
            Record* target = il::operand_count(g->opcode) >= 1 ? g->operand(1) : nullptr;
            if (MP_is_call_gen(g) || !target || !il::is_lgs_kind(target->kind) ||
                MP_storage_may_overlap(target, reference))
                return false;
        }
    return true;
}

struct Pair {
    Gen* earlier = nullptr;  // loads A(X+d): the later gen's value of the previous iteration
    Gen* later = nullptr;    // loads or stores A(X+d+s)
    Record* value = nullptr;  // what the later gen loads or stores
    Record* index = nullptr;
};

// The later gen of a pair: a load into a value slot, or a store of a
// value that is no constant.
Lgs* later_reference(Gen* g, Record*& value) {
    const std::uint32_t c = mpa_switches().li_cse_c;
    const bool loads = !(c & 0x200) || (c & 0x400), stores = !(c & 0x100);
    Record* r = nullptr;
    if (g->opcode == kLoad && loads) {
        r = g->operand(2);
        value = g->operand(1);
        if (!value || value->kind != il::kind::kStd) return nullptr;
    } else if (g->opcode == kStore && stores) {
        r = g->operand(1);
        value = g->operand(2);
        if (!value || (value->kind != il::kind::kStd && !is_variable(value))) return nullptr;
    } else {
        return nullptr;
    }
    return r && il::is_lgs_kind(r->kind) ? static_cast<Lgs*>(r) : nullptr;
}

bool find_pair(const RegionShape& shape, Oud* block, Pair& out) {
    for (Gen* g = MP_prev_real_gen(block->end); g; g = MP_prev_real_gen(g)) {
        Record* value = nullptr;
        Lgs* lg = later_reference(g, value);
        // Integer values only: the x87 code keeps no REAL value in a register
        // across the back edge, and a spilled one costs more than the load.
        if (!lg || volatile_base(lg) || value->type != g->type || !il::is_integer_type(g->type)) continue;
        for (Gen* t = MP_prev_real_gen(g); t; t = MP_prev_real_gen(t)) {
            Lgs* lt = t->opcode == kLoad ? reference_of(t) : nullptr;
            if (!lt || t->type != g->type || !t->operand(1) || t->operand(1)->kind != il::kind::kStd ||
                !same_but_displacement(lt, lg))
                continue;
            Record* x = index_variable(lt->first, block, t);
            InductionVar* iv = x ? MP_find_induction(x) : nullptr;
            std::int64_t step = 0;
            // X steps in the latch, after both loads of an iteration and
            // before the next; the back-target block sees its first value.
            if (!iv || iv->block != shape.latch || block == shape.latch || !integer_constant_value(iv->step, step) || step == 0) continue;
            if (iv->subtract) step = -step;
            const std::int64_t stride = step * (std::int64_t{1} << (lt->mode & 3));
            if (static_cast<std::int64_t>(lg->displacement) - lt->displacement != stride) continue;
            if (!is_region_invariant(lt->second) && lt->second) continue;
            if (!loop_leaves_alone(shape, lt, g->opcode == kStore ? g : nullptr)) continue;
            out = {t, g, value, x};
            return true;
        }
    }
    return false;
}

bool carry(Scr* s, const Pair& p) {
    CurrentUnit& u = current();
    if (u.bvgne_num >= u.bvmxn_num) return false;
    Record* r = MP_new_prg(p.later->type);
    if (!r || coordinate_id_of(r) < 1) return false;
    // The first iteration's value, loaded in the back-target block.
    Oud* bt = s->back_target;
    Gen* place = MP_oud_insert_point(bt);
    if (!place) return false;
    Lgs* first = il::copy_lgs(reference_of(p.earlier));
    if (!first) return false;
    il::Std* x = il::new_std(p.index->type);
    Gen* copy = MP_make_gen_from_template(kMove, p.index->type, x, p.index, nullptr, place, kAfter);
    // The copy counted a read of the old index; it reads the new one.
    if (first->first && first->first->kind == il::kind::kStd) --static_cast<il::Std*>(first->first)->use_count;
    first->first = x;
    x->use_count = 1;
    MP_make_gen_from_template(kLoad, p.earlier->type, r, first, nullptr, copy, kAfter);
    // Each iteration hands its later value on.
    Record* value = p.value;
    MP_make_gen_from_template(kMove, p.later->type, r, value, nullptr, p.later, kAfter);
    if (value->kind == il::kind::kStd) ++static_cast<il::Std*>(value)->use_count;
    // The earlier load takes the value handed on.
    Record* result = p.earlier->operand(1);
    const il::ValueTypeCode type = p.earlier->type;
    MP_adjust_use_counts(p.earlier, -1);
    Gen* move = MP_change_gen_opcode(p.earlier, kMove);
    move->type = type;
    move->operand(1) = result;
    move->operand(2) = r;
    result->link = move;
    return true;
}

}  // namespace

void MP_li_cse(il::Pud* unit) {
    note_placeholder_call("MP_li_cse");
    const MpaSwitches& sw = mpa_switches();
    if (!unit || !unit->first_block || phase_mode() != 0 || (sw.li_cse_c & 0x01) || (sw.li_cse_c & 0x20)) return;
    MP_rebuild_flow_and_dataflow(unit, false);
    auto* root = static_cast<Scr*>(unit->region_root);
    if (!root) return;
    bool changed = false;
    for_each_scr_postorder(root, [&](Scr* s) {
        RegionShape shape;
        if (!s->parent || !small_loop(s, sw.li_cse_o, shape)) return;
        MP_collect_inductions(s);
        if (!region_inductions().preheader) return;
        std::uint32_t made = 0;
        for (Oud* b : shape.members) {
            if (b->region != s || !dominates(b, shape.latch)) continue;
            Pair p;
            while (made <= sw.li_cse_m && find_pair(shape, b, p) && carry(s, p)) {
                ++made;
                changed = true;
                if (sw.li_cse_c & 0x02)
                    std::printf("+++ %s %s +++ oud:0x%8.8x lgh:0x%8.8x target:0x%8.8x\n", "Recurrence Iter.", "MPA",
                                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b)),
                                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p.later)),
                                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p.earlier)));
            }
        }
    });
    region_inductions().region = nullptr;
    if (changed) MP_rebuild_flow_and_dataflow(unit, false);
}

}  // namespace rzq::opt
