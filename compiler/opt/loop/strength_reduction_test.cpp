#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "il/constants.h"
#include "il/type_descriptors.h"
#include "il/walkers.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/loop/loop_passes.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;

constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kConv = 43, kBlt = 160, kBgt = 164;

// pre: i = 1 / h: <use>; s = s + k; <increment>; blt h, i, bound / x: z = <read>.
class StrengthReductionTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        reset_loop_busy_vectors();
        i_ = var("i");
        k_ = var("k");
        s_ = var("s");
        z_ = var("z");
        pre_ = block();
        h_ = block();
        x_ = block();
        gen(pre_, kMove, {i_, c(1)});
    }
    void TearDown() override {
        reset_loop_busy_vectors();
        OptTest::TearDown();
    }
    static il::Cnt* c(std::int32_t v) { return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v)); }
    // The loop's body after its use: the sum, the increment and the test.
    void finish(std::int32_t bound, il::Record* read_after) {
        gen(h_, kAdd, {s_, s_, k_});
        increment_ = gen(h_, kAdd, {i_, c(1), i_});
        test_ = gen(h_, kBlt, {h_, i_, c(bound)});
        exit_read_ = gen(x_, kMove, {z_, read_after});
    }
    void run() {
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        auto* region = static_cast<il::Scr*>(h_->region);
        ASSERT_NE(region, unit_.region_root);
        ASSERT_EQ(region->back_target, pre_);
        set_region_slots(region);
        MP_srcc();
        MP_ivelm();
    }
    std::vector<int> ops(Oud* b) {
        std::vector<int> out;
        for (il::Record* g = b->begin; g; g = g->link) {
            int op = static_cast<Gen*>(g)->opcode;
            if (op != il::op::kSid && op != il::op::kEfu) out.push_back(op);
        }
        return out;
    }
    static std::int32_t value(il::Record* r) {
        EXPECT_EQ(r->kind, il::kind::kCnt);
        return static_cast<std::int32_t>(static_cast<il::Cnt*>(r)->word(0));
    }
    Var *i_, *k_, *s_, *z_;
    Oud *pre_, *h_, *x_;
    Gen *increment_ = nullptr, *test_ = nullptr, *exit_read_ = nullptr;
};

TEST_F(StrengthReductionTest, AProductOfTheVariableBecomesAnAdditionAfterItsIncrement) {
    Gen* use = gen(h_, kMult, {k_, c(4), i_});
    finish(100, s_);
    run();
    // k = 4 * i is the preheader's initialisation; k = k + 4 follows i = i + 1.
    EXPECT_EQ(ops(pre_), (std::vector<int>{kMove, kMult}));
    EXPECT_EQ(use->operand(1), k_);
    EXPECT_EQ(ops(h_), (std::vector<int>{kAdd, kAdd, kAdd, kBlt}));
    auto* step = static_cast<Gen*>(increment_->link);
    EXPECT_EQ(step->operand(1), k_);
    EXPECT_EQ(step->operand(2), k_);
    EXPECT_EQ(value(step->operand(3)), 4);
    // The exit test moves to k against 4 * 100.
    EXPECT_EQ(test_->opcode, kBlt);
    EXPECT_EQ(test_->operand(2), k_);
    EXPECT_EQ(value(test_->operand(3)), 400);
}

TEST_F(StrengthReductionTest, AProductByAnInvariantVariableStepsByThatVariable) {
    Var* m = var("m");
    Gen* use = gen(h_, kMult, {k_, m, i_});
    finish(100, s_);
    run();
    EXPECT_EQ(ops(pre_), (std::vector<int>{kMove, kMult}));
    EXPECT_EQ(use->operand(1), k_);
    auto* step = static_cast<Gen*>(increment_->link);
    EXPECT_EQ(step->opcode, kAdd);
    EXPECT_EQ(step->operand(1), k_);
    EXPECT_EQ(step->operand(3), m);  // m times i's step 1
    EXPECT_EQ(test_->operand(2), i_);  // an unknown factor's image is never tested
}

