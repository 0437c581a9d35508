// Spill slots, the strategy choice and the final rewrite of moves.
#include "back/ra/newra/spill.h"

#include <algorithm>
#include <vector>

#include "back/data_emitter.h"
#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/sequences.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "back/ra/register_allocation.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back::ra::newra {

namespace {

constexpr int kSlotLimit = 32767;

bool is_address(const il::Record* r) { return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd); }

bool is_register_value(const il::Record* r) {
    return r && r->kind >= il::kind::kPrg && r->kind <= il::kind::kCtd;
}

bool four_byte_integer(int type) { return type == il::type::kI4 || type == il::type::kU4; }

}  // namespace

rspillslot* find_spill_slot(const rproc* p, int variable) {
    for (std::uint32_t i = 0; p->spill_slots && i < ra_vector_size(p->spill_slots); ++i)
        if (auto* s = ra_vector_at<rspillslot>(p->spill_slots, i); s->variable == variable) return s;
    return nullptr;
}

rspillslot* find_spill_slot_by_number(const rproc* p, int slot_number) {
    for (std::uint32_t i = 0; p->spill_slots && i < ra_vector_size(p->spill_slots); ++i)
        if (auto* s = ra_vector_at<rspillslot>(p->spill_slots, i); s->slot_number == slot_number) return s;
    return nullptr;
}

rspillslot* new_spill_slot(rproc* p, int variable, std::int64_t offset) {
    if (p->next_free >= kSlotLimit) {
        std::fputs("internal error ", il::error_stream());
        newra_abort("too big spill\n");
    }
    // A slot lives as long as the list that holds it, past the iteration.
    RaContext* owner = p->spill_slots->owner;
    auto* s = ra_make<rspillslot>(owner, rspillslot_class);
    s->variable = variable;
    s->offset = offset;
    s->kept_definitions = ra_vector_new(owner, 3);
    s->kept_uses = ra_vector_new(owner, 3);
    s->slot_number = p->next_free++;
    ra_vector_append_object(p->spill_slots, s);
    return s;
}

rspillslot* spill_slot_for(rproc* p, int variable, std::int64_t offset) {
    if (rspillslot* s = find_spill_slot(p, variable)) return s;
    return new_spill_slot(p, variable, offset);
}

int spill_strategy_for_count(int count) {
    static const int kByCount[] = {8, 7, 2, 6, 4, 5, 3};
    return count >= 7 ? 1 : count <= 0 ? 8 : kByCount[count];
}

int select_spill_strategy(regalloc* ra) {
    const int strategy = spill_strategy_for_count(rah_switches().spill_strategy);
    if (rah_switches().spill_dumps)
        rah_trace("## spill strategy spill%d of %s (%s)\n", strategy, static_symbol_of(ra->proc->unit).name, name_of_class(ra->reg_class));
    switch (strategy) {
    case 2: spill2(ra); return 2;
    case 4: spill4(ra); return 4;
    case 3: spill3(ra); return 3;
    case 5: spill5(ra); return 5;
    case 6: spill6(ra); return 6;
    case 7: spill7(ra); return 7;
    case 8: spill8(ra); return 8;
    default: spill1(ra); return 1;
    }
}

namespace {

// The frame operand of a slot: a BXD on the unit's frame area.
il::Lgs* frame_operand(rproc* p, const rspillslot* slot, il::ValueTypeCode type) {
    return il::make_lgs(il::kind::kBxd, type, static_cast<std::int32_t>(slot->offset), nullptr, 0, nullptr,
                        il::pud_fp_var(p->unit), nullptr, nullptr, nullptr);
}

il::Record* spill_value(regalloc* ra, il::ValueTypeCode type) {
    if (ra->reg_class == kFloatingClass) return il::new_vtd(type, ra->proc->unit);
    return il::new_std(il::type::kU4);
}

}  // namespace

void spill_store_after_def(rstatement* s, int variable, regalloc* ra, const rspillslot* slot) {
    if (s->gen->opcode == opc::kNoopt) return;
    const bool floating = ra->reg_class == kFloatingClass;
    const il::ValueTypeCode type =
        floating ? (s->gen->operand(1) ? s->gen->operand(1)->type : s->gen->type) : il::type::kU4;
    il::Gen* g = il::new_gen(floating ? opc::kVstore : opc::kStore, type, il::ListPosition(s->gen),
                             frame_operand(ra->proc, slot, type), spill_value(ra, type));
    if (floating) g->vector_length = s->gen->vector_length;
    set_registers(g, 1, 5, -1);
    set_registers(g, 2, variable, -1);
    g->flags |= kSpillCode;
}

