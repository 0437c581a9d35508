#include "front/scan/fe1.h"

#include <cstring>
#include <memory>
#include <string>

#include "driver/context.h"
#include "driver/diagnostics.h"
#include "driver/frontend_services.h"
#include "driver/pending_services.h"
#include "front/const/diagnostic_api.h"

namespace rzq::scan {

Fe1Unit::Fe1Unit(const driver::UnitEntry& unit, const driver::OptionBlock& options,
                 const front::FileNameRecord* source, Fe1Sink& sink)
    : unit_(unit), options_(options), source_(source), sink_(sink) {
    const bool free_form = options.fixed_form == 0;
    const bool standard = options.f95_standard_level == 4;
    assembly_options_.free_form = free_form;
    assembly_options_.standard_check = standard;
    assembly_options_.obsolescent_check = options.f95_obsolescent_check != 0;
    assembly_options_.language_level = options.language_level;
    assembly_options_.multibyte = options.multibyte != 0;
    assembly_options_.backslash_escapes = options.a_E == 0;
    assembly_options_.source_listing = options.source_listing != 0;
    lexer_options_.keep_case = options.a_U != 0;
    lexer_options_.standard_check = standard;
    lexer_options_.free_form = free_form;
    lexer_options_.escapes = options.a_E == 0;
    lexer_options_.multibyte = options.multibyte != 0;
}

void Fe1Unit::lexer_message(int number, int offset, const char* insert) {
    if (!current_ || !current_->node) return;
    TokenPlace place = token_position(*current_, offset);
    sink_.fe1_message({number, current_->node, current_->node->position.file,
                       place.line ? place.line->line : 0, place.column, insert ? insert : ""});
}

void Fe1Unit::report_at_statement(int number) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    const StatementNode* n = current_->node;
    sink_.fe1_message({number, n, n->position.file, n->position.head.line, 0, ""});
}

void Fe1Unit::report_at_statement_token(int number) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    const StatementNode* n = current_->node;
    std::size_t length = lexer.length < static_cast<std::uint32_t>(Lexer::kTokenLimit) ? lexer.length
                                                                                       : Lexer::kTokenLimit;
    sink_.fe1_message({number, n, n->position.file, n->position.head.line, 0,
                       std::string(lexer.written, length)});
}

void Fe1Unit::report_at_statement(int number, const NameRecord* name) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    const StatementNode* n = current_->node;
    const NameRecord* shown = name && name->twin ? name->twin : name;
    sink_.fe1_message({number, n, n->position.file, n->position.head.line, 0,
                       shown ? std::string(shown->text(), shown->length) : std::string()});
}

StatementItem* Fe1Unit::append_statement_item(StatementItem** out, std::uint8_t code, std::size_t size) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    if (size < sizeof(StatementItem)) size = sizeof(StatementItem);
    item_storage_.emplace_back(new unsigned char[size]());
    auto* item = reinterpret_cast<StatementItem*>(item_storage_.back().get());
    item->kind = kStatementItemKind;
    item->code = code;
    item->statement = current_->node;
    if (last_item) last_item->next = item;
    else first_item = item;
    last_item = item;
    if (capture_target && code == current_->node->code && code != code::kOpenMp) {
        *capture_target = item;
        capture_target = nullptr;
    }
    if (out) *out = item;
    return item;
}

void Fe1Unit::start_lexer(const AssembledStatement& statement) {
    current_ = &statement;
    lexer.start(statement.text.data(), static_cast<int>(statement.text.size()), lexer_options_, this);
}

