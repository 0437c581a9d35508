#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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
using il::Record;
using il::Var;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kBle = 161;

int testing_count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// pre / body (its own latch) / exit; chains are built in the body.
class RegionGenTreatmentTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        options_.eval = 1;
        options_.optmsg = options_.eval_messages = 1;
        mpa_switches().mpa_extra_mask = 0x10000;
        i_ = var("i");
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
        body_->begin_marker()->operand(1) = capture_.statement(7);
    }
    static il::Cnt* ci(std::int32_t v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    // A gen of the block whose result is a new single-use value.
    il::Std* valued(Oud* b, int op, Record* x, Record* y, il::ValueTypeCode type = il::type::kI4) {
        Gen* g = gen(b, op, {nullptr, x, y}, type);
        il::Std* s = il::new_std(type);
        g->operand(1) = s;
        s->link = g;
        s->use_count = 1;
        return s;
    }
    il::Std* load(Oud* b, Var* array, il::ValueTypeCode type = il::type::kI4) {
        il::Lgs* r = il::make_lgs(il::kind::kBxd, type, 0, array, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        Gen* g = gen(b, kLoad, {nullptr, r}, type);
        il::Std* s = il::new_std(type);
        g->operand(1) = s;
        s->link = g;
        s->use_count = 1;
        return s;
    }
    // ((x0 op x1) op x2) ... into `result`; answers the target.
    Gen* chain(Oud* b, int op, const std::vector<Record*>& leaves, Record* result, il::ValueTypeCode type = il::type::kI4) {
        Record* sum = leaves[0];
        for (std::size_t k = 1; k + 1 < leaves.size(); ++k) sum = valued(b, op, sum, leaves[k], type);
        return gen(b, op, {result, sum, leaves.back()}, type);
    }
    void run() {
        gen(body_, kAdd, {i_, i_, ci(1)});
        gen(body_, kBle, {body_, i_, ci(10)});
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        ASSERT_NE(body_->region, unit_.region_root);
        MP_region_gen_treatment(&unit_);
    }
    std::vector<Gen*> real_gens(Oud* b) {
        std::vector<Gen*> out;
        for (Record* r = b->begin->link; r && r != b->end; r = r->link)
            if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) out.push_back(static_cast<Gen*>(r));
        return out;
    }
    testing::MessageCapture capture_;
    Var* i_ = nullptr;
    Oud *pre_ = nullptr, *body_ = nullptr, *exit_ = nullptr;
};

// ((A + B) + C) + D becomes (A + B) + (C + D), written where the target was.
TEST_F(RegionGenTreatmentTest, FourVariablesCombineInTwoPairsFirst) {
    Var* a = var("a");
    Var* b = var("b");
    Var* c = var("c");
    Var* d = var("d");
    Var* r = var("r");
    Gen* target = chain(body_, kAdd, {a, b, c, d}, r);
    const int before = MP_optimization_count();
    run();
    std::vector<Gen*> g = real_gens(body_);
    ASSERT_EQ(g.size(), 5u);  // three adds, the increment and the branch
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(g[k]->opcode, kAdd);
        EXPECT_NE(g[k], target);
    }
    EXPECT_EQ(g[0]->operand(2), a);
    EXPECT_EQ(g[0]->operand(3), b);
    EXPECT_EQ(g[1]->operand(2), c);
    EXPECT_EQ(g[1]->operand(3), d);
    EXPECT_EQ(g[2]->operand(1), r);
    EXPECT_EQ(g[2]->operand(2), g[0]->operand(1));
    EXPECT_EQ(g[2]->operand(3), g[1]->operand(1));
    for (int k = 0; k < 2; ++k) {
        auto* s = static_cast<il::Std*>(g[k]->operand(1));
        ASSERT_EQ(s->kind, il::kind::kStd);
        EXPECT_EQ(s->use_count, 1);
        EXPECT_EQ(s->definition(), g[k]);
    }
    EXPECT_EQ(MP_optimization_count(), before + 1);
    ASSERT_EQ(capture_.numbers(), std::vector<int>{8209});
    EXPECT_EQ(capture_.issued()[0].line, 7);
}

// Loads stay where they are; the leaves that are no loads pair first and
// the target's value slot gets the last new gen as its definition.
TEST_F(RegionGenTreatmentTest, AProductOfLoadsKeepsTheLoadsAndTheResult) {
    Var* x = var("x");
    Var* y = var("y");
    Var* k = var("k");
    Var* out = var("out");
    il::Std* lx = load(body_, x);
    il::Std* ly = load(body_, y);
    il::Std* m = valued(body_, kMult, lx, k);
    il::Std* n = valued(body_, kMult, m, ci(3));
    il::Std* p = valued(body_, kMult, n, ly);
    gen(body_, kMove, {out, p});
    run();
    std::vector<Gen*> g = real_gens(body_);
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(g[0]->opcode, kLoad);
    EXPECT_EQ(g[1]->opcode, kLoad);
    // k * 3 first, then the loads in order, then the two sums.
    EXPECT_EQ(g[2]->opcode, kMult);
    EXPECT_EQ(g[2]->operand(2), k);
    EXPECT_EQ(g[2]->operand(3)->kind, il::kind::kCnt);
    EXPECT_EQ(g[3]->operand(2), lx);
    EXPECT_EQ(g[3]->operand(3), ly);
    EXPECT_EQ(g[4]->operand(1), p);
    EXPECT_EQ(p->definition(), g[4]);
    EXPECT_EQ(p->use_count, 1);
    EXPECT_EQ(g[5]->opcode, kMove);
    EXPECT_EQ(lx->use_count, 1);
    EXPECT_EQ(ly->use_count, 1);
}

