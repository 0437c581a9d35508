// Library calls of elemental intrinsics: the arguments by reference,
// converted to the types the entries expect, with the arguments some
// entries get added; one CALLI of the reference's run-time entry.
#include <cstdint>
#include <utility>
#include <vector>

#include "front/const/services.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

bool in(int code, int first, int last) { return code >= first && code <= last; }

Record* convert(Record* value, int type, const IntrinsicContext& c) {
    return convert_operand(value, type, 0, c.vector ? 1 : 0, nullptr, nullptr, nullptr);
}

// Type codes of the INTEGER kinds as SELECTED_REAL_KIND's added arguments.
int integer_kind_code(int type) {
    switch (type) {
        case t::kI1: return 1;
        case t::kI2: return 2;
        case t::kI8: return 4;
        default: return 3;
    }
}

bool small_integer(int type) { return type == t::kI1 || type == t::kI2; }

// An INTEGER(8) I of SCALE or SET_EXPONENT held to the INTEGER(4) range, so
// that one past it gives the result of the nearest INTEGER(4) value (the
// kind's overflow or zero) rather than that of its low 32 bits.
Record* narrowed_exponent(Record* v) {
    const int vector = v->kind == il::kind::kVtd || v->kind == il::kind::kVct ? 1 : 0;
    v = emit_il_operation(opc::kMax, vector, nullptr, v, intrinsic_integer_constant(t::kI8, INT32_MIN));
    return emit_il_operation(opc::kMin, vector, nullptr, v, intrinsic_integer_constant(t::kI8, INT32_MAX));
}

bool merge_code(int code) { return in(code, 241, 252) || code == 741 || code == 742; }

// MERGE's entry by the type of its result: each returns its value in the
// way its type is returned.
int merge_entry(int type) {
    switch (type) {
        case t::kI1: return 241;
        case t::kI2: return 242;
        case t::kI4: return 243;
        case t::kI8: return 244;
        case t::kR4: return 245;
        case t::kR8: return 246;
        case t::kR16: return 247;
        case t::kC8: return 248;
        case t::kC16: return 249;
        case t::kC32: return 250;
        case t::kL1: return 251;
        case t::kL2: return 741;
        case t::kL4: return 252;
        case t::kL8: return 742;
        default: return 0;
    }
}

// The entry of a reference: semantic analysis names the INTEGER(4) member
// of the bit families and one MERGE row; the entry follows the kind of the
// first argument, or MERGE's result type.
int entry_code(const scan::ProcedureReference& r, int code, int result) {
    if (merge_code(code)) return merge_entry(result) ? merge_entry(result) : code;
    if (in(code, 37, 39) && result == t::kR16) return 40;  // MOD of REAL(16): QMOD's entry
    // The generic MOD of REAL(4) and REAL(8): AMOD's and DMOD's entries.
    if (code == 37 && result == t::kR4) return 38;
    if (code == 37 && result == t::kR8) return 39;
    // NEAREST with S of another kind than X: the entries that take S's type.
    if (in(code, 263, 265) && r.arguments && r.arguments->first && r.arguments->first->next &&
        argument_dummy_type(r.arguments->first->next) != argument_dummy_type(r.arguments->first))
        return code + 17;
    for (int four : {193, 197, 201, 205, 215, 219}) {
        if (code != four || !r.arguments || !r.arguments->first) continue;
        switch (argument_dummy_type(r.arguments->first)) {
            case t::kI1: return code - 2;
            case t::kI2: return code - 1;
            case t::kI8: return code + 1;
            default: return code;
        }
    }
    return code;
}

// A COMPLEX value passed by reference: a stored temporary of the pair.
Record* complex_argument(Record* value, int type, const IntrinsicContext& c) {
    if (value->kind != fe3_kind::kComplexPair) return value;
    auto* p = static_cast<ComplexPair*>(value);
    // A dummy is reached through its address slot: its value goes through a
    // temporary, as does each element of a whole array.
    if (p->source && (p->source->kind == il::kind::kCnt ||
                      (p->source->kind == il::kind::kVar &&
                       static_cast<const Var*>(p->source)->storage_class != il::storage_class::kDummy &&
                       !is_array_entity(static_cast<const Var*>(p->source)))))
        return p->source;
    Record* complex = nullptr;
    new_node_of_kind(&complex, c.vector ? il::kind::kVct : il::kind::kCtd, type);
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(c.vector ? 44 + opc::kVector : 44);
    tpl.type = static_cast<std::uint8_t>(type);
    tpl.operand[0] = complex;
    tpl.operand[1] = p->real;
    tpl.operand[2] = p->imaginary;
    return emit_il(tpl);
}

}  // namespace

