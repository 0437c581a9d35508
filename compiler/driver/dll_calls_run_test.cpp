// DLLIMPORT and CHANGEENTRY through rzq_comp: an imported procedure is
// called, and passed, through its import-table entry; CHANGEENTRY links a
// name by its spelling as written under the suite driver.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

using Outcome = rzq::testing_support::CompilerOutcome;

class DllCalls : public rzq::testing_support::CompilerRunFixture {
protected:
    Outcome compile(const std::string& source, std::initializer_list<const char*> options = {}) {
        write("t.f90", source);
        std::vector<std::string> args(options.begin(), options.end());
        args.insert(args.begin(), "-Free");
        args.push_back("t.f90");
        return run_compiler(args);
    }
};

bool has(const Outcome& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

TEST_F(DllCalls, ImportedProceduresGoThroughTheImportTable) {
    const std::string source =
        "subroutine s(k)\n"
        "  dllimport f, g, h\n"
        "  integer :: k, g\n"
        "  external h\n"
        "  call f(k)\n"
        "  k = g(k) + 1\n"
        "  call apply(h, k)\n"
        "  call plain(k)\n"
        "end subroutine\n";
    for (const char* level : {"-O0", "-O3"}) {
        SCOPED_TRACE(level);
        const Outcome r = compile(source, {level});
        ASSERT_EQ(r.status, 0) << r.output;
        // Calls of a subroutine and a function, and the address passed.
        EXPECT_TRUE(has(r, "call\tdword ptr[__imp__F_]\n")) << r.output;
        EXPECT_TRUE(has(r, "call\tdword ptr[__imp__G_]\n")) << r.output;
        EXPECT_TRUE(has(r, "dword ptr[__imp__H_]\n")) << r.output;
        EXPECT_TRUE(has(r, "EXTRN\t__imp__H_:NEAR\n")) << r.output;
        // No direct reference to the procedures themselves; others stay direct.
        for (const char* direct : {"_F_", "_G_", "_H_"})
            EXPECT_FALSE(has(r, std::string("\t") + direct + ":NEAR\n")) << direct << "\n" << r.output;
        EXPECT_TRUE(has(r, "call\t_PLAIN_\n")) << r.output;
        EXPECT_TRUE(has(r, "call\t_APPLY_\n")) << r.output;
    }
}

// The line after the first one that holds text.
std::string line_after(const std::string& output, const std::string& text) {
    std::size_t at = output.find(text);
    if (at == std::string::npos) return "(no " + text + ")";
    at = output.find('\n', at);
    if (at == std::string::npos) return "";
    return output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

TEST_F(DllCalls, WinapiImportsAreSpelledWithTheirArgumentBytesAndPopThem) {
    // The callee removes its arguments: its name counts their bytes (no
    // CHARACTER lengths for WINAPI), and the caller does not pop them.
    const std::string source =
        "subroutine s(k, d)\n"
        "  dllimport (winapi) f, g\n"
        "  integer :: k, g\n"
        "  real(8) :: d\n"
        "  call f(k, d)\n"
        "  call f(k, d)\n"
        "  k = g(k, 'text', k)\n"
        "  call plain(k, 'text')\n"
        "end subroutine\n";
    for (const char* level : {"-O0", "-O3"})
        for (const char* variant : {"-O0", "-zra=new", "-KSSE2"}) {
            SCOPED_TRACE(std::string(level) + " " + variant);
            const Outcome r = compile(source, {variant, level});
            ASSERT_EQ(r.status, 0) << r.output;
            EXPECT_TRUE(has(r, "EXTRN\t__imp__F@8:NEAR\n")) << r.output;
            EXPECT_TRUE(has(r, "EXTRN\t__imp__G@12:NEAR\n")) << r.output;
            for (const char* call : {"call\tdword ptr[__imp__F@8]\n", "call\tdword ptr[__imp__G@12]\n"})
                EXPECT_EQ(line_after(r.output, call).find("\tadd\tesp,"), std::string::npos) << call << r.output;
        }
    // The caller still pops for a procedure of the default convention (the length included).
    const Outcome o0 = compile(source, {"-O0"});
    EXPECT_EQ(line_after(o0.output, "call\t_PLAIN_\n"), "\tadd\tesp,0ch") << o0.output;
}

TEST_F(DllCalls, ImportIsPerUnit) {
    // The same name called by a unit that does not import it is called directly.
    const Outcome r = compile(
        "subroutine a(k)\n  dllimport f\n  integer :: k\n  call f(k)\nend subroutine\n"
        "subroutine b(k)\n  integer :: k\n  call f(k)\nend subroutine\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r, "call\tdword ptr[__imp__F_]\n")) << r.output;
    EXPECT_TRUE(has(r, "call\t_F_\n")) << r.output;
}

TEST_F(DllCalls, ChangeentryKeepsTheWrittenSpellingUnderTheSuiteDriver) {
    const std::string source =
        "subroutine s(k)\n"
        "  changeentry (cdecl) MixedCase\n"
        "  changeentry Other\n"
        "  integer :: k\n"
        "  call mixedcase(k)\n"
        "  call OTHER(k)\n"
        "  call Plain(k)\n"
        "end subroutine\n";
    const Outcome suite = compile(source, {"-NZelto"});
    ASSERT_EQ(suite.status, 0) << suite.output;
    EXPECT_TRUE(has(suite, "call\t_MixedCase\n")) << suite.output;
    EXPECT_TRUE(has(suite, "call\t_Other_\n")) << suite.output;
    EXPECT_TRUE(has(suite, "call\t_PLAIN_\n")) << suite.output;
    // -Ag asks for it too.
    const Outcome ag = compile(source, {"-Ag"});
    EXPECT_TRUE(has(ag, "call\t_Other_\n")) << ag.output;
    const Outcome plain = compile(source);
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_TRUE(has(plain, "call\t_MIXEDCASE\n")) << plain.output;
    EXPECT_TRUE(has(plain, "call\t_OTHER_\n")) << plain.output;
}

TEST_F(DllCalls, ChangeentryOfTheUnitItselfRenamesItsDefinition) {
    const std::string source =
        "subroutine MixedCase(x)\n  changeentry MixedCase\n  integer :: x\n  x = x + 1\nend subroutine\n"
        "integer function Twice(i)\n  changeentry Twice\n  integer :: i\n  Twice = 2 * i\nend function\n";
    const Outcome suite = compile(source, {"-NZelto"});
    ASSERT_EQ(suite.status, 0) << suite.output;
    EXPECT_TRUE(has(suite, "PUBLIC _MixedCase_\n")) << suite.output;
    EXPECT_TRUE(has(suite, "PUBLIC _Twice_\n")) << suite.output;
    const Outcome plain = compile(source);
    EXPECT_TRUE(has(plain, "PUBLIC _MIXEDCASE_\n")) << plain.output;
    EXPECT_TRUE(has(plain, "PUBLIC _TWICE_\n")) << plain.output;
}

}  // namespace
