#include "back/gs_phase.h"

#include <gtest/gtest.h>

#include "back/machine_phase_test_util.h"

namespace rzq::back {
namespace {

class GsPhaseTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        gs_settings() = GsSettings{};
    }
};

TEST_F(GsPhaseTest, WordsSetTheirSettings) {
    const GsSettings& s = gs_settings();
    gs_options("aregsi8");
    EXPECT_EQ(s.integer_budget, 8);
    EXPECT_EQ(s.float_budget, 6);
    gs_options("aregs8");
    EXPECT_EQ(s.float_budget, 8);
    gs_options("ssize40");
    gs_options("gl12");
    EXPECT_EQ(s.scope_limit, 40);
    EXPECT_EQ(s.region_limit, 12);
    gs_options("nozt");
    gs_options("nolr");
    gs_options("nosse2");
    gs_options("nosc");
    EXPECT_FALSE(s.load_prepass || s.light_path || s.sse2_era_choice || s.outer_regions);
    gs_options("ix2");
    gs_options("rx");
    EXPECT_EQ(s.selection, 4u);
    gs_options("norx");
    EXPECT_EQ(s.selection, 4u);
    gs_options("ix1");
    gs_options("norx");
    EXPECT_EQ(s.selection, 4u);
}

TEST_F(GsPhaseTest, AnyOtherWordIsAcceptedSilently) {
    const GsSettings before = gs_settings();
    for (const char* w : {"bug_workaround", "nopeep3", "xoud12", "whatever", ""}) gs_options(w);
    const GsSettings& after = gs_settings();
    EXPECT_EQ(after.model, before.model);
    EXPECT_EQ(after.selection, before.selection);
    EXPECT_EQ(after.region_limit, before.region_limit);
}

TEST_F(GsPhaseTest, ModelFromTheTargetProcessor) {
    add_block(add_unit());
    gs_phase();
    EXPECT_EQ(gs_settings().model, kGsDefaultModel);
    EXPECT_EQ(gs_machine().issue_width, 7);
    EXPECT_EQ(gs_machine().unit_capacity[6], 7);
    gs_settings() = GsSettings{};
    options_.target_processor[1] = static_cast<char>(kGsSingleIssueProcessor);
    gs_phase();
    EXPECT_EQ(gs_settings().model, kGsSingleIssueModel);
    EXPECT_EQ(gs_machine().issue_width, 1);
    EXPECT_EQ(gs_machine().unit_capacity[1], 0);
}

TEST_F(GsPhaseTest, UnitsKeepTheirStateAndTheLoadPrePassAsksForDataFlow) {
    il::Pud* u = add_unit();
    il::Oud* b = add_block(u);
    il::Std* i = il::new_std(il::type::kI4);
    append(b, il::op::kMachineAdd, il::type::kI4, i, i, i);
    il::Pud* other = add_unit();
    add_block(other);
    gs_options("nozt");
    gs_phase();
    EXPECT_TRUE(probe_.round_trip(u));
    EXPECT_TRUE(probe_.round_trip(other));
    EXPECT_TRUE(probe_.saved_last());
    EXPECT_EQ(opt::phase_mode(), 0);
    EXPECT_FALSE(probe_.analysed(b));
    gs_settings() = GsSettings{};
    gs_phase();
    // The data flow for GS: collection (with its storage areas), then each
    // unit's analysis.
    EXPECT_EQ(opt::phase_mode(), 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"MP_build_storage_areas"}));
    EXPECT_TRUE(probe_.analysed(b));
    EXPECT_EQ(names(b), (std::vector<std::string>{"add"}));
}

TEST_F(GsPhaseTest, AnUnsupportedModelEndsTheCompilationAtTheNextRun) {
    add_block(add_unit());
    gs_options("hal");
    EXPECT_EQ(gs_settings().model, 6);
    EXPECT_DEATH(gs_phase(), "");
}

}  // namespace
}  // namespace rzq::back
