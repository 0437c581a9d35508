#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "back/constant_slots.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/mpb/mpb_check.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

class MpbPhaseTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        back::begin_constant_slots(0);
        reset_mpb_switches();
        reset_mpb_unit_facts();
        options_.optimization_level = 1;
        rounds_at_start_ = mpb_loop_message_rounds();
    }
    void TearDown() override {
        reset_mpb_switches();
        OptTest::TearDown();
    }
    int loop_message_rounds() const { return mpb_loop_message_rounds() - rounds_at_start_; }
    int count(const char* name) const { return static_cast<int>(std::count(calls_.begin(), calls_.end(), name)); }
    static il::Cnt* i4(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    // b1: t = add 5, 7; store v, t; a = move @b2; store w, a; goto b3. b2: unreachable. b3: return.
    void build() {
        b1_ = block();
        b2_ = block();
        b3_ = block();
        t_ = il::new_std(il::type::kI4);
        r_ = il::new_prg(il::type::kI4, &unit_);
        add_ = gen(b1_, mop::kAdd, {t_, i4(5), i4(7)});
        gen(b1_, mop::kStore, {il::make_lgs(il::kind::kBxd, il::type::kI4, 0, var("v"), 0, nullptr, nullptr, nullptr,
                                            nullptr, nullptr),
                               t_});
        adc_ = il::make_adc(il::type::kP4, 0, b2_);
        il::Std* address = il::new_std(il::type::kP4);
        move_ = gen(b1_, mop::kMove, {address, adc_});
        gen(b1_, mop::kStore, {il::make_lgs(il::kind::kBxd, il::type::kP4, 0, var("w"), 0, nullptr, nullptr, nullptr,
                                            nullptr, nullptr),
                               address}, il::type::kP4);
        gen(b1_, mop::kGoto, {b3_});
        gen(b2_, mop::kReturn, {nullptr});
        gen(b3_, mop::kReturn, {nullptr});
    }
    bool in_chain(Oud* b) const {
        for (Oud* x = unit_.first_block; x; x = next_block(x))
            if (x == b) return true;
        return false;
    }
    int rounds_at_start_ = 0;
    Oud *b1_ = nullptr, *b2_ = nullptr, *b3_ = nullptr;
    il::Std* t_ = nullptr;
    il::Prg* r_ = nullptr;
    Gen *add_ = nullptr, *move_ = nullptr;
    il::Adc* adc_ = nullptr;
};

TEST_F(MpbPhaseTest, CheckOnlyModeDeletesUnreachableBlocksAndChecks) {
    MPB_parse_options("a0");
    build();
    MPB_phase();
    EXPECT_FALSE(in_chain(b2_));
    EXPECT_EQ(add_->operand(2)->kind, mkind::kTemp);  // the check ran
    EXPECT_EQ(move_->operand(2), adc_);
    EXPECT_EQ(adc_->link, b2_);  // no label address repaired
    EXPECT_EQ(mpb_unit_facts(&unit_).gen_count, 0u);  // no Load-Store step
    EXPECT_EQ(loop_message_rounds(), 0);
    EXPECT_TRUE(mpb_unit_facts(&unit_).memory_homes_kept);
    EXPECT_EQ(phase_mode(), 1);
}

TEST_F(MpbPhaseTest, FullRunRepairsLabelAddressesAndRunsTheSteps) {
    build();
    MPB_phase();
    EXPECT_FALSE(in_chain(b2_));
    EXPECT_GT(mpb_unit_facts(&unit_).gen_count, 0u);  // the Load-Store step counted
    EXPECT_EQ(loop_message_rounds(), 1);
    EXPECT_EQ(count("MP_liv"), 1);
    ASSERT_EQ(move_->operand(2), adc_);
    EXPECT_EQ(adc_->link, b3_);  // the next reachable block
}

TEST_F(MpbPhaseTest, LevelZeroUnitIsUntouchedButItsLabelsAreRepaired) {
    options_.optimization_level = 0;
    build();
    MPB_phase();
    EXPECT_EQ(add_->operand(2), i4(5));
    EXPECT_EQ(mpb_unit_facts(&unit_).gen_count, 0u);
    EXPECT_EQ(count("MP_liv"), 0);
    EXPECT_EQ(loop_message_rounds(), 1);
    EXPECT_TRUE(in_chain(b2_));
    EXPECT_EQ(adc_->link, b2_);  // a block still in the chain keeps its address
}

TEST_F(MpbPhaseTest, LevelZeroLabelOfARemovedBlockMovesToTheNextBlock) {
    options_.optimization_level = 0;
    build();
    unlink_block(&unit_, b2_);
    MPB_phase();
    EXPECT_EQ(adc_->link, b3_);
    EXPECT_TRUE(b3_->flags & oud_flag::kAssignedLabel);
}

// With "d" each optimized unit's region tree is printed before Final Opt.
TEST_F(MpbPhaseTest, BusyDumpBeforeFinalOpt) {
    build();
    ::testing::internal::CaptureStdout();
    MPB_phase();
    std::string quiet = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(quiet.find("busy-information"), std::string::npos);
    MPB_parse_options("d");
    ::testing::internal::CaptureStdout();
    MPB_phase();
    std::string text = ::testing::internal::GetCapturedStdout();
    const std::string title = "\nMPB busy-information at exit    * : inner most \n";
    ASSERT_NE(text.find(title), std::string::npos) << text;
    EXPECT_EQ(text.find(title, text.find(title) + 1), std::string::npos);
    EXPECT_NE(text.find("SCR busy_information : scr="), std::string::npos) << text;
}

TEST_F(MpbPhaseTest, HoistingRestrictionTogglesWithEveryPhaseStart) {
    MPB_parse_options("h");
    build();
    bool first = (MPB_phase(), mpb_hoist_restriction());
    bool second = (MPB_phase(), mpb_hoist_restriction());
    EXPECT_NE(first, second);
}

TEST_F(MpbPhaseTest, CompileUnitWithoutUnitsOnlyCloses) {
    cud_.first_unit = nullptr;
    MPB_phase();
    EXPECT_EQ(loop_message_rounds(), 1);
    EXPECT_EQ(count("MP_liv"), 0);
}

}  // namespace
}  // namespace rzq::opt
