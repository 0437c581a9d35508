#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "driver/base/developer_options.h"
#include "front/const/fatal_test_util.h"
#include "lower/lower_test_util.h"
#include "lower/character_operands.h"
#include "lower/operators.h"
#include "lower/requests.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;

class OperatorTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        clear_held_values();
        block_ = open_block();
    }
    void TearDown() override {
        std::memset(driver::developer_switches.no_inline, 0, sizeof driver::developer_switches.no_inline);
        LowerFixture::TearDown();
    }
    // Optimisation with the "eval" option.
    void optimize() {
        options_.optimization_level = 3;
        options_.eval = 1;
        lowering_state().optimize_none = 0;
    }
    // An operation node appended to the chain being built.
    Ddy* node(int op, const void* left, const void* right, int type, int second = 0) {
        auto* d = static_cast<Dco*>(il::alloc_perm(sizeof(Dco)));
        std::memset(static_cast<void*>(d), 0, sizeof(Dco));
        d->kind = kDcoKind;
        d->type = static_cast<std::uint8_t>(type);
        d->second_type = static_cast<std::uint8_t>(second ? second : type);
        auto* n = static_cast<Ddy*>(il::alloc_perm(sizeof(Ddy)));
        std::memset(static_cast<void*>(n), 0, sizeof(Ddy));
        n->kind = kDdyKind;
        n->op = static_cast<std::uint8_t>(op);
        n->descriptor = d;
        n->left = left;
        n->right = right;
        if (!head_) head_ = n;
        else tail_->next = n;
        tail_ = n;
        return n;
    }
    // target = the chain built so far.
    Record* assign_chain(Record* target) {
        LoweringRequest r{};
        r.target = target;
        r.source = reinterpret_cast<Record*>(head_);
        head_ = tail_ = nullptr;
        return lower_data_reference(r);
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    std::vector<int> emitted_opcodes() {
        std::vector<int> out;
        for (il::Gen* g : emitted()) out.push_back(g->opcode);
        return out;
    }
    int count(int opcode) {
        int n = 0;
        for (il::Gen* g : emitted()) n += g->opcode == opcode;
        return n;
    }
    // The helper code of the last call emitted, and its argument values.
    int called(std::vector<Record*>* arguments = nullptr) {
        int code = 0;
        for (il::Gen* g : emitted()) {
            if (g->opcode != opc::kCallpe) continue;
            Record* routine = g->operand(2);
            EXPECT_EQ(routine->kind, il::kind::kInd);
            code = static_cast<int>(static_cast<il::Ind*>(routine)->key);
            if (arguments) {
                arguments->clear();
                auto* list = static_cast<il::Aad*>(g->operand(3));
                for (auto* a = static_cast<il::Aae*>(list->words[0]); a; a = static_cast<il::Aae*>(a->link))
                    arguments->push_back(a->value);
            }
        }
        return code;
    }
    il::Var* character(const char* name, int length) {
        il::Var* v = var(name, t::kChar);
        v->alignment = 1;
        v->descriptor = get_type_record(t::kChar, i4(length), 1);
        return v;
    }
    static il::Cnt* i8(std::int64_t v) {
        std::uint64_t w = static_cast<std::uint64_t>(v);
        return front::make_constant(t::kI8, 0, &w);
    }
    static il::Cnt* text(const char* s) {
        std::vector<unsigned char> v(4 + std::strlen(s) + 4, 0);
        auto n = static_cast<std::uint32_t>(std::strlen(s));
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, s, n);
        return front::make_constant(t::kChar, 0, v.data());
    }
    static std::int64_t length_of(il::Gen* cmove) {
        auto* l = static_cast<il::Lgs*>(cmove->operand(1));
        EXPECT_TRUE(l->fourth.operand && l->fourth.operand->kind == il::kind::kCnt);
        return front::integer_value(static_cast<il::Cnt*>(l->fourth.operand));
    }
    il::Oud* block_ = nullptr;
    Ddy* head_ = nullptr;
    Ddy* tail_ = nullptr;
};

TEST_F(OperatorTest, IntegerSumOfAProductGoesStraightIntoTheTarget) {
    // i = j + 2*k
    il::Var* i = var("I", t::kI4);
    il::Var* j = var("J", t::kI4);
    il::Var* k = var("K", t::kI4);
    Ddy* product = node(5, i4(2), k, t::kI4);
    node(3, j, product, t::kI4);
    assign_chain(i);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kMult, opc::kAdd}));
    EXPECT_EQ(ops[1]->operand(1), i);
    Record* p = ops[0]->operand(1);
    EXPECT_TRUE(ops[1]->operand(2) == p || ops[1]->operand(3) == p);
    EXPECT_TRUE(ops[1]->operand(2) == j || ops[1]->operand(3) == j);
}

