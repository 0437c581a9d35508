// References to functions whose array result has constant bounds: the
// caller's temporary of the result's shape goes first in the argument list,
// as the hidden result address the callee's prologue reads (with CHARACTER
// elements their length follows); the callee stores the elements there and
// returns nothing.
#include "lower/function_results.h"

#include "front/const/constant_nodes.h"
#include "front/const/fold.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/result_shapes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

std::uint8_t kind_of(const void* r) { return r ? static_cast<const Record*>(r)->kind : 0; }

bool element_type_built(int t) {
    return t == il::type::kChar || il::is_integer_type(t) || il::is_real_type(t) ||
           il::is_complex_type(t) || t == il::type::kL1 || t == il::type::kL2 ||
           t == il::type::kL4 || t == il::type::kL8;
}


// The extents of the result variable's declaration, as a shape.
const sema::Dys* declared_shape(const Var* result, sema::Dys& out) {
    const decl::ArraySpec* spec = result ? specification_of(result) : nullptr;
    if (!spec || !spec->extents || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return nullptr;
    out = sema::Dys{};
    out.rank = spec->rank;
    for (std::uint32_t k = 0; k < spec->rank; ++k) out.extents[k] = spec->extents->extents[k];
    return &out;
}

// The laid-out derived type of a derived-type array result, else null.
const scan::DerivedTypeDef* result_structure(const sema::Dco* d) {
    const auto* t = d && d->type == il::type::kStruct ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr;
    return t && t->kind == scan::kDerivedTypeKind && scan::has_laid_out_size(*t) ? t : nullptr;
}

// A temporary receiving a derived result takes the type's record and
// alignment; the storage the callee gives its allocatable components goes
// with the statement's temporaries.
void give_result_structure(Var* t, const scan::DerivedTypeDef* type) {
    t->descriptor = type->type;
    give_structure_type(t, type);
    if (type->type->alignment) t->alignment = static_cast<std::uint8_t>(type->type->alignment);
    if (type->type_flags & scan::kTypeFlagAllocatableComponent) queue_component_release(t);
}

// The length of a CHARACTER array result's elements: the function's
// constant, or its expression of the dummies over the actuals.
Record* element_result_length(const scan::ProcedureReference& r, const Var* result) {
    const Record* n = result && result->descriptor ? result->descriptor->size : nullptr;
    if (kind_of(n) == il::kind::kCnt) {
        if (front::integer_value(static_cast<const Cnt*>(n)) <= 0) lowering_error(fe3_error::kNotBuilt);
        return address_constant(front::integer_value(static_cast<const Cnt*>(n)));
    }
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    Record* length = kind_of(unit) == il::kind::kPud && adjustable_result(result, static_cast<const Pud*>(unit))
                         ? reference_result_length(static_cast<const Pud*>(unit), result, r)
                         : nullptr;
    if (!length) lowering_error(fe3_error::kNotBuilt);
    return length;
}

}  // namespace

front::Szd* constant_result_shape(const sema::Dys* shape, std::int64_t* count) {
    if (!shape || shape->rank < 1 || shape->rank > static_cast<std::uint32_t>(front::kMaxRank)) return nullptr;
    auto* szd = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *szd = front::Szd{};
    szd->kind = il::kind::kSzd;
    szd->rank = static_cast<std::uint16_t>(shape->rank);
    std::int64_t n = 1;
    for (std::uint32_t k = 0; k < shape->rank; ++k) {
        const auto* e = static_cast<const Record*>(shape->extents[k]);
        if (kind_of(e) != il::kind::kCnt) return nullptr;
        const std::int64_t extent = front::integer_value(static_cast<const Cnt*>(e));
        n *= extent > 0 ? extent : 0;
        szd->extents[k] = address_constant(extent > 0 ? extent : 0);
    }
    szd->count = address_constant(n);
    *count = n;
    return szd;
}

const Var* callee_result(const scan::ProcedureReference& r) {
    // A defined operation names its specific's unit as the defining procedure;
    // a dummy procedure's result is its interface body's.
    for (const void* p : {static_cast<const void*>(r.callee), static_cast<const void*>(r.entity),
                          static_cast<const void*>(r.defining_procedure), static_cast<const void*>(r.interface)}) {
        const auto* procedure = static_cast<const Record*>(p);
        switch (kind_of(procedure)) {
            case il::kind::kPud:
                if (static_cast<const Pud*>(procedure)->result) return static_cast<const Pud*>(procedure)->result;
                break;
            case il::kind::kSed:
                if (static_cast<const il::Sed*>(procedure)->result) return static_cast<const il::Sed*>(procedure)->result;
                break;
            default: break;
        }
    }
    const auto* entity = static_cast<const Record*>(r.entity);
    if (kind_of(entity) == il::kind::kVar && (static_cast<const Var*>(entity)->shape_flags & scan::kShapeArray))
        return static_cast<const Var*>(entity);
    return nullptr;
}

