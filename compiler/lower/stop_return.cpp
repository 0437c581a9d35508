// STOP, PAUSE, RETURN and END.
#include <cstddef>

#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/scan/specification_items.h"
#include "front/sema/control_statements.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

constexpr int kStopCode = 32;
constexpr std::uint8_t kCodeKindNone = 1, kCodeKindCharacter = 32;

scan::StatementItem* current_item() {
    return reinterpret_cast<scan::StatementItem*>(lowering_state().current_statement);
}

// The END that directly follows a STOP or RETURN: it is not reached.
const scan::StatementItem* g_unreached_end = nullptr;

}  // namespace

void forget_unreached_end() { g_unreached_end = nullptr; }

bool transfers_control(int opcode) {
    switch (opcode) {
        case opc::kReturn: case opc::kGoto: case ctl_opc::kGoadr: case opc::kGotbl: case ctl_opc::kGoext:
        case ctl_opc::kStop:
            return true;
        default:
            return false;
    }
}

void cut_unreached_successors(scan::StatementItem* item) {
    scan::StatementItem* n = item->next;
    while (n && n->code != stmt::kEnd && !has_labels_before(n)) n = n->next;
    item->next = n;
    g_unreached_end = n && n->code == stmt::kEnd && !has_labels_before(n) ? n : nullptr;
}

namespace {

void set_immediate(il::EsdEntry& entry, std::uint8_t type, std::int64_t value) {
    entry.kind = il::esd_entry::kImmediate;
    entry.bytes[0] = type;
    entry.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(value)));
}

// The control block of rzv_xstp and rzv_xpau: code kind, text length, 0,
// statement id, [0 under 64-bit addressing,] line, [text].
il::Esd* stop_control_block(std::uint8_t code_kind, Cnt* text) {
    LoweringState& s = lowering_state();
    const int fields = (s.addr64 ? 6 : 5) + (text ? 1 : 0);
    il::Esd* list = make_esd(lowering_unit(), fields, 1);
    il::EsdEntry* e = list->entries();
    set_immediate(e[0], 5, code_kind);
    set_immediate(e[1], 5, text ? text->char_length() : 0);
    set_immediate(e[2], 5, 0);
    set_immediate(e[3], 5, s.statement_id & 0xff);
    int k = 4;
    if (s.addr64) set_immediate(e[k++], il::type::kI4, 0);
    set_immediate(e[k++], s.addr64 ? il::type::kI8 : il::type::kI4, s.current_position);
    if (text) {
        e[k].kind = 1;
        e[k].operand = text;
        text->flags |= il::cnt_flag::kMemory;
    }
    return list;
}

Var* alternate_return_temporary() {
    LoweringState& s = lowering_state();
    if (!s.alt_return_temp) front::make_temporary(&s.alt_return_temp, s.address_type, 0, 1, nullptr, front::kVarRecordSize, 0);
    return s.alt_return_temp;
}

// An END that follows an unconditional transfer in its block is not
// reached: its line marker is withdrawn.
bool end_reached(const scan::StatementItem* end) {
    LoweringState& s = lowering_state();
    Gen* at = s.insertion_point;
    const bool after_exit = end && end == g_unreached_end;
    g_unreached_end = nullptr;
    if (!at) return !after_exit;
    Gen* sid = at->opcode == opc::kSid ? at : nullptr;
    Gen* before = at;
    if (sid) {
        Record** p = sid->previous;
        before = p && p != &s.current_block->begin
                     ? reinterpret_cast<Gen*>(p)  // the link word leads the record
                     : nullptr;
    }
    if (!after_exit && (!before || !transfers_control(before->opcode))) return true;
    if (sid) {
        unlink_il_node(sid);
        --s.current_block->gen_count;
        s.insertion_point = before ? before : nullptr;
        s.last_sid_line = nullptr;
    }
    return false;
}

}  // namespace

void fe3_lower_stop_pause() {
    auto* item = reinterpret_cast<scan::StopItem*>(current_item());
    const bool stop = item->code == kStopCode;
    if (stop) cut_unreached_successors(item);
    std::uint8_t code_kind = kCodeKindNone;
    Cnt* text = nullptr;
    if (item->form == sema::kStopConstant || item->form == scan::kStopDigits) {
        auto* c = static_cast<Record*>(const_cast<void*>(item->operand));
        if (!c || c->kind != il::kind::kCnt || c->type != il::type::kChar) lowering_error(fe3_error::kOperandForm);
        text = static_cast<Cnt*>(c);
        code_kind = item->form == scan::kStopDigits ? scan::kStopDigits : kCodeKindCharacter;
    } else if (item->form != scan::kStopNoOperand) {
        lowering_error(fe3_error::kOperandForm);
    }
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(stop ? ctl_opc::kStop : opc::kCalll);
    t.operand[1] = front::note_service_routine(stop ? service::kStop : service::kPause, 3);
    t.operand[2] = stop_control_block(code_kind, text);
    emit_il(t);
}

void emit_assigned_goto_stop() {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(ctl_opc::kStop);
    t.operand[1] = front::note_service_routine(service::kAssignedGotoTarget, 3);
    t.operand[2] = stop_control_block(kCodeKindNone, nullptr);
    emit_il(t);
}

void fe3_lower_end() {
    LoweringState& s = lowering_state();
    scan::StatementItem* item = current_item();
    s.end_line = item ? reinterpret_cast<Record*>(const_cast<scan::StatementNode*>(item->statement)) : nullptr;
    Pud* unit = lowering_unit();
    if (!unit) return;
    if (!end_reached(item)) return;
    switch (unit->unit_kind) {
        case 1:
            if (!s.managed_target) emit_program_stop();
            break;
        case 3: case 4: case 5: case 6: case 8: case 9:
            if (sema::unit_has_alternate_returns(*unit)) emit_move_into(alternate_return_temporary(), address_zero());
            if (unit->entries) emit_indirect_goto();
            break;
        default:
            break;
    }
}

void fe3_lower_return() {
    LoweringState& s = lowering_state();
    scan::StatementItem* item = current_item();
    Pud* unit = lowering_unit();
    cut_unreached_successors(item);
    // What follows is reached through a label: the exit is not next.
    const bool followed = item->next && (item->next->code != stmt::kEnd || has_labels_before(item->next));
    // FE2 replaces a RETURN with an alternate-return value by its analysed item.
    const auto* plain = reinterpret_cast<const scan::ReturnItem*>(item);
    const bool alternate = unit && sema::unit_has_alternate_returns(*unit);
    Record* code = nullptr;
    if (plain->expression)
        code = static_cast<Record*>(const_cast<void*>(static_cast<const sema::AnalysedReturn*>(plain)->value));
    else if (alternate)
        code = address_zero();
    if (code) {
        Var* temporary = alternate_return_temporary();
        std::uint8_t is_array = 0;
        Record* v = lower_expression(code, nullptr, &is_array, nullptr, 0);
        if (!v || is_array) lowering_error(fe3_error::kOperandForm);
        s.pending_releases = nullptr;
        s.entity_actions = nullptr;
        v = convert_operand(v, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        // A value in storage (a dummy's, say) is loaded.
        emit_move_into(temporary, v);
    }
    if (unit && unit->entries) {
        emit_indirect_goto();
        return;
    }
    Oud* next = static_cast<Oud*>(s.current_block->link);
    if (unit && (followed || next != unit->exit_block))
        emit_goto(unit->exit_block ? static_cast<Record*>(unit->exit_block) : static_cast<Record*>(unit->exit_label));
}

}  // namespace rzq::lower
