#include "opt/switches.h"

#include <gtest/gtest.h>

#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using testing::OptTest;

class MpaSwitchesTest : public OptTest {};

TEST_F(MpaSwitchesTest, OptionTextsSetTheirSwitches) {
    struct Case {
        const char* text;
        std::uint32_t MpaSwitches::*mask;
        std::uint32_t expected;
    };
    const Case masks[] = {
        {"Z7", &MpaSwitches::mpa_sysdbg_mask, 7},
        {"x20x800", &MpaSwitches::mpa_skip_mask, 0x820},
        {"z10z1", &MpaSwitches::mpa_general_dump_mask, 0x11},
        {"U4U-8", &MpaSwitches::mpa_unit_mask, 0x4},  // "-" ends the number
        {"KK5K3", &MpaSwitches::mpv_unit_mask, 0x5},
        {"KK5K3", &MpaSwitches::mpv_skip_mask, 0x3},
        {"vv11v2", &MpaSwitches::mpa_extra_mask, 0x11},
        {"vv11v2", &MpaSwitches::mpa_pass_mask, 0x2},
        {"E", &MpaSwitches::scr_construction, 0},  // empty hexadecimal run
    };
    for (const Case& c : masks) {
        SCOPED_TRACE(c.text);
        reset_mpa_switches();
        MPA_parse_options(c.text);
        EXPECT_EQ(mpa_switches().*c.mask, c.expected);
    }
    struct IntCase {
        const char* text;
        int MpaSwitches::*field;
        int expected;
    };
    const IntCase ints[] = {
        {"Anoprl2", &MpaSwitches::no_auto_parallel, 1},
        {"Anoprl2x20", &MpaSwitches::no_auto_parallel, 0},
        {"ncse_max_oud=40", &MpaSwitches::cse_max_oud, 40},
        {"tt", &MpaSwitches::mpa_tail_recursion, 1},
        {"aI", &MpaSwitches::mpa_inline, -1},
        {"a1", &MpaSwitches::mpa_stop_after_mpv, 1},
        {"T", &MpaSwitches::mpa_timing, 1},
        {"oc", &MpaSwitches::per_unit_state, 0},
        {"s2s5", &MpaSwitches::mpa_recursive_opt, 25},  // digits continue the number
        {"s0", &MpaSwitches::recursive_optimize_count, -1},
        {"g0", &MpaSwitches::mpa_gene, 0},
        {"Anoprg", &MpaSwitches::no_prg, 1},
        {"REvLoop:stop", &MpaSwitches::mpa_no_reverse_rotation, 0},  // "E" is read as a letter
        {"RevLoop:stop:2", &MpaSwitches::mpa_no_reverse_rotation, 1},
        {"mc3", &MpaSwitches::mpa_reserve_dump, 4},
        {".net", &MpaSwitches::mpa_managed, 1},
        {"hd", &MpaSwitches::mpa_no_loop_shape_b, 1},
        {"a", &MpaSwitches::mpa_stop_after_mpv, 0},  // the end of the text ends the parse
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        reset_mpa_switches();
        MPA_parse_options(c.text);
        EXPECT_EQ(mpa_switches().*c.field, c.expected);
    }
}

TEST_F(MpaSwitchesTest, ParsingStopsAfterAWord) {
    MPA_parse_options("AnoprgZ5");
    EXPECT_EQ(mpa_switches().no_prg, 0);  // the word is "noprgZ5"
    EXPECT_EQ(mpa_switches().mpa_sysdbg_mask, 0u);
    MPA_parse_options("ncse_max_oud=7Z5");
    EXPECT_EQ(mpa_switches().cse_max_oud, 7);
    EXPECT_EQ(mpa_switches().mpa_sysdbg_mask, 0u);
}

TEST_F(MpaSwitchesTest, FlagsFollowTheFirstUnitsLevel) {
    EXPECT_EQ(MP_unroll_param1(), -1);
    EXPECT_EQ(MP_unroll_param2(), -1);
    options_.optimization_level = 3;
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpa_recursive_opt, 3);
    EXPECT_EQ(mpa_switches().mpa_if_opt, 1);
    EXPECT_EQ(mpa_switches().mpa_branch_opt, 1);
    EXPECT_EQ(mpa_switches().mpa_optimizing, 1);
    EXPECT_EQ(mpa_switches().mpv_general_optimize, 1);
    EXPECT_EQ(MP_unroll_param1(), 0);
    EXPECT_EQ(MP_unroll_param2(), 3);

    options_.optimization_level = 2;
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpa_branch_opt, 1);
    EXPECT_EQ(mpa_switches().mpa_if_opt, 0);
    EXPECT_EQ(mpa_switches().mpa_recursive_opt, 0);
    EXPECT_EQ(mpa_switches().mpv_general_optimize, 0);

    options_.optimization_level = 1;
    mpa_switches().mpa_tail_recursion = 1;
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpa_branch_opt, 0);
    EXPECT_EQ(mpa_switches().mpa_tail_recursion, 0);
}

TEST_F(MpaSwitchesTest, LevelThreeLeavesMpvGeneralOptimizationToTheLetters) {
    options_.optimization_level = 3;
    MPA_parse_options("ag");
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpv_general_optimize, 0);
    reset_mpa_switches();
    options_.optimization_level = 2;
    MPA_parse_options("KK4");
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpv_general_optimize, 1);
}

TEST_F(MpaSwitchesTest, InliningFollowsTheOptionsUnlessForbidden) {
    options_.inline_switch = 1;
    options_.inline_size_limit = 0;
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpa_inline, 1);
    EXPECT_EQ(mpa_switches().mpa_inline_limit, 50u);

    reset_mpa_switches();
    MPA_parse_options("aI");
    MP_set_flags_from_options();
    EXPECT_EQ(mpa_switches().mpa_inline, -1);
}

TEST_F(MpaSwitchesTest, ManagedTargetRestrictsTheOptimizer) {
    options_.managed_target = 1;
    options_.loop_optimization = 1;
    MP_set_flags_from_options();
    const MpaSwitches& s = mpa_switches();
    EXPECT_EQ(s.mpa_unit_mask & 0x1800066cu, 0x1800066cu);
    EXPECT_EQ(s.mpa_loop_opt, 0);
    EXPECT_EQ(s.peeling, 0);
    EXPECT_EQ(s.mpa_managed, 1);
    EXPECT_EQ(s.no_auto_parallel, 1);
    EXPECT_EQ(s.mpa_optimizing, 0);
    EXPECT_EQ(s.mpa_skip_mask & 0x860u, 0x860u);
}

TEST_F(MpaSwitchesTest, EffectiveLevelIsZeroForAnExcludedUnit) {
    options_.optimization_level = 3;
    EXPECT_EQ(effective_level(&unit_), 3);
    unit_.flag_byte |= il::pud_byte::kNotOptimized;
    EXPECT_EQ(effective_level(&unit_), 0);
}

}  // namespace
}  // namespace rzq::opt
