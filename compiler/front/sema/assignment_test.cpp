// Folding of operations on constants and the intrinsic-assignment checks:
// types, compile-time conversions, shapes and the assignment descriptor.
#include <cstring>

#include "front/sema/loop_records.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class AssignmentTest : public testing::Fe2Fixture {
protected:
    AnalysedAssignment* assignment() const { return first_item_of<AnalysedAssignment>(scan::code::kAssignment); }
    // The first item of the program's PRINT statement.
    const void* printed(const std::string& expression) {
        compile("program p\nprint *, " + expression + "\nend\n");
        for (scan::StatementItem* i : items())
            if (fe2_dispatch_case(i->code) == 17) {
                auto* s = static_cast<IoStatement*>(i);
                if (!s->control || !s->control->first_item) return nullptr;
                return reinterpret_cast<const Dio*>(s->control->first_item)->item;
            }
        return nullptr;
    }
    static const il::Cnt* constant(const void* x) {
        return scan::record_kind(x) == il::kind::kCnt ? static_cast<const il::Cnt*>(x) : nullptr;
    }
};

TEST_F(AssignmentTest, FoldsOperationsOnConstants) {
    const il::Cnt* c = constant(printed("2+3"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 3);
    EXPECT_EQ(c->word(0), 5u);
    EXPECT_TRUE(numbers().empty());

    EXPECT_NE(testing::as_operation(printed("2**3")), nullptr);

    c = constant(printed("'AB' // 'CD'"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 17);
    EXPECT_EQ(std::string(c->char_text(), c->char_length()), "ABCD");

    c = constant(printed("1 .lt. 2.5"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 16);
    EXPECT_NE(c->word(0), 0u);

    c = constant(printed("2.0 .gt. 3"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->word(0), 0u);

    c = constant(printed(".true. .and. .false."));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 16);
    EXPECT_EQ(c->word(0), 0u);

    c = constant(printed("7 - 10 / 4"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<std::int32_t>(c->word(0)), 5);
}

// The operands of a result type neither has are brought to the pair's
// common type: INTEGER(8) with REAL(4) in REAL(8).
TEST_F(AssignmentTest, FoldsInTheCommonTypeOfThePair) {
    compile("program p\nend\n");
    fe2_set_current_statement(nullptr);
    const std::uint32_t two[2] = {2, 0};
    const float half = 1.5f;
    const il::Cnt* left = front::make_constant(4, 0, two);
    const il::Cnt* right = front::make_constant(9, 0, &half);
    Fe2StatementState& s = fe2_statement_state();
    s.operand_top = 0;
    s.operands[0] = left;
    ASSERT_EQ(fold_binary_operation(op::kTimes, 10, 4, 9, left, right), 0);
    const il::Cnt* c = constant(s.operands[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 10);
    double d = 0;
    std::memcpy(&d, c->value(), sizeof d);
    EXPECT_EQ(d, 3.0);
    s.operand_top = -1;
}

TEST_F(AssignmentTest, OverflowLeavesTheOperation) {
    const void* x = printed("2147483647 + 1");
    EXPECT_NE(testing::as_operation(x), nullptr);
}

TEST_F(AssignmentTest, CharacterConstantToIntegerAndLogical) {
    compile("program p\ninteger(2) i\ni = 'AB'\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{510});
    AnalysedAssignment* a = assignment();
    ASSERT_NE(a, nullptr);
    const il::Cnt* c = constant(a->expression);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 2);
    EXPECT_EQ(static_cast<std::int32_t>(c->word(0)), 16961);
    ASSERT_NE(a->expression_descriptor, nullptr);
    EXPECT_EQ(a->expression_descriptor->type, 17);
    EXPECT_EQ(a->expression_descriptor->second_type, 2);
    ASSERT_NE(a->assignment_descriptor, nullptr);
    EXPECT_EQ(a->assignment_descriptor->second_type, 2);

    compile("program p\ninteger(2) i\ni = ''\nend\n");
    c = constant(assignment()->expression);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->word(0), 0x2020u);

    compile("program p\nlogical(1) l\nl = 'AB'\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{510});
    c = constant(assignment()->expression);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 15);
    EXPECT_EQ(c->word(0) & 0xFF, 66u);
}

TEST_F(AssignmentTest, TypeMismatches) {
    struct Case {
        const char* source;
        std::vector<int> messages;
        bool stored;
    };
    const Case cases[] = {
        {"character c\nreal x\nc = x", {2316}, false},
        {"integer i\ncharacter*4 s\ni = s", {2316}, false},
        {"logical l\nl = 1", {511}, true},
        {"logical l\ninteger i\ni = l", {511}, true},
        {"logical l(3)\nl = 'AB'", {2316}, false},
        {"real x\ninteger i\nx = i", {}, true},
        {"real a(3), b(4)\na = b", {2317}, false},
        {"real a(3), x\nx = a", {2317}, false},
        {"real a(3), b(3)\na = b", {}, true},
        {"x(4) = 4", {503}, false},           // undeclared: no array
        // An array intrinsic's result has its argument's derived type.
        {"type a\ninteger k\nend type\ntype b\ninteger k\nend type\ntype(a) x(3)\ntype(b) y(3)\n"
         "y = cshift(x, 1)",
         {2316}, false},
        {"type a\ninteger k\nend type\ntype(a) x(3), z(3)\nz = cshift(x, 1)", {}, true},
        // An array component mixes no LOGICAL and numeric values, as an array does not.
        {"type h\ninteger, pointer :: p(:)\nend type\ntype(h) g\nlogical m(5)\ng%p = m", {2316}, false},
        {"type h\ninteger k(5)\nend type\ntype(h) g\nlogical m(5)\ng%k = m", {2316}, false},
        {"type h\ninteger k\nend type\ntype(h) g\nlogical l\ng%k = l", {511}, true},
    };
    for (const Case& k : cases) {
        compile(std::string("program p\n") + k.source + "\nend\n");
        EXPECT_EQ(numbers(), k.messages) << k.source;
        AnalysedAssignment* a = assignment();
        ASSERT_NE(a, nullptr) << k.source;
        EXPECT_EQ(a->assignment_descriptor != nullptr, k.stored) << k.source;
    }
    compile("program p\nlogical l\nl = 1\nend\n");
    EXPECT_TRUE(assignment()->assignment_descriptor->flags & kDcoLogicalNumericMix);
}

// Whole array components against values of other constant extents; a
// value whose extents are known only at run time stays unchecked.
TEST_F(AssignmentTest, ComponentExtentsAgainstConstantShapes) {
    const std::string program =
        "program p\ninteger, parameter :: k = 2\ntype w\nreal a(3)\ninteger b(0:1, k)\nend type\n"
        "type q2\ntype(w) p\nreal c(k:k+2)\nend type\n"
        "type(w) x, y(3)\ntype(q2) q\nreal r4(4), r3(3)\ninteger i22(2, 2), i23(2, 3), n\n";
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"x%a = r4", {2317}},
        {"x%a(1:2) = r4(1:3)", {2317}},
        {"y(2)%a = r4", {2317}},
        {"q%p%a = r4", {2317}},
        {"q%c = r4", {2317}},
        {"x%b = i23", {2317}},
        {"r4 = x%a", {2317}},
        {"q%c = q%p%a(1:2)", {2317}},
        {"x%a = r3", {}},
        {"x%b = i22", {}},
        {"q%c = x%a", {}},
        {"x%a = r4(2:4)", {}},
        {"x%a(2:3) = r4(3:4)", {}},
        {"y(3)%a = q%p%a + 1.0", {}},
        {"x%a = 0.0", {}},
        {"x%a = r4(1:n)", {}},
        {"y%a(1) = r3", {}},
    };
    for (const auto& c : cases) {
        compile(program + c.statement + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

TEST_F(AssignmentTest, TypelessConstantWiderThanTheVariable) {
    const struct {
        const char* source;
        std::vector<int> messages;
        std::uint32_t value;
    } cases[] = {
        {"integer i\ni = B'1111111111111111111111111111111111111111'", {2318}, 0xFFFFFFFFu},
        {"integer i\ni = Z'000000000080000001'", {}, 0x80000001u},   // leading zeros only
        {"integer(1) k\nk = Z'FF'", {}, 0xFFFFFFFFu},
        {"integer(1) k\nk = Z'1FF'", {2318}, 0xFFFFFFFFu},
        {"integer(2) k\nk = O'177777'", {}, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\n") + c.source + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.source;
        AnalysedAssignment* a = assignment();
        ASSERT_NE(a, nullptr) << c.source;
        ASSERT_EQ(scan::record_kind(a->expression), il::kind::kCnt) << c.source;
        EXPECT_EQ(static_cast<const il::Cnt*>(a->expression)->word(0), c.value) << c.source;
    }
}

TEST_F(AssignmentTest, ConstantConvertedToTheVariablesType) {
    compile("program p\nreal(8) x\nx = 3\nend\n");
    EXPECT_TRUE(numbers().empty());
    AnalysedAssignment* a = assignment();
    ASSERT_NE(a, nullptr);
    const il::Cnt* c = constant(a->expression);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, 10);
    double d = 0;
    std::memcpy(&d, c->value(), sizeof d);
    EXPECT_EQ(d, 3.0);
    EXPECT_EQ(a->expression_descriptor->type, 3);
    EXPECT_EQ(a->expression_descriptor->second_type, 10);
    ASSERT_NE(a->assignment_descriptor, nullptr);
    EXPECT_EQ(a->assignment_descriptor->type, 3);
    EXPECT_EQ(a->assignment_descriptor->second_type, 10);
}

TEST_F(AssignmentTest, ScalarToArrayTakesTheVariablesShape) {
    compile("program p\nreal a(5)\na = 1.0\nend\n");
    EXPECT_TRUE(numbers().empty());
    AnalysedAssignment* a = assignment();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->assignment_descriptor, nullptr);
    EXPECT_EQ(a->assignment_descriptor->shape, a->variable_descriptor->shape);
    EXPECT_NE(a->assignment_descriptor->shape, nullptr);
}

TEST_F(AssignmentTest, CharacterOverlapUnderFortran77Moves) {
    struct Case {
        char level;
        const char* statement;
        bool reported;
    };
    const Case cases[] = {
        {'7', "s = s(2:5)", true},  {'9', "s = s(2:5)", false}, {'6', "s(1:3) = s(4:6)", false},
        {'7', "s(1:4) = s(3:6)", true}, {'7', "s = 'x' // s", true}, {'7', "s = t", false},
        {'7', "s = t // s", false},
    };
    for (const Case& k : cases) {
        block_.language_level = k.level;
        compile(std::string("program p\ncharacter*10 s\ncharacter*12 t\n") + k.statement + "\nend\n");
        EXPECT_EQ(numbers(), k.reported ? std::vector<int>{2358} : std::vector<int>{})
            << k.level << " " << k.statement;
        ASSERT_NE(assignment(), nullptr);
        EXPECT_NE(assignment()->assignment_descriptor, nullptr) << k.statement;
    }
    block_.language_level = '7';
    block_.z90move = 1;
    compile("program p\ncharacter*10 s\ns = s(2:5)\nend\n");
    EXPECT_TRUE(numbers().empty());
}

}  // namespace
}  // namespace rzq::sema
