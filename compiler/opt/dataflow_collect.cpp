// Data-flow collection: reference weights, coordinate ids and unit sets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/placeholders.h"
#include "opt/storage_areas.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

int& collection_mode() {
    static int mode = 32;
    return mode;
}

bool& drop_switch() {
    static bool drop = false;
    return drop;
}

namespace {

constexpr int kWeightCap = 0x7fff;

int add_weight(int weight, int w) {
    if (weight < 0) return weight;
    long sum = static_cast<long>(weight) + w;
    return sum > kWeightCap ? kWeightCap : static_cast<int>(sum);
}

bool skipped_unit(const Pud* u) { return u->unit_kind == 2 || u->unit_kind == 7; }

// What the weighing found per unit: its storage references and its PRGs.
struct UnitRefs {
    Pud* unit;
    std::vector<il::Lgs*> references;
    std::unordered_set<const il::Lgs*> referenced;  // the members of references
    std::vector<il::Prg*> prgs;
};
std::vector<UnitRefs>& unit_refs() {
    static std::vector<UnitRefs> refs;
    return refs;
}
// Where each unit's entry is in unit_refs().
std::unordered_map<const Pud*, std::size_t>& unit_refs_index() {
    static std::unordered_map<const Pud*, std::size_t> index;
    return index;
}
void clear_unit_refs() {
    unit_refs().clear();
    unit_refs_index().clear();
}
UnitRefs& refs_of(Pud* u) {
    auto [at, added] = unit_refs_index().try_emplace(u, unit_refs().size());
    if (added) unit_refs().push_back(UnitRefs{u, {}, {}, {}});
    return unit_refs()[at->second];
}

bool never_tracked(const il::Var* v) {
    const MpaSwitches& s = mpa_switches();
    if (v->area_kind == il::area_kind::kSp || v->area_kind == il::area_kind::kFp) return true;
    if (v->flags & (il::var_flag::kVolatile | il::var_flag::kNeverTracked)) return true;
    int type = v->descriptor ? v->descriptor->type : 0;
    if (il::type_in_class(type, il::type_class::kComplex) && (v->flags & il::var_flag::kComplexUnsafe))
        return true;
    if (s.lap && il::type_in_class(type, il::type_class::kReal | il::type_class::kComplex) &&
        (!(v->flag_byte & il::kVarByteFlagMade) || (s.mpa_extra_mask & 0x20)))
        return true;
    // COMMON and EQUIVALENCE members: the storage areas decide (after weighing).
    return false;
}

bool area_member(const il::Var* v) { return common_member(v) || equivalence_member(v); }

bool volatile_var(const Record* r) {
    return r && r->kind == il::kind::kVar && (static_cast<const il::Var*>(r)->flags & il::var_flag::kVolatile);
}

void weigh(Pud* unit, Record* r, int w);

void weigh_lgs(Pud* unit, il::Lgs* l, int w) {
    UnitRefs& refs = refs_of(unit);
    int own = static_cast<std::int16_t>(l->field16);
    if (refs.referenced.insert(l).second) {
        refs.references.push_back(l);
        own = 0;
        Record* base = l->base();
        if (volatile_var(l->first) || volatile_var(l->second) || volatile_var(l->third)) own = -1;
        if (base && base->kind == il::kind::kVar && static_cast<il::Var*>(base)->coordinate_id == -1)
            own = -1;
        if (base && base->kind == il::kind::kVar && never_tracked(static_cast<il::Var*>(base))) own = -1;
    }
    l->field16 = static_cast<std::uint16_t>(static_cast<std::int16_t>(add_weight(own, w)));
    weigh(unit, l->base(), w);
    weigh(unit, l->first, w);
    weigh(unit, l->second, w);
    weigh(unit, l->third, w);
    weigh(unit, l->fourth_operand(), w);
}

// The variables weighed in this collection (some are on no unit's list).
std::unordered_set<il::Var*>& weighed_vars() {
    static std::unordered_set<il::Var*> vars;
    return vars;
}

void weigh(Pud* unit, Record* r, int w) {
    if (!r) return;
    switch (r->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(r);
            v->coordinate_id = static_cast<std::int16_t>(add_weight(v->coordinate_id, w));
            weighed_vars().insert(v);
            return;
        }
        case il::kind::kPrg: {
            auto* p = static_cast<il::Prg*>(r);
            p->coordinate_id = static_cast<std::int16_t>(add_weight(p->coordinate_id, w));
            if (!(p->flags & il::prg_flag::kR)) {
                p->flags |= il::prg_flag::kR;
                refs_of(unit).prgs.push_back(p);
            }
            return;
        }
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            weigh_lgs(unit, static_cast<il::Lgs*>(r), w);
            return;
        case il::kind::kEsd:
            for (auto* e = static_cast<il::Esd*>(r); e && e->kind == il::kind::kEsd;
                 e = static_cast<il::Esd*>(e->link)) {
                // Setup 3 holds an immediate value, not a record.
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != il::esd_entry::kImmediate) weigh(unit, e->entries()[i].operand, w);
                if (!(e->flags & 0x08)) break;
            }
            return;
        case il::kind::kAad:
            for (Record* x : static_cast<il::Aad*>(r)->words) weigh(unit, x, w);
            return;
        case il::kind::kAae:
            for (Record* e = r; e && e->kind == il::kind::kAae; e = e->link) weigh(unit, static_cast<il::Aae*>(e)->value, w);
            return;
        case il::kind::kTed: weigh(unit, static_cast<il::Ted*>(r)->size, w); return;
        case il::kind::kCtd:
            weigh(unit, static_cast<il::Ctd*>(r)->first, w);
            weigh(unit, static_cast<il::Ctd*>(r)->second, w);
            return;
        default: return;
    }
}

