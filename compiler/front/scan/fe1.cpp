#include "front/scan/fe1.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/listing.h"
#include "front/const/constant_nodes.h"
#include "front/scan/lines.h"
#include "front/const/diagnostic_api.h"
#include "front/scan/declaration_handlers.h"
#include "front/scan/directive_handlers.h"
#include "front/scan/fe1_start.h"
#include "front/scan/names.h"
#include "front/scan/type_records.h"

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
    assembly_options_.backslash_escapes = backslash_escapes_on(options);
    assembly_options_.source_listing = options.source_listing != 0;
    lexer_options_.keep_case = options.a_U != 0;
    lexer_options_.standard_check = standard;
    lexer_options_.free_form = free_form;
    lexer_options_.escapes = backslash_escapes_on(options);
    lexer_options_.multibyte = options.multibyte != 0;
    lexer_options_.language_level = options.language_level;
    references.cross_reference = options.xref != 0;
    assembly_options_.ocl_lines = options.ocl_lines != 0;
    nodes.use_arena(&permanent_);
}

void Fe1Unit::lexer_message(int number, int offset, const char* insert) {
    if (!current_ || !current_->node) return;
    TokenPlace place = token_position(*current_, offset);
    sink_.fe1_message({number, current_->node, current_->node->position.file,
                       place.line ? place.line->line : 0, place.column, insert ? insert : ""});
}

int Fe1Unit::kind_constant(const char* name, std::uint32_t length, int offset, std::int64_t* value) {
    il::Var* found = nullptr;
    const int status = find_kind_constant(scopes.scope, name, length, value, &found);
    if (found) note_reference_once(references, found, offset);
    return status;
}

void* Fe1Unit::defined_operator(const char* name, std::uint32_t length) {
    return find_defined_operator(scopes.scope, name, length);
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

void Fe1Unit::report_at_statement(int number, const il::Spl* name) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    const StatementNode* n = current_->node;
    sink_.fe1_message({number, n, n->position.file, n->position.head.line, 0, written_name(name)});
}

StatementItem* Fe1Unit::append_statement_item(StatementItem** out, std::uint8_t code, std::size_t size) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    if (size < sizeof(StatementItem)) size = sizeof(StatementItem);
    auto* item = static_cast<StatementItem*>(items_.raw(size));
    item->kind = kStatementItemKind;
    item->code = code;
    item->statement = current_->node;
    // The tail is the scope state's: after a contained scope the host's
    // items go on from the host's own tail.
    FrameFields& state = scopes.state;
    if (state.item_tail) state.item_tail->next = item;
    else first_item = item;
    state.item_tail = item;
    for (const auto& [label, info] : labels_before_item_)
        if (info == scopes.info && !label->first_statement) label->first_statement = item;
    labels_before_item_.clear();
    if (UnitInfo* info = scopes.info) {
        if (!info->first_item) info->first_item = item;
        info->last_item = item;
    }
    if (state.capture_target && code == current_->node->code && code != code::kOpenMp) {
        *state.capture_target = item;
        state.capture_target = nullptr;
        state.flags &= static_cast<std::uint16_t>(~frame::kCapture);
    }
    if (out) *out = item;
    return item;
}

void Fe1Unit::start_lexer(const AssembledStatement& statement) {
    current_ = &statement;
    references.statement = statement.node;
    lexer.set_names(this);
    lexer.start(statement.text.data(), static_cast<int>(statement.text.size()), lexer_options_, this);
}

void Fe1Unit::begin_label_position(il::Oud* label) {
    if (label) labels_before_item_.emplace_back(label, scopes.info);
}

// Label items live in the scope area.
LabelItem* Fe1Unit::new_label_item() {
    return new (scope_area_.raw(sizeof(LabelItem))) LabelItem{};
}

LabelItem* Fe1Unit::add_label_item(LabelItem** out, std::uint8_t mode) {
    LabelItem* item = new_label_item();
    item->flags = 0x83;
    item->mode = mode;
    item->statement = current_ ? current_->node : nullptr;
    std::int32_t& counter = front::label_counter();
    item->number = static_cast<std::uint32_t>(counter);
    if (mode == 1) {
        // The label record needs the compile unit's work area.
        if (constants_available()) {
            front::make_label(&item->label_record, 0);
            scopes.state.label = item->label_record;
            label_items_from_ = scopes.state.item_tail;
            begin_label_position(item->label_record);
        }
    } else {
        FormatRecord* f = permanent_.make<FormatRecord>(il::kind::kFnd);
        f->number = static_cast<std::uint32_t>(counter++);
        f->statement = item->statement;
        if (formats_tail) formats_tail->next = f;
        else formats = f;
        formats_tail = f;
        item->format = f;
    }
    if (label_index->tail) label_index->tail->next = item;
    else labels = item;
    label_index->tail = item;
    if (out) *out = item;
    return item;
}

