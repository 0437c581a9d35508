// Inline inquiry, kind and character-code intrinsics: LEN, BIT_SIZE, KIND,
// LOGICAL, the kind selectors of constants, CHAR, ACHAR, ICHAR and IACHAR.
#include "front/const/constant_nodes.h"
#include "front/const/intrinsic_eval.h"
#include "front/sema/intrinsic_references.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "lower/allocation.h"
#include "lower/array_constructors.h"
#include "lower/array_regions.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/call_services.h"
#include "lower/designators.h"
#include "lower/elemental_character_calls.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/function_results.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/result_shapes.h"
#include "lower/undefined_checks.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr int kConvOp = 43, kNeOp = 61;

// KIND by type code (0: none).
int kind_number(int type) {
    switch (type) {
        case t::kI1: case t::kL1: case t::kChar: case t::kP4: return 1;
        case t::kI2: case t::kL2: case t::kNchar: return 2;
        case t::kI4: case t::kR4: case t::kC8: case t::kL4: return 4;
        case t::kI8: case t::kR8: case t::kC16: case t::kL8: return 8;
        case t::kR16: case t::kC32: return 16;
        default: return 0;
    }
}



scan::ActualArgument* first_item(scan::ProcedureReference& r) {
    scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr;
    if (!e) lowering_error(fe3_error::kNodeKind);
    return e;
}

// An array variable or section, or a POINTER array function result, is
// allowed when only its element length is asked.
Record* lower_character_argument(Record* written, bool array_allowed = false) {
    // A constant is read from its storage.
    if (written && written->kind == il::kind::kCnt) static_cast<Cnt*>(written)->flags |= il::cnt_flag::kMemory;
    // A whole array component (`b%s`, of a POINTER or ALLOCATABLE one too)
    // is lowered with a request for its shape; its first element is read.
    const bool component = array_allowed && written && written->kind == kDseKind;
    const bool designator = array_allowed && (whole_variable(written) || is_section_actual(written) ||
                                              descriptor_array_reference(written) || component);
    std::uint8_t array = 0;
    LoweringRequest request{};
    // A section's elements have the length of its first.
    Record* v = array_allowed && is_section_actual(written)
                    ? lower_section_actual(written).first
                    : lower_expression(written, component ? &request : nullptr, &array, nullptr, 0);
    if (array && !designator) lowering_error(fe3_error::kNotBuilt);
    if (!v || !il::is_lgs_kind(v->kind)) lowering_error(fe3_error::kOperandForm);
    return v;
}

// The length of a user function's result (not a POINTER or ALLOCATABLE
// one), from its declaration: LEN does not call the function. Null for
// another argument.
Record* function_result_length(Record* value) {
    if (!value || value->kind != scan::kProcedureReferenceKind) return nullptr;
    const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(value);
    if (reference_call_form(f) != call_form::kUserFunction || descriptor_result(callee_result(f))) return nullptr;
    // Array actuals that call procedures, made once for the length to read,
    // where the length's constructor loops go.
    BeforeRegion early;
    const bool moved = result_length_builds_loops(callee_result(f)) && open_before_constructor_loops(early);
    pre_lower_called_array_actuals(f);
    if (moved) close_before_region(early);
    Record* length = character_result_length(f);
    forget_pre_lowered_actuals(f);
    return length;
}

// The argument position whose element length an array intrinsic's
// CHARACTER result has (TRANSFER: MOLD's; SPREAD, RESHAPE, TRANSPOSE, PACK,
// UNPACK, CSHIFT, EOSHIFT and MERGE: their first argument's); 0 for
// another function.
int length_giving_position(int code) {
    switch (code) {
        case 820:                                            // TRANSFER
        case 241:                                            // MERGE
        case 824: case 825: case 826: case 827:              // PACK, UNPACK, SPREAD, RESHAPE
        case 832: case 833: case 834:                        // CSHIFT, EOSHIFT, TRANSPOSE
            return result_element_position(code);
        default: return 0;
    }
}

