// ADD, SUB, MULT (also by integer constants), ABS, DPROD, MAX and MIN.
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

constexpr int kMoveIl = 8, kAddIl = 9, kSubIl = 10, kMultIl = 11, kAbsIl = 16, kDprodIl = 20, kMaxIl = 21, kMinIl = 22;

class IeArithmeticTest : public IeTest {
protected:
    void prepare(bool split = false, int level = 0) {
        options_.optimization_level = static_cast<std::uint8_t>(level);
        prepare_phase_with_unit();
        ie_settings().split = split;
        b_ = block();
    }
    // Expands one IL gen of the type with a result and two sources.
    std::string run(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b = nullptr) {
        expand(b_, gen(b_, opcode, type, d, a, b));
        return text();
    }
    std::string text() const {
        std::string out;
        for (const Oud* o = b_; o; o = static_cast<const Oud*>(o->link)) out += listing(o);
        return out;
    }
    int blocks() const {
        int n = 0;
        for (const Oud* o = b_; o; o = static_cast<const Oud*>(o->link)) ++n;
        return n;
    }
    il::Gen* find(const std::string& name) const {
        for (const Oud* o = b_; o; o = static_cast<const Oud*>(o->link))
            for (Record* r = o->begin; r && r->kind == il::kind::kGen; r = r->link)
                if (il::opcode_property_table[static_cast<il::Gen*>(r)->opcode].name == name)
                    return static_cast<il::Gen*>(r);
        return nullptr;
    }
    Cnt* r8(double v) { return il::make_r8_constant(&v); }
    Cnt* i8(std::int64_t v) { return IE_IntConstant(kI8, v); }
    Oud* b_ = nullptr;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(IeArithmeticTest, IntegerAddInItsOwnTypeAndThroughTheComputeType) {
    prepare();
    Record* d = IE_CreateTemp(kI4);
    EXPECT_EQ(run(kAddIl, kI4, d, IE_CreateTemp(kI4), i4(7)), "sid -\nadd i4 std,std,#7\nefu\n");
    // INTEGER(2) with the letter w: one 4-byte add, then the extending move into the result.
    ie_switches().w = 1;
    prepare();
    std::string t = run(kAddIl, kI2, IE_CreateTemp(kI2), IE_CreateTemp(kI2), IE_CreateTemp(kI2));
    EXPECT_TRUE(contains(t, "add i4 std,std,std\nconv i4 std,std,ted\n")) << t;
    // Subtraction of pointers keeps the pointer type.
    prepare();
    t = run(kSubIl, kP4, IE_CreateTemp(kP4), IE_CreateTemp(kP4), IE_CreateTemp(kP4));
    EXPECT_TRUE(contains(t, "sub p4 std,std,std\n")) << t;
    EXPECT_DEATH(run(kAddIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kC8), IE_CreateTemp(kC8)), "0x84\\(36\\) in ie");
    EXPECT_DEATH(run(kSubIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kC8), IE_CreateTemp(kC8)), "0x84\\(37\\) in ie");
}

