// The per-gen rewriting of Basic Opt: short gen sequences of the
// machine-level IL replaced by shorter ones.
#include <cstdint>
#include <vector>

#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/unit_state.h"
#include "opt/mpb/mpb_late_util.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using namespace mpb_late;

namespace {

bool single_use_temp(Record* r) { return is_temp(r) && temp(r)->use_count == 1; }

// sll t, x, a followed by sll u, t, b: one shift by a + b when that stays
// below the width; a longer shift is left as it is.
bool fold_shift_pair(Gen* first) {
    Gen* second = MPB_next_real_gen(first);
    if (!second || second->opcode != first->opcode || first->type != il::type::kI4 ||
        second->type != il::type::kI4)
        return false;
    Record* t = first->operand(1);
    if (!single_use_temp(t) || second->operand(2) != t || second->operand(3) == t) return false;
    std::int64_t a = 0, b = 0;
    if (!small_int_value(first->operand(3), a) || !small_int_value(second->operand(3), b)) return false;
    if (a < 0 || a > 31 || b < 0 || b > 31 || a + b >= 32) return false;
    second->operand(2) = first->operand(2);
    second->operand(3) = i4_constant(static_cast<std::int32_t>(a + b));
    temp(t)->use_count = 0;
    MPB_make_cont(first);
    return true;
}

// t = a - b; u = t + b (or the mirror): u = a + 0 (or a - 0), which folding
// makes a move.
bool fold_inverse_pair(Gen* first, int inverse) {
    Record* t = first->operand(1);
    if (!single_use_temp(t) || !four_byte_integer(t->type)) return false;
    Gen* next = MPB_next_real_gen(first);
    if (!next || next->opcode != inverse || next->operand(2) != t) return false;
    Record* b = first->operand(3);
    if (!b || b == t || !(next->operand(3) == b || (is_constant(b) && MP_same_operand(next->operand(3), b))))
        return false;
    if (first->operand(2) == t) return false;
    std::int64_t unused = 0;
    if (is_constant(b) && !small_int_value(b, unused)) return false;
    next->operand(2) = first->operand(2);
    next->operand(3) = i4_constant(0);
    drop_use(b);  // the second gen's use
    drop_use(b);  // the first gen's, which becomes cont
    temp(t)->use_count = 0;
    MPB_make_cont(first);
    return true;
}

bool reference_uses(il::Lgs* l, Record* r) { return r && (l->link == r || l->first == r || l->second == r || l->third == r); }

// A second load of the same place and type right after a load reads the
// first load's result.
bool reuse_repeated_load(Gen* first) {
    Gen* next = MPB_next_real_gen(first);
    Record* ref = first->operand(2);
    Record* r = first->operand(1);
    if (!next || next->opcode != mop::kLoad || !ref || !il::is_lgs_kind(ref->kind) || !r) return false;
    if (volatile_reference(ref) || volatile_reference(next->operand(2))) return false;
    if (next->type != first->type || !next->operand(1) || next->operand(1)->type != r->type) return false;
    if (!MP_same_operand(ref, next->operand(2))) return false;
    if (reference_uses(static_cast<il::Lgs*>(ref), r) || is_pair(r) || is_pair(next->operand(1))) return false;
    if (!is_reg(r)) return false;  // a temporary is not read twice
    auto* l = static_cast<il::Lgs*>(next->operand(2));
    drop_use(l->first);
    drop_use(l->second);
    next->opcode = mop::kMove;
    next->operand(2) = r;
    if (is_temp(r)) ++temp(r)->use_count;
    return true;
}

// A store of the value just loaded from the same place: both go.
bool drop_store_of_loaded_value(Gen* store) {
    Record* value = store->operand(2);
    if (!single_use_temp(value)) return false;
    Gen* load = temp(value)->definition();
    if (!load || load->opcode != mop::kLoad || MPB_next_real_gen(load) != store || load->operand(1) != value)
        return false;
    if (load->type != store->type || volatile_reference(store->operand(1)) || volatile_reference(load->operand(2)))
        return false;
    if (!MP_same_operand(load->operand(2), store->operand(1))) return false;
    for (Record* ref : {load->operand(2), store->operand(1)}) {
        auto* l = static_cast<il::Lgs*>(ref);
        drop_use(l->first);
        drop_use(l->second);
    }
    temp(value)->use_count = 0;
    il::unlink_gen(store);
    il::unlink_gen(load);
    return true;
}

// The register `x` is not defined (with `reads`, neither read) by a gen
// after `from` up to `to`, both in one block.
bool register_kept_between(Record* x, Gen* from, Gen* to, bool reads) {
    const int id = coordinate_id_of(x);
    if (id <= 0) return false;
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    Bvd* ref = borrow_scratch_bvd();
    bool kept = true;
    for (Gen* n = as_gen(from->link); kept && n != to; n = as_gen(n->link)) {
        if (!n || n->opcode == mop::kEfu) {
            kept = false;
            break;
        }
        clear_bvd(def, current().glgbit_length);
        clear_bvd(ref, current().glgbit_length);
        MP_dflow_gen(n, def, ref, nullptr);
        const std::uint32_t untracked = (def->flags | (reads ? ref->flags : 0)) & bvd_flag::kUntracked;
        if (bv_test(def, id) || (reads && bv_test(ref, id)) || untracked) kept = false;
    }
    restore_scratch_cursor(saved);
    return kept;
}

// r = t of a single-use temporary loaded earlier in the block, a cmp next:
// when r is neither defined nor read from the load up to the move, the load
// writes r and the move goes.
bool load_into_register(Gen* move) {
    Record* r = move->operand(1);
    Record* t = move->operand(2);
    if (!is_reg(r) || !single_use_temp(t) || t->type != r->type) return false;
    Gen* next = MPB_next_real_gen(move);
    if (!next || next->opcode != mop::kCmp) return false;
    Gen* load = temp(t)->definition();
    if (!load || load->opcode != mop::kLoad || load->operand(1) != t || load->type != move->type) return false;
    if (!register_kept_between(r, load, move, true)) return false;
    load->operand(1) = r;
    temp(t)->use_count = 0;
    MPB_make_cont(move);
    return true;
}

// The index register of the reference `r` of `user` is a temporary set by
// add x, c earlier in the block, with x unchanged since: the reference
// takes x and c goes into its displacement (constants of up to 4 bytes).
bool fold_index_add(Gen* user, Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return false;
    auto* l = static_cast<il::Lgs*>(r);
    Record* t = l->second;
    if (!is_temp(t) || t == l->first || t == l->third) return false;
    Gen* add = temp(t)->definition();
    if (!add || add->opcode != mop::kAdd || add->operand(1) != t || !four_byte_integer(add->type)) return false;
    Record* x = add->operand(2);
    std::int64_t c = 0;
    if (!x || x == t || is_pair(x) || !(is_temp(x) || is_reg(x)) || !small_int_value(add->operand(3), c)) return false;
    Gen* n = as_gen(add->link);
    while (n && n != user && !(n->opcode == mop::kEfu)) n = as_gen(n->link);
    if (n != user) return false;  // the add is not earlier in the user's block
    if (is_reg(x) && !register_kept_between(x, add, user, false)) return false;
    const std::int64_t displacement = static_cast<std::int64_t>(l->displacement) + c;
    if (displacement < INT32_MIN || displacement > INT32_MAX) return false;
    l->displacement = static_cast<std::int32_t>(displacement);
    l->second = x;
    if (is_temp(x)) ++temp(x)->use_count;
    drop_use(t);
    if (temp(t)->use_count == 0) {
        drop_use(x);
        MPB_make_cont(add);
    }
    return true;
}

// cmp cc, t, k right after t was loaded (or lcmp cc, t, t, t read by it
// alone, as cmp against 0): the compare reads the place itself and the
// load goes. Integer and logical values of up to 4 bytes only.
bool compare_reads_memory(Gen* cmp) {
    Record* t = cmp->operand(2);
    if (!is_temp(t) || !is_int_or_logical_type(t->type) || is_eight_byte_integer(t->type)) return false;
    Record* k = cmp->operand(3);
    const bool self = cmp->opcode == mop::kLcmp;
    if (self ? k != t || temp(t)->use_count != 2 : temp(t)->use_count != 1 || !is_constant(k) || k->type != t->type)
        return false;
    Gen* load = temp(t)->definition();
    if (!load || load->opcode != mop::kLoad || load->operand(1) != t || MPB_next_real_gen(load) != cmp) return false;
    Record* place = load->operand(2);
    if (load->type != t->type || cmp->type != t->type || !place || !il::is_lgs_kind(place->kind) ||
        volatile_reference(place) || place->type != t->type)
        return false;
    if (self) {
        il::Cnt* zero = il::make_il_constant(static_cast<il::ValueTypeCode>(t->type), 0, 0);
        back::allocate_constant_slot(zero);
        cmp->opcode = mop::kCmp;
        k = zero;
    }
    cmp->operand(2) = place;
    cmp->operand(3) = k;
    temp(t)->use_count = 0;
    il::unlink_gen(load);
    return true;
}

// t = addr of a frame slot [v + d] based on the frame pointer, with no
// first operand: when every use of t is as the base of a load's or store's
// reference later in the block, those references are based on the frame
// pointer with d added (each its own copy, of v), and the addr goes.
bool fold_frame_address(Gen* addr, Oud* block) {
    Record* t = addr->operand(1);
    Record* r = addr->operand(2);
    if (!is_temp(t) || (temp(t)->flags2 & kTempFixed) || !r || r->kind != il::kind::kBxd) return false;
    auto* a = static_cast<il::Lgs*>(r);
    Record* fp = a->second;
    // A frame header word's displacement is final already; the frame pass
    // places the others.
    if (a->first || a->third || (a->mode & 0x1c) || (a->flags & il::lgs_flag::kFrameHeaderWord) || !fp ||
        fp->kind != il::kind::kVar ||
        static_cast<il::Var*>(fp)->area_kind != il::area_kind::kFp)
        return false;
    std::vector<std::pair<Gen*, int>> users;
    for (Gen* n = as_gen(addr->link); n && n != block->end; n = as_gen(n->link)) {
        if (n->opcode < 0 || (il::opcode_property_table[n->opcode].flags & il::opflag::kMarker)) continue;
        const bool access = n->opcode == mop::kLoad || n->opcode == mop::kStore || n->opcode == mop::kCvload ||
                            n->opcode == mop::kCvstore || n->opcode == mop::kVload || n->opcode == mop::kVstore;
        for (int k = 1; k <= il::operand_count(n->opcode); ++k) {
            Record* x = n->operand(k);
            if (!x) continue;
            if (x == t) return false;
            if (x->kind == il::kind::kCtd) {
                auto* p = static_cast<il::Ctd*>(x);
                if (p->first == t || p->second == t) return false;
                continue;
            }
            if (!il::is_lgs_kind(x->kind)) continue;
            auto* l = static_cast<il::Lgs*>(x);
            if (l->first == t || l->third == t) return false;
            if (l->second != t) continue;
            // Only a plain reference of a load or store, naming v or no place
            // (a type descriptor).
            const bool names_v = !l->link || l->link == a->link || l->link->kind == il::kind::kTed;
            if (!access || x->kind != il::kind::kBxd || (l->mode & 0x1c) || !names_v) return false;
            users.emplace_back(n, k);
        }
    }
    if (users.empty() || static_cast<int>(users.size()) != temp(t)->use_count) return false;
    for (auto [n, k] : users) {
        const std::int64_t d = static_cast<std::int64_t>(static_cast<il::Lgs*>(n->operand(k))->displacement) +
                               a->displacement;
        // The frame pass tells argument slots (above 0) from locals.
        if (d < INT32_MIN || d > INT32_MAX || (d > 0) != (a->displacement > 0)) return false;
    }
    for (auto [n, k] : users) {
        il::Lgs* l = il::copy_lgs(static_cast<il::Lgs*>(n->operand(k)));
        l->displacement += a->displacement;
        l->second = fp;
        l->link = a->link;
        n->operand(k) = l;
    }
    temp(t)->use_count = 0;
    MPB_make_cont(addr);
    return true;
}

bool one_byte(int type) { return type == il::type::kI1 || type == il::type::kU1; }
bool two_bytes(int type) { return type == il::type::kI2 || type == il::type::kU2; }

// The single-use temporary's defining gen, when it is the gen right before
// `user` and has the opcode.
Gen* defined_just_before(Record* t, Gen* user, int opcode) {
    if (!single_use_temp(t)) return nullptr;
    Gen* d = temp(t)->definition();
    return d && d->opcode == opcode && d->operand(1) == t && MPB_next_real_gen(d) == user ? d : nullptr;
}

// t = x AND 255 stored right after as one byte: the store writes x's low
// byte, which is t's.
bool store_skips_byte_mask(Gen* store) {
    Record* t = store->operand(2);
    Record* target = store->operand(1);
    if (!one_byte(store->type) || !target || target->type != il::type::kU1) return false;
    Gen* mask = defined_just_before(t, store, mop::kAnd);
    if (!mask || !(t->type == il::type::kU1 || (mask->operand(2) && mask->operand(2)->type == il::type::kU4)))
        return false;
    std::int64_t c = 0;
    if (!small_int_value(mask->operand(3), c) || c != 255 || !mask->operand(2) || mask->operand(2) == t) return false;
    store->operand(2) = mask->operand(2);
    temp(t)->use_count = 0;
    MPB_make_cont(mask);
    return true;
}

// x shifted left by 16 (24) and right again, stored right after as two
// bytes (one): the store writes x's low bytes, which the shifts keep.
bool store_skips_shift_pair(Gen* store) {
    Record* v = store->operand(2);
    const int count = two_bytes(store->type) ? 16 : one_byte(store->type) ? 24 : 0;
    if (!count || !v || v->type == il::type::kI8) return false;
    Gen* right = defined_just_before(v, store, mop::kSrl);
    if (!right) right = defined_just_before(v, store, mop::kSra);
    if (!right) return false;
    Gen* left = defined_just_before(right->operand(2), right, mop::kSll);
    std::int64_t a = 0, b = 0;
    if (!left || !small_int_value(left->operand(3), a) || !small_int_value(right->operand(3), b) || a != count ||
        b != count)
        return false;
    Record* x = left->operand(2);
    if (!x || x == left->operand(1) || x->type == il::type::kI8) return false;
    store->operand(2) = x;
    temp(v)->use_count = 0;
    temp(left->operand(1))->use_count = 0;
    MPB_make_cont(right);
    MPB_make_cont(left);
    return true;
}

// t = conv x of an INTEGER(2) (INTEGER(1)) x into a single-use INTEGER(4)
// temporary, then masked by 65535 (255), or shifted left and right again
// by 16 (24) through a single-use temporary: the low bytes of x zero
// extended. t becomes x seen as the unsigned kind of its size (a trans),
// and the last gen a conv of t; the sll goes. When x itself is a
// single-use temporary loaded just before, the load reads the unsigned
// kind into x and the conv reads x.
bool narrow_by_zero_extension(Gen* conv, Oud* block) {
    Record* t = conv->operand(1);
    Record* x = conv->operand(2);
    if (!single_use_temp(t) || t->type != il::type::kI4 || !x || x == t) return false;
    const bool halfword = x->type == il::type::kI2;
    if (!halfword && x->type != il::type::kI1) return false;
    if (conv->type != il::type::kI4 && conv->type != x->type) return false;
    const int unsigned_kind = halfword ? il::type::kU2 : il::type::kU1;
    const std::int64_t mask = halfword ? 65535 : 255, count = halfword ? 16 : 24;
    Gen* next = MPB_next_real_gen(conv);
    if (!next || next->type != il::type::kI4 || next->operand(2) != t || next->operand(3) == t) return false;
    std::int64_t c = 0;
    Gen* last = nullptr;
    Gen* left = nullptr;
    if (next->opcode == mop::kAnd && small_int_value(next->operand(3), c) && c == mask) {
        last = next;
    } else if (next->opcode == mop::kSll && small_int_value(next->operand(3), c) && c == count) {
        Record* u = next->operand(1);
        Gen* right = MPB_next_real_gen(next);
        std::int64_t d = 0;
        if (!single_use_temp(u) || !right || right->opcode != mop::kSrl || right->type != il::type::kI4 ||
            right->operand(2) != u || right->operand(3) == u || !small_int_value(right->operand(3), d) || d != count)
            return false;
        left = next;
        last = right;
    } else {
        return false;
    }
    if (!last->operand(1) || last->operand(1) == t) return false;
    const auto kind = static_cast<il::ValueTypeCode>(unsigned_kind);
    // The load just before, of x's size, into x.
    Gen* load = gen_previous_in_block(conv, block);
    while (load && (load->opcode == mop::kSid || load->opcode == mop::kCont)) load = gen_previous_in_block(load, block);
    const bool loaded = load && load->opcode == mop::kLoad && load->operand(1) == x && single_use_temp(x) &&
                        load->type == x->type && load->operand(2) && il::is_lgs_kind(load->operand(2)->kind) &&
                        !volatile_reference(load->operand(2));
    last->opcode = mop::kConv;
    last->type = il::type::kI4;
    last->operand(3) = nullptr;
    if (left) {
        temp(left->operand(1))->use_count = 0;
        MPB_make_cont(left);
    }
    if (loaded) {
        x->type = kind;
        load->type = kind;
        load->operand(2)->type = kind;
        last->operand(2) = x;
        temp(t)->use_count = 0;
        if (left) MPB_make_cont(conv);
        else il::unlink_gen(conv);
        return true;
    }
    t->type = kind;
    conv->opcode = mop::kTrans;
    conv->type = kind;
    last->operand(2) = t;
    return true;
}

}  // namespace

