// Structure constructors as values: a temporary of the type whose
// components are stored one by one (array, POINTER, CHARACTER and COMPLEX
// components by the assignment, or pointer assignment, of the component;
// allocatable ones after an allocation of the value's shape).
#include "lower/structure_constructors.h"

#include <algorithm>

#include "front/const/bound_inquiry.h"
#include "front/const/data_designators.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/loop_records.h"
#include "il/memory_pool.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/function_results.h"
#include "lower/loop_parameters.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/result_shapes.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kPointer = 0x1000000;  // second flag word: POINTER

Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }

bool is_array_component(const Var* v) { return (v->shape_flags & scan::kShapeArray) || v->array_descriptor; }

// A block operand of the given byte length.
il::Lgs* with_length(il::Lgs* l, std::int64_t bytes) {
    l->flags |= operand_flag::kHasLength | operand_flag::kAggregate;
    l->fourth.operand = address_constant(bytes);
    return l;
}

// t%component, or t(subscripts)%component, as FE2 would have analysed
// it: a two-part chain whose first part carries the whole reference's
// descriptor.
Dse* component_of_temporary(Var* t, const void* subscripts, Var* component, Dco* descriptor) {
    auto* base = static_cast<Dse*>(il::alloc_perm(sizeof(Dse)));
    auto* part = static_cast<Dse*>(il::alloc_perm(sizeof(Dse)));
    *base = Dse{};
    *part = Dse{};
    base->kind = part->kind = kDseKind;
    base->component = t;
    base->subscripts = subscripts;
    base->descriptor = descriptor;
    base->next = part;
    part->component = component;
    part->descriptor = descriptor;
    if (is_array_component(component)) part->flags_a |= sema::kDseArrayComponent;
    if (component->flags2 & kPointer) part->flags_a |= sema::kDsePointer;
    return base;
}

// The constructor is lowered outside any array region, WHERE mask and
// assignment of arrays: its components' assignments are then statements'
// own, those of elements owning storage copied deep. Within them such
// components are not built.
bool scalar_context() {
    LoweringState& s = lowering_state();
    if (current_region() || s.where_mask) return false;
    const auto* item = reinterpret_cast<const scan::StatementItem*>(s.current_statement);
    if (!item || item->code != stmt::kAssignment) return true;
    const auto* a = static_cast<const sema::AnalysedAssignment*>(item);
    return !a->assignment_descriptor || !a->assignment_descriptor->shape;
}

// The assignment temporary%component = value (or, with subscripts, of
// the element's component), lowered as an assignment statement's
// (conversion, CHARACTER padding, array values), with the statement's own
// assignment marks kept around it.
void assign_component(Var* t, const sema::Dte& e, const void* subscripts = nullptr) {
    LoweringState& s = lowering_state();
    Var* const target = s.assignment_target;
    Record* const chain = s.assignment_target_chain;
    const std::uint8_t overlaps = s.rhs_overlaps_target, deep = s.rhs_overlap_deep, trivial = s.rhs_trivial;
    Dse* reference = component_of_temporary(t, subscripts, e.component, e.descriptor);
    s.assignment_target = t;
    s.assignment_target_chain = reinterpret_cast<Record*>(reference);
    s.rhs_overlaps_target = s.rhs_overlap_deep = s.rhs_trivial = 0;
    const std::int32_t depth = s.request_depth;
    if (scalar_context()) s.request_depth = 0;
    if (e.component->flags2 & kPointer) {
        lower_pointer_association(reinterpret_cast<Record*>(reference), as_record(e.value));
    } else {
        LoweringRequest r{};
        r.flags = request_flag::kArray;
        r.target = reinterpret_cast<Record*>(reference);
        r.source = as_record(e.value);
        r.shape_source = e.descriptor;
        lower_data_reference(r);
    }
    s.request_depth = depth;
    s.assignment_target = target;
    s.assignment_target_chain = chain;
    s.rhs_overlaps_target = overlaps;
    s.rhs_overlap_deep = deep;
    s.rhs_trivial = trivial;
}

