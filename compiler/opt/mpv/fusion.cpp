// Fusion of neighbouring regions by element dependences: a chain of
// outermost regions of one block, each with nothing between it and the
// next but statement markers and scalar gens, gets one fusion region with
// the fusion state of every pair of its entries. Its regions are grouped
// in program order: a region joins the loop of the group before it when
// it has the group's shape, the scalar gens between may run in each
// iteration, and one order serves all its dependences with the group:
// every element it touches of what the group touched is met in the same
// iteration, or only in later ones (the loop runs forwards), or only in
// earlier ones (it runs backwards). A variable of COMMON, EQUIVALENCE, a
// POINTER or a TARGET may overlap any other such variable: a pair that
// writes one and touches another keeps its regions apart.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_dependence.h"
#include "opt/mpv/mpv_elements.h"
#include "opt/mpv/mpv_fusion.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/mpv/mpv_sets.h"
#include "opt/peephole.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Pud;
using il::Record;
using il::Var;

namespace op {
constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kMax = 21, kMin = 22,
              kConv = 43;
}
// Regions a chain may join across statement markers.
constexpr int kChainStatementLimit = 100;
// Switch-word bits: fenced regions keep a dependence of a known direction
// (25); the change to unknown is reported (26).
constexpr std::uint32_t kNoFenceDemotion = 0x2000000, kFenceDemotionMessage = 0x4000000;

// The pending chain (work-area slot 0): its regions, in order, the
// fusion region of the chain with the fusion state of every pair of its
// entries, and the element references those states come from.
struct VcrPair {
    ZelTable* table = nullptr;
    Vcr* first = nullptr;
    Vcr* second = nullptr;
    Vcr** chain = nullptr;  // `count` regions, from `first`
    int count = 0;
    bool analysed = false;
    Zir* zir = nullptr;
};

struct FusionCursor {
    bool started = false;
    Vcr* region = nullptr;  // where the search for the next chain goes on
    int group = 0;          // the last fusion id given
    std::unordered_set<const Gen*> joined;  // scalar gens fused regions took in
};
std::unordered_map<Pud*, FusionCursor>& cursors() {
    static std::unordered_map<Pud*, FusionCursor> c;
    return c;
}

VcrPair*& pending() { return *reinterpret_cast<VcrPair**>(&work_area()->slots[slot::kVcrPair].pointer); }

bool is_variable(const Record* r) { return mpv_is_kind(r, il::kind::kVar) || mpv_is_kind(r, il::kind::kPrg); }

// Scalar operations that may run in every iteration of a fused loop.
bool joinable_opcode(int c) {
    switch (c) {
        case 1: case 2: case 8: case 9: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19:
        case 21: case 22: case 23: case 30: case 32: case 33: case 34: case 35: case 36: case 43: case 48: case 49:
        case 50: case 51: case 56: case 57: case 58: case 59: case 60: case 61:
            return true;
        default:
            return false;
    }
}

// The gens of a region from its OVCR through its CVCR.
template <typename F>
void each_region_gen(const Vcr* r, F&& f) {
    for (Gen* g = r->top_gen; g; g = mpv_as_gen(g->link)) {
        f(g);
        if (g == r->last_gen) return;
    }
}

// The scalar gens between a group's last region and the next region g
// (`gap`, entries of the chain's fusion region) join the group's loop and
// run in each of its iterations. That does what running them once did
// when: they read nothing the group (its regions and the scalar gens it
// took in) or g write, nor what they or a later one of them write; they
// write nothing the group touches nor g writes; no temporary they compute
// escapes (marked notinclude by MPV_mark_escaping_scalars), and what they
// read is no temporary the group, g or a later one of them compute. A
// store into a variable also needs a loop that runs (constant extents
// above 0). At most `limit` gens join (0: no limit).
bool scalars_may_join(const std::vector<const Vcr*>& group, const std::vector<Gen*>& taken, const Vcr* g,
                      const std::vector<Zix*>& gap, const std::vector<std::int64_t>& extents, int limit) {
    std::vector<Gen*> scalars;
    for (Zix* x : gap) {
        if (x->attr & zix_attr::kNotinclude) return false;
        scalars.push_back(x->lgh);
    }
    if (scalars.empty()) return true;
    if (limit > 0 && static_cast<int>(scalars.size()) > limit) return false;
    MpvTouches first, second;
    std::vector<const Record*> region_temporaries;
    auto note = [&](MpvTouches& t, Gen* x) {
        t.add(x);
        if (il::operand_count(x->opcode) >= 1 && x->operand(1) &&
            (x->operand(1)->kind == il::kind::kStd || x->operand(1)->kind == il::kind::kCtd))
            region_temporaries.push_back(x->operand(1));
    };
    for (const Vcr* r : group) each_region_gen(r, [&](Gen* x) { note(first, x); });
    for (Gen* x : taken) note(first, x);
    each_region_gen(g, [&](Gen* x) { note(second, x); });
    if (first.unknown() || second.unknown()) return false;
    bool stores = false;
    std::vector<MpvTouches> touches(scalars.size());
    std::vector<MpvReads> reads(scalars.size());
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        Gen* x = scalars[i];
        if (!joinable_opcode(x->opcode) || (mpv_property(x).flags & (il::opflag::kCall | il::opflag::kControl)))
            return false;
        for (int k = il::operand_count(x->opcode); k >= 1; --k) {
            const Record* o = x->operand(k);
            if (o && (o->kind == il::kind::kCtd || o->kind == il::kind::kVtd)) return false;
        }
        Record* result = x->operand(1);
        if (!result) return false;
        if (!mpv_is_kind(result, il::kind::kStd)) {
            if (!is_variable(result) && !il::is_lgs_kind(result->kind)) return false;
            stores = true;
        }
        touches[i].add(x);
        reads[i].count(x, +1);
        // What they write the second region may read: they run first in
        // each iteration.
        if (touches[i].unknown() || touches[i].reads_written_by(first) || touches[i].writes_touched_by(first) ||
            touches[i].reads_written_by(second) || touches[i].writes_written_by(second))
            return false;
    }
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        for (std::size_t j = i; j < scalars.size(); ++j) {
            if (touches[i].reads_written_by(touches[j])) return false;
            Record* later = scalars[j]->operand(1);
            if (mpv_is_kind(later, il::kind::kStd) && reads[i].of(later) > 0) return false;
        }
        for (const auto& [t, n] : reads[i].all())
            if (n > 0 && std::find(region_temporaries.begin(), region_temporaries.end(), t) != region_temporaries.end())
                return false;
        Record* result = scalars[i]->operand(1);
        if (mpv_is_kind(result, il::kind::kStd) &&
            std::find(region_temporaries.begin(), region_temporaries.end(), result) != region_temporaries.end())
            return false;
    }
    if (stores && extents.empty()) return false;
    if (stores)
        for (std::int64_t e : extents)
            if (e <= 0) return false;
    return true;
}

