// DIV and MOD.
#include <gtest/gtest.h>

#include <climits>

#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_test_eval.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;
using testing::WordMachine;

constexpr int kDivIl = 12, kModIl = 13;

class IeDivideTest : public IeTest {
protected:
    void prepare(bool split = false, int level = 0) {
        options_.optimization_level = static_cast<std::uint8_t>(level);
        prepare_phase_with_unit();
        ie_settings().split = split;
        b_ = block();
    }
    std::string run(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b) {
        expand(b_, gen(b_, opcode, type, d, a, b));
        return text();
    }
    std::string text() const {
        std::string out;
        for (const Oud* o = b_; o; o = static_cast<const Oud*>(o->link)) out += listing(o);
        return out;
    }
    // The value of the expansion of x op constant on a 32-bit machine.
    std::int32_t evaluate(int opcode, ValueTypeCode type, std::int32_t x, std::int32_t divisor) {
        prepare();
        Record* v = IE_CreateTemp(type);
        Record* d = IE_CreateTemp(type);
        run(opcode, type, d, v,
            il::make_il_constant(type, divisor < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(divisor)));
        WordMachine machine;
        machine.set(v, x);
        EXPECT_TRUE(machine.run(b_)) << text();
        return machine.get(d);
    }
    il::Gen* find(const std::string& name, int nth = 1) const {
        for (const Oud* o = b_; o; o = static_cast<const Oud*>(o->link))
            for (Record* r = o->begin; r && r->kind == il::kind::kGen; r = r->link)
                if (il::opcode_property_table[static_cast<il::Gen*>(r)->opcode].name == name && --nth == 0)
                    return static_cast<il::Gen*>(r);
        return nullptr;
    }
    Cnt* i8(std::int64_t v) { return IE_IntConstant(kI8, v); }
    Oud* b_ = nullptr;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(IeDivideTest, DivisionByEightIsShiftsWithASignCorrection) {
    prepare();
    std::string t = run(kDivIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(8));
    EXPECT_EQ(t, "sid -\nsra i4 std,std,#31\nand i4 std,std,#7\nadd i4 std,std,std\nsra i4 std,std,#3\nefu\n");
    prepare();
    t = run(kDivIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(2));
    EXPECT_EQ(t, "sid -\nsra i4 std,std,#31\nsub i4 std,std,std\nsra i4 std,std,#1\nefu\n");
}

TEST_F(IeDivideTest, PowerOfTwoQuotientsTruncateTowardZero) {
    const std::int32_t divisors[] = {2, 4, 8, 1024, 1 << 30, -2, -4, -8, -1024, -1, 1};
    const std::int32_t dividends[] = {0, 1, -1, 3, -3, 7, -7, 9, -9, 1000001, -1000001, INT_MAX, INT_MIN + 1};
    for (std::int32_t y : divisors) {
        for (std::int32_t x : dividends) {
            SCOPED_TRACE(std::to_string(x) + " / " + std::to_string(y));
            EXPECT_EQ(evaluate(kDivIl, kI4, x, y), x / y);
            EXPECT_EQ(evaluate(kModIl, kI4, x, y), x % y);
        }
    }
    // INTEGER(2) divides in INTEGER(4) and narrows.
    EXPECT_EQ(evaluate(kDivIl, kI2, -9, 4), -2);
    EXPECT_EQ(evaluate(kModIl, kI2, -9, 4), -1);
}

TEST_F(IeDivideTest, NegationAndMoveForMinusOneAndOne) {
    prepare();
    EXPECT_EQ(run(kDivIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(-1)), "sid -\numin i4 std,std,-\nefu\n");
    prepare();
    EXPECT_EQ(run(kDivIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(1)), "sid -\nmove i4 std,std\nefu\n");
    for (ValueTypeCode type : {kI1, kI2, kI4, kU4}) {
        prepare();
        std::string t = run(kModIl, type, IE_CreateTemp(type), IE_CreateTemp(type), il::one_constant(type));
        EXPECT_EQ(t, std::string("sid -\nmove ") + il::type_property_table[type].name + " std,#0\nefu\n");
    }
    prepare();
    EXPECT_EQ(run(kModIl, kI2, IE_CreateTemp(kI2), IE_CreateTemp(kI2), il::make_il_constant(kI2, 0, 0xffff)),
              "sid -\nmove i2 std,#0\nefu\n");
}

TEST_F(IeDivideTest, OtherDivisorsUseTheMachineDivide) {
    prepare();
    std::string t = run(kDivIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(3));
    EXPECT_EQ(t, "sid -\nmove i4 std,#3\ndivmod i4 ctd,std,std,-\nmove i4 std,std\nefu\n");
    // INTEGER(2) divides in its own type, INTEGER(1) in INTEGER(4).
    prepare();
    t = run(kDivIl, kI2, IE_CreateTemp(kI2), IE_CreateTemp(kI2), IE_CreateTemp(kI2));
    EXPECT_TRUE(contains(t, "divmod i2 ctd,std,std,-\n")) << t;
    prepare();
    t = run(kDivIl, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), IE_CreateTemp(kI1));
    EXPECT_TRUE(contains(t, "divmod i4 ctd,std,std,-\nconv i4 std,std,ted\n")) << t;
    // The remainder is the pair's second part; INTEGER(2) through INTEGER(4).
    prepare();
    t = run(kModIl, kI2, IE_CreateTemp(kI2), IE_CreateTemp(kI2), IE_CreateTemp(kI2));
    EXPECT_TRUE(contains(t, "divmod i4 ctd,std,std,-\nconv i4 std,std,ted\n")) << t;
    auto* pair = static_cast<Ctd*>(find("divmod")->operand(1));
    EXPECT_EQ(find("conv", 3)->operand(2), pair->second) << t;
}

