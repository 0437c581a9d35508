#include <string>

#include "opt/sfg/sfg_test_support.h"

namespace rzq::opt::sfg {
namespace {

using testing::form;
using testing::T;

class SolverTest : public testing::SfgTest {
protected:
    void SetUp() override {
        SfgTest::SetUp();
        i = v("i");
        j = v("j");
        n = v("n");
        m = v("m");
        loops[1] = {i, form({{1}}), form({{1, n}}), form({{1}}), &control[0]};
        loops[2] = {j, form({{1}}), form({{1, m}}), form({{1}}), &control[1]};
    }
    // Values of levels 1..levels for f and g with the given subscripts.
    std::vector<int> solve(std::vector<Subscript> f, std::vector<Subscript> g, int levels) {
        ArrayRef rf{f.data(), static_cast<int>(f.size()), loops, levels, fb};
        ArrayRef rg{g.data(), static_cast<int>(g.size()), loops, levels, gb};
        std::int8_t values[kMaxLevels + 1] = {};
        clear_reason();
        solve_array_pair(rf, rg, levels, values, nullptr);
        return std::vector<int>(values + 1, values + 1 + levels);
    }
    static Subscript s(DepTerm* f) { return Subscript{f}; }
    il::Record *i, *j, *n, *m;
    il::Record* fb = nullptr;
    il::Record* gb = nullptr;
    int control[2] = {};
    LevelLoop loops[3];
};

TEST_F(SolverTest, OneLoopSubscriptPairs) {
    struct Case {
        const char* what;
        std::vector<std::vector<T>> f, g;
        int expected;
        int reason;
    };
    const Case cases[] = {
        {"a(i) a(i-1)", {{{1, i}}}, {{{1, i}, {-1}}}, 1, 0},
        {"a(i-1) a(i)", {{{1, i}, {-1}}}, {{{1, i}}}, -1, reason::kNegative},
        {"a(i) a(i)", {{{1, i}}}, {{{1, i}}}, 0, 0},
        {"a(i) a(i+m)", {{{1, i}}}, {{{1, i}, {1, m}}}, dep::kUnknown, reason::kNoSign},
        {"a(i) a(i+n), i up to n", {{{1, i}}}, {{{1, i}, {1, n}}}, dep::kNone, 0},
        {"a(2i) a(2i+1)", {{{2, i}}}, {{{2, i}, {1}}}, dep::kNone, 0},
        {"a(i+200) a(i)", {{{1, i}, {200}}}, {{{1, i}}}, dep::kPlus, 0},
        {"a(i) a(i+200)", {{{1, i}}}, {{{1, i}, {200}}}, dep::kMinus, reason::kNegative},
        {"a(3) a(3)", {{{3}}}, {{{3}}}, dep::kAny, reason::kNotAnalysable},
        {"a(3) a(4)", {{{3}}}, {{{4}}}, dep::kNone, 0},
        {"a(0*i+3) a(4)", {{{0, i}, {3}}}, {{{4}}}, dep::kNone, 0},
        {"a(i-i) a(0)", {{{1, i}, {-1, i}}}, {{{0}}}, dep::kAny, reason::kNotAnalysable},
        {"a(i) a(0)", {{{1, i}}}, {{{0}}}, dep::kNone, 0},
        {"a(i) a(1)", {{{1, i}}}, {{{1}}}, dep::kZeroPlus, 0},
        {"a(2i) a(3)", {{{2, i}}}, {{{3}}}, dep::kNone, 0},
        {"a(i,i) a(i-1,i)", {{{1, i}}, {{1, i}}}, {{{1, i}, {-1}}, {{1, i}}}, dep::kNone, 0},
        {"a(i,i) a(i-1,i-1)", {{{1, i}}, {{1, i}}}, {{{1, i}, {-1}}, {{1, i}, {-1}}}, 1, 0},
        {"a(i,1) a(1,i)", {{{1, i}}, {{1}}}, {{{1}}, {{1, i}}}, 0, 0},
        {"a(i,1) a(2,i)", {{{1, i}}, {{1}}}, {{{2}}, {{1, i}}}, -1, reason::kNegative},
        {"a(2i) a(i)", {{{2, i}}}, {{{1, i}}}, dep::kUnknown, reason::kNoSign},
        {"a(i+2147483647) a(i-2)", {{{1, i}, {2147483647}}}, {{{1, i}, {-2}}}, dep::kUnknown, reason::kNotAnalysable},
    };
    for (const Case& c : cases) {
        std::vector<Subscript> f, g;
        for (const auto& t : c.f) f.push_back(s(form(t)));
        for (const auto& t : c.g) g.push_back(s(form(t)));
        EXPECT_EQ(solve(f, g, 1), std::vector<int>{c.expected}) << c.what;
        EXPECT_EQ(sfg_state().reason, c.reason) << c.what;
    }
}

TEST_F(SolverTest, BoundsProveIndependence) {
    loops[1].limit = form({{10}});
    // i in 1..10 against i+100: the ranges do not meet.
    EXPECT_EQ(solve({s(form({{1, i}}))}, {s(form({{1, i}, {100}}))}, 1), std::vector<int>{dep::kNone});
    // With an unknown limit only the distance is known.
    loops[1].limit = form({{1, n}});
    EXPECT_EQ(solve({s(form({{1, i}}))}, {s(form({{1, i}, {100}}))}, 1), std::vector<int>{-100});
    // n >= 1 bounds a(i) away from a(0) and a(n+1).
    relate(n, relation::kGe, 1);
    EXPECT_EQ(solve({s(form({{1, i}}))}, {s(form({{1, n}, {1}}))}, 1), std::vector<int>{dep::kNone});
}

TEST_F(SolverTest, TwoLevelNests) {
    // do i; do j: a(i,j) against a(i,j): level 1 distance 0, level 2 distance 0.
    EXPECT_EQ(solve({s(form({{1, i}})), s(form({{1, j}}))}, {s(form({{1, i}})), s(form({{1, j}}))}, 2),
              (std::vector<int>{0, 0}));
    // a(i,j) against a(i-1,j+1): "+ -".
    EXPECT_EQ(solve({s(form({{1, i}})), s(form({{1, j}}))}, {s(form({{1, i}, {-1}})), s(form({{1, j}, {1}}))}, 2),
              (std::vector<int>{1, -1}));
    // a(i,j) against a(j,i): not analysable.
    EXPECT_EQ(solve({s(form({{1, i}})), s(form({{1, j}}))}, {s(form({{1, j}})), s(form({{1, i}}))}, 2),
              (std::vector<int>{dep::kUnknown, dep::kUnknown}));
    EXPECT_EQ(sfg_state().reason, reason::kNotAnalysable);
    // a(j) against a(j-1) inside do i: the outer level has no subscript.
    EXPECT_EQ(solve({s(form({{1, j}}))}, {s(form({{1, j}, {-1}}))}, 2), (std::vector<int>{dep::kAny, 1}));
    // Two positions of one level with different distances never meet.
    EXPECT_EQ(solve({s(form({{1, j}})), s(form({{1, j}}))}, {s(form({{1, j}, {-1}})), s(form({{1, j}, {-2}}))}, 2),
              (std::vector<int>{dep::kNone, dep::kNone}));
}

TEST_F(SolverTest, UnknownStepsAndVariablesInTwoTerms) {
    // A step that is one variable of unknown sign.
    loops[1].step = form({{1, n}});
    EXPECT_EQ(solve({s(form({{1, i}}))}, {s(form({{1, i}, {-1}}))}, 1), std::vector<int>{dep::kUnknown});
    EXPECT_EQ(sfg_state().reason, reason::kControlSign);
    loops[1].step = form({{1}});
    // n*i with n of unknown sign: the coefficient's class is unknown.
    EXPECT_EQ(solve({s(form({{1, n, i}}))}, {s(form({{1, n, i}, {1}}))}, 1), std::vector<int>{dep::kUnknown});
    // i*j: two induction variables in one term is not analysable.
    EXPECT_EQ(solve({s(form({{1, i, j}}))}, {s(form({{1, i, j}}))}, 2),
              (std::vector<int>{dep::kUnknown, dep::kUnknown}));
    // A step of 2 turns a distance of 4 elements into 2 iterations.
    loops[1].step = form({{2}});
    EXPECT_EQ(solve({s(form({{1, i}, {4}}))}, {s(form({{1, i}}))}, 1), std::vector<int>{2});
    // ... and a distance of 3 elements into none.
    EXPECT_EQ(solve({s(form({{1, i}, {3}}))}, {s(form({{1, i}}))}, 1), std::vector<int>{dep::kNone});
}

TEST_F(SolverTest, SectionsAreLevelsOfTheirOwn) {
    // a(1:n) against a(2:n+1) at level 1 (no enclosing loop): one apart.
    Subscript f{nullptr, true, form({{1}}), form({{1, n}}), form({{1}})};
    Subscript g{nullptr, true, form({{2}}), form({{1, n}, {1}}), form({{1}})};
    ArrayRef rf{&f, 1, loops, 0, fb};
    ArrayRef rg{&g, 1, loops, 0, gb};
    std::int8_t values[kMaxLevels + 1] = {};
    solve_array_pair(rf, rg, 1, values, nullptr);
    EXPECT_EQ(values[1], -1);
    // a(1:10) against a(11:20): disjoint ranges.
    Subscript h{nullptr, true, form({{1}}), form({{10}}), form({{1}})};
    Subscript k{nullptr, true, form({{11}}), form({{20}}), form({{1}})};
    ArrayRef rh{&h, 1, loops, 0, fb};
    ArrayRef rk{&k, 1, loops, 0, gb};
    solve_array_pair(rh, rk, 1, values, nullptr);
    EXPECT_EQ(values[1], dep::kNone);
}

TEST_F(SolverTest, TwoTripletsOfOneSideAtOneLevelAreInternalErrors) {
    Subscript t{nullptr, true, form({{1}}), form({{1, n}}), form({{1}})};
    Subscript two[2] = {t, t};
    ArrayRef r{two, 2, loops, 0, fb};
    fill_subscript_table(r, r);
    sfg_state().subscript_table[1].f.level = 1;  // both on level 1
    std::int8_t values[kMaxLevels + 1] = {};
    EXPECT_DEATH(MP_sfg_solve_levels(values, 1, nullptr), "0x42\\(0\\)");
}

}  // namespace
}  // namespace rzq::opt::sfg
