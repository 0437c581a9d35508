// The branch passes of MPA2 that use recorded execution counts: two-way
// diamonds reordered or straightened, and chains of test blocks merged and
// their branches ordered by how often they are taken.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "driver/base/option_block.h"
#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/mpa2/execution_counts.h"
#include "opt/mpa2/mpa2.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165;
constexpr int kLoad = 1, kStore = 2, kMove = 8, kCallpe = 96, kPutdfv = 137, kReturn = 138, kGoto = 152;
constexpr int kSid = 176, kEfu = 177, kCont = 181;
constexpr std::uint32_t kGenNotMoved = 0x01;
// Blocks the branch changes pass over (the block calls a procedure).
constexpr std::uint32_t kOudSkippedByBranchChanges = il::kOudCallsOther;
constexpr int kSortLimit = 99;

bool conditional(const Gen* g) { return g->opcode >= kBlt && g->opcode <= kBne; }
bool marker(const Gen* g) { return MP_is_pseudo_gen(g); }
bool control(const Gen* g) {
    return (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags & il::opflag::kControl) != 0;
}

Gen* next_gen(Oud* b, Record* r) {
    if (!r || r == b->end) return nullptr;
    Record* n = r->link;
    return n && n->kind == il::kind::kGen ? static_cast<Gen*>(n) : nullptr;
}

template <class F>
void walk(Oud* b, F f) {
    for (Gen* g = b->begin_marker(); g; g = next_gen(b, g))
        if (!f(g)) return;
}

bool trace_changes() { return mpa_switches().traces[4] != 0; }
bool trace_sorting() { return mpa_switches().traces[5] != 0; }

unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

const Cnt* as_cnt(const Record* r) { return r && r->kind == il::kind::kCnt ? static_cast<const Cnt*>(r) : nullptr; }
std::int32_t count_value(const Cnt* c) { return static_cast<std::int32_t>(c->word(0)); }

int negated_branch(int opcode) {
    switch (opcode) {
        case kBlt: return kBge;
        case kBge: return kBlt;
        case kBle: return kBgt;
        case kBgt: return kBle;
        case kBeq: return kBne;
        case kBne: return kBeq;
        default: return opcode;
    }
}

bool counted_operand_type(const Record* r) {
    if (!r) return false;
    switch (r->type) {
        case il::type::kI4: case il::type::kU4: case il::type::kI8: case il::type::kU8: return true;
        default: return false;
    }
}

Oud* edge_target(Record* e) { return e ? static_cast<Isd*>(e)->target : nullptr; }

// ---- diamonds -------------------------------------------------------------------

struct Diamond {
    Oud* b = nullptr;
    Gen* branch = nullptr;
    Oud* g = nullptr;
    Gen* g_goto = nullptr;
    Oud* j = nullptr;
    Oud* o = nullptr;
    Gen* o_goto = nullptr;
    Gen* o_assignment = nullptr;
    Gen* g_move = nullptr;
    bool no_hoist = false;
};

int match_diamond(Diamond& d) {
    Oud* b = d.b;
    if (b->successor_count != 2 || !b->successors || !b->successors->link) return 0;
    Oud* x = edge_target(b->successors);
    Oud* y = edge_target(b->successors->link);
    if (!x || !y) return 0;
    bool ok = true;
    walk(x, [&](Gen* g) {
        if (!control(g)) return true;
        if (g->opcode != kGoto) return ok = false;
        d.g_goto = g;
        return true;
    });
    if (!ok || !d.g_goto) return 0;
    d.g = x;
    d.j = d.g_goto->operand(1) && d.g_goto->operand(1)->kind == il::kind::kOud ? static_cast<Oud*>(d.g_goto->operand(1))
                                                                               : nullptr;
    walk(y, [&](Gen* g) {
        if (!control(g)) return true;
        if (g->opcode != kGoto) return ok = false;
        d.o_goto = g;
        return true;
    });
    if (!ok) return 0;
    d.o = y;
    if (!d.j || next_block(d.g) != d.o) return 0;
    for (Oud* arm : {d.g, d.o}) {
        if (arm->predecessor_count != 1 || arm->successor_count != 1 || !arm->predecessors) return 0;
        if (static_cast<Ipd*>(arm->predecessors)->source != b) return 0;
    }
    Record* t = d.branch->operand(1);
    return t && t == d.o ? 1 : 0;
}

