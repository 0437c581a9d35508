// The MPA phase entry: the optimizer's state for the compile unit, then the
// pass sequencer or, at the lowest level, the minimal vectorizing path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "il/backend_env.h"
#include "il/records.h"
#include "opt/unit_state.h"

namespace rzq::il {
struct Cud;
struct Pud;
struct Scr;
struct Gen;
}  // namespace rzq::il

namespace rzq::opt {

// A pending <f,g> fusion pair (work-area slot 0); the rest belongs to the
// vectorizer.
struct FusionPair {
    il::Record* dependences;
};

// The optimizer's state that the entry sets up and reads; the switches it
// reads are the MPA switch block's. The first unit's options come from
// il::backend_env().option_reader.
struct MpaState {
    il::Cud* compile_unit = nullptr;
    std::uint32_t pass_counters[4] = {};
    MpaWorkArea* work_record = nullptr;
    il::Pud* current_unit = nullptr;
};
MpaState& mpa_state();

// The back-end phase MPA.
void mpa_phase();
void mpa_minimal_path();
void region_dataflow_summary(il::Scr* region);
void block_dataflow_gen(il::Gen* first, il::Record* def, il::Record* ref, il::Record* dbr);

}  // namespace rzq::opt
