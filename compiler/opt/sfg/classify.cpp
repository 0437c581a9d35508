// The dependence classification of one <f,g> pair: attributes, the kind of
// the pair, scalar values and the subscript analysis of array pairs.
#include <new>
#include <vector>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/placeholders.h"
#include "opt/storage_areas.h"
#include "opt/unit_state.h"
#include "opt/sfg/linear_forms.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg {

namespace {

LoopFormReader g_loop_reader = nullptr;
FormSubstituter g_substituter = nullptr;

[[noreturn]] void fail() { il::backend_internal_error(kSfgInternalError); }

// Front-end pointer bit of the second flag word.
constexpr std::uint32_t kPointerEntity = 0x1000000;
constexpr std::uint8_t kFeEquivalence = 0x01, kFeCommon = 0x02;

// Storage whose associations the storage areas do not describe.
bool pointer_or_target(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const il::Var*>(r);
    return (v->flags & il::var_flag::kTarget) || (v->flags2 & kPointerEntity);
}

bool area_member(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const il::Var*>(r);
    return equivalence_member(v) || common_member(v) || (v->fe_flag_byte & (kFeEquivalence | kFeCommon));
}

// A member the storage areas place with a known extent and whose unit
// tracks it (its references have coordinate ids).
const AreaElement* placed_member(const il::Record* r, int* area) {
    if (!r || r->kind != il::kind::kVar) return nullptr;
    const auto* v = static_cast<const il::Var*>(r);
    if (v->coordinate_id <= 0 || !MP_area_member_trackable(v)) return nullptr;
    const AreaElement* e = MP_area_element_of(v, area);
    return e && !e->unknown_extent ? e : nullptr;
}

// The per-dimension shifts that map the subscripts of g's member onto the
// element of f's member at the same address: both arrays of one type with
// constant bounds, one rank, equal extents but in the last dimension, and
// an offset difference of whole last-dimension slices.
bool overlap_shift(const il::Var* f, const AreaElement& ef, const il::Var* g, const AreaElement& eg,
                   std::vector<std::int64_t>* shift) {
    const auto facts_of = il::backend_env().entity_facts;
    if (!facts_of || !f->descriptor || !g->descriptor) return false;
    if (f->descriptor->type != g->descriptor->type || f->type != g->type) return false;
    const std::int64_t size = f->descriptor->size_bytes;
    if (size <= 0 || size != g->descriptor->size_bytes) return false;
    const il::EntityFacts ff = facts_of(f), fg = facts_of(g);
    const std::size_t rank = ff.lower.size();
    if (rank == 0 || rank != fg.lower.size() || ff.upper.size() != rank || fg.upper.size() != rank) return false;
    std::int64_t slice = 1;
    for (std::size_t k = 0; k < rank; ++k) {
        for (const il::DeclaredBound* b : {&ff.lower[k], &ff.upper[k], &fg.lower[k], &fg.upper[k]})
            if (!b->constant) return false;
        const std::int64_t extent = std::int64_t{ff.upper[k].value} - ff.lower[k].value + 1;
        if (k + 1 < rank) {
            if (extent <= 0 || extent != std::int64_t{fg.upper[k].value} - fg.lower[k].value + 1) return false;
            slice *= extent;
        }
    }
    const std::int64_t bytes = eg.offset - ef.offset;
    if (bytes % (size * slice) != 0) return false;
    shift->assign(rank, 0);
    for (std::size_t k = 0; k < rank; ++k) (*shift)[k] = std::int64_t{ff.lower[k].value} - fg.lower[k].value;
    (*shift)[rank - 1] += bytes / (size * slice);
    return true;
}

// How two references' members relate: 0 they are not both members (the
// other checks decide), 7 disjoint storage, 3 the same array layout (g's
// subscripts shifted), 1 not known.
int member_relation(il::Record* bf, il::Record* bg, std::vector<std::int64_t>* shift) {
    if (!area_member(bf) && !area_member(bg)) return 0;
    int af = -1, ag = -1;
    const AreaElement* ef = area_member(bf) ? placed_member(bf, &af) : nullptr;
    const AreaElement* eg = area_member(bg) ? placed_member(bg, &ag) : nullptr;
    if ((area_member(bf) && !ef) || (area_member(bg) && !eg)) return 1;
    if (bf == bg || !ef || !eg) return 0;
    // A COMMON block's offsets count from its start in every unit.
    if (af != ag || !MP_element_overlap(*ef, *eg)) return 7;
    if (!is_array_var(bf) || !is_array_var(bg)) return 1;
    const auto* f = static_cast<const il::Var*>(bf);
    const auto* g = static_cast<const il::Var*>(bg);
    return overlap_shift(f, *ef, g, *eg, shift) ? 3 : 1;
}

bool has_subscripts(const Zelm* z) { return subscript_list_of(z->element) != nullptr; }

Sfg* newest() { return sfg_state().pairs; }

void set_values(Sfg* p, int value) {
    for (int l = 1; l <= sfg_state().levels; ++l) p->values[l] = static_cast<std::int8_t>(value);
}

bool listed(const Sfg* p) {
    for (const Sfg* q = sfg_state().pairs; q; q = q->next)
        if (q == p) return true;
    return false;
}

// The loops from the analysed loop down to the block's innermost loop.
std::vector<il::Scr*> loops_of(const il::Oud* block) {
    std::vector<il::Scr*> chain;
    const SfgState& s = sfg_state();
    for (il::Scr* r = block ? static_cast<il::Scr*>(block->region) : nullptr; r; r = r->parent) {
        chain.insert(chain.begin(), r);
        if (r == s.loop) return chain;
    }
    return {};
}

int cid_of(const il::Record* r) { return coordinate_id_of(r); }

// Values of a scalar or invariant pair.
void scalar_values(Sfg* p, il::Record* bf, il::Record* bg) {
    SfgState& s = sfg_state();
    const int carried = s.levels == 1 ? dep::kUnknown : dep::kAny;
    const int id = cid_of(bf);
    bool busy = id < 0 || cid_of(bg) < 0;
    if (!busy && s.loop) {
        const auto* box = static_cast<const Bvd*>(s.loop->box);
        busy = !box || (box->flags & bvd_flag::kUntracked) || id >= box->words() * 32 || bv_test(box, id);
    } else if (!s.loop) {
        busy = true;
    }
    if (busy) {
        set_values(p, carried);
        set_reason(reason::kScalarCarried, bf);
        return;
    }
    set_values(p, 0);
}

// Fills the solver's view of one reference; false when it has no forms.
struct RefView {
    std::vector<Subscript> subscripts;
    std::vector<LevelLoop> loops;
    ArrayRef ref;
};

// A variable the analysed loop may define: one without coordinate id, or
// one whose bit the loop's definitions carry.
bool defined_in_loop(il::Record* v, void* loops) {
    if (!v || (v->kind != il::kind::kVar && v->kind != il::kind::kPrg)) return false;
    // The control variables of the reference's loops are its levels.
    for (const LevelLoop& l : *static_cast<const std::vector<LevelLoop>*>(loops))
        if (l.variable == v) return false;
    const int id = cid_of(v);
    if (id < 0) return true;
    const il::Scr* loop = sfg_state().loop;
    const auto* def = loop ? static_cast<const Bvd*>(loop->def) : nullptr;
    if (!def) return false;
    return (def->flags & bvd_flag::kUntracked) || (id < def->words() * 32 && bv_test(def, id));
}

bool view_of(const Zelm* z, RefView* view) {
    const il::Sst* list = subscript_list_of(z->element);
    if (!list) return false;
    const std::vector<il::Scr*> chain = loops_of(z->oud);
    view->loops.assign(chain.size() + 1, LevelLoop{});
    for (std::size_t k = 0; k < chain.size(); ++k) {
        LevelLoop l;
        if (g_loop_reader && g_loop_reader(chain[k], &l)) view->loops[k + 1] = l;
    }
    for (const il::Sst* s = list; s; s = static_cast<const il::Sst*>(s->link)) {
        Subscript sub;
        if (s->flags & sst_flag::kTriplet) {
            sub.triplet = true;
            triplet_term_lists(s, &sub.initial, &sub.limit, &sub.step);
        } else {
            sub.form = MP_build_term_list(s);
            if (g_substituter && !dep_is_empty(sub.form)) g_substituter(z, &sub.form, view->loops);
            MP_mark_form_by_defs(&sub.form, defined_in_loop, &view->loops);
        }
        view->subscripts.push_back(sub);
    }
    view->ref = ArrayRef{view->subscripts.data(), static_cast<int>(view->subscripts.size()), view->loops.data(),
                         static_cast<int>(chain.size()), MP_sfg_ref_operand(z)};
    return true;
}

// Adds a constant to a subscript form.
void shift_form(DepTerm** form, std::int64_t by) {
    if (!*form || by == 0) return;
    if (DepTerm* shifted = dep_add_forms(*form, dep_constant(by))) *form = shifted;
    else *form = nullptr;
}

// g's subscripts name the element of f's member at the same address.
bool apply_shift(RefView* g, const std::vector<std::int64_t>& shift) {
    if (shift.empty()) return true;
    if (g->subscripts.size() != shift.size()) return false;
    for (std::size_t k = 0; k < shift.size(); ++k) {
        Subscript& sub = g->subscripts[k];
        if (sub.triplet) {
            shift_form(&sub.initial, shift[k]);
            shift_form(&sub.limit, shift[k]);
            if (shift[k] && (!sub.initial || !sub.limit)) return false;
        } else {
            shift_form(&sub.form, shift[k]);
            if (shift[k] && !sub.form) return false;
        }
    }
    return true;
}

void array_values(Sfg* p, Zelm* f, Zelm* g, il::Record* bf, const std::vector<std::int64_t>& shift) {
    SfgState& s = sfg_state();
    const bool fw = f->flags & zelm_flag::kWhole;
    const bool gw = g->flags & zelm_flag::kWhole;
    if (fw && gw) {
        set_values(p, 0);
        return;
    }
    if (fw != gw) {
        if ((fw ? f : g)->gen->opcode == 6) set_values(p, 0);
        return;
    }
    RefView vf, vg;
    if (!view_of(f, &vf) || !view_of(g, &vg) || vf.subscripts.size() != vg.subscripts.size() ||
        !apply_shift(&vg, shift)) {
        set_reason(reason::kNotAnalysable, bf);
        return;
    }
    std::int8_t values[kMaxLevels + 1] = {};
    DepTerm* distance = nullptr;
    clear_reason();
    solve_array_pair(vf.ref, vg.ref, s.levels, values, &distance);
    for (int l = 1; l <= s.levels; ++l) p->values[l] = values[l];
    p->distance = distance;
}

// The kind of the pair (0 to 7).
int pair_kind(const Zelm* f, const Zelm* g, il::Record* bf, il::Record* bg, std::vector<std::int64_t>* shift) {
    auto descriptor_based = [](const Zelm* z) {
        const il::Record* e = z->element;
        return e && e->kind == il::kind::kBxd && e->link && e->link->kind == il::kind::kTed;
    };
    if (descriptor_based(f) || descriptor_based(g)) {
        const il::Record* ef = f->element;
        const il::Record* eg = g->element;
        if (descriptor_based(f) && descriptor_based(g) && ef->type == eg->type &&
            static_cast<const il::Lgs*>(ef)->first == static_cast<const il::Lgs*>(eg)->first)
            return 3;
        return 6;
    }
    const int members = pointer_or_target(bf) || pointer_or_target(bg) ? 1 : member_relation(bf, bg, shift);
    if (members == 1) {
        set_reason(reason::kMayOverlap, bf, bg);
        return 1;
    }
    if (members == 7) return 7;
    if (bf != bg && members != 3) {
        for (const il::Record* b : {bf, bg}) {
            if (!b || (b->kind != il::kind::kVar && !il::is_lgs_kind(b->kind))) return 7;
            const CurrentUnit& u = current();
            const int id = cid_of(b);
            if (id > 0 && (!u.aliasbvd_tbl || id > u.bvale_num || !u.aliasbvd_tbl[id])) return 7;
        }
        if (is_array_var(bf) != is_array_var(bg)) {
            set_reason(reason::kMayOverlap, bf, bg);
            return 1;
        }
        set_reason(reason::kNotAnalysable, bf);
        return 1;
    }
    if (bf && (bf->type == il::type::kStruct || bf->type == il::type::kUnion)) return 4;
    if (!bf || bf->kind == il::kind::kPrg || !is_array_var(bf)) return 2;
    for (const Zelm* z : {f, g}) {
        if (z->gen->opcode != 96 || !il::is_lgs_kind(z->element->kind)) continue;
        for (const il::Sst* s = subscript_list_of(z->element); s; s = static_cast<const il::Sst*>(s->link))
            if (s->flags & sst_flag::kTriplet) return 4;
    }
    // An element of the array whose subscripts have no forms (none were
    // attached, or the reference changed since) is not analysable.
    for (const Zelm* z : {f, g})
        if (!has_subscripts(z) && !(z->flags & zelm_flag::kWhole) && il::is_lgs_kind(z->element->kind)) return 4;
    return 3;
}

bool is_call_to_independent(const Zelm* z) {
    return z->gen->opcode == 96 && MP_ocl_independent_proc(z->gen->operand(2));
}

}  // namespace