TEST_F(IeArithmeticTest, SplitAddIsALowAddAndAHighAddWithCarry) {
    prepare(true);
    Ctd* d = static_cast<Ctd*>(IE_CreateTemp(kI8));
    std::string t = run(kAddIl, kI8, d, IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_TRUE(contains(t, "add i4 ctd,std,std\naddwc i4 std,std,std,prg\n")) << t;
}

TEST_F(IeArithmeticTest, RealAddSubtractInRegistersAndQuadByRoutines) {
    struct Case {
        int opcode;
        ValueTypeCode type;
        const char* expected;
    } cases[] = {
        {kAddIl, kR4, "add r4 std,std,std\n"},
        {kAddIl, kR8, "add r8 std,std,std\n"},
        {kSubIl, kR10, "sub r10 std,std,std\n"},
        {kMultIl, kR8, "mult r8 std,std,std\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        prepare();
        std::string t = run(c.opcode, c.type, IE_CreateTemp(c.type), IE_CreateTemp(c.type), IE_CreateTemp(c.type));
        EXPECT_TRUE(contains(t, c.expected)) << t;
    }
    for (int opcode : {kAddIl, kSubIl, kMultIl}) {
        prepare();
        Var* d = variable(kR16, 2, -16);
        Var* a = variable(kR16, 2, -32);
        Var* b = variable(kR16, 2, -48);
        std::string t = run(opcode, kR16, d, a, b);
        EXPECT_TRUE(contains(t, "call r16 axd(0),ind,aad\n")) << t;
        EXPECT_EQ(t.find("add r16"), std::string::npos) << t;
    }
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(531))->key, 531u);
    EXPECT_DEATH(IE_GenRealAdd(kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(8\\) in ie");
    EXPECT_DEATH(IE_GenRealSub(kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(7\\) in ie");
}

TEST_F(IeArithmeticTest, ZeroMinusARealIsANegationWhileTheLetterUIsOn) {
    prepare();
    std::string t = run(kSubIl, kR8, IE_CreateTemp(kR8), il::zero_constant(kR8), IE_CreateTemp(kR8));
    EXPECT_EQ(t, "sid -\numin r8 std,std,-\nefu\n");
    ie_switches().u = 0;
    prepare();
    t = run(kSubIl, kR8, IE_CreateTemp(kR8), il::zero_constant(kR8), IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "sub r8 std,std,std\n")) << t;
}

TEST_F(IeArithmeticTest, RealTimesTwoIsAnAddAndTimesOneAMoveOnlyWithEval) {
    prepare();
    Record* x = IE_CreateTemp(kR8);
    std::string t = run(kMultIl, kR8, IE_CreateTemp(kR8), r8(2.0), x);
    EXPECT_EQ(t, "sid -\nadd r8 std,std,std\nefu\n");
    prepare();
    t = run(kMultIl, kR8, IE_CreateTemp(kR8), x, il::one_constant(kR8));
    EXPECT_TRUE(contains(t, "mult r8")) << t;
    options_.eval = 1;
    prepare(false, 1);
    t = run(kMultIl, kR8, IE_CreateTemp(kR8), x, il::one_constant(kR8));
    EXPECT_EQ(t, "sid -\nmove r8 std,std\nefu\n");
    prepare(false, 1);
    t = run(kAddIl, kR8, IE_CreateTemp(kR8), il::zero_constant(kR8), x);
    EXPECT_EQ(t, "sid -\nmove r8 std,std\nefu\n");
}

TEST_F(IeArithmeticTest, IntegerMultiplyForms) {
    prepare();
    std::string t = run(kMultIl, kI4, IE_CreateTemp(kI4), i4(1000), IE_CreateTemp(kI4));
    // An immediate multiplier is kept second.
    EXPECT_TRUE(contains(t, "mult i4 std,std,#1000\n")) << t;
    prepare();
    t = run(kMultIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(0));
    EXPECT_EQ(t, "sid -\nmove i4 std,#0\nefu\n");
    // INTEGER(1) is multiplied in INTEGER(4).
    prepare();
    t = run(kMultIl, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), IE_CreateTemp(kI1));
    EXPECT_TRUE(contains(t, "mult i4 std,std,std\nconv i4 std,std,ted\n")) << t;
    // Split INTEGER(8) calls the run time; unsigned INTEGER(8) has no routine.
    prepare(true);
    t = run(kMultIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_TRUE(contains(t, "call i8 ctd,ind,aad\n")) << t;
    EXPECT_EQ(t.find("mult"), std::string::npos) << t;
    // f_ajmj reads both operands through pointers: two addresses pushed, no words.
    EXPECT_TRUE(contains(t, "addr u4 std,bxd(-16)\npush u4 std\naddr u4 std,bxd(-8)\npush u4 std\ncall i8")) << t;
    EXPECT_EQ(t.find("load u4"), std::string::npos) << t;
    EXPECT_DEATH(run(kMultIl, kU8, IE_CreateTemp(kU8), IE_CreateTemp(kU8), IE_CreateTemp(kU8)), "0x84\\(72\\) in ie");
    EXPECT_DEATH(run(kMultIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kC8), IE_CreateTemp(kC8)), "0x84\\(17\\) in ie");
}

TEST_F(IeArithmeticTest, MultiplyByTenIsAShiftAndTwoAdds) {
    prepare();
    EXPECT_EQ(IE_ConstantCost(i4(10)), 3);
    Record* x = IE_CreateTemp(kI4);
    std::string t = run(kMultIl, kI4, IE_CreateTemp(kI4), x, i4(10));
    EXPECT_EQ(t, "sid -\nsll i4 std,std,#2\nadd i4 std,std,std\nadd i4 std,std,std\nmove i4 std,std\nefu\n");
}

TEST_F(IeArithmeticTest, ProductsBuiltFromShiftsAndAddsAreExact) {
    const std::int32_t multipliers[] = {1,  -1, 2,   3,    5,      6,       7,       9,          10,
                                        11, 15, 23,  45,   100,    127,     1000,    12345,      -3,
                                        -7, -9, -10, -100, -12345, INT_MAX, INT_MIN, 0x55555555, -0x55555555};
    const std::int32_t inputs[] = {0, 1, -1, 7, -13, 123456, INT_MAX, INT_MIN};
    for (std::int32_t m : multipliers) {
        SCOPED_TRACE(m);
        prepare();
        start(b_, gen(b_, kMoveIl, kI4, nullptr, nullptr));
        Record* x = IE_CreateTemp(kI4);
        Record* d = IE_CreateTemp(kI4);
        IE_MultiplyByConstant(kI4, d, x, i4(m));
        for (std::int32_t v : inputs) {
            WordMachine machine;
            machine.set(x, v);
            ASSERT_TRUE(machine.run(b_));
            EXPECT_EQ(static_cast<std::uint32_t>(machine.get(d)),
                      static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(m))
                << v << "\n"
                << text();
        }
    }
}

TEST_F(IeArithmeticTest, SplitMultiplyByAConstantWithTheLetterHOff) {
    ie_switches().h = 0;
    prepare(true);
    // A cheap multiplier is built on the halves; a dearer one calls the run time.
    std::string t = run(kMultIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i8(2));
    EXPECT_TRUE(contains(t, "add i4 ctd,std,std\naddwc i4 std,std,std,prg\n")) << t;
    EXPECT_EQ(t.find("call"), std::string::npos) << t;
    prepare(true);
    t = run(kMultIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i8(3));
    EXPECT_TRUE(contains(t, "call i8 ctd,ind,aad\n")) << t;
}

TEST_F(IeArithmeticTest, TheMultiplyInstructionLimit) {
    prepare();
    // The default limit of this target (code 32) is 4.
    EXPECT_FALSE(IE_UseMultiplyInstruction(i4(10)));
    EXPECT_TRUE(IE_UseMultiplyInstruction(i4(12345)));
    EXPECT_TRUE(IE_UseMultiplyInstruction(IE_CreateTemp(kI4)));
    // 'm' without digits reads as -1: every immediate multiplier uses the instruction.
    ie_switches().m_value = 255;
    EXPECT_TRUE(IE_UseMultiplyInstruction(i4(3)));
    // Target code 1: limit 0.
    reset_ie_switches();
    options_.target_processor[1] = 1;
    prepare();
    EXPECT_TRUE(IE_UseMultiplyInstruction(i4(2)));
    EXPECT_EQ(IE_MinConstantCost(i4(-1)), 1);
    EXPECT_EQ(IE_ConstantCost(i4(1)), 0);
}

TEST_F(IeArithmeticTest, AbsoluteValueOfIntegersBySignMask) {
    prepare();
    Record* x = IE_CreateTemp(kI4);
    Record* d = IE_CreateTemp(kI4);
    std::string t = run(kAbsIl, kI4, d, x);
    // The IL gen has two operands: the three-operand gens follow a continuation.
    EXPECT_EQ(t, "sid -\ncont\nsra i4 std,std,#31\nexor i4 std,std,std\nsub i4 std,std,std\nefu\n");
    for (std::int32_t v : {-5, 5, 0, INT_MIN, INT_MAX}) {
        WordMachine machine;
        machine.set(x, v);
        ASSERT_TRUE(machine.run(b_));
        EXPECT_EQ(machine.get(d), v == INT_MIN ? INT_MIN : (v < 0 ? -v : v)) << v;
    }
    // INTEGER(2) with the letter w: the result is narrowed from INTEGER(4).
    ie_switches().w = 1;
    prepare();
    t = run(kAbsIl, kI2, IE_CreateTemp(kI2), IE_CreateTemp(kI2));
    EXPECT_TRUE(contains(t, "sub i4 std,std,std\nconv i4 std,std,ted\n")) << t;
    EXPECT_DEATH(run(kAbsIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kC8)), "0x84\\(62\\) in ie");
}

TEST_F(IeArithmeticTest, AbsoluteValueOfSplitPairsBranchesOnTheSign) {
    prepare(true);
    std::string t = run(kAbsIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_EQ(blocks(), 5) << t;  // three for the compare of the halves
    EXPECT_TRUE(contains(t,
                         "bgeucc u4 oud,prg\nefu\nsid -\numin i4 ctd,prg,-\naddwc i4 std,prg,#0,prg\n"
                         "umin i4 prg,std,-\nefu\nsid -\nmove i4 std,prg\n"))
        << t;
}

TEST_F(IeArithmeticTest, RealAbsoluteValue) {
    for (ValueTypeCode type : {kR4, kR8, kR10}) {
        prepare();
        std::string t = run(kAbsIl, type, IE_CreateTemp(type), IE_CreateTemp(type));
        EXPECT_EQ(t, std::string("sid -\nabs ") + il::type_property_table[type].name + " std,std\nefu\n");
    }
    prepare();
    std::string t = run(kAbsIl, kR16, variable(kR16, 2, -16), variable(kR16, 2, -32));
    EXPECT_TRUE(contains(t, "call r16")) << t;
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(24))->key, 24u);
    // Managed REAL(4) and REAL(8) call the run time; REAL(16) has no routine there.
    prepare();
    ie_settings().managed = true;
    t = run(kAbsIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "call r8")) << t;
    EXPECT_DEATH(run(kAbsIl, kR16, IE_CreateTemp(kR16), IE_CreateTemp(kR16)), "0x84\\(20\\) in ie");
}

