#include "opt/fma_packing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/message_test_support.h"
#include "opt/opt_messages.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

constexpr int kLoad = 1, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kBle = 161;

// Hand-built unrolled loops: pre / E (the body, its own latch) / X.
class FmaPackingTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        i_ = var("i");
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
    }
    il::Cnt* ci(std::int32_t v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    il::Cnt* cr(float v) { return il::make_r4_constant(&v); }
    float rv(il::Record* r) { return static_cast<float>(static_cast<il::Cnt*>(r)->real_value()); }
    il::Std* std_of(Gen* g, il::ValueTypeCode type) {
        il::Std* s = il::new_std(type);
        g->operand(1) = s;
        s->link = g;
        s->use_count = 1;
        return s;
    }
    // Closes the body and builds graph, regions and data flow.
    il::Scr* finish() {
        gen(body_, kAdd, {i_, i_, ci(1)});
        gen(body_, kBle, {body_, i_, ci(10)});
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        auto* s = static_cast<il::Scr*>(body_->region);
        EXPECT_NE(s, unit_.region_root);
        return s;
    }
    std::vector<Gen*> real_gens(Oud* b) {
        std::vector<Gen*> out;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link)
            if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) out.push_back(static_cast<Gen*>(r));
        return out;
    }
    Var* i_ = nullptr;
    Oud *pre_ = nullptr, *body_ = nullptr, *exit_ = nullptr;
};

// t = x + y; x = t becomes x = x + y; t = y - x; x = t stays.
TEST_F(FmaPackingTest, PackingFoldsTheMoveIntoTheOperation) {
    Var* x = var("x");
    Var* y = var("y");
    Var* z = var("z");
    Gen* add = gen(body_, kAdd, {nullptr, x, y});
    il::Std* t = std_of(add, il::type::kI4);
    Gen* move = gen(body_, kMove, {x, t});
    Gen* sub = gen(body_, kSub, {nullptr, y, z});
    il::Std* u = std_of(sub, il::type::kI4);
    gen(body_, kMove, {z, u});
    il::Scr* s = finish();
    ASSERT_NE(move, nullptr);
    MP_pack_loads_stores(s);
    EXPECT_EQ(add->operand(1), x);
    EXPECT_EQ(add->operand(2), x);
    EXPECT_EQ(sub->operand(1), u);  // z is the subtrahend
    std::vector<Gen*> g = real_gens(body_);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0], add);
    EXPECT_EQ(g[1], sub);
    EXPECT_EQ(g[2]->opcode, kMove);
}

TEST_F(FmaPackingTest, PackingIsOffUnderTheMpbMaskBits) {
    for (std::uint32_t bit : {0x100000u, 0x200000u}) {
        mpa_switches().mpb_mask = bit;
        Var* x = var("x");
        Var* y = var("y");
        Gen* add = gen(body_, kAdd, {nullptr, x, y});
        il::Std* t = std_of(add, il::type::kI4);
        gen(body_, kMove, {x, t});
        il::Scr* s = finish();
        MP_pack_loads_stores(s);
        EXPECT_EQ(add->operand(1), t) << bit;
        unit_.first_block = unit_.last_block = nullptr;
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
    }
}

// (w + 2.0) * 3.0 with fma-opt: c = 2.0 * 3.0; s = w * 3.0; r = s + c, and
// 8209 at the statement when notes of class e are asked for.
TEST_F(FmaPackingTest, FmaOptDistributesAnInvariantFactor) {
    for (bool eval : {true, false}) {
        testing::MessageCapture capture;
        reset_mpa_switches();
        MPA_parse_options("Afma-opt");
        options_.eval = eval ? 1 : 0;
        options_.optmsg = options_.eval_messages = 1;
        body_->begin_marker()->operand(1) = capture.statement(7);
        Var* w = var("w", nullptr, il::type::kR4);
        Var* r = var("r", nullptr, il::type::kR4);
        Gen* load = gen(body_, kMove, {nullptr, w}, il::type::kR4);
        il::Std* s2 = std_of(load, il::type::kR4);
        Gen* a = gen(body_, kAdd, {nullptr, s2, cr(2.0f)}, il::type::kR4);
        il::Std* s = std_of(a, il::type::kR4);
        Gen* m = gen(body_, kMult, {r, s, cr(3.0f)}, il::type::kR4);
        il::Scr* region = finish();
        const int before = MP_optimization_count();
        MP_pack_loads_stores(region);
        if (!eval) {
            EXPECT_EQ(m->opcode, kMult);
            EXPECT_EQ(MP_optimization_count(), before);
            EXPECT_TRUE(capture.issued().empty());
        } else {
            EXPECT_EQ(MP_optimization_count(), before + 1);
            ASSERT_EQ(capture.numbers(), std::vector<int>{8209});
            EXPECT_EQ(capture.issued()[0].line, 7);
            std::vector<Gen*> g = real_gens(body_);
            ASSERT_GE(g.size(), 4u);
            EXPECT_EQ(g[0], load);
            EXPECT_EQ(g[1]->opcode, kMult);  // c = 2.0 * 3.0
            EXPECT_EQ(rv(g[1]->operand(2)), 2.0f);
            EXPECT_EQ(rv(g[1]->operand(3)), 3.0f);
            EXPECT_EQ(g[2], a);
            EXPECT_EQ(a->opcode, kMult);
            EXPECT_EQ(a->operand(2), s2);
            EXPECT_EQ(rv(a->operand(3)), 3.0f);
            EXPECT_EQ(g[3], m);
            EXPECT_EQ(m->opcode, kAdd);
            EXPECT_EQ(m->operand(2), s);
            EXPECT_EQ(m->operand(3), g[1]->operand(1));
            EXPECT_TRUE(gen_mark_byte(m) & kGenDistributed);
        }
        unit_.first_block = unit_.last_block = nullptr;
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
    }
}

