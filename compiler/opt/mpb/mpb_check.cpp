#include "opt/mpb/mpb_check.h"

#include <cstdio>
#include <map>

#include "il/constants.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Record;

namespace {

std::map<il::Pud*, MpbUnitFacts>& facts_table() {
    static std::map<il::Pud*, MpbUnitFacts> t;
    return t;
}

bool valid_memory_type(int t) {
    return (t >= 1 && t <= 11) || t == 15 || t == 16 || t == 17 || t == 24 || t == 25 ||
           t == 26 || (t >= 28 && t <= 30);
}

bool is_zero(const il::Cnt* c) {
    return is_eight_byte_integer(c->type) ? c->word_pair() == 0 : c->word(0) == 0;
}

il::Cnt* cnt(Record* r) { return is_constant(r) ? static_cast<il::Cnt*>(r) : nullptr; }

bool int_constant(Record* r) { return is_constant(r) && is_int_or_logical_type(r->type); }

// The REAL(8)/REAL(16) rule: an operand of another type is converted.
void real_operand_rule(Gen* g) {
    Record* result = g->operand(1);
    if (!result || (result->type != il::type::kR8 && result->type != il::type::kR16)) return;
    Record* a = g->operand(2);
    Record* b = g->operand(3);
    if (!a || !b || a->type == b->type) return;
    for (int slot = 2; slot <= 3; ++slot) {
        Record* r = g->operand(slot);
        if (r->type == result->type) continue;
        if (is_int_or_logical_type(r->type)) {
            std::printf("Illegal operand(%d) in gen(%d)\n", slot, static_cast<int>(g->id));
            continue;
        }
        g->operand(slot) = MPB_convert_into_temp(g, r);
    }
}

void check_commutative(Gen* g) {
    Record* a = g->operand(2);
    Record* b = g->operand(3);
    if (int_constant(a) && int_constant(b)) {
        if (!is_zero(cnt(a))) g->operand(2) = MPB_load_into_temp(g, a);
        if (!fits_signed_imm32(cnt(b))) g->operand(3) = MPB_load_into_temp(g, b);
    } else if (int_constant(a) && b &&
               (b->kind == il::kind::kVar || is_register_or_temp(b))) {
        if (fits_signed_imm32(cnt(a))) {
            g->operand(2) = b;
            g->operand(3) = a;
        } else {
            g->operand(2) = MPB_load_into_temp(g, a);
        }
    }
    real_operand_rule(g);
}

bool is_shift(int op) { return op == mop::kSll || op == mop::kSrl || op == mop::kSra; }

void check_ordered(Gen* g) {
    Record* a = g->operand(2);
    Record* b = g->operand(3);
    if (is_eight_byte_integer(g->type) && is_shift(g->opcode) && is_constant(b) &&
        static_cast<std::int64_t>(cnt(b)->word_pair()) >= 64) {
        g->operand(3) = MPB_load_into_temp(g, b);
        return;
    }
    if (is_constant(a) && il::type_in_class(a->type, il::type_class::kInteger) && b &&
        (is_constant(b) || is_register_or_temp(b)))
        g->operand(2) = MPB_load_into_temp(g, a);
    real_operand_rule(g);
}

// The index fold: a constant index moved into a temporary becomes the
// displacement, scaled as the reference addresses it.
void fold_index(Record* r) {
    if (mpb_switches().no_index_fold || !r || !il::is_lgs_kind(r->kind)) return;
    auto* m = static_cast<il::Lgs*>(r);
    if (m->displacement != 0 || m->second || !m->first || m->first->kind != mkind::kTemp) return;
    auto* t = static_cast<il::Std*>(m->first);
    Gen* def = t->definition();
    if (t->use_count != 1 || !def || def->opcode != mop::kMove || !is_constant(def->operand(2)))
        return;
    il::Cnt* c = cnt(def->operand(2));
    if (!fits_unsigned_imm32(c)) return;
    std::int64_t scaled = static_cast<std::int64_t>(c->word(0)) << (m->mode & 3);
    if (scaled > INT32_MAX) return;
    m->displacement = static_cast<std::int32_t>(scaled);
    m->first = nullptr;
    if (--t->use_count == 0) MPB_make_cont(def);
}

void check_load(Gen* g) {
    Record* result = g->operand(1);
    Record* source = g->operand(2);
    int id = static_cast<int>(g->id);
    if (!result || !source) std::printf(" Illegal Load Instruction( gen => %d )\n", id);
    if (!valid_memory_type(g->type)) std::printf(" Illegal Load gen-type ( gen => %d )\n", id);
    if (result && !valid_memory_type(result->type))
        std::printf(" Illegal Load type-1 ( gen => %d )\n", id);
    if (source && !valid_memory_type(source->type))
        std::printf(" Illegal Load type-2 ( gen => %d )\n", id);
    fold_index(source);
}

void check_store(Gen* g) {
    Record* target = g->operand(1);
    Record* value = g->operand(2);
    int id = static_cast<int>(g->id);
    if (!target || !value) std::printf(" Illegal Store Instruction( gen => %d )\n", id);
    if (!valid_memory_type(g->type) || (target && !valid_memory_type(target->type)))
        std::printf(" Illegal Store type-1 ( gen => %d )\n", id);
    if (value && !valid_memory_type(value->type))
        std::printf(" Illegal Store type-2 ( gen => %d )\n", id);
    fold_index(target);
}

bool is_temp(const Record* r) { return r && r->kind == mkind::kTemp; }
il::Std* temp(Record* r) { return static_cast<il::Std*>(r); }

// The storage reference a memory gen reads or writes; null for other gens.
il::Lgs* memory_reference(Gen* g) {
    Record* r = nullptr;
    switch (g->opcode) {
        case mop::kLoad:
        case mop::kCvload:
        case mop::kVload: r = g->operand(2); break;
        case mop::kStore:
        case mop::kCvstore:
        case mop::kVstore: r = g->operand(1); break;
        default: return nullptr;
    }
    return r && il::is_lgs_kind(r->kind) ? static_cast<il::Lgs*>(r) : nullptr;
}

// The area kind and offset of a reference's base: a VAR or a constant in memory.
bool base_area(const Record* base, int* area, std::int32_t* offset) {
    if (!base) return false;
    if (base->kind == il::kind::kVar) {
        *area = static_cast<const il::Var*>(base)->area_kind;
        *offset = static_cast<const il::Var*>(base)->offset;
        return true;
    }
    if (base->kind == mkind::kConstant) {
        *area = static_cast<const il::Cnt*>(base)->storage_class;
        *offset = static_cast<const il::Cnt*>(base)->slot_offset;
        return true;
    }
    return false;
}

bool static_area(int area) {
    return area == il::area_kind::kStatic || area == il::area_kind::kStaticUnix ||
           area == il::area_kind::kCommon || area == il::area_kind::kStaticConst;
}

// A reference through [t + d] to a static area becomes the absolute
// reference of the variable that the move of `adc` into t addresses.
bool fold_into_reference(Gen* move, il::Adc* adc, il::Lgs* m) {
    Record* t = move->operand(1);
    if (m->kind != il::kind::kBxd || (m->mode & 0x0c) || m->second != t) return false;
    int area = 0;
    std::int32_t base_offset = 0;
    if (!base_area(m->base(), &area, &base_offset) || !static_area(area)) return false;
    Record* named = adc->link;
    if (!named || named->kind != il::kind::kVar) return false;
    auto* v = static_cast<il::Var*>(named);
    // The absolute reference names its area through its base: the variable
    // must lie in that area (a COMMON block is its own area).
    if (v->area_kind != area || (area == il::area_kind::kCommon && named != m->base())) return false;
    m->kind = il::kind::kAxd;
    m->displacement = adc->displacement + v->offset + m->displacement - base_offset;
    m->second = nullptr;
    MPB_make_cont(move);
    return true;
}

// The address of [t + d], t holding `adc`: the address constant takes d.
void fold_into_addr(il::Oud* block, Gen* move, il::Adc* adc, Gen* addr) {
    Record* t = move->operand(1);
    Record* source = addr->operand(2);
    Record* result = addr->operand(1);
    if (!source || source->kind != il::kind::kBxd || !result || result->kind == mkind::kPair) return;
    auto* m = static_cast<il::Lgs*>(source);
    if (m->mode != 0 || m->first || m->second != t) return;
    adc->displacement += m->displacement;
    addr->opcode = mop::kMove;
    addr->operand(2) = t;
    if (is_temp(result)) {
        // A temporary result: its uses read t instead, when they all can.
        if (MPB_forward_substitute(block, addr, result, t) != 2) return;
        --temp(t)->use_count;  // the addr's own read goes with it
    } else {
        // Nothing stands between the two gens: the move writes the result.
        move->operand(1) = result;
    }
    MPB_make_cont(addr);
    Record* destination = move->operand(1);
    if (!is_temp(destination) || temp(destination)->use_count != 1) return;
    Gen* reader = MPB_next_real_gen(move);
    while (reader && reader->opcode == mop::kCont) reader = MPB_next_real_gen(reader);
    if (!reader) return;
    if (reader->opcode == mop::kPush && reader->operand(1) == destination) {
        reader->operand(1) = adc;
    } else if (reader->opcode == mop::kStore && reader->operand(2) == destination) {
        reader->operand(2) = adc;
    } else {
        return;
    }
    temp(destination)->use_count = 0;
    MPB_make_cont(move);
}

// The address-constant fold of a move of an ADC into a temporary used once.
void fold_address_constant(il::Oud* block, Gen* move) {
    Record* src = move->operand(2);
    Record* dst = move->operand(1);
    if (!src || src->kind != mkind::kAddrConstant || !is_temp(dst) || temp(dst)->use_count != 1) return;
    Gen* next = MPB_next_real_gen(move);
    if (!next) return;
    auto* adc = static_cast<il::Adc*>(src);
    if (il::Lgs* m = memory_reference(next)) {
        if (fold_into_reference(move, adc, m)) temp(dst)->use_count = 0;
    } else if (next->opcode == mop::kAddr) {
        fold_into_addr(block, move, adc, next);
    }
}

void check_move(il::Oud* block, Gen* g) {
    Record* dst = g->operand(1);
    Record* src = g->operand(2);
    Gen* prev = gen_previous(g);
    if ((prev && prev->opcode == mop::kMove && prev->operand(1) == dst && prev->operand(2) == src) ||
        (src && src == dst && !is_constant(src))) {
        il::unlink_gen(g);
        return;
    }
    if (!src) {
        std::printf("Illegal Operand at move Op2 (null) : Gen= %d\n", static_cast<int>(g->id));
        return;
    }
    if (dst && dst->type == src->type && dst->type != g->type) g->type = dst->type;
    fold_address_constant(block, g);
}

void check_trans(Gen* g) {
    Record* dst = g->operand(1);
    Record* src = g->operand(2);
    if (!dst || !src) return;
    int t = src->type;
    if (src->type == dst->type ||
        (is_constant(src) && ((t >= il::type::kI1 && t <= il::type::kI4) ||
                              (t >= il::type::kU1 && t <= il::type::kU4))))
        g->opcode = mop::kMove;
}

void check_call(Gen* g) {
    if (!mpb_switches().parallel) {
        Record* result = g->operand(1);
        if (result && result->kind == mkind::kRegister) {
            il::Std* t = il::new_std(result->type);
            g->operand(1) = t;
            t->link = g;
            t->use_count = 1;
            MPB_move_into(g, result, t, false);
        }
    }
    for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (!r || r->kind != il::kind::kEsd) continue;
        auto* e = static_cast<il::Esd*>(r);
        for (int k = 0; k < e->argument_count; ++k)
            if (!(e->entries()[k].flags & 0x40)) il::backend_internal_error(0x46000a);
    }
}

