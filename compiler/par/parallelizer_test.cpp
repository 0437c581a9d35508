#include <gtest/gtest.h>

#include <vector>

#include "il/memory_pool.h"
#include "par/par_test_support.h"
#include "par/prl_switches.h"

namespace rzq::par {
namespace {

class ParallelizerDriverTest : public testing::ParallelizerTest {};

TEST_F(ParallelizerDriverTest, LetterA0OnlySetsTheMode) {
    il::Pud* u = add_unit();
    add_block(u, add_region(root(u)));
    PRL_parse_options("a0");
    PRL_auto_parallelize();
    EXPECT_EQ(PRL_parallel_mode, 1u);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(probe_.idle());
    EXPECT_EQ(PRL_file_options, nullptr);
}

TEST_F(ParallelizerDriverTest, WithoutTheParallelizerOnlyTheFlowGraphIsRebuilt) {
    il::Pud* u = add_unit();
    il::Oud* b = add_block(u, add_region(root(u)));
    il::Scr* old_root = root(u);
    PRL_auto_parallelize();
    const std::vector<std::string> expected = {"PRL_region_setup", "PRL_select_tiling"};
    EXPECT_EQ(calls_, expected);
    // The flow graph, dominators and regions are built anew and analysed.
    ASSERT_NE(root(u), old_root);
    EXPECT_EQ(root(u)->first_member, opt::pseudo_entry_block());
    EXPECT_EQ(b->region, root(u));
    EXPECT_TRUE(probe_.analysed(b));
    EXPECT_NE(root(u)->ref, nullptr);
    EXPECT_TRUE(probe_.round_trip(u));
    EXPECT_TRUE(probe_.saved_last());
    EXPECT_EQ(opt::mp_phase_words().vector_phase_dataflow, 0);
    EXPECT_EQ(opt::mp_phase_words().parallel_flow[0], 0);
    EXPECT_EQ(PRL_file_options, &options_);
}

TEST_F(ParallelizerDriverTest, SwitchC32RunsTheCoreAndE01SkipsTheRebuild) {
    il::Pud* u = add_unit();
    add_block(u, add_region(root(u)));
    PRL_parse_options("Uc32");
    PRL_parse_options("Ue01");
    il::Scr* old_root = root(u);
    PRL_auto_parallelize();
    const std::vector<std::string> expected = {"PRL_region_setup", "PRL_parallelize_unit_loops"};
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(root(u), old_root);
    EXPECT_EQ(opt::pseudo_entry_block(), nullptr);
    EXPECT_TRUE(probe_.analysed(u->first_block));
    EXPECT_TRUE(probe_.round_trip(u));
    EXPECT_TRUE(probe_.saved_last());
}

TEST_F(ParallelizerDriverTest, TheInputDumpOfEachUnitTheCoreRunsOn) {
    il::Pud* u = add_unit();
    add_block(u, add_region(root(u)));
    PRL_parse_options("Uc32");
    PRL_parse_options("uvpsbo");
    ::testing::internal::CaptureStdout();
    PRL_auto_parallelize();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("********** VP PHASE INPUT **********\n", 0), 0u) << out;
    reset_prl_options();
    PRL_parse_options("Uc32");
    ::testing::internal::CaptureStdout();
    PRL_auto_parallelize();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(ParallelizerDriverTest, CodeC31TurnsTheCoreOff) {
    il::Pud* u = add_unit();
    add_block(u, add_region(root(u)));
    opt::mpa_switches().mpa_high_level = 1;
    PRL_parse_options("Uc31");
    PRL_auto_parallelize();
    EXPECT_FALSE(called("PRL_parallelize_unit_loops"));
    opt::mpa_switches().mpa_high_level = 1;
    reset_prl_options();
    calls_.clear();
    PRL_auto_parallelize();
    EXPECT_TRUE(called("PRL_parallelize_unit_loops"));
}

TEST_F(ParallelizerDriverTest, SkippedAndEmptyUnits) {
    il::Pud* level0 = add_unit(nullptr, 0);
    add_block(level0, root(level0));
    il::Pud* outlined = add_unit();
    add_block(outlined, root(outlined));
    outlined->prl_marks = il::pud_prl::kOutlined;
    il::Pud* empty = add_unit();  // no blocks
    PRL_auto_parallelize();
    for (il::Pud* u : {level0, outlined, empty}) {
        EXPECT_TRUE(probe_.touched(u));  // each restored
        EXPECT_TRUE(probe_.kept(u));
    }
    EXPECT_TRUE(probe_.saved_last());  // the empty unit's
    EXPECT_FALSE(probe_.analysed(level0->first_block));
    EXPECT_FALSE(probe_.analysed(outlined->first_block));
}

TEST_F(ParallelizerDriverTest, AttachedAnalysisLinksBelowTheRootAreCleared) {
    il::Pud* u = add_unit(nullptr, 0);
    il::Scr* loop = add_region(root(u));
    il::Scr* inner = add_region(loop);
    root(u)->vk_link = root(u);
    loop->vk_link = loop;
    inner->vk_link = inner;
    PRL_auto_parallelize();
    EXPECT_EQ(loop->vk_link, nullptr);
    EXPECT_EQ(inner->vk_link, nullptr);
    EXPECT_EQ(root(u)->vk_link, root(u));
}

class LoopNumberingTest : public testing::ParallelizerTest {
protected:
    // A unit with `outer` outermost loops, each with one inner loop.
    il::Pud* unit_with_loops(int outer) {
        il::Pud* u = add_unit();
        for (int i = 0; i < outer; ++i) {
            il::Scr* loop = add_region(root(u));
            loops_.push_back(loop);
            inner_.push_back(add_region(loop));
        }
        PRL_current_unit = u;
        return u;
    }
    std::vector<il::Scr*> loops_, inner_;
};

TEST_F(LoopNumberingTest, NumbersOutermostLoopsAndTheirNests) {
    unit_with_loops(3);
    PRL_number_loops();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loops_[i]->loop_number, i + 1);
        EXPECT_EQ(inner_[i]->loop_number, i + 1);
    }
    EXPECT_EQ(PRL_loop_count, 4);
}