TEST_F(OperatorTest, RealQuotientAndConvertedTarget) {
    // x = y / 3.0 is one DIV into X; n = y / 3.0 with INTEGER n divides, then converts into N.
    il::Var* x = var("X", t::kR4);
    il::Var* y = var("Y", t::kR4);
    node(6, y, r4(3.0f), t::kR4);
    assign_chain(x);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, 12);
    EXPECT_EQ(ops[0]->operand(1), x);
    EXPECT_EQ(ops[0]->operand(2), y);
    il::Var* n = var("N", t::kI4);
    node(6, y, r4(3.0f), t::kR4);
    assign_chain(n);
    EXPECT_EQ(emitted_opcodes(), (std::vector<int>{12, 12, opc::kConv}));
    EXPECT_EQ(emitted().back()->operand(1), n);
}

TEST_F(OperatorTest, NegationSubtractsFromZeroOfTheOperandType) {
    il::Var* x = var("X", t::kR8);
    il::Var* y = var("Y", t::kR8);
    node(2, y, nullptr, t::kR8);
    assign_chain(x);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kSub);
    EXPECT_EQ(ops[0]->operand(2), lowering_state().real8_zero);
    EXPECT_EQ(ops[0]->operand(3), y);
}

TEST_F(OperatorTest, RelationalAndLogicalValues) {
    // l = i < j .and. .not. m
    il::Var* l = var("L", t::kL4);
    il::Var* i = var("I", t::kI4);
    il::Var* j = var("J", t::kI4);
    il::Var* m = var("M", t::kL4);
    Ddy* less = node(10, i, j, t::kL4, t::kI4);
    Ddy* negated = node(14, m, nullptr, t::kL4);
    node(16, less, negated, t::kL4);
    assign_chain(l);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{56, 50, 48}));
    EXPECT_EQ(ops[0]->operand(2), i);
    EXPECT_EQ(ops[0]->operand(3), j);
    EXPECT_EQ(ops[0]->operand(1)->type, t::kL4);
    il::Gen* exor = ops[1];
    Record* one = exor->operand(2) == m ? exor->operand(3) : exor->operand(2);
    ASSERT_EQ(one->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(one)), 1);
    EXPECT_EQ(ops[2]->operand(1), l);
}

TEST_F(OperatorTest, LessThanIsOneComparisonIntoTheTarget) {
    il::Var* l = var("L", t::kL4);
    node(10, var("X", t::kR4), var("Y", t::kR4), t::kL4, t::kR4);
    assign_chain(l);
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{56}));
    EXPECT_EQ(emitted()[0]->operand(1), l);
}

TEST_F(OperatorTest, EquivalenceIsExclusiveOrThenExclusiveOrWithOne) {
    il::Var* l = var("L", t::kL4);
    node(17, var("L1", t::kL4), var("L2", t::kL4), t::kL4);
    assign_chain(l);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{50, 50}));
    EXPECT_EQ(ops[1]->operand(1), l);
    Record* a = ops[1]->operand(2);
    Record* b = ops[1]->operand(3);
    EXPECT_TRUE(a == ops[0]->operand(1) || b == ops[0]->operand(1));
    Record* one = a == ops[0]->operand(1) ? b : a;
    ASSERT_EQ(one->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(one)), 1);
}

TEST_F(OperatorTest, ComplexEqualityIsTwoComparisonsAndAnAnd) {
    il::Var* l = var("L", t::kL4);
    node(8, var("Z1", t::kC8), var("Z2", t::kC8), t::kL4, t::kC8);
    assign_chain(l);
    EXPECT_EQ(count(58), 2);
    EXPECT_EQ(count(48), 1);
    EXPECT_EQ(emitted().back()->opcode, 48);
    EXPECT_EQ(emitted().back()->operand(1), l);
    node(9, var("Z1", t::kC8), var("Z2", t::kC8), t::kL4, t::kC8);
    assign_chain(l);
    EXPECT_EQ(count(61), 2);
    EXPECT_EQ(emitted().back()->opcode, 49);
}

