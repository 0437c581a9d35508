#include "opt/cmcc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kConv = 43, kFence = 94, kCallpe = 96, kCont = 181;

class CmccTest : public OptTest {
protected:
    // Flow graph, data flow and the root region as the current region. A
    // last block stores every variable, so that no result is dead.
    void analyze() {
        std::vector<Var*> vars;
        for (Var* v = unit_.variables; v; v = static_cast<Var*>(v->link)) vars.push_back(v);
        Var* sink = var("sink");
        Oud* tail = block();
        for (Var* v : vars) gen(tail, kStore, {element(sink, constant(0)), v});
        // The temporaries' use counts, as lowering leaves them.
        for (Oud* b = unit_.first_block; b; b = static_cast<Oud*>(b->link))
            for (il::Record* r = b->begin->link; r && r != b->end; r = r->link)
                MP_adjust_use_counts(static_cast<Gen*>(r), +1);
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        work_area()->slots[slot::kCurrentRegion].pointer = unit_.region_root;
    }
    il::Cnt* constant(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    il::Lgs* element(Var* base, il::Record* index, int displacement = 0, il::ValueTypeCode t = il::type::kI4) {
        return il::make_lgs(il::kind::kAxd, t, displacement, base, 0, index, nullptr, nullptr, nullptr, nullptr);
    }
    // The real gens of the block, markers left out.
    std::vector<Gen*> gens(Oud* b) {
        std::vector<Gen*> out;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (!(il::opcode_property_table[g->opcode].flags & il::opflag::kMarker) || g->opcode == kCont)
                out.push_back(g);
        }
        return out;
    }
    std::vector<int> ops(Oud* b) {
        std::vector<int> out;
        for (Gen* g : gens(b)) out.push_back(g->opcode);
        return out;
    }
};

TEST_F(CmccTest, ASumComputedTwiceInABlockBecomesOneAddAndAMove) {
    Var* a = var("a");
    Var* b = var("b");
    Var* x = var("x");
    Var* y = var("y");
    Oud* blk = block();
    gen(blk, kAdd, {x, a, b});
    gen(blk, kAdd, {y, b, a});  // crossed operands of a commutative add
    analyze();
    MP_cmcc(5);
    ASSERT_EQ(ops(blk), (std::vector<int>{kAdd, kMove}));
    Gen* m = gens(blk)[1];
    EXPECT_EQ(m->operand(1), y);
    EXPECT_EQ(m->operand(2), x);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "MP_cmcc"), 1);
}

// a + b, then `between`, then a + b again: the second sum stays.
class CmccRecomputeTest : public CmccTest, public ::testing::WithParamInterface<int> {};

TEST_P(CmccRecomputeTest, ExpressionsThatMayDifferAreComputedAgain) {
    Var* a = var("a");
    Var* b = var("b");
    Oud* blk = block();
    gen(blk, kAdd, {var("x"), a, b});
    if (GetParam() == 0) gen(blk, kAdd, {a, a, constant(1)});  // an operand redefined
    else gen(blk, kFence, {});
    gen(blk, kAdd, {var("y"), a, b});
    analyze();
    MP_cmcc(5);
    EXPECT_EQ(gens(blk).back()->opcode, kAdd);
}
INSTANTIATE_TEST_SUITE_P(Between, CmccRecomputeTest, ::testing::Values(0, 1));

TEST_F(CmccTest, AnOverwrittenEarlierResultIsSplitIntoARegister) {
    Var* a = var("a");
    Var* b = var("b");
    Var* x = var("x");
    Var* y = var("y");
    Oud* blk = block();
    Gen* e = gen(blk, kAdd, {x, a, b});
    gen(blk, kStore, {element(var("w"), constant(0)), x});  // the first x is read
    gen(blk, kMove, {x, constant(0)});
    gen(blk, kAdd, {y, a, b});
    analyze();
    MP_cmcc(5);
    ASSERT_EQ(ops(blk), (std::vector<int>{kAdd, kMove, kStore, kMove, kMove}));
    il::Record* t = e->operand(1);
    ASSERT_EQ(t->kind, il::kind::kPrg);
    EXPECT_GT(coordinate_id_of(t), 0);
    EXPECT_EQ(gens(blk)[1]->operand(1), x);
    EXPECT_EQ(gens(blk)[1]->operand(2), t);
    EXPECT_EQ(gens(blk)[4]->operand(2), t);
}

