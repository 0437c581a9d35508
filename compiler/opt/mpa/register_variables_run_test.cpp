// Register-variable replacement through the built rzq_comp: in the unit
// after the MPA phase (-zmpa=Z1000) a replaced local is named by no gen (its
// uses read a prg), and the trace (-zmpa=mz) lists it; a refused one keeps
// its var operands and is traced with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class RegisterVariablesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    struct Outcome {
        std::string gens;   // the gens after the MPA phase
        std::string trace;  // the replacement's first trace line
    };
    Outcome compile(const std::string& source, std::vector<std::string> extra = {}) {
        write("t.f90", source);
        std::vector<std::string> options = {"-O3", "-Knounroll", "-zmpa=Z1000mz", "-Free", "t.f90"};
        options.insert(options.begin(), extra.begin(), extra.end());
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        Outcome o;
        const std::size_t start = r.output.find("MPA2 PUD output dump");
        EXPECT_NE(start, std::string::npos) << r.output;
        if (start != std::string::npos) o.gens = rzq::testing_support::gen_lines(r.output, start);
        const std::size_t t = r.output.find("! (MPA_reg_var_replace)\n");
        if (t != std::string::npos) {
            const std::size_t b = t + 24;
            o.trace = r.output.substr(b, r.output.find('\n', b) - b);
        }
        return o;
    }
    static int var_uses(const std::string& gens, const char* name) {
        return rzq::testing_support::count_matches(gens, (std::string("var:[^ ]*\\(\"") + name + "\"").c_str());
    }
};

struct Case {
    const char* name;
    const char* declarations;  // of s(x, n, r); K is the variable looked at
    const char* body;
    const char* options;       // an extra option, or ""
    const char* trace;         // how the trace names K: "'K'" replaced, "ALIAS='K'", "BUSY='K'"
};

const Case kCases[] = {
    // Replaced: read and written by name only, written before every read.
    {"a loop sum", "integer k", "k = 0\ndo i = 1, n\nk = k + x(i)\nend do\nr = k", "", "'K'"},
    {"live across a call", "integer k", "k = n * 2\ncall ext(n)\nr = k", "", "'K'"},
    {"a LOGICAL", "logical k", "k = n > 2\nr = 0\nif (k) r = 1", "", "'K'"},
    // Refused.
    {"passed by reference", "integer k", "k = n\ncall ext(k)\nr = k", "", ""},
    {"EQUIVALENCEd", "integer k, m\nequivalence (k, m)", "k = n\nm = m + 1\nr = k", "", ""},
    {"in COMMON", "integer k\ncommon /c/ k", "k = n\ncall ext(n)\nr = k", "", ""},
    {"SAVEd", "integer, save :: k", "k = n\nr = k", "", ""},
    {"initialized", "integer :: k = 3", "r = k\nk = n", "", ""},
    {"read before written", "integer k", "if (n > 0) k = n\nr = k", "", "BUSY='K'"},
    {"a pointer target", "integer, target :: k\ninteger, pointer :: p", "k = n\np => k\nr = p", "", ""},
    {"a REAL in SSE2 code", "real k", "k = x(1) * 0.5\nr = int(k)", "-KSSE2", "'K'"},
    {"a REAL(8) in SSE2 code", "real(8) k", "k = x(1) * 0.5d0\nr = int(k)", "-KSSE2", "'K'"},
    // On the x87 the rounding store and reload cost more than the variable's store.
    {"a REAL in x87 code", "real k", "k = x(1) * 0.5\nr = int(k)", "", "ALIAS='K'"},
    {"an INTEGER(8)", "integer(8) k", "k = 0\ndo i = 1, n\nk = k + x(i)\nend do\nr = int(k)", "", "ALIAS='K'"},
};

TEST_F(RegisterVariablesRun, LocalsBecomeRegisterValuesUnlessSharedOrRead) {
    for (const Case& c : kCases) {
        const bool real_x = std::string(c.name).find("REAL") != std::string::npos;
        const std::string source = std::string("subroutine s(x, n, r)\ninteger n, i, r\n") +
                                   (real_x ? "real x(n)\n" : "integer x(n)\n") + c.declarations + "\n" + c.body +
                                   "\nend\n";
        std::vector<std::string> extra;
        if (*c.options) extra.push_back(c.options);
        const Outcome o = compile(source, extra);
        const bool replaced = std::string(c.trace) == "'K'";
        if (replaced) {
            EXPECT_EQ(var_uses(o.gens, "K"), 0) << c.name << "\n" << o.gens;
        } else {
            EXPECT_GT(var_uses(o.gens, "K"), 0) << c.name << "\n" << o.gens;
        }
        // The trace's entries end with a comma.
        const std::string line = "," + o.trace;
        if (*c.trace) {
            EXPECT_NE(line.find(std::string(",") + c.trace + "/"), std::string::npos) << c.name << "\n" << o.trace;
        } else {
            EXPECT_EQ(line.find(",'K'/"), std::string::npos) << c.name << "\n" << o.trace;
        }
    }
}

