// Type conversion: the action each pair of types selects, the inline x87
// and SSE2 sequences, split-mode 8-byte values, CHAR and ICHAR, and the
// internal errors of pairs the table does not hold.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/ie/ie_test_support.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kConvIl = 43;

class IeConversionTest : public IeTest {
protected:
    void prepare(int level = 0, bool sse2 = false) {
        back::begin_constant_slots(0);
        options_.optimization_level = static_cast<std::uint8_t>(level);
        options_.sse2 = sse2;
        unit_.frame_offset = 0;
        prepare_phase_with_unit();
        b_ = block();
    }
    // Every block from the first, the names of the called entries shown.
    std::string all_blocks() { return chain_listing(b_); }
    // CONV of a new slot of the source type into a new slot of the result type.
    std::string conv(ValueTypeCode to, ValueTypeCode from) {
        return conv_of(slot(to), slot(from));
    }
    std::string conv_of(Record* d, Record* s) {
        expand(b_, gen(b_, kConvIl, d->type, d, s, il::type_descriptor(d->type)));
        return all_blocks();
    }
    std::string calls() { return called_entries(b_); }
    // REAL(16) values live in memory only.
    Record* slot(ValueTypeCode t) { return t == kR16 ? static_cast<Record*>(variable(t, 2, -32)) : IE_CreateTemp(t); }
    Oud* b_ = nullptr;
};

