// Bounds, extents, multipliers and lengths of the dummies computed at each
// entry: every non-constant size value gets a bound holder, each entry's
// prologue evaluates the holders of its own dummies into their
// temporaries, and the body refers to the temporaries.
#include <algorithm>
#include <vector>

#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/bound_inquiry.h"
#include "front/const/convert.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/fe2.h"
#include "lower/allocation.h"
#include "lower/array_constructors.h"
#include "lower/array_regions.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/function_results.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/result_shapes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

bool is_character(int type) { return type == t::kChar || type == t::kNchar; }
bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
bool is_holder(const Record* r) { return r && r->kind == kBoundHolderKind; }
std::int64_t value_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }
Cnt* address_value(std::int64_t v) { return integer_constant(lowering_state().address_type, v); }

// ---- specification expressions ----------------------------------------------------------

// A value while an expression is lowered: a constant, an operand, or an
// operation not emitted yet (so that the last one can go straight into
// its target).
struct Value {
    bool constant = false;
    std::int64_t number = 0;
    Record* operand = nullptr;
    int opcode = 0;
    Record* left = nullptr;
    Record* right = nullptr;
};

// While a caller computes a callee's result length: the callee, whose
// dummies stand for the reference's actual arguments.
struct ActualsInUse {
    const Pud* callee = nullptr;
    const scan::ProcedureReference* reference = nullptr;
};
ActualsInUse& actuals_in_use() {
    static ActualsInUse a;
    return a;
}

// The actual argument that a dummy of the callee stands for, or null when
// v is none of its dummies (*is_dummy false) or an OPTIONAL one left absent.
const scan::ActualArgument* actual_at(const Var* v, bool* is_dummy) {
    *is_dummy = false;
    const ActualsInUse& a = actuals_in_use();
    if (!a.callee) return nullptr;
    int position = 1;
    for (const front::Der* d = a.callee->dummy_list; d; d = d->next, ++position) {
        if (d->object != v) continue;
        *is_dummy = true;
        for (const scan::ActualArgument* x = a.reference->arguments ? a.reference->arguments->first : nullptr; x;
             x = x->next)
            if (x->position == position && x->value) return x;
        return nullptr;
    }
    return nullptr;
}

// As actual_at; a dummy left absent stops.
const scan::ActualArgument* actual_argument_for(const Var* v) {
    bool is_dummy = false;
    const scan::ActualArgument* x = actual_at(v, &is_dummy);
    if (is_dummy && !x) lowering_error(fe3_error::kNotBuilt);
    return x;
}

// The COMMON block (of the callee or its hosts) that v is a member of.
const il::CommonBlock* block_of_member(const Var* v, const Pud* unit, const il::CommonMember** member) {
    for (const Pud* p = unit; p; p = p->parent)
        for (const il::CommonBlock* b = p->common_blocks; b; b = b->next)
            for (const il::CommonMember* m = b->members; m; m = m->next)
                if (m->symbol == v) {
                    *member = m;
                    return b;
                }
    return nullptr;
}

// The block's copy on the calling unit's list, as if the unit declared
// it: its storage is global, so each member's copy names the same bytes;
// the initial values stay the callee's block's.
// Null for a block the linker resolves otherwise, of other members, or
// an interface body's that the front end could not lay out (its members
// have no alignment).
const il::CommonBlock* copied_block(const il::CommonBlock* block) {
    if (block->flags & (il::kCommonExternal | il::kCommonDll | il::kCommonExported | il::kCommonImported |
                        il::kCommonUseAssociated | il::kCommonUnitStatic))
        return nullptr;
    for (const il::CommonMember* m = block->members; m; m = m->next)
        if (!m->symbol || m->replaced || !m->symbol->alignment ||
            (m->symbol->flags & il::var_flag::kEquivalenceMember))
            return nullptr;
    return il::copy_common_block(block, lowering_unit(), true);
}

// A COMMON member of the callee, in its result's bounds, as the caller
// reads it: v itself when the caller sees the same block's member (a
// recursive call, a call from the same host), else the caller's member of
// the same block at the same offset and of the same type (its own, its
// host's, or that of a copy of the block made for it when it sees none);
// an internal error when it sees the block without such a member; null
// when v is no such member.
Var* caller_common_member(const Var* v) {
    const ActualsInUse& a = actuals_in_use();
    if (!a.callee || !(v->flags2 & scan::kVar2CommonMember)) return nullptr;
    const il::CommonMember* member = nullptr;
    const il::CommonBlock* block = block_of_member(v, a.callee, &member);
    if (!block) return nullptr;  // module storage: the same variable
    auto same_member = [&](const il::CommonBlock* b) -> Var* {
        for (const il::CommonMember* m = b->members; m; m = m->next)
            if (m->symbol == v) return m->symbol;
        for (const il::CommonMember* m = b->members; m; m = m->next)
            if (m->offset == member->offset && m->symbol && m->symbol->type == v->type &&
                !(m->symbol->shape_flags & scan::kShapeArray))
                return m->symbol;
        lowering_error(fe3_error::kNotBuilt);
    };
    for (const Pud* p = lowering_unit(); p; p = p->parent)
        for (const il::CommonBlock* b = p->common_blocks; b; b = b->next)
            if (b->name == block->name || (b->name && block->name && il::same_spelling(b->name, block->name)))
                return same_member(b);
    const il::CommonBlock* copy = copied_block(block);
    if (!copy) lowering_error(fe3_error::kNotBuilt);
    return same_member(copy);
}

// That actual argument's value.
Record* actual_for(const Var* v) {
    const scan::ActualArgument* x = actual_argument_for(v);
    return x ? static_cast<Record*>(x->value) : nullptr;
}

// A CHARACTER dummy of a declared length: a constant or an expression.
bool declared_length(const Var* v) {
    if (!is_character(v->type) || !v->descriptor || !v->descriptor->size) return false;
    return is_cnt(v->descriptor->size) || result_length_expression(v);
}

// The copies of actual arguments that stand for CHARACTER dummies of a
// declared length in the expression being lowered: LEN of one is the
// dummy's length, not the actual's.
std::vector<std::pair<const Record*, const Var*>>& stand_ins() {
    static std::vector<std::pair<const Record*, const Var*>> s;
    return s;
}

// The copies of actual arguments that stand for assumed-shape dummies:
// LBOUND and UBOUND of one are from the dummy's lower bounds.
std::vector<std::pair<const Record*, const Var*>>& shaped_stand_ins() {
    static std::vector<std::pair<const Record*, const Var*>> s;
    return s;
}

// A dummy of the callee that the expression reads by element or component
// (`k(2)`, `m%n`): a stand-in of the dummy's type and shape, placed at the
// storage of the reference's actual once the expression is copied.
Var* new_stand_in(const Var* v) {
    auto* stand_in = static_cast<Var*>(il::alloc_perm(sizeof(Var)));
    *stand_in = *v;
    stand_in->storage_class = il::storage_class::kDummy;
    stand_in->flags1 &= ~scan::kVar1Dummy;  // no argument of the calling unit
    stand_in->companion = nullptr;
    Pud* unit = lowering_unit();
    stand_in->nesting_level = unit->nesting_level;
    stand_in->link = unit->variables;
    unit->variables = stand_in;
    return stand_in;
}

Record* held_value(Record* r);

// The element type record a copy of an array actual's elements needs:
// a derived type's, a CHARACTER length (the actual's constant one or its
// lowered operand's); none for the other types.
const il::Ted* copied_elements(const scan::ActualArgument* x, const Record* value, const Record* first, int type) {
    const auto* d = static_cast<const sema::Dco*>(x->descriptor);
    if (type == t::kStruct) {
        const auto* s = d ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr;
        if (!s || s->kind != scan::kDerivedTypeKind || !s->type) lowering_error(fe3_error::kNotBuilt);
        return s->type;
    }
    if (type != t::kChar) return nullptr;
    if (const std::int64_t n = character_length_of_actual(value); n > 0)
        return get_type_record(t::kChar, address_value(n), 1);
    if (!first || !il::is_lgs_kind(first->kind) || !(static_cast<const il::Lgs*>(first)->flags & operand_flag::kHasLength))
        lowering_error(fe3_error::kNotBuilt);
    return get_type_record(t::kChar, held_value(operand_length(first)), 1);
}

// The elements of an array actual whose storage is not contiguous (a
// strided section, a whole assumed-shape or POINTER array) in a new
// contiguous temporary, read only; a vector subscript's values are in one
// already.
Record* contiguous_elements(const scan::ActualArgument* x, Record* value, int type) {
    const auto* d = static_cast<const sema::Dco*>(x->descriptor);
    const bool section = is_section_actual(value);
    const bool component = is_whole_component_array(value);
    const SectionActual a = section || component ? lower_section_actual(value, d) : lower_array_actual(value);
    if (!a.first || !il::is_lgs_kind(a.first->kind)) lowering_error(fe3_error::kNotBuilt);
    if (section && (is_contiguous_section(value) || is_vector_subscripted(value))) return a.first;
    // A whole array component lies together unless it is a POINTER.
    if (component && !is_pointer_component_array(value)) return a.first;
    const int element_type = d && d->type ? d->type : type;
    return copy_section_in(a, element_type, copied_elements(x, value, a.first, element_type)).temporary;
}

// The address of the storage of an actual argument (of the dummy's type
// when it carries no descriptor): a designator's, a contiguous section's
// first element, an array expression's or a computed value's temporary,
// a contiguous copy of other sections' elements and of a POINTER array
// component's (and, when contiguous storage is asked for, of a whole
// assumed-shape or POINTER array's).
// *lowered gets the storage operand, *computed_out an array expression's
// temporary.
Var* actual_storage_address(const scan::ActualArgument* x, int type, bool contiguous = true,
                            Record** lowered = nullptr, SectionActual* computed_out = nullptr) {
    auto* value = fe3_copy_expression(static_cast<Record*>(x->value));
    Record* storage = nullptr;
    const Var* whole_actual = whole_variable(value);
    if (is_section_actual(value) || is_whole_component_array(value) ||
        (contiguous && whole_actual && possibly_strided_array(whole_actual))) {
        storage = contiguous_elements(x, value, type);
    } else if (SectionActual computed;
               lower_array_expression(value, static_cast<const sema::Dco*>(x->descriptor), &computed)) {
        storage = computed.first;  // an array expression's temporary
        if (computed_out) *computed_out = computed;
    } else {
        const auto* d = static_cast<const sema::Dco*>(x->descriptor);
        Var* whole = whole_variable(value);
        storage = whole ? variable_storage_operand(whole) : scalar_storage_operand(value, d ? d->type : type);
    }
    if (lowered) *lowered = storage;
    if (storage && storage->kind == il::kind::kVar)
        return static_cast<Var*>(address_of_structure(static_cast<Var*>(storage)));
    if (!storage || !il::is_lgs_kind(storage->kind)) lowering_error(fe3_error::kNotBuilt);
    return static_cast<Var*>(operand_address(storage));
}

// A dummy whose shape is its actual's: of assumed shape, or as a module
// file made one, deferred and neither POINTER nor ALLOCATABLE.
bool shaped_by_actual(const Var* v) {
    if (is_assumed_shape(v)) return true;
    const decl::ArraySpec* spec = specification_of(v);
    return (v->shape_flags & scan::kShapeArray) && spec && (spec->shape2 & decl::kShapeDeferred) &&
           !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) && spec->rank >= 1 &&
           spec->rank <= static_cast<std::uint32_t>(decl::kMaxRank);
}

// A stride, extent or address as an operand the subscripts take: a
// constant or a variable (a temporary holding it).
Record* held_value(Record* r) {
    r = settled(r);
    if (!r || is_cnt(r) || r->kind == il::kind::kVar) return r;
    const int type = lowering_state().address_type;
    Var* held = new_scalar_temporary(type);
    emit_il_move(0, held, convert_operand(r, type, 0, 0, nullptr, nullptr, nullptr));
    return held;
}

