// Array values kept one after another in a rank-1 temporary.
#include "lower/packed_values.h"

#include "front/const/temporaries.h"
#include "front/scan/unit_statement_items.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/character_operands.h"
#include "lower/call_services.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }

void forget(const Record* node, int depth) {
    if (!node || depth > 64) return;
    switch (node->kind) {
        case kDdyKind: {
            const auto* d = reinterpret_cast<const Ddy*>(node);
            held_value(node) = nullptr;
            forget(as_record(d->left), depth + 1);
            forget(as_record(d->right), depth + 1);
            return;
        }
        case kDsbKind: {
            const auto* d = reinterpret_cast<const Dsb*>(node);
            forget(as_record(d->subscripts), depth + 1);
            forget(as_record(d->substring), depth + 1);
            return;
        }
        case sema::kDsgKind: {
            const auto* g = reinterpret_cast<const sema::Dsg*>(node);
            forget(as_record(g->start), depth + 1);
            forget(as_record(g->end), depth + 1);
            return;
        }
        case sema::kDseKind:
            for (const auto* p = reinterpret_cast<const sema::Dse*>(node); p; p = p->next) {
                forget(as_record(p->subscripts), depth + 1);
                forget(as_record(p->substring), depth + 1);
            }
            return;
        case kDsuKind: {
            const auto* l = reinterpret_cast<const Dsu*>(node);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i) forget(as_record(l->slots[i]), depth + 1);
            return;
        }
        case kDasKind: {
            const auto* t = reinterpret_cast<const Das*>(node);
            forget(as_record(t->lower), depth + 1);
            forget(as_record(t->upper), depth + 1);
            forget(as_record(t->stride), depth + 1);
            return;
        }
        case fe3_kind::kFunctionReference: {
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(node);
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                forget(as_record(a->value), depth + 1);
            return;
        }
        default:
            return;
    }
}

// The whole-array operand of the temporary's elements from the address
// base on, a pair of parts for COMPLEX.
Record* packed_array(Var* temporary, Var* base, int type) {
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kExd, temporary);
    l->second = base;
    l->flags |= operand_flag::kWholeArray;
    l->type = static_cast<std::uint8_t>(type);
    return il::is_complex_type(type) ? complex_parts(l, type) : l;
}

bool is_stored(const Record* r) {
    if (r && il::is_lgs_kind(r->kind)) return true;
    if (r && r->kind == fe3_kind::kComplexPair) {
        const auto* p = static_cast<const ComplexPair*>(r);
        return p->real && il::is_lgs_kind(p->real->kind);
    }
    return false;
}

Record* vector_load(Record* value, Record* strides) {
    if (value && value->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(value);
        Record* real = il::is_lgs_kind(p->real->kind) ? emit_il_load(1, nullptr, p->real, strides) : p->real;
        Record* imaginary = p->imaginary && il::is_lgs_kind(p->imaginary->kind)
                                ? emit_il_load(1, nullptr, p->imaginary, strides)
                                : p->imaginary;
        return new_complex_pair(p->type, p->source, real, imaginary);
    }
    return emit_il_load(1, nullptr, value, strides);
}

bool is_vector(const Record* r) {
    if (r && r->kind == fe3_kind::kComplexPair) r = static_cast<const ComplexPair*>(r)->real;
    return r && (r->kind == il::kind::kVtd || r->kind == il::kind::kVct);
}

Record* as_vector(Record* v) {
    return v && (v->kind == il::kind::kVtd || v->kind == il::kind::kVct) ? v : emit_il_move(1, nullptr, v);
}

// Stores the vector value into the array operand of the type, converted
// when its type differs.
void store_vector(Record* value, int type, Record* target, Record* strides) {
    auto* pair = value->kind == fe3_kind::kComplexPair ? static_cast<ComplexPair*>(value) : nullptr;
    const int from = pair ? pair->type : value_type_of(value);
    if (from != type) {
        convert_operand(value, type, 0, 1, nullptr, target, strides);
        return;
    }
    if (!pair) {
        emit_il_store(1, target, as_vector(value), strides);
        return;
    }
    if (!target || target->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    auto* parts = static_cast<ComplexPair*>(target);
    emit_il_store(1, parts->real, as_vector(pair->real), strides);
    emit_il_store(1, parts->imaginary, as_vector(pair->imaginary), strides);
}

Record* packed_strides(Var* temporary, const front::Szd* shape) {
    return materialize_operand_list(reinterpret_cast<Record*>(build_stride_multipliers(temporary, shape)), 16);
}

// The operand with the byte length of its block copies: its own when it
// has one, else the length given.
Record* with_block_length(Record* operand, Record* bytes) {
    if (!operand || !il::is_lgs_kind(operand->kind)) lowering_error(fe3_error::kNotBuilt);
    auto* l = static_cast<il::Lgs*>(operand);
    if (!(l->flags & operand_flag::kHasLength) || !l->fourth.operand) {
        l->flags |= operand_flag::kHasLength;
        l->fourth.operand = bytes;
    }
    l->flags |= operand_flag::kAggregate;
    return l;
}

// The source's strides: those of its prepared item, else the request's.
Record* source_strides(const LoweringRequest& r) {
    const Record* field = r.source;
    if (field && field->kind == kLengthItemKind && static_cast<const LengthItem*>(field)->strides)
        return static_cast<const LengthItem*>(field)->strides;
    return r.strides;
}

}  // namespace

void forget_held_values(const Record* node) { forget(node, 0); }

