#include "opt/fma_packing.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/constants.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/flow_graph.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;

namespace {

namespace opc {
inline constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kMax = 21, kMin = 22, kAnd = 48, kOr = 49;
}

// MPB mask bits read here.
namespace mpb_bit {
inline constexpr std::uint32_t kPassOff = 0x100000, kPackingOff = 0x200000, kMessages = 0x800000,
                               kRepellingOff = 0x2000000, kReshapingOff = 0x4000000,
                               kReshapingForRestricted = 0x8000000;
}

bool is_kind(const Record* r, int k) { return r && r->kind == k; }
bool is_std(const Record* r) { return is_kind(r, il::kind::kStd); }
il::Std* as_std(Record* r) { return static_cast<il::Std*>(r); }
unsigned hex_of(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu); }
const char* opname(int opcode) { return il::opcode_property_table[opcode & 0x3ff].name; }

bool every_iteration(const Oud* b) { return (b->optimizer_word & oud_flag2::kDominatesExits) != 0; }

// The one block outside the region that its exits lead to, when every
// predecessor of that block lies in the region.
Oud* scr_exit_oud(Scr* s) {
    Oud* found = nullptr;
    for (auto* e = static_cast<Eol*>(s->exits); e; e = static_cast<Eol*>(e->link)) {
        if (!e->block) continue;
        for (auto* c = static_cast<Isd*>(e->block->successors); c; c = static_cast<Isd*>(c->link)) {
            Oud* t = c->target;
            if (!t || il::scr_has_block(s, t)) continue;
            if (found && found != t) return nullptr;
            found = t;
        }
    }
    if (!found) return nullptr;
    for (auto* p = static_cast<Ipd*>(found->predecessors); p; p = static_cast<Ipd*>(p->link))
        if (!il::scr_has_block(s, p->source)) return nullptr;
    return found;
}

Gen* next_real_in(Oud* b, Gen* g) {
    for (Record* r = g->link; r && r != b->end && r->kind == il::kind::kGen; r = r->link)
        if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) return static_cast<Gen*>(r);
    return nullptr;
}
Gen* prev_real_in(Oud* b, Gen* g) {
    Gen* p = MP_prev_real_gen(g);
    return p && p != b->begin_marker() ? p : nullptr;
}

class Packer {
public:
    Packer(Pud* unit, Scr* s) : unit_(unit), region_(s), sw_(mpa_switches()) {}

    void run() {
        const std::uint32_t mask = sw_.mpb_mask;
        const bool eval = MP_loop_allows_eval(unit_, region_) != 0;
        // No option word sets the unit's reshaping restriction.
        const bool restricted = false;
        reshape_ = eval && !(mask & mpb_bit::kReshapingOff) && (!restricted || (mask & mpb_bit::kReshapingForRestricted));
        packing_ = !(mask & mpb_bit::kPackingOff);
        repel_ = eval && !(mask & mpb_bit::kRepellingOff);
        for (Oud* b = region_->first_member; b; b = b->next_in_region) {
            const bool all = every_iteration(b);
            for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end && r->kind == il::kind::kGen;) {
                auto* g = static_cast<Gen*>(r);
                Record* next = r->link;
                if (repel_ && g->opcode == opc::kStore && repellable_type(g->type)) {
                    Gen* before = gen_previous(g);
                    if (repel(g, b)) {
                        r = before ? before->link : b->begin->link;
                        continue;
                    }
                }
                if (all && !MP_is_pseudo_gen(g)) {
                    switch (g->opcode) {
                        case opc::kAdd:
                            if (packing_) pack(g, b);
                            if (reshape_) {
                                // G moves back among the gens it reshapes: the walk goes on after its old place.
                                Record* after = g->link;
                                if (reshape_sum(g, b)) {
                                    r = after;
                                    continue;
                                }
                            }
                            break;
                        case opc::kSub: case opc::kMax: case opc::kMin: case opc::kAnd: case opc::kOr:
                            if (packing_) pack(g, b);
                            break;
                        case opc::kMult:
                            if (packing_) pack(g, b);
                            if (reshape_ && sw_.fma_opt) distribute(g, b);
                            break;
                        default: break;
                    }
                    next = g->link;
                }
                r = next;
            }
            if (b == region_->last_member) break;
        }
    }

