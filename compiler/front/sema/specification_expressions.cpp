// Specification expressions (lengths and bounds that may be known only on
// entry) and the storage classes of entities.
#include <cctype>
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/expression_copy.h"
#include "front/const/symbols.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/specification_items.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

bool dummy(const il::Var& v) { return (v.flags1 & scan::kVar1Dummy) != 0; }
bool pointer(const il::Var& v) { return (v.flags2 & scan::kVar2Pointer) != 0; }
bool allocatable(const il::Var& v) { return (v.flags2 & scan::kVar2Allocatable) != 0; }
bool in_common(const il::Var& v) { return (v.flags2 & scan::kVar2CommonMember) != 0; }
bool dimensioned(const il::Var& v) { return (v.shape_flags & scan::kShapeArray) != 0; }
bool function_result(const il::Var& v) { return (v.flags2 & scan::kVar2FunctionResult) != 0; }
bool entry_result(const il::Var& v) { return (v.flags3 & scan::kVar3EntryResult) != 0; }
bool character(const il::Var& v) { return v.type == 17 || v.type == 19; }
// The `automatic` mark: a size that is not yet constant.
constexpr std::uint32_t kAutomatic = scan::kVar2LengthNotConstant;

bool is_integer(int type) { return type >= 1 && type <= 4; }

// The entity a value node names (through a wrapped value), or null.
il::Var* entity_of(const front::Dex* d) {
    if (!d || d->form != front::dex_form::kOperand) return nullptr;
    const void* o = d->operand;
    if (scan::record_kind(o) == kWrappedValueKind) o = static_cast<const WrappedValue*>(o)->operand;
    return scan::record_kind(o) == il::kind::kVar ? static_cast<il::Var*>(const_cast<void*>(o)) : nullptr;
}

bool in_list(const front::Der* list, const il::Var& e) {
    for (const front::Der* d = list; d; d = d->next)
        if (d->object == &e) return true;
    return false;
}

// A dummy the entity under completion may depend on: for the unit's result,
// one of the unit's own dummy arguments; for an ENTRY's result, one of that
// ENTRY's.
bool is_visible_dummy(const il::Pud& u, const il::Var& e) {
    if (!dummy(e)) return false;
    const il::Var* c = fe2_unit_state().entity_under_completion;
    if (!c || !c->name.spelling || !e.name.spelling || !u.result) return true;
    if (c == u.result) return in_list(u.dummy_list, e);
    for (const il::Sed* s = u.entries; s; s = static_cast<const il::Sed*>(s->link))
        if (s->result == c) return in_list(s->dummies, e);
    return !function_result(*c);
}

// In an ELEMENTAL unit a specification expression names none of the unit's
// dummies (2063).
int elemental_dummy_reference(const il::Pud& u, const il::Var& e) {
    const il::Var* c = fe2_unit_state().entity_under_completion;
    if (!(u.flags & scan::kUnitElemental) || !dummy(e) || !e.name.spelling || !c || !c->name.spelling) return 0;
    if (!in_list(u.dummy_list, e)) return 0;
    fe2_diagnose_entity(2063, &e);
    return 1;
}

// The acceptance rule of a name in a specification expression: 0
// accepted, 1 after a message.
int judge_entity(const il::Pud& u, il::Var& e, bool single) {
    const il::Var* c = fe2_unit_state().entity_under_completion;
    if (single && dimensioned(e)) {
        fe2_diagnose_entity(2009, c);
        return 1;
    }
    if (dummy(e) && ((e.flags1 & scan::kVar1IntentOut) || (e.flags2 & scan::kVar2Optional))) {
        fe2_diagnose_entity(2047, &e);
        return 1;
    }
    const bool enclosing = c && e.nesting_level < c->nesting_level;
    if ((e.flags2 & scan::kVar2NamedConstant) || in_common(e) || enclosing || is_visible_dummy(u, e)) {
        e.flags3 |= scan::kVar3Referenced;
        return 0;
    }
    fe2_diagnose_entity(2038, &e);
    return 1;
}

// Intrinsic inquiry functions whose arguments may name any variable.
bool inquiry_name(const il::Spl* n) {
    static constexpr const char* kNames[] = {
        "LEN", "SIZE", "LBOUND", "UBOUND", "SHAPE", "KIND", "BIT_SIZE", "DIGITS", "EPSILON", "HUGE",
        "MAXEXPONENT", "MINEXPONENT", "PRECISION", "RADIX", "RANGE", "TINY"};
    if (!n) return false;
    for (const char* k : kNames) {
        const std::size_t len = std::strlen(k);
        if (n->length != len) continue;
        std::size_t i = 0;
        while (i < len && std::toupper(static_cast<unsigned char>(n->text()[i])) == k[i]) ++i;
        if (i == len) return true;
    }
    return false;
}