il::Scr* block_region(Oud* b) {
    return b->region && b->region->kind == il::kind::kScr ? static_cast<il::Scr*>(b->region) : nullptr;
}

}  // namespace

void MP_weigh_references() {
    clear_unit_refs();
    weighed_vars().clear();
    std::unordered_set<const il::Var*> listed;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        u->call_weight = 0;
        for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link)) {
            v->coordinate_id = static_cast<std::int16_t>(never_tracked(v) ? -1 : 0);
            listed.insert(v);
        }
        for (il::Prg* p = u->prgs; p; p = static_cast<il::Prg*>(p->link)) {
            p->coordinate_id = 0;
            p->flags &= static_cast<std::uint8_t>(~il::prg_flag::kR);
        }
        refs_of(u);
        if (phase_mode() != 1) MP_mark_reg_candidates_dataflow(u);
    }
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        for (Oud* b = u->first_block; b; b = next_block(b)) {
            il::Scr* s = block_region(b);
            if (!s) continue;
            int w = s->level >= 15 ? kWeightCap : 1 << s->level;
            for (Record* x = b->begin; x && x->kind == il::kind::kGen; x = x->link) {
                auto* g = static_cast<Gen*>(x);
                if (dflow_entry(g->opcode).dflow_class == 0) continue;
                const int n = il::operand_count(g->opcode);
                for (int i = 1; i <= n; ++i) weigh(u, g->operand(i), w);
                if ((g->opcode == 96 || g->opcode == 352) && n >= 2 && g->operand(2)) {
                    Record* c = g->operand(2);
                    Pud* callee = c->kind == il::kind::kPud   ? static_cast<Pud*>(c)
                                  : c->kind == il::kind::kSed ? static_cast<il::Sed*>(c)->unit
                                                              : nullptr;
                    if (callee) callee->call_weight = add_weight(callee->call_weight, w);
                }
            }
        }
    }
    // A variable on no unit's list (the compile unit's named temporaries)
    // gets no id: its word would keep a weight that another operand's id
    // may equal.
    for (il::Var* v : weighed_vars())
        if (!listed.count(v)) v->coordinate_id = -1;
    weighed_vars().clear();
    for (UnitRefs& r : unit_refs()) {
        int a = r.unit->call_weight;
        if (a <= 0) continue;
        for (il::Var* v = r.unit->variables; v; v = static_cast<il::Var*>(v->link))
            if (v->coordinate_id > 0) v->coordinate_id = static_cast<std::int16_t>(add_weight(v->coordinate_id, a));
        for (il::Lgs* l : r.references) {
            int own = static_cast<std::int16_t>(l->field16);
            if (own > 0) l->field16 = static_cast<std::uint16_t>(add_weight(own, a));
        }
    }
}

