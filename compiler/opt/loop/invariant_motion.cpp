// Invariant movement: which gens of a loop may be computed once in the
// preheader, and their hoisting. A hoisted gen computes a new PRG in the
// preheader; the loop keeps a MOVE from it (temporaries stay in their
// block), and an equal computation already hoisted is reused.
#include "opt/loop/invariant_motion.h"

#include "il/constant_fold.h"
#include "il/backend_env.h"
#include "il/front_records.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/loop_dataflow.h"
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

constexpr int kLoad = 1, kMove = 8, kMult = 11, kDiv = 12, kMod = 13, kSqrt = 30, kConv = 43;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
bool var_or_prg(const Record* r) { return is(r, il::kind::kVar) || is(r, il::kind::kPrg); }
Bvd* bvd(Record* r) { return static_cast<Bvd*>(r); }
void set_bit(Record* v, int id) {
    if (v && id >= 0) bv_set(bvd(v), id);
}
Bvd* region_def() { return mvcc_region().defined; }

bool id_defined_in_region(int id) {
    Bvd* d = region_def();
    return !d || (d->flags & bvd_flag::kUntracked) || bv_test(d, id);
}

bool in_region(Oud* b, Scr* s) {
    for (auto* r = is(b->region, il::kind::kScr) ? static_cast<Scr*>(b->region) : nullptr; r; r = r->parent)
        if (r == s) return true;
    return false;
}

// Every block of the region and of its inner regions.
template <class F>
void each_region_block(Scr* s, F f) {
    f(s->first_member, s);
    for (Oud* b = s->first_member; b; b = b->next_in_region) f(b, s);
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link)) each_region_block(c, f);
}

bool commutative(int opcode) {
    switch (opcode) {
        case 9: case 11: case 20: case 21: case 22: case 48: case 49: case 50: return true;
        default: return false;
    }
}

bool in_class(int type, std::uint32_t bits) { return il::type_in_class(type, bits); }

// The integer-class constant is above zero.
bool positive_integer_constant(const Record* r) {
    return is(r, il::kind::kCnt) && in_class(r->type, il::type_class::kInteger) &&
           il::constant_is_positive(static_cast<const il::Cnt*>(r));
}

// Where a value comes from: through the MOVEs and LOADs that define a
// temporary or a PRG hoisted for the region, the storage or variable read.
Record* origin(Record* r) {
    for (int step = 0; step < 8 && r; ++step) {
        Gen* d = nullptr;
        if (is(r, il::kind::kStd)) {
            d = static_cast<il::Std*>(r)->definition();
        } else if (is(r, il::kind::kPrg)) {
            MvccRegion& m = mvcc_region();
            for (Gen* e = m.last; e && e != m.mark && !d; e = gen_previous(e))
                if (e->operand(1) == r) d = e;
        }
        if (!d || (d->opcode != kLoad && d->opcode != kMove)) return r;
        r = d->operand(2);
    }
    return r;
}

bool same_value(Record* a, Record* b) {
    if (!a || !b) return false;
    if (a == b || MP_same_operand(a, b)) return true;
    Record* x = origin(a);
    Record* y = origin(b);
    return x && y && (x == y || MP_same_operand(x, y));
}

}  // namespace

bool MP_division_guarded(Oud* block, Record* divisor) {
    if (block->predecessor_count != 1 || !block->predecessors) return true;
    Oud* p = static_cast<Ipd*>(block->predecessors)->source;
    if (!p || !p->end) return true;
    for (Gen* g = gen_previous(p->end); g && g != p->begin_marker(); g = gen_previous(g)) {
        if (control_class(g->opcode) != cclass::kConditional) continue;
        for (int i = 1; i <= il::operand_count(g->opcode); ++i)
            if (same_value(g->operand(i), divisor)) return true;
    }
    return false;
}