bool unmovable(const Gen* g) {
    return (g->flags & kGenNotMoved) || g->opcode == kReturn || g->opcode == kCallpe || g->opcode == kPutdfv;
}

int hold(Diamond& d) {
    d.no_hoist = true;
    return 1;
}

bool in_def(Oud* b, int id) { return bv_test(static_cast<Bvd*>(b->def), id); }

int check_arms(Diamond& d) {
    // The other arm: markers and one assignment before its goto or end.
    int answer = -1;
    walk(d.o, [&](Gen* g) {
        if (unmovable(g)) return (answer = hold(d)) < 0;
        if (marker(g)) return true;
        if (g->opcode == kMove || g->opcode == kLoad || g->opcode == kStore) {
            Gen* n = next_gen(d.o, g);
            if (!n || (n->opcode != kGoto && n->opcode != kEfu)) return (answer = 0) < 0;
            d.o_assignment = g;
            if (g->opcode != kMove) return (answer = hold(d)) < 0;
            return true;
        }
        answer = 0;
        return false;
    });
    if (answer >= 0) return answer;
    if (!d.o_assignment) return 0;
    // The goto arm: markers and a move into the same destination before its goto.
    walk(d.g, [&](Gen* g) {
        if (unmovable(g) || g->opcode == kLoad || g->opcode == kStore) return (answer = hold(d)) < 0;
        if (g->opcode == kMove) {
            Gen* n = next_gen(d.g, g);
            if (n && n->opcode == kGoto && g->opcode == d.o_assignment->opcode &&
                MP_same_operand(d.o_assignment->operand(1), g->operand(1))) {
                d.g_move = g;
                return true;
            }
            return (answer = hold(d)) < 0;
        }
        if (g->opcode == kSid || g->opcode == kEfu || g->opcode == kCont || g == d.g_goto) return true;
        return (answer = hold(d)) < 0;
    });
    if (answer >= 0) return answer;
    // Hoisting relies on the goto arm overwriting the other arm's destination.
    if (!d.g_move) return hold(d);
    for (int i = 2; i <= 3; ++i) {
        Record* r = d.branch->operand(i);
        if (r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg)) {
            const int id = coordinate_id_of(r);
            if (id < 0) return 0;
            if (in_def(d.g, id) || in_def(d.o, id)) return hold(d);
        } else if (!as_cnt(r)) {
            return 0;
        }
    }
    return 1;
}

struct Limits {
    float upper, lower;
};

Limits limits_for(std::int32_t total) {
    struct Row {
        std::int32_t above;
        float upper, lower;
    };
    static constexpr Row rows[] = {
        {1000000000, 70, 30}, {100000000, 75, 25}, {10000000, 80, 20}, {1000000, 90, 10},
        {100000, 93, 7},      {10000, 97, 3},      {1000, 99, 1},      {100, 99.5f, 0.5f},
    };
    for (const Row& r : rows)
        if (total > r.above) return {r.upper, r.lower};
    return {0, 0};
}

void set_previous(Oud* b, Oud* previous) {
    if (b) b->previous = previous;
}

// The gens of `from` (its begin marker on) up to, not including, `stop` go
// in front of `place`.
void move_in_front(Oud* from, Gen* stop, Gen* place) {
    Gen* first = from->begin_marker();
    if (!first || first == stop) return;
    Gen* last = gen_previous(stop);
    if (!last) return;
    MP_move_gen_range(place, kBefore, first, last);
}