TEST_F(IeDivideTest, SplitEightByteDivisionAndRemainderCallTheRunTime) {
    prepare(true);
    std::string t = run(kDivIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i8(8));
    EXPECT_TRUE(contains(t, "call i8 ctd,ind,aad\n")) << t;
    EXPECT_EQ(t.find("load u4"), std::string::npos) << t;
    EXPECT_EQ(t.find("sra"), std::string::npos) << t;
    prepare(true);
    t = run(kModIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_TRUE(contains(t, "call i8 ctd,ind,aad\n")) << t;
    // f_ajdj and f_modj read their operands through pointers.
    EXPECT_EQ(t.find("load u4"), std::string::npos) << t;
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(346))->key, 346u);
    // With the letter h off a constant power of two divides by shifts on the halves.
    ie_switches().h = 0;
    prepare(true);
    t = run(kDivIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i8(4));
    EXPECT_EQ(t.find("call"), std::string::npos) << t;
    EXPECT_TRUE(contains(t, "sra i4")) << t;
    ie_switches().h = 1;
    prepare(true);
    EXPECT_DEATH(run(kDivIl, kU8, IE_CreateTemp(kU8), IE_CreateTemp(kU8), IE_CreateTemp(kU8)), "0x84\\(49\\) in ie");
    EXPECT_DEATH(run(kModIl, kU8, IE_CreateTemp(kU8), IE_CreateTemp(kU8), IE_CreateTemp(kU8)), "0x84\\(83\\) in ie");
}

TEST_F(IeDivideTest, UnsignedForms) {
    prepare();
    std::string t = run(kDivIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), il::make_il_constant(kU4, 0, 16));
    EXPECT_EQ(t, "sid -\nsrl u4 std,std,#4\nefu\n");
    prepare();
    t = run(kModIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), il::make_il_constant(kU4, 0, 16));
    EXPECT_EQ(t, "sid -\nand u4 std,std,#15\nefu\n");
    // No general unsigned remainder; unsigned division only with "uinteger".
    prepare();
    EXPECT_DEATH(run(kModIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), il::make_il_constant(kU4, 0, 6)),
                 "0x84\\(9\\) in ie");
    EXPECT_DEATH(run(kDivIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), il::make_il_constant(kU4, 0, 6)),
                 "0x84\\(10\\) in ie");
    ie_switches().uinteger = 1;
    prepare();
    t = run(kDivIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), il::make_il_constant(kU4, 0, 6));
    EXPECT_TRUE(contains(t, "divmod u4 ctd,std,std,-\n")) << t;
    EXPECT_DEATH(run(kDivIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kC8), IE_CreateTemp(kC8)), "0x84\\(83\\) in ie");
}

TEST_F(IeDivideTest, RealDivisionAndTheGuard) {
    prepare();
    std::string t = run(kDivIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_EQ(t, "sid -\ndiv r8 std,std,std\nefu\n");
    prepare();
    t = run(kDivIl, kR16, variable(kR16, 2, -16), variable(kR16, 2, -32), variable(kR16, 2, -48));
    EXPECT_TRUE(contains(t, "call r16")) << t;
    // The guard: the divide when the flag is 1, else a call of __fdiv.
    prepare();
    Var* flag = il::add_pud_var(&unit_, il::type_descriptor(kI4), "__fdivflag");
    flag->type = kI4;
    flag->alignment = 4;
    flag->area_kind = 7;
    flag->attribute_byte |= il::var_attribute::kAllocated;
    ie_fdiv_guard = true;
    t = run(kDivIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    ie_fdiv_guard = false;
    EXPECT_TRUE(contains(t,
                         "cmp i1 prg,std,#1\nbnecc i1 oud,prg\nefu\nsid -\ndiv r8 std,std,std\ngoto oud\nefu\n"
                         "sid -\ncall r8 std,ind,aad\n"))
        << t;
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(672))->key, 672u);
}

