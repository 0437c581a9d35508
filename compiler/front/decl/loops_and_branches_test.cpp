// DO WHILE and DO UNTIL loops, the block flags of branches between blocks,
// the branch-marking marks of condition targets and the label marks of
// ASSIGN, over parsed units.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

using Options = std::function<void(driver::OptionBlock&)>;

// With the compile unit's records, so that label records are made.
class LoopBranchTest : public ::testing::Test, public Fe1Sink {
protected:
    void SetUp() override { unit_context_.start(block_); }
    void fe1_message(const Fe1Message& m) override {
        numbers.push_back(m.number);
        lines.push_back(m.line);
        inserts.push_back(m.insert);
    }
    void listing_line(const std::string&) override {}

    std::unique_ptr<Fe1Unit> run(const std::string& source, const Options& set = {}) {
        numbers.clear();
        lines.clear();
        inserts.clear();
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        if (set) set(block_);
        driver::UnitEntry* u = store_.scan({{"main.f", source}}, block_);
        auto fe1 = std::make_unique<Fe1Unit>(*u, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    template <class T>
    static std::vector<const T*> items(const Fe1Unit& fe1, std::uint8_t code) {
        std::vector<const T*> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next)
            if (i->code == code) v.push_back(static_cast<const T*>(i));
        return v;
    }
    static std::vector<int> codes(const Fe1Unit& fe1) {
        std::vector<int> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next)
            if (i->code != code::kEnd) v.push_back(i->code);
        return v;
    }
    static const LabelItem* label(const Fe1Unit& fe1, std::uint32_t number) {
        for (const LabelItem* i = fe1.labels; i; i = i->next)
            if (!(i->flags & kLabelGenerated) && i->number == number) return i;
        return nullptr;
    }
    // The flags of the label's references that are no DO statement's own.
    static std::vector<int> branch_flags(const Fe1Unit& fe1, std::uint32_t number) {
        std::vector<int> v;
        const LabelItem* l = label(fe1, number);
        for (const LabelReference* r = l ? l->references : nullptr; r; r = r->next)
            if (!(r->flags & kRefDoTerminal)) v.push_back(r->flags);
        return v;
    }

    std::vector<int> numbers, lines;
    std::vector<std::string> inserts;
    driver::OptionBlock block_{};
    testing::RecordStore store_;
    testing::CompileUnitContext unit_context_;
};

TEST_F(LoopBranchTest, DoWhileAndDoUntilLoops) {
    auto fe1 = run("logical l\ndo while (l)\nx = 1\nend do\ndo until (l)\nend do\nend\n");
    EXPECT_TRUE(numbers.empty());
    // A DO WHILE evaluates its condition at a label of its own, after a
    // CONTINUE item of no loop.
    EXPECT_EQ(codes(*fe1), (std::vector<int>{code::kContinue, code::kDoWhile, code::kAssignment, code::kEndDo,
                                              code::kDoUntil, code::kEndDo}));
    auto whiles = items<WhileItem>(*fe1, code::kDoWhile);
    auto untils = items<WhileItem>(*fe1, code::kDoUntil);
    auto ends = items<LoopItem>(*fe1, code::kEndDo);
    ASSERT_EQ(whiles.size(), 1u);
    ASSERT_EQ(untils.size(), 1u);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(items<LoopItem>(*fe1, code::kContinue)[0]->control, nullptr);
    for (const WhileItem* w : {whiles[0], untils[0]}) {
        const WhileControl* c = w->control;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, kWhileControlKind);
        ASSERT_NE(w->condition, nullptr);
        EXPECT_EQ(c->condition, w->condition);
        EXPECT_TRUE(c->loop_top && c->body && c->continue_target && c->exit_target);
        EXPECT_NE(c->body, c->exit_target);
    }
    EXPECT_NE(whiles[0]->control->loop_top, whiles[0]->control->body);
    EXPECT_EQ(ends[0]->control, whiles[0]->control);
    EXPECT_EQ(ends[1]->control, untils[0]->control);
}