TEST_F(OperatorTest, CharacterComparisonPadsTheShorterConstant) {
    il::Var* l = var("L", t::kL4);
    il::Var* c = character("C", 4);
    node(8, text("AB"), c, t::kL4, t::kChar);
    assign_chain(l);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{67}));
    auto* a = static_cast<il::Lgs*>(ops[0]->operand(2));
    ASSERT_EQ(a->link->kind, il::kind::kCnt);
    auto* k = static_cast<il::Cnt*>(a->link);
    ASSERT_EQ(k->char_length(), 4u);
    EXPECT_EQ(std::string(k->char_text(), 4), "AB  ");
    // The padded constant is the one of the constant lists (storage places it).
    EXPECT_EQ(k, text("AB  "));
    EXPECT_EQ(static_cast<il::Lgs*>(ops[0]->operand(3))->link, c);
}

TEST_F(OperatorTest, ComplexProductExpandsAndQuotientCalls) {
    il::Var* z = var("Z", t::kC8);
    node(5, var("A", t::kC8), var("B", t::kC8), t::kC8);
    assign_chain(z);
    EXPECT_EQ(count(opc::kMult), 4);
    EXPECT_EQ(count(opc::kSub), 1);
    EXPECT_EQ(count(opc::kAdd), 1);
    EXPECT_EQ(count(opc::kStore), 2);
    EXPECT_EQ(called(), 0);
    il::Var* a = var("A", t::kC8);
    il::Var* b = var("B", t::kC8);
    node(6, a, b, t::kC8);
    assign_chain(z);
    std::vector<Record*> arguments;
    EXPECT_EQ(called(&arguments), 323);
    EXPECT_EQ(arguments, (std::vector<Record*>{a, b}));
    // A computed COMPLEX operand goes by reference through a temporary.
    Ddy* sum = node(3, a, b, t::kC16);
    node(6, sum, var("W", t::kC16), t::kC16);
    assign_chain(var("Y", t::kC16));
    EXPECT_EQ(called(&arguments), 324);
    ASSERT_EQ(arguments.size(), 2u);
    ASSERT_EQ(arguments[0]->kind, il::kind::kVar);
    EXPECT_NE(arguments[0], a);
    EXPECT_EQ(arguments[0]->type, t::kC16);
}

struct PowerCase {
    const char* name;
    bool optimized;
    int base_type;
    bool constant_base;
    double base;
    int exponent_type;
    double exponent;  // a constant exponent; NaN for a variable one
    int mults;
    int divs;
    int code;         // the helper called, 0 for none
};

class PowerTest : public OperatorTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerTest, Expansion) {
    const PowerCase& c = GetParam();
    if (c.optimized) optimize();
    Record* base = nullptr;
    if (c.constant_base) base = c.base_type == t::kR4 ? r4(static_cast<float>(c.base)) : r8(c.base);
    else base = var("X", c.base_type);
    Record* exponent = nullptr;
    if (std::isnan(c.exponent)) {
        exponent = var("Y", c.exponent_type);
    } else {
        switch (c.exponent_type) {
            case t::kI4: exponent = i4(static_cast<std::int32_t>(c.exponent)); break;
            case t::kI8: exponent = i8(static_cast<std::int64_t>(c.exponent)); break;
            case t::kR4: exponent = r4(static_cast<float>(c.exponent)); break;
            default: exponent = r8(c.exponent); break;
        }
    }
    int result = c.base_type;
    if (c.exponent_type == t::kR8 || c.exponent_type == t::kR4)
        result = c.base_type == t::kI4 ? c.exponent_type : std::max<int>(c.base_type, c.exponent_type);
    node(7, base, exponent, result);
    std::vector<Record*> arguments;
    assign_chain(var("R", result));
    EXPECT_EQ(count(opc::kMult), c.mults) << c.name;
    EXPECT_EQ(count(12), c.divs) << c.name;
    EXPECT_EQ(called(&arguments), c.code) << c.name;
    if (c.code >= 297 && c.code <= 302) {
        ASSERT_EQ(arguments.size(), 1u) << c.name;
        EXPECT_EQ(arguments[0], exponent) << c.name;
    } else if (c.code) {
        EXPECT_EQ(arguments.size(), 2u) << c.name;
    }
}

