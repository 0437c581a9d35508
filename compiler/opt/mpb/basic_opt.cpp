// Basic Opt of MPB: move propagation, per-opcode folding and the removal of
// gens whose results nobody reads.
#include <cstdint>

#include "back/constant_slots.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr std::uint32_t kBlockSkip = 0x20;
constexpr std::uint32_t kBlockChanged = 0x04;

bool is_temp(const Record* r) { return r && r->kind == mkind::kTemp; }
il::Std* temp(Record* r) { return static_cast<il::Std*>(r); }
Cnt* cnt(Record* r) { return is_constant(r) ? static_cast<Cnt*>(r) : nullptr; }

bool integer_type(int t) { return t >= il::type::kI1 && t <= il::type::kU8; }
int type_bits(int t) { return 8 * il::type_property_table[t].size; }

// The value of an integer constant, sign- or zero-extended by its type.
__int128 value_of(const Cnt* c) {
    int t = c->type;
    int bits = type_bits(t);
    std::uint64_t raw = bits == 64 ? c->word_pair() : c->word(0);
    if (bits < 64) raw &= (std::uint64_t{1} << bits) - 1;
    if (il::is_integer_type(t) && bits < 64 && (raw >> (bits - 1)) & 1) return static_cast<__int128>(raw) - (static_cast<__int128>(1) << bits);
    if (il::is_integer_type(t) && bits == 64) return static_cast<std::int64_t>(raw);
    return raw;
}

Cnt* constant_of(int t, __int128 v) {
    auto u = static_cast<std::uint64_t>(v);
    Cnt* c = il::make_il_constant(static_cast<il::ValueTypeCode>(t), type_bits(t) == 64 ? static_cast<std::uint32_t>(u >> 32) : 0,
                                  static_cast<std::uint32_t>(u));
    back::allocate_constant_slot(c);
    return c;
}

bool fits(int t, __int128 v) {
    int bits = type_bits(t);
    if (il::is_integer_type(t)) {
        __int128 lo = -(static_cast<__int128>(1) << (bits - 1));
        return v >= lo && v < -lo;
    }
    return v >= 0 && v < (static_cast<__int128>(1) << bits);
}

// Folds two integer constants in the gen's type; null when it cannot.
Cnt* fold(int code, int t, Cnt* a, Cnt* b) {
    if (!integer_type(t) || !integer_type(a->type) || (b && !integer_type(b->type))) return nullptr;
    __int128 x = value_of(a), y = b ? value_of(b) : 0, r = 0;
    const int bits = type_bits(t);
    const __int128 mask = (static_cast<__int128>(1) << bits) - 1;
    auto wrap = [&](__int128 v) {
        v &= mask;
        if (il::is_integer_type(t) && (v >> (bits - 1)) & 1) v -= static_cast<__int128>(1) << bits;
        return v;
    };
    switch (code) {
        case 5: r = x + y; break;
        case 6: r = x - y; break;
        case 7: r = x * y; break;
        case 8:
            if (y == 0 || (il::is_integer_type(t) && y == -1 && x == -(static_cast<__int128>(1) << (bits - 1)))) return nullptr;
            r = x / y;
            break;
        case 4: return constant_of(t, wrap(~x));
        case 11: return constant_of(t, wrap(x | y));
        case 12: return constant_of(t, wrap(x & y));
        case 13: return constant_of(t, wrap(x ^ y));
        case 21: case 22: case 23:
            if (y < 0 || y >= bits) return nullptr;
            if (code == 22) return constant_of(t, wrap(x << static_cast<int>(y)));
            if (code == 23) return constant_of(t, wrap((x & mask) >> static_cast<int>(y)));
            return constant_of(t, wrap(wrap(x) >> static_cast<int>(y)));
        default: return nullptr;
    }
    if (!fits(t, r)) return nullptr;
    return constant_of(t, r);
}

bool int_constant_is(Record* r, __int128 v) {
    return is_constant(r) && integer_type(r->type) && value_of(cnt(r)) == v;
}
bool all_ones(Record* r) {
    if (!is_constant(r) || !integer_type(r->type)) return false;
    __int128 v = value_of(cnt(r));
    return il::is_integer_type(r->type) ? v == -1 : v == (static_cast<__int128>(1) << type_bits(r->type)) - 1;
}

