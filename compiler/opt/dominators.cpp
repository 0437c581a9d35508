// Flow-graph simplification, breadth-first numbering and dominators.
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

namespace {

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

template <class F>
void for_each_block(Pud* unit, F f) {
    for (Oud* b = unit->first_block; b; b = next_block(b)) f(b);
}

BfsCell*& bfs_anchor() {
    return *reinterpret_cast<BfsCell**>(&work_area()->slots[slot::kBfsList].pointer);
}

BfsCell* new_cell(int index, Oud* b) {
    auto* c = static_cast<BfsCell*>(il::alloc_local(sizeof(BfsCell)));
    c->next = nullptr;
    c->index = index;
    c->block = b;
    return c;
}

Oud* first_successor(Oud* b) {
    auto* s = static_cast<Isd*>(b->successors);
    return s ? s->target : nullptr;
}

}  // namespace

BfsCell* bfs_list() {
    if (!work_area()) return nullptr;
    return bfs_anchor();
}

void MP_bfs_order(Oud* start) {
    if (!work_area()) new_work_area();
    Pud* unit = current_pud();
    for_each_block(unit, [](Oud* b) { b->optimizer_word &= ~oud_flag2::kMark; });
    Oud* pseudo = pseudo_entry_block();
    if (pseudo) pseudo->optimizer_word &= ~oud_flag2::kMark;
    start->optimizer_word |= oud_flag2::kMark;
    BfsCell* head = nullptr;
    BfsCell** tail = &head;
    int index = 0;
    auto append = [&](Oud* b) {
        if (b->optimizer_word & oud_flag2::kMark) return;
        b->optimizer_word |= oud_flag2::kMark;
        *tail = new_cell(++index, b);
        tail = &(*tail)->next;
    };
    for (auto* s = static_cast<Isd*>(start->successors); s; s = static_cast<Isd*>(s->link))
        append(s->target);
    for (BfsCell* c = head; c; c = c->next)
        for (auto* s = static_cast<Isd*>(c->block->successors); s; s = static_cast<Isd*>(s->link))
            append(s->target);
    *tail = new_cell(0, nullptr);  // sentinel
    bfs_anchor() = head;
}

void MP_number_depths(Oud* start) {
    Pud* unit = current_pud();
    for_each_block(unit, [](Oud* b) { b->depth = 0; });
    start->depth = 0;
    if (Oud* p = pseudo_entry_block()) p->depth = 0;
    MP_bfs_order(start);
    for (auto* s = static_cast<Isd*>(start->successors); s; s = static_cast<Isd*>(s->link))
        if (!(s->target->optimizer_word & oud_flag2::kPseudoEntry) && s->target != start)
            s->target->depth = 1;
    for (BfsCell* c = bfs_anchor(); c && c->block; c = c->next)
        for (auto* s = static_cast<Isd*>(c->block->successors); s; s = static_cast<Isd*>(s->link)) {
            Oud* t = s->target;
            if (t->depth == 0 && t != start && !(t->optimizer_word & oud_flag2::kPseudoEntry))
                t->depth = c->block->depth + 1;
        }
}

namespace {

// Dominators by depth-first semi-dominators with path compression. A block
// dominated only by the start gets no dominator.
void dominators_by_semidominators(Pud* unit, Oud* start) {
    for_each_block(unit, [](Oud* b) {
        b->idom = nullptr;
        b->optimizer_word &= ~oud_flag2::kMark;
    });
    std::unordered_map<Oud*, int> number;
    std::vector<Oud*> vertex;
    std::vector<int> parent;
    // Depth-first preorder over successors, without recursion.
    std::vector<std::pair<Oud*, Isd*>> stack;
    auto enter = [&](Oud* b, int from) {
        number.emplace(b, static_cast<int>(vertex.size()));
        vertex.push_back(b);
        parent.push_back(from);
        stack.emplace_back(b, static_cast<Isd*>(b->successors));
    };
    enter(start, -1);
    while (!stack.empty()) {
        auto& [b, s] = stack.back();
        if (!s) {
            stack.pop_back();
            continue;
        }
        Oud* t = s->target;
        s = static_cast<Isd*>(s->link);
        if (!number.count(t)) enter(t, number[b]);
    }
    const int n = static_cast<int>(vertex.size());
    std::vector<int> semi(n), label(n), ancestor(n, -1), dom(n, 0), bucket_head(n, -1), bucket_next(n, -1);
    for (int i = 0; i < n; ++i) semi[i] = label[i] = i;
    std::vector<int> path;
    auto eval = [&](int v) {
        if (ancestor[v] < 0) return v;
        path.clear();
        for (int x = v; ancestor[ancestor[x]] >= 0; x = ancestor[x]) path.push_back(x);
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            const int x = *at, a = ancestor[x];
            if (semi[label[a]] < semi[label[x]]) label[x] = label[a];
            ancestor[x] = ancestor[a];
        }
        return label[v];
    };
    for (int w = n - 1; w > 0; --w) {
        for (auto* p = static_cast<Ipd*>(vertex[w]->predecessors); p; p = static_cast<Ipd*>(p->link)) {
            auto at = number.find(p->source);
            if (at == number.end()) continue;
            const int u = eval(at->second);
            if (semi[u] < semi[w]) semi[w] = semi[u];
        }
        bucket_next[w] = bucket_head[semi[w]];
        bucket_head[semi[w]] = w;
        const int pw = parent[w];
        ancestor[w] = pw;
        for (int v = bucket_head[pw]; v >= 0; v = bucket_next[v]) {
            const int u = eval(v);
            dom[v] = semi[u] < semi[v] ? u : pw;
        }
        bucket_head[pw] = -1;
    }
    for (int w = 1; w < n; ++w) {
        if (dom[w] != semi[w]) dom[w] = dom[dom[w]];
        vertex[w]->idom = dom[w] == 0 ? nullptr : vertex[dom[w]];
    }
}

}  // namespace

