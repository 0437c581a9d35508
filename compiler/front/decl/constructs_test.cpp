// IF constructs, DO loops and the nesting of executable constructs over
// parsed units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

class ConstructTest : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override {
        numbers.push_back(m.number);
        lines.push_back(m.line);
        inserts.push_back(m.insert);
    }
    void listing_line(const std::string&) override {}

    std::unique_ptr<Fe1Unit> run(const std::string& source, bool obsolescent = false, bool fixed = false) {
        numbers.clear();
        lines.clear();
        inserts.clear();
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.f95_obsolescent_check = obsolescent;
        block_.fixed_form = fixed ? 1 : 0;
        driver::UnitEntry* u = store_.scan({{"main.f", source}}, block_);
        auto fe1 = std::make_unique<Fe1Unit>(*u, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    static std::vector<const StatementItem*> items(const Fe1Unit& fe1) {
        std::vector<const StatementItem*> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next) v.push_back(i);
        return v;
    }
    static std::vector<int> codes(const Fe1Unit& fe1) {
        std::vector<int> v;
        for (const StatementItem* i : items(fe1)) v.push_back(i->code);
        return v;
    }

    std::vector<int> numbers, lines;
    std::vector<std::string> inserts;
    driver::OptionBlock block_{};
    testing::RecordStore store_;
};

std::string nested_ifs(int n) {
    std::string s = "logical l\n";
    for (int i = 0; i < n; ++i) s += "if (l) then\n";
    for (int i = 0; i < n; ++i) s += "end if\n";
    return s + "end\n";
}

TEST_F(ConstructTest, Messages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<std::string> inserts;
    } cases[] = {
        {"logical l\nif (l) then\nx = 1\nelse\nx = 2\nelse\nx = 3\nend if\nend\n", {1153}, {""}},
        {"end if\nelse\nelse if (l) then\nend\n", {1130, 1130, 1130}, {"END IF", "ELSE", "ELSE IF"}},
        {"logical l\nif (l) then\nend if n\nend\n", {1442}, {"N"}},
        {"logical l\nn: if (l) then\nend if n\nn: do i = 1, 2\nend do\nend\n", {1120, 1130}, {"N", "END DO"}},
        {"logical l\nn: if (l) then\nend if\nend\n", {1437}, {""}},
        {"logical l\nif (l) then\nelse if (l) then m\nend if\nend\n", {1435}, {"M"}},
        {"do 10 i = 1, n\ndo 20 j = 1, m\ndo 10 k = 1, l\n10 continue\n20 continue\nend\n", {1131, 1131}, {"", ""}},
        {"do 10 i = 1, n\nx = 1\nend do\n10 continue\nend\n", {1123}, {""}},
        {"exit\nend\n", {1310}, {""}},
        {"do i = 1, 3\ndo i = 1, 2\nend do\nend do\nend\n", {2320}, {"I"}},
        {"n: do i = 1, 3\ncycle m\nend do n\nend\n", {1426}, {"M"}},
        {"do i = 1, 3\nend do n\nend\n", {1443}, {"N"}},
        {"do i = 1\nend do\nend\n", {1116}, {""}},   // the loop stays open for its END DO
        {"do 10 i = 1 to 2\n10 continue\nend\n", {1035}, {""}},
        {"do i(1) = 1, 2\nend do\nend\n", {1640}, {""}},
        {"logical a, b\nif (a) if (b) x = 1\nend\n", {1233}, {""}},
        {"logical a\nif (a) exit\nend\n", {1310}, {""}},
        {"logical l\ndo 10 i = 1, 2\nif (l) then\n10 x = 1\nend\n", {1131}, {""}},
        {"if (x) 10, 20\n10 continue\n20 continue\nend\n", {1116}, {""}},
    };
    for (const auto& c : cases) {
        run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
        EXPECT_EQ(inserts, c.inserts) << c.source;
    }
}

TEST_F(ConstructTest, NestingLimit) {
    run(nested_ifs(50));
    EXPECT_TRUE(numbers.empty());
    auto fe1 = run(nested_ifs(51));
    // The 51st IF is rejected; its END IF then closes the 50th.
    EXPECT_EQ(numbers, (std::vector<int>{1112, 1130}));
    EXPECT_EQ(lines[0], 52);
}

