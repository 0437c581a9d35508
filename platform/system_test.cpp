// Time, settings and memory.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/processor.h"
#include "platform/platform_test_util.h"

namespace p = rzq::platform;

namespace {

TEST(PlatformTime, FiletimeFromUnix)
{
    EXPECT_EQ(p::filetime_from_unix(0, 0), p::kFiletimeUnixEpoch);
    EXPECT_EQ(p::filetime_from_unix(0, 0), 116444736000000000ULL);
    EXPECT_EQ(p::filetime_from_unix(946684800, 0), 125911584000000000ULL);   // 2000-01-01
    EXPECT_EQ(p::filetime_from_unix(1, 250), p::kFiletimeUnixEpoch + 10'000'002ULL);
    EXPECT_EQ(p::filetime_from_unix(0, 1'500'000'000u), p::kFiletimeUnixEpoch + 15'000'000ULL);
    EXPECT_EQ(p::filetime_from_unix(-11644473600LL, 0), 0u);                // 1601-01-01
    EXPECT_EQ(p::filetime_from_unix(-11644473601LL, 0), 0u);                // before: clamped
    EXPECT_EQ(p::filetime_from_unix(INT64_MAX, 999'999'999u), UINT64_MAX);  // after: clamped
}

TEST(PlatformTime, NowMatchesTheSystemClock)
{
    // Read against the precise clock: time() reads a coarse one, which can
    // lag a moment behind across a second's edge.
    auto system_now = [] {
        timespec t{};
        ::clock_gettime(CLOCK_REALTIME, &t);
        return p::filetime_from_unix(t.tv_sec, static_cast<std::uint32_t>(t.tv_nsec));
    };
    std::uint64_t before = system_now();
    std::uint64_t now = p::filetime_now();
    std::uint64_t after = system_now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(p::process_id(), static_cast<int>(::getpid()));
}

TEST(PlatformSettings, LocaleFromEnvironment)
{
    const char* saved = std::getenv(p::kLocaleVariable);
    std::string keep = saved ? saved : "";
    ::unsetenv(p::kLocaleVariable);
    EXPECT_FALSE(p::registry_locale());
    ::setenv(p::kLocaleVariable, "00000411", 1);
    EXPECT_EQ(p::registry_locale(), "00000411");
    if (saved)
        ::setenv(p::kLocaleVariable, keep.c_str(), 1);
    else
        ::unsetenv(p::kLocaleVariable);
}

TEST(PlatformMemory, ReserveIsAlignedAndCommitReadsZero)
{
    const std::size_t bytes = 3 * p::kAllocationGranule - 100;
    auto* base = static_cast<unsigned char*>(p::reserve_memory(bytes));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % p::kAllocationGranule, 0u);
    // A misaligned range commits every page it touches.
    ASSERT_TRUE(p::commit_memory(base + 10, p::kAllocationGranule));
    for (std::size_t i = 0; i < p::kAllocationGranule + 10; i += 997)
        EXPECT_EQ(base[i], 0);
    std::memset(base, 0xAB, p::kAllocationGranule);
    // Committing again keeps the contents.
    ASSERT_TRUE(p::commit_memory(base, 2 * p::kAllocationGranule));
    EXPECT_EQ(base[p::kAllocationGranule - 1], 0xAB);
    EXPECT_EQ(base[p::kAllocationGranule], 0);
    // The last byte of the rounded-up reservation can be committed.
    ASSERT_TRUE(p::commit_memory(base + 3 * p::kAllocationGranule - 1, 1));
    base[3 * p::kAllocationGranule - 1] = 1;
    p::release_memory(base, bytes);
}

TEST(PlatformMemory, CommitOutsideAReservationFails)
{
    auto* base = static_cast<unsigned char*>(p::reserve_memory(p::kAllocationGranule));
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(p::commit_memory(base, p::kAllocationGranule + 1));
    EXPECT_FALSE(p::commit_memory(base + p::kAllocationGranule, 1));
    EXPECT_FALSE(p::commit_memory(base - 1, 2));
    EXPECT_FALSE(p::commit_memory(nullptr, 1));
    int on_stack = 0;
    EXPECT_FALSE(p::commit_memory(&on_stack, sizeof on_stack));
    EXPECT_TRUE(p::commit_memory(base, 0));
    p::release_memory(base, p::kAllocationGranule);
    // Once released it is no reservation any more.
    EXPECT_FALSE(p::commit_memory(base, 1));
}

TEST(PlatformMemory, ImpossibleSizesFail)
{
    EXPECT_EQ(p::reserve_memory(0), nullptr);
    EXPECT_EQ(p::reserve_memory(SIZE_MAX), nullptr);
    EXPECT_EQ(p::reserve_memory(SIZE_MAX - p::kAllocationGranule), nullptr);
}

TEST(PlatformMemoryDeathTest, ReservedButUncommittedIsInaccessible)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* base = static_cast<volatile unsigned char*>(p::reserve_memory(2 * p::kAllocationGranule));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(p::commit_memory(const_cast<unsigned char*>(base), p::kAllocationGranule));
    base[0] = 1;
    EXPECT_EXIT(base[p::kAllocationGranule] = 1, ::testing::KilledBySignal(SIGSEGV), "");
    p::release_memory(const_cast<unsigned char*>(base), 2 * p::kAllocationGranule);
}

}  // namespace