TEST_F(IeArithmeticTest, DprodWidensBothFactors) {
    prepare();
    std::string t = run(kDprodIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    EXPECT_EQ(t, "sid -\nconv r4 std,std,ted\nconv r4 std,std,ted\nmult r8 std,std,std\nefu\n");
    prepare();
    t = run(kDprodIl, kR16, variable(kR16, 2, -16), IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    EXPECT_TRUE(contains(t, "call r16")) << t;
    EXPECT_DEATH(run(kDprodIl, kR4, IE_CreateTemp(kR4), IE_CreateTemp(kR4), IE_CreateTemp(kR4)), "0x84\\(37\\) in ie");
}

TEST_F(IeArithmeticTest, MaxAndMinByConditionalMoves) {
    prepare(false, 2);
    Record* a = IE_CreateTemp(kI4);
    Record* b = IE_CreateTemp(kI4);
    std::string t = run(kMaxIl, kI4, IE_CreateTemp(kI4), a, b);
    EXPECT_EQ(t, "sid -\nmove i4 prg,std\ncmp i4 prg,prg,std\nmovele i4 prg,std,prg\nmove i4 std,prg\nefu\n");
    // A result PRG that is the first source is compared with the second, without a copy.
    prepare(false, 2);
    Record* p = IE_NewPrg(kI4);
    t = run(kMinIl, kI4, p, p, b);
    EXPECT_EQ(t, "sid -\ncmp i4 prg,prg,std\nmovegt i4 prg,std,prg\nefu\n");
    // An immediate second source is the compared value; the first source moves in.
    prepare(false, 2);
    t = run(kMaxIl, kI4, IE_CreateTemp(kI4), a, i4(9));
    EXPECT_EQ(t, "sid -\nmove i4 prg,#9\ncmp i4 prg,std,#9\nmovegt i4 prg,std,prg\nmove i4 std,prg\nefu\n");
    // INTEGER(1) in INTEGER(4).
    prepare(false, 2);
    t = run(kMaxIl, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), IE_CreateTemp(kI1));
    EXPECT_TRUE(contains(t, "cmp i4 prg,prg,std\nmovele i4 prg,std,prg\nconv i4 std,prg,ted\n")) << t;
    // An INTEGER(1) constant is widened at compile time (no sign extension of an immediate).
    for (bool constant_first : {false, true}) {
        prepare(false, 2);
        Cnt* two = il::make_il_constant(kI1, 0, 2);
        Record* v = IE_CreateTemp(kI1);
        t = constant_first ? run(kMinIl, kI1, IE_CreateTemp(kI1), two, v) : run(kMinIl, kI1, IE_CreateTemp(kI1), v, two);
        EXPECT_TRUE(contains(t, "move i4 prg,#2\n") || contains(t, "move i4 std,#2\n")) << t;
        EXPECT_FALSE(contains(t, "conv i1 prg,#") || contains(t, "conv i1 std,#")) << t;
    }
    // Reals choose as the run-time entries: B when A < B (MAX) or B < A (MIN)
    // or the pair is unordered, so that A is kept for equal values.
    prepare(false, 2);
    t = run(kMinIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "move r8 prg,std\nfcmpi r8 prg,std,prg\nmoveflt r8 prg,std,prg\n")) << t;
    prepare(false, 2);
    t = run(kMaxIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "move r8 prg,std\nfcmpi r8 prg,prg,std\nmoveflt r8 prg,std,prg\n")) << t;
    // A result PRG that is B takes A when A >= B, ordered.
    for (int opcode : {kMaxIl, kMinIl}) {
        prepare(false, 2);
        Record* q = IE_NewPrg(kR8);
        Record* x = IE_CreateTemp(kR8);
        t = run(opcode, kR8, q, x, q);
        Gen* compare = find("fcmpi");
        ASSERT_TRUE(compare) << t;
        EXPECT_EQ(compare->operand(opcode == kMaxIl ? 3 : 2), q) << t;
        EXPECT_TRUE(find("movefge")) << t;
    }
}

