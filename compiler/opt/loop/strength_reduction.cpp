// Strength reduction of induction-variable uses: t = f(i) inside the loop
// becomes a variable set to f(i) in the preheader and advanced right after
// the increment of i, so that it equals f(i) at every point of the loop.
#include <algorithm>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/loop/loop_passes.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kConv = 43, kCallpe = 96;
constexpr std::uint32_t kIntegerPower = 303;  // INTEGER(4) ** INTEGER(4)

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

template <class F>
void each_successor(Oud* b, F f) {
    for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link))
        if (s->target) f(s->target);
}

bool in_region(Scr* region, Oud* b) { return region_contains(region, b); }

Bvd* scratch_vector() { return induction_scratch_vector(); }

bool visible_outside(int id) { return induction_id_visible_outside(id); }

bool busy_on_entry(Oud* b, int id) {
    if (!b->ref && !b->box) return true;  // no vectors: assume it live
    Bvd* v = scratch_vector();
    MP_oud_busy_on_entry(b, v);
    return bv_test(v, id) || (v->flags & bvd_flag::kUntracked);
}

bool reads_id(Gen* g, int id) {
    Bvd* def = scratch_vector();
    Bvd* ref = scratch_vector();
    MP_dflow_gen(g, def, ref, nullptr);
    return bv_test(ref, id) || (ref->flags & bvd_flag::kUntracked);
}

void or_gen_sets(Gen* g, Record* def_slot, Record* ref_slot) {
    Bvd* def = scratch_vector();
    Bvd* ref = scratch_vector();
    MP_dflow_gen(g, def, ref, nullptr);
    if (def_slot) MP_bv_or(static_cast<Bvd*>(def_slot), def);
    if (ref_slot) MP_bv_or(static_cast<Bvd*>(ref_slot), ref);
}

void set_bit(Record* v, int id) {
    if (v && id > 0) bv_set(static_cast<Bvd*>(v), id);
}

void reset_bit(Record* v, int id) {
    if (v && id > 0) bv_reset(static_cast<Bvd*>(v), id);
}

// The analysis of one use t = f(i).
struct Use {
    Gen* gen = nullptr;
    InductionVar* iv = nullptr;
    Record* invariant = nullptr;
    int use_kind = 0;  // 1: i is the first source, 2: the second
    int pattern = 0;
};

bool is_increment_or_made(Gen* g) {
    RegionInductions& s = region_inductions();
    if (std::find(s.made.begin(), s.made.end(), g) != s.made.end()) return true;
    for (InductionVar* v : s.variables)
        if (v->increment == g) return true;
    return false;
}

bool real_conversion(int type) { return type == il::type::kR4 || type == il::type::kR8; }

// t = conversion of i: to a wider INTEGER kind (exact), or to REAL(4) or
// REAL(8) where the loop allows evaluation to round differently (the sum of
// steps drifts from the converted value once it passes the mantissa).
Use analyze_conversion(Gen* g, Scr* region) {
    Use u;
    Record* r = g->operand(1);
    Record* a = g->operand(2);
    if (!r || (!is_variable(r) && r->kind != il::kind::kStd) || r->type != g->type || !a || is_increment_or_made(g))
        return u;
    InductionVar* iv = MP_find_induction(a);
    if (!iv || a->type != iv->variable->type || r == a) return u;
    const bool widening = il::is_integer_type(g->type) && g->type > a->type;
    if (!widening && !(real_conversion(g->type) && MP_loop_allows_eval(current_pud(), region))) return u;
    u.iv = iv;
    u.use_kind = 1;
    u.invariant = g->operand(3);  // the target type
    u.pattern = iv_pattern::kConversion;
    return u;
}

// The gen after `g` in its block, pseudo gens passed over.
Gen* next_real(Gen* g, Oud* b) {
    for (Gen* x = gen_of(g->link); x && x != b->end; x = gen_of(x->link))
        if (!MP_is_pseudo_gen(x)) return x;
    return nullptr;
}