Record* lower_intrinsic_library_call(scan::ProcedureReference& r, IntrinsicContext& context) {
    const int result = intrinsic_result_type(r);
    const int code = entry_code(r, intrinsic_code_of(r), result);
    const bool real_kind = code == 237 || code == 730;
    std::vector<Record*> values;
    std::vector<int> types;
    int nearest_type = 0;
    // The arguments are lowered before any is converted: an array argument
    // after a scalar one makes the reference elementwise.
    struct Lowered {
        scan::ActualArgument* e;
        Record* v;
        int in_place_type;  // an OPTIONAL dummy's type, passed by its address
    };
    std::vector<Lowered> lowered;
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        Record* v = nullptr;
        int in_place_type = 0;
        if (real_kind && !e->value) {
            v = intrinsic_integer_constant(t::kI4, 0);
        } else if (real_kind && (v = optional_scalar_in_place(e, &in_place_type))) {
            // An OPTIONAL dummy goes by its own address, 0 when it is absent.
        } else {
            v = lower_intrinsic_argument(e, context);
            const int dummy = argument_dummy_type(e);
            if (il::is_complex_type(dummy)) v = complex_argument(v, dummy, context);
            else if (v->kind == fe3_kind::kComplexPair) lowering_error(intrinsic_error::kComplexArgument);
        }
        lowered.push_back({e, v, in_place_type});
    }
    for (auto [e, v, in_place_type] : lowered) {
        const int position = static_cast<int>(values.size()) + 1;
        const int dummy = argument_dummy_type(e);
        if (code == 38 || code == 39) v = convert(v, result, context);
        if (code == 236 || code == 729) {
            const int want = code == 236 ? t::kI4 : t::kI8;
            if (dummy != want) v = convert(v, want, context);
        }
        if (in(code, 45, 48)) {
            if (small_integer(dummy) && small_integer(result)) v = convert(v, t::kI4, context);
            else if (dummy != result) v = convert(v, result, context);
        }
        if ((in(code, 99, 101) || code == 40 || in(code, 228, 234) || code == 377 || in(code, 458, 460) ||
             in(code, 498, 500)) && dummy != result)
            v = convert(v, result, context);
        if (position == 2) {
            if (in(code, 280, 282)) nearest_type = dummy;
            if (in(code, 269, 276) && dummy == t::kI8) v = narrowed_exponent(v);
            if ((in(code, 213, 220) || in(code, 269, 276) || in(code, 191, 206) || in(code, 420, 422) ||
                 in(code, 736, 739) || in(code, 985, 992)) && dummy != t::kI4)
                v = convert(v, t::kI4, context);
        }
        if (position == 3) {
            if (in(code, 213, 220) && dummy != t::kI4) v = convert(v, t::kI4, context);
            if (!lowering_state().managed_target && merge_code(code) && dummy != t::kL4)
                v = convert(v, t::kL4, context);
        }
        values.push_back(v);
        types.push_back(in_place_type ? in_place_type : value_type_of(v));
        if (real_kind && position == 1 && !e->next) {
            values.push_back(intrinsic_integer_constant(t::kI4, 0));
            types.push_back(t::kI4);
            break;
        }
    }
    // Added arguments.
    if (real_kind) {
        const int p = values.size() > 0 ? types[0] : t::kI4;
        const int q = values.size() > 1 ? types[1] : t::kI4;
        values.push_back(intrinsic_integer_constant(t::kI4, integer_kind_code(p)));
        values.push_back(intrinsic_integer_constant(t::kI4, integer_kind_code(q)));
        types.push_back(t::kI4);
        types.push_back(t::kI4);
    } else if (in(code, 213, 216) && values.size() == 2) {
        static constexpr int kSizes[] = {8, 16, 32, 64};
        values.push_back(intrinsic_integer_constant(t::kI4, kSizes[code - 213]));
        types.push_back(t::kI4);
    } else if (in(code, 280, 282)) {
        const LoweringState& s = lowering_state();
        values.push_back(intrinsic_integer_constant(s.address_type, nearest_type));
        types.push_back(s.address_type);
    }
    il::Aad* list = helper_argument_list(values.data(), static_cast<int>(values.size()), 0);
    auto* item = static_cast<il::Aae*>(list->words[0]);
    for (std::size_t i = 0; item; item = static_cast<il::Aae*>(item->link), ++i)
        item->type = static_cast<std::uint8_t>(types[i]);

    // DIM of INTEGER(1) and INTEGER(2) results calls the INTEGER(4) entry.
    const bool narrow_dim = in(code, 45, 48) && small_integer(result);
    Record* routine = narrow_dim                       ? front::note_helper_routine(code, t::kI4)
                      : code != intrinsic_code_of(r) ? front::note_helper_routine(code, result)
                                                     : static_cast<Record*>(r.callee);
    check_intrinsic_entry(r, routine);
    Record* value = nullptr;
    if (narrow_dim) new_node_of_kind(&value, context.vector ? il::kind::kVtd : il::kind::kStd, t::kI4);
    else value = make_intrinsic_value_node(r, context);
    IlTemplate call{};
    call.opcode = static_cast<std::uint16_t>(context.vector ? opc::kVcalli : opc::kCalli);
    call.type = static_cast<std::uint8_t>(narrow_dim ? t::kI4 : result);
    call.operand[0] = value;
    call.operand[1] = routine;
    call.operand[2] = list;
    emit_il(call);
    if (value->kind == il::kind::kCtd) {
        auto* c = static_cast<il::Ctd*>(value);
        return new_complex_pair(result, nullptr, c->first, c->second);
    }
    if (value->kind == il::kind::kVct) {
        auto* c = static_cast<il::Vtd*>(value);
        return new_complex_pair(result, nullptr, c->words[0], c->words[2]);
    }
    if (narrow_dim) return convert(value, result, context);
    return value;
}

}  // namespace rzq::lower
