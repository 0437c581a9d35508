// The dependence equation solver: the subscript table of an array pair, the
// range test and the values of each loop level.
#include <new>

#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/variables.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg {

namespace {

il::Record* distance_var() {
    SfgState& s = sfg_state();
    if (!s.distance_variable) {
        auto* p = new (il::alloc_local(sizeof(il::Prg))) il::Prg();
        p->kind = il::kind::kPrg;
        p->type = il::type::kI4;
        p->coordinate_id = -1;
        s.distance_variable = p;
    }
    return s.distance_variable;
}

bool has_marker(const DepTerm* list) {
    for (const DepTerm* t = list; t; t = t->next)
        if (t->flags & term_flag::kMarker) return true;
    return false;
}

bool usable(const DepTerm* form) { return form && !dep_is_empty(form) && !has_marker(form); }

// The level of one side's subscript.
PositionSide side_of(const ArrayRef& r, const Subscript& s, int triplet_index, il::Record* f_base) {
    PositionSide side;
    side.subscript = &s;
    if (s.triplet) {
        side.level = static_cast<std::uint8_t>(r.depth + 1 + triplet_index);
        side.variable = distance_var();
        return side;
    }
    if (!s.form || dep_is_empty(s.form)) return side;  // level 0
    side.level = kInvariantLevel;
    for (const DepTerm* t = s.form; t; t = t->next) {
        for (int k = 0; k < t->factor_count(); ++k) {
            il::Record* v = t->factors[k];
            int level = 0;
            for (int l = 1; l <= r.depth; ++l)
                if (r.loops[l].variable == v) level = l;
            if (t->flags & term_flag::kMarker) {
                if (!level) {
                    set_reason(reason::kModifiedInLoop, f_base, v);
                    side.level = 0;
                    return side;
                }
                continue;
            }
            if (!level) continue;
            if (side.variable && (side.variable != v || side.level != level)) {
                side.level = 0;
                return side;
            }
            for (int m = k + 1; m < t->factor_count(); ++m)
                if (t->factors[m] == v) {
                    side.level = 0;
                    return side;
                }
            side.variable = v;
            side.level = static_cast<std::uint8_t>(level);
            side.loop = &r.loops[level];
        }
    }
    return side;
}

// The range of one side: {low end, high end} forms and its direction class.
struct Range {
    DepTerm* initial = nullptr;
    DepTerm* limit = nullptr;
    std::uint8_t direction = 0;
    bool ok = false;
};

Range range_of(const PositionSide& side) {
    Range r;
    if (side.subscript->triplet) {
        const Subscript& s = *side.subscript;
        if (!usable(s.initial) || !usable(s.step)) return r;
        r.initial = s.initial;
        r.limit = usable(s.limit) ? s.limit : nullptr;
        r.direction = MP_dep_classify_form(s.step);
        r.ok = true;
        return r;
    }
    const LevelLoop* l = side.loop;
    if (!l || !usable(l->initial) || !usable(l->step)) return r;
    DepTerm* coefficient = nullptr;
    DepTerm* rest = nullptr;
    if (MP_dep_split_by_var(side.subscript->form, side.variable, &coefficient, &rest) || !coefficient) return r;
    r.initial = MP_dep_substitute_var(side.subscript->form, side.variable, l->initial);
    r.limit = usable(l->limit) ? MP_dep_substitute_var(side.subscript->form, side.variable, l->limit) : nullptr;
    if (!r.initial) return r;
    r.direction = sign_product(MP_dep_classify_form(l->step), MP_dep_classify_form(coefficient));
    r.ok = true;
    return r;
}

std::uint8_t class_of_difference(const DepTerm* a, const DepTerm* b) {
    if (!a || !b) return sign::kUnknown;
    const DepTerm* d = MP_dep_subtract_forms(a, b);
    return d ? MP_dep_classify_form(d) : sign::kUnknown;
}

bool strict(std::uint8_t c) { return c == sign::kNegative || c == sign::kPositive; }

bool ranges_disjoint(const Range& f, const Range& g) {
    const bool f_up = f.direction == 5, f_down = f.direction == 1;
    const bool g_up = g.direction == 5, g_down = g.direction == 1;
    const std::uint8_t ii = class_of_difference(f.initial, g.initial);
    const std::uint8_t il_ = class_of_difference(f.initial, g.limit);
    const std::uint8_t li = class_of_difference(f.limit, g.initial);
    const std::uint8_t ll = class_of_difference(f.limit, g.limit);
    if (f_up && g_up && (il_ == 5 || li == 1)) return true;
    if (f_down && g_down && (il_ == 1 || li == 5)) return true;
    if (f_up && g_down && (ii == 5 || ll == 1)) return true;
    if (f_down && g_up && (ii == 1 || ll == 5)) return true;
    return strict(ii) && ii == il_ && ii == li && ii == ll;
}

bool range_against_invariant(const Range& r, const DepTerm* x) {
    const std::uint8_t first = class_of_difference(r.initial, x);
    const std::uint8_t second = r.limit ? class_of_difference(r.limit, x) : sign::kUnknown;
    return MP_dep_range_disjoint(first, second, r.direction, nullptr) != 0;
}

}  // namespace

