#include "opt/loop/invariant_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/cmcc.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/loop/loop_passes.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;
using il::Var;
using testing::OptTest;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kMult = 11, kDiv = 12, kConv = 43, kCallpe = 96,
              kBne = 165, kBle = 161;

// pre: i = 1 / top (every iteration): ...; bne last, c, 0 / cond: ... /
// last: i = i + 1; ble top, i, n / exit.
class MvccTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        i_ = var("i");
        n_ = var("n");
        c_ = var("c");
        pre_ = block();
        top_ = block();
        cond_ = block();
        last_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
    }
    static il::Cnt* ci(std::int32_t v) { return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, v); }
    static il::Cnt* cr(float v) { return il::make_r4_constant(&v); }
    il::Lgs* element(Var* array, Record* index, il::ValueTypeCode t = il::type::kR4) {
        return il::make_lgs(il::kind::kBxd, t, 0, array, 0, nullptr, index, nullptr, nullptr, nullptr);
    }
    il::Std* temp(il::ValueTypeCode t = il::type::kR4) { return il::new_std(t); }
    // A gen defining a temporary (its use count set by the caller's reads).
    Gen* def(Oud* b, int opcode, std::initializer_list<Record*> ops, il::ValueTypeCode t) {
        Gen* g = gen(b, opcode, ops, t);
        if (g->operand(1) && g->operand(1)->kind == il::kind::kStd) g->operand(1)->link = g;
        for (int k = 2; k <= il::operand_count(opcode); ++k)
            if (g->operand(k) && g->operand(k)->kind == il::kind::kStd) ++static_cast<il::Std*>(g->operand(k))->use_count;
        return g;
    }
    // Closes the loop, builds the flow graph, data flow and regions, and runs
    // the pass on the loop.
    void run(Record* tested = nullptr) {
        close_loop(tested);
        MP_mvcc(0);
    }
    // The same up to the loop's region slots.
    void close_loop(Record* tested = nullptr) {
        gen(top_, kBne, {last_, tested ? tested : c_, ci(0)});
        gen(last_, kAdd, {i_, i_, ci(1)});
        gen(last_, kBle, {top_, i_, n_});
        gen(exit_, kMove, {c_, c_});
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        auto* root = static_cast<il::Scr*>(unit_.region_root);
        ASSERT_NE(root, nullptr);
        loop_ = root->first_child;
        ASSERT_NE(loop_, nullptr);
        ASSERT_EQ(loop_->first_member, top_);
        ASSERT_TRUE(MP_block_every_iteration(top_));
        ASSERT_FALSE(MP_block_every_iteration(cond_));
        set_region_slots(loop_);
        reset_loop_busy_vectors();
    }
    // The real gens of a block.
    static std::vector<Gen*> gens(Oud* b) {
        std::vector<Gen*> out;
        for (Record* r = b->begin->link; r && r != b->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (!(il::opcode_property_table[g->opcode].flags & il::opflag::kMarker)) out.push_back(g);
        }
        return out;
    }
    static std::vector<int> ops(Oud* b) {
        std::vector<int> out;
        for (Gen* g : gens(b)) out.push_back(g->opcode);
        return out;
    }
    // The gens hoisted into the preheader (after the loop counter's set-up).
    std::vector<Gen*> hoisted() {
        std::vector<Gen*> all = gens(loop_->back_target);
        std::vector<Gen*> out;
        for (Gen* g : all)
            if (g->operand(1) && g->operand(1)->kind == il::kind::kPrg) out.push_back(g);
        return out;
    }
    Var *i_ = nullptr, *n_ = nullptr, *c_ = nullptr;
    Oud *pre_ = nullptr, *top_ = nullptr, *cond_ = nullptr, *last_ = nullptr, *exit_ = nullptr;
    il::Scr* loop_ = nullptr;
};