TEST_F(IeDivideTest, RemainderByAVariableWithTheModSwitch) {
    ie_switches().mod = 1;
    prepare(false, 1);
    Record* x = IE_CreateTemp(kI4);
    Record* y = IE_CreateTemp(kI4);
    std::string t = run(kModIl, kI4, IE_CreateTemp(kI4), x, y);
    // Two tests lead to the machine divide; the masked path keeps the dividend's sign.
    EXPECT_TRUE(contains(t, "beqcc")) << t;
    EXPECT_TRUE(contains(t, "bnecc")) << t;
    EXPECT_TRUE(contains(t, "divmod i4")) << t;
    EXPECT_TRUE(contains(t, "conv i4 ctd,std,ted\n")) << t;
    EXPECT_EQ(find("bnecc")->operand(1), find("beqcc")->operand(1)) << t;
    ie_switches().mod = 0;
    ie_switches().mod2 = 1;
    prepare(false, 1);
    t = run(kModIl, kI4, IE_CreateTemp(kI4), x, y);
    EXPECT_TRUE(contains(t, "cmp i4 prg,std,#2\nbnecc")) << t;
}

TEST_F(IeDivideTest, RemainderByAVariableComputesTheFortranMod) {
    const std::int32_t divisors[] = {8, 6, 1, 2, 3, 16, -8, -6, 1 << 30};
    const std::int32_t dividends[] = {0, 7, -7, 13, -13, -16, 16, 1000001, -1000001};
    for (int form = 0; form < 3; ++form) {
        ie_switches().mod = form == 1;
        ie_switches().mod2 = form == 2;
        for (std::int32_t y : divisors) {
            for (std::int32_t x : dividends) {
                SCOPED_TRACE(std::to_string(form) + ": " + std::to_string(x) + " mod " + std::to_string(y));
                prepare(false, 1);
                Record* vx = IE_CreateTemp(kI4);
                Record* vy = IE_CreateTemp(kI4);
                Record* d = IE_CreateTemp(kI4);
                run(kModIl, kI4, d, vx, vy);
                WordMachine machine;
                machine.set(vx, x);
                machine.set(vy, y);
                ASSERT_TRUE(machine.run(b_)) << text();
                EXPECT_EQ(machine.get(d), x % y) << text();
            }
        }
    }
}

TEST_F(IeDivideTest, PowersOfTwoAndSigns) {
    prepare();
    EXPECT_EQ(IE_PowerOfTwo(i4(1)), 1);
    EXPECT_EQ(IE_PowerOfTwo(i4(8)), 4);
    EXPECT_EQ(IE_PowerOfTwo(i4(6)), 0);
    EXPECT_EQ(IE_PowerOfTwo(il::make_il_constant(kU4, 0, 0x80000000u)), 32);
    EXPECT_EQ(IE_PowerOfTwo(i8(std::int64_t{1} << 40)), 41);
    EXPECT_EQ(IE_PowerOfTwo(il::make_il_constant(kI8, 1, 1)), 0);
    EXPECT_EQ(IE_NegPowerOfTwo(i4(-16)), 5);
    EXPECT_EQ(IE_NegPowerOfTwo(i8(-(std::int64_t{1} << 33))), 34);
    EXPECT_EQ(IE_isPositive(i4(0)), 1);
    EXPECT_EQ(IE_isPositive(i4(-3)), 0);
    EXPECT_FALSE(IE_value_failed);
    EXPECT_EQ(IE_isPositive(i8(-(std::int64_t{1} << 40))), 0);
    EXPECT_EQ(IE_isPositive(il::make_il_constant(kU4, 0, 0xffffffffu)), 1);
    double minus = -2.5;
    EXPECT_EQ(IE_isPositive(il::make_r8_constant(&minus)), 0);
    EXPECT_EQ(IE_isPositive(il::zero_constant(kR8)), 1);
    EXPECT_EQ(IE_isPositive(IE_CreateTemp(kI4)), 0);
    EXPECT_TRUE(IE_value_failed);
}

}  // namespace
}  // namespace rzq::back::ie