namespace {

// Marks the gen as executed in advance of its condition (once).
void mark_pre_executed(Gen* g) {
    if (g->flags & kGenPreExecuted) return;
    g->flags |= kGenPreExecuted;
    if (MP_load_div_hook(g)) {
        g->flags |= kGenHookPreExecuted;
        return;
    }
    ++mvcc_region().pre_executed;
    MP_issue_opt_message_near(8201, g);
}

// The storage of an OPTIONAL dummy may be absent: its address is null.
bool storage_may_be_absent(Record* r) {
    Record* b = r && il::is_lgs_kind(r->kind) ? static_cast<il::Lgs*>(r)->base() : nullptr;
    auto* v = is(b, il::kind::kVar) ? static_cast<il::Var*>(b) : nullptr;
    return v && v->storage_class == il::storage_class::kDummy && (v->flags2 & il::var_flag2::kOptional);
}

// Executes G ahead of its condition when allowed: never when it reads
// storage that may be absent and is not read before the loop.
bool pre_execute(Gen* g, Oud* block) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (storage_may_be_absent(r) && MP_access_may_fault(block, r, r->type)) return false;
    }
    mark_pre_executed(g);
    return true;
}

// A source that is a storage reference may fault when read early.
bool source_may_fault(Gen* g) {
    for (int i = 1; i <= il::operand_count(g->opcode); ++i)
        if (g->operand(i) && il::is_lgs_kind(g->operand(i)->kind)) return true;
    return false;
}

bool sources_invariant(Gen* g) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i)
        if (g->operand(i) && MP_mvcc_invariance(g->operand(i)) != 1) return false;
    return true;
}

// The result a hoisted gen may have: a temporary, a VAR or a PRG.
bool plain_result(Gen* g) {
    Record* r = g->operand(1);
    return is(r, il::kind::kStd) || var_or_prg(r);
}

Record* substitute(Record* r) {
    if (!is(r, il::kind::kStd)) return r;
    Gen* d = static_cast<il::Std*>(r)->definition();
    return d && d->opcode == kMove ? d->operand(2) : r;
}

constexpr std::uint32_t kReachableOtherwise = il::var_flag::kTarget | il::var_flag::kAdref |
                                              il::var_flag::kEquivalenceMember | il::var_flag::kAssociationUntracked |
                                              il::var_flag::kNeverTracked | il::var_flag::kCommon |
                                              il::var_flag::kIndirectCommon | il::var_flag::kVolatile |
                                              il::var_flag::kByname;

// The variable a memory operand names, or null.
il::Var* storage_variable(Record* r) {
    if (r && il::is_lgs_kind(r->kind)) r = static_cast<il::Lgs*>(r)->base();
    return is(r, il::kind::kVar) ? static_cast<il::Var*>(r) : nullptr;
}

}  // namespace

bool MP_storage_may_overlap(Record* a, Record* b) {
    il::Var* x = MP_private_storage_variable(a);
    il::Var* y = MP_private_storage_variable(b);
    return !x || !y || x == y;
}

bool MP_region_writes_storage(Scr* region, Record* operand) {
    bool writes = false;
    each_region_block(region, [&](Oud* b, Scr*) {
        if (!b || writes) return;
        for (Gen* g = b->begin_marker(); g && !writes; g = g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr) {
            if (g == b->begin_marker() || MP_is_pseudo_gen(g) ||
                (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags & il::opflag::kControl))
                continue;
            if (MP_gen_writes_memory(g)) {
                Record* r = il::operand_count(g->opcode) >= 1 ? g->operand(1) : nullptr;
                if (MP_is_call_gen(g) || !r || !il::is_lgs_kind(r->kind) || MP_storage_may_overlap(r, operand)) writes = true;
            } else if (il::operand_count(g->opcode) >= 1 && is(g->operand(1), il::kind::kVar) &&
                       storage_variable(operand) == g->operand(1)) {
                writes = true;
            }
        }
    });
    return writes;
}

MvccRegion& mvcc_region() {
    static MvccRegion r;
    return r;
}

