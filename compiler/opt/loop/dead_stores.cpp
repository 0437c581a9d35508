// Stores without effect: a store overwritten before anything reads what it
// wrote, in its block or the blocks right after it, and a store of the
// value just loaded from the same place.
#include <vector>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/invariant_motion.h"
#include "opt/loop/loop_passes.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kLoad = 1, kStore = 2, kConv = 43, kCont = 181;
constexpr std::uint32_t kDeadDefinitionOff = 0x100;  // the MPA U word

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
Gen* next_gen(Gen* g) { return g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr; }

bool overlap(const Bvd* a, const Bvd* b) {
    const int n = a->words() < b->words() ? a->words() : b->words();
    for (int i = 0; i < n; ++i)
        if (a->bits()[i] & b->bits()[i]) return true;
    return false;
}

bool volatile_target(Record* t) {
    Record* v = t && il::is_lgs_kind(t->kind) ? static_cast<il::Lgs*>(t)->base() : t;
    return is(v, il::kind::kVar) && (static_cast<il::Var*>(v)->flags & il::var_flag::kVolatile);
}

// The single-use temporary's defining gen when it has the opcode.
Gen* sole_def(Record* r, int opcode) {
    if (!is(r, il::kind::kStd)) return nullptr;
    auto* s = static_cast<il::Std*>(r);
    Gen* d = s->definition();
    return s->use_count == 1 && d && d->opcode == opcode ? d : nullptr;
}

// A source of the gen is memory that may share the target's storage (a
// literal's storage never does).
bool reads_storage_of(Gen* g, Record* target) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (r && il::is_lgs_kind(r->kind) && is(static_cast<il::Lgs*>(r)->base(), il::kind::kCnt)) continue;
        if (r && (il::is_lgs_kind(r->kind) || is(r, il::kind::kVar)) && MP_storage_may_overlap(r, target)) return true;
    }
    return false;
}

// The gen may write storage that the target shares.
bool writes_storage_of(Gen* g, Record* target) {
    if (MP_is_call_gen(g)) return true;
    Record* r = il::operand_count(g->opcode) >= 1 ? g->operand(1) : nullptr;
    if (MP_gen_writes_memory(g)) return !r || !il::is_lgs_kind(r->kind) || MP_storage_may_overlap(r, target);
    return is(r, il::kind::kVar) && MP_storage_may_overlap(r, target);
}

bool real_type(int t) { return il::type_in_class(t, il::type_class::kReal); }

}  // namespace

