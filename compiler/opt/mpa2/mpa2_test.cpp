#include <gtest/gtest.h>

#include "back/storage_layout.h"
#include "back/constant_slots.h"

#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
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
        back::begin_constant_slots(0);
        back::alo_switches().two_length_slots = false;
    }
    void TearDown() override {
        back::alo_switches().two_length_slots = false;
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
        char target;
        std::int32_t offset;
    } cases[] = {
        {il::type::kChar, false, 'P', 16}, {il::type::kChar, true, 'P', 20}, {il::type::kC8, false, 'P', 12},
        {il::type::kR16, false, 'P', 12},  {il::type::kI4, false, 'P', 8},   {il::type::kNchar, false, 'P', 16},
        {il::type::kChar, false, 'F', 8},  {il::type::kI4, false, 'F', 0},
    };
    for (const Case& c : cases) {
        back::alo_switches().two_length_slots = c.s;
        options_.target_processor[0] = c.target;
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
        e->type = c.type;
        e->flags = 0x10;
        EXPECT_EQ(hidden_result_offset(&unit_, e), c.offset) << int(c.type);
        EXPECT_EQ(e->offset, c.offset);
        EXPECT_TRUE(e->flags & 0x04);
        EXPECT_TRUE(e->flags2 & 0x04);
    }
    options_.target_processor[0] = 0;
}

TEST_F(Mpa2Test, HiddenResultOffsetsInThe64BitMode) {
    struct Case {
        il::ValueTypeCode type;
        bool s;
        std::int32_t offset;
    } cases[] = {
        {il::type::kChar, false, 24}, {il::type::kChar, true, 32}, {il::type::kNchar, false, 24},
        {il::type::kC8, false, 8},    {il::type::kC16, false, 8},  {il::type::kR16, false, 16},
        {il::type::kStruct, false, 16}, {il::type::kI8, false, 8},
    };
    il::set_address_size(2);
    for (const Case& c : cases) {
        back::alo_switches().two_length_slots = c.s;
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
        e->type = c.type;
        e->flags = 0x10;
        EXPECT_EQ(hidden_result_offset(&unit_, e), c.offset) << int(c.type) << " " << c.s;
    }
    il::set_address_size(0);
    back::alo_switches().two_length_slots = false;
}

TEST_F(Mpa2Test, FixedListKeepsItsOffsetField) {
    auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
    e->type = il::type::kChar;
    e->flags = 0x10 | 0x04;
    e->offset = -40;
    EXPECT_EQ(hidden_result_offset(&unit_, e), 16);
    EXPECT_EQ(e->offset, -40);
    EXPECT_FALSE(e->flags2 & 0x04);
}

TEST_F(Mpa2Test, ArgumentAreasAreSizedOnce) {
    auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd);
    e->type = il::type::kC8;
    e->flags = 0x10;
    unit_.esd_list = e;
    mpa2_size_argument_areas();
    EXPECT_EQ(e->offset, 12);
    e->offset = 0;
    e->flags = 0x10;
    mpa2_size_argument_areas();
    EXPECT_EQ(e->offset, 0);
    unit_.esd_list = nullptr;
}

}  // namespace
}  // namespace rzq::opt

