#include "opt/regions.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;

namespace {

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
Scr* region_of(Oud* b) {
    return b->region && b->region->kind == il::kind::kScr ? static_cast<Scr*>(b->region) : nullptr;
}

template <class F>
void for_each_pred(Oud* b, F f) {
    for (auto* p = static_cast<Ipd*>(b->predecessors); p;) {
        auto* n = static_cast<Ipd*>(p->link);
        f(p->source);
        p = n;
    }
}
template <class F>
void for_each_succ(Oud* b, F f) {
    for (auto* s = static_cast<Isd*>(b->successors); s;) {
        auto* n = static_cast<Isd*>(s->link);
        f(s->target);
        s = n;
    }
}

std::uint32_t construction() { return mpa_switches().scr_construction; }

void trace(const char* text, Oud* b) {
    std::fprintf(il::error_stream(), "%s $label_%d(0x%.8x) line %d\n", text, static_cast<int>(b->label_id),
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b)), source_line(b));
}

bool is_marker_or_goto(Gen* g) {
    return (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode)].flags & il::opflag::kMarker) ||
           control_class(g->opcode) == cclass::kGoto;
}

bool lbd_btl_call(Gen* g) {
    return control_class(g->opcode) == cclass::kCall && g->operand(1) &&
           g->operand(1)->kind == il::kind::kBtl && il::operand_count(g->opcode) >= 2 &&
           g->operand(2) && g->operand(2)->kind == il::kind::kLbd;
}

bool enters_unconditionally(Oud* d) {
    for (Gen* g = gen_previous(d->end); g; g = gen_previous(g)) {
        if (is_marker_or_goto(g)) continue;
        if (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode)].flags & il::opflag::kControl)
            return false;
        return !lbd_btl_call(g);
    }
    return true;
}

Gen* last_non_marker(Oud* b) {
    for (Gen* g = gen_previous(b->end); g; g = gen_previous(g))
        if (!(il::opcode_property_table[static_cast<std::uint16_t>(g->opcode)].flags & il::opflag::kMarker))
            return g;
    return nullptr;
}

// Walks a block's trailing control gens. With `to` null it only tests;
// otherwise every target `from` becomes `to`. Answers -1 when refused, else
// the number of targets equal to `from`.
int retarget(Oud* b, Oud* from, Oud* to) {
    int count = 0;
    // Statement markers after a branch (an IF's end) are walked over.
    for (Gen* g = gen_previous_in_block(b->end, b); g; g = gen_previous_in_block(g, b)) {
        int c = control_class(g->opcode);
        switch (c) {
            case cclass::kBegin: case cclass::kEnd: case cclass::kBracket: case cclass::kUndefined:
                continue;
            case cclass::kGoto:
            case cclass::kConditional:
            case cclass::kCount:
            case cclass::kBranch3: {
                Record*& t = branch_target(g);
                if (t == from) {
                    ++count;
                    if (to) t = to;
                }
                continue;
            }
            case cclass::kTable: {
                if (phase_mode() == 1) {
                    if (to) il::backend_internal_error(0x420001);
                    return -1;
                }
                auto* list = static_cast<il::Btl*>(g->operand(1));
                if (list && list->kind == il::kind::kBtl) count += il::replace_table_target(list, from, to);
                continue;
            }
            case cclass::kAssigned: case cclass::kExit: case cclass::kReturn:
                if (to) il::backend_internal_error(0x420001);
                return -1;
            case cclass::kCall:
                if (lbd_btl_call(g)) {
                    if (to) il::backend_internal_error(0x420001);
                    return -1;
                }
                return count;
            default:
                if (c > 14) il::backend_internal_error(0x420001);
                return count;
        }
    }
    return count;
}