// The element count of constructor items that are scalars or implied DOs
// of constant trip counts over such items, or -1.
std::int64_t scalar_items_count(const void* const* items, std::uint32_t count) {
    std::int64_t n = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const auto* item = static_cast<const Record*>(items[k]);
        if (item && item->kind == sema::kDaeKind) {
            const auto* e = reinterpret_cast<const sema::Dae*>(item);
            if (e->descriptor && e->descriptor->shape) return -1;
            ++n;
            continue;
        }
        if (!item || item->kind != sema::kDaoKind) return -1;
        const auto* d = reinterpret_cast<const sema::Dao*>(item);
        const auto* trips = static_cast<const Record*>(d->trip_count);
        const std::int64_t inner = scalar_items_count(d->items, d->count);
        if (!trips || trips->kind != il::kind::kCnt || inner < 0) return -1;
        n += std::max<std::int64_t>(front::integer_value(static_cast<const Cnt*>(trips)), 0) * inner;
    }
    return n;
}

// The element count of an array constructor of such items, or -1.
std::int64_t scalar_items_count(const Record* value) {
    if (!value || value->kind != sema::kDadKind) return -1;
    const auto* d = reinterpret_cast<const sema::Dad*>(value);
    return scalar_items_count(d->elements, d->count);
}

// The rank of an allocatable array component's value, checked against
// the component's.
int value_rank(const sema::Dte& e) {
    const sema::Dys* shape = e.descriptor ? e.descriptor->shape : nullptr;
    const decl::ArraySpec* spec = specification_of(e.component);
    const int rank = spec ? static_cast<int>(spec->rank) : 0;
    if (!shape || rank < 1 || rank > decl::kMaxRank || static_cast<int>(shape->rank) != rank)
        lowering_error(fe3_error::kNotBuilt);
    return rank;
}

// The extent of the value's dimension k known without evaluating it (a
// constant, or the count of a constructor's scalar items); null otherwise.
Record* known_extent(const sema::Dte& e, int k, int rank) {
    const auto* extent = static_cast<const Record*>(e.descriptor->shape->extents[k]);
    if (extent && extent->kind == il::kind::kCnt)
        return address_constant(front::integer_value(static_cast<const Cnt*>(extent)));
    if (const std::int64_t n = rank == 1 ? scalar_items_count(as_record(e.value)) : -1; n >= 0)
        return address_constant(n);
    return nullptr;
}

bool extents_known(const sema::Dte& e) {
    const int rank = value_rank(e);
    for (int k = 0; k < rank; ++k)
        if (!known_extent(e, k, rank)) return false;
    return true;
}

// An allocatable array component of the temporary takes storage of the
// value's shape (its extents constant, counted from a constructor's scalar
// items or inquired at run time).
void allocate_for_value(Var* t, const sema::Dte& e) {
    const int rank = value_rank(e);
    std::vector<Record*> extents;
    for (int k = 0; k < rank; ++k) {
        if (Record* n = known_extent(e, k, rank)) extents.push_back(n);
        else
            extents.push_back(array_value_inquiry(fe3_copy_expression(as_record(e.value)), e.descriptor,
                                                  decl::bound_inquiry::kSize, k + 1));
    }
    allocate_component(address_of_structure(t), e.component, extents);
}

// A scalar component's value stored into the base (a variable or an operand).
void store_scalar_component(Record* base, const sema::Dte& e) {
    LoweringRequest request{};
    request.source = as_record(e.value);
    request.shape_source = e.descriptor;
    Record* v = lower_data_reference(request);
    make_subobject_operand(base, e.component, convert_operand(v, e.component->type, 0, 0, nullptr, nullptr, nullptr));
}

// The value is an array (a scalar given to an array component has the
// component's shape in its descriptor).
bool array_value(const Record* value, const sema::Dco* descriptor) {
    if (!value) return false;
    switch (value->kind) {
        case il::kind::kVar:
            return is_array_entity(static_cast<const Var*>(value));
        case kDsbKind:
        case kDseKind: {
            const sema::Dco* d = reference_descriptor(value);
            return d && d->shape;
        }
        case sema::kDtsKind:
            return false;
        case kDdyKind: {
            const auto* d = reinterpret_cast<const sema::Ddy*>(value);
            return d->descriptor && d->descriptor->shape;
        }
        case scan::kProcedureReferenceKind: {
            const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(value);
            const auto* result = static_cast<const sema::Dco*>(f.result);
            if (result && result->kind == sema::kDcoKind) return result->shape != nullptr;
            return descriptor && descriptor->shape;
        }
        default:
            return descriptor && descriptor->shape;
    }
}

