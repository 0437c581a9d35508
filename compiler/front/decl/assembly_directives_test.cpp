// Directive lines in statement assembly: optimisation-control and $PRAGMA
// lines inside and outside statements, scopes opened early for the coming
// contained procedure, .NCA text and #ident lines.
#include "front/const/assembly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/scan/fe1.h"
#include "front/scan/fe1_start.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

// The assembler over FE0's lines, with the directive lines it hands on
// recorded in order among the statements it returns.
class AssemblyDirectives : public ::testing::Test, public Fe1Sink, public DirectiveLines {
protected:
    void fe1_message(const Fe1Message& m) override { messages.push_back(m); }
    std::uint8_t current_unit_state() const override { return state; }
    bool open_early_scope(const LineRecord& line, const front::FileNameRecord*) override {
        if (!further_node) return false;
        if (!early_open) events.push_back("open " + std::to_string(line.line));
        early_open = true;
        return true;
    }
    void optimisation_line(const AssembledStatement& text, const LineRecord& line,
                           const front::FileNameRecord*) override {
        events.push_back("ocl " + std::to_string(line.line) + " " + text.text);
    }
    void pragma_line(const AssembledStatement& text, const LineRecord& line,
                     const front::FileNameRecord*) override {
        events.push_back("pragma " + std::to_string(line.line) + " " + text.text);
    }
    void nca_line(const AssembledStatement& text, const LineRecord& line,
                  const front::FileNameRecord*) override {
        events.push_back("nca " + std::to_string(line.line) + " " + text.text);
    }
    void ident_line(const LineRecord& line) override { events.push_back("ident " + std::to_string(line.line)); }

    const LineRecord* scan(const std::string& source, bool fixed = false) {
        block_ = driver::OptionBlock{};
        block_.fixed_form = fixed ? 1 : 0;
        block_.language_level = '9';
        driver::UnitEntry* u = store_.scan({{"main.f", source}}, block_);
        return u ? u->statements : nullptr;
    }
    // Every statement of the lines, each as "statement <line>".
    void assemble_all(const LineRecord* lines) {
        StatementAssembler a(lines, file_name_record("main.f", 6), options, *this, nodes_);
        a.set_directives(this);
        AssembledStatement s;
        while (!a.done())
            if (a.assemble_statement(s) == 0) {
                events.push_back("statement " + std::to_string(s.node->position.head.line));
                texts.push_back(s.text);
            }
    }
    LineRecord* record(std::uint8_t kind, std::int32_t line, const std::string& text) {
        LineRecord* r = store_.line_record(kind, line, text);
        r->part_length = static_cast<std::uint16_t>(text.size());
        return r;
    }

    AssemblyOptions options{};
    std::uint8_t state = kInUnit;
    bool further_node = true;
    bool early_open = false;
    std::vector<std::string> events;
    std::vector<std::string> texts;
    std::vector<Fe1Message> messages;
    driver::OptionBlock block_{};

private:
    testing::RecordStore store_;
    StatementList nodes_;
};

