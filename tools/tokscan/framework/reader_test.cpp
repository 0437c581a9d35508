#include "tools/tokscan/framework/reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/tokscan/framework/test_support.h"

namespace rzq::tokscan {
namespace {

using ReaderTest = test::Scratch;

// The records of a file up to END-MARKER (or an error): a kind name and,
// for characters, the character.
std::vector<std::string> read_all(int limit = 1000)
{
    std::vector<std::string> out;
    for (int i = 0; i < limit; ++i) {
        const TokenRecord *r = source_reader();
        out.emplace_back(kCharacterKinds.name(r->kind));
        if (r->kind == ck::kEndMarker || r->kind == ck::kErrorTerminal)
            break;
    }
    return out;
}

TEST_F(ReaderTest, LinesAreCutAndEndedAndBytesClassified)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"last line without line end", "AB", {"BEGIN-MARKER", "A", "B", "\\n", "END-MARKER"}},
        {"CR LF", "A\r\n", {"BEGIN-MARKER", "A", "\\r", "\\n", "END-MARKER"}},
        {"tab, NUL and high bytes", std::string("\t\0\x80\xff\n", 5),
         {"BEGIN-MARKER", "\\t", "NUL", "OTHER", "OTHER", "\\n", "END-MARKER"}},
        {"empty file", "", {"BEGIN-MARKER", "END-MARKER"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file("s.f", c.text);
        begin("s.f");
        EXPECT_EQ(read_all(), c.kinds);
    }
}

TEST_F(ReaderTest, HighBytesKeepTheirValue)
{
    test::write_file("s.f", "\x80\xff\n");
    begin("s.f");
    source_reader();
    EXPECT_EQ(source_reader()->w2, 0x80u);
    EXPECT_EQ(source_reader()->w2, 0xFFu);
}

TEST_F(ReaderTest, ALongLineGivesItsFirst142CharactersAndItsEnd)
{
    std::string text(200, 'x');
    text += "\nY\n";
    test::write_file("s.f", text);
    begin("s.f");
    std::vector<std::string> kinds = read_all();
    ASSERT_EQ(kinds.size(), 1 + 142 + 1 + 2 + 1u);
    EXPECT_EQ(kinds[142], "x");
    EXPECT_EQ(kinds[143], "\\n");
    EXPECT_EQ(kinds[144], "Y");
    EXPECT_EQ(history_line(0, 1).size(), 143u);
}

TEST_F(ReaderTest, AMissingSourceIsAnAbortingError)
{
    begin("missing.f");
    const TokenRecord *r = source_reader();
    EXPECT_EQ(r->kind, ck::kErrorTerminal);
    EXPECT_EQ(r->w2, static_cast<Word>(kAbort));
    EXPECT_EQ(out_.rfind("0-A006-ABORT  -", 0), 0u) << out_;
    EXPECT_EQ(source_reader()->kind, ck::kErrorTerminal);
}

// A device that never ends, as the source or as an INCLUDE file, is not
// opened (it was read on for ever).
TEST_F(ReaderTest, ADeviceIsNotOpened)
{
    std::filesystem::create_symlink("/dev/zero", "zero.f");
    begin("zero.f");
    EXPECT_EQ(source_reader()->kind, ck::kErrorTerminal);
    EXPECT_EQ(out_.rfind("0-A006-ABORT  -", 0), 0u) << out_;

    out_.clear();
    test::write_file("main.f", "M\n");
    begin("main.f");
    source_reader();
    source_reader();
    const TokenRecord *r = include_push("zero.f", make_position(0, 1, 1));
    EXPECT_EQ(r->kind, ck::kErrorTerminal);
    EXPECT_NE(out_.find("0-A009-FATAL  -"), std::string::npos) << out_;
}

TEST_F(ReaderTest, IncludeFilesAreFoundInTheSecondOfThreeDirectories)
{
    for (const char *d : {"d1", "d2", "d3"})
        std::filesystem::create_directory(d);
    test::write_file("d2/inc.f", "I\n");
    test::write_file("d3/inc.f", "J\n");
    test::write_file("main.f", "M\nN\n");
    begin("main.f", {"-Id1;d2/;d3"});
    EXPECT_EQ(source_reader()->kind, ck::kBeginMarker);
    EXPECT_EQ(source_reader()->w2, Word{'M'});
    const TokenRecord *r = include_push("inc.f", make_position(0, 1, 1));
    EXPECT_EQ(r->kind, ck::kIncludeBegin);
    EXPECT_EQ(r->w2, make_position(1, 0, 0));
    r = source_reader();
    EXPECT_EQ(r->w2, Word{'I'});
    EXPECT_EQ(r->w3, make_position(1, 1, 1));
    EXPECT_STREQ(interned_name(1), "inc.f");
    EXPECT_EQ(source_reader()->kind, ck::kNewline);
    EXPECT_EQ(source_reader()->kind, ck::kIncludeEnd);
    // The parent resumes at the character it delivered last.
    r = source_reader();
    EXPECT_EQ(r->w2, Word{'M'});
    EXPECT_EQ(r->w3, make_position(0, 1, 1));
    EXPECT_EQ(read_all(), (std::vector<std::string>{"\\n", "N", "\\n", "END-MARKER"}));
}

TEST_F(ReaderTest, AnIncludeAfterTheLastLineDeliversTheParentsEndAgain)
{
    test::write_file("main.f", "M\n");
    test::write_file("inc.f", "I\n");
    begin("main.f");
    EXPECT_EQ(read_all(), (std::vector<std::string>{"BEGIN-MARKER", "M", "\\n", "END-MARKER"}));
    EXPECT_EQ(include_push("inc.f", make_position(0, 1, 1))->kind, ck::kIncludeBegin);
    EXPECT_EQ(read_all(5), (std::vector<std::string>{"I", "\\n", "INCLUDE-END-FILE", "END-MARKER"}));
    EXPECT_EQ(source_reader()->kind, ck::kEndMarker);
}

// An INCLUDE file opened right after another ended: the ended file keeps
// its level and name, its end comes again, and the parent resumes at the
// character it stood at.
TEST_F(ReaderTest, AnIncludeRightAfterAnotherEndedKeepsItsLevel)
{
    test::write_file("main.f", "AB\n");
    test::write_file("inc1.f", "I\n");
    test::write_file("inc2.f", "J\n");
    begin("main.f");
    EXPECT_EQ(read_all(2), (std::vector<std::string>{"BEGIN-MARKER", "A"}));
    EXPECT_EQ(include_push("inc1.f", make_position(0, 1, 1))->kind, ck::kIncludeBegin);
    EXPECT_EQ(read_all(3), (std::vector<std::string>{"I", "\\n", "INCLUDE-END-FILE"}));
    const TokenRecord *r = include_push("inc2.f", make_position(1, 1, 2));
    EXPECT_EQ(r->kind, ck::kIncludeBegin);
    EXPECT_EQ(r->w2, make_position(2, 0, 0));
    EXPECT_STREQ(interned_name(1), "inc1.f");
    EXPECT_STREQ(interned_name(2), "inc2.f");
    EXPECT_EQ(read_all(), (std::vector<std::string>{"J", "\\n", "INCLUDE-END-FILE", "INCLUDE-END-FILE", "A", "B",
                                                    "\\n", "END-MARKER"}));
    EXPECT_EQ(current_level(), 0);
}

TEST_F(ReaderTest, TheTwentiethLevelIsRefused)
{
    test::write_file("main.f", "M\n");
    for (int level = 1; level <= kMaxIncludeLevel; ++level)
        test::write_file("inc" + std::to_string(level) + ".f", "I\n");
    begin("main.f");
    source_reader();
    source_reader();
    for (int level = 1; level < kMaxIncludeLevel; ++level)
        ASSERT_EQ(include_push("inc" + std::to_string(level) + ".f",
                               make_position(static_cast<std::uint32_t>(level - 1), 1, 1))
                      ->kind,
                  ck::kIncludeBegin)
            << level;
    EXPECT_EQ(current_level(), kMaxIncludeLevel - 1);
    const TokenRecord *r = include_push("inc20.f", make_position(19, 1, 1));
    EXPECT_EQ(r->kind, ck::kErrorTerminal);
    EXPECT_NE(out_.find("0-A005-ABORT  -"), std::string::npos) << out_;
}

TEST_F(ReaderTest, AMissingIncludeFileIsFatal)
{
    test::write_file("main.f", "M\n");
    begin("main.f");
    source_reader();
    source_reader();
    const TokenRecord *r = include_push("none.f", make_position(0, 1, 1));
    EXPECT_EQ(r->kind, ck::kErrorTerminal);
    EXPECT_EQ(r->w2, static_cast<Word>(kFatal));
    EXPECT_NE(out_.find("0-A009-FATAL  -"), std::string::npos) << out_;
    EXPECT_EQ(source_reader()->kind, ck::kNewline);
}

TEST_F(ReaderTest, AFileBeingReadIsNotIncludedAgain)
{
    std::filesystem::create_directory("d");
    test::write_file("main.f", "M\n");
    test::write_file("d/inc.f", "I\n");
    struct Case {
        const char *name;
        std::vector<std::string> chain;   // the files included before the refused one
        const char *again;
    };
    const Case cases[] = {
        {"the source itself", {}, "main.f"},
        {"the source under another name", {}, "./main.f"},
        {"an INCLUDE file itself", {"inc.f"}, "inc.f"},
        {"the source from an INCLUDE file", {"inc.f"}, "main.f"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        out_.clear();
        begin("main.f", {"-Id"});
        source_reader();
        source_reader();
        std::uint32_t level = 0;
        for (const std::string &f : c.chain) {
            ASSERT_EQ(include_push(f, make_position(level, 1, 1))->kind, ck::kIncludeBegin);
            ++level;
            source_reader();
        }
        const TokenRecord *r = include_push(c.again, make_position(level, 1, 1));
        EXPECT_EQ(r->kind, ck::kErrorTerminal);
        EXPECT_EQ(r->w2, static_cast<Word>(kFatal));
        EXPECT_NE(out_.find("0-A00B-FATAL  -"), std::string::npos) << out_;
        EXPECT_NE(out_.find("is already being read; a file cannot include itself."), std::string::npos) << out_;
        EXPECT_EQ(current_level(), static_cast<int>(level));
        EXPECT_EQ(source_reader()->kind, ck::kNewline);
    }
}

TEST_F(ReaderTest, NamesLongerThanTheBufferAreNotOpened)
{
    std::string name(1100, 'n');
    begin(name);
    EXPECT_EQ(source_reader()->kind, ck::kErrorTerminal);
    EXPECT_EQ(out_.rfind("0-A006-", 0), 0u);
}

}  // namespace
}  // namespace rzq::tokscan
