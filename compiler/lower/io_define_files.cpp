// DEFINE FILE at entry: one call of the run time's DEFINE FILE entry with
// a chain of one entry per specification of the unit, in source order.
#include "lower/io_define_files.h"

#include "front/const/assembly.h"
#include "front/const/define_file_records.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "il/records.h"
#include "lower/emit.h"
#include "lower/io_sections.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "rzv/io_control.h"

namespace rzq::lower {

namespace {

namespace ioctl = rzv::ioctl;

constexpr int kDefineFileEntry = 16;   // rzv_iddf

// The associated variable as a storage reference the run time may store into.
Record* associated_variable(Record* v) {
    std::uint8_t is_array = 0;
    Record* r = lower_expression(v, nullptr, &is_array, nullptr, 0);
    if (!r || is_array) lowering_error(io_error::kItemReference);
    return io_fixed_reference(r);
}

}  // namespace

std::vector<IoList> build_define_file_chain(const std::vector<DefineFileEntry>& entries, bool addr64) {
    const std::uint8_t word = addr64 ? io_width::kDouble : io_width::kWord;
    std::vector<IoList> lists;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const DefineFileEntry& e = entries[k];
        const std::uint8_t flags_a = k + 1 < entries.size() ? ioctl::a_first_call : ioctl::a_first_call | ioctl::define_last;
        std::uint8_t flags_b = e.length_unit == 1 ? ioctl::define_words : e.length_unit == 2 ? ioctl::define_halves : 0;
        if (e.int2_variable) flags_b |= ioctl::define_int2_variable;
        IoList l;
        l.entries = {io_byte(flags_a), io_byte(flags_b), io_byte(0), io_byte(0)};
        if (addr64) l.entries.push_back(io_immediate(io_width::kWord, 0));
        l.entries.push_back(io_immediate(word, e.line));
        l.entries.push_back(io_address(e.unit, io_ref::kRead));
        l.entries.push_back(io_immediate(word, e.count));
        l.entries.push_back(io_immediate(word, e.length));
        // The run time stores the next record number into it at each transfer.
        l.entries.push_back(io_address(e.variable, io_ref::kUpdated));
        lists.push_back(std::move(l));
    }
    return lists;
}

std::vector<IoList> define_file_lists(const scan::DefineFileList& list, IoNames& names, bool addr64) {
    std::vector<DefineFileEntry> entries;
    for (const scan::DefineFileItem* item = list.first; item; item = item->next) {
        if (!item->unit || !item->count || !item->length || !item->variable) lowering_error(fe3_error::kNotBuilt);
        DefineFileEntry e;
        e.length_unit = item->form == scan::kDefineFormWords ? 1 : item->form == scan::kDefineFormHalves ? 2 : 0;
        e.int2_variable = item->variable->type == il::type::kI2;
        e.line = item->statement ? item->statement->position.head.line : 0;
        e.count = front::integer_value(item->count);
        e.length = front::integer_value(item->length);
        // The run time reads the unit through its address.
        item->unit->flags |= il::cnt_flag::kMemory;
        e.unit = names.add(item->unit);
        e.variable = names.add(associated_variable(item->variable));
        entries.push_back(std::move(e));
    }
    return build_define_file_chain(entries, addr64);
}

void emit_define_files(const Pud* unit) {
    const scan::DefineFileList* list = unit ? scan::define_file_list(*unit) : nullptr;
    if (!list || !list->first) return;
    IoNames names;
    const std::vector<IoList> lists = define_file_lists(*list, names, lowering_state().addr64 != 0);
    IlTemplate t{};
    t.opcode = opc::kCalll;
    t.operand[1] = front::note_service_routine(kDefineFileEntry, 3);
    t.operand[2] = make_io_argument_lists(lists, names.operands);
    emit_il(t);
}

}  // namespace rzq::lower
