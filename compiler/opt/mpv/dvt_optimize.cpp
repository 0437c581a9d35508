// DVT optimization of an optimized unit, loop by loop (inner loops first):
// the stores of a loop's blocks move up towards the values they store
// (afph); neighbouring DVT regions of one block whose temporaries have the same
// type and size share one allocation (afcn); the DVT regions of a loop
// whose sizes do not change in it are allocated in front of the loop and
// released at its exit (afmv); a DVT region with one enclosed region
// allocates both at once (afon). The places chosen are kept for DVT
// allocation, which collects the uses again.
#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/base/long_options.h"
#include "front/const/temporaries.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_dvt.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/mpv/mpv_sets.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;
using il::Var;

// MPV switch-word bits that turn the steps off.
constexpr std::uint32_t kNoCancellation = 0x20, kNoMoveOut = 0x40, kNoMerge = 0x80;
constexpr std::uint32_t kNoStoreHoisting = 0x1000, kNoStoreMoves = 0x2000;
// MPV dump-mask bits of store hoisting: SCR dumps around it, and a line per move.
constexpr std::uint32_t kScrStores = 0x1000000, kStoreMessage = 0x2000000;
constexpr int kStore = 2, kFence = 94;
// MPV dump-mask bits: YDR trees and traces, SCR dumps, around each step.
constexpr std::uint32_t kTreeCancel = 0x2000, kTreeMove = 0x4000, kTreeMerge = 0x8000;
constexpr std::uint32_t kScrCancel = 0x200000, kScrMove = 0x400000, kScrMerge = 0x800000;

using mpv_dump::address;
using mpv_dump::out;

// The unit's gens in program order.
class Order {
public:
    explicit Order(Pud* unit) : unit_(unit) { rebuild(); }
    void rebuild() {
        list_.clear();
        blocks_.clear();
        at_.clear();
        for (Oud* b = unit_->first_block; b; b = static_cast<Oud*>(b->link))
            for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) {
                at_[g] = static_cast<int>(list_.size());
                list_.push_back(g);
                blocks_.push_back(b);
            }
    }
    Oud* block(int i) const { return blocks_[static_cast<std::size_t>(i)]; }
    int of(const Gen* g) const {
        auto f = at_.find(g);
        return f == at_.end() ? -1 : f->second;
    }
    Gen* at(int i) const { return list_[static_cast<std::size_t>(i)]; }

private:
    Pud* unit_;
    std::vector<Gen*> list_;
    std::vector<Oud*> blocks_;
    std::unordered_map<const Gen*, int> at_;
};

// The gens of the unit that name each variable, by operand.
class Mentions {
public:
    explicit Mentions(Pud* unit) {
        for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
            for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link))
                for (int i = 1; i <= il::operand_count(g->opcode); ++i) visit(g->operand(i), g, 0);
    }
    const std::vector<Gen*>& of(const Record* v) const {
        static const std::vector<Gen*> none;
        auto f = by_.find(v);
        return f == by_.end() ? none : f->second;
    }

private:
    void visit(Record* r, Gen* g, int depth) {
        if (!r || depth > 8) return;
        switch (r->kind) {
            case il::kind::kVar:
                by_[r].push_back(g);
                return;
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<il::Lgs*>(r);
                visit(l->link, g, depth + 1);
                visit(l->first, g, depth + 1);
                visit(l->second, g, depth + 1);
                visit(l->fourth_operand(), g, depth + 1);
                return;
            }
            case il::kind::kEsd:
            case il::kind::kAad:
                MP_each_list_item(r, [&](Record*& item) { visit(item, g, depth + 1); });
                return;
            default:
                return;
        }
    }
    std::unordered_map<const Record*, std::vector<Gen*>> by_;
};

struct Context {
    Pud* unit;
    Order order;
    Mentions mentions;
    int length;
    Bvd* def;
    Bvd* ref;
    std::unordered_map<Record*, std::vector<Ydr*>> trees;  // per loop, pre-order
    std::unordered_map<Record*, std::vector<Record*>> sizes;  // computed in front of a loop
};

int at(const Context& c, const Gen* g) { return c.order.of(g); }

bool size_operands(const Record* dvt, std::vector<Record*>& out);
// The operands of a temporary's size: those computed in front of a loop
// the temporary was moved out of, else its extents and element size.
bool sizes_of(const Context& c, const Yda* a, std::vector<Record*>& out) {
    auto f = c.sizes.find(a->dvt);
    if (f != c.sizes.end()) {
        out = f->second;
        return true;
    }
    return size_operands(a->dvt, out);
}
int allocation_at(const Context& c, const Ydr* r) { return at(c, r->allocins_lgh); }
int release_at(const Context& c, const Ydr* r) { return at(c, r->freeins_lgh); }

// The operands a temporary's size is computed from at its allocation.
bool size_operands(const Record* dvt, std::vector<Record*>& out) {
    const front::Ard* ard = front::array_of(static_cast<const Var*>(dvt));
    if (!ard || !ard->szd || !ard->sfd || ard->rank < 1) return false;
    for (int k = 0; k < ard->rank; ++k) out.push_back(ard->szd->extents[k]);
    out.push_back(ard->sfd->multipliers[0]);
    for (Record* r : out)
        if (!r) return false;
    return true;
}

