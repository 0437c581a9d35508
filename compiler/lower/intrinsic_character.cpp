// Calls of the character intrinsics of the run-time library: each string
// by address with its length passed by value behind the other arguments;
// REPEAT and TRIM through one parameter block that receives the result.
#include "lower/intrinsic_character.h"

#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "lower/array_temporaries.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/call_services.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/parameter_lists.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr std::uint8_t kEsdReference = il::esd_entry::kReference, kEsdValue = il::esd_entry::kValue;
constexpr std::int64_t kFoldedRepeatLimit = 1000;  // REPEAT folds its length below this
constexpr int kIndexOptionalEntry = 920, kIndexOptionalEntry8 = 731;  // f_indexo, f_indxoj
constexpr int kMergeDerivedEntry = 839, kMergeCharacterEntry = 840, kMergeNationalEntry = 841;  // f_mrgdv, f_mrgch, f_mrgnc

bool in(int code, int first, int last) { return code >= first && code <= last; }
bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }

// INDEX, SCAN and VERIFY (with BACK).
bool is_search(int code) {
    return code == 166 || code == 168 || code == 173 || code == 175 || code == 716 || code == 718 || code == 719;
}
bool is_scan_verify(int code) { return code == 173 || code == 175 || code == 718 || code == 719; }
// One hidden length: LEN_TRIM, ADJUSTL, ADJUSTR, SYSTEM.
bool has_one_length(int code) { return code == 169 || code == 717 || code == 801 || code == 802 || code == 872; }
bool is_adjust(int code) { return code == 801 || code == 802; }

std::int64_t value_of(const Record* constant) { return front::integer_value(static_cast<const Cnt*>(constant)); }

Cnt* address_sized(std::int64_t v) { return integer_constant(lowering_state().address_type, v); }

// A CHARACTER temporary of the constant length and its whole operand, of
// the given length operand.
il::Lgs* character_temporary(std::int64_t n, Record* length) {
    Var* buffer = nullptr;
    front::make_temporary(&buffer, t::kChar, 0, 1, address_sized(n), front::kVarRecordSize, 0);
    il::Lgs* whole = nullptr;
    make_operand(&whole, il::kind::kAxd, buffer);
    whole->flags |= operand_flag::kHasLength;
    whole->fourth.operand = length;
    return whole;
}

// The result's storage: a temporary of the constant size, or storage
// allocated for the statement (a size known only at run time, or one too
// large for a temporary of its own); its whole operand of the length.
il::Lgs* result_storage(Record* size, Record* length, bool allocated) {
    if (!allocated && is_cnt(size)) return character_temporary(value_of(size), length);
    Record* address = nullptr;
    Var* storage = make_allocated_temporary(get_type_record(t::kChar, size, 1), 0, &address);
    il::Lgs* whole = nullptr;
    make_operand(&whole, il::kind::kExd, storage);
    whole->second = address;
    whole->flags |= operand_flag::kHasLength;
    whole->fourth.operand = length;
    return whole;
}

// The length of a lowered CHARACTER argument.
Record* length_of(const Record* value) {
    if (!value || !il::is_lgs_kind(value->kind)) lowering_error(fe3_error::kNotBuilt);
    return operand_length(value);
}

Record* convert(Record* value, int type) { return convert_operand(value, type, 0, 0, nullptr, nullptr, nullptr); }


using Argument = EntryArgument;
il::Aad* argument_list(const std::vector<Argument>& arguments, const std::vector<Record*>& lengths) {
    il::Aad* list = entry_argument_list(arguments);
    if (!lengths.empty()) list->words[2] = hidden_length_list(lengths);
    return list;
}

void add_block_entry(std::vector<il::EsdEntry>& entries, std::uint8_t kind, Record* operand,
                     std::uint8_t use = kUseRead) {
    il::EsdEntry e{};
    e.kind = kind;
    e.bytes[1] = use;
    if (kind == kEsdValue) e.bytes[0] = operand->type;
    e.operand = operand;
    entries.push_back(e);
}



}  // namespace

