// Intrinsic-library calls expanded inline: the forms, their declines and
// the conditions under which a call stays a call.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/ie/ie_test_support.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kCallpeIl = 96;

class IeInlineLibraryTest : public IeTest {
protected:
    void prepare(int level = 2) {
        back::begin_constant_slots(0);
        options_.optimization_level = static_cast<std::uint8_t>(level);
        unit_.frame_offset = 0;
        prepare_phase_with_unit();
        b_ = block();
    }
    il::Aad* args(std::initializer_list<Record*> values) { return argument_list(values, true); }
    std::string call(std::uint32_t code, ValueTypeCode t, Record* result, std::initializer_list<Record*> values) {
        expand(b_, gen(b_, kCallpeIl, t, result, IE_Helper(code), args(values)));
        return chain_listing(b_);
    }
    bool has_call(const std::string& text) { return text.find("call") != std::string::npos; }
    static int calls_of(const std::string& text) {
        int n = 0;
        for (std::size_t at = text.find("call"); at != std::string::npos; at = text.find("call", at + 1)) ++n;
        return n;
    }

public:
    Record* eight() { return i4(8); }
    Record* thirty_two() { return i4(32); }
    Record* variable() { return IE_CreateTemp(kI4); }

protected:
    Oud* b_ = nullptr;
};

TEST_F(IeInlineLibraryTest, IshftcBy32IsARotateAtAnyLevel) {
    struct Case {
        std::int32_t shift;
        const char* expected;  // null: the call stays
    } cases[] = {
        {-5, "sid -\nror i4 std,std,#5\nefu\n"},
        {0, "sid -\nror i4 std,std,#0\nefu\n"},
        {7, "sid -\nrol i4 std,std,#7\nefu\n"},
        {33, nullptr},
        {-33, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shift);
        prepare(0);
        std::string text = call(215, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), i4(k.shift), i4(32)});
        if (k.expected) EXPECT_EQ(text, k.expected);
        else EXPECT_TRUE(has_call(text)) << text;
    }
    // Another SIZE, or a SHIFT that is not a constant: a call.
    prepare();
    EXPECT_TRUE(has_call(call(215, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), i4(3), i4(16)})));
    prepare();
    EXPECT_TRUE(has_call(call(215, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(32)})));
}

TEST_F(IeInlineLibraryTest, PowerOfTwoIsAShiftClearedOutsideTheWidth) {
    prepare();
    EXPECT_EQ(call(303, kI4, IE_CreateTemp(kI4), {i4(2), IE_CreateTemp(kI4)}),
              "sid -\nconv i4 std,std,ted\nmove i4 std,#1\nsll i4 prg,std,std\ncmp u4 prg,std,#31\nbleucc u4 oud,prg\nefu\n"
              "sid -\nmove i4 prg,#0\nefu\nsid -\nmove i4 std,prg\nefu\n");
    // INTEGER(8) in split mode: the bound 63 on the halves.
    prepare();
    std::string wide = call(304, kI8, IE_CreateTemp(kI8), {il::make_il_constant(kI8, 0, 2), IE_CreateTemp(kI8)});
    EXPECT_FALSE(has_call(wide)) << wide;
    EXPECT_NE(wide.find("cmp u4 prg,std,#63"), std::string::npos) << wide;
    prepare();
    EXPECT_TRUE(has_call(call(303, kI4, IE_CreateTemp(kI4), {i4(3), IE_CreateTemp(kI4)})));
    prepare();
    EXPECT_TRUE(has_call(call(303, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4)})));
}

TEST_F(IeInlineLibraryTest, ModuloMovesTheRemainderByPWhenTheSignsDiffer) {
    prepare();
    EXPECT_EQ(call(230, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4)}),
              "sid -\ncont\ndivmod i4 ctd,std,std,-\nmove i4 prg,std\nsrl i4 std,std,#31\nsrl i4 std,std,#31\n"
              "cmp i4 prg,std,std\nbeqcc i4 oud,prg\nefu\n"
              "sid -\nlcmp i4 prg,prg,prg\nbeqcc i4 oud,prg\nefu\n"
              "sid -\nadd i4 prg,prg,std\nefu\n"
              "sid -\nmove i4 std,prg\nefu\n");
    // Both tests jump to the last block.
    Oud* last = static_cast<Oud*>(b_->link->link->link);
    for (Oud* b : {b_, static_cast<Oud*>(b_->link)}) {
        Record* r = b->begin;
        while (r->link != b->end) r = r->link;
        EXPECT_EQ(static_cast<Gen*>(r)->operand(1), last);
    }
    prepare();
    EXPECT_DEATH(IE_InlineModulo(kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), IE_CreateTemp(kI8)), "0x84\\(52\\) in ie");
}

