// The Load-Store step of MPB: each region's block chain in depth-first order,
// the type check of loads and stores, and the replacement of loads and stores
// of register-homed variables by moves from and to their home registers.
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_check.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Var;

namespace {

constexpr std::uint8_t kHomedRegister = 0x80;  // Prg::flags
constexpr int kFence = 606;

std::unordered_set<const Var*>& candidate_marks() {
    static std::unordered_set<const Var*> marks;
    return marks;
}
bool marked(const Var* v) { return candidate_marks().count(v) != 0; }
void mark(const Var* v) { candidate_marks().insert(v); }

bool excluded_candidate_type(int t) { return t == 0 || (t >= 12 && t <= 14) || (t >= 17 && t <= 26); }
bool excluded_pairing_type(int t) { return t == 0 || (t >= 12 && t <= 14) || (t >= 17 && t <= 24); }

bool has(const Var* v, std::uint32_t bit) { return (v->flags & bit) != 0; }
bool address_taken(const Var* v) { return has(v, il::var_flag::kAdref); }
bool initialised(const Var* v) { return (v->layout_flags & il::var_layout::kInitialised) != 0; }
bool automatic(const Var* v) { return il::var_storage_group(v) == 2; }
bool equivalenced(const Var* v) { return equivalence_member(v); }
bool homed(const Var* v) { return has(v, il::var_flag::kRegisterHomed); }

bool counted(const Gen* g) {
    return g->opcode != mop::kSid && g->opcode != mop::kNoopt && g->opcode != mop::kCont &&
           g->opcode != mop::kEfu;
}

// A base-relative or static reference with a valid coordinate id.
il::Lgs* tracked_reference(Record* r, bool base_relative_only) {
    if (!r) return nullptr;
    if (r->kind != il::kind::kBxd && (base_relative_only || r->kind != il::kind::kAxd)) return nullptr;
    const int id = coordinate_id_of(r);
    if (id == 0 || id == -1) return nullptr;
    return static_cast<il::Lgs*>(r);
}

// The tests every base shares: register variables, a third operand, type
// descriptors and constants.
bool unusable_base(const Record* base, const il::Lgs* ref) {
    return !base || base->kind == mkind::kRegister || ref->third || base->kind == il::kind::kTed ||
           base->kind == mkind::kConstant;
}

bool region_has_fence(il::Scr* region) {
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link))
            if (g->opcode == kFence) return true;
    return false;
}

void drop_reference_uses(const il::Lgs* ref) {
    for (Record* r : {ref->first, ref->second})
        if (r && r->kind == mkind::kTemp && static_cast<il::Std*>(r)->use_count > 0)
            --static_cast<il::Std*>(r)->use_count;
}

}  // namespace

void MPB_chain_region_blocks(il::Scr* region) {
    Oud* entry = region->first_member;
    if (!entry) return;
    std::unordered_set<const Oud*> visited{entry};
    std::vector<Oud*> chain;
    // Each frame: a block and the successor edge to look at next.
    std::vector<std::pair<Oud*, Isd*>> stack{{entry, static_cast<Isd*>(entry->successors)}};
    while (!stack.empty()) {
        Isd*& edge = stack.back().second;
        if (!edge) {
            stack.pop_back();
            continue;
        }
        Oud* s = edge->target;
        edge = static_cast<Isd*>(edge->link);
        if (!s || !visited.insert(s).second) continue;
        if (s->region != region && (s->flags & kOudRegionStop)) continue;
        if (s->region == region) chain.push_back(s);
        // The walk keeps its own stack: a path of any length is chained.
        stack.emplace_back(s, static_cast<Isd*>(s->successors));
    }
    // Members the walk cannot reach (behind a stop block, as a block an EXIT
    // from an inner loop reaches) stay, in their former order.
    for (Oud* b = entry->next_in_region; b; b = b->next_in_region)
        if (b->region == region && visited.insert(b).second) chain.push_back(b);
    Oud* last = entry;
    for (Oud* b : chain) {
        last->next_in_region = b;
        last = b;
    }
    last->next_in_region = nullptr;
    region->last_member = last;
}

void MPB_clear_var_marks(il::Scr*) { candidate_marks().clear(); }

bool mpb_load_store_candidate_mark(const il::Var* variable) { return marked(variable); }

