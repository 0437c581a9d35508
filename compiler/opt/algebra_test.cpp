#include "opt/algebra.h"

#include <gtest/gtest.h>

#include "il/constant_fold.h"
#include "il/storage_refs.h"
#include "opt/opt_messages.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;
namespace ty = il::type;
using testing::OptTest;

constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kShftll = 32, kAnd = 48, kOr = 49, kNot = 51, kLt = 56,
              kEq = 58, kGe = 59, kNe = 61, kBne = 165;

class AlgebraTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        b_ = block();
    }
    Cnt* i4(std::int32_t v) { return il::make_il_constant(ty::kI4, 0, static_cast<std::uint32_t>(v)); }
    // A gen writing a new STD read `uses` times.
    Gen* op(int opcode, Record* a, Record* b = nullptr, int uses = 1, il::ValueTypeCode type = ty::kI4) {
        il::Std* s = il::new_std(type);
        Gen* g = gen(b_, opcode, {s, a, b}, type);
        s->link = g;
        s->use_count = static_cast<std::int16_t>(uses);
        return g;
    }
    // A gen writing the variable.
    Gen* into(il::Var* v, int opcode, Record* a, Record* b = nullptr, il::ValueTypeCode type = ty::kI4) {
        return gen(b_, opcode, {v, a, b}, type);
    }
    Record* r(Gen* g) { return g->operand(1); }
    Gen* algebra(Gen* g) {
        Gen* resume = nullptr;
        MP_cmcc_algebra(g, b_, &resume);
        return resume;
    }
    Oud* b_ = nullptr;
};

TEST_F(AlgebraTest, ConstantChainsFoldIntoOneOperation) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    struct Case {
        const char* what;
        int inner, outer;
        bool inner_constant_first;
        std::int32_t c1, c2;
        int expected_opcode;  // 0: nothing changes
        std::int32_t expected_constant;
    };
    const Case cases[] = {
        {"(x+3)+5", kAdd, kAdd, false, 3, 5, kAdd, 8},
        {"(3+x)+5", kAdd, kAdd, true, 3, 5, kAdd, 8},
        {"(x-3)+5", kSub, kAdd, false, 3, 5, kAdd, 2},
        {"(x+3)-5", kAdd, kSub, false, 3, 5, kSub, 2},
        {"(x-3)-5", kSub, kSub, false, 3, 5, kSub, 8},
        {"(x*3)*5", kMult, kMult, false, 3, 5, kMult, 15},
        {"(3-x)+5", kSub, kAdd, true, 3, 5, 0, 0},
        {"overflow", kAdd, kAdd, false, 0x7fffffff, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Oud* fresh = block();
        b_ = fresh;
        Gen* e = c.inner_constant_first ? op(c.inner, i4(c.c1), x) : op(c.inner, x, i4(c.c1));
        Gen* g = into(y, c.outer, r(e), i4(c.c2));
        EXPECT_EQ(algebra(g), g) << c.what;
        if (!c.expected_opcode) {
            EXPECT_EQ(opcodes(fresh), (std::vector<int>{176, c.inner, c.outer, 177})) << c.what;
            continue;
        }
        EXPECT_EQ(opcodes(fresh), (std::vector<int>{176, c.expected_opcode, 177})) << c.what;
        EXPECT_EQ(g->operand(2), x) << c.what;
        EXPECT_EQ(g->operand(3), i4(c.expected_constant)) << c.what;
    }
}

TEST_F(AlgebraTest, AnEarlierResultWithOtherUsesStays) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    Gen* e = op(kAdd, x, i4(3), 2);
    Gen* g = into(y, kAdd, r(e), i4(5));
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kAdd, kAdd, 177}));
    EXPECT_EQ(g->operand(2), r(e));
}