bool same_operand(const Record* a, const Record* b) {
    if (a == b) return true;
    return mpv_is_kind(a, il::kind::kCnt) && mpv_is_kind(b, il::kind::kCnt) && a->type == b->type &&
           static_cast<const il::Cnt*>(a)->word_pair() == static_cast<const il::Cnt*>(b)->word_pair();
}

// No gen from `from` up to `to` (exclusive) defines the variable; false
// when that is not known.
bool unchanged_between(Context& c, const Record* v, int from, int to) {
    const int id = coordinate_id_of(v);
    if (id <= 0 || from < 0 || to < from) return false;
    const int var_id = il::is_lgs_kind(v->kind) ? coordinate_id_of(static_cast<const il::Lgs*>(v)->link) : id;
    if (var_id <= 0) return false;
    const Record* var = il::is_lgs_kind(v->kind) ? static_cast<const il::Lgs*>(v)->link : v;
    clear_bvd(c.def, c.length);
    clear_bvd(c.ref, c.length);
    for (int i = from; i < to; ++i) {
        Gen* g = c.order.at(i);
        // A call, or a write of the variable or through an address, may change it.
        if (mpv_property(g).flags & il::opflag::kCall) return false;
        if (il::operand_count(g->opcode) >= 1) {
            const Record* result = g->operand(1);
            if (result == var) return false;
            if (result && il::is_lgs_kind(result->kind)) {
                const Record* base = static_cast<const il::Lgs*>(result)->link;
                if (base == var || !mpv_is_kind(base, il::kind::kVar)) return false;
            }
        }
        MP_dflow_gen(g, c.def, c.ref, nullptr);
    }
    return !(c.def->flags & bvd_flag::kUntracked) && !bv_test(c.def, id) && !bv_test(c.def, var_id);
}

// The only gen of the unit that writes the variable, when it is a MOVE
// earlier in the block of `at`.
Gen* single_move(const Context& c, const Record* v, int at) {
    Gen* found = nullptr;
    for (Gen* g : c.mentions.of(v)) {
        if (il::operand_count(g->opcode) < 1 || g->operand(1) != v) continue;
        if (found && found != g) return nullptr;
        found = g;
    }
    if (!found || found->opcode != 8) return nullptr;
    const int d = c.order.of(found);
    if (d < 0 || at < 0 || d >= at || c.order.block(d) != c.order.block(at)) return nullptr;
    return found;
}

// Operations whose value depends on their operands alone.
bool pure_value(int opcode) {
    switch (opcode) {
        case 1: case 8: case 9: case 10: case 11: case 12: case 21: case 22: case 43:
            return true;
        default:
            return false;
    }
}

// x read at position x_at has the value y has when read at y_at (x_at
// comes first).
bool same_value(Context& c, Record* x, int x_at, Record* y, int y_at, int depth);

bool same_gen_value(Context& c, Gen* gx, Gen* gy, int depth) {
    if (!gx || !gy) return false;
    if (gx == gy) return true;
    if (gx->opcode != gy->opcode || gx->type != gy->type || !pure_value(gx->opcode)) return false;
    const int x_at = c.order.of(gx), y_at = c.order.of(gy);
    if (x_at < 0 || y_at < 0 || x_at >= y_at) return false;
    for (int i = 2; i <= il::operand_count(gx->opcode); ++i)
        if (!same_value(c, gx->operand(i), x_at, gy->operand(i), y_at, depth + 1)) return false;
    return true;
}

bool same_value(Context& c, Record* x, int x_at, Record* y, int y_at, int depth) {
    if (!x || !y || depth > 12) return false;
    if (same_operand(x, y) && (x->kind == il::kind::kCnt || x->kind == il::kind::kStd)) return true;
    if (x->kind != y->kind || x->type != y->type) return false;
    switch (x->kind) {
        case il::kind::kStd:
            return same_gen_value(c, mpv_as_gen(x->link), mpv_as_gen(y->link), depth);
        case il::kind::kVar: case il::kind::kPrg: {
            if (x == y && unchanged_between(c, x, x_at, y_at)) return true;
            Gen* dx = single_move(c, x, x_at);
            Gen* dy = single_move(c, y, y_at);
            return dx && dy && same_value(c, dx->operand(2), c.order.of(dx), dy->operand(2), c.order.of(dy), depth + 1);
        }
        case il::kind::kAxd: case il::kind::kExd: {
            auto* a = static_cast<il::Lgs*>(x);
            auto* b = static_cast<il::Lgs*>(y);
            if (a->link != b->link || a->displacement != b->displacement || a->third || b->third ||
                a->fourth_operand() || b->fourth_operand() || !unchanged_between(c, a, x_at, y_at))
                return false;
            for (auto [p, q] : {std::pair{a->first, b->first}, std::pair{a->second, b->second}})
                if ((p || q) && !same_value(c, p, x_at, q, y_at, depth + 1)) return false;
            return true;
        }
        default:
            return false;
    }
}

