// Unit scopes opened by FE1's unit loop over FE0's nesting tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "front/scan/fe0.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

class ScopesRunTest : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override { messages.push_back(m.number); }
    void listing_line(const std::string&) override {}
    std::unique_ptr<Fe1Unit> compile(const std::string& source) {
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        driver::UnitEntry* unit = store_.scan({{"main.f", source}}, block_);
        EXPECT_NE(unit, nullptr);
        auto fe1 = std::make_unique<Fe1Unit>(*unit, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    // A unit that compiles without messages.
    std::unique_ptr<Fe1Unit> compile_cleanly(const std::string& source) {
        auto fe1 = compile(source);
        EXPECT_TRUE(messages.empty()) << source;
        return fe1;
    }
    std::vector<int> messages;
    driver::OptionBlock block_{};

private:
    testing::RecordStore store_;
};

TEST_F(ScopesRunTest, ContainedProceduresGetScopesUnderTheirHost) {
    auto fe1 = compile_cleanly("program p\nx = 1\ncontains\nsubroutine s\nend subroutine\n"
                               "function f()\nf = 1\nend function\nend program\n");
    il::Pud* main = fe1->scopes.scope;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(fe1->scopes.frames, nullptr);   // every frame popped
    EXPECT_EQ(main->unit_kind, 1);
    ASSERT_NE(main->info, nullptr);
    EXPECT_NE(main->info->scope_table, nullptr);
    EXPECT_TRUE(main->info->flags & kInfoHasContained);
    // Finished procedures stay on the host's list, in order, for the later phases.
    ASSERT_NE(main->first_child, nullptr);
    EXPECT_EQ(main->first_child->parent, main);
    EXPECT_TRUE(name_equals(main->first_child->name, "S", 1));
    auto* second = next_record(main->first_child);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(name_equals(second->name, "F", 1));
    EXPECT_EQ(next_record(second), nullptr);
}

TEST_F(ScopesRunTest, UnitWithoutContainedProceduresHasOneScope) {
    auto fe1 = compile("subroutine t(a)\na = 1\nend\n");
    ASSERT_NE(fe1->scopes.scope, nullptr);
    EXPECT_EQ(fe1->scopes.scope->unit_kind, 5);
    EXPECT_EQ(fe1->scopes.frames, nullptr);
    EXPECT_NE(fe1->scopes.implicit, nullptr);
    EXPECT_EQ(fe1->scopes.implicit->letters[0].type, fe1->types.get(9));
    EXPECT_EQ(fe1->scopes.implicit->letters[8].type, fe1->types.get(3));
}

TEST_F(ScopesRunTest, InterfaceBodiesAreListedUnderTheirHost) {
    auto fe1 = compile_cleanly("program p\ninterface\nsubroutine s(x)\nend subroutine\n"
                               "function g()\nend function\nend interface\nx = 1\nend program\n");
    il::Pud* main = fe1->scopes.scope;
    ASSERT_NE(main, nullptr);
    std::vector<il::Pud*> bodies;
    for (auto* b = static_cast<il::Pud*>(main->info->interface_bodies); b; b = next_record(b)) bodies.push_back(b);
    ASSERT_EQ(bodies.size(), 2u);
    for (il::Pud* b : bodies) {
        EXPECT_EQ(b->interface_host, main);
        EXPECT_TRUE(b->flags & kUnitInterfaceBody);
        ASSERT_NE(b->interface_tie, nullptr);
        EXPECT_EQ(b->entry_label, nullptr);
        EXPECT_EQ(b->info->implicit->letters[0].type, fe1->types.get(9));   // default rules
    }
    EXPECT_EQ(fe1->scopes.frames, nullptr);
    EXPECT_EQ(fe1->scopes.scope, main);   // back in the host after END INTERFACE
}

class ScopesCompilerRun : public rzq::testing_support::CompilerRunFixture {};

// Nested scopes of every kind open and close in a full compiler run.
TEST_F(ScopesCompilerRun, NestedScopesCompileWithoutMessages) {
    write("t.f90",
          "module m\ninterface\nsubroutine e(a)\nend subroutine\nend interface\ncontains\n"
          "subroutine s\ncall t\ncontains\nsubroutine t\nend subroutine\nend subroutine\n"
          "function f()\nf = 1\nend function\nend module\n"
          "program p\nx = 1\ncontains\nsubroutine q\nend subroutine\nend program\n");
    auto r = run_compiler({"-Free", "t.f90"});
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("rzq1"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace rzq::scan