// The loop's sole definitions of INTEGER variables are found by coordinate
// id: i's increment; not k, defined twice, nor the REAL r.
TEST_F(MvccTest, RegionDefinitionsAreTheSoleIntegerDefinitionsOfTheLoop) {
    Var* k = var("k");
    Var* r = var("r", nullptr, il::type::kR4);
    gen(top_, kMove, {k, ci(2)});
    gen(cond_, kAdd, {k, k, ci(3)});
    gen(cond_, kMove, {r, cr(1.5f)});
    close_loop();
    RegionDefinition* d = nullptr;
    ASSERT_EQ(MP_find_region_definition(coordinate_id_of(i_), &d), 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->block, last_);
    EXPECT_EQ(d->gen->opcode, kAdd);
    EXPECT_EQ(d->value, i_);
    EXPECT_EQ(d->coordinate_id, coordinate_id_of(i_));
    EXPECT_EQ(MP_find_region_definition(coordinate_id_of(k), &d), 0);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(MP_find_region_definition(coordinate_id_of(r), &d), 0);
    EXPECT_EQ(MP_find_region_definition(coordinate_id_of(n_), &d), 0);
}

// An invariant load: from the every-iteration block always, from the
// conditional block only with pre-execution.
struct LoadCase {
    bool conditional;
    bool preex;
    bool moves;
};
class InvariantLoadTest : public MvccTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(InvariantLoadTest, MovesWhereItIsSafe) {
    const LoadCase p = GetParam();
    options_.preex = p.preex ? 1 : 0;
    Var* b = var("b", nullptr, il::type::kR4);
    Var* x = var("x", nullptr, il::type::kR4);
    il::Lgs* reference = element(b, ci(8));
    Gen* load = gen(p.conditional ? cond_ : top_, kLoad, {x, reference}, il::type::kR4);
    run();
    std::vector<Gen*> h = hoisted();
    if (!p.moves) {
        EXPECT_TRUE(h.empty());
        EXPECT_EQ(load->opcode, kLoad);
        EXPECT_EQ(mvcc_region().pre_executed, 0);
        return;
    }
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->opcode, kLoad);
    // The hoisted load reads a copy of the reference, its own.
    ASSERT_TRUE(il::is_lgs_kind(h[0]->operand(2)->kind));
    EXPECT_NE(h[0]->operand(2), reference);
    EXPECT_EQ(static_cast<il::Lgs*>(h[0]->operand(2))->link, b);
    Gen* move = gens(p.conditional ? cond_ : top_)[0];
    EXPECT_EQ(move->opcode, kMove);
    EXPECT_EQ(move->operand(1), x);
    EXPECT_EQ(move->operand(2), h[0]->operand(1));
    EXPECT_EQ(mvcc_region().pre_executed, p.conditional ? 1 : 0);
    // The PRG is busy throughout the loop.
    const int id = coordinate_id_of(h[0]->operand(1));
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(last_->box), id));
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(loop_->back_target->box), id));
}

INSTANTIATE_TEST_SUITE_P(Blocks, InvariantLoadTest,
                         ::testing::Values(LoadCase{false, false, true}, LoadCase{true, false, false},
                                           LoadCase{true, true, true}));

TEST_F(MvccTest, ALoadOfStorageTheLoopWritesStays) {
    Var* b = var("b", nullptr, il::type::kR4);
    Var* x = var("x", nullptr, il::type::kR4);
    Gen* load = gen(top_, kLoad, {x, element(b, ci(8))}, il::type::kR4);
    gen(cond_, kStore, {element(b, i_), x}, il::type::kR4);  // another element of the same array
    run();
    EXPECT_TRUE(hoisted().empty());
    EXPECT_EQ(load->opcode, kLoad);
}

TEST_F(MvccTest, ALoopWithACallKeepsItsLoads) {
    Var* b = var("b", nullptr, il::type::kR4);
    Var* x = var("x", nullptr, il::type::kR4);
    gen(top_, kLoad, {x, element(b, ci(8))}, il::type::kR4);
    gen(cond_, kCallpe, {nullptr, nullptr, nullptr});
    run();
    EXPECT_TRUE(hoisted().empty());
}