// t = i + j or t = i - j, both induction variables with constant steps and
// increments that follow each other in one block: t then steps by the sum
// or difference of their steps right after the later increment, and equals
// i + j everywhere but between the two.
Use analyze_two_variables(Gen* g, InductionVar* ia, InductionVar* ib) {
    Use u;
    std::int64_t sa = 0, sb = 0;
    if (ia == ib || ia->block != ib->block || !integer_constant_value(ia->step, sa) ||
        !integer_constant_value(ib->step, sb))
        return u;
    InductionVar* later = nullptr;
    if (next_real(ia->increment, ia->block) == ib->increment) later = ib;
    else if (next_real(ib->increment, ib->block) == ia->increment) later = ia;
    if (!later || g->operand(1) == ia->variable || g->operand(1) == ib->variable) return u;
    u.iv = later;
    u.use_kind = later == ia ? 1 : 2;
    u.invariant = later == ia ? g->operand(3) : g->operand(2);
    u.pattern = iv_pattern::kTwoVariables;
    return u;
}

// t = c ** i of INTEGER(4) values: the run-time power wraps as the loop's
// multiplications do and never fails for an exponent that is not negative,
// so t steps by the factor c ** s when i starts at zero or above and steps
// up by s (1 to 4).
Use analyze_power(Gen* g) {
    Use u;
    Record* r = g->operand(1);
    Record* callee = g->operand(2);
    Record *x = nullptr, *y = nullptr;
    if (!callee || callee->kind != il::kind::kInd || static_cast<il::Ind*>(callee)->key != kIntegerPower) return u;
    if (g->type != il::type::kI4 || !r || (!is_variable(r) && r->kind != il::kind::kStd) || r->type != g->type ||
        is_increment_or_made(g))
        return u;
    if (!MP_power_call_args(g, &x, &y) || !x || !y || x->type != g->type || y->type != g->type) return u;
    InductionVar* iv = MP_find_induction(y);
    std::int64_t step = 0, first = 0;
    if (!iv || iv->subtract || !integer_constant_value(iv->step, step) || step < 1 || step > 4) return u;
    if (x == y || r == x || r == y || MP_find_induction(x) || !is_region_invariant(x)) return u;
    if (!MP_induction_entry_value(iv, region_inductions().preheader, first) || first < 0) return u;
    u.iv = iv;
    u.use_kind = 2;
    u.invariant = x;
    u.pattern = iv_pattern::kPower;
    return u;
}

Use analyze_gen(Gen* g, Scr* region);

Use analyze(Gen* g, Scr* region) {
    Use u = analyze_gen(g, region);
    u.gen = g;
    return u;
}

Use analyze_gen(Gen* g, Scr* region) {
    Use u;
    RegionInductions& s = region_inductions();
    if (s.region != region || !s.preheader || phase_mode() != 0) return u;
    if (g->opcode == kConv) return analyze_conversion(g, region);
    if (g->opcode == kCallpe) return analyze_power(g);
    if (g->opcode != kAdd && g->opcode != kSub && g->opcode != kMult) return u;
    if (!il::is_integer_type(g->type) || is_increment_or_made(g)) return u;
    Record* r = g->operand(1);
    if (!r || (!is_variable(r) && r->kind != il::kind::kStd) || r->type != g->type) return u;
    Record* a = g->operand(2);
    Record* b = g->operand(3);
    if (!a || !b || a->type != g->type || b->type != g->type) return u;
    InductionVar* ia = MP_find_induction(a);
    InductionVar* ib = MP_find_induction(b);
    if (ia && ib) return g->opcode == kMult ? u : analyze_two_variables(g, ia, ib);
    if (!ia && !ib) return u;
    u.iv = ia ? ia : ib;
    u.use_kind = ia ? 1 : 2;
    u.invariant = ia ? b : a;
    if (r == u.iv->variable || r == u.invariant || !is_region_invariant(u.invariant)) {
        u.iv = nullptr;
        return u;
    }
    std::int64_t c = 0;
    switch (g->opcode) {
        case kAdd: u.pattern = iv_pattern::kPlusInvariant; break;
        case kSub: u.pattern = u.use_kind == 1 ? iv_pattern::kPlusInvariant : iv_pattern::kInvariantMinus; break;
        default:
            if (!integer_constant_value(u.invariant, c) || c == 0) u.pattern = iv_pattern::kOtherFactor;
            else u.pattern = c > 0 ? iv_pattern::kPositiveFactor : iv_pattern::kNegativeFactor;
    }
    return u;
}

