#include "opt/mpa/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "il/constants.h"
#include "opt/fma_packing.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/opt_test_support.h"
#include "par/parallelizer.h"
#include "par/prl_options.h"
#include "vector/vp/vp_driver.h"

namespace rzq::opt {
namespace {

using il::Oud;
using testing::OptTest;
using Calls = std::vector<std::string>;

class SequencerTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        sequencer_state() = SequencerState{};
        par::reset_prl_options();
        par::PRL_parallel_mode = 0;
        par::prl_placeholder_calls = &calls_;
        vector::vp_placeholder_calls = &calls_;
        x_ = var("x");
        // Static storage seen outside the unit: its definition is never dead.
        x_->storage_class = il::storage_class::kStatic;
        x_->flags |= il::var_flag::kAdref;
        Oud* b = block();
        gen(b, 8, {x_, il::make_il_constant(il::type::kI4, 0, 1)});
    }
    void TearDown() override {
        par::prl_placeholder_calls = nullptr;
        vector::vp_placeholder_calls = nullptr;
        OptTest::TearDown();
    }
    int count(const char* name) const {
        return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
    }
    il::Var* x_ = nullptr;
};

TEST_F(SequencerTest, LevelTwoRunsTheStepsInOrder) {
    MPA_first_level();
    const Calls expected = {
        // 5, 7, 8
        "MP_prepare_units", "MP_remove_unreferenced_internal_units", "MP_insert_block_fences",
        // 9: collection (mode 32), then the units prepared again
        "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas", "MP_prepare_units",
        // 10
        "MPV_clear_gen_marks", "MPV_generate_vcr_phase", "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas",
        // 11, 12
        "MPV_vcr_optimization_phase", "MPV_dvt_allocation_phase", "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas",
        "MP_prepare_units",
        // 14
        // (the parallelizer's own steps; the vector phases find no SSE2 code to make)
        "MP_loop_peeling", "MP_loop_peeling", "PRL_region_setup",
        "PRL_select_tiling", "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas",
        // 15
        "MP_reroll_main", "MP_transfer_iifu", "MP_innermost_pair_pass",
        "MP_scaling", "MP_region_gen_treatment", "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas",
        // 16
        "MP_merge_blocks",
        // 17
        "MP_loop_shape_b", "MP_loop_shape_a", "MP_load_rewrite_unit",
        "MP_snipe_cse_unit", "MP_lide", "MP_aoip_rewrite", "MP_restructure_loops",
        "MP_loop_unrolling", "MP_branch_opt", "MP_mark_reg_candidates_dataflow",
        // 18
        "MPA_reg_var_replace", "MP_load_rewrite_unit", "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas",
        "MP_mark_reg_candidates_dataflow",
        // 19
        "MP_branch_trigger_opt", "MP_replace_std_unit",
        "MP_compare_branch_rewrite_unit", "MP_restructure_loops", "MP_bct_to_bge",
        // 21
        "MP_cse_address_vars", "MPA_reg_var_replace", "MPA_setfg",
    };
    EXPECT_EQ(calls_, expected);
    // Step 14 gave the unit its optimization-control table.
    EXPECT_NE(unit_.control_table, nullptr);
    // The unit keeps its flow graph and regions for the next phases.
    EXPECT_NE(unit_.region_root, nullptr);
    EXPECT_EQ(unit_.first_block->successor_count, 1);
}

TEST_F(SequencerTest, LevelThreeAddsRecursiveOptimization) {
    options_.optimization_level = 3;
    MPA_first_level();
    EXPECT_EQ(count("MP_if_diamond_opt"), 1);
    // One iteration of the sweep; it changes nothing, so no second one runs.
    EXPECT_EQ(count("MP_Sweep_DeadCode"), 1);
    EXPECT_EQ(count("MP_liv"), 1);
    EXPECT_EQ(count("MP_load_motion"), 1);
    EXPECT_EQ(count("MP_reverse_loop_rotation"), 1);
}

// A region of this unit at the address an earlier unit's region had (the
// pools start over) gets none of that region's busy vectors.
TEST_F(SequencerTest, ARegionAtAnEarlierRegionsAddressStartsWithoutItsBusyVectors) {
    il::Scr region{};
    new_loop_busy_vectors(&region);
    ASSERT_NE(loop_busy_vectors(&region).busy_in_loop, nullptr);
    MPA_first_level();
    EXPECT_EQ(loop_busy_vectors(&region).busy_in_loop, nullptr);
    EXPECT_EQ(loop_busy_vectors(&region).keep_mask, nullptr);
}

TEST_F(SequencerTest, AMainProgramGetsAReturnAtTheHeadOfItsExitBlock) {
    unit_.unit_kind = 1;
    Oud* exit = block();
    gen(exit, 8, {x_, x_});
    unit_.exit_block = exit;
    MPA_first_level();
    il::Gen* first = exit->begin_marker();
    ASSERT_NE(first->link, nullptr);
    EXPECT_EQ(static_cast<il::Gen*>(first->link)->opcode, 138);
}