TEST_F(CmccTest, VariantFourRunsNoCommonExpressionStep) {
    Var* a = var("a");
    Var* b = var("b");
    Oud* blk = block();
    gen(blk, kAdd, {var("x"), a, b});
    gen(blk, kAdd, {var("y"), a, b});
    analyze();
    MP_cmcc(4);
    EXPECT_EQ(ops(blk), (std::vector<int>{kAdd, kAdd}));
}

TEST_F(CmccTest, ASumOfADominatingBlockIsReusedAndStaysLive) {
    Var* a = var("a");
    Var* b = var("b");
    Var* x = var("x");
    Var* y = var("y");
    Oud* first = block();
    gen(first, kAdd, {x, a, b});
    Oud* second = block();
    gen(second, kAdd, {y, a, b});
    analyze();
    MP_cmcc(5);
    ASSERT_EQ(ops(second), (std::vector<int>{kMove}));
    EXPECT_EQ(gens(second)[0]->operand(2), x);
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(first->box), x->coordinate_id));
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(second->ref), x->coordinate_id));
}

// x = a + b; a branch around a side block; y = a + b where the paths meet.
// The side block redefines a (param 1) or only another variable (0).
class CmccSidePathTest : public CmccTest, public ::testing::WithParamInterface<int> {};

TEST_P(CmccSidePathTest, ADefinitionOnASidePathKillsTheEarlierSum) {
    Var* a = var("a");
    Var* b = var("b");
    Var* x = var("x");
    Var* i = var("i");
    Oud* first = block();
    Oud* side = block();
    Oud* join = block();
    gen(first, kAdd, {x, a, b});
    gen(first, 165, {join, i, constant(3)});  // bne
    if (GetParam()) gen(side, kAdd, {a, a, constant(100)});
    else gen(side, kMove, {var("z"), constant(0)});
    gen(join, kAdd, {var("y"), a, b});
    analyze();
    ASSERT_EQ(join->idom, first);
    MP_cmcc(5);
    EXPECT_EQ(ops(join), (std::vector<int>{GetParam() ? kAdd : kMove}));
}
INSTANTIATE_TEST_SUITE_P(Side, CmccSidePathTest, ::testing::Values(0, 1));

// x = a + b in a dominating block; the block of y = a + b first redefines
// a (param 1) or another variable (0): only past a definition of what the
// sum reads does the search stop.
class CmccDominatorTest : public CmccTest, public ::testing::WithParamInterface<int> {};

TEST_P(CmccDominatorTest, ADefinitionBeforeTheSumInItsBlockStopsTheClimb) {
    Var* a = var("a");
    Var* b = var("b");
    Oud* first = block();
    gen(first, kAdd, {var("x"), a, b});
    Oud* second = block();
    gen(second, kAdd, {GetParam() ? a : var("z"), a, constant(1)});
    gen(second, kMove, {var("w"), constant(0)});
    gen(second, kAdd, {var("y"), a, b});
    analyze();
    MP_cmcc(5);
    EXPECT_EQ(gens(second).back()->opcode, GetParam() ? kAdd : kMove);
}
INSTANTIATE_TEST_SUITE_P(Redefined, CmccDominatorTest, ::testing::Values(0, 1));

TEST_F(CmccTest, TheDominatorClimbStopsAtItsLimit) {
    mpa_switches().cse_max_oud = 0;
    Var* a = var("a");
    Var* b = var("b");
    Oud* first = block();
    gen(first, kAdd, {var("x"), a, b});
    Oud* second = block();
    gen(second, kAdd, {var("y"), a, b});
    analyze();
    MP_cmcc(5);
    EXPECT_EQ(ops(second), (std::vector<int>{kAdd}));
}

TEST_F(CmccTest, ALoadAfterAStoreOfThePlaceMovesTheStoredValue) {
    Var* v = var("v");
    Var* i = var("i");
    Var* x = var("x");
    il::Std* t = il::new_std(il::type::kI4);
    Oud* blk = block();
    gen(blk, kStore, {element(v, i), x});
    Gen* load = gen(blk, kLoad, {t, element(v, i)});
    t->link = load;
    gen(blk, kMove, {var("y"), t});
    analyze();
    MP_cmcc(5);
    std::vector<Gen*> g = gens(blk);
    ASSERT_EQ(ops(blk), (std::vector<int>{kStore, kMove}));
    EXPECT_EQ(g[1]->operand(2), x);  // the move of t went into its use
}

