// Operand classes, constants, storage references and boundaries.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

class IeOperandTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
    }
    Cnt* c(ValueTypeCode t, std::uint32_t high, std::uint32_t low) { return il::make_il_constant(t, high, low); }
};

TEST_F(IeOperandTest, GetValue) {
    struct Case {
        Cnt* constant;
        std::int32_t value;
        bool failed;
    } cases[] = {
        {c(kI8, 0xffffffffu, 0xffffffffu), -1, false},
        {c(kI8, 1, 0), 0, true},
        {c(kI8, 0, 0x80000000u), 0, true},
        {c(kU8, 0, 0x80000000u), static_cast<std::int32_t>(0x80000000u), false},
        {c(kI2, 0, 7), 7, false},
        {r8(2.0), 2, false},
        {r8(1.0), 1, false},
        {r8(0.0), 0, false},
        {r8(0.5), 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_EQ(IE_GetValue(k.constant), k.value);
        EXPECT_EQ(IE_value_failed, k.failed);
    }
    EXPECT_EQ(IE_GetValue(il::new_std(kI4)), 0);
    EXPECT_TRUE(IE_value_failed);
}

TEST_F(IeOperandTest, CreateCntExtendsTheSign) {
    Cnt* m5 = IE_CreateCNT(kI8, -5);
    EXPECT_EQ(m5->word(1), 0xffffffffu);
    EXPECT_EQ(m5->word(0), static_cast<std::uint32_t>(-5));
    EXPECT_EQ(IE_CreateCNT(kU8, 7)->word(1), 0u);
    EXPECT_EQ(IE_CreateCNT(kI4, 9), c(kI4, 0, 9));
    EXPECT_DEATH(IE_CreateCNT(kR8, 1), "IE_CreateCNT\\(32\\):invalid type");
}

TEST_F(IeOperandTest, ImmediatesAndBitWidths) {
    EXPECT_FALSE(IE_isImmediate(c(kU8, 0, 0xffffffffu)));
    EXPECT_TRUE(IE_isImmediate(c(kI8, 0xffffffffu, 0xfffffff0u)));
    EXPECT_TRUE(IE_isImmediate(c(kL4, 0, 1)));
    EXPECT_FALSE(IE_isImmediate(r8(1.0)));
    EXPECT_TRUE(IE_fitsBits(4, c(kI4, 0, 31)));
    EXPECT_FALSE(IE_fitsBits(4, c(kI4, 0, 32)));
    EXPECT_FALSE(IE_fitsBits(4, c(kI8, 1, 1)));
    EXPECT_FALSE(IE_fitsBits(4, il::new_std(kI4)));
    EXPECT_DEATH(IE_fitsBits(4, r8(1.0)), "type error \\(0xa\\)");
}

TEST_F(IeOperandTest, RegistersAreValuesAndFrameBases) {
    EXPECT_TRUE(IE_isRegister(IE_CreateTemp(kI4)));
    EXPECT_TRUE(IE_isRegister(IE_AreaBase(il::area_kind::kFp)));
    EXPECT_TRUE(IE_isRegister(IE_AreaBase(il::area_kind::kSp)));
    EXPECT_FALSE(IE_isRegister(IE_AreaBase(il::area_kind::kCw)));
    EXPECT_FALSE(IE_isRegister(variable(kI4, 2, -8)));
    // In split mode an 8-byte slot is two 4-byte halves.
    auto* pair = IE_CreateTemp(kU8);
    ASSERT_EQ(pair->kind, il::kind::kCtd);
    EXPECT_EQ(static_cast<Ctd*>(pair)->first->type, kU4);
}

TEST_F(IeOperandTest, ConstantWords) {
    Cnt* v = c(kI8, 0x12345678u, 0x9abcdef0u);
    EXPECT_EQ(IE_ConstantWord(v, 1)->word(0), 0x12345678u);
    EXPECT_EQ(IE_ConstantWord(v, 2)->word(0), 0x9abcdef0u);
    EXPECT_EQ(IE_ConstantWord(r8(2.0), 1)->word(0), 0x40000000u);
    EXPECT_EQ(IE_ConstantWord(r8(2.0), 2)->word(0), 0u);
}

TEST_F(IeOperandTest, UnionReferenceGetsItsSize) {
    il::Ted* t = il::intern_type_descriptor(kUnion, c(kI4, 0, 24), 4);
    Var* u = variable(kUnion, 2, -32);
    u->descriptor = t;
    u->alignment = 4;
    Lgs* l = IE_CreateAXD(0, u, nullptr, kUnion);
    EXPECT_EQ(l->fourth.operand, c(kI4, 0, 24));
    EXPECT_TRUE(l->flags & il::lgs_flag::kFourthOperand);
    EXPECT_EQ(l->alignment, 4);
}

TEST_F(IeOperandTest, SizedPairReference) {
    Record* size = IE_NewPrg(kI4);
    Record* second = IE_NewPrg(kU4);
    Var* v = variable(kStruct, 2, -64);
    v->alignment = 4;
    Lgs* l = IE_CreateBXDPair(8, v, size, second, kStruct);
    EXPECT_EQ(l->fourth.operand, size);
    EXPECT_EQ(l->second, second);
    EXPECT_TRUE(l->flags & il::lgs_flag::kFourthOperand);
    EXPECT_EQ(l->flag_byte & kSizedPair, kSizedPair);
    EXPECT_DEATH(IE_CreateBXDPair(8, nullptr, IE_CreateTemp(kI4), second, kI4), "0x84\\(10\\) in ie");
}

TEST_F(IeOperandTest, UnallocatedVariableIsAnInternalError) {
    Var* v = variable(kI4, 2, -4);
    v->attribute_byte = 0;
    EXPECT_DEATH(IE_CreateBXD(0, v, nullptr, nullptr, kI4), "VAR or CNT is not allocated");
}

// A variable of the host is based on the host's frame pointer, loaded from
// the unit's static link word (kept in place by the frame pass); a host's
// local lies below the host's header block, as the host's own code finds it.
TEST_F(IeOperandTest, HostVariablesThroughTheStaticLink) {
    il::Pud host{};
    host.kind = il::kind::kPud;
    host.unit_kind = 5;
    host.nesting_level = 1;
    unit_.unit_kind = 4;
    unit_.nesting_level = 2;
    unit_.unit_flags |= il::pud_flag::kInternal;
    unit_.parent = &host;
    il::Oud* b = block();
    il::Gen* g = gen(b, 0, kI4);
    start(b, g);
    struct Row {
        std::int32_t offset;
        std::int32_t displacement;
    };
    for (const Row row : {Row{8, 8}, Row{-4, -28}}) {
        SCOPED_TRACE(row.offset);
        Var* v = variable(kI4, il::area_kind::kInstak, row.offset);
        v->nesting_level = 1;
        AddressParts p = IE_SplitAddress(v);
        EXPECT_EQ(p.displacement, row.displacement);
        il::Gen* load = nullptr;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link)
            if (static_cast<il::Gen*>(r)->operand(1) == p.base) load = static_cast<il::Gen*>(r);
        ASSERT_NE(load, nullptr);
        const auto* link = static_cast<const il::Lgs*>(load->operand(2));
        EXPECT_EQ(link->displacement, -16);
        EXPECT_TRUE(link->flags & il::lgs_flag::kFrameHeaderWord);
    }
}

TEST_F(IeOperandTest, Boundaries) {
    EXPECT_EQ(IE_GetBoundary(0, 3, kI4), 1);
    EXPECT_EQ(IE_GetBoundary(0, 8, kI4), 8);
    EXPECT_EQ(IE_GetBoundary(0, 0, kR8), 4);
    EXPECT_EQ(IE_GetBoundary(0, 0, kChar), 1);
    EXPECT_EQ(IE_GetBoundary(0, 0, kI2), 2);
    EXPECT_EQ(IE_GetBoundary(8, 0, kR8), 8);
    EXPECT_DEATH(IE_GetBoundary(0, 0, kStruct), "IE_GetBoundary:illegal type\\(12\\)");
    Var* v = variable(kR8, 2, -8);
    v->alignment = 0;
    v->boundary = 0;
    EXPECT_EQ(IE_GetOperandBoundary(v), 4);
}

}  // namespace
}  // namespace rzq::back::ie
