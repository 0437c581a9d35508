#include <vector>

#include "driver/base/option_block.h"
#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/gen_cost.h"
#include "il/internal_error.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/compare_codes.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/if_opt.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

namespace {

namespace opc {
inline constexpr int kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kAbs = 16, kMax = 21, kMin = 22,
                     kAnd = 48, kOr = 49, kExor = 50, kCallpe = 96, kPutdfv = 137, kReturn = 138, kGoto = 152,
                     kFirstBranch = 158, kLastBranch = 167, kBeq = 162, kBne = 165, kCont = 181, kUmin = 218,
                     kSelectGt = 238, kSelectGe = 239;
}

bool is_kind(const Record* r, int k) { return r && r->kind == k; }
bool is_std(const Record* r) { return is_kind(r, il::kind::kStd); }
bool is_floating(int t) { return il::type_in_class(t, il::type_class::kReal); }

const driver::OptionBlock* options_of(const Pud* u) {
    return u ? static_cast<const driver::OptionBlock*>(u->option_block) : nullptr;
}

// A VAR or PRG with a positive coordinate id.
bool tracked_variable(const Record* r) {
    return (is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg)) && coordinate_id_of(r) > 0;
}

// Operands a select may read without a memory access.
bool plain_value(const Record* r) {
    return r && (is_std(r) || is_kind(r, il::kind::kCnt) || tracked_variable(r));
}

bool is_control(const Gen* g) {
    return (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags & il::opflag::kControl) != 0;
}

// The gens of a block between its markers (statement markers skipped).
std::vector<Gen*> real_gens(Oud* b) {
    std::vector<Gen*> out;
    for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (!MP_is_pseudo_gen(g)) out.push_back(g);
    }
    return out;
}

bool ends_two_branches(Oud* b) {
    Gen* last = MP_last_real_gen(b);
    if (!last || !is_control(last)) return false;
    Gen* before = MP_prev_real_gen(last);
    return before && before != b->begin_marker() && is_control(before);
}

struct Settings {
    Pud* unit = nullptr;
    bool sse2 = false;
    bool preex = false;
};

bool region_allows_eval(const Settings& s, Oud* b) {
    return b->region && MP_loop_allows_eval(s.unit, b->region) != 0;
}
bool region_allows_preex(const Settings& s, Oud* b) {
    return b->region && s.preex;
}

// The comparison type T of a branch is admissible for selects.
bool branch_type_admissible(const Settings& s, Oud* b, const Gen* c) {
    using namespace il::type;
    const MpaSwitches& sw = mpa_switches();
    switch (c->type) {
        case kI1: case kI2: case kI4: case kU1: case kU2: case kU4: case kL1: case kL2: case kL4:
            return !sw.no_imovecc;
        case kR4: case kR8:
            if (sw.if_diamond_select == 2 || sw.if_diamond_select == 3) return false;
            return region_allows_eval(s, b) && !sw.no_fmovecc;
        default:
            return false;  // 8-byte integers, REAL(16) and any other kind of compare
    }
}

// The value type V may be selected under the comparison type T.
bool compatible_type(const Settings& s, int v, int t) {
    using namespace il::type;
    switch (v) {
        case kI2: case kI4: case kU2: case kU4: case kL2: case kL4: case kR4: case kR8: break;
        default: return false;
    }
    if (!is_floating(t)) return !is_floating(v);
    if (!is_floating(v)) return false;
    return !s.sse2 || v == t;
}

void drop_use(Record* r) {
    if (is_std(r)) --static_cast<il::Std*>(r)->use_count;
}
void add_use(Record* r) {
    if (is_std(r)) ++static_cast<il::Std*>(r)->use_count;
}

// A select gen before `place` (before = true) or after it.
Gen* make_select(int opcode, int type, Record* result, Record* when, Record* otherwise, Gen* c, Gen* place,
                 bool before) {
    il::ListPosition at = before ? il::ListPosition(place->previous) : il::ListPosition(place);
    Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at, result, when, otherwise, c->operand(2),
                         c->operand(3));
    add_use(when);
    add_use(otherwise);
    add_use(c->operand(2));
    add_use(c->operand(3));
    if (is_std(result)) result->link = g;
    return g;
}

// Removes the branch: its compared operands lose its uses.
void drop_branch(Gen* c) {
    drop_use(c->operand(2));
    drop_use(c->operand(3));
    MP_unlink_gen(c);
}

