// The conversions between LOGICAL and numeric kinds that convert_operand
// hands over: each pair goes through the kinds that convert directly
// (LOGICAL(4) and INTEGER(4), LOGICAL(8) and INTEGER(8)).
#include "lower/call_services.h"
#include "lower/emit.h"
#include "lower/nodes.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

// The method of each (target, source) pair: one digit per source type code 0-26.
const char* method_row(int target) {
    switch (target) {
        case t::kI1: case t::kI2: case t::kR4: case t::kR8: case t::kR16: return "000000000000000660000000066";
        case t::kI4: return "000000000000000210000000026";
        case t::kI8: return "000000000000000660000000061";
        case t::kC8: case t::kC16: case t::kC32: return "000000000000000550000000055";
        case t::kL1: case t::kL2: return "044240000444333000000000000";
        case t::kL4: return "044140000444333000000000000";
        case t::kL8: return "044410000444333000000000000";
        default: return nullptr;
    }
}

bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }
bool is_narrow_logical(int type) { return type == t::kL1 || type == t::kL2; }

// A value in storage loaded first.
Record* loaded(Record* value) {
    return is_operand_record(value) ? emit_il_load(0, nullptr, value, nullptr) : value;
}

// The result delivered into the destination, when there is one.
Record* deliver(Record* value, Record* destination) {
    if (!destination) return value;
    if (is_operand_record(destination)) return emit_il_store(0, destination, value, nullptr);
    return emit_il_move(0, destination, value);
}

// LOGICAL(4) and INTEGER(4), LOGICAL(8) and INTEGER(8): one CONV, element
// by element for a vector value.
Record* direct(Record* value, int type, int vector) {
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(vector ? opc::kConv + opc::kVector : opc::kConv);
    tpl.type = static_cast<std::uint8_t>(type);
    new_node_of_kind(&tpl.operand[0], vector ? il::kind::kVtd : il::kind::kStd, type);
    tpl.operand[1] = loaded(value);
    tpl.operand[2] = get_type_record(type, nullptr, 4);
    return emit_il(tpl);
}

// Within the LOGICAL or within the numeric kinds.
Record* within(Record* value, int type, int vector) {
    return convert_operand(value, type, 1, vector, nullptr, nullptr, nullptr);
}

// A numeric source as INTEGER(4) (INTEGER(8) for LOGICAL(8)), then the LOGICAL target.
Record* numeric_to_logical(Record* value, int target, int vector) {
    const int integer = target == t::kL8 ? t::kI8 : t::kI4;
    if (value_type_of(value) != integer) value = within(value, integer, vector);
    Record* l = direct(value, target == t::kL8 ? t::kL8 : t::kL4, vector);
    return is_narrow_logical(target) ? within(l, target, vector) : l;
}

// A LOGICAL source as INTEGER(4), or INTEGER(8) when it is LOGICAL(8) or
// the target is INTEGER(8).
Record* logical_to_integer(Record* value, int target, int vector) {
    if (is_narrow_logical(value_type_of(value))) value = within(value, t::kL4, vector);
    if (value_type_of(value) == t::kL4 && target == t::kI8) value = within(value, t::kL8, vector);
    return direct(value, value_type_of(value) == t::kL8 ? t::kI8 : t::kI4, vector);
}

}  // namespace

Record* convert_logical_numeric(Record* value, int target, int, int vector, Record*, Record* destination, Record*) {
    LoweringState& s = lowering_state();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    const int source = value_type_of(value);
    const char* row = target >= 0 && target <= t::kL8 ? method_row(target) : nullptr;
    const int method = row && source >= 0 && source <= t::kL8 ? row[source] - '0' : 0;
    // Vector values convert element by element into a new vector value;
    // a COMPLEX source and a destination are not built in that form.
    if (vector && (destination || method == 3)) lowering_error(fe3_error::kNotBuilt);
    switch (method) {
        case 1:
            return deliver(direct(value, target, vector), destination);
        case 2:
            // Through LOGICAL(4): INTEGER(4) to LOGICAL(1) or (2), and back.
            if (is_narrow_logical(target))
                return deliver(within(direct(value, t::kL4, vector), target, vector), destination);
            return deliver(direct(within(value, t::kL4, vector), target, vector), destination);
        case 3: {
            if (!value || value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
            return deliver(numeric_to_logical(static_cast<ComplexPair*>(value)->real, target, 0), destination);
        }
        case 4:
            return deliver(numeric_to_logical(value, target, vector), destination);
        case 5: {
            const int part = target - 3;
            Record* real = within(logical_to_integer(value, t::kI4, vector), part, vector);
            Record* imaginary = real_zero_of(part);
            if (vector) imaginary = emit_il_move(1, nullptr, imaginary);
            if (destination) {
                if (destination->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
                auto* d = static_cast<ComplexPair*>(destination);
                real = deliver(real, d->real);
                imaginary = deliver(imaginary, d->imaginary);
            }
            return new_complex_pair(target, nullptr, real, imaginary);
        }
        case 6: {
            Record* integer = logical_to_integer(value, target, vector);
            if (value_type_of(integer) != target) integer = within(integer, target, vector);
            return deliver(integer, destination);
        }
        default:
            lowering_error(fe3_error::kConversion);
    }
}

}  // namespace rzq::lower