private:
    // t = a op b; x = MOVE t  ->  x = x op b (or a op x but for SUB).
    void pack(Gen* g, Oud* b) {
        Record* t = g->operand(1);
        Gen* m = next_real_in(b, g);
        if (!m || m->opcode != opc::kMove || m->operand(2) != t) return;
        if (!is_std(t) || as_std(t)->use_count != 1 || g->operand(2) == t || g->operand(3) == t) return;
        Record* x = m->operand(1);
        if (!(is_kind(x, il::kind::kVar) || is_kind(x, il::kind::kPrg)) || coordinate_id_of(x) < 1) return;
        if (g->operand(2) != x && !(g->operand(3) == x && g->opcode != opc::kSub)) return;
        g->operand(1) = x;
        MP_delete_gen(m, nullptr, 1);
        as_std(t)->use_count = 0;
        if (sw_.mpb_mask & mpb_bit::kMessages)
            std::fprintf(stderr, "!opt-msg: mpa: Packing move (gen = 0x%x)\n", hex_of(g));
    }

    // A single-use STD defined by a gen of the opcode and of the type, or null.
    static Gen* single_use_def(Record* r, int opcode, il::ValueTypeCode type) {
        if (!is_std(r) || as_std(r)->use_count != 1) return nullptr;
        Gen* d = as_std(r)->definition();
        return d && d->opcode == opcode && d->type == type ? d : nullptr;
    }

    // A product: a single-use STD defined by a MULT none of whose sources
    // is an untracked variable.
    static Gen* product(Record* r, il::ValueTypeCode type) {
        Gen* m = single_use_def(r, opc::kMult, type);
        if (!m) return nullptr;
        for (int i = 2; i <= 3; ++i) {
            Record* o = m->operand(i);
            if ((is_kind(o, il::kind::kVar) || is_kind(o, il::kind::kPrg)) && coordinate_id_of(o) < 0) return nullptr;
        }
        return m;
    }

    // The real gen before the product m, past the single-use loads of its sources.
    static Gen* before_product(Oud* b, Gen* m) {
        Gen* p = prev_real_in(b, m);
        while (p && p->opcode == opc::kLoad && single_use_std(p->operand(1)) &&
               (m->operand(2) == p->operand(1) || m->operand(3) == p->operand(1)))
            p = prev_real_in(b, p);
        return p;
    }

    // r = S + E with S = (..(P1 + P2) + ..) + Pn, each P a product and E a
    // variable, a constant or a loaded value: E is added to P1 first, so
    // that every addition has a product operand. The pattern's gens stand
    // next to each other: P1, P2, their sum, each further product and its
    // sum, the load of E, G.
    bool reshape_sum(Gen* g, Oud* b) {
        const il::ValueTypeCode type = g->type;
        Record* s = nullptr;
        Record* e = nullptr;
        for (int i = 2; i <= 3 && !s; ++i) {
            if (single_use_def(g->operand(i), opc::kAdd, type)) {
                s = g->operand(i);
                e = g->operand(5 - i);
            }
        }
        if (!s || !e) return false;
        Gen* load = nullptr;
        if (is_std(e)) {
            load = single_use_def(e, opc::kLoad, type);
            if (!load || !load->operand(2) || !il::is_lgs_kind(load->operand(2)->kind)) return false;
        } else if (!(is_kind(e, il::kind::kVar) || is_kind(e, il::kind::kPrg) || is_kind(e, il::kind::kCnt))) {
            return false;
        }
        Gen* at = prev_real_in(b, g);
        if (load) {
            if (at != load) return false;
            at = prev_real_in(b, load);
        }
        // Down the chain from the topmost addition to the innermost.
        Gen* top = as_std(s)->definition();
        Gen* add = top;
        Gen* p1 = nullptr;
        int p1_slot = 0;
        for (;;) {
            if (at != add) return false;
            Gen* inner = nullptr;
            Gen* m = nullptr;
            for (int i = 2; i <= 3 && !inner; ++i) {
                Gen* x = single_use_def(add->operand(i), opc::kAdd, type);
                Gen* y = product(add->operand(5 - i), type);
                if (x && y) {
                    inner = x;
                    m = y;
                }
            }
            if (inner) {
                if (prev_real_in(b, add) != m) return false;
                at = before_product(b, m);
                add = inner;
                continue;
            }
            Gen* a = product(add->operand(2), type);
            Gen* c = product(add->operand(3), type);
            if (!a || !c || a == c) return false;
            // P2 right before the sum, P1 right before P2's loads.
            Gen* later = prev_real_in(b, add);
            if (later != a && later != c) return false;
            p1 = later == a ? c : a;
            if (before_product(b, later) != p1) return false;
            p1_slot = p1 == a ? 2 : 3;
            break;
        }
        Record* r = g->operand(1);
        if (load) MP_move_gen_after(load, gen_previous(p1));
        MP_move_gen_after(g, p1);
        Record* product1 = add->operand(p1_slot);
        g->operand(1) = s;
        g->operand(2) = product1;
        g->operand(3) = e;
        s->link = g;
        add->operand(p1_slot) = s;
        top->operand(1) = r;
        if (is_std(r)) r->link = top;
        report(g);
        return true;
    }

    // A constant, or a tracked variable the region does not define.
    bool invariant(const Record* r) {
        if (is_kind(r, il::kind::kCnt)) return true;
        if (!(is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg))) return false;
        int id = coordinate_id_of(r);
        if (id < 1) return false;
        auto* def = static_cast<Bvd*>(region_->def);
        return def && !(def->flags & bvd_flag::kUntracked) && !bv_test(def, id);
    }

    void report(Gen* g) {
        if (il::type_in_class(g->type, il::type_class::kReal) && !(sw_.mpb_mask & mpb_bit::kReshapingForRestricted))
            MP_issue_opt_message_at_gen(8209, g, nullptr);
        if (sw_.fma_msg)
            std::fprintf(stderr, "!opt-msg: mpa: %s(0x%x) : done conversion for generating fmadd : line %d in %s\n",
                         opname(g->opcode), hex_of(g), MP_gen_line(g), MP_gen_file_name(g));
    }

    // r = (s2 + p) * q with p and q invariant  ->  c = p * q; s = s2 * q; r = s + c.
    void distribute(Gen* m, Oud* b) {
        Record* s = nullptr;
        Record* q = nullptr;
        for (int i = 2; i <= 3; ++i) {
            Record* o = m->operand(i);
            if (is_std(o) && !s) s = o;
            else if (!is_std(o) && !q) q = o;
        }
        if (!s || !q || as_std(s)->use_count != 1 || !invariant(q)) return;
        Gen* a = as_std(s)->definition();
        if (!a || a != prev_real_in(b, m) || a->type != m->type) return;
        if (a->opcode != opc::kAdd && a->opcode != opc::kSub) return;
        Record* s2 = nullptr;
        Record* p = nullptr;
        int s2_slot = 0;
        for (int i = 2; i <= 3; ++i) {
            Record* o = a->operand(i);
            if (is_std(o) && !s2) {
                s2 = o;
                s2_slot = i;
            } else if (!is_std(o) && !p) {
                p = o;
            }
        }
        if (!s2 || !p || !invariant(p)) return;
        if (a->opcode == opc::kSub && s2_slot != 2) return;
        report(m);
        il::Std* c = il::new_std(m->type);
        MP_make_gen_from_template(opc::kMult, m->type, c, p, q, a, kBefore);
        c->use_count = 1;
        const int sum = a->opcode;
        a->opcode = opc::kMult;
        a->operand(2) = s2;
        a->operand(3) = q;
        m->opcode = static_cast<std::int16_t>(sum);
        m->operand(2) = s;
        m->operand(3) = c;
        gen_mark_byte(m) |= kGenDistributed;
    }

    bool repellable_type(il::ValueTypeCode t) const {
        return t == il::type::kR4 || (t == il::type::kR8 && sw_.processor_class_switch == '1');
    }

    template <class F>
    void each_region_gen(F&& f) {
        std::vector<Scr*> work{region_};
        while (!work.empty()) {
            Scr* x = work.back();
            work.pop_back();
            for (Scr* c = x->first_child; c; c = static_cast<Scr*>(c->link)) work.push_back(c);
            for (Oud* b = x->first_member; b; b = b->next_in_region) {
                for (Record* g = b->begin ? b->begin->link : nullptr; g && g != b->end && g->kind == il::kind::kGen;
                     g = g->link)
                    if (!MP_is_pseudo_gen(static_cast<Gen*>(g)) && !f(static_cast<Gen*>(g))) return;
                if (b == x->last_member) break;
            }
        }
    }

    // The gen's address operand: a LOAD's source, a STORE's target.
    static Record* address_of(Gen* g) { return g->opcode == opc::kLoad ? g->operand(2) : g->operand(1); }

    static bool single_use_std(Record* r) { return is_std(r) && as_std(r)->use_count == 1; }

    // v = w op u with w (either source for ADD) the single-use result of `load`.
    static Record* other_of_sum(Gen* sum, Record* w) {
        if (sum->operand(2) == w) return sum->operand(3);
        if (sum->opcode == opc::kAdd && sum->operand(3) == w) return sum->operand(2);
        return nullptr;
    }

    // s(k) = s(k) + u with k invariant: accumulated in a PRG, stored after the loop.
    bool repel(Gen* s, Oud* b) {
        auto* r = static_cast<il::Lgs*>(s->operand(1));
        if (!r || !il::is_lgs_kind(r->kind) || coordinate_id_of(r) < 0) return false;
        Record* v = s->operand(2);
        if (!single_use_std(v)) return false;
        Gen* a = as_std(v)->definition();
        if (!a || (a->opcode != opc::kAdd && a->opcode != opc::kSub)) return false;
        Gen* l = nullptr;
        Record* w = nullptr;
        for (int i = 2; i <= 3 && !l; ++i) {
            Record* o = a->operand(i);
            if (!single_use_std(o) || (i == 3 && a->opcode != opc::kAdd)) continue;
            Gen* d = as_std(o)->definition();
            if (d && d->opcode == opc::kLoad && MP_same_operand(d->operand(2), r)) {
                l = d;
                w = o;
            }
        }
        if (!l || MP_address_varies_in_region(r, region_)) return false;
        Record* u = other_of_sum(a, w);
        if (!u) return false;
        const int id = coordinate_id_of(r);
        Gen* l2 = nullptr;
        Gen* s2 = nullptr;
        Record* last_address = nullptr;
        int loads = 0, stores = 0;
        bool ok = true;
        ScratchCell* saved = scratch_cursor();
        Bvd* def = borrow_scratch_bvd();
        Bvd* ref = borrow_scratch_bvd();
        each_region_gen([&](Gen* g) {
            if (g == s || g == l) return true;
            clear_bvd(def, current().glgbit_length);
            clear_bvd(ref, current().glgbit_length);
            MP_dflow_gen(g, def, ref, nullptr);
            if ((def->flags & bvd_flag::kUntracked) || (ref->flags & bvd_flag::kUntracked)) return ok = false;
            Record* touched = il::operand_count(g->opcode) >= 1 ? address_of(g) : nullptr;
            const bool same_base = touched && il::is_lgs_kind(touched->kind) && touched->link == r->link;
            if (!bv_test(def, id) && !bv_test(ref, id) && !same_base) return true;
            if (g->opcode != opc::kLoad && g->opcode != opc::kStore) return ok = false;
            if (MP_same_operand(address_of(g), r)) return ok = false;
            last_address = address_of(g);
            if (g->opcode == opc::kLoad) {
                ++loads;
                l2 = g;
            } else {
                ++stores;
                s2 = g;
            }
            return true;
        });
        restore_scratch_cursor(saved);
        if (!ok || loads != 1 || stores != 1) return false;
        auto* other = static_cast<il::Lgs*>(last_address);
        if (!MP_same_operand(l2->operand(2), last_address) || other->link != r->link) return false;
        if (!MP_address_varies_in_region(static_cast<il::Lgs*>(s2->operand(1)), region_)) return false;
        if (!single_use_std(l2->operand(1)) || !single_use_std(s2->operand(2))) return false;
        Gen* a2 = as_std(s2->operand(2))->definition();
        if (!a2 || (a2->opcode != opc::kAdd && a2->opcode != opc::kSub) || !other_of_sum(a2, l2->operand(1)))
            return false;
        Oud* entry = region_->back_target;
        Oud* exit = scr_exit_oud(region_);
        // The accumulator starts at zero before the loop.
        Record* h = MP_new_prg(v->type);
        MP_make_gen_from_template(opc::kMove, a->type, h, il::zero_constant(a->type), nullptr,
                                  MP_oud_insert_point(entry), kAfter);
        a->operand(1) = h;
        a->operand(2) = h;
        a->operand(3) = u;
        as_std(v)->use_count = 0;
        as_std(w)->use_count = 0;
        il::Std* loaded = il::new_std(l->type);
        l->operand(1) = loaded;
        loaded->link = l;
        loaded->use_count = 1;
        MP_move_gen_after(l, exit->begin_marker());
        il::Std* d = il::new_std(a->type);
        Gen* add = MP_make_gen_from_template(opc::kAdd, a->type, d, h, loaded, l, kAfter);
        d->use_count = 1;
        MP_move_gen_after(s, add);
        s->operand(2) = d;
        update_vectors(h, entry, exit, b, l, add, s);
        MP_issue_opt_message_at_gen(8208, a, nullptr);
        if (sw_.mpb_mask & mpb_bit::kMessages) std::fprintf(stderr, "!opt-msg: mpa: Repelling add-gen (0x%x)\n", hex_of(a));
        return true;
    }

    static void set_id(Record* vector, int id) {
        if (vector && id >= 0) bv_set(static_cast<Bvd*>(vector), id);
    }

    void update_vectors(Record* h, Oud* entry, Oud* exit, Oud* b, Gen* l, Gen* add, Gen* s) {
        const int id = coordinate_id_of(h);
        set_id(entry->box, id);
        set_id(entry->def, id);
        set_id(entry->dbr, id);
        if (exit->def && exit->ref) {
            ScratchCell* saved = scratch_cursor();
            Bvd* def = borrow_scratch_bvd();
            Bvd* ref = borrow_scratch_bvd();
            MP_dflow_gen(s, def, nullptr, nullptr);
            MP_bv_or(static_cast<Bvd*>(exit->def), def);
            for (Gen* g : {l, add, s}) {
                clear_bvd(ref, current().glgbit_length);
                MP_dflow_gen(g, nullptr, ref, nullptr);
                MP_bv_or(static_cast<Bvd*>(exit->ref), ref);
            }
            restore_scratch_cursor(saved);
        }
        if (b->def && b->ref && b->dbr) MP_block_local_sets(b);
        for (Oud* m = region_->first_member; m; m = m->next_in_region) {
            set_id(m->box, id);
            if (m == region_->last_member) break;
        }
        for (Scr* x = region_; x; x = x->parent) {
            set_id(x->def, id);
            set_id(x->ref, id);
        }
    }

    Pud* unit_;
    Scr* region_;
    const MpaSwitches& sw_;
    bool reshape_ = false, packing_ = false, repel_ = false;
};

}  // namespace

