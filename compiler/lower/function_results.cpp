// References to functions whose array result has constant bounds: the
// caller's temporary of the result's shape goes first in the argument list,
// as the hidden result address the callee's prologue reads (with CHARACTER
// elements their length follows); the callee stores the elements there and
// returns nothing.
#include "lower/function_results.h"

#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

std::uint8_t kind_of(const void* r) { return r ? static_cast<const Record*>(r)->kind : 0; }

bool element_type_built(int t) {
    return t == il::type::kChar || (t >= il::type::kI1 && t <= il::type::kI8) || (t >= il::type::kR4 && t <= il::type::kR16) ||
           t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 || t == il::type::kL8;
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
    for (const void* p : {static_cast<const void*>(r.callee), static_cast<const void*>(r.entity)}) {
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
    return (d && d->shape) || (r.result_marks & scan::kDfrResultPointer) ||
           (result && ((result->shape_flags & scan::kShapeArray) || (result->flags2 & kPointerOrAllocatable)));
}

Var* emit_array_function_call(scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    auto* callee = static_cast<Record*>(r.callee);
    int opcode = 0;
    switch (kind_of(callee)) {
        case il::kind::kPud: case il::kind::kSed: opcode = opc::kCallpi; break;
        case il::kind::kErd: case il::kind::kVar: opcode = opc::kCallpe; break;
        default: lowering_error(call_error::kProcedureKind);
    }
    // Results of run-time shape, POINTER results, elements of other types
    // and references inside array regions come back through descriptors.
    std::int64_t count = 0;
    const Var* result = callee_result(r);
    if (descriptor_result(result)) return emit_descriptor_function_call(r, result);
    sema::Dys declared;
    const sema::Dys* result_shape = d && d->shape ? d->shape : declared_shape(result, declared);
    front::Szd* shape = d ? constant_result_shape(result_shape, &count) : nullptr;
    if (!shape || count > kConstantResultLimit || !element_type_built(d->type) || d->derived_type ||
        (r.result_marks & scan::kDfrResultPointer) || (r.array_reference & scan::kDfrElementalArray) ||
        current_region() || (result && (result->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) ||
        (result && !constant_bound_result(result)))
        lowering_error(fe3_error::kNotBuilt);
    // CHARACTER elements: the function's own constant length, passed by
    // value behind the area as a CHARACTER function's hidden length.
    Record* length = nullptr;
    if (d->type == il::type::kChar) {
        const Record* n = result && result->descriptor ? result->descriptor->size : nullptr;
        if (kind_of(n) != il::kind::kCnt || front::integer_value(static_cast<const Cnt*>(n)) <= 0)
            lowering_error(fe3_error::kNotBuilt);
        length = address_constant(front::integer_value(static_cast<const Cnt*>(n)));
    }
    const il::Ted* type = get_type_record(d->type, length, length ? 1 : 4);
    ArrayTemporary area = make_array_temporary(nullptr, shape->rank, type, shape, nullptr, 1);
    if (area.descriptor) lowering_error(fe3_error::kNotBuilt);
    il::Aad* arguments = lower_argument_list(r, nullptr);
    const auto hidden = static_cast<std::uint16_t>(length ? 2 : 1);
    for (Record* e = arguments->words[0]; e; e = e->link) static_cast<il::Aae*>(e)->position += hidden;
    il::Aae* address = make_argument_item(area.variable, 1, false);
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
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    return area.variable;
}

Record* lower_array_function_result(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array,
                                    int mode) {
    return lower_expression(emit_array_function_call(r), request, is_array, nullptr, mode);
}

Var* array_result_temporary(Record* node) {
    if (kind_of(node) != scan::kProcedureReferenceKind) return nullptr;
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(node);
    if (reference_call_form(r) == call_form::kIntrinsicFunction) return array_intrinsic_result(r);
    if (reference_call_form(r) != call_form::kUserFunction || !array_function_reference(r)) return nullptr;
    return emit_array_function_call(r);
}

}  // namespace rzq::lower
