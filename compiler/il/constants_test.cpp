#include "il/constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <set>
#include <vector>

#include "il/il_test_support.h"
#include "il/internal_error.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

class IlConstants : public BackendRunTest {
protected:
    // The records of one CUD list, in order.
    std::vector<Cnt*> list(int index) {
        std::vector<Cnt*> out;
        for (Cnt* r = cud_.constant_lists[index]; r; r = static_cast<Cnt*>(r->link)) out.push_back(r);
        return out;
    }
};

TEST_F(IlConstants, IntegerConstantsAreUniquePerValueAndType) {
    Cnt* a = make_il_constant(type::kI4, 0, 5);
    EXPECT_EQ(make_il_constant(type::kI4, 0, 5), a);
    Cnt* u = make_il_constant(type::kU4, 0, 5);
    EXPECT_NE(u, a);
    EXPECT_EQ(a->kind, kind::kCnt);
    EXPECT_EQ(a->type, type::kI4);
    EXPECT_EQ(a->alignment, 4);
    EXPECT_EQ(a->word(), 5u);
    Cnt* minus_one = make_il_constant(type::kI4, 0, 0xFFFFFFFF);  // above the cache
    EXPECT_EQ(make_il_constant(type::kI4, 0, 0xFFFFFFFF), minus_one);
    Cnt* big = make_il_constant(type::kI8, 1, 2);
    EXPECT_EQ(big->word_pair(), 0x100000002ull);
    EXPECT_EQ(make_il_constant(type::kI8, 1, 2), big);
    EXPECT_NE(make_il_constant(type::kI8, 2, 2), big);
    EXPECT_EQ(make_il_constant(type::kI4, 7, 2), make_il_constant(type::kI4, 0, 2));
}

TEST_F(IlConstants, ValuesAreNormalisedToTheTypeWidth) {
    const struct {
        ValueTypeCode type;
        std::uint32_t in, out;
    } cases[] = {{type::kI1, 0x1FF, 0xFFFFFFFF}, {type::kU1, 0x1FF, 255},
                 {type::kI2, 40000, 0xFFFF9C40},  {type::kU2, 0x12345, 0x2345},
                 {type::kL1, 0x101, 1},           {type::kL2, 0xF0000, 0},
                 {type::kCc, 0x3FF, 0xFF},        {type::kP4, 0xDEADBEEF, 0xDEADBEEF}};
    for (const auto& c : cases) EXPECT_EQ(make_il_constant(c.type, 0, c.in)->word(), c.out) << int(c.type);
    EXPECT_EQ(make_il_constant(type::kI1, 0, 0x1FF), make_il_constant(type::kI1, 0, 0xFF));
}

TEST_F(IlConstants, RealsCompareAsBitPatterns) {
    double plus = 0.0, minus = -0.0;
    Cnt* p = make_r8_constant(&plus);
    Cnt* m = make_r8_constant(&minus);
    EXPECT_NE(p, m);
    EXPECT_EQ(make_r8_constant(&minus), m);
    float f = 1.5f;
    Cnt* r4 = make_r4_constant(&f);
    EXPECT_EQ(r4->type, type::kR4);
    EXPECT_EQ(r4->word(), 0x3FC00000u);
    unsigned char q[16] = {};
    q[15] = 0x3f;
    q[14] = 0xff;
    Cnt* r16 = make_r16_constant(q);
    EXPECT_EQ(make_r16_constant(q), r16);
    EXPECT_EQ(r16->alignment, 8);
    EXPECT_EQ(std::memcmp(r16->value(), q, 16), 0);
}