// The negation of an integer constant in its own type, or null when it overflows.
il::Cnt* negate_constant(const il::Cnt* c) {
    int t = c->type;
    std::int64_t v;
    std::int64_t lo, hi;
    switch (t) {
        case il::type::kI1: v = static_cast<std::int8_t>(c->word(0)); lo = INT8_MIN; hi = INT8_MAX; break;
        case il::type::kI2: v = static_cast<std::int16_t>(c->word(0)); lo = INT16_MIN; hi = INT16_MAX; break;
        case il::type::kI4: v = static_cast<std::int32_t>(c->word(0)); lo = INT32_MIN; hi = INT32_MAX; break;
        case il::type::kI8: {
            auto s = static_cast<std::int64_t>(c->word_pair());
            if (s == INT64_MIN) return nullptr;
            auto n = static_cast<std::uint64_t>(-s);
            return il::make_il_constant(il::type::kI8, static_cast<std::uint32_t>(n >> 32),
                                        static_cast<std::uint32_t>(n));
        }
        default: return nullptr;
    }
    if (-v < lo || -v > hi) return nullptr;
    auto n = static_cast<std::uint32_t>(static_cast<std::int32_t>(-v));
    return il::make_il_constant(static_cast<il::ValueTypeCode>(t), 0, n);
}