// An array component of a type with allocatable components, within an
// array statement: the value's elements copied into the component in
// array element order by scalar loops (a scalar value into each element),
// then their components given storage of their own.
void copy_owning_elements(Var* t, const sema::Dte& e) {
    Var* component = e.component;
    const il::Ted* element = component->descriptor;
    std::int64_t bytes = 0;
    if (!element || element->size_bytes <= 0 || !front::constant_storage_length(component, bytes) || bytes < 0 ||
        bytes % element->size_bytes != 0)
        lowering_error(fe3_error::kNotBuilt);
    const std::int64_t count = bytes / element->size_bytes;
    Record* value = as_record(e.value);
    SectionActual a;
    if (array_value(value, e.descriptor)) {
        bool described = false;
        if (!array_function_actual(value, &a, &described) && !lower_array_expression(value, e.descriptor, &a))
            a = lower_array_actual(value);
    } else {
        // A scalar: every element from the same storage (a stride of 0).
        auto* scalar = static_cast<Dco*>(il::alloc_perm(sizeof(Dco)));
        *scalar = *e.descriptor;
        scalar->shape = nullptr;
        LoweringRequest r{};
        r.source = value;
        r.shape_source = scalar;
        Record* v = lower_data_reference(r);
        if (!v || !il::is_lgs_kind(v->kind)) lowering_error(fe3_error::kOperandForm);
        auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        *shape = front::Szd{};
        shape->kind = il::kind::kSzd;
        shape->rank = 1;
        shape->extents[0] = shape->count = address_constant(count);
        auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        *strides = front::Sfd{};
        strides->kind = il::kind::kSfd;
        strides->rank = 1;
        strides->multipliers[0] = address_constant(0);
        a.first = v;
        a.shape = shape;
        a.strides = strides;
        a.rank = 1;
    }
    if (!a.first || !il::is_lgs_kind(a.first->kind)) lowering_error(fe3_error::kOperandForm);
    il::Lgs* target = nullptr;
    make_operand(&target, il::kind::kAxd, t);
    target->displacement = component->offset;
    target->type = il::type::kStruct;
    copy_section_into(a, target, il::type::kStruct, element);
    il::Lgs* start = nullptr;
    make_operand(&start, il::kind::kAxd, t);
    start->displacement = component->offset;
    start->type = il::type::kStruct;
    Record* base = operand_address(start);
    copy_allocatable_components(component, base, base, address_constant(count));
}

// An allocatable array component of a type with allocatable components,
// within an array statement: the value's elements copied by scalar loops
// into the storage just allocated, then given storage of their own.
void copy_into_allocated(Var* t, const sema::Dte& e) {
    namespace rs = rzv::storage;
    Var* component = e.component;
    const auto* a = scan::attributes_of(component);
    const auto* derived = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    const il::Ted* element = derived ? derived->type : nullptr;
    if (!element || element->size_bytes <= 0) lowering_error(fe3_error::kNotBuilt);
    Record* value = as_record(e.value);
    if (!array_value(value, e.descriptor)) lowering_error(fe3_error::kNotBuilt);
    SectionActual section;
    bool described = false;
    if (!array_function_actual(value, &section, &described) && !lower_array_expression(value, e.descriptor, &section))
        section = lower_array_actual(value);
    if (!section.first || !il::is_lgs_kind(section.first->kind)) lowering_error(fe3_error::kOperandForm);
    Var* at = new_address_temporary();
    emit_il_move(0, at, address_of_structure(t));
    add_to(at, address_constant(component->offset));
    Var* d = descriptor_view(at);
    Var* storage = make_dynamic_temporary(nullptr, 0, element, 0, 1, 1);
    il::Lgs* target = nullptr;
    make_operand(&target, il::kind::kExd, storage);
    target->second = load_descriptor_word(d, rs::word_base);
    target->type = il::type::kStruct;
    copy_section_into(section, target, il::type::kStruct, element);
    Var* base = new_address_temporary();
    emit_il_move(0, base, load_descriptor_word(d, rs::word_base));
    copy_allocatable_components(component, base, base, load_descriptor_word(d, rs::word_element_count));
}

