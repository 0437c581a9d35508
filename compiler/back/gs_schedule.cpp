// GS region choice and the schedulers of one block: the full scheduler
// (cycle table, issue slots and units of the machine model) and the
// order-keeping light path; the block's gen list is rebuilt in the new order.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "back/gs_dag.h"
#include "back/gs_phase.h"
#include "back/mi_codes.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back {

namespace {

using il::Gen;

constexpr int kSlots = 7;

const il::OpcodeProperty& property(const Gen* g) {
    return il::opcode_property_table[static_cast<std::size_t>(g->opcode)];
}

bool pseudo(const Gen* g) { return property(g).flags & il::opflag::kMarker; }
bool control(const Gen* g) { return property(g).flags & il::opflag::kControl; }

constexpr int kStatementMarker = 688;  // "sid"

// Gens that keep their place: statement markers, the skipped gens and the
// vector-length gens; scopes run between them.
bool fixed_point(const Gen* g) {
    switch (g->opcode) {
    case 688: case 689: case 690: case 692: case 693: case 953: case 954: return true;
    default: return false;
    }
}

bool vector_gen(const Gen* g) { return g->opcode >= 769 || g->opcode == 691; }

int block_enders(il::Oud* b) {
    int n = 0;
    for (il::Record* r = b->begin->link; r && r != b->end; r = r->link)
        if (control(static_cast<Gen*>(r))) ++n;
    return n;
}

// ---- one scope on the cycle table ------------------------------------------------------

struct Cycle {
    DagNode* slots[kSlots] = {};
    int count = 0;
    int unit_count[7] = {};
    bool closed = false;
};

bool is_floating_node(const DagNode* n) { return gs_floating_type(n->gen->type); }
bool is_load(const DagNode* n) { return n->gen->opcode == 513; }

int effective_priority(const DagNode* n) { return (n->flags & dag_flag::kFinalFlagsSetter) ? -1 : n->priority; }

class ScopeScheduler {
public:
    explicit ScopeScheduler(GsDag& dag) : dag_(dag) {}

    std::vector<DagNode*> run() {
        int size = 10;
        for (DagNode& n : dag_.nodes) {
            int estimate = std::max(1, n.instruction_count ? gs_latency(n.mi_code) : 1);
            if (n.gen->opcode == 513 || n.gen->opcode == 514) ++estimate;
            if (n.gen->opcode == 769 || n.gen->opcode == 770) ++estimate;
            size += estimate;
        }
        cycles_.assign(static_cast<std::size_t>(size) + 2, Cycle{});
        last_ = size;
        for (int p = 0; p < dag_.path_count; ++p) run_path(p);
        start_integer_ = 1;
        run_path(kNoPath);
        // Anything a path left behind, in any path.
        for (bool progress = true; progress;) {
            progress = false;
            for (DagNode& n : dag_.nodes)
                if (!(n.flags & dag_flag::kPlaced) && ready(&n)) {
                    place(&n);
                    progress = true;
                }
        }
        std::vector<DagNode*> order;
        for (DagNode* n : prologue_) order.push_back(n);
        for (int c = 1; c <= last_; ++c)
            for (int s = 0; s < cycles_[static_cast<std::size_t>(c)].count; ++s)
                order.push_back(cycles_[static_cast<std::size_t>(c)].slots[s]);
        for (DagNode* n : end_) order.push_back(n);
        if (gs_settings().dump_cycles) dump();
        return order;
    }

private:
    bool ready(const DagNode* n) const {
        for (const DagEdge& e : n->predecessors)
            if (!(e.other->flags & dag_flag::kPlaced) && e.other->instruction_count) return false;
        return true;
    }

    void insert_ready(DagNode* n) {
        if (n->flags & dag_flag::kPlaced) return;
        if (std::find(ready_.begin(), ready_.end(), n) != ready_.end()) return;
        auto it = ready_.begin();
        while (it != ready_.end() && effective_priority(*it) >= effective_priority(n)) ++it;
        ready_.insert(it, n);
    }