bool same_extent(const Record* a, const Record* b) {
    if (a == b) return true;
    return mpv_is_kind(a, il::kind::kCnt) && mpv_is_kind(b, il::kind::kCnt) && a->type == b->type &&
           static_cast<const il::Cnt*>(a)->word_pair() == static_cast<const il::Cnt*>(b)->word_pair();
}

const Record* shape_of(const Vcr* r) {
    Gen* shape = gen_previous(r->top_gen);
    return shape && shape->opcode == mpv_op::kVshape ? shape->operand(2) : nullptr;
}

// A storage reference based on a type descriptor.
bool refs_type_descriptor(Gen* g) {
    for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
        const Record* o = g->operand(i);
        if (o && (o->kind == il::kind::kBxd || o->kind == il::kind::kExd) &&
            mpv_is_kind(static_cast<const il::Lgs*>(o)->link, il::kind::kTed))
            return true;
    }
    return false;
}

// A region that no chain may hold: a call that is not a helper's, or a
// reference based on a type descriptor.
bool has_barrier(const Vcr* r) {
    for (Gen* g = mpv_as_gen(r->top_gen->link); g && g != r->last_gen; g = mpv_as_gen(g->link)) {
        if ((mpv_property(g).flags & il::opflag::kCall) && !mpv_is_kind(g->operand(2), il::kind::kInd)) return true;
        if (refs_type_descriptor(g)) return true;
    }
    return false;
}

// The constant extents of the chain's shape (-1 for one that is not).
std::vector<std::int64_t> chain_extents(const Vcr* f) {
    std::vector<std::int64_t> extents;
    const Record* s = shape_of(f);
    auto extent = [](const Record* e) -> std::int64_t {
        if (!mpv_is_kind(e, il::kind::kCnt) || !il::type_in_class(e->type, il::type_class::kInteger)) return -1;
        const std::int64_t v = MP_signed_constant_value(static_cast<const il::Cnt*>(e));
        return v < 0 ? 0 : v;
    };
    if (mpv_is_kind(s, il::kind::kSzd)) {
        const auto* z = reinterpret_cast<const front::Szd*>(s);
        for (int k = 0; k < z->rank; ++k) extents.push_back(extent(z->extents[k]));
    } else if (s) {
        extents.push_back(extent(s));
    }
    return extents;
}

// The variable a reference names: the operand itself or its base.
const Record* variable_of(const Zel* z) {
    return il::is_lgs_kind(z->operand->kind) ? static_cast<const il::Lgs*>(z->operand)->link : z->operand;
}

// A scalar variable the compiler made for itself, which nothing else may
// share or name.
bool compiler_scalar(const Record* r) {
    if (!mpv_is_kind(r, il::kind::kVar) || mpv_may_overlap(r)) return false;
    const auto* v = static_cast<const Var*>(r);
    return (v->flags & front::kTemporaryNumbered) == front::kTemporaryNumbered && !(v->shape_flags & il::kShapeArray);
}

// Linear forms of the scalars that address a chain's elements. A scalar
// temporary stands for what its definition in the block computes; a
// variable, or a value loaded from storage, for itself while nothing from
// there to the chain's end may change it.
class ChainForms {
public:
    // With `block`, definitions are looked for before `at` in the whole
    // block; without, in the statement of `at`.
    ChainForms(Gen* first, Gen* last, il::Oud* block = nullptr) : first_(first), last_(last), block_(block) {}

    // A definition of a compiler scalar inside a region of the chain that
    // gives it one value in every iteration: arithmetic of constants, of
    // scalar temporaries computed before the chain, and of compiler
    // scalars that nothing in the chain writes or that such a definition
    // before it gives their value; it is the chain's only write
    // of the scalar, and nothing in the chain reads the scalar before it.
    // Every reader then meets that value, fused or not.
    bool invariant_definition(Gen* d) {
        auto known = invariant_.find(d);
        if (known != invariant_.end()) return known->second;
        bool ok = false;
        switch (d->opcode) {
            case op::kMove: case op::kAdd: case op::kSub: case op::kMult:
                ok = compiler_scalar(d->operand(1)) && il::type_in_class(d->type, il::type_class::kInteger);
                break;
            default:
                break;
        }
        for (int i = 2; ok && i <= il::operand_count(d->opcode); ++i) {
            const Record* o = d->operand(i);
            ok = mpv_is_kind(o, il::kind::kCnt) ||
                 (compiler_scalar(o) && o != d->operand(1) && (!written_in_chain(o) || defined_before(o, d))) ||
                 (mpv_is_kind(o, il::kind::kStd) && !defined_in_chain(o));
        }
        if (ok) {
            const Record* v = d->operand(1);
            bool seen = false;
            for (Gen* g = first_; g && ok; g = mpv_as_gen(g->link)) {
                if (g == d) seen = true;
                else if (writes(g, v)) ok = false;
                else if (!seen && reads(g, v)) ok = false;
                if (g == last_) break;
            }
            ok = ok && seen;
        }
        invariant_[d] = ok;
        return ok;
    }

    // Whether loads from storage count as their locations (above).
    void set_descriptor_words(bool on) { descriptor_words_ = on; }

