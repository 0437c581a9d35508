// The analysis of a reference to a procedure that is not intrinsic: the
// arguments associated, the procedure FE3 calls (the PUD of an internal or
// same-module procedure, else an ERD), recursion and the result's
// descriptor.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "driver/base/context.h"
#include "front/sema/procedure_references.h"
#include "front/sema/calls.h"
#include "front/sema/signatures.h"
#include "front/sema/loop_records.h"
#include "front/sema/omp_directives.h"

namespace rzq::sema {

namespace {

bool same_or_both_absent(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

const il::Pud* outermost(const il::Pud* u) {
    while (u && u->parent) u = u->parent;
    return u;
}

// A DCO of the entity's type (and its shape for an array).
Dco* entity_descriptor(const il::Var& v) {
    Dys* shape = nullptr;
    if (v.shape_flags & scan::kShapeArray) shape = entity_shape(v);
    Dco* d = new_value_descriptor(v.type, v.type, shape);
    if (shape && (shape->flags & kShapeNotConstant)) d->flags |= kDcoShapeNotConstant;
    d->derived_type = expression_derived_type(&v);
    return d;
}

}  // namespace

const il::Sed* entry_of_descriptor(const il::Pud& u) {
    const void* p = u.info ? u.info->procedure_record : nullptr;
    if (scan::record_kind(p) != il::kind::kSed) return nullptr;
    const auto* sed = static_cast<const il::Sed*>(p);
    if (!sed->unit || sed->unit == &u) return nullptr;
    for (const il::Record* e = reinterpret_cast<const il::Record*>(sed->unit->entries); e; e = e->link)
        if (e == reinterpret_cast<const il::Record*>(sed)) return sed;
    return nullptr;
}

const il::Spl* linked_module_name(const il::Pud& u) {
    const il::Sed* entry = entry_of_descriptor(u);
    const il::Pud& home = entry ? *entry->unit : u;
    return home.parent && home.parent->unit_kind == 7 ? home.parent->name : nullptr;
}

const il::Sed* entry_without_recursive(const il::Spl* name) {
    const il::Pud* unit = fe2_statement_state().unit;
    for (const il::Pud* u : {unit, unit ? static_cast<const il::Pud*>(unit->parent) : nullptr}) {
        if (!u || (u->frame_flags & il::pud_frame::kRecursive)) continue;
        for (const il::Record* e = reinterpret_cast<const il::Record*>(u->entries); e; e = e->link)
            if (il::same_spelling(static_cast<const il::Sed*>(e)->name, name)) return static_cast<const il::Sed*>(e);
    }
    return nullptr;
}

void diagnose_at_reference(int number, const void* insert, const scan::ProcedureReference& r) {
    fe2_diagnose_entity_at(number, insert, r.line, r.column);
}

void check_workshare_reference(bool elemental, const void* insert, const scan::ProcedureReference& r) {
    if (elemental || (r.procedure_marks & scan::kDfrMarkElemental)) return;
    if (fe2_unit_state().fe2_mode_flags & mode::kOmpWorkshare) diagnose_at_reference(2819, insert, r);
}

void diagnose_dummy_at_reference(int number, const void* insert, const void* dummy, const scan::ProcedureReference& r) {
    fe2_diagnose_entities_at(number, insert, dummy, r.line, r.column);
}

int set_function_result_type(scan::ProcedureReference& r, const il::Pud& unit) {
    r.linkage_code = unit.convention;
    const il::Sed* entry = entry_of_descriptor(unit);
    const il::Var* result = entry ? entry->result : unit.result;
    if (!result) return 0;
    Dco* d = entity_descriptor(*result);
    if (scan::record_kind(r.callee) == il::kind::kErd)
        static_cast<ExternalReference*>(r.callee)->type_code = static_cast<std::uint8_t>(result->type);
    r.result = d;
    r.derived_type = d->derived_type;
    if (result->type == 17 && (result->flags2 & scan::kVar2LengthNotConstant))
        r.result_marks |= scan::kDfrResultLengthNotConstant;
    if (result->flags2 & scan::kVar2Pointer) r.result_marks |= scan::kDfrResultPointer;
    if (result->flags2 & scan::kVar2Allocatable) r.linkage_marks |= scan::kDfrLinkageAllocatable;
    return 0;
}

namespace {

// The procedure-name record of a name that the calling unit or a host of
// it declared and that passes the test.
template <typename Test>
const scan::ProcedureName* linkage_record(const il::Pud* from, const il::Spl* name, Test test) {
    for (const il::Pud* h = from; h; h = h->parent)
        for (const scan::ProcedureName* d = h->info ? h->info->procedure_references : nullptr; d; d = d->next)
            if (test(*d) && same_or_both_absent(d->name, name)) return d;
    return nullptr;
}

// The ERDs of the group's routine list by name, module name and import,
// the newest of each; seen is the list's head when last brought up to it.
struct ErdIndex {
    const il::Cud* cu = nullptr;
    const il::Record* seen = nullptr;
    std::unordered_map<std::string, ExternalReference*> by_key;
};
ErdIndex g_erds;

std::string erd_key(const il::Spl* name, const il::Spl* module_name, bool imported) {
    std::string k(1, imported ? 'i' : 'o');
    for (const il::Spl* n : {name, module_name}) {
        if (!n) {
            k += '-';
            continue;
        }
        k += '+';
        k += std::to_string(n->length);
        k += ':';
        k.append(n->text(), n->length);
    }
    return k;
}

// The newest ERD of the list that matches, as the walk from its head finds.
ExternalReference* find_erd(il::Cud* cu, const il::Spl* name, const il::Spl* module_name, bool imported) {
    if (g_erds.cu != cu) {
        g_erds.by_key.clear();
        g_erds.cu = cu;
        g_erds.seen = nullptr;
    }
    std::vector<ExternalReference*> fresh;
    const il::Record* x = cu->routine_list;
    for (; x && x != g_erds.seen; x = x->link)
        if (x->kind == il::kind::kErd)
            fresh.push_back(static_cast<ExternalReference*>(static_cast<void*>(const_cast<il::Record*>(x))));
    if (x != g_erds.seen) {   // the list is not the one indexed: all of it again
        g_erds.by_key.clear();
    }
    for (auto i = fresh.rbegin(); i != fresh.rend(); ++i)
        g_erds.by_key[erd_key((*i)->name, (*i)->module_name, ((*i)->marks & kErdMarkLinkage3) != 0)] = *i;
    g_erds.seen = cu->routine_list;
    auto f = g_erds.by_key.find(erd_key(name, module_name, imported));
    return f == g_erds.by_key.end() ? nullptr : f->second;
}

}  // namespace

void forget_external_references() { g_erds = ErdIndex{}; }

ExternalReference* note_external_procedure(const il::Spl* name, const il::Spl* module_name,
                                           scan::ProcedureReference& r, int procedure_kind, void* procedure) {
    r.calling_unit = fe2_statement_state().unit;
    // A procedure imported from a DLL is called through its import-table
    // entry, under a linker name of its own.
    const bool unit = scan::record_kind(procedure) == il::kind::kPud;
    if ((unit && (static_cast<const il::Pud*>(procedure)->linkage & scan::kLinkageImported)) ||
        (!module_name && linkage_record(fe2_statement_state().unit, name, [](const scan::ProcedureName& d) {
             return (d.dll & scan::kDllImported) != 0;
         })))
        r.linkage_marks |= scan::kDfrLinkage3;
    const bool imported = (r.linkage_marks & scan::kDfrLinkage3) != 0;
    // A name that CHANGEENTRY or $PRAGMA gave another spelling is linked by
    // it; a unit of the file by the spelling it was given itself.
    const il::Spl* linked = name;
    if (unit && !module_name && static_cast<const il::Pud*>(procedure)->external_name)
        linked = static_cast<const il::Pud*>(procedure)->external_name;
    else if (!unit && !module_name)
        if (const scan::ProcedureName* d = linkage_record(fe2_statement_state().unit, name,
                                                          [](const scan::ProcedureName& d) {
                                                              return d.external_name && d.external_name != d.name;
                                                          }))
            linked = d->external_name;
    il::Cud* cu = compile_group();
    ExternalReference* e = cu ? find_erd(cu, linked, module_name, imported) : nullptr;
    const bool fresh = e == nullptr;
    if (fresh) {
        e = fe2_arena().make<ExternalReference>(il::kind::kErd);
        e->name = const_cast<il::Spl*>(linked);
        e->module_name = const_cast<il::Spl*>(module_name);
        e->convention = r.linkage_code;
        if (r.linkage_code == 0 || (r.procedure_marks & scan::kDfrMarkNoConvention)) e->marks |= kErdMarkNoConvention;
        if (r.procedure_marks & scan::kDfrMarkPure) e->marks |= kErdMarkPure;
        if (r.linkage_marks & scan::kDfrLinkage4) e->marks |= kErdMarkLinkage4;
        if (r.linkage_marks & scan::kDfrLinkage3) e->marks |= kErdMarkLinkage3;
        if (r.linkage_marks & scan::kDfrLinkage5) e->marks |= kErdMarkLinkage5;
        if (r.reference_flags & scan::kDfrFlagManaged) e->marks |= kErdMarkManaged;
        if (scan::record_kind(procedure) == il::kind::kPud) e->dummies = static_cast<il::Pud*>(procedure)->dummy_list;
        if (cu) {
            e->link = cu->routine_list;
            cu->routine_list = reinterpret_cast<il::Record*>(e);
        }
    }
    e->marks |= kErdMarkReferenced;
    e->procedure_kind = static_cast<std::uint16_t>(procedure_kind);
    r.callee = e;
    if (scan::record_kind(procedure) == il::kind::kPud && static_cast<il::Pud*>(procedure)->result) {
        const il::Var* result = static_cast<il::Pud*>(procedure)->result;
        e->type_code = static_cast<std::uint8_t>(result->type);
        e->type = result->descriptor;
    } else if (fresh && r.result && scan::record_kind(r.result) == kDcoKind) {
        e->type_code = static_cast<const Dco*>(r.result)->type;
    }
    return e;
}

namespace {

// The marks the reference takes from the unit it calls.
void take_unit_marks(scan::ProcedureReference& r, const il::Pud& unit) {
    const il::Sed* entry = entry_of_descriptor(unit);
    const il::Pud& u = entry ? *entry->unit : unit;
    r.procedure_marks &= static_cast<std::uint8_t>(~(scan::kDfrMarkRecursive | scan::kDfrMarkPure | scan::kDfrMarkElemental));
    if (u.frame_flags & il::pud_frame::kRecursive) r.procedure_marks |= scan::kDfrMarkRecursive;
    if (u.unit_attributes & il::pud_attr::kPure) r.procedure_marks |= scan::kDfrMarkPure;
    if (u.flags & scan::kUnitElemental) r.procedure_marks |= scan::kDfrMarkElemental;
}

// An elemental function reference with array actuals has the shape of the
// first array actual of constant extents (else of the last one); the other
// array actuals conform to it (2552).
int elemental_result_shape(scan::ProcedureReference& r, const il::Pud& u) {
    const scan::ActualArgument* reference = nullptr;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next) {
        const auto* d = static_cast<const Dco*>(a->descriptor);
        if (!a->value || !d || !d->shape) continue;
        if (scan::record_kind(a->value) == il::kind::kVar && assumed_size_array(static_cast<const il::Var*>(a->value))) {
            fe2_diagnose_entity(2110, a->value);
            return 1;
        }
        reference = a;
        if (!(d->shape->flags & kShapeNotConstant)) break;
    }
    if (!reference) return 0;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next) {
        const auto* d = static_cast<const Dco*>(a->descriptor);
        if (a == reference || !a->value || !d || !d->shape) continue;
        Dys* shape = nullptr;
        conform_operand_shapes(&shape, reference->value, a->value, 1);
        if (shape && (shape->flags & kShapeMismatch)) {
            diagnose_at_reference(2552, u.name, r);
            return 1;
        }
    }
    const auto* scalar = static_cast<const Dco*>(r.result);
    if (!scalar) return 0;
    Dys* shape = static_cast<const Dco*>(reference->descriptor)->shape;
    Dco* d = new_value_descriptor(scalar->type, scalar->second_type, shape);
    d->flags = scalar->flags;
    if (shape->flags & kShapeNotConstant) d->flags |= kDcoShapeNotConstant;
    d->derived_type = scalar->derived_type;
    r.result = d;
    return 0;
}

// A function reference that is neither PURE nor ELEMENTAL, in a FORALL
// header or body (2540) or in a PURE unit (2544): 1 after the message
// (CALL statements have their own check); 2819 inside WORKSHARE.
int impure_reference(const scan::ProcedureReference& r, const void* name, bool pure = false) {
    if (r.form & scan::kDfrFormSubroutine) return 0;
    check_workshare_reference(false, name, r);
    if (pure || (r.procedure_marks & (scan::kDfrMarkPure | scan::kDfrMarkElemental))) return 0;
    if (inside_forall_body()) {
        diagnose_at_reference(2540, name, r);
        return 1;
    }
    const il::Pud* unit = fe2_statement_state().unit;
    if (unit && (unit->unit_attributes & il::pud_attr::kPure)) {
        diagnose_at_reference(2544, name, r);
        return 1;
    }
    return 0;
}

// A reference whose arguments are associated with the dummies of u: the
// rules on subroutines, recursion, the result and the record FE3 calls.
// through names a reference reached by a generic or an ENTRY (2231).
int complete_unit_reference(scan::ProcedureReference& r, il::Pud& u, bool through) {
    Fe2StatementState& s = fe2_statement_state();
    const bool function = (r.form & scan::kDfrFormSubroutine) == 0;
    // An ENTRY point: the rules of the unit it belongs to.
    const il::Sed* entry = entry_of_descriptor(u);
    const il::Pud& owner = entry ? *entry->unit : u;
    if (function && (owner.unit_kind == 4 || owner.unit_kind == 5 || owner.unit_kind == 8)) {
        diagnose_at_reference(2223, u.name, r);
        return 1;
    }
    if (function && !(entry ? entry->result : u.result)) return 1;
    // Only a dummy function may be referenced with an assumed length.
    if (function && assumed_length(*(entry ? entry->result : u.result))) {
        diagnose_at_reference(2228, u.name, r);
        return 1;
    }
    if (function && check_vector_subscripted_actuals(r, &u)) return 1;
    // A reference to the unit itself or to its host needs RECURSIVE.
    if ((&owner == s.unit || (s.unit && &owner == s.unit->parent)) && !(r.procedure_marks & scan::kDfrMarkRecursive)) {
        diagnose_at_reference(through || entry ? 2231 : 2230, u.name, r);
        return 1;
    }
    if (impure_reference(r, u.name)) return 1;
    if (function && (complete_interface_result_extents(u) || prepare_result_bound_references(u))) return 1;
    set_function_result_type(r, u);
    if (u.unit_kind == 3) {
        r.callee = &u;
    } else if (u.unit_kind == 9 && outermost(&u) == outermost(s.unit)) {
        r.callee = &u;
    } else if (u.unit_kind == 9) {
        note_external_procedure(u.name, linked_module_name(u), r, 9, &u);
    } else {
        note_external_procedure(u.name, nullptr, r, 6, &u);
    }
    r.defining_procedure = &u;
    if (function && prepare_result_length(u)) return 1;
    if (function) substitute_result_bounds(r);
    // An elemental reference with an array actual applies the unit to each
    // element: FE3 takes it as an array reference.
    if ((r.procedure_marks & scan::kDfrMarkElemental) && r.arguments)
        for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
            if (const auto* d = static_cast<const Dco*>(a->descriptor); a->value && d && d->shape) {
                r.array_reference |= scan::kDfrElementalArray;
                break;
            }
    if (function && (r.array_reference & scan::kDfrElementalArray)) return elemental_result_shape(r, u);
    return 0;
}

}  // namespace

