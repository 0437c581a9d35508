#include <vector>

#include "front/const/fatal_test_util.h"
#include "lower/call_services.h"
#include "lower/lower_test_util.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;

class LogicalNumericTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    // The types the emitted CONVs convert to, in order.
    std::vector<int> conversions() {
        std::vector<int> out;
        for (il::Gen* g : operations(block_))
            if (g->opcode == opc::kConv) out.push_back(g->type);
        return out;
    }
    il::Record* value_of(int type) {
        il::Record* v = nullptr;
        new_node_of_kind(&v, il::kind::kStd, type);
        return v;
    }
    il::Oud* block_ = nullptr;
};

TEST_F(LogicalNumericTest, PairsGoThroughTheDirectKinds) {
    struct Case {
        int target;
        int source;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {t::kI4, t::kL4, {t::kI4}},
        {t::kL4, t::kI4, {t::kL4}},
        {t::kI8, t::kL8, {t::kI8}},
        {t::kI4, t::kL1, {t::kL4, t::kI4}},
        {t::kL1, t::kI4, {t::kL4, t::kL1}},
        {t::kI4, t::kL8, {t::kI8, t::kI4}},
        {t::kI8, t::kL4, {t::kL8, t::kI8}},
        {t::kR8, t::kL2, {t::kL4, t::kI4, t::kR8}},
        {t::kL4, t::kR8, {t::kI4, t::kL4}},
        {t::kL8, t::kI4, {t::kI8, t::kL8}},
        {t::kL2, t::kI8, {t::kI4, t::kL4, t::kL2}},
    };
    for (const Case& c : cases) {
        block_ = open_block();
        il::Record* r = convert_logical_numeric(value_of(c.source), c.target, 1, 0, nullptr, nullptr, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->type, c.target) << c.target << " from " << c.source;
        EXPECT_EQ(conversions(), c.steps) << c.target << " from " << c.source;
    }
}

TEST_F(LogicalNumericTest, ComplexTargetAndSource) {
    // LOGICAL(4) to COMPLEX(8): (REAL(4) of the integer value, 0.0).
    il::Record* r = convert_logical_numeric(value_of(t::kL4), t::kC8, 1, 0, nullptr, nullptr, nullptr);
    ASSERT_EQ(r->kind, fe3_kind::kComplexPair);
    auto* p = static_cast<ComplexPair*>(r);
    EXPECT_EQ(p->real->type, t::kR4);
    EXPECT_EQ(p->imaginary, lowering_state().real4_zero);
    EXPECT_EQ(conversions(), (std::vector<int>{t::kI4, t::kR4}));

    // COMPLEX(16) to LOGICAL(4): its real part through INTEGER(4).
    block_ = open_block();
    ComplexPair* z = new_complex_pair(t::kC16, nullptr, value_of(t::kR8), value_of(t::kR8));
    r = convert_logical_numeric(z, t::kL4, 1, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(r->type, t::kL4);
    EXPECT_EQ(conversions(), (std::vector<int>{t::kI4, t::kL4}));
}

TEST_F(LogicalNumericTest, DestinationReceivesTheResult) {
    il::Var* n = var("N", t::kI4);
    il::Lgs* target = nullptr;
    make_operand(&target, il::kind::kAxd, n);
    il::Var* l = var("L", t::kL4);
    il::Lgs* source = nullptr;
    make_operand(&source, il::kind::kAxd, l);
    convert_logical_numeric(source, t::kI4, 1, 0, nullptr, target, nullptr);
    std::vector<int> ops = opcodes(block_);
    ASSERT_GE(ops.size(), 3u);
    // The source is loaded, converted and stored.
    EXPECT_EQ(ops[ops.size() - 3], opc::kLoad);
    EXPECT_EQ(ops[ops.size() - 2], opc::kConv);
    EXPECT_EQ(ops.back(), opc::kStore);
}

TEST_F(LogicalNumericTest, PairsWithoutMethodStop) {
    RZQ_STOPS_WITH(context_, convert_logical_numeric(value_of(t::kChar), t::kL4, 1, 0, nullptr, nullptr, nullptr),
                   "3008");
    RZQ_STOPS_WITH(context_, convert_logical_numeric(value_of(t::kL4), t::kU4, 1, 0, nullptr, nullptr, nullptr),
                   "3008");
}

}  // namespace
}  // namespace rzq::lower::testing

namespace rzq::lower::testing {
namespace {

class ConstantValueTest : public LowerFixture {};

TEST_F(ConstantValueTest, IntegerAndLogicalConstants) {
    auto wide = [](std::uint64_t v, int type) {
        std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
        return front::make_constant(type, 0, w);
    };
    struct Case {
        il::Cnt* constant;
        std::int64_t value;
        int size;
    };
    const Case cases[] = {
        {i4(-5), -5, 4},
        {wide(std::uint64_t{1} << 32, il::type::kI8), 0, 8},
        {wide((std::uint64_t{1} << 32) + 7, il::type::kI8), 7, 8},
        {wide(0xfffffffeu, il::type::kI8), -2, 8},
        {wide(1, il::type::kL4), 1, 4},
        {wide(3, il::type::kI2), 3, 2},
        {r4(1.5f), -1, 0},
    };
    for (const Case& c : cases) {
        int size = -7;
        EXPECT_EQ(constant_integer_value(c.constant, &size), c.value);
        EXPECT_EQ(size, c.size);
    }
    EXPECT_EQ(constant_integer_value(nullptr), -1);
}

}  // namespace
}  // namespace rzq::lower::testing
