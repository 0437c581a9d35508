// Per-block optimization (a later gen of a block reuses an earlier gen's
// value; a store overwritten before any read goes) and the final per-gen
// pass (an and, or or exor produces the condition a following compare
// would).
#include <unordered_set>
#include <vector>

#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_late_util.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;
using namespace mpb_late;

namespace {

constexpr int kMod = 525, kAbs = 528, kSqrt = 542;

bool two_operand_arith(int op) {
    return (op >= mop::kAdd && op <= mop::kDiv) || op == mop::kSll || op == mop::kSrl || (op >= mop::kSra && op <= 551) ||
           (op >= mop::kAnd && op <= mop::kExor);
}
bool commutative(int op) {
    return op == mop::kAdd || op == mop::kMult || op == mop::kAnd || op == mop::kOr || op == mop::kExor;
}
bool is_store(const Gen* g) { return g->opcode == mop::kStore; }

bool has_list_operand(Gen* g) {
    for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (r && (r->kind == mkind::kOperandList || r->kind == mkind::kArgList)) return true;
    }
    return false;
}

// Whether the gen may write memory that a load reads.
bool writes_memory(Gen* g) {
    if (is_store(g) || is_call(g) || g->opcode == mop::kAsm || g->opcode == mop::kCvstore || g->opcode == mop::kVstore ||
        has_list_operand(g))
        return true;
    // Machine forms whose first operand is a reference write memory.
    Record* r = il::operand_count(g->opcode) >= 1 ? g->operand(1) : nullptr;
    return r && il::is_lgs_kind(r->kind);
}

struct Kills {
    std::unordered_set<const Record*> written;
    bool memory = false;
};

void note_kills(Kills& k, Gen* g) {
    if (writes_memory(g)) k.memory = true;
    if (il::operand_count(g->opcode) < 1 || mpb_first_operand_is_source(g->opcode)) return;
    Record* r = g->operand(1);
    if (!r) return;
    k.written.insert(r);
    if (is_pair(r)) {
        k.written.insert(static_cast<il::Ctd*>(r)->first);
        k.written.insert(static_cast<il::Ctd*>(r)->second);
    }
}

bool operand_killed(const Kills& k, Record* r) {
    if (!r) return false;
    if (k.written.count(r)) return true;
    if (is_pair(r)) return k.written.count(static_cast<il::Ctd*>(r)->first) || k.written.count(static_cast<il::Ctd*>(r)->second);
    if (il::is_lgs_kind(r->kind)) {
        auto* l = static_cast<il::Lgs*>(r);
        return k.memory || k.written.count(l->link) || k.written.count(l->first) || k.written.count(l->second) ||
               k.written.count(l->third);
    }
    return false;
}

bool gen_operands_killed(const Kills& k, Gen* g) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i)
        if (operand_killed(k, g->operand(i))) return true;
    return false;
}

// A value a later gen may read again: a register variable. A temporary is
// not read twice: register allocation lets its last reader take its
// register.
bool usable_result(Record* r) { return is_reg(r) && coordinate_id_of(r) != -1; }

bool treated(Gen* g) {
    // Stores are treated too: a store overwritten before any read goes.
    if (mpb_passes_over(g->opcode) || (!mpb_attribute(g->opcode, mpb_col::kBlockOpt) && !is_store(g))) return false;
    if (is_cond_branch(g->opcode) || g->vector_length > 1 || has_list_operand(g)) return false;
    Record* r = g->operand(1);
    if (!r) return false;
    if (g->opcode == mop::kStore) return il::is_lgs_kind(r->kind) && !volatile_reference(r);
    if (!is_temp(r) && !is_reg(r)) return false;
    if (g->opcode == mop::kMove) return false;  // moves are Basic Opt's
    if (g->opcode == mop::kLoad) {
        Record* ref = g->operand(2);
        return ref && il::is_lgs_kind(ref->kind) && !(static_cast<il::Lgs*>(ref)->mode & 0x04) && !volatile_reference(ref);
    }
    if (two_operand_arith(g->opcode)) return g->operand(2) != r && g->operand(3) != r;
    if (g->opcode == kAbs || g->opcode == kSqrt || g->opcode == mop::kNot || g->opcode == mop::kUmin)
        return g->operand(2) != r;
    return false;
}