void Fe1Unit::enter_statement_label(StatementNode& node, std::uint32_t number, std::uint8_t label_kind) {
    LabelItem* item = nullptr;
    if (define_or_reference_label(&item, number, false, label_kind, 0, 0) != 0 || !item) {
        labelled_ = false;
        // FE2 and FE3 still find the FORMAT by its position.
        if (node.code == code::kFormat) add_label_item(nullptr, 2);
        return;
    }
    labelled_ = true;
    statement_label_ = item;
    // A statement inside a WHERE or FORALL construct ends no DO loop.
    if (where_depth_ > 0) item->flags |= kLabelInWhere;
    if (forall_depth_ > 0) item->flags |= kLabelInForall;
    if (where_depth_ > 0 || forall_depth_ > 0) item->flags &= static_cast<std::uint16_t>(~kLabelEndsDo);
    label_ends_do_ = (item->flags & kLabelEndsDo) != 0;
    (void)node;
}

void Fe1Unit::process_statement_label(StatementNode& node) {
    labelled_ = false;
    label_ends_do_ = false;
    label_deferred_ = false;
    statement_label_ = nullptr;
    if (!node.initial || !(node.initial->flags & kRecLabelled)) return;
    std::uint8_t mode;
    if (node.executable) {
        const std::uint8_t kind = scope_kind();
        if (kind == 2 || kind == 7 || unit_state == kInInterfaceBlock || unit_state == kInInterfaceBody) {
            mode = 3;
        } else if (node.code == code::kAssignment && !executable_started()) {
            // Entered once the statement-function decision is made.
            labelled_ = true;
            label_deferred_ = true;
            deferred_label_ = node.label;
            return;
        } else {
            mode = 1;
        }
    } else {
        mode = node.code == code::kFormat ? 2 : 3;
    }
    enter_statement_label(node, node.label, mode);
}

// Step of a labelled statement whose label ends DO loops: the statements that
// cannot end a loop give way to an empty statement the loop ends on.
bool Fe1Unit::single_statement_form(const StatementNode& node) const {
    if (!node.initial) return false;
    const LineRecord* next = node.initial->next;
    for (int seen = 0; next; next = next->next) {
        if (next->kind != kLineInitial) continue;
        if (next->flags & kRecAction) return true;
        if (seen++ > 0 || next->code != node.code) return false;
    }
    return false;
}

void Fe1Unit::end_labelled_loops(AssembledStatement& s) {
    StatementNode& node = *s.node;
    const std::uint8_t c = node.code;
    bool cannot_end = c == 3 || c == 5 || c == 6 || (c >= 8 && c <= 14) || (c >= 17 && c <= 20) ||
                      c == 22 || c == 29 || c == 30 || c == 32;
    if ((c == code::kWhere || c == code::kForall) && !single_statement_form(node)) cannot_end = true;
    if (!cannot_end) return;
    report_at_statement(1325);
    if (c == code::kEnd) return;
    node.code = 0;
    append_statement_item(nullptr, 0, 0);
}

// A FUNCTION statement that is its scope's first: its prefix may name
// types that only the USE statements make known.
void Fe1Unit::note_deferred_header(const StatementNode& node) {
    const bool first = unit_state == kUnitStart ? !had_first_statement_ : first_in_scope_;
    had_first_statement_ = true;
    if (node.code != code::kFunction || !first) return;
    if (unit_state == kUnitStart || unit_state == kInModuleProcedure ||
        unit_state == kInInternalProcedure || unit_state == kInInterfaceBody)
        deferred_header = node.initial;
}

// The first statement that is no USE, header or listing directive ends the
// USE part: the USE statements are associated, then a deferred FUNCTION
// prefix is parsed.
void Fe1Unit::end_use_part(AssembledStatement& s) {
    const std::uint8_t c = s.node->code;
    if (!use_part_ended_) {
        if (s.node->executable) {
            use_part_ended_ = true;
        } else if (c == code::kUse || c == code::kFunction || c == code::kSubroutine ||
                   c == code::kProgram || c == code::kModule || c == code::kBlockData ||
                   (c >= 121 && c <= 123)) {
            return;
        }
        use_part_ended_ = true;
    }
    if (scopes.state.flags & frame::kUseAssociated) return;
    set_state_flag(frame::kUseAssociated, true);
    use_part_closed_at = s.node;
    use_statement();
    if (deferred_header) {
        const int saved = lexer.position();
        parse_deferred_function_prefix();
        deferred_header = nullptr;
        start_lexer(s);
        lexer.set_position(saved);
    }
}

