// Gen construction at the insertion point, scratch variables, blocks opened
// inside an expansion, and the integer builders.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kReturnIl = 138, kDivIl = 12, kGotoIl = 152;

class IeBuildTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
    }
    Gen* start_with(int opcode, Record* o1 = nullptr, Record* o2 = nullptr, Record* o3 = nullptr) {
        Gen* g = gen(b_, opcode, kI4, o1, o2, o3);
        start(b_, g);
        return g;
    }
    Oud* b_ = nullptr;
};

TEST_F(IeBuildTest, FirstGenReusesTheIlRecord) {
    Gen* g = start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Gen* made = IE_Gen(4, mop::kAdd, IE_CreateTemp(kI4), i4(1), i4(2));
    EXPECT_EQ(made, g);
    EXPECT_EQ(made->opcode, mop::kAdd);
    Gen* next = IE_Gen(3, mop::kMove, IE_CreateTemp(kI4), i4(3));
    EXPECT_NE(next, g);
    EXPECT_EQ(g->link, next);
    EXPECT_EQ(ie_state().emitted_count, 2);
}

TEST_F(IeBuildTest, SmallIlRecordBecomesAContFiller) {
    Gen* g = start_with(kReturnIl);
    Gen* made = IE_Gen(3, mop::kMove, IE_CreateTemp(kI4), i4(3));
    EXPECT_EQ(g->opcode, mop::kCont);
    EXPECT_NE(made, g);
    EXPECT_EQ(g->link, made);
}

TEST_F(IeBuildTest, ASlotOneTemporaryIsDefinedUnlessTheGenReadsIt) {
    start_with(kReturnIl);
    Record* value = IE_CreateTemp(kU4);
    Gen* made = IE_Gen(3, mop::kMove, value, i4(3));
    EXPECT_EQ(static_cast<Std*>(value)->definition(), made);
    // A push and a jump through a register read the temporary.
    IE_Gen(2, mop::kPush, value);
    IE_Gen(2, mop::kJmp, value);
    EXPECT_EQ(static_cast<Std*>(value)->definition(), made);
}

TEST_F(IeBuildTest, GenTypeFollowsTheIlOperation) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    // DIV and a machine add: the IL gen's type; otherwise operand 2's.
    Gen* add = IE_Gen(4, mop::kAdd, IE_CreateTemp(kU4), IE_CreateTemp(kU4), i4(1));
    EXPECT_EQ(add->type, kI4);
    Gen* andg = IE_Gen(4, mop::kAnd, IE_CreateTemp(kU4), IE_CreateTemp(kU4), i4(1));
    EXPECT_EQ(andg->type, kU4);
    ie_state().forced_type = kI2;
    EXPECT_EQ(IE_Gen(4, mop::kAnd, IE_CreateTemp(kU4), IE_CreateTemp(kU4), i4(1))->type, kI2);
    EXPECT_EQ(ie_state().forced_type, 0);
}

TEST_F(IeBuildTest, ScratchVariablesAreReusedWithinLimits) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    ie_settings().opt_level = 3;
    Var* a = IE_ScratchVar(kR8);
    IE_trim_scratch_vars();
    Var* b = IE_ScratchVar(kR8);
    EXPECT_NE(a, b);
    EXPECT_NE(a->offset, b->offset);
    IE_release_scratch_vars();
    EXPECT_EQ(IE_ScratchVar(kR8), a);
    ie_settings().opt_level = 1;
    IE_trim_scratch_vars();
    EXPECT_EQ(IE_ScratchVar(kR8), a);
    EXPECT_TRUE(a->attribute_byte & il::var_attribute::kMadeByExpansion);
    EXPECT_EQ(a->area_kind, 2);
}

