#include "driver/base/developer_options.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/base/frame_test_util.h"
#include "driver/base/long_options.h"

namespace rzq::driver {
namespace {

class DeveloperOptionsTest : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        check_state = {};
        developer_switches = {};
    }
    void z(const char* text) { parse_developer_option(text); }
    std::uint32_t mask(int checkpoint) const { return check_state.masks[checkpoint]; }
};

TEST_F(DeveloperOptionsTest, CheckWords) {
    z("check=mpa");
    EXPECT_EQ(check_state.request, 0x02);
    EXPECT_EQ(mask(1), 2015u);
    z("check=mpa=8");
    EXPECT_EQ(mask(1), 2015u | 8u);
    z("check=ra");
    EXPECT_EQ(check_state.request, 0x22);
    EXPECT_EQ(mask(5), 1119u);
    z("check=fe=1f-x");
    EXPECT_EQ(mask(0), 0x1fu);
    z("check=p");
    z("check=offmsg");
    EXPECT_EQ(check_state.listing, 1);
    EXPECT_EQ(check_state.header, 0);
}

TEST_F(DeveloperOptionsTest, CheckAllWithValueSpreadsTheMpaMask) {
    z("check=mpa");
    z("check=all=10");
    EXPECT_EQ(check_state.request, 0x3f);
    for (int i = 0; i < kCheckpointCount; ++i) EXPECT_EQ(mask(i), 2015u | 0x10u) << i;
}

TEST_F(DeveloperOptionsTest, InvalidCheckWordOnStandardError) {
    ::testing::internal::CaptureStderr();
    parse_long_options("-zcheck=xyz", nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Invalid option: ??? -zcheck=xyz ???\n");
    EXPECT_EQ(check_state.request, 0);
}

TEST_F(DeveloperOptionsTest, DumpNamesInTableOrder) {
    z("dump=mpa2");
    EXPECT_EQ(context_.current_options->dump_word, 0x10000000u);
    context_.current_options->dump_word = 0;
    z("dump=mpax");
    EXPECT_EQ(context_.current_options->dump_word, 0x40000000u);
    context_.current_options->dump_word = 0;
    z("dump=nothing");
    EXPECT_EQ(context_.current_options->dump_word, 0u);
}

TEST_F(DeveloperOptionsTest, ValueAfterOneSeparator) {
    z("fe=3");
    EXPECT_EQ(context_.fe_trace_level, 3u);
    z("fe");
    EXPECT_EQ(context_.fe_trace_level, 0u);
    z("comt");
    EXPECT_EQ(context_.timing, 0);
    z("com=t");
    EXPECT_EQ(context_.timing, 1);
    z("com=s");
    EXPECT_EQ(context_.statistics, 1);
}

TEST_F(DeveloperOptionsTest, SwitchWords) {
    z("options");
    EXPECT_EQ(developer_switches.option_lines_trace, 1);
    z("debug");
    z("nodebug");
    EXPECT_EQ(context_.z_debug, 1);
    EXPECT_EQ(context_.z_nodebug, 1);
    context_.whole_file = 1;
    context_.current_options->whole_file_scan = 1;
    z("noAm");
    EXPECT_EQ(context_.whole_file, 0);
    EXPECT_EQ(context_.current_options->whole_file_scan, 0);
    z("ze");
    EXPECT_EQ(context_.current_options->extension_language, 1);
}

TEST_F(DeveloperOptionsTest, FfeLetters) {
    z("ffe=Ux?");
    EXPECT_EQ(context_.ffe_switches[12], 1);   // U
    EXPECT_EQ(context_.ffe_switches[9], 1);    // u
    EXPECT_EQ(context_.ffe_switches[0], 0);
    z("ffe");                                  // needs "="
    z("ffe=o");
    EXPECT_EQ(context_.ffe_switches[kFfeSwitchO], 1);
}

TEST_F(DeveloperOptionsTest, NoinlineDigitsAndClear) {
    OptionBlock& b = *context_.current_options;
    b.inline_switch = 1;
    b.inline_count_limit = 30;
    z("noinline=19a");
    EXPECT_EQ(developer_switches.no_inline[0], 1);
    EXPECT_EQ(developer_switches.no_inline[8], 1);
    EXPECT_EQ(developer_switches.no_inline[4], 0);
    EXPECT_EQ(b.inline_switch, 0);
    EXPECT_EQ(b.inline_count_limit, 0u);
}

TEST_F(DeveloperOptionsTest, ParseHexStopsAtOtherCharacter) {
    const char* p = "1fG";
    EXPECT_EQ(parse_hex(&p), 0x1fu);
    EXPECT_EQ(*p, 'G');
    const char* q = "";
    EXPECT_EQ(parse_hex(&q), 0u);
}

}  // namespace
}  // namespace rzq::driver
