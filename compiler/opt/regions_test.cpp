#include "opt/regions.h"

#include <gtest/gtest.h>

#include <vector>

#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Oud;
using il::Scr;
using testing::OptTest;
using Blocks = std::vector<Oud*>;

class RegionTest : public OptTest {
protected:
    static Blocks members(Scr* s) {
        Blocks out;
        for (Oud* m = s->first_member; m; m = m->next_in_region) out.push_back(m);
        return out;
    }
};

TEST_F(RegionTest, AUnitWithoutLoopsHasOnlyTheRoot) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* b = block();
    Oud* dead = block();
    Oud* c = block();
    gen(a, 165, {c, x, x});
    gen(b, 152, {c});
    gen(dead, 8, {x, x});
    gen(c, 8, {x, x});
    MP_build_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
    auto* root = static_cast<Scr*>(unit_.region_root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->first_child, nullptr);
    EXPECT_EQ(root->level, 0);
    // Breadth-first, successors newest first (the fall-through to b last made).
    EXPECT_EQ(members(root), (Blocks{pseudo_entry_block(), a, b, c}));
    EXPECT_EQ(a->region, root);
    EXPECT_EQ(dead->region, nullptr);
}

TEST_F(RegionTest, ADoLoopWithAnInnerGotoToItsTopBecomesTwoLoops) {
    il::Var* i = var("i");
    il::Var* x = var("x");
    Oud* init = block();
    Oud* top = block();
    Oud* inner = block();
    Oud* last = block();
    Oud* exit = block();
    top->flags |= oud_flag::kDoTop;
    last->flags |= oud_flag::kDoLast;
    gen(init, 8, {i, x});
    gen(top, 8, {x, i});
    gen(inner, 165, {top, x, i});
    gen(last, 174, {i, top});
    gen(exit, 8, {x, x});
    rebuild();
    EXPECT_EQ(chain(&unit_).size(), 6u);
    Oud* inserted = next_block(init);
    EXPECT_EQ(next_block(inserted), top);
    auto* root = static_cast<Scr*>(unit_.region_root);
    Scr* outer = root->first_child;
    ASSERT_NE(outer, nullptr);
    Scr* loop = outer->first_child;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(outer->link, nullptr);
    EXPECT_EQ(outer->level, 1);
    EXPECT_EQ(loop->level, 2);
    EXPECT_EQ(members(outer), (Blocks{inserted, last}));
    EXPECT_EQ(members(loop), (Blocks{top, inner}));
    EXPECT_EQ(outer->back_target, init);
    EXPECT_EQ(loop->back_target, inserted);
    EXPECT_TRUE(init->optimizer_word & oud_flag2::kBackTarget);
    // The count branch of the last block now closes the outer loop.
    EXPECT_TRUE(has_edge(last, inserted));
    EXPECT_FALSE(has_edge(last, top));
    // Exits: the inner loop leaves through its conditional branch, the outer
    // through the count branch.
    ASSERT_NE(loop->exits, nullptr);
    EXPECT_EQ(static_cast<Eol*>(loop->exits)->block, inner);
    ASSERT_NE(outer->exits, nullptr);
    EXPECT_EQ(static_cast<Eol*>(outer->exits)->block, last);
    EXPECT_TRUE(exit->optimizer_word & oud_flag2::kExitTarget);

    // A second construction finds the same two loops and inserts nothing.
    rebuild();
    EXPECT_EQ(chain(&unit_).size(), 6u);
    root = static_cast<Scr*>(unit_.region_root);
    ASSERT_NE(root->first_child, nullptr);
    ASSERT_NE(root->first_child->first_child, nullptr);
    EXPECT_EQ(members(root->first_child), (Blocks{inserted, last}));
    EXPECT_EQ(members(root->first_child->first_child), (Blocks{top, inner}));
}