// (a*b + c*d) [+ e*f] + E becomes ((a*b + E) + c*d) [+ e*f] only with EVAL
// permission, with the reshaping switch on, and when the gens of the sum
// stand together.
TEST_F(FmaPackingTest, SumReshapingAddsTheOtherOperandToTheFirstProduct) {
    struct Case {
        const char* what;
        bool eval;
        bool three_products;
        bool loaded;          // E is a loaded element, else a variable
        bool gap;             // another gen between the sum and its addition
        bool shared_product;  // a product read twice
        std::uint32_t mpb_mask;
        bool rewritten;
    };
    const Case cases[] = {
        {"two products", true, false, false, false, false, 0, true},
        {"three products, E loaded", true, true, true, false, false, 0, true},
        {"no EVAL", false, false, false, false, false, 0, false},
        {"reshaping off", true, false, false, false, false, 0x4000000, false},
        {"a gen between", true, true, false, true, false, 0, false},
        {"a product read twice", true, false, false, false, true, 0, false},
    };
    const il::ValueTypeCode r4 = il::type::kR4;
    for (const Case& c : cases) {
        reset_mpa_switches();
        mpa_switches().mpb_mask = c.mpb_mask;
        options_.eval = c.eval ? 1 : 0;
        auto product = [&](const char* x, const char* y) {
            Gen* m = gen(body_, kMult, {nullptr, var(x, nullptr, r4), var(y, nullptr, r4)}, r4);
            std_of(m, r4);
            return m;
        };
        Gen* p1 = product("a", "b");
        Gen* p2 = product("c", "d");
        Gen* inner = gen(body_, kAdd, {nullptr, p1->operand(1), p2->operand(1)}, r4);
        il::Std* s = std_of(inner, r4);
        Gen* top = inner;
        if (c.three_products) {
            Gen* p3 = product("e", "f");
            top = gen(body_, kAdd, {nullptr, s, p3->operand(1)}, r4);
            s = std_of(top, r4);
        }
        if (c.gap) gen(body_, kMove, {var("z", nullptr, r4), cr(1.0f)}, r4);
        il::Record* e = var("x", nullptr, r4);
        Gen* load = nullptr;
        if (c.loaded) {
            load = gen(body_, kLoad,
                       {nullptr, il::make_lgs(il::kind::kBxd, r4, 0, var("g", nullptr, r4), 0, nullptr, i_, nullptr,
                                              nullptr, nullptr)},
                       r4);
            e = std_of(load, r4);
        }
        Gen* g0 = gen(body_, kAdd, {nullptr, s, e}, r4);
        il::Std* r = std_of(g0, r4);
        gen(body_, kMove, {var("y", nullptr, r4), r}, r4);
        if (c.shared_product) {
            gen(body_, kMove, {var("w", nullptr, r4), p2->operand(1)}, r4);
            static_cast<il::Std*>(p2->operand(1))->use_count = 2;
        }
        il::Scr* region = finish();
        const int before = MP_optimization_count();
        MP_pack_loads_stores(region);
        std::vector<Gen*> g = real_gens(body_);
        if (!c.rewritten) {
            EXPECT_EQ(g0->operand(1), r) << c.what;
            EXPECT_EQ(g0->operand(2), s) << c.what;
            EXPECT_EQ(MP_optimization_count(), before) << c.what;
        } else {
            EXPECT_EQ(MP_optimization_count(), before + 1) << c.what;
            // [L] P1, G0 = P1 + E, P2, inner = G0 + P2 [, P3, top] ...
            std::size_t at = 0;
            if (load) {
                EXPECT_EQ(g[at++], load) << c.what;
            }
            EXPECT_EQ(g[at++], p1) << c.what;
            EXPECT_EQ(g[at++], g0) << c.what;
            EXPECT_EQ(g[at++], p2) << c.what;
            EXPECT_EQ(g[at], inner) << c.what;
            EXPECT_EQ(g0->operand(1), s);
            EXPECT_EQ(g0->operand(2), p1->operand(1));
            EXPECT_EQ(g0->operand(3), e);
            EXPECT_EQ(s->definition(), g0);
            EXPECT_EQ(inner->operand(2), s);
            EXPECT_EQ(inner->operand(3), p2->operand(1));
            EXPECT_EQ(top->operand(1), r);
            EXPECT_EQ(r->definition(), top);
        }
        unit_.first_block = unit_.last_block = nullptr;
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
    }
}

