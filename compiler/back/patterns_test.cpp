#include "back/patterns.h"

#include <gtest/gtest.h>

#include "back/code_output.h"
#include "back/machine_operand.h"
#include "il/records.h"

namespace rzq::back {
namespace {

TEST(Respelling, CompareReverseAndPop) {
    using namespace hdi_flag;
    struct Case {
        int code;
        std::uint8_t a, b;
        int expected;
    } cases[] = {
        {ins::kFcom, 0, kPop, ins::kFucomp},
        {ins::kFcom, kSignalling, kPop, ins::kFcomp},
        {ins::kFcom, 0, kPopTwice, ins::kFucompp},
        {ins::kFcomi, kSignalling, 0, ins::kFcomi},
        {ins::kComisd, 0, 0, ins::kUcomisd},
        {ins::kFadd, 0, kReverse, ins::kFadd},
        {ins::kFsub, 0, kReverse | kPop, ins::kFsubrp},
        {ins::kFdiv, 0, kReverse, ins::kFdivr},
        {ins::kFst, 0, kPop, ins::kFstp},
        {ins::kFist, 0, kPop, ins::kFistp},
    };
    for (const Case& c : cases) EXPECT_EQ(respell_step(c.code, c.a, c.b), c.expected) << mnemonic(c.code);
    EXPECT_DEATH(respell_step(ins::kFchs, 0, kReverse), "coa: cannot reverse");
    EXPECT_DEATH(respell_step(ins::kFld, 0, kPop), "coa: cannot pop");
    EXPECT_DEATH(respell_step(ins::kFadd, 0, kPopTwice), "coa: cannot pop2");
}

TEST(Respelling, IntegerMemoryForms) {
    EXPECT_EQ(respell_integer_memory(ins::kFadd), ins::kFiadd);
    EXPECT_EQ(respell_integer_memory(ins::kFsubr), ins::kFisubr);
    EXPECT_EQ(respell_integer_memory(ins::kFld), ins::kFld);
}

TEST(Respelling, MatchingType) {
    EXPECT_EQ(matching_type(il::type::kL4, false), il::type::kU4);
    EXPECT_EQ(matching_type(il::type::kChar, false), il::type::kI1);
    EXPECT_EQ(matching_type(il::type::kI4, true), il::type::kI1);
}

TEST(StackProbe, ByFrameOffsetAndSwitches) {
    reset_code_output();
    EXPECT_TRUE(needs_stack_probe({false, false, -4000, nullptr}, true));
    EXPECT_FALSE(needs_stack_probe({false, false, -3999, nullptr}, true));
    EXPECT_TRUE(needs_stack_probe({true, false, 0, nullptr}, true));
    std::uint8_t kept = 0;
    EXPECT_TRUE(needs_stack_probe({false, true, 0, &kept}, false));
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(needs_stack_probe({false, false, 0, &kept}, false));
    co_options("n");
    EXPECT_FALSE(needs_stack_probe({true, true, -5000, nullptr}, true));
    reset_code_output();
}

}  // namespace
}  // namespace rzq::back