    void fill(std::uint8_t path) {
        for (DagNode& n : dag_.nodes)
            if (n.path == path && !(n.flags & dag_flag::kPlaced) && ready(&n)) insert_ready(&n);
    }

    static bool stack_adjust(const DagNode* n) {
        const Gen* g = n->gen;
        if (g->opcode != 521 || gs_floating_type(g->type)) return false;
        const il::Record* a = g->operands()[0];
        const il::Record* c = g->operands()[2];
        return a && a->kind == il::kind::kVar && static_cast<const il::Var*>(a)->area_kind == il::area_kind::kSp &&
               c && c->kind == il::kind::kCnt;
    }

    DagNode* pick() {
        auto chosen = ready_.begin();
        for (auto it = ready_.begin(); it != ready_.end(); ++it) {
            if (stack_adjust(*it)) {
                chosen = it;
                break;
            }
            if (!(gs_settings().selection & 2)) continue;
            if (effective_priority(*it) > effective_priority(*chosen)) chosen = it;
            else if ((*chosen)->gen->opcode == 514 && is_floating_node(*chosen) && is_floating_node(*it) &&
                     (*it)->gen->opcode != 514)
                chosen = it;
        }
        DagNode* n = *chosen;
        ready_.erase(chosen);
        return n;
    }

    void run_path(std::uint8_t path) {
        ready_.clear();
        fill(path);
        while (!ready_.empty()) {
            DagNode* n = pick();
            place(n);
            for (const DagEdge& e : n->successors)
                if (e.other->path == path && ready(e.other)) insert_ready(e.other);
        }
        start_integer_ = std::max(start_integer_, highest_integer_);
        if (largest_integer_need_ >= gs_settings().integer_budget) start_integer_ = std::max(start_integer_, highest_float_);
        start_float_ = std::max(start_float_, highest_float_);
    }

    int unit_for(const DagNode* n, const Cycle& c) const {
        const GsMachine& m = gs_machine();
        if (is_load(n)) return c.unit_count[0] < m.unit_capacity[0] ? 0 : -1;
        int mask = gs_unit_mask(n->mi_code);
        if (!mask) mask = 1;
        for (int k = 0; k < 7; ++k)
            if ((mask & (1 << k)) && c.unit_count[k] < m.unit_capacity[k]) return k;
        return -1;
    }

    bool accepts(const DagNode* n, int c) const {
        const Cycle& cy = cycles_[static_cast<std::size_t>(c)];
        const bool beyond = c > highest_;
        if (!(beyond || cy.count == 0 ||
              (!gs_closes_cycle(n->mi_code) && cy.count < gs_machine().issue_width && !cy.closed)))
            return false;
        if (cy.count >= kSlots || unit_for(n, cy) < 0) return false;
        if (!beyond && cy.count && is_load(n) && is_floating_node(n)) {
            for (const DagEdge& e : n->successors) {
                const DagNode* s = e.other;
                if (!s->instruction_count || !is_floating_node(s) || s->gen->opcode == 513 || s->gen->opcode == 514 ||
                    s->gen->opcode == 641)
                    continue;
                if (c + 1 > last_ || unit_for(s, cycles_[static_cast<std::size_t>(c) + 1]) < 0) return false;
                break;
            }
        }
        return true;
    }

