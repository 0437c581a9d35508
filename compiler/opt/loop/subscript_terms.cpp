// Subscript term collection over the gens of one block that compute a
// reference's index.
#include "opt/loop/subscript_terms.h"

#include <vector>

#include "il/constants.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kAdd = 9, kSub = 10, kMult = 11, kDiv = 12;

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
Gen* before(Gen* g) { return g ? as_gen(reinterpret_cast<Record*>(g->previous)) : nullptr; }
bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
bool is_value(const Record* r) { return is(r, il::kind::kVar) || is(r, il::kind::kPrg) || is(r, il::kind::kStd); }

bool remove(std::vector<Record*>& list, Record* r) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == r) {
            list.erase(it);
            return true;
        }
    return false;
}

}  // namespace

int MP_defined_between(Record* v, Gen* from, Gen* to) {
    const int id = coordinate_id_of(v);
    if (id < 0 || !from || !to) return 1;
    Bvd* d = new_bvd(current().glgbit_length);
    for (Gen* g = from; g && g != to; g = as_gen(g->link)) {
        if (MP_is_pseudo_gen(g)) continue;
        if (!MP_gen_def_ref(g, d, nullptr) || bv_test(d, id)) return 1;
    }
    return 0;
}

int MP_add_with_constant(Gen* g) {
    if (!g || (g->opcode != kAdd && g->opcode != kSub)) return 0;
    Record* a = g->operand(2);
    Record* b = g->operand(3);
    Record* result = g->operand(1);
    if (a == result || b == result) return 0;
    return (is(a, il::kind::kCnt) && is_value(b)) || (is(b, il::kind::kCnt) && is_value(a)) ? 1 : 0;
}

int MP_sub_constant_to_add(Gen* g) {
    if (!g || g->opcode != kSub || !is(g->operand(1), il::kind::kStd)) return 0;
    if (static_cast<il::Std*>(g->operand(1))->use_count != 1) return 0;
    if (!is(g->operand(3), il::kind::kCnt) || !il::type_in_class(g->type, il::type_class::kSigned) ||
        !il::type_in_class(g->type, il::type_class::kInteger))
        return 0;
    auto* c = static_cast<Cnt*>(g->operand(3));
    if (c->type != g->type) return 0;
    Cnt* negated = MP_fold(6, g->type, il::zero_constant(g->type), c);
    if (!negated) return 0;
    g->opcode = kAdd;
    g->operand(3) = negated;
    return 1;
}

int MP_distribute_constant_multiplier(Gen* m, Oud* b) {
    if (!m || m->opcode != kMult || !is_value(m->operand(1))) return 0;
    if (!il::type_in_class(m->type, il::type_class::kInteger)) return 0;
    Record* k = nullptr;
    Record* x = nullptr;
    if (is(m->operand(2), il::kind::kCnt)) {
        k = m->operand(2);
        x = m->operand(3);
    } else if (is(m->operand(3), il::kind::kCnt)) {
        k = m->operand(3);
        x = m->operand(2);
    }
    // A variable may have other names; only temporaries and registers are taken.
    if (!k || !(is(x, il::kind::kStd) || is(x, il::kind::kPrg)) || k->type != m->type) return 0;
    Gen* a = nullptr;
    if (is(x, il::kind::kStd)) {
        a = static_cast<il::Std*>(x)->definition();
        if (!a || a->kind != il::kind::kGen) return 0;
        bool found = false;
        for (Gen* g = before(m); g; g = before(g))
            if (g == a) found = true;
        if (!found) return 0;
    } else {
        for (Gen* g = before(m); g && !a; g = before(g)) {
            if (MP_is_call_gen(g)) return 0;
            if (g->kind == il::kind::kGen && il::operand_count(g->opcode) >= 1 && g->operand(1) == x) a = g;
        }
    }
    if (!a || !MP_add_with_constant(a) || a->type != m->type) return 0;
    const bool constant_first = is(a->operand(2), il::kind::kCnt);
    auto* c = static_cast<Cnt*>(constant_first ? a->operand(2) : a->operand(3));
    Record* y = constant_first ? a->operand(3) : a->operand(2);
    if (c->type != m->type) return 0;
    Cnt* ck = MP_fold(7, m->type, c, static_cast<Cnt*>(k));
    if (!ck) return 0;
    il::Std* ky = il::new_std(m->type);
    Gen* mult = il::new_gen(kMult, m->type, a, ky, k, y);
    ky->link = mult;
    ky->use_count = 1;
    if (is(y, il::kind::kStd)) ++static_cast<il::Std*>(y)->use_count;
    m->opcode = a->opcode;
    if (a->opcode == kSub && constant_first) {
        m->operand(2) = ck;
        m->operand(3) = ky;
    } else {
        m->operand(2) = ky;
        m->operand(3) = ck;
    }
    if (is(x, il::kind::kStd)) --static_cast<il::Std*>(x)->use_count;
    (void)b;
    return 1;
}

