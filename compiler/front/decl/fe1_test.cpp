// FE1's statement loop and statement assembly over FE0's records.
#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "front/const/records.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/scan/fe0.h"
#include "front/scan/unit_test_util.h"
#include "front/scan/names.h"
#include "front/scan/symbol_test_util.h"

namespace rzq::scan {
namespace {

class Fe1Test : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override { messages.push_back(m); }
    void listing_line(const std::string& line) override { listed.push_back(line); }
    std::vector<std::string> listed;

    driver::UnitEntry* scan(const std::string& source, bool fixed = false,
                            std::map<std::string, std::string> more = {}) {
        more["main.f"] = source;
        block_ = driver::OptionBlock{};
        block_.fixed_form = fixed ? 1 : 0;
        block_.language_level = '9';
        return store_.scan(more, block_);
    }
    std::unique_ptr<Fe1Unit> run(const driver::UnitEntry* unit) {
        auto fe1 = std::make_unique<Fe1Unit>(*unit, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    // A record of the given kind and diagnostic bits.
    LineRecord* record(std::uint8_t kind, std::uint32_t diagnostics, std::int32_t line,
                       const std::string& text = "      X = 1") {
        LineRecord* r = store_.line_record(kind, line, text);
        r->diagnostics = diagnostics;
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
    // Each source through FE1, with the message numbers it gets.
    struct SourceCase {
        const char* source;
        std::vector<int> numbers;
    };
    void expect_numbers(const std::vector<SourceCase>& cases) {
        for (const SourceCase& c : cases) {
            SCOPED_TRACE(c.source);
            messages.clear();
            run(scan(c.source));
            EXPECT_EQ(numbers(), c.numbers);
        }
    }

    std::vector<Fe1Message> messages;
    driver::OptionBlock block_{};

private:
    testing::RecordStore store_;
};

TEST_F(Fe1Test, EveryStatementStartsWithTheDefaultCallingConvention) {
    driver::UnitEntry* u = scan("program p\nx = 1\nend\n");
    Fe1Unit fe1(*u, block_, file_name_record("main.f", 6), *this);
    fe1.scopes.default_calling_convention = 7;
    fe1.statement_calling_convention = 99;
    fe1.run();
    EXPECT_EQ(fe1.statement_calling_convention, 7);
}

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
        {"      GOTO (10,10) K", true, code::kComputedGoto},
        {"go to m", false, code::kAssignedGoto},
        {"go to 10", false, code::kGoto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        messages.clear();
        // An unlabelled loop ends at its END DO.
        const bool loop = !c.fixed && (c.code == code::kDoWhile || c.code == code::kDoUntil);
        std::string src = std::string(c.statement) + "\n" +
                          (c.fixed  ? "   10 CONTINUE\n      END\n"
                           : loop ? (std::string(c.statement).rfind("loop:", 0) == 0 ? "end do loop\nend\n" : "end do\nend\n")
                                  : "10 continue\nend\n");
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
        {kLineInitial, kDiagStatementCut, {1050}},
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

TEST_F(Fe1Test, StatementOrder) {
    expect_numbers({
        {"program p\nx = 1\ninteger k\nend\n", {1318}},
        {"program p\nreturn\nend\n", {1308}},
        // A RETURN as the action of a logical IF is checked as one standing alone.
        {"program p\nk = 1\nif (k == 1) return\nprint *, k\nend\n", {1308}},
        {"program p\nk = 1\nif (k == 1) return 1\nprint *, k\nend\n", {1308}},
        {"subroutine s(k, *)\nif (k == 1) return 1\nif (k == 2) return\nend\n", {}},
        {"subroutine s\nreturn\nend\n", {}},
        {"program p\ncontains\nsubroutine s\nreturn\nend subroutine\nend\n", {}},
        {"program p\nsave\nend\n", {1321}},
        {"block data b\nx = 1\nend\n", {1306}},
        {"block data b\nexternal f\nend\n", {1306}},
        {"module m\nx = 1\nend\n", {1372}},
        {"program p\ninterface\nsubroutine s\nx = 1\nend subroutine\nend interface\nend\n", {1371}},
        {"program p\nx = 1\nprogram q\nend\n", {1130}},
        {"program p\ninteger k\nx = 1\nend\n", {}},
    });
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
    fe1.scopes.state.capture_target = &captured;
    fe1.scopes.state.flags |= frame::kCapture;
    StatementItem* other = fe1.append_statement_item(nullptr, 0, 0);
    EXPECT_EQ(captured, nullptr);
    StatementItem* out = nullptr;
    StatementItem* item = fe1.append_statement_item(&out, code::kCall, sizeof(StatementItem) + 16);
    EXPECT_EQ(out, item);
    EXPECT_EQ(captured, item);
    EXPECT_EQ(fe1.scopes.state.capture_target, nullptr);
    EXPECT_FALSE(fe1.scopes.state.flags & frame::kCapture);
    EXPECT_EQ(fe1.scopes.state.item_tail, item);
    EXPECT_EQ(fe1.first_item, other);
    EXPECT_EQ(other->next, item);
    EXPECT_EQ(item->kind, kStatementItemKind);
    EXPECT_EQ(item->statement, s.node);
}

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

// The unit state through CONTAINS, contained procedures and INTERFACE blocks,
// seen through the messages that depend on it and the state the unit ends in.
TEST_F(Fe1Test, UnitStatesFollowContainsAndInterfaces) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::uint8_t final_state;
    };
    const Case cases[] = {
        {"module m\ncontains\nsubroutine s\nx = 1\nend subroutine\nsubroutine t\nend subroutine\nend module\n",
         {}, kAfterModuleContains},
        {"program p\ncontains\nsubroutine s\nend subroutine\nend\n", {}, kAfterContains},
        {"module m\ncontains\nsubroutine s\ncontains\nsubroutine t\nend subroutine\nend subroutine\nend\n",
         {}, kAfterModuleContains},
        {"program p\ninterface\nsubroutine f\nend subroutine\nend interface\nx = 1\nend\n", {}, kInUnit},
        {"module m\ninterface\nsubroutine f\nend subroutine\nend interface\nend\n", {}, kInUnit},
        // A contained procedure or interface body whose first statement is no header.
        {"module m\ncontains\ninteger k\nend\nend\n", {1313, 1387}, kAfterModuleContains},
        {"program p\ncontains\ninteger k\nend\nend\n", {1313, 1387}, kAfterContains},
        {"program p\ninterface\ninteger k\nend\nend interface\nend\n", {1271}, kInUnit},
        {"program p\ninterface\nmodule procedure f\nend interface\nend\n", {1130}, kInUnit},
        {"program p\ncontains\nend\n", {1190}, kAfterContains},
        // The executable statement of a module is rejected outside its procedures.
        {"module m\nx = 1\nend\n", {1372}, kInUnit},
    };
    for (const Case& c : cases) {
        messages.clear();
        auto fe1 = run(scan(c.source));
        EXPECT_EQ(numbers(), c.numbers) << c.source;
        EXPECT_EQ(fe1->unit_state, c.final_state) << c.source;
        EXPECT_TRUE(fe1->end_seen) << c.source;
    }
}

TEST_F(Fe1Test, LabelledIncludeLineGetsATemporaryStatement) {
    LineRecord* include = record(kLineInclude, 0, 4, "   10 INCLUDE 'x.h'");
    include->flags |= kRecLabelled;
    include->label = 10;
    LineRecord* end = record(kLineInitial, 0, 5, "      END");
    end->code = code::kEnd;
    include->next = end;
    StatementList nodes;
    StatementAssembler a(include, file_name_record("main.f", 6), {}, *this, nodes);
    AssembledStatement s;
    ASSERT_EQ(a.assemble_statement(s), 0);
    ASSERT_EQ(numbers(), std::vector<int>{1448});
    const StatementNode* t = messages[0].statement;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->position.head.line, 4);
    EXPECT_EQ(t->position.statement_number, 1);
    EXPECT_EQ(t->label, 10u);
    // Not one of the unit's statements: only END is.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].code, code::kEnd);
    EXPECT_EQ(nodes[0].position.statement_number, 1);
}

// Labels of statements go to the label table with the kind their statement gives.
TEST_F(Fe1Test, StatementLabelsAndTheirKinds) {
    struct Case {
        const char* source;
        std::uint32_t number;
        std::uint8_t label_kind;
    };
    const Case cases[] = {
        {"program p\n10 continue\nend\n", 10, 1},
        {"program p\n20 format (i5)\nend\n", 20, 2},
        {"program p\n30 integer k\nend\n", 30, 3},
        {"program p\n40 x = 1\nend\n", 40, 1},        // held back, then an assignment
        {"block data b\n50 common /c/ k\nend\n", 50, 3},
        {"program p\ninterface\nsubroutine f\n60 end\nend interface\nend\n", 0, 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        auto fe1 = run(scan(c.source));
        EXPECT_TRUE(messages.empty()) << c.source;
        if (c.number == 0) {
            // The body's label is in the body's own table.
            for (LabelItem* i = fe1->labels; i; i = i->next) EXPECT_NE(i->number, 60u) << c.source;
            continue;
        }
        ASSERT_NE(fe1->labels, nullptr) << c.source;
        EXPECT_EQ(fe1->labels->number, c.number) << c.source;
        EXPECT_EQ(fe1->labels->label_kind, c.label_kind) << c.source;
        EXPECT_EQ(fe1->labels->flags & kLabelDefined, kLabelDefined) << c.source;
        ASSERT_NE(fe1->labels->statement, nullptr) << c.source;
        EXPECT_EQ(fe1->labels->statement->position.head.line, 2) << c.source;
    }
}

TEST_F(Fe1Test, LabelTableKeepsAscendingOrder) {
    auto fe1 = run(scan("program p\n30 continue\n10 continue\n40 continue\n20 continue\nend\n"));
    std::vector<std::uint32_t> order;
    std::vector<const StatementNode*> generated;
    for (LabelItem* i = fe1->labels; i; i = i->next) {
        if (i->flags & kLabelGenerated) {
            EXPECT_EQ(i->mode, 1);
            generated.push_back(i->statement);
        } else {
            order.push_back(i->number);
        }
    }
    // Source labels in ascending order, then the generated label of the
    // first executable statement at the tail.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{10, 20, 30, 40}));
    ASSERT_EQ(generated.size(), 1u);
    EXPECT_EQ(generated[0], &fe1->nodes[1]);
    std::uint32_t last = 0;
    for (LabelItem* i = fe1->labels; i; i = i->next) last = i->flags & kLabelGenerated ? 1 : 0;
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(fe1->executable_count, 5);
}

// A label that ends a DO loop (the DO handlers mark it) on a statement that
// cannot end one.
TEST_F(Fe1Test, LabelEndingADoLoop) {
    struct Case {
        const char* statement;
        std::vector<int> numbers;
        std::uint8_t code;     // the statement's code afterwards
        bool empty_item;
    };
    const Case cases[] = {
        {"10 stop", {1325}, 0, true},
        {"10 goto 20", {1325}, 0, true},
        {"10 continue", {}, code::kContinue, false},
        {"10 x = 1", {}, code::kAssignment, false},
        {"10 end", {1325}, code::kEnd, false},
    };
    for (const Case& c : cases) {
        messages.clear();
        driver::UnitEntry* u = scan(std::string("program p\nk = 0\n") + c.statement + "\n20 end\n");
        Fe1Unit fe1(*u, block_, file_name_record("main.f", 6), *this);
        LabelItem* item = nullptr;
        ASSERT_EQ(fe1.define_or_reference_label(&item, 10, true, 1, 0, 0), 0);
        item->flags |= kLabelEndsDo;
        fe1.run();
        EXPECT_EQ(numbers(), c.numbers) << c.statement;
        EXPECT_EQ(fe1.nodes[2].code, c.code) << c.statement;
        // The labelled statement's own item: the empty one of a rejected
        // statement, else its handler's.
        const StatementItem* own = nullptr;
        for (const StatementItem* i = fe1.first_item; i; i = i->next)
            if (i->statement == &fe1.nodes[2]) own = i;
        if (c.empty_item) {
            ASSERT_NE(own, nullptr) << c.statement;
            EXPECT_EQ(own->code, 0) << c.statement;
        } else {
            EXPECT_TRUE(!own || own->code != 0) << c.statement;
        }
        EXPECT_EQ(item->flags & (kLabelDefined | kLabelReferenced), kLabelDefined | kLabelReferenced);
    }
}

// A FUNCTION header first in its scope waits for the end of the USE part.
TEST_F(Fe1Test, DeferredFunctionHeaderEndsWithTheUsePart) {
    struct Case {
        const char* source;
        int closed_at_line;     // 0: the USE part never closed
    };
    const Case cases[] = {
        {"function f()\nuse m\nuse n\ninteger k\nend\n", 4},
        {"function f()\nend\n", 2},
        {"subroutine s\nuse m\nx = 1\nend\n", 3},
        // The module's USE part closes at CONTAINS, the function's at its END.
        {"module m\ncontains\nfunction g()\nuse n\nend function\nend\n", 5},
    };
    for (const Case& c : cases) {
        messages.clear();
        auto fe1 = run(scan(c.source));
        EXPECT_EQ(fe1->deferred_header, nullptr) << c.source;
        ASSERT_NE(fe1->use_part_closed_at, nullptr) << c.source;
        EXPECT_EQ(fe1->use_part_closed_at->position.head.line, c.closed_at_line) << c.source;
    }
}

// A prefix type keyword without a selector types the result.
TEST_F(Fe1Test, FunctionPrefixTypesItsResult) {
    struct Case {
        const char* source;
        int type;
    };
    const Case cases[] = {
        {"integer function f(x)\nf = 1\nend\n", il::type::kI4},
        {"logical function x()\nx = .true.\nend\n", il::type::kL4},
        {"recursive double precision function k(j)\ninteger j\nk = 1\nend\n", il::type::kR8},
        {"function f()\nf = 1\nend\n", il::type::kR4},
        // Sizes (the kind forms need the constant folder: the typed_functions program).
        {"real*8 function h(v)\nh = 1\nend\n", il::type::kR8},
        {"integer*8 function k(j)\nk = 1\nend\n", il::type::kI8},
        {"logical*1 function l()\nl = .true.\nend\n", il::type::kL1},
    };
    for (const Case& c : cases) {
        messages.clear();
        auto fe1 = run(scan(c.source));
        EXPECT_TRUE(messages.empty()) << c.source;
        ASSERT_NE(fe1->scopes.scope, nullptr) << c.source;
        ASSERT_NE(fe1->scopes.scope->result, nullptr) << c.source;
        EXPECT_EQ(fe1->scopes.scope->result->type, c.type) << c.source;
    }
}

TEST_F(Fe1Test, SkippedUnitBodyKeepsItsFirstStatementAndAnEnd) {
    struct Case {
        const char* source;
        const char* insert;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"block data b\ncommon /c/ k\nend\n", "BLOCKDATA", 2},
        {"subroutine s\nx = 1\nend\n", "SUBROUTINE", 5},
        {"function f()\nf = 1\nend\n", "FUNCTION", 5},
    };
    for (const Case& c : cases) {
        messages.clear();
        driver::UnitEntry* u = scan(c.source);
        Fe1Unit fe1(*u, block_, file_name_record("main.f", 6), *this);
        fe1.skip_body = true;
        fe1.run();
        ASSERT_EQ(numbers(), std::vector<int>{1130}) << c.source;
        EXPECT_EQ(messages[0].insert, c.insert) << c.source;
        EXPECT_EQ(messages[0].line, 1) << c.source;
        // The first statement and the synthesized END; the body is not read.
        ASSERT_EQ(fe1.nodes.size(), 2u) << c.source;
        EXPECT_EQ(fe1.nodes[1].code, code::kEnd) << c.source;
        EXPECT_EQ(fe1.nodes[0].next, &fe1.nodes[1]) << c.source;
        EXPECT_TRUE(fe1.end_seen) << c.source;
        ASSERT_NE(fe1.scopes.scope, nullptr) << c.source;
        EXPECT_EQ(fe1.scopes.scope->unit_kind, c.kind) << c.source;
    }
    // A main program is not skipped.
    messages.clear();
    Fe1Unit main(*scan("program p\nx = 1\nend\n"), block_, file_name_record("main.f", 6), *this);
    main.skip_body = true;
    main.run();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(main.nodes.size(), 3u);
}

TEST_F(Fe1Test, FlowEndsAndCaseExpected) {
    expect_numbers({
        {"program p\ngo to 10\nx = 1\n10 continue\nend\n", {1309}},
        {"program p\ngo to 10\n10 continue\nend\n", {}},
        {"program p\nstop\ny = 2\nx = 1\nend\n", {1309}},
        {"program p\nif (a) then\nstop\nelse\nx = 1\nend if\nend\n", {}},
        {"program p\nif (a) go to 10\nx = 1\n10 continue\nend\n", {}},
        {"program p\ndo i = 1, 2\nexit\nend do\ndo j = 1, 2\ncycle\nx = 1\nend do\nend\n", {1309}},
        {"subroutine s\nreturn\nend\n", {}},
        {"program p\nstop\ncontains\nsubroutine s\nx = 1\nend subroutine\nend\n", {}},
        {"program p\nselect case (k)\ncase (1)\nend select\nend\n", {}},
        {"program p\nselect case (k)\nx = 1\ncase (1)\nend select\nend\n", {1311}},
        {"program p\nselect case (k)\ninteger j\ncase (1)\nend select\nend\n", {1311}},
    });
}

TEST_F(Fe1Test, UnreachableStatementGetsAGeneratedLabel) {
    auto fe1 = run(scan("program p\ngo to 10\nx = 1\n10 continue\nend\n"));
    ASSERT_EQ(numbers(), std::vector<int>{1309});
    EXPECT_EQ(messages[0].line, 3);
    std::vector<const StatementNode*> generated;
    for (LabelItem* i = fe1->labels; i; i = i->next)
        if (i->flags & kLabelGenerated) generated.push_back(i->statement);
    // The first executable statement's, then the unreachable one's.
    ASSERT_EQ(generated.size(), 2u);
    EXPECT_EQ(generated[0], &fe1->nodes[1]);
    EXPECT_EQ(generated[1], &fe1->nodes[2]);
}

// With the compile unit's records, a generated label gets its label record
// numbered from the label counter.
class Fe1LabelTest : public Fe1Test {
protected:
    void SetUp() override { unit_context_.start(block_); }
    testing::CompileUnitContext unit_context_;
    driver::CompilerContext& context_ = unit_context_.context;
};

TEST_F(Fe1LabelTest, GeneratedLabelsTakeTheLabelCounter) {
    const auto start = static_cast<std::uint32_t>(front::label_counter());
    auto fe1 = run(scan("program p\ngo to 10\nx = 1\n10 continue\nend\n"));
    std::vector<LabelItem*> generated;
    for (LabelItem* i = fe1->labels; i; i = i->next)
        if (i->flags & kLabelGenerated) generated.push_back(i);
    ASSERT_EQ(generated.size(), 2u);
    for (std::size_t k = 0; k < generated.size(); ++k) {
        SCOPED_TRACE(k);
        LabelItem* i = generated[k];
        EXPECT_GE(i->number, k == 0 ? start : generated[k - 1]->number + 1);
        ASSERT_NE(i->label_record, nullptr);
        EXPECT_EQ(i->label_record->kind, il::kind::kOud);
        EXPECT_EQ(i->label_record->label_id, i->number);
        EXPECT_EQ(i->label_record->flags & front::kCompilerLabelFlag, front::kCompilerLabelFlag);
        EXPECT_EQ(i->format, nullptr);
    }
    // The source label 10 came last: its record takes the items after it.
    LabelItem* ten = nullptr;
    for (LabelItem* i = fe1->labels; i; i = i->next)
        if (!(i->flags & kLabelGenerated) && i->number == 10) ten = i;
    ASSERT_NE(ten, nullptr);
    ASSERT_NE(ten->label_record, nullptr);
    EXPECT_EQ(fe1->current_label(), ten->label_record);
    EXPECT_GT(static_cast<std::uint32_t>(front::label_counter()), generated[1]->number);
}

// Each label record names the item it begins before: the THEN part, the
// next part, the construct's end, a loop's body, end and exit, a source
// label its statement's item.
TEST_F(Fe1LabelTest, LabelsBeginBeforeTheirItems) {
    auto fe1 = run(scan("program p\nlogical a\nif (a) then\nx = 1\nelse\nx = 2\nend if\ndo i = 1, 2\ny = 1\nend do\n"
                   "go to 10\n10 z = 1\nend\n"));
    EXPECT_TRUE(numbers().empty());
    std::vector<const StatementItem*> all;
    for (const StatementItem* i = fe1->first_item; i; i = i->next)
        if (i->code != code::kEnd) all.push_back(i);
    auto at = [&](int k) { return static_cast<const void*>(all[static_cast<std::size_t>(k)]); };
    std::vector<int> got;
    for (const StatementItem* i : all) got.push_back(i->code);
    ASSERT_EQ(got, (std::vector<int>{code::kBlockIf, code::kAssignment, code::kGoto, code::kElse, code::kAssignment,
                                     code::kEndIf, code::kDo, code::kAssignment, code::kEndDo, code::kGoto,
                                     code::kAssignment}));
    const auto* head = static_cast<const BlockIfItem*>(all[0]);
    EXPECT_EQ(head->true_target->first_statement, at(1));
    EXPECT_EQ(head->false_target->first_statement, at(3));
    EXPECT_EQ(head->end_target->first_statement, at(5));
    const auto* loop = static_cast<const DoItem*>(all[6])->control;
    EXPECT_EQ(loop->loop_top->first_statement, at(6));
    EXPECT_EQ(loop->body->first_statement, at(7));
    EXPECT_EQ(loop->continue_target->first_statement, at(8));
    EXPECT_EQ(loop->exit_target->first_statement, at(9));
    EXPECT_EQ(static_cast<const GotoItem*>(all[9])->target->first_statement, at(10));
}

// Kind names of the lexer are the scope's named constants; with the
// cross-reference option each use is recorded once.
TEST_F(Fe1Test, KindNamesThroughTheUnitScope) {
    block_.xref = 1;
    driver::UnitEntry* u = scan("program p\nend\n");
    block_.xref = 1;
    auto fe1 = run(u);
    il::Pud* scope = fe1->scopes.scope;
    ASSERT_NE(scope, nullptr);
    RecordArena arena;
    auto bind = [&](const char* text, std::uint8_t type_code, std::int64_t value) {
        auto* v = arena.make<il::Var>(il::kind::kVar);
        v->type = type_code;
        v->flags2 |= kVar2NamedConstant;
        testing::give_integer_value(arena, *v, value);
        auto* e = arena.make<ScopeEntry>(kScopeEntryKind);
        const auto n = static_cast<std::uint32_t>(std::strlen(text));
        e->name = make_name(arena, text, text, n, true);
        e->object = v;
        const std::uint32_t b = hash_name(text, n);
        e->next = scope->info->scope_table->buckets[b];
        scope->info->scope_table->buckets[b] = e;
        return v;
    };
    il::Var* ik = bind("IK", 3, 1);
    bind("I8", 4, 8);
    fe1->nodes.emplace_back();
    StatementNode* node = &fe1->nodes.back();
    node->position.head.kind = il::kind::kSib;
    node->position.head.line = 7;
    AssembledStatement s;
    s.node = node;
    s.text = "x = ik_'a' // i8_'b' // 3_ik";
    s.pieces.push_back({nullptr, 0, static_cast<int>(s.text.size())});
    messages.clear();
    fe1->start_lexer(s);
    for (int i = 0; i < 8; ++i) {
        fe1->lexer.next_token();
        if (fe1->lexer.op == opc::kEnd) break;
    }
    EXPECT_EQ(numbers(), std::vector<int>{1379});   // i8 is 8, not 1
    EXPECT_TRUE(ik->flags3 & kVar3Referenced);
    int uses_of_ik = 0, uses = 0;
    for (const CrossReference* r = fe1->references.unit_references; r; r = r->next) {
        ++uses;
        if (r->object == ik) ++uses_of_ik;
        EXPECT_EQ(r->statement, node);
        EXPECT_EQ(r->occurrence, kOccurrenceUse);
    }
    EXPECT_EQ(uses, 3);
    EXPECT_EQ(uses_of_ik, 2);   // two places
}

TEST_F(Fe1Test, StatementFunctionFormBeforeTheExecutablePart) {
    struct Case {
        const char* statement;
        std::uint8_t code;
        std::vector<int> numbers = {};
    } cases[] = {
        {"f(a, b) = a + b", code::kStatementFunction},
        {"f() = 1", code::kStatementFunction},
        {"f(a) = a", code::kStatementFunction},
        {"f(1) = 2", code::kAssignment},
        {"f(a, 1) = 2", code::kAssignment},
        {"f(a)(1:2) = 'x'", code::kAssignment, {2203}},   // a function's value has no substring
        {"f = 2", code::kAssignment},
        {"f(a) % b = 2", code::kAssignment, {1400}},   // the result is no derived type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        messages.clear();
        auto fe1 = run(scan(std::string("program p\n") + c.statement + "\nend\n"));
        ASSERT_GE(fe1->nodes.size(), 2u);
        EXPECT_EQ(fe1->nodes[1].code, c.code);
        EXPECT_EQ(fe1->nodes[1].executable, c.code == code::kAssignment);
        EXPECT_EQ(numbers(), c.numbers);
    }
    // In the executable part the form is an assignment.
    auto fe1 = run(scan("program p\nx = 1\nf(a) = a\nend\n"));
    EXPECT_EQ(fe1->nodes[2].code, code::kAssignment);
}

TEST_F(Fe1Test, HeldBackLabelFollowsTheStatementFunctionDecision) {
    auto fe1 = run(scan("program p\n10 f(a) = a\n20 x(1) = 2\nend\n"));
    EXPECT_TRUE(messages.empty());
    std::vector<std::pair<std::uint32_t, std::uint8_t>> kinds;
    for (LabelItem* i = fe1->labels; i; i = i->next)
        if (!(i->flags & kLabelGenerated)) kinds.push_back({i->number, i->label_kind});
    EXPECT_EQ(kinds, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{10, 3}, {20, 1}}));
}

