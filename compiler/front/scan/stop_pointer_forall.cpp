// STOP and PAUSE, pointer assignment, and the FORALL statement and
// construct with END FORALL and the closing of FORALL constructs left open.
#include <string>

#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

constexpr std::size_t kStopDigitsKept = 5;
// No WHERE construct is closed by the closers a FORALL construct calls.
constexpr int kKeepOpen = 0x7fffffff;


}  // namespace

void Fe1Unit::fe1_stop_pause_statement(bool stop) {
    lexer.read_keyword_text(stop ? 4 : 5);
    const int keyword = lexer.token_start;
    if (pure_scope(scopes.scope)) {
        expression_message(1086, keyword, nullptr);
        return;
    }
    if (!stop) {
        if (options_.f95_deleted_check) expression_message(3800, keyword, nullptr);
        else if (options_.f90_obsolescent_check) expression_message(3900, keyword, nullptr);
    }
    auto* item = static_cast<StopItem*>(append_statement_item(nullptr, stop ? code::kStop : code::kPause,
                                                              sizeof(StopItem)));
    item->form = kStopNoOperand;
    if (stop) unreachable = true;
    const int saved = lexer.position();
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kEnd) return;
    if (lexer.token_class == tok::kInteger || lexer.token_class == tok::kName || lexer.token_class == tok::kCharacter)
        blank_after_keyword(saved);
    if (lexer.token_class == tok::kInteger) {
        std::string digits(lexer.token, lexer.length);
        if (digits.size() > kStopDigitsKept) {
            expression_message(1415, lexer.token_start, nullptr);
            digits.erase(0, digits.size() - kStopDigitsKept);
        }
        if (constants_available()) {
            std::string value(4, '\0');
            const auto n = static_cast<std::uint32_t>(digits.size());
            value[0] = static_cast<char>(n);
            value += digits;
            item->operand = front::make_constant(front::kCharacter, 0, value.data());
        }
        item->form = kStopDigits;
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
        return;
    }
    if (lexer.token_class == tok::kHollerith) expression_message(1417, lexer.token_start, nullptr);
    if (lexer.token_class != tok::kName && lexer.token_class != tok::kCharacter &&
        lexer.token_class != tok::kHollerith) {
        expression_message(1416, lexer.token_start, nullptr);
        return;
    }
    const int operand_at = lexer.token_start;
    lexer.set_position(saved);
    Dex* last = nullptr;
    Dex* expression = parse_expression(&last);
    if (!expression && !expression_failed_) expression_message(1416, operand_at, nullptr);
    if (!expression) return;
    if (expression != last || expression->form != 0) {
        expression_message(1416, operand_at, nullptr);
        return;
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->operand = expression;
    item->form = kStopCharacter;
}

