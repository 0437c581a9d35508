// Array-to-scalar replacement: an array element whose address does not change
// in an innermost loop is kept in a scalar while the loop runs, loaded once in
// the preheader and written back once where the loop exits.
#include <unordered_set>
#include <vector>

#include "il/front_records.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/loop/scalar_passes.h"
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

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11;

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
int length() { return current().glgbit_length; }

Scr* current_region() {
    MpaWorkArea* w = work_area();
    return w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
}

template <class F>
void each_region_gen(Scr* region, F f) {
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Gen* g = as_gen(b->begin); g && g != b->end;) {
            Gen* next = as_gen(g->link);
            f(g, b);
            g = next;
        }
}

bool in_region(Scr* region, const Oud* block) {
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        if (b == block) return true;
    return false;
}

bool dominates(const Oud* d, const Oud* b) {
    for (int guard = 0; b && guard < 100000; b = b->idom, ++guard)
        if (b == d) return true;
    return false;
}

Bvd* alias_vector(int id) {
    CurrentUnit& u = current();
    if (!u.aliasbvd_tbl || id < 0 || id > u.bvale_num) return nullptr;
    return u.aliasbvd_tbl[id];
}

// Whether the id, or an id that overlaps it, is in the vector.
bool meets(const Bvd* v, int id) {
    if (!v || id < 0) return true;
    if (v->flags & bvd_flag::kUntracked) return true;
    if (bv_test(v, id)) return true;
    if (const Bvd* a = alias_vector(id))
        for (int i = 0; i < a->words() && i < v->words(); ++i)
            if (a->bits()[i] & v->bits()[i]) return true;
    return false;
}

// The definitions of every gen of the region (untracked when one is unknown).
Bvd* region_definitions(Scr* region) {
    Bvd* all = new_bvd(length());
    Bvd* d = new_bvd(length());
    each_region_gen(region, [&](Gen* g, Oud*) {
        if (MP_is_pseudo_gen(g)) return;
        if (!MP_gen_def_ref(g, d, nullptr)) all->flags |= bvd_flag::kUntracked;
        MP_bv_or(all, d);
    });
    return all;
}

// An operand whose value is the same in every iteration and can be computed
// again before or after the loop: constants, variables the loop does not
// define, and temporaries computed from them by loads and integer arithmetic.
struct Invariance {
    Scr* region;
    Bvd* defs;
    std::vector<Record*> written;  // variables and arrays some gen of the loop writes
    bool unknown_writes = false;

    std::unordered_set<const Gen*> members;  // the gens of the loop

    void collect_writes() {
        each_region_gen(region, [&](Gen* g, Oud*) {
            members.insert(g);
            if (MP_is_pseudo_gen(g)) return;
            const DflowEntry e = dflow_entry(g->opcode);
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* r = g->operand(i);
                if (!r || !(e.def_mask & (1u << i))) continue;
                if (il::is_lgs_kind(r->kind)) written.push_back(static_cast<Lgs*>(r)->base());
                else if (is(r, il::kind::kVar) || is(r, il::kind::kPrg)) written.push_back(r);
                else if (!is(r, il::kind::kStd) && !is(r, il::kind::kCtd)) unknown_writes = true;
            }
        });
    }
    bool is_written(const Record* r) const {
        if (unknown_writes) return true;
        for (const Record* w : written)
            if (w == r) return true;
        return false;
    }

    bool operand(Record* r, int depth) {
        if (!r) return true;
        if (depth > 8) return false;
        switch (r->kind) {
            case il::kind::kCnt: return true;
            case il::kind::kVar: {
                auto* v = static_cast<il::Var*>(r);
                if (v->coordinate_id < 2 || (v->flags & il::var_flag::kVolatile) || is_written(v)) return false;
                return !meets(defs, v->coordinate_id);
            }
            case il::kind::kPrg: {
                int id = static_cast<il::Prg*>(r)->coordinate_id;
                return id >= 2 && !is_written(r) && !meets(defs, id);
            }
            case il::kind::kStd: {
                // Computed in the loop, from values the loop does not change.
                Gen* d = static_cast<il::Std*>(r)->definition();
                if (!d || d->kind != il::kind::kGen || !members.count(d)) return false;
                switch (d->opcode) {
                    case kLoad: return is_lgs(d->operand(2)) && reference(static_cast<Lgs*>(d->operand(2)), depth);
                    case kMove: return operand(d->operand(2), depth + 1);
                    case kAdd: case kSub: case kMult:
                        if (!il::type_in_class(d->type, il::type_class::kInteger)) return false;
                        return operand(d->operand(2), depth + 1) && operand(d->operand(3), depth + 1);
                    default: return false;
                }
            }
            default: return false;
        }
    }
    static bool is_lgs(Record* r) { return r && il::is_lgs_kind(r->kind); }
    // A storage reference at an unchanging address whose content the loop
    // does not define.
    bool reference(Lgs* l, int depth) {
        if (!address(l, depth) || is_written(l->base())) return false;
        return !meets(defs, coordinate_id_of(l));
    }
    bool address(Lgs* l, int depth) {
        if (!is(l->base(), il::kind::kVar) || l->fourth_operand()) return false;
        auto* base = static_cast<il::Var*>(l->base());
        if (base->flags & il::var_flag::kVolatile) return false;
        if (coordinate_id_of(l) < 2) return false;
        for (Record* part : {l->first, l->second, l->third})
            if (!operand(part, depth + 1)) return false;
        return true;
    }
};

