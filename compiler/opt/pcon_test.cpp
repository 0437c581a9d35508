#include "opt/pcon.h"

#include <gtest/gtest.h>

#include <cstring>

#include "il/constant_fold.h"
#include "opt/opt_messages.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;
namespace ty = il::type;
using testing::OptTest;

constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kAbs = 16, kSign = 19, kMax = 21, kMin = 22,
              kNlt = 26, kSqrt = 30, kShftll = 32, kShftrl = 33, kShftla = 35, kConv = 43, kAnd = 48, kOr = 49,
              kExor = 50, kNot = 51, kLt = 56, kLe = 57, kCallpe = 96, kUmin = 218;

class PconTest : public OptTest {
protected:
    using ValueTypeCode = il::ValueTypeCode;
    Cnt* i4(std::int32_t v) { return il::make_il_constant(ty::kI4, 0, static_cast<std::uint32_t>(v)); }
    Cnt* i8(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        return il::make_il_constant(ty::kI8, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    }
    Cnt* r4(float v) { return il::make_r4_constant(&v); }
    Cnt* r8(double v) { return il::make_r8_constant(&v); }
    Cnt* r16_one() { return il::one_constant(ty::kR16); }

    // A gen writing a new STD of `result_type` (the gen's type by default).
    Gen* op(int opcode, ValueTypeCode type, Record* a, Record* b = nullptr, ValueTypeCode result_type = ty::kNone) {
        if (!block_) block_ = block();
        il::Std* s = il::new_std(result_type ? result_type : type);
        Gen* g = gen(block_, opcode, {s, a, b}, type);
        s->link = g;
        return g;
    }
    struct Folded {
        int done = 0;
        GenTemplate t;
    };
    Folded fold(Gen* g, Record* region = nullptr) {
        Folded f;
        MP_pcon_fold_gen(region, g, &f.done, &f.t);
        return f;
    }
    Record* region() { return reinterpret_cast<Record*>(block_ ? block_ : (block_ = block())); }

    Oud* block_ = nullptr;
};

TEST_F(PconTest, RulesGiveTheirReplacementOrLeaveTheGen) {
    il::Var* x = var("x");
    il::Var* x8 = var("x8", nullptr, ty::kI8);
    il::Var* xr = var("xr", nullptr, ty::kR4);
    il::Var* xd = var("xd", nullptr, ty::kR8);
    il::Var* xu = var("xu", nullptr, ty::kU4);
    struct Case {
        const char* what;
        Gen* g;
        int opcode;  // 0: left alone
        Record* first;
        Record* second;
    };
    const Case cases[] = {
        {"2+3", op(kAdd, ty::kI4, i4(2), i4(3)), kMove, i4(5), nullptr},
        {"x+0", op(kAdd, ty::kI4, x, i4(0)), kMove, x, nullptr},
        {"0+x", op(kAdd, ty::kI4, i4(0), x), kMove, x, nullptr},
        {"overflow", op(kAdd, ty::kI4, i4(0x7fffffff), i4(1)), 0, nullptr, nullptr},
        {"x-x", op(kSub, ty::kI4, x, x), kMove, i4(0), nullptr},
        {"real x-x", op(kSub, ty::kR4, xr, xr), 0, nullptr, nullptr},
        {"real x+0.0", op(kAdd, ty::kR4, xr, r4(0.0f)), 0, nullptr, nullptr},
        {"real x+(-0.0)", op(kAdd, ty::kR4, xr, r4(-0.0f)), kMove, xr, nullptr},
        {"real x-0.0", op(kSub, ty::kR4, xr, r4(0.0f)), kMove, xr, nullptr},
        {"real x-(-0.0)", op(kSub, ty::kR4, xr, r4(-0.0f)), 0, nullptr, nullptr},
        {"real8 x-(-0.0)", op(kSub, ty::kR8, xd, r8(-0.0)), 0, nullptr, nullptr},
        {"x*0", op(kMult, ty::kI4, x, i4(0)), kMove, i4(0), nullptr},
        {"real x*0", op(kMult, ty::kR4, xr, r4(0.0f)), 0, nullptr, nullptr},
        {"real x*1", op(kMult, ty::kR4, r4(1.0f), xr), 0, nullptr, nullptr},
        {"x*(-1)", op(kMult, ty::kI4, x, i4(-1)), kSub, i4(0), x},
        {"i8 x*(-1)", op(kMult, ty::kI8, x8, i8(-1)), 0, nullptr, nullptr},
        {"x/1", op(kDiv, ty::kI4, x, i4(1)), kMove, x, nullptr},
        {"7/0", op(kDiv, ty::kI4, i4(7), i4(0)), 0, nullptr, nullptr},
        {"x/(-1)", op(kDiv, ty::kI4, x, i4(-1)), kSub, i4(0), x},
        {"x/4.0", op(kDiv, ty::kR4, xr, r4(4.0f)), kMult, xr, r4(0.25f)},
        {"x/0.5", op(kDiv, ty::kR4, xr, r4(0.5f)), kMult, xr, r4(2.0f)},
        {"x/3.0", op(kDiv, ty::kR4, xr, r4(3.0f)), 0, nullptr, nullptr},
        {"x/4.0d0", op(kDiv, ty::kR8, xd, r8(4.0)), 0, nullptr, nullptr},
        {"x/0.0", op(kDiv, ty::kR4, xr, r4(0.0f)), 0, nullptr, nullptr},
        // A REAL subtraction from zero is the negation.
        {"real 0.0-0.0", op(kSub, ty::kR4, r4(0.0f), r4(0.0f)), kMove, r4(-0.0f), nullptr},
        {"real 0.0-(-0.0)", op(kSub, ty::kR4, r4(0.0f), r4(-0.0f)), kMove, r4(0.0f), nullptr},
        {"real 0.0-2.0", op(kSub, ty::kR4, r4(0.0f), r4(2.0f)), kMove, r4(-2.0f), nullptr},
        {"2<3", op(kLt, ty::kI4, i4(2), i4(3), ty::kL4), kMove, il::make_il_constant(ty::kL4, 0, 1), nullptr},
        {"x<=x", op(kLe, ty::kI4, x, x, ty::kL4), kMove, il::make_il_constant(ty::kL4, 0, 1), nullptr},
        {"real16 1<1", op(kLt, ty::kR16, r16_one(), r16_one(), ty::kL4), 0, nullptr, nullptr},
        {"i8 nlt", op(kNlt, ty::kI8, i8(1), i8(2), ty::kL4), 0, nullptr, nullptr},
        {"i4 nlt", op(kNlt, ty::kI4, i4(1), i4(2), ty::kL4), kMove, il::make_il_constant(ty::kL4, 0, 0), nullptr},
        {"max 3,5", op(kMax, ty::kI4, i4(3), i4(5)), kMove, i4(5), nullptr},
        {"min 3,5", op(kMin, ty::kI4, i4(3), i4(5)), kMove, i4(3), nullptr},
        {"max x,x", op(kMax, ty::kI4, x, x), kMove, x, nullptr},
        {"max 0,u", op(kMax, ty::kU4, il::make_il_constant(ty::kU4, 0, 0), xu), kMove, xu, nullptr},
        {"shftll x,0", op(kShftll, ty::kI4, x, i4(0)), kMove, x, nullptr},
        {"i8 shftll x,0", op(kShftll, ty::kI8, x8, i4(0)), 0, nullptr, nullptr},
        {"i8 shftrl x,0", op(kShftrl, ty::kI8, x8, i4(0)), kMove, x8, nullptr},
        {"shftla 3,2", op(kShftla, ty::kI4, i4(3), i4(2)), kMove, i4(12), nullptr},
        {"and x,x", op(kAnd, ty::kI4, x, x), kMove, x, nullptr},
        {"and x,-1", op(kAnd, ty::kI4, x, i4(-1)), kMove, x, nullptr},
        {"and 0,x", op(kAnd, ty::kI4, i4(0), x), kMove, i4(0), nullptr},
        {"or x,0", op(kOr, ty::kI4, x, i4(0)), kMove, x, nullptr},
        {"or 6,3", op(kOr, ty::kI4, i4(6), i4(3)), kMove, i4(7), nullptr},
        {"exor x,x", op(kExor, ty::kI4, x, x), kMove, i4(0), nullptr},
        {"not 0", op(kNot, ty::kI4, i4(0)), kMove, i4(-1), nullptr},
        {"conv", op(kConv, ty::kI4, x, il::type_descriptor(ty::kI8), ty::kI8), 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const Folded f = fold(c.g);
        EXPECT_EQ(f.done, c.opcode != 0) << c.what;
        if (!f.done || !c.opcode) continue;
        EXPECT_EQ(f.t.opcode, c.opcode) << c.what;
        EXPECT_EQ(f.t.operands[0], c.g->operand(1)) << c.what;
        EXPECT_EQ(f.t.operands[1], c.first) << c.what;
        EXPECT_EQ(f.t.operands[2], c.second) << c.what;
    }
}

TEST_F(PconTest, ConstantsOfAbsSignSqrtAndNegationBecomeMovesInPlace) {
    struct Case {
        const char* what;
        Gen* g;
        Record* value;  // null: left alone
    };
    const Case cases[] = {
        {"abs -3", op(kAbs, ty::kI4, i4(-3)), i4(3)},
        {"abs 4", op(kAbs, ty::kI4, i4(4)), i4(4)},
        {"abs -0.0", op(kAbs, ty::kR4, r4(-0.0f)), r4(0.0f)},
        {"abs min", op(kAbs, ty::kI4, i4(INT32_MIN)), nullptr},
        {"sign(-2, 3)", op(kSign, ty::kI4, i4(-2), i4(3)), i4(-3)},
        {"sign(0, -3)", op(kSign, ty::kI4, i4(0), i4(-3)), i4(3)},
        {"sign(5, 3)", op(kSign, ty::kI4, i4(5), i4(3)), i4(3)},
        {"sign i4,i8", op(kSign, ty::kI8, i4(5), i8(3)), nullptr},
        {"sqrt 4", op(kSqrt, ty::kR8, r8(4.0)), r8(2.0)},
        {"sqrt -1", op(kSqrt, ty::kR4, r4(-1.0f)), nullptr},
        {"umin 5", op(kUmin, ty::kI4, i4(5)), i4(-5)},
    };
    for (const Case& c : cases) {
        const int before = c.g->opcode;
        EXPECT_EQ(fold(c.g).done, 0) << c.what;
        if (!c.value) {
            EXPECT_EQ(c.g->opcode, before) << c.what;
            continue;
        }
        EXPECT_EQ(c.g->opcode, kMove) << c.what;
        EXPECT_EQ(c.g->operand(2), c.value) << c.what;
    }
}

TEST_F(PconTest, ValueChangingRewritesNeedTheirPermissions) {
    il::Var* xr = var("xr", nullptr, ty::kR4);
    options_.eval = 1;
    Gen* third = op(kDiv, ty::kR4, xr, r4(3.0f));
    // Without a region there is no EVAL permission.
    EXPECT_EQ(fold(third).done, 0);
    const int counted = MP_optimization_count();
    const Folded f = fold(third, region());
    ASSERT_EQ(f.done, 1);
    EXPECT_EQ(f.t.opcode, kMult);
    EXPECT_EQ(f.t.operands[2], r4(1.0f / 3.0f));
    EXPECT_EQ(MP_optimization_count(), counted + 1);
    // The exact reciprocal counts nothing.
    EXPECT_EQ(fold(op(kDiv, ty::kR4, xr, r4(8.0f)), region()).done, 1);
    EXPECT_EQ(MP_optimization_count(), counted + 1);
    // Mask bit 0x2000: no reciprocal at all.
    mpa_switches().mpa_unit_mask = 0x2000;
    EXPECT_EQ(fold(op(kDiv, ty::kR4, xr, r4(4.0f))).done, 0);
    // The PCON switch lets REAL x*0 and x-x fold.
    mpa_switches().mpa_unit_mask = 0;
    mpa_switches().pcon_switch = 1;
    EXPECT_EQ(fold(op(kMult, ty::kR4, xr, r4(0.0f))).t.operands[1], r4(0.0f));
    EXPECT_EQ(fold(op(kSub, ty::kR4, xr, xr)).t.operands[1], r4(0.0f));
}

TEST_F(PconTest, EntryConditionsLeaveTheGenAlone) {
    il::Var* xr = var("xr", nullptr, ty::kR4);
    Gen* sum = op(kAdd, ty::kI4, i4(1), i4(2));
    Gen* real = op(kAdd, ty::kR4, r4(1.0f), r4(2.0f));
    sum->flags |= kGenNoPcon;
    EXPECT_EQ(fold(sum).done, 0);
    sum->flags = 0;
    mpa_switches().mpa_unit_mask = 0x1;
    EXPECT_EQ(fold(sum).done, 0);
    mpa_switches().mpa_unit_mask = 0;
    mpa_switches().lap = 1;
    EXPECT_EQ(fold(real).done, 0);
    EXPECT_EQ(fold(sum).done, 1);
    (void)xr;
}

TEST_F(PconTest, PowerCallsFoldTheirArguments) {
    il::Var* x = var("x");
    auto call = [&](int routine, Record* base, Record* exponent) {
        auto* list = static_cast<il::Esd*>(il::alloc_perm(sizeof(il::Esd) + 2 * sizeof(il::EsdEntry)));
        *list = il::Esd{};
        list->kind = il::kind::kEsd;
        list->argument_count = 2;
        list->entries()[0] = {il::esd_entry::kReference, {}, 0, base};
        list->entries()[1] = {il::esd_entry::kReference, {}, 0, exponent};
        return op(kCallpe, ty::kI4, il::find_or_insert_ind(routine), list);
    };
    struct Case {
        const char* what;
        Gen* g;
        Record* value;
    };
    const Case cases[] = {
        {"2**10", call(303, i4(2), i4(10)), i4(1024)},
        {"x**1", call(303, x, i4(1)), x},
        {"1**x", call(303, i4(1), x), i4(1)},
        {"x**2", call(303, x, i4(2)), nullptr},
        {"not a power routine", call(72, i4(2), i4(10)), nullptr},
    };
    for (const Case& c : cases) {
        const Folded f = fold(c.g);
        EXPECT_EQ(f.done, c.value != nullptr) << c.what;
        if (f.done) {
            EXPECT_EQ(f.t.opcode, kMove) << c.what;
            EXPECT_EQ(f.t.operands[1], c.value) << c.what;
        }
    }
}

TEST_F(PconTest, TheUnitPassRewritesGensAndKeepsUseCounts) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    Oud* b = block();
    block_ = b;
    Gen* load = op(kMove, ty::kI4, x);
    auto* t = static_cast<il::Std*>(load->operand(1));
    Gen* neg = op(kMult, ty::kI4, t, i4(-1));
    auto* u = static_cast<il::Std*>(neg->operand(1));
    Gen* same = op(kSub, ty::kI4, u, u);
    gen(b, kMove, {y, same->operand(1)});
    t->use_count = 1;
    u->use_count = 2;
    static_cast<il::Std*>(same->operand(1))->use_count = 1;
    MP_pass_tag() = "CMCC";
    MP_pcon(&unit_);
    EXPECT_STREQ(MP_pass_tag(), "CMCC");
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, kMove, kSub, kMove, kMove, 177}));
    EXPECT_EQ(t->use_count, 1);  // read by the negation now
    EXPECT_EQ(u->use_count, 0);
    EXPECT_EQ(u->definition()->operand(2), i4(0));
    EXPECT_EQ(u->definition()->operand(3), t);
}

