#include "opt/peephole.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using testing::OptTest;

constexpr int kMove = 8, kAdd = 9, kSub = 10, kConv = 43, kCmove = 64, kCset = 71, kGoto = 152,
              kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165;

class PeepholeTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
    }
    il::Var* tracked(const char* name, il::ValueTypeCode type, int id) {
        il::Var* v = var(name, nullptr, type);
        v->coordinate_id = static_cast<std::int16_t>(id);
        return v;
    }
    il::Cnt* c(il::ValueTypeCode type, std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        return il::make_il_constant(type, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    }
    // A CHARACTER reference of a length.
    static il::Lgs* text_ref(il::Record* base, std::int32_t offset, il::Cnt* length) {
        il::Lgs* l =
            il::make_lgs(il::kind::kBxd, il::type::kChar, offset, base, 0, nullptr, nullptr, length, nullptr, nullptr);
        l->flags |= il::lgs_flag::kFourthOperand;
        return l;
    }
    std::int64_t value(il::Record* r) { return MP_signed_constant_value(static_cast<il::Cnt*>(r)); }
    std::vector<Gen*> real_gens(Oud* b) {
        std::vector<Gen*> out;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link)
            if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) out.push_back(static_cast<Gen*>(r));
        return out;
    }
};

// x < c1 then x > c2 (either order, BLE and BGE normalized) to one target.
TEST_F(PeepholeTest, RangeBranchesInOneBlockBecomeOneTest) {
    struct Case {
        int first, second;
        std::int64_t k1, k2;
        int opcode;          // the remaining branch
        std::int64_t bound;  // its constant
        bool subtracts;      // a SUB (after a CONV) computes x - c1
    };
    const Case cases[] = {
        {kBlt, kBgt, 1, 10, kBgt, 9, true},    // i < 1 .OR. i > 10: unsigned i-1 > 9
        {kBgt, kBlt, 10, 1, kBgt, 9, true},    // the other order
        {kBle, kBge, 0, 11, kBgt, 9, true},    // i <= 0 .OR. i >= 11
        {kBlt, kBgt, 5, 5, kBne, 5, false},    // i < 5 .OR. i > 5: i .NE. 5
        {kBlt, kBgt, 10, 1, kGoto, 0, false},  // always taken
    };
    for (const Case& k : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* i = tracked("i", il::type::kI4, 1);
        Oud* b = block();
        Oud* fall = block();
        Oud* target = block();
        gen(fall, kMove, {i, c(il::type::kI4, 0)});
        gen(target, kMove, {i, c(il::type::kI4, 1)});
        gen(b, k.first, {target, i, c(il::type::kI4, k.k1)});
        gen(b, k.second, {target, i, c(il::type::kI4, k.k2)});
        rebuild();
        MP_peep_branch2(&unit_);
        std::vector<Gen*> g = real_gens(b);
        ASSERT_FALSE(g.empty());
        Gen* last = g.back();
        EXPECT_EQ(last->opcode, k.opcode) << k.first << " " << k.k1 << " " << k.k2;
        if (k.subtracts) {
            ASSERT_EQ(g.size(), 3u);
            EXPECT_EQ(g[0]->opcode, kConv);
            EXPECT_EQ(g[0]->type, il::type::kU4);
            EXPECT_EQ(g[0]->operand(2), i);
            EXPECT_EQ(g[1]->opcode, kSub);
            EXPECT_EQ(g[1]->type, il::type::kU4);
            EXPECT_EQ(g[1]->operand(2), g[0]->operand(1));
            EXPECT_EQ(value(g[1]->operand(3)), 1);
            EXPECT_EQ(last->type, il::type::kU4);
            EXPECT_EQ(last->operand(2), g[1]->operand(1));
            EXPECT_EQ(value(last->operand(3)), k.bound);
        } else if (k.opcode == kBne) {
            ASSERT_EQ(g.size(), 1u);
            EXPECT_EQ(last->operand(2), i);
            EXPECT_EQ(value(last->operand(3)), k.bound);
        } else {
            ASSERT_EQ(g.size(), 1u);
            EXPECT_EQ(last->operand(1), target);
            EXPECT_EQ(successors(b), std::vector<Oud*>{target});
        }
    }
}