TEST_F(IeConversionTest, IntegerPairs) {
    struct Case {
        ValueTypeCode to, from;
        const char* expected;
    } cases[] = {
        {kI4, kI1, "conv i1 std,std,ted\n"},
        {kI1, kI4, "conv i4 std,std,ted\n"},
        {kU4, kI4, "trans u4 std,std\n"},
        {kI4, kU4, "trans i4 std,std\n"},
        {kI1, kU1, "trans i1 std,std\n"},
        {kU2, kL1, "conv l1 std,std,ted\n"},
        // Split mode: the sign word of the widened value, the low half of the narrowed one.
        {kI8, kI4, "move i4 std,std\nsra i4 std,std,#31\nmove i4 std,std\nmove i4 std,std\n"},
        {kI4, kI8, "move i4 std,std\n"},
        {kI2, kI8, "conv i4 std,std,ted\n"},
        {kU1, kU8, "conv u4 std,std,ted\n"},
        {kU8, kI8, "trans i4 std,std\ntrans i4 std,std\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(il::type_property_table[k.to].name) + " <- " + il::type_property_table[k.from].name);
        prepare();
        EXPECT_EQ(conv(k.to, k.from), std::string("sid -\n") + k.expected + "efu\n");
    }
}

TEST_F(IeConversionTest, SameTypeIsAMove) {
    prepare();
    EXPECT_EQ(conv(kR8, kR8), "sid -\nmove r8 std,std\nefu\n");
}

// A rounding conversion of a REAL register value stores and reloads it
// through a VOLATILE frame slot on the x87; SSE2 registers hold the kind.
TEST_F(IeConversionTest, ARoundingConversionGoesThroughAVolatileSlot) {
    for (ValueTypeCode t : {kR4, kR8}) {
        SCOPED_TRACE(il::type_property_table[t].name);
        const std::string name = il::type_property_table[t].name;
        const std::string at = t == kR4 ? "(-4)" : "(-8)";
        prepare();
        Record* d = IE_CreateTemp(t);
        il::Gen* g = gen(b_, kConvIl, t, d, IE_CreateTemp(t), il::type_descriptor(t));
        g->flags |= il::gen_flag::kRoundToKind;
        expand(b_, g);
        EXPECT_EQ(all_blocks(),
                  "sid -\nstore " + name + " bxd" + at + ",std\nload " + name + " std,bxd" + at + "\nefu\n");
        bool slot_volatile = false;
        for (Record* r = b_->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* h = static_cast<il::Gen*>(r);
            if (h->opcode != mop::kStore) continue;
            const Record* base = static_cast<il::Lgs*>(h->operand(1))->link;
            slot_volatile = base && base->kind == il::kind::kVar &&
                            (static_cast<const Var*>(base)->flags & il::var_flag::kVolatile);
        }
        EXPECT_TRUE(slot_volatile);
        // Unflagged, the same pair is a move.
        prepare();
        EXPECT_EQ(conv(t, t), "sid -\nmove " + name + " std,std\nefu\n");
        prepare(0, true);
        g = gen(b_, kConvIl, t, IE_CreateTemp(t), IE_CreateTemp(t), il::type_descriptor(t));
        g->flags |= il::gen_flag::kRoundToKind;
        expand(b_, g);
        EXPECT_EQ(all_blocks(), "sid -\nmove " + name + " std,std\nefu\n");
    }
}

TEST_F(IeConversionTest, IntegerToRealOnTheX87LoadsAnIntegerFromMemory) {
    struct Case {
        ValueTypeCode to, from;
        const char* expected;
    } cases[] = {
        {kR8, kI4, "store i4 bxd(-4),std\ncvload i4 std,bxd(-4)\n"},
        // Small integers go through INTEGER(4).
        {kR4, kI2, "conv i2 std,std,ted\nstore i4 bxd(-4),std\ncvload i4 std,bxd(-4)\n"},
        // A split-mode INTEGER(8) is stored half by half and loaded whole.
        {kR8, kI8, "store i4 bxd(-8),std\nstore i4 bxd(-4),std\ncvload i8 std,bxd(-8)\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(il::type_property_table[k.from].name);
        prepare();
        EXPECT_EQ(conv(k.to, k.from), std::string("sid -\n") + k.expected + "efu\n");
    }
    // A source in memory is loaded through its address.
    prepare();
    EXPECT_EQ(conv_of(IE_CreateTemp(kR8), variable(kI4, 7, 16)), "sid -\naddr u4 std,axd(0)\ncvload i4 std,bxd(0)\nefu\n");
}

TEST_F(IeConversionTest, Sse2ConvertsWithTheMachineConversion) {
    prepare(0, true);
    EXPECT_EQ(conv(kR8, kI4), "sid -\nconv i4 std,std,ted\nefu\n");
    prepare(2, true);
    EXPECT_EQ(conv(kI4, kR8), "sid -\nconv r8 std,std,ted\nefu\n");
    // REAL(8) to REAL(4) needs no rounding store there.
    prepare(0, true);
    EXPECT_EQ(conv(kR4, kR8), "sid -\nconv r8 std,std,ted\nefu\n");
}

TEST_F(IeConversionTest, Sse2EightByteIntegerToReal8WithoutTheX87) {
    // The high word converted and scaled by 2^32, plus the low word as
    // unsigned through 2^52: one rounding, in the add.
    prepare(2, true);
    EXPECT_EQ(conv(kR8, kI8),
              "sid -\nstore i4 bxd(-8),std\nstore i4 bxd(-4),std\nload i4 std,bxd(-4)\nconv i4 std,std,ted\n"
              "store u4 bxd(-4),#1127219200\nload r8 std,bxd(-8)\nload r8 std,axd(0)\nsub r8 std,std,std\n"
              "load r8 std,axd(0)\nmult r8 std,std,std\nadd r8 std,std,std\nefu\n");
    // REAL(4) would round twice so: it keeps the x87 load.
    prepare(2, true);
    EXPECT_NE(conv(kR4, kI8).find("cvload i8"), std::string::npos);
}

TEST_F(IeConversionTest, RealToIntegerAtLevelZeroCallsFtolWithTheSourceInARegister) {
    struct Case {
        ValueTypeCode to, from;
        const char* code;
    } cases[] = {{kI4, kR8, "514 "}, {kI4, kR4, "513 "}, {kI2, kR4, "513 "}};
    for (const Case& k : cases) {
        prepare();
        conv(k.to, k.from);
        EXPECT_EQ(calls(), k.code);
    }
    // The narrower result is taken from the INTEGER(4) one.
    EXPECT_NE(all_blocks().find("conv i4 std,std,ted"), std::string::npos);
}

TEST_F(IeConversionTest, RealToIntegerInlineChopsAndFixesTheIndefiniteValue) {
    prepare(2);
    std::string text = conv(kI4, kR8);
    const char* expected =
        "sid -\n"
        "nstcw bxd(-2)\nload u2 std,bxd(-2)\nor u2 std,std,#3072\nstore u2 bxd(-4),std\nldcw bxd(-4)\n"
        "cvstore r8 bxd(-16),std\n"
        "ldcw bxd(-2)\n"
        "load i4 std,bxd(-16)\n"
        "cmp i4 prg,std,#-2147483648\nbnecc i4 oud,prg\nefu\n"
        // The NaN test, inline, in a block of its own: the source stored as
        // REAL(4), its magnitude bits above infinity's.
        "sid -\nstore r4 bxd(-20),std\nload u4 std,bxd(-20)\nand u4 std,std,#2147483647\n"
        "cmp u4 prg,std,#2139095040\nbleucc u4 oud,prg\nefu\n"
        // A NaN gives 0.
        "sid -\nmove i4 std,#0\ngoto oud\nefu\n"
        // A positive source gives the largest value.
        "sid -\nmove r8 std,#r\nfcmpi r8 prg,std,std\nfblecc i4 oud,prg\nefu\n"
        "sid -\nnot i4 std,std\nefu\n"
        "sid -\nefu\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(calls(), "");
    // Every branch past the fix-up reaches the last block; the NaN test the NaN block's successor.
    Oud* nan_block = static_cast<Oud*>(b_->link->link);
    Oud* sign_block = static_cast<Oud*>(nan_block->link);
    Oud* last = static_cast<Oud*>(sign_block->link->link);
    int to_last = 0;
    for (Oud* b = b_; b; b = static_cast<Oud*>(b->link))
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            int op = g->opcode;
            if (op == mop::kBnecc || op == mop::kGoto || op == 681) {
                EXPECT_EQ(g->operand(1), last) << il::opcode_property_table[op].name;
                ++to_last;
            }
            if (op == mop::kBleucc) {
                EXPECT_EQ(g->operand(1), sign_block);
            }
            if (g == b->end) break;
        }
    EXPECT_EQ(to_last, 3);
}

// The control words saved and set around a chopping store or a rounding
// live in frame slots of the unit.
TEST_F(IeConversionTest, ControlWordsLiveInFrameSlots) {
    struct Case {
        const char* what;
        const char* options;
        int level;
        void (*expand)(Record*, Record*);
        ValueTypeCode to, from;
    } cases[] = {
        {"INT, inline", "", 2, IE_RealToInt, kI4, kR8},
        {"INT, switch j", "j", 0, IE_RealToInt, kI4, kR4},
        {"DNINT, chopping", "", 2, IE_InlineDnintChop, kR8, kR8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        IE_parse_options(k.options);
        prepare(k.level);
        start(b_, gen(b_, kConvIl, k.to, nullptr, nullptr));
        k.expand(IE_CreateTemp(k.to), IE_CreateTemp(k.from));
        int words = 0;
        for (Oud* b = b_; b; b = static_cast<Oud*>(b->link))
            for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if (g->opcode == mop::kNstcw || g->opcode == mop::kLdcw) {
                    ++words;
                    Record* slot = g->operand(1);
                    ASSERT_TRUE(slot && il::is_lgs_kind(slot->kind));
                    EXPECT_EQ(static_cast<il::Lgs*>(slot)->second, IE_AreaBase(il::area_kind::kFp));
                }
                if (g == b->end) break;
            }
        EXPECT_EQ(words, 3);
    }
}

TEST_F(IeConversionTest, RealToIntegerWithSwitchJStoresFourBytesWithoutTheFixUp) {
    IE_parse_options("j");
    prepare(0);
    std::string text = conv(kI4, kR4);
    EXPECT_EQ(text,
              "sid -\nnstcw bxd(-2)\nload u2 std,bxd(-2)\nor u2 std,std,#3072\nstore u2 bxd(-4),std\nldcw bxd(-4)\n"
              "cvstore r4 bxd(-8),std\nldcw bxd(-2)\nload i4 prg,bxd(-8)\nmove i4 std,prg\nefu\n");
}

TEST_F(IeConversionTest, SplitEightByteResultOfTheInlineConversion) {
    IE_parse_options("j");
    prepare(2);
    Record* d = IE_CreateTemp(kI8);
    start(b_, gen(b_, kConvIl, kI8, nullptr, nullptr));
    IE_RealToInt(d, IE_CreateTemp(kR8));
    // The 8-byte integer store is read back as two halves.
    EXPECT_NE(listing(b_).find("cvstore r8 bxd(-16),std\nldcw bxd(-2)\nload i4 prg,bxd(-16)\nload i4 prg,bxd(-12)\n"),
              std::string::npos)
        << listing(b_);
}

TEST_F(IeConversionTest, RealNarrowingRoundsThroughMemory) {
    prepare();
    EXPECT_EQ(conv(kR4, kR8), "sid -\nstore r4 bxd(-4),std\nload r4 std,bxd(-4)\nefu\n");
    prepare();
    EXPECT_EQ(conv_of(variable(kR4, 2, -40), IE_CreateTemp(kR8)), "sid -\nstore r4 bxd(-40),std\nefu\n");
    // With the switch f off the machine conversion.
    IE_parse_options("f");
    prepare();
    EXPECT_EQ(conv(kR4, kR8), "sid -\nconv r8 std,std,ted\nefu\n");
    prepare();
    EXPECT_EQ(conv(kR8, kR4), "sid -\nconv r4 std,std,ted\nefu\n");
}

TEST_F(IeConversionTest, QuadConversionsAreCalls) {
    struct Case {
        ValueTypeCode to, from;
        const char* code;
    } cases[] = {
        {kR16, kR8, "16 "}, {kR16, kR4, "14 "}, {kR8, kR16, "12 "}, {kR4, kR16, "9 "}, {kI4, kR16, "4 "},
        {kR16, kI4, "15 "}, {kR16, kI8, "656 "}, {kI8, kR16, "702 "}, {kI8, kR8, "701 "}, {kI8, kR4, "382 "},
        {kI2, kR16, "4 "}, {kR16, kU2, "15 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(il::type_property_table[k.to].name) + " <- " + il::type_property_table[k.from].name);
        prepare();
        conv(k.to, k.from);
        EXPECT_EQ(calls(), k.code);
    }
}

// The widenings into REAL(16) read their source through a pointer: after the
// result's address one address word is pushed, never the source's own words.
TEST_F(IeConversionTest, WideningIntoReal16PassesTheSourceByReference) {
    for (ValueTypeCode from : {kI4, kR4, kR8, kI8}) {
        SCOPED_TRACE(il::type_property_table[from].name);
        prepare();
        Var* source = variable(from, 2, -48);
        std::string text = conv_of(variable(kR16, 2, -32), source);
        EXPECT_NE(text.find("addr u4 std,bxd(-48)\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("push " + std::string(il::type_property_table[from].name)), std::string::npos) << text;
        EXPECT_EQ(text.find("load u4"), std::string::npos) << text;
    }
}

// f_jint and f_jdint read their argument through a pointer: the source
// stored into a scratch slot whose address is pushed.
TEST_F(IeConversionTest, RealToEightByteIntegerPassesTheSourceByReference) {
    for (ValueTypeCode from : {kR4, kR8}) {
        SCOPED_TRACE(il::type_property_table[from].name);
        prepare();
        std::string text = conv(kI8, from);
        EXPECT_NE(text.find("addr u4 std,bxd("), std::string::npos) << text;
        EXPECT_NE(text.find("push u4 std\ncall i8"), std::string::npos) << text;
        EXPECT_EQ(text.find("load u4"), std::string::npos) << text;
    }
}

TEST_F(IeConversionTest, UnsignedToReal) {
    IE_parse_x_word("uinteger");
    prepare();
    // x87: the value with a zero high word, loaded as INTEGER(8).
    EXPECT_EQ(conv(kR8, kU4),
              "sid -\nstore u4 bxd(-8),std\nstore u4 bxd(-4),#0\naddr u4 std,bxd(-8)\ncvload i8 std,bxd(0)\nefu\n");
    // SSE2: 2^52 + the value, less 2^52.
    prepare(0, true);
    EXPECT_EQ(conv(kR8, kU4),
              "sid -\nstore u4 bxd(-8),std\nstore u4 bxd(-4),#1127219200\nload r8 std,bxd(-8)\n"
              "load r8 std,axd(0)\nsub r8 std,std,std\nefu\n");
}

TEST_F(IeConversionTest, UnsignedEightByteToRealAddsTwoToTheSixtyFourWhenTheTopBitIsSet) {
    IE_parse_x_word("uinteger");
    prepare();
    std::string text = conv(kR8, kU8);
    EXPECT_EQ(text,
              "sid -\ntrans i4 std,std\ntrans i4 std,std\n"
              "store i4 bxd(-8),std\nstore i4 bxd(-4),std\ncvload i8 prg,bxd(-8)\n"
              "cmp i4 prg,std,#0\nbgecc i4 oud,prg\nefu\n"
              "sid -\nload r8 std,axd(0)\nadd r8 prg,prg,std\nefu\n"
              "sid -\nmove r8 std,prg\nefu\n");
    // SSE2: a run-time entry, the source by reference.
    prepare(0, true);
    conv(kR4, kU8);
    EXPECT_EQ(calls(), "657 ");
}

TEST_F(IeConversionTest, RealToUnsignedSubtractsTheBoundAboveIt) {
    IE_parse_x_word("uinteger");
    prepare();
    std::string text = conv(kU4, kR8);
    // Below 2^31 the signed conversion; from 2^31 on that of the value less 2^31, plus 0x80000000.
    EXPECT_NE(text.find("fbgecc"), std::string::npos) << text;
    EXPECT_NE(text.find("sub r8 std,prg,std"), std::string::npos) << text;
    EXPECT_NE(text.find("add u4 std,std,#-2147483648"), std::string::npos) << text;
    EXPECT_EQ(calls(), "514 514 ");
    prepare(0, true);
    conv(kU8, kR8);
    EXPECT_EQ(calls(), "664 ");
}

TEST_F(IeConversionTest, UnsignedConversionsNeedTheUintegerSwitch) {
    prepare();
    EXPECT_DEATH(conv(kU4, kR8), "0x84\\(538\\) in ie");   // 0x21a
    EXPECT_DEATH(conv(kU4, kR4), "0x84\\(466\\) in ie");   // 0x1d2
    EXPECT_DEATH(conv(kR8, kU4), "0x84\\(378\\) in ie");   // 0x17a
    EXPECT_DEATH(conv(kR8, kU8), "0x84\\(9\\) in ie");
}

TEST_F(IeConversionTest, PairsOutsideTheTableAreInternalErrors) {
    struct Case {
        ValueTypeCode to, from;
        const char* message;
    } cases[] = {
        {kI4, kC8, "0x84\\(801\\) in ie"},   // 0x321
        {kL4, kI8, "0x84\\(235\\) in ie"},   // 0x0eb
        {kR16, kU4, "0x84\\(387\\) in ie"},  // 0x183
        {kU4, kR10, "0x84\\(624\\) in ie"},  // 0x270
        {kR16, kR10, "0x84\\(648\\) in ie"}, // 0x288
        {kL1, kU1, "0x84\\(283\\) in ie"},   // 0x11b
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        prepare();
        EXPECT_DEATH(conv(k.to, k.from), k.message);
    }
}

TEST_F(IeConversionTest, ManagedCodeConvertsWithTheMachineConversion) {
    struct Case {
        ValueTypeCode to, from;
    } cases[] = {{kR8, kI4}, {kI4, kR8}, {kR8, kI8}, {kI8, kR8}, {kR4, kR8}, {kR8, kU8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(il::type_property_table[k.to].name) + " <- " + il::type_property_table[k.from].name);
        prepare();
        ie_settings().managed = true;
        ie_settings().split = false;
        ie_switches().uinteger = 1;
        std::string text = conv(k.to, k.from);
        EXPECT_EQ(text, std::string("sid -\nconv ") + il::type_property_table[k.from].name + " std,std,ted\nefu\n");
    }
}

TEST_F(IeConversionTest, RoutinesCheckTheirTypes) {
    using Routine = void (*)(Record*, Record*);
    struct Case {
        Routine routine;
        ValueTypeCode to, from;
        const char* message;
    } cases[] = {
        {IE_NarrowFrom8, kI2, kI4, "0x84\\(6\\) in ie"},
        {IE_NarrowFrom8, kI8, kI8, "0x84\\(12\\) in ie"},
        {IE_IntToReal, kI4, kI4, "0x84\\(12\\) in ie"},
        {IE_IntToReal, kR8, kI2, "0x84\\(26\\) in ie"},
        {IE_Int8ToReal, kR8, kI4, "0x84\\(13\\) in ie"},
        {IE_RealToInt, kI4, kR16, "0x84\\(11\\) in ie"},
        {IE_RealToInt, kI2, kR8, "0x84\\(25\\) in ie"},
        {IE_RealToInt8, kI8, kI4, "0x84\\(28\\) in ie"},
        {IE_Int4ToQuad, kR16, kI8, "0x84\\(16\\) in ie"},
        {IE_QuadToInt4, kI2, kR16, "0x84\\(16\\) in ie"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        prepare();
        start(b_, gen(b_, kConvIl, k.to, nullptr, nullptr));
        EXPECT_DEATH(k.routine(slot(k.to), slot(k.from)), k.message);
    }
    // The unsigned routines need the switch "uinteger".
    prepare();
    EXPECT_DEATH(IE_RealToUnsigned8(IE_CreateTemp(kU8), IE_CreateTemp(kR8)), "0x84\\(16\\) in ie");
    EXPECT_DEATH(IE_Unsigned8ToReal(IE_CreateTemp(kR8), IE_CreateTemp(kU8)), "0x84\\(9\\) in ie");
}

TEST_F(IeConversionTest, PowersOfTwoAreRealConstantsInTheConstantArea) {
    prepare();
    Cnt* c = IE_RealPowerOfTwo(kR8, 52);
    EXPECT_EQ(c->word(1), 0x43300000u);
    EXPECT_EQ(c->word(0), 0u);
    EXPECT_EQ(IE_RealPowerOfTwo(kR4, 31)->word(0), 0x4f000000u);
    EXPECT_EQ(IE_RealPowerOfTwo(kR16, 64)->word(3), 0x403f0000u);
    EXPECT_DEATH(IE_RealPowerOfTwo(kR10, 63), "0xf1\\(0\\)");
}

TEST_F(IeConversionTest, IcharLoadsTheByteUnsigned) {
    struct Case {
        ValueTypeCode to;
        int level;
        const char* expected;
    } cases[] = {
        {kI4, 0, "load u1 std,bxd(-9)\nconv u1 std,std,ted\ntrans i4 std,std\n"},
        {kI1, 0, "load u1 std,bxd(-9)\ntrans i1 std,std\n"},
        // Above level 0 through a base register.
        {kI2, 2, "addr u4 std,bxd(-9)\nload u1 std,bxd(0)\nconv u1 std,std,ted\ntrans i2 std,std\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(il::type_property_table[k.to].name);
        prepare(k.level);
        Var* text = variable(kChar, 2, -12);
        Lgs* ch = IE_CreateAXD(3, text, nullptr, kChar);
        EXPECT_EQ(conv_of(IE_CreateTemp(k.to), ch), std::string("sid -\n") + k.expected + "efu\n");
    }
    prepare();
    Lgs* ch = IE_CreateBXD(0, variable(kChar, 2, -12), nullptr, nullptr, kChar);
    EXPECT_DEATH(conv_of(IE_CreateTemp(kR4), ch), "0x84\\(73\\) in ie");
}

TEST_F(IeConversionTest, CharStoresTheLowByteThroughTheReference) {
    prepare();
    Lgs* ch = IE_CreateAXD(3, variable(kChar, 2, -12), nullptr, kChar);
    EXPECT_EQ(conv_of(ch, IE_CreateTemp(kI4)), "sid -\nconv i4 std,std,ted\nstore u1 bxd(-9),std\nefu\n");
    // Split mode: the low half of an INTEGER(8) code, as unsigned INTEGER(4).
    prepare();
    ch = IE_CreateAXD(3, variable(kChar, 2, -12), nullptr, kChar);
    EXPECT_EQ(conv_of(ch, IE_CreateTemp(kI8)), "sid -\ntrans u4 std,std\nconv u4 std,std,ted\nstore u1 bxd(-9),std\nefu\n");
    prepare();
    Lgs* number = IE_CreateAXD(0, variable(kI4, 2, -4), nullptr, kI4);
    EXPECT_DEATH(conv_of(number, IE_CreateTemp(kI2)), "0x84\\(111\\) in ie");
}

}  // namespace
}  // namespace rzq::back::ie