TEST_F(MvccTest, TwoEqualProductsGiveOneHoistedProductAndAMove) {
    Var* a = var("a", nullptr, il::type::kR4);
    Var* b = var("b", nullptr, il::type::kR4);
    Var* x = var("x", nullptr, il::type::kR4);
    Var* y = var("y", nullptr, il::type::kR4);
    gen(top_, kMult, {x, a, b}, il::type::kR4);
    gen(cond_, kMult, {y, b, a}, il::type::kR4);  // conditional, operands crossed
    run();
    std::vector<Gen*> h = hoisted();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->opcode, kMult);
    ASSERT_EQ(ops(top_)[0], kMove);
    ASSERT_EQ(ops(cond_), std::vector<int>{kMove});
    EXPECT_EQ(gens(top_)[0]->operand(2), h[0]->operand(1));
    EXPECT_EQ(gens(cond_)[0]->operand(2), h[0]->operand(1));
    EXPECT_EQ(mvcc_region().pre_executed, 0);  // the reuse executes nothing early
}

TEST_F(MvccTest, AProductOfAnInvariantLoadFollowsItOutOfTheLoop) {
    Var* b = var("b", nullptr, il::type::kR4);
    Var* y = var("y", nullptr, il::type::kR4);
    Var* x = var("x", nullptr, il::type::kR4);
    il::Std* t = temp();
    def(top_, kLoad, {t, element(b, ci(4))}, il::type::kR4);
    def(top_, kMult, {x, t, y}, il::type::kR4);
    run();
    std::vector<Gen*> h = hoisted();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1]->opcode, kMult);
    EXPECT_EQ(h[1]->operand(2), h[0]->operand(1));  // the load's PRG, not the loop's temporary
    // The temporary's MOVE went with its last reader.
    EXPECT_EQ(ops(top_), (std::vector<int>{kMove, kBne}));
}

// Divisions in the conditional block.
struct DivisionCase {
    const char* name;
    il::ValueTypeCode type;
    int divisor;  // 0: the variable d; else the integer constant
    bool preex;
    bool test_divisor;  // the branch into the block tests d
    bool moves;
};
class ConditionalDivisionTest : public MvccTest, public ::testing::WithParamInterface<DivisionCase> {};

TEST_P(ConditionalDivisionTest, MovesOnlyWhenItCannotTrapOrPreExecutionIsAllowed) {
    const DivisionCase p = GetParam();
    options_.preex = p.preex ? 1 : 0;
    Var* a = var("a", nullptr, p.type);
    Var* d = var("d", nullptr, p.type);
    Var* x = var("x", nullptr, p.type);
    Record* divisor = p.divisor ? static_cast<Record*>(ci(p.divisor)) : d;
    Gen* g = gen(cond_, kDiv, {x, a, divisor}, p.type);
    run(p.test_divisor ? d : nullptr);
    EXPECT_EQ(hoisted().size(), p.moves ? 1u : 0u) << p.name;
    EXPECT_EQ(g->opcode == kDiv, !p.moves) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionalDivisionTest,
    ::testing::Values(DivisionCase{"integer by 2", il::type::kI4, 2, false, false, true},
                      DivisionCase{"integer by -2 with preex", il::type::kI4, -2, true, false, false},
                      DivisionCase{"integer by a variable with preex", il::type::kI4, 0, true, false, false},
                      DivisionCase{"real without preex", il::type::kR4, 0, false, false, false},
                      DivisionCase{"real with preex", il::type::kR4, 0, true, false, true},
                      DivisionCase{"real under a test of its divisor", il::type::kR4, 0, true, true, false}));

// A division that stays in the loop, by an invariant, a constant or one
// temporary, under EVAL.
struct ReciprocalCase {
    const char* name;
    il::ValueTypeCode type;
    int divisor;  // 0: invariant variable, 1: 4.0, 2: 0.0
    bool eval;
    bool rewritten;
};
class ReciprocalTest : public MvccTest, public ::testing::WithParamInterface<ReciprocalCase> {};

