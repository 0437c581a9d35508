// FE1: per program unit, the statement loop over the assembled statements:
// code refinement, dispatch to the statement handlers and the END that a
// unit without one is given.
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "driver/option_block.h"
#include "front/scan/assembly.h"
#include "front/scan/lexer.h"
#include "front/scan/records.h"
#include "front/scan/scopes.h"

namespace rzq::scan {

// UnitState values.
inline constexpr std::uint8_t kUnitStart = 1;
inline constexpr std::uint8_t kInUnit = 2;

class Fe1Unit : private LexerSink, private SymbolSink {
public:
    Fe1Unit(const driver::UnitEntry& unit, const driver::OptionBlock& options,
            const front::FileNameRecord* source, Fe1Sink& sink);
    // The statement loop, then the missing END.
    void run();

    std::deque<StatementNode> nodes;     // the unit's statements in order
    const driver::UnitEntry* unit_list = nullptr;   // the units before this one, for 1373
    bool end_seen = false;
    std::uint8_t unit_state = kUnitStart;
    Lexer lexer;

    // The lexer over one statement, with the unit's options.
    void start_lexer(const AssembledStatement& statement);
    const AssembledStatement* current() const { return current_; }
    // A message about the current statement as a whole; the insert is the
    // current token as written, or a name record's as-written text.
    void report_at_statement(int number);
    void report_at_statement_token(int number);
    void report_at_statement(int number, const NameRecord* name);
    // A zeroed item of size bytes (at least the header) for the current
    // statement, appended to the item list; also stored into the capture
    // target when one is set and the code is the statement's (not 144).
    StatementItem* append_statement_item(StatementItem** out, std::uint8_t code, std::size_t size);
    StatementItem* first_item = nullptr;
    StatementItem* last_item = nullptr;
    StatementItem** capture_target = nullptr;
    // The scopes of the unit and the names in them.
    ScopeContext scopes;
    TypeTables types;
    // Whether the dispatch has a handler for the code (else the empty case).
    static bool has_handler(std::uint8_t code);

private:
    const driver::UnitEntry& unit_;
    const driver::OptionBlock& options_;
    const front::FileNameRecord* source_;
    Fe1Sink& sink_;
    AssemblyOptions assembly_options_;
    LexerOptions lexer_options_;
    const AssembledStatement* current_ = nullptr;
    // What the unit-nesting handlers keep, followed here: the open contained
    // procedures, interface blocks and interface bodies, innermost last.
    enum class Frame : std::uint8_t { kContained, kInterfaceBlock, kInterfaceBody };
    struct Nesting {
        Frame frame;
        bool executable_started;
    };
    std::vector<Nesting> nesting_;
    bool after_contains_ = false;
    std::int32_t unit_start_line_ = 0;
    std::deque<std::unique_ptr<unsigned char[]>> item_storage_;
    RecordArena scope_area_, permanent_, items_;
    std::vector<UnitScopeNode*> scope_nodes_;   // open scopes' nodes; null: none opened
    void open_unit_scope();
    void open_nested_scope(bool interface_body);
    void close_nested_scope();
    void symbol_message(int number, const NameRecord* insert, bool at_token) override;
    bool executable_started_ = false;    // of the innermost scope
    bool specification_ended_ = false;
    bool specification_seen_ = false;
    int check_statement_order(AssembledStatement& statement);
    void reject(int number, const StatementNode& node, const char* insert = nullptr);
    std::uint8_t scope_kind() const;

    void process_statement(AssembledStatement& statement);
    void refine_statement_code(AssembledStatement& statement);
    void dispatch_statement(AssembledStatement& statement);
    void report_unsupported_managed(int number, const char* name);
    void follow_unit_nesting(std::uint8_t code, bool first);
    void synthesize_end(StatementAssembler& assembler);
    // A message at the unit's first statement, or at its first line when its
    // only statement is the synthesized END.
    void at_unit_start(int number, bool synthesized_only);
    void lexer_message(int number, int offset, const char* insert) override;
};

}  // namespace rzq::scan