void spill_load_before_use(rstatement* s, int variable, regalloc* ra, const rspillslot* slot) {
    const bool floating = ra->reg_class == kFloatingClass;
    const il::ValueTypeCode type = floating ? s->gen->type : il::type::kU4;
    il::Gen* g = il::new_gen(floating ? opc::kVload : opc::kLoad, type, il::ListPosition(s->gen->previous),
                             spill_value(ra, type), frame_operand(ra->proc, slot, type));
    if (floating) g->vector_length = s->gen->vector_length;
    set_registers(g, 1, variable, -1);
    set_registers(g, 2, 5, -1);
    g->flags |= kSpillCode;
}

ra_vector* spill_prepare(regalloc* ra, bool sorted) {
    rproc* p = ra->proc;
    ra_vector* spilled = ra_vector_new(ra->owner, 16);
    for (RaObject* e = rvarset_enumerate(ra->spilled_nodes); ra_has_more(e);) ra_vector_append(spilled, ra_next(e));
    if (sorted) {
        std::vector<rvar*> order;
        for (std::uint32_t i = 0; i < spilled->count; ++i) order.push_back(ra_vector_at<rvar>(spilled, i));
        std::sort(order.begin(), order.end(), [](const rvar* a, const rvar* b) { return a->cost < b->cost; });
        for (std::uint32_t i = 0; i < spilled->count; ++i) ra_vector_set(spilled, i, reinterpret_cast<RaWord>(order[i]));
    }
    for (std::uint32_t i = 0; i < spilled->count; ++i) spill_prepare_variable(ra, ra_vector_at<rvar>(spilled, i));
    (void)p;
    return spilled;
}

rspillslot* spill_prepare_variable(regalloc* ra, rvar* v) {
    rproc* p = ra->proc;
    if (rspillslot* s = find_spill_slot(p, v->number)) return s;
    const int slot_type = ra->reg_class == kFloatingClass ? il::type::kR16 : il::type::kU4;
    const std::int32_t offset = allocate_frame_slot(p->unit, slot_type);
    rspillslot* s = new_spill_slot(p, v->number, offset);
    v->location = rlocation_new(v->owner, location_kind::kMemory, offset);
    if (rah_switches().trace_level > 1) rah_trace("spillslot %d (%d)\n", v->number, static_cast<int>(offset));
    return s;
}

void regalloc_more_spill(regalloc* ra) {
    rproc* p = ra->proc;
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    const bool trace = rah_switches().spill_dumps > 0;
    if (trace) rah_trace("regalloc_more_spill\n");
    // A variable that may join: neither merged, precoloured, a scratch
    // register nor spilled before.
    auto may_join = [&](rvar* w) {
        return w && !rvarset_contains(ra->coalesced_nodes, w) && !rvarset_contains(ra->spilled_nodes, w) &&
               !regalloc_is_precoloured(p, w->number) && !regalloc_is_scratch(p, w->number) &&
               !find_spill_slot(p, w->number);
    };
    std::vector<rvar*> spilled;
    for (RaObject* e = rvarset_enumerate(ra->spilled_nodes); ra_has_more(e);) spilled.push_back(reinterpret_cast<rvar*>(ra_next(e)));
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && trace) rah_trace("spill: ummm\n");
        for (rvar* v : spilled) {
            if (pass == 0 && !find_spill_slot(p, v->number)) continue;
            if (!v->info) continue;
            for (RaObject* e = rvarset_enumerate(v->info->adjacency); ra_has_more(e);) {
                auto* w = reinterpret_cast<rvar*>(ra_next(e));
                if (!may_join(w)) continue;
                rvarset_add(ra->spilled_nodes, w);
                if (trace) rah_trace("added to spill node %d\n", w->number);
                return;
            }
        }
    }
    if (trace) rah_trace("spill: ummmmmm\n");
    bool added = false;
    for (std::uint32_t n = 0; n < ra_vector_size(p->variables); ++n) {
        rvar* w = rproc_lookup_variable(p, static_cast<int>(n));
        if (!may_join(w) || !ra->coloured_nodes || !rvarset_contains(ra->coloured_nodes, w)) continue;
        rvarset_add(ra->spilled_nodes, w);
        added = true;
        if (trace) rah_trace("yaba added to spill node %d\n", w->number);
    }
    if (!added && trace) rah_trace("spill: internal error\n");
}

