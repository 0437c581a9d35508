#include "opt/peephole.h"

#include <cstdint>
#include <cstdio>

#include "il/constants.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

namespace {

namespace opc {
inline constexpr int kLoad = 1, kMove = 8, kSub = 10, kConv = 43, kGoto = 152,
                     kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165;
}

bool is_kind(const Record* r, int k) { return r && r->kind == k; }
bool is_cnt(const Record* r) { return is_kind(r, il::kind::kCnt); }
int type_size(int t) { return il::type_property_table[t].size; }
const char* opname(int opcode) { return il::opcode_property_table[opcode & 0x3ff].name; }
unsigned hex_of(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu); }

// The gens of a block between its markers, first to last.
template <class F>
void each_gen(Oud* b, F&& f) {
    Record* r = b->begin ? b->begin->link : nullptr;
    while (r && r != b->end && r->kind == il::kind::kGen) {
        Record* next = r->link;
        f(static_cast<Gen*>(r));
        r = next;
    }
}

// The real gen before `g` inside block b, or null at its begin marker.
Gen* prev_real_in(Oud* b, Gen* g) {
    Gen* p = MP_prev_real_gen(g);
    return p && p != b->begin_marker() ? p : nullptr;
}

bool single_real_gen(Oud* b, Gen* g) { return MP_first_real_gen(b) == g && MP_last_real_gen(b) == g; }

// ---- branch ranges ---------------------------------------------------------------

bool is_range_branch(const Gen* g) {
    return g && (g->opcode == opc::kBlt || g->opcode == opc::kBle || g->opcode == opc::kBge || g->opcode == opc::kBgt);
}
bool is_lower_test(const Gen* g) { return g->opcode == opc::kBlt || g->opcode == opc::kBle; }

// The unsigned type of the integer type's size; 0 for the address types,
// internal error for any other.
il::ValueTypeCode unsigned_partner(il::ValueTypeCode t) {
    using namespace il::type;
    switch (t) {
        case kI1: case kU1: return kU1;
        case kI2: case kU2: return kU2;
        case kI4: case kU4: return kU4;
        case kI8: case kU8: return kU8;
        case kP4: case kP8: return kNone;
        default: il::backend_internal_error(0x42000a);
    }
}

std::uint64_t type_mask(il::ValueTypeCode t) {
    int bits = 8 * type_size(t);
    return bits >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << bits) - 1);
}

Cnt* typed_constant(il::ValueTypeCode t, std::uint64_t v) {
    v &= type_mask(t);
    return MP_make_typed_constant(t, static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v));
}

// The pair's shape: both on one variable with constant bounds, one target.
bool range_pair_matches(const Gen* a, const Gen* b) {
    for (const Gen* g : {a, b}) {
        if (il::type_in_class(g->type, il::type_class::kReal | il::type_class::kComplex)) return false;
        if (!g->operands()[1] || !g->operands()[2]) return false;
        if (g->operands()[1]->type != g->type || g->operands()[2]->type != g->type) return false;
        if (!is_cnt(g->operands()[2])) return false;
    }
    if (a->type != b->type) return false;
    const Record* x = a->operands()[1];
    if (x != b->operands()[1] || !(is_kind(x, il::kind::kVar) || is_kind(x, il::kind::kPrg))) return false;
    return a->operands()[0] == b->operands()[0];
}

bool rewrite_range_pair(Pud* unit, Oud* b, Oud* n, Gen* lower, Gen* upper, bool two_blocks, bool lower_in_b);

// The branch taken when the test fails.
int inverse_branch(int opcode) {
    switch (opcode) {
        case opc::kBlt: return opc::kBge;
        case opc::kBge: return opc::kBlt;
        case opc::kBle: return opc::kBgt;
        case opc::kBgt: return opc::kBle;
        case opc::kBeq: return opc::kBne;
        case opc::kBne: return opc::kBeq;
        default: return 0;
    }
}

