// MERGE of scalars, f_malloc and f_free, ASSOCIATED and the kind
// selection functions; scalar MAX and MIN with their loaders.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using FuncScalars = MonitorFixture;

TEST_F(FuncScalars, MergeSelectsByTheMaskWord)
{
    std::int32_t yes = 0x100, no = 0;
    std::int8_t b1 = -3, b2 = 4;
    std::int16_t h1 = 300, h2 = -2;
    std::int32_t w1 = 300, w2 = 2;
    std::int64_t d1 = std::int64_t{1} << 40, d2 = -1;
    EXPECT_EQ(f_mrgi1(&b1, &b2, &yes), -3);
    EXPECT_EQ(f_mrgi2(&h1, &h2, &no), -2);
    EXPECT_EQ(f_mrgi4(&w1, &w2, &yes), 300);
    EXPECT_EQ(f_mrgj(&d1, &d2, &yes), std::int64_t{1} << 40);
    EXPECT_EQ(f_mrgl8(&d1, &d2, &no), -1);
    char out[5] = "....";
    f_mrgch(out, 4, "abcd", "wxyz", &no, 4, 4);
    EXPECT_EQ(std::string(out, 4), "wxyz");
    f_mrgch(out, 4, "ab", "wx", &yes, 2, 2);
    EXPECT_EQ(std::string(out, 4), "ab  ");
    EXPECT_TRUE(reports.empty());
    f_mrgch(out, 4, "abc", "wxyz", &yes, 3, 4);
    EXPECT_EQ(std::string(out, 4), "ab  ");
    double x = 1.5, y = -2.5, z = 0;
    f_mrgdv(&z, 0, &x, &y, &no, 8, 8);
    EXPECT_EQ(z, -2.5);
    f_mrgdv(&z, 0, &x, &y, &no, 8, 4);
    EXPECT_EQ(z, -2.5);
    ASSERT_EQ(reports.size(), 2u);
    for (const Report &r : reports) {
        EXPECT_EQ(r.number, 1395);
        EXPECT_EQ(r.texts, (std::vector<std::string>{"MERGE", "TSOURCE", "FSOURCE"}));
    }
}

TEST_F(FuncScalars, MallocRefusesSizesOutsideTheBlockRange)
{
    for (std::int64_t size : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 32, std::int64_t{4294967288},
                              std::int64_t{4294967295}})
        EXPECT_EQ(f_malloc(&size), nullptr) << size;
    std::int64_t size = 42;
    void *block = f_malloc(&size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, 42);
    f_free(&block);
    EXPECT_TRUE(reports.empty());
}

// A pointer description as ASSOCIATED reads it, with its own cells (up to
// nine dimensions).
constexpr int described_rank = 9;
struct Described {
    struct {
        const void *data;
        std::uint32_t word1;
        const std::int32_t *cells[2 * described_rank];
    } d{};
    std::int32_t extents[described_rank] = {}, strides[described_rank] = {};
    Described(const void *data, std::uint32_t word1, std::vector<std::pair<std::int32_t, std::int32_t>> dims = {})
    {
        d.data = data;
        d.word1 = word1;
        for (std::size_t i = 0; i < dims.size(); ++i) {
            extents[i] = dims[i].first;
            strides[i] = dims[i].second;
            d.cells[2 * i] = &extents[i];
            d.cells[2 * i + 1] = &strides[i];
        }
    }
    Described(const Described &) = delete;
};

bool associated(std::int8_t rank, const Described &p, const Described *t)
{
    std::int32_t present = t ? 1 : 0;
    struct {
        std::int8_t rank;
        std::uint8_t zero[3];
        const void *pointer, *target;
        const std::int32_t *present;
    } block{rank, {}, &p.d, t ? &t->d : nullptr, &present};
    const std::int32_t r4 = f_assct(&block);
    EXPECT_EQ(f_assct8(&block), r4);
    return r4 == 1;
}

