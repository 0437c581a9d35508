// WHERE masks in FE2.
#include "front/const/temporaries.h"
#include "front/sema/control_statements.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

using Numbers = std::vector<int>;

class WhereTest : public testing::Fe2Fixture {};

TEST_F(WhereTest, Masks) {
    struct Case {
        const char* source;
        Numbers expected;
    } cases[] = {
        {"program p\nreal a(3)\nwhere (a > 0) a = 1.0\nend\n", {}},
        {"program p\nreal a(3)\nwhere (x > 0) a = 1.0\nend\n", {2392}},
        {"program p\nreal a(3)\nwhere (a) a = 1.0\nend\n", {2392}},
        {"program p\nreal a(3), b(4)\nwhere (a > 0)\nwhere (b > 0) b = 1.0\nend where\nend\n", {2393}},
        {"program p\nreal a(3), b(3)\nwhere (a > 0)\nwhere (b > 0) b = 1.0\nend where\nend\n", {}},
        {"program p\nreal a(3), b(4)\nwhere (a > 0)\na = 1.0\nelsewhere (b > 0)\na = 2.0\nend where\nend\n", {2393}},
        {"program p\nreal a(3), b(4)\nwhere (a > 0)\na = 1.0\nelsewhere\na = 2.0\nend where\nwhere (b > 0) b = 1.0\nend\n",
         {}},
        // The targets of masked assignments have the mask's shape.
        {"program p\nreal a(5), b(4)\nwhere (a > 0.0) b = 1.0\nend\n", {2393}},
        {"program p\nreal a(5), b(5)\nwhere (a > 0.0) b = 1.0\nend\n", {}},
        {"program p\nreal a(5), b(4)\nwhere (a > 0.0)\na = 1.0\nelsewhere\nb = 2.0\nend where\nend\n", {2393}},
        {"program p\nreal a(5), b(4)\nwhere (a > 0.0) a = 1.0\nb = 2.0\nend\n", {}},
        {"program p\nreal a(5), b(4)\nwhere (a > 0.0)\nwhere (a > 1.0) a = 2.0\nb = 1.0\nend where\nend\n", {2393}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        compile(c.source);
        EXPECT_EQ(numbers(), c.expected);
    }
}

TEST_F(WhereTest, PartsNameTheAnalysedItems) {
    compile("program p\nreal a(3)\nwhere (a > 0)\na = 1.0\nelsewhere (a < -1.0)\na = 2.0\nend where\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* w = first_item_of<AnalysedWhere>(scan::code::kWhere);
    auto* e = first_item_of<AnalysedWhere>(scan::code::kElseWhere);
    auto* end = first_item_of<scan::WhereItem>(scan::code::kEndWhere);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_NE(w->mask_value, nullptr);
    ASSERT_NE(w->mask_descriptor, nullptr);
    EXPECT_NE(w->mask_descriptor->shape, nullptr);
    EXPECT_EQ(w->head, w);
    EXPECT_EQ(e->head, w);
    EXPECT_EQ(end->head, w);
    EXPECT_EQ(w->next_part, e);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class ForallTest : public testing::Fe2Fixture {};

TEST_F(ForallTest, Headers) {
    struct Case {
        const char* source;
        std::vector<int> expected;
    } cases[] = {
        {"program p\nreal a(10, 10)\nforall (i = 1:n, j = 1:i) a(i, j) = 0.0\nend\n", {2537}},
        {"program p\nreal a(10, 10)\nforall (i = 1:j, j = 1:n) a(i, j) = 0.0\nend\n", {2537}},
        {"program p\nreal a(10)\nforall (i = 1:i) a(i) = 0.0\nend\n", {2537}},
        {"program p\nreal a(10)\nforall (i = 10:1) a(i) = 0.0\nend\n", {2126}},
        {"program p\nreal a(10)\nforall (i = 1:10:0) a(i) = 0.0\nend\n", {2126}},
        {"program p\nreal a(10)\nreal r\nforall (r = 1:10) a(1) = 0.0\nend\n", {2541}},
        {"program p\nreal a(10)\nforall (i = 1:2.5) a(i) = 0.0\nend\n", {2538}},
        {"program p\nreal a(10)\nlogical m(10)\nforall (i = 1:10, m) a(i) = 0.0\nend\n", {2539}},
        {"program p\nreal a(10)\nlogical l\nforall (i = 1:10, l) a(i) = 0.0\nend\n", {}},
        // The index's name as a statement entity inside the FORALL.
        {"program p\ninteger k(3)\nforall (i = 1:3) k(i) = sum((/ (i, i = 1, 3) /))\nend\n", {2535}},
        {"program p\ninteger k(3)\nforall (i = 1:3, sum((/ (i, i = 1, 2) /)) > 2) k(i) = i\nend\n", {2535}},
        {"program p\ninteger k(3)\nforall (i = 1:3) k(i) = sum((/ ((j, i = 1, j), j = 1, 2) /))\nend\n", {2535}},
        {"program p\ninteger m(3, 3)\nforall (i = 1:3)\nforall (i = 1:3) m(i, i) = i\nend forall\nend\n", {2535}},
        {"program p\ninteger k(3)\nforall (i = 1:3) k(i) = sum((/ (j, j = 1, i) /))\nend\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        compile(c.source);
        EXPECT_EQ(numbers(), c.expected);
    }
}

TEST_F(ForallTest, TripCountsAndTemporaries) {
    compile("program p\nreal a(10)\nforall (i = 2:10:2)\na(i) = i\nend forall\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* f = first_item_of<AnalysedForall>(scan::code::kForall);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->triplets, nullptr);
    ForallTriplet* t = f->triplets;
    EXPECT_EQ(t->index, variable("i"));
    ASSERT_NE(t->temporary, nullptr);
    EXPECT_NE(t->temporary, t->index);
    ASSERT_NE(t->trip_count, nullptr);
    EXPECT_EQ(front::integer_value(t->trip_count), 5);
    // The body names the temporary, not the index.
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    bool temporary_used = false;
    for (const front::Dex* x = a->expression_tokens; x; x = x->next) {
        EXPECT_NE(x->operand, variable("i"));
        temporary_used |= x->operand == t->temporary;
    }
    EXPECT_TRUE(temporary_used);
    auto* end = first_item_of<scan::EndForallItem>(scan::code::kEndForall);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->forall, f);

    compile("program p\nreal a(10)\nforall (i = 10:1) a(i) = 0.0\nend\n");
    f = first_item_of<AnalysedForall>(scan::code::kForall);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->triplets->trip_count, nullptr);
    EXPECT_EQ(front::integer_value(f->triplets->trip_count), 0);
}

}  // namespace
}  // namespace rzq::sema
