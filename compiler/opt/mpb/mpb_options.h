// The MPB switches: set by the developer word "mpb" and by the phase driver.
#pragma once

#include <cstdint>

namespace rzq::opt {

struct MpbSwitches {
    bool no_index_fold = false;       // C
    bool licm_loop_bodies = false;    // I
    bool prepass = false;             // V
    bool check_only = false;          // a0
    bool branch_opt_rounds = false;   // b
    bool no_block_opt = false;        // c
    bool busy_dump = false;           // d
    bool no_hoist_restriction = false;  // h: the hoisting restriction switch is its inverse
    int count_i = 7;                  // i
    bool inner_only = false;          // o
    bool second_o = false;            // o, q
    bool parallel = false;            // p
    std::uint32_t r_mask = 0;         // r
    bool s_switch = false;            // S, r
    bool real4_as_int4 = false;       // t
    bool off[9] = {};                 // u1 .. u8
    bool renaming = false;            // v
    bool no_preheader_moves = false;  // y
    bool loop_msg = false;            // the MPA tuning word "loop-msg"
    // Prefetch words after P.
    bool prefetch_on = false, prefetch_load = false, prefetch_mem = false, prefetch_msg = false;
    bool prefetch_up = false, prefetch_first = false;
    int prefetch_mode = 0;     // 1 all, 2 top, 0 grp
    int prefetch_stride = 0;   // 0: the default distance
};
MpbSwitches& mpb_switches();
void reset_mpb_switches();

// The prefetch distance: the stride word's, else 64.
int mpb_prefetch_distance();

void MPB_parse_options(const char* text);
std::uint32_t MPB_parse_hex(const char** cursor);
void MPB_set_loop_msg(int value);

}  // namespace rzq::opt
