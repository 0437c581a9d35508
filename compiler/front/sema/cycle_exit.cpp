// CYCLE and EXIT: the label each branches to, from the loop record FE1
// resolved (the innermost loop, or the loop the construct name names).
#include "front/sema/loop_records.h"
#include "front/sema/control_statements.h"

namespace rzq::sema {

void fe2_cycle_exit_statement() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<scan::LoopItem*>(s.current_statement);
    const bool exit = item->code == scan::code::kExit;
    il::Oud* target = nullptr;
    switch (scan::record_kind(item->control)) {
    case scan::kDoControlKind: {
        const auto* c = static_cast<const scan::DoControl*>(item->control);
        target = exit ? c->exit_target : c->continue_target;
        break;
    }
    case scan::kWhileControlKind: {
        const auto* c = static_cast<const scan::WhileControl*>(item->control);
        target = exit ? c->exit_target : c->continue_target;
        break;
    }
    default: return;   // FE1 reported a CYCLE or EXIT outside a loop
    }
    // IF (L) CYCLE / IF (L) EXIT: the IF branches to the target itself
    // when its condition holds, and the CYCLE or EXIT becomes an empty
    // statement where the IF's then-label begins.
    scan::StatementItem* previous = s.previous_statement;
    if (target && previous && previous->code == scan::code::kLogicalIf && previous->next == item) {
        auto* i = static_cast<scan::LogicalIfItem*>(previous);
        il::Oud* then_label = i->true_target;
        if (!(i->flags & scan::kLogicalIfShortGoto) && then_label && then_label->first_statement == item) {
            i->flags |= scan::kLogicalIfShortGoto;
            i->true_target = target;
            auto* empty = fe2_arena().make<scan::LoopItem>(scan::kStatementItemKind);
            empty->code = scan::code::kContinue;
            empty->statement = item->statement;
            replace_current_statement(empty);
            then_label->first_statement = empty;
            return;
        }
    }
    auto* a = fe2_arena().make<AnalysedCycleExit>(scan::kStatementItemKind);
    a->code = item->code;
    a->statement = item->statement;
    a->control = item->control;
    a->target = target;
    replace_current_statement(a);
}

}  // namespace rzq::sema
