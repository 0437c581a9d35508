// The declaration library's handlers given to FE1: its declaration
// statements, attribute array specifications, derived types and function
// prefixes run through the table. The other FE1 tests of this executable
// rely on the handlers installed here.
#include "front/decl/declaration_handlers.h"

#include <gtest/gtest.h>

#include "front/scan/declaration_handlers.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan::testing {
namespace {

const bool handlers_installed = (decl::install_declaration_handlers(), true);

class DeclarationHandlersTest : public StatementTest {
protected:
    void SetUp() override { constants = true; }
};

TEST_F(DeclarationHandlersTest, EachStatementKindRunsWithoutMessages) {
    ASSERT_TRUE(handlers_installed);
    for (const char* source : {"integer i\ni = 1\nend\n", "type t\ninteger k\nend type\ntype(t) :: x\nend\n",
                               "real a\ndimension a(2)\nend\n", "real, pointer :: p\nallocatable :: a(:)\nend\n",
                               "integer function f()\nf = 1\nend\n"}) {
        run(source);
        EXPECT_TRUE(numbers.empty()) << source << " gives " << (numbers.empty() ? 0 : numbers[0]);
    }
}

TEST_F(DeclarationHandlersTest, DeferredShapeCheckOfAnAttributeStatement) {
    run("real a\nallocatable :: a(3)\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1345});
}

}  // namespace
}  // namespace rzq::scan::testing
