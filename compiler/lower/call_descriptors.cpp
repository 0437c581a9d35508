// The caller's side of assumed-shape dummies: the descriptor of a whole
// array, passed by address after the hidden lengths.
#include "lower/call_descriptors.h"

#include <utility>

#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/sema/loop_records.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/forall_lowering.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/undefined_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/calls.h"
#include "lower/allocation.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

constexpr std::uint8_t kWordList = 4;


const Dsb* section_of(const Record* value) {
    if (!value || value->kind != kDsbKind) return nullptr;
    const auto* d = reinterpret_cast<const Dsb*>(value);
    return (d->flags_b & sema::kDsbSection) && d->subscripts ? d : nullptr;
}

// A component reference whose value is an array but no whole array
// component (which keeps its own bounds): a part that is a section, or an
// unsubscripted array part before the last (`x%a(2:5)`, `arr%c`).
bool array_component_reference(const Record* value) {
    if (!value || value->kind != kDseKind) return false;
    for (const auto* p = reinterpret_cast<const Dse*>(value); p && p->kind == kDseKind; p = p->next) {
        const bool last = !p->next || p->next->kind != kDseKind;
        if ((p->flags_a & sema::kDseArrayReference) ||
            (!last && (p->flags_a & sema::kDseArrayComponent) && !p->subscripts))
            return true;
    }
    return false;
}

// A component reference whose last part is a whole array component (`x%v`).
bool whole_component_array(const Record* value) {
    if (!value || value->kind != kDseKind) return false;
    const auto* p = reinterpret_cast<const Dse*>(value);
    while (p->next && p->next->kind == kDseKind) p = p->next;
    return (p->flags_a & sema::kDseArrayComponent) && !p->subscripts;
}

// A part with a vector subscript.
bool vector_component_reference(const Record* value) {
    for (const auto* p = reinterpret_cast<const Dse*>(value); p && p->kind == kDseKind; p = p->next)
        if (p->flags_a & sema::kDseMark5) return true;
    return false;
}

}  // namespace

const sema::Dco* reference_descriptor(const Record* value) {
    if (value->kind == kDsbKind) return reinterpret_cast<const Dsb*>(value)->descriptor;
    const auto* p = reinterpret_cast<const Dse*>(value);
    while (p->next && p->next->kind == kDseKind) p = p->next;
    return p->descriptor;
}

Record* settled(Record* r) { return r && r->kind == il::kind::kStd ? materialize_operand(&r, 0) : r; }

il::Lgs* offset_operand(const Record* base, Record* offset) {
    il::Lgs* l = copy_operand(static_cast<const il::Lgs*>(base));
    l->flags &= static_cast<std::uint16_t>(~operand_flag::kWholeArray);
    l->first = l->first ? emit_index_op(opc::kAdd, l->first, offset) : offset;
    return l;
}

