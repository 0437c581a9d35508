#include "opt/mpa2/ddp_id.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "il/backend_env.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/lgs_groups.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kBuckets = 23;
constexpr std::uint32_t kInductionUpdate = 0x100;

struct RefNode {
    RefNode* next;
    Lgs* lgs;
    Gen* operation;  // set on a break node
    Record* base_register;
    Record* index;
    Record* induction;
    std::int32_t displacement;
    std::uint8_t group;
};

struct IdNode {
    IdNode* next;
    RefNode* refs;
    std::int32_t id;
};

struct VaryingNode {
    VaryingNode* next;
    std::int32_t id;
    std::uint8_t group;
};

struct RunRecord {
    RunRecord* next;
    Record* key;
    RefNode* current_start;
    RefNode* best_start;
    std::int32_t current_length;
    std::int32_t best_length;
};

// What a unit's pass read of the variables its references name: the
// variable, its flags that decide grouping and its coordinate id.
struct VarSeen {
    il::Var* var;
    std::uint32_t flags;
    std::int16_t id;
};

// A unit's pass that changed no group byte, with the region collected last
// before and after it: the same pass again changes nothing either. Its
// variables are watched in UnitMemos::watched under its stamp.
struct UnitMemo {
    bool held = false;
    Scr* before = nullptr;
    Scr* after = nullptr;
    std::uint32_t epoch = 0;
    std::uint32_t stamp = 0;
    std::uint32_t watching = 0;  // how many watched entries carry the stamp
};

// One variable a held memo read, with the memo's index and stamp: an entry
// whose stamp is no longer its memo's is dead.
struct Watched {
    il::Var* var;
    std::uint32_t flags;
    std::int16_t id;
    std::uint32_t unit;
    std::uint32_t stamp;
};

struct UnitMemos {
    bool on = false;      // between ddp_id_units_begin and ddp_id_units_end
    bool shared = false;  // a reference seen in two units: no memo holds
    // The memos in the order the units were first met, so that a pass over
    // the units in their order reads them one after another.
    std::vector<il::Pud*> order;
    std::vector<UnitMemo> units;
    std::unordered_map<il::Pud*, std::size_t> index;
    std::unordered_map<Lgs*, il::Pud*> owners;
    // The variables of every held memo in one array, so that a pass reads
    // them in one sweep; `moved[i]` when one of memo i's has changed since.
    std::vector<Watched> watched;
    std::vector<char> moved;
    std::uint32_t stamps = 0;
    std::size_t live = 0;  // entries of held memos
    // The units in the pass's order, each with whether MPA2 optimizes it
    // and its memo's place once met, walked once: they stay the same.
    struct Walked {
        il::Pud* unit;
        bool optimized;
        std::size_t place;
    };
    static constexpr std::size_t kUnplaced = ~std::size_t{0};
    std::vector<Walked> walk;
    bool walked = false;

    void forget(std::size_t at) {
        live -= units[at].watching;
        units[at] = UnitMemo{};
    }
    void hold(std::size_t at, const UnitMemo& memo, const std::vector<VarSeen>& vars) {
        forget(at);
        UnitMemo& m = units[at] = memo;
        m.stamp = ++stamps;
        m.watching = static_cast<std::uint32_t>(vars.size());
        live += vars.size();
        for (const VarSeen& v : vars) watched.push_back({v.var, v.flags, v.id, static_cast<std::uint32_t>(at), m.stamp});
    }
    // Notes which held memos' variables changed (nothing changes them during
    // a pass) and drops the dead entries when they outnumber the live ones.
    void sweep(std::uint32_t flag_mask) {
        moved.assign(units.size(), 0);
        if (watched.size() > 2 * live + 1024)
            std::erase_if(watched, [this](const Watched& w) { return units[w.unit].stamp != w.stamp; });
        for (const Watched& w : watched)
            if (units[w.unit].stamp == w.stamp)
                if ((w.var->flags & flag_mask) != w.flags || w.var->coordinate_id != w.id) moved[w.unit] = 1;
    }

    // The place of the unit's memo; `cursor` (the place after the unit met
    // last) spares the lookup when the unit follows it.
    std::size_t place(il::Pud* u, std::size_t& cursor) {
        std::size_t at = cursor;
        if (at >= order.size() || order[at] != u) {
            auto [it, added] = index.try_emplace(u, order.size());
            if (added) {
                order.push_back(u);
                units.emplace_back();
            }
            at = it->second;
        }
        cursor = at + 1;
        return at;
    }
};

