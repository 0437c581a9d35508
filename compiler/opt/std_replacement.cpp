// Std replacement: a local variable whose value one gen computes and only
// the rest of its block reads becomes a temporary (STD) there, so that the
// value need not be stored.
#include <cstdio>

#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/oct.h"
#include "opt/placeholders.h"
#include "opt/renaming.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kMove = 8, kAsmst = 184;
constexpr std::uint32_t kSkipStdReplacement = 0x20;      // mpa_pass_mask
constexpr std::uint32_t kOnlyRedefinedBeforeUse = 0x400000;  // mpa_extra_mask
constexpr std::uint32_t kBlockKept = 0x40;
constexpr std::uint32_t kNoReplace = 0x40;  // PRG flag

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
Gen* gen_of(Record* r) { return is(r, il::kind::kGen) ? static_cast<Gen*>(r) : nullptr; }

// The gens whose result may become a temporary.
bool replaceable_opcode(int op) {
    switch (op) {
        case 1: case 8: case 9: case 10: case 11: case 12: case 16: case 19: case 21: case 22: case 23:
        case 43: case 48: case 49: case 50: case 51:
            return true;
        default:
            return (op >= 26 && op <= 29) || (op >= 32 && op <= 36) || (op >= 56 && op <= 61) ||
                   (op >= 238 && op <= 253);
    }
}

bool nested_unit(il::Pud* u) {
    if (u->parent) return true;
    for (il::Pud* d = il::next_pud(0, nullptr); d; d = il::next_pud(0, d))
        if (d->parent == u) return true;
    return false;
}

bool checked_unit(il::Pud* u) {
    const auto* b = static_cast<const driver::OptionBlock*>(u->option_block);
    return b && (b->subscript_check || b->undefined_check || b->argument_check || b->shape_check ||
                 b->extended_undefined_check);
}

// A result the pass may turn into a temporary: a PRG, or a scalar local of
// a plain type that nothing but this unit's gens can read.
bool candidate_result(Gen* g, Record* r, il::Pud* u, bool nested) {
    if (!MP_local_result_only(g, r) || coordinate_id_of(r) <= 0) return false;
    if (is(r, il::kind::kPrg)) return !(static_cast<il::Prg*>(r)->flags & kNoReplace);
    auto* v = static_cast<il::Var*>(r);
    if (v == u->result || nested) return false;
    if (il::type_in_class(r->type, il::type_class::kComplex | il::type_class::kAggregate) || r->type == 23 ||
        !il::type_in_class(r->type, il::type_class::kInteger | il::type_class::kReal))
        return false;
    constexpr std::uint32_t kFlagsOut = il::var_flag::kExposure | il::var_flag::kA | il::var_flag::kNeverTracked;
    return !(v->flags & kFlagsOut) && !v->companion && !v->array_descriptor &&
           !(v->layout_flags & il::var_layout::kArray);
}

struct Effect {
    bool defines = false, untracked = false;
};
Effect effect_on(Gen* g, int id, Bvd* def) {
    clear_bvd(def, current().glgbit_length);
    MP_dflow_gen(g, def, nullptr, nullptr);
    return Effect{bv_test(def, id), (def->flags & bvd_flag::kUntracked) != 0};
}

bool call_like(Gen* g) { return MP_is_call_gen(g) || g->opcode == kAsmst; }

// The end of the gens that read the gen's value of r: the next gen of the
// block that defines r (which must assign r and nothing else), or the
// block's last gen when none does (mode 1: reads in result slots are taken
// too). Null when the value cannot become a temporary there.
Gen* reading_range(Gen* g, Oud* b, Record* r, bool dead_at_exit, int& mode, Bvd* def) {
    const int id = coordinate_id_of(r);
    Gen* last = g;
    for (Gen* h = gen_of(g->link); h && h != b->end; h = gen_of(h->link)) {
        // A call may take the variable's address; its value stays in memory.
        if (call_like(h)) return nullptr;
        const Effect e = effect_on(h, id, def);
        if (e.untracked) return nullptr;
        if (e.defines) {
            if (!MP_local_result_only(h, r)) return nullptr;
            mode = 0;
            return h;
        }
        last = h;
    }
    if (!dead_at_exit) return nullptr;
    mode = 1;
    return last == g ? nullptr : last;
}