TEST_F(ConstructTest, EndClosesOpenConstructsInnermostFirst) {
    auto fe1 = run("logical l\ndo i = 1, 3\nif (l) then\nend\n");
    ASSERT_EQ(numbers, (std::vector<int>{1131, 1131}));
    EXPECT_EQ(lines, (std::vector<int>{3, 2}));
    const std::vector<int> want = {code::kDo, code::kBlockIf, code::kEndIf, code::kContinue};
    std::vector<int> got;
    const DoControl* loop = nullptr;
    const StatementItem* cont = nullptr;
    for (const StatementItem* i : items(*fe1)) {
        if (i->code == code::kDo) loop = static_cast<const DoItem*>(i)->control;
        if (i->code == code::kContinue) cont = i;
        if (i->code == code::kDo || i->code == code::kBlockIf || i->code == code::kEndIf ||
            i->code == code::kContinue)
            got.push_back(i->code);
    }
    EXPECT_EQ(got, want);
    ASSERT_TRUE(cont && loop);
    EXPECT_EQ(static_cast<const LoopItem*>(cont)->control, loop);
}

TEST_F(ConstructTest, SharedTerminalStatement) {
    auto fe1 = run("do 10 i = 1, n\ndo 10 j = 1, m\n10 continue\nend\n");
    EXPECT_TRUE(numbers.empty());
    std::vector<const DoControl*> loops, ended;
    for (const StatementItem* i : items(*fe1)) {
        if (i->code == code::kDo) loops.push_back(static_cast<const DoItem*>(i)->control);
        if (i->code == code::kContinue) ended.push_back(static_cast<const DoControl*>(static_cast<const LoopItem*>(i)->control));
    }
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(ended, (std::vector<const DoControl*>{loops[1], loops[0]}));
    EXPECT_EQ(loops[1]->exit_target, loops[0]->continue_target);
    run("do 10 i = 1, n\ndo 10 j = 1, m\n10 continue\nend\n", true);
    EXPECT_EQ(numbers, (std::vector<int>{3902, 3902}));
}

TEST_F(ConstructTest, DoLoopControl) {
    auto fe1 = run("do i = 1, 10\nend do\ndo\nexit\nend do\nend\n");
    EXPECT_TRUE(numbers.empty());
    std::vector<const DoControl*> loops;
    int end_do = 0;
    for (const StatementItem* i : items(*fe1)) {
        if (i->code == code::kDo) loops.push_back(static_cast<const DoItem*>(i)->control);
        if (i->code == code::kEndDo) ++end_do;
    }
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(end_do, 2);
    EXPECT_TRUE(loops[0]->flags & kDoNoIncrement);
    ASSERT_TRUE(loops[0]->increment && loops[0]->start && loops[0]->end);
    ASSERT_TRUE(loops[0]->variable);
    EXPECT_FALSE(loops[0]->variable->flags3 & kVar3ActiveDo);
    EXPECT_TRUE(loops[1]->flags & kDoPlain);
    EXPECT_TRUE(loops[1]->flags & kDoOwnExit);
    EXPECT_TRUE(loops[1]->flags & kDoJumpedOut);
}

TEST_F(ConstructTest, NamedExitMarksTheLoopsBetween) {
    auto fe1 = run("outer: do i = 1, 3\ndo j = 1, 2\nexit outer\nend do\nend do outer\nend\n");
    EXPECT_TRUE(numbers.empty());
    std::vector<const DoControl*> loops;
    const LoopItem* exit = nullptr;
    for (const StatementItem* i : items(*fe1)) {
        if (i->code == code::kDo) loops.push_back(static_cast<const DoItem*>(i)->control);
        if (i->code == code::kExit) exit = static_cast<const LoopItem*>(i);
    }
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->control, loops[0]);
    EXPECT_TRUE(loops[0]->flags & kDoOwnExit);
    EXPECT_FALSE(loops[1]->flags & kDoOwnExit);
    EXPECT_TRUE(loops[1]->flags & kDoJumpedOut);
}

