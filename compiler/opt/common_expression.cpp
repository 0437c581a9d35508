// Replacement of a common expression: the later gen G (block B) reuses the
// value of the earlier gen E (block A, B itself or a block dominating it).
// CMTO for ordinary expressions, CMTL for a load after a load or a store of
// the same place, CMTT for sine and cosine calls of one argument.

#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/pcon.h"
#include "opt/pred_walks.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kMove = 8;
constexpr int kConv = 43;
constexpr int kComplx = 44;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
bool var_or_prg(const Record* r) { return is(r, il::kind::kVar) || is(r, il::kind::kPrg); }

Bvd* bvd(Record* r) { return static_cast<Bvd*>(r); }

void set_bit(Record* v, int id) {
    if (v && id >= 0) bv_set(bvd(v), id);
}

// The id was overwritten between E and G (or may have been).
bool killed(const CmccQuery& q, int id) {
    return !q.kills || (q.kills->flags & bvd_flag::kUntracked) || bv_test(q.kills, 0) || bv_test(q.kills, id);
}

// The region summaries learn an id defined and read in block A.
void note_region(int id) {
    MpaWorkArea* w = work_area();
    auto* s = w ? static_cast<il::Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
    if (!is(s, il::kind::kScr)) return;
    set_bit(s->def, id);
    set_bit(s->ref, id);
}

// A new PRG for a value that crosses blocks or must survive a redefinition;
// null when no coordinate id is left.
Record* new_value_register(il::ValueTypeCode type, Oud* a) {
    CurrentUnit& u = current();
    if (u.bvgne_num >= u.bvmxn_num) return nullptr;
    Record* t = MP_new_prg(type);
    const int id = coordinate_id_of(t);
    if (id < 1) return nullptr;
    set_bit(a->def, id);
    set_bit(a->ref, id);
    set_bit(a->dbr, id);
    note_region(id);
    return t;
}

// G in B now reads the VAR or PRG r that A computed.
void note_use(Record* r, Oud* b, Oud* a) {
    if (!var_or_prg(r)) return;
    const int id = coordinate_id_of(r);
    if (id < 0) return;
    set_bit(b->ref, id);
    if (a == b) return;
    if (b->dbr) bv_reset(bvd(b->dbr), id);
    set_bit(a->box, id);
    for (Oud* x = b; x && x != a; x = x->idom) MP_mark_busy_in_preds(x, id);
}

Gen* next_gen(Gen* g) { return g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr; }

// The use count of a temporary, at least the slots of the block's gens that
// read it (the counts of gens made without them would stay too low).
void recount_uses(Record* r, Oud* b) {
    if (!is(r, il::kind::kStd)) return;
    auto* s = static_cast<il::Std*>(r);
    const int found = MP_replace_operand_uses(r, r, static_cast<Gen*>(b->begin), b->end, 0).found;
    if (s->use_count < found) s->use_count = static_cast<std::int16_t>(found);
}

// Whether a gen of MPV's temporaries after `from` in the block reads r.
bool read_by_mpv_gen(Record* r, Gen* from, Oud* b, const CmccQuery& q) {
    if (!q.mpv_gens || !is(r, il::kind::kStd)) return false;
    for (Gen* g = next_gen(from); g && g != b->end; g = next_gen(g))
        if ((g->flags & kGenMpvTemporary) && MP_replace_operand_uses(r, r, g, g, 0).found) return true;
    return false;
}

// Whether G and E may take part: neither is MPV's, and G's temporary
// result feeds no gen of MPV's.
bool mpv_owned(Gen* g, Gen* e, Oud* b, const CmccQuery& q) {
    return (g->flags & kGenMpvTemporary) || (e->flags & kGenMpvTemporary) || read_by_mpv_gen(g->operand(1), g, b, q);
}

// Rewrites G as a MOVE of `value` into its result.
Gen* become_move(Gen* g, Record* value, il::ValueTypeCode type) {
    MP_adjust_use_counts(g, -1);
    GenTemplate t;
    t.opcode = kMove;
    t.type = type;
    t.operands[0] = g->operand(1);
    t.operands[1] = value;
    Gen* m = MP_copy_gen_at(t, g);
    MP_adjust_use_counts(m, +1);
    return m;
}

// E writes a new PRG; a MOVE after E copies it into E's old result.
Record* split_result(Gen* e, Oud* a) {
    Record* r = e->operand(1);
    Record* t = new_value_register(r->type, a);
    if (!t) return nullptr;
    e->operand(1) = t;
    Gen* m = MP_make_gen_from_template(kMove, r->type, r, t, nullptr, e, kAfter);
    MP_adjust_use_counts(m, +1);
    return t;
}

