#include "tools/common/win_interface.h"

#include <gtest/gtest.h>

namespace {

using tools::FileTime;
using tools::FortranTime;
using tools::kNotAvailable;

TEST(FileTimes, ConversionsBothWays)
{
    EXPECT_EQ(tools::filetime_to_fortran_time({0, 0}), (FortranTime{1601, 1, 1, kNotAvailable, 0, 0, 0, 0}));
    FortranTime none;
    none.fill(kNotAvailable);
    EXPECT_EQ(tools::filetime_to_fortran_time({0, 0x80000000u}), none);
    EXPECT_EQ(tools::filetime_to_fortran_time({0xFFFFFFFFu, 0xFFFFFFFFu}), none);

    FortranTime t{2001, 5, 3, 77, 0, 29, 56, 0};
    FileTime f = tools::fortran_time_to_filetime(t);
    EXPECT_FALSE(tools::filetime_eq(f, FileTime{}));
    EXPECT_EQ(tools::filetime_to_fortran_time(f), (FortranTime{2001, 5, 3, kNotAvailable, 0, 29, 56, 0}));
    // 2001-05-03 00:29:56 UTC is 988849796 s after 1970.
    std::uint64_t ticks = (988849796ULL + 11644473600ULL) * 10000000ULL;
    EXPECT_EQ(f.low, static_cast<std::uint32_t>(ticks));
    EXPECT_EQ(f.high, static_cast<std::uint32_t>(ticks >> 32));

    const FortranTime invalid[] = {
        {2001, 13, 3, 0, 0, 0, 0, 0}, {2001, 2, 29, 0, 0, 0, 0, 0}, {1600, 12, 31, 0, 0, 0, 0, 0},
        {2001, 1, 1, 0, 24, 0, 0, 0}, {2001, 1, 1, 0, 0, 0, 0, 1000},
    };
    for (const FortranTime& bad : invalid) {
        FileTime z = tools::fortran_time_to_filetime(bad);
        EXPECT_EQ(z.low, 0u);
        EXPECT_EQ(z.high, 0u);
    }
    // A leap day, and the elements cut to 16 bits (65536 + 2000 is 2000).
    FileTime leap = tools::fortran_time_to_filetime({65536 + 2000, 2, 29, 0, 23, 59, 59, 999});
    EXPECT_EQ(tools::filetime_to_fortran_time(leap), (FortranTime{2000, 2, 29, kNotAvailable, 23, 59, 59, 999}));
}

TEST(FileTimes, ComparisonsAreUnsigned)
{
    struct Case {
        FileTime a, b;
        bool eq, lt, gt;
    };
    const Case cases[] = {
        {{2147483647u, 5}, {2147483648u, 5}, false, true, false},
        {{0, 0x80000000u}, {0xFFFFFFFFu, 0x7FFFFFFFu}, false, false, true},
        {{7, 7}, {7, 7}, true, false, false},
        {{9, 1}, {0, 2}, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tools::filetime_eq(c.a, c.b), c.eq);
        EXPECT_EQ(tools::filetime_lt(c.a, c.b), c.lt);
        EXPECT_EQ(tools::filetime_gt(c.a, c.b), c.gt);
        EXPECT_EQ(tools::filetime_le(c.a, c.b), c.lt || c.eq);
        EXPECT_EQ(tools::filetime_ge(c.a, c.b), c.gt || c.eq);
    }
}

}  // namespace
