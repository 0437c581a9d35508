#include "opt/flow_graph.h"

#include <vector>

#include <cstdio>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/regions.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

int control_class(int opcode) {
    if (opcode < 0 || opcode >= 1024) return cclass::kUndefined;
    if (il::opcode_property_table[opcode].opcode == il::kUnusedOpcode) return cclass::kUndefined;
    switch (opcode) {
        case 176: case 688: return cclass::kBegin;
        case 178: case 179: case 180: return cclass::kBracket;
        case 152: case 664: return cclass::kGoto;
        case 5: case 517: return cclass::kAddr;
        case 153: return cclass::kAssigned;
        case 154: case 156: case 666: return cclass::kTable;
        case 155: return cclass::kExit;
        case 138: case 650: case 157: case 217: return cclass::kReturn;
        case 174: case 605: return cclass::kCount;
        case 95: case 96: case 352: case 607: case 608: case 864: return cclass::kCall;
        case 122: return cclass::kBranch3;
        case 177: case 689: case 181: case 693: return cclass::kEnd;
        case 77: case 78: case 89: case 90: case 91: case 92: case 216: return cclass::kConditional;
        default: break;
    }
    if (opcode >= 158 && opcode <= 173) return cclass::kConditional;
    if (opcode >= 512 && (il::opcode_property_table[opcode].flags & il::opflag::kControl))
        return cclass::kConditional;
    return cclass::kOrdinary;
}

Record*& branch_target(Gen* g) {
    int c = control_class(g->opcode);
    if (c == cclass::kCount || c == cclass::kBranch3) {
        // bct carries its target last (counter, target).
        int n = il::operand_count(g->opcode);
        return g->operand(n < 3 ? n : 3);
    }
    return g->operand(1);
}

bool is_stop_call(Gen* g) {
    if (control_class(g->opcode) != cclass::kCall || il::operand_count(g->opcode) < 2) return false;
    Record* callee = g->operand(2);
    return callee && callee->kind == il::kind::kLbd &&
           static_cast<std::int16_t>(static_cast<il::Lbd*>(callee)->key) == 19;
}

Oud* next_block(Oud* b) { return static_cast<Oud*>(b->link); }

Oud* pseudo_entry_block() {
    MpaWorkArea* w = work_area();
    return w ? static_cast<Oud*>(w->slots[slot::kPseudoEntry].pointer) : nullptr;
}

Oud* unit_last_block(Pud* unit) { return unit->last_block; }

// ---- edges ------------------------------------------------------------------------------

namespace {
Ipd* free_ipds = nullptr;
Isd* free_isds = nullptr;

Oud* as_oud(Record* r) { return r && r->kind == il::kind::kOud ? static_cast<Oud*>(r) : nullptr; }
Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
}  // namespace

bool has_edge(Oud* from, Oud* to) {
    for (auto* s = static_cast<Isd*>(from->successors); s; s = static_cast<Isd*>(s->link))
        if (s->target == to) return true;
    return false;
}

Isd* MP_add_edge(Oud* from, Oud* to) {
    for (auto* s = static_cast<Isd*>(from->successors); s; s = static_cast<Isd*>(s->link))
        if (s->target == to) return s;
    Ipd* p = free_ipds;
    if (p)
        free_ipds = static_cast<Ipd*>(p->link);
    else
        p = il::new_perm_record<Ipd>(kind::kIpd);
    Isd* s = free_isds;
    if (s)
        free_isds = static_cast<Isd*>(s->link);
    else
        s = il::new_perm_record<Isd>(kind::kIsd);
    s->kind = kind::kIsd;
    s->target = to;
    s->word = 0;
    s->attribute = -1;
    p->kind = kind::kIpd;
    p->source = from;
    s->link = from->successors;
    from->successors = s;
    p->link = to->predecessors;
    to->predecessors = p;
    ++from->successor_count;
    ++to->predecessor_count;
    return s;
}

void MP_remove_edge(Oud* from, Oud* to) {
    for (Record** w = &to->predecessors; *w; w = &(*w)->link) {
        if (static_cast<Ipd*>(*w)->source == from) {
            *w = (*w)->link;
            --to->predecessor_count;
            break;
        }
    }
    for (Record** w = &from->successors; *w; w = &(*w)->link) {
        if (static_cast<Isd*>(*w)->target == to) {
            *w = (*w)->link;
            --from->successor_count;
            break;
        }
    }
}