int fill_subscript_table(const ArrayRef& f, const ArrayRef& g) {
    SfgState& s = sfg_state();
    const int n = f.count < g.count ? f.count : g.count;
    if (n > kMaxSubscripts) return 0;
    s.positions = n;
    int ft = 0, gt = 0;
    for (int p = 0; p < n; ++p) {
        Position& pos = s.subscript_table[p];
        pos = Position{};
        pos.f = side_of(f, f.subscripts[p], ft, f.base);
        pos.g = side_of(g, g.subscripts[p], gt, f.base);
        if (f.subscripts[p].triplet) {
            pos.flags |= position_flag::kFTriplet;
            ++ft;
        }
        if (g.subscripts[p].triplet) {
            pos.flags |= position_flag::kGTriplet;
            ++gt;
        }
    }
    return n;
}

int MP_sfg_range_test() {
    SfgState& s = sfg_state();
    for (int p = 0; p < s.positions; ++p) {
        const Position& pos = s.subscript_table[p];
        const PositionSide& f = pos.f;
        const PositionSide& g = pos.g;
        if (f.level == 0 || g.level == 0) continue;
        if (f.level == kInvariantLevel && g.level == kInvariantLevel) {
            const std::uint8_t c = class_of_difference(f.subscript->form, g.subscript->form);
            if (strict(c)) return 1;
            continue;
        }
        if (f.level == kInvariantLevel || g.level == kInvariantLevel) {
            const PositionSide& moving = f.level == kInvariantLevel ? g : f;
            const PositionSide& fixed = f.level == kInvariantLevel ? f : g;
            const Range r = range_of(moving);
            if (r.ok && range_against_invariant(r, fixed.subscript->form)) return 1;
            continue;
        }
        const Range rf = range_of(f);
        const Range rg = range_of(g);
        if (rf.ok && rg.ok && rf.limit && rg.limit && ranges_disjoint(rf, rg)) return 1;
    }
    return 0;
}

// ---- per-level solving ------------------------------------------------------------

