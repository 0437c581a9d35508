// TRUNC, ROUND and SIGN: the run-time calls, the inline REAL(8) forms with
// their blocks and constants, and SIGN by conditional moves and branches.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/ie/ie_test_support.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kRoundIl = 17, kTruncIl = 18, kSignIl = 19;

class IeRoundingTest : public IeTest {
protected:
    void prepare(int level = 0, bool sse2 = false) {
        back::begin_constant_slots(0);
        options_.optimization_level = static_cast<std::uint8_t>(level);
        options_.sse2 = sse2;
        unit_.frame_offset = 0;
        prepare_phase_with_unit();
        b_ = block();
    }
    std::string all_blocks() { return chain_listing(b_); }
    std::string calls() { return called_entries(b_); }
    int block_count() {
        int n = 0;
        for (Oud* b = b_; b; b = static_cast<Oud*>(b->link)) ++n;
        return n;
    }
    std::string unary(int opcode, ValueTypeCode t) {
        Record* d = slot(t);
        expand(b_, gen(b_, opcode, t, d, slot(t)));
        return all_blocks();
    }
    std::string sign(ValueTypeCode t, Record* magnitude = nullptr, Record* sign_of = nullptr) {
        Record* d = slot(t);
        expand(b_, gen(b_, kSignIl, t, d, sign_of ? sign_of : slot(t), magnitude ? magnitude : slot(t)));
        return all_blocks();
    }
    // The gen before the block's end marker.
    static Gen* last_gen(Oud* b) {
        Record* r = b->begin;
        while (r->link != b->end) r = r->link;
        return static_cast<Gen*>(r);
    }
    Record* slot(ValueTypeCode t) { return t == kR16 ? static_cast<Record*>(variable(t, 2, -32)) : IE_CreateTemp(t); }
    Oud* b_ = nullptr;
};