// What the gens of a block before a point define, gathered as the point
// moves forward: the gens behind it are no longer changed.
struct DefinedSoFar {
    Gen* next = nullptr;  // the first gen not gathered yet
    Bvd* ids = nullptr;
    bool untracked = false;
};

bool defined_before(Gen* g, int id, DefinedSoFar& so_far, Bvd* def) {
    for (Gen*& h = so_far.next; h && h != g; h = gen_of(h->link)) {
        if (MP_is_pseudo_gen(h)) continue;
        clear_bvd(def, current().glgbit_length);
        MP_dflow_gen(h, def, nullptr, nullptr);
        MP_bv_or(so_far.ids, def);
        if (def->flags & bvd_flag::kUntracked) so_far.untracked = true;
    }
    return so_far.untracked || bv_test(so_far.ids, id);
}

bool replace_in_block(Oud* b, il::Pud* u, bool nested, Bvd* def, Bvd* defined) {
    const MpaSwitches& sw = mpa_switches();
    const bool trace = (sw.message_group & (1u << ('t' - 'a'))) != 0;
    Bvd* box = static_cast<Bvd*>(b->box);
    bool changed = false;
    clear_bvd(defined, current().glgbit_length);
    DefinedSoFar so_far{gen_of(b->begin_marker()->link), defined, false};
    for (Gen* g = gen_of(b->begin_marker()->link); g && g != b->end; g = gen_of(g->link)) {
        if (MP_is_pseudo_gen(g) || !replaceable_opcode(g->opcode) || il::operand_count(g->opcode) < 1) continue;
        Record* r = g->operand(1);
        if (!candidate_result(g, r, u, nested)) continue;
        // A REAL kept in a register keeps the x87's wider precision: only
        // with EVAL permission may it skip the store's rounding.
        if (il::type_in_class(r->type, il::type_class::kReal) && is(r, il::kind::kVar) &&
            !MP_loop_allows_eval(u, b->region))
            continue;
        const int id = coordinate_id_of(r);
        const bool dead_at_exit = !(sw.mpa_extra_mask & kOnlyRedefinedBeforeUse) && !bv_test(box, id) &&
                                  !defined_before(g, id, so_far, def);
        int mode = 0;
        Gen* last = reading_range(g, b, r, dead_at_exit, mode, def);
        if (!last) continue;
        il::Std* s = il::new_std(static_cast<il::ValueTypeCode>(r->type));
        if (!s) continue;
        const ReplaceCounts n = MP_replace_operand_uses(r, s, gen_of(g->link), last, mode);
        if (n.replaced == 0) continue;
        if (n.replaced == n.found) {
            g->operand(1) = s;
            s->link = g;
            if (trace)
                std::printf("  MP_replace_std -->var:%8.8x to std:%8.8x in oud:%8.8x \n",
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(r)),
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s)),
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(b)));
        } else {
            MP_make_gen_from_template(kMove, static_cast<il::ValueTypeCode>(r->type), s, r, nullptr, g, kAfter);
        }
        changed = true;
    }
    return changed;
}

}  // namespace

void MP_replace_std_unit(Oud* first) {
    note_placeholder_call("MP_replace_std_unit");
    il::Pud* u = current_pud();
    // The machine-level forms of MPA2 and MPB keep their variables.
    if (!u || !first || first != u->first_block || phase_mode() != 0) return;
    if (mpa_switches().mpa_pass_mask & kSkipStdReplacement) return;
    if (il::current_compile_unit() && (il::current_compile_unit()->flag_word & 0x40)) return;
    if (checked_unit(u) || current().glgbit_length <= 0) return;
    // The busy vectors must describe the gens as they are now.
    MP_dataflow_analyze();
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    Bvd* defined = borrow_scratch_bvd();
    const bool nested = nested_unit(u);
    for (Oud* b = u->first_block; b; b = next_block(b))
        // Only blocks of the region tree have busy vectors the solver set.
        if (!(b->flags & kBlockKept) && b->box && is(b->region, il::kind::kScr) && b->begin_marker() && b->end)
            replace_in_block(b, u, nested, def, defined);
    restore_scratch_cursor(saved);
}

}  // namespace rzq::opt