// COMMON and EQUIVALENCE members that the storage areas leave untracked,
// with their storage references.
void MP_untrack_unplaced_members() {
    for (UnitRefs& r : unit_refs()) {
        for (il::Var* v = r.unit->variables; v; v = static_cast<il::Var*>(v->link))
            if (area_member(v) && !MP_area_member_trackable(v)) v->coordinate_id = -1;
    }
    MP_settle_area_groups();
    for (UnitRefs& r : unit_refs()) {
        for (il::Lgs* l : r.references) {
            Record* base = l->base();
            if (base && base->kind == il::kind::kVar && static_cast<il::Var*>(base)->coordinate_id == -1)
                l->field16 = static_cast<std::uint16_t>(-1);
        }
    }
}

namespace {

// A sizing candidate: a tracked operand with the weight collection gave it.
struct Candidate {
    Record* operand;
    int weight;
    int priority;
    long order;  // the order of adding
};

int type_priority(int type) {
    switch (type) {
        case 24: return 4;
        case 3: case 4: case 29: case 30: return 3;
        case 9: case 10: case 11: case 28: return 2;
        case 1: case 2: case 12: case 13: case 14: case 15: case 16: case 25: case 26: return 1;
        default: return 0;
    }
}

int operand_type(const Record* r) {
    if (r->kind == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(r);
        return v->descriptor ? v->descriptor->type : 0;
    }
    return r->type;
}

// The candidate list by descending weight: among equal weights above 1 by
// descending priority, then the newest first; among weights of 1 the newest
// first. Sorted when read after adds.
class CandidateList {
public:
    void add(Record* operand, int weight) {
        list_.push_back(Candidate{operand, weight, type_priority(operand_type(operand)), next_++});
        sorted_ = false;
    }
    const std::vector<Candidate>& items() const {
        if (!sorted_) {
            std::sort(list_.begin(), list_.end(), [](const Candidate& a, const Candidate& b) {
                if (a.weight != b.weight) return a.weight > b.weight;
                if (a.weight > 1 && a.priority != b.priority) return a.priority > b.priority;
                return a.order > b.order;
            });
            sorted_ = true;
        }
        return list_;
    }
    bool empty() const { return list_.empty(); }

private:
    mutable std::vector<Candidate> list_;
    mutable bool sorted_ = true;
    long next_ = 0;
};

void fail_candidate(const Candidate& c) {
    std::fprintf(il::error_stream(), "%s,%d:invalid zly-bo(%#x)\n", "rzqjdopn", 1721,
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.operand) & 0xffffffffu));
    il::backend_internal_error(0x420001);
}

bool valid_candidate(const Record* r) {
    switch (r->kind) {
        case il::kind::kVar: case il::kind::kPrg: case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
        case 248:
            return true;
        default:
            return false;
    }
}

int round4(int n) { return (n + 3) / 4 * 4; }

// The maximum vector length in bytes for the compile unit's block count.
int maximum_bytes() {
    long blocks = 0;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u))
        for (Oud* b = u->first_block; b; b = next_block(b)) ++blocks;
    if (blocks < 5000) return 1024;
    if (blocks < 6500) return 768;
    if (blocks < 10000) return 512;
    if (blocks < 20000) return 128;
    if (blocks < 30000) return 64;
    if (blocks < 40000) return 32;
    return 16;
}

struct Sizing {
    int max_bytes = 1024;
    int limit = 8191;
    bool overflow = false;
};

// The wanted vector length of the current unit (before rounding and caps).
int unit_estimate(Pud* u, int length, const Sizing& z) {
    if (u->unit_kind == 2 || u->unit_kind == 7) return length;
    const MpaSwitches& s = mpa_switches();
    if (!mp_unit_options(u).openmp && !s.mpa_high_level && !s.cid_sizing_switch && collection_mode() != 0)
        return length * collection_mode() / 16;
    long B = 0, C = 0;
    auto* root = static_cast<il::Scr*>(u->region_root);
    for (il::Scr* r = root ? il::next_scr_node(0, root) : nullptr; r; r = il::next_scr_node(0, r)) {
        int d = 1;
        for (Oud* m = r->first_member; m; m = m->next_in_region) ++d;
        B += static_cast<long>(d) * (r->level + 1) * 2;
        C += d;
    }
    if (B < 1) B = 1;
    if (C < 1) C = 1;
    long G = 0, K = 0;
    bool seen = false;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        if (seen) ++K;
        for (Record* x = b->begin ? b->begin->link : nullptr; x && x != b->end; x = x->link) {
            ++G;
            seen = true;
        }
    }
    long e = B / C * length + K / 20 + G / 80 + 1;
    return e > z.max_bytes ? z.max_bytes : static_cast<int>(e);
}

