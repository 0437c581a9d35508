// Coverage tables written by rzq_comp -Kcover: the assembler text and the
// object's .data words, symbols and relocations.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "back/bytes_test_util.h"
#include "driver/base/compiler_run_fixture.h"

namespace {

using rzq::back::testing_support::u16;
using rzq::back::testing_support::u32;

class CoverageTablesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // A subroutine over five lines with blocks that start lines 1, 3, 5, 6
    // and 7, and a one-line subroutine.
    void SetUp() override {
        CompilerRunFixture::SetUp();
        write("t.f90",
              "subroutine s(n)\n"
              "  integer :: n\n"
              "  n = n + 1\n"
              "  if (n > 3) then\n"
              "    n = 0\n"
              "  end if\n"
              "end subroutine\n"
              "subroutine one(a); a = 1.0; end subroutine\n");
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(CoverageTablesRun, TextTablesRowsCallsAndNames) {
    const auto r = run_compiler({"-Free", "-Kcover", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string& text = r.output;
    // Version 4.010 is 0x040a; the unit's name and file are $COV strings.
    EXPECT_NE(text.find("_rzv_cov__S_\tDD\t00000040aH\t; version\n"
                        "\tDD\tFLAT:$COV2\t; function name\n"
                        "\tDD\tFLAT:$COV1\t; file name\n"
                        "\tDD\t1, FLAT:$COV1\t; block1 (line:1)\n"
                        "\tDD\t3, FLAT:$COV1\t; block2 (line:3)\n"
                        "\tDD\t5, FLAT:$COV1\t; block3 (line:5)\n"
                        "\tDD\t6, FLAT:$COV1\t; block4 (line:6)\n"
                        "\tDD\t7, FLAT:$COV1\t; block5 (line:7)\n"
                        "\tDD\t0\t\t; end\n"),
              std::string::npos)
        << text;
    // A unit on one line: one row, 2 x 1 + 4 words.
    EXPECT_NE(text.find("_rzv_cov__ONE_\tDD\t00000040aH\t; version\n"
                        "\tDD\tFLAT:$COV4\t; function name\n"
                        "\tDD\tFLAT:$COV3\t; file name\n"
                        "\tDD\t8, FLAT:$COV3\t; block1 (line:8)\n"
                        "\tDD\t0\t\t; end\n"),
              std::string::npos)
        << text;
    // Each unit's phase writes its names once: the file name is one string
    // per phase however many rows name it.
    EXPECT_NE(text.find("_DATA\tSEGMENT PUBLIC 'DATA'\n$COV1\tDB\t\"t.f90\\0\"\n$COV2\tDB\t\"_S_\\0\"\n_DATA ENDS\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(count(text, "$COV3\tDB"), 1u);
    // One entrance call per entry, one block call per row.
    EXPECT_EQ(count(text, "\tcall\t__ncov_entrance\n"), 2u);
    EXPECT_EQ(count(text, "\tcall\t__ncov_block\n"), 6u);
}

// The object: each table a static .data symbol whose words are the
// version, three name addresses relocated against .data, the rows and 0.
TEST_F(CoverageTablesRun, ObjectTableWordsAndRelocations) {
    const auto r = run_compiler({"-Free", "-Kcover", "-nobjout", "t.f90", "t.obj"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string file = read("t.obj");
    const std::vector<std::uint8_t> b(file.begin(), file.end());
    ASSERT_GT(b.size(), 20u);
    // .data is the second section.
    const std::size_t h = 20 + 40;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&b[h]), 5), ".data");
    const std::uint32_t raw = u32(b, h + 20);
    std::vector<std::uint32_t> relocated;
    for (std::uint32_t i = 0; i < u16(b, h + 32); ++i) relocated.push_back(u32(b, u32(b, h + 24) + 10u * i));
    const std::uint32_t symbols = u32(b, 8), nsymbols = u32(b, 12);
    const std::size_t strings = symbols + 18u * nsymbols;
    auto symbol = [&](const std::string& name, std::uint32_t& value, std::uint8_t& storage_class) {
        for (std::uint32_t i = 0; i < nsymbols; i += 1 + b[symbols + 18u * i + 17]) {
            const std::size_t at = symbols + 18u * i;
            std::string n = u32(b, at) == 0 ? std::string(reinterpret_cast<const char*>(&b[strings + u32(b, at + 4)]))
                                            : std::string(reinterpret_cast<const char*>(&b[at]),
                                                          strnlen(reinterpret_cast<const char*>(&b[at]), 8));
            if (n == name && u16(b, at + 12) == 2) {
                value = u32(b, at + 8);
                storage_class = b[at + 16];
                return true;
            }
        }
        return false;
    };
    auto relocated_at = [&](std::uint32_t at) {
        for (std::uint32_t x : relocated)
            if (x == at) return true;
        return false;
    };
    // The text at a relocated word's .data address.
    auto named = [&](std::uint32_t at) { return std::string(reinterpret_cast<const char*>(&b[raw + u32(b, raw + at)])); };
    struct Case {
        const char* symbol;
        std::vector<std::uint32_t> lines;
        const char* name;
    } cases[] = {{"_rzv_cov__S_", {1, 3, 5, 6, 7}, "_S_"}, {"_rzv_cov__ONE_", {8}, "_ONE_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        std::uint32_t at = 0;
        std::uint8_t storage_class = 0;
        ASSERT_TRUE(symbol(c.symbol, at, storage_class));
        EXPECT_EQ(storage_class, 3);  // static
        EXPECT_EQ(at % 4, 0u);
        EXPECT_EQ(u32(b, raw + at), 0x40au);
        EXPECT_TRUE(relocated_at(at + 4));
        EXPECT_EQ(named(at + 4), c.name);
        EXPECT_TRUE(relocated_at(at + 8));
        EXPECT_EQ(named(at + 8), "t.f90");
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            const auto row = at + 12 + 8 * static_cast<std::uint32_t>(k);
            EXPECT_EQ(u32(b, raw + row), c.lines[k]);
            EXPECT_FALSE(relocated_at(row));
            EXPECT_TRUE(relocated_at(row + 4));
            EXPECT_EQ(named(row + 4), "t.f90");
        }
        // 2 x rows + 4 words, the last 0.
        const auto end = at + 4 * static_cast<std::uint32_t>(2 * c.lines.size() + 3);
        EXPECT_EQ(u32(b, raw + end), 0u);
        EXPECT_FALSE(relocated_at(end));
    }
}

}  // namespace