// Which of a and b the walk up p's dominator chain meets first: 1 for a,
// 2 for b, 0 for neither. Answered from the tree's depth-first intervals,
// renumbered after the tree changed; by the walk for blocks off the chain.
class DominatorIntervals {
public:
    void reset(Pud* unit, Oud* pseudo) {
        unit_ = unit;
        pseudo_ = pseudo;
        stale_ = true;
    }
    void changed() { stale_ = true; }
    int first_met(Oud* p, Oud* a, Oud* b) {
        if (stale_) renumber();
        auto ip = span_.find(p), ia = span_.find(a), ib = span_.find(b);
        if (ip == span_.end() || ia == span_.end() || ib == span_.end()) {
            for (Oud* x = p; x; x = x->idom) {
                if (x == a) return 1;
                if (x == b) return 2;
            }
            return 0;
        }
        auto above = [](const Span& u, const Span& v) { return u.first <= v.first && v.second <= u.second; };
        const bool over_a = above(ia->second, ip->second), over_b = above(ib->second, ip->second);
        if (over_a && over_b) return a == b || above(ib->second, ia->second) ? 1 : 2;
        return over_a ? 1 : over_b ? 2 : 0;
    }

private:
    using Span = std::pair<int, int>;
    void renumber() {
        stale_ = false;
        span_.clear();
        std::vector<Oud*> blocks;
        if (pseudo_) blocks.push_back(pseudo_);
        for (Oud* b = unit_ ? unit_->first_block : nullptr; b; b = next_block(b))
            if (b != pseudo_) blocks.push_back(b);
        std::unordered_map<Oud*, std::vector<Oud*>> children;
        for (Oud* b : blocks) span_.emplace(b, Span{-1, -1});
        std::vector<Oud*> roots;
        for (Oud* b : blocks) {
            if (b->idom && span_.count(b->idom))
                children[b->idom].push_back(b);
            else if (!b->idom)
                roots.push_back(b);
        }
        int clock = 0;
        std::vector<std::pair<Oud*, std::size_t>> stack;
        for (Oud* r : roots) {
            span_[r].first = clock++;
            stack.emplace_back(r, 0);
            while (!stack.empty()) {
                auto& [x, i] = stack.back();
                auto at = children.find(x);
                if (at != children.end() && i < at->second.size()) {
                    Oud* c = at->second[i++];
                    span_[c].first = clock++;
                    stack.emplace_back(c, 0);
                    continue;
                }
                span_[x].second = clock++;
                stack.pop_back();
            }
        }
        // Blocks whose chain leaves the unit's blocks are left to the walk.
        for (auto at = span_.begin(); at != span_.end();)
            at = at->second.first < 0 ? span_.erase(at) : std::next(at);
    }
    Pud* unit_ = nullptr;
    Oud* pseudo_ = nullptr;
    bool stale_ = true;
    std::unordered_map<Oud*, Span> span_;
};

DominatorIntervals& intervals() {
    static DominatorIntervals d;
    return d;
}

struct Builder {
    Pud* unit;
    Scr* root;
    int next_id = 0;
    std::vector<Scr*> made;  // the regions of this construction
};

Oud* new_block_like(Oud* model) {
    Gen* begin = model->begin_marker();
    Record* line = begin && il::operand_count(begin->opcode) >= 1 ? begin->operand(1) : nullptr;
    Oud* x = il::new_oud(nullptr, line);
    if (phase_mode() == 1) {
        x->begin_marker()->opcode = 688;
        x->end->opcode = 689;
    }
    return x;
}

void chain_before(Pud* unit, Oud* before, Oud* x) {
    if (Oud* p = before->previous) {
        chain_after(unit, p, x);
        return;
    }
    x->previous = nullptr;
    x->link = before;
    before->previous = x;
    unit->first_block = x;
}

// Puts x on the member (breadth-first) chain right after `after`, or right before `before`.
void bfs_insert_after(Oud* after, Oud* x) {
    x->next_in_region = after->next_in_region;
    after->next_in_region = x;
}
void bfs_insert_before(Scr* root, Oud* before, Oud* x) {
    for (Oud* m = root->first_member; m; m = m->next_in_region)
        if (m->next_in_region == before) {
            bfs_insert_after(m, x);
            return;
        }
}

// A block inserted between d and e.
Oud* insert_between(Builder& bld, Oud* d, Oud* e) {
    Oud* x = new_block_like(d);
    chain_after(bld.unit, d, x);
    bfs_insert_after(d, x);
    MP_redirect_edge(d, e, x);
    retarget(d, e, x);
    MP_add_edge(x, e);
    x->idom = d;
    x->region = bld.root;
    x->depth = e->depth;
    e->idom = x;
    intervals().changed();
    return x;
}

Scr* new_region(Builder& bld, Oud* e) {
    Scr* s = il::new_scr();
    bld.made.push_back(s);
    s->scr_id = static_cast<std::uint16_t>(++bld.next_id);
    s->first_member = s->last_member = e;
    Oud* d = e->idom;
    if (d && (d->flags & oud_flag::kKeptInPlace)) d = insert_between(bld, d, e);
    s->back_target = d;
    if (d) d->optimizer_word |= oud_flag2::kBackTarget;
    bool do_loop = (e->flags & oud_flag::kDoTop) != 0;
    for_each_pred(e, [&](Oud* p) {
        if (p != d && !(p->flags & oud_flag::kDoLast)) do_loop = false;
    });
    if (do_loop && e->region && e->region->kind == il::kind::kIod) {
        auto* iod = static_cast<il::Iod*>(e->region);
        s->loop = iod;
        iod->region = s;
    }
    e->region = s;
    return s;
}

