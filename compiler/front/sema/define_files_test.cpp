// The FE2 checks of DEFINE FILE lists: the associated variable and the
// units defined twice, at any unit number.
#include <string>

#include "front/const/define_file_records.h"
#include "front/sema/control_statements.h"
#include "front/sema/define_files.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

using Numbers = std::vector<int>;

class DefineFileCheckTest : public testing::Fe2Fixture {
protected:
    const scan::DefineFileList* checked(const std::string& declarations, const std::string& statement) {
        compile("subroutine s\n" + declarations + "\n" + statement + "\nend\n");
        if (!unit) return nullptr;
        check_define_files(*unit);
        return scan::define_file_list(*unit);
    }
};

TEST_F(DefineFileCheckTest, AssociatedVariables) {
    struct Case {
        const char* declarations;
        Numbers numbers;
    };
    const Case cases[] = {
        {"integer iv", {}},
        {"integer(2) iv", {}},
        {"integer(8) iv", {1222}},
        {"real iv", {1222}},
        {"integer iv(2)", {1222}},
        {"integer, pointer :: iv", {1222}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        const scan::DefineFileList* list = checked(c.declarations, "define file 10(5, 1, u, iv)");
        ASSERT_NE(list, nullptr);
        Numbers got = numbers();
        std::erase(got, 1040);
        EXPECT_EQ(got, c.numbers);
        // An accepted variable is defined by the run time.
        EXPECT_EQ((list->first->variable->flags1 & kVar1Defined) != 0, c.numbers.empty());
    }
}

TEST_F(DefineFileCheckTest, UnitDefinedTwiceForgetsItsNumber) {
    struct Case {
        const char* statement;
        Numbers numbers;
    };
    const Case cases[] = {
        {"define file 10(5, 1, u, iv), 11(5, 1, u, jv)", {}},
        {"define file 10(5, 1, u, iv), 10(5, 1, u, jv)", {1554}},
        // Units past 99 are told apart by their whole number.
        {"define file 100(5, 1, u, iv), 2147483647(5, 1, u, jv)", {}},
        {"define file 2147483647(5, 1, u, iv)\ndefine file 2147483647(5, 1, u, jv)", {1554}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const scan::DefineFileList* list = checked("integer iv, jv", c.statement);
        ASSERT_NE(list, nullptr);
        Numbers got = numbers();
        std::erase(got, 1040);
        EXPECT_EQ(got, c.numbers);
        ASSERT_NE(list->first, nullptr);
        ASSERT_NE(list->first->next, nullptr);
        EXPECT_NE(list->first->unit, nullptr);
        EXPECT_EQ(list->first->next->unit == nullptr, !c.numbers.empty());
    }
}

}  // namespace
}  // namespace rzq::sema