namespace {

bool spill_candidate(const rstatement* s) {
    return s->kind != stmt_kind::kHead && s->kind != stmt_kind::kMarker && s->gen->opcode != opc::kCont;
}

}  // namespace

void spill1(regalloc* ra) {
    rproc* p = ra->proc;
    ra_vector* spilled = spill_prepare(ra, false);
    if (!spilled->count) return;
    if (rah_switches().trace_level) rah_trace("## spill %s\n", name_of_class(ra->reg_class));
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = ra_vector_at<rvar>(spilled, i)->number;
        const rspillslot* slot = find_spill_slot(p, n);
        for (std::uint32_t k = 0; k < ra_vector_size(p->statements); ++k) {
            rstatement* s = rproc_statement(p, static_cast<int>(k));
            if (!spill_candidate(s)) continue;
            for (int d = 0; d < 2 && s->def_count; ++d)
                if (s->defs[d].kind && s->defs[d].reg == n) spill_store_after_def(s, n, ra, slot);
            if (rstatement_reads(s, n)) spill_load_before_use(s, n, ra, slot);
        }
    }
    if (rah_switches().trace_level) rah_trace("## result of spilling %s\n", name_of_class(ra->reg_class));
}

void spill2(regalloc* ra) {
    rproc* p = ra->proc;
    ra_vector* spilled = spill_prepare(ra, false);
    if (!spilled->count) return;
    const char* name = static_symbol_of(p->unit).name;
    if (rah_switches().spill_dumps)
        rah_trace("## spill n registers %u of %s (%s)\n", spilled->count, name, name_of_class(ra->reg_class));
    if (rah_switches().spill_dumps > 1) {
        rah_trace("before spill\n");
        rproc_dump_gens(p->unit);
    }
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = ra_vector_at<rvar>(spilled, i)->number;
        const rspillslot* slot = find_spill_slot(p, n);
        for (std::uint32_t k = 0; k < ra_vector_size(p->statements); ++k) {
            rstatement* s = rproc_statement(p, static_cast<int>(k));
            if (!spill_candidate(s) || !rstatement_defines(s, n)) continue;
            if (!spill_fold_def(s, n, ra, 1, 120, 1) || rstatement_defines(s, n)) spill_store_after_def(s, n, ra, slot);
        }
    }
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = ra_vector_at<rvar>(spilled, i)->number;
        const rspillslot* slot = find_spill_slot(p, n);
        for (std::uint32_t k = 0; k < ra_vector_size(p->statements); ++k) {
            rstatement* s = rproc_statement(p, static_cast<int>(k));
            if (!spill_candidate(s) || !rstatement_reads(s, n)) continue;
            // A use left in another operand still needs its load.
            if (!spill_fold_use(s, n, ra, 210, 1) || rstatement_reads(s, n)) spill_load_before_use(s, n, ra, slot);
        }
    }
    if (rah_switches().trace_level) {
        rah_trace("## result of spilling %s\n", name);
        rproc_dump_gens(p->unit);
    }
}

// ---- folding a slot into a statement ---------------------------------------------------

