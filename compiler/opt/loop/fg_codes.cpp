// The fg codes of storage references (MPA's last step): in every region,
// innermost first, the references of one coordinate id along the region's
// straight chain of blocks that go through the same index variable between
// two of its induction steps get codes from their displacements, so that
// equal codes may name the same storage and different codes cannot.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/lgs_groups.h"
#include "opt/loop/induction.h"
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

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
Lgs* as_lgs(Record* r) { return r && il::is_lgs_kind(r->kind) ? static_cast<Lgs*>(r) : nullptr; }
bool is_var_or_prg(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }
unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }
int value_size(const Lgs* l) { return il::is_type_code(l->type) ? il::type_property_table[l->type].size : 0; }

template <class F>
void each_gen(const std::vector<Oud*>& blocks, F f) {
    for (Oud* b : blocks)
        for (Gen* g = gen_of(b->begin); g; g = g == b->end ? nullptr : gen_of(g->link)) f(g);
}

// Every storage reference a gen uses, argument lists included.
template <class F>
void each_reference(Gen* g, F f) {
    const int n = il::operand_count(g->opcode);
    for (int i = 1; i <= n; ++i) {
        Record* o = g->operand(i);
        if (Lgs* l = as_lgs(o)) f(l);
        if (o && o->kind == il::kind::kAad)
            for (Record* e = static_cast<il::Aad*>(o)->words[0]; e; e = e->link)
                if (Lgs* l = as_lgs(static_cast<il::Aae*>(e)->value)) f(l);
    }
}

// A reference of a group, or the induction step of `variable` after the
// group's last reference through it.
struct Entry {
    Lgs* lgs = nullptr;
    Record* index = nullptr;
    Record* second = nullptr;
    Gen* step = nullptr;
    std::uint8_t code = 0;
};

struct Group {
    int id = 0;
    std::vector<Entry> entries;
};

class RegionCodes {
public:
    explicit RegionCodes(Scr* s) : region_(s), blocks_(region_blocks(s)) {}

    void run() {
        const int length = current().glgbit_length;
        def_ = new_bvd(length);
        each_gen(blocks_, [&](Gen* g) { MP_dflow_gen(g, def_, nullptr, nullptr); });
        each_gen(blocks_, [](Gen* g) { each_reference(g, [](Lgs* l) { lgs_alternate_group_byte(l) = 0; }); });
        forget_partial_ids();
        // Something the region writes has no id: no address operand is known steady.
        if (def_->flags & bvd_flag::kUntracked) return;
        if (region_->parent) MP_collect_inductions(region_);
        collect();
        for (Group& g : groups_) assign(g);
        if (mpa_switches().mpa_general_dump_mask & 0x10) dump();
        region_inductions().region = nullptr;
    }

private:
    // An id with coded and uncoded references loses its codes.
    void forget_partial_ids() {
        std::vector<int> coded, uncoded;
        auto note = [](std::vector<int>& v, int id) {
            for (int x : v)
                if (x == id) return;
            v.push_back(id);
        };
        each_gen(blocks_, [&](Gen* g) {
            each_reference(g, [&](Lgs* l) { note(lgs_group_byte(l) ? coded : uncoded, lgs_coordinate_id(l)); });
        });
        for (int id : uncoded) {
            bool mixed = false;
            for (int x : coded) mixed = mixed || x == id;
            if (!mixed) continue;
            each_gen(blocks_, [&](Gen* g) {
                each_reference(g, [&](Lgs* l) {
                    if (lgs_coordinate_id(l) == id) lgs_group_byte(l) = 0;
                });
            });
        }
    }

    // The blocks from the region's first member on while each has one
    // successor, its chain successor, that has no other predecessor.
    std::vector<Oud*> chain() const {
        std::vector<Oud*> c;
        for (Oud* b = region_->first_member; b && c.size() < blocks_.size(); b = next_block(b)) {
            c.push_back(b);
            Oud* n = next_block(b);
            if (b->successor_count != 1 || !n || !has_edge(b, n) || n->predecessor_count != 1 || !region_contains(region_, n))
                break;
        }
        return c;
    }

    bool steady(Record* r, bool induction_allowed) const {
        if (!r) return true;
        if (!is_var_or_prg(r) || coordinate_id_of(r) < 0) return false;
        return !bv_test(def_, coordinate_id_of(r)) || (induction_allowed && region_->parent && MP_find_induction(r));
    }

    Group& group_of(int id) {
        for (Group& g : groups_)
            if (g.id == id) return g;
        groups_.push_back(Group{id, {}});
        return groups_.back();
    }

