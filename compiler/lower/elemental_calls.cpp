// References of elemental user procedures with array actuals: inside the
// array-statement region each array actual is one element (its value in a
// scalar temporary whose address is passed), scalars are passed as they
// are, and the call is the vector form that MPV turns into one call per
// element. INTENT(OUT) and INTENT(INOUT) elements are stored back after
// the call.
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "lower/parameter_lists.h"
#include "lower/array_regions.h"
#include "lower/calls.h"
#include "lower/elemental_calls.h"
#include "lower/elemental_character_calls.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/function_results.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }

Cnt* address_zero() {
    LoweringState& s = lowering_state();
    if (s.addr.zero) return s.addr.zero;
    const std::uint32_t w[2] = {0, 0};
    return front::make_constant(s.addr64 ? il::type::kI8 : il::type::kI4, 0, w);
}

bool plain_type(int t) {
    return il::is_integer_type(t) || il::is_real_type(t) ||
           t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 || t == il::type::kL8;
}



Cnt* address_constant(std::int64_t v) {
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
    return front::make_constant(lowering_state().addr64 ? il::type::kI8 : il::type::kI4, 0, w);
}

// A CHARACTER operand of the constant length.
il::Lgs* with_length(Record* operand, Cnt* length) {
    if (!is_operand_record(operand)) lowering_error(fe3_error::kNotBuilt);
    il::Lgs* l = copy_operand(static_cast<il::Lgs*>(operand));
    l->flags |= operand_flag::kHasLength;
    l->fourth.operand = length;
    return l;
}

// A CHARACTER temporary of the constant length, as an operand.
il::Lgs* character_temporary(Cnt* length) {
    Var* t = nullptr;
    front::make_temporary(&t, il::type::kChar, 0, 1, length, front::kVarRecordSize, 0);
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, t);
    l->flags |= operand_flag::kHasLength;
    l->fourth.operand = length;
    return l;
}

// A scalar temporary of the type; a COMPLEX one as its two parts.
Var* scalar_temporary(int type) {
    Var* t = nullptr;
    front::make_temporary(&t, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    return t;
}
ComplexPair* parts_of(Var* v) {
    std::uint8_t is_array = 0;
    Record* p = lower_expression(v, nullptr, &is_array, nullptr, 0);
    if (!p || p->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kNodeKind);
    return static_cast<ComplexPair*>(p);
}
// The storage of a COMPLEX temporary, reached as its real part is.
Record* complex_storage(Var* v) {
    ComplexPair* p = parts_of(v);
    if (!is_operand_record(p->real)) lowering_error(fe3_error::kOperandForm);
    il::Lgs* whole = copy_operand(static_cast<il::Lgs*>(p->real));
    whole->type = static_cast<std::uint8_t>(p->type);
    return whole;
}

// A part's value: read from storage (elementwise with the strides) or as computed.
Record* part_value(int vector, Record* part, Record* strides) {
    if (!is_operand_record(part)) return part;
    return emit_il_load(vector, nullptr, copy_operand(static_cast<il::Lgs*>(part)), vector ? strides : nullptr);
}

int actual_type(const scan::ActualArgument& a) {
    if (a.descriptor) return static_cast<const Dco*>(a.descriptor)->type;
    const auto* v = static_cast<const Record*>(a.value);
    return v ? v->type : 0;
}

bool array_actual(const scan::ActualArgument& a) {
    const auto* d = static_cast<const Dco*>(a.descriptor);
    return a.value && d && d->shape;
}

// The dummies of the procedure, in order.
std::vector<const Var*> dummies_of(const scan::ProcedureReference& r) {
    std::vector<const Var*> out;
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    if (!unit || unit->kind != il::kind::kPud) return out;
    for (const front::Der* c = static_cast<const Pud*>(r.defining_procedure)->dummy_list; c; c = c->next)
        out.push_back(static_cast<const Var*>(c->object));
    return out;
}

bool defines_dummy(const Var* d) { return d && (d->flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout)); }

// An element given back after the call: the actual's operand, its strides
// and the temporary the callee defined.
struct ElementCopy {
    Record* operand;
    Record* strides;
    Var* temporary;
    il::Lgs* text = nullptr;  // a CHARACTER element's temporary
};

