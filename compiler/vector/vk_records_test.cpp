#include <gtest/gtest.h>

#include <string>

#include "il/il_test_support.h"
#include "il/operations.h"
#include "vector/vk_records.h"

namespace rzq::vector {
namespace {

class VkRecordsTest : public il::testing::BackendRunTest {
protected:
    static std::string hex8(const void* p) {
        char b[16];
        std::snprintf(b, sizeof b, "%.8x",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu));
        return b;
    }
    template <class F>
    static std::string capture(F f) {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(VkRecordsTest, RecordsComeZeroedFromTheirPools) {
    EXPECT_EQ(vk_pool_of(vk_kind::kVas), 1);
    EXPECT_EQ(vk_pool_of(vk_kind::kMab), 1);
    for (std::uint8_t k : {vk_kind::kSab, vk_kind::kAbf, vk_kind::kAbu, vk_kind::kMsk,
                           vk_kind::kMcr, vk_kind::kSgd, vk_kind::kSge, vk_kind::kDdr})
        EXPECT_EQ(vk_pool_of(k), 4) << int(k);
    Mab* m = vk_new_record<Mab>(vk_kind::kMab);
    EXPECT_EQ(m->kind, vk_kind::kMab);
    EXPECT_EQ(m->parent, nullptr);
    EXPECT_EQ(m->mab_attr, 0u);
}

TEST_F(VkRecordsTest, BitReversal) {
    EXPECT_EQ(vk_bit_reverse16(0x0001), 0x8000);
    EXPECT_EQ(vk_bit_reverse16(0x0006), 0x6000);
    EXPECT_EQ(vk_bit_reverse32(0x00000001u), 0x80000000u);
    EXPECT_EQ(vk_bit_reverse32(0x80000010u), 0x08000001u);
}

TEST_F(VkRecordsTest, HeadersAndMirroredAttributeWords) {
    Vas* v = vk_new_record<Vas>(vk_kind::kVas);
    v->attr = 0x0001;
    v->dim_num = 2;
    std::string out = capture([&] { vk_dump_vas(v); });
    EXPECT_EQ(out.rfind("<VAS:" + hex8(v) + ">\n", 0), 0u) << out;
    EXPECT_NE(out.find("8000"), std::string::npos) << out;  // attr 0x0001 mirrored
    Ddr* d = vk_new_record<Ddr>(vk_kind::kDdr);
    EXPECT_EQ(capture([&] { vk_dump_ddr(d); }).rfind("<DDR:" + hex8(d) + ">\n", 0), 0u);
    Sgd* g = vk_new_record<Sgd>(vk_kind::kSgd);
    EXPECT_EQ(capture([&] { vk_dump_sgd(g); }).rfind("<SGD:" + hex8(g) + ">\n", 0), 0u);
}

TEST_F(VkRecordsTest, MaskColumns) {
    Msk* m = vk_new_record<Msk>(vk_kind::kMsk);
    m->true_ = 10000;
    m->attr = 0x01;
    std::string out = capture([&] { vk_dump_msk(m); });
    EXPECT_NE(out.find("  exmask    rcmask    storemask   ture  attr\n"), std::string::npos);
    EXPECT_NE(out.find("1.00  8000\n"), std::string::npos) << out;
}

TEST_F(VkRecordsTest, AbfFlagNames) {
    Abf* a = vk_new_record<Abf>(vk_kind::kAbf);
    EXPECT_NE(capture([&] { vk_dump_abf(a); }).find("null"), std::string::npos);
    a->abf_attr = abf_flag::kMab | abf_flag::kOudsInVcr;
    std::string out = capture([&] { vk_dump_abf(a); });
    EXPECT_NE(out.find("mab ouds_in_vcr"), std::string::npos) << out;
    EXPECT_EQ(out.find("null"), std::string::npos);
}

TEST_F(VkRecordsTest, AbuGenLinesNeedItsLastGen) {
    Abu* a = vk_new_record<Abu>(vk_kind::kAbu);
    il::Oud* b = il::new_oud(nullptr, nullptr);
    il::Gen* g1 = il::new_gen(il::op::kAdd, il::type::kI4, il::ListPosition(b->begin));
    il::Gen* g2 = il::new_gen(il::op::kAdd, il::type::kI4, il::ListPosition(g1));
    a->top = g1;
    std::string without = capture([&] { vk_dump_abu(a); });
    a->last = g2;
    std::string with = capture([&] { vk_dump_abu(a); });
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    EXPECT_EQ(lines(with), lines(without) + 2) << with;
}

TEST_F(VkRecordsTest, SgeOfAnInnerLoopIsDumpedAsItsMab) {
    Sge* e = vk_new_record<Sge>(vk_kind::kSge);
    Mab* m = vk_new_record<Mab>(vk_kind::kMab);
    m->mask = vk_new_record<Msk>(vk_kind::kMsk);
    e->abu = m;
    std::string out = capture([&] { vk_dump_sge(e); });
    EXPECT_NE(out.find("<MAB:" + hex8(m) + ">"), std::string::npos);
    EXPECT_NE(out.find("<MSK:" + hex8(m->mask) + ">"), std::string::npos);
    EXPECT_EQ(out.find("<ABU:"), std::string::npos);
    Abu* a = vk_new_record<Abu>(vk_kind::kAbu);
    e->abu = a;
    out = capture([&] { vk_dump_sge(e); });
    EXPECT_NE(out.find("<ABU:" + hex8(a) + ">"), std::string::npos);
    EXPECT_EQ(out.find("<MSK:"), std::string::npos);
}

}  // namespace
}  // namespace rzq::vector
