#include "opt/dead_gen_sweep.h"

#include <cstdint>
#include <cstdio>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/copy_propagation.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

DeadStoreTest& dead_store_test() {
    static DeadStoreTest test = nullptr;
    return test;
}

namespace {

constexpr int kStore = 2, kMove = 8, kConv = 43;
constexpr std::uint32_t kBlockSkippedAtRoot = 0x20;

void trace_removal(const char* test, Scr* region, Oud* block, Gen* gen) {
    std::FILE* f = il::error_stream();
    auto hex = [](const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu); };
    std::fprintf(f, "          ++ 以下の言が除去可能と判断されました ++\n");
    std::fprintf(f, "           + 判定mod --> %s\n", test);
    std::fprintf(f, "           + scr     --> %x\n", hex(region));
    std::fprintf(f, "           + oud     --> %x\n", hex(block));
    std::fprintf(f, "           + lgh     --> %x\n", hex(gen));
}

void sweep_block(Scr* region, Oud* block) {
    const MpaSwitches& s = mpa_switches();
    Gen* first = block->begin_marker();
    if (!first || !block->end) return;
    // Copies are dissolved only in the block's last statement: in earlier
    // statements, putting variables in the place of temporaries lost later
    // folds of constant subscripts.
    bool last_statement = true;
    // The dead-store walks from each store read the same later gens again.
    GenEffectMemo effects(block);
    for (Gen* g = block->end; g;) {
        // Every statement of the block, not only its last.
        Gen* before = g == first ? nullptr : gen_previous_in_block(g, block);
        if (g != first && il::is_begin_marker(g->opcode)) last_statement = false;
        int removable = 0;
        const char* test = nullptr;
        if (g->opcode == kStore) {
            if (!s.sweep_switches[7] && dead_store_test() && dead_store_test()(g, block, region)) {
                removable = 1;
                test = "MP_reda";
            }
        } else if (!MP_is_pseudo_gen(g)) {
            if (!s.sweep_switches[8]) {
                MP_reds(g, block, &removable);
                if (removable) test = "MP_reds";
            }
            if (!removable && last_statement && (g->opcode == kMove || g->opcode == kConv) && !s.sweep_switches[6]) {
                int source_is_std = 0;
                MP_sims(g, block, &removable, &source_is_std, nullptr);
                effects.forget();  // it may rewrite the operands of later gens
                if (removable) test = "MP_sims";
            }
        }
        if (removable) {
            if (s.recursive_trace) trace_removal(test, region, block, g);
            Gen* predecessor = nullptr;
            MP_delete_gen(g, &predecessor, 1);
            before = predecessor;
        } else if (g != block->end) {
            effects.passed(g);
        }
        if (g == first) break;
        g = before;
    }
}

void sweep_region(Scr* region, bool root_only) {
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        if (!b->begin_marker() || b->begin_marker() == b->end) continue;
        // Blocks flagged for the outer level keep their gens in the root sweep.
        if (root_only && (b->flags & kBlockSkippedAtRoot)) continue;
        sweep_block(region, b);
    }
}

void clear_block_marks(il::Pud* unit) {
    for (Oud* b = unit->first_block; b; b = next_block(b)) b->optimizer_word = 0;
}

}  // namespace

void MP_sweep_dead_gens(il::Pud* unit) {
    note_placeholder_call("MP_sweep_dead_gens");
    if (!unit || !unit->first_block) return;
    clear_block_marks(unit);
    auto* root = static_cast<Scr*>(unit->region_root);
    for (Scr* r = root ? il::next_scr_node(1, root) : nullptr; r; r = il::next_scr_node(1, r)) {
        sweep_region(r, false);
        if (r->level == 0) break;
    }
}

void MP_sweep_dead_gens_root(il::Pud* unit) {
    if (!unit || !unit->first_block) return;
    clear_block_marks(unit);
    auto* root = static_cast<Scr*>(unit->region_root);
    for (Scr* r = root ? il::next_scr_node(1, root) : nullptr; r; r = il::next_scr_node(1, r)) {
        if (r->level != 0) continue;
        sweep_region(r, true);
        break;
    }
}

}  // namespace rzq::opt
