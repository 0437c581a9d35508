#include "opt/if_opt.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/compare_codes.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"
#include "opt/peephole.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using testing::OptTest;

constexpr int kStore = 2, kMove = 8, kLt = 56, kGe = 59, kGoto = 152, kBnlt = 158, kBlt = 160, kBeq = 162,
              kBge = 163, kSelectLt = 241, kSelectGe = 239;

// ---- comparison-code maps ----------------------------------------------------------

class CompareCodesTest : public OptTest {
protected:
    Gen* branch(int opcode, il::ValueTypeCode type) {
        Oud* b = block();
        il::Var* x = var("x", nullptr, type);
        return gen(b, opcode, {b, x, x}, type);
    }
};

TEST_F(CompareCodesTest, NegationsDependOnTheFloatingClassOfTheOperands) {
    struct Case {
        int opcode;
        int integer, floating;  // the negated branch for INTEGER(4) and REAL(8) operands
    };
    const Case branches[] = {
        {158, 160, 160}, {160, 163, 158}, {161, 164, 159}, {162, 165, 165}, {163, 160, 166},
        {164, 161, 167}, {166, 163, 163}, {174, 0, 0},     {615, 618, 618}, {680, 684, 684},
        {687, 683, 683}, {77, 78, 78},    {152, 0, 0},     {8, 0, 0},
    };
    for (const Case& k : branches) {
        EXPECT_EQ(MP_negate_branch_code(branch(k.opcode, il::type::kI4)), k.integer) << k.opcode;
        EXPECT_EQ(MP_negate_branch_code(branch(k.opcode, il::type::kR8)), k.floating) << k.opcode;
    }
    const Case compares[] = {{56, 59, 26}, {57, 60, 27}, {58, 61, 61}, {60, 57, 29}, {26, 56, 56},
                             {65, 68, 68}, {612, 609, 609}, {9, 0, 0}};
    for (const Case& k : compares) {
        EXPECT_EQ(MP_negate_compare_code(branch(k.opcode, il::type::kI4)), k.integer) << k.opcode;
        EXPECT_EQ(MP_negate_compare_code(branch(k.opcode, il::type::kR8)), k.floating) << k.opcode;
    }
}

TEST_F(CompareCodesTest, SwapsCompareToJumpAndJumpTargets) {
    const int swaps[][2] = {{158, 167}, {159, 166}, {160, 164}, {161, 163}, {162, 162}, {165, 165},
                            {168, 172}, {615, 619}, {656, 659}, {672, 676}, {680, 682}, {684, 686},
                            {687, 685}, {78, 78},   {174, 0},   {9, 0}};
    for (const auto& s : swaps) EXPECT_EQ(MP_swap_branch_code(s[0]), s[1]) << s[0];
    const int compares[][2] = {{158, 26}, {160, 56}, {163, 59}, {165, 61}, {167, 29}, {168, 0}, {615, 0}};
    for (const auto& c : compares) EXPECT_EQ(MP_branch_to_compare_code(c[0]), c[1]) << c[0];
    Oud* b = block();
    il::Var* x = var("x");
    EXPECT_EQ(MP_jump_target_label(gen(b, kGoto, {b})), b);
    EXPECT_EQ(MP_jump_target_label(gen(b, kBlt, {b, x, x})), nullptr);
    // The floating condition-code less-than: negated unordered, swapped ordered.
    EXPECT_EQ(MP_negate_branch_code(gen(b, 680, {b})), 684);
    EXPECT_EQ(MP_swap_branch_code(680), 682);
}

// ---- if-diamonds and triangles -------------------------------------------------------

class IfDiamondTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        options_.target_processor[0] = '8';
        options_.target_processor[1] = 32;
    }
    il::Var* tracked(const char* name, il::ValueTypeCode type = il::type::kI4) {
        il::Var* v = var(name, nullptr, type);
        v->coordinate_id = static_cast<std::int16_t>(++ids_);
        return v;
    }
    std::vector<Gen*> real_gens(Oud* b) {
        std::vector<Gen*> out;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link)
            if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) out.push_back(static_cast<Gen*>(r));
        return out;
    }
    // B: branch (op) p, q to Y; X: r = w; Y: a use of r.
    struct Triangle {
        Oud *b, *x, *y;
        il::Var *p, *q, *r, *w;
    };
    Triangle triangle(int op, il::ValueTypeCode compare, il::ValueTypeCode value) {
        Triangle t{};
        t.p = tracked("p", compare);
        t.q = tracked("q", compare);
        t.r = tracked("r", value);
        t.w = tracked("w", value);
        t.b = block();
        t.x = block();
        t.y = block();
        gen(t.b, op, {t.y, t.p, t.q}, compare);
        gen(t.x, kMove, {t.r, t.w}, value);
        gen(t.y, kMove, {t.w, t.r}, value);
        rebuild();
        return t;
    }
    int ids_ = 0;
};

