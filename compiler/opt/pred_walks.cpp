#include "opt/pred_walks.h"

#include <unordered_set>

#include "opt/bit_vector.h"
#include "opt/flow_graph.h"

namespace rzq::opt {

std::vector<il::Oud*> MP_collect_preds(il::Oud* block, std::size_t limit) {
    std::vector<il::Oud*> list;
    if (!block) return list;
    std::unordered_set<il::Oud*> marked;
    auto over = [&] { return limit && list.size() > limit; };
    auto take_predecessors = [&](il::Oud* b) {
        for (auto* p = static_cast<Ipd*>(b->predecessors); p && !over(); p = static_cast<Ipd*>(p->link))
            if (p->source && p->source != block->idom && marked.insert(p->source).second) list.push_back(p->source);
    };
    take_predecessors(block);
    for (std::size_t i = 0; i < list.size() && !over(); ++i) take_predecessors(list[i]);
    return list;
}

void MP_mark_busy_in_preds(il::Oud* block, int cid) {
    if (!block || !block->idom) return;
    auto mark = [cid](il::Oud* b) {
        if (auto* box = static_cast<Bvd*>(b->box)) bv_set(box, cid);
    };
    mark(block->idom);
    if (block->predecessor_count > 1)
        for (il::Oud* b : MP_collect_preds(block)) mark(b);
}

}  // namespace rzq::opt