// s(k) = s(k) + a(i) with k invariant and one other read-modify-write of s
// at a varying index: the accumulation leaves the loop; with a second
// other store of s it stays.
TEST_F(FmaPackingTest, RepellingTakesAFixedElementAccumulationOutOfTheLoop) {
    for (bool second_store : {false, true}) {
        reset_mpa_switches();
        options_.eval = 1;
        constexpr int kStore = 2;
        const il::ValueTypeCode r4 = il::type::kR4;
        Var* sv = var("s", nullptr, r4);
        Var* av = var("a", nullptr, r4);
        Var* k = var("k");
        Var* j = var("j");
        auto ref = [&](Var* base, Var* index) {
            return il::make_lgs(il::kind::kBxd, r4, 0, base, 0, nullptr, index, nullptr, nullptr, nullptr);
        };
        gen(pre_, kMove, {k, ci(3)});
        Gen* l = gen(body_, kLoad, {nullptr, ref(sv, k)}, r4);
        il::Std* w = std_of(l, r4);
        Gen* la = gen(body_, kLoad, {nullptr, ref(av, i_)}, r4);
        il::Std* u = std_of(la, r4);
        Gen* a = gen(body_, kAdd, {nullptr, w, u}, r4);
        il::Std* v = std_of(a, r4);
        Gen* st = gen(body_, kStore, {ref(sv, k), v}, r4);
        Gen* l2 = gen(body_, kLoad, {nullptr, ref(sv, i_)}, r4);
        il::Std* w2 = std_of(l2, r4);
        Gen* a2 = gen(body_, kAdd, {nullptr, w2, cr(1.0f)}, r4);
        il::Std* v2 = std_of(a2, r4);
        gen(body_, kStore, {ref(sv, i_), v2}, r4);
        gen(body_, kMove, {j, i_});
        if (second_store) gen(body_, kStore, {ref(sv, j), cr(2.0f)}, r4);
        il::Scr* region = finish();
        const int before = MP_optimization_count();
        MP_pack_loads_stores(region);
        if (second_store) {
            EXPECT_EQ(a->operand(1), v);
            EXPECT_EQ(MP_optimization_count(), before);
        } else {
            EXPECT_EQ(MP_optimization_count(), before + 1);
            il::Record* h = a->operand(1);
            ASSERT_NE(h, nullptr);
            EXPECT_NE(h, v);
            EXPECT_EQ(a->operand(2), h);
            EXPECT_EQ(a->operand(3), u);
            // h = 0 before the loop.
            std::vector<Gen*> p = real_gens(pre_);
            ASSERT_FALSE(p.empty());
            EXPECT_EQ(p.back()->opcode, kMove);
            EXPECT_EQ(p.back()->operand(1), h);
            // After the loop: the load, h + the loaded value, the store.
            std::vector<Gen*> x = real_gens(exit_);
            ASSERT_GE(x.size(), 3u);
            EXPECT_EQ(x[0], l);
            EXPECT_EQ(x[1]->opcode, kAdd);
            EXPECT_EQ(x[1]->operand(2), h);
            EXPECT_EQ(x[1]->operand(3), l->operand(1));
            EXPECT_EQ(x[2], st);
            EXPECT_EQ(st->operand(2), x[1]->operand(1));
        }
        unit_.first_block = unit_.last_block = nullptr;
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
    }
}

TEST_F(FmaPackingTest, AnAddressVariesWhenTheRegionDefinesItsIndex) {
    Var* a = var("a");
    Var* k = var("k");
    gen(pre_, kMove, {k, ci(2)});
    gen(body_, kMove, {var("x"), k});
    il::Scr* s = finish();
    auto* by_i = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, a, 0, nullptr, i_, nullptr, nullptr, nullptr);
    auto* by_k = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, a, 0, nullptr, k, nullptr, nullptr, nullptr);
    auto* by_c = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, a, 0, nullptr, ci(3), nullptr, nullptr, nullptr);
    auto* by_t = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, a, 0, nullptr, il::new_std(il::type::kI4), nullptr,
                              nullptr, nullptr);
    EXPECT_EQ(MP_address_varies_in_region(by_i, s), 1);
    EXPECT_EQ(MP_address_varies_in_region(by_k, s), 0);
    EXPECT_EQ(MP_address_varies_in_region(by_c, s), 0);
    EXPECT_EQ(MP_address_varies_in_region(by_t, s), 1);
    (void)kLoad;
}

}  // namespace
}  // namespace rzq::opt