struct EntranceFacts {
    int back_sources = 0;
    bool second_forward = false;
};

bool is_back_source(Oud* p, Oud* e, Oud* d) { return intervals().first_met(p, e, d) == 1; }

EntranceFacts examine(Oud* e) {
    EntranceFacts f;
    Oud* d = e->idom;
    for_each_pred(e, [&](Oud* p) {
        if (p == d || p->depth == 0) return;
        const int met = intervals().first_met(p, d, e);
        if (met == 1) f.second_forward = true;
        if (met == 2) ++f.back_sources;
    });
    return f;
}

// Gives e a fresh back-target block when its entries need one.
bool make_back_target(Builder& bld, Oud* e) {
    Oud* d = e->idom;
    bool other_forward = false;
    for_each_pred(e, [&](Oud* p) {
        if (p != d && !is_back_source(p, e, d)) other_forward = true;
    });
    Gen* last = last_non_marker(d);
    int c = last ? control_class(last->opcode) : 0;
    if (!other_forward && (!last || c == 0 || c == 1 || c == 2 || c == 4 || c == 13)) return false;
    bool ok = true;
    for_each_pred(e, [&](Oud* p) {
        int n = retarget(p, e, nullptr);
        if (is_back_source(p, e, d)) {
            if (n == 0) ok = false;  // would fall into the new block
        } else if (n < 0) {
            ok = false;
        }
    });
    if (!ok) return false;
    Oud* x = new_block_like(e);
    chain_before(bld.unit, e, x);
    bfs_insert_before(bld.root, e, x);
    x->depth = e->depth;
    x->idom = d;
    x->region = bld.root;
    e->idom = x;
    intervals().changed();
    if (construction() & 0x08) trace("!scr generate-bt :", x);
    for_each_pred(e, [&](Oud* p) {
        if (p == x || is_back_source(p, e, d)) return;
        retarget(p, e, x);
        MP_redirect_edge(p, e, x);
    });
    MP_add_edge(x, e);
    return true;
}

bool falls_into(Oud* p, Oud* e) { return next_block(p) == e && MP_oud_falls_through(p); }

bool back_edges_nested(Oud* e) {
    Oud* d = e->idom;
    bool nested_ok = true;
    for_each_pred(e, [&](Oud* p) {
        if (p != d && falls_into(p, e)) nested_ok = false;
        if (retarget(p, e, nullptr) < 0) nested_ok = false;
    });
    if (!nested_ok) return false;
    if (Gen* last = last_non_marker(d); last && control_class(last->opcode) == cclass::kGoto) return false;
    bool found = false;
    for_each_pred(e, [&](Oud* p) {
        if (found || p == d) return;
        bool all = true;
        for_each_pred(e, [&](Oud* q) {
            if (q == d || q == p) return;
            bool on_chain = false;
            for (Oud* x = p->idom; x && x != d; x = x->idom) on_chain |= x == q;
            if (!on_chain) all = false;
        });
        if (all) found = true;
    });
    return found;
}

void split(Builder& bld, Oud* e) {
    Oud* d = e->idom;
    int k = e->predecessor_count - 1;
    std::vector<Oud*> picked;
    while (k != 0 && k != 1) {
        --k;
        Oud* chosen = nullptr;
        for (auto* c = static_cast<Ipd*>(e->predecessors); c && !chosen; c = static_cast<Ipd*>(c->link)) {
            Oud* p = c->source;
            if (!is_back_source(p, e, d)) continue;
            if (std::find(picked.begin(), picked.end(), p) != picked.end()) continue;
            int n = 0;
            for (Oud* x = p->idom; x && x != d; x = x->idom) {
                if (x == e->idom) continue;
                for_each_pred(e, [&](Oud* q) {
                    if (q == x && q != p) ++n;
                });
            }
            if (n == k) chosen = p;
        }
        if (!chosen) il::backend_internal_error(0x420000);
        picked.push_back(chosen);
        Oud* x = insert_between(bld, e->idom, e);
        if (construction() & 0x02) trace("!scr multi-ent:", x);
        retarget(chosen, e, x);
        MP_redirect_edge(chosen, e, x);
        new_region(bld, x);
    }
}

