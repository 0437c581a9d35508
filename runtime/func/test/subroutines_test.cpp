// RANDOM_NUMBER, RANDOM_SEED, DATE_AND_TIME, CPU_TIME, SYSTEM_CLOCK and
// MVBITS through hand-built argument blocks.
#include "array_records.h"
#include "monitor_stub.h"
#include "subroutines.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

using namespace rzv::intrinsic;

namespace {

constexpr double kFirstSeed = 13967501.0 * 0x1p-40;

class Subroutines : public MonitorFixture {
protected:
    void SetUp() override
    {
        MonitorFixture::SetUp();
        saved_ = random_state();
        set_random_state({kFirstSeed, 0, 1234567891, 1234567891});
    }
    void TearDown() override
    {
        set_random_state(saved_);
        MonitorFixture::TearDown();
    }
    RandomState saved_{};
};

// RANDOM_NUMBER of a whole array (aux: the seed kind).
template <class T> std::vector<T> harvest(std::int32_t n, std::uint8_t type, std::uint8_t aux = 3)
{
    std::vector<T> out(static_cast<std::size_t>(n), T(-1));
    Array a(out.data(), type, {n});
    a.rec.aux_byte = aux;
    ArrayArgumentRecord *block[1] = {&a.rec};
    f_rndom(block);
    return out;
}

template <class T> T scalar(void (*entry)(ArrayArgumentRecord **), std::uint8_t type)
{
    T v = T(-1);
    Array a(&v, type, {}, false);
    ArrayArgumentRecord *block[1] = {&a.rec};
    entry(block);
    return v;
}

TEST_F(Subroutines, FirstValueIsTheFractionOfTheSeedTimesTheMultiplier)
{
    // 13967501^2 x 2^-40 is exact: its fraction is the first value.
    const double first = static_cast<double>(13967501ULL * 13967501ULL % (1ULL << 40)) * 0x1p-40;
    EXPECT_EQ(harvest<double>(1, t_real8)[0], first);
    set_random_state({kFirstSeed, 0, 1, 1});
    EXPECT_EQ(scalar<double>(f_fdrn, t_real8), first);
    EXPECT_EQ(random_state().buffer_count, 1023);
}

TEST_F(Subroutines, ScalarCallsAndArrayCallsShareOneSequence)
{
    const std::vector<double> all = harvest<double>(2001, t_real8);
    set_random_state({kFirstSeed, 0, 1, 1});
    EXPECT_EQ(scalar<double>(f_fdrn, t_real8), all[0]);
    // 1023 buffered values, then 977 generated from the state the refill left.
    const std::vector<double> rest = harvest<double>(2000, t_real8);
    EXPECT_EQ(random_state().buffer_count, 0);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), all.begin() + 1));
    for (double v : all) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST_F(Subroutines, RealFourValuesAreInTheUnitInterval)
{
    const std::vector<float> a = harvest<float>(3000, t_real4);
    for (float v : a) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    EXPECT_NE(a[0], a[1]);
}

TEST_F(Subroutines, NonContiguousHarvestIsFilledThroughItsStrides)
{
    double data[6] = {-1, -1, -1, -1, -1, -1};
    Array a(data, t_real8, {3});
    a.strides[0] = 16;
    ArrayArgumentRecord *block[1] = {&a.rec};
    f_rndom(block);
    set_random_state({kFirstSeed, 0, 1, 1});
    const std::vector<double> expected = harvest<double>(3, t_real8);
    EXPECT_EQ(data[0], expected[0]);
    EXPECT_EQ(data[2], expected[1]);
    EXPECT_EQ(data[4], expected[2]);
    EXPECT_EQ(data[1], -1);
    EXPECT_EQ(data[5], -1);
}

struct Seeds {
    std::int32_t size = -1;
    std::vector<std::int32_t> put, get;
};

