// Array-valued intrinsics with dense results: integer and LOGICAL MATMUL,
// RESHAPE, SPREAD, the reduced shape, TRANSPOSE and TRANSFER.
#include "array_records.h"
#include "monitor_stub.h"

#include <algorithm>
#include <array>
#include <string>

using namespace rzv::intrinsic;

namespace {

using ArrayResults = MonitorFixture;

template <std::size_t N> void call(void (*entry)(void **), std::array<void *, N> block) { entry(block.data()); }

template <class T> std::vector<T> first(const T *p, std::size_t n) { return std::vector<T>(p, p + n); }

TEST_F(ArrayResults, MatmulOfIntegersAndLogicals)
{
    // (2 x 3) x (3 x 2), (2 x 3) x vector, vector x (3 x 2) in INTEGER(2).
    std::int16_t a[6] = {1, 4, 2, 5, 3, 6}, b[6] = {7, 9, 11, 8, 10, 12}, v[3] = {1, 0, -1}, c[4] = {};
    Array ma(a, t_int2, {2, 3}), mb(b, t_int2, {3, 2}), vv(v, t_int2, {3});
    Result r2(c, t_int2, 2), r1(c, t_int2, 1);
    call<3>(f_matml2, {&r2.rec, &ma.rec, &mb.rec});
    EXPECT_EQ(first(c, 4), (std::vector<std::int16_t>{58, 139, 64, 154}));
    EXPECT_EQ(r2.strides[1], 4);
    call<3>(f_matml2, {&r1.rec, &ma.rec, &vv.rec});
    EXPECT_EQ(first(c, 2), (std::vector<std::int16_t>{-2, -2}));
    EXPECT_EQ(r1.extents[0], 2);
    call<3>(f_matml2, {&r1.rec, &vv.rec, &mb.rec});
    EXPECT_EQ(first(c, 2), (std::vector<std::int16_t>{-4, -4}));

    // INTEGER(1) wraps: 100 * 3 = 44; INTEGER(8) and INTEGER(4) exact.
    std::int8_t x = 100, y = 3, z = 0;
    Array mx(&x, t_int1, {1, 1}), my(&y, t_int1, {1, 1});
    Result rz(&z, t_int1, 2);
    call<3>(f_matml1, {&rz.rec, &mx.rec, &my.rec});
    EXPECT_EQ(z, 44);
    std::int64_t j1[2] = {std::int64_t{1} << 40, 3}, j2[2] = {2, 5}, j3 = 0;
    Array mj1(j1, t_int8, {1, 2}), mj2(j2, t_int8, {2});
    Result rj(&j3, t_int8, 1);
    call<3>(f_matmlj, {&rj.rec, &mj1.rec, &mj2.rec});
    EXPECT_EQ(j3, (std::int64_t{1} << 41) + 15);
    std::int32_t i1[4] = {1, 2, 3, 4}, i2[4] = {1, 0, 0, 1}, i3[4] = {};
    Array mi1(i1, t_int4, {2, 2}), mi2(i2, t_int4, {2, 2});
    Result ri(i3, t_int4, 2);
    call<3>(f_matml, {&ri.rec, &mi1.rec, &mi2.rec});
    EXPECT_EQ(first(i3, 4), first(i1, 4));

    // LOGICAL(8): a high half alone is true; the result is low half 1.
    std::uint32_t l1[2] = {0, 1}, l2[2] = {1, 0}, l3[2] = {7, 7};
    Array ml1(l1, t_logical8, {1, 1}), ml2(l2, t_logical8, {1, 1});
    Result rl(l3, t_logical8, 2);
    call<3>(f_matll8, {&rl.rec, &ml1.rec, &ml2.rec});
    EXPECT_EQ(first(l3, 2), (std::vector<std::uint32_t>{1, 0}));
    std::uint8_t b1[4] = {1, 0, 0, 0}, b2[2] = {9, 0}, b3[2] = {7, 7};
    Array mb1(b1, t_logical1, {2, 2}), mb2(b2, t_logical1, {2});
    Result rb(b3, t_logical1, 1);
    call<3>(f_matmll, {&rb.rec, &mb1.rec, &mb2.rec});
    EXPECT_EQ(first(b3, 2), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_TRUE(reports.empty());

    // An INTEGER(8) product that overflows: the helper's report and default.
    std::int64_t big = std::int64_t{1} << 62, four = 4, product = 0;
    Array mbig(&big, t_int8, {1, 1}), mfour(&four, t_int8, {1, 1});
    Result rp(&product, t_int8, 2);
    call<3>(f_matmlj, {&rp.rec, &mbig.rec, &mfour.rec});
    EXPECT_EQ(product, INT64_MAX);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 281);
}

TEST_F(ArrayResults, MatmulShapesAndEmptyOperands)
{
    std::int32_t a[12] = {}, b[12] = {}, c[12];
    for (auto &v : c)
        v = 5;
    // (3, 0) x (0, 4): a 3 x 4 zero result.
    Array e1(a, t_int4, {3, 0}), e2(b, t_int4, {0, 4});
    Result r(c, t_int4, 2);
    call<3>(f_matml, {&r.rec, &e1.rec, &e2.rec});
    EXPECT_EQ(first(c, 12), std::vector<std::int32_t>(12, 0));
    EXPECT_EQ(std::vector<std::int32_t>({r.extents[0], r.extents[1], r.strides[0], r.strides[1]}),
              (std::vector<std::int32_t>{3, 4, 4, 12}));
    // An empty REAL(8) by COMPLEX(4) product: 16-byte zero elements.
    double d[8];
    for (auto &v : d)
        v = 5;
    Array r8(a, t_real8, {2, 0}), c4(b, t_complex4, {0, 2});
    Result rc(d, t_complex8, 2);
    call<3>(f_matml, {&rc.rec, &r8.rec, &c4.rec});
    EXPECT_EQ(first(d, 8), std::vector<double>(8, 0.0));
    EXPECT_EQ(rc.strides[1], 32);
    // A vector of 3 by (3, 0): extent 0; an extent cell of -2 is empty.
    Array v3(a, t_int4, {3}), m30(b, t_int4, {3, 0});
    Result rv(c, t_int4, 1);
    c[0] = 5;
    call<3>(f_matml, {&rv.rec, &v3.rec, &m30.rec});
    EXPECT_EQ(rv.extents[0], 0);
    EXPECT_EQ(c[0], 5);
    Array neg(a, t_int4, {-2, 3}), m3(b, t_int4, {3, 2});
    Result rn(c, t_int4, 2);
    call<3>(f_matml, {&rn.rec, &neg.rec, &m3.rec});
    EXPECT_EQ(rn.extents[0], 0);
    EXPECT_EQ(rn.extents[1], 2);
    EXPECT_TRUE(reports.empty());
    // (2, 3) x (4, 2): message 1375, the cells cleared, nothing stored.
    Array m23(a, t_int4, {2, 3}), m42(b, t_int4, {4, 2});
    Result bad(c, t_int4, 2);
    call<3>(f_matml1, {&bad.rec, &m23.rec, &m42.rec});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1375);
    EXPECT_EQ(reports[0].insert_count, 0);
    EXPECT_EQ(std::vector<std::int32_t>({bad.extents[0], bad.extents[1], bad.strides[0], bad.strides[1]}),
              std::vector<std::int32_t>(4, 0));
    EXPECT_EQ(c[0], 5);
}

