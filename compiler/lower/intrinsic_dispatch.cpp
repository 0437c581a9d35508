// Intrinsic procedure dispatch: the expansion mode of the reference and the
// class of its code choose the inline form or the call of its entry.
#include <array>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/data_designators.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/value_descriptors.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_character.h"
#include "lower/intrinsic_lowering.h"
#include "lower/loop_parameters.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace ic = intrinsic_class;

struct ClassRange {
    std::uint16_t first, last;
    std::uint8_t klass;
};

// Codes and classes (ranges of one class).
constexpr ClassRange kClassRanges[] = {
    {1, 24, ic::kNumeric}, {25, 27, ic::kLibrary}, {28, 37, ic::kNumeric}, {38, 39, ic::kRemainder},
    {40, 40, ic::kLibrary}, {41, 44, ic::kNumeric}, {45, 48, ic::kLibrary}, {49, 71, ic::kNumeric},
    {72, 159, ic::kLibrary}, {161, 165, ic::kCharacterCode}, {166, 169, ic::kCharacterFunction},
    {173, 173, ic::kCharacterFunction}, {175, 183, ic::kCharacterFunction}, {184, 185, ic::kInquiry},
    {186, 190, ic::kBitLogical}, {191, 191, ic::kShift}, {193, 194, ic::kShift}, {195, 195, ic::kBitSetClear},
    {197, 199, ic::kBitSetClear}, {201, 206, ic::kBitSetClear}, {207, 220, ic::kLibrary},
    {221, 221, ic::kInquiry}, {222, 234, ic::kLibrary}, {235, 235, ic::kKindLogical},
    {236, 237, ic::kKindSelection}, {238, 238, ic::kKindLogical}, {239, 240, ic::kInquiry},
    {241, 252, ic::kLibrary}, {256, 256, ic::kAssociated}, {257, 282, ic::kLibrary},
    {284, 284, ic::kNumericInquiry}, {287, 291, ic::kNumericInquiry}, {377, 377, ic::kLibrary},
    {420, 420, ic::kShift}, {421, 422, ic::kBitSetClear}, {431, 460, ic::kLibrary}, {471, 500, ic::kLibrary},
    {601, 601, ic::kInquiry}, {602, 613, ic::kBitLogical}, {716, 719, ic::kCharacterFunction},
    {720, 728, ic::kLibrary}, {729, 730, ic::kKindSelection}, {731, 731, ic::kLibrary},
    {732, 735, ic::kCharacterFunction}, {736, 739, ic::kBitSetClear}, {740, 740, ic::kAssociated},
    {741, 742, ic::kLibrary}, {800, 800, ic::kCharacterCode}, {801, 802, ic::kCharacterFunction},
    {803, 804, ic::kStringValued}, {810, 811, ic::kBounds}, {812, 812, ic::kSize}, {813, 813, ic::kBounds},
    {814, 816, ic::kNumericInquiry}, {820, 838, ic::kArray}, {839, 841, ic::kCharacterFunction},
    {842, 852, ic::kArray}, {863, 863, ic::kService}, {872, 872, ic::kCharacterFunction},
    {876, 878, ic::kService}, {882, 882, ic::kStringValued}, {902, 903, ic::kArray},
    {904, 904, ic::kNumericInquiry}, {906, 906, ic::kNumericInquiry}, {980, 984, ic::kBitLogical},
    {985, 992, ic::kLibrary}, {1009, 1010, ic::kManagedString},
};

constexpr int kCodeCount = 1019;

constexpr std::array<std::uint16_t, kCodeCount> make_class_table() {
    std::array<std::uint16_t, kCodeCount> t{};
    for (const ClassRange& r : kClassRanges)
        for (int c = r.first; c <= r.last; ++c) t[static_cast<std::size_t>(c)] = r.klass;
    // Codes of the ranges that name no entry of their class.
    t[160] = 0;
    t[270] = t[271] = ic::kLibrary;
    return t;
}

constexpr std::array<std::uint16_t, kCodeCount> intrinsic_class_table = make_class_table();

bool is_mode(const scan::ProcedureReference& r, std::uint16_t bit) { return (r.flags & bit) != 0; }