// The narrowing permission table: row the wider type, column the narrower.
bool narrowing_allows(int wide, int narrow) {
    static const std::uint16_t rows[9] = {0, 0x002, 0x026, 0x06e, 0x010, 0x020, 0x060, 0x0e8, 0x100};
    if (wide < 1 || wide > 8 || narrow < 1 || narrow > 8) return false;
    return (rows[wide] >> narrow) & 1;
}

bool constant_may_stand(int opcode, int slot) {
    if (opcode == mop::kStore) return slot == 2;
    return (opcode >= mop::kBltucc && opcode <= mop::kBnecc) || (opcode >= mop::kMove && opcode <= mop::kDiv) ||
           opcode == mop::kSll || opcode == mop::kSrl || opcode == mop::kSra ||
           (opcode >= mop::kAnd && opcode <= mop::kNot) || opcode == mop::kCmp || opcode == mop::kPush;
}

bool is_marker(int opcode) { return opcode >= mop::kSid && opcode <= mop::kCont; }

bool result_is_pair(Gen* g) { return g->operand(1) && g->operand(1)->kind == mkind::kPair; }

bool is_call(const Gen* g) { return g->opcode == mop::kCall || g->opcode == mop::kVcallpe; }

// Replaces the temporary P by Q in one storage reference; false when refused.
bool replace_in_reference(il::Lgs* l, il::Std* p, Record* q, int& replaced) {
    if (l->second == p) {
        if (is_constant(q) || (q && q->kind == mkind::kAddrConstant) || (l->mode & 0x0c)) return false;
        l->second = q;
        ++replaced;
    }
    if (l->first == p) {
        if (is_constant(q)) {
            __int128 v = value_of(cnt(q)) * (1 << (l->mode & 3)) + l->displacement;
            if (!integer_type(q->type) || v < INT32_MIN || v > INT32_MAX) return false;
            l->displacement = static_cast<std::int32_t>(v);
            l->first = nullptr;
        } else {
            l->first = q;
        }
        ++replaced;
    }
    if (l->third == p && (l->mode & 0x02)) {
        if (is_constant(q) || (l->mode & 0x10)) return false;
        l->third = q;
        ++replaced;
    }
    return true;
}

void gain_use(Record* q, int n) {
    if (is_temp(q)) temp(q)->use_count = static_cast<std::int16_t>(temp(q)->use_count + n);
}

}  // namespace

int MPB_forward_substitute(Oud* block, Gen* move, Record* pr, Record* q) {
    if (pr == q) return 2;
    il::Std* p = temp(pr);
    if (p->flags2 & kTempFixed) return 0;
    const bool register_ok = q && q->kind == mkind::kRegister && coordinate_id_of(q) > 0;
    // A COMMON or EQUIVALENCE variable may change through another name.
    if (!register_ok) {
        if (!q || q->kind == mkind::kAddrConstant || (is_constant(q) && !fits_signed_imm32(cnt(q))) ||
            (q->kind == il::kind::kVar &&
             (coordinate_id_of(q) <= 0 || common_member(static_cast<il::Var*>(q)) ||
              equivalence_member(static_cast<il::Var*>(q)))))
            return 0;
    }
    for (Gen* g = MPB_next_real_gen(move); g && g != block->end; g = as_gen(g->link)) {
        if (is_marker(g->opcode)) continue;
        if (g->opcode == mop::kReturn) {
            Record* v = g->operand(1);
            if (v == p || (v && v->kind == mkind::kPair &&
                           (static_cast<il::Ctd*>(v)->first == p || static_cast<il::Ctd*>(v)->second == p)))
                return 0;
            continue;
        }
        int n = il::operand_count(g->opcode);
        // Push reads its one operand; other gens of one slot have no source.
        const bool source_first = mpb_first_operand_is_source(g->opcode);
        if (n < 2 && !source_first) continue;
        if (!source_first && g->operand(1) == q && q->kind == mkind::kRegister) break;
        const bool reference_result = g->operand(1) && il::is_lgs_kind(g->operand(1)->kind);
        for (int i = (source_first || reference_result) ? 1 : 2; i <= n; ++i) {
            Record*& r = g->operand(i);
            if (!r) continue;
            int replaced = 0;
            if (r == p) {
                if (is_constant(q)) {
                    if (!constant_may_stand(g->opcode, i)) continue;
                    if (i == 2 && (result_is_pair(g) || g->type == il::type::kCc || g->type == il::type::kCcr ||
                                   g->opcode == mop::kAddwc || g->opcode == mop::kSubwb))
                        continue;
                }
                r = q;
                replaced = 1;
            } else if (il::is_lgs_kind(r->kind)) {
                replace_in_reference(static_cast<il::Lgs*>(r), p, q, replaced);
            }
            if (!replaced) continue;
            gain_use(q, replaced);
            p->use_count = static_cast<std::int16_t>(p->use_count - replaced);
            if (p->use_count <= 0) return 2;
        }
    }
    return p->use_count <= 0 ? 2 : 0;
}