// The front end's form of IF (i < c1 .OR. i > c2): B: i < c1 to T; i <= c2
// to F; falls into T. One test to F is left, T still follows B.
TEST_F(PeepholeTest, RangeBranchesOfAnOrIntoTheFallThroughBlock) {
    struct Case {
        std::int64_t k1, k2;
        int opcode;  // the test left, 0: none
        std::int64_t bound;
    };
    const Case cases[] = {{1, 10, kBle, 9}, {5, 5, kBeq, 5}, {10, 0, 0, 0}};
    for (const Case& k : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* i = tracked("i", il::type::kI4, 1);
        Oud* b = block();
        Oud* t = block();
        Oud* f = block();
        gen(t, kMove, {i, c(il::type::kI4, 0)});
        gen(t, kGoto, {f});
        gen(f, kMove, {i, c(il::type::kI4, 1)});
        gen(b, kBlt, {t, i, c(il::type::kI4, k.k1)});
        gen(b, kBle, {f, i, c(il::type::kI4, k.k2)});
        rebuild();
        ASSERT_EQ(real_gens(b).size(), 2u) << k.k1;
        MP_peep_branch2(&unit_);
        std::vector<Gen*> g = real_gens(b);
        if (!k.opcode) {
            EXPECT_TRUE(g.empty()) << k.k1;
            EXPECT_EQ(successors(b), std::vector<Oud*>{t});
            continue;
        }
        ASSERT_FALSE(g.empty());
        EXPECT_EQ(g.back()->opcode, k.opcode) << k.k1;
        EXPECT_EQ(g.back()->operand(1), f);
        EXPECT_EQ(value(g.back()->operand(3)), k.bound);
        if (k.opcode == kBle) {
            EXPECT_EQ(g.back()->type, il::type::kU4);
            ASSERT_EQ(g.size(), 3u);
            EXPECT_EQ(g[1]->opcode, kSub);
        }
    }
}

// Bounds that cannot be normalized, REAL tests, two variables, two targets.
TEST_F(PeepholeTest, RangeBranchesThatDoNotMatchStay) {
    struct Case {
        int first, second;
        std::int64_t k1, k2;
        il::ValueTypeCode type;
        bool other_variable, other_target;
    };
    const Case cases[] = {
        {kBle, kBgt, 2147483647, 5, il::type::kI4, false, false},        // x <= huge: no x < c+1
        {kBlt, kBge, 1, -2147483648LL, il::type::kI4, false, false},     // x >= -huge-1: no x > c-1
        {kBlt, kBgt, 1, 10, il::type::kI4, true, false},
        {kBlt, kBgt, 1, 10, il::type::kI4, false, true},
        {kBlt, kBlt, 1, 10, il::type::kI4, false, false},                // two lower tests
    };
    for (const Case& k : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* x = tracked("x", k.type, 1);
        il::Var* y = tracked("y", k.type, 2);
        Oud* b = block();
        Oud* fall = block();
        Oud* target = block();
        Oud* other = block();
        gen(fall, kMove, {x, c(k.type, 0)}, k.type);
        gen(target, kMove, {x, c(k.type, 1)}, k.type);
        gen(other, kMove, {x, c(k.type, 2)}, k.type);
        gen(b, k.first, {target, x, c(k.type, k.k1)}, k.type);
        gen(b, k.second, {k.other_target ? other : target, k.other_variable ? y : x, c(k.type, k.k2)}, k.type);
        rebuild();
        MP_peep_branch2(&unit_);
        std::vector<Gen*> g = real_gens(b);
        ASSERT_EQ(g.size(), 2u) << k.k1 << " " << k.k2;
        EXPECT_EQ(g[0]->opcode, k.first);
        EXPECT_EQ(g[1]->opcode, k.second);
    }
}

TEST_F(PeepholeTest, RangeBranchesNeedLevelThreeTheSwitchAndTheMpaPhase) {
    for (int round = 0; round < 3; ++round) {
        unit_.first_block = unit_.last_block = nullptr;
        reset_mpa_switches();
        options_.optimization_level = round == 0 ? 2 : 3;
        if (round == 1) MPA_parse_options("Anopeep-branch2");
        phase_mode() = round == 2 ? 2 : 0;
        il::Var* i = tracked("i", il::type::kI4, 1);
        Oud* b = block();
        Oud* fall = block();
        Oud* target = block();
        gen(fall, kMove, {i, c(il::type::kI4, 0)});
        gen(target, kMove, {i, c(il::type::kI4, 1)});
        gen(b, kBlt, {target, i, c(il::type::kI4, 1)});
        gen(b, kBgt, {target, i, c(il::type::kI4, 10)});
        rebuild();
        MP_peep_branch2(&unit_);
        EXPECT_EQ(real_gens(b).size(), 2u) << round;
    }
}