// The argument list of an elemental call inside the open region of the request.
il::Aad* elemental_arguments(scan::ProcedureReference& r, LoweringRequest& request, std::vector<ElementCopy>* back) {
    const std::vector<const Var*> dummies = dummies_of(r);
    il::Aad* list = il::new_aad(lowering_unit());
    il::Aae* tail = nullptr;
    std::uint16_t position = 0;
    std::vector<Record*> lengths;
    auto append = [&](Record* value, bool by_value) {
        il::Aae* e = make_argument_item(value, position, by_value);
        if (tail) tail->link = e;
        else list->words[0] = e;
        tail = e;
        ++list->count;
    };
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(a->value);
        const Var* dummy = position < dummies.size() ? dummies[position] : nullptr;
        ++position;
        if (!value) {
            // An absent optional argument: the address-sized zero by value,
            // and a zero length for a CHARACTER dummy.
            if (actual_type(*a) == il::type::kChar) lengths.push_back(address_constant(0));
            append(address_zero(), true);
            continue;
        }
        const int type = actual_type(*a);
        constexpr std::uint32_t kOtherModes = scan::kArgumentPointer | scan::kArgumentAllocatable |
                                              scan::kArgumentAssumedShape | scan::kArgumentDummyMark |
                                              scan::kArgumentByValue;
        const bool character = type == il::type::kChar;
        if (!(plain_type(type) || il::is_complex_type(type) || character) || (a->flags & kOtherModes))
            lowering_error(fe3_error::kNotBuilt);
        // CHARACTER actuals of a constant length, passed with it among the lengths.
        Cnt* length = nullptr;
        if (character) {
            const std::int64_t n = character_length_of_actual(value);
            if (n <= 0 || a->argument_class == scan::kArgumentVariableExpression) lowering_error(fe3_error::kNotBuilt);
            length = address_constant(n);
            lengths.push_back(length);
        }
        if (!array_actual(*a)) {
            // A scalar: the same value for every element.
            if (defines_dummy(dummy)) lowering_error(fe3_error::kNotBuilt);
            // A possibly absent OPTIONAL dummy passes on the address it
            // received (null when absent), as an ordinary call does.
            if (Var* w = whole_variable(value); w && (w->flags2 & scan::kVar2Optional) &&
                                                w->storage_class == il::storage_class::kDummy && dummy &&
                                                (dummy->flags2 & scan::kVar2Optional)) {
                append(scalar_storage_operand(value, type), false);
                continue;
            }
            std::uint8_t vector = 0;
            Record* v = lower_expression_operand(nullptr, nullptr, &vector, value, nullptr);
            if (!v || vector) lowering_error(fe3_error::kNotBuilt);
            if (character) {
                if (v->kind == il::kind::kCnt) v = padded_character_actual(static_cast<Cnt*>(v));
                if (v->kind == il::kind::kCnt) {
                    static_cast<Cnt*>(v)->flags |= il::cnt_flag::kMemory;
                    il::Lgs* l = nullptr;
                    make_operand(&l, il::kind::kAxd, v);
                    v = l;
                }
                append(v, false);
                continue;
            }
            if (v->kind == fe3_kind::kComplexPair) {
                // Its value in a temporary of its own.
                auto* p = static_cast<ComplexPair*>(v);
                Var* copy = scalar_temporary(p->type);
                ComplexPair* to = parts_of(copy);
                emit_il_store(0, to->real, part_value(0, p->real, nullptr), nullptr);
                emit_il_store(0, to->imaginary, part_value(0, p->imaginary, nullptr), nullptr);
                append(complex_storage(copy), false);
                continue;
            }
            if (v->kind == il::kind::kCnt) static_cast<Cnt*>(v)->flags |= il::cnt_flag::kMemory;
            const bool parenthesised = a->argument_class == scan::kArgumentVariableExpression;
            if (v->kind == il::kind::kStd || (parenthesised && v->kind == il::kind::kVar)) {
                Var* copy = scalar_temporary(value_type_of(v));
                emit_il_move(0, copy, v);
                v = copy;
            }
            append(v, false);
            continue;
        }
        // An array: its element of the iteration, through a temporary.
        const bool defines = defines_dummy(dummy);
        const bool reads = !(dummy && (dummy->flags1 & scan::kVar1IntentOut));
        std::uint8_t is_array = 0;
        Record* operand = lower_expression(value, &request, &is_array, nullptr, reads ? 1 : 0);
        // A COMPLEX operation's value is a pair of vector parts.
        if (operand && operand->kind == fe3_kind::kComplexPair) {
            const Record* part = static_cast<ComplexPair*>(operand)->real;
            if (part && part->kind == il::kind::kVtd) is_array = 1;
        }
        if (!operand || !is_array) lowering_error(fe3_error::kNotBuilt);
        open_array_region(request.shape);
        Record* strides = request.strides;
        if (character) {
            // The element copied into a temporary of its length; the copy
            // and the argument each have their own reference to it.
            il::Lgs* text = character_temporary(length);
            if (reads) emit_il_cmove(1, copy_operand(text), with_length(operand, length), nullptr, strides);
            if (defines) back->push_back({with_length(operand, length), strides, nullptr, text});
            append(text, false);
            continue;
        }
        Var* element = scalar_temporary(type);
        if (operand->kind == fe3_kind::kComplexPair) {
            auto* p = static_cast<ComplexPair*>(operand);
            if (defines && !is_operand_record(p->real)) lowering_error(fe3_error::kNotBuilt);
            ComplexPair* to = parts_of(element);
            if (reads) {
                emit_il_store(1, to->real, part_value(1, p->real, strides), nullptr);
                emit_il_store(1, to->imaginary, part_value(1, p->imaginary, strides), nullptr);
            }
            if (defines) back->push_back({operand, strides, element});
            append(complex_storage(element), false);
            continue;
        }
        if (defines && !is_operand_record(operand)) lowering_error(fe3_error::kNotBuilt);
        if (reads) {
            Record* loaded = part_value(1, operand, strides);
            if (value_type_of(loaded) != type) loaded = convert_operand(loaded, type, 1, 1, nullptr, nullptr, nullptr);
            emit_il_move(1, element, loaded);
        }
        if (defines) back->push_back({operand, strides, element});
        append(element, false);
    }
    if (!lengths.empty()) {
        list->words[2] = hidden_length_list(lengths);
    }
    return list;
}

}  // namespace

