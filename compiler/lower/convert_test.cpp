#include <cstring>
#include <string>

#include "front/const/fatal_test_util.h"
#include "lower/call_services.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kR4;
using il::type::kR8;

class ConvertTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    // A COMPLEX variable as the expression lowering gives it.
    ComplexPair* complex_entity(const char* name, int type) {
        Record* r = lower_expression(var(name, type), nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(r->kind, fe3_kind::kComplexPair);
        return static_cast<ComplexPair*>(r);
    }
    il::Oud* block_ = nullptr;
};

TEST_F(ConvertTest, ConstantFoldedWithoutIl) {
    Record* r = convert_operand(i4(3), kR8, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_EQ(r->kind, il::kind::kCnt);
    EXPECT_EQ(r->type, kR8);
    double d = 0;
    std::memcpy(&d, static_cast<il::Cnt*>(r)->value(), 8);
    EXPECT_EQ(d, 3.0);
    EXPECT_TRUE(emitted().empty());
}

TEST_F(ConvertTest, ConstantOutOfTheTargetsRangeIsConvertedAtRunTime) {
    struct Case {
        std::uint32_t low, high;
        bool folded;
    } cases[] = {{5, 0, true}, {0x80000000u, 0, false}, {0xFFFFFFFFu, 0xFFFFFFFEu, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        const std::uint32_t w[2] = {c.low, c.high};
        il::Cnt* big = front::make_constant(il::type::kI8, 0, w);
        Record* r = convert_operand(big, kI4, 0, 0, nullptr, nullptr, nullptr);
        std::vector<il::Gen*> ops = emitted();
        EXPECT_EQ(r->kind == il::kind::kCnt, c.folded);
        if (c.folded) continue;
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back()->opcode, opc::kConv);
        EXPECT_EQ(ops.back()->operand(2), big);
    }
}

TEST_F(ConvertTest, VariableConvertedByConv) {
    il::Var* n = var("N", kI4);
    Record* r = convert_operand(n, kR8, 1, 0, nullptr, nullptr, nullptr);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kConv);
    EXPECT_EQ(ops[0]->type, kR8);
    EXPECT_EQ(ops[0]->operand(2), n);
    EXPECT_EQ(r, ops[0]->operand(1));
    EXPECT_EQ(r->kind, il::kind::kStd);
    // Into an operand record: CONV, then STORE.
    il::Lgs* target = make_operand(nullptr, il::kind::kAxd, var("D", kR8));
    convert_operand(n, kR8, 1, 0, nullptr, target, nullptr);
    ops = emitted();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[1]->opcode, opc::kConv);
    EXPECT_EQ(ops[2]->opcode, opc::kStore);
    EXPECT_EQ(ops[2]->operand(1), target);
}

TEST_F(ConvertTest, RealToComplexPairsWithZero) {
    il::Var* d = var("D", kR8);
    Record* r = convert_operand(d, il::type::kC16, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_EQ(r->kind, fe3_kind::kComplexPair);
    auto* p = static_cast<ComplexPair*>(r);
    EXPECT_EQ(p->type, il::type::kC16);
    EXPECT_EQ(p->real, d);
    EXPECT_EQ(p->imaginary, lowering_state().real8_zero);
    EXPECT_TRUE(emitted().empty());
    // REAL(4) to COMPLEX(16): the real part is converted.
    p = static_cast<ComplexPair*>(convert_operand(var("F", kR4), il::type::kC16, 0, 0, nullptr, nullptr, nullptr));
    ASSERT_EQ(emitted().size(), 1u);
    EXPECT_EQ(emitted()[0]->opcode, opc::kConv);
    EXPECT_EQ(p->real->type, kR8);
}

TEST_F(ConvertTest, ComplexToRealTakesTheRealPart) {
    ComplexPair* z = complex_entity("Z", il::type::kC8);
    Record* r = convert_operand(z, kR4, 0, 0, nullptr, nullptr, nullptr);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kLoad);
    EXPECT_EQ(ops[0]->operand(2), z->real);
    EXPECT_EQ(r, ops[0]->operand(1));
    // To REAL(8): the real part, then CONV.
    convert_operand(z, kR8, 0, 0, nullptr, nullptr, nullptr);
    ops = emitted();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[2]->opcode, opc::kConv);
}

TEST_F(ConvertTest, ComplexEntityParts) {
    ComplexPair* z = complex_entity("Z", il::type::kC16);
    auto* real = static_cast<il::Lgs*>(z->real);
    auto* imaginary = static_cast<il::Lgs*>(z->imaginary);
    EXPECT_EQ(real->type, kR8);
    EXPECT_EQ(imaginary->type, kR8);
    EXPECT_EQ(imaginary->displacement - real->displacement, 8);
}