// The element type of a value as FE2 analysed it (before its conversion
// to a component's type); 0 when not known here.
int value_node_type(const Record* value) {
    if (!value) return 0;
    switch (value->kind) {
        case il::kind::kVar:
            return static_cast<const Var*>(value)->type;
        case kDsbKind:
        case kDseKind: {
            const sema::Dco* d = reference_descriptor(value);
            return d ? d->type : 0;
        }
        case kDdyKind: {
            const auto* d = reinterpret_cast<const sema::Ddy*>(value)->descriptor;
            return d ? d->type : 0;
        }
        case sema::kDadKind:
            return reinterpret_cast<const sema::Dad*>(value)->type;
        case scan::kProcedureReferenceKind: {
            const auto* r = static_cast<const sema::Dco*>(reinterpret_cast<const scan::ProcedureReference*>(value)->result);
            return r && r->kind == sema::kDcoKind ? r->type : 0;
        }
        default:
            return 0;
    }
}

// The element length of a CHARACTER array value lowered to its first
// element's operand: a constant, else the operand's length.
Record* value_length(const Record* value, const Record* first) {
    const std::int64_t n = sema::constant_length_value(value);
    if (n >= 0) return address_constant(n);
    if (!first || !il::is_lgs_kind(first->kind) || !(static_cast<const il::Lgs*>(first)->flags & operand_flag::kHasLength))
        lowering_error(fe3_error::kNotBuilt);
    Record* length = operand_length(first);
    const int address_type = lowering_state().address_type;
    return value_type_of(length) == address_type ? length
                                                 : convert_operand(length, address_type, 0, 0, nullptr, nullptr, nullptr);
}

// The descriptor of t's allocatable component.
Var* component_descriptor(Var* t, const Var* component) {
    Var* at = new_address_temporary();
    emit_il_move(0, at, address_of_structure(t));
    add_to(at, address_constant(component->offset));
    return descriptor_view(at);
}

// Whether the variable's elements are the component's: one type, one
// constant CHARACTER length, one derived type.
bool same_elements(const Var* v, const Var* component) {
    if (v->type != component->type) return false;
    if (v->type == il::type::kChar) {
        const Record* a = v->descriptor ? v->descriptor->size : nullptr;
        const Record* b = component->descriptor ? component->descriptor->size : nullptr;
        return a && b && a->kind == il::kind::kCnt && b->kind == il::kind::kCnt &&
               front::integer_value(static_cast<const Cnt*>(a)) == front::integer_value(static_cast<const Cnt*>(b));
    }
    if (v->type == il::type::kStruct) {
        const scan::Attributes* a = scan::attributes_of(v);
        const scan::Attributes* b = scan::attributes_of(component);
        return a && b && a->derived_type && a->derived_type == b->derived_type;
    }
    return true;
}

// The ALLOCATABLE array the value names whole (a variable or the last
// component of a chain), or null.
const Var* whole_allocatable(Record* value) {
    const Var* v = whole_variable(value);
    if (!v && value && value->kind == kDseKind) {
        const auto* chain = reinterpret_cast<const Dse*>(value);
        const Dse* last = chain;
        while (last->next) last = last->next;
        if (last != chain && !last->subscripts && !last->substring) v = last->component;
    }
    return v && (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) == scan::kVar2Allocatable ? v : nullptr;
}

// An allocatable array component given a whole ALLOCATABLE array of its
// elements and rank takes that array's allocation status, bounds and a
// copy of its storage. False, nothing lowered, for another value.
bool store_allocatable_variable(Var* t, const sema::Dte& e) {
    Record* value = const_cast<Record*>(as_record(e.value));
    const Var* v = whole_allocatable(value);
    const decl::ArraySpec* spec = specification_of(e.component);
    const decl::ArraySpec* own = v ? specification_of(v) : nullptr;
    if (!spec || !own || spec->rank != own->rank || !same_elements(v, e.component)) return false;
    Var* from = storage_object(value).descriptor;
    if (!from) lowering_error(fe3_error::kOperandForm);
    namespace rs = rzv::storage;
    Var* to = component_descriptor(t, e.component);
    for (std::uint32_t w = 0; w < rs::descriptor_words(spec->rank); ++w)
        emit_il_store(0, descriptor_word(to, static_cast<int>(w)), load_descriptor_word(from, w), nullptr);
    copy_allocatable_storage(to, e.component);
    return true;
}

