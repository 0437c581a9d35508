#include "opt/loop_cse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "il/constants.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kBle = 161, kBne = 165;

class LoopCseTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
    }
    il::Cnt* c(std::int32_t v) { return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, v); }
    il::Lgs* element(Var* array, Var* index) {
        return il::make_lgs(il::kind::kBxd, il::type::kI4, 0, array, 0, nullptr, index, nullptr, nullptr, nullptr);
    }
    std::string captured(std::FILE* f) {
        std::fflush(f);
        std::rewind(f);
        std::string out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, f)) out += buffer;
        return out;
    }

    // pre: i = 1 / E: a(i) = x; bne F / M: t = 1 / F: y = a(j); i = i + 1;
    // ble E / X: z = y. With j = i the load in F follows the store on every path.
    struct Loop {
        Oud *pre, *e, *m, *f, *x;
        Gen *store, *load;
        Var *i, *j, *a, *y;
    };
    Loop loop(bool same_index, bool load_first = false) {
        Loop l{};
        Var* i = var("i");
        Var* j = same_index ? i : var("j");
        Var* a = var("a");
        Var* x = var("x");
        Var* y = var("y");
        Var* z = var("z");
        Var* t = var("t");
        l.pre = block();
        l.e = block();
        l.m = block();
        l.f = block();
        l.x = block();
        gen(l.pre, kMove, {i, c(1)});
        if (load_first) gen(l.e, kLoad, {z, element(a, j)});
        l.store = gen(l.e, kStore, {element(a, i), x});
        gen(l.e, kBne, {l.f, t, c(0)});
        gen(l.m, kMove, {t, c(1)});
        l.load = gen(l.f, kLoad, {y, element(a, j)});
        gen(l.f, kAdd, {i, i, c(1)});
        gen(l.f, kBle, {l.e, i, c(10)});
        gen(l.x, kMove, {z, y});
        l.i = i;
        l.j = j;
        l.a = a;
        l.y = y;
        return l;
    }
};

TEST_F(LoopCseTest, ALoadAfterAStoreOnEveryPathBecomesAMove) {
    Loop l = loop(true);
    analyze();
    ASSERT_NE(l.e->region, unit_.region_root);
    EXPECT_EQ(MP_loop_cse_unit(&unit_), 1);
    EXPECT_EQ(l.load->opcode, kMove);
    EXPECT_EQ(l.load->operand(1), l.y);
    il::Record* t = l.load->operand(2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, il::kind::kPrg);
    // The store's value is copied into the PRG right after the store.
    auto* copy = static_cast<Gen*>(l.store->link);
    ASSERT_EQ(copy->opcode, kMove);
    EXPECT_EQ(copy->operand(1), t);
    EXPECT_EQ(copy->operand(2), l.store->operand(2));
}

// Load of A(J), store to A(I), load of A(J): I may equal J.
TEST_F(LoopCseTest, AStoreToAnotherIndexKillsTheElement) {
    Loop l = loop(false, true);
    analyze();
    Gen* first = static_cast<Gen*>(MP_first_real_gen(l.e));
    MP_loop_cse_unit(&unit_);
    EXPECT_EQ(l.load->opcode, kLoad);
    // The load at the loop's head may take F's value of the last iteration:
    // nothing stores between them.
    EXPECT_EQ(first->opcode, kMove);
}

// M redefines the index by a move: the store in E no longer reaches the load.
TEST_F(LoopCseTest, AnIndexRedefinedOnAPathKeepsTheLoad) {
    Loop l = loop(true);
    Gen* move = MP_first_real_gen(l.m);
    move->operand(1) = l.i;
    analyze();
    MP_loop_cse_unit(&unit_);
    EXPECT_EQ(l.load->opcode, kLoad);
}

// A(K, I): two indexes are candidates only under "exlcse".
TEST_F(LoopCseTest, TwoIndexesNeedExlcse) {
    for (bool extended : {false, true}) {
        unit_.first_block = unit_.last_block = nullptr;
        reset_mpa_switches();
        if (extended) MPA_parse_options("Aexlcse");
        Loop l = loop(true);
        Var* k = var("k");
        gen(l.pre, kMove, {k, c(2)});
        static_cast<il::Lgs*>(l.store->operand(1))->first = k;
        static_cast<il::Lgs*>(l.load->operand(2))->first = k;
        analyze();
        MP_loop_cse_unit(&unit_);
        EXPECT_EQ(l.load->opcode, extended ? kMove : kLoad) << extended;
    }
}

TEST_F(LoopCseTest, TheDriverNeedsTheTuningWordAndLevelThree) {
    for (int round = 0; round < 3; ++round) {
        unit_.first_block = unit_.last_block = nullptr;
        reset_mpa_switches();
        options_.optimization_level = round == 1 ? 2 : 3;
        if (round != 0) MPA_parse_options("Alcse");
        Loop l = loop(true);
        analyze();
        MP_save_unit_state(&unit_);
        MP_loop_cse_driver();
        EXPECT_EQ(l.load->opcode, round == 2 ? kMove : kLoad) << round;
    }
    // Nothing while the parallelizer holds NOALIAS.
    unit_.first_block = unit_.last_block = nullptr;
    Loop l = loop(true);
    analyze();
    MP_save_unit_state(&unit_);
    prl_noalias_switch() = 1;
    MP_loop_cse_driver();
    prl_noalias_switch() = 0;
    EXPECT_EQ(l.load->opcode, kLoad);
}

// An inner loop of 20 blocks is skipped; its enclosing loop gives up too.
TEST_F(LoopCseTest, TooManyBlocksStopTheRegionAndItsAncestors) {
    MPA_parse_options("Alcse-msg");
    Var* i = var("i");
    Var* k = var("k");
    Var* a = var("a");
    Var* x = var("x");
    Var* y = var("y");
    Oud* pre = block();
    gen(pre, kMove, {k, c(1)});
    Oud* outer = block();
    gen(outer, kMove, {i, c(1)});
    Oud* inner = block();
    Gen* store = gen(inner, kStore, {element(a, i), x});
    (void)store;
    Oud* last = inner;
    for (int n = 0; n < 19; ++n) {
        last = block();
        gen(last, kMove, {x, c(n)});
    }
    Gen* load = gen(last, kLoad, {y, element(a, i)});
    gen(last, kAdd, {i, i, c(1)});
    gen(last, kBle, {inner, i, c(10)});
    Oud* tail = block();
    gen(tail, kAdd, {k, k, c(1)});
    gen(tail, kBle, {outer, k, c(10)});
    analyze();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::FILE* old = il::set_dump_stream(f);
    EXPECT_EQ(MP_loop_cse_unit(&unit_), 0);
    il::set_dump_stream(old);
    std::string out = captured(f);
    std::fclose(f);
    EXPECT_EQ(load->opcode, kLoad);
    EXPECT_NE(out.find("!noopt-msg: mpa: Loop-CSE stop. too many ouds in scr.: scr(0x"), std::string::npos) << out;
    EXPECT_NE(out.find("children of this scr give up."), std::string::npos) << out;
}

}  // namespace
}  // namespace rzq::opt
