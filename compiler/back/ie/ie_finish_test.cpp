// The unit finishing passes: index folding, the two-address form and
// floating copies moved as integers.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kAddIl = 9, kMoveIl = 8;

class IeFinishTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
        start(b_, gen(b_, kAddIl, kI4, IE_CreateTemp(kI4), i4(1), i4(2)));
    }
    // Counts the slots' uses as the phase does after a block, then finishes the unit.
    void finish() {
        IE_check_block_temps(b_, static_cast<Oud*>(b_->link));
        IE_finish_unit(&unit_);
    }
    Lgs* element(Record* index) {
        return IE_CreateBXD(-40, variable(kI4, 2, -40), index, IE_AreaBase(il::area_kind::kFp), kI4);
    }
    Oud* b_ = nullptr;
};

TEST_F(IeFinishTest, SingleUseShiftBecomesTheIndexScale) {
    Record* x = IE_CreateTemp(kI4);
    IE_Gen(3, mop::kMove, x, i4(5));
    Record* shifted = IE_CreateTemp(kI4);
    IE_Gen(4, mop::kSll, shifted, x, i4(2));
    Lgs* ref = element(shifted);
    IE_Gen(3, mop::kLoad, IE_CreateTemp(kI4), ref);
    finish();
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,#5\nload i4 std,bxd(-40,x4)\nefu\n");
    EXPECT_EQ(ref->first, x);
}

TEST_F(IeFinishTest, ShiftByFourStays) {
    Record* x = IE_CreateTemp(kI4);
    IE_Gen(3, mop::kMove, x, i4(5));
    Record* shifted = IE_CreateTemp(kI4);
    IE_Gen(4, mop::kSll, shifted, x, i4(4));
    IE_Gen(3, mop::kLoad, IE_CreateTemp(kI4), element(shifted));
    finish();
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,#5\nsll i4 std,std,#4\nload i4 std,bxd(-40,x1)\nefu\n");
}

TEST_F(IeFinishTest, RedefinedPrgIsNotFolded) {
    Record* x = IE_NewPrg(kI4);
    IE_Gen(3, mop::kMove, x, i4(5));
    Record* shifted = IE_CreateTemp(kI4);
    IE_Gen(4, mop::kSll, shifted, x, i4(1));
    IE_Gen(3, mop::kMove, x, i4(6));
    IE_Gen(3, mop::kLoad, IE_CreateTemp(kI4), element(shifted));
    finish();
    EXPECT_EQ(listing(b_), "sid -\nmove i4 prg,#5\nsll i4 std,prg,#1\nmove i4 prg,#6\nload i4 std,bxd(-40,x1)\nefu\n");
}

TEST_F(IeFinishTest, DoublingAddOfAnIndexBecomesAnAddress) {
    Record* x = IE_CreateTemp(kI4);
    IE_Gen(3, mop::kMove, x, i4(5));
    Record* doubled = IE_CreateTemp(kI4);
    IE_Gen(4, mop::kSll, doubled, x, i4(3));
    Record* sum = IE_CreateTemp(kI4);
    IE_Gen(4, mop::kAdd, sum, doubled, i4(12));
    IE_Gen(3, mop::kStore, variable(kI4, 2, -4), sum);
    finish();
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,#5\naddr i4 std,bxd(12,x8)\nstore i4 var,std\nefu\n");
}

TEST_F(IeFinishTest, TwoAddressFormOfASubtractionFromItsDestination) {
    ie_switches().e = 1;
    Record* a = IE_CreateTemp(kI4);
    Record* d = IE_CreateTemp(kI4);
    IE_Gen(3, mop::kMove, a, i4(1));
    IE_Gen(3, mop::kMove, d, i4(2));
    IE_Gen(4, mop::kSub, d, a, d);
    IE_Gen(3, mop::kStore, variable(kI4, 2, -4), d);
    finish();
    EXPECT_EQ(listing(b_),
              "sid -\nmove i4 std,#1\nmove i4 prg,#2\nmove i4 prg,std\nsub i4 prg,prg,prg\nmove i4 prg,prg\n"
              "store i4 var,prg\nefu\n");
}

class IeFloatCopyTest : public IeTest {};

TEST_F(IeFloatCopyTest, RealCopyBetweenVariablesMovesTwoWords) {
    Oud* b = block();
    Var* a = variable(kR8, 2, -8);
    Var* c = variable(kR8, 2, -16);
    gen(b, kMoveIl, kR8, a, c);
    IE_init_handler_table();
    IE_phase();
    EXPECT_EQ(listing(b),
              "sid -\nload i4 std,bxd(-16)\nload i4 std,bxd(-12)\nstore i4 bxd(-8),std\nstore i4 bxd(-4),std\nefu\n");
}

// A REAL zero is stored directly; the store becomes I4 stores of its words.
TEST_F(IeFloatCopyTest, StoredRealZeroBecomesIntegerWords) {
    Oud* b = block();
    Var* a = variable(kR8, 2, -8);
    Var* x = variable(kR4, 2, -12);
    gen(b, kMoveIl, kR8, a, il::zero_constant(kR8));
    gen(b, kMoveIl, kR4, x, il::zero_constant(kR4));
    IE_init_handler_table();
    IE_phase();
    EXPECT_EQ(listing(b), "sid -\nstore i4 bxd(-8),#0\nstore i4 bxd(-4),#0\nstore i4 bxd(-12),#0\nefu\n");
}

TEST_F(IeFloatCopyTest, RealAlsoAddedKeepsItsFloatingLoad) {
    Oud* b = block();
    Var* a = variable(kR8, 2, -8);
    Var* c = variable(kR8, 2, -16);
    gen(b, kMoveIl, kR8, a, c);
    IE_init_handler_table();
    // ADD stands for a floating add that reads the loaded value.
    ie_handler_table[kAddIl] = [](Gen*) {
        Gen* load = nullptr;
        for (Record* r = ie_state().block->begin; r; r = r->link)
            if (static_cast<Gen*>(r)->opcode == mop::kLoad) load = static_cast<Gen*>(r);
        Record* v = load->operand(1);
        IE_Gen(4, mop::kAdd, IE_CreateTemp(kR8), v, v);
    };
    gen(b, kAddIl, kR8);
    IE_phase();
    IE_init_handler_table();
    EXPECT_EQ(listing(b), "sid -\nload r8 std,bxd(-16)\nstore r8 bxd(-8),std\nadd r8 std,std,std\nefu\n");
}

}  // namespace
}  // namespace rzq::back::ie
