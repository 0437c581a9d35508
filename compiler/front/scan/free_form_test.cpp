#include <gtest/gtest.h>

#include "front/scan/line_test_util.h"

namespace rzq::scan {
namespace {

using testing::MemorySource;
using testing::read_all;
using testing::statements_of;

std::vector<ScannedStatement> scan_free(const std::string& text, LineOptions o = {}) {
    MemorySource source(testing::Files{{"main.f", text}});
    o.fixed_form = false;
    return read_all(source, o);
}

TEST(FreeForm, SemicolonPartsAreStatementsOfTheirOwn) {
    auto all = statements_of(scan_free("X = 1; Y = 2\n"));
    ASSERT_EQ(all.size(), 2u);
    const ScanLine& a = testing::first(all[0]);
    const ScanLine& b = testing::first(all[1]);
    EXPECT_EQ(a.kind, kLineInitial);
    EXPECT_EQ(b.kind, kLineInitial);
    EXPECT_TRUE(a.record_flags & kRecSharedLine);
    EXPECT_TRUE(b.record_flags & kRecSharedLine);
    EXPECT_TRUE(a.record_flags & kRecLineStart);
    EXPECT_FALSE(b.record_flags & kRecLineStart);
    EXPECT_EQ(b.start_column, 7);
    EXPECT_EQ(all[0].text, "X = 1");
    EXPECT_EQ(all[1].text, "Y = 2");
}

TEST(FreeForm, TrailingSemicolonsAreIgnored) {
    auto all = statements_of(scan_free("X = 1;;\nY = 2\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "X = 1");
    EXPECT_EQ(all[1].text, "Y = 2");
}

TEST(FreeForm, ConstantsHideSeparatorsAndComments) {
    auto all = statements_of(scan_free("CALL F('a;b!c') ! note\nCALL F(3HA;B)\nCALL G(\"it\"\"s;\")\n"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text, "CALL F('a;b!c') ");
    EXPECT_EQ(all[1].text, "CALL F(3HA;B)");
    EXPECT_EQ(all[2].text, "CALL G(\"it\"\"s;\")");
}

struct LabelCase {
    const char* line;
    std::uint32_t label;
    bool labelled;
    std::uint32_t diagnostics;
    std::uint8_t flags_byte;
    const char* text;
};

TEST(FreeForm, Labels) {
    const LabelCase cases[] = {
        {"10 CONTINUE", 10, true, 0, 0, "CONTINUE"},
        {"10CONTINUE", 10, true, 0, kByteNoBlankAfter, "CONTINUE"},
        {"1 0 CONTINUE", 10, true, kDiagBlankInside, 0, "CONTINUE"},
        {"123456 CONTINUE", 0, false, kDiagLabelTooLong, 0, " CONTINUE"},
        {"  X = 1", 0, false, 0, 0, "  X = 1"},
        {"99999 STOP", 99999, true, 0, 0, "STOP"},
    };
    for (const auto& c : cases) {
        auto all = statements_of(scan_free(std::string(c.line) + "\n"));
        ASSERT_EQ(all.size(), 1u) << c.line;
        const ScanLine& r = testing::first(all[0]);
        EXPECT_EQ(r.label, c.label) << c.line;
        EXPECT_EQ((r.record_flags & kRecLabelled) != 0, c.labelled) << c.line;
        EXPECT_EQ(r.diagnostics, c.diagnostics) << c.line;
        EXPECT_EQ(r.flags_byte, c.flags_byte) << c.line;
        EXPECT_EQ(all[0].text, c.text) << c.line;
    }
}

TEST(FreeForm, AmpersandContinuationWithCommentsBetween) {
    auto all = statements_of(scan_free("X = 1 + &\n! between\n\n   & 2\nY = 3\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "X = 1 +  2");
    ASSERT_EQ(all[0].lines.size(), 4u);
    EXPECT_EQ(all[0].lines[1].kind, kLineComment);
    EXPECT_EQ(all[0].lines[2].kind, kLineComment);
    EXPECT_EQ(all[0].lines[3].kind, kLineContinuation);
}

TEST(FreeForm, MinusContinuationIsNonstandard) {
    auto all = statements_of(scan_free("X = A -\nB\n"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text, "X = A B");
    EXPECT_TRUE(testing::first(all[0]).diagnostics & kDiagNonstandardLine);
}

TEST(FreeForm, OpenConstantWithoutLeadingAmpersand) {
    auto all = statements_of(scan_free("C = 'ab&\ncd'\n"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].lines[1].diagnostics & kDiagNoAmpersandInConstant);
    auto ok = statements_of(scan_free("C = 'ab&\n&cd'\n"));
    EXPECT_EQ(ok[0].text, "C = 'abcd'");
    EXPECT_FALSE(ok[0].lines[1].diagnostics & kDiagNoAmpersandInConstant);
}

TEST(FreeForm, FortiethContinuationIsFlagged) {
    std::string src = "X = 0 &\n";
    for (int i = 0; i < 40; ++i) src += "& + 1 &\n";
    src += "& + 1\n";
    auto all = statements_of(scan_free(src));
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].lines.size(), 42u);
    EXPECT_FALSE(all[0].lines[39].diagnostics & kDiagTooManyContinuations);
    EXPECT_TRUE(all[0].lines[40].diagnostics & kDiagTooManyContinuations);
}

TEST(FreeForm, AmpersandOnlyLine) {
    auto all = statements_of(scan_free("X = &\n&\n& 1\n"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].lines[1].diagnostics & kDiagAmpersandOnly);
    EXPECT_EQ(all[0].text, "X =  1");
}

struct KindCase {
    const char* line;
    LineOptions options;
    std::uint8_t kind;
    std::uint32_t diagnostics;
};

TEST(FreeForm, SpecialFirstColumns) {
    LineOptions bang;
    bang.bang_options = true;
    LineOptions no_lines;
    no_lines.option_lines = false;
    const KindCase cases[] = {
        {"! comment", {}, kLineComment, 0},
        {"!OCL UNROLL", {}, kLineOcl, 0},
        {"!$PRAGMA X", {}, kLinePragma, 0},
        {"!YOCL", {}, kLineYocl, 0},
        {"!OPTIONS -g", {}, kLineComment, 0},
        {"!OPTIONS -g", bang, kLineOptions, 0},
        {"+ plus", {}, kLineComment, kDiagNonstandardLine},
        {"\"quoted", {}, kLineComment, kDiagNonstandardLine},
        {"* star", {}, kLineComment, kDiagNonstandardLine},
        {"*VOCL", {}, kLineOcl, 0},
        {"*PROCESS DOUBLE", {}, kLineProcess, 0},
        {"*PROCESS DOUBLE", no_lines, kLineComment, 0},
        {"@PROCESS DOUBLE", {}, kLineProcess, kDiagNonstandardExtension},
        {"@OPTIONS -g", {}, kLineOptions, kDiagNonstandardExtension},
        {"@FORTRAN", {}, kLineFortranOption, kDiagNonstandardExtension},
        {"# pragma once", {}, kLineHashPragma, 0},
        {"#ident \"v1\"", {}, kLineIdent, 0},
        {"   ", {}, kLineComment, 0},
        {"   ! after blanks", {}, kLineComment, 0},
    };
    for (const auto& c : cases) {
        auto all = scan_free(std::string(c.line) + "\n", c.options);
        ASSERT_FALSE(all.empty()) << c.line;
        const ScanLine& r = all[0].lines[0];
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.diagnostics, c.diagnostics) << c.line;
        EXPECT_EQ(all[0].initial, -1) << c.line;
    }
}

TEST(FreeForm, OptionLinesAreAppliedAtTheHeadOnly) {
    MemorySource source(testing::Files{{"main.f", "@PROCESS DOUBLE\nX = 1\n@PROCESS QUAD\n"}});
    auto all = read_all(source, LineOptions{});
    ASSERT_EQ(source.option_lines.size(), 1u);
    EXPECT_EQ(source.option_lines[0], "@PROCESS DOUBLE");
    EXPECT_TRUE(source.option_first_unit[0]);
    const ScanLine& late = all.back().lines[0];
    EXPECT_EQ(late.kind, kLineProcess);
    EXPECT_TRUE(late.diagnostics & kDiagAtProcessMisplaced);
}

TEST(FreeForm, LongLines) {
    auto all = statements_of(scan_free("X = " + std::string(140, '1') + "\nY = " +
                                       std::string(300, '2') + "\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(testing::first(all[0]).diagnostics, kDiagFreeLineOver132);
    // The cut takes text of the statement.
    EXPECT_EQ(testing::first(all[1]).diagnostics, kDiagFreeLineOver132 | kDiagStatementCut);
    EXPECT_EQ(testing::first(all[1]).text.size(), 255u);
}

TEST(FreeForm, LongLineCutChangesTheStatementUnlessInAComment) {
    const std::string tail(300, '1');
    struct Case {
        std::string line;
        std::uint32_t cut;   // the bit the line's last part carries
    } cases[] = {
        {"X = 1 ! " + tail, kDiagLongLine},
        {"X = 1 + " + tail, kDiagStatementCut},
        {"S = 'a ! b " + tail + "'", kDiagStatementCut},   // the '!' is in the constant
        {"X = 1; Y = " + tail, kDiagStatementCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 12));
        auto all = statements_of(scan_free(c.line + "\n"));
        ASSERT_FALSE(all.empty());
        const ScanLine& last = all.back().lines.back();
        EXPECT_EQ(last.diagnostics & (kDiagLongLine | kDiagStatementCut), c.cut);
    }
}

TEST(FreeForm, TrailingPragmaCommentGetsARecord) {
    auto all = statements_of(scan_free("X = 1 !$PRAGMA INLINE\n"));
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].lines.size(), 2u);
    EXPECT_EQ(all[0].lines[1].kind, kLinePragma);
    EXPECT_EQ(all[0].lines[1].start_column, 7);
}

TEST(FreeForm, OpenMpLines) {
    LineOptions omp;
    omp.openmp = true;
    auto on = statements_of(scan_free("!$ X = 1\n!$OMP PARALLEL\n", omp));
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].text, "X = 1");
    EXPECT_TRUE(on[1].openmp_directive);
    EXPECT_EQ(on[1].text, "PARALLEL");
    auto off = statements_of(scan_free("!$ X = 1\n!$OMP PARALLEL\n"));
    EXPECT_TRUE(off.empty());

    auto broken = statements_of(scan_free("!$OMP PARALLEL &\nX = 1\n", omp));
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_TRUE(testing::first(broken[0]).diagnostics & kDiagOmpNoContinuation);
    EXPECT_EQ(broken[1].text, "X = 1");
    EXPECT_FALSE(broken[1].openmp_directive);

    auto inside = statements_of(scan_free("X = 1 + &\n!$OMP BARRIER\n 2\n", omp));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(inside[0].lines[1].diagnostics & kDiagOmpInStatement);
    EXPECT_EQ(inside[0].lines[1].kind, kLineComment);
    EXPECT_EQ(inside[0].text, "X = 1 +  2");

    auto nospace = scan_free("!$OMPX\n", omp);
    EXPECT_TRUE(nospace[0].lines[0].diagnostics & kDiagOmpNoBlank);
}

TEST(FreeForm, UnfinishedStatementAtEndOfInput) {
    auto all = scan_free("X = 1 &\n");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].unfinished);
    EXPECT_TRUE(all[0].end_of_input);
    EXPECT_TRUE(all[0].lines.back().record_flags & kRecSkipped);
}

