// The blank-padded CHARACTER moves and the character intrinsics.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

#include <gtest/gtest.h>

#include <cstring>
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

namespace {

using FuncCharacter = MonitorFixture;

std::string adjusted(void (*f)(char *, std::int32_t, const char *, std::int32_t), const std::string &s)
{
    char r[16] = "###############";
    const auto n = static_cast<std::int32_t>(s.size());
    f(r, n, s.data(), n);
    EXPECT_EQ(r[n], '#');
    return std::string(r, s.size());
}

TEST(FuncCharacterAdjust, MovesTheBlanksToTheOtherEnd)
{
    struct Case {
        const char *source, *left, *right;
    } cases[] = {
        {"  ab", "ab  ", "  ab"}, {"ab  ", "ab  ", "  ab"}, {" a b ", "a b  ", "  a b"},
        {"   ", "   ", "   "},   {"abc", "abc", "abc"},     {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(adjusted(f_ajstl, c.source), c.left) << c.source;
        EXPECT_EQ(adjusted(f_ajstr, c.source), c.right) << c.source;
    }
    // In place.
    char s[] = "  xy ";
    f_ajstl(s, 5, s, 5);
    EXPECT_STREQ(s, "xy   ");
    f_ajstr(s, 5, s, 5);
    EXPECT_STREQ(s, "   xy");
}

TEST(FuncCharacterIndex, ForwardBackwardAndEmpty)
{
    struct Case {
        const char *s, *sub;
        std::int32_t forward, backward;
    } cases[] = {
        {"banana", "an", 2, 4}, {"banana", "", 1, 7}, {"banana", "x", 0, 0}, {"ab", "abc", 0, 0},
        {"aaa", "aa", 1, 2},    {"", "", 1, 1},       {"abab", "abab", 1, 1},
    };
    const std::int32_t yes = 1, no = 0;
    const std::int32_t present = 1, absent = 0;
    const std::uint8_t l4 = 16, l1 = 15;
    const std::uint8_t true1 = 1;
    for (const Case &c : cases) {
        const auto ls = static_cast<std::int32_t>(std::strlen(c.s));
        const auto lsub = static_cast<std::int32_t>(std::strlen(c.sub));
        EXPECT_EQ(f_index(c.s, c.sub, ls, lsub), c.forward) << c.s << " " << c.sub;
        EXPECT_EQ(f_indexj(c.s, c.sub, ls, lsub), c.forward);
        EXPECT_EQ(f_indexa(c.s, c.sub, &no, ls, lsub), c.forward);
        EXPECT_EQ(f_indexa(c.s, c.sub, nullptr, ls, lsub), c.forward);
        EXPECT_EQ(f_indexa(c.s, c.sub, &yes, ls, lsub), c.backward) << c.s << " " << c.sub;
        EXPECT_EQ(f_indxaj(c.s, c.sub, &yes, ls, lsub), c.backward);
        EXPECT_EQ(f_indexo(c.s, c.sub, &yes, &present, &l4, ls, lsub), c.backward);
        EXPECT_EQ(f_indexo(c.s, c.sub, &yes, &absent, &l4, ls, lsub), c.forward);
        EXPECT_EQ(f_indxoj(c.s, c.sub, &true1, &present, &l1, ls, lsub), c.backward);
    }
}

TEST(FuncCharacterSearch, ScanAndVerify)
{
    struct Case {
        const char *s, *set;
        std::int32_t scan, scan_back, verify, verify_back;
    } cases[] = {
        {"fortran", "tr", 3, 5, 1, 7}, {"aab", "a", 1, 2, 3, 3}, {"abc", "", 0, 0, 1, 3},
        {"", "abc", 0, 0, 0, 0},       {"aaa", "a", 1, 3, 0, 0},
    };
    const std::int32_t present = 1;
    const std::uint8_t l4 = 16, l8 = 26, l2 = 25;
    const std::int32_t no = 0;
    const std::int64_t yes8 = std::int64_t{1} << 40;  // only the high word set
    const std::int16_t yes2 = 1;
    for (const Case &c : cases) {
        const auto ls = static_cast<std::int32_t>(std::strlen(c.s));
        const auto lset = static_cast<std::int32_t>(std::strlen(c.set));
        EXPECT_EQ(f_scan(c.s, c.set, &no, &present, &l4, ls, lset), c.scan) << c.s << " " << c.set;
        EXPECT_EQ(f_scanj(c.s, c.set, &yes8, &present, &l8, ls, lset), c.scan_back) << c.s << " " << c.set;
        EXPECT_EQ(f_verfy(c.s, c.set, &no, &present, &l4, ls, lset), c.verify) << c.s << " " << c.set;
        EXPECT_EQ(f_verfyj(c.s, c.set, &yes2, &present, &l2, ls, lset), c.verify_back) << c.s << " " << c.set;
    }
}

TEST(FuncCharacterLength, LenAndLenTrim)
{
    EXPECT_EQ(f_lena("abc", 3), 3);
    EXPECT_EQ(f_lenaj("abc", 0), 0);
    EXPECT_EQ(f_lntrm("   ", 3), 0);
    EXPECT_EQ(f_lntrm("a b  ", 5), 3);
    EXPECT_EQ(f_lntrmj(" ab", 3), 3);
    EXPECT_EQ(f_lntrm("x", -1), 0);
}

TEST(FuncCharacterTrim, StoresTheTextAndItsLength)
{
    struct Case {
        const char *source;
        std::int32_t trim, charnb;
    } cases[] = {{"ab  ", 2, 2}, {"   ", 0, 1}, {"", 0, 0}, {" a", 2, 2}};
    for (const Case &c : cases)
        for (bool charnb : {false, true}) {
            char r[8] = "#######";
            std::int32_t length = -5;
            void *block[4] = {r, &length, const_cast<char *>(c.source),
                              reinterpret_cast<void *>(static_cast<std::intptr_t>(std::strlen(c.source)))};
            (charnb ? zc_charnb : f_trim)(block);
            const std::int32_t want = charnb ? c.charnb : c.trim;
            EXPECT_EQ(length, want) << c.source;
            EXPECT_EQ(std::string(r, static_cast<std::size_t>(want)), std::string(c.source, static_cast<std::size_t>(want)));
            EXPECT_EQ(r[want], '#');
        }
}

TEST_F(FuncCharacter, RepeatCopiesOrReportsANegativeCount)
{
    auto repeat = [](const char *s, std::int32_t copies) {
        char r[16] = "###############";
        const auto n = static_cast<std::intptr_t>(std::strlen(s));
        void *block[5] = {r, reinterpret_cast<void *>(n * (copies > 0 ? copies : 0)), const_cast<char *>(s), &copies,
                          reinterpret_cast<void *>(n)};
        f_rpeat(block);
        return std::string(r);
    };
    EXPECT_EQ(repeat("ab", 3), "ababab#########");
    EXPECT_EQ(repeat("ab", 0), "###############");
    EXPECT_EQ(repeat("", 4), "###############");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(repeat("ab", -1), "###############");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1392);
    EXPECT_EQ(reports[0].insert_count, 0);
}

TEST_F(FuncCharacter, RepeatReportsALengthThatWraps)
{
    // LEN 4 * NCOPIES 2**30 wraps to 0 and 4 * (2**29 + 1) to 4 in 32 bits.
    for (std::int32_t copies : {1 << 30, (1 << 29) + 1}) {
        char r[8] = "#######";
        std::int32_t count = copies;
        void *block[5] = {r, reinterpret_cast<void *>(static_cast<std::intptr_t>(static_cast<std::uint32_t>(copies) * 4u)),
                          const_cast<char *>("abcd"), &count, reinterpret_cast<void *>(static_cast<std::intptr_t>(4))};
        reports.clear();
        f_rpeat(block);
        EXPECT_EQ(std::string(r), "#######");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, 912);
    }
}

