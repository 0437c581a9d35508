// The IE phase: every unit, block and gen; block markers in their machine
// forms, blocks split before further transfers and after large expansions,
// entry and return blocks prepared, and each IL gen handed to its handler.
#include <cstring>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/coverage_tables.h"
#include "opt/unit_state.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/type_descriptors.h"
#include "il/walkers.h"
#include "opt/mpa2/mpa2.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr std::int32_t kSizeSplitLimit = 1024;
constexpr int kBtlKind = il::kind::kBtl;
// IL opcodes of the coverage calls and their run-time routines.
constexpr int kIlAddr = 5, kIlCallpe = 96;
constexpr std::int32_t kCoverageEntrance = 2510, kCoverageBlock = 2511;

bool ends_with_transfer(const Gen* g) {
    int op = g->opcode;
    if (il::opcode_property_table[op].flags & il::opflag::kControl) return true;
    if (op == 157) return true;
    return op == 96 && is_kind(g->operands()[0], kBtlKind);
}

void make_machine_marker(Gen* g, int opcode) {
    g->opcode = static_cast<std::int16_t>(opcode);
    if (!g->extra) g->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi, sizeof(std::uint32_t) * il::operand_count(opcode));
}

void copy_into_scratch(const Gen* g) {
    Gen* s = ie_state().scratch_gen;
    Record** ops = s->operands();
    std::memset(ops, 0, sizeof(Record*) * il::kMaxOperands);
    s->link = g->link;
    s->kind = g->kind;
    s->type = g->type;
    s->opcode = g->opcode;
    s->vector_length = g->vector_length;
    s->flags = g->flags;
    s->id = g->id;
    s->previous = g->previous;
    s->extra = g->extra;
    s->phase_words[0] = g->phase_words[0];
    s->phase_words[1] = g->phase_words[1];
    std::memcpy(ops, g->operands(), sizeof(Record*) * il::operand_count(g->opcode));
}

struct EntryView {
    int calling_kind;
    il::Aad* arguments;
    Record* result;
};

bool entry_of_block(Pud* unit, Oud* block, bool return_block, EntryView& view) {
    if ((!return_block && block == unit->first_block) || (return_block && block == unit->return_block)) {
        view = {unit->convention, unit->argument_descriptor, unit->result};
        return true;
    }
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) {
        if ((return_block ? e->return_block : e->block) == block) {
            view = {e->convention, e->argument_descriptor, e->result};
            return true;
        }
    }
    return false;
}

// The address of the table, or of its element at the byte offset, in a new
// address-sized value made by an IL ADDR after `after`.
Record* coverage_address(il::Var* table, std::int32_t offset, Gen*& after) {
    Record* value = IE_NewPrg(address_type());
    Record* place = offset ? static_cast<Record*>(IE_CreateAXD(offset, table, nullptr, kI4)) : table;
    after = il::new_gen(kIlAddr, address_type(), after, value, place);
    return value;
}

Gen* coverage_call(std::int32_t routine, std::initializer_list<Record*> values, Gen* after) {
    return il::new_gen(kIlCallpe, kNone, after, nullptr, IE_Service(routine), IE_NewArgList(values));
}

// Coverage: each entry block calls the entrance routine with the unit's
// table at its end; each block that starts a table row calls the block
// routine with the table and the row's line word. The calls are IL, so
// that the block loop expands them with the rest.
void insert_coverage_calls(Pud* unit) {
    std::vector<const Oud*> rows = back::coverage_blocks(unit);
    if (rows.empty()) return;
    il::Var* table = back::make_coverage_table(unit);
    std::size_t counter = 0;
    for (Oud* block = unit->first_block; block; block = static_cast<Oud*>(block->link)) {
        const bool row = counter < rows.size() && rows[counter] == block;
        Gen* at = block->begin_marker();
        if (block->flags & il::kOudAlternateEntry) {
            at = opt::MP_oud_insert_point(block);
            Record* address = coverage_address(table, 0, at);
            at = coverage_call(kCoverageEntrance, {address}, at);
        }
        if (!row) continue;
        const auto offset = static_cast<std::int32_t>(il::type_property_table[address_type()].size * (2 * counter + 3));
        Record* first = coverage_address(table, 0, at);
        Record* second = coverage_address(table, offset, at);
        coverage_call(kCoverageBlock, {first, second}, at);
        ++counter;
    }
}