void MP_remove_all_edges(Oud* block) {
    while (block->successors) MP_remove_edge(block, static_cast<Isd*>(block->successors)->target);
    while (block->predecessors)
        MP_remove_edge(static_cast<Ipd*>(block->predecessors)->source, block);
}

void MP_recycle_edges() {
    free_ipds = nullptr;
    free_isds = nullptr;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (u->unit_kind == 2 || u->unit_kind == 7) continue;
        for (Oud* b = u->first_block; b; b = next_block(b)) {
            for (auto* s = static_cast<Isd*>(b->successors); s;) {
                auto* n = static_cast<Isd*>(s->link);
                s->target = nullptr;
                s->word = 0;
                s->attribute = 0;
                s->link = free_isds;
                free_isds = s;
                s = n;
            }
            for (auto* p = static_cast<Ipd*>(b->predecessors); p;) {
                auto* n = static_cast<Ipd*>(p->link);
                p->source = nullptr;
                p->link = free_ipds;
                free_ipds = p;
                p = n;
            }
        }
    }
}

Record* MP_redirect_edge(Oud* block, Oud* from, Oud* to) {
    // Unlink block's cell from from's predecessors.
    Ipd* cell = nullptr;
    for (Record** w = &from->predecessors; *w; w = &(*w)->link) {
        if (static_cast<Ipd*>(*w)->source == block) {
            cell = static_cast<Ipd*>(*w);
            *w = cell->link;
            --from->predecessor_count;
            break;
        }
    }
    bool already = false;
    for (auto* p = static_cast<Ipd*>(to->predecessors); p; p = static_cast<Ipd*>(p->link))
        if (p->source == block) already = true;
    for (Record** w = &block->successors; *w; w = &(*w)->link) {
        auto* s = static_cast<Isd*>(*w);
        if (s->target != from) continue;
        if (already) {
            *w = s->link;
            --block->successor_count;
            return *w;
        }
        s->target = to;
        break;
    }
    if (!cell) {
        cell = il::new_perm_record<Ipd>(kind::kIpd);
        cell->source = block;
    }
    cell->link = nullptr;
    Record** tail = &to->predecessors;
    while (*tail) tail = &(*tail)->link;
    *tail = cell;
    ++to->predecessor_count;
    return to;
}

// ---- falls-through tests -------------------------------------------------------------

int MP_gen_falls_through(Gen* g) {
    switch (control_class(g->opcode)) {
        case cclass::kGoto: case cclass::kAssigned: case cclass::kTable: case cclass::kExit:
        case cclass::kReturn:
            return 0;
        case cclass::kCall: return is_stop_call(g) ? 0 : 1;
        default: return 1;
    }
}

int MP_oud_falls_through(Oud* block) {
    for (Gen* g = gen_previous(block->end); g; g = gen_previous(g)) {
        int c = control_class(g->opcode);
        if (c == cclass::kBegin || c == cclass::kEnd || c == cclass::kUndefined) continue;
        return MP_gen_falls_through(g);
    }
    return 1;
}

// ---- build ----------------------------------------------------------------------------

namespace {

struct LabelElement {
    LabelElement* next;
    Oud* block;
};
struct GotoElement {
    GotoElement* next;
    Oud* block;
    bool has_list;
};
struct LabelGroup {
    LabelGroup* next;
    Record* key;
    LabelElement* labels;
    GotoElement* gotos;
};

template <class T>
T* local_record() {
    auto* r = static_cast<T*>(il::alloc_local(sizeof(T)));
    *r = T{};
    return r;
}

Record* group_key(Record* v) {
    if (v && v->kind == il::kind::kVar &&
        (static_cast<il::Var*>(v)->flags & il::var_flag::kAssociationUntracked))
        return nullptr;
    return v;
}

LabelGroup* find_group(LabelGroup*& groups, Record* variable) {
    Record* key = group_key(variable);
    LabelGroup** tail = &groups;
    for (; *tail; tail = &(*tail)->next)
        if ((*tail)->key == key) return *tail;
    *tail = local_record<LabelGroup>();
    (*tail)->key = key;
    return *tail;
}

// The block a machine-level ADDR takes the address of: its operand 2 is a
// storage reference on the block.
Oud* machine_address_target(Gen* g) {
    Record* r = g->operand(2);
    if (Oud* t = r && r->kind == il::kind::kOud ? static_cast<Oud*>(r) : nullptr) return t;
    if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
    Record* base = static_cast<il::Lgs*>(r)->link;
    return base && base->kind == il::kind::kOud ? static_cast<Oud*>(base) : nullptr;
}

// The branch table a machine jump's block loads its address from, or null.
il::Btl* loaded_table(Oud* b) {
    for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
        const int n = il::operand_count(g->opcode);
        for (int i = 1; i <= n && i <= 3; ++i) {
            Record* r = g->operand(i);
            if (!r || !il::is_lgs_kind(r->kind)) continue;
            Record* base = static_cast<il::Lgs*>(r)->link;
            if (base && base->kind == il::kind::kBtl) return static_cast<il::Btl*>(base);
        }
    }
    return nullptr;
}