    void collect() {
        for (Oud* b : chain())
            for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
                if (MP_is_pseudo_gen(g)) continue;
                if (InductionVar* iv = step_of(g)) mark_step(g, iv->variable);
                const int n = il::operand_count(g->opcode);
                for (int i = 1; i <= n; ++i)
                    if (Lgs* l = as_lgs(g->operand(i))) take(l);
            }
    }

    InductionVar* step_of(Gen* g) const {
        if (!region_->parent) return nullptr;
        for (InductionVar* iv : region_inductions().variables)
            if (iv->increment == g && !iv->base) return iv;
        return nullptr;
    }

    void mark_step(Gen* g, Record* variable) {
        for (Group& group : groups_)
            for (std::size_t i = group.entries.size(); i-- > 0;)
                if (!group.entries[i].step && group.entries[i].index == variable) {
                    Entry marker;
                    marker.index = variable;
                    marker.step = g;
                    group.entries.insert(group.entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, marker);
                    break;
                }
    }

    void take(Lgs* l) {
        const std::uint8_t fg = lgs_group_byte(l);
        if (!lgs_groupable(l) || l->third || (l->flag_byte & 0x02) || (fg != 0 && (fg < 100 || fg > 149))) return;
        if (fg) values_present_ = true;
        if (coordinate_id_of(l) < 0 || !steady(l->second, false) || !steady(l->first, true)) return;
        Entry e;
        e.lgs = l;
        e.index = l->first;
        e.second = l->second;
        group_of(lgs_coordinate_id(l)).entries.push_back(e);
    }

    // The longest run of references through one index between its steps
    // (the first longest; among index variables the first one) takes codes:
    // those of its value size and second operand whose displacements differ
    // from the first's by whole values, so that different codes never name
    // overlapping storage.
    void assign(Group& g) {
        struct Run {
            Record* index;
            int length = 0, best = 0;
            std::size_t start = 0, best_start = 0;
        };
        std::vector<Run> runs;
        for (std::size_t i = 0; i < g.entries.size(); ++i) {
            const Entry& e = g.entries[i];
            Run* run = nullptr;
            for (Run& r : runs)
                if (r.index == e.index) run = &r;
            if (!run) {
                if (e.step) continue;
                runs.push_back(Run{e.index});
                run = &runs.back();
            }
            if (e.step) {
                run->length = 0;
                continue;
            }
            if (run->length++ == 0) run->start = i;
            if (run->length > run->best) {
                run->best = run->length;
                run->best_start = run->start;
            }
        }
        const Run* chosen = nullptr;
        for (const Run& r : runs)
            if (!chosen || r.best > chosen->best) chosen = &r;
        if (!chosen || chosen->best == 0) return;
        const Entry& first = g.entries[chosen->best_start];
        const int size = value_size(first.lgs);
        if (size <= 0) return;
        for (std::size_t i = chosen->best_start; i < g.entries.size(); ++i) {
            Entry& e = g.entries[i];
            if (e.index != first.index) continue;
            if (e.step) break;
            const std::int64_t apart = static_cast<std::int64_t>(e.lgs->displacement) - first.lgs->displacement;
            if (value_size(e.lgs) != size || e.second != first.second || e.lgs->link != first.lgs->link ||
                apart % size != 0)
                continue;
            e.code = lgs_displacement_group(e.lgs->displacement);
            (values_present_ ? lgs_alternate_group_byte(e.lgs) : lgs_group_byte(e.lgs)) = e.code;
        }
    }

    void dump() const {
        std::FILE* out = il::error_stream();
        for (std::size_t k = 0; k < groups_.size(); ++k) {
            const Group& g = groups_[k];
            std::fprintf(out, "%#x: coordinate=%d, next=%#x, lgs_t=%#x\n", address(&g), g.id,
                         k + 1 < groups_.size() ? address(&groups_[k + 1]) : 0u,
                         g.entries.empty() ? 0u : address(g.entries.data()));
            for (const Entry& e : g.entries)
                std::fprintf(out, "%#x:(%#x, %#x, %#x),inv(gen:%#x,bo:%#x),id=%d,lgs=%#x\n", address(&e),
                             address(e.second), address(e.index),
                             e.lgs ? static_cast<unsigned>(e.lgs->displacement) : 0u, address(e.step),
                             e.step ? address(e.index) : 0u, e.code, address(e.lgs));
        }
    }

    Scr* region_;
    std::vector<Oud*> blocks_;
    Bvd* def_ = nullptr;
    std::vector<Group> groups_;
    bool values_present_ = false;
};

}  // namespace

void MPA_setfg() {
    note_placeholder_call("MPA_setfg");
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (effective_level(u) == 0 || !u->first_block) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        if (!current().cid_overflow && phase_mode() == 0) {
            MP_rebuild_flow_and_dataflow(u, false);
            for_each_scr_postorder(static_cast<Scr*>(u->region_root), [](Scr* s) {
                if (s->first_member) RegionCodes(s).run();
            });
        }
        if (mpa_switches().mpa_general_dump_mask & 0x20) lgs_group_dump_unit(u->first_block);
        MP_save_unit_state(u);
    }
}

}  // namespace rzq::opt