namespace {

bool is_value_entry(const RaSlot& e) { return e.kind == slot_kind::kRegister; }
bool entry_is(const RaSlot& e, int v) { return is_value_entry(e) && e.reg == v; }
// A value register below the memory pseudo-registers.
bool entry_reg(const rproc* p, const RaSlot& e) { return is_value_entry(e) && e.reg < p->first_memory; }
bool partial_type(int t) {
    return t == il::type::kI1 || t == il::type::kU1 || t == il::type::kL1 || t == il::type::kI2 ||
           t == il::type::kU2 || t == il::type::kL2;
}
int type_size(int t) {
    switch (t) {
    case il::type::kI1: case il::type::kU1: case il::type::kL1: return 1;
    case il::type::kI2: case il::type::kU2: case il::type::kL2: return 2;
    case il::type::kI4: case il::type::kU4: case il::type::kL4: return 4;
    default: return 16;
    }
}

// The entry of operand position k: the definition for 1 when the statement
// defines, else the use.
RaSlot& entry_at(rstatement* s, int k) { return k == 1 && s->def_count ? s->defs[0] : s->uses[k - 1][0]; }

// The fold entries: frame operands first, memory pseudo-registers after
// the switch.
bool memory_register_folds = false;

void fold_one(rstatement* s, int k, const rspillslot* slot, il::ValueTypeCode type) {
    il::Gen* g = s->gen;
    RaSlot& e = entry_at(s, k);
    if (memory_register_folds) {
        set_registers(g, k, slot->slot_number, secondary_register(g, k));
        e.reg = static_cast<std::int16_t>(slot->slot_number);
    } else {
        g->operands()[k - 1] = frame_operand(s->proc, slot, type);
        set_registers(g, k, 5, -1);
        e = RaSlot{slot_kind::kAddress, static_cast<std::uint8_t>(g->type), 5};
    }
    g->flags |= kSpillCode;
}

void fold_two(rstatement* s, int k, int j, const rspillslot* slot) {
    il::Gen* g = s->gen;
    RaSlot& d = entry_at(s, k);
    RaSlot& u = s->uses[j - 1][0];
    if (memory_register_folds) {
        set_registers(g, k, slot->slot_number, secondary_register(g, k));
        set_registers(g, j, slot->slot_number, secondary_register(g, j));
        d.reg = u.reg = static_cast<std::int16_t>(slot->slot_number);
    } else {
        for (int at : {k, j}) {
            g->operands()[at - 1] = frame_operand(s->proc, slot, g->type);
            set_registers(g, at, 5, -1);
        }
        d = u = RaSlot{slot_kind::kAddress, il::type::kU4, 5};
    }
    g->flags |= kSpillCode;
}

void set_opcode(rstatement* s, int opcode) {
    if (!memory_register_folds) s->gen->opcode = static_cast<std::int16_t>(opcode);
}

bool operand_constant(il::Gen* g, int k) {
    const il::Record* r = g->operand(k);
    return r && (r->kind == il::kind::kCnt || r->kind == il::kind::kAdc);
}

// A register pair cannot become one memory operand.
bool plain_operand(il::Gen* g, int k) {
    const il::Record* r = g->operand(k);
    return r && r->kind != il::kind::kCtd;
}

}  // namespace

void use_memory_register_folds() { memory_register_folds = true; }
void reset_spill_folds() { memory_register_folds = false; }

int spill_fold_def(rstatement* s, int v, regalloc* ra, int record, int id, int do_it) {
    rproc* p = ra->proc;
    if (regalloc_is_scratch(p, v) || !s->def_count || !plain_operand(s->gen, 1)) return 0;
    const rspillslot* slot = find_spill_slot(p, v);
    if (!slot) return 0;
    il::Gen* g = s->gen;
    const RaSlot d1 = s->defs[0], u2 = s->uses[1][0], u3 = s->uses[2][0];
    const bool d1v = entry_is(d1, v);
    if (!d1v) return 0;
    const bool u2v = entry_is(u2, v), u3v = entry_is(u3, v);
    const bool u2r = entry_reg(p, u2) && !u2v, u3r = entry_reg(p, u3) && !u3v;
    int opcode = 0, one = 0, two = 0;  // the new opcode, fold1 position, fold2 source
    if (ra->reg_class == kFloatingClass) {
        if (g->opcode == opc::kNoopt && entry_reg(p, d1)) one = 1;
        else if (g->opcode == opc::kVmove && !operand_constant(g, 2) && u2r) opcode = opc::kVstore, one = 1;
    } else {
        switch (g->opcode) {
        case opc::kMove:
            if (u2r || operand_constant(g, 2)) opcode = opc::kStore, one = 1;
            break;
        case opc::kAdd: case opc::kAddwc: case opc::kAnd: case opc::kOr: case opc::kExor:
            if (u2v && u3r) two = 2;
            else if (u3v && u2r) two = 3;
            else if (u2v && operand_constant(g, 3)) two = 2;
            break;
        case opc::kSub: case opc::kSubwb: case opc::kSll: case opc::kSrl: case opc::kSra:
        case opc::kRorwc: case opc::kRolwc: case opc::kRor: case opc::kRol:
            if (u2v && (u3r || operand_constant(g, 3))) two = 2;
            break;
        case opc::kConv:
            if (partial_type(d1.type) && u2r && type_size(u2.type) >= type_size(d1.type)) opcode = opc::kStore, one = 1;
            break;
        case opc::kNoopt: case opc::kPop:
            if (entry_reg(p, d1)) one = 1;
            break;
        case opc::kUmin:
            if (u2v) two = 2;
            break;
        default: break;
        }
    }
    if (two && !plain_operand(g, two)) two = 0;
    const int answer = two ? 2 : one ? 1 : 0;
    if (!answer || !do_it) return answer;
    if (opcode) set_opcode(s, opcode);
    // A conversion folded into a store writes the result's width.
    if (opcode == opc::kStore && g->opcode == opc::kStore) g->type = d1.type;
    if (two) fold_two(s, 1, two, slot);
    else fold_one(s, 1, slot, d1.type);
    (void)record;
    if (rah_switches().spill_dumps)
        rah_trace("spill2 def: regno=%d doit=%d id=%d rewrite: %p %d\n", v, do_it, id, static_cast<void*>(g), answer);
    return answer;
}

