// The variable format expressions of a unit's FORMATs: analysed at the end
// of the unit's walk, INTEGER values kept for FE3, the other types refused
// or converted.
#include "front/const/format_check.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class FormatExpressionsTest : public testing::Fe2Fixture {
protected:
    // The expression items of the unit's FORMATs with variable expressions, in order.
    std::vector<const front::FormatExpressionItem*> expression_items() const {
        std::vector<const front::FormatExpressionItem*> v;
        if (!unit || !unit->info) return v;
        for (const scan::FormatRecord* f = unit->info->variable_formats; f; f = f->next_variable)
            for (const front::FormatExpressionItem* x = f->items; x; x = x->next) v.push_back(x);
        return v;
    }
};

TEST_F(FormatExpressionsTest, IntegerExpressionsAreKeptWithTheirDescriptors) {
    compile("program p\ninteger w, d\ninteger(2) k\nwrite (*, 10) 1.5\nwrite (*, '(<k>I3)') 1, 2\n"
            "10 format (F<w>.<d+1>)\nend\n");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->info->format_flags & scan::kUnitVariableFormats);
    const auto items = expression_items();
    ASSERT_EQ(items.size(), 2u);
    // The constant format of the WRITE comes first: its position was made first.
    const front::FormatExpressionItem* count = items[0];
    EXPECT_EQ(count->code, 61);
    ASSERT_NE(count->value[0], nullptr);
    EXPECT_EQ(count->value[0], variable("k"));
    ASSERT_NE(count->descriptor[0], nullptr);
    EXPECT_EQ(static_cast<const Dco*>(count->descriptor[0])->type, il::type::kI2);
    const front::FormatExpressionItem* f = items[1];
    EXPECT_EQ(f->code, 8);
    EXPECT_EQ(f->value[0], variable("w"));
    ASSERT_NE(testing::as_operation(f->value[1]), nullptr);
    EXPECT_EQ(static_cast<const Dco*>(f->descriptor[1])->type, il::type::kI4);
    EXPECT_EQ(f->value[2], nullptr);
}

TEST_F(FormatExpressionsTest, TypesAndShapes) {
    struct Case {
        const char* declarations;
        const char* expression;
        std::vector<int> messages;
        bool kept;
    };
    const Case cases[] = {
        {"integer(8) n", "n", {}, true},
        {"integer(1) n", "n * 2", {}, true},
        {"real x", "x", {1574}, true},
        {"double precision x", "x + 1", {1574}, true},
        {"logical l", "l", {1573}, false},
        {"character*4 c", "c", {1573}, false},
        {"integer a(3)", "a", {1573}, false},
    };
    for (const Case& c : cases) {
        compile(std::string("program p\n") + c.declarations + "\n10 format (I<" + c.expression + ">)\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.declarations;
        const auto items = expression_items();
        ASSERT_EQ(items.size(), 1u) << c.declarations;
        EXPECT_EQ(items[0]->value[0] != nullptr, c.kept) << c.declarations;
    }
}

TEST_F(FormatExpressionsTest, UnitsWithoutVariableFormatsAreUnmarked) {
    compile("program p\nwrite (*, 10) 1\n10 format (I5)\nend\n");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->info->format_flags & scan::kUnitVariableFormats);
    EXPECT_EQ(unit->info->variable_formats, nullptr);
}

TEST_F(FormatExpressionsTest, EachUnitChecksItsOwnFormats) {
    compile("program p\ninteger n\nn = 3\ncall s\ncontains\nsubroutine s\ncharacter*2 n\n"
            "write (*, 20) 1\n20 format (I<n>)\nend subroutine\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{1573});
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->info->variable_formats, nullptr);
}

}  // namespace
}  // namespace rzq::sema