// The element length of LEN's argument, the argument not evaluated where
// its form gives the length: ADJUSTL and ADJUSTR keep their argument's
// length, as the array intrinsics above keep one argument's, an array
// concatenation's is the sum of its operands', a user function's array
// result has its declared length, an elemental one's the length of its
// result on the first elements.
Record* argument_length(Record* value) {
    constexpr int kAdjustl = 801, kAdjustr = 802;
    if (Record* declared = declared_dummy_length(value)) return declared;
    // An assumed-length dummy array (an assumed-size one too, which has no
    // whole-array form): the hidden length its entry received.
    if (const Var* w = value ? whole_variable(value) : nullptr; w && specification_of(w))
        if (Var* length = assumed_length_of(w)) return length;
    if (value && value->kind == kDdyKind) {
        const auto* d = reinterpret_cast<const Ddy*>(value);
        if (d->op == sema::op::kConcat && d->descriptor && d->descriptor->shape) {
            const int type = lowering_state().address_type;
            auto widened = [type](Record* n) { return convert_operand(n, type, 0, 0, nullptr, nullptr, nullptr); };
            Record* left = widened(argument_length(static_cast<Record*>(const_cast<void*>(d->left))));
            Record* right = widened(argument_length(static_cast<Record*>(const_cast<void*>(d->right))));
            IlTemplate add{};
            add.opcode = opc::kAdd;
            add.type = static_cast<std::uint8_t>(type);
            add.operand[1] = left;
            add.operand[2] = right;
            return emit_il(add);
        }
    }
    if (value && value->kind == scan::kProcedureReferenceKind) {
        auto& f = *reinterpret_cast<scan::ProcedureReference*>(value);
        if (reference_call_form(f) == call_form::kIntrinsicFunction && f.arguments && f.arguments->first) {
            const int code = intrinsic_code_of(f);
            if (code == kAdjustl || code == kAdjustr) return argument_length(static_cast<Record*>(f.arguments->first->value));
            if (const int position = length_giving_position(code))
                if (const scan::ActualArgument* a = argument_at(f, position); a && a->value)
                    return argument_length(static_cast<Record*>(a->value));
        }
        const auto* d = static_cast<const sema::Dco*>(f.result);
        if (d && d->type == t::kChar && elemental_user_loop_reference(f)) return elemental_user_result_length(f);
    }
    if (value && value->kind == sema::kDadKind) return array_constructor_length(value);
    if (Record* length = function_result_length(value)) return length;
    // Lowering the reference would read the vector subscripts in a region of their own.
    if (lowering_state().lengths_from_bounds)
        if (Record* length = vector_subscripted_length(value)) return length;
    return operand_length(lower_character_argument(value, true));
}

Record* move_into_result(scan::ProcedureReference& r, const IntrinsicContext& context, Record* value) {
    return emit_il_move(context.vector ? 1 : 0, make_intrinsic_value_node(r, context), value);
}

// The address is not null, as the reference's LOGICAL result: a LOGICAL(4)
// comparison, converted for another kind as a relational's value is.
Record* address_is_set(scan::ProcedureReference& r, const IntrinsicContext& scalar, Record* address) {
    const LoweringState& s = lowering_state();
    const int result = intrinsic_result_type(r);
    IlTemplate ne{};
    ne.opcode = kNeOp;
    ne.operand[1] = address;
    ne.operand[2] = s.addr.zero ? s.addr.zero : intrinsic_integer_constant(s.address_type, 0);
    if (result == t::kL4) {
        ne.operand[0] = make_intrinsic_value_node(r, scalar);
        return emit_il(ne);
    }
    Record* test = nullptr;
    new_node_of_kind(&test, il::kind::kStd, t::kL4);
    ne.operand[0] = test;
    return move_into_result(r, scalar, convert_operand(emit_il(ne), result, 0, 0, nullptr, nullptr, nullptr));
}

}  // namespace