Record* lower_elemental_function_reference(scan::ProcedureReference& r, LoweringRequest* request,
                                           std::uint8_t* is_array) {
    // CHARACTER and derived-type values: a scalar call per element.
    if (elemental_user_loop_reference(r)) return lower_elemental_user_call(r, request, is_array);
    const auto* d = static_cast<const Dco*>(r.result);
    if (!d || !(plain_type(d->type) || il::is_complex_type(d->type)) || (r.result_marks & scan::kDfrResultPointer))
        lowering_error(fe3_error::kNotBuilt);
    if (!request) {
        // Outside an array statement: the elements into a temporary of the shape.
        LoweringRequest t{};
        t.flags = request_flag::kArray | request_flag::kArrayTemporary | request_flag::kOperandForm;
        t.source = reinterpret_cast<Record*>(&r);
        t.shape_source = d;
        Record* v = lower_data_reference(t);
        if (is_array) *is_array = 1;
        return v;
    }
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    std::vector<ElementCopy> back;
    il::Aad* arguments = elemental_arguments(r, *request, &back);
    if (!request->shape) lowering_error(fe3_error::kNotBuilt);
    // A COMPLEX result: the callee stores each element into a temporary.
    Var* area = il::is_complex_type(d->type) ? scalar_temporary(d->type) : nullptr;
    if (area) prepend_result_address(arguments, complex_storage(area));
    Record* result = nullptr;
    if (!area) new_node_of_kind(&result, il::kind::kVtd, d->type);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode + opc::kVector);
    if (!area) t.type = static_cast<std::uint8_t>(d->type);
    t.operand[0] = result;
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    forget_checked_entities();
    if (is_array) *is_array = 1;
    if (area) {
        ComplexPair* p = parts_of(area);
        return new_complex_pair(d->type, nullptr, part_value(1, p->real, nullptr), part_value(1, p->imaginary, nullptr));
    }
    return result;
}

void lower_elemental_subroutine_call(scan::ProcedureReference& r) {
    // Derived-type arguments, CHARACTER ones of a length not constant and
    // a defined assignment under a WHERE mask: a CALL per element.
    LoweringState& s = lowering_state();
    if (elemental_user_loop_reference(r) || s.where_mask) {
        lower_elemental_user_subroutine_call(r);
        return;
    }
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    if (alternate_return_count(r)) lowering_error(fe3_error::kNotBuilt);
    pop_array_region(1);
    const ElementalCallShapes shapes(r);
    LoweringRequest request{};
    request.flags = request_flag::kArray;
    std::vector<ElementCopy> back;
    il::Aad* arguments = elemental_arguments(r, request, &back);
    // No array actual was met: there is no region to call in.
    if (!request.shape) lowering_error(fe3_error::kNotBuilt);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode + opc::kVector);
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    forget_checked_entities();
    for (const ElementCopy& c : back) {
        if (c.text) {
            emit_il_cmove(1, copy_operand(static_cast<il::Lgs*>(c.operand)), copy_operand(c.text), c.strides, nullptr);
            continue;
        }
        if (c.operand->kind == fe3_kind::kComplexPair) {
            auto* to = static_cast<ComplexPair*>(c.operand);
            ComplexPair* from = parts_of(c.temporary);
            emit_il_store(1, copy_operand(static_cast<il::Lgs*>(to->real)), part_value(1, from->real, nullptr), c.strides);
            emit_il_store(1, copy_operand(static_cast<il::Lgs*>(to->imaginary)), part_value(1, from->imaginary, nullptr),
                          c.strides);
            continue;
        }
        Record* v = emit_il_move(1, nullptr, c.temporary);
        emit_il_store(1, copy_operand(static_cast<il::Lgs*>(c.operand)), v, c.strides);
    }
    close_array_region(1);
    pop_array_region(2);
    if (s.entity_actions) {
        fe3_flush_entity_list(2);
        s.entity_actions = nullptr;
    }
    if (s.pending_releases) {
        fe3_free_pending_temporaries(2);
        s.pending_releases = nullptr;
    }
}

}  // namespace rzq::lower