TEST_F(AlgebraTest, AndAndOrChainsShrink) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    il::Var* z = var("z");
    // (x .AND. y) .AND. y
    Gen* inner = op(kAnd, x, y);
    Gen* g = into(z, kAnd, r(inner), y);
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kAnd, 177}));
    EXPECT_EQ(g->operand(2), x);
    EXPECT_EQ(g->operand(3), y);
    // (x OR 1) OR 2: one OR of 3.
    Gen* first = op(kOr, x, i4(1));
    Gen* second = into(z, kOr, r(first), i4(2));
    algebra(second);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kAnd, kOr, 177}));
    EXPECT_EQ(second->operand(2), x);
    EXPECT_EQ(second->operand(3), i4(3));
}

TEST_F(AlgebraTest, NegationsAndShiftsCombine) {
    il::Var* u = var("u");
    il::Var* y = var("y");
    Gen* neg = op(kSub, i4(0), u);
    Gen* twice = into(y, kSub, i4(0), r(neg));
    algebra(twice);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kMove, 177}));
    EXPECT_EQ(twice->operand(2), u);
    Gen* not1 = op(kNot, u);
    Gen* not2 = into(y, kNot, r(not1));
    algebra(not2);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kMove, kMove, 177}));
    // Shift counts add while the sum stays below the width.
    Gen* s1 = op(kShftll, u, i4(3));
    Gen* s2 = into(y, kShftll, r(s1), i4(4));
    algebra(s2);
    EXPECT_EQ(s2->operand(2), u);
    EXPECT_EQ(s2->operand(3), i4(7));
    Gen* w1 = op(kShftll, u, i4(20));
    Gen* w2 = into(y, kShftll, r(w1), i4(20));
    algebra(w2);
    EXPECT_EQ(w2->operand(2), r(w1));
}

TEST_F(AlgebraTest, CommonFactorsComeOutOfSums) {
    il::Var* a = var("a");
    il::Var* b = var("b");
    il::Var* s = var("s");
    il::Var* y = var("y");
    Gen* m1 = op(kMult, a, s);
    Gen* m2 = op(kMult, s, b);
    Gen* g = into(y, kSub, r(m1), r(m2));
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kSub, kMult, 177}));
    EXPECT_EQ(m2->operand(2), a);
    EXPECT_EQ(m2->operand(3), b);
    EXPECT_EQ(g->operand(2), s);
    EXPECT_EQ(g->operand(3), r(m2));
    EXPECT_EQ(static_cast<il::Std*>(r(m2))->use_count, 1);
}

TEST_F(AlgebraTest, RealFactoringNeedsEvalAndIsReported) {
    il::Var* a = var("a", nullptr, ty::kR4);
    il::Var* b = var("b", nullptr, ty::kR4);
    il::Var* s = var("s", nullptr, ty::kR4);
    il::Var* y = var("y", nullptr, ty::kR4);
    Gen* m1 = op(kMult, a, s, 1, ty::kR4);
    Gen* m2 = op(kMult, b, s, 1, ty::kR4);
    Gen* g = into(y, kAdd, r(m1), r(m2), ty::kR4);
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kMult, kMult, kAdd, 177}));
    options_.eval = 1;
    const int counted = MP_optimization_count();
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kAdd, kMult, 177}));
    EXPECT_EQ(MP_optimization_count(), counted + 1);
}

TEST_F(AlgebraTest, TheXMaskTurnsTheRewritesOff) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    mpa_switches().cmcc_peephole_mask = 0x80;
    Gen* e = op(kAdd, x, i4(3));
    Gen* g = into(y, kAdd, r(e), i4(5));
    algebra(g);
    Gen* t = op(kAnd, x, i4(3));
    gen(b_, kBne, {nullptr, r(t), i4(4)});
    MP_cmcc_compare_prepass(b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kAdd, kAdd, kAnd, kBne, 177}));
}