namespace {


// The REAL type of a COMPLEX type's parts.
int part_type(int type) { return type - il::type::kC8 + il::type::kR4; }

// One element of a converting copy: loaded, converted, stored; COMPLEX
// elements part by part.
void convert_element(const SectionCopy& c, il::Lgs* element, il::Lgs* slot) {
    const bool from_complex = il::is_complex_type(c.from_type), to_complex = il::is_complex_type(c.to_type);
    const int from_part = from_complex ? part_type(c.from_type) : c.from_type;
    const int to_part = to_complex ? part_type(c.to_type) : c.to_type;
    const std::int32_t from_size = il::type_property_table[from_part].size;
    const std::int32_t to_size = il::type_property_table[to_part].size;
    for (int part = 0; part < (to_complex ? 2 : 1); ++part) {
        il::Lgs* into = copy_operand(slot);
        into->type = static_cast<std::uint8_t>(to_part);
        into->displacement += part * to_size;
        Record* value = nullptr;
        if (part == 1 && !from_complex) {
            value = convert_operand(integer_constant(il::type::kI4, 0), to_part, 0, 0, nullptr, nullptr, nullptr);
        } else {
            il::Lgs* from = copy_operand(element);
            from->type = static_cast<std::uint8_t>(from_part);
            from->displacement += part * from_size;
            value = emit_il_load(0, nullptr, from, nullptr);
            if (from_part != to_part) value = convert_operand(value, to_part, 0, 0, nullptr, nullptr, nullptr);
        }
        emit_il_store(0, into, value, nullptr);
    }
}

// Walks the section's elements in array element order, each paired with
// the next element of the contiguous temporary: in copies into the
// temporary, else out of it. Nested counted loops, the innermost first
// dimension; a section without elements is skipped.
void walk_section(const SectionCopy& c, bool in) {
    LoweringState& s = lowering_state();
    const SectionActual& a = c.section;
    const int at = s.address_type;
    Oud* done = nullptr;
    front::make_label(&done, 0);
    for (int d = 0; d < a.rank; ++d) {
        Record* extent = a.shape->extents[d];
        if (extent->kind == il::kind::kCnt) {
            if (front::integer_value(static_cast<Cnt*>(extent)) < 1) {
                emit_goto(done);
                fe3_start_block();
                break;
            }
            continue;
        }
        emit_branch(ctl_opc::kBle, done, extent, integer_constant(at, 0));
        fe3_start_block();
    }
    Var* position = new_address_temporary();  // the temporary's byte offset
    emit_il_move(0, position, integer_constant(at, 0));
    std::vector<Var*> offsets(static_cast<std::size_t>(a.rank));
    std::vector<Var*> counts(static_cast<std::size_t>(a.rank));
    std::vector<Oud*> bodies(static_cast<std::size_t>(a.rank));
    for (int d = a.rank - 1; d >= 0; --d) {
        const auto k = static_cast<std::size_t>(d);
        offsets[k] = new_address_temporary();
        emit_il_move(0, offsets[k], d + 1 < a.rank ? static_cast<Record*>(offsets[k + 1]) : integer_constant(at, 0));
        counts[k] = new_address_temporary();
        emit_il_move(0, counts[k], a.shape->extents[d]);
        front::make_label(&bodies[k], 0);
        start_labelled_block(bodies[k], s.statement_line_record);
    }
    // A CHARACTER or derived element moves as a block of its length.
    if (c.block) {
        il::Lgs* element = offset_operand(a.first, offsets[0]);
        il::Lgs* slot = offset_operand(c.temporary, position);
        for (il::Lgs* l : {element, slot}) {
            l->flags |= operand_flag::kHasLength;
            if (l->type == il::type::kStruct) l->flags |= operand_flag::kAggregate;
            l->fourth.operand = c.element_size;
        }
        // A section's CHARACTER elements of another length: padded or cut.
        if (c.source_size) element->fourth.operand = c.source_size;
        emit_il_cmove(0, in ? slot : element, in ? element : slot, nullptr, nullptr);
    } else if (c.to_type) {
        convert_element(c, offset_operand(a.first, offsets[0]), offset_operand(c.temporary, position));
    } else {
        // A COMPLEX element moves as its two parts.
        for (int part = 0; part < (c.part_size ? 2 : 1); ++part) {
            il::Lgs* element = offset_operand(a.first, offsets[0]);
            il::Lgs* slot = offset_operand(c.temporary, position);
            if (c.part_size) {
                slot->type = element->type;
                element->displacement += part * c.part_size;
                slot->displacement += part * c.part_size;
            }
            Record* value = emit_il_load(0, nullptr, in ? element : slot, nullptr);
            emit_il_store(0, in ? slot : element, value, nullptr);
        }
    }
    emit_il_move(0, position, emit_index_op(opc::kAdd, position, c.element_size));
    for (int d = 0; d < a.rank; ++d) {
        const auto k = static_cast<std::size_t>(d);
        emit_il_move(0, offsets[k], emit_index_op(opc::kAdd, offsets[k], a.strides->multipliers[d]));
        IlTemplate t{};
        t.opcode = ctl_opc::kBct;
        t.type = static_cast<std::uint8_t>(at);
        t.operand[0] = counts[k];
        t.operand[1] = bodies[k];
        emit_il(t);
        fe3_start_block();
    }
    start_labelled_block(done, s.statement_line_record);
}

}  // namespace

bool is_section_actual(const Record* value) { return section_of(value) || array_component_reference(value); }

bool is_whole_component_array(const Record* value) {
    return whole_component_array(value) && !array_component_reference(value);
}

bool is_pointer_component_array(const Record* value) {
    if (!is_whole_component_array(value)) return false;
    const auto* p = reinterpret_cast<const Dse*>(value);
    while (p->next && p->next->kind == kDseKind) p = p->next;
    return (p->flags_a & sema::kDsePointer) != 0;
}

