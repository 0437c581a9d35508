// Load motion through the built rzq_comp (-Kpreex): the loads at the head
// of a loop's entrance are loaded before the loop and on a block of their
// own that only the loop's back edge reaches; -zmpa=J10000 reports each
// moved load.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

const char* const kProduct =
    "subroutine s(m, k, j, l, n)\ninteger n, i, m(n), k(n), j(n), l(n)\ndo i = 1, n\n"
    "l(i) = m(i) * k(i) + j(i)\nend do\nend\n";

class LoadMotionRun : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        // A J letter of the row's own (it must keep bit 0x10000) comes last.
        options.insert(options.begin(), {"-O3", "-zmpa=J10000"});
        options.insert(options.end(), {"-zdump=mpa", "-Free", "t.f90"});
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        return r;
    }
    static int moved(const std::string& out) {
        return rzq::testing_support::count_matches(out, "! opt-msg: mpa: move load\\(0x[0-9a-f]+\\) in scr");
    }
    static std::string gens(const std::string& out) {
        return rzq::testing_support::gen_lines(out, out.find("; Function"));
    }
};

TEST_F(LoadMotionRun, TheLoadsGoOntoABlockOnlyTheBackEdgeReaches) {
    const std::string out = compile(kProduct, {"-Kpreex", "-zmpa=g2"}).output;
    EXPECT_EQ(moved(out), 2) << out;
    const std::string text = gens(out);
    // A block of two loads into register values and nothing else...
    std::smatch m;
    const std::regex edge(
        "; +oud:\\$[0-9a-f]+:\\$(label_[0-9]+)\\([0-9a-f]+\\)\n; [0-9a-f]+ sid[^\n]*\n"
        "; [0-9a-f]+ load +i4 +prg:\\$([0-9a-f]+)[^\n]*\"M\"[^\n]*\n; [0-9a-f]+ load +i4 +prg:\\$([0-9a-f]+)[^\n]*\"K\"[^\n]*\n"
        "; [0-9a-f]+ efu[^\n]*\n; +oud:\\$[0-9a-f]+:\\$(label_[0-9]+)");
    ASSERT_TRUE(std::regex_search(text, m, edge)) << text;
    const std::string block = m[1], m_value = "prg:\\$" + m.str(2), k_value = "prg:\\$" + m.str(3), entrance = m[4];
    // ...that the counting branch at the loop's end jumps to, and that falls into the entrance.
    EXPECT_EQ(rzq::testing_support::count_matches(text, ("bct +i4 [^\n]*\\$" + block + "\\(").c_str()), 1) << text;
    EXPECT_EQ(rzq::testing_support::count_matches(text, ("bct +i4 [^\n]*\\$" + entrance + "\\(").c_str()), 0) << text;
    // The block before it loads the first values and jumps over it.
    EXPECT_EQ(rzq::testing_support::count_matches(
                  text, ("load +i4 +" + m_value + "[^\n]*\n; [0-9a-f]+ load +i4 +" + k_value +
                         "[^\n]*\n; [0-9a-f]+ goto +none +oud:\\$[0-9a-f]+:\\$" + entrance + "\\(")
                            .c_str()),
              1)
        << text;
    // The entrance reads the values instead of loading them; J(I) is past the limit of two.
    EXPECT_EQ(rzq::testing_support::count_matches(text, ("move +i4 +std:[^ ]+ " + m_value + "[^0-9a-f]").c_str()), 1);
    EXPECT_EQ(rzq::testing_support::count_matches(text, ("move +i4 +std:[^ ]+ " + k_value + "[^0-9a-f]").c_str()), 1);
    EXPECT_EQ(rzq::testing_support::count_matches(text, "load +i4 +prg:[^\n]*\"J\""), 0) << text;
}

TEST_F(LoadMotionRun, OnlyPermittedLoopsWithLoadsAheadOfTheirTestsMove) {
    struct Row {
        const char* what;
        const char* source;
        std::vector<std::string> options;
        int moved;
    };
    const char* const exit_test =
        "subroutine s(m, k, n, r)\ninteger n, i, r, m(n), k(n)\nr = 0\ndo i = 1, n\nif (m(i) < 0) exit\n"
        "r = r + k(i)\nend do\nend\n";
    const char* const real_product =
        "subroutine s(x, y, z, w, n)\ninteger n, i\nreal(8) x(n), y(n), z(n), w(n)\ndo i = 1, n\n"
        "w(i) = x(i) * y(i) + z(i)\nend do\nend\n";
    const char* const real_sum =
        "subroutine s(a, b, n, t)\ninteger n, i\nreal a(n), b(n), t\nt = 0\ndo i = 1, n\n"
        "t = t + a(i) - b(i)\nend do\nend\n";
    const std::vector<Row> rows = {
        {"every load up to the first store", kProduct, {"-Kpreex"}, 3},
        // REAL loads move too, but for those a kept real operation reads: of
        // X(I) * Y(I) + Z(I) only X(I), the last the multiplication reads.
        {"REAL(8) loads", real_product, {"-Kpreex"}, 1},
        {"REAL(8) loads in SSE2 code", real_product, {"-Kpreex", "-KSSE2"}, 1},
        // Of T, A(I) and B(I) in T + A(I) - B(I), the dummy T.
        {"REAL(4) loads read by kept operations", real_sum, {"-Kpreex"}, 1},
        {"no REAL load with the i letter of g", real_product, {"-Kpreex", "-zmpa=gf", "-zmpa=gi"}, 0},
        {"every REAL load with the f letter of g", real_product, {"-Kpreex", "-zmpa=gf"}, 3},
        {"every REAL(4) load with the f letter of g", real_sum, {"-Kpreex", "-zmpa=gf"}, 3},
        {"without -Kpreex", kProduct, {}, 0},
        {"every loop with J bit 2", kProduct, {"-zmpa=J10002"}, 3},
        {"no load motion with g0", kProduct, {"-Kpreex", "-zmpa=g0"}, 0},
        // One load comes before the exit test; K(I) after it stays where it is.
        {"a load after the exit test", exit_test, {"-Kpreex"}, 0},
    };
    for (const Row& row : rows) {
        const std::string out = compile(row.source, row.options).output;
        EXPECT_EQ(moved(out), row.moved) << row.what << "\n" << out;
    }
}

}  // namespace