namespace {

constexpr int kCmove = 64, kBstore = 73;
constexpr std::uint32_t kCmoveMayBeDead = 0x4000000;  // the MPA x word

// What a walk over gens finds for the storage a definition wrote.
enum class Fate { kOverwritten, kNeeded, kUnknown };

struct DeadTest {
    Gen* gen;
    Record* target;
    Bvd* d;   // what the definition writes
    Bvd* a;   // what it reads, its target's address included
    Bvd* dg;  // scratch
    Bvd* rg;
    std::vector<int> d_words, a_words;  // the words of d and a with bits set
    std::vector<int> words;             // both: all a walk reads of dg and rg
};

std::vector<int> set_words(const Bvd* v) {
    std::vector<int> at;
    for (int i = 0; i < v->words(); ++i)
        if (v->bits()[i]) at.push_back(i);
    return at;
}

// overlap(v, other) for the vector v whose set words are `at`.
bool overlap_at(const Bvd* v, const std::vector<int>& at, const Bvd* other) {
    for (int i : at)
        if (i < other->words() && (v->bits()[i] & other->bits()[i])) return true;
    return false;
}

// What the gen tells of the storage the definition wrote; kUnknown when
// the walk goes on past it.
Fate step(const DeadTest& t, Gen* g) {
    if (g->opcode == il::op::kSid || g->opcode == kCont) return Fate::kUnknown;
    if (MP_is_call_gen(g)) return Fate::kNeeded;
    // Only the words of d and a are read of the gen's vectors.
    if (!MP_gen_def_ref_words(g, t.dg, t.rg, t.words)) return Fate::kNeeded;  // its effect cannot be told
    if (reads_storage_of(g, t.target)) return Fate::kNeeded;
    // The same reference (equal base, offset and address operands,
    // none changed since) is the same storage whatever its id. A
    // character move counts as reading its own target.
    const bool same = g->opcode == t.gen->opcode && g->type == t.gen->type &&
                      MP_same_operand(g->operand(1), t.target) &&
                      (g->opcode != kCmove || g->operand(3) == t.gen->operand(3) ||
                       MP_same_operand(g->operand(3), t.gen->operand(3)));
    if (same && g->opcode == kCmove) return Fate::kOverwritten;
    if (overlap_at(t.d, t.d_words, t.rg)) return Fate::kNeeded;
    if (same) return Fate::kOverwritten;
    if (overlap_at(t.a, t.a_words, t.dg)) return Fate::kNeeded;  // the target's address changes
    return Fate::kUnknown;
}

// The gens from `from` up to the block's end marker: only those that may
// stop the walk when the sweep's index of the block has them.
Fate walk(const DeadTest& t, Gen* from, Oud* block) {
    Fate fate = Fate::kUnknown;
    const WalkStops stops{t.gen->opcode, t.target, &t.d_words, &t.a_words};
    if (MP_walk_passed_gens(from, block, stops, [&](Gen* g) { return (fate = step(t, g)) != Fate::kUnknown; }))
        return fate;
    for (Gen* g = from; g && g != block->end; g = next_gen(g))
        if ((fate = step(t, g)) != Fate::kUnknown) return fate;
    return Fate::kUnknown;
}

std::vector<Oud*> successor_list(Oud* b) {
    std::vector<Oud*> list;
    for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link)) list.push_back(s->target);
    return list;
}

// A block entered only from the definition's block (or its arms).
bool sole_entry(Oud* b, Oud* from) { return b && b != from && b->predecessor_count == 1 && b->begin; }

Fate walk_block(const DeadTest& t, Oud* b) { return walk(t, static_cast<Gen*>(b->begin), b); }

constexpr int kLookAhead = 4;  // blocks followed past the definition's own

bool overwritten_after(const DeadTest& t, Oud* block, int depth);

// The block overwrites the definition before reading it, or lets it pass
// untouched to blocks that do.
bool overwritten_from(const DeadTest& t, Oud* b, int depth) {
    const Fate fate = walk_block(t, b);
    return fate == Fate::kOverwritten || (fate == Fate::kUnknown && overwritten_after(t, b, depth + 1));
}

// The definition reached the end of `block` unread: it is dead when the one
// block after it overwrites it first, or both arms of a two-way branch do,
// or neither arm touches it and their join overwrites it first. Blocks
// that pass it on untouched are followed a few steps.
bool overwritten_after(const DeadTest& t, Oud* block, int depth) {
    if (depth >= kLookAhead) return false;
    const std::vector<Oud*> next = successor_list(block);
    if (next.size() == 1) return sole_entry(next[0], block) && overwritten_from(t, next[0], depth);
    if (next.size() != 2 || next[0] == next[1] || t.gen->opcode == kCmove) return false;
    Fate arm[2];
    for (int i = 0; i < 2; ++i) {
        if (!sole_entry(next[i], block) || successor_list(next[i]).size() != 1) return false;
        arm[i] = walk_block(t, next[i]);
    }
    if (arm[0] == Fate::kOverwritten && arm[1] == Fate::kOverwritten) return true;
    if (arm[0] != Fate::kUnknown || arm[1] != Fate::kUnknown) return false;
    Oud* join = successor_list(next[0])[0];
    if (!join || join != successor_list(next[1])[0] || join == block || join == next[0] || join == next[1] ||
        join->region != block->region || !join->begin)
        return false;
    return overwritten_from(t, join, depth + 1);
}

}  // namespace

