#include "front/const/fatal_test_util.h"
#include "lower/lower_test_util.h"
#include "lower/statements.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;

class StatementsTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
    }
};

TEST_F(StatementsTest, OpenMpTemporaries) {
    EXPECT_EQ(omp_clause_temporary(i4(4), kI4), nullptr);
    EXPECT_EQ(omp_clause_temporary(nullptr, kI4), nullptr);
    il::Var* n = var("N", kI4);
    il::Var* t = omp_clause_temporary(n, il::type::kI8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, il::type::kI8);
    EXPECT_EQ(omp_item_temporary(i4(1)), nullptr);
    EXPECT_EQ(omp_item_temporary(n)->type, kI4);
    Dco d{};
    d.kind = kDcoKind;
    d.type = il::type::kR8;
    Ddy op{nullptr, kDdyKind, 3, 0, &d, n, n};
    EXPECT_EQ(omp_item_temporary(reinterpret_cast<Record*>(&op))->type, il::type::kR8);
    n->flags2 |= 0x1;
    EXPECT_EQ(omp_item_temporary(n), nullptr);
    RZQ_STOPS_WITH(context_, omp_item_temporary(il::new_perm_record<il::Record>(il::kind::kOud)), "3125");
}

TEST_F(StatementsTest, SixtyFourBitAddressing) {
    options_.address_mode = 1;
    set_blocks(unit_, {{statement(30)}});
    fe3_run();
    LoweringState& s = lowering_state();
    EXPECT_EQ(s.address_type, il::type::kI8);
    EXPECT_EQ(s.unsigned_address_type, il::type::kU8);
    EXPECT_EQ(s.address_size, 8);
    EXPECT_EQ(s.addr.one, s.int8.one);
    EXPECT_EQ(s.addr.one->type, il::type::kI8);
    EXPECT_EQ(s.unit_data_table, 1);
}

TEST_F(StatementsTest, ThirtyTwoBitAddressing) {
    set_blocks(unit_, {{statement(30)}});
    fe3_run();
    LoweringState& s = lowering_state();
    EXPECT_EQ(s.address_type, kI4);
    EXPECT_EQ(s.unsigned_address_type, il::type::kU4);
    EXPECT_EQ(s.addr.four, s.int4.four);
    EXPECT_EQ(s.unit_data_table, 0);
    EXPECT_EQ(s.zero_based_tables, 1);
}

TEST_F(StatementsTest, PendingReleasesKeepEnclosingScopes) {
    LoweringState& s = lowering_state();
    auto* outer = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
    outer->loop_depth = 0;
    s.pending_releases = outer;
    s.loop_depth = 1;
    // Nothing of the loop's own depth is queued: the outer entry stays.
    fe3_free_pending_temporaries(1);
    EXPECT_EQ(s.pending_releases, outer);
    EXPECT_EQ(outer->link, nullptr);
}

}  // namespace
}  // namespace rzq::lower::testing
