#include "opt/inline/loop_rotation.h"

#include <gtest/gtest.h>

#include <vector>

#include "il/variables.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Scr;
using testing::OptTest;
using Blocks = std::vector<Oud*>;

constexpr int kMove = 8, kAdd = 9, kCallpe = 96, kGoto = 152, kBlt = 160, kBge = 163, kReturn = 138;

class LoopRotationTest : public OptTest {
protected:
    Scr* only_loop() {
        auto* root = static_cast<Scr*>(unit_.region_root);
        return root ? root->first_child : nullptr;
    }
    static int last_op(Oud* b) {
        Gen* g = MP_last_real_gen(b);
        return g ? g->opcode : 0;
    }
    static Oud* last_target(Oud* b) { return static_cast<Oud*>(MP_last_real_gen(b)->operand(1)); }
};

// entry: i = 0; H: if (i >= n) goto X; D: i = i + 1; goto H; X: return
struct TopLoop {
    Oud *entry, *head, *body, *exit;
    il::Var *i, *n;
};

class TopTestTest : public LoopRotationTest {
protected:
    TopLoop build(il::ValueTypeCode compare = il::type::kI4, bool call_in_test = false) {
        TopLoop l{};
        l.i = var("i", nullptr, compare);
        l.n = var("n", nullptr, compare);
        l.entry = block();
        l.head = block();
        l.body = block();
        l.exit = block();
        gen(l.entry, kMove, {l.i, il::make_il_constant(il::type::kI4, 0, 0)});
        if (call_in_test) gen(l.head, kCallpe, {nullptr, il::find_or_add_ind(300), nullptr}, il::type::kNone);
        gen(l.head, kBge, {l.exit, l.i, l.n}, compare);
        gen(l.body, kAdd, {l.i, l.i, il::make_il_constant(il::type::kI4, 0, 1)});
        gen(l.body, kGoto, {l.head}, il::type::kNone);
        gen(l.exit, kReturn, {}, il::type::kNone);
        rebuild();
        return l;
    }
};

TEST_F(TopTestTest, ADoWhileLoopGetsAGuardAndABottomTest) {
    TopLoop l = build();
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->back_target, l.entry);
    ASSERT_EQ(MP_loop_shape_top_test(s), 1);
    Blocks c = chain(&unit_);
    ASSERT_EQ(c.size(), 5u);
    Oud* guard = c[1];
    EXPECT_EQ(c, (Blocks{l.entry, guard, l.body, l.head, l.exit}));
    EXPECT_EQ(last_op(l.entry), kBge);  // the guard: exit when the condition holds
    EXPECT_EQ(last_target(l.entry), l.exit);
    EXPECT_EQ(MP_first_real_gen(guard), nullptr);
    EXPECT_EQ(last_op(l.body), kAdd);  // the goto back is gone
    EXPECT_EQ(last_op(l.head), kBlt);  // the bottom test goes back to the top
    EXPECT_EQ(last_target(l.head), l.body);
    EXPECT_TRUE(l.entry->flags & oud_flag::kDoInitial);
    EXPECT_TRUE(l.body->flags & oud_flag::kDoTop);
    EXPECT_TRUE(l.head->flags & oud_flag::kDoLast);
    EXPECT_FALSE(l.head->flags & oud_flag::kDoTop);
    ASSERT_NE(s->loop, nullptr);
    EXPECT_EQ(s->loop->operands[il::iod_slot::kInitialBlock], l.entry);
    EXPECT_EQ(s->loop->operands[il::iod_slot::kTopBlock], l.body);
    EXPECT_EQ(s->loop->operands[il::iod_slot::kLastBlock], l.head);
    EXPECT_EQ(s->loop->lowering_words[il::iod_slot::kLoopKind], 4u);
}