TEST_F(IeArithmeticTest, MaxWithZeroIsBranchFree) {
    prepare(false, 2);
    std::string t = run(kMaxIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(0));
    EXPECT_EQ(t, "sid -\nsra i4 std,std,#31\nnot i4 std,std\nand i4 std,std,std\nefu\n");
    prepare(false, 2);
    Record* x = IE_CreateTemp(kI4);
    Record* d = IE_CreateTemp(kI4);
    t = run(kMinIl, kI4, d, i4(0), x);
    EXPECT_EQ(t, "sid -\nsra i4 std,std,#31\nand i4 std,std,std\nefu\n");
    for (std::int32_t v : {-4, 4, 0, INT_MIN}) {
        WordMachine machine;
        machine.set(x, v);
        ASSERT_TRUE(machine.run(b_));
        EXPECT_EQ(machine.get(d), v < 0 ? v : 0) << v;
    }
    prepare(false, 2);
    t = run(kMinIl, kI4, IE_CreateTemp(kI4), i4(0), i4(0));
    EXPECT_EQ(t, "sid -\nmove i4 std,#0\nefu\n");
}

TEST_F(IeArithmeticTest, MaxByCompareAndBranch) {
    ie_switches().imovecc = 1;  // given as 0
    ie_switches().fmovecc = 1;
    prepare(false, 2);
    Record* p = IE_NewPrg(kI4);
    std::string t = run(kMaxIl, kI4, p, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
    EXPECT_EQ(blocks(), 3) << t;
    EXPECT_EQ(t,
              "sid -\nmove i4 prg,std\ncmp i4 prg,prg,std\nbgtcc i4 oud,prg\nefu\nsid -\nmove i4 prg,std\nefu\n"
              "sid -\nefu\n");
    // The branch skips the move.
    EXPECT_EQ(find("bgtcc")->operand(1), b_->link->link) << t;
    // x87 REAL(8) MIN reads the status word: B compared with A, and B taken
    // when C0 is set (B below A, or unordered), as the run-time entries choose.
    prepare(false, 2);
    t = run(kMinIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "move r8 prg,std\ncmp r8 prg,std,prg\nnstsw u2 std\nlcmp i4 prg,std,#256\nbeqcc i4 oud,prg\n"))
        << t;
    // A result register that is B takes A when C0 and C2 are clear.
    prepare(false, 2);
    Record* q = IE_NewPrg(kR8);
    t = run(kMaxIl, kR8, q, IE_CreateTemp(kR8), q);
    EXPECT_TRUE(contains(t, "cmp r8 prg,std,prg\nnstsw u2 std\nlcmp i4 prg,std,#1280\nbnecc i4 oud,prg\n")) << t;
    // Unsigned compares.
    prepare(false, 2);
    t = run(kMinIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), IE_CreateTemp(kU4));
    EXPECT_TRUE(contains(t, "bleucc")) << t;
    // SSE2.
    prepare(false, 2);
    ie_settings().sse2_level = 2;
    t = run(kMaxIl, kR4, IE_CreateTemp(kR4), IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    EXPECT_TRUE(contains(t, "cmp r4 prg,prg,std\nfbgecc")) << t;  // skips taking B when A >= B, ordered
    prepare(false, 2);
    ie_settings().sse2_level = 2;
    Record* m = IE_NewPrg(kR4);
    t = run(kMinIl, kR4, m, IE_CreateTemp(kR4), m);
    EXPECT_TRUE(contains(t, "cmp r4 prg,prg,std\nfbultcc")) << t;  // B with A; A taken unless below or unordered
}