    LinearForm form(Record* r, Gen* at, int depth = 0) {
        if (!r) return LinearForm{};
        if (depth > 40) return LinearForm::unknown();
        if (mpv_is_kind(r, il::kind::kCnt)) {
            if (!il::type_in_class(r->type, il::type_class::kInteger)) return LinearForm::unknown();
            return LinearForm::of_constant(MP_signed_constant_value(static_cast<const il::Cnt*>(r)));
        }
        if (is_variable(r)) {
            // In the address of an ALLOCATABLE array's element, a compiler
            // scalar loaded from a scalar in storage (a word of the array's
            // descriptor) stands for that location, so that each
            // statement's own copy of the base address or a multiplier
            // gives one form.
            Gen* def = nullptr;
            if (descriptor_words_ && compiler_scalar(r) && value_definition(r, at, def) && def && def->opcode == op::kLoad &&
                def->operand(1) == r)
                if (const Record* at_location = location(def->operand(2), def))
                    return LinearForm::of_atom(at_location);
            return stable(r, at) ? LinearForm::of_atom(r) : LinearForm::unknown();
        }
        if (!mpv_is_kind(r, il::kind::kStd)) return LinearForm::unknown();
        Gen* def = definition(r, at);
        if (!def) return LinearForm::of_atom(r);
        LinearForm v = LinearForm::unknown();
        switch (def->opcode) {
            case op::kMove:
                v = form(def->operand(2), def, depth + 1);
                break;
            case op::kAdd: case op::kSub:
                v = MPV_form_sum(form(def->operand(2), def, depth + 1), form(def->operand(3), def, depth + 1),
                                 def->opcode == op::kAdd ? 1 : -1);
                break;
            case op::kMult: {
                const LinearForm a = form(def->operand(2), def, depth + 1);
                const LinearForm b = form(def->operand(3), def, depth + 1);
                if (a.is_constant()) v = MPV_form_scaled(b, a.constant);
                else if (b.is_constant()) v = MPV_form_scaled(a, b.constant);
                break;
            }
            case op::kConv:
                if (def->operand(2) && il::type_in_class(def->operand(2)->type, il::type_class::kInteger) &&
                    il::type_in_class(def->type, il::type_class::kInteger))
                    v = form(def->operand(2), def, depth + 1);
                break;
            case op::kLoad:
                if (const Record* at_location = location(def->operand(2), def)) v = LinearForm::of_atom(at_location);
                break;
            default:
                break;
        }
        return v.known ? v : LinearForm::of_atom(r);
    }

    // Whether `a` read at `at_a` and `b` read at `at_b` hold one value: one
    // constant, one temporary, one definition, the same arithmetic of such
    // values, loads of one scalar, or one variable that nothing from the
    // earlier read to the chain's end changes.
    bool same_value(Record* a, Gen* at_a, Record* b, Gen* at_b, int depth = 0) {
        if (depth == 0) comparisons_left_ = 400;
        if (!a || !b || depth > 40 || --comparisons_left_ < 0) return false;
        if (mpv_is_kind(a, il::kind::kCnt) || mpv_is_kind(b, il::kind::kCnt)) return same_extent(a, b);
        Gen* da = nullptr;
        Gen* db = nullptr;
        if (!value_definition(a, at_a, da) || !value_definition(b, at_b, db)) return false;
        if (da && da == db) return true;
        if (da && da->opcode == op::kMove) return same_value(da->operand(2), da, b, at_b, depth + 1);
        if (db && db->opcode == op::kMove) return same_value(a, at_a, db->operand(2), db, depth + 1);
        if (!da || !db) {
            if (a != b || da || db) return false;
            return mpv_is_kind(a, il::kind::kStd) || (stable(a, at_a) && stable(a, at_b));
        }
        if (da->opcode != db->opcode || da->type != db->type) return false;
        if (da->opcode == op::kLoad) {
            const Record* la = location(da->operand(2), da);
            return la && la == location(db->operand(2), db);
        }
        for (int i = 2; i <= il::operand_count(da->opcode); ++i)
            if (!same_value(da->operand(i), da, db->operand(i), db, depth + 1)) return false;
        return true;
    }

    // The gen `def` that gives `r` its value at `at`: a scalar temporary's
    // definition in the block, or the last write of a compiler scalar
    // there; null for a constant or a value from outside the block. False
    // when that write is no arithmetic or the value is of another kind.
    bool value_definition(Record* r, Gen* at, Gen*& def) {
        def = nullptr;
        if (mpv_is_kind(r, il::kind::kStd)) {
            def = definition(r, at);
            return true;
        }
        if (!compiler_scalar(r)) return is_variable(r) || mpv_is_kind(r, il::kind::kCnt);
        int steps = 0;
        for (Gen* g = previous(at); g && ++steps < 4000; g = previous(g)) {
            if (g->opcode == il::op::kEfu) return true;
            if (!writes(g, r)) continue;
            switch (g->opcode) {
                case op::kMove: case op::kAdd: case op::kSub: case op::kMult: case op::kDiv: case op::kMax:
                case op::kMin: case op::kConv: case op::kLoad:
                    def = g->operand(1) == r ? g : nullptr;
                    return def != nullptr;
                default:
                    return false;
            }
        }
        return steps < 4000;  // the block's start
    }

private:
    Gen* previous(Gen* g) const { return block_ ? gen_previous_in_block(g, block_) : gen_previous(g); }

