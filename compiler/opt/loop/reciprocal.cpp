// Reciprocal multiplication of the REAL divisions that stay in a loop: by
// an invariant divisor (its reciprocal computed in the preheader), by a
// constant (folded), or several times by one temporary (one reciprocal).
#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/cmcc.h"
#include "opt/gen_utils.h"
#include "opt/loop/invariant_motion.h"
#include "opt/loop/loop_passes.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMult = 11, kDiv = 12;
constexpr std::uint32_t kReciprocalOff = 0x2000;  // the MPA U word
constexpr std::uint8_t kCntFolded = 0x08;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

Gen* next_gen(Gen* g) { return g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr; }

il::Cnt* slotted(il::Cnt* c) {
    c->flags |= kCntFolded;
    return c;
}

void count_reciprocal(Gen* g) {
    ++mvcc_region().transformations;
    MP_issue_opt_message_near(8206, g);
}

// The DIV becomes a MULT by `factor`.
void to_mult(Gen* g, Record* factor) {
    g->opcode = kMult;
    MP_store_operand(g->operand(3), factor);
}

bool shared_divisor(Gen* g, Oud* block, il::Std* d, il::Cnt* one) {
    const int n = d->use_count;
    int further = 0;
    for (Gen* x = next_gen(g); x && x != block->end && further < n - 1; x = next_gen(x))
        if (x->opcode == kDiv && x->operand(3) == d && x->type == g->type) ++further;
    if (further == 0) return false;
    il::Std* t = il::new_std(static_cast<il::ValueTypeCode>(g->type));
    Gen* r = MP_make_gen_from_template(kDiv, static_cast<il::ValueTypeCode>(g->type), t, one, d, g, kBefore);
    t->link = r;
    ++d->use_count;
    t->use_count = 0;
    to_mult(g, t);
    int done = 0;
    for (Gen* x = next_gen(g); x && x != block->end && done < further; x = next_gen(x)) {
        if (x->opcode != kDiv || x->operand(3) != d || x->type != g->type) continue;
        to_mult(x, t);
        ++done;
        count_reciprocal(x);
    }
    return true;
}

// The reciprocal of the value already computed for the region.
Record* hoisted_reciprocal(int type, Record* value) {
    MvccRegion& m = mvcc_region();
    for (Gen* e = m.last; e && e != m.mark; e = gen_previous(e))
        if (e->opcode == kDiv && e->type == type && is(e->operand(1), il::kind::kPrg) &&
            is(e->operand(2), il::kind::kCnt) && (static_cast<il::Cnt*>(e->operand(2))->flags & kCntFolded) &&
            static_cast<il::Cnt*>(e->operand(2))->real_value() == 1.0 && MP_same_operand(e->operand(3), value))
            return e->operand(1);
    return nullptr;
}

}  // namespace

bool MP_invariant_divisor_to_reciprocal(Gen* g, Oud* block, Scr* region) {
    MvccRegion& m = mvcc_region();
    if (!g || g->opcode != kDiv || !region || region != m.region || !region->parent) return false;
    if ((mpa_switches().mpa_unit_mask & kReciprocalOff) || (g->flags & kGenExcludedFromReciprocal)) return false;
    if (g->vector_length > 1 || (g->flags & kGenMpvTemporary)) return false;
    if (!MP_loop_allows_eval(current_pud(), region)) return false;
    const bool every = MP_block_every_iteration(block);
    const int hook = MP_load_div_hook(g);
    if (!every && !MP_loop_allows_preex_run(region) && !hook) return false;
    Record* divisor = g->operand(3);
    if (!divisor || !il::type_in_class(divisor->type, il::type_class::kReal) ||
        !il::type_in_class(g->type, il::type_class::kReal) || divisor->type != g->type)
        return false;
    il::Cnt* one = il::one_constant(static_cast<il::ValueTypeCode>(g->type));
    switch (divisor->kind) {
        case il::kind::kCnt: {
            il::Cnt* r = MP_fold(il::fold_code::kDivide, static_cast<il::ValueTypeCode>(g->type), one,
                                 static_cast<il::Cnt*>(divisor));
            if (!r) return false;
            to_mult(g, slotted(r));
            break;
        }
        case il::kind::kVar:
        case il::kind::kPrg:
        case il::kind::kStd: {
            if (MP_mvcc_invariance(divisor) == 1) {
                if (!m.preheader || (!every && MP_division_guarded(block, divisor))) return false;
                Record* value = MP_mvcc_preheader_value(divisor);
                Record* p = hoisted_reciprocal(g->type, value);
                if (!p) {
                    GenTemplate t;
                    t.opcode = kDiv;
                    t.type = static_cast<il::ValueTypeCode>(g->type);
                    t.operands[1] = slotted(one);
                    t.operands[2] = value;
                    p = MP_preheader_compute(t, g->type);
                }
                if (!p) return false;
                if (!every) {
                    if (hook) {
                        m.last->flags |= kGenHookPreExecuted;
                    } else {
                        ++m.transformations;
                        MP_issue_opt_message_near(8201, g);
                    }
                }
                to_mult(g, p);
                MP_note_preheader_value_use(p, block);
                MP_drop_unread_moves(g, block);
                break;
            }
            if (!is(divisor, il::kind::kStd)) return false;
            auto* d = static_cast<il::Std*>(divisor);
            if (d->use_count < 2 || !shared_divisor(g, block, d, slotted(one))) return false;
            break;
        }
        default: return false;
    }
    count_reciprocal(g);
    return true;
}

}  // namespace rzq::opt
