// Intrinsic function references through the built rzq_comp: keyword
// arguments, the array and KIND= forms' messages at their positions, the
// conformance messages and compile-time kinds.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class IntrinsicRun : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& source, const std::string& option = "") {
        write("t.f90", source);
        if (option.empty()) return run_compiler({"-Free", "-X9", "t.f90"});
        return run_compiler({"-Free", "-X9", option, "t.f90"});
    }
    static bool has(const rzq::testing_support::CompilerOutcome& o, const std::string& text) {
        return o.output.find(text) != std::string::npos;
    }
};

TEST_F(IntrinsicRun, ArrayAndKindFormMessages) {
    const auto o = compile(
        "subroutine s(a, as, n)\nreal a(3, 4), as(2, *), x\ninteger, optional :: n\ninteger i\n"
        "x = sum(a, n)\ni = size(as)\ni = int(x, kind=3)\nx = sum(a, dim=3)\ni = index(back=.true., string='ab')\n"
        "x = matmul(a, a)\nend\n");
    EXPECT_TRUE(has(o, "rzq2256i-s  \"t.f90\", line 5, column 5")) << o.output;
    EXPECT_TRUE(has(o, "rzq2265i-s  \"t.f90\", line 6, column 5")) << o.output;
    EXPECT_TRUE(has(o, "rzq2261i-s  \"t.f90\", line 7, column 5")) << o.output;
    EXPECT_TRUE(has(o, "rzq2206i-s  \"t.f90\", line 8, column 5")) << o.output;
    EXPECT_TRUE(has(o, "rzq2272i-s  \"t.f90\", line 9, column 5")) << o.output;
    EXPECT_TRUE(has(o, "rzq2255i-s  \"t.f90\", line 10, column 5")) << o.output;
    EXPECT_EQ(o.status, 1);
}

// IBITS's POS and LEN checked against the bit size whatever their values:
// their sum overflowed.
TEST_F(IntrinsicRun, BitFieldOfHugeConstantsIsRefused) {
    for (const char* call : {"ibits(i, 9223372036854775807_8, 2)", "ibits(i, 2, 9223372036854775807_8)",
                             "ibits(i, 30, 5)"}) {
        const auto o = compile(std::string("integer i, k\ni = 3\nk = ") + call + "\nend\n");
        EXPECT_TRUE(has(o, "rzq2206i-s  \"t.f90\", line 3, column 5: An argument of ibits")) << call << o.output;
        EXPECT_EQ(o.status, 1) << call;
    }
}

// REPEAT's STRING is CHARACTER: another type reached FE3 as a character value.
TEST_F(IntrinsicRun, RepeatOfANonCharacterStringIsRefused) {
    for (const char* call : {"repeat(x, 2)", "repeat(k, n)", "repeat(.true., 2)", "repeat(z'41', 2)"}) {
        const auto o = compile(std::string("integer k, n\nreal x\nprint *, len_trim(") + call + ")\nend\n");
        EXPECT_TRUE(has(o, "rzq2206i-s  \"t.f90\", line 3, column 19: An argument of repeat")) << call << o.output;
        EXPECT_FALSE(has(o, "rzq0101")) << call << o.output;
        EXPECT_EQ(o.status, 1) << call;
    }
    EXPECT_EQ(compile("integer n\nn = 2\nprint *, repeat('ab', n)\nend\n").status, 0);
}

TEST_F(IntrinsicRun, ConformanceMessages) {
    // An error in the unit keeps FE3 from running: the warnings stand with it.
    const auto s = compile("program p\nreal x\ninteger i\ni = loc(x)\ni = size(x)\nend\n", "-v95s");
    EXPECT_TRUE(has(s, "rzq3205i-w  \"t.f90\", line 4, column 5")) << s.output;
    EXPECT_TRUE(has(s, "rzq2255i-s  \"t.f90\", line 5, column 5")) << s.output;
    const auto e = compile("program p\nreal x, v(3)\ninteger i\ni = ceiling(x, kind=8)\ni = maxloc(v, 1)\n"
                           "i = size(x)\nend\n", "-v95e");
    EXPECT_TRUE(has(e, "rzq3610i-i  \"t.f90\", line 4, column 5")) << e.output;
    EXPECT_TRUE(has(e, "rzq3609i-i  \"t.f90\", line 5, column 5")) << e.output;
}

