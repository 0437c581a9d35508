#include "opt/algebra.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "il/constant_fold.h"
#include "il/backend_env.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/opt_messages.h"
#include "opt/pcon.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Record;
namespace fc = il::fold_code;
namespace ty = il::type;

namespace opc {
inline constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kShftll = 32, kShftrl = 33,
                     kShftla = 35, kShftra = 36, kAnd = 48, kOr = 49, kNot = 51, kLt = 56, kLe = 57, kEq = 58,
                     kGe = 59, kGt = 60, kNe = 61, kGoto = 152, kBne = 165, kCont = 181, kUmin = 218;
}  // namespace opc

Cnt* as_cnt(Record* r) { return r && r->kind == il::kind::kCnt ? static_cast<Cnt*>(r) : nullptr; }
il::Std* as_std(Record* r) { return r && r->kind == il::kind::kStd ? static_cast<il::Std*>(r) : nullptr; }
bool is_value_result(const Record* r) {
    return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg || r->kind == il::kind::kStd);
}
bool is_var_or_prg(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

// The types whose constants the step combines.
bool combine_type(int t) { return t == ty::kI4 || t == ty::kI8 || t == ty::kU4 || t == ty::kU8; }
bool integer_type(int t) { return t >= ty::kI1 && t <= ty::kU8; }
int type_bits(int t) { return 8 * il::type_property_table[t].size; }

int sources(const Gen* g) { return il::operand_count(g->opcode) - 1; }

// E may feed G: an ordinary gen with a VAR, PRG or STD result, all of whose
// sources, and G's, have the type of that result.
bool compatible(Gen* g, Gen* e) {
    if (e->opcode < 0 || e->opcode >= 256 || e->opcode == opc::kCont || MP_is_pseudo_gen(e)) return false;
    Record* result = e->operand(1);
    if (!is_value_result(result)) return false;
    for (Gen* x : {g, e}) {
        const int n = x->opcode == opc::kUmin ? 1 : sources(x);
        for (int i = 2; i <= n + 1; ++i) {
            Record* s = x->operand(i);
            if (!s || s->type != result->type) return false;
        }
    }
    return true;
}

bool reads_storage(Gen* e) {
    for (int i = 2; i <= il::operand_count(e->opcode); ++i)
        if (Record* r = e->operand(i); r && (il::is_lgs_kind(r->kind) || r->kind == il::kind::kEsd)) return true;
    return false;
}

// The nearest gen before G in its block, in any statement, whose result is
// `value`; null at the begin marker. A gen that reads storage is no answer
// when a store or a call lies between it and G.
Gen* defining_gen(Gen* g, Record* value, il::Oud* block) {
    if (!value) return nullptr;
    bool written = false;
    for (Gen* e = gen_previous_in_block(g, block); e && e != block->begin_marker(); e = gen_previous_in_block(e, block)) {
        if (MP_is_pseudo_gen(e)) continue;
        if (il::operand_count(e->opcode) >= 1 && e->operand(1) == value) return written && reads_storage(e) ? nullptr : e;
        written = written || MP_gen_writes_memory(e);
    }
    return nullptr;
}

// defining_gen for the rules that take only an answer `compatible` accepts,
// whose result must be a value: for anything else (a constant) no gen is
// looked for, since none would do.
Gen* defining_value_gen(Gen* g, Record* value, il::Oud* block) {
    return is_value_result(value) ? defining_gen(g, value, block) : nullptr;
}

bool zero_of_integer(Record* r) {
    Cnt* c = as_cnt(r);
    return c && integer_type(c->type) && il::constant_equals_zero(c);
}

// SUB 0, u or UMIN u: the negated value, else null.
Record* negated_value(Gen* e) {
    if (e->opcode == opc::kSub && zero_of_integer(e->operand(2))) return e->operand(3);
    if (e->opcode == opc::kUmin) return e->operand(2);
    return nullptr;
}

int opposite(int opcode) {
    switch (opcode) {
        case opc::kAdd: return opc::kSub;
        case opc::kSub: return opc::kAdd;
        case opc::kMult: return opc::kDiv;
        case opc::kDiv: return opc::kMult;
        default: return opcode;
    }
}

int combine_code(int opcode) {
    switch (opcode) {
        case opc::kAdd: return fc::kAdd;
        case opc::kSub: return fc::kSubtract;
        case opc::kMult: return fc::kMultiply;
        case opc::kAnd: return fc::kAnd;
        case opc::kOr: return fc::kOr;
        default: return 0;
    }
}

bool is_shift(int opcode) {
    return opcode == opc::kShftll || opcode == opc::kShftrl || opcode == opc::kShftla || opcode == opc::kShftra;
}

// A constant between 0 and 2147483647 in its own type.
bool small_non_negative(const Cnt* c) {
    if (!integer_type(c->type)) return false;
    if (type_bits(c->type) == 64) return c->word_pair() <= 0x7fffffffu;
    if (c->type >= ty::kI1 && c->type <= ty::kI4) return !il::constant_is_negative(c);
    return c->word(0) <= 0x7fffffffu;
}

// G becomes MOVE value; E, which fed it, is deleted.
void collapse_to_move(Gen* g, Gen* e, Record* value) {
    GenTemplate t;
    t.opcode = opc::kMove;
    t.type = g->type;
    t.flags = g->flags;
    t.operands[0] = g->operand(1);
    t.operands[1] = value;
    MP_adjust_use_counts(g, -1);
    Gen* moved = MP_copy_gen_at(t, g);
    MP_adjust_use_counts(moved, +1);
    MP_delete_gen(e, nullptr, 1);
}

// ---- the combining rules ---------------------------------------------------------

// (x op1 c1) op2 c2 for ADD, SUB and MULT.
bool combine_arithmetic(Gen* g, il::Oud* block) {
    const int op = g->opcode;
    if (op != opc::kAdd && op != opc::kSub && op != opc::kMult) return false;
    for (int i : {3, 2}) {
        if (op == opc::kSub && i == 2) break;
        const int k = 5 - i;
        if (!as_cnt(g->operand(i)) || as_cnt(g->operand(k))) continue;
        Gen* e = defining_value_gen(g, g->operand(k), block);
        if (!e || e->type != g->type || !compatible(g, e)) continue;
        const bool pair = op == opc::kMult ? e->opcode == opc::kMult
                                           : e->opcode == opc::kAdd || e->opcode == opc::kSub;
        if (!pair) continue;
        const bool either = (op == opc::kAdd && e->opcode == opc::kAdd) || op == opc::kMult;
        int j = 0;
        if (as_cnt(e->operand(3)) && !as_cnt(e->operand(2))) j = 3;
        else if (either && as_cnt(e->operand(2)) && !as_cnt(e->operand(3))) j = 2;
        if (j == 0 || (!either && i != 3)) continue;
        if (!MP_combine_safe(g, e, block, k)) continue;
        if (MP_combine_constants(g, e, i, j, op == opc::kSub)) return true;
    }
    return false;
}

// Shifts by constants of one opcode and type: the counts add.
bool combine_shifts(Gen* g, il::Oud* block) {
    if (!is_shift(g->opcode) || !as_cnt(g->operand(3)) || as_cnt(g->operand(2))) return false;
    Gen* e = defining_value_gen(g, g->operand(2), block);
    if (!e || e->opcode != g->opcode || e->type != g->type || !as_cnt(e->operand(3)) || as_cnt(e->operand(2)) ||
        !compatible(g, e))
        return false;
    if (!MP_combine_safe(g, e, block, 2)) return false;
    return MP_combine_constants(g, e, 3, 3, 0) != 0;
}

// AND and OR: constants combine; (u op v) op u becomes u op v.
bool combine_bits(Gen* g, il::Oud* block) {
    if (g->opcode != opc::kAnd && g->opcode != opc::kOr) return false;
    for (int p : {2, 3}) {
        Record* t = g->operand(p);
        if (!is_value_result(t)) continue;
        Gen* e = defining_gen(g, t, block);
        if (!e || e->opcode != g->opcode || e->type != g->type || !compatible(g, e)) continue;
        Record* w = g->operand(5 - p);
        Record* u = e->operand(2);
        Record* v = e->operand(3);
        if (as_cnt(w)) {
            const int j = as_cnt(v) ? 3 : as_cnt(u) ? 2 : 0;
            if (j == 0 || as_cnt(e->operand(5 - j))) continue;
            if (!MP_combine_safe(g, e, block, p)) continue;
            if (MP_combine_constants(g, e, 5 - p, j, 0)) return true;
            continue;
        }
        if (!MP_same_operand(w, u) && !MP_same_operand(w, v)) continue;
        if (!MP_combine_safe(g, e, block, p)) continue;
        MP_store_operand(g->operand(p), u);
        MP_store_operand(g->operand(5 - p), v);
        MP_delete_gen(e, nullptr, 1);
        return true;
    }
    return false;
}

// -(-u), NOT NOT u: MOVE u.
bool cancel_negations(Gen* g, il::Oud* block) {
    int index = 0;
    if (g->opcode == opc::kSub && zero_of_integer(g->operand(2))) index = 3;
    else if (g->opcode == opc::kUmin || g->opcode == opc::kNot) index = 2;
    if (index == 0) return false;
    Gen* e = defining_value_gen(g, g->operand(index), block);
    if (!e || !compatible(g, e)) return false;
    Record* u = g->opcode == opc::kNot ? (e->opcode == opc::kNot ? e->operand(2) : nullptr) : negated_value(e);
    if (!u || !MP_combine_safe(g, e, block, index)) return false;
    collapse_to_move(g, e, u);
    return true;
}

// x + (-u) and (-u) + x become x - u, x - (-u) becomes x + u.
bool absorb_negation(Gen* g, il::Oud* block) {
    if (g->opcode != opc::kAdd && g->opcode != opc::kSub) return false;
    // -(-u) is left to the double negation.
    if (g->opcode == opc::kSub && zero_of_integer(g->operand(2))) return false;
    for (int p : {3, 2}) {
        if (g->opcode == opc::kSub && p == 2) break;
        if (!as_std(g->operand(p))) continue;
        Gen* e = defining_gen(g, g->operand(p), block);
        if (!e || !compatible(g, e)) continue;
        Record* u = negated_value(e);
        if (!u || !MP_combine_safe(g, e, block, p)) continue;
        Record* x = g->operand(5 - p);
        if (!x || as_std(x) == as_std(g->operand(p))) continue;
        g->opcode = static_cast<std::int16_t>(g->opcode == opc::kAdd ? opc::kSub : opc::kAdd);
        MP_store_operand(g->operand(2), x);
        MP_store_operand(g->operand(3), u);
        MP_delete_gen(e, nullptr, 1);
        return true;
    }
    return false;
}

// x = MOVE s right after s = MOVE x: x keeps its value.
bool undo_move_pair(Gen* g) {
    if (g->opcode != opc::kMove || !is_var_or_prg(g->operand(1))) return false;
    Gen* p = gen_previous(g);
    il::Std* s = as_std(g->operand(2));
    if (!p || p->opcode != opc::kMove || !s || p->operand(1) != s || s->use_count != 1) return false;
    if (p->operand(2) != g->operand(1)) return false;
    MP_store_operand(g->operand(2), g->operand(1));
    MP_delete_gen(p, nullptr, 1);
    return true;
}

// y / (y * y) with the product immediately before: 1 / y.
bool divide_by_square(Gen* g) {
    if (g->opcode != opc::kDiv || !il::type_in_class(g->type, il::type_class::kReal)) return false;
    Gen* p = gen_previous(g);
    il::Std* t = as_std(g->operand(3));
    if (!p || p->opcode != opc::kMult || !t || p->operand(1) != t || p->type != g->type) return false;
    Record* y = g->operand(2);
    if (!y || p->operand(2) != y || p->operand(3) != y || y->type != g->type) return false;
    Cnt* one = il::one_constant(g->type);
    one->flags |= il::cnt_flag::kMemory;
    MP_store_operand(g->operand(2), one);
    MP_store_operand(g->operand(3), y);
    if (t->use_count == 0) MP_delete_gen(p, nullptr, 1);
    return true;
}

// (-a) * (-b) of two single-use negations right before G: a * b.
bool cancel_negated_factors(Gen* g, il::Oud* block) {
    if (g->opcode != opc::kMult) return false;
    il::Std* t1 = as_std(g->operand(2));
    il::Std* t2 = as_std(g->operand(3));
    if (!t1 || !t2 || t1 == t2) return false;
    Gen* p1 = gen_previous(g);
    Gen* p2 = p1 ? gen_previous(p1) : nullptr;
    if (!p1 || !p2) return false;
    Gen* n1 = t1->definition();
    Gen* n2 = t2->definition();
    if (!((n1 == p1 && n2 == p2) || (n1 == p2 && n2 == p1))) return false;
    if (!compatible(g, n1) || !compatible(g, n2)) return false;
    Record* a = negated_value(n1);
    Record* b = negated_value(n2);
    if (!a || !b || !MP_combine_safe(g, n1, block, 2) || !MP_combine_safe(g, n2, block, 3)) return false;
    MP_store_operand(g->operand(2), a);
    MP_store_operand(g->operand(3), b);
    MP_delete_gen(n1, nullptr, 1);
    MP_delete_gen(n2, nullptr, 1);
    return true;
}

// Conditional branches right before a GOTO to their own target.
bool is_conditional_branch(int opcode) { return opcode >= 160 && opcode <= 165; }

void drop_branches_to_goto_target(Gen* go) {
    for (Gen* p = gen_previous(go); p && is_conditional_branch(p->opcode) && p->operand(1) == go->operand(1);
         p = gen_previous(go))
        MP_delete_gen(p, nullptr, 1);
}

unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

void trace_gen(std::FILE* f, Gen* h, Gen* g, Gen* e) {
    const char* label = h == g ? "base" : h == e ? "targ" : "    ";
    std::fprintf(f, "%s::%x:(%2x),(%2x):", label, address(h), static_cast<unsigned>(h->opcode),
                 static_cast<unsigned>(h->type));
    const int n = il::operand_count(h->opcode);
    auto kind = [](Record* r) { return r ? static_cast<unsigned>(r->kind) : 0u; };
    if (n == 3) {
        std::fprintf(f, " [%x](%x) [%x](%x) [%x](%x)", kind(h->operand(1)), address(h->operand(1)),
                     kind(h->operand(2)), address(h->operand(2)), kind(h->operand(3)), address(h->operand(3)));
    } else if (n == 2) {
        std::fprintf(f, " [%x](%x) [%x](%x)             ", kind(h->operand(1)), address(h->operand(1)),
                     kind(h->operand(2)), address(h->operand(2)));
    } else {
        std::fprintf(f, "    OPE_NUM is not 2 & 3 ");
    }
    const int i = n >= 2 && as_cnt(h->operand(2)) ? 2 : n >= 3 && as_cnt(h->operand(3)) ? 3 : 0;
    if (i) {
        const Cnt* c = as_cnt(h->operand(i));
        const int t = c->type;
        const bool integral = integer_type(t) || t == ty::kL1 || t == ty::kL2 || t == ty::kL4 || t == ty::kL8;
        if (integral && il::type_property_table[t].size == 8)
            std::fprintf(f, " cnt_op2:0x%x 0x%x ", c->word(1), c->word(0));
        else if (integral)
            std::fprintf(f, i == 2 ? " cnt_op2:%d " : " cnt_op3:%d ", static_cast<int>(c->word(0)));
        else
            std::fprintf(f, " cnt_op2:%s", il::type_property_table[t].name);
    }
    std::fprintf(f, "\n");
}

void trace_block(il::Oud* block, Gen* g, Gen* e, bool before) {
    std::FILE* f = il::error_stream();
    if (before) {
        std::fprintf(f, "*********************************************************************\n");
        std::fprintf(f, "<<< targ=%x base=%x >>>\n", address(e), address(g));
        std::fprintf(f, "=== Before action : OUD=%x\n", address(block));
    } else {
        std::fprintf(f, "---------------------------------------------------------------------\n");
        std::fprintf(f, "=== After  action : OUD=%x\n", address(block));
    }
    for (Record* r = block->begin; r && r->kind == il::kind::kGen; r = r->link) trace_gen(f, static_cast<Gen*>(r), g, e);
}

// (x + c1) < c2 becomes x < c2 - c1 and (x - c1) < c2 becomes x < c2 + c1, for
// comparisons and conditional branches of INTEGER(4) and INTEGER(8).
bool fold_constant_into_compare(Gen* g, il::Oud* block) {
    const bool compare = g->opcode >= opc::kLt && g->opcode <= opc::kNe;
    if (!compare && !is_conditional_branch(g->opcode)) return false;
    if (g->type != ty::kI4 && g->type != ty::kI8) return false;
    bool changed = false;
    for (;;) {
        Cnt* c2 = as_cnt(g->operand(3));
        Record* first = g->operand(2);
        if (!c2 || !as_std(first)) return changed;
        Gen* e = defining_gen(g, first, block);
        if (!e || (e->opcode != opc::kAdd && e->opcode != opc::kSub)) return changed;
        int j = as_cnt(e->operand(3)) && !as_cnt(e->operand(2)) ? 3 : 0;
        if (!j && e->opcode == opc::kAdd && as_cnt(e->operand(2)) && !as_cnt(e->operand(3))) j = 2;
        if (!j) return changed;
        Record* x = e->operand(5 - j);
        if (!x || x->type != g->type || e->type != g->type) return changed;
        if (!MP_combine_safe(g, e, block, 2)) return changed;
        Cnt* folded = MP_pcon_fold(e->opcode == opc::kAdd ? fc::kSubtract : fc::kAdd, g->type, c2, as_cnt(e->operand(j)));
        if (!folded) return changed;
        const bool trace = (mpa_switches().mpa_general_dump_mask & 0x100) != 0;
        if (trace) trace_block(block, g, e, true);
        folded->flags |= il::cnt_flag::kMemory;
        g->operand(3) = folded;
        MP_store_operand(g->operand(2), x);
        MP_delete_gen(e, nullptr, 1);
        if (trace) trace_block(block, g, nullptr, false);
        changed = true;
    }
}

// u AND NOT u is 0, u OR NOT u all ones, with the NOT immediately before G.
bool with_own_complement(Gen* g) {
    if ((g->opcode != opc::kAnd && g->opcode != opc::kOr) || !integer_type(g->type)) return false;
    Gen* p = gen_previous(g);
    if (!p || p->opcode != opc::kNot || !compatible(g, p)) return false;
    il::Std* t = as_std(p->operand(1));
    Record* u = p->operand(2);
    if (!t || t->use_count != 1) return false;
    const bool pair = (g->operand(2) == u && g->operand(3) == t) || (g->operand(2) == t && g->operand(3) == u);
    if (!pair) return false;
    Cnt* zero = il::zero_constant(g->type);
    Cnt* value = g->opcode == opc::kAnd ? zero : MP_pcon_fold(fc::kComplement, g->type, zero, nullptr);
    if (!value) return false;
    value->flags |= il::cnt_flag::kMemory;
    collapse_to_move(g, p, value);
    return true;
}

// LT and GT of an integer type against a constant become LE and GE, the
// constant moved by one, where that stays inside the type.
void normalize_strict_compare(Gen* g) {
    if (g->opcode != opc::kLt && g->opcode != opc::kGt) return;
    if (!integer_type(g->type) || !as_std(g->operand(1))) return;
    if (as_cnt(g->operand(2)) && !as_cnt(g->operand(3))) {
        std::swap(g->operand(2), g->operand(3));
        g->opcode = static_cast<std::int16_t>(g->opcode == opc::kLt ? opc::kGt : opc::kLt);
    }
    Cnt* c = as_cnt(g->operand(3));
    if (!c || c->type != g->type || as_cnt(g->operand(2))) return;
    const bool lt = g->opcode == opc::kLt;
    Cnt* limit = lt ? il::min_value_constant(g->type) : il::max_value_constant(g->type);
    if (!limit || MP_same_operand(c, limit)) return;
    Cnt* moved = MP_pcon_fold(lt ? fc::kSubtract : fc::kAdd, g->type, c, il::one_constant(g->type));
    if (!moved) return;
    moved->flags |= il::cnt_flag::kMemory;
    g->operand(3) = moved;
    g->opcode = static_cast<std::int16_t>(lt ? opc::kLe : opc::kGe);
}

// The nearest AND or OR before the branch in its block, in any statement.
Gen* nearest_and_or(Gen* branch, il::Oud* block) {
    for (Gen* e = gen_previous_in_block(branch, block); e && e != block->begin_marker();
         e = gen_previous_in_block(e, block))
        if (e->opcode == opc::kAnd || e->opcode == opc::kOr) return e;
    return nullptr;
}

// BNE t, c2 with t = x AND c1 (or OR c1) that can never equal c2: the
// branch compares c1 with c2, and the AND or OR goes.
void constant_masked_branch(Gen* branch, il::Oud* block) {
    il::Std* t = as_std(branch->operand(2));
    Cnt* c2 = as_cnt(branch->operand(3));
    if (!t || t->use_count != 1 || !c2 || !integer_type(c2->type)) return;
    Gen* e = nearest_and_or(branch, block);
    if (!e || e->operand(1) != t || !integer_type(e->type)) return;
    Record* a = e->operand(2);
    Record* b = e->operand(3);
    if (!(a && a->type == c2->type) && !(b && b->type == c2->type)) return;
    Cnt* c1 = as_cnt(b) ? as_cnt(b) : as_cnt(a);
    if (!c1 || c1->type != c2->type) return;
    const int code = e->opcode == opc::kAnd ? fc::kAnd : fc::kOr;
    Cnt* masked = MP_pcon_fold(code, c2->type, c1, c2);
    if (!masked || MP_same_operand(masked, c2)) return;
    MP_store_operand(branch->operand(2), c1);
    branch->type = c2->type;
    MP_delete_gen(e, nullptr, 1);
}

// EQ/NE x, 0/1 with x the result of an earlier comparison C: C, or its
// negation, serves.
int negated_compare(int opcode) {
    static const int kNegation[] = {59, 60, 61, 56, 57, 58};  // LT..NE -> GE GT NE LT LE EQ
    return kNegation[opcode - opc::kLt];
}

void fold_compare_of_compare(Gen* g, il::Oud* block) {
    if (g->opcode != opc::kEq && g->opcode != opc::kNe) return;
    Cnt* c = as_cnt(g->operand(3));
    if (!c || c->type < ty::kI1 || c->type > ty::kI8) return;
    const bool zero = il::constant_equals_zero(c), one = il::constant_equals_one(c);
    if (!zero && !one) return;
    Record* x = g->operand(2);
    if (!is_value_result(x)) return;
    Gen* cmp = nullptr;
    for (Gen* e = gen_previous_in_block(g, block); e && e != block->begin_marker();
         e = gen_previous_in_block(e, block)) {
        if (e->opcode >= opc::kLt && e->opcode <= opc::kNe) {
            cmp = e;
            break;
        }
    }
    if (!cmp || cmp->operand(1) != x || (cmp->type >= ty::kU1 && cmp->type <= ty::kU8)) return;
    if (!MP_combine_safe(g, cmp, block, 2)) return;
    // Neither of C's sources may change before the test.
    for (Gen* h = static_cast<Gen*>(cmp->link); h && h != g; h = static_cast<Gen*>(h->link)) {
        if (MP_is_pseudo_gen(h)) continue;
        if (h->operand(1) == cmp->operand(2) || h->operand(1) == cmp->operand(3)) return;
    }
    const bool keeps = (g->opcode == opc::kEq) == one;  // x EQ 1, x NE 0
    // NOT (a < b) is no a >= b when either may be a NaN.
    if (!keeps && il::type_in_class(cmp->type, il::type_class::kReal | il::type_class::kComplex)) return;
    if (!keeps) cmp->opcode = static_cast<std::int16_t>(negated_compare(cmp->opcode));
    GenTemplate t;
    t.opcode = opc::kMove;
    t.type = x->type;
    t.flags = g->flags;
    t.operands[0] = g->operand(1);
    t.operands[1] = x;
    MP_adjust_use_counts(g, -1);
    Gen* moved = MP_copy_gen_at(t, g);
    MP_adjust_use_counts(moved, +1);
}

// a*s + b*s (or a*s - b*s) of two single-use products sharing s: the later
// product becomes a + b (a - b), G the product of s and that sum, and the
// earlier product goes.
bool factor_products(Gen* g, il::Oud* block) {
    if (g->opcode != opc::kAdd && g->opcode != opc::kSub) return false;
    if (!integer_type(g->type) && !il::type_in_class(g->type, il::type_class::kReal | il::type_class::kComplex))
        return false;
    il::Std* t1 = as_std(g->operand(2));
    il::Std* t2 = as_std(g->operand(3));
    if (!t1 || !t2 || t1 == t2 || t1->use_count != 1 || t2->use_count != 1) return false;
    Gen* m1 = t1->definition();
    Gen* m2 = t2->definition();
    if (!m1 || !m2 || m1->opcode != opc::kMult || m2->opcode != opc::kMult) return false;
    if (defining_gen(g, t1, block) != m1 || defining_gen(g, t2, block) != m2) return false;
    if (!compatible(g, m1) || !compatible(g, m2) || m1->type != g->type || m2->type != g->type) return false;
    Gen* p1 = gen_previous(g);
    Gen* p2 = p1 ? gen_previous(p1) : nullptr;
    const bool adjacent = (p1 == m1 && p2 == m2) || (p1 == m2 && p2 == m1);
    if (!adjacent) {
        for (Gen* m : {m1, m2})
            for (int i : {2, 3})
                if (!as_std(m->operand(i)) && !as_cnt(m->operand(i))) return false;
    }
    int s1 = 0, s2 = 0;
    for (int i : {2, 3})
        for (int j : {2, 3})
            if (!s1 && MP_same_operand(m1->operand(i), m2->operand(j))) {
                s1 = i;
                s2 = j;
            }
    if (!s1) return false;
    Record* shared = m1->operand(s1);
    Record* o1 = m1->operand(5 - s1);
    Record* o2 = m2->operand(5 - s2);
    // The later product is the one nearer to G.
    bool m2_later = false;
    for (Gen* h = m1; h && h != g; h = static_cast<Gen*>(h->link))
        if (h == m2) m2_later = true;
    Gen* later = m2_later ? m2 : m1;
    Gen* earlier = m2_later ? m1 : m2;
    later->opcode = g->opcode;
    MP_store_operand(later->operand(2), o1);
    MP_store_operand(later->operand(3), o2);
    Record* sum = later->operand(1);
    g->opcode = opc::kMult;
    MP_store_operand(g->operand(2), shared);
    MP_store_operand(g->operand(3), sum);
    MP_delete_gen(earlier, nullptr, 1);
    (void)block;
    return true;
}

}  // namespace

