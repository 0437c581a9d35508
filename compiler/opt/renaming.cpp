// Renaming: lifetimes of a variable split inside a block. When a block
// defines a variable again while the earlier value is still read, the
// earlier definition writes a fresh PRG and copy propagation takes the reads
// to it.
#include "opt/renaming.h"

#include <vector>

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kStore = 2, kMove = 8, kNoopt = 180, kMachineNoopt = 692;
constexpr std::uint32_t kBlockStopsRenaming = 0x10 | 0x400, kBlockStopsMachineRenaming = 0x800;
constexpr std::uint32_t kBlockOutsideUnitRenaming = 0x20 | 0x40;
constexpr std::uint32_t kMpbRenameSelfUpdates = 0x80000;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
Gen* as_gen(Record* r) { return is(r, il::kind::kGen) ? static_cast<Gen*>(r) : nullptr; }

bool floating(const Record* x) {
    return il::type_in_class(x->type, il::type_class::kReal | il::type_class::kComplex);
}

bool meets(const Bvd* a, const Bvd* b) {
    const int n = a->words() < b->words() ? a->words() : b->words();
    for (int i = 0; i < n; ++i)
        if (a->bits()[i] & b->bits()[i]) return true;
    return false;
}

// The VAR or PRG the gen defines through its result slot.
Record* named_result(Gen* g) {
    if (il::operand_count(g->opcode) < 1 || !(dflow_entry(g->opcode).def_mask & 0x02)) return nullptr;
    Record* x = g->operand(1);
    return is(x, il::kind::kVar) || is(x, il::kind::kPrg) ? x : nullptr;
}

struct Cell {
    Record* variable;
    Gen* definition;
};

Cell* find(std::vector<Cell>& map, const Record* x) {
    for (auto it = map.rbegin(); it != map.rend(); ++it)
        if (it->variable == x) return &*it;
    return nullptr;
}

void mark_in_block(Oud* b, int id) {
    if (id <= 0) return;
    for (Record* v : {b->def, b->ref, b->dbr})
        if (v && id < static_cast<Bvd*>(v)->words() * 32) bv_set(static_cast<Bvd*>(v), id);
}

// E writes a fresh PRG; a copy back to x after it lets copy propagation
// take the later reads to the PRG, and goes when nothing needs it.
void rename(Gen* e, Record* x, Oud* b) {
    if (!MP_local_result_only(e, x)) return;
    Record* p = MP_new_prg(x->type);
    if (!is(p, il::kind::kPrg)) return;
    e->operand(1) = p;
    mark_in_block(b, coordinate_id_of(p));
    Gen* copy = MP_make_gen_from_template(kMove, x->type, x, p, nullptr, e, kAfter);
    int removable = 0, source_is_std = 0;
    MP_sims(copy, b, &removable, &source_is_std, nullptr);
    if (removable) MP_delete_gen(copy, nullptr, 1);
}

// G reads a variable whose recorded definition reads x.
bool reads_copy_of(Gen* g, Record* x, std::vector<Cell>& map) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* y = g->operand(i);
        if (!is(y, il::kind::kVar) && !is(y, il::kind::kPrg)) continue;
        if (Cell* c = find(map, y); c && MP_count_operand_reads(c->definition, x) > 0) return true;
    }
    return false;
}

