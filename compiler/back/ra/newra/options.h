// The graph-colouring allocator's developer option words "rah" (allocator)
// and "ran" (IL preparation), and its trace stream.
#pragma once

#include <cstdio>

namespace rzq::back::ra::newra {

// Letters of "rah": toggles switch between 0 and 1, counts add 1.
struct RahSwitches {
    int no_partial_subset = 1;     // 1
    int no_equal_crossing = 1;     // 2
    int narrowing_keeps_form = 0;  // 3
    int renaming_letter = 1;       // 4
    int rotate_colours = 1;        // 5
    int move_preferences = 1;      // 6
    int preferences_any_move = 1;  // A
    int cleanup_retry = 1;         // C
    int cleanup_final = 1;         // c
    int memory_dumps = 0;          // M
    int finish_moves = 1;          // P
    int rename_ranges = 1;         // R
    int spill_dumps = 0;           // S
    int cancel_half_spilled = 1;   // X
    int trace_level = 0;           // d
    int progress = 0;              // p
    int pooled = 1;                // r
    int spill_strategy = 0;        // s
    int trace_routines = 0;        // t
    int default_strategy_x = 1;    // x
    int replace_memory = 0;        // y
    int scratch_offset = 256;      // zr
    int rename_limit = 1;          // zR
};
// Switches of "ran".
struct RanSwitches {
    int no_byte_globals = 0;  // p
    int local_count = 128;    // r a:b
    int global_count = 128;
};

RahSwitches& rah_switches();
RanSwitches& ran_switches();
void rah_parse_options(const char* text);
void ran_parse_options(const char* text);
// Back to the defaults; closes the trace file.
void reset_newra_options();

// The trace stream: "rah.debug.out" once a "d" opened it, else standard output.
std::FILE* rah_trace_stream();
void rah_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Closes the trace file, reporting a failed write on the error stream.
void rah_close_trace();

}  // namespace rzq::back::ra::newra
