// The logical, shift and select handlers and the bit operations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "back/ie/ie_arithmetic.h"
#include "back/ie/ie_test_eval.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;
using testing::WordMachine;

constexpr int kSqrtIl = 30, kShftllIl = 32, kShftrlIl = 33, kShftraIl = 36, kComplxIl = 44, kTransIl = 46, kAndIl = 48,
              kOrIl = 49, kNotIl = 51, kBtestIl = 74, kBsetIl = 75, kBclrIl = 76, kUminIl = 218, kFboIl = 237,
              kSelectGt = 238, kSelectNle = 252, kSelectNgt = 250;

class IeLogicalOpsTest : public IeTest {
protected:
    void prepare(bool split = false, int level = 0) {
        options_.optimization_level = static_cast<std::uint8_t>(level);
        prepare_phase_with_unit();
        ie_settings().split = split;
        b_ = block();
    }
    std::string run(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b = nullptr, Record* c4 = nullptr,
                    Record* c5 = nullptr) {
        il::Gen* g = gen(b_, opcode, type, d, a, b);
        if (il::operand_count(opcode) >= 5) {
            g->operand(4) = c4;
            g->operand(5) = c5;
        }
        expand(b_, g);
        return text();
    }
    std::string text() const {
        std::string out;
        for (const Oud* o = b_; o; o = static_cast<const Oud*>(o->link)) out += listing(o);
        return out;
    }
    Oud* b_ = nullptr;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(IeLogicalOpsTest, PromoteOperateNarrow) {
    prepare();
    EXPECT_EQ(run(kAndIl, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), IE_CreateTemp(kI1)),
              "sid -\nand i1 std,std,std\nefu\n");
    ie_switches().w = 1;
    struct Case {
        int opcode;
        const char* expected;
    } cases[] = {
        {kAndIl, "and i4 std,std,std\nconv i4 std,std,ted\n"}, {kOrIl, "or i4 std,std,std\nconv i4 std,std,ted\n"},
        {kNotIl, "not i4 std,std\nconv i4 std,std,ted\n"},     {kShftllIl, "sll i4 std,std,std\nconv i4 std,std,ted\n"},
        {kUminIl, "umin i4 std,std,-\nconv i4 std,std,ted\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        prepare();
        std::string t = run(c.opcode, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), IE_CreateTemp(kI1));
        EXPECT_TRUE(contains(t, c.expected)) << t;
    }
}

TEST_F(IeLogicalOpsTest, LogicalRightShiftZeroExtendsFirst) {
    ie_switches().w = 1;
    prepare();
    Record* x = IE_CreateTemp(kI2);
    Record* d = IE_CreateTemp(kI2);
    std::string t = run(kShftrlIl, kI2, d, x, i4(4));
    EXPECT_EQ(t, "sid -\nconv u2 std,std,ted\nsrl i4 std,std,#4\nconv i4 std,std,ted\nefu\n");
    WordMachine machine;
    machine.set(x, -1);
    ASSERT_TRUE(machine.run(b_));
    EXPECT_EQ(machine.get(d), 0x0fff);
}

TEST_F(IeLogicalOpsTest, ArithmeticRightShiftNeedsASignedType) {
    prepare();
    EXPECT_EQ(run(kShftraIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(3)), "sid -\nsra i4 std,std,#3\nefu\n");
    prepare(true);
    std::string t = run(kShftraIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i4(40));
    EXPECT_TRUE(contains(t, "sra i4 std,std,#8\nsra i4 std,std,#31\n")) << t;
    prepare();
    EXPECT_DEATH(run(kShftraIl, kU4, IE_CreateTemp(kU4), IE_CreateTemp(kU4), i4(3)), "0x84\\(14\\) in ie");
}

