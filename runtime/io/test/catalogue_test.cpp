// The message catalogue, the case conversion and the error control table.
#include "catalogue.h"
#include "error_table.h"
#include "runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The printed text of a record with the given insert texts: fragments and
// inserts joined, converted as a message text, first letter capitalised.
std::string printed(std::int32_t number, const std::vector<std::string> &inserts)
{
    const rzv::MessageRecord *r = rzv_etxt(number);
    if (!r || !r->fragment[0])
        return "<none>";
    std::string line;
    std::size_t total = 0;
    for (int f = 0; f < 6 && r->fragment[f]; ++f) {
        line.append(r->fragment[f], r->fragment_length[f]);
        total += r->fragment_length[f];
        if (f < r->insert_count)
            line += f < static_cast<int>(inserts.size()) ? inserts[f] : std::string();
    }
    EXPECT_EQ(total, r->total_length) << number;
    std::int32_t n = static_cast<std::int32_t>(line.size());
    rzv_ecnv(line.data(), &n, rzv::convert_lower);
    line.resize(static_cast<std::size_t>(n));
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z')
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
    return line;
}

struct TextCase {
    std::int32_t number;
    std::vector<std::string> inserts;
    const char *expected;
};

TEST(IoCoreCatalogue, RecordsPrintTheirTexts)
{
    const TextCase cases[] = {
        {21, {" 5"}, "An endfile record was detected in a READ statement (unit= 5)."},
        // Inserts outside marked parts lose their capitals, %K ones keep them.
        {22, {"ABC ", "7"}, "Abc unit=7)."},
        {201, {"SIN"}, "In SIN intrinsic function, argument number must exceed 1."},
        {1562, {"S", "1:2"}, "The substring ( S(1:2) ) has length zero."},
        {9, {"12"}, "The total size of qtx array is 12b."},
        {1042, {"4"}, "The value specified in the environment variable PARALLEL and OMP_NUM_THREADS are "
                      "different when the environment variable RUVI_FASTOMP is TRUE. The value 4 is used "
                      "as the value specified in the environment variable."},
        {1570, {"X", "F", "1", "2"},
         "For dummy argument x , rank of assumed-shape array must be the same as the actual argument in "
         "'F' (actual argument :1, dummy argument :2)."},
        {1573, {"!"}, "The value of the incrementation parameter is zero!"},
        {189, {"NL", " 5"}, "NAMELIST NL is invalid (unit= 5)."},
        {1364, {"1.0"},
         "In DTAND(dx) or TAND(dx) or DCOTAND(dx) or COTAND(dx), DABS(dx).ge.2.03e+17 (dx=1.0)."},
        {1402, {"X"}, "In QSIND(qx) or SIND(qx) or QCOSD(qx) or COSD(qx), QABS(qx).ge.2**62*180 (qx=x)."},
        {62, {"12"}, "An unformatted I/O statement cannot be executed for a terminal device (unit=12)."},
        {909, {}, "An invalid run-time option was detected."},
        {17, {}, "The variable of an assigned GO TO statement does not hold the label of a branch target "
                 "statement assigned to it by an ASSIGN statement."},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(printed(c.number, c.inserts), c.expected) << c.number;
}

TEST(IoCoreCatalogue, NumbersWithoutRecordsOrTexts)
{
    for (std::int32_t n : {-5, 0, 1, 2, 19, 20, 33, 40, 109, 258, 350, 923, 999, 1899, 1900, 5000})
        EXPECT_EQ(rzv_etxt(n), nullptr) << n;
    // Records without text: in a range, no fragment.
    for (std::int32_t n : {23, 41, 90, 101, 160, 179, 290, 305, 325, 328, 907, 914, 920, 1051, 1231}) {
        const rzv::MessageRecord *r = rzv_etxt(n);
        ASSERT_NE(r, nullptr) << n;
        EXPECT_EQ(r->fragment[0], nullptr) << n;
    }
    const rzv::MessageRecord *r = rzv_etxt(21);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->insert_count, 1);
    ASSERT_NE(r->fragment[1], nullptr);
    EXPECT_EQ(std::string(r->fragment[1], r->fragment_length[1]), ").");
    EXPECT_EQ(r->fragment[2], nullptr);
}