Record* complex_parts(il::Lgs* element, int type) {
    const std::int32_t half = type == il::type::kC8 ? 4 : type == il::type::kC16 ? 8 : 16;
    element->type = static_cast<std::uint8_t>(type - 3);
    element->flags |= operand_flag::kAggregate;
    il::Lgs* imaginary = copy_operand(element);
    imaginary->displacement += half;
    return new_complex_pair(type, nullptr, element, imaginary);
}

Var* element_base(Record* address, Var* offset) {
    Var* base = new_address_temporary();
    IlTemplate t{};
    t.opcode = opc::kAdd;
    t.type = static_cast<std::uint8_t>(lowering_state().address_type);
    t.operand[0] = base;
    t.operand[1] = address;
    t.operand[2] = offset;
    emit_il(t);
    return base;
}

Record* store_packed_value(const void* expression, const sema::Dco* descriptor, Var* temporary, Var* base, int type,
                           Record* element_bytes, const void* target) {
    forget_held_values(as_record(expression));
    keep_regions_in_place();
    LoweringRequest r{};
    r.flags = request_flag::kArray | request_flag::kOperandForm;
    // Blocks read through vector subscripts: gathered into a temporary in
    // the region the subscripts open, then copied from there.
    const bool gathered = element_bytes && is_vector_subscripted(as_record(expression));
    if (gathered) r.flags |= request_flag::kArrayTemporary;
    r.source = as_record(expression);
    r.shape_source = descriptor;
    // A vector-subscripted target's subscripts are read where it is stored.
    if (shape_checks_on() && target && !is_vector_subscripted(as_record(target))) r.shape_target = as_record(target);
    Record* value = lower_data_reference(r);
    if (!r.shape) lowering_error(fe3_error::kNotBuilt);
    // A COMPLEX array in storage comes as one operand of whole elements:
    // read as the pair of its parts, as the temporary is stored.
    if (value && il::is_lgs_kind(value->kind) && il::is_complex_type(value->type))
        value = complex_parts(copy_operand(static_cast<il::Lgs*>(value)), value->type);
    if (element_bytes) {
        // Blocks: element by element in the region, from storage only.
        if (!value || !il::is_lgs_kind(value->kind)) lowering_error(fe3_error::kNotBuilt);
        // A gathered copy is read by the temporary's strides.
        Record* strides = gathered ? r.strides : source_strides(r);
        if (!strides) lowering_error(fe3_error::kOperandForm);
        const std::int64_t own = type == il::type::kChar ? character_length_of_actual(as_record(expression)) : -1;
        Record* source = with_block_length(value, own > 0 ? address_constant(own) : element_bytes);
        keep_regions_in_place();
        if (!current_region() || !current_region()->open) pop_array_region(1);
        open_array_region(r.shape);
        il::Lgs* packed = static_cast<il::Lgs*>(packed_array(temporary, base, type));
        packed->flags &= static_cast<std::uint16_t>(~operand_flag::kHasLength);
        emit_il_cmove(1, with_block_length(packed, element_bytes), source,
                      packed_strides(temporary, reinterpret_cast<front::Szd*>(r.shape)), strides);
        close_array_region(0);
        pop_array_region(2);
        return r.shape;
    }
    if (is_stored(value)) {
        // After the code that reached the operand.
        keep_regions_in_place();
        if (!current_region() || !current_region()->open) pop_array_region(1);
        open_array_region(r.shape);
        value = vector_load(value, r.strides);
    }
    if (!is_vector(value)) lowering_error(fe3_error::kNotBuilt);
    store_vector(value, type, packed_array(temporary, base, type),
                 packed_strides(temporary, reinterpret_cast<front::Szd*>(r.shape)));
    close_array_region(0);
    pop_array_region(2);
    return r.shape;
}

void load_packed_value(const void* target, const sema::Dco* descriptor, Var* temporary, Var* base, int type,
                       front::Szd* shape, bool made, Record* element_bytes, bool one_value) {
    if (one_value && !element_bytes) lowering_error(fe3_error::kOperandForm);
    Record* strides = one_value ? nullptr : packed_strides(temporary, shape);
    Record* region_shape = made ? materialize_shape(reinterpret_cast<Record*>(shape), 16) : reinterpret_cast<Record*>(shape);
    keep_regions_in_place();
    pop_array_region(1);
    LoweringRequest store{};
    store.flags = request_flag::kArray;
    store.shape_source = descriptor;
    store.rank = static_cast<std::int16_t>(shape->rank);
    store.shape = region_shape;
    Record* operand = nullptr;
    int target_type = 0;
    std::uint8_t array = 0;
    auto lower_target = [&] {
        forget_held_values(as_record(target));
        lower_reference_descriptor(&operand, &target_type, &array, as_record(target), &store, nullptr, 1);
        if (!array || !store.strides) lowering_error(fe3_error::kNotBuilt);
    };
    // The target's address and the checks of its subscripts come before
    // the region; vector subscripts are read in it.
    const bool in_region = is_vector_subscripted(as_record(target));
    if (!in_region) lower_target();
    open_array_region(region_shape);
    if (element_bytes) {
        if (in_region) lower_target();
        Record* source = one_value ? temporary_element(temporary, base, nullptr, type) : packed_array(temporary, base, type);
        emit_il_cmove(1, with_block_length(operand, element_bytes), with_block_length(source, element_bytes),
                      store.strides, strides);
    } else {
        Record* value = vector_load(packed_array(temporary, base, type), strides);
        if (in_region) lower_target();
        store_vector(value, target_type, operand, store.strides);
    }
    close_array_region(1);
    pop_array_region(2);
}

}  // namespace rzq::lower
