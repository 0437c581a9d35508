// The MPA phase entry: the optimizer's state for the compile unit, then the
// pass sequencer or, at the lowest level, the minimal vectorizing path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Cud;
struct Pud;
struct Scr;
struct Gen;
struct FusionPair;

inline constexpr std::size_t kMpaWorkRecordSize = 20480;
inline constexpr std::size_t kMpaWorkRecordClearedBytes = 904;
inline constexpr std::size_t kPudOptimizerStateBytes = 88;

// The start of the MPA work record; the rest belongs to the optimizer.
struct MpaWorkRecord {
    FusionPair* pending_pair;  // the current fusion pair, non-null while pending
    std::uint32_t words[3];
    Scr* region;  // the region the vectorizer works on
};

// Option bytes of the first unit that the entry reads; the driver answers them.
struct MpaUnitOptions {
    int optimization_level = 0;
    bool flow_graph_without_optimization = false;
};
using MpaOptionReader = MpaUnitOptions (*)(const Pud* unit);

// The optimizer's state that the entry sets up and reads.
struct MpaState {
    Cud* compile_unit = nullptr;
    std::uint32_t pass_counters[4] = {};
    MpaWorkRecord* work_record = nullptr;
    Pud* current_unit = nullptr;
    MpaOptionReader option_reader = nullptr;  // null: level 0, no flow graph
    std::uint32_t dump_word = 0;              // 0x02: dump before the minimal path
    std::uint32_t vectorizer_dump_word = 0;
    std::uint32_t suppression = 0;  // 0x01 no fusion, 0x02 no DVT optimization
    std::uint8_t fusion_method = 1;
    std::uint16_t bit_vector_length = 0;  // bytes
};
MpaState& mpa_state();

void mpa_phase();
void mpa_minimal_path();
void region_dataflow_summary(Scr* region);
void block_dataflow_gen(Gen* first, Record* def, Record* ref, Record* dbr);

}  // namespace rzq::il