// Ids for the candidates from after `first`: one range of single operands
// (its storage references each with an id of their own), the PRG range on
// the next byte boundary, and the vector length with room for later PRGs.
void assign_ids(const CandidateList& list, int first, Pud* unit, Sizing& z) {
    CurrentUnit& cu = current();
    const MpaSwitches& s = mpa_switches();
    if (s.mpa_reserve_dump == 3)
        for (const Candidate& c : list.items())
            std::printf("zly-bo(%#x):ojtp:(%#x):  %#x %#x\n", static_cast<unsigned>(c.weight),
                        static_cast<unsigned>(c.operand->kind), static_cast<unsigned>(c.priority),
                        static_cast<unsigned>(c.weight));
    for (const Candidate& c : list.items())
        if (!valid_candidate(c.operand)) fail_candidate(c);
    const int start = first + 1;
    // Ids run from `start` and never past the limit.
    const int room = z.limit - start + 1 > 0 ? z.limit - start + 1 : 0;
    const int count = static_cast<int>(list.items().size());
    const int taken = count < room ? count : room;
    cu.bvals_num = cu.bvale_num = 0;
    cu.bvgrs_num = cu.bvgre_num = start <= z.limit ? start : z.limit;
    int next = start;
    // An operand left without an id is untracked; a PRG, which is always
    // tracked, takes the catch-all id.
    for (int i = 0; i < count; ++i) {
        Record* r = list.items()[i].operand;
        set_coordinate_id(r, i < taken ? next++ : r->kind == il::kind::kPrg ? 0 : -1);
    }
    if (taken < count) z.overflow = true;
    cu.bvgre_num = taken ? next - 1 : (first < z.limit ? first : z.limit);
    int ids_end = cu.bvgre_num;
    int byte_boundary = (ids_end + 8) / 8 * 8;
    cu.bvgns_num = cu.bvgne_num = byte_boundary < z.limit ? byte_boundary : z.limit;
    // Room for later PRGs: the unit's own span, grown by the estimate.
    int own = (cu.bvgne_num - first + 8) / 8;
    int wanted = phase_mode() == 1 || !unit ? own : unit_estimate(unit, own, z);
    if (wanted < own) wanted = own;
    long top_id = static_cast<long>(first) + static_cast<long>(round4(wanted)) * 8 - 1;
    if (top_id < cu.bvgne_num) top_id = cu.bvgne_num;
    if (top_id > z.limit) top_id = z.limit;
    cu.bvmxn_num = static_cast<int>(top_id);
    int length = round4((cu.bvmxn_num + 8) / 8);
    if (length > z.max_bytes) length = z.max_bytes;
    cu.glgbit_length = cu.algbit_length = length;
    if (cu.bvmxn_num > length * 8 - 1) cu.bvmxn_num = length * 8 - 1;
    if (s.mpa_reserve_dump == 2) {
        char name[256] = "==== Global of unit ====";
        if (unit && unit->name) il::copy_spelling_text(name, unit->name);
        std::printf("! OPT MESSAGE. Coordinate id setting in %s\n", name);
        const std::pair<const char*, int> lines[] = {
            {"!real situation:bvals_num    ", cu.bvals_num}, {"!real situation:bvale_num    ", cu.bvale_num},
            {"!real situation:bvgrs_num    ", cu.bvgrs_num}, {"!real situation:bvgre_num    ", cu.bvgre_num},
            {"!real situation:bvgns_num    ", cu.bvgns_num}, {"!reserve think:bvmxn_num     ", cu.bvmxn_num},
            {"!real situation:algbit_length", cu.algbit_length}, {"!reserve think :glgbit_length", cu.glgbit_length},
        };
        for (const auto& l : lines) std::printf("%s:%8.8x\n", l.first, static_cast<unsigned>(l.second));
    }
}

