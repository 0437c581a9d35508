#include "driver/base/long_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/command_line_test_util.h"
#include "driver/base/developer_options.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "driver/base/option_lines.h"

namespace rzq::driver {
namespace {

class LongOptionsTest : public testing_support::ContextFixture {
protected:
    void SetUp() override {
        ContextFixture::SetUp();
        option_switches = {};
        check_state = {};
        developer_switches = {};
    }
    // Builds the file's block from the arguments; answers standard output.
    std::string build(const std::vector<std::string>& args) {
        char** argv = make_argv(args);
        ::testing::internal::CaptureStdout();
        parse_command_line(argc(), argv);
        init_option_template();
        build_file_option_block(nullptr);
        return ::testing::internal::GetCapturedStdout();
    }
    static std::string two_inserts(const char* number, const char* a, const char* b) {
        std::string format = lookup_message_text(number) + 2;
        std::string out;
        const char* args[3] = {"qcx", a, b};
        int next = 0;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
                if (next < 3 && args[next]) out += args[next];
                ++next;
                ++i;
            } else {
                out += format[i];
            }
        }
        return out + "\n";
    }
    OptionBlock& block() { return *context_.current_options; }
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::vector<const char*>> messages;  // number and inserts
    std::function<void(const CompilerContext&, const OptionBlock&)> check;
};

class LongOptionCases : public LongOptionsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LongOptionCases, SetsTheBlockAndReports) {
    const Case& c = GetParam();
    std::string out = build(c.args);
    std::string expected;
    for (const auto& m : c.messages)
        expected += two_inserts(m[0], m.size() > 1 ? m[1] : nullptr, m.size() > 2 ? m[2] : nullptr);
    EXPECT_EQ(out, expected);
    if (c.check) c.check(context_, block());
}

using C = const CompilerContext&;
using B = const OptionBlock&;