bool MP_mvcc_begin(Scr* region) {
    MvccRegion& m = mvcc_region();
    m = MvccRegion{};
    if (!region || !region->parent || !region->first_member || !region->def) return false;
    Oud* p = region->back_target;
    if (!p || p->successor_count != 1 || !p->successors || static_cast<Isd*>(p->successors)->target != region->first_member)
        return false;
    Gen* at = MP_oud_insert_point(p);
    if (!at) return false;
    m.region = region;
    m.preheader = p;
    m.mark = m.last = at;
    // The summary may predate gens made since: the region's own gens count too.
    m.defined = new_bvd(current().glgbit_length);
    bv_copy(m.defined, bvd(region->def));
    m.defined->flags |= bvd(region->def)->flags & bvd_flag::kUntracked;
    each_region_block(region, [&](Oud* b, Scr*) {
        if (!b) return;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            const std::uint8_t f = il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags;
            if (!(f & il::opflag::kMarker)) MP_dflow_gen(g, m.defined, nullptr, nullptr);
            if (f & (il::opflag::kMarker | il::opflag::kControl)) continue;
            if (MP_is_call_gen(g) || (f & il::opflag::kBarrier)) m.calls = true;
        }
    });
    if (!loop_busy_vectors(region).busy_in_loop) new_loop_busy_vectors(region);
    return true;
}

bool MP_block_every_iteration(const Oud* block) {
    return block && (block->optimizer_word & oud_flag2::kDominatesExits) != 0;
}

bool MP_loop_allows_preex_run(Scr* region) { return MP_loop_allows_preex(current_pud(), region) != 0; }

int MP_mvcc_invariance(Record* r) {
    if (!r) return 1;
    switch (r->kind) {
        case il::kind::kCnt: case il::kind::kTed: return 1;
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(r);
            if (v->coordinate_id < 1 || v->area_kind == 5 || (v->flags & il::var_flag::kVolatile)) return 2;
            if (mvcc_region().calls) return 2;
            if (id_defined_in_region(v->coordinate_id)) return 2;
            if ((v->flags & kReachableOtherwise) && MP_region_writes_storage(mvcc_region().region, v)) return 2;
            return 1;
        }
        case il::kind::kPrg: {
            auto* p = static_cast<il::Prg*>(r);
            if (p->coordinate_id < 1) return 2;
            return id_defined_in_region(p->coordinate_id) ? 2 : 1;
        }
        case il::kind::kStd: {
            Gen* d = static_cast<il::Std*>(r)->definition();
            if (!d || d->opcode != kMove) return 2;
            Record* s = d->operand(2);
            return (var_or_prg(s) || is(s, il::kind::kCnt)) && MP_mvcc_invariance(s) == 1 ? 1 : 2;
        }
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            if (l->fourth_operand()) return 2;
            for (Record* o : {l->first, l->second})
                if (o && !(var_or_prg(o) || is(o, il::kind::kCnt) || is(o, il::kind::kStd) || is(o, il::kind::kTed)))
                    return 2;
            // A third operand is kept as it is in the preheader's copy.
            if (l->third && (is(l->third, il::kind::kStd) || MP_mvcc_invariance(l->third) != 1)) return 2;
            for (Record* o : {l->first, l->second})
                if (MP_mvcc_invariance(o) != 1) return 2;
            if (is(l->base(), il::kind::kVar) && (static_cast<il::Var*>(l->base())->flags & il::var_flag::kVolatile))
                return 2;
            return 1;
        }
        default: return 2;
    }
}

Record* MP_mvcc_preheader_value(Record* r) {
    if (is(r, il::kind::kStd)) return substitute(r);
    if (r && il::is_lgs_kind(r->kind)) {
        // The preheader's operation gets a reference of its own.
        auto* l = static_cast<il::Lgs*>(r);
        il::Lgs* c = il::copy_lgs(l);
        for (Record** slot : {&c->first, &c->second}) {
            if (!is(*slot, il::kind::kStd)) continue;
            --static_cast<il::Std*>(*slot)->use_count;
            *slot = substitute(*slot);
        }
        return c;
    }
    return r;
}

