#include "back/ra/newra/split.h"

#include <gtest/gtest.h>

#include <string>

#include "back/ra/newra/newra_fixture.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"
#include "back/ra/ra_opcodes.h"
#include "back/ra/register_allocation.h"

namespace rzq::back::ra::newra {
namespace {

class NewRaSplit : public testing::NewRaUnitTest {
protected:
    void SetUp() override {
        NewRaUnitTest::SetUp();
        rah_parse_options("R");  // no renaming: the ranges stay as written
    }
    // The integer allocator of the unit as it stands.
    regalloc* allocate(rproc** out) {
        *out = rproc_new(context_, &unit_, kIntegerClass);
        rproc_scan_registers(*out, context_, kIntegerClass);
        return regalloc_build(context_, *out, rproc_make_regsets(context_, kIntegerClass, false, false), 0, 0,
                              kIntegerClass);
    }
    // Block 1: u = 1. Block 2: v = 2; `uses` reads of v; a read of u.
    regalloc* build(int uses) {
        new_block();
        il::Std* u = value(130);
        op(opc::kMove, u, constant(1));
        il::Gen* branch = op(677, nullptr);
        branch->operand(1) = new_block();
        il::Std* v = value(131);
        op(opc::kMove, v, constant(2));
        for (int i = 0; i < uses; ++i) op(opc::kAdd, value(140 + i), v, constant(i));
        use_of_u_ = op(opc::kAdd, value(139), u, constant(9));
        rproc* p = nullptr;
        regalloc* ra = allocate(&p);
        EXPECT_FALSE(ra->forced_retry);
        rvar* uv = rproc_lookup_variable(p, 130);
        rvar* vv = rproc_lookup_variable(p, 131);
        uv->location = rlocation_new(context_, location_kind::kRegister, 2);  // u got edx
        rvarset_add(ra->spilled_nodes, vv);
        EXPECT_TRUE(rvarset_contains(vv->info->adjacency, uv));
        return ra;
    }
    il::Gen* use_of_u_ = nullptr;
};

TEST_F(NewRaSplit, ABlockIsSplitWhenTheBenefitIsAboveFour) {
    const struct {
        int uses;  // v is referenced once more (its definition), u once
        bool split;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        regalloc* ra = build(c.uses);
        rsplit_run(ra);
        const int u_now = primary_register(use_of_u_, 2);
        EXPECT_EQ(u_now != 130, c.split) << c.uses;
        if (!c.split) continue;
        // u is live into the block: a copy into its new number opens the block.
        auto* copy = static_cast<il::Gen*>(unit_.last_block->begin->link);
        ASSERT_EQ(copy->opcode, opc::kTrans);
        EXPECT_EQ(primary_register(copy, 1), u_now);
        EXPECT_EQ(primary_register(copy, 2), 130);
        EXPECT_TRUE(copy->flags & kSpillCode);
        // v's definition took the other new number.
        auto* v_def = static_cast<il::Gen*>(copy->link);
        EXPECT_NE(primary_register(v_def, 1), 131);
        EXPECT_NE(primary_register(v_def, 1), u_now);
    }
}

TEST_F(NewRaSplit, AValueALoopingBlockStepsGoesBackToItsOldNumber) {
    // Block 1: u = 1, v = 0. Block 2 reads v five times, steps it, reads u
    // and branches back to itself. Block 3 reads v.
    new_block();
    il::Std* u = value(130);
    op(opc::kMove, u, constant(1));
    il::Std* v = value(131);
    op(opc::kMove, v, constant(0));
    il::Oud* loop = new_block();
    for (int i = 0; i < 5; ++i) op(opc::kAdd, value(140 + i), v, constant(i));
    il::Gen* step = op(opc::kAdd, v, v, constant(1));
    op(opc::kAdd, value(139), u, constant(9));
    il::Gen* branch = op(677, nullptr);
    branch->operand(1) = loop;
    new_block();
    op(opc::kAdd, value(138), v, constant(2));
    rproc* p = nullptr;
    regalloc* ra = allocate(&p);
    rproc_lookup_variable(p, 130)->location = rlocation_new(context_, location_kind::kRegister, 2);
    rvarset_add(ra->spilled_nodes, rproc_lookup_variable(p, 131));
    rsplit_run(ra);
    const int v_now = primary_register(step, 1);
    ASSERT_NE(v_now, 131);
    // The stepped value is copied back before the branch, for the next
    // iteration and for block 3.
    auto* copy = reinterpret_cast<il::Gen*>(branch->previous);
    ASSERT_EQ(copy->opcode, opc::kTrans);
    EXPECT_EQ(primary_register(copy, 1), 131);
    EXPECT_EQ(primary_register(copy, 2), v_now);
}

TEST_F(NewRaSplit, ADefinitionCoalescedIntoTheSplitNumberIsCopiedBack) {
    // Block 1: w = 1, v = 2, five reads of v. Block 2: u = w, a read of u.
    // The move is coalesced (w into u) before the split, so block 1 now
    // defines u while its live-out set, made before, names w.
    new_block();
    il::Gen* w_def = op(opc::kMove, value(132), constant(1));
    op(opc::kMove, value(131), constant(2));
    for (int i = 0; i < 5; ++i) op(opc::kAdd, value(140 + i), value(131), constant(i));
    il::Gen* branch = op(677, nullptr);
    branch->operand(1) = new_block();
    il::Gen* move = op(opc::kMove, value(130), value(132));
    op(opc::kAdd, value(139), value(130), constant(9));
    rproc* p = nullptr;
    regalloc* ra = allocate(&p);
    ASSERT_FALSE(ra->forced_retry);
    rvar* u = rproc_lookup_variable(p, 130);
    rvar* v = rproc_lookup_variable(p, 131);
    rvar* w = rproc_lookup_variable(p, 132);
    ASSERT_TRUE(rvarset_contains(v->info->adjacency, w));
    rvarset_add(ra->coalesced_nodes, w);
    w->info->alias = u;
    regalloc_add_edge(ra, v, u, "t");
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i)
        if (rstatement* s = rproc_statement(p, static_cast<int>(i)); s->gen == move) rset_add(ra->coalesced_moves, s);
    rproc_remove_coalesced(p, ra);
    ASSERT_EQ(primary_register(w_def, 1), 130);
    u->location = rlocation_new(context_, location_kind::kRegister, 2);  // u got edx
    rvarset_add(ra->spilled_nodes, v);
    rsplit_run(ra);
    const int u_now = primary_register(w_def, 1);
    ASSERT_NE(u_now, 130);
    // The value goes back to u before the branch, for block 2.
    auto* copy = reinterpret_cast<il::Gen*>(branch->previous);
    ASSERT_EQ(copy->opcode, opc::kTrans);
    EXPECT_EQ(primary_register(copy, 1), 130);
    EXPECT_EQ(primary_register(copy, 2), u_now);
    // The next iteration finds every value defined before its reads.
    rproc* again = nullptr;
    regalloc* next = allocate(&again);
    EXPECT_FALSE(next->forced_retry);
}

TEST_F(NewRaSplit, ANumberThatOwnsASpillSlotIsNotTakenAgain) {
    // 41 and 42 were spilled in an earlier iteration and their spill code
    // left no mention of them; a new variable of either number would find
    // the old slot and share its frame word with the value still in it.
    regalloc* ra = build(5);
    spill_slot_for(ra->proc, 41, -8);
    spill_slot_for(ra->proc, 42, -12);
    rsplit_run(ra);
    const int u_now = primary_register(use_of_u_, 2);
    ASSERT_NE(u_now, 130);
    EXPECT_GT(u_now, 42);
    EXPECT_EQ(find_spill_slot(ra->proc, u_now), nullptr);
}

TEST_F(NewRaSplit, AnExhaustedPoolSkipsTheDecision) {
    rah_parse_options("S");
    regalloc* ra = build(5);
    ra_array* empty = ra_array_new(context_, RaArrayKind::kInt, 0);
    ::testing::internal::CaptureStdout();
    rsplit_block(ra, 131, 130, ra_vector_at<rbasicblock>(ra->cfg->blocks, 2), empty, ra_vector_new(context_, 1));
    const std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("#split: cannot find rename register\n"), std::string::npos) << trace;
    EXPECT_EQ(primary_register(use_of_u_, 2), 130);
}

}  // namespace
}  // namespace rzq::back::ra::newra