// k = i + j with j = j - 2 right after i = i + 1: k steps by 1 - 2 after j's
// increment, in j's opcode; with a gen between the increments k stays.
class TwoVariableSum : public StrengthReductionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoVariableSum, StepsByTheSumOfTheStepsOfAdjacentIncrements) {
    const bool apart = GetParam();
    Var* j = var("j");
    gen(pre_, kMove, {j, c(10)});
    Gen* use = gen(h_, kAdd, {k_, i_, j});
    gen(h_, kAdd, {s_, s_, k_});
    increment_ = gen(h_, kAdd, {i_, c(1), i_});
    if (apart) gen(h_, kMove, {z_, s_});
    Gen* j_step = gen(h_, kSub, {j, j, c(2)});
    test_ = gen(h_, kBlt, {h_, i_, c(100)});
    gen(x_, kMove, {z_, s_});
    run();
    EXPECT_EQ(ops(pre_).size(), apart ? 2u : 3u);
    if (apart) return;
    EXPECT_EQ(use->operand(1), k_);
    auto* step = static_cast<Gen*>(j_step->link);
    EXPECT_EQ(step->opcode, kSub);
    EXPECT_EQ(step->operand(1), k_);
    EXPECT_EQ(value(step->operand(3)), 1);
}

INSTANTIATE_TEST_SUITE_P(Increments, TwoVariableSum, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "apart" : "adjacent"; });

// t = conversion of i: a wider INTEGER always, a REAL only where EVAL allows it.
struct ConversionCase {
    const char* what;
    il::ValueTypeCode type;
    bool eval;
    bool reduced;
};
class ConversionReduction : public StrengthReductionTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionReduction, ByTargetKind) {
    const ConversionCase& t = GetParam();
    options_.eval = t.eval;
    Var* x = var("x", nullptr, t.type);
    gen(h_, kConv, {x, i_, il::type_descriptor(t.type)}, t.type);
    finish(100, s_);
    run();
    EXPECT_EQ(ops(pre_), t.reduced ? (std::vector<int>{kMove, kConv}) : (std::vector<int>{kMove})) << t.what;
    auto* step = static_cast<Gen*>(increment_->link);
    EXPECT_EQ(step->opcode == kAdd && step->operand(1) == x && step->type == t.type, t.reduced) << t.what;
    if (t.reduced) {
        EXPECT_EQ(step->operand(3)->type, t.type) << t.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConversionReduction,
                         ::testing::Values(ConversionCase{"integer8", il::type::kI8, false, true},
                                           ConversionCase{"integer2_narrows", il::type::kI2, false, false},
                                           ConversionCase{"real4_without_eval", il::type::kR4, false, false},
                                           ConversionCase{"real4_with_eval", il::type::kR4, true, true},
                                           ConversionCase{"real8_with_eval", il::type::kR8, true, true}),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.what); });

// The use, the loop's bound and the test expected after the passes.
struct TestCase {
    const char* what;
    int opcode;
    std::int32_t constant;
    bool variable_first;
    std::int32_t bound;
    bool replaced;
    int test_opcode;
    std::int32_t new_bound;
};

class TestReplacement : public StrengthReductionTest, public ::testing::WithParamInterface<TestCase> {};

TEST_P(TestReplacement, ByPattern) {
    const TestCase& t = GetParam();
    Gen* use = t.variable_first ? gen(h_, t.opcode, {k_, i_, c(t.constant)}) : gen(h_, t.opcode, {k_, c(t.constant), i_});
    finish(t.bound, s_);
    run();
    EXPECT_EQ(ops(pre_).size(), 2u);  // reduced in every case
    EXPECT_EQ(use->operand(1), k_);
    EXPECT_EQ(test_->opcode, t.test_opcode);
    EXPECT_EQ(test_->operand(2), t.replaced ? static_cast<il::Record*>(k_) : i_);
    EXPECT_EQ(value(test_->operand(3)), t.new_bound);
}

INSTANTIATE_TEST_SUITE_P(Patterns, TestReplacement,
                         ::testing::Values(TestCase{"plus", kAdd, 5, false, 100, true, kBlt, 105},
                                           TestCase{"ten_minus", kSub, 10, false, 100, true, kBgt, -90},
                                           TestCase{"minus", kSub, 3, true, 100, true, kBlt, 97},
                                           // 4 * 600000001 overflows: the test stays on i.
                                           TestCase{"past_the_range", kMult, 4, false, 600000000, false, kBlt, 600000000},
                                           // A negative factor is reduced but never tested.
                                           TestCase{"negative_factor", kMult, -4, false, 100, false, kBlt, 100}),
                         [](const ::testing::TestParamInfo<TestCase>& info) { return std::string(info.param.what); });

