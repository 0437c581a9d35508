#include <cstring>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "lower/constant_objects.h"
#include "lower/call_services.h"
#include "lower/fe3.h"
#include "lower/emit.h"
#include "lower/nodes.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr std::uint32_t kNamedConstant = 0x1;  // the second flag word's named-constant mark

bool is_logical(int type) { return type == t::kL1 || type == t::kL2 || type == t::kL4 || type == t::kL8; }

driver::WorkArea* constant_area() {
    return driver::g_context ? driver::ctx().areas[front::kGeneralArea] : nullptr;
}

Cnt* convert_plain(const Cnt* c, int type) {
    Cnt* r = front::convert_constant(c, type, 0, constant_area(), nullptr, 0);
    if (!r) lowering_error(fe3_error::kConversion);
    return r;
}

Cnt* words_as(int type, const Cnt* c, int words) {
    std::uint32_t w[2] = {c->word(0), words > 1 ? c->word(1) : 0};
    return front::make_constant(type, 0, w);
}

// The constant a named-constant variable carries.
Cnt* carried_constant(const Var* v) {
    const scan::Attributes* a = scan::attributes_of(v);
    if (!a || !a->value || !a->value->value) return nullptr;
    const auto* r = static_cast<const Record*>(a->value->value);
    return r->kind == il::kind::kCnt ? const_cast<Cnt*>(static_cast<const Cnt*>(r)) : nullptr;
}

bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }
bool is_vector_value(const Record* r) { return r && (r->kind == il::kind::kVtd || r->kind == il::kind::kVct); }

struct Conversion {
    int vector;
    Record* vector_operand;
    Record* store_vector_operand;
};

// A storage operand loaded into a new pending value.
Record* load_value(const Conversion& c, Record* value) {
    if (!is_operand_record(value)) return value;
    if (c.vector == 1 && c.vector_operand) return emit_il_load(1, nullptr, value, c.vector_operand);
    Record* loaded = emit_il_load(0, nullptr, value, nullptr);
    if (c.vector == 1) loaded = emit_il_move(1, nullptr, loaded);
    return loaded;
}

// One operation of the conversion: into a new pending value (without a
// destination), through one into an operand record, or straight into the
// destination.
Record* deliver(const Conversion& c, int opcode, int type, Record* source, Record* extra, Record* destination) {
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(c.vector == 1 ? opcode + opc::kVector : opcode);
    tpl.type = static_cast<std::uint8_t>(type);
    tpl.operand[1] = source;
    tpl.operand[2] = extra;
    bool through = !destination || is_operand_record(destination);
    if (through) {
        new_node_of_kind(&tpl.operand[0], c.vector == 1 ? il::kind::kVtd : il::kind::kStd, type);
    } else {
        tpl.operand[0] = destination;
    }
    Record* result = emit_il(tpl);
    if (destination && is_operand_record(destination))
        return emit_il_store(c.vector, destination, result, c.store_vector_operand);
    return result;
}

Record* convert_to(const Conversion& c, Record* value, int type, Record* destination) {
    value = load_value(c, value);
    return deliver(c, opc::kConv, type, value, get_type_record(type, nullptr, 4), destination);
}

// Method 49 with materialise 1.
Record* materialised(const Conversion& c, Record* value, int type, Record* destination) {
    if (is_operand_record(value)) {
        Record* loaded = load_value(c, value);
        if (!destination) return loaded;
        if (is_operand_record(destination)) return emit_il_store(c.vector, destination, loaded, c.store_vector_operand);
        return emit_il_move(c.vector, destination, loaded);
    }
    if (c.vector == 1 && destination && is_operand_record(destination) && !is_vector_value(value))
        value = emit_il_move(1, nullptr, value);
    return deliver(c, opc::kMove, type, value, nullptr, destination);
}

Record* part_of(Record* destination, bool real) {
    if (!destination) return nullptr;
    if (destination->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    auto* p = static_cast<ComplexPair*>(destination);
    return real ? p->real : p->imaginary;
}

}  // namespace

int conversion_method(int target, int source) {
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (target >= 1 && target <= 11) {
        if (in(source, 1, 11)) return source == target ? 49 : 50;
        if (in(source, 12, 14)) {
            if (in(target, 5, 8) && source == 14) return 48;
            if (target == source - 3) return 52;
            return 51;
        }
        return 48;
    }
    if (target == 12) {
        if (in(source, 1, 8) || source == 10 || source == 11) return 53;
        if (source == 9) return 54;
        if (source == 12) return 55;
        if (source == 13 || source == 14) return 56;
        return 48;
    }
    if (target == 13) {
        if (in(source, 1, 9) || source == 11) return 53;
        if (source == 10) return 54;
        if (source == 13) return 55;
        if (source == 12 || source == 14) return 56;
        return 48;
    }
    if (target == 14) {
        if (in(source, 1, 4) || source == 9 || source == 10) return 53;
        if (in(source, 5, 8)) return 48;
        if (source == 11) return 54;
        if (source == 14) return 55;
        if (source == 12 || source == 13) return 56;
        return 48;
    }
    if (is_logical(target)) {
        if (source == target) return 49;
        if (is_logical(source)) return 50;
        return 48;
    }
    return 48;
}

int value_type_of(const Record* value) {
    if (!value) return 0;
    if (value->kind == il::kind::kCtd) return value->type;
    return value->type;
}

Cnt* real_zero_of(int type) {
    LoweringState& s = lowering_state();
    switch (type) {
        case t::kR4: return s.real4_zero;
        case t::kR8: return s.real8_zero;
        case t::kR16: return s.real16_zero;
        default: return nullptr;
    }
}