void edges_to_btl(Oud* b, il::Btl* t) {
    for (int i = 0; i < t->count; ++i)
        if (t->targets()[i]) MP_add_edge(b, t->targets()[i]);
    if (t->default_target) MP_add_edge(b, t->default_target);
}

il::Btl* new_btl(int count) {
    il::Btl* t = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * count);
    t->count = static_cast<std::uint16_t>(count);
    return t;
}

void check_chain(Pud* unit) {
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        Oud* prev = b->previous;
        if ((prev ? next_block(prev) : unit->first_block) != b) {
            std::fprintf(il::error_stream(), "%s,%d:Invalid oud chain. oud is (%#x).\n", "rzqjsgcn",
                         234, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b)));
            il::backend_internal_error(0x420001);
        }
        if (b != unit->last_block && next_block(b) && next_block(b)->previous != b) {
            std::fprintf(il::error_stream(), "%s,%d:Invalid OUD chain. OUD is (%#x).\n", "rzqjsgcn",
                         241, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b)));
            il::backend_internal_error(0x420001);
        }
    }
}

}  // namespace

void MP_build_flow_graph() {
    Pud* unit = current_pud();
    if (!unit) return;
    Oud* first = unit->first_block;
    // Every block gives its region back, also when the first block lost its
    // own to the unreachable-block sweep.
    for (Oud* b = first; b; b = next_block(b)) {
        if (!b->region || b->region->kind != il::kind::kScr) continue;
        b->region = static_cast<il::Scr*>(b->region)->loop;
        b->optimizer_word &= ~(oud_flag2::kDominatesExits | oud_flag2::kBackTarget |
                               oud_flag2::kRegionExit | oud_flag2::kExitTarget);
    }
    if (!first) return;
    const int mode = phase_mode();
    for (Oud* b = first; b; b = next_block(b)) {
        b->predecessor_count = 0;
        b->successor_count = 0;
        b->predecessors = nullptr;
        b->successors = nullptr;
        b->optimizer_word &= ~oud_flag2::kJumpOnly;
        if (mode != 1) b->flags &= ~oud_flag::kAssignedLabel;
    }
    Oud* pseudo = il::new_perm_record<Oud>(il::kind::kOud);
    pseudo->optimizer_word = oud_flag2::kPseudoEntry;
    if (!work_area()) new_work_area();
    work_area()->slots[slot::kPseudoEntry].pointer = pseudo;
    MP_add_edge(pseudo, first);
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link))
        if (e->block && e->block != first) MP_add_edge(pseudo, e->block);
    if (mpa_switches().flow_graph_check) check_chain(unit);

    LabelGroup* groups = nullptr;
    bool assign_seen = false, listless_goto = false;
    const int cont = mode == 1 ? 693 : 181;
    for (Oud* b = first; b; b = next_block(b)) {
        bool transferred = false, seen = false;
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
            if (transferred && !il::is_begin_marker(g->opcode) && !il::is_end_marker(g->opcode))
                g->opcode = static_cast<std::int16_t>(cont);
            switch (control_class(g->opcode)) {
                case cclass::kGoto:
                    if (Oud* t = as_oud(g->operand(1))) MP_add_edge(b, t);
                    if (!seen) b->optimizer_word |= oud_flag2::kJumpOnly;
                    transferred = true;
                    break;
                case cclass::kAddr:
                    if (Oud* t = machine_address_target(g)) {
                        LabelGroup* grp = find_group(groups, g->operand(1));
                        bool present = false;
                        for (LabelElement* e = grp->labels; e; e = e->next) present |= e->block == t;
                        if (!present) {
                            LabelElement** tail = &grp->labels;
                            while (*tail) tail = &(*tail)->next;
                            *tail = local_record<LabelElement>();
                            (*tail)->block = t;
                        }
                        t->flags |= oud_flag::kAssignedLabel;
                        assign_seen = true;
                    }
                    seen = true;
                    break;
                case cclass::kAssigned: {
                    auto* t = static_cast<il::Btl*>(g->operand(1));
                    if (t && t->kind == il::kind::kBtl && t->count == 0 && !t->default_target) {
                        g->operand(1) = nullptr;
                        t = nullptr;
                    }
                    if (t && t->kind == il::kind::kBtl)
                        edges_to_btl(b, t);
                    else
                        listless_goto = true;
                    LabelGroup* grp = find_group(groups, g->operand(2));
                    bool present = false;
                    for (GotoElement* e = grp->gotos; e; e = e->next) present |= e->block == b;
                    if (!present) {
                        GotoElement** tail = &grp->gotos;
                        while (*tail) tail = &(*tail)->next;
                        *tail = local_record<GotoElement>();
                        (*tail)->block = b;
                        (*tail)->has_list = g->operand(1) != nullptr;
                    }
                    transferred = seen = true;
                    break;
                }
                case cclass::kTable:
                    if (auto* t = static_cast<il::Btl*>(g->operand(1)); t && t->kind == il::kind::kBtl)
                        edges_to_btl(b, t);
                    else if (il::Btl* loaded = g->opcode == 666 ? loaded_table(b) : nullptr)
                        edges_to_btl(b, loaded);
                    else if (g->opcode == 666)
                        listless_goto = true;  // a jump through an address register
                    transferred = seen = true;
                    break;
                case cclass::kExit: {
                    // The selector holds the address of one of the exit
                    // blocks: the GOEXT reaches each block ADDR stores in it.
                    Record* selector = g->operand(1);
                    if (Oud* t = as_oud(selector)) {
                        MP_add_edge(b, t);
                    } else {
                        LabelGroup* grp = find_group(groups, selector);
                        bool present = false;
                        for (GotoElement* e = grp->gotos; e; e = e->next) present |= e->block == b;
                        if (!present) {
                            GotoElement** tail = &grp->gotos;
                            while (*tail) tail = &(*tail)->next;
                            *tail = local_record<GotoElement>();
                            (*tail)->block = b;
                        }
                        if (unit->last_block) MP_add_edge(b, unit->last_block);
                    }
                    transferred = seen = true;
                    break;
                }
                case cclass::kReturn:
                    MP_add_edge(b, pseudo);
                    transferred = seen = true;
                    break;
                case cclass::kConditional:
                case cclass::kCount:
                case cclass::kBranch3:
                    if (Oud* t = as_oud(branch_target(g))) MP_add_edge(b, t);
                    seen = true;
                    break;
                case cclass::kCall: {
                    Record* first_operand = g->operand(1);
                    if (first_operand && first_operand->kind == il::kind::kBtl)
                        il::backend_internal_error(0x42000a);
                    if (is_stop_call(g)) {
                        MP_add_edge(b, pseudo);
                        transferred = true;
                    }
                    if ((g->opcode == 95 || g->opcode == 607) && il::operand_count(g->opcode) >= 5) {
                        Record* list = g->operand(5);
                        for (Record* e = list; e && e->kind == il::kind::kGpl; e = e->link)
                            if (Oud* t = as_oud(static_cast<GplElement*>(e)->item)) MP_add_edge(b, t);
                    }
                    seen = true;
                    break;
                }
                case cclass::kOrdinary:
                case cclass::kBracket: seen = true; break;
                default: break;
            }
        }
        if (!transferred) MP_add_edge(b, next_block(b) ? next_block(b) : pseudo);
    }
    for (LabelGroup* grp = groups; grp; grp = grp->next) {
        for (GotoElement* e = grp->gotos; e; e = e->next)
            if (!e->has_list)
                for (LabelElement* l = grp->labels; l; l = l->next) MP_add_edge(e->block, l->block);
        for (LabelElement* l = grp->labels; l; l = l->next)
            if (l->block->predecessor_count == 0)
                for (GotoElement* e = grp->gotos; e; e = e->next) MP_add_edge(e->block, l->block);
    }
    if (listless_goto) {
        // The blocks keep their address-taken marks from the IL level.
        if (mode == 1) assign_seen = true;
        int n = 0;
        if (assign_seen)
            for (Oud* b = first; b; b = next_block(b)) n += (b->flags & oud_flag::kAssignedLabel) != 0;
        il::Btl* all = new_btl(n);
        int i = 0;
        if (assign_seen)
            for (Oud* b = first; b; b = next_block(b))
                if (b->flags & oud_flag::kAssignedLabel) all->targets()[i++] = b;
        for (Oud* b = first; b; b = next_block(b)) {
            for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
                if (g->opcode == 666 && !(g->operand(1) && g->operand(1)->kind == il::kind::kBtl) &&
                    !loaded_table(b)) {
                    edges_to_btl(b, all);
                    continue;
                }
                if (control_class(g->opcode) != cclass::kAssigned || g->operand(1)) continue;
                g->operand(1) = all;
                edges_to_btl(b, all);
            }
        }
    }
}