// Answers the last block of the return block's chain.
Oud* expand_unit_blocks(Pud* unit) {
    Oud* return_chain_end = nullptr;
    IeState& s = ie_state();
    const IeSettings& st = ie_settings();
    for (Oud* block = unit->first_block; block;) {
        IE_release_scratch_vars();
        IE_reset_static_bases();
        Oud* successor = static_cast<Oud*>(block->link);
        s.block = block;
        if (block->flags & il::kOudAlternateEntry) IE_expand_entry_block(unit, block);
        if (block->flags & il::kOudReturnBlock) IE_return_pop_count(unit, block);
        s.emitted_count = 0;
        bool transfer_met = false;
        Record* r = block->begin;
        while (r && r->kind == il::kind::kGen) {
            Gen* g = static_cast<Gen*>(r);
            r = g->link;
            g->flags |= kGenVisited;
            if (!st.managed && s.emitted_count > kSizeSplitLimit) {
                IE_split_block(g);
                s.emitted_count = 0;
            }
            if (g->opcode >= il::op::kFirstMachineOpcode) continue;
            if (ends_with_transfer(g)) {
                if (transfer_met && s.emitted_count != 0) IE_split_block(g);
                transfer_met = true;
            }
            switch (g->opcode) {
                case 176:
                    make_machine_marker(g, mop::kSid);
                    s.block_label = g->operand(1);
                    continue;
                case 177: make_machine_marker(g, mop::kEfu); continue;
                case 178: make_machine_marker(g, mop::kOvcr); continue;
                case 179: make_machine_marker(g, mop::kCvcr); continue;
                case 181: make_machine_marker(g, mop::kCont); continue;
                default: break;
            }
            IE_trim_scratch_vars();
            s.insert_point = nullptr;
            s.current_gen = g;
            copy_into_scratch(g);
            ie_handler_table[g->opcode](s.scratch_gen);
        }
        IE_check_block_temps(block, successor);
        if (block == unit->return_block) return_chain_end = s.block;
        block = successor;
    }
    return return_chain_end;
}

}  // namespace

Handler ie_handler_table[512] = {};

void IE_unsupported_opcode(Gen*) { ie_error(err::kUnsupported); }

void IE_init_handler_table() {
    Handler* table = ie_handler_table;
    for (int i = 0; i < 512; ++i) table[i] = IE_unsupported_opcode;
    table[1] = table[115] = ie_load;
    table[2] = table[139] = ie_store;
    table[8] = ie_move;
    table[5] = table[7] = ie_addr;
    table[4] = ie_strlpe;
    table[3] = table[24] = ie_strpr;
    IE_install_entry_handlers(table);
    table[96] = table[157] = IE_ExpandCall;
    IE_install_arithmetic_handlers(table);
    IE_install_branch_handlers(table);
    IE_install_compare_handlers(table);
    table[64] = ie_cmove;
    IE_install_conversion_handlers(table);
    IE_install_vector_handlers(table);
}

void IE_split_block(Gen* at) {
    IeState& s = ie_state();
    Oud* current = s.block;
    Gen* begin = il::new_gen(mop::kSid, kNone, nullptr, s.block_label);
    Gen* end = il::new_gen(mop::kEfu, kNone, nullptr);
    // The end marker closes the current block after the gen's predecessor.
    Record** before = at->previous;
    *before = end;
    end->previous = before;
    end->link = nullptr;
    Gen* old_end = current->end;
    current->end = end;
    auto* b = il::new_perm_record<Oud>(il::kind::kOud);
    b->link = current->link;
    current->link = b;
    b->previous = current;
    if (b->link) static_cast<Oud*>(b->link)->previous = b;
    b->begin = begin;
    begin->previous = &b->begin;
    begin->link = at;
    at->previous = &begin->link;
    b->end = old_end;
    b->flags = current->flags & il::kOudCopiedToSplits;
    b->minus_one_words[0] = b->minus_one_words[1] = -1;
    b->label_id = ++il::backend_env().block_counter;
    if (s.unit && s.unit->last_block == current) s.unit->last_block = b;
    s.block = b;
}

bool IE_hidden_result(const Record* result) {
    if (!result) return false;
    if (il::type_in_class(result->type, il::type_class::kAggregate)) return true;
    if (!is_kind(result, il::kind::kVar)) return false;
    auto* v = static_cast<const Var*>(result);
    if ((v->type == kChar || v->type == kNchar) && v->descriptor) {
        const Record* length = v->descriptor->size;
        if (length && !is_kind(length, il::kind::kCnt)) return true;
    }
    return (v->flags2 & il::var_flag2::kDescriptorHeld) || (v->flags & il::var_flag::kResultInMemory);
}

