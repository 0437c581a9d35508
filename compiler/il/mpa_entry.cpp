#include "il/mpa_entry.h"

#include <cstring>

#include "il/backend_env.h"
#include "il/memory_pool.h"
#include "il/mpa_services.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::il {

MpaState& mpa_state() {
    static MpaState state;
    return state;
}

namespace {

MpaUnitOptions first_unit_options() {
    MpaState& s = mpa_state();
    Cud* cud = s.compile_unit;
    if (!s.option_reader || !cud || !cud->first_unit) return {};
    return s.option_reader(cud->first_unit);
}

void clear_work_record() {
    std::memset(static_cast<void*>(mpa_state().work_record), 0, kMpaWorkRecordClearedBytes);
}

void dump_on(std::uint32_t bit, Pud* unit, const char* title) {
    if (mpa_state().vectorizer_dump_word & bit) MP_sysdbg_dump_pud(unit, title);
}

void fuse_pairs(Pud* unit) {
    MpaState& s = mpa_state();
    MpaWorkRecord* w = s.work_record;
    switch (s.fusion_method) {
        case 1:
            MP_sfg_prepare_unit();
            w->region = static_cast<Scr*>(unit->region_root);
            while (MPV_next_fusion_pair() == 1) {
                while (w->pending_pair) {
                    MPV_pair_sfg_refs(nullptr);
                    Record* dependences = MP_sfg_build_pairs();
                    if (w->pending_pair) w->pending_pair->dependences = dependences;
                    MPV_fuse_pair_default();
                }
            }
            break;
        case 2:
            w->region = static_cast<Scr*>(unit->region_root);
            while (MPV_next_fusion_pair() == 1) {
                while (w->pending_pair) {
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

// A bit vector of the current length, cleared.
Bvd* cleared_vector(Record*& slot) {
    std::uint16_t length = mpa_state().bit_vector_length;
    auto* v = static_cast<Bvd*>(slot);
    if (!v || v->length < length) {
        v = new (alloc_bvd(sizeof(Bvd) + length)) Bvd();
        slot = v;
    }
    std::memset(v->bits(), 0, length);
    v->link = nullptr;
    v->kind = kind::kBvd;
    v->type = 0;
    v->length = length;
    v->flags &= static_cast<std::uint8_t>(~0x02);
    return v;
}

}  // namespace

void mpa_phase() {
    MpaState& s = mpa_state();
    s.compile_unit = current_compile_unit();
    for (std::uint32_t& c : s.pass_counters) c = 0;
    if (!s.compile_unit->first_unit) return;
    s.work_record = new (alloc_local(kMpaWorkRecordSize)) MpaWorkRecord();
    clear_work_record();
    s.current_unit = nullptr;
    MP_set_iod_statements(nullptr);
    if (first_unit_options().optimization_level != 0)
        MPA_first_level();
    else
        mpa_minimal_path();
}

void mpa_minimal_path() {
    MpaState& s = mpa_state();
    MP_set_flags_from_options();
    if (s.compile_unit->first_unit) MP_prepare_units();
    clear_work_record();
    MpaUnitOptions options = first_unit_options();
    for (Pud* unit = next_pud(0, nullptr); unit; unit = next_pud(0, unit)) {
        s.current_unit = unit;
        std::memset(unit->optimizer_state, 0, kPudOptimizerStateBytes);
        if (s.dump_word & 0x02) MP_sysdbg_dump_pud(unit, "MP noopt");
        if (options.flow_graph_without_optimization && unit->first_block) MP_build_flow_graph();
        if (!(unit->flag_byte & 0x20)) continue;
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        dump_on(0x01, unit, "generate VCR");
        if (!(s.suppression & 0x01)) fuse_pairs(unit);
        if (!(s.suppression & 0x02)) {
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
        MP_dflow_gen(g, def, ref, dbr);
}

void region_dataflow_summary(Scr* region) {
    Bvd* def = cleared_vector(region->def);
    Bvd* ref = cleared_vector(region->ref);
    for (Oud* b = region->first_member; b; b = static_cast<Oud*>(b->link)) {
        if ((b->optimizer_word & 0x02) || !b->region || b->region->kind != kind::kScr) continue;
        cleared_vector(b->def);
        cleared_vector(b->ref);
        cleared_vector(b->dbr);
        Gen* begin = b->begin_marker();
        block_dataflow_gen(begin ? static_cast<Gen*>(begin->link) : nullptr, b->def, b->ref, b->dbr);
        MP_bv_or(def, b->def);
        MP_bv_or(ref, b->ref);
    }
    for (Scr* c = region->first_child; c; c = static_cast<Scr*>(c->link)) {
        MP_bv_or(def, c->def);
        MP_bv_or(ref, c->ref);
    }
}

}  // namespace rzq::il