int spill_fold_use(rstatement* s, int v, regalloc* ra, int id, int do_it) {
    rproc* p = ra->proc;
    if (regalloc_is_scratch(p, v)) return 0;
    const rspillslot* slot = find_spill_slot(p, v);
    if (!slot) return 0;
    il::Gen* g = s->gen;
    const RaSlot d1 = s->def_count ? s->defs[0] : RaSlot{}, u2 = s->uses[1][0], u3 = s->uses[2][0];
    const bool u2v = entry_is(u2, v) && entry_reg(p, u2), u3v = entry_is(u3, v) && entry_reg(p, u3);
    const bool d1r = entry_reg(p, d1) && !entry_is(d1, v);
    const bool u2r = entry_reg(p, u2) && !entry_is(u2, v), u3r = entry_reg(p, u3) && !entry_is(u3, v);
    int opcode = 0, at = 0;
    if (ra->reg_class == kFloatingClass) {
        if (g->opcode == opc::kVmove && u2v && d1r) opcode = opc::kVload, at = 2;
        else if (g->opcode >= opc::kVadd && g->opcode <= opc::kVdiv && d1r && u2r && u3v) at = 3;
    } else {
        switch (g->opcode) {
        case opc::kMove: case opc::kTrans:
            if (d1r && u2v) opcode = opc::kLoad, at = 2;
            break;
        case opc::kAdd: case opc::kAnd: case opc::kOr: case opc::kExor:
            if (d1r && u2r && u3v) at = 3;
            else if (d1r && u2v && u3r) at = 2;
            break;
        case opc::kSub: case opc::kMult: case opc::kSubwb: case opc::kAddwc: case opc::kDivmod:
            if (d1r && u2r && u3v) at = 3;
            break;
        case opc::kConv:
            if (d1r && u2v && partial_type(d1.type) != partial_type(u2.type)) {
                at = 2;
                if (rah_switches().trace_level > 2) rah_trace("spill conv: %d\n", s->index);
            }
            break;
        case opc::kLcmp: case opc::kCmp:
            if (u2v && (u3r || operand_constant(g, 3))) at = 2;
            else if (u3v && operand_constant(g, 2)) at = 3;
            else if (u2r && u3v) at = 3;
            break;
        case opc::kCall: case opc::kPush:
            if (u2v) at = 2;
            break;
        default: break;
        }
    }
    if (at && !plain_operand(g, at)) at = 0;
    if (!at || !do_it) return at ? 1 : 0;
    if (opcode) set_opcode(s, opcode);
    fold_one(s, at, slot, s->uses[at - 1][0].type);
    if (rah_switches().spill_dumps)
        rah_trace("spill2 ref: regno=%d doit=%d id=%d rewrite gen: %p\n", v, do_it, id, static_cast<void*>(g));
    return 1;
}

