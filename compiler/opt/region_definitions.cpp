#include "opt/region_definitions.h"

#include "il/operations.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"

namespace rzq::opt {

namespace {

bool has(il::Record* v, int id) { return bv_test(static_cast<Bvd*>(v), id); }

}  // namespace

int MP_gen_sole_def_in_region(il::Gen* g, il::Oud* block, il::Scr* region) {
    const int id = il::operand_count(g->opcode) >= 1 ? coordinate_id_of(g->operand(1)) : -1;
    if (id < 0) return 0;
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    if (id >= def->words() * 32) def = new_bvd((id / 32 + 1) * 4);
    bool other = false;
    for (il::Record* r = block->begin; r && !other; r = r == block->end ? nullptr : r->link) {
        if (r == g || r->kind != il::kind::kGen) continue;
        bv_reset(def, id);
        MP_dflow_gen(static_cast<il::Gen*>(r), def, nullptr, nullptr);
        other = bv_test(def, id);
    }
    restore_scratch_cursor(saved);
    if (other) return 0;
    for (il::Oud* b = region->first_member; b; b = b->next_in_region)
        if (b != block && has(b->def, id)) return 0;
    for (il::Scr* c = region->first_child; c; c = static_cast<il::Scr*>(c->link))
        if (has(c->def, id)) return 0;
    return 1;
}

}  // namespace rzq::opt
