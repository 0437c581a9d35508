// The table forms of ASSIGN and the assigned GO TO (64-bit addressing, or
// dispatch through tables): labels numbered among the unit's assigned
// labels, lowered from FE2's records of real sources; ASSIGN of a FORMAT
// label in the address form.
#include <vector>

#include "front/const/fatal_test_util.h"
#include "lower/control_flow.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class AssignedLabelTableTest : public SourceLoweringFixture {
protected:
    void SetUp() override {
        SourceLoweringFixture::SetUp();
        lowering_context().dispatch_option = 0;
    }
    void TearDown() override {
        lowering_context().dispatch_option = 1;
        SourceLoweringFixture::TearDown();
    }
    static std::vector<il::Gen*> with_opcode(const std::vector<il::Gen*>& ops, int opcode) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : ops)
            if (g->opcode == opcode) out.push_back(g);
        return out;
    }
};

// ASSIGN stores the label's index from 0 in block order; the assigned GO
// TO dispatches through a table of those labels, the next block as default.
TEST_F(AssignedLabelTableTest, AssignStoresIndicesAndGotoDispatchesThroughATable) {
    block_.optimization_level = 0;
    std::vector<il::Gen*> ops = lowered_body(
        "integer k, i", "i = 1\nassign 30 to k\nif (i > 0) assign 10 to k\ngo to k, (10, 30)\n"
                        "10 i = 2\n30 i = 3");
    ASSERT_EQ(lowering_state().assigned_label_count, 2);
    il::Var* k = named("K");
    std::vector<std::uint32_t> stored;
    for (il::Gen* g : with_opcode(ops, opc::kMove))
        if (g->operand(1) == k) stored.push_back(static_cast<il::Cnt*>(g->operand(2))->word(0));
    EXPECT_EQ(stored, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_TRUE(with_opcode(ops, ctl_opc::kAddr).empty());
    EXPECT_TRUE(with_opcode(ops, ctl_opc::kGoadr).empty());
    std::vector<il::Gen*> dispatch = with_opcode(ops, opc::kGotbl);
    ASSERT_EQ(dispatch.size(), 1u);
    auto* table = static_cast<il::Btl*>(dispatch[0]->operand(1));
    ASSERT_EQ(table->count, 2);
    auto* first = static_cast<AssignedLabel*>(lowering_state().assigned_labels);
    ASSERT_NE(first, nullptr);
    auto* second = static_cast<AssignedLabel*>(first->link);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(table->targets()[0], first->label);
    EXPECT_EQ(table->targets()[1], second->label);
    EXPECT_NE(table->default_target, nullptr);
    EXPECT_EQ(static_cast<il::Cnt*>(dispatch[0]->operand(3))->word(0), 2u);
}

// Without any ASSIGN of a statement label the table has one entry, the
// next block, which is also its default.
TEST_F(AssignedLabelTableTest, GotoWithoutAssignedLabelsFallsThrough) {
    block_.optimization_level = 0;
    std::vector<il::Gen*> ops = lowered_body("integer k", "k = 0\ngo to k\n");
    EXPECT_EQ(lowering_state().assigned_label_count, 0);
    std::vector<il::Gen*> dispatch = with_opcode(ops, opc::kGotbl);
    ASSERT_EQ(dispatch.size(), 1u);
    auto* table = static_cast<il::Btl*>(dispatch[0]->operand(1));
    ASSERT_EQ(table->count, 1);
    EXPECT_EQ(table->targets()[0], table->default_target);
}

// Address form: ASSIGN of a FORMAT label stores the address of the
// FORMAT's code, and FMT= with the variable passes that value.
class AssignedFormatTest : public SourceLoweringFixture {};

TEST_F(AssignedFormatTest, AssignTakesTheFormatCodesAddress) {
    block_.optimization_level = 0;
    std::vector<il::Gen*> ops =
        lowered_body("integer k\nreal x", "x = 1.5\nassign 10 to k\nwrite (6, k) x\n10 format (1x, f6.2)");
    il::Var* k = named("K");
    ASSERT_NE(k, nullptr);
    int stores = 0;
    for (il::Gen* g : ops) {
        if (g->opcode != ctl_opc::kAddr || g->operand(1) != k) continue;
        ++stores;
        ASSERT_NE(g->operand(2), nullptr);
        EXPECT_EQ(g->operand(2)->kind, il::kind::kCnt);
    }
    EXPECT_EQ(stores, 1);
}

}  // namespace
}  // namespace rzq::lower::testing