// b's size at its allocation is a's at a's allocation.
bool same_size(Context& c, const Yda* a, int a_at, const Yda* b, int b_at) {
    std::vector<Record*> x, y;
    if (!sizes_of(c, a, x) || !sizes_of(c, b, y) || x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k)
        if (!same_value(c, x[k], a_at, y[k], b_at, 0)) return false;
    return true;
}

// The temporary's size, computed at `point`, is the one it has at `until`.
bool size_available(Context& c, const Yda* a, int point, int until) {
    std::vector<Record*> operands;
    if (!sizes_of(c, a, operands)) return false;
    for (const Record* r : operands) {
        switch (r->kind) {
            case il::kind::kCnt:
                break;
            case il::kind::kStd: {
                const int d = at(c, mpv_as_gen(r->link));
                if (d < 0 || d >= point) return false;
                break;
            }
            case il::kind::kVar: case il::kind::kPrg:
                if (!unchanged_between(c, r, point, until)) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

bool recorded_use(const Yda* a, const Gen* g) {
    for (Ydu* u = a->ydubase; u; u = u->next)
        if (u->lgh == g) return true;
    return false;
}

// Every gen that names the temporary, its descriptor or the variable that
// holds its address is a recorded use or the load of that address: nothing
// else reaches the storage.
bool only_recorded_uses(const Context& c, const Yda* a) {
    if (!(a->flags & kYdaDynamicBase) || !a->baseload_lgh || !a->descriptor || !a->ydubase) return false;
    Gen* load = a->baseload_lgh;
    if (load->opcode != 1 || !mpv_is_kind(load->operand(2), il::kind::kAxd) ||
        static_cast<il::Lgs*>(load->operand(2))->link != a->descriptor)
        return false;
    if (!a->base_bo || load->operand(1) != a->base_bo ||
        (!mpv_is_kind(a->base_bo, il::kind::kVar) && !mpv_is_kind(a->base_bo, il::kind::kPrg)))
        return false;
    for (Gen* g : c.mentions.of(a->descriptor))
        if (g != load) return false;
    for (Gen* g : c.mentions.of(a->dvt))
        if (!recorded_use(a, g)) return false;
    for (Gen* g : c.mentions.of(a->base_bo))
        if (g != load && !recorded_use(a, g)) return false;
    for (Ydu* u = a->ydubase; u; u = u->next) {
        auto* l = static_cast<il::Lgs*>(u->lgs);
        if (!l || l->kind != il::kind::kExd || l->link != a->dvt || l->second != a->base_bo) return false;
    }
    return true;
}

// The first gen that reaches the temporary's storage.
int first_use_at(const Context& c, const Ydr* r) {
    int first = -1;
    for (const Yda* a = r->ydabase; a; a = a->next)
        for (const Ydu* u = a->ydubase; u; u = u->next) {
            const int at = c.order.of(u->lgh);
            if (at < 0) return -1;
            if (first < 0 || at < first) first = at;
        }
    return first;
}

void append_yda(Ydr* r, Yda* a) {
    Yda* tail = r->ydabase;
    while (tail && tail->next) tail = tail->next;
    a->back = tail;
    a->next = nullptr;
    if (tail) tail->next = a;
    else r->ydabase = a;
    a->ydr = r;
    ++r->dvt_num;
}

void remove_yda(Ydr* r, Yda* a) {
    if (a->back) a->back->next = a->next;
    else r->ydabase = a->next;
    if (a->next) a->next->back = a->back;
    a->next = a->back = nullptr;
    --r->dvt_num;
}

void append_children(Ydr* parent, Ydr* first) {
    Ydr* tail = parent->child;
    while (tail && tail->next) tail = tail->next;
    for (Ydr* k = first; k; k = k->next) k->parent = parent;
    if (!first) return;
    first->back = tail;
    if (tail) tail->next = first;
    else parent->child = first;
}

// b's uses go to a's storage: they name a's temporary through a's
// address, and b's load of its own address goes.
void redirect(Yda* b, Yda* a) {
    for (Ydu* u = b->ydubase; u; u = u->next) {
        auto* l = static_cast<il::Lgs*>(u->lgs);
        l->link = a->dvt;
        l->second = a->base_bo;
        u->yda = a;
    }
    MP_delete_gen(b->baseload_lgh, nullptr, 0);
    b->baseload_lgh = nullptr;
    Ydu* tail = a->ydubase;
    while (tail && tail->next) tail = tail->next;
    if (tail) tail->next = b->ydubase;
    else a->ydubase = b->ydubase;
    if (b->ydubase) b->ydubase->back = tail;
    b->ydubase = nullptr;
}

bool one_block(const Ydr* a, const Ydr* b) {
    return a->allocins_oud == a->freeins_oud && b->allocins_oud == b->freeins_oud && a->allocins_oud == b->allocins_oud;
}

// The pair (A, B) of neighbours: B's temporaries take A's storage when each
// of B's, or each of A's, finds a partner of the same type and size; the
// temporaries of B without one are then allocated with A's.
bool cancel_pair(Context& c, Ydr* a, Ydr* b) {
    if (!one_block(a, b)) return false;
    const int a_alloc = allocation_at(c, a), a_free = release_at(c, a), b_alloc = allocation_at(c, b);
    const int b_use = first_use_at(c, b);
    if (a_alloc < 0 || a_free < 0 || b_alloc < 0 || b_use < 0 || a_free >= b_use) return false;
    for (Yda* x = a->ydabase; x; x = x->next) x->equalyda = nullptr;
    for (Yda* y = b->ydabase; y; y = y->next) y->equalyda = nullptr;
    for (Yda* x = a->ydabase; x; x = x->next) {
        if (x->btl || !only_recorded_uses(c, x)) continue;
        for (Yda* y = b->ydabase; y; y = y->next) {
            if (y->equalyda || y->btl || y->type != x->type || !only_recorded_uses(c, y)) continue;
            if (!same_size(c, x, a_alloc, y, b_alloc)) continue;
            x->equalyda = y;
            y->equalyda = x;
            break;
        }
    }
    bool all_a = a->ydabase != nullptr, all_b = b->ydabase != nullptr;
    for (Yda* x = a->ydabase; x; x = x->next) all_a = all_a && x->equalyda;
    for (Yda* y = b->ydabase; y; y = y->next) all_b = all_b && y->equalyda;
    bool joined = all_b;
    if (!all_b && all_a) {
        joined = true;
        for (Yda* y = b->ydabase; y; y = y->next)
            if (!y->equalyda && (y->btl || !size_available(c, y, a_alloc, b_alloc))) joined = false;
    }
    if (!joined) {
        for (Yda* x = a->ydabase; x; x = x->next) x->equalyda = nullptr;
        for (Yda* y = b->ydabase; y; y = y->next) y->equalyda = nullptr;
        return false;
    }
    if (mpa_switches().mpv_dump_mask & kTreeCancel) {
        if (all_b)
            std::fprintf(out(), "後続ydr(%.8x)の相殺 ... (先行ydr :(%.8x))\n", address(b), address(a));
        else
            std::fprintf(out(), "先行ydr(%.8x)の相殺 ... (後続ydr :(%.8x))\n", address(a), address(b));
    }
    for (Yda* y = b->ydabase; y;) {
        Yda* next = y->next;
        remove_yda(b, y);
        if (y->equalyda) {
            redirect(y, y->equalyda);
        } else {
            append_yda(a, y);
        }
        y = next;
    }
    for (Yda* x = a->ydabase; x; x = x->next) x->equalyda = nullptr;
    a->freeins_oud = b->freeins_oud;
    a->freeins_lgh = b->freeins_lgh;
    return true;
}

void cancel_list(Context& c, Ydr* head) {
    for (Ydr* a = head; a && a->next;) {
        Ydr* b = a->next;
        if (!cancel_pair(c, a, b)) {
            a = b;
            continue;
        }
        a->next = b->next;
        if (b->next) b->next->back = a;
        append_children(a, b->child);
    }
    for (Ydr* r = head; r; r = r->next) cancel_list(c, r->child);
}

// The loop's YDRs as a tree: a YDR whose allocation and release lie
// inside another's is its child.
Ydr* build_tree(Context& c, std::vector<Ydr*>& list) {
    std::stable_sort(list.begin(), list.end(), [&](const Ydr* x, const Ydr* y) {
        const int a = allocation_at(c, x), b = allocation_at(c, y);
        return a != b ? a < b : release_at(c, x) > release_at(c, y);
    });
    Ydr* head = nullptr;
    std::vector<Ydr*> open;
    for (Ydr* r : list) {
        r->next = r->back = r->parent = r->child = nullptr;
        while (!open.empty() && release_at(c, open.back()) < release_at(c, r)) open.pop_back();
        Ydr* parent = open.empty() ? nullptr : open.back();
        Ydr* last = parent ? parent->child : head;
        while (last && last->next) last = last->next;
        r->parent = parent;
        r->back = last;
        if (last) last->next = r;
        else if (parent) parent->child = r;
        else head = r;
        open.push_back(r);
    }
    return head;
}

void flatten(Ydr* r, std::vector<Ydr*>& out) {
    for (; r; r = r->next) {
        out.push_back(r);
        flatten(r->child, out);
    }
}
void post_order(Ydr* r, std::vector<Ydr*>& out) {
    for (; r; r = r->next) {
        post_order(r->child, out);
        out.push_back(r);
    }
}

// The block lies in the loop or in a loop inside it.
bool in_loop(const Scr* s, const Oud* b) {
    if (!b) return false;
    for (const Record* r = b->region; r && r->kind == il::kind::kScr; r = static_cast<const Scr*>(r)->parent)
        if (r == s) return true;
    return false;
}

// Every block of the loop, those of the loops inside it included.
std::vector<Oud*> loop_blocks(const Context& c, const Scr* s) {
    std::vector<Oud*> out;
    for (Oud* b = c.unit->first_block; b; b = static_cast<Oud*>(b->link))
        if (in_loop(s, b)) out.push_back(b);
    return out;
}

// The block in front of the loop that allocates and the block after it
// that releases: the loop has one entry block with one predecessor outside
// it, and every edge out of the loop goes to one exit block, which nothing
// else reaches but that predecessor or, when the predecessor has no other
// way in, the block before it (a zero-trip test), which then allocates.
// `entry` is the block between such a test and the loop, or null.
bool loop_bounds(const Context& c, const Scr* s, Oud*& preheader, Oud*& entry, Oud*& exit) {
    Oud* head = nullptr;
    preheader = entry = exit = nullptr;
    for (Oud* m : loop_blocks(c, s)) {
        for (auto* p = static_cast<Ipd*>(m->predecessors); p; p = static_cast<Ipd*>(p->link)) {
            if (in_loop(s, p->source)) continue;
            if ((head && head != m) || (preheader && preheader != p->source)) return false;
            head = m;
            preheader = p->source;
        }
        for (auto* e = static_cast<Isd*>(m->successors); e; e = static_cast<Isd*>(e->link)) {
            if (in_loop(s, e->target)) continue;
            if (exit && exit != e->target) return false;
            exit = e->target;
        }
    }
    if (!head || !preheader || !exit || preheader == exit) return false;
    auto goes_only_to = [](Oud* b, Oud* x, Oud* y) {
        for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link))
            if (e->target != x && e->target != y) return false;
        return true;
    };
    if (!goes_only_to(preheader, head, exit)) return false;
    Oud* test = nullptr;
    for (auto* p = static_cast<Ipd*>(exit->predecessors); p; p = static_cast<Ipd*>(p->link)) {
        if (in_loop(s, p->source) || p->source == preheader) continue;
        if (test && test != p->source) return false;
        test = p->source;
    }
    if (!test) return true;
    auto* only = static_cast<Ipd*>(preheader->predecessors);
    if (!only || only->link || only->source != test || test == exit || in_loop(s, test) ||
        !goes_only_to(test, preheader, exit))
        return false;
    entry = preheader;
    preheader = test;
    return true;
}

// What the gens of a loop may write.
struct LoopWrites {
    std::vector<const Record*> variables;
    bool anything = false;  // a call, a write through an address or an unknown set
    Bvd* def = nullptr;
    bool writes(const Record* v) const {
        if (anything) return true;
        if (std::find(variables.begin(), variables.end(), v) != variables.end()) return true;
        const int id = coordinate_id_of(v);
        return id <= 0 || bv_test(def, id);
    }
};

// The writes of the loop and of the block between a zero-trip test and it.
LoopWrites loop_writes(Context& c, const Scr* s, Oud* entry) {
    LoopWrites w;
    clear_bvd(c.def, c.length);
    clear_bvd(c.ref, c.length);
    std::vector<Oud*> blocks = loop_blocks(c, s);
    if (entry) blocks.push_back(entry);
    for (Oud* m : blocks)
        for (Gen* g = m->begin_marker(); g; g = mpv_as_gen(g->link)) {
            if (mpv_property(g).flags & il::opflag::kCall) w.anything = true;
            if (il::operand_count(g->opcode) >= 1 && g->operand(1)) {
                const Record* result = g->operand(1);
                if (il::is_lgs_kind(result->kind)) {
                    const Record* base = static_cast<const il::Lgs*>(result)->link;
                    if (!mpv_is_kind(base, il::kind::kVar)) w.anything = true;
                    w.variables.push_back(base);
                } else {
                    w.variables.push_back(result);
                }
            }
            MP_dflow_gen(g, c.def, c.ref, nullptr);
        }
    if (c.def->flags & bvd_flag::kUntracked) w.anything = true;
    w.def = c.def;
    return w;
}

// The value x has when read at `at` inside the loop, computed in front of
// the loop (before `anchor`; with no anchor only the test is made): null
// when it may differ from one iteration to the next.
Record* hoisted(Context& c, const Scr* s, const LoopWrites& w, Record* x, int at, Gen* anchor, int depth) {
    if (!x || depth > 12) return nullptr;
    switch (x->kind) {
        case il::kind::kCnt:
            return x;
        case il::kind::kVar: case il::kind::kPrg: {
            if (!w.writes(x)) return x;
            Gen* d = single_move(c, x, at);
            if (!d || !in_loop(s, c.order.block(c.order.of(d)))) return nullptr;
            return hoisted(c, s, w, d->operand(2), c.order.of(d), anchor, depth + 1);
        }
        case il::kind::kStd: {
            Gen* g = mpv_as_gen(x->link);
            const int g_at = c.order.of(g);
            if (!g || g_at < 0 || !pure_value(g->opcode) || il::operand_count(g->opcode) > 3 ||
                !in_loop(s, c.order.block(g_at)))
                return nullptr;
            Record* operands[2] = {nullptr, nullptr};
            for (int i = 2; i <= il::operand_count(g->opcode); ++i)
                if (!(operands[i - 2] = hoisted(c, s, w, g->operand(i), g_at, anchor, depth + 1))) return nullptr;
            if (!anchor) return x;
            il::Std* value = il::new_std(g->type);
            MP_make_gen_from_template(g->opcode, g->type, value, operands[0], operands[1], anchor, kBefore);
            for (Record* r : operands)
                if (mpv_is_kind(r, il::kind::kStd)) ++static_cast<il::Std*>(r)->use_count;
            return value;
        }
        case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(x);
            if (!mpv_is_kind(l->link, il::kind::kVar) || w.writes(l->link) || l->third || l->fourth_operand()) return nullptr;
            const int id = coordinate_id_of(l);
            if (id <= 0 || bv_test(w.def, id)) return nullptr;
            Record* first = l->first ? hoisted(c, s, w, l->first, at, anchor, depth + 1) : nullptr;
            Record* second = l->second ? hoisted(c, s, w, l->second, at, anchor, depth + 1) : nullptr;
            if ((l->first && !first) || (l->second && !second)) return nullptr;
            if (!anchor) return x;
            // The gen made in front of the loop gets a reference of its own.
            il::Lgs* copy = il::copy_lgs(l);
            copy->first = first;
            copy->second = second;
            return copy;
        }
        default:
            return nullptr;
    }
}