// ---- unreachable blocks --------------------------------------------------------------

void unlink_block(Pud* unit, Oud* b) {
    Oud* prev = b->previous;
    Oud* next = next_block(b);
    if (prev)
        prev->link = next;
    else
        unit->first_block = next;
    if (next)
        next->previous = prev;
    if (unit->last_block == b) unit->last_block = prev;
}

void chain_after(Pud* unit, Oud* after, Oud* x) {
    x->link = after->link;
    after->link = x;
    x->previous = after;
    if (Oud* n = next_block(x)) n->previous = x;
    if (unit->last_block == after) unit->last_block = x;
}

void empty_block(Oud* b) {
    Gen* begin = b->begin_marker();
    begin->link = b->end;
    b->end->previous = &begin->link;
}

namespace {
void remove_outgoing(Oud* b) {
    while (b->successors) {
        Oud* s = static_cast<Isd*>(b->successors)->target;
        MP_remove_edge(b, s);
        if (s->predecessor_count == 0) s->optimizer_word &= ~oud_flag2::kReachable;
    }
}
}  // namespace

void MP_delete_unreachable_ouds(Pud* unit) {
    if (!unit->first_block) return;
    auto* root = static_cast<il::Scr*>(unit->region_root);
    for (il::Scr* s = root; s; s = il::next_scr_node(0, s))
        for (Oud* m = s->first_member; m; m = m->next_in_region)
            m->optimizer_word |= oud_flag2::kReachable;
    // A block that no region lists is still kept while an edge reaches it
    // from a kept block.
    std::vector<Oud*> work;
    for (Oud* b = unit->first_block; b; b = next_block(b))
        if (b->optimizer_word & oud_flag2::kReachable) work.push_back(b);
    while (!work.empty()) {
        Oud* b = work.back();
        work.pop_back();
        for (auto* c = static_cast<Isd*>(b->successors); c; c = static_cast<Isd*>(c->link))
            if (!(c->target->optimizer_word & oud_flag2::kReachable)) {
                c->target->optimizer_word |= oud_flag2::kReachable;
                work.push_back(c->target);
            }
    }
    for (Oud* b = unit->first_block; b;) {
        Oud* next = next_block(b);
        if (!(b->optimizer_word & oud_flag2::kReachable)) {
            if (!(b->flags & (oud_flag::kNeverRemoved | oud_flag::kAssignedLabel)) && next) {
                unlink_block(unit, b);
                remove_outgoing(b);
            } else {
                b->region = nullptr;
                remove_outgoing(b);
                if (!(b->flags & oud_flag::kNeverRemoved)) empty_block(b);
            }
        }
        b = next;
    }
    if (phase_mode() != 1) MP_clear_reachable_marks(unit->first_block);
}

