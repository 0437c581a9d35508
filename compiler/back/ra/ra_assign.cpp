// The per-unit driver of the cost-based allocator and its cost-ordered
// colouring of the candidates, with the register picker and copy folding.
#include <algorithm>
#include <vector>
#include <cstdint>
#include <cstdio>

#include "back/data_emitter.h"
#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back::ra {

namespace {

const driver::OptionBlock* unit_options(const il::Pud* unit) {
    if (unit && unit->option_block) return static_cast<const driver::OptionBlock*>(unit->option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}


int highest_integer_register() { return il::address_width() == 64 ? 15 : 7; }
int highest_sse_register() { return il::address_width() == 64 ? 31 : 23; }

RaCoordRecord& coord(int id) { return ra_unit().coords[static_cast<std::size_t>(id)]; }

bool eligible(int id) {
    const RaCoordRecord& c = coord(id);
    return c.value && !(c.flags & coord_flag::kAllocated) && c.uses > 0 && !(c.flags & coord_flag::kStacked);
}

// One round of simplification; answers the id of a value left without a
// register, or 0 when every remaining candidate is stacked.
int simplify(IdSet& set, int k, IdSet& removed, std::vector<int>& stack) {
    std::vector<int> round;
    bool any_eligible = false;
    for (int id : set.ids()) {
        if (!eligible(id)) continue;
        any_eligible = true;
        RaCoordRecord& c = coord(id);
        if (c.degree > k) continue;
        for (int other : c.interference.ids())
            if (!removed.has(other) && other < static_cast<int>(ra_unit().coords.size())) --coord(other).degree;
        c.flags |= coord_flag::kStacked;
        round.push_back(id);
    }
    if (!round.empty()) {
        int left = simplify(set, k, removed, stack);
        if (left != 0) {
            RaUnitInfo& info = *ra_unit().info;
            for (int id = info.first_id; id < info.coordinate_count; ++id) coord(id).flags &= ~coord_flag::kStacked;
            return left;
        }
        any_eligible = false;
    }
    if (!any_eligible || !round.empty()) {
        std::stable_sort(round.begin(), round.end(), [](int a, int b) { return coord(a).cost > coord(b).cost; });
        stack.insert(stack.end(), round.begin(), round.end());
        return 0;
    }
    // Every remaining candidate has too many neighbours: leave the cheapest out.
    int chosen = 0;
    double best = 0.0;
    for (int id : set.ids()) {
        if (!eligible(id) || coord(id).degree <= k) continue;
        double cost = coord(id).cost;
        if (chosen == 0 || cost <= static_cast<double>(static_cast<long long>(best))) {
            chosen = id;
            best = cost;
        }
    }
    if (ra_switches().letter('o') && chosen)
        std::printf("Not allocated : addr=%.8x type=%d coord=%d cost=%f call_cost=%d\n",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(coord(chosen).value)), coord(chosen).type,
                    chosen, coord(chosen).cost, static_cast<int>(coord(chosen).call_cost));
    return chosen;
}

int colour_set(IdSet& set, int k) {
    RaUnitState& u = ra_unit();
    IdSet removed;
    removed.resize(static_cast<int>(u.coords.size()) + 32);
    std::vector<int> stack;
    bool any = false;
    for (int id : set.ids()) any = any || eligible(id);
    for (;;) {
        int v = simplify(set, k, removed, stack);
        if (v == 0) break;
        for (int other : set.ids())
            if (!removed.has(v) && coord(other).interference.has(v)) --coord(other).degree;
        removed.set(v);
        set.clear(v);
    }
    RegisterUsePair scratch = call_clobbered_set(), preserved = preserved_set();
    for (int id : stack) {
        RaCoordRecord& c = coord(id);
        if (c.flags & coord_flag::kAllocated) continue;
        int r = c.call_cost == 0 ? ra_pick_register(scratch, id) : -1;
        if (r < 0) r = ra_pick_register(preserved, id);
        if (r >= 0) {
            c.reg = r;
            c.flags |= coord_flag::kAllocated;
            u.unit_use.set(r);
            u.assigned.set(id);
        }
        if (ra_switches().letter('o'))
        {
            unsigned address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.value));
            if (r < 0)
                std::printf("No reg : addr=%.8x coord=%d type=%d cost=%f call_cost=%d\n", address, id, c.type, c.cost,
                            static_cast<int>(c.call_cost));
            else
                std::printf("Allocated : addr=%.8x coord=%d cost=%f call_cost=%d reg_no=%d\n", address, id, c.cost,
                            static_cast<int>(c.call_cost), r);
        }
    }
    return any ? 1 : 0;
}

