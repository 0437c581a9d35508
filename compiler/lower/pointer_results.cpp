// References to functions with a POINTER or ALLOCATABLE result (numeric,
// LOGICAL, CHARACTER, derived): the caller's descriptor temporary goes first
// in the argument list, as the hidden result address (a CHARACTER length
// computed from the dummies follows it); the callee copies its result's
// descriptor there.
// The temporary then stands for the result as a POINTER (or ALLOCATABLE)
// entity does; an allocatable result's storage, and what its allocatable
// components hold, goes at the statement's end.
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace rs = rzv::storage;

bool descriptor_element_built(int t) {
    return il::is_integer_type(t) || il::is_real_type(t) ||
           il::is_complex_type(t) || t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 ||
           t == il::type::kL8;
}

// The constant length of a CHARACTER result, else 0.
std::int64_t constant_result_length(const Var* result) {
    const Record* n = result->descriptor ? result->descriptor->size : nullptr;
    return n && n->kind == il::kind::kCnt ? front::integer_value(static_cast<const Cnt*>(n)) : 0;
}

// The derived type of a derived-type result, or null.
const scan::DerivedTypeDef* result_structure_type(const Var* result) {
    const scan::Attributes* a = result->type == il::type::kStruct ? scan::attributes_of(result) : nullptr;
    const auto* t = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    return t && t->kind == scan::kDerivedTypeKind && t->type && t->type->size_bytes ? t : nullptr;
}

// The element type record of the caller's descriptor temporary: a
// CHARACTER result's of its constant length or of the length computed
// from the actuals (`length`), a derived result's of its laid-out type;
// null when not built.
const il::Ted* result_element_type(const Var* result, Record* length) {
    if (descriptor_element_built(result->type)) return get_type_record(result->type, nullptr, 4);
    if (result->type == il::type::kChar) {
        if (length) return get_type_record(il::type::kChar, length, 1);
        const std::int64_t n = constant_result_length(result);
        return n > 0 ? get_type_record(il::type::kChar, address_constant(n), 1) : nullptr;
    }
    const scan::DerivedTypeDef* t = result_structure_type(result);
    return t ? t->type : nullptr;
}

}  // namespace