TEST_F(LoopBranchTest, LabelledDoWhileEndsAtItsLabel) {
    auto fe1 = run("logical l\ndo 10 while (l)\nexit\n10 continue\ndo 20, while (l)\n20 continue\nend\n");
    EXPECT_TRUE(numbers.empty());
    auto whiles = items<WhileItem>(*fe1, code::kDoWhile);
    ASSERT_EQ(whiles.size(), 2u);
    std::vector<const void*> ended;
    for (const LoopItem* c : items<LoopItem>(*fe1, code::kContinue))
        if (c->control) ended.push_back(c->control);
    EXPECT_EQ(ended, (std::vector<const void*>{whiles[0]->control, whiles[1]->control}));
    EXPECT_TRUE(whiles[0]->control->flags & kWhileOwnExit);
    const LabelItem* ten = label(*fe1, 10);
    ASSERT_NE(ten, nullptr);
    ASSERT_NE(ten->references, nullptr);
    EXPECT_TRUE(ten->references->flags & kRefDoTerminal);
}

TEST_F(LoopBranchTest, DoWhileMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
    } cases[] = {
        {"do while (l .and.)\nend do\nend\n", {1035}},   // the loop stays open
        {"do while ()\nend do\nend\n", {1150}},
        {"do while (l) x\nend do\nend\n", {1121}},
        {"do 10 while (l\n10 continue\nend\n", {1118}},
        {"do (l)\nend do\nend\n", {1104, 1130}},
        {"10 continue\ndo 10 while (l)\nend\n", {1020}},
        {"do 10 i = 1, 2\ndo 20 j = 1, 2\ndo 10 while (l)\n20 continue\n10 continue\nend\n", {1131}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        run(std::string("logical l\n") + c.source);
        EXPECT_EQ(numbers, c.numbers);
    }
    // DO UNTIL is not standard Fortran 95.
    run("logical l\ndo until (l)\nend do\nend\n", [](driver::OptionBlock& o) { o.f95_standard_level = 4; });
    EXPECT_EQ(numbers, std::vector<int>{3100});
    EXPECT_EQ(lines, std::vector<int>{2});
}

