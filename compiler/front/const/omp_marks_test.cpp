#include "front/const/omp_marks.h"

#include <gtest/gtest.h>

#include "front/const/eval_test_util.h"

namespace rzq::front {
namespace {

class OmpMarksTest : public testing::EvalFixture {
protected:
    il::Var* entity() {
        auto* v = static_cast<il::Var*>(alloc_general(sizeof(il::Var)));
        v->kind = il::kind::kVar;
        auto* dpd = static_cast<scan::Attributes*>(alloc_general(sizeof(scan::Attributes)));
        dpd->kind = scan::kAttributesKind;
        v->attributes = dpd;
        return v;
    }
    Der* cells(std::initializer_list<void*> items) {
        Der* first = nullptr;
        Der** tail = &first;
        for (void* i : items) {
            auto* c = static_cast<Der*>(alloc_general(sizeof(Der)));
            c->kind = kDerKind;
            c->object = i;
            *tail = c;
            tail = &c->next;
        }
        return first;
    }
    static std::uint32_t clause(const il::Var* v) { return scan::attributes_of(v)->size_flags; }
};

TEST_F(OmpMarksTest, ListsSetAndClearTheirBits) {
    il::Var* a = entity();
    il::Var* b = entity();
    il::Var* m = entity();
    scan::CommonMember member{};
    member.symbol = m;
    scan::CommonBlock block{};
    block.kind = il::kind::kCom;
    block.members = &member;
    scan::OmpConstruct c{};
    c.directive = scan::omp_kind::kParallel;
    c.private_list = cells({a, &block});
    scan::OmpReduction r{};
    r.items = cells({b});
    c.reductions = &r;
    EXPECT_EQ(mark_omp_clause_variables(&c, 1, 0, 1), &c);
    EXPECT_EQ(clause(a), scan::kSizeOmpPrivate);
    EXPECT_EQ(clause(b), scan::kSizeOmpReduction);
    EXPECT_EQ(clause(m), scan::kSizeOmpPrivate);
    EXPECT_EQ(block.marks, scan::kCommonOmpPrivate);
    mark_omp_clause_variables(&c, 0, 0, 1);
    EXPECT_EQ(clause(a) | clause(b) | clause(m), 0u);
    EXPECT_EQ(block.marks, 0u);
}

TEST_F(OmpMarksTest, CommonBlockInReductionMarksItsMembers) {
    il::Var* m = entity();
    scan::CommonMember member{};
    member.symbol = m;
    scan::CommonBlock block{};
    block.kind = il::kind::kCom;
    block.members = &member;
    scan::OmpConstruct c{};
    c.directive = scan::omp_kind::kParallel;
    scan::OmpReduction r{};
    r.items = cells({&block});
    c.reductions = &r;
    mark_omp_clause_variables(&c, 1, 0, 1);
    EXPECT_EQ(clause(m), scan::kSizeOmpReduction);
    EXPECT_EQ(block.marks, 0u);
    mark_omp_clause_variables(&c, 0, 0, 1);
    EXPECT_EQ(clause(m), 0u);
    mark_omp_clause_variables(&c, 1, 0, 0);
    EXPECT_EQ(clause(m), 0u);
}

TEST_F(OmpMarksTest, CopyprivateOfEndSingle) {
    il::Var* a = entity();
    scan::OmpConstruct c{};
    c.directive = scan::omp_kind::kEndSingle;
    c.private_list = cells({a});
    mark_omp_clause_variables(&c, 1, 0, 0);
    EXPECT_EQ(scan::attributes_of(a)->attributes & scan::kAttrCopyprivate, scan::kAttrCopyprivate);
    EXPECT_EQ(clause(a), 0u);
}

TEST_F(OmpMarksTest, ChainModeGoesOnWithTheFollowingConstructs) {
    il::Var* a = entity();
    il::Var* b = entity();
    scan::OmpConstruct second{};
    second.directive = scan::omp_kind::kParallel;
    second.shared = cells({b});
    scan::OmpConstruct first{};
    first.directive = scan::omp_kind::kParallel;
    first.shared = cells({a});
    first.next = &second;
    EXPECT_EQ(mark_omp_clause_variables(&first, 1, 1, 0), &second);
    EXPECT_EQ(clause(b), scan::kSizeOmpShared);
}

}  // namespace
}  // namespace rzq::front