void Fe1Unit::refine_statement_code(AssembledStatement& s) {
    StatementNode& node = *s.node;
    lexer.sw.no_complex = true;
    lexer.sw.no_hollerith = true;
    lexer.sw.integer_only = true;
    if (node.code == code::kGoto) {
        lexer.read_keyword_text(4);
        lexer.next_token();
        if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) node.code = code::kComputedGoto;
        else if (lexer.token_class == tok::kName) node.code = code::kAssignedGoto;
    } else if (node.code == code::kDo) {
        if (node.construct_name) lexer.next_token();
        lexer.read_keyword_text(2);
        lexer.next_token();
        if (lexer.token_class == tok::kInteger &&
            (lexer.op == opc::kComma || lexer.op == opc::kPrimaryFollows))
            lexer.next_token();
        if (lexer.token_class == tok::kName && lexer_options_.keep_case) lexer.fold_token_case();
        if (lexer.token_class == tok::kName && lexer.op == opc::kLeftParen && lexer.length >= 5) {
            if (std::memcmp(lexer.token, "WHILE", 5) == 0) node.code = code::kDoWhile;
            else if (std::memcmp(lexer.token, "UNTIL", 5) == 0) node.code = code::kDoUntil;
        }
    }
    // Statement functions against arrays need the scope's entries (code 1).
    lexer.sw = LexerSwitches{};
}

void Fe1Unit::process_statement(AssembledStatement& s) {
    start_lexer(s);
    lexer.suppress = true;
    const std::uint8_t c = s.node->code;
    if (c == code::kAssignment || c == code::kGoto || c == code::kDo) {
        refine_statement_code(s);
        lexer.rewind();
    }
    lexer.suppress = false;
    if (s.node->code == code::kUnclassified) {
        sink_.fe1_message({1302, s.node, s.node->position.file, s.node->position.head.line, 0, ""});
    } else if (check_statement_order(s) == 0) {
        dispatch_statement(s);
    }
    if (unit_state == kUnitStart && c != code::kEject && c != code::kListon && c != code::kListoff)
        unit_state = kInUnit;
    current_ = nullptr;
}

void Fe1Unit::at_unit_start(int number, bool synthesized_only) {
    if (!synthesized_only && !nodes.empty()) {
        const StatementNode& first = nodes.front();
        sink_.fe1_message({number, &first, first.position.file, first.position.head.line, 0, ""});
        return;
    }
    const LineRecord* line = unit_.statements;
    const front::FileNameRecord* file = source_;
    for (; line; line = line->next) {
        if ((line->flags & kRecFileMarker) && line->line > 0)
            file = file_name_record(line->text(), static_cast<std::size_t>(line->line));
        if (!(line->flags & (kRecFileMarker | kRecSkipped | kRecAction))) break;
    }
    unit_start_line_ = line ? line->line : 0;
    sink_.fe1_message({number, nullptr, line ? file : nullptr, unit_start_line_, 0, ""});
}

void Fe1Unit::synthesize_end(StatementAssembler& assembler) {
    const StatementNode* first = nodes.empty() ? nullptr : &nodes.front();
    nodes.emplace_back();
    StatementNode* n = &nodes.back();
    n->position.head.kind = kStatementNodeKind;
    n->position.file = assembler.file();
    n->position.statement_number = 1;
    n->code = code::kEnd;
    n->executable = true;
    if (StatementNode* last = assembler.last_node()) {
        last->next = n;
        n->position.head.line = last->position.head.line;
    }
    at_unit_start(1026, first == nullptr);
    if (!first) n->position.head.line = unit_start_line_;
    std::uint8_t kind = unit_.scope ? unit_.scope->kind : unit_.kind;
    const char* text = (kind == 3 || kind == 9) ? "ENDFUNCTION"
                     : (kind == 4 || kind == 8) ? "ENDSUBROUTINE" : "END";
    AssembledStatement s;
    s.node = n;
    s.text = text;
    s.pieces.push_back({nullptr, 0, static_cast<int>(s.text.size())});
    process_statement(s);
    end_seen = true;
}

void Fe1Unit::symbol_message(int number, const NameRecord* insert, bool at_token) {
    if (!current_ || !current_->node) return;
    const NameRecord* shown = insert && insert->twin ? insert->twin : insert;
    const StatementNode* n = current_->node;
    int line = n->position.head.line, column = 0;
    if (at_token && lexer.token_start >= 0) {
        TokenPlace place = token_position(*current_, lexer.token_start);
        if (place.line) line = place.line->line;
        column = place.column;
    }
    sink_.fe1_message({number, n, n->position.file, line, column,
                       shown ? std::string(shown->text(), shown->length) : std::string()});
}

