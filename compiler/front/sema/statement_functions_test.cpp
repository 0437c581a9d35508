// Statement-function references: expansion at the reference, the result
// and the actuals checked against the statement function's types.
#include "front/const/data_designators.h"
#include "front/const/literals.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class StatementFunctionTest : public testing::Fe2Fixture {};

TEST_F(StatementFunctionTest, Messages) {
    const struct {
        const char* source;
        std::vector<int> messages;
    } cases[] = {
        {"real f, y\nf(x) = x + 1.0\ny = f(1.0, 2.0)\n", {2208}},
        {"real f, y\nf(x) = x + 1.0\ny = f(1)\n", {2205}},
        {"real f, y\nf(x) = x + 1.0\ny = f(2.0)\n", {}},
        {"character*(*) g\ncharacter*4 c\ng(x) = 'a'\nc = g(1.0)\n", {2227}},
        {"logical l, b\nl(i) = i\nb = l(3)\n", {511}},
        {"real f, y\ncharacter*2 c\nf(x) = x\ny = f(c)\n", {2204}},
        // A CHARACTER value other than a constant cannot give a numeric result.
        {"real f, y\ncharacter*3 s\nf(s) = s\ny = f('abc')\n", {2341}},
        {"integer f, y\ncharacter*3 s, t\nf(s) = s // t\ny = f('abc')\n", {2341}},
        {"integer f, y\nf(x) = 'ab'\ny = f(1.0)\n", {510}},
        {"real f, g, y\nf(x) = x + 1.0\ng(x) = f(x) * 2.0\ny = g(f(1.0))\n", {}},
        // An element or an expression as the actual, last in the definition.
        {"real f, y, v(3)\nf(x) = x\ny = f(v(2))\n", {}},
        {"integer k, i, j\nk(i) = mod(i, 3) + i\nj = k(j + 1)\n", {}},
        {"type t\ninteger i\nend type\ntype u\ninteger i\nend type\ntype(t) a\ntype(u) b\ninteger f, y\n"
         "f(a) = 1\ny = f(b)\n", {2242}},
        {"type t\ninteger i\nend type\ntype(t) a, b\ninteger f, y\nf(a) = 1\ny = f(b)\n", {}},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\n") + c.source + "end\n");
        EXPECT_EQ(numbers(), c.messages) << c.source;
    }
}

TEST_F(StatementFunctionTest, TheReferenceCarriesItsExpansion) {
    compile("program p\nreal f, y, z\nf(x) = x + z\ny = f(2.0)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const void* v = assigned();
    ASSERT_EQ(scan::record_kind(v), scan::kProcedureReferenceKind);
    const auto* r = static_cast<const scan::ProcedureReference*>(v);
    EXPECT_EQ(r->procedure_class, 3);
    ASSERT_NE(r->result, nullptr);
    EXPECT_EQ(static_cast<const Dco*>(r->result)->type, front::kReal4);
    const Ddy* sum = testing::as_operation(r->expansion);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->op, op::kPlus);
    EXPECT_EQ(scan::record_kind(sum->left), il::kind::kCnt);
    EXPECT_EQ(sum->right, variable("z"));
}

// A CHARACTER dummy stands in the expansion as a temporary of its length,
// which the actual's value is assigned to; the actual stays as it is.
TEST_F(StatementFunctionTest, ACharacterDummyIsATemporaryOfItsLength) {
    compile("program p\ncharacter*4 s\ncharacter*6 c, cc\ncharacter*2 t\ncc(s) = s // 'xy'\nc = cc(t)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const void* v = assigned();
    ASSERT_EQ(scan::record_kind(v), scan::kProcedureReferenceKind);
    const auto* r = static_cast<const scan::ProcedureReference*>(v);
    ASSERT_TRUE(r->arguments && r->arguments->first);
    const scan::ActualArgument* a = r->arguments->first;
    EXPECT_EQ(a->value, variable("t"));
    ASSERT_NE(a->dummy_copy, nullptr);
    EXPECT_EQ(front::character_length(a->dummy_copy), 4);
    const Ddy* concatenation = testing::as_operation(r->expansion);
    ASSERT_NE(concatenation, nullptr);
    EXPECT_EQ(concatenation->left, a->dummy_copy);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class StatementFunctionDummyTest : public testing::Fe2Fixture {};

TEST_F(StatementFunctionDummyTest, AssumedLengthDummy) {
    compile("subroutine s(c, d)\ncharacter*(*) c\ncharacter*3 d\ninteger f, y\nf(c) = 1\ny = f(d)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2213});
}

}  // namespace
}  // namespace rzq::sema
