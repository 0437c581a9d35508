#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/control_statements.h"
#include "front/sema/loop_records.h"
#include "il/operations.h"
#include "il/variables.h"
#include "lower/control_flow.h"
#include "lower/lower_test_util.h"
#include "lower/nodes.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kL4;
using il::type::kR4;

constexpr int kBle = 161, kBeq = 162, kBne = 165, kBlt = 160, kBgt = 164, kBct = 174, kDiv = 12, kSub = 10,
              kAdd = 9, kStop = 157;

class ControlFlowTest : public LowerFixture {
public:
    il::Oud* label_before(scan::StatementItem* item) {
        il::Oud* l = nullptr;
        front::make_label(&l, 0);
        l->first_statement = item;
        return l;
    }
    // The unit's statements in the blocks FE3 makes for them.
    void lower_unit(const std::vector<scan::StatementItem*>& list) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->next = list[i + 1];
        make_unit_blocks(unit_, list.front(), list.back());
        fe3_run();
    }
    static std::vector<int> opcodes_of(const std::vector<il::Gen*>& ops) {
        std::vector<int> out;
        for (il::Gen* g : ops) out.push_back(g->opcode);
        return out;
    }
    // The non-marker operations of one block.
    static std::vector<il::Gen*> code(const il::Oud* b) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : operations(b))
            if (g->opcode != opc::kSid && g->opcode != opc::kEfu) out.push_back(g);
        return out;
    }
    static std::int64_t value(il::Record* c) {
        EXPECT_EQ(c->kind, il::kind::kCnt);
        return front::integer_value(static_cast<il::Cnt*>(c));
    }

    // A counted DO over I with a body statement, its END DO and the
    // statement after the loop; the labels where FE1 puts them.
    struct Loop {
        sema::AnalysedDo* head;
        scan::LoopItem* end;
        scan::StatementItem* body;
        scan::StatementItem* after;
        scan::DoControl* control;
    };
    Loop counted(il::Var* i, il::Record* trip, il::Record* start, il::Record* end, il::Record* step) {
        Loop l{};
        l.control = static_cast<scan::DoControl*>(il::alloc_perm(sizeof(scan::DoControl)));
        std::memset(static_cast<void*>(l.control), 0, sizeof(scan::DoControl));
        l.control->kind = scan::kDoControlKind;
        l.control->variable = i;
        l.head = static_cast<sema::AnalysedDo*>(statement(12, sizeof(sema::AnalysedDo)));
        l.head->control = l.control;
        l.head->trip_count = trip;
        l.head->start = start;
        l.head->end = end;
        l.head->step = step;
        l.body = assign(var("K", kI4), i, kI4);
        l.end = static_cast<scan::LoopItem*>(statement(15, sizeof(scan::LoopItem)));
        l.end->control = l.control;
        l.after = assign(var("J", kI4), i4(0), kI4);
        l.control->loop_top = label_before(l.head);
        l.control->body = label_before(l.body);
        l.control->continue_target = label_before(l.end);
        l.control->exit_target = label_before(l.after);
        return l;
    }
    void lower_loop(const Loop& l) { lower_unit({l.head, l.body, l.end, l.after}); }
};

TEST_F(ControlFlowTest, ConstantCountWithoutZeroTripTest) {
    il::Var* i = var("I", kI4);
    Loop l = counted(i, i4(10), i4(1), i4(10), nullptr);
    lower_loop(l);
    std::vector<il::Gen*> head = code(l.control->loop_top);
    ASSERT_EQ(opcodes_of(head), (std::vector<int>{opc::kMove, opc::kMove}));
    EXPECT_EQ(head[0]->operand(1), i);
    EXPECT_EQ(value(head[0]->operand(2)), 1);
    il::Record* count = head[1]->operand(1);
    EXPECT_EQ(value(head[1]->operand(2)), 10);
    // Nothing between the count and the body.
    EXPECT_EQ(l.control->loop_top->link, l.control->body);
    std::vector<il::Gen*> end = code(l.control->continue_target);
    ASSERT_EQ(opcodes_of(end), (std::vector<int>{kAdd, kBct}));
    EXPECT_EQ(end[0]->operand(1), i);
    EXPECT_EQ(end[1]->operand(1), count);
    EXPECT_EQ(end[1]->operand(2), l.control->body);
    EXPECT_EQ(l.control->continue_target->link, l.control->exit_target);
}

TEST_F(ControlFlowTest, ZeroTripLoopTestsAndSetsTheVariableAgain) {
    il::Var* i = var("I", kI4);
    Loop l = counted(i, i4(0), i4(1), i4(0), nullptr);
    lower_loop(l);
    std::vector<il::Gen*> head = code(l.control->loop_top);
    ASSERT_EQ(opcodes_of(head), (std::vector<int>{opc::kMove, opc::kMove, kBle}));
    EXPECT_EQ(value(head[1]->operand(2)), 0);
    EXPECT_EQ(head[2]->operand(1), l.control->exit_target);
    EXPECT_EQ(head[2]->operand(2), head[1]->operand(1));
    // The loop-entry block sets I again.
    auto* entry = static_cast<il::Oud*>(l.control->loop_top->link);
    ASSERT_NE(entry, l.control->body);
    std::vector<il::Gen*> again = code(entry);
    ASSERT_EQ(opcodes_of(again), (std::vector<int>{opc::kMove}));
    EXPECT_EQ(again[0]->operand(1), i);
}

TEST_F(ControlFlowTest, OneTripLoopsOfTheOldLevel) {
    options_.language_level = '6';
    il::Var* i = var("I", kI4);
    Loop l = counted(i, i4(0), i4(5), i4(1), nullptr);
    lower_loop(l);
    std::vector<il::Gen*> head = code(l.control->loop_top);
    ASSERT_EQ(opcodes_of(head), (std::vector<int>{opc::kMove, opc::kMove}));
    EXPECT_EQ(value(head[1]->operand(2)), 1);
    EXPECT_EQ(l.control->loop_top->link, l.control->body);
}