int MP_combine_safe(Gen* g, Gen* e, il::Oud*, int index) {
    Record* result = e->operand(1);
    il::Std* s = as_std(result);
    // Only a temporary read once, by G at the index, is known dead here.
    if (!s || g->operand(index) != result || s->use_count != 1) return 0;
    for (int i = 2; i <= sources(e) + 1; ++i) {
        Record* v = e->operand(i);
        if (!is_var_or_prg(v) || coordinate_id_of(v) < 0) continue;
        const int id = coordinate_id_of(v);
        for (Gen* h = static_cast<Gen*>(e->link); h && h != g; h = static_cast<Gen*>(h->link)) {
            if (MP_is_pseudo_gen(h)) continue;
            // An operation into a temporary defines nothing else.
            const bool call =
                (il::opcode_property_table[h->opcode].flags & (il::opflag::kCall | il::opflag::kEffects)) != 0;
            if (!call && h->opcode < 256 && il::operand_count(h->opcode) >= 1 && as_std(h->operand(1))) continue;
            if (h->operand(1) == v || current().glgbit_length <= 0) return 0;
            ScratchCell* saved = scratch_cursor();
            Bvd* def = borrow_scratch_bvd();
            Bvd* ref = borrow_scratch_bvd();
            MP_dflow_gen(h, def, ref, nullptr);
            const bool defines = (def->flags & bvd_flag::kUntracked) || bv_test(def, id);
            restore_scratch_cursor(saved);
            if (defines) return 0;
        }
    }
    return 1;
}