void ensure_states() {
    il::Cud* cud = il::current_compile_unit();
    MpUnitState* whole = unit_state_of(cud);
    if (!whole) whole = new_unit_state(cud);
    // The pointer flag only ever grows within a compile: a later collection
    // that finds no pointer keeps the earlier, more careful answer.
    whole->flags &= ~state_flag::kGlobalRangeSet;
    whole->cid_overflow = 0;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        MpUnitState* st = unit_state_of(u);
        if (!st) st = new_unit_state(u);
        st->flags &= ~state_flag::kGlobalRangeSet;
        st->cid_overflow = 0;
    }
}

// The unit's candidates: its weighted variables, storage references and
// PRGs; the weight moves into the candidate and the id word is cleared.
void collect_unit(CandidateList& list, Pud* u) {
    const bool mpb = phase_mode() == 1;
    for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link)) {
        if (v->coordinate_id > 0) list.add(v, v->coordinate_id);
        v->coordinate_id = -1;  // unreferenced: untracked
    }
    UnitRefs& refs = refs_of(u);
    for (il::Lgs* l : refs.references) {
        int w = static_cast<std::int16_t>(l->field16);
        if (w > 0) list.add(l, w);
        l->field16 = static_cast<std::uint16_t>(-1);
    }
    for (il::Prg* p : refs.prgs) {
        int w = mpb ? ((p->flags & 0x80) ? 0x7fff : 0x7ffe) : p->coordinate_id;
        list.add(p, w > 0 ? w : 1);
        p->coordinate_id = 0;
    }
    for (il::Prg* p = u->prgs; p; p = static_cast<il::Prg*>(p->link))
        if (!(p->flags & il::prg_flag::kR)) p->coordinate_id = 0;
}

}  // namespace

// Coordinate ids by weight, ids 0 and 1 kept for the catch-all and the
// pointer targets: per unit (the per-unit state switch) each unit's range,
// with room for the PRGs its passes make later, follows the previous unit's,
// so that no id is shared by operands of two units (module and host
// variables are seen by several); else the compile unit shares one
// numbering. Every unit's vectors get the longest length, so a caller's and
// a callee's vectors always combine whole.
void MP_size_coordinate_ids() {
    MpaSwitches& s = mpa_switches();
    CurrentUnit& cu = current();
    cu.bvals_num = cu.bvale_num = cu.bvgrs_num = cu.bvgre_num = cu.bvgns_num = cu.bvgne_num = 0;
    cu.bvmxn_num = 31;
    cu.algbit_length = 1;
    cu.glgbit_length = 4;
    Sizing z;
    z.max_bytes = maximum_bytes();
    const int most = z.max_bytes * 8 - 1;
    z.limit = s.coordinate_id_limit == 0 || s.coordinate_id_limit > most ? most : s.coordinate_id_limit;
    il::Cud* cud = il::current_compile_unit();
    ensure_states();
    MpUnitState* whole = unit_state_of(cud);
    whole->global_s = whole->global_e = 0;
    whole->glgbit_length = 0;
    auto store = [](MpUnitState* st) {
        CurrentUnit& c = current();
        st->alias_st = static_cast<std::int16_t>(c.bvals_num);
        st->alias_en = static_cast<std::int16_t>(c.bvale_num);
        st->bvgrs_nm = static_cast<std::int16_t>(c.bvgrs_num);
        st->bvgre_nm = static_cast<std::int16_t>(c.bvgre_num);
        st->bvgns_nm = static_cast<std::int16_t>(c.bvgns_num);
        st->bvgne_nm = static_cast<std::int16_t>(c.bvgne_num);
        st->algbit_length = static_cast<std::int16_t>(c.algbit_length);
        st->glgbit_length = static_cast<std::int16_t>(c.glgbit_length);
        st->bvmxn_nm = static_cast<std::int16_t>(c.bvmxn_num);
        if (c.bvgre_num >= c.bvgrs_num && c.bvgre_num > 0) st->flags |= state_flag::kGlobalRangeSet;
    };
    int longest = 0;
    int first = 1;
    if (s.per_unit_state) {
        for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
            CandidateList list;
            collect_unit(list, u);
            z.overflow = false;
            assign_ids(list, first, u, z);
            first = cu.bvmxn_num;
            MpUnitState* st = unit_state_of(u);
            store(st);
            st->cid_overflow = z.overflow;
            st->unit_memory_bvd = nullptr;
            if (cu.glgbit_length > longest) longest = cu.glgbit_length;
        }
    } else {
        CandidateList list;
        for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) collect_unit(list, u);
        z.overflow = false;
        assign_ids(list, first, nullptr, z);
        for (MpUnitState* st = state_chain(); st; st = st->next) {
            store(st);
            st->cid_overflow = z.overflow;
        }
        longest = cu.glgbit_length;
    }
    for (MpUnitState* st = state_chain(); st; st = st->next)
        if (st != whole) st->glgbit_length = st->algbit_length = static_cast<std::int16_t>(longest);
    unit_state_lengths_changed();
    cu.glgbit_length = longest;
    if (s.mpa_reserve_dump == 10) MP_reserve_dump(0);
}