void MPB_pair_loads_stores(il::Scr* region) {
    const bool fence = region_has_fence(region);
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
            if (g->opcode != mop::kLoad && g->opcode != mop::kStore) continue;
            il::Lgs* ref = tracked_reference(g->operand(g->opcode == mop::kLoad ? 2 : 1), false);
            if (!ref) continue;
            Record* base = ref->base();
            Var* v = base && base->kind == il::kind::kVar ? static_cast<Var*>(base) : nullptr;
            bool acceptable;
            if (unusable_base(base, ref)) {
                acceptable = false;
            } else if (v && homed(v)) {
                acceptable = !has(v, il::var_flag::kA);
            } else if (v && (has(v, il::var_flag::kA) || has(v, il::var_flag::kT) || equivalenced(v) ||
                             automatic(v) || excluded_pairing_type(v->type) || address_taken(v) ||
                             initialised(v))) {
                acceptable = false;
            } else {
                acceptable = !fence;
            }
            if (!v) continue;
            if (!acceptable) {
                mark(v);
                continue;
            }
            const int vt = v->type, rt = ref->type;
            if (homed(v)) {
                const bool same_class = (il::type_in_class(vt, 0x04) && il::type_in_class(rt, 0x04)) ||
                                        (il::type_in_class(vt, 0x08) && il::type_in_class(rt, 0x08));
                if (vt != rt && !same_class) mark(v);
            } else {
                Record* value = g->operand(g->opcode == mop::kLoad ? 1 : 2);
                const int gt = value ? value->type : g->type;
                if (gt != rt || rt != vt) mark(v);
            }
        }
    }
}

bool MPB_base_eligible(il::Scr* region, Record* base, il::Lgs* ref) {
    const MpbSwitches& sw = mpb_switches();
    Var* v = base && base->kind == il::kind::kVar ? static_cast<Var*>(base) : nullptr;
    if (v && homed(v)) return !has(v, il::var_flag::kA) && !marked(v);
    if (v && (has(v, il::var_flag::kA) || has(v, il::var_flag::kT) || equivalenced(v) || automatic(v) ||
              excluded_candidate_type(v->type) || marked(v) || mpb_memory_restriction()))
        return false;
    if (sw.second_o && region->first_child) return false;
    if (v && (address_taken(v) || excluded_candidate_type(v->type) || initialised(v))) return false;
    return !unusable_base(base, ref);
}

Record* MPB_find_home_register(il::Var* variable, il::Lgs* ref) {
    il::Pud* unit = current_pud();
    Oud* entry = unit ? unit->first_block : nullptr;
    if (!entry) return nullptr;
    for (Gen* g = entry->begin_marker(); g; g = as_gen(g->link)) {
        if (g->opcode != mop::kStore) continue;
        Record* r = g->operand(1);
        if (!r || r->kind != il::kind::kBxd) continue;
        auto* home = static_cast<il::Lgs*>(r);
        if (home->base() != variable || home->displacement != ref->displacement) continue;
        Record* source = g->operand(2);
        return source && source->kind == mkind::kRegister ? source : nullptr;
    }
    return nullptr;
}

void MPB_collect_memory_refs(il::Scr* region) {
    il::Pud* unit = current_pud();
    if (!unit) return;
    MpbUnitFacts& facts = mpb_unit_facts(unit);
    if (mpb_switches().off[6]) {
        facts.memory_homes_kept = true;
        return;
    }
    Oud* entry = unit->first_block;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        Gen* next = nullptr;
        for (Gen* g = b->begin_marker(); g; g = next) {
            next = as_gen(g->link);
            if (!counted(g)) continue;
            ++facts.gen_count;
            const bool load = g->opcode == mop::kLoad;
            if (!load && g->opcode != mop::kStore) continue;
            il::Lgs* ref = tracked_reference(g->operand(load ? 2 : 1), true);
            if (!ref || !ref->base() || ref->base()->kind != il::kind::kVar) continue;
            auto* v = static_cast<Var*>(ref->base());
            if (!homed(v) || !MPB_base_eligible(region, v, ref)) continue;
            if (il::is_real_type(g->type)) {
                facts.memory_homes_kept = true;
                continue;
            }
            if (!load && b == entry) continue;
            Record* home = MPB_find_home_register(v, ref);
            if (!home) {
                facts.memory_homes_kept = true;
                continue;
            }
            static_cast<il::Prg*>(home)->flags |= kHomedRegister;
            if (load) {
                Record* result = g->operand(1);
                Gen* m = MPB_move_into(g, result, home, true);
                m->type = g->type;
                if (result && result->kind == mkind::kTemp) result->link = m;
            } else {
                Gen* m = MPB_move_into(g, home, g->operand(2), false);
                m->type = g->type;
            }
            drop_reference_uses(ref);
            il::unlink_gen(g);
        }
    }
}

}  // namespace rzq::opt