void trace_change(const char* title, std::int32_t total, std::int32_t taken, float fall, Gen* branch, int before,
                  const Cnt* now_taken) {
    std::FILE* out = stderr;
    std::fprintf(out, "%s", title);
    std::fprintf(out, "!      ++   total_exec    = %d\n", total);
    std::fprintf(out, "!      ++   taken_exec    = %d\n", taken);
    std::fprintf(out, "!      ++   fall_prob     = %f\n", static_cast<double>(fall));
    std::fprintf(out, "!      ++   branch_gen    = %x\n", address(branch));
    std::fprintf(out, "!      ++   branch_kind   = %d\n", before);
    std::fprintf(out, "!      ++   change_branch = %d\n", static_cast<int>(branch->opcode));
    std::fprintf(out, "!      ++   taken_exec    = %d\n", count_value(now_taken));
}

constexpr const char* kChangeTitle = "! +++++++++++++  Change_Oud  +++++++++++++\n";
constexpr const char* kAddTitle = "! +++++++++++++  Add_Oud  +++++++++++++\n";

void apply_branch_change(Diamond& d) {
    ExecutionCountNode* total_node = execution_count_node(d.branch, 1);
    ExecutionCountNode* taken_node = execution_count_node(d.branch, 2);
    if (!total_node || !taken_node) return;
    const Cnt* total_c = as_cnt(total_node->constant);
    const Cnt* taken_c = as_cnt(taken_node->constant);
    if (!total_c || !taken_c) return;
    if (total_c->type != taken_c->type) std::abort();  // counts of one branch have one type
    const std::int32_t total = count_value(total_c), taken = count_value(taken_c);
    const Limits lim = limits_for(total);
    if (lim.upper == 0 && lim.lower == 0) return;
    const auto fall = static_cast<float>((static_cast<long double>(total) - taken) / total * 100.0L);
    if (!d.o_goto && next_block(d.o) != d.j) return;
    const int before = d.branch->opcode;
    if (fall > lim.upper) {
        Cnt* rest = MP_fold(il::fold_code::kSubtract, total_c->type, total_c, taken_c);
        if (!rest) return;
        d.branch->opcode = static_cast<std::int16_t>(negated_branch(d.branch->opcode));
        taken_node->constant = rest;
        Oud *b = d.b, *g = d.g, *o = d.o;
        if (d.no_hoist) {
            Oud* after_o = next_block(o);
            d.branch->operand(1) = g;
            b->link = o;
            o->previous = b;
            o->link = g;
            g->previous = o;
            g->link = after_o;
            set_previous(after_o, g);
            bool traced = true;
            if (!d.o_goto) {
                il::unlink_gen(d.g_goto);
                il::insert_gen_after(d.g_goto, il::ListPosition(gen_previous(o->end)));
            } else {
                traced = d.o_goto->operand(1) == d.j;
            }
            if (traced && trace_changes()) trace_change(kChangeTitle, total, taken, fall, d.branch, before, rest);
        } else {
            d.branch->operand(1) = d.j;
            move_in_front(g, d.g_goto, d.branch);
            b->link = o;
            o->previous = b;
            if (trace_changes()) trace_change(kAddTitle, total, taken, fall, d.branch, before, rest);
        }
        return;
    }
    if (fall < lim.lower && !d.no_hoist) {
        Oud* after_o = next_block(d.o);
        d.branch->operand(1) = d.j;
        move_in_front(d.o, d.o->end, d.branch);
        d.g->link = after_o;
        set_previous(after_o, d.g);
        if (trace_changes()) trace_change(kAddTitle, total, taken, fall, d.branch, before, taken_c);
    }
}

// ---- test blocks ----------------------------------------------------------------

int branch_index(int opcode) {
    switch (opcode) {
        case kBlt: return 0;
        case kBle: return 1;
        case kBgt: return 2;
        case kBge: return 3;
        case kBne: return 4;
        case kBeq: return 5;
        default: return -1;
    }
}

constexpr std::int32_t kMergeTable[36] = {
    1, 0, 1, 1, 0, 1,  // blt
    0, 1, 1, 0, 0, 0,  // ble
    1, 1, 1, 0, 0, 1,  // bgt
    1, 0, 0, 1, 0, 0,  // bge
    0, 0, 0, 0, 1, 1,  // bne
    1, 0, 1, 0, 1, 1,  // beq
};

