// The check-and-legalize pass of MPB and the per-unit facts MPB keeps.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Oud;
struct Gen;
}

namespace rzq::opt {

// What MPB records of a unit beside its records.
struct MpbUnitFacts {
    bool has_calls = false;
    std::uint32_t frame_word = 0xffffffffu;  // call-dependent frame word; cleared without calls
    bool memory_homes_kept = false;
    bool no_branch_opt = false;  // excluded from Branch Opt
    std::uint32_t gen_count = 0;
    void* pending = nullptr;     // the pending list the Load-Store step tests
    std::uint32_t flag_word = 0;  // bit 0x04 keeps the parallel switch off
};
MpbUnitFacts& mpb_unit_facts(il::Pud* unit);
void reset_mpb_unit_facts();

// Set by the phase for the Final Opt check: enables return duplication.
bool& mpb_final_check();

void MPB_check_unit(il::Pud* unit);
// One gen's check (column 6 of the attribute table).
void MPB_check_gen(il::Oud* block, il::Gen* gen);

}  // namespace rzq::opt
