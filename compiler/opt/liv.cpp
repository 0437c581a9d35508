// LIV: the gen defining a temporary moves down to just before the first gen
// that uses it, inside one block, so that the temporary lives shorter.
#include <cstdio>

#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;

constexpr int kMaxmin = 237;

std::uint8_t flags_of(const Gen* g) {
    return il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags;
}
bool is_branch(const Gen* g) { return (flags_of(g) & il::opflag::kControl) != 0; }
int slots(const Gen* g) { return il::operand_count(g->opcode); }
il::Std* as_std(Record* r) { return r && r->kind == il::kind::kStd ? static_cast<il::Std*>(r) : nullptr; }

bool tracked_value(Record* r) {
    if (as_std(r)) return true;
    if (!r || (r->kind != il::kind::kVar && r->kind != il::kind::kPrg)) return false;
    return coordinate_id_of(r) >= 1;
}

// A gen with a result and one temporary source, or two sources that are
// temporaries or tracked variables, one at least a temporary.
bool examined(Gen* u) {
    const int n = slots(u);
    if (n < 2 || !u->operand(1)) return false;
    if (n == 2) return as_std(u->operand(2)) != nullptr;
    if (n != 3) return false;
    Record* a = u->operand(2);
    Record* b = u->operand(3);
    return tracked_value(a) && tracked_value(b) && (as_std(a) || as_std(b));
}

// More than one branch gen before the first gen, counting back from the end
// marker over pseudo gens, that is not a branch.
bool ends_in_branches(Oud* b) {
    int branches = 0;
    for (Gen* g = gen_previous_in_block(b->end, b); g && g != b->begin; g = gen_previous_in_block(g, b)) {
        if (MP_is_pseudo_gen(g)) continue;
        if (!is_branch(g)) break;
        ++branches;
    }
    return branches > 1;
}

bool innermost(Oud* b) {
    Record* r = b->region;
    return r && r->kind == il::kind::kScr && !static_cast<il::Scr*>(r)->first_child;
}

// A storage reference of the gen indexed by a temporary: the later phases
// expect such a reference where its index was computed for it, so the gen
// stays.
bool indexed_by_temporary(Gen* g) {
    for (int i = 2; i <= slots(g); ++i) {
        Record* r = g->operand(i);
        if (!r || !il::is_lgs_kind(r->kind)) continue;
        auto* l = static_cast<il::Lgs*>(r);
        if (as_std(l->first) || as_std(l->second) || as_std(l->fourth_operand())) return true;
    }
    return false;
}

struct Liv {
    Bvd* def;
    Bvd* ref;

    // The definition D of s, when it lies before `use` in the block (in any
    // of its statements): the non-pseudo gens strictly between them counted.
    bool locate(Oud* b, Gen* d, Gen* use, int* between) {
        *between = 0;
        for (Gen* g = gen_previous_in_block(use, b); g; g = gen_previous_in_block(g, b)) {
            if (g == d) return true;
            if (!MP_is_pseudo_gen(g)) ++*between;
        }
        return false;
    }

    void try_move(Oud* b, Gen* u, il::Std* s) {
        Gen* d = s->definition();
        if (!d || d == u || s->use_count <= 0) return;
        if (MP_is_call_gen(d) || is_branch(d) || d->opcode == kMaxmin || (d->opcode & 0x1ff) == kMaxmin) return;
        if (slots(d) < 1 || d->operand(1) != s || indexed_by_temporary(d)) return;
        int between = 0;
        if (!locate(b, d, u, &between) || between <= 1) return;
        // The first use: where the uses met walking back from U reach the count.
        Gen* first_use = nullptr;
        int met = 0;
        for (Gen* g = u; g && g != d; g = gen_previous_in_block(g, b)) {
            met += MP_count_operand_reads(g, s);
            if (!first_use && met == s->use_count) first_use = g;
        }
        if (!first_use || met != s->use_count) return;
        if (MP_next_real_gen(d) == first_use) return;
        if (!MP_gen_def_ref(d, nullptr, ref)) return;
        const bool reads_anything = bv_test(ref, 0);
        // Distinct references to one storage have ids of their own: a read of
        // memory or of a variable never passes a write of memory.
        bool reads_memory = false;
        for (int i = 2; i <= slots(d); ++i) {
            Record* r = d->operand(i);
            reads_memory |= r && (il::is_lgs_kind(r->kind) || r->kind == il::kind::kVar || r->kind == il::kind::kEsd ||
                                  r->kind == il::kind::kAad);
        }
        for (Gen* g = static_cast<Gen*>(d->link); g && g != first_use; g = static_cast<Gen*>(g->link)) {
            if (MP_is_pseudo_gen(g)) continue;
            if (!MP_gen_def_ref(g, def, nullptr) || (reads_memory && MP_gen_writes_memory(g))) return;
            if (bv_test(def, 0) || (reads_anything && !bv_empty(def)) || [&] {
                    for (int i = 0; i < def->words() && i < ref->words(); ++i)
                        if (def->bits()[i] & ref->bits()[i]) return true;
                    return false;
                }())
                return;
        }
        Gen* place = gen_previous(first_use);
        if (!place) return;
        MP_move_gen_after(d, place);
        if (mpa_switches().liv_msg) {
            const char* dn = il::opcode_property_table[static_cast<std::uint16_t>(d->opcode) & 0x3ff].name;
            const char* fn = il::opcode_property_table[static_cast<std::uint16_t>(first_use->opcode) & 0x3ff].name;
            std::fprintf(il::get_dump_stream(), "!opt-msg: mpa: move %s(0x%x) before %s(0x%x)\n", dn ? dn : "",
                         static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(d)), fn ? fn : "",
                         static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(first_use)));
        }
    }

    void block(Oud* b) {
        if (!b->begin || !b->end || ends_in_branches(b)) return;
        for (Gen* u = gen_previous_in_block(b->end, b); u && u != b->begin;) {
            Gen* previous = gen_previous_in_block(u, b);
            if (!MP_is_pseudo_gen(u) && examined(u)) {
                for (int i = 2; i <= slots(u); ++i) {
                    il::Std* s = as_std(u->operand(i));
                    if (s && !(s->flags2 & std_flag2::kNoLateMove)) try_move(b, u, s);
                }
            }
            u = previous;
        }
    }
};

}  // namespace

void MP_liv(il::Pud* unit) {
    note_placeholder_call("MP_liv");
    if (!unit || !unit->first_block) return;
    const MpaSwitches& sw = mpa_switches();
    if (!(phase_mode() == 1 ? sw.liv_mpb : sw.liv_mpa)) return;
    ScratchCell* saved = scratch_cursor();
    Liv liv{borrow_scratch_bvd(), borrow_scratch_bvd()};
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (sw.liv_loop && !innermost(b)) continue;
        liv.block(b);
    }
    restore_scratch_cursor(saved);
}

}  // namespace rzq::opt
