#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/mpa2/mpa2.h"
#include "opt/mpa2/regvar.h"
#include "opt/message_test_support.h"
#include "opt/opt_messages.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

class Mpa2PhaseTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        MP_optimization_count() = 0;
        options_.optmsg = options_.eval_messages = 1;  // the closing 8220 is shown
    }
    void TearDown() override {
        MP_optimization_count() = 0;
        OptTest::TearDown();
    }
    int count(const char* name) const { return static_cast<int>(std::count(calls_.begin(), calls_.end(), name)); }
    int closing_messages() const {
        int n = 0;
        for (int number : messages_.numbers()) n += number == 8220;
        return n;
    }
    testing::MessageCapture messages_;
    static il::Cnt* k(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
};

TEST_F(Mpa2PhaseTest, BlockDataRunsOnlyTheClosingMessageAndReciprocals) {
    unit_.unit_kind = 2;
    MP_optimization_count() = 1;
    Oud* b = block();
    gen(b, 8, {var("x"), k(1)});
    MPA2_phase();
    EXPECT_EQ(count("MPA_reg_var_replace"), 0);
    EXPECT_EQ(count("MP_bct_to_bge"), 0);
    EXPECT_EQ(closing_messages(), 1);
}

// The busy vectors of the last phase's regions are gone: a region at the
// same address starts without them.
TEST_F(Mpa2PhaseTest, ARegionAtAnEarlierRegionsAddressStartsWithoutItsBusyVectors) {
    il::Scr region{};
    new_loop_busy_vectors(&region);
    ASSERT_NE(loop_busy_vectors(&region).busy_in_loop, nullptr);
    gen(block(), 8, {var("x"), k(1)});
    MPA2_phase();
    EXPECT_EQ(loop_busy_vectors(&region).busy_in_loop, nullptr);
}

// The count is the compile unit's: the next unit (a BLOCK DATA without
// code) gets no closing message of its own.
TEST_F(Mpa2PhaseTest, NextUnitStartsWithoutTheCount) {
    Oud* b = block();
    gen(b, 8, {var("x"), k(1)});
    MP_optimization_count() = 1;
    MPA2_phase();
    EXPECT_EQ(closing_messages(), 1);
    EXPECT_EQ(MP_optimization_count(), 0);
    MPA2_phase();
    EXPECT_EQ(closing_messages(), 1);
}

TEST_F(Mpa2PhaseTest, StepsOfAnOptimizedUnit) {
    Oud* b = block();
    gen(b, 8, {var("x"), k(1)});
    MP_optimization_count() = 2;
    MPA2_phase();
    EXPECT_EQ(count("MPA_reg_var_replace"), 1);
    EXPECT_EQ(count("MP_lide"), 1);
    EXPECT_EQ(count("MP_srcc"), 1);  // the whole-unit region has no inner loop
    EXPECT_EQ(count("MP_ivelm"), 1);
    EXPECT_EQ(count("MP_cmcc"), 0);  // no applu below level 3 with exopt
    EXPECT_EQ(closing_messages(), 1);
    EXPECT_EQ(phase_mode(), 2);
}

// f1: the region tree of every optimized unit before and after the region steps.
TEST_F(Mpa2PhaseTest, F1PrintsTheBusyInformationAtEntryAndExit) {
    MPA_parse_options("f1");
    Oud* b = block();
    gen(b, 8, {var("x"), k(1)});
    ::testing::internal::CaptureStdout();
    MPA2_phase();
    std::string text = ::testing::internal::GetCapturedStdout();
    std::size_t entry = text.find("\nMPA2 busy-information at entry   * : inner most \n");
    std::size_t exit = text.find("\nMPA2 busy-information at exit   * : inner most \n");
    ASSERT_NE(entry, std::string::npos) << text;
    ASSERT_NE(exit, std::string::npos) << text;
    EXPECT_LT(entry, exit);
    EXPECT_NE(text.find("SCR busy_information", entry), std::string::npos);
}

TEST_F(Mpa2PhaseTest, ApplyStepsNeedLevelThreeWithExopt) {
    options_.optimization_level = 3;
    options_.exopt = 1;
    Oud* b = block();
    gen(b, 8, {var("x"), k(1)});
    MPA2_phase();
    EXPECT_EQ(count("MP_cmcc"), 1);
    EXPECT_EQ(count("MP_mvcc"), 1);
    EXPECT_EQ(closing_messages(), 0);
}