constexpr double kVariable = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Powers, PowerTest,
    ::testing::Values(PowerCase{"x**2", false, t::kR4, false, 0, t::kI4, 2, 1, 0, 0},
                      PowerCase{"x**3", false, t::kR4, false, 0, t::kI4, 3, 2, 0, 0},
                      PowerCase{"x**4", false, t::kR4, false, 0, t::kI4, 4, 0, 0, 305},
                      PowerCase{"x**j", false, t::kR4, false, 0, t::kI4, kVariable, 0, 0, 305},
                      PowerCase{"2.0**y", false, t::kR4, true, 2.0, t::kR4, kVariable, 0, 0, 297},
                      PowerCase{"10.0**y", false, t::kR4, true, 10.0, t::kR4, kVariable, 0, 0, 300},
                      PowerCase{"3.0**y", false, t::kR4, true, 3.0, t::kR4, kVariable, 0, 0, 315},
                      PowerCase{"i**j", false, t::kI4, false, 0, t::kI4, kVariable, 0, 0, 303},
                      PowerCase{"d**7 unoptimized", false, t::kR8, false, 0, t::kI4, 7, 0, 0, 306},
                      PowerCase{"d**7", true, t::kR8, false, 0, t::kI4, 7, 4, 0, 0},
                      PowerCase{"d**(-2)", true, t::kR8, false, 0, t::kI4, -2, 1, 1, 0},
                      PowerCase{"d**(-3)", true, t::kR8, false, 0, t::kI4, -3, 2, 1, 0},
                      PowerCase{"d**(-1)", true, t::kR8, false, 0, t::kI4, -1, 0, 1, 0},
                      PowerCase{"d**5", true, t::kR8, false, 0, t::kI4, 5, 3, 0, 0},
                      PowerCase{"d**33", true, t::kR8, false, 0, t::kI4, 33, 0, 0, 306},
                      PowerCase{"d**0", true, t::kR8, false, 0, t::kI4, 0, 0, 0, 306},
                      PowerCase{"d**2.0", true, t::kR8, false, 0, t::kR8, 2.0, 1, 0, 0},
                      PowerCase{"d**2.5", true, t::kR8, false, 0, t::kR8, 2.5, 0, 0, 316},
                      PowerCase{"d**6_8", true, t::kR8, false, 0, t::kI8, 6, 0, 0, 307},
                      PowerCase{"d**5_8", true, t::kR8, false, 0, t::kI8, 5, 3, 0, 0},
                      PowerCase{"d**(-4294967293_8)", true, t::kR8, false, 0, t::kI8, -4294967293.0, 0, 0, 307},
                      PowerCase{"d**(-1.0e30)", true, t::kR8, false, 0, t::kR8, -1.0e30, 0, 0, 316}));

TEST_F(OperatorTest, BothNoinlineDigitsKeepTheCall) {
    optimize();
    driver::developer_switches.no_inline[3] = 1;
    driver::developer_switches.no_inline[5] = 1;
    node(7, var("D", t::kR8), i4(7), t::kR8);
    assign_chain(var("R", t::kR8));
    EXPECT_EQ(called(), 306);
    driver::developer_switches.no_inline[3] = 0;
    node(7, var("D", t::kR8), i4(7), t::kR8);
    assign_chain(var("R", t::kR8));
    EXPECT_EQ(count(opc::kMult), 4);
}

TEST_F(OperatorTest, RoutineTableCorners) {
    EXPECT_EQ(power_routine_code(t::kR4, t::kI8), 330);
    EXPECT_EQ(power_routine_code(t::kC8, t::kI8), 331);
    EXPECT_EQ(power_routine_code(t::kR8, t::kC8), 319);
    EXPECT_EQ(power_routine_code(t::kC32, t::kI4), 313);
    EXPECT_EQ(power_routine_code(t::kI8, t::kI4), 304);
    EXPECT_EQ(power_routine_code(t::kChar, t::kI4), 0);
}

TEST_F(OperatorTest, WidenedBaseOfAnInteger8Exponent) {
    // With the F option byte set, REAL(4) ** INTEGER(8) calls the REAL(8) routine on a widened base.
    lowering_state().direct_do_parameters = 1;
    node(7, var("X", t::kR4), var("K", t::kI8), t::kR4);
    assign_chain(var("R", t::kR4));
    EXPECT_EQ(called(), 307);
    EXPECT_EQ(count(opc::kConv), 2);  // the base widened, the result narrowed
}

