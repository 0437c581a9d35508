// Array constructors: element types, lengths and counts, and implied DOs
// with their temporaries.
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "front/sema/loop_records.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class ConstructorTest : public testing::Fe2Fixture {
protected:
    const Dad* constructed(const std::string& declarations, const std::string& constructor) {
        const void* x = printed_item(declarations, constructor);
        return scan::record_kind(x) == kDadKind ? static_cast<const Dad*>(x) : nullptr;
    }
    static std::int64_t extent(const Dad* d) {
        const Dys* s = d->descriptor->shape;
        if (!s || scan::record_kind(s->extents[0]) != il::kind::kCnt) return -1;
        return static_cast<std::int32_t>(static_cast<const il::Cnt*>(s->extents[0])->word(0));
    }
};

TEST_F(ConstructorTest, ElementsAndTypes) {
    const Dad* d = constructed("real x", "(/ 1, x /)");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{2123});
    EXPECT_EQ(d->type, 9);
    EXPECT_EQ(d->descriptor->type, 9);
    EXPECT_EQ(d->count, 2u);
    EXPECT_EQ(extent(d), 2);
    EXPECT_EQ(d->descriptor->shape->rank, 1u);
    ASSERT_EQ(scan::record_kind(d->elements[1]), kDaeKind);
    EXPECT_EQ(static_cast<const Dae*>(d->elements[1])->value, variable("x"));

    d = constructed("integer v(3)", "(/ n, v, 2*n /)");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(d->count, 3u);
    EXPECT_EQ(extent(d), 5);

    struct Case {
        const char* declarations;
        const char* constructor;
        std::vector<int> messages;
    };
    const Case errors[] = {
        {"logical l", "(/ n, l /)", {2121}},
        {"character*1 c1", "(/ 'AB', c1 /)", {2132}},
        {"character*2 c2", "(/ 'AB', c2 /)", {}},
    };
    for (const Case& k : errors) {
        d = constructed(k.declarations, k.constructor);
        EXPECT_EQ(numbers(), k.messages) << k.constructor;
        EXPECT_EQ(d != nullptr, k.messages.empty()) << k.constructor;
    }
}

TEST_F(ConstructorTest, ImpliedDos) {
    const Dad* d = constructed("", "(/ (i, i=1,10) /)");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(extent(d), 10);
    ASSERT_EQ(scan::record_kind(d->elements[0]), kDaoKind);
    const auto* o = static_cast<const Dao*>(d->elements[0]);
    ASSERT_NE(o->temporary, nullptr);
    EXPECT_EQ(o->temporary->type, 3);
    ASSERT_EQ(o->count, 1u);
    EXPECT_EQ(static_cast<const Dae*>(o->items[0])->value, o->temporary);
    ASSERT_NE(o->trip_count, nullptr);

    d = constructed("", "(/ ((i+j, i=1,3), j=1,2), 7 /)");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(extent(d), 7);
    const auto* outer = static_cast<const Dao*>(d->elements[0]);
    const auto* inner = static_cast<const Dao*>(outer->items[0]);
    ASSERT_EQ(inner->kind, kDaoKind);
    EXPECT_NE(inner->temporary, outer->temporary);   // one temporary per depth

    d = constructed("", "(/ (i, i=1,n) /)");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->descriptor->shape->flags & kShapeNotConstant);
    EXPECT_EQ(d->descriptor->shape->element_count, nullptr);

    struct Case {
        const char* declarations;
        const char* constructor;
        int message;
    };
    const Case errors[] = {
        {"", "(/ ((i, i=1,2), i=1,3) /)", 2320},
        {"real r", "(/ (r, r=1,3) /)", 2125},
        {"", "(/ (i, i=1.0,3) /)", 2125},
        {"integer k(2)", "(/ (i, i=k,3) /)", 2124},
        {"integer, parameter :: k = 2", "(/ (k, k=1,3) /)", 1503},
        {"integer k(2)", "(/ (k, k=1,3) /)", 1640},
    };
    for (const Case& k : errors) {
        EXPECT_EQ(constructed(k.declarations, k.constructor), nullptr) << k.constructor;
        EXPECT_EQ(numbers(), std::vector<int>{k.message}) << k.constructor;
    }
}

// A constructor of constants and named constants only is folded to a
// constant array object of its values; any other stays a constructor.
TEST_F(ConstructorTest, ConstantElementsFoldToAnObject) {
    struct Case {
        const char* declarations;
        const char* constructor;
        int type;
        std::vector<std::int64_t> values;   // empty: not folded
    };
    const Case cases[] = {
        {"", "(/ 1, 2, 3 /)", 3, {1, 2, 3}},
        {"integer, parameter :: k = 4", "(/ k, 2*k, (/ 5, 6 /) /)", 3, {4, 8, 5, 6}},
        {"integer, parameter :: v(2) = (/ 7, 8 /)", "(/ v, 9 /)", 3, {7, 8, 9}},
        {"", "(/ 1.5, 2.5 /)", 9, {}},
        {"", "(/ (i, i = 1, 3) /)", 0, {}},
        {"integer n", "(/ 1, n /)", 0, {}},
    };
    for (const Case& c : cases) {
        const void* x = printed_item(c.declarations, c.constructor);
        EXPECT_TRUE(numbers().empty()) << c.constructor;
        if (c.type == 0) {
            EXPECT_EQ(scan::record_kind(x), kDadKind) << c.constructor;
            continue;
        }
        ASSERT_TRUE(front::is_array_object(x)) << c.constructor;
        const auto* object = static_cast<const il::Var*>(x);
        EXPECT_EQ(object->type, c.type) << c.constructor;
        if (c.values.empty()) continue;
        ASSERT_EQ(front::element_count(object), static_cast<std::int64_t>(c.values.size())) << c.constructor;
        front::ElementCursor cursor;
        front::start_elements(cursor, object);
        for (std::int64_t want : c.values) {
            const auto* e = static_cast<const il::Cnt*>(front::next_array_element(cursor));
            ASSERT_EQ(scan::record_kind(e), il::kind::kCnt) << c.constructor;
            EXPECT_EQ(front::integer_value(e), want) << c.constructor;
        }
    }
    // The folded object keeps its shape for the assignment's checks.
    compile("program p\ninteger a(3)\na = (/ 1, 2 /)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2317});
}

TEST_F(ConstructorTest, AssignedToAnArray) {
    compile("program p\nreal a(3)\na = (/ 1.0, x, 2.0 /)\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->assignment_descriptor, nullptr);
    compile("program p\nreal a(3)\na = (/ 1.0, x /)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2317});
}

}  // namespace
}  // namespace rzq::sema