TEST_F(AssemblyDirectives, DirectiveLinesAmongTheStatements) {
    struct Case {
        const char* source;
        bool fixed;
        bool ocl_lines;
        std::vector<std::string> events;
    } cases[] = {
        // Inside a continued statement: handled before the next statement.
        {"x = 1 + &\n!OCL UNROLL\n 2\ny = 2\nend\n", false, true,
         {"statement 1", "ocl 2 !OCL UNROLL", "statement 4", "statement 5"}},
        {"      X = 1 +\n*VOCL LOOP,X\n     &  2\n      END\n", true, true,
         {"statement 1", "ocl 2 *VOCL LOOP,X", "statement 4"}},
        {"x = 1 + &\n!$PRAGMA C(F)\n 2\nend\n", false, false,
         {"statement 1", "pragma 2 $PRAGMA C(F)", "statement 4"}},
        // After a statement that does not go on: the statement ends there.
        {"x = 1\n!OCL UNROLL\ny = 2\nend\n", false, true,
         {"statement 1", "ocl 2 !OCL UNROLL", "statement 3", "statement 4"}},
        // Two lines in one continued statement keep their order.
        {"x = 1 + &\n!OCL A\n!OCL B\n 2\nend\n", false, true,
         {"statement 1", "ocl 2 !OCL A", "ocl 3 !OCL B", "statement 5"}},
        // The statement's last continuation ends the lines: still handled.
        {"x = 1 + &\n!OCL UNROLL\n 2\n", false, true, {"statement 1", "ocl 2 !OCL UNROLL"}},
        // Optimisation-control lines not enabled: only a comment.
        {"x = 1 + &\n!OCL UNROLL\n 2\nend\n", false, false, {"statement 1", "statement 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        events.clear();
        texts.clear();
        options.ocl_lines = c.ocl_lines;
        assemble_all(scan(c.source, c.fixed));
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(AssemblyDirectives, ContinuedStatementKeepsItsWholeText) {
    options.ocl_lines = true;
    assemble_all(scan("x = 1 + &\n!OCL UNROLL\n 2\nend\n"));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "x = 1 +  2");
}

// After CONTAINS or in an INTERFACE block the coming procedure's scope is
// opened for the line, once; with no procedure to come the line is dropped
// with 1208 (1098 for $PRAGMA).
TEST_F(AssemblyDirectives, DirectiveLinesBeforeAContainedProcedure) {
    struct Case {
        std::uint8_t state;
        bool further_node;
        const char* source;
        std::vector<std::string> events;
        std::vector<int> numbers;
    } cases[] = {
        {kAfterContains, true, "!OCL A\n!OCL B\nsubroutine s\n",
         {"open 1", "ocl 1 !OCL A", "ocl 2 !OCL B", "statement 3"}, {}},
        {kAfterModuleContains, true, "!$PRAGMA C(S)\nsubroutine s\n",
         {"open 1", "pragma 1 $PRAGMA C(S)", "statement 2"}, {}},
        {kInInterfaceBlock, true, "!OCL A\nsubroutine s\n", {"open 1", "ocl 1 !OCL A", "statement 2"}, {}},
        {kAfterContains, false, "!OCL A\nend\n", {"statement 2"}, {1208}},
        {kInInterfaceBlock, false, "!$PRAGMA C(S)\nend interface\n", {"statement 2"}, {1098}},
        // Inside a unit's body no scope is opened.
        {kInInternalProcedure, false, "!OCL A\nx = 1\n", {"ocl 1 !OCL A", "statement 2"}, {}},
    };
    options.ocl_lines = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        events.clear();
        messages.clear();
        state = c.state;
        further_node = c.further_node;
        early_open = false;
        assemble_all(scan(c.source));
        EXPECT_EQ(events, c.events);
        std::vector<int> numbers;
        for (const auto& m : messages) numbers.push_back(m.number);
        EXPECT_EQ(numbers, c.numbers);
        for (const auto& m : messages) {
            EXPECT_EQ(m.statement, nullptr);
            EXPECT_EQ(m.line, 1);
        }
    }
}

TEST_F(AssemblyDirectives, NcaTextAndIdentLines) {
    LineRecord* nca = record(kLineNca, 1, "ASSEMBLY(ADD=A(1),");
    LineRecord* more = record(kLineNcaContinuation, 2, "ADD=B)");
    LineRecord* ident = record(kLineIdent, 3, "#ident \"v\"");
    LineRecord* initial = record(kLineInitial, 4, "      X = 1");
    initial->start_column = 6;
    initial->part_length = 5;
    nca->next = more;
    more->next = ident;
    ident->next = initial;
    assemble_all(nca);
    EXPECT_EQ(events, (std::vector<std::string>{"nca 1 ASSEMBLY(ADD=A(1),ADD=B)", "ident 3", "statement 4"}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "X = 1");
}

// FE1 over a unit: a directive line after CONTAINS opens the scope that the
// procedure's header then takes; no procedure to come, or a statement that
// ends the part, gives 1208 (1098 for $PRAGMA at once).
class Fe1Directives : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override { messages.push_back(m); }
    driver::UnitEntry* scan(const std::string& source) {
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.ocl_lines = 1;
        return store_.scan({{"main.f", source}}, block_);
    }
    std::unique_ptr<Fe1Unit> run(const driver::UnitEntry* unit) {
        auto fe1 = std::make_unique<Fe1Unit>(*unit, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const auto& m : messages) v.push_back(m.number);
        return v;
    }
    LineRecord* record(std::uint8_t kind, std::int32_t line, const std::string& text) {
        return store_.line_record(kind, line, text);
    }
    std::vector<Fe1Message> messages;
    driver::OptionBlock block_{};
    testing::RecordStore store_;
};

// The OCL line makes no constant: these units run without a compile unit.
const char* const kDirectives[] = {"!OCL NOUNROLL", "!$PRAGMA C(S)"};

// The pattern with each '@' replaced by the directive line.
std::string with(const char* pattern, const char* directive) {
    std::string s = pattern;
    for (std::size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at))
        s.replace(at, 1, directive);
    return s;
}

TEST_F(Fe1Directives, EarlyScopeIsTakenByTheProcedureHeader) {
    struct Case {
        const char* source;
        std::size_t header;   // index of the header's statement
        std::uint8_t kind;
    } cases[] = {
        {"program p\nx = 1\ncontains\n@\nsubroutine s\ny = 2\nend subroutine\nend\n", 3, 4},
        {"module m\ncontains\n@\n@\nfunction f()\nend function\nend module\n", 2, 9},
        {"program p\ninterface\n@\nsubroutine s\nend subroutine\nend interface\nend\n", 2, 5},
    };
    for (const char* directive : kDirectives)
        for (const Case& c : cases) {
            const std::string source = with(c.source, directive);
            SCOPED_TRACE(source);
            messages.clear();
            driver::UnitEntry* u = scan(source);
            auto fe1 = run(u);
            // A second $PRAGMA line for the same name is refused (1098).
            const bool pragma_twice = std::string(directive).rfind("!$PRAGMA", 0) == 0 &&
                                      std::string(c.source).find("@\n@") != std::string::npos;
            EXPECT_EQ(numbers(), pragma_twice ? std::vector<int>{1098} : std::vector<int>{});
            const UnitScopeNode* node = u->scope->contained ? u->scope->contained : u->scope->interface_bodies;
            ASSERT_NE(node, nullptr);
            const auto* procedure = static_cast<const il::Pud*>(node->descriptor);
            ASSERT_NE(procedure, nullptr);
            EXPECT_EQ(procedure->first_statement, &fe1->nodes[c.header]);
            EXPECT_EQ(procedure->unit_kind, c.kind);
            const auto* unit = static_cast<const il::Pud*>(u->scope->descriptor);
            EXPECT_EQ(procedure->parent ? procedure->parent : procedure->interface_host, unit);
            EXPECT_EQ(unit->first_statement, &fe1->nodes[0]);
        }
}

TEST_F(Fe1Directives, NoProcedureToCome) {
    const char* sources[] = {
        "program p\ncontains\nsubroutine s\nend subroutine\n@\nend\n",
        "program p\ninterface\nsubroutine s\nend subroutine\n@\nend interface\nend\n",
        "module m\ncontains\nsubroutine s\nend subroutine\n@\nend module\n",
    };
    const int expected[] = {1208, 1098};
    for (int k = 0; k < 2; ++k)
        for (const char* pattern : sources) {
            const std::string source = with(pattern, kDirectives[k]);
            SCOPED_TRACE(source);
            messages.clear();
            run(scan(source));
            EXPECT_EQ(numbers(), std::vector<int>{expected[k]});
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].statement, nullptr);
            EXPECT_EQ(messages[0].line, 5);
        }
}