TEST_F(Mpa2PhaseTest, A2StopsAfterTheLoopPassesOfMpa) {
    MPA_parse_options("a2");
    Oud* b = block();
    gen(b, 8, {var("x"), k(1)});
    MPA2_phase();
    EXPECT_EQ(count("MP_restructure_loops"), 1);
    EXPECT_EQ(count("MP_srcc"), 0);
}

class ShapingTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        first_ = block();
        b_ = block();
    }
    il::Std* temp(il::Gen* def, il::ValueTypeCode t = il::type::kI4) {
        il::Std* s = il::new_std(t);
        s->use_count = 1;
        s->link = def;
        return s;
    }
    Oud *first_ = nullptr, *b_ = nullptr;
};

TEST_F(ShapingTest, RegisterResultIsRenamedIntoTheDefiningGen) {
    il::Prg* r = il::new_prg(il::type::kI4, &unit_);
    il::Var* x = var("x");
    il::Var* y = var("y");
    Gen* d = gen(b_, 1, {nullptr, x});
    il::Std* t = temp(d);
    d->operand(1) = t;
    Gen* g = gen(b_, 9, {r, y, t});
    MPA2_two_address_shaping();
    EXPECT_EQ(d->operand(1), r);
    EXPECT_EQ(g->operand(2), r);
    EXPECT_EQ(g->operand(3), y);
}

TEST_F(ShapingTest, SubIsNeverReorderedAndFloatingAddsAreNotShaped) {
    il::Prg* r = il::new_prg(il::type::kI4, &unit_);
    il::Var* y = var("y");
    Gen* sub = gen(b_, 10, {r, y, r});
    il::Prg* f = il::new_prg(il::type::kR8, &unit_);
    il::Var* z = var("z", nullptr, il::type::kR8);
    Gen* fadd = gen(b_, 9, {f, z, f}, il::type::kR8);
    Gen* add = gen(b_, 9, {r, y, r});
    MPA2_two_address_shaping();
    EXPECT_EQ(sub->operand(2), y);
    EXPECT_EQ(sub->operand(3), r);
    EXPECT_EQ(fadd->operand(2), z);
    EXPECT_EQ(add->operand(2), r);
    EXPECT_EQ(add->operand(3), y);
}

// A temporary result renamed into a register is renamed where a call's
// argument list reads it too.
TEST_F(ShapingTest, ArgumentListReadsTheRenamedResult) {
    il::Var* n = var("n");
    Gen* load = gen(b_, 1, {nullptr, n});
    il::Std* a = temp(load);
    load->operand(1) = a;
    Gen* sub = gen(b_, 10, {nullptr, a, il::one_constant(il::type::kI4)});
    il::Std* r = temp(sub);
    sub->operand(1) = r;
    il::Aad* args = il::new_aad(&unit_);
    auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
    e->value = r;
    args->words[0] = e;
    args->count = 1;
    Gen* call = gen(b_, 96, {nullptr, nullptr, args});
    call->operand(1) = temp(call);
    MPA2_two_address_shaping();
    ASSERT_NE(sub->operand(1), r);
    EXPECT_EQ(load->operand(1), sub->operand(1));
    EXPECT_EQ(e->value, sub->operand(1));
}

// A temporary result renamed into a register is renamed where a CHARACTER
// reference reads it as its length (the reference's size operand): left
// behind, the copy read a temporary whose definition was gone.
TEST_F(ShapingTest, ReferenceLengthReadsTheRenamedResult) {
    il::Var* n = var("n");
    il::Var* s = var("s", nullptr, il::type::kChar);
    il::Var* d = var("d", nullptr, il::type::kChar);
    Gen* load = gen(b_, 1, {nullptr, n});
    il::Std* a = temp(load);
    load->operand(1) = a;
    Gen* sub = gen(b_, 10, {nullptr, a, il::one_constant(il::type::kI4)});
    il::Std* r = temp(sub);
    sub->operand(1) = r;
    il::Lgs* from = il::make_lgs(il::kind::kExd, il::type::kChar, 1, s, 0, nullptr, nullptr, r, nullptr, nullptr);
    from->flags |= il::lgs_flag::kFourthOperand;
    il::Lgs* to = il::make_lgs(il::kind::kAxd, il::type::kChar, 0, d, 0, nullptr, nullptr,
                               il::make_il_constant(il::type::kI4, 0, 16), nullptr, nullptr);
    to->flags |= il::lgs_flag::kFourthOperand;
    gen(b_, 64, {to, from, nullptr}, il::type::kChar);
    MPA2_two_address_shaping();
    ASSERT_NE(sub->operand(1), r);
    EXPECT_EQ(load->operand(1), sub->operand(1));
    EXPECT_EQ(from->fourth.operand, sub->operand(1));
    EXPECT_EQ(replace_operand_uses(r, nullptr, b_->begin_marker(), b_->end), 0);
}