bool MP_mvcc_memory_invariant(Gen* g) {
    if (mvcc_region().calls) return false;
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (r && (il::is_lgs_kind(r->kind) || is(r, il::kind::kVar)) && MP_region_writes_storage(mvcc_region().region, r))
            return false;
    }
    ScratchCell* saved = scratch_cursor();
    Bvd* ref = borrow_scratch_bvd();
    clear_bvd(ref, current().glgbit_length);
    MP_dflow_gen(g, nullptr, ref, nullptr);
    Bvd* d = region_def();
    bool ok = d && !(ref->flags & bvd_flag::kUntracked) && !(d->flags & bvd_flag::kUntracked) && !bv_test(ref, 0);
    if (ok) {
        for (int i = 0; i < ref->words() && ok; ++i)
            if (ref->bits()[i] & d->bits()[i]) ok = false;
    }
    restore_scratch_cursor(saved);
    return ok;
}

Gen* MP_find_equal_hoisted(Gen* g) {
    MvccRegion& m = mvcc_region();
    if (!m.preheader || m.last == m.mark || !MP_in_cse_table(g->opcode)) return nullptr;
    const int n = il::operand_count(g->opcode);
    Record* want[8] = {};
    for (int i = 2; i <= n && i < 8; ++i) want[i] = MP_mvcc_preheader_value(g->operand(i));
    auto equal = [](Record* a, Record* b) { return a == b || (a && b && MP_same_operand(a, b)); };
    for (Gen* e = m.last; e && e != m.mark; e = gen_previous(e)) {
        if (e->opcode != g->opcode || e->type != g->type || !is(e->operand(1), il::kind::kPrg)) continue;
        bool same = true;
        for (int i = 2; i <= n && i < 8 && same; ++i) same = equal(e->operand(i), want[i]);
        if (!same && commutative(g->opcode) && n == 3)
            same = equal(e->operand(2), want[3]) && equal(e->operand(3), want[2]);
        if (same) return e;
    }
    return nullptr;
}

Record* MP_preheader_compute(GenTemplate& t, std::uint8_t result_type) {
    MvccRegion& m = mvcc_region();
    CurrentUnit& u = current();
    if (!m.preheader || u.bvgne_num >= u.bvmxn_num) return nullptr;
    Record* p = MP_new_prg(static_cast<il::ValueTypeCode>(result_type));
    const int id = coordinate_id_of(p);
    if (id < 1 || id >= u.glgbit_length * 8) return nullptr;
    t.operands[0] = p;
    Gen* h = MP_copy_gen_template(t, m.last, kAfter);
    m.last = h;
    Oud* ph = m.preheader;
    if (ph->ref) {
        ScratchCell* saved = scratch_cursor();
        Bvd* ref = borrow_scratch_bvd();
        clear_bvd(ref, u.glgbit_length);
        MP_dflow_gen(h, nullptr, ref, nullptr);
        MP_bv_or(bvd(ph->ref), ref);
        restore_scratch_cursor(saved);
    }
    set_bit(ph->def, id);
    set_bit(ph->dbr, id);
    set_bit(ph->box, id);
    return p;
}

void MP_note_preheader_value_use(Record* value, Oud* block) {
    MvccRegion& m = mvcc_region();
    const int id = coordinate_id_of(value);
    if (!m.region || id < 1) return;
    set_bit(block->ref, id);
    set_bit(m.region->ref, id);
    set_bit(m.preheader->box, id);
    if (Bvd* busy = loop_busy_vectors(m.region).busy_in_loop) bv_set(busy, id);
    each_region_block(m.region, [&](Oud* b, Scr*) {
        if (b) set_bit(b->box, id);
    });
}

void MP_drop_unread_moves(Gen* from, Oud* block) {
    for (Gen* g = gen_previous(from); g && g != block->begin_marker();) {
        Gen* before = gen_previous(g);
        Record* r = g->operand(1);
        if (g->opcode == kMove && is(r, il::kind::kStd) && static_cast<il::Std*>(r)->use_count <= 0 &&
            !(static_cast<il::Std*>(r)->flags2 & std_flag2::kQueued) && g->link &&
            MP_replace_operand_uses(r, r, static_cast<Gen*>(g->link), block->end, 0).found == 0)
            MP_delete_gen(g, nullptr, 1);
        g = before;
    }
}

