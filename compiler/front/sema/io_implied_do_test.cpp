// Implied DOs of I/O lists opened as loops, and the targets of CYCLE and EXIT.
#include "front/sema/loop_records.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

constexpr int kPrint = 174;

class IoImpliedDoTest : public testing::Fe2Fixture {
protected:
    // The codes of the unit's I/O, DO and END DO statement items in order
    // (an item-transfer statement as -1).
    std::vector<int> codes() const {
        std::vector<int> v;
        for (const scan::StatementItem* i : items()) {
            if (i->code == kPrint || i->code == 150 || i->code == 152)
                v.push_back(static_cast<const IoStatement*>(i)->control ? i->code : -1);
            else if (i->code == scan::code::kDo || i->code == scan::code::kContinue)
                v.push_back(i->code);
        }
        return v;
    }
    std::vector<AnalysedDo*> dos() const {
        std::vector<AnalysedDo*> v;
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kDo) v.push_back(static_cast<AnalysedDo*>(i));
        return v;
    }
    std::vector<scan::LoopItem*> ends() const {
        std::vector<scan::LoopItem*> v;
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kContinue) v.push_back(static_cast<scan::LoopItem*>(i));
        return v;
    }
    // The items of the n-th item-transfer statement.
    std::vector<const Dio*> transfer(int n) const {
        std::vector<const Dio*> v;
        for (scan::StatementItem* i : items()) {
            if (i->code != kPrint || static_cast<IoStatement*>(i)->control || n-- != 0) continue;
            for (const il::Record* r = static_cast<IoStatement*>(i)->first_item; r;
                 r = static_cast<const Dio*>(static_cast<const void*>(r))->next)
                v.push_back(static_cast<const Dio*>(static_cast<const void*>(r)));
        }
        return v;
    }
    static std::int64_t value(const void* x) {
        if (scan::record_kind(x) != il::kind::kCnt) return -999;
        return static_cast<std::int32_t>(static_cast<const il::Cnt*>(x)->word(0));
    }
    void print(const std::string& list) {
        compile("program p\nreal v(3), b(3,3)\nprint *, " + list + "\nend\n");
    }
};

TEST_F(IoImpliedDoTest, LoopAroundTheItems) {
    print("(v(i) * 2, i = 1, n)");
    EXPECT_TRUE(numbers().empty());
    // The list ends with the loop: an end-of-statement transfer follows it.
    EXPECT_EQ(codes(), (std::vector<int>{kPrint, 12, -1, 16, -1}));
    auto d = dos();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0]->marks & kDoImplied);
    EXPECT_TRUE(d[0]->marks & kDoUnitStep);   // no step: the constant 1
    EXPECT_EQ(d[0]->trip_count, nullptr);
    EXPECT_NE(d[0]->zero_trip_label, nullptr);
    ASSERT_NE(d[0]->loop, nullptr);
    EXPECT_EQ(d[0]->loop->loop_kind, kLoopCounted);
    EXPECT_EQ(d[0]->loop->control, d[0]->control);
    EXPECT_EQ(d[0]->control->kind, scan::kDoControlKind);
    EXPECT_FALSE(d[0]->control->variable->flags3 & scan::kVar3ActiveDo);  // closed again
    auto e = ends();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]->control, d[0]->control);
    auto t = transfer(0);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(scan::record_kind(t[0]->item), kDdyKind);
    // Only the statement's final record carries the last-item flag.
    EXPECT_FALSE(t[0]->flags & kItemLast);
    auto last = transfer(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->item, nullptr);
    EXPECT_TRUE(last[0]->flags & kItemLast);
    // The loop's labels begin at its DO node, the transfer, the END node and the end transfer.
    std::vector<scan::StatementItem*> all = items();
    auto at = [&](int code, int n) -> const void* {
        for (scan::StatementItem* i : all)
            if (i->code == code && (code != kPrint || !static_cast<IoStatement*>(i)->control) && n-- == 0) return i;
        return nullptr;
    };
    const scan::DoControl* c = d[0]->control;
    EXPECT_EQ(c->loop_top->first_statement, d[0]);
    EXPECT_EQ(c->body->first_statement, at(kPrint, 0));
    EXPECT_EQ(c->continue_target->first_statement, e[0]);
    EXPECT_EQ(c->exit_target->first_statement, at(kPrint, 1));
}