// A statement that ends the part withdraws the scope opened early; the
// procedure after it still gets its scope from its own header.
TEST_F(Fe1Directives, ScopeOpenedEarlyIsWithdrawn) {
    for (const char* directive : kDirectives) {
        const std::string source = with(
            "program p\ninterface\n@\nmodule procedure q\nsubroutine s\nend subroutine\nend interface\nend\n",
            directive);
        SCOPED_TRACE(source);
        messages.clear();
        driver::UnitEntry* u = scan(source);
        auto fe1 = run(u);
        // 1130: a plain interface block lists no module procedures.
        EXPECT_EQ(numbers(), (std::vector<int>{1208, 1130}));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].statement, nullptr);
        EXPECT_EQ(messages[0].line, 3);
        const auto* unit = static_cast<const il::Pud*>(u->scope->descriptor);
        const UnitScopeNode* node = u->scope->interface_bodies;
        ASSERT_NE(node, nullptr);
        const auto* body = static_cast<const il::Pud*>(node->descriptor);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->first_statement, &fe1->nodes[3]);
        EXPECT_EQ(body->interface_host, unit);
        // On the host's list once.
        int listed = 0;
        for (auto* b = static_cast<const il::Pud*>(unit->info->interface_bodies); b; b = next_record(b))
            listed += b == body;
        EXPECT_EQ(listed, 1);
    }
}