// Copies of the gens computing an invariant operand, placed after `*place`
// (which moves to the last gen placed).
Record* rebuild(Record* r, Gen** place);

Lgs* rebuild_reference(Lgs* l, Gen** place) {
    Record* first = rebuild(l->first, place);
    Record* second = rebuild(l->second, place);
    Record* third = rebuild(l->third, place);
    Lgs* c = il::new_perm_record<Lgs>(l->kind);
    *c = *l;
    c->first = first;
    c->second = second;
    c->third = third;
    return c;
}

Gen* place_gen(int opcode, il::ValueTypeCode type, std::uint32_t flags, Gen** place, Record* op1, Record* op2,
               Record* op3 = nullptr) {
    Gen* g = il::new_gen(opcode, type, *place, op1, op2, op3);
    g->flags = flags;
    if (is(op1, il::kind::kStd)) op1->link = g;
    MP_adjust_use_counts(g, 1);
    *place = g;
    return g;
}

Record* rebuild(Record* r, Gen** place) {
    if (!is(r, il::kind::kStd)) return r;
    Gen* d = static_cast<il::Std*>(r)->definition();
    Record* ops[3] = {};
    for (int i = 2; i <= il::operand_count(d->opcode); ++i) {
        Record* o = d->operand(i);
        ops[i - 2] = o && il::is_lgs_kind(o->kind) ? rebuild_reference(static_cast<Lgs*>(o), place) : rebuild(o, place);
    }
    il::Std* s = il::new_std(r->type);
    place_gen(d->opcode, d->type, d->flags, place, s, ops[0], ops[1]);
    return s;
}

// The scalar variable that stands for an element of the type.
Record* new_scalar(il::ValueTypeCode type) { return MP_new_prg(type); }

void or_gen_sets(Oud* b, Gen* first, Gen* last) {
    Bvd* d = new_bvd(length());
    Bvd* r = new_bvd(length());
    for (Gen* g = first; g; g = as_gen(g->link)) {
        MP_gen_def_ref(g, d, r);
        if (b->def) MP_bv_or(static_cast<Bvd*>(b->def), d);
        if (b->ref) MP_bv_or(static_cast<Bvd*>(b->ref), r);
        if (g == last) break;
    }
}