namespace rzq::opt {
namespace {

class CombineTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        current().glgbit_length = 4;
        b_ = block();
        region_.first_member = b_;
        def_ = new_bvd(4);
        region_.def = def_;
        i_ = numbered("i", 1);
        n_ = numbered("n", 2);
        base_ = numbered("b", 3);
        bv_set(def_, 1);
    }
    il::Var* numbered(const char* name, int id, il::ValueTypeCode t = il::type::kI4) {
        il::Var* v = var(name, nullptr, t);
        v->coordinate_id = static_cast<std::int16_t>(id);
        return v;
    }
    static il::Std* temp(int uses = 1, il::ValueTypeCode t = il::type::kI4) {
        il::Std* s = il::new_std(t);
        s->use_count = static_cast<std::int16_t>(uses);
        return s;
    }
    static il::Cnt* k(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    il::Lgs* ref(il::Record* index, std::uint8_t kind = il::kind::kBxd) {
        return il::make_lgs(kind, il::type::kI4, 0, nullptr, 0, index, base_, nullptr, nullptr, nullptr);
    }
    // t1 = add i, n; t2 = mult t1, scale; load r, [b + t2]
    struct Shape {
        il::Std *t1, *t2;
        il::Gen *add, *mult, *load;
        il::Lgs* lgs;
    };
    Shape shape(int scale, std::uint8_t kind = il::kind::kBxd, int t2_uses = 1) {
        Shape s{};
        s.t1 = temp();
        s.t2 = temp(t2_uses);
        s.add = gen(b_, 9, {s.t1, i_, n_});
        s.mult = gen(b_, 11, {s.t2, s.t1, k(scale)});
        s.lgs = ref(s.t2, kind);
        s.load = gen(b_, 1, {temp(), s.lgs});
        return s;
    }
    il::Oud* b_ = nullptr;
    il::Scr region_{};
    Bvd* def_ = nullptr;
    il::Var *i_ = nullptr, *n_ = nullptr, *base_ = nullptr;
};

TEST_F(CombineTest, InvariantPartMovesIntoTheBase) {
    Shape s = shape(8);
    EXPECT_EQ(MP_comb(&region_), 1);
    EXPECT_EQ(s.add->opcode, 11);
    EXPECT_EQ(s.add->operand(2), n_);
    EXPECT_EQ(s.add->operand(3), k(8));
    EXPECT_EQ(s.mult->operand(2), i_);
    EXPECT_EQ(s.mult->operand(3), k(8));
    EXPECT_EQ(s.lgs->first, s.t2);
    ASSERT_EQ(s.lgs->second->kind, il::kind::kStd);
    il::Gen* sum = static_cast<il::Std*>(s.lgs->second)->definition();
    EXPECT_EQ(sum->opcode, 9);
    EXPECT_EQ(sum->operand(2), base_);
    EXPECT_EQ(sum->operand(3), s.t1);
    EXPECT_EQ(sum->link, s.load);
}

TEST_F(CombineTest, WithoutScaleTheAddBecomesTheBase) {
    il::Std* t1 = temp();
    il::Gen* add = gen(b_, 9, {t1, n_, i_});
    il::Lgs* l = ref(t1);
    gen(b_, 1, {temp(), l});
    EXPECT_EQ(MP_comb(&region_), 1);
    EXPECT_EQ(add->operand(2), base_);
    EXPECT_EQ(add->operand(3), n_);
    EXPECT_EQ(l->second, t1);
    EXPECT_EQ(l->first, i_);
}

TEST_F(CombineTest, ReferencesThatStay) {
    Shape s3 = shape(3);
    Shape s128 = shape(128);
    Shape twice = shape(8, il::kind::kBxd, 2);
    Shape axd = shape(8, il::kind::kAxd);
    EXPECT_EQ(MP_comb(&region_), 0);
    for (const Shape* s : {&s3, &s128, &twice, &axd}) {
        EXPECT_EQ(s->add->opcode, 9);
        EXPECT_EQ(s->lgs->second, base_);
        EXPECT_EQ(s->lgs->first, s->t2);
    }
}

TEST_F(CombineTest, RealIndexStays) {
    il::Var* x = numbered("x", 4, il::type::kR4);
    il::Std* t = temp(1, il::type::kR4);
    gen(b_, 9, {t, x, n_}, il::type::kR4);
    il::Lgs* l = ref(t);
    gen(b_, 1, {temp(), l});
    EXPECT_EQ(MP_comb(&region_), 0);
    EXPECT_EQ(l->first, t);
}

TEST_F(CombineTest, VaryingPartRedefinedBeforeItsUseStays) {
    il::Std* t1 = temp();
    il::Std* t2 = temp();
    gen(b_, 9, {t1, i_, n_});
    gen(b_, 8, {i_, k(5)});
    gen(b_, 11, {t2, t1, k(8)});
    il::Lgs* l = ref(t2);
    gen(b_, 1, {temp(), l});
    EXPECT_EQ(MP_comb(&region_), 0);
    EXPECT_EQ(l->second, base_);
}

}  // namespace
}  // namespace rzq::opt