TEST_F(IeLogicalOpsTest, TransComplexAndNegation) {
    prepare();
    std::string t = run(kTransIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kR4));
    EXPECT_TRUE(contains(t, "store r4 bxd(")) << t;
    EXPECT_DEATH(run(kTransIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kR4)), "0x84\\(17\\) in ie");
    prepare();
    Ctd* z = IE_CreateCTD(kC16, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    t = run(kComplxIl, kC16, z, variable(kR8, 2, -8), IE_CreateTemp(kR8));
    EXPECT_EQ(t, "sid -\nload r8 std,bxd(-8)\nmove r8 std,std\nmove r8 std,std\nefu\n");
    EXPECT_DEATH(run(kComplxIl, kC16, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8)),
                 "0x84\\(21\\) in ie");
    prepare();
    EXPECT_EQ(run(kUminIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8)), "sid -\numin r8 std,std,-\nefu\n");
    EXPECT_DEATH(run(kUminIl, kC8, IE_CreateTemp(kC8), IE_CreateTemp(kC8)), "0x84\\(30\\) in ie");
}

TEST_F(IeLogicalOpsTest, SquareRoot) {
    prepare();
    std::string t = run(kSqrtIl, kR4, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    EXPECT_TRUE(contains(t, "call r4 std,ind,aad\n")) << t;
    EXPECT_EQ(static_cast<il::Ind*>(IE_Helper(138))->key, 138u);
    // With mathlib REAL(4) is computed in REAL(8) and rounded through memory.
    options_.mathlib = 1;
    prepare();
    t = run(kSqrtIl, kR4, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    EXPECT_TRUE(contains(t, "sqrt r8 std,std\nstore r4 bxd(")) << t;
    EXPECT_TRUE(contains(t, "load r4 std,")) << t;
    prepare();
    EXPECT_EQ(run(kSqrtIl, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8)), "sid -\nsqrt r8 std,std\nefu\n");
    EXPECT_DEATH(run(kSqrtIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(64\\) in ie");
}

TEST_F(IeLogicalOpsTest, PairedMaximumAndMinimum) {
    prepare(false, 2);
    Ctd* pair = IE_CreateCTD(kStruct, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
    std::string t = run(kFboIl, kI4, pair, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
    EXPECT_EQ(t,
              "sid -\nmove i4 prg,std\nmove i4 prg,std\ncmp i4 prg,prg,prg\nmovele i4 prg,prg,prg\n"
              "movele i4 prg,std,prg\nmove i4 std,prg\nmove i4 std,prg\nefu\n");
    // Without conditional moves: a branch to the crosswise block.
    ie_switches().imovecc = 1;
    prepare(false, 2);
    t = run(kFboIl, kI4, pair, IE_CreateTemp(kI4), i4(3));
    EXPECT_TRUE(contains(t, "cmp i4 prg,prg,#3\nblecc i4 oud,prg\n")) << t;
    EXPECT_TRUE(contains(t, "goto oud")) << t;
    EXPECT_DEATH(run(kFboIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(8\\) in ie");
    // INTEGER(8): calls of f_jmax and f_jmin, which read their operands through pointers.
    prepare(true, 2);
    Ctd* wide = IE_CreateCTD(kStruct, IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    t = run(kFboIl, kI8, wide, IE_CreateTemp(kI8), IE_CreateTemp(kI8));
    EXPECT_NE(t.find("call"), t.rfind("call")) << t;  // two calls
    EXPECT_FALSE(contains(t, "load u4")) << t;
}

TEST_F(IeLogicalOpsTest, SelectsByConditionalMoves) {
    prepare(false, 2);
    Record* d = IE_CreateTemp(kI4);
    std::string t = run(kSelectGt, kI4, d, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(0));
    EXPECT_EQ(t, "sid -\nmove i4 prg,std\ncmp i4 prg,std,#0\nmovegt i4 prg,std,prg\nmove i4 std,prg\nefu\n");
    prepare(false, 2);
    t = run(kSelectGt, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kU4),
            IE_CreateTemp(kU4));
    EXPECT_TRUE(contains(t, "movegu")) << t;
    // The negated real selects: unordered forms only for target letter '1'.
    prepare(false, 2);
    t = run(kSelectNle, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8),
            IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "fcmpi r8 prg,std,std\nmoveflt r8 prg,std,prg\n")) << t;
    options_.target_processor[0] = '1';
    prepare(false, 2);
    t = run(kSelectNle, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8),
            IE_CreateTemp(kR8));
    EXPECT_TRUE(contains(t, "movefult r8")) << t;
    prepare(false, 2);
    EXPECT_DEATH(run(kSelectNgt, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4),
                     IE_CreateTemp(kI4)),
                 "0x84\\(26\\) in ie");
    EXPECT_DEATH(run(kSelectGt, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), IE_CreateTemp(kI8), IE_CreateTemp(kI4),
                     IE_CreateTemp(kI4)),
                 "0x84\\(32\\) in ie");
}

// Runs the moves, fcomi compares and x87 conditional moves of a block on
// doubles. fcomi sets CF, ZF and PF as the x87 does (all three when
// unordered); each conditional move tests the flags of the fcmov it becomes.
class X87Machine {
public:
    void set(Record* r, double v) { values_[r] = v; }
    double get(Record* r) const { return values_.at(r); }
    bool run(const Oud* b) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (!step(g)) {
                ADD_FAILURE() << "cannot run " << il::opcode_property_table[g->opcode].name;
                return false;
            }
            if (g == b->end) break;
        }
        return true;
    }

private:
    struct Flags {
        bool cf, zf, pf;
    };
    bool step(il::Gen* g) {
        if (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker) return true;
        if (g->opcode == mop::kMove) {
            values_[g->operand(1)] = values_.at(g->operand(2));
            return true;
        }
        if (g->opcode == mop::kFcmpi) {
            double a = values_.at(g->operand(2)), b = values_.at(g->operand(3));
            bool unordered = std::isnan(a) || std::isnan(b);
            flags_[g->operand(1)] = {unordered || a < b, unordered || a == b, unordered};
            return true;
        }
        const Flags& f = flags_.at(g->operand(3));
        bool taken;
        switch (g->opcode) {
            case mop::kMovefeq: taken = f.zf; break;                                             // fcmove
            case mop::kMovefne: taken = !f.zf; break;                                            // fcmovne
            case mop::kMoveflt: case mop::kMovefult: taken = f.cf; break;                        // fcmovb
            case mop::kMovefle: case mop::kMovefule: taken = f.cf || f.zf; break;                // fcmovbe
            case mop::kMovefge: case mop::kMovefuge: taken = !f.cf; break;                       // fcmovnb
            case mop::kMovefgt: case mop::kMovefugt: taken = !f.cf && !f.zf; break;              // fcmovnbe
            default: return false;
        }
        if (taken) values_[g->operand(1)] = values_.at(g->operand(2));
        return true;
    }
    std::map<Record*, double> values_;
    std::map<Record*, Flags> flags_;
};