    // The definition of a scalar temporary before `at`.
    Gen* definition(const Record* std, Gen* at) const {
        int steps = 0;
        for (Gen* g = previous(at); g && ++steps < 4000; g = previous(g)) {
            if (g->opcode == il::op::kEfu) return nullptr;
            if (il::operand_count(g->opcode) >= 1 && g->operand(1) == std &&
                !(mpv_property(g).flags & (il::opflag::kControl | il::opflag::kMarker)))
                return g;
        }
        return nullptr;
    }
    static bool writes(Gen* g, const Record* v) {
        switch (g->opcode) {
            case il::op::kSid: case mpv_op::kCont: case mpv_op::kVshape: case mpv_op::kOvcr: case mpv_op::kCvcr:
                return false;
            default:
                break;
        }
        if (mpv_property(g).flags & il::opflag::kCall) return true;
        MpvTouches t;
        t.add(g);
        return t.unknown() || t.writes(v);
    }
    static bool reads(Gen* g, const Record* v) {
        // A statement marker's operand is its statement, no value.
        if (g->opcode == il::op::kSid || g->opcode == mpv_op::kCont) return false;
        if (mpv_property(g).flags & il::opflag::kCall) return true;
        MpvTouches t;
        t.add(g);
        return t.unknown() || t.reads(v);
    }
    bool written_in_chain(const Record* v) const {
        for (Gen* g = first_; g; g = mpv_as_gen(g->link)) {
            if (writes(g, v)) return true;
            if (g == last_) return false;
        }
        return true;
    }
    // A gen of the chain gives the scalar temporary its value.
    bool defined_in_chain(const Record* t) const {
        for (Gen* g = first_; g; g = mpv_as_gen(g->link)) {
            if (il::operand_count(g->opcode) >= 1 && g->operand(1) == t &&
                !(mpv_property(g).flags & (il::opflag::kControl | il::opflag::kMarker)))
                return true;
            if (g == last_) return false;
        }
        return true;
    }
    // The chain's one write of v comes before `at` and gives v one value.
    bool defined_before(const Record* v, Gen* at) {
        for (Gen* g = first_; g && g != at; g = mpv_as_gen(g->link)) {
            if (writes(g, v)) return keeps_value(g, v);
            if (g == last_) break;
        }
        return false;
    }
    // A write of v that leaves it one value in every iteration.
    bool keeps_value(Gen* g, const Record* v) {
        return il::operand_count(g->opcode) >= 1 && g->operand(1) == v && invariant_definition(g);
    }
    // No gen from `from` to the chain's end, nor in the chain, writes v.
    bool stable(const Record* v, Gen* from) {
        bool reached = false;
        for (Gen* g = from; g; g = mpv_as_gen(g->link)) {
            if (g != from && writes(g, v) && !keeps_value(g, v)) return false;
            if (g == last_) {
                reached = true;
                break;
            }
        }
        if (!reached) return false;
        for (Gen* g = first_; g; g = mpv_as_gen(g->link)) {
            if (writes(g, v) && !keeps_value(g, v)) return false;
            if (g == last_) return true;
        }
        return false;
    }
    // One record for every load of the same scalar in storage.
    const Record* location(Record* r, Gen* at) {
        if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
        auto* l = static_cast<il::Lgs*>(r);
        if (!is_variable(l->link) || l->first || l->fourth_operand() ||
            (l->second && !is_variable(l->second)))
            return nullptr;
        if (!stable(l->link, at) || (l->second && !stable(l->second, at))) return nullptr;
        for (il::Lgs* k : locations_)
            if (k->kind == l->kind && k->link == l->link && k->displacement == l->displacement && k->type == l->type &&
                k->second == l->second)
                return k;
        locations_.push_back(l);
        return l;
    }

    Gen* first_;
    Gen* last_;
    il::Oud* block_;
    std::vector<il::Lgs*> locations_;
    std::unordered_map<const Gen*, bool> invariant_;
    int comparisons_left_ = 0;  // of one same_value question
    bool descriptor_words_ = false;
};

// A gen before `at` in its block.
bool earlier(const Gen* x, Gen* at, il::Oud* block) {
    int steps = 0;
    for (Gen* g = gen_previous_in_block(at, block); g && ++steps < 4000; g = gen_previous_in_block(g, block)) {
        if (g == x) return true;
        if (g->opcode == il::op::kEfu) return false;
    }
    return false;
}

// One extent of the shapes of f and g: the same value at both shapes, and
// when the block computes g's extent, it does so before f's shape (the
// fused loop and g's temporaries take it there).
bool same_extent_at(ChainForms& forms, Record* a, Gen* f_shape, Record* b, Gen* g_shape, il::Oud* block) {
    Gen* d = nullptr;
    if (!forms.same_value(a, f_shape, b, g_shape) || !forms.value_definition(b, g_shape, d)) return false;
    return !d || earlier(d, f_shape, block);
}

bool extents_equal(const Vcr* f, const Vcr* g);

constexpr int kVload = 257, kVstore = 258;