// An allocatable array component given a value (of the component's type,
// CHARACTER padded or cut to its length, or numeric or LOGICAL converted
// to it)
// whose shape is known only once it is evaluated (a function reference,
// a constructor of array-valued items or of run-time trip counts): the
// value is evaluated once, the component allocated of its extents, and
// its elements copied in (each taking storage of its own for a type with
// allocatable components). False, nothing lowered, for another value.
bool store_evaluated_once(Var* t, const sema::Dte& e) {
    Var* component = e.component;
    const int type = component->type;
    Record* value = as_record(e.value);
    const int from = value_node_type(value);
    const bool blocks = type == il::type::kStruct || type == il::type::kChar;
    if (extents_known(e) || !from || (blocks ? from != type : !convertible_elements(from, type))) return false;
    const il::Ted* element = nullptr;
    // CHARACTER elements of another length, constant or known only at
    // run time: padded or cut to the component's.
    bool other_length = false;
    if (type == il::type::kChar) {
        const il::Ted* c = component->descriptor;
        const Record* n = c ? c->size : nullptr;
        if (!n || n->kind != il::kind::kCnt || front::integer_value(static_cast<const Cnt*>(n)) <= 0) return false;
        other_length = sema::constant_length_value(value) != front::integer_value(static_cast<const Cnt*>(n));
        element = get_type_record(il::type::kChar, const_cast<Record*>(n), 1);
    } else if (type == il::type::kStruct) {
        const auto* a = scan::attributes_of(component);
        const auto* derived = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
        if (!derived || !derived->type || derived->type->size_bytes <= 0 || e.descriptor->derived_type != derived)
            return false;
        element = derived->type;
    }
    if (!array_value(value, e.descriptor)) return false;
    SectionActual section;
    bool described = false;
    if (!array_function_actual(value, &section, &described) && !lower_array_expression(value, e.descriptor, &section))
        section = lower_array_actual(value);
    const int rank = value_rank(e);
    if (!section.first || !il::is_lgs_kind(section.first->kind) || !section.shape || section.rank != rank)
        lowering_error(fe3_error::kOperandForm);
    std::vector<Record*> extents;
    for (int k = 0; k < rank; ++k) extents.push_back(settled(section.shape->extents[k]));
    allocate_component(address_of_structure(t), component, extents);
    namespace rs = rzv::storage;
    Var* d = component_descriptor(t, component);
    Var* storage = make_dynamic_temporary(nullptr, 0, element ? element : get_type_record(type, nullptr, 4), 0, 1, 1);
    il::Lgs* target = nullptr;
    make_operand(&target, il::kind::kExd, storage);
    target->second = load_descriptor_word(d, rs::word_base);
    target->type = static_cast<std::uint8_t>(type);
    if (!element) {
        // Numeric and LOGICAL elements converted to the component's type.
        copy_section_converted_into(section, from, type, target);
    } else if (type == il::type::kChar) {
        copy_section_into(section, target, type, element, other_length ? value_length(value, section.first) : nullptr);
    } else {
        copy_section_into(section, target, type, element);
        Var* base = new_address_temporary();
        emit_il_move(0, base, load_descriptor_word(d, rs::word_base));
        copy_allocatable_components(component, base, base, load_descriptor_word(d, rs::word_element_count));
    }
    return true;
}

