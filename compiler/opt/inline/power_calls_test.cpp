#include "opt/inline/power_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "opt/cmcc.h"
#include "opt/gen_utils.h"
#include "opt/inline/complex_power.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;
using testing::OptTest;

constexpr int kLoad = 1, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kSqrt = 30, kComplx = 44, kCallpe = 96;

class PowerCallTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.eval = 1;
    }
    il::Aad* args(Record* x, Record* y) {
        il::Aad* list = il::new_aad(&unit_);
        auto* a = il::new_perm_record<il::Aae>(il::kind::kAae);
        auto* b = il::new_perm_record<il::Aae>(il::kind::kAae);
        a->value = x;
        b->value = y;
        a->link = b;
        list->words[0] = a;
        list->count = 2;
        return list;
    }
    // result = x ** y by the routine of the code, in a block of its own.
    Gen* power(Oud* b, int code, Record* result, Record* x, Record* y) {
        return gen(b, kCallpe, {result, il::find_or_add_ind(static_cast<std::uint32_t>(code)), args(x, y)},
                   result->type);
    }
    static Cnt* r4(float v) { return il::make_r4_constant(&v); }
    static Cnt* r8(double v) { return il::make_r8_constant(&v); }
    std::vector<int> ops(Oud* b) {
        std::vector<int> out;
        for (Record* r = b->begin->link; r && r != b->end; r = r->link) out.push_back(static_cast<Gen*>(r)->opcode);
        return out;
    }
    // A real base loaded into an STD in the block.
    il::Std* loaded(Oud* b, il::ValueTypeCode t) {
        il::Std* x = il::new_std(t);
        gen(b, kLoad, {x, var("x", nullptr, t)}, t);
        return x;
    }
    void run(Oud* b) {
        rebuild();
        MP_power_rewrite_block(b);
    }
};

struct HalfCase {
    const char* name;
    double exponent;
    il::ValueTypeCode type;
    std::vector<int> expected;  // after the load; {kCallpe} when the call stays
};