TEST_F(ControlFlowTest, VariableBoundsCountBySubShiftAdd) {
    il::Var* i = var("I", kI4);
    il::Var* m = var("M", kI4);
    il::Var* n = var("N", kI4);
    Loop l = counted(i, nullptr, m, n, i4(2));
    lower_loop(l);
    std::vector<il::Gen*> head = code(l.control->loop_top);
    // M and N kept in temporaries, I set, then the count: the INTEGER(8)
    // span N - M halved by a shift, in INTEGER(4) plus 1, into the counter;
    // no trips when M > N (the count may pass HUGE).
    ASSERT_EQ(opcodes_of(head), (std::vector<int>{opc::kMove, opc::kMove, opc::kMove, opc::kConv, opc::kConv, kSub,
                                                  opc::kShftra, opc::kConv, kAdd, opc::kMove, kBgt}));
    EXPECT_EQ(head[0]->operand(2), m);
    EXPECT_EQ(head[1]->operand(2), n);
    EXPECT_EQ(head[2]->operand(1), i);
    EXPECT_EQ(head[5]->operand(1)->type, il::type::kI8);
    EXPECT_EQ(head[6]->operand(1)->type, il::type::kI8);
    EXPECT_EQ(value(head[6]->operand(3)), 1);
    EXPECT_EQ(head[7]->operand(1)->type, kI4);
    EXPECT_EQ(head[8]->operand(1)->type, kI4);
    il::Record* count = head[9]->operand(1);
    EXPECT_EQ(count->kind, il::kind::kVar);
    EXPECT_EQ(count->type, kI4);
    EXPECT_EQ(head[10]->operand(2), head[0]->operand(1));
    EXPECT_EQ(head[10]->operand(3), head[1]->operand(1));
    EXPECT_EQ(head[10]->operand(1), l.control->exit_target);
    std::vector<il::Gen*> end = code(l.control->continue_target);
    ASSERT_EQ(opcodes_of(end), (std::vector<int>{kAdd, kBct}));
    // I := I + 2 (in either operand order).
    EXPECT_EQ(end[0]->operand(1), i);
    il::Record* step = end[0]->operand(2) == i ? end[0]->operand(3) : end[0]->operand(2);
    EXPECT_EQ(value(step), 2);
    EXPECT_EQ(end[1]->operand(1), count);
}

// The count of INTEGER(4) run-time bounds by step: in INTEGER(4) for a
// step of 1 or -1; for another constant step an INTEGER(8) span (end -
// start, start - end for a negative step) halved into INTEGER(4), then
// shifted for a power of two or divided twice by the step's magnitude;
// for a step whose rest could wrap, an INTEGER(4) unsigned span halved and
// divided twice, or once and the rest's sign taken by a shift when twice
// the step passes the range; for a step known only at run time (end - start + step) /
// step in INTEGER(8). Steps of 1, -1, 2 and -2, whose count may pass HUGE,
// and those whose rest could wrap test the bounds for no trips; the others
// the count, a run-time step's before it is narrowed.
struct CountKindCase {
    std::int64_t step;  // 0: a variable
    int span_type;
    bool end_first;                   // the span subtracts the start from the end
    std::vector<std::int64_t> divisors;
    std::vector<std::int64_t> shifts;  // the arithmetic shift counts in order
    int guard;                         // the zero-trip branch
    int guard_type;
};
class CountKindTest : public ControlFlowTest, public ::testing::WithParamInterface<CountKindCase> {};

TEST_P(CountKindTest, ByStep) {
    const CountKindCase& c = GetParam();
    il::Var* i = var("I", kI4);
    Loop l = counted(i, nullptr, var("M", kI4), var("N", kI4), c.step ? static_cast<il::Record*>(i4(static_cast<std::int32_t>(c.step))) : var("K", kI4));
    lower_loop(l);
    std::vector<il::Gen*> head = code(l.control->loop_top);
    ASSERT_GE(head.size(), 4u);
    ASSERT_EQ(head.back()->opcode, c.guard);
    EXPECT_EQ(head.back()->operand(2)->type, c.guard_type);
    il::Record* start_temp = head[0]->operand(1);
    il::Record* end_temp = head[1]->operand(1);
    if (c.guard != kBle) {
        EXPECT_EQ(head.back()->operand(2), start_temp);
        EXPECT_EQ(head.back()->operand(3), end_temp);
    }
    std::vector<std::int64_t> divisors, shifts;
    bool floored = false;
    il::Gen* span = nullptr;
    for (il::Gen* g : head) {
        if (g->opcode == kSub && !span) span = g;
        if (g->opcode == kDiv)
            divisors.push_back(g->operand(3)->kind == il::kind::kCnt ? value(g->operand(3)) : 0);  // 0: a variable
        if (g->opcode == opc::kShftra) shifts.push_back(value(g->operand(3)));
        floored = floored || g->opcode == opc::kMax;
    }
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->operand(1)->type, c.span_type);
    // The span's first operand: the end's temporary, or its conversion.
    il::Record* first = span->operand(2);
    if (first->kind == il::kind::kStd) first = static_cast<il::Std*>(first)->definition()->operand(2);
    EXPECT_EQ(first == end_temp, c.end_first);
    EXPECT_EQ(divisors, c.divisors);
    EXPECT_EQ(shifts, c.shifts);
    EXPECT_FALSE(floored);
}

constexpr int kI8 = il::type::kI8;
INSTANTIATE_TEST_SUITE_P(
    ControlFlowTest, CountKindTest,
    ::testing::Values(CountKindCase{1, kI4, true, {}, {}, kBgt, kI4}, CountKindCase{-1, kI4, false, {}, {}, kBlt, kI4},
                      CountKindCase{2, kI8, true, {}, {1}, kBgt, kI4}, CountKindCase{-2, kI8, false, {}, {1}, kBlt, kI4},
                      CountKindCase{8, kI8, true, {}, {3}, kBle, kI4},
                      CountKindCase{-2147483648LL, kI8, false, {}, {31}, kBle, kI4},
                      CountKindCase{3, kI8, true, {3, 3}, {1}, kBle, kI4},
                      CountKindCase{-6, kI8, false, {6, 6}, {1}, kBle, kI4},
                      CountKindCase{1000000000, kI4, true, {1000000000, 1000000000}, {}, kBgt, kI4},
                      CountKindCase{-1000000000, kI4, false, {1000000000, 1000000000}, {}, kBlt, kI4},
                      CountKindCase{1500000000, kI4, true, {1500000000}, {31}, kBgt, kI4},
                      CountKindCase{0, kI8, true, {0}, {}, kBle, kI8}),
    [](const ::testing::TestParamInfo<CountKindCase>& info) {
        const std::int64_t step = info.param.step;
        if (!step) return std::string("VariableStep");
        return std::string(step < 0 ? "StepMinus" : "Step") + std::to_string(step < 0 ? -step : step);
    });

