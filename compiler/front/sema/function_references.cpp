// Function references by name: the actual arguments analysed into an
// argument list, the name resolved to the unit or external procedure it
// calls, the reference's result descriptor on the operand stack.
#include <cctype>
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/sema/calls.h"
#include "front/sema/control_statements.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/intrinsic_terms.h"
#include "front/sema/procedure_interfaces.h"
#include "front/sema/procedure_references.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

constexpr std::uint8_t kCommaCode = 21;
constexpr std::uint8_t kCloseCode = 37;

// An argument token's record that names a procedure rather than a value.
bool passes_procedure(const void* operand) {
    switch (scan::record_kind(operand)) {
    case scan::kProcedureNameKind: case scan::kReferenceNodeKind: case il::kind::kSpl: return true;
    default: return false;
    }
}

const il::Spl* callee_name(const void* callee) {
    switch (scan::record_kind(callee)) {
    case il::kind::kVar: return static_cast<const il::Var*>(callee)->name.spelling;
    case scan::kReferenceNodeKind: return static_cast<const scan::ReferenceNode*>(callee)->name;
    case il::kind::kPud: return static_cast<const il::Pud*>(callee)->name;
    case scan::kProcedureNameKind: return static_cast<const scan::ProcedureName*>(callee)->name;
    case scan::kGenericBlockKind: return static_cast<const scan::GenericBlock*>(callee)->name;
    default: return nullptr;
    }
}

// The procedure-name record the unit or a host keeps for the entity (its
// variable or reference node), or null.
const scan::ProcedureName* procedure_record_of(const il::Pud* from, const void* entity) {
    for (const il::Pud* h = from; h && entity; h = h->parent)
        for (const scan::ProcedureName* d = h->info ? h->info->procedure_references : nullptr; d; d = d->next)
            if (d->var == entity || d->node == entity || (d->node && d->node->var == entity)) return d;
    return nullptr;
}

const il::Spl* procedure_name_of(const il::Pud* from, const void* entity) {
    const scan::ProcedureName* d = procedure_record_of(from, entity);
    return d ? d->name : nullptr;
}



// Rows of the classes the options gate: the INTEGER(1)/INTEGER(2) names
// (-Nobsfun), the service functions (-NZelto, not with its nointrinsic
// mark), VAL (either) and the managed target's. A gated name is external.
bool gated_row(const front::IntrinsicRow& row) {
    const driver::OptionBlock& o = intrinsic::options();
    // MALLOC is intrinsic with FREE under their option.
    if (row.code == 904 && o.malloc_free) return false;
    switch (row.row_class) {
    case 7: return !o.obsfun;
    case 8: return !o.extension_language || o.no_intrinsic;
    case 9: return !o.extension_language && !o.no_intrinsic;
    case 10: return !o.managed_target;
    default: return false;
    }
}

// The row of an intrinsic name (upper case) the options do not gate, or null.
const front::IntrinsicRow* intrinsic_row(const il::Spl* name) {
    const front::IntrinsicRow* row = front::find_intrinsic_function(name);
    return row && !gated_row(*row) ? row : nullptr;
}

// The name as an intrinsic function: the table is searched in upper case.
bool names_intrinsic(const il::Spl* name) { return intrinsic_row(name) != nullptr; }

// A typeless constant passed to a procedure that is not intrinsic has no
// type to be passed as (1601).
int typeless_actual_argument(const scan::ProcedureReference& r) {
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        const auto* d = static_cast<const Dco*>(e->descriptor);
        if (d && d->type >= front::kBinary && d->type <= front::kHexadecimal) {
            fe2_diagnose_entity(1601, nullptr);
            return 1;
        }
    }
    return 0;
}

scan::ActualArgument* new_argument(scan::ArgumentList& list, scan::ActualArgument**& tail) {
    auto* e = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
    e->owner = &list;
    *tail = e;
    tail = &e->next;
    ++list.count;
    e->position = list.count;
    return e;
}

}  // namespace

