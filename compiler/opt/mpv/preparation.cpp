// The clean-up of an optimized unit before fusion, when MPV's general
// optimization has not run: scalar gens whose result temporary nobody
// reads go, and an index computed in front of a region for one vector
// access moves into the region next to that access. Also the optional
// FENCE brackets around the regions that start a temporary's storage, the
// marking of the regions inside them.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "front/const/temporaries.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/mpv/mpv_sets.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;

constexpr int kVload = 257, kVstore = 258, kVcallpe = 352;
constexpr int kFence = 94;

struct Cleanup {
    MpvReads reads;
    int length;
};

// A scalar operation of two or three operands whose result temporary is
// never read, with a known reference set, goes.
bool delete_dead_result(Cleanup& c, Gen* g) {
    const int high = g->opcode >> 8;
    const int n = il::operand_count(g->opcode);
    if ((high != 0 && high != 2) || (mpv_property(g).flags & (il::opflag::kCall | il::opflag::kControl)) || n < 2 || n > 3)
        return false;
    auto* result = g->operand(1);
    if (!mpv_is_kind(result, il::kind::kStd) || static_cast<il::Std*>(result)->use_count != 0 ||
        c.reads.of(result) != 0 || result->link != g)
        return false;
    MpvSets sets(c.length);
    sets.add(g);
    if (sets.unknown()) return false;
    c.reads.count(g, -1);
    MP_delete_gen(g, nullptr, 1);
    return true;
}

// A VAR or PRG the block does not define, a constant, a temporary or a
// descriptor.
bool operand_fixed_in_block(Oud* b, const Record* r) {
    if (!r) return true;
    switch (r->kind) {
        case il::kind::kCnt: case il::kind::kStd: case il::kind::kTed:
            return true;
        case il::kind::kVar: case il::kind::kPrg: {
            const int id = coordinate_id_of(r);
            const auto* def = static_cast<const Bvd*>(b->def);
            return id > 0 && def && !bv_test(def, id);
        }
        default:
            return false;
    }
}

// The definition of an index temporary read once, by the vector gen v,
// moves to just before v when it lies in front of v's region in the block
// and computes from operands the block does not change.
void sink_index_def(Cleanup& c, Oud* b, Gen* v, Record* t, int depth) {
    if (!mpv_is_kind(t, il::kind::kStd) || depth > 8) return;
    auto* std_t = static_cast<il::Std*>(t);
    Gen* d = mpv_as_gen(t->link);
    if (!d || std_t->use_count != 1 || c.reads.of(t) != 1 || d == mpv_gen_before(b, v)) return;
    if (il::operand_count(d->opcode) < 1 || d->operand(1) != t) return;
    bool region_first = false;
    for (Gen* g = mpv_as_gen(d->link); g && g != v; g = mpv_as_gen(g->link)) {
        if (g->opcode == mpv_op::kCvcr) return;
        if (g->opcode == mpv_op::kOvcr) {
            region_first = true;
            break;
        }
    }
    if (!region_first) return;
    bool reaches_v = false;
    for (Gen* g = mpv_as_gen(d->link); g; g = mpv_as_gen(g->link))
        if (g == v) reaches_v = true;
    if (!reaches_v) return;
    switch (d->opcode) {
        case 9: case 10: case 11: case 12: case 43:
            break;
        default:
            return;
    }
    Record* second = d->operand(2);
    Record* third = il::operand_count(d->opcode) >= 3 ? d->operand(3) : nullptr;
    if (!second || !operand_fixed_in_block(b, second) || !operand_fixed_in_block(b, third)) return;
    sink_index_def(c, b, v, second, depth + 1);
    sink_index_def(c, b, v, third, depth + 1);
    MP_move_gen_after(d, mpv_gen_before(b, v));
}

void sink_index_defs(Cleanup& c, Oud* b, Gen* v) {
    Record* r = v->operand(v->opcode == kVload ? 2 : 1);
    if (!r || !il::is_lgs_kind(r->kind)) return;
    auto* l = static_cast<il::Lgs*>(r);
    Record* index = l->first;
    Record* second = l->second;
    sink_index_def(c, b, v, index, 0);
    sink_index_def(c, b, v, second, 0);
}

}  // namespace