TEST_F(IeInlineLibraryTest, FloorAndCeilingAdjustTheTruncation) {
    prepare();
    std::string text = call(226, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kR8)});
    EXPECT_NE(text.find("cvload i4 std,bxd(-24)\nfcmpi r8 prg,std,prg\nfbeqcc i4 oud,prg\nefu\n"
                        "sid -\nmove r8 std,#r\nfcmpi r8 prg,prg,std\nfbgecc i4 oud,prg\nefu\n"
                        "sid -\nsub i4 prg,prg,#1\nefu\nsid -\nmove i4 std,prg\nefu\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(calls_of(text), 0);  // the truncation's NaN test is inline
    prepare();
    text = call(222, kI2, IE_CreateTemp(kI2), {IE_CreateTemp(kR4)});
    EXPECT_NE(text.find("fbltcc i4 oud,prg\nefu\nsid -\nadd i4 prg,prg,#1\nefu\nsid -\nconv i4 std,prg,ted\nefu\n"),
              std::string::npos)
        << text;
    // At level 0 a call.
    prepare(0);
    EXPECT_TRUE(has_call(call(226, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kR8)})));
    // The letter option o keeps every call.
    IE_parse_options("o");
    prepare();
    EXPECT_TRUE(has_call(call(226, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kR8)})));
}

TEST_F(IeInlineLibraryTest, IbitsMasks) {
    struct Case {
        Record* (IeInlineLibraryTest::*len)();
        bool imovecc;
        const char* expected;
    } cases[] = {
        {&IeInlineLibraryTest::eight, true, "conv i4 std,std,ted\nsrl i4 std,std,std\nand i4 std,std,#255\n"},
        {&IeInlineLibraryTest::thirty_two, true, "conv i4 std,std,ted\nsrl i4 std,std,std\nmove i4 std,std\n"},
        {&IeInlineLibraryTest::variable, true,
         "move i4 prg,#-1\nconv i4 std,std,ted\nmove i4 std,#-1\nsll i4 std,std,std\nnot i4 std,std\n"
         "cmp i4 prg,std,#32\nmovelt i4 prg,std,prg\nconv i4 std,std,ted\nsrl i4 std,std,std\nand i4 std,std,prg\n"},
    };
    for (const Case& k : cases) {
        prepare();
        ie_settings().imovecc = k.imovecc;
        std::string text = call(219, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4), (this->*k.len)()});
        EXPECT_EQ(text, std::string("sid -\n") + k.expected + "efu\n");
    }
    // Without conditional moves the mask is made in a block skipped for LEN >= 32.
    prepare();
    ie_settings().imovecc = false;
    std::string text = call(219, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4), variable()});
    EXPECT_NE(text.find("cmp i4 prg,std,#32\nbgecc i4 oud,prg\nefu\nsid -\nconv i4 std,std,ted\nmove i4 std,#-1\n"
                        "sll i4 std,std,std\nnot i4 prg,std\nefu\n"),
              std::string::npos)
        << text;
    prepare();
    EXPECT_DEATH(call(219, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI2), variable()}),
                 "0x84\\(37\\) in ie");
}

