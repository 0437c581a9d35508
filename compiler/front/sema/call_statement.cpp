// The CALL statement: what is called (an intrinsic subroutine, an internal,
// module or external subroutine, a dummy procedure or an external name),
// the actual arguments analysed and associated, the rules on functions
// called as subroutines, recursion, PURE and ELEMENTAL procedures, and the
// DFR FE3 lowers.
#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/calls.h"
#include "front/sema/signatures.h"
#include "front/sema/loop_records.h"
#include "front/sema/procedure_interfaces.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

bool same_or_both_absent(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

const il::Pud* outermost(const il::Pud* u) {
    while (u && u->parent) u = u->parent;
    return u;
}

bool recursive_unit(const il::Pud& u) { return (u.frame_flags & il::pud_frame::kRecursive) != 0; }
bool pure_unit(const il::Pud& u) { return (u.unit_attributes & il::pud_attr::kPure) != 0; }

// The name a called record is known by.
const il::Spl* called_name(const void* callee) {
    switch (scan::record_kind(callee)) {
    case il::kind::kVar: return static_cast<const il::Var*>(callee)->name.spelling;
    case scan::kReferenceNodeKind: return static_cast<const scan::ReferenceNode*>(callee)->name;
    case scan::kProcedureNameKind: return static_cast<const scan::ProcedureName*>(callee)->name;
    case il::kind::kPud: return static_cast<const il::Pud*>(callee)->name;
    case il::kind::kErd: return static_cast<const ExternalReference*>(callee)->name;
    case il::kind::kSpl: return static_cast<const il::Spl*>(callee);
    case scan::kGenericBlockKind: return static_cast<const scan::GenericBlock*>(callee)->name;
    default: return nullptr;
    }
}

// An external unit of the compiled file of that name.
il::Pud* file_unit(const il::Spl* name) {
    il::Cud* cu = compile_group();
    for (il::Pud* u = cu ? cu->first_unit : nullptr; u && name; u = static_cast<il::Pud*>(static_cast<void*>(u->link)))
        if (!u->parent && (u->unit_kind == 5 || u->unit_kind == 6) && same_or_both_absent(u->name, name)) return u;
    return nullptr;
}

// An internal procedure of the current unit (or of its host) of that name.
const il::Pud* internal_procedure_named(const il::Spl* name) {
    const il::Pud* u = fe2_statement_state().unit;
    for (const il::Pud* h = u; h; h = h->parent)
        for (const il::Pud* c = h->first_child; c; c = static_cast<const il::Pud*>(static_cast<const void*>(c->link)))
            if ((c->unit_kind == 3 || c->unit_kind == 4) && same_or_both_absent(c->name, name)) return c;
    return nullptr;
}

bool named_constant(const il::Var* v) { return v && (v->flags2 & scan::kVar2NamedConstant); }

// A variable designator: the argument written in parentheses is then an
// expression, not the variable.
bool variable_designator(const void* v) {
    switch (scan::record_kind(v)) {
    case il::kind::kVar: return !named_constant(static_cast<const il::Var*>(v));
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(v);
        return scan::record_kind(b->entity) == il::kind::kVar && !named_constant(b->entity) &&
               !(b->flags_b & kDsbVector);
    }
    case kDseKind: {
        const auto* e = static_cast<const Dse*>(v);
        return !named_constant(e->component) && !(e->flags_a & kDseMark5);
    }
    default: return false;
    }
}

// The base entity of an analysed designator.
il::Var* base_entity(const void* v) {
    switch (scan::record_kind(v)) {
    case il::kind::kVar: return const_cast<il::Var*>(static_cast<const il::Var*>(v));
    case kDsbKind: return static_cast<const Dsb*>(v)->entity;
    case kDseKind: return static_cast<const Dse*>(v)->component;
    default: return nullptr;
    }
}