TEST_F(OperatorTest, TwoLogicalOneOperandsMultiplyAsIntegers) {
    // i = u * v with LOGICAL(1) u and v: the node keeps the LOGICAL(1) type and
    // is evaluated in INTEGER(4), FE2's second type.
    Ddy* n = node(5, var("U", t::kL1), var("V", t::kL1), t::kL1, t::kI4);
    n->flags |= kDdyLogicalAsInteger;
    assign_chain(var("I", t::kI4));
    std::vector<il::Gen*> ops = emitted();
    ASSERT_FALSE(ops.empty());
    int mults = 0;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kMult) {
            ++mults;
            EXPECT_EQ(g->type, t::kI4);
        }
    EXPECT_EQ(mults, 1);
}

TEST_F(OperatorTest, LogicalOperandsOfAPowerAreIntegers) {
    // L ** 2 and I ** L with LOGICAL(4) L call the INTEGER(4) routine on converted operands.
    node(7, var("L", t::kL4), i4(2), t::kI4);
    assign_chain(var("R", t::kI4));
    EXPECT_EQ(called(), 303);
    EXPECT_EQ(count(opc::kConv), 1);
    node(7, var("I", t::kI4), var("M", t::kL4), t::kI4);
    assign_chain(var("R", t::kI4));
    EXPECT_EQ(called(), 303);
}

struct AddressCase {
    const char* name;
    int op;
    bool left_constant;
    std::int32_t left;
    bool right_constant;
    std::int32_t right;
    std::int32_t offset;
    bool negated_term;  // the term is 0 - I
    bool constant;      // the result is the constant offset
};

class AddressTest : public OperatorTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressTest, ConstantPartsFoldIntoTheOffset) {
    const AddressCase& c = GetParam();
    il::Var* i = var("I", t::kI4);
    Record* left = c.left_constant ? static_cast<Record*>(i4(c.left)) : i;
    Record* right = c.right_constant ? static_cast<Record*>(i4(c.right)) : i;
    node(c.op, left, c.op == 2 ? nullptr : right, t::kI4);
    LoweringRequest r{};
    r.flags = request_flag::kIndex;
    r.source = reinterpret_cast<Record*>(head_);
    head_ = tail_ = nullptr;
    Record* result = lower_data_reference(r);
    LoweringState& s = lowering_state();
    EXPECT_EQ(s.index_value, c.offset) << c.name;
    if (c.constant) {
        ASSERT_EQ(result->kind, il::kind::kCnt) << c.name;
        EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(result)), c.offset) << c.name;
        EXPECT_TRUE(emitted().empty()) << c.name;
    } else if (c.negated_term) {
        ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kSub})) << c.name;
        EXPECT_EQ(emitted()[0]->operand(3), i) << c.name;
        EXPECT_EQ(s.index_operand, emitted()[0]->operand(1)) << c.name;
    } else {
        EXPECT_TRUE(emitted().empty()) << c.name;
        EXPECT_EQ(s.index_operand, i) << c.name;
        EXPECT_EQ(result, i) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Subscripts, AddressTest,
                         ::testing::Values(AddressCase{"i+1", 3, false, 0, true, 1, 1, false, false},
                                           AddressCase{"1+i", 3, true, 1, false, 0, 1, false, false},
                                           AddressCase{"i-1", 4, false, 0, true, 1, -1, false, false},
                                           AddressCase{"3-i", 4, true, 3, false, 0, 3, true, false},
                                           AddressCase{"2+3", 3, true, 2, true, 3, 5, false, true}));

TEST_F(OperatorTest, ProductInAnAddressIsTheTerm) {
    il::Var* i = var("I", t::kI4);
    node(5, i, i4(4), t::kI4);
    LoweringRequest r{};
    r.flags = request_flag::kIndex;
    r.source = reinterpret_cast<Record*>(head_);
    Record* result = lower_data_reference(r);
    EXPECT_EQ(lowering_state().index_value, 0);
    EXPECT_EQ(lowering_state().index_operand, result);
    EXPECT_EQ(emitted_opcodes(), (std::vector<int>{opc::kMult}));
}

TEST_F(OperatorTest, ConcatenationMovesTheOperandsIntoTheTarget) {
    // s = a // b with CHARACTER(5) s, (3) a, (4) b.
    il::Var* s5 = character("S", 5);
    il::Var* a = character("A", 3);
    il::Var* b = character("B", 4);
    node(20, a, b, t::kChar);
    assign_chain(s5);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kCmove, opc::kCmove}));
    EXPECT_EQ(static_cast<il::Lgs*>(ops[0]->operand(2))->link, a);
    EXPECT_EQ(length_of(ops[0]), 3);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[0]->operand(1))->displacement, 0);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[1]->operand(2))->link, b);
    EXPECT_EQ(length_of(ops[1]), 2);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[1]->operand(1))->displacement, 3);
}