struct DdpState {
    IdNode* table[kBuckets] = {};
    VaryingNode* varying_head = nullptr;
    VaryingNode* varying_tail = nullptr;
    RunRecord* runs = nullptr;
    RefNode* free_refs = nullptr;
    IdNode* free_ids = nullptr;
    RunRecord* free_runs = nullptr;
    bool new_nest = false;
    Scr* last_collected = nullptr;
    bool null_index_reported = false;
    UnitMemos memos;
};

DdpState& state() {
    static DdpState s;
    return s;
}

template <class T>
T* take(T*& free_list) {
    T* n = free_list;
    if (n)
        free_list = n->next;
    else
        n = static_cast<T*>(il::alloc_local(sizeof(T)));
    std::memset(static_cast<void*>(n), 0, sizeof(T));
    return n;
}

template <class T>
void give_back(T*& free_list, T* n) {
    n->next = free_list;
    free_list = n;
}

Lgs* as_lgs(Record* r) { return r && il::is_lgs_kind(r->kind) ? static_cast<Lgs*>(r) : nullptr; }
int own_id(const Lgs* l) { return static_cast<std::int16_t>(l->field16); }
bool is_var(const Record* r) { return r && r->kind == il::kind::kVar; }
bool is_var_or_prg(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

template <class F>
void for_each_gen(Scr* region, F f) {
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Record* r = b->begin; r; r = r == b->end ? nullptr : r->link)
            if (r->kind == il::kind::kGen) f(b, static_cast<Gen*>(r));
}

// How many operations of one block (end marker back to, not including, the
// begin marker) with operands define each operand as their first one (two
// standing for more), counted once per block of a region's collection.
class DefinitionCounts {
public:
    bool at_most_once(Record* operand, Oud* block) {
        if (block != block_) {
            block_ = block;
            counts_.clear();
            for (Gen* g = block->end; g && g != block->begin; g = gen_previous_in_block(g, block))
                if (il::operand_count(g->opcode) >= 1)
                    if (int& n = counts_[g->operand(1)]; n < 2) ++n;
        }
        const auto f = counts_.find(operand);
        return f == counts_.end() || f->second < 2;
    }

private:
    Oud* block_ = nullptr;
    std::unordered_map<Record*, int> counts_;
};

}  // namespace

Record* find_induction_record(Record* operand, Record* list) {
    if (!operand) return nullptr;
    for (Record* r = list; r; r = r->link)
        if (*il::record_word(r, 3) == operand) return r;
    return nullptr;
}

int ddp_id_is_varying(int id) {
    for (VaryingNode* v = state().varying_head; v; v = v->next)
        if (v->id == id) return 1;
    return 0;
}

int ddp_id_region_unassigned(Scr* region) {
    bool found = false;
    for_each_gen(region, [&found](Oud*, Gen* g) {
        const int n = il::operand_count(g->opcode);
        for (int i = 1; i <= n && !found; ++i)
            if (Lgs* l = as_lgs(g->operand(i)); l && lgs_group_byte(l) == 0) found = true;
    });
    if (!found) return 0;
    MP_scr_clear_lgs_flags(region);
    return 1;
}