// B: x < c1 to T; x <= c2 to F; falls into T. This is x < c1 or x > c2 to
// T, else F: merged as such, the test left is turned back to go to F.
bool merge_inverted_pair(Pud* unit, Oud* b, Gen* y, Gen* x) {
    Oud* t = next_block(b);
    auto* f = static_cast<Oud*>(x->operand(1));
    if (!t || y->operand(1) != t || f == t) return false;
    const int opcode = x->opcode;
    x->opcode = static_cast<std::int16_t>(inverse_branch(opcode));
    x->operand(1) = t;
    Gen* lower = is_lower_test(x) ? x : y;
    Gen* upper = lower == x ? y : x;
    if (!range_pair_matches(x, y) || is_lower_test(upper) || !is_lower_test(lower) ||
        !rewrite_range_pair(unit, b, nullptr, lower, upper, false, false)) {
        x->opcode = static_cast<std::int16_t>(opcode);
        x->operand(1) = f;
        return false;
    }
    if (upper->opcode == opc::kGoto) {
        MP_delete_gen(upper, nullptr, 1);
        MP_remove_edge(b, f);
    } else {
        upper->opcode = static_cast<std::int16_t>(inverse_branch(upper->opcode));
        upper->operand(1) = f;
    }
    return true;
}

// The block's fall-through successor in chain order.
Oud* fall_through(Oud* b) { return next_block(b); }

void branch_message(int lower_opcode, int upper_opcode, const Gen* lower) {
    if (!mpa_switches().peep_branch2_msg) return;
    std::fprintf(stderr, "!opt-msg: mpa: %s %s ==> %s(0x%x)\n", opname(lower_opcode), opname(upper_opcode),
                 opname(lower_opcode), hex_of(lower));
}

// Rewrites one pair; `lower_in_b` tells the two-block shape with L in B.
bool rewrite_range_pair(Pud* unit, Oud* b, Oud* n, Gen* lower, Gen* upper, bool two_blocks, bool lower_in_b) {
    il::ValueTypeCode t = upper->type;
    auto* lc = static_cast<Cnt*>(lower->operand(3));
    auto* uc = static_cast<Cnt*>(upper->operand(3));
    bool unsigned_type = il::type_in_class(t, il::type_class::kUnsigned);
    if (unsigned_type && type_size(t) >= 8) return false;
    std::int64_t c1 = MP_signed_constant_value(lc);
    std::int64_t c2 = MP_signed_constant_value(uc);
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(type_mask(t) >> 1);
    if (unsigned_type) {
        c1 = static_cast<std::int64_t>(static_cast<std::uint64_t>(c1) & type_mask(t));
        c2 = static_cast<std::int64_t>(static_cast<std::uint64_t>(c2) & type_mask(t));
        hi = static_cast<std::int64_t>(type_mask(t));
    } else {
        lo = -hi - 1;
    }
    // x <= c is x < c + 1 and x >= c is x > c - 1, unless that leaves the type.
    if (lower->opcode == opc::kBle) {
        if (c1 >= hi) return false;
        c1 += 1;
    }
    if (upper->opcode == opc::kBge) {
        if (c2 <= lo) return false;
        c2 -= 1;
    }
    il::ValueTypeCode k = il::type::kNone;
    if (c1 < c2) {
        k = unsigned_partner(t);
        if (k == il::type::kNone) return false;
    }
    int lower_opcode = lower->opcode;
    Oud* target = static_cast<Oud*>(upper->operand(1));
    Oud* upper_block = two_blocks && lower_in_b ? n : b;
    MP_delete_gen(lower, nullptr, 1);
    if (c1 == c2) {
        upper->opcode = opc::kBne;
        MP_store_operand(upper->operand(3), typed_constant(t, static_cast<std::uint64_t>(c2)));
    } else if (c1 < c2) {
        Record* x = upper->operand(2);
        il::Prg* q = il::new_prg(k, unit);
        Gen* place = MP_oud_insert_point(upper_block);
        Record* source = x;
        if (x->type != k) {
            il::Std* converted = il::new_std(k);
            Gen* conv = MP_make_gen_from_template(opc::kConv, k, converted, x, il::type_descriptor(k), place, kAfter);
            converted->use_count = 1;
            place = conv;
            source = converted;
        }
        MP_make_gen_from_template(opc::kSub, k, q, source, typed_constant(k, static_cast<std::uint64_t>(c1)), place,
                                  kAfter);
        upper->type = k;
        upper->opcode = opc::kBgt;
        MP_store_operand(upper->operand(2), q);
        MP_store_operand(upper->operand(3), typed_constant(k, static_cast<std::uint64_t>(c2) - static_cast<std::uint64_t>(c1)));
    } else {
        MP_store_operand(upper->operand(2), nullptr);
        MP_store_operand(upper->operand(3), nullptr);
        upper->opcode = opc::kGoto;
        Oud* after = fall_through(upper_block);
        if (after && after != target) MP_redirect_edge(upper_block, after, target);
    }
    if (two_blocks && lower_in_b) {
        // B now only falls through to N.
        if (target != n) MP_redirect_edge(b, target, n);
    } else if (two_blocks) {
        // L was N's branch: N no longer goes to the target unless it falls into it.
        if (fall_through(n) != target) MP_remove_edge(n, target);
        if (upper->opcode == opc::kGoto && n != target) MP_remove_edge(b, n);
    }
    branch_message(lower_opcode, upper->opcode, lower);
    return true;
}

