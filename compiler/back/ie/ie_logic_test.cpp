// AND, OR, NOT and the right shifts, also on split-mode pairs.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kMoveIl = 8;

class IeLogicTest : public IeTest {
protected:
    void prepare(bool split, int level = 0) {
        options_.optimization_level = static_cast<std::uint8_t>(level);
        prepare_phase_with_unit();
        ie_settings().split = split;
        b_ = block();
        // Routines run inside the expansion of an IL gen of the block.
        start(b_, gen(b_, kMoveIl, split ? kI8 : kI4, nullptr, nullptr));
    }
    Ctd* pair(ValueTypeCode t) { return IE_CreateCTD(t, IE_CreateTemp(kI4), IE_CreateTemp(kI4)); }
    Cnt* i8(std::int32_t v) { return il::make_il_constant(kI8, 0, static_cast<std::uint32_t>(v)); }
    Oud* b_ = nullptr;
};

TEST_F(IeLogicTest, AndWithZeroIsTheConstantAndWithMinusOneAMove) {
    prepare(false);
    Record* x = IE_CreateTemp(kI4);
    IE_GenAnd(kI4, IE_CreateTemp(kI4), x, i4(0));
    IE_GenAnd(kI4, IE_CreateTemp(kI4), x, i4(-1));
    IE_GenOr(kI4, IE_CreateTemp(kI4), i4(0), x);
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,#0\nmove i4 std,std\nmove i4 std,std\nefu\n");
}

