#include "front/const/data_designators.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "front/const/convert.h"
#include "front/const/eval_test_util.h"
#include "front/const/init_expression.h"
#include "il/front_records.h"
#include "il/type_descriptors.h"
#include "front/const/data_items.h"

namespace rzq::front {
namespace {

class DataDesignatorTest : public testing::EvalFixture {
protected:
    // A variable of the type with the bounds (lower, upper) per dimension.
    il::Var* variable(int type, std::uint32_t length, std::initializer_list<std::pair<int, int>> bounds) {
        const Cnt* lower[kMaxRank];
        const Cnt* extents[kMaxRank];
        int rank = 0;
        for (const auto& b : bounds) {
            lower[rank] = bound_constant(b.first);
            extents[rank] = bound_constant(b.second - b.first + 1);
            ++rank;
        }
        if (rank == 0) {
            const bool sized = type == kCharacter || type == kNational;
            return make_temporary(nullptr, type, 0, 0, sized ? type_size_constant(type, length) : nullptr, 84, 0);
        }
        return make_shaped_object(type, length, nullptr, rank, lower, extents, at());
    }
    il::EquivalenceObject* equivalence(il::Var* v, std::initializer_list<int> subscripts) {
        auto* e = static_cast<il::EquivalenceObject*>(alloc_general(sizeof(il::EquivalenceObject)));
        e->kind = il::kEquivalenceObjectKind;
        e->variable = v;
        for (int s : subscripts) e->subscripts[e->subscript_count++] = integer(kInteger4, s);
        if (e->subscript_count) e->form |= il::kEquivalenceSubscripted;
        return e;
    }
    sema::DataItem* item(std::uint8_t kind, il::Var* v) {
        auto* d = static_cast<sema::DataItem*>(alloc_general(sizeof(sema::DataItem)));
        d->kind = kind;
        d->variable = v;
        return d;
    }
    sema::DataItem* substring(il::Var* v, int start, int end) {
        sema::DataItem* d = item(sema::kDataSubstringKind, v);
        d->substring_start = integer(kInteger4, start);
        d->substring_end = integer(kInteger4, end);
        return d;
    }
};

TEST_F(DataDesignatorTest, EquivalenceOffsets) {
    il::Var* a = variable(kReal4, 0, {{1, 10}});
    std::int32_t offset = -1;
    std::uint16_t length = 9;
    EXPECT_EQ(check_designator(equivalence(a, {3}), at(), 0), 0);
    EXPECT_EQ(designator_offset(equivalence(a, {3}), &offset, &length, 0, 0), 0);
    EXPECT_EQ(offset, 8);
    EXPECT_EQ(length, 0);
    il::Var* b = variable(kReal4, 0, {{1, 2}, {1, 5}});
    EXPECT_EQ(designator_offset(equivalence(b, {2, 3}), &offset, &length, 0, 0), 0);
    EXPECT_EQ(offset, 4 * (1 + 2 * 2));
    EXPECT_TRUE(messages().empty());
}

TEST_F(DataDesignatorTest, OneSubscriptForTwoDimensions) {
    il::Var* b = variable(kReal4, 0, {{1, 2}, {1, 5}});
    EXPECT_EQ(check_designator(equivalence(b, {10}), at(), 0), 0);
    EXPECT_EQ(messages(), std::vector<int>{507});
    EXPECT_EQ(check_designator(equivalence(b, {11}), at(), 0), 1);
    EXPECT_EQ(sorted_messages(), (std::vector<int>{507, 507, 2222}));
}

TEST_F(DataDesignatorTest, Substrings) {
    il::Var* c = variable(kCharacter, 5, {});
    EXPECT_EQ(check_designator(substring(c, 4, 2), at(), 0), 0);
    EXPECT_EQ(check_designator(substring(c, 2, 5), at(), 0), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(check_designator(substring(c, 0, 2), at(), 0), 1);
    EXPECT_EQ(messages(), std::vector<int>{508});
    il::Var* n = variable(kNational, 6, {});
    std::int32_t offset = 0;
    std::uint16_t length = 0;
    designator_offset(substring(n, 3, 4), &offset, &length, 0, 0);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(length, 4);
}

TEST_F(DataDesignatorTest, Sections) {
    il::Var* a = variable(kReal4, 0, {{1, 10}});
    sema::DataItem* s = item(sema::kDataSectionKind, a);
    s->dimension_count = 1;
    s->triplets[0] = {integer(kInteger4, 1), integer(kInteger4, 10), integer(kInteger4, 0)};
    EXPECT_EQ(check_designator(s, at(), 0), 1);
    EXPECT_EQ(messages(), std::vector<int>{2240});
    s->triplets[0] = {integer(kInteger4, 5), integer(kInteger4, 1), nullptr};
    EXPECT_EQ(check_designator(s, at(), 0), 0);  // empty
    s->triplets[0] = {integer(kInteger4, 2), integer(kInteger4, 10), integer(kInteger4, 3)};
    EXPECT_EQ(check_designator(s, at(), 0), 0);  // 2, 5, 8
    s->triplets[0] = {integer(kInteger4, 2), integer(kInteger4, 11), integer(kInteger4, 3)};
    EXPECT_EQ(check_designator(s, at(), 0), 1);  // 2, 5, 8, 11
    EXPECT_EQ(sorted_messages(), (std::vector<int>{2222, 2240}));
}

TEST_F(DataDesignatorTest, FormsThatDoNotFitTheVariable) {
    il::Var* x = variable(kReal4, 0, {});
    sema::DataItem* e = item(sema::kDataElementKind, x);
    e->dimension_count = 1;
    e->subscripts[0] = integer(kInteger4, 1);
    EXPECT_EQ(check_designator(e, at(), 0), 1);
    il::Var* a = variable(kCharacter, 4, {{1, 3}});
    EXPECT_EQ(check_designator(substring(a, 1, 2), at(), 0), 1);
    EXPECT_EQ(check_designator(substring(x, 1, 2), at(), 0), 1);
    EXPECT_EQ(sorted_messages(), (std::vector<int>{502, 503, 2203}));
}

TEST_F(DataDesignatorTest, DerivedElementsAreTheTypesLaidOutSize) {
    // A derived type's record names its definition as the size; the bytes
    // it stands for are the laid-out size.
    auto* definition = static_cast<il::Record*>(alloc_general(sizeof(il::Record)));
    definition->kind = 250;
    auto* type = static_cast<il::Ted*>(alloc_general(sizeof(il::Ted)));
    type->size = definition;
    type->size_bytes = 48;
    il::Var* a = variable(kInteger4, 0, {{1, 3}});
    a->type = kDerived;
    a->descriptor = type;
    EXPECT_EQ(element_length(a), 48);
    il::Var* x = variable(kInteger4, 0, {});
    x->type = kDerived;
    x->descriptor = type;
    EXPECT_EQ(element_length(x), 48);
    x->descriptor = nullptr;
    EXPECT_EQ(element_length(x), 0);
}

}  // namespace
}  // namespace rzq::front