TEST_F(OperatorTest, ConcatenationStopsWhenTheTargetIsFull) {
    // t = a4 // b4 // c4 with CHARACTER(6) t.
    il::Var* t6 = character("T", 6);
    il::Var* a = character("A4", 4);
    il::Var* b = character("B4", 4);
    il::Var* c = character("C4", 4);
    Ddy* first = node(20, a, b, t::kChar);
    node(20, first, c, t::kChar);
    assign_chain(t6);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kCmove, opc::kCmove}));
    EXPECT_EQ(length_of(ops[0]), 4);
    EXPECT_EQ(length_of(ops[1]), 2);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[1]->operand(2))->link, b);
}

struct BranchCase {
    const char* name;
    int op;
    int type;
    bool negated;
    bool on_true;
    int opcode;
    bool to_true;
};

class BranchTest : public OperatorTest, public ::testing::WithParamInterface<BranchCase> {
protected:
    il::Oud* label() {
        il::Oud* b = nullptr;
        front::make_label(&b, 1);
        return b;
    }
};

TEST_P(BranchTest, MarkedComparisonBranches) {
    const BranchCase& c = GetParam();
    LoweringState& s = lowering_state();
    il::Oud* yes = label();
    il::Oud* no = label();
    s.true_target = yes;
    s.false_target = no;
    s.branch_on_true = c.on_true ? 1 : 0;
    il::Var* x = var("X", c.type);
    il::Var* y = var("Y", c.type);
    Ddy* n = node(c.op, x, y, t::kL4, c.type);
    n->flags |= kDdyBranchForm;
    if (c.negated) n->flags |= kDdyNegatedUnordered;
    LoweringRequest r{};
    r.source = reinterpret_cast<Record*>(head_);
    head_ = tail_ = nullptr;
    Record* result = lower_data_reference(r);
    ASSERT_EQ(result->kind, kConditionMarkerKind) << c.name;
    std::vector<il::Gen*> ops = emitted();
    ASSERT_GE(ops.size(), 1u) << c.name;
    il::Gen* b = ops[0];
    EXPECT_EQ(b->opcode, c.opcode) << c.name;
    EXPECT_EQ(b->operand(1), c.to_true ? yes : no) << c.name;
    EXPECT_EQ(b->operand(2), x) << c.name;
    EXPECT_EQ(b->operand(3), y) << c.name;
    // The sense came from branch_on_true: the caller starts the next block.
    EXPECT_EQ(s.current_block, block_) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Branches, BranchTest,
    ::testing::Values(BranchCase{"if (x .lt. y) goto", 10, t::kR4, false, true, 160, true},
                      BranchCase{"if (.not. (x .ge. y)) goto", 10, t::kR4, true, true, 166, true},
                      BranchCase{"if (x .lt. y) then", 10, t::kR4, false, false, 158, false},
                      BranchCase{"if (i .lt. j) then", 10, t::kI4, false, false, 163, false},
                      BranchCase{"if (i .eq. j) goto", 8, t::kI4, false, true, 162, true},
                      BranchCase{"if (x .le. y) then", 11, t::kR8, false, false, 159, false}));

TEST_F(OperatorTest, ComplexEqualityBranchesOnBothParts) {
    LoweringState& s = lowering_state();
    il::Oud* yes = nullptr;
    il::Oud* no = nullptr;
    front::make_label(&yes, 1);
    front::make_label(&no, 1);
    s.true_target = yes;
    s.false_target = no;
    s.branch_on_true = 1;
    Ddy* n = node(8, var("Z1", t::kC8), var("Z2", t::kC8), t::kL4, t::kC8);
    n->flags |= kDdyBranchForm;
    LoweringRequest r{};
    r.source = reinterpret_cast<Record*>(head_);
    lower_data_reference(r);
    EXPECT_EQ(s.condition_junction, 16);
    std::vector<il::Gen*> branches;
    for (il::Oud* b = block_; b; b = static_cast<il::Oud*>(b->link))
        for (il::Gen* g : operations(b))
            if (g->opcode == 162 || g->opcode == 165) branches.push_back(g);
    ASSERT_EQ(branches.size(), 2u);
    // A differing real part leaves; equal imaginary parts take the branch.
    EXPECT_EQ(branches[0]->opcode, 165);
    EXPECT_EQ(branches[0]->operand(1), no);
    EXPECT_EQ(branches[1]->opcode, 162);
    EXPECT_EQ(branches[1]->operand(1), yes);
}