// A block on the edge from `from` to its chain successor `to`, so that code
// placed in it runs only when the loop is left that way.
Oud* split_exit_edge(Oud* from, Oud* to) {
    if (next_block(from) != to || !MP_oud_falls_through(from)) return nullptr;
    auto* parent = is(to->region, il::kind::kScr) ? static_cast<Scr*>(to->region) : nullptr;
    if (!parent || parent->first_member == to) return nullptr;
    Oud* before = nullptr;
    for (Oud* m = parent->first_member; m; m = m->next_in_region)
        if (m->next_in_region == to) before = m;
    if (!before) return nullptr;
    Gen* marker = to->begin_marker();
    Oud* x = il::new_oud(from, marker && il::operand_count(marker->opcode) >= 1 ? marker->operand(1) : nullptr);
    il::Pud* unit = current_pud();
    if (unit && unit->last_block == from) unit->last_block = x;
    x->region = parent;
    x->loop = to->loop;
    x->next_in_region = to;
    before->next_in_region = x;
    MP_redirect_edge(from, to, x);
    MP_add_edge(x, to);
    x->idom = from;
    if (to->idom == from) to->idom = x;
    x->depth = from->depth + 1;
    for (Record** slot : {&x->def, &x->ref, &x->dbr, &x->box}) *slot = new_bvd(length());
    // Busy at its exit: what is busy where it leads, at most what was busy after `from`.
    if (from->box) bv_copy(static_cast<Bvd*>(x->box), static_cast<Bvd*>(from->box));
    return x;
}

int type_weight(il::ValueTypeCode t) {
    switch (t) {
        case 1: case 2: case 3: case 5: case 6: case 7: case 9: case 10: case 12: case 13: case 28: return 1;
        case 4: case 8: case 11: case 14: return -1;
        default: return 0;
    }
}

}  // namespace

// ---- region helpers ---------------------------------------------------------------

Oud* MP_scr_exit_oud(Scr* region) {
    Oud* target = nullptr;
    int edges = 0;
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link))
            if (s->target && !in_region(region, s->target)) {
                ++edges;
                target = s->target;
            }
    return edges == 1 ? target : nullptr;
}

namespace {
int region_tests(Scr* region, int id, bool defs) {
    if (id < 0) return 1;
    Bvd* v = new_bvd(length());
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        if (Record* x = defs ? b->def : b->ref) MP_bv_or(v, static_cast<Bvd*>(x));
    for (Scr* c = region->first_child; c; c = static_cast<Scr*>(c->link))
        if (Record* x = defs ? c->def : c->ref) MP_bv_or(v, static_cast<Bvd*>(x));
    return bv_test(v, id) ? 1 : 0;
}
}  // namespace

int MP_region_defines(Scr* region, int id) { return region_tests(region, id, true); }
int MP_region_references(Scr* region, int id) { return region_tests(region, id, false); }

// ---- budget ------------------------------------------------------------------------

int MP_scalar_register_weight(Record* operand) { return operand ? type_weight(operand->type) : 0; }

int MP_count_loop_scalars(Scr* region, int* floating, int* integer) {
    int f = 0, n = 0;
    std::vector<Record*> seen_f, seen_i;
    bool has_load = false, call = false;
    auto seen = [](std::vector<Record*>& list, Record* r) {
        for (Record* x : list)
            if (x == r) return true;
        return false;
    };
    each_region_gen(region, [&](Gen* g, Oud*) {
        if (call || MP_is_pseudo_gen(g) || il::operand_count(g->opcode) == 0) return;
        if (MP_is_call_gen(g)) {
            call = true;
            return;
        }
        if (g->opcode == kLoad && il::type_in_class(g->type, il::type_class::kReal | il::type_class::kInteger))
            has_load = true;
        for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
            Record* r = g->operand(i);
            if (!is(r, il::kind::kVar) && !is(r, il::kind::kPrg)) continue;
            int w = MP_scalar_register_weight(r);
            if (il::type_in_class(r->type, il::type_class::kReal)) {
                if (f < 0 || f > 8 || seen(seen_f, r)) continue;
                if (f > 7 || w < 0) f = -1;
                else {
                    f += w;
                    seen_f.push_back(r);
                }
            } else if (il::type_in_class(r->type, il::type_class::kInteger)) {
                if (n < 0 || n > 8 || seen(seen_i, r)) continue;
                if (n < 8 && w >= 0) {
                    n += w;
                    seen_i.push_back(r);
                } else {
                    n = -1;
                }
            }
        }
    });
    if (call) f = n = -1;
    if (has_load && f >= 0) ++f;
    *floating = f;
    *integer = n;
    return n;
}