Record* branch_target_block(Gen* c) { return c->operand(1); }

bool defines(const Gen* g, const Record* r) { return g->operands()[0] == r; }

// Whether the block defines the variable (its definition vector, or a result).
bool arm_defines(Oud* arm, const std::vector<Gen*>& gens, const Record* r) {
    if (arm->def && coordinate_id_of(r) > 0 && bv_test(static_cast<Bvd*>(arm->def), coordinate_id_of(r))) return true;
    for (const Gen* g : gens)
        if (defines(g, r)) return true;
    return false;
}

// ---- triangles -------------------------------------------------------------------

struct Triangle {
    Oud* x = nullptr;
    Oud* y = nullptr;
};

bool triangle_shape(Oud* b, Gen* c, Triangle* t) {
    if (b->successor_count != 2) return false;
    auto* e1 = static_cast<Isd*>(b->successors);
    auto* e2 = static_cast<Isd*>(e1->link);
    if (!e2) return false;
    for (int i = 0; i < 2; ++i) {
        Oud* x = i == 0 ? e1->target : e2->target;
        Oud* y = i == 0 ? e2->target : e1->target;
        if (!x || !y || x->predecessor_count != 1 || x->successor_count != 1) continue;
        if (static_cast<Ipd*>(x->predecessors)->source != b) continue;
        if (static_cast<Isd*>(x->successors)->target != y) continue;
        if (y->predecessor_count != 2) continue;
        auto* p1 = static_cast<Ipd*>(y->predecessors);
        auto* p2 = static_cast<Ipd*>(p1->link);
        if (!p2 || !((p1->source == b && p2->source == x) || (p1->source == x && p2->source == b))) continue;
        // B falls into X, X into Y; the branch goes to Y.
        if (next_block(b) != x || next_block(x) != y || branch_target_block(c) != y) continue;
        t->x = x;
        t->y = y;
        return true;
    }
    return false;
}

bool triangle_test(const Settings& s, Gen* c, const Triangle& t, Gen** move) {
    std::vector<Gen*> gens = real_gens(t.x);
    if (gens.size() != 1) return false;
    Gen* m = gens[0];
    if (m->opcode != opc::kMove || (m->flags & 0x1)) return false;
    if (!tracked_variable(m->operand(1)) || !plain_value(m->operand(2))) return false;
    if (!compatible_type(s, m->type, c->type) || m->operand(1)->type != m->type) return false;
    // A compared operand the move changes would be read after the change.
    if (m->operand(1) == c->operand(2) || m->operand(1) == c->operand(3)) return false;
    *move = m;
    return true;
}

void convert_triangle(Pud* u, Oud* b, Gen* c, const Triangle& t, Gen* m) {
    const bool floating = is_floating(c->type);
    Record* r = m->operand(1);
    Record* v = m->operand(2);
    make_select(MP_select_code_for_branch(c->opcode, true, floating), m->type, r, v, r, c, c, true);
    drop_use(v);
    MP_unlink_gen(m);
    drop_branch(c);
    MP_remove_edge(b, t.x);
    MP_remove_edge(t.x, t.y);
    unlink_block(u, t.x);
}

// ---- diamonds --------------------------------------------------------------------

struct Diamond {
    Oud* s1 = nullptr;  // B falls into it: runs when the condition fails
    Oud* s2 = nullptr;  // the branch target: runs when it holds
    Oud* join = nullptr;
    Gen* s1_goto = nullptr;
    std::vector<Gen*> g1, g2;  // the arms' real gens (S1's goto left out)
};

bool diamond_shape(Oud* b, Gen* c, Diamond* d) {
    Oud* s1 = next_block(b);
    if (!s1 || b->successor_count != 2) return false;
    Oud* s2 = next_block(s1);
    if (!s2 || branch_target_block(c) != s2 || !has_edge(b, s1) || !has_edge(b, s2)) return false;
    if (s1->predecessor_count != 1 || s2->predecessor_count != 1) return false;
    if (s1->successor_count != 1 || s2->successor_count != 1) return false;
    Oud* join = next_block(s2);
    if (!join) return false;
    Gen* last = MP_last_real_gen(s1);
    if (!last || last->opcode != opc::kGoto || last->operand(1) != join) return false;
    if (static_cast<Isd*>(s1->successors)->target != join || static_cast<Isd*>(s2->successors)->target != join)
        return false;
    for (Gen* g : real_gens(s1)) {
        if (g == last) continue;
        if (is_control(g)) return false;
        d->g1.push_back(g);
    }
    for (Gen* g : real_gens(s2)) {
        if (is_control(g)) return false;
        d->g2.push_back(g);
    }
    d->s1 = s1;
    d->s2 = s2;
    d->join = join;
    d->s1_goto = last;
    return true;
}