namespace {

bool reference_qualifies(Lgs* l, Scr* region, Oud* block, Record*& induction, DefinitionCounts& definitions) {
    induction = nullptr;
    if (own_id(l) < 0 || !is_var(l->link)) return false;
    if (Record* base = l->second) {
        if (!is_var_or_prg(base) || !definitions.at_most_once(base, block)) return false;
    }
    Record* index = l->first;
    if (!index) return true;
    if (!is_var_or_prg(index) || !definitions.at_most_once(index, block)) return false;
    induction = find_induction_record(index, region->inductions);
    return true;
}

IdNode* id_node(Lgs* l) {
    DdpState& st = state();
    const int id = lgs_coordinate_id(l);
    IdNode** at = &st.table[id % kBuckets];
    for (; *at; at = &(*at)->next)
        if ((*at)->id == id) return *at;
    IdNode* n = take(st.free_ids);
    n->id = id;
    *at = n;
    return n;
}

void add_reference(Lgs* l, Scr* region, Oud* block, DefinitionCounts& definitions) {
    Record* induction = nullptr;
    if (lgs_group_byte(l) != 0 || !reference_qualifies(l, region, block, induction, definitions)) return;
    // Untracked references (negative ids) have no bucket.
    if (lgs_coordinate_id(l) < 0) return;
    IdNode* n = id_node(l);
    RefNode** at = &n->refs;
    while (*at) at = &(*at)->next;
    RefNode* r = take(state().free_refs);
    r->lgs = l;
    r->base_register = l->second;
    r->index = l->first;
    r->displacement = l->displacement;
    r->induction = induction;
    *at = r;
}

VaryingNode* varying(int id) {
    for (VaryingNode* v = state().varying_head; v; v = v->next)
        if (v->id == id) return v;
    return nullptr;
}

void add_varying(int id) {
    DdpState& st = state();
    if (varying(id)) return;
    auto* v = static_cast<VaryingNode*>(il::alloc_local(sizeof(VaryingNode)));
    *v = VaryingNode{nullptr, id, 0};
    if (st.varying_tail)
        st.varying_tail->next = v;
    else
        st.varying_head = v;
    st.varying_tail = v;
}

int type_size(const Lgs* l) { return il::is_type_code(l->type) ? il::type_property_table[l->type].size : 0; }

void collect_varying_ids() {
    for (IdNode* n : state().table)
        for (; n; n = n->next)
            for (RefNode* r = n->refs; r; r = r->next) {
                if (r->operation) continue;  // break node
                if (r->index) {
                    add_varying(own_id(r->lgs));
                    continue;
                }
                for (RefNode* r2 = r->next; r2; r2 = r2->next) {
                    if (r2->operation) continue;
                    if (r2->base_register == r->base_register && type_size(r2->lgs) == type_size(r->lgs)) continue;
                    add_varying(own_id(r->lgs));
                    break;
                }
            }
}

void count_run(RefNode* r) {
    DdpState& st = state();
    RunRecord* run = st.runs;
    while (run && run->key != r->index) run = run->next;
    if (!run) {
        run = take(st.free_runs);
        run->key = r->index;
        run->current_length = 1;
        run->current_start = r;
        run->next = st.runs;
        st.runs = run;
        return;
    }
    if (r->operation) {
        if (run->current_length > run->best_length) {
            run->best_length = run->current_length;
            run->best_start = run->current_start;
        }
        run->current_length = 0;
        run->current_start = nullptr;
        return;
    }
    if (run->current_length == 0) run->current_start = r;
    ++run->current_length;
}

void assign_groups(RunRecord* runs) {
    RunRecord* chosen = nullptr;
    for (RunRecord* run = runs; run; run = run->next) {
        if (run->current_length > run->best_length) {
            run->best_length = run->current_length;
            run->best_start = run->current_start;
        }
        if (!chosen || run->best_length > chosen->best_length) chosen = run;
    }
    if (!chosen || !chosen->best_start) return;
    RefNode* start = chosen->best_start;
    for (RefNode* x = start; x; x = x->next) {
        if (x->index != start->index) continue;
        if (x->operation) break;
        std::uint8_t group = lgs_displacement_group(x->displacement);
        if (VaryingNode* v = varying(own_id(x->lgs))) {
            if (v->group)
                group = v->group;
            else
                v->group = group;
        }
        x->group = group;
        lgs_group_byte(x->lgs) = static_cast<std::uint8_t>(state().new_nest ? group + 1 : group);
    }
}

unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

void table_pass(int mode, Gen* operation, Record* induction) {
    DdpState& st = state();
    std::FILE* out = il::error_stream();
    collect_varying_ids();
    for (IdNode*& head : st.table) {
        for (IdNode* n = head; n;) {
            IdNode* next_id = n->next;
            if (mode == 3)
                std::fprintf(out, "%#x: coordinate=%d, next=%#x, lgs_t=%#x\n", address(n), n->id, address(n->next),
                             address(n->refs));
            if (mode == 4) {
                while (RunRecord* run = st.runs) {
                    st.runs = run->next;
                    give_back(st.free_runs, run);
                }
            }
            RefNode* remembered = nullptr;
            for (RefNode* r = n->refs; r;) {
                RefNode* next_ref = r->next;
                switch (mode) {
                    case 1:
                        if (r->induction == induction) remembered = r;
                        break;
                    case 2: give_back(st.free_refs, r); break;
                    case 3:
                        std::fprintf(out, "%#x:(%#x, %#x, %#x),inv(gen:%#x,bo:%#x),id=%d,lgs=%#x\n", address(r),
                                     address(r->base_register), address(r->index),
                                     static_cast<unsigned>(r->displacement), address(r->operation),
                                     address(r->induction), r->group, address(r->lgs));
                        break;
                    case 4: count_run(r); break;
                    default: break;
                }
                r = next_ref;
            }
            if (mode == 1 && remembered) {
                RefNode* b = take(st.free_refs);
                b->induction = induction;
                b->operation = operation;
                b->index = remembered->index;
                b->next = remembered->next;
                remembered->next = b;
                if (!remembered->index) {
                    std::fprintf(out, "fatal:index is null (%s,%d)\n", "MP_DDP_id", 869);
                    st.null_index_reported = true;
                }
            }
            if (mode == 4) assign_groups(st.runs);
            if (mode == 2) give_back(st.free_ids, n);
            n = next_id;
        }
        if (mode == 2) head = nullptr;
    }
}

void mark_induction_update(Gen* g, Record* list) {
    for (int i = il::operand_count(g->opcode); i >= 1; --i)
        if (Record* rec = find_induction_record(g->operand(i), list)) {
            table_pass(1, g, rec);
            return;
        }
}

}  // namespace