TEST_F(IoImpliedDoTest, NestedLoopsCloseTogether) {
    print("((b(i,j) * 2, j = 1, 3), i = 1, 3)");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(codes(), (std::vector<int>{kPrint, 12, 12, -1, 16, 16, -1}));
    auto d = dos();
    auto e = ends();
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(e.size(), 2u);
    // The outer body begins at the inner DO node; the inner exit at the outer END node.
    EXPECT_EQ(d[0]->control->body->first_statement, d[1]);
    EXPECT_EQ(d[1]->control->exit_target->first_statement, e[1]);
    EXPECT_EQ(e[0]->control, d[1]->control);
}

TEST_F(IoImpliedDoTest, RunTimeChecksPutEveryItemInATransfer) {
    block_.subscript_check = 1;
    print("(v(i), i = 1, n), x");
    EXPECT_TRUE(numbers().empty());
    // No empty transfer statement before the DO node.
    EXPECT_EQ(codes(), (std::vector<int>{kPrint, 12, -1, 16, -1}));
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_NE(dos()[0]->zero_trip_label, nullptr);
    EXPECT_EQ(transfer(0).size(), 1u);
    EXPECT_EQ(transfer(1).size(), 1u);
    print("x, y");
    EXPECT_EQ(codes(), (std::vector<int>{kPrint, -1, -1}));
}

TEST_F(IoImpliedDoTest, ItemsBeforeAndAfter) {
    print("x, (v(i), y, i = 1, 3), z");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(codes(), (std::vector<int>{kPrint, 12, -1, 16, -1}));
    EXPECT_EQ(transfer(0).size(), 2u);
    ASSERT_EQ(transfer(1).size(), 1u);
    EXPECT_TRUE(transfer(1)[0]->flags & kItemLast);
    auto d = dos();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(value(d[0]->trip_count), 3);
    EXPECT_EQ(d[0]->zero_trip_label, nullptr);
}

TEST_F(IoImpliedDoTest, ConstantTripCounts) {
    print("(v(i) * 2, i = 1, 0)");
    EXPECT_EQ(numbers(), std::vector<int>{2408});
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_EQ(value(dos()[0]->trip_count), 0);
    EXPECT_NE(dos()[0]->zero_trip_label, nullptr);
    print("(v(i) * 2, i = 1, 3, 0)");
    EXPECT_EQ(numbers(), std::vector<int>{1146});
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_EQ(value(dos()[0]->trip_count), 3);
    // The zero step became the constant 1; a step of 2 or a variable step is no unit step.
    EXPECT_TRUE(dos()[0]->marks & kDoUnitStep);
    print("(v(i) * 2, i = 1, 3, 2)");
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_FALSE(dos()[0]->marks & kDoUnitStep);
    print("(v(i) * 2, i = 1, 3, n)");
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_FALSE(dos()[0]->marks & kDoUnitStep);
}

TEST_F(IoImpliedDoTest, FortranSixtySixRunsOnce) {
    block_.language_level = '6';
    print("(v(i) * 2, i = 1, 0)");
    EXPECT_EQ(numbers(), std::vector<int>{2408});
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_EQ(value(dos()[0]->trip_count), 1);
    EXPECT_EQ(dos()[0]->zero_trip_label, nullptr);
}

TEST_F(IoImpliedDoTest, NestedLoops) {
    // An array in COMMON is read through loops.
    compile("program p\nreal b(3,3)\ncommon /c/ b\nread (5,*) ((b(i,j), j = 1, 2), i = 1, 3)\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto d = dos();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(value(d[0]->trip_count), 3);
    EXPECT_EQ(value(d[1]->trip_count), 2);
    ASSERT_NE(d[1]->loop, nullptr);
    EXPECT_EQ(d[1]->loop->parent, d[0]->loop);
    auto e = ends();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->control, d[1]->control);   // the inner loop closes first
    EXPECT_EQ(e[1]->control, d[0]->control);
}