// The user arrays a region's element loads and stores name whole (or as
// a section over the declared bounds, `a(:)`, `a(1:n)` of `a(n)`), with
// no part or index of their own: the region's shape is each
// one's (the statement is only valid when they conform).
std::vector<const Var*> whole_arrays(const Vcr* r) {
    std::vector<const Var*> out;
    for (Gen* g = mpv_as_gen(r->top_gen->link); g && g != r->last_gen; g = mpv_as_gen(g->link)) {
        if (g->opcode != kVload && g->opcode != kVstore) continue;
        const Record* o = g->operand(g->opcode == kVload ? 2 : 1);
        if (!o || !il::is_lgs_kind(o->kind)) continue;
        const auto* l = static_cast<const il::Lgs*>(o);
        if (!(l->flags & (il::lgs_flag::kWholeArray | il::lgs_flag::kWholeSection)) || l->first || l->third || l->displacement != 0 ||
            !mpv_is_kind(l->link, il::kind::kVar))
            continue;
        const auto* v = static_cast<const Var*>(l->link);
        if (!(v->shape_flags & il::kShapeArray) || (v->flags & front::kTemporaryArray) ||
            (v->flags & front::kTemporaryNumbered) == front::kTemporaryNumbered)
            continue;
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    return out;
}

// Nothing from `from` up to `to`, outside regions, may change a POINTER's
// or ALLOCATABLE array's shape: only markers and definitions of scalar
// temporaries and compiler scalars.
bool shapes_kept(Gen* from, Gen* to) {
    int depth = 0;
    for (Gen* x = mpv_as_gen(from->link); x && x != to; x = mpv_as_gen(x->link)) {
        if (x->opcode == mpv_op::kOvcr) ++depth;
        else if (x->opcode == mpv_op::kCvcr) --depth;
        if (depth > 0 || x->opcode == mpv_op::kCvcr) continue;
        if (x->opcode == il::op::kSid || x->opcode == mpv_op::kCont || x->opcode == mpv_op::kVshape) continue;
        if (mpv_property(x).flags & il::opflag::kCall) return false;
        if (il::operand_count(x->opcode) < 1) return false;
        const Record* d = x->operand(1);
        if (!mpv_is_kind(d, il::kind::kStd) && !compiler_scalar(d)) return false;
    }
    return true;
}

// f's shape (or that of a region `before`, of f's shape, up to g) and g's
// name one array whole: the statements' conformance makes their extents
// equal.
bool conforming(const Vcr* before, const Vcr* g) {
    const std::vector<const Var*> a = whole_arrays(before);
    for (const Var* v : whole_arrays(g)) {
        if (std::find(a.begin(), a.end(), v) == a.end()) continue;
        const bool movable = v->flags2 & (il::var_flag2::kPointer | il::var_flag2::kAllocatable);
        if (!movable || shapes_kept(before->last_gen, g->top_gen)) return true;
    }
    return false;
}

// The shapes of f and g have the same extents: equal values, or, when f
// or a region of `members` (each of f's shape) names an array whole that g
// names too, or has g's extents, g's extents are the values they hold at
// f's shape and computed before it.
bool same_shape(const Vcr* f, const Vcr* g, const std::vector<const Vcr*>& members = {}) {
    Gen* f_shape = gen_previous(f->top_gen);
    Gen* g_shape = gen_previous(g->top_gen);
    if (!f_shape || f_shape->opcode != mpv_op::kVshape || !g_shape || g_shape->opcode != mpv_op::kVshape) return false;
    Record* a = f_shape->operand(2);
    Record* b = g_shape->operand(2);
    if (!a || !b) return false;
    if (extents_equal(f, g)) return true;
    bool conform = conforming(f, g);
    for (const Vcr* m : members) conform = conform || (m != f && (conforming(m, g) || extents_equal(m, g)));
    if (!conform) return false;
    ChainForms forms(f_shape, g->last_gen, f->top_block);
    if (!mpv_is_kind(a, il::kind::kSzd) || !mpv_is_kind(b, il::kind::kSzd))
        return !mpv_is_kind(a, il::kind::kSzd) && !mpv_is_kind(b, il::kind::kSzd) &&
               same_extent_at(forms, b, f_shape, b, g_shape, f->top_block);
    const auto* x = reinterpret_cast<const front::Szd*>(a);
    const auto* y = reinterpret_cast<const front::Szd*>(b);
    if (x->rank != y->rank) return false;
    for (int k = 0; k < x->rank; ++k)
        if (!same_extent_at(forms, y->extents[k], f_shape, y->extents[k], g_shape, f->top_block)) return false;
    return true;
}

// The shapes of f and g have the same extents.
bool extents_equal(const Vcr* f, const Vcr* g) {
    Gen* f_shape = gen_previous(f->top_gen);
    Gen* g_shape = gen_previous(g->top_gen);
    if (!f_shape || f_shape->opcode != mpv_op::kVshape || !g_shape || g_shape->opcode != mpv_op::kVshape) return false;
    Record* a = f_shape->operand(2);
    Record* b = g_shape->operand(2);
    if (!a || !b) return false;
    ChainForms forms(f_shape, g->last_gen, f->top_block);
    if (!mpv_is_kind(a, il::kind::kSzd) || !mpv_is_kind(b, il::kind::kSzd))
        return !mpv_is_kind(a, il::kind::kSzd) && !mpv_is_kind(b, il::kind::kSzd) &&
               same_extent_at(forms, a, f_shape, b, g_shape, f->top_block);
    const auto* x = reinterpret_cast<const front::Szd*>(a);
    const auto* y = reinterpret_cast<const front::Szd*>(b);
    if (x->rank != y->rank) return false;
    for (int k = 0; k < x->rank; ++k)
        if (!same_extent_at(forms, x->extents[k], f_shape, y->extents[k], g_shape, f->top_block)) return false;
    return true;
}

// A candidate pair: two outermost neighbours in one block; a chain that
// already holds `members` regions joins across a statement marker only
// while it has fewer than a hundred.
bool candidate(const Vcr* f, int members) {
    const Vcr* g = static_cast<const Vcr*>(f->link);
    if (!g || f->first_child || g->first_child) return false;
    if (f->top_block != f->last_block || g->top_block != g->last_block || f->last_block != g->top_block) return false;
    if (has_barrier(f) || has_barrier(g)) return false;
    Gen* shape = gen_previous(g->top_gen);
    if (!shape || shape->opcode != mpv_op::kVshape) return false;
    bool markers_only = true;
    for (Gen* x = mpv_as_gen(f->last_gen->link); x && x != shape; x = mpv_as_gen(x->link)) {
        if (x->opcode == il::op::kSid && members >= kChainStatementLimit) return false;
        if (x->opcode == mpv_op::kVshape || x->opcode == mpv_op::kOvcr || x->opcode == mpv_op::kCvcr) return false;
        markers_only = markers_only && (x->opcode == il::op::kSid || x->opcode == mpv_op::kCont);
    }
    // Shapes equal by conformance join a chain only with nothing but
    // statement markers between (the scalar code of -O0's extents and
    // temporaries would keep them apart and split the later statement's
    // own loop).
    return extents_equal(f, g) || (markers_only && same_shape(f, g));
}

// The bytes of an element of the type, 0 when they are not known here.
std::int64_t element_bytes(il::ValueTypeCode t) {
    if (!il::is_type_code(t) || t == il::type::kChar || t == il::type::kStruct || t == il::type::kUnion ||
        t == il::type::kNchar)
        return 0;
    return il::type_property_table[t].size;
}

// The element references of one region, in program order; false when it
// holds code the analysis does not look into.
class ChainReferences {
public:
    ChainReferences(ZelTable& table, ChainForms& forms, std::size_t rank, int level,
                    const std::unordered_set<const Gen*>& joined)
        : table_(table), forms_(forms), rank_(rank), level_(level), joined_(joined) {}

    bool collect(Vcr* r) {
        for (Gen* g = mpv_as_gen(r->top_gen->link); g && g != r->last_gen; g = mpv_as_gen(g->link)) {
            const int c = g->opcode;
            if (c == il::op::kSid || c == mpv_op::kCont) continue;
            if (c < mpv_op::kFirstVector || c > mpv_op::kLastVector) {
                if (!scalar_gen(r, g)) return false;
                continue;
            }
            switch (c) {
                case 257: add(r, g, 2, g->operand(3)); break;  // vload
                case 258: case 259: add(r, g, 1, g->operand(3)); break;  // vstore, vstrpr
                case 299: case 320:  // vconv, vcmove
                    add(r, g, 2, g->operand(6));
                    add(r, g, 1, g->operand(5));
                    break;
                case 264: case 265: case 266: case 267: case 268: case 272: case 277: case 278: case 286:
                case 304: case 305: case 306: case 307: case 312: case 313: case 314: case 315: case 316: case 317:
                    for (int i = il::operand_count(c); i >= 1; --i) {
                        Record* o = g->operand(i);
                        if (o && il::is_lgs_kind(o->kind)) return false;
                        if (is_variable(o)) add(r, g, i, nullptr);
                    }
                    break;
                default:
                    return false;
            }
        }
        return true;
    }

    // The references of a scalar gen between two regions of the chain, as
    // one that runs in each iteration of a fused loop.
    bool collect_between(Gen* g) {
        between_ = true;
        const bool ok = scalar_gen(nullptr, g);
        between_ = false;
        return ok;
    }

private:
    // Index arithmetic (MOVE, ADD, SUB, MULT, DIV, MAX, MIN, CONV) or a
    // LOAD of a scalar into a temporary; a scalar gen the region took in
    // from between two regions may also store into a variable.
    bool scalar_gen(Vcr* r, Gen* g) {
        switch (g->opcode) {
            case op::kMove: case op::kAdd: case op::kSub: case op::kMult: case op::kDiv:
            case op::kMax: case op::kMin: case op::kConv: case op::kLoad: case op::kStore:
                break;
            default:
                return false;
        }
        Record* result = g->operand(1);
        const bool joined = between_ || joined_.count(g);
        // Its readers all meet its one value: no element dependence.
        if (!joined && forms_.invariant_definition(g)) return true;
        if (!mpv_is_kind(result, il::kind::kStd)) {
            if (!joined ||
                (!is_variable(result) && !(g->opcode == op::kStore && result && il::is_lgs_kind(result->kind))))
                return false;
            add(r, g, 1, nullptr);
        }
        for (int i = il::operand_count(g->opcode); i >= 2; --i) {
            Record* o = g->operand(i);
            if (!o || mpv_is_kind(o, il::kind::kCnt) || mpv_is_kind(o, il::kind::kStd)) continue;
            if (is_variable(o) || (g->opcode == op::kLoad && il::is_lgs_kind(o->kind))) {
                add(r, g, i, nullptr);
                continue;
            }
            return false;
        }
        return true;
    }

    void add(Vcr* r, Gen* g, int position, const Record* factors) {
        Record* o = g->operand(position);
        if (!o || !(is_variable(o) || il::is_lgs_kind(o->kind))) return;
        auto z = std::make_unique<Zel>();
        z->gen = g;
        z->vcr = r;
        z->operand = o;
        z->factors = factors;
        z->role = static_cast<std::int16_t>(position);
        z->order = static_cast<int>(table_.all.size());
        if (il::is_lgs_kind(o->kind)) {
            auto* l = static_cast<il::Lgs*>(o);
            if (!l->first && !l->second && !mpv_is_kind(factors, il::kind::kSfd) && mpv_is_kind(l->link, il::kind::kVar))
                z->flags |= zel_flag::kWhole;
            z->address = address(l, g, factors);
        } else {
            z->address.offset = LinearForm{};
            z->address.factors.assign(rank_, LinearForm{});
            z->address.size = element_bytes(o->type);
        }
        int id = 0;
        if (level_ > 0) {
            const int c = coordinate_id_of(variable_of(z.get()));
            id = c < 0 ? -1 : c;
        }
        const std::size_t slot = static_cast<std::size_t>(id + 1);
        if (table_.slots.size() <= slot) table_.slots.resize(slot + 1, nullptr);
        // Each slot lists its references in program order.
        Zel** tail = &table_.slots[slot];
        while (*tail) tail = &(*tail)->next;
        *tail = z.get();
        table_.all.push_back(z.get());
        table_.records.push_back(std::move(z));
    }

    AddressForm address(il::Lgs* l, Gen* g, const Record* factors) {
        AddressForm a;
        // A reference that carries its own size touches bytes not known here.
        a.size = l->fourth_operand() ? 0 : element_bytes(l->type);
        const auto* v = mpv_is_kind(l->link, il::kind::kVar) ? static_cast<const Var*>(l->link) : nullptr;
        forms_.set_descriptor_words(v && (v->flags2 & il::var_flag2::kAllocatable) && !mpv_may_overlap(v));
        a.offset = MPV_form_sum(forms_.form(l->first, g), forms_.form(l->second, g), 1);
        a.offset = MPV_form_sum(a.offset, LinearForm::of_constant(l->displacement), 1);
        const auto* sfd = mpv_is_kind(factors, il::kind::kSfd) ? reinterpret_cast<const front::Sfd*>(factors) : nullptr;
        for (std::size_t k = 0; k < rank_; ++k) {
            if (!factors) a.factors.push_back(LinearForm{});
            else if (!sfd || k >= sfd->rank) a.factors.push_back(LinearForm::unknown());
            else a.factors.push_back(forms_.form(sfd->multipliers[k], g));
        }
        forms_.set_descriptor_words(false);
        return a;
    }

    ZelTable& table_;
    ChainForms& forms_;
    std::size_t rank_;
    int level_;
    const std::unordered_set<const Gen*>& joined_;
    bool between_ = false;
};

bool untracked(const Record* base) { return !mpv_is_kind(base, il::kind::kVar) || mpv_may_overlap(base); }

// The kind of a pair of references, and its values for the kinds that
// have them without subscripts.
int classify(const Zel* f, const Zel* g) {
    auto based = [](const Zel* z) {
        return z->operand->kind == il::kind::kBxd || !is_variable(variable_of(z));
    };
    if (based(f) || based(g)) return zel_kind::kBased;
    const Record* a = variable_of(f);
    const Record* b = variable_of(g);
    if (a != b) return untracked(a) && untracked(b) ? zel_kind::kMayOverlap : zel_kind::kIndependent;
    if (!il::is_lgs_kind(f->operand->kind) || !il::is_lgs_kind(g->operand->kind)) return zel_kind::kSameScalar;
    if (f->operand->kind != g->operand->kind || ((f->flags ^ g->flags) & zel_flag::kWhole))
        return zel_kind::kNotComparable;
    return zel_kind::kSameArray;
}

// Makes the pair of f (the earlier) and g, unless they are independent.
void pair_references(ZelTable& table, Zel* f, Zel* g, const std::vector<std::int64_t>& extents) {
    if (f->role != 1 && g->role != 1) return;
    auto p = std::make_unique<ZelPair>();
    p->f = f;
    p->g = g;
    p->kind = classify(f, g);
    p->values.assign(extents.size(), dep::kUnknown);
    if (p->kind == zel_kind::kIndependent) return;
    if (p->kind == zel_kind::kSameArray && !MPV_dimension_values(f->address, g->address, extents, p->values)) return;
    p->next = table.pairs;
    table.pairs = p.get();
    table.pair_records.push_back(std::move(p));
}

// The access code of a region: 17 free, 1 forward, 16 reverse; the codes
// of regions and edges combine by AND, 0 is a clash.
constexpr int kFree = 17, kForwardCode = 1, kReverseCode = 16;
int access_code(const Vcr* r) {
    if (!(r->flags & vcr_flag::kFixedSequence)) return kFree;
    return (r->flags & vcr_flag::kBackward) ? kReverseCode : kForwardCode;
}
int edge_code(std::uint8_t state) {
    switch (state) {
        case fs::kAll: case fs::kTwin: return kFree;
        case fs::kForward: return kForwardCode;
        case fs::kReverse: return kReverseCode;
        default: return 0;
    }
}

// The element references of the chain's entries, their dependence
// values, and the fusion state of every pair of entries (the diagonal: of
// an entry's own references), OR-ed into the matrix of the chain's fusion
// region. An entry whose code the analysis does not look into is unknown
// with every other entry. A fenced region's states other than FS_ALL and
// FS_TWIN become FS_UNKNOWN (unless switch bit 25 is set).
void analyse_chain(VcrPair& p) {
    static ZelTable table;
    table = ZelTable{};
    p.table = &table;
    p.analysed = true;
    Pud* unit = current_pud();
    Vcr* first = p.chain[0];
    Vcr* last = p.chain[p.count - 1];
    const std::vector<std::int64_t> extents = chain_extents(first);
    p.zir = MPV_build_fusion_region(first->top_block, gen_previous(first->top_gen), last, first->top_block->region);
    MPV_mark_escaping_scalars(p.zir);
    Zir* zir = p.zir;
    const int n = zir->zix_num;
    ChainForms forms(gen_previous(first->top_gen), last->last_gen, first->top_block);
    ChainReferences refs(table, forms, extents.size(), unit ? effective_level(unit) : 0, cursors()[unit].joined);
    std::vector<int> entry_of;  // the entry of each reference, by order
    std::vector<bool> unknown(static_cast<std::size_t>(n) + 1, extents.empty());
    for (Zix* x = zir->zixbase; x; x = x->next) {
        if (!extents.empty()) {
            const bool ok = x->vcr ? refs.collect(x->vcr) : refs.collect_between(x->lgh);
            if (!ok) unknown[static_cast<std::size_t>(x->index_no)] = true;
        }
        entry_of.resize(table.all.size(), x->index_no);
    }
    const std::vector<Zel*>& all = table.all;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) pair_references(table, all[i], all[j], extents);
    for (const ZelPair* q = table.pairs; q; q = q->next) {
        std::uint8_t st = fs::kAll;
        for (std::int16_t v : q->values) st |= MPV_fs_of_value(v);
        *MPV_zit_byte(zir, entry_of[static_cast<std::size_t>(q->f->order)],
                      entry_of[static_cast<std::size_t>(q->g->order)]) |= st;
    }
    for (int i = 1; i <= n; ++i)
        if (unknown[static_cast<std::size_t>(i)])
            for (int j = 1; j <= n; ++j) *MPV_zit_byte(zir, i, j) = fs::kUnknown;
    const std::uint32_t sw = mpa_switches().mpv_skip_mask;
    if (sw & kNoFenceDemotion) return;
    for (Zix* f = zir->zixbase; f; f = f->next)
        for (Zix* g = f->next; g; g = g->next) {
            if (!((f->vcr && (f->vcr->flags & vcr_flag::kFenced)) || (g->vcr && (g->vcr->flags & vcr_flag::kFenced))))
                continue;
            std::uint8_t* st = MPV_zit_byte(zir, f->index_no, g->index_no);
            if (*st == fs::kAll || *st == fs::kTwin) continue;
            if ((sw & kFenceDemotionMessage) && (*st == fs::kForward || *st == fs::kReverse))
                std::fprintf(mpv_dump::out(), "!dbg-msg: change <f=0x%x,g=0x%x> : %s => FS_UNKNOWN\n",
                             mpv_dump::address(f->vcr ? static_cast<const void*>(f->vcr) : f->lgh),
                             mpv_dump::address(g->vcr ? static_cast<const void*>(g->vcr) : g->lgh),
                             MPV_fs_name(*st));
            *st = fs::kUnknown;
        }
}