// Each actual argument analysed as an expression: the list FE3 passes.
int analyse_actual_arguments(front::Dex* head, scan::ProcedureReference& r) {
    if (r.arguments) return 0;
    auto* list = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
    r.arguments = list;
    if (head->item_count == 0) return 0;
    scan::ActualArgument** tail = &list->first;
    Fe2StatementState& s = fe2_statement_state();
    for (front::Dex* t = head->next; t;) {
        scan::ActualArgument* e = new_argument(*list, tail);
        if (t->form == 0 && t->op == kKeywordArgumentCode) {
            e->keyword = static_cast<il::Spl*>(t->operand);
            t = t->next;
        }
        s.current_token = t;
        // A procedure's name passed on, alone in its argument.
        if (t->form == front::dex_form::kOperand && (t->op == kCommaCode || t->op == kCloseCode) &&
            passes_procedure(t->operand)) {
            e->value = t->operand;
            // A reference node stands for its procedure-name record, as CALL
            // passes it; a module procedure's for its unit.
            if (scan::record_kind(t->operand) == scan::kReferenceNodeKind) {
                auto* node = static_cast<scan::ReferenceNode*>(t->operand);
                const auto* unit = scan::record_kind(node->procedure) == il::kind::kPud
                                       ? static_cast<const il::Pud*>(node->procedure)
                                       : nullptr;
                const bool module_procedure = unit && (unit->unit_kind == 8 || unit->unit_kind == 9);
                if (void* don = node->procedure_reference; don && !module_procedure) e->value = don;
            }
            if (pass_procedure_name(*e)) return 1;
            if (t->op != kCommaCode) break;
            t = t->next;
            continue;
        }
        const void* value = nullptr;
        const void* root = nullptr;
        Dco* d = nullptr;
        s.actual_argument = true;
        if (analyse_expression(&value, &root, &d)) return 1;
        e->value = const_cast<void*>(root);
        e->descriptor = d ? d : descriptor_of(root);
        const front::Dex* end = s.current_token;
        if (!end || end->op != kCommaCode) break;
        t = end->next;
    }
    return 0;
}

// The internal or module procedure of that name visible from the unit:
// the unit itself, its contained procedures, then those of its hosts.
il::Pud* visible_unit(il::Pud* from, const il::Spl* name) {
    for (il::Pud* h = from; h; h = h->parent) {
        if (il::same_spelling(h->name, name) && (function_unit(h->unit_kind) || subroutine_unit(h->unit_kind)))
            return h;
        for (il::Pud* c = h->first_child; c; c = static_cast<il::Pud*>(static_cast<void*>(c->link)))
            if (il::same_spelling(c->name, name) && c->unit_kind != 7) return c;
    }
    return nullptr;
}

namespace {

// AND, OR and XOR of two LOGICAL arguments of one kind, which the integer
// rows do not take: the operation .AND., .OR. or .NEQV. of the two, built
// on the operand stack as the operator would be. False when the reference
// is not of that form.
bool logical_bit_operation(const front::IntrinsicRow& row, scan::ProcedureReference& r, int* answer) {
    const std::uint8_t code = std::strcmp(row.name, "AND") == 0   ? op::kAnd
                              : std::strcmp(row.name, "OR") == 0  ? op::kOr
                              : std::strcmp(row.name, "XOR") == 0 ? op::kNeqv
                                                                  : 0;
    if (!code || !r.arguments || r.arguments->count != 2) return false;
    scan::ActualArgument* a = r.arguments->first;
    scan::ActualArgument* b = a ? a->next : nullptr;
    if (!intrinsic::present(a) || !intrinsic::present(b) || a->keyword || b->keyword) return false;
    const int t = intrinsic::entry_type(a);
    if (!(t == 15 || t == 16 || t == 25 || t == 26) || intrinsic::entry_type(b) != t) return false;
    *answer = analyse_binary_operation(code, a->value, b->value);
    return true;
}

// An intrinsic function reference: its arguments analysed and checked, the
// DFR (or the constant it evaluates to) on the operand stack. References
// the check does not cover yet are left as FE1 made them.
int analyse_intrinsic_reference(front::Dex* head, scan::ProcedureReference& r, const il::Spl* name) {
    Fe2StatementState& s = fe2_statement_state();
    const front::IntrinsicRow* row = intrinsic_row(name);
    if (!row || !intrinsic_reference_checked(*row)) {
        s.analysis_deferred = true;
        return 1;
    }
    const int entry_top = s.operand_top;
    if (analyse_actual_arguments(head, r)) {
        s.operand_top = entry_top;
        return 1;
    }
    Dys* shape = nullptr;
    int type = 0;
    const void* constant = nullptr;
    const int answer = check_intrinsic_reference(r, *row, &shape, &type, &constant);
    if (answer == kIntrinsicConstant) {
        s.operands[s.operand_top] = constant;
        return 0;
    }
    if (int built = 0; answer == kIntrinsicArgument && logical_bit_operation(*row, r, &built)) return built;
    if (answer != kIntrinsicAccepted) {
        if (const int m = intrinsic_reference_message(answer)) diagnose_at_reference(m, r.callee, r);
        if (r.arguments) r.arguments->flags |= scan::kArgumentsFailed;
        return 1;
    }
    r.result = new_value_descriptor(type, type, shape);
    // A derived-type result (CSHIFT, PACK, MERGE ...) has its argument's type.
    if (type == front::kDerived) static_cast<Dco*>(r.result)->derived_type = r.derived_type;
    if (r.flags & kDfrPrecision) static_cast<Dco*>(r.result)->flags |= kDcoPrecision;
    s.operands[s.operand_top] = &r;
    return 0;
}

}  // namespace