bool descriptor_result(const Var* result) {
    return result && (result->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
}

StorageObject pointer_storage_object(Record* value) {
    if (value && value->kind == scan::kProcedureReferenceKind) {
        auto& r = *reinterpret_cast<scan::ProcedureReference*>(value);
        const Var* result = reference_call_form(r) == call_form::kUserFunction ? callee_result(r) : nullptr;
        if (result && (result->flags2 & scan::kVar2Pointer)) {
            Var* v = emit_descriptor_function_call(r, result);
            return {v, v->companion};
        }
    }
    return storage_object(value);
}

StorageObject null_pointer_object(const Dco* descriptor) {
    if (!descriptor || lowering_state().managed_target) lowering_error(fe3_error::kNotBuilt);
    const int rank = descriptor->shape ? static_cast<int>(descriptor->shape->rank) : 0;
    const int type = descriptor->type;
    const auto* structure = static_cast<const scan::DerivedTypeDef*>(descriptor->derived_type);
    const il::Ted* element = nullptr;
    if (descriptor_element_built(type)) element = get_type_record(type, nullptr, 4);
    else if (type == il::type::kChar) element = get_type_record(il::type::kChar, address_constant(1), 1);
    else if (type == il::type::kStruct && structure && structure->kind == scan::kDerivedTypeKind) element = structure->type;
    if (!element || rank > decl::kMaxRank) lowering_error(fe3_error::kNotBuilt);
    Var* v = make_dynamic_temporary(nullptr, rank, element, 0, 1, 0);
    if (type == il::type::kStruct) give_structure_type(v, structure);
    v->flags2 &= ~scan::kVar2Allocatable;
    v->flags2 |= scan::kVar2Pointer;
    v->attribute_byte |= il::var_attribute::kNoVectorTemporary;
    emit_il_store(0, descriptor_word(v->companion, 0), address_constant(0), nullptr);
    return {v, v->companion};
}

Var* emit_descriptor_function_call(scan::ProcedureReference& r, const Var* result) {
    if (!descriptor_result(result)) lowering_error(fe3_error::kOperandForm);
    const bool pointer = (result->flags2 & scan::kVar2Pointer) != 0;
    const decl::ArraySpec* spec = (result->shape_flags & scan::kShapeArray) ? specification_of(result) : nullptr;
    const int rank = spec ? static_cast<int>(spec->rank) : 0;
    LoweringState& s = lowering_state();
    if (s.managed_target || (r.array_reference & scan::kDfrElementalArray) || rank > decl::kMaxRank)
        lowering_error(fe3_error::kNotBuilt);
    // Inside an open array region the call and the reading of the
    // descriptor run once, before the region.
    RegionRecord* region = current_region();
    Gen* remembered = region && region->open && region->marker ? s.insertion_point : nullptr;
    // A CHARACTER length the callee computes from its dummies: the same
    // length from the actuals, passed after the descriptor.
    Record* length = nullptr;
    if (descriptor_result_length_word(result)) {
        const auto* unit = static_cast<const Record*>(r.defining_procedure);
        length = unit && unit->kind == il::kind::kPud
                     ? reference_result_length(static_cast<const Pud*>(r.defining_procedure), result, r)
                     : nullptr;
        if (!length) lowering_error(fe3_error::kNotBuilt);
    }
    // The element type of the descriptor temporary.
    const il::Ted* element = result_element_type(result, length);
    if (!element) lowering_error(fe3_error::kNotBuilt);
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    // An allocatable result is released with the statement's temporaries,
    // a pointer result's target lives on.
    Var* v = make_dynamic_temporary(nullptr, rank, element, 0, pointer ? 1 : 0, 0);
    if (result->type == il::type::kStruct) give_structure_type(v, result_structure_type(result));
    // A POINTER result's target keeps its components; an ALLOCATABLE
    // result's go before its storage does.
    if (!pointer) queue_component_release(v);
    if (pointer) {
        v->flags2 &= ~scan::kVar2Allocatable;
        v->flags2 |= scan::kVar2Pointer;
        // Its storage is the callee's target: no vector temporary to allocate.
        v->attribute_byte |= il::var_attribute::kNoVectorTemporary;
    }
    Var* descriptor = v->companion;
    // A result the callee never defines reads as unallocated or disassociated.
    emit_il_store(0, descriptor_word(descriptor, 0), address_constant(0), nullptr);
    il::Aad* arguments = lower_argument_list(r, nullptr);
    prepend_result_address(arguments, descriptor_storage(descriptor), length);
    // -Ha: the call is described before it, outside an open array region
    // (inside one, both move before the region).
    if (!inside_open_region() || remembered) emit_call_argument_check(r, length);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    // The temporary's bounds, strides and extents are the words the callee stored.
    if (rank > 0) {
        front::Ard* info = front::array_of(v);
        if (!info || !info->uld || !info->sfd || !info->szd) lowering_error(fe3_error::kOperandBase);
        for (int k = 0; k < rank; ++k) {
            const auto d = static_cast<std::uint32_t>(k);
            info->uld->bounds[k][0] = load_descriptor_word(descriptor, rs::dimension_word(d, rs::dimension_lower));
            info->uld->bounds[k][1] = load_descriptor_word(descriptor, rs::dimension_word(d, rs::dimension_upper));
            info->sfd->multipliers[k] =
                load_descriptor_word(descriptor, rs::dimension_word(d, rs::dimension_multiplier));
            info->szd->extents[k] = load_descriptor_word(descriptor, rs::dimension_word(d, rs::dimension_extent));
        }
        info->szd->count = load_descriptor_word(descriptor, rs::word_element_count);
        info->total_size = load_descriptor_word(descriptor, rs::word_byte_size);
    }
    if (remembered) splice_region_code(remembered, 1);
    return v;
}

}  // namespace rzq::lower
