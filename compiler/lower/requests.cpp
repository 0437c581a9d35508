// Evaluation requests: lower_data_reference and its core lower_request_value.
#include <unordered_map>

#include "lower/call_services.h"
#include "lower/character_operands.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"

#include "driver/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/temporaries.h"

namespace rzq::lower {
namespace {

using namespace request_flag;

bool is_complex(int t) { return t >= il::type::kC8 && t <= il::type::kC32; }
bool is_character(int t) { return t == il::type::kChar || t == il::type::kNchar; }
bool is_aggregate(int t) { return is_character(t) || t == il::type::kStruct; }
bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }

// An index of address size: INTEGER(2), INTEGER(4), or INTEGER(8) under 64-bit addressing.
bool index_type(int t) {
    return t == il::type::kI2 || t == il::type::kI4 || (t == il::type::kI8 && lowering_state().addr64);
}

Record* load_scalar(Record* value) {
    if (is_operand_record(value)) return emit_il_load(0, nullptr, value, nullptr);
    if (value && value->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(value);
        Record* real = is_operand_record(p->real) ? emit_il_load(0, nullptr, p->real, nullptr) : p->real;
        Record* imaginary = is_operand_record(p->imaginary) ? emit_il_load(0, nullptr, p->imaginary, nullptr) : p->imaginary;
        return new_complex_pair(p->type, p->source, real, imaginary);
    }
    return value;
}

// A CHARACTER value copied into a CHARACTER target.
Record* store_character(LoweringRequest& r, Record* value) {
    LoweringState& s = lowering_state();
    Record* target = nullptr;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, nullptr, &array, r.target, &r, nullptr, 0);
    if (array || !is_operand_record(target) || !is_operand_record(value)) lowering_error(fe3_error::kNotBuilt);
    auto* t = static_cast<il::Lgs*>(target);
    auto* v = static_cast<il::Lgs*>(value);
    Record* target_length = (t->flags & operand_flag::kHasLength) ? t->fourth.operand : nullptr;
    Record* source_length = (v->flags & operand_flag::kHasLength) ? v->fourth.operand : nullptr;
    if (t->type != il::type::kNchar && v->type != il::type::kNchar && v->link && v->link->kind == il::kind::kCnt &&
        v->displacement == 0 && !v->first && target_length && source_length && target_length->kind == il::kind::kCnt &&
        source_length->kind == il::kind::kCnt) {
        std::int64_t n = front::integer_value(static_cast<Cnt*>(target_length));
        if (n >= 1 && n <= 254) {
            // Made in the constant lists, so that the storage layout places it.
            Cnt* fitted = front::convert_constant(static_cast<Cnt*>(v->link), il::type::kChar,
                                                  static_cast<std::uint32_t>(n),
                                                  driver::ctx().areas[front::kGeneralArea], nullptr, 0);
            if (fitted) {
                il::Lgs* l = nullptr;
                make_operand(&l, il::kind::kAxd, fitted);
                v = l;
            }
        }
    }
    if (s.rhs_overlap_deep && !s.rhs_trivial && s.constructor_depth == 0 &&
        (s.language_level == '9' || s.char_overlap_check == 1)) {
        // The source is copied into a temporary of the target's length first;
        // one of a length known only at run time needs the allocation services.
        if (!target_length || target_length->kind != il::kind::kCnt || s.managed_target)
            lowering_error(fe3_error::kNotBuilt);
        Var* temporary = nullptr;
        front::make_temporary(&temporary, t->type, 0, 1, static_cast<Cnt*>(target_length), front::kVarRecordSize, 0);
        il::Lgs* copy = nullptr;
        make_operand(&copy, il::kind::kAxd, temporary);
        copy->flags |= operand_flag::kHasLength;
        copy->fourth.operand = target_length;
        emit_il_cmove(0, copy, v, nullptr, nullptr);
        v = copy;
    }
    emit_il_cmove(0, t, v, nullptr, nullptr);
    return t;
}

// The entity a structure reference names: a variable, an array element's
// array, or a component chain's last part.
const Var* structure_entity(const void* node) {
    const auto* r = static_cast<const Record*>(node);
    if (!r) return nullptr;
    if (r->kind == il::kind::kVar) return static_cast<const Var*>(r);
    if (r->kind == kDsbKind) return static_cast<const Dsb*>(node)->entity;
    if (r->kind == kDseKind) {
        const auto* c = static_cast<const Dse*>(node);
        while (c->next) c = c->next;
        return c->component;
    }
    return nullptr;
}

