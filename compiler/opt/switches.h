// The MPA switch block: the optimizer's process-wide switches, set by the
// developer option "-z mpa=", its tuning words and the first unit's options.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

struct MpaSwitches {
    // Masks.
    std::uint32_t mpa_sysdbg_mask = 0;
    std::uint32_t mpa_skip_mask = 0;
    std::uint32_t mpa_general_dump_mask = 0;
    std::uint32_t mpa_pass_mask = 0;
    std::uint32_t mpa_extra_mask = 0;
    std::uint32_t mpa_unit_mask = 0;
    std::uint32_t mpv_dump_mask = 0;
    std::uint32_t mpv_general_dump_mask = 0;
    std::uint32_t mpv_skip_mask = 0;
    std::uint32_t mpv_unit_mask = 0;
    std::uint32_t mpb_mask = 0;          // the MPB option letter x
    std::uint32_t load_motion_mask = 0;  // J
    std::uint32_t cmcc_mask = 0;         // p
    std::uint32_t cmcc_peephole_mask = 0;  // X
    std::uint32_t branch_rewrite_mask = 0;  // O
    std::uint32_t branch_opt_mask = 0;      // b
    std::uint32_t unrolling_mask = 0;       // c
    std::uint32_t trigger_branch_mask = 0;  // e
    std::uint32_t thr_trace_mask = 0;       // B
    int thr_max_num = 0;                    // P: tree height reduction's gens per pass (0: off)
    std::uint32_t scaling_switch = 0;       // @
    std::uint32_t unroll_plan_switch = 0;   // D
    std::uint32_t scr_construction = 5;     // E
    std::uint32_t bct_scaling_iifu_mask = 0;  // at
    std::uint32_t li_cse_c = 0, li_cse_m = 1, li_cse_o = 2;
    std::uint32_t loop_transformation_message = 0;  // m i

    // Sequencer switches.
    int mpa_tail_recursion = 0;
    int mpa_inline = 0;  // -1: never
    std::uint32_t mpa_inline_limit = 0;
    int mpa_inline_recursive = 0;  // ti
    int mpa_inline_levels = 0;     // tl
    int mpa_stop_after_mpv = 0;
    int mpv_general_optimize = 0;
    bool mpv_general_optimize_letter = false;  // ag given
    int mpa_loop_opt = 0;
    int mpa_branch_opt = 0;
    int mpa_recursive_opt = 0;
    int recursive_optimize_count = 0;  // s; -1: no repetition
    int mpa_optimizing = 0;
    int mpa_if_opt = 0;
    int mpa_renaming = 0;
    int mpa_gene = 1;
    int mpa_innermost_only = 0;
    int mpa_no_loop_shape_a = 0;
    int mpa_no_loop_shape_b = 0;
    int loop_shape_no_bottom_test = 0;  // hb
    int loop_shape_no_top_test = 0;     // hc, hz
    int mpa_reserve_dump = 0;
    int mpa_no_reverse_rotation = 0;  // revloop_stop2
    int mpa_timing = 0;
    int mpv_fusion_method = 0;
    int mpa_high_level = 0;
    int mpa_managed = 0;
    std::uint8_t mpa_restrict_test = 0;
    int mpa_precise_indirect = 0;  // ap
    int mpa_check_dataflow = 0;
    int cse_max_oud = 25;
    int thrcse = 1;
    int thrcse_msg = 0;

