// MPV's steps of an optimized unit before and after fusion: the SFG
// preparation, the general optimization with its two code-motion passes
// (scalar gens out of regions, and from between regions in front of them),
// and the reference set-up of a fusion chain for the SFG method.
#include <cstdio>
#include <vector>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/sfg/sfg.h"
#include "opt/mpv/mpv_sets.h"
#include "opt/pcon.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

constexpr int kFence = 94;
constexpr std::uint32_t kTemporaryFence = 0x80000000u;  // flag word of the fences this step places

// Opcodes of the vector (256-511) and machine (768-1023) ranges.
bool vector_or_machine(const Gen* g) {
    const int high = g->opcode >> 8;
    return high == 1 || high == 3;
}
bool is_bracket(const Gen* g) {
    return g->opcode == mpv_op::kOvcr || g->opcode == mpv_op::kCvcr || g->opcode == mpv_op::kVshape;
}

// Every operand present and of a kind code motion may move.
bool simple_operands(Gen* g) {
    const int n = il::operand_count(g->opcode);
    if (n < 1) return false;
    for (int i = 1; i <= n; ++i) {
        const Record* r = g->operand(i);
        if (!r) return false;
        switch (r->kind) {
            case il::kind::kVar: case il::kind::kCnt: case il::kind::kPrg: case il::kind::kStd: case il::kind::kCtd:
            case il::kind::kTed: case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
                break;
            default:
                return false;
        }
    }
    return true;
}

bool movable_in_region(Gen* g) { return !mpv_is_marker(g) && !vector_or_machine(g) && simple_operands(g); }
bool movable_between(Gen* g) {
    return !(mpv_gen_marks(g) & kGenRegionMember) && !vector_or_machine(g) && !is_bracket(g) && simple_operands(g);
}

// The scalar temporaries a gen reads: operands 2 to n, and the base and
// indexes of a storage-reference first operand.
void add_temps(Record* r, std::vector<Record*>& out) {
    if (!r) return;
    if (r->kind == il::kind::kStd) {
        out.push_back(r);
    } else if (r->kind == il::kind::kCtd) {
        out.push_back(r);
        out.push_back(static_cast<il::Ctd*>(r)->first);
        out.push_back(static_cast<il::Ctd*>(r)->second);
    }
}
std::vector<Record*> gen_temps(Gen* g) {
    std::vector<Record*> out;
    const int n = il::operand_count(g->opcode);
    for (int i = 1; i <= n; ++i) {
        Record* r = g->operand(i);
        if (!r) continue;
        if (il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            add_temps(l->link, out);
            add_temps(l->first, out);
            add_temps(l->second, out);
            add_temps(l->fourth_operand(), out);
        } else if (i > 1) {
            add_temps(r, out);
        }
    }
    return out;
}
bool defines_temp(Gen* g, const std::vector<Record*>& temps) {
    if (mpv_is_marker(g) || il::operand_count(g->opcode) < 1) return false;
    Record* result = g->operand(1);
    if (!result) return false;
    for (Record* t : temps) {
        if (result == t) return true;
        if (result->kind == il::kind::kCtd &&
            (static_cast<il::Ctd*>(result)->first == t || static_cast<il::Ctd*>(result)->second == t))
            return true;
    }
    return false;
}
// A gen from `stop` (exclusive) back to g (exclusive) defines a temporary g
// reads; the walk goes over the statement markers of g's block.
bool temps_defined_between(Gen* g, Gen* stop, Oud* block) {
    const std::vector<Record*> temps = gen_temps(g);
    if (temps.empty()) return false;
    for (Gen* x = gen_previous_in_block(g, block); x && x != stop; x = gen_previous_in_block(x, block))
        if (defines_temp(x, temps)) return true;
    return false;
}

void message(std::uint32_t bit, Gen* h, Gen* anchor) {
    if (!(mpa_switches().mpv_general_dump_mask & bit)) return;
    std::printf("!opt-msg: mpv: move %s(%#x) before %s(%#x)\n", mpv_property(h).name,
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(h)), mpv_property(anchor).name,
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(anchor)));
}