void MP_compute_dominators() {
    Pud* unit = current_pud();
    if (!unit || !unit->first_block) return;
    if (!work_area()) new_work_area();
    clear_work_slots(slot::kBfsList, slot::kDominatorList);
    auto* root = static_cast<il::Scr*>(unit->region_root);
    // The current graph's pseudo entry block; a tree left from an earlier
    // graph names a stale one.
    Oud* start = pseudo_entry_block();
    if (!start && root) start = root->first_member;
    if (!start) return;
    MP_number_depths(start);
    dominators_by_semidominators(unit, start);
    clear_work_slots(slot::kBfsList, slot::kDominatorList);
}

// ---- simplification ----------------------------------------------------------------

namespace {

constexpr std::uint32_t kBypassBarrier = oud_flag::kDoInitial | oud_flag::kDoTop | oud_flag::kDoLast |
                                         oud_flag::kKeptInPlace | oud_flag::kNeverRemoved;  // 0x6d

// Retargets the predecessors of the jump-only block b to its target.
void bypass(Oud* b) {
    Oud* t = first_successor(b);
    if (!t || t == b || (t->flags & oud_flag::kDoTop)) return;
    for (auto* p = static_cast<Ipd*>(b->predecessors); p;) {
        Oud* pred = p->source;
        auto* following = static_cast<Ipd*>(p->link);
        // The pseudo entry block enters the unit's entries by position.
        if ((pred->flags & oud_flag::kDoInitial) || (pred->optimizer_word & oud_flag2::kPseudoEntry)) {
            p = following;
            continue;
        }
        // A GOTO ends the block but not the walk: the conditional branches
        // before it (a two-way branch) may target b too.
        bool changed = false, ends = false, pinned = false, abandon = false, after_goto = false;
        // The predecessor's gens, last first: a walk by gen_previous would stop
        // at the first statement marker inside the block, before its branch.
        std::vector<Gen*> gens;
        for (Gen* g = pred->begin_marker(); g && g != pred->end; g = as_gen(g->link)) gens.push_back(g);
        for (auto at = gens.rbegin(); at != gens.rend() && !ends; ++at) {
            Gen* g = *at;
            int c = control_class(g->opcode);
            switch (c) {
                case cclass::kGoto:
                    if (g->operand(1) == b) {
                        g->operand(1) = t;
                        changed = true;
                    }
                    after_goto = true;
                    break;
                case cclass::kConditional:
                case cclass::kCount:
                case cclass::kBranch3: {
                    Record*& target = branch_target(g);
                    if (target == b) {
                        target = t;
                        changed = true;
                    }
                    break;
                }
                case cclass::kTable: {
                    auto* list = static_cast<il::Btl*>(g->operand(1));
                    if (list && list->kind == il::kind::kBtl && il::replace_table_target(list, b, t)) changed = true;
                    ends = true;
                    break;
                }
                case cclass::kAssigned: case cclass::kExit: ends = pinned = true; break;
                case cclass::kReturn: ends = true; break;
                case cclass::kCall: {
                    Record* first = g->operand(1);
                    Record* callee = il::operand_count(g->opcode) >= 2 ? g->operand(2) : nullptr;
                    if (first && first->kind == il::kind::kBtl && callee &&
                        callee->kind == il::kind::kLbd)
                        pinned = true;
                    if ((g->opcode == 95 || g->opcode == 607) && il::operand_count(g->opcode) >= 5 &&
                        g->operand(5) && g->operand(5)->kind == il::kind::kGpl)
                        pinned = true;
                    break;
                }
                case cclass::kOrdinary: case cclass::kBegin: case cclass::kBracket:
                case cclass::kAddr: case cclass::kEnd:
                    break;
                default:
                    if (c > 14) {
                        std::fprintf(il::error_stream(), "%s,%d:invalid branch_action code(%#x)\n",
                                     "rzqjsfrp", 691, static_cast<unsigned>(c));
                        if (!(mpa_switches().mpb_mask & 0x1000)) il::backend_internal_error(0x420001);
                        abandon = true;
                        ends = true;
                    }
                    break;
            }
        }
        if (abandon) return;
        ends |= after_goto;
        if (!pinned) {
            if (ends || next_block(pred) != b)
                MP_redirect_edge(pred, b, t);
            else if (changed)
                MP_add_edge(pred, t);
        } else if (changed) {
            MP_add_edge(pred, t);
        }
        p = following;
    }
}

void remove_block(Pud* unit, Oud* b) {
    while (b->successors) {
        Oud* s = first_successor(b);
        MP_remove_edge(b, s);
        if (s->predecessor_count == 0 && !(s->flags & (0x400000u | kBypassBarrier)) &&
            !(s->optimizer_word & oud_flag2::kPseudoEntry) && s != b) {
            remove_block(unit, s);
        }
    }
    // Only unlink blocks that are still on the chain.
    bool on_chain = false;
    for (Oud* x = unit->first_block; x && !on_chain; x = next_block(x)) on_chain = x == b;
    if (on_chain) unlink_block(unit, b);
}

bool ends_unconditionally(Oud* b) {
    for (Gen* g = gen_previous(b->end); g; g = gen_previous(g)) {
        if (g->opcode == 176 || g->opcode == 181 || g->opcode == 688 || g->opcode == 693) continue;
        switch (g->opcode) {
            case 138: case 152: case 153: case 154: case 155: case 156: case 157: case 666:
                return true;
            default: return false;
        }
    }
    return false;
}

void release_use(Record* r) {
    if (r && r->kind == il::kind::kStd) {
        auto* s = static_cast<il::Std*>(r);
        if (s->use_count > 0) --s->use_count;
    }
}

// Deletes p's trailing control gens, which all go to its one successor.
void delete_trailing_control(Oud* p) {
    const bool kind0 = phase_mode() == 0;
    for (Gen* g = gen_previous(p->end); g && !il::is_begin_marker(g->opcode);) {
        Gen* before = gen_previous(g);
        int op = g->opcode;
        if (op == 176 || op == 181 || op == 693) {
            g = before;
            continue;
        }
        if (op == 152 || op == 153 || op == 650 || op == 664) {
        } else if (op == 154 || op == 156 || op == 666) {
            release_use(g->operand(2));
        } else if ((op >= 158 && op <= 167) || (op >= 615 && op <= 620) || op == 77 || op == 78 ||
                   (op >= 89 && op <= 92)) {
            release_use(g->operand(2));
            if (kind0 && op < 512) release_use(g->operand(3));
        } else if (op >= 168 && op <= 173) {
            release_use(g->operand(2));
            release_use(g->operand(3));
        } else {
            break;
        }
        il::unlink_gen(g);
        g = before;
    }
}

void move_runs(Pud* unit) {
    for (Oud* p = unit->first_block; p && !(p->flags & oud_flag::kNeverRemoved); p = next_block(p)) {
        if (p->successor_count != 1) continue;
        Oud* q = first_successor(p);
        if (q->optimizer_word & oud_flag2::kPseudoEntry) continue;
        if (q != next_block(p)) {
            if (q->predecessor_count != 1 ||
                (q->flags & (oud_flag::kKeptInPlace | oud_flag::kNeverRemoved | oud_flag::kDoInitial |
                             oud_flag::kDoTop | oud_flag::kDoLast)))
                continue;
            Oud* r = q;
            bool found = false;
            for (;;) {
                if (ends_unconditionally(r)) {
                    found = true;
                    break;
                }
                Oud* n = next_block(r);
                if (r->successor_count != 1 || !n || first_successor(r) != n || n->predecessor_count != 1 ||
                    (n->optimizer_word & oud_flag2::kPseudoEntry) || (n->flags & 0x6d))
                    break;
                r = n;
            }
            if (!found || r == p) continue;
            bool p_inside = false;
            for (Oud* x = q; x; x = next_block(x)) {
                p_inside |= x == p;
                if (x == r) break;
            }
            if (p_inside) continue;
            // Unlink q..r and reinsert after p.
            Oud* before = q->previous;
            Oud* after = next_block(r);
            if (before)
                before->link = after;
            else
                unit->first_block = after;
            if (after)
                after->previous = before;
            else
                unit->last_block = before;
            Oud* pn = next_block(p);
            p->link = q;
            q->previous = p;
            r->link = pn;
            if (pn)
                pn->previous = r;
            else
                unit->last_block = r;
        }
        delete_trailing_control(p);
    }
}

bool last_gen_blocks_merge(Oud* p) {
    // Statement markers after a branch do not hide it.
    for (Gen* g = gen_previous_in_block(p->end, p); g; g = gen_previous_in_block(g, p)) {
        if (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode)].flags & il::opflag::kMarker)
            continue;
        int c = control_class(g->opcode);
        if (c == cclass::kReturn && g->opcode == 157) return true;
        if (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode)].flags & il::opflag::kControl)
            return true;
        if (c == cclass::kCall && g->operand(1) && g->operand(1)->kind == il::kind::kBtl &&
            il::operand_count(g->opcode) >= 2 && g->operand(2) && g->operand(2)->kind == il::kind::kLbd)
            return true;
        return false;
    }
    return false;
}