Record* value_of(const scan::ActualArgument* item) { return static_cast<Record*>(item->value); }

// A scalar named constant (a PARAMETER that is not an array).
bool scalar_named_constant(const Record* value) {
    if (!value || value->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const Var*>(value);
    return (v->flags2 & scan::kVar2NamedConstant) && !(v->shape_flags & scan::kShapeArray);
}

bool optional_dummy(const Record* value) {
    if (!value || value->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const Var*>(value);
    return (v->flags1 & scan::kVar1Dummy) && (v->flags2 & scan::kVar2Optional);
}

int item_count(const scan::ProcedureReference& r) { return r.arguments ? r.arguments->count : 0; }

// A DIT procedure becomes the IND record of its code and type code.
void bind_helper_routine(scan::ProcedureReference& r) {
    auto* callee = static_cast<Record*>(r.callee);
    if (callee && callee->kind == sema::kDitKind) {
        auto* dit = static_cast<sema::InternalFunction*>(r.callee);
        r.callee = front::note_helper_routine(dit->code, dit->type);
    }
}

[[noreturn]] void not_built() { lowering_error(fe3_error::kNotBuilt); }

const driver::OptionBlock* options() { return driver::g_context ? driver::ctx().current_options : nullptr; }

constexpr int kMergeCode = 241;  // MERGE's intrinsic code

}  // namespace

int intrinsic_class_of(int code) {
    if (code < 0 || code >= kCodeCount) return ic::kNone;
    return intrinsic_class_table[static_cast<std::size_t>(code)];
}


Record* lower_intrinsic_reference(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length,
                                  int* out_flag, int form) {
    if (const int t = intrinsic_result_type(r);
        r.intrinsic_code == kMergeCode && (t == il::type::kChar || t == il::type::kNchar || t == il::type::kStruct))
        return lower_merge_call(r, context, out_length);
    if (is_mode(r, sema::kDfrInlineOperation)) return lower_intrinsic_inline(r, context, form);
    if (is_mode(r, sema::kDfrRuntimeRoutine)) return lower_intrinsic_call(r, context, out_length, out_flag);
    if (is_mode(r, sema::kDfrInlineExpansion)) return choose_intrinsic_form(r, context, out_length, out_flag, form);
    return nullptr;
}

Record* choose_intrinsic_form(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length,
                              int* out_flag, int form) {
    const int code = intrinsic_code_of(r);
    const int klass = intrinsic_class_of(code);
    if (klass == ic::kKindSelection) return lower_intrinsic_call(r, context, out_length, out_flag);
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        if (klass == ic::kAssociated && e->position == 1) {
            if (e->next) return lower_intrinsic_call(r, context, out_length, out_flag);
            return lower_intrinsic_inline(r, context, form);
        }
        if (e->position != 2) continue;
        const Record* value = value_of(e);
        const bool constant = value && value->kind == il::kind::kCnt;
        if (klass == ic::kShift && constant) return lower_intrinsic_inline(r, context, form);
        if (klass == ic::kBitSetClear) {
            if (inline_bit_set_clear_allowed(r)) return lower_ibset_ibclr_inline(r, context);
            if (constant) return lower_intrinsic_inline(r, context, form);
        }
        if (scalar_named_constant(value)) return lower_intrinsic_inline(r, context, form);
        return lower_intrinsic_call(r, context, out_length, out_flag);
    }
    return nullptr;
}

bool inline_bit_set_clear_allowed(const scan::ProcedureReference& r) {
    const LoweringState& s = lowering_state();
    const int code = intrinsic_code_of(r);
    const driver::OptionBlock* o = options();
    const bool debug_output = o && o->debug_info_level != 0;
    return !s.optimize_none && !s.check_mode && !debug_output && (code == 197 || code == 201);
}