// The temporaries' sizes, computed in front of the loop (the test alone
// without an anchor).
bool hoist_sizes(Context& c, const Scr* s, const LoopWrites& w, Ydr* r, Gen* anchor) {
    const int at = allocation_at(c, r);
    std::unordered_map<Record*, std::vector<Record*>> hoisted_sizes;
    for (Yda* a = r->ydabase; a; a = a->next) {
        std::vector<Record*> operands;
        if (a->btl || at < 0 || !sizes_of(c, a, operands)) return false;
        std::vector<Record*> values;
        for (Record* x : operands) {
            Record* v = hoisted(c, s, w, x, at, anchor, 0);
            if (!v) return false;
            values.push_back(v);
        }
        if (anchor) hoisted_sizes[a->dvt] = values;
    }
    for (auto& [dvt, values] : hoisted_sizes) c.sizes[dvt] = values;
    return true;
}

void move_out(Context& c, Scr* s) {
    std::vector<Ydr*>& here = c.trees[s];
    Oud* preheader = nullptr;
    Oud* entry = nullptr;
    Oud* exit = nullptr;
    if (here.empty() || !s->parent || !loop_bounds(c, s, preheader, entry, exit)) return;
    const LoopWrites writes = loop_writes(c, s, entry);
    std::vector<Ydr*> order;
    post_order(build_tree(c, here), order);
    Gen* anchor = nullptr;
    std::vector<Ydr*> kept;
    for (Ydr* r : order) {
        if (!r->ydabase || !hoist_sizes(c, s, writes, r, nullptr)) {
            kept.push_back(r);
            continue;
        }
        if (!anchor) anchor = MP_make_gen_from_template(mpv_op::kCont, il::type::kNone, nullptr, nullptr, nullptr,
                                                         MP_oud_insert_point(preheader), kAfter);
        hoist_sizes(c, s, writes, r, anchor);
        if (mpa_switches().mpv_dump_mask & kTreeMove) std::fprintf(out(), "YDR(%.8x)の移動 ...\n", address(r));
        r->allocins_oud = preheader;
        r->allocins_lgh = anchor;
        r->freeins_oud = exit;
        r->freeins_lgh = MP_oud_first_gen(exit);
        r->loop = s->parent;
        c.trees[s->parent].push_back(r);
    }
    if (!anchor) return;
    c.order.rebuild();
    here = kept;
}

