#include "lower/unit_finish.h"

#include <vector>

#include "il/records.h"
#include "lower/emit.h"

namespace rzq::lower {
namespace {

constexpr std::uint8_t kChainFlag = 0x08;
constexpr int kGoadr = 153, kGoext = 155, kGoalt = 156, kStop = 157;

bool ends_with_transfer(const Gen* g) {
    if (!g) return false;
    switch (g->opcode) {
        case opc::kGoto: case kGoadr: case opc::kGotbl: case kGoext: case kGoalt: case kStop: case opc::kReturn:
            return true;
        default:
            return false;
    }
}
constexpr std::uint8_t kImmediate = 3;

bool is_byte_immediate(const il::EsdEntry& e) {
    return e.kind == kImmediate && (e.bytes[0] == il::type::kI1 || e.bytes[0] == il::type::kU1);
}
bool is_half_immediate(const il::EsdEntry& e) {
    return e.kind == kImmediate && (e.bytes[0] == il::type::kI2 || e.bytes[0] == il::type::kU2);
}
std::uint32_t immediate_word(const il::EsdEntry& e) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e.operand));
}

}  // namespace

void close_entry_prologues(Pud* unit) {
    if (!unit) return;
    LoweringState& s = lowering_state();
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) {
        Oud* b = e->block;
        if (!b) continue;
        Gen* last = nullptr;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link)
            if (static_cast<Gen*>(r)->opcode != opc::kEfu) last = static_cast<Gen*>(r);
        if (ends_with_transfer(last)) continue;
        Oud* target = static_cast<Oud*>(b->link);
        while (target && ((target->flags & il::kOudAlternateEntry) || target == b)) target = static_cast<Oud*>(target->link);
        if (!target) continue;
        // The GOTO goes before the block's end marker.
        Oud* block = s.current_block;
        Gen* point = s.insertion_point;
        s.current_block = b;
        s.insertion_point = last;
        IlTemplate t{};
        t.opcode = opc::kGoto;
        t.operand[0] = target;
        emit_il(t);
        s.current_block = block;
        s.insertion_point = point;
    }
}

void finish_argument_lists(Pud* unit) {
    if (!unit) return;
    std::vector<il::Esd*> order;
    std::vector<il::Esd*> aside;
    bool open = false;
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link)) {
        if (!open) {
            order.push_back(e);
            if (e->list_kind == 2) {
                open = !(e->flags & kChainFlag);
                if (open) e->flags |= kChainFlag;
                else e->flags &= static_cast<std::uint8_t>(~kChainFlag);
            }
            continue;
        }
        if (e->list_kind != 2) {
            aside.push_back(e);
            continue;
        }
        order.push_back(e);
        if (e->flags & kChainFlag) {
            e->flags &= static_cast<std::uint8_t>(~kChainFlag);
            order.insert(order.end(), aside.begin(), aside.end());
            aside.clear();
            open = false;
        } else {
            e->flags |= kChainFlag;
        }
    }
    if (open || !aside.empty()) lowering_error(kOpenArgumentChain);
    il::Esd* previous = nullptr;
    for (il::Esd* e : order) {
        if (previous) previous->link = e;
        else unit->esd_list = e;
        previous = e;
    }
    if (previous) previous->link = nullptr;
    unit->esd_tail = previous;
}

void pack_leading_bytes(il::Esd* list) {
    if (!list || list->argument_count < 3) return;
    il::EsdEntry* e = list->entries();
    if (!is_byte_immediate(e[0]) || !is_byte_immediate(e[1])) return;
    int merged = 0;
    std::uint32_t word = immediate_word(e[0]) & 0xff;
    word |= (immediate_word(e[1]) & 0xff) << 8;
    if (is_half_immediate(e[2])) {
        word |= (immediate_word(e[2]) & 0xffff) << 16;
        merged = 3;
    } else if (list->argument_count >= 4 && is_byte_immediate(e[2]) && is_byte_immediate(e[3])) {
        word |= (immediate_word(e[2]) & 0xff) << 16;
        word |= (immediate_word(e[3]) & 0xff) << 24;
        merged = 4;
    } else {
        return;
    }
    e[0].kind = kImmediate;
    e[0].bytes[0] = il::type::kI4;
    e[0].operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(word));
    int count = list->argument_count;
    for (int i = 1; i + merged - 1 < count; ++i) e[i] = e[i + merged - 1];
    for (int i = count - merged + 1; i < count; ++i) e[i] = il::EsdEntry{};
    list->argument_count = static_cast<std::uint16_t>(count - merged + 1);
}

void pack_all_argument_lists(Pud* unit) {
    if (!unit) return;
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link)) pack_leading_bytes(e);
}

}  // namespace rzq::lower
