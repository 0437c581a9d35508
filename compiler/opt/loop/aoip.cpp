// AoIP rewrite: a compare-and-branch of a variable against a constant,
// where every definition that reaches it moves a constant with the same
// outcome, becomes a `goto` or disappears.
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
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

namespace {

constexpr int kMove = 8, kGoto = 152;
constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

Gen* earlier(Gen* g, Oud* b) {
    if (!g || g == b->begin_marker() || !g->previous) return nullptr;
    Gen* p = gen_of(reinterpret_cast<Record*>(g->previous));
    return p == b->begin_marker() ? nullptr : p;
}

bool compare_holds(int opcode, std::int64_t a, std::int64_t b) {
    switch (opcode) {
        case kBlt: return a < b;
        case kBle: return a <= b;
        case kBeq: return a == b;
        case kBge: return a >= b;
        case kBgt: return a > b;
        default: return a != b;
    }
}

bool logical_kind(int type) { return type == il::type::kL1 || type == il::type::kL2 || type == il::type::kL4; }

// An integer constant of a signed kind, or a logical constant of at most
// four bytes, as a number.
bool constant_value(const Record* r, std::int64_t& value) {
    if (integer_constant_value(r, value)) return true;
    if (!r || r->kind != il::kind::kCnt || !logical_kind(r->type)) return false;
    const std::uint32_t w = static_cast<const il::Cnt*>(r)->word(0);
    value = r->type == il::type::kL1 ? (w & 0xffu) : r->type == il::type::kL2 ? (w & 0xffffu) : w;
    return true;
}

// The variable a branch tests against a constant: a PRG, or a local VAR no
// other unit, call or storage association can reach.
struct Test {
    Record* variable = nullptr;
    std::int64_t constant = 0;
    bool variable_left = true;
};
bool tested_variable(Gen* g, Test& t) {
    if (g->opcode < kBlt || g->opcode > kBne) return false;
    // Logical values are only tested for equality.
    if (!il::is_integer_type(g->type) && !(logical_kind(g->type) && (g->opcode == kBeq || g->opcode == kBne)))
        return false;
    Record* target = g->operand(1);
    if (!target || target->kind != il::kind::kOud) return false;
    Record* a = g->operand(2);
    Record* b = g->operand(3);
    std::int64_t value = 0;
    if (constant_value(b, value) && a && (a->kind == il::kind::kVar || a->kind == il::kind::kPrg)) {
        t = {a, value, true};
    } else if (constant_value(a, value) && b && (b->kind == il::kind::kVar || b->kind == il::kind::kPrg)) {
        t = {b, value, false};
    } else {
        return false;
    }
    const int id = coordinate_id_of(t.variable);
    if (id <= 0 || induction_id_visible_outside(id) || t.variable->type != g->type) return false;
    if (t.variable->kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(t.variable);
        // Only a unit's own local storage: COMMON and other outside storage
        // may change behind the gens' backs (a signal handler, a call).
        if (il::var_storage_group(v) != 2 || shares_storage(v) || equivalence_member(v)) return false;
    }
    return true;
}

// The last definition of the id at or before `from` in the block (null:
// none); `failed` when a gen there may define storage the vectors do not name.
struct Vectors {
    Bvd* def = nullptr;
    Bvd* ref = nullptr;
};
Vectors& vectors() {
    static Vectors v;
    return v;
}

Gen* last_definition(Oud* b, Gen* from, int id, bool& failed) {
    const int length = current().glgbit_length;
    Bvd* def = vectors().def;
    Bvd* ref = vectors().ref;
    for (Gen* g = from; g; g = earlier(g, b)) {
        clear_bvd(def, length);
        clear_bvd(ref, length);
        MP_dflow_gen(g, def, ref, nullptr);
        if (bv_test(def, static_cast<int>(id))) return g;
        if (def->flags & bvd_flag::kUntracked) {
            failed = true;
            return nullptr;
        }
    }
    return nullptr;
}

bool is_entry(il::Pud* unit, Oud* b) {
    return b == unit->first_block || (b->flags & il::kOudAlternateEntry) || !b->predecessors ||
           b == pseudo_entry_block() || (b->optimizer_word & oud_flag2::kPseudoEntry);
}

// What the walks know of a block: the walk that saw it last and the last
// definition of an id from the block's end. Kept while no gen changes.
struct BlockWalk {
    std::uint32_t seen = 0;
    int id = -1;
    bool failed = false;
    Gen* definition = nullptr;
};
struct Walks {
    std::unordered_map<Oud*, BlockWalk> blocks;
    std::uint32_t stamp = 0;
};

// Every definition of the variable that reaches the branch, walking the
// flow graph backward; false when the walk meets an entry of the unit or
// storage the vectors do not name.
bool reaching_definitions(il::Pud* unit, Oud* block, Gen* branch, int id, std::vector<Gen*>& found, Walks& walks) {
    bool failed = false;
    if (Gen* d = last_definition(block, earlier(branch, block), id, failed)) {
        found.push_back(d);
        return true;
    }
    if (failed || is_entry(unit, block)) return false;
    const std::uint32_t stamp = ++walks.stamp;
    std::size_t seen = 0;
    std::vector<Oud*> work;
    for (auto* p = static_cast<Ipd*>(block->predecessors); p; p = static_cast<Ipd*>(p->link)) work.push_back(p->source);
    while (!work.empty()) {
        Oud* b = work.back();
        work.pop_back();
        if (!b) continue;
        BlockWalk& w = walks.blocks[b];
        if (w.seen == stamp) continue;
        w.seen = stamp;
        ++seen;
        if (!b->end) return false;
        if (w.id != id) {
            w.failed = false;
            w.definition = last_definition(b, earlier(b->end, b), id, w.failed);
            w.id = id;
        }
        failed = w.failed;
        if (Gen* d = w.definition) {
            found.push_back(d);
            continue;
        }
        if (failed || is_entry(unit, b) || found.size() > 64 || seen > 2000) return false;
        for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) work.push_back(p->source);
    }
    return !found.empty();
}