// A MOVE into a temporary: its source takes the temporary's place in the
// later gens of the block, up to a redefinition of the source; the MOVE goes
// when nothing reads the temporary any more. Answers the gen the walk
// continues from. `mpv_checked`: the caller found no gen of MPV's after M
// reading M's result.
Gen* forward_move(Gen* m, Oud* b, const CmccQuery& q, bool mpv_checked = false) {
    Record* x = m->operand(1);
    Record* y = m->operand(2);
    if (b != q.counted) recount_uses(y, b);
    if (m->opcode != kMove || !is(x, il::kind::kStd) || !y || x->type != y->type || x == y) return m;
    if (!mpv_checked && read_by_mpv_gen(x, m, b, q)) return m;
    int id = -1;
    if (var_or_prg(y)) {
        id = coordinate_id_of(y);
        if (id < 1) return m;
    } else if (!is(y, il::kind::kStd) && !is(y, il::kind::kCnt)) {
        return m;
    }
    // The count of y is now at least its reads in the block; each read of x
    // the walk gives y keeps it so unless the slot is one no count follows.
    auto* ys = is(y, il::kind::kStd) ? static_cast<il::Std*>(y) : nullptr;
    const int counted_before = ys ? ys->use_count : 0;
    int given = 0;
    ScratchCell* saved = scratch_cursor();
    Bvd* d = borrow_scratch_bvd();
    for (Gen* g = next_gen(m); g && g != b->end; g = next_gen(g)) {
        if (MP_is_pseudo_gen(g)) continue;
        bool last = false;
        if (id >= 0) {
            clear_bvd(d, current().glgbit_length);
            MP_dflow_gen(g, d, nullptr, nullptr);
            if ((d->flags & bvd_flag::kUntracked) || bv_test(d, id) || bv_test(d, 0)) {
                if (il::operand_count(g->opcode) >= 1 && g->operand(1) == y) last = true;
                else break;
            }
        }
        given += MP_replace_operand_uses(x, y, g, g, 0).replaced;
        if (last || static_cast<il::Std*>(x)->use_count <= 0) break;
    }
    restore_scratch_cursor(saved);
    if (ys && ys->use_count - counted_before != given) recount_uses(y, b);
    Gen* after = next_gen(m);
    if (after && static_cast<il::Std*>(x)->use_count <= 0 &&
        MP_replace_operand_uses(x, x, after, b->end, 0).found == 0) {
        Gen* before = nullptr;
        // Deleting the MOVE takes one read of y with its count, if any.
        MP_delete_gen(m, &before, 1);
        return before;
    }
    return m;
}

bool is_sine(std::uint32_t n) { return n == helper::kSin4 || n == helper::kSin8; }
bool is_cosine(std::uint32_t n) { return n == helper::kCos4 || n == helper::kCos8; }
bool is_combined(std::uint32_t n) { return n == helper::kSinCos4 || n == helper::kSinCos8; }
std::uint32_t routine_of(Gen* g) { return static_cast<il::Ind*>(g->operand(2))->key; }

}  // namespace

bool MP_block_has_mpv_gens(Oud* b) {
    for (Gen* g = b->begin ? next_gen(b->begin_marker()) : nullptr; g && g != b->end; g = next_gen(g))
        if (g->flags & kGenMpvTemporary) return true;
    return false;
}

il::Ind* MP_find_or_make_sine_cosine_routine(std::uint32_t number, il::ValueTypeCode type) {
    il::Ind* ind = il::find_or_add_ind(number);
    ind->type = type;
    return ind;
}

Gen* MP_cmto(Gen* g, Oud* b, Gen* e, Oud* a, CmccQuery& q) {
    MP_pass_tag() = "CMTO";
    if (mpv_owned(g, e, b, q)) return g;
    Record* r = e->operand(1);
    bool split = false;
    if (var_or_prg(r)) {
        const int id = coordinate_id_of(r);
        split = id <= 0 || killed(q, id);
    } else if (is(r, il::kind::kStd)) {
        // A temporary lives in its block: another block reads a PRG instead.
        split = a != b;
    } else {
        return g;
    }
    if (e->opcode == kComplx) return g;
    if (split) {
        r = split_result(e, a);
        if (!r) return g;
    }
    if (e->opcode == 5 || e->opcode == 7) e->flags |= g->flags & kGenCseMark;
    Gen* m = become_move(g, r, r->type);
    note_use(r, b, a);
    return forward_move(m, b, q, true);
}