TEST_F(FuncScalars, AssociatedComparesAddressesAndShapes)
{
    double a[12];
    Described null(nullptr, 8), scalar(a, 8), other(a + 1, 8), empty_scalar(a, 0);
    EXPECT_FALSE(associated(0, null, nullptr));
    EXPECT_TRUE(associated(0, scalar, nullptr));
    EXPECT_FALSE(associated(0, null, &null));
    EXPECT_TRUE(associated(0, scalar, &scalar));
    EXPECT_FALSE(associated(0, scalar, &other));
    EXPECT_FALSE(associated(0, empty_scalar, &empty_scalar));
    // A section: every second element of a 3 x 4 array's first column pair.
    Described section(a, 0, {{2, 16}, {4, 24}}), same(a, 0, {{2, 16}, {4, 24}}), whole(a, 0, {{3, 8}, {4, 24}});
    Described no_extent(a, 0, {{0, 8}, {4, 24}}), no_stride(a, 0, {{2, 0}, {4, 24}});
    EXPECT_TRUE(associated(2, section, &same));
    EXPECT_FALSE(associated(2, section, &whole));
    EXPECT_FALSE(associated(2, no_extent, &no_extent));
    EXPECT_FALSE(associated(2, no_stride, &no_stride));
    // A dimension of one element matches whatever its stride.
    Described one_column(a, 0, {{2, 16}, {1, -48}}), column(a, 0, {{2, 16}, {1, 24}}), wide(a, 0, {{2, 16}, {2, 24}});
    Described wide_back(a, 0, {{2, 16}, {2, -48}});
    EXPECT_TRUE(associated(2, one_column, &column));
    EXPECT_FALSE(associated(2, wide_back, &wide));
    // Nine dimensions: the last one decides.
    std::vector<std::pair<std::int32_t, std::int32_t>> nine(8, {1, 8});
    nine.push_back({2, 8});
    Described first_two(a, 0, nine), again(a, 0, nine);
    nine.back() = {3, 8};
    Described all_three(a, 0, nine);
    EXPECT_TRUE(associated(9, first_two, &again));
    EXPECT_FALSE(associated(9, first_two, &all_three));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncScalars, KindSelection)
{
    for (auto [r, k] : {std::pair{9, 4}, {10, 8}, {19, -1}, {-5, 1}, {2, 1}, {4, 2}, {18, 8}}) {
        std::int32_t r4 = r;
        std::int64_t r8 = r;
        EXPECT_EQ(f_sintk(&r4), k) << r;
        EXPECT_EQ(f_sintkj(&r8), k) << r;
    }
    std::int64_t big = std::int64_t{1} << 32;
    EXPECT_EQ(f_sintkj(&big), -1);
    const std::uint8_t i1 = 1, i4 = 3, i8 = 4, real = 9;
    std::int32_t p7 = 7, p16 = 16, r400 = 400, p34 = 34, r5000 = 5000, p5 = 5;
    std::int8_t small = 7;
    std::int64_t huge_p = std::int64_t{1} << 40, negative = -(std::int64_t{1} << 40);
    struct {
        const void *p, *r;
        const std::uint8_t *pt, *rt;
        std::int32_t kind;
    } cases[] = {
        {&p7, nullptr, &i4, nullptr, 8},     {&p16, nullptr, &i4, nullptr, 16},   {nullptr, &r400, nullptr, &i4, 16},
        {&p34, nullptr, &i4, nullptr, -1},   {nullptr, &r5000, nullptr, &i4, -2}, {&p34, &r5000, &i4, &i4, -3},
        {&p5, &r400, &i4, &i4, 16},          {&small, nullptr, &i1, nullptr, 8},  {&huge_p, nullptr, &i8, nullptr, -1},
        {&negative, &r400, &i8, &i4, 16},    {&p34, nullptr, &real, nullptr, 4},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(f_sralk(c.p, c.r, c.pt, c.rt), c.kind);
        EXPECT_EQ(f_sralkj(c.p, c.r, c.pt, c.rt), c.kind);
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(f_sralk(nullptr, nullptr, nullptr, nullptr), -3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1415);
    EXPECT_EQ(reports[0].insert_count, 0);
}

TEST_F(FuncScalars, TwoArgumentMaxAndMin)
{
    const float nan = NAN;
    float one = 1.0f, mz = -0.0f, pz = 0.0f, a = -2.5f, b = -3.5f, c = 2.7f, d = 3.0f;
    EXPECT_EQ(f_amax1(&nan, &one), 1.0f);
    EXPECT_TRUE(std::isnan(f_amax1(&one, &nan)));
    EXPECT_EQ(f_amin1(&nan, &one), 1.0f);
    EXPECT_TRUE(std::isnan(f_amin1(&one, &nan)));
    EXPECT_TRUE(std::signbit(f_amax1(&mz, &pz)));
    EXPECT_FALSE(std::signbit(f_amax1(&pz, &mz)));
    EXPECT_EQ(f_max1(&a, &b), -2);
    EXPECT_EQ(f_min1(&c, &d), 2);
    EXPECT_EQ(f_max1(&nan, &nan), INT32_MIN);
    double x = 2.0, y = -1.0;
    EXPECT_EQ(f_dmax1(&x, &y), 2.0);
    EXPECT_EQ(f_dmin1(&x, &y), -1.0);
    std::int32_t i = 16777217, j = -4;
    EXPECT_EQ(f_amax0(&i, &j), 16777217.0L);
    EXPECT_EQ(f_min0(&i, &j), -4);
    EXPECT_EQ(f_max(&i, &j), 16777217);
}

TEST_F(FuncScalars, LoadersConvertOrGiveTheStartValue)
{
    const std::int32_t present = 1, absent = 0;
    const std::uint8_t c1 = 1, c2 = 2, c3 = 3, c4 = 4, c9 = 9, c10 = 10, c11 = 11;
    std::int16_t minus5 = -5;
    std::int32_t big = 70000;
    std::int64_t near60 = (std::int64_t{1} << 60) + 1;
    float r4 = 1.5f;
    double r8 = -2.25;
    EXPECT_EQ(f_maxo(&big, &absent, &c3), INT32_MIN);
    EXPECT_EQ(f_mino(&big, &absent, &c3), INT32_MAX);
    EXPECT_EQ(f_maxo0(&minus5, &present, &c2), -5);
    EXPECT_EQ(f_mino0(&near60, &present, &c4), INT32_MAX);
    EXPECT_EQ(f_jmaxo(&minus5, &present, &c2), -5);
    EXPECT_EQ(f_jmaxo(&r4, &present, &c9), INT64_MIN);
    EXPECT_EQ(f_jmino(&near60, &present, &c4), near60);
    EXPECT_EQ(static_cast<std::int16_t>(f_max2o(&big, &present, &c3)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(f_min2o(&minus5, &present, &c1)), -5);
    std::int8_t byte = -7;
    EXPECT_EQ(f_max1o(&byte, &present), -7);
    EXPECT_EQ(f_min1o(&byte, &absent), 127);
    EXPECT_EQ(f_dmaxo1(&near60, &present, &c4), 1152921504606846976.0);
    EXPECT_EQ(f_amaxo1(&near60, &present, &c4), 1152921504606846976.0f);
    EXPECT_EQ(f_amaxo1(&r4, &present, &c9), 1.5f);
    EXPECT_EQ(f_amaxo1(&r8, &present, &c10), -std::numeric_limits<float>::max());
    EXPECT_EQ(f_amino1(&r4, &absent, &c9), std::numeric_limits<float>::max());
    EXPECT_EQ(f_dmino1(&r8, &present, &c10), -2.25);
    EXPECT_EQ(f_dmaxo1(&r8, &present, &c11), -std::numeric_limits<double>::max());

    // REAL(16): the start value, and exact widenings.
    struct {
        const void *value;
        const std::int32_t *flag;
        const std::uint8_t *code;
        std::uint32_t want[4];  // low word first
    } quads[] = {
        {&big, &absent, &c3, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFEFFFFu}},
        {&minus5, &present, &c2, {0, 0, 0, 0xC0014000u}},
        {&near60, &present, &c4, {0, 0x00100000u, 0, 0x403B0000u}},
        {&r4, &present, &c9, {0, 0, 0, 0x3FFF8000u}},
        {&r8, &present, &c10, {0, 0, 0, 0xC0002000u}},
    };
    for (const auto &q : quads) {
        std::uint32_t out[4] = {};
        EXPECT_EQ(g_qmaxo1(out, q.value, q.flag, q.code), out);
        EXPECT_EQ(std::vector<std::uint32_t>(out, out + 4), std::vector<std::uint32_t>(q.want, q.want + 4));
    }
    std::uint32_t out[4] = {};
    g_qmino1(out, &big, &absent, &c3);
    EXPECT_EQ(out[3], 0x7FFEFFFFu);
}

TEST_F(FuncScalars, QuadMaxAndMinFollowThePatternOrder)
{
    const std::uint32_t one[4] = {0, 0, 0, 0x3FFF0000u}, nan[4] = {1, 0, 0, 0x7FFF0000u},
                        mzero[4] = {0, 0, 0, 0x80000000u}, pzero[4] = {};
    std::uint32_t out[4];
    g_qmax1(out, one, nan);
    EXPECT_EQ(out[0], 1u);
    g_qmin1(out, one, nan);
    EXPECT_EQ(out[3], 0x3FFF0000u);
    g_qmax1(out, mzero, pzero);
    EXPECT_EQ(out[3], 0u);
    g_qmin1(out, pzero, mzero);
    EXPECT_EQ(out[3], 0x80000000u);
}

} // namespace