Record* new_derived_variable(int type);

Record* preheader_product(Record* a, Record* b, int type) { return MP_preheader_value(kMult, a, b, type); }

// The invariant c times the step s of i, computed once in the preheader
// (a constant when both are).
Record* factor_step(const Use& u, int type) {
    std::int64_t s = 0, c = 0;
    const bool constant_step = integer_constant_value(u.iv->step, s);
    if (constant_step && integer_constant_value(u.invariant, c)) {
        const __int128 product = static_cast<__int128>(s) * c;
        if (product > INT64_MAX || product < INT64_MIN || !fits_integer_kind(static_cast<std::int64_t>(product), type))
            return nullptr;
        return integer_constant(static_cast<std::int64_t>(product), type);
    }
    if (constant_step && s == 1) return u.invariant;
    return preheader_product(u.invariant, u.iv->step, type);
}

// m ** s for the step s of i (1 to 4): m itself, a folded constant (the
// product wraps as the run-time power does), or products in the preheader.
Record* power_step(const Use& u, int type) {
    std::int64_t s = 0, m = 0;
    if (!integer_constant_value(u.iv->step, s) || s < 1 || s > 4) return nullptr;
    if (s == 1) return u.invariant;
    if (integer_constant_value(u.invariant, m)) {
        std::uint32_t p = 1;
        for (std::int64_t k = 0; k < s; ++k) p *= static_cast<std::uint32_t>(m);
        return integer_constant(static_cast<std::int32_t>(p), type);
    }
    Record* p = preheader_product(u.invariant, u.invariant, type);
    for (std::int64_t k = 2; p && k < s; ++k) p = preheader_product(p, u.invariant, type);
    return p;
}

// The step of i converted to the derived variable's type; a constant step only.
Record* converted_step(const Use& u, int type) {
    std::int64_t s = 0;
    if (!integer_constant_value(u.iv->step, s)) return nullptr;
    if (il::is_integer_type(type)) return integer_constant(s, type);
    if (type == il::type::kR4) {
        const float f = static_cast<float>(s);
        if (static_cast<std::int64_t>(f) != s) return nullptr;
        return il::make_r4_constant(&f);
    }
    const double d = static_cast<double>(s);
    if (static_cast<std::int64_t>(d) != s) return nullptr;
    return il::make_r8_constant(&d);
}

// The step of t = i + j or i - j, added after the later increment: the
// signed steps of both combined as the gen combines the variables.
Record* combined_step(const Use& u, int type) {
    InductionVar* other = MP_find_induction(u.invariant);
    std::int64_t s1 = 0, s2 = 0;
    if (!other || !integer_constant_value(u.iv->step, s1) || !integer_constant_value(other->step, s2)) return nullptr;
    __int128 mine = u.iv->subtract ? -static_cast<__int128>(s1) : s1;
    __int128 theirs = other->subtract ? -static_cast<__int128>(s2) : s2;
    Gen* g = u.gen;
    __int128 total = 0;
    if (g->opcode == kAdd) total = mine + theirs;
    else total = u.use_kind == 1 ? mine - theirs : theirs - mine;
    if (u.iv->subtract) total = -total;  // the increment keeps i's opcode
    if (total > INT64_MAX || total < INT64_MIN || !fits_integer_kind(static_cast<std::int64_t>(total), type))
        return nullptr;
    return integer_constant(static_cast<std::int64_t>(total), type);
}

