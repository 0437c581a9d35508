// The inline selection through the built rzq_comp: its messages appear
// under -Ei only, once per call site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class InlineSelectionRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        options.insert(options.begin(), "-Free");
        options.push_back("t.f90");
        return run_compiler(options).output;
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

const char* const kEntryCalls =
    "module m\ncontains\n"
    "subroutine s(i)\ninteger i\ni = 1\nreturn\nentry e(i)\ni = 2\nend subroutine\n"
    "subroutine t(k)\ninteger k\ncall e(k)\ncall s(k)\ncall e(k)\nend subroutine\n"
    "end module\n";
// The ENTRY takes other dummies than its subroutine.
const char* const kOtherEntryCalls =
    "module m\ncontains\n"
    "subroutine s(i, j)\ninteger i, j\ni = j\nreturn\nentry e(i)\ni = 2\nend subroutine\n"
    "subroutine t(k)\ninteger k\ncall e(k)\ncall s(k, k)\ncall e(k)\nend subroutine\n"
    "end module\n";
// The same as external subroutines, the ENTRY's calls on the same lines.
const char* const kExternalEntryCalls =
    "! external\n!\n"
    "subroutine s(i)\ninteger i\ni = 1\nreturn\nentry e(i)\ni = 2\nend subroutine\n"
    "subroutine t(k)\ninteger k\ncall e(k)\ncall s(k)\ncall e(k)\nend subroutine\n";
const char* const kExternalOtherEntryCalls =
    "! external\n!\n"
    "subroutine s(i, j)\ninteger i, j\ni = j\nreturn\nentry e(i)\ni = 2\nend subroutine\n"
    "subroutine t(k)\ninteger k\ncall e(k)\ncall s(k, k)\ncall e(k)\nend subroutine\n";

// Calls of an ENTRY of its subroutine's own dummies are expanded (8101
// naming the ENTRY), from the module or, under external inlining, from the
// kept body of an external subroutine; calls of another ENTRY give 2485
// under -Ei only.
TEST_F(InlineSelectionRun, EntryCallsAreReportedUnderEiOnly) {
    struct Case {
        const char* source;
        std::vector<std::string> options;
        int entry_messages;
        int expanded_entries;
    } cases[] = {
        {kOtherEntryCalls, {"-O3", "-x+", "-Ei"}, 2, 0},
        {kOtherEntryCalls, {"-O3", "-x-", "-Ei"}, 2, 0},
        {kOtherEntryCalls, {"-O3", "-x+"}, 0, 0},
        {kOtherEntryCalls, {"-O3", "-Ei"}, 0, 0},
        {kEntryCalls, {"-O3", "-x+", "-Ei"}, 0, 2},
        {kEntryCalls, {"-O3", "-x+"}, 0, 0},
        {kExternalOtherEntryCalls, {"-O3", "-x-", "-Ei"}, 2, 0},
        {kExternalEntryCalls, {"-O3", "-x-", "-Ei"}, 0, 2},
        {kExternalEntryCalls, {"-O3", "-x", "e", "-Ei"}, 0, 2},
        {kExternalEntryCalls, {"-O3", "-x+", "-Ei"}, 0, 0},
        {kExternalEntryCalls, {"-O3", "-x-"}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source, c.options);
        EXPECT_EQ(count(out, "rzq2485i-w"), c.entry_messages) << out;
        EXPECT_EQ(count(out, "rzq24"), c.entry_messages) << out;
        EXPECT_EQ(count(out, "The procedure E was expanded inline"), c.expanded_entries) << out;
        for (const char* line : {"line 12", "line 14"}) {
            if (c.entry_messages) {
                EXPECT_NE(out.find(std::string("\"t.f90\", ") + line + ": The ENTRY e is not expanded inline"),
                          std::string::npos) << out;
            }
            if (c.expanded_entries) {
                EXPECT_NE(out.find(std::string("\"t.f90\", ") + line + ": The procedure E was expanded inline"),
                          std::string::npos) << out;
            }
        }
    }
}

// Under -x- a second group of the same name is not kept (2455, without -Ei
// too): the call is expanded from the first; a definition after the caller
// is not at hand yet (2450).
TEST_F(InlineSelectionRun, ExternalInliningOfGroupsCompiledBefore) {
    const char* source =
        "subroutine s(i)\ninteger i\ni = 1\nend subroutine\n"
        "subroutine s(i)\ninteger i\ni = 2\nend subroutine\n"
        "program p\ninteger k\ncall s(k)\ncall t(k)\nend program\n"
        "subroutine t(i)\ninteger i\ni = 3\nend subroutine\n";
    std::string out = compile(source, {"-O3", "-x-", "-Ei"});
    EXPECT_EQ(count(out, "rzq2455i-w  \"t.f90\", line 5: The program unit s is kept"), 1) << out;
    EXPECT_EQ(count(out, "rzq8101i-i  \"t.f90\", line 11: The procedure S was expanded inline"), 1) << out;
    EXPECT_EQ(count(out, "rzq2450i-w  \"t.f90\", line 12: The procedure t is not expanded inline"), 1) << out;
    out = compile(source, {"-O3", "-x-"});
    EXPECT_EQ(count(out, "rzq2455i-w"), 1) << out;
    EXPECT_EQ(count(out, "rzq2450i-w"), 0) << out;
    EXPECT_EQ(count(out, "rzq8101i-i"), 0) << out;
}

}  // namespace
