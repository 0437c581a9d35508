// RETURN with an alternate-return expression, and the codes of STOP and
// PAUSE.
#include "front/const/convert.h"
#include "front/const/literals.h"
#include "front/const/references.h"
#include "front/scan/declared_sizes.h"
#include "front/const/services.h"
#include "front/sema/control_statements.h"
#include "front/sema/display_standin.h"
#include "il/unit_records.h"

namespace rzq::sema {

namespace {

// A whole-entity reference names its entity in a message.
const void* checked_operand(const void* value, Dco* descriptor) {
    if (scan::record_kind(value) == il::kind::kVar) return value;
    return descriptor;
}

}  // namespace

// Any entry point of the unit may have the `*` dummies, not only its first.
int unit_has_alternate_returns(const il::Pud& u) {
    for (const front::Der* d = u.dummy_list; d; d = d->next)
        if (!d->object) return 1;
    for (const il::Sed* e = u.entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->entry_flags & il::sed_entry::kAlternateReturn) return 1;
    return 0;
}

void fe2_return_statement() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<scan::ReturnItem*>(s.current_statement);
    const il::Pud* u = s.unit;
    if (!u || !item->expression) return;
    front::Dex* at = item->expression;
    if (function_unit(u->unit_kind)) {
        fe2_diagnose_entity_at(2303, nullptr, at->operand_line, at->operand_column);
        return;
    }
    if (!subroutine_unit(u->unit_kind)) return;
    if (!s.alternate_return_seen && !unit_has_alternate_returns(*u))
        fe2_diagnose_entity_at(2304, nullptr, at->operand_line, at->operand_column);
    auto* r = fe2_arena().make<AnalysedReturn>(scan::kStatementItemKind);
    static_cast<scan::ReturnItem&>(*r) = *item;
    replace_current_statement(r);
    if (analyse_token_list(at, &r->value, &r->descriptor) || !r->descriptor) return;
    if (references_recorded()) fe2_record_references(r->value, 1);
    if (r->descriptor->shape) {
        fe2_diagnose_entity_at(2305, nullptr, at->operand_line, at->operand_column);
        return;
    }
    if (check_operand_type_class(checked_operand(r->value, r->descriptor), 1, 2305, at->operand_line,
                                 at->operand_column) == 0)
        s.alternate_return_seen = true;
}

void fe2_stop_statement() {
    auto* item = static_cast<scan::StopItem*>(fe2_statement_state().current_statement);
    if (item->form != scan::kStopCharacter || !item->operand) return;
    auto* tokens = static_cast<front::Dex*>(const_cast<void*>(item->operand));
    prescan_expression_tokens(tokens);
    void* result = nullptr;
    const bool constant = decl::evaluate_constant(tokens, &result, nullptr) == 0 &&
                          scan::record_kind(result) == il::kind::kCnt;
    if (references_recorded()) front::record_expression_references(tokens, item->statement, &front::unit_references());
    if (!constant || static_cast<const il::Cnt*>(result)->type != front::kCharacter) {
        fe2_diagnose_entity_at(1416, nullptr, tokens->operand_line, tokens->operand_column);
        return;
    }
    auto* c = static_cast<il::Cnt*>(result);
    if (c->char_length() > kStopCodeLimit) {
        fe2_diagnose_entity_at(2323, nullptr, tokens->operand_line, tokens->operand_column);
        il::Cnt* cut = front::convert_constant(c, front::kCharacter, kStopCodeLimit, constant_area(), nullptr, 0);
        if (!cut) return;
        c = cut;
    }
    item->operand = c;
    item->form = kStopConstant;
}

void fe2_display_statement() {
    auto* item = static_cast<DisplayItem*>(fe2_statement_state().current_statement);
    if (const driver::OptionBlock* o = fe2_options(); o && o->debug)
        item->routine = front::note_service_routine(kDisplayRoutine, 3);
    for (const front::Der* d = item->entities; d; d = d->next) {
        if (scan::record_kind(d->object) != il::kind::kVar) continue;
        auto* v = static_cast<il::Var*>(d->object);
        if (v->type == front::kDerived || v->type == front::kNational) {
            fe2_diagnose_entity(2534, v);
            return;
        }
        v->flags1 |= kVar1Used;
        if (references_recorded()) fe2_record_references(v, 1);
    }
}

}  // namespace rzq::sema