// The new variable's step and increment opcode; false when the step cannot
// be formed or a constant step overflows.
bool derived_step(const Use& u, int type, Record*& step, int& opcode) {
    const int base_opcode = u.iv->subtract ? kSub : kAdd;
    opcode = base_opcode;
    switch (u.pattern) {
        case iv_pattern::kPlusInvariant: step = u.iv->step; return true;
        case iv_pattern::kInvariantMinus:
            step = u.iv->step;
            opcode = base_opcode == kAdd ? kSub : kAdd;
            return true;
        case iv_pattern::kPositiveFactor:
        case iv_pattern::kNegativeFactor:
        case iv_pattern::kOtherFactor: step = factor_step(u, type); return step != nullptr;
        case iv_pattern::kConversion: step = converted_step(u, type); return step != nullptr;
        case iv_pattern::kTwoVariables: step = combined_step(u, type); return step != nullptr;
        case iv_pattern::kPower:
            step = power_step(u, type);
            opcode = kMult;
            return step != nullptr;
        default: return false;
    }
}

// The using gen's result may itself become the derived variable: it is a
// local VAR or PRG, the gen is its only definition in the loop, and it is
// live neither on entry to the loop, nor after it, nor right after the
// increment of i.
bool result_can_become_derived(Gen* g, Oud* block, const Use& u, Scr* region) {
    Record* r = g->operand(1);
    if (!is_variable(r) || shares_storage(r)) return false;
    const int id = coordinate_id_of(r);
    RegionInductions& s = region_inductions();
    if (id <= 0 || id >= static_cast<int>(s.definitions.size()) || s.definitions[id] != 1) return false;
    if (visible_outside(id)) return false;
    bool live = false;
    if (busy_on_entry(region->first_member, id)) return false;
    for (Oud* b : region_blocks(region))
        each_successor(b, [&](Oud* t) {
            if (!in_region(region, t) && busy_on_entry(t, id)) live = true;
        });
    if (live) return false;
    // Right after the increment: the reads up to the using gen, or the
    // block's successors when the using gen does not follow in the block.
    bool use_follows = false;
    for (Gen* x = gen_of(u.iv->increment->link); x && x != u.iv->block->end; x = gen_of(x->link)) {
        if (x == g) {
            use_follows = true;
            break;
        }
        if (reads_id(x, id)) return false;
    }
    if (!use_follows) {
        each_successor(u.iv->block, [&](Oud* t) {
            if (busy_on_entry(t, id)) live = true;
        });
        if (live) return false;
    }
    (void)block;
    return true;
}

// A memory-homed local for a derived value: a register for the whole unit
// would be taken from every block's temporaries.
Record* new_derived_variable(int type) {
    il::Var* v = il::add_pud_var(current_pud(), il::type_descriptor(static_cast<il::ValueTypeCode>(type)), nullptr);
    if (!v) return nullptr;
    v->coordinate_id = static_cast<std::int16_t>(MP_new_cid());
    return v;
}

Gen* preheader_insert_point(Oud* preheader) { return MP_oud_insert_point(preheader); }

}  // namespace

Record* MP_preheader_value(int opcode, Record* a, Record* b, int type) {
    Gen* point = MP_oud_insert_point(region_inductions().preheader);
    Record* result = point ? new_derived_variable(type) : nullptr;
    if (!result) return nullptr;
    Gen* g = MP_make_gen_from_template(opcode, static_cast<il::ValueTypeCode>(type), result, a, b, point, kAfter);
    Oud* preheader = region_inductions().preheader;
    or_gen_sets(g, preheader->def, preheader->ref);
    region_inductions().made.push_back(g);
    const int id = coordinate_id_of(result);
    set_bit(preheader->box, id);
    if (id > 0) bv_set(region_busy_in_loop(region_inductions().region), id);
    return result;
}

Bvd* induction_scratch_vector() { return new_bvd(current().glgbit_length); }

bool induction_id_visible_outside(int id) {
    CurrentUnit& c = current();
    for (Bvd* v : {c.outside_bvd, c.call_touched_bvd, c.host_visible_bvd})
        if (v && bv_test(v, id)) return true;
    return false;
}

int MP_induction_pattern(Gen* gen, Scr* region) {
    Use u = analyze(gen, region);
    return u.iv ? u.pattern : 0;
}