Gen* MP_cmtl(Gen* g, Oud* b, Gen* e, Oud* a, CmccQuery& q) {
    if (e->opcode == 1) return MP_cmto(g, b, e, a, q);
    MP_pass_tag() = "CMTL";
    if (mpv_owned(g, e, b, q)) return g;
    Record* v = e->operand(2);
    Record* result = g->operand(1);
    const il::ValueTypeCode t = result->type;
    const bool small = t == il::type::kI1 || t == il::type::kI2 || t == il::type::kU1 || t == il::type::kU2;
    if (!v || (v->type != t && !small)) return g;
    // A floating value in a register is wider than the value the store rounds.
    if (il::type_in_class(t, il::type_class::kReal) || il::type_in_class(t, il::type_class::kComplex)) return g;
    bool copy = false;
    if (var_or_prg(v)) {
        const int id = coordinate_id_of(v);
        copy = id <= 0 || killed(q, id);
    } else if (is(v, il::kind::kStd)) {
        copy = a != b;
    } else if (!is(v, il::kind::kCnt)) {
        return g;
    }
    if (copy) {
        Record* holder = a == b ? static_cast<Record*>(il::new_std(v->type)) : new_value_register(v->type, a);
        if (!holder) return g;
        Gen* m = MP_make_gen_from_template(kMove, v->type, holder, v, nullptr, e, kBefore);
        MP_adjust_use_counts(m, +1);
        MP_store_operand(e->operand(2), holder);
        v = holder;
    }
    Gen* worked;
    if (small && v->type != t) {
        worked = MP_make_gen_from_template(kConv, t, result, v, il::type_descriptor(t), g, kBefore);
        MP_adjust_use_counts(worked, +1);
        MP_gen_to_cont(g);
        if (is(result, il::kind::kStd)) result->link = worked;
    } else {
        worked = become_move(g, v, t);
    }
    note_use(v, b, a);
    return forward_move(worked, b, q, true);
}

Gen* MP_cmtt(Gen* g, Oud* b, Gen* e, Oud* a, CmccQuery& q) {
    MP_pass_tag() = "CMTT";
    if (mpv_owned(g, e, b, q)) return g;
    const std::uint32_t ng = routine_of(g);
    const std::uint32_t ne = routine_of(e);
    if (ng == ne) return MP_cmto(g, b, e, a, q);
    if (a != b) return g;
    if (is_combined(ne) && (is_sine(ng) || is_cosine(ng))) {
        Record* pair = e->operand(1);
        if (!is(pair, il::kind::kCtd)) return g;
        auto* c = static_cast<il::Ctd*>(pair);
        if (!is(c->first, il::kind::kStd) || !is(c->second, il::kind::kStd)) return g;
        return forward_move(become_move(g, is_sine(ng) ? c->first : c->second, g->type), b, q, true);
    }
    if (is_combined(ng)) return g;
    if (!((is_sine(ne) && is_cosine(ng)) || (is_cosine(ne) && is_sine(ng)))) return g;
    const bool single = ne == helper::kSin4 || ne == helper::kCos4;
    if (single != (ng == helper::kSin4 || ng == helper::kCos4)) return g;
    const il::ValueTypeCode pair_type = single ? il::type::kC8 : il::type::kC16;
    const il::ValueTypeCode part_type = e->type;
    Record* e_old = e->operand(1);
    Record* g_old = g->operand(1);
    if (!e_old || !g_old) return g;
    il::Std* sine = il::new_std(part_type);
    il::Std* cosine = il::new_std(part_type);
    il::Ctd* pair = il::new_ctd(pair_type, sine, cosine);
    Record* e_part = is_sine(ne) ? sine : cosine;
    Record* g_part = is_sine(ne) ? cosine : sine;
    e->operand(2) = MP_find_or_make_sine_cosine_routine(single ? helper::kSinCos4 : helper::kSinCos8, pair_type);
    e->type = pair_type;
    e->operand(1) = pair;
    pair->link = e;
    sine->link = e;
    cosine->link = e;
    Gen* m = MP_make_gen_from_template(kMove, part_type, e_old, e_part, nullptr, e, kAfter);
    MP_adjust_use_counts(m, +1);
    Gen* moved = become_move(g, g_part, part_type);
    forward_move(m, a, q);
    return forward_move(moved, b, q, true);
}

}  // namespace rzq::opt