bool same(const Record* a, const Record* b) { return a && b && a == b; }

bool pair_accepted(Gen* x, Gen* y) {
    const bool op2 = same(x->operand(2), y->operand(2));
    const bool op3 = same(x->operand(3), y->operand(3));
    if (op2 && op3) return kMergeTable[branch_index(x->opcode) * 6 + branch_index(y->opcode)] == 1;
    if (x->opcode != y->opcode) return false;
    if (same(x->operand(1), y->operand(1))) return true;
    return op2 && !op3 && y->opcode == kBeq;
}

bool successor_of(Oud* from, Oud* c) {
    for (Record* e = from->successors; e; e = e->link)
        if (edge_target(e) == c) return true;
    return false;
}

// The block's only conditional branch; null when it holds another
// operation or a second one (`second` then tells which).
Gen* sole_branch(Oud* b, bool& second) {
    Gen* found = nullptr;
    second = false;
    bool other = false;
    walk(b, [&](Gen* g) {
        if (marker(g)) return true;
        if (conditional(g)) {
            if (found) {
                second = true;
                return false;
            }
            found = g;
            return true;
        }
        other = true;
        return false;
    });
    return other || second ? nullptr : found;
}

int branch_count(Oud* a) {
    int n = 0;
    walk(a, [&n](Gen* g) {
        n += conditional(g);
        return true;
    });
    return n;
}

int merge_test_blocks(Oud* a) {
    Gen* tail = gen_previous(a->end);
    Oud* p = nullptr;
    bool merged = false;
    int branches = branch_count(a);
    for (Oud* c = next_block(a); c;) {
        Gen* y = nullptr;
        bool other = false, second = false;
        walk(c, [&](Gen* g) {
            if (marker(g)) return true;
            if (conditional(g)) {
                if (y) {
                    second = true;
                    return false;
                }
                y = g;
                return true;
            }
            other = true;
            return false;
        });
        if (second) return 0;
        if (other) return merged ? 1 : 0;
        if (!y) {
            c = next_block(c);
            continue;
        }
        bool accepted = true;
        walk(a, [&](Gen* x) {
            if (marker(x)) return true;
            return accepted = pair_accepted(x, y);
        });
        if (!accepted) return 0;
        Oud* from = p ? p : a;
        if (!successor_of(from, c) || c->predecessor_count != 1 || !c->predecessors ||
            static_cast<Ipd*>(c->predecessors)->source != from || c->region != from->region)
            return 0;
        // The sorting tables hold 99 branches: a longer chain stays unsorted.
        if (branches >= kSortLimit) return 0;
        il::unlink_gen(y);
        il::insert_gen_after(y, il::ListPosition(tail));
        tail = y;
        ++branches;
        Oud* after = next_block(c);
        a->link = after;
        set_previous(after, a);
        Record** end = &a->successors;
        while (*end) end = &(*end)->link;
        *end = c->successors;
        a->successor_count = static_cast<std::int16_t>(a->successor_count + c->successor_count);
        p = c;
        merged = true;
        c = after;
    }
    return 1;
}

struct SortTables {
    Gen* branches[kSortLimit + 1];
    const Cnt* taken[kSortLimit + 1];
};

void trace_branches(Gen* const* branches, const Cnt* const* taken, int n) {
    for (int i = 0; i < n; ++i) {
        const Cnt* total = as_cnt(execution_count_node(branches[i], 1) ? execution_count_node(branches[i], 1)->constant
                                                                       : nullptr);
        std::printf("!      ++ [%d] lgh = %x ,taken_exec = %d\n", i + 1, address(branches[i]), count_value(taken[i]));
        std::printf("!      ++                   total_exec = %d\n", total ? count_value(total) : 0);
    }
}

