#include "back/block_flow.h"

#include <algorithm>

#include "il/operations.h"
#include "il/records.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"

namespace rzq::back {

namespace {

constexpr int kCall = 608, kReturn = 650, kGoto = 664, kJmp = 666;

bool marker(const il::Gen* g) {
    return g->opcode < 0 || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker);
}

}  // namespace

BlockFlow block_flow_of(il::Pud* unit) {
    BlockFlow f;
    auto edge = [&](il::Oud* from, il::Record* to) {
        if (!to || to->kind != il::kind::kOud) return;
        f.successors[from].push_back(static_cast<il::Oud*>(to));
        ++f.entries[static_cast<il::Oud*>(to)];
    };
    if (unit->first_block) ++f.entries[unit->first_block], f.entry_blocks.insert(unit->first_block);
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link))
        if (e->block) ++f.entries[e->block], f.entry_blocks.insert(e->block);
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        bool falls = true;
        for (il::Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            const int op = g->opcode;
            if (marker(g)) continue;
            il::Record* first = il::operand_count(op) ? g->operand(1) : nullptr;
            if ((op >= 656 && op <= 661) || (op >= 671 && op <= 687)) {
                edge(b, first);
            } else if (op == kGoto) {
                if (!first || first->kind != il::kind::kOud) f.known = false;
                edge(b, first);
                falls = false;
            } else if (op == kJmp || op == kCall) {
                if (first && first->kind == il::kind::kBtl) {
                    auto* t = static_cast<il::Btl*>(first);
                    edge(b, t->default_target);
                    for (int k = 0; k < t->count; ++k) edge(b, t->targets()[k]);
                } else if (op == kJmp) {
                    f.known = false;
                }
                if (op == kJmp) falls = false;
            } else if (op == kReturn) {
                falls = false;
            } else if (il::opcode_property_table[op].flags & il::opflag::kControl) {
                f.known = false;
            }
        }
        f.falls[b] = falls;
        if (falls && b->link) edge(b, b->link);
    }
    return f;
}

std::unordered_map<il::Oud*, std::vector<il::Oud*>> block_predecessors(const BlockFlow& flow) {
    std::unordered_map<il::Oud*, std::vector<il::Oud*>> preds;
    for (const auto& [from, list] : flow.successors)
        for (il::Oud* to : list) preds[to].push_back(from);
    // By label, not in the map's order (which follows the blocks' addresses).
    for (auto& [to, list] : preds)
        std::sort(list.begin(), list.end(), [](const il::Oud* a, const il::Oud* b) { return a->label_id < b->label_id; });
    return preds;
}

il::Oud* split_edge(il::Pud* unit, il::Oud* from, il::Oud* to, BlockFlow& flow) {
    il::Record* line = from->begin_marker()->operands()[0];
    il::Oud* before = from->link == to ? from : to->previous;
    if (before != from && flow.falls[before]) {
        il::Gen* jump = il::new_gen(kGoto, il::type::kNone, il::ListPosition(before->end->previous), to);
        jump->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi, sizeof(std::uint32_t));
        flow.falls[before] = false;
    }
    il::Oud* n = il::new_oud(before, line);
    n->region = from->region;
    if (!n->link) unit->last_block = n;
    for (il::Record* r = from->begin ? from->begin->link : nullptr; r && r != from->end; r = r->link) {
        auto* g = static_cast<il::Gen*>(r);
        if (marker(g) || !il::operand_count(g->opcode)) continue;
        il::Record*& first = g->operand(1);
        if (first == to) {
            first = n;
        } else if (first && first->kind == il::kind::kBtl) {
            il::replace_table_target(static_cast<il::Btl*>(first), to, n);
        }
    }
    for (il::Oud*& s : flow.successors[from])
        if (s == to) s = n;
    // Blocks that carry successor records keep them in step with the code.
    if (from->successors && opt::has_edge(from, to)) {
        opt::MP_remove_edge(from, to);
        opt::MP_add_edge(from, n);
        opt::MP_add_edge(n, to);
    }
    flow.successors[n] = {to};
    flow.entries[n] = 1;
    flow.falls[n] = true;
    return n;
}

bool closed_loop(const il::Scr* region, BlockPredecessors& preds, BlockFlow& flow) {
    if (!region->parent || !region->first_member) return false;
    for (il::Oud* m = region->first_member; m; m = m->next_in_region)
        for (il::Oud* s : flow.successors[m])
            if (s->region != region)
                for (il::Oud* p : preds[s])
                    if (p->region != region) return false;
    return true;
}

void regions_post_order(il::Scr* r, std::vector<il::Scr*>& out) {
    for (il::Scr* c = r->first_child; c; c = static_cast<il::Scr*>(c->link)) regions_post_order(c, out);
    out.push_back(r);
}

RegionFlow region_flow_of(il::Pud* unit) {
    RegionFlow f;
    auto* root = static_cast<il::Scr*>(unit->region_root);
    if (!root || root->kind != il::kind::kScr) return f;
    f.root = root;
    f.flow = block_flow_of(unit);
    f.preds = block_predecessors(f.flow);
    regions_post_order(root, f.regions);
    return f;
}

}  // namespace rzq::back