TEST_F(Fe1Directives, IdentLinesMakeNameRecordsNewestFirst) {
    auto fe1 = run(scan("#ident \"v1.0\"\nprogram p\n#ident \"Second\"\nend\n"));
    EXPECT_TRUE(messages.empty());
    const IdentRecord* r = fe1->idents();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, il::kind::kGpl);
    ASSERT_NE(r->text, nullptr);
    EXPECT_EQ(std::string(r->text->text(), r->text->length), "Second");
    ASSERT_NE(r->next, nullptr);
    EXPECT_EQ(std::string(r->next->text->text(), r->next->text->length), "v1.0");
    EXPECT_EQ(r->next->next, nullptr);
    // The statements around them are assembled as before.
    EXPECT_EQ(fe1->nodes.size(), 2u);
}

// A TYPE definition or STRUCTURE is defined in unit information of its own;
// the scope's comes back at its end, or at the unit's end without one.
TEST_F(Fe1Directives, DefinitionsGiveBackTheScopesUnitInformation) {
    const char* sources[] = {
        "program p\ntype t\ninteger k\nend type\nx = 1\nend\n",
        "program p\ntype t\ninteger k\n",
        "program p\nstructure /a/\nstructure /b/ y\ninteger k\nend structure\nend structure\nend\n",
        "program p\ncontains\nsubroutine s\ntype t\nend type\nend subroutine\nend\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        auto fe1 = run(scan(source));
        ASSERT_NE(fe1->scopes.scope, nullptr);
        EXPECT_EQ(fe1->scopes.info, fe1->scopes.scope->info);
    }
}

using Fe1DirectivesDeathTest = Fe1Directives;

TEST_F(Fe1DirectivesDeathTest, IdentLineWithoutACharacterConstant) {
    testing::CompileUnitContext unit_context;
    unit_context.start(block_);
    unit_context.context.message_directory = RZQ_MSG_DIR;
    std::memcpy(unit_context.context.phase_name, "FE1 ", 5);
    driver::UnitEntry* u = scan("program p\nend\n");
    LineRecord* bad = record(kLineIdent, 2, "#ident v1");
    bad->next = u->statements->next;
    u->statements->next = bad;
    RZQ_STOPS_WITH(unit_context.context, run(u), "1999");
}

}  // namespace
}  // namespace rzq::scan
