// The front-end phase table and the program-unit driver: every unit passes
// FE0, FE1, FE2, FE3 and LIST (which prints its diagnostics) through one
// routine that names, times and traces the running phase.
#pragma once

#include <cstdint>

namespace rzq::driver {

struct UnitEntry;

struct FrontendPhase {
    void (*routine)();
    char name[5];                 // four characters
    std::uint32_t trace_mask;
};

inline constexpr int kFrontendPhaseCount = 5;
inline constexpr int kFe0Phase = 0;
inline constexpr int kFe1Phase = 1;
inline constexpr int kFe2Phase = 2;
inline constexpr int kFe3Phase = 3;
inline constexpr int kListPhase = 4;
extern const FrontendPhase frontend_phase_table[kFrontendPhaseCount];

// Whether a group kept for cross-unit inline expansion is compiled in a
// second pass from its saved records. Not yet: the saved records carry no
// pointer layouts to relocate them by, so every group is compiled in its
// own pass; an external subprogram's records stay in memory instead, and
// later groups of the file expand its calls from its kept body.
inline constexpr bool kKeptGroupsRestored = false;

void run_frontend_phase(int index);
void compile_program_unit();
void compile_saved_unit();
void release_unit_areas(int all);
void finish_message_groups(UnitEntry* unit);
void list_phase();
void print_phase_banner();

// The seconds of processor-clock ticks.
double clock_seconds(std::int64_t ticks);

}  // namespace rzq::driver