// An earlier gen whose result is one of its own operands computed from the
// operand's old value.
bool reads_own_result(Gen* e) {
    Record* r = e->operand(1);
    for (int i = 2; i <= il::operand_count(e->opcode); ++i) {
        Record* o = e->operand(i);
        if (o == r) return true;
        if (o && il::is_lgs_kind(o->kind)) {
            auto* l = static_cast<il::Lgs*>(o);
            if (l->link == r || l->first == r || l->second == r || l->third == r) return true;
        }
    }
    return false;
}

// The value types of two gens agree for reuse: the very same type (a wider
// value read narrower, or the other way, is not the same value).
bool types_agree(const Gen* g, const Gen* e) { return g->type == e->type; }

}  // namespace

bool MPB_same_computation(Gen* g, Gen* e) {
    if (g->opcode == mop::kLoad && e->opcode == mop::kStore)
        return MP_same_operand(g->operand(2), e->operand(1)) && e->operand(2) && e->operand(2)->type == g->type;
    if (g->opcode == mop::kStore && e->opcode == mop::kLoad) return false;
    if (g->opcode == mop::kStore && e->opcode == mop::kStore) return MP_same_operand(g->operand(1), e->operand(1));
    if (g->opcode != e->opcode || g->type != e->type) return false;
    Record* er = e->operand(1);
    if (is_pair(er) || (is_temp(er) && (temp(er)->flags2 & kTempFixed))) return false;
    const int n = il::operand_count(g->opcode);
    bool same = true;
    for (int i = 2; i <= n && same; ++i) same = MP_same_operand(g->operand(i), e->operand(i));
    if (!same && commutative(g->opcode) && n == 3)
        same = MP_same_operand(g->operand(2), e->operand(3)) && MP_same_operand(g->operand(3), e->operand(2));
    return same;
}

Gen* MPB_find_earlier_value(Gen* g, Oud* b) {
    Kills k;
    for (Gen* e = gen_previous(g); e && e != b->begin_marker(); e = gen_previous(e)) {
        if (is_marker(e->opcode)) continue;
        if (e->opcode == mop::kMove && e->operand(1) == e->operand(2)) {
            MPB_make_cont(e);
            continue;
        }
        if (is_call(e) || e->opcode == mop::kAsm) return nullptr;
        if (is_store(g)) {
            // Only a store of the same place with nothing between that touches memory.
            if (is_store(e) && MPB_same_computation(g, e) && types_agree(g, e) && !volatile_reference(e->operand(1)))
                return e;
            if (writes_memory(e)) return nullptr;
            for (int i = 1; i <= il::operand_count(e->opcode); ++i) {
                Record* r = e->operand(i);
                if (r && il::is_lgs_kind(r->kind)) return nullptr;
            }
            continue;
        }
        if ((mpb_attribute(e->opcode, mpb_col::kBlockOpt) || is_store(e)) && !mpb_passes_over(e->opcode) &&
            MPB_same_computation(g, e)) {
            if (!is_store(e) && reads_own_result(e)) return nullptr;
            Record* value = is_store(e) ? e->operand(2) : e->operand(1);
            const bool ok = is_store(e) ? (types_agree(g, e) && e->operand(1)->type == g->type && value &&
                                           (is_constant(value) || usable_result(value)) && !operand_killed(k, value))
                                        : (usable_result(value) && !k.written.count(value));
            if (ok && !gen_operands_killed(k, g)) {
                Record* ref = g->opcode == mop::kLoad ? g->operand(2) : nullptr;
                auto* l = ref ? static_cast<il::Lgs*>(ref) : nullptr;
                Record* r = g->operand(1);
                if (!l || (l->link != r && l->first != r && l->second != r && l->third != r)) return e;
            }
            return nullptr;
        }
        if (g->opcode == mop::kLoad && is_store(e)) return nullptr;  // memory that may be the same
        note_kills(k, e);
        if (gen_operands_killed(k, g)) return nullptr;
    }
    return nullptr;
}

