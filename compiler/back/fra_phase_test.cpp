#include "back/fra_phase.h"

#include <gtest/gtest.h>

#include "back/machine_phase_test_util.h"

namespace rzq::back {
namespace {

class FraPhaseTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        fra_settings() = FraSettings{};
        unit_ = add_unit();
        first_ = add_block(unit_);
        next_ = add_block(unit_);
        target_ = add_block(unit_);
        flags_ = il::new_std(il::type::kCc);
    }
    il::Gen* branch(int opcode) { return append(first_, opcode, il::type::kCc, target_, flags_); }
    // The bpfcc before the branch, or null.
    static il::Gen* test_before(il::Gen* g) {
        auto* previous = reinterpret_cast<il::Gen*>(reinterpret_cast<unsigned char*>(g->previous) -
                                                     offsetof(il::Record, link));
        return previous->kind == il::kind::kGen && previous->opcode == 671 ? previous : nullptr;
    }

    il::Pud* unit_ = nullptr;
    il::Oud *first_ = nullptr, *next_ = nullptr, *target_ = nullptr;
    il::Std* flags_ = nullptr;
};

TEST_F(FraPhaseTest, FloatingBranchesBecomeUnsignedBranchesWithTheUnorderedTest) {
    const struct {
        int opcode;
        int integer;
        bool to_target;
    } cases[] = {{678, 674, false}, {679, 677, true},  {680, 656, false}, {681, 657, false},
                 {682, 659, false}, {683, 658, false}, {684, 658, true},  {685, 659, true},
                 {686, 657, true},  {687, 656, true}};
    for (const auto& c : cases) {
        il::Gen* g = branch(c.opcode);
        fra_final_branch_pass();
        EXPECT_EQ(g->opcode, c.integer) << c.opcode;
        il::Gen* t = test_before(g);
        ASSERT_NE(t, nullptr) << c.opcode;
        EXPECT_EQ(t->operand(1), c.to_target ? static_cast<il::Record*>(target_) : next_)
            << c.opcode;
        EXPECT_EQ(t->operand(2), flags_);
        il::unlink_gen(t);
        il::unlink_gen(g);
    }
}

TEST_F(FraPhaseTest, LetterEDropsTheTestUnlessLittleE) {
    fra_options("E");
    il::Gen* g = branch(680);
    fra_final_branch_pass();
    EXPECT_EQ(g->opcode, 656);
    EXPECT_EQ(names(first_), (std::vector<std::string>{"bltucc"}));
    il::Gen* h = branch(687);
    fra_options("e");
    fra_final_branch_pass();
    EXPECT_EQ(names(first_), (std::vector<std::string>{"bltucc", "bpfcc", "bltucc"}));
    (void)h;
}

TEST_F(FraPhaseTest, TheProcedureLoopEndsAtAFloatingOperand) {
    il::Std* x = il::new_std(il::type::kR8);
    append(next_, il::op::kMachineAdd, il::type::kR8, x, x, x);
    EXPECT_DEATH(fra_phase(), "internal error: 0x8e\\(10\\)");
}

TEST_F(FraPhaseTest, IntegerCodeRunsThroughToTheBranchPass) {
    il::Std* i = il::new_std(il::type::kI4);
    append(next_, il::op::kMachineAdd, il::type::kI4, i, i, i);
    il::Gen* g = branch(682);
    fra_phase();
    EXPECT_EQ(g->opcode, 659);
    EXPECT_NE(test_before(g), nullptr);
    EXPECT_TRUE(probe_.round_trip(unit_));
    EXPECT_TRUE(probe_.saved_last());
    EXPECT_FALSE(fra_settings().Q);
}

TEST_F(FraPhaseTest, UnoptimisedProceduresTurnQOnAndBlockDataIsSkipped) {
    il::Pud* data = add_unit(2, 2);
    il::Oud* b = add_block(data);
    il::Std* x = il::new_std(il::type::kR4);
    append(b, il::op::kMachineAdd, il::type::kR4, x, x, x);  // never looked at
    unit_options_.front().optimization_level = 0;
    fra_phase();
    EXPECT_TRUE(fra_settings().Q);
    EXPECT_FALSE(probe_.touched(data));
    EXPECT_FALSE(probe_.touched(unit_));
    EXPECT_TRUE(probe_.idle());
}

TEST_F(FraPhaseTest, ConditionalMovesGetTheirTwoPartOperand) {
    il::Std* d = il::new_std(il::type::kI4);
    il::Std* s = il::new_std(il::type::kI4);
    il::Gen* m = append(next_, 731, il::type::kI4, d, s, flags_);
    fra_phase();
    ASSERT_EQ(m->operand(2)->kind, il::kind::kCtd);
    auto* pair = static_cast<il::Ctd*>(m->operand(2));
    EXPECT_EQ(pair->first, d);
    EXPECT_EQ(pair->second, s);
}

TEST_F(FraPhaseTest, OptionLetters) {
    fra_options("IQSabcdgmsr5t1");
    const FraSettings& s = fra_settings();
    EXPECT_TRUE(s.I && s.Q && s.S && s.a && s.b && s.c && s.d && s.g && s.m && s.s);
    EXPECT_EQ(s.depth_limit, 5);
    fra_options("ilopx");
    EXPECT_FALSE(s.I || s.l || s.o || s.p || s.x);
    fra_options("r");
    EXPECT_EQ(s.depth_limit, 5);
}

}  // namespace
}  // namespace rzq::back
