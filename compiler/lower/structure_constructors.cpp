// Structure constructors as values: a temporary of the type whose
// components are stored one by one.
#include "lower/structure_constructors.h"

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "lower/array_temporaries.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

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

}  // namespace

Record* lower_structure_constructor(Record* node) {
    LoweringState& s = lowering_state();
    const auto* d = reinterpret_cast<const sema::Dts*>(node);
    const auto* type = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
    // Allocatable components, the managed target and types without a
    // laid-out size are not built yet.
    if (s.managed_target || !type || !type->type || !type->type->size_bytes ||
        (type->type_flags & scan::kTypeFlagAllocatableComponent))
        lowering_error(fe3_error::kNotBuilt);
    Var* t = nullptr;
    front::make_temporary(&t, il::type::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
    t->descriptor = type->type;
    if (type->type->alignment) t->alignment = static_cast<std::uint8_t>(type->type->alignment);
    for (const sema::Dte* e = d->values; e; e = e->next) {
        Var* component = e->component;
        if (!component) lowering_error(fe3_error::kOperandForm);
        const int ct = component->type;
        // Array, POINTER, CHARACTER and COMPLEX components are not built yet.
        if (is_array_component(component) || (component->flags2 & kPointer) || ct == il::type::kChar ||
            ct == il::type::kNchar || (ct >= il::type::kC8 && ct <= il::type::kC32))
            lowering_error(fe3_error::kNotBuilt);
        if (ct == il::type::kStruct) {
            const Record* value = as_record(e->value);
            if (!value || value->kind != sema::kDtsKind || !component->descriptor || !component->descriptor->size_bytes)
                lowering_error(fe3_error::kNotBuilt);
            auto* source = static_cast<il::Lgs*>(lower_structure_constructor(as_record(value)));
            il::Lgs* target = nullptr;
            make_operand(&target, il::kind::kAxd, t);
            target->displacement = component->offset;
            target->type = il::type::kStruct;
            const std::int64_t bytes = component->descriptor->size_bytes;
            emit_il_cmove(0, with_length(target, bytes), with_length(source, bytes), nullptr, nullptr);
            continue;
        }
        LoweringRequest value{};
        value.source = as_record(e->value);
        value.shape_source = e->descriptor;
        Record* v = lower_data_reference(value);
        make_subobject_operand(t, component, convert_operand(v, ct, 0, 0, nullptr, nullptr, nullptr));
    }
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, t);
    l->type = il::type::kStruct;
    return with_length(l, type->type->size_bytes);
}

}  // namespace rzq::lower