bool assignment_opcode(int op) {
    switch (op) {
        case opc::kMove: case opc::kAdd: case opc::kSub: case opc::kMult: case opc::kMax: case opc::kMin:
        case opc::kAnd: case opc::kOr: case opc::kExor: case opc::kUmin:
            return true;
        default:
            return false;
    }
}

bool needs_preex(const Gen* g) {
    if (g->opcode == opc::kMult) return true;
    if (!is_floating(g->type)) return false;
    return g->opcode == opc::kAdd || g->opcode == opc::kSub || g->opcode == opc::kMax || g->opcode == opc::kMin ||
           g->opcode == opc::kUmin;
}

// How often the arm's gens read the temporary.
int reads_in(const std::vector<Gen*>& gens, const Record* t) {
    int n = 0;
    for (Gen* g : gens)
        for (int i = 2; i <= il::operand_count(g->opcode); ++i)
            if (g->operand(i) == t) ++n;
    return n;
}

bool arm_assignments_ok(const Settings& s, Gen* c, Oud* arm, const std::vector<Gen*>& own, Oud* other_arm,
                        const std::vector<Gen*>& other) {
    if (own.empty()) return false;
    for (std::size_t i = 0; i < own.size(); ++i) {
        Gen* g = own[i];
        if (!assignment_opcode(g->opcode) || (g->flags & 0x1)) return false;
        if (needs_preex(g) && !region_allows_preex(s, arm)) return false;
        if (!compatible_type(s, g->type, c->type)) return false;
        Record* r = g->operand(1);
        if (!r || r->type != g->type) return false;
        for (int k = 2; k <= il::operand_count(g->opcode); ++k) {
            Record* o = g->operand(k);
            if (!plain_value(o)) return false;
            if (tracked_variable(o) && arm_defines(arm, own, o) && !arm_defines(other_arm, other, o)) return false;
        }
        if (is_std(r)) {
            // A temporary of the arm is read only inside it.
            if (reads_in(own, r) != static_cast<il::Std*>(r)->use_count) return false;
            continue;
        }
        if (!tracked_variable(r)) return false;
        for (std::size_t j = i + 1; j < own.size(); ++j) {
            if (defines(own[j], r)) return false;
            for (int k = 2; k <= il::operand_count(own[j]->opcode); ++k)
                if (own[j]->operand(k) == r) return false;
        }
    }
    return true;
}

bool compared_operands_kept(Gen* c, const Diamond& d) {
    for (int k = 2; k <= 3; ++k) {
        Record* o = c->operand(k);
        if (!plain_value(o)) return false;
        if (tracked_variable(o) && (arm_defines(d.s1, d.g1, o) || arm_defines(d.s2, d.g2, o))) return false;
    }
    return true;
}

il::Std* new_temporary(Gen* writer) {
    il::Std* t = il::new_std(writer->type);
    t->link = writer;
    t->use_count = 1;
    writer->operand(1) = t;
    return t;
}

void to_cont(Gen* g) { MP_gen_to_cont(g); }

// Moves the arms' gens (S1's goto and the conts left out) before C, then
// unlinks C and the arms.
void splice_arms(Pud* u, Oud* b, Gen* c, Diamond& d) {
    for (Oud* arm : {d.s1, d.s2}) {
        std::vector<Gen*> moved;
        for (Record* r = arm->begin ? arm->begin->link : nullptr; r && r != arm->end && r->kind == il::kind::kGen;
             r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g == d.s1_goto || g->opcode == opc::kCont) continue;
            moved.push_back(g);
        }
        for (Gen* g : moved) {
            il::unlink_gen(g);
            il::insert_gen_after(g, il::ListPosition(c->previous));
        }
    }
    drop_branch(c);
    MP_remove_edge(b, d.s1);
    MP_remove_edge(b, d.s2);
    MP_remove_edge(d.s1, d.join);
    MP_remove_edge(d.s2, d.join);
    MP_add_edge(b, d.join);
    unlink_block(u, d.s1);
    unlink_block(u, d.s2);
}