bool array_function_reference(const scan::ProcedureReference& r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    const auto* d = static_cast<const sema::Dco*>(r.result);
    const Var* result = callee_result(r);
    // An elemental reference's shape is its actuals'.
    if (r.array_reference & scan::kDfrElementalArray) return false;
    return (d && d->shape) || (r.result_marks & scan::kDfrResultPointer) ||
           (result && ((result->shape_flags & scan::kShapeArray) || (result->flags2 & kPointerOrAllocatable)));
}

namespace {

// An address-sized value of an extent FE2 rebuilt from the actuals: a
// constant, an actual argument's value, or a difference of two of them.
Record* actual_extent(const void* node) {
    const auto* r = static_cast<const Record*>(node);
    const int address_type = lowering_state().address_type;
    switch (kind_of(r)) {
        case il::kind::kCnt: return address_constant(front::integer_value(static_cast<const Cnt*>(r)));
        case il::kind::kAae: {
            const auto* a = reinterpret_cast<const scan::ActualArgument*>(r);
            std::uint8_t is_array = 0;
            // On a copy: lowering writes into the nodes it lowers, and the
            // call lowers the actual itself afterwards.
            Record* v = lower_expression(fe3_copy_expression(static_cast<Record*>(a->value)), nullptr, &is_array,
                                         nullptr, 0);
            if (!v || is_array || v->kind == fe3_kind::kComplexPair) lowering_error(fe3_error::kNotBuilt);
            if (il::is_lgs_kind(v->kind)) v = emit_il_load(0, nullptr, v, nullptr);
            if (value_type_of(v) != address_type) v = convert_operand(v, address_type, 0, 0, nullptr, nullptr, nullptr);
            return v;
        }
        case sema::kDdyKind: {
            const auto* d = reinterpret_cast<const sema::Ddy*>(r);
            if (d->op != sema::op::kMinus || !d->right) lowering_error(fe3_error::kOperandForm);
            Record* left = actual_extent(d->left);
            Record* right = actual_extent(d->right);
            Cnt* folded = nullptr;
            if (kind_of(left) == il::kind::kCnt && kind_of(right) == il::kind::kCnt &&
                front::fold_operation(&folded, static_cast<Cnt*>(left), static_cast<Cnt*>(right), 4, nullptr, 0) == 0)
                return folded;
            IlTemplate t{};
            t.opcode = opc::kSub;
            t.operand[0] = new_address_temporary();
            t.operand[1] = left;
            t.operand[2] = right;
            return emit_il(t);
        }
        default: lowering_error(fe3_error::kOperandForm);
    }
}

// The result's shape from the extents FE2 rebuilt from the actuals, each
// clamped at zero; *count the element count when it is a constant, else -1.
front::Szd* result_shape_from_actuals(const scan::ProcedureReference& r, std::int64_t* count) {
    const auto* extents = static_cast<const decl::ExtentList*>(r.result_extents);
    if (!extents || extents->rank < 1 || extents->rank > static_cast<std::uint32_t>(front::kMaxRank)) return nullptr;
    auto* szd = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *szd = front::Szd{};
    szd->kind = il::kind::kSzd;
    szd->rank = static_cast<std::uint16_t>(extents->rank);
    *count = 1;
    for (std::uint32_t k = 0; k < extents->rank; ++k) {
        Record* e = clamp_extent(actual_extent(extents->extents[k]));
        szd->extents[k] = e;
        if (*count >= 0 && kind_of(e) == il::kind::kCnt) *count *= front::integer_value(static_cast<Cnt*>(e));
        else *count = -1;
    }
    return szd;
}

}  // namespace

front::Szd* caller_result_shape(const scan::ProcedureReference& r, std::int64_t* count, bool* from_actuals) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    const Var* result = callee_result(r);
    *from_actuals = false;
    *count = 0;
    sema::Dys declared;
    const sema::Dys* result_shape = d && d->shape ? d->shape : declared_shape(result, declared);
    if (front::Szd* shape = d ? constant_result_shape(result_shape, count) : nullptr) return shape;
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    if (!d || !result || kind_of(unit) != il::kind::kPud || !adjustable_result(result, static_cast<const Pud*>(unit)))
        return nullptr;
    // Bounds FE2 rebuilt from the actuals, else the callee's bound
    // expressions evaluated over the actuals.
    *from_actuals = true;
    return r.result_extents ? result_shape_from_actuals(r, count)
                            : reference_result_shape(static_cast<const Pud*>(unit), result, r, count);
}