TEST_F(AlgebraTest, ABranchOnAMaskThatCannotMatchBecomesConstant) {
    il::Var* x = var("x");
    // IF (IAND(x, 3) .NE. 4): always taken.
    Gen* mask = op(kAnd, x, i4(3));
    Gen* branch = gen(b_, kBne, {nullptr, r(mask), i4(4)});
    // IAND(x, 7) may equal 4: stays.
    Gen* kept = op(kAnd, x, i4(7));
    Gen* open = gen(b_, kBne, {nullptr, r(kept), i4(4)});
    MP_cmcc_compare_prepass(b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kBne, kAnd, kBne, 177}));
    EXPECT_EQ(branch->operand(2), i4(3));
    EXPECT_EQ(branch->operand(3), i4(4));
    EXPECT_EQ(open->operand(2), r(kept));
}

TEST_F(AlgebraTest, TestsOfComparisonResultsUseTheComparison) {
    il::Var* a = var("a");
    il::Var* b = var("b");
    il::Var* ra = var("ra", nullptr, ty::kR4);
    il::Var* rb = var("rb", nullptr, ty::kR4);
    struct Case {
        const char* what;
        il::Var* x;
        il::Var* y;
        int test;
        std::int32_t constant;
        int compare_after;  // 0: nothing changes
    };
    const Case cases[] = {
        {"(a<b) .eq. 0", a, b, kEq, 0, kGe},
        {"(a<b) .ne. 0", a, b, kNe, 0, kLt},
        {"(a<b) .eq. 1", a, b, kEq, 1, kLt},
        {"real (a<b) .eq. 0", ra, rb, kEq, 0, 0},
    };
    for (const Case& c : cases) {
        b_ = block();
        Gen* cmp = op(kLt, c.x, c.y, 1, c.x->type);
        Gen* test = op(c.test, r(cmp), i4(c.constant));
        MP_cmcc_compare_prepass(b_);
        if (!c.compare_after) {
            EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kLt, c.test, 177})) << c.what;
            continue;
        }
        EXPECT_EQ(opcodes(b_), (std::vector<int>{176, c.compare_after, kMove, 177})) << c.what;
        EXPECT_EQ(test->operand(2), r(cmp)) << c.what;
    }
}

// The pre-pass covers every statement of the block, and the comparison or
// mask it looks for may lie in an earlier statement than the test; a
// redefinition of the comparison's variable in between keeps the test.
TEST_F(AlgebraTest, ThePrepassReachesEarlierStatementsOfTheBlock) {
    il::Var* a = var("a");
    il::Var* b = var("b");
    il::Var* x = var("x");
    auto statement = [&] { gen(b_, il::op::kSid, {nullptr}, ty::kNone); };
    // A test in the first statement, another statement after it.
    Gen* cmp = op(kLt, a, b);
    Gen* test = op(kEq, r(cmp), i4(0));
    statement();
    into(var("y"), kMove, i4(1));
    MP_cmcc_compare_prepass(b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kGe, kMove, 176, kMove, 177}));
    EXPECT_EQ(test->operand(2), r(cmp));
    // The comparison in the statement before the test.
    b_ = block();
    cmp = op(kLt, a, b);
    statement();
    op(kNe, r(cmp), i4(0));
    MP_cmcc_compare_prepass(b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kLt, 176, kMove, 177}));
    // ... with a changed in between: the test stays.
    b_ = block();
    cmp = op(kLt, a, b);
    statement();
    into(a, kMove, i4(5));
    op(kEq, r(cmp), i4(0));
    MP_cmcc_compare_prepass(b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kLt, 176, kMove, kEq, 177}));
    // The mask in the statement before its branch.
    b_ = block();
    Gen* mask = op(kAnd, x, i4(3));
    statement();
    Gen* branch = gen(b_, kBne, {nullptr, r(mask), i4(4)});
    MP_cmcc_compare_prepass(b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, 176, kBne, 177}));
    EXPECT_EQ(branch->operand(2), i4(3));
}