TEST_F(CmccTest, AShortLoadOfAStoredValueOfAnotherTypeIsConverted) {
    options_.optimization_level = 3;
    Var* v = var("v", nullptr, il::type::kI2);
    il::Std* wide = il::new_std(il::type::kI4);
    il::Std* t = il::new_std(il::type::kI2);
    Oud* blk = block();
    Gen* def = gen(blk, kAdd, {wide, var("p"), constant(3)});
    wide->link = def;
    gen(blk, kStore, {element(v, nullptr, 0, il::type::kI2), wide}, il::type::kI2);
    Gen* load = gen(blk, kLoad, {t, element(v, nullptr, 0, il::type::kI2)}, il::type::kI2);
    t->link = load;
    gen(blk, kMove, {var("y", nullptr, il::type::kI2), t}, il::type::kI2);
    analyze();
    MP_cmcc(5);
    std::vector<Gen*> g = gens(blk);
    ASSERT_EQ(ops(blk), (std::vector<int>{kAdd, kStore, kConv, kCont, kMove}));
    EXPECT_EQ(g[2]->type, il::type::kI2);
    EXPECT_EQ(g[2]->operand(1), t);
    EXPECT_EQ(g[2]->operand(2), wide);
}

TEST_F(CmccTest, AStoreToAnElementThatMayBeTheSameKillsTheLoad) {
    Var* v = var("v");
    Var* i = var("i");
    Var* j = var("j");
    il::Std* t1 = il::new_std(il::type::kI4);
    il::Std* t2 = il::new_std(il::type::kI4);
    Oud* blk = block();
    t1->link = gen(blk, kLoad, {t1, element(v, j)});
    gen(blk, kStore, {element(v, i), var("x")});
    t2->link = gen(blk, kLoad, {t2, element(v, j)});
    gen(blk, kAdd, {var("y"), t1, t2});
    analyze();
    MP_cmcc(5);
    EXPECT_EQ(ops(blk), (std::vector<int>{kLoad, kStore, kLoad, kAdd}));
}

TEST_F(CmccTest, DisjointConstantElementsDoNotConflict) {
    Var* v = var("v");
    il::Std* t1 = il::new_std(il::type::kI4);
    il::Std* t2 = il::new_std(il::type::kI4);
    Oud* blk = block();
    t1->link = gen(blk, kLoad, {t1, element(v, nullptr, 8)});
    gen(blk, kStore, {element(v, nullptr, 0), var("x")});
    t2->link = gen(blk, kLoad, {t2, element(v, nullptr, 8)});
    gen(blk, kAdd, {var("y"), t1, t2});
    analyze();
    MP_cmcc(5);
    EXPECT_EQ(ops(blk), (std::vector<int>{kLoad, kStore, kAdd}));
    EXPECT_EQ(gens(blk)[2]->operand(3), t1);
}

// t = a + b; w = t; u = a + b; x = u; y = u + u, the last gen one of MPV's
// (param true) or not: u's sum stays when a gen of MPV's reads it, else it
// becomes t's copy, forwarded into the later gens.
class CmccMpvReaderTest : public CmccTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CmccMpvReaderTest, ASumReadByAGenOfMpvsStays) {
    Var* a = var("a");
    Var* b = var("b");
    il::Std* t = il::new_std(il::type::kI4);
    il::Std* u = il::new_std(il::type::kI4);
    Oud* blk = block();
    t->link = gen(blk, kAdd, {t, a, b});
    gen(blk, kMove, {var("w"), t});
    u->link = gen(blk, kAdd, {u, a, b});
    gen(blk, kMove, {var("x"), u});
    Gen* last = gen(blk, kAdd, {var("y"), u, u});
    if (GetParam()) last->flags |= kGenMpvTemporary;
    analyze();
    MP_cmcc(5);
    if (GetParam()) {
        EXPECT_EQ(ops(blk), (std::vector<int>{kAdd, kMove, kAdd, kMove, kAdd}));
        EXPECT_EQ(last->operand(2), u);
    } else {
        EXPECT_EQ(ops(blk), (std::vector<int>{kAdd, kMove, kMove, kAdd}));
        EXPECT_EQ(last->operand(2), t);
        EXPECT_EQ(t->use_count, 4);
    }
}
INSTANTIATE_TEST_SUITE_P(Mpv, CmccMpvReaderTest, ::testing::Bool());