Record* fold_intrinsic_reference(scan::ProcedureReference& r, Record** length) {
    using front::CharacterFold;
    constexpr int kIachar = 161, kChar = 163, kIchar = 164, kLenTrim = 169, kAchar = 800, kAdjustl = 801,
                  kAdjustr = 802;
    constexpr int kLen = 184, kBitSize = 221;
    if (r.flags & sema::kDfrElementalArrayResult) return nullptr;
    const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr;
    const Record* value = e ? static_cast<const Record*>(e->value) : nullptr;
    const int code = intrinsic_code_of(r);
    // BIT_SIZE depends on its argument's type alone; LEN of a CHARACTER
    // constant or of a whole variable of constant length is that length.
    if (code == kBitSize && e) {
        const int type = argument_dummy_type(e);
        const int bits = bit_size_of(type);
        return bits > 0 && type == intrinsic_result_type(r) ? intrinsic_integer_constant(type, bits) : nullptr;
    }
    // A value standing for a dummy of a declared length is read as that
    // many characters, at run time.
    if (value && stands_for_declared_dummy(value)) return nullptr;
    if (code == kLen) {
        const Var* v = whole_variable(const_cast<Record*>(value));
        const bool character = (v && v->type == t::kChar) || (value && value->kind == il::kind::kCnt && value->type == t::kChar);
        const std::int64_t n = character ? character_length_of_actual(value) : 0;
        return n > 0 ? intrinsic_integer_constant(intrinsic_result_type(r), n) : nullptr;
    }
    if (!value || value->kind != il::kind::kCnt || value->type == t::kNchar) return nullptr;
    const auto* c = static_cast<const Cnt*>(value);
    const int result = intrinsic_result_type(r);
    const bool from_character = c->type == t::kChar;
    Cnt* folded = nullptr;
    switch (code) {
        case kChar:
            // A KIND argument other than the default is left to the run time.
            if (const Record* kind = e->next ? static_cast<const Record*>(e->next->value) : nullptr;
                kind && (kind->kind != il::kind::kCnt || front::integer_value(static_cast<const Cnt*>(kind)) != 1))
                return nullptr;
            folded = fold_character_scalar(CharacterFold::kAchar, c, 0);
            break;
        case kIachar: case kAchar:
            folded = fold_character_scalar(from_character ? CharacterFold::kIchar : CharacterFold::kAchar, c, result);
            break;
        case kIchar: folded = fold_character_scalar(CharacterFold::kIchar, c, result); break;
        case kLenTrim: folded = fold_character_scalar(CharacterFold::kLenTrim, c, result); break;
        case kAdjustl: folded = fold_character_scalar(CharacterFold::kAdjustl, c, 0); break;
        case kAdjustr: folded = fold_character_scalar(CharacterFold::kAdjustr, c, 0); break;
        default: return nullptr;
    }
    if (!folded) return nullptr;
    if (folded->type != t::kChar) return folded->type == result ? folded : nullptr;
    if (result != t::kChar) return nullptr;
    if (length) *length = intrinsic_integer_constant(lowering_state().address_type, folded->char_length());
    return lower_constant_operand(folded, t::kChar);
}

Record* lower_inquiry_intrinsic_inline(scan::ProcedureReference& r) {
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    IntrinsicContext scalar;
    switch (code) {
        case 184: {  // LEN
            scan::ActualArgument* e = first_item(r);
            if (argument_dummy_type(e) == t::kNchar) lowering_error(fe3_error::kNotBuilt);
            auto* value = static_cast<Record*>(e->value);
            Record* length = value && value->kind == il::kind::kVar ? entry_length_now(static_cast<Var*>(value)) : nullptr;
            if (!length) length = argument_length(value);
            return convert_operand(length, result, 1, 0, nullptr, nullptr, nullptr);
        }
        case 221: {  // BIT_SIZE
            const int type = argument_dummy_type(first_item(r));
            return move_into_result(r, scalar, intrinsic_integer_constant(type, bit_size_of(type)));
        }
        case 185:
            lowering_error(intrinsic_error::kCharacterCode);
        case 240: {  // PRESENT
            // The address the caller passed for the OPTIONAL dummy: zero when absent.
            auto* dummy = static_cast<Var*>(first_item(r)->value);
            // A POINTER or ALLOCATABLE dummy: the address of the caller's descriptor, in its slot.
            return address_is_set(r, scalar,
                                  is_storage_dummy(dummy) ? dummy_address_slot(dummy) : optional_argument_address(dummy));
        }
        case 239: case 256: case 740: {  // ALLOCATED, ASSOCIATED (LOGICAL(4) or (8)) with one argument
            // The descriptor's base address is not null.
            scan::ActualArgument* e = first_item(r);
            if (code != 239 && e->next && e->next->value) lowering_error(fe3_error::kNotBuilt);
            Var* descriptor = (code != 239 ? pointer_storage_object(static_cast<Record*>(e->value))
                                           : storage_object(static_cast<Record*>(e->value))).descriptor;
            if (!descriptor) lowering_error(fe3_error::kNotBuilt);
            return address_is_set(r, scalar, load_descriptor_word(descriptor, rzv::storage::word_base));
        }
        case 601: {  // LOC
            // The address of the argument's storage: a POINTER's or
            // ALLOCATABLE's target, a whole array's first element, a
            // procedure's entry, a constant's place in memory.
            auto* value = static_cast<Record*>(first_item(r)->value);
            Record* address = nullptr;
            if (value && (value->kind == il::kind::kErd || value->kind == il::kind::kPud)) {
                address = operand_address(value);
            } else if (Var* descriptor = storage_object(value).descriptor) {
                address = load_descriptor_word(descriptor, rzv::storage::word_base);
            } else {
                // A request, for an argument that has a shape: a section's
                // operand is its first element.
                LoweringRequest request{};
                std::uint8_t is_array = 0;
                Record* operand = target_operand(value, 1, request, is_array, true);
                address = operand_address(operand);
                // Storage whose address is taken may be reached through a pointee.
                Record* base = il::is_lgs_kind(operand->kind) ? static_cast<il::Lgs*>(operand)->base() : operand;
                if (base && base->kind == il::kind::kVar) static_cast<Var*>(base)->flags |= il::var_flag::kAdref;
            }
            return convert_operand(address, result, 1, 0, nullptr, nullptr, nullptr);
        }
        default:
            lowering_error(intrinsic_error::kInquiryCode);
    }
}

