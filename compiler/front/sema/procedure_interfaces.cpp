#include "front/sema/procedure_interfaces.h"

#include <cstdint>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/expression_copy.h"
#include "front/const/symbols.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/control_statements.h"
#include "front/sema/fe2.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {

namespace {

inline constexpr std::uint8_t kInterfaceKind = 1, kArgumentKind = 2;

// The link make_definition_record puts its record in; null: the end of
// the list.
ProcedureInterface** g_link = nullptr;

ProcedureInterface*& list_head() {
    return reinterpret_cast<ProcedureInterface*&>(front_end_state().procedure_interfaces);
}

ProcedureArgument* describe(const il::Var* v, bool argument) {
    namespace a = interface_arg;
    auto* d = fe2_arena().make<ProcedureArgument>(kArgumentKind);
    d->entity = v;
    if (!v) {
        d->flags = a::kAlternateReturn;
        return d;
    }
    d->type = v->type;
    std::uint16_t f = 0;
    if (v->flags1 & scan::kVar1IntentIn) f |= a::kIntentIn;
    if (v->flags1 & scan::kVar1IntentInout) f |= a::kIntentInout;
    if (v->flags1 & scan::kVar1IntentOut) f |= a::kIntentOut;
    if (v->flags2 & scan::kVar2Pointer) f |= a::kPointer;
    if (v->flags2 & scan::kVar2Optional) f |= a::kOptional;
    if (v->flags1 & scan::kVar1Target) f |= a::kTarget;
    if (v->shape_flags & scan::kShapeArray) f |= a::kDimension;
    if (v->flags2 & scan::kVar2Allocatable) f |= a::kAllocatable;
    if (v->flags2 & scan::kVar2Value) f |= a::kValue;
    if (argument && (v->flags2 & scan::kVar2DummyProcedure)) f |= a::kExternal;
    // A dummy that addresses its actual's storage, not a local copy of it.
    if (argument && !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Value | scan::kVar2DummyProcedure)) &&
        ((v->flags1 & scan::kVar1ByAddress) || v->storage_class == il::storage_class::kExtrRef))
        f |= a::kDummyStorage;
    const scan::Attributes* marks = scan::attributes_of(v);
    if (argument && marks && (marks->attributes & scan::kAttrDummyArgument)) f |= a::kDummyMark;
    if (v->flags3 & kVar3Allocated) f |= a::kAllocated;
    d->flags = f;
    return d;
}

std::uint16_t unit_flags(const il::Pud& u) {
    std::uint16_t f = 0;
    if (const scan::StatementNode* s = u.first_statement) {
        if (s->recursive) f |= interface_flag::kRecursive;
        if (s->pure) f |= interface_flag::kPure;
        if (s->elemental) f |= interface_flag::kElemental;
    }
    const auto* o = static_cast<const driver::OptionBlock*>(u.option_block);
    if (o && o->a_U) f |= interface_flag::kCaseSensitive;
    return f;
}

// A function's result: the unit's, else its own variable marked as one.
const il::Var* unit_result(const il::Pud& u) {
    if (u.result) return u.result;
    for (const il::Var* v = u.variables; v; v = static_cast<const il::Var*>(v->link))
        if (v->flags2 & scan::kVar2FunctionResult) return v;
    return nullptr;
}

// ---- references ---------------------------------------------------------------------

const il::Var* last_part_entity(const Dse* part) {
    while (part->next && scan::record_kind(part->next) == kDseKind) part = part->next;
    return part->component;
}

// The reference form of a designator with subscripts or a substring.
std::uint8_t subscripted_form(bool subscripts, bool substring, bool section) {
    namespace f = actual_form;
    if (!subscripts) return substring ? f::kSubstring : f::kScalar;
    if (section) return substring ? f::kSectionSubstring : f::kSection;
    return substring ? f::kElementSubstring : f::kElement;
}

void describe_entity(ProcedureArgument& d, const il::Var& base, const il::Var& entity) {
    namespace a = actual_arg;
    d.entity = &entity;
    d.storage = base.storage_class;
    d.flags |= a::kVariable;
    if (entity.flags2 & scan::kVar2Pointer) d.flags |= a::kPointer;
    if (entity.flags1 & scan::kVar1Target) d.flags |= a::kTarget;
    if (entity.flags2 & scan::kVar2Allocatable) d.flags |= a::kAllocatable;
    if (base.flags1 & scan::kVar1Dummy) d.flags |= a::kDummy;
    if (!d.type) d.type = entity.type;
}

