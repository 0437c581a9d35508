// Spill slots, the strategy choice and the final rewrite of moves.
#include "back/ra/newra/spill.h"

#include "back/gen_patterns.h"
#include "back/ra/newra/options.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"

namespace rzq::back::ra::newra {

namespace {

constexpr int kVload = 769, kVstore = 770, kVmove = 776, kVtrans = 814;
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
    auto* s = ra_make<rspillslot>(p->owner, rspillslot_class);
    s->variable = variable;
    s->offset = offset;
    s->kept_definitions = ra_vector_new(p->owner, 3);
    s->kept_uses = ra_vector_new(p->owner, 3);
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
        rah_trace("## spill strategy spill%d of %s (%s)\n", strategy, "proc", name_of_class(ra->reg_class));
    return 0;  // no strategy writes spill code yet
}

void rproc_finish_moves(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Gen* g : block_gens(b)) {
            if (g->opcode == opc::kNoopt) {
                g->opcode = static_cast<std::int16_t>(opc::kCont);
                continue;
            }
            const bool integer_move = g->opcode == opc::kMove || g->opcode == opc::kTrans;
            const bool vector_move = g->opcode == kVmove || g->opcode == kVtrans;
            if (integer_move || vector_move) {
                if (is_address(g->operand(1))) g->opcode = static_cast<std::int16_t>(integer_move ? opc::kStore : kVstore);
                if (is_address(g->operand(2))) g->opcode = static_cast<std::int16_t>(integer_move ? opc::kLoad : kVload);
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