// The constructor's values stored into the components of t, in order.
void store_components(Var* t, const sema::Dts* d) {
    for (const sema::Dte* e = d->values; e; e = e->next) {
        Var* component = e->component;
        if (!component) lowering_error(fe3_error::kOperandForm);
        const int ct = component->type;
        const Record* value = as_record(e->value);
        if (component->flags2 & scan::kVar2Allocatable) {
            // NULL() leaves the component without storage.
            if (value && (value->kind == il::kind::kInd || null_reference(value))) continue;
            if (!e->descriptor || !is_array_component(component)) lowering_error(fe3_error::kNotBuilt);
            // Within an array statement the value's code stays after the
            // allocation (not moved before the statement's region).
            const bool nested = current_region() != nullptr;
            if (nested) nest_lowering_block(1);
            if (!store_allocatable_variable(t, *e) && !store_evaluated_once(t, *e)) {
                allocate_for_value(t, *e);
                if (owns_component_storage(component) && !scalar_context()) copy_into_allocated(t, *e);
                else assign_component(t, *e);
            }
            if (nested) nest_lowering_block(2);
            continue;
        }
        // A structure owning storage other than a nested constructor's (an
        // array of them from any value), within an array statement:
        // assigned where the constructor is evaluated, its value's code
        // after the component's release.
        if (ct == il::type::kStruct && owns_component_storage(component) &&
            (!value || value->kind != sema::kDtsKind || is_array_component(component)) && !scalar_context()) {
            if (!e->descriptor) lowering_error(fe3_error::kNotBuilt);
            const bool nested = current_region() != nullptr;
            if (nested) nest_lowering_block(1);
            if (is_array_component(component)) copy_owning_elements(t, *e);
            else assign_component(t, *e);
            if (nested) nest_lowering_block(2);
            continue;
        }
        // Array, POINTER, CHARACTER and COMPLEX components, and structures
        // other than nested constructors, are assigned as a statement would.
        if (is_array_component(component) || (component->flags2 & kPointer) || ct == il::type::kChar ||
            ct == il::type::kNchar || il::is_complex_type(ct) ||
            (ct == il::type::kStruct && (!value || value->kind != sema::kDtsKind))) {
            if (!e->descriptor) lowering_error(fe3_error::kOperandForm);
            assign_component(t, *e);
            continue;
        }
        if (ct == il::type::kStruct) {
            const auto* ca = scan::attributes_of(component);
            const auto* cd = ca ? static_cast<const scan::DerivedTypeDef*>(ca->derived_type) : nullptr;
            if (!component->descriptor || !cd || !scan::has_laid_out_size(*cd)) lowering_error(fe3_error::kNotBuilt);
            auto* source = static_cast<il::Lgs*>(lower_structure_constructor(as_record(value)));
            il::Lgs* target = nullptr;
            make_operand(&target, il::kind::kAxd, t);
            target->displacement = component->offset;
            target->type = il::type::kStruct;
            const std::int64_t bytes = component->descriptor->size_bytes;
            emit_il_cmove(0, with_length(target, bytes), with_length(source, bytes), nullptr, nullptr);
            // The nested temporary keeps its own storage; the component gets a copy.
            if (owns_component_storage(component))
                copy_allocatable_components(component, operand_address(target), operand_address(source),
                                            address_constant(1));
            continue;
        }
        store_scalar_component(t, *e);
    }
}

// A variable no function called from the unit can reach but through its
// arguments: a local of the unit (not a dummy, not in COMMON, not the
// host's or a module's) in a unit that has no internal procedures and is
// not RECURSIVE.
bool out_of_callees_reach(const Var* v) {
    const Pud* unit = lowering_unit();
    if (!unit || unit->first_child || (unit->frame_flags & il::pud_frame::kRecursive) ||
        v->storage_class == il::storage_class::kDummy || (v->flags1 & scan::kVar1Dummy) ||
        (v->flags2 & scan::kVar2CommonMember))
        return false;
    for (const Var* local = unit->variables; local; local = static_cast<const Var*>(static_cast<const void*>(local->link)))
        if (local == v) return true;
    return false;
}