// A multiplier times an extent: a constant, or a temporary holding it.
Record* times_extent(Record* stride, Record* extent) {
    if (is_cnt(stride) && is_cnt(extent)) return address_value(value_of(stride) * value_of(extent));
    const int type = lowering_state().address_type;
    Var* held = new_scalar_temporary(type);
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(opc::kMult);
    tpl.flags = 0x1;
    tpl.operand[0] = held;
    tpl.operand[1] = convert_operand(stride, type, 0, 0, nullptr, nullptr, nullptr);
    tpl.operand[2] = convert_operand(extent, type, 0, 0, nullptr, nullptr, nullptr);
    emit_il(tpl);
    return held;
}

// A CHARACTER stand-in of an assumed length (or of an assumed shape, whose
// actual has the dummy's length): the actual's length, a constant or the
// length of the variable it is or subscripts (an assumed length's
// temporary among them).
void take_actual_length(Var* stand_in, Record* value, bool shaped, const Record* lowered) {
    if (!is_character(stand_in->type) || !stand_in->descriptor || is_cnt(stand_in->descriptor->size)) return;
    if (!shaped && !(stand_in->descriptor->flags & scan::kTypeCopyPerEntity)) return;
    Record* size = nullptr;
    if (const std::int64_t length = character_length_of_actual(value); length > 0) {
        size = integer_constant(il::type::kI4, length);
    } else {
        Var* base = whole_variable(value);
        if (!base && value && value->kind == kDsbKind && !reinterpret_cast<const sema::Dsb*>(value)->substring)
            base = reinterpret_cast<const sema::Dsb*>(value)->entity;
        if (base && assumed_length_of(base)) size = assumed_length_of(base);
        else if (base && base->descriptor && base->descriptor->size && base->descriptor->size->kind == il::kind::kVar)
            size = base->descriptor->size;
        else if (lowered && il::is_lgs_kind(lowered->kind) &&
                 (static_cast<const il::Lgs*>(lowered)->flags & operand_flag::kHasLength))
            size = held_value(operand_length(lowered));  // a substring's or an expression's length
    }
    if (!size) lowering_error(fe3_error::kNotBuilt);
    auto* ted = static_cast<il::Ted*>(il::alloc_perm(sizeof(il::Ted)));
    *ted = *stand_in->descriptor;
    ted->link = nullptr;
    ted->size = size;
    stand_in->descriptor = ted;
    // Multipliers of this length: the stand-in's own specification, never the callee's.
    if (const decl::ArraySpec* dummy = specification_of(stand_in); dummy && !shaped) {
        auto* spec = static_cast<decl::ArraySpec*>(il::alloc_perm(sizeof(decl::ArraySpec)));
        *spec = *dummy;
        spec->strides = nullptr;
        auto* attributes = static_cast<scan::Attributes*>(il::alloc_perm(sizeof(scan::Attributes)));
        *attributes = *scan::attributes_of(stand_in);
        attributes->dimension = spec;
        stand_in->attributes = attributes;
        if (is_cnt(size)) return;  // constant multipliers, settled when first subscripted
        // The length times the constant extents before each dimension.
        if (!spec->extents || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
            lowering_error(fe3_error::kNotBuilt);
        spec->strides = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
        *spec->strides = decl::StrideList{};
        spec->strides->kind = decl::kStrideListKind;
        spec->strides->rank = spec->rank;
        Record* stride = size;
        for (std::uint32_t d = 0; d < spec->rank; ++d) {
            if (d > 0) {
                const auto* extent = static_cast<const Record*>(spec->extents->extents[d - 1]);
                if (!is_cnt(extent)) lowering_error(fe3_error::kNotBuilt);
                stride = times_extent(stride, address_value(value_of(extent) > 0 ? value_of(extent) : 0));
            }
            spec->strides->strides[d] = stride;
        }
    }
}

Value bound_chain_value(const front::Dex* first);
front::Dex* value_slot(Record* value);
Record* settle(const Value& v);

// The stand-in of an assumed-shape dummy (`of`): the dummy's lower bounds
// over the actual's layout, its extents the actual's (or the shape it was
// lowered with), its byte multipliers the actual's own (a whole array, a
// section, a POINTER or ALLOCATABLE array's descriptor) or those of its
// contiguous storage (the element length times the extents before each
// dimension).
void lay_out_assumed_stand_in(Var* stand_in, const Var* of, const scan::ActualArgument* x,
                              const front::Sfd* multipliers, const front::Szd* shape = nullptr) {
    const decl::ArraySpec* dummy = specification_of(stand_in);
    auto* spec = static_cast<decl::ArraySpec*>(il::alloc_perm(sizeof(decl::ArraySpec)));
    *spec = *dummy;
    // Lower bounds as declared: constants, or expressions of the callee's
    // dummies computed from the actual arguments.
    if (const decl::BoundsArray* declared = result_bound_slots(of)) {
        spec->bounds = static_cast<decl::BoundsArray*>(il::alloc_perm(sizeof(decl::BoundsArray)));
        *spec->bounds = *declared;
        for (int d = 0; d < static_cast<int>(spec->rank); ++d)
            if (const front::Dex* lower = declared->bounds[2 * d])
                spec->bounds->lower(d) = value_slot(held_value(settle(bound_chain_value(lower))));
    }
    spec->strides = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
    *spec->strides = decl::StrideList{};
    spec->strides->kind = decl::kStrideListKind;
    spec->strides->rank = spec->rank;
    spec->extents = static_cast<decl::ExtentList*>(il::alloc_perm(sizeof(decl::ExtentList)));
    *spec->extents = decl::ExtentList{};
    spec->extents->kind = decl::kExtentListKind;
    spec->extents->rank = spec->rank;
    auto* attributes = static_cast<scan::Attributes*>(il::alloc_perm(sizeof(scan::Attributes)));
    *attributes = *scan::attributes_of(stand_in);
    attributes->dimension = spec;
    stand_in->attributes = attributes;
    const int rank = static_cast<int>(spec->rank);
    auto* value = static_cast<Record*>(x->value);
    const auto* descriptor = static_cast<const sema::Dco*>(x->descriptor);
    for (int d = 0; d < rank; ++d) {
        // The extents as lowered, else the actual's SIZEs.
        Record* extent = shape ? held_value(clamp_extent(shape->extents[d]))
                               : held_value(array_value_inquiry(fe3_copy_expression(value), descriptor,
                                                                decl::bound_inquiry::kSize, d + 1));
        if (!extent) lowering_error(fe3_error::kNotBuilt);
        if (!is_cnt(extent)) spec->extents->not_constant = 1;
        spec->extents->extents[d] = extent;
    }
    if (multipliers) {
        for (int d = 0; d < rank; ++d) {
            Record* stride = held_value(multipliers->multipliers[d]);
            if (!stride) lowering_error(fe3_error::kNotBuilt);
            spec->strides->strides[d] = stride;
        }
        return;
    }
    if (Var* whole = whole_variable(value)) {
        if (whole->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) lowering_error(fe3_error::kNotBuilt);
        auto* own = const_cast<decl::ArraySpec*>(specification_of(whole));
        if (own) settle_constant_strides(whole, own);
        if (!own || !own->strides || static_cast<int>(own->rank) != rank) lowering_error(fe3_error::kNotBuilt);
        for (int d = 0; d < rank; ++d) {
            const auto* stride = static_cast<const Record*>(own->strides->strides[d]);
            if (!stride || (!is_cnt(stride) && stride->kind != il::kind::kVar)) lowering_error(fe3_error::kNotBuilt);
            spec->strides->strides[d] = stride;
        }
        return;
    }
    const std::int64_t length = sema::element_length(*stand_in);
    if (length <= 0) lowering_error(fe3_error::kNotBuilt);
    Record* stride = address_value(length);
    for (int d = 0; d < rank; ++d) {
        if (d > 0) {
            stride = times_extent(stride, static_cast<Record*>(const_cast<void*>(spec->extents->extents[d - 1])));
        }
        spec->strides->strides[d] = stride;
    }
}

}  // namespace

namespace {
struct PreLowered {
    const scan::ActualArgument* actual;
    SectionActual section;
    bool described;
};
std::vector<PreLowered>& pre_lowered() {
    static std::vector<PreLowered> list;
    return list;
}
}  // namespace

void pre_lower_called_array_actuals(const scan::ProcedureReference& r) {
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        const auto* d = static_cast<const sema::Dco*>(a->descriptor);
        auto* value = static_cast<Record*>(a->value);
        if (!d || d->kind != sema::kDcoKind || !d->shape || !value || !calls_procedure(value, 0)) continue;
        if (is_section_actual(value) || is_whole_component_array(value) || whole_variable(value) ||
            pre_lowered_actual(a))
            continue;
        PreLowered p{a, SectionActual{}, false};
        if (!array_function_actual(value, &p.section, &p.described) && !lower_array_expression(value, d, &p.section))
            continue;
        if (!p.section.first || !il::is_lgs_kind(p.section.first->kind)) lowering_error(fe3_error::kNotBuilt);
        pre_lowered().push_back(p);
    }
}

const SectionActual* pre_lowered_actual(const scan::ActualArgument* x, bool* described) {
    for (const PreLowered& p : pre_lowered())
        if (p.actual == x) {
            if (described) *described = p.described;
            return &p.section;
        }
    return nullptr;
}

void forget_pre_lowered_actuals() { pre_lowered().clear(); }

void forget_pre_lowered_actuals(const scan::ProcedureReference& r) {
    auto& list = pre_lowered();
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        list.erase(std::remove_if(list.begin(), list.end(), [a](const PreLowered& p) { return p.actual == a; }),
                   list.end());
}