TEST(FreeForm, LabelSplitByAmpersand) {
    auto all = statements_of(scan_free("1&\n&0 CONTINUE\n"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].label, 10u);
    EXPECT_EQ(all[0].text, "CONTINUE");
}

TEST(FreeForm, NcaLinesOfTheManagedTarget) {
    LineOptions managed;
    managed.managed = true;
    auto all = scan_free("!.NCA PROPERTY a &\n!.NCA b; c\n!.NCA d &\nX = 1\n", managed);
    std::vector<ScanLine> recs;
    for (const auto& s : all)
        for (const auto& l : s.lines) recs.push_back(l);
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(recs[0].kind, kLineNca);
    EXPECT_EQ(recs[0].start_column, 6);
    EXPECT_EQ(recs[1].kind, kLineNcaContinuation);
    EXPECT_EQ(recs[1].part_length, 1);   // "b", up to the ';'
    EXPECT_FALSE(recs[0].flags_byte & kByteNcaUnfinished);
    EXPECT_EQ(recs[2].kind, kLineNca);
    EXPECT_TRUE(recs[2].flags_byte & kByteNcaUnfinished);
    auto plain = scan_free("!.NCA PROPERTY a\n");
    EXPECT_EQ(plain[0].lines[0].kind, kLineComment);
}

}  // namespace
}  // namespace rzq::scan