// s = x + 1; x = s (s read once or twice), and t = v; v = t + 1.
TEST_F(CmccTest, MovesNextToAnAddAreFoldedIntoIt) {
    for (int uses : {1, 2}) {
        unit_.first_block = unit_.last_block = nullptr;
        Var* x = var("x");
        il::Std* s = il::new_std(il::type::kI4);
        Oud* blk = block();
        Gen* add = gen(blk, kAdd, {s, x, constant(1)});
        s->link = add;
        Gen* mv = gen(blk, kMove, {x, s});
        s->use_count = static_cast<std::int16_t>(uses);
        MP_fold_adjacent_moves(add);
        EXPECT_EQ(add->operand(1), x) << uses;
        if (uses == 1) {
            EXPECT_EQ(ops(blk), (std::vector<int>{kAdd}));
        } else {
            // The move turns round: s takes the new x.
            EXPECT_EQ(mv->operand(1), s);
            EXPECT_EQ(mv->operand(2), x);
            EXPECT_EQ(s->definition(), mv);
            EXPECT_EQ(s->use_count, 1);
        }
    }
    unit_.first_block = unit_.last_block = nullptr;
    Var* v = var("v");
    il::Std* t = il::new_std(il::type::kI4);
    Oud* blk = block();
    t->link = gen(blk, kMove, {t, v});
    Gen* add = gen(blk, kAdd, {v, t, constant(1)});
    t->use_count = 1;
    MP_fold_adjacent_moves(add);
    EXPECT_EQ(add->operand(2), v);
    EXPECT_EQ(ops(blk), (std::vector<int>{kAdd}));
}

class CmttTest : public CmccTest {
protected:
    // callpe result = routine(argument list), with the result's definition.
    Gen* call(Oud* b, std::uint32_t routine, il::Record* result, il::Record* args, il::ValueTypeCode t) {
        Gen* g = gen(b, kCallpe, {result, il::find_or_add_ind(routine), args}, t);
        if (result->kind == il::kind::kStd) result->link = g;
        return g;
    }
    il::Aad* arguments(Var* x) {
        il::Aad* list = il::new_aad(&unit_);
        auto* item = il::new_perm_record<il::Aae>(il::kind::kAae);
        item->value = x;
        item->use = 1;
        list->words[0] = item;
        list->count = 1;
        return list;
    }
};

TEST_F(CmttTest, SineAndCosineOfOneDoubleArgumentBecomeOneCombinedCall) {
    Var* x = var("x", nullptr, il::type::kR8);
    Var* s = var("s", nullptr, il::type::kR8);
    Var* c = var("c", nullptr, il::type::kR8);
    il::Aad* args = arguments(x);
    Oud* blk = block();
    Gen* sine = call(blk, helper::kSin8, s, args, il::type::kR8);
    call(blk, helper::kCos8, c, args, il::type::kR8);
    analyze();
    MP_cmcc(5);
    std::vector<Gen*> g = gens(blk);
    ASSERT_EQ(ops(blk), (std::vector<int>{kCallpe, kMove, kMove}));
    EXPECT_EQ(g[0], sine);
    EXPECT_EQ(static_cast<il::Ind*>(sine->operand(2))->key, helper::kSinCos8);
    EXPECT_EQ(sine->type, il::type::kC16);
    ASSERT_EQ(sine->operand(1)->kind, il::kind::kCtd);
    auto* pair = static_cast<il::Ctd*>(sine->operand(1));
    EXPECT_EQ(g[1]->operand(1), s);
    EXPECT_EQ(g[1]->operand(2), pair->first);
    EXPECT_EQ(g[2]->operand(1), c);
    EXPECT_EQ(g[2]->operand(2), pair->second);
}

TEST_F(CmttTest, TwoEqualSinesShareOneCallAndOtherArgumentsDoNot) {
    Var* x = var("x", nullptr, il::type::kR8);
    Var* z = var("z", nullptr, il::type::kR8);
    Var* s1 = var("s1", nullptr, il::type::kR8);
    Var* s2 = var("s2", nullptr, il::type::kR8);
    Var* s3 = var("s3", nullptr, il::type::kR8);
    il::Aad* args = arguments(x);
    Oud* blk = block();
    call(blk, helper::kSin8, s1, args, il::type::kR8);
    call(blk, helper::kSin8, s2, args, il::type::kR8);
    call(blk, helper::kCos8, s3, arguments(z), il::type::kR8);
    analyze();
    MP_cmcc(5);
    std::vector<Gen*> g = gens(blk);
    ASSERT_EQ(ops(blk), (std::vector<int>{kCallpe, kMove, kCallpe}));
    EXPECT_EQ(g[1]->operand(2), s1);
    EXPECT_EQ(static_cast<il::Ind*>(g[0]->operand(2))->key, helper::kSin8);
    EXPECT_EQ(static_cast<il::Ind*>(g[2]->operand(2))->key, helper::kCos8);
}