TEST_F(IeLogicTest, SplitShiftsByConstants) {
    struct Case {
        bool arithmetic;
        int count;
        const char* expected;
    } cases[] = {
        {true, 40, "sra i4 std,std,#8\nsra i4 std,std,#31\n"},
        {false, 40, "srl i4 std,std,#8\nmove i4 std,#0\n"},
        {true, 5, "sll i4 std,std,#27\nsra i4 std,std,#5\nsrl i4 std,std,#5\nor i4 std,std,std\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        prepare(true);
        Ctd* v = pair(kI8);
        Ctd* d = pair(kI8);
        if (k.arithmetic) IE_GenShiftRightArith(kI8, d, v, i4(k.count));
        else IE_GenShiftRightLogical(kI8, d, v, i4(k.count));
        std::string text = listing(b_);
        // Computed in the destination's halves: nothing moved after.
        EXPECT_NE(text.find(std::string(k.expected) + "efu\n"), std::string::npos) << text;
    }
}

// Every level loops: no helper call, whose register arguments the
// allocators would not load.
TEST_F(IeLogicTest, SplitShiftByAVariableLoopsAtEveryLevel) {
    for (int level : {0, 1}) {
        for (bool arithmetic : {true, false}) {
            SCOPED_TRACE(level * 2 + arithmetic);
            prepare(true, level);
            if (arithmetic) IE_GenShiftRightArith(kI8, pair(kI8), pair(kI8), IE_CreateTemp(kI4));
            else IE_GenShiftRightLogical(kI8, pair(kI8), pair(kI8), IE_CreateTemp(kI4));
            std::string text;
            for (Oud* o = b_; o; o = static_cast<Oud*>(o->link)) text += listing(o);
            EXPECT_EQ(text.find("call"), std::string::npos) << text;
            EXPECT_NE(text.find("rorwc"), std::string::npos) << text;
            EXPECT_NE(text.find(arithmetic ? "sra i4 ctd" : "srl i4 ctd"), std::string::npos) << text;
        }
    }
}

TEST_F(IeLogicTest, SplitLeftShifts) {
    struct Case {
        int count;
        const char* expected;
    } cases[] = {
        // Computed in the destination's halves: nothing moved after.
        {40, "sll i4 std,std,#8\nmove i4 std,#0\nefu\n"},
        {5, "sll i4 std,std,#5\nsrl i4 std,std,#27\nor i4 std,std,std\nsll i4 std,std,#5\nefu\n"},
        {1, "add i4 ctd,std,std\nrolwc i4 std,std,#1\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        prepare(true);
        IE_GenShiftLeft(kI8, pair(kI8), pair(kI8), i4(k.count));
        std::string text = listing(b_);
        EXPECT_NE(text.find(k.expected), std::string::npos) << text;
    }
    // A variable count loops at level 0 too.
    prepare(true);
    IE_GenShiftLeft(kI8, pair(kI8), pair(kI8), IE_CreateTemp(kI4));
    std::string text;
    for (Oud* o = b_; o; o = static_cast<Oud*>(o->link)) text += listing(o);
    EXPECT_EQ(text.find("call"), std::string::npos) << text;
    EXPECT_NE(text.find("rolwc"), std::string::npos) << text;
    // Outside split mode one 8-byte shift.
    prepare(false);
    IE_ShiftLeft64(kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i4(3));
    text = listing(b_);
    EXPECT_NE(text.find("sll i8 std,std,#3\nefu\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("sll i4"), std::string::npos) << text;
    EXPECT_DEATH(IE_ShiftLeft64(kI8, IE_CreateTemp(kU8), IE_CreateTemp(kI8), i4(3)), "0x84\\(12\\) in ie");
}

TEST_F(IeLogicTest, MaxWithZeroMasksBySign) {
    prepare(false);
    IE_MaxWithZero(IE_CreateTemp(kI4), IE_CreateTemp(kI4));
    std::string text = listing(b_);
    EXPECT_NE(text.find("sra i4 std,std,#31\nnot i4 std,std\nand i4 std,std,std\nefu\n"), std::string::npos) << text;
    prepare(false);
    IE_MaxWithZero(IE_CreateTemp(kI4), i4(-3));
    text = listing(b_);
    EXPECT_NE(text.find("move i4 std,#0\nefu\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("sra"), std::string::npos) << text;
    // INTEGER(1) and INTEGER(2): the shift count and the folded value in their own type.
    prepare(false);
    IE_MaxWithZero(IE_CreateTemp(kI2), IE_CreateTemp(kI2));
    text = listing(b_);
    EXPECT_NE(text.find("sra i2 std,std,#15\nnot i2 std,std\nand i2 std,std,std\nefu\n"), std::string::npos) << text;
    prepare(false);
    IE_MaxWithZero(IE_CreateTemp(kI1), il::make_il_constant(kI1, 0, 7));
    text = listing(b_);
    EXPECT_NE(text.find("move i1 std,#7\nefu\n"), std::string::npos) << text;
}

TEST_F(IeLogicTest, BitTransfersGoThroughAScratchSlot) {
    prepare(false);
    Record* word = IE_CreateTemp(kU4);
    IE_RealBitsToInt(word, IE_CreateTemp(kR4));
    std::string text = listing(b_);
    std::size_t store = text.find("store r4 bxd(");
    ASSERT_NE(store, std::string::npos) << text;
    std::string at = text.substr(store + 9, text.find(')', store) - store - 8);
    EXPECT_NE(text.find("load u4 std," + at), std::string::npos) << text;
    prepare(false);
    IE_IntBitsToReal(IE_CreateTemp(kR4), IE_CreateTemp(kU4));
    EXPECT_NE(listing(b_).find("load r4 std,bxd("), std::string::npos) << listing(b_);
    EXPECT_DEATH(IE_RealBitsToInt(IE_CreateTemp(kR4), IE_CreateTemp(kR4)), "0x84\\(8\\) in ie");
    EXPECT_DEATH(IE_IntBitsToReal(IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(11\\) in ie");
}

TEST_F(IeLogicTest, QuadMoveIsASixteenByteBlockMove) {
    prepare(false);
    Var* a = variable(kR16, 2, -16);
    Var* b = variable(kR16, 2, -32);
    a->alignment = b->alignment = 4;
    IE_MoveQuad(a, b);
    std::string text = listing(b_);
    EXPECT_NE(text.find("addr u4 std,bxd(-32)\naddr u4 std,bxd(-16)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("call"), std::string::npos) << text;
    EXPECT_NE(text.find("store u4 bxd(12),std\n"), std::string::npos) << text;
    EXPECT_DEATH(IE_MoveQuad(IE_CreateTemp(kR16), b), "0x84\\(9\\) in ie");
}

}  // namespace
}  // namespace rzq::back::ie