// name ( [name {, name}] ) = : the form of a statement-function definition.
bool Fe1Unit::statement_function_form() {
    lexer.next_token();
    if (lexer.token_class != tok::kName || lexer.op != opc::kLeftParen) return false;
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        while (lexer.token_class == tok::kName && lexer.op == opc::kComma) lexer.next_token();
        if (lexer.token_class != tok::kName || lexer.op != opc::kRightParen) return false;
    } else if (lexer.token_class != tok::kNone || lexer.op != opc::kRightParen) {
        return false;
    }
    lexer.next_token();
    return lexer.token_class == tok::kNone && lexer.op == opc::kAssign;
}

// The innermost entry of the name with an object (a variable's only, when
// vars_only), in the scope or its hosts.
const ScopeEntry* Fe1Unit::visible_entry(const char* name, std::uint32_t length, bool vars_only) const {
    const std::uint32_t bucket = hash_name(name, length);
    for (const il::Pud* u = scopes.scope; u; u = u->parent) {
        const ScopeTable* table = u->info ? u->info->scope_table : nullptr;
        if (!table) continue;
        for (const ScopeEntry* e = table->buckets[bucket]; e; e = e->next) {
            if (!name_equals(e->name, name, length) || !e->object) continue;
            if (vars_only && record_kind(e->object) != il::kind::kVar) continue;
            return e;
        }
    }
    return nullptr;
}

// Whether the first entity of the name in the scope and its hosts is an array.
bool Fe1Unit::names_an_array(const char* name, std::uint32_t length) const {
    const ScopeEntry* e = visible_entry(name, length, true);
    return e && (static_cast<const il::Var*>(e->object)->shape_flags & kShapeArray) != 0;
}

// Fixed form, before the first executable statement: PARAMETERN = 5 is the
// PARAMETER statement of N unless PARAMETERN is a name already known.
bool Fe1Unit::glued_parameter_form() {
    if (lexer_options_.free_form) return false;
    lexer.next_token();
    bool glued = lexer.token_class == tok::kName && lexer.op == opc::kAssign && lexer.length > 9 &&
                 !visible_entry(lexer.token, lexer.length, false);
    if (glued && lexer_options_.keep_case) lexer.fold_token_case();
    glued = glued && std::memcmp(lexer.token, "PARAMETER", 9) == 0 && lexer.token[9] >= 'A' && lexer.token[9] <= 'Z';
    lexer.rewind();
    return glued;
}

void Fe1Unit::refine_statement_code(AssembledStatement& s, bool& retry) {
    StatementNode& node = *s.node;
    lexer.sw.no_complex = true;
    lexer.sw.no_hollerith = true;
    lexer.sw.integer_only = true;
    if (node.code == code::kAssignment && open_enum_) {
        // ENUMERATOR X = 3 inside an ENUM block is no assignment to ENUMERATORX.
        lexer.next_token();
        if (lexer.token_class == tok::kName && lexer_options_.keep_case) lexer.fold_token_case();
        if (lexer.token_class == tok::kName && lexer.op == opc::kAssign && lexer.length > 10 &&
            std::memcmp(lexer.token, "ENUMERATOR", 10) == 0) {
            node.code = code::kEnumerator;
            node.executable = false;
            return;
        }
        lexer.rewind();
    }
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
    } else if (node.code == code::kAssignment && !executable_started()) {
        const UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr;
        const bool use_to_come = !(scopes.state.flags & frame::kUseAssociated) && info && info->pending_use;
        if (use_to_come) {
            // Decided again once the USE statements are associated.
            node.code = code::kStatementFunction;
            node.executable = false;
            retry = false;
        } else if (glued_parameter_form()) {
            node.code = code::kParameter;
            node.executable = false;
        } else if (statement_function_form()) {
            lexer.rewind();
            lexer.next_token();
            lexer.hash_token_name();
            if (!names_an_array(lexer.token, lexer.length)) {
                node.code = code::kStatementFunction;
                node.executable = false;
            }
        }
    }
    // A label held back for the statement-function decision is entered now.
    if ((node.code == code::kAssignment || node.code == code::kStatementFunction ||
         node.code == code::kParameter) && label_deferred_) {
        label_deferred_ = false;
        enter_statement_label(node, deferred_label_, node.code == code::kAssignment ? 1 : 3);
    }
    lexer.sw = LexerSwitches{};
}