TEST_F(IfDiamondTest, AOneLineIfBecomesOneSelect) {
    Triangle t = triangle(kBge, il::type::kI4, il::type::kI4);
    MP_if_diamond_opt(&unit_);
    std::vector<Gen*> g = real_gens(t.b);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0]->opcode, kSelectLt);
    EXPECT_EQ(g[0]->operand(1), t.r);
    EXPECT_EQ(g[0]->operand(2), t.w);
    EXPECT_EQ(g[0]->operand(3), t.r);
    EXPECT_EQ(g[0]->operand(4), t.p);
    EXPECT_EQ(g[0]->operand(5), t.q);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{t.b, t.y}));
}

TEST_F(IfDiamondTest, PentiumTargetsAndTuningWordsKeepTheBranch) {
    struct Case {
        const char* word;  // the mpa tuning word, or null for the PENTIUM target
        int op;
        bool converted;
    };
    const Case cases[] = {{nullptr, kBge, false}, {"W2", kBge, false}, {"W-", kBge, false},
                          {"W5", kBlt, false},    {"W5", kBeq, true},  {"W4", kBge, true}};
    for (const Case& k : cases) {
        reset_mpa_switches();
        unit_.first_block = unit_.last_block = nullptr;
        options_.target_processor[0] = k.word ? '8' : '7';
        if (k.word) MPA_parse_options(k.word);
        Triangle t = triangle(k.op, il::type::kI4, il::type::kI4);
        MP_if_diamond_opt(&unit_);
        EXPECT_EQ(real_gens(t.b)[0]->opcode != k.op, k.converted) << (k.word ? k.word : "PENTIUM");
    }
}

TEST_F(IfDiamondTest, FloatingSelectsNeedEvalAndUnderSse2EqualTypes) {
    struct Case {
        bool eval, sse2;
        il::ValueTypeCode compare, value;
        int op;
        bool converted;
    };
    const Case cases[] = {
        {false, false, il::type::kR8, il::type::kR8, kBnlt, false},  // no eval permission
        {true, false, il::type::kR4, il::type::kR8, kBnlt, true},
        {true, true, il::type::kR4, il::type::kR8, kBnlt, false},  // REAL(8) under a REAL(4) compare
        {true, true, il::type::kR8, il::type::kR8, kBnlt, true},
        {true, false, il::type::kR8, il::type::kI4, kBnlt, false},  // integer chosen by a floating compare
        {true, false, il::type::kI4, il::type::kR4, kBge, false},
        {true, false, il::type::kR8, il::type::kR8, kBeq, true},  // floating equality
        {true, false, il::type::kI8, il::type::kI4, kBge, false},
    };
    for (const Case& k : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        options_.eval = k.eval;
        options_.sse2 = k.sse2;
        Triangle t = triangle(k.op, k.compare, k.value);
        MP_if_diamond_opt(&unit_);
        Gen* first = real_gens(t.b)[0];
        EXPECT_EQ(first->opcode != k.op, k.converted) << k.compare << " " << k.value << " " << k.op;
        if (k.converted && k.op == kBnlt) {
            // p < q as it reads: IE makes its conditional move keep r for a NaN.
            EXPECT_EQ(first->opcode, kSelectLt);
            EXPECT_EQ(first->operand(4), t.p);
            EXPECT_EQ(first->operand(5), t.q);
        }
    }
}

