// The variable format expressions of a unit's FORMATs (the "<...>" of
// FORMAT statements and constant formats): each is analysed at its
// FORMAT's statement and must be a scalar INTEGER value; FE3 reads the
// analysed expressions and their descriptors from the expression items.
#include "front/const/format_check.h"
#include "front/scan/fe1.h"
#include "front/sema/expression_analysis.h"

namespace rzq::sema {

namespace {


// Types a count or width cannot have at all.
bool refused_type(int type) {
    return type == il::type::kChar || type == il::type::kNchar || type == il::type::kStruct ||
           type == il::type::kL1 || type == il::type::kL2 || type == il::type::kL4 || type == il::type::kL8;
}

void check_slot(front::FormatExpressionItem& x, int k) {
    Fe2StatementState& s = fe2_statement_state();
    front::Dex* const saved = s.current_token;
    const void* value = nullptr;
    Dco* d = nullptr;
    const int failed = analyse_token_list(x.expression[k], &value, &d);
    s.current_token = saved;
    if (failed || !value) return;
    if (references_recorded()) fe2_record_references(value, 1);
    const int type = d ? d->type : operand_type(value);
    if ((d && d->shape) || refused_type(type)) {
        fe2_diagnose_entity(1573, nullptr);
        return;
    }
    if (!il::is_integer_type(type)) fe2_diagnose_entity(1574, nullptr);
    x.value[k] = value;
    x.descriptor[k] = d;
}

}  // namespace

void fe2_check_item_expressions() {
    Fe2StatementState& s = fe2_statement_state();
    const scan::UnitInfo* info = s.unit ? s.unit->info : nullptr;
    if (!info || !(info->format_flags & scan::kUnitVariableFormats)) return;
    const void* saved = fe2_unit_state().fe2_position;
    for (scan::FormatRecord* f = info->variable_formats; f; f = f->next_variable) {
        fe2_set_current_statement(f->statement);
        for (front::FormatExpressionItem* x = f->items; x; x = x->next)
            for (int k = 0; k < 3; ++k)
                if (x->is_expression[k] == 1 && x->expression[k] && !x->value[k]) check_slot(*x, k);
    }
    fe2_set_current_statement(saved);
}

}  // namespace rzq::sema