bool MP_check_dead_definition(Gen* gen, Oud* block, Scr*) {
    if (!gen || !block || gen->vector_length > 1 || (gen->flags & kGenMpvTemporary)) return false;
    if (gen->opcode != kStore && gen->opcode != kBstore &&
        !(gen->opcode == kCmove && (mpa_switches().mpa_skip_mask & kCmoveMayBeDead)))
        return false;
    if (mpa_switches().mpa_unit_mask & kDeadDefinitionOff) return false;
    Record* target = gen->operand(1);
    if (!target || volatile_target(target)) return false;
    ScratchCell* saved = scratch_cursor();
    DeadTest t{gen, target, borrow_scratch_bvd(), borrow_scratch_bvd(), borrow_scratch_bvd(), borrow_scratch_bvd(), {}, {}, {}};
    bool dead = false;
    if (MP_gen_def_ref(gen, t.d, t.a) && !bv_empty(t.d) && !bv_test(t.d, 0)) {
        t.d_words = set_words(t.d);
        t.a_words = set_words(t.a);
        t.words = t.d_words;
        t.words.insert(t.words.end(), t.a_words.begin(), t.a_words.end());
        const Fate fate = walk(t, next_gen(gen), block);
        dead = fate == Fate::kOverwritten || (fate == Fate::kUnknown && overwritten_after(t, block, 0));
    }
    restore_scratch_cursor(saved);
    return dead;
}

bool MP_drop_real_roundtrip(Gen* store, Record* v) {
    Gen* c2 = is(v, il::kind::kStd) ? static_cast<il::Std*>(v)->definition() : nullptr;
    if (!c2 || c2->opcode != kConv || !c2->operand(2) || !real_type(c2->type) || !real_type(c2->operand(2)->type))
        return false;
    Gen* c1 = sole_def(c2->operand(2), kConv);
    if (!c1 || !c1->operand(2) || c1->type != c2->operand(2)->type || c1->operand(2)->type != c2->type ||
        c2->type >= c1->type)
        return false;
    Gen* load = sole_def(c1->operand(2), kLoad);
    if (!load || load->type != c1->operand(2)->type) return false;
    if (static_cast<il::Std*>(v)->use_count != 1) return false;
    Record* loaded = c1->operand(2);
    MP_store_operand(store->operand(2), loaded);
    MP_delete_gen(c2, nullptr, 1);
    MP_delete_gen(c1, nullptr, 1);
    return true;
}

bool MP_is_self_copy_store(Gen* store) {
    if (!store || store->opcode != kStore || store->vector_length > 1 || (store->flags & kGenMpvTemporary)) return false;
    Record* target = store->operand(1);
    Record* v = store->operand(2);
    if (!target || !il::is_lgs_kind(target->kind) || volatile_target(target)) return false;
    Gen* load = sole_def(v, kLoad);
    if (!load && (!sole_def(v, kConv) || !MP_drop_real_roundtrip(store, v))) return false;
    load = sole_def(store->operand(2), kLoad);
    if (!load || load->type != store->type) return false;
    auto* src = load->operand(2);
    if (!src || src->kind != target->kind) return false;
    auto* l = static_cast<il::Lgs*>(src);
    auto* t = static_cast<il::Lgs*>(target);
    if (!is(l->base(), il::kind::kVar) || l->base() != t->base() || l->displacement != t->displacement ||
        l->first != t->first || l->second != t->second || l->third != t->third || ((l->mode ^ t->mode) & 0x04) ||
        l->fourth_operand() != t->fourth_operand())
        return false;
    if (next_gen(load) == store) return true;
    for (Record* o : {l->first, l->second})
        if (o && !is(o, il::kind::kStd)) return false;
    if (coordinate_id_of(l) < 0 || coordinate_id_of(t) < 0) return false;
    ScratchCell* saved = scratch_cursor();
    Bvd* d = borrow_scratch_bvd();
    Bvd* dg = borrow_scratch_bvd();
    bool ok = MP_gen_def_ref(store, d, nullptr) && !bv_test(d, 0);
    bool reached = false;
    for (Gen* g = next_gen(load); ok && g; g = next_gen(g)) {
        if (g == store) {
            reached = true;
            break;
        }
        if (MP_is_pseudo_gen(g)) continue;
        if (writes_storage_of(g, target) || !MP_gen_def_ref(g, dg, nullptr) || overlap(dg, d)) ok = false;
    }
    restore_scratch_cursor(saved);
    return ok && reached;
}

}  // namespace rzq::opt