// ---- constant sinking ------------------------------------------------------------

bool only_jumps_after(Gen* place, Oud* b) {
    for (Record* r = place->link; r && r != b->end && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (!MP_is_pseudo_gen(g) && g->opcode != opc::kGoto) return false;
    }
    return true;
}

bool result_and_two_sources(const Gen* g) {
    return il::operand_count(g->opcode) == 3 && g->operands()[0] && g->operands()[1] && g->operands()[2] &&
           !(il::opcode_property_table[g->opcode & 0x3ff].flags & (il::opflag::kControl | il::opflag::kCall |
                                                                    il::opflag::kCompare));
}

// Copies g to the insertion point of every predecessor of s and unlinks it.
void sink_gen(Pud* unit, Gen* g, Oud* s) {
    if (is_kind(g->operand(1), il::kind::kStd)) {
        auto* old = static_cast<il::Std*>(g->operand(1));
        Record* p = MP_new_prg(old->type);
        (void)unit;
        MP_replace_operand_uses(old, p, static_cast<Gen*>(g->link), s->end, 0);
        g->operand(1) = p;
    }
    for (auto* e = static_cast<Ipd*>(s->predecessors); e; e = static_cast<Ipd*>(e->link)) {
        Gen* copy = MP_copy_gen_near(g, MP_oud_insert_point(e->source), kAfter, 1);
        for (int i = 1; i <= il::operand_count(copy->opcode); ++i)
            if (copy->operand(i) && il::is_lgs_kind(copy->operand(i)->kind))
                copy->operand(i) = il::copy_lgs(static_cast<il::Lgs*>(copy->operand(i)));
    }
    if (mpa_switches().pcf_msg) std::fprintf(stderr, "line %d: move gen\n", MP_gen_line(g));
    MP_delete_gen(g, nullptr, 1);
}