// One subscript list for the references made with `alike`.
il::Sst* subscript_list() { return il::new_perm_record<il::Sst>(il::kind::kSst); }
il::Lgs* element(Var* array, il::Sst* forms) {
    il::Lgs* r = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, array, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (forms) il::attach_subscript_forms(r, forms);
    return r;
}

// Loads of alike subscripts pair first, then the leaves of one kind.
TEST_F(RegionGenTreatmentTest, LoadsOfAlikeSubscriptsPairFirst) {
    il::Sst* forms = subscript_list();
    auto load_of = [&](Var* array, il::Sst* f) {
        Gen* g = gen(body_, kLoad, {nullptr, element(array, f)});
        il::Std* s = il::new_std(il::type::kI4);
        g->operand(1) = s;
        s->link = g;
        s->use_count = 1;
        return s;
    };
    il::Std* lx = load_of(var("x"), forms);
    il::Std* ly = load_of(var("y"), nullptr);
    il::Std* lz = load_of(var("z"), forms);
    Var* v = var("v");
    Var* w = var("w");
    chain(body_, kAdd, {lx, v, ly, lz, w}, var("r"));
    run();
    std::vector<Gen*> g = real_gens(body_);
    ASSERT_EQ(g.size(), 9u);
    EXPECT_EQ(g[3]->operand(2), lx);
    EXPECT_EQ(g[3]->operand(3), lz);
    EXPECT_EQ(g[4]->operand(2), v);
    EXPECT_EQ(g[4]->operand(3), w);
    EXPECT_EQ(g[5]->operand(2), ly);  // then in order: ly, (x+z), (v+w)
    EXPECT_EQ(g[5]->operand(3), g[3]->operand(1));
    EXPECT_EQ(g[6]->operand(2), g[4]->operand(1));
    EXPECT_EQ(g[6]->operand(3), g[5]->operand(1));
}

// A storage reference read by the chain is a leaf when it has a subscript
// list; without one the chain stays.
TEST_F(RegionGenTreatmentTest, AReferenceLeafNeedsItsSubscriptList) {
    for (bool listed : {true, false}) {
        il::Lgs* ref = element(var("m"), listed ? subscript_list() : nullptr);
        Gen* target = chain(body_, kAdd, {ref, var("a"), var("b")}, var("r"));
        run();
        std::vector<Gen*> g = real_gens(body_);
        ASSERT_GE(g.size(), 2u);
        EXPECT_EQ(g[0] != target && g[1] != target, listed);
        if (listed) {
            EXPECT_EQ(g[1]->operand(2), ref);
            EXPECT_EQ(g[0]->operand(2)->kind, il::kind::kVar);
        }
        unit_.first_block = unit_.last_block = nullptr;
        pre_ = block();
        body_ = block();
        exit_ = block();
        gen(pre_, kMove, {i_, ci(1)});
        gen(exit_, kMove, {i_, ci(0)});
    }
}

// With 0x20000 the target and its leaves, the last first; 0x80000 sorts them.
TEST_F(RegionGenTreatmentTest, TheTraceNamesTargetAndLeaves) {
    mpa_switches().mpa_extra_mask = 0xb0000;
    chain(body_, kAdd, {var("a"), var("b"), var("c"), var("d")}, var("r"));
    ::testing::internal::CaptureStdout();
    run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("gen treatment target = "), 0u) << out;
    EXPECT_EQ(testing_count(out, " --- treatment ope = "), 4) << out;
    EXPECT_NE(out.find("=== merge sort after\n"), std::string::npos) << out;
    EXPECT_EQ(testing_count(out, " === treatment ope = "), 4) << out;
}

// The root region too, unless bit 0x40000 keeps the pass to innermost loops.
class RootRegion : public RegionGenTreatmentTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RootRegion, IsTreatedUnlessInnermostOnly) {
    mpa_switches().mpa_extra_mask = GetParam();
    Gen* target = chain(pre_, kAdd, {var("a"), var("b"), var("c")}, var("r"));
    run();
    std::vector<Gen*> g = real_gens(pre_);
    const bool kept = std::find(g.begin(), g.end(), target) != g.end();
    EXPECT_EQ(kept, (GetParam() & 0x40000) != 0);
}
INSTANTIATE_TEST_SUITE_P(Masks, RootRegion, ::testing::Values(0x10000u, 0x50000u));