bool MP_reduce_iv_use(Gen* gen, Oud* block, Scr* region, int pattern) {
    Use u = analyze(gen, region);
    if (!u.iv || u.pattern != pattern) return false;
    RegionInductions& s = region_inductions();
    const int type = gen->type;
    // An equal use reduced before: its variable holds f(i) everywhere in the loop.
    for (InductionVar* d : s.variables)
        if (d->base == u.iv && d->pattern == u.pattern && (d->use_kind == u.use_kind || gen->opcode != kSub) &&
            d->definition &&
            d->definition->opcode == gen->opcode && d->variable->type == type &&
            (u.pattern == iv_pattern::kConversion || MP_same_operand(d->invariant, u.invariant))) {
            GenTemplate t;
            t.opcode = kMove;
            t.type = static_cast<il::ValueTypeCode>(type);
            t.operands[0] = gen->operand(1);
            t.operands[1] = d->variable;
            Gen* move = MP_copy_gen_at(t, gen);
            s.made.push_back(move);
            set_bit(block->ref, d->id);
            reset_bit(block->dbr, d->id);
            return true;
        }
    Record* step = nullptr;
    int opcode = 0;
    if (!derived_step(u, type, step, opcode)) return false;
    if (u.pattern == iv_pattern::kConversion && !il::is_integer_type(type)) MP_issue_opt_message_near(8220, gen);
    Oud* preheader = s.preheader;
    Gen* point = preheader_insert_point(preheader);
    if (!point) return false;
    Record* result = gen->operand(1);
    Record* variable = result;
    Gen* move = nullptr;
    if (!result_can_become_derived(gen, block, u, region)) {
        variable = new_derived_variable(type);
        if (!variable) return false;
        move = MP_make_gen_from_template(kMove, static_cast<il::ValueTypeCode>(type), result, variable, nullptr, gen, kAfter);
        gen->operand(1) = variable;
        s.made.push_back(move);
    }
    // The using gen becomes the initialisation in the preheader.
    Bvd* def = scratch_vector();
    Bvd* ref = scratch_vector();
    MP_dflow_gen(gen, def, ref, nullptr);
    MP_move_gen_after(gen, point);
    s.made.push_back(gen);
    if (preheader->def) MP_bv_or(static_cast<Bvd*>(preheader->def), def);
    if (preheader->ref) MP_bv_or(static_cast<Bvd*>(preheader->ref), ref);
    if (block->dbr) {
        MP_bv_not(def);
        MP_bv_and(static_cast<Bvd*>(block->dbr), def);
        MP_bv_not(def);
    }
    const int id = coordinate_id_of(variable);
    MP_bv_or(region_busy_in_loop(region), def);
    set_bit(preheader->box, id);
    // The derived increment right after the base increment.
    Gen* increment = MP_make_gen_from_template(opcode, static_cast<il::ValueTypeCode>(type), variable, variable, step,
                                               u.iv->increment, kAfter);
    s.made.push_back(increment);
    or_gen_sets(increment, u.iv->block->def, u.iv->block->ref);
    MpaWorkArea* w = work_area();
    or_gen_sets(increment, w->slots[slot::kRegionDef].pointer ? static_cast<Record*>(w->slots[slot::kRegionDef].pointer) : nullptr,
                w->slots[slot::kRegionRef].pointer ? static_cast<Record*>(w->slots[slot::kRegionRef].pointer) : nullptr);
    reset_bit(u.iv->block->dbr, id);
    if (move) {
        set_bit(block->ref, id);
        reset_bit(block->dbr, id);
    }
    if (id > 0 && id < static_cast<int>(s.definitions.size())) s.definitions[id] = 1;
    // A power steps by a factor: no induction variable for later uses.
    if (id > 0 && il::is_integer_type(type) && u.pattern != iv_pattern::kPower) {
        InductionVar* d = MP_add_induction();
        d->variable = variable;
        d->id = id;
        d->increment = increment;
        d->block = u.iv->block;
        d->step = step;
        d->subtract = opcode == kSub;
        d->base = u.iv;
        d->pattern = u.pattern;
        d->definition = gen;
        d->invariant = u.invariant;
        d->use_kind = u.use_kind;
        if (!u.iv->derived) u.iv->derived = d;
    }
    return true;
}

}  // namespace rzq::opt