// The name a procedure group's head calls, or null.
const il::Spl* callee_name(const front::Dex* head) {
    if (!head || scan::record_kind(head->operand) != scan::kProcedureReferenceKind) return nullptr;
    const void* c = static_cast<const scan::ProcedureReference*>(head->operand)->callee;
    if (scan::record_kind(c) == il::kind::kVar) return static_cast<const il::Var*>(c)->name.spelling;
    if (scan::record_kind(c) == scan::kReferenceNodeKind) return static_cast<const scan::ReferenceNode*>(c)->name;
    return nullptr;
}

constexpr int kGroupDepthLimit = 64;

int judge_names(const il::Pud& u, const front::Dex* d, int depth, bool operand, bool component);

int judge_list(const il::Pud& u, const front::Dex* first, int depth) {
    for (const front::Dex* d = first; d; d = d->next)
        if (judge_names(u, d, depth, true, false)) return 1;
    return 0;
}

// Judges the names of one node and of the groups it holds; a plain operand
// only when `operand` (the caller judges the top level), a component's name
// never. The arguments of an inquiry function are left as they are. 1 after
// a message.
int judge_names(const il::Pud& u, const front::Dex* d, int depth, bool operand, bool component) {
    if (depth > kGroupDepthLimit) return 0;
    const auto* head = static_cast<const front::Dex*>(d->operand);
    switch (d->form) {
    case front::dex_form::kOperand:
        if (il::Var* e = entity_of(d); e && operand && !component) return judge_entity(u, *e, false);
        return 0;
    case front::dex_form::kProcedure:
        if (!head || inquiry_name(callee_name(head))) return 0;
        return judge_list(u, head->next, depth + 1);
    case front::dex_form::kElement:
    case front::dex_form::kParenthesised:
        // The head names the array or string.
        if (!head || judge_names(u, head, depth + 1, true, component)) return 1;
        return judge_list(u, head->next, depth + 1);
    case front::dex_form::kArrayConstructor:
    case front::dex_form::kStructureConstructor: return head ? judge_list(u, head->next, depth + 1) : 0;
    case front::dex_form::kComponents:
        // The base, then the selected components (their subscripts only).
        if (!head || judge_names(u, head, depth + 1, true, false)) return 1;
        for (const front::Dex* c = head->next; c; c = c->next)
            if (judge_names(u, c, depth + 1, true, true)) return 1;
        return 0;
    default: return 0;
    }
}

// The option that makes every procedure recursive marks them as the prefix
// does; the storage it asks for does not bar a PURE function from bounds.
bool every_unit_recursive() {
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    return o && o->recursive;
}

// An analysed reference to a function that is not a specification function
// (neither intrinsic nor PURE, ELEMENTAL ones being PURE; RECURSIVE; or a
// function contained in a host), which no specification expression may hold.
bool impure_function(const front::Dex* d, int depth) {
    if (!d || depth > kGroupDepthLimit) return false;
    const auto* head = static_cast<const front::Dex*>(d->operand);
    switch (d->form) {
    case front::dex_form::kProcedure:
        if (!head) return false;
        if (scan::record_kind(head->operand) == scan::kProcedureReferenceKind) {
            const auto* r = static_cast<const scan::ProcedureReference*>(head->operand);
            if (r->procedure_class == 2 && !(r->procedure_marks & (scan::kDfrMarkPure | scan::kDfrMarkElemental)))
                return true;
            if (r->procedure_class == 2 && (r->procedure_marks & scan::kDfrMarkRecursive) && !every_unit_recursive())
                return true;
            if (r->procedure_class == 2 && scan::record_kind(r->callee) == il::kind::kPud &&
                static_cast<const il::Pud*>(r->callee)->unit_kind == 3)
                return true;
        }
        break;
    case front::dex_form::kElement:
    case front::dex_form::kParenthesised:
    case front::dex_form::kComponents:
        if (impure_function(head, depth + 1)) return true;
        break;
    case front::dex_form::kArrayConstructor:
    case front::dex_form::kStructureConstructor: break;
    default: return false;
    }
    for (const front::Dex* a = head ? head->next : nullptr; a; a = a->next)
        if (impure_function(a, depth + 1)) return true;
    return false;
}

// Refused references of a value that is not a constant.
bool disallowed(const il::Var& e) {
    if ((e.flags2 & scan::kVar2Optional) || (e.flags1 & scan::kVar1IntentOut)) return true;
    const il::Var* c = fe2_unit_state().entity_under_completion;
    const bool current = !c || e.nesting_level >= c->nesting_level;
    return pointer(e) && current && !dummy(e) && !in_common(e);
}

