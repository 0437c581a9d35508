// Run-time call arguments laid out in the outgoing area.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kMoveIl = 8;

TEST_F(IeTest, RuntimeArgumentsLieOneAfterTheOtherSizedByType) {
    options_.optimization_level = 1;
    prepare_phase_with_unit();
    ASSERT_TRUE(ie_switches().fast);
    Oud* b = block();
    start(b, gen(b, kMoveIl, kI4, nullptr, nullptr));
    Var* x = variable(kI2, 2, -2);
    Var* y = variable(kR8, 2, -16);
    Cnt* five = il::make_il_constant(kI8, 0, 5);
    il::Aad* aad = IE_ArgsByValue(nullptr, {x, y, five});
    EXPECT_EQ(aad->argument_bytes, 20u);
    EXPECT_GE(unit_.outgoing_area_size, 20u);
    std::string text = listing(b);
    EXPECT_NE(text.find("store i4 bxd(0),std\n"), std::string::npos) << text;
    EXPECT_NE(text.find("store r8 bxd(4),std\n"), std::string::npos) << text;
    EXPECT_NE(text.find("store i4 bxd(12),#5\nstore i4 bxd(16),#0\n"), std::string::npos) << text;
}

TEST_F(IeTest, Real16ArgumentsAreLaidOutAsAddressesAfterTheHiddenResult) {
    options_.optimization_level = 1;
    prepare_phase_with_unit();
    ASSERT_TRUE(ie_switches().fast);
    Oud* b = block();
    start(b, gen(b, kMoveIl, kI4, nullptr, nullptr));
    Var* d = variable(kR16, 2, -16);
    Var* x = variable(kR16, 2, -32);
    Var* y = variable(kR16, 2, -48);
    il::Aad* aad = IE_ArgsByValue(d, {x, y});
    // The quad routines take their operands by address: one word each, after the result's address.
    EXPECT_EQ(aad->argument_bytes, 12u);
    EXPECT_TRUE(ie_state().mark_next_call);
    std::string text = listing(b);
    EXPECT_NE(text.find("addr u4 std,bxd(-32)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("store u4 bxd(4),std\n"), std::string::npos) << text;
    EXPECT_NE(text.find("store u4 bxd(8),std\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("r16"), std::string::npos) << text;
}

TEST_F(IeTest, AggregateByValueIsCopiedIntoWholeWords) {
    options_.optimization_level = 1;
    prepare_phase_with_unit();
    Oud* b = block();
    start(b, gen(b, kMoveIl, kI4, nullptr, nullptr));
    Var* record = variable(kStruct, 2, -8);
    record->descriptor = il::intern_type_descriptor(kStruct, i4(6), 2);
    record->alignment = 2;
    Var* n = variable(kI4, 2, -12);
    il::Aad* aad = IE_ArgsByValue(nullptr, {record, n});
    EXPECT_EQ(aad->argument_bytes, 12u);
    std::string text = listing(b);
    EXPECT_NE(text.find("addr u4 prg,bxd(0)\naddr u4 prg,bxd(-8)\nmove i4 prg,#3\ncmove u2 bxd(0),bxd(0),prg\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("store i4 bxd(8),std\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace rzq::back::ie