Record* lower_character_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context) {
    const int code = intrinsic_code_of(r);
    // FE2 binds INDEX references to the entry that takes BACK (166); 167 is
    // the form passed as an actual argument only.
    if (code == 167) lowering_error(intrinsic_error::kCharacterCode);
    // The elementwise forms, MERGE and the managed forms are not lowered yet.
    if (context.vector || in(code, 839, 841) || lowering_state().managed_target) lowering_error(fe3_error::kNotBuilt);
    std::vector<Argument> arguments;
    std::vector<Record*> lengths;
    const std::size_t length_count = has_one_length(code) ? 1 : 2;
    Record* back_address = nullptr;  // a BACK that may be absent
    Record* back_presence = nullptr;
    int back_type = t::kL4;
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        if (e->position == 3 && is_search(code) && has_optional_dummy_argument(e, 0)) {
            back_address = possibly_absent_address(e, &back_presence);
            back_type = argument_dummy_type(e);
            arguments.push_back({back_address, true});
            continue;
        }
        Record* value = lower_intrinsic_argument(e, context);
        if (e->position <= static_cast<int>(length_count)) {
            lengths.push_back(length_of(value));
        } else if (e->position == 3 && is_search(code) && argument_dummy_type(e) != t::kL4) {
            // BACK is passed as LOGICAL(4).
            value = convert(value, t::kL4);
        }
        arguments.push_back({value, false});
    }
    if (lengths.size() != length_count) lowering_error(fe3_error::kNodeKind);
    if (is_search(code) && arguments.size() == 2) arguments.push_back({intrinsic_integer_constant(t::kI4, 0), false});
    auto* routine = static_cast<Record*>(r.callee);
    if (is_scan_verify(code) || back_address) {
        // BACK's presence word (its address when it may be absent) and its type code.
        arguments.push_back({back_address ? back_presence
                                          : intrinsic_integer_constant(lowering_state().addr64 ? t::kI8 : t::kI4, 1),
                             false});
        arguments.push_back({intrinsic_integer_constant(t::kI4, back_type), false});
        // INDEX reads such a BACK through its own entry.
        if (back_address && (code == 166 || code == 716))
            routine = front::note_helper_routine(code == 166 ? kIndexOptionalEntry : kIndexOptionalEntry8,
                                                 intrinsic_result_type(r));
    }
    Record* result = nullptr;
    il::Lgs* temporary = nullptr;
    if (is_adjust(code)) {
        // The result has the argument's length: a constant one gives a
        // temporary of that length; another needs run-time storage.
        Record* length = lengths[0];
        Var* result_length = new_address_temporary();
        emit_il_move(0, result_length, length);
        temporary = result_storage(length, length, false);
        arguments.insert(arguments.begin(), {{temporary, false}, {result_length, true}});
    } else {
        result = make_intrinsic_value_node(r, context);
    }
    il::Aad* list = argument_list(arguments, lengths);
    check_intrinsic_entry(r, routine);
    IlTemplate call{};
    call.opcode = static_cast<std::uint16_t>(temporary ? opc::kCalll : opc::kCalli);
    if (result) call.type = static_cast<std::uint8_t>(intrinsic_result_type(r));
    call.operand[0] = result;
    call.operand[1] = routine;
    call.operand[2] = list;
    emit_il(call);
    return temporary ? static_cast<Record*>(temporary) : result;
}

Record* lower_string_result_call(scan::ProcedureReference& r, Record** out_length) {
    const int code = intrinsic_code_of(r);
    if (code != 803 && code != 804 && code != 882) lowering_error(intrinsic_error::kClass);
    if (lowering_state().managed_target) lowering_error(fe3_error::kNotBuilt);
    IntrinsicContext scalar;
    scan::ActualArgument* string_item = argument_at(r, 1);
    if (!string_item) lowering_error(fe3_error::kNodeKind);
    Record* string = lower_intrinsic_argument(string_item, scalar);
    Record* string_length = length_of(string);
    const il::Ted* constant_type = constant_length_type_of(string_item, string);
    if (scalar.vector) lowering_error(fe3_error::kNotBuilt);
    const LoweringState& s = lowering_state();
    std::vector<il::EsdEntry> entries;
    il::Lgs* temporary = nullptr;
    if (code == 803) {
        scan::ActualArgument* count_item = argument_at(r, 2);
        if (!count_item) lowering_error(fe3_error::kNodeKind);
        Record* copies = lower_intrinsic_argument(count_item, scalar);
        if (value_type_of(copies) != s.address_type) copies = convert(copies, s.address_type);
        // A constant length below the limit has a temporary of its own;
        // a computed one needs run-time storage.
        const bool folded = constant_type && is_cnt(copies) && value_of(constant_type->size) < kFoldedRepeatLimit &&
                            value_of(copies) < kFoldedRepeatLimit;
        Record* length = nullptr;
        if (constant_type && is_cnt(copies)) {
            std::int64_t n = value_of(constant_type->size) * value_of(copies);
            length = address_sized(n < 0 ? 0 : n);
        } else {
            // LEN(STRING) * NCOPIES, no less than 0.
            Record* size = constant_type ? constant_type->size : string_length;
            Record* product = emit_il_operation(opc::kMult, 0, nullptr, size, copies);
            length = emit_il_operation(opc::kMax, 0, nullptr, product, address_sized(0));
        }
        temporary = result_storage(length, length, !folded);
        if (out_length) *out_length = length;
        add_block_entry(entries, kEsdReference, temporary, kUseBoth);
        add_block_entry(entries, kEsdValue, length);
        add_block_entry(entries, kEsdReference, string);
        add_block_entry(entries, kEsdReference, copies);
        add_block_entry(entries, kEsdValue, string_length);
    } else {
        // TRIM and CHARNB: the run time stores the length in L; the
        // temporary has STRING's length.
        Var* length = new_address_temporary();
        if (out_length) *out_length = length;
        temporary = result_storage(constant_type ? constant_type->size : string_length, length, false);
        add_block_entry(entries, kEsdReference, temporary, kUseBoth);
        add_block_entry(entries, kEsdReference, length, kUseBoth);
        add_block_entry(entries, kEsdReference, string);
        add_block_entry(entries, kEsdValue, string_length);
    }
    emit_block_call(r, entries);
    return temporary;
}

