// The FORMAT records FE1 keeps: each FORMAT statement's and constant
// format's checked FormatCode and its variable format expressions, parsed.
#include <string>
#include <vector>

#include "front/const/expression_nodes.h"
#include "front/const/format_check.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan {
namespace {

class FormatRecords : public testing::StatementTest {
protected:
    FormatRecords() { constants = true; }
    static std::vector<int> bytes(const FormatRecord& f) {
        std::vector<int> v;
        for (const front::FormatStream* s = f.result; s; s = s->next)
            for (std::uint16_t i = 0; i < s->length; ++i) v.push_back(s->bytes()[i]);
        return v;
    }
    static const FormatRecord* numbered(const Fe1Unit& fe1, std::uint32_t number) {
        for (const FormatRecord* f = fe1.formats; f; f = f->next)
            if (f->number == number) return f;
        return nullptr;
    }
};

TEST_F(FormatRecords, StatementsAndConstantFormatsKeepTheirStreams) {
    auto fe1 = run("subroutine s\n10 format (i5, f8.3)\nwrite (6, '(3(i5))') n\nformat (a)\nend\n");
    const FormatRecord* f = numbered(*fe1, 10);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flags & kFormatChecked);
    EXPECT_EQ(bytes(*f), (std::vector<int>{1, 6, 5, 8, 8, 3, 4}));
    EXPECT_EQ(f->items, nullptr);
    EXPECT_EQ(f->statement, &fe1->nodes[1]);
    // The WRITE's constant format and the unlabelled FORMAT (1304): new
    // numbered positions after it.
    std::vector<std::vector<int>> others;
    for (const FormatRecord* g = fe1->formats; g; g = g->next)
        if (g != f) others.push_back(bytes(*g));
    EXPECT_EQ(others, (std::vector<std::vector<int>>{{1, 60, 0, 3, 6, 5, 3, 4}, {1, 22, 0, 4}}));
    EXPECT_EQ(numbers, std::vector<int>{1304});
}

TEST_F(FormatRecords, VariableFormatExpressionsAreParsed) {
    auto fe1 = run("subroutine s\n10 format (i<n>, ' don''t')\nwrite (6, '(f<n+1>.<m>)') x\nend\n");
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    const FormatRecord* f = numbered(*fe1, 10);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(bytes(*f), (std::vector<int>{1, 127, 32, 0, 6, ' ', 'd', 'o', 'n', '\'', 't', 4}));
    ASSERT_NE(f->items, nullptr);
    EXPECT_EQ(f->items->next, nullptr);
    EXPECT_EQ(f->items->code, 6);
    ASSERT_NE(f->items->expression[0], nullptr);
    EXPECT_EQ(f->items->expression[0]->operand, variable(*fe1, "N"));
    EXPECT_EQ(f->items->expression[0]->op, opc::kEnd);
    const FormatRecord* w = nullptr;
    for (const FormatRecord* g = fe1->formats; g; g = g->next)
        if (g != f) w = g;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->items, nullptr);
    const front::FormatExpressionItem& x = *w->items;
    EXPECT_EQ(x.code, 8);
    EXPECT_EQ(x.is_expression[0], 1);
    EXPECT_EQ(x.is_expression[1], 1);
    ASSERT_NE(x.expression[0], nullptr);
    ASSERT_NE(x.expression[1], nullptr);
    EXPECT_EQ(x.expression[0]->operand, variable(*fe1, "N"));
    EXPECT_NE(x.expression[0]->next, nullptr);   // N + 1
    EXPECT_EQ(x.expression[1]->operand, variable(*fe1, "M"));
}

TEST_F(FormatRecords, AnEmptyExpressionIsDropped) {
    auto fe1 = run("subroutine s\n10 format (i<>, i<k>)\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1572});
    const FormatRecord* f = numbered(*fe1, 10);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->items, nullptr);
    EXPECT_EQ(f->items->is_expression[0], 0);
    EXPECT_EQ(f->items->expression[0], nullptr);
    ASSERT_NE(f->items->next, nullptr);
    EXPECT_NE(f->items->next->expression[0], nullptr);
}

}  // namespace
}  // namespace rzq::scan