bool by_value_type(int type) {
    using namespace front;
    const bool wide = (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0;
    switch (type) {
    case kInteger1: case kInteger2: case kInteger4: case kReal4: case kReal8:
    case kLogical1: case kLogical2: case kLogical4: return true;
    case kInteger8: case kLogical8: return wide;
    default: return false;
    }
}

// A passed procedure name (a PUD): the record FE3 passes.
int pass_procedure_unit(scan::ActualArgument& e, il::Pud& u) {
    Fe2StatementState& s = fe2_statement_state();
    const il::Pud* current = s.unit;
    if (&u == current && !recursive_unit(u)) fe2_diagnose_entity(managed_target() ? 4005 : 2528, u.name);
    if (u.unit_kind == 3 || u.unit_kind == 4) {
        e.value = &u;
        e.descriptor = nullptr;
        return 0;
    }
    if ((u.unit_kind == 8 || u.unit_kind == 9) && outermost(&u) == outermost(current)) {
        e.value = &u;
        int type = (fe2_unit_state().fe2_mode_flags & kModeUnitOption) ? int{front::kInteger8} : int{front::kInteger4};
        if (u.result) type = u.result->type;
        e.descriptor = new_value_descriptor(type, type, nullptr);
        return 0;
    }
    if (u.flags & scan::kUnitElemental) {
        fe2_diagnose_entity(2282, u.name);
        return 1;
    }
    scan::ProcedureReference scratch{};
    scratch.linkage_code = u.convention;
    if (pure_unit(u)) scratch.procedure_marks |= scan::kDfrMarkPure;
    ExternalReference* erd = make_external_reference(u.unit_kind, u.name, linked_module_name(u), &u, scratch);
    const int type = erd->type_code ? int{erd->type_code} : int{front::kInteger4};
    e.value = erd;
    e.descriptor = new_value_descriptor(type, type, nullptr);
    return 0;
}

// A DEX token list: analysed as an expression.
int analyse_expression_argument(scan::ProcedureReference& r, scan::ActualArgument& e, std::uint16_t& hidden) {
    auto* first = static_cast<front::Dex*>(e.value);
    front::Dex* tokens = first;
    // %VAL and %REF wrap the expression they pass.
    if (first->form == scan::kFormValArgument || first->form == scan::kFormRefArgument) {
        if (first->form == scan::kFormValArgument) e.flags |= scan::kArgumentByValue;
        tokens = static_cast<front::Dex*>(first->operand);
        if (!tokens) return 1;
    }
    const int leading = leading_token_code(tokens);
    if (leading == 1) e.flags |= scan::kArgumentLeadingPlus;
    Fe2UnitState& u = fe2_unit_state();
    const std::uint32_t saved = u.fe2_mode_flags;
    u.fe2_mode_flags |= mode::kAllowNull | mode::kAllowVal | mode::kAllowCarg;
    const void* value = nullptr;
    Dco* d = nullptr;
    const int failed = analyse_token_list(tokens, &value, &d);
    u.fe2_mode_flags = (u.fe2_mode_flags & ~(mode::kAllowNull | mode::kAllowVal | mode::kAllowCarg)) |
                       (saved & (mode::kAllowNull | mode::kAllowVal | mode::kAllowCarg));
    if (failed) return 1;
    if (!d) d = descriptor_of(value);
    if (d && d->type >= front::kBinary && d->type <= front::kHexadecimal) {
        fe2_diagnose_entity(1601, nullptr);
        return 1;
    }
    if (leading && variable_designator(value)) e.argument_class = scan::kArgumentVariableExpression;
    e.value = const_cast<void*>(value);
    e.descriptor = d;
    if (e.flags & scan::kArgumentByValue) {
        if (d && d->shape) {
            fe2_diagnose_entity(2500, nullptr);
            return 1;
        }
        if (d && d->type != front::kCharacter && d->type != front::kNational && !by_value_type(d->type)) {
            fe2_diagnose_entity(2281, nullptr);
            return 1;
        }
    }
    if (d && (d->type == front::kCharacter || d->type == front::kNational)) ++hidden;
    if (il::Var* b = base_entity(value); b && !named_constant(b)) b->flags1 |= kVar1DefinedIndirectly;
    (void)r;
    return 0;
}

}  // namespace