// Gens strictly between the region's OVCR and CVCR, in one block's list.
std::vector<Gen*> region_gens(Vcr* r) {
    std::vector<Gen*> out;
    for (Gen* g = mpv_as_gen(r->top_gen->link); g && g != r->last_gen; g = mpv_as_gen(g->link)) out.push_back(g);
    return out;
}

void hoist_out_of_vcr(Vcr* r, int length) {
    if (r->top_block != r->last_block) return;
    Gen* shape = gen_previous(r->top_gen);
    if (!shape || shape->opcode != mpv_op::kVshape) return;
    const std::vector<Gen*> gens = region_gens(r);
    MpvSets region(length);
    MpvTouches region_touches;
    for (Gen* g : gens) {
        region.add(g);
        region_touches.add(g);
    }
    if (region.unknown() || region_touches.unknown()) return;
    std::vector<bool> moved(gens.size(), false);
    for (std::size_t k = 0; k < gens.size(); ++k) {
        Gen* h = gens[k];
        if (!movable_in_region(h)) continue;
        MpvSets own(length);
        own.add(h);
        MpvTouches own_touches;
        own_touches.add(h);
        if (mpv_meet(own.ref(), region.def()) || own_touches.reads_written_by(region_touches)) continue;
        MpvSets before(length);
        MpvSets after(length);
        MpvTouches touched_before, touched_after;
        for (std::size_t j = 0; j < k; ++j)
            if (!moved[j]) {
                before.add(gens[j]);
                touched_before.add(gens[j]);
            }
        for (std::size_t j = k + 1; j < gens.size(); ++j) {
            after.add(gens[j]);
            touched_after.add(gens[j]);
        }
        if (mpv_meet(own.def(), before.def()) || mpv_meet(own.def(), before.ref()) || mpv_meet(own.def(), after.def())) continue;
        if (own_touches.writes_touched_by(touched_before) || own_touches.writes_written_by(touched_after)) continue;
        if (temps_defined_between(h, r->top_gen, r->top_block)) continue;
        message(0x10, h, shape);
        MP_move_gen_after(h, gen_previous(shape));
        moved[k] = true;
    }
}

int count_vshapes(Oud* b) {
    int n = 0;
    for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) n += g->opcode == mpv_op::kVshape;
    return n;
}

void hoist_before_vshape(Oud* b, int length, bool calls_movable) {
    Gen* last_cvcr = nullptr;
    for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link))
        if (g->opcode == mpv_op::kCvcr) last_cvcr = g;
    auto next_vshape = [](Gen* from) {
        for (Gen* g = from ? mpv_as_gen(from->link) : nullptr; g; g = mpv_as_gen(g->link))
            if (g->opcode == mpv_op::kVshape) return g;
        return static_cast<Gen*>(nullptr);
    };
    Gen* anchor = next_vshape(b->begin_marker());
    MpvSets passed(length);
    MpvTouches touched;
    while (anchor && last_cvcr) {
        Gen* breaking = nullptr;
        for (Gen* g = mpv_as_gen(anchor->link); g && g != last_cvcr; ) {
            Gen* next = mpv_as_gen(g->link);
            if (mpv_is_marker(g)) {
                g = next;
                continue;
            }
            if ((mpv_property(g).flags & il::opflag::kCall) && !calls_movable) {
                breaking = g;
                break;
            }
            if (movable_between(g)) {
                MpvSets own(length);
                own.add(g);
                MpvTouches own_touches;
                own_touches.add(g);
                if (own.unknown() || own_touches.unknown() || mpv_meet(own.def(), passed.def()) || mpv_meet(own.def(), passed.ref()) ||
                    mpv_meet(own.ref(), passed.def()) || own_touches.writes_touched_by(touched) ||
                    own_touches.reads_written_by(touched) || temps_defined_between(g, anchor, b)) {
                    breaking = g;
                    break;
                }
                message(0x20, g, anchor);
                MP_move_gen_after(g, gen_previous(anchor));
            } else {
                passed.add(g);
                touched.add(g);
                if (passed.unknown() || touched.unknown()) {
                    breaking = g;
                    break;
                }
            }
            g = next;
        }
        if (!breaking) return;
        passed.clear();
        touched = MpvTouches{};
        anchor = next_vshape(breaking);
    }
}

