// The IF forms, the GO TO forms and ASSIGN, RETURN, STOP and PAUSE in FE2.
#include <algorithm>
#include <string>

#include "driver/base/context.h"
#include "front/sema/control_statements.h"
#include "front/sema/display_standin.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class BranchTest : public testing::Fe2Fixture {
protected:
    std::vector<int> compiled(const std::string& body) {
        compile(body);
        return numbers();
    }
};

using Numbers = std::vector<int>;

TEST_F(BranchTest, ConditionsAndExpressions) {
    struct Case {
        const char* source;
        Numbers expected;
    } cases[] = {
        {"program p\nlogical l\nif (l) 10, 20, 30\n10 continue\n20 continue\n30 continue\nend\n", {2302}},
        {"program p\ninteger i\nif (i) 10, 20, 30\n10 continue\n20 continue\n30 continue\nend\n", {}},
        {"program p\ninteger i\nif (i) then\nend if\nend\n", {2398}},
        {"program p\nlogical a(3)\nif (a) then\nend if\nend\n", {2398}},
        {"program p\nlogical l, m\nif (l) then\nx = 1.0\nelse if (m) then\nx = 2.0\nelse\nx = 3.0\nend if\nend\n", {}},
        {"program p\nlogical l\nif (l) then\nelse if (x) then\nend if\nend\n", {2398}},
        {"program p\nlogical l\nif (l) x = 1.0\nend\n", {}},
        {"program p\nif (3) x = 1.0\nend\n", {2398}},
        {"program p\nreal x\ngo to (10, 20) x\n10 continue\n20 continue\nend\n", {2306}},
        {"program p\ninteger(2) k\nassign 10 to k\n10 continue\nend\n", {2307}},
        {"program p\ninteger(2) k\ngo to k\nend\n", {2307}},
        {"program p\ninteger k\nassign 10 to k\ngo to k, (10)\n10 continue\nend\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(compiled(c.source), c.expected);
    }
}

TEST_F(BranchTest, AnalysedConditionReplacesTheItem) {
    compile("program p\nlogical l, m\nif (l) then\nelse if (m) then\nelse\nend if\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* block_if = first_item_of<AnalysedBlockIf>(scan::code::kBlockIf);
    auto* else_if = first_item_of<AnalysedElseIf>(scan::code::kElseIf);
    auto* end_if = first_item_of<scan::ConstructItem>(scan::code::kEndIf);
    ASSERT_NE(block_if, nullptr);
    ASSERT_NE(else_if, nullptr);
    EXPECT_EQ(block_if->analysed.value, variable("l"));
    EXPECT_EQ(else_if->analysed.value, variable("m"));
    // The later parts name the analysed IF-THEN item.
    EXPECT_EQ(else_if->construct, block_if);
    ASSERT_NE(end_if, nullptr);
    EXPECT_EQ(end_if->construct, block_if);
}

TEST_F(BranchTest, ArithmeticIfPattern) {
    compile("program p\nreal x\nif (x) 10, 10, 20\nx = 1.0\n10 continue\n20 continue\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* a = first_item_of<AnalysedArithmeticIf>(scan::code::kArithmeticIf);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pattern, kEqual12);
    EXPECT_TRUE(consistent_branch_pattern(a->pattern));

    // The IF ends its block: the labels equal to the next one's count.
    const struct {
        const char* source;
        int pattern;
    } following[] = {
        {"program p\nreal x\nif (x) 10, 20, 20\n20 continue\n10 continue\nend\n", 76},
        {"program p\nreal x\nif (x) 10, 10, 20\n10 continue\n20 continue\nend\n", 152},
        {"program p\nreal x\nif (x) 10, 20, 30\n40 continue\n10 continue\n20 continue\n30 continue\nend\n", 0},
        {"program p\nreal x\nif (x) 10, 20, 20\nx = 1.0\n20 continue\n10 continue\nend\n", kEqual23},
    };
    for (const auto& f : following) {
        SCOPED_TRACE(f.source);
        compile(f.source);
        EXPECT_TRUE(numbers().empty());
        a = first_item_of<AnalysedArithmeticIf>(scan::code::kArithmeticIf);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->pattern, f.pattern);
        EXPECT_TRUE(consistent_branch_pattern(a->pattern));
    }

    block_.condinf = 1;
    compile("program p\nreal x\nif (x) 10, 10, 20\n10 continue\n20 continue\nend\n");
    EXPECT_EQ(numbers(), Numbers{2315});
    compile("program p\nif (i) 10, 10, 20\n10 continue\n20 continue\nend\n");
    EXPECT_TRUE(numbers().empty());
}

TEST_F(BranchTest, PatternsOfEqualLabels) {
    il::Oud l[4]{};
    const il::Oud* const same[3] = {&l[0], &l[1], &l[1]};
    EXPECT_EQ(arithmetic_if_pattern(same, &l[1]), kEqual23 | kEqual2Next | kEqual3Next);   // 76
    EXPECT_EQ(arithmetic_if_pattern(same, &l[1]), 76);
    const il::Oud* const all[3] = {&l[2], &l[2], &l[2]};
    EXPECT_EQ(arithmetic_if_pattern(all, &l[2]), 252);
    EXPECT_EQ(arithmetic_if_pattern(all, nullptr), 224);
    const il::Oud* const distinct[3] = {&l[0], &l[1], &l[2]};
    EXPECT_EQ(arithmetic_if_pattern(distinct, &l[3]), 0);
    int consistent = 0;
    for (int p = 0; p < 256; ++p) consistent += consistent_branch_pattern(static_cast<std::uint8_t>(p));
    EXPECT_EQ(consistent, 15);
    EXPECT_FALSE(consistent_branch_pattern(kEqual12 | kEqual23));   // l1 = l3 must follow
}

TEST_F(BranchTest, ComputedGotoTable) {
    compile("program p\ngo to (10, 20, 30) i\n10 continue\n20 continue\n30 continue\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* g = first_item_of<AnalysedComputedGoto>(scan::code::kComputedGoto);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->table, nullptr);
    EXPECT_EQ(g->table->kind, il::kind::kBtl);
    EXPECT_EQ(g->table->count, 4);
    EXPECT_EQ(g->table->targets()[0], nullptr);
    int slot = 1;
    for (scan::Der* d = g->targets; d; d = d->next) EXPECT_EQ(g->table->targets()[slot++], d->object);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(g->table->targets()[1]->kind, il::kind::kOud);
}

TEST_F(BranchTest, BranchTableLimit) {
    compile("program p\ngo to (10, 20, 30) i\n10 continue\n20 continue\n30 continue\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* g = first_item_of<AnalysedComputedGoto>(scan::code::kComputedGoto);
    ASSERT_NE(g, nullptr);
    // The walk again over the same items, with the label count raised.
    g->count = 16370;
    fe2_walk_unit(*unit);
    EXPECT_TRUE(numbers().empty());
    g = first_item_of<AnalysedComputedGoto>(scan::code::kComputedGoto);
    ASSERT_NE(g->table, nullptr);
    EXPECT_EQ(g->table->count, 16371);
    g->count = 16371;
    fe2_walk_unit(*unit);
    EXPECT_EQ(numbers(), Numbers{2531});
    EXPECT_EQ(first_item_of<AnalysedComputedGoto>(scan::code::kComputedGoto)->table, nullptr);
}

// In the compiler FE2's records come from a block work area, whose
// largest record is smaller than a table of the most labels.
TEST_F(BranchTest, LargestTableOutgrowsAWorkAreaRecord) {
    compile("program p\ngo to (10) i\n10 continue\nend\n");
    ASSERT_TRUE(numbers().empty());
    driver::WorkArea area{};
    driver::open_work_area(&area, 0, 3, driver::kBlockArea);
    // The unit's tables go with the arena replaced below.
    clear_fe2_statement_state();
    fe2_arena() = scan::RecordArena(&area);
    il::Btl* small = make_branch_table(4);
    il::Btl* large = make_branch_table(16371);
    fe2_arena() = scan::RecordArena();
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->count, 16371);
    large->targets()[16370] = small->targets()[0];   // the last slot is there
    EXPECT_TRUE(numbers().empty());
    driver::close_work_area(&area, 3);
}

TEST_F(BranchTest, AssignedGotoTable) {
    compile("program p\ninteger k\nassign 20 to k\ngo to k, (10, 20)\n10 continue\n20 continue\nend\n");
    ASSERT_TRUE(numbers().empty());
    auto* g = first_item_of<AnalysedAssignedGoto>(scan::code::kAssignedGoto);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->table, nullptr);
    EXPECT_EQ(g->table->count, 2);
    EXPECT_EQ(g->table->targets()[0], g->targets->object);
    EXPECT_EQ(g->value, variable("k"));
    EXPECT_EQ(unit_branch_tables(), g->table);   // the unit's only branch table
}

TEST_F(BranchTest, Integer8LabelVariables) {
    const char* source = "program p\ninteger(8) k\nassign 10 to k\ngo to k\n10 continue\nend\n";
    EXPECT_EQ(compiled(source), Numbers{});
    block_.f95_standard_level = 4;
    Numbers got = compiled(source);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Numbers{3209, 3210}));
    block_.default_integer_mapping = 1;
    EXPECT_EQ(compiled(source), Numbers{});
}