// A name record, DON or SED passed as an argument: the external procedure
// of that name.
int pass_procedure_name(scan::ActualArgument& e) {
    void* v = e.value;
    // An internal procedure's name: the unit it names.
    if (scan::record_kind(v) == scan::kReferenceNodeKind) {
        auto* node = static_cast<scan::ReferenceNode*>(v);
        // A dummy procedure (its interface body names it): passed on as the dummy.
        if (node->var && (node->var->flags1 & scan::kVar1Dummy)) {
            node->var->flags1 |= kVar1DefinedIndirectly;
            e.value = node->var;
            e.descriptor = new_value_descriptor(node->var->type, node->var->type, nullptr);
            return 0;
        }
        // An internal or a module procedure, or an interface body (one a
        // module gives may have a local name of its own): the unit it names.
        if (scan::record_kind(node->procedure) == il::kind::kPud)
            if (auto* u = static_cast<il::Pud*>(node->procedure);
                u->unit_kind == 3 || u->unit_kind == 4 || u->unit_kind == 8 || u->unit_kind == 9 ||
                (u->flags & scan::kUnitInterfaceBody))
                return pass_procedure_unit(e, *u);
    }
    if (scan::record_kind(v) == scan::kProcedureNameKind) {
        auto* don = static_cast<scan::ProcedureName*>(v);
        if (don->var && ((don->var->flags1 & scan::kVar1Dummy) ||
                         (don->var->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)))) {
            don->var->flags1 |= kVar1DefinedIndirectly;
            e.value = don->var;
            e.descriptor = new_value_descriptor(don->var->type, don->var->type, nullptr);
            return 0;
        }
    }
    const il::Spl* name = called_name(v);
    if (!name) return 0;
    if (passed_as_intrinsic(v)) {
        void* procedure = nullptr;
        Dco* d = nullptr;
        if (resolve_procedure_name_argument(0, v, &procedure, &d)) return 1;
        if (procedure) {
            e.value = procedure;
            e.descriptor = d;
            return 0;
        }
    }
    if (il::Pud* u = file_unit(name)) return pass_procedure_unit(e, *u);
    scan::ProcedureReference scratch{};
    scratch.linkage_code = fe2_unit_state().fe2_default_convention;
    ExternalReference* erd = make_external_reference(5, name, nullptr, nullptr, scratch);
    // The type its declaration gives: a CHARACTER function passes its result length.
    if (!erd->type && scan::record_kind(v) == scan::kProcedureNameKind) {
        const auto* don = static_cast<const scan::ProcedureName*>(v);
        erd->type = don->type ? don->type : don->var ? don->var->descriptor : nullptr;
    }
    e.value = erd;
    e.descriptor = new_value_descriptor(front::kInteger4, front::kInteger4, nullptr);
    return 0;
}

namespace {

// The ELEMENTAL rule: array arguments conform and the INTENT(OUT) and
// INTENT(INOUT) arguments are all arrays when any argument is one.
int check_elemental_arguments(scan::ProcedureReference& r, const il::Pud* unit, const void* insert) {
    if (!unit || !r.arguments) return 0;
    std::vector<il::Var*> dummies;
    for (const front::Der* c = unit->dummy_list; c; c = c->next) dummies.push_back(static_cast<il::Var*>(c->object));
    auto out_dummy = [](const il::Var* d) {
        return d && (d->flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout));
    };
    const scan::ActualArgument* reference = nullptr;
    std::size_t j = 0;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next, ++j) {
        if (!a->value) continue;
        if (scan::record_kind(a->value) == il::kind::kVar && assumed_size_array(static_cast<il::Var*>(a->value)) &&
            !(static_cast<const Dco*>(a->descriptor) && static_cast<const Dco*>(a->descriptor)->shape &&
              static_cast<const Dco*>(a->descriptor)->shape->element_count)) {
            fe2_diagnose_entity(2110, a->value);
            return 1;
        }
        const auto* d = static_cast<const Dco*>(a->descriptor);
        if (j < dummies.size() && out_dummy(dummies[j]) && d && d->shape) {
            reference = a;
            if (!(d->shape->flags & kShapeNotConstant)) break;
        }
    }
    auto fail = [&] {
        diagnose_at_reference(2552, insert, r);
        return 1;
    };
    j = 0;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next, ++j) {
        if (!a->value || a == reference) continue;
        const auto* d = static_cast<const Dco*>(a->descriptor);
        if (!reference) {
            if (d && d->shape) return fail();
            continue;
        }
        if (j >= dummies.size() || !dummies[j] || !d) continue;
        const il::Var* dummy = dummies[j];
        const bool out = out_dummy(dummy);
        if (out && !d->shape) return fail();
        if (out || (dummy->flags1 & scan::kVar1IntentIn)) {
            Dys* shape = nullptr;
            conform_operand_shapes(&shape, reference->value, a->value, 1);
            if (shape && (shape->flags & kShapeMismatch)) return fail();
        }
    }
    return 0;
}

