// Data-flow collection: reference weights, coordinate ids and unit sets.
#include <cstdio>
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
constexpr int kPrgRoom = 64;  // ids kept free after each unit for later PRGs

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
UnitRefs& refs_of(Pud* u) {
    for (UnitRefs& r : unit_refs())
        if (r.unit == u) return r;
    unit_refs().push_back(UnitRefs{u, {}, {}, {}});
    return unit_refs().back();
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
    // Storage areas are not built: COMMON and EQUIVALENCE members stay untracked.
    if (v->flags & (il::var_flag::kCommon | il::var_flag::kIndirectCommon | il::var_flag::kEquivalenceMember))
        return true;
    return false;
}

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

void weigh(Pud* unit, Record* r, int w) {
    if (!r) return;
    switch (r->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(r);
            v->coordinate_id = static_cast<std::int16_t>(add_weight(v->coordinate_id, w));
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
                    if (e->entries()[i].kind != 3) weigh(unit, e->entries()[i].operand, w);
                if (!(e->flags & 0x08)) break;
            }
            return;
        case il::kind::kAad:
            for (Record* x : static_cast<il::Aad*>(r)->words) weigh(unit, x, w);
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
    unit_refs().clear();
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        u->call_weight = 0;
        for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link))
            v->coordinate_id = static_cast<std::int16_t>(never_tracked(v) ? -1 : 0);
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

// Coordinate ids from the weights (until the cost-based sizing exists): one
// range per unit after ids 0 and 1, its PRGs after its variables and storage
// references, room for later PRGs; past the limit id 0 and the overflow flag.
void MP_size_coordinate_ids() {
    MpaSwitches& s = mpa_switches();
    il::Cud* cud = il::current_compile_unit();
    const int limit = s.coordinate_id_limit ? s.coordinate_id_limit : 2047;
    int next = 2;
    bool overflow = false;
    auto give = [&](Record* r) {
        if (next <= limit) {
            set_coordinate_id(r, next++);
        } else {
            set_coordinate_id(r, 0);
            overflow = true;
        }
    };
    if (!unit_state_of(cud)) new_unit_state(cud);
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        MpUnitState* st = unit_state_of(u);
        if (!st) st = new_unit_state(u);
        overflow = false;
        const int start = next;
        for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link)) {
            if (v->coordinate_id > 0)
                give(v);
            else
                v->coordinate_id = -1;
        }
        UnitRefs& refs = refs_of(u);
        for (il::Lgs* l : refs.references) {
            if (static_cast<std::int16_t>(l->field16) > 0)
                give(l);
            else if (static_cast<std::int16_t>(l->field16) == 0)
                l->field16 = static_cast<std::uint16_t>(-1);
        }
        st->bvgns_nm = static_cast<std::int16_t>(next - 1);
        for (il::Prg* p : refs.prgs) give(p);
        for (il::Prg* p = u->prgs; p; p = static_cast<il::Prg*>(p->link))
            if (!(p->flags & il::prg_flag::kR)) p->coordinate_id = 0;
        st->bvgne_nm = static_cast<std::int16_t>(next - 1);
        int top = next - 1 + kPrgRoom;
        if (top > limit) top = limit;
        st->bvmxn_nm = static_cast<std::int16_t>(top);
        st->alias_st = static_cast<std::int16_t>(start);
        st->alias_en = static_cast<std::int16_t>(top);
        st->bvgrs_nm = st->bvgre_nm = static_cast<std::int16_t>(start);
        st->cid_overflow = overflow;
        next = top + 1;
    }
    int ids = next > limit + 1 ? limit + 1 : next;
    int length = ((ids + 31) / 32) * 4;
    if (length < 4) length = 4;
    if (length > 1024) length = 1024;
    for (MpUnitState* st = state_chain(); st; st = st->next) {
        st->glgbit_length = static_cast<std::int16_t>(length);
        st->algbit_length = static_cast<std::int16_t>(length);
    }
    MpUnitState* whole = unit_state_of(cud);
    whole->global_s = whole->global_e = 0;
    current().glgbit_length = length;
}

namespace {

void add_var(Bvd* set, il::Var* v) { bv_mark(set, v->coordinate_id); }

bool small_or_character(const il::Var* v) {
    int t = v->descriptor ? v->descriptor->type : 0;
    return t == il::type::kI1 || t == il::type::kI2 || t == il::type::kI4 || t == il::type::kChar;
}

}  // namespace

// Both steps at once whatever the mode: the alias vectors are not built yet.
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
            if (v->flags & (il::var_flag::kCommon | il::var_flag::kIndirectCommon))
                add_var(common_members, v);
            else
                add_var(own, v);
            if (v->flags & il::var_flag::kExposure) add_var(exposed_all, v);
        }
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
        cu.aliasbvd_tbl = nullptr;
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
            if (v->flags & (il::var_flag::kCommon | il::var_flag::kIndirectCommon)) {
                add_var(cu.outside_bvd, v);
                if (small_or_character(v)) add_var(cu.call_touched_bvd, v);
            }
            if (v->flags & il::var_flag::kExposure) add_var(st->exposed_bvd, v);
        }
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
    MP_size_coordinate_ids();
    for (Bvd*& v : current().scratch) v = new_bvd(current().glgbit_length);
    MP_collect_unit_sets(0);
    MP_timer_stop();
    drop_switch() = false;
}

}  // namespace rzq::opt