bool possibly_strided_array(const Var* v) {
    if (!v || !is_array_entity(v)) return false;
    if (v->flags2 & scan::kVar2Pointer) return true;
    const decl::ArraySpec* spec = specification_of(v);
    return spec && (spec->shape & decl::kShapeAssumedShape);
}

bool is_contiguous_section(const Record* value) {
    const Dsb* d = section_of(value);
    // A section of an array whose elements may lie apart is no contiguous one.
    return d && (d->flags_b & sema::kDsbContiguous) && !(d->flags_b & sema::kDsbVector) &&
           !possibly_strided_array(d->entity);
}

bool is_vector_subscripted(const Record* value) {
    if (!value) return false;
    if (value->kind == kDsbKind) return (reinterpret_cast<const Dsb*>(value)->flags_b & sema::kDsbVector) != 0;
    return value->kind == kDseKind && vector_component_reference(value);
}

// The element length of a CHARACTER array item through vector
// subscripts (an array's, or a component chain's last part's), from
// its substring's bounds alone; null for another item.
Record* vector_subscripted_length(const Record* value) {
    if (!value || (value->kind != kDsbKind && value->kind != kDseKind) || !is_vector_subscripted(value))
        return nullptr;
    // Lowering writes into the nodes it lowers: a copy's substring is lowered.
    Var* v = nullptr;
    const void* substring = nullptr;
    if (value->kind == kDsbKind) {
        const auto* d = reinterpret_cast<const Dsb*>(value);
        v = d->entity;
        if (d->substring)
            substring = reinterpret_cast<const Dsb*>(fe3_copy_expression(const_cast<Record*>(value)))->substring;
    } else {
        const auto* last = reinterpret_cast<const Dse*>(value);
        while (last->next) last = last->next;
        v = last->component;
        if (last->substring) substring = fe3_copy_expression(static_cast<Record*>(const_cast<void*>(last->substring)));
    }
    if (!v || v->kind != il::kind::kVar || (v->type != il::type::kChar && v->type != il::type::kNchar)) return nullptr;
    if (!substring) {
        const il::Ted* ted = v->descriptor;
        return ted && ted->size ? static_cast<Record*>(ted->size) : nullptr;
    }
    SubstringParts sub;
    lower_substring(sub, static_cast<const sema::Dsg*>(substring), v);
    return sub.length;
}

SectionActual lower_section_actual(Record* value, const sema::Dco* descriptor) {
    const Dsb* d = section_of(value);
    const bool component = !d && (array_component_reference(value) || whole_component_array(value));
    if (!d && !component) lowering_error(fe3_error::kNotBuilt);
    // Under -Hu, a POINTER's association, an ALLOCATABLE's allocation and
    // an OPTIONAL dummy's presence before the section is described.
    if (d && !inside_open_region()) emit_definition_check(value);
    if (component) mark_chain_reference(value);
    struct ChainMarkCleared {
        ~ChainMarkCleared() { mark_chain_reference(nullptr); }
    } cleared;
    // Vector subscripts have no stride to walk by: their values are copied
    // (a component chain's shape is the whole reference's, not its last part's).
    if (is_vector_subscripted(value)) {
        SectionActual a;
        if (!lower_array_expression(value, descriptor ? descriptor : reference_descriptor(value), &a))
            lowering_error(fe3_error::kNotBuilt);
        return a;
    }
    return lower_array_actual(value);
}

SectionActual lower_array_actual(Record* value) {
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    SectionActual a;
    a.first = lower_expression(value, &request, &is_array, nullptr, 0);
    // A COMPLEX element is addressed by its real part.
    if (a.first && a.first->kind == fe3_kind::kComplexPair) a.first = static_cast<ComplexPair*>(a.first)->real;
    if (!a.first || !il::is_lgs_kind(a.first->kind) || !is_array || !request.shape || !request.strides)
        lowering_error(fe3_error::kNotBuilt);
    a.shape = reinterpret_cast<const front::Szd*>(request.shape);
    a.strides = reinterpret_cast<const front::Sfd*>(request.strides);
    a.rank = a.shape->rank;
    if (a.rank < 1 || a.rank > front::kMaxRank || static_cast<int>(a.strides->rank) < a.rank)
        lowering_error(fe3_error::kNotBuilt);
    for (int k = 0; k < a.rank; ++k)
        if (!a.shape->extents[k] || !a.strides->multipliers[k]) lowering_error(fe3_error::kNotBuilt);
    return a;
}