int MPA2_check_replace(Oud*, Gen*, Record*, Record*) {
    // Register variables keep their moves until the legality walk is built.
    return 1;
}

namespace {

// Turns the gen into a move of `value` and propagates it; true when the gen went.
bool become_move(Oud* block, Gen* g, Record* value) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (r && il::is_lgs_kind(r->kind)) {
            gain_use(static_cast<il::Lgs*>(r)->first, -1);
            gain_use(static_cast<il::Lgs*>(r)->second, -1);
        } else {
            gain_use(r, -1);
        }
    }
    g->opcode = mop::kMove;
    g->operand(2) = value;
    Record* result = g->operand(1);
    gain_use(value, 1);
    if (is_temp(result) && MPB_forward_substitute(block, g, result, value) == 2) {
        gain_use(value, -1);
        il::unlink_gen(g);
        return true;
    }
    return false;
}

bool swap_constant_first(Gen* g) {
    if (is_constant(g->operand(2)) && is_register_or_temp(g->operand(3))) {
        std::swap(g->operand(2), g->operand(3));
        return true;
    }
    return false;
}

void constant_first_into_register(Gen* g) {
    Record* a = g->operand(2);
    if (!is_constant(a) || int_constant_is(a, 0) || !is_register_or_temp(g->operand(3))) return;
    Gen* prev = gen_previous(g);
    if (prev && prev->opcode == mop::kMove && prev->operand(2) == a && is_register_or_temp(prev->operand(1))) {
        g->operand(2) = prev->operand(1);
        gain_use(prev->operand(1), 1);
    } else {
        g->operand(2) = MPB_load_into_temp(g, a);
    }
}

// -1, 0, +1 of a compare against the branch decision table.
bool branch_taken(int opcode, int c) {
    switch (opcode) {
        case 656: case 672: return c < 0;          // bltucc, bltcc
        case 657: case 673: return c <= 0;         // bleucc, blecc
        case 674: return c == 0;                   // beqcc
        case 658: case 675: return c >= 0;         // bgeucc, bgecc
        case 659: case 676: return c > 0;          // bgtucc, bgtcc
        case 677: return c != 0;                   // bnecc
        default: return false;
    }
}

bool fold_branch(Oud* block, Gen* g) {
    Record* cond = g->operand(2);
    if (!is_constant(cond) || il::type_in_class(cond->type, il::type_class::kReal) || !integer_type(cond->type))
        return false;
    mpb_rebuild_request() = true;
    auto* target = static_cast<Oud*>(g->operand(1));
    __int128 v = value_of(cnt(cond));
    int c = v < 0 ? -1 : v > 0 ? 1 : 0;
    if (branch_taken(g->opcode, c)) {
        g->opcode = mop::kGoto;
        for (Gen* n = as_gen(g->link); n && n != block->end; n = as_gen(n->link)) {
            if (n->opcode != mop::kGoto) continue;
            auto* other = static_cast<Oud*>(n->operand(1));
            il::unlink_gen(n);
            if (other && other != target && other->kind == il::kind::kOud) MP_remove_edge(block, other);
            break;
        }
        return false;
    }
    if (target && target->kind == il::kind::kOud && target != next_block(block)) MP_remove_edge(block, target);
    il::unlink_gen(g);
    return true;
}