TEST_P(ReciprocalTest, BecomesAMultiplicationUnderEval) {
    const ReciprocalCase p = GetParam();
    options_.eval = p.eval ? 1 : 0;
    Var* w = var("w", nullptr, p.type);
    Var* s = var("s", nullptr, p.type);
    Var* x = var("x", nullptr, p.type);
    gen(last_, kMove, {w, x}, p.type);  // the dividend varies
    Record* divisor = p.divisor == 0 ? static_cast<Record*>(s) : cr(p.divisor == 1 ? 4.0f : 0.0f);
    Gen* g = gen(top_, kDiv, {x, w, divisor}, p.type);
    run();
    if (!p.rewritten) {
        EXPECT_EQ(g->opcode, kDiv) << p.name;
        EXPECT_TRUE(hoisted().empty()) << p.name;
        return;
    }
    ASSERT_EQ(g->opcode, kMult) << p.name;
    EXPECT_EQ(mvcc_region().transformations, 1);
    if (p.divisor == 0) {
        std::vector<Gen*> h = hoisted();
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0]->opcode, kDiv);
        ASSERT_EQ(h[0]->operand(2)->kind, il::kind::kCnt);
        EXPECT_EQ(static_cast<il::Cnt*>(h[0]->operand(2))->real_value(), 1.0);
        EXPECT_EQ(h[0]->operand(3), s);
        EXPECT_EQ(g->operand(3), h[0]->operand(1));
    } else {
        ASSERT_EQ(g->operand(3)->kind, il::kind::kCnt);
        EXPECT_EQ(static_cast<il::Cnt*>(g->operand(3))->real_value(), 0.25);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReciprocalTest,
                         ::testing::Values(ReciprocalCase{"invariant", il::type::kR4, 0, true, true},
                                           ReciprocalCase{"by 4.0", il::type::kR4, 1, true, true},
                                           ReciprocalCase{"by 0.0", il::type::kR4, 2, true, false},
                                           ReciprocalCase{"no eval", il::type::kR4, 0, false, false},
                                           ReciprocalCase{"integer", il::type::kI4, 0, true, false},
                                           ReciprocalCase{"complex", il::type::kC8, 0, true, false}));

TEST_F(MvccTest, TwoDivisionsByOneInvariantShareItsReciprocal) {
    options_.eval = 1;
    options_.preex = 1;
    Var* w = var("w", nullptr, il::type::kR4);
    Var* s = var("s", nullptr, il::type::kR4);
    Var* x = var("x", nullptr, il::type::kR4);
    gen(last_, kMove, {w, x}, il::type::kR4);
    Gen* a = gen(top_, kDiv, {x, w, s}, il::type::kR4);
    Gen* b = gen(cond_, kDiv, {var("y", nullptr, il::type::kR4), w, s}, il::type::kR4);
    run();
    std::vector<Gen*> h = hoisted();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(a->opcode, kMult);
    EXPECT_EQ(b->opcode, kMult);
    EXPECT_EQ(a->operand(3), h[0]->operand(1));
    EXPECT_EQ(b->operand(3), h[0]->operand(1));
}

TEST_F(MvccTest, DivisionsByOneTemporaryShareOneReciprocal) {
    options_.eval = 1;
    Var* b = var("b", nullptr, il::type::kR4);
    il::Std* d = temp();
    def(top_, kLoad, {d, element(b, i_)}, il::type::kR4);
    std::vector<Gen*> divs;
    for (const char* name : {"x", "y", "z"})
        divs.push_back(def(top_, kDiv, {var(name, nullptr, il::type::kR4), i_, d}, il::type::kR4));
    run();
    std::vector<Gen*> g = gens(top_);
    ASSERT_EQ(ops(top_), (std::vector<int>{kLoad, kDiv, kMult, kMult, kMult, kBne}));
    Record* r = g[1]->operand(1);
    EXPECT_EQ(g[1]->operand(3), d);
    for (Gen* m : divs) EXPECT_EQ(m->operand(3), r);
    EXPECT_EQ(d->use_count, 1);
    EXPECT_EQ(static_cast<il::Std*>(r)->use_count, 3);
}

TEST_F(MvccTest, ASingleDivisionByATemporaryStays) {
    options_.eval = 1;
    Var* b = var("b", nullptr, il::type::kR4);
    il::Std* d = temp();
    def(top_, kLoad, {d, element(b, i_)}, il::type::kR4);
    Gen* g = def(top_, kDiv, {var("x", nullptr, il::type::kR4), i_, d}, il::type::kR4);
    run();
    EXPECT_EQ(g->opcode, kDiv);
}