TEST_F(ConvertTest, MethodTable) {
    struct Row {
        int target, source, method;
    } rows[] = {
        {kR4, kR4, 49},  {kR8, kI4, 50},  {kI4, il::type::kC8, 51}, {kR4, il::type::kC8, 52},
        {kR8, il::type::kC16, 52}, {il::type::kC8, kI4, 53}, {il::type::kC8, kR4, 54}, {il::type::kC8, il::type::kC8, 55},
        {il::type::kC8, il::type::kC16, 56}, {il::type::kC16, kR8, 54}, {il::type::kC32, il::type::kR16, 54},
        {il::type::kC32, il::type::kU4, 48}, {il::type::kU4, il::type::kC32, 48}, {il::type::kL4, il::type::kL4, 49},
        {il::type::kL4, il::type::kL1, 50}, {il::type::kL4, kI4, 48}, {il::type::kChar, il::type::kChar, 48},
        {kI4, il::type::kStruct, 48},
    };
    for (const Row& r : rows)
        EXPECT_EQ(conversion_method(r.target, r.source), r.method) << r.target << " from " << r.source;
}

TEST_F(ConvertTest, LogicalConstants) {
    std::uint32_t one = 1;
    il::Cnt* l4 = front::make_constant(il::type::kL4, 0, &one);
    il::Cnt* r = convert_constant_node(l4, il::type::kI8, 0, nullptr, 0, 0);
    EXPECT_EQ(r->type, il::type::kI8);
    EXPECT_EQ(r->word(0), 1u);
    EXPECT_EQ(r->word(1), 0u);
    il::Cnt* l1 = convert_constant_node(i4(5), il::type::kL1, 0, nullptr, 0, 0);
    EXPECT_EQ(l1->type, il::type::kL1);
    std::uint32_t five = 5;
    il::Cnt* l4five = front::make_constant(il::type::kL4, 0, &five);
    EXPECT_EQ(l1, convert_constant_node(l4five, il::type::kL1, 0, nullptr, 0, 0));
}

TEST_F(ConvertTest, GeneralConversionsStop) {
    RZQ_STOPS_WITH(context_, convert_operand(var("C", il::type::kChar), kI4, 1, 0, nullptr, nullptr, nullptr), "3008");
}

TEST_F(ConvertTest, ComplexValueMustBeAPair) {
    RZQ_STOPS_WITH(context_, convert_operand(var("Z", il::type::kC8), kR4, 1, 0, nullptr, nullptr, nullptr), "3009");
}

TEST_F(ConvertTest, RealZeros) {
    LoweringState& s = lowering_state();
    EXPECT_EQ(real_zero_of(kR4), s.real4_zero);
    EXPECT_EQ(real_zero_of(kR8), s.real8_zero);
    EXPECT_EQ(real_zero_of(il::type::kR16), s.real16_zero);
    EXPECT_EQ(real_zero_of(kI4), nullptr);
}

TEST_F(ConvertTest, RequestWithoutTargetLoadsOrKeeps) {
    il::Var* x = var("X", kR4);
    LoweringRequest r{};
    r.source = x;
    // A plain local comes back as itself: it is a valid operand.
    EXPECT_EQ(lower_data_reference(r), x);
    EXPECT_TRUE(emitted().empty());
    // An index request on a constant leaves its value and emits nothing.
    LoweringRequest index{};
    index.flags = request_flag::kIndex;
    index.source = i4(7);
    lower_data_reference(index);
    EXPECT_EQ(lowering_state().index_value, 7);
    EXPECT_TRUE(emitted().empty());
}

TEST_F(ConvertTest, CharacterConstantFitsTheTarget) {
    il::Var* c = var("C", il::type::kChar);
    il::Ted* ted = get_type_record(il::type::kChar, i4(10), 1);
    c->descriptor = ted;
    std::vector<unsigned char> text(4 + 3 + 4, 0);
    std::uint32_t n = 3;
    std::memcpy(text.data(), &n, 4);
    std::memcpy(text.data() + 4, "abc", 3);
    il::Cnt* k = front::make_constant(il::type::kChar, 0, text.data());
    lowering_state().address_type = kI4;
    LoweringRequest r{};
    r.target = c;
    r.source = k;
    Dco d{};
    d.kind = kDcoKind;
    d.type = il::type::kChar;
    r.shape_source = &d;
    lower_data_reference(r);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kCmove);
    auto* source = static_cast<il::Lgs*>(ops[0]->operand(2));
    ASSERT_EQ(source->link->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Cnt*>(source->link)->char_length(), 10u);
}

}  // namespace
}  // namespace rzq::lower::testing