void set_loop_form_reader(LoopFormReader reader) { g_loop_reader = reader; }
void set_form_substituter(FormSubstituter substituter) { g_substituter = substituter; }

void MP_sfg_set_all_values(int value) {
    SfgState& s = sfg_state();
    Sfg* p = newest();
    if (!p) return;
    if (value == dep::kNone && !s.keep_independent) {
        s.pairs = p->next;
        return;
    }
    set_values(p, value);
}

void MP_sfg_classify_pair() {
    SfgState& s = sfg_state();
    Zelm* f = s.f;
    Zelm* g = s.g;
    if (!f || !g) fail();
    auto* p = new (il::alloc_local(sizeof(Sfg))) Sfg();
    p->f = f;
    p->g = g;
    p->f_aux = f->aux;
    p->g_aux = g->aux;
    if (f == g) p->attribute |= sfg_attr::kSelf;
    p->next = s.pairs;
    s.pairs = p;
    set_values(p, dep::kUnknown);
    if (s.slot == -1) return;
    clear_reason();
    il::Record* bf = MP_sfg_ref_operand(f);
    il::Record* bg = MP_sfg_ref_operand(g);
    const bool is_ref_f = f->lgs == lgs_role::kVar && f->element && f->element->kind == il::kind::kBxd;
    const bool is_ref_g = g->lgs == lgs_role::kVar && g->element && g->element->kind == il::kind::kBxd;
    if ((is_ref_f || is_ref_g) && (MP_ocl_noalias(bf) || MP_ocl_noalias(bg)) && bf != bg) {
        set_values(p, 0);
    } else if (is_call_to_independent(f) || is_call_to_independent(g)) {
        set_values(p, 0);
    } else if ((f->flags & zelm_flag::kSide) || (g->flags & zelm_flag::kSide)) {
        set_reason(reason::kCallArgument, (f->flags & zelm_flag::kSide) ? bf : bg);
    } else {
        std::vector<std::int64_t> shift;
        const int kind = pair_kind(f, g, bf, bg, &shift);
        switch (kind) {
            case 0: set_values(p, 0); break;
            case 1: set_reason(reason::kMayOverlap, bf, bg); break;
            case 2: scalar_values(p, bf, bg); break;
            case 3: array_values(p, f, g, bf, shift); break;
            case 4:
            case 6:
                s.reason = 0;
                set_reason(reason::kNotAnalysable, bf);
                break;
            case 7: set_values(p, dep::kNone); break;
            default: fail();
        }
        const bool scalars = kind == 2;
        if (!scalars && listed(p) && p->values[1] != dep::kNone) {
            if (MP_ocl_novrec(bf) && MP_ocl_novrec(bg)) {
                set_values(p, dep::kZeroPlus);
                p->attribute |= sfg_attr::kFromAttribute;
                clear_reason();
            } else if (MP_ocl_disjoint(bf) && MP_ocl_disjoint(bg)) {
                set_values(p, 0);
                p->attribute |= sfg_attr::kFromAttribute;
                clear_reason();
            }
        }
    }
    // A pair independent at every level is dropped unless kept.
    bool independent = true;
    for (int l = 1; l <= s.levels; ++l) independent = independent && p->values[l] == dep::kNone;
    if (independent && !s.keep_independent && listed(p) && s.pairs == p) s.pairs = p->next;
    if (s.collect_reasons && s.reason && s.pairs) MP_sfg_record_reason();
}

