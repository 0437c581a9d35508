// CSHIFT, EOSHIFT, PACK and UNPACK through hand-built argument blocks.
#include "array_records.h"
#include "monitor_stub.h"

using namespace rzv::intrinsic;

namespace {

using ShiftPack = MonitorFixture;

struct TypedInt {
    const void *address;
    std::uint32_t type;
};

std::vector<std::int32_t> cshift(std::vector<std::int32_t> a, std::int32_t s, void (*entry)(void **) = f_cshft)
{
    std::vector<std::int32_t> out(a.size(), -99);
    Array arr(a.data(), t_int4, {static_cast<std::int32_t>(a.size())});
    Array sh(&s, t_int4, {}, false);
    Result res(out.data(), t_int4, 1);
    void *block[4] = {&res.rec, &arr.rec, &sh.rec, nullptr};
    entry(block);
    return out;
}

std::vector<std::int32_t> eoshift(std::vector<std::int32_t> a, std::int32_t s)
{
    std::vector<std::int32_t> out(a.size(), -99);
    Array arr(a.data(), t_int4, {static_cast<std::int32_t>(a.size())});
    Array sh(&s, t_int4, {}, false);
    Result res(out.data(), t_int4, 1);
    void *block[5] = {&res.rec, &arr.rec, &sh.rec, nullptr, nullptr};
    f_eshft(block);
    return out;
}

using V = std::vector<std::int32_t>;

TEST_F(ShiftPack, CircularShiftOfAVector)
{
    struct { std::int32_t s; V want; } cases[] = {
        {1, {2, 3, 4, 5, 1}}, {-1, {5, 1, 2, 3, 4}}, {7, {3, 4, 5, 1, 2}},
        {-7, {4, 5, 1, 2, 3}}, {0, {1, 2, 3, 4, 5}}, {5, {1, 2, 3, 4, 5}},
    };
    for (auto &c : cases) {
        EXPECT_EQ(cshift({1, 2, 3, 4, 5}, c.s), c.want) << c.s;
        EXPECT_EQ(cshift({1, 2, 3, 4, 5}, c.s, rzv_fcsh4), c.want) << c.s;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShiftPack, CircularShiftAlongRowsAndOddAddresses)
{
    // 3 x 2: columns (1, 2, 3), (4, 5, 6); DIM 2, SHIFT (1, 0, -1).
    std::int32_t a[6] = {1, 2, 3, 4, 5, 6}, out[6] = {}, sh[3] = {1, 0, -1};
    Array arr(a, t_int4, {3, 2}), shift(sh, t_int4, {3});
    Result res(out, t_int4, 2);
    std::int32_t dim = 2;
    TypedInt d{&dim, t_int4};
    void *block[4] = {&res.rec, &arr.rec, &shift.rec, &d};
    f_cshft(block);
    EXPECT_EQ(V(out, out + 6), (V{4, 2, 6, 1, 5, 3}));
    EXPECT_EQ(res.strides[1], 12);
    // INTEGER(2) at an odd address, an INTEGER(8) SHIFT of 2**32 + 1.
    alignas(4) char buf[11] = {}, obuf[11] = {};
    std::int16_t vals[5] = {10, 20, 30, 40, 50};
    std::memcpy(buf + 1, vals, 10);
    Array a2(buf + 1, t_int2, {5});
    std::int64_t big = (std::int64_t{1} << 32) + 1;
    Array s8(&big, t_int8, {}, false);
    Result r2(obuf + 1, t_int2, 1);
    void *b2[4] = {&r2.rec, &a2.rec, &s8.rec, nullptr};
    f_cshft(b2);
    std::int16_t got[5];
    std::memcpy(got, obuf + 1, 10);
    EXPECT_EQ(got[0], 20);
    EXPECT_EQ(got[4], 10);
    // Empty: shape (0, 4), strides (4, 0).
    Array e(a, t_int4, {0, 4});
    Result re(out, t_int4, 2);
    std::int32_t one = 1;
    Array s1(&one, t_int4, {}, false);
    void *b3[4] = {&re.rec, &e.rec, &s1.rec, nullptr};
    f_cshft(b3);
    EXPECT_EQ(re.extents[0], 0);
    EXPECT_EQ(re.extents[1], 4);
    EXPECT_EQ(re.strides[0], 4);
    EXPECT_EQ(re.strides[1], 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShiftPack, ShiftErrorsEmptyTheResult)
{
    std::int32_t a[4] = {}, out[4] = {}, one = 1;
    Array arr(a, t_int4, {2, 2}), s1(&one, t_int4, {}, false);
    Result res(out, t_int4, 2);
    for (std::int32_t dim : {3, 0}) {
        TypedInt d{&dim, t_int4};
        void *block[4] = {&res.rec, &arr.rec, &s1.rec, &d};
        f_cshft(block);
        EXPECT_EQ(reports.back().number, 1384) << dim;
        EXPECT_EQ(reports.back().texts, (std::vector<std::string>{"CSHIFT"}));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(res.extents[i], 0);
            EXPECT_EQ(res.strides[i], 0);
        }
    }
    // EOSHIFT of a derived type without BOUNDARY and with DIM 0: 1384, 1419.
    reports.clear();
    Array der(a, t_derived, {2, 2});
    der.rec.element_length = 8;
    std::int32_t dim = 0;
    TypedInt d{&dim, t_int4};
    void *block[5] = {&res.rec, &der.rec, &s1.rec, nullptr, &d};
    f_eshft(block);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 1384);
    EXPECT_EQ(reports[1].number, 1419);
    EXPECT_EQ(reports[1].insert_count, 0);
    // A SHIFT array of the wrong shape.
    std::int32_t sh[3] = {};
    Array bad(sh, t_int4, {3});
    void *b2[5] = {&res.rec, &arr.rec, &bad.rec, nullptr, nullptr};
    f_eshft(b2);
    EXPECT_EQ(reports.back().number, 1385);
    // CHARACTER lengths differ.
    char c[8] = {}, bc[3] = {};
    Array ch(c, t_character, {2}), bnd(bc, t_character, {}, false);
    ch.rec.element_length = 4;
    ch.strides[0] = 4;
    bnd.rec.element_length = 3;
    void *b3[5] = {&res.rec, &ch.rec, &s1.rec, &bnd.rec, nullptr};
    f_eshft(b3);
    EXPECT_EQ(reports.back().number, 1395);
    EXPECT_EQ(reports.back().texts, (std::vector<std::string>{"EOSHIFT", "ARRAY", "BOUNDARY"}));
}

TEST_F(ShiftPack, EndOffShift)
{
    EXPECT_EQ(eoshift({1, 2, 3, 4, 5}, 2), (V{3, 4, 5, 0, 0}));
    EXPECT_EQ(eoshift({1, 2, 3, 4, 5}, -2), (V{0, 0, 1, 2, 3}));
    EXPECT_EQ(eoshift({1, 2, 3, 4, 5}, 5), (V{0, 0, 0, 0, 0}));
    EXPECT_EQ(eoshift({1, 2, 3, 4, 5}, -40000), (V{0, 0, 0, 0, 0}));
    // CHARACTER*2 is filled with blanks; a scalar BOUNDARY is used as given.
    char c[6] = {'a', 'b', 'c', 'd', 'e', 'f'}, out[6] = {};
    Array ch(c, t_character, {3});
    ch.rec.element_length = 2;
    ch.strides[0] = 2;
    std::int32_t one = 1;
    Array s1(&one, t_int4, {}, false);
    Result res(out, t_character, 1);
    res.rec.element_length = 2;
    void *block[5] = {&res.rec, &ch.rec, &s1.rec, nullptr, nullptr};
    f_eshft(block);
    EXPECT_EQ(std::string(out, 6), "cdef  ");
    std::int32_t a[3] = {1, 2, 3}, o[3], b = 9, m1 = -1;
    Array arr(a, t_int4, {3}), bnd(&b, t_int4, {}, false), sm(&m1, t_int4, {}, false);
    Result r3(o, t_int4, 1);
    void *b2[5] = {&r3.rec, &arr.rec, &sm.rec, &bnd.rec, nullptr};
    f_eshft(b2);
    EXPECT_EQ(V(o, o + 3), (V{9, 1, 2}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShiftPack, Pack)
{
    std::int32_t a[4] = {1, 2, 3, 4}, m[4] = {1, 0, 2, 0}, vec[3] = {9, 9, 9}, out[4] = {};
    Array arr(a, t_int4, {4}), mask(m, t_logical4, {4}), v(vec, t_int4, {3});
    Result res(out, t_int4, 1);
    void *block[4] = {&res.rec, &arr.rec, &mask.rec, nullptr};
    f_pack(block);
    EXPECT_EQ(res.extents[0], 2);
    EXPECT_EQ(res.strides[0], 4);
    EXPECT_EQ(V(out, out + 2), (V{1, 3}));
    block[3] = &v.rec;
    f_pack(block);
    EXPECT_EQ(res.extents[0], 3);
    EXPECT_EQ(V(out, out + 3), (V{1, 3, 9}));
    std::int32_t t = 1, f = 0;
    Array st(&t, t_logical4, {}, false), sf(&f, t_logical4, {}, false);
    void *b2[4] = {&res.rec, &arr.rec, &sf.rec, &v.rec};
    f_pack(b2);
    EXPECT_EQ(res.extents[0], 3);
    EXPECT_EQ(V(out, out + 3), (V{9, 9, 9}));
    b2[3] = nullptr;
    f_pack(b2);
    EXPECT_EQ(res.extents[0], 0);
    EXPECT_EQ(res.strides[0], 4);
    EXPECT_TRUE(reports.empty());
    void *b3[4] = {&res.rec, &arr.rec, &st.rec, &v.rec};
    f_pack(b3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1418);
    EXPECT_EQ(reports[0].insert_count, 0);
    EXPECT_EQ(res.extents[0], 0);
    EXPECT_EQ(res.strides[0], 0);
    std::int32_t all[4] = {1, 1, 1, 0}, two[2] = {};
    Array mall(all, t_logical4, {4}), v2(two, t_int4, {2});
    void *b4[4] = {&res.rec, &arr.rec, &mall.rec, &v2.rec};
    f_pack(b4);
    EXPECT_EQ(reports.back().number, 1381);
    Array mbad(all, t_logical4, {3});
    void *b5[4] = {&res.rec, &arr.rec, &mbad.rec, nullptr};
    f_pack(b5);
    EXPECT_EQ(reports.back().number, 1378);
    EXPECT_EQ(reports.back().texts, (std::vector<std::string>{"PACK"}));
}

TEST_F(ShiftPack, Unpack)
{
    std::int32_t vec[2] = {1, 2}, m[4] = {0, 1, 0, 1}, zero = 0, field[4] = {5, 6, 7, 8}, out[4];
    Array v(vec, t_int4, {2}), mask(m, t_logical4, {4}), fz(&zero, t_int4, {}, false), fa(field, t_int4, {4});
    Result res(out, t_int4, 1);
    void *block[4] = {&res.rec, &v.rec, &mask.rec, &fz.rec};
    f_upack(block);
    EXPECT_EQ(V(out, out + 4), (V{0, 1, 0, 2}));
    EXPECT_EQ(res.extents[0], 4);
    EXPECT_EQ(res.strides[0], 4);
    block[3] = &fa.rec;
    f_upack(block);
    EXPECT_EQ(V(out, out + 4), (V{5, 1, 7, 2}));
    EXPECT_TRUE(reports.empty());
    std::int32_t m3[4] = {1, 1, 1, 0};
    Array mask3(m3, t_logical4, {4});
    out[0] = 77;
    void *b2[4] = {&res.rec, &v.rec, &mask3.rec, &fz.rec};
    f_upack(b2);
    EXPECT_EQ(reports.back().number, 1382);
    EXPECT_EQ(out[0], 77);
    EXPECT_EQ(res.extents[0], 4);
    Array fbad(field, t_int4, {3});
    void *b3[4] = {&res.rec, &v.rec, &mask.rec, &fbad.rec};
    f_upack(b3);
    EXPECT_EQ(reports.back().number, 1383);
}

} // namespace