// A counted loop's descriptor: a child of the unit's root naming the
// loop's blocks, DO variable and counter; the blocks carry the optimizer's
// marks and the loop's blocks the descriptor as their region.
TEST_F(ControlFlowTest, CountedLoopGetsADescriptorUnderTheUnitsRoot) {
    il::Var* i = var("I", kI4);
    il::Var* n = var("N", kI4);
    Loop l = counted(i, nullptr, i4(1), n, nullptr);
    lower_loop(l);
    auto* root = static_cast<il::Iod*>(unit_->root_iod);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->not_root, 0u);
    il::Iod* d = root->first_child;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->link, nullptr);
    EXPECT_EQ(d->parent, root);
    EXPECT_EQ(d->lowering_words[il::iod_slot::kLoopKind], il::iod_kind::kCountedDo);
    EXPECT_EQ(d->lowering_words[il::iod_slot::kDepth], 1u);
    EXPECT_EQ(d->operands[il::iod_slot::kInitialBlock], l.control->loop_top);
    EXPECT_EQ(d->operands[il::iod_slot::kTopBlock], l.control->body);
    EXPECT_EQ(d->operands[il::iod_slot::kLastBlock], l.control->continue_target);
    EXPECT_EQ(d->operands[il::iod_slot::kVariable], i);
    std::vector<il::Gen*> end = code(l.control->continue_target);
    ASSERT_EQ(opcodes_of(end), (std::vector<int>{kAdd, kBct}));
    EXPECT_EQ(d->operands[il::iod_slot::kCounter], end[1]->operand(1));
    EXPECT_TRUE(l.control->loop_top->flags & 0x01);
    EXPECT_TRUE(l.control->body->flags & 0x04);
    EXPECT_TRUE(l.control->continue_target->flags & 0x08);
    EXPECT_EQ(l.control->body->region, d);
    EXPECT_EQ(l.control->continue_target->region, d);
    EXPECT_EQ(l.control->loop_top->region, nullptr);
    EXPECT_EQ(l.control->exit_target->region, nullptr);
}

// An I/O list's implied DO is a loop of the lowering's kind.
TEST_F(ControlFlowTest, ImpliedDoDescriptorHasTheLoweringsKind) {
    Loop l = counted(var("I", kI4), i4(4), i4(1), i4(4), nullptr);
    l.head->marks |= sema::kDoImplied;
    lower_loop(l);
    auto* root = static_cast<il::Iod*>(unit_->root_iod);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->first_child, nullptr);
    EXPECT_EQ(root->first_child->lowering_words[il::iod_slot::kLoopKind], il::iod_kind::kArrayStatement);
}

// A dummy DO variable, reached through its address slot, is stored at the
// loop's head and loaded, stepped and stored again at its end; a dummy bound
// is loaded into its temporary.
TEST_F(ControlFlowTest, DummyDoVariableIsStoredThroughItsAddress) {
    auto dummy = [&](const char* name) {
        il::Var* v = var(name, kI4, il::storage_class::kDummy);
        v->companion = var("SLOT", kI4);
        return v;
    };
    il::Var* i = dummy("I");
    il::Var* m = dummy("M");
    Loop l = counted(i, nullptr, m, i4(9), nullptr);
    lower_loop(l);
    // The operations of the block with the opcode, whose operand n reaches v through its slot.
    auto through = [&](const std::vector<il::Gen*>& block, int opcode, int n, il::Var* v) {
        int found = 0;
        for (il::Gen* g : block) {
            if (g->opcode != opcode) continue;
            il::Record* r = g->operand(n);
            if (r->kind == il::kind::kExd && r->link == v && static_cast<il::Lgs*>(r)->second == v->companion) ++found;
        }
        return found;
    };
    std::vector<il::Gen*> head = code(l.control->loop_top);
    EXPECT_EQ(through(head, opc::kLoad, 2, m), 1);
    EXPECT_EQ(through(head, opc::kStore, 1, i), 1);
    for (il::Gen* g : head) EXPECT_NE(g->opcode == opc::kMove ? g->operand(2)->kind : 0, il::kind::kExd);
    auto* entry = static_cast<il::Oud*>(l.control->loop_top->link);
    ASSERT_NE(entry, l.control->body);
    EXPECT_EQ(through(code(entry), opc::kStore, 1, i), 1);
    std::vector<il::Gen*> end = code(l.control->continue_target);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.front()->opcode, opc::kLoad);
    EXPECT_EQ(through(end, opc::kLoad, 2, i), 1);
    EXPECT_EQ(through(end, opc::kStore, 1, i), 1);
    EXPECT_EQ(end.back()->opcode, kBct);
}

// INTEGER(1) and INTEGER(2) DO variables with a run-time bound count in an
// INTEGER(4) temporary; the variable steps in its own kind.
class NarrowDoTest : public ControlFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(NarrowDoTest, CountsInInteger4) {
    const int type = GetParam();
    il::Var* i = var("I", type);
    il::Var* m = var("M", type);
    il::Var* n = var("N", kI4);
    Loop l = counted(i, nullptr, m, n, i4(-3));
    lower_loop(l);
    std::vector<il::Gen*> head = code(l.control->loop_top);
    ASSERT_FALSE(head.empty());
    il::Gen* test = head.back();
    ASSERT_EQ(test->opcode, kBle);
    EXPECT_EQ(test->operand(2)->type, kI4);
    for (il::Gen* g : head) {
        if (g->opcode == kSub || g->opcode == kAdd || g->opcode == kDiv) {
            EXPECT_EQ(g->operand(1)->type, kI4);
        }
    }
    std::vector<il::Gen*> end = code(l.control->continue_target);
    ASSERT_EQ(opcodes_of(end), (std::vector<int>{kAdd, kBct}));
    EXPECT_EQ(end[0]->operand(1), i);
    EXPECT_EQ(end[1]->operand(1), test->operand(2));
}

INSTANTIATE_TEST_SUITE_P(ControlFlowTest, NarrowDoTest, ::testing::Values(il::type::kI1, il::type::kI2));