void IE_expand_entry_block(Pud* unit, Oud* block) {
    IeState& s = ie_state();
    const IeSettings& st = ie_settings();
    s.insert_point = block->begin_marker();
    s.current_gen = block->begin_marker();
    IE_Gen(1, mop::kEntry);
    EntryView view{};
    if (!entry_of_block(unit, block, false, view)) ie_error(err::kGeneral);
    if (ie_switches().new_pic && st.pic) IE_Gen(2, mop::kGetGotBase, IE_AreaBase(il::area_kind::kGotBase));
    if (!st.managed && (unit->unit_flags & il::pud_flag::kInternal) && !(unit->frame_flags & il::pud_frame::kNoStaticLink)) {
        auto* first = view.arguments ? static_cast<il::Aae*>(view.arguments->words[0]) : nullptr;
        if (first && is_kind(first->value, il::kind::kVar)) IE_store_static_link(unit, static_cast<Var*>(first->value));
    }
    if (unit->unit_kind != 2 && unit->unit_kind != 7) IE_entry_trace_call(unit->unit_kind == 1 ? 1 : 2);
    s.insert_point = nullptr;
}

void IE_entry_trace_call(int kind) {
    const IeSettings& st = ie_settings();
    if (!st.entry_trace) return;
    Record* v = st.trace_variable;
    if (!is_kind(v, il::kind::kVar)) ie_error(err::kGeneral);
    Record* address = IE_NewPrg(address_type());
    IE_LoadAddress(address, v);
    il::Aad* args = IE_ArgsByValue(nullptr, {address});
    IE_CallRoutine(3, nullptr, IE_Service(kind == 1 ? 54 : 31), args);
}

void IE_return_pop_count(Pud* unit, Oud* block) {
    IeState& s = ie_state();
    s.return_pop = nullptr;
    EntryView view{};
    if (!entry_of_block(unit, block, true, view)) ie_error(err::kGeneral);
    std::int32_t bytes;
    if (is_stdcall_kind(view.calling_kind)) {
        bytes = view.arguments ? static_cast<std::int32_t>(view.arguments->argument_bytes) : 0;
    } else if (ie_settings().lib5 && IE_hidden_result(view.result)) {
        bytes = 4;
    } else {
        return;
    }
    s.return_pop = il::make_il_constant(kU4, 0, static_cast<std::uint32_t>(bytes));
}

void IE_patch_fast_arg_area(Pud* unit) {
    IeState& s = ie_state();
    if (ie_switches().fast) {
        Cnt* size = il::make_il_constant(kI4, 0, unit->outgoing_area_size);
        for (Record* item = s.fast_arg_gens; item; item = item->link) {
            auto* g = static_cast<Gen*>(gpl_value(item));
            if (il::operand_count(g->opcode) >= 2) g->operand(2) = size;
        }
    }
    s.fast_arg_gens = nullptr;
}

void IE_phase() {
    il::backend_env().phase_name = "Instruction Extension phase";
    if (!ie_handler_table[0]) IE_init_handler_table();
    opt::MP_reciprocal_divide_units();
    IE_prepare_phase();
    IeState& s = ie_state();
    for (Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) {
        s.unit = unit;
        unit->expansion_word = 0;
        IE_prepare_unit(unit);
        const auto* ob = static_cast<const driver::OptionBlock*>(unit->option_block);
        if (ob && ob->coverage && unit->unit_kind != 2 && unit->unit_kind != 7 &&
            !(unit->unit_flags & il::pud_flag::kNoCoverage))
            insert_coverage_calls(unit);
        Oud* last = expand_unit_blocks(unit);
        if (s.fast_arg_gens) {
            unit->unit_flags |= il::pud_flag::kOutgoingArea;
            IE_patch_fast_arg_area(unit);
        }
        Oud* ret = unit->return_block;
        if (ret && last && last != ret) {
            ret->flags &= ~il::kOudReturnBlock;
            last->flags |= il::kOudReturnBlock;
            unit->return_block = last;
        }
    }
    if (!ie_settings().managed)
        for (Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) IE_finish_unit(unit);
    s.unit = nullptr;
}

}  // namespace rzq::back::ie