Record* lower_kind_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context) {
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    scan::ActualArgument* e = first_item(r);
    switch (code) {
        case 236: case 237: case 729: case 730: {
            // The first argument is the kind semantic analysis selected.
            Record* value = lower_intrinsic_argument(e, context);
            return move_into_result(r, context, convert_operand(value, result, 0, 0, nullptr, nullptr, nullptr));
        }
        case 235: {  // KIND
            // The argument's type, from its analysis: the argument is not
            // evaluated (an elemental reference to an array would need a region).
            int kind = kind_number(argument_dummy_type(e));
            if (kind == 0) {
                std::uint8_t array = 0;
                Record* value = lower_expression(static_cast<Record*>(e->value), nullptr, &array, nullptr, 0);
                kind = kind_number(value_type_of(value));
            }
            return move_into_result(r, context, intrinsic_integer_constant(result, kind));
        }
        case 238: {  // LOGICAL
            Record* value = lower_intrinsic_argument(e, context);
            return convert_operand(value, result, 1, context.vector ? 1 : 0, nullptr, nullptr, nullptr);
        }
        default:
            lowering_error(intrinsic_error::kClass);
    }
}

Record* lower_character_code_intrinsic(scan::ProcedureReference& r, IntrinsicContext& context) {
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    scan::ActualArgument* e = first_item(r);
    if (code == 162 || code == 165) lowering_error(intrinsic_error::kCharacterCode);
    // ACHAR and IACHAR told apart by the argument (the front end's table
    // gives ACHAR the code 161).
    const bool from_character = argument_dummy_type(e) == t::kChar;
    if (code == 163 || ((code == 800 || code == 161) && !from_character)) {  // CHAR, ACHAR
        Record* value = lower_intrinsic_argument(e, context);
        if (context.vector) lowering_error(fe3_error::kNotBuilt);
        const LoweringState& s = lowering_state();
        Cnt* one = s.addr.one ? s.addr.one : intrinsic_integer_constant(s.address_type, 1);
        Var* temporary = nullptr;
        front::make_temporary(&temporary, t::kChar, 0, 1, one, front::kVarRecordSize, 0);
        il::Lgs* whole = nullptr;
        make_operand(&whole, il::kind::kAxd, temporary);
        whole->flags |= operand_flag::kHasLength;
        whole->fourth.operand = one;
        IlTemplate c{};
        c.opcode = kConvOp;
        c.type = t::kChar;
        c.operand[0] = whole;
        c.operand[1] = value;
        c.operand[2] = get_type_record(t::kChar, one, 0);
        emit_il(c);
        return copy_operand(whole);
    }
    if (code == 164 || code == 161 || code == 800) {  // ICHAR, IACHAR
        // The character's value is read: under -Hu it must be defined.
        mark_output_item(static_cast<Record*>(e->value));
        Record* value = lower_character_argument(static_cast<Record*>(e->value));
        mark_output_item(nullptr);
        IlTemplate c{};
        c.opcode = static_cast<std::uint16_t>(context.vector ? kConvOp + opc::kVector : kConvOp);
        c.type = static_cast<std::uint8_t>(result);
        c.operand[0] = make_intrinsic_value_node(r, context);
        c.operand[1] = value;
        c.operand[2] = get_type_record(result, nullptr, 0);
        return emit_il(c);
    }
    lowering_error(intrinsic_error::kClass);
}

}  // namespace rzq::lower