// A derived-type value copied into its target as one block of the type's
// laid-out size. Allocatable components, array stores and the managed
// target need services not built yet.
Record* store_structure(LoweringRequest& r, Record* value) {
    LoweringState& s = lowering_state();
    const Var* entity = structure_entity(r.target);
    const auto* a = entity ? scan::attributes_of(entity) : nullptr;
    const auto* type = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    if (s.managed_target || !type || (type->type_flags & scan::kTypeFlagAllocatableComponent) ||
        !entity->descriptor || entity->descriptor->size_bytes == 0)
        lowering_error(fe3_error::kNotBuilt);
    Record* target = nullptr;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, nullptr, &array, r.target, &r, nullptr, 0);
    if (array || !is_operand_record(target) || !is_operand_record(value)) lowering_error(fe3_error::kNotBuilt);
    Record* bytes = integer_constant(s.address_type, entity->descriptor->size_bytes);
    for (Record* o : {target, value}) {
        auto* l = static_cast<il::Lgs*>(o);
        l->flags |= operand_flag::kHasLength;
        l->fourth.operand = bytes;
    }
    emit_il_cmove(0, target, value, nullptr, nullptr);
    return target;
}

}  // namespace

Record* lower_request_value(LoweringRequest& r) {
    LoweringState& s = lowering_state();
    // Step 1: evaluate the source.
    Record* value = nullptr;
    bool expression = true;
    bool chain = false;
    std::uint8_t is_array = 0;
    if (r.source && r.source->kind == kDdyKind && !held_value(r.source)) {
        value = lower_operator_chain_value(r);
        chain = true;
        // Delivered into the target by the chain's last node.
        if (value && value == r.work[0]) return value;
    } else {
        int mode = (r.flags & kMode3) ? 3 : (r.flags & kMode4) ? 4 : 1;
        std::int32_t shape_flag = 0;
        value = lower_expression(r.source, &r, &is_array, &shape_flag, mode);
    }
    int type = value_type_of(value);
    if (value && is_complex(type) && value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    if (is_array) lowering_error(fe3_error::kNotBuilt);
    // Step 2: the form of the value.
    if ((r.flags & kOperandForm) && !(r.flags & kInlineIntrinsic) && value && value->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(value);
        r.complex_operand = p;
        if (p->real && (p->real->kind == il::kind::kStd || p->real->kind == il::kind::kVtd)) {
            // A pair of pending values is used as it is.
        } else if (!p->real || p->real->kind == il::kind::kVar) {
            return p;
        } else if (p->real->kind == il::kind::kCnt) {
            return p->source;
        } else if (is_operand_record(p->real)) {
            il::Lgs* c = copy_operand(static_cast<il::Lgs*>(p->real));
            c->type = p->type;
            if (c->third) {
                auto* q = static_cast<Qualifier*>(c->third);
                if (!q->next()) c->third = nullptr;
                else {
                    while (q->next() && q->next()->next()) q = q->next();
                    q->link = nullptr;
                }
            }
            return c;
        } else {
            lowering_error(fe3_error::kOperandForm);
        }
    }
    if ((r.flags & kOperandForm) && is_operand_record(value) && !is_aggregate(type) && type != il::type::kStruct) return value;
    if ((r.flags & kIndex) && !chain) {
        if (value && value->kind == il::kind::kCnt) {
            auto* c = static_cast<Cnt*>(value);
            if (!index_type(c->type)) c = convert_constant_node(c, s.address_type, 0, nullptr, 0, 0);
            s.index_value = static_cast<std::int32_t>(constant_integer_value(c));
            return c;
        }
        s.index_value = 0;
        int wanted = is_operand_record(value) && index_type(type) ? type : s.address_type;
        Record* converted = convert_operand(value, wanted, is_operand_record(value) ? 1 : 0, 0, nullptr, nullptr, nullptr);
        if (converted != value && s.insertion_point) s.insertion_point->flags |= 0x1;
        s.index_operand = converted;
        return converted;
    }
    // Step 3: address-size conversion.
    if ((r.flags & kAddressSize) && !index_type(type)) {
        value = convert_operand(value, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        type = value_type_of(value);
    }
    // Step 4: inline intrinsics.
    if (r.flags & kInlineIntrinsic) lowering_error(fe3_error::kNotBuilt);
    // Step 5: conversion and array temporaries.
    if (r.flags & (kArrayTemporary | kDescribeResult | kConvert)) {
        if (r.flags & kConvert) value = convert_operand(value, r.conversion_type, 0, 0, nullptr, nullptr, nullptr);
        if (r.flags & kSecondShape) lowering_error(fe3_error::kNotBuilt);
        if (value && value->kind == il::kind::kVtd) lowering_error(fe3_error::kNotBuilt);
    }
    if (r.flags & (kOperandForm | kDescribeResult | kConvert | kSecondShape)) return value;
    // Step 6: store or load.
    if (!r.target) {
        if (is_operand_record(value) && !is_aggregate(type)) return load_scalar(value);
        if (value && value->kind == fe3_kind::kComplexPair) return load_scalar(value);
        return value;
    }
    if (r.type == il::type::kStruct || (r.type == 0 && type == il::type::kStruct)) return store_structure(r, value);
    if (is_character(r.type) || (r.type == 0 && is_character(type))) return store_character(r, value);
    if ((!is_aggregate(r.type) && expression) || (value && (value->kind == il::kind::kStd || value->kind == il::kind::kVtd))) {
        Record* target = nullptr;
        int target_type = 0;
        std::uint8_t array = 0;
        lower_reference_descriptor(&target, &target_type, &array, r.target, &r, nullptr, 0);
        if (array) lowering_error(fe3_error::kNotBuilt);
        // A constant is converted at compile time, then stored.
        return convert_operand(value, target_type, 0, 0, nullptr, target, nullptr);
    }
    return value;
}

namespace {
std::unordered_map<const void*, Record*>& held_values() {
    static std::unordered_map<const void*, Record*> values;
    return values;
}
}  // namespace

Record*& held_value(const void* node) { return held_values()[node]; }
void clear_held_values() { held_values().clear(); }

void push_request_level() {
    LoweringState& s = lowering_state();
    auto* current = static_cast<RequestLevel*>(s.request_level);
    if (!current) return;
    auto* child = static_cast<RequestLevel*>(current->link);
    if (child) {
        child->check_count = 0;
    } else {
        child = il::new_perm_record<RequestLevel>(fe3_kind::kRequestLevel);
        child->depth = current->depth + 1;
        child->parent = current;
        current->link = child;
    }
    s.request_level = child;
}

void pop_request_level() {
    LoweringState& s = lowering_state();
    auto* current = static_cast<RequestLevel*>(s.request_level);
    if (current && current->parent) s.request_level = current->parent;
}

Record* lower_data_reference(LoweringRequest& r) {
    LoweringState& s = lowering_state();
    s.index_value = 0;
    s.index_operand = nullptr;
    r.result = nullptr;
    r.work[0] = r.work[1] = r.work[2] = nullptr;
    bool counted = (r.flags & kArray) && !(r.flags & kUncounted);
    if (counted) ++s.request_depth;
    // Shape.
    r.rank = 0;
    r.shape = nullptr;
    if (!r.shape_source) {
        r.type = 0;
    } else {
        r.type = r.shape_source->type;
        if (r.shape_source->shape) {
            // Array assignments need the array-region services.
            if (counted) --s.request_depth;
            lowering_error(fe3_error::kNotBuilt);
        }
    }
    if (s.check_mode) lowering_error(fe3_error::kNotBuilt);
    // CHARACTER operands get their lengths before any of them is lowered.
    if (r.target && is_character(r.target->kind == il::kind::kVar || r.target->kind == kDsbKind ||
                                         r.target->kind == kLengthItemKind
                                     ? r.target->type
                                     : 0))
        prepare_request_operand(&r.target, r, 0, nullptr);
    Record* hint = r.target && r.target->kind == kLengthItemKind ? static_cast<LengthItem*>(r.target)->total_length
                                                                 : nullptr;
    prepare_request_operand(&r.source, r, 1, hint);
    Record* result = lower_request_value(r);
    int result_type = value_type_of(result);
    if (r.type == 0 && result_type == il::type::kChar && (r.flags & kNational)) r.type = il::type::kNchar;
    else r.type = static_cast<std::uint8_t>(result_type);
    if (counted) --s.request_depth;
    return result;
}

}  // namespace rzq::lower