void MP_collect_subscript_terms(il::Lgs* r, Gen* u, Oud* b, SubscriptTerms* t) {
    *t = SubscriptTerms{};
    std::vector<Record*> pending;
    if (!r || !r->first) return;
    pending.push_back(r->first);
    bool constant = false, overflow = false, stop_after = false;
    auto add_term = [&](SubscriptTerms::Term* list, int& count, Record* operand) {
        if (count >= SubscriptTerms::kMaxTerms) {
            overflow = true;
            return;
        }
        list[count++] = {operand, b};
    };
    auto invariant_operand = [&](Record* o) {
        if (MP_operand_invariance(o) != 1) return false;
        if (is(o, il::kind::kCnt)) constant = true;
        return true;
    };
    for (Gen* g = before(u); g && !overflow && !pending.empty() && !stop_after; g = before(g)) {
        if (MP_is_pseudo_gen(g) || il::operand_count(g->opcode) == 0) continue;
        Record* result = g->operand(1);
        if (!is(result, il::kind::kStd) || !remove(pending, result)) continue;
        if (g->opcode == kSub) MP_sub_constant_to_add(g);
        // A distributed MULT is now an ADD or SUB, examined below.
        if (g->opcode == kMult && !(mpa_switches().mpa_unit_mask & 0x4000)) MP_distribute_constant_multiplier(g, b);
        if (g->opcode == kAdd) {
            if (t->add_count >= SubscriptTerms::kMaxAdds) {
                pending.push_back(result);
                stop_after = true;
                continue;
            }
            t->adds[t->add_count++] = {g, b, true};
            for (int i = 2; i <= 3 && !overflow; ++i) {
                Record* o = g->operand(i);
                if (invariant_operand(o)) add_term(t->invariant, t->invariant_count, o);
                else if (is(o, il::kind::kStd)) {
                    if (pending.size() >= SubscriptTerms::kMaxTerms) overflow = true;
                    else pending.push_back(o);
                } else if ((is(o, il::kind::kVar) || is(o, il::kind::kPrg)) && MP_defined_between(o, g, u)) {
                    overflow = true;
                } else {
                    add_term(t->varying, t->varying_count, o);
                }
            }
            continue;
        }
        if (t->add_count == 0) break;
        // Any other gen: its value is one term, invariant when it is computed
        // from invariants alone by arithmetic.
        std::vector<Record*> inner;
        bool all_invariant = true;
        for (int i = 2; i <= il::operand_count(g->opcode) && all_invariant; ++i) {
            Record* o = g->operand(i);
            if (!o) continue;
            if (is(o, il::kind::kStd)) inner.push_back(o);
            else if (!invariant_operand(o)) all_invariant = false;
        }
        if (g->opcode < kAdd || g->opcode > kDiv) all_invariant = false;
        for (Gen* x = before(g); x && all_invariant && !inner.empty(); x = before(x)) {
            if (MP_is_pseudo_gen(x) || il::operand_count(x->opcode) == 0) continue;
            if (!remove(inner, x->operand(1))) continue;
            if (x->opcode < kAdd || x->opcode > kDiv) {
                all_invariant = false;
                break;
            }
            for (int i = 2; i <= 3; ++i) {
                Record* o = x->operand(i);
                if (is(o, il::kind::kStd)) {
                    if (inner.size() >= SubscriptTerms::kMaxTerms) {
                        overflow = true;
                        all_invariant = false;
                    } else {
                        inner.push_back(o);
                    }
                } else if (!invariant_operand(o)) {
                    all_invariant = false;
                }
            }
        }
        if (!inner.empty()) all_invariant = false;
        if (all_invariant) add_term(t->invariant, t->invariant_count, result);
        else add_term(t->varying, t->varying_count, result);
    }
    for (Record* p : pending) {
        if ((is(p, il::kind::kVar) || is(p, il::kind::kPrg)) && MP_defined_between(p, MP_first_real_gen(b), u))
            overflow = true;
        else
            add_term(t->varying, t->varying_count, p);
    }
    t->ok = !overflow && t->add_count > 0 && t->invariant_count > 0 && constant;
}

}  // namespace rzq::opt