// A numbered position (FND) takes the label counter's value and moves it on.
TEST_F(Fe1Test, NumberedPositionsTakeTheLabelCounter) {
    auto fe1 = run(scan("program p\nend\n"));
    const auto start = static_cast<std::uint32_t>(front::label_counter());
    LabelItem* first = nullptr;
    LabelItem* second = nullptr;
    fe1->add_label_item(&first, 2);
    fe1->add_label_item(&second, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->format, nullptr);
    EXPECT_EQ(first->format->kind, il::kind::kFnd);
    EXPECT_EQ(first->format->number, start);
    EXPECT_EQ(second->format->number, start + 1);
    EXPECT_EQ(first->number, start);
    EXPECT_EQ(first->label_record, nullptr);
    EXPECT_EQ(fe1->formats, first->format);
    EXPECT_EQ(first->format->next, second->format);
    EXPECT_EQ(fe1->formats_tail, second->format);
    EXPECT_EQ(static_cast<std::uint32_t>(front::label_counter()), start + 2);
}

TEST_F(Fe1Test, PublicOperatorProceduresOfAModuleLosePrivateMarks) {
    auto fe1 = run(scan("module m\nend\n"));
    EXPECT_TRUE(messages.empty());
    il::Pud* module = fe1->scopes.scope;
    ASSERT_NE(module, nullptr);
    RecordArena arena;
    auto procedure = [&](std::uint8_t unit_kind, bool with_sed) {
        auto* u = arena.make<il::Pud>(il::kind::kPud);
        u->unit_kind = unit_kind;
        u->flags = kUnitPrivate;
        if (with_sed) {
            u->info = arena.make<UnitInfo>(kUnitInfoKind);
            auto* sed = arena.make<il::Sed>(il::kind::kSed);
            sed->flags = kProcedurePrivate;
            u->info->procedure_record = sed;
        }
        return u;
    };
    auto block = [&](std::uint32_t flags, std::vector<il::Pud*> units) {
        auto* g = arena.make<GenericBlock>(kGenericBlockKind);
        g->flags = flags;
        for (il::Pud* u : units) {
            auto* cell = arena.make<Der>(kDerKind);
            cell->object = u;
            if (g->last) g->last->next = cell;
            else g->first = cell;
            g->last = cell;
        }
        g->next = static_cast<GenericBlock*>(module->defined_operators);
        module->defined_operators = g;
    };
    il::Pud* plain = procedure(8, false);
    il::Pud* with_sed = procedure(9, true);
    il::Pud* external = procedure(5, false);
    il::Pud* of_private = procedure(8, false);
    il::Pud* of_generic = procedure(8, false);
    block(0, {plain, with_sed, external});
    block(kGenericPrivate, {of_private});
    block(kGenericName, {of_generic});
    fe1->end_module();
    EXPECT_EQ(plain->flags & kUnitPrivate, 0);
    EXPECT_EQ(static_cast<il::Sed*>(with_sed->info->procedure_record)->flags & kProcedurePrivate, 0);
    EXPECT_EQ(with_sed->flags & kUnitPrivate, kUnitPrivate);   // its SED carries the mark
    EXPECT_EQ(external->flags & kUnitPrivate, kUnitPrivate);
    EXPECT_EQ(of_private->flags & kUnitPrivate, kUnitPrivate);
    EXPECT_EQ(of_generic->flags & kUnitPrivate, kUnitPrivate);
}

