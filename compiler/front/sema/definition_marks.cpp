// The variables an assignment or an actual argument may define: the entity
// it names checked for definability, the variables of its subscripts
// marked referenced.
#include <vector>

#include "front/sema/calls.h"
#include "front/sema/control_statements.h"
#include "front/sema/procedure_references.h"

namespace rzq::sema {

namespace {

constexpr std::uint8_t kEndCode = 48;

il::Var* operand_variable(const front::Dex* t) {
    if (t->form != front::dex_form::kOperand || scan::record_kind(t->operand) != il::kind::kVar) return nullptr;
    return static_cast<il::Var*>(t->operand);
}

void mark_defined_token_list(const front::Dex* t, bool& done) {
    for (const front::Dex* u = static_cast<const front::Dex*>(t->operand); u; u = u->next) {
        if (il::Var* v = operand_variable(u)) {
            if (!done) {
                mark_defined_operand(u);
                done = true;
            } else {
                v->flags1 |= kVar1Used;
            }
        } else if (u->form != front::dex_form::kOperand) {
            if (u->form == front::dex_form::kArrayConstructor || u->form == front::dex_form::kStructureConstructor)
                fe2_unit_state().fe2_message_gate |= phase::kArrayOperand;
            mark_defined_token_list(u, done);
        }
        if (u->op == kEndCode) break;
    }
}

void mark_referenced_token_list(const front::Dex* t) {
    bool done = true;
    mark_defined_token_list(t, done);
}

}  // namespace

bool defined_through_pointer(const front::Dex* t, bool association) {
    if (!t || t->form != front::dex_form::kComponents) return false;
    std::vector<front::Dex*> parts;
    collect_parts(const_cast<front::Dex*>(t), parts);
    const std::size_t end = association ? parts.size() - (parts.empty() ? 0 : 1) : parts.size();
    for (std::size_t i = 1; i < end; ++i) {
        const front::Dex* p = parts[i];
        if (p->form != front::dex_form::kOperand) p = static_cast<const front::Dex*>(p->operand);
        const il::Var* v = p ? operand_variable(p) : nullptr;
        if (v && (v->flags2 & scan::kVar2Pointer)) return true;
    }
    return false;
}

void mark_defined_operand(const front::Dex* t) {
    il::Var* v = operand_variable(t);
    if (!v) return;
    if ((v->flags1 & scan::kVar1Dummy) && (v->flags1 & scan::kVar1IntentIn)) {
        fe2_diagnose_entity_at(2042, v, t->operand_line, t->operand_column);
        return;
    }
    v->flags1 |= kVar1Defined;
    check_common_member_definition(v);
}

void mark_defined_actual(const front::Dex* first, bool association) {
    if (!first) return;
    if (defined_through_pointer(first, association)) {
        // The target of a POINTER part is defined, not the base object.
        mark_referenced_token_list(first);
    } else if (first->form != front::dex_form::kOperand) {
        bool done = false;
        mark_defined_token_list(first, done);
    } else if (first->operand) {
        mark_defined_operand(first);
    }
}

}  // namespace rzq::sema
