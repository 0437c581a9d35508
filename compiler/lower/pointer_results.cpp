// References to functions with a POINTER or ALLOCATABLE result: the
// caller's descriptor temporary goes first in the argument list, as the
// hidden result address; the callee copies its result's descriptor there.
// The temporary then stands for the result as a POINTER (or ALLOCATABLE)
// entity does; an allocatable result's storage goes at the statement's end.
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
#include "lower/fe3.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace rs = rzv::storage;

bool descriptor_element_built(int t) {
    return (t >= il::type::kI1 && t <= il::type::kI8) || (t >= il::type::kR4 && t <= il::type::kR16) ||
           t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 || t == il::type::kL8;
}

}  // namespace

bool descriptor_result(const Var* result) {
    return result && (result->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
}

Var* emit_descriptor_function_call(scan::ProcedureReference& r, const Var* result) {
    if (!descriptor_result(result)) lowering_error(fe3_error::kOperandForm);
    const bool pointer = (result->flags2 & scan::kVar2Pointer) != 0;
    const decl::ArraySpec* spec = (result->shape_flags & scan::kShapeArray) ? specification_of(result) : nullptr;
    const int rank = spec ? static_cast<int>(spec->rank) : 0;
    // CHARACTER and derived-type elements need more.
    LoweringState& s = lowering_state();
    if (s.managed_target || !descriptor_element_built(result->type) ||
        (r.array_reference & scan::kDfrElementalArray) || rank > decl::kMaxRank)
        lowering_error(fe3_error::kNotBuilt);
    // Inside an open array region the call and the reading of the
    // descriptor run once, before the region.
    RegionRecord* region = current_region();
    Gen* remembered = region && region->open && region->marker ? s.insertion_point : nullptr;
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    // An allocatable result is released with the statement's temporaries,
    // a pointer result's target lives on.
    Var* v = make_dynamic_temporary(nullptr, rank, get_type_record(result->type, nullptr, 4), 0, pointer ? 1 : 0, 0);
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
    prepend_result_address(arguments, descriptor_storage(descriptor));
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