// P with one child C of its own blocks: C's temporaries are allocated with
// P's when their sizes are known there; otherwise P's allocation moves down
// to C's when nothing of P is used before it.
void merge_children(Context& c, Ydr* p) {
    for (; p; p = p->next) {
        while (p->child && !p->child->next) {
            Ydr* k = p->child;
            if (k->allocins_oud != p->allocins_oud || k->freeins_oud != p->freeins_oud) break;
            const int p_alloc = allocation_at(c, p), k_alloc = allocation_at(c, k);
            if (p_alloc < 0 || k_alloc < p_alloc) break;
            bool sizes = true;
            for (Yda* a = k->ydabase; a && sizes; a = a->next) sizes = !a->btl && size_available(c, a, p_alloc, k_alloc);
            bool down = false;
            if (!sizes) {
                down = true;
                for (Yda* a = p->ydabase; a && down; a = a->next) {
                    down = size_available(c, a, p_alloc, k_alloc);
                    const int load = at(c, a->baseload_lgh);
                    if (load >= p_alloc && load < k_alloc) down = false;
                    for (Ydu* u = a->ydubase; u && down; u = u->next) {
                        const int use = at(c, u->lgh);
                        if (use < 0 || use < k_alloc) down = false;
                    }
                }
                if (!down) break;
            }
            if (mpa_switches().mpv_dump_mask & kTreeMerge) {
                if (down)
                    std::fprintf(out(), "親YDR(%.8x)と子YDR(%.8x)の一括処理(親移動) ...\n", address(p), address(k));
                else
                    std::fprintf(out(), "YDR(%.8x)とYDR(%.8x)の一括処理(子移動) ...\n", address(p), address(k));
            }
            if (down) {
                p->allocins_oud = k->allocins_oud;
                p->allocins_lgh = k->allocins_lgh;
            }
            for (Yda* a = k->ydabase; a;) {
                Yda* next = a->next;
                remove_yda(k, a);
                append_yda(p, a);
                a = next;
            }
            p->child = nullptr;
            append_children(p, k->child);
        }
        merge_children(c, p->child);
    }
}