std::uint32_t& gen_mark_byte(Gen* g) { return g->phase_words[0]; }

int MP_address_varies_in_region(il::Lgs* r, Scr* s) {
    if (!r) return 0;
    if (is_std(r->second) || is_std(r->first) || is_std(r->third)) return 1;
    int ids[3];
    int n = 0;
    bool all_constant = true;
    for (Record* part : {r->first, r->second, r->third}) {
        if (!part) continue;
        if (!is_kind(part, il::kind::kCnt)) all_constant = false;
        if (is_kind(part, il::kind::kVar) || is_kind(part, il::kind::kPrg)) ids[n++] = coordinate_id_of(part);
    }
    if (all_constant || n == 0) return 0;
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    int varies = 0;
    std::vector<Scr*> work{s};
    while (!work.empty() && !varies) {
        Scr* x = work.back();
        work.pop_back();
        for (Scr* c = x->first_child; c; c = static_cast<Scr*>(c->link)) work.push_back(c);
        for (Oud* b = x->first_member; b && !varies; b = b->next_in_region) {
            for (Record* g = b->begin ? b->begin->link : nullptr; g && g != b->end && !varies; g = g->link) {
                if (MP_is_pseudo_gen(static_cast<Gen*>(g))) continue;
                clear_bvd(def, current().glgbit_length);
                MP_dflow_gen(static_cast<Gen*>(g), def, nullptr, nullptr);
                for (int i = 0; i < n; ++i)
                    if (ids[i] < 0 || bv_test(def, ids[i]) || (def->flags & bvd_flag::kUntracked)) varies = 1;
            }
            if (b == x->last_member) break;
        }
    }
    restore_scratch_cursor(saved);
    return varies;
}

void MP_pack_loads_stores(Scr* region) {
    const MpaSwitches& sw = mpa_switches();
    if (!region || (sw.mpb_mask & mpb_bit::kPassOff)) return;
    if (!region->back_target || !scr_exit_oud(region)) return;
    Packer(current_pud(), region).run();
}

}  // namespace rzq::opt
