// Storage areas and alias vectors.
#include "opt/storage_areas.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "il/backend_env.h"
#include "il/front_records.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"

namespace rzq::opt {

namespace {

struct AreaState {
    std::vector<StorageArea> areas;
    // Every member variable: its area and whether it may be tracked.
    std::unordered_map<const il::Var*, std::pair<int, bool>> members;
    std::vector<Bvd*> table;
    int last = -1;
    // The COMMON areas by name ("" for blank COMMON).
    std::unordered_map<std::string, int> common_index;
    // The variables each area holds, by area.
    std::vector<std::unordered_set<const il::Var*>> held;
};

AreaState& state() {
    static AreaState s;
    return s;
}

bool composite_type(const il::Var* v) {
    const int t = v->descriptor ? v->descriptor->type : 0;
    return il::type_in_class(t, il::type_class::kComplex) || t == il::type::kStruct;
}

// The byte length of a variable, or false when it is not a compile-time constant.
bool variable_length(const il::Var* v, std::int64_t& length) {
    const il::Ted* t = v->descriptor;
    if (!t) return false;
    std::int64_t size = t->size_bytes;
    if (size <= 0 && t->size && t->size->kind == il::kind::kCnt) {
        const int ct = t->size->type;
        if (ct == il::type::kI8 || ct == il::type::kU8 || ct == il::type::kL8) return false;
        size = static_cast<std::int32_t>(MP_int_constant_value(t->size));
    }
    if (size <= 0) return false;
    if ((v->shape_flags & il::kShapeArray) || v->array_descriptor) {
        const auto whole_of = il::backend_env().array_storage_length;
        const std::int64_t whole = whole_of ? whole_of(v) : 0;
        if (whole <= 0) return false;
        if (whole > size) size = whole;
    }
    length = size;
    return true;
}

void insert(int area, il::Var* v, il::Pud* unit, std::int64_t offset) {
    AreaState& s = state();
    if (!v) return;
    if (s.held.size() <= static_cast<std::size_t>(area)) s.held.resize(static_cast<std::size_t>(area) + 1);
    if (!s.held[static_cast<std::size_t>(area)].insert(v).second) return;
    StorageArea& a = s.areas[static_cast<std::size_t>(area)];
    AreaElement e;
    e.var = v;
    e.unit = unit;
    e.offset = offset;
    e.unknown_extent = !variable_length(v, e.length);
    if (e.unknown_extent) {
        e.length = 0x7fffffff - offset;
        a.flags |= area_flag::kUnknown;
    }
    if (composite_type(v)) a.flags |= area_flag::kComposite;
    auto at = std::upper_bound(a.elements.begin(), a.elements.end(), e, [](const AreaElement& x, const AreaElement& y) {
        return x.offset != y.offset ? x.offset < y.offset : x.length < y.length;
    });
    a.elements.insert(at, e);
}

// The area of a COMMON block; `again` when the block is met in a unit.
int common_area(il::CommonBlock& b, bool again) {
    AreaState& s = state();
    const bool blank = !b.name || b.name->length == 0;
    std::string key = blank ? std::string() : std::string(b.name->text(), b.name->length);
    auto [at, added] = s.common_index.try_emplace(std::move(key), static_cast<int>(s.areas.size()));
    if (!added) {
        if (again) s.areas[at->second].flags |= area_flag::kSeenAgain;
        return at->second;
    }
    StorageArea a;
    a.flags = area_flag::kGlobal;
    a.common_name = b.name;
    a.blank = blank;
    s.areas.push_back(a);
    return static_cast<int>(s.areas.size() - 1);
}

bool overlaps(const AreaElement& a, const AreaElement& b) {
    const std::int64_t ae = a.unknown_extent ? INT64_MAX : a.offset + a.length;
    const std::int64_t be = b.unknown_extent ? INT64_MAX : b.offset + b.length;
    return a.offset < be && b.offset < ae;
}

bool tracked_var(const il::Var* v) { return v && v->coordinate_id > 0; }

// Whether two elements of an area are tracked together and alias each other
// where they overlap: an EQUIVALENCE class's members are one unit's; a
// COMMON block's members of every unit are, as a unit reaches its hosts'
// members and the members of the modules it uses beside its own.
bool linked(const StorageArea& a, const AreaElement& e, const AreaElement& f) {
    return f.unit == e.unit || !a.unit;
}

}  // namespace

const std::vector<StorageArea>& storage_areas() { return state().areas; }

int MP_element_overlap(const AreaElement& a, const AreaElement& b) {
    if (!overlaps(a, b)) return 0;
    if (a.unknown_extent) return 1;
    const bool within = b.offset >= a.offset && !b.unknown_extent && b.offset + b.length <= a.offset + a.length;
    return within ? 2 : 1;
}

void MP_build_storage_areas() {
    note_placeholder_call("MP_build_storage_areas");
    AreaState& s = state();
    s.areas.clear();
    s.common_index.clear();
    s.members.clear();
    s.held.clear();
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (u->unit_kind == 2) continue;
        for (il::CommonBlock* b = u->common_blocks; b; b = b->next) {
            const int i = common_area(*b, true);
            if (b->flags & il::kCommonInitialised) s.areas[i].flags |= area_flag::kExternal;
            for (il::CommonMember* m = b->members; m; m = m->next) insert(i, m->symbol, u, m->offset);
        }
        if (!u->info) continue;
        for (il::EquivalenceSet* h = u->info->equivalence_sets; h; h = h->next) {
            if (h->class_head != h && h->class_head) continue;
            if (!h->first || (h->flags & il::kSetErroneous)) continue;
            int i = -1;
            if (h->common_block) {
                i = common_area(*static_cast<il::CommonBlock*>(h->common_block), false);
            } else {
                StorageArea a;
                a.unit = u;
                a.flags = area_flag::kEquivalence;
                s.areas.push_back(a);
                i = static_cast<int>(s.areas.size() - 1);
            }
            for (il::EquivalenceSet* set = h; set; set = set->class_link)
                for (il::EquivalenceObject* o = set->first; o; o = o->next) insert(i, o->variable, u, o->offset);
        }
    }
    // Linked members of an area are tracked together or not at all: not
    // when one of them has an unknown extent (a COMMON area's members are
    // all linked, an EQUIVALENCE area's those of one unit).
    for (std::size_t i = 0; i < s.areas.size(); ++i) {
        StorageArea& a = s.areas[i];
        bool any_unknown = false;
        std::unordered_map<const il::Pud*, bool> unit_unknown;
        for (const AreaElement& e : a.elements)
            if (e.unknown_extent) {
                any_unknown = true;
                unit_unknown[e.unit] = true;
            }
        for (const AreaElement& e : a.elements) {
            const bool unknown = !a.unit ? any_unknown : unit_unknown.count(e.unit) != 0;
            s.members[e.var] = {static_cast<int>(i), !e.unknown_extent && !unknown};
        }
    }
}