TEST_F(IoImpliedDoTest, FailedControlStopsTheList) {
    compile("program p\nreal v(3)\nlogical l\nprint *, (v(i), i = 1, v)\ndo k = 1, 2\nend do\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2500});
    // The loop of the failed implied DO is not left open.
    auto d = dos();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_NE(d[0]->loop, nullptr);
    EXPECT_EQ(d[0]->loop->level, 1);
    // An item that stops the list inside an opened implied DO.
    compile("program p\nreal v(3)\nprint *, (v(i), z'ff', i = 1, 3)\ndo k = 1, 2\nend do\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{1601});
    d = dos();
    ASSERT_EQ(d.size(), 2u);
    ASSERT_NE(d[1]->loop, nullptr);
    EXPECT_EQ(d[1]->loop->level, 1);
    EXPECT_FALSE(d[0]->control->variable->flags3 & scan::kVar3ActiveDo);
}

TEST_F(IoImpliedDoTest, RedefinedBoundsUnderTheOlderDialect) {
    struct Case {
        const char* list;
        char dialect;
        std::vector<int> messages;
    } cases[] = {
        {"(v(i), i = 1, i)", 'F', {1031}},
        {"(v(i), i = 1, 3, i)", 'F', {1031}},
        {"(v(i), i = 1, i)", 'S', {}},
        {"((b(i,j), j = 1, 3), i = 1, j)", 'F', {1031}},
        {"((b(i,j), j = 1, 3), i = 1, 3)", 'F', {}},
    };
    for (const Case& k : cases) {
        block_.source_dialect = k.dialect;
        print(k.list);
        EXPECT_EQ(numbers(), k.messages) << k.list << ' ' << k.dialect;
    }
    block_.source_dialect = 'F';
    print("(v(i), i = 1, 3, i)");
    ASSERT_EQ(dos().size(), 1u);
    EXPECT_TRUE(dos()[0]->loop->mark_word & kIodStepIsVariable);
}

TEST_F(IoImpliedDoTest, DoStepThatIsTheVariableUnderTheOlderDialect) {
    for (char dialect : {'F', 'S'}) {
        block_.source_dialect = dialect;
        compile("program p\ndo k = 1, 10, k\nx = 1\nend do\nend\n");
        ASSERT_EQ(dos().size(), 1u);
        ASSERT_NE(dos()[0]->loop, nullptr);
        EXPECT_EQ((dos()[0]->loop->mark_word & kIodStepIsVariable) != 0, dialect == 'F') << dialect;
    }
}

// ---- CYCLE and EXIT ----------------------------------------------------------------------

TEST_F(IoImpliedDoTest, CycleAndExitTargets) {
    compile("program p\nlogical l\nouter: do i = 1, 3\ndo j = 1, 3\nif (l) cycle\nexit outer\nend do\nend do outer\n"
            "do while (l)\ncycle\nend do\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<AnalysedCycleExit*> branches;
    for (scan::StatementItem* i : items())
        if (i->code == scan::code::kCycle || i->code == scan::code::kExit)
            branches.push_back(static_cast<AnalysedCycleExit*>(i));
    // IF (L) CYCLE became the IF's own branch: two CYCLE / EXIT statements remain.
    ASSERT_EQ(branches.size(), 2u);
    auto d = dos();
    ASSERT_EQ(d.size(), 2u);
    const scan::LogicalIfItem* logical_if = nullptr;
    for (scan::StatementItem* i : items())
        if (i->code == scan::code::kLogicalIf) logical_if = static_cast<const scan::LogicalIfItem*>(i);
    ASSERT_NE(logical_if, nullptr);
    EXPECT_TRUE(logical_if->flags & scan::kLogicalIfShortGoto);
    EXPECT_EQ(logical_if->true_target, d[1]->control->continue_target);
    EXPECT_EQ(logical_if->next->code, scan::code::kContinue);
    EXPECT_EQ(static_cast<const scan::LoopItem*>(logical_if->next)->control, nullptr);
    EXPECT_EQ(branches[0]->target, d[0]->control->exit_target);
    ASSERT_EQ(scan::record_kind(branches[1]->control), scan::kWhileControlKind);
    EXPECT_EQ(branches[1]->target, static_cast<const scan::WhileControl*>(branches[1]->control)->continue_target);
    for (const AnalysedCycleExit* b : branches) EXPECT_NE(b->target, nullptr);
}

TEST_F(IoImpliedDoTest, LogicalIfGotoKeepsItsBranch) {
    compile("program p\nlogical l\ndo i = 1, 3\nif (l) goto 10\nexit\n10 continue\nend do\nend\n");
    EXPECT_TRUE(numbers().empty());
    int exits = 0;
    for (scan::StatementItem* i : items()) exits += i->code == scan::code::kExit;
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace rzq::sema