TEST_F(OperatorTest, ConditionSenseAndTheRestOfTheChain) {
    LoweringState& s = lowering_state();
    s.branch_on_true = 1;
    s.condition_junction = 16;
    EXPECT_EQ(condition_sense(1), 1);
    EXPECT_EQ(condition_sense(0), 0);
    s.condition_junction = 15;
    EXPECT_EQ(condition_sense(0), 1);
    il::Var* a = var("A", t::kL4);
    Ddy* first = node(10, a, a, t::kL4, t::kI4);
    Ddy* second = node(10, a, a, t::kL4, t::kI4);
    Ddy* both = node(16, first, second, t::kL4);
    EXPECT_EQ(chain_rest_is_condition_only(both), 1);
    EXPECT_EQ(chain_rest_is_condition_only(second), 0);  // the AND takes an unlowered node before it
    held_value(first) = new_condition_marker();
    EXPECT_EQ(chain_rest_is_condition_only(second), 1);
    Ddy* value = node(3, i4(1), i4(2), t::kI4);
    node(8, value, a, t::kL4, t::kI4);
    EXPECT_EQ(chain_rest_is_condition_only(value), 0);  // a later operand is no condition
}

TEST_F(OperatorTest, BranchedLogicalNodeWaitsForTheConditionLowering) {
    Ddy* n = node(80, var("L", t::kL4), nullptr, t::kL4);
    n->flags |= kDdyBranchForm;
    LoweringRequest r{};
    r.source = reinterpret_cast<Record*>(head_);
    RZQ_STOPS_WITH(context_, lower_data_reference(r), "3048");
}

TEST_F(OperatorTest, ZeroTargetLengthGivesAnEmptyConstantItem) {
    il::Var* a = character("A", 4);
    Record* field = a;
    LoweringRequest r{};
    prepare_request_operand(&field, r, 1, i4(0));
    ASSERT_EQ(field->kind, kLengthItemKind);
    auto* item = static_cast<LengthItem*>(field);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(item->total_length)), 0);
    auto* l = static_cast<il::Lgs*>(item->value);
    ASSERT_EQ(l->link->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Cnt*>(l->link)->char_length(), 0u);
    EXPECT_TRUE(emitted().empty());
}

TEST_F(OperatorTest, GroupLengthOfAConstantAndAVariableLength) {
    il::Var* a = character("A", 3);
    il::Var* n = var("L", t::kI4);
    il::Var* b = var("B", t::kChar);
    b->alignment = 1;
    b->descriptor = get_type_record(t::kChar, n, 1);
    node(20, a, b, t::kChar);
    Record* field = reinterpret_cast<Record*>(head_);
    LoweringRequest r{};
    prepare_request_operand(&field, r, 1, nullptr);
    EXPECT_EQ(field, reinterpret_cast<Record*>(head_));  // the chain stays; its operands are items
    ASSERT_EQ(static_cast<const Record*>(head_->left)->kind, kLengthItemKind);
    ASSERT_EQ(static_cast<const Record*>(head_->right)->kind, kLengthItemKind);
    auto* first = static_cast<const LengthItem*>(head_->left);
    EXPECT_EQ(first->link, head_->right);
    std::vector<il::Gen*> ops = emitted();
    // One ADD in 64 bits, held at the largest word (a length past it gets
    // no storage) and kept in a temporary.
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kConv, opc::kAdd, opc::kMin, opc::kConv, opc::kMove}));
    EXPECT_EQ(ops[0]->operand(2), n);
    Record* x = ops[1]->operand(2);
    Record* y = ops[1]->operand(3);
    EXPECT_TRUE(x == ops[0]->operand(1) || y == ops[0]->operand(1));
    Record* three = x == ops[0]->operand(1) ? y : x;
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(three)), 3);
    EXPECT_EQ(ops[2]->operand(2), ops[1]->operand(1));
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(ops[2]->operand(3))), 0x7fffffff);
    EXPECT_EQ(ops[3]->operand(2), ops[2]->operand(1));
    EXPECT_EQ(ops[4]->operand(2), ops[3]->operand(1));
    EXPECT_EQ(first->total_length, ops[4]->operand(1));
}

