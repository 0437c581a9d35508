// Assignment, ASSIGN, the GO TO forms and RETURN.
#include <cstring>

#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"

namespace rzq::scan {

bool Fe1Unit::dispatch_simple_statement(std::uint8_t c) {
    // Without a scope (hand-made records) nothing can be looked up.
    if (!scopes.scope) return false;
    switch (c) {
    case code::kAssignment: fe1_assignment_statement(); return true;
    case code::kAssign: fe1_assign_statement(); return true;
    case code::kGoto: fe1_goto_statement(); return true;
    case code::kComputedGoto: fe1_computed_goto_statement(); return true;
    case code::kAssignedGoto: fe1_assigned_goto_statement(); return true;
    case code::kReturn: fe1_return_statement(); return true;
    default: return false;
    }
}

// "GO" and "TO", two words that a blank may separate.
void Fe1Unit::read_go_to() {
    lexer.read_keyword_text(2);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(2);
    lexer.token_start = keyword;
}

void Fe1Unit::fe1_assignment_statement() {
    auto* item = static_cast<AssignmentItem*>(append_statement_item(nullptr, code::kAssignment,
                                                                     sizeof(AssignmentItem)));
    Dex* end = nullptr;
    Dex* target = read_designator(&end);
    if (!target) {
        item->code = 0;
        return;
    }
    if (lexer.op != opc::kAssign) {
        expression_message(1125, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    item->target = target;
    Dex* expression = parse_expression(nullptr);
    if (!expression) {
        // A closing parenthesis or bracket where the expression starts.
        if (!expression_failed_)
            expression_message(1352, lexer.operator_start >= 0 ? lexer.operator_start : lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (level_without_operand_) {
        expression_message(1352, lexer.operator_start >= 0 ? lexer.operator_start : lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->expression = expression;
}

int Fe1Unit::read_label_list(Der** chain) {
    Der* tail = nullptr;
    int count = 0;
    for (;;) {
        LabelItem* label = read_branch_target();
        if (!label) return -1;
        auto* cell = items_.make<Der>(kDerKind);
        cell->object = label->label_record;
        if (tail) tail->next = cell;
        else *chain = cell;
        tail = cell;
        ++count;
        if (lexer.op == opc::kRightParen) return count;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return -1;
        }
    }
}

void Fe1Unit::fe1_goto_statement() {
    read_go_to();
    const int after = lexer.position();
    auto* item = static_cast<GotoItem*>(append_statement_item(nullptr, code::kGoto, sizeof(GotoItem)));
    LabelItem* label = read_branch_target();
    if (!label) {
        item->code = 0;
        return;
    }
    if (free_blank_checks() && lexer.token_start == after) expression_message(3137, lexer.token_start, nullptr);
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->target = label->label_record;
    if (label->references_tail) label->references_tail->go_to_target = &item->target;
    unreachable = true;
}

void Fe1Unit::fe1_computed_goto_statement() {
    read_go_to();
    if (options_.f95_obsolescent_check) expression_message(3900, lexer.token_start, nullptr);
    auto* item = static_cast<ComputedGotoItem*>(append_statement_item(nullptr, code::kComputedGoto,
                                                                       sizeof(ComputedGotoItem)));
    lexer.sw.no_complex = true;
    lexer.next_token();
    lexer.sw.no_complex = false;
    const int count = read_label_list(&item->targets);
    if (count < 0) {
        item->code = 0;
        return;
    }
    item->count = static_cast<std::uint16_t>(count);
    const int saved = lexer.position();
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kComma)) lexer.set_position(saved);
    Dex* index = parse_expression(nullptr);
    if (!index) {
        if (!expression_failed_) expression_message(1237, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    if (level_without_operand_) {
        expression_message(1237, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->index = index;
    may_branch = true;
}

void Fe1Unit::fe1_assign_statement() {
    lexer.read_keyword_text(6);
    const int keyword = lexer.token_start;
    const int after = lexer.position();
    const bool blank_checks = free_blank_checks();
    if (options_.f95_deleted_check) expression_message(3800, keyword, nullptr);
    else if (options_.f90_obsolescent_check) expression_message(3900, keyword, nullptr);
    auto* item = static_cast<AssignItem*>(append_statement_item(nullptr, code::kAssign, sizeof(AssignItem)));
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    if (lexer.token_class != tok::kInteger) {
        expression_message(1216, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (blank_checks && lexer.token_start == after) expression_message(3137, lexer.token_start, nullptr);
    const int after_label = lexer.token_start + static_cast<int>(lexer.length);
    if (lexer.op != opc::kPrimaryFollows) {
        expression_message(1238, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    LabelItem* label = nullptr;
    if (read_label_reference(&label, true, 0) != 0) {
        item->code = 0;
        return;
    }
    label->flags |= kLabelAssigned;
    if (label->format) label->format->flags |= kFormatAssigned;
    if (label->label_record) {
        label->label_record->flags |= kOudNamedInAssign;
        item->target = label->label_record;
    } else if (label->format) {
        item->target = label->format;
    } else {
        item->target = label->mark;
    }
    lexer.read_keyword_text(2);
    if (options_.a_U) lexer.fold_token_case();
    if (std::strcmp(lexer.token, "TO") != 0) {
        expression_message(1238, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (blank_checks && lexer.token_start == after_label) expression_message(3137, lexer.token_start, nullptr);
    const int after_to = lexer.position();
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (blank_checks && lexer.token_start == after_to) expression_message(3137, lexer.token_start, nullptr);
    TokenPlace place = token_position(*current_, lexer.token_start);
    ScopeEntry* e = operand_entry(true, kNoVariableClasses);
    if (!e) {
        item->code = 0;
        return;
    }
    if (record_kind(e->object) == il::kind::kVar) static_cast<il::Var*>(e->object)->flags1 |= kVar1LabelVariable;
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->variable = e;
    item->line = place.line;
    item->column = static_cast<std::uint16_t>(place.column);
}

void Fe1Unit::fe1_assigned_goto_statement() {
    read_assigned_goto();
    lexer.sw.no_complex = false;
}

void Fe1Unit::read_assigned_goto() {
    read_go_to();
    const int keyword = lexer.token_start;
    if (options_.f95_deleted_check) expression_message(3800, keyword, nullptr);
    else if (options_.f90_obsolescent_check) expression_message(3900, keyword, nullptr);
    const int after = lexer.position();
    lexer.sw.no_complex = true;
    auto* item = static_cast<AssignedGotoItem*>(append_statement_item(nullptr, code::kAssignedGoto,
                                                                       sizeof(AssignedGotoItem)));
    lexer.next_token();
    if (free_blank_checks() && lexer.token_start == after) expression_message(3137, lexer.token_start, nullptr);
    TokenPlace place = token_position(*current_, lexer.token_start);
    ScopeEntry* e = lexer.token_class == tok::kName ? operand_entry(true, kNoVariableClasses) : nullptr;
    if (!e) {
        if (lexer.token_class != tok::kName) expression_message(1110, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    if (record_kind(e->object) == il::kind::kVar) static_cast<il::Var*>(e->object)->flags1 |= kVar1LabelVariable;
    item->variable = e;
    item->line = place.line;
    item->column = static_cast<std::uint16_t>(place.column);
    mark_innermost_loop_left(true);
    unreachable = true;
    if (lexer.op == opc::kEnd) return;
    if (lexer.op == opc::kComma) {
        lexer.next_token();
        if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
            expression_message(1117, lexer.token_start, nullptr);
            item->code = 0;
            return;
        }
    } else if (lexer.op != opc::kLeftParen) {
        expression_message(1104, lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    const int count = read_label_list(&item->targets);
    if (count < 0) {
        item->code = 0;
        return;
    }
    item->count = static_cast<std::uint16_t>(count);
    lexer.next_token();
    if (lexer.op != opc::kEnd || lexer.token_class != tok::kNone)
        expression_message(1121, lexer.token_start, nullptr);
}

void Fe1Unit::fe1_return_statement() {
    lexer.read_keyword_text(6);
    if (omp_depth_ > 0) expression_message(1130, lexer.token_start, "RETURN");
    auto* item = static_cast<ReturnItem*>(append_statement_item(nullptr, code::kReturn, sizeof(ReturnItem)));
    const int saved = lexer.position();
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    lexer.next_token();
    lexer.suppress = quiet;
    unreachable = true;
    mark_innermost_loop_left(false);
    if (lexer.token_class == tok::kNone && lexer.op == opc::kEnd) return;
    if (options_.managed_target) expression_message(4006, lexer.token_start, nullptr);
    if (free_blank_checks() && lexer.token_start == saved &&
        (lexer.token_class == tok::kName || lexer.token_class == tok::kInteger))
        expression_message(3137, lexer.token_start, nullptr);
    lexer.set_position(saved);
    Dex* expression = parse_expression(nullptr);
    if (!expression) {
        item->code = 0;
        return;
    }
    if (level_without_operand_) {
        expression_message(1121, lexer.operator_start, nullptr);
        return;
    }
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    item->expression = expression;
    if (options_.f90_obsolescent_check || options_.f95_obsolescent_check)
        expression_message(3904, -1, nullptr);
}

}  // namespace rzq::scan
