#include "opt/dead_gen_sweep.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

class DeadGenSweepTest : public OptTest {
protected:
    // y seen outside the unit (busy at its exit); x a plain local.
    // A new empty unit for the next row of a table.
    void fresh() {
        TearDown();
        unit_ = il::Pud{};
        cud_ = il::Cud{};
        calls_.clear();
        SetUp();
    }
    Var* outside(const char* name) {
        Var* v = var(name);
        v->flags |= il::var_flag::kAdref;
        return v;
    }
};

// x = 1; x = 2; y = x + 1 with only y needed afterwards: the overwritten
// definition goes, the copy of 2 is propagated into its use and goes too.
TEST_F(DeadGenSweepTest, DeadDefinitionsAndDissolvedCopiesGo) {
    Var* x = var("x");
    Var* y = outside("y");
    Oud* b = block();
    gen(b, 8, {x, i4(1)});
    gen(b, 8, {x, i4(2)});
    Gen* use = gen(b, 9, {y, x, i4(1)});
    analyze();
    MPA_parse_options("Si");
    il::testing::ErrorCapture capture;
    MP_sweep_dead_gens(&unit_);
    EXPECT_EQ(opcodes(b), (std::vector<int>{il::op::kSid, 9, il::op::kEfu}));
    EXPECT_EQ(use->operand(2), i4(2));
    const std::string text = capture.text();
    EXPECT_NE(text.find("           + 判定mod --> MP_sims\n"), std::string::npos) << text;
    EXPECT_NE(text.find("           + 判定mod --> MP_reds\n"), std::string::npos) << text;
}

// The sweep covers every statement of a block: dead definitions in an
// earlier statement go, a copy whose source a later statement changes
// before x is read stays.
TEST_F(DeadGenSweepTest, EarlierStatementsOfTheBlockAreSwept) {
    constexpr int kSid = il::op::kSid, kEfu = il::op::kEfu;
    {
        Var* x = var("x");
        Var* y = outside("y");
        Oud* b = block();
        gen(b, 8, {x, i4(1)});
        gen(b, 8, {x, i4(2)});
        gen(b, kSid, {nullptr}, il::type::kNone);
        gen(b, 9, {y, var("w"), i4(7)});
        analyze();
        MP_sweep_dead_gens(&unit_);
        EXPECT_EQ(opcodes(b), (std::vector<int>{kSid, kSid, 9, kEfu}));
    }
    fresh();
    {
        Var* x = var("x");
        Var* v = outside("v");
        Var* z = outside("z");
        Oud* b = block();
        gen(b, 8, {x, v});
        gen(b, kSid, {nullptr}, il::type::kNone);
        gen(b, 8, {v, i4(3)});
        Gen* use = gen(b, 9, {z, x, i4(1)});
        analyze();
        MP_sweep_dead_gens(&unit_);
        EXPECT_EQ(opcodes(b), (std::vector<int>{kSid, 8, kSid, 8, 9, kEfu}));
        EXPECT_EQ(use->operand(2), x);
    }
    // A copy of an earlier statement is not dissolved; in the last one it is.
    fresh();
    {
        Var* x = var("x");
        Var* y = outside("y");
        Oud* b = block();
        gen(b, 8, {x, i4(2)});
        gen(b, kSid, {nullptr}, il::type::kNone);
        Gen* use = gen(b, 9, {y, x, i4(1)});
        Var* w = var("w");
        gen(b, kSid, {nullptr}, il::type::kNone);
        gen(b, 8, {w, i4(3)});
        Gen* last = gen(b, 9, {outside("v"), w, i4(1)});
        analyze();
        MP_sweep_dead_gens(&unit_);
        EXPECT_EQ(opcodes(b), (std::vector<int>{kSid, 8, kSid, 9, kSid, 9, kEfu}));
        EXPECT_EQ(use->operand(2), x);
        EXPECT_EQ(last->operand(2), i4(3));
    }
}

// The letters S6, S7 and S8 each switch one test off.
TEST_F(DeadGenSweepTest, EachTestHasItsOffSwitch) {
    struct Case {
        const char* option;
        std::vector<int> kept;
    };
    for (const Case& c : {Case{"S6S8", {il::op::kSid, 8, 8, 9, il::op::kEfu}},
                          Case{"S8", {il::op::kSid, 9, il::op::kEfu}},
                          Case{"S6", {il::op::kSid, 8, 9, il::op::kEfu}}}) {
        fresh();
        Var* x = var("x");
        Var* y = outside("y");
        Oud* b = block();
        gen(b, 8, {x, i4(1)});
        gen(b, 8, {x, i4(2)});
        gen(b, 9, {y, x, i4(1)});
        analyze();
        MPA_parse_options(c.option);
        MP_sweep_dead_gens(&unit_);
        EXPECT_EQ(opcodes(b), c.kept) << c.option;
    }
}

// The root sweep leaves blocks flagged 0x20 alone whatever the unit's name.
TEST_F(DeadGenSweepTest, RootSweepSkipsFlaggedBlocksInEveryUnit) {
    for (const char* name : {"CONJ_GRAD", "conj_grad", "SOLVE"}) {
        fresh();
        unit_.name = il::make_spelling(name);
        Var* x = var("x");
        Oud* flagged = block();
        gen(flagged, 8, {x, i4(1)});
        gen(flagged, 8, {x, i4(2)});
        Oud* plain = block();
        gen(plain, 8, {x, i4(3)});
        gen(plain, 8, {x, i4(4)});
        analyze();
        flagged->flags |= 0x20;
        MP_sweep_dead_gens_root(&unit_);
        EXPECT_EQ(opcodes(flagged), (std::vector<int>{il::op::kSid, 8, 8, il::op::kEfu})) << name;
        EXPECT_EQ(opcodes(plain), (std::vector<int>{il::op::kSid, il::op::kEfu})) << name;
    }
}

}  // namespace
}  // namespace rzq::opt