// A CHARACTER value's constant length, a concatenation's the sum of its
// operands'; -1 when it is not constant.
std::int64_t value_length(const void* value) {
    if (scan::record_kind(value) != kDdyKind) return constant_length_value(value);
    const auto* n = static_cast<const Ddy*>(value);
    if (n->op != op::kConcat) return -1;
    const std::int64_t left = value_length(n->left), right = value_length(n->right);
    return left < 0 || right < 0 ? -1 : left + right;
}

void note_length(ProcedureArgument& d, const void* value) {
    if (d.type != il::type::kChar && d.type != il::type::kNchar) return;
    const std::int64_t n = value_length(value);
    if (n > 0 && n <= UINT32_MAX) d.length = static_cast<std::uint32_t>(n);
}

// An actual argument, or a function reference's result (value: the DFR).
ProcedureArgument* describe_value(const void* value, const Dco* descriptor) {
    namespace a = actual_arg;
    namespace f = actual_form;
    auto* d = fe2_arena().make<ProcedureArgument>(kArgumentKind);
    if (descriptor) {
        d->type = descriptor->type;
        d->definition = descriptor->derived_type;
        if (descriptor->shape) d->rank = static_cast<std::uint16_t>(descriptor->shape->rank);
    }
    if (!value) {
        d->flags = a::kOmitted;
        return d;
    }
    switch (scan::record_kind(value)) {
    case il::kind::kVar: {
        const auto* v = static_cast<const il::Var*>(value);
        if (v->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)) {
            d->entity = v;
            d->flags = a::kProcedure;
            break;
        }
        describe_entity(*d, *v, *v);
        d->form = (v->shape_flags & scan::kShapeArray) ? f::kWholeArray : f::kScalar;
        break;
    }
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(value);
        if (!b->entity) break;
        describe_entity(*d, *b->entity, *b->entity);
        const bool section = b->descriptor && b->descriptor->shape;
        d->form = b->subscripts || b->substring ? subscripted_form(b->subscripts, b->substring, section)
                  : (b->entity->shape_flags & scan::kShapeArray) ? f::kWholeArray : f::kScalar;
        break;
    }
    case kDseKind: {
        const auto* part = static_cast<const Dse*>(value);
        const il::Var* last = last_part_entity(part);
        if (!part->component || !last) break;
        describe_entity(*d, *part->component, *last);
        d->form = f::kComponent;
        break;
    }
    case il::kind::kCnt: d->flags = a::kConstant; break;
    case il::kind::kOud: d->flags = a::kAlternateReturn; break;
    case il::kind::kErd: case il::kind::kPud: case il::kind::kInd: d->flags = a::kProcedure; break;
    default: d->flags = a::kExpression; break;
    }
    if (d->rank) d->flags |= a::kArray;
    note_length(*d, value);
    return d;
}

const il::Spl* callee_name(const void* callee) {
    switch (scan::record_kind(callee)) {
    case il::kind::kErd: return static_cast<const il::ExternalReference*>(callee)->name;
    case il::kind::kPud: return static_cast<const il::Pud*>(callee)->name;
    case il::kind::kVar: return static_cast<const il::Var*>(callee)->name.spelling;
    case scan::kProcedureNameKind: return static_cast<const scan::ProcedureName*>(callee)->name;
    default: return nullptr;
    }
}

const Dco* dco(const void* d) { return scan::record_kind(d) == kDcoKind ? static_cast<const Dco*>(d) : nullptr; }

bool recorded(const void* source) {
    for (const ProcedureInterface* r = list_head(); r; r = r->next)
        if (r->source == source) return true;
    return false;
}

}  // namespace

void make_definition_record(const il::Pud& unit, const il::Sed* entry, std::uint8_t record_kind) {
    const il::Var* result = entry ? entry->result : unit_result(unit);
    if (unit.unit_kind == 6 && !result) return;
    auto* r = fe2_arena().make<ProcedureInterface>(kInterfaceKind);
    r->record_kind = record_kind;
    r->unit_kind = unit.unit_kind;
    r->convention = entry ? entry->convention : unit.convention;
    r->flags = unit_flags(unit);
    if (entry) r->flags |= interface_flag::kEntry;
    r->statement = entry ? entry->statement : unit.first_statement;
    r->name = entry ? entry->name : unit.name;
    if (unit.unit_kind == 6) r->result = describe(result, false);
    const front::Der* dummies = entry ? entry->dummies : unit.dummy_list;
    for (const front::Der* c = dummies; c; c = c->next) ++r->argument_count;
    ProcedureArgument** tail = &r->arguments;
    for (const front::Der* c = dummies; c; c = c->next) {
        const auto* v = static_cast<const il::Var*>(c->object);
        if (v && (v->flags3 & scan::kVar3Erroneous)) break;
        *tail = describe(v, true);
        tail = &(*tail)->next;
    }
    ProcedureInterface** at = g_link;
    if (!at)
        for (at = &list_head(); *at;) at = &(*at)->next;
    r->next = *at;
    *at = r;
    if (g_link) g_link = &r->next;
}