// Register-level copy folding of one block.
bool register_move(const il::Gen* g) {
    if (g->opcode != opc::kMove || !g->extra) return false;
    const il::Record* to = g->operands()[0];
    const il::Record* from = g->operands()[1];
    return is_integer_temporary(to) && is_integer_temporary(from) &&
           il::type_property_table[to->type].size == il::type_property_table[from->type].size;
}

// Whether a gen reads a register in any operand (a storage reference's base or index included).
bool reads_register(const il::Gen* g, int reg) {
    if (!g->extra || g->opcode < 0) return true;
    int n = il::operand_count(g->opcode);
    for (int k = 1; k <= n; ++k) {
        const il::Record* r = g->operands()[k - 1];
        if (!r) continue;
        bool source = k > 1 || g->opcode == opc::kStore || g->opcode == opc::kPush || g->opcode == opc::kReturn;
        if (source && (primary_register(g, k) == reg || secondary_register(g, k) == reg)) return true;
        if (il::is_lgs_kind(r->kind) && (primary_register(g, k) == reg || secondary_register(g, k) == reg)) return true;
    }
    return false;
}

// Register-level copy folding of one block.
void fold_copies(il::Oud* block) {
    std::vector<il::Gen*> gens = block_gens(block);
    il::Gen* previous = nullptr;
    for (il::Gen* g : gens) {
        if (is_pseudo(g)) continue;
        if (register_move(g) && primary_register(g, 1) == primary_register(g, 2)) {
            delete_gen(g);
            continue;
        }
        if (previous && register_move(previous) && register_move(g)) {
            int a = primary_register(previous, 1), b = primary_register(previous, 2);
            int c = primary_register(g, 1), d = primary_register(g, 2);
            if (c == b && d == a) {
                // Back where it came from.
                delete_gen(g);
                continue;
            }
            if (c == a && d != a) delete_gen(previous);
        } else if (previous && register_move(previous) && g->opcode == opc::kMove && g->extra &&
                   is_integer_temporary(g->operand(1)) && !reads_register(g, primary_register(previous, 1)) &&
                   primary_register(g, 1) == primary_register(previous, 1) &&
                   il::type_property_table[g->operand(1)->type].size ==
                       il::type_property_table[previous->operand(1)->type].size) {
            // Overwritten at once.
            delete_gen(previous);
        }
        previous = g;
    }
}

}  // namespace

bool reserved_ebx() {
    const driver::OptionBlock* o = unit_options(ra_unit().unit);
    return (o && o->reserved_ebx) || (ra_unit().unit && align_stack(ra_unit().unit));
}

int ra_pick_register(const RegisterUsePair& choice, int id) {
    RaUnitState& u = ra_unit();
    RaCoordRecord& c = coord(id);
    bool pj = ra_switches().pair('j');
    RegisterUsePair set = pj ? preserved_set() : choice;
    set.clear(4);
    set.clear(5);
    if (reserved_ebx()) set.clear(3);
    for (int other : c.interference.ids())
        if (other < static_cast<int>(u.coords.size()) && coord(other).reg >= 0 && (coord(other).flags & coord_flag::kAllocated))
            set.clear(coord(other).reg);
    if (!pj)
        for (int r : {0, 1, 2, 6, 7})
            if (ra_implicitly_used(*u.info, r)) set.clear(r);
    int type = c.type;
    bool sse = c.value && c.value->kind == il::kind::kVtd;
    if (!sse) {
        switch (type) {
        case il::type::kI1: case il::type::kU1: case il::type::kL1:
            set.clear(6);
            set.clear(7);
            break;
        case il::type::kI2: case il::type::kI4: case il::type::kI8: case il::type::kU2: case il::type::kU4:
        case il::type::kU8: case il::type::kL2: case il::type::kL4: case il::type::kL8:
            break;
        case il::type::kR4: case il::type::kR8: sse = true; break;
        default: il::report_internal_error(0x810001);
        }
    }
    int first = sse ? 16 : 0, last = sse ? highest_sse_register() : highest_integer_register();
    int limit = sse ? 3 : 4;
    int busy = 0;
    for (int r = first; r <= last; ++r) busy += u.busy.has(r);
    if (!pj && busy > limit)
        for (int r = first; r <= last; ++r)
            if (!u.busy.has(r)) set.clear(r);
    for (int r = first; r <= last; ++r) {
        if (!set.has(r)) continue;
        u.busy.set(r);
        return r;
    }
    return -1;
}