// A contained procedure's scope saves its host's parse-state fields in a host
// frame and gives them back at its END.
TEST_F(Fe1Test, ContainedScopesSaveAndRestoreTheHostsFields) {
    struct Case {
        const char* source;
        bool executable_started;     // the host's, after the unit
        bool specification_seen;
        std::int16_t host_count;     // the host scope's executable statements
        std::int32_t unit_count;     // all scopes'
    } cases[] = {
        {"program p\nx = 1\ny = 2\ncontains\nsubroutine s\ninteger k\na = 1\nb = 2\nc = 3\n"
         "end subroutine\nend program\n",
         true, false, 3, 7},
        {"module m\ninteger j\ncontains\nsubroutine s\nx = 1\nend subroutine\n"
         "subroutine t\ninteger k\nend subroutine\nend module\n",
         false, true, 0, 3},
        {"program p\ninterface\nsubroutine e(a)\nreal a\nend subroutine\nend interface\nend\n",
         false, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        messages.clear();
        auto fe1 = run(scan(c.source));
        // No 1318: each contained scope starts before its executable part.
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(fe1->scopes.frames, nullptr);
        const std::uint16_t flags = fe1->scopes.state.flags;
        EXPECT_EQ((flags & frame::kExecutableStarted) != 0, c.executable_started);
        EXPECT_EQ((flags & frame::kSpecificationSeen) != 0, c.specification_seen);
        EXPECT_EQ(fe1->scopes.state.executable_count, c.host_count);
        EXPECT_EQ(fe1->executable_count, c.unit_count);
    }
}

// The item tail carries on into a contained scope; the capture target does not.
TEST_F(Fe1Test, OpeningAContainedScopeKeepsOnlyTheItemTail) {
    auto fe1 = run(scan("program p\nx = 1\ncontains\nsubroutine s\nend subroutine\nend program\n"));
    ASSERT_EQ(fe1->nodes.size(), 6u);
    StatementItem* captured = nullptr;
    fe1->scopes.state.capture_target = &captured;
    fe1->scopes.state.flags |= frame::kCapture;
    StatementItem item{};
    fe1->scopes.state.item_tail = &item;
    UnitScopeNode node{};
    node.kind = 4;
    node.flags = kScopeContained;
    fe1->scopes.unit_state = kAfterContains;
    open_contained_scope(fe1->scopes, node);
    EXPECT_EQ(fe1->scopes.state.item_tail, &item);
    EXPECT_EQ(fe1->scopes.state.capture_target, nullptr);
    EXPECT_FALSE(fe1->scopes.state.flags & frame::kCapture);
    EXPECT_FALSE(fe1->scopes.state.flags & frame::kExecutableStarted);
    pop_host_frame(fe1->scopes);
    EXPECT_EQ(fe1->scopes.state.capture_target, &captured);
    EXPECT_TRUE(fe1->scopes.state.flags & frame::kCapture);
    EXPECT_TRUE(fe1->scopes.state.flags & frame::kExecutableStarted);
}

// The unit's name record is made afresh at unit start, with its as-written twin.
TEST_F(Fe1Test, UnitNameIsDeclaredAtUnitStart) {
    driver::UnitEntry* u = scan("program Prog\nend\n");
    auto fe1 = run(u);
    il::Pud* scope = fe1->scopes.scope;
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->name, nullptr);
    EXPECT_NE(scope->name, u->name_record);
    EXPECT_EQ(std::string(scope->name->text(), scope->name->length), "PROG");
    ASSERT_NE(scope->name->twin(), nullptr);
    EXPECT_EQ(std::string(scope->name->twin()->text(), scope->name->twin()->length), "Prog");
    EXPECT_EQ(scope->info->name, scope->name);
}

