#include "driver/base/option_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "driver/base/diagnostics.h"
#include "driver/base/frame_test_util.h"
#include "driver/base/unit_entry.h"

namespace rzq::driver {
namespace {

class OptionLinesTest : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        option_switches = {};
        context_.current_unit = &unit_;
        fill_keyword_offsets();
    }
    // Numbers and inserts of the queued messages.
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const MessageGroup* g = unit_.message_groups; g; g = g->next)
            for (const QueuedMessage* f = g->first; f; f = f->next_file)
                for (const QueuedMessage* m = f; m; m = m->next) {
                    std::string s = std::to_string(m->number);
                    for (int i = 0; i < m->insert_count; ++i) s += std::string(" ") + m->inserts[i];
                    out.push_back(s);
                }
        return out;
    }
    OptionBlock& current() { return *context_.current_options; }
    OptionBlock& saved() { return *context_.saved_options; }
    UnitEntry unit_{};
};

struct LineCase {
    const char* name;
    std::vector<const char*> lines;   // the first is at the file head
    std::vector<std::string> messages;
    std::function<void(const OptionBlock& current, const OptionBlock& saved)> check;
};

class OptionLineCases : public OptionLinesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(OptionLineCases, AppliesKeywords) {
    const LineCase& c = GetParam();
    bool head = true;
    for (const char* line : c.lines) {
        process_option_line(line, head ? 1 : 0);
        head = false;
    }
    // The queue orders messages of one line itself.
    std::vector<std::string> got = queued(), want = c.messages;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    if (c.check) c.check(current(), saved());
}

using B = const OptionBlock&;

INSTANTIATE_TEST_SUITE_P(
    Lines, OptionLineCases,
    ::testing::Values(
        LineCase{"ProcessForTheUnitOnly", {"*PROCESS OPT(2),XREF"}, {},
                 [](B cur, B sav) {
                     EXPECT_EQ(cur.optimization_level, 2);
                     EXPECT_EQ(cur.loop_optimization, 0);
                     EXPECT_EQ(cur.xref, 1);
                     EXPECT_EQ(sav.optimization_level, 3);
                     EXPECT_EQ(sav.xref, 0);
                 }},
        LineCase{"NoxrefAfterXref", {"@PROCESS XREF", "@PROCESS NOXREF"}, {},
                 [](B cur, B) { EXPECT_EQ(cur.xref, 0); }},
        LineCase{"UniquePrefix", {"@OPTIONS OPTI(0)"}, {},
                 [](B cur, B) { EXPECT_EQ(cur.optimization_level, 0); }},
        LineCase{"AmbiguousPrefixes", {"@OPTIONS OP NOO"}, {"41 OP", "41 NOO"}, nullptr},
        LineCase{"OwnKeyword", {"@OPTIONS OPT"}, {},
                 [](B cur, B) { EXPECT_EQ(cur.optimization_level, 3); }},
        LineCase{"UnknownFirstLetter", {"@OPTIONS -x zz"}, {"41 -x", "41 zz"}, nullptr},
        LineCase{"LateFortran", {"@PROCESS XREF", "@FORTRAN XREF"}, {"51"}, nullptr},
        LineCase{"FortranNotAtHead", {"@PROCESS XREF", "@fortran"}, {"51"}, nullptr},
        LineCase{"FortranForTheFile", {"@FORTRAN XREF"}, {},
                 [](B cur, B sav) {
                     EXPECT_EQ(sav.xref, 1);
                     EXPECT_EQ(cur.xref, 1);
                 }},
        LineCase{"FortranThenUnitLine", {"@FORTRAN XREF", "*PROCESS NOXREF"}, {},
                 [](B cur, B sav) {
                     EXPECT_EQ(sav.xref, 1);
                     EXPECT_EQ(cur.xref, 0);
                 }},
        LineCase{"NoinlineNotInUnitLines", {"@OPTIONS NOINLINE"}, {"52 NOINLINE"}, nullptr},
        LineCase{"InlineNeedsArgument", {"@OPTIONS INLINE"}, {"43 INLINE"}, nullptr},
        LineCase{"DoubleTakesNoArgument", {"@OPTIONS DOUBLE(1)"}, {"53 DOUBLE"},
                 [](B cur, B) { EXPECT_EQ(cur.double_switch, 0); }},
        LineCase{"AutodblCodeAndName", {"@OPTIONS AUTODBL(33334)"}, {},
                 [](B cur, B) {
                     EXPECT_EQ(cur.autodbl_mask, 1u | 1u << 4 | 1u << 8 | 1u << 14 | 1u << 18 |
                                                     1u << 23);
                     EXPECT_EQ(cur.double_switch, 1);
                     EXPECT_EQ(cur.quad_switch, 1);
                 }},
        LineCase{"AutodblName", {"@OPTIONS AD(dblpad)"}, {},
                 [](B cur, B) {
                     EXPECT_EQ(cur.autodbl_mask, 1u | 1u << 4 | 1u << 8 | 1u << 14 | 1u << 18 |
                                                     1u << 23);
                 }},
        LineCase{"AutodblShortCode", {"@OPTIONS AUTODBL(4000)"}, {"40 AUTODBL"}, nullptr},
        LineCase{"LowerCaseDebug", {"*process debug(subchk)"}, {},
                 [](B cur, B) {
                     EXPECT_EQ(cur.debug, 1);
                     EXPECT_EQ(cur.subscript_check, 1);
                     EXPECT_EQ(cur.optimization_level, 0);
                 }},
        LineCase{"BadListWord", {"@OPTIONS DEBUG(SUBCHK,FOO)"}, {"42 DEBUG FOO"}, nullptr},
        LineCase{"UnclosedParenthesis", {"@OPTIONS XREF FLAG(W"}, {"44 FLAG"},
                 [](B cur, B) {
                     EXPECT_EQ(cur.xref, 1);
                     EXPECT_EQ(cur.message_level, 'I');
                 }},
        LineCase{"Flag", {"@OPTIONS FLAG(S)"}, {},
                 [](B cur, B) { EXPECT_EQ(cur.message_level, 'S'); }},
        LineCase{"Langlvl", {"@OPTIONS LANGLVL(77,90)"}, {},
                 [](B cur, B) { EXPECT_EQ(cur.language_level, '9'); }},
        LineCase{"Inline", {"@OPTIONS INLINE(INT(A.B,5))"}, {},
                 [](B cur, B) {
                     EXPECT_EQ(cur.inline_switch, 1);
                     EXPECT_EQ(cur.inline_count_limit, 5u);
                     ASSERT_NE(cur.inline_names, nullptr);
                     EXPECT_STREQ(cur.inline_names->text, "A.B");
                 }}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// The next unit starts from the saved block, so a unit's line holds for it only.
TEST_F(OptionLinesTest, LaterUnitStartsFromSavedBlock) {
    process_option_line("*PROCESS OPT(2)", 1);
    EXPECT_EQ(current().optimization_level, 2);
    context_.unit_line_seen = 0;   // next unit
    process_option_line("*PROCESS XREF", 0);
    EXPECT_EQ(current().optimization_level, 3);
    EXPECT_EQ(current().xref, 1);
}

}  // namespace
}  // namespace rzq::driver