bool MP_operand_readable_early(Record* operand, Scr* region) {
    (void)region;
    // Every operand the pass examines is read by its own gen's block; the
    // attributes that forbid an early read carry no guard in this system.
    if (phase_mode() == 1) return true;
    if (!operand) return false;
    if (il::is_lgs_kind(operand->kind) && !static_cast<il::Lgs*>(operand)->base()) return false;
    return true;
}

namespace {

constexpr int kStore = 2, kAxd = il::kind::kAxd;
constexpr int kFaultWalkBlocks = 8;  // blocks searched back from the preheader

// An address operand of a reference that keeps its value from before the
// loop: absent, a constant, or a tracked VAR or PRG the loop never defines.
bool address_operand_fixed(Record* r) {
    if (!r || is(r, il::kind::kCnt)) return true;
    if (!var_or_prg(r)) return false;
    const int id = coordinate_id_of(r);
    return id > 0 && !id_defined_in_region(id);
}

// A constant place inside a local variable of known size.
bool inside_local_variable(il::Lgs* l, int type) {
    if (l->kind != kAxd || l->first || l->second || l->third || !is(l->base(), il::kind::kVar)) return false;
    auto* v = static_cast<il::Var*>(l->base());
    if (v->area_kind == 5 || !v->descriptor || type < 0 || type >= il::type::kCount) return false;
    std::int64_t size = 0;
    Record* sz = v->descriptor->size;
    if (!is(sz, il::kind::kCnt) || !il::is_integer_type(sz->type)) return false;
    size = static_cast<std::int32_t>(static_cast<il::Cnt*>(sz)->word(0));
    // An array's descriptor gives its element: the whole array's length.
    if ((v->shape_flags & il::kShapeArray) || v->array_descriptor) {
        const auto length = il::backend_env().array_storage_length;
        const std::int64_t whole = length ? length(v) : 0;
        if (whole > size) size = whole;
    }
    const int bytes = il::type_property_table[type].size;
    return bytes > 0 && l->displacement >= 0 && static_cast<std::int64_t>(l->displacement) + bytes <= size;
}

bool same_place(il::Lgs* a, Record* other) {
    if (!other || other->kind != a->kind) return false;
    auto* b = static_cast<il::Lgs*>(other);
    return a->base() == b->base() && a->displacement == b->displacement && a->first == b->first &&
           a->second == b->second && a->third == b->third && ((a->mode ^ b->mode) & 0x03) == 0;
}

// Walking back from the end of the preheader along single predecessors: a
// LOAD from or STORE to the same place, with no call and no definition of
// its address operands after it.
bool accessed_before_loop(il::Lgs* l, Oud* preheader) {
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    bool found = false;
    Oud* b = preheader;
    for (int n = 0; b && n < kFaultWalkBlocks && !found; ++n) {
        bool stop = false;
        // Every statement of the block: a call or an address change in an
        // earlier one ends the walk as well.
        for (Gen* g = gen_previous_in_block(b->end, b); g && g != b->begin_marker() && !stop;
             g = gen_previous_in_block(g, b)) {
            if ((g->opcode == kLoad && same_place(l, g->operand(2))) || (g->opcode == kStore && same_place(l, g->operand(1)))) {
                found = true;
                break;
            }
            if (MP_is_pseudo_gen(g)) continue;
            if (MP_is_call_gen(g) || !MP_gen_def_ref(g, def, nullptr)) {
                stop = true;
                break;
            }
            for (Record* r : {l->first, l->second, l->third})
                if (var_or_prg(r) && bv_test(def, coordinate_id_of(r))) stop = true;
        }
        if (found || stop || b->predecessor_count != 1 || !b->predecessors) break;
        b = static_cast<Ipd*>(b->predecessors)->source;
    }
    restore_scratch_cursor(saved);
    return found;
}

}  // namespace

