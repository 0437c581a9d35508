// MAXVAL and MINVAL: start values, DIM, MASK, NaNs, signed zeros and
// infinities.
#include "array_records.h"
#include "monitor_stub.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

using namespace rzv::intrinsic;

namespace {

using MaxvalMinval = MonitorFixture;

void val(void (*entry)(void **), Result &r, Array &a, std::int32_t *dim = nullptr, Array *mask = nullptr)
{
    void *block[4] = {&r.rec, &a.rec, dim, mask ? &mask->rec : nullptr};
    entry(block);
}

// A vector of values reduced without DIM to the scalar bits it gives.
template <class T> std::uint64_t reduce(bool max, std::uint8_t type, std::vector<T> v)
{
    T out{};
    Array a(v.data(), type, {static_cast<std::int32_t>(v.size())});
    Result r(&out, type, 0);
    val(max ? f_maxvl : f_minvl, r, a);
    return bits_of(out);
}

TEST_F(MaxvalMinval, ScalarResults)
{
    const float fnan = NAN, fhuge = std::numeric_limits<float>::max();
    const double inf = INFINITY, dhuge = std::numeric_limits<double>::max();
    struct {
        const char *what;
        std::uint64_t got, want;
    } cases[] = {
        {"empty INTEGER(1)", reduce<std::int8_t>(true, t_int1, {}), bits_of(std::int8_t{-128})},
        {"empty REAL(8) MINVAL", reduce<double>(false, t_real8, {}), bits_of(dhuge)},
        {"INTEGER(8)", reduce<std::int64_t>(true, t_int8, {-5, std::int64_t{1} << 40, 3}),
         bits_of(std::int64_t{1} << 40)},
        {"INTEGER(2) MINVAL", reduce<std::int16_t>(false, t_int2, {4, -7, 2}), bits_of(std::int16_t{-7})},
        {"NaN, NaN", reduce<float>(true, t_real4, {fnan, fnan}), bits_of(-fhuge)},
        {"NaN, 1.0", reduce<float>(true, t_real4, {fnan, 1.0f}), bits_of(1.0f)},
        {"-0.0, +0.0", reduce<float>(true, t_real4, {-0.0f, 0.0f}), bits_of(-0.0f)},
        {"+0.0, -0.0", reduce<float>(true, t_real4, {0.0f, -0.0f}), bits_of(0.0f)},
        {"-Inf, -Inf", reduce<double>(true, t_real8, {-inf, -inf}), bits_of(-dhuge)},
        {"+Inf MINVAL", reduce<double>(false, t_real8, {inf}), bits_of(dhuge)},
        {"+Inf MAXVAL", reduce<double>(true, t_real8, {-inf, inf}), bits_of(inf)},
        {"-Inf REAL(4)", reduce<float>(true, t_real4, {-INFINITY}), bits_of(-fhuge)},
        {"-Inf, -HUGE", reduce<double>(true, t_real8, {-inf, -dhuge}), bits_of(-dhuge)},
        {"NaN, -Inf, 2", reduce<double>(false, t_real8, {NAN, -inf, 2.0}), bits_of(-inf)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;

    // REAL(16): the order of the patterns; -0 below +0, a NaN above +Inf.
    using Q = std::array<std::uint32_t, 4>;
    const Q one{0, 0, 0, 0x3FFF0000u}, nan{1, 0, 0, 0x7FFF0000u}, mz{0, 0, 0, 0x80000000u}, pz{},
        minus_inf{0, 0, 0, 0xFFFF0000u};
    struct {
        std::vector<Q> v;
        bool max;
        Q want;
    } quads[] = {
        {{one, nan}, true, nan},     {{mz, pz}, true, pz},   {{pz, mz}, true, pz},
        {{minus_inf}, true, {~0u, ~0u, ~0u, 0xFFFEFFFFu}}, {{}, true, {~0u, ~0u, ~0u, 0xFFFEFFFFu}}, {{one, mz}, false, mz},
    };
    for (auto &c : quads) {
        Q out{};
        Array a(c.v.data(), t_real16, {static_cast<std::int32_t>(c.v.size())});
        Result r(&out, t_real16, 0);
        val(c.max ? f_maxvl : f_minvl, r, a);
        EXPECT_EQ(out, c.want);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MaxvalMinval, DimAndMask)
{
    // A 2 x 3 INTEGER(4) matrix with columns (1, 5), (7, 2), (-3, -4).
    std::int32_t a[6] = {1, 5, 7, 2, -3, -4};
    Array m(a, t_int4, {2, 3});
    std::int32_t out[3] = {9, 9, 9}, dim = 1;
    Result r(out, t_int4, 1);
    val(f_maxvl, r, m, &dim);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 3), (std::vector<std::int32_t>{5, 7, -3}));
    EXPECT_EQ(r.extents[0], 3);
    EXPECT_EQ(r.strides[0], 4);
    dim = 2;
    val(f_minvl, r, m, &dim);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 2), (std::vector<std::int32_t>{-3, -4}));
    EXPECT_EQ(r.extents[0], 2);