void MPB_rewrite_region(il::Scr* region) {
    if (mpb_switches().off[8]) return;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        if (b->flags & 0x02) continue;
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) MPB_recount_gen_uses(g);
        for (Gen* g = first_gen(b); g && g != b->end;) {
            Gen* next = as_gen(g->link);
            if (!mpb_passes_over(g->opcode)) {
                switch (mpb_attribute(g->opcode, mpb_col::kRewrite)) {
                    case 1: narrow_by_zero_extension(g, b); break;
                    case 2: fold_inverse_pair(g, mop::kAdd); break;
                    case 3: fold_inverse_pair(g, mop::kSub); break;
                    case 4:
                        if (!fold_index_add(g, g->operand(2))) reuse_repeated_load(g);
                        break;
                    case 7:
                        // The load before the store goes too; the walk goes on after the store.
                        if (!drop_store_of_loaded_value(g)) {
                            fold_index_add(g, g->operand(1));
                            store_skips_shift_pair(g) || store_skips_byte_mask(g);
                        }
                        break;
                    case 6: load_into_register(g); break;
                    case 8: fold_shift_pair(g); break;
                    case 13: fold_frame_address(g, b); break;
                    case 14: compare_reads_memory(g); break;
                    default: break;
                }
            }
            g = next;
        }
    }
}

void MPB_per_gen_rewrite(il::Scr* region) { MPB_rewrite_region(region); }

}  // namespace rzq::opt
