// Pointer assignments: the agreement of pointer and target, the targets a
// pointer may point at, the address-taken marks.
#include "front/sema/sema_test_util.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {
namespace {

class PointerAssignmentTest : public testing::Fe2Fixture {};

TEST_F(PointerAssignmentTest, Messages) {
    const std::string head =
        "program p\nreal, pointer :: q, qa(:)\nreal, target :: x, a(10)\nreal y\ninteger v(3)\n"
        "character(5), pointer :: c5\ncharacter(6), target :: c6\ninteger, pointer :: iq\n";
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"q => (x)", {2395}}, {"q => +x", {2395}},   {"q => y", {2395}},      {"qa => a(v)", {2397}},
        {"c5 => c6", {2394}}, {"q => a", {2394}},    {"iq => x", {2394}},     {"q => x", {}},
        {"qa => a(1:3)", {}}, {"qa => a", {}},       {"q => a(2)", {}},       {"q => q", {}},
    };
    for (const auto& c : cases) {
        compile(head + c.statement + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

TEST_F(PointerAssignmentTest, TargetsTakeTheirAddressMark) {
    compile("program p\nreal, pointer :: q\nreal, target :: x, z\nq => x\nz = 1.0\nend\n");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(variable("x"), nullptr);
    EXPECT_TRUE(variable("x")->flags1 & kVar1DefinedIndirectly);
    EXPECT_FALSE(variable("z")->flags1 & kVar1DefinedIndirectly);
}

}  // namespace
}  // namespace rzq::sema