// Whether a compare's condition may become a constant: a temporary (a
// register's flags may be read in later blocks) that only conditional
// branches read, the only gens that can take a folded condition.
bool condition_may_fold(Oud* block, Gen* compare) {
    Record* cc = compare->operand(1);
    if (!is_temp(cc)) return false;
    for (Gen* n = as_gen(compare->link); n && n != block->end; n = as_gen(n->link)) {
        if (is_marker(n->opcode)) continue;
        const bool branch = n->opcode >= mop::kBltucc && n->opcode <= mop::kBnecc;
        for (int i = 1; i <= il::operand_count(n->opcode); ++i)
            if (n->operand(i) == cc && !(branch && i == 2)) return false;
    }
    return true;
}

bool same_reference(Record* a, Record* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != b->kind || !il::is_lgs_kind(a->kind)) return false;
    auto* x = static_cast<il::Lgs*>(a);
    auto* y = static_cast<il::Lgs*>(b);
    return x->link == y->link && x->first == y->first && x->second == y->second && x->third == y->third &&
           x->displacement == y->displacement && x->mode == y->mode && x->type == y->type;
}

bool forward_store(Oud* block, Gen* store) {
    Gen* load = MPB_next_real_gen(store);
    Record* value = store->operand(2);
    if (!load || load->opcode != mop::kLoad || !value || !same_reference(store->operand(1), load->operand(2)))
        return false;
    const int vt = value->type, st = store->type, lt = load->type;
    if (il::type_in_class(vt, 0x208)) return false;
    bool ok = (integer_type(vt) && integer_type(st) && integer_type(lt) && narrowing_allows(st, vt) &&
               narrowing_allows(lt, st));
    if (!ok) return false;
    become_move(block, load, value);
    return false;
}

// With "t": a REAL(4) copied from memory to memory through a temporary
// moves as INTEGER(4) (no floating register on the way).
bool copy_as_integer(Gen* load) {
    if (!mpb_switches().real4_as_int4) return false;
    Record* value = load->operand(1);
    Record* source = load->operand(2);
    Gen* store = MPB_next_real_gen(load);
    if (!store || store->opcode != mop::kStore || store->operand(2) != value || !is_temp(value) ||
        temp(value)->use_count != 1 || value->type != il::type::kR4)
        return false;
    Record* target = store->operand(1);
    if (!source || !target || !il::is_lgs_kind(source->kind) || !il::is_lgs_kind(target->kind)) return false;
    for (Record* r : {value, source, target}) r->type = il::type::kI4;
    load->type = il::type::kI4;
    store->type = il::type::kI4;
    return false;
}

}  // namespace

bool MPB_fold_gen(Gen* g, Oud* block) {
    if (mpb_passes_over(g->opcode)) return false;
    const int handler = mpb_attribute(g->opcode, mpb_col::kFold);
    if (!handler) return false;
    // A register-pair result (a low half whose carry or borrow the high half
    // reads, a widening product) is never replaced by a move of one value.
    if (result_is_pair(g) && handler <= 11) return false;
    Record* a = il::operand_count(g->opcode) >= 2 ? g->operand(2) : nullptr;
    Record* b = il::operand_count(g->opcode) >= 3 ? g->operand(3) : nullptr;
    const int t = g->type;
    Record* value = nullptr;
    auto both = [&] { return is_constant(a) && is_constant(b); };
    switch (handler) {
        case 1:
            if (both()) value = fold(5, t, cnt(a), cnt(b));
            else if (int_constant_is(a, 0)) value = b;
            else if (!swap_constant_first(g) && int_constant_is(b, 0)) value = a;
            break;
        case 2:
            if (both()) value = fold(6, t, cnt(a), cnt(b));
            else constant_first_into_register(g);
            break;
        case 3:
            if (both()) value = fold(7, t, cnt(a), cnt(b));
            else if (int_constant_is(a, 1)) value = b;
            else if (int_constant_is(b, 1)) value = a;
            else if (int_constant_is(a, 0) || int_constant_is(b, 0)) value = constant_of(a->type, 0);
            else swap_constant_first(g);
            break;
        case 4:
            if (both()) value = fold(8, t, cnt(a), cnt(b));
            else if (int_constant_is(b, 1)) value = a;
            break;
        case 5: case 6: case 7:
            if (both()) value = fold(handler == 5 ? 22 : handler == 6 ? 23 : 21, t, cnt(a), cnt(b));
            else if (int_constant_is(b, 0)) value = a;
            else constant_first_into_register(g);
            break;
        case 8:
            if (both()) value = fold(12, t, cnt(a), cnt(b));
            else if (is_constant(b) && b->type >= il::type::kI1 && b->type <= il::type::kI4 && int_constant_is(b, 0)) value = b;
            else if (is_constant(b) && b->type >= il::type::kI1 && b->type <= il::type::kI4 && all_ones(b)) value = a;
            else swap_constant_first(g);
            break;
        case 9:
            if (both()) value = fold(11, t, cnt(a), cnt(b));
            else if (int_constant_is(b, 0)) value = a;
            else if (int_constant_is(a, 0)) value = b;
            else if (all_ones(b)) value = b;
            else if (all_ones(a)) value = a;
            break;
        case 10:
            if (both()) value = fold(13, t, cnt(a), cnt(b));
            else swap_constant_first(g);
            break;
        case 11:
            if (is_constant(a)) value = fold(4, t, cnt(a), nullptr);
            break;
        case 12: {
            Record* r = g->operand(1);
            // Real, complex and logical or character compares are not folded.
            if (il::type_in_class(t, 0x308) || (r && r->kind == mkind::kRegister && coordinate_id_of(r) < 0)) break;
            if (!condition_may_fold(block, g)) break;
            if (both() && integer_type(a->type) && integer_type(b->type)) {
                __int128 x = value_of(cnt(a)), y = value_of(cnt(b));
                value = constant_of(il::type::kI4, x == y ? 0 : x < y ? -1 : 1);
            } else if (a && a == b) {
                value = constant_of(il::type::kI4, 0);
            }
            break;
        }
        case 13: return fold_branch(block, g);
        case 14:
            if (g->operand(1) == next_block(block)) {
                il::unlink_gen(g);
                return true;
            }
            return false;
        case 15: return forward_store(block, g);
        case 16: return copy_as_integer(g);
        default: return false;
    }
    if (!value) return false;
    return become_move(block, g, value);
}