void mark_region_members(Pud* unit) {
    for (Vcr* r = MPV_next_region(0, nullptr, unit); r; r = MPV_next_region(0, r, unit)) {
        Oud* b = r->top_block;
        for (Gen* g = mpv_as_gen(r->top_gen->link); g != r->last_gen;) {
            if (!g) {
                b = static_cast<Oud*>(b->link);
                if (!b) break;
                g = b->begin_marker();
                continue;
            }
            mpv_gen_marks(g) |= kGenRegionMember;
            g = mpv_as_gen(g->link);
        }
    }
}

bool fenced_block(Pud* unit, Oud* b) { return b != unit->first_block && !(b->flags & kMpvBlockExcluded); }

void insert_block_fences(Pud* unit) {
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (!fenced_block(unit, b)) continue;
        Gen* first = MP_oud_first_gen(b);
        Gen* end = MP_oud_insert_point(b);
        if (!first || !end) continue;
        MP_make_gen_from_template(kFence, il::type::kNone, nullptr, nullptr, nullptr, first, kAfter)->flags |= kTemporaryFence;
        MP_make_gen_from_template(kFence, il::type::kNone, nullptr, nullptr, nullptr, MP_oud_insert_point(b), kAfter)->flags |=
            kTemporaryFence;
    }
}

void remove_block_fences(Pud* unit) {
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (!fenced_block(unit, b)) continue;
        for (Gen* g = b->begin_marker(); g;) {
            Gen* next = mpv_as_gen(g->link);
            if (g->opcode == kFence && (g->flags & kTemporaryFence)) MP_delete_gen(g, nullptr, 0);
            g = next;
        }
    }
}

}  // namespace

void MPV_prepare_sfg() {
    note_placeholder_call("MPV_prepare_sfg");
    Pud* unit = current_pud();
    if (!unit || (unit->optimizer_state[kMpvFlagByte] & kMpvSfgPrepared)) return;
    for_each_scr_postorder(static_cast<il::Scr*>(unit->region_root), [](il::Scr* s) { MP_scr_compute_summaries(s); });
    sfg::MP_sfg_prepare_unit();
}

void MPV_general_optimize() {
    note_placeholder_call("MPV_general_optimize");
    Pud* unit = current_pud();
    if (!unit || effective_level(unit) == 0) return;
    const MpaSwitches& sw = mpa_switches();
    const int length = mpv_set_length();
    insert_block_fences(unit);
    MP_dataflow_analyze();
    if (!(sw.mpv_unit_mask & 0x10)) {
        for (Vcr* r = MPV_next_region(0, nullptr, unit); r; r = MPV_next_region(0, r, unit))
            hoist_out_of_vcr(r, length);
        mark_region_members(unit);
    }
    if (!(sw.mpv_unit_mask & 0x20))
        for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
            if (count_vshapes(b) > 1) hoist_before_vshape(b, length, (sw.mpv_unit_mask & 0x40) != 0);
    if (sw.mpv_general_dump_mask & 0x2) MP_sysdbg_dump_pud(unit, "CodeMotion in MPV");
    MP_pcon(unit);
    for_each_scr_postorder(static_cast<il::Scr*>(unit->region_root), [&](il::Scr* s) {
        if (sw.mpa_innermost_only && s->first_child) return;
        if (work_area()) work_area()->slots[slot::kCurrentRegion].pointer = s;
        if (sw.mpa_skip_mask & 0x10) return;
        cmcc_algebra_off() = true;
        MP_cmcc(6);
        cmcc_algebra_off() = false;
    });
    remove_block_fences(unit);
    MP_rebv();
    if (sw.mpv_dump_mask & 0x20) MP_sysdbg_dump_pud(unit, "optimize for MPV");
}

void MPV_pair_sfg_refs(Record*) {
    note_placeholder_call("MPV_pair_sfg_refs");
    // Without the SFG the chain's pairs are its element dependences.
    MPV_pair_element_dependences();
}

}  // namespace rzq::opt