bool MP_area_member_trackable(const il::Var* v) {
    const auto& m = state().members;
    auto it = m.find(v);
    return it != m.end() && it->second.second;
}

const AreaElement* MP_area_element_of(const il::Var* v, int* area) {
    const AreaState& s = state();
    auto it = s.members.find(v);
    if (it == s.members.end()) return nullptr;
    const int i = it->second.first;
    if (i < 0 || static_cast<std::size_t>(i) >= s.areas.size()) return nullptr;
    for (const AreaElement& e : s.areas[i].elements)
        if (e.var == v) {
            if (area) *area = i;
            return &e;
        }
    return nullptr;
}

void MP_settle_area_groups() {
    for (StorageArea& a : state().areas) {
        for (AreaElement& e : a.elements) {
            e.referenced = e.var->coordinate_id > 0;
            if (e.var->coordinate_id >= 0) continue;
            for (const AreaElement& f : a.elements)
                if (linked(a, e, f)) f.var->coordinate_id = -1;
        }
    }
}

void MP_build_alias_vectors(const std::vector<il::Lgs*>& references, int length) {
    AreaState& s = state();
    // Linked members of an area lose their ids together when a referenced
    // one got none (the ids ran out); an unreferenced one has none anyway.
    for (StorageArea& a : s.areas)
        for (const AreaElement& e : a.elements) {
            if (!e.referenced || tracked_var(e.var)) continue;
            for (const AreaElement& f : a.elements)
                if (linked(a, e, f) && f.var->coordinate_id > 0) f.var->coordinate_id = -1;
        }
    // The storage references of each member.
    std::unordered_map<const il::Var*, std::vector<int>> refs_of;
    int last = -1;
    for (il::Lgs* l : references) {
        il::Record* base = l->base();
        if (!base || base->kind != il::kind::kVar) continue;
        auto* v = static_cast<il::Var*>(base);
        const int id = coordinate_id_of(l);
        if (!s.members.count(v) || id <= 0) continue;
        if (!tracked_var(v)) {
            set_coordinate_id(l, -1);
            continue;
        }
        refs_of[v].push_back(id);
        last = std::max(last, id);
    }
    for (StorageArea& a : s.areas)
        for (const AreaElement& e : a.elements)
            if (tracked_var(e.var)) last = std::max(last, static_cast<int>(e.var->coordinate_id));
    s.table.assign(last >= 0 ? last + 1 : 0, nullptr);
    s.last = last;
    if (last < 0 || length <= 0) return;
    auto add_member = [&](Bvd* v, const il::Var* var) {
        bv_set(v, var->coordinate_id);
        if (auto it = refs_of.find(var); it != refs_of.end())
            for (int id : it->second) bv_set(v, id);
    };
    for (StorageArea& a : s.areas)
        for (const AreaElement& e : a.elements) {
            if (!tracked_var(e.var)) continue;
            // What a store to the member or to one of its references may
            // change: the member, its references, and every overlapping
            // linked partner with the partner's references. Never
            // exact: a definition kills none of them.
            const int own = e.var->coordinate_id;
            Bvd* v = new_bvd(length);
            add_member(v, e.var);
            for (const AreaElement& f : a.elements)
                if (&f != &e && linked(a, e, f) && tracked_var(f.var) && overlaps(e, f)) add_member(v, f.var);
            bv_reset(v, own);
            if (bv_empty(v)) continue;
            s.table[own] = v;
            if (auto it = refs_of.find(e.var); it != refs_of.end())
                for (int id : it->second) {
                    Bvd* r = new_bvd(length);
                    bv_copy(r, v);
                    bv_set(r, own);
                    bv_reset(r, id);
                    s.table[id] = r;
                }
        }
}

