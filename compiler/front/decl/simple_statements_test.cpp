// Labels and the simple executable statements over parsed units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

class SimpleStatementTest : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override {
        numbers.push_back(m.number);
        lines.push_back(m.line);
        inserts.push_back(m.insert);
    }
    void listing_line(const std::string&) override {}

    std::unique_ptr<Fe1Unit> run(const std::string& source, char level = '9') {
        numbers.clear();
        lines.clear();
        inserts.clear();
        block_ = driver::OptionBlock{};
        block_.language_level = level;
        driver::UnitEntry* u = store_.scan({{"main.f", source}}, block_);
        auto fe1 = std::make_unique<Fe1Unit>(*u, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    static std::vector<const StatementItem*> items(const Fe1Unit& fe1, std::uint8_t code) {
        std::vector<const StatementItem*> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next)
            if (i->code == code) v.push_back(i);
        return v;
    }
    static int count(const Der* d) {
        int n = 0;
        for (; d; d = d->next) ++n;
        return n;
    }

    std::vector<int> numbers, lines;
    std::vector<std::string> inserts;
    driver::OptionBlock block_{};
    testing::RecordStore store_;
};

TEST_F(SimpleStatementTest, Messages) {
    struct Case {
        const char* source;
        char level;
        std::vector<int> numbers;
    } cases[] = {
        {"go to 100000\nend\n", '9', {1013}},
        {"go to 0\nend\n", '9', {1019}},
        {"go to 0\nend\n", '7', {1491}},
        {"go to x\n10 continue\nend\n", '9', {}},   // an assigned GO TO
        {"10 format(i5)\ngo to 10\nend\n", '9', {1024}},
        {"go to 10\n10 format(i5)\nend\n", '9', {1023}},
        {"assign 30 to k\n30 external x\nend\n", '9', {1450, 1318}},
        {"10 continue\n10 continue\nend\n", '9', {1022}},
        {"x =\nend\n", '9', {1352}},
        {"x = (a, b)\nend\n", '9', {1160}},
        {"x = 1 .not.\nend\n", '9', {1035}},
        {"x = .not. 1\nend\n", '9', {}},
        {"x = a * -b\nend\n", '9', {1035}},
        {"x + 1\nend\n", '9', {1302}},
        {"go to 10, 20\n10 continue\nend\n", '9', {1121}},
        {"go to (10 x) i\n10 continue\nend\n", '9', {1116}},
        {"go to (10, 20)\n10 continue\n20 continue\nend\n", '9', {1237}},
        {"goto k, 10\n10 continue\nend\n", '9', {1117}},
        {"assign 10 k\n10 continue\nend\n", '9', {1238}},
        {"return\nend\n", '9', {}},
        {"return 1, 2\nend\n", '9', {1121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        run(std::string("subroutine s\n") + c.source, c.level);
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(SimpleStatementTest, LabelMessagesNameTheLabelAtItsToken) {
    run("program p\n10 format(i5)\ngo to 10\nend\n");
    ASSERT_EQ(numbers, std::vector<int>{1024});
    EXPECT_EQ(inserts[0], "10");
    EXPECT_EQ(lines[0], 3);
}

TEST_F(SimpleStatementTest, LabelsAreKeptInAscendingOrderWithReferences) {
    auto fe1 = run("program p\n5 x = 1\n3 y = 2\n4 z = 3\ngo to 4\ngo to 4\nend\n");
    std::vector<std::uint32_t> order;
    for (LabelItem* i = fe1->labels; i; i = i->next)
        if (!(i->flags & kLabelGenerated)) order.push_back(i->number);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 4, 5}));
    LabelItem* four = fe1->labels->next;
    int references = 0;
    for (LabelReference* r = four->references; r; r = r->next) {
        EXPECT_EQ(r->kind, kLabelReferenceKind);
        ++references;
    }
    EXPECT_EQ(references, 2);
    EXPECT_EQ(four->label_kind, 1);
    EXPECT_EQ(four->flags & (kLabelDefined | kLabelReferenced), kLabelDefined | kLabelReferenced);
}

TEST_F(SimpleStatementTest, AssignedLabelBecomesAFormatLabel) {
    auto fe1 = run("program p\nassign 20 to k\n20 format(a)\nend\n");
    EXPECT_TRUE(numbers.empty());
    LabelItem* twenty = fe1->labels;
    ASSERT_NE(twenty, nullptr);
    EXPECT_EQ(twenty->label_kind, 2);
    EXPECT_TRUE(twenty->flags & kLabelAssigned);
    ASSERT_NE(twenty->format, nullptr);
    EXPECT_TRUE(twenty->format->flags & kFormatAssigned);
    EXPECT_EQ(fe1->formats, twenty->format);
    auto assign = items(*fe1, code::kAssign);
    ASSERT_EQ(assign.size(), 1u);
    const auto* a = static_cast<const AssignItem*>(assign[0]);
    ASSERT_NE(a->variable, nullptr);
    EXPECT_TRUE(static_cast<il::Var*>(a->variable->object)->flags1 & kVar1LabelVariable);
}

TEST_F(SimpleStatementTest, ComputedGotoWithAndWithoutComma) {
    for (const char* statement : {"go to (10, 20) i", "go to (10, 20), i"}) {
        SCOPED_TRACE(statement);
        auto fe1 = run(std::string("program p\n") + statement + "\n10 continue\n20 continue\nend\n");
        EXPECT_TRUE(numbers.empty());
        auto computed = items(*fe1, code::kComputedGoto);
        ASSERT_EQ(computed.size(), 1u);
        const auto* g = static_cast<const ComputedGotoItem*>(computed[0]);
        EXPECT_EQ(g->count, 2);
        EXPECT_EQ(count(g->targets), 2);
        ASSERT_NE(g->index, nullptr);
        EXPECT_EQ(g->index->next, nullptr);
        EXPECT_EQ(g->index->op, 48);
        EXPECT_TRUE(fe1->may_branch);
    }
}

TEST_F(SimpleStatementTest, AssignedGotoWithoutAList) {
    auto fe1 = run("program p\ngo to k\nend\n");
    auto assigned = items(*fe1, code::kAssignedGoto);
    ASSERT_EQ(assigned.size(), 1u);
    const auto* g = static_cast<const AssignedGotoItem*>(assigned[0]);
    EXPECT_EQ(g->count, 0);
    EXPECT_EQ(g->targets, nullptr);
    EXPECT_NE(g->variable, nullptr);
    auto listed = run("program p\ngo to k, (10, 20)\n10 continue\n20 continue\nend\n");
    EXPECT_TRUE(numbers.empty());
    auto with_list = items(*listed, code::kAssignedGoto);
    ASSERT_EQ(with_list.size(), 1u);
    EXPECT_EQ(static_cast<const AssignedGotoItem*>(with_list[0])->count, 2);
}

TEST_F(SimpleStatementTest, AssignmentItemAndRejectedAssignment) {
    auto fe1 = run("program p\ncontinue\na(i) = b + c\nx =\nend\n");
    auto assignments = items(*fe1, code::kAssignment);
    ASSERT_EQ(assignments.size(), 1u);
    const auto* a = static_cast<const AssignmentItem*>(assignments[0]);
    ASSERT_NE(a->target, nullptr);
    EXPECT_EQ(a->target->op, 27);
    ASSERT_NE(a->expression, nullptr);
    EXPECT_EQ(a->expression->op, 3);
    auto rejected = items(*fe1, 0);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0]->statement, &fe1->nodes[3]);
}

TEST_F(SimpleStatementTest, ReturnItems) {
    auto fe1 = run("subroutine s(*)\nreturn\nreturn 1\nend\n");
    auto returns = items(*fe1, code::kReturn);
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_EQ(static_cast<const ReturnItem*>(returns[0])->expression, nullptr);
    EXPECT_NE(static_cast<const ReturnItem*>(returns[1])->expression, nullptr);
}

}  // namespace
}  // namespace rzq::scan