    // LOGICAL(4) MASK: 2 counts as true.
    std::int32_t mask[6] = {0, 2, 0, 0, 1, 0};
    Array mk(mask, t_logical4, {2, 3});
    std::int32_t scalar = 0;
    Result s(&scalar, t_int4, 0);
    val(f_maxvl, s, m, nullptr, &mk);
    EXPECT_EQ(scalar, 5);
    dim = 1;
    val(f_maxvl, r, m, &dim, &mk);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 3), (std::vector<std::int32_t>{5, INT32_MIN, -3}));

    // A MASK false everywhere, as an array and as a scalar.
    std::int32_t none[6] = {};
    Array all_false(none, t_logical4, {2, 3});
    val(f_minvl, s, m, nullptr, &all_false);
    EXPECT_EQ(scalar, INT32_MAX);
    std::uint8_t no = 0;
    Array false_scalar(&no, t_logical1, {}, false);
    val(f_maxvl, r, m, &dim, &false_scalar);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 3), std::vector<std::int32_t>(3, INT32_MIN));
    EXPECT_TRUE(reports.empty());
}

TEST_F(MaxvalMinval, EmptyArraysAlongDim)
{
    std::int32_t a[1] = {}, dim = 1;
    std::int32_t out[3] = {9, 9, 9};
    Array wide(a, t_int4, {0, 3}), tall(a, t_int4, {3, 0});
    Result r(out, t_int4, 1);
    val(f_maxvl, r, wide, &dim);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 3), std::vector<std::int32_t>(3, INT32_MIN));
    EXPECT_EQ(r.extents[0], 3);
    std::int32_t untouched[1] = {9};
    Result z(untouched, t_int4, 1);
    val(f_maxvl, z, tall, &dim);
    EXPECT_EQ(z.extents[0], 0);
    EXPECT_EQ(z.strides[0], 4);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MaxvalMinval, BadDimAndMaskShapeEmptyTheResult)
{
    std::int32_t a[6] = {}, out[3] = {9, 9, 9}, mask[4] = {1, 1, 1, 1};
    Array m(a, t_int4, {2, 3}), mk(mask, t_logical4, {2, 2});
    std::int32_t dims[] = {3, 0, -1};
    for (std::int32_t d : dims) {
        Result r(out, t_int4, 1);
        val(f_maxvl, r, m, &d);
        EXPECT_EQ(r.extents[0], 0) << d;
        EXPECT_EQ(r.strides[0], 0) << d;
    }
    std::int32_t dim = 1;
    Result r(out, t_int4, 1);
    val(f_minvl, r, m, &dim, &mk);
    EXPECT_EQ(r.extents[0], 0);
    EXPECT_EQ(out[0], 9);
    ASSERT_EQ(reports.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i].number, 1377);
        EXPECT_EQ(reports[i].texts, (std::vector<std::string>{"MAXVAL", "ARRAY"}));
    }
    EXPECT_EQ(reports[3].number, 1378);
    EXPECT_EQ(reports[3].texts, std::vector<std::string>{"MINVAL"});
}

} // namespace

namespace {

// CHARACTER elements compare as unsigned bytes; no element gives CHAR(0)s
// (MAXVAL) or CHAR(255)s (MINVAL); MAXLOC and MINLOC keep the first best.
TEST_F(MaxvalMinval, CharacterElements)
{
    struct {
        std::string elements;  // of 3 characters each
        bool max;
        std::string value;
        std::int32_t location;
    } cases[] = {
        {"onetwothr", true, "two", 2},
        {"onetwothr", false, "one", 1},
        {"zz\xe9zzz", true, "zz\xe9", 1},
        {"abcabbabc", true, "abc", 1},
        {"abcabbabb", false, "abb", 2},
        {"", true, std::string(3, '\0'), 0},
        {"", false, std::string(3, '\xff'), 0},
    };
    for (auto &c : cases) {
        std::string data = c.elements;
        const auto n = static_cast<std::int32_t>(data.size() / 3);
        Array a(data.data(), t_character, {n}, true, 3);
        char out[3] = {'?', '?', '?'};
        Result r(out, t_character, 0);
        r.rec.element_length = 3;
        val(c.max ? f_maxvl : f_minvl, r, a);
        EXPECT_EQ(std::string(out, 3), c.value) << c.elements;
        std::int32_t position[1] = {-1};
        Result p(position, t_int4, 1);
        void *block[4] = {&p.rec, &a.rec, nullptr, nullptr};
        (c.max ? f_maxlc : f_minlc)(block);
        EXPECT_EQ(position[0], c.location) << c.elements;
    }
    // Along DIM 1 of a 2 x 2 array with columns ("cd", "ab") and ("ba", "bb"), the second element masked out.
    char m[8] = {'c', 'd', 'a', 'b', 'b', 'a', 'b', 'b'};
    Array matrix(m, t_character, {2, 2}, true, 2);
    bool keep[4] = {true, false, true, true};
    Array mask(keep, t_logical1, {2, 2});
    char out[4] = {};
    Result r(out, t_character, 1);
    r.rec.element_length = 2;
    std::int32_t dim = 1;
    val(f_minvl, r, matrix, &dim, &mask);
    EXPECT_EQ(std::string(out, 4), "cdba");
    EXPECT_EQ(r.extents[0], 2);
    EXPECT_EQ(r.strides[0], 2);
    EXPECT_TRUE(reports.empty());
}

} // namespace