int MP_combine_constants(Gen* g, Gen* e, int i, int j, int want_opposite) {
    Cnt* cg = as_cnt(g->operand(i));
    Cnt* ce = as_cnt(e->operand(j));
    if (!cg || !ce) return 0;
    if (cg->type != ce->type && (!small_non_negative(cg) || !small_non_negative(ce))) return 0;
    Cnt* folded = nullptr;
    if (is_shift(e->opcode)) {
        Cnt* a = MP_pcon_fold(fc::kAdd, e->type, cg, ce);
        const int width = type_bits(e->type);
        Cnt* ca = MP_fold_convert(e->type, cg);
        Cnt* cb = MP_fold_convert(e->type, ce);
        if (!a || !ca || !cb) return 0;
        for (Cnt* c : {ca, cb, a})
            if (il::constant_is_negative(c) || (type_bits(e->type) == 64 ? c->word_pair() : c->word(0)) >=
                                                    static_cast<std::uint64_t>(width))
                return 0;
        folded = a;
    } else {
        const int combining = want_opposite ? opposite(e->opcode) : e->opcode;
        const int code = combine_code(combining);
        if (code == 0) return 0;
        folded = MP_pcon_fold(code, e->type, cg, ce);
    }
    if (!folded) return 0;
    folded->flags |= il::cnt_flag::kMemory;
    g->operand(i) = folded;
    MP_store_operand(g->operand(5 - i), e->operand(5 - j));
    g->type = e->type;
    MP_delete_gen(e, nullptr, 1);
    return 1;
}