// With the compile unit's records the standard type records carry their
// sizes as constant nodes; without them the sizes stay null.
TEST_F(Fe1LabelTest, StandardTypeSizesAreConstants) {
    auto fe1 = run(scan("program p\nend\n"));
    struct Case {
        int code;
        std::uint32_t bytes;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 8}, {9, 4}, {10, 8}, {11, 16}, {13, 16}, {14, 32}, {25, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const il::Ted* t = fe1->types.get(c.code);
        ASSERT_NE(t, nullptr);
        const auto* size = static_cast<const il::Cnt*>(t->size);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->kind, il::kind::kCnt);
        EXPECT_EQ(size->type, front::kInteger4);   // the address-size constants of 32-bit mode
        EXPECT_EQ(size->word(0), c.bytes);
        EXPECT_EQ(t->size, fe1->types.sizes->address[address_size_slot(c.bytes)]);
    }
    const auto* eight = static_cast<const il::Cnt*>(fe1->types.sizes->integer8[4]);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->type, front::kInteger8);
    EXPECT_EQ(eight->word_pair(), 8u);
    // The size constants are the compile unit's interned ones.
    const std::uint32_t four = 4;
    EXPECT_EQ(front::make_constant(front::kInteger4, 0, &four), fe1->types.get(3)->size);
}

