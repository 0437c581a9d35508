// Character intrinsics of constant arguments through the built rzq_comp,
// seen in the FE3 dump: the reference becomes its constant and no call is
// made; a variable argument keeps the call.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class IntrinsicFoldDump : public rzq::testing_support::CompilerRunFixture {
protected:
    // The FE3 dump of "<declarations> x = <value>" in a subroutine (no start call).
    std::string dump(const std::string& declarations, const std::string& value) {
        write("t.f90", "subroutine p\n" + declarations + "\nx = " + value + "\nend\n");
        rzq::testing_support::CompilerOutcome r = run_compiler({"-O0", "-Free", "-zdump=ffe", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(IntrinsicFoldDump, ConstantArgumentsFold) {
    const struct {
        const char* declarations;
        const char* value;
        const char* stored;   // the operand the assignment moves
    } cases[] = {
        {"integer x", "len_trim('ab  ')", "cnt:$"},
        {"integer x", "ichar('A')", "i4:0x41"},
        {"integer x", "iachar('z')", "i4:0x7a"},
        {"integer(2) x", "len_trim('abc ')", "i2:0x3"},
        {"character(4) x", "adjustl('  ab')", "char:#61#62#20#20"},
        {"character(4) x", "adjustr('ab  ')", "char:#20#20#61#62"},
        {"character(1) x", "char(66)", "char:#42"},
        {"character(1) x", "char(67, kind=1)", "char:#43"},
        {"character(1) x", "achar(72)", "char:#48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = dump(c.declarations, c.value);
        EXPECT_TRUE(has(text, c.stored)) << text;
        EXPECT_FALSE(has(text, "callpe    i4  std:")) << text;
        EXPECT_FALSE(has(text, "callpe    none  nil lbd:$")) << text;
    }
    EXPECT_TRUE(has(dump("integer x", "len_trim('ab  ')"), "i4:0x2"));
}

TEST_F(IntrinsicFoldDump, InquiriesOfDeclaredSizesFold) {
    // The assignment moves the constant itself: no value is computed first.
    const struct {
        const char* declarations;
        const char* value;
        const char* stored;
    } cases[] = {
        {"integer x\ncharacter(10) s", "len(s)", "i4:0xa"},
        {"integer x\ncharacter(7) s(3)", "len(s)", "i4:0x7"},
        {"integer x", "len('abcd ')", "i4:0x5"},
        {"integer(2) x, k", "bit_size(k)", "i2:0x10"},
        {"integer(8) x, k", "bit_size(k)", "i8:0x0 0x40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = dump(c.declarations, c.value);
        EXPECT_TRUE(has(text, c.stored)) << text;
        EXPECT_FALSE(has(text, "std:")) << text;
    }
}

TEST_F(IntrinsicFoldDump, VariableArgumentsKeepTheCall) {
    EXPECT_TRUE(has(dump("integer x\ncharacter(4) :: s = 'ab  '", "len_trim(s)"), "callpe    i4  std:"));
    EXPECT_TRUE(has(dump("character(4) x, s", "adjustl(s)"), "callpe    none  nil lbd:$"));
}

}  // namespace