TEST_F(CmttTest, CallsOfOtherRoutinesAreNeverMatched) {
    Var* x = var("x", nullptr, il::type::kR8);
    il::Aad* args = arguments(x);
    Oud* blk = block();
    for (std::uint32_t routine : {111u, 111u}) call(blk, routine, var("e", nullptr, il::type::kR8), args, il::type::kR8);
    analyze();
    MP_cmcc(5);
    EXPECT_EQ(ops(blk), (std::vector<int>{kCallpe, kCallpe}));
}

TEST_F(CmccTest, SnipeCseWorksInsideEachBlockOnly) {
    Var* a = var("a");
    Var* b = var("b");
    Oud* first = block();
    gen(first, kAdd, {var("x"), a, b});
    gen(first, kAdd, {var("y"), a, b});
    Oud* second = block();
    gen(second, kAdd, {var("z"), a, b});
    analyze();
    MP_snipe_cse_unit();
    EXPECT_EQ(ops(first), (std::vector<int>{kAdd, kMove}));
    EXPECT_EQ(ops(second), (std::vector<int>{kAdd}));
    mpa_switches().mpa_pass_mask = 0x200;  // the snipe step off
    gen(second, kAdd, {var("w"), a, b});
    analyze();
    MP_snipe_cse_unit();
    EXPECT_EQ(ops(second), (std::vector<int>{kAdd, kAdd}));
}

// a + b twice in a block, the second sum read only as a call's hidden
// length, its use counted (1) or not (0): what the call reads stays defined
// before it.
class HiddenLengthTest : public CmttTest, public ::testing::WithParamInterface<int> {};

TEST_P(HiddenLengthTest, ASumReadAsAHiddenLengthStaysDefined) {
    Var* a = var("a");
    Var* b = var("b");
    Oud* blk = block();
    il::Std* first = il::new_std(il::type::kI4);
    il::Std* second = il::new_std(il::type::kI4);
    first->link = gen(blk, kAdd, {first, a, b});
    second->link = gen(blk, kAdd, {second, a, b});
    gen(blk, kStore, {element(var("v"), nullptr), first});
    il::Aad* args = arguments(var("s"));
    auto* lengths = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
    lengths->argument_count = 1;
    lengths->entries()[0] = {il::esd_entry::kValue, {}, 0, second};
    args->words[2] = lengths;
    Gen* c = call(blk, 111u, var("r"), args, il::type::kI4);
    analyze();
    second->use_count = static_cast<std::int16_t>(GetParam());
    MP_snipe_cse_unit();
    std::vector<Gen*> g = gens(blk);
    ASSERT_EQ(g.back(), c);
    EXPECT_EQ(g[0]->operand(1), first);
    auto* length = static_cast<il::Std*>(lengths->entries()[0].operand);
    EXPECT_NE(std::find(g.begin(), g.end() - 1, length->definition()), g.end() - 1);
    // A counted use is replaced by the first sum, whose copy goes.
    if (GetParam() == 1) {
        EXPECT_EQ(ops(blk), (std::vector<int>{kAdd, kStore, kCallpe}));
    }
}

INSTANTIATE_TEST_SUITE_P(UseCounts, HiddenLengthTest, ::testing::Values(0, 1));

TEST_F(CmccTest, StatisticsListEverySearchOnce) {
    mpa_switches().mpa_skip_mask = 0x2000;
    Var* a = var("a");
    Var* b = var("b");
    Oud* blk = block();
    gen(blk, kAdd, {var("x"), a, b});
    gen(blk, kAdd, {var("y"), a, b});
    analyze();
    ::testing::internal::CaptureStdout();
    MP_cmcc(5);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("TOTAL_EXIST_NUM=1"), std::string::npos) << out;
    EXPECT_NE(out.find("TOTAL_NONE_NUM=1"), std::string::npos) << out;
}

}  // namespace
}  // namespace rzq::opt
