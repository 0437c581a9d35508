// EQUIVALENCE sets and classes on records built in the test.
#include "front/sema/equivalence.h"

#include <gtest/gtest.h>

#include "front/sema/storage_test_util.h"

namespace rzq::sema {
namespace {

using front::kInteger4;
using front::kReal4;

class EquivalenceTest : public testing::StorageFixture {
protected:
    // The whole step on the unit's sets (COMMON blocks laid out by the test).
    int run() {
        check_equivalence_sets(pud_);
        return fe2_merge_equivalence_classes(pud_, link_equivalence_sets(pud_, 0));
    }
    decl::EquivalenceSet* classes() { return unit_equivalence_sets(pud_); }
};

TEST_F(EquivalenceTest, SetOfOneObjectTwice) {
    il::Var* a = entity("A", kReal4);
    equivalence({{a, {}}, {a, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2420});
    EXPECT_EQ(classes(), nullptr);
    EXPECT_FALSE(a->flags2 & kVar2Equivalenced);
}

TEST_F(EquivalenceTest, TwoElementsOfOneArray) {
    il::Var* a = entity("A", kReal4, {{1, 2}});
    equivalence({{a, {1}}, {a, {2}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2421});
    EXPECT_EQ(insert_of(2421), "A");
    EXPECT_EQ(classes(), nullptr);
}

TEST_F(EquivalenceTest, TwoMembersOfOneBlock) {
    il::Var* x = entity("X", kReal4);
    il::Var* y = entity("Y", kReal4);
    common("C", {{x, 0}, {y, 4}}, 8);
    equivalence({{x, {}}, {y, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2421});
}

// A module's storage: members of one block that EQUIVALENCE may overlap;
// the storage is laid out again with the class where its first member falls.
TEST_F(EquivalenceTest, ModuleStorageIsLaidOutAroundItsClass) {
    il::Var* p = entity("P", kInteger4);
    il::Var* a = declared_array("A", kInteger4, {{1, 3}});
    il::Var* r = entity("R", kReal4);
    il::Var* q = entity("Q", kInteger4);
    scan::CommonBlock* b = common("M", {{p, 0}, {a, 4}, {r, 16}, {q, 20}}, 24);
    b->flags |= kCommonModuleBlock;
    equivalence({{a, {2}}, {q, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{});
    std::vector<int> offsets;
    for (const scan::CommonMember* m = b->members; m; m = m->next) offsets.push_back(m->offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 4, 16, 8}));
    EXPECT_EQ(b->size, 20);
    // The class's offsets are the storage's.
    ASSERT_NE(classes(), nullptr);
    for (const decl::EquivalenceObject* o = classes()->first; o; o = o->next)
        EXPECT_EQ(o->offset, o->variable == a ? 4 : 8) << o->variable->name.spelling->text();
}

TEST_F(EquivalenceTest, ModuleStorageStillRefusesContradictingSets) {
    il::Var* a = declared_array("A", kInteger4, {{1, 2}});
    il::Var* q = entity("Q", kInteger4);
    scan::CommonBlock* b = common("M", {{a, 0}, {q, 8}}, 12);
    b->flags |= kCommonModuleBlock;
    equivalence({{a, {1}}, {q, {}}});
    equivalence({{a, {2}}, {q, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2421});
}

TEST_F(EquivalenceTest, ContradictingLinkIsReportedOnceWithItsEntity) {
    il::Var* a = entity("A", kReal4);
    il::Var* b = entity("B", kReal4);
    il::Var* c = entity("C", kReal4, {{1, 2}});
    equivalence({{a, {}}, {b, {}}});
    equivalence({{b, {}}, {c, {}}});
    equivalence({{c, {2}}, {a, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2421});
    EXPECT_EQ(insert_of(2421), "C");
    EXPECT_EQ(classes(), nullptr);
    EXPECT_FALSE(a->flags2 & kVar2Equivalenced);
}

TEST_F(EquivalenceTest, ClassOffsetsLargestFirst) {
    il::Var* a = entity("A", kReal4, {{1, 3}});
    il::Var* b = entity("B", kReal4, {{1, 2}});
    il::Var* c = entity("C", kReal4);
    equivalence({{a, {3}}, {b, {1}}});
    equivalence({{b, {2}}, {c, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(classes(), nullptr);
    EXPECT_EQ(classes()->next, nullptr);
    EXPECT_EQ(members_of(classes()), (std::vector<std::pair<std::string, int>>{{"C", 12}, {"B", 8}, {"A", 0}}));
    EXPECT_EQ(classes()->class_size, 16);
    EXPECT_EQ(classes()->common_block, nullptr);
}

TEST_F(EquivalenceTest, ArraysOfTheDeclarations) {
    il::Var* a = declared_array("A", kReal4, {{1, 3}});
    il::Var* b = declared_array("B", kReal4, {{1, 2}});
    il::Var* c = entity("C", kReal4);
    il::Var* d = declared_array("D", kReal4, {{1, 2}, {0, 1}});
    equivalence({{a, {3}}, {b, {1}}});
    equivalence({{b, {2}}, {c, {}}});
    equivalence({{d, {2, 1}}, {a, {1}}});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(classes(), nullptr);
    EXPECT_EQ(members_of(classes()),
              (std::vector<std::pair<std::string, int>>{{"C", 24}, {"B", 20}, {"A", 12}, {"D", 0}}));
    EXPECT_EQ(classes()->class_size, 28);
}

TEST_F(EquivalenceTest, ClassExtendsItsCommonBlock) {
    il::Var* x = entity("X", kReal4, {{1, 10}});
    il::Var* y = entity("Y", kReal4, {{1, 20}});
    scan::CommonBlock* k = common("K", {{x, 0}}, 40);
    equivalence({{x, {3}}, {y, {1}}});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(classes(), nullptr);
    EXPECT_EQ(members_of(classes()), (std::vector<std::pair<std::string, int>>{{"Y", 8}, {"X", 0}}));
    EXPECT_EQ(classes()->common_block, k);
    EXPECT_TRUE(y->flags2 & kVar2CommonByEquivalence);
    EXPECT_FALSE(x->flags2 & kVar2CommonByEquivalence);
    EXPECT_EQ(y->storage_class, il::storage_class::kExtrCom);
    EXPECT_EQ(k->size, 88);
    EXPECT_TRUE(k->flags & kCommonExtended);
}

TEST_F(EquivalenceTest, ClassThatWouldStartBeforeItsBlock) {
    il::Var* x = entity("X", kReal4, {{1, 10}});
    il::Var* y = entity("Y", kReal4, {{1, 5}});
    scan::CommonBlock* k = common("K", {{x, 0}}, 40);
    equivalence({{x, {1}}, {y, {3}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2421});
    EXPECT_EQ(insert_of(2421), "Y");
    EXPECT_EQ(classes(), nullptr);
    EXPECT_EQ(k->size, 40);
    EXPECT_FALSE(y->flags2 & kVar2CommonByEquivalence);
    EXPECT_EQ(y->storage_class, il::storage_class::kFortLocal);
}

TEST_F(EquivalenceTest, OneSetAcrossTwoBlocksIsReportedOnce) {
    il::Var* x = entity("X", kReal4);
    il::Var* y = entity("Y", kReal4);
    common("C1", {{x, 0}}, 4);
    common("C2", {{y, 0}}, 4);
    equivalence({{x, {}}, {y, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2433});
    EXPECT_EQ(classes(), nullptr);
}

TEST_F(EquivalenceTest, TwoBlocksJoinedThroughALocalStopTheStorageWork) {
    il::Var* x = entity("X", kReal4);
    il::Var* y = entity("Y", kReal4);
    il::Var* z = entity("Z", kReal4);
    common("C1", {{x, 0}}, 4);
    common("C2", {{y, 0}}, 4);
    equivalence({{x, {}}, {z, {}}});
    equivalence({{z, {}}, {y, {}}});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(messages(), std::vector<int>{2433});
}

TEST_F(EquivalenceTest, CommonMembersLinkSetsOfOneBlock) {
    // COMMON /K/ X, Y with (X, A) and (Y, B): B lands on Y's offset.
    il::Var* x = entity("X", kReal4);
    il::Var* y = entity("Y", kReal4);
    il::Var* a = entity("A", kReal4);
    il::Var* b = entity("B", kReal4);
    common("K", {{x, 0}, {y, 4}}, 8);
    equivalence({{x, {}}, {a, {}}});
    equivalence({{y, {}}, {b, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(classes(), nullptr);
    EXPECT_EQ(classes()->next, nullptr);
    EXPECT_EQ(members_of(classes()), (std::vector<std::pair<std::string, int>>{{"B", 4}, {"X", 0}, {"A", 0}}));
}

TEST_F(EquivalenceTest, StepGivesTheCommonMarkBack) {
    il::Var* c = entity("C", kInteger4);
    il::Var* a = entity("A", kInteger4);
    common("K", {{c, 0}}, 4);
    decl::EquivalenceSet* s = equivalence({{a, {}}, {c, {}}});
    s->first->next->state = decl::kObjectCommonMarkTaken;
    c->flags2 &= ~scan::kVar2CommonMember;
    EXPECT_EQ(associate_unit_storage(pud_), 0);
    EXPECT_TRUE(c->flags2 & scan::kVar2CommonMember);
    EXPECT_EQ(s->first->next->state, 0);
}

TEST_F(EquivalenceTest, StorageKindsOfTheMembers) {
    struct Case {
        int first, second;
        std::uint8_t level;
        std::vector<int> expected;
    } cases[] = {
        {front::kCharacter, kReal4, 0, {2429}},   {front::kCharacter, kReal4, 4, {3204}},
        {kInteger4, kReal4, 4, {}},               {front::kInteger2, kInteger4, 4, {3204}},
        {front::kInteger2, kInteger4, 0, {}},     {front::kNational, kReal4, 0, {2432}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << " " << c.second << " level " << int(c.level));
        clear_lists();
        unit_.message_groups = nullptr;
        block_.f95_standard_level = c.level;
        il::Var* a = entity("A", c.first, {}, 4);
        il::Var* b = entity("B", c.second, {}, 4);
        equivalence({{a, {}}, {b, {}}});
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(messages(), c.expected);
    }
}

TEST_F(EquivalenceTest, StaticObjectPulledIntoABlock) {
    il::Var* x = entity("X", kReal4);
    il::Var* y = entity("Y", kReal4);
    y->storage_class = il::storage_class::kStatic;
    common("K", {{x, 0}}, 4);
    equivalence({{x, {}}, {y, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{1794});
    EXPECT_EQ(insert_of(1794), "Y");
    block_.save = 1;
    clear_lists();
    unit_.message_groups = nullptr;
    equivalence({{x, {}}, {y, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(EquivalenceTest, StaticObjectReachingABlockThroughItsClass) {
    // COMMON /K/ X; EQUIVALENCE (X, Z), (Z, Y) with Y static.
    il::Var* x = entity("X", kReal4);
    il::Var* y = entity("Y", kReal4);
    il::Var* z = entity("Z", kReal4);
    y->storage_class = il::storage_class::kStatic;
    common("K", {{x, 0}}, 4);
    equivalence({{x, {}}, {z, {}}});
    equivalence({{z, {}}, {y, {}}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{1794});
    EXPECT_EQ(insert_of(1794), "Y");
}

TEST_F(EquivalenceTest, DerivedTypeMembers) {
    struct Case {
        std::uint32_t type_flags;
        bool pointer_component;
        int message;
    } cases[] = {{0, false, 2434},
                 {scan::kTypeFlagSequence, true, 2436},
                 {scan::kTypeFlagSequence | scan::kTypeFlagAllocatableComponent, false, 2158},
                 {scan::kTypeFlagSequence, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        clear_lists();
        unit_.message_groups = nullptr;
        il::Var* k = entity("K", kInteger4);
        if (c.pointer_component) k->flags2 |= scan::kVar2Pointer;
        auto* t = record<scan::DerivedTypeDef>(scan::kDerivedTypeKind);
        t->type_flags = c.type_flags;
        t->first_component = k;
        il::Var* v = entity("V", kInteger4);
        v->type = 18;
        auto* d = record<scan::Attributes>(scan::kAttributesKind);
        d->derived_type = t;
        v->attributes = d;
        il::Var* w = entity("W", kInteger4);
        equivalence({{v, {}}, {w, {}}});
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(messages(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
}

TEST_F(EquivalenceTest, ResultAssociations) {
    struct Case {
        int result, entry_result;
        std::vector<int> expected;
    } cases[] = {{kInteger4, kReal4, {}}, {kInteger4, front::kCharacter, {2431}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry_result);
        clear_lists();
        unit_.message_groups = nullptr;
        il::Var* f = entity("F", c.result, {}, 4);
        il::Var* e = entity("E", c.entry_result, {}, 4);
        decl::EquivalenceSet* s = equivalence({{f, {}}, {e, {}}});
        s->statement = nullptr;
        s->flags |= decl::kSetResultAssociation;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(messages(), c.expected);
        ASSERT_NE(classes(), nullptr);
        EXPECT_EQ(classes()->class_size, 4);
    }
}

TEST_F(EquivalenceTest, ResultsThatCannotShareStorage) {
    il::Var* f = entity("F", kReal4);
    il::Var* e = entity("E", kReal4, {{1, 2}});
    decl::EquivalenceSet* s = equivalence({{f, {}}, {e, {}}});
    s->statement = nullptr;
    s->flags |= decl::kSetResultAssociation;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(messages(), std::vector<int>{2443});
}

}  // namespace
}  // namespace rzq::sema