bool frame_register_reuse_allowed(il::Pud* unit, bool ask_only) {
    const driver::OptionBlock* o = unit_options(unit);
    if (!ra_unit().info->optimising || ra_switches().pair('g')) return false;
    if ((unit->frame_flags & il::pud_frame::kNoFrameRegisterReuse) || (o && o->no_frame_register_reuse)) return false;
    // The aligned-stack prologue keeps the arguments' base in ebp.
    if (align_stack(unit)) return false;
    return can_omit_frame_pointer(unit, ask_only);
}

void ra_assign_unit() {
    RaUnitState& u = ra_unit();
    u.busy = RegisterUsePair{};
    u.busy.set(4);
    u.busy.set(5);
    // The probe test is only asked here: spill slots may still grow the frame.
    std::vector<int> offered;
    if (frame_register_reuse_allowed(u.unit, true)) {
        for (int id : u.info->candidates.ids()) {
            const RaCoordRecord& c = coord(id);
            if (!c.value || (c.flags & (coord_flag::kAllocated | coord_flag::kStacked | coord_flag::kNotColoured)) ||
                c.uses == 0)
                continue;
            auto at = std::find_if(offered.begin(), offered.end(), [&](int o) { return coord(o).cost < c.cost; });
            offered.insert(at, id);
        }
    }
    int k = reserved_ebx() ? 2 : 3;
    colour_set(u.info->candidates, k);
    colour_set(u.info->sse_candidates, 4);
    for (int id : offered)
        if (coord(id).reg < 0) ra_frame_register_candidate(u.unit, id);
}

void ra_frame_register_candidate(il::Pud*, int id) {
    RaUnitState& u = ra_unit();
    const RaCoordRecord& c = coord(id);
    switch (c.type) {
    case il::type::kI2: case il::type::kI4: case il::type::kU2: case il::type::kU4: case il::type::kL2:
    case il::type::kL4:
        break;
    default: return;
    }
    int fixed = -1;
    if (ra_fixed_register(c.value, &fixed)) return;
    std::vector<int>& list = u.info->frame_register_list;
    if (list.empty()) {
        if (c.cost >= ra_switches().frame_cost_threshold) list.push_back(id);
        return;
    }
    for (int other : list)
        if (c.interference.has(other) || coord(other).interference.has(id)) return;
    list.insert(list.begin(), id);
}

namespace {

bool is_slot_of(const il::Record* r, std::int32_t slot) {
    if (!r || r->kind != il::kind::kBxd || slot == 0) return false;
    const auto* m = static_cast<const il::Lgs*>(r);
    const il::Record* base = m->second;
    return base && base->kind == il::kind::kVar &&
           static_cast<const il::Var*>(base)->area_kind == il::area_kind::kFp && !m->first && m->displacement == slot;
}

}  // namespace

void ra_apply_frame_register(il::Pud* unit) {
    RaUnitState& u = ra_unit();
    const std::vector<int>& list = u.info->frame_register_list;
    if (list.empty()) return;
    auto listed = [&](const il::Record* r) -> int {
        if (!r || r->kind != il::kind::kPrg) return 0;
        for (int id : list)
            if (coord(id).value == r || coordinate_of(r) == id) return id;
        return 0;
    };
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Gen* g : block_gens(b)) {
            if (is_pseudo(g) || !g->extra) continue;
            int n = il::operand_count(g->opcode);
            // Loads and stores of a listed value's slot.
            if (g->opcode == opc::kStore || g->opcode == opc::kLoad) {
                int slot_operand = g->opcode == opc::kStore ? 1 : 2;
                int value_operand = 3 - slot_operand;
                for (int id : list) {
                    if (!is_slot_of(g->operand(slot_operand), coord(id).spill_displacement)) continue;
                    if (g->operand(value_operand) == coord(id).value) {
                        delete_gen(g);
                    } else {
                        // The other value moves to or from ebp.
                        g->operand(slot_operand) = coord(id).value;
                        set_registers(g, slot_operand, reg::kEbp);
                        g->opcode = static_cast<std::int16_t>(opc::kMove);
                    }
                    break;
                }
                if (g->opcode == opc::kCont) continue;
            }
            // A two-address result in ebp reads its second operand there.
            if (is_two_address(g->opcode) && listed(g->operand(1)) && g->operand(2) != g->operand(1) &&
                is_value(g->operand(2))) {
                il::Gen* m = new_move_before(g, g->operand(1), g->operand(2));
                set_registers(m, 1, reg::kEbp);
                set_registers(m, 2, primary_register(g, 2));
                g->operand(2) = g->operand(1);
            }
            for (int k = 1; k <= n; ++k) {
                il::Record* r = g->operand(k);
                if (listed(r)) {
                    set_registers(g, k, reg::kEbp);
                } else if (r && il::is_lgs_kind(r->kind)) {
                    int base = primary_register(g, k), index = secondary_register(g, k);
                    if (listed(lgs_base(r))) base = reg::kEbp;
                    if (listed(lgs_index(r))) index = reg::kEbp;
                    set_registers(g, k, base, index);
                }
            }
        }
    }
    for (int id : list) {
        coord(id).reg = reg::kEbp;
        u.unit_use.set(reg::kEbp);
    }
}