bool lower_array_expression(Record* value, const sema::Dco* descriptor, SectionActual* out, bool copy_stored) {
    if (const ArrayTemporary* kept = forall_kept_array(value)) {
        // A FORALL call's kept right side, read where it is.
        il::Lgs* whole = array_temporary_operand(*kept);
        whole->type = static_cast<std::uint8_t>(kept->variable->type);
        if (whole->type == il::type::kChar || whole->type == il::type::kStruct) whole->flags |= operand_flag::kAggregate;
        out->first = whole;
        out->shape = kept->shape;
        out->strides = kept->strides;
        out->rank = kept->shape->rank;
        return true;
    }
    const int type = descriptor ? descriptor->type : 0;
    // Derived-type values are copied only for vector subscripts, array
    // constructors, array intrinsics' results and elemental references
    // (the other forms are described as they are or go through a section copy).
    const auto* reference = value && value->kind == scan::kProcedureReferenceKind
                                ? reinterpret_cast<const scan::ProcedureReference*>(value)
                                : nullptr;
    const bool computed = value && (value->kind == sema::kDadKind ||
                                    (reference && (reference_call_form(*reference) == call_form::kIntrinsicFunction ||
                                                   (reference->array_reference & scan::kDfrElementalArray))));
    if (!value || !descriptor || !descriptor->shape || type == il::type::kNchar ||
        (type == il::type::kStruct && !is_vector_subscripted(value) && !computed))
        return false;
    // Variables, sections and user functions' results are described as they
    // are; an array intrinsic's result is copied.
    // A constructor folded into a constant array has no declared shape: it
    // is described by its lowering, as a constructor of run-time values is.
    const bool folded = value->kind == il::kind::kVar && !specification_of(static_cast<Var*>(value)) &&
                        front::array_of(static_cast<Var*>(value));
    if (((value->kind == il::kind::kVar && !folded) || value->kind == kDsbKind || value->kind == kDseKind ||
         value->kind == il::kind::kCnt) &&
        !is_vector_subscripted(value) && !(copy_stored && value->kind != il::kind::kCnt && !folded))
        return false;
    if (value->kind == scan::kProcedureReferenceKind) {
        const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(value);
        if (reference_call_form(f) != call_form::kIntrinsicFunction && !(f.array_reference & scan::kDfrElementalArray))
            return false;
    }
    LoweringRequest r{};
    r.flags = request_flag::kArray | request_flag::kArrayTemporary | request_flag::kOperandForm;
    if (copy_stored) r.flags |= request_flag::kStoredCopy;
    r.source = value;
    r.shape_source = descriptor;
    Record* v = lower_data_reference(r);
    const auto* strides = reinterpret_cast<const front::Sfd*>(r.strides);
    const auto* shape = reinterpret_cast<const front::Szd*>(r.shape);
    if (!v || !strides || !shape || shape->rank < 1 || shape->rank > front::kMaxRank) lowering_error(fe3_error::kNotBuilt);
    if (v->kind == fe3_kind::kComplexPair) {
        // The temporary's storage, reached as its real part is.
        auto* p = static_cast<ComplexPair*>(v);
        if (!p->real || !il::is_lgs_kind(p->real->kind)) lowering_error(fe3_error::kNotBuilt);
        il::Lgs* whole = copy_operand(static_cast<il::Lgs*>(p->real));
        whole->type = static_cast<std::uint8_t>(p->type);
        v = whole;
    }
    if (!il::is_lgs_kind(v->kind)) lowering_error(fe3_error::kNotBuilt);
    out->first = v;
    out->shape = shape;
    out->strides = strides;
    out->rank = shape->rank;
    return true;
}

Var* make_section_descriptor(const SectionActual& a) {
    Var* record = front::make_word_record_temporary(2 * a.rank, 1, 0);
    for (int d = 0; d < a.rank; ++d) {
        emit_il_move(0, descriptor_word(record, 2 * d), a.shape->extents[d]);
        emit_il_move(0, descriptor_word(record, 2 * d + 1), a.strides->multipliers[d]);
    }
    return record;
}

// The extents, strides and the first element's index of a copied section
// are used by both walks: each is settled into its own copy.
static void settle_section(SectionActual& section) {
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = *section.shape;
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = *section.strides;
    for (int k = 0; k < section.rank; ++k) {
        shape->extents[k] = settled(shape->extents[k]);
        strides->multipliers[k] = settled(strides->multipliers[k]);
    }
    il::Lgs* first = copy_operand(static_cast<const il::Lgs*>(section.first));
    first->first = settled(first->first);
    first->second = settled(first->second);
    section.first = first;
    section.shape = shape;
    section.strides = strides;
}