const il::Spl* function_reference_name(const scan::ProcedureReference& r) {
    if (const il::Spl* name = callee_name(r.callee)) return name;
    return procedure_name_of(fe2_statement_state().unit, r.callee);
}

int analyse_function_reference(front::Dex* token, bool constructor_too) {
    Fe2StatementState& s = fe2_statement_state();
    auto* head = static_cast<front::Dex*>(token->operand);
    if (!head || scan::record_kind(head->operand) != scan::kProcedureReferenceKind) {
        s.analysis_deferred = true;
        return 1;
    }
    auto& r = *static_cast<scan::ProcedureReference*>(head->operand);
    r.line = token->operand_line;
    r.column = token->operand_column;
    r.form |= scan::kDfrFormFunction;
    // A name whose entity FE1 gave up for a procedure: its procedure-name record.
    const il::Spl* name = function_reference_name(r);
    // A name that is not yet a unit: an internal or module procedure of
    // that name, else what FE1 found.
    if (scan::record_kind(r.callee) == scan::kReferenceNodeKind) {
        auto* n = static_cast<scan::ReferenceNode*>(r.callee);
        if (scan::record_kind(n->procedure) == il::kind::kPud) r.callee = n->procedure;
        else if (il::Pud* u = visible_unit(s.unit, name)) r.callee = u;
    } else if (scan::record_kind(r.callee) == scan::kProcedureNameKind) {
        // A name of a procedure statement: EXTERNAL keeps it external.
        auto* don = static_cast<scan::ProcedureName*>(r.callee);
        if (don->var && (don->var->flags1 & scan::kVar1Dummy)) {
            r.callee = don->var;
        } else if (don->flags & scan::kDonIntrinsic) {
            // INTRINSIC hides a host's or module's procedure of the name.
            r.procedure_class = 1;
        } else if (!(don->flags & scan::kDonExternal)) {
            if (il::Pud* u = visible_unit(s.unit, name)) r.callee = u;
            else if (names_intrinsic(name)) r.procedure_class = 1;
        }
    } else if (scan::record_kind(r.callee) == scan::kGenericBlockKind) {
        // A generic name: its specifics are tried on the analysed arguments.
    } else if (scan::record_kind(r.callee) == il::kind::kPud) {
        // A unit FE1 found (a renamed module procedure is named as its module names it).
    } else if (scan::record_kind(r.callee) != il::kind::kVar) {
        if (il::Pud* u = visible_unit(s.unit, name)) r.callee = u;
    } else {
        const auto* v = static_cast<const il::Var*>(r.callee);
        // Declared an array after the reference (a specification statement
        // among the executable ones): data, not a function.
        if (v->shape_flags & scan::kShapeArray) {
            diagnose_at_reference(1723, v, r);
            return 1;
        }
        if (!(v->flags1 & scan::kVar1Dummy)) {
            // EXTERNAL hides a host's or module's procedure of the name.
            const bool external = names_external_procedure(procedure_record_of(s.unit, v));
            if (il::Pud* u = external ? nullptr : visible_unit(s.unit, name)) {
                r.callee = u;
            } else if (names_intrinsic(name) && !external) {
                r.procedure_class = 1;
                mark_function_name(*v);
            } else if ((v->flags1 & kVar1Defined) && !(v->flags2 & scan::kVar2FunctionResult)) {
                // A variable already defined is no function: a scalar CHARACTER
                // one with a list is a substring with a comma.
                const bool character = v->type == front::kCharacter || v->type == front::kNational;
                diagnose_at_reference(character ? 2202 : 1723, character ? nullptr : v, r);
                return 1;
            }
        }
    }
    // An intrinsic of the option-gated classes whose references are not
    // built: taken as an external procedure, with 2002.
    // So is one the options gate that an INTRINSIC statement names.
    if (const front::IntrinsicRow* row = r.procedure_class == 1 ? intrinsic_row(name) : nullptr;
        (row && row->row_class >= 7 && !intrinsic_reference_checked(*row)) ||
        (r.procedure_class == 1 && !row && front::find_intrinsic_function(name))) {
        diagnose_at_reference(2002, r.callee, r);
        r.procedure_class = 0;
    }
    if (r.procedure_class == 1) return analyse_intrinsic_reference(head, r, name);
    const std::uint8_t kind = scan::record_kind(r.callee);
    if (kind != il::kind::kPud && kind != il::kind::kVar && kind != scan::kProcedureNameKind &&
        kind != scan::kGenericBlockKind) {
        // Not yet resolvable here: the expression stays as FE1 made it.
        s.analysis_deferred = true;
        return 1;
    }
    const int entry_top = s.operand_top;
    if (analyse_actual_arguments(head, r)) {
        s.operand_top = entry_top;
        return 1;
    }
    // A generic of an intrinsic's name whose specifics do not fit is the intrinsic.
    const bool intrinsic_too = kind == scan::kGenericBlockKind && names_intrinsic(name);
    // A generic of a derived type's name whose specifics do not fit is the
    // structure constructor (the caller's): tried silently.
    const bool silent = intrinsic_too || (constructor_too && kind == scan::kGenericBlockKind);
    // Known not to be intrinsic: the arguments are checked before association.
    if (!silent && typeless_actual_argument(r)) {
        if (r.arguments) r.arguments->flags |= scan::kArgumentsFailed;
        return 1;
    }
    if (analyse_procedure_reference(r, silent)) {
        if (intrinsic_too && no_specific_silently()) {
            r.procedure_marks &= static_cast<std::uint8_t>(~scan::kDfrMarkGenericTrial);
            r.procedure_class = 1;
            return analyse_intrinsic_reference(head, r, name);
        }
        if (r.arguments) r.arguments->flags |= scan::kArgumentsFailed;
        return 1;
    }
    if (intrinsic_too && typeless_actual_argument(r)) {
        if (r.arguments) r.arguments->flags |= scan::kArgumentsFailed;
        return 1;
    }
    r.procedure_class = 2;
    // A variable passed by address to a procedure without an explicit
    // interface may change in the unit (association marks the others by
    // their dummies' INTENT).
    const bool explicit_interface = scan::record_kind(r.callee) == il::kind::kPud ||
                                    scan::record_kind(r.callee) == scan::kGenericBlockKind ||
                                    scan::record_kind(r.interface) == il::kind::kPud;
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e && !explicit_interface; e = e->next)
        if (scan::record_kind(e->value) == il::kind::kVar) static_cast<il::Var*>(e->value)->flags1 |= kVar1DefinedIndirectly;
    // The function's name is FE1's reference; its arguments are passed by address.
    if (references_recorded()) fe2_record_argument_references(r);
    note_procedure_reference(r, kReferenceFunction);
    s.operands[s.operand_top] = &r;
    return 0;
}

}  // namespace rzq::sema