// RANDOM_SEED through the record form.
void random_seed(std::int32_t *size, std::vector<std::int32_t> *put, std::vector<std::int32_t> *get)
{
    Array s(size, t_int4, {}, false);
    Array p(put ? put->data() : nullptr, t_int4, {put ? static_cast<std::int32_t>(put->size()) : 0});
    Array g(get ? get->data() : nullptr, t_int4, {get ? static_cast<std::int32_t>(get->size()) : 0});
    void *block[3] = {size ? &s.rec : nullptr, put ? &p.rec : nullptr, get ? &g.rec : nullptr};
    f_rdmsdj(block);
}

TEST_F(Subroutines, RandomSeedPutGetAndSize)
{
    std::int32_t n = 0;
    random_seed(&n, nullptr, nullptr);
    EXPECT_EQ(n, 1);
    std::vector<std::int32_t> put{12345}, get{0};
    random_seed(nullptr, &put, nullptr);
    random_seed(nullptr, nullptr, &get);
    EXPECT_EQ(get[0], 12345);
    // The same seed gives the same numbers.
    const std::vector<double> a = harvest<double>(5, t_real8);
    random_seed(nullptr, &put, nullptr);
    EXPECT_EQ(harvest<double>(5, t_real8), a);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Subroutines, RandomSeedArgumentErrors)
{
    std::vector<std::int32_t> put{7}, get{0};
    random_seed(nullptr, &put, &get);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1305);
    EXPECT_EQ(get[0], 0);
    reports.clear();
    // A zero-size PUT reports 1304 and discards the buffer but keeps the seed.
    scalar<double>(f_fdrn, t_real8);
    const RandomState before = random_state();
    std::int32_t cell = 5;
    Array empty(&cell, t_int4, {0});
    void *block[3] = {nullptr, &empty.rec, nullptr};
    f_rdmsdj(block);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1304);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"PUT"}));
    EXPECT_EQ(random_state().buffer_count, 0);
    EXPECT_EQ(random_state().seed, before.seed);
}

TEST_F(Subroutines, RandomSeedOfPlainSizeAndClock)
{
    std::int32_t n = 0;
    void *block[3] = {&n, nullptr, nullptr};
    f_rdmsd(block);
    EXPECT_EQ(n, 1);
    scalar<double>(f_fdrn, t_real8);
    void *none[3] = {nullptr, nullptr, nullptr};
    f_rdmsd(none);
    const RandomState s = random_state();
    EXPECT_EQ(s.buffer_count, 0);
    EXPECT_EQ(s.seed, static_cast<std::uint32_t>(s.seed32) / (4294967295.0 + 0x1p-21));
    EXPECT_EQ(s.seed32 & 0x80008000, 0);  // two 15-bit halves
}

TEST_F(Subroutines, QuadHarvestUsesTheIntegerGenerator)
{
    const std::vector<std::uint32_t> words = [] {
        std::vector<std::uint32_t> w(8);
        Array a(w.data(), t_real16, {2});
        ArrayArgumentRecord *block[1] = {&a.rec};
        f_rndom(block);
        return w;
    }();
    const auto next = [](std::uint32_t s) { return (131u * s + 32743u) & 0x7FFFFFFFu; };
    const std::uint32_t s1 = next(1234567891u), s2 = next(s1);
    EXPECT_EQ(random_state().seed32, static_cast<std::int32_t>(s2));
    // s x 1/(2^31 - 1) below 1: exponent below 0x3FFF, sign clear.
    for (int k : {0, 1}) {
        const std::uint32_t high = words[static_cast<std::size_t>(4 * k + 3)];
        EXPECT_LT(high >> 16, 0x3FFFu);
        EXPECT_GT(high >> 16, 0x3FF0u);
    }
    unsigned char q[16];
    quad_from_integer(s1, q);
    EXPECT_NE(std::memcmp(q, words.data(), 16), 0);
}

TEST_F(Subroutines, ExactQuadForms)
{
    std::uint64_t q[2];
    quad_from_double(1.5, q);
    EXPECT_EQ(q[1], 0x3FFF800000000000ULL);
    EXPECT_EQ(q[0], 0u);
    quad_from_double(-0x1p-1074, q);  // the smallest subnormal
    EXPECT_EQ(q[1], (1ULL << 63) | (static_cast<std::uint64_t>(16383 - 1074) << 48));
    quad_from_integer(3, q);
    EXPECT_EQ(q[1], 0x4000800000000000ULL);
    quad_from_integer((1ULL << 63) + 1, q);
    EXPECT_EQ(q[1], static_cast<std::uint64_t>(16383 + 63) << 48);
    EXPECT_EQ(q[0], 1ULL << 49);
}