void check_umin(Gen* g) {
    Record* src = g->operand(2);
    if (!is_constant(src) || !il::type_in_class(src->type, il::type_class::kInteger)) return;
    if (il::Cnt* n = negate_constant(cnt(src))) {
        Record* dst = g->operand(1);
        g->opcode = dst && dst->type != src->type ? mop::kTrans : mop::kMove;
        g->operand(2) = n;
    } else {
        g->operand(2) = MPB_load_into_temp(g, src);
    }
}

// The return that a return block starts with (only markers before it).
Gen* leading_return(il::Oud* t) {
    if (!t || t->kind != il::kind::kOud || !(t->flags & il::kOudReturnBlock)) return nullptr;
    for (Gen* g = as_gen(t->begin ? t->begin->link : nullptr); g && g != t->end; g = as_gen(g->link)) {
        if (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker) continue;
        return g->opcode == mop::kReturn ? g : nullptr;
    }
    return nullptr;
}

bool duplication_enabled() { return mpb_final_check() && !(mpa_switches().mpb_mask & 0x08); }

// A copy of T's return placed after `after` in B; B now leaves the unit itself.
void duplicate_return(il::Oud* b, Gen* after, il::Oud* t, Gen* r) {
    il::new_gen(mop::kReturn, r->type, after, r->operand(1));
    Record* value = r->operand(1);
    if (value && value->kind == mkind::kRegister && b->box) {
        int id = static_cast<il::Prg*>(value)->coordinate_id;
        if (id >= 0 && bv_test(static_cast<Bvd*>(b->box), id)) bv_reset(static_cast<Bvd*>(b->box), id);
    }
    auto* root = static_cast<il::Scr*>(current_pud() ? current_pud()->region_root : nullptr);
    il::Oud* x = root ? root->first_member : nullptr;
    MP_remove_edge(b, t);
    if (x && x != t) MP_add_edge(b, x);
    if (t->predecessor_count == 0) {
        // T's own exit edge goes only when nothing reaches T any more.
        if (x && x != t) MP_remove_edge(t, x);
        t->optimizer_word &= ~oud_flag2::kReachable;
        if (root) {
            for (il::Oud** p = &root->first_member; *p; p = &(*p)->next_in_region)
                if (*p == t) {
                    *p = t->next_in_region;
                    break;
                }
        }
    }
}