namespace {

// The direction tables, by e1 (rows) and e2 (columns).
constexpr std::int16_t kQ = dep::kUnknown, kP = dep::kPlus, kZP = dep::kZeroPlus, kM = dep::kMinus, kNU = dep::kNone;
constexpr std::int16_t kPositiveTable[6][6] = {
    {kQ, kQ, kQ, kQ, kQ, kQ}, {kQ, kM, kQ, kQ, kQ, kQ}, {kQ, kQ, kQ, kQ, kQ, kQ},
    {kQ, kQ, kQ, 0, kZP, kZP}, {kQ, kQ, kQ, kZP, kZP, kZP}, {kQ, kQ, kQ, kZP, kZP, kP},
};
constexpr std::int16_t kNegativeTable[6][6] = {
    {kQ, kQ, kQ, kQ, kQ, kQ}, {kQ, kP, kZP, kZP, kQ, kQ}, {kQ, kZP, kZP, kZP, kQ, kQ},
    {kQ, kZP, kZP, 0, kQ, kQ}, {kQ, kQ, kQ, kQ, kQ, kQ}, {kQ, kQ, kQ, kQ, kQ, kM},
};
// Two different induction variables: blocks (c+,d+), (c+,d-), (c-,d+), (c-,d-).
constexpr std::int16_t kTwoVariables[4][6][6] = {
    {{kQ, kP, kZP, kZP, kQ, kQ}, {kQ, kP, kZP, kZP, kQ, kQ}, {kQ, kP, kZP, kZP, kQ, kQ},
     {kQ, kNU, 0, 0, kQ, kQ}, {kQ, kNU, 0, 0, kQ, kQ}, {kM, kNU, kNU, kNU, kM, kM}},
    {{kQ, kQ, kQ, kQ, kQ, kM}, {kP, kP, kP, kNU, kNU, kNU}, {kZP, kZP, kZP, 0, 0, kNU},
     {kZP, kZP, kZP, 0, 0, kNU}, {kQ, kQ, kQ, kQ, kQ, kM}, {kQ, kQ, kQ, kQ, kQ, kM}},
    {{kQ, kM, kQ, kQ, kQ, kQ}, {kQ, kM, kQ, kQ, kQ, kQ}, {kQ, kM, kQ, kQ, kQ, kQ},
     {kZP, kNU, 0, 0, kZP, kZP}, {kZP, kNU, 0, 0, kZP, kZP}, {kP, kNU, kNU, kNU, kP, kP}},
    {{kQ, kQ, kQ, kZP, kZP, kP}, {kM, kM, kM, kNU, kNU, kNU}, {kQ, kQ, kQ, 0, 0, kNU},
     {kQ, kQ, kQ, 0, 0, kNU}, {kQ, kQ, kQ, kZP, kZP, kP}, {kQ, kQ, kQ, kZP, kZP, kP}},
};

int capped(std::int64_t q) {
    if (q > dep::kMaxDistance) return dep::kPlus;
    if (q < -dep::kMaxDistance) return dep::kMinus;
    return static_cast<int>(q);
}

bool negative_value(int v) { return v == dep::kMinus || v == dep::kZeroMinus || (v >= -100 && v <= -1); }

// A side of the one-subscript solver: the form, its variable and its range.
struct Side {
    const DepTerm* form = nullptr;
    il::Record* variable = nullptr;
    DepTerm* initial = nullptr;
    DepTerm* limit = nullptr;
    DepTerm* step = nullptr;
    const void* control = nullptr;
};

// Answers false (and the level is 105) when the side cannot be solved.
bool make_side(const PositionSide& p, il::Record* f_base, Side* out) {
    const Subscript& s = *p.subscript;
    if (s.triplet) {
        out->form = dep_variable(distance_var(), 1);
        out->variable = distance_var();
        out->initial = s.initial;
        out->limit = s.limit;
        out->step = s.step;
        if (!usable(s.initial) || !usable(s.step)) {
            set_reason(reason::kNotLinear);
            return false;
        }
        return true;
    }
    const LevelLoop* l = p.loop;
    out->form = s.form;
    out->variable = p.variable;
    if (!l || !usable(l->initial) || !usable(l->step) || !usable(l->limit)) {
        set_reason(reason::kNotLinear);
        return false;
    }
    out->initial = l->initial;
    out->limit = l->limit;
    out->step = l->step;
    out->control = l->control;
    const std::uint8_t c = MP_dep_classify_form(l->step);
    if (c != sign::kNegative && c != sign::kPositive) {
        const bool single_variable = !l->step->next && l->step->factor_count() == 1 && l->step->coefficient == 1;
        if (single_variable) {
            sfg_state().reason = 0;
            set_reason(reason::kControlSign, l->step->factors[0]);
        } else {
            sfg_state().reason = 0;
            set_reason(reason::kStepSign, f_base, nullptr, p.variable);
        }
        return false;
    }
    return true;
}

// The triplet's variable counted from 1: v := initial + (v - 1) * step.
bool rebase(Side* s) {
    std::int64_t i = 0, st = 0;
    if (dep_constant_value(s->initial, &i) && dep_constant_value(s->step, &st) && i == 1 && st == 1) return true;
    DepTerm* v_minus_1 = dep_add_forms(dep_variable(s->variable, 1), dep_constant(-1));
    if (!v_minus_1 || s->step->next) return false;
    if (!MP_dep_multiply_term(s->step, &v_minus_1)) return false;
    DepTerm* replacement = dep_add_forms(s->initial, v_minus_1);
    if (!replacement) return false;
    DepTerm* form = MP_dep_substitute_var(s->form, s->variable, replacement);
    if (!form) return false;
    DepTerm* limit = nullptr;
    if (usable(s->limit)) {
        DepTerm* span = MP_dep_subtract_forms(s->limit, s->initial);
        DepTerm* q = nullptr;
        if (span && MP_dep_divide_exact(&q, span, s->step) == 0) limit = dep_add_forms(q, dep_constant(1));
    }
    s->form = form;
    s->initial = dep_constant(1);
    s->step = dep_constant(1);
    s->limit = limit ? limit : dep_empty();
    return true;
}

int solve_equation(const Side& f, const Side& g, DepTerm** distance) {
    il::Record* v = f.variable;
    DepTerm* d = MP_dep_subtract_forms(f.form, g.form);
    if (!d || dep_is_empty(d)) return dep::kUnknown;
    DepTerm* cf = nullptr;
    DepTerm* rf = nullptr;
    DepTerm* cg = nullptr;
    DepTerm* rg = nullptr;
    if (MP_dep_split_by_var(f.form, v, &cf, &rf) || MP_dep_split_by_var(g.form, v, &cg, &rg)) return dep::kUnknown;
    DepTerm* cd = nullptr;
    DepTerm* rd = nullptr;
    if (MP_dep_split_by_var(d, v, &cd, &rd)) return dep::kUnknown;
    if (cf && !cd) {
        // v cancels: f and g move together.
        const std::uint8_t cc = MP_dep_classify_form(cf);
        if (cc != sign::kNegative && cc != sign::kPositive) return dep::kUnknown;
        DepTerm* q1 = nullptr;
        DepTerm* q2 = nullptr;
        int r = cf->next ? 2 : MP_dep_divide_exact(&q1, d, cf);
        if (r == 0) r = f.step->next ? 2 : MP_dep_divide_exact(&q2, q1, f.step);
        if (r == 1) return dep::kNone;
        if (r == 0) {
            std::int64_t q = 0;
            if (dep_constant_value(q2, &q)) return capped(q);
            return value_of_class(MP_dep_classify_form(q2));
        }
        const std::uint8_t cs = sign_product(cc, MP_dep_classify_form(f.step));
        const std::uint8_t c = sign_product(MP_dep_classify_form(d), cs);
        if (c != sign::kUnknown) return value_of_class(c);
        if (cs == sign::kPositive && distance) *distance = d;
        return dep::kUnknown;
    }
    if (!cf || !cg || !usable(f.limit)) return dep::kUnknown;
    DepTerm* at_initial = MP_dep_substitute_var(d, v, f.initial);
    DepTerm* at_limit = MP_dep_substitute_var(d, v, f.limit);
    if (!at_initial || !at_limit) return dep::kUnknown;
    const std::uint8_t e1 = MP_dep_classify_form(at_initial);
    const std::uint8_t e2 = MP_dep_classify_form(at_limit);
    const std::uint8_t cfc = MP_dep_classify_form(cf);
    const std::uint8_t product = sign_product(cfc, MP_dep_classify_form(cg));
    if (product == sign::kNegative) return (e1 == 3 || e2 == 3) ? dep::kZeroPlus : dep::kUnknown;
    if (product != sign::kPositive) return dep::kUnknown;
    const std::uint8_t s = sign_product(cfc, MP_dep_classify_form(f.step));
    if (s == sign::kPositive) return kPositiveTable[e1][e2];
    if (s == sign::kNegative) return kNegativeTable[e1][e2];
    return dep::kUnknown;
}

// An induction side against an invariant subscript x.
int invariant_in_range(const Side& s, const DepTerm* x, bool induction_is_f) {
    const DepTerm* end = induction_is_f ? s.initial : s.limit;
    if (usable(end)) {
        DepTerm* at = MP_dep_substitute_var(s.form, s.variable, end);
        if (at && dep_equal(at, x)) return dep::kZeroPlus;
    }
    DepTerm* coefficient = nullptr;
    DepTerm* rest = nullptr;
    if (MP_dep_split_by_var(s.form, s.variable, &coefficient, &rest) || !coefficient || coefficient->next) return dep::kUnknown;
    DepTerm* diff = MP_dep_subtract_forms(x, rest);
    DepTerm* q = nullptr;
    if (diff && MP_dep_divide_exact(&q, diff, coefficient) == 1) return dep::kNone;
    return dep::kUnknown;
}

// The class of the terms of form with variable, the variable replaced by step.
bool step_class(const DepTerm* form, il::Record* v, const DepTerm* step, std::uint8_t* out) {
    DepTerm* with = MP_dep_terms_with_var(v, form);
    if (!with || !usable(step)) return false;
    DepTerm* replaced = MP_dep_substitute_var(with, v, step);
    if (!replaced) return false;
    *out = MP_dep_classify_form(replaced);
    return true;
}

int two_variables(const Side& s, const Side& o, bool s_is_f, il::Record* f_base, il::Record* g_base) {
    std::uint8_t c = 0, d = 0;
    if (!step_class(s.form, s.variable, s.step, &c)) {
        set_reason(reason::kNoSign, s.variable, f_base);
        return dep::kUnknown;
    }
    if (!step_class(o.form, o.variable, o.step, &d)) {
        set_reason(reason::kNoSign, o.variable, f_base);
        return dep::kUnknown;
    }
    if (!strict(c) || !strict(d) || !usable(o.initial) || !usable(o.limit)) {
        set_reason(reason::kMayOverlap, f_base, g_base);
        return dep::kUnknown;
    }
    DepTerm* oi = MP_dep_substitute_var(o.form, o.variable, o.initial);
    DepTerm* ol = MP_dep_substitute_var(o.form, o.variable, o.limit);
    const std::uint8_t e1 = oi ? class_of_difference(oi, s.form) : 0;
    const std::uint8_t e2 = ol ? class_of_difference(ol, s.form) : 0;
    bool c_positive = c == sign::kPositive;
    if (!s_is_f) c_positive = !c_positive;
    const int block = (c_positive ? 0 : 2) + (d == sign::kPositive ? 0 : 1);
    const int v = kTwoVariables[block][e1][e2];
    if (v == dep::kUnknown) set_reason(reason::kMayOverlap, f_base, g_base);
    else if (negative_value(v)) set_reason(reason::kBackward, f_base, g_base);
    return v;
}

// The two-equation system of a level used at different positions.
int two_equations(const Side& f, const Side& g, const DepTerm* g_at_a, const DepTerm* f_at_b) {
    il::Record* v = f.variable;
    DepTerm* cf = nullptr;
    DepTerm* rf = nullptr;
    DepTerm* cg = nullptr;
    DepTerm* rg = nullptr;
    if (MP_dep_split_by_var(f.form, v, &cf, &rf) || MP_dep_split_by_var(g.form, g.variable, &cg, &rg) || !cf || !cg)
        return dep::kUnknown;
    DepTerm* x = MP_dep_subtract_forms(g_at_a, rf);
    DepTerm* y = MP_dep_subtract_forms(f_at_b, rg);
    if (!x || !y) return dep::kUnknown;
    std::int64_t step = 0;
    if (!cf->next && !cg->next && dep_constant_value(f.step, &step) && step != 0 && dep_equal(f.step, g.step)) {
        DepTerm* qx = nullptr;
        DepTerm* qy = nullptr;
        const int rx = MP_dep_divide_exact(&qx, x, cf);
        const int ry = MP_dep_divide_exact(&qy, y, cg);
        if (rx == 1 || ry == 1) return dep::kNone;
        std::int64_t a = 0, b = 0, diff = 0;
        if (rx == 0 && ry == 0 && dep_constant_value(qx, &a) && dep_constant_value(qy, &b) &&
            !__builtin_sub_overflow(b, a, &diff)) {
            // Two iterations of one loop lie a multiple of the step apart.
            if (diff % step != 0) return dep::kNone;
            return capped(diff / step);
        }
    }
    if (dep_equal(cf, cg)) {
        DepTerm* dd = MP_dep_subtract_forms(y, x);
        if (dd) {
            const int v2 = value_of_class(MP_dep_classify_form(dd));
            if (v2 != dep::kUnknown) return v2;
        }
    }
    const int a = invariant_in_range(f, g_at_a, true);
    const int b = invariant_in_range(g, f_at_b, false);
    if (a == dep::kNone || b == dep::kNone) return dep::kNone;
    if (a == dep::kZeroPlus || b == dep::kZeroPlus) return dep::kZeroPlus;
    return dep::kUnknown;
}

int one_subscript(int level, int a, int b, il::Record* f_base, il::Record* g_base, DepTerm** distance) {
    SfgState& s = sfg_state();
    const Position* table = s.subscript_table;
    Side fs, gs;
    int value = dep::kUnknown;
    bool ok = true;
    if (a >= 0) ok = make_side(table[a].f, f_base, &fs);
    if (ok && b >= 0) ok = make_side(table[b].g, f_base, &gs);
    if (!ok) {
        value = dep::kUnknown;
    } else if (a >= 0 && b >= 0 && a == b) {
        const bool ft = table[a].f.subscript->triplet;
        const bool gt = table[b].g.subscript->triplet;
        if (ft != gt) {
            set_reason(reason::kNotAnalysable, f_base, g_base);
        } else {
            if (ft && fs.control != gs.control) {
                fs.limit = dep_empty();
                gs.limit = dep_empty();
            }
            if (ft && (!rebase(&fs) || !rebase(&gs))) {
                value = dep::kUnknown;
            } else if (fs.variable != gs.variable) {
                set_reason(reason::kDifferentLoops, f_base, nullptr);
            } else {
                value = solve_equation(fs, gs, s.levels == 1 ? distance : nullptr);
            }
        }
    } else if (a >= 0 && b >= 0) {
        const PositionSide& f_at_b = table[b].f;
        const PositionSide& g_at_a = table[a].g;
        if (f_at_b.level == kInvariantLevel && g_at_a.level == kInvariantLevel && fs.variable == gs.variable)
            value = two_equations(fs, gs, g_at_a.subscript->form, f_at_b.subscript->form);
        else
            set_reason(reason::kNotAnalysable, f_base, g_base);
    } else {
        const bool s_is_f = a >= 0;
        const int p = s_is_f ? a : b;
        const Side& side = s_is_f ? fs : gs;
        const PositionSide& other = s_is_f ? table[p].g : table[p].f;
        if (other.level == kInvariantLevel) {
            value = invariant_in_range(side, other.subscript->form, s_is_f);
        } else if (other.level > level && other.level != 0) {
            Side os;
            const LevelLoop* l = other.loop;
            if (other.subscript->triplet) {
                os.form = dep_variable(distance_var(), 1);
                os.variable = distance_var();
                os.initial = other.subscript->initial;
                os.limit = other.subscript->limit;
                os.step = other.subscript->step;
            } else if (l) {
                os.form = other.subscript->form;
                os.variable = other.variable;
                os.initial = l->initial;
                os.limit = l->limit;
                os.step = l->step;
            }
            value = os.form ? two_variables(side, os, s_is_f, f_base, g_base) : dep::kUnknown;
        } else {
            set_reason(reason::kNotAnalysable, f_base, g_base);
        }
    }
    if (negative_value(value)) set_reason(reason::kNegative, f_base, g_base);
    if (value == dep::kUnknown) set_reason(reason::kNotAnalysable, f_base, g_base);
    const int r = s.reason;
    if (r != reason::kModifiedInLoop && r != reason::kBackward && r != reason::kScalarCarried && r != reason::kNegative &&
        value != dep::kUnknown)
        clear_reason();
    return value;
}

// The meet of several positions' values.
int meet_index(int v) {
    switch (v) {
        case dep::kZeroMinus: return 0;
        case dep::kMinus: return 1;
        case 0: return 2;
        case dep::kPlus: return 3;
        case dep::kZeroPlus: return 4;
        case dep::kUnknown: return 5;
        case dep::kNone: return 6;
        default:
            if (v >= 1 && v <= 100) return 7;
            if (v >= -100 && v <= -1) return 8;
            return -1;
    }
}

constexpr int kIndexValue[7] = {dep::kZeroMinus, dep::kMinus, 0, dep::kPlus, dep::kZeroPlus, dep::kUnknown, dep::kNone};
// Rows: running, columns: new; 7 and 8 stand for a positive and a negative distance.
constexpr std::int8_t kMeet[9][9] = {
    {0, 1, 2, 6, 2, 0, 6, 6, 8}, {1, 1, 6, 6, 6, 1, 6, 6, 8}, {2, 6, 2, 6, 2, 2, 6, 6, 6},
    {6, 6, 6, 3, 3, 3, 6, 7, 6}, {2, 6, 2, 3, 4, 4, 6, 7, 6}, {0, 1, 2, 3, 4, 5, 6, 7, 8},
    {6, 6, 6, 6, 6, 6, 6, 6, 6}, {6, 6, 6, 7, 7, 7, 6, 7, 6}, {8, 8, 6, 6, 6, 8, 6, 6, 8},
};

int level_without_subscripts() {
    SfgState& s = sfg_state();
    int value = dep::kUnknown;
    bool all = s.positions > 0;
    for (int p = 0; p < s.positions; ++p)
        if (s.subscript_table[p].f.level == 0 || s.subscript_table[p].g.level == 0) all = false;
    if (all) value = dep::kAny;
    if (value != 0 && s.reason != reason::kModifiedInLoop) set_reason(reason::kNotAnalysable);
    return value;
}

}  // namespace

