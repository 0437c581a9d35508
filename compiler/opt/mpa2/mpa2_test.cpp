#include <gtest/gtest.h>

#include "il/constants.h"
#include "opt/mpa2/layout_stand_ins.h"
#include "opt/mpa2/mpa2.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

class Mpa2Test : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        reset_esd_argument_offsets();
        alo_letter_s() = false;
    }
    void TearDown() override {
        alo_letter_s() = false;
        reset_esd_argument_offsets();
        OptTest::TearDown();
    }
    static il::Cnt* r8(double v) { return il::make_r8_constant(&v); }
};

TEST_F(Mpa2Test, DivisionBecomesReciprocalMultiplication) {
    options_.optimization_level = 0;
    options_.reciprocal = 1;
    Oud* b = block();
    il::Var* x = var("x", nullptr, il::type::kR8);
    il::Var* y = var("y", nullptr, il::type::kR8);
    il::Std* q = il::new_std(il::type::kR8);
    Gen* d = gen(b, 12, {q, x, y}, il::type::kR8);
    MP_reciprocal_divide_units();
    ASSERT_EQ(d->operand(1)->kind, il::kind::kStd);
    EXPECT_EQ(d->operand(2), il::one_constant(il::type::kR8));
    EXPECT_EQ(d->operand(3), y);
    auto* m = static_cast<Gen*>(d->link);
    EXPECT_EQ(m->opcode, 11);
    EXPECT_EQ(m->operand(1), q);
    EXPECT_EQ(m->operand(2), x);
    EXPECT_EQ(m->operand(3), d->operand(1));
    EXPECT_EQ(static_cast<il::Std*>(d->operand(1))->definition(), d);
    // A second rewrite finds the constant dividend and changes nothing.
    std::vector<int> before = opcodes(b);
    MP_reciprocal_divide_units();
    EXPECT_EQ(opcodes(b), before);
}

TEST_F(Mpa2Test, DivisionsThatStay) {
    options_.optimization_level = 0;
    options_.reciprocal = 1;
    Oud* b = block();
    il::Var* x = var("x", nullptr, il::type::kR8);
    il::Var* q16 = var("q", nullptr, il::type::kR16);
    il::Var* c = var("c", nullptr, il::type::kC8);
    il::Std* t = il::new_std(il::type::kR8);
    gen(b, 12, {t, x, r8(3.0)}, il::type::kR8);
    gen(b, 12, {t, r8(3.0), x}, il::type::kR8);
    gen(b, 12, {il::new_std(il::type::kR16), q16, q16}, il::type::kR16);
    gen(b, 12, {il::new_std(il::type::kC8), c, c}, il::type::kC8);
    std::vector<int> before = opcodes(b);
    MP_reciprocal_divide_units();
    EXPECT_EQ(opcodes(b), before);
}

TEST_F(Mpa2Test, NoRewriteWithoutTheOptionOrInOptimizedUnits) {
    Oud* b = block();
    il::Var* x = var("x", nullptr, il::type::kR4);
    gen(b, 12, {il::new_std(il::type::kR4), x, x}, il::type::kR4);
    std::vector<int> before = opcodes(b);
    options_.optimization_level = 0;
    MP_reciprocal_divide_units();
    EXPECT_EQ(opcodes(b), before);
    options_.optimization_level = 2;
    options_.reciprocal = 1;
    MP_reciprocal_divide_units();
    EXPECT_EQ(opcodes(b), before);
}

TEST_F(Mpa2Test, HiddenResultOffsets) {
    struct Case {
        il::ValueTypeCode type;
        bool s;
        std::int32_t offset;
    } cases[] = {
        {il::type::kChar, false, 16}, {il::type::kChar, true, 20}, {il::type::kC8, false, 12},
        {il::type::kR16, false, 12},  {il::type::kI4, false, 8},   {il::type::kNchar, false, 16},
    };
    for (const Case& c : cases) {
        alo_letter_s() = c.s;
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
        e->type = c.type;
        e->flags = 0x10;
        EXPECT_EQ(hidden_result_offset(&unit_, e), c.offset) << int(c.type);
        EXPECT_EQ(esd_argument_offset(e).offset, c.offset);
        EXPECT_EQ(esd_argument_offset(e).offset_set, 1);
        EXPECT_TRUE(e->flags2 & 0x04);
    }
}

TEST_F(Mpa2Test, FixedListKeepsItsOffsetField) {
    auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
    e->type = il::type::kChar;
    e->flags = 0x10 | 0x04;
    EXPECT_EQ(hidden_result_offset(&unit_, e), 16);
    EXPECT_EQ(esd_argument_offset(e).offset_set, 0);
    EXPECT_FALSE(e->flags2 & 0x04);
}

TEST_F(Mpa2Test, ArgumentAreasAreSizedOnce) {
    auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
    e->type = il::type::kC8;
    e->flags = 0x10;
    unit_.esd_list = e;
    mpa2_size_argument_areas();
    EXPECT_EQ(esd_argument_offset(e).offset, 12);
    esd_argument_offset(e).offset = 0;
    mpa2_size_argument_areas();
    EXPECT_EQ(esd_argument_offset(e).offset, 0);
    unit_.esd_list = nullptr;
}

}  // namespace
}  // namespace rzq::opt
