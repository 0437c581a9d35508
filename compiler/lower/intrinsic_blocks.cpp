// The argument lists of the run-time entries: an argument list of operands
// by address or by value, and the parameter blocks of the inquiry and array
// entries (one block passed by address, its entries immediates or
// addresses, a nested block among them) with the CALLL that passes one.
#include "lower/calls.h"
#include "lower/emit.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

constexpr std::uint8_t kBlockList = 1;                       // one block passed by address
constexpr std::uint8_t kEsdAddress = il::esd_entry::kReference, kEsdImmediate = il::esd_entry::kImmediate;  // how an entry is set up

}  // namespace

il::EsdEntry block_immediate(std::uint8_t type, std::int64_t value) {
    il::EsdEntry e{};
    e.kind = kEsdImmediate;
    e.bytes[0] = type;
    e.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(value)));
    return e;
}

il::EsdEntry block_address(Record* operand, std::uint8_t use) {
    il::EsdEntry e{};
    e.kind = kEsdAddress;
    e.bytes[1] = use;
    e.operand = operand;
    return e;
}

il::Esd* parameter_block_of(const std::vector<il::EsdEntry>& entries) {
    il::Esd* block = make_esd(lowering_unit(), static_cast<int>(entries.size()), kBlockList);
    for (std::size_t i = 0; i < entries.size(); ++i) block->entries()[i] = entries[i];
    return block;
}

Record* value_in_storage(Record* value) {
    if (value->kind == il::kind::kCnt) {
        static_cast<Cnt*>(value)->flags |= il::cnt_flag::kMemory;
        return value;
    }
    if (value->kind == il::kind::kVar) return value;
    Var* copy = new_scalar_temporary(value_type_of(value));
    emit_il_move(0, copy, value);
    return copy;
}

il::Aad* entry_argument_list(const std::vector<EntryArgument>& arguments) {
    il::Aad* list = il::new_aad(lowering_unit());
    il::Aae* tail = nullptr;
    std::uint16_t position = 0;
    for (const EntryArgument& a : arguments) {
        il::Aae* e = make_argument_item(a.operand, ++position, a.by_value);
        if (tail) tail->link = e;
        else list->words[0] = e;
        tail = e;
    }
    list->count = position;
    return list;
}

void emit_block_call(const scan::ProcedureReference& r, const std::vector<il::EsdEntry>& entries) {
    auto* routine = static_cast<Record*>(r.callee);
    check_intrinsic_entry(r, routine);
    IlTemplate call{};
    call.opcode = static_cast<std::uint16_t>(opc::kCalll);
    call.operand[1] = routine;
    call.operand[2] = parameter_block_of(entries);
    emit_il(call);
}

}  // namespace rzq::lower