TEST_F(IeLogicalOpsTest, RealSelectsTakeAnUnorderedCompareAsFalseButForNe) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Relation {
        int opcode;
        bool (*holds)(double, double);
    };
    const Relation relations[] = {
        {238, [](double a, double b) { return a > b; }},     {239, [](double a, double b) { return a >= b; }},
        {240, [](double a, double b) { return a <= b; }},    {241, [](double a, double b) { return a < b; }},
        {242, [](double a, double b) { return a != b; }},    {243, [](double a, double b) { return a == b; }},
        {250, [](double a, double b) { return !(a > b); }},  {251, [](double a, double b) { return !(a >= b); }},
        {252, [](double a, double b) { return !(a <= b); }}, {253, [](double a, double b) { return !(a < b); }},
    };
    const double pairs[][2] = {{1, 2}, {2, 1}, {1, 1}, {nan, 1}, {1, nan}, {nan, nan}};
    for (char target : {'8', '1'}) {
        options_.target_processor[0] = target;
        for (const Relation& rel : relations) {
            for (const auto& p : pairs) {
                prepare(false, 2);
                Record* d = IE_CreateTemp(kR8);
                Record* when = IE_CreateTemp(kR8);
                Record* otherwise = IE_CreateTemp(kR8);
                Record* x = IE_CreateTemp(kR8);
                Record* y = IE_CreateTemp(kR8);
                std::string t = run(rel.opcode, kR8, d, when, otherwise, x, y);
                X87Machine m;
                m.set(when, 10);
                m.set(otherwise, 20);
                m.set(x, p[0]);
                m.set(y, p[1]);
                ASSERT_TRUE(m.run(b_)) << t;
                EXPECT_EQ(m.get(d), rel.holds(p[0], p[1]) ? 10 : 20)
                    << il::opcode_property_table[rel.opcode].name << " " << p[0] << " " << p[1] << " target "
                    << target << "\n" << t;
            }
        }
    }
}