void merge_blocks(Pud* unit) {
    for (Oud* p = unit->first_block; p && !(p->flags & oud_flag::kNeverRemoved);) {
        Oud* n = next_block(p);
        if (!n) break;
        const std::uint32_t refuse = oud_flag::kAssignedLabel | oud_flag::kKeptInPlace |
                                     oud_flag::kNeverRemoved | oud_flag::kDoInitial | oud_flag::kDoTop |
                                     oud_flag::kDoLast;
        bool ok = (n->flags & oud_flag::kMergeable) && n->predecessor_count == 1 &&
                  n->successor_count == 1 && !(n->optimizer_word & oud_flag2::kPseudoEntry) &&
                  !(n->flags & refuse) && static_cast<Ipd*>(n->predecessors)->source == p &&
                  p->successor_count == 1 && !(p->flags & 0x60) && !last_gen_blocks_merge(p);
        if (!ok) {
            p = n;
            continue;
        }
        // Append n's gens (its begin marker included) to p's list.
        Gen* n_begin = n->begin_marker();
        il::unlink_gen(p->end);
        Gen* tail = p->begin_marker();
        while (as_gen(tail->link)) tail = as_gen(tail->link);
        tail->link = n_begin;
        n_begin->previous = &tail->link;
        p->end = n->end;
        n->begin = nullptr;
        p->flags |= n->flags & (oud_flag::kCallsRuntime | oud_flag::kCallsIntrinsic | oud_flag::kCallsUnit);
        Oud* succ = first_successor(n);
        MP_redirect_edge(p, n, succ);
        MP_remove_all_edges(n);
        if (Oud* after = next_block(n); after && (after->flags & oud_flag::kDoLast) &&
                                        !(after->flags & oud_flag::kMergeable)) {
            after->label_id = n->label_id;
            after->flags |= oud_flag::kMergeable;
        }
        unlink_block(unit, n);
    }
}

}  // namespace