INSTANTIATE_TEST_SUITE_P(
    Words, LongOptionCases,
    ::testing::Values(
        Case{"DriverSwitches", {"-X9", "-Free", "-Am"}, {},
             [](C c, B b) {
                 EXPECT_EQ(b.language_level, '9');
                 EXPECT_EQ(b.fixed_form, 0);
                 EXPECT_EQ(c.whole_file, 1);
                 EXPECT_EQ(b.whole_file_scan, 1);
             }},
        Case{"MessageLevels", {"-fw"}, {}, [](C, B b) { EXPECT_EQ(b.message_level, 'W'); }},
        Case{"MessageLevelS", {"-fs"}, {}, [](C, B b) { EXPECT_EQ(b.message_level, 'S'); }},
        Case{"O2Invalid", {"-O2"}, {{"0001", "-O"}},
             [](C, B b) { EXPECT_EQ(b.optimization_level, 3); }},
        Case{"O0", {"-O0"}, {}, [](C, B b) { EXPECT_EQ(b.optimization_level, 0); }},
        Case{"AlignbGood", {"-Kalignb=32"}, {},
             [](C, B b) { EXPECT_EQ(b.basic_item_alignment, 32); }},
        Case{"AlignbNotMultiple", {"-Kalignb=8"}, {{"0002", "-K", "alignb=8"}},
             [](C, B b) { EXPECT_EQ(b.basic_item_alignment, 0); }},
        Case{"AlignbNotPowerOfTwo", {"-Kalignb=48"}, {{"0002", "-K", "alignb=48"}},
             [](C, B b) { EXPECT_EQ(b.basic_item_alignment, 0); }},
        Case{"UnrollRange", {"-Kunroll=9999"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.unroll_count, 9999);
                 EXPECT_EQ(b.unroll, 1);
             }},
        Case{"UnrollTooSmall", {"-Kunroll=1"}, {{"0002", "-K", "unroll=1"}},
             [](C, B b) { EXPECT_EQ(b.unroll_count, 0); }},
        Case{"FastSse2", {"-Kfast,SSE2"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.sse2, 1);
                 EXPECT_EQ(b.mathlib, 0);
             }},
        Case{"Sse2BadValue", {"-KSSE2=1"}, {{"0002", "-K", "SSE2=1"}}, nullptr},
        Case{"SlashPrefix", {"/Kbogus"}, {{"0002", "/K", "bogus"}}, nullptr},
        Case{"SaveRecursive", {"-Nsave", "-Nrecursive"}, {{"0035"}},
             [](C, B b) {
                 EXPECT_EQ(b.save, 0);
                 EXPECT_EQ(b.recursive, 1);
             }},
        Case{"QListTrailingComma", {"-Qa,x,"}, {{"0002", "-Q", ""}},
             [](C, B b) {
                 EXPECT_EQ(b.xref, 1);
                 EXPECT_EQ(b.listing[1], 1);
                 EXPECT_EQ(b.q_x, 1);
             }},
        Case{"TrapLetters", {"-Ntrap=dz"}, {{"0002", "-N", "trap=z"}},
             [](C, B b) { EXPECT_EQ(b.trap_letters[0], 'd'); }},
        Case{"CallingConvention", {"-ml=stdcall5"}, {{"0001", "-ml"}}, nullptr},
        Case{"CallingConventionGood", {"-ml=cdecl"}, {},
             [](C, B b) { EXPECT_EQ(b.calling_convention, kConventionCdecl); }},
        Case{"VdOne", {"-vd"}, {{"0029", "-vd", "-v90o,95o,95d"}},
             [](C, B b) { EXPECT_EQ(b.f95_deleted_check, 1); }},
        Case{"V9dTwo", {"-v9d"}, {{"0029", "-v9", "-v95s,95e"}, {"0029", "-vd", "-v90o,95o,95d"}},
             [](C, B b) { EXPECT_EQ(b.f95_standard_level, 4); }},
        Case{"OneErrorPerLetter", {"-AmZQ"}, {{"0001", "-A"}},
             [](C c, B) { EXPECT_EQ(c.whole_file, 1); }},
        Case{"HChecksOptimizationOff", {"-Hs"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.debug, 1);
                 EXPECT_EQ(b.subscript_check, 1);
                 EXPECT_EQ(b.optimization_level, 0);
             }},
        Case{"TypeMapping", {"-CcI4I8"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.default_integer_mapping, 1);
                 EXPECT_EQ(b.integer4_to_integer8, 1);
             }},
        Case{"TypeMappingUnknown", {"-Ccxx"}, {{"0001", "-C"}}, nullptr},
        Case{"PrDigits", {"-C12"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.pr_given, 1);
                 EXPECT_EQ(b.pr_value, 12);
             }},
        Case{"PrTooLarge", {"-C16"}, {{"0001", "-C"}}, [](C, B b) { EXPECT_EQ(b.pr_given, 0); }},
        Case{"AutodblPad", {"-Cautodblpad"}, {},
             [](C, B b) { EXPECT_NE(b.autodbl_mask & 1, 0u); }},
        Case{"MaxSerious", {"-Nmaxserious=3"}, {}, [](C, B b) { EXPECT_EQ(b.error_limit, 3u); }},
        Case{"MaxSeriousZero", {"-Nmaxserious=0"}, {{"0002", "-N", "0"}},
             [](C, B b) { EXPECT_EQ(b.error_limit, 0u); }},
        Case{"UnknownNWord", {"-Nbogus"}, {{"0002", "-N", "bogus"}}, nullptr},
        Case{"InlineNames", {"-xsub1,sub2"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.inline_switch, 1);
                 ASSERT_NE(b.inline_names, nullptr);
                 EXPECT_STREQ(b.inline_names->text, "SUB1");
             }},
        Case{"TraceMask", {"-KSYSDBG(80000000)"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.trace_word, 0x80000000u);
                 EXPECT_EQ(b.trace_switch, 1);
             }},
        Case{"TraceMaskTooLong", {"-KSYSDBG(123456789)"}, {{"0002", "-K", "SYSDBG(123456789)"}},
             [](C, B b) { EXPECT_EQ(b.trace_switch, 0); }},
        Case{"SuppressUnknownNumber", {"-f9999"}, {{"0002", "-swm", "9999"}}, nullptr},
        Case{"FormWrong", {"-Fnothing"}, {{"0007", "-F"}}, nullptr},
        Case{"DebugInfo", {"-nobjout", "-ggdb"}, {},
             [](C, B b) {
                 EXPECT_EQ(b.debug_info_level, 255);
                 EXPECT_EQ(b.optimization_level, 0);
             }},
        Case{"ZKnownWordsNoMessage", {"-znosignal", "-zopt", "-zunknown"}, {}, nullptr}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(LongOptionsTest, SuppressedNumberIsMarked) {
    EXPECT_EQ(is_suppressed_message(1048), 0);
    EXPECT_EQ(build({"-f1048"}), "");
    EXPECT_EQ(is_suppressed_message(1048), 1);
    EXPECT_EQ(is_suppressed_message(1049), 0);
}

TEST_F(LongOptionsTest, DecimalField) {
    std::int16_t n = 0;
    EXPECT_EQ(parse_decimal_field("32,x", &n), 0);
    EXPECT_EQ(n, 32);
    EXPECT_EQ(parse_decimal_field("3a", &n), 1);
    EXPECT_EQ(parse_decimal_field("", &n), 1);
}

}  // namespace
}  // namespace rzq::driver