ArrayTemporary emit_array_function_call(scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    // Results of a shape the caller cannot compute, POINTER results,
    // elements of other types and references inside array regions come
    // back through descriptors.
    std::int64_t count = 0;
    const Var* result = callee_result(r);
    if (descriptor_result(result)) {
        ArrayTemporary area;
        area.variable = emit_descriptor_function_call(r, result);
        return area;
    }
    // Inside an open array region the call runs once, before the region.
    LoweringState& s = lowering_state();
    RegionRecord* region = current_region();
    Gen* remembered = region && region->open && region->marker ? s.insertion_point : nullptr;
    // Copy loops of section actuals: the whole call is lowered before the
    // region or the statement, in blocks of its own;
    // the arguments come first, so that nothing computed for the result
    // is held across the loops.
    std::vector<SectionCopy> copies;
    il::Aad* arguments = nullptr;
    BeforeRegion before;
    if (argument_copy_loops(r)) {
        // Values of the statement held: the call runs at its start.
        if (remembered ? !open_before_region(before)
                       : statement_values_before(s.insertion_point) && !open_before_statement(before))
            lowering_error(fe3_error::kNotBuilt);
        remembered = nullptr;
        arguments = lower_argument_list(r, nullptr, &copies);
    }
    // Bounds or a length the caller computes from the actuals read each
    // actual that calls a procedure once, with the call.
    const bool lowered_once = !arguments && d && !(d->shape && constant_result_shape(d->shape, &count));
    if (lowered_once) {
        const bool loops = result_bounds_build_loops(result);
        evaluate_called_actuals(r, loops);
        // Array actuals that call procedures, where the bounds' loops go
        // (before the open region, or at the statement's start): the loops
        // read the values they make.
        BeforeRegion early;
        const bool moved = loops && open_before_constructor_loops(early);
        pre_lower_called_array_actuals(r);
        if (moved) close_before_region(early);
    }
    bool from_actuals = false;
    front::Szd* shape = caller_result_shape(r, &count, &from_actuals);
    const scan::DerivedTypeDef* structure = result_structure(d);
    // Bounds or a length from the dummies: the caller's area as well.
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    const bool adjustable =
        from_actuals || (kind_of(unit) == il::kind::kPud && adjustable_result(result, static_cast<const Pud*>(unit)));
    if (!shape || (!element_type_built(d->type) && !structure) || (r.result_marks & scan::kDfrResultPointer) ||
        (r.array_reference & scan::kDfrElementalArray) ||
        (result && (result->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) ||
        (result && !constant_bound_result(result) && !adjustable))
        lowering_error(fe3_error::kNotBuilt);
    // CHARACTER elements: the function's own length, constant or computed
    // from the actuals, passed by value behind the area as a CHARACTER
    // function's hidden length.
    Record* length = d->type == il::type::kChar ? element_result_length(r, result) : nullptr;
    // A length known at run time: the area is allocated for the statement.
    if (length && kind_of(length) != il::kind::kCnt) count = -1;
    // More elements than the static limit: allocated for the statement.
    const il::Ted* type = structure ? structure->type : get_type_record(d->type, length, length ? 1 : 4);
    ArrayTemporary area = count < 0 || count > kConstantResultLimit
                              ? make_allocated_array(shape->rank, type, shape)
                              : make_array_temporary(nullptr, shape->rank, type, shape, nullptr, 1);
    if (count >= 0 && count <= kConstantResultLimit && area.descriptor) lowering_error(fe3_error::kNotBuilt);
    if (structure) {
        // Allocated storage: its element count for the components' release.
        if (area.descriptor && (structure->type_flags & scan::kTypeFlagAllocatableComponent))
            emit_il_store(0, descriptor_word(area.descriptor, rzv::storage::word_element_count), area.shape->count,
                          nullptr);
        give_result_structure(area.variable, structure);
    }
    if (!arguments) arguments = lower_argument_list(r, nullptr);
    if (lowered_once) forget_pre_lowered_actuals(r);
    prepend_result_address(arguments, area.descriptor ? static_cast<Record*>(array_temporary_operand(area)) : area.variable, length);
    // -Ha: the call is described before it, outside an open array region
    // (inside one, both move before the region).
    if (!inside_open_region() || remembered) emit_call_argument_check(r, length);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    if (remembered) splice_region_code(remembered, 1);
    if (!copies.empty()) {
        // The data address and shape of allocated storage are kept across the loops of the copy-back.
        if (area.address) materialize_operand(&area.address, 0);
        if (area.shape) area.shape = reinterpret_cast<front::Szd*>(materialize_shape(reinterpret_cast<Record*>(area.shape), 0));
        if (area.strides)
            area.strides = reinterpret_cast<front::Sfd*>(materialize_operand_list(reinterpret_cast<Record*>(area.strides), 0));
        for (const SectionCopy& c : copies)
            if (c.give_back) copy_section_out(c);
    }
    if (before_region_open(before)) close_before_region(before);
    // Lowered in place: code for before the statement's region goes after it.
    else if (!copies.empty()) keep_regions_in_place();
    return area;
}

Record* checked_array_result_operand(const scan::ProcedureReference& r, const ArrayTemporary& area,
                                     LoweringRequest* request, std::uint8_t* is_array) {
    // Whether the request had its shape before the result was described.
    const bool ranked = request && request->rank > 0;
    Record* operand = array_result_operand(area, request, is_array);
    if (!request || !area.variable || !shape_checks_on()) return operand;
    const Var* named = kind_of(static_cast<const Record*>(r.entity)) == il::kind::kVar
                           ? static_cast<const Var*>(r.entity)
                           : callee_result(r);
    // The result's extents are known before the region, where the call runs.
    if (!ranked) {
        emit_shape_check(request, request->shape, named, true, true);
    } else if (const front::Ard* ard = front::array_of(area.variable); ard && ard->szd) {
        emit_shape_check(request, materialize_shape(reinterpret_cast<Record*>(ard->szd), 16), named, true, true);
    }
    return operand;
}

Record* lower_array_function_result(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array,
                                    int mode) {
    const ArrayTemporary area = emit_array_function_call(r);
    const auto* d = static_cast<const sema::Dco*>(r.result);
    // A POINTER or ALLOCATABLE array result as an array value: its elements
    // from the data address and the strides and extents the callee stored.
    const Var* result = callee_result(r);
    if (descriptor_result(result) && (result->shape_flags & scan::kShapeArray)) {
        ArrayTemporary elements;
        elements.variable = area.variable;
        elements.address = load_descriptor_word(area.variable->companion, rzv::storage::word_base);
        return checked_array_result_operand(r, elements, request, is_array);
    }
    // A POINTER or ALLOCATABLE result is read through the caller's descriptor.
    if (!area.descriptor && (!d || !d->shape || entity_descriptor(area.variable)))
        return lower_expression(area.variable, request, is_array, nullptr, mode);
    // The request takes the temporary's strides and extents (the temporary
    // itself is no array entity), and allocated storage is reached through
    // the data address.
    return checked_array_result_operand(r, area, request, is_array);
}

void prepend_result_address(il::Aad* arguments, Record* area, Record* length) {
    const auto hidden = static_cast<std::uint16_t>(length ? 2 : 1);
    for (Record* e = arguments->words[0]; e; e = e->link) static_cast<il::Aae*>(e)->position += hidden;
    il::Aae* address = make_argument_item(area, 1, false);
    Record* rest = arguments->words[0];
    arguments->words[0] = address;
    if (length) {
        il::Aae* hidden_length = make_argument_item(length, 2, true);
        address->link = hidden_length;
        hidden_length->link = rest;
    } else {
        address->link = rest;
    }
    arguments->count = static_cast<std::uint16_t>(arguments->count + hidden);
}

bool result_through_address(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (!d || d->shape || array_function_reference(r)) return false;
    return (d->type >= il::type::kC8 && d->type <= il::type::kC32) || d->type == il::type::kStruct;
}

Var* make_address_result_temporary(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (d->type != il::type::kStruct) return new_scalar_temporary(d->type);
    const auto* type = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
    if (!type || !scan::has_laid_out_size(*type)) lowering_error(fe3_error::kNotBuilt);
    Var* t = nullptr;
    front::make_temporary(&t, il::type::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
    give_result_structure(t, type);
    return t;
}

bool array_function_area(Record* node, ArrayTemporary* out) {
    if (kind_of(node) != scan::kProcedureReferenceKind) return false;
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(node);
    if (reference_call_form(r) == call_form::kIntrinsicFunction) {
        *out = array_intrinsic_result(r);
        return out->variable != nullptr;
    }
    if (reference_call_form(r) != call_form::kUserFunction || !array_function_reference(r)) return false;
    *out = emit_array_function_call(r);
    return true;
}

bool array_function_actual(Record* node, SectionActual* out, bool* described) {
    *described = false;
    if (kind_of(node) != scan::kProcedureReferenceKind) return false;
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(node);
    if (reference_call_form(r) != call_form::kUserFunction || !array_function_reference(r)) return false;
    const auto* d = static_cast<const sema::Dco*>(r.result);
    const Var* result = callee_result(r);
    const bool by_descriptor = descriptor_result(result);
    // A scalar POINTER or ALLOCATABLE result is no array.
    if (by_descriptor ? !(result->shape_flags & scan::kShapeArray) : !d || !d->shape) return false;
    Record* length = nullptr;
    if (d && d->type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
    ArrayTemporary area = emit_array_function_call(r);
    // The elements' length is the temporary's: constant, or computed from
    // the actuals before the call.
    if (d && d->type == il::type::kChar) {
        length = area.variable->descriptor ? area.variable->descriptor->size : nullptr;
        if (!length) lowering_error(fe3_error::kOperandForm);
        if (kind_of(length) == il::kind::kCnt)
            length = address_constant(front::integer_value(static_cast<const Cnt*>(length)));
    }
    if (by_descriptor) {
        // The extents and strides the callee stored in the caller's descriptor.
        namespace rs = rzv::storage;
        Var* descriptor = area.variable->companion;
        const decl::ArraySpec* spec = specification_of(result);
        if (!descriptor || !spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(front::kMaxRank))
            lowering_error(fe3_error::kNotBuilt);
        auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        *shape = front::Szd{};
        shape->kind = il::kind::kSzd;
        shape->rank = static_cast<std::uint16_t>(spec->rank);
        auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        *strides = front::Sfd{};
        strides->kind = il::kind::kSfd;
        strides->rank = spec->rank;
        for (std::uint32_t k = 0; k < spec->rank; ++k) {
            shape->extents[k] = load_descriptor_word(descriptor, rs::dimension_word(k, rs::dimension_extent));
            strides->multipliers[k] = load_descriptor_word(descriptor, rs::dimension_word(k, rs::dimension_multiplier));
        }
        area.address = load_descriptor_word(descriptor, rs::word_base);
        area.shape = shape;
        area.strides = strides;
        *described = true;
    }
    if (!area.shape || !area.strides || area.shape->rank < 1 || area.shape->rank > front::kMaxRank)
        lowering_error(fe3_error::kNotBuilt);
    il::Lgs* first = array_temporary_operand(area);
    first->flags &= static_cast<std::uint16_t>(~operand_flag::kWholeArray);
    if (length) {
        first->flags |= operand_flag::kHasLength;
        first->fourth.operand = length;
    }
    out->first = first;
    out->shape = area.shape;
    out->strides = area.strides;
    out->rank = area.shape->rank;
    return true;
}

bool descriptor_array_reference(const Record* node) {
    if (kind_of(node) != scan::kProcedureReferenceKind) return false;
    const auto& r = *reinterpret_cast<const scan::ProcedureReference*>(node);
    if (reference_call_form(r) != call_form::kUserFunction) return false;
    const Var* result = callee_result(r);
    return descriptor_result(result) && (result->shape_flags & scan::kShapeArray);
}

Var* array_result_temporary(Record* node) {
    if (kind_of(node) != scan::kProcedureReferenceKind) return nullptr;
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(node);
    if (reference_call_form(r) == call_form::kIntrinsicFunction)
        return run_time_shape_result(r) ? nullptr : array_intrinsic_result(r).variable;
    if (reference_call_form(r) != call_form::kUserFunction || !array_function_reference(r)) return nullptr;
    // A POINTER or ALLOCATABLE result: the caller's descriptor.
    if (descriptor_result(callee_result(r))) return emit_array_function_call(r).variable;
    // A result whose storage may be allocated is left to the reference's own lowering.
    const auto* d = static_cast<const sema::Dco*>(r.result);
    std::int64_t count = 0;
    if (d && (!constant_result_shape(d->shape, &count) || count > kConstantResultLimit)) return nullptr;
    // So is one of CHARACTER elements whose length the callee computes.
    if (d && d->type == il::type::kChar) {
        const Var* result = callee_result(r);
        if (!result || !result->descriptor || kind_of(result->descriptor->size) != il::kind::kCnt) return nullptr;
    }
    const ArrayTemporary area = emit_array_function_call(r);
    if (area.descriptor) lowering_error(fe3_error::kOperandForm);
    return area.variable;
}

}  // namespace rzq::lower
