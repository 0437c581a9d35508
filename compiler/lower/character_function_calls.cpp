// References to CHARACTER functions: the caller's buffer and its length
// (constant, or computed from the actual arguments as the callee computes
// it) go first in the argument list, as the hidden result address and
// length the callee's prologue reads.
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/array_constructors.h"
#include "lower/array_regions.h"
#include "lower/character_operands.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/result_shapes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

// A type's constant length (0 for a zero-length one), or -1.
std::int64_t constant_length(const il::Ted* type) {
    if (!type || !type->size || type->size->kind != il::kind::kCnt) return -1;
    const std::int64_t n = front::integer_value(static_cast<Cnt*>(type->size));
    return n < 0 ? 0 : n;
}

// The result variable of the unit the reference calls (through a generic
// name too), or null.
const Var* reference_result(const scan::ProcedureReference& r) {
    if (const Var* result = callee_result(r)) return result;
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    return unit && unit->kind == il::kind::kPud ? static_cast<const Pud*>(r.defining_procedure)->result : nullptr;
}

// The type the caller declares for the function (null for none); false
// when the caller does not declare it.
bool declared_type(const scan::ProcedureReference& r, const il::Ted** type) {
    const auto* entity = static_cast<const Record*>(r.entity);
    if (entity && entity->kind == il::kind::kVar) return *type = static_cast<const Var*>(entity)->descriptor, true;
    // A name declared EXTERNAL and typed by a later statement.
    if (scan::record_kind(r.entity) == scan::kProcedureNameKind)
        if (const il::Ted* t = static_cast<const scan::ProcedureName*>(r.entity)->type) return *type = t, true;
    const auto* callee = static_cast<const Record*>(r.callee);
    if (callee && callee->kind == il::kind::kVar) return *type = static_cast<const Var*>(callee)->descriptor, true;
    return false;
}

// The constant length the caller declares for the function, or -1.
std::int64_t declared_length(const scan::ProcedureReference& r) {
    if (const il::Ted* type = nullptr; declared_type(r, &type)) return constant_length(type);
    // A contained or module function: its own result variable.
    const Var* result = reference_result(r);
    return result ? constant_length(result->descriptor) : -1;
}

}  // namespace

void evaluate_called_actuals(scan::ProcedureReference& r, bool before_loops) {
    LoweringRequest request{};
    // Numeric ones, into temporaries before the open region or at the
    // statement's start, where code reading them may go (an array
    // constructor's loops of the bounds).
    bool numeric = before_loops;
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a && numeric; a = a->next) {
        const auto* d = static_cast<const sema::Dco*>(a->descriptor);
        if (d && d->kind == sema::kDcoKind && !d->shape && calls_procedure(static_cast<Record*>(a->value), 0))
            numeric = il::is_integer_type(d->type) || il::is_real_type(d->type);
    }
    BeforeRegion before;
    const bool moved = numeric && open_before_constructor_loops(before);
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        const auto* d = static_cast<const sema::Dco*>(a->descriptor);
        auto* value = static_cast<Record*>(a->value);
        if (!d || d->kind != sema::kDcoKind || d->shape || !calls_procedure(value, 0)) continue;
        if (d->type == il::type::kChar) {
            // Read by the length and by the call, maybe blocks apart: its
            // computed offsets and length kept in temporaries.
            LengthItem* item = prepared_operand(value, request, 1);
            if (item->value && il::is_lgs_kind(item->value->kind)) {
                auto* l = static_cast<il::Lgs*>(item->value);
                materialize_operand(&l->first, 0);
                materialize_operand(&l->second, 0);
                if (l->flags & operand_flag::kHasLength) {
                    materialize_operand(&l->fourth.operand, 0);
                    item->own_length = item->computed_length = l->fourth.operand;
                }
            }
            a->value = item;
        } else if (il::is_integer_type(d->type) || il::is_real_type(d->type)) {
            a->value = lowered_into_temporary(value, d->type);
        } else if (d->type == il::type::kStruct) {
            // A structure function's result, or a structure constructor
            // calling one: its temporary, passed as a variable.
            std::uint8_t is_array = 0;
            Record* result = lower_expression(value, nullptr, &is_array, nullptr, 0);
            if (!result || is_array || (result->kind != il::kind::kVar && !il::is_lgs_kind(result->kind)))
                lowering_error(fe3_error::kNotBuilt);
            a->value = result;
        }
    }
    if (moved) close_before_region(before);
}

bool character_function_reference(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    return d && (d->type == il::type::kChar || d->type == il::type::kNchar);
}