namespace {

void place_stand_in(Var* stand_in, const Var* dummy, const scan::ActualArgument* x) {
    auto* value = static_cast<Record*>(x->value);
    const bool shaped = shaped_by_actual(stand_in);
    if (const SectionActual* a = pre_lowered_actual(x)) {
        // Lowered once already: its storage, extents and multipliers.
        take_actual_length(stand_in, value, shaped, a->first);
        stand_in->companion = static_cast<Var*>(operand_address(a->first));
        if (shaped) lay_out_assumed_stand_in(stand_in, dummy, x, a->strides, a->shape);
        return;
    }
    Var* whole = shaped ? whole_variable(value) : nullptr;
    const bool described = whole && (whole->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
    if (shaped && (is_section_actual(value) || is_whole_component_array(value) || described)) {
        // A section, strided or not (a vector subscript's values in a
        // temporary), a whole array component, or a POINTER or ALLOCATABLE
        // array: its first element and its own multipliers.
        const SectionActual a =
            described ? lower_array_actual(fe3_copy_expression(value))
                      : lower_section_actual(fe3_copy_expression(value), static_cast<const sema::Dco*>(x->descriptor));
        if (!a.first || !il::is_lgs_kind(a.first->kind) || a.rank != static_cast<int>(specification_of(stand_in)->rank))
            lowering_error(fe3_error::kNotBuilt);
        take_actual_length(stand_in, value, shaped, a.first);
        stand_in->companion = static_cast<Var*>(operand_address(a.first));
        lay_out_assumed_stand_in(stand_in, dummy, x, a.strides);
        return;
    }
    Record* storage = nullptr;
    SectionActual computed;
    stand_in->companion = actual_storage_address(x, stand_in->type, !shaped, &storage, &computed);
    take_actual_length(stand_in, value, shaped, storage);
    // An array expression's temporary: its extents and multipliers.
    const bool laid = computed.first && computed.rank == static_cast<int>(specification_of(stand_in)->rank);
    if (shaped)
        lay_out_assumed_stand_in(stand_in, dummy, x, laid ? computed.strides : nullptr, laid ? computed.shape : nullptr);
}

// The storage an adjustable dummy array lies over: the actual's own when
// it is contiguous (an element, a whole array that is no POINTER or
// assumed-shape one, a contiguous section), else a copy of its values.
Var* adjustable_actual_storage(const scan::ActualArgument* x, int type) {
    auto* value = static_cast<Record*>(x->value);
    const auto* descriptor = static_cast<const sema::Dco*>(x->descriptor);
    if (!descriptor || !descriptor->shape) return actual_storage_address(x, type);
    const Var* whole = whole_variable(value);
    const bool contiguous = whole ? !possibly_strided_array(whole) && !entity_descriptor(whole)
                                  : is_whole_component_array(value) ||
                                        (is_section_actual(value) && is_contiguous_section(value) &&
                                         !is_vector_subscripted(value));
    if (contiguous) return actual_storage_address(x, type);
    SectionActual copy;
    if (!lower_array_expression(fe3_copy_expression(value), descriptor, &copy, true)) {
        // Derived-type elements: a block copy of each.
        copy.first = contiguous_elements(x, fe3_copy_expression(value), type);
    }
    if (!copy.first || !il::is_lgs_kind(copy.first->kind)) lowering_error(fe3_error::kNotBuilt);
    return static_cast<Var*>(operand_address(copy.first));
}

// The stand-in of an adjustable dummy array: the dummy's bounds computed
// from the actual arguments, its multipliers the element length times the
// extents before each dimension, over the actual's storage.
void lay_out_adjustable_stand_in(Var* stand_in, const Var* dummy, const scan::ActualArgument* x) {
    const decl::ArraySpec* own = specification_of(dummy);
    const decl::BoundsArray* declared = result_bound_slots(dummy);
    const std::int64_t length = element_size_of(dummy);
    if (!own || !declared || length <= 0) lowering_error(fe3_error::kNotBuilt);
    auto* spec = static_cast<decl::ArraySpec*>(il::alloc_perm(sizeof(decl::ArraySpec)));
    *spec = *own;
    spec->bounds = static_cast<decl::BoundsArray*>(il::alloc_perm(sizeof(decl::BoundsArray)));
    *spec->bounds = *declared;
    spec->extents = static_cast<decl::ExtentList*>(il::alloc_perm(sizeof(decl::ExtentList)));
    *spec->extents = decl::ExtentList{};
    spec->extents->kind = decl::kExtentListKind;
    spec->extents->rank = spec->rank;
    spec->strides = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
    *spec->strides = decl::StrideList{};
    spec->strides->kind = decl::kStrideListKind;
    spec->strides->rank = spec->rank;
    Record* stride = address_value(length);
    const bool assumed_size = spec->shape & decl::kShapeAssumedSize;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        const front::Dex* low = declared->bounds[2 * d];
        const front::Dex* high = declared->bounds[2 * d + 1];
        if (assumed_size && d + 1 == static_cast<int>(spec->rank)) {
            // The left-out last dimension: its lower bound and multiplier.
            spec->bounds->lower(d) = value_slot(held_value(low ? settle(bound_chain_value(low)) : address_value(1)));
            spec->bounds->upper(d) = nullptr;
            spec->extents->extents[d] = nullptr;
            spec->strides->strides[d] = stride;
            break;
        }
        if (!high) lowering_error(fe3_error::kNotBuilt);
        Record* lower = held_value(low ? settle(bound_chain_value(low)) : address_value(1));
        Record* upper = held_value(settle(bound_chain_value(high)));
        spec->bounds->lower(d) = value_slot(lower);
        spec->bounds->upper(d) = value_slot(upper);
        Record* extent = nullptr;
        if (is_cnt(lower) && is_cnt(upper)) {
            const std::int64_t n = value_of(upper) - value_of(lower) + 1;
            extent = address_value(n > 0 ? n : 0);
        } else {
            extent = held_value(clamp_extent(emit_index_op(opc::kAdd, emit_index_op(opc::kSub, upper, lower),
                                                           address_value(1))));
            spec->extents->not_constant = 1;
        }
        spec->extents->extents[d] = extent;
        spec->strides->strides[d] = stride;
        stride = times_extent(stride, extent);
    }
    auto* attributes = static_cast<scan::Attributes*>(il::alloc_perm(sizeof(scan::Attributes)));
    *attributes = *scan::attributes_of(stand_in);
    attributes->dimension = spec;
    stand_in->attributes = attributes;
    stand_in->companion = adjustable_actual_storage(x, stand_in->type);
}

// The expression reads the entity (a node of a kind not looked into
// counts as reading it).
bool mentions(const void* p, const Var* v, int depth) {
    const auto* r = static_cast<const Record*>(p);
    if (!r) return false;
    if (depth > 64) return true;
    switch (r->kind) {
        case il::kind::kVar: return r == v;
        case il::kind::kCnt: return false;
        case sema::kDsbKind: {
            const auto* b = reinterpret_cast<const sema::Dsb*>(r);
            return b->entity == v || mentions(b->subscripts, v, depth + 1) || mentions(b->substring, v, depth + 1);
        }
        case sema::kDseKind:
            for (const auto* e = reinterpret_cast<const sema::Dse*>(r); e; e = e->next)
                if (e->component == v || mentions(e->subscripts, v, depth + 1) || mentions(e->substring, v, depth + 1))
                    return true;
            return false;
        case sema::kDsuKind: {
            const auto* l = reinterpret_cast<const sema::Dsu*>(r);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (mentions(l->slots[i], v, depth + 1)) return true;
            return false;
        }
        case sema::kDasKind: {
            const auto* t = reinterpret_cast<const sema::Das*>(r);
            if (t->flags & sema::kDasVector) return mentions(t->upper, v, depth + 1);
            return mentions(t->lower, v, depth + 1) || mentions(t->upper, v, depth + 1) ||
                   mentions(t->stride, v, depth + 1);
        }
        case sema::kDsgKind: {
            const auto* g = reinterpret_cast<const sema::Dsg*>(r);
            return mentions(g->start, v, depth + 1) || mentions(g->end, v, depth + 1);
        }
        case sema::kDdyKind: {
            const auto* w = reinterpret_cast<const sema::WrappedValue*>(r);
            if (w->op == sema::kWrappedValueOperator) return mentions(w->operand, v, depth + 1);
            if (w->op == 0) return false;  // an array's bounds record
            const auto* d = reinterpret_cast<const sema::Ddy*>(r);
            return mentions(d->left, v, depth + 1) || mentions(d->right, v, depth + 1);
        }
        case scan::kProcedureReferenceKind: {
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(r);
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                if (mentions(a->value, v, depth + 1)) return true;
            return f->expansion && mentions(f->expansion, v, depth + 1);
        }
        default:
            return true;
    }
}

}  // namespace

bool adjustable_dummy_array(const Var* v) {
    constexpr std::uint32_t kNotPlain = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!v || v->kind != il::kind::kVar || !(v->shape_flags & scan::kShapeArray) || (v->flags2 & kNotPlain) ||
        !(v->flags1 & scan::kVar1Dummy) || v->type == t::kNchar)
        return false;
    // Elements of a constant length.
    if (v->type == t::kChar && !(v->descriptor && is_cnt(v->descriptor->size))) return false;
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || !spec->bounds || (spec->shape & decl::kShapeAssumedShape) || (spec->shape2 & decl::kShapeDeferred) ||
        spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return false;
    // An assumed-size one: of rank 2 or more, its last dimension left out.
    const bool assumed_size = spec->shape & decl::kShapeAssumedSize;
    if (assumed_size && spec->rank < 2) return false;
    const std::uint32_t laid = assumed_size ? spec->rank - 1 : spec->rank;
    if (!spec->extents) {
        // An interface body's dummy: extents are not computed, its bounds tell.
        auto constant_slot = [](const front::Dex* x) {
            if (!x) return true;
            const auto* r = static_cast<const Record*>(x->operand);
            if (r && r->kind == sema::kWrappedValueKind &&
                static_cast<const sema::WrappedValue*>(x->operand)->op == sema::kWrappedValueOperator)
                r = static_cast<const Record*>(static_cast<const sema::WrappedValue*>(x->operand)->operand);
            return !x->next && x->form == front::dex_form::kOperand && is_cnt(r);
        };
        for (std::uint32_t d = 0; d < 2 * laid; ++d)
            if (!constant_slot(spec->bounds->bounds[d])) return true;
        return false;
    }
    for (std::uint32_t d = 0; d < laid; ++d)
        if (!is_cnt(static_cast<const Record*>(spec->extents->extents[d]))) return true;
    return false;
}

namespace {

// A scalar INTEGER dummy given an operation of the caller (`n + 1`).
bool operation_for_integer(const Var* v, const Record* actual) {
    if (v->type < t::kI1 || v->type > t::kI8 || (v->shape_flags & scan::kShapeArray) || actual->kind != sema::kDdyKind)
        return false;
    const auto* w = reinterpret_cast<const sema::WrappedValue*>(actual);
    return w->op != 0 && w->op != sema::kWrappedValueOperator;
}

// That operation's value, computed once into a temporary of the dummy's
// type: a copy of it inside another operation would be split as an index
// of its own and lose its constant part.  For an expression whose array
// constructors' loops run before the open region or at the statement's
// start (values of the statement held), computed there too, before them.
Var* held_actual(const Var* v, Record* actual, bool before_loops) {
    BeforeRegion before;
    const bool moved = before_loops && open_before_constructor_loops(before);
    std::uint8_t is_array = 0;
    Record* value = lower_expression(fe3_copy_expression(actual), nullptr, &is_array, nullptr, 0);
    if (!value || is_array) lowering_error(fe3_error::kNotBuilt);
    if (il::is_lgs_kind(value->kind)) value = emit_il_load(0, nullptr, value, nullptr);
    Var* held = new_scalar_temporary(v->type);
    emit_il_move(0, held, convert_operand(value, v->type, 0, 0, nullptr, nullptr, nullptr));
    if (moved) close_before_region(before);
    return held;
}

// The DO variables of the implied DOs of the array constructors in an
// expression.
void implied_do_variables(const void* p, std::vector<const Var*>& out, int depth);

void constructor_item_variables(const void* item, std::vector<const Var*>& out, int depth) {
    const auto* r = static_cast<const Record*>(item);
    if (!r || depth > 64) return;
    if (r->kind == sema::kDaeKind) return implied_do_variables(static_cast<const sema::Dae*>(item)->value, out, depth + 1);
    if (r->kind != sema::kDaoKind) return;
    const auto* o = static_cast<const sema::Dao*>(item);
    if (o->temporary && std::find(out.begin(), out.end(), o->temporary) == out.end()) out.push_back(o->temporary);
    implied_do_variables(o->start, out, depth + 1);
    implied_do_variables(o->end, out, depth + 1);
    implied_do_variables(o->stride, out, depth + 1);
    for (std::uint32_t i = 0; i < o->count; ++i) constructor_item_variables(o->items[i], out, depth + 1);
}

void implied_do_variables(const void* p, std::vector<const Var*>& out, int depth) {
    const auto* r = static_cast<const Record*>(p);
    if (!r || depth > 64) return;
    switch (r->kind) {
        case sema::kDadKind: {
            const auto* c = static_cast<const sema::Dad*>(p);
            for (std::uint32_t i = 0; i < c->count; ++i) constructor_item_variables(c->elements[i], out, depth + 1);
            return;
        }
        case sema::kDsbKind: {
            const auto* b = reinterpret_cast<const sema::Dsb*>(r);
            implied_do_variables(b->subscripts, out, depth + 1);
            implied_do_variables(b->substring, out, depth + 1);
            return;
        }
        case sema::kDseKind:
            for (const auto* e = reinterpret_cast<const sema::Dse*>(r); e; e = e->next) {
                implied_do_variables(e->subscripts, out, depth + 1);
                implied_do_variables(e->substring, out, depth + 1);
            }
            return;
        case sema::kDsuKind: {
            const auto* l = reinterpret_cast<const sema::Dsu*>(r);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i) implied_do_variables(l->slots[i], out, depth + 1);
            return;
        }
        case sema::kDasKind: {
            const auto* t = reinterpret_cast<const sema::Das*>(r);
            implied_do_variables(t->upper, out, depth + 1);
            if (!(t->flags & sema::kDasVector)) {
                implied_do_variables(t->lower, out, depth + 1);
                implied_do_variables(t->stride, out, depth + 1);
            }
            return;
        }
        case sema::kDsgKind: {
            const auto* g = reinterpret_cast<const sema::Dsg*>(r);
            implied_do_variables(g->start, out, depth + 1);
            implied_do_variables(g->end, out, depth + 1);
            return;
        }
        case sema::kDdyKind: {
            const auto* w = reinterpret_cast<const sema::WrappedValue*>(r);
            if (w->op == sema::kWrappedValueOperator) return implied_do_variables(w->operand, out, depth + 1);
            if (w->op == 0) return;
            const auto* d = reinterpret_cast<const sema::Ddy*>(r);
            implied_do_variables(d->left, out, depth + 1);
            implied_do_variables(d->right, out, depth + 1);
            return;
        }
        case scan::kProcedureReferenceKind: {
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(r);
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                implied_do_variables(a->value, out, depth + 1);
            return;
        }
        default: return;
    }
}