bool loop_entrance(Builder& bld, Oud* e) {
    Oud* d = e->idom;
    if (e->predecessor_count < 2 || !d) return false;
    EntranceFacts f = examine(e);
    if (f.back_sources == 0) return false;
    const std::uint32_t sw = construction();
    const bool simple = !(sw & 0x05) || (bld.unit->flag_byte & il::pud_byte::kKeepMarkedBlocks);
    const bool unconditional = enters_unconditionally(d);
    if (simple) return d->successor_count == 1 && !f.second_forward && unconditional;
    const bool kind1 = phase_mode() == 1;
    if (!unconditional && !((sw & 0x04) && !(sw & (kind1 ? 0x20u : 0x10u)))) return false;
    bool made = make_back_target(bld, e);
    if (!made && (f.second_forward || !unconditional)) return false;
    if (f.back_sources > 1 && (sw & 0x01) && !(sw & (kind1 ? 0x80u : 0x40u)) && back_edges_nested(e))
        split(bld, e);
    return true;
}

void build_exits(Scr* s) {
    if (!s->parent) return;
    auto qualifies = [&](Oud* b) {
        bool leaves = false;
        for_each_succ(b, [&](Oud* t) {
            Scr* r = region_of(t);
            if (r && r->level < s->level) leaves = true;
        });
        return leaves;
    };
    Record** tail = &s->exits;
    while (*tail) tail = &(*tail)->link;
    auto add = [&](Oud* b) {
        for (Record* e = s->exits; e; e = e->link)
            if (static_cast<Eol*>(e)->block == b) return;
        Eol* e = il::new_perm_record<Eol>(kind::kEol);
        e->block = b;
        *tail = e;
        tail = &e->link;
        b->optimizer_word |= oud_flag2::kRegionExit;
    };
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link))
        for (Record* e = c->exits; e; e = e->link)
            if (qualifies(static_cast<Eol*>(e)->block)) add(static_cast<Eol*>(e)->block);
    for (Oud* m = s->first_member; m; m = m->next_in_region)
        if (region_of(m) == s && qualifies(m)) add(m);
}

void mark_dominators_of_exits(Scr* s, Oud* pseudo) {
    if (s->parent) {
        int exits = 0;
        for (Record* e = s->exits; e; e = e->link) ++exits;
        if (!exits) return;
        for (Oud* m = s->first_member; m; m = m->next_in_region) m->visit_number = 0;
        for (Record* e = s->exits; e; e = e->link)
            for (Oud* x = static_cast<Eol*>(e)->block; x && x != s->back_target; x = x->idom)
                if (region_of(x) == s) ++x->visit_number;
        for (Oud* m = s->first_member; m; m = m->next_in_region)
            if (region_of(m) == s && m->visit_number == exits) m->optimizer_word |= oud_flag2::kDominatesExits;
        return;
    }
    if (!pseudo) return;
    int exits = 0;
    for (Oud* m = s->first_member; m; m = m->next_in_region) m->visit_number = 0;
    for_each_pred(pseudo, [&](Oud* p) {
        if (p->depth == 0) return;
        ++exits;
        for (Oud* x = p; x; x = x->idom)
            if (region_of(x) == s) ++x->visit_number;
    });
    if (!exits) return;
    for (Oud* m = s->first_member; m; m = m->next_in_region)
        if (region_of(m) == s && m->visit_number == exits) m->optimizer_word |= oud_flag2::kDominatesExits;
}

void mark_exit_targets(Scr* s) {
    for (Record* e = s->exits; e; e = e->link)
        for_each_succ(static_cast<Eol*>(e)->block, [&](Oud* t) {
            if (region_of(t) == s) return;
            bool all = true;
            for_each_pred(t, [&](Oud* p) {
                if (region_of(p) != s) all = false;
            });
            if (all) t->optimizer_word |= oud_flag2::kExitTarget;
        });
}

}  // namespace

