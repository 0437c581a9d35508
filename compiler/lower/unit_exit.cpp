// A unit's exit block: the function result or the return code, and the
// RETURN; a main program's exit holds nothing beyond its markers.
#include "driver/base/context.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "lower/allocation.h"
#include "lower/call_checks.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "front/const/temporaries.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kBlockExit = 0x40;

bool has_alternate_return(const front::Der* list) {
    for (const front::Der* d = list; d; d = d->next)
        if (!d->object) return true;
    return false;
}

bool is_integer_or_logical_or_real(int type) {
    return (type >= il::type::kI1 && type <= il::type::kR16) || type == il::type::kL1 || type == il::type::kL2 ||
           type == il::type::kL4 || type == il::type::kL8;
}

constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;

bool is_character(int type) { return type == il::type::kChar || type == il::type::kNchar; }

// The words of a word record (a descriptor) in bytes.
std::int64_t record_bytes(const Var* record) {
    std::int64_t n = 0;
    while (front::word_record_component(record, static_cast<int>(n) + 1)) ++n;
    return n * lowering_state().address_size;
}

// A pointer or allocatable result is its descriptor; a CHARACTER length
// not constant is the hidden length the caller computed and passed.
void emit_descriptor_result(Var* r) {
    Var* descriptor = r->companion;
    if (!descriptor) lowering_error(fe3_error::kOperandForm);
    if (is_character(r->type)) {
        const Record* length = r->descriptor ? r->descriptor->size : nullptr;
        if (!length || (length->kind != il::kind::kCnt && length != lowering_unit()->result_length))
            lowering_error(fe3_error::kNotBuilt);
    }
    // Its words go to the caller's descriptor, whose address the prologue read.
    Var* address = lowering_unit()->result_address;
    if (!address) lowering_error(fe3_error::kOperandForm);
    Var* to = descriptor_view(address);
    const std::int64_t words = record_bytes(descriptor) / lowering_state().address_size;
    for (int w = 0; w < words; ++w)
        emit_il_store(0, descriptor_word(to, w), load_descriptor_word(descriptor, static_cast<std::uint32_t>(w)), nullptr);
}

// The function result (the rules by the result's form).
void emit_result(Var* r) {
    if (r->flags2 & kPointerOrAllocatable) {
        emit_descriptor_result(r);
        return;
    }
    const bool array = (r->shape_flags & scan::kShapeArray) != 0;
    const Record* length = is_character(r->type) && r->descriptor ? r->descriptor->size : nullptr;
    // An assumed length is the hidden length the prologue read.
    const bool variable_length = length && length->kind == il::kind::kVar && length != lowering_unit()->result_length &&
                                 !is_assumed_length(r);
    if (array || variable_length) {
        // The caller's area already holds the elements.
        if (array && (constant_bound_result(r) || adjustable_result(r, lowering_unit()))) return;
        // Results of run-time shape or length are dynamic objects of the
        // entry, returned through a record of their bounds.
        lowering_error(fe3_error::kNotBuilt);
    }
    if (Var* view = result_copy_out_view(r)) {
        // Kept with the results it shares storage with: copied to the caller's.
        auto* from = static_cast<ComplexPair*>(lower_expression(r, nullptr, nullptr, nullptr, 0));
        auto* to = static_cast<ComplexPair*>(lower_expression(view, nullptr, nullptr, nullptr, 0));
        if (!from || from->kind != fe3_kind::kComplexPair || !to || to->kind != fe3_kind::kComplexPair)
            lowering_error(fe3_error::kOperandForm);
        emit_il_move(0, to->real, from->real);
        emit_il_move(0, to->imaginary, from->imaginary);
        return;
    }
    if (is_character(r->type) || result_in_callers_storage(r)) return;  // the caller owns the storage
    if (!is_integer_or_logical_or_real(r->type)) lowering_error(fe3_error::kNotBuilt);
    emit_single_operand(r, ctl_opc::kPutdfv);
}

void emit_result_or_code(Var* result) {
    LoweringState& s = lowering_state();
    if (result) emit_result(result);
    else if (s.alt_return_temp) emit_single_operand(s.alt_return_temp, ctl_opc::kSetrc);
    else if (needs_return_code()) emit_single_operand(address_zero(), ctl_opc::kSetrc);
    emit_return();
}

}  // namespace

Gen* emit_single_operand(Record* operand, int opcode) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    if (opcode == ctl_opc::kSetrc) t.type = lowering_state().address_type;
    t.operand[1] = operand;
    return static_cast<Gen*>(emit_il(t));
}

Gen* emit_return() {
    IlTemplate t{};
    t.opcode = opc::kReturn;
    return static_cast<Gen*>(emit_il(t));
}

int needs_return_code() {
    Pud* unit = lowering_unit();
    if (!unit) return 0;
    if (!lowering_state().managed_target && unit->unit_kind != 4 && unit->unit_kind != 8) return 1;
    if (has_alternate_return(unit->dummy_list)) return 1;
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link))
        if (has_alternate_return(e->dummies)) return 1;
    return 0;
}

Gen* emit_program_stop() {
    LoweringState& s = lowering_state();
    const int fields = s.addr64 ? 6 : 5;
    il::Esd* list = make_esd(lowering_unit(), fields, 1);
    il::EsdEntry* e = list->entries();
    auto immediate = [](il::EsdEntry& entry, std::uint8_t type, std::int64_t value) {
        entry.kind = il::esd_entry::kImmediate;
        entry.bytes[0] = type;
        entry.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(value)));
    };
    immediate(e[0], 5, 1);
    immediate(e[1], 5, 0);
    immediate(e[2], 5, 0);
    immediate(e[3], 5, 0);
    int k = 4;
    if (s.addr64) immediate(e[k++], il::type::kI4, 0);
    immediate(e[k], s.address_type, s.current_position);
    IlTemplate t{};
    t.opcode = ctl_opc::kStop;
    t.operand[1] = front::note_service_routine(service::kStop, 3);
    t.operand[2] = list;
    return static_cast<Gen*>(emit_il(t));
}

void fe3_lower_unit_exit() {
    LoweringState& s = lowering_state();
    Pud* unit = lowering_unit();
    s.current_statement = nullptr;
    emit_statement_sid(s.end_line ? static_cast<const void*>(s.end_line) : s.statement_line_record);
    if (unit) {
        // The hooks may have started blocks: the exit mark goes with the last.
        Oud* exit = unit->exit_block;
        if (exit && exit != s.current_block) {
            exit->flags &= ~kBlockExit;
            s.current_block->flags |= kBlockExit;
        }
        unit->exit_block = s.current_block;
        emit_local_allocatable_release();
        emit_automatic_pointer_release();
        if (unit->unit_kind == 1) {
            if (s.managed_target) emit_return();
        } else {
            emit_result_or_code(unit->result);
        }
        // Each ENTRY's exit block follows, with its own result or code.
        for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) {
            if (!e->entry_label) lowering_error(fe3_error::kOperandForm);
            start_labelled_block(e->entry_label, s.end_line ? static_cast<const void*>(s.end_line)
                                                            : s.statement_line_record);
            e->entry_label->flags |= kBlockExit;
            e->return_block = e->entry_label;
            if (s.openmp) omp_entry_exit(unit);
            emit_local_allocatable_release();
            emit_automatic_pointer_release();
            emit_result_or_code(e->result);
        }
    }
    forget_automatic_pointers();
    ensure_block_efu();
}

}  // namespace rzq::lower