// 1 when the value node cannot read the target: constants, other
// variables, and references and operations built only of such parts.
bool independent_of_target(const Var* target, const void* node) {
    const auto* r = static_cast<const Record*>(node);
    if (!r) return true;
    const bool dummy_target = target->storage_class == il::storage_class::kDummy;
    auto other = [&](const Var* v) {
        return v && v != target && !(dummy_target && v->storage_class == il::storage_class::kDummy);
    };
    switch (r->kind) {
        case il::kind::kCnt:
            return true;
        case il::kind::kVar:
            return other(static_cast<const Var*>(node));
        case kDseKind: {
            const auto* chain = static_cast<const Dse*>(node);
            if (!other(chain->component)) return false;
            for (const Dse* e = chain; e; e = e->next)
                if (!independent_of_target(target, e->words[0]) || !independent_of_target(target, e->subscripts) ||
                    !independent_of_target(target, e->substring))
                    return false;
            return true;
        }
        case kDsbKind: {
            const auto* b = static_cast<const Dsb*>(node);
            return other(b->entity) && independent_of_target(target, b->subscripts) &&
                   independent_of_target(target, b->substring);
        }
        case kDdyKind:
            // The chain's links are walked here; other operands are tested.
            for (const auto* n = static_cast<const sema::Ddy*>(node); n; n = n->next)
                for (const void* o : {n->left, n->right})
                    if (o && static_cast<const Record*>(o)->kind != kDdyKind && !independent_of_target(target, o))
                        return false;
            return true;
        case kDsuKind: {
            const auto* l = static_cast<const Dsu*>(node);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (!independent_of_target(target, l->slots[i])) return false;
            return true;
        }
        case kDasKind: {
            const auto* t = static_cast<const Das*>(node);
            return independent_of_target(target, t->lower) && independent_of_target(target, t->upper) &&
                   independent_of_target(target, t->stride);
        }
        case scan::kProcedureReferenceKind: {
            // An intrinsic function reads only its arguments; a user
            // function may read the target through its host, a module or
            // COMMON, unless the target is out of its reach.
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(node);
            const int form = reference_call_form(*f);
            const bool user = form == call_form::kUserFunction && out_of_callees_reach(target);
            // A reference without arguments counts as one that may read it.
            if ((form != call_form::kIntrinsicFunction && !user) || !f->arguments || !f->arguments->first) return false;
            for (const scan::ActualArgument* a = f->arguments->first; a; a = a->next)
                if (!independent_of_target(target, a->value)) return false;
            return true;
        }
        default:
            // Other forms may read it.
            return false;
    }
}

// The element's subscripts with every one but a constant or a scalar
// variable computed now into a temporary, so that the stores into the
// element's components all address it by the same values.
const void* subscripts_evaluated_once(const void* list) {
    const auto* l = static_cast<const Dsu*>(list);
    auto* copy = static_cast<Dsu*>(il::alloc_perm(sizeof(Dsu)));
    *copy = *l;
    for (int i = 0; i < l->count && i < decl::kMaxRank; ++i) {
        auto* slot = as_record(l->slots[i]);
        if (!slot || slot->kind == il::kind::kCnt ||
            (slot->kind == il::kind::kVar && !is_array_component(static_cast<const Var*>(slot))))
            continue;
        std::uint8_t array = 0;
        Record* value = lower_expression(slot, nullptr, &array, nullptr, 0);
        if (!value || array) lowering_error(fe3_error::kOperandForm);
        Var* kept = new_scalar_temporary(value_type_of(value));
        emit_il_move(0, kept, value);
        copy->slots[i] = kept;
    }
    return copy;
}

}  // namespace

Record* lower_structure_constructor(Record* node) {
    LoweringState& s = lowering_state();
    const auto* d = reinterpret_cast<const sema::Dts*>(node);
    const auto* type = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
    // The managed target and types without a laid-out size are not built yet.
    if (s.managed_target || !type || !scan::has_laid_out_size(*type)) lowering_error(fe3_error::kNotBuilt);
    Var* t = nullptr;
    front::make_temporary(&t, il::type::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
    t->descriptor = type->type;
    if (type->type->alignment) t->alignment = static_cast<std::uint8_t>(type->type->alignment);
    // A type owning storage: the temporary starts with none and gives back
    // what it got after the statement.
    const bool owning = (type->type_flags & scan::kTypeFlagAllocatableComponent) != 0;
    if (owning) {
        give_structure_type(t, type);
        nullify_allocatable_components(t, address_of_structure(t), address_constant(1));
        queue_component_release(t);
    }
    // Within an array statement the components' code stays where the
    // constructor is evaluated (in an implied DO's loop, say), not moved
    // before the statement's region.
    const bool nested = current_region() != nullptr;
    if (nested) nest_lowering_block(1);
    store_components(t, d);
    if (nested) nest_lowering_block(2);
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, t);
    l->type = il::type::kStruct;
    return with_length(l, type->type->size_bytes);
}