void MP_make_scrs() {
    Pud* unit = current_pud();
    if (!unit || !unit->first_block) return;
    if (construction() & 0x80000000u) std::fprintf(il::error_stream(), "%s \n", "!make scr ---");
    Oud* pseudo = pseudo_entry_block();
    intervals().reset(unit, pseudo);
    Builder bld{unit, il::new_scr(), 0, {}};
    Scr* root = bld.root;
    root->first_member = root->last_member = pseudo;
    root->loop = static_cast<il::Iod*>(unit->root_iod);
    if (root->loop) root->loop->region = root;
    unit->region_root = root;
    pseudo->region = root;
    pseudo->next_in_region = nullptr;
    MP_bfs_order(pseudo);
    Oud* last = pseudo;
    for (BfsCell* c = bfs_list(); c && c->block; c = c->next) {
        if (c->block == pseudo) continue;
        last->next_in_region = c->block;
        last = c->block;
    }
    last->next_in_region = nullptr;
    // Entrances, in breadth-first order (blocks inserted meanwhile join the chain).
    for (Oud* b = pseudo->next_in_region; b; b = b->next_in_region) {
        b->flags &= ~(oud_flag::kCallsUnit | oud_flag::kCallsRuntime | oud_flag::kCallsIntrinsic);
        // A block inserted by this construction already heads its own region.
        if (Scr* r = region_of(b);
            r && r->first_member == b && std::find(bld.made.begin(), bld.made.end(), r) != bld.made.end())
            continue;
        b->optimizer_word &= ~(oud_flag2::kBackTarget | oud_flag2::kExitTarget |
                               oud_flag2::kDominatesExits | oud_flag2::kRegionExit);
        if (loop_entrance(bld, b)) {
            new_region(bld, b);
            if (construction() & 0x40000000u) trace("!scr entrance:", b);
        } else {
            b->region = root;
        }
    }
    root->scr_id = 0;
    // Nesting and membership.
    std::vector<Oud*> order;
    for (Oud* b = pseudo->next_in_region; b; b = b->next_in_region) order.push_back(b);
    const int n = static_cast<int>(order.size());
    for (int i = 0; i < n; ++i) {
        Oud* e = order[i];
        Scr* s = region_of(e);
        if (!s || s == root || s->first_member != e) continue;
        Scr* parent = s->back_target ? region_of(s->back_target) : root;
        if (!parent) parent = root;
        s->parent = parent;
        Record** tail = reinterpret_cast<Record**>(&parent->first_child);
        while (*tail) tail = &(*tail)->link;
        *tail = s;
        s->level = static_cast<std::uint16_t>(parent->level + 1);
        for (int j = 0; j < n; ++j) order[j]->optimizer_word &= ~oud_flag2::kMark;
        e->optimizer_word |= oud_flag2::kMark;
        std::vector<Oud*> stack{e};
        while (!stack.empty()) {
            Oud* x = stack.back();
            stack.pop_back();
            for_each_pred(x, [&](Oud* p) {
                if (p == s->back_target || p->depth == 0 || (p->optimizer_word & oud_flag2::kMark)) return;
                p->optimizer_word |= oud_flag2::kMark;
                Scr* r = region_of(p);
                if (!r || r->first_member != p) p->region = s;
                stack.push_back(p);
            });
        }
    }
    for (int j = 0; j < n; ++j) order[j]->optimizer_word &= ~oud_flag2::kMark;
    // Member chains and call flags.
    for (Scr* s = root; s; s = il::next_scr_node(0, s)) s->last_member = s->first_member;
    for (int i = 0; i < n; ++i) {
        Oud* b = order[i];
        b->next_in_region = nullptr;
        Scr* s = region_of(b);
        if (!s) continue;
        if (s->first_member != b) {
            s->last_member->next_in_region = b;
            s->last_member = b;
        }
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
            if (g->opcode != 96 && g->opcode != 352) continue;
            Record* callee = g->operand(2);
            if (callee && callee->kind == il::kind::kInd)
                b->flags |= oud_flag::kCallsIntrinsic;
            else if (callee && callee->kind == il::kind::kLbd)
                b->flags |= oud_flag::kCallsRuntime;
            else
                b->flags |= oud_flag::kCallsUnit;
        }
        if (b->flags & oud_flag::kCallsUnit) s->call_flags |= scr_call::kUnit;
        if (b->flags & oud_flag::kCallsIntrinsic) s->call_flags |= scr_call::kIntrinsic;
        if (b->flags & oud_flag::kCallsRuntime) s->call_flags |= scr_call::kRuntime;
    }
    for_each_scr_postorder(root, [](Scr* s) {
        if (s->parent) s->parent->call_flags |= s->call_flags;
    });
    clear_work_slots(slot::kBfsList, slot::kBfsList);
    for_each_scr_postorder(root, [&](Scr* s) {
        build_exits(s);
        mark_dominators_of_exits(s, pseudo);
        mark_exit_targets(s);
    });
}