TEST_F(IeArithmeticTest, EveryIntegerMaxMinFormComputesTheAnswer) {
    const std::int32_t values[] = {-5, 0, 3, 7, INT_MIN, INT_MAX};
    for (int form = 0; form < 3; ++form) {
        for (int opcode : {kMaxIl, kMinIl}) {
            for (std::int32_t x : values) {
                for (std::int32_t y : values) {
                    SCOPED_TRACE(std::to_string(form) + " " + std::to_string(opcode) + ": " + std::to_string(x) + ", " +
                                 std::to_string(y));
                    reset_ie_switches();
                    if (form > 0) ie_switches().imovecc = 1;  // conditional moves off
                    if (form == 2) ie_switches().x = 1;
                    prepare(false, 2);
                    Record* a = IE_CreateTemp(kI4);
                    Record* b = IE_CreateTemp(kI4);
                    Record* d = IE_CreateTemp(kI4);
                    run(opcode, kI4, d, a, b);
                    WordMachine machine;
                    machine.set(a, x);
                    machine.set(b, y);
                    ASSERT_TRUE(machine.run(b_)) << text();
                    EXPECT_EQ(machine.get(d), opcode == kMaxIl ? std::max(x, y) : std::min(x, y)) << text();
                }
            }
        }
    }
}

