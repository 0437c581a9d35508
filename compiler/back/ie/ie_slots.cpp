// Value slot lifetimes after the blocks were split: slots that cross a block
// or (floating) live across a call become PRG values; register arguments are
// pinned; blocks get their call flags. Before a unit in split mode, 8-byte
// and REAL(16) values are given their halves and memory homes.
#include <unordered_map>
#include <vector>

#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr std::uint32_t kCallsHelper = il::kOudCallsHelper, kCallsRuntime = il::kOudCallsRuntime,
                        kCallsOther = il::kOudCallsOther;

struct Tracker {
    Oud* block;
    int calls;
};

struct Scan {
    std::unordered_map<Record*, Tracker> integer, floating;
    int calls = 0;
    Gen* gen = nullptr;
};

Scan* scan = nullptr;

bool floating_type(ValueTypeCode t) { return il::type_in_class(t, il::type_class::kReal); }

void note_temp_use(Record* slot, Oud* block) {
    if (slot->type == kR16) ie_error(err::kGeneral);
    auto& list = floating_type(slot->type) ? scan->floating : scan->integer;
    if (!(value_mark(slot) & kMarkSeen)) {
        value_mark(slot) |= kMarkSeen;
        list[slot] = Tracker{block, scan->calls};
        value_uses(slot) = 1;
        return;
    }
    auto it = list.find(slot);
    if (it == list.end()) ie_error(err::kTrackerMissing);
    const Tracker& t = it->second;
    if (t.block == block && (ie_settings().managed || !floating_type(slot->type) || t.calls == scan->calls)) {
        value_uses(slot)++;
        return;
    }
    // The slot now lives across blocks or a call: a PRG value.
    Pud* unit = ie_state().unit;
    slot->kind = il::kind::kPrg;
    value_uses(slot) = 0;
    slot->link = unit->prgs;
    unit->prgs = static_cast<Prg*>(slot);
    list.erase(it);
}

void note_temp_def(Record* slot, Gen* gen) {
    if (slot->type != kCc && slot->type != kCcr && !(value_flags(slot) & kPinned)) value_register(slot) = kNoRegister;
    value_uses(slot)--;
    slot->link = gen;
}

void scan_operand(Record* op, Oud* block);

void scan_lgs(Record* r, Oud* block) {
    auto* l = static_cast<Lgs*>(r);
    if (r->kind == il::kind::kAdc) {
        scan_operand(r->link, block);
        return;
    }
    scan_operand(l->link, block);
    scan_operand(l->second, block);
    scan_operand(l->first, block);
    if (!(l->flags & il::lgs_flag::kFourthData)) scan_operand(l->fourth.operand, block);
}

void pin_register_list(Record* list, Oud* block) {
    Gen* g = scan->gen;
    int i = 0;
    for (Record* item = list; item; item = item->link, ++i) {
        Record* v = gpl_value(item);
        if (!ie_settings().managed && v && (v->kind == il::kind::kStd || v->kind == il::kind::kPrg)) {
            if (g->opcode == mop::kCall || g->opcode == mop::kVcallpe) {
                value_flags(v) |= kPinned;
                Record* routine = g->operand(2);
                std::uint32_t key = is_kind(routine, il::kind::kInd) ? static_cast<il::Ind*>(routine)->key : 0;
                if (key == 605 || key == 609 || key == 613) {
                    static const std::uint8_t kShift[3] = {0, 2, 1};
                    if (i > 2) ie_error(err::kGeneral);
                    value_register(v) = kShift[i];
                } else if (key == 513 || key == 514 || key == 660 || key == 661) {
                } else {
                    if (i > 1) ie_error(err::kGeneral);
                    value_register(v) = i == 0 ? 1 : 2;
                }
            } else if (g->opcode == mop::kEntry) {
                value_flags(v) |= kPinned;
                if (i > 1) ie_error(err::kGeneral);
                value_register(v) = i == 0 ? 1 : 2;
            } else {
                ie_error(err::kGeneral);
            }
        }
        scan_operand(v, block);
    }
}

void scan_operand(Record* op, Oud* block) {
    if (!op) return;
    switch (op->kind) {
        case il::kind::kGpl:
            if (ie_settings().managed) {
                for (Record* item = op; item; item = item->link) scan_operand(gpl_value(item), block);
            } else {
                pin_register_list(op, block);
            }
            break;
        case il::kind::kPrg: {
            auto* p = static_cast<Prg*>(op);
            if (p->type != kCc && p->type != kCcr && !(p->flags & kPinned)) p->register_number = kNoRegister;
            break;
        }
        case il::kind::kStd: note_temp_use(op, block); break;
        case il::kind::kCtd:
            scan_operand(static_cast<Ctd*>(op)->first, block);
            scan_operand(static_cast<Ctd*>(op)->second, block);
            break;
        case il::kind::kAad:
            if (Record* list = static_cast<il::Aad*>(op)->words[1]) scan_operand(list, block);
            break;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kAdc: scan_lgs(op, block); break;
        default: break;
    }
}

