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

TEST_F(IeBlockMoveTest, KnownCharacterConstantIsStoredAsImmediates) {
    options_.optimization_level = 1;
    prepare_phase_with_unit();
    Cnt* text = il::make_character_constant("abcdefg", 7);
    text->storage_class = 20;  // placed in the read-only area
    Lgs* source = IE_CreateAXDSized(0, text, i4(7), kChar);
    source->alignment = 1;
    std::string got = move(character(-8, 7, 4), source);
    // "ef" at 4, "g" at 6, then "abcd" at 0, least significant byte first.
    EXPECT_EQ(got, "sid -\naddr u4 std,bxd(-8)\nstore u2 bxd(4),#26213\nstore u1 bxd(6),#103\n"
                   "store u4 bxd(0),#1684234849\nefu\n");
    // Bytes past the constant's end are not known: the bytes are copied.
    b_ = block();
    Lgs* late = IE_CreateAXDSized(3, text, i4(7), kChar);
    late->alignment = 1;
    got = move(character(-8, 7, 4), late);
    EXPECT_NE(got.find("load u1"), std::string::npos) << got;
    EXPECT_EQ(got.find("#1684234849"), std::string::npos) << got;
}

TEST_F(IeBlockMoveTest, PlainCharacterMovesGoInline) {
    options_.optimization_level = 1;
    prepare_phase_with_unit();
    ie_settings().plain_character_move = true;
    // 64 bytes at boundary 1: one string move of sixteen 4-byte units.
    std::string text = move(character(-64, 64, 1), character(-128, 64, 1));
    EXPECT_NE(text.find("move i4 prg,#16\ncmove u4 bxd(0),bxd(0),prg\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("call"), std::string::npos) << text;
    // Unequal lengths with the word f_scmov: memcpy of the shorter, then blanks.
    IE_parse_options("Xf_scmov");
    b_ = block();
    move(character(-16, 20, 4), character(-48, 10, 4));
    text.clear();
    for (Oud* o = b_; o; o = static_cast<Oud*>(o->link)) text += listing(o);
    EXPECT_NE(text.find("move i4 prg,#20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("move i4 prg,#10\n"), std::string::npos) << text;
    std::size_t calls = 0;
    for (std::size_t at = text.find("call -,lbd,aad"); at != std::string::npos; at = text.find("call -,lbd,aad", at + 1))
        ++calls;
    EXPECT_EQ(calls, 2u) << text;
    EXPECT_NE(text.find("store u1 bxd(0,x1),#32\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bgeucc"), std::string::npos) << text;
}

}  // namespace
}  // namespace rzq::back::ie