void MP_simplify_flow_graph() {
    Pud* unit = current_pud();
    if (!unit || !unit->first_block || effective_level(unit) == 0) return;
    const bool keep = (unit->flag_byte & il::pud_byte::kKeepMarkedBlocks) != 0;
    il::Cud* cud = il::current_compile_unit();
    const bool minimal = (cud->flag_word & 0x40) != 0;
    const std::uint32_t kept = keep ? oud_flag::kKeptBlocks : 0;
    for (Oud* b = unit->first_block; b;) {
        if (!minimal && (b->optimizer_word & oud_flag2::kJumpOnly) &&
            !(b->flags & (kBypassBarrier | oud_flag::kAssignedLabel | kept)))
            bypass(b);
        Oud* next = next_block(b);
        if (b->predecessor_count == 0) {
            if (minimal || (b->flags & (0x40006du | kept))) {
                empty_block(b);
                b->flags &= ~(oud_flag::kCallsUnit | oud_flag::kCallsRuntime | oud_flag::kCallsIntrinsic |
                              0x200000u);
            } else {
                Oud* prev = b->previous;
                remove_block(unit, b);
                next = prev ? next_block(prev) : unit->first_block;
            }
        }
        b = next;
    }
    if (minimal) return;
    move_runs(unit);
    merge_blocks(unit);
}

}  // namespace rzq::opt
