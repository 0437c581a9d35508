#include "opt/pred_walks.h"

#include <cstdint>

#include "opt/bit_vector.h"
#include "opt/flow_graph.h"

namespace rzq::opt {

namespace {

// The blocks met by a walk: open addressing over a table kept at most half
// full, so that a walk of n blocks costs O(n) without an allocation per block.
class BlockSet {
public:
    // False when the block was already in the set.
    bool insert(il::Oud* b) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        il::Oud*& slot = slots_[find(b)];
        if (slot == b) return false;
        slot = b;
        ++count_;
        return true;
    }

private:
    std::size_t find(il::Oud* b) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (reinterpret_cast<std::uintptr_t>(b) >> 4) * 0x9e3779b97f4a7c15ull >> 20 & mask;
        while (slots_[i] && slots_[i] != b) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<il::Oud*> old(slots_.empty() ? 32 : slots_.size() * 2, nullptr);
        old.swap(slots_);
        for (il::Oud* b : old)
            if (b) slots_[find(b)] = b;
    }
    std::vector<il::Oud*> slots_;
    std::size_t count_ = 0;
};

}  // namespace

std::vector<il::Oud*> MP_collect_preds(il::Oud* block, std::size_t limit) {
    std::vector<il::Oud*> list;
    if (!block) return list;
    BlockSet marked;
    auto over = [&] { return limit && list.size() > limit; };
    auto take_predecessors = [&](il::Oud* b) {
        for (auto* p = static_cast<Ipd*>(b->predecessors); p && !over(); p = static_cast<Ipd*>(p->link))
            if (p->source && p->source != block->idom && marked.insert(p->source)) list.push_back(p->source);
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
