// SELECT CASE constructs with their case values, and WHERE statements and
// constructs with their chains of parts.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"

namespace rzq::scan {

// ---- SELECT CASE --------------------------------------------------------------------------

void Fe1Unit::fe1_select_case_statement() {
    const il::Spl* name = nullptr;
    if (!read_leading_construct_name(&name)) return;
    lexer.read_keyword_text(6);
    const TokenPlace place = token_position(*current_, lexer.token_start);
    lexer.read_keyword_text(4);
    lexer.sw.no_complex = true;
    lexer.next_token();
    lexer.sw.no_complex = false;
    if (lexer.token_class != tok::kNone || lexer.op != opc::kLeftParen) {
        expression_message(1117, lexer.token_start, nullptr);
        append_statement_item(nullptr, 0, 0);
        return;
    }
    auto* item = static_cast<SelectCaseItem*>(append_statement_item(nullptr, code::kSelectCase,
                                                                     sizeof(SelectCaseItem)));
    Dex* last = nullptr;
    Dex* selector = parse_expression(&last);
    if (!selector) {
        item->code = 0;
        return;
    }
    if (level_without_operand_) {
        expression_message(1133, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    if (lexer.op != opc::kRightParen) {
        expression_message(1034, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd)
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    last->op = opc::kEnd;
    item->selector = selector;
    item->name = name;
    auto* fallback = items_.make<CaseValue>(kCaseValueKind);
    item->default_value = fallback;
    if (push_block(blk::kSelectCase, item, nullptr, nullptr, name, place.line, place.column) != 0) {
        item->code = 0;
        return;
    }
    current_block_->case_tail = fallback;
    case_expected = true;
}

ConstructBlock* Fe1Unit::find_select_head() {
    for (int d = block_depth; d > 0; --d) {
        ConstructBlock* b = block_stack_[d];
        if (b->block_kind == blk::kSelectCase) return b;
        if (b->block_kind == blk::kCase) return b->head;
    }
    return nullptr;
}

// The GO TO from the end of an open CASE part to the construct's end.
void Fe1Unit::end_case_part(ConstructBlock& head) {
    if (!(head.flags & kBlockCaseOpen)) return;
    auto* go = static_cast<GotoItem*>(append_statement_item(nullptr, code::kGoto, sizeof(GotoItem)));
    go->construct = static_cast<StatementItem*>(head.data);
    for (std::size_t i = nodes.size(); i > 1; --i)
        if (&nodes[i - 1] == current_->node) {
            go->statement = &nodes[i - 2];
            break;
        }
}

void Fe1Unit::fe1_case_statement() {
    lexer.read_keyword_text(4);
    const int keyword = lexer.token_start;
    const bool joined_case = blank_missing_after_keyword();
    bool joined_default = false;
    const TokenPlace place = token_position(*current_, keyword);
    if (block_depth == 0 || open_select_ == 0) {
        expression_message(1130, keyword, "CASE");
        append_statement_item(nullptr, 0, 0);
        return;
    }
    ConstructBlock* head = find_select_head();
    if (!head) driver::report_fatal_error(101, 1999);
    close_open_constructs(head->depth + 1, head->try_depth + 1, 1, 1, head->omp_depth + 1, 2);
    auto* select = static_cast<SelectCaseItem*>(head->data);
    end_case_part(*head);
    if ((head->flags & kBlockDefaultSeen) && !(head->flags & kBlockDefaultFixed)) {
        select->default_value->default_end = current_label();
        head->flags |= kBlockDefaultFixed;
    }
    il::Oud* target = branch_target();
    auto* item = static_cast<CaseItem*>(append_statement_item(nullptr, code::kCase, sizeof(CaseItem)));
    item->construct = select;
    auto reject = [&] {
        item->code = 0;
        lexer.sw.no_complex = false;
    };
    const int after_keyword = lexer.position();
    const bool quiet = lexer.suppress;
    lexer.sw.no_complex = true;
    lexer.suppress = true;
    lexer.next_token();
    lexer.suppress = quiet;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
        lexer.sw.no_complex = false;
        CaseValue* first = nullptr;
        CaseValue* tail = nullptr;
        for (;;) {
            auto* value = items_.make<CaseValue>(kCaseValueKind);
            value->target = target;
            if (tail) tail->next = value;
            else first = value;
            tail = value;
            CaseRange* range = nullptr;
            const int before = lexer.position();
            lexer.suppress = true;
            lexer.next_token();
            lexer.suppress = quiet;
            const bool colon_first = lexer.token_class == tok::kNone && lexer.op == opc::kColon;
            if (colon_first) {
                range = items_.make<CaseRange>(kCaseRangeKind);
                value->value = range;
            } else {
                lexer.set_position(before);
            }
            Dex* last = nullptr;
            Dex* x = parse_expression(&last);
            if (!x) return reject();
            if (level_without_operand_) {
                expression_message(1132, lexer.operator_start, nullptr);
                return reject();
            }
            const std::uint8_t ending = lexer.op;
            if (ending == opc::kComma || ending == opc::kRightParen) {
                if (range) range->upper = x;
                else value->value = x;
            } else if (ending == opc::kColon) {
                if (colon_first) {
                    expression_message(1116, lexer.operator_start, nullptr);
                    return reject();
                }
                range = items_.make<CaseRange>(kCaseRangeKind);
                range->lower = x;
                value->value = range;
                const int at = lexer.position();
                lexer.suppress = true;
                lexer.next_token();
                lexer.suppress = quiet;
                const bool closes = lexer.token_class == tok::kNone &&
                                    (lexer.op == opc::kComma || lexer.op == opc::kRightParen);
                if (!closes) {
                    lexer.set_position(at);
                    Dex* upper = parse_expression(nullptr);
                    if (!upper) return reject();
                    if (level_without_operand_) {
                        expression_message(1132, lexer.operator_start, nullptr);
                        return reject();
                    }
                    if (lexer.op != opc::kComma && lexer.op != opc::kRightParen) {
                        expression_message(1104, lexer.operator_start, nullptr);
                        return reject();
                    }
                    range->upper = upper;
                }
            } else if (ending == opc::kEnd) {
                expression_message(1034, lexer.operator_start, nullptr);
                return reject();
            } else {
                expression_message(1104, lexer.operator_start, nullptr);
                return reject();
            }
            if (lexer.op == opc::kRightParen) break;
        }
        item->values = first;
        static_cast<CaseValue*>(head->case_tail)->next = first;
        head->case_tail = tail;
    } else {
        lexer.set_position(after_keyword);
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = quiet;
        char folded[8] = {};
        for (int i = 0; i < 7 && i < static_cast<int>(lexer.length); ++i)
            folded[i] = lexer.token[i] >= 'a' && lexer.token[i] <= 'z' ? static_cast<char>(lexer.token[i] - 32)
                                                                          : lexer.token[i];
        if (lexer.token_class != tok::kName || std::strncmp(folded, "DEFAULT", 7) != 0) {
            expression_message(1132, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
            return reject();
        }
        if (joined_case) expression_message(3137, lexer.token_start, nullptr);
        lexer.set_position(after_keyword);
        lexer.read_keyword_text(7);
        joined_default = blank_missing_after_keyword();
        if (head->flags & kBlockDefaultSeen) {
            expression_message(1126, lexer.token_start, nullptr);
            return reject();
        }
        select->flags |= kSelectHasDefault;
        item->code = 21;
        item->values = select->default_value;
        select->default_value->target = target;
        head->flags |= kBlockDefaultSeen;
    }
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        ScopeEntry* e = nullptr;
        const std::string written(lexer.written, lexer.length);
        const int at = lexer.token_start;
        if (declare_construct_name(&e, 1) == 0 && (!head->name || e->name != head->name))
            expression_message(1438, at, written.c_str());
        if (joined_default) expression_message(3137, at, nullptr);
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    } else if (lexer.token_class != tok::kNone) {
        expression_message(1121, lexer.token_start, nullptr);
    } else if (lexer.op != opc::kEnd) {
        expression_message(1121, lexer.operator_start, nullptr);
    }
    head->flags |= kBlockCaseOpen;
    lexer.sw.no_complex = false;
    case_expected = false;
    push_block(blk::kCase, item, nullptr, nullptr, nullptr, place.line, place.column);
}

// The default part of a construct without CASE DEFAULT: a GO TO to the end
// at label d.
void Fe1Unit::fix_default_range(ConstructBlock& head, il::Oud* d) {
    auto* select = static_cast<SelectCaseItem*>(head.data);
    if (head.flags & kBlockDefaultSeen) {
        if (!(head.flags & kBlockDefaultFixed)) select->default_value->default_end = current_label();
    } else {
        select->default_value->target = select->default_value->default_end = d;
        auto* go = static_cast<GotoItem*>(append_statement_item(nullptr, code::kGoto, sizeof(GotoItem)));
        go->construct = select;
    }
    head.flags |= kBlockDefaultFixed;
}

void Fe1Unit::fe1_end_select_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(6);
    if (block_depth == 0 || open_select_ == 0) {
        expression_message(1130, keyword, "END SELECT");
        note_wrong_end();
        append_statement_item(nullptr, 0, 0);
        return;
    }
    ConstructBlock* head = find_select_head();
    if (!head) driver::report_fatal_error(101, 1999);
    close_open_constructs(head->depth + 1, head->try_depth + 1, 1, 1, head->omp_depth + 1, 2);
    const bool part_open = (head->flags & kBlockCaseOpen) != 0;
    end_case_part(*head);
    il::Oud* d = nullptr;
    if (!(head->flags & kBlockDefaultSeen)) {
        if (!(labelled_ && !part_open && current_label())) add_label_item(nullptr, 1);
        d = current_label();
    }
    fix_default_range(*head, d);
    add_label_item(nullptr, 1);
    auto* select = static_cast<SelectCaseItem*>(head->data);
    select->end_target = current_label();
    append_statement_item(nullptr, code::kEndSelect, sizeof(StatementItem));
    check_end_name(head, 1441, 1440, 1440);
    --open_select_;
    block_stack_[block_depth] = nullptr;
    --block_depth;
    current_block_ = block_depth > 0 ? block_stack_[block_depth] : nullptr;
    case_expected = false;
}

// A SELECT CASE construct the source left open (its 1131 is issued).
void Fe1Unit::close_select_construct(ConstructBlock& head) {
    il::Oud* d = nullptr;
    if (!(head.flags & kBlockDefaultSeen)) {
        add_label_item(nullptr, 1);
        d = current_label();
    }
    fix_default_range(head, d);
    il::Oud* t = branch_target();
    append_statement_item(nullptr, code::kEndSelect, sizeof(StatementItem));
    static_cast<SelectCaseItem*>(head.data)->end_target = t;
    --open_select_;
    case_expected = false;
}

// ---- WHERE ----------------------------------------------------------------------------------

// The mask after the "(" just read: null after a message.
Dex* Fe1Unit::parse_where_mask() {
    Dex* last = nullptr;
    Dex* mask = parse_expression(&last);
    // An empty mask comes back null without a message.
    if (!mask && expression_failed_) return nullptr;
    if (level_without_operand_ || !mask) {
        expression_message(1150, lexer.operator_start, nullptr);
        return nullptr;
    }
    if (lexer.op != opc::kRightParen) {
        expression_message(1034, lexer.operator_start, nullptr);
        return nullptr;
    }
    last->op = opc::kEnd;
    return mask;
}

void Fe1Unit::fe1_where_statement() {
    auto* item = static_cast<WhereItem*>(append_statement_item(nullptr, code::kWhere, sizeof(WhereItem)));
    item->enclosing = current_where_;
    item->head = item;
    item->omp_depth = omp_depth_;
    if (current_->node->construct_name) {
        lexer.next_token();
        ScopeEntry* e = nullptr;
        if (declare_construct_name(&e, 0) != 0) {
            item->code = 0;
            return;
        }
        item->name = e->object;
        if (options_.f95_extension_check)
            expression_message(3604, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
    }
    lexer.read_keyword_text(5);
    const TokenPlace place = token_position(*current_, lexer.token_start);
    item->line = place.line;
    item->column = static_cast<std::uint16_t>(place.column);
    if (where_depth_ > 0 && options_.f95_extension_check) expression_message(3605, lexer.token_start, nullptr);
    lexer.sw.no_complex = true;
    lexer.next_token();
    lexer.sw.no_complex = false;
    if (lexer.token_class != tok::kNone || lexer.op != opc::kLeftParen) {
        expression_message(1117, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    Dex* mask = parse_where_mask();
    if (!mask) {
        item->code = 0;
        return;
    }
    item->mask = mask;
    // The statement form: the innermost split action record is the action's.
    const LineRecord* next = statement_action_records(unit_.statements, current_->node->initial, options_.fixed_form != 0, &action_search_from_).last;
    if (!next) {
        ++where_depth_;
        current_where_ = item;
        lexer.next_token();
        if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd)
            expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return;
    }
    item->flags |= kWhereStatementForm;
    if (next->code != code::kAssignment) {
        const bool quiet = lexer.suppress;
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = quiet;
        expression_message(1391, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    StatementNode* node = current_->node;
    node->code = code::kAssignment;
    node->executable = (next->flags & kRecExecutable) != 0;
    fe1_assignment_statement();
    auto* end = static_cast<WhereItem*>(append_statement_item(nullptr, code::kEndWhere, sizeof(WhereItem)));
    end->previous = item;
    end->head = item;
    end->enclosing = item->enclosing;
    end->omp_depth = omp_depth_;
    item->next_part = end;
    current_where_ = item->enclosing;
    node->code = code::kWhere;
}

void Fe1Unit::fe1_elsewhere_statement(bool end_where) {
    auto* item = static_cast<WhereItem*>(append_statement_item(nullptr, end_where ? code::kEndWhere
                                                                                  : code::kElseWhere,
                                                                sizeof(WhereItem)));
    if (where_depth_ == 0 || !current_where_) {
        const bool quiet = lexer.suppress;
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = quiet;
        expression_message(1392, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    // A WHERE construct may stand in a FORALL construct, which stays open.
    close_open_constructs(block_depth + 1, try_depth_ + 1, forall_depth_ + 1, where_depth_ + 1,
                          current_where_->omp_depth + 1, 2);
    WhereItem* part = current_where_;
    WhereItem* head = part->head;
    item->omp_depth = omp_depth_;
    item->enclosing = part->enclosing;
    item->head = head;
    item->previous = part;
    part->next_part = item;
    int keyword;
    bool joined = false;
    if (end_where) {
        --where_depth_;
        lexer.read_keyword_text(3);
        keyword = lexer.token_start;
        lexer.read_keyword_text(5);
        joined = blank_missing_after_keyword();
        lexer.next_token();
        current_where_ = head->enclosing;
    } else {
        lexer.read_keyword_text(9);
        keyword = lexer.token_start;
        joined = blank_missing_after_keyword();
        if (head->flags & kWhereUnmaskedSeen) {
            expression_message(1389, keyword, nullptr);
            item->code = 0;
            return;
        }
        lexer.sw.no_complex = true;
        lexer.next_token();
        lexer.sw.no_complex = false;
        if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
            if (options_.f95_extension_check) expression_message(3603, keyword, nullptr);
            Dex* mask = parse_where_mask();
            if (!mask) {
                item->code = 0;
                current_where_ = item;
                return;
            }
            item->mask = mask;
            lexer.next_token();
        } else {
            head->flags |= kWhereUnmaskedSeen;
        }
        current_where_ = item;
    }
    if (lexer.token_class == tok::kName) {
        const std::string written(lexer.written, lexer.length);
        const int at = lexer.token_start;
        ScopeEntry* e = nullptr;
        if (declare_construct_name(&e, 1) != 0) return;
        item->name = e->object;
        if (joined) expression_message(3137, at, nullptr);
        if (!end_where) {
            if (!head->name || head->name != e->object) expression_message(1607, at, written.c_str());
        } else if (!head->name) {
            expression_message(1606, at, nullptr);
        } else if (head->name != e->object) {
            expression_message(1605, at, nullptr);
        }
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
        return;
    }
    if (end_where && head->name && lexer.token_class == tok::kNone && lexer.op == opc::kEnd) {
        expression_message(1605, lexer.operator_start, nullptr);
        return;
    }
    if (lexer.token_class != tok::kNone) expression_message(1121, lexer.token_start, nullptr);
    else if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
}

// The WHERE constructs opened at or above the level, innermost first.
void Fe1Unit::close_where_constructs(int level, int) {
    while (where_depth_ >= level && where_depth_ > 0 && current_where_) {
        WhereItem* part = current_where_;
        WhereItem* head = part->head;
        const StatementNode* at = head->statement;
        if (at)
            sink_.fe1_message({1390, at, at->position.file, head->line ? head->line->line : at->position.head.line,
                               head->line ? head->column : 0, ""});
        auto* end = static_cast<WhereItem*>(append_statement_item(nullptr, code::kEndWhere, sizeof(WhereItem)));
        end->previous = part;
        end->head = head;
        end->enclosing = head->enclosing;
        end->omp_depth = omp_depth_;
        part->next_part = end;
        --where_depth_;
        current_where_ = head->enclosing;
    }
}

}  // namespace rzq::scan
