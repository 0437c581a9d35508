#include "back/ra/newra/rcfg.h"

#include <gtest/gtest.h>

#include <vector>

#include "back/ra/newra/allocator.h"
#include "back/ra/newra/newra_fixture.h"
#include "back/ra/ra_opcodes.h"

namespace rzq::back::ra::newra {
namespace {

class RaCfg : public testing::NewRaUnitTest {};

TEST_F(RaCfg, StraightLineCodeIsOneBlockAfterTheSyntheticEntry) {
    new_block();
    il::Std* a = value(130);
    op(opc::kMove, a, constant(1));
    op(opc::kAdd, value(131), a, a);
    rproc* p = proc();
    EXPECT_EQ(p->statement_count, 3);
    EXPECT_EQ(rproc_statement(p, 0)->kind, stmt_kind::kHead);
    rcfg* g = graph(p);
    ASSERT_EQ(ra_vector_size(g->blocks), 2u);
    EXPECT_TRUE(block_at(g, 0)->flags & block_flag::kSynthetic);
    EXPECT_EQ(successors(g, 0), std::vector<int>{1});
    EXPECT_TRUE(successors(g, 1).empty());
    EXPECT_EQ(rbasicblock_first(block_at(g, 1)), 0);
    EXPECT_EQ(rbasicblock_last(block_at(g, 1)), 2);
    // Post-order: the synthetic entry block last.
    ASSERT_EQ(ra_stack_size(g->order), 2u);
    EXPECT_EQ(reinterpret_cast<rbasicblock*>(ra_stack_top(g->order)), g->entry);
    EXPECT_EQ(rcfg_compute_liveness(g, nullptr), 1);
}

TEST_F(RaCfg, BranchToTheNextBlockGivesOneEdgeAndLoopsCarryLiveness) {
    il::Oud* b1 = new_block();
    il::Std* x = value(140);
    op(opc::kMove, x, constant(0));
    il::Oud* b2 = new_block();
    il::Oud* b3 = nullptr;
    il::Gen* branch = op(674, nullptr);  // beqcc, target set below
    il::Oud* b2b = new_block();
    op(opc::kAdd, x, x, constant(1));
    il::Gen* back = op(opc::kGoto, b2);
    b3 = new_block();
    op(opc::kReturn, x);
    branch->operand(1) = b2b;  // to the immediately following block
    (void)b1;
    (void)back;
    (void)b3;
    rproc* p = proc();
    rcfg* g = graph(p);
    ASSERT_EQ(ra_vector_size(g->blocks), 5u);
    EXPECT_EQ(successors(g, 2), std::vector<int>{3});  // no duplicate edge
    EXPECT_EQ(successors(g, 3), std::vector<int>{2});  // the goto closes the block
    EXPECT_EQ(ra_vector_size(g->exits), 1u);
    EXPECT_EQ(rcfg_compute_liveness(g, nullptr), 1);
    EXPECT_EQ(members(block_at(g, 2)->live->live_in), std::vector<int>{140});
    EXPECT_EQ(members(block_at(g, 3)->live->live_out), std::vector<int>{140});
    EXPECT_TRUE(members(block_at(g, 1)->live->live_in).empty());
    auto* usage = ra_array_elements<std::uint16_t>(p->var_usage);
    EXPECT_EQ(usage[140] & (usage_bit::kDefined | usage_bit::kUsed), usage_bit::kDefined | usage_bit::kUsed);
    EXPECT_FALSE(usage[140] & usage_bit::kMoveDefinedOnce);  // defined by a constant and an add
}

TEST_F(RaCfg, ComputedJumpsAndBranchingCallsReachTheirTargets) {
    // Block 1 jumps through a register; block 2 calls with a target list
    // (alternate returns) naming block 4 and falls through to block 3.
    il::Oud* first = new_block();
    il::Std* where = value(150);
    il::Std* kept = value(151);
    op(opc::kMove, kept, constant(7));
    op(opc::kJmp, where);
    new_block();
    il::Gen* call = op(opc::kCall, nullptr);
    new_block();
    op(opc::kReturn, kept);
    il::Oud* last = new_block();
    op(opc::kReturn, kept);
    auto* targets = il::new_perm_record<il::Btl>(il::kind::kBtl);
    targets->default_target = last;
    call->operand(1) = targets;
    (void)first;
    rproc* p = proc();
    rcfg* g = graph(p);
    ASSERT_EQ(ra_vector_size(g->blocks), 5u);
    EXPECT_EQ(successors(g, 1), (std::vector<int>{2, 3, 4}));  // every block but the first
    EXPECT_EQ(successors(g, 2), (std::vector<int>{4, 3}));     // the target, then the next block
    EXPECT_EQ(rcfg_compute_liveness(g, nullptr), 0);            // the register jumped through is not set
    EXPECT_EQ(members(block_at(g, 2)->live->live_in), std::vector<int>{151});
}

TEST_F(RaCfg, UseBeforeDefinitionAddsEntryDefinitionsAndAsksForARetry) {
    il::Oud* b = new_block();
    op(opc::kAdd, value(150), value(151), constant(2));
    rproc* p = proc();
    regalloc ra{};
    rcfg* g = graph(p, &ra);
    EXPECT_EQ(rcfg_compute_liveness(g, &ra), 0);
    EXPECT_EQ(ra.retry_reasons, retry_reason::kLiveRange);
    EXPECT_EQ(ra.forced_retry, 1);
    auto* noopt = static_cast<il::Gen*>(b->begin_marker()->link);
    ASSERT_EQ(noopt->opcode, opc::kNoopt);
    EXPECT_EQ(primary_register(noopt, 1), 151);
    EXPECT_EQ(noopt->operand(1)->type, il::type::kU4);
    // The next iteration's graph is consistent.
    rproc* again = proc();
    EXPECT_EQ(rcfg_compute_liveness(graph(again, &ra), &ra), 1);
}

TEST_F(RaCfg, InconsistencyAfterTheFirstIterationIsFatal) {
    new_block();
    op(opc::kAdd, value(150), value(151), constant(2));
    rproc* p = proc();
    regalloc ra{};
    ra.iteration = 1;
    rcfg* g = graph(p, &ra);
    EXPECT_DEATH(rcfg_compute_liveness(g, &ra), "rah: internal error: live range inconsistency: integer");
}

TEST_F(RaCfg, SpillCostsByDepthAndSlotKind) {
    const struct {
        int depth;
        bool as_base;
        double expected;
    } cases[] = {{2, false, 102.0}, {2, true, 103.0}, {0, false, 3.0}};
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        *depth_ = c.depth;
        new_block();
        il::Std* v = value(160);
        il::Std* other = value(161);
        if (c.as_base)
            op(opc::kLoad, other, memory(v));
        else if (c.depth)
            op(opc::kAdd, other, value(162), v);  // a plain use, not the reuse register
        else
            op(opc::kMove, v, constant(3));  // a definition
        rproc* p = proc();
        rcfg* g = graph(p);
        rcfg_estimate_var_cost(g, nullptr);
        EXPECT_DOUBLE_EQ(rproc_lookup_variable(p, 160)->cost, c.expected) << c.depth << " " << c.as_base;
    }
}

TEST_F(RaCfg, FrameAndStackBasesNeverEnterTheUseSlots) {
    new_block();
    il::Std* sp = value(4);
    il::Std* fp = value(5);
    il::Std* b = value(170);
    op(opc::kLoad, value(171), memory(sp));
    op(opc::kLoad, value(172), memory(fp, b));
    rproc* p = proc();
    graph(p);
    rstatement* first = rproc_statement(p, 1);
    rstatement* second = rproc_statement(p, 2);
    EXPECT_EQ(first->uses[1][0].kind, slot_kind::kEmpty);
    EXPECT_EQ(second->uses[1][0].kind, slot_kind::kEmpty);
    EXPECT_EQ(second->uses[1][1].kind, slot_kind::kAddress);
    EXPECT_EQ(second->uses[1][1].reg, 170);
    EXPECT_EQ(second->defs[0].reg, 172);
    EXPECT_EQ(rproc_lookup_variable(p, 4), nullptr);
}

TEST_F(RaCfg, MoveKindsByClassAndSource) {
    new_block();
    il::Std* a = value(180);
    op(opc::kMove, a, constant(7));      // a constant source: not a move
    op(opc::kMove, value(181), a);       // plain move
    op(opc::kTrans, value(182), a);      // transfer move
    op(776, value(183), a);              // vmove: not a move in the integer class
    il::Gen* cancelled = op(opc::kMove, value(184), a);
    cancelled->flags |= kCoalesceCancelled;
    rproc* p = proc();
    const struct {
        int index;
        int kind;
        int transfer, cancel;
    } cases[] = {{1, stmt_kind::kOther, 0, 0}, {2, stmt_kind::kMove, 0, 0}, {3, stmt_kind::kMove, 1, 0},
                 {4, stmt_kind::kOther, 0, 0}, {5, stmt_kind::kMove, 0, 1}};
    for (const auto& c : cases) {
        rstatement* s = rproc_statement(p, c.index);
        EXPECT_EQ(s->kind, c.kind) << c.index;
        EXPECT_EQ(s->transfer_move, c.transfer) << c.index;
        EXPECT_EQ(s->cancelled_move, c.cancel) << c.index;
    }
    rcfg* g = graph(p);
    rcfg_compute_liveness(g, nullptr);
    auto* usage = ra_array_elements<std::uint16_t>(p->var_usage);
    EXPECT_EQ(usage[181] & (usage_bit::kMoveDefinedOnce | usage_bit::kMoveDefinedMore), usage_bit::kMoveDefinedOnce);
    EXPECT_EQ(usage[180] & usage_bit::kMoveDefinedOnce, 0);
    rproc* floating = proc(kFloatingClass);
    EXPECT_EQ(rproc_statement(floating, 2)->kind, stmt_kind::kOther);  // a move in the floating class
    EXPECT_EQ(rproc_statement(floating, 4)->kind, stmt_kind::kMove);
}

TEST_F(RaCfg, CallsDefineAndClobberByResultType) {
    new_block();
    il::Gen* call = op(opc::kCall, value(190));
    call->type = il::type::kI8;
    rproc* p = proc();
    graph(p);
    rstatement* s = rproc_statement(p, 1);
    EXPECT_EQ(s->kind, stmt_kind::kCall);
    auto numbers = [](ra_vector* v) {
        std::vector<int> out;
        for (std::uint32_t i = 0; i < v->count; ++i) out.push_back(ra_vector_at<rvar>(v, i)->number);
        return out;
    };
    EXPECT_EQ(numbers(rstatement_defined(s)), (std::vector<int>{190, 0, 2}));
    EXPECT_EQ(numbers(rstatement_dead(s)), std::vector<int>{1});
    call->type = il::type::kNone;
    EXPECT_EQ(numbers(rstatement_dead(s)), (std::vector<int>{0, 1, 2}));
    set_gen_fixed_register(call, 2, 6);
    rstatement_analyse_operands(s);
    EXPECT_EQ(numbers(rstatement_dead(s)), (std::vector<int>{0, 1, 2, 6}));
}

TEST_F(RaCfg, NarrowStoresReadTheLowPartOfTheirSource) {
    // A four-byte value stored into a narrower place, by a store or by a
    // conversion whose result is a memory pseudo-register, is a partial
    // access: a byte store needs a register with a byte form.
    const struct {
        int opcode;
        int place_type;
        int partial, set;  // the value's partial bits and register set
        int result = 250;  // a conversion's result: 240 and above in memory
    } cases[] = {
        {opc::kStore, il::type::kU1, 1, 4},  {opc::kStorei, il::type::kI1, 1, 4},
        {opc::kStore, il::type::kI2, 2, 2},  {opc::kStore, il::type::kI4, 0, 6},
        {opc::kConv, il::type::kU1, 1, 4},   {opc::kConv, il::type::kI2, 2, 2},
        {opc::kConv, il::type::kU1, 0, 6, 230},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Std* wide = value(210);
        op(opc::kMove, wide, constant(97));
        if (c.opcode == opc::kConv) {
            op(opc::kConv, value(c.result, c.place_type), wide);
        } else {
            il::Lgs* place = memory(value(211));
            place->type = static_cast<il::ValueTypeCode>(c.place_type);
            op(c.opcode, place, wide)->type = static_cast<il::ValueTypeCode>(c.place_type);
        }
        rproc* p = proc();
        p->first_memory = 240;
        graph(p);
        rvar* v = rproc_lookup_variable(p, 210);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->partial, c.partial) << c.opcode << " " << c.place_type;
        EXPECT_EQ(regalloc_register_set(nullptr, v, nullptr), c.set) << c.opcode << " " << c.place_type;
    }
}

TEST_F(RaCfg, DefaultLocations) {
    new_block();
    rproc* p = proc();
    rvar* none = rproc_variable(p, 200);
    EXPECT_EQ(rvar_location(none)->kind, location_kind::kMemory);
    EXPECT_EQ(rvar_location(none)->value, -4000);
    rvar* held = rproc_variable(p, 201);
    held->value = value(201);
    EXPECT_EQ(rvar_location(held)->value, -2000);
    rlocation* a = rlocation_new(context_, location_kind::kRegister, 3);
    rlocation* b = rlocation_new(context_, location_kind::kRegister, 3);
    EXPECT_EQ(ra_equals(a, b), 1);
    EXPECT_TRUE(rlocation_is_hard_register(a));
    EXPECT_FALSE(rlocation_is_hard_register(rlocation_new(context_, location_kind::kRegister, 256)));
    EXPECT_FALSE(rlocation_is_hard_register(rlocation_new(context_, location_kind::kMemory, 3)));
}

}  // namespace
}  // namespace rzq::back::ra::newra