Record* lower_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context, int) {
    const LoweringState& s = lowering_state();
    const int code = intrinsic_code_of(r);
    const int klass = intrinsic_class_of(code);
    if (s.managed_target) not_built();
    if (needs_optional_argument_form(r, code)) return lower_intrinsic_with_optional_arguments(r, context);
    // A library function semantic analysis marked inline is called.
    if (klass == ic::kLibrary || klass == ic::kCharacterFunction || klass == ic::kStringValued)
        return lower_intrinsic_call(r, context, nullptr, nullptr);
    // AMOD and DMOD: the library's exact remainder.
    if (klass == ic::kRemainder) {
        bind_helper_routine(r);
        return lower_intrinsic_library_call(r, context);
    }
    switch (klass) {
        case ic::kNumeric: case ic::kRemainder:
            return lower_numeric_intrinsic_inline(r, context);
        case ic::kCharacterCode:
            return lower_character_code_intrinsic(r, context);
        case ic::kBitLogical: case ic::kBitSetClear: case ic::kShift:
            return lower_bit_intrinsic_inline(r, context);
        case ic::kInquiry: case ic::kAssociated:
            return lower_inquiry_intrinsic_inline(r);
        case ic::kKindLogical: case ic::kKindSelection:
            return lower_kind_intrinsic_inline(r, context);
        case ic::kNumericInquiry:
            return lower_numeric_inquiry_constant(r);
        case ic::kBounds: case ic::kSize:
            return lower_bounds_inquiry(r);
        default:
            lowering_error(intrinsic_error::kClass);
    }
}

Record* lower_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length, int*) {
    bind_helper_routine(r);
    const int code = intrinsic_code_of(r);
    // RND and RRAND read no argument: they get one INTEGER(4) zero.
    if (code == 876 || code == 877) not_built();
    const int klass = intrinsic_class_of(code);
    if (needs_optional_argument_form(r, code)) return lower_intrinsic_with_optional_arguments(r, context);
    switch (klass) {
        case ic::kLibrary: case ic::kBitSetClear: case ic::kShift: case ic::kKindSelection: case ic::kService:
            return lower_intrinsic_library_call(r, context);
        case ic::kCharacterCode:
            // ACHAR's code lies among the run-time forms, but it has no entry.
            return lower_character_code_intrinsic(r, context);
        case ic::kCharacterFunction:
            return lower_character_intrinsic_call(r, context);
        case ic::kStringValued:
            return lower_string_result_call(r, out_length);
        case ic::kNumericInquiry:
            if (numeric_inquiry_constant_code(code)) return lower_numeric_inquiry_constant(r);
            return lower_malloc_call(r);
        case ic::kBounds: case ic::kSize:
            return lower_bounds_inquiry(r);
        case ic::kArray:
            return lower_array_intrinsic_call(r, context);
        case ic::kAssociated:
            return lower_associated_target(r);
        default:
            lowering_error(intrinsic_error::kClass);
    }
}

namespace {

// The derived type of an array function's result when its values own
// storage through allocatable components; null for another result.
const scan::DerivedTypeDef* owning_result_type(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (!d || d->type != il::type::kStruct) return nullptr;
    const void* derived = d->derived_type ? d->derived_type : r.derived_type;
    if (const scan::ActualArgument* array = argument_at(r, 1); !derived && array) derived = argument_derived_type(array);
    const auto* t = static_cast<const scan::DerivedTypeDef*>(derived);
    return t && (t->type_flags & scan::kTypeFlagAllocatableComponent) ? t : nullptr;
}

// The entry copied the elements' bytes, which name the arguments' storage:
// each element takes copies of its own, released after the statement.
void own_result_elements(const ArrayTemporary& area, const scan::DerivedTypeDef* derived) {
    Var* v = area.variable;
    const front::Ard* ard = v ? front::array_of(v) : nullptr;
    if (!ard || !ard->szd || ard->rank < 1) lowering_error(fe3_error::kOperandForm);
    Record* count = emit_extent_product(ard->szd->extents, ard->rank, 1);
    if (area.descriptor)
        emit_il_store(0, descriptor_word(area.descriptor, rzv::storage::word_element_count), count, nullptr);
    give_structure_type(v, derived);
    Record* at = operand_address(array_temporary_operand(area));
    copy_allocatable_components(v, at, at, count);
    // Storage of the most elements (PACK's) that the entry filled in part:
    // the release goes over all of it, so the rest name no storage.
    const std::int64_t element = front::element_length(v);
    if (!entity_descriptor(v) && element > 0) {
        const std::int64_t whole = front::storage_length(v) / element;
        if (count->kind != il::kind::kCnt || front::integer_value(static_cast<const il::Cnt*>(count)) != whole) {
            Var* rest = new_address_temporary();
            emit_il_move(0, rest, at);
            add_to(rest, emit_index_op(opc::kMult, count, address_constant(element)));
            nullify_allocatable_components(v, rest, emit_index_op(opc::kSub, address_constant(whole), count));
        }
    }
    queue_component_release(v);
}

}  // namespace