TEST_F(ControlFlowTest, DoWhileTestsAtItsHeadAndBranchesBack) {
    il::Var* l = var("L", kL4);
    auto* control = static_cast<scan::WhileControl*>(il::alloc_perm(sizeof(scan::WhileControl)));
    std::memset(static_cast<void*>(control), 0, sizeof(scan::WhileControl));
    control->kind = scan::kWhileControlKind;
    auto* head = static_cast<sema::AnalysedWhile*>(statement(13, sizeof(sema::AnalysedWhile)));
    head->control = control;
    head->analysed_condition = l;
    scan::StatementItem* body = assign(l, l, kL4);
    auto* end = static_cast<scan::LoopItem*>(statement(15, sizeof(scan::LoopItem)));
    end->control = control;
    scan::StatementItem* after = assign(var("J", kI4), i4(0), kI4);
    control->loop_top = label_before(head);
    control->body = label_before(body);
    control->continue_target = label_before(end);
    control->exit_target = label_before(after);
    lower_unit({head, body, end, after});
    std::vector<il::Gen*> test = code(control->loop_top);
    ASSERT_EQ(opcodes_of(test), (std::vector<int>{kBeq}));
    EXPECT_EQ(test[0]->operand(1), control->exit_target);
    EXPECT_EQ(test[0]->operand(2), l);
    EXPECT_EQ(value(test[0]->operand(3)), 0);
    std::vector<il::Gen*> back = code(control->continue_target);
    ASSERT_EQ(opcodes_of(back), (std::vector<int>{opc::kGoto}));
    EXPECT_EQ(back[0]->operand(1), control->loop_top);
}

// A DO WHILE's descriptor runs from its test block (where the loop end
// branches back) to its end; a counted DO inside it is its child.
TEST_F(ControlFlowTest, DoWhileGetsADescriptorWithItsInnerLoopAsChild) {
    il::Var* l = var("L", kL4);
    auto* control = static_cast<scan::WhileControl*>(il::alloc_perm(sizeof(scan::WhileControl)));
    std::memset(static_cast<void*>(control), 0, sizeof(scan::WhileControl));
    control->kind = scan::kWhileControlKind;
    auto* head = static_cast<sema::AnalysedWhile*>(statement(13, sizeof(sema::AnalysedWhile)));
    head->control = control;
    head->analysed_condition = l;
    Loop inner = counted(var("I", kI4), nullptr, i4(1), var("N", kI4), nullptr);
    auto* end = static_cast<scan::LoopItem*>(statement(15, sizeof(scan::LoopItem)));
    end->control = control;
    scan::StatementItem* after = assign(var("J", kI4), i4(0), kI4);
    control->loop_top = label_before(head);
    control->body = inner.control->loop_top;
    control->continue_target = label_before(end);
    control->exit_target = label_before(after);
    lower_unit({head, inner.head, inner.body, inner.end, inner.after, end, after});
    auto* root = static_cast<il::Iod*>(unit_->root_iod);
    ASSERT_NE(root, nullptr);
    il::Iod* d = root->first_child;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->link, nullptr);
    EXPECT_EQ(d->lowering_words[il::iod_slot::kLoopKind], il::iod_kind::kDoWhile);
    EXPECT_EQ(d->lowering_words[il::iod_slot::kDepth], 1u);
    EXPECT_EQ(d->operands[il::iod_slot::kInitialBlock], control->loop_top->previous);
    EXPECT_EQ(d->operands[il::iod_slot::kTopBlock], control->loop_top);
    EXPECT_EQ(d->operands[il::iod_slot::kLastBlock], control->continue_target);
    EXPECT_EQ(d->operands[il::iod_slot::kVariable], nullptr);
    EXPECT_EQ(d->operands[il::iod_slot::kCounter], nullptr);
    EXPECT_EQ(d->operands[il::iod_slot::kStatement], reinterpret_cast<il::Record*>(head->statement));
    EXPECT_TRUE(control->loop_top->previous->flags & 0x01);
    EXPECT_TRUE(control->loop_top->flags & 0x04);
    EXPECT_TRUE(control->continue_target->flags & 0x08);
    EXPECT_EQ(control->loop_top->region, d);
    EXPECT_EQ(control->continue_target->region, d);
    EXPECT_EQ(control->exit_target->region, nullptr);
    il::Iod* c = d->first_child;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent, d);
    EXPECT_EQ(c->lowering_words[il::iod_slot::kLoopKind], il::iod_kind::kCountedDo);
    EXPECT_EQ(c->lowering_words[il::iod_slot::kDepth], 2u);
    EXPECT_EQ(inner.control->body->region, c);
    EXPECT_EQ(inner.control->exit_target->region, d);
}

// A DO without loop control: a loop of the DO WHILE's kind from its body
// to the block that branches back, with no DO variable and no counter.
TEST_F(ControlFlowTest, DoWithoutControlGetsADescriptorWithoutVariableOrCounter) {
    Loop l = counted(var("I", kI4), nullptr, nullptr, nullptr, nullptr);
    l.control->variable = nullptr;
    l.head->marks |= sema::kDoNoControl;
    lower_loop(l);
    auto* root = static_cast<il::Iod*>(unit_->root_iod);
    ASSERT_NE(root, nullptr);
    il::Iod* d = root->first_child;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lowering_words[il::iod_slot::kLoopKind], il::iod_kind::kDoWhile);
    EXPECT_EQ(d->operands[il::iod_slot::kInitialBlock], l.control->loop_top);
    EXPECT_EQ(d->operands[il::iod_slot::kTopBlock], l.control->body);
    EXPECT_EQ(d->operands[il::iod_slot::kLastBlock], l.control->continue_target);
    EXPECT_EQ(d->operands[il::iod_slot::kVariable], nullptr);
    EXPECT_EQ(d->operands[il::iod_slot::kCounter], nullptr);
    std::vector<il::Gen*> back = code(l.control->continue_target);
    ASSERT_EQ(opcodes_of(back), (std::vector<int>{opc::kGoto}));
    EXPECT_EQ(back[0]->operand(1), l.control->body);
    EXPECT_TRUE(l.control->body->flags & 0x04);
    EXPECT_TRUE(l.control->continue_target->flags & 0x08);
    EXPECT_EQ(l.control->body->region, d);
}