Bvd** MP_alias_table() { return state().table.empty() ? nullptr : state().table.data(); }
int MP_alias_table_last() { return state().last; }

void MP_mark_area_references(Bvd* set, const il::Pud* unit, bool common_only) {
    AreaState& s = state();
    for (const StorageArea& a : s.areas) {
        if (common_only && (a.flags & area_flag::kEquivalence)) continue;
        for (const AreaElement& e : a.elements) {
            if (e.unit != unit || !tracked_var(e.var)) continue;
            const int id = e.var->coordinate_id;
            if (id <= s.last && s.table[id]) MP_bv_or(set, s.table[id]);
        }
    }
}

void MP_area_dump(bool with_aliases) {
    AreaState& s = state();
    std::printf(with_aliases ? "=== rzqjdzpg dump with alias ===\n" : "=== rzqjdzpg dump ===\n");
    for (const StorageArea& a : s.areas) {
        char name[256] = "";
        if (a.common_name) il::copy_spelling_text(name, a.common_name);
        std::printf("ZPG: flags=%2.2x %s\"%s\"\n", static_cast<unsigned>(a.flags),
                    (a.flags & area_flag::kEquivalence) ? "EQUIVALENCE " : "COMMON ", a.blank ? "" : name);
        for (const AreaElement& e : a.elements) {
            char var[256] = "";
            if (e.var->name.spelling && !(e.var->flags & il::var_flag::kNumbered))
                il::copy_spelling_text(var, e.var->name.spelling);
            char unit[256] = "";
            if (e.unit && e.unit->name) il::copy_spelling_text(unit, e.unit->name);
            if (e.unknown_extent)
                std::printf("ZPE: offset=%lld length=? VAR:%d \"%s\" in %s\n", static_cast<long long>(e.offset),
                            e.var->coordinate_id, var, unit);
            else
                std::printf("ZPE: offset=%lld length=%lld VAR:%d \"%s\" in %s\n", static_cast<long long>(e.offset),
                            static_cast<long long>(e.length), e.var->coordinate_id, var, unit);
            const int id = e.var->coordinate_id;
            if (!with_aliases || id <= 0 || id > s.last || !s.table[id]) continue;
            const Bvd* v = s.table[id];
            std::printf(" >> alias_bvd:");
            for (int i = 0; i < v->words(); ++i) std::printf(" %8.8x", static_cast<unsigned>(v->bits()[i]));
            std::printf("\n");
        }
    }
}

}  // namespace rzq::opt
