// Service routines called as compiled code calls them: arguments by
// address, CHARACTER lengths after the other arguments.
#include "calendar.h"
#include "child.h"
#include "runtime.h"
#include "unit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" {
RZV_CDECL void ctime_(char *result, std::int32_t length, const std::int32_t *stime);
RZV_CDECL float rand_(const std::int32_t *iflag);
RZV_CDECL double drand_(const std::int32_t *iflag);
RZV_CDECL std::int32_t irand_(const std::int32_t *iflag);
RZV_CDECL float ran_(std::int32_t *iseed);
RZV_CDECL float zc_rnd();
RZV_CDECL float zc_rands(const float *seed);
RZV_CDECL void ibtod_(char *dst, const std::int32_t *i);
RZV_CDECL std::int32_t rindex_(const char *s, const char *sub, std::int32_t length, std::int32_t sub_length);
RZV_CDECL std::int32_t lnblnk_(const char *s, std::int32_t length);
RZV_CDECL void qsort_(void *array, const std::int32_t *n, const std::int32_t *size,
                      std::int32_t(RZV_CDECL *compar)(const void *, const void *));
RZV_CDECL void bis_(const std::int32_t *ibit, std::int32_t *word);
RZV_CDECL std::int32_t bit_(const std::int32_t *ibit, std::int32_t *word);
RZV_CDECL void setbit_(const std::int32_t *ibit, std::int32_t *word, const std::int32_t *value);
RZV_CDECL std::int16_t short_(const std::int32_t *i);
RZV_CDECL std::int32_t stat_(const char *name, std::int32_t *statb, std::int32_t length);
RZV_CDECL std::int32_t access_(const char *name, const char *mode, std::int32_t nl, std::int32_t ml);
RZV_CDECL std::int32_t chmod_(const char *name, const char *mode, std::int32_t nl, std::int32_t ml);
RZV_CDECL std::int32_t rename_(const char *from, const char *to, std::int32_t fl, std::int32_t tl);
RZV_CDECL std::int32_t unlink_(const char *name, std::int32_t length);
RZV_CDECL std::int32_t zc_iosmsg(const std::int32_t *iostat, char *text, std::int32_t length);
RZV_CDECL void getarg_(const std::int32_t *n, char *arg, std::int32_t length);
RZV_CDECL void getparm_(std::int32_t *count, char *text, std::int32_t length);
RZV_CDECL void zc_getenv(const char *name, char *value, std::int32_t nl, std::int32_t vl);
RZV_CDECL std::int32_t getcwd_(char *dir, std::int32_t length);
RZV_CDECL void errset_(const std::int32_t *ierno, const std::int32_t *inoal, const std::int32_t *inomes,
                       const std::int32_t *itrace, const std::int32_t *iusadr, const std::int32_t *irange);
RZV_CDECL void errsav_(const std::int32_t *ierno, std::uint8_t *save);
RZV_CDECL void errstr_(const std::int32_t *ierno, const std::uint8_t *save);
RZV_CDECL void zc_prompt(const char *text, std::int32_t length);
RZV_CDECL std::int32_t rzv_iedp();
}