TEST_F(PconTest, SimplifyBinaryAppliesTheArithmeticRows) {
    il::Var* x = var("x");
    il::Var* xr = var("xr", nullptr, ty::kR4);
    struct Case {
        Record* a;
        Record* b;
        int code;
        il::ValueTypeCode type;
        Record* result;
    };
    const Case cases[] = {
        {x, i4(0), il::fold_code::kAdd, ty::kI4, x},
        {i4(4), i4(5), il::fold_code::kMultiply, ty::kI4, i4(20)},
        {x, i4(-1), il::fold_code::kMultiply, ty::kI4, nullptr},  // no negation here
        {xr, r4(4.0f), il::fold_code::kDivide, ty::kR4, nullptr},  // nor a reciprocal
        {i4(3), i4(2), il::fold_code::kPower, ty::kI4, i4(9)},
        {x, i4(1), il::fold_code::kPower, ty::kI4, x},
        {x, x, il::fold_code::kSubtract, ty::kI4, i4(0)},
    };
    for (const Case& c : cases) {
        int done = -1;
        Record* r = nullptr;
        MP_simplify_binary(c.a, c.b, c.code, c.type, &done, &r);
        EXPECT_EQ(done, c.result != nullptr) << c.code;
        EXPECT_EQ(r, c.result) << c.code;
    }
}

}  // namespace
}  // namespace rzq::opt
