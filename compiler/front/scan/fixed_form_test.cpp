#include <gtest/gtest.h>

#include "front/scan/line_test_util.h"

namespace rzq::scan {
namespace {

using testing::MemorySource;
using testing::read_all;
using testing::statements_of;

std::vector<ScannedStatement> scan_fixed(const std::string& text, LineOptions o = {}) {
    MemorySource source(testing::Files{{"main.f", text}});
    o.fixed_form = true;
    return read_all(source, o);
}

struct ColumnCase {
    const char* line;
    std::uint8_t kind;          // of the line's record
    int start;
    std::uint32_t label;
    std::uint32_t diagnostics;
};

// Each line follows "      A = 0" so that continuations have a statement.
TEST(FixedForm, ColumnsOfALine) {
    const ColumnCase cases[] = {
        {"      X = 1", kLineInitial, 6, 0, 0},
        {"     1Y = 2", kLineContinuation, 6, 0, kDiagFixedFormOnly},
        {"     0Z = 3", kLineInitial, 6, 0, kDiagFixedFormOnly},
        {"  100 GOTO 5", kLineInitial, 6, 100, 0},
        {"1 2 3 CONTINUE", kLineInitial, 6, 123, 0},
        {"12A   CONTINUE", kLineInitial, 6, 0, kDiagLabelTooLong},
        {"C comment", kLineComment, 6, 0, kDiagFixedFormOnly},
        {"c comment", kLineComment, 6, 0, kDiagFixedFormOnly},
        {"* comment", kLineComment, 6, 0, kDiagFixedFormOnly},
        {"D X = 1", kLineComment, 6, 0, kDiagNonstandardExtension},
        {"! comment", kLineComment, 6, 0, 0},
        {"      ! comment", kLineComment, 6, 0, 0},
        {"", kLineComment, 0, 0, 0},
        {"10\tX = 1", kLineInitial, 3, 10, kDiagTabForm},
        {"\t1Y = 2", kLineContinuation, 2, 0, kDiagTabForm},
        {"\t0Z", kLineInitial, 2, 0, kDiagTabForm},
        {"&X = 1", kLineContinuation, 1, 0, 0},
        {"  1  1X = 2", kLineContinuation, 6, 0, kDiagFixedFormOnly | kDiagLabelFieldOnContinuation},
        {"*VOCL LOOP", kLineOcl, 6, 0, kDiagFixedFormOnly},
        {"C$PRAGMA X", kLinePragma, 1, 0, kDiagFixedFormOnly},
        {"*INCLUDE", kLineStarInclude, 6, 0, kDiagIncludeNonstandard},
    };
    for (const auto& c : cases) {
        auto all = scan_fixed(std::string("      A = 0\n") + c.line + "\n");
        // The record of the line: the second line of the source.
        const ScanLine* r = nullptr;
        for (const auto& s : all)
            for (const auto& l : s.lines)
                if (l.line_number == 2 && !(l.record_flags & (kRecSkipped | kRecFileMarker))) r = &l;
        ASSERT_NE(r, nullptr) << c.line;
        EXPECT_EQ(r->kind, c.kind) << c.line;
        EXPECT_EQ(r->start_column, c.start) << c.line;
        EXPECT_EQ(r->label, c.label) << c.line;
        EXPECT_EQ(r->diagnostics, c.diagnostics) << c.line;
    }
}

TEST(FixedForm, TextPastASequenceFieldIsPartOfTheStatement) {
    const std::string to72 = "      X = 1" + std::string(61, ' ');   // 72 columns
    struct Case {
        std::string line;
        std::uint32_t bit;
    } cases[] = {
        {to72 + "SEQ00010", kDiagPastColumn72},      // columns 73-80: a sequence field
        {to72 + "+1+1+1+1+1+1", kDiagStatementCut},   // on past column 80
        {to72 + "   ! a comment past column 80", kDiagPastColumn72},
        {"      X = 1 ! comment" + std::string(60, 'c'), kDiagPastColumn72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto all = statements_of(scan_fixed(c.line + "\n"));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(testing::first(all[0]).diagnostics & (kDiagPastColumn72 | kDiagStatementCut), c.bit);
    }
}

TEST(FixedForm, ContinuationJoinsTheStatement) {
    auto all = statements_of(scan_fixed("      X = 1 +\nC between\n     &  2\n      Y = 3\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "X = 1 +  2");
    ASSERT_EQ(all[0].lines.size(), 3u);
    EXPECT_EQ(all[0].lines[1].kind, kLineComment);
    EXPECT_EQ(all[1].text, "Y = 3");
}

TEST(FixedForm, ColumnSeventyThreeOnIsDropped) {
    std::string line = "      X = 1" + std::string(63, ' ') + "A";   // 'A' in column 75
    auto all = statements_of(scan_fixed(line + "\n"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(testing::first(all[0]).diagnostics & kDiagPastColumn72);
    EXPECT_EQ(testing::first(all[0]).text.size(), 72u);
    std::string amp = "      X = 1" + std::string(61, ' ') + "&   ";
    auto clean = statements_of(scan_fixed(amp + "\n"));
    EXPECT_FALSE(testing::first(clean[0]).diagnostics & kDiagPastColumn72);
    LineOptions wide;
    wide.wide_fixed = true;
    auto w = statements_of(scan_fixed(line + "\n", wide));
    EXPECT_FALSE(testing::first(w[0]).diagnostics & kDiagPastColumn72);
    EXPECT_EQ(w[0].text, line.substr(6));
}

TEST(FixedForm, CutLineEndsItsLastPartToo) {
    std::string line = "      X = 1; Y = 2" + std::string(56, ' ') + "A";   // 'A' in column 75
    auto all = statements_of(scan_fixed(line + "\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(testing::first(all[0]).diagnostics & kDiagPastColumn72);
    EXPECT_TRUE(testing::first(all[1]).diagnostics & kDiagPastColumn72);
    EXPECT_EQ(all[1].text, "Y = 2" + std::string(54, ' '));
}

TEST(FixedForm, OpenConstantTakesBlanksToColumn72) {
    std::string first = "      C = 'abc" + std::string(46, 'x');   // 60 columns
    auto all = statements_of(scan_fixed(first + "\n     1yz'\n"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text, first.substr(6) + std::string(12, ' ') + "yz'");
    EXPECT_EQ(testing::first(all[0]).part_length, 66);
}

TEST(FixedForm, PaddingAfterSemicolonStopsAtTheLimit) {
    // A constant opened in a part after ';' is padded to column 72, not to
    // 66 columns past the part's start.
    std::string first = "      X = 1; C = 'ab";
    auto all = statements_of(scan_fixed(first + "\n     1c'\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].text, "C = 'ab" + std::string(72 - first.size(), ' ') + "c'");
    LineOptions wide;
    wide.wide_fixed = true;
    std::string long_first = "      X = 1;" + std::string(200, ' ') + "C = 'ab";
    auto w = statements_of(scan_fixed(long_first + "\n     1c'\n", wide));
    ASSERT_EQ(w.size(), 2u);
    for (const auto& l : w[1].lines) EXPECT_LE(l.text.size(), 255u);
    EXPECT_EQ(w[1].text.size(), 255u - long_first.find('C') + 2);
}

TEST(FixedForm, ClosedAtEndOfShortLineIsMarked) {
    auto all = statements_of(scan_fixed("      C = 'ab'\n"));
    EXPECT_TRUE(testing::first(all[0]).record_flags & kRecClosedAtLimit);
}

TEST(FixedForm, EndLineIsCompleteAtOnce) {
    auto all = statements_of(scan_fixed("      END\n     1SUBROUTINE S\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].end_line);
    EXPECT_EQ(all[0].lines.size(), 1u);
    EXPECT_EQ(testing::first(all[1]).kind, kLineContinuation);
    EXPECT_TRUE(testing::first(all[1]).diagnostics & kDiagContinuationFirst);

    auto split = statements_of(scan_fixed("      E\n     1ND\n"));
    ASSERT_EQ(split.size(), 1u);
    EXPECT_FALSE(split[0].end_line);
    EXPECT_EQ(split[0].text, "END");
    EXPECT_TRUE(testing::first(split[0]).diagnostics & kDiagEndContinued);
    auto other = statements_of(scan_fixed("      X\n     1 = 1\n"));
    EXPECT_FALSE(testing::first(other[0]).diagnostics & kDiagEndContinued);

    for (const char* s : {"      END SUBROUTINE S", "      ENDFUNCTION", "      end program p",
                          "      END MODULE M", "      END BLOCK DATA"}) {
        auto e = statements_of(scan_fixed(std::string(s) + "\n"));
        ASSERT_EQ(e.size(), 1u) << s;
        EXPECT_TRUE(e[0].end_line) << s;
    }
    for (const char* s : {"      ENDDO", "      END IF", "      ENDX = 1"}) {
        auto e = statements_of(scan_fixed(std::string(s) + "\n"));
        ASSERT_EQ(e.size(), 1u) << s;
        EXPECT_FALSE(e[0].end_line) << s;
    }
}

TEST(FixedForm, SemicolonThenContinuationStartsAStatement) {
    auto all = statements_of(scan_fixed("      X = 1;\n     1Y = 2\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "X = 1");
    EXPECT_EQ(testing::first(all[1]).kind, kLineInitial);
    EXPECT_FALSE(testing::first(all[1]).diagnostics & kDiagContinuationFirst);
    EXPECT_EQ(all[1].text, "Y = 2");

    auto empty = scan_fixed("      ; X = 1\n");
    ASSERT_EQ(statements_of(empty).size(), 1u);
    EXPECT_EQ(empty[0].lines[0].kind, kLineComment);
    EXPECT_EQ(statements_of(empty)[0].text, "X = 1");

    auto parts = statements_of(scan_fixed("   10 X = 1; Y = 2\n"));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].label, 10u);
    EXPECT_EQ(parts[1].label, 0u);
    EXPECT_EQ(testing::first(parts[1]).start_column, 13);
    EXPECT_TRUE(testing::first(parts[1]).record_flags & kRecSharedLine);
}

TEST(FixedForm, ContinuationBeforeAnyStatement) {
    auto all = statements_of(scan_fixed("     1X\n      Y = 1\n"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(testing::first(all[0]).diagnostics & kDiagContinuationFirst);
    EXPECT_EQ(all[1].text, "Y = 1");
}

TEST(FixedForm, TwentiethContinuationIsFlagged) {
    std::string src = "      X = 0\n";
    for (int i = 0; i < 20; ++i) src += "     1 + 1\n";
    auto all = statements_of(scan_fixed(src));
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].lines.size(), 22u);   // and the end-of-input record
    EXPECT_FALSE(all[0].lines[19].diagnostics & kDiagTooManyContinuations);
    EXPECT_TRUE(all[0].lines[20].diagnostics & kDiagTooManyContinuations);
}

TEST(FixedForm, OpenMpSentinelsAndConditionalLines) {
    LineOptions omp;
    omp.openmp = true;
    auto on = statements_of(scan_fixed("C$OMP PARALLEL\nC$    X = 1\n", omp));
    ASSERT_EQ(on.size(), 2u);
    EXPECT_TRUE(on[0].openmp_directive);
    EXPECT_EQ(on[0].text, "PARALLEL");
    EXPECT_FALSE(on[1].openmp_directive);
    EXPECT_EQ(on[1].text, "X = 1");
    auto off = statements_of(scan_fixed("C$OMP PARALLEL\nC$    X = 1\n"));
    EXPECT_TRUE(off.empty());
}

TEST(FixedForm, HollerithAcrossTheLimit) {
    std::string first = "      CALL F(60H" + std::string(50, 'a');   // 10 of 60 left
    auto all = statements_of(scan_fixed(first + "\n     1bbbb)\n"));
    ASSERT_EQ(all.size(), 1u);
    // The blanks to column 72 count into the constant.
    EXPECT_EQ(all[0].text, first.substr(6) + "      bbbb)");
}

TEST(FixedForm, NcaLinesOfTheManagedTarget) {
    LineOptions managed;
    managed.managed = true;
    auto all = scan_fixed("!.NCA PROPERTY A\n!.NCA1B\n      X = 1\n!.NCA2C\n", managed);
    std::vector<std::uint8_t> kinds;
    for (const auto& s : all)
        for (const auto& l : s.lines)
            if (!(l.record_flags & kRecSkipped)) kinds.push_back(l.kind);
    const std::vector<std::uint8_t> expected{kLineNca, kLineNcaContinuation, kLineInitial, kLineComment};
    EXPECT_EQ(kinds, expected);
}

TEST(FixedForm, OptionLinesAtTheHeadOfAUnit) {
    MemorySource source(testing::Files{
        {"main.f", "C head\n*PROCESS DOUBLE\n      X = 1\n*PROCESS QUAD\n      END\n"}});
    LineOptions o;
    o.fixed_form = true;
    StatementReader reader(source, o);
    std::vector<ScanLine> recs;
    ScannedStatement s;
    while (reader.next(s)) {
        for (const auto& l : s.lines) recs.push_back(l);
        if (s.end_line) reader.set_unit_head(true);
    }
    ASSERT_EQ(source.option_lines.size(), 1u);
    EXPECT_EQ(source.option_lines[0], "*PROCESS DOUBLE");
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(recs[1].kind, kLineProcess);
    EXPECT_FALSE(recs[1].diagnostics & kDiagStarProcessMisplaced);
    EXPECT_EQ(recs[3].kind, kLineProcess);
    EXPECT_TRUE(recs[3].diagnostics & kDiagStarProcessMisplaced);
}

}  // namespace
}  // namespace rzq::scan