TEST_F(FuncCharacter, LexicalComparisons)
{
    struct Case {
        const char *a, *b;
        bool ge, gt, le, lt;
    } cases[] = {
        {"", "", true, false, true, false},    {"ab", "ab ", true, false, true, false},
        {"b", "a", true, true, false, false},  {"a", "b", false, false, true, true},
        {"ab", "abc", false, false, true, true}, {"a\x01", "a", false, false, true, true},
        {"", " ", true, false, true, false},
    };
    for (const Case &c : cases) {
        const auto la = static_cast<std::int32_t>(std::strlen(c.a));
        const auto lb = static_cast<std::int32_t>(std::strlen(c.b));
        EXPECT_EQ(f_lgea(c.a, c.b, la, lb), c.ge) << c.a << "|" << c.b;
        EXPECT_EQ(f_lgta(c.a, c.b, la, lb), c.gt) << c.a << "|" << c.b;
        EXPECT_EQ(f_llea(c.a, c.b, la, lb), c.le) << c.a << "|" << c.b;
        EXPECT_EQ(f_llta(c.a, c.b, la, lb), c.lt) << c.a << "|" << c.b;
        EXPECT_EQ(f_lgea8(c.a, c.b, la, lb), c.ge ? 1 : 0);
        EXPECT_EQ(f_lgta8(c.a, c.b, la, lb), c.gt ? 1 : 0);
        EXPECT_EQ(f_llea8(c.a, c.b, la, lb), c.le ? 1 : 0);
        EXPECT_EQ(f_llta8(c.a, c.b, la, lb), c.lt ? 1 : 0);
    }
    EXPECT_EQ(rzv_fasc("abc", "ab", 3, 2, "LGE    "), 'c' - ' ');
    EXPECT_EQ(rzv_fasc("ab", "ab\x01", 2, 3, "LGE    "), ' ' - 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncCharacter, NonAsciiBytesAreReportedAndReplaced)
{
    // Uncorrected: the byte compares as 26.
    EXPECT_TRUE(f_lgea("\xc8", "\x1a", 1, 1));
    EXPECT_FALSE(f_lgta("\xc8", "\x1a", 1, 1));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 256);
    ASSERT_EQ(reports[0].texts.size(), 1u);
    EXPECT_EQ(reports[0].texts[0], "LGE");
    EXPECT_EQ(reports[1].texts[0], "LGT");
    // Corrected: the first correction is still outside ASCII and is reported
    // again; the second ('z') is used.
    reports.clear();
    int round = 0;
    on_report = [&](const Report &r) {
        *static_cast<unsigned char *>(r.arg1) = round++ == 0 ? 0xf0 : 'z';
        return true;
    };
    EXPECT_TRUE(f_llta("a\xc8", "b", 2, 1));
    EXPECT_TRUE(reports.empty());  // the first difference decides before the byte is met
    EXPECT_TRUE(f_lgta("a\xc8", "ay", 2, 2));
    EXPECT_EQ(reports.size(), 2u);
    on_report = nullptr;
}

TEST(FuncCharacterCode, CharAndIchar)
{
    char c = '#';
    const std::int32_t i = 0x141;
    f_chara(&c, 1, &i);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(f_ichara("\xc8", 1), 200);
    EXPECT_EQ(f_jchara("a", 1), 97);
}

} // namespace
