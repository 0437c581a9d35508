// The linker names of the run-time entries by code, which FE3 and the code
// output read.
#pragma once

#include <cstdint>

namespace rzq::il {

struct EntryName {
    std::int16_t code;
    const char* name;
};
// Searched front to back; ended by a row with code 0.
extern const EntryName kIntrinsicEntryNames[];
extern const EntryName kServiceEntryNames[];
// Indexed by code 0-59 and 800-882; null where the code has no entry.
extern const char* const kStatementEntryNames[60];
extern const char* const kArrayFunctionNames[83];
// The parallel layer's fork-join (`_rzv_pfrk`): runs a region's outlined
// procedure on the team.
inline constexpr int kForkJoinEntry = 3101;
// The parallel layer's other entries: the team barrier, and the codes after
// the fork-join up to the last (chunks, locks, flush, ordered turns, copies,
// reductions, checks).
inline constexpr int kBarrierEntry = 82, kLastParallelEntry = 3118;
inline constexpr bool is_parallel_entry(int code) {
    return code == kBarrierEntry || (code >= kForkJoinEntry && code <= kLastParallelEntry);
}

}  // namespace rzq::il
