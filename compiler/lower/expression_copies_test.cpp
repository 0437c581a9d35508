// Deep copies of FE2's expression trees.
#include <gtest/gtest.h>

#include <vector>

#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/fe2.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "il/memory_pool.h"
#include "lower/entry_setup.h"

namespace rzq::lower::testing {
namespace {

class LoweringCopyTest : public ::testing::Test {
  protected:
    static bool pools() {
        static const bool made = [] {
            il::create_il_pools();
            return true;
        }();
        return made;
    }
    template <typename T>
    T* make(std::uint8_t kind) {
        auto* r = static_cast<T*>(il::alloc_perm(sizeof(T)));
        *r = T{};
        r->kind = kind;
        return r;
    }
    il::Record* leaf(std::uint8_t kind) {
        (void)pools();
        auto* r = static_cast<il::Record*>(il::alloc_perm(64));
        *r = il::Record{};
        r->kind = kind;
        return r;
    }
    // J + 2*K as FE2 chains it: the product first, then the sum.
    sema::Ddy* sum() {
        auto* product = make<sema::Ddy>(sema::kDdyKind);
        product->op = sema::op::kTimes;
        product->left = two;
        product->right = k;
        auto* s = make<sema::Ddy>(sema::kDdyKind);
        s->op = sema::op::kPlus;
        s->left = j;
        s->right = product;
        product->next = s;
        return s;
    }
    il::Record* j = leaf(il::kind::kVar);
    il::Record* k = leaf(il::kind::kVar);
    il::Record* two = leaf(il::kind::kCnt);
};

TEST_F(LoweringCopyTest, LeavesAreShared) {
    EXPECT_EQ(fe3_copy_expression(j), j);
    EXPECT_EQ(fe3_copy_expression(two), two);
    EXPECT_EQ(fe3_copy_expression(nullptr), nullptr);
    EXPECT_EQ(unchanged_expression(j), j);
}

TEST_F(LoweringCopyTest, OperationTreeHasNoPointerIntoItsSource) {
    sema::Ddy* source = sum();
    auto* copy = reinterpret_cast<sema::Ddy*>(fe3_copy_expression(reinterpret_cast<il::Record*>(source)));
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->op, sema::op::kPlus);
    EXPECT_EQ(copy->left, j);
    const auto* product = static_cast<const sema::Ddy*>(copy->right);
    ASSERT_NE(product, source->right);
    EXPECT_EQ(product->kind, sema::kDdyKind);
    EXPECT_EQ(product->left, two);
    EXPECT_EQ(product->right, k);
    // The copied chain links the copies in the same order.
    EXPECT_EQ(product->next, copy);
    // A second copy shares nothing with the first.
    auto* again = reinterpret_cast<sema::Ddy*>(fe3_copy_expression(reinterpret_cast<il::Record*>(source)));
    EXPECT_NE(again, copy);
    EXPECT_NE(again->right, copy->right);
}

// K + K with K replaced by an operation (an actual J + 2*K for a dummy
// read twice): the first place takes the replacement, the second a copy
// that shares no node with it, since lowering writes into both.
TEST_F(LoweringCopyTest, ReplacementReadTwiceIsPlacedOnceAndCopiedAfter) {
    auto* twice = make<sema::Ddy>(sema::kDdyKind);
    twice->op = sema::op::kPlus;
    twice->left = k;
    twice->right = k;
    sema::Ddy* actual = sum();
    const std::vector<std::pair<const void*, il::Record*>> replacements{
        {k, reinterpret_cast<il::Record*>(actual)}};
    auto* copy = reinterpret_cast<sema::Ddy*>(
        fe3_copy_expression_replacing(reinterpret_cast<il::Record*>(twice), replacements, nullptr));
    ASSERT_NE(copy, twice);
    EXPECT_EQ(copy->left, actual);
    const auto* second = static_cast<const sema::Ddy*>(copy->right);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, actual);
    EXPECT_EQ(second->op, sema::op::kPlus);
    EXPECT_EQ(second->left, j);
    EXPECT_NE(second->right, actual->right);
    // A later copy starts afresh: its first place is the replacement again.
    auto* again = reinterpret_cast<sema::Ddy*>(
        fe3_copy_expression_replacing(reinterpret_cast<il::Record*>(twice), replacements, nullptr));
    EXPECT_EQ(again->left, actual);
}