namespace {

// A copy of the section's elements of the type: numeric and LOGICAL ones
// loaded and stored, CHARACTER and derived ones moved as blocks of their
// element type's length; the section settled, no storage made yet.
SectionCopy plan_section_copy(const SectionActual& section, int type, const il::Ted*& element) {
    const bool complex = il::is_complex_type(type);
    const bool plain = (type >= il::type::kI1 && type <= il::type::kR16) || complex || type == il::type::kL1 ||
                       type == il::type::kL2 || type == il::type::kL4 || type == il::type::kL8;
    const bool block = (type == il::type::kChar && element && element->size) ||
                       (type == il::type::kStruct && element && element->size_bytes > 0);
    if ((!plain && !block) || lowering_state().managed_target) lowering_error(fe3_error::kNotBuilt);
    SectionCopy c;
    c.block = block;
    c.section = section;
    settle_section(c.section);
    if (type == il::type::kChar && block) {
        c.element_size = settled(element->size);
        element = get_type_record(il::type::kChar, c.element_size, 1);
    } else if (block) {
        c.element_size = address_constant(element->size_bytes);
    } else {
        c.element_size = address_constant(il::type_property_table[type].size);
        element = get_type_record(type, nullptr, 4);
    }
    if (complex) c.part_size = il::type_property_table[type].size / 2;
    return c;
}

}  // namespace

SectionCopy copy_section_in(const SectionActual& section, int type, const il::Ted* element) {
    SectionCopy c = plan_section_copy(section, type, element);
    c.temporary = allocate_temporary_copy(element, section.rank, c.section.shape, nullptr);
    c.temporary->second = settled(c.temporary->second);
    // The callee's CHARACTER length is the temporary's.
    if (type == il::type::kChar) {
        c.temporary->flags |= operand_flag::kHasLength;
        c.temporary->fourth.operand = c.element_size;
    }
    walk_section(c, true);
    return c;
}

// A value's contiguous copy of structures owning storage: each element's
// allocated components copied into storage of its own, released after
// the statement.
void own_copied_components(const SectionCopy& c, const sema::Dco* d) {
    const auto* type = d ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr;
    if (!type || !(type->type_flags & scan::kTypeFlagAllocatableComponent)) return;
    auto* v = static_cast<Var*>(c.temporary ? c.temporary->link : nullptr);
    if (!v || v->kind != il::kind::kVar || !v->companion) lowering_error(fe3_error::kOperandForm);
    Record* count = settled(element_count_operand(c.section.shape, 0, lowering_state().address_type));
    emit_il_store(0, descriptor_word(v->companion, rzv::storage::word_element_count), count, nullptr);
    give_structure_type(v, type);
    Record* at = operand_address(copy_operand(c.temporary));
    copy_allocatable_components(v, at, at, count);
    queue_component_release(v);
}

SectionActual copied_section(const SectionCopy& c) {
    auto* v = static_cast<Var*>(c.temporary ? c.temporary->link : nullptr);
    const front::Ard* ard = v && v->kind == il::kind::kVar ? front::array_of(v) : nullptr;
    if (!ard || !ard->sfd) lowering_error(fe3_error::kOperandForm);
    SectionActual out;
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = *reinterpret_cast<const front::Sfd*>(materialize_operand_list(reinterpret_cast<Record*>(ard->sfd), 16));
    for (int k = 0; k < c.section.rank; ++k) strides->multipliers[k] = settled(strides->multipliers[k]);
    out.first = copy_operand(c.temporary);
    out.shape = c.section.shape;
    out.strides = strides;
    out.rank = c.section.rank;
    return out;
}

void copy_section_into(const SectionActual& section, il::Lgs* destination, int type, const il::Ted* element,
                       Record* source_length) {
    SectionCopy c = plan_section_copy(section, type, element);
    if (source_length && type == il::type::kChar) c.source_size = settled(source_length);
    c.temporary = destination;
    c.give_back = false;
    walk_section(c, true);
}

