#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front/scan/line_test_util.h"

namespace rzq::scan {
namespace {

using testing::Files;
using testing::MemorySource;
using testing::read_all;
using testing::statements_of;

// The records of every statement, in order.
std::vector<ScanLine> records_of(const std::vector<ScannedStatement>& all) {
    std::vector<ScanLine> r;
    for (const auto& s : all)
        for (const auto& l : s.lines) r.push_back(l);
    return r;
}

const ScanLine* include_record(const std::vector<ScannedStatement>& all) {
    for (const auto& s : all)
        if (s.include_line) return &s.lines[s.initial];
    return nullptr;
}

TEST(IncludeLines, OpensTheFileBetweenFileMarkers) {
    for (bool fixed : {false, true}) {
        MemorySource source(Files{{"main.f", "      INCLUDE 'a.inc'\n      Y = 2\n"},
                                  {"a.inc", "      X = 1\n"}});
        LineOptions o;
        o.fixed_form = fixed;
        auto all = read_all(source, o);
        auto recs = records_of(all);
        ASSERT_GE(recs.size(), 5u);
        EXPECT_EQ(recs[0].kind, kLineInclude);
        EXPECT_EQ(recs[0].diagnostics, 0u);
        EXPECT_TRUE(recs[1].record_flags & kRecFileMarker);
        EXPECT_EQ(recs[1].text, "a.inc");
        EXPECT_EQ(recs[1].kind, 1);          // depth of a.inc
        EXPECT_EQ(recs[2].text, "      X = 1");
        EXPECT_EQ(recs[2].line_number, 1u);
        EXPECT_TRUE(recs[3].record_flags & kRecFileMarker);
        EXPECT_EQ(recs[3].text, "main.f");
        EXPECT_EQ(recs[3].kind, 0);
        EXPECT_EQ(recs[4].text, "      Y = 2");
        EXPECT_EQ(recs[4].line_number, 2u);
        auto st = statements_of(all);
        ASSERT_EQ(st.size(), 3u);
        // Free form keeps the blanks before the statement.
        EXPECT_EQ(st[1].text, fixed ? "X = 1" : "      X = 1");
        EXPECT_EQ(st[2].text, fixed ? "Y = 2" : "      Y = 2");
    }
}

struct NameCase {
    const char* line;
    bool include;               // an INCLUDE line at all
    const char* opened;         // name passed to the open, or "" when none
    std::uint32_t diagnostics;
    std::uint8_t flags_byte;
};

TEST(IncludeLines, Forms) {
    const NameCase cases[] = {
        {"INCLUDE 'a.inc'", true, "a.inc", 0, 0},
        {"include \"a.inc\"", true, "a.inc", 0, 0},
        {"INCLUDE \"a.inc\" x", true, "a.inc", kDiagIncludeNonstandard, 0},
        {"INCLUDE ('a.inc')", true, "a.inc", kDiagIncludeNonstandard, 0},
        {"INCLUDE 1_'a.inc'", true, "a.inc", 0, 0},
        {"INCLUDE'a.inc'", true, "a.inc", 0, kByteNoBlankAfter},
        {"INC LUDE 'a.inc'", true, "a.inc", kDiagBlankInside, 0},
        {"INCLUDE ''", true, "", kDiagIncludeMalformed, 0},
        {"INCLUDE 'a\\tb'", true, "a\tb", kDiagIncludeEscape | kDiagIncludeNotFound, 0},
        {"INCLUDE 'a\\0b'", true, "", kDiagIncludeEscape | kDiagIncludeMalformed, 0},
        {"INCLUDE 'a\\", true, "", kDiagIncludeEscape | kDiagIncludeMalformed, 0},
        {"INCLUDE 'none.inc'", true, "none.inc", kDiagIncludeNotFound, 0},
        {"INCLUDE(1) = 2", false, "", 0, 0},
        {"INCLUDE = 3", false, "", 0, 0},
        {"INCLUDEX = 3", false, "", 0, 0},
        {"X = 1; INCLUDE 'a.inc'", true, "a.inc", kDiagIncludeNonstandard, 0},
    };
    for (const auto& c : cases) {
        MemorySource source(Files{{"main.f", std::string(c.line) + "\n"}, {"a.inc", "\n"}});
        auto all = read_all(source, LineOptions{});
        const ScanLine* r = include_record(all);
        ASSERT_EQ(r != nullptr, c.include) << c.line;
        if (!r) {
            EXPECT_TRUE(source.opened.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(r->kind, kLineInclude) << c.line;
        EXPECT_EQ(r->diagnostics, c.diagnostics) << c.line;
        EXPECT_EQ(r->flags_byte, c.flags_byte) << c.line;
        if (*c.opened || (c.diagnostics & kDiagIncludeNotFound)) {
            ASSERT_EQ(source.opened.size(), 1u) << c.line;
            EXPECT_EQ(source.opened[0], c.opened) << c.line;
        } else {
            EXPECT_TRUE(source.opened.empty()) << c.line;
        }
    }
}

TEST(IncludeLines, EscapesOffKeepTheBackslash) {
    MemorySource source(Files{{"main.f", "INCLUDE 'a\\tb'\n"}});
    LineOptions o;
    o.backslash_escapes = false;
    auto all = read_all(source, o);
    ASSERT_EQ(source.opened.size(), 1u);
    EXPECT_EQ(source.opened[0], "a\\tb");
    EXPECT_FALSE(include_record(all)->diagnostics & kDiagIncludeEscape);
}

TEST(IncludeLines, RecursiveInclude) {
    MemorySource source(Files{{"main.f", "INCLUDE 'self.inc'\n"}, {"self.inc", "INCLUDE 'self.inc'\n"}});
    auto recs = records_of(read_all(source, LineOptions{}));
    int recursive = 0;
    for (const auto& r : recs)
        if (r.kind == kLineInclude && (r.diagnostics & kDiagIncludeRecursive)) ++recursive;
    EXPECT_EQ(recursive, 1);
}

TEST(IncludeLines, NestingStopsAtDepthSixteen) {
    Files files{{"main.f", "INCLUDE 'f1'\n"}};
    for (int i = 1; i <= 20; ++i)
        files["f" + std::to_string(i)] = "INCLUDE 'f" + std::to_string(i + 1) + "'\n";
    MemorySource source(files);
    auto recs = records_of(read_all(source, LineOptions{}));
    int includes = 0;
    int limited = 0;
    int deepest = 0;
    for (const auto& r : recs) {
        if (r.record_flags & kRecFileMarker) deepest = std::max(deepest, int(r.kind));
        if (r.kind != kLineInclude || (r.record_flags & kRecFileMarker)) continue;
        ++includes;
        if (r.diagnostics & kDiagIncludeDepth) ++limited;
    }
    EXPECT_EQ(includes, 17);    // the 17th INCLUDE line stands at depth 16
    EXPECT_EQ(limited, 1);
    EXPECT_EQ(deepest, 16);
    EXPECT_EQ(source.opened.size(), 16u);
}

TEST(IncludeLines, FileEndingInsideAStatement) {
    MemorySource source(Files{{"main.f", "INCLUDE 'a.inc'\nY = 1\n"}, {"a.inc", "X = 1 &\n"}});
    auto all = statements_of(read_all(source, LineOptions{}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(testing::first(all[1]).diagnostics & kDiagIncludeEndedInStatement);
    EXPECT_TRUE(all[1].unfinished);
    EXPECT_EQ(all[2].text, "Y = 1");
}

TEST(IncludeLines, StarInclude) {
    MemorySource source(Files{{"main.f", "*INCLUDE a.inc   \n      Y = 1\n"}, {"a.inc", "      X = 1\n"}});
    LineOptions o;
    o.fixed_form = true;
    auto recs = records_of(read_all(source, o));
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(recs[0].kind, kLineStarInclude);
    EXPECT_EQ(recs[0].diagnostics, kDiagIncludeNonstandard);
    ASSERT_EQ(source.opened.size(), 1u);
    EXPECT_EQ(source.opened[0], "a.inc");
}

TEST(LineMarkers, NumberAndFileName) {
    MemorySource source(Files{{"main.f", "# 100 \"other.f\"\nX = 1\n#line 7\nY = 2\n"}});
    StatementReader reader(source, LineOptions{});
    std::vector<ScanLine> recs;
    ScannedStatement s;
    while (reader.next(s))
        for (const auto& l : s.lines) recs.push_back(l);
    ASSERT_GE(recs.size(), 5u);
    EXPECT_EQ(recs[0].kind, kLineMarker);
    EXPECT_TRUE(recs[1].record_flags & kRecFileMarker);
    EXPECT_EQ(recs[1].text, "other.f");
    EXPECT_EQ(recs[2].line_number, 100u);
    EXPECT_EQ(recs[3].kind, kLineMarker);
    EXPECT_EQ(recs[4].line_number, 7u);
    ASSERT_EQ(reader.files().size(), 2u);
    EXPECT_TRUE(reader.files()[1].plain_marker);
    EXPECT_TRUE(reader.files()[0].source_changed);
}

TEST(FindStatementEnd, CarriesTheCharacterContext) {
    MemorySource source(Files{{"main.f", ""}});
    StatementReader reader(source, LineOptions{});
    auto e = reader.find_statement_end("X = 'ab", 0, true, false);
    EXPECT_EQ(e.end, 7);
    EXPECT_EQ(reader.open_quote(), '\'');
    e = reader.find_statement_end("c'; Y", 0, true, false);
    EXPECT_TRUE(e.at_semicolon);
    EXPECT_EQ(e.end, 2);
    reader.reset_context();
    e = reader.find_statement_end("X = 'a\\", 0, true, false);   // escape pending
    e = reader.find_statement_end("'b' ! c", 0, true, false);
    EXPECT_TRUE(e.at_comment);
    EXPECT_EQ(e.end, 4);
    reader.reset_context();
    e = reader.find_statement_end("DATA X /4HAB", 0, true, false);
    EXPECT_EQ(reader.hollerith_left(), 2u);
    e = reader.find_statement_end("C;/", 0, true, false);
    EXPECT_FALSE(e.at_semicolon);
}

// Hollerith text inside parentheses: a FORMAT's items, a call's arguments,
// a nested group; ';', '!' and quotes in it end nothing.
TEST(FindStatementEnd, HollerithInsideParentheses) {
    struct Case {
        const char* text;
        int end;   // -1: the whole text
        std::uint32_t left;
    } cases[] = {
        {"FORMAT (1X, 6HHELLO!, 3H;X;)", -1, 0},
        {"CALL SHOW(1, 4HA!B;)", -1, 0},
        {"IF (L) CALL F(3HA;B)", -1, 0},
        {"FORMAT (1X, 2(3H!!!), 4HIT'S/5H;;;;;)", -1, 0},
        {"FORMAT (1X, 30HPAST THE END", -1, 18},
        {"REAL*8 H1, H2", -1, 0},
        {"X = A(1, 2) ! COMMENT", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemorySource source(Files{{"main.f", ""}});
        StatementReader reader(source, LineOptions{});
        auto e = reader.find_statement_end(c.text, 0, false, false);
        EXPECT_EQ(e.end, c.end < 0 ? static_cast<int>(std::strlen(c.text)) : c.end);
        EXPECT_FALSE(e.at_semicolon);
        EXPECT_EQ(reader.hollerith_left(), c.left);
        EXPECT_EQ(reader.open_quote(), 0);
    }
}

}  // namespace
}  // namespace rzq::scan

// ---- through the frame's source input ---------------------------------------

#include "driver/base/frame_test_util.h"
#include "driver/base/source_input.h"

namespace rzq::scan {
namespace {

class FrameLines : public driver::frame_test::FrameFixture {
protected:
    void open_source(const std::string& name, const std::string& text) {
        std::string p = write(name, text);
        context_.source_name = driver::permanent_string(p.c_str());
        context_.source_stream = std::fopen(p.c_str(), "r");
        ASSERT_NE(context_.source_stream, nullptr);
        driver::reset_include_stack(context_.source_name, false);
    }
    std::vector<ScanLine> records(const LineOptions& o) {
        StatementReader reader(frame_line_source(), o);
        std::vector<ScanLine> r;
        ScannedStatement s;
        while (reader.next(s))
            for (const auto& l : s.lines) r.push_back(l);
        return r;
    }
};

TEST_F(FrameLines, NestedIncludesAndTheDepthLimit) {
    for (int i = 1; i <= 17; ++i)
        write("f" + std::to_string(i) + ".inc",
              "X" + std::to_string(i) + " = 1\nINCLUDE 'f" + std::to_string(i + 1) + ".inc'\n");
    open_source("main.f", "INCLUDE 'f1.inc'\nY = 2\n");
    auto recs = records(LineOptions{});
    int limited = 0;
    std::vector<int> marker_depths;
    for (const auto& r : recs) {
        if (r.record_flags & kRecFileMarker) marker_depths.push_back(r.kind);
        else if (r.kind == kLineInclude && (r.diagnostics & kDiagIncludeDepth)) ++limited;
    }
    EXPECT_EQ(limited, 1);
    // Down to 16, then back up one level at a time.
    ASSERT_EQ(marker_depths.size(), 32u);
    for (int d = 0; d < 16; ++d) EXPECT_EQ(marker_depths[d], d + 1);
    for (int d = 0; d < 16; ++d) EXPECT_EQ(marker_depths[16 + d], 15 - d);
    // The source's own second line comes last, with its line number.
    const ScanLine* y = nullptr;
    for (const auto& r : recs)
        if (r.text == "Y = 2") y = &r;
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->line_number, 2u);
}

TEST_F(FrameLines, MissingAndRecursiveIncludes) {
    write("self.inc", "INCLUDE 'self.inc'\n");
    open_source("main.f", "INCLUDE 'none.inc'\nINCLUDE 'self.inc'\n");
    auto recs = records(LineOptions{});
    std::vector<std::uint32_t> bits;
    for (const auto& r : recs)
        if (r.kind == kLineInclude && !(r.record_flags & kRecFileMarker)) bits.push_back(r.diagnostics);
    ASSERT_EQ(bits.size(), 3u);
    EXPECT_EQ(bits[0], kDiagIncludeNotFound);
    EXPECT_EQ(bits[1], 0u);
    EXPECT_EQ(bits[2], kDiagIncludeRecursive);
}

TEST_F(FrameLines, HeldLineIsReadAgainByTheNextReader) {
    open_source("main.f", "      X = 1\n      SUBROUTINE S\n      Y = 2; Z = 3\n      W = 4\n");
    LineOptions o;
    o.fixed_form = true;
    ScannedStatement s;
    std::uint32_t count = 0;
    {
        StatementReader first(frame_line_source(), o);
        ASSERT_TRUE(first.next(s));   // complete once the next line is read
        EXPECT_EQ(s.text, "X = 1");
        EXPECT_EQ(first.release_line(), -1);
        count = first.line_count();
    }
    {
        StatementReader second(frame_line_source(), o);
        second.resume_at(-1, count);
        ASSERT_TRUE(second.next(s));
        EXPECT_EQ(s.text, "SUBROUTINE S");
        EXPECT_EQ(s.lines[s.initial].line_number, 2u);
        ASSERT_TRUE(second.next(s));
        EXPECT_EQ(s.text, "Y = 2");
        EXPECT_EQ(second.release_line(), 13);   // the part after ';'
        count = second.line_count();
    }
    StatementReader third(frame_line_source(), o);
    third.resume_at(13, count);
    ASSERT_TRUE(third.next(s));
    EXPECT_EQ(s.text, "Z = 3");
    EXPECT_EQ(s.lines[s.initial].start_column, 13);
    EXPECT_EQ(s.lines[s.initial].line_number, 3u);
}

TEST(LineReaders, NastyLinesNeverStopTheScan) {
    const std::vector<std::string> nasty = {
        "", "'", "\"", "&", "-", ";;;", "\\", "'\\", "1H", "X = 99999999H", "CALL F(3H", "#", "# line",
        "#line \"", "# 5 \"", "#ident", "!$OMP", "!$OMP&", "C$OMP", "C$OMP1", "C$", "!$", "*$ 1 X", "\t",
        "\t\t", "1\t", "INCLUDE", "INCLUDE '", "INCLUDE (", "INCLUDE ('", "INCLUDE 1", "INCLUDE 1_",
        "*INCLUDE", "*INCLUDE   ", "@PROCESS", "!.NCA", "!.NCA x &", "     1", "&&&", "X = 'a&",
        "& b'", "10", "123456789", "1 2 3 4 5 6", "END", "      END", "     1END", std::string(300, 'x'),
        std::string(300, '\''), "X = 1" + std::string(250, ' ') + ";Y='", "\f", "\x1a",
    };
    LineOptions all_on;
    all_on.openmp = true;
    all_on.managed = true;
    all_on.bang_options = true;
    all_on.multibyte = true;
    for (bool fixed : {false, true})
        for (bool wide : {false, true}) {
            std::string src;
            for (const auto& l : nasty) src += l + "\n";
            MemorySource source(Files{{"main.f", src}});
            LineOptions o = all_on;
            o.fixed_form = fixed;
            o.wide_fixed = wide;
            StatementReader reader(source, o);
            ScannedStatement s;
            int count = 0;
            while (reader.next(s) && ++count < 1000)
                for (const auto& l : s.lines) {
                    if (l.record_flags & kRecFileMarker || l.start_column < 0) continue;
                    EXPECT_LE(l.text.size(), 255u);
                    EXPECT_LE(std::size_t(l.start_column) + l.part_length, l.text.size())
                        << fixed << " " << l.text;
                }
            EXPECT_LT(count, 1000);
        }
}

}  // namespace
}  // namespace rzq::scan
