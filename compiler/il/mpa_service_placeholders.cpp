// Placeholders of the optimizer and vectorizer services: each records its
// call and does the least that keeps the minimal path running.
#include <cstdio>

#include "il/il_dump.h"
#include "il/mpa_entry.h"
#include "il/mpa_services.h"

namespace rzq::il {

std::vector<std::string>* mpa_placeholder_calls = nullptr;

namespace {
void note(const char* name) {
    if (mpa_placeholder_calls) mpa_placeholder_calls->emplace_back(name);
}
}  // namespace

void MPA_first_level() { note("MPA_first_level"); }
void MP_set_flags_from_options() { note("MP_set_flags_from_options"); }
void MP_prepare_units() { note("MP_prepare_units"); }
void MP_set_iod_statements(Pud*) { note("MP_set_iod_statements"); }
void MP_build_flow_graph() { note("MP_build_flow_graph"); }
void MP_sysdbg_dump_pud(Pud* unit, const char* title) {
    note("MP_sysdbg_dump_pud");
    std::fprintf(get_dump_stream(), "\n; %s\n", title);
    dump_pud_code(unit);
}
void MP_dflow_gen(Gen*, Record*, Record*, Record*) { note("MP_dflow_gen"); }
void MP_bv_or(Record* destination, Record* source) {
    auto* d = static_cast<Bvd*>(destination);
    auto* s = static_cast<Bvd*>(source);
    if (!d || !s) return;
    int words = (d->length < s->length ? d->length : s->length) / 4;
    for (int i = 0; i < words; ++i) d->bits()[i] |= s->bits()[i];
    d->flags |= s->flags & 0x02;
}

void MPV_generate_vcr() { note("MPV_generate_vcr"); }
void MPV_collect_dvt_uses() { note("MPV_collect_dvt_uses"); }
void MP_sfg_prepare_unit() { note("MP_sfg_prepare_unit"); }
int MPV_next_fusion_pair() {
    note("MPV_next_fusion_pair");
    return 0;
}
void MPV_pair_sfg_refs(Record*) { note("MPV_pair_sfg_refs"); }
Record* MP_sfg_build_pairs() {
    note("MP_sfg_build_pairs");
    return nullptr;
}
void MPV_pair_element_dependences() { note("MPV_pair_element_dependences"); }
void MPV_fuse_pair_default() {
    note("MPV_fuse_pair_default");
    if (MpaWorkRecord* w = mpa_state().work_record) w->pending_pair = nullptr;
}
void MPV_dvt_optimize() { note("MPV_dvt_optimize"); }
void MPV_allocate_dvt() { note("MPV_allocate_dvt"); }
void MPV_scalar_expansion() { note("MPV_scalar_expansion"); }

}  // namespace rzq::il