TEST_F(LoweringCopyTest, SubscriptedReferenceCopiesItsSubscriptsAndSubstring) {
    auto* subscripts = make<sema::Dsu>(sema::kDsuKind);
    subscripts->count = 2;
    subscripts->slots[0] = sum();
    subscripts->slots[1] = k;
    auto* substring = make<sema::Dsg>(sema::kDsgKind);
    substring->start = sum();
    auto* reference = make<sema::Dsb>(sema::kDsbKind);
    reference->entity = reinterpret_cast<il::Var*>(j);
    reference->subscripts = subscripts;
    reference->substring = substring;
    auto* copy = reinterpret_cast<sema::Dsb*>(fe3_copy_expression(reinterpret_cast<il::Record*>(reference)));
    ASSERT_NE(copy, reference);
    EXPECT_EQ(copy->entity, reference->entity);
    const auto* s = static_cast<const sema::Dsu*>(copy->subscripts);
    ASSERT_NE(s, subscripts);
    EXPECT_NE(s->slots[0], subscripts->slots[0]);
    EXPECT_EQ(s->slots[1], k);
    const auto* g = static_cast<const sema::Dsg*>(copy->substring);
    ASSERT_NE(g, substring);
    EXPECT_NE(g->start, substring->start);
    EXPECT_EQ(g->end, nullptr);
}

// An array constructor (a vector subscript's) is copied with its
// elements and an implied DO's control and items, so that a replaced dummy
// among its values becomes the actual; its temporary stays shared.
TEST_F(LoweringCopyTest, ArrayConstructorCopiesItsElementsAndImpliedDo) {
    auto element = [&](const void* value) {
        auto* e = make<sema::Dae>(sema::kDaeKind);
        e->value = value;
        return e;
    };
    const void* items[] = {element(k)};
    auto* loop = make<sema::Dao>(sema::kDaoKind);
    loop->start = two;
    loop->end = k;
    loop->temporary = reinterpret_cast<il::Var*>(j);
    loop->count = 1;
    loop->items = items;
    const void* elements[] = {element(k), element(two), loop};
    auto* constructor = make<sema::Dad>(sema::kDadKind);
    constructor->count = 3;
    constructor->elements = elements;
    il::Record* actual = leaf(il::kind::kVar);
    const std::vector<std::pair<const void*, il::Record*>> replacements{{k, actual}};
    auto* copy = reinterpret_cast<sema::Dad*>(
        fe3_copy_expression_replacing(reinterpret_cast<il::Record*>(constructor), replacements, nullptr));
    ASSERT_NE(copy, constructor);
    ASSERT_EQ(copy->count, 3u);
    ASSERT_NE(copy->elements, constructor->elements);
    const auto* first = static_cast<const sema::Dae*>(copy->elements[0]);
    ASSERT_NE(first, elements[0]);
    EXPECT_EQ(first->value, actual);
    EXPECT_EQ(static_cast<const sema::Dae*>(copy->elements[1])->value, two);
    const auto* inner = static_cast<const sema::Dao*>(copy->elements[2]);
    ASSERT_NE(inner, loop);
    EXPECT_EQ(inner->temporary, loop->temporary);
    EXPECT_EQ(inner->start, two);
    ASSERT_NE(inner->items, loop->items);
    EXPECT_EQ(inner->end, actual);
    EXPECT_EQ(static_cast<const sema::Dae*>(inner->items[0])->value, actual);
    // The source is left as it was.
    EXPECT_EQ(static_cast<const sema::Dae*>(elements[0])->value, k);
}

// A statement function's expansion refers to the reference's argument
// records: the copy's expansion refers to the copied records.
TEST_F(LoweringCopyTest, StatementFunctionExpansionReachesTheCopiedArguments) {
    auto* list = make<scan::ArgumentList>(il::kind::kAad);
    auto* argument = make<scan::ActualArgument>(il::kind::kAae);
    argument->value = sum();
    argument->owner = list;
    list->first = argument;
    list->count = 1;
    auto* expansion = make<sema::Ddy>(sema::kDdyKind);
    expansion->op = sema::op::kTimes;
    expansion->left = argument;
    expansion->right = argument;
    auto* reference = make<scan::ProcedureReference>(scan::kProcedureReferenceKind);
    reference->procedure_class = 3;
    reference->arguments = list;
    reference->expansion = expansion;
    auto* copy = reinterpret_cast<scan::ProcedureReference*>(fe3_copy_expression(reinterpret_cast<il::Record*>(reference)));
    ASSERT_NE(copy, reference);
    ASSERT_NE(copy->arguments, list);
    const scan::ActualArgument* a = copy->arguments->first;
    ASSERT_NE(a, argument);
    EXPECT_EQ(a->owner, copy->arguments);
    EXPECT_NE(a->value, argument->value);
    const auto* e = static_cast<const sema::Ddy*>(copy->expansion);
    ASSERT_NE(e, expansion);
    EXPECT_EQ(e->left, a);
    EXPECT_EQ(e->right, a);
}

}  // namespace
}  // namespace rzq::lower::testing
