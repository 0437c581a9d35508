// DLLEXPORT, DLLIMPORT and CHANGEENTRY over parsed free-form units: the
// marks they leave on the unit and its procedure-name records, and their
// messages.
#include <algorithm>
#include <string>
#include <vector>

#include "front/decl/declaration_handlers.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan::testing {
namespace {

const bool dll_handlers_installed = (decl::install_declaration_handlers(), true);

class DllStatementTest : public StatementTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dll_handlers_installed);
        constants = true;
    }
    static const ProcedureName* procedure_name(const Fe1Unit& fe1, const char* name) {
        const il::Pud* u = fe1.scopes.scope;
        for (const ProcedureName* d = u && u->info ? u->info->procedure_references : nullptr; d; d = d->next)
            if (d->name && std::string(d->name->text(), d->name->length) == name) return d;
        return nullptr;
    }
};

TEST_F(DllStatementTest, ExportOfTheUnitItselfMarksItForTheLinker) {
    for (const char* source : {"subroutine s\ndllexport s\nend\n", "subroutine s\ndll_export :: s\nend\n",
                               "integer function s()\ndllexport (cdecl) s\ns = 1\nend\n"}) {
        SCOPED_TRACE(source);
        auto fe1 = run(source);
        EXPECT_TRUE(numbers.empty()) << numbers.front();
        const il::Pud* u = fe1->scopes.scope;
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->linkage & kLinkageExported);
        EXPECT_TRUE(u->marks & il::pud_mark::kExport);
    }
}

TEST_F(DllStatementTest, ConventionAndMarksOfNamesNotYetDeclared) {
    auto fe1 = run("subroutine s\ndllimport (winapi) f, g\nchangeentry h\ncall f\nend\n");
    EXPECT_TRUE(numbers.empty()) << numbers.front();
    const ProcedureName* f = procedure_name(*fe1, "F");
    const ProcedureName* h = procedure_name(*fe1, "H");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f->dll, kDllImported);
    EXPECT_EQ(f->calling_convention, 1);
    EXPECT_EQ(h->dll, kDllNameChanged);
    EXPECT_FALSE(fe1->scopes.scope->marks & il::pud_mark::kExport);
}

TEST_F(DllStatementTest, Messages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<std::string> inserts;
    };
    const std::vector<Case> cases = {
        // The class conflicts of the lookup: a procedure of either mark
        // met by the other statement, a COMMON block name.
        {"subroutine s\ndllexport s\ndllimport s\nend\n", {1764}, {"s"}},
        {"subroutine s\ndllimport f\ndll_export f\nend\n", {1764}, {"f"}},
        {"subroutine s\ncommon /b/ x\ndllexport b\nend\n", {1714}, {"b"}},
        // Not a name, a missing comma, a data entity exported.
        {"subroutine s\ndllexport 1\nend\n", {1110}, {}},
        {"subroutine s\ndllexport f(1)\nend\n", {1116}, {}},
        {"subroutine s\nreal x\ndllexport x\nend\n", {1723}, {"x"}},
        // A convention name that is none, and two of them.
        {"subroutine s\ndllimport (nosuch) f\nend\n", {1110}, {}},
        {"subroutine s\ndllimport (cdecl, stdcall) f\nend\n", {1110}, {}},
        {"subroutine s\nchangeentry (cdecl, f) g\nend\n", {1110}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        run(c.source);
        EXPECT_EQ(numbers, c.numbers);
        if (!c.inserts.empty()) {
            EXPECT_EQ(inserts, c.inserts);
        }
    }
}

TEST_F(DllStatementTest, ExtensionUnderTheStandardCheck) {
    run("subroutine s\ndllexport s\nend\n", [](driver::OptionBlock& o) { o.f95_standard_level = 4; });
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 3100), numbers.end());
}

TEST_F(DllStatementTest, ManagedPlacement) {
    auto managed = [](driver::OptionBlock& o) { o.managed_target = 1; };
    // DLLEXPORT outside an interface body, with the keyword as written.
    run("subroutine s\ndll_export s\nend\n", managed);
    EXPECT_EQ(numbers, std::vector<int>{1130});
    EXPECT_EQ(inserts, std::vector<std::string>{"DLL_EXPORT"});
    run("subroutine s\ndllexport s\nend\n", managed);
    EXPECT_EQ(inserts, std::vector<std::string>{"DLLEXPORT"});
    // In the interface body of an external subprogram it is in its place.
    run("program p\ninterface\nsubroutine t(x)\ndllexport (cdecl) t\ninteger x\nend subroutine\nend interface\nend\n",
        managed);
    EXPECT_TRUE(numbers.empty()) << numbers.front();
    // DLLIMPORT needs its assembly's name.
    run("subroutine s\ndllimport (cdecl) f\nend\n", managed);
    EXPECT_EQ(numbers, std::vector<int>{1698});
}

}  // namespace
}  // namespace rzq::scan::testing
