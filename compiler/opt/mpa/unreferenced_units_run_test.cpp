// Internal procedures that nothing names after inline expansion leave the
// unit tree: the built rzq_comp writes no code for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class UnreferencedUnitsRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // How many procedures named `name` the object text defines.
    int procedures(const std::string& source, std::vector<std::string> options, const char* name) {
        write("t.f90", source);
        options.insert(options.end(), {"-Free", "t.f90"});
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        return rzq::testing_support::count_matches(r.output, (std::string("\n") + name + " PROC NEAR").c_str());
    }
};

TEST_F(UnreferencedUnitsRun, AnInternalProcedureExpandedEverywhereIsGone) {
    const char* const once =
        "subroutine outer(a, n)\ninteger n, i, a(n)\ndo i = 1, n\ncall bump(a(i))\nend do\ncontains\n"
        "subroutine bump(x)\ninteger x\nx = x * 2 + 1\nend subroutine\nend subroutine\n";
    const char* const recursive =
        "subroutine outer(a, n)\ninteger n, a(n)\ncall bump(a(1), n)\ncontains\n"
        "recursive subroutine bump(x, k)\ninteger x, k\nx = x + 1\nif (k > 1) call bump(x, k - 1)\n"
        "end subroutine\nend subroutine\n";
    const char* const initialised =
        "subroutine outer(a, n)\ninteger n, i, a(n)\ndo i = 1, n\ncall bump(a(i))\nend do\ncontains\n"
        "subroutine bump(x)\ninteger x, t(2)\ndata t /3, 4/\nx = x * t(1) + t(2)\nend subroutine\nend subroutine\n";
    // A module procedure's body is not kept for callers in later units.
    const char* const in_module =
        "module m\ncontains\nsubroutine outer(a, n)\ninteger n, i, a(n)\ndo i = 1, n\ncall bump(a(i))\nend do\n"
        "contains\nsubroutine bump(x)\ninteger x\nx = x * 2 + 1\nend subroutine\nend subroutine\nend module\n";
    struct Row {
        const char* what;
        const char* source;
        std::vector<std::string> options;
        int kept;
    };
    const std::vector<Row> rows = {
        {"expanded inline", in_module, {"-O3", "-x-"}, 0},
        // The external host's body, kept for expansion in later units, still calls it.
        {"host kept for later callers", once, {"-O3", "-x-"}, 1},
        {"kept by -zmpa=x40", once, {"-O3", "-x-", "-zmpa=x40"}, 1},
        {"called", once, {"-O3"}, 1},
        {"called in the module", in_module, {"-O3"}, 1},
        {"not optimized", once, {"-O0", "-x-"}, 1},
        {"a recursive call left", recursive, {"-O3", "-x-"}, 1},
        // Its DATA values are laid out with it, also for the copies.
        {"with DATA", initialised, {"-O3", "-x-"}, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(procedures(row.source, row.options, row.source == in_module ? "_M@_OUTER@_BUMP_" : "_OUTER@_BUMP_"),
                  row.kept)
            << row.what;
}

}  // namespace