void rproc_memory_slots_to_frame(rproc* p) {
    if (p->first_memory <= 0) return;
    for (il::Oud* b = p->unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Gen* g : block_gens(b)) {
            if (g->opcode < 0 || !g->extra || g->opcode == opc::kCont) continue;
            const int n = il::operand_count(g->opcode);  // a return holds its value alone
            for (int k = 1; k <= n; ++k) {
                il::Record* o = g->operand(k);
                if (!o || !is_register_value(o)) continue;
                // Only the operands of the class: the other class keeps its own numbering.
                if ((o->kind == il::kind::kVtd) != (p->reg_class == kFloatingClass)) continue;
                if (o->kind == il::kind::kCtd && secondary_register(g, k) >= p->first_memory) {
                    std::fputs("internal error ", il::error_stream());
                    newra_abort("memory pseudo-register in a secondary register\n");
                }
                const int number = primary_register(g, k);
                if (number < p->first_memory) continue;
                const rspillslot* slot = find_spill_slot_by_number(p, number);
                if (!slot) {
                    std::fputs("internal error ", il::error_stream());
                    newra_abort("memory pseudo-register without a spill slot\n");
                }
                const il::ValueTypeCode type = il::is_type_code(o->type) ? o->type : g->type;
                g->operands()[k - 1] = frame_operand(p, slot, type);
                set_registers(g, k, 5, -1);
                if (k == 1 && g->opcode == opc::kConv) {
                    g->opcode = static_cast<std::int16_t>(opc::kStore);
                    g->type = type;
                }
            }
        }
    }
}

void rproc_finish_moves(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Gen* g : block_gens(b)) {
            if (g->opcode == opc::kNoopt) {
                g->opcode = static_cast<std::int16_t>(opc::kCont);
                continue;
            }
            const bool integer_move = g->opcode == opc::kMove || g->opcode == opc::kTrans;
            const bool vector_move = g->opcode == opc::kVmove || g->opcode == opc::kVtrans;
            if (integer_move || vector_move) {
                if (is_address(g->operand(1))) g->opcode = static_cast<std::int16_t>(integer_move ? opc::kStore : opc::kVstore);
                if (is_address(g->operand(2))) g->opcode = static_cast<std::int16_t>(integer_move ? opc::kLoad : opc::kVload);
            }
            if (!rah_switches().finish_moves || !g->extra) continue;
            if (g->opcode == opc::kMove) {
                const il::Record* source = g->operand(2);
                if (source && source->kind == il::kind::kCnt && four_byte_integer(source->type) &&
                    static_cast<const il::Cnt*>(source)->word(0) == 0 && static_cast<const il::Cnt*>(source)->word(1) == 0) {
                    const int r = primary_register(g, 1);
                    il::Gen* zero = il::new_gen(opc::kExor, g->type, il::ListPosition(g), g->operand(1), g->operand(1),
                                                g->operand(1));
                    for (int k = 1; k <= 3; ++k) set_registers(zero, k, r, -1);
                    delete_gen(g);
                } else if (is_register_value(source) && four_byte_integer(source->type) &&
                           primary_register(g, 1) == primary_register(g, 2)) {
                    delete_gen(g);
                }
            } else if (g->opcode == opc::kConv) {
                const il::Record* to = g->operand(1);
                const il::Record* from = g->operand(2);
                auto prg_or_std = [](const il::Record* r) {
                    return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd);
                };
                const bool narrow = to && (to->type == il::type::kI1 || to->type == il::type::kI2 ||
                                           to->type == il::type::kU1 || to->type == il::type::kU2);
                if (prg_or_std(to) && prg_or_std(from) && narrow && four_byte_integer(from->type) &&
                    primary_register(g, 1) == primary_register(g, 2))
                    delete_gen(g);
            }
            if (g->opcode < 0 || g->opcode == opc::kCont) continue;
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                il::Record* r = g->operand(k);
                if (!r || (r->kind != il::kind::kBxd && r->kind != il::kind::kAxd && r->kind != il::kind::kExd)) continue;
                auto* ref = static_cast<il::Lgs*>(r);
                if (lgs_base(ref) || !is_register_value(lgs_index(ref)) || (ref->mode & 3) ||
                    (ref->flags & il::lgs_flag::kFourthOperand))
                    continue;
                ref->second = ref->first;
                ref->first = nullptr;
                set_registers(g, k, secondary_register(g, k), -1);
            }
        }
    }
}

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

