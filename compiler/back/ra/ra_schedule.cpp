// The RA phase's scheduling after the cost-based allocator: a spill reload
// whose register addresses memory in the next instruction moves one
// instruction up, and a floating store at the end of a loop block moves
// past the block's closing induction update, compare and branch.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "back/block_flow.h"
#include "back/gen_patterns.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back::ra {

namespace {

struct ScheduleSwitches {
    bool trace = false;
    bool no_sinking = false;
    bool hoisting = true;
};

ScheduleSwitches read_switches() {
    ScheduleSwitches s;
    if (const char* v = std::getenv("VUR_OPTION"))
        for (const char* p = v; *p; ++p) {
            if (*p == 'd') s.trace = true;
            else if (*p == 'n') s.no_sinking = true;
            else if (*p == 'x') s.hoisting = false;
        }
    return s;
}

bool marker(const il::Gen* g) {
    return g->opcode < 0 || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker);
}
bool storage_reference(const il::Record* r) { return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd); }
bool register_value(const il::Record* r) { return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd); }

// The gens of a block between its markers, in order.
std::vector<il::Gen*> gens_of(il::Oud* b) { return block_gens(b); }

il::Gen* next_real(const std::vector<il::Gen*>& gens, std::size_t i) {
    for (std::size_t k = i + 1; k < gens.size(); ++k)
        if (!marker(gens[k])) return gens[k];
    return nullptr;
}
il::Gen* previous_real(const std::vector<il::Gen*>& gens, std::size_t i) {
    for (std::size_t k = i; k-- > 0;)
        if (!marker(gens[k])) return gens[k];
    return nullptr;
}

// Moves a gen to just before another.
void move_before(il::Gen* g, il::Gen* before) {
    if (g == before) il::report_internal_error(0xf1000a);
    il::unlink_gen(g);
    il::insert_gen_after(g, il::ListPosition(before->previous));
}

// ---- reload hoisting ----------------------------------------------------------------------------

bool addresses_through(const il::Gen* g, int b) {
    for (int k = il::operand_count(g->opcode); k >= 1; --k)
        if (storage_reference(const_cast<il::Gen*>(g)->operand(k)) &&
            (primary_register(g, k) == b || secondary_register(g, k) == b))
            return true;
    return false;
}

bool clashes(const il::Gen* p, int b, const il::Pud* unit) {
    const int op = p->opcode;
    // Calls, string instructions, the entry and stack adjustments stay in
    // front; so does anything that touches the frame area the reload reads.
    if (op == opc::kCall || op == opc::kAsmst || (op >= opc::kCset && op <= opc::kCscan) || op == opc::kEntry ||
        op == opc::kPush || op == opc::kPop)
        return true;
    if ((op == opc::kMult || op == opc::kDivmod) && !is_floating_type(p->type) && b == 2) return true;
    if (op == 709 && b == 0) return true;  // sahf reads ah
    for (int k = il::operand_count(op); k >= 1; --k) {
        const il::Record* r = const_cast<il::Gen*>(p)->operand(k);
        if (!r) continue;
        if (register_value(r)) {
            if (primary_register(p, k) == b) return true;
        } else if (storage_reference(r)) {
            if (primary_register(p, k) == b || secondary_register(p, k) == b) return true;
            if (static_cast<const il::Lgs*>(r)->second == unit->fp_var) return true;
        } else {
            return true;
        }
    }
    return false;
}

void hoist_reloads(il::Pud* unit, il::Oud* block) {
    std::vector<il::Gen*> gens = gens_of(block);
    for (std::size_t i = 0; i < gens.size(); ++i) {
        il::Gen* g = gens[i];
        if (g->opcode != opc::kLoad || !(g->flags & kSpillCode) || !g->extra) continue;
        if (g->type != il::type::kI4 && g->type != il::type::kU4) continue;
        const il::Record* ref = g->operand(2);
        if (!storage_reference(ref) || static_cast<const il::Lgs*>(ref)->first ||
            static_cast<const il::Lgs*>(ref)->second != unit->fp_var)
            continue;
        const int b = primary_register(g, 1);
        il::Gen* next = next_real(gens, i);
        if (!next || !addresses_through(next, b)) continue;
        il::Gen* p = previous_real(gens, i);
        if (!p || clashes(p, b, unit)) continue;
        move_before(g, p);
        gens = gens_of(block);
        i = static_cast<std::size_t>(std::find(gens.begin(), gens.end(), g) - gens.begin());
    }
}