void MPV_pre_fusion_cleanup() {
    il::Pud* unit = current_pud();
    if (!unit || effective_level(unit) == 0) return;
    const std::uint32_t sw = mpa_switches().mpv_skip_mask;
    Cleanup c{MpvReads(unit), mpv_set_length()};
    std::vector<Oud*> blocks;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) blocks.push_back(b);
    for (auto at = blocks.rbegin(); at != blocks.rend(); ++at) {
        Oud* b = *at;
        if (b->flags & kMpvBlockExcluded) continue;
        Gen* g = b->end;
        while (g && g != b->begin_marker()) {
            Gen* previous = mpv_gen_before(b, g);
            const int op = g->opcode;
            if ((mpv_is_marker(g)) || op == mpv_op::kOvcr || op == mpv_op::kCvcr ||
                op == mpv_op::kVshape || op == kVcallpe) {
                g = previous;
                continue;
            }
            if (!(sw & kMpvNoDeadResults) && delete_dead_result(c, g)) {
                g = previous;
                continue;
            }
            if (!(sw & kMpvNoIndexSinking) && (op == kVload || op == kVstore)) {
                sink_index_defs(c, b, g);
                previous = mpv_gen_before(b, g);
            }
            g = previous;
        }
    }
}

namespace {

// The operand that tells a bracket FENCE from others, and its side.
struct BracketItem : il::Record {
    std::uint8_t code;
};

BracketItem* bracket_item(std::uint8_t code) {
    auto* item = static_cast<BracketItem*>(il::alloc_local(sizeof(BracketItem)));
    *item = BracketItem{};
    item->kind = kMpvBracketItemKind;
    item->code = code;
    return item;
}

int bracket_code(Gen* g) {
    if (g->opcode != kFence || !mpv_is_kind(g->operand(3), kMpvBracketItemKind)) return 0;
    return static_cast<const BracketItem*>(g->operand(3))->code;
}

// Every DVT region of the unit's loops, from the last collection.
template <class F>
void each_ydr(il::Pud* unit, F f) {
    struct Walk {
        static void tree(Ydr* r, F& f) {
            for (; r; r = r->next) {
                f(r);
                tree(r->child, f);
            }
        }
    };
    if (!unit->region_root) return;
    for_each_scr_postorder(static_cast<il::Scr*>(unit->region_root), [&](il::Scr* s) { Walk::tree(MPV_loop_ydrs(s), f); });
}

// The loads of the temporaries' addresses: a temporary's storage is
// obtained in front of its load.
std::vector<Gen*> base_loads(il::Pud* unit) {
    std::vector<Gen*> out;
    each_ydr(unit, [&](Ydr* r) {
        for (Yda* a = r->ydabase; a; a = a->next)
            if (a->baseload_lgh) out.push_back(a->baseload_lgh);
    });
    return out;
}

}  // namespace

void MPV_bracket_alloc_regions() {
    il::Pud* unit = current_pud();
    if (!unit || effective_level(unit) == 0) return;
    const std::vector<Gen*> loads = base_loads(unit);
    auto is_load = [&](const Gen* g) { return std::find(loads.begin(), loads.end(), g) != loads.end(); };
    for (Vcr* r = MPV_region_list(unit); r; r = static_cast<Vcr*>(r->link)) {
        Gen* g = mpv_gen_before(r->top_block, r->top_gen);
        while (g && (g->opcode == il::op::kSid || g->opcode == mpv_op::kOvcr || g->opcode == mpv_op::kVshape))
            g = mpv_gen_before(r->top_block, g);
        if (!g || !is_load(g)) continue;
        MP_make_gen_from_template(kFence, il::type::kNone, nullptr, nullptr, bracket_item(kBracketOpen), g, kAfter);
        MP_make_gen_from_template(kFence, il::type::kNone, nullptr, nullptr, bracket_item(kBracketClose), r->last_gen,
                                  kAfter);
    }
}

void MPV_remove_alloc_brackets() {
    il::Pud* unit = current_pud();
    if (!unit) return;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
        for (Gen* g = b->begin_marker(); g;) {
            Gen* next = mpv_as_gen(g->link);
            if (bracket_code(g)) MP_delete_gen(g, nullptr, 0);
            g = next;
        }
}

void MPV_mark_fenced_vcrs() {
    il::Pud* unit = current_pud();
    if (!unit) return;
    std::unordered_map<const Gen*, Vcr*> by_top;
    for (Vcr* r = MPV_next_region(0, nullptr, unit); r; r = MPV_next_region(0, r, unit)) {
        r->flags = static_cast<std::uint8_t>(r->flags & ~vcr_flag::kFenced);
        by_top[r->top_gen] = r;
    }
    int depth = 0;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
        for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) {
            const int code = bracket_code(g);
            if (code == kBracketOpen) ++depth;
            else if (code == kBracketClose) --depth;
            else if (g->opcode == mpv_op::kOvcr && depth > 0) {
                auto found = by_top.find(g);
                if (found != by_top.end()) found->second->flags |= vcr_flag::kFenced;
            }
        }
}

}  // namespace rzq::opt
