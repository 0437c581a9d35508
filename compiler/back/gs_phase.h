// The GS phase "GS  ": instruction scheduling inside basic blocks, with its
// "gs=" developer words and its machine model.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Oud;
struct Pud;
struct Scr;
}

namespace rzq::back {

struct GsSettings {
    bool load_prepass = true;
    bool light_path = true;
    bool sse2_era_choice = true;
    bool outer_regions = true;
    int region_limit = 30;
    int scope_limit = 100;
    int float_budget = 6;
    int integer_budget = 4;
    // 1: fusion pre-pass, 2: refined pick. The fusion pre-pass is asked for
    // ("rx"): x87 allocation does not yet take folded memory operands.
    std::uint32_t selection = 0;
    bool own_mi_table = false;
    bool barrier_divides = false;
    bool no_alias = false;
    bool always_dependent = false;
    bool disambiguation = true;
    bool aggressive_disambiguation = false;
    bool anti_delay = false;
    bool empty_cycle_placeholders = false;
    bool dump_dag = false;
    bool dump_cycles = false;   // "ig"
    bool dump_mi = false;
    bool dump_scopes = false;   // "sss"
    bool scheduled_lines = false;  // "msg"
    // The scheduling model: 0 until the phase first runs or a word sets it.
    std::uint8_t model = 0;
};
GsSettings& gs_settings();

inline constexpr std::uint8_t kGsDefaultModel = 11;
inline constexpr std::uint8_t kGsSingleIssueModel = 12;
inline constexpr int kGsSingleIssueProcessor = 30;

// The issue width and the capacities of units 1-7 of the current model.
struct GsMachine {
    int issue_width = 0;
    int unit_capacity[7] = {};
};
const GsMachine& gs_machine();

void gs_options(const char* word);
void gs_phase();

// What the region choice counts of a region's gens.
struct GsRegionCount {
    int total = 0;    // gens of a floating-point type
    int stores = 0;   // floating-point stores among them
    int vstores = 0;  // "vstore" gens
    int others = 0;
    bool unschedulable = false;  // holds "ldcw" or "nstcw"
    bool vector = false;
    // An innermost loop may be taken in windows of whole statements when it
    // passes the region limit (unrolled bodies do): the largest statement's
    // count decides whether every window stays below the limit.
    bool innermost_loop = false;
    int largest_statement = 0;
};
GsRegionCount gs_count_region(const il::Scr* region, bool sse2_era);
bool gs_region_chosen(const GsRegionCount& count, bool sse2_era);
// The blocks a unit's chain keeps whatever names them: where the unit or an
// ENTRY starts, and blocks that hold a gen or begin a statement.
bool gs_block_keeps_its_place(const il::Pud* unit, const il::Oud* block);
// Unlinks from the chain the other blocks that no gen names (they stay in
// their regions); answers how many.
int gs_prune_chain(il::Pud* unit);
// Chooses the regions of the unit and schedules their blocks.
void gs_schedule_regions(il::Pud* unit);
// The full scheduler (true) or the light path of one block.
void gs_schedule_block(il::Oud* block, bool full);

// The pre-passes: floating constants of loops holding a "fence" get loads
// of their own; a floating load is folded into the arithmetic that uses it.
void gs_load_prepass(il::Pud* unit);
void gs_fusion_prepass(il::Oud* block);

}  // namespace rzq::back