// ---- the loop-end store ------------------------------------------------------------------------

bool floating(int type) { return type == il::type::kR4 || type == il::type::kR8; }
bool loop_branch(int op) { return op >= 672 && op <= 677; }

bool floating_arithmetic(int op) {
    return (op >= 521 && op <= 524) || op == 528 || op == 529 || op == 542 || (op >= 715 && op <= 721) ||
           (op >= 723 && op <= 727) || op == 730 || op == 752;
}

// An operand in memory: the store may write the bytes it reads.
bool reads_memory(il::Gen* g) {
    for (int k = il::operand_count(g->opcode); k >= 1; --k)
        if (g->operand(k) && il::is_lgs_kind(g->operand(k)->kind)) return true;
    return false;
}

// The store at the end of a block that may move past the block's closing
// induction update, compare and branch (of register values and constants);
// null when there is none.
il::Gen* end_store(const std::vector<il::Gen*>& gens) {
    bool branch = false;
    for (std::size_t i = gens.size(); i-- > 0;) {
        il::Gen* g = gens[i];
        const int op = g->opcode;
        if (op == opc::kStore && floating(g->type)) {
            for (std::size_t k = 0; k < i; ++k)
                if (floating(gens[k]->type) && floating_arithmetic(gens[k]->opcode)) return g;
            return nullptr;
        }
        if (op == opc::kSid || op == opc::kEfu || op == opc::kCont) continue;
        if ((op == opc::kAdd || op == opc::kSub || op == opc::kCmp) && g->type == il::type::kI4 && !reads_memory(g))
            continue;
        if (loop_branch(op) && g->type == il::type::kI4 && !branch) {
            branch = true;
            continue;
        }
        return nullptr;
    }
    return nullptr;
}

// Walks from the store to the branch; answers the branch and the index
// register's increment, or null when the store may not pass.
il::Gen* branch_after(const std::vector<il::Gen*>& gens, il::Gen* store, std::int32_t* increment) {
    const int v = primary_register(store, 2), y = primary_register(store, 1), x = secondary_register(store, 1);
    bool seen_increment = false;
    std::size_t i = 0;
    while (gens[i] != store) ++i;
    for (++i; i < gens.size(); ++i) {
        il::Gen* g = gens[i];
        const int op = g->opcode;
        if (op == opc::kSid || op == opc::kEfu || op == opc::kCont || op == opc::kCmp) continue;
        if (loop_branch(op)) return g;
        if (op != opc::kAdd && op != opc::kSub) il::report_internal_error(0xf1000a);
        const int r = primary_register(g, 1);
        if (!register_value(g->operand(1)) || !register_value(g->operand(2)) || primary_register(g, 2) != r || v == y)
            return nullptr;
        if (r == y) return nullptr;
        if (op == opc::kSub) {
            if (r == x) return nullptr;
            continue;
        }
        if (r != x) continue;
        const il::Record* c = g->operand(3);
        if (seen_increment || !c || c->kind != il::kind::kCnt) return nullptr;
        seen_increment = true;
        *increment = static_cast<std::int32_t>(static_cast<const il::Cnt*>(c)->word(0));
    }
    return nullptr;
}

using Flow = BlockFlow;