ArrayTemporary array_intrinsic_result(scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if ((r.flags & sema::kDfrElementalArrayResult) || !d || d->kind != sema::kDcoKind || !d->shape) return {};
    const int klass = intrinsic_class_of(intrinsic_code_of(r));
    if (klass != ic::kArray && klass != ic::kBounds) return {};
    LoweringState& s = lowering_state();
    if (s.managed_target) not_built();
    bind_helper_routine(r);
    // Inside an open array region the call runs once, before the region.
    RegionRecord* region = current_region();
    Gen* remembered = region && region->open && region->marker ? s.insertion_point : nullptr;
    // A constructor among the arguments: the whole call is lowered before
    // the region, in blocks of its own.
    BeforeRegion before;
    // The code that builds a constructor spans blocks, which the splice of
    // an open region's code cannot move.
    const scan::DerivedTypeDef* owning = owning_result_type(r);
    if (remembered && (constructor_actual_loops(r) || owning)) {
        if (!open_before_region(before)) lowering_error(fe3_error::kNotBuilt);
        remembered = nullptr;
    }
    const StandInArguments stand_ins(r);
    ArrayTemporary result;
    if (klass == ic::kBounds) result.variable = lower_bounds_array(r);
    else if (inline_matmul_chosen(r)) result = lower_inline_matmul(r);
    else if (inline_reshape_chosen(r)) result = lower_inline_reshape(r);
    else result = lower_array_intrinsic_array_call(r);
    // TRANSFER's result took its copies as it was called.
    if (owning && intrinsic_code_of(r) != 820) own_result_elements(result, owning);
    if (remembered) splice_region_code(remembered, 1);
    if (before_region_open(before)) {
        // The result's address and shape are read inside the region, blocks later.
        if (result.address) materialize_operand(&result.address, 0);
        if (result.shape)
            result.shape = reinterpret_cast<front::Szd*>(materialize_shape(reinterpret_cast<Record*>(result.shape), 0));
        if (result.strides)
            result.strides =
                reinterpret_cast<front::Sfd*>(materialize_operand_list(reinterpret_cast<Record*>(result.strides), 0));
        close_before_region(before);
    }
    return result;
}

bool has_optional_dummy_argument(const scan::ActualArgument* item, int mode) {
    for (; item; item = item->next) {
        if (optional_dummy(value_of(item)) || absent_element_presence(item)) return true;
        if (mode == 0) return false;
    }
    return false;
}

int needs_optional_argument_form(const scan::ProcedureReference& r, int code) {
    const int n = item_count(r);
    if (code >= 18 && code <= 20)
        return n == 2 && lowering_state().language_level != '6' && has_optional_dummy_argument(argument_at(r, 2), 0);
    if ((code >= 51 && code <= 64) || code == 368 || code == 371) {
        const scan::ActualArgument* third = argument_at(r, 3);
        return third && has_optional_dummy_argument(third, 1);
    }
    const bool search = code == 166 || code == 173 || code == 175 || code == 716 || code == 718 || code == 719;
    if (search || (code >= 213 && code <= 216)) {
        if (n != 3 || !has_optional_dummy_argument(argument_at(r, 3), 0)) return 0;
        if (search && (r.flags & sema::kDfrElementalArrayResult)) {
            const auto* a = argument_at(r, 1);
            const auto* b = argument_at(r, 2);
            auto shaped = [](const scan::ActualArgument* e) {
                return e && e->descriptor && static_cast<const Dco*>(e->descriptor)->shape;
            };
            if (!shaped(a) && !shaped(b)) return 0;
        }
        return 1;
    }
    return 0;
}

}  // namespace rzq::lower