std::int64_t declared_result_length(const scan::ProcedureReference& r) { return declared_length(r); }

Record* character_result_length(const scan::ProcedureReference& r) {
    if (const std::int64_t n = declared_length(r); n >= 0) return address_constant(n);
    // A dummy function of assumed length: the length its caller passed.
    if (const auto* v = static_cast<const Record*>(r.callee); v && v->kind == il::kind::kVar)
        if (Var* length = assumed_length_of(static_cast<const Var*>(v))) return length;
    // A length the callee computes from its dummies: the same length from
    // the actual arguments.
    if (const auto* unit = static_cast<const Record*>(r.defining_procedure); unit && unit->kind == il::kind::kPud)
        return reference_result_length(static_cast<const Pud*>(r.defining_procedure), reference_result(r), r);
    // Without an interface, a length expression the caller declares: computed at the call.
    const il::Ted* type = nullptr;
    return declared_type(r, &type) ? called_function_length(type) : nullptr;
}

Record* emit_character_function_call(scan::ProcedureReference& r, Record** length) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    // Array results and national CHARACTER need more than the buffer.
    if (!d || d->shape || d->type != il::type::kChar || (r.array_reference & scan::kDfrElementalArray))
        lowering_error(fe3_error::kNotBuilt);
    // Inside an open array region the call runs once, before the region;
    // with copy loops of section actuals it runs at the statement's start
    // when values of the statement are held (the order of its function
    // references is free).
    BeforeRegion outside;
    if (inside_open_region()) {
        if (!open_before_region(outside)) lowering_error(fe3_error::kNotBuilt);
    } else if (argument_copy_loops(r) && statement_values_before(lowering_state().insertion_point)) {
        if (!open_before_statement(outside)) lowering_error(fe3_error::kNotBuilt);
    }
    // A length computed from the actuals may take loops (SUM of an array
    // dummy's LEN_TRIM): it and the actuals it reads are computed before
    // the statement, so that the loops split no value the statement holds.
    const bool computed = declared_length(r) < 0;
    BeforeRegion before;
    if (computed && statement_values_before(lowering_state().insertion_point)) open_before_statement(before);
    if (computed) evaluate_called_actuals(r, !inside_open_region() && result_length_builds_loops(reference_result(r)));
    // Array actuals that call procedures, made once for the length to read,
    // where the length's constructor loops go.
    if (computed) {
        BeforeRegion early;
        const bool moved = !before_region_open(before) && !before_region_open(outside) &&
                           result_length_builds_loops(reference_result(r)) && open_before_constructor_loops(early);
        pre_lower_called_array_actuals(r);
        if (moved) close_before_region(early);
    }
    Record* size = character_result_length(r);
    if (before_region_open(before)) close_before_region(before);
    if (!size) lowering_error(fe3_error::kNotBuilt);
    // A length read blocks later (inside the region, after copy loops): kept in a variable.
    if ((before_region_open(outside) || argument_copy_loops(r)) && size->kind == il::kind::kStd)
        size = emit_il_move(0, new_address_temporary(), size);
    il::Lgs* whole = nullptr;
    Record* buffer = nullptr;
    if (size->kind == il::kind::kCnt) {
        Var* v = nullptr;
        front::make_temporary(&v, il::type::kChar, 0, 1, static_cast<Cnt*>(size), front::kVarRecordSize, 0);
        make_operand(&whole, il::kind::kAxd, v);
        buffer = v;
    } else {
        // A length known at run time: the buffer allocated for the statement.
        Record* address = nullptr;
        Var* v = make_allocated_temporary(get_type_record(il::type::kChar, size, 1), 0, &address);
        make_operand(&whole, il::kind::kExd, v);
        whole->second = address;
        buffer = whole;
    }
    std::vector<SectionCopy> copies;
    il::Aad* arguments = lower_argument_list(r, nullptr, &copies);
    if (computed) forget_pre_lowered_actuals(r);
    prepend_result_address(arguments, buffer, size);
    // -Ha: the call is described before it, outside an open array region.
    if (!inside_open_region()) emit_call_argument_check(r, size);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.flags = call_gen_flags(r);
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    for (const SectionCopy& c : copies)
        if (c.give_back) copy_section_out(c);
    whole->flags |= operand_flag::kHasLength;
    whole->fourth.operand = size;
    if (length) *length = size;
    if (before_region_open(outside)) {
        close_before_region(outside);
    } else if (!copies.empty()) {
        // Lowered in place: code for before the statement's region goes after it.
        keep_regions_in_place();
    }
    return whole;
}

}  // namespace rzq::lower
