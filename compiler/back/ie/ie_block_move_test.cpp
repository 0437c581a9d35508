// Block moves under the move strategies.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kCmoveIl = 64;

class IeBlockMoveTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
    }
    Lgs* character(std::int32_t offset, int length, int alignment) {
        Var* v = variable(kChar, 2, offset);
        v->alignment = static_cast<std::uint8_t>(alignment);
        Lgs* l = IE_CreateAXDSized(0, v, i4(length), kChar);
        l->alignment = static_cast<std::uint8_t>(alignment);
        return l;
    }
    std::string move(Lgs* d, Lgs* s) {
        expand(b_, gen(b_, kCmoveIl, kChar, d, s));
        return listing(b_);
    }
    Oud* b_ = nullptr;
};

TEST_F(IeBlockMoveTest, AlignedTwelveBytesAreThreeWordPairs) {
    std::string text = move(character(-16, 12, 4), character(-32, 12, 4));
    EXPECT_EQ(text, "sid -\naddr u4 std,bxd(-16)\naddr u4 std,bxd(-32)\n"
                    "load u4 std,bxd(0)\nstore u4 bxd(0),std\nload u4 std,bxd(4)\nstore u4 bxd(4),std\n"
                    "load u4 std,bxd(8)\nstore u4 bxd(8),std\nefu\n");
}

TEST_F(IeBlockMoveTest, SevenBytesMoveTheTailFirst) {
    std::string text = move(character(-8, 7, 4), character(-16, 7, 4));
    EXPECT_NE(text.find("load u2 std,bxd(4)\nstore u2 bxd(4),std\nload u1 std,bxd(6)\nstore u1 bxd(6),std\n"
                        "load u4 std,bxd(0)\nstore u4 bxd(0),std\nefu\n"),
              std::string::npos) << text;
}

TEST_F(IeBlockMoveTest, UnequalLengthsCallTheRunTimeWithBoth) {
    std::string text = move(character(-16, 10, 4), character(-48, 20, 4));
    EXPECT_NE(text.find("push i4 #20\npush i4 #10\npush u4 std\npush u4 std\ncall -,lbd,aad\nadd u4 var,var,#16\n"),
              std::string::npos) << text;
    EXPECT_EQ(static_cast<il::Lbd*>(IE_Service(1001))->key, 1001);
}

TEST_F(IeBlockMoveTest, EmptyDestinationIsOneCont) {
    EXPECT_EQ(move(character(-16, 0, 4), character(-32, 5, 4)), "sid -\ncont\nefu\n");
}

TEST_F(IeBlockMoveTest, StrategyTwoAlwaysCalls) {
    IE_parse_options("C2");
    std::string text = move(character(-16, 12, 4), character(-32, 12, 4));
    EXPECT_NE(text.find("call -,lbd,aad"), std::string::npos) << text;
    EXPECT_EQ(text.find("load"), std::string::npos) << text;
}

TEST_F(IeBlockMoveTest, LongUnalignedCharacterMoveCallsWithoutOptimization) {
    std::string text = move(character(-64, 64, 1), character(-128, 64, 1));
    EXPECT_NE(text.find("call -,lbd,aad"), std::string::npos) << text;
}

}  // namespace
}  // namespace rzq::back::ie