TEST_F(LoopNumberingTest, NumbersRunOutAt2000) {
    unit_with_loops(2001);
    PRL_number_loops();
    EXPECT_EQ(loops_[0]->loop_number, 1);
    EXPECT_EQ(loops_[1999]->loop_number, 2000);
    EXPECT_EQ(inner_[1999]->loop_number, 2000);
    EXPECT_EQ(loops_[2000]->loop_number, 0);
    EXPECT_EQ(inner_[2000]->loop_number, 0);
    EXPECT_EQ(PRL_loop_count, 2000);
}

TEST_F(LoopNumberingTest, ExactlyTheLimitAndOneBelow) {
    for (int outer : {2000, 1999}) {
        loops_.clear();
        inner_.clear();
        unit_with_loops(outer);
        PRL_number_loops();
        EXPECT_EQ(loops_.back()->loop_number, outer) << outer;
        EXPECT_EQ(PRL_loop_count, 2000) << outer;
    }
}

class FenceTest : public testing::ParallelizerTest {
protected:
    void SetUp() override {
        ParallelizerTest::SetUp();
        u_ = add_unit();
        PRL_current_unit = u_;
        outer_ = add_region(root(u_));
        middle_ = add_region(outer_);
        inner_ = add_region(middle_);
        sibling_ = add_region(root(u_));
        sibling_inner_ = add_region(sibling_);
        add_block(u_, outer_);
        add_block(u_, middle_);
        add_block(u_, sibling_);
        add_block(u_, sibling_inner_);
    }
    static bool excluded(const il::Scr* r) { return r->prl_flags & il::scr_prl::kExcluded; }

    il::Pud* u_ = nullptr;
    il::Scr *outer_, *middle_, *inner_, *sibling_, *sibling_inner_;
};

TEST_F(FenceTest, AFenceExcludesItsLoopItsNestAndTheLoopsAroundIt) {
    add_block(u_, middle_, true);
    PRL_mark_fenced_loops();
    EXPECT_TRUE(excluded(middle_));
    EXPECT_TRUE(excluded(inner_));
    EXPECT_TRUE(excluded(outer_));
    EXPECT_FALSE(excluded(sibling_));
    EXPECT_FALSE(excluded(sibling_inner_));
    EXPECT_FALSE(excluded(root(u_)));
}

TEST_F(FenceTest, AFenceOutsideEveryLoopExcludesNothing) {
    add_block(u_, root(u_), true);
    PRL_mark_fenced_loops();
    for (il::Scr* r : {outer_, middle_, inner_, sibling_, sibling_inner_, root(u_)})
        EXPECT_FALSE(excluded(r));
}

TEST_F(FenceTest, OnlyGensBeforeTheEndMarkerCount) {
    il::Oud* b = add_block(u_, sibling_inner_);
    il::new_gen(il::op::kAdd, il::type::kI4, il::ListPosition(b->begin));
    PRL_mark_fenced_loops();
    EXPECT_FALSE(excluded(sibling_inner_));
    EXPECT_EQ(PRL_block_has_fence(b, sibling_inner_), 0);
}

}  // namespace
}  // namespace rzq::par