// A bound read from a variable: replaced only when what defines the bound
// before the loop keeps it and its image in the type, the image computed
// in the preheader (after a MAX that keeps a bound below the first value
// from wrapping under the factor).
struct VariableBoundCase {
    const char* what;
    int definer;  // how the preheader sets m from n: 0 none, else an opcode with a constant
    std::int32_t constant;
    bool set_in_loop;
    bool replaced;
    bool clamped;
};
class VariableBound : public StrengthReductionTest, public ::testing::WithParamInterface<VariableBoundCase> {};

constexpr int kMod = 13, kMax = 21, kMin = 22, kBle = 161;

TEST_P(VariableBound, ByDefinitionOfTheBound) {
    const VariableBoundCase& t = GetParam();
    Var* m = var("m");
    Var* n = var("n");
    if (t.definer) gen(pre_, t.definer, {m, n, c(t.constant)});
    gen(h_, kMult, {k_, c(4), i_});
    gen(h_, kAdd, {s_, s_, k_});
    if (t.set_in_loop) gen(h_, kMin, {m, m, c(20)});
    increment_ = gen(h_, kAdd, {i_, c(1), i_});
    test_ = gen(h_, kBle, {h_, i_, m});
    exit_read_ = gen(x_, kMove, {z_, s_});
    run();
    EXPECT_EQ(test_->operand(2), t.replaced ? static_cast<il::Record*>(k_) : i_) << t.what;
    if (!t.replaced) {
        EXPECT_EQ(test_->operand(3), m) << t.what;
        return;
    }
    EXPECT_EQ(test_->opcode, kBle);
    // The new bound is 4 * m (or 4 * max(m, 0)), the last gen of the preheader.
    il::Record* bound = test_->operand(3);
    Gen* image = nullptr;
    for (il::Record* g = pre_->begin; g; g = g->link)
        if (static_cast<Gen*>(g)->opcode == kMult && static_cast<Gen*>(g)->operand(1) == bound) image = static_cast<Gen*>(g);
    ASSERT_NE(image, nullptr) << t.what;
    il::Record* scaled = image->operand(2) == m || image->operand(3) == m ? static_cast<il::Record*>(m) : nullptr;
    EXPECT_EQ(scaled == nullptr, t.clamped) << t.what;
    if (t.clamped) {
        auto* max = static_cast<Gen*>(pre_->begin);
        while (max && !(max->opcode == kMax && max->operand(2) == m)) max = static_cast<Gen*>(max->link);
        ASSERT_NE(max, nullptr) << t.what;
        EXPECT_EQ(value(max->operand(3)), 0) << t.what;
        EXPECT_TRUE(image->operand(2) == max->operand(1) || image->operand(3) == max->operand(1)) << t.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, VariableBound,
    ::testing::Values(VariableBoundCase{"unknown", 0, 0, false, false, false},
                      VariableBoundCase{"min_300", kMin, 300, false, true, true},
                      VariableBoundCase{"max_then_unbounded_above", kMax, 1, false, false, false},
                      VariableBoundCase{"mod_50", kMod, 50, false, true, true},
                      // A mask too wide for the factor: 4 * 2 ** 30 leaves the type.
                      VariableBoundCase{"and_too_wide", 48, 0x3fffffff, false, false, false},
                      VariableBoundCase{"and_narrow", 48, 1023, false, true, false},
                      VariableBoundCase{"changed_in_the_loop", kMin, 300, true, false, false}),
    [](const ::testing::TestParamInfo<VariableBoundCase>& info) { return std::string(info.param.what); });

// The same loop in INTEGER(2) and INTEGER(8): m = min(n, 300) may lie
// below the first value, so 4 * max(m, 0) is the new bound, in the
// loop's kind.
class ClampedBoundKind : public StrengthReductionTest, public ::testing::WithParamInterface<il::ValueTypeCode> {};

TEST_P(ClampedBoundKind, TakesTheClampInTheLoopsKind) {
    const il::ValueTypeCode t = GetParam();
    auto k = [t](std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        return il::make_il_constant(t, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    };
    Var* i = var("i8", nullptr, t);
    Var* kk = var("k8", nullptr, t);
    Var* s = var("s8", nullptr, t);
    Var* m = var("m8", nullptr, t);
    Var* n = var("n8", nullptr, t);
    Var* z = var("z8", nullptr, t);
    gen(pre_, kMove, {i, k(1)}, t);
    gen(pre_, kMin, {m, n, k(300)}, t);
    gen(h_, kMult, {kk, k(4), i}, t);
    gen(h_, kAdd, {s, s, kk}, t);
    gen(h_, kAdd, {i, k(1), i}, t);
    test_ = gen(h_, kBle, {h_, i, m}, t);
    gen(x_, kMove, {z, s}, t);
    run();
    ASSERT_EQ(test_->operand(2), kk);
    EXPECT_EQ(test_->type, t);
    Gen* max = nullptr;
    Gen* image = nullptr;
    for (il::Record* r = pre_->begin; r; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == kMax && g->operand(2) == m) max = g;
        if (g->opcode == kMult && g->operand(1) == test_->operand(3)) image = g;
    }
    ASSERT_NE(max, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(max->type, t);
    EXPECT_EQ(max->operand(3)->type, t);
    std::int64_t floor = -1;
    ASSERT_TRUE(integer_constant_value(max->operand(3), floor));
    EXPECT_EQ(floor, 0);
    EXPECT_TRUE(image->operand(2) == max->operand(1) || image->operand(3) == max->operand(1));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClampedBoundKind, ::testing::Values(il::type::kI2, il::type::kI8),
                         [](const ::testing::TestParamInfo<il::ValueTypeCode>& info) {
                             return info.param == il::type::kI2 ? "integer2" : "integer8";
                         });

TEST_F(StrengthReductionTest, TheVariableLiveAfterTheLoopIsRecomputedAtTheExit) {
    gen(h_, kAdd, {k_, c(5), i_});
    finish(10, i_);
    run();
    // x starts with i = k - 5.
    auto* first = static_cast<Gen*>(x_->begin->link);
    ASSERT_NE(first, exit_read_);
    EXPECT_EQ(first->opcode, kSub);
    EXPECT_EQ(first->operand(1), i_);
    EXPECT_EQ(first->operand(2), k_);
    EXPECT_EQ(value(first->operand(3)), 5);
    EXPECT_EQ(first->link, exit_read_);
}

TEST_F(StrengthReductionTest, AProductHasNoExitRecomputation) {
    gen(h_, kMult, {k_, c(4), i_});
    finish(10, i_);
    run();
    EXPECT_EQ(ops(x_), (std::vector<int>{kMove}));
}

TEST_F(StrengthReductionTest, AResultLiveAfterTheLoopGetsANewVariable) {
    Gen* use = gen(h_, kMult, {k_, c(4), i_});
    finish(100, k_);
    run();
    il::Record* v = use->operand(1);
    ASSERT_EQ(v->kind, il::kind::kVar);
    ASSERT_NE(v, k_);
    // k = v stays where the product was; v advances after i.
    auto* move = static_cast<Gen*>(h_->begin->link);
    ASSERT_EQ(move->opcode, kMove);
    EXPECT_EQ(move->operand(1), k_);
    EXPECT_EQ(move->operand(2), v);
    EXPECT_EQ(static_cast<Gen*>(increment_->link)->operand(1), v);
    EXPECT_EQ(test_->operand(2), v);
    EXPECT_EQ(value(test_->operand(3)), 400);
}

TEST_F(StrengthReductionTest, AResultReadAfterTheIncrementGetsANewVariable) {
    // s = s + k after i = i + 1 reads the product of the old i.
    Gen* use = gen(h_, kMult, {k_, c(4), i_});
    increment_ = gen(h_, kAdd, {i_, c(1), i_});
    gen(h_, kAdd, {s_, s_, k_});
    test_ = gen(h_, kBlt, {h_, i_, c(100)});
    gen(x_, kMove, {z_, s_});
    run();
    ASSERT_NE(use->operand(1), k_);
    EXPECT_EQ(static_cast<Gen*>(h_->begin->link)->operand(1), k_);
}

TEST_F(StrengthReductionTest, AReflectionIsNoInductionStep) {
    // i = s - i: no base for a reduction.
    Gen* use = gen(h_, kMult, {k_, c(4), i_});
    gen(h_, kAdd, {s_, s_, k_});
    increment_ = gen(h_, kSub, {i_, z_, i_});
    test_ = gen(h_, kBlt, {h_, i_, c(10)});
    gen(x_, kMove, {z_, s_});
    run();
    EXPECT_EQ(ops(pre_), (std::vector<int>{kMove}));
    EXPECT_EQ(static_cast<Gen*>(h_->begin->link), use);
    EXPECT_EQ(test_->operand(2), i_);
}

TEST_F(StrengthReductionTest, AnUnknownEntryValueKeepsTheTest) {
    // i comes in from a dummy: the values the test sees are unbounded.
    il::Record* first = pre_->begin->link;
    static_cast<Gen*>(first)->operand(2) = z_;
    gen(h_, kMult, {k_, c(4), i_});
    finish(100, s_);
    run();
    EXPECT_EQ(ops(pre_), (std::vector<int>{kMove, kMult}));
    EXPECT_EQ(test_->operand(2), i_);
}

}  // namespace
}  // namespace rzq::opt

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;