// An expression of the callee's dummies as the same expression of the
// actual arguments, copied for this lowering.
Record* over_actuals(const Record* expression) {
    const ActualsInUse& a = actuals_in_use();
    // The unit's own prologue lowers a copy: lowering replaces operands
    // in place (CHARACTER ones by their prepared items), and the analysed
    // bound is read again to decide the result's form.
    if (!a.callee) return fe3_copy_expression(const_cast<Record*>(expression));
    struct Made {
        const scan::ActualArgument* actual;
        Var* stand_in;
        const Var* dummy;
    };
    std::vector<Made> made;
    // Adjustable dummy arrays, whole or subscripted: stand-ins of their own bounds.
    std::vector<std::pair<const Var*, Var*>> laid;
    auto stand_in = [&made, &laid](const Var* v) -> Var* {
        for (const auto& [dummy, s] : laid)
            if (dummy == v) return s;
        const scan::ActualArgument* x = actual_argument_for(v);
        if (!x) return nullptr;  // no dummy of the callee
        for (const Made& m : made)
            if (m.actual == x) return m.stand_in;
        made.push_back(Made{x, new_stand_in(v), v});
        return made.back().stand_in;
    };
    std::vector<std::pair<const void*, Record*>> replacements;
    // The DO variables of implied DOs (of a vector subscript's constructor):
    // temporaries of the caller.
    std::vector<const Var*> loops;
    implied_do_variables(expression, loops, 0);
    for (const front::Der* d = a.callee->dummy_list; d; d = d->next) {
        const auto* v = static_cast<const Var*>(d->object);
        // An OPTIONAL dummy left absent that the expression does not read.
        bool is_dummy = false;
        if (v && !actual_at(v, &is_dummy) && !mentions(expression, v, 0)) continue;
        Record* actual = v ? actual_for(v) : nullptr;
        if (!actual) continue;
        if (adjustable_dummy_array(v) && mentions(expression, v, 0)) {
            laid.emplace_back(v, new_stand_in(v));
            replacements.emplace_back(v, laid.back().second);
            continue;
        }
        if (const scan::ActualArgument* x = actual_argument_for(v);
            x && pre_lowered_actual(x) && shaped_by_actual(v) && mentions(expression, v, 0)) {
            // An actual lowered once: a stand-in laid over its storage.
            made.push_back(Made{x, new_stand_in(v), v});
            replacements.emplace_back(v, made.back().stand_in);
            continue;
        }
        if (operation_for_integer(v, actual) && mentions(expression, v, 0)) {
            replacements.emplace_back(v, held_actual(v, actual, !loops.empty()));
            continue;
        }
        Record* copy = fe3_copy_expression(actual);
        replacements.emplace_back(v, copy);
        if (declared_length(v)) stand_ins().emplace_back(copy, v);
        if (shaped_by_actual(v)) shaped_stand_ins().emplace_back(copy, v);
    }
    for (const Var* v : loops) replacements.emplace_back(v, new_scalar_temporary(v->type));
    // The callee's COMMON members: the caller's of the same storage.
    for (const Pud* p = a.callee; p; p = p->parent)
        for (const il::CommonBlock* b = p->common_blocks; b; b = b->next)
            for (const il::CommonMember* m = b->members; m; m = m->next)
                if (Var* own = m->symbol && mentions(expression, m->symbol, 0) ? caller_common_member(m->symbol)
                                                                                : nullptr)
                    replacements.emplace_back(m->symbol, own);
    Record* copy = fe3_copy_expression_replacing(const_cast<Record*>(expression), replacements, stand_in);
    // A replacement read again is a copy of its own: it stands for the same dummy.
    for (const auto& [first, again] : replacement_copies()) {
        for (auto* list : {&stand_ins(), &shaped_stand_ins()})
            for (std::size_t i = 0, n = list->size(); i < n; ++i)
                if (const Var* dummy = (*list)[i].second; (*list)[i].first == first) list->emplace_back(again, dummy);
    }
    // Before the loops of the expression's array constructors, which may
    // run before the open region or at the statement's start, as its held
    // actuals are.
    BeforeRegion before;
    const bool moved = !loops.empty() && (!laid.empty() || !made.empty()) && open_before_constructor_loops(before);
    for (const auto& [dummy, s] : laid) lay_out_adjustable_stand_in(s, dummy, actual_argument_for(dummy));
    for (const Made& m : made) place_stand_in(m.stand_in, m.dummy, m.actual);
    if (moved) close_before_region(before);
    return copy;
}

// A dummy is read through its address slot.
Record* loaded(Record* r) {
    if (!r || r->kind != il::kind::kVar || !static_cast<Var*>(r)->companion) return r;
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kExd, r);
    return emit_il_load(0, nullptr, l, nullptr);
}

Value constant_value(std::int64_t n) {
    Value v;
    v.constant = true;
    v.number = n;
    return v;
}

Record* settle(const Value& v) {
    if (v.constant) return address_value(v.number);
    if (v.opcode) return emit_index_op(v.opcode, v.left, v.right);
    return v.operand;
}

// The operator codes of the front end's expression chains.
constexpr std::uint8_t kUnaryPlus = 1, kUnaryMinus = 2, kPlus = 3, kMinus = 4, kTimes = 5, kDivide = 6, kPower = 7;
constexpr int kDivOpcode = 12;
constexpr std::uint8_t kGroupOpen = 30;

bool folds(int op, std::int64_t a, std::int64_t b, std::int64_t* out) {
    switch (op) {
        case kPlus: *out = a + b; return true;
        case kMinus: *out = a - b; return true;
        case kTimes: *out = a * b; return true;
        case kDivide:
            if (b == 0) return false;
            *out = a / b;
            return true;
        default: return false;
    }
}

Value operate(int op, const Value& a, const Value& b) {
    std::int64_t n = 0;
    if (a.constant && b.constant && folds(op, a.number, b.number, &n)) return constant_value(n);
    if (op == kTimes && a.constant && a.number == 1) return b;
    if ((op == kTimes || op == kDivide) && b.constant && b.number == 1) return a;
    if ((op == kPlus || op == kMinus) && b.constant && b.number == 0) return a;
    if (op == kPlus && a.constant && a.number == 0) return b;
    Value v;
    v.opcode = op == kPlus ? opc::kAdd : op == kMinus ? opc::kSub : op == kTimes ? opc::kMult : kDivOpcode;
    v.left = settle(a);
    v.right = settle(b);
    return v;
}

Value power(const Value& base, const Value& exponent) {
    // An exponent known at run time only (`4**n`), or a negative one of a
    // base that is not constant or is 0: the run-time INTEGER power.
    if (!exponent.constant || (exponent.number < 0 && (!base.constant || base.number == 0))) {
        const int type = lowering_state().address_type;
        Value x;
        x.operand = emit_power_call(kPower, type, 0, settle(base), settle(exponent));
        return x;
    }
    std::int64_t e = exponent.number;
    if (e < 0) {
        if (base.number == 1) return constant_value(1);
        if (base.number == -1) return constant_value(e % 2 ? -1 : 1);
        return constant_value(0);
    }
    // By squaring: two products at most for each bit of the exponent; a
    // constant's product wraps as the target's multiplication does.
    if (base.constant) {
        std::uint64_t r = 1, b = static_cast<std::uint64_t>(base.number);
        for (auto k = static_cast<std::uint64_t>(e); k; k >>= 1) {
            if (k & 1) r *= b;
            b *= b;
        }
        return constant_value(static_cast<std::int64_t>(r));
    }
    if (e == 0) return constant_value(1);
    Value result, square = base;
    bool have = false;
    for (auto k = static_cast<std::uint64_t>(e);; k >>= 1) {
        Value factor;
        factor.operand = settle(square);
        if (k & 1) {
            result = have ? operate(kTimes, result, factor) : factor;
            have = true;
        }
        if (k <= 1) return result;
        square = operate(kTimes, factor, factor);
    }
}

constexpr int kGroupDepthLimit = 64;  // parentheses nested deeper are not searched for references

struct Token {
    enum Form { kOperand, kGroup, kUnary, kBinary } form;
    const front::Dex* node;
    std::uint8_t op;
};

// A node's operand (a group's head node for a group); FE2 wraps the
// operand of a chain's first node, whatever it is, none included.
const void* node_operand(const front::Dex* d) {
    const auto* r = static_cast<const Record*>(d->operand);
    if (r && r->kind == sema::kWrappedValueKind &&
        static_cast<const sema::WrappedValue*>(d->operand)->op == sema::kWrappedValueOperator)
        return static_cast<const sema::WrappedValue*>(d->operand)->operand;
    return r;
}

void read_tokens(const front::Dex* first, std::vector<Token>& out) {
    for (const front::Dex* d = first; d; d = d->next) {
        const void* operand = node_operand(d);
        if (d->form == front::dex_form::kParenthesised && operand) {
            out.push_back({Token::kGroup, d, 0});
        } else if (d->form == front::dex_form::kOperand && operand) {
            out.push_back({Token::kOperand, d, 0});
        } else if (d->form == front::dex_form::kOperand && (d->op == kUnaryPlus || d->op == kUnaryMinus)) {
            out.push_back({Token::kUnary, d, d->op});
            continue;
        } else {
            lowering_error(fe3_error::kNotBuilt);
        }
        if (d->op < kPlus || d->op > kPower) break;  // the end of the expression
        out.push_back({Token::kBinary, d, d->op});
    }
}

// An expression with a function reference (LEN(C) of a dummy): its
// analysed value lowered where the prologue evaluates it, in the address
// type; the front end keeps it on the expression's first node.
bool has_reference(const front::Dex* first, int depth) {
    for (const front::Dex* d = first; d; d = d->next) {
        if (d->form == front::dex_form::kProcedure) return true;
        // An element or component of a dummy (`n(2)`, `g%n`): in the unit's
        // own prologue, and by a caller through its actual's storage.
        if (d->form == front::dex_form::kElement || d->form == front::dex_form::kComponents) return true;
        // A parenthesised group: its head node opens the group's chain.
        if (d->form == front::dex_form::kParenthesised && depth < kGroupDepthLimit) {
            const auto* head = static_cast<const front::Dex*>(node_operand(d));
            if (head && head->kind == front::kExpressionKind && has_reference(head->next, depth + 1)) return true;
        }
    }
    return false;
}

const Record* analysed_with_reference(const front::Dex* first) {
    const auto* w = first ? static_cast<const Record*>(first->operand) : nullptr;
    if (!w || w->kind != sema::kWrappedValueKind || !has_reference(first, 0)) return nullptr;
    return static_cast<const Record*>(static_cast<const sema::WrappedValue*>(first->operand)->analysed);
}

Value reference_value(const Record* r) {
    std::uint8_t is_array = 0;
    const std::size_t outer = stand_ins().size(), shaped = shaped_stand_ins().size();
    Record* value = lower_expression(over_actuals(r), nullptr, &is_array, nullptr, 0);
    stand_ins().resize(outer);
    shaped_stand_ins().resize(shaped);
    const int type = value ? value_type_of(value) : 0;
    if (!value || is_array || type < t::kI1 || type > t::kI8) lowering_error(fe3_error::kNotBuilt);
    // An element or component read in place: its value.
    if (il::is_lgs_kind(value->kind)) value = emit_il_load(0, nullptr, value, nullptr);
    Value x;
    x.operand = type == lowering_state().address_type
                    ? value
                    : convert_operand(value, lowering_state().address_type, 1, 0, nullptr, nullptr, nullptr);
    return x;
}

Value extremum_value(const decl::BoundInquiry& q);
Value designator_value(const decl::BoundInquiry& q);

