// The list of entities checked or defined in the current stretch of code.
#include <gtest/gtest.h>

#include "lower/lower_test_util.h"
#include "lower/reference_checks.h"

namespace rzq::lower::testing {
namespace {

class CheckedEntityTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        lowering_state() = LoweringState{};
    }
    static int nodes() {
        int n = 0;
        for (il::Record* r = lowering_state().checked_entities_head; r; r = r->link) ++n;
        return n;
    }
};

TEST_F(CheckedEntityTest, AddFindsWhatWasAddedAndEmptyingKeepsTheNodes) {
    il::Var* x = var("X", il::type::kI4);
    il::Var* y = var("Y", il::type::kR4);
    EXPECT_EQ(track_entity_list(x, kEntityQuery), 0);
    EXPECT_EQ(lowering_state().checked_entities_head, nullptr);
    EXPECT_EQ(track_entity_list(x, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(x, kEntityAdd), 1);
    EXPECT_EQ(track_entity_list(y, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(y, kEntityQuery), 1);
    EXPECT_EQ(nodes(), 2);
    // A procedure reference empties the list; adds reuse the nodes.
    forget_checked_entities();
    EXPECT_EQ(track_entity_list(x, kEntityQuery), 0);
    EXPECT_EQ(track_entity_list(y, kEntityQuery), 0);
    EXPECT_EQ(track_entity_list(y, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(x, kEntityQuery), 0);  // the spare node behind the cursor does not count
    EXPECT_EQ(track_entity_list(x, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(x, kEntityQuery), 1);
    EXPECT_EQ(nodes(), 2);
}

TEST_F(CheckedEntityTest, AllocatableAndPointerVariablesAreNeverListed) {
    il::Var* a = var("A", il::type::kR4);
    il::Var* p = var("P", il::type::kR4);
    a->flags2 |= 0x40;       // ALLOCATABLE
    p->flags2 |= 0x1000000;  // POINTER
    for (il::Var* v : {a, p}) {
        EXPECT_EQ(track_entity_list(v, kEntityAdd), 0);
        EXPECT_EQ(track_entity_list(v, kEntityAdd), 0);
        EXPECT_EQ(track_entity_list(v, kEntityQuery), 0);
    }
    EXPECT_EQ(nodes(), 0);
}

// Under a WHERE mask a search still answers, but a non-empty list is not
// lengthened; an empty or emptied one still takes the entity.
TEST_F(CheckedEntityTest, MaskedAddsDoNotLengthenTheList) {
    il::Var* x = var("X", il::type::kI4);
    il::Var* y = var("Y", il::type::kI4);
    lowering_state().where_mask = var("M", il::type::kL4);
    EXPECT_EQ(track_entity_list(x, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(x, kEntityQuery), 1);
    EXPECT_EQ(track_entity_list(y, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(y, kEntityQuery), 0);
    EXPECT_EQ(nodes(), 1);
    forget_checked_entities();
    EXPECT_EQ(track_entity_list(y, kEntityAdd), 0);
    EXPECT_EQ(track_entity_list(y, kEntityQuery), 1);
    EXPECT_EQ(nodes(), 1);
}

}  // namespace
}  // namespace rzq::lower::testing