TEST_F(LoopBranchTest, RejectedDoWhileTakesItsLabelReferenceBack) {
    auto fe1 = run("logical l\ndo 10 while ()\n10 continue\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1150});
    const LabelItem* ten = label(*fe1, 10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->references, nullptr);
    EXPECT_FALSE(ten->flags & kLabelEndsDo);
    // The CONTINUE ends no loop.
    auto continues = items<LoopItem>(*fe1, code::kContinue);
    ASSERT_EQ(continues.size(), 2u);
    EXPECT_EQ(continues[1]->control, nullptr);
}

TEST_F(LoopBranchTest, BranchesIntoAndOutOfBlocks) {
    // Into an IF construct from before it.
    auto fe1 = run("logical l\ngo to 10\nif (l) then\n10 x = 1\nend if\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 10), std::vector<int>{kRefLabelInOtherBlock | kRefIntoBlock});
    EXPECT_EQ(kRefLabelInOtherBlock | kRefIntoBlock, 0x22);
    // Backwards into the construct as well.
    fe1 = run("logical l\nif (l) then\n10 x = 1\nend if\ngo to 10\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 10), std::vector<int>{0x22});
    // Out of a DO loop to a label after it: the loop is exited.
    fe1 = run("do i = 1, 3\ngo to 20\nend do\n20 continue\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 20), std::vector<int>{kRefLeavesBlocks});
    auto loops = items<DoItem>(*fe1, code::kDo);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0]->control->flags & (kDoMayLeave | kDoJumpedOut), kDoMayLeave | kDoJumpedOut);
    // Out of a DO WHILE loop nested in an IF construct.
    fe1 = run("logical l\nif (l) then\ndo while (l)\ngo to 30\nend do\nend if\n30 continue\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 30), std::vector<int>{kRefLeavesBlocks});
    auto whiles = items<WhileItem>(*fe1, code::kDoWhile);
    ASSERT_EQ(whiles.size(), 1u);
    EXPECT_EQ(whiles[0]->control->flags & (kWhileMayLeave | kWhileJumpedOut), kWhileMayLeave | kWhileJumpedOut);
    // Within one block, and out of an IF construct: no loop is left.
    fe1 = run("logical l\nif (l) then\ngo to 40\n40 x = 1\ngo to 50\nend if\n50 continue\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 40), std::vector<int>{0});
    EXPECT_EQ(branch_flags(*fe1, 50), std::vector<int>{kRefLeavesBlocks});
    // From a loop into another loop that encloses neither.
    fe1 = run("do i = 1, 2\ngo to 60\nend do\ndo j = 1, 2\n60 x = 1\nend do\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 60), std::vector<int>{kRefLeavesBlocks | kRefLabelInOtherBlock | kRefEntersLoop});
    loops = items<DoItem>(*fe1, code::kDo);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_TRUE(loops[0]->control->flags & kDoJumpedOut);
    EXPECT_TRUE(loops[1]->control->flags & kDoBranchTerminal);
    // From the outermost level into a loop.
    fe1 = run("go to 70\ndo i = 1, 2\n70 x = 1\nend do\nend\n");
    EXPECT_EQ(branch_flags(*fe1, 70), std::vector<int>{kRefLabelInOtherBlock | kRefEntersLoop});
    loops = items<DoItem>(*fe1, code::kDo);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0]->control->flags & kDoBranchTerminal);
}

TEST_F(LoopBranchTest, EndIfLabelCountsAsOutsideItsConstruct) {
    const char* source = "logical l\ngo to 10\nif (l) then\nx = 1\n10 end if\nend\n";
    auto fe1 = run(source);
    EXPECT_EQ(branch_flags(*fe1, 10), std::vector<int>{0});
    // Under -v95d (or -v90o) the END IF is inside: a branch into the construct.
    fe1 = run(source, [](driver::OptionBlock& o) { o.f95_deleted_check = 1; });
    EXPECT_EQ(branch_flags(*fe1, 10), std::vector<int>{0x22});
    fe1 = run(source, [](driver::OptionBlock& o) { o.f90_obsolescent_check = 1; });
    EXPECT_EQ(branch_flags(*fe1, 10), std::vector<int>{0x22});
}

TEST_F(LoopBranchTest, ReturnAndAssignedGotoLeaveTheInnermostLoop) {
    auto fe1 = run("subroutine s\ndo i = 1, 2\ndo j = 1, 2\nreturn\nend do\nend do\n"
                   "do k = 1, 2\ngo to m\nend do\nend\n");
    auto loops = items<DoItem>(*fe1, code::kDo);
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_FALSE(loops[0]->control->flags & kDoMayLeave);
    EXPECT_EQ(loops[1]->control->flags & (kDoMayLeave | kDoJumpedOut), kDoMayLeave);
    EXPECT_EQ(loops[2]->control->flags & (kDoMayLeave | kDoJumpedOut), kDoMayLeave | kDoJumpedOut);
}

TEST_F(LoopBranchTest, BranchMarkingMarksConditionTargets) {
    const char* source = "logical a\nif (a) go to 10\nif (a) then\nx = 1\nelse if (a) then\nx = 2\nend if\n"
                         "10 continue\nend\n";
    auto marked = [](const il::Oud* l, std::uint32_t mark) { return l && (l->flags & mark) != 0; };
    // At -O0 the short form, and no marks.
    auto fe1 = run(source);
    EXPECT_EQ(codes(*fe1)[0], code::kLogicalIf);
    EXPECT_EQ(codes(*fe1)[1], code::kBlockIf);
    auto logical = items<LogicalIfItem>(*fe1, code::kLogicalIf);
    ASSERT_EQ(logical.size(), 1u);
    EXPECT_TRUE(logical[0]->flags & kLogicalIfShortGoto);
    EXPECT_EQ(logical[0]->true_target, label(*fe1, 10)->label_record);
    EXPECT_FALSE(marked(logical[0]->false_target, kOudConditionJoin));
    // With branch marking the GO TO is a statement of its own.
    fe1 = run(source, [](driver::OptionBlock& o) { o.branch_marking = 1; });
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1)[0], code::kLogicalIf);
    EXPECT_EQ(codes(*fe1)[1], code::kGoto);
    logical = items<LogicalIfItem>(*fe1, code::kLogicalIf);
    ASSERT_EQ(logical.size(), 1u);
    EXPECT_FALSE(logical[0]->flags & kLogicalIfShortGoto);
    EXPECT_TRUE(marked(logical[0]->true_target, kOudConditionTrue));
    EXPECT_TRUE(marked(logical[0]->false_target, kOudConditionJoin));
    const StatementItem* go = items<GotoItem>(*fe1, code::kGoto)[0];
    EXPECT_NE(go->statement, fe1->first_item->statement);
    EXPECT_EQ(go->statement, fe1->first_item->statement->next);
    EXPECT_EQ(go->statement->code, code::kGoto);
    const BlockIfItem* head = items<BlockIfItem>(*fe1, code::kBlockIf)[0];
    const ElseIfItem* part = items<ElseIfItem>(*fe1, code::kElseIf)[0];
    EXPECT_TRUE(marked(head->true_target, kOudConditionTrue));
    EXPECT_TRUE(marked(head->false_target, kOudConditionJoin));
    EXPECT_TRUE(marked(part->true_target, kOudConditionTrue));
    EXPECT_TRUE(marked(part->false_target, kOudConditionJoin));
    EXPECT_EQ(part->false_target, head->end_target);
}

TEST_F(LoopBranchTest, AssignedLabelMarks) {
    // A label named only in ASSIGN gets a DSN that names its OUD once it is
    // defined on an executable statement; the ASSIGN item names the DSN.
    auto fe1 = run("assign 10 to k\n10 continue\nassign 10 to k\nassign 20 to k\n20 format(a)\nend\n");
    EXPECT_TRUE(numbers.empty());
    const LabelItem* ten = label(*fe1, 10);
    const LabelItem* twenty = label(*fe1, 20);
    ASSERT_TRUE(ten && twenty && ten->mark && twenty->mark);
    EXPECT_EQ(ten->mark->kind, kLabelMarkKind);
    EXPECT_EQ(ten->mark->number, 10u);
    EXPECT_EQ(ten->mark->record, ten->label_record);
    EXPECT_EQ(twenty->mark->record, twenty->format);
    ASSERT_NE(ten->label_record, nullptr);
    EXPECT_TRUE(ten->label_record->flags & kOudNamedInAssign);
    EXPECT_EQ(fe1->label_marks, twenty->mark);
    EXPECT_EQ(fe1->label_marks->next, ten->mark);
    auto assigns = items<AssignItem>(*fe1, code::kAssign);
    ASSERT_EQ(assigns.size(), 3u);
    EXPECT_EQ(assigns[0]->target, ten->mark);
    EXPECT_EQ(assigns[1]->target, ten->label_record);
    EXPECT_EQ(assigns[2]->target, twenty->mark);
}

TEST_F(LoopBranchTest, ConstructNamesAndLabelsAreCrossReferenced) {
    auto fe1 = run("n: do i = 1, 2\nexit n\nend do n\ngo to 10\n10 continue\nend\n",
                   [](driver::OptionBlock& o) { o.xref = 1; });
    EXPECT_TRUE(numbers.empty());
    int definitions = 0, uses = 0, label_uses = 0, label_definitions = 0;
    const LabelItem* ten = label(*fe1, 10);
    ASSERT_NE(ten, nullptr);
    for (const CrossReference* r = fe1->references.unit_references; r; r = r->next) {
        if (r->usage == front::xref_usage::kConstruct) {
            EXPECT_EQ(record_kind(r->object), kConstructNameKind);
            (r->occurrence == kOccurrenceDefinition ? definitions : uses)++;
        }
        if (r->usage == front::xref_usage::kStatementLabel && r->object == ten->label_record)
            (r->occurrence == kOccurrenceDefinition ? label_definitions : label_uses)++;
    }
    EXPECT_EQ(definitions, 1);
    EXPECT_EQ(uses, 2);
    EXPECT_EQ(label_definitions, 1);
    EXPECT_EQ(label_uses, 1);
    // Without the option nothing is recorded.
    fe1 = run("n: do i = 1, 2\nexit n\nend do n\ngo to 10\n10 continue\nend\n");
    for (const CrossReference* r = fe1->references.unit_references; r; r = r->next) {
        EXPECT_NE(r->usage, front::xref_usage::kConstruct);
        EXPECT_NE(r->usage, front::xref_usage::kStatementLabel);
    }
}

TEST_F(LoopBranchTest, BlankAfterKeywordInFreeForm) {
    auto standard = [](driver::OptionBlock& o) { o.f95_standard_level = 4; };
    struct Case {
        const char* source;
        std::vector<int> numbers;
    } cases[] = {
        {"goto10\n10 continue\n", {3137}},
        {"go to 10\n10 continue\n", {}},
        {"do10 i = 1, 2\n10 continue\n", {3137}},
        {"n: do i = 1, 2\nexitn\nend don\n", {3137, 3137}},
        {"n: do i = 1, 2\nexit n\nend do n\n", {}},
        {"do while (l)\nend do\n", {}},
        {"do 10, while (l)\n10 continue\n", {}},
        {"dowhile (l)\nend do\n", {3137}},
        {"do 10while (l)\n10 continue\n", {3137}},
        {"assign 10 to k\n10 continue\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        run(std::string("logical l\n") + c.source + "end\n", standard);
        EXPECT_EQ(numbers, c.numbers);
        run(std::string("logical l\n") + c.source + "end\n");
        EXPECT_TRUE(numbers.empty());
    }
}

// An END with a loop and an IF construct open inside it: the IF's 1131
// first, its END IF item, then the loop's CONTINUE item with its targets.
TEST_F(LoopBranchTest, EndClosesAnIfInsideALoop) {
    auto fe1 = run("logical l\ndo i = 1, 3\nif (l) then\nend\n");
    ASSERT_EQ(numbers, (std::vector<int>{1131, 1131}));
    EXPECT_EQ(lines, (std::vector<int>{3, 2}));
    EXPECT_EQ(codes(*fe1), (std::vector<int>{code::kDo, code::kBlockIf, code::kEndIf, code::kContinue}));
    const DoControl* loop = items<DoItem>(*fe1, code::kDo)[0]->control;
    const BlockIfItem* head = items<BlockIfItem>(*fe1, code::kBlockIf)[0];
    EXPECT_EQ(items<ConstructItem>(*fe1, code::kEndIf)[0]->construct, head);
    EXPECT_TRUE(head->end_target && head->end_target == head->false_target);
    EXPECT_EQ(items<LoopItem>(*fe1, code::kContinue)[0]->control, loop);
    ASSERT_TRUE(loop->continue_target && loop->exit_target);
    EXPECT_NE(loop->continue_target, loop->exit_target);
    EXPECT_NE(loop->continue_target, head->end_target);
    EXPECT_FALSE(loop->variable->flags3 & kVar3ActiveDo);
}

TEST_F(LoopBranchTest, LoopsSharingATerminalStatement) {
    const char* source = "do 10 i = 1, n\ndo 10 j = 1, m\n10 continue\nend\n";
    auto fe1 = run(source);
    EXPECT_TRUE(numbers.empty());
    auto loops = items<DoItem>(*fe1, code::kDo);
    auto continues = items<LoopItem>(*fe1, code::kContinue);
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(continues.size(), 2u);
    EXPECT_EQ(continues[0]->control, loops[1]->control);
    EXPECT_EQ(continues[1]->control, loops[0]->control);
    const DoControl* inner = loops[1]->control;
    const DoControl* outer = loops[0]->control;
    // The inner loop's increment step starts at the label's own record.
    EXPECT_EQ(inner->continue_target, label(*fe1, 10)->label_record);
    ASSERT_NE(inner->exit_target, nullptr);
    EXPECT_EQ(inner->exit_target, outer->continue_target);
    EXPECT_NE(outer->exit_target, outer->continue_target);
    for (const Options& set : {Options([](driver::OptionBlock& o) { o.f95_obsolescent_check = 1; }),
                               Options([](driver::OptionBlock& o) { o.f90_obsolescent_check = 1; })}) {
        run(source, set);
        EXPECT_EQ(numbers, (std::vector<int>{3902, 3902}));
        EXPECT_EQ(lines, (std::vector<int>{2, 1}));
    }
}

TEST_F(LoopBranchTest, ArithmeticIfTargets) {
    auto fe1 = run("if (x) 10, 20, 30\n10 continue\n20 continue\n30 continue\nend\n",
                   [](driver::OptionBlock& o) { o.f95_obsolescent_check = 1; });
    EXPECT_EQ(numbers, std::vector<int>{3900});
    auto ifs = items<ArithmeticIfItem>(*fe1, code::kArithmeticIf);
    ASSERT_EQ(ifs.size(), 1u);
    ASSERT_NE(ifs[0]->expression, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(label(*fe1, 10u * (i + 1)), nullptr);
        EXPECT_NE(ifs[0]->targets[i], nullptr);
        EXPECT_EQ(ifs[0]->targets[i], label(*fe1, 10u * (i + 1))->label_record);
    }
}

TEST_F(LoopBranchTest, StatementMessages) {
    auto f7 = [](driver::OptionBlock& o) {
        o.source_dialect = 'F';
        o.language_level = '7';
    };
    auto deleted_and_obsolescent = [](driver::OptionBlock& o) {
        o.f95_deleted_check = 1;
        o.f90_obsolescent_check = 1;
    };
    struct Case {
        const char* source;
        Options set;
        std::vector<int> numbers;
        std::vector<int> lines;
        std::vector<std::string> inserts;
    } cases[] = {
        {"do 10 i = 1, n\ndo 20 j = 1, m\ndo 10 k = 1, l\n20 continue\n10 continue\nend\n", {}, {1131}, {3}, {""}},
        {"do i = 1, i\nend do\nend\n", f7, {1031}, {1}, {"I"}},
        {"do i = 1, 2, i\nend do\nend\n", f7, {1031}, {1}, {"I"}},
        {"do i = 1, i\nend do\nend\n", {}, {}, {}, {}},
        {"assign 10 to k\n10 continue\nend\n", deleted_and_obsolescent, {3800}, {1}, {""}},
        {"10 continue\ndo 10 i = 1, 3\nend\n", {}, {1020}, {2}, {"10"}},
        {"do 10 i = 1, 2\nx = 1\nend do\n10 continue\nend\n", {}, {1123}, {3}, {""}},
        // Empty conditions.
        {"if () then\nend if\nend\n", {}, {1150}, {1}, {""}},   // its END IF still ends the block
        {"if () x = 1\nend\n", {}, {1150}, {1}, {""}},
        {"if () 10, 10, 10\n10 continue\nend\n", {}, {1231}, {1}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        run(c.source, c.set);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(inserts, c.inserts);
    }
}

TEST_F(LoopBranchTest, LoopVariablesAreReleasedAtTheEnd) {
    auto fe1 = run("do i = 1, n, k\ndo i = 1, 2\nend do\nend do\ndo i = 1, 2\nend do\nend\n");
    // The inner loop's variable is active (the inner loop stays open without
    // loop control, for its END DO); after the loop it is free again.
    EXPECT_EQ(numbers, (std::vector<int>{2320}));
    auto loops = items<DoItem>(*fe1, code::kDo);
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_EQ(loops[1]->control->variable, nullptr);
    EXPECT_TRUE(loops[1]->control->flags & kDoPlain);
    const DoControl* d = loops[0]->control;
    ASSERT_TRUE(d->variable && d->end && d->increment);
    EXPECT_EQ(d->variable->flags3 & (kVar3ActiveDo | kVar3Referenced), kVar3Referenced);
    const auto* n = static_cast<const il::Var*>(d->end->operand);
    const auto* k = static_cast<const il::Var*>(d->increment->operand);
    ASSERT_EQ(record_kind(n), il::kind::kVar);
    ASSERT_EQ(record_kind(k), il::kind::kVar);
    EXPECT_EQ(n->flags3 & (kVar3BareEndBound | kVar3BareIncrement), 0u);
    EXPECT_EQ(k->flags3 & (kVar3BareEndBound | kVar3BareIncrement), 0u);
    EXPECT_EQ(loops[2]->control->variable, d->variable);
}

TEST_F(LoopBranchTest, DeepestDoNestingOfTheCompilation) {
    run("logical l\ndo i = 1, 2\nif (l) then\ndo while (l)\ndo 10 k = 1, 2\n10 continue\nend do\nend if\n"
        "end do\ndo j = 1, 2\nend do\nend\n");
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(unit_context_.context.deepest_do_nesting, 3);
}

TEST_F(LoopBranchTest, ExitOutsideALoopMakesNoItem) {
    auto fe1 = run("x = 1\nexit\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1310});
    EXPECT_EQ(codes(*fe1), std::vector<int>{code::kAssignment});
}

TEST_F(LoopBranchTest, LabelZeroUnderX7IsEntered) {
    auto fe1 = run("go to 0\n0 continue\nend\n", [](driver::OptionBlock& o) { o.language_level = '7'; });
    EXPECT_EQ(numbers, (std::vector<int>{1491, 1018}));
    const LabelItem* zero = label(*fe1, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->flags & (kLabelDefined | kLabelReferenced), kLabelDefined | kLabelReferenced);
    auto go = items<GotoItem>(*fe1, code::kGoto);
    ASSERT_EQ(go.size(), 1u);
    EXPECT_EQ(go[0]->target, zero->label_record);
    run("go to 0\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1019});
}

TEST_F(LoopBranchTest, LongNameIsCut) {
    auto fe1 = run(std::string(241, 'a') + " = 1\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1015});
    auto assignments = items<AssignmentItem>(*fe1, code::kAssignment);
    ASSERT_EQ(assignments.size(), 1u);
    const auto* v = static_cast<const il::Var*>(assignments[0]->target->operand);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(record_kind(v), il::kind::kVar);
    ASSERT_NE(v->name.spelling, nullptr);
    EXPECT_EQ(v->name.spelling->length, 240u);
}

}  // namespace
}  // namespace rzq::scan