Value operand_value(const front::Dex* d) {
    const auto* r = static_cast<const Record*>(node_operand(d));
    if (r->kind == sema::kWrappedValueKind) lowering_error(fe3_error::kNotBuilt);
    if (r->kind == decl::kBoundInquiryKind &&
        (reinterpret_cast<const decl::BoundInquiry*>(r)->inquiry == decl::bound_inquiry::kMax ||
         reinterpret_cast<const decl::BoundInquiry*>(r)->inquiry == decl::bound_inquiry::kMin))
        return extremum_value(*reinterpret_cast<const decl::BoundInquiry*>(r));
    if (r->kind == decl::kBoundInquiryKind &&
        (reinterpret_cast<const decl::BoundInquiry*>(r)->inquiry == decl::bound_inquiry::kComponent ||
         reinterpret_cast<const decl::BoundInquiry*>(r)->inquiry == decl::bound_inquiry::kElement))
        return designator_value(*reinterpret_cast<const decl::BoundInquiry*>(r));
    if (r->kind == decl::kBoundInquiryKind) {
        // A used function's bound: the inquiry of the actual argument.
        const auto* q = reinterpret_cast<const decl::BoundInquiry*>(r);
        const scan::ActualArgument* actual = actual_argument_for(q->array);
        if (!actual) lowering_error(fe3_error::kNotBuilt);
        Value x;
        if (const SectionActual* lowered = pre_lowered_actual(actual)) {
            // Lowered once already: its temporary's extents, from 1.
            const int dim = q->dim;
            if (dim < 0 || dim > lowered->rank || (dim == 0 && q->inquiry != decl::bound_inquiry::kSize))
                lowering_error(fe3_error::kOperandForm);
            if (q->inquiry == decl::bound_inquiry::kLbound) return constant_value(1);
            Record* n = address_value(1);
            for (int d = dim ? dim - 1 : 0; d < (dim ? dim : lowered->rank); ++d)
                n = emit_index_op(opc::kMult, n, lowered->shape->extents[d]);
            if (is_cnt(n)) return constant_value(value_of(n));
            x.operand = n;
            return x;
        }
        x.operand = array_value_inquiry(fe3_copy_expression(static_cast<Record*>(actual->value)),
                                        static_cast<const sema::Dco*>(actual->descriptor), q->inquiry, q->dim);
        if (is_cnt(x.operand)) return constant_value(value_of(x.operand));
        return x;
    }
    if (r->kind == il::kind::kCnt && r->type >= t::kI1 && r->type <= t::kI8) return constant_value(value_of(r));
    if (r->kind == il::kind::kCnt && (r->type == t::kBin || r->type == t::kOctal || r->type == t::kHexa)) {
        // A typeless constant stands for the address-sized INTEGER of its bits.
        if (const Cnt* c = front::convert_constant(static_cast<const Cnt*>(r), lowering_state().address_type, 0,
                                                   nullptr, nullptr, 0))
            return constant_value(value_of(c));
    }
    if (r->kind == il::kind::kVar) {
        const auto* v = static_cast<const Var*>(r);
        const bool scalar_integer = v->type >= t::kI1 && v->type <= t::kI8 && !(v->shape_flags & scan::kShapeArray);
        if (scalar_integer && (v->flags2 & scan::kVar2NamedConstant)) {
            // A named constant of the expression: its value.
            const scan::Attributes* a = scan::attributes_of(v);
            const auto* value = a && a->value ? static_cast<const Record*>(a->value->value) : nullptr;
            if (value && value->kind == il::kind::kCnt) return constant_value(value_of(value));
            lowering_error(fe3_error::kNotBuilt);
        }
        if (scalar_integer) {
            if (const Record* a = actual_for(v)) {
                if (a->kind == il::kind::kCnt && a->type >= t::kI1 && a->type <= t::kI8) return constant_value(value_of(a));
                return reference_value(v);
            }
            Value x;
            Var* member = caller_common_member(v);
            x.operand = loaded(member ? member : const_cast<Record*>(r));
            return x;
        }
    }
    lowering_error(fe3_error::kNotBuilt);
}

// Fortran's precedence: ** (right to left) above * and / above the signs
// and + and -.
class Reader {
  public:
    explicit Reader(const std::vector<Token>& t) : tokens_(t) {}
    Value expression() {
        Value v;
        if (at(Token::kUnary)) {
            std::uint8_t sign = tokens_[next_++].op;
            v = term();
            if (sign == kUnaryMinus) v = operate(kMinus, constant_value(0), v);
        } else {
            v = term();
        }
        while (at(Token::kBinary) && (op() == kPlus || op() == kMinus)) {
            std::uint8_t o = tokens_[next_++].op;
            Value r = term();
            v = operate(o, v, r);
        }
        return v;
    }
    bool done() const { return next_ == tokens_.size(); }

  private:
    bool at(Token::Form f) const { return next_ < tokens_.size() && tokens_[next_].form == f; }
    std::uint8_t op() const { return tokens_[next_].op; }
    Value term() {
        Value v = factor();
        while (at(Token::kBinary) && (op() == kTimes || op() == kDivide)) {
            std::uint8_t o = tokens_[next_++].op;
            Value r = factor();
            v = operate(o, v, r);
        }
        return v;
    }
    Value factor() {
        if (at(Token::kUnary)) {  // a sign after an operator
            std::uint8_t sign = tokens_[next_++].op;
            Value v = factor();
            return sign == kUnaryMinus ? operate(kMinus, constant_value(0), v) : v;
        }
        Value base = primary();
        if (at(Token::kBinary) && op() == kPower) {
            ++next_;
            Value e = factor();
            return power(base, e);
        }
        return base;
    }
    Value primary() {
        if (next_ >= tokens_.size()) lowering_error(fe3_error::kNotBuilt);
        const Token& k = tokens_[next_++];
        if (k.form == Token::kOperand) return operand_value(k.node);
        if (k.form == Token::kGroup) {
            // The group's head node opens it; the expression follows.
            const auto* head = static_cast<const front::Dex*>(node_operand(k.node));
            if (head->op != kGroupOpen || head->operand) lowering_error(fe3_error::kNotBuilt);
            return chain_value(head->next);
        }
        lowering_error(fe3_error::kNotBuilt);
    }

  public:
    static Value chain_value(const front::Dex* first) {
        if (const Record* analysed = analysed_with_reference(first)) return reference_value(analysed);
        std::vector<Token> tokens;
        read_tokens(first, tokens);
        Reader r(tokens);
        Value v = r.expression();
        if (!r.done()) lowering_error(fe3_error::kNotBuilt);
        return v;
    }

  private:
    const std::vector<Token>& tokens_;
    std::size_t next_ = 0;
};

Value bound_chain_value(const front::Dex* first) { return Reader::chain_value(first); }

// MAX or MIN of a used function's bound: the arguments' values, folded
// when they are constants.
Value extremum_value(const decl::BoundInquiry& q) {
    const bool max = q.inquiry == decl::bound_inquiry::kMax;
    Value v = Reader::chain_value(static_cast<const front::Dex*>(q.arguments[0]));
    for (std::int32_t i = 1; i < q.dim; ++i) {
        const Value next = Reader::chain_value(static_cast<const front::Dex*>(q.arguments[i]));
        if (v.constant && next.constant) {
            v = constant_value(max ? std::max(v.number, next.number) : std::min(v.number, next.number));
            continue;
        }
        const int type = lowering_state().address_type;
        IlTemplate tpl{};
        tpl.opcode = static_cast<std::uint16_t>(max ? opc::kMax : opc::kMin);
        tpl.operand[0] = new_address_temporary();
        tpl.operand[1] = convert_operand(settle(v), type, 0, 0, nullptr, nullptr, nullptr);
        tpl.operand[2] = convert_operand(settle(next), type, 0, 0, nullptr, nullptr, nullptr);
        Value x;
        x.operand = emit_il(tpl);
        v = x;
    }
    return v;
}

// A used function's component or element of a dummy: the INTEGER at its
// place in the storage of the reference's actual (the dummy array's
// bounds are constants).
void emit_into(Var* target, int opcode, Record* a, Record* b);

Value designator_value(const decl::BoundInquiry& q) {
    const scan::ActualArgument* x = q.array ? actual_argument_for(q.array) : nullptr;
    if (!x) lowering_error(fe3_error::kNotBuilt);
    const bool shaped = q.inquiry == decl::bound_inquiry::kElement && shaped_by_actual(q.array);
    Var* base = shaped ? nullptr : actual_storage_address(x, q.array->type);
    Value offset = constant_value(0);
    int type = q.array->type;
    if (q.inquiry == decl::bound_inquiry::kComponent) {
        std::int64_t bytes = 0;
        for (std::int32_t i = 0; i < q.dim; ++i) {
            const auto* c = static_cast<const Var*>(q.arguments[i]);
            bytes += c->offset;
            type = c->type;
        }
        offset = constant_value(bytes);
    } else if (shaped) {
        // An assumed-shape dummy: its stand-in over the actual, by its multipliers.
        Var* stand_in = new_stand_in(q.array);
        place_stand_in(stand_in, q.array, x);
        base = stand_in->companion;
        const decl::ArraySpec* spec = specification_of(stand_in);
        if (spec->rank != static_cast<std::uint32_t>(q.dim) || !spec->strides) lowering_error(fe3_error::kNotBuilt);
        for (std::int32_t d = 0; d < q.dim; ++d) {
            Record* lower = lower_bound_of(spec, d);
            auto* stride = static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]));
            if (!lower || !stride) lowering_error(fe3_error::kNotBuilt);
            Value multiplier;
            if (is_cnt(stride)) multiplier = constant_value(value_of(stride));
            else multiplier.operand = stride;
            Value low;
            if (is_cnt(lower)) low = constant_value(value_of(lower));
            else low.operand = lower;
            const Value subscript = Reader::chain_value(static_cast<const front::Dex*>(q.arguments[d]));
            const Value from_lower = operate(kMinus, subscript, low);
            offset = operate(kPlus, offset, operate(kTimes, from_lower, multiplier));
        }
    } else {
        const decl::ArraySpec* spec = specification_of(q.array);
        if (!spec || spec->rank != static_cast<std::uint32_t>(q.dim) || !spec->extents) lowering_error(fe3_error::kNotBuilt);
        std::int64_t stride = element_size_of(q.array);
        for (std::int32_t d = 0; d < q.dim; ++d) {
            const Record* lower = lower_bound_of(spec, d);
            const auto* extent = static_cast<const Record*>(spec->extents->extents[d]);
            if (!is_cnt(lower) || !is_cnt(extent) || stride <= 0) lowering_error(fe3_error::kNotBuilt);
            const Value subscript = Reader::chain_value(static_cast<const front::Dex*>(q.arguments[d]));
            const Value from_lower = operate(kMinus, subscript, constant_value(value_of(lower)));
            offset = operate(kPlus, offset, operate(kTimes, from_lower, constant_value(stride)));
            stride *= value_of(extent) > 0 ? value_of(extent) : 0;
        }
    }
    Var* address = base;
    if (!offset.constant || offset.number != 0) {
        address = new_address_temporary();
        emit_into(address, opc::kAdd, base, settle(offset));
    }
    // A view of the INTEGER there, read through the address.
    Var* view = new_scalar_temporary(type);
    view->storage_class = il::storage_class::kDummy;
    view->companion = address;
    Value v;
    v.operand = loaded(view);
    return v;
}

// ---- holders --------------------------------------------------------------------------

struct EntitySizes {
    Var* entity;
    BoundHolder* length = nullptr;
    Record* lower[decl::kMaxRank] = {};
    Record* upper[decl::kMaxRank] = {};
    Record* extent[decl::kMaxRank] = {};
    Record* multiplier[decl::kMaxRank] = {};
};

struct EntrySetup {
    BoundHolder* holders = nullptr;
    std::vector<EntitySizes> entities;
    bool unwrapped = false;
    bool evaluating = false;  // an entry's prologue is computing the sizes
    // Where the code of the size being computed starts (its block and the
    // operation before it): the sizes before it are in their temporaries.
    Oud* size_block = nullptr;
    Gen* size_start = nullptr;
};

EntrySetup& setup() {
    static EntrySetup s;
    return s;
}

Var* new_size_temporary() {
    LoweringState& s = lowering_state();
    Var* v = nullptr;
    front::make_temporary(&v, s.address_type, 0, 1, nullptr, front::kVarRecordSize, 0);
    if (s.bound_holder_option) v->storage_class = il::storage_class::kAuto;
    return v;
}