TEST_F(ControlFlowTest, DoUntilTestsAtItsEnd) {
    il::Var* l = var("L", kL4);
    auto* control = static_cast<scan::WhileControl*>(il::alloc_perm(sizeof(scan::WhileControl)));
    std::memset(static_cast<void*>(control), 0, sizeof(scan::WhileControl));
    control->kind = scan::kWhileControlKind;
    auto* head = static_cast<sema::AnalysedWhile*>(statement(14, sizeof(sema::AnalysedWhile)));
    head->control = control;
    head->analysed_condition = l;
    scan::StatementItem* body = assign(l, l, kL4);
    auto* end = static_cast<scan::LoopItem*>(statement(15, sizeof(scan::LoopItem)));
    end->control = control;
    scan::StatementItem* after = assign(var("J", kI4), i4(0), kI4);
    control->loop_top = label_before(head);
    control->body = label_before(body);
    control->continue_target = label_before(end);
    control->exit_target = label_before(after);
    lower_unit({head, body, end, after});
    EXPECT_TRUE(code(control->loop_top).empty());
    // Back to the body while L is false; on to the exit when it holds.
    std::vector<il::Gen*> test = code(control->continue_target);
    ASSERT_EQ(opcodes_of(test), (std::vector<int>{kBeq}));
    EXPECT_EQ(test[0]->operand(1), control->body);
    EXPECT_EQ(test[0]->operand(2), l);
    EXPECT_EQ(control->continue_target->link, control->exit_target);
}

TEST_F(ControlFlowTest, ConditionsBranchOnTheirSense) {
    il::Var* l = var("L", kL4);
    il::Var* i = var("I", kI4);
    il::Var* x = var("X", kR4);
    // IF (L) GO TO 10 as a short GO TO: on true to 10.
    auto* go = static_cast<sema::AnalysedLogicalIf*>(statement(7, sizeof(sema::AnalysedLogicalIf)));
    go->flags = scan::kLogicalIfShortGoto;
    go->analysed.value = l;
    // IF (I > 0) THEN: on false (I <= 0) to the false label.
    auto* block = static_cast<sema::AnalysedBlockIf*>(statement(8, sizeof(sema::AnalysedBlockIf)));
    Dco d{nullptr, kDcoKind, kL4, kI4, 0, nullptr, nullptr};
    Ddy gt{nullptr, kDdyKind, 12, 0, &d, i, i4(0)};
    block->analysed.value = &gt;
    scan::StatementItem* then = assign(i, i4(1), kI4);
    // IF (.NOT. (X < 1.0)): a negated REAL relation keeps the unordered case.
    auto* real_if = static_cast<sema::AnalysedBlockIf*>(statement(8, sizeof(sema::AnalysedBlockIf)));
    Dco dr{nullptr, kDcoKind, kL4, kR4, 0, nullptr, nullptr};
    Ddy lt{nullptr, kDdyKind, 10, 0, &dr, x, r4(1.0f)};
    Ddy no{nullptr, kDdyKind, 14, 0, nullptr, &lt, nullptr};
    real_if->analysed.value = &no;
    scan::StatementItem* last = assign(i, i4(2), kI4);
    go->true_target = label_before(last);
    go->false_target = label_before(block);
    block->true_target = label_before(then);
    block->false_target = label_before(real_if);
    real_if->true_target = label_before(last);
    real_if->false_target = go->true_target;
    lower_unit({go, block, then, real_if, last});
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{kBne, kBle, opc::kMove, kBlt, opc::kMove, kStop}));
    EXPECT_EQ(ops[0]->operand(1), go->true_target);
    EXPECT_EQ(ops[1]->operand(1), block->false_target);
    EXPECT_EQ(ops[1]->operand(2), i);
    // NOT (X < 1) fails when X < 1.
    EXPECT_EQ(ops[3]->operand(1), real_if->false_target);
    EXPECT_EQ(ops[3]->type, kR4);
}

// IF (I > 0 .AND. -I < J) and IF (I > 0 .OR. -I < J): the right operand
// is computed in a block of its own after the left operand's branch.
class ShortCircuitTest : public ControlFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortCircuitTest, RightOperandStartsABlock) {
    {
        const int junction = GetParam();
        il::Var* i = var("I", kI4);
        il::Var* j = var("J", kI4);
        auto* block = static_cast<sema::AnalysedBlockIf*>(statement(8, sizeof(sema::AnalysedBlockIf)));
        Dco d{nullptr, kDcoKind, kL4, kI4, 0, nullptr, nullptr};
        Dco n{nullptr, kDcoKind, kI4, kI4, 0, nullptr, nullptr};
        Ddy gt{nullptr, kDdyKind, 12, 0, &d, i, i4(0)};
        Ddy minus{nullptr, kDdyKind, 2, 0, &n, i, nullptr};
        Ddy lt{nullptr, kDdyKind, 10, 0, &d, &minus, j};
        Ddy both{nullptr, kDdyKind, static_cast<std::uint8_t>(junction), 0, &d, &gt, &lt};
        block->analysed.value = &both;
        scan::StatementItem* then = assign(i, i4(1), kI4);
        scan::StatementItem* last = assign(i, i4(2), kI4);
        block->true_target = label_before(then);
        block->false_target = label_before(last);
        lower_unit({block, then, last});
        int branches = 0;
        for (il::Oud* b : blocks(unit_)) {
            std::vector<il::Gen*> ops = code(b);
            for (std::size_t k = 0; k < ops.size(); ++k) {
                if (!(il::opcode_property_table[ops[k]->opcode].flags & il::opflag::kControl)) continue;
                ++branches;
                for (std::size_t m = k + 1; m < ops.size(); ++m)
                    EXPECT_TRUE(il::opcode_property_table[ops[m]->opcode].flags & il::opflag::kControl)
                        << "label_" << b->label_id << " op " << ops[m]->opcode;
            }
        }
        EXPECT_GE(branches, 2);
        std::vector<int> sequence = opcodes_of(statement_ops(unit_));
        EXPECT_NE(std::find(sequence.begin(), sequence.end(), kSub), sequence.end());
    }
}
INSTANTIATE_TEST_SUITE_P(ControlFlowTest, ShortCircuitTest, ::testing::Values(16, 15));  // AND, OR