TEST_F(IeLogicalOpsTest, BitClearAndSet) {
    prepare();
    EXPECT_EQ(run(kBclrIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), i4(3)), "sid -\nbclr i4 std,std,#3\nefu\n");
    // INTEGER(1) under w: the sign bit's mask is made and applied in INTEGER(4).
    ie_switches().w = 1;
    prepare();
    std::string t = run(kBclrIl, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), i4(7));
    EXPECT_EQ(t, "sid -\nand i4 std,std,#-129\nconv i4 std,std,ted\nefu\n");
    prepare();
    t = run(kBclrIl, kI1, IE_CreateTemp(kI1), IE_CreateTemp(kI1), i4(3));
    EXPECT_EQ(t, "sid -\nand i1 std,std,#-9\nefu\n");
    ie_switches().w = 0;
    prepare();
    Record* u = IE_CreateTemp(kU4);
    Record* d = IE_CreateTemp(kU4);
    t = run(kBsetIl, kU4, d, u, i4(5));
    EXPECT_EQ(t, "sid -\nor u4 std,std,#32\nefu\n");
    // A variable bit number through a shifted 1 (the clear and set routines).
    prepare();
    start(b_, gen(b_, 8, kI4, nullptr, nullptr));
    Record* value = IE_CreateTemp(kU4);
    Record* bit = IE_CreateTemp(kI4);
    Record* cleared = IE_CreateTemp(kU4);
    IE_GenBitClear(kU4, cleared, value, bit);
    t = text();
    EXPECT_TRUE(contains(t, "move u4 std,#1\nsll u4 std,std,std\nnot u4 std,std\nand u4 std,std,std\n")) << t;
    prepare();
    EXPECT_DEATH(run(kBclrIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(19\\) in ie");
    EXPECT_DEATH(run(kBsetIl, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(22\\) in ie");
}

TEST_F(IeLogicalOpsTest, SplitBitClearMasksTheHalves) {
    prepare(true);
    std::string t = run(kBclrIl, kI8, IE_CreateTemp(kI8), IE_CreateTemp(kI8), i4(40));
    // Bit 40 is bit 8 of the high half.
    EXPECT_TRUE(contains(t, "and i4 std,std,#-1\nand i4 std,std,#-257\n")) << t;
}

TEST_F(IeLogicalOpsTest, BitTestShiftsAndMasks) {
    prepare();
    Record* x = IE_CreateTemp(kI4);
    Record* d = IE_CreateTemp(kL4);
    std::string t = run(kBtestIl, kL4, d, x, i4(31));
    EXPECT_EQ(t, "sid -\nsrl i4 std,std,#31\nand i4 std,std,#1\ntrans l4 std,std\nefu\n");
    for (std::int32_t v : {-5, 5}) {
        WordMachine machine;
        machine.set(x, v);
        ASSERT_TRUE(machine.run(b_));
        EXPECT_EQ(machine.get(d), v < 0 ? 1 : 0) << v;
    }
    // An 8-byte value narrows its low half into the LOGICAL(4) result.
    prepare(true);
    t = run(kBtestIl, kL4, IE_CreateTemp(kL4), IE_CreateTemp(kI8), i4(3));
    EXPECT_TRUE(contains(t, "and i4 std,std,#1\nand i4 std,std,#0\nmove i4 std,std\nefu\n")) << t;
    prepare();
    EXPECT_DEATH(run(kBtestIl, kL4, IE_CreateTemp(kL1), IE_CreateTemp(kI4), i4(1)), "0x84\\(37\\) in ie");
    EXPECT_DEATH(run(kBtestIl, kL1, IE_CreateTemp(kL1), IE_CreateTemp(kI4), i4(1)), "0x84\\(46\\) in ie");
    EXPECT_DEATH(run(kBtestIl, kL4, IE_CreateTemp(kL4), IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(51\\) in ie");
}

}  // namespace
}  // namespace rzq::back::ie
