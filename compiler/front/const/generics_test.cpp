#include "front/const/generics.h"

#include <gtest/gtest.h>

#include "front/const/eval_test_util.h"
#include "front/const/symbols.h"

namespace rzq::front {
namespace {

class GenericTest : public testing::EvalFixture {
protected:
    il::Var* dummy(int type, bool array) {
        auto* v = static_cast<il::Var*>(alloc_general(sizeof(il::Var)));
        v->kind = il::kind::kVar;
        v->type = static_cast<std::uint8_t>(type);
        if (array) v->shape_flags |= scan::kShapeArray;
        return v;
    }
    il::Pud* specific(std::initializer_list<il::Var*> dummies, std::uint8_t flags = 0) {
        auto* p = static_cast<il::Pud*>(alloc_general(sizeof(il::Pud)));
        p->kind = il::kind::kPud;
        p->flags = flags;
        Der** tail = &p->dummy_list;
        for (il::Var* d : dummies) {
            auto* cell = static_cast<Der*>(alloc_general(sizeof(Der)));
            cell->kind = kDerKind;
            cell->object = d;
            *tail = cell;
            tail = &cell->next;
        }
        return p;
    }
    scan::GenericBlock* generic(std::initializer_list<il::Pud*> specifics) {
        auto* g = static_cast<scan::GenericBlock*>(alloc_general(sizeof(scan::GenericBlock)));
        g->kind = scan::kGenericBlockKind;
        Der** tail = &g->first;
        for (il::Pud* p : specifics) {
            auto* cell = static_cast<Der*>(alloc_general(sizeof(Der)));
            cell->kind = kDerKind;
            cell->object = p;
            *tail = cell;
            tail = &cell->next;
        }
        return g;
    }
};

TEST_F(GenericTest, RankDecidesBetweenScalarAndArraySpecifics) {
    il::Pud* scalar = specific({dummy(kReal4, false)});
    il::Pud* array = specific({dummy(kReal4, true)});
    scan::GenericBlock* g = generic({scalar, array});
    int ambiguous = -1;
    const GenericActual a_scalar{nullptr, kReal4, nullptr, 0};
    const GenericActual a_array{nullptr, kReal4, nullptr, 1};
    EXPECT_EQ(resolve_generic_specific(g, &a_scalar, 1, &ambiguous), scalar);
    EXPECT_EQ(ambiguous, 0);
    EXPECT_EQ(resolve_generic_specific(g, &a_array, 1, &ambiguous), array);
    const GenericActual a_integer{nullptr, kInteger4, nullptr, 0};
    EXPECT_EQ(resolve_generic_specific(g, &a_integer, 1, &ambiguous), nullptr);
}

TEST_F(GenericTest, RanksOneAndTwoAreAmbiguousForAnArray) {
    il::Var* one = dummy(kReal4, true);
    il::Var* two = dummy(kReal4, true);
    scan::GenericBlock* g = generic({specific({one}), specific({two})});
    int ambiguous = 0;
    const GenericActual a{nullptr, kReal4, nullptr, 2};
    EXPECT_NE(resolve_generic_specific(g, &a, 1, &ambiguous), nullptr);
    EXPECT_EQ(ambiguous, 1);
}

TEST_F(GenericTest, ElementalSpecificsTakeAnyRank) {
    il::Pud* elemental = specific({dummy(kReal8, false)}, kUnitElemental);
    scan::GenericBlock* g = generic({elemental});
    int ambiguous = 0;
    const GenericActual a{nullptr, kReal8, nullptr, 3};
    EXPECT_EQ(resolve_generic_specific(g, &a, 1, &ambiguous), elemental);
    const GenericActual two[2] = {a, a};
    EXPECT_EQ(resolve_generic_specific(g, two, 2, &ambiguous), nullptr);
}

}  // namespace
}  // namespace rzq::front