void ddp_id_collect_region(Scr* region) {
    for (IdNode*& head : state().table) head = nullptr;
    DefinitionCounts definitions;
    for_each_gen(region, [region, &definitions](Oud* b, Gen* g) {
        if (g->flags & kInductionUpdate) mark_induction_update(g, region->inductions);
        const int n = il::operand_count(g->opcode);
        for (int i = 1; i <= n; ++i)
            if (Lgs* l = as_lgs(g->operand(i)); l && lgs_groupable(l)) add_reference(l, region, b, definitions);
    });
    table_pass(4, nullptr, nullptr);
    if (mpa_switches().mpa_general_dump_mask & 0x10) table_pass(3, nullptr, nullptr);
    table_pass(2, nullptr, nullptr);
}

void ddp_id_dump_unit(Oud* block) { lgs_group_dump_unit(block); }

namespace {

constexpr std::uint32_t kGroupingFlags = il::var_flag::kA | il::var_flag::kT;

// What one unit's pass reads and writes, while memos are kept.
struct UnitWatch {
    il::Pud* unit = nullptr;
    bool changed = false;
    std::unordered_set<il::Var*> seen;
    std::vector<VarSeen> vars;
    std::vector<std::pair<Lgs*, std::uint8_t>> bytes;  // of the region being collected

    void reference(Lgs* l) {
        UnitMemos& m = state().memos;
        auto [at, added] = m.owners.try_emplace(l, unit);
        if (!added && at->second != unit) m.shared = true;
        if (is_var(l->link)) {
            auto* v = static_cast<il::Var*>(l->link);
            if (seen.insert(v).second) vars.push_back({v, v->flags & kGroupingFlags, v->coordinate_id});
        }
    }
    // Notes every reference of the region and the group bytes a clearing
    // of the region would reset.
    void region(Scr* s) {
        bytes.clear();
        for_each_gen(s, [this](Oud*, Gen* g) {
            const int n = il::operand_count(g->opcode);
            for (int i = 1; i <= n; ++i) {
                Record* o = g->operand(i);
                if (Lgs* l = as_lgs(o)) {
                    reference(l);
                    bytes.emplace_back(l, lgs_group_byte(l));
                }
                if (o && o->kind == il::kind::kAad)
                    for (Record* e = static_cast<il::Aad*>(o)->words[0]; e; e = e->link)
                        if (Lgs* l = as_lgs(static_cast<il::Aae*>(e)->value)) {
                            reference(l);
                            bytes.emplace_back(l, lgs_group_byte(l));
                        }
            }
        });
    }
    void collected() {
        for (auto& [l, byte] : bytes)
            if (lgs_group_byte(l) != byte) changed = true;
    }
};

bool memos_usable() {
    const DdpState& st = state();
    return st.memos.on && !st.memos.shared && !(mpa_switches().mpa_general_dump_mask & 0x10);
}

}  // namespace

void ddp_id_units_begin() {
    UnitMemos& m = state().memos;
    m = UnitMemos{};
    m.on = true;
}

