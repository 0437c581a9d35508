// References to CHARACTER functions of constant length: the caller's
// buffer and its length go first in the argument list, as the hidden result
// address and length the callee's prologue reads.
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/calls.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/array_regions.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

std::int64_t constant_length(const il::Ted* type) {
    if (!type || !type->size || type->size->kind != il::kind::kCnt) return 0;
    return front::integer_value(static_cast<Cnt*>(type->size));
}

// The constant length the caller declares for the function, or 0.
std::int64_t declared_length(const scan::ProcedureReference& r) {
    const auto* entity = static_cast<const Record*>(r.entity);
    if (entity && entity->kind == il::kind::kVar) return constant_length(static_cast<const Var*>(entity)->descriptor);
    const auto* callee = static_cast<const Record*>(r.callee);
    if (callee && callee->kind == il::kind::kVar) return constant_length(static_cast<const Var*>(callee)->descriptor);
    // A contained or module function: its own result variable.
    const Var* result = callee_result(r);
    return result ? constant_length(result->descriptor) : 0;
}

}  // namespace

bool character_function_reference(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    return d && (d->type == il::type::kChar || d->type == il::type::kNchar);
}

Record* emit_character_function_call(scan::ProcedureReference& r, Record** length) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    const std::int64_t n = declared_length(r);
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    // Array results, national CHARACTER, lengths known only at run time
    // and references inside array regions need more than the buffer.
    if (!d || d->shape || d->type != il::type::kChar || n <= 0 ||
        (r.array_reference & scan::kDfrElementalArray) || current_region())
        lowering_error(fe3_error::kNotBuilt);
    Cnt* size = address_constant(n);
    Var* buffer = nullptr;
    front::make_temporary(&buffer, il::type::kChar, 0, 1, size, front::kVarRecordSize, 0);
    il::Aad* arguments = lower_argument_list(r, nullptr);
    for (Record* e = arguments->words[0]; e; e = e->link) static_cast<il::Aae*>(e)->position += 2;
    il::Aae* address = make_argument_item(buffer, 1, false);
    il::Aae* hidden_length = make_argument_item(size, 2, true);
    address->link = hidden_length;
    hidden_length->link = arguments->words[0];
    arguments->words[0] = address;
    arguments->count = static_cast<std::uint16_t>(arguments->count + 2);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    il::Lgs* whole = nullptr;
    make_operand(&whole, il::kind::kAxd, buffer);
    whole->flags |= operand_flag::kHasLength;
    whole->fourth.operand = size;
    if (length) *length = size;
    return whole;
}

}  // namespace rzq::lower
