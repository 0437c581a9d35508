#include <gtest/gtest.h>

#include "par/prl_options.h"
#include "vector/vk_state.h"

namespace rzq::par {
namespace {

class PrlOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_prl_options();
        vector::vp_dump_bits = 0;
    }
};

TEST_F(PrlOptionsTest, LetterAStoresItsCharacter) {
    PRL_parse_options("a0");
    EXPECT_EQ(prl_letters.a, '0');
    reset_prl_options();
    PRL_parse_options("a1g");
    EXPECT_EQ(prl_letters.a, '1');
    EXPECT_EQ(prl_letters.g, 1);
    reset_prl_options();
    PRL_parse_options("a");
    EXPECT_EQ(prl_letters.a, '\0');
}

TEST_F(PrlOptionsTest, BaseCostScalesAndSkipsTheRest) {
    PRL_parse_options("c50D");
    EXPECT_EQ(PRL_base_cost, 9500);
    EXPECT_EQ(prl_letters.D, 0);
    PRL_parse_options("c50");
    EXPECT_EQ(PRL_base_cost, 4750);
}

TEST_F(PrlOptionsTest, CheckSkipsItsLettersAndGoesOn) {
    PRL_parse_options("checkg");
    EXPECT_EQ(prl_letters.check, 1);
    EXPECT_EQ(prl_letters.g, 1);
    EXPECT_EQ(PRL_base_cost, 19000);
}

TEST_F(PrlOptionsTest, DumpWordsSetTheirBitsOnlyAsTheWholeRest) {
    struct Case {
        const char* text;
        std::uint32_t bits;
    } cases[] = {{"uvctgen", 0x11}, {"uvctgenx", 0},   {"uvpsgen", 0x05},
                 {"up4vgen", 0x4001}, {"ucv2bo", 0x82}, {"uvoptbo", 0x42}};
    for (const Case& c : cases) {
        vector::vp_dump_bits = 0;
        reset_prl_options();
        PRL_parse_options(c.text);
        EXPECT_EQ(vector::vp_dump_bits, c.bits) << c.text;
    }
    // An unrecognized word's characters are read as letters: v sets its flag.
    reset_prl_options();
    PRL_parse_options("uvctgenx");
    EXPECT_EQ(prl_letters.v, 1);
}

TEST_F(PrlOptionsTest, SwitchCodeOnlyAtTheEnd) {
    PRL_parse_options("Ua01");
    EXPECT_EQ(PRL_switch_codes[0], 0x1u);
    reset_prl_options();
    PRL_parse_options("Ua01x");
    EXPECT_EQ(PRL_switch_codes[0], 0u);
    reset_prl_options();
    PRL_parse_options("Ug32");
    EXPECT_EQ(PRL_switch_codes[6], 0x80000000u);
    reset_prl_options();
    PRL_parse_options("Ua33");
    PRL_parse_options("Uh01");
    PRL_parse_options("Ua");
    for (std::uint32_t w : PRL_switch_codes) EXPECT_EQ(w, 0u);
}

TEST_F(PrlOptionsTest, DebugBytesReadPairsBitReversed) {
    PRL_parse_options("z000004");
    EXPECT_EQ(PRL_debug_bits[0], 0);
    EXPECT_EQ(PRL_debug_bits[1], 0);
    EXPECT_EQ(PRL_debug_bits[2], 0x20);
    for (int i = 3; i < 8; ++i) EXPECT_EQ(PRL_debug_bits[i], 0);
    EXPECT_EQ(vector::vk_debug_bits, 0x200000u);  // the SFG pair dump
    EXPECT_EQ(vector::vk_debug_bits2, 0u);
    reset_prl_options();
    PRL_parse_options("z8001 g");
    EXPECT_EQ(PRL_debug_bits[0], 0x01);
    EXPECT_EQ(PRL_debug_bits[1], 0x80);
    EXPECT_EQ(vector::vk_debug_bits, 0x8001u);
    EXPECT_EQ(prl_letters.g, 1);  // the blank ends the bytes
}

TEST_F(PrlOptionsTest, DumpWordOfLetterZ) {
    PRL_parse_options("Zff");
    EXPECT_EQ(prl_letters.Z, 0xFFu);
    reset_prl_options();
    PRL_parse_options("Z1g");
    EXPECT_EQ(prl_letters.Z, 1u);
    EXPECT_EQ(prl_letters.g, 0);  // the g ends the word and is not a letter
}

TEST_F(PrlOptionsTest, LettersThatSkipAfterTheirValueStopAtTheEnd) {
    PRL_parse_options("M");
    EXPECT_EQ(prl_letters.M, 0);
    reset_prl_options();
    PRL_parse_options("M12xg");
    EXPECT_EQ(prl_letters.M, 12);
    EXPECT_EQ(prl_letters.g, 1);  // x skipped, g read
    reset_prl_options();
    PRL_parse_options("S7");
    EXPECT_EQ(prl_letters.S, 7);
    reset_prl_options();
    PRL_parse_options("r3");
    EXPECT_EQ(prl_letters.r, 3);
    reset_prl_options();
    PRL_parse_options("r");
    EXPECT_EQ(prl_letters.r, 1);
}

TEST_F(PrlOptionsTest, NumberLettersAndDefaults) {
    EXPECT_EQ(prl_letters.n, 200);
    EXPECT_EQ(prl_letters.q, 100);
    EXPECT_EQ(prl_letters.S, 20);
    PRL_parse_options("n5g");
    EXPECT_EQ(prl_letters.n, 5);
    EXPECT_EQ(prl_letters.g, 0);  // rest skipped
    reset_prl_options();
    PRL_parse_options("t0");
    EXPECT_EQ(prl_letters.t_split, 1);
    reset_prl_options();
    PRL_parse_options("xx");
    EXPECT_EQ(prl_letters.xx, 1);
    PRL_parse_options("xy42");
    EXPECT_EQ(prl_letters.xy, 42);
    reset_prl_options();
    PRL_parse_options("bDD");
    EXPECT_EQ(prl_letters.b, 0);
    EXPECT_EQ(prl_letters.D, 0);
}

}  // namespace
}  // namespace rzq::par