// RESHAPE with optional PAD and ORDER; messages expected in order.
struct ReshapeCase {
    const char *what;
    std::vector<std::int32_t> source, shape, pad, order;
    bool has_pad, has_order;
    std::vector<std::int32_t> want;       // elements stored
    std::vector<std::int32_t> extents;    // result extents written
    std::vector<std::int32_t> messages;
};

TEST_F(ArrayResults, Reshape)
{
    const std::vector<std::int32_t> six{1, 2, 3, 4, 5, 6}, none;
    const ReshapeCase cases[] = {
        {"columns", six, {2, 3}, none, none, false, false, six, {2, 3}, {}},
        {"ORDER (2, 1)", six, {2, 3}, none, {2, 1}, false, true, {1, 4, 2, 5, 3, 6}, {2, 3}, {}},
        {"PAD", {1, 2}, {5}, {8, 9}, none, true, false, {1, 2, 8, 9, 8}, {5}, {}},
        {"too small", {1, 2}, {5}, none, none, false, false, {}, {5}, {1387}},
        {"empty PAD", {1, 2}, {5}, {}, none, true, false, {}, {5}, {1387}},
        {"SHAPE (2, 0)", {}, {2, 0}, none, none, false, false, {}, {2, 0}, {}},
        {"size 8", six, {1, 1, 1, 1, 1, 1, 1, 1}, none, none, false, false, {}, {1, 1, 1, 1, 1, 1, 1}, {1388}},
        {"(2, -3)", six, {2, -3}, none, none, false, false, {}, {2, -3}, {1389}},
        {"ORDER (1, 1)", six, {2, 3}, none, {1, 1}, false, true, {}, {2, 3}, {1391}},
        {"ORDER (0, 1)", six, {2, 3}, none, {0, 1}, false, true, {}, {2, 3}, {1391}},
        {"ORDER of 3", six, {2, 3}, none, {1, 2, 3}, false, true, {}, {2, 3}, {1390}},
    };
    for (const ReshapeCase &c : cases) {
        reports.clear();
        std::vector<std::int32_t> src = c.source, shape = c.shape, pad = c.pad, order = c.order, out(8, -99);
        std::int32_t one = 0;
        Array s(src.empty() ? &one : src.data(), t_int4, {static_cast<std::int32_t>(src.size())});
        Array sh(shape.data(), t_int4, {static_cast<std::int32_t>(shape.size())});
        Array p(pad.empty() ? &one : pad.data(), t_int4, {static_cast<std::int32_t>(pad.size())});
        Array o(order.data(), t_int4, {static_cast<std::int32_t>(order.size())});
        const int rank = static_cast<int>(shape.size() > 7 ? 7 : shape.size());
        Result r(out.data(), t_int4, rank);
        call<5>(f_rshap, {&r.rec, &s.rec, &sh.rec, c.has_pad ? &p.rec : nullptr, c.has_order ? &o.rec : nullptr});
        std::vector<std::int32_t> got_messages;
        for (const Report &m : reports)
            got_messages.push_back(m.number);
        EXPECT_EQ(got_messages, c.messages) << c.what;
        EXPECT_EQ(first(out.data(), c.want.size()), c.want) << c.what;
        EXPECT_EQ(out[c.want.size()], -99) << c.what;
        EXPECT_EQ(first(r.extents, c.extents.size()), c.extents) << c.what;
        // Dense strides in every case.
        std::int32_t stride = 4;
        for (std::size_t i = 0; i < c.extents.size(); ++i) {
            EXPECT_EQ(r.strides[i], stride) << c.what << " " << i;
            stride *= c.extents[i];
        }
    }
}