bool sink_into_predecessors(Pud* unit, Oud* b) {
    if (!b->region || b->successor_count != 1 || !b->successors) return false;
    Oud* s = static_cast<Isd*>(b->successors)->target;
    if (!s || s->predecessor_count <= 1) return false;
    // The tests of B and S first: the walk over S's predecessors is the
    // long one (every CASE block of a SELECT CASE ends at one block).
    Gen* move = MP_oud_insert_point(b);
    if (!move || move->opcode != opc::kMove) return false;
    Record* x = move->operand(1);
    if (!x || is_kind(x, il::kind::kStd) || !is_cnt(move->operand(2)) || coordinate_id_of(x) < 0) return false;
    Gen* g = MP_first_real_gen(s);
    if (!g) return false;
    if (g->opcode == opc::kLoad) {
        Record* a = g->operand(2);
        if (!a || !il::is_lgs_kind(a->kind) || coordinate_id_of(a) < 0) return false;
        if (static_cast<il::Lgs*>(a)->first != x) return false;
    } else {
        if (!result_and_two_sources(g)) return false;
        Record* a = g->operand(2);
        Record* c = g->operand(3);
        if (!((a == x && is_cnt(c)) || (c == x && is_cnt(a)))) return false;
    }
    for (auto* e = static_cast<Ipd*>(s->predecessors); e; e = static_cast<Ipd*>(e->link)) {
        Oud* p = e->source;
        if (!p->begin || !p->end || (p->optimizer_word & oud_flag2::kPseudoEntry)) return false;
        if (p->successor_count != 1) return false;
        if (!only_jumps_after(MP_oud_insert_point(p), p)) return false;
    }
    sink_gen(unit, g, s);
    return true;
}

}  // namespace

std::int64_t MP_signed_constant_value(const Cnt* c) {
    int size = type_size(c->type);
    if (size >= 8) return static_cast<std::int64_t>(c->word_pair());
    std::uint32_t w = c->word(0);
    if (size == 4) return static_cast<std::int32_t>(w);
    if (size == 2) return static_cast<std::int16_t>(w & 0xffff);
    if (size == 1) return static_cast<std::int8_t>(w & 0xff);
    return static_cast<std::int32_t>(w);
}

void MP_peep_branch2(Pud* unit) {
    if (phase_mode() != 0 || !unit || effective_level(unit) < 3 || !mpa_switches().peep_branch2) return;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        Gen* x = MP_last_real_gen(b);
        if (!is_range_branch(x)) continue;
        Gen* y = prev_real_in(b, x);
        Oud* n = nullptr;
        if (!is_range_branch(y)) {
            y = nullptr;
            n = next_block(b);
            if (n && n->predecessor_count == 1) {
                Gen* only = MP_first_real_gen(n);
                if (is_range_branch(only) && single_real_gen(n, only)) y = only;
            }
        }
        if (y && !n && x->operand(1) != y->operand(1)) {
            merge_inverted_pair(unit, b, y, x);
            continue;
        }
        if (!y || !range_pair_matches(x, y)) continue;
        Gen* lower = is_lower_test(x) ? x : y;
        Gen* upper = lower == x ? y : x;
        if (is_lower_test(upper) || !is_lower_test(lower)) continue;  // one test of each side
        bool two_blocks = n != nullptr;
        rewrite_range_pair(unit, b, n, lower, upper, two_blocks, lower == x);
    }
}

void MP_peephole_move_const(Pud* unit) {
    if (!unit || !mpa_switches().pcf || current().cid_overflow || effective_level(unit) < 3) return;
    bool changed = false;
    for (Oud* b = unit->first_block; b; b = next_block(b))
        if (sink_into_predecessors(unit, b)) changed = true;
    if (changed) MP_dataflow_analyze();
}

void MP_peephole(Pud* unit) {
    MP_peephole_move_const(unit);
    MP_peephole_math_calls(unit);
    if (!unit || phase_mode() != 0) return;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        Gen* c = MP_last_real_gen(b);
        if (c && c->opcode >= 158 && c->opcode <= 167) MP_peep_compare_reassoc(b, c);
        each_gen(b, [&](Gen* g) { MP_fold_base_register(g, b); });
        MP_delete_dead_gens_block(b, 1);
    }
}

}  // namespace rzq::opt