void MP_reserve_dump(int flag) {
    auto block = [](MpUnitState* st) {
        std::printf("%s\n", "!  glgbit_l   bvmxn_nm   global_s   global_e   alias_st   alias_en");
        std::printf("! %9.8x%11.8x%11.8x%11.8x%11.8x%11.8x\n", static_cast<unsigned>(st->glgbit_length),
                    static_cast<unsigned>(st->bvmxn_nm), static_cast<unsigned>(st->global_s),
                    static_cast<unsigned>(st->global_e), static_cast<unsigned>(st->alias_st),
                    static_cast<unsigned>(st->alias_en));
        std::printf("%s\n", "!  alias_tb   alias_ts   bvgrs_nm   bvgre_nm   bvgns_nm   bvgne_nm");
        std::printf("! %9.8x%11.8x%11.8x%11.8x%11.8x%11.8x\n",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(st->aliasbvd_tbl) & 0xffffffffu),
                    static_cast<unsigned>(st->alias_ts), static_cast<unsigned>(st->bvgrs_nm),
                    static_cast<unsigned>(st->bvgre_nm), static_cast<unsigned>(st->bvgns_nm),
                    static_cast<unsigned>(st->bvgne_nm));
        std::printf("! Occurred_set_coordinate_id is %d\n", (st->flags & state_flag::kGlobalRangeSet) ? 1 : 0);
        std::printf("! Exist_cid_overflow is %d\n", st->cid_overflow);
        std::printf("! Uses_pointers is %d\n", (st->flags & state_flag::kUsesPointers) ? 1 : 0);
    };
    MpUnitState* whole = unit_state_of(il::current_compile_unit());
    std::printf("!++GLOBAL++ OPT MESSAGE. Coordinate id cost.\n");
    if (whole) block(whole);
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        MpUnitState* st = unit_state_of(u);
        if (!st) continue;
        char name[256] = "";
        if (u->name) il::copy_spelling_text(name, u->name);
        std::printf("!: %s :: OPT MESSAGE. Coordinate id info.\n", name);
        block(st);
        if (flag != 1 || u->unit_kind == 2 || u->unit_kind == 7) continue;
        int blocks = 0, gens = 0, regions = 0, last_d = 0, sum_d = 0;
        long nested = 0;
        for (Oud* b = u->first_block; b; b = next_block(b)) {
            bool any = false;
            for (Record* x = b->begin ? b->begin->link : nullptr; x && x != b->end; x = x->link) {
                ++gens;
                any = true;
            }
            blocks += any;
        }
        auto* root = static_cast<il::Scr*>(u->region_root);
        for (il::Scr* r = root ? il::next_scr_node(0, root) : nullptr; r; r = il::next_scr_node(0, r)) {
            int d = 1;
            for (Oud* m = r->first_member; m; m = m->next_in_region) ++d;
            ++regions;
            last_d = d;
            sum_d += d;
            nested += static_cast<long>(d) * (r->level + 1) * 2;
        }
        long reserve = nested ? nested * st->glgbit_length / (sum_d ? sum_d : 1) : st->glgbit_length * 13 / 10;
        const std::pair<const char*, long> lines[] = {
            {"! oud num        :", blocks}, {"! gen num        :", gens}, {"! std num        :", 0},
            {"! scr num      :", regions},  {"! inv num      :", last_d}, {"! inv sum      :", sum_d},
            {"! inv_m_nest   :", nested},   {"! reserve    :", reserve},
        };
        for (const auto& l : lines) std::printf("%s:%8.8x\n", l.first, static_cast<unsigned>(l.second));
    }
}