bool vector_subscripted(const void* value) {
    if (scan::record_kind(value) == kDsbKind) return (static_cast<const Dsb*>(value)->flags_b & kDsbVector) != 0;
    if (scan::record_kind(value) == kDseKind)
        for (const auto* p = static_cast<const Dse*>(value); p; p = p->next)
            if (p->flags_a & kDseMark5) return true;
    return false;
}

// An actual argument with a vector subscript is not definable: its dummy
// may not be INTENT(OUT) or INTENT(INOUT) (2523, the dummy's name).
int check_vector_subscripted_actuals(const scan::ProcedureReference& r, const il::Pud* unit) {
    if (!unit || !r.arguments) return 0;
    const front::Der* c = unit->dummy_list;
    for (const scan::ActualArgument* a = r.arguments->first; a && c; a = a->next, c = c->next) {
        const auto* dummy = static_cast<const il::Var*>(c->object);
        if (a->value && scan::record_kind(dummy) == il::kind::kVar &&
            (dummy->flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout)) && vector_subscripted(a->value)) {
            fe2_diagnose_entity(2523, dummy);
            return 1;
        }
    }
    return 0;
}

int analyse_procedure_reference(scan::ProcedureReference& r, bool may_be_intrinsic) {
    Fe2StatementState& s = fe2_statement_state();
    r.linkage_code = fe2_unit_state().fe2_default_convention;
    r.calling_unit = s.unit;
    void* callee = r.callee;
    switch (scan::record_kind(callee)) {
    case scan::kGenericBlockKind: {
        // The specifics tried one after another; the one that fits is called.
        const auto* g = static_cast<const scan::GenericBlock*>(callee);
        r.procedure_marks |= scan::kDfrMarkGenericTrial;
        void* chosen = nullptr;
        if (associate_actual_arguments(r, &chosen, g->name, may_be_intrinsic)) return 1;
        auto* u = static_cast<il::Pud*>(chosen);
        r.specific = u;
        take_unit_marks(r, *u);
        return complete_unit_reference(r, *u, true);
    }
    case il::kind::kPud: {
        auto* u = static_cast<il::Pud*>(callee);
        take_unit_marks(r, *u);
        void* chosen = nullptr;
        if (associate_actual_arguments(r, &chosen, u->name, may_be_intrinsic)) return 1;
        return complete_unit_reference(r, *u, false);
    }
    case scan::kProcedureNameKind: {
        // A name declared EXTERNAL (or typed and referenced): an external
        // function of the declared type.
        auto* don = static_cast<scan::ProcedureName*>(callee);
        if (don->var) {
            r.callee = don->var;
            return analyse_procedure_reference(r, may_be_intrinsic);
        }
        if (don->calling_convention) r.linkage_code = don->calling_convention;
        if (!r.result) {
            const int type = don->type ? don->type->type : 0;
            if (type == 0) {
                diagnose_at_reference(2018, don->name, r);
                return 1;
            }
            auto* d = new_value_descriptor(type, type, nullptr);
            d->derived_type = don->derived_type;
            r.result = d;
            r.derived_type = d->derived_type;
        }
        if (entry_without_recursive(don->name)) {
            diagnose_at_reference(2231, don->name, r);
            return 1;
        }
        if (impure_reference(r, don->name)) return 1;
        ExternalReference* e = note_external_procedure(don->name, nullptr, r, 6, nullptr);
        if (!e->type) e->type = don->type;
        if (r.arguments)
            for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
                if (a->keyword) {
                    diagnose_at_reference(2525, don->name, r);
                    return 1;
                }
        check_procedure_signature(make_procedure_signature(&r));
        break;
    }
    case il::kind::kVar: {
        auto* v = static_cast<il::Var*>(callee);
        v->flags1 |= kVar1Used;
        if (!r.result) {
            if (v->type == 0) {
                diagnose_at_reference(2018, v, r);
                r.result = new_value_descriptor(9, 9, nullptr);
            } else {
                r.result = new_value_descriptor(v->type, v->type, nullptr);
            }
            static_cast<Dco*>(r.result)->derived_type = expression_derived_type(v);
            r.derived_type = static_cast<Dco*>(r.result)->derived_type;
        }
        // A dummy procedure is called through its own entity.
        if (v->flags1 & scan::kVar1Dummy) {
            mark_function_name(*v);
            r.reference_form = 2;
            if (associate_with_interface_body(r, v)) return 1;
            if (scan::record_kind(r.interface) != il::kind::kPud && impure_reference(r, v)) return 1;
            // Its interface body gives the result: shape, length, POINTER.
            if (scan::record_kind(r.interface) == il::kind::kPud) {
                auto& u = *static_cast<il::Pud*>(r.interface);
                if (impure_reference(r, v, (u.unit_attributes & il::pud_attr::kPure) != 0)) return 1;
                if (complete_interface_result_extents(u)) return 1;
                set_function_result_type(r, u);
                r.defining_procedure = &u;
                if (prepare_result_length(u)) return 1;
                substitute_result_bounds(r);
            }
            break;
        }
        if (entry_without_recursive(v->name.spelling)) {
            diagnose_at_reference(2231, v, r);
            return 1;
        }
        if (impure_reference(r, v)) return 1;
        mark_function_name(*v);
        ExternalReference* e = note_external_procedure(v->name.spelling, nullptr, r, 6, nullptr);
        if (!e->type) e->type = v->descriptor;
        if (r.arguments)
            for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
                if (a->keyword) {
                    diagnose_at_reference(2525, v, r);
                    return 1;
                }
        check_procedure_signature(make_procedure_signature(&r));
        break;
    }
    default:
        return 1;
    }
    if (scan::record_kind(r.interface) != il::kind::kPud) diagnose_null_actuals(r);
    if (r.arguments)
        for (scan::ActualArgument* a = r.arguments->first; a; a = a->next) {
            a->position = static_cast<std::uint16_t>(a->position);
            if (scan::record_kind(a->value) != il::kind::kVar && scan::record_kind(a->value) != kDsbKind)
                a->not_in_place = 1;
        }
    return 0;
}

}  // namespace rzq::sema