const driver::OptionBlock* unit_options(const il::Pud& u) {
    if (u.option_block) return static_cast<const driver::OptionBlock*>(u.option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

}  // namespace

int judge_bound_names(const il::Pud& u, const front::Dex* slot) {
    if (!slot || scan::record_kind(slot->operand) == kWrappedValueKind) return 0;
    for (const front::Dex* d = slot; d; d = d->next)
        if (judge_names(u, d, 0, false, false)) return 1;
    if (!slot->next) {
        il::Var* e = entity_of(slot);
        return e ? judge_entity(u, *e, true) : 0;
    }
    for (const front::Dex* d = slot; d; d = d->next)
        if (il::Var* e = entity_of(d); e && judge_entity(u, *e, false)) return 1;
    return 0;
}

int prepare_bound_expression(il::Pud& u, front::Dex* slot) {
    if (!slot) return 0;
    Fe2UnitState& s = fe2_unit_state();
    il::Var* c = s.entity_under_completion;
    // A size that is no constant makes the entity automatic.
    auto mark_automatic = [c] {
        if (!c) return;
        c->flags2 |= kAutomatic;
        if (c->storage_class != scan::kStorageDummy && !pointer(*c)) c->storage_class = il::storage_class::kDynamic;
    };
    // Prepared by an earlier completion pass (a length is completed in two
    // modes, and one slot may serve several entities): its tokens hold
    // analysed values now and are not read again.
    if (scan::record_kind(slot->operand) == kWrappedValueKind) {
        mark_automatic();
        return 0;
    }
    if (judge_bound_names(u, slot)) return 1;
    if (il::Var* e = slot->next ? nullptr : entity_of(slot)) {
        std::int64_t value = 0;
        if ((e->flags2 & scan::kVar2NamedConstant) && !dimensioned(*e) && e->type != 18 &&
            decl::integer_value(*e, &value))
            slot->operand = decl::make_integer_constant(e->type, value);
    }
    AnalysedValue a{};
    if (analyse_expression(slot, &a)) {
        fe2_diagnose_entity(2009, c);
        return 1;
    }
    for (const front::Dex* d = slot; d; d = d->next)
        if (impure_function(d, 0)) {
            fe2_diagnose_entity(2009, c);
            return 1;
        }
    if (a.array) {
        fe2_diagnose_entity(2009, c);
        return 1;
    }
    if (!is_integer(a.type)) {
        fe2_diagnose_entity(2021, c);
        return 1;
    }
    std::int64_t value = 0;
    if (scan::record_kind(a.value) != il::kind::kVar && decl::integer_constant_value(a.value, &value)) {
        const int target = (s.fe2_mode_flags & kModeAddress64) ? 4 : 3;
        if (a.type != target) {
            il::Cnt* converted = decl::convert_integer(a.value, target);
            if (!converted) {
                fe2_diagnose_entity(2017, c);
                return 1;
            }
            slot->operand = converted;
        }
    } else {
        for (front::Dex* d = slot; d; d = d->next) {
            il::Var* e = entity_of(d);
            if (!e) continue;
            if (disallowed(*e)) {
                fe2_diagnose_entity(2030, c);
                return 1;
            }
            if (elemental_dummy_reference(u, *e)) return 1;
        }
        if (scan::record_kind(slot->operand) != kWrappedValueKind) {
            auto* w = fe2_arena().make<WrappedValue>(kWrappedValueKind);
            w->op = kWrappedValueOperator;
            w->operand = slot->operand;
            w->analysed = a.value;
            slot->operand = w;
        }
        mark_automatic();
    }
    if (c && dimensioned(*c) && function_result(*c) && c->storage_class != il::storage_class::kDynamic)
        c->storage_class = il::storage_class::kDynamic;
    return 0;
}

void mark_bound_references(il::Pud& u, front::Dex* slot) {
    for (front::Dex* d = slot; d; d = d->next)
        if (il::Var* e = entity_of(d)) judge_entity(u, *e, false);
}

void settle_storage_class(il::Pud& u, il::Var& v) {
    const bool external = (v.flags2 & scan::kVar2DummyProcedure) != 0;
    const bool recursive = (u.frame_flags & il::pud_frame::kRecursive) != 0;
    const bool pure = (u.unit_attributes & il::pud_attr::kPure) != 0;
    const driver::OptionBlock* o = unit_options(u);
    const bool all_saved = (u.flags & scan::kUnitAllSaved) != 0;
    const bool all_static = (u.flags & scan::kUnitAllStatic) != 0;
    const bool all_automatic = (u.flags & scan::kUnitAllAutomatic) != 0;
    const bool static_locals = o && o->save;
    const bool automatic_locals = o && o->automatic_storage == 1;
    const bool result = function_result(v) || entry_result(v);
    const scan::Attributes* d = scan::attributes_of(v);
    // Automatic storage is allowed for the entity.
    const bool automatic_ok =
        u.unit_kind == 1 || (!all_saved && !(v.flags3 & scan::kVar3Saved) &&
                             (!static_locals || recursive || pure || all_automatic || all_static));
    // 1088: a local of a PURE procedure that would be static.
    auto check_pure_local = [&](bool declared_static) {
        if (!pure || !u.name || in_common(v)) return;
        if (automatic_ok && !declared_static) return;
        Fe2UnitState& s = fe2_unit_state();
        const void* saved = s.fe2_position;
        s.fe2_position = u.first_statement;
        fe2_diagnose_entity(1088, u.name);
        s.fe2_position = saved;
    };
    const bool declared_static = (d && (d->size_flags & scan::kSizeDeclaredStatic)) || all_static;
    // Descriptors (their companions come with the array descriptors).
    if (allocatable(v) && !external) {
        v.storage_class = il::storage_class::kDynamic;
        if (dummy(v)) check_pure_local(declared_static);
    }
    if (pointer(v) && !external) {
        v.storage_class = scan::kStorageDummy;
        if (dummy(v)) check_pure_local(false);
    }
    if ((allocatable(v) || pointer(v)) && !external && in_common(v))
        v.storage_class = il::storage_class::kExtrRef;
    if (!dummy(v)) {
        // An initial value (in its declaration or by DATA) makes it static too.
        check_pure_local(declared_static || (v.flags1 & scan::kVar1Initialised));
        const bool plain = !allocatable(v) && !pointer(v) && !in_common(v) && !result;
        if (u.unit_kind != 1 &&
            (all_saved || (static_locals && !recursive && !pure && !all_automatic && !all_static)) && plain &&
            v.storage_class != il::storage_class::kDynamic && v.storage_class != scan::kStorageDummy &&
            !(d && (d->size_flags & scan::kSizeAutomatic)))
            v.storage_class = il::storage_class::kStatic;
        if (plain && v.storage_class == scan::kStorageDefault) {
            if (all_static) v.storage_class = il::storage_class::kStatic;
            else if (all_automatic) v.storage_class = il::storage_class::kAuto;
        }
        if (character(v) && result && v.storage_class != il::storage_class::kDynamic &&
            v.storage_class != scan::kStorageDummy && !pointer(v))
            v.storage_class = il::storage_class::kExtrRef;
        // A PRIVATE module variable stays in the module's own storage.
        const bool module_own = u.unit_kind == 7 && (v.flags2 & scan::kVar2Private);
        if (v.storage_class == scan::kStorageDefault && (recursive || (automatic_locals && !module_own) || pure))
            v.storage_class = il::storage_class::kAuto;
    } else {
        if ((v.flags2 & scan::kVar2Optional) || dimensioned(v) || external || character(v) || v.type == 18 ||
            (pointer(v) && external)) {
            v.flags1 |= scan::kVar1ByAddress;
            v.storage_class = il::storage_class::kExtrRef;
        }
    }
    // The automatic mark must suit the unit.
    if (!(v.flags2 & kAutomatic)) return;
    const bool outside_procedure = u.unit_kind == 1 || u.unit_kind == 2 || u.unit_kind == 7;
    // No length of a main program's, BLOCK DATA's or module's entity waits for a procedure's entry.
    if (outside_procedure && (allocatable(v) || pointer(v)) && !dummy(v) && !function_result(v)) {
        v.flags2 &= ~kAutomatic;
        v.flags3 |= scan::kVar3Erroneous;
        fe2_diagnose_entity(1175, &v);
        return;
    }
    if (v.storage_class == scan::kStorageDummy) {
        if (!pointer(v) && u.unit_kind == 1) {
            v.flags3 |= scan::kVar3Erroneous;
            fe2_diagnose_entity(2045, &v);
            return;
        }
        v.flags2 &= ~kAutomatic;
        return;
    }
    if (dummy(v) || allocatable(v) || function_result(v) || pointer(v)) {
        v.flags2 &= ~kAutomatic;
        return;
    }
    if (v.flags3 & scan::kVar3Saved) {
        v.flags3 |= scan::kVar3Erroneous;
        fe2_diagnose_entity(2048, &v);
    } else if (outside_procedure) {
        v.flags3 |= scan::kVar3Erroneous;
        fe2_diagnose_entity(2049, &v);
    }
}

}  // namespace rzq::sema
