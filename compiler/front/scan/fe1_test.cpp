// FE1's statement loop and statement assembly over FE0's records.
#include "front/scan/fe1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "front/scan/fe0.h"
#include "front/scan/line_test_util.h"

namespace rzq::scan {
namespace {

class Fe1Test : public ::testing::Test, public Fe1Sink {
protected:
    ~Fe1Test() override {
        for (void* p : blocks_) std::free(p);
    }
    void fe1_message(const Fe1Message& m) override { messages.push_back(m); }
    void listing_line(const std::string& line) override { listed.push_back(line); }
    std::vector<std::string> listed;

    driver::UnitEntry* scan(const std::string& source, bool fixed = false,
                            std::map<std::string, std::string> more = {}) {
        more["main.f"] = source;
        testing::MemorySource src(more);
        block_ = driver::OptionBlock{};
        block_.fixed_form = fixed ? 1 : 0;
        block_.language_level = '9';
        UnitHooks hooks;
        hooks.allocate = &allocate;
        hooks.owner = this;
        hooks.options = &block_;
        return fe0_scan(src, block_, hooks);
    }
    std::unique_ptr<Fe1Unit> run(const driver::UnitEntry* unit) {
        auto fe1 = std::make_unique<Fe1Unit>(*unit, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    // A record of the given kind and diagnostic bits.
    LineRecord* record(std::uint8_t kind, std::uint32_t diagnostics, std::int32_t line,
                       const std::string& text = "      X = 1") {
        auto* r = static_cast<LineRecord*>(allocate(this, sizeof(LineRecord) + text.size() + 1, false));
        std::memcpy(r->text(), text.data(), text.size());
        r->text_length = static_cast<std::int16_t>(text.size());
        r->kind = kind;
        r->line = line;
        r->diagnostics = diagnostics;
        r->flags = kRecLineStart;
        if (kind == kLineInitial || kind == kLineContinuation) {
            r->start_column = 6;
            r->part_length = static_cast<std::uint16_t>(text.size() - 6);
        }
        return r;
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const auto& m : messages) v.push_back(m.number);
        return v;
    }

    std::vector<Fe1Message> messages;
    driver::OptionBlock block_{};

private:
    std::vector<void*> blocks_;
    static void* allocate(void* owner, std::size_t size, bool) {
        void* p = std::calloc(1, size);
        static_cast<Fe1Test*>(owner)->blocks_.push_back(p);
        return p;
    }
};

TEST_F(Fe1Test, UnitWithoutEndGetsOneMessageAndAnEnd) {
    driver::UnitEntry* u = scan("program p\nx = 1\ny = 2\n");
    auto fe1 = run(u);
    EXPECT_EQ(numbers(), std::vector<int>{1026});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line, 1);   // the unit's first statement
    ASSERT_EQ(fe1->nodes.size(), 4u);
    EXPECT_EQ(fe1->nodes.back().code, code::kEnd);
    EXPECT_EQ(fe1->nodes.back().position.statement_number, 1);
    EXPECT_TRUE(fe1->end_seen);
}

TEST_F(Fe1Test, EndOfAContainedProcedureDoesNotEndTheUnit) {
    auto fe1 = run(scan("program p\ncontains\nsubroutine s\nend subroutine\nend\n"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fe1->nodes.size(), 5u);
    messages.clear();
    auto open = run(scan("program p\ncontains\nsubroutine s\nend subroutine\n"));
    EXPECT_EQ(numbers(), std::vector<int>{1026});
}

TEST_F(Fe1Test, CodeRefinement) {
    struct Case {
        const char* statement;
        bool fixed;
        std::uint8_t code;
    } cases[] = {
        {"      DO 10 WHILE (K < 3)", true, code::kDoWhile},
        {"      DO 10, WHILE (K < 3)", true, code::kDoWhile},
        {"do while (k < 3)", false, code::kDoWhile},
        {"loop: do until (k < 3)", false, code::kDoUntil},
        {"      DO 10 I = 1, 3", true, code::kDo},
        {"      GOTO (10,20) K", true, code::kComputedGoto},
        {"go to m", false, code::kAssignedGoto},
        {"go to 10", false, code::kGoto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        messages.clear();
        std::string src = std::string(c.statement) + "\n" + (c.fixed ? "   10 CONTINUE\n      END\n" : "10 continue\nend\n");
        auto fe1 = run(scan(src, c.fixed));
        ASSERT_GE(fe1->nodes.size(), 1u);
        EXPECT_EQ(fe1->nodes.front().code, c.code);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(Fe1Test, LineFlagsBecomeMessages) {
    struct Case {
        std::uint8_t kind;
        std::uint32_t bits;
        std::vector<int> numbers;
    } cases[] = {
        {kLineInitial, kDiagLabelTooLong, {1013}},
        {kLineInitial, kDiagPastColumn72, {1444}},
        {kLineComment, kDiagPastColumn72, {}},
        {kLineInitial, kDiagLongLine, {1048}},
        {kLineInclude, kDiagIncludeNotFound, {1431}},
        {kLineInclude, kDiagIncludeRecursive, {1433}},
        {kLineInclude, kDiagIncludeDepth, {1434}},
        {kLineInclude, kDiagLabelTooLong | kDiagIncludeContinued, {1013, 1447}},
        {kLineStarInclude, kDiagIncludeMalformed, {1429}},
        {kLineContinuation, kDiagContinuationFirst | kDiagLabelFieldOnContinuation, {1012, 1011}},
        {kLineInitial, kDiagEndContinued, {1303}},
        {kLineProcess, kDiagAtProcessMisplaced | kDiagStarProcessMisplaced, {1489}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << " " << c.bits);
        messages.clear();
        // A file marker, then the line at line 7 of that file, then END.
        std::string name = "inc.h";
        LineRecord* marker = record(kLineComment, 0, 0, name);
        marker->flags = kRecFileMarker;
        marker->line = static_cast<std::int32_t>(name.size());
        marker->kind = 1;
        LineRecord* line = record(c.kind, c.bits, 7,
                                  c.kind == kLineInclude ? "      INCLUDE 'x.h'" : "      X = 1");
        line->code = code::kAssignment;
        LineRecord* end = record(kLineInitial, 0, 8, "      END");
        end->code = code::kEnd;
        marker->next = line;
        line->next = end;
        driver::UnitEntry unit{};
        unit.kind = 1;
        unit.statements = marker;
        run(&unit);
        EXPECT_EQ(numbers(), c.numbers);
        for (const auto& m : messages) {
            EXPECT_EQ(m.line, 7);
            ASSERT_NE(m.file, nullptr);
            EXPECT_EQ(std::string(m.file->text, m.file->length), "inc.h");
            if (m.number == 1431 || m.number == 1433) {
                EXPECT_EQ(m.insert, "x.h");
            }
        }
    }
}

TEST_F(Fe1Test, LexerMessagesCarryTheLineAndColumnOfTheToken) {
    driver::UnitEntry* u = scan("program p\nx = 1 + &\n    _yy\nend\n");
    Fe1Unit fe1(*u, block_, file_name_record("main.f", 6), *this);
    StatementAssembler a(u->statements, file_name_record("main.f", 6), {}, *this, fe1.nodes);
    AssembledStatement s;
    ASSERT_EQ(a.assemble_statement(s), 0);   // PROGRAM
    ASSERT_EQ(a.assemble_statement(s), 0);   // the continued assignment
    fe1.start_lexer(s);
    for (int i = 0; i < 10; ++i) {
        fe1.lexer.next_token();
        if (fe1.lexer.op == opc::kEnd) break;
    }
    ASSERT_EQ(numbers(), std::vector<int>{1641});
    EXPECT_EQ(messages[0].line, 3);
    EXPECT_EQ(messages[0].column, 5);
    EXPECT_EQ(messages[0].statement, s.node);
    EXPECT_EQ(messages[0].insert, "_yy");
    EXPECT_EQ(s.node->position.head.line, 2);
}

}  // namespace
}  // namespace rzq::scan

namespace rzq::scan {
namespace {

TEST_F(Fe1Test, StatementOrder) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
    } cases[] = {
        {"program p\nx = 1\ninteger k\nend\n", {1318}},
        {"program p\nreturn\nend\n", {1308}},
        {"subroutine s\nreturn\nend\n", {}},
        {"program p\ncontains\nsubroutine s\nreturn\nend subroutine\nend\n", {}},
        {"program p\nsave\nend\n", {1321}},
        {"block data b\nx = 1\nend\n", {1306}},
        {"block data b\nexternal f\nend\n", {1306}},
        {"module m\nx = 1\nend\n", {1372}},
        {"program p\ninterface\nsubroutine s\nx = 1\nend subroutine\nend interface\nend\n", {1371}},
        {"program p\nx = 1\nprogram q\nend\n", {1130}},
        {"program p\ninteger k\nx = 1\nend\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        messages.clear();
        run(scan(c.source));
        EXPECT_EQ(numbers(), c.numbers);
    }
    messages.clear();
    block_.language_level = '6';
    driver::UnitEntry* u = scan("program p\nreturn\nend\n");
    block_.language_level = '6';
    auto fe1 = run(u);
    EXPECT_EQ(numbers(), std::vector<int>{1307});
    EXPECT_EQ(fe1->nodes[1].code, code::kStop);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].insert, "");
}

TEST_F(Fe1Test, ManagedTargetChecksAtTheFirstToken) {
    driver::UnitEntry* u = scan("program p\n  namelist /g/ x\nend\n");
    block_.managed_target = 1;
    run(u);
    ASSERT_EQ(numbers(), std::vector<int>{4001});
    EXPECT_EQ(messages[0].insert, "NAMELIST");
    EXPECT_EQ(messages[0].line, 2);
    EXPECT_EQ(messages[0].column, 3);
    EXPECT_TRUE(Fe1Unit::has_handler(code::kNamelist));
    EXPECT_FALSE(Fe1Unit::has_handler(21));
    EXPECT_FALSE(Fe1Unit::has_handler(54));
}

}  // namespace
}  // namespace rzq::scan

namespace rzq::scan {
namespace {

TEST_F(Fe1Test, ItemsAndStatementMessages) {
    driver::UnitEntry* u = scan("program p\ncall sub(1)\nend\n");
    Fe1Unit fe1(*u, block_, file_name_record("main.f", 6), *this);
    StatementAssembler a(u->statements, file_name_record("main.f", 6), {}, *this, fe1.nodes);
    AssembledStatement s;
    ASSERT_EQ(a.assemble_statement(s), 0);
    ASSERT_EQ(a.assemble_statement(s), 0);
    ASSERT_EQ(s.node->code, code::kCall);
    fe1.start_lexer(s);
    fe1.lexer.read_keyword_text(4);
    fe1.lexer.next_token();
    fe1.report_at_statement_token(1130);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].insert, "sub");
    EXPECT_EQ(messages[0].line, 2);