namespace {

void add_var(Bvd* set, il::Var* v) { bv_mark(set, v->coordinate_id); }

bool small_or_character(const il::Var* v) {
    int t = v->descriptor ? v->descriptor->type : 0;
    return t == il::type::kI1 || t == il::type::kI2 || t == il::type::kI4 || t == il::type::kChar;
}

}  // namespace

// Both steps at once whatever the mode; the alias table is the storage areas'.
void MP_collect_unit_sets(int) {
    CurrentUnit& cu = current();
    const int length = cu.glgbit_length;
    if (length == 0) return;
    // Own variables first: internal units read their hosts'.
    Bvd* exposed_all = new_bvd(length);
    Bvd* common_members = new_bvd(length);
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        Bvd* own = new_bvd(length);
        for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link)) {
            if (common_member(v))
                add_var(common_members, v);
            else
                add_var(own, v);
            if (v->flags & il::var_flag::kExposure) add_var(exposed_all, v);
        }
        // The storage references of COMMON members are reached from outside too.
        MP_mark_area_references(common_members, u, true);
        u->own_vars_bvd = own;
    }
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (u->unit_kind == 2 && !u->first_block) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        MpUnitState* st = unit_state_of(u);
        if (!st) continue;
        cu.glgbit_length = length;
        st->unit_memory_bvd = new_bvd(length);
        st->auto_vars_bvd = new_bvd(length);
        st->memory_part_bvd = new_bvd(length);
        st->float_outside_bvd = new_bvd(length);
        st->unit_static_bvd = new_bvd(length);
        st->host_static_bvd = new_bvd(length);
        st->exposed_bvd = new_bvd(length);
        cu.outside_bvd = new_bvd(length);
        cu.call_touched_bvd = new_bvd(length);
        cu.adref_bvd = new_bvd(length);
        cu.host_visible_bvd = new_bvd(length);
        cu.other_outside_bvd = new_bvd(length);
        cu.common_member_bvd = common_members;
        cu.aliasbvd_tbl = MP_alias_table();
        cu.bvale_num = cu.aliasbvd_tbl ? MP_alias_table_last() : 0;
        cu.bvals_num = 0;
        if (Pud* host = u->parent) {
            if (MpUnitState* hs = unit_state_of(host)) {
                MP_bv_or(cu.outside_bvd, hs->outside_bvd);
                MP_bv_or(cu.call_touched_bvd, hs->call_touched_bvd);
                MP_bv_or(cu.adref_bvd, hs->adref_bvd);
                MP_bv_or(st->memory_part_bvd, hs->memory_part_bvd);
            }
        }
        const bool module = u->unit_kind == 7;
        for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link)) {
            add_var(st->unit_memory_bvd, v);
            if (il::is_auto_var(v)) add_var(st->auto_vars_bvd, v);
            if (v->flags & il::var_flag::kAdref) {
                add_var(cu.outside_bvd, v);
                add_var(cu.adref_bvd, v);
            }
            if (il::var_storage_group(v) != 2) add_var(st->unit_static_bvd, v);
            if (module && !(mpa_switches().mpa_extra_mask & 0x40) && !il::is_auto_var(v))
                add_var(cu.outside_bvd, v);
            if (common_member(v)) {
                add_var(cu.outside_bvd, v);
                if (small_or_character(v)) add_var(cu.call_touched_bvd, v);
            }
            if (v->flags & il::var_flag::kExposure) add_var(st->exposed_bvd, v);
        }
        MP_mark_area_references(cu.outside_bvd, u, true);
        for (const il::DummyArgument* c = u->dummies; c; c = c->next) {
            il::Var* d = c->address;
            if (d && (d->flags & il::var_flag::kByname) && small_or_character(d)) add_var(cu.call_touched_bvd, d);
        }
        MP_bv_or(cu.host_visible_bvd, common_members);
        MP_bv_or(cu.host_visible_bvd, exposed_all);
        for (Pud* h = u->parent; h; h = h->parent) {
            MP_bv_or(cu.host_visible_bvd, static_cast<Bvd*>(h->own_vars_bvd));
            if (MpUnitState* hs = unit_state_of(h)) {
                MP_bv_or(st->host_static_bvd, hs->unit_static_bvd);
                MP_bv_or(st->exposed_bvd, hs->exposed_bvd);
            }
        }
        for (Bvd* part : {cu.outside_bvd, cu.call_touched_bvd, st->memory_part_bvd, cu.adref_bvd,
                          cu.host_visible_bvd, st->host_static_bvd, st->exposed_bvd})
            MP_bv_or(st->unit_memory_bvd, part);
        for (il::Prg* p = u->prgs; p; p = static_cast<il::Prg*>(p->link))
            if (p->coordinate_id > 0) bv_reset(st->unit_memory_bvd, p->coordinate_id);
        MP_save_unit_state(u);
    }
}