// The name to insert in the messages of a called record.
const void* insert_of(const void* callee) {
    if (scan::record_kind(callee) == il::kind::kVar) return callee;
    return called_name(callee);
}

}  // namespace

bool inside_forall_body() {
    Fe2StatementState& s = fe2_statement_state();
    if (s.forall_header) return true;
    const scan::UnitInfo* info = s.unit ? s.unit->info : nullptr;
    const scan::StatementItem* first = info ? info->first_item : nullptr;
    // The walk goes on from where the one before stopped when the list
    // before that point is the same; else from the first item.
    for (bool resumed = first && s.forall_walk_item && s.forall_walk_first == first &&
                        s.forall_walk_end == s.last_item;
         ; resumed = false) {
        int depth = resumed ? s.forall_walk_depth : 0;
        const scan::StatementItem* i = resumed ? s.forall_walk_item : first;
        for (; i && i != s.current_statement; i = i->next) {
            if (i->code == scan::code::kForall) ++depth;
            else if (i->code == scan::code::kEndForall && depth > 0) --depth;
            if (i == s.last_item) break;
        }
        const bool found = i && i == s.current_statement;
        if (resumed && !found) continue;
        s.forall_walk_first = first;
        s.forall_walk_item = found ? i : nullptr;
        s.forall_walk_end = s.last_item;
        s.forall_walk_depth = depth;
        return depth > 0;
    }
}

int leading_token_code(const front::Dex* first) {
    if (!first) return 0;
    if (first->form == front::dex_form::kParenthesised) {
        const auto* head = static_cast<const front::Dex*>(first->operand);
        if (head && head->op == 30 && !head->operand) return 32;
    }
    if (first->form == front::dex_form::kOperand && !first->operand && (first->op == 1 || first->op == 32))
        return first->op;
    return 0;
}

ExternalReference* make_external_reference(int procedure_kind, const il::Spl* name, const il::Spl* module_name,
                                           il::Pud* unit, scan::ProcedureReference& r) {
    ExternalReference* e = note_external_procedure(name, module_name, r, procedure_kind, unit);
    if (!unit) e->type_code = 0;
    return e;
}

int analyse_call_arguments(scan::ProcedureReference& r) {
    if (!r.arguments) return 0;
    std::uint16_t alternate = 0, hidden = 0;
    std::uint16_t k = 0;
    for (scan::ActualArgument* e = r.arguments->first; e; e = e->next) {
        ++k;
        if (!e->value) {
            e->position = k;
            continue;
        }
        switch (scan::record_kind(e->value)) {
        case il::kind::kPud:
            if (pass_procedure_unit(*e, *static_cast<il::Pud*>(e->value))) return 1;
            break;
        case il::kind::kVar:
        case kDsbKind:
        case kDseKind:
            break;
        case il::kind::kOud:
            ++alternate;
            break;
        case front::kExpressionKind:
            if (analyse_expression_argument(r, *e, hidden)) return 1;
            break;
        default:
            if (pass_procedure_name(*e)) return 1;
            break;
        }
        e->position = k;
    }
    r.alternate_returns = alternate;
    if (alternate > 16371) fe2_diagnose_entity(2531, nullptr);
    r.hidden_lengths = static_cast<std::uint16_t>(r.hidden_lengths + hidden);
    return 0;
}

