#include "front/sema/procedure_interfaces.h"

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/symbols.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

inline constexpr std::uint8_t kInterfaceKind = 1, kArgumentKind = 2;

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
    ProcedureInterface** at = &list_head();
    while (*at) at = &(*at)->next;
    *at = r;
}

void note_unit_definitions(const il::Pud& unit) {
    const auto* o = static_cast<const driver::OptionBlock*>(unit.option_block);
    if (!o || !o->listing[4] || (unit.unit_kind != 5 && unit.unit_kind != 6) ||
        (unit.flags & scan::kUnitInterfaceBody))
        return;
    make_definition_record(unit, nullptr, kInterfaceDefinition);
    for (const il::Sed* e = unit.entries; e; e = static_cast<const il::Sed*>(e->link))
        make_definition_record(unit, e, kInterfaceDefinition);
}

const ProcedureInterface* procedure_interfaces() { return list_head(); }

}  // namespace rzq::sema
