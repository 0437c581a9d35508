#include "opt/mpa/mpa_entry.h"

#include <cstring>

#include "il/backend_env.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpa/sequencer.h"
#include "opt/mpv/mpv.h"
#include "opt/placeholders.h"
#include "opt/sfg/sfg.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cud;
using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;

MpaState& mpa_state() {
    static MpaState state;
    return state;
}

namespace {

il::MpaUnitOptions first_unit_options() {
    MpaState& s = mpa_state();
    Cud* cud = s.compile_unit;
    const il::MpaOptionReader reader = il::backend_env().option_reader;
    if (!reader || !cud || !cud->first_unit) return {};
    return reader(cud->first_unit);
}

void clear_work_record() { clear_work_slots(0, static_cast<int>(kMpaControlFlowSlots) - 1); }

void dump_on(std::uint32_t bit, Pud* unit, const char* title) {
    if (mpa_switches().mpv_dump_mask & bit) MP_sysdbg_dump_pud(unit, title);
}

FusionPair*& pending_pair() {
    return *reinterpret_cast<FusionPair**>(&mpa_state().work_record->slots[slot::kVcrPair].pointer);
}

void fuse_pairs(Pud* unit) {
    MpaWorkArea* w = mpa_state().work_record;
    switch (mpa_switches().mpv_fusion_method) {
        case 1:
            sfg::MP_sfg_prepare_unit();
            w->slots[slot::kCurrentRegion].pointer = unit->region_root;
            while (MPV_next_fusion_pair() == 1) {
                while (pending_pair()) {
                    MPV_pair_sfg_refs(nullptr);
                    Record* dependences = sfg::MP_sfg_build_pairs();
                    if (pending_pair()) pending_pair()->dependences = dependences;
                    MPV_fuse_pair_default();
                }
            }
            break;
        case 2:
            w->slots[slot::kCurrentRegion].pointer = unit->region_root;
            while (MPV_next_fusion_pair() == 1) {
                while (pending_pair()) {
                    MPV_pair_element_dependences();
                    MPV_fuse_pair_default();
                }
            }
            break;
        default:
            return;
    }
    dump_on(0x02, unit, "<f,g>, VCR_opt");
}

}  // namespace

void mpa_phase() {
    MpaState& s = mpa_state();
    s.compile_unit = il::current_compile_unit();
    phase_mode() = 0;
    if (!s.compile_unit->first_unit) return;
    reset_scratch_chain();
    for (std::uint32_t& c : s.pass_counters) c = 0;
    reset_timers();
    s.work_record = new_work_area();
    clear_work_record();
    s.current_unit = nullptr;
    current_pud() = nullptr;
    MP_clear_message_texts();
    MP_set_iod_statements(nullptr);
    if (first_unit_options().optimization_level != 0)
        MPA_first_level();
    else
        mpa_minimal_path();
}

void mpa_minimal_path() {
    MpaState& s = mpa_state();
    const MpaSwitches& sw = mpa_switches();
    MP_set_flags_from_options();
    if (s.compile_unit->first_unit) MP_prepare_units();
    clear_work_record();
    il::MpaUnitOptions options = first_unit_options();
    for (Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        s.current_unit = unit;
        current_pud() = unit;
        std::memset(unit->optimizer_state, 0, sizeof unit->optimizer_state);
        if (sw.mpa_sysdbg_mask & 0x02) MP_sysdbg_dump_pud(unit, "MP noopt");
        if (options.flow_graph_without_optimization && unit->first_block) MP_build_flow_graph();
        if (!(unit->flag_byte & il::pud_byte::kArrayStatements)) continue;
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        dump_on(0x01, unit, "generate VCR");
        if (!(sw.mpv_skip_mask & 0x01)) fuse_pairs(unit);
        if (!(sw.mpv_skip_mask & 0x02)) {
            MPV_dvt_optimize();
            dump_on(0x04, unit, "DVT_opt");
        }
        MPV_allocate_dvt();
        dump_on(0x08, unit, "allocate_DVT");
        MPV_scalar_expansion();
        dump_on(0x10, unit, "Scalar Expantion");
    }
    s.current_unit = nullptr;
}

void block_dataflow_gen(Gen* first, Record* def, Record* ref, Record* dbr) {
    for (Gen* g = first; g && g->link; g = static_cast<Gen*>(g->link))
        MP_dflow_gen(g, static_cast<Bvd*>(def), static_cast<Bvd*>(ref), static_cast<Bvd*>(dbr));
}

void region_dataflow_summary(Scr* region) {
    const int length = current().glgbit_length;
    Bvd* def = ensure_bvd(region->def, length);
    Bvd* ref = ensure_bvd(region->ref, length);
    for (Oud* b = region->first_member; b; b = static_cast<Oud*>(b->link)) {
        if ((b->optimizer_word & 0x02) || !b->region || b->region->kind != il::kind::kScr) continue;
        ensure_bvd(b->def, length);
        ensure_bvd(b->ref, length);
        ensure_bvd(b->dbr, length);
        Gen* begin = b->begin_marker();
        block_dataflow_gen(begin ? static_cast<Gen*>(begin->link) : nullptr, b->def, b->ref, b->dbr);
        MP_bv_or(def, static_cast<Bvd*>(b->def));
        MP_bv_or(ref, static_cast<Bvd*>(b->ref));
    }
    for (Scr* c = region->first_child; c; c = static_cast<Scr*>(c->link)) {
        MP_bv_or(def, static_cast<Bvd*>(c->def));
        MP_bv_or(ref, static_cast<Bvd*>(c->ref));
    }
}

}  // namespace rzq::opt