TEST_F(IeRoundingTest, RunTimeCallsTakeTheSourceByReference) {
    struct Case {
        int opcode;
        ValueTypeCode type;
        const char* code;
    } cases[] = {
        {kTruncIl, kR4, "28 "}, {kTruncIl, kR8, "29 "}, {kTruncIl, kR16, "30 "},
        {kRoundIl, kR4, "31 "}, {kRoundIl, kR8, "32 "}, {kRoundIl, kR16, "33 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        prepare(1);  // below level 2 REAL(8) is a call too
        std::string text = unary(k.opcode, k.type);
        EXPECT_EQ(calls(), k.code);
        EXPECT_NE(text.find("addr u4"), std::string::npos) << text;
    }
    prepare();
    EXPECT_EQ(unary(kTruncIl, kR4), "sid -\nstore r4 bxd(-4),std\naddr u4 std,bxd(-4)\npush u4 std\n"
                                    "call r4 std,ind,aad\nmove r4 std,std\nadd u4 var,var,#4\nefu\n");
}

TEST_F(IeRoundingTest, OtherTypesAreInternalErrors) {
    prepare();
    EXPECT_DEATH(unary(kTruncIl, kI4), "0x84\\(28\\) in ie");
    prepare();
    EXPECT_DEATH(unary(kRoundIl, kC8), "0x84\\(33\\) in ie");
    prepare();
    EXPECT_DEATH(sign(kU4), "0x84\\(141\\) in ie");
}

TEST_F(IeRoundingTest, InlineDintClearsTheFractionBitsOfTheWords) {
    prepare(2);
    std::string text = unary(kTruncIl, kR8);
    const char* expected =
        "sid -\nstore r8 bxd(-8),std\nload u4 prg,bxd(-4)\n"
        "and u4 std,prg,#2146435072\nsrl u4 std,std,#20\ntrans i4 prg,std\nsub i4 prg,prg,#1023\n"
        "cmp i4 prg,prg,#0\nbgecc i4 oud,prg\nefu\n"
        // |x| < 1: the sign bit alone
        "sid -\nand u4 std,prg,#-2147483648\nstore u4 bxd(-4),std\nstore u4 bxd(-8),#0\ngoto oud\nefu\n"
        "sid -\ncmp i4 prg,prg,#20\nbgtcc i4 oud,prg\nefu\n"
        // e <= 20: the high-order word shifted by 20 - e, the low-order word cleared
        "sid -\nmove i4 std,#20\nsub i4 std,std,prg\nconv i4 std,std,ted\nsrl u4 std,prg,std\n"
        "conv i4 std,std,ted\nsll u4 std,std,std\nstore u4 bxd(-4),std\nstore u4 bxd(-8),#0\ngoto oud\nefu\n"
        "sid -\ncmp i4 prg,prg,#52\nbgtcc i4 oud,prg\nefu\n"
        // 20 < e <= 52: the low-order word shifted by 52 - e
        "sid -\nmove i4 std,#52\nsub i4 std,std,prg\nload u4 std,bxd(-8)\nconv i4 std,std,ted\n"
        "srl u4 std,std,std\nconv i4 std,std,ted\nsll u4 std,std,std\nstore u4 bxd(-8),std\nefu\n"
        "sid -\nload r8 prg,bxd(-8)\nmove r8 std,prg\nefu\n";
    EXPECT_EQ(text, expected);
    // Targets: e >= 0 the third block, e > 20 the fifth; e > 52 and the gotos
    // of the zero and of e <= 20 the reload.
    std::vector<Oud*> blocks;
    for (Oud* b = b_; b; b = static_cast<Oud*>(b->link)) blocks.push_back(b);
    ASSERT_EQ(blocks.size(), 7u);
    auto last_target = [](Oud* b) { return last_gen(b)->operand(1); };
    EXPECT_EQ(last_target(blocks[0]), blocks[2]);
    EXPECT_EQ(last_target(blocks[1]), blocks[6]);
    EXPECT_EQ(last_target(blocks[2]), blocks[4]);
    EXPECT_EQ(last_target(blocks[3]), blocks[6]);
    EXPECT_EQ(last_target(blocks[4]), blocks[6]);
}

TEST_F(IeRoundingTest, InlineDnintOnTheWordsCarriesIntoTheExponent) {
    prepare(2);
    IE_parse_x_word("dnint");
    std::string text = unary(kRoundIl, kR8);
    EXPECT_EQ(block_count(), 17);
    EXPECT_EQ(calls(), "");
    for (const char* part : {
             "and u4 prg,prg,#-2147483648\n",                  // the sign
             "cmp i4 prg,prg,#-1\nbnecc i4 oud,prg\n",         // 0.5 <= |x| < 1
             "or u4 prg,prg,#1072693248\nmove u4 prg,#0\n",     // ±1.0
             "cmp i4 prg,prg,#1024\nbnecc i4 oud,prg\n",       // infinities and NaNs
             "and u4 prg,prg,#2147483647\n",
             "move i4 std,#524288\nsra i4 std,std,std\nadd u4 prg,prg,std\n",  // half of the units bit
             "move u4 std,#-2147483648\nsrl u4 std,std,std\nadd u4 prg,prg,std\n"
             "cmp u4 prg,prg,prg\nbleucc u4 oud,prg\n",        // an unsigned carry
             "sid -\nadd u4 prg,prg,#1\nefu\n",
             "sid -\nstore u4 bxd(-4),prg\nstore u4 bxd(-8),prg\nload r8 prg,bxd(-8)\nefu\n"
             "sid -\nmove r8 std,prg\nefu\n",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Four paths store the words: the two of |x| < 1, e < 20 and the sign block's fall-through.
    Oud* store = nullptr;
    for (Oud* b = b_; b; b = static_cast<Oud*>(b->link))
        if (listing(b).find("store u4 bxd(-4),prg") != std::string::npos) store = b;
    ASSERT_NE(store, nullptr);
    int gotos_to_store = 0;
    for (Oud* b = b_; b; b = static_cast<Oud*>(b->link)) {
        Gen* g = last_gen(b);
        if (g->opcode == mop::kGoto && g->operand(1) == store) ++gotos_to_store;
    }
    EXPECT_EQ(gotos_to_store, 3);
    // The block before it (the sign of e >= 52 and of the low-order word's path) falls through.
    EXPECT_EQ(listing(static_cast<Oud*>(store->previous)), "sid -\nor u4 prg,prg,prg\nefu\n");
}

TEST_F(IeRoundingTest, InlineDnintThroughIntegerEight) {
    prepare(2);
    IE_parse_x_word("dnint64");
    EXPECT_EQ(unary(kRoundIl, kR8),
              "sid -\nload r8 std,axd(0)\nmove r8 std,#r\ncmp r8 prg,std,std\numin r8 prg,std,-\n"
              "movefge r8 prg,std,prg\nadd r8 std,std,prg\nconv r8 ctd,std,ted\nconv i8 prg,ctd,ted\n"
              "abs r8 std,std\nload r8 std,axd(0)\ncmp r8 prg,std,std\nmovefuge r8 prg,std,prg\n"
              "move r8 std,prg\nefu\n");
}

TEST_F(IeRoundingTest, Sse2RoundsFromTheTruncationAndCallsOnlyAtTheBounds) {
    for (ValueTypeCode t : {kR4, kR8}) {
        SCOPED_TRACE(il::type_property_table[t].name);
        prepare(2, true);
        const std::string n = il::type_property_table[t].name;
        std::string text = unary(kRoundIl, t);
        // The truncation by the machine conversion, no control word.
        EXPECT_EQ(text.find("ldcw"), std::string::npos) << text;
        EXPECT_EQ(text.find("cvstore"), std::string::npos) << text;
        EXPECT_NE(text.find("conv " + n + " prg,prg,ted\ncmp i4 prg,prg,#-2147483648\nbeqcc"), std::string::npos);
        EXPECT_NE(text.find("cmp i4 prg,prg,#2147483647\nbeqcc"), std::string::npos);
        // The exact fraction against +0.5 and -0.5: one step up or down.
        EXPECT_NE(text.find("sub " + n + " prg,prg,std\nload " + n + " std,axd(0)\ncmp " + n +
                            " prg,prg,std\nfbltcc"), std::string::npos) << text;
        EXPECT_NE(text.find("fbgtcc " + n + " oud,prg\nefu\nsid -\nsub i4 prg,prg,#1"), std::string::npos);
        // A zero result is x * 0, of x's sign; the routine only at the bounds.
        EXPECT_NE(text.find("mult " + n + " prg,prg,std"), std::string::npos);
        EXPECT_EQ(calls(), t == kR4 ? "31 " : "32 ");
        EXPECT_EQ(block_count(), 11);
    }
    // Without SSE2 the REAL(4) rounding stays the call.
    prepare(2);
    EXPECT_EQ(unary(kRoundIl, kR4).find("conv"), std::string::npos);
}

TEST_F(IeRoundingTest, InlineDnintChopSetsAndRestoresTheControlWord) {
    options_.mathlib = 1;
    prepare(2);
    EXPECT_EQ(ie_switches().at_dnint, 1);
    EXPECT_EQ(unary(kRoundIl, kR8),
              "sid -\nload r8 std,axd(0)\nload r8 prg,axd(0)\nmove r8 std,#r\nfcmpi r8 prg,std,std\n"
              "movefge r8 prg,std,prg\n"
              "nstcw bxd(-2)\nload u2 std,bxd(-2)\nconv u2 std,std,ted\nor u4 std,std,#3072\nstore u4 bxd(-8),std\n"
              // The sum is chopped too: rounded to nearest it can reach the next whole number.
              "ldcw bxd(-8)\nadd r8 std,std,prg\nround r8 prg,std\nldcw bxd(-2)\n"
              // A zero keeps its sign: it is the result itself.
              "fcmpi r8 prg,std,std\nmovefeq r8 prg,std,prg\nmove r8 std,prg\nefu\n");
}

TEST_F(IeRoundingTest, SignByConditionalMoves) {
    struct Case {
        ValueTypeCode type;
        const char* expected;
    } cases[] = {
        {kI4, "exor i4 std,std,std\numin i4 prg,std,-\ncmp i4 prg,std,#0\nmovege i4 prg,std,prg\nmove i4 std,prg\n"},
        // INTEGER(1) works in INTEGER(4).
        {kI1, "conv i1 std,std,ted\nconv i1 std,std,ted\nexor i4 std,std,std\numin i4 prg,std,-\n"
              "cmp i4 prg,std,#0\nmovege i4 prg,std,prg\nconv i4 std,prg,ted\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(il::type_property_table[k.type].name);
        prepare();
        EXPECT_EQ(sign(k.type), std::string("sid -\n") + k.expected + "efu\n");
    }
    // A magnitude that is a constant not below zero needs no ABS.
    prepare();
    std::string text = sign(kR8, r8(2.5));
    EXPECT_EQ(text.find("abs"), std::string::npos) << text;
    // Without the switch u: 0 - |A|.
    IE_parse_options("u");
    prepare();
    EXPECT_NE(sign(kR4).find("sub r4 prg,std,prg"), std::string::npos);
}

TEST_F(IeRoundingTest, SignByBranches) {
    prepare();
    ie_settings().imovecc = ie_settings().fmovecc = false;
    EXPECT_EQ(sign(kI4), "sid -\nmove i4 prg,std\nexor i4 std,prg,std\ncmp i4 prg,std,#0\nbgecc i4 oud,prg\nefu\n"
                         "sid -\numin i4 prg,prg,-\nefu\nsid -\nmove i4 std,prg\nefu\n");
    EXPECT_EQ(last_gen(b_)->operand(1), b_->link->link);
    prepare();
    ie_settings().imovecc = ie_settings().fmovecc = false;
    // REAL signs branch on the word holding the sign bit, with or without
    // conditional moves: a negative zero counts as negative.
    const char* real8 = "sid -\nabs r8 prg,std\nstore r8 bxd(-8),std\nload i4 std,bxd(-4)\ncmp i4 prg,std,#0\n"
                        "bgecc i4 oud,prg\nefu\nsid -\numin r8 prg,prg,-\nefu\nsid -\nmove r8 std,prg\nefu\n";
    EXPECT_EQ(sign(kR8), real8);
    prepare();
    ie_settings().fmovecc = true;
    EXPECT_EQ(sign(kR8), real8);
    prepare();
    ie_settings().imovecc = ie_settings().fmovecc = false;
    EXPECT_NE(sign(kR4).find("store r4 bxd(-4),std\nload i4 std,bxd(-4)\n"), std::string::npos);
}

TEST_F(IeRoundingTest, SignCalls) {
    struct Case {
        ValueTypeCode type;
        bool managed;
        const char* code;
    } cases[] = {
        {kI8, false, "380 "}, {kR16, false, "44 "}, {kI2, true, "42 "}, {kI8, true, "380 "},
        {kR4, true, "41 "}, {kR8, true, "43 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        prepare();
        ie_settings().managed = k.managed;
        sign(k.type);
        EXPECT_EQ(calls(), k.code);
    }
    prepare();
    ie_settings().managed = true;
    EXPECT_DEATH(sign(kR16), "0x84\\(26\\) in ie");
}

// f_jsign reads both operands through pointers: their addresses are pushed.
TEST_F(IeRoundingTest, EightByteSignPassesTheOperandsByReference) {
    prepare();
    std::string text = sign(kI8);
    EXPECT_EQ(text.find("load u4"), std::string::npos) << text;  // no words pushed by value
    EXPECT_NE(text.find("add u4 var,var,#8\n"), std::string::npos) << text;  // two addresses
}

}  // namespace
}  // namespace rzq::back::ie