// A REAL register value (SSE2 code) that an operation assigns gets a
// conversion to its own type after it (the rounding to its kind); one that
// a load or a constant assigns already has its kind.
TEST_F(RegisterVariablesRun, RealRegisterValuesAreRoundedWhereAnOperationAssignsThem) {
    struct Row {
        const char* type;
        const char* body;
        int conversions;
    } rows[] = {
        {"real", "k = x(1) * 0.5\nr = int(k * x(2))", 1},
        {"real(8)", "k = x(1) * 0.5d0\nr = int(k * x(2))", 1},
        {"real", "k = 0\ndo i = 1, n\nk = k + x(i)\nend do\nr = int(k)", 1},
        {"real", "k = x(1)\nr = int(k * x(2))", 0},
    };
    for (const Row& w : rows) {
        const std::string source = std::string("subroutine s(x, n, r)\ninteger n, i, r\nreal x(n)\n") + w.type +
                                   " k\n" + w.body + "\nend\n";
        const Outcome o = compile(source, {"-KSSE2"});
        EXPECT_EQ(var_uses(o.gens, "K"), 0) << w.body << "\n" << o.gens;
        const std::string kind = std::string(w.type) == "real" ? "r4" : "r8";
        // conv KIND <result> <source of KIND> ted:KIND; a prg's kind is not shown.
        const std::string same = "conv +" + kind + " +[^ ]+( /r)? +(std:[^ ]*:" + kind + "|prg:[^ ]*( /r)?) +ted:[^ ]*:" + kind;
        EXPECT_EQ(rzq::testing_support::count_matches(o.gens, same.c_str()), w.conversions)
            << w.body << "\n" << o.gens;
    }
}

// A variable an internal procedure names stays in memory in its host.
TEST_F(RegisterVariablesRun, AHostAssociatedVariableStaysInMemory) {
    const Outcome o = compile(
        "subroutine s(n, r)\ninteger n, r, k\nk = n\ncall inner\nr = k\ncontains\nsubroutine inner\n"
        "k = k + 1\nend subroutine\nend\n",
        {});
    EXPECT_GT(var_uses(o.gens, "K"), 0) << o.gens;
}

// Every local that qualifies becomes a register value, however many the
// unit has.
TEST_F(RegisterVariablesRun, EveryQualifyingLocalBecomesARegisterValue) {
    const Outcome o = compile(
        "subroutine s(n, r)\ninteger n, r, k1, k2, k3, k4, k5\nk1 = n\nk2 = k1 + k1\nk3 = k2 + k1 + k2\n"
        "k4 = k3 + k1\nk5 = k4 + k3 + k2 + k1\nr = k5 + k5 + k5 + k4 + k3 + k3 + k2 + k1\nend\n");
    const std::string line = "," + o.trace;
    EXPECT_EQ(rzq::testing_support::count_matches(line, ",'K[0-9]'/"), 5) << o.trace;
    EXPECT_EQ(rzq::testing_support::count_matches(line, ",BUSY='K[0-9]'/"), 0) << o.trace;
    for (const char* k : {"K1", "K2", "K3", "K4", "K5"}) EXPECT_EQ(var_uses(o.gens, k), 0) << k << "\n" << o.gens;
}

// The compiler's own locals (the temporaries of MERGE and MIN in a loop)
// become register values as the user's do.
TEST_F(RegisterVariablesRun, TheCompilersTemporariesBecomeRegisterValues) {
    const Outcome o = compile(
        "subroutine s(x, n, r)\ninteger n, i, r, k, x(n)\nk = 0\ndo i = 1, n\n"
        "k = k + merge(x(i), min(x(i), n), x(i) > 2)\nend do\nr = k\nend\n");
    const std::string line = "," + o.trace;
    EXPECT_GE(rzq::testing_support::count_matches(line, ",GEN[0-9]+/"), 1) << o.trace;
    EXPECT_EQ(rzq::testing_support::count_matches(line, ",(ALIAS|BUSY)=GEN[0-9]+/"), 0) << o.trace;
    EXPECT_NE(line.find(",'K'/"), std::string::npos) << o.trace;
}

// -zmpa=x800 keeps every local in memory.
TEST_F(RegisterVariablesRun, SkipMaskBitKeepsLocalsInMemory) {
    const char* source = "subroutine s(x, n, r)\ninteger n, i, r, k, x(n)\nk = 0\ndo i = 1, n\nk = k + x(i)\n"
                         "end do\nr = k\nend\n";
    EXPECT_EQ(var_uses(compile(source).gens, "K"), 0);
    EXPECT_GT(var_uses(compile(source, {"-zmpa=x800"}).gens, "K"), 0);
}

}  // namespace