void check_goto(il::Oud* b, Gen* g) {
    if (!duplication_enabled()) return;
    auto* t = static_cast<il::Oud*>(g->operand(1));
    Gen* r = leading_return(t);
    if (!r) return;
    Record* value = r->operand(1);
    if (value && (value->kind == mkind::kPair ||
                  (value->kind == mkind::kRegister && static_cast<il::Prg*>(value)->coordinate_id <= 0)))
        return;
    duplicate_return(b, g, t, r);
    il::unlink_gen(g);
}

bool closing_branch(const Gen* g) {
    return g && (il::opcode_property_table[g->opcode].flags & il::opflag::kControl) && g->opcode != mop::kReturn;
}

// Return duplication at the end of a block of the outermost region that falls
// through into its only successor, a return block.
void check_fall_through(il::Oud* b, Gen* end) {
    if (!duplication_enabled() || b->successor_count != 1 || !b->successors) return;
    auto* region = static_cast<il::Scr*>(b->region);
    if (!region || region->kind != il::kind::kScr || region->level != 0) return;
    il::Oud* t = static_cast<Isd*>(b->successors)->target;
    if (t != next_block(b)) return;
    Gen* r = leading_return(t);
    Record* value = r ? r->operand(1) : nullptr;
    if (!value || value->kind == mkind::kPair) return;
    Gen* after = gen_previous(end);
    while (after && closing_branch(after)) after = gen_previous(after);
    if (!after) return;
    duplicate_return(b, after, t, r);
    if (t->predecessor_count != 0) return;
    for (Gen* g = as_gen(t->begin ? t->begin->link : nullptr); g && g != t->end; g = as_gen(g->link))
        if (g->opcode == mop::kReturn) MPB_make_cont(g);
}

}  // namespace

MpbUnitFacts& mpb_unit_facts(il::Pud* unit) { return facts_table()[unit]; }
void reset_mpb_unit_facts() { facts_table().clear(); }

bool& mpb_final_check() {
    static bool on = false;
    return on;
}

void MPB_check_gen(il::Oud* block, Gen* g) {
    // The block's end marker (efu, in either opcode range) takes entry 10.
    if (block && g == block->end) {
        check_fall_through(block, g);
        return;
    }
    if (mpb_passes_over(g->opcode)) return;
    switch (mpb_attribute(g->opcode, mpb_col::kCheck)) {
        case 1: check_commutative(g); break;
        case 2: check_ordered(g); break;
        case 3: check_load(g); break;
        case 4: check_store(g); break;
        case 5: check_move(block, g); break;
        case 6: check_trans(g); break;
        case 7: check_goto(block, g); break;
        case 9: check_call(g); break;
        case 14: check_umin(g); break;
        default: break;  // 8: nothing; 10: the end marker, above
    }
}

void MPB_check_unit(il::Pud* unit) {
    MpbUnitFacts& f = mpb_unit_facts(unit);
    f.has_calls = false;
    for (il::Oud* b = unit->first_block; b; b = next_block(b))
        for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
            if (g->opcode == mop::kCall || g->opcode == mop::kVcallpe) f.has_calls = true;
            MPB_recount_gen_uses(g);
        }
    if (!f.has_calls) f.frame_word = 0;
    for (il::Oud* b = unit->first_block; b; b = next_block(b)) {
        for (Gen* g = b->begin_marker(); g;) {
            Gen* next = as_gen(g->link);
            MPB_check_gen(b, g);
            g = next;
        }
    }
}

}  // namespace rzq::opt