bool MP_access_may_fault(Oud* block, Record* reference, int type) {
    if (!reference || !il::is_lgs_kind(reference->kind)) return false;
    auto* l = static_cast<il::Lgs*>(reference);
    if (current().cid_overflow) return true;
    if (inside_local_variable(l, type)) return false;
    if (effective_level(current_pud()) <= 2) return true;
    Oud* preheader = mvcc_region().preheader;
    if (!preheader || !block || !is(l->base(), il::kind::kVar)) return true;
    for (Record* r : {l->first, l->second, l->third})
        if (!address_operand_fixed(r)) return true;
    return !accessed_before_loop(l, preheader);
}

bool MP_gen_movable(Gen* g, Oud* block, Scr* region) {
    if (!g || region != mvcc_region().region || !mvcc_region().preheader) return false;
    if (block == mvcc_region().preheader || !in_region(block, region)) return false;
    if (g->vector_length > 1 || (g->flags & kGenMpvTemporary)) return false;
    const bool every = MP_block_every_iteration(block);
    const bool p = MP_loop_allows_preex_run(region);
    switch (g->opcode) {
        case kLoad:
        case kConv: {
            if (!plain_result(g) || !sources_invariant(g)) return false;
            if (g->opcode == kLoad && !MP_mvcc_memory_invariant(g)) return false;
            if (g->opcode == kConv && source_may_fault(g) && !MP_mvcc_memory_invariant(g)) return false;
            if (every || MP_find_equal_hoisted(g)) return true;
            bool danger = false;
            for (int i = 2; i <= il::operand_count(g->opcode); ++i)
                if (MP_access_may_fault(block, g->operand(i), g->operand(i) ? g->operand(i)->type : -1)) danger = true;
            if (g->opcode == kConv) {
                const std::uint32_t safe = il::type_class::kInteger | il::type_class::kLogicalOrCharacter;
                Record* s = g->operand(2);
                if (!in_class(g->type, safe) || !s || !in_class(s->type, safe)) danger = true;
            }
            if (!danger) return true;
            return p && pre_execute(g, block);
        }
        case kMult: {
            if (!plain_result(g) || !sources_invariant(g)) return false;
            if (every || MP_find_equal_hoisted(g)) return true;
            return p && pre_execute(g, block);
        }
        case kDiv:
        case kMod: {
            if (!plain_result(g) || !sources_invariant(g)) return false;
            if (every || MP_find_equal_hoisted(g)) return true;
            Record* divisor = g->operand(3);
            if (positive_integer_constant(divisor)) return true;
            // An integer division by zero traps: never executed in advance.
            if (!in_class(g->type, il::type_class::kReal) || MP_division_guarded(block, divisor)) return false;
            return p && pre_execute(g, block);
        }
        case kSqrt: {
            if (!every && !p) return false;
            if (!plain_result(g) || !sources_invariant(g)) return false;
            return every || pre_execute(g, block);
        }
        default: return false;
    }
}

void MP_hoist_gen(Gen* g, Oud* block, Scr* region) {
    MvccRegion& m = mvcc_region();
    if (!g || region != m.region || !m.preheader) return;
    Record* result = g->operand(1);
    if (!result) return;
    const int n = il::operand_count(g->opcode);
    Record* value = nullptr;
    if (Gen* e = MP_find_equal_hoisted(g)) {
        value = e->operand(1);
    } else {
        GenTemplate t;
        t.opcode = g->opcode;
        t.type = g->type;
        t.flags = g->flags;
        for (int i = 2; i <= n && i <= il::kMaxOperands; ++i) t.operands[i - 1] = MP_mvcc_preheader_value(g->operand(i));
        value = MP_preheader_compute(t, result->type);
        if (!value) return;
        ++m.transformations;
    }
    MP_adjust_use_counts(g, -1);
    GenTemplate mv;
    mv.opcode = kMove;
    mv.type = static_cast<il::ValueTypeCode>(result->type);
    mv.operands[0] = result;
    mv.operands[1] = value;
    Gen* moved = MP_copy_gen_at(mv, g);
    MP_adjust_use_counts(moved, +1);
    MP_note_preheader_value_use(value, block);
    MP_drop_unread_moves(moved, block);
}

}  // namespace rzq::opt