TEST_F(IeArithmeticTest, MaxMinByCalls) {
    // Level 0: a call; INTEGER(2) passes as INTEGER(4).
    ie_switches().imovecc = 1;
    prepare(false, 0);
    std::string t = run(kMaxIl, kI2, IE_CreateTemp(kI2), IE_CreateTemp(kI2), IE_CreateTemp(kI2));
    EXPECT_TRUE(contains(t, "call i4 std,ind,aad\n")) << t;
    EXPECT_TRUE(contains(t, "conv i4 std,std,ted\n")) << t;
    // Split INTEGER(8) MAX calls f_jmax at every level.
    prepare(true, 2);
    t = run(kMaxIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_TRUE(contains(t, "call i8 ctd,ind,aad\n")) << t;
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(368))->key, 368u);
    // f_jmax reads its operands through pointers.
    EXPECT_FALSE(contains(t, "load u4")) << t;
    EXPECT_TRUE(contains(t, "add u4 var,var,#8\n")) << t;
    // REAL(8) without conditional moves at level 0 calls f_dmax1, which also
    // reads its operands through pointers.
    ie_switches().fmovecc = 1;  // given as 0
    prepare(false, 0);
    t = run(kMaxIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "call r8 std,ind,aad\n")) << t;
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(54))->key, 54u);
    EXPECT_TRUE(contains(t, "addr u4 std,bxd")) << t;
    EXPECT_FALSE(contains(t, "load u4")) << t;
    // Unsigned split INTEGER(8) at level 2 branches on the halves.
    prepare(true, 2);
    t = run(kMaxIl, kU8, IE_CreateTemp(kU8), IE_CreateTemp(kU8), IE_CreateTemp(kU8));
    EXPECT_EQ(t.find("call"), std::string::npos) << t;
    EXPECT_TRUE(contains(t, "goto")) << t;
    EXPECT_TRUE(contains(t, "bgtucc")) << t;
    prepare(false, 0);
    EXPECT_DEATH(run(kMaxIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), IE_CreateTemp(kU4)), "0x84\\(93\\) in ie");
}

TEST_F(IeArithmeticTest, MaxMinByBranchesKeepsTheImmediateSecond) {
    ie_switches().imovecc = 1;
    ie_switches().x = 1;
    prepare(false, 2);
    Record* a = IE_CreateTemp(kI4);
    std::string t = run(kMinIl, kI4, IE_CreateTemp(kI4), i4(5), a);
    EXPECT_TRUE(contains(t, "move i4 prg,std\ncmp i4 prg,prg,#5\nblecc i4 oud,prg\n")) << t;
    EXPECT_EQ(blocks(), 4) << t;
}

}  // namespace
}  // namespace rzq::back::ie
