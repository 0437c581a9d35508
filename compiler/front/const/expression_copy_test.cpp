#include "front/const/expression_copy.h"

#include <gtest/gtest.h>

namespace rzq::scan {
namespace {

class CopyExpressionTest : public ::testing::Test {
protected:
    RecordArena exprs, stmts, records;
    UnitInfo* scope = records.make<UnitInfo>(kUnitInfoKind);
    ProcedureReference* scope_references = nullptr;
    ExpressionCopyContext c{&exprs, &stmts, scope, &scope_references};

    Dex* node(std::uint8_t op, std::uint8_t form, void* operand, Dex* next = nullptr) {
        Dex* d = records.make<Dex>(kExpressionKind);
        d->op = op;
        d->form = form;
        d->operand = operand;
        d->next = next;
        return d;
    }
};

TEST_F(CopyExpressionTest, SharesSymbolsAndCopiesProcedureReferences) {
    // X + F(1)
    auto* x = records.make<il::Var>(il::kind::kVar);
    auto* one = records.make<il::Spl>(il::kind::kSpl);   // stands in for a constant
    auto* call = records.make<ProcedureReference>(kProcedureReferenceKind);
    call->callee = x;
    Dex* args = node(31, 0, call, node(37, 0, one));
    args->item_count = 1;
    Dex* source = node(3, 0, x, node(48, 2, args));

    Dex* copy = copy_expression_tree(c, source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->operand, x);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->form, 2);
    EXPECT_EQ(copy->next->next, nullptr);
    const Dex* group = static_cast<const Dex*>(copy->next->operand);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group, args);
    EXPECT_EQ(group->item_count, 1u);
    EXPECT_NE(group->operand, call);
    EXPECT_EQ(static_cast<ProcedureReference*>(group->operand)->callee, x);
    EXPECT_EQ(scope_references, group->operand);
    ASSERT_NE(group->next, nullptr);
    EXPECT_EQ(group->next->operand, one);
    EXPECT_EQ(group->next->op, 37);
}

TEST_F(CopyExpressionTest, ImpliedDoAndHostEntriesGetBackLinks) {
    // (A(I), I = 1, N) with A host-associated
    auto* a = records.make<il::Var>(il::kind::kVar);
    auto* n = records.make<il::Var>(il::kind::kVar);
    auto* host_entry = records.make<ScopeEntry>(kScopeEntryKind);
    auto* do_var = records.make<ScopeEntry>(kScopeEntryKind);
    auto* control = records.make<ImpliedDoControl>(kImpliedDoControlKind);
    control->do_variable = do_var;
    control->start = node(48, 0, a);
    control->end = node(48, 0, n);
    Dex* item = node(64, 0, a);
    item->scope_entry = host_entry;
    Dex* source = node(63, 0, control, item);

    Dex* copy = copy_expression_tree(c, source);
    auto* copied = static_cast<ImpliedDoControl*>(copy->operand);
    ASSERT_NE(copied, control);
    EXPECT_EQ(copied->kind, kImpliedDoControlKind);
    EXPECT_NE(copied->start, control->start);
    EXPECT_EQ(copied->start->operand, a);
    EXPECT_EQ(copied->end->operand, n);
    EXPECT_EQ(copied->step, nullptr);
    auto* link = static_cast<Der*>(do_var->list);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, kDerKind);
    EXPECT_EQ(link->object, copied);
    auto* host_link = static_cast<Der*>(host_entry->list);
    ASSERT_NE(host_link, nullptr);
    EXPECT_EQ(host_link->object, copy->next);
    EXPECT_EQ(copy->next->operand, a);
}

TEST_F(CopyExpressionTest, EmptyChainCopiesToNull) {
    EXPECT_EQ(copy_expression_tree(c, nullptr), nullptr);
}

}  // namespace
}  // namespace rzq::scan