namespace {

void propagate_block(Oud* b) {
    for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
    for (Gen* g = as_gen(b->begin ? b->begin->link : nullptr); g && g != b->end;) {
        Gen* next = as_gen(g->link);
        if (MPB_fold_gen(g, b)) {
            g = next;
            continue;
        }
        next = as_gen(g->link);
        if (g->opcode != mop::kMove && !(g->opcode == mop::kTrans && is_constant(g->operand(2)))) {
            g = next;
            continue;
        }
        Record* p = g->operand(1);
        Record* q = g->operand(2);
        if (p == q) {
            il::unlink_gen(g);
            g = next;
            continue;
        }
        if (is_temp(q)) {
            Gen* d = temp(q)->definition();
            if (d && (result_is_pair(d) || is_call(d))) {
                g = next;
                continue;
            }
        }
        int result = 0;
        if (is_temp(p)) result = MPB_forward_substitute(b, g, p, q);
        else if (p && p->kind == mkind::kRegister) result = MPA2_check_replace(b, g, p, q);
        if (result == 2) {
            il::unlink_gen(g);
            g = next;
            continue;
        }
        if (is_temp(q) && temp(q)->use_count == 1 && p && (is_temp(p) || p->kind == mkind::kRegister)) {
            Gen* d = temp(q)->definition();
            if (d && d == gen_previous(g) && d->operand(1) == q && !is_eight_byte_integer(q->type)) {
                d->operand(1) = p;
                if (is_temp(p)) temp(p)->link = d;
                il::unlink_gen(g);
            }
        }
        g = next;
    }
}

bool volatile_access(Gen* g) {
    Record* r = g->opcode == mop::kLoad ? g->operand(2) : g->opcode == mop::kStore ? g->operand(1) : nullptr;
    return r && r->kind == il::kind::kBxd && (static_cast<il::Lgs*>(r)->mode & 0x01);
}

void give_up_uses(Gen* g, Gen** queue, int& queued) {
    auto drop = [&](Record* r) {
        if (!is_temp(r)) return;
        il::Std* t = temp(r);
        if (t->use_count > 0) --t->use_count;
        Gen* d = t->definition();
        if (d && t->use_count == 0 && queued < 64) {
            for (int i = 0; i < queued; ++i)
                if (queue[i] == d) return;
            queue[queued++] = d;
        }
    };
    int n = il::operand_count(g->opcode);
    for (int i = 2; i <= n; ++i) {
        Record* r = g->operand(i);
        if (!r) continue;
        if (il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            drop(l->first);
            drop(l->second);
        } else {
            drop(r);
        }
    }
}

bool removable(Gen* g) { return !is_call(g) && !volatile_access(g); }

}  // namespace

