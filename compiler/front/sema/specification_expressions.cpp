// Specification expressions (lengths and bounds that may be known only on
// entry) and the storage classes of entities.
#include "driver/diagnostics.h"
#include "front/decl/constant_stand_ins.h"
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

bool is_visible_dummy(const il::Var& e) { return dummy(e); }

// The acceptance rule of a name in a specification expression: 0
// accepted, 1 after a message.
int judge_entity(il::Var& e, bool single) {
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
    if ((e.flags2 & scan::kVar2NamedConstant) || in_common(e) || enclosing || is_visible_dummy(e)) {
        e.flags3 |= scan::kVar3Referenced;
        return 0;
    }
    fe2_diagnose_entity(2038, &e);
    return 1;
}

// Refused references of a value that is not a constant.
bool disallowed(const il::Var& e) {
    if ((e.flags2 & scan::kVar2Optional) || (e.flags1 & scan::kVar1IntentOut)) return true;
    const il::Var* c = fe2_unit_state().entity_under_completion;
    const bool current = !c || e.nesting_level >= c->nesting_level;
    return pointer(e) && current && !dummy(e) && !in_common(e);
}

bool automatic_allowed(const il::Pud& u, const il::Var& v) {
    return u.unit_kind == 1 || !(v.flags3 & scan::kVar3Saved);
}

}  // namespace

int prepare_bound_expression(il::Pud& u, front::Dex* slot) {
    (void)u;
    if (!slot) return 0;
    Fe2UnitState& s = fe2_unit_state();
    il::Var* c = s.entity_under_completion;
    if (slot->next) {
        for (front::Dex* d = slot; d; d = d->next)
            if (il::Var* e = entity_of(d); e && judge_entity(*e, false)) return 1;
    } else if (il::Var* e = entity_of(slot)) {
        if (judge_entity(*e, true)) return 1;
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
            il::Cnt* converted = decl::convert_constant(a.value, target);
            if (!converted) {
                fe2_diagnose_entity(2017, c);
                return 1;
            }
            slot->operand = converted;
        }
    } else {
        il::Var* e = entity_of(slot);
        if (e && disallowed(*e)) {
            fe2_diagnose_entity(2030, c);
            return 1;
        }
        if (scan::record_kind(slot->operand) != kWrappedValueKind) {
            auto* w = fe2_arena().make<WrappedValue>(kWrappedValueKind);
            w->op = kWrappedValueOperator;
            w->operand = slot->operand;
            slot->operand = w;
        }
        if (c) {
            c->flags2 |= kAutomatic;
            if (c->storage_class != scan::kStorageDummy && !pointer(*c))
                c->storage_class = il::storage_class::kDynamic;
        }
    }
    if (c && dimensioned(*c) && function_result(*c) && c->storage_class != il::storage_class::kDynamic)
        c->storage_class = il::storage_class::kDynamic;
    return 0;
}

void mark_bound_references(il::Pud& u, front::Dex* slot) {
    (void)u;
    for (front::Dex* d = slot; d; d = d->next)
        if (il::Var* e = entity_of(d)) judge_entity(*e, false);
}

void settle_storage_class(il::Pud& u, il::Var& v) {
    const bool external = (v.flags2 & scan::kVar2DummyProcedure) != 0;
    const bool recursive = (u.frame_flags & il::pud_frame::kRecursive) != 0;
    const bool pure = (u.unit_attributes & il::pud_attr::kPure) != 0;
    // Descriptors: the companions come with the array descriptors.
    if (allocatable(v) && !external) v.storage_class = il::storage_class::kDynamic;
    if (pointer(v) && !external) v.storage_class = scan::kStorageDummy;
    if ((allocatable(v) || pointer(v)) && !external && in_common(v))
        v.storage_class = il::storage_class::kExtrRef;
    if (!dummy(v)) {
        if (character(v) && (function_result(v) || entry_result(v)) && v.storage_class != 6 &&
            v.storage_class != 7 && !pointer(v))
            v.storage_class = il::storage_class::kExtrRef;
        if (v.storage_class == scan::kStorageDefault && automatic_allowed(u, v) && (recursive || pure))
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
    } else if (u.unit_kind == 1 || u.unit_kind == 2 || u.unit_kind == 7) {
        v.flags3 |= scan::kVar3Erroneous;
        fe2_diagnose_entity(2049, &v);
    }
}

}  // namespace rzq::sema