TEST_F(Fe1Test, StandardTypeSizesWithoutACompileUnit) {
    auto fe1 = run(scan("program p\nend\n"));
    ASSERT_NE(fe1->types.get(3), nullptr);
    EXPECT_EQ(fe1->types.get(3)->size, nullptr);
    EXPECT_EQ(fe1->types.get(3)->size_bytes, 4u);
}

// The end-of-unit pass's messages reach the FE1 sink with both inserts.
TEST_F(Fe1Test, EndOfUnitMessagesCarryTheEntityAndTheType) {
    auto fe1 = run(scan("module m\nend module\n"));
    EXPECT_TRUE(messages.empty());
    il::Pud* module = fe1->scopes.scope;
    ASSERT_NE(module, nullptr);
    fe1->scopes.pass_sink = &fe1->pass_messages();
    RecordArena arena;
    auto* hidden = arena.make<DerivedTypeDef>(kDerivedTypeKind);
    hidden->type_flags = kTypeFlagPrivate;
    hidden->owner = module;
    hidden->name = make_name(arena, "HID", "Hid", 3, false);
    auto* v = arena.make<il::Var>(il::kind::kVar);
    v->name.spelling = make_name(arena, "X", "x", 1, false);
    v->attributes = arena.make<Attributes>(kAttributesKind);
    attributes_of(v)->derived_type = hidden;
    StatementNode declared{};
    declared.position.head.kind = il::kind::kSib;
    declared.position.head.line = 2;
    attributes_of(v)->declared_at = &declared;
    module->variables = v;
    fe1->end_module();
    ASSERT_EQ(numbers(), std::vector<int>{1170});
    EXPECT_EQ(messages[0].insert, "x");
    EXPECT_EQ(messages[0].insert2, "Hid");
    EXPECT_EQ(messages[0].statement, &declared);
    EXPECT_EQ(messages[0].line, 2);
    // Without a statement of its own: at the unit's END.
    messages.clear();
    fe1->pass_messages().unit_pass_message(1365, hidden->name, hidden->name, nullptr);
    ASSERT_EQ(numbers(), std::vector<int>{1365});
    EXPECT_EQ(messages[0].statement, &fe1->nodes.back());
    EXPECT_EQ(messages[0].insert2, "Hid");
}