TEST_F(IlConstants, ComplexConstantsOwnTheirParts) {
    float one = 1.0f, two = 2.0f;
    Cnt* a = make_c8_constant(&one, &two);
    Cnt* b = make_c8_constant(&two, &one);
    EXPECT_NE(a, b);
    EXPECT_EQ(make_c8_constant(&one, &two), a);
    ASSERT_NE(a->real_part(), nullptr);
    EXPECT_EQ(a->real_part()->type, type::kR4);
    EXPECT_EQ(a->real_part()->word(), 0x3F800000u);
    EXPECT_EQ(a->imaginary_part()->word(), 0x40000000u);
    EXPECT_TRUE(a->flags & cnt_flag::kMemory);
    EXPECT_TRUE(a->real_part()->flags & cnt_flag::kMemory);
    EXPECT_TRUE(a->imaginary_part()->flags & cnt_flag::kMemory);
    // Both hash to one bucket: they stand next to each other on the list.
    std::vector<Cnt*> c8 = list(cnt_list::kC8);
    ASSERT_EQ(c8.size(), 2u);
    EXPECT_EQ(c8[0], a);
    EXPECT_EQ(c8[1], b);
    // The complex parts stand on no list.
    for (Cnt* r : list(cnt_list::kR4)) EXPECT_NE(r, a->real_part());
    double re = 3.0, im = 4.0;
    Cnt* c16 = make_c16_constant(&re, &im);
    EXPECT_EQ(c16->imaginary_part()->word_pair(), 0x4010000000000000ull);
}

TEST_F(IlConstants, CharacterConstants) {
    const char text[] = {'A', 'B', 0, 'C'};
    Cnt* a = make_character_constant(text, 4);
    EXPECT_EQ(a->char_length(), 4u);
    EXPECT_EQ(std::memcmp(a->char_text(), text, 4), 0);
    EXPECT_EQ(a->alignment, 1);
    EXPECT_EQ(make_character_constant(text, 4), a);
    const char other[] = {'A', 'B', 0, 'D'};  // same hash: only the bytes before 0 count
    Cnt* b = make_character_constant(other, 4);
    EXPECT_NE(b, a);
    Cnt* empty = make_character_constant("", 0);
    EXPECT_EQ(make_character_constant("", 0), empty);
    EXPECT_EQ(empty->char_length(), 0u);
    Cnt* fresh = new_character_constant("AB", 2);
    EXPECT_NE(fresh, make_character_constant("AB", 2));
}

TEST_F(IlConstants, ZeroAndOne) {
    double zero = 0.0;
    Cnt* front_end_zero = make_r8_constant(&zero);
    cud_.real_zero[1] = front_end_zero;
    EXPECT_EQ(zero_constant(type::kR8), front_end_zero);
    EXPECT_EQ(zero_constant(type::kI2), make_il_constant(type::kI2, 0, 0));
    EXPECT_EQ(one_constant(type::kI2), make_il_constant(type::kI2, 0, 1));
    EXPECT_EQ(one_constant(type::kR4)->word(), 0x3F800000u);
    EXPECT_EQ(one_constant(type::kR8)->word_pair(), 0x3FF0000000000000ull);
    const Cnt* r16 = one_constant(type::kR16);
    EXPECT_EQ(r16->word(3), 0x3FFF0000u);
    EXPECT_EQ(r16->word(0) | r16->word(1) | r16->word(2), 0u);
    EXPECT_DEATH(zero_constant(type::kC8), "FFE\n: failed for compiler internal error: 0xf1\\(0\\) in unknown");
    EXPECT_DEATH(one_constant(type::kR10), "0xf1\\(0\\)");
    EXPECT_DEATH(make_il_constant(type::kR4, 0, 0), "0xf1\\(0\\)");
}

