// What the MPA phase entry uses of the global optimizer and of the
// array-statement vectorizer. Placeholders (mpa_service_placeholders.cpp)
// until those subsystems exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct Gen;

// A bit vector (kind 75): length + 12 bytes in the target layout.
struct Bvd : Record {
    std::uint8_t flags;  // 0x02: unknown
    std::uint16_t length;  // bytes of bits
    std::uint32_t* bits() { return tail_of<std::uint32_t>(this); }
};
namespace kind {
inline constexpr std::uint8_t kBvd = 75;
}

// A pending <f,g> fusion pair; the rest belongs to the vectorizer.
struct FusionPair {
    Record* dependences;
};

// Global optimizer core.
void MPA_first_level();
void MP_set_flags_from_options();
void MP_prepare_units();
void MP_set_iod_statements(Pud* unit);
void MP_build_flow_graph();
void MP_sysdbg_dump_pud(Pud* unit, const char* title);
void MP_dflow_gen(Gen* operation, Record* def, Record* ref, Record* dbr);
void MP_bv_or(Record* destination, Record* source);

// Array-statement vectorization.
void MPV_generate_vcr();
void MPV_collect_dvt_uses();
void MP_sfg_prepare_unit();
int MPV_next_fusion_pair();
void MPV_pair_sfg_refs(Record* refs);
// Answers the pending pair's dependence list.
Record* MP_sfg_build_pairs();
void MPV_pair_element_dependences();
void MPV_fuse_pair_default();
void MPV_dvt_optimize();
void MPV_allocate_dvt();
void MPV_scalar_expansion();

// Where the placeholders record their calls by name (null: nowhere).
extern std::vector<std::string>* mpa_placeholder_calls;

}  // namespace rzq::il