// B: x < 1 to T; N (only B before it): x > 10 to T. B then falls into N only.
TEST_F(PeepholeTest, RangeBranchesAcrossTwoBlocks) {
    il::Var* i = tracked("i", il::type::kI4, 1);
    Oud* b = block();
    Oud* n = block();
    Oud* fall = block();
    Oud* target = block();
    gen(fall, kMove, {i, c(il::type::kI4, 0)});
    gen(target, kMove, {i, c(il::type::kI4, 1)});
    gen(b, kBlt, {target, i, c(il::type::kI4, 1)});
    gen(n, kBgt, {target, i, c(il::type::kI4, 10)});
    rebuild();
    ASSERT_EQ(n->predecessor_count, 1);
    MP_peep_branch2(&unit_);
    EXPECT_TRUE(real_gens(b).size() == 0 || real_gens(b).back()->opcode != kBlt);
    EXPECT_EQ(successors(b), std::vector<Oud*>{n});
    std::vector<Gen*> g = real_gens(n);
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.back()->opcode, kBgt);
    EXPECT_EQ(g.back()->type, il::type::kU4);
    EXPECT_EQ(value(g.back()->operand(3)), 9);
}

// IF (i < 2) EXIT / IF (i >= 8) EXIT in a loop: N ends with a statement
// marker after its branch. i - 2 is computed in N before the branch.
TEST_F(PeepholeTest, RangeBranchesAcrossTwoBlocksSubtractBeforeTheBranch) {
    struct Case {
        int lower, upper;
        std::int64_t k1, k2, difference, bound;
    };
    const Case cases[] = {{kBlt, kBge, 2, 8, 2, 5}, {kBle, kBgt, 1, 7, 2, 5}};
    for (const Case& k : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* i = tracked("i", il::type::kI4, 1);
        Oud* b = block();
        Oud* n = block();
        Oud* fall = block();
        Oud* target = block();
        gen(b, kAdd, {i, i, c(il::type::kI4, 1)});
        gen(b, k.lower, {target, i, c(il::type::kI4, k.k1)});
        gen(b, 176);
        gen(n, k.upper, {target, i, c(il::type::kI4, k.k2)});
        gen(n, 176);
        gen(fall, kGoto, {b});
        gen(target, kMove, {i, c(il::type::kI4, 1)});
        rebuild();
        ASSERT_EQ(n->predecessor_count, 1);
        MP_peep_branch2(&unit_);
        std::vector<Gen*> g = real_gens(n);
        ASSERT_EQ(g.size(), 3u) << k.k1;
        EXPECT_EQ(g[0]->opcode, kConv);
        EXPECT_EQ(g[1]->opcode, kSub);
        EXPECT_EQ(value(g[1]->operand(3)), k.difference);
        EXPECT_EQ(g[2]->opcode, kBgt);
        EXPECT_EQ(g[2]->operand(2), g[1]->operand(1));
        EXPECT_EQ(value(g[2]->operand(3)), k.bound);
        EXPECT_EQ(successors(b), std::vector<Oud*>{n});
    }
}

// A CHARACTER*10 set from a CHARACTER*4 constant: 4 bytes moved, 6 blanks set.
TEST_F(PeepholeTest, CharacterMoveOfAShorterSourceSetsBlanks) {
    il::Var* s = tracked("s", il::type::kChar, 1);
    il::Cnt* text = il::make_character_constant("abcd", 4);
    il::Cnt* ten = c(il::type::kI4, 10);
    il::Cnt* four = c(il::type::kI4, 4);
    Oud* b = block();
    il::Lgs* d = text_ref(s, 8, ten);
    il::Lgs* from = text_ref(text, 0, four);
    ASSERT_EQ(d->fourth_operand(), ten);
    Gen* move = gen(b, kCmove, {d, from}, il::type::kChar);
    MP_peephole_math_calls(&unit_);
    EXPECT_EQ(d->fourth_operand(), four);
    std::vector<Gen*> g = real_gens(b);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], move);
    EXPECT_EQ(g[1]->opcode, kCset);
    EXPECT_EQ(g[1]->type, il::type::kU1);
    auto* rest = static_cast<il::Lgs*>(g[1]->operand(1));
    EXPECT_NE(rest, d);
    EXPECT_EQ(rest->link, s);
    EXPECT_EQ(rest->displacement, 12);
    EXPECT_EQ(value(rest->fourth_operand()), 6);
    EXPECT_EQ(value(g[1]->operand(2)), 32);
}