// A counted loop of a trip count set at run time, with a branch in its
// body: g: c = <count>; [ble x, c, 0] / pre: i = 1 / h: k = 4 * i;
// bge l, z, 0 / b: s = s + k / l: i = i + 1; bct c, h / x: z = s.
struct VariableCountCase {
    const char* what;
    int definer;  // c = definer(n, constant); 0: c = n
    std::int32_t constant;
    bool guarded;
    bool replaced;
};

class VariableCount : public testing::OptTest, public ::testing::WithParamInterface<VariableCountCase> {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        reset_loop_busy_vectors();
    }
    void TearDown() override {
        reset_loop_busy_vectors();
        OptTest::TearDown();
    }
};

constexpr int kMoveOp = 8, kAddOp = 9, kMultOp = 11, kModOp = 13, kMinOp = 22, kBltOp = 160, kBleOp = 161,
              kBgeOp = 163, kBctOp = 174;

TEST_P(VariableCount, ReplacesTheCounterWhenTheCountIsBounded) {
    const VariableCountCase& t = GetParam();
    Var *i = var("i"), *k = var("k"), *s = var("s"), *z = var("z"), *n = var("n"), *c = var("c");
    Oud* g = block();
    Oud* pre = block();
    Oud* h = block();
    Oud* b = block();
    Oud* l = block();
    Oud* x = block();
    if (t.definer) gen(g, t.definer, {c, n, i4(static_cast<std::uint32_t>(t.constant))});
    else gen(g, kMoveOp, {c, n});
    if (t.guarded) gen(g, kBleOp, {x, c, i4(0)});
    gen(pre, kMoveOp, {i, i4(1)});
    gen(h, kMultOp, {k, i4(4), i});
    gen(h, kBgeOp, {l, z, i4(0)});
    gen(b, kAddOp, {s, s, k});
    Gen* step = gen(l, kAddOp, {i, i4(1), i});
    Gen* bct = gen(l, kBctOp, {c, h});
    gen(x, kMoveOp, {z, s});
    analyze();
    auto* region = static_cast<il::Scr*>(h->region);
    ASSERT_NE(region, unit_.region_root) << t.what;
    ASSERT_EQ(region->back_target, pre) << t.what;
    set_region_slots(region);
    MP_srcc();
    MP_ivelm();
    Gen* test = static_cast<Gen*>(step->link);
    while (test->opcode == kAddOp) test = static_cast<Gen*>(test->link);
    if (!t.replaced) {
        EXPECT_EQ(test, bct) << t.what;
        EXPECT_EQ(test->opcode, kBctOp) << t.what;
        return;
    }
    // k < 4 * (i + c): the image of the DO variable's value after the last trip.
    ASSERT_EQ(test->opcode, kBltOp) << t.what;
    EXPECT_EQ(test->operand(1), h) << t.what;
    EXPECT_EQ(test->operand(2), k) << t.what;
    Gen* image = nullptr;
    Gen* last = nullptr;
    for (il::Record* r = pre->begin; r; r = r->link) {
        auto* p = static_cast<Gen*>(r);
        if (p->opcode == kMultOp && p->operand(1) == test->operand(3)) image = p;
        if (p->opcode == kAddOp && p->operand(2) == i && p->operand(3) == c) last = p;
    }
    ASSERT_NE(last, nullptr) << t.what;
    ASSERT_NE(image, nullptr) << t.what;
    EXPECT_TRUE(image->operand(2) == last->operand(1) || image->operand(3) == last->operand(1)) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, VariableCount,
    ::testing::Values(VariableCountCase{"min_guarded", kMinOp, 100, true, true},
                      VariableCountCase{"mod_guarded", kModOp, 50, true, true},
                      // Without the zero-trip test the count may be 0 or less.
                      VariableCountCase{"min_unguarded", kMinOp, 100, false, false},
                      // Any count: i + c may leave the type.
                      VariableCountCase{"unbounded", 0, 0, true, false},
                      // 4 * (1 + 600000000) leaves the type.
                      VariableCountCase{"image_too_large", kMinOp, 600000000, true, false}),
    [](const ::testing::TestParamInfo<VariableCountCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace rzq::opt
