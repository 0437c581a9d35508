#include "opt/flow_graph.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Oud;
using testing::OptTest;
using Blocks = std::vector<Oud*>;

class FlowGraphTest : public OptTest {};

TEST_F(FlowGraphTest, CodeAfterAGotoBecomesCont) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* b = block();
    Oud* target = block();
    gen(a, 152, {target});
    gen(a, 8, {x, x});
    gen(b, 8, {x, x});
    gen(b, 152, {target});
    MP_build_flow_graph();
    EXPECT_EQ(opcodes(a), (std::vector<int>{176, 152, 181, 177}));
    EXPECT_EQ(successors(a), Blocks{target});
    EXPECT_EQ(a->successor_count, 1);
    EXPECT_TRUE(a->optimizer_word & oud_flag2::kJumpOnly);
    EXPECT_FALSE(b->optimizer_word & oud_flag2::kJumpOnly);  // code before its goto
    EXPECT_EQ(predecessors(target), (Blocks{b, a}));  // newest first
    EXPECT_EQ(target->predecessor_count, 2);
}

TEST_F(FlowGraphTest, TwoBranchesToOneLabelMakeOneEdge) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* l = block();
    gen(a, 160, {l, x, x});
    gen(a, 165, {l, x, x});
    MP_build_flow_graph();
    // Both branches and the fall-through reach l.
    EXPECT_EQ(successors(a), Blocks{l});
    EXPECT_EQ(a->successor_count, 1);
}

TEST_F(FlowGraphTest, ExitsAndStopsReachThePseudoEntryBlock) {
    il::Lbd* stop = il::find_or_add_lbd(19);
    il::Var* x = var("x");
    Oud* first = block();
    Oud* stopping = block();
    Oud* alternate = block();
    Oud* last = block();
    gen(first, 8, {x, x});
    gen(stopping, 96, {nullptr, stop});
    gen(stopping, 8, {x, x});
    il::Sed entry{};
    entry.block = alternate;
    unit_.entries = &entry;
    MP_build_flow_graph();
    Oud* pseudo = pseudo_entry_block();
    ASSERT_NE(pseudo, nullptr);
    EXPECT_EQ(pseudo->optimizer_word & oud_flag2::kPseudoEntry, oud_flag2::kPseudoEntry);
    EXPECT_EQ(successors(pseudo), (Blocks{alternate, first}));
    EXPECT_EQ(successors(stopping), Blocks{pseudo});
    EXPECT_EQ(opcodes(stopping), (std::vector<int>{176, 96, 181, 177}));
    EXPECT_EQ(successors(last), Blocks{pseudo});
    EXPECT_EQ(successors(first), Blocks{stopping});
    EXPECT_EQ(MP_oud_falls_through(stopping), 0);
    EXPECT_EQ(MP_oud_falls_through(first), 1);
}

TEST_F(FlowGraphTest, AssignedGotoWithoutListGoesToEveryAssignedLabel) {
    il::Var* v = var("v");
    Oud* a = block();
    Oud* jump = block();
    Oud* l1 = block();
    Oud* l2 = block();
    gen(a, 5, {v, l1});
    gen(a, 5, {v, l2});
    gen(jump, 153, {nullptr, v});
    MP_build_flow_graph();
    EXPECT_TRUE(l1->flags & oud_flag::kAssignedLabel);
    EXPECT_EQ(jump->successor_count, 2);
    EXPECT_TRUE(has_edge(jump, l1));
    EXPECT_TRUE(has_edge(jump, l2));
}

TEST_F(FlowGraphTest, ExitJumpReachesEveryExitBlockOfTheSelector) {
    // A unit with an ENTRY: each entry stores its exit block in the selector,
    // the GOEXT of the body reaches both exits, not only the last block.
    il::Var* selector = var("selector");
    il::Var* x = var("x");
    Oud* primary = block();
    Oud* body = block();
    Oud* secondary = block();
    Oud* exit1 = block();
    Oud* exit2 = block();
    gen(primary, 5, {selector, exit1});
    gen(body, 8, {x, x});
    gen(body, 155, {selector});
    gen(secondary, 5, {selector, exit2});
    gen(secondary, 152, {body});
    gen(exit1, 138, {});
    gen(exit2, 138, {});
    il::Sed entry{};
    entry.block = secondary;
    unit_.entries = &entry;
    MP_build_flow_graph();
    EXPECT_TRUE(has_edge(body, exit1));
    EXPECT_TRUE(has_edge(body, exit2));
    EXPECT_EQ(body->successor_count, 2);
    EXPECT_EQ(MP_oud_falls_through(body), 0);
    MP_compute_dominators();
    MP_make_scrs();
    MP_delete_unreachable_ouds(&unit_);
    EXPECT_EQ(chain(&unit_), (Blocks{primary, body, secondary, exit1, exit2}));
}