int entity_flags_match(const Var* v) {
    if ((v->flags1 & 0x4000) == 0 || (v->flags1 & 0x10000) == 0 || (v->flags1 & 0x100) != 0) return 0;
    const scan::Attributes* a = scan::attributes_of(v);
    if (const auto* spec = a ? static_cast<const decl::ArraySpec*>(a->dimension) : nullptr)
        return (spec->shape & decl::kShapeAssumedShape) ? 1 : 0;
    return 1;
}

Record* load_component_variable(Var* variable) {
    auto* owner = static_cast<Record*>(variable->attributes);
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, owner);
    l->type = variable->type;
    l->displacement = variable->offset;
    l->alignment = variable->alignment;
    l->flags |= operand_flag::kAggregate;
    auto* q = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
    q->object = variable;
    l->third = q;
    Record* loaded = emit_il_load(0, nullptr, l, nullptr);
    if (loaded && loaded->kind == il::kind::kStd) ++static_cast<il::Std*>(loaded)->use_count;
    return loaded;
}

Cnt* convert_constant_node(const Cnt* c, int target, int flags, void* area, int spare, std::uint32_t length) {
    (void)flags;
    (void)area;
    (void)spare;
    (void)length;
    int source = c->type;
    if (is_logical(source) == is_logical(target)) return source == target ? const_cast<Cnt*>(c) : convert_plain(c, target);
    if (source == t::kL8) {
        Cnt* i8 = words_as(t::kI8, c, 2);
        return target == t::kI8 ? i8 : convert_plain(i8, target);
    }
    if (source == t::kL4 && target == t::kI8) return words_as(t::kI8, convert_plain(c, t::kL8), 2);
    if (is_logical(source)) {
        Cnt* i4 = words_as(t::kI4, c, 1);
        return target == t::kI4 ? i4 : convert_plain(i4, target);
    }
    if (target == t::kL8) {
        const Cnt* i8 = source == t::kI8 ? c : convert_plain(c, t::kI8);
        return words_as(t::kL8, i8, 2);
    }
    const Cnt* i4 = source == t::kI4 ? c : convert_plain(c, t::kI4);
    Cnt* l4 = words_as(t::kL4, i4, 1);
    return target == t::kL4 ? l4 : convert_plain(l4, target);
}

Record* convert_operand(Record* value, int target, int materialise, int vector, Record* vector_operand,
                        Record* destination, Record* store_vector_operand) {
    Conversion c{vector, vector_operand, store_vector_operand};
    // Compile-time step.
    if (materialise == 0 && value) {
        Cnt* constant = nullptr;
        if (value->kind == il::kind::kVar && (static_cast<Var*>(value)->flags2 & kNamedConstant)) {
            auto* v = static_cast<Var*>(value);
            if (v->flags1 & kVar1StaticArrayCopy) lowering_error(fe3_error::kConstantArray);
            constant = carried_constant(v);
        } else if (value->kind == il::kind::kCnt) {
            constant = static_cast<Cnt*>(value);
        }
        // A value out of the target's range (FE2 warned with 2314) is
        // converted at run time.
        if (constant && constant->type != target && is_logical(constant->type) == is_logical(target) &&
            !front::convert_constant(constant, target, 0, nullptr, nullptr, 0))
            constant = nullptr;
        if (constant) {
            if (constant->type != target) constant = convert_constant_node(constant, target, 0, nullptr, 0, 0);
            if (il::is_complex_type(constant->type)) {
                constant->flags |= il::cnt_flag::kMemory;
                value = new_complex_pair(constant->type, constant, const_cast<Cnt*>(constant->real_part()),
                                         const_cast<Cnt*>(constant->imaginary_part()));
            } else if (!destination) {
                return constant;
            } else {
                value = constant;
            }
        }
    }
    int source = value_type_of(value);
    if (il::is_complex_type(source) && value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    int method = conversion_method(target, source);
    auto* pair = value && value->kind == fe3_kind::kComplexPair ? static_cast<ComplexPair*>(value) : nullptr;
    switch (method) {
        case 49:
            if (materialise == 0 && !destination) return value;
            return materialised(c, value, target, destination);
        case 50:
            return convert_to(c, value, target, destination);
        case 51:
            return convert_to(c, pair->real, target, destination);
        case 52:
            return materialised(c, pair->real, target, destination);
        case 53:
        case 54: {
            int part = target - 3;
            Record* real_destination = part_of(destination, true);
            Record* imaginary_destination = part_of(destination, false);
            Record* real = method == 53 ? convert_to(c, value, part, real_destination)
                                        : (real_destination || materialise ? materialised(c, value, part, real_destination)
                                                                           : value);
            Record* imaginary = real_zero_of(part);
            if (imaginary_destination) {
                imaginary = is_operand_record(imaginary_destination)
                                ? emit_il_store(vector, imaginary_destination, imaginary, store_vector_operand)
                                : emit_il_move(vector, imaginary_destination, imaginary);
            } else if (vector == 1) {
                imaginary = emit_il_move(1, nullptr, imaginary);
            }
            return new_complex_pair(target, nullptr, real, imaginary);
        }
        case 55: {
            if (materialise == 0 && !destination) return value;
            Record* real = materialised(c, pair->real, target - 3, part_of(destination, true));
            Record* imaginary = materialised(c, pair->imaginary, target - 3, part_of(destination, false));
            return new_complex_pair(target, pair->source, real, imaginary);
        }
        case 56: {
            Record* real = convert_to(c, pair->real, target - 3, part_of(destination, true));
            Record* imaginary = convert_to(c, pair->imaginary, target - 3, part_of(destination, false));
            return new_complex_pair(target, nullptr, real, imaginary);
        }
        default:
            return convert_operand_general(value, target, materialise, vector, vector_operand, destination,
                                           store_vector_operand);
    }
}

}  // namespace rzq::lower