bool convertible_elements(int from_type, int to_type) {
    const auto numeric = [](int type) { return type >= il::type::kI1 && type <= il::type::kC32; };
    const auto logical = [](int type) {
        return type == il::type::kL1 || type == il::type::kL2 || type == il::type::kL4 || type == il::type::kL8;
    };
    const bool kinds = (numeric(from_type) && numeric(to_type)) || (logical(from_type) && logical(to_type));
    return kinds && !(il::is_complex_type(from_type) && !il::is_complex_type(to_type));
}

namespace {

SectionCopy plan_converted_copy(const SectionActual& section, int from_type, int to_type) {
    if (!convertible_elements(from_type, to_type) || lowering_state().managed_target)
        lowering_error(fe3_error::kNotBuilt);
    SectionCopy c;
    c.section = section;
    settle_section(c.section);
    c.element_size = address_constant(il::type_property_table[to_type].size);
    c.from_type = from_type;
    c.to_type = to_type;
    c.give_back = false;
    return c;
}

}  // namespace

SectionCopy copy_section_converted(const SectionActual& section, int from_type, int to_type) {
    SectionCopy c = plan_converted_copy(section, from_type, to_type);
    c.temporary = allocate_temporary_copy(get_type_record(to_type, nullptr, 4), section.rank, c.section.shape, nullptr);
    c.temporary->second = settled(c.temporary->second);
    walk_section(c, true);
    return c;
}

void copy_section_converted_into(const SectionActual& section, int from_type, int to_type, il::Lgs* destination) {
    SectionCopy c = plan_converted_copy(section, from_type, to_type);
    c.temporary = destination;
    walk_section(c, true);
}

void copy_section_out(const SectionCopy& copy) { walk_section(copy, false); }

Var* make_actual_descriptor(Record* actual) {
    // Sections and arrays of unknown extents need the array regions.
    Var* v = whole_variable(actual);
    const decl::ArraySpec* spec = v && (v->shape_flags & scan::kShapeArray) ? specification_of(v) : nullptr;
    // A POINTER or ALLOCATABLE array: extents and multipliers are its descriptor's.
    if (const StorageObject o = v ? storage_object(actual) : StorageObject{};
        o.descriptor && o.entity == v && spec && spec->rank >= 1 &&
        spec->rank <= static_cast<std::uint32_t>(decl::kMaxRank)) {
        namespace rs = rzv::storage;
        const int rank = static_cast<int>(spec->rank);
        Var* record = front::make_word_record_temporary(2 * rank, 1, 0);
        for (int d = 0; d < rank; ++d) {
            const auto dim = static_cast<std::uint32_t>(d);
            emit_il_move(0, descriptor_word(record, 2 * d),
                         load_descriptor_word(o.descriptor, rs::dimension_word(dim, rs::dimension_extent)));
            emit_il_move(0, descriptor_word(record, 2 * d + 1),
                         load_descriptor_word(o.descriptor, rs::dimension_word(dim, rs::dimension_multiplier)));
        }
        return record;
    }
    if (!spec || !spec->extents || !spec->strides || (spec->shape & decl::kShapeAssumedSize) ||
        (spec->shape2 & decl::kShapeDeferred) || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    const int rank = static_cast<int>(spec->rank);
    Var* record = front::make_word_record_temporary(2 * rank, 1, 0);
    for (int d = 0; d < rank; ++d) {
        auto* extent = static_cast<Record*>(const_cast<void*>(spec->extents->extents[d]));
        auto* stride = static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]));
        if (!extent || !stride) lowering_error(fe3_error::kNotBuilt);
        emit_il_move(0, descriptor_word(record, 2 * d), extent);
        emit_il_move(0, descriptor_word(record, 2 * d + 1), stride);
    }
    return record;
}

Var* make_absent_descriptor(int rank) {
    if (rank < 1 || rank > decl::kMaxRank) lowering_error(fe3_error::kNotBuilt);
    Var* record = front::make_word_record_temporary(2 * rank, 1, 0);
    for (int w = 0; w < 2 * rank; ++w) emit_il_move(0, descriptor_word(record, w), address_constant(0));
    return record;
}

il::Esd* descriptor_words(const std::vector<Var*>& by_position) {
    il::Esd* list = make_esd(lowering_unit(), static_cast<int>(by_position.size()), kWordList);
    for (std::size_t i = 0; i < by_position.size(); ++i) {
        il::EsdEntry& e = list->entries()[i];
        if (!by_position[i]) continue;  // a null address
        e.kind = 1;
        e.bytes[0] = lowering_state().address_type;
        e.operand = by_position[i];
    }
    return list;
}

}  // namespace rzq::lower