bool same_operand(const Record* a, const Record* b) {
    if (a == b) return true;
    return is_cnt(a) && is_cnt(b) && value_of(a) == value_of(b);
}

BoundHolder* make_bound_holder(std::uint8_t op, const front::Dex* expression, Record* left, Record* right,
                               bool reuse) {
    EntrySetup& e = setup();
    if (reuse) {
        for (BoundHolder* h = e.holders; h; h = static_cast<BoundHolder*>(h->link)) {
            if (!(h->flags & holder_flag::kReusable) || h->op != op) continue;
            const bool equal = same_operand(h->left, left) && same_operand(h->right, right);
            const bool swapped = (op == size_op::kAdd || op == size_op::kMult) && same_operand(h->left, right) &&
                                 same_operand(h->right, left);
            if (equal || swapped) {
                h->flags |= holder_flag::kReused;
                return h;
            }
        }
    }
    auto* h = static_cast<BoundHolder*>(il::alloc_perm(sizeof(BoundHolder)));
    *h = BoundHolder{};
    h->kind = kBoundHolderKind;
    h->op = op;
    h->expression = expression;
    h->left = left;
    h->right = right;
    h->value = new_size_temporary();
    if (reuse) h->flags |= holder_flag::kReusable;
    h->link = e.holders;
    e.holders = h;
    return h;
}

// A bound slot after FE2: a constant or variable as it stands, else a holder of the expression.
Record* wrap_bound(const front::Dex* slot) {
    if (!slot) return nullptr;
    const auto* r = static_cast<const Record*>(slot->operand);
    if (!slot->next && slot->form == front::dex_form::kOperand && r) {
        if (r->kind == sema::kWrappedValueKind) {
            const auto* w = static_cast<const sema::WrappedValue*>(slot->operand);
            if (w->op == sema::kWrappedValueOperator && w->operand) r = static_cast<const Record*>(w->operand);
        }
        if (r->kind == il::kind::kCnt) return const_cast<Record*>(r);
        // A variable's value at entry: later changes of it leave the bounds.
        if (r->kind == il::kind::kVar)
            return make_bound_holder(size_op::kValue, nullptr, const_cast<Record*>(r), nullptr, true);
    }
    return make_bound_holder(size_op::kExpression, slot, nullptr, nullptr, false);
}

Record* operation(std::uint8_t op, Record* a, Record* b) {
    if (is_cnt(a) && is_cnt(b)) {
        std::int64_t n = 0;
        if (folds(op, value_of(a), value_of(b), &n)) return address_value(n);
    }
    return make_bound_holder(op, nullptr, a, b, true);
}

// The extent of two bounds; an object that owns its storage (owning) has
// it formed in 64 bits with 32-bit addresses, as upper - lower + 1 may pass
// the word.
Record* extent_of(Record* lower, Record* upper, bool owning = false) {
    if (is_cnt(lower) && value_of(lower) == 1) return upper;
    if (is_cnt(lower) && is_cnt(upper)) {
        std::int64_t n = value_of(upper) - value_of(lower) + 1;
        return address_value(n > 0 ? n : 0);
    }
    if (owning && !lowering_state().addr64) return make_bound_holder(size_op::kWordSpan, nullptr, upper, lower, true);
    if (is_cnt(lower)) return make_bound_holder(size_op::kAdd, nullptr, address_value(1 - value_of(lower)), upper, true);
    if (is_cnt(upper)) return make_bound_holder(size_op::kSub, nullptr, address_value(value_of(upper) + 1), lower, true);
    return make_bound_holder(size_op::kSpan, nullptr, upper, lower, true);
}

// An explicit-shape array whose bounds are laid out at entry: some are
// not constant (`constant_extents` false), or all are (true).
bool explicit_array(const Var* v, bool constant_extents) {
    if (!(v->shape_flags & scan::kShapeArray)) return false;
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || !spec->bounds || (spec->shape & decl::kShapeAssumedShape) || (spec->shape2 & decl::kShapeDeferred) ||
        spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return false;
    const bool constant = spec->extents && !spec->extents->not_constant;
    return constant == constant_extents && !(constant && (spec->shape & decl::kShapeAssumedSize));
}

bool wrapped_array(const Var* v) { return explicit_array(v, false); }

// A CHARACTER length that FE1 left as an expression (a variable included).
const front::Dex* length_expression(const Var* v) {
    if (!is_character(v->type) || !v->descriptor || !v->descriptor->size) return nullptr;
    const auto* r = reinterpret_cast<const Record*>(v->descriptor->size);
    if (r->kind != front::kExpressionKind) return nullptr;
    return reinterpret_cast<const front::Dex*>(v->descriptor->size);
}

// The element length of an array: a constant, a length holder or the
// assumed length's temporary.
Record* element_length(const EntitySizes& e) {
    const Var* v = e.entity;
    if (e.length) return e.length;
    if (Var* l = assumed_length_of(v)) return l;
    if (v->descriptor && is_cnt(v->descriptor->size)) return address_value(value_of(v->descriptor->size));
    // A derived type's elements are of its laid-out size.
    if (v->type == t::kStruct && v->descriptor && scan::has_laid_out_size(*v->descriptor))
        return address_value(v->descriptor->size_bytes);
    lowering_error(fe3_error::kNotBuilt);
}

// The upper bound of an assumed-shape dimension from its lower bound and extent.
Record* upper_of(Record* lower, Record* extent) {
    if (is_cnt(lower) && value_of(lower) == 1) return extent;
    if (is_cnt(lower)) return make_bound_holder(size_op::kAdd, nullptr, address_value(value_of(lower) - 1), extent, true);
    return make_bound_holder(size_op::kUpper, nullptr, extent, lower, true);
}

// The multipliers: the element length, then each times the extent before it.
void multiply_out(EntitySizes& e, int rank) {
    e.multiplier[0] = element_length(e);
    for (int d = 1; d < rank; ++d) {
        if (!e.extent[d - 1]) lowering_error(fe3_error::kNotBuilt);
        e.multiplier[d] = operation(size_op::kMult, e.extent[d - 1], e.multiplier[d - 1]);
    }
}

void wrap_assumed_shape(EntitySizes& e, const ShapeDescriptor& d) {
    const decl::ArraySpec* spec = specification_of(e.entity);
    for (int i = 0; i < static_cast<int>(spec->rank); ++i) {
        const front::Dex* lower = spec->bounds ? spec->bounds->lower(i) : nullptr;
        e.lower[i] = lower ? wrap_bound(lower) : address_value(1);
        e.extent[i] = d.extent[i];
        e.multiplier[i] = d.multiplier[i];
        e.upper[i] = upper_of(e.lower[i], e.extent[i]);
    }
}

void wrap_entity(Var* v) {
    EntitySizes e;
    e.entity = v;
    if (const front::Dex* x = length_expression(v))
        e.length = make_bound_holder(size_op::kLength, x, nullptr, nullptr, false);
    if (const ShapeDescriptor* d = shape_descriptor_of(v)) {
        wrap_assumed_shape(e, *d);
        setup().entities.push_back(e);
        return;
    }
    if (wrapped_array(v)) {
        const decl::ArraySpec* spec = specification_of(v);
        const int rank = static_cast<int>(spec->rank);
        const bool assumed_size = spec->shape & decl::kShapeAssumedSize;
        for (int d = 0; d < rank; ++d) {
            e.lower[d] = spec->bounds->lower(d) ? wrap_bound(spec->bounds->lower(d)) : address_value(1);
            e.upper[d] = wrap_bound(spec->bounds->upper(d));
            if (!e.upper[d] && !(assumed_size && d + 1 == rank)) lowering_error(fe3_error::kNotBuilt);
        }
        for (int d = 0; d < rank; ++d)
            if (e.upper[d]) e.extent[d] = extent_of(e.lower[d], e.upper[d], is_automatic_object(v));
        if (!is_character(v->type) && !(v->type >= t::kI1 && v->type <= t::kC32) && v->type != t::kStruct &&
            !(v->type == t::kL1 || v->type == t::kL2 || v->type == t::kL4 || v->type == t::kL8))
            lowering_error(fe3_error::kNotBuilt);
        multiply_out(e, rank);
    } else if ((e.length || assumed_length_of(v)) && explicit_array(v, true)) {
        // Constant bounds, a length known at entry (or received): the
        // extents stand, the multipliers follow the length.
        const decl::ArraySpec* spec = specification_of(v);
        const int rank = static_cast<int>(spec->rank);
        for (int d = 0; d < rank; ++d) {
            const auto* extent = static_cast<const Record*>(spec->extents->extents[d]);
            if (!is_cnt(extent)) lowering_error(fe3_error::kNotBuilt);
            e.lower[d] = spec->bounds->lower(d) ? wrap_bound(spec->bounds->lower(d)) : address_value(1);
            e.upper[d] = wrap_bound(spec->bounds->upper(d));
            e.extent[d] = address_value(value_of(extent) > 0 ? value_of(extent) : 0);
        }
        multiply_out(e, rank);
    }
    if (e.length || e.multiplier[0] || wrapped_array(v)) setup().entities.push_back(e);
}

// ---- evaluation --------------------------------------------------------------------------

Record* operand_now(Record* r);

// Emits the operation straight into the target.
void emit_into(Var* target, int opcode, Record* a, Record* b) {
    LoweringState& s = lowering_state();
    a = convert_operand(a, s.address_type, 0, 0, nullptr, nullptr, nullptr);
    b = convert_operand(b, s.address_type, 0, 0, nullptr, nullptr, nullptr);
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(opcode);
    tpl.flags = 0x1;
    tpl.operand[0] = target;
    tpl.operand[1] = a;
    tpl.operand[2] = b;
    emit_il(tpl);
}

void emit_value_into(Var* target, const Value& v) {
    if (v.opcode) {
        emit_into(target, v.opcode, v.left, v.right);
        return;
    }
    Record* r = settle(v);
    emit_il_move(0, target, convert_operand(r, lowering_state().address_type, 0, 0, nullptr, nullptr, nullptr));
}

void evaluate_holder(BoundHolder* h) {
    if (h->flags & holder_flag::kEvaluated) return;
    EntrySetup& setup_now = setup();
    Oud* const outer_block = setup_now.size_block;
    Gen* const outer_start = setup_now.size_start;
    if (setup_now.evaluating) {
        setup_now.size_block = lowering_state().current_block;
        setup_now.size_start = lowering_state().insertion_point;
    }
    Var* target = h->value;
    switch (h->op) {
        case size_op::kExpression:
            emit_value_into(target, Reader::chain_value(h->expression));
            break;
        case size_op::kLength: {
            // A length is never negative.
            Value v = Reader::chain_value(h->expression);
            if (v.constant) {
                emit_il_move(0, target, address_value(v.number > 0 ? v.number : 0));
            } else {
                emit_into(target, opc::kMax, settle(v), address_zero());
            }
            break;
        }
        case size_op::kValue:
            emit_il_move(0, target, convert_operand(operand_now(h->left), lowering_state().address_type, 0, 0,
                                                    nullptr, nullptr, nullptr));
            break;
        case size_op::kUpper: {
            Record* sum = emit_index_op(opc::kAdd, operand_now(h->left), operand_now(h->right));
            emit_into(target, opc::kSub, sum, address_value(1));
            break;
        }
        case size_op::kSpan: {
            Record* difference = emit_index_op(opc::kSub, operand_now(h->left), operand_now(h->right));
            emit_into(target, opc::kAdd, difference, address_value(1));
            break;
        }
        case size_op::kWordSpan:
            emit_il_move(0, target, wide_span(operand_now(h->left), operand_now(h->right), -0x7fffffffLL - 1, 0x7fffffff));
            break;
        default: {
            const int opcode = h->op == size_op::kAdd    ? opc::kAdd
                               : h->op == size_op::kSub  ? opc::kSub
                               : h->op == size_op::kMult ? opc::kMult
                                                         : kDivOpcode;
            emit_into(target, opcode, operand_now(h->left), operand_now(h->right));
            break;
        }
    }
    setup_now.size_block = outer_block;
    setup_now.size_start = outer_start;
    h->flags |= holder_flag::kEvaluated;
}

