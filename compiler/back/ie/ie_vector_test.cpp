// Vector operations map onto their machine-level forms.
#include <gtest/gtest.h>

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

TEST_F(IeVectorTest, WaitsBecomeCont) {
    std::string text = expanded(444, kNone, nullptr, nullptr);
    EXPECT_EQ(text, "sid -\ncont\nefu\n");
}

}  // namespace
}  // namespace rzq::back::ie
