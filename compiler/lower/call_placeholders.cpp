// The call lowering's finishing pass, LOGICAL-numeric conversion, operand
// materialisation and constant integer values; what is not built (the
// managed target, other conversions) stops with an internal error.
#include "lower/call_services.h"
#include "lower/emit.h"
#include "lower/nodes.h"
#include "lower/unit_finish.h"

#include "front/const/temporaries.h"

namespace rzq::lower {
namespace {

[[noreturn]] void not_built() { lowering_error(fe3_error::kNotBuilt); }

bool is_logical(int type) {
    return type == il::type::kL1 || type == il::type::kL2 || type == il::type::kL4 || type == il::type::kL8;
}
bool is_numeric(int type) { return type >= il::type::kI1 && type <= il::type::kC32; }

}  // namespace

void bind_managed_calls() {
    // ENTRY prologues end in their own branches; without initialised
    // variables the pass has nothing more to do.
    Pud* unit = lowering_unit();
    LoweringState& st = lowering_state();
    if (st.managed_target) not_built();
    // Every array-statement region record is closed by the unit's end.
    if (st.array_region || st.region_stack_top || st.nested_block) lowering_error(kRegionRecordInUse);
    finish_argument_lists(unit);
    // Check calls leave the array-statement regions under the checks e, s and u.
    const LoweringState& s = lowering_state();
    if (s.check_extents || s.check_subscripts_option || s.check_undefined) hoist_check_calls(unit);
    pack_all_argument_lists(unit);
    // A prologue that falls through goes on to the body.
    close_entry_prologues(unit);
}

Record* convert_operand_general(Record* value, int target, int materialise, int vector, Record* vector_operand,
                                Record* destination, Record* store_vector_operand) {
    int source = value_type_of(value);
    if ((is_logical(source) && is_numeric(target)) || (is_numeric(source) && is_logical(target)))
        return convert_logical_numeric(value, target, materialise, vector, vector_operand, destination,
                                       store_vector_operand);
    lowering_error(fe3_error::kConversion);
}

Record* materialize_operand(Record** field, int mode) {
    Record* r = field ? *field : nullptr;
    if (!r || r->kind != il::kind::kStd) return r;
    if (mode == 21) {
        ++static_cast<il::Std*>(r)->use_count;
        return r;
    }
    Var* temporary = nullptr;
    front::make_temporary(&temporary, r->type, 0, 1, nullptr, front::kVarRecordSize, 0);
    emit_il_move(0, temporary, r);
    *field = temporary;
    return temporary;
}

std::int64_t constant_integer_value(const Cnt* constant, int* size) {
    if (size) *size = 0;
    if (!constant) return -1;
    int t = constant->type;
    if ((t >= il::type::kI1 && t <= il::type::kU8) || is_logical(t)) {
        if (size) *size = il::type_property_table[t].size;
        // The 8-byte kinds give their value as INTEGER(4) (their low word).
        if (t == il::type::kI8 || t == il::type::kU8 || t == il::type::kL8)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(constant->word(0)));
        return front::integer_value(constant);
    }
    return -1;
}

}  // namespace rzq::lower