// (x + 3) + 5 folds when the first addition is in an earlier statement of
// the block, unless x changes between, or the first addition reads an
// element that a store between may change.
TEST_F(AlgebraTest, ConstantChainsFoldAcrossTheStatementsOfTheBlock) {
    enum Between { kNothing, kRedefined, kStoredElement, kElementUnchanged };
    for (Between w : {kNothing, kRedefined, kStoredElement, kElementUnchanged}) {
        b_ = block();
        il::Var* x = var("x");
        il::Lgs* element = il::make_lgs(il::kind::kBxd, ty::kI4, 0, var("a"), 0, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
        const bool reads_element = w == kStoredElement || w == kElementUnchanged;
        Gen* e = op(kAdd, reads_element ? static_cast<Record*>(element) : x, i4(3));
        gen(b_, il::op::kSid, {nullptr}, ty::kNone);
        if (w == kRedefined) into(x, kMove, i4(1));
        if (w == kStoredElement) gen(b_, 2, {element, i4(0)});
        Gen* g = into(var("y"), kAdd, r(e), i4(5));
        algebra(g);
        const bool folds = w == kNothing || w == kElementUnchanged;
        EXPECT_EQ(g->operand(3) == i4(8), folds) << w;
        EXPECT_EQ(g->operand(2) == e->operand(2), folds) << w;
    }
}

TEST_F(AlgebraTest, NegationsAreAbsorbedAndMovesUndone) {
    il::Var* x = var("x");
    il::Var* u = var("u");
    il::Var* y = var("y");
    Gen* neg = op(kSub, i4(0), u);
    Gen* sum = into(y, kAdd, r(neg), x);  // (-u) + x
    algebra(sum);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kSub, 177}));
    EXPECT_EQ(sum->operand(2), x);
    EXPECT_EQ(sum->operand(3), u);
    Gen* neg2 = op(kSub, i4(0), u);
    Gen* diff = into(y, kSub, x, r(neg2));  // x - (-u)
    algebra(diff);
    EXPECT_EQ(diff->opcode, kAdd);
    EXPECT_EQ(diff->operand(3), u);
    // s = x; x = s
    Gen* save = op(kMove, x);
    Gen* back = into(x, kMove, r(save));
    algebra(back);
    EXPECT_EQ(back->operand(2), x);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kSub, kAdd, kMove, 177}));
}

TEST_F(AlgebraTest, ADivisionByASquareOfItsDividendUnderEval) {
    constexpr int kDiv = 12;
    il::Var* y = var("y", nullptr, ty::kR8);
    il::Var* z = var("z", nullptr, ty::kR8);
    Gen* square = op(kMult, y, y, 1, ty::kR8);
    Gen* g = into(z, kDiv, y, r(square), ty::kR8);
    algebra(g);
    EXPECT_EQ(g->operand(2), y);
    options_.eval = 1;
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kDiv, 177}));
    EXPECT_EQ(g->operand(2), il::one_constant(ty::kR8));
    EXPECT_EQ(g->operand(3), y);
}

TEST_F(AlgebraTest, NegatedFactorsCancelAndBranchesBeforeAGotoToTheirTargetGo) {
    constexpr int kGoto = 152, kBlt = 160;
    il::Var* a = var("a");
    il::Var* b = var("b");
    il::Var* y = var("y");
    Gen* na = op(kSub, i4(0), a);
    Gen* nb = op(kSub, i4(0), b);
    Gen* g = into(y, kMult, r(na), r(nb));
    algebra(g);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kMult, 177}));
    EXPECT_EQ(g->operand(2), a);
    EXPECT_EQ(g->operand(3), b);
    // IF (a < b) GOTO L; IF (a /= b) GOTO M; IF (a < b) GOTO L; GOTO L
    Oud* l = block();
    Oud* m = block();
    b_ = block();
    Gen* other = gen(b_, kBlt, {m, a, b});
    gen(b_, kBne, {l, a, b});
    gen(b_, kBlt, {l, a, b});
    Gen* go = gen(b_, kGoto, {l});
    algebra(go);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kBlt, kGoto, 177}));
    EXPECT_EQ(other->operand(1), m);
}