namespace {

TEST(IoServicesCalendar, BrokenDownTimes)
{
    struct Case {
        std::int32_t seconds;
        std::int32_t year, month, day, weekday, year_day, hour;
    };
    const Case cases[] = {
        {0, 1970, 1, 1, 4, 0, 0},
        {951825600, 2000, 2, 29, 2, 59, 12},
        {-1, 1969, 12, 31, 3, 364, 23},
        // Past the end of 2037: leap years are computed.
        {2147483647, 2038, 1, 19, 2, 18, 3},
        {2114380800, 2037, 1, 1, 4, 0, 0},
    };
    for (const Case &c : cases) {
        rzv::BrokenDownTime b = rzv::utc_broken_down(c.seconds);
        EXPECT_EQ(b.year, c.year) << c.seconds;
        EXPECT_EQ(b.month, c.month) << c.seconds;
        EXPECT_EQ(b.day, c.day) << c.seconds;
        EXPECT_EQ(b.weekday, c.weekday) << c.seconds;
        EXPECT_EQ(b.year_day, c.year_day) << c.seconds;
        EXPECT_EQ(b.hour, c.hour) << c.seconds;
    }
    EXPECT_TRUE(rzv::is_leap_year(2000));
    EXPECT_FALSE(rzv::is_leap_year(2100));
    EXPECT_EQ(rzv::days_since_1970(2038, 1, 19), 24855);
    EXPECT_EQ(rzv::days_since_1970(1969, 12, 31), -1);
}

TEST(IoServicesCalendar, ClockTextInUtc)
{
    ChildResult r = run_child([] {
        setenv("TZ", "UTC", 1);
        char result[30];
        std::int32_t zero = 0;
        ctime_(result, 30, &zero);
        std::fwrite(result, 1, 30, stdout);
        ctime_(result, 10, &zero);
        std::fwrite(result, 1, 10, stdout);
    });
    EXPECT_EQ(r.out, "Thu Jan 01 00:00:00 1970      Thu Jan 01");
}

TEST(IoServicesRandom, Sequences)
{
    ChildResult r = run_child([] {
        std::int32_t one = 1, zero = 0, minus7 = -7, seven = 7, seed = 0;
        std::int32_t first = irand_(&one);
        std::int32_t second = irand_(&zero);
        std::printf("%d %d ", first, second);
        float f = rand_(&one);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        std::printf("%08x %.16g ", bits, drand_(&one));
        float a = rand_(&minus7);
        float c = rand_(&seven);
        std::printf("%d ", a == c);
        float g = ran_(&seed);
        std::printf("%d %.9g ", seed, static_cast<double>(g));
        float zero_seed = 0.0f;
        float z1 = zc_rands(&zero_seed);
        float z2 = zc_rnd();
        std::printf("%g %g ", static_cast<double>(z1), static_cast<double>(z2));
        float half = 0.5f;
        zc_rands(&half);
        bool in_range = true;
        for (int k = 0; k < 2100; ++k) {
            float v = zc_rnd();
            in_range = in_range && v >= 0.0f && v < 1.0f;
        }
        std::printf("%d", in_range);
    });
    EXPECT_EQ(r.out, "1234567891 666995532 3f132c06 0.5748904733918607 1 32743 1.52471475e-05 0 0 1");
}

// The routines start the run time: each test runs in a child so that the
// test process stays unstarted.
TEST(IoServicesUtility, Conversions)
{
    ChildResult r = run_child([] {
        const std::int32_t values[] = {12345, 123, 0, -7, INT32_MIN};
        for (std::int32_t v : values) {
            char out[4];
            ibtod_(out, &v);
            std::printf("[%.4s]", out);
        }
        std::printf(" %d %d %d %d %d %d", rindex_("abcabc", "bc", 6, 2), rindex_("abc", "", 3, 0),
                    rindex_("ab", "abc", 2, 3), rindex_("abc", "x", 3, 1), lnblnk_("ab  ", 4), lnblnk_("   ", 3));
        std::int32_t word = 0, b31 = 31, b32 = 32, minus = -1, one = 1;
        bis_(&b31, &word);
        std::printf(" %08x", static_cast<unsigned>(word));
        bis_(&b32, &word);
        std::printf(" %08x %d %d", static_cast<unsigned>(word), bit_(&b31, &word), bit_(&minus, &word));
        setbit_(&b32, &word, &one);
        std::int32_t big = 0x12345678;
        std::printf(" %08x %x", static_cast<unsigned>(word), static_cast<unsigned>(short_(&big)));
    });
    EXPECT_EQ(r.out, "[5432][321 ][0   ][7   ][8463] 5 4 0 0 2 0 80000000 80000000 1 0 80000000 5678");
}

// A narrow comparator's result in the low half of EAX, the upper half as
// it happens to be.
std::int32_t RZV_CDECL narrow_compare(const void *a, const void *b)
{
    std::int32_t x = *static_cast<const std::int32_t *>(a), y = *static_cast<const std::int32_t *>(b);
    const std::uint16_t r = x < y ? 0xffff : x > y ? 1 : 0;
    return static_cast<std::int32_t>(0x5a5a0000u | r);
}

std::int32_t RZV_CDECL wide_compare(const void *a, const void *b)
{
    std::int32_t x = *static_cast<const std::int32_t *>(a), y = *static_cast<const std::int32_t *>(b);
    return x < y ? -65536 : x > y ? 65536 : 0;
}

std::int32_t RZV_CDECL zero_compare(const void *, const void *) { return 0; }

TEST(IoServicesUtility, QsortTakesTheResultAsInteger2)
{
    ChildResult r = run_child([] {
        // -65536 and 65536 have low halves 0: the order of a comparator
        // that finds all equal.
        for (auto compar : {narrow_compare, wide_compare, zero_compare}) {
            std::int32_t values[] = {3, 1, 2, 9, -4, 7, 7, 0};
            std::int32_t n = 8, size = 4;
            qsort_(values, &n, &size, compar);
            for (std::int32_t v : values)
                std::printf("%d ", v);
            std::printf("| ");
        }
        std::int32_t one[] = {5}, n1 = 1, size = 4;
        qsort_(one, &n1, &size, narrow_compare);
        std::printf("%d", one[0]);
    });
    EXPECT_EQ(r.out, "-4 0 1 2 3 7 7 9 | -4 3 7 2 7 1 0 9 | -4 3 7 2 7 1 0 9 | 5");
}

TEST(IoServicesFiles, StatAccessChmodRenameUnlink)
{
    ChildResult r = run_child([] {
        char dir[] = "/tmp/rzv_files_XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0)
            return;
        FILE *f = std::fopen("f", "wb");
        std::fputs("abc\r\n", f);
        std::fclose(f);
        std::int32_t statb[13] = {};
        // Each value in turn: the call and what it left.
        std::vector<std::int32_t> got;
        got.push_back(stat_("f  ", statb, 3));
        got.push_back(statb[0]);
        got.push_back(statb[7]);
        std::int32_t untouched[13] = {-5};
        got.push_back(stat_("f*", untouched, 2));
        got.push_back(untouched[0]);
        got.push_back(access_("f", "R", 1, 1));
        got.push_back(access_("f", "rw", 1, 2));
        got.push_back(chmod_("f", "444", 1, 3));
        got.push_back(access_("f", "w", 1, 1));
        stat_("f", statb, 1);
        got.push_back(statb[0]);
        got.push_back(chmod_("f", "u+w", 1, 3));
        got.push_back(access_("f", "w", 1, 1));
        got.push_back(chmod_("f", "+z", 1, 2));
        got.push_back(chmod_("f", "7a", 1, 2));
        got.push_back(chmod_("f", "go-w", 1, 4));
        got.push_back(access_("f", "w", 1, 1));
        chmod_("f", "644", 1, 3);
        got.push_back(rename_("f", "g", 1, 1));
        got.push_back(access_("f", " ", 1, 1));
        got.push_back(unlink_("g", 1));
        got.push_back(unlink_("g", 1));
        for (std::int32_t v : got)
            std::printf("%d ", v);
        rmdir(dir);
    });
    EXPECT_EQ(r.out, "0 33206 5 2 -5 -1 0 0 5 33060 0 0 12 12 0 5 0 2 0 2 ");
}

TEST(IoServicesProcess, ArgumentsEnvironmentDirectory)
{
    ChildResult r = run_child([] {
        setenv("RZV_SET", "value", 1);
        unsetenv("RZV_UNSET");
        char value[8];
        zc_getenv("RZV_SET  ", value, 9, 8);
        std::printf("[%.8s]", value);
        zc_getenv("RZV_UNSET", value, 9, 8);
        std::printf("[%.8s]", value);
        char small[3];
        std::printf("%d ", getcwd_(small, 3));
        char dir[300];
        std::printf("%d", getcwd_(dir, 300));
    });
    EXPECT_EQ(r.out, "[value   ][        ]-1 0");
}

TEST(IoServicesErrors, IostatTexts)
{
    struct Case {
        std::int32_t number;
        const char *text;
    };
    static const Case cases[] = {
        {21, "An endfile record was detected in a READ statement."},
        {28, "This unit has not been connected to a file."},
        {-1, "An endfile record was detected in a READ statement."},
        {1551, "In the service function FSEEK, the third argument is invalid."},
        {9999, ""},
        {3, ""},
    };
    ChildResult r = run_child([] {
        for (const Case &c : cases) {
            char out[80];
            std::int32_t n = zc_iosmsg(&c.number, out, 80);
            std::printf("%d [%.80s]\n", n, out);
        }
        char cut[10];
        std::int32_t n21 = 21;
        std::int32_t n = zc_iosmsg(&n21, cut, 10);
        std::printf("%d [%.10s]\n", n, cut);
    });
    std::string want;
    for (const Case &c : cases) {
        std::string t = c.text;
        want += std::to_string(t.empty() ? 9999 : static_cast<int>(t.size())) + " [" + t +
                std::string(80 - t.size(), ' ') + "]\n";
    }
    want += "0 [An endfile]\n";
    EXPECT_EQ(r.out, want);
}

TEST(IoServicesErrors, ErrsetChangesTheTable)
{
    ChildResult r = run_child([] {
        std::int32_t n301 = 301, inoal = 300, zero = 0, minus = -1, n400 = 400;
        errset_(&n301, &inoal, &zero, &zero, &zero, &zero);
        const rzv::ErrorEntry *e = rzv::entry_of(301);
        std::printf("%d ", e ? e->stop_limit : -1);
        errset_(&n301, &zero, &minus, &zero, &zero, &zero);
        std::printf("%d ", e ? e->print_limit : -1);
        std::uint8_t save[8];
        errsav_(&n301, save);
        errstr_(&n301, save);
        std::printf("%d ", e ? e->print_limit : -1);
        errset_(&n400, &inoal, &zero, &zero, &zero, &zero);
    });
    EXPECT_EQ(r.out.substr(0, 6), "0 0 0 ");
    EXPECT_NE(r.err.find("0905"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("0400"), std::string::npos) << r.err;
}

TEST(IoServicesProcess, PromptRecordServesTerminalReads)
{
    ChildResult r = run_child([] {
        zc_prompt("Value? ", 7);
        const rzv::LibraryCommonArea &l = rzv_lca;
        std::printf("%d %d %d %d [%.9s] ", l.opt_n, l.prompt_routine == &rzv_prf, rzv_prf.kind, rzv_prf.length,
                    rzv_prf.text);
        // The prompt of a terminal READ is the record, with no line end.
        rzv::UnitControlBlock u{};
        rzv_iuia = &u;
        rzv_iedp();
        std::printf("%d %d %d %d ", u.prompt_buffer == rzv_prf.text, u.prompt_count, u.prompt_flag == 1,
                    u.prompt_end == nullptr);
        // A text longer than 150 characters is cut and the service error
        // level becomes 8.
        std::string text(160, 'p');
        zc_prompt(text.data(), 160);
        std::printf("%d %d", rzv_prf.length, l.service_error_level);
    });
    EXPECT_EQ(r.out, "1 1 2 7 [Value?   ] 1 7 0 1 150 8");
}

} // namespace