// IF (C < 'AB') with CHARACTER*4 C: on false to the false label by the
// character branch of the negated relation, the constant blank-padded to 4.
// IF (Z == W) with COMPLEX Z, W: fails when either part differs.
TEST_F(ControlFlowTest, CharacterAndComplexComparisonsBranch) {
    il::Var* c = var("C", il::type::kChar);
    c->alignment = 1;
    c->descriptor = get_type_record(il::type::kChar, i4(4), 1);
    const unsigned char ab[] = {2, 0, 0, 0, 'A', 'B', 0, 0};
    il::Cnt* text = front::make_constant(il::type::kChar, 0, ab);
    il::Var* z = var("Z", il::type::kC8);
    il::Var* w = var("W", il::type::kC8);
    il::Var* i = var("I", kI4);
    auto* char_if = static_cast<sema::AnalysedBlockIf*>(statement(8, sizeof(sema::AnalysedBlockIf)));
    Dco dc{nullptr, kDcoKind, kL4, il::type::kChar, 0, nullptr, nullptr};
    Ddy lt{nullptr, kDdyKind, 10, 0, &dc, c, text};
    char_if->analysed.value = &lt;
    scan::StatementItem* then = assign(i, i4(1), kI4);
    auto* complex_if = static_cast<sema::AnalysedBlockIf*>(statement(8, sizeof(sema::AnalysedBlockIf)));
    Dco dz{nullptr, kDcoKind, kL4, il::type::kC8, 0, nullptr, nullptr};
    Ddy eq{nullptr, kDdyKind, 8, 0, &dz, z, w};
    complex_if->analysed.value = &eq;
    scan::StatementItem* equal = assign(i, i4(2), kI4);
    scan::StatementItem* last = assign(i, i4(3), kI4);
    char_if->true_target = label_before(then);
    char_if->false_target = label_before(complex_if);
    complex_if->true_target = label_before(equal);
    complex_if->false_target = label_before(last);
    lower_unit({char_if, then, complex_if, equal, last});
    std::vector<il::Gen*> ops = statement_ops(unit_);
    constexpr int kBcge = 171;
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{kBcge, opc::kMove, kBne, kBne, opc::kMove, opc::kMove, kStop}));
    EXPECT_EQ(ops[0]->operand(1), char_if->false_target);
    auto* padded = static_cast<il::Lgs*>(ops[0]->operand(3));
    ASSERT_EQ(padded->link->kind, il::kind::kCnt);
    EXPECT_EQ(std::string(static_cast<il::Cnt*>(padded->link)->char_text(), 4), "AB  ");
    for (int k : {2, 3}) {
        EXPECT_EQ(ops[k]->operand(1), complex_if->false_target);
        EXPECT_EQ(ops[k]->type, kR4);
    }
}

TEST_F(ControlFlowTest, ComputedGotoTableAndArithmeticIf) {
    il::Var* i = var("I", kI4);
    auto* go = static_cast<sema::AnalysedComputedGoto*>(statement(4, sizeof(sema::AnalysedComputedGoto)));
    go->value = i;
    go->count = 3;
    go->table = static_cast<il::Btl*>(il::alloc_perm(sizeof(il::Btl) + 4 * sizeof(il::Oud*)));
    go->table->kind = il::kind::kBtl;
    go->table->count = 4;
    auto* arith = static_cast<sema::AnalysedArithmeticIf*>(statement(6, sizeof(sema::AnalysedArithmeticIf)));
    arith->value = i;
    arith->pattern = 0;
    scan::StatementItem* n = assign(i, i4(1), kI4);
    scan::StatementItem* z = assign(i, i4(2), kI4);
    scan::StatementItem* p = assign(i, i4(3), kI4);
    arith->targets[0] = label_before(n);
    arith->targets[1] = label_before(z);
    arith->targets[2] = label_before(p);
    for (int k = 1; k <= 3; ++k) go->table->targets()[k] = arith->targets[k - 1];
    lower_unit({go, arith, n, z, p});
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kGotbl, kBlt, kBgt, opc::kGoto, opc::kMove, opc::kMove,
                                                 opc::kMove, kStop}));
    EXPECT_EQ(ops[0]->operand(1), go->table);
    EXPECT_EQ(value(ops[0]->operand(3)), 4);
    // Entry 0 and the default go on with the next statement, in the block after the GOTBL.
    il::Oud* gotbl_block = nullptr;
    for (il::Oud* b : blocks(unit_))
        for (il::Gen* g : operations(b))
            if (g == ops[0]) gotbl_block = b;
    ASSERT_NE(gotbl_block, nullptr);
    EXPECT_EQ(go->table->default_target, gotbl_block->link);
    EXPECT_EQ(go->table->targets()[0], gotbl_block->link);
    EXPECT_EQ(ops[1]->operand(1), arith->targets[0]);
    EXPECT_EQ(ops[2]->operand(1), arith->targets[2]);
    EXPECT_EQ(ops[3]->operand(1), arith->targets[1]);
}

TEST_F(ControlFlowTest, AssignAndAssignedGotoByAddress) {
    il::Var* k = var("K", kI4);
    il::Var* k8 = var("K8", il::type::kI8);
    scan::ScopeEntry entry{};
    entry.object = k;
    scan::ScopeEntry entry8{};
    entry8.object = k8;
    auto* assign_k = static_cast<scan::AssignItem*>(statement(2, sizeof(scan::AssignItem)));
    assign_k->variable = &entry;
    auto* assign_k8 = static_cast<scan::AssignItem*>(statement(2, sizeof(scan::AssignItem)));
    assign_k8->variable = &entry8;
    auto* go = static_cast<sema::AnalysedAssignedGoto*>(statement(5, sizeof(sema::AnalysedAssignedGoto)));
    go->value = k8;
    scan::StatementItem* unreached = assign(k, i4(1), kI4);
    scan::StatementItem* ten = assign(k, i4(2), kI4);
    il::Oud* label = label_before(ten);
    assign_k->target = label;
    assign_k8->target = label;
    auto* cells = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
    std::memset(static_cast<void*>(cells), 0, sizeof(front::Der));
    cells->object = label;
    go->targets = reinterpret_cast<scan::Der*>(cells);
    lower_unit({assign_k, assign_k8, go, unreached, ten});
    std::vector<il::Gen*> ops = statement_ops(unit_);
    // ADDR straight into K; into a value converted for K8; the GO TO reads
    // K8 as INTEGER(4), compares it with the address of the one assigned
    // label, stops the run when it differs and cuts what follows up to
    // label 10.
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{5, 5, opc::kConv, opc::kMove, opc::kConv, 5, kBeq, kStop,
                                                 opc::kMove, kStop}));
    EXPECT_EQ(ops[0]->operand(1), k);
    EXPECT_EQ(ops[0]->operand(2), label);
    EXPECT_EQ(ops[3]->operand(1), k8);
    EXPECT_EQ(ops[5]->operand(2), label);
    EXPECT_EQ(ops[6]->operand(1), label);
    EXPECT_EQ(value_type_of(ops[6]->operand(2)), kI4);
    EXPECT_EQ(ops[6]->operand(3), ops[5]->operand(1));
    auto* routine = static_cast<il::Lbd*>(ops[7]->operand(2));
    ASSERT_EQ(routine->kind, il::kind::kLbd);
    EXPECT_EQ(static_cast<std::int16_t>(routine->key), 56);
    EXPECT_EQ(go->next, ten);
}