TEST_F(PeepholeTest, CharacterMoveOfALongerSourceShortensTheSource) {
    il::Var* s = tracked("s", il::type::kChar, 1);
    il::Cnt* text = il::make_character_constant("abcdefgh", 8);
    il::Cnt* three = c(il::type::kI4, 3);
    Oud* b = block();
    il::Lgs* d = text_ref(s, 0, three);
    il::Lgs* from =
        text_ref(text, 0, c(il::type::kI4, 8));
    gen(b, kCmove, {d, from}, il::type::kChar);
    MP_peephole_math_calls(&unit_);
    EXPECT_EQ(from->fourth_operand(), three);
    EXPECT_EQ(real_gens(b).size(), 1u);
    // Below level 3 a shorter source keeps its padding move.
    options_.optimization_level = 2;
    il::Lgs* d2 =
        text_ref(s, 0, c(il::type::kI4, 10));
    il::Lgs* f2 =
        text_ref(text, 0, c(il::type::kI4, 8));
    Oud* b2 = block();
    gen(b2, kCmove, {d2, f2}, il::type::kChar);
    MP_peephole_math_calls(&unit_);
    EXPECT_EQ(value(d2->fourth_operand()), 10);
    EXPECT_EQ(real_gens(b2).size(), 1u);
}

// B1: x = 1 / B2: x = 2, both into J: y = x + 3. The add moves into both.
TEST_F(PeepholeTest, AnOperationOnAConstantMovesIntoThePredecessors) {
    il::Var* x = tracked("x", il::type::kI4, 1);
    il::Var* y = tracked("y", il::type::kI4, 2);
    il::Var* t = tracked("t", il::type::kI4, 3);
    Oud* head = block();
    Oud* b1 = block();
    Oud* b2 = block();
    Oud* join = block();
    gen(head, kMove, {t, c(il::type::kI4, 0)});
    gen(head, kBne, {b2, t, c(il::type::kI4, 0)});
    gen(b1, kMove, {x, c(il::type::kI4, 1)});
    gen(b1, kGoto, {join});
    gen(b2, kMove, {x, c(il::type::kI4, 2)});
    Gen* add = gen(join, kAdd, {y, x, c(il::type::kI4, 3)});
    gen(join, kMove, {t, y});
    rebuild();
    ASSERT_EQ(join->predecessor_count, 2);
    // The sinking asks for a block inside a region.
    for (Oud* o : {head, b1, b2, join}) o->region = unit_.region_root;
    MP_peephole_move_const(&unit_);
    std::vector<Gen*> j = real_gens(join);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]->opcode, kMove);
    for (Oud* o : {b1, b2}) {
        std::vector<Gen*> g = real_gens(o);
        ASSERT_GE(g.size(), 2u);
        EXPECT_EQ(g[1]->opcode, kAdd);
        EXPECT_NE(g[1], add);
        EXPECT_EQ(g[1]->operand(1), y);
        EXPECT_EQ(g[1]->operand(2), x);
    }
}

TEST_F(PeepholeTest, ConstantSinkingStopsWithoutAConstantMoveOrUnderNopcf) {
    for (int round = 0; round < 2; ++round) {
        unit_.first_block = unit_.last_block = nullptr;
        reset_mpa_switches();
        if (round == 1) MPA_parse_options("Anopcf");
        il::Var* x = tracked("x", il::type::kI4, 1);
        il::Var* y = tracked("y", il::type::kI4, 2);
        il::Var* t = tracked("t", il::type::kI4, 3);
        Oud* head = block();
        Oud* b1 = block();
        Oud* b2 = block();
        Oud* join = block();
        gen(head, kBne, {b2, t, c(il::type::kI4, 0)});
        gen(b1, kMove, {x, round == 0 ? static_cast<il::Record*>(t) : c(il::type::kI4, 1)});
        gen(b1, kGoto, {join});
        gen(b2, kMove, {x, round == 0 ? static_cast<il::Record*>(y) : c(il::type::kI4, 2)});
        gen(join, kAdd, {y, x, c(il::type::kI4, 3)});
        rebuild();
        for (Oud* o : {head, b1, b2, join}) o->region = unit_.region_root;
        MP_peephole_move_const(&unit_);
        EXPECT_EQ(real_gens(join).size(), 1u) << round;
    }
}

}  // namespace
}  // namespace rzq::opt