void MP_sfg_record_reason() {
    SfgState& s = sfg_state();
    int code = s.reason;
    if (code < reason::kFirst || code >= reason::kFirst + reason::kCount || code == 2218) fail();
    il::Record* ops[3] = {s.reason_operands[0], s.reason_operands[1], s.reason_operands[2]};
    if (code == reason::kNotLinear || code == reason::kTypeDescriptor) ops[0] = ops[1] = ops[2] = nullptr;
    else if (code == 2205 || code == 2206 || code == 2208 || code == 2216 || code == 2217 || code == 2219)
        ops[1] = ops[2] = nullptr;
    else ops[2] = nullptr;
    for (il::Record* o : ops) {
        if (!o) continue;
        if (o->kind == il::kind::kPrg) return;
        if (o->kind == il::kind::kVar && (static_cast<il::Var*>(o)->flags & il::var_flag::kNumbered)) return;
        if (o->kind == il::kind::kTed) {
            code = reason::kTypeDescriptor;
            ops[0] = ops[1] = ops[2] = nullptr;
            break;
        }
    }
    if (code == reason::kMayOverlap && ops[0] == ops[1]) {
        code = reason::kNotAnalysable;
        ops[1] = nullptr;
    }
    if ((code == 2211 || code == 2213 || code == 2214 || code == 2215) && ops[0] == ops[1]) return;
    if (code == reason::kNegative && ops[0] == ops[1]) code = reason::kBackward;
    const void* first = s.f ? s.f->statement : nullptr;
    const void* last = s.g ? s.g->statement : nullptr;
    if (s.f && s.g && s.f->seq1 > s.g->seq1) std::swap(first, last);
    SfgReason*& head = s.reasons[code - reason::kFirst];
    for (SfgReason* r = head; r; r = r->next)
        if (r->operands[0] == ops[0] && r->operands[1] == ops[1] && r->operands[2] == ops[2] &&
            r->first_statement == first && r->last_statement == last)
            return;
    auto* r = new (il::alloc_local(sizeof(SfgReason))) SfgReason();
    r->first_statement = first;
    r->last_statement = last;
    for (int k = 0; k < 3; ++k) r->operands[k] = ops[k];
    r->next = head;
    head = r;
}

void MP_sfg_prepare_unit() {
    note_placeholder_call("MP_sfg_prepare_unit");
    // Whatever an earlier unit left lived in a pool since released.
    SfgState& s = sfg_state();
    s.loop_ocl = nullptr;
    s.has_ocl = false;
    s.slot_table = nullptr;
    s.slot_count = 0;
    s.element_count = 0;
    s.pairs = nullptr;
    s.pending_pairs = nullptr;
    s.distance_variable = nullptr;
    for (SfgReason*& r : s.reasons) r = nullptr;
    clear_reason();
}

}  // namespace rzq::opt::sfg
