// The MPA phase entry: the optimizer's state for the compile unit, then the
// pass sequencer or, at the lowest level, the minimal vectorizing path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "il/records.h"
#include "opt/unit_state.h"

namespace rzq::il {

struct Cud;
struct Pud;
struct Scr;
struct Gen;

// A pending <f,g> fusion pair (work-area slot 0); the rest belongs to the
// vectorizer.
struct FusionPair {
    Record* dependences;
};

// Option bytes of the first unit that the entry reads; the driver answers them.
struct MpaUnitOptions {
    int optimization_level = 0;
    bool flow_graph_without_optimization = false;
};
using MpaOptionReader = MpaUnitOptions (*)(const Pud* unit);

// The optimizer's state that the entry sets up and reads; the switches it
// reads are the MPA switch block's.
struct MpaState {
    Cud* compile_unit = nullptr;
    std::uint32_t pass_counters[4] = {};
    opt::MpaWorkArea* work_record = nullptr;
    Pud* current_unit = nullptr;
    MpaOptionReader option_reader = nullptr;  // null: level 0, no flow graph
};
MpaState& mpa_state();

void mpa_phase();
void mpa_minimal_path();
void region_dataflow_summary(Scr* region);
void block_dataflow_gen(Gen* first, Record* def, Record* ref, Record* dbr);

}  // namespace rzq::il