void Fe1Unit::open_unit_scope() {
    setup_standard_types(types, permanent_, false, false);
    scopes.scope_area = &scope_area_;
    scopes.permanent = &permanent_;
    scopes.items = &items_;
    scopes.lexer = &lexer;
    scopes.types = &types;
    scopes.check.sink = this;
    scopes.options.keep_case = options_.a_U != 0;
    scopes.unit_state = kUnitStart;
    scope_nodes_.clear();
    if (!unit_.scope) return;
    UnitDescriptor* u = make_unit_scope(scopes, *unit_.scope);
    u->name = unit_.name_record;
    u->info->name = unit_.name_record;
    u->info->top_unit = u;
    scopes.check.top_unit = u;
    scope_nodes_.push_back(unit_.scope);
}

// A contained procedure or interface body: the next node FE0 left under the
// innermost open scope's node.
void Fe1Unit::open_nested_scope(bool interface_body) {
    UnitScopeNode* host = scope_nodes_.empty() ? nullptr : scope_nodes_.back();
    UnitScopeNode* node = nullptr;
    if (host) {
        scopes.unit_state = interface_body ? 7 : 5;
        node = next_unit_node(host, host->interface_bodies, scopes.unit_state);
    }
    if (node) open_contained_scope(scopes, *node);
    scope_nodes_.push_back(node);
}

void Fe1Unit::close_nested_scope() {
    if (scope_nodes_.size() < 2) return;
    if (scope_nodes_.back()) pop_host_frame(scopes);
    scope_nodes_.pop_back();
}

void Fe1Unit::run() {
    open_unit_scope();
    StatementAssembler assembler(unit_.statements, source_, assembly_options_, sink_, nodes);
    AssembledStatement s;
    while (!assembler.done()) {
        if (assembler.assemble_statement(s) == 0) process_statement(s);
    }
    const bool had_statements = !nodes.empty();
    if (!end_seen) synthesize_end(assembler);
    if (unit_.kind == 1) {
        for (const driver::UnitEntry* u = unit_list; u && u != &unit_; u = u->next) {
            if (u->kind == 1) {
                at_unit_start(1373, !had_statements);
                break;
            }
        }
    }
}

}  // namespace rzq::scan

namespace rzq::driver {

namespace {

// Messages go to the unit's queue through the diagnostic services.
class QueueSink : public scan::Fe1Sink {
public:
    void listing_line(const std::string& line) override {
        std::string buffer = line;
        write_listing_line(buffer.data(), buffer.size());
    }
    void fe1_message(const scan::Fe1Message& m) override {
        const char* insert = m.insert.empty() ? nullptr : permanent_string(m.insert.c_str());
        const int count = insert ? 1 : 0;
        if (m.statement) {
            front::issue_diagnostic(m.number, &m.statement->position, nullptr, m.line, m.column, count,
                                    front::kInsert1Text, insert, nullptr, nullptr);
        } else if (m.file) {
            front::PositionRecord at{nullptr, 0, {0, 0, 0}, m.line};
            front::issue_diagnostic(m.number, &at, m.file, 0, 0, count, front::kInsert1Text, insert,
                                    nullptr, nullptr);
        } else {
            DiagnosticRecord d{};
            d.number = static_cast<std::uint16_t>(m.number);
            d.insert_count = static_cast<std::uint16_t>(count);
            d.inserts[0] = insert;
            queue_unit_message(d);
        }
    }
};

}  // namespace

void fe1_run() {
    UnitEntry* unit = ctx().current_unit;
    if (!unit) return;
    const char* name = ctx().source_name ? ctx().source_name : "";
    QueueSink sink;
    auto fe1 = std::make_unique<scan::Fe1Unit>(*unit, unit->options,
                                               scan::file_name_record(name, std::strlen(name)), sink);
    fe1->unit_list = ctx().unit_list;
    fe1->run();
}

}  // namespace rzq::driver