int MP_sfg_solve_levels(std::int8_t* values, int levels, DepTerm** distance) {
    SfgState& s = sfg_state();
    il::Record* f_base = s.bases[0];
    il::Record* g_base = s.bases[1];
    for (int level = 1; level <= levels; ++level) {
        int fa[kMaxSubscripts], gb[kMaxSubscripts];
        int nf = 0, ng = 0, f_triplets = 0, g_triplets = 0;
        for (int p = 0; p < s.positions; ++p) {
            const Position& pos = s.subscript_table[p];
            if (pos.f.level == level) {
                fa[nf++] = p;
                f_triplets += pos.f.subscript->triplet;
            }
            if (pos.g.level == level) {
                gb[ng++] = p;
                g_triplets += pos.g.subscript->triplet;
            }
        }
        if (f_triplets > 1 || g_triplets > 1) il::backend_internal_error(kSfgInternalError);
        int value;
        if (nf == 0 && ng == 0) {
            value = level_without_subscripts();
        } else if (nf <= 1 && ng <= 1) {
            value = one_subscript(level, nf ? fa[0] : -1, ng ? gb[0] : -1, f_base, g_base, distance);
        } else {
            int run = 5;  // "?"
            int run_distance = 0;
            value = dep::kUnknown;
            bool broken = false;
            for (int p = 0; p < s.positions && !broken; ++p) {
                const bool in_f = s.subscript_table[p].f.level == level;
                const bool in_g = s.subscript_table[p].g.level == level;
                if (!in_f && !in_g) continue;
                const int v = one_subscript(level, in_f ? p : -1, in_g ? p : -1, f_base, g_base, nullptr);
                const int k = meet_index(v);
                if (k < 0) {
                    broken = true;
                    break;
                }
                int next;
                if (run >= 7 && k >= 7) {
                    next = run_distance == v ? run : 6;
                } else {
                    next = kMeet[run][k];
                    if (next != 6 && k >= 7) run_distance = v;
                }
                run = next;
                if (run == 6) break;
            }
            if (broken) {
                value = dep::kUnknown;
                set_reason(reason::kMayOverlap, f_base, g_base);
            } else {
                value = run >= 7 ? run_distance : kIndexValue[run];
                if (value == dep::kUnknown) set_reason(reason::kMayOverlap, f_base, g_base);
                if (negative_value(value)) set_reason(reason::kNegative, f_base, g_base);
            }
        }
        values[level] = static_cast<std::int8_t>(value);
        if (value == dep::kNone) return 1;
    }
    return 0;
}

void solve_array_pair(const ArrayRef& f, const ArrayRef& g, int levels, std::int8_t* values, DepTerm** distance) {
    for (int l = 1; l <= levels; ++l) values[l] = dep::kUnknown;
    if (f.count != g.count || f.count > kMaxSubscripts) {
        set_reason(reason::kNotAnalysable, f.base);
        return;
    }
    fill_subscript_table(f, g);
    sfg_state().bases[0] = f.base;
    sfg_state().bases[1] = g.base;
    const int reason_before = sfg_state().reason;
    const bool disjoint = MP_sfg_range_test();
    // The range test's failed queries name no reason of the pair.
    if (!reason_before) clear_reason();
    if (disjoint || MP_sfg_solve_levels(values, levels, distance)) {
        for (int l = 1; l <= levels; ++l) values[l] = dep::kNone;
        clear_reason();
    }
}

}  // namespace rzq::opt::sfg
