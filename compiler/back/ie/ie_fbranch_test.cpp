// Floating compare-and-branch forms.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kBlt = 160, kBle = 161, kBngt = 167;

class IeFBranchTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        target_ = block();
    }
    std::string branch(int opcode) {
        Oud* b = block();
        expand(b, gen(b, opcode, kR8, target_, IE_CreateTemp(kR8), IE_CreateTemp(kR8)));
        return listing(b);
    }
    Oud* target_ = nullptr;
};

TEST_F(IeFBranchTest, X87LessThanThroughSahfOrFcomi) {
    ie_switches().fcomi = 0;
    EXPECT_EQ(branch(kBlt), "sid -\ncmp r8 prg,std,std\nnstsw u2 std\nsahf u2 prg\nfbltcc u2 oud,prg\nefu\n");
    ie_switches().fcomi = 1;
    EXPECT_EQ(branch(kBlt), "sid -\nfcmpi r8 prg,std,std\nfbltcc i4 oud,prg\nefu\n");
}

TEST_F(IeFBranchTest, OldStatusWordTest) {
    ie_switches().fcomi = 0;
    ie_switches().old_fcmp = 1;
    EXPECT_EQ(branch(kBlt), "sid -\ncmp r8 prg,std,std\nnstsw u2 std\nand u2 std,std,#17664\n"
                            "cmp i4 prg,std,#256\nbeqcc i4 oud,prg\nefu\n");
}

TEST_F(IeFBranchTest, NotGreaterWithTheLetterToggledIsLessOrEqual) {
    ie_switches().v = 0;
    EXPECT_EQ(branch(kBngt), branch(kBle));
}

TEST_F(IeFBranchTest, Sse2ComparesAndBranchesOnTheFlags) {
    ie_settings().sse2_level = 2;
    EXPECT_EQ(branch(kBlt), "sid -\ncmp r8 prg,std,std\nfbltcc r8 oud,prg\nefu\n");
}

}  // namespace
}  // namespace rzq::back::ie