struct ConvertCase {
    const char *stored;
    std::int32_t mode;
    std::uint8_t no_message_id;
    const char *expected;
};

TEST(IoCoreCatalogue, CaseConversion)
{
    const ConvertCase cases[] = {
        {"RZV0021I-S AN \xffREAD\xff X", rzv::convert_message, 0, "rzv0021i-s An READ x"},
        {"RZV0031I-E LINE 120-2 THE END", rzv::convert_message, 0, "rzv0031i-e line 120-2 The end"},
        {"RZV0031I-E LINE 7 \xff" "ABC\xff", rzv::convert_message, 0, "rzv0031i-e line 7 ABC"},
        {"THE END OF \xff" "FILE\xff", rzv::convert_message, 1, "The end of FILE"},
        {"ERROR SUMMARY \xff(Fortran)\xff", rzv::convert_lower, 0, "error summary (Fortran)"},
        {"\xff\xff", rzv::convert_lower, 0, ""},
    };
    for (const ConvertCase &c : cases) {
        std::string text = c.stored;
        std::int32_t n = static_cast<std::int32_t>(text.size());
        std::uint8_t saved = rzv_lca.no_message_id;
        rzv_lca.no_message_id = c.no_message_id;
        rzv_ecnv(text.data(), &n, c.mode);
        rzv_lca.no_message_id = saved;
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(n)), c.expected) << c.stored;
    }
}

TEST(IoCoreErrorTable, EntriesAndRanges)
{
    EXPECT_EQ(rzv_eitm(999), rzv::no_entry);
    for (std::int32_t n : {0, 2, 351, 900, 923, 1007, 1652})
        EXPECT_EQ(rzv_eitm(n), rzv::no_entry) << n;
    struct Expect {
        std::int32_t number;
        std::uint8_t stop, print, flags;
        std::int16_t level;
    };
    const Expect expect[] = {
        {3, 1, 1, 0x40, 12},     {19, 1, 1, 0x40, 16},    {21, 1, 1, 0x42, 12},   {31, 10, 5, 0x42, 8},
        {96, 0, 0, 0x02, 4},     {150, 0, 10, 0x40, 4},   {173, 0, 5, 0x4a, 4},   {305, 0, 255, 0x42, 4},
        {350, 10, 5, 0x42, 8},   {1002, 0, 5, 0x42, 0},   {1016, 1, 1, 0x40, 16}, {1419, 1, 1, 0x42, 12},
        {1572, 1, 1, 0x62, 12},  {1651, 0, 255, 0x02, 4},
    };
    for (const Expect &x : expect) {
        rzv::ErrorEntry *e = rzv_eitm(x.number);
        ASSERT_NE(e, rzv::no_entry) << x.number;
        EXPECT_EQ(e->stop_limit, x.stop) << x.number;
        EXPECT_EQ(e->print_limit, x.print) << x.number;
        EXPECT_EQ(e->flags, x.flags) << x.number;
        EXPECT_EQ(e->level, x.level) << x.number;
        EXPECT_EQ(e->count, 0) << x.number;
        EXPECT_EQ(e->user_exit, rzv::no_user_exit) << x.number;
    }
    // 18 ranges; an entry lies 12 * (number - first + 1) bytes after its
    // range's header.
    const std::int32_t firsts[] = {3,    1001, 1016, 1031, 1051, 1071, 1111, 1141, 1161,
                                   1181, 1201, 1231, 1301, 1351, 1551, 1561, 1581, 1651};
    rzv::ErrorRange *const *t = rzv_egtb();
    for (std::int32_t first : firsts) {
        ASSERT_NE(*t, nullptr);
        EXPECT_EQ((*t)->first, first);
        EXPECT_EQ((*t)->count, (*t)->last - (*t)->first + 1);
        ++t;
    }
    EXPECT_EQ(*t, nullptr);
    rzv::ErrorRange *r = rzv_etbl(1002);
    EXPECT_EQ(reinterpret_cast<char *>(rzv_eitm(1002)), reinterpret_cast<char *>(r) + 24);
    EXPECT_EQ(rzv_etbl(1007), rzv::no_range);
}

} // namespace
