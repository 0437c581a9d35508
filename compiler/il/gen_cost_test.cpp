#include "il/gen_cost.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/variables.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

class GenCost : public BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        list_ = new_perm_record<GenList>(kind::kGen);
    }
    Var* var(ValueTypeCode t) { return new_var(type_descriptor(t), "v"); }
    Gen* gen(int opcode, ValueTypeCode t, Record* a = nullptr, Record* b = nullptr, Record* c = nullptr,
             Record* d = nullptr, Record* e = nullptr) {
        Gen* g = new_gen(opcode, t, list_->tail ? ListPosition(list_->tail) : ListPosition(&list_->link), a, b,
                         c, d, e);
        list_->tail = g;
        return g;
    }
    static Cnt* i4(std::int32_t v) { return make_il_constant(type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v)); }
    Lgs* sized(std::int32_t size) {
        Lgs* l = make_lgs(kind::kBxd, type::kChar, 0, var(type::kChar), 0, nullptr, nullptr, i4(size), nullptr,
                          nullptr);
        l->flags |= lgs_flag::kFourthOperand;
        return l;
    }
    GenList* list_ = nullptr;
};

TEST_F(GenCost, TableAndAdjustments) {
    Var* r = var(type::kR8);
    Var* b = var(type::kR8);
    Var* n = var(type::kI4);
    Var* k = var(type::kI8);
    Var* p = var(type::kChar);
    struct Case {
        Gen* g;
        std::int32_t cost;
    } cases[] = {
        {gen(600, type::kI4), 0},
        {gen(2, type::kR8, r, b), 3},
        {gen(154, type::kNone), 6},
        {gen(15, type::kI4), 0},  // not listed
        {gen(21, type::kR8, r, r, b), 5},
        {gen(22, type::kR8, r, b, r), 5},
        {gen(21, type::kR8, r, b, b), 8},
        {gen(43, type::kR8, r, n), 8},
        {gen(43, type::kI4, n, r), 8},
        {gen(43, type::kI8, k, n), 3},
        {gen(64, type::kChar, sized(10), sized(4)), 20},
        {gen(64, type::kChar, sized(10), p), 4},
        {gen(71, type::kChar, sized(6), p), 14},
        {gen(71, type::kChar, p, p), 12},
        {gen(240, type::kI4), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(gen_cost(&unit_, c.g), c.cost) << c.g->opcode;
}

TEST_F(GenCost, CallsCountTheirArguments) {
    Aad* a = new_aad(&unit_);
    a->count = 3;
    EXPECT_EQ(gen_cost(&unit_, gen(96, type::kI4, var(type::kI4), nullptr, a)), 4);
    EXPECT_EQ(gen_cost(&unit_, gen(96, type::kNone, nullptr, nullptr, a)), 3);
    // An ESD chain counts while its lists are of kind 2 or 8 and continue.
    Esd* e[3];
    for (Esd*& x : e) x = new_perm_record<Esd>(kind::kEsd);
    e[0]->link = e[1];
    e[1]->link = e[2];
    e[0]->list_kind = 2, e[0]->argument_count = 2, e[0]->flags = 0x08;
    e[1]->list_kind = 8, e[1]->argument_count = 5, e[1]->flags = 0x08;
    e[2]->list_kind = 1, e[2]->argument_count = 7;
    EXPECT_EQ(gen_cost(&unit_, gen(96, type::kNone, nullptr, nullptr, e[0])), 7);
    e[0]->flags = 0;
    EXPECT_EQ(gen_cost(&unit_, gen(96, type::kNone, nullptr, nullptr, e[0])), 2);
}

TEST_F(GenCost, CallWithoutArgumentListIsAnInternalError) {
    Gen* g = gen(96, type::kNone, nullptr, nullptr, var(type::kI4));
    EXPECT_DEATH(gen_cost(&unit_, g), "0x84\\(10\\)");
}

TEST_F(GenCost, SelectBecomesComparison) {
    Var* r = var(type::kI4);
    Var* a = var(type::kI4);
    Var* b = var(type::kI4);
    Var* x = var(type::kR8);
    struct Case {
        int select;
        Record *one, *zero;
        Var* compared;
        int compare;
    } cases[] = {
        {238, i4(1), i4(0), a, 60},  // gt
        {238, i4(0), i4(1), a, 57},  // not gt: le
        {241, i4(0), i4(1), a, 59},  // not lt: ge
        {243, i4(0), i4(1), a, 61},  // not eq: ne
        {252, i4(1), i4(0), a, 27},  // nle
        {253, i4(0), i4(1), a, 56},  // not nlt: lt
        {238, i4(0), i4(1), x, 29},  // not gt of reals: ngt
    };
    for (const Case& c : cases) {
        Gen* g = gen(c.select, type::kI4, r, c.one, c.zero, c.compared, b);
        ASSERT_TRUE(select_to_compare(g)) << c.select;
        EXPECT_EQ(g->opcode, c.compare) << c.select;
        EXPECT_EQ(g->operand(1), r);
        EXPECT_EQ(g->operand(2), c.compared);
        EXPECT_EQ(g->operand(3), b);
        EXPECT_EQ(g->type, c.compared->type);
    }
}

TEST_F(GenCost, SelectsThatStay) {
    Var* r = var(type::kI4);
    Var* a = var(type::kI4);
    double one = 1.0, zero = 0.0;
    Record* r1 = make_r8_constant(&one);
    Record* r0 = make_r8_constant(&zero);
    Gen* cases[] = {
        gen(238, type::kR8, r, r1, r0, a, a),        // real constants
        gen(238, type::kI4, r, i4(2), i4(0), a, a),  // not 1 and 0
        gen(238, type::kI4, r, a, i4(0), a, a),      // not a constant
        gen(60, type::kI4, r, a, a),                 // not a select
    };
    for (Gen* g : cases) {
        const int before = g->opcode;
        EXPECT_FALSE(select_to_compare(g));
        EXPECT_EQ(g->opcode, before);
    }
}

TEST_F(GenCost, AbsoluteValueBecomesShiftExorSub) {
    Var* r = var(type::kI4);
    Std* q = new_std(type::kI4);
    q->use_count = 1;
    Gen* first = gen(8, type::kI4, r, i4(0));
    Gen* abs = gen(16, type::kI4, r, q);
    Gen* last = gen(8, type::kI4, r, i4(0));
    ASSERT_TRUE(expand_int_abs(abs));
    auto* shift = static_cast<Gen*>(first->link);
    auto* exor = static_cast<Gen*>(shift->link);
    auto* sub = static_cast<Gen*>(exor->link);
    EXPECT_EQ(sub->link, last);
    EXPECT_EQ(shift->opcode, 36);
    EXPECT_EQ(exor->opcode, 50);
    EXPECT_EQ(sub->opcode, 10);
    Record* t = shift->operand(1);
    EXPECT_EQ(shift->operand(2), q);
    EXPECT_EQ(shift->operand(3), make_il_constant(pointer_type(), 0, 31));
    EXPECT_EQ(exor->operand(2), t);
    EXPECT_EQ(exor->operand(3), q);
    Record* s = exor->operand(1);
    EXPECT_EQ(sub->operand(1), r);
    EXPECT_EQ(sub->operand(2), s);
    EXPECT_EQ(sub->operand(3), t);
    EXPECT_EQ(static_cast<Std*>(t)->use_count, 2);
    EXPECT_EQ(static_cast<Std*>(s)->use_count, 1);
    EXPECT_EQ(static_cast<Std*>(t)->definition(), shift);
    EXPECT_EQ(static_cast<Std*>(s)->definition(), exor);
    EXPECT_EQ(q->use_count, 2);
    EXPECT_EQ(last->previous, &sub->link);
}

TEST_F(GenCost, AbsoluteValuesThatStay) {
    Std* d = new_std(type::kI4);
    Gen* sub = gen(10, type::kI4, d, var(type::kI4), var(type::kI4));
    d->link = sub;
    Gen* of_sub = gen(16, type::kI4, var(type::kI4), d);
    Gen* wide = gen(16, type::kI8, var(type::kI8), var(type::kI8));
    EXPECT_FALSE(expand_int_abs(of_sub));
    EXPECT_FALSE(expand_int_abs(wide));
    EXPECT_EQ(sub->link, of_sub);
    EXPECT_EQ(of_sub->link, wide);
    EXPECT_EQ(of_sub->opcode, 16);
}

}  // namespace
}  // namespace rzq::il