void rename_block(Oud* b) {
    // The machine-level forms of MPB and MPA2 keep their lifetimes.
    if (phase_mode() != 0 || !b->begin_marker() || !b->end) return;
    const int length = current().glgbit_length;
    if (length <= 0) return;
    ScratchCell* saved = scratch_cursor();
    Bvd* d = borrow_scratch_bvd();
    Bvd* r = borrow_scratch_bvd();
    Bvd* defined = borrow_scratch_bvd();
    Bvd* referenced = borrow_scratch_bvd();
    clear_bvd(defined, length);
    clear_bvd(referenced, length);
    std::vector<Cell> map;
    const bool rename_self_updates = (mpa_switches().mpb_mask & kMpbRenameSelfUpdates) != 0;
    for (Gen* g = as_gen(b->begin_marker()->link); g && g != b->end; g = as_gen(g->link)) {
        if (MP_is_pseudo_gen(g)) continue;
        // A gen whose effect cannot be told ends the renaming of the block.
        if (!MP_gen_def_ref(g, d, r)) break;
        Record* x = named_result(g);
        const int id = x ? coordinate_id_of(x) : -1;
        const bool tracked = id > 0;
        if (!meets(d, defined)) {
            if (!bv_empty(d) && tracked) {
                if (bv_test(r, id) && (rename_self_updates || !floating(x))) {
                    bv_reset(d, id);
                    bv_reset(r, id);
                } else {
                    map.push_back(Cell{x, g});
                    if (floating(x)) bv_reset(r, id);
                }
            }
            if (tracked) bv_reset(referenced, id);
        } else if (tracked) {
            if (Cell* e = find(map, x)) {
                if (bv_test(referenced, id)) {
                    if (!reads_copy_of(g, x, map)) rename(e->definition, x, b);
                    bv_reset(referenced, id);
                } else if (MP_count_operand_reads(g, x) == 0) {
                    rename(e->definition, x, b);
                }
                e->definition = g;
            }
            bv_reset(r, id);
        }
        MP_bv_or(defined, d);
        MP_bv_or(referenced, r);
    }
    restore_scratch_cursor(saved);
}

bool has_noopt(Oud* b) {
    for (Gen* g = as_gen(b->begin); g && g != b->end; g = as_gen(g->link))
        if (g->opcode == kNoopt || g->opcode == kMachineNoopt) return true;
    return false;
}

bool stops_renaming(Oud* b) {
    if (b->flags & kBlockStopsRenaming) return true;
    if (phase_mode() == 1 && (b->flags & kBlockStopsMachineRenaming)) return true;
    return has_noopt(b);
}

bool successor_inside(Oud* b, Scr* s) {
    for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link))
        if (e->target && il::scr_has_block(s, e->target)) return true;
    return false;
}

}  // namespace

bool MP_local_result_only(Gen* e, Record* x) {
    if (!e || e->opcode == kStore || e->opcode == kStore + 512 || e->vector_length > 1) return false;
    if (MP_is_call_gen(e) || e->operand(1) != x) return false;
    const DflowEntry d = dflow_entry(e->opcode);
    if (d.dflow_class != 1 || d.special != 0 || d.def_mask != 0x02) return false;
    if (is(x, il::kind::kVar)) {
        auto* v = static_cast<il::Var*>(x);
        if (il::var_storage_group(v) != 2 || common_member(v) || equivalence_member(v) ||
            (v->flags & (il::var_flag::kVolatile | il::var_flag::kTarget | il::var_flag::kAdref)))
            return false;
    }
    return is(x, il::kind::kVar) || is(x, il::kind::kPrg);
}

void MP_renaming(Record* region) {
    note_placeholder_call("MP_renaming");
    if (!is(region, il::kind::kScr)) return;
    for (Oud* b = static_cast<Scr*>(region)->first_member; b; b = b->next_in_region) {
        if (stops_renaming(b)) break;
        rename_block(b);
    }
}

void MP_renaming_unit(il::Pud* unit) {
    if (!unit) return;
    Oud* pseudo = pseudo_entry_block();
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (b == pseudo || stops_renaming(b) || (b->flags & kBlockOutsideUnitRenaming)) continue;
        rename_block(b);
    }
}

void MP_renaming_step() {
    note_placeholder_call("MP_renaming_step");
    il::Pud* u = current_pud();
    if (!u || !u->first_block) return;
    if (mpa_switches().exrename && effective_level(u) >= 3) {
        MP_renaming_unit(u);
        return;
    }
    auto* root = static_cast<Scr*>(u->region_root);
    for (Scr* s = root ? il::next_scr_node(1, root) : nullptr; s; s = il::next_scr_node(1, s)) {
        if (s != root && !s->first_child && s->back_target && s->first_member &&
            successor_inside(s->first_member, s))
            MP_renaming(s);
        if (s == root) break;
    }
}

}  // namespace rzq::opt