void MP_aegt_register_budget(Scr* region, int* floating, int* integer) {
    if (int limit = mpa_switches().aegt_limit) {
        *floating = *integer = limit;
        return;
    }
    int f = 0, n = 0;
    MP_count_loop_scalars(region, &f, &n);
    *floating = f < 0 ? -1 : 8 - f;
    *integer = n < 0 ? -1 : 8 - n;
}

// ---- the rewrite ---------------------------------------------------------------------

void MP_aegt_block_sets(Oud* block, Bvd* definitions, Bvd* references) {
    Gen* first = MP_first_real_gen(block);
    Gen* last = MP_last_real_gen(block);
    if (!first || !last) {
        if (definitions) clear_bvd(definitions, length());
        if (references) clear_bvd(references, length());
        return;
    }
    MP_dflow_gen_range(first, last, definitions, references, nullptr);
}

int MP_aegt_fold_move(Oud* block, Gen* m) {
    if (!m || m->opcode != kMove || !is(m->operand(2), il::kind::kStd)) return 0;
    auto* s = static_cast<il::Std*>(m->operand(2));
    Gen* g = MP_prev_real_gen(m);
    if (!g || s->definition() != g || g->operand(1) != s) return 0;
    Record* result = m->operand(1);
    g->operand(1) = result;
    --s->use_count;
    m->operand(1) = s;
    m->operand(2) = result;
    s->link = m;
    int removable = 0, source_is_std = 0, changed = 0;
    MP_sims(m, block, &removable, &source_is_std, &changed);
    if (removable && s->use_count <= 0) MP_delete_gen(m, nullptr, 1);
    return changed;
}