void MPB_reuse_earlier_value(Gen* g, Gen* e, Oud* b) {
    if (is_store(g)) {
        MPB_make_cont(e);
        return;
    }
    Record* value = is_store(e) ? e->operand(2) : e->operand(1);
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (r && il::is_lgs_kind(r->kind)) {
            drop_use(static_cast<il::Lgs*>(r)->first);
            drop_use(static_cast<il::Lgs*>(r)->second);
        } else {
            drop_use(r);
        }
        if (i > 2) g->operand(i) = nullptr;
    }
    g->opcode = mop::kMove;
    g->type = e->opcode == mop::kConv && e->operand(2) ? e->operand(2)->type : e->type;
    g->operand(2) = value;
    if (is_temp(value)) ++temp(value)->use_count;
    Record* result = g->operand(1);
    if (is_temp(result) && MPB_forward_substitute(b, g, result, value) == 2) {
        drop_use(value);
        MPB_make_cont(g);
    }
}

bool MPB_unit_has_huge_blocks() {
    il::Pud* u = current_pud();
    auto* root = static_cast<Scr*>(u->region_root);
    if (root && root->first_child) return false;
    int huge = 0;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        int n = 0;
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) ++n;
        if (n >= 300) ++huge;
    }
    return huge >= 12;
}

void MPB_block_opt(Scr* region) {
    if (mpb_switches().off[3] || !region || MPB_unit_too_large() || MPB_unit_has_huge_blocks()) return;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        if (b->flags & 0x02) continue;
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
        for (Gen* g = first_gen(b); g && g != b->end;) {
            Gen* next = as_gen(g->link);
            if (treated(g)) {
                if (Gen* e = MPB_find_earlier_value(g, b)) MPB_reuse_earlier_value(g, e, b);
            }
            g = next;
        }
        if (region->def && b->def) MP_bv_or(static_cast<Bvd*>(region->def), static_cast<Bvd*>(b->def));
        if (region->ref && b->ref) MP_bv_or(static_cast<Bvd*>(region->ref), static_cast<Bvd*>(b->ref));
    }
}

namespace {

// How a gen meets the condition register: 1 reads it, 2 writes it, 0 neither.
int condition_access(Gen* g, Record* cc) {
    const int n = il::operand_count(g->opcode);
    const bool result = n >= 1 && !mpb_first_operand_is_source(g->opcode);
    for (int i = result ? 2 : 1; i <= n; ++i) {
        Record* r = g->operand(i);
        if (r == cc) return 1;
        if (is_pair(r) && (static_cast<il::Ctd*>(r)->first == cc || static_cast<il::Ctd*>(r)->second == cc)) return 1;
    }
    if (!result) return 0;
    Record* r = g->operand(1);
    if (r == cc) return 2;
    if (is_pair(r) && (static_cast<il::Ctd*>(r)->first == cc || static_cast<il::Ctd*>(r)->second == cc)) return 2;
    return 0;
}

// The condition register is read by the branch alone: nothing after it in
// the block, and every path from the block's end writes it before it reads
// it (another block's branch on it would see the and's condition).
bool condition_dies_with_branch(Oud* b, Gen* branch, Record* cc) {
    for (Gen* g = as_gen(branch->link); g && g != b->end; g = as_gen(g->link))
        if (!is_marker(g->opcode)) return false;
    std::unordered_set<Oud*> seen;
    std::vector<Oud*> work;
    for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link)) work.push_back(e->target);
    while (!work.empty()) {
        Oud* x = work.back();
        work.pop_back();
        if (!x || !seen.insert(x).second) continue;
        bool written = false;
        for (Gen* g = first_gen(x); g && g != x->end && !written; g = as_gen(g->link)) {
            if (is_marker(g->opcode)) continue;
            const int access = condition_access(g, cc);
            if (access == 1) return false;
            written = access == 2;
        }
        if (written) continue;
        for (auto* e = static_cast<Isd*>(x->successors); e; e = static_cast<Isd*>(e->link)) work.push_back(e->target);
    }
    return true;
}

}  // namespace