void convert_by_selects(Pud* u, Oud* b, Gen* c, Diamond& d) {
    const bool floating = is_floating(c->type);
    const int same = MP_select_code_for_branch(c->opcode, false, floating);
    const int opposite = MP_select_code_for_branch(c->opcode, true, floating);
    std::vector<Record*> paired;
    for (Gen* g1 : d.g1) {
        Record* r = g1->operand(1);
        if (is_std(r)) continue;
        Gen* g2 = nullptr;
        for (Gen* g : d.g2)
            if (defines(g, r)) g2 = g;
        if (g2) {
            paired.push_back(r);
            const bool m1 = g1->opcode == opc::kMove, m2 = g2->opcode == opc::kMove;
            if (m1 && m2) {
                make_select(same, g2->type, r, g2->operand(2), g1->operand(2), c, g2, false);
                to_cont(g1);
                to_cont(g2);
            } else if (m2) {
                il::Std* t = new_temporary(g1);
                make_select(same, g2->type, r, g2->operand(2), t, c, g2, false);
                drop_use(t);
                to_cont(g2);
            } else if (m1) {
                il::Std* t = new_temporary(g2);
                make_select(opposite, g2->type, r, g1->operand(2), t, c, g2, false);
                drop_use(t);
                to_cont(g1);
            } else {
                il::Std* t2 = new_temporary(g2);
                il::Std* t1 = new_temporary(g1);
                make_select(same, g2->type, r, t2, t1, c, g2, false);
                drop_use(t1);
                drop_use(t2);
            }
            continue;
        }
        if (g1->opcode == opc::kMove) {
            make_select(opposite, g1->type, r, g1->operand(2), r, c, g1, false);
            to_cont(g1);
        } else {
            il::Std* t = new_temporary(g1);
            Gen* sel = make_select(opposite, g1->type, r, t, r, c, g1, false);
            (void)sel;
            drop_use(t);
        }
    }
    for (Gen* g2 : d.g2) {
        Record* r = g2->operand(1);
        if (g2->opcode == opc::kCont || is_std(r)) continue;
        bool done = false;
        for (Record* p : paired) done = done || p == r;
        if (done) continue;
        if (g2->opcode == opc::kMove) {
            make_select(same, g2->type, r, g2->operand(2), r, c, g2, false);
            to_cont(g2);
        } else {
            il::Std* t = new_temporary(g2);
            make_select(same, g2->type, r, t, r, c, g2, false);
            drop_use(t);
        }
    }
    splice_arms(u, b, c, d);
}

// Each arm one store of the same place.
bool store_test(const Settings& s, Gen* c, const Diamond& d) {
    if (d.g1.size() != 1 || d.g2.size() != 1) return false;
    Gen* a = d.g1[0];
    Gen* z = d.g2[0];
    if (a->opcode != opc::kStore || z->opcode != opc::kStore || (a->flags & 0x1) || (z->flags & 0x1)) return false;
    if (a->type != z->type || !compatible_type(s, a->type, c->type)) return false;
    if (!MP_same_operand(a->operand(1), z->operand(1))) return false;
    if (!plain_value(a->operand(2)) || !plain_value(z->operand(2))) return false;
    if (a->operand(2)->type != a->type || z->operand(2)->type != z->type) return false;
    return true;
}

void convert_stores(Pud* u, Oud* b, Gen* c, Diamond& d) {
    Gen* a = d.g1[0];
    Gen* z = d.g2[0];
    Record* p = MP_new_prg(z->type);
    const int same = MP_select_code_for_branch(c->opcode, false, is_floating(c->type));
    Gen* sel = make_select(same, z->type, p, z->operand(2), a->operand(2), c, c, true);
    il::new_gen(opc::kStore, z->type, il::ListPosition(sel), z->operand(1), p);
    z->operand(1) = nullptr;
    to_cont(a);
    to_cont(z);
    splice_arms(u, b, c, d);
}

// ---- select idioms -------------------------------------------------------------------

bool is_zero_constant(const Record* r, int type) {
    return is_kind(r, il::kind::kCnt) && r->type == type && il::constant_equals_zero(static_cast<const il::Cnt*>(r));
}

