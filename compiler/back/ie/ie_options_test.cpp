// The -z ie= letters and words and the effective settings at phase start.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using testing::IeTest;

TEST_F(IeTest, CountAndCostLetters) {
    struct Case {
        const char* text;
        int c, m;
    } cases[] = {{"C", 1, 0}, {"C7", 7, 0}, {"m", 0, 255}, {"m12", 0, 12}, {"mn5", 0, 5}, {"C3m9", 3, 9}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        reset_ie_switches();
        IE_parse_options(k.text);
        EXPECT_EQ(ie_switches().c_value, k.c);
        EXPECT_EQ(ie_switches().m_value, k.m);
    }
}

TEST_F(IeTest, XWordsMatchInFull) {
    IE_parse_options("Xabsx");
    EXPECT_EQ(ie_switches().abs, 0);
    IE_parse_options("Xabs");
    EXPECT_EQ(ie_switches().abs, 1);
    IE_parse_options("Xno-abs");
    EXPECT_EQ(ie_switches().abs, 0);
    // Letters after X belong to the word: "fastd" is no word and 'd' is no letter here.
    IE_parse_options("Xfastd");
    EXPECT_EQ(ie_switches().fast, 1);
    EXPECT_EQ(ie_switches().d, 0);
    IE_parse_options("Ximovecc");
    EXPECT_EQ(ie_switches().imovecc, 2);
    IE_parse_options("Xno-fcomi");
    EXPECT_EQ(ie_switches().fcomi, 1);  // toggles whatever the prefix
}

TEST_F(IeTest, AtWordLettersAreNotTuningLetters) {
    IE_parse_options("@dnint");
    EXPECT_EQ(ie_switches().at_dnint, 1);
    EXPECT_EQ(ie_switches().d, 0);
    IE_parse_options("C2@shift");
    EXPECT_EQ(ie_switches().c_value, 2);
    EXPECT_EQ(ie_switches().shift, 1);
    EXPECT_EQ(ie_switches().s, 0);
    EXPECT_EQ(ie_switches().h, 1);
    // The word runs to the end of the text and must match in full.
    IE_parse_options("@fasts");
    EXPECT_EQ(ie_switches().fast, 1);
    EXPECT_EQ(ie_switches().f, 1);
    EXPECT_EQ(ie_switches().s, 0);
    IE_parse_options("@fast");
    EXPECT_EQ(ie_switches().fast, 0);
    EXPECT_EQ(ie_switches().f, 1);
    options_.optimization_level = 1;
    prepare_phase_with_unit();
    EXPECT_TRUE(ie_settings().split);  // "@dnint" did not switch split mode off
}

TEST_F(IeTest, FastFollowsOmitfpAndLevel) {
    IE_parse_options("Xno-fast");
    options_.omit_frame_pointer = 1;
    options_.optimization_level = 2;
    prepare_phase_with_unit();
    EXPECT_EQ(ie_switches().fast, 1);
    IE_parse_options("Xfast");
    options_.optimization_level = 0;
    prepare_phase_with_unit();
    EXPECT_EQ(ie_switches().fast, 0);
}

TEST_F(IeTest, SplitMode) {
    prepare_phase_with_unit();
    EXPECT_TRUE(ie_settings().split);
    EXPECT_EQ(caps_of(il::type::kI8), 0x1002u);
    IE_parse_options("d");
    prepare_phase_with_unit();
    EXPECT_FALSE(ie_settings().split);
    EXPECT_EQ(caps_of(il::type::kI8), 0xc02u);
    // The managed target: off whatever 'd' says.
    IE_parse_options("d");
    options_.target_processor[0] = 'F';
    prepare_phase_with_unit();
    EXPECT_FALSE(ie_settings().split);
    EXPECT_TRUE(ie_settings().managed);
    EXPECT_EQ(ie_switches().s, 1);
}

TEST_F(IeTest, CostLimitDefaultsByProcessor) {
    struct Case {
        int code, m;
    } cases[] = {{1, 0}, {12, 4}, {34, 4}, {22, 6}, {31, 8}};
    for (const Case& k : cases) {
        reset_ie_switches();
        options_.target_processor[1] = static_cast<char>(k.code);
        prepare_phase_with_unit();
        EXPECT_EQ(ie_switches().m_value, k.m) << k.code;
    }
}

}  // namespace
}  // namespace rzq::back::ie