// A group of the chain: regions that share one loop, the scalar gens
// between them that run in each of its iterations, and its access code.
struct FusionGroup {
    int id = 0;
    int code = 0;
    std::vector<Zix*> regions;
    std::vector<Zix*> scalars;
};

// A region's own access code: a free region whose elements depend on
// each other keeps the order of its statement.
int own_code(Zir* zir, const Zix* x) {
    int c = access_code(x->vcr);
    const std::uint8_t d = *MPV_zit_byte(zir, x->index_no, x->index_no);
    if (d != fs::kAll && d != fs::kTwin && c == kFree)
        c = (x->vcr->flags & vcr_flag::kBackward) ? kReverseCode : kForwardCode;
    return c;
}

// The groups of the chain, in program order: each region joins the group
// of the regions before it when it has their shape, the scalar gens
// between it and the group's last region may run in each iteration, and
// one access order serves the group's own code, its own and that of every
// dependence between it and the group's regions and earlier scalar gens;
// else it starts a group. A scalar gen no group takes keeps fusion id 0.
std::vector<FusionGroup> form_groups(const VcrPair& p, int& counter) {
    Zir* zir = p.zir;
    const std::vector<std::int64_t> extents = chain_extents(p.chain[0]);
    const int limit = mpa_switches().mpv_exec_gen_limit;
    std::vector<FusionGroup> groups;
    std::vector<Zix*> gap;
    for (Zix* x = zir->zixbase; x; x = x->next) {
        x->fusion_id = 0;
        if (!x->vcr) {
            gap.push_back(x);
            continue;
        }
        int code = 0;
        if (!groups.empty()) {
            FusionGroup& g = groups.back();
            std::vector<const Vcr*> members;
            for (Zix* r : g.regions) members.push_back(r->vcr);
            std::vector<Gen*> taken;
            for (Zix* t : g.scalars) taken.push_back(t->lgh);
            if (same_shape(g.regions.front()->vcr, x->vcr, members) &&
                scalars_may_join(members, taken, x->vcr, gap, extents, limit)) {
                code = g.code & own_code(zir, x);
                for (Zix* y : g.regions) code &= edge_code(*MPV_zit_byte(zir, y->index_no, x->index_no));
                for (Zix* y : g.scalars) code &= edge_code(*MPV_zit_byte(zir, y->index_no, x->index_no));
            }
        }
        if (code != 0) {
            FusionGroup& g = groups.back();
            g.code = code;
            g.regions.push_back(x);
            for (Zix* t : gap) {
                t->fusion_id = static_cast<std::int16_t>(g.id);
                g.scalars.push_back(t);
            }
            x->fusion_id = static_cast<std::int16_t>(g.id);
        } else {
            FusionGroup g;
            g.id = ++counter;
            g.code = own_code(zir, x);
            g.regions.push_back(x);
            x->fusion_id = static_cast<std::int16_t>(g.id);
            groups.push_back(std::move(g));
        }
        gap.clear();
    }
    return groups;
}