// The phase routine makes the compile unit's records before the unit's
// statements: a CUD in the general area, made the context's compile unit,
// with the standard constants, and the unit's scopes use the context.
TEST_F(Fe1LabelTest, PhaseRoutineMakesTheCompileUnit) {
    driver::UnitEntry* unit = scan("program p\nx = 1\nend\n");
    ASSERT_NE(unit, nullptr);
    context_.current_unit = unit;
    scan::fe1_run();
    const auto* cud = context_.compile_unit;
    ASSERT_NE(cud, nullptr);
    EXPECT_NE(cud, &unit_context_.cud);
    EXPECT_EQ(cud->kind, il::kind::kCud);
    EXPECT_NE(cud->real_zero[0], nullptr);
    EXPECT_NE(cud->real_zero[2], nullptr);
    const front::CommonConstants& common = front::unit_constants().common;
    EXPECT_EQ(front::unit_constants().compile_unit, cud);
    ASSERT_NE(common.i4_thirty_two, nullptr);
    EXPECT_EQ(common.i4_thirty_two->word(0), 32u);
    ASSERT_NE(common.i2_one, nullptr);
    EXPECT_EQ(common.i2_one->type, front::kInteger2);
    // The second run starts a new compile unit with its own constants.
    scan::fe1_run();
    EXPECT_NE(context_.compile_unit, cud);
    EXPECT_EQ(front::unit_constants().compile_unit, context_.compile_unit);
}