void Fe1Unit::process_statement(AssembledStatement& s) {
    join_action_node();
    start_lexer(s);
    if (s.node->code == code::kUnclassified && take_misspelt_end(s)) {
        sink_.fe1_message({1302, s.node, s.node->position.file, s.node->position.head.line, 0, ""});
        start_lexer(s);
    }
    statement_calling_convention = scopes.default_calling_convention;
    const std::uint8_t c = s.node->code;
    scopes.check.statement = s.node;
    // A procedure header in the body of a module, main program or external
    // procedure: the CONTAINS it lacks is taken as there, as FE0 took it.
    if ((c == code::kFunction || c == code::kSubroutine) && unit_state == kInUnit && s.node->initial &&
        (s.node->initial->flags_byte & kByteImpliedContains) && nesting_.empty() && !in_derived_type()) {
        sink_.fe1_message({1193, s.node, s.node->position.file, s.node->position.head.line, 0,
                           c == code::kFunction ? "FUNCTION" : "SUBROUTINE"});
        implied_contains = contains_was_implied = true;
        declaration_handlers().statement(*this, code::kContains);
        implied_contains = false;
        start_lexer(s);
    }
    // A header in a contained procedure taken as a subroutine ends it, as
    // FE0 took it.
    if ((c == code::kFunction || c == code::kSubroutine) && assumed_procedure && scopes.scope == assumed_procedure &&
        (unit_state == kInModuleProcedure || unit_state == kInInternalProcedure)) {
        implied_end = true;
        declaration_handlers().statement(*this, code::kEnd);
        implied_end = false;
        assumed_procedure = nullptr;
        start_lexer(s);
    }
    if (il::Pud* scope = scopes.scope) {
        scope->last_statement = s.node;
        if (unit_state == kUnitStart && !scope->first_statement) scope->first_statement = s.node;
    }
    start_contained(c);
    follow_definitions(c);
    note_deferred_header(*s.node);
    process_statement_label(*s.node);
    for (;;) {
        bool retry = true;
        lexer.suppress = true;
        const std::uint8_t now = s.node->code;
        if (now == code::kAssignment || now == code::kGoto || now == code::kDo) {
            refine_statement_code(s, retry);
            lexer.rewind();
        }
        lexer.suppress = false;
        if (s.node->code == code::kUnclassified) {
            sink_.fe1_message({1302, s.node, s.node->position.file, s.node->position.head.line, 0, ""});
            omp_atomic_pending_ = false;   // the statement an ATOMIC directive waits for
            if (first_in_scope_ && unit_state == kInInterfaceBody) {
                set_default_unit_kind();
                reject(1271, *s.node);
            } else if (first_in_scope_ && (unit_state == kInModuleProcedure || unit_state == kInInternalProcedure)) {
                set_default_unit_kind();
                assumed_procedure = scopes.scope;
                reject(1313, *s.node);
            }
            break;
        }
        const std::uint8_t kind = scope_kind();
        bool generate = false;
        if (s.node->executable && kind != 2 && kind != 7 && unit_state != kInInterfaceBody) {
            ++executable_count;
            ++scopes.state.executable_count;
            generate = !executable_started() || label_next;
            if (generate) label_next = false;
        }
        if (check_statement_order(s) != 0) break;
        if (labelled_ && label_ends_do_) end_labelled_loops(s);
        else if (generate) add_label_item(nullptr, 1);
        unit_start_processing(*s.node);
        end_use_part(s);
        if (!retry) {
            // Now an assignment or a statement function by the associated names.
            s.node->code = code::kAssignment;
            s.node->executable = true;
            continue;
        }
        dispatch_statement(s);
        if (statement_local_.area() && renews_statement_local_area(s.node->code)) renew_statement_local_area();
        // CONTINUE and END DO close their loops themselves.
        const std::uint8_t done = s.node->code;
        if (labelled_ && label_ends_do_ && done != 0 && done != code::kContinue && done != code::kEndDo &&
            done != code::kEnd)
            close_labelled_loops();
        label_ends_do_ = false;
        break;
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

void Fe1Unit::synthesize_end(StatementAssembler& assembler, bool report) {
    const StatementNode* first = nodes.empty() ? nullptr : &nodes.front();
    StatementNode* n = &nodes.emplace_back();
    n->position.head.kind = il::kind::kSib;
    n->position.file = assembler.file();
    n->position.statement_number = 1;
    n->code = code::kEnd;
    n->executable = true;
    if (StatementNode* last = assembler.last_node()) {
        last->next = n;
        n->position.head.line = last->position.head.line;
    }
    if (report && (!first || !contains_was_implied ||
                   (unit_state != kAfterContains && unit_state != kAfterModuleContains)))
        at_unit_start(1026, first == nullptr);
    if (!first) n->position.head.line = unit_start_line_;
    // The END of the innermost open scope: a contained procedure's first.
    std::uint8_t kind = !nesting_.empty() && scopes.scope ? scopes.scope->unit_kind
                        : unit_.scope                     ? unit_.scope->kind
                                                          : unit_.kind;
    const char* text = (kind == 3 || kind == 9) ? "ENDFUNCTION"
                     : (kind == 4 || kind == 8) ? "ENDSUBROUTINE" : "END";
    AssembledStatement s;
    s.node = n;
    s.text = text;
    s.pieces.push_back({nullptr, 0, static_cast<int>(s.text.size())});
    process_statement(s);
}

void Fe1Unit::skip_unit_body(StatementAssembler& assembler) {
    AssembledStatement first;
    while (!assembler.done() && assembler.assemble_statement(first) != 0) {
    }
    std::uint8_t kind = 5;
    if (first.node) {
        const std::uint8_t c = first.node->code;
        current_ = &first;
        if (c == code::kBlockData) {
            reject(1130, *first.node, "BLOCKDATA");
            kind = 2;
        } else if (c == code::kFunction) {
            reject(1130, *first.node, "FUNCTION");
        } else if (c == code::kSubroutine) {
            reject(1130, *first.node, "SUBROUTINE");
        } else {
            reject(1302, *first.node);
        }
        current_ = nullptr;
    }
    if (scopes.scope) scopes.scope->unit_kind = kind;
    StatementNode* n = &nodes.emplace_back();
    n->position.head.kind = il::kind::kSib;
    n->position.file = assembler.file();
    n->position.statement_number = 1;
    n->code = code::kEnd;
    n->executable = true;
    if (StatementNode* last = assembler.last_node()) {
        last->next = n;
        n->position.head.line = last->position.head.line;
    }
    AssembledStatement s;
    s.node = n;
    s.text = "END";
    process_statement(s);
    end_seen = true;
}

void Fe1Unit::symbol_message(int number, const il::Spl* insert, bool at_token) {
    if (!current_ || !current_->node) return;
    const StatementNode* n = current_->node;
    int line = n->position.head.line, column = 0;
    if (at_token && lexer.token_start >= 0) {
        TokenPlace place = token_position(*current_, lexer.token_start);
        if (place.line) line = place.line->line;
        column = place.column;
    }
    sink_.fe1_message({number, n, n->position.file, line, column, written_name(insert)});
}

void Fe1Unit::use_work_areas() {
    driver::CompilerContext& c = driver::ctx();
    permanent_ = RecordArena(c.areas[kFe1PermanentArea]);
    items_ = RecordArena(c.areas[kFe1ItemArea]);
    scope_area_ = RecordArena(c.areas[kFe1ScopeArea]);
    statement_local_ = RecordArena(c.areas[kFe1StatementLocalArea]);
    expressions_ = RecordArena(c.areas[kFe1ExpressionArea]);
}

void Fe1Unit::open_unit_scope() {
    if (!types_ready) setup_standard_types(types, permanent_, false, false, true);
    scopes.scope_area = &scope_area_;
    scopes.permanent = &permanent_;
    scopes.items = &items_;
    scopes.statement_local = &statement_local_;
    scopes.lexer = &lexer;
    scopes.types = &types;
    scopes.check.sink = this;
    references.area = &permanent_;
    scopes.options.keep_case = options_.a_U != 0;
    scopes.options.promote_single = options_.double_switch != 0;
    scopes.options.promote_double = options_.quad_switch != 0;
    scopes.unit_state = kUnitStart;
    scope_nodes_.clear();
    if (!unit_.scope) return;
    il::Pud* u = make_unit_scope(scopes, *unit_.scope);
    u->info->top_unit = u;
    if (compile_unit) chain_compile_unit(*compile_unit, *u);
    scopes.check.top_unit = u;
    if (unit_.name_record) {
        declare_unit_name(scopes, *u, *unit_.name_record);
    } else {
        u->name = nullptr;
        u->info->name = nullptr;
    }
    scope_nodes_.push_back(unit_.scope);
}

void Fe1Unit::set_state_flag(std::uint16_t flag, bool on) {
    if (on) scopes.state.flags |= flag;
    else scopes.state.flags &= static_cast<std::uint16_t>(~flag);
}

// A contained procedure or interface body: the next node FE0 left under the
// innermost open scope's node. Without one the fields start afresh as a
// host frame leaves them.
bool Fe1Unit::open_nested_scope(bool interface_body) {
    UnitScopeNode* host = scope_nodes_.empty() ? nullptr : scope_nodes_.back();
    UnitScopeNode* node = nullptr;
    if (host) {
        scopes.unit_state = interface_body ? 7 : 5;
        node = next_unit_node(host, host->interface_bodies, scopes.unit_state, &taken_nodes_);
    }
    scope_nodes_.push_back(node);
    if (node) {
        open_contained_scope(scopes, *node);
        return true;
    }
    scopes.state = fields_of_new_scope(scopes.state, 0);
    return false;
}

void Fe1Unit::close_nested_scope(const Nesting& closed) {
    if (closed.framed) {
        pop_host_frame(scopes);
    } else {
        scopes.state = closed.saved;
        scopes.state.type_keyword = 0;
        scopes.state.declaration_state = 2;
        scopes.state.result_state = 0;
        scopes.state.open_derived_type = nullptr;
        scopes.state.early_scope = false;
    }
    if (scope_nodes_.size() >= 2) scope_nodes_.pop_back();
}

// Messages of the end-of-unit pass: at the entity's statement, else at the
// unit's last one (its END).
void Fe1Unit::unit_pass_message(int number, const il::Spl* entity, const il::Spl* type,
                                const StatementNode* at) {
    if (!at && !nodes.empty()) at = &nodes.back();
    if (!at) return;
    sink_.fe1_message({number, at, at->position.file, at->position.head.line, 0, written_name(entity),
                       written_name(type)});
}

// A module's end: the end-of-unit pass, whose procedure reference records
// serve the module file only; then the module procedures of its public
// operator interfaces lose their private mark.
void Fe1Unit::end_module() {
    il::Pud* module = scopes.scope;
    if (!module) return;
    UnitInfo* info = module->info;
    ProcedureName* head = info ? info->procedure_references : nullptr;
    end_of_unit_pass(scopes, *module, options_.a_p != 0);
    // A module with serious errors writes no file, and an older file of its
    // name goes at the end of the compile: no user reads a stale one.
    if (driver::g_context && driver::ctx().unit_level < 12) module_file_write(*module);
    else if (driver::g_context) module_file_record(*module);
    if (info) info->procedure_references = head;
    if (unit_.compiled) return;
    for (auto* g = static_cast<GenericBlock*>(module->defined_operators); g; g = g->next) {
        if (g->kind != kGenericBlockKind || (g->flags & (kGenericName | kGenericPrivate))) continue;
        for (Der* cell = g->first; cell; cell = cell->next) {
            auto* u = static_cast<il::Pud*>(cell->object);
            if (!u || (u->unit_kind != 8 && u->unit_kind != 9)) continue;
            auto* sed = u->info ? static_cast<il::Sed*>(u->info->procedure_record) : nullptr;
            if (sed) sed->flags = static_cast<std::uint8_t>(sed->flags & ~kProcedurePrivate);
            else u->flags = static_cast<std::uint8_t>(u->flags & ~kUnitPrivate);
        }
    }
}

void Fe1Unit::run() {
    open_unit_scope();
    StatementAssembler assembler(unit_.statements, source_, assembly_options_, sink_, nodes);
    assembler.set_directives(this);
    AssembledStatement s;
    if (skip_body && (unit_.kind == 2 || unit_.kind == 5 || unit_.kind == 6)) {
        skip_unit_body(assembler);
        chain_statements();
        return;
    }
    while (!assembler.done()) {
        if (assembler.assemble_statement(s) == 0) process_statement(s);
    }
    const bool had_statements = !nodes.empty();
    // One END for each scope left open, with one 1026.
    for (std::size_t ends = 0, most = nesting_.size() + 1; !end_seen && ends < most; ++ends)
        synthesize_end(assembler, ends == 0);
    end_seen = true;
    chain_statements();
    if (unit_.kind == 7) end_module();
    resolve_reference_callees();
    // FE2's inline selection walks the group's calls.
    if (compile_unit && compile_unit->phase_record) compile_unit->phase_record->procedure_references = procedure_references;
    // A unit whose first statement is unclassified (1302) is no main program
    // that 1373 counts: its header is likely misspelt.
    if (unit_.kind == 1 && !unit_.unknown_header) {
        for (const driver::UnitEntry* u = unit_list; u && u != &unit_; u = u->next) {
            if (u->kind == 1 && !u->unknown_header) {
                at_unit_start(1373, !had_statements);
                break;
            }
        }
    }
}

void Fe1Unit::chain_statements() {
    if (!compile_unit || nodes.empty()) return;
    StatementNode* first = &nodes.front();
    if (compile_unit->last_statement) compile_unit->last_statement->next = first;
    else compile_unit->first_statement = first;
    compile_unit->last_statement = &nodes.back();
}

std::uint8_t Fe1Unit::unit_entry_kind() const { return unit_.kind; }

IdentRecord* Fe1Unit::idents() const { return compile_unit ? compile_unit->idents : own_idents_; }

void Fe1Unit::record_ident_line(const LineRecord& line) {
    // The text after the '#': "ident" and the character constant.
    const int length = line.text_length > 0 ? line.text_length : 0;
    int start = 0;
    while (start < length && (line.text()[start] == ' ' || line.text()[start] == '\t')) ++start;
    if (start < length && line.text()[start] == '#') ++start;
    AssembledStatement text;
    text.text.assign(line.text() + start, static_cast<std::size_t>(length - start));
    text.pieces.push_back({&line, 0, length - start, start});
    const AssembledStatement* saved = current_;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    start_lexer(text);
    lexer.next_token();
    lexer.next_token();
    if (lexer.token_class != tok::kCharacter) driver::report_fatal_error(101, 1999);
    const std::uint32_t kept = lexer.length < static_cast<std::uint32_t>(Lexer::kTokenLimit)
                                   ? lexer.length
                                   : static_cast<std::uint32_t>(Lexer::kTokenLimit);
    auto* r = permanent_.make<IdentRecord>(il::kind::kGpl);
    r->text = make_name(permanent_, lexer.written, lexer.written, kept, true);
    IdentRecord*& head = compile_unit ? compile_unit->idents : own_idents_;
    r->next = head;
    head = r;
    lexer.suppress = quiet;
    current_ = saved;
}

bool Fe1Unit::open_early_scope(const LineRecord& line, const front::FileNameRecord* file) {
    if (scopes.state.early_scope) return true;
    const bool body = unit_state == kInInterfaceBlock;
    UnitScopeNode* host = scope_nodes_.empty() ? nullptr : scope_nodes_.back();
    if (!host || !next_unit_node(host, host->interface_bodies, body ? kInInterfaceBlock : kAfterContains, &taken_nodes_))
        return false;
    push_contained_scope(body);
    scopes.state.early_scope = true;
    early_line_ = &line;
    early_file_ = file;
    return true;
}

// The handlers read the line through the lexer, with the executable flag
// cleared; the current statement stays.
void Fe1Unit::optimisation_line(const AssembledStatement& text, const LineRecord& line,
                                const front::FileNameRecord* file) {
    const AssembledStatement* saved = current_;
    scopes.check.executable = false;
    start_lexer(text);
    const int number = fe1_ocl_line(*this, text.pieces.front(), line, file, saved ? saved->node : nullptr);
    if (number)
        sink_.fe1_message({number, saved ? saved->node : nullptr, file, line.line, 0, ""});
    current_ = saved;
}

void Fe1Unit::pragma_line(const AssembledStatement& text, const LineRecord& line,
                          const front::FileNameRecord* file) {
    const AssembledStatement* saved = current_;
    scopes.check.executable = false;
    start_lexer(text);
    // The line may stand before any statement: its message names the line.
    const int number = fe1_pragma_line(*this, line, file, [](Fe1Unit& fe1, ReferenceNode& node) {
        return fe1.procedure_name_record(node);
    });
    if (number)
        sink_.fe1_message({number, saved ? saved->node : nullptr, file, line.line, 0, ""});
    current_ = saved;
}

void Fe1Unit::nca_line(const AssembledStatement& text, const LineRecord& line,
                       const front::FileNameRecord* file) {
    const AssembledStatement* saved = current_;
    scopes.check.executable = false;
    start_lexer(text);
    fe1_nca_line(*this, line, file);
    current_ = saved;
}

bool Fe1Unit::in_derived_type() const {
    for (const Definition& d : definitions_)
        if (d.code == code::kTypeDefinition) return true;
    return false;
}

// A derived-type definition outside STRUCTURE nesting, and a STRUCTURE
// outside a derived-type definition, are defined in unit information of
// their own (a STRUCTURE's shares the scope's implicit table); the END TYPE
// and END STRUCTURE statements give the scope's back.
void Fe1Unit::follow_definitions(std::uint8_t c) {
    if (c == code::kTypeDefinition || c == code::kStructure) {
        const bool structure = c == code::kStructure;
        const bool own = structure ? !in_derived_type() : !in_derived_type() && definitions_.empty();
        Definition d{c, scopes.info, own};
        if (own) {
            auto* info = items_.make<UnitInfo>(kUnitInfoKind);
            info->top_unit = static_cast<il::Pud*>(const_cast<void*>(scopes.check.top_unit));
            if (const UnitInfo* outer = scopes.info) {
                info->address_sizes = outer->address_sizes;
                info->phase_record = outer->phase_record;
                if (structure) info->implicit = outer->implicit;
            }
            scopes.info = info;
        }
        definitions_.push_back(d);
    } else if ((c == code::kEndType || c == code::kEndStructure) && !definitions_.empty()) {
        const std::uint8_t opened = c == code::kEndType ? code::kTypeDefinition : code::kStructure;
        if (definitions_.back().code != opened) return;
        if (definitions_.back().own) scopes.info = definitions_.back().outer;
        definitions_.pop_back();
    } else if (c == code::kEnd || c == code::kContains) {
        drop_definitions();
    }
}

void Fe1Unit::drop_definitions() {
    if (definitions_.empty()) return;
    for (const Definition& d : definitions_)
        if (d.own) {
            scopes.info = d.outer;
            break;
        }
    definitions_.clear();
}

namespace {

// Messages go to the unit's queue through the diagnostic services.
class QueueSink : public Fe1Sink {
public:
    void listing_line(const std::string& line) override {
        std::string buffer = line;
        driver::write_listing_line(buffer.data(), buffer.size());
    }
    void fe1_message(const Fe1Message& m) override {
        const char* insert = m.insert.empty() ? nullptr : driver::permanent_string(m.insert.c_str());
        const char* insert2 = m.insert2.empty() ? nullptr : driver::permanent_string(m.insert2.c_str());
        // A second insert stands in its place even after an empty first one.
        const int count = insert2 ? 2 : insert ? 1 : 0;
        if (insert2 && !insert) insert = driver::permanent_string("");
        const std::uint32_t forms = count == 2 ? (front::kInsert1Text | front::kInsert2Text) : front::kInsert1Text;
        if (m.statement) {
            front::issue_diagnostic(m.number, &m.statement->position, nullptr, m.line, m.column, count,
                                    forms, insert, insert2, nullptr);
        } else if (m.file) {
            front::PositionRecord at{nullptr, 0, 0, {0, 0}, m.line};
            front::issue_diagnostic(m.number, &at, m.file, 0, 0, count, forms, insert, insert2,
                                    nullptr);
        } else {
            driver::DiagnosticRecord d{};
            d.number = static_cast<std::uint16_t>(m.number);
            d.insert_count = static_cast<std::uint16_t>(count);
            d.inserts[0] = insert;
            d.inserts[1] = insert2;
            driver::queue_unit_message(d);
        }
    }
};

}  // namespace

// FE1: its work areas and the compile unit's records, the run's address
// mode, calling convention and standard types; the unit; then the type chain
// and the areas closed.
void fe1_run() {
    driver::CompilerContext& c = driver::ctx();
    driver::UnitEntry* unit = c.current_unit;
    if (!unit) return;
    open_fe1_areas();
    FrontCompileUnit* cu = start_compile_unit();
    const driver::OptionBlock& options = c.current_options ? *c.current_options : unit->options;
    const bool managed = options.managed_target != 0;
    const AddressMode address = address_mode_of(options.address_mode);
    const std::uint8_t convention =
        default_calling_convention(c.calling_convention_override, managed, options.calling_convention);
    QueueSink sink;
    auto fe1 = std::make_unique<Fe1Unit>(*unit, unit->options, file_name_record(
                                             cu->source_name->text(), cu->source_name->length),
                                         sink);
    fe1->use_work_areas();
    const bool extra_kinds =
        managed || c.ffe_switches[std::strchr(driver::kFfeLetters, 'u') - driver::kFfeLetters] != 0;
    setup_standard_types(fe1->types, fe1->permanent_area(), address.mode == 2, extra_kinds, true);
    fe1->types_ready = true;
    fe1->compile_unit = cu;
    fe1->unit_list = c.unit_list;
    fe1->skip_body = c.ffe_switches[std::strchr(driver::kFfeLetters, 'e') - driver::kFfeLetters] != 0;
    ScopeContext& scopes = fe1->scopes;
    scopes.use_context = true;
    scopes.unit_options = &unit->options;
    scopes.pass_sink = &fe1->pass_messages();
    scopes.managed = unit->options.managed_target != 0;
    scopes.address_mode = address.mode;
    scopes.address_integer_code = address.integer_code;
    scopes.default_calling_convention = convention;
    fe1->run();
    cu->types = extend_type_chain(fe1->types);
    // FE2 adds its references to FE1's (the records stay in the permanent area).
    front::unit_references() = fe1->references.unit_references;
    fe1.reset();
    close_fe1_areas();
}

}  // namespace rzq::scan