class SelectCaseTest : public ControlFlowTest {
public:
    // SELECT CASE (C) with CHARACTER*2 C and `count` zeroed case records,
    // the first the default one.
    sema::AnalysedSelectCase* character_select(int count) {
        il::Var* c = var("C", il::type::kChar);
        c->alignment = 1;
        c->descriptor = get_type_record(il::type::kChar, i4(2), 1);
        auto* item = static_cast<sema::AnalysedSelectCase*>(statement(19, sizeof(sema::AnalysedSelectCase)));
        Dco* d = static_cast<Dco*>(il::alloc_perm(sizeof(Dco)));
        std::memset(static_cast<void*>(d), 0, sizeof(Dco));
        d->kind = kDcoKind;
        d->type = il::type::kChar;
        item->value = c;
        item->descriptor = d;
        const auto size = sizeof(scan::CaseValue) * static_cast<std::size_t>(count);
        auto* records = static_cast<scan::CaseValue*>(il::alloc_perm(size));
        std::memset(static_cast<void*>(records), 0, size);
        item->default_value = records;
        return item;
    }
    // A CHARACTER constant of the text.
    static il::Cnt* text(std::string t) {
        std::vector<unsigned char> v(4 + t.size() + 4, 0);
        auto n = static_cast<std::uint32_t>(t.size());
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, t.data(), n);
        return front::make_constant(il::type::kChar, 0, v.data());
    }
    static scan::CaseRange* range(il::Cnt* lo, il::Cnt* hi, std::uint8_t open_ends = 0) {
        auto* r = static_cast<scan::CaseRange*>(il::alloc_perm(sizeof(scan::CaseRange)));
        r->kind = scan::kCaseRangeKind;
        r->open_ends = open_ends;
        r->lower = reinterpret_cast<front::Dex*>(lo);
        r->upper = reinterpret_cast<front::Dex*>(hi);
        return r;
    }
    // SELECT CASE (S) with the values given (a range as {lo, hi}), each CASE
    // part one assignment, and CASE DEFAULT when asked.
    std::vector<il::Gen*> select(const std::vector<std::pair<std::int64_t, std::int64_t>>& values, bool with_default,
                                 int selector_type = kI4) {
        il::Var* s = var("S", selector_type);
        auto* item = static_cast<sema::AnalysedSelectCase*>(statement(19, sizeof(sema::AnalysedSelectCase)));
        Dco* d = static_cast<Dco*>(il::alloc_perm(sizeof(Dco)));
        std::memset(static_cast<void*>(d), 0, sizeof(Dco));
        d->kind = kDcoKind;
        d->type = static_cast<std::uint8_t>(selector_type);
        item->value = s;
        item->descriptor = d;
        std::vector<scan::StatementItem*> list{item};
        auto* records = static_cast<scan::CaseValue*>(il::alloc_perm(sizeof(scan::CaseValue) * (values.size() + 1)));
        std::memset(static_cast<void*>(records), 0, sizeof(scan::CaseValue) * (values.size() + 1));
        item->default_value = &records[0];
        auto constant = [&](std::int64_t v) {
            std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
            return front::make_constant(selector_type, 0, w);
        };
        for (std::size_t k = 0; k < values.size(); ++k) {
            scan::CaseValue& c = records[k + 1];
            records[k].next = &c;
            if (values[k].first == values[k].second) {
                c.value = constant(values[k].first);
            } else {
                auto* r = static_cast<scan::CaseRange*>(il::alloc_perm(sizeof(scan::CaseRange)));
                r->kind = scan::kCaseRangeKind;
                r->lower = reinterpret_cast<front::Dex*>(constant(values[k].first));
                r->upper = reinterpret_cast<front::Dex*>(constant(values[k].second));
                c.value = r;
            }
            scan::StatementItem* part = assign(s, i4(static_cast<std::int32_t>(k)), selector_type);
            c.target = label_before(part);
            list.push_back(part);
        }
        scan::StatementItem* end = statement(22);
        item->end_target = label_before(end);
        if (with_default) {
            scan::StatementItem* part = assign(s, i4(99), selector_type);
            records[0].target = label_before(part);
            list.push_back(part);
        } else {
            records[0].target = item->end_target;
        }
        list.push_back(end);
        lower_unit(list);
        // The statement's own code: up to the first CASE part.
        std::vector<il::Gen*> out;
        for (il::Gen* g : statement_ops(unit_)) {
            if (g->opcode == opc::kMove && g->operand(2)->kind == il::kind::kCnt) break;
            out.push_back(g);
        }
        return out;
    }
};

TEST_F(SelectCaseTest, ThreeValuesAndDefaultAreCompareChain) {
    std::vector<il::Gen*> ops = select({{1, 1}, {2, 2}, {3, 3}}, true);
    EXPECT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, kBeq, kBeq, kBeq, opc::kGoto}));
}

TEST_F(SelectCaseTest, FourValuesAreOneTable) {
    std::vector<il::Gen*> ops = select({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, false);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, kSub, opc::kGotbl}));
    EXPECT_EQ(value(ops[1]->operand(3)), 1);
    auto* table = static_cast<il::Btl*>(ops[2]->operand(1));
    EXPECT_EQ(table->count, 4);
    EXPECT_EQ(value(ops[2]->operand(3)), 4);
    EXPECT_EQ(ops[2]->operand(2), ops[1]->operand(1));
}