TEST_F(Subroutines, IntegerEightHelpers)
{
    struct Case {
        std::int64_t a, b, product;
    };
    const Case cases[] = {
        {3, -5, -15},
        {INT64_MIN, 1, INT64_MIN},
        {INT64_MIN, -1, 0},
        {INT64_MIN, 2, 0},
        {1LL << 40, (1LL << 33) + 3, 3LL << 40},  // the smaller's high word is not used
        {131, 1234567891, 131LL * 1234567891},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rzv_fmul(&c.a, &c.b), c.product) << c.a << " * " << c.b;
        EXPECT_EQ(rzv_fmul(&c.b, &c.a), c.product) << c.b << " * " << c.a;
    }
    const std::int64_t max = INT64_MAX, one = 1;
    EXPECT_EQ(rzv_fadd(&max, &one), INT64_MIN);
}

struct Text {
    char data[12];
    CharacterArgument arg;
    explicit Text(std::int32_t length) : arg{data, 0, length} { std::memset(data, '?', sizeof data); }
    std::string value() const { return std::string(data, static_cast<std::size_t>(arg.length)); }
};

bool all_digits(const std::string &s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(Subroutines, DateAndTimeTexts)
{
    Text date(10), time(10), zone(5);
    void *block[4] = {&date.arg, &time.arg, &zone.arg, nullptr};
    f_datim(block);
    EXPECT_TRUE(all_digits(date.value().substr(0, 8))) << date.value();
    EXPECT_EQ(date.value().substr(8), "  ");
    EXPECT_EQ(date.data[10], '?');
    EXPECT_EQ(time.value()[6], '.');
    EXPECT_TRUE(all_digits(time.value().substr(0, 6) + time.value().substr(7))) << time.value();
    EXPECT_TRUE(zone.value()[0] == '+' || zone.value()[0] == '-') << zone.value();
    EXPECT_TRUE(all_digits(zone.value().substr(1))) << zone.value();
    EXPECT_TRUE(reports.empty());
    // A short DATE reports 1302 and receives CCYYMM.
    Text shorter(6);
    void *short_block[4] = {&shorter.arg, nullptr, nullptr, nullptr};
    f_datim(short_block);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1302);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"DATE"}));
    EXPECT_EQ(shorter.value(), date.value().substr(0, 6));
    EXPECT_EQ(shorter.data[6], '?');
}

TEST_F(Subroutines, DateAndTimeValues)
{
    // INTEGER(4) of stride 8 bytes: every other word.
    std::int32_t words[16];
    std::fill(std::begin(words), std::end(words), -7);
    Array v(words, t_int4, {8});
    v.strides[0] = 8;
    void *block[4] = {nullptr, nullptr, nullptr, &v.rec};
    f_datim(block);
    EXPECT_GE(words[0], 2000);
    EXPECT_GE(words[2], 1);
    EXPECT_LE(words[2], 12);
    EXPECT_LE(words[8], 23);
    EXPECT_LE(words[14], 999);
    for (int i = 1; i < 16; i += 2)
        EXPECT_EQ(words[i], -7);
    EXPECT_TRUE(reports.empty());
    // INTEGER(8) of extent 4: 1303, four values sign-extended.
    std::int64_t wide[5] = {-7, -7, -7, -7, -7};
    Array w(wide, t_int8, {4});
    void *wide_block[4] = {nullptr, nullptr, nullptr, &w.rec};
    f_datim(wide_block);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1303);
    EXPECT_EQ(wide[0], words[0]);
    EXPECT_GE(wide[3], -24 * 60);
    EXPECT_LE(wide[3], 24 * 60);
    EXPECT_EQ(wide[4], -7);
}