// The scalar temporaries a store's target address is made from.
void address_temps(const il::Lgs* l, std::vector<const Record*>& out) {
    for (const Record* r : {l->link, l->first, l->second, l->fourth_operand()}) {
        if (mpv_is_kind(r, il::kind::kStd)) out.push_back(r);
        if (mpv_is_kind(r, il::kind::kCtd)) {
            out.push_back(static_cast<const il::Ctd*>(r)->first);
            out.push_back(static_cast<const il::Ctd*>(r)->second);
        }
    }
}

// Region brackets and the gens of vector temporaries, markers or not,
// stop a store's walk.
bool barrier(const Gen* g) {
    switch (g->opcode) {
        case mpv_op::kOvcr: case mpv_op::kCvcr: case mpv_op::kVshape: case mpv_op::kNoopt: case mpv_op::kAlloc:
        case mpv_op::kFree: case kFence:
            return true;
        default:
            return false;
    }
}

bool defines_one_of(Gen* g, const std::vector<const Record*>& temps) {
    if (il::operand_count(g->opcode) < 1 || !g->operand(1)) return false;
    const Record* result = g->operand(1);
    for (const Record* t : temps) {
        if (result == t) return true;
        if (result->kind == il::kind::kCtd &&
            (static_cast<const il::Ctd*>(result)->first == t || static_cast<const il::Ctd*>(result)->second == t))
            return true;
    }
    return false;
}