TEST_F(SequencerTest, LevelZeroUnitsArePassedOverByTheLevelTests) {
    il::Pud other{};
    other.kind = il::kind::kPud;
    other.unit_kind = 5;
    driver::OptionBlock zero{};
    other.option_block = &zero;
    unit_.link = &other;
    il::Var* y = var("y", &other);
    gen(block(&other), 8, {y, y});
    MPA_first_level();
    EXPECT_EQ(count("MP_insert_block_fences"), 2);  // control flow 1 takes every unit
    EXPECT_EQ(count("MP_transfer_iifu"), 1);
    EXPECT_EQ(count("MP_cse_address_vars"), 1);
    EXPECT_EQ(count("MPA_reg_var_replace"), 2);  // steps 18 and 21, the optimized unit only
    // The excluded unit's flow graph was still built.
    EXPECT_NE(other.region_root, nullptr);
}

TEST_F(SequencerTest, StopAfterMpvEndsAfterTheThirdCollection) {
    MPA_parse_options("a1");
    il::Var* v = var("v");
    v->flags |= il::var_flag::kRegisterCandidate;
    MPA_first_level();
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back(), "MP_prepare_units");
    EXPECT_EQ(count("MPV_vcr_optimization_phase"), 0);
    EXPECT_EQ(unit_.control_table, nullptr);   // no optimization-control tables either
    EXPECT_FALSE(v->flags & il::var_flag::kRegisterCandidate);
}

TEST_F(SequencerTest, SkipMaskBitsDropStages) {
    MPA_parse_options("x828");
    MPA_first_level();
    EXPECT_EQ(count("MP_scaling"), 0);
    EXPECT_EQ(count("MPA_setfg"), 0);
    EXPECT_EQ(count("MPA_reg_var_replace"), 1);  // step 21 drops the candidates instead
    // GeneralOptimize drops the candidates instead of marking them.
    auto branch_opt = std::find(calls_.begin(), calls_.end(), "MP_branch_opt");
    ASSERT_NE(branch_opt, calls_.end());
    ASSERT_NE(branch_opt + 1, calls_.end());
    EXPECT_EQ(*(branch_opt + 1), "MPA_reg_var_replace");
}

// Only the distributed mark of the mark byte is cleared.
TEST_F(SequencerTest, PackMarksAreClearedOnEveryGen) {
    Oud* b = block();
    il::Gen* m = gen(b, 8, {x_, x_});
    gen_mark_byte(m) = kGenDistributed | 0x1;
    gen_mark_byte(b->end) = kGenDistributed;
    MP_clear_pack_marks(&unit_);
    EXPECT_EQ(gen_mark_byte(m), 0x1u);
    EXPECT_EQ(gen_mark_byte(b->end), 0u);
}

TEST_F(SequencerTest, NoAutoParallelizationUnderNoprl2) {
    options_.sse2 = true;
    cud_.backend_options = &options_;
    MPA_parse_options("Anoprl2");
    MPA_first_level();
    EXPECT_EQ(par::PRL_parallel_mode, 0u);
    EXPECT_EQ(count("PRL_region_setup"), 0);
    EXPECT_EQ(count("P4_conv_mask"), 0);
}

TEST_F(SequencerTest, TheAutoParallelStepRunsTheParallelizerThenTheVectorPhases) {
    options_.sse2 = true;
    cud_.backend_options = &options_;
    MPA_first_level();
    EXPECT_EQ(par::PRL_parallel_mode, 0u);  // the vector phases' mode
    auto step = std::find(calls_.begin(), calls_.end(), "PRL_region_setup");
    ASSERT_NE(step, calls_.end());
    const Calls expected = {
        "PRL_region_setup", "PRL_select_tiling",
        // the collection for the vector phases
        "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas",
        "PRL_refresh_unit_flow", "P4_conv_mask", "P4_conv_scalar", "P4_conv_vector",
        // their collection at the end
        "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas", "MP_reroll_main"};
    ASSERT_GE(calls_.end() - step, static_cast<long>(expected.size()));
    EXPECT_EQ(Calls(step, step + static_cast<long>(expected.size())), expected);
}

TEST_F(SequencerTest, TheControlFlowStepIsTimed) {
    MPA_parse_options("T");
    il::testing::ErrorCapture capture;
    MPA_first_level();
    std::string text = capture.text();
    EXPECT_NE(text.find("MP:start control flow \n"), std::string::npos);
    EXPECT_NE(text.find("MP:end   control flow "), std::string::npos);
    EXPECT_EQ(timer_depth(), 0);
}

}  // namespace
}  // namespace rzq::opt