// Stores of the loop body followed by a second store to the same place.
struct StoreCase {
    const char* name;
    int between;  // 0 nothing, 1 a read of the place, 2 its index changes, 3 a call
    bool dead;
};
class DeadStoreTest : public MvccTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(DeadStoreTest, AStoreOverwrittenBeforeAnyReadGoes) {
    const StoreCase p = GetParam();
    Var* a = var("a", nullptr, il::type::kR4);
    Var* k = var("k");
    Var* x = var("x", nullptr, il::type::kR4);
    Var* y = var("y", nullptr, il::type::kR4);
    gen(last_, kMove, {x, y}, il::type::kR4);
    gen(last_, kMove, {k, i_});
    Gen* first = gen(top_, kStore, {element(a, k), x}, il::type::kR4);
    if (p.between == 1) gen(top_, kLoad, {y, element(a, k)}, il::type::kR4);
    if (p.between == 2) gen(top_, kAdd, {k, k, ci(1)});
    if (p.between == 3) gen(top_, kCallpe, {nullptr, nullptr, nullptr});
    Gen* second = gen(top_, kStore, {element(a, k), y}, il::type::kR4);
    run();
    std::vector<Gen*> g = gens(top_);
    EXPECT_EQ(std::find(g.begin(), g.end(), first) == g.end(), p.dead) << p.name;
    EXPECT_NE(std::find(g.begin(), g.end(), second), g.end()) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadStoreTest,
                         ::testing::Values(StoreCase{"overwritten", 0, true}, StoreCase{"read between", 1, false},
                                           StoreCase{"index changes", 2, false}, StoreCase{"call between", 3, false}));

// t = a(k); [between]; a(k) = t.
struct CopyCase {
    const char* name;
    int between;  // 0 nothing, 1 a store to another element, 2 an unrelated store, 3 REAL(DBLE(t))
    bool removed;
};
class SelfCopyTest : public MvccTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SelfCopyTest, AStoreOfTheValueJustLoadedGoes) {
    const CopyCase p = GetParam();
    Var* a = var("a", nullptr, il::type::kR4);
    Var* other = var("o", nullptr, il::type::kR4);
    Var* k = var("k");
    Var* x = var("x", nullptr, il::type::kR4);
    gen(last_, kMove, {k, i_});
    gen(last_, kMove, {x, k}, il::type::kR4);
    il::Std* t = temp();
    il::Std* index = temp(il::type::kI4);
    def(top_, kMove, {index, k}, il::type::kI4);
    def(top_, kLoad, {t, element(a, index)}, il::type::kR4);
    if (p.between == 1) gen(top_, kStore, {element(a, i_), x}, il::type::kR4);
    if (p.between == 2) gen(top_, kStore, {element(other, i_), x}, il::type::kR4);
    Record* stored = t;
    if (p.between == 3) {
        il::Std* wide = temp(il::type::kR8);
        il::Std* narrow = temp();
        def(top_, kConv, {wide, t}, il::type::kR8);
        def(top_, kConv, {narrow, wide}, il::type::kR4);
        stored = narrow;
    }
    def(top_, kStore, {element(a, index), stored}, il::type::kR4);
    run();
    std::vector<int> o = ops(top_);
    EXPECT_EQ(std::count(o.begin(), o.end(), kStore), p.removed ? (p.between == 2 ? 1 : 0) : (p.between == 1 ? 2 : 1))
        << p.name;
    EXPECT_EQ(std::count(o.begin(), o.end(), kConv), 0) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfCopyTest,
                         ::testing::Values(CopyCase{"adjacent", 0, true}, CopyCase{"another element", 1, false},
                                           CopyCase{"another array", 2, true}, CopyCase{"round trip", 3, true}));

TEST_F(MvccTest, ALoopWithoutASinglePreheaderIsLeftAlone) {
    il::Scr region{};
    region.first_member = top_;
    Var* a = var("a");
    gen(top_, kMult, {var("x"), a, a});
    work_area()->slots[slot::kCurrentRegion].pointer = &region;
    std::vector<int> before = ops(top_);
    MP_mvcc(0);
    EXPECT_EQ(ops(top_), before);
}

}  // namespace
}  // namespace rzq::opt
