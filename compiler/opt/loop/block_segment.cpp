// Moving a run of blocks in the unit's block chain: every block whose chain
// successor changes gets an explicit jump where it fell through, and jumps
// that now lead to the chain successor go.
#include "opt/loop/block_segment.h"

#include "il/operations.h"
#include "il/unit_records.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kGoto = 152, kMachineGoto = 664, kJmp = 666;

// The branch that jumps when `opcode` does not; -1 when there is none.
int negated_branch(int opcode) {
    switch (opcode) {
        case 158: return 160;  // bnlt / blt
        case 160: return 158;
        case 159: return 161;  // bnle / ble
        case 161: return 159;
        case 162: return 165;  // beq / bne
        case 165: return 162;
        case 163: return 166;  // bge / bnge
        case 166: return 163;
        case 164: return 167;  // bgt / bngt
        case 167: return 164;
        default: return -1;
    }
}

bool unconditional_jump(int opcode) { return opcode == kGoto || opcode == kMachineGoto || opcode == kJmp; }

}  // namespace

void MP_make_fallthrough_explicit(Oud* b) {
    Oud* next = next_block(b);
    if (!next || !MP_oud_falls_through(b)) return;
    Gen* last = gen_previous(b->end);
    il::new_gen(kGoto, il::type::kNone, last ? static_cast<Record*>(last) : nullptr, next);
}

void MP_drop_jump_to_successor(Oud* b) {
    Gen* j = MP_last_real_gen(b);
    if (!j || !unconditional_jump(j->opcode)) return;
    Oud* next = next_block(b);
    if (!next) return;
    if (j->operand(1) == next) {
        il::unlink_gen(j);
        return;
    }
    Gen* c = MP_prev_real_gen(j);
    if (!c || control_class(c->opcode) != cclass::kConditional) return;
    const int negated = negated_branch(c->opcode);
    if (negated < 0 || branch_target(c) != next) return;
    c->opcode = static_cast<std::int16_t>(negated);
    branch_target(c) = j->operand(1);
    il::unlink_gen(j);
}

void MP_relink_block(Oud* b, Oud* s) {
    MP_make_fallthrough_explicit(b);
    b->link = s;
    if (s) s->previous = b;
    il::Pud* unit = current_pud();
    if (unit && !s) unit->last_block = b;
    MP_drop_jump_to_successor(b);
}

int MP_move_block_segment(Oud* f, Oud* l, Oud* a) {
    if (phase_mode() != 0 && phase_mode() != 2) return 0;
    if (!f || !l || !a) return 0;
    Oud* p = f->previous;
    Oud* n = next_block(l);
    Oud* m = next_block(a);
    if (!p || !n || !m || l == p || l == a || a == p) return 0;
    for (Oud* x = f;; x = next_block(x)) {
        if (!x || x == a) return 0;
        if (x == l) break;
    }
    MP_relink_block(p, n);
    MP_relink_block(a, f);
    MP_relink_block(l, m);
    return 1;
}

}  // namespace rzq::opt