// A loop whose top two back branches reach, the later one a conditional
// branch (an EXIT's) followed, or not, by the marker of the next statement:
// the split moves that branch's edge and its target to the new block.
class RegionSplitTest : public RegionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RegionSplitTest, TheMovedBackBranchIsRetargetedPastTrailingStatementMarkers) {
    il::Var* x = var("x");
    Oud* init = block();
    Oud* top = block();
    Oud* inner = block();
    Oud* last = block();
    Oud* exit = block();
    gen(init, 8, {x, x});
    gen(top, 8, {x, x});
    gen(inner, 165, {top, x, x});
    gen(last, 8, {x, x});
    il::Gen* branch = gen(last, 162, {top, x, x});
    if (GetParam()) gen(last, 176, {});
    gen(exit, 8, {x, x});
    rebuild();
    ASSERT_EQ(chain(&unit_).size(), 6u);
    Oud* inserted = next_block(init);
    ASSERT_EQ(next_block(inserted), top);
    EXPECT_EQ(branch->operand(1), inserted);
    EXPECT_TRUE(has_edge(last, inserted));
    EXPECT_FALSE(has_edge(last, top));
    EXPECT_TRUE(has_edge(inner, top));
}

INSTANTIATE_TEST_SUITE_P(BranchLastOrMarkerAfter, RegionSplitTest, ::testing::Bool());

TEST_F(RegionTest, ASimpleLoopIsOneRegionWithItsExit) {
    il::Var* x = var("x");
    Oud* init = block();
    Oud* top = block();
    Oud* after = block();
    gen(init, 8, {x, x});
    gen(top, 165, {top, x, x});
    gen(after, 8, {x, x});
    rebuild();
    auto* root = static_cast<Scr*>(unit_.region_root);
    Scr* loop = root->first_child;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->scr_id, 1);
    EXPECT_EQ(members(loop), Blocks{top});
    EXPECT_EQ(loop->back_target, init);
    ASSERT_NE(loop->exits, nullptr);
    EXPECT_EQ(static_cast<Eol*>(loop->exits)->block, top);
    EXPECT_TRUE(top->optimizer_word & oud_flag2::kDominatesExits);
}

TEST_F(RegionTest, ALoopEnteredByAConditionalBranchGetsABackTargetBlock) {
    il::Var* x = var("x");
    Oud* d = block();
    Oud* skip = block();
    Oud* top = block();
    Oud* after = block();
    il::Gen* entry = gen(d, 165, {top, x, x});
    gen(skip, 8, {x, x});
    gen(skip, 152, {after});
    gen(top, 165, {top, x, x});
    gen(after, 8, {x, x});
    rebuild();
    ASSERT_EQ(chain(&unit_).size(), 5u);
    Oud* inserted = next_block(skip);
    EXPECT_EQ(next_block(inserted), top);
    EXPECT_EQ(entry->operand(1), inserted);
    EXPECT_EQ(successors(inserted), Blocks{top});
    EXPECT_FALSE(has_edge(d, top));
    Scr* loop = static_cast<Scr*>(unit_.region_root)->first_child;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->back_target, inserted);
    EXPECT_TRUE(inserted->optimizer_word & oud_flag2::kBackTarget);
    EXPECT_EQ(members(loop), Blocks{top});
}

TEST_F(RegionTest, ADoLoopTakesItsLoopRecord) {
    il::Var* i = var("i");
    il::Iod iod{};
    iod.kind = il::kind::kIod;
    Oud* init = block();
    Oud* top = block();
    Oud* last = block();
    block();
    top->flags |= oud_flag::kDoTop;
    last->flags |= oud_flag::kDoLast;
    top->region = last->region = &iod;
    gen(init, 8, {i, i});
    gen(top, 8, {i, i});
    gen(last, 174, {i, top});
    rebuild();
    Scr* loop = static_cast<Scr*>(unit_.region_root)->first_child;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->loop, &iod);
    EXPECT_EQ(iod.region, loop);
    EXPECT_EQ(last->region, loop);
    // A rebuild gives the blocks their loop record back first.
    MP_build_flow_graph();
    EXPECT_EQ(top->region, &iod);
    EXPECT_EQ(last->region, &iod);
}

TEST_F(RegionTest, CallsMarkTheirBlocksAndRegions) {
    il::Var* x = var("x");
    Oud* init = block();
    Oud* top = block();
    block();
    gen(init, 8, {x, x});
    gen(top, 96, {nullptr, il::find_or_add_ind(21)});
    gen(top, 165, {top, x, x});
    rebuild();
    auto* root = static_cast<Scr*>(unit_.region_root);
    EXPECT_TRUE(top->flags & oud_flag::kCallsIntrinsic);
    ASSERT_NE(root->first_child, nullptr);
    EXPECT_EQ(root->first_child->call_flags, scr_call::kIntrinsic);
    EXPECT_EQ(root->call_flags, scr_call::kIntrinsic);
}

}  // namespace
}  // namespace rzq::opt