TEST_F(ConstructTest, IfConstructItems) {
    auto fe1 = run("logical a, b\nif (a) then\nx = 1\nelse if (b) then\nx = 2\nelse\nx = 3\nend if\nend\n");
    EXPECT_TRUE(numbers.empty());
    const std::vector<int> all = codes(*fe1);
    std::vector<int> got;
    for (int c : all)
        if (c != code::kEnd && c != 30) got.push_back(c);
    // Each part but the last ends with a GO TO to the construct's end.
    EXPECT_EQ(got, (std::vector<int>{code::kBlockIf, code::kAssignment, code::kGoto, code::kElseIf,
                                     code::kAssignment, code::kGoto, code::kElse, code::kAssignment,
                                     code::kEndIf}));
    const BlockIfItem* head = nullptr;
    for (const StatementItem* i : items(*fe1)) {
        if (i->code == code::kBlockIf) head = static_cast<const BlockIfItem*>(i);
        if (i->code == code::kGoto) {
            EXPECT_EQ(static_cast<const GotoItem*>(i)->construct, head);
        }
        if (i->code == code::kElseIf) {
            EXPECT_EQ(static_cast<const ElseIfItem*>(i)->construct, head);
        }
        if (i->code == code::kEndIf) {
            EXPECT_EQ(static_cast<const ConstructItem*>(i)->construct, head);
        }
    }
    ASSERT_TRUE(head && head->condition);
}

TEST_F(ConstructTest, LogicalAndArithmeticIf) {
    auto fe1 = run("logical a\nif (a) go to 10\nif (a) x = 1\n10 continue\nend\n");
    EXPECT_TRUE(numbers.empty());
    std::vector<int> got;
    for (int c : codes(*fe1))
        if (c != code::kEnd) got.push_back(c);
    // Branch marking is off at -O0: the GO TO is the IF's own item.
    EXPECT_EQ(got, (std::vector<int>{code::kLogicalIf, code::kLogicalIf, code::kAssignment, code::kContinue}));
    const auto* first = static_cast<const LogicalIfItem*>(items(*fe1)[0]);
    EXPECT_TRUE(first->flags & kLogicalIfShortGoto);
    run("if (x) 10, 20, 30\n10 continue\n20 continue\n30 continue\nend\n", true);
    EXPECT_EQ(numbers, (std::vector<int>{3900}));
}

// The action of a logical IF, and of the WHERE and FORALL statements, is found
// in both source forms (fixed form puts the split records before the line).
TEST_F(ConstructTest, StatementActionsInBothSourceForms) {
    struct Case {
        const char* action;
        std::vector<int> codes;
    } cases[] = {
        {"IF (L) STOP", {code::kLogicalIf, code::kStop}},
        {"IF (L) X = 1", {code::kLogicalIf, code::kAssignment}},
        {"IF (L) CALL S", {code::kLogicalIf, code::kCall}},
        {"IF (L) WHERE (M) A = 1", {code::kLogicalIf, code::kWhere, code::kAssignment, code::kEndWhere}},
        {"WHERE (M) A = 2", {code::kWhere, code::kAssignment, code::kEndWhere}},
        {"IF (L) FORALL (I=1:2) A(I) = 1", {code::kLogicalIf, code::kForall, code::kAssignment, code::kEndForall}},
        {"IF (L) IF (L) X = 1", {}},
    };
    for (const bool fixed : {false, true}) {
        for (const Case& c : cases) {
            const std::string indent = fixed ? "      " : "";
            const std::string source = indent + "LOGICAL L\n" + indent + "X = 0\n" +
                                       indent + c.action + "\n" + indent + "X = 3\n" + indent + "END\n";
            auto fe1 = run(source, false, fixed);
            SCOPED_TRACE(std::string(c.action) + (fixed ? " (fixed)" : " (free)"));
            std::vector<int> got;
            for (int k : codes(*fe1))
                if (k != code::kEnd) got.push_back(k);
            if (c.codes.empty()) {
                EXPECT_EQ(numbers, std::vector<int>{1233});
                continue;
            }
            EXPECT_EQ(numbers, std::vector<int>{});
            std::vector<int> want{code::kAssignment};
            want.insert(want.end(), c.codes.begin(), c.codes.end());
            want.push_back(code::kAssignment);
            EXPECT_EQ(got, want);
        }
    }
}

}  // namespace
}  // namespace rzq::scan