TEST_F(AlgebraTest, ComparisonsAbsorbAddedConstantsUnderTheXMask) {
    constexpr int kBlt = 160;
    il::Var* x = var("x");
    Oud* target = block();
    b_ = block();
    Gen* sum = op(kAdd, x, i4(3));
    Gen* branch = gen(b_, kBlt, {target, r(sum), i4(10)});
    algebra(branch);
    EXPECT_EQ(branch->operand(2), r(sum));  // mask bit 0x08 clear
    mpa_switches().cmcc_peephole_mask = 0x08;
    mpa_switches().mpa_general_dump_mask = 0x100;
    ::testing::internal::CaptureStderr();
    algebra(branch);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kBlt, 177}));
    EXPECT_EQ(branch->operand(2), x);
    EXPECT_EQ(branch->operand(3), i4(7));
    EXPECT_NE(trace.find("=== Before action : OUD="), std::string::npos) << trace;
    EXPECT_NE(trace.find("=== After  action : OUD="), std::string::npos) << trace;
    EXPECT_NE(trace.find(" cnt_op3:10 "), std::string::npos) << trace;
    // A subtraction adds to the constant; an overflow leaves both.
    mpa_switches().mpa_general_dump_mask = 0;
    Gen* diff = op(kSub, x, i4(2));
    Gen* less = op(kLt, r(diff), i4(5));
    algebra(less);
    EXPECT_EQ(less->operand(2), x);
    EXPECT_EQ(less->operand(3), i4(7));
    Gen* big = op(kSub, x, i4(1));
    Gen* edge = op(kLt, r(big), i4(INT32_MAX));
    algebra(edge);
    EXPECT_EQ(edge->operand(2), r(big));
}

TEST_F(AlgebraTest, AValueWithItsOwnComplementIsConstant) {
    il::Var* u = var("u");
    il::Var* y = var("y");
    il::Var* z = var("z");
    Gen* n1 = op(kNot, u);
    Gen* a = into(y, kAnd, u, r(n1));
    algebra(a);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kMove, 177}));
    EXPECT_EQ(a->operand(2), i4(0));
    Gen* n2 = op(kNot, u);
    Gen* o = into(z, kOr, r(n2), u);
    algebra(o);
    EXPECT_EQ(o->opcode, kMove);
    EXPECT_EQ(o->operand(2), i4(-1));
}

TEST_F(AlgebraTest, StrictComparisonsWithConstantsNeedTheXMaskAndRoom) {
    il::Var* x = var("x");
    struct Case {
        const char* what;
        int opcode;
        bool constant_first;
        std::int32_t c;
        int expected_opcode;
        std::int32_t expected_constant;
    };
    const Case cases[] = {
        {"x<5", kLt, false, 5, 57, 4},
        {"x>5", 60, false, 5, kGe, 6},
        {"5>x", 60, true, 5, 57, 4},
        {"x<min", kLt, false, INT32_MIN, kLt, INT32_MIN},
        {"x>max", 60, false, INT32_MAX, 60, INT32_MAX},
    };
    for (const bool on : {false, true}) {
        mpa_switches().cmcc_peephole_mask = on ? 0x08 : 0;
        for (const Case& c : cases) {
            b_ = block();
            Gen* g = c.constant_first ? op(c.opcode, i4(c.c), x) : op(c.opcode, x, i4(c.c));
            MP_cmcc_compare_prepass(b_);
            if (!on) {
                EXPECT_EQ(g->opcode, c.opcode) << c.what;
                continue;
            }
            EXPECT_EQ(g->opcode, c.expected_opcode) << c.what;
            EXPECT_EQ(g->operand(2), x) << c.what;
            EXPECT_EQ(g->operand(3), i4(c.expected_constant)) << c.what;
        }
    }
}

}  // namespace
}  // namespace rzq::opt