int expand_structure_constructor(const void* target, const void* source, const sema::Dco* descriptor) {
    LoweringState& s = lowering_state();
    const auto* left = static_cast<const Record*>(target);
    const auto* right = static_cast<const Record*>(source);
    if (s.check_mode || s.managed_target || s.where_mask || s.forall_nest_current || !descriptor ||
        descriptor->shape || !left || !right || right->kind != sema::kDtsKind)
        return 0;
    // A variable, or an element of an array variable.
    Var* x = nullptr;
    const Dsb* element = nullptr;
    if (left->kind == il::kind::kVar) {
        x = static_cast<Var*>(const_cast<Record*>(left));
        if (x->shape_flags & scan::kShapeArray) return 0;
    } else if (left->kind == kDsbKind) {
        element = static_cast<const Dsb*>(target);
        if (!element->subscripts || element->substring || (element->flags_b & kDsbSection)) return 0;
        x = element->entity;
    }
    if (!x) return 0;
    if (x->type != il::type::kStruct || (x->flags1 & scan::kVar1Target) ||
        (x->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2Equivalenced)))
        return 0;
    const scan::Attributes* a = scan::attributes_of(x);
    if (!a || (a->size_flags & 0x80)) return 0;
    const auto* d = static_cast<const sema::Dts*>(source);
    const auto* type = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
    if (!type || !type->type || !type->type->size_bytes || x->descriptor != type->type ||
        (type->type_flags & scan::kTypeFlagAllocatableComponent))
        return 0;
    // One value per component of the type, in order (a union's markers
    // prevent it).
    const sema::Dte* e = d->values;
    bool all_scalar = true, described = true;
    for (const Record* c = type->first_component; c; c = c->link, e = e->next) {
        if (c->kind != il::kind::kVar || !e || e->component != c) return 0;
        const auto* component = static_cast<const Var*>(c);
        if (component->flags2 & (kPointer | scan::kVar2Allocatable)) return 0;
        if (!scalar_component(component)) all_scalar = false;
        if (!e->descriptor) described = false;
        const auto* value = static_cast<const Record*>(e->value);
        if (!value) return 0;
        switch (value->kind) {
            case il::kind::kVar:
            case il::kind::kCnt:
            case kDseKind:
            case kDsbKind:
            case kDdyKind:
            case scan::kProcedureReferenceKind:
                break;
            default:
                return 0;
        }
        if (!independent_of_target(x, value)) return 0;
    }
    if (e) return 0;
    if (!element) {
        store_components(x, d);
        return 1;
    }
    // Array, CHARACTER, COMPLEX and structure components are assigned as
    // x(s)%c = value, the subscripts s computed once.
    if (!all_scalar) {
        if (!described || static_cast<const Record*>(element->subscripts)->kind != kDsuKind) return 0;
        const void* subscripts = subscripts_evaluated_once(element->subscripts);
        for (const sema::Dte* v = d->values; v; v = v->next) assign_component(x, *v, subscripts);
        return 1;
    }
    // The element addressed once: its index operands kept in temporaries
    // for all the components.
    LoweringRequest request{};
    Record* operand = nullptr;
    std::uint8_t array = 0;
    lower_reference_descriptor(&operand, nullptr, &array, as_record(target), &request, nullptr, 0);
    if (!operand || !il::is_lgs_kind(operand->kind) || array) lowering_error(fe3_error::kOperandForm);
    auto* l = static_cast<il::Lgs*>(operand);
    for (Record** index : {&l->first, &l->second})
        if (*index && (*index)->kind == il::kind::kStd) *index = emit_il_move(0, new_address_temporary(), *index);
    for (const sema::Dte* v = d->values; v; v = v->next) store_scalar_component(l, *v);
    return 1;
}

}  // namespace rzq::lower