TEST_F(IfDiamondTest, ADiamondOfMovesBecomesSelects) {
    il::Var* p = tracked("p");
    il::Var* q = tracked("q");
    il::Var* x = tracked("x");
    il::Var* y = tracked("y");
    Oud* b = block();
    Oud* s1 = block();
    Oud* s2 = block();
    Oud* j = block();
    gen(b, kBge, {s2, p, q});
    gen(s1, kMove, {x, p});
    gen(s1, kMove, {y, q});
    gen(s1, kGoto, {j});
    gen(s2, kMove, {x, q});
    gen(j, kMove, {p, x});
    rebuild();
    MP_if_diamond_opt(&unit_);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b, j}));
    std::vector<Gen*> g = real_gens(b);
    ASSERT_EQ(g.size(), 2u);
    // S1 runs when p >= q fails: y = (p < q ? q : y); x = (p >= q ? q : p).
    EXPECT_EQ(g[0]->opcode, kSelectLt);
    EXPECT_EQ(g[0]->operand(1), y);
    EXPECT_EQ(g[0]->operand(2), q);
    EXPECT_EQ(g[0]->operand(3), y);
    EXPECT_EQ(g[1]->opcode, kSelectGe);
    EXPECT_EQ(g[1]->operand(1), x);
    EXPECT_EQ(g[1]->operand(2), q);
    EXPECT_EQ(g[1]->operand(3), p);
}

TEST_F(IfDiamondTest, StoresToOnePlaceBecomeOneStoreAndToTwoPlacesStay) {
    for (int second_offset : {0, 4}) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* p = tracked("p");
        il::Var* q = tracked("q");
        il::Var* a = tracked("a");
        auto ref = [&](int offset) {
            return il::make_lgs(il::kind::kBxd, il::type::kI4, offset, a, 0, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
        };
        Oud* b = block();
        Oud* s1 = block();
        Oud* s2 = block();
        Oud* j = block();
        gen(b, kBge, {s2, p, q});
        gen(s1, kStore, {ref(0), p});
        gen(s1, kGoto, {j});
        gen(s2, kStore, {ref(second_offset), q});
        gen(j, kMove, {p, q});
        rebuild();
        MP_if_diamond_opt(&unit_);
        std::vector<Gen*> g = real_gens(b);
        if (second_offset != 0) {
            ASSERT_EQ(g.size(), 1u);
            EXPECT_EQ(g[0]->opcode, kBge);
            EXPECT_EQ(chain(&unit_).size(), 4u);
            continue;
        }
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(g[0]->opcode, kSelectGe);
        EXPECT_EQ(g[0]->operand(2), q);
        EXPECT_EQ(g[0]->operand(3), p);
        EXPECT_EQ(g[1]->opcode, kStore);
        EXPECT_EQ(g[1]->operand(2), g[0]->operand(1));
        EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b, j}));
    }
}

TEST_F(IfDiamondTest, AnArmThatChangesACompareOperandOrCallsStays) {
    il::Var* p = tracked("p");
    il::Var* q = tracked("q");
    il::Var* x = tracked("x");
    Oud* b = block();
    Oud* s1 = block();
    Oud* s2 = block();
    Oud* j = block();
    gen(b, kBge, {s2, p, q});
    gen(s1, kMove, {p, x});
    gen(s1, kGoto, {j});
    gen(s2, kMove, {x, q});
    gen(j, kMove, {q, x});
    rebuild();
    MP_if_diamond_opt(&unit_);
    EXPECT_EQ(real_gens(b).back()->opcode, kBge);
    EXPECT_EQ(chain(&unit_).size(), 4u);
}

TEST_F(IfDiamondTest, SelectsOfOneAndZeroBecomeCompares) {
    il::Var* p = tracked("p");
    il::Var* q = tracked("q");
    il::Var* r = tracked("r");
    Oud* b = block();
    il::Cnt* one = il::make_il_constant(il::type::kI4, 0, 1);
    il::Cnt* zero = il::make_il_constant(il::type::kI4, 0, 0);
    Gen* same = gen(b, kSelectLt, {r, one, zero, p, q});
    Gen* negated = gen(b, kSelectLt, {r, zero, one, p, q});
    gen(b, kMove, {p, r});
    rebuild();
    MP_if_diamond_opt(&unit_);
    EXPECT_EQ(same->opcode, kLt);
    EXPECT_EQ(negated->opcode, kGe);
    EXPECT_EQ(negated->operand(2), p);
    EXPECT_EQ(negated->operand(3), q);
}

// ---- flow-graph helpers ------------------------------------------------------------------

