// The global check (-Eg) through the built rzq_comp: definitions,
// references and COMMON blocks compared within a file and, through the
// global-check file, across compilations.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class GlobalCheckRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& name, const std::string& source) {
        write(name, source);
        return run_compiler({"-Free", "-Eg", "-ngcfile=g.col", name}).output;
    }
    bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(GlobalCheckRun, SecondDefinitionInAnotherFile) {
    EXPECT_FALSE(has(compile("a.f90", "subroutine s(x)\nend\n"), "rzq26"));
    const std::string out = compile("b.f90", "subroutine s(y)\nend\n");
    EXPECT_TRUE(has(out, "rzq2601i-w  \"b.f90\", line 1:")) << out;
    EXPECT_TRUE(has(out, "\"a.f90\", line 1.")) << out;
}

TEST_F(GlobalCheckRun, CommonBlocksAcrossFiles) {
    EXPECT_FALSE(has(compile("a.f90", "subroutine t\nreal a(10)\ncommon /c/ a\nend\n"), "rzq26"));
    std::string out = compile("b.f90", "subroutine u\nreal a(12)\ncommon /c/ a\nend\n");
    EXPECT_TRUE(has(out, "rzq2605i-w  \"b.f90\", line 3:")) << out;
    EXPECT_FALSE(has(compile("c.f90", "subroutine s\nend\n"), "rzq26"));
    out = compile("d.f90", "subroutine v\ncommon /s/ x\nend\n");
    EXPECT_TRUE(has(out, "rzq2604i-w  \"d.f90\", line 2:")) << out;
    // The same block twice in one file is compared with nothing.
    EXPECT_FALSE(has(compile("e.f90", "subroutine w\nreal a(4)\ncommon /q/ a\nend\n"
                                       "subroutine z\nreal a(5)\ncommon /q/ a\nend\n"),
                     "rzq26"));
}

TEST_F(GlobalCheckRun, ReferenceAgainstDefinitionInOneFile) {
    const std::string out =
        compile("a.f90", "real function f(x)\nf = x\nend\nprogram p\ny = f(1.0, 2.0)\nend\n");
    EXPECT_TRUE(has(out, "rzq2602i-w  \"a.f90\", line 5:")) << out;
    EXPECT_TRUE(has(out, "definition at line 1.")) << out;
}

TEST_F(GlobalCheckRun, RecompilingAFileKeepsTheFile) {
    const std::string source = "subroutine s(x)\nentry e(y)\nend\n";
    EXPECT_FALSE(has(compile("a.f90", source), "rzq26"));
    const auto size = std::filesystem::file_size(dir_ / "g.col");
    EXPECT_FALSE(has(compile("a.f90", source), "rzq26"));
    EXPECT_EQ(std::filesystem::file_size(dir_ / "g.col"), size);
}

TEST_F(GlobalCheckRun, EntryPointsAreDefinitions) {
    const std::string source = "subroutine s\nreturn\nentry e\nend\n";
    EXPECT_FALSE(has(compile("a.f90", source), "rzq26"));
    // Compiled again, the file's own ENTRY point replaces the one it had.
    const auto size = std::filesystem::file_size(dir_ / "g.col");
    EXPECT_FALSE(has(compile("a.f90", source), "rzq26"));
    EXPECT_EQ(std::filesystem::file_size(dir_ / "g.col"), size);
    std::string out = compile("b.f90", "program p\ncall e(1.0)\nend\n");
    EXPECT_TRUE(has(out, "rzq2602i-w  \"b.f90\", line 2:")) << out;
    out = compile("c.f90", "subroutine e\nend\n");
    EXPECT_TRUE(has(out, "rzq2601i-w  \"c.f90\", line 1:")) << out;
    EXPECT_TRUE(has(out, "\"a.f90\", line 3.")) << out;
}

TEST_F(GlobalCheckRun, DamagedFileIsReported) {
    write("g.col", "not a global check file");
    EXPECT_TRUE(has(compile("a.f90", "subroutine s(x)\nend\n"), "rzq2624i-w"));
}

// A record whose words contradict each other is damage, not a definition.
TEST_F(GlobalCheckRun, ContradictoryRecordIsReported) {
    struct Case {
        const char* definition;
        const char* reference;
        std::size_t word;   // byte offset of the first record's word
        std::uint32_t value;
        bool set_bits;      // or the value into the word, else replace it
    };
    const Case cases[] = {
        {"real function f(x)\nf = x\nend\n", "program p\ny = f(1.0)\nend\n", 24, 0x400, true},  // also a subroutine
        {"subroutine s(x)\nend\n", "program p\ncall s(1.0, 2.0)\nend\n", 16, 0, false},       // line 0
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "g.col");
        EXPECT_FALSE(has(compile("a.f90", c.definition), "rzq26"));
        std::string bytes = read("g.col");
        ASSERT_GT(bytes.size(), c.word + 4);
        std::uint32_t v = c.value;
        if (c.set_bits)
            for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[c.word + i])) << (8 * i);
        for (int i = 0; i < 4; ++i) bytes[c.word + i] = static_cast<char>(v >> (8 * i));
        write("g.col", bytes);
        const std::string out = compile("b.f90", c.reference);
        EXPECT_TRUE(has(out, "rzq2624i-w")) << out;
        EXPECT_FALSE(has(out, "rzq0101")) << out;
    }
}

}  // namespace
