// The old-to-new maps of an expansion and the remapping of one operand of a
// copied gen by its record kind.
#include <cstdio>
#include <cstring>

#include "front/const/temporaries.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/unit_copy.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/inline/inline_expansion.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Pud;
using il::Record;
using il::Var;

namespace {

constexpr std::uint32_t kIeMissingBinding = 0x420000;
constexpr std::uint32_t kIeInvalidOperand = 0x420001;
constexpr std::uint32_t kIeUnfinishedEntry = 0x42000a;
constexpr int kAdd = 9;

bool tolerant() { return (mpa_switches().mpa_extra_mask & 0x1000) != 0; }

[[noreturn]] void invalid_operand(const char* format, const char* module, int line, int code) {
    std::fprintf(il::error_stream(), format, module, line, code);
    il::report_internal_error(kIeInvalidOperand);
}

Pud* callee_unit() { return static_cast<Pud*>(inline_state().request->owner->callee); }

bool foreign_copy() { return MP_inline_callee_foreign(callee_unit()); }

// The caller's external reference of the same procedure as one of the
// callee's compile unit: found by name, or a copy put on its list.
Record* caller_reference(il::ExternalReference* e) {
    Record*& list = il::current_compile_unit()->routine_list;
    for (Record* r = list; r; r = r->link) {
        if (r->kind != il::kind::kErd) continue;
        auto* x = reinterpret_cast<il::ExternalReference*>(r);
        if (il::same_spelling(x->name, e->name) && (x->module_name == e->module_name || il::same_spelling(x->module_name, e->module_name)) &&
            x->convention == e->convention && ((x->marks ^ e->marks) & ~il::kErdMarkReferenced) == 0)
            return r;
    }
    auto* c = il::new_perm_record<il::ExternalReference>(il::kind::kErd);
    *c = *e;
    c->link = list;
    list = reinterpret_cast<Record*>(c);
    return list;
}

// The caller's routine record of an intrinsic routine code (IND) of the
// callee's compile unit: the one of the same code, or a copy.
template <class T>
Record* caller_routine(T* r) {
    Record*& list = il::current_compile_unit()->routine_list;
    for (Record* x = list; x; x = x->link)
        if (x->kind == r->kind && static_cast<T*>(x)->key == r->key && r->key != 0) return x;
    T* c = il::new_perm_record<T>(r->kind);
    *c = *r;
    c->link = list;
    list = c;
    return c;
}

// An operand of the callee's compile unit as the caller's.
Record* caller_record(Record* r) {
    switch (r->kind) {
        case il::kind::kCnt: return il::constant_like(static_cast<il::Cnt*>(r));
        case il::kind::kErd: return caller_reference(reinterpret_cast<il::ExternalReference*>(r));
        case il::kind::kInd: return caller_routine(static_cast<il::Ind*>(r));
        case il::kind::kLbd: return il::find_or_add_lbd(static_cast<il::Lbd*>(r)->key);
        default: return r;
    }
}

bool on_list(const Var* v, const Var* list) {
    for (const Var* x = list; x; x = static_cast<const Var*>(x->link))
        if (x == v) return true;
    return false;
}

// The gen after which extra gens of the current copy are linked.
Gen*& insertion_after() {
    static Gen* g = nullptr;
    return g;
}

// The sum of two byte offsets: a gen of the copy adds them when both are given.
Record* combine_index(Record* a, Record* b) {
    if (!a) return b;
    if (!b) return a;
    il::Std* t = il::new_std(il::address_integer_type());
    Gen* g = il::new_gen(kAdd, t->type, insertion_after(), t, a, b);
    t->link = g;
    t->use_count = 1;
    insertion_after() = g;
    if (inline_state().copied) inline_state().copied->push_back(g);
    return t;
}

// A storage reference through a dummy argument, bound to its actual.
Record* map_dummy_reference(il::Lgs* l, InlineMapEntry* binding) {
    Record* first = MP_inline_map_operand(nullptr, l->first);
    Record* third = MP_inline_map_operand(nullptr, l->third);
    Record* fourth = l->fourth_operand() ? MP_inline_map_operand(nullptr, l->fourth.operand) : l->fourth.operand;
    Record* bound = binding->extra ? binding->extra : binding->new_record;
    // A reference through a virtual origin: the origin's copy, made of a
    // zero address, is an offset from the actual.
    if (l->second && l->second != static_cast<Var*>(binding->old_record)->companion)
        first = combine_index(first, MP_inline_map_operand(nullptr, l->second));
    if (bound && bound->kind == il::kind::kVar) {
        auto* v = static_cast<Var*>(bound);
        // A whole structure is moved only through storage references.
        // (an array's first element is storage of the array, never its value).
        if (!first && l->displacement == 0 && l->type == v->type && !l->fourth_operand() &&
            v->type != il::type::kStruct && v->type != il::type::kUnion && !(v->shape_flags & il::kShapeArray))
            return v;
        return il::make_lgs(il::kind::kAxd, l->type, l->displacement, v, l->mode, first, nullptr, fourth, third, l);
    }
    if (bound && il::is_lgs_kind(bound->kind)) {
        auto* a = static_cast<il::Lgs*>(bound);
        Record* index = combine_index(a->first, first);
        return il::make_lgs(a->kind, l->type, a->displacement + l->displacement, a->link, a->mode, index, a->second,
                            fourth, third ? third : a->third, l);
    }
    il::report_internal_error(kIeMissingBinding);
}

Record* map_lgs(il::Lgs* l) {
    Record* base = l->link;
    // A whole dummy as storage of its type, through its slot.
    if (l->kind == il::kind::kBxd && l->second && l->second->kind == il::kind::kVar)
        for (const DummyUse& d : *inline_state().request->owner->dummies)
            if (d.dummy && d.slot == l->second)
                if (InlineMapEntry* b = MP_inline_map_lookup(d.dummy, inline_state().dummy_map))
                    return map_dummy_reference(l, b);
    if (base && base->kind == il::kind::kVar) {
        InlineState& s = inline_state();
        if (InlineMapEntry* b = MP_inline_map_lookup(base, s.dummy_map)) return map_dummy_reference(l, b);
        if (static_cast<Var*>(base)->storage_class == il::storage_class::kDummy &&
            !MP_inline_is_descriptor_view(static_cast<Var*>(base)) &&
            on_list(static_cast<Var*>(base), callee_unit()->variables)) {
            il::report_internal_error(kIeMissingBinding);
        }
        base = MP_inline_map_var(static_cast<Var*>(base));
    } else if (base && foreign_copy()) {
        base = caller_record(base);  // a constant in storage
    }
    Record* first = MP_inline_map_operand(nullptr, l->first);
    Record* second = MP_inline_map_operand(nullptr, l->second);
    Record* third = MP_inline_map_operand(nullptr, l->third);
    Record* fourth = l->fourth_operand() ? MP_inline_map_operand(nullptr, l->fourth.operand) : l->fourth.operand;
    return il::make_lgs(l->kind, l->type, l->displacement, base, l->mode, first, second, fourth, third, l);
}

Record* map_value(Record* r) {
    InlineState& s = inline_state();
    if (InlineMapEntry* e = MP_inline_map_lookup(r, s.value_map)) {
        if (!(e->flags & kMapDone)) il::report_internal_error(kIeUnfinishedEntry);
        return e->new_record;
    }
    Record* copy = nullptr;
    switch (r->kind) {
        case il::kind::kPrg: {
            il::Prg* p = il::copy_prg(static_cast<il::Prg*>(r), s.unit);
            p->coordinate_id = -1;
            copy = p;
            break;
        }
        case il::kind::kStd: {
            auto* old_value = static_cast<il::Std*>(r);
            il::Std* n = il::new_std(old_value->type);
            n->attribute = old_value->attribute;
            n->flags1 = old_value->flags1 & 0x01;
            n->flags2 = old_value->flags2 & (0x40 | 0x10);
            n->use_count = old_value->use_count;
            copy = n;
            break;
        }
        case il::kind::kCtd: {
            auto* c = static_cast<il::Ctd*>(r);
            copy = il::new_ctd(c->type, MP_inline_map_operand(nullptr, c->first),
                               MP_inline_map_operand(nullptr, c->second));
            break;
        }
        case il::kind::kVtd:
            // A vector temporary of an array statement: one per copy.
            copy = il::new_vtd(r->type, s.unit);
            break;
        case il::kind::kVct: {
            auto* c = static_cast<il::Vtd*>(r);
            auto* n = il::new_perm_record<il::Vtd>(il::kind::kVct);
            n->type = c->type;
            n->words[0] = MP_inline_map_operand(nullptr, c->words[0]);
            n->words[2] = MP_inline_map_operand(nullptr, c->words[2]);
            copy = n;
            break;
        }
        default:
            if (tolerant()) return r;
            invalid_operand("%s,%d:invalid bo code(%#x)\n", "rzqjpxcb", 414, r->kind);
    }
    InlineMapEntry* e = MP_inline_map_add(&s.value_map, copy, r);
    e->flags |= kMapDone;
    return copy;
}

// An array statement's shape (SZD) or element multipliers (SFD): a copy
// with its entries remapped, one per copy of the callee.
Record* map_shape(Record* r) {
    InlineState& s = inline_state();
    if (InlineMapEntry* e = MP_inline_map_lookup(r, s.value_map)) return e->new_record;
    Record* copy = nullptr;
    if (r->kind == il::kind::kSzd) {
        auto* z = reinterpret_cast<front::Szd*>(r);
        auto* c = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        std::memcpy(static_cast<void*>(c), z, sizeof(front::Szd));
        c->count = MP_inline_map_operand(nullptr, z->count);
        for (int i = 0; i < z->rank && i < front::kMaxRank; ++i) c->extents[i] = MP_inline_map_operand(nullptr, z->extents[i]);
        copy = reinterpret_cast<Record*>(c);
    } else {
        auto* f = reinterpret_cast<front::Sfd*>(r);
        auto* c = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        std::memcpy(static_cast<void*>(c), f, sizeof(front::Sfd));
        for (std::uint32_t i = 0; i < f->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
            c->multipliers[i] = MP_inline_map_operand(nullptr, f->multipliers[i]);
        copy = reinterpret_cast<Record*>(c);
    }
    MP_inline_map_add(&s.value_map, copy, r)->flags |= kMapDone;
    return copy;
}

// Whether an entry of a temporary's array record is a value (an STD or PRG),
// which each copy of the callee has its own of.
bool array_record_holds_values(const Record* r) {
    auto* a = reinterpret_cast<const front::Ard*>(r);
    if (a->kind != front::kArdKind) return false;
    auto value = [](const Record* x) { return x && (x->kind == il::kind::kStd || x->kind == il::kind::kPrg); };
    bool found = value(a->total_size);
    for (int i = 0; a->szd && i < a->szd->rank && i < front::kMaxRank; ++i) found = found || value(a->szd->extents[i]);
    if (a->szd) found = found || value(a->szd->count);
    for (std::uint32_t i = 0; a->sfd && i < a->sfd->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
        found = found || value(a->sfd->multipliers[i]);
    for (std::uint32_t i = 0; a->uld && i < a->uld->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
        found = found || value(a->uld->bounds[i][0]) || value(a->uld->bounds[i][1]);
    return found;
}

// The array record of a temporary: its size, shape, multipliers and bounds
// remapped with the copy.
Record* map_array_record(Record* r) {
    auto* a = reinterpret_cast<front::Ard*>(r);
    if (a->kind != front::kArdKind) return r;
    auto* c = static_cast<front::Ard*>(il::alloc_perm(sizeof(front::Ard)));
    *c = *a;
    c->total_size = MP_inline_map_operand(nullptr, a->total_size);
    if (a->szd) c->szd = reinterpret_cast<front::Szd*>(map_shape(reinterpret_cast<Record*>(a->szd)));
    if (a->sfd) c->sfd = reinterpret_cast<front::Sfd*>(map_shape(reinterpret_cast<Record*>(a->sfd)));
    if (a->uld) {
        auto* u = static_cast<front::Uld*>(il::alloc_perm(sizeof(front::Uld)));
        *u = *a->uld;
        for (std::uint32_t i = 0; i < a->uld->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
            for (int k = 0; k < 2; ++k) u->bounds[i][k] = MP_inline_map_operand(nullptr, a->uld->bounds[i][k]);
        c->uld = u;
    }
    return reinterpret_cast<Record*>(c);
}

Record* map_aad(il::Aad* a) {
    InlineState& s = inline_state();
    auto* c = il::new_perm_record<il::Aad>(il::kind::kAad);
    *c = *a;
    c->link = s.unit->aads;
    s.unit->aads = c;
    c->words[2] = MP_inline_map_operand(nullptr, a->words[2]);
    c->words[3] = MP_inline_map_operand(nullptr, a->words[3]);
    Record** tail = &c->words[0];
    for (Record* r = a->words[0]; r; r = r->link) {
        auto* e = static_cast<il::Aae*>(r);
        auto* n = il::new_perm_record<il::Aae>(il::kind::kAae);
        *n = *e;
        n->link = nullptr;
        n->value = MP_inline_map_operand(nullptr, e->value);
        *tail = n;
        tail = &n->link;
    }
    return c;
}

Record* map_esd(il::Esd* chain) {
    InlineState& s = inline_state();
    il::Esd* first = nullptr;
    for (il::Esd* e = chain; e; e = static_cast<il::Esd*>(e->link)) {
        const int n = e->argument_count;
        auto* c = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * (n + 1));
        std::memcpy(static_cast<void*>(c), e, sizeof(il::Esd) + sizeof(il::EsdEntry) * n);
        c->link = nullptr;
        c->nesting_level = s.unit->nesting_level;
        c->flags = static_cast<std::uint8_t>(c->flags & ~0x04);
        c->offset = 0;
        for (int i = 0; i < n; ++i)
            if (c->entries()[i].kind != il::esd_entry::kImmediate)
                c->entries()[i].operand = MP_inline_map_operand(nullptr, e->entries()[i].operand);
        if (s.unit->esd_tail) s.unit->esd_tail->link = c;
        else s.unit->esd_list = c;
        s.unit->esd_tail = c;
        if (!first) first = c;
        if (!(e->flags & 0x08)) break;
    }
    return first;
}

Record* map_btl(il::Btl* t) {
    auto* c = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(il::Oud*) * t->count);
    c->type = t->type;
    c->count = t->count;
    c->default_target = static_cast<il::Oud*>(MP_inline_map_operand(nullptr, t->default_target));
    for (int i = 0; i < t->count; ++i)
        c->targets()[i] = static_cast<il::Oud*>(MP_inline_map_operand(nullptr, t->targets()[i]));
    return c;
}

Record* map_sst(il::Sst* chain) {
    il::Sst* c = il::clone_sst_chain(chain, inline_state().unit);
    for (il::Sst* x = c; x; x = static_cast<il::Sst*>(x->link))
        for (int i = 0; i < x->count; ++i) {
            Record*& op = x->entries()[i].operand;
            if (op && op->kind == il::kind::kVar) {
                if (InlineMapEntry* b = MP_inline_map_lookup(op, inline_state().dummy_map)) {
                    Record* bound = b->extra ? b->extra : b->new_record;
                    if (bound && bound->kind != il::kind::kCnt) op = bound;
                } else {
                    op = MP_inline_map_var(static_cast<Var*>(op));
                }
            } else if (op && (op->kind == il::kind::kStd || op->kind == il::kind::kPrg)) {
                op = map_value(op);
            } else if (op && foreign_copy()) {
                op = caller_record(op);
            }
        }
    return c;
}

}  // namespace

InlineMapEntry* MP_inline_map_lookup(Record* old_record, InlineMapEntry* list) {
    for (InlineMapEntry* e = list; e; e = e->next)
        if (e->old_record == old_record) return e;
    return nullptr;
}

InlineMapEntry* MP_inline_map_add(InlineMapEntry** list, Record* new_record, Record* old_record) {
    auto* e = static_cast<InlineMapEntry*>(il::alloc_local(sizeof(InlineMapEntry)));
    std::memset(static_cast<void*>(e), 0, sizeof(InlineMapEntry));
    e->old_record = old_record;
    e->new_record = new_record;
    e->next = *list;
    *list = e;
    return e;
}

Var* MP_inline_copy_var(Var* var) {
    InlineState& s = inline_state();
    InlineCallee* c = s.request->owner;
    if (InlineMapEntry* e = MP_inline_map_lookup(var, c->variable_map)) return static_cast<Var*>(e->new_record);
    // A kept body's variable as it stood before its unit went on.
    const Var* state = MP_inline_callee_var_state(callee_unit(), var);
    Var* v = il::copy_var(state, s.unit);
    v->nesting_level = s.unit->nesting_level;
    v->coordinate_id = 0;
    v->offset = 0;
    v->layout_flags = 0;
    v->storage_group = nullptr;
    v->area_kind = 0;
    InlineMapEntry* e = MP_inline_map_add(&c->variable_map, v, var);
    e->flags |= kMapDone;
    // An array statement's temporary whose storage MPV obtains at run time,
    // or whose array record holds values of one copy: each copy gets its own.
    if (state->array_descriptor &&
        (state->storage_class == il::storage_class::kDynamic || array_record_holds_values(state->array_descriptor)))
        e->flags |= kMapFresh;
    if (state->array_descriptor) v->array_descriptor = map_array_record(state->array_descriptor);
    if (var->companion && var->companion != var && var->storage_class != il::storage_class::kDummy)
        v->companion = MP_inline_map_var(var->companion);
    return v;
}

Var* MP_inline_map_var(Var* var) {
    InlineState& s = inline_state();
    Pud* callee = callee_unit();
    // An ENTRY's result of a function whose results are one storage: the
    // function result's copy.
    if (var != callee->result && callee->result && (callee->unit_kind == 6 || callee->unit_kind == 9) &&
        il::entry_results_shared(*callee))
        for (const il::Sed* e = callee->entries; e; e = static_cast<const il::Sed*>(e->link))
            if (e->result == var) {
                var = callee->result;
                break;
            }
    if (var == callee->result && s.result_binding && s.result_binding->kind == il::kind::kVar)
        return static_cast<Var*>(s.result_binding);
    if (InlineMapEntry* e = MP_inline_map_lookup(var, s.request->owner->variable_map))
        return static_cast<Var*>(e->new_record);
    if (!on_list(var, callee->variables)) return var;  // the host's or another unit's
    if (Var* kept = MP_inline_unit_static_member(callee, s.unit, var)) return kept;
    if (MP_inline_is_common_member_class(var) && !MP_inline_in_common_class(callee, var)) {
        if (Var* member = MP_inline_caller_common_member(callee, s.unit, var)) return member;
        il::report_internal_error(kIeMissingBinding);
    }
    Var* copy = MP_inline_copy_var(var);
    // A descriptor view reads through the copy of its address slot.
    if (MP_inline_is_descriptor_view(var) && copy->companion == var->companion)
        copy->companion = MP_inline_map_var(static_cast<Var*>(var->companion));
    return copy;
}

Record* MP_inline_map_operand(Gen* gen, Record* operand) {
    (void)gen;
    if (!operand) return nullptr;
    InlineState& s = inline_state();
    switch (operand->kind) {
        case il::kind::kVar: {
            if (InlineMapEntry* b = MP_inline_map_lookup(operand, s.dummy_map)) {
                Record* bound = b->extra ? b->extra : b->new_record;
                if (bound) return bound;
            }
            return MP_inline_map_var(static_cast<Var*>(operand));
        }
        case il::kind::kPrg: case il::kind::kStd: case il::kind::kCtd: case il::kind::kVtd: case il::kind::kVct:
            return map_value(operand);
        case il::kind::kSzd: case il::kind::kSfd:
            return map_shape(operand);
        case il::kind::kOud:
            if (InlineMapEntry* e = MP_inline_map_lookup(operand, s.block_map)) return e->new_record;
            return operand;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            return map_lgs(static_cast<il::Lgs*>(operand));
        case il::kind::kAad:
            return map_aad(static_cast<il::Aad*>(operand));
        case il::kind::kEsd:
            return map_esd(static_cast<il::Esd*>(operand));
        case il::kind::kBtl:
            return map_btl(static_cast<il::Btl*>(operand));
        case il::kind::kSst:
            return map_sst(static_cast<il::Sst*>(operand));
        case il::kind::kAdc: {
            auto* a = static_cast<il::Adc*>(operand);
            Record* substance = a->link;
            if (substance && substance->kind == il::kind::kVar) substance = MP_inline_map_operand(nullptr, substance);
            else if (substance && foreign_copy()) substance = caller_record(substance);
            il::Adc* c = il::make_adc(a->type, a->displacement, substance);
            return c;
        }
        case il::kind::kMrd:
            if (tolerant()) return operand;
            invalid_operand("%s,%d:Invalid bo code _lb_mrd (%#x)\n", "rzqrzmag", 270, operand->kind);
        case il::kind::kVsf:
            if (tolerant()) return operand;
            invalid_operand("%s,%d:Invalid bo _lb_vsf. Because not implement.(%#x)\n", "rzqrzmag", 329,
                            operand->kind);
        default:
            // Constants of the compile unit are interned once for all its
            // units; types, names, statements and routine records are shared.
            return foreign_copy() ? caller_record(operand) : operand;
    }
}

bool MP_inline_callee_foreign(const Pud* callee) {
    return callee && callee->compile_unit && callee->compile_unit != il::current_compile_unit();
}

void MP_inline_map_gen_operands(Gen* gen) {
    const int n = il::operand_count(gen->opcode);
    insertion_after() = gen_previous(gen);
    for (int i = 1; i <= n; ++i) gen->operand(i) = MP_inline_map_operand(gen, gen->operand(i));
}

// Where MP_inline_copy_gen links the gens it makes.
Gen*& inline_copy_position() { return insertion_after(); }

}  // namespace rzq::opt