// A chain of 31 leaves stays; the 30 below its target are the most one rebuild takes.
TEST_F(RegionGenTreatmentTest, ThirtyLeavesAreTheMost) {
    std::vector<Record*> leaves;
    for (int k = 0; k < 31; ++k) leaves.push_back(ci(k + 1));
    Gen* target = chain(body_, kAdd, leaves, var("r"));
    Gen* inner = static_cast<il::Std*>(target->operand(2))->definition();
    run();
    std::vector<Gen*> g = real_gens(body_);
    ASSERT_EQ(g.size(), 32u);
    EXPECT_EQ(g[29], target);
    EXPECT_EQ(std::find(g.begin(), g.end(), inner), g.end());
    EXPECT_EQ(static_cast<il::Std*>(target->operand(2))->definition(), g[28]);
    ASSERT_EQ(capture_.numbers(), std::vector<int>{8209});
}

class Refused;
struct Refusal {
    const char* name;
    // Builds the chain in the body.
    std::function<void(Refused&, Oud*)> build;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refused : public RegionGenTreatmentTest, public ::testing::WithParamInterface<Refusal> {
public:
    using RegionGenTreatmentTest::chain;
    using RegionGenTreatmentTest::ci;
    using RegionGenTreatmentTest::gen;
    using RegionGenTreatmentTest::load;
    using RegionGenTreatmentTest::valued;
    using RegionGenTreatmentTest::var;
    using RegionGenTreatmentTest::options_;
};

TEST_P(Refused, TheChainStaysAsItWas) {
    GetParam().build(*this, body_);
    const std::vector<Gen*> before = real_gens(body_);
    run();
    std::vector<Gen*> after = real_gens(body_);
    ASSERT_EQ(after.size(), before.size() + 2);  // the increment and the branch follow
    after.resize(before.size());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(capture_.issued().empty());
}

using T = Refused;
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        Refusal{"NoEvalPermission",
                [](T& t, Oud* b) {
                    t.options_.eval = 0;
                    t.chain(b, kAdd, {t.var("a"), t.var("b"), t.var("c"), t.var("d")}, t.var("r"));
                }},
        Refusal{"NotAskedFor",
                [](T& t, Oud* b) {
                    mpa_switches().mpa_extra_mask = 0x20000;
                    t.chain(b, kAdd, {t.var("a"), t.var("b"), t.var("c"), t.var("d")}, t.var("r"));
                }},
        Refusal{"TwoLeavesOnly",
                [](T& t, Oud* b) {
                    il::Std* x = t.load(b, t.var("x"));
                    t.gen(b, kAdd, {t.var("r"), x, t.var("a")});
                }},
        // b is set in the block (after the chain: still refused).
        Refusal{"ALeafDefinedInTheBlock",
                [](T& t, Oud* b) {
                    Var* v = t.var("b");
                    t.chain(b, kAdd, {t.var("a"), v, t.var("c"), t.var("d")}, t.var("r"));
                    t.gen(b, kMove, {v, T::ci(2)});
                }},
        Refusal{"AnInnerValueReadTwice",
                [](T& t, Oud* b) {
                    il::Std* s = t.valued(b, kAdd, t.var("a"), t.var("b"));
                    s->use_count = 2;
                    il::Std* u = t.valued(b, kAdd, s, t.var("c"));
                    t.gen(b, kAdd, {t.var("r"), u, t.var("d")});
                    t.gen(b, kMove, {t.var("q"), s});
                }},
        Refusal{"ALeafOfAnotherOperation",
                [](T& t, Oud* b) {
                    il::Std* s = t.valued(b, kSub, t.var("a"), t.var("b"));
                    t.chain(b, kAdd, {s, t.var("c"), t.var("d"), t.var("e")}, t.var("r"));
                }},
        Refusal{"AStoreBetweenTheReads",
                [](T& t, Oud* b) {
                    il::Std* s = t.valued(b, kAdd, t.var("a"), t.var("b"));
                    il::Lgs* r = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, t.var("m"), 0, nullptr, nullptr,
                                              nullptr, nullptr, nullptr);
                    t.gen(b, kStore, {r, T::ci(1)});
                    il::Std* u = t.valued(b, kAdd, s, t.var("c"));
                    t.gen(b, kAdd, {t.var("r"), u, t.var("d")});
                }},
        Refusal{"ALeafOfAnotherType",
                [](T& t, Oud* b) {
                    t.chain(b, kAdd, {t.var("a"), t.var("b"), t.var("w", nullptr, il::type::kI8), t.var("d")},
                            t.var("r"));
                }},
        Refusal{"AComplexProduct",
                [](T& t, Oud* b) {
                    const il::ValueTypeCode z = il::type::kC8;
                    t.chain(b, kMult, {t.var("a", nullptr, z), t.var("b", nullptr, z), t.var("c", nullptr, z)},
                            t.var("r", nullptr, z), z);
                }}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rzq::opt
