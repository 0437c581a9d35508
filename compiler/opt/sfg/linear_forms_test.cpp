#include "opt/sfg/linear_forms.h"

#include "il/constants.h"
#include "opt/sfg/sfg_test_support.h"

namespace rzq::opt::sfg {
namespace {

using testing::c4;
using testing::form;
using testing::sst;

class LinearFormsTest : public testing::SfgTest {
protected:
};

TEST_F(LinearFormsTest, EntriesBecomeTerms) {
    il::Record* i = v("i");
    il::Record* n = v("n");
    il::Var* x = var("x", nullptr, il::type::kR8);
    struct Case {
        const char* what;
        std::vector<il::SstEntry> entries;
        DepTerm* expected;  // null: an empty form
    };
    const Case cases[] = {
        {"2*i - 1", {{c4(2), 3, {}}, {i, 5, {}}, {c4(1), 4, {}}}, form({{2, i}, {-1}})},
        {"n*i + i", {{n, 3, {}}, {i, 5, {}}, {i, 3, {}}}, form({{1, n, i}, {1, i}})},
        {"-i + i", {{i, 4, {}}, {i, 3, {}}}, form({{0}})},
        {"i / 2", {{i, 3, {}}, {c4(2), 6, {}}}, nullptr},
        {"x + 1 (real)", {{x, 3, {}}, {c4(1), 3, {}}}, nullptr},
        {"i*i*n*n: four factors", {{i, 3, {}}, {i, 5, {}}, {n, 5, {}}, {n, 5, {}}}, nullptr},
        {"65536*65536", {{c4(65536), 3, {}}, {c4(65536), 5, {}}}, nullptr},
    };
    for (const Case& c : cases) {
        clear_reason();
        DepTerm* t = MP_build_term_list(sst(c.entries));
        if (c.expected) {
            EXPECT_TRUE(dep_equal(t, c.expected)) << c.what;
        } else {
            EXPECT_TRUE(dep_is_empty(t)) << c.what;
            EXPECT_EQ(sfg_state().reason, reason::kNotLinear) << c.what;
        }
    }
}

TEST_F(LinearFormsTest, RebuiltEntriesGiveTheSameTerms) {
    il::Record* i = v("i");
    il::Record* n = v("n");
    const DepTerm* lists[] = {form({{2, i}, {-1}}), form({{-1, n, i}, {1, i}, {7}}), form({{0}})};
    for (const DepTerm* l : lists) {
        il::Sst* s = MP_copy_linear_form(l);
        EXPECT_TRUE(dep_equal(MP_build_term_list(s), l));
    }
    // -i is one entry with code 4.
    il::Sst* minus = MP_copy_linear_form(form({{-1, i}}));
    ASSERT_EQ(minus->count, 1);
    EXPECT_EQ(minus->entries()[0].kind, sst_code::kMinus);
}

TEST_F(LinearFormsTest, RedefinedVariablesGetMarkers) {
    il::Record* i = v("i");
    il::Record* k = v("k");
    DepTerm* t = form({{1, i}, {1, k}});
    MP_mark_form_by_defs(
        &t, [](il::Record* r, void* context) { return r == static_cast<il::Record*>(context); }, k);
    ASSERT_TRUE(t->flags & term_flag::kMarker);
    EXPECT_EQ(t->factors[0], k);
    EXPECT_FALSE(dep_is_empty(t));
    // The marker is ignored by the algebra.
    DepTerm* copy = t;
    EXPECT_EQ(MP_dep_normalize(&copy), 1);
}

}  // namespace
}  // namespace rzq::opt::sfg
