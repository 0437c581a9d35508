// References to statement functions: not called, but expanded in place.
// FE2 gave each reference its analysed expansion, the actuals standing for
// the dummies; a CHARACTER dummy stands there as a temporary of its length,
// which takes the actual's value here first.
#include "front/const/data_designators.h"
#include "front/const/declaration_records.h"
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/calls.h"
#include "lower/emit.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

// The value assigned to a temporary, as an assignment statement assigns
// it; a new temporary overlaps nothing, whatever the statement's target.
void assign_to(Var* temporary, Record* value) {
    LoweringState& s = lowering_state();
    const auto overlaps = s.rhs_overlaps_target, deep = s.rhs_overlap_deep, trivial = s.rhs_trivial;
    s.rhs_overlaps_target = s.rhs_overlap_deep = 0;
    s.rhs_trivial = 1;
    LoweringRequest q{};
    q.target = temporary;
    q.source = value;
    lower_data_reference(q);
    s.rhs_overlaps_target = overlaps;
    s.rhs_overlap_deep = deep;
    s.rhs_trivial = trivial;
}

}  // namespace

Record* lower_statement_function_reference(scan::ProcedureReference& r, Record** length) {
    if (length) *length = nullptr;
    const auto* d = static_cast<const sema::Dco*>(r.result);
    auto* expansion = static_cast<Record*>(const_cast<void*>(r.expansion));
    if (!d || !expansion) lowering_error(fe3_error::kNotBuilt);
    if (d->type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (a->dummy_copy) {
            omp_region_temporary(a->dummy_copy);
            assign_to(a->dummy_copy, static_cast<Record*>(a->value));
        }
    if (d->type == il::type::kStruct) {
        // The value goes to a temporary of the type, as a function's result does.
        Var* result = make_address_result_temporary(r);
        assign_to(result, expansion);
        return result;
    }
    if (d->type == il::type::kChar) {
        // The value goes to a temporary of the function's length.
        const auto* f = static_cast<const decl::StatementFunction*>(r.defining_procedure);
        const il::Ted* type = f ? f->type : nullptr;
        const std::int64_t n = type && type->size && type->size->kind == il::kind::kCnt
                                   ? front::integer_value(static_cast<const Cnt*>(type->size))
                                   : 0;
        if (n <= 0) lowering_error(fe3_error::kNotBuilt);
        Cnt* size = address_constant(n);
        Var* result = nullptr;
        front::make_temporary(&result, il::type::kChar, 0, 1, size, front::kVarRecordSize, 0);
        assign_to(result, expansion);
        il::Lgs* whole = nullptr;
        make_operand(&whole, il::kind::kAxd, result);
        whole->flags |= operand_flag::kHasLength;
        whole->fourth.operand = size;
        if (length) *length = size;
        return whole;
    }
    std::uint8_t is_array = 0;
    Record* v = lower_expression(expansion, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kNotBuilt);
    if (value_type_of(v) != d->type) v = convert_operand(v, d->type, 0, 0, nullptr, nullptr, nullptr);
    return v;
}

}  // namespace rzq::lower
