// Vector operations map onto their machine-level forms.
#include <gtest/gtest.h>

#include <initializer_list>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"
#include "il/variables.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

class IeVectorTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
    }
    Record* vtd(il::ValueTypeCode t) { return il::new_vtd(t, &unit_); }
    std::string expanded(int opcode, il::ValueTypeCode type, Record* o1, Record* o2, Record* o3 = nullptr) {
        il::Gen* g = gen(b_, opcode, type, o1, o2, o3);
        expand(b_, g);
        return listing(b_);
    }
    il::Oud* b_ = nullptr;
};

TEST_F(IeVectorTest, OperationsOfVectorTemporariesTakeTheirMachineForms) {
    struct Case {
        int opcode;
        il::ValueTypeCode result, source;
        const char* expected;
    };
    const Case cases[] = {
        {265, kR4, kR4, "vadd r4 vtd,vtd,vtd,-"},
        {299, kU4, kI4, "vtrans i4 vtd,vtd,-,-"},  // a same-size reinterpretation
        {299, kR4, kI4, "vconv r4 vtd,vtd,-,-,-,-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        SetUp();
        Record* third = c.opcode == 265 ? vtd(c.source) : nullptr;
        std::string text = expanded(c.opcode, c.result, vtd(c.result), vtd(c.source), third);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

TEST_F(IeVectorTest, AScalarOperandOfAVectorOperationIsAnInternalError) {
    Var* x = variable(kR4, il::area_kind::kAuto, -4);
    EXPECT_DEATH(expanded(265, kR4, vtd(kR4), x, vtd(kR4)), "0x84\\(6\\)");
}

Record* vector_arguments(std::initializer_list<Record*> values) {
    auto* list = static_cast<il::Aad*>(il::alloc_perm(sizeof(il::Aad)));
    *list = il::Aad{};
    list->kind = il::kind::kAad;
    Record** tail = &list->words[0];
    for (Record* v : values) {
        auto* item = static_cast<il::Aae*>(il::alloc_perm(sizeof(il::Aae)));
        *item = il::Aae{};
        item->kind = il::kind::kAae;
        item->value = v;
        *tail = item;
        tail = &item->link;
    }
    return list;
}

TEST_F(IeVectorTest, AVectorCallPointsItsListAtItsOneVectorArgument) {
    Record* x = vtd(kR8);
    Record* list = vector_arguments({x});
    std::string text = expanded(352, kR8, vtd(kR8), il::find_or_add_ind(40), list);
    EXPECT_NE(text.find("vcallpe r8 vtd,"), std::string::npos) << text;
    Record* gpl = static_cast<il::Aad*>(list)->words[1];
    ASSERT_NE(gpl, nullptr);
    EXPECT_EQ(gpl->kind, il::kind::kGpl);
    EXPECT_EQ(gpl_value(gpl), x);
}

TEST_F(IeVectorTest, AVectorCallOfOtherOperandsIsAnInternalError) {
    Var* y = variable(kR8, il::area_kind::kAuto, -8);
    EXPECT_DEATH(expanded(352, kR8, y, il::find_or_add_ind(40), vector_arguments({vtd(kR8)})), "0x84\\(9\\)");
    SetUp();
    EXPECT_DEATH(expanded(352, kR8, vtd(kR8), il::find_or_add_ind(40), vector_arguments({vtd(kR8), vtd(kR8)})),
                 "0x84\\(99\\)");
    SetUp();
    EXPECT_DEATH(expanded(352, kR8, vtd(kR8), il::find_or_add_ind(40), vector_arguments({y})), "0x84\\(99\\)");
}

TEST_F(IeVectorTest, WaitsBecomeCont) {
    std::string text = expanded(444, kNone, nullptr, nullptr);
    EXPECT_EQ(text, "sid -\ncont\nefu\n");
}

}  // namespace
}  // namespace rzq::back::ie
