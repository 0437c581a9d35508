// ALLOCATE, DEALLOCATE and NULLIFY in FE2.
#include <string>

#include "front/const/temporaries.h"
#include "front/sema/control_statements.h"
#include "front/sema/equivalence.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

using Numbers = std::vector<int>;

class AllocationTest : public testing::Fe2Fixture {};

TEST_F(AllocationTest, Messages) {
    struct Case {
        const char* source;
        Numbers expected;
        const char* insert;
    } cases[] = {
        {"program p\nreal, allocatable :: a(:)\nreal s\nallocate (a(n), stat=s)\nend\n", {2402}, "s"},
        {"program p\nreal, allocatable :: a(:)\ninteger s(2)\nallocate (a(n), stat=s)\nend\n", {2403}, "s"},
        {"program p\nreal, allocatable :: a(:)\nallocate (a(.true.))\nend\n", {2501}, ""},
        {"program p\nreal, allocatable :: a(:)\nallocate (a(2.5))\nend\n", {}, ""},
        {"program p\nreal, allocatable :: a(:)\ninteger s\nallocate (a(n), stat=s)\ndeallocate (a, stat=s)\nend\n", {}, ""},
        {"program p\nreal, allocatable :: a(:)\nlogical s\ndeallocate (a, stat=s)\nend\n", {2402}, "s"},
        // ALLOCATABLE given by the attribute statement, with its specification there.
        {"program p\nallocatable :: c(:)\nreal c\nallocate(c(5))\nc(1) = 2.0\nend\n", {}, ""},
        // An element of an array component.
        {"program p\ntype t\ninteger :: i\nreal :: x(3)\nend type t\ntype(t) :: a\na%x(2) = 2.0\nend\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        compile(c.source);
        EXPECT_EQ(numbers(), c.expected);
        if (!c.expected.empty()) {
            EXPECT_EQ(first_insert(), c.insert);
        }
    }
}

// DEALLOCATE of a component of an INTENT(IN) dummy, on an item built as
// the statement parser would make it.
TEST_F(AllocationTest, ComponentOfAnIntentInDummy) {
    compile("subroutine s(t)\ntype tt\nreal, pointer :: p\nend type\ntype(tt), intent(in) :: t\nx = t%p\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    scan::RecordArena arena;
    auto* object = arena.make<scan::AllocationObject>(scan::kAllocationObjectKind);
    object->object = a->expression_tokens;
    auto* d = arena.make<scan::DeallocateItem>(scan::kStatementItemKind);
    d->code = scan::code::kDeallocate;
    d->statement = a->statement;
    d->count = 1;
    d->objects = object;
    Fe2StatementState& st = fe2_statement_state();
    st.unit = unit;
    st.current_statement = d;
    fe2_set_current_statement(d->statement);
    fe2_deallocate_statement();
    EXPECT_EQ(numbers(), Numbers{2042});
    EXPECT_EQ(first_insert(), "t");
}

// The same through the statement parser: the component chain reaches FE2.
TEST_F(AllocationTest, ParsedComponentObjects) {
    compile("subroutine s(t)\ntype tt\nreal, pointer :: p\nend type\ntype(tt), intent(in) :: t\n"
            "deallocate (t%p)\nend\n");
    EXPECT_EQ(numbers(), Numbers{2042});
    EXPECT_EQ(first_insert(), "t");
    compile("subroutine s(t)\ntype tt\nreal, pointer :: p, a(:)\nend type\ntype(tt) :: t\n"
            "allocate (t%p, t%a(4))\ndeallocate (t%a, t%p)\nend\n");
    EXPECT_TRUE(numbers().empty());
}

TEST_F(AllocationTest, OmittedLowerBoundIsOne) {
    compile("program p\nreal, allocatable :: a(:, :)\nallocate (a(n, 0:3))\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* s = first_item_of<scan::AllocateItem>(scan::code::kAllocate);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->objects, nullptr);
    ASSERT_EQ(s->objects->rank, 2);
    const void* lower = s->objects->bounds[0];
    ASSERT_EQ(scan::record_kind(lower), il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(lower)), 1);
    // One constant 1 for the compile unit.
    compile("program p\nreal, allocatable :: a(:), b(:)\nallocate (a(n), b(4))\nend\n");
    ASSERT_TRUE(numbers().empty());
    s = first_item_of<scan::AllocateItem>(scan::code::kAllocate);
    ASSERT_NE(s->objects->next, nullptr);
    EXPECT_EQ(s->objects->bounds[0], s->objects->next->bounds[0]);
    EXPECT_EQ(scan::record_kind(s->objects->bounds[0]), il::kind::kCnt);
    EXPECT_TRUE(variable("b")->flags3 & kVar3Allocated);
}

TEST_F(AllocationTest, AllocationMarks) {
    compile("program p\nreal, pointer :: q\nreal, allocatable :: a(:)\nnullify (q)\nallocate (a(3))\nend\n");
    ASSERT_TRUE(numbers().empty());
    EXPECT_TRUE(variable("q")->flags3 & kVar3Allocated);
    EXPECT_TRUE(variable("a")->flags3 & kVar3Allocated);
    EXPECT_FALSE(variable("a")->flags1 & kVar1Defined);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class CommonDefinitionTest : public testing::Fe2Fixture {
protected:
    // With I the active DO variable, the definition of name checked.
    // The compile itself runs without -Hx: this fixture walks the statements
    // before any storage layout, so the walk's own check would see no offsets.
    std::vector<int> defined(const char* source, const char* name) {
        const auto check = block_.extended_undefined_check;
        block_.extended_undefined_check = 0;
        compile(source);
        block_.extended_undefined_check = check;
        if (unit && unit->option_block)
            static_cast<driver::OptionBlock*>(const_cast<void*>(unit->option_block))->extended_undefined_check = check;
        EXPECT_TRUE(numbers().empty());
        il::Var* i = variable("i");
        il::Var* v = variable(name);
        EXPECT_NE(i, nullptr);
        EXPECT_NE(v, nullptr);
        if (!i || !v) return {};
        front_end_state().current_unit = unit;
        EXPECT_EQ(associate_unit_storage(*unit), 0);
        i->flags3 |= scan::kVar3ActiveDo;
        fe2_set_current_statement(unit->info->first_item->statement);
        check_common_member_definition(v);
        return numbers();
    }
};

TEST_F(CommonDefinitionTest, StorageOfTheActiveDoVariable) {
    const char* equivalenced = "program p\ncommon /c/ i\nequivalence (x, i)\ndo i = 1, 10\nx = 1.0\nend do\nend\n";
    const char* apart = "program p\ncommon /c/ i, x\ndo i = 1, 10\nx = 1.0\nend do\nend\n";
    const char* array = "program p\ncommon /c/ i\nreal x(2)\nequivalence (x, i)\ndo i = 1, 10\nx(1) = 1.0\nend do\nend\n";
    EXPECT_TRUE(defined(equivalenced, "x").empty());   // without -Hx
    block_.extended_undefined_check = 1;
    EXPECT_EQ(defined(equivalenced, "x"), std::vector<int>{2342});
    EXPECT_EQ(first_insert(), "x");
    EXPECT_TRUE(defined(apart, "x").empty());
    EXPECT_TRUE(defined(array, "x").empty());
}

}  // namespace
}  // namespace rzq::sema