class PowerHalfTest : public PowerCallTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(PowerHalfTest, HalfIntegerExponentsBecomeMultiplicationsAndASquareRoot) {
    const HalfCase& c = GetParam();
    Oud* b = block();
    il::Std* x = loaded(b, c.type);
    il::Std* r = il::new_std(c.type);
    Cnt* y = c.type == il::type::kR8 ? r8(c.exponent) : r4(static_cast<float>(c.exponent));
    power(b, c.type == il::type::kR8 ? 316 : 315, r, x, y);
    run(b);
    std::vector<int> want{kLoad};
    want.insert(want.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(ops(b), want);
    if (c.expected != std::vector<int>{kCallpe}) {
        EXPECT_EQ(r->definition()->opcode, c.expected.back());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PowerHalfTest,
    ::testing::Values(HalfCase{"Half", 0.5, il::type::kR4, {kSqrt, kMove}},
                      HalfCase{"OneAndHalf", 1.5, il::type::kR4, {kSqrt, kMult}},
                      HalfCase{"FourAndHalf", 4.5, il::type::kR4, {kMult, kMult, kMult, kSqrt, kMult}},
                      HalfCase{"ThreeAndHalf", 3.5, il::type::kR4, {kMult, kMult, kSqrt, kMult}},
                      HalfCase{"NineAndHalfIsTheLast", 9.5, il::type::kR4,
                               {kMult, kMult, kMult, kMult, kMult, kMult, kMult, kMult, kSqrt, kMult}},
                      HalfCase{"TenAndHalfStays", 10.5, il::type::kR4, {kCallpe}},
                      HalfCase{"IntegralStays", 2.0, il::type::kR4, {kCallpe}},
                      HalfCase{"Double", 2.5, il::type::kR8, {kMult, kSqrt, kMult}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerCallTest, FourAndHalfMultipliesTwoSquaresAndTheRoot) {
    Oud* b = block();
    il::Std* x = loaded(b, il::type::kR4);
    il::Std* r = il::new_std(il::type::kR4);
    power(b, 315, r, x, r4(4.5f));
    run(b);
    std::vector<Gen*> g;
    for (Gen* p = MP_first_real_gen(b); p; p = MP_next_real_gen(p)) g.push_back(p);
    ASSERT_EQ(g.size(), 6u);
    g.insert(g.begin(), nullptr);  // the gens from 1
    EXPECT_EQ(g[2]->operand(2), x);  // x * x
    EXPECT_EQ(g[2]->operand(3), x);
    EXPECT_EQ(g[3]->operand(2), x);
    EXPECT_EQ(g[4]->operand(2), g[2]->operand(1));  // (x*x) * (x*x)
    EXPECT_EQ(g[4]->operand(3), g[3]->operand(1));
    EXPECT_EQ(g[5]->operand(2), x);                 // sqrt(x)
    EXPECT_EQ(g[6]->operand(1), r);
    EXPECT_EQ(g[6]->operand(2), g[4]->operand(1));
    EXPECT_EQ(g[6]->operand(3), g[5]->operand(1));
}

// Cases where the call must stay.
struct RefusalCase {
    const char* name;
    int code;
    bool eval;
    const char* letters;  // MPA letters
    bool integer_exponent;
};

class PowerRefusalTest : public PowerCallTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PowerRefusalTest, ThePowerStaysACall) {
    const RefusalCase& c = GetParam();
    options_.eval = c.eval ? 1 : 0;
    if (*c.letters) MPA_parse_options(c.letters);
    Oud* b = block();
    il::Std* x = loaded(b, il::type::kR4);
    Record* y = c.integer_exponent ? static_cast<Record*>(il::make_il_constant(il::type::kI4, 0, 4)) : r4(4.5f);
    power(b, c.code, il::new_std(il::type::kR4), x, y);
    run(b);
    EXPECT_EQ(ops(b), (std::vector<int>{kLoad, kCallpe}));
}

INSTANTIATE_TEST_SUITE_P(Table, PowerRefusalTest,
                         ::testing::Values(RefusalCase{"NoEval", 315, false, "", false},
                                           RefusalCase{"IntegerExponent", 305, true, "", true},
                                           RefusalCase{"LimitOne", 315, true, "hC1", false},
                                           RefusalCase{"SwitchOff", 315, true, "v4000", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerCallTest, SnipeStepRewritesUnlessItsSwitchIsSet) {
    for (bool skip : {false, true}) {
        reset_mpa_switches();
        if (skip) MPA_parse_options("v1000");
        unit_.first_block = unit_.last_block = nullptr;
        Oud* b = block();
        il::Std* x = loaded(b, il::type::kR4);
        power(b, 315, il::new_std(il::type::kR4), x, r4(0.5f));
        rebuild();
        snipe_power_rewrite() = MP_power_rewrite_block;
        MP_snipe_cse_unit();
        snipe_power_rewrite() = nullptr;
        std::vector<int> o = ops(b);
        EXPECT_EQ(std::count(o.begin(), o.end(), kCallpe), skip ? 1 : 0) << skip;
    }
}

// ---- complex powers --------------------------------------------------------------------

class ComplexPowerTest : public PowerCallTest {
protected:
    // x = (c, d) by a complx gen; result (s, t) = x ** y.
    Oud* setup(Record* y, int code = 318) {
        Oud* b = block();
        il::Std* c = il::new_std(il::type::kR4);
        il::Std* d = il::new_std(il::type::kR4);
        gen(b, kLoad, {c, var("c", nullptr, il::type::kR4)}, il::type::kR4);
        gen(b, kLoad, {d, var("d", nullptr, il::type::kR4)}, il::type::kR4);
        il::Std* xr = il::new_std(il::type::kR4);
        il::Std* xi = il::new_std(il::type::kR4);
        il::Ctd* x = il::new_ctd(il::type::kC8, xr, xi);
        Gen* f = gen(b, kComplx, {x, c, d}, il::type::kC8);
        xr->link = xi->link = f;
        result_ = il::new_ctd(il::type::kC8, il::new_std(il::type::kR4), il::new_std(il::type::kR4));
        power(b, code, result_, x, y);
        return b;
    }
    static Cnt* c8(float re, float im) { return il::make_c8_constant(&re, &im); }
    int arithmetic(Oud* b) {
        int n = 0;
        for (int op : ops(b)) n += op == kMult || op == kAdd || op == kSub || op == kMove;
        return n;
    }
    il::Ctd* result_ = nullptr;
};

struct ComplexCase {
    const char* name;
    float re, im;
    const char* letters;
    int gens;  // -1: the call stays
};

class ComplexPowerTableTest : public ComplexPowerTest, public ::testing::WithParamInterface<ComplexCase> {};

TEST_P(ComplexPowerTableTest, SmallIntegerPowersAreMultipliedOut) {
    const ComplexCase& c = GetParam();
    if (*c.letters) MPA_parse_options(c.letters);
    Oud* b = setup(c8(c.re, c.im));
    run(b);
    std::vector<int> o = ops(b);
    const bool call = std::count(o.begin(), o.end(), kCallpe) != 0;
    if (c.gens < 0) {
        EXPECT_TRUE(call);
        EXPECT_EQ(arithmetic(b), 0);
        return;
    }
    EXPECT_FALSE(call);
    EXPECT_EQ(arithmetic(b), c.gens);
    EXPECT_EQ(std::count(o.begin(), o.end(), kComplx), 0);  // its value died with the call
}

INSTANTIATE_TEST_SUITE_P(Table, ComplexPowerTableTest,
                         ::testing::Values(ComplexCase{"Zero", 0, 0, "", 2}, ComplexCase{"One", 1, 0, "", 2},
                                           ComplexCase{"Two", 2, 0, "", 6}, ComplexCase{"Three", 3, 0, "", 12},
                                           ComplexCase{"FourPaired", 4, 0, "", 12},
                                           ComplexCase{"FourLinear", 4, 0, "v10000", 18},
                                           ComplexCase{"Five", 5, 0, "", 18},
                                           ComplexCase{"SixStays", 6, 0, "", -1},
                                           ComplexCase{"SixWithLimitEight", 6, 0, "hB8", 18},
                                           ComplexCase{"ImaginaryExponentStays", 2, 1, "", -1},
                                           ComplexCase{"SwitchOff", 2, 0, "v2000", -1},
                                           ComplexCase{"NonIntegral", 2.5f, 0, "", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComplexPowerTest, ZeroPowerIsOneWithoutLookingAtTheBase) {
    Oud* b = setup(c8(0, 0));
    run(b);
    auto* s = static_cast<il::Std*>(result_->first);
    auto* t = static_cast<il::Std*>(result_->second);
    ASSERT_EQ(s->definition()->opcode, kMove);
    EXPECT_TRUE(il::constant_equals_one(static_cast<Cnt*>(s->definition()->operand(2))));
    EXPECT_TRUE(il::constant_equals_zero(static_cast<Cnt*>(t->definition()->operand(2))));
}

TEST_F(ComplexPowerTest, ASquareIsSixGensInTheirOrder) {
    Oud* b = setup(c8(2, 0));
    run(b);
    std::vector<int> o = ops(b);
    std::vector<int> tail(o.end() - 6, o.end());
    EXPECT_EQ(tail, (std::vector<int>{kMult, kMult, kSub, kMult, kMult, kAdd}));
    EXPECT_EQ(static_cast<il::Std*>(result_->first)->definition()->opcode, kSub);
    EXPECT_EQ(static_cast<il::Std*>(result_->second)->definition()->opcode, kAdd);
}

TEST_F(ComplexPowerTest, ARealExponentConstantAndAnIntegerOneCount) {
    for (Record* y : {static_cast<Record*>(r4(3.0f)), static_cast<Record*>(il::make_il_constant(il::type::kI8, 0, 3))}) {
        unit_.first_block = unit_.last_block = nullptr;
        Oud* b = setup(y, y->type == il::type::kI8 ? 331 : 318);
        run(b);
        EXPECT_EQ(arithmetic(b), 12);
    }
}

}  // namespace
}  // namespace rzq::opt
