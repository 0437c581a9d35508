#include <gtest/gtest.h>

#include <vector>

#include "opt/flow_graph.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Oud;
using testing::OptTest;
using Blocks = std::vector<Oud*>;

class SimplifyTest : public OptTest {};

TEST_F(SimplifyTest, AJumpThroughAJumpOnlyBlockGoesStraightToItsTarget) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* d = block();
    Oud* l1 = block();
    Oud* l2 = block();
    il::Gen* branch = gen(a, 165, {l1, x, x});
    gen(d, 8, {x, x});
    gen(d, 152, {l2});
    gen(l1, 152, {l2});
    gen(l2, 8, {x, x});
    MP_build_flow_graph();
    MP_simplify_flow_graph();
    EXPECT_EQ(branch->operand(1), l2);
    EXPECT_TRUE(has_edge(a, l2));
    EXPECT_EQ(chain(&unit_), (Blocks{a, d, l2}));
    // d's goto to the block that now follows it is gone.
    EXPECT_EQ(opcodes(d), (std::vector<int>{176, 8, 177}));
}

TEST_F(SimplifyTest, AFallThroughIntoAJumpOnlyBlockIsKept) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* jump = block();
    Oud* other = block();
    Oud* target = block();
    il::Gen* branch = gen(a, 165, {jump, x, x});
    gen(jump, 152, {target});
    gen(other, 8, {x, x});
    gen(target, 8, {x, x});
    MP_build_flow_graph();
    MP_simplify_flow_graph();
    EXPECT_EQ(branch->operand(1), target);
    EXPECT_TRUE(has_edge(a, jump));
    EXPECT_TRUE(has_edge(a, target));
    EXPECT_EQ(predecessors(jump), Blocks{a});
}

TEST_F(SimplifyTest, AJumpToADoLoopTopIsKept) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* d = block();
    Oud* l1 = block();
    Oud* top = block();
    top->flags |= oud_flag::kDoTop;
    il::Gen* branch = gen(a, 165, {l1, x, x});
    gen(d, 8, {x, x});
    gen(d, 152, {top});
    gen(l1, 152, {top});
    gen(top, 8, {x, x});
    MP_build_flow_graph();
    MP_simplify_flow_graph();
    EXPECT_EQ(branch->operand(1), l1);
    EXPECT_EQ(chain(&unit_), (Blocks{a, d, l1, top}));
}

TEST_F(SimplifyTest, MinimalModeEmptiesBlocksWithoutPredecessors) {
    cud_.flag_word = 0x40;
    il::Var* x = var("x");
    Oud* a = block();
    Oud* dead = block();
    Oud* last = block();
    gen(a, 152, {last});
    gen(dead, 8, {x, x});
    MP_build_flow_graph();
    MP_simplify_flow_graph();
    EXPECT_EQ(chain(&unit_), (Blocks{a, dead, last}));
    EXPECT_EQ(opcodes(dead), (std::vector<int>{176, 177}));
}

TEST_F(SimplifyTest, LevelZeroUnitsAreLeftAlone) {
    options_.optimization_level = 0;
    il::Var* x = var("x");
    Oud* a = block();
    Oud* dead = block();
    Oud* last = block();
    gen(a, 152, {last});
    gen(dead, 8, {x, x});
    MP_build_flow_graph();
    MP_simplify_flow_graph();
    EXPECT_EQ(chain(&unit_), (Blocks{a, dead, last}));
}

class DominatorTest : public OptTest {};

TEST_F(DominatorTest, TheStartsSuccessorsHaveNoRecordedDominator) {
    il::Var* x = var("x");
    Oud* head = block();
    Oud* body = block();
    Oud* after = block();
    gen(head, 8, {x, x});
    gen(body, 165, {head, x, x});
    gen(after, 8, {x, x});
    MP_build_flow_graph();
    MP_compute_dominators();
    EXPECT_EQ(head->depth, 1);
    EXPECT_EQ(head->idom, nullptr);
    EXPECT_EQ(body->idom, head);
    EXPECT_EQ(after->idom, body);
    EXPECT_EQ(after->depth, 3);
}

TEST_F(DominatorTest, AJoinIsDominatedByTheFork) {
    il::Var* x = var("x");
    Oud* entry = block();
    Oud* fork = block();
    Oud* left = block();
    Oud* right = block();
    Oud* join = block();
    gen(entry, 8, {x, x});
    gen(fork, 165, {right, x, x});
    gen(left, 152, {join});
    gen(right, 8, {x, x});
    gen(join, 8, {x, x});
    MP_build_flow_graph();
    MP_compute_dominators();
    EXPECT_EQ(fork->idom, entry);
    EXPECT_EQ(left->idom, fork);
    EXPECT_EQ(right->idom, fork);
    EXPECT_EQ(join->idom, fork);
}

}  // namespace
}  // namespace rzq::opt
