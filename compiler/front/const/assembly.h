// Statement assembly: a statement's text from its line records, the
// statement node (SIB) it belongs to, and the messages FE0 left as line flags.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "front/const/diagnostic_api.h"
#include "front/const/record_arena.h"
#include "front/const/records.h"

namespace rzq::scan {

// ---- FE1 statement records -----------------------------------------------------------

// SIB (il::kind::kSib): one statement of the front end. `position` leads, so the node is a
// statement position for the diagnostic services.
struct StatementNode {
    front::StatementPosition position;   // head.kind 64, head.line, file, statement number
    StatementNode* next = nullptr;
    std::uint8_t code = 0;
    bool executable = false;
    bool shared_line = false;            // bit 0 of the line's record flags
    bool recursive = false, pure = false, elemental = false, construct_name = false;
    std::uint32_t label = 0;             // statement label, 0 none
    const LineRecord* initial = nullptr; // null for a synthesized statement
};

// DSY: one item of a statement, made by its handler; the handler's own
// fields follow this header in the same allocation.
inline constexpr std::uint8_t kStatementItemKind = 210;
struct StatementItem {
    StatementItem* next;
    std::uint8_t kind;        // kStatementItemKind
    std::uint8_t code;        // the statement code; 0 marks a rejected statement
    StatementNode* statement;
};

// The statements of a unit in order, chained through `next` as they are
// made. The nodes come from the arena given (the permanent work area in a
// compiler run, so that they outlive FE1), else from the list's own.
class StatementList {
public:
    StatementList() = default;
    StatementList(const StatementList&) = delete;
    StatementList& operator=(const StatementList&) = delete;
    void use_arena(RecordArena* arena) { arena_ = arena; }
    // A new node at the end (not chained: its maker chains it).
    StatementNode& emplace_back();
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    StatementNode& front() { return *order_.front(); }
    StatementNode& back() { return *order_.back(); }
    const StatementNode& front() const { return *order_.front(); }
    const StatementNode& back() const { return *order_.back(); }
    StatementNode& operator[](std::size_t i) { return *order_[i]; }
    const StatementNode& operator[](std::size_t i) const { return *order_[i]; }

private:
    RecordArena own_;
    RecordArena* arena_ = nullptr;
    std::vector<StatementNode*> order_;
};

// The part of the statement text one line record gave.
struct LinePiece {
    const LineRecord* line;   // null for a synthesized text
    int first;                // text offsets covered: first <= offset < last
    int last;
    int column = -1;          // the line's column of the text at `first`; -1 its statement part's
};

struct AssembledStatement {
    StatementNode* node = nullptr;
    std::string text;
    std::vector<LinePiece> pieces;
};

// Where a message stands: at a statement (a column from a token position or
// 0), or at a line of a file (statement null), or nowhere (both null).
struct Fe1Message {
    int number;
    const StatementNode* statement;
    const front::FileNameRecord* file;
    std::int32_t line;
    int column;
    std::string insert;
    std::string insert2 = {};   // a second text insert, or empty
};

class Fe1Sink {
public:
    virtual void fe1_message(const Fe1Message& message) = 0;
    // One line of the source listing, without its line end.
    virtual void listing_line(const std::string& line) { (void)line; }
protected:
    ~Fe1Sink() = default;
};

struct AssemblyOptions {
    bool free_form = false;
    bool standard_check = false;     // -v95s
    bool obsolescent_check = false;  // -v95o
    char language_level = '9';
    bool backslash_escapes = false;  // in INCLUDE names
    bool multibyte = false;
    bool source_listing = false;
    bool ocl_lines = false;          // optimisation-control lines are honoured
};

// Source-file name records; they outlive the unit (messages point at them).
const front::FileNameRecord* file_name_record(const char* name, std::size_t length);

// The split action records of a statement (logical IF, WHERE or FORALL
// statement): in free form they follow the statement's records, in fixed
// form they stand just before its last line. `first` is the outermost
// action, `last` the innermost; both null when there are none. `resume`,
// when given, holds the last line of the statement asked before (a caller
// asks in source order) and the search starts there; it is then set to this
// statement's last line.
struct ActionRecords {
    const LineRecord* first = nullptr;
    const LineRecord* last = nullptr;
};
ActionRecords statement_action_records(const LineRecord* unit_lines, const LineRecord* initial, bool fixed_form,
                                       const LineRecord** resume = nullptr);

// Line and column of a text offset of the statement; {0, 0} when no piece covers it.
struct TokenPlace {
    const LineRecord* line;
    int column;
};
TokenPlace token_position(const AssembledStatement& statement, int offset);

// What statement assembly hands on of the directive lines it meets; FE1's
// unit opens the scopes and runs the line handlers.
class DirectiveLines {
public:
    virtual std::uint8_t current_unit_state() const = 0;
    // Opens the scope of the coming contained procedure or interface body
    // for a directive line (unless it is open already); false when FE0 left
    // no further unit node.
    virtual bool open_early_scope(const LineRecord& line, const front::FileNameRecord* file) = 0;
    // The handlers, each with the line's text as its statement text.
    virtual void optimisation_line(const AssembledStatement& text, const LineRecord& line,
                                   const front::FileNameRecord* file) = 0;
    virtual void pragma_line(const AssembledStatement& text, const LineRecord& line,
                             const front::FileNameRecord* file) = 0;
    virtual void nca_line(const AssembledStatement& text, const LineRecord& line,
                          const front::FileNameRecord* file) = 0;
    virtual void ident_line(const LineRecord& line) = 0;
protected:
    ~DirectiveLines() = default;
};

class StatementAssembler {
public:
    StatementAssembler(const LineRecord* first, const front::FileNameRecord* file,
                       const AssemblyOptions& options, Fe1Sink& sink, StatementList& nodes);
    // Directive lines go nowhere without a receiver.
    void set_directives(DirectiveLines* directives) { directives_ = directives; }
    // 0: a statement is ready in out; 1: the lines held none (or are used up).
    int assemble_statement(AssembledStatement& out);
    // No lines are left, nor directive lines waiting for the next assembly.
    bool done() const {
        return current_ == nullptr && queued_ocl_.empty() && queued_pragma_.empty() && !nca_line_;
    }
    const front::FileNameRecord* file() const { return file_; }
    StatementNode* last_node() const { return last_; }

private:
    const LineRecord* current_;
    const front::FileNameRecord* file_;
    AssemblyOptions options_;
    Fe1Sink& sink_;
    StatementList& nodes_;
    DirectiveLines* directives_ = nullptr;
    StatementNode* last_ = nullptr;
    // OCL/VOCL and $PRAGMA lines met inside a continued statement, handled
    // before the next one; the .NCA line whose text is being joined.
    std::vector<const LineRecord*> queued_ocl_, queued_pragma_;
    const LineRecord* nca_line_ = nullptr;
    AssembledStatement nca_text_;
    std::deque<StatementNode> temporaries_;   // nodes of labelled INCLUDE lines; not in the unit
    std::int32_t statement_number_ = 0;

    StatementNode* make_statement_node(const LineRecord& line);
    void at_statement(int number, const StatementNode* node, const char* insert = nullptr);
    void at_line(int number, const LineRecord& line, const char* insert = nullptr);
    void append_piece(AssembledStatement& out, const LineRecord& line);
    void line_checks(const LineRecord& line, AssembledStatement& out);
    void common_checks(const LineRecord& line, const StatementNode* node);
    void list_source_line(const LineRecord& line);
    void handle_queued_lines();
    // A directive line outside a statement: its scope opened early where
    // needed, then its handler.
    void directive_line(const LineRecord& line, bool pragma);
    AssembledStatement directive_text(const LineRecord& line, bool pragma) const;
    // Whether the statement goes on after the directive line.
    static bool continues_after(const LineRecord& line);
    void end_nca_line();
};

}  // namespace rzq::scan