Record* lower_merge_call(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length) {
    const int type = intrinsic_result_type(r);
    const bool character = type == t::kChar || type == t::kNchar;
    // The elementwise form and the managed target are not built yet.
    if (context.vector || lowering_state().managed_target || (!character && type != t::kStruct))
        lowering_error(fe3_error::kNotBuilt);
    scan::ActualArgument* items[3] = {argument_at(r, 1), argument_at(r, 2), argument_at(r, 3)};
    if (!items[0] || !items[1] || !items[2]) lowering_error(fe3_error::kNodeKind);
    // A derived-type source is passed as its storage, not loaded.
    auto source = [&](scan::ActualArgument* item) {
        if (character) return lower_intrinsic_argument(item, context);
        std::uint8_t is_array = 0;
        Record* operand = lower_expression(static_cast<Record*>(item->value), nullptr, &is_array, nullptr, 0);
        if (!operand || is_array || !il::is_lgs_kind(operand->kind)) lowering_error(fe3_error::kNotBuilt);
        return operand;
    };
    Record* tsource = source(items[0]);
    Record* fsource = source(items[1]);
    Record* mask = lower_intrinsic_argument(items[2], context);
    if (context.vector) lowering_error(fe3_error::kNotBuilt);
    // MASK is read as LOGICAL(4) through its address.
    if (argument_dummy_type(items[2]) != t::kL4) mask = convert(mask, t::kL4);
    mask = value_in_storage(mask);
    Record* t_length = nullptr;
    Record* f_length = nullptr;
    il::Lgs* result = nullptr;
    if (character) {
        t_length = length_of(tsource);
        f_length = length_of(fsource);
        result = result_storage(t_length, t_length, !is_cnt(t_length));
        if (out_length) *out_length = t_length;
    } else {
        const auto* d = static_cast<const scan::DerivedTypeDef*>(r.derived_type);
        if (!d || !scan::has_laid_out_size(*d)) lowering_error(fe3_error::kNotBuilt);
        Var* v = nullptr;
        front::make_temporary(&v, t::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
        v->descriptor = d->type;
        if (d->type->alignment) v->alignment = static_cast<std::uint8_t>(d->type->alignment);
        make_operand(&result, il::kind::kAxd, v);
        result->type = t::kStruct;
        result->flags |= operand_flag::kHasLength | operand_flag::kAggregate;
        result->fourth.operand = address_sized(d->type->size_bytes);
        t_length = f_length = address_sized(d->type->size_bytes);
    }
    // f_mrgch (f_mrgnc) and f_mrgdv: the result, its length, both sources,
    // the mask and the sources' lengths.
    const int entry = character ? (type == t::kNchar ? kMergeNationalEntry : kMergeCharacterEntry) : kMergeDerivedEntry;
    il::Lbd* routine = front::note_service_routine(entry, 3);
    routine->type = static_cast<std::uint8_t>(type);
    r.callee = routine;
    const std::vector<Argument> arguments = {{result, false}, {character ? t_length : address_sized(0), true},
                                             {tsource, false}, {fsource, false}, {mask, false},
                                             {t_length, true}, {f_length, true}};
    check_intrinsic_entry(r, routine);
    IlTemplate call{};
    call.opcode = static_cast<std::uint16_t>(opc::kCalll);
    call.operand[1] = routine;
    call.operand[2] = entry_argument_list(arguments);
    emit_il(call);
    return result;
}

const il::Ted* constant_length_type_of(const scan::ActualArgument* argument, const Record* lowered_operand) {
    std::int64_t n = -1;
    if (lowered_operand && il::is_lgs_kind(lowered_operand->kind)) {
        const auto* l = static_cast<const il::Lgs*>(lowered_operand);
        if ((l->flags & operand_flag::kHasLength) && is_cnt(l->fourth.operand)) n = value_of(l->fourth.operand);
    }
    // A subscripted constant string or a variable of constant length.
    if (n < 0 && argument) {
        const std::int64_t declared = character_length_of_actual(static_cast<const Record*>(argument->value));
        if (declared > 0) n = declared;
    }
    if (n < 0) return nullptr;
    return get_type_record(t::kChar, address_sized(n), 1);
}

}  // namespace rzq::lower
