#include "opt/sfg/dep_terms.h"

#include "opt/sfg/sfg_test_support.h"

namespace rzq::opt::sfg {
namespace {

using testing::form;
using testing::shape;
using testing::T;
using Shape = std::vector<std::pair<std::int64_t, int>>;

class DepTermsTest : public testing::SfgTest {};

TEST_F(DepTermsTest, NormalizeFoldsLikeTermsAndDropsZeros) {
    il::Record* i = v("i");
    il::Record* n = v("n");
    // i + 3 + n - i - 3 -> n
    EXPECT_EQ(shape(form({{1, i}, {3}, {1, n}, {-1, i}, {-3}})), (Shape{{1, 1}}));
    // 0*i + 0 -> the single term 0
    EXPECT_EQ(shape(form({{0, i}, {0}})), (Shape{{0, 0}}));
    // n*i and i*n are one term
    EXPECT_EQ(shape(form({{2, n, i}, {3, i, n}})), (Shape{{5, 2}}));
}

TEST_F(DepTermsTest, FactorsAreOrderedByName) {
    il::Record* ab = v("ab");
    il::Record* a = v("a");
    il::Record* b = v("b");
    DepTerm* t = form({{1, b, ab, a}});
    EXPECT_EQ(t->factors[0], a);  // a prefix first
    EXPECT_EQ(t->factors[1], ab);
    EXPECT_EQ(t->factors[2], b);
}

TEST_F(DepTermsTest, OverflowFailsInsteadOfWrapping) {
    il::Record* i = v("i");
    DepTerm* big = form({{INT32_MAX}});
    DepTerm* list = form({{1}, {INT32_MAX}}, false);
    EXPECT_EQ(MP_dep_normalize(&list), 0);
    EXPECT_EQ(MP_dep_subtract_forms(big, form({{-1}})), nullptr);
    DepTerm* product = form({{INT32_MAX, i}});
    EXPECT_EQ(MP_dep_multiply_term(form({{2}}), &product), 0);
    // An eight-byte term holds the sum.
    DepTerm* wide = dep_constant(INT32_MAX, true);
    wide->next = dep_constant(1, true);
    EXPECT_EQ(MP_dep_normalize(&wide), 1);
    EXPECT_EQ(wide->coefficient, std::int64_t{INT32_MAX} + 1);
}

TEST_F(DepTermsTest, ProductsBeyondFourEntriesFail) {
    il::Record* i = v("i");
    il::Record* j = v("j");
    il::Record* k = v("k");
    DepTerm* list = form({{1, i, j}});
    EXPECT_EQ(MP_dep_multiply_term(form({{1, k}}), &list), 1);  // i*j*k: four entries
    DepTerm* more = form({{1, i, j}});
    EXPECT_EQ(MP_dep_multiply_term(form({{1, j, k}}), &more), 0);
}

TEST_F(DepTermsTest, SubstituteSplitAndDivide) {
    il::Record* i = v("i");
    il::Record* n = v("n");
    // 2*i + 1 with i := n - 1 gives 2*n - 1
    DepTerm* s = MP_dep_substitute_var(form({{2, i}, {1}}), i, form({{1, n}, {-1}}));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(dep_equal(s, form({{2, n}, {-1}})));
    // i*i: the variable twice
    EXPECT_EQ(MP_dep_substitute_var(form({{1, i, i}}), i, form({{1}})), nullptr);
    DepTerm* c = nullptr;
    DepTerm* rest = nullptr;
    EXPECT_EQ(MP_dep_split_by_var(form({{3, n, i}, {2, n}}), i, &c, &rest), 0);
    EXPECT_TRUE(dep_equal(c, form({{3, n}})));
    EXPECT_TRUE(dep_equal(rest, form({{2, n}})));
    EXPECT_EQ(MP_dep_split_by_var(form({{1, i, i}}), i, &c, &rest), 1);

    struct Case {
        DepTerm* list;
        DepTerm* divisor;
        int answer;
    };
    const Case cases[] = {
        {form({{4, n}, {6}}), form({{2}}), 0},
        {form({{1}}), form({{2}}), 1},            // a constant remainder: no solution
        {form({{1, n}, {1}}), form({{2}}), 2},    // a remainder beside a variable
        {form({{1, n}}), form({{1, i}}), 2},      // a factor not present
        {form({{3}}), form({{0}}), 2},            // a zero divisor
        {dep_empty(), form({{1}}), 2},
    };
    for (const Case& k : cases) {
        DepTerm* q = nullptr;
        EXPECT_EQ(MP_dep_divide_exact(&q, k.list, k.divisor), k.answer);
    }
}

TEST_F(DepTermsTest, ClassTables) {
    EXPECT_EQ(sign_sum(sign::kPositive, sign::kNotNegative), sign::kPositive);
    EXPECT_EQ(sign_sum(sign::kPositive, sign::kNegative), sign::kUnknown);
    EXPECT_EQ(sign_product(sign::kNegative, sign::kNotPositive), sign::kNotNegative);
    EXPECT_EQ(sign_product(sign::kUnknown, sign::kZero), sign::kZero);
    const int values[] = {dep::kUnknown, dep::kMinus, dep::kUnknown, 0, dep::kZeroPlus, dep::kPlus};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(value_of_class(static_cast<std::uint8_t>(c)), values[c]);
}

TEST_F(DepTermsTest, ClassifyWithRelations) {
    il::Record* n = v("n");
    il::Record* m = v("m");
    il::Record* k = v("k");
    EXPECT_EQ(MP_dep_classify_form(form({{-4}})), sign::kNegative);
    EXPECT_EQ(MP_dep_classify_form(form({{1, n}})), sign::kUnknown);
    EXPECT_EQ(sfg_state().reason, reason::kNoSign);
    clear_reason();
    relate(n, relation::kGe, 2);
    relate(m, relation::kGt, n);
    struct Case {
        DepTerm* list;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {form({{1, n}, {1}}), sign::kPositive},    // n >= 2
        {form({{2, n}, {-3}}), sign::kPositive},   // 2n - 3 >= 1
        {form({{1, n}, {-2}}), sign::kNotNegative},
        {form({{1, m}, {-1, n}}), sign::kPositive},  // m > n
        {form({{1, n}, {-1, m}}), sign::kNegative},
        {form({{1, k}, {1}}), sign::kUnknown},
        {dep_empty(), sign::kUnknown},
    };
    for (const Case& c : cases) EXPECT_EQ(MP_dep_classify_form(c.list), c.expected);
}

TEST_F(DepTermsTest, RangeDisjointTable) {
    struct Case {
        std::uint8_t first, second, step;
        int disjoint;
    };
    const Case cases[] = {
        {1, 1, 0, 1}, {5, 5, 0, 1}, {1, 5, 5, 0}, {0, 1, 5, 1}, {0, 1, 1, 0},
        {0, 5, 1, 1}, {0, 5, 5, 0}, {1, 0, 2, 1}, {5, 0, 4, 1}, {5, 0, 1, 0}, {0, 0, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MP_dep_range_disjoint(c.first, c.second, c.step, nullptr), c.disjoint);
    const std::uint8_t negative = sign::kNegative;
    EXPECT_EQ(MP_dep_range_disjoint(0, 1, 5, &negative), 0);  // the coefficient turns the step
}

}  // namespace
}  // namespace rzq::opt::sfg