TEST_F(TopTestTest, TheUnitStepRebuildsTheLoopAroundItsNewTop) {
    TopLoop l = build();
    MP_dataflow_collect();
    MP_restore_unit_state(&unit_);
    MP_loop_shape_a(&unit_);
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->first_member, l.body);
    ASSERT_NE(s->loop, nullptr);
    EXPECT_EQ(s->loop->region, s);
    EXPECT_EQ(last_op(l.head), kBlt);
    EXPECT_EQ(calls_.back(), "MP_loop_shape_a");
}

// A DO WHILE the lowering described: the unit step rotates it once and
// keeps its descriptor, which then names the new blocks.
TEST_F(TopTestTest, ALoweredDoWhileIsRotatedOnceInItsOwnDescriptor) {
    TopLoop l = build();
    auto* d = il::new_perm_record<il::Iod>(il::kind::kIod);
    d->not_root = 1;
    d->lowering_words[il::iod_slot::kLoopKind] = il::iod_kind::kDoWhile;
    d->operands[il::iod_slot::kInitialBlock] = l.entry;
    d->operands[il::iod_slot::kTopBlock] = l.head;
    d->operands[il::iod_slot::kLastBlock] = l.body;
    l.entry->flags |= oud_flag::kDoInitial;
    l.head->flags |= oud_flag::kDoTop;
    l.body->flags |= oud_flag::kDoLast;
    l.head->region = d;
    l.body->region = d;
    rebuild();
    ASSERT_NE(only_loop(), nullptr);
    ASSERT_EQ(only_loop()->loop, d);
    MP_dataflow_collect();
    MP_restore_unit_state(&unit_);
    MP_loop_shape_a(&unit_);
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->loop, d);
    EXPECT_EQ(s->first_member, l.body);
    EXPECT_EQ(chain(&unit_).size(), 5u);
    EXPECT_EQ(last_op(l.head), kBlt);
    EXPECT_EQ(d->lowering_words[il::iod_slot::kLoopKind], il::iod_kind::kDoWhile);
    EXPECT_TRUE(d->lowering_words[il::iod_slot::kFlagWord] & il::iod_flag::kRotated);
    EXPECT_EQ(d->operands[il::iod_slot::kInitialBlock], l.entry);
    EXPECT_EQ(d->operands[il::iod_slot::kTopBlock], l.body);
    EXPECT_EQ(d->operands[il::iod_slot::kLastBlock], l.head);
    EXPECT_EQ(MP_loop_shape_top_test(s), 0);
    EXPECT_EQ(MP_loop_shape_bottom_test(s), 0);
}

struct TopRefusal {
    const char* name;
    il::ValueTypeCode compare;
    bool call;
    const char* letters;
};

class TopRefusalTest : public TopTestTest, public ::testing::WithParamInterface<TopRefusal> {};