TEST_F(Subroutines, SystemClockAndCpuTime)
{
    std::int32_t count = -1, rate = -1, max = -1;
    void *block[3] = {&count, &rate, &max};
    f_syscl(block);
    EXPECT_EQ(rate, 1000);
    EXPECT_EQ(max, 86399999);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 86399999);
    std::int64_t wide_max = -1;
    void *wide[3] = {nullptr, nullptr, &wide_max};
    f_sysclj(wide);
    EXPECT_EQ(wide_max, 86399999);

    // The process times on the NT family; elsewhere the time since the
    // run time started, or -1 without a counter.
    const std::int32_t saved_platform = rzv_lca.os_platform;
    const double saved_start = rzv_lca.perf_count_start, saved_frequency = rzv_lca.perf_frequency;
    rzv_lca.os_platform = 2;
    double t8 = -5;
    CpuTimeArgument a8{&t8, t_real8};
    f_cputm(&a8);
    EXPECT_GE(t8, 0.0);
    float t4 = -5;
    CpuTimeArgument a4{&t4, t_real4};
    f_cputm(&a4);
    EXPECT_GE(t4, 0.0f);
    std::uint32_t t16[4] = {};
    CpuTimeArgument a16{t16, t_real16};
    f_cputm(&a16);
    EXPECT_EQ(t16[3] >> 31, 0u);
    std::int32_t untouched = 77;
    CpuTimeArgument other{&untouched, t_int4};
    f_cputm(&other);
    EXPECT_EQ(untouched, 77);
    rzv_lca.os_platform = 1;
    rzv_lca.perf_count_start = 1.0;
    rzv_lca.perf_frequency = 1e9;
    f_cputm(&a8);
    EXPECT_GT(t8, 0.0);
    rzv_lca.perf_frequency = 0.0;
    f_cputm(&a8);
    EXPECT_EQ(t8, -1.0);
    rzv_lca.os_platform = saved_platform;
    rzv_lca.perf_count_start = saved_start;
    rzv_lca.perf_frequency = saved_frequency;
}

TEST_F(Subroutines, Mvbits)
{
    struct Case {
        std::int32_t from, frompos, len, to, topos, result;
    };
    const Case cases[] = {
        {7, 0, 2, 0, 30, -1073741824},
        {0x0F0, 4, 4, 0x1001, 8, 0x1F01},
        {-1, 0, 32, 5, 0, -1},
        {9, 0, 0, 5, 3, 5},
    };
    for (const Case &c : cases) {
        std::int32_t to = c.to;
        f_mvbit(&c.from, &c.frompos, &c.len, &to, &c.topos);
        EXPECT_EQ(to, c.result) << c.from << " " << c.frompos << " " << c.len;
    }
    EXPECT_TRUE(reports.empty());
    const std::int32_t from = 1, zero = 0, len33 = 33, two = 2, thirty_one = 31;
    std::int32_t to = 99;
    f_mvbit(&from, &zero, &len33, &to, &zero);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1301);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"LEN"}));
    EXPECT_EQ(to, 0);
    reports.clear();
    to = 99;
    f_mvbit(&from, &zero, &two, &to, &thirty_one);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"TOPOS"}));
    reports.clear();
    // The narrow and wide kinds keep their other bits.
    const std::int16_t f2 = 0x00FF;
    std::int16_t t2 = static_cast<std::int16_t>(0x8001);
    const std::int32_t four = 4, eight = 8;
    f_mvbit2(&f2, &zero, &four, &t2, &eight);
    EXPECT_EQ(static_cast<std::uint16_t>(t2), 0x8F01u);
    const std::int64_t f8 = 0xF;
    std::int64_t t8 = 0;
    const std::int32_t sixty = 60;
    f_mvbitj(&f8, &zero, &four, &t8, &sixty);
    EXPECT_EQ(static_cast<std::uint64_t>(t8), 0xF000000000000000ULL);
    const std::int8_t f1 = 1;
    std::int8_t t1 = 0;
    const std::int32_t seven = 7, one = 1;
    f_mvbit1(&f1, &zero, &one, &t1, &seven);
    EXPECT_EQ(t1, -128);
    EXPECT_TRUE(reports.empty());
}

} // namespace