void MP_delete_unreachable_ouds_all() {
    for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        current_pud() = u;
        MP_delete_unreachable_ouds(u);
    }
}

void MP_delete_unreachable_ouds_opt(Pud* unit) {
    if (unit && unit->first_block && effective_level(unit) > 0) MP_delete_unreachable_ouds(unit);
}

void MP_clear_reachable_marks(Oud* first) {
    for (Oud* b = first; b; b = next_block(b)) b->optimizer_word &= ~oud_flag2::kReachable;
}

namespace {
void parallel_control_flow(Pud* unit) {
    MP_timer_start("Control Flow for parallel start.");
    current_pud() = unit;
    MP_build_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
    if (mpa_switches().mpa_sysdbg_mask & 0x02) MP_sysdbg_dump_pud(unit, "Control Flow for PARALLEL");
    MP_timer_stop();
}
}  // namespace

void MP_control_flow_parallel(Pud* unit) {
    if (!unit->first_block) return;
    parallel_control_flow(unit);
}

void MP_control_flow_parallel_branch(Pud* unit) {
    parallel_control_flow(unit);
    MP_merge_blocks(unit, unit->region_root);
}

void MP_control_flow_parallel_branch_all(Pud* unit) { MP_merge_blocks(unit, nullptr); }

}  // namespace rzq::opt
