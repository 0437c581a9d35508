// The FE2 statement walk: the dispatch table, statements spliced in by a
// check, and the internal error of a statement code without a check.
#include <cstring>

#include "front/const/fatal_test_util.h"
#include "front/const/references.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class WalkTest : public testing::Fe2Fixture {};

TEST_F(WalkTest, DispatchCases) {
    struct Case {
        int code;
        int expected;
    } cases[] = {
        {0, 0},   {1, 1},    {37, 1},   {2, 2},    {11, 7},   {12, 8},   {14, 9},   {16, 10},
        {22, 12}, {26, 13},  {133, 14}, {28, 15},  {29, 16},  {40, 17},  {55, 17},  {150, 17},
        {174, 17}, {183, 17}, {116, 18}, {36, 19},  {32, 20},  {25, 22},  {39, 23},  {144, 24},
        {140, 25}, {127, 26}, {185, 27}, {77, 0},   {199, 0},  {200, 19}, {255, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(fe2_dispatch_case(c.code), c.expected);
    }
}

TEST_F(WalkTest, WalkGoesOnAfterSplicedTransfers) {
    compile("program p\ncommon /k/ x\nread (5,*) x\nprint *, 'a'\ny = 1.0\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<int> codes;
    for (scan::StatementItem* i : items()) codes.push_back(i->code);
    // The READ, its item transfer, the PRINT and the assignment, each analysed.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes[0], 166);
    EXPECT_EQ(codes[1], 166);
    EXPECT_EQ(codes[2], 174);
    EXPECT_EQ(codes[3], 1);
    EXPECT_NE(static_cast<IoStatement*>(items()[2])->control, nullptr);
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->variable, variable("y"));
    EXPECT_EQ(fe2_statement_state().statement_counter, 3u);
}

TEST_F(WalkTest, StatementCodeWithoutCheck) {
    compile("program p\ny = 1.0\nend\n");
    scan::StatementItem* item = items().front();
    item->code = 36;
    std::memcpy(unit_context_.context.phase_name, "FE2 ", 4);
    RZQ_STOPS_WITH(unit_context_.context, fe2_walk_unit(*unit),
                   "2902");
}

TEST_F(WalkTest, SubstringOfAConstantIsAnalysedInItsStatement) {
    compile("program p\ncharacter*2 d\nd = 'abcd'(2:3)\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(scan::record_kind(a->expression), kDsbKind);
    EXPECT_EQ(scan::record_kind(static_cast<const Dsb*>(a->expression)->entity), il::kind::kCnt);
    EXPECT_NE(a->assignment_descriptor, nullptr);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class ReferenceTest : public testing::Fe2Fixture {
protected:
    int count(const char* name, int occurrence, int usage) const {
        int n = 0;
        for (const front::CrossReference* r = front::unit_references(); r; r = r->next)
            if (r->object == variable(name) && r->occurrence == occurrence && r->usage == usage) ++n;
        return n;
    }
};

TEST_F(ReferenceTest, SetsAndUses) {
    block_.xref = 1;
    compile("program p\ninteger, parameter :: n = 2\nread *, i\nx = n + i\nprint *, x\nend\n");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(count("i", 3, 1), 1);   // read
    EXPECT_EQ(count("x", 3, 1), 1);   // assigned
    EXPECT_EQ(count("n", 1, 2), 1);   // a named constant's value
    EXPECT_EQ(count("i", 1, 1), 1);
    EXPECT_EQ(count("x", 1, 1), 1);   // printed
}

TEST_F(ReferenceTest, NothingWithoutTheOption) {
    compile("program p\nread *, i\nx = i\nend\n");
    EXPECT_EQ(front::unit_references(), nullptr);
}

}  // namespace
}  // namespace rzq::sema