// x >= 0 ? x : -x (and > 0) of an integer becomes abs(x); floating values
// keep the select, whose result differs for a zero of either sign.
bool fold_abs(Oud* b) {
    Gen* l = MP_last_real_gen(b);
    if (!l || (l->opcode != opc::kSelectGe && l->opcode != opc::kSelectGt)) return false;
    if (!il::type_in_class(l->type, il::type_class::kInteger)) return false;
    Record* x = l->operand(4);
    if (!x || l->operand(2) != x || x->type != l->type || !is_zero_constant(l->operand(5), x->type)) return false;
    Record* neg = l->operand(3);
    Gen* u = MP_prev_real_gen(l);
    if (!u || u == b->begin_marker() || u->opcode != opc::kUmin || u->operand(1) != neg || u->operand(2) != x)
        return false;
    if (is_std(neg) ? static_cast<il::Std*>(neg)->use_count != 1 : !is_kind(neg, il::kind::kPrg)) return false;
    if (is_std(x) && static_cast<il::Std*>(x)->use_count < 3) return false;
    MP_gen_to_cont(u);
    drop_use(x);  // the select's true value and compared operand; the abs reads it once
    drop_use(neg);
    drop_use(l->operand(5));
    Record* result = l->operand(1);
    l->opcode = opc::kAbs;
    l->operand(1) = result;
    l->operand(2) = x;
    l->operand(3) = nullptr;
    l->operand(4) = nullptr;
    l->operand(5) = nullptr;
    return true;
}

bool is_select(int op) { return (op >= 238 && op <= 243) || (op >= 250 && op <= 253); }

void fold_selects_of_constants(Oud* b) {
    for (Gen* g : real_gens(b))
        if (is_select(g->opcode) && !is_floating(g->type)) il::select_to_compare(g);
}

}  // namespace

int MP_select_code_for_branch(int branch, bool opposite, bool floating) {
    struct Row {
        int same, opposite_floating, opposite_other;
    };
    static const Row rows[10] = {
        {253, 241, 241}, {252, 240, 240}, {241, 253, 239}, {240, 252, 238}, {243, 242, 242},
        {239, 251, 241}, {238, 250, 240}, {242, 243, 243}, {251, 239, 239}, {250, 238, 238},
    };
    if (branch < opc::kFirstBranch || branch > opc::kLastBranch) il::backend_internal_error(0x42000a);
    const Row& r = rows[branch - opc::kFirstBranch];
    return !opposite ? r.same : floating ? r.opposite_floating : r.opposite_other;
}

void MP_if_diamond_opt(Pud* u) {
    note_placeholder_call("MP_if_diamond_opt");
    if (!u) return;
    const MpaSwitches& sw = mpa_switches();
    const driver::OptionBlock* o = options_of(u);
    Settings s;
    s.unit = u;
    s.sse2 = o && o->sse2;
    s.preex = o && o->preex;
    if (o && o->target_processor[0] == '7') return;
    if (sw.if_diamond_select == 1 || (sw.no_imovecc && sw.no_fmovecc)) return;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        if (ends_two_branches(b)) continue;
        Gen* c = MP_last_real_gen(b);
        if (!c || c->opcode < opc::kFirstBranch || c->opcode > opc::kLastBranch) continue;
        if (!branch_type_admissible(s, b, c)) continue;
        if (!plain_value(c->operand(2)) || !plain_value(c->operand(3))) continue;
        // Two constants compared: the select's compare would have no register operand.
        if (is_kind(c->operand(2), il::kind::kCnt) && is_kind(c->operand(3), il::kind::kCnt)) continue;
        Triangle t;
        if (triangle_shape(b, c, &t)) {
            if (sw.if_diamond[1]) continue;
            if (sw.if_diamond[3] && c->opcode != opc::kBeq && c->opcode != opc::kBne) continue;
            Gen* m = nullptr;
            if (triangle_test(s, c, t, &m)) convert_triangle(u, b, c, t, m);
            continue;
        }
        if (sw.if_diamond[2]) continue;
        Diamond d;
        if (!diamond_shape(b, c, &d) || !compared_operands_kept(c, d)) continue;
        if (arm_assignments_ok(s, c, d.s1, d.g1, d.s2, d.g2) && arm_assignments_ok(s, c, d.s2, d.g2, d.s1, d.g1))
            convert_by_selects(u, b, c, d);
        else if (store_test(s, c, d))
            convert_stores(u, b, c, d);
    }
    for (Oud* b = u->first_block; b; b = next_block(b))
        if (!fold_abs(b)) fold_selects_of_constants(b);
}

}  // namespace rzq::opt
