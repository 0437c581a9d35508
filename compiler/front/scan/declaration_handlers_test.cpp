// FE1 without the declaration library's handlers: a declaration statement
// (END among them) stops with internal error 1999.
#include "front/scan/declaration_handlers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "front/const/fatal_test_util.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan::testing {
namespace {

class MissingDeclarationHandlers : public StatementTest {
protected:
    void SetUp() override {
        constants = true;
        context_.start(block_);
        started_ = true;
        context_.context.message_directory = RZQ_MSG_DIR;
        std::memcpy(context_.context.phase_name, "FE1 ", 5);
    }
};

TEST_F(MissingDeclarationHandlers, DeclarationStatementIsAnInternalError) {
    for (const char* source : {"integer i\nend\n", "type t\nend type\nend\n", "dimension a(2)\nend\n",
                               "allocatable :: a(:)\nend\n", "x = 1\nend\n"})
        RZQ_STOPS_WITH(context_.context, run(source), "1999") << source;
}

}  // namespace
}  // namespace rzq::scan::testing