void MP_coordinate_id_usage_report() {
    std::FILE* f = il::error_stream();
    if (!state_chain()) {
        std::fprintf(f, "%s", "!! Dataflow Collect First. No Infomation.\n");
        return;
    }
    for (MpUnitState* st = state_chain(); st; st = st->next) {
        if (!st->owner || st->owner->kind != il::kind::kPud) continue;
        auto* u = static_cast<Pud*>(st->owner);
        char name[256] = "";
        if (u->name) il::copy_spelling_text(name, u->name);
        std::fprintf(f, "!: %s :: Genarate coordinate id info.\n", name);
        int span = st->bvmxn_nm - st->bvgns_nm;
        int ratio = span > 0 ? (st->bvgne_nm - st->bvgns_nm) * 100 / span : 0;
        std::fprintf(f, "%s %9.8x:%11.8x:%11.8x use ratio=%d%s\n", "!! bvgns_nm:bvgne_nm:max_num",
                     static_cast<unsigned>(st->bvgns_nm), static_cast<unsigned>(st->bvgne_nm),
                     static_cast<unsigned>(st->bvmxn_nm), ratio, "%");
    }
}

void MP_merge_overflow_flags() {
    std::uint8_t any = 0;
    for (MpUnitState* st = state_chain(); st; st = st->next) any |= st->cid_overflow;
    for (MpUnitState* st = state_chain(); st; st = st->next) st->cid_overflow = any;
}

void MP_dataflow_collect() {
    MP_timer_start("dataflow collect start");
    ++coordinate_id_epoch();
    il::Cud* cud = il::current_compile_unit();
    if (!cud->first_unit) {
        MP_timer_stop();
        return;
    }
    current_pud() = cud->first_unit;
    if (mpa_switches().mpa_reserve_dump == 9) MP_coordinate_id_usage_report();
    for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (skipped_unit(u)) continue;
        MP_restore_unit_state(u);
        auto* root = static_cast<il::Scr*>(u->region_root);
        if (drop_switch()) {
            for (Oud* b = u->first_block; b; b = next_block(b))
                for (Record** v : {&b->def, &b->ref, &b->dbr, &b->box}) drop_bvd(*v);
            for (il::Scr* s = root; s; s = il::next_scr_node(0, s))
                for (Record** v : {&s->ref, &s->def, &s->box}) drop_bvd(*v);
        }
        if (root) {
            for (Record** v : {&root->ref, &root->def, &root->box}) drop_bvd(*v);
            if (Oud* first = root->first_member)
                for (Record** v : {&first->def, &first->ref, &first->dbr, &first->box}) drop_bvd(*v);
        }
        MP_save_unit_state(u);
    }
    MP_weigh_references();
    MP_build_storage_areas();
    MP_untrack_unplaced_members();
    MP_size_coordinate_ids();
    {
        std::vector<il::Lgs*> all;
        for (UnitRefs& r : unit_refs()) all.insert(all.end(), r.references.begin(), r.references.end());
        MP_build_alias_vectors(all, current().glgbit_length);
    }
    const bool area_dump = (mpa_switches().message_group >> ('x' - 'a')) & 1;
    if (area_dump) MP_area_dump(false);
    for (Bvd*& v : current().scratch) v = new_bvd(current().glgbit_length);
    MP_collect_unit_sets(0);
    if (area_dump) MP_area_dump(true);
    MP_timer_stop();
    drop_switch() = false;
}

}  // namespace rzq::opt