TEST_F(ArrayResults, ReshapeOfCharactersWithAnotherPadLength)
{
    char src[9] = "abcdefgh", pad[4] = "xyz", out[16] = {};
    std::int32_t shape[1] = {3}, order[1] = {1};
    Array s(src, t_character, {2}), sh(shape, t_int4, {1}), p(pad, t_character, {1}), o(order, t_int4, {1});
    s.rec.element_length = 4;
    s.strides[0] = 4;
    p.rec.element_length = 3;
    p.strides[0] = 3;
    Result r(out, t_character, 1);
    call<5>(f_rshap, {&r.rec, &s.rec, &sh.rec, &p.rec, &o.rec});
    // Also after an earlier message of the same call.
    std::int32_t bad_order[1] = {2};
    Array o2(bad_order, t_int4, {1});
    call<5>(f_rshap, {&r.rec, &s.rec, &sh.rec, &p.rec, &o2.rec});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].number, 1395);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"RESHAPE", "SOURCE", "PAD"}));
    EXPECT_EQ(reports[1].number, 1391);
    EXPECT_EQ(reports[2].number, 1395);
    EXPECT_EQ(out[0], 0);
}

TEST_F(ArrayResults, SpreadAndTheReducedShape)
{
    // A scalar 7 with NCOPIES 3, 0, -2.
    for (auto [copies, want] : {std::pair{3, 3}, {0, 0}, {-2, 0}}) {
        std::int32_t seven = 7, out[3] = {};
        Array s(&seven, t_int4, {}, false);
        Result r(out, t_int4, 1);
        call<4>(f_spred, {&r.rec, &s.rec, nullptr, &copies});
        EXPECT_EQ(r.extents[0], want);
        EXPECT_EQ(r.strides[0], 4);
        EXPECT_EQ(first(out, 3), std::vector<std::int32_t>(3, want == 3 ? 7 : 0));
    }
    // (1, 2) with DIM 1 and 2; DIM 3 reports 1376.
    std::int16_t v[2] = {1, 2}, out[6] = {};
    std::int32_t three = 3, dim1 = 1, dim2 = 2, dim3 = 3;
    Array s(v, t_int2, {2});
    Result r(out, t_int2, 2);
    call<4>(f_spred, {&r.rec, &s.rec, &dim1, &three});
    EXPECT_EQ(first(out, 6), (std::vector<std::int16_t>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(std::vector<std::int32_t>({r.extents[0], r.extents[1], r.strides[0], r.strides[1]}),
              (std::vector<std::int32_t>{3, 2, 2, 6}));
    call<4>(f_spred, {&r.rec, &s.rec, &dim2, &three});
    EXPECT_EQ(first(out, 6), (std::vector<std::int16_t>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(std::vector<std::int32_t>({r.extents[0], r.extents[1], r.strides[0], r.strides[1]}),
              (std::vector<std::int32_t>{2, 3, 2, 4}));
    EXPECT_TRUE(reports.empty());
    call<4>(f_spred, {&r.rec, &s.rec, &dim3, &three});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1376);
    EXPECT_EQ(std::vector<std::int32_t>({r.extents[0], r.extents[1], r.strides[0], r.strides[1]}),
              (std::vector<std::int32_t>{0, 0, 2, 0}));

    // rzv_fsai: (4, 5, 6) without dimension 2; DIM 0 and 4; rank 1.
    std::int32_t e[3] = {4, 5, 6};
    const std::int32_t *extents[3] = {&e[0], &e[1], &e[2]};
    struct {
        std::int32_t rank, dim;
        std::vector<std::int32_t> want;
    } cases[] = {{3, 2, {24, 4, 6}}, {3, 0, {0, 0, 0}}, {3, 4, {0, 0, 0}}, {1, 1, {1}}, {2, 1, {5, 5}}};
    for (auto &c : cases) {
        std::int32_t o[3] = {-9, -9, -9};
        std::int32_t *outs[3] = {&o[0], &o[1], &o[2]};
        struct {
            std::int8_t rank;
            std::uint8_t unused[3];
            const std::int32_t *const *extents;
            std::int32_t *const *out;
            const std::int32_t *dim;
        } block{static_cast<std::int8_t>(c.rank), {}, extents, outs, &c.dim};
        rzv_fsai(&block);
        EXPECT_EQ(first(o, c.want.size()), c.want) << c.rank << " " << c.dim;
    }
}

TEST_F(ArrayResults, TransposeAndTransfer)
{
    // 2 x 3 with columns (1, 2), (3, 4), (5, 6).
    std::int32_t m[6] = {1, 2, 3, 4, 5, 6}, t[6] = {};
    Array a(m, t_int4, {2, 3});
    Result r(t, t_int4, 2);
    call<2>(f_trnsp, {&r.rec, &a.rec});
    EXPECT_EQ(first(t, 6), (std::vector<std::int32_t>{1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(std::vector<std::int32_t>({r.strides[0], r.extents[0], r.strides[1], r.extents[1]}),
              (std::vector<std::int32_t>{4, 3, 12, 2}));
    // The same matrix read backwards through negative strides.
    Array back(m + 5, t_int4, {2, 3});
    back.strides[0] = -4;
    back.strides[1] = -8;
    call<2>(f_trnsp, {&r.rec, &back.rec});
    EXPECT_EQ(first(t, 6), (std::vector<std::int32_t>{6, 4, 2, 5, 3, 1}));
    // 0 x 4 CHARACTER*3: nothing moved, extents (4, 0), strides (3, 12).
    char chars[1] = {'q'};
    Array empty(chars, t_character, {0, 4});
    empty.rec.element_length = 3;
    call<2>(f_trnsp, {&r.rec, &empty.rec});
    EXPECT_EQ(std::vector<std::int32_t>({r.strides[0], r.extents[0], r.strides[1], r.extents[1]}),
              (std::vector<std::int32_t>{3, 4, 12, 0}));

    // TRANSFER of (1, 2, 3) to a LOGICAL(2) array and to a REAL(8) array.
    std::int32_t src[3] = {1, 2, 3};
    Array s(src, t_int4, {3});
    std::uint16_t halves[8];
    std::fill(std::begin(halves), std::end(halves), 0xEEEE);
    Array mold2(halves, t_logical2, {1});
    Result r2(halves, t_logical2, 1);
    call<4>(f_trans, {&r2.rec, &s.rec, &mold2.rec, nullptr});
    EXPECT_EQ(first(halves, 7), (std::vector<std::uint16_t>{1, 0, 2, 0, 3, 0, 0xEEEE}));
    EXPECT_EQ(r2.extents[0], 6);
    EXPECT_EQ(r2.strides[0], 2);
    std::uint32_t words[4] = {9, 9, 9, 9};
    Array mold8(words, t_real8, {1});
    Result r8(words, t_real8, 1);
    call<4>(f_trans, {&r8.rec, &s.rec, &mold8.rec, nullptr});
    EXPECT_EQ(first(words, 4), (std::vector<std::uint32_t>{1, 2, 3, 9}));
    EXPECT_EQ(r8.extents[0], 2);

    // A CHARACTER*5 scalar to an INTEGER(4) scalar, and with SIZE 3.
    char text[6] = "abcde";
    Array cs(text, t_character, {}, false);
    cs.rec.element_length = 5;
    std::int32_t scalar_mold = 0;
    Array im(&scalar_mold, t_int4, {}, false);
    char out[13] = "............";
    Result scalar(out, t_int4, 0);
    call<4>(f_trans, {&scalar.rec, &cs.rec, &im.rec, nullptr});
    EXPECT_EQ(std::string(out, 6), "abcd..");
    std::int32_t size = 3;
    Result sized(out, t_int4, 1);
    std::memcpy(out, "............", 12);
    call<4>(f_trans, {&sized.rec, &cs.rec, &im.rec, &size});
    EXPECT_EQ(std::string(out, 12), "abcde.......");
    EXPECT_EQ(sized.extents[0], 3);
    EXPECT_EQ(sized.strides[0], 4);
    // SIZE 0 and -1: extent and stride 0; an empty SOURCE with a scalar
    // MOLD stores nothing.
    for (std::int32_t none : {0, -1}) {
        Result z(out, t_int4, 1);
        call<4>(f_trans, {&z.rec, &cs.rec, &im.rec, &none});
        EXPECT_EQ(z.extents[0], 0);
        EXPECT_EQ(z.strides[0], 0);
    }
    Array nothing(src, t_int4, {0});
    std::memcpy(out, "............", 12);
    call<4>(f_trans, {&scalar.rec, &nothing.rec, &im.rec, nullptr});
    EXPECT_EQ(std::string(out, 12), "............");
    EXPECT_TRUE(reports.empty());
}

} // namespace