TEST_F(BranchTest, IntentInLabelVariable) {
    compile("subroutine s(k)\ninteger, intent(in) :: k\nassign 10 to k\n10 continue\nend\n");
    EXPECT_EQ(numbers(), Numbers{2042});
    EXPECT_EQ(first_insert(), "k");
}

TEST_F(BranchTest, AlternateReturns) {
    struct Case {
        const char* source;
        Numbers expected;
    } cases[] = {
        // Once for the unit: the first RETURN 1 passed the type check.
        {"subroutine s\nreturn 1\nreturn 1\nend\n", {2304}},
        {"subroutine s(*)\nreturn 1\nend\n", {}},
        {"subroutine s(*)\nreturn 1.5\nend\n", {2305}},
        {"subroutine s(*)\ninteger k(2)\nreturn k\nend\n", {2305}},
        {"subroutine s(*)\nreturn\nend\n", {}},
        // The * dummies of any entry point count, not only the first's.
        {"subroutine s\nreturn\nentry t(*)\nreturn 1\nend\n", {}},
        {"subroutine s(k)\nreturn 1\nentry t(k, *, *)\nreturn 2\nend\n", {}},
        {"subroutine s\nreturn\nentry t(k)\nreturn 1\nend\n", {2304}},
        {"function f()\nf = 1.0\nreturn 1\nend\n", {2303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(compiled(c.source), c.expected);
    }
}

TEST_F(BranchTest, StopCodes) {
    compile("program p\ninteger n\nstop n\nend\n");
    EXPECT_EQ(numbers(), Numbers{1416});

    compile("program p\nstop 'done'\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* s = first_item_of<scan::StopItem>(scan::code::kStop);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->form, kStopConstant);
    ASSERT_EQ(scan::record_kind(s->operand), il::kind::kCnt);
    const auto* c = static_cast<const il::Cnt*>(s->operand);
    EXPECT_EQ(std::string(c->char_text(), c->char_length()), "done");

    // A named constant of 300 characters, written over three lines.
    std::string text = "program p\ncharacter(len=300), parameter :: m = '";
    for (int line = 0; line < 3; ++line) text += std::string(100, static_cast<char>('a' + line)) + (line < 2 ? "&\n&" : "");
    text += "'\npause m\nend\n";
    compile(text);
    EXPECT_EQ(numbers(), std::vector<int>{2323});
    s = first_item_of<scan::StopItem>(scan::code::kPause);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->form, kStopConstant);
    const auto* code = static_cast<const il::Cnt*>(s->operand);
    EXPECT_EQ(code->char_length(), kStopCodeLimit);
    EXPECT_EQ(std::string(code->char_text(), code->char_length()),
              std::string(100, 'a') + std::string(100, 'b') + std::string(55, 'c'));

    compile("program p\nstop 12\nend\n");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(first_item_of<scan::StopItem>(scan::code::kStop)->form, scan::kStopDigits);
}

// DISPLAY on an item built as the statement parser would make it.
class DisplayTest : public testing::Fe2Fixture {
protected:
    DisplayItem* display(std::initializer_list<const char*> names) {
        auto* d = arena_.make<DisplayItem>(scan::kStatementItemKind);
        d->code = scan::code::kDisplay;
        d->statement = items().front()->statement;
        front::Der** tail = &d->entities;
        for (const char* n : names) {
            auto* c = arena_.make<front::Der>(front::kDerKind);
            c->object = variable(n);
            *tail = c;
            tail = &c->next;
        }
        Fe2StatementState& s = fe2_statement_state();
        s.unit = unit;
        s.current_statement = d;
        fe2_set_current_statement(d->statement);
        return d;
    }
    scan::RecordArena arena_;
};

TEST_F(DisplayTest, EntitiesAreMarkedUsedUntilADerivedOne) {
    compile("program p\ntype t\ninteger k\nend type\ntype(t) v\nreal x, y\nx = 1.0\nend\n");
    ASSERT_TRUE(numbers().empty());
    for (const char* n : {"x", "y"}) variable(n)->flags1 &= ~kVar1Used;
    DisplayItem* d = display({"x", "v", "y"});
    fe2_display_statement();
    EXPECT_EQ(numbers(), Numbers{2534});
    EXPECT_TRUE(variable("x")->flags1 & kVar1Used);
    EXPECT_FALSE(variable("y")->flags1 & kVar1Used);   // the check ended at V
    EXPECT_EQ(d->routine, nullptr);
}

TEST_F(DisplayTest, DebugOptionNotesTheServiceRoutine) {
    block_.debug = 1;
    compile("program p\nreal x\nx = 1.0\nend\n");
    ASSERT_TRUE(numbers().empty());
    DisplayItem* d = display({"x"});
    fe2_display_statement();
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(d->routine, nullptr);
    EXPECT_EQ(static_cast<const il::Lbd*>(d->routine)->key, kDisplayRoutine);
}

}  // namespace
}  // namespace rzq::sema