bool MPB_gen_is_dead(Gen* g, Oud* block) {
    if (il::operand_count(g->opcode) < 1) return false;
    Record* r = g->operand(1);
    if (!r) return false;
    if (is_temp(r)) return temp(r)->use_count == 0;
    if (r->kind == mkind::kPair) {
        // A pair keeps no count of its own here: kept.
        return false;
    }
    if (r->kind != mkind::kRegister && r->kind != il::kind::kVar) return false;
    int id = coordinate_id_of(r);
    if (id < 0) return false;
    auto* box = static_cast<Bvd*>(block->box);
    const bool live_out = !box || bv_test(box, id);
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    Bvd* ref = borrow_scratch_bvd();
    bool dead = !live_out;
    for (Gen* n = as_gen(g->link); n && n != block->end; n = as_gen(n->link)) {
        if (n->opcode == mop::kSid) continue;
        clear_bvd(def, current().glgbit_length);
        clear_bvd(ref, current().glgbit_length);
        MP_dflow_gen(n, def, ref, nullptr);
        if (bv_test(ref, id)) {
            dead = false;
            break;
        }
        if (bv_test(def, id) && il::operand_count(n->opcode) >= 1 && n->operand(1) == r) {
            dead = true;
            break;
        }
    }
    restore_scratch_cursor(saved);
    return dead;
}

void MPB_remove_dead_gen(Gen* g, Oud*) {
    Gen* queue[64];
    int queued = 0;
    if (!removable(g)) return;
    give_up_uses(g, queue, queued);
    il::unlink_gen(g);
    for (int i = 0; i < queued; ++i) {
        Gen* q = queue[i];
        Record* r = il::operand_count(q->opcode) >= 1 ? q->operand(1) : nullptr;
        if (!is_temp(r) || temp(r)->use_count != 0 || !removable(q) || !mpb_attribute(q->opcode, mpb_col::kDead))
            continue;
        give_up_uses(q, queue, queued);
        il::unlink_gen(q);
    }
}

namespace {

void simplify_block(Oud* b) {
    for (Gen* g = as_gen(b->begin ? b->begin->link : nullptr); g && g != b->end;) {
        Gen* next = as_gen(g->link);
        if (!mpb_passes_over(g->opcode) && mpb_attribute(g->opcode, mpb_col::kDead) && MPB_gen_is_dead(g, b)) {
            // The removal may take gens before `next` only; `next` stays linked
            // unless it fed `g`, which a later gen cannot.
            MPB_remove_dead_gen(g, b);
        }
        g = next;
    }
}

}  // namespace

void MPB_region_simplify(il::Scr* region) {
    if (mpb_switches().off[4]) return;
    // Counts are taken afresh: a stale count would remove a gen still read.
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
        simplify_block(b);
    }
}

void MPB_final_simplify(il::Pud* unit) {
    if (mpb_switches().off[4]) return;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!(b->flags & kBlockChanged)) continue;
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
        simplify_block(b);
    }
}

void MPB_propagate_moves(il::Scr* region) {
    if (mpb_switches().off[7]) return;
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        if (!(b->flags & kBlockSkip)) propagate_block(b);
}

void MPB_fold_region(il::Scr* region) {
    if (mpb_switches().off[2]) return;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = as_gen(b->begin ? b->begin->link : nullptr); g && g != b->end;) {
            Gen* next = as_gen(g->link);
            if (!is_marker(g->opcode) && g->opcode != mop::kReturn) MPB_fold_gen(g, b);
            g = next;
        }
    }
}

void MPB_basic_opt(il::Scr* region) {
    if (!mpb_switches().off[8]) MPB_per_gen_rewrite(region);
    MPB_region_simplify(region);
    MPB_propagate_moves(region);
    MPB_fold_region(region);
    if (mpa_switches().mpa_sysdbg_mask & 0x40) MP_sysdbg_dump_scr(current_pud(), region, "Basic Opt");
}

}  // namespace rzq::opt