// A scalar gen the store may move above: it reads nothing the store
// writes and writes nothing the store reads or writes, with both its sets
// known. Brackets, calls, control transfers and the gens of vector
// temporaries and fences are never passed.
bool store_may_pass(Context& c, Gen* h, const MpvSets& store, const MpvTouches& store_touches) {
    if (h->opcode >= il::op::kSid || h->opcode == kFence || il::operand_count(h->opcode) < 1) return false;
    if (mpv_property(h).flags & (il::opflag::kCall | il::opflag::kControl)) return false;
    MpvSets own(c.length);
    own.add(h);
    MpvTouches touches;
    touches.add(h);
    if (own.unknown() || touches.unknown()) return false;
    if (mpv_meet(own.ref(), store.def()) || mpv_meet(own.def(), store.ref()) || mpv_meet(own.def(), store.def()))
        return false;
    return !touches.reads_written_by(store_touches) && !touches.writes_touched_by(store_touches);
}

// A gen with a storage reference among its operands.
bool names_storage(Gen* h) {
    for (int i = 1; i <= il::operand_count(h->opcode); ++i)
        if (h->operand(i) && il::is_lgs_kind(h->operand(i)->kind)) return true;
    return false;
}

// afph: each STORE of the loop's own blocks that is not inside a region
// moves up over the gens it does not depend on, to just after the
// definition of the value it stores or of its address, or to the start of
// its block's statements.
void hoist_stores(Context& c, Scr* s) {
    const bool message = (mpa_switches().mpv_dump_mask & kStoreMessage) != 0;
    bool moved = false;
    // The places where temporaries are allocated and released stay where
    // they are among the stores.
    std::unordered_set<const Gen*> anchors;
    for (const auto& [loop, list] : c.trees)
        for (const Ydr* r : list) {
            anchors.insert(r->allocins_lgh);
            anchors.insert(r->freeins_lgh);
        }
    for (Oud* b = c.unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (b->region != s || (b->flags & il::kOudAlternateEntry)) continue;
        Gen* limit = b->begin_marker();
        for (Gen* g = limit; g; g = mpv_as_gen(g->link))
            if (g->opcode == il::op::kSid) {
                limit = g;
                break;
            }
        for (Gen* g = limit ? mpv_as_gen(limit->link) : nullptr; g;) {
            Gen* next = mpv_as_gen(g->link);
            Record* target = g->opcode == kStore ? g->operand(1) : nullptr;
            Record* value = g->opcode == kStore ? g->operand(2) : nullptr;
            if (!target || !il::is_lgs_kind(target->kind) || !value || (mpv_gen_marks(g) & kGenRegionMember) ||
                (g->flags & kGenTouchesDvt) || anchors.count(g) || (mpa_switches().mpv_skip_mask & kNoStoreMoves)) {
                g = next;
                continue;
            }
            switch (value->kind) {
                case il::kind::kStd: case il::kind::kVar: case il::kind::kPrg: case il::kind::kCnt:
                    break;
                default:
                    g = next;
                    continue;
            }
            MpvSets store(c.length);
            store.add(g);
            MpvTouches store_touches;
            store_touches.add(g);
            if (store.unknown() || store_touches.unknown()) {
                if (moved) c.order.rebuild();
                return;
            }
            std::vector<const Record*> temps;
            address_temps(static_cast<il::Lgs*>(target), temps);
            if (value->kind == il::kind::kStd) temps.push_back(value);
            // An address held in a variable may point at any storage: such a
            // store passes no other reference to storage.
            auto* ref = static_cast<il::Lgs*>(target);
            const bool through_address = target->kind == il::kind::kExd &&
                                         (mpv_is_kind(ref->second, il::kind::kVar) || mpv_is_kind(ref->second, il::kind::kPrg));
            Gen* stop = mpv_gen_before(b, g);
            while (stop && stop != limit && !anchors.count(stop) && !barrier(stop) &&
                   (mpv_is_marker(stop) ||
                    (!defines_one_of(stop, temps) && !(through_address && names_storage(stop)) &&
                     store_may_pass(c, stop, store, store_touches))))
                stop = mpv_gen_before(b, stop);
            if (!stop) stop = limit;
            bool only_markers = true;
            for (Gen* h = mpv_as_gen(stop->link); h && h != g && only_markers; h = mpv_as_gen(h->link))
                only_markers = mpv_is_marker(h);
            if (!only_markers) {
                MP_move_gen_after(g, stop);
                moved = true;
                if (message) std::fprintf(out(), "MPV: DVT Optimize: Moved store-gen(%.8x)\n", address(g));
            }
            g = next;
        }
    }
    if (moved) c.order.rebuild();
}