Record* operand_now(Record* r) {
    if (!is_holder(r)) return loaded(r);
    auto* h = static_cast<BoundHolder*>(r);
    evaluate_holder(h);
    return h->value;
}

bool in_list(const front::Der* list, const Var* v) {
    for (const front::Der* d = list; d; d = d->next)
        if (d->object == v) return true;
    return false;
}

Record* settled_holder(Record* r) { return is_holder(r) ? static_cast<BoundHolder*>(r)->value : r; }

// A bound slot that names the value as it stands.
front::Dex* value_slot(Record* value) {
    auto* d = static_cast<front::Dex*>(il::alloc_perm(sizeof(front::Dex)));
    *d = front::Dex{};
    d->kind = front::kExpressionKind;
    d->form = front::dex_form::kOperand;
    d->op = 48;  // the end of the expression
    d->operand = value;
    return d;
}

// A result of the unit or of one of its ENTRY statements that the caller
// supplies, of bounds from the dummies.
bool caller_supplied_result(const Var* v, const Pud* unit) {
    if (!v || !adjustable_result(v, unit)) return false;
    if (v == unit->result) return true;
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->result == v) return true;
    return false;
}

// The element count of an automatic object, each extent taken as at least
// 0 (1 for a scalar), and its byte size: the element length times the count.
struct AutomaticSize {
    Record* count;
    Record* bytes;
};
AutomaticSize automatic_size(const EntitySizes& e) {
    const Var* v = e.entity;
    Record* length = e.length ? static_cast<Record*>(e.length->value) : address_constant(element_size_of(v));
    const decl::ArraySpec* spec = (v->shape_flags & scan::kShapeArray) ? specification_of(v) : nullptr;
    const int rank = spec ? static_cast<int>(spec->rank) : 0;
    if (rank == 0) return {address_value(1), length};
    Record* extents[decl::kMaxRank] = {};
    for (int d = 0; d < rank; ++d) {
        if (!e.extent[d]) lowering_error(fe3_error::kNotBuilt);
        extents[d] = settled_holder(e.extent[d]);
    }
    Record* count = emit_extent_product(extents, rank, 1);
    if (rank == 1) {
        count = clamp_extent(count);  // a single extent is not clamped by the product
        return {count, size_product(count, length)};
    }
    // The bytes from each clamped extent, so that a size past the largest word is held there.
    Record* bytes = length;
    for (int d = 0; d < rank; ++d) bytes = size_product(bytes, clamp_extent(extents[d]));
    return {count, bytes};
}

}  // namespace

Record* entry_element_count(const Var* v) {
    if (!(v->shape_flags & scan::kShapeArray)) return nullptr;
    for (const EntitySizes& e : setup().entities) {
        if (e.entity != v) continue;
        const decl::ArraySpec* spec = specification_of(v);
        for (int d = 0; spec && d < static_cast<int>(spec->rank); ++d)
            if (!e.extent[d]) return nullptr;
        return spec ? automatic_size(e).count : nullptr;
    }
    return nullptr;
}

namespace {

// The storage of the automatic objects, one rzv_xadt call for all.
void allocate_automatic_objects() {
    ReleaseRecord* head = nullptr;
    ReleaseRecord** tail = &head;
    int count = 0;
    const Pud* unit = lowering_unit();
    for (EntitySizes& e : setup().entities) {
        if (!is_automatic_object(e.entity) || caller_supplied_result(e.entity, unit)) continue;
        Var* descriptor = e.entity->companion;
        const AutomaticSize size = automatic_size(e);
        emit_il_store(0, descriptor_word(descriptor, rzv::storage::word_byte_size), size.bytes, nullptr);
        // A scalar's descriptor has no element count.
        if (e.entity->shape_flags & scan::kShapeArray)
            emit_il_store(0, descriptor_word(descriptor, rzv::storage::word_element_count), size.count, nullptr);
        auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        r->object = descriptor;
        *tail = r;
        tail = reinterpret_cast<ReleaseRecord**>(&r->link);
        ++count;
    }
    if (head)
        emit_runtime_call(kRoutineAdt, build_allocation_call_args(head, kAllocateUnchecked, nullptr, count, kPlainList));
    // Elements of a type with allocatable components start with none allocated.
    for (EntitySizes& e : setup().entities) {
        if (!is_automatic_object(e.entity) || !owns_component_storage(e.entity)) continue;
        if (caller_supplied_result(e.entity, unit)) continue;
        Var* descriptor = e.entity->companion;
        nullify_allocatable_components(e.entity, load_descriptor_word(descriptor, rzv::storage::word_base),
                                       load_descriptor_word(descriptor, rzv::storage::word_element_count));
    }
}

}  // namespace

void clear_entry_setup() { setup() = EntrySetup{}; }

namespace {
// The length expressions of results whose callees gave them a length
// temporary: the callers still compute them.
std::vector<std::pair<const Var*, const front::Dex*>>& kept_result_lengths() {
    static std::vector<std::pair<const Var*, const front::Dex*>> kept;
    return kept;
}
}  // namespace

namespace {
// The bound slots of array results whose callees gave them their bound
// temporaries: the callers still compute them.
std::vector<std::pair<const Var*, decl::BoundsArray>>& kept_result_bounds() {
    static std::vector<std::pair<const Var*, decl::BoundsArray>> kept;
    return kept;
}
bool result_length_kept(const Var* result) {
    for (const auto& kept : kept_result_lengths())
        if (kept.first == result) return true;
    return false;
}
bool result_bound_slots_kept(const Var* result) {
    for (const auto& kept : kept_result_bounds())
        if (kept.first == result) return true;
    return false;
}
}  // namespace

void forget_kept_result_forms() {
    kept_result_bounds().clear();
    kept_result_lengths().clear();
}

const decl::BoundsArray* result_bound_slots(const Var* result) {
    for (const auto& [v, b] : kept_result_bounds())
        if (v == result) return &b;
    const decl::ArraySpec* spec = result ? specification_of(result) : nullptr;
    return spec ? spec->bounds : nullptr;
}

front::Szd* reference_result_shape(const Pud* callee, const Var* result, const scan::ProcedureReference& r,
                                   std::int64_t* count) {
    const decl::ArraySpec* spec = result ? specification_of(result) : nullptr;
    const decl::BoundsArray* bounds = result_bound_slots(result);
    if (!callee || !spec || !bounds || !spec->extents || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(front::kMaxRank))
        return nullptr;
    ActualsInUse& a = actuals_in_use();
    const ActualsInUse outer = a;
    a.callee = callee;
    a.reference = &r;
    auto* szd = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *szd = front::Szd{};
    szd->kind = il::kind::kSzd;
    szd->rank = static_cast<std::uint16_t>(spec->rank);
    *count = 1;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        Record* extent = nullptr;
        if (const auto* e = static_cast<const Record*>(spec->extents->extents[d]); is_cnt(e)) {
            extent = address_value(value_of(e) > 0 ? value_of(e) : 0);
        } else {
            // upper - lower + 1, at least 0.
            const front::Dex* low = bounds->bounds[2 * d];
            const front::Dex* high = bounds->bounds[2 * d + 1];
            if (!high) lowering_error(fe3_error::kNotBuilt);
            const Value lower = low ? Reader::chain_value(low) : constant_value(1);
            const Value upper = Reader::chain_value(high);
            const Value span = operate(kPlus, operate(kMinus, upper, lower), constant_value(1));
            extent = span.constant ? address_value(span.number > 0 ? span.number : 0) : clamp_extent(settle(span));
        }
        szd->extents[d] = extent;
        if (*count >= 0 && is_cnt(extent)) *count *= value_of(extent);
        else *count = -1;
    }
    a = outer;
    return szd;
}

namespace {

// Whether a bound chain holds an array constructor.
bool chain_has_constructor(const front::Dex* x, int depth) {
    for (; x && depth < 64; x = x->next) {
        if (x->kind != front::kExpressionKind || x->form == front::dex_form::kArrayConstructor) return true;
        if (x->form != front::dex_form::kOperand) {
            if (chain_has_constructor(static_cast<const front::Dex*>(x->operand), depth + 1)) return true;
            continue;
        }
        const auto* r = static_cast<const Record*>(x->operand);
        if (r && r->kind == sema::kDadKind) return true;
        std::vector<const Var*> loops;
        implied_do_variables(r, loops, 0);
        if (!loops.empty()) return true;
    }
    return false;
}

}  // namespace

bool result_bounds_build_loops(const Var* result) {
    const decl::ArraySpec* spec = result ? specification_of(result) : nullptr;
    const decl::BoundsArray* bounds = result ? result_bound_slots(result) : nullptr;
    if (!spec || !bounds || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(front::kMaxRank)) return false;
    for (int i = 0; i < 2 * static_cast<int>(spec->rank); ++i)
        if (chain_has_constructor(bounds->bounds[i], 0)) return true;
    return false;
}

bool result_length_builds_loops(const Var* result) {
    if (!result) return false;
    const front::Dex* x = result_length_expression(result);
    return x && chain_has_constructor(x, 0);
}

const front::Dex* result_length_expression(const Var* result) {
    for (const auto& [v, x] : kept_result_lengths())
        if (v == result) return x;
    return result ? length_expression(result) : nullptr;
}

void give_result_length(Var* result, Var* length) {
    if (const front::Dex* x = length_expression(result)) kept_result_lengths().emplace_back(result, x);
    auto* ted = static_cast<il::Ted*>(il::alloc_perm(sizeof(il::Ted)));
    *ted = *result->descriptor;
    ted->link = nullptr;
    ted->size = length;
    result->descriptor = ted;
}

Record* reference_result_length(const Pud* callee, const Var* result, const scan::ProcedureReference& r) {
    const front::Dex* expression = result_length_expression(result);
    if (!callee || !expression) return nullptr;
    ActualsInUse& a = actuals_in_use();
    const ActualsInUse outer = a;
    a.callee = callee;
    a.reference = &r;
    const Value v = Reader::chain_value(expression);
    a = outer;
    if (v.constant) return address_value(v.number > 0 ? v.number : 0);
    Var* length = new_address_temporary();
    emit_into(length, opc::kMax, settle(v), address_zero());
    return length;
}

namespace {

// The CHARACTER dummy of a declared length that value stands for; null
// for another value, or where no caller computes a callee's sizes.
const Var* stood_for_dummy(const Record* value) {
    const Var* dummy = nullptr;
    if (!actuals_in_use().callee) return nullptr;
    for (const auto& [copy, v] : stand_ins())
        if (copy == value) dummy = v;
    return dummy;
}

}  // namespace

bool stands_for_declared_dummy(const Record* value) { return stood_for_dummy(value) != nullptr; }

Record* shaped_dummy_lower_bound(const Record* value, int d) {
    if (!actuals_in_use().callee || !value) return nullptr;
    const Var* dummy = nullptr;
    for (const auto& [copy, v] : shaped_stand_ins())
        if (copy == value) dummy = v;
    if (!dummy) return nullptr;
    const decl::BoundsArray* declared = result_bound_slots(dummy);
    const front::Dex* lower = declared && d >= 0 && d < static_cast<int>(declared->rank) ? declared->bounds[2 * d]
                                                                                        : nullptr;
    return lower ? held_value(settle(bound_chain_value(lower))) : address_value(1);
}

Record* declared_dummy_length(const Record* value) {
    const Var* dummy = stood_for_dummy(value);
    if (!dummy) return nullptr;
    const auto* size = static_cast<const Record*>(dummy->descriptor->size);
    if (is_cnt(size)) return address_value(value_of(size) > 0 ? value_of(size) : 0);
    const front::Dex* expression = result_length_expression(dummy);
    if (!expression) lowering_error(fe3_error::kNotBuilt);
    const Value v = Reader::chain_value(expression);
    if (v.constant) return address_value(v.number > 0 ? v.number : 0);
    Var* length = new_address_temporary();
    emit_into(length, opc::kMax, settle(v), address_zero());
    return length;
}