    void place(DagNode* n) {
        n->flags |= dag_flag::kPlaced;
        largest_integer_need_ = std::max(largest_integer_need_, n->integer_need);
        if (n->flags & dag_flag::kPrologue) {
            prologue_.insert(prologue_.begin(), n);
            return;
        }
        if (n->flags & dag_flag::kBlockEnd) {
            end_.push_back(n);
            return;
        }
        const bool floating = is_floating_node(n);
        int e = n->gen->opcode == 514 ? std::max(start_integer_, start_float_) : floating ? start_float_ : start_integer_;
        for (const DagEdge& d : n->predecessors) {
            const DagNode* p = d.other;
            if (!p->instruction_count) continue;
            int at;
            if (d.kinds & dep::kReadAfterWrite) at = p->raw_ready;
            else if (d.kinds & (dep::kWriteAfterRead | dep::kWriteAfterWrite))
                at = (d.kinds & dep::kMemory) ? p->issue_cycle + (gs_settings().anti_delay ? 1 : 0) : p->reuse_ready;
            else at = p->issue_cycle;
            e = std::max(e, at);
        }
        if (n->flags & dag_flag::kFinalFlagsSetter) e = std::max(e, highest_);
        e = std::max(e, 1);
        int c = e;
        while (c <= last_ && !accepts(n, c)) ++c;
        if (c > last_) il::backend_internal_error(0x880009);
        Cycle& cy = cycles_[static_cast<std::size_t>(c)];
        cy.slots[cy.count++] = n;
        cy.unit_count[unit_for_placed(n, cy)] += 1;
        const int latency = gs_latency(n->mi_code);
        n->issue_cycle = c;
        n->raw_ready = c + latency;
        n->reuse_ready = c + latency;
        if (gs_closes_cycle(n->mi_code) || is_load(n)) cy.closed = true;
        highest_ = std::max(highest_, c);
        if (floating) highest_float_ = std::max(highest_float_, c);
        else highest_integer_ = std::max(highest_integer_, c);
    }

    // The unit taken by a node just put into the cycle (its count not yet raised).
    int unit_for_placed(const DagNode* n, const Cycle& c) const {
        int k = unit_for(n, c);
        return k < 0 ? 0 : k;
    }

    void dump() const {
        std::FILE* e = stderr;
        std::fprintf(e, "ORIGINAL_LABEL NO = %d\n", dag_.scope_label);
        auto line = [e](const std::vector<DagNode*>& nodes) {
            for (int s = 0; s < kSlots; ++s) {
                const bool last = s == kSlots - 1;
                if (s < static_cast<int>(nodes.size())) {
                    const DagNode* n = nodes[static_cast<std::size_t>(s)];
                    std::fprintf(e, "(%3d):%6s[%2d][%3d] %s", n->number, property(n->gen).name, n->path, n->number,
                                 last ? "\n" : "| ");
                } else {
                    std::fputs(last ? "---------------------\n" : "--------------------- | ", e);
                }
            }
        };
        line(prologue_);
        for (int c = 1; c <= highest_; ++c) {
            const Cycle& cy = cycles_[static_cast<std::size_t>(c)];
            line(std::vector<DagNode*>(cy.slots, cy.slots + cy.count));
        }
        line(end_);
    }