namespace {

TEST(PlatformSystemTime, BrokenDownTimesBothWays)
{
    struct Case {
        std::uint64_t filetime;
        p::SystemTime time;
    };
    const Case cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {p::kFiletimeUnixEpoch, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {(988849796ULL * 10000000ULL) + p::kFiletimeUnixEpoch + 1230000, {2001, 5, 4, 3, 0, 29, 56, 123}},
        {(951868799ULL * 10000000ULL) + p::kFiletimeUnixEpoch, {2000, 2, 2, 29, 23, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        p::SystemTime t;
        ASSERT_TRUE(p::filetime_to_system_time(c.filetime, t));
        EXPECT_EQ(std::vector<int>({t.year, t.month, t.day_of_week, t.day, t.hour, t.minute, t.second,
                                    t.millisecond}),
                  std::vector<int>({c.time.year, c.time.month, c.time.day_of_week, c.time.day, c.time.hour,
                                    c.time.minute, c.time.second, c.time.millisecond}));
        std::uint64_t back = 0;
        ASSERT_TRUE(p::system_time_to_filetime(t, back));
        EXPECT_EQ(back, c.filetime - c.filetime % 10000);
    }
    p::SystemTime t;
    EXPECT_FALSE(p::filetime_to_system_time(1ULL << 63, t));
    std::uint64_t out = 0;
    for (p::SystemTime bad : {p::SystemTime{1900, 2, 0, 29, 0, 0, 0, 0}, p::SystemTime{1600, 1, 0, 1, 0, 0, 0, 0},
                              p::SystemTime{2001, 0, 0, 1, 0, 0, 0, 0}, p::SystemTime{2001, 1, 0, 1, 0, 60, 0, 0}})
        EXPECT_FALSE(p::system_time_to_filetime(bad, out));
    EXPECT_EQ(p::unix_from_filetime(p::kFiletimeUnixEpoch + 25'000'000), 2);
    EXPECT_EQ(p::unix_from_filetime(p::kFiletimeUnixEpoch - 5'000'000), -1);
}

TEST(PlatformSystem, ProcessorFamilyCodes)
{
    constexpr std::uint32_t kMmx = 1u << 23;
    struct Case {
        std::uint32_t eax, edx;
        int code;
    } cases[] = {
        {0x0543, 0, 1}, {0x0543, kMmx, 2}, {0x0686, 0, 3}, {0x0686, kMmx, 4},
        {0x0f29, kMmx, 6}, {0x0f29, 0, 6}, {0x0402, kMmx, 0}, {0x0a00, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p::processor_family_code(c.eax, c.edx), c.code) << std::hex << c.eax;
    int here = p::detect_processor();
    EXPECT_TRUE(here >= 0 && here <= 6 && here != 5);
}

}  // namespace