void Fe1Unit::fe1_pointer_assignment_statement() {
    auto* item = static_cast<PointerAssignmentItem*>(append_statement_item(nullptr, code::kPointerAssignment,
                                                                           sizeof(PointerAssignmentItem)));
    Dex* end = nullptr;
    Dex* pointer = read_designator(&end);
    if (!pointer) {
        item->code = 0;
        return;
    }
    if (end->op != opc::kPointsTo) {
        expression_message(1186, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    for (Dex* n = pointer; n; n = n->next) {
        if (n->form == 0) {
            const auto* v = record_kind(n->operand) == il::kind::kVar ? static_cast<const il::Var*>(n->operand)
                                                                       : nullptr;
            const Attributes* d = v ? attributes_of(v) : nullptr;
            const bool managed_reference = options_.managed_target && d && (d->attributes & 0x1000);
            if (!v || (!(v->flags2 & kVar2Pointer) && !managed_reference)) {
                expression_message(1386, -1, nullptr);
                item->code = 0;
                return;
            }
            break;
        }
        if (n->form == 7) continue;
        if (n->form == 1 || n->form == 2 || n->form == 4) {
            // An element or section only on the managed target, as the last part.
            if (!options_.managed_target || n != end) {
                expression_message(1386, -1, nullptr);
                item->code = 0;
                return;
            }
            break;
        }
        driver::report_fatal_error(101, 1999);
    }
    end->op = opc::kEnd;
    item->pointer = pointer;
    Dex* target = parse_expression(nullptr);
    if (!target) {
        if (!expression_failed_) expression_message(1352, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (level_without_operand_) {
        expression_message(1352, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->target = target;
}

void Fe1Unit::clear_forall_indexes(ForallHeader* header) {
    for (ForallIndex* i = header ? header->indexes : nullptr; i; i = i->next)
        if (Attributes* d = i->variable ? attributes_of(i->variable) : nullptr) d->size_flags &= ~kSizeForallIndex;
}

// One bound of an index triplet: 1 the lower bound (ends at ':'), 2 the
// upper bound (',', ':' or ')'), 3 the stride (')' or ','); its last node
// gets the end code. Null after a message; lexer.op is the delimiter.
Dex* Fe1Unit::parse_forall_bound(int which) {
    Dex* last = nullptr;
    const int start = lexer.position();
    Dex* bound = parse_expression(&last);
    if (!bound && !expression_failed_) expression_message(2538, start, nullptr);
    if (!bound) return nullptr;
    if (level_without_operand_) {
        expression_message(2538, start, nullptr);
        return nullptr;
    }
    const std::uint8_t d = lexer.op;
    const bool fits = which == 1 ? d == opc::kColon
                      : which == 2 ? d == opc::kComma || d == opc::kColon || d == opc::kRightParen
                                   : d == opc::kRightParen || d == opc::kComma;
    if (!fits) {
        expression_message(which == 1 ? 1159 : 1116, lexer.operator_start, nullptr);
        return nullptr;
    }
    last->op = opc::kEnd;
    return bound;
}

void Fe1Unit::fe1_forall_statement() {
    branch_target();
    auto* item = static_cast<ForallItem*>(append_statement_item(nullptr, code::kForall, sizeof(ForallItem)));
    auto* header = items_.make<ForallHeader>(kForallHeaderKind);
    header->omp_depth = omp_depth_;
    item->header = header;
    item->block_depth = block_depth;
    auto reject = [&]() {
        item->code = 0;
        clear_forall_indexes(header);
    };
    StatementNode* node = current_->node;
    if (node->construct_name) {
        lexer.next_token();
        ScopeEntry* e = nullptr;
        if (declare_construct_name(&e, 0) != 0) return reject();
        header->construct_name = e->object;
    }
    lexer.read_keyword_text(6);
    const int keyword = lexer.token_start;
    const TokenPlace place = token_position(*current_, keyword);
    header->line = place.line;
    header->column = static_cast<std::uint16_t>(place.column);
    if (options_.f95_extension_check) expression_message(3600, keyword, nullptr);
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
        expression_message(1117, keyword, nullptr);
        return reject();
    }
    ForallIndex* last = nullptr;
    for (;;) {
        if (name_with_assignment_follows()) {
            lexer.next_token();
            auto* index = items_.make<ForallIndex>(kForallIndexKind);
            const TokenPlace at = token_position(*current_, lexer.token_start);
            index->line = at.line;
            index->column = at.column;
            const std::string written(lexer.token, lexer.length);
            const OmpVariableNode* noted = omp_references_mark();
            ScopeEntry* e = operand_entry(true);
            if (!e) return reject();
            if (record_kind(e->object) != il::kind::kVar) {
                expression_message(1643, lexer.token_start, written.c_str());
                return reject();
            }
            index->variable = static_cast<il::Var*>(e->object);
            omp_forget_reference(index->variable, noted);
            index->previous = last;
            if (last) last->next = index;
            else header->indexes = index;
            last = index;
            if (Attributes* d = attributes_of(index->variable)) d->size_flags |= kSizeForallIndex;
            if (!(index->lower = parse_forall_bound(1))) return reject();
            if (!(index->upper = parse_forall_bound(2))) return reject();
            if (lexer.op == opc::kColon) {
                if (!(index->stride = parse_forall_bound(3))) return reject();
            } else {
                Dex* one = make_expression_node(nullptr);
                one->op = opc::kEnd;
                if (constants_available()) {
                    const std::uint32_t v = 1;
                    one->operand = front::make_constant(front::kInteger4, 0, &v);
                }
                index->stride = one;
            }
            if (lexer.op == opc::kRightParen) break;
            continue;
        }
        if (!header->indexes) {
            lexer.suppress = true;
            const int saved = lexer.position();
            lexer.next_token();
            lexer.suppress = false;
            expression_message(1081, lexer.token_start, nullptr);
            lexer.set_position(saved);
            return reject();
        }
        Dex* end = nullptr;
        Dex* mask = parse_expression(&end);
        if (!mask && !expression_failed_) expression_message(1104, lexer.token_start, nullptr);
        if (!mask) return reject();
        if (lexer.op != opc::kRightParen) {
            expression_message(1034, lexer.operator_start, nullptr);
            return reject();
        }
        end->op = opc::kEnd;
        header->mask = mask;
        break;
    }
    // A FORALL statement's action follows as a split record of its own.
    const LineRecord* r = statement_action_records(unit_.statements, node->initial, options_.fixed_form != 0, &action_search_from_).last;
    if (!r) {
        lexer.next_token();
        if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
            expression_message(1121, lexer.token_start, nullptr);
            return reject();
        }
        item->enclosing = current_forall_;
        current_forall_ = item;
        ++forall_depth_;
        label_after_construct = true;
        return;
    }
    const std::uint8_t c = r->code;
    if (c != code::kAssignment && c != code::kPointerAssignment) {
        const int saved = lexer.position();
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        expression_message(1082, lexer.token_start, nullptr);
        lexer.set_position(saved);
        return reject();
    }
    StatementNode* copy = &nodes.emplace_back();
    *copy = *node;
    copy->code = c;
    copy->executable = (r->flags & kRecExecutable) != 0;
    copy->next = node->next;
    node->next = copy;
    action_node_ = copy;
    action_after_ = node;
    add_label_item(nullptr, 1);
    AssembledStatement s = *current_;
    s.node = copy;
    const AssembledStatement* outer = current_;
    current_ = &s;
    const bool labelled = labelled_;
    labelled_ = false;
    if (!dispatch_simple_statement(c)) dispatch_specification_io_statement(c);
    labelled_ = labelled;
    current_ = outer;
    add_label_item(nullptr, 1);
    auto* end = static_cast<EndForallItem*>(append_statement_item(nullptr, code::kEndForall, sizeof(EndForallItem)));
    end->header = header;
    end->forall = item;
    item->end = end;
    header->end_target = current_label();
    clear_forall_indexes(header);
    label_after_construct = true;
}

void Fe1Unit::fe1_end_forall_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(6);
    branch_target();
    auto* end = static_cast<EndForallItem*>(append_statement_item(nullptr, code::kEndForall, sizeof(EndForallItem)));
    if (forall_depth_ == 0 || !current_forall_) {
        expression_message(1080, keyword, nullptr);
        end->code = 0;
        return;
    }
    ForallItem* f = current_forall_;
    ForallHeader* header = f->header;
    close_open_constructs(f->block_depth + 1, try_depth_ + 1, forall_depth_ + 1, kKeepOpen, header->omp_depth + 1, 2);
    end->header = header;
    end->forall = f;
    f->end = end;
    header->end_target = current_label();
    current_forall_ = f->enclosing;
    clear_forall_indexes(header);
    --forall_depth_;
    label_after_construct = true;
    const int keyword_end = lexer.operator_start;
    lexer.next_token();
    if (lexer.token_class == tok::kName) blank_after_keyword(keyword_end);
    const auto* named = static_cast<const ConstructName*>(header->construct_name);
    if (lexer.token_class == tok::kName) {
        const int at = lexer.token_start;
        ScopeEntry* e = nullptr;
        if (declare_construct_name(&e, 1) == 0) {
            if (!named) expression_message(1079, at, lexer.token);
            else if (e->name != named->name) expression_message(1078, at, lexer.token);
        }
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
        return;
    }
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start, nullptr);
        return;
    }
    if (named) expression_message(1078, keyword, nullptr);
}

void Fe1Unit::close_forall_constructs(int level, int) {
    bool closed = false;
    while (forall_depth_ >= level && current_forall_) {
        ForallItem* f = current_forall_;
        ForallHeader* header = f->header;
        const StatementNode* n = f->statement;
        sink_.fe1_message({1084, n, n->position.file, header->line ? header->line->line : n->position.head.line,
                           header->line ? header->column : 0, ""});
        branch_target();
        auto* end = static_cast<EndForallItem*>(append_statement_item(nullptr, code::kEndForall,
                                                                       sizeof(EndForallItem)));
        end->header = header;
        end->forall = f;
        f->end = end;
        header->end_target = current_label();
        current_forall_ = f->enclosing;
        clear_forall_indexes(header);
        --forall_depth_;
        closed = true;
    }
    if (closed) add_label_item(nullptr, 1);
}

}  // namespace rzq::scan