TEST_F(IfDiamondTest, EndBranchShapeAndEdgeSplit) {
    il::Var* p = tracked("p");
    il::Var* q = tracked("q");
    Oud* b = block();
    Oud* a = block();
    Oud* c = block();
    Oud* tail = block();
    Gen* br = gen(b, kBge, {c, p, q});
    gen(a, kMove, {p, q});
    gen(c, kMove, {q, p});
    gen(tail, kMove, {q, q});
    rebuild();
    EXPECT_EQ(MP_block_end_branch(b), br);
    int diamond = -1;
    EXPECT_EQ(MP_if_shape(b, a, c, &diamond), 1);  // a falls into c: a triangle
    EXPECT_EQ(diamond, 0);
    // Two transfers end no block with one branch.
    Gen* extra = gen(b, kGoto, {a});
    EXPECT_EQ(MP_block_end_branch(b), nullptr);
    MP_delete_gen(extra, nullptr, 1);
    // B -> C split after A: B's branch goes to N, A now jumps to C.
    Oud* n = MP_split_edge(b, a, c, br);
    EXPECT_EQ(br->operand(1), n);
    EXPECT_EQ(next_block(a), n);
    EXPECT_EQ(next_block(n), c);
    EXPECT_EQ(successors(n), std::vector<Oud*>{c});
    EXPECT_EQ(predecessors(n), std::vector<Oud*>{b});
    EXPECT_EQ(real_gens(a).back()->opcode, kGoto);
    EXPECT_EQ(real_gens(a).back()->operand(1), c);
}

TEST_F(IfDiamondTest, ABranchOnTwoConstantsBecomesAGotoOrGoes) {
    struct Case {
        std::int32_t a, b;
        bool taken;  // 1 < 2 holds, 2 < 1 does not
    };
    mpa_switches().constant_branch = 1;
    for (const Case& k : {Case{1, 2, true}, Case{2, 1, false}}) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* p = tracked("p");
        Oud* b = block();
        Oud* fall = block();
        Oud* target = block();
        gen(b, kBlt, {target, il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(k.a)),
                      il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(k.b))});
        gen(fall, kMove, {p, p});
        gen(target, kMove, {p, p});
        rebuild();
        MP_fold_constant_branches();
        std::vector<Gen*> g = real_gens(b);
        if (k.taken) {
            // The fall-through arm goes; B then falls into the target.
            EXPECT_TRUE(g.empty());
            EXPECT_EQ(successors(b), std::vector<Oud*>{target});
            EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b, target}));
        } else {
            EXPECT_TRUE(g.empty());
            EXPECT_EQ(successors(b), std::vector<Oud*>{fall});
        }
    }
}

TEST_F(IfDiamondTest, ADeadTemporaryChainGoesInOneCall) {
    il::Var* a = tracked("a");
    il::Var* c = tracked("c");
    Oud* b = block();
    il::Std* t1 = il::new_std(il::type::kI4);
    il::Std* t2 = il::new_std(il::type::kI4);
    il::Std* t3 = il::new_std(il::type::kI4);
    Gen* g1 = gen(b, 9, {t1, a, c});
    Gen* g2 = gen(b, 11, {t2, t1, c});
    Gen* g3 = gen(b, 9, {t3, a, a});
    gen(b, kMove, {c, t3});
    t1->link = g1;
    t2->link = g2;
    t3->link = g3;
    t1->use_count = 1;
    t3->use_count = 1;
    EXPECT_EQ(MP_delete_dead_gens_block(b, 1), 1);
    std::vector<Gen*> g = real_gens(b);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], g3);
    EXPECT_EQ(MP_delete_dead_gens_block(b, 1), 0);
}

TEST_F(IfDiamondTest, ThePeepholeStageRemovesDeadTemporaries) {
    il::Var* a = tracked("a");
    il::Var* c = tracked("c");
    Oud* b = block();
    il::Std* t1 = il::new_std(il::type::kI4);
    il::Std* t2 = il::new_std(il::type::kI4);
    Gen* g1 = gen(b, 9, {t1, a, c});
    Gen* g2 = gen(b, 11, {t2, a, a});
    Gen* kept = gen(b, kMove, {c, t2});
    t1->link = g1;
    t2->link = g2;
    t2->use_count = 1;
    phase_mode() = 0;
    MP_peephole(&unit_);
    EXPECT_EQ(real_gens(b), (std::vector<Gen*>{g2, kept}));
}

}  // namespace
}  // namespace rzq::opt
