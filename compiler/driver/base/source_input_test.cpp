#include "driver/base/source_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/frame_test_util.h"

namespace rzq::driver {
namespace {

struct Line {
    int answer;
    std::string text;
    std::uint32_t length;
};

class SourceInput : public frame_test::FrameFixture {
protected:
    void open_source(const std::string& name, const std::string& text) {
        std::string p = write(name, text);
        source_ = permanent_string(p.c_str());
        context_.source_name = source_;
        context_.source_stream = std::fopen(p.c_str(), "r");
        ASSERT_NE(context_.source_stream, nullptr);
        reset_include_stack(source_, false);
    }
    Line next() {
        char buffer[kLineBufferSize + 1];
        std::memset(buffer, '#', sizeof buffer);
        std::uint32_t length = 0;
        int answer = read_stacked_line(buffer, &length);
        return {answer, answer == kLineRead ? std::string(buffer) : std::string(), length};
    }
    std::string next_text() {
        Line l = next();
        EXPECT_EQ(l.answer, kLineRead);
        return l.text;
    }
    int include(const std::string& name, std::string* opened = nullptr) {
        const char* out = nullptr;
        std::uint32_t length = 0;
        int answer = open_include_file(name.c_str(), &out, &length);
        if (opened && out) *opened = std::string(out, length);
        return answer;
    }
    const char* source_ = nullptr;
};

TEST_F(SourceInput, LineEndsAndTheEndOfFileMark) {
    struct {
        const char* what;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR before LF dropped", "ab\r\ncd\r\r\n", {"ab", "cd"}},
        {"CR elsewhere kept", "a\rb\n", {"a\rb"}},
        {"last line without newline", "ab\ncd", {"ab", "cd"}},
        {"mark at a line start ends the file", "ab\n\x1a" "cd\nef\n", {"ab"}},
        {"final mark of a line dropped", "ab\x1a\ncd\n", {"ab", "cd"}},
        {"two final marks at the end dropped", "ab\x1a\x1a", {"ab"}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_source("lines.f90", c.file);
        for (const std::string& expect : c.lines) EXPECT_EQ(next_text(), expect);
        EXPECT_EQ(next().answer, kSourceEnded);
        EXPECT_EQ(next().answer, kSourceEnded);
        std::fclose(context_.source_stream);
        context_.source_stream = nullptr;
    }
}

TEST_F(SourceInput, LongLinesKeep259Characters) {
    struct {
        std::size_t size;
        std::size_t kept;
    } cases[] = {{258, 258}, {259, 259}, {260, 259}, {300, 259}, {1000, 259}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string body;
        for (std::size_t i = 0; i < c.size; ++i) body += static_cast<char>('a' + i % 26);
        open_source("long.f90", body + "\nnext\n");
        Line l = next();
        EXPECT_EQ(l.answer, kLineRead);
        EXPECT_EQ(l.length, c.size);
        EXPECT_EQ(l.text, body.substr(0, c.kept));
        std::uint32_t saved_length = 0;
        const char* saved = saved_line(0, &saved_length);
        EXPECT_EQ(saved_length, c.kept);
        EXPECT_EQ(std::string(saved, c.kept), body.substr(0, c.kept));
        EXPECT_EQ(std::string(saved + c.kept, kLineBufferSize - c.kept),
                  std::string(kLineBufferSize - c.kept, ' '));
        EXPECT_EQ(next_text(), "next");
        std::fclose(context_.source_stream);
        context_.source_stream = nullptr;
    }
}


TEST_F(SourceInput, LongLineLengthEndsAtItsLastCharacterThatIsNotBlank) {
    struct {
        std::size_t text, blanks;
        std::size_t length;
    } cases[] = {{200, 200, 200}, {258, 100, 258}, {300, 50, 300}, {250, 6, 250}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string body = std::string(c.text, 'x') + std::string(c.blanks / 2, ' ') + "\t" +
                                 std::string(c.blanks - c.blanks / 2 - 1, ' ') + "\r";
        open_source("blanks.f90", body + "\nnext\n");
        Line l = next();
        EXPECT_EQ(l.answer, kLineRead);
        EXPECT_EQ(l.length, c.length);
        EXPECT_EQ(next_text(), "next");
        std::fclose(context_.source_stream);
        context_.source_stream = nullptr;
    }
}
TEST_F(SourceInput, LineCountsAndTheirText) {
    open_source("count.f90", "a\nb\nc\n");
    next();
    next();
    next();
    EXPECT_EQ(stacked_line_number(), 3);
    EXPECT_EQ(context_.current_line_number, 3);
    EXPECT_STREQ(context_.global_line_text, "00000003");
    context_.base_pushback = 1;
    Line again = next();
    EXPECT_EQ(again.text, "c");
    EXPECT_EQ(context_.current_line_number, 3);
    EXPECT_STREQ(context_.global_line_text, "00000002");
    EXPECT_EQ(next().answer, kSourceEnded);
}

TEST_F(SourceInput, IncludeReadsTheFileAndReturns) {
    write("inc.h", "i1\ni2\n");
    open_source("main.f90", "l1\ninclude\nl3\n");
    EXPECT_EQ(next_text(), "l1");
    EXPECT_EQ(next_text(), "include");
    std::string opened;
    EXPECT_EQ(include("inc.h", &opened), kIncludeOpened);
    EXPECT_EQ(opened, path("inc.h"));
    EXPECT_EQ(context_.include_depth, 1);
    EXPECT_EQ(next_text(), "i1");
    EXPECT_EQ(next_text(), "i2");
    EXPECT_EQ(stacked_line_number(), 2);
    EXPECT_EQ(next().answer, kIncludeEnded);
    EXPECT_EQ(next().answer, kSourceEnded);   // back from depth 1
    EXPECT_EQ(context_.include_depth, 0);
    EXPECT_EQ(next_text(), "l3");
    EXPECT_EQ(stacked_line_number(), 3);
    EXPECT_EQ(next().answer, kSourceEnded);
}

TEST_F(SourceInput, DeeperIncludeEndsGoOnInTheIncludingFile) {
    write("b.h", "b1\n");
    write("a.h", "a1\na3\n");
    open_source("main.f90", "m1\n");
    next_text();
    ASSERT_EQ(include("a.h"), kIncludeOpened);
    EXPECT_EQ(next_text(), "a1");
    ASSERT_EQ(include("b.h"), kIncludeOpened);
    EXPECT_EQ(next_text(), "b1");
    EXPECT_EQ(next().answer, kIncludeEnded);
    EXPECT_EQ(next_text(), "a3");
    EXPECT_EQ(context_.include_depth, 1);
    EXPECT_EQ(next().answer, kIncludeEnded);
    EXPECT_EQ(next().answer, kSourceEnded);
    EXPECT_EQ(next().answer, kSourceEnded);
}

TEST_F(SourceInput, IncludingFileDirectoryComesFirst) {
    write("src/x.h", "beside\n");
    write("x.h", "current\n");
    open_source("src/main.f90", "m\n");
    next_text();
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    std::string opened;
    int answer = include("x.h", &opened);
    std::string text = next_text();
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(answer, kIncludeOpened);
    EXPECT_EQ(opened, path("src/x.h"));
    EXPECT_EQ(text, "beside");
}

TEST_F(SourceInput, IncludeDirectoriesAreSearchedInOrder) {
    write("one/y.h", "one\n");
    write("two/y.h", "two\n");
    write("two/z.h", "z\n");
    open_source("main.f90", "m\n");
    std::string one = path("one"), two = path("two") + "/";
    IncludeDirectory d2{nullptr, static_cast<std::uint32_t>(two.size()), two.c_str()};
    IncludeDirectory d1{&d2, static_cast<std::uint32_t>(one.size()), one.c_str()};
    context_.include_directories = &d1;
    next_text();
    std::string opened;
    EXPECT_EQ(include("y.h", &opened), kIncludeOpened);
    EXPECT_EQ(opened, one + "\\y.h");
    EXPECT_EQ(next_text(), "one");
    EXPECT_EQ(include("z.h", &opened), kIncludeOpened);
    EXPECT_EQ(opened, two + "z.h");
    EXPECT_EQ(include("none.h"), kIncludeNotFound);
    EXPECT_EQ(context_.include_depth, 2);
    EXPECT_EQ(next_text(), "z");
}

TEST_F(SourceInput, SelfIncludeIsRefusedAndReadingGoesOn) {
    open_source("self.f90", "a\nb\nc\n");
    EXPECT_EQ(next_text(), "a");
    EXPECT_EQ(include(source_), kIncludeRecursive);
    EXPECT_EQ(context_.include_depth, 0);
    EXPECT_EQ(next_text(), "b");
    EXPECT_EQ(next_text(), "c");
}

TEST_F(SourceInput, FileOpenFurtherUpIsRefused) {
    write("a.h", "x\n");
    open_source("main.f90", "m\n");
    next_text();
    std::string a;
    ASSERT_EQ(include("a.h", &a), kIncludeOpened);
    EXPECT_EQ(include(a), kIncludeRecursive);
    EXPECT_EQ(include("a.h"), kIncludeRecursive);   // found beside itself
    EXPECT_EQ(next_text(), "x");
}

TEST_F(SourceInput, SixteenLevelsOpenAndTheLimitOpensNothing) {
    for (int i = 1; i <= 17; ++i)
        write("n" + std::to_string(i) + ".h", "line " + std::to_string(i) + "\n");
    open_source("main.f90", "m\n");
    next_text();
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(include("n" + std::to_string(i) + ".h"), kIncludeOpened);
        EXPECT_EQ(context_.include_depth, i);
    }
    const char* out = "untouched";
    std::uint32_t length = 99;
    EXPECT_EQ(open_include_file("n17.h", &out, &length), kIncludeOpened);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(context_.include_depth, 16);
    EXPECT_EQ(next_text(), "line 16");
}

TEST_F(SourceInput, CandidatesMustBeRegularFiles) {
    write("d.h/inner", "x\n");
    EXPECT_EQ(open_for_reading(path("d.h").c_str()), nullptr);
    EXPECT_EQ(open_for_reading(path("missing").c_str()), nullptr);
    std::FILE* f = open_for_reading(path("d.h/inner").c_str());
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    open_source("main.f90", "m\n");
    EXPECT_EQ(include("d.h"), kIncludeNotFound);
}

TEST_F(SourceInput, LineDirectiveNameStandsForTheSource) {
    write("orig/o.h", "o\n");
    open_source("pre.f90", "m\n");
    std::string name = path("orig/orig.f");
    std::size_t size = offsetof(SourceFileEntry, name) + name.size() + 1;
    auto* e = static_cast<SourceFileEntry*>(permanent_alloc(size));
    e->name_length = static_cast<std::uint16_t>(name.size());
    std::memcpy(e->name, name.c_str(), name.size() + 1);
    set_source_name(e);
    EXPECT_EQ(std::string(context_.line_directive_name), name);
    next_text();
    std::string opened;
    EXPECT_EQ(include("o.h", &opened), kIncludeOpened);
    EXPECT_EQ(opened, path("orig/o.h"));
    EXPECT_EQ(include(name), kIncludeRecursive);
}

}  // namespace
}  // namespace rzq::driver
