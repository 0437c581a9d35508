// Loop descriptors of the loops the lowering builds itself (implied DOs
// and the like), kept in block order among their parent's children.
#include "lower/loop_descriptors.h"

#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/variables.h"

namespace rzq::lower {
namespace {

// The block's position among the loop's blocks, or -1.
long position_in(const il::Iod* loop, const Record* block) {
    long n = 0;
    for (const Record* b = loop->operands[il::iod_slot::kInitialBlock]; b; b = b->link, ++n) {
        if (b == block) return n;
        if (b == loop->operands[il::iod_slot::kTopBlock]) break;
    }
    return -1;
}

}  // namespace

il::Iod* make_loop_descriptor(Record* initial, Oud* top, Record* last, Record* fourth, Record* fifth) {
    LoweringState& s = lowering_state();
    il::Iod* parent = s.current_loop;
    if (!parent) lowering_error(fe3_error::kLoopPlacement);
    auto* loop = il::new_perm_record<il::Iod>(il::kind::kIod);
    Record* values[] = {initial, top, last, fourth, fifth};
    for (int i = 0; i < 5; ++i) loop->operands[i] = values[i];
    if (top) top->loop = loop;
    loop->parent = parent;
    loop->not_root = 1;
    loop->lowering_words[il::iod_slot::kLoopKind] = il::iod_kind::kArrayStatement;
    loop->lowering_words[il::iod_slot::kDepth] = parent->lowering_words[il::iod_slot::kDepth] + 1;
    if (!parent->first_child) {
        parent->first_child = loop;
    } else {
        if (!parent->first_child->operands[il::iod_slot::kInitialBlock]) lowering_error(fe3_error::kLoopPlacement);
        const long here = position_in(parent, s.current_block);
        if (here < 0) lowering_error(fe3_error::kLoopPlacement);
        il::Iod* before = nullptr;
        il::Iod* after = parent->first_child;
        while (after && position_in(parent, after->operands[il::iod_slot::kInitialBlock]) <= here) {
            before = after;
            after = static_cast<il::Iod*>(after->link);
        }
        loop->link = after;
        if (before) before->link = loop;
        else parent->first_child = loop;
    }
    s.current_loop = loop;
    return loop;
}

}  // namespace rzq::lower