namespace {

bool plain_register_move(const rstatement* s) {
    return rstatement_is_plain_move(s) && s->defs[0].kind == slot_kind::kRegister &&
           s->uses[1][0].kind == slot_kind::kRegister;
}

bool call_like(const rstatement* s) {
    switch (s->gen->opcode) {
    case opc::kCall: case opc::kEntry: case opc::kCdq: case opc::kCset:
    case opc::kCmove: case opc::kCcmp: case opc::kCscan: return true;
    default: return false;
    }
}

// Whether register r is in the list that applies to variable v.
bool in_list_of(regalloc* ra, rvar* v, int r) {
    ra_vector* list = ra->regsets->lists[regalloc_register_set(ra, v, v->info)];
    for (std::uint32_t i = 0; i < list->count; ++i)
        if (static_cast<int>(ra_vector_get(list, i)) == r) return true;
    return false;
}

// Replaces the uses of `from` by `to` in the later statements of a block
// until one ends the walk; answers whether anything changed.
bool forward(rproc* p, regalloc* ra, rbasicblock* b, int at, int from, int to, rvar* holder, bool either_way) {
    const bool k = in_list_of(ra, holder, to);
    bool changed = false;
    for (int i = at + 1; i <= b->range->last; ++i) {
        rstatement* s = rproc_statement(p, i);
        if (s->kind == stmt_kind::kMarker || s->kind == stmt_kind::kHead) continue;
        const bool matching = plain_register_move(s) &&
                              ((s->uses[1][0].reg == from && s->defs[0].reg == to) ||
                               (either_way && s->uses[1][0].reg == to && s->defs[0].reg == from));
        if (!matching) {
            if (!k && call_like(s)) break;
            if (rstatement_defines(s, from) || rstatement_defines(s, to) || rstatement_fixes(s, from) || rstatement_fixes(s, to)) break;
            if (!k && (rstatement_reads(s, from) || rstatement_reads(s, to)) && (s->transfer_move || s->cancelled_move)) break;
        }
        bool rewritten = false;
        for (int j = 0; j < s->use_count; ++j)
            for (RaSlot& u : s->uses[j])
                if (u.kind && u.reg == from) u.reg = static_cast<std::int16_t>(to), rewritten = true;
        if (rewritten) {
            rstatement_write_registers(s);
            if (rah_switches().spill_dumps > 1) rah_trace("cleanup: rewrite: %d\n", s->index);
            changed = true;
        }
        if (matching) break;
    }
    return changed;
}

bool fixed_slot(rproc* p, int n) {
    rspillslot* s = find_spill_slot_by_number(p, n);
    return s && s->fixed;
}

}  // namespace

void cleanupspill(rproc* p, regalloc* ra, int after_retry) {
    rcfg* g = ra->cfg;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::uint32_t bi = 0; bi < ra_vector_size(g->blocks); ++bi) {
            auto* b = ra_vector_at<rbasicblock>(g->blocks, bi);
            if (b->flags & block_flag::kSynthetic || b->range->first < 0) continue;
            for (int i = b->range->first; i <= b->range->last; ++i) {
                rstatement* s = rproc_statement(p, i);
                if (plain_register_move(s) && s->defs[0].reg == s->uses[1][0].reg) {
                    rstatement_remove(s, "cleanupspill");
                    changed = true;
                }
            }
            for (int i = b->range->first; i <= b->range->last; ++i) {
                rstatement* s = rproc_statement(p, i);
                if (!plain_register_move(s)) continue;
                const int d = s->defs[0].reg, src = s->uses[1][0].reg;
                rvar* dv = rproc_lookup_variable(p, d);
                rvar* sv = rproc_lookup_variable(p, src);
                if (!dv || !sv) continue;
                if (after_retry && (regalloc_is_precoloured(p, d) || regalloc_is_precoloured(p, src))) continue;
                if (regalloc_is_scratch(p, d) || regalloc_is_scratch(p, src) || fixed_slot(p, d) || fixed_slot(p, src))
                    continue;
                const bool d_memory = d >= p->first_memory, s_memory = src >= p->first_memory;
                if (d_memory) changed |= forward(p, ra, b, i, d, src, dv, false);
                if (s_memory) changed |= forward(p, ra, b, i, src, d, sv, true);
            }
        }
    }
}

}  // namespace rzq::back::ra::newra