int sort_branch_chain(Oud* a) {
    static SortTables tables, found;
    tables = SortTables{};
    int n = 0;
    bool too_many = false;
    walk(a, [&](Gen* g) {
        if (!conditional(g)) return true;
        if (n == kSortLimit) return !(too_many = true);
        tables.branches[n++] = g;
        return true;
    });
    if (too_many) return 0;
    for (int i = 0; i < n; ++i) {
        ExecutionCountNode* t = execution_count_node(tables.branches[i], 2);
        if (!t || !as_cnt(t->constant)) return 0;
        tables.taken[i] = as_cnt(t->constant);
    }
    found = tables;
    bool swapped = false;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && count_value(tables.taken[j]) <= count_value(tables.taken[i])) ++j;
        if (j < n) {
            std::swap(tables.branches[i], tables.branches[j]);
            std::swap(tables.taken[i], tables.taken[j]);
            swapped = true;
            continue;
        }
        ++i;
    }
    if (!swapped) return 1;
    if (trace_sorting()) {
        std::printf("! ++++++++++++++++++++ sort_branch ++++++++++++++++++++\n");
        std::printf("!      ++ oud = %x\n", address(a));
        trace_branches(found.branches, found.taken, n);
    }
    ExecutionCountNode* first_node = execution_count_node(found.branches[0], 1);
    const Cnt* first = first_node ? as_cnt(first_node->constant) : nullptr;
    if (first) {
        const Cnt* rest = il::zero_constant(first->type);
        for (int i = 0; i < n && rest; ++i) {
            ExecutionCountNode* t = execution_count_node(tables.branches[i], 1);
            if (Cnt* v = MP_fold(il::fold_code::kSubtract, first->type, first, rest); v && t) t->constant = v;
            rest = MP_fold(il::fold_code::kAdd, first->type, rest, tables.taken[i]);
        }
    }
    if (trace_sorting()) {
        std::printf("!     ----- sorting -----\n");
        trace_branches(tables.branches, tables.taken, n);
    }
    Gen* begin = a->begin_marker();
    Gen* end = a->end;
    Record* at = begin;
    for (int i = 0; i < n; ++i) {
        Gen* g = tables.branches[i];
        g->previous = &at->link;
        at->link = g;
        at = g;
    }
    at->link = end;
    end->previous = &at->link;
    return 1;
}

}  // namespace

ExecutionCountNode* execution_count_node(Gen* branch, int n) {
    auto* r = static_cast<ExecutionCounts*>(branch ? branch->execution_counts : nullptr);
    ExecutionCountNode* node = r ? r->counts : nullptr;
    for (int i = 1; node && i < n; ++i) node = node->next;
    return node;
}

ExecutionCounts* attach_execution_counts(Gen* branch, Cnt* total, Cnt* taken) {
    auto* r = il::new_perm_record<ExecutionCounts>(0);
    auto* a = static_cast<ExecutionCountNode*>(il::alloc_perm(sizeof(ExecutionCountNode)));
    auto* b = static_cast<ExecutionCountNode*>(il::alloc_perm(sizeof(ExecutionCountNode)));
    *b = ExecutionCountNode{nullptr, 0, taken};
    *a = ExecutionCountNode{b, 0, total};
    r->counts = a;
    branch->execution_counts = r;
    return r;
}

int execution_count_mode(const il::Pud* unit) {
    const auto* b = static_cast<const driver::OptionBlock*>(unit ? unit->option_block : nullptr);
    return b ? b->execution_count_mode : 0;
}

void mpa2_change_branches(il::Pud* unit) {
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (b->flags & kOudSkippedByBranchChanges) continue;
        for (Gen* g = b->begin_marker(); g; g = next_gen(b, g)) {
            if (!conditional(g)) continue;
            if (!counted_operand_type(g->operand(2)) && !counted_operand_type(g->operand(3)) && g->opcode != kBne)
                continue;
            Diamond d;
            d.b = b;
            d.branch = g;
            if (match_diamond(d) && check_arms(d)) apply_branch_change(d);
        }
    }
}

void mpa2_sort_branches(il::Pud* unit) {
    for (Oud* a = unit->first_block; a; a = next_block(a)) {
        bool second = false;
        Gen* branch = sole_branch(a, second);
        if (second) return;
        if (branch && merge_test_blocks(a)) sort_branch_chain(a);
    }
}

}  // namespace rzq::opt