void define(Record* op, Gen* gen) {
    if (!op) return;
    switch (op->kind) {
        case il::kind::kStd: note_temp_def(op, gen); break;
        case il::kind::kGpl:
            for (Record* item = op; item; item = item->link)
                if (is_kind(gpl_value(item), il::kind::kStd)) note_temp_def(gpl_value(item), gen);
            break;
        case il::kind::kCtd: {
            auto* c = static_cast<Ctd*>(op);
            c->link = gen;
            if (is_kind(c->first, il::kind::kStd)) note_temp_def(c->first, gen);
            if (is_kind(c->second, il::kind::kStd)) note_temp_def(c->second, gen);
            break;
        }
        default: break;
    }
}

// ---- wide values ------------------------------------------------------------------------
struct QuadPool {
    std::vector<Var*> temps;
    std::size_t cursor = 0;
};
QuadPool quad_pool;

Var* quad_temp() {
    if (quad_pool.cursor < quad_pool.temps.size()) return quad_pool.temps[quad_pool.cursor++];
    Var* v = IE_new_frame_temp(ie_state().unit, kR16);
    quad_pool.temps.push_back(v);
    quad_pool.cursor = quad_pool.temps.size();
    return v;
}

bool wide_type(ValueTypeCode t) { return t == kI8 || t == kU8 || t == kR16 || t == kL8; }

void replace_wide_operand(Record*& place) {
    Record* op = place;
    if (!op) return;
    switch (op->kind) {
        case il::kind::kGpl: ie_error(err::kAreaKind);
        case il::kind::kPrg:
            if (wide_type(op->type) && is_kind(op->link, il::kind::kVar)) place = op->link;
            break;
        case il::kind::kStd:
            if (op->type == kI8 || op->type == kU8 || op->type == kL8) {
                if (!is_kind(op->link, il::kind::kCtd)) op->link = IE_CreateTemp(op->type);
                place = op->link;
            } else if (op->type == kR16) {
                if (!is_kind(op->link, il::kind::kVar)) op->link = quad_temp();
                place = op->link;
            }
            break;
        case il::kind::kCtd:
            replace_wide_operand(static_cast<Ctd*>(op)->first);
            replace_wide_operand(static_cast<Ctd*>(op)->second);
            break;
        case il::kind::kAad: {
            auto* a = static_cast<il::Aad*>(op);
            for (auto* e = static_cast<il::Aae*>(a->words[0]); e; e = static_cast<il::Aae*>(e->link))
                replace_wide_operand(e->value);
            break;
        }
        default: break;
    }
}

}  // namespace

void IE_check_block_temps(Oud* first, Oud* stop) {
    if (!first && !stop) return;
    Scan s;
    scan = &s;
    for (Oud* b = first; b && b != stop; b = static_cast<Oud*>(b->link)) {
        s.calls = 0;
        b->flags &= ~(kCallsHelper | kCallsRuntime | kCallsOther);
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            Gen* g = static_cast<Gen*>(r);
            s.gen = g;
            if (g->opcode == mop::kGoto || g->opcode == mop::kSid || g->opcode == mop::kEfu) continue;
            bool call = g->opcode == mop::kCall || g->opcode == mop::kVcallpe;
            if (call) {
                Record* routine = g->operand(2);
                b->flags |= is_kind(routine, il::kind::kInd)   ? kCallsHelper
                            : is_kind(routine, il::kind::kLbd) ? kCallsRuntime
                                                                : kCallsOther;
            }
            int n = il::operand_count(g->opcode);
            for (int i = n; i >= 2; --i) scan_operand(g->operand(i), b);
            if (call) s.calls++;
            if (n >= 1 && g->operand(1)) {
                scan_operand(g->operand(1), b);
                if (!il::reads_slot_one(g->opcode)) define(g->operand(1), g);
            }
            if (r == b->end) break;
        }
    }
    scan = nullptr;
}

void IE_wide_prgs_to_memory(Pud* unit) {
    Prg** place = &unit->prgs;
    while (*place) {
        Prg* p = *place;
        if (wide_type(p->type)) {
            *place = static_cast<Prg*>(p->link);
            p->link = IE_new_frame_temp(unit, p->type);
        } else {
            place = reinterpret_cast<Prg**>(&p->link);
        }
    }
}

void IE_split_wide_values(Pud* unit) {
    if (unit->unit_kind == 2 || unit->unit_kind == 7) return;
    IE_wide_prgs_to_memory(unit);
    quad_pool = QuadPool{};
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        quad_pool.cursor = 0;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            Gen* g = static_cast<Gen*>(r);
            int n = il::operand_count(g->opcode);
            for (int i = 1; i <= n; ++i) replace_wide_operand(g->operand(i));
            if (r == b->end) break;
        }
    }
}

}  // namespace rzq::back::ie
