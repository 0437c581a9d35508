#include <gtest/gtest.h>

#include <string>

#include "il/constants.h"
#include "il/il_dump.h"
#include "il/front_records.h"
#include "il/storage_refs.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

class LivTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        mpa_switches().liv_mpa = 1;
    }
    il::Std* temp(Gen* definition, int uses) {
        il::Std* s = il::new_std(il::type::kI4);
        definition->operand(1) = s;
        s->link = definition;
        s->use_count = static_cast<std::int16_t>(uses);
        return s;
    }
    il::Lgs* element(Var* array, int displacement) {
        return il::make_lgs(il::kind::kBxd, il::type::kI4, displacement, array, 0, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
    }
    static Gen* before(Gen* g) { return gen_previous(g); }
};

// A load three gens before its use (an ADD of two values), with no store to its array between.
TEST_F(LivTest, ALoadMovesDownToItsFirstUse) {
    Var* a = var("a");
    Oud* b = block();
    Gen* load = gen(b, 1, {nullptr, element(a, 0)});
    il::Std* t = temp(load, 1);
    gen(b, 8, {var("p"), i4(1)});
    gen(b, 8, {var("q"), i4(2)});
    gen(b, 8, {var("r"), i4(3)});
    Gen* use = gen(b, 9, {var("y"), t, var("z")});
    analyze();
    MP_liv(&unit_);
    EXPECT_EQ(before(use), load);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 8, 8, 8, 1, 9, 177}));
}

// A definition in an earlier statement of the block moves down to its use
// in a later one, unless a store to its array or a call comes between.
TEST_F(LivTest, ADefinitionMovesAcrossTheStatementsOfItsBlock) {
    enum Between { kNothing, kStore, kCall };
    for (Between w : {kNothing, kStore, kCall}) {
        TearDown();
        unit_ = il::Pud{};
        cud_ = il::Cud{};
        SetUp();
        Var* a = var("a");
        Oud* b = block();
        Gen* load = gen(b, 1, {nullptr, element(a, 0)});
        il::Std* t = temp(load, 1);
        gen(b, il::op::kSid, {nullptr}, il::type::kNone);
        if (w == kStore) gen(b, 2, {element(a, 0), i4(2)});
        if (w == kCall) gen(b, 96, {nullptr, il::new_external_reference(), nullptr});
        gen(b, 8, {var("p"), i4(1)});
        gen(b, il::op::kSid, {nullptr}, il::type::kNone);
        gen(b, 8, {var("q"), i4(2)});
        Gen* use = gen(b, 9, {var("y"), t, var("z")});
        analyze();
        MP_liv(&unit_);
        EXPECT_EQ(before(use) == load, w == kNothing) << w;
    }
}

TEST_F(LivTest, WhatStaysInPlace) {
    Var* a = var("a");
    Var* x = var("x");
    // Its array is stored into before the use.
    Oud* stored = block();
    Gen* load = gen(stored, 1, {nullptr, element(a, 0)});
    il::Std* t = temp(load, 1);
    gen(stored, 8, {var("p"), i4(1)});
    gen(stored, 2, {element(a, 0), i4(2)});
    gen(stored, 8, {var("q"), i4(3)});
    gen(stored, 9, {var("y"), t, x});
    // Already just before its first use (a second use follows later).
    Oud* adjacent = block();
    Gen* sum = gen(adjacent, 9, {nullptr, x, i4(1)});
    il::Std* s = temp(sum, 2);
    gen(adjacent, 9, {var("u"), s, x});
    gen(adjacent, 8, {var("p"), i4(1)});
    gen(adjacent, 8, {var("q"), i4(1)});
    gen(adjacent, 9, {var("w"), s, x});
    analyze();
    const std::vector<int> first = opcodes(stored), second = opcodes(adjacent);
    MP_liv(&unit_);
    EXPECT_EQ(opcodes(stored), first);
    EXPECT_EQ(opcodes(adjacent), second);
}

TEST_F(LivTest, ABlockEndingInTwoBranchesIsSkippedAndTheWordsDecide) {
    Var* x = var("x");
    Oud* b = block();
    Oud* target = block();
    Gen* sum = gen(b, 9, {nullptr, x, i4(1)});
    il::Std* t = temp(sum, 1);
    gen(b, 8, {var("p"), i4(1)});
    gen(b, 8, {var("q"), i4(2)});
    Gen* use = gen(b, 9, {var("y"), t, x});
    gen(target, 8, {var("r"), i4(0)});
    analyze();
    gen(b, 162, {target, x, i4(0)});  // beq
    gen(b, 152, {target});            // goto
    MP_liv(&unit_);
    EXPECT_NE(before(use), sum);
    // Without the second branch it moves, and reports the move.
    il::unlink_gen(static_cast<Gen*>(gen_previous(b->end)));
    mpa_switches().liv_mpa = 0;
    MP_liv(&unit_);
    EXPECT_NE(before(use), sum);
    mpa_switches().liv_mpa = 1;
    mpa_switches().liv_msg = 1;
    std::FILE* f = std::tmpfile();
    std::FILE* old = il::set_dump_stream(f);
    MP_liv(&unit_);
    il::set_dump_stream(old);
    std::rewind(f);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_EQ(before(use), sum);
    EXPECT_EQ(std::string(line).rfind("!opt-msg: mpa: move add(0x", 0), 0u) << line;
    EXPECT_NE(std::string(line).find(") before add(0x"), std::string::npos) << line;
}

}  // namespace
}  // namespace rzq::opt