// ---- summaries and resets ------------------------------------------------------------

void MP_scr_compute_summaries(Scr* s) {
    const int length = current().glgbit_length;
    Bvd* ref = ensure_bvd(s->ref, length);
    Bvd* def = ensure_bvd(s->def, length);
    Bvd* box = ensure_bvd(s->box, length);
    for (Oud* m = s->first_member; m; m = m->next_in_region) {
        if (region_of(m) != s) continue;
        MP_bv_or(ref, static_cast<Bvd*>(m->ref));
        MP_bv_or(def, static_cast<Bvd*>(m->def));
    }
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link)) {
        MP_bv_or(ref, static_cast<Bvd*>(c->ref));
        MP_bv_or(def, static_cast<Bvd*>(c->def));
    }
    if (length < 4) return;
    for (Record* e = s->exits; e; e = e->link)
        for_each_succ(static_cast<Eol*>(e)->block, [&](Oud* t) {
            Scr* r = region_of(t);
            if (!r || r->level >= s->level) return;
            auto* tr = static_cast<Bvd*>(t->ref);
            auto* tb = static_cast<Bvd*>(t->box);
            auto* td = static_cast<Bvd*>(t->dbr);
            int words = box->words();
            for (int i = 0; i < words; ++i) {
                std::uint32_t live = (tr && i < tr->words() ? tr->bits()[i] : 0) |
                                     (tb && i < tb->words() ? tb->bits()[i] : 0);
                if (td && i < td->words()) live &= ~td->bits()[i];
                box->bits()[i] |= live;
            }
        });
}

namespace {
void reset_or_drop(Record*& slot, int length) {
    auto* v = static_cast<Bvd*>(slot);
    if (!v) return;
    if (v->length < length)
        drop_bvd(slot);
    else
        clear_bvd(v, length);
}
}  // namespace

void MP_scr_reset_summaries(Scr* s) {
    const int length = current().glgbit_length;
    reset_or_drop(s->ref, length);
    reset_or_drop(s->def, length);
    reset_or_drop(s->box, length);
}

void MP_scr_clear_summaries(Scr* s) {
    for (Record** v : {&s->ref, &s->def, &s->box}) drop_bvd(*v);
}

void MP_reset_dataflow_vectors() {
    reset_scratch_chain();
    for (Bvd*& v : current().scratch) v = nullptr;
    for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        current_pud() = u;
        MP_restore_unit_state(u);
        const int length = current().glgbit_length;
        u->own_vars_bvd = nullptr;
        for (Oud* b = u->first_block; b; b = next_block(b)) {
            reset_or_drop(b->def, length);
            reset_or_drop(b->ref, length);
            reset_or_drop(b->dbr, length);
            reset_or_drop(b->box, length);
        }
        auto* root = static_cast<Scr*>(u->region_root);
        for (Scr* s = root; s; s = il::next_scr_node(0, s)) {
            if (s == root)
                MP_scr_clear_summaries(s);
            else
                MP_scr_reset_summaries(s);
        }
        MP_save_unit_state(u);
    }
    current().glgbit_length = 0;
}

void MP_clear_oud_vectors(Pud* unit) {
    const int length = current().glgbit_length;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!region_of(b)) continue;
        for (Record** v : {&b->def, &b->ref, &b->dbr, &b->box})
            if (*v) clear_bvd(static_cast<Bvd*>(*v), length);
    }
}

void MP_control_flow_all() {
    clear_work_slots(0, static_cast<int>(kMpaControlFlowSlots) - 1);
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        u->region_root = nullptr;
        if (!u->first_block) continue;
        current_pud() = u;
        MP_build_flow_graph();
        MP_simplify_flow_graph();
        MP_compute_dominators();
        MP_make_scrs();
        MP_delete_unreachable_ouds_opt(u);
    }
}

void MP_dataflow_all() {
    MP_dataflow_collect();
    clear_work_slots(0, static_cast<int>(kMpaControlFlowSlots) - 1);
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!u->first_block) continue;
        current_pud() = u;
        MP_mark_reg_candidates_dataflow(u);
        MP_restore_unit_state(u);
        MP_dataflow_analyze();
        MP_save_unit_state(u);
    }
}

int MP_call_branch_opt_rounds(Pud* unit) { return MP_branch_opt(unit); }
int MP_call_branch_opt(Pud* unit) { return MP_merge_blocks(unit, nullptr); }

}  // namespace rzq::opt