void MP_aegt_replace_reference(AegtCandidate* c, Oud* exit, Scr* region) {
    if (!c->scalar || c->clash) return;
    Record* v = c->scalar;
    const int vid = coordinate_id_of(v);
    const int e = c->id;
    Oud* b = c->block;
    Gen* g = c->gen;
    GenTemplate t;
    t.opcode = kMove;
    t.type = g->type;
    t.flags = g->flags;
    if (c->store) {
        t.operands[0] = v;
        t.operands[1] = g->operand(2);
        if (vid >= 0 && b->box) bv_set(static_cast<Bvd*>(b->box), vid);
    } else {
        t.operands[0] = g->operand(1);
        t.operands[1] = v;
    }
    // The reference's index reads go with the gen.
    MP_adjust_use_counts(g, -1);
    Gen* m = MP_copy_gen_at(t, g);
    MP_adjust_use_counts(m, 1);
    if (is(m->operand(1), il::kind::kStd)) m->operand(1)->link = m;
    int removable = 0, source_is_std = 0, changed = 0;
    MP_sims(m, b, &removable, &source_is_std, &changed);
    Bvd* D = new_bvd(length());
    Bvd* U = new_bvd(length());
    int folded = 0;
    bool updates = true;
    if (removable && !(is(m->operand(1), il::kind::kStd) && static_cast<il::Std*>(m->operand(1))->use_count > 0)) {
        Record* result = m->operand(1);
        MP_delete_gen(m, nullptr, 1);
        int rid = coordinate_id_of(result);
        if ((is(result, il::kind::kVar) || is(result, il::kind::kPrg)) && rid > 0 && b->dbr)
            bv_reset(static_cast<Bvd*>(b->dbr), rid);
        updates = changed != 0;
    } else if (c->store) {
        folded = MP_aegt_fold_move(b, m);
    }
    MP_aegt_block_sets(b, D, U);
    if (updates && vid >= 0) {
        auto* def = static_cast<Bvd*>(b->def);
        auto* ref = static_cast<Bvd*>(b->ref);
        auto* dbr = static_cast<Bvd*>(b->dbr);
        if (c->store) {
            if (def) {
                bv_set(def, vid);
                if (!bv_test(D, e)) bv_reset(def, e);
            }
            if (dbr) {
                bv_reset(dbr, e);
                bv_set(dbr, vid);
            }
            if (folded > 0 && ref) bv_set(ref, vid);
        } else {
            if (ref) {
                bv_set(ref, vid);
                if (!bv_test(U, e)) bv_reset(ref, e);
            }
            if (MP_operand_invariance(v) == 2 && dbr) bv_reset(dbr, vid);
        }
    }
    if (c->shared) return;
    const int r = c->reference->first ? coordinate_id_of(c->reference->first) : -1;
    const int s = c->reference->second ? coordinate_id_of(c->reference->second) : -1;
    LoopBusyVectors& busy = loop_busy_vectors(region);
    auto add = [](Record* slot, int id) {
        if (slot && id >= 0) bv_set(static_cast<Bvd*>(slot), id);
    };
    auto drop = [](Record* slot, int id) {
        if (slot && id > 0) bv_reset(static_cast<Bvd*>(slot), id);
    };
    if (c->store) {
        Gen* place = exit->begin_marker();
        Gen* start = place;
        Lgs* element = rebuild_reference(c->reference, &place);
        place_gen(kStore, g->type, g->flags, &place, element, v);
        or_gen_sets(exit, as_gen(start->link), place);
        add(exit->ref, vid);
        drop(exit->dbr, vid);
        add(exit->def, e);
        for (int id : {r, s}) {
            add(exit->ref, id);
            drop(exit->dbr, id);
        }
        add(region->def, vid);
        add(region->box, vid);
        add(region->box, r);
        add(region->box, s);
        if (!MP_region_defines(region, e) && region->def) bv_reset(static_cast<Bvd*>(region->def), e);
        for (int id : {vid, r, s}) add(busy.busy_in_loop, id);
    } else {
        Oud* pre = region->back_target;
        Gen* place = MP_oud_insert_point(pre);
        Gen* start = place;
        Lgs* element = rebuild_reference(c->reference, &place);
        place_gen(kLoad, g->type, g->flags, &place, v, element);
        or_gen_sets(pre, as_gen(start->link), place);
        add(pre->def, vid);
        add(pre->box, vid);
        if (vid > 0) add(pre->dbr, vid);
        add(pre->ref, e);
        drop(pre->dbr, e);
        add(pre->box, e);
        for (int id : {r, s}) {
            add(pre->ref, id);
            drop(pre->dbr, id);
        }
        add(region->ref, vid);
        if (!MP_region_references(region, e) && region->ref) bv_reset(static_cast<Bvd*>(region->ref), e);
        add(busy.busy_in_loop, vid);
    }
}

// ---- the pass ------------------------------------------------------------------------

namespace {

struct ElementGroup {
    Lgs* reference;
    int id;
    std::vector<AegtCandidate*> members;
    bool clash = false;
};

bool same_element(Lgs* a, Lgs* b) {
    return a->kind == b->kind && a->type == b->type && a->base() == b->base() &&
           a->displacement == b->displacement && MP_same_operand(a->first, b->first) &&
           MP_same_operand(a->second, b->second) && MP_same_operand(a->third, b->third) &&
           a->mode == b->mode;
}

}  // namespace

