// The DEFINE FILE statement over parsed free-form units: its items and its
// messages.
#include <string>
#include <vector>

#include "front/const/define_file_records.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_test_fixture.h"
#include "front/scan/type_records.h"

namespace rzq::scan {
namespace {

class DefineFileTest : public testing::StatementTest {
protected:
    void SetUp() override { constants = true; }

    // Each item as "unit count length form variable".
    static std::vector<std::string> items_of(const Fe1Unit& fe1) {
        std::vector<std::string> out;
        const auto* list = define_file_list(*fe1.scopes.scope);
        if (!list) return out;
        int n = 0;
        for (const DefineFileItem* i = list->first; i; i = i->next, ++n) {
            std::int64_t unit = 0, count = 0, length = 0;
            EXPECT_TRUE(integer_constant_value(i->unit, &unit));
            EXPECT_TRUE(integer_constant_value(i->count, &count));
            EXPECT_TRUE(integer_constant_value(i->length, &length));
            EXPECT_EQ(i->unit->type, il::type::kI4);
            std::string v(i->variable->name.spelling->text(), i->variable->name.spelling->length);
            out.push_back(std::to_string(unit) + " " + std::to_string(count) + " " + std::to_string(length) + " " +
                          std::to_string(i->form) + " " + v);
        }
        EXPECT_EQ(list->count, n);
        return out;
    }
};

TEST_F(DefineFileTest, SpecificationsBecomeItemsInOrder) {
    struct Case {
        const char* source;
        std::size_t statements;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"subroutine s\ndefine file 10(100, 80, U, IV)\nend\n", 1, {"10 100 80 3 IV"}},
        {"subroutine s\ndefine file 1(10,10,E,IV), 2(10,10,L,JV)\nend\n", 1, {"1 10 10 2 IV", "2 10 10 1 JV"}},
        // Two statements extend one list; the longest record and the largest unit.
        {"subroutine s\ndefine file 3(1,32760,u,k)\ndefine file 2147483647(5,1,e,m)\nend\n", 2,
         {"3 1 32760 3 K", "2147483647 5 1 2 M"}},
        // A kind-suffixed literal is taken at INTEGER(4).
        {"subroutine s\ndefine file 7_8(2_8, 4, U, iv)\nend\n", 1, {"7 2 4 3 IV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto fe1 = run(c.source);
        // One 1040 per statement.
        EXPECT_EQ(numbers, std::vector<int>(c.statements, 1040));
        EXPECT_EQ(items_of(*fe1), c.items);
    }
}

TEST_F(DefineFileTest, UnitsOfDefaultIntegersOfTwoBytesCountHalves) {
    auto fe1 = run("subroutine s\ndefine file 10(100, 80, U, IV)\nend\n",
                   [](driver::OptionBlock& b) { b.default_integer_mapping = 2; });
    EXPECT_EQ(items_of(*fe1), std::vector<std::string>{"10 100 80 4 IV"});
}

TEST_F(DefineFileTest, AssociatedVariableIsAnEntityOfTheScope) {
    auto fe1 = run("subroutine s\ndefine file 10(100, 80, U, IV)\nend\n");
    il::Var* v = variable(*fe1, "IV");
    ASSERT_NE(v, nullptr);
    const auto* list = define_file_list(*fe1->scopes.scope);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->first->variable, v);
    EXPECT_TRUE(fe1->scopes.scope->info->flags & kInfoHasIo);
}

TEST_F(DefineFileTest, Messages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        // The bad specification is skipped to its ')'; the next one is read.
        {"subroutine s\ndefine file 0(10,10,E,IV), 2(3,4,L,JV)\nend\n", {1040, 1217}, {"2 3 4 1 JV"}},
        {"subroutine s\ndefine file -1(10,10,E,IV)\nend\n", {1040, 1217}, {}},
        // The literal is INTEGER(8) (1092) and past the largest unit.
        {"subroutine s\ndefine file 2147483648(10,10,E,IV)\nend\n", {1040, 1092, 1217}, {}},
        {"subroutine s\ndefine file n(10,10,E,IV)\nend\n", {1040, 1217}, {}},
        {"subroutine s\ndefine file 10,(10,10,E,IV)\nend\n", {1040, 1117}, {}},
        {"subroutine s\ndefine file 10(0,10,E,IV)\nend\n", {1040, 1218}, {}},
        {"subroutine s\ndefine file 10(n,10,E,IV)\nend\n", {1040, 1218}, {}},
        {"subroutine s\ndefine file 10(5,32761,U,IV)\nend\n", {1040, 1219}, {}},
        {"subroutine s\ndefine file 10(5,0,U,IV)\nend\n", {1040, 1219}, {}},
        {"subroutine s\ndefine file 10(5,1,X,IV)\nend\n", {1040, 1220}, {}},
        {"subroutine s\ndefine file 10(5,1,UU,IV)\nend\n", {1040, 1220}, {}},
        {"subroutine s\ndefine file 10(5,1,U,3)\nend\n", {1040, 1222}, {}},
        {"subroutine s\ndefine file 10(5,1,U,IV,)\nend\n", {1040, 1034}, {}},
        {"subroutine s\ndefine file 10(5 = 1,U,IV)\nend\n", {1040, 1116}, {}},
        // The statement ends inside the specification.
        {"subroutine s\ndefine file 10(5,32761,U\nend\n", {1040, 1219, 1034}, {}},
        {"subroutine s\ndefine file 10(5,1,U,IV) x\nend\n", {1040, 1121}, {"10 5 1 3 IV"}},
        {"subroutine s\ndefine file 10(5,1,U,IV) (\nend\n", {1040, 1116}, {"10 5 1 3 IV"}},
        // Where the statement is not allowed.
        {"pure subroutine s\ndefine file 10(5,1,U,IV)\nend\n", {1040, 1086}, {}},
        {"module m\ndefine file 10(5,1,U,IV)\nend\n", {1040, 1130}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto fe1 = run(c.source);
        EXPECT_EQ(numbers, c.numbers);
        if (fe1->scopes.scope) {
            EXPECT_EQ(items_of(*fe1), c.items);
        }
    }
}

}  // namespace
}  // namespace rzq::scan