bool MPB_reuse_condition(Oud* b, Gen* g) {
    Record* result = g->operand(1);
    Record* x = g->operand(2);
    Record* m = g->operand(3);
    if (!result || is_pair(result) || !(is_temp(result) || is_reg(result)) || !x) return false;
    if (!integer_type(g->type) || is_eight_byte_integer(g->type) || is_eight_byte_integer(result->type)) return false;
    // The compare must follow at once: a gen between could change the condition.
    Gen* c = MPB_next_real_gen(g);
    if (!c || c == b->end || (c->opcode != mop::kCmp && c->opcode != mop::kLcmp)) return false;
    Gen* branch = MPB_next_real_gen(c);
    if (!branch || (branch->opcode != mop::kBeqcc && branch->opcode != mop::kBnecc)) return false;
    Record* cc = c->operand(1);
    if (!cc || branch->operand(2) != cc || (!is_temp(cc) && !is_reg(cc)) || c->type != g->type) return false;
    if (is_temp(cc) && temp(cc)->use_count != 1) return false;
    if (is_reg(cc) && !condition_dies_with_branch(b, branch, cc)) return false;
    std::int64_t k = 0;
    bool flip = false;
    if (c->opcode == mop::kLcmp) {
        if (g->opcode != mop::kAnd || c->operand(2) != result || c->operand(3) != result) return false;
    } else {
        if (c->operand(2) != result || !small_int_value(c->operand(3), k)) return false;
        std::int64_t mv = 0;
        if (!is_constant(m)) {
            if (k != 0) return false;
        } else {
            // A single-bit test of an and: equal to the bit is not zero.
            if (g->opcode != mop::kAnd || !small_int_value(m, mv) || mv != k || k <= 0 || (k & (k - 1)) != 0) return false;
            flip = true;
        }
    }
    const int readers = c->opcode == mop::kLcmp ? 2 : 1;
    const bool result_unused = is_temp(result) && temp(result)->use_count == readers;
    if (result_unused && g->opcode != mop::kAnd) return false;
    if (result_unused) {
        // and with an unused result: a test that writes the condition alone.
        g->opcode = mop::kLcmp;
        g->operand(1) = cc;
        temp(result)->use_count = 0;
    } else {
        il::Ctd* pair = il::new_ctd(il::type::kI4, result, cc);
        pair->link = g;
        g->operand(1) = pair;
        if (is_temp(result)) temp(result)->use_count = static_cast<std::int16_t>(temp(result)->use_count - readers);
    }
    if (is_temp(cc)) cc->link = g;
    if (flip) branch->opcode = branch->opcode == mop::kBeqcc ? mop::kBnecc : mop::kBeqcc;
    il::unlink_gen(c);
    return true;
}

void MPB_final_gen_pass(il::Pud* unit) {
    if (mpb_switches().off[1]) return;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (b->flags & 0x02) continue;
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
        for (Gen* g = first_gen(b); g && g != b->end;) {
            Gen* next = as_gen(g->link);
            if (!mpb_passes_over(g->opcode) && mpb_attribute(g->opcode, mpb_col::kFinal) == 1 && MPB_reuse_condition(b, g))
                next = as_gen(g->link);
            g = next;
        }
    }
}

}  // namespace rzq::opt