TEST_F(IeInlineLibraryTest, IshftSelectsZeroFromTheBitSizeOn) {
    // One shift each way; a count of 32 or more (-32 or less) selects 0, as
    // the machine's masked count would not.
    prepare();
    ie_settings().eval = true;
    EXPECT_EQ(call(193, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4)}),
              "sid -\nmove i4 prg,std\nmove i4 prg,std\ncmp i4 prg,prg,#0\nblecc i4 oud,prg\nefu\n"
              "sid -\nconv i4 std,prg,ted\nsll i4 std,prg,std\nmove i4 prg,#0\ncmp i4 prg,prg,#32\n"
              "movelt i4 prg,std,prg\nmove i4 std,prg\ngoto oud\nefu\n"
              "sid -\nlcmp i4 prg,prg,prg\nbnecc i4 oud,prg\nefu\n"
              "sid -\nmove i4 std,prg\ngoto oud\nefu\n"
              "sid -\numin i4 std,prg,-\nconv i4 std,std,ted\nsrl i4 std,prg,std\nmove i4 prg,#0\n"
              "cmp i4 prg,prg,#-32\nmovegt i4 prg,std,prg\nmove i4 std,prg\nefu\n"
              "sid -\nefu\n");
    // Without conditional moves, and for an INTEGER(8) count, branches past
    // the shifted value.
    struct Case {
        bool moves;
        ValueTypeCode count;
    };
    for (const Case c : {Case{false, kI4}, Case{true, kI8}}) {
        prepare();
        ie_settings().eval = true;
        ie_settings().imovecc = c.moves;
        const std::string text = call(193, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(c.count)});
        EXPECT_EQ(text.find("movelt"), std::string::npos) << text;
        EXPECT_EQ(text.find("movegt"), std::string::npos) << text;
        EXPECT_EQ(calls_of(text), 0) << text;
        if (c.count == kI4) {
            EXPECT_NE(text.find("bgecc i4 oud,prg"), std::string::npos) << text;
            EXPECT_NE(text.find("#-32"), std::string::npos) << text;
        }
    }
    // Without "eval" a call.
    prepare();
    EXPECT_TRUE(has_call(call(193, kI4, IE_CreateTemp(kI4), {IE_CreateTemp(kI4), IE_CreateTemp(kI4)})));
}

TEST_F(IeInlineLibraryTest, ComplexAbsoluteValue) {
    prepare();
    std::string text = call(26, kR8, IE_CreateTemp(kR8), {IE_CreateCTD(kC16, IE_CreateTemp(kR8), IE_CreateTemp(kR8))});
    EXPECT_EQ(text,
              "sid -\nmove r8 std,#r\nabs r8 prg,std\nabs r8 prg,std\nfcmpi r8 prg,prg,prg\nfbultcc i4 oud,prg\nefu\n"
              "sid -\nfcmpi r8 prg,prg,std\nfbnecc i4 oud,prg\nefu\n"
              "sid -\nmove r8 prg,#r\ngoto oud\nefu\n"
              "sid -\ndiv r8 prg,prg,prg\nmult r8 std,prg,prg\nmove r8 std,#r\nadd r8 std,std,std\nsqrt r8 std,std\n"
              "mult r8 prg,std,prg\ngoto oud\nefu\n"
              "sid -\ndiv r8 prg,prg,prg\nmult r8 std,prg,prg\nmove r8 std,#r\nadd r8 std,std,std\nsqrt r8 std,std\n"
              "mult r8 prg,std,prg\nefu\n"
              "sid -\nmove r8 std,prg\nefu\n");
    // COMPLEX(8) in REAL(8), rounded through memory; with SSE2 converted.
    prepare();
    EXPECT_EQ(call(25, kR4, IE_CreateTemp(kR4), {IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4))}),
              "sid -\nconv r4 std,std,ted\nconv r4 std,std,ted\nmult r8 std,std,std\nmult r8 std,std,std\n"
              "add r8 std,std,std\nsqrt r8 std,std\nstore r4 bxd(-4),std\nload r4 std,bxd(-4)\nefu\n");
    prepare();
    ie_settings().sse2_level = 2;
    EXPECT_NE(call(25, kR4, IE_CreateTemp(kR4), {IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4))})
                  .find("sqrt r8 std,std\nconv r8 std,std,ted\n"),
              std::string::npos);
    // The word abs: a zero part gives the other's magnitude at once.
    IE_parse_x_word("abs");
    prepare();
    text = call(25, kR4, IE_CreateTemp(kR4), {IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4))});
    EXPECT_EQ(text.substr(0, 85), "sid -\nmove r4 std,#r\nfcmpi r4 prg,std,std\nfbnecc i4 oud,prg\nefu\nsid -\nabs r4 std,std\n");
}

}  // namespace
}  // namespace rzq::back::ie