void fe2_call_statement() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<scan::CallItem*>(s.current_statement);
    scan::ProcedureReference* reference = item->reference;
    if (!reference) return;
    scan::ProcedureReference& r = *reference;
    if (!r.arguments) r.arguments = item->arguments;
    r.form |= scan::kDfrFormSubroutine;
    r.calling_unit = s.unit;
    r.linkage_code = fe2_unit_state().fe2_default_convention;
    if (fe2_unit_state().fe2_mode_flags & (mode::kAfterAtomic | 0x1000u)) r.result_marks |= scan::kDfrResultOpenMpContext;
    void* callee = r.callee;
    const il::Spl* name = called_name(callee);
    // What FE1 found: a DON's or a name node's procedure, a dummy procedure.
    if (scan::record_kind(callee) == scan::kProcedureNameKind) {
        auto* don = static_cast<scan::ProcedureName*>(callee);
        r.linkage_code = don->calling_convention;
        if (don->var && (don->var->flags1 & scan::kVar1Dummy)) callee = don->var;
    }
    if (scan::record_kind(callee) == il::kind::kVar && !(static_cast<il::Var*>(callee)->flags1 & scan::kVar1Dummy))
        callee = static_cast<il::Var*>(callee)->name.spelling;
    // INTRINSIC or EXTERNAL hides a host's or module's procedure of the name.
    const auto* declared = scan::record_kind(callee) == scan::kProcedureNameKind
                               ? static_cast<const scan::ProcedureName*>(callee)
                               : nullptr;
    const bool declared_intrinsic = declared && (declared->flags & scan::kDonIntrinsic);
    if (scan::record_kind(callee) != il::kind::kPud && scan::record_kind(callee) != il::kind::kVar &&
        scan::record_kind(callee) != scan::kGenericBlockKind && !declared_intrinsic) {
        il::Pud* u = declared && names_external_procedure(declared) ? nullptr : visible_unit(s.unit, name);
        if (u) callee = u;
        else if (il::Pud* f = file_unit(name)) callee = f;
    }
    r.callee = callee;
    const il::Pud* unit = nullptr;
    const void* insert = insert_of(callee);
    bool through = false;
    if (scan::record_kind(callee) == scan::kGenericBlockKind) {
        // A generic name: its specifics tried on the analysed arguments; a
        // name that is also an intrinsic subroutine's is tried as one.
        r.procedure_marks |= scan::kDfrMarkGenericTrial;
        if (analyse_call_arguments(r)) return;
        const bool may_be_intrinsic = name && front::intrinsic_subroutine_code(name, 1, 0);
        void* chosen = nullptr;
        if (associate_actual_arguments(r, &chosen, name, may_be_intrinsic)) {
            int failed = 0;
            if (may_be_intrinsic && !check_intrinsic_subroutine_call(name, r, true, &failed))
                diagnose_at_reference(2516, name, r);
            return;
        }
        r.reference_flags |= scan::kDfrFlagAssociated;
        r.specific = chosen;
        callee = chosen;
        r.callee = chosen;
        through = true;
    }
    switch (scan::record_kind(callee)) {
    case il::kind::kPud: {
        auto* u = static_cast<il::Pud*>(callee);
        // An ENTRY point: the rules of the unit it belongs to.
        const il::Sed* entry = entry_of_descriptor(*u);
        const il::Pud& owner = entry ? *entry->unit : *u;
        if (pure_unit(owner)) r.procedure_marks |= scan::kDfrMarkPure;
        if (owner.flags & scan::kUnitElemental) r.procedure_marks |= scan::kDfrMarkElemental;
        if (recursive_unit(owner)) r.procedure_marks |= scan::kDfrMarkRecursive;
        r.linkage_code = u->convention;
        if (!(r.procedure_marks & scan::kDfrMarkGenericTrial) && analyse_call_arguments(r)) return;
        const bool may_be_intrinsic = false;
        void* chosen = nullptr;
        if (associate_actual_arguments(r, &chosen, u->name, may_be_intrinsic)) return;
        if (function_unit(owner.unit_kind)) {
            diagnose_at_reference(2223, u->name, r);
            return;
        }
        if ((&owner == s.unit || (s.unit && &owner == s.unit->parent)) && !recursive_unit(owner)) {
            diagnose_at_reference(through || entry ? 2231 : 2230, u->name, r);
            return;
        }
        unit = u;
        if (u->unit_kind == 4) {
            r.callee = u;
        } else if (u->unit_kind == 8 && outermost(u) != outermost(s.unit) && !managed_target()) {
            make_external_reference(8, u->name, linked_module_name(*u), u, r);
        } else if (u->unit_kind == 8 || managed_target()) {
            r.callee = u;
        } else {
            make_external_reference(5, u->name, nullptr, u, r);
        }
        r.defining_procedure = u;
        break;
    }
    case il::kind::kVar: {
        auto* v = static_cast<il::Var*>(callee);
        v->flags1 |= kVar1DefinedIndirectly;
        if (analyse_call_arguments(r)) return;
        if (associate_with_interface_body(r, insert)) return;
        if (scan::record_kind(r.interface) != il::kind::kPud) diagnose_null_actuals(r);
        break;
    }
    default: {
        // A name no unit or variable stands for: an intrinsic subroutine
        // unless EXTERNAL declares it, else an external one.
        if (!name) return;
        int failed = 0;
        const bool external = scan::record_kind(callee) == scan::kProcedureNameKind &&
                              names_external_procedure(static_cast<const scan::ProcedureName*>(callee));
        if (!external && check_intrinsic_subroutine_call(name, r, false, &failed)) return;
        if (entry_without_recursive(name)) {
            diagnose_at_reference(2231, name, r);
            return;
        }
        r.callee = callee;
        make_external_reference(5, name, nullptr, nullptr, r);
        if (r.procedure_marks & scan::kDfrMarkPure)
            static_cast<ExternalReference*>(r.callee)->marks |= kErdMarkPure;
        if (r.arguments)
            for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
                if (a->keyword) {
                    diagnose_at_reference(2525, name, r);
                    return;
                }
        if (analyse_call_arguments(r)) return;
        diagnose_null_actuals(r);
        insert = name;
        break;
    }
    }
    if (scan::record_kind(r.callee) == il::kind::kErd) {
        auto* erd = static_cast<ExternalReference*>(r.callee);
        if (erd->name && !erd->module_name && internal_procedure_named(erd->name) &&
            !(unit && (unit->unit_kind == 3 || unit->unit_kind == 4)) &&
            !(declared && names_external_procedure(declared))) {
            fe2_diagnose_entity(2521, erd->name);
            return;
        }
        if (!(r.procedure_marks & scan::kDfrMarkGenericTrial) && !unit)
            check_procedure_signature(make_procedure_signature(&r));
    }
    if (references_recorded()) fe2_record_references(&r, 1);
    note_procedure_reference(r, kReferenceCall);
    if (!(r.procedure_marks & scan::kDfrMarkPure) && insert) {
        if (inside_forall_body()) {
            diagnose_at_reference(2540, insert, r);
            return;
        }
        if (s.unit && pure_unit(*s.unit)) {
            diagnose_at_reference(2544, insert, r);
            return;
        }
    }
    if (check_vector_subscripted_actuals(r, unit)) return;
    if ((r.procedure_marks & scan::kDfrMarkElemental) && check_elemental_arguments(r, unit, insert)) return;
    // An elemental call with an array actual is one call per element.
    if (r.procedure_marks & scan::kDfrMarkElemental)
        for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
            if (const auto* d = static_cast<const Dco*>(a->descriptor); a->value && d && d->shape) {
                r.array_reference |= scan::kDfrElementalArray;
                break;
            }
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (a->not_in_place != 1)
            if (const il::Var* v = scan::record_kind(a->value) == il::kind::kVar
                                       ? static_cast<const il::Var*>(a->value)
                                       : scan::record_kind(a->value) == kDsbKind ? static_cast<const Dsb*>(a->value)->entity
                                                                                 : nullptr;
                v && !named_constant(v))
                mark_do_variable_argument(v);
    r.reference_form = scan::kDfrCallSubroutine;
    r.procedure_class = 2;
}

}  // namespace rzq::sema
