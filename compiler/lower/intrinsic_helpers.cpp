// Helpers the intrinsic handlers share: the procedure's code, the result
// type and value node, argument lowering and the emission of one operation.
#include "front/const/constant_nodes.h"
#include "front/sema/intrinsic_references.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"

namespace rzq::lower {

int intrinsic_code_of(const scan::ProcedureReference& r) {
    const auto* callee = static_cast<const Record*>(r.callee);
    if (!callee) lowering_error(fe3_error::kNodeKind);
    switch (callee->kind) {
        case sema::kDitKind: return static_cast<const sema::InternalFunction*>(r.callee)->code;
        case il::kind::kInd: return static_cast<int>(static_cast<const il::Ind*>(r.callee)->key);
        case il::kind::kLbd: return static_cast<std::int16_t>(static_cast<const il::Lbd*>(r.callee)->key);
        default: lowering_error(fe3_error::kNodeKind);
    }
}

int intrinsic_result_type(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const Dco*>(r.result);
    if (!d) lowering_error(fe3_error::kNodeKind);
    return d->type;
}

int argument_dummy_type(const scan::ActualArgument* item) {
    if (item->descriptor) return static_cast<const Dco*>(item->descriptor)->type;
    const auto* v = static_cast<const Record*>(item->value);
    return v ? v->type : 0;
}

scan::ActualArgument* argument_at(const scan::ProcedureReference& r, int position) {
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (a->position == position) return a;
    return nullptr;
}

Record* make_intrinsic_value_node(const scan::ProcedureReference& r, const IntrinsicContext& context) {
    const int type = intrinsic_result_type(r);
    const bool complex = il::is_complex_type(type);
    int kind = complex ? il::kind::kVct : il::kind::kVtd;
    if (!context.vector) --kind;
    Record* node = nullptr;
    new_node_of_kind(&node, kind, type);
    return node;
}

Record* lower_intrinsic_argument(scan::ActualArgument* item, IntrinsicContext& context) {
    if (!item->value) lowering_error(fe3_error::kNotBuilt);  // an absent OPTIONAL argument
    Record* value = nullptr;
    int type = 0;
    std::uint8_t vector = 0;
    // Elementwise, the arguments are sections of the enclosing statement's shape.
    lower_expression_operand(&value, &type, &vector, static_cast<Record*>(item->value),
                             context.vector ? context.request : nullptr);
    if (!value) lowering_error(fe3_error::kNodeKind);
    if (vector) context.vector = true;
    // An actual standing for a CHARACTER dummy of a declared length (a
    // caller computing the callee's sizes): the dummy's first characters.
    if (il::is_lgs_kind(value->kind))
        if (Record* declared = declared_dummy_length(static_cast<Record*>(item->value))) {
            il::Lgs* piece = copy_operand(static_cast<il::Lgs*>(value));
            piece->flags |= operand_flag::kHasLength;
            piece->fourth.operand = declared;
            return piece;
        }
    return value;
}

Record* emit_intrinsic_operation(int opcode, const IntrinsicContext& context, int type, Record* destination,
                                 Record* a, Record* b) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(context.vector ? opcode + opc::kVector : opcode);
    t.type = static_cast<std::uint8_t>(type);
    t.operand[0] = destination;
    t.operand[1] = a;
    t.operand[2] = b;
    return emit_il(t);
}

int intrinsic_copy_flag(const Record* value) {
    if (!value) return 1;
    if (value->kind == il::kind::kStd || value->kind == il::kind::kVtd) return 0;
    if (value->kind == fe3_kind::kComplexPair) {
        const Record* real = static_cast<const ComplexPair*>(value)->real;
        if (real && (real->kind == il::kind::kStd || real->kind == il::kind::kVtd)) return 0;
    }
    return 1;
}

Cnt* intrinsic_integer_constant(int type, std::int64_t value) {
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(value),
                                static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32)};
    if (type == il::type::kI8) return make_typed_constant(type, 0, w);
    return front::make_constant(type, 0, w);
}

}  // namespace rzq::lower