TEST_F(IntrinsicRun, CompileTimeKindsNeedNoCall) {
    const auto o = compile(
        "program p\nprint *, kind(1.0d0), selected_int_kind(9), selected_int_kind(19), selected_real_kind(6, 300), "
        "selected_real_kind(40, 5000), selected_real_kind(r=308)\nend\n");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(has(o, "rzq0101")) << o.output;
}

}  // namespace

namespace {

// A name given INTRINSIC that is no intrinsic procedure: 2002 at the line of
// the declaration naming it, in the statement and in the attribute form.
TEST_F(IntrinsicRun, UnknownIntrinsicNameAtItsDeclaration) {
    struct Case {
        const char* source;
        const char* expected;
    } const cases[] = {
        {"program p\nreal x\n\nintrinsic nosuch\nx = 1.0\nend\n", "rzq2002i-w  \"t.f90\", line 4"},
        {"program p\nreal x\nreal, intrinsic :: nosuch\nx = 1.0\nend\n", "rzq2002i-w  \"t.f90\", line 3"},
        {"program p\nreal nosuch\nintrinsic nosuch\nend\n", "rzq2002i-w  \"t.f90\", line 3"},
    };
    for (const Case& c : cases) {
        const auto o = compile(c.source);
        EXPECT_TRUE(has(o, c.expected)) << c.source << o.output;
        EXPECT_EQ(o.output.find("rzq2002", o.output.find("rzq2002") + 1), std::string::npos) << o.output;
    }
    // A known intrinsic in the attribute form stays quiet.
    const auto o = compile("program p\nreal, intrinsic :: sin\nprint *, sin(1.0)\nend\n");
    EXPECT_FALSE(has(o, "rzq2002")) << o.output;
}

// The INTEGER(2) names, the service functions and VAL are intrinsic only
// under their options (-Nobsfun, -NZelto); elsewhere they name external
// functions. Their intrinsic references are not built: under the options
// they are external with 2002 (they reached FE3, which stopped with
// internal error 101/3001).
TEST_F(IntrinsicRun, OptionGatedIntrinsicsAreExternal) {
    struct Case {
        const char* reference;
        const char* option;
    } const cases[] = {
        {"val(2.0)", "-NZelto"}, {"val(i)", "-NZeltonointrinsic"}, {"pointer()", "-NZelto"},
        {"nblank('a ')", "-NZelto"}, {"rnd()", "-NZelto"}, {"iiabs(2_2)", "-Nobsfun"}, {"int2(i)", "-Nobsfun"},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("program p\ninteger i\ni = 1\nprint *, ") + c.reference + "\nend\n";
        SCOPED_TRACE(source);
        const auto plain = compile(source);
        EXPECT_EQ(plain.status, 0) << plain.output;
        EXPECT_FALSE(has(plain, "rzq")) << plain.output;
        const auto gated = compile(source, c.option);
        EXPECT_TRUE(has(gated, "rzq2002i-w  \"t.f90\", line 4, column 10: The name ")) << gated.output;
        EXPECT_FALSE(has(gated, "rzq0101")) << gated.output;
        EXPECT_EQ(gated.status, 0) << gated.output;
    }
    // The nointrinsic mark without -NZelto leaves the service functions external.
    const auto both = compile("program p\nprint *, pointer()\nend\n", "-NZeltonointrinsic");
    EXPECT_FALSE(has(both, "rzq")) << both.output;
}

}  // namespace
