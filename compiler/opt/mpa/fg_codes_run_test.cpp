// The fg codes of MPA's last step through the built rzq_comp: the record
// dump (-zmpa=z10) lists each coded reference with its displacement and code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class FgCodesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // How many records of the dump have the displacement and the code.
    int records(const std::string& out, const char* displacement, int code) {
        const std::string pattern =
            std::string(", ") + displacement + "\\),inv\\(gen:0,bo:0\\),id=" + std::to_string(code) + ",lgs=";
        return rzq::testing_support::count_matches(out, pattern.c_str());
    }
    std::string compile(const std::string& source) {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-O2", "-zmpa=z10", "-Free", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

TEST_F(FgCodesRun, DisplacementsThroughTheLoopIndexGiveTheCodes) {
    const std::string out = compile(
        "subroutine s(a, b, n)\ninteger n, i\ninteger(1) a(n + 20), b(n + 20)\ndo i = 2, n\n"
        "a(i + 1) = a(i + 2) + a(i) + a(i + 17) + b(i)\nend do\nend\n");
    struct Row {
        const char* displacement;
        int code;
    };
    // a(i + 1) is at displacement 0 from the index, a(i + 2) at 1, a(i) and b(i) at -1, a(i + 17) at 16.
    for (const Row& row : {Row{"0", 2}, Row{"0x1", 3}, Row{"0xffffffff", 255}, Row{"0x10", 16}})
        EXPECT_GT(records(out, row.displacement, row.code), 0) << row.displacement << "\n" << out;
    EXPECT_EQ(rzq::testing_support::count_matches(out, "\\),inv\\(gen:0,bo:0\\),id=0,"), 0) << out;
}

TEST_F(FgCodesRun, AnIndexTheLoopSetsOtherwiseGetsNoCode) {
    // a(k) at displacement -1 is the only reference through k.
    const std::string out = compile(
        "subroutine s(a, m, n)\ninteger n, i, k, m(n)\ninteger(1) a(n + 20)\ndo i = 2, n\nk = m(i)\n"
        "a(i + 1) = a(i + 2) + a(k)\nend do\nend\n");
    EXPECT_GT(records(out, "0x1", 3), 0) << out;
    EXPECT_EQ(rzq::testing_support::count_matches(out, ", 0xffffffff\\),inv"), 0) << out;
}

}  // namespace