void dump_step(Context& c, Scr* s, std::uint32_t tree_bit, std::uint32_t scr_bit, const char* line, const char* title) {
    const std::uint32_t mask = mpa_switches().mpv_dump_mask;
    if (!(mask & (tree_bit | scr_bit))) return;
    std::fputs(line, out());
    if (mask & scr_bit) MP_sysdbg_dump_scr(c.unit, s, title);
    if (mask & tree_bit) MPV_dump_ydr_tree(mpv_loop_ydr_slot(s), s);
}

void publish(Context& c, Scr* s) {
    std::vector<Ydr*>& list = c.trees[s];
    mpv_loop_ydr_slot(s) = build_tree(c, list);
}

// A step over the loop's published tree; the loop's list is taken from
// the tree it leaves, and published again.
void rework_tree(Context& c, Scr* s, void (*step)(Context&, Ydr*)) {
    Ydr* head = mpv_loop_ydr_slot(s);
    step(c, head);
    c.trees[s].clear();
    flatten(head, c.trees[s]);
    publish(c, s);
}

void optimize_loop(Context& c, Scr* s) {
    const std::uint32_t sw = mpa_switches().mpv_skip_mask;
    const bool fenced = MPV_loop_has_fence(s);
    if (!(sw & kNoStoreHoisting) && !fenced) {
        dump_step(c, s, 0, kScrStores, "afph ... (mae) :\n", "mpv_afph");
        hoist_stores(c, s);
        dump_step(c, s, 0, kScrStores, "afph ... (ato) :\n", "mpv_afph");
    }
    if (c.trees[s].empty()) return;
    publish(c, s);
    if (!(sw & kNoCancellation) && !fenced) {
        dump_step(c, s, kTreeCancel, kScrCancel, "afcn ... (mae) :\n", "mpv_afcn");
        rework_tree(c, s, cancel_list);
        dump_step(c, s, kTreeCancel, kScrCancel, "afcn ... (ato) :\n", "mpv_afcn");
    }
    if (!(sw & kNoMoveOut) && s->parent && !c.trees[s].empty()) {
        dump_step(c, s, kTreeMove, kScrMove, "afmv ... (mae) :\n", "mpv_afmv");
        move_out(c, s);
        publish(c, s);
        publish(c, s->parent);
        dump_step(c, s, kTreeMove, kScrMove, "afmv ... (ato) :\n", "mpv_afmv");
    }
    if (!(sw & kNoMerge) && !c.trees[s].empty()) {
        dump_step(c, s, kTreeMerge, kScrMerge, "afon ... (mae) :\n ", "mpv_afon");
        rework_tree(c, s, merge_children);
        dump_step(c, s, kTreeMerge, kScrMerge, "afon ... (ato) :\n ", "mpv_afon");
    }
}

}  // namespace

bool MPV_loop_has_fence(Scr* s) {
    Pud* unit = current_pud();
    if (!unit || !s) return false;
    if (!driver::openmp_directives() && !mp_unit_options(unit).openmp) return false;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (!in_loop(s, b)) continue;
        for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link))
            if (g->opcode == kFence) return true;
    }
    return false;
}

void MPV_dvt_optimize() {
    note_placeholder_call("MPV_dvt_optimize");
    Pud* unit = current_pud();
    if (!unit || effective_level(unit) == 0 || !unit->region_root) return;
    mpv_dvt_placements(unit).clear();
    MPV_collect_dvt_uses();
    const int length = mpv_set_length();
    Context c{unit, Order(unit), Mentions(unit), length, new_bvd(length), new_bvd(length), {}, {}};
    auto* root = static_cast<Scr*>(unit->region_root);
    for_each_scr_postorder(root, [&](Scr* s) {
        std::vector<Ydr*>& list = c.trees[s];
        for (Ydr* r = MPV_loop_ydrs(s); r; r = r->next) list.push_back(r);
    });
    for_each_scr_postorder(root, [&](Scr* s) { optimize_loop(c, s); });
    for (auto& [loop, list] : c.trees)
        for (Ydr* r : list)
            for (Yda* a = r->ydabase; a; a = a->next)
                mpv_dvt_placements(unit)[a->dvt] = {r->allocins_oud, r->allocins_lgh, r->freeins_oud, r->freeins_lgh,
                                                c.sizes[a->dvt]};
}

}  // namespace rzq::opt