// 1 taken, 0 never taken, -1 undecided.
int decide(il::Pud* unit, Oud* block, Gen* branch, const Test& t, Walks& walks) {
    std::vector<Gen*> defs;
    if (!reaching_definitions(unit, block, branch, coordinate_id_of(t.variable), defs, walks)) return -1;
    int outcome = -1;
    for (Gen* d : defs) {
        std::int64_t c = 0;
        if (d->opcode != kMove || d->operand(1) != t.variable || d->type != t.variable->type ||
            !constant_value(d->operand(2), c) || d->operand(2)->type != t.variable->type)
            return -1;
        const int o = (t.variable_left ? compare_holds(branch->opcode, c, t.constant)
                                       : compare_holds(branch->opcode, t.constant, c)) ? 1 : 0;
        if (outcome >= 0 && o != outcome) return -1;
        outcome = o;
    }
    return outcome;
}

}  // namespace

int MP_aoip_rewrite(il::Pud* unit) {
    note_placeholder_call("MP_aoip_rewrite");
    const std::uint32_t mask = mpa_switches().mpa_extra_mask;
    // The machine-level forms of the later phases are not handled.
    if (!unit || !unit->first_block || !unit->region_root || phase_mode() != 0 || (mask & 0x500)) return 0;
    // Candidates first: the flow graph is rebuilt only when some exist.
    bool any = false;
    for (Oud* b = unit->first_block; b && !any; b = next_block(b))
        for (Gen* g = gen_of(b->begin); g && g != b->end && !any; g = gen_of(g->link)) {
            Test t;
            any = tested_variable(g, t);
        }
    if (!any || current().glgbit_length <= 0) return 0;
    vectors().def = new_bvd(current().glgbit_length);
    vectors().ref = new_bvd(current().glgbit_length);
    MP_rebuild_flow_and_dataflow(unit, false);
    // The rewrites only turn gens into `cont`s and `goto`s, so the calls are
    // collected once; an answer is kept until a rewrite may remove a call.
    const std::vector<Gen*> calls = MP_call_gens(unit->first_block);
    std::unordered_map<Record*, bool> reached;
    Walks walks;
    int changed = 0;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!b->begin || !b->end) continue;
        for (Gen* g = gen_of(b->begin->link); g && g != b->end; g = gen_of(g->link)) {
            Test t;
            if (!tested_variable(g, t)) continue;
            auto known = reached.find(t.variable);
            if (known == reached.end())
                known = reached.emplace(t.variable, MP_reached_by_calls(t.variable, calls)).first;
            if (known->second) continue;
            const int outcome = decide(unit, b, g, t, walks);
            if (outcome < 0) continue;
            if (outcome == 1) {
                Record* target = g->operand(1);
                MP_adjust_use_counts(g, -1);
                g = MP_change_gen_opcode(g, kGoto);
                g->operand(1) = target;
                // What follows the jump in the block is never reached.
                for (Gen* r = gen_of(g->link); r && r != b->end; r = gen_of(r->link))
                    if (!MP_is_pseudo_gen(r)) MP_gen_to_cont(r);
            } else {
                MP_gen_to_cont(g);
            }
            if (mask & 0x200)
                std::printf("+++ change AoIP-I  cont-gen -> %8.8x\n",
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)));
            changed = 1;
            reached.clear();
            walks.blocks.clear();
            break;  // the block's flow changed
        }
    }
    if (changed) MP_rebuild_flow_and_dataflow(unit, true);
    return changed;
}

}  // namespace rzq::opt