    GsDag& dag_;
    std::vector<Cycle> cycles_;
    std::vector<DagNode*> ready_;
    std::vector<DagNode*> prologue_;
    std::vector<DagNode*> end_;
    int last_ = 0;
    int highest_ = 0, highest_integer_ = 0, highest_float_ = 0;
    int start_integer_ = 1, start_float_ = 1;
    int largest_integer_need_ = 0;
};

// The order-keeping schedule of the light path.
std::vector<DagNode*> keep_order(GsDag& dag) {
    for (DagNode& n : dag.nodes) {
        std::sort(n.predecessors.begin(), n.predecessors.end(),
                  [](const DagEdge& a, const DagEdge& b) { return a.other->priority < b.other->priority; });
        std::sort(n.successors.begin(), n.successors.end(),
                  [](const DagEdge& a, const DagEdge& b) { return a.other->priority > b.other->priority; });
    }
    int starters = 0;
    for (DagNode& n : dag.nodes)
        if (vector_gen(n.gen) || n.predecessors.empty()) ++starters;
    std::vector<DagNode*> order, ends;
    auto emit = [&](DagNode* n) {
        n->flags |= dag_flag::kPlaced;
        ((n->flags & dag_flag::kBlockEnd) ? ends : order).push_back(n);
    };
    if (starters >= 4) {
        for (DagNode& n : dag.nodes) emit(&n);
    } else {
        auto all_placed = [](const DagNode* n) {
            for (const DagEdge& e : n->predecessors)
                if (!(e.other->flags & dag_flag::kPlaced)) return false;
            return true;
        };
        std::vector<DagNode*> stack;
        // Depth first: a node's predecessors, the node, then its successors.
        auto visit = [&](auto&& self, DagNode* n) -> void {
            if (n->flags & (dag_flag::kPlaced | dag_flag::kVisited)) return;
            n->flags |= dag_flag::kVisited;
            for (const DagEdge& e : n->predecessors) self(self, e.other);
            emit(n);
            for (const DagEdge& e : n->successors)
                if (all_placed(e.other)) self(self, e.other);
        };
        for (DagNode& n : dag.nodes) n.flags &= static_cast<std::uint8_t>(~dag_flag::kVisited);
        for (DagNode& n : dag.nodes)
            if (n.predecessors.empty() || vector_gen(n.gen)) visit(visit, &n);
        for (DagNode& n : dag.nodes) visit(visit, &n);
    }
    order.insert(order.end(), ends.begin(), ends.end());
    return order;
}

// True when every node follows its predecessors and a block-ending node is last.
bool sound_order(const std::vector<DagNode*>& order, std::size_t count) {
    if (order.size() != count) return false;
    std::vector<int> position(count, -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        int k = order[i]->number;
        if (k < 0 || static_cast<std::size_t>(k) >= count || position[static_cast<std::size_t>(k)] >= 0) return false;
        position[static_cast<std::size_t>(k)] = static_cast<int>(i);
    }
    for (const DagNode* n : order) {
        for (const DagEdge& e : n->predecessors)
            if (position[static_cast<std::size_t>(e.other->number)] > position[static_cast<std::size_t>(n->number)])
                return false;
        if ((n->flags & dag_flag::kBlockEnd) && n != order.back()) return false;
    }
    return true;
}

// Relinks the run of gens `old_order` (consecutive in the block) as `order`.
void relink(const std::vector<Gen*>& old_order, const std::vector<Gen*>& order) {
    il::Record** before = old_order.front()->previous;
    il::Record* after = old_order.back()->link;
    il::Record** word = before;
    for (Gen* g : order) {
        *word = g;
        g->previous = word;
        word = &g->link;
    }
    *word = after;
    if (after && after->kind == il::kind::kGen) static_cast<Gen*>(after)->previous = word;
}

void schedule_scope(std::vector<Gen*>& scope, bool full) {
    if (scope.size() < 2) {
        scope.clear();
        return;
    }
    std::vector<ScopeEntry> entries;
    entries.reserve(scope.size());
    for (Gen* g : scope) entries.push_back({g, g, 0, false, nullptr});
    gs_build_dag(entries, full ? 1 : 0);
    GsDag& dag = gs_dag();
    gs_compute_priorities();
    gs_make_paths();
    if (gs_settings().dump_dag) gs_dump_dag();
    std::vector<DagNode*> order = full ? ScopeScheduler(dag).run() : keep_order(dag);
    if (sound_order(order, dag.nodes.size())) {
        std::vector<Gen*> gens;
        gens.reserve(order.size());
        for (DagNode* n : order) gens.push_back(n->gen);
        relink(scope, gens);
    }
    scope.clear();
}

void dump_scope(const std::vector<Gen*>& scope) {
    std::fputs("DEBUG  Print Scheduling Scope ##\n", stderr);
    for (std::size_t i = 0; i < scope.size(); ++i) std::fprintf(stderr, "MI number: %d\n", static_cast<int>(i));
}

}  // namespace