TEST_F(IeBuildTest, NewBlockPointsTheChainAtIt) {
    Gen* g = start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Prg* cc = IE_CondCode(kI4);
    Gen* first = IE_Gen(3, mop::kBeqcc, nullptr, cc);
    Gen* second = IE_Gen(3, mop::kBnecc, first, cc);
    Gen* third = IE_Gen(3, mop::kBltcc, second, cc);
    Gen* after = gen(b_, kGotoIl, 0, b_);
    Oud* old_end_owner = b_;
    Gen* old_end = b_->end;
    Oud* n = IE_NewBlock(third);
    EXPECT_EQ(first->operand(1), n);
    EXPECT_EQ(second->operand(1), n);
    EXPECT_EQ(third->operand(1), n);
    EXPECT_EQ(ie_state().block, n);
    EXPECT_EQ(n->end, old_end);
    EXPECT_NE(old_end_owner->end, old_end);
    EXPECT_EQ(old_end_owner->end->opcode, mop::kEfu);
    EXPECT_EQ(static_cast<Gen*>(n->begin)->link, after);
    EXPECT_EQ(listing(old_end_owner), "sid -\nbeqcc cc oud,prg\nbnecc cc oud,prg\nbltcc cc oud,prg\nefu\n");
    (void)g;
}

TEST_F(IeBuildTest, CondCodesByType) {
    EXPECT_EQ(IE_CondCode(kI4)->register_number, 0);
    EXPECT_EQ(IE_CondCode(kR8)->register_number, 1);
    EXPECT_EQ(IE_CondCode(kChar), IE_CondCode(kI4));
    EXPECT_DEATH(IE_CondCode(kC8), "0x84\\(10\\) in ie");
    EXPECT_DEATH(IE_AreaBase(7), "0x84\\(20\\) in ie");
}

TEST_F(IeBuildTest, SubtractFromZeroNegates) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Record* d = IE_CreateTemp(kI4);
    IE_GenSub(kI4, d, i4(0), IE_CreateTemp(kI4));
    EXPECT_EQ(listing(b_), "sid -\numin i4 std,std,-\nefu\n");
}

TEST_F(IeBuildTest, ShiftByZeroIsAMove) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    IE_GenShiftLeft(kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(0));
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,std\nefu\n");
}

TEST_F(IeBuildTest, AddOfMemoryOperandsLoadsBothAndStores) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Var* a = variable(kI4, 2, -4);
    Var* b = variable(kI4, 2, -8);
    Var* d = variable(kI4, 2, -12);
    IE_GenAdd(kI4, d, a, b);
    EXPECT_EQ(listing(b_),
              "sid -\nload i4 std,bxd(-4)\nload i4 std,bxd(-8)\nadd i4 std,std,std\nstore i4 bxd(-12),std\nefu\n");
}

TEST_F(IeBuildTest, SplitAddUsesTheCarry) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Record* d = IE_CreateTemp(kI8);
    IE_GenAdd(kI8, d, IE_CreateTemp(kI8), il::make_il_constant(kI8, 0, 7));
    EXPECT_EQ(listing(b_), "sid -\nadd i4 ctd,std,#7\naddwc i4 std,std,#0,prg\nefu\n");
    EXPECT_DEATH(IE_GenAdd(kI8, d, IE_CreateTemp(kU8), IE_CreateTemp(kI8)), "0x84\\(28\\) in ie");
}

TEST_F(IeBuildTest, BranchesOnIntegers) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Oud* target = block();
    IE_BranchLE(kI4, target, i4(3), IE_CreateTemp(kI4));
    IE_BranchEQ(kU4, target, IE_CreateTemp(kU4), il::make_il_constant(kU4, 0, 0));
    EXPECT_EQ(listing(b_), "sid -\ncmp i4 prg,std,#3\nbgecc i4 oud,prg\nlcmp u4 prg,std,std\nbeqcc u4 oud,prg\nefu\n");
}

TEST_F(IeBuildTest, UnsignedEightByteAtMostAllOnesAlwaysBranches) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Oud* target = block();
    IE_BranchLE(kU8, target, IE_CreateTemp(kU8), il::make_il_constant(kU8, 0xffffffffu, 0xffffffffu));
    EXPECT_EQ(listing(b_), "sid -\ngoto oud\nefu\n");
}

TEST_F(IeBuildTest, SplitLessThanWithoutTargetChainsTwoBranches) {
    start_with(kDivIl, IE_CreateTemp(kI4), i4(1), i4(2));
    Gen* last = IE_BranchLT(kI8, nullptr, IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_EQ(last->opcode, mop::kBltucc);
    ASSERT_TRUE(is_kind(last->operand(1), il::kind::kGen));
    auto* first = static_cast<Gen*>(last->operand(1));
    EXPECT_EQ(first->opcode, mop::kBltcc);
    EXPECT_EQ(first->operand(1), nullptr);
}

}  // namespace
}  // namespace rzq::back::ie