class RegVarTest : public testing::OptTest {
protected:
    il::Var* candidate(const char* name, int id, il::ValueTypeCode t) {
        il::Var* v = var(name, nullptr, t);
        v->coordinate_id = static_cast<std::int16_t>(id);
        v->flags |= il::var_flag::kRegisterCandidate;
        return v;
    }
};

TEST_F(RegVarTest, RealsNeedMoreThanTwiceTheCallCountOfUses) {
    il::Var* x = candidate("x", 5, il::type::kR8);
    RegVarUses c;
    c.uses[x] = 5;
    c.calls = 3;
    EXPECT_FALSE(regvar_candidate(x, false, c, nullptr));
    c.calls = 2;
    EXPECT_TRUE(regvar_candidate(x, false, c, nullptr));
    il::Var* n = candidate("n", 6, il::type::kI4);
    c.uses[n] = 1;
    c.calls = 9;
    EXPECT_TRUE(regvar_candidate(n, false, c, nullptr));
    EXPECT_FALSE(regvar_candidate(x, true, c, nullptr));
}

TEST_F(RegVarTest, RefusedVariables) {
    RegVarUses c;
    il::Var* nopseudo = var("a");
    nopseudo->coordinate_id = 3;
    il::Var* zero = candidate("b", 0, il::type::kI4);
    il::Var* none = candidate("c", -1, il::type::kI4);
    il::Var* complex = candidate("d", 4, il::type::kC8);
    il::Var* chars = candidate("e", 5, il::type::kChar);
    for (il::Var* v : {nopseudo, zero, none, complex, chars}) EXPECT_FALSE(regvar_candidate(v, false, c, nullptr));
}

TEST_F(RegVarTest, AtMostThreeRealsAndThreeOthersWithTheSmallestIds) {
    std::vector<il::Var*> vars;
    int ids[] = {9, 2, 7, 4, 8, 1, 6, 3};
    for (int i = 0; i < 8; ++i)
        vars.push_back(candidate("v", ids[i], i % 2 ? il::type::kR4 : il::type::kI4));
    std::vector<il::Var*> cut = cut_regvar_candidates(vars);
    std::vector<int> got;
    for (il::Var* v : cut) got.push_back(v->coordinate_id);
    // Integers: 9 7 8 6 -> 6 7 8; reals: 2 4 1 3 -> 1 2 3.
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 6, 7, 8}));
}

// Immediate words (setup 3) of a call's list are values, not records.
TEST_F(RegVarTest, ImmediateWordsOfACallListAreNotCounted) {
    il::Var* x = candidate("x", 1, il::type::kI4);
    auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, 2 * sizeof(il::EsdEntry));
    e->argument_count = 2;
    e->entries()[0].kind = 3;
    e->entries()[0].operand = reinterpret_cast<il::Record*>(std::uintptr_t{0x1161});
    e->entries()[1].kind = 1;
    e->entries()[1].operand = x;
    Oud* b = block();
    gen(b, 96, {nullptr, nullptr, e});
    RegVarUses c;
    count_regvar_uses_in_block(b, c);
    EXPECT_EQ(c.of(x), 1);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(RegVarTest, LoopOfTwentyOneBlocksIsNeverHandled) {
    il::Var* x = candidate("x", 1, il::type::kI4);
    il::Scr root{};
    il::Scr loop{};
    loop.parent = &root;
    loop.level = 1;
    root.first_child = &loop;
    unit_.region_root = &root;
    current().glgbit_length = 4;
    Bvd* def = new_bvd(4);
    bv_set(def, 1);
    loop.def = def;
    std::vector<Oud*> blocks;
    for (int i = 0; i < 21; ++i) blocks.push_back(block());
    for (int i = 0; i + 1 < 21; ++i) blocks[i]->next_in_region = blocks[i + 1];
    loop.first_member = blocks[0];
    Gen* use = gen(blocks[3], 8, {il::new_std(il::type::kI4), x});
    mpa2_loop_reg_var_replace(&unit_);
    EXPECT_EQ(use->operand(2), x);
    blocks[19]->next_in_region = nullptr;  // 20 blocks
    mpa2_loop_reg_var_replace(&unit_);
    EXPECT_EQ(use->operand(2)->kind, il::kind::kPrg);
    unit_.region_root = nullptr;
}

}  // namespace
}  // namespace rzq::opt