il::Gen* copy_store(il::Gen* store) {
    il::Gen* c = il::new_gen(store->opcode, static_cast<il::ValueTypeCode>(store->type), nullptr);
    auto* ref = il::new_perm_record<il::Lgs>(store->operand(1)->kind);
    std::memcpy(static_cast<void*>(ref), static_cast<const void*>(store->operand(1)), sizeof(il::Lgs));
    c->operand(1) = ref;
    c->operand(2) = store->operand(2);
    c->flags = store->flags;
    c->vector_length = store->vector_length;
    il::copy_extra_operands(c->extra, store, store->extra);
    return c;
}

// Moves the store into the blocks the branch leads to; an edge into a
// block that is entered from elsewhere too gets a block of its own.
void sink(il::Pud* unit, il::Oud* block, il::Gen* store, Flow& flow) {
    if (store->opcode != opc::kStore) il::report_internal_error(0xf10001);
    if (!flow.known) return;
    const il::Lgs* ref = static_cast<const il::Lgs*>(store->operand(1));
    if ((ref->first && ref->first->kind == il::kind::kStd) || !register_value(ref->second)) return;
    std::vector<il::Oud*> to = flow.successors[block];
    if (to.size() != 2 || to[0] == to[1]) return;
    // No block can go in front of where the unit or an ENTRY starts: it
    // would run first.
    auto shared = [&](il::Oud* s) { return flow.entries[s] != 1 || s == block; };
    for (il::Oud* s : to)
        if (shared(s) && (flow.entry_blocks.count(s) || !s->previous)) return;
    for (il::Oud*& s : to)
        if (shared(s)) s = split_edge(unit, block, s, flow);
    il::unlink_gen(store);
    il::insert_gen_after(store, il::ListPosition(to[0]->begin_marker()));
    il::insert_gen_after(copy_store(store), il::ListPosition(to[1]->begin_marker()));
}

int block_line(const il::Oud* b) {
    const auto* line = static_cast<const il::Cnt*>(b->begin_marker()->operands()[0]);
    return line && line->kind == il::kind::kCnt ? static_cast<int>(line->word(0)) : 0;
}

void schedule_block(il::Pud* unit, il::Oud* block, const ScheduleSwitches& s, Flow& flow) {
    std::vector<il::Gen*> gens = gens_of(block);
    il::Gen* store = end_store(gens);
    if (!store || !store->extra) return;
    std::int32_t increment = 0;
    il::Gen* branch = branch_after(gens, store, &increment);
    if (!branch) return;
    move_before(store, branch);
    if (increment) {
        // The reference may be shared with other gens: the store gets its own.
        auto* ref = il::new_perm_record<il::Lgs>(store->operand(1)->kind);
        std::memcpy(static_cast<void*>(ref), static_cast<const void*>(store->operand(1)), sizeof(il::Lgs));
        ref->displacement -= increment * (1 << (ref->mode & 3));
        store->operand(1) = ref;
    }
    if (s.trace) std::fprintf(il::error_stream(), " Schedule line %d\n", block_line(block));
    if (!s.no_sinking) sink(unit, block, store, flow);
}

void schedule_unit(il::Pud* unit, const ScheduleSwitches& s) {
    if (s.hoisting)
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            if (b->flags & kBlockReloads) hoist_reloads(unit, b);
    RegionFlow f = region_flow_of(unit);
    if (!f.root) return;
    for (il::Scr* r : f.regions) {
        if (!closed_loop(r, f.preds, f.flow)) continue;
        std::vector<il::Oud*> members;
        for (il::Oud* m = r->first_member; m; m = m->next_in_region)
            if (m->region == r) members.push_back(m);
        for (il::Oud* m : members) schedule_block(unit, m, s, f.flow);
    }
}

}  // namespace

void schedule_after_allocation() {
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    if (!o || o->optimization_level == 0) return;
    const ScheduleSwitches s = read_switches();
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        const auto* own = static_cast<const driver::OptionBlock*>(unit->option_block);
        if (!own || own->optimization_level == 0 || (unit->flag_byte & il::pud_byte::kNotOptimized)) continue;
        if (unit->unit_kind == 2 || unit->unit_kind == 7) continue;
        schedule_unit(unit, s);
    }
}

}  // namespace rzq::back::ra