// The fusion records of the chain, under bit 8 of the MPV dump mask: the
// entries of its regions and of the scalar gens between them, their
// states, their edges and fusion ids, dumped before the fusion.
void record_chain(const VcrPair& p) {
    if (!(mpa_switches().mpv_dump_mask & 0x100) || !p.zir) return;
    MPV_build_zid_edges(p.zir);
    MPV_dump_zir_list(p.zir);
}

// The statements whose code the fused loop of f and g runs (the regions'
// own and every one from f's start through g's end) take its fusion id.
void mark_fusion_statements(const Vcr* f, const Vcr* g, int id) {
    MP_set_statement_fusion_id(f->first_statement, id);
    MP_set_statement_fusion_id(g->first_statement, id);
    for (Gen* x = f->top_gen; x; x = mpv_as_gen(x->link)) {
        if (x->opcode == il::op::kSid) MP_set_statement_fusion_id(x->operand(1), id);
        if (x == g->last_gen) break;
    }
}

// g's element code joins f's: f's CVCR and g's VSHAPE and OVCR go; the
// fused region runs in the order its dependences ask for.
void fuse(Vcr* f, Vcr* g, int direction, std::unordered_set<const Gen*>& joined) {
    Gen* shape = gen_previous(g->top_gen);
    for (Gen* x = mpv_as_gen(f->last_gen->link); x && x != shape; x = mpv_as_gen(x->link)) joined.insert(x);
    MP_delete_gen(f->last_gen, nullptr, 0);
    MP_delete_gen(shape, nullptr, 0);
    MP_delete_gen(g->top_gen, nullptr, 0);
    f->last_gen = g->last_gen;
    f->last_block = g->last_block;
    f->last_statement = g->last_statement;
    f->link = g->link;
    if (direction != kFree) {
        f->flags |= vcr_flag::kFixedSequence;
        if (direction == kReverseCode) f->flags |= vcr_flag::kBackward;
        else f->flags &= static_cast<std::uint8_t>(~vcr_flag::kBackward);
    }
}

}  // namespace