void MP_aegt() {
    note_placeholder_call("MP_aegt");
    Scr* region = current_region();
    if (!region || !region->parent || region->first_child || !region->back_target) return;
    if ((mpa_switches().mpa_unit_mask & 0x20) || current().cid_overflow) return;
    Oud* pre = region->back_target;
    if (pre->successor_count != 1 || !pre->def || !pre->ref || !pre->dbr || !pre->box) return;
    Oud* target = MP_scr_exit_oud(region);
    if (!target) return;
    Oud* from = nullptr;
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link))
            if (s->target == target) from = b;
    if (!from) return;
    int fbudget = 0, ibudget = 0;
    MP_aegt_register_budget(region, &fbudget, &ibudget);
    if (fbudget < 0 || ibudget < 0) return;

    ScratchCell* saved = scratch_cursor();
    Invariance inv{region, region_definitions(region), {}, false, {}};
    inv.collect_writes();
    std::vector<ElementGroup> groups;
    each_region_gen(region, [&](Gen* g, Oud* b) {
        Lgs* l = nullptr;
        if (g->opcode == kLoad && Invariance::is_lgs(g->operand(2))) l = static_cast<Lgs*>(g->operand(2));
        if (g->opcode == kStore && Invariance::is_lgs(g->operand(1))) l = static_cast<Lgs*>(g->operand(1));
        if (!l || l->type != g->type || type_weight(g->type) != 1 || !inv.address(l, 0)) return;
        // Array elements only: a scalar is invariant movement's.
        auto* array = static_cast<il::Var*>(l->base());
        if (!(array->shape_flags & il::kShapeArray)) return;
        // A pointer may reach a target or an array whose address was taken.
        if (array->flags & (il::var_flag::kTarget | il::var_flag::kAdref)) return;
        // Every iteration that ends at the exit passes the gen.
        if (!dominates(b, from)) return;
        auto* c = new AegtCandidate{};
        c->id = coordinate_id_of(l);
        c->reference = l;
        c->gen = g;
        c->block = b;
        c->store = g->opcode == kStore ? 1 : 0;
        ElementGroup* group = nullptr;
        for (ElementGroup& x : groups)
            if (same_element(x.reference, l)) group = &x;
        if (!group) {
            groups.push_back(ElementGroup{l, c->id, {}, false});
            group = &groups.back();
        }
        group->members.push_back(c);
    });
    // A group is left alone when another gen of the loop reads or writes the
    // element or storage that may overlap it: another address of the same
    // array, an alias, or an unknown effect.
    Bvd* d = new_bvd(length());
    Bvd* r = new_bvd(length());
    each_region_gen(region, [&](Gen* g, Oud*) {
        if (MP_is_pseudo_gen(g)) return;
        bool known = MP_gen_def_ref(g, d, r);
        for (ElementGroup& x : groups) {
            bool member = false;
            for (AegtCandidate* c : x.members) member |= c->gen == g;
            if (member) continue;
            if (!known || meets(d, x.id) || meets(r, x.id)) x.clash = true;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* o = g->operand(i);
                if (o && il::is_lgs_kind(o->kind) && static_cast<Lgs*>(o)->base() == x.reference->base())
                    x.clash = true;
                // Storage reached through a pointer or a computed address.
                if (o && il::is_lgs_kind(o->kind) && !is(static_cast<Lgs*>(o)->base(), il::kind::kVar))
                    x.clash = true;
                if (o == x.reference->base()) x.clash = true;
            }
        }
    });
    Oud* exit = nullptr;
    for (ElementGroup& x : groups) {
        if (x.clash || x.id < 2) continue;
        int& budget = il::type_in_class(x.reference->type, il::type_class::kReal | il::type_class::kComplex)
                          ? fbudget
                          : ibudget;
        if (budget <= 0) continue;
        bool stores = false;
        for (AegtCandidate* c : x.members) stores |= c->store != 0;
        if (stores && !exit) {
            exit = target->predecessor_count == 1 ? target : split_exit_edge(from, target);
            if (!exit || !exit->def || !exit->ref || !exit->dbr || !exit->box) {
                exit = nullptr;
                continue;
            }
        }
        --budget;
        Record* scalar = new_scalar(x.reference->type);
        if (current().cid_overflow) break;  // the scalar has no id of its own
        bool load_placed = false, store_placed = false;
        for (AegtCandidate* c : x.members) {
            c->scalar = scalar;
            bool& placed = c->store ? store_placed : load_placed;
            c->shared = placed ? 1 : 0;
            placed = true;
        }
        for (AegtCandidate* c : x.members) MP_aegt_replace_reference(c, exit, region);
    }
    for (ElementGroup& x : groups)
        for (AegtCandidate* c : x.members) delete c;
    restore_scratch_cursor(saved);
    MP_apply_loop_bitvectors();
}

}  // namespace rzq::opt
