// The loop report of a unit's regions: what is busy at each loop's entry
// and exit, for the busy-information dumps of the late phases.
#include <cstdint>
#include <cstdio>

#include "il/operations.h"
#include "il/records.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

namespace {

bool floating(int type) { return il::type_in_class(type, il::type_class::kReal | il::type_class::kComplex); }

bool in(il::Record* v, int id) {
    auto* b = static_cast<Bvd*>(v);
    return b && id >= 0 && id < b->words() * 32 && bv_test(b, id);
}

struct Counts {
    int entry = 0, exit = 0, both = 0;
};

void count_value(Bvd* on_entry, il::Scr* region, const il::Record* value, Counts& c) {
    int id = coordinate_id_of(value);
    if (id <= 0) return;
    bool entry = in(on_entry, id);
    bool exit = in(region->box, id);
    c.entry += entry;
    c.exit += exit;
    c.both += entry && exit;
}

// An operation on non-floating values that is more than an induction step.
bool integer_work(il::Gen* g) {
    if (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker) return false;
    const int n = il::operand_count(g->opcode);
    il::Record* r = n >= 1 ? g->operand(1) : nullptr;
    il::Record* a = n >= 2 ? g->operand(2) : nullptr;
    il::Record* b = n >= 3 ? g->operand(3) : nullptr;
    const int op = g->opcode >= il::op::kFirstMachineOpcode ? g->opcode - il::op::kFirstMachineOpcode : g->opcode;
    if (op == 43) return (r && !floating(r->type)) || (a && !floating(a->type));  // conv
    if (floating(g->type)) return false;
    if (op == il::op::kAdd && r && (r == a || r == b)) return false;
    if (op == 10 && r && r == a) return false;  // sub
    if (g->opcode == 174) return false;         // bct
    return true;
}

int first_child_depth(const il::Scr* s) {
    int depth = 0;
    for (const il::Scr* c = s->first_child; c; c = c->first_child) ++depth;
    return depth;
}

void loop_report(il::Pud* unit, il::Scr* s) {
    Counts integer, real;
    int line = 0, local = 0;
    if (il::Oud* back = s->back_target) {
        line = source_line(back);
        ScratchCell* saved = scratch_cursor();
        Bvd* on_entry = borrow_scratch_bvd();
        MP_oud_busy_on_entry(back, on_entry);
        for (il::Record* r = unit->prgs; r; r = r->link)
            if (r->kind == il::kind::kPrg) count_value(on_entry, s, r, floating(r->type) ? real : integer);
        for (il::Record* r = unit->variables; r; r = r->link) {
            auto* v = static_cast<il::Var*>(r);
            if (v->kind == il::kind::kVar && (v->flag_byte & il::kVarByteFlagRegister))
                count_value(on_entry, s, v, floating(v->type) ? real : integer);
        }
        restore_scratch_cursor(saved);
        bool work = false;
        for (il::Oud* b = s->first_member; b && !work; b = b->next_in_region)
            for (il::Record* g = b->begin; g && !work; g = g == b->end ? nullptr : g->link)
                if (g->kind == il::kind::kGen) work = integer_work(static_cast<il::Gen*>(g));
        local = (work ? 1 : 0) + 2 * first_child_depth(s);
    }
    std::printf("\nSCR busy_information : scr=%.8x ",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s)));
    std::printf("loop-id=%.4d nest-level=%.3d line=%.8d %s\n", static_cast<int>(s->scr_id),
                static_cast<int>(s->level), line, s->first_child ? "" : "*");
    std::printf("    integer : entry=%.3d exit=%.3d entry&exit=%.3d", integer.entry, integer.exit, integer.both);
    std::printf("  local=%.3d \n", local);
    std::printf("    float   : entry=%.3d exit=%.3d entry&exit=%.3d\n", real.entry, real.exit, real.both);
}

}  // namespace

void dump_scr_tree(il::Pud* unit, const char* title) {
    std::printf("\n%s   * : inner most \n", title ? title : "");
    auto* root = unit ? static_cast<il::Scr*>(unit->region_root) : nullptr;
    for (il::Scr* s = root; s; s = il::next_scr_node(0, s)) loop_report(unit, s);
    std::fflush(stdout);
}

}  // namespace rzq::opt