void MPV_mark_escaping_scalars(Zir* zir) {
    if (!zir) return;
    std::unique_ptr<MpvReads> unit;
    for (Zix* x = zir->zixbase; x; x = x->next) {
        if (x->vcr || !x->lgh || (x->attr & zix_attr::kNotinclude) || il::operand_count(x->lgh->opcode) < 1) continue;
        Record* result = x->lgh->operand(1);
        std::vector<Record*> parts;
        if (mpv_is_kind(result, il::kind::kStd)) {
            parts.push_back(result);
        } else if (mpv_is_kind(result, il::kind::kCtd)) {
            parts.push_back(static_cast<il::Ctd*>(result)->first);
            parts.push_back(static_cast<il::Ctd*>(result)->second);
        } else {
            // A store into a variable: decided by the join legality.
            continue;
        }
        // Every read of the temporary lies after the gen, up to the next
        // region's end.
        if (!unit) unit = std::make_unique<MpvReads>(current_pud());
        MpvReads after;
        for (Gen* y = mpv_as_gen(x->lgh->link); y; y = mpv_as_gen(y->link)) {
            after.count(y, +1);
            if (y->opcode == mpv_op::kCvcr) break;
        }
        for (Record* t : parts) {
            const int n = after.of(t);
            if (!mpv_is_kind(t, il::kind::kStd) || n != unit->of(t) || static_cast<il::Std*>(t)->use_count > n)
                x->attr |= zix_attr::kNotinclude;
        }
    }
}

int MPV_next_fusion_pair() {
    note_placeholder_call("MPV_next_fusion_pair");
    Pud* unit = current_pud();
    if (!unit || !work_area()) return 0;
    FusionCursor& c = cursors()[unit];
    if (!c.started) {
        c.region = MPV_region_list(unit);
        c.started = true;
    }
    for (; c.region; c.region = static_cast<Vcr*>(c.region->link)) {
        if (!candidate(c.region, 1)) continue;
        // The chain: each region and the next are candidates.
        std::vector<Vcr*> chain{c.region};
        while (candidate(chain.back(), static_cast<int>(chain.size())))
            chain.push_back(static_cast<Vcr*>(chain.back()->link));
        auto* p = static_cast<VcrPair*>(il::alloc_local(sizeof(VcrPair)));
        *p = VcrPair{};
        p->chain = static_cast<Vcr**>(il::alloc_local(sizeof(Vcr*) * chain.size()));
        std::copy(chain.begin(), chain.end(), p->chain);
        p->count = static_cast<int>(chain.size());
        p->first = chain[0];
        p->second = chain[1];
        // The next chain starts after this one.
        c.region = static_cast<Vcr*>(chain.back()->link);
        pending() = p;
        return 1;
    }
    cursors().erase(unit);
    pending() = nullptr;
    return 0;
}

void MPV_pair_element_dependences() {
    note_placeholder_call("MPV_pair_element_dependences");
    if (!work_area()) return;
    VcrPair* p = pending();
    if (!p) return;
    analyse_chain(*p);
    const std::uint32_t mask = mpa_switches().mpv_dump_mask;
    if (mask & 0x10000) MPV_dump_zel(*p->table);
    if (mask & 0x20000) MPV_dump_zel_pairs(*p->table);
    if (mask & 0x40000) MPV_dump_subscripts(*p->table);
}

void MPV_fuse_pair_default() {
    note_placeholder_call("MPV_fuse_pair_default");
    if (!work_area()) return;
    VcrPair* p = pending();
    pending() = nullptr;
    if (!p) return;
    FusionCursor& c = cursors()[current_pud()];
    if (!p->analysed) analyse_chain(*p);
    const std::vector<FusionGroup> groups = form_groups(*p, c.group);
    record_chain(*p);
    // Each group's regions join its first, in order.
    for (const FusionGroup& g : groups) {
        Vcr* f = g.regions.front()->vcr;
        for (std::size_t k = 1; k < g.regions.size(); ++k) {
            Vcr* next = g.regions[k]->vcr;
            mark_fusion_statements(f, next, g.id);
            fuse(f, next, g.code, c.joined);
        }
    }
}

}  // namespace rzq::opt