void note_unit_definitions(const il::Pud& unit, const ProcedureInterface* before) {
    const auto* o = static_cast<const driver::OptionBlock*>(unit.option_block);
    if (!o || !o->listing[4] || (unit.unit_kind != 5 && unit.unit_kind != 6) ||
        (unit.flags & scan::kUnitInterfaceBody))
        return;
    // The unit's records go before the references its statements made.
    g_link = before ? &const_cast<ProcedureInterface*>(before)->next : &list_head();
    make_definition_record(unit, nullptr, kInterfaceDefinition);
    for (const il::Sed* e = unit.entries; e; e = static_cast<const il::Sed*>(e->link))
        make_definition_record(unit, e, kInterfaceDefinition);
    g_link = nullptr;
}

const ProcedureInterface* last_procedure_interface() {
    const ProcedureInterface* r = list_head();
    while (r && r->next) r = r->next;
    return r;
}

void note_procedure_reference(const scan::ProcedureReference& r, std::uint8_t form) {
    const driver::OptionBlock* o = fe2_options();
    if (!o || !o->listing[4] || fe2_statement_state().function_expansion_depth != 0 ||
        (fe2_unit_state().fe2_message_gate & (phase::kNoFolding | phase::kTrialAnalysis)) || recorded(&r))
        return;
    const il::Spl* name = callee_name(r.callee);
    if (!name) return;
    auto* p = fe2_arena().make<ProcedureInterface>(kInterfaceKind);
    p->record_kind = kInterfaceReference;
    p->unit_kind = form;
    p->convention = r.linkage_code;
    std::uint16_t f = 0;
    if (r.procedure_marks & scan::kDfrMarkRecursive) f |= interface_flag::kRecursive;
    if (r.procedure_marks & scan::kDfrMarkPure) f |= interface_flag::kPure;
    if (r.procedure_marks & scan::kDfrMarkElemental) f |= interface_flag::kElemental;
    if (o->a_U) f |= interface_flag::kCaseSensitive;
    if (r.defining_procedure || (r.reference_flags & scan::kDfrFlagAssociated) ||
        scan::record_kind(r.interface) == il::kind::kPud)
        f |= interface_flag::kAssociated;
    if (r.procedure_marks & scan::kDfrMarkGenericTrial) f |= interface_flag::kGeneric;
    if (scan::record_kind(r.callee) == il::kind::kVar) f |= interface_flag::kDummyProcedure;
    p->flags = f;
    const void* at = fe2_unit_state().fe2_position;
    p->statement = scan::record_kind(at) == il::kind::kSib ? static_cast<const scan::StatementNode*>(at) : nullptr;
    p->name = name;
    p->source = &r;
    if (form == kReferenceFunction) {
        p->result = describe_value(nullptr, dco(r.result));
        p->result->flags = actual_arg::kExpression;
        if (r.result_marks & scan::kDfrResultPointer) p->result->flags |= actual_arg::kPointer;
        if (p->result->rank) p->result->flags |= actual_arg::kArray;
        if (!p->result->definition) p->result->definition = r.derived_type;
        note_length(*p->result, &r);
    }
    ProcedureArgument** tail = &p->arguments;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        if (a->kind == scan::kReferenceNodeKind) continue;   // a placeholder
        ++p->argument_count;
        *tail = describe_value(a->value, dco(a->descriptor));
        if (a->keyword) (*tail)->flags |= actual_arg::kKeyword;
        if (a->flags & scan::kArgumentByValue) (*tail)->flags |= actual_arg::kByValue;
        tail = &(*tail)->next;
    }
    ProcedureInterface** end = &list_head();
    while (*end) end = &(*end)->next;
    *end = p;
}

const ProcedureInterface* procedure_interfaces() { return list_head(); }

}  // namespace rzq::sema