void ddp_id_units_end() { state().memos = UnitMemos{}; }

void ddp_id_unit_changed(il::Pud* unit) {
    UnitMemos& m = state().memos;
    if (auto at = m.index.find(unit); at != m.index.end()) m.forget(at->second);
}

namespace {

// The unit's pass again, its regions collected where they lack groups; with
// `memos`, the memo at `at` made anew when the pass changes nothing.
void collect_unit(DdpState& st, il::Pud* u, bool memos, std::size_t at, std::size_t& cursor) {
    if (memos) st.memos.forget(at);
    UnitWatch watch;
    watch.unit = u;
    Scr* const before = st.last_collected;
    const std::uint32_t epoch = coordinate_id_epoch();
    st.null_index_reported = false;
    Record* current = u->region_root;
    while (current && current->kind == il::kind::kScr) {
        auto* s = static_cast<Scr*>(current);
        st.new_nest = false;
        while (s->first_child) s = s->first_child;
        if (memos) watch.region(s);
        if (ddp_id_region_unassigned(s)) {
            Scr* top = nullptr;
            if (s->level != 0) {
                top = s;
                while (top->parent && top->parent->level != 0) top = top->parent;
            }
            if (st.last_collected && st.last_collected != top) st.new_nest = true;
            st.last_collected = s;
            ddp_id_collect_region(s);
            if (memos) watch.collected();
        }
        current = nullptr;
        for (Scr* up = s; up; up = up->parent)
            if (up->link) {
                current = up->link;
                break;
            }
    }
    if (memos && !watch.changed && !st.null_index_reported && memos_usable())
        st.memos.hold(st.memos.place(u, cursor), UnitMemo{true, before, st.last_collected, epoch}, watch.vars);
}

}  // namespace

void ddp_id_pass() {
    DdpState& st = state();
    UnitMemos& m = st.memos;
    std::size_t cursor = 0;
    if (m.on && !m.walked) {
        for (il::Pud* u = il::next_pud(0, nullptr); u && u->kind == il::kind::kPud; u = il::next_pud(0, u))
            m.walk.push_back({u, effective_level(u) != 0, UnitMemos::kUnplaced});
        m.walked = true;
    }
    // Only a unit's collection can stop the memos (a reference seen in two
    // units); nothing in a pass changes the switches or coordinate ids.
    bool memos = memos_usable();
    if (memos) m.sweep(kGroupingFlags);
    const bool dump = mpa_switches().mpa_general_dump_mask & 0x20;
    // Each unit starts from these cleared; only a collection changes them.
    auto clear = [&st] {
        st.varying_head = st.varying_tail = nullptr;
        st.runs = nullptr;
        st.free_refs = nullptr;
        st.free_ids = nullptr;
        st.free_runs = nullptr;
    };
    auto collect = [&](il::Pud* u, std::size_t at) {
        clear();
        collect_unit(st, u, memos, at, cursor);
        memos = memos_usable();
        if (dump) ddp_id_dump_unit(u->first_block);
    };
    if (!m.walked) {
        for (il::Pud* u = il::next_pud(0, nullptr); u && u->kind == il::kind::kPud; u = il::next_pud(0, u)) {
            clear();
            // The region trees of units MPA2 does not optimize are not rebuilt.
            if (effective_level(u) == 0) continue;
            collect(u, 0);
        }
        return;
    }
    const std::uint32_t epoch = coordinate_id_epoch();
    bool cleared = true;
    for (UnitMemos::Walked& w : m.walk) {
        cleared = true;
        if (!w.optimized) continue;
        std::size_t at = 0;
        if (memos) {
            if (w.place == UnitMemos::kUnplaced)
                w.place = m.place(w.unit, cursor);
            else
                cursor = w.place + 1;
            at = w.place;
            if (const UnitMemo& memo = m.units[at]; memo.held && memo.before == st.last_collected &&
                                                    memo.epoch == epoch && at < m.moved.size() && !m.moved[at]) {
                st.last_collected = memo.after;
                if (dump) ddp_id_dump_unit(w.unit->first_block);
                continue;
            }
        }
        collect(w.unit, at);
        cleared = false;
    }
    if (cleared) clear();
}

// Forgets the region collected last (a new compilation).
void ddp_id_reset() { state() = DdpState{}; }

}  // namespace rzq::opt