TEST_P(TopRefusalTest, TheLoopIsLeftAlone) {
    const TopRefusal& r = GetParam();
    if (*r.letters) MPA_parse_options(r.letters);
    TopLoop l = build(r.compare, r.call);
    Blocks before = chain(&unit_);
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(MP_loop_shape_bottom_test(s), 0);
    EXPECT_EQ(MP_loop_shape_top_test(s), 0);
    EXPECT_EQ(chain(&unit_), before);
    EXPECT_EQ(last_op(l.body), kGoto);
    EXPECT_EQ(s->loop, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, TopRefusalTest,
                         ::testing::Values(TopRefusal{"RealCompare", il::type::kR4, false, ""},
                                           TopRefusal{"CallInTest", il::type::kI4, true, ""},
                                           TopRefusal{"LetterHc", il::type::kI4, false, "hc"},
                                           TopRefusal{"LetterHz", il::type::kI4, false, "hz"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopTestTest, AnExitReachedFromElsewhereIsLeftAlone) {
    TopLoop l = build();
    // A second way into the exit, from the body.
    gen(l.body, kBlt, {l.exit, l.i, l.n});
    Gen* g = MP_last_real_gen(l.body);
    il::unlink_gen(g);
    il::insert_gen_after(g, l.body->begin);
    rebuild();
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(MP_loop_shape_top_test(s), 0);
}

// entry: goto T; Y: i = i + 1; T: if (i < n) goto Y; X: return
TEST_F(LoopRotationTest, ALoopEnteredAtItsBottomTestGetsAGuard) {
    il::Var* i = var("i");
    il::Var* n = var("n");
    Oud* entry = block();
    Oud* top = block();
    Oud* test = block();
    Oud* exit = block();
    gen(entry, kMove, {i, il::make_il_constant(il::type::kI4, 0, 0)});
    gen(entry, kGoto, {test}, il::type::kNone);
    gen(top, kAdd, {i, i, il::make_il_constant(il::type::kI4, 0, 1)});
    gen(test, kBlt, {top, i, n});
    gen(exit, kReturn, {}, il::type::kNone);
    rebuild();
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->first_member, test);
    ASSERT_EQ(MP_loop_shape_bottom_test(s), 1);
    Blocks c = chain(&unit_);
    ASSERT_EQ(c.size(), 5u);
    Oud* guard = c[1];
    EXPECT_EQ(c, (Blocks{entry, guard, top, test, exit}));
    // The guard leaves when the condition fails, then the body is entered by falling through.
    EXPECT_EQ(last_op(entry), kBge);
    EXPECT_EQ(last_target(entry), exit);
    EXPECT_EQ(MP_first_real_gen(guard), nullptr);
    EXPECT_EQ(last_op(test), kBlt);
    EXPECT_TRUE(top->flags & oud_flag::kDoTop);
    EXPECT_TRUE(test->flags & oud_flag::kDoLast);
    ASSERT_NE(s->loop, nullptr);
    EXPECT_EQ(s->loop->operands[il::iod_slot::kTopBlock], top);
}

// entry falls into P; T: if (i >= n) goto X; Ng: goto P; X: return
TEST_F(LoopRotationTest, ABottomTestWithAGotoBackLosesTheGoto) {
    il::Var* i = var("i");
    il::Var* n = var("n");
    Oud* entry = block();
    Oud* top = block();
    Oud* test = block();
    Oud* back = block();
    Oud* exit = block();
    gen(entry, kMove, {i, il::make_il_constant(il::type::kI4, 0, 0)});
    gen(top, kAdd, {i, i, il::make_il_constant(il::type::kI4, 0, 1)});
    gen(test, kBge, {exit, i, n});
    gen(back, kGoto, {top}, il::type::kNone);
    gen(exit, kReturn, {}, il::type::kNone);
    rebuild();
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->first_member, top);
    ASSERT_EQ(MP_loop_shape_bottom_test(s), 1);
    EXPECT_EQ(chain(&unit_), (Blocks{entry, top, test, exit}));
    EXPECT_EQ(last_op(test), kBlt);
    EXPECT_EQ(last_target(test), top);
    EXPECT_TRUE(entry->flags & oud_flag::kDoInitial);
    EXPECT_TRUE(top->flags & oud_flag::kDoTop);
    EXPECT_TRUE(test->flags & oud_flag::kDoLast);
    ASSERT_NE(s->loop, nullptr);
    EXPECT_EQ(s->loop->operands[il::iod_slot::kLastBlock], test);
}

TEST_F(LoopRotationTest, LetterHbLeavesTheBottomTestForm) {
    MPA_parse_options("hb");
    il::Var* i = var("i");
    il::Var* n = var("n");
    Oud* entry = block();
    Oud* top = block();
    Oud* test = block();
    block();
    gen(entry, kGoto, {test}, il::type::kNone);
    gen(top, kAdd, {i, i, il::make_il_constant(il::type::kI4, 0, 1)});
    gen(test, kBlt, {top, i, n});
    rebuild();
    Scr* s = only_loop();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(MP_loop_shape_bottom_test(s), 0);
}

}  // namespace
}  // namespace rzq::opt
