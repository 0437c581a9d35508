// The blank-padded CHARACTER moves.
#include "intrinsic_lib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FuncCharacterMove, PadsCutsAndCopiesForward)
{
    struct Case {
        const char *source;
        std::int32_t destination_length, source_length;
        const char *expected;
    } cases[] = {
        {"abc", 6, 3, "abc   "},
        {"abcdef", 4, 6, "abcd"},
        {"xyz", 3, 3, "xyz"},
        {"xyz", 3, 0, "   "},
        {"xyz", 3, -2, "   "},
    };
    for (const Case &c : cases)
        for (auto move : {f_cmove, f_scmov}) {
            char d[8] = "#######";
            move(d, c.source, c.destination_length, c.source_length);
            EXPECT_EQ(std::string(d, static_cast<std::size_t>(c.destination_length)), c.expected) << c.source;
            EXPECT_EQ(d[c.destination_length], '#');
        }
    // An overlapping move runs from the first byte to the last.
    char s[] = "abcdef";
    f_cmove(s + 1, s, 4, 4);
    EXPECT_STREQ(s, "aaaaaf");
    char none[] = "q";
    f_cmove(none, "z", 0, 1);
    EXPECT_STREQ(none, "q");
}

TEST(FuncCharacterCompare, PadsTheShorterWithBlanks)
{
    struct Case {
        const char *a, *b;
        std::int32_t la, lb, expected;
    } cases[] = {
        {"ab", "ab  ", 2, 4, 0},
        {"ab", "abc", 2, 3, ' ' - 'c'},
        {"abc", "ab", 3, 2, 'c' - ' '},
        {"apple", "apric", 5, 5, 'p' - 'r'},
        {"a\x01", "a", 2, 1, 1 - ' '},
        {"\xff", "a", 1, 1, 0xff - 'a'},
        {"", "", 0, 0, 0},
        {"x", "   ", 0, 3, 0},
        {"x", "q", -1, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f_ccomp(c.a, c.b, c.la, c.lb), c.expected) << c.a << " " << c.b;
}

} // namespace