void ra_allocate_unit(il::Pud* unit) {
    auto* info = static_cast<RaUnitInfo*>(unit->allocation_link);
    if (!info) return;
    info->flags |= unit_flag::kAllocated;
    RegisterUsePair callee_use;
    if (info->optimising) {
        for (RaCallee* c = info->callees; c; c = c->next) {
            if (c->unit && c->unit->allocation_link && !(c->unit->frame_flags & il::pud_frame::kNoAllocation)) {
                auto* callee = static_cast<RaUnitInfo*>(c->unit->allocation_link);
                if (!(callee->flags & unit_flag::kAllocated)) ra_allocate_unit(c->unit);
                callee_use.add(callee->register_use ? *callee->register_use : call_clobbered_set());
            } else {
                callee_use.add(call_clobbered_set());
            }
        }
    }
    unit->frame_flags &= static_cast<std::uint16_t>(~il::pud_frame::kDebugMark);
    RaUnitState& u = ra_unit();
    u = RaUnitState{};
    u.unit = unit;
    u.info = info;
    u.callee_use = callee_use;
    if (ra_switches().letter('o'))
        std::printf("*** %s *** callee use=%.8x %.8x\n", static_symbol_of(unit).name, callee_use.words[0],
                    callee_use.words[1]);
    u.coords.assign(static_cast<std::size_t>(info->id_limit + 1), RaCoordRecord{});
    for (RaCoordRecord& c : u.coords) c.interference.resize(info->id_limit + 32);
    u.assigned.resize(info->id_limit + 32);
    if (info->optimising) {
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) ra_build_block_liveness(b);
        for (int id = info->first_id; id < info->coordinate_count; ++id) {
            RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
            if (c.cost > 0.0 && (info->candidates.has(id) || info->sse_candidates.has(id)))
                c.degree = static_cast<std::int16_t>(c.interference.count());
        }
        if (!ra_switches().pair('q')) {
            for (int id = info->first_id; id < info->coordinate_count; ++id) {
                RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
                bool pinned = c.flags & coord_flag::kAllocated;
                bool low = (ra_switches().tuning & 0x02) && c.cost <= 2.0;
                if (pinned) {
                    c.cost = 2147283647.0;
                    u.assigned.set(id);
                }
                if (pinned || (c.flags & coord_flag::kNotColoured) || low) {
                    info->candidates.clear(id);
                    for (int other : c.interference.ids())
                        if (other < static_cast<int>(u.coords.size())) --u.coords[static_cast<std::size_t>(other)].degree;
                }
            }
        }
        if (ra_switches().letter('o')) {
            std::printf("*** %s ***\n", static_symbol_of(unit).name);
            for (int id : info->candidates.ids()) {
                const RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
                std::printf("%.8x:coord=%d (ref=%d)", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.value)),
                            id, static_cast<int>(c.uses));
                for (int other : c.interference.ids()) std::printf("->%d", other);
                std::printf("\n");
            }
        }
        ra_assign_unit();
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) ra_rewrite_block(b);
        // Only while the frame pointer may still be omitted: spill slots can
        // have taken the frame past the probe limit, and the frame pass then
        // keeps ebp as the frame pointer.
        if (frame_register_reuse_allowed(unit, true))
            ra_apply_frame_register(unit);
        else
            info->frame_register_list.clear();
        if (!ra_switches().letter('l'))
            for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) fold_copies(b);
    } else {
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) ra_build_block_liveness(b);
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) ra_rewrite_block(b);
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) fold_copies(b);
    }
    auto* use = static_cast<RegisterUsePair*>(il::alloc_perm(sizeof(RegisterUsePair)));
    *use = u.unit_use;
    use->add(u.call_clobber);
    use->add(u.callee_use);
    info->register_use = use;
    if (ra_switches().letter('y'))
        for (std::size_t id = 1; id < u.coords.size(); ++id) {
            const RaCoordRecord& c = u.coords[id];
            if ((c.flags & coord_flag::kLoaded) && !(c.flags & coord_flag::kStored))
                std::fprintf(stderr, "RA warning : missing spill store with (disp=%d)\n", c.spill_displacement);
        }
}

}  // namespace rzq::back::ra