TEST_F(IlConstants, RatioAndMathematicalConstants) {
    EXPECT_EQ(make_r4_ratio_constant(1, 3)->word(), 0x3EAAAAABu);
    EXPECT_EQ(make_r8_ratio_constant(1, 3)->word_pair(), 0x3FD5555555555555ull);
    EXPECT_EQ(make_r4_ratio_constant(16777217, 1)->word(), 0x4B800001u);  // 16777218.0
    EXPECT_EQ(make_r4_ratio_constant(0, 3)->word(), 0u);
    EXPECT_EQ(pi_constant(type::kR4)->word(), 1078530011u);
    EXPECT_EQ(pi_constant(type::kR8)->word_pair(), 0x400921FB54442D18ull);
    EXPECT_EQ(log2_10_constant(type::kR4)->word(), 0x40549A78u);
    EXPECT_EQ(log2_e_constant(type::kR8)->word_pair(), 0x3FF71547652B82FEull);
    EXPECT_EQ(log10_2_constant(type::kR4)->word(), 0x3E9A209Bu);
    EXPECT_EQ(ln2_constant(type::kR8)->word_pair(), 0x3FE62E42FEFA39EFull);
    EXPECT_EXIT(pi_constant(type::kR16), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(IlConstants, RebuildEntersTheFrontEndsRecordsByBucket) {
    // Front-end records on the U4 and l4 lists end on the I4 list.
    auto fe_record = [](ValueTypeCode type, std::uint32_t value) {
        Cnt* r = new_perm_record<Cnt>(kind::kCnt, 4);
        r->type = type;
        r->alignment = 4;
        std::memcpy(r->value(), &value, 4);
        return r;
    };
    Cnt* u = fe_record(type::kU4, 4100);     // bucket (7 + 4100) % 4097 = 10
    Cnt* l = fe_record(type::kL4, 4097 + 1); // bucket (16 + 4098) % 4097 = 17
    Cnt* i = fe_record(type::kI4, 4104);     // bucket (3 + 4104) % 4097 = 10
    // i stands on the I4 list (with the run's earlier records), u on U4, l on l4.
    i->link = cud_.constant_lists[cnt_list::kI4];
    cud_.constant_lists[cnt_list::kI4] = i;
    cud_.constant_lists[cnt_list::kU4] = u;
    cud_.constant_lists[cnt_list::kL4] = l;
    rebuild_constant_tables();
    EXPECT_EQ(cud_.constant_lists[cnt_list::kU4], nullptr);
    EXPECT_EQ(cud_.constant_lists[cnt_list::kL4], nullptr);
    std::vector<Cnt*> i4 = list(cnt_list::kI4);
    // Buckets stay contiguous: i and u (bucket 10) next to each other.
    auto at = [&](Cnt* r) { return std::find(i4.begin(), i4.end(), r) - i4.begin(); };
    ASSERT_LT(at(i), static_cast<long>(i4.size()));
    ASSERT_LT(at(u), static_cast<long>(i4.size()));
    ASSERT_LT(at(l), static_cast<long>(i4.size()));
    EXPECT_EQ(at(u), at(i) + 1);
    // The makers find the front end's records.
    EXPECT_EQ(make_il_constant(type::kU4, 0, 4100), u);
    EXPECT_EQ(make_il_constant(type::kL4, 0, 4098), l);
    EXPECT_EQ(make_il_constant(type::kI4, 0, 4104), i);
}

TEST_F(IlConstants, EachBucketsRecordsStayContiguous) {
    std::vector<Cnt*> made;
    for (std::uint32_t v = 0; v < 3000; ++v) {
        made.push_back(make_il_constant(type::kI4, 0, v * 4097 % 9001));
        made.push_back(make_il_constant(type::kU4, 0, v));
    }
    std::vector<Cnt*> i4 = list(cnt_list::kI4);
    std::set<std::uint32_t> closed;
    std::uint32_t current = ~0u;
    for (Cnt* r : i4) {
        std::uint32_t bucket = (r->type + r->word()) % kConstantBuckets;
        if (bucket != current) {
            EXPECT_EQ(closed.count(bucket), 0u) << "bucket " << bucket << " split";
            if (current != ~0u) closed.insert(current);
            current = bucket;
        }
    }
    for (std::uint32_t v = 0; v < 3000; ++v)
        ASSERT_EQ(make_il_constant(type::kU4, 0, v), made[2 * v + 1]);
}

}  // namespace
}  // namespace rzq::il