TEST_F(SelectCaseTest, TableFromZeroNeedsNoIndexAndFarValueFollows) {
    std::vector<il::Gen*> ops = select({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {100, 100}}, false);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, opc::kGotbl, kBeq, opc::kGoto}));
    // Values outside the table go on with the next test.
    auto* table = static_cast<il::Btl*>(ops[1]->operand(1));
    EXPECT_EQ(value(ops[2]->operand(3)), 100);
    EXPECT_NE(table->default_target, nullptr);
    EXPECT_EQ(opcodes(table->default_target)[1], kBeq);
}

TEST_F(SelectCaseTest, EightByteSelectorNeverUsesATable) {
    std::vector<il::Gen*> ops = select({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, false, il::type::kI8);
    EXPECT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, kBeq, kBeq, kBeq, kBeq, opc::kGoto}));
}

TEST_F(SelectCaseTest, RangesTestTheirBounds) {
    std::vector<il::Gen*> ops = select({{std::numeric_limits<std::int32_t>::min(), 5}, {7, 9}}, false);
    // (:5) has no lower test; 7:9 leaves below 7 for the default.
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, kBle, kBlt, kBle, opc::kGoto}));
    EXPECT_EQ(value(ops[1]->operand(3)), 5);
    EXPECT_EQ(value(ops[2]->operand(3)), 7);
    EXPECT_EQ(value(ops[3]->operand(3)), 9);
}

// SELECT CASE (C) with CHARACTER*2 C: CASE ('a':'f') goes on below 'a' to
// the next test, not to the default; CASE ('x'); CASE ('m':) has no upper
// test (FE2's limit of bytes 255); then the default.
TEST_F(SelectCaseTest, CharacterSelectorBranchesByCharacterCompares) {
    auto* item = character_select(4);
    auto* records = item->default_value;
    records[1].value = range(text("a"), text("f"));
    records[2].value = text("x");
    records[3].value = range(text("m"), text("\xff\xff"), scan::kCaseOpenUpper);
    std::vector<scan::StatementItem*> list{item};
    il::Var* k = var("K", kI4);
    for (int i = 0; i <= 3; ++i) {
        if (i) records[i - 1].next = &records[i];
        scan::StatementItem* part = assign(k, i4(i), kI4);
        records[i].target = label_before(part);
        list.push_back(part);
    }
    scan::StatementItem* end = statement(22);
    item->end_target = label_before(end);
    list.push_back(end);
    lower_unit(list);
    std::vector<il::Gen*> ops;
    for (il::Gen* g : statement_ops(unit_)) {
        if (g->opcode == opc::kMove) break;
        ops.push_back(g);
    }
    constexpr int kBclt = 168, kBcle = 169, kBceq = 170;
    // The last item ends in a GO TO: no GO TO the default after it.
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{kBclt, kBcle, kBceq, kBclt, opc::kGoto}));
    EXPECT_NE(ops[0]->operand(1), records[0].target);
    EXPECT_EQ(opcodes(static_cast<il::Oud*>(ops[0]->operand(1)))[1], kBceq);
    EXPECT_EQ(ops[1]->operand(1), records[1].target);
    EXPECT_EQ(ops[2]->operand(1), records[2].target);
    // The constants are padded to the selector's length.
    auto* x = static_cast<il::Lgs*>(ops[2]->operand(3));
    EXPECT_EQ(std::string(static_cast<il::Cnt*>(x->link)->char_text(), 2), "x ");
    EXPECT_EQ(ops[3]->operand(1), records[0].target);
    EXPECT_EQ(ops[4]->operand(1), records[3].target);
}

// With entities to flush after the selector, each CHARACTER item's match
// is a LOGICAL value first (CEQ; CGE and CLE joined by AND), then one BNE
// per item after the flush; an open range end needs no compare.
TEST_F(SelectCaseTest, CharacterMatchesAsValuesBeforeTheFlush) {
    start_state();
    il::Oud* b = open_block();
    auto* item = character_select(4);
    auto* records = item->default_value;
    records[1].value = text("x");
    records[2].value = range(text("a"), text("f"));
    records[3].value = range(text(std::string(1, '\0')), text("c"), scan::kCaseOpenLower);
    for (int i = 0; i <= 3; ++i) {
        if (i) records[i - 1].next = &records[i];
        front::make_label(&records[i].target, 0);
    }
    front::make_label(&item->end_target, 0);
    LoweringState& s = lowering_state();
    s.current_statement = reinterpret_cast<il::Record*>(item);
    // An entry of an inner scope: the flush emits nothing for it.
    auto* entry = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
    entry->loop_depth = 1;
    s.entity_actions = entry;
    fe3_lower_select_case();
    std::vector<int> ops;
    std::vector<il::Gen*> gens;
    for (il::Gen* g : operations(b))
        if (g->opcode != opc::kSid && g->opcode != opc::kEfu) {
            ops.push_back(g->opcode);
            gens.push_back(g);
        }
    constexpr int kCle = 66, kCeq = 67, kCge = 68, kAnd = 48;
    // Each value is settled in a temporary (a MOVE) before the flush.
    const int m = opc::kMove;
    ASSERT_EQ(ops, (std::vector<int>{kCeq, m, kCge, kCle, kAnd, m, kCle, m, kBne, kBne, kBne, opc::kGoto}));
    EXPECT_EQ(s.entity_actions, nullptr);
    const il::Record* settled[] = {gens[1]->operand(1), gens[5]->operand(1), gens[7]->operand(1)};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(gens[8 + k]->operand(1), records[k + 1].target);
        EXPECT_EQ(gens[8 + k]->operand(2), settled[k]);
    }
    EXPECT_EQ(gens[11]->operand(1), records[0].target);
}

TEST_F(ControlFlowTest, ExitLeavesTheLoopAndCutsTheRest) {
    il::Var* i = var("I", kI4);
    Loop l = counted(i, i4(10), i4(1), i4(10), nullptr);
    auto* leave = static_cast<scan::LoopItem*>(statement(18, sizeof(scan::LoopItem)));
    leave->control = l.control;
    scan::StatementItem* unreached = assign(var("U", kI4), i4(9), kI4);
    l.control->body->first_statement = leave;
    lower_unit({l.head, leave, unreached, l.end, l.after});
    std::vector<il::Gen*> body = code(l.control->body);
    ASSERT_EQ(opcodes_of(body), (std::vector<int>{opc::kGoto}));
    EXPECT_EQ(body[0]->operand(1), l.control->exit_target);
    EXPECT_EQ(leave->next, l.end);
}

}  // namespace
}  // namespace rzq::lower::testing