    StatementItem* captured = nullptr;
    fe1.capture_target = &captured;
    StatementItem* other = fe1.append_statement_item(nullptr, 0, 0);
    EXPECT_EQ(captured, nullptr);
    StatementItem* out = nullptr;
    StatementItem* item = fe1.append_statement_item(&out, code::kCall, sizeof(StatementItem) + 16);
    EXPECT_EQ(out, item);
    EXPECT_EQ(captured, item);
    EXPECT_EQ(fe1.capture_target, nullptr);
    EXPECT_EQ(fe1.first_item, other);
    EXPECT_EQ(other->next, item);
    EXPECT_EQ(item->kind, kStatementItemKind);
    EXPECT_EQ(item->statement, s.node);
}

}  // namespace
}  // namespace rzq::scan

namespace rzq::scan {
namespace {

TEST_F(Fe1Test, SourceListingWritesEachLineOnce) {
    driver::UnitEntry* u = scan("program p\n! note\nx = 1 + &\n  2\nend\n");
    block_.source_listing = 1;
    run(u);
    EXPECT_EQ(listed, (std::vector<std::string>{"        1 program p", "        2 ! note",
                                                 "        3 x = 1 + &", "        4   2",
                                                 "        5 end"}));
    listed.clear();
    run(u);   // already listed
    EXPECT_TRUE(listed.empty());
}

}  // namespace
}  // namespace rzq::scan
