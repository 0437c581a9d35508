// One table of FORMATs both ways: each case's text goes through the
// FORMAT-text interpreter and its byte code (as the compiler writes it)
// through the byte-code interpreter; both must write the same records.
#include "child.h"
#include "format_statement.h"
#include "rzv/format_code.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rzv;

const std::int32_t ints[] = {1, 2, 3, 4, -12, 255, 5, 8, 42, 0};
const float reals[] = {3.14159f, 1234.56f, 0.5f, 1.5f, -0.5f};
const char chars[] = "abcdeXworld";

Item int4(int i) { return {type_int4, 4, &ints[i]}; }
Item real4(int i) { return {type_real4, 4, &reals[i]}; }
Item text(int at, int n) { return {type_character, n, chars + at}; }

struct Case {
    const char *text;
    std::vector<std::uint8_t> bytes;
    std::vector<Item> items;
    const char *output;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        {"(I5,F8.3,E12.4)", {1, 6, 5, 8, 8, 3, 9, 12, 4, 4}, {int4(8), real4(0), real4(1)},
         "   42   3.142  0.1235e+04\n"},
        {"('HELLO',1X,A)", {1, 32, 0, 5, 'H', 'E', 'L', 'L', 'O', 41, 0, 1, 22, 0, 4}, {text(6, 5)},
         "HELLO world\n"},
        {"(5HHELLO,1X,A)", {1, 31, 0, 5, 'H', 'E', 'L', 'L', 'O', 41, 0, 1, 22, 0, 4}, {text(6, 5)},
         "HELLO world\n"},
        {"(I0,1X,F0.2)", {1, 6, 0, 41, 0, 1, 8, 0, 2, 4}, {int4(4), real4(2)}, "-12 .50\n"},
        {"(F0.2,1X,F0.2,1X,I0,1X,I0)", {1, 8, 0, 2, 41, 0, 1, 8, 0, 2, 41, 0, 1, 6, 0, 41, 0, 1, 6, 0, 4},
         {real4(0), real4(4), int4(9), int4(5)}, "3.14 -.50 0 255\n"},
        {"(A5,T2,A1)", {1, 59, 0, 5, 36, 0, 2, 59, 0, 1, 4}, {text(0, 5), text(5, 1)}, "aXcde\n"},
        {"(TR3,A1,TL2,A1)", {1, 39, 0, 3, 59, 0, 1, 38, 0, 2, 59, 0, 1, 4}, {text(5, 1), text(0, 1)}, "  aX\n"},
        {"(I3,T10,I2)", {1, 6, 3, 36, 0, 10, 6, 2, 4}, {int4(0), int4(1)}, "  1       2\n"},
        {"(I2/I2)", {1, 6, 2, 42, 6, 2, 4}, {int4(0), int4(1)}, " 1\n 2\n"},
        {"(2(I2,'-'))", {1, 60, 0, 2, 6, 2, 32, 0, 1, '-', 3, 4}, {int4(0), int4(1)}, " 1- 2-\n"},
        {"(I3)", {1, 6, 3, 4}, {int4(0), int4(1), int4(2)}, "  1\n  2\n  3\n"},
        {"(I2,(I3))", {1, 6, 2, 60, 0, 1, 6, 3, 3, 4}, {int4(0), int4(1), int4(2), int4(3)},
         " 1  2\n  3\n  4\n"},
        {"(I2,:,'x')", {1, 6, 2, 43, 32, 0, 1, 'x', 4}, {int4(0)}, " 1\n"},
        {"(I2,'x')", {1, 6, 2, 32, 0, 1, 'x', 4}, {int4(0)}, " 1x\n"},
        {"(3I2)", {1, 61, 0, 3, 6, 2, 4}, {int4(0), int4(1), int4(2), int4(3)}, " 1 2 3\n 4\n"},
        {"(2(3(I1)),'|')", {1, 60, 0, 2, 60, 0, 3, 6, 1, 3, 3, 32, 0, 1, '|', 4},
         {int4(0), int4(1), int4(2), int4(3), int4(0), int4(1), int4(2)}, "123412|\n3\n"},
        {"(SP,I3,SS,I3)", {1, 45, 6, 3, 46, 6, 3, 4}, {int4(6), int4(7)}, " +5  8\n"},
        {"(Z0,1X,B0,1X,O0)", {1, 68, 0, 41, 0, 1, 66, 0, 41, 0, 1, 67, 0, 4}, {int4(5), int4(6), int4(7)},
         "ff 101 10\n"},
        {"(2P,F8.2)", {1, 47, 0, 2, 8, 8, 2, 4}, {real4(3)}, "  150.00\n"},
        {"(I5.3,I3)", {1, 7, 5, 3, 6, 3, 4}, {int4(8), int4(4)}, "  042-12\n"},
    };
    return table;
}

std::string write(const Case &c, bool as_text)
{
    return run_format(as_text ? static_cast<const void *>(c.text) : c.bytes.data(), as_text, c.items).out;
}

TEST(FormatGolden, ByteCodeUsesOnlyCompiledCodesAndEndsWithTheFinalParenthesis)
{
    for (const Case &c : cases()) {
        const std::vector<std::uint8_t> &b = c.bytes;
        std::size_t at = 0;
        ASSERT_EQ(b[0], fmt::code_start) << c.text;
        while (at < b.size()) {
            ASSERT_TRUE(fmt::is_compiled_code(b[at])) << c.text << " at " << at;
            std::uint32_t size = fmt::item_size(&b[at]);
            ASSERT_GT(size, 0u);
            at += size;
        }
        EXPECT_EQ(at, b.size()) << c.text;
        EXPECT_EQ(b.back(), fmt::code_end) << c.text;
    }
}

TEST(FormatGolden, TextAndByteCodeWriteTheSameRecords)
{
    for (const Case &c : cases()) {
        EXPECT_EQ(write(c, true), c.output) << "text " << c.text;
        EXPECT_EQ(write(c, false), c.output) << "byte code of " << c.text;
    }
}

TEST(FormatCodeTable, OperandsMasksAndCodesOutsideTheByteCode)
{
    struct Row {
        std::uint8_t code, operands, mask;
        bool compiled, data;
    };
    const Row rows[] = {
        {fmt::code_group, 1, 0, true, false},
        {fmt::code_group_wide, 2, 0, true, false},
        {fmt::code_I, 1, fmt::kind_integer, true, true},
        {fmt::code_E_e, 3, fmt::kind_real, true, true},
        {fmt::code_A_wide, 2, fmt::kinds_any, true, true},
        {fmt::code_string, fmt::operands_string, 0, true, false},
        {fmt::code_national_1, fmt::operands_national, fmt::kind_national, true, true},
        {fmt::code_Q_count, 2, fmt::kinds_q, true, true},
        {fmt::code_G_0, 0, fmt::kinds_any, true, true},
        {fmt::code_backslash, 0, 0, true, false},
        {62, 0, fmt::kind_real, false, false},
    };
    for (const Row &r : rows) {
        const fmt::FormatCodeInfo &i = fmt::code_info(r.code);
        EXPECT_EQ(i.operands, r.operands) << int(r.code);
        EXPECT_EQ(i.mask, r.mask) << int(r.code);
        EXPECT_EQ(fmt::is_compiled_code(r.code), r.compiled) << int(r.code);
        EXPECT_EQ(fmt::is_data_code(r.code), r.data) << int(r.code);
    }
    for (std::uint8_t code : {0, 27, 30, 33, 37, 51, 52, 53, 54, 63, 64, 65, 91, 127, 255})
        EXPECT_FALSE(fmt::is_compiled_code(code)) << int(code);
}

} // namespace