    // Switches the flags from the options write.
    int recursive_optimize_sweep = 0;
    int recursive_optimize_load_switch = 0;  // MP_recursive_optimize's own switch
    int mpa2_level = 0;
    int mpa2_stop_after_dataflow = 0;  // a2
    int constant_branch = 0;
    int copyarg = 0;
    int processor_switch = 0;   // the processor code whose switch is set (0: none)
    int processor_class_switch = 0;  // the class character whose switch is set
    int v_switch = 0;
    int unroll_plan_c = 0;
    int peephole_switch = 0;
    int pair_pass = 0;
    int scalar_pass_switches[4] = {};
    int math_library = 0;
    int pcon_switch = 0;
    int peephole_move = 0;
    int bct_switch = 0;
    int unroll_param1 = -1;
    int unroll_param2 = -1;
    int lap = 0;
    int memory_reopt = 0;
    int innermost_pair_limit = 0;  // od
    int peeling = 1;
    int peeling_message = 0;
    int no_reroll = 0;     // R alone
    int peeling_last = 0;  // peeling:last, the last iteration of a loop one longer than the one before
    int per_unit_state = 1;  // oc clears it
    int cid_sizing_switch = 0;  // oe
    int flow_graph_check = 0;   // oo
    int coordinate_id_limit = 0;  // o
    int register_candidate_limit = 3;
    int register_candidate_switch = 0;
    int register_candidate_switch2 = 0;
    int mvcc_switch = 1;
    int stop_instead_of_exit = 0;  // q
    int single_use_forwarding = 0;  // j
    int loop_region_step = 0;       // l
    int pcon_fold = 0;              // lap
    int unroll_count = -1, unroll_count2 = -1;  // Unroll:
    int unroll_limit = 0;  // N, i, h
    int unroll_params[2] = {};  // H, I
    int unroll_plan_parameter = 0;  // u
    int mpv_exec_gen_limit = 20;
    int mpv_scalar_expansion_limit = 0;
    int region_analysis_limit = 0;
    int region_analysis_enabled = 0;
    int aegt_limit = 0, snipe_limits[2] = {};
    int mpa2_switches[24] = {};
    int sweep_switches[9] = {};  // S 1..8
    int recursive_trace = 0;     // S i
    int recursive_dump = 0;      // S g
    int loop_transformation_trace = 0;  // S l
    int traces[8] = {};  // w 1..6, c

    // Loop targets L1..L8 and their names.
    int loop_target[9] = {};  // index 1..8
    char loop_target_name[32] = {};
    int loop_target_number = 0, loop_target_number2 = 0;

    // Reverse rotation.
    int revloop_stop1 = 1, revloop_force1 = 0, revloop_force2 = 0, revloop_line = 0;
    int revloop_local1 = 0, revloop_local2 = 0, revloop_message = 0, revloop_peeling = 0;
    int revloop_inner = 0, revloop_outer = 1, revloop_except_inner = 0;

    // Tuning words.
    int no_auto_parallel = 0;  // noprl2
    int no_prg = 0;            // noprg
    int peep_branch2 = 1, peep_branch2_msg = 0, loop_msg = 0, fma_opt = 0, fma_msg = 0;
    int liv_mpa = 0, liv_mpb = 0, liv_loop = 0, liv_msg = 0;
    int lcse = 0, lcse_form = 0, exlcse = 0, lcse_msg = 0, lcse_dump = 0;
    int fmath = 0, fmath_msg = 0, all_ilfunc = 0, pcf = 1, pcf_msg = 0, loop_body_copy = 0;
    int exrename = 0, mpv_allocation = 1;  // 1: rzv_xalc and rzv_xdal, 0: rzv_xadt and rzv_xddt
    int if_diamond[4] = {}, if_diamond_select = 0, no_imovecc = 0, no_fmovecc = 0;
    int mpv_lgs_message = 0;
    std::uint32_t message_group = 0;  // m letters, bit (letter - 'a')
    std::uint8_t mpa_option_byte = 0;  // no letter sets it yet
};
// Bits of mpa_option_byte.
namespace mpa_option {
inline constexpr std::uint8_t kNoReferenceGroups = 0x08;  // MPA2 gives no storage-reference groups
}

MpaSwitches& mpa_switches();
// Back to the load-time values (tests and new runs in one process).
void reset_mpa_switches();

void MPA_parse_options(const char* text);
void MP_set_flags_from_options();
void MP_restrict_for_managed();
int MP_unroll_param1();
int MP_unroll_param2();

// The options of a unit that the optimizer reads.
struct MpUnitOptions {
    int level = 0;  // 0..3
    bool unroll = false, loop = false, inline_request = false, copyarg = false;
    std::uint32_t inline_limit = 0;
    int processor_code = 0;
    char processor_class = 0;
    bool mathlib = false, simple_eval = false, bct = false, fap = false, exopt = false;
    bool memory_reopt = false, managed = false, openmp = false, omp_do_conversion = false;
    bool auto_storage = false, vector_extension = false, flow_graph = false;
    bool reciprocal = false;  // divisions may become reciprocal multiplications
    bool eval = false;        // the option "eval": evaluation may be reordered
    bool preex = false;       // the option "preex": loads and divisions may run ahead of their test
    bool sp_given = false;    // the option sp=: how many loads load motion moves
    int sp_value = 0;
};
MpUnitOptions mp_unit_options(const il::Pud* unit);
// 0 when the unit is excluded from optimization, else its own level.
int effective_level(const il::Pud* unit);

}  // namespace rzq::opt