void gs_schedule_block(il::Oud* b, bool full) {
    const GsSettings& s = gs_settings();
    if (!b || !b->begin || !b->end) return;
    const int enders = block_enders(b);
    std::vector<Gen*> gens;
    for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) gens.push_back(static_cast<Gen*>(r));
    if (!full && static_cast<int>(gens.size()) > s.scope_limit) return;
    if (full && (s.selection & 1)) gs_fusion_prepass(b);
    if (full) {
        gens.clear();
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) gens.push_back(static_cast<Gen*>(r));
    }
    std::vector<Gen*> scope;
    auto finish = [&] {
        if (s.dump_scopes && !scope.empty()) dump_scope(scope);
        schedule_scope(scope, full);
    };
    for (Gen* g : gens) {
        if (fixed_point(g)) {
            finish();
            if ((g->opcode == 953 || g->opcode == 954) && il::operand_count(g->opcode) >= 2) {
                const il::Record* v = g->operand(2);
                if (v && v->type == il::type::kI4 && v->kind == il::kind::kCnt)
                    mi_vector_length() = static_cast<int>(static_cast<const il::Cnt*>(v)->word(0));
            }
            continue;
        }
        if (!s.sse2_era_choice && vector_gen(g)) {
            finish();
            continue;
        }
        scope.push_back(g);
        // Every branch or return ends its scope.
        if (control(g) || static_cast<int>(scope.size()) >= s.scope_limit) finish();
    }
    finish();
    if (block_enders(b) < enders) {
        std::fprintf(stderr, "gs: block %u lost a branch in its rebuild\n", static_cast<unsigned>(b->label_id));
        il::backend_internal_error(0x88001b);
    }
}

GsRegionCount gs_count_region(const il::Scr* region, bool sse2_era) {
    GsRegionCount c;
    c.innermost_loop = region->back_target && !region->first_child;
    for (const il::Oud* b = region->first_member; b; b = b->next_in_region) {
        if (!b->begin || !b->end) continue;
        bool stopped = false;
        int statement = 0;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            const Gen* g = static_cast<const Gen*>(r);
            if (g->opcode >= 769 || g->opcode == 690 || g->opcode == 691) c.vector = true;
            if (g->opcode == 710 || g->opcode == 711) c.unschedulable = true;
            if (g->opcode == kStatementMarker) statement = 0;
            if (stopped || pseudo(g)) continue;
            if (sse2_era && g->opcode == 641) {
                stopped = true;
                continue;
            }
            if (gs_floating_type(g->type)) {
                ++c.total;
                if (g->opcode == 514) ++c.stores;
            } else if (sse2_era && g->opcode == 770) {
                ++c.vstores;
            } else {
                ++c.others;
            }
            c.largest_statement = std::max(c.largest_statement, ++statement);
        }
    }
    return c;
}

bool gs_region_chosen(const GsRegionCount& c, bool sse2_era) {
    const int limit = gs_settings().region_limit;
    if (c.unschedulable) return false;
    // Scopes never cross a statement marker, so an innermost loop past the
    // limit is scheduled as windows of whole statements, each below it.
    const bool fits = c.others + c.total < limit || (c.innermost_loop && c.largest_statement < limit);
    if (sse2_era) {
        const int memory = c.stores + c.vstores;
        if (c.stores < 2 && c.vstores < 2) return false;
        return (c.total - memory) / memory < 20 && fits;
    }
    if (c.stores < 2) return false;
    return (c.total - c.stores) / c.stores < 20 && fits;
}

void gs_schedule_regions(il::Pud* unit) {
    GsSettings& s = gs_settings();
    auto* root = static_cast<il::Scr*>(unit->region_root);
    if (!root) return;
    for (il::Scr* region = il::next_scr_node(1, root); region && region != root;
         region = il::next_scr_node(1, region)) {
        const bool children = region->first_child != nullptr;
        auto full = [&](il::Oud* b) {
            // A block holding a return is not scheduled.
            if (b->flags & il::kOudReturnBlock) return;
            if (s.scheduled_lines) std::fprintf(stderr, "#### OUD%u is scheduled\n", static_cast<unsigned>(b->label_id));
            gs_schedule_block(b, true);
        };
        if (s.sse2_era_choice) {
            s.aggressive_disambiguation = true;
            GsRegionCount c = gs_count_region(region, true);
            if (children && !c.vector && !s.outer_regions) continue;
            const bool chosen = gs_region_chosen(c, true);
            for (il::Oud* b = region->first_member; b; b = b->next_in_region) {
                if (chosen) full(b);
                else if (s.light_path && c.total == 0) gs_schedule_block(b, false);
            }
        } else {
            if (children) continue;
            GsRegionCount c = gs_count_region(region, false);
            if (!gs_region_chosen(c, false)) continue;
            for (il::Oud* b = region->first_member; b; b = b->next_in_region) full(b);
        }
    }
}

}  // namespace rzq::back