Gen* MP_regen_with_opcode(Gen* gen, int opcode) {
    if (il::operand_count(opcode) <= il::operand_count(gen->opcode)) return gen;
    GenTemplate t;
    t.opcode = opcode;
    t.type = gen->type;
    t.flags = gen->flags;
    for (int i = 1; i <= il::operand_count(gen->opcode); ++i) t.operands[i - 1] = gen->operand(i);
    return MP_copy_gen_at(t, gen);
}

void MP_cmcc_compare_prepass(il::Oud* block) {
    if (mpa_switches().cmcc_peephole_mask & 0x80) return;
    // Every statement of the block, back to its begin marker.
    for (Gen* g = block->end; g && g != block->begin_marker(); g = gen_previous_in_block(g, block)) {
        if (g->opcode == opc::kBne) constant_masked_branch(g, block);
        else fold_compare_of_compare(g, block);
        if (mpa_switches().cmcc_peephole_mask & 0x08) normalize_strict_compare(g);
    }
}

void MP_cmcc_algebra(Gen* g, il::Oud* block, Gen** resume) {
    *resume = g;
    const bool x08 = (mpa_switches().cmcc_peephole_mask & 0x88) == 0x08;
    if (is_conditional_branch(g->opcode)) {
        if (x08) fold_constant_into_compare(g, block);
        return;
    }
    if (g->opcode == opc::kGoto) {
        if (!(mpa_switches().cmcc_peephole_mask & 0x80)) drop_branches_to_goto_target(g);
        return;
    }
    if (g->opcode < 0 || g->opcode >= 256 || il::operand_count(g->opcode) < 2) return;
    if (!is_value_result(g->operand(1))) return;
    const bool floating = il::type_in_class(g->type, il::type_class::kReal | il::type_class::kComplex);
    if (floating) {
        MpaWorkArea* w = work_area();
        Record* region = w ? static_cast<Record*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
        if (!MP_loop_allows_eval(current_pud(), region)) return;
    }
    if (mpa_switches().cmcc_peephole_mask & 0x80) return;
    if (factor_products(g, block) || absorb_negation(g, block) || cancel_negated_factors(g, block)) {
        if (floating) MP_issue_opt_message_near(8209, g);
        return;
    }
    if (floating) {
        divide_by_square(g);
        return;
    }
    if (undo_move_pair(g)) return;
    if (x08 && fold_constant_into_compare(g, block)) return;
    if (combine_type(g->type) &&
        (combine_arithmetic(g, block) || combine_shifts(g, block) || combine_bits(g, block) ||
         cancel_negations(g, block)))
        return;
    with_own_complement(g);
}

}  // namespace rzq::opt