TEST_F(OperatorTest, TargetLengthLimitsThePreparedOperands) {
    // a // b // c of lengths 4 for a target of length 6: c is not prepared.
    il::Var* a = character("A", 4);
    il::Var* b = character("B", 4);
    il::Var* c = character("C", 4);
    Ddy* ab = node(20, a, b, t::kChar);
    Ddy* abc = node(20, ab, c, t::kChar);
    Record* field = reinterpret_cast<Record*>(head_);
    LoweringRequest r{};
    prepare_request_operand(&field, r, 1, i4(6));
    EXPECT_EQ(static_cast<const Record*>(ab->left)->kind, kLengthItemKind);
    EXPECT_EQ(static_cast<const Record*>(ab->right)->kind, kLengthItemKind);
    EXPECT_EQ(abc->right, c);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(static_cast<const LengthItem*>(ab->left)->total_length)), 6);
    // A target of unknown length: the constant total 12 without IL.
    head_ = tail_ = nullptr;
    Ddy* de = node(20, character("D", 4), character("E", 4), t::kChar);
    node(20, de, character("F", 4), t::kChar);
    Record* other = reinterpret_cast<Record*>(head_);
    prepare_request_operand(&other, r, 1, var("N", t::kI4));
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(static_cast<const LengthItem*>(de->left)->total_length)), 12);
    EXPECT_TRUE(emitted().empty());
}

TEST_F(OperatorTest, ConcatenationComparedIsBuiltInATemporary) {
    // l = a // b .eq. c with CHARACTER(3) a, (4) b, (7) c.
    il::Var* l = var("L", t::kL4);
    il::Var* c = character("C", 7);
    Ddy* ab = node(20, character("A", 3), character("B", 4), t::kChar);
    node(8, ab, c, t::kL4, t::kChar);
    assign_chain(l);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kCmove, opc::kCmove, 67}));
    auto* first = static_cast<il::Lgs*>(ops[0]->operand(1));
    auto* second = static_cast<il::Lgs*>(ops[1]->operand(1));
    EXPECT_EQ(first->link, second->link);
    EXPECT_EQ(second->displacement, 3);
    EXPECT_EQ(length_of(ops[1]), 4);
    auto* compared = static_cast<il::Lgs*>(ops[2]->operand(2) == c ? ops[2]->operand(3) : ops[2]->operand(2));
    EXPECT_EQ(compared->link, first->link);
}

TEST_F(OperatorTest, OverlappingConcatenationGoesThroughATemporary) {
    // s = s // a under language level 9 with the source overlapping the target.
    il::Var* s5 = character("S", 5);
    il::Var* a = character("A", 2);
    lowering_state().rhs_overlap_deep = 1;
    lowering_state().language_level = '9';
    node(20, s5, a, t::kChar);
    assign_chain(s5);
    // S fills the temporary of the target's length: nothing of A fits, and
    // nothing is written beyond the temporary's end.
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(emitted_opcodes(), (std::vector<int>{opc::kCmove, opc::kCmove}));
    EXPECT_EQ(static_cast<il::Lgs*>(ops[0]->operand(2))->link, s5);
    EXPECT_EQ(length_of(ops[0]), 5);
    auto* last = static_cast<il::Lgs*>(ops[1]->operand(1));
    EXPECT_EQ(last->link, s5);
    EXPECT_NE(static_cast<il::Lgs*>(ops[1]->operand(2))->link, s5);
    EXPECT_EQ(length_of(ops[1]), 5);
}

TEST_F(OperatorTest, InlinePowerTraceLine) {
    optimize();
    driver::developer_switches.no_inline[4] = 1;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::FILE* previous = context_.message_stream;
    context_.message_stream = f;
    lowering_state().current_position = 12;
    node(7, var("D", t::kR8), i4(5), t::kR8);
    assign_chain(var("R", t::kR8));
    context_.message_stream = previous;
    std::rewind(f);
    char text[64] = {};
    ASSERT_NE(std::fgets(text, sizeof text, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(text, "Power is inline  line 12\n");
    EXPECT_EQ(count(opc::kMult), 3);
}

TEST_F(OperatorTest, OtherOperatorCodesAreInternalErrors) {
    il::Var* a = var("A", t::kI4);
    node(40, a, a, t::kI4);
    LoweringRequest r{};
    r.source = reinterpret_cast<Record*>(head_);
    RZQ_STOPS_WITH(context_, lower_data_reference(r), "3011");
}

}  // namespace
}  // namespace rzq::lower::testing
