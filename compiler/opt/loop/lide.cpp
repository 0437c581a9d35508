// Lide: in an innermost loop, an integer definition that is the only one of
// its variable in the loop goes when nothing reads its value, or when it
// stores the constant the variable already holds on entry (the loop's
// reads then take the constant). The AoIP rewrite follows.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/if_opt.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_restructure.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

struct Effect {
    bool defines = false, references = false;
};
Effect effect_on(Gen* g, int id) {
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    Bvd* ref = borrow_scratch_bvd();
    MP_dflow_gen(g, def, ref, nullptr);
    const Effect answer{bv_test(def, id), bv_test(ref, id)};
    restore_scratch_cursor(saved);
    return answer;
}

// How many gens of the loop's blocks read each id, counted when first asked
// for and kept while lide changes gens.
struct ReadCounts {
    bool counted = false;
    std::vector<int> readers;
    void add(Gen* x, int delta) {
        ScratchCell* saved = scratch_cursor();
        Bvd* def = borrow_scratch_bvd();
        Bvd* ref = borrow_scratch_bvd();
        MP_dflow_gen(x, def, ref, nullptr);
        for (int w = 0; w < ref->words(); ++w)
            for (int j = 0; ref->bits()[w] && j < 32; ++j)
                if (ref->bits()[w] & (0x80000000u >> j)) {
                    const auto id = static_cast<std::size_t>(w) * 32 + static_cast<std::size_t>(j);
                    if (readers.size() <= id) readers.resize(id + 1);
                    readers[id] += delta;
                }
        restore_scratch_cursor(saved);
    }
    // A gen of the blocks other than g reads the id.
    bool read_elsewhere(const std::vector<Oud*>& members, Gen* g, int id) {
        if (!counted) {
            readers.clear();
            for (Oud* m : members)
                for (Gen* x = gen_of(m->begin); x && x != m->end; x = gen_of(x->link)) add(x, 1);
            counted = true;
        }
        const int n = static_cast<std::size_t>(id) < readers.size() ? readers[static_cast<std::size_t>(id)] : 0;
        return n - (effect_on(g, id).references ? 1 : 0) > 0;
    }
};

bool examined(Gen* g) {
    if (MP_is_pseudo_gen(g) || g->opcode >= il::op::kFirstMachineOpcode) return false;
    const auto flags = il::opcode_property_table[g->opcode].flags;
    if (flags & (il::opflag::kCall | il::opflag::kControl)) return false;
    return il::is_integer_type(g->type) && is_variable(g->operand(1));
}

// Every read of the variable in the blocks is a plain source operand of a
// gen that is no call: a constant can take its place.
bool plain_reads_only(Record* variable, Oud* const* blocks, int count) {
    for (int i = 0; i < count; ++i) {
        Oud* b = blocks[i];
        const ReplaceCounts all = MP_replace_operand_uses(variable, variable, gen_of(b->begin), b->end, 0);
        int plain = 0;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall) continue;
            for (int k = 2; k <= il::operand_count(g->opcode); ++k)
                if (g->operand(k) == variable) ++plain;
        }
        if (all.found != plain) return false;
    }
    return true;
}

// The unit's call gens, listed when first asked for: the regions lide
// changes hold no call, so the list stays what a scan would find.
struct UnitCalls {
    bool listed = false;
    std::vector<Gen*> gens;
    bool reach(Record* variable) {
        if (!listed) {
            gens = MP_call_gens(current_pud()->first_block);
            listed = true;
        }
        return MP_reached_by_calls(variable, gens);
    }
};

bool lide_region(Scr* s, bool trace, UnitCalls& calls) {
    // A call's reads and writes through its arguments are not all in the
    // vectors: loops with calls are left alone.
    if (s->call_flags != 0) return false;
    for (Oud* b = s->first_member; b; b = b->next_in_region)
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            if (il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall) return false;
    MP_collect_inductions(s);
    const RegionInductions& inductions = region_inductions();
    if (!inductions.preheader || !s->box) return false;
    std::vector<Oud*> members;
    for (Oud* b = s->first_member; b; b = b->next_in_region) members.push_back(b);
    ReadCounts reads;
    bool changed = false;
    for (Oud* b : members) {
        if (!b->begin || !b->end) continue;
        for (Gen* g = gen_of(b->begin->link); g && g != b->end; g = gen_of(g->link)) {
            if (!examined(g)) continue;
            Record* v = g->operand(1);
            const int id = coordinate_id_of(v);
            if (id <= 0 || id >= static_cast<int>(inductions.definitions.size()) ||
                inductions.definitions[static_cast<std::size_t>(id)] != 1 || induction_id_visible_outside(id) ||
                shares_storage(v) ||
                (v->kind == il::kind::kVar && (il::var_storage_group(static_cast<il::Var*>(v)) != 2 ||
                                               equivalence_member(static_cast<il::Var*>(v)))) ||
                calls.reach(v))
                continue;
            const bool read_elsewhere = reads.read_elsewhere(members, g, id);
            bool done = false;
            if (!read_elsewhere && !bv_test(static_cast<Bvd*>(s->box), id)) {
                if (trace)
                    std::printf("+++ change Lide-I  cont-gen -> %8.8x\n",
                                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)));
                done = true;
            } else if (!(mpa_switches().mpa_unit_mask & 0x01) && g->opcode == kMove) {
                // Lide-II: the variable holds this constant on entry already.
                std::int64_t entry = 0, value = 0;
                Record* c = g->operand(2);
                if (c && c->type == v->type && integer_constant_value(c, value) &&
                    MP_entry_constant(inductions.preheader, v, entry) && entry == value &&
                    plain_reads_only(v, members.data(), static_cast<int>(members.size()))) {
                    for (Oud* m : members) MP_replace_operand_uses(v, c, gen_of(m->begin), m->end, 0);
                    reads.counted = false;
                    if (trace)
                        std::printf("+++ change Lide-II %8.8x -> %8.8x  and cont-gen -> %8.8x\n",
                                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(v)),
                                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c)),
                                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)));
                    done = true;
                }
            }
            if (!done) continue;
            if (reads.counted) reads.add(g, -1);
            MP_gen_to_cont(g);
            if (reads.counted) reads.add(g, 1);
            if (b->def) bv_reset(static_cast<Bvd*>(b->def), id);
            changed = true;
        }
    }
    if (changed) MP_scr_compute_summaries(s);
    return changed;
}

}  // namespace

void MP_lide(il::Pud* unit) {
    note_placeholder_call("MP_lide");
    const std::uint32_t mask = mpa_switches().mpa_extra_mask;
    // The region set-up it needs is the MPA one.
    if (!unit || !unit->first_block || phase_mode() != 0 || (mask & 0x05)) return;
    if (il::current_compile_unit() && (il::current_compile_unit()->flag_word & 0x40)) return;
    // The summaries must describe the gens as they are now.
    MP_rebuild_flow_and_dataflow(unit, false);
    auto* root = static_cast<Scr*>(unit->region_root);
    if (!root) return;
    bool changed = false;
    UnitCalls calls;
    for_each_scr_postorder(root, [&](Scr* s) {
        if (s->parent && s->back_target && !s->first_child) changed |= lide_region(s, (mask & 0x02) != 0, calls);
    });
    region_inductions().region = nullptr;
    if (changed) MP_fold_constant_branches();
    MP_aoip_rewrite(unit);
}

}  // namespace rzq::opt