// FE1's scope area (reference nodes) dies with the phase: every procedure
// reference it leaves names what the later phases keep.
TEST_F(Fe1Test, ProcedureReferencesOutliveTheScopeArea) {
    auto fe1 = run(scan("program p\nexternal q\nk = f(2) + g(3) + q(1)\ncall s(k)\ncall t(k)\ncontains\n"
                        "integer function f(n)\nf = n\nend function\nsubroutine s(n)\nend subroutine\nend\n"));
    EXPECT_TRUE(messages.empty());
    std::map<std::string, int> kinds;
    for (const ProcedureReference* r = fe1->procedure_references; r; r = r->next) {
        ASSERT_NE(r->callee, nullptr);
        EXPECT_NE(record_kind(r->callee), kReferenceNodeKind);
        EXPECT_NE(record_kind(r->entity), kReferenceNodeKind);
        const il::Spl* name = nullptr;
        switch (record_kind(r->callee)) {
        case il::kind::kPud: name = static_cast<const il::Pud*>(r->callee)->name; break;
        case il::kind::kVar: name = static_cast<const il::Var*>(r->callee)->name.spelling; break;
        case kProcedureNameKind: name = static_cast<const ProcedureName*>(r->callee)->name; break;
        case il::kind::kSpl: name = static_cast<const il::Spl*>(r->callee); break;
        default: break;
        }
        ASSERT_NE(name, nullptr) << int(record_kind(r->callee));
        kinds[std::string(name->text(), name->length)] = record_kind(r->callee);
    }
    // The contained units by their PUDs, a name used as a function by its
    // variable, an EXTERNAL name by its procedure-name record, a name only
    // called by its name record.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"F", il::kind::kPud}, {"G", il::kind::kVar},
                                                 {"Q", kProcedureNameKind}, {"S", il::kind::kPud},
                                                 {"T", il::kind::kSpl}}));
}

}  // namespace
}  // namespace rzq::scan