namespace {

// A POINTER or ALLOCATABLE local: when its CHARACTER length is a
// specification expression, that length is computed at each entry, as an
// automatic object's is; its storage comes from ALLOCATE.
bool storage_local(const Var* v) {
    return v && v->kind == il::kind::kVar && (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) &&
           !(v->flags1 & scan::kVar1Dummy) && !(v->flags2 & scan::kVar2FunctionResult) &&
           !(v->flags3 & scan::kVar3EntryResult);
}

}  // namespace

bool entry_sizes_built(const Var* v) {
    if (!(v->shape_flags & scan::kShapeArray)) return true;
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || (spec->shape2 & decl::kShapeDeferred) || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return false;
    if (spec->shape & decl::kShapeAssumedShape) return true;
    return spec->bounds || (spec->extents && !spec->extents->not_constant);
}

void wrap_entry_sizes(Pud* unit) {
    clear_entry_setup();
    std::vector<Var*> seen;
    auto wrap_list = [&](const front::Der* list) {
        for (const front::Der* d = list; d; d = d->next) {
            auto* v = static_cast<Var*>(d->object);
            // A dummy procedure's result length belongs to its calls.
            if (!v || v->kind != il::kind::kVar || (v->flags2 & scan::kVar2DummyProcedure)) continue;
            bool known = false;
            for (Var* s : seen) known = known || s == v;
            if (known) continue;
            seen.push_back(v);
            wrap_entity(v);
        }
    };
    wrap_list(unit->dummy_list);
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) wrap_list(e->dummies);
    // Results the caller supplies, of bounds from the dummies.
    if (adjustable_result(unit->result, unit)) wrap_entity(unit->result);
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link))
        if (e->result && e->result != unit->result && adjustable_result(e->result, unit)) wrap_entity(e->result);
    // Pointees of bounds or lengths computed at entry.
    for (Record* r = unit->variables; r; r = r->link)
        if (r->kind == il::kind::kVar && cray_pointer_of(static_cast<Var*>(r))) wrap_entity(static_cast<Var*>(r));
    // Automatic objects: their sizes at each entry, their storage through a descriptor.
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        if (!is_automatic_object(v) || v->companion || caller_supplied_result(v, unit)) continue;
        const std::size_t before = setup().entities.size();
        wrap_entity(v);
        if (setup().entities.size() == before) lowering_error(fe3_error::kNotBuilt);
        front::make_array_descriptor(v, 1, 0, 0, 0);
    }
    for (Record* r = unit->variables; r; r = r->link)
        if (storage_local(static_cast<Var*>(r)) && length_expression(static_cast<Var*>(r)))
            wrap_entity(static_cast<Var*>(r));
}

Record* entry_length_now(const Var* v) {
    EntrySetup& s = setup();
    if (!s.evaluating) return nullptr;
    for (EntitySizes& e : s.entities) {
        if (e.entity != v || !e.length) continue;
        evaluate_holder(e.length);
        return e.length->value;
    }
    return nullptr;
}

Record* entry_dimension_now(const Var* v, int d, bool multiplier) {
    EntrySetup& s = setup();
    if (!s.evaluating || d < 0 || d >= decl::kMaxRank) return nullptr;
    for (EntitySizes& e : s.entities) {
        if (e.entity != v) continue;
        Record* r = multiplier ? e.multiplier[d] : e.extent[d];
        return r ? operand_now(r) : nullptr;
    }
    return nullptr;
}

Record* entry_bound_computed_now(const Var* v, int d, bool upper) {
    EntrySetup& s = setup();
    if (!s.evaluating || d < 0 || d >= decl::kMaxRank) return nullptr;
    for (EntitySizes& e : s.entities) {
        if (e.entity != v) continue;
        Record* r = upper ? e.upper[d] : e.lower[d];
        return r ? operand_now(r) : nullptr;
    }
    return nullptr;
}

Record* entry_length_computed(const Var* v) {
    for (EntitySizes& e : setup().entities) {
        if (e.entity != v || !e.length) continue;
        evaluate_holder(e.length);
        return e.length->value;
    }
    return nullptr;
}

Record* called_function_length(const il::Ted* type) {
    if (!type || !type->size) return nullptr;
    // A local's length, computed at entry into its temporary.
    if (reinterpret_cast<const Record*>(type->size)->kind == il::kind::kVar) return type->size;
    if (reinterpret_cast<const Record*>(type->size)->kind != front::kExpressionKind) return nullptr;
    const auto* expression = reinterpret_cast<const front::Dex*>(type->size);
    // A length is never negative.
    const Value v = Reader::chain_value(expression);
    if (v.constant) return address_value(v.number > 0 ? v.number : 0);
    Var* length = new_scalar_temporary(lowering_state().address_type);
    emit_into(length, opc::kMax, settle(v), address_zero());
    return length;
}

Record* entry_bound_now(const Var* v, int d, bool upper) {
    if (d < 0 || d >= decl::kMaxRank) return nullptr;
    for (const EntitySizes& e : setup().entities) {
        if (e.entity != v) continue;
        Record* r = upper ? e.upper[d] : e.lower[d];
        if (!is_holder(r)) return nullptr;
        const auto* h = static_cast<const BoundHolder*>(r);
        return (h->flags & holder_flag::kEvaluated) ? h->value : nullptr;
    }
    return nullptr;
}

namespace {

// An explicit-shape dummy array of an assumed length and constant extents
// that has no strides yet: the length the prologue received times the
// extents, so that a size that reads its element reaches it.
void take_assumed_length_strides(const Var* v) {
    Var* length = assumed_length_of(v);
    auto* spec = length && (v->shape_flags & scan::kShapeArray) ? const_cast<decl::ArraySpec*>(specification_of(v))
                                                                 : nullptr;
    if (!spec || !spec->extents || (spec->strides && spec->strides->strides[0]) || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank) || (spec->shape & decl::kShapeAssumedSize))
        return;
    for (std::uint32_t d = 0; d + 1 < spec->rank; ++d)
        if (!is_cnt(static_cast<const Record*>(spec->extents->extents[d]))) return;
    auto* list = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
    *list = decl::StrideList{};
    list->kind = decl::kStrideListKind;
    list->rank = spec->rank;
    Record* stride = length;
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        if (d > 0) {
            const std::int64_t extent = value_of(static_cast<const Record*>(spec->extents->extents[d - 1]));
            stride = times_extent(stride, address_value(extent > 0 ? extent : 0));
        }
        list->strides[d] = stride;
    }
    spec->strides = list;
}

// The strides and extents of the entry's assumed-shape dummies, which its
// prologue has read from their descriptors: a size that reads such a
// dummy (an element, the whole array) reaches it through them.
void take_descriptor_strides(const front::Der* dummies) {
    for (const front::Der* d = dummies; d; d = d->next) {
        const auto* v = static_cast<const Var*>(d->object);
        const ShapeDescriptor* shape = v && v->kind == il::kind::kVar ? shape_descriptor_of(v) : nullptr;
        if (v && v->kind == il::kind::kVar && !shape) take_assumed_length_strides(v);
        auto* spec = shape ? const_cast<decl::ArraySpec*>(specification_of(v)) : nullptr;
        if (!spec) continue;
        if (!spec->strides) {
            spec->strides = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
            *spec->strides = decl::StrideList{};
            spec->strides->kind = decl::kStrideListKind;
            spec->strides->rank = spec->rank;
        }
        for (std::uint32_t i = 0; i < spec->rank; ++i) {
            spec->strides->strides[i] = shape->multiplier[i];
            if (spec->extents) spec->extents->extents[i] = shape->extent[i];
        }
    }
}

}  // namespace

void evaluate_entry_sizes(const front::Der* dummies, const Var* result) {
    EntrySetup& s = setup();
    take_descriptor_strides(dummies);
    // Each entry computes again what its own dummies need.
    for (BoundHolder* h = s.holders; h; h = static_cast<BoundHolder*>(h->link)) h->flags &= ~holder_flag::kEvaluated;
    s.evaluating = true;
    for (EntitySizes& e : s.entities) {
        const Pud* unit = lowering_unit();
        // Another entry's result may use dummies this entry does not have.
        const bool supplied = caller_supplied_result(e.entity, unit);
        if (supplied && e.entity != result) continue;
        if (!in_list(dummies, e.entity) && !is_automatic_object(e.entity) && !supplied &&
            !storage_local(e.entity) && !cray_pointer_of(e.entity))
            continue;
        auto evaluate = [](Record* r) {
            if (is_holder(r)) evaluate_holder(static_cast<BoundHolder*>(r));
        };
        evaluate(e.length);
        for (int d = 0; d < decl::kMaxRank; ++d) {
            evaluate(e.lower[d]);
            evaluate(e.upper[d]);
            evaluate(e.extent[d]);
            evaluate(e.multiplier[d]);
        }
    }
    s.evaluating = false;
    s.size_block = nullptr;
    s.size_start = nullptr;
    allocate_automatic_objects();
}

Gen* entry_size_start(const Oud* block) {
    const EntrySetup& s = setup();
    return s.evaluating && block && s.size_block == block ? s.size_start : nullptr;
}

namespace {

bool expression_reads(const front::Dex* t, const Var* v, int depth) {
    for (; t && depth < 64; t = t->next) {
        const auto* r = static_cast<const Record*>(t->operand);
        if (t->form == front::dex_form::kOperand) {
            if (r == v) return true;
            if (r && r->kind == sema::kWrappedValueKind &&
                static_cast<const sema::WrappedValue*>(t->operand)->operand == v)
                return true;
        } else if (expression_reads(static_cast<const front::Dex*>(t->operand), v, depth + 1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool entry_sizes_read(const Var* v) {
    for (const BoundHolder* h = setup().holders; h; h = static_cast<const BoundHolder*>(h->link))
        if (h->left == v || h->right == v || expression_reads(h->expression, v, 0)) return true;
    return false;
}

void unwrap_all_holders() {
    EntrySetup& s = setup();
    if (s.unwrapped) return;
    s.unwrapped = true;
    for (EntitySizes& e : s.entities) {
        Var* v = e.entity;
        if (e.length) {
            // A result's or dummy's own length expression stays for its callers.
            if ((v->flags2 & scan::kVar2FunctionResult || v->flags1 & scan::kVar1Dummy) && !result_length_kept(v))
                if (const front::Dex* x = length_expression(v)) kept_result_lengths().emplace_back(v, x);
            // The entity's own type record, its length the temporary.
            auto* ted = static_cast<il::Ted*>(il::alloc_perm(sizeof(il::Ted)));
            *ted = *v->descriptor;
            ted->link = nullptr;
            ted->size = e.length->value;
            v->descriptor = ted;
        }
        if (!e.multiplier[0]) continue;
        auto* spec = const_cast<decl::ArraySpec*>(specification_of(v));
        const int rank = static_cast<int>(spec->rank);
        // A result's own bounds stay for its callers, as do an adjustable
        // dummy array's, which they read through its stand-in.
        if ((v->flags2 & scan::kVar2FunctionResult || adjustable_dummy_array(v) || is_assumed_shape(v)) &&
            spec->bounds && !result_bound_slots_kept(v))
            kept_result_bounds().emplace_back(v, *spec->bounds);
        // An assumed-shape array gets the records its bounds and strides go to.
        if (!spec->bounds) {
            spec->bounds = static_cast<decl::BoundsArray*>(il::alloc_perm(sizeof(decl::BoundsArray)));
            *spec->bounds = decl::BoundsArray{};
            spec->bounds->kind = decl::kBoundsArrayKind;
            spec->bounds->rank = spec->rank;
        }
        if (!spec->strides) {
            spec->strides = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
            *spec->strides = decl::StrideList{};
            spec->strides->kind = decl::kStrideListKind;
            spec->strides->rank = spec->rank;
        }
        for (int d = 0; d < rank; ++d) {
            if (is_holder(e.lower[d])) spec->bounds->lower(d) = value_slot(settled_holder(e.lower[d]));
            if (is_holder(e.upper[d]) || (e.upper[d] && !spec->bounds->upper(d)))
                spec->bounds->upper(d) = value_slot(settled_holder(e.upper[d]));
            if (spec->extents && e.extent[d]) spec->extents->extents[d] = settled_holder(e.extent[d]);
            if (spec->strides) spec->strides->strides[d] = settled_holder(e.multiplier[d]);
        }
    }
}

}  // namespace rzq::lower
