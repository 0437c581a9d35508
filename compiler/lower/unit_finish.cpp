#include "lower/unit_finish.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "front/const/omp_constructs.h"
#include "il/operations.h"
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

void confine_goto_tables(Pud* unit) {
    namespace k = scan::omp_kind;
    struct Walk {
        const scan::OmpConstruct* opener = nullptr;
        std::unordered_set<const Oud*> blocks;
        std::vector<il::Btl*> tables;
    };
    // A walk ends: its tables' entries that leave it take the default target.
    auto finish = [](const Walk& w) {
        for (il::Btl* t : w.tables)
            for (int i = 0; i < t->count; ++i)
                if (t->targets()[i] && !w.blocks.count(t->targets()[i])) t->targets()[i] = t->default_target;
    };
    // A construct's blocks are its walk's; BARRIER and FLUSH stand alone.
    auto closes = [](int d) {
        return d == k::kEndParallel || d == k::kEndDo || d == k::kEndSectionBlock || d == k::kEndSections ||
               d == k::kEndSingle || d == k::kEndMaster || d == k::kEndCritical || d == k::kEndOrdered ||
               d == k::kEndWorkshare;
    };
    std::vector<Walk> walks(1);
    for (Oud* b = unit ? unit->first_block : nullptr; b; b = static_cast<Oud*>(b->link)) {
        walks.back().blocks.insert(b);
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == opc::kGotbl && g->operand(1) && g->operand(1)->kind == il::kind::kBtl) {
                walks.back().tables.push_back(static_cast<il::Btl*>(g->operand(1)));
            } else if (g->opcode == opc::kFence && g->operand(3)) {
                const auto* c = reinterpret_cast<const scan::OmpConstruct*>(g->operand(3));
                if (closes(c->directive)) {
                    // The walk of its construct ends, with any left open inside it.
                    std::size_t open = walks.size();
                    while (open > 1 && walks[open - 1].opener != c->matching) --open;
                    while (open > 1 && walks.size() >= open) {
                        finish(walks.back());
                        walks.pop_back();
                    }
                } else if (c->directive != k::kBarrier && c->directive != k::kFlush) {
                    walks.emplace_back().opener = c;
                }
            }
            if (il::is_end_marker(g->opcode)) break;
        }
        if (b == unit->last_block) break;
    }
    while (!walks.empty()) {
        finish(walks.back());
        walks.pop_back();
    }
}

il::Esd* next_lowered_piece(const il::Esd* list) {
    if (list->list_kind != 2 || (list->flags & kChainFlag)) return nullptr;
    for (Record* r = list->link; r && r->kind == il::kind::kEsd; r = r->link)
        if (static_cast<il::Esd*>(r)->list_kind == 2) return static_cast<il::Esd*>(r);
    return nullptr;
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

namespace {

constexpr int kVshape = 182, kOvcr = 178, kCvcr = 179;
constexpr int kCheckRoutine = 17, kEntityCheckRoutine = 18, kAfterRegionEvent = 6;
constexpr int kFirstVectorOpcode = 256, kLastVectorOpcode = 511;

// A CALLPE of the run-time check routines; its event code (the first argument).
bool check_call_event(const Gen* g, int* event) {
    if (g->opcode != opc::kCallpe) return false;
    const auto* routine = static_cast<const Record*>(const_cast<Gen*>(g)->operand(2));
    auto* args = static_cast<il::Esd*>(const_cast<Gen*>(g)->operand(3));
    if (!routine || routine->kind != il::kind::kLbd || !args || args->kind != il::kind::kEsd || args->argument_count < 1)
        return false;
    const std::int32_t key = static_cast<const il::Lbd*>(routine)->key;
    if (key != kCheckRoutine && key != kEntityCheckRoutine) return false;
    const il::EsdEntry& first = args->entries()[0];
    if (first.kind != kImmediate) return false;
    *event = static_cast<int>(immediate_word(first) & 0xff);
    return true;
}

// Whether g is a vector operation or reads or defines a vector temporary:
// it belongs to its region.
bool vector_operation(Gen* g) {
    if (g->opcode >= kFirstVectorOpcode && g->opcode <= kLastVectorOpcode) return true;
    for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
        const Record* r = g->operand(k);
        if (r && (r->kind == il::kind::kVtd || r->kind == il::kind::kVct)) return true;
    }
    return false;
}

// Unlinks g and links it again just before the operation at.
void move_before(Gen* g, Gen* at) {
    il::unlink_gen(g);
    il::insert_gen_after(g, il::ListPosition(at->previous));
}

}  // namespace

bool is_hoisted_check_event(int event) {
    switch (event) {
        case 5: case 11: case 16: case 18: case 48: case 49: return true;
        default: return event >= 24 && event <= 30;
    }
}

void hoist_check_calls(Pud* unit) {
    if (!unit) return;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        std::vector<Gen*> ops;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) ops.push_back(static_cast<Gen*>(r));
        Gen* start = nullptr;
        std::size_t start_index = 0;
        bool inside = false;
        std::vector<Gen*> after_end, moved;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            Gen* g = ops[i];
            int event = 0;
            if (g->opcode == kVshape) {
                start = g;
                start_index = i;
                inside = false;
                after_end.clear();
            } else if (g->opcode == kOvcr) {
                inside = start != nullptr;
            } else if (g->opcode == kCvcr) {
                Gen* anchor = g;
                for (Gen* c : after_end) {
                    il::unlink_gen(c);
                    il::insert_gen_after(c, anchor);
                    anchor = c;
                }
                after_end.clear();
                start = nullptr;
                inside = false;
            } else if (inside && check_call_event(g, &event)) {
                if (event == kAfterRegionEvent) {
                    after_end.push_back(g);
                } else if (is_hoisted_check_event(event)) {
                    // The operations of the region before the call that it may read go with it.
                    for (std::size_t k = start_index + 1; k < i; ++k) {
                        Gen* x = ops[k];
                        if (x->opcode == kVshape || x->opcode == kOvcr || x->opcode == kCvcr ||
                            il::operand_count(x->opcode) < 2 || !x->operand(2) || vector_operation(x) ||
                            std::find(moved.begin(), moved.end(), x) != moved.end())
                            continue;
                        move_before(x, start);
                        moved.push_back(x);
                    }
                    move_before(g, start);
                    moved.push_back(g);
                }
            }
        }
    }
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