namespace rzq::scan {
namespace {

// Dummy procedures named by interface bodies are called through the dummy,
// which takes the body's result type; a body that names no dummy stays the
// callee.
TEST_F(Fe1Test, InterfaceBodyOfADummyLeavesTheDummyAsCallee) {
    auto fe1 = run(scan("subroutine apply(g, h, y)\ninterface\ninteger function g(x)\ninteger x\nend function\n"
                        "subroutine h(a)\nend subroutine\ndouble precision function e(x)\nend function\n"
                        "end interface\ny = g(3) + e(1.0)\ncall h(y)\nend\n"));
    EXPECT_TRUE(messages.empty());
    std::map<std::string, const void*> callees;
    for (const ProcedureReference* r = fe1->procedure_references; r; r = r->next) {
        const il::Spl* name = nullptr;
        if (record_kind(r->callee) == il::kind::kVar) name = static_cast<const il::Var*>(r->callee)->name.spelling;
        else if (record_kind(r->callee) == il::kind::kPud) name = static_cast<const il::Pud*>(r->callee)->name;
        ASSERT_NE(name, nullptr) << int(record_kind(r->callee));
        callees[std::string(name->text(), name->length)] = r->callee;
    }
    ASSERT_EQ(callees.size(), 3u);
    for (const char* n : {"G", "H"}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(record_kind(callees[n]), il::kind::kVar);
        EXPECT_TRUE(static_cast<const il::Var*>(callees[n])->flags1 & kVar1Dummy);
    }
    EXPECT_EQ(static_cast<const il::Var*>(callees["G"])->type, front::kInteger4);
    EXPECT_EQ(record_kind(callees["E"]), il::kind::kPud);
}

}  // namespace
}  // namespace rzq::scan