TEST_F(FlowGraphTest, MachineJumpThroughARegisterReachesTheAddressTakenBlocks) {
    // After IE the GOADR and GOEXT are jumps through a register; the blocks
    // whose address the IL took keep their mark.
    il::Var* r = var("r");
    Oud* jump = block();
    Oud* plain = block();
    Oud* taken = block();
    taken->flags |= oud_flag::kAssignedLabel;
    gen(jump, 666, {r});
    phase_mode() = 1;
    MP_build_flow_graph();
    EXPECT_TRUE(has_edge(jump, taken));
    EXPECT_FALSE(has_edge(jump, plain));
    EXPECT_EQ(jump->successor_count, 1);
}

TEST_F(FlowGraphTest, AssignedGotoWithoutAssignGetsAnEmptyList) {
    il::Var* v = var("v");
    Oud* jump = block();
    block();
    il::Gen* g = gen(jump, 153, {nullptr, v});
    MP_build_flow_graph();
    ASSERT_NE(g->operand(1), nullptr);
    EXPECT_EQ(static_cast<il::Btl*>(g->operand(1))->count, 0);
    EXPECT_EQ(jump->successor_count, 0);
}

TEST_F(FlowGraphTest, UntrackedVariablesShareTheNullGroup) {
    il::Var* v = var("v");
    il::Var* w = var("w");
    v->flags |= il::var_flag::kAssociationUntracked;
    w->flags |= il::var_flag::kAssociationUntracked;
    Oud* a = block();
    Oud* jump = block();
    Oud* label = block();
    gen(a, 5, {v, label});
    gen(a, 152, {jump});
    gen(jump, 153, {nullptr, w});
    MP_build_flow_graph();
    EXPECT_EQ(predecessors(label), Blocks{jump});
}

TEST_F(FlowGraphTest, TheChainCheckFindsABrokenBackLink) {
    MPA_parse_options("oo");
    block();
    Oud* b = block();
    block();
    b->previous = nullptr;
    EXPECT_DEATH(MP_build_flow_graph(), "rzqjsgcn,241:Invalid OUD chain.*0x42\\(1\\)");
}

TEST_F(FlowGraphTest, EdgesAreAddedOnceAndRedirected) {
    Oud* a = block();
    Oud* b = block();
    Oud* c = block();
    Isd* e = MP_add_edge(a, b);
    EXPECT_EQ(MP_add_edge(a, b), e);
    EXPECT_EQ(a->successor_count, 1);
    MP_add_edge(a, c);
    // Redirecting to a block that already is a successor leaves one edge.
    MP_redirect_edge(a, b, c);
    EXPECT_EQ(successors(a), Blocks{c});
    EXPECT_EQ(a->successor_count, 1);
    EXPECT_EQ(b->predecessor_count, 0);
    EXPECT_EQ(c->predecessor_count, 1);
    MP_add_edge(a, b);
    EXPECT_EQ(MP_redirect_edge(a, b, b), b);
    MP_remove_all_edges(a);
    EXPECT_EQ(a->successor_count, 0);
    EXPECT_EQ(b->predecessor_count, 0);
}

TEST_F(FlowGraphTest, UnreachedBlocksLeaveTheChain) {
    il::Var* x = var("x");
    Oud* a = block();
    Oud* dead = block();
    Oud* kept = block();
    Oud* last = block();
    gen(a, 152, {last});
    gen(dead, 8, {x, x});
    gen(kept, 8, {x, x});
    kept->flags |= oud_flag::kNeverRemoved;
    MP_build_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
    MP_delete_unreachable_ouds(&unit_);
    EXPECT_EQ(chain(&unit_), (Blocks{a, kept, last}));
    EXPECT_EQ(kept->region, nullptr);
    EXPECT_EQ(kept->successor_count, 0);
    EXPECT_EQ(opcodes(kept), (std::vector<int>{176, 8, 177}));
}

// Each block's nearest dominator; blocks entered from the start alone get none.
TEST_F(FlowGraphTest, DominatorsOfALadderOfJumpsAndOfATwoEntryCycle) {
    il::Var* x = var("x");
    // Ladder: each test jumps to its label, the labels fall through in turn.
    Oud* t1 = block();
    Oud* t2 = block();
    Oud* t3 = block();
    Oud* l1 = block();
    Oud* l2 = block();
    Oud* l3 = block();
    // A cycle of p and q entered at both, left from both to e.
    Oud* p = block();
    Oud* q = block();
    Oud* e = block();
    gen(t1, 165, {l1, x, x});
    gen(t2, 165, {l2, x, x});
    gen(t3, 165, {l3, x, x});
    gen(l1, 8, {x, x});
    gen(l2, 8, {x, x});
    gen(l3, 165, {q, x, x});
    gen(p, 165, {e, x, x});
    gen(q, 165, {p, x, x});
    gen(e, 8, {x, x});
    MP_build_flow_graph();
    MP_compute_dominators();
    const std::vector<std::pair<Oud*, Oud*>> expected{
        {t1, nullptr}, {t2, t1}, {t3, t2}, {l1, t1}, {l2, t1}, {l3, t1}, {p, l3}, {q, l3}, {e, l3}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i].first->idom, expected[i].second) << "block " << i;
}

}  // namespace
}  // namespace rzq::opt
