// Actual-argument association: keyword arguments moved to their dummies'
// positions, omitted arguments given entries of their own, every actual
// checked against its dummy and the passing mode FE3 uses written into its
// entry.
#include <cstring>
#include <vector>

#include "front/sema/procedure_references.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

bool placeholder(const scan::ActualArgument* e) { return e->kind == scan::kReferenceNodeKind; }

std::vector<il::Var*> dummies_of(const il::Pud& u) {
    std::vector<il::Var*> d;
    for (const front::Der* c = u.dummy_list; c; c = c->next) d.push_back(static_cast<il::Var*>(c->object));
    return d;
}

void renumber(scan::ArgumentList& list) {
    std::uint16_t n = 0;
    for (scan::ActualArgument* e = list.first; e; e = e->next) e->position = ++n;
    list.count = n;
}

// The entity an actual stands for: a variable, a whole or subscripted
// entity, the last part of a component reference.
const il::Var* actual_entity(const void* v) {
    switch (scan::record_kind(v)) {
    case il::kind::kVar: return static_cast<const il::Var*>(v);
    case kDsbKind: return static_cast<const Dsb*>(v)->entity;
    case kDseKind: return static_cast<const Dse*>(v)->component;
    default: return nullptr;
    }
}

// An element designator (subscripted, no section): may stand for an array dummy.
bool array_element(const void* v) {
    if (scan::record_kind(v) == kDsbKind) {
        const auto* b = static_cast<const Dsb*>(v);
        return b->subscripts && !(b->descriptor && b->descriptor->shape);
    }
    return scan::record_kind(v) == kDseKind;
}

bool is_procedure_dummy(const il::Var& d) { return (d.flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)) != 0; }

// Bounds written with colons on a dummy that is neither POINTER nor ALLOCATABLE.
bool assumed_shape_dummy(const il::Var& d) {
    const decl::ArraySpec* spec = array_spec(&d);
    if (!spec) return false;
    if (spec->shape & decl::kShapeAssumedShape) return true;
    return (spec->shape2 & decl::kShapeDeferred) && !(d.flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
}

int rank_of(const Dco* t) { return t && t->shape ? static_cast<int>(t->shape->rank) : 0; }

// The checks of one actual against its dummy: 0 or the message number.
int check_pair(const scan::ActualArgument& e, const il::Var* d, bool elemental) {
    const void* v = e.value;
    const auto* t = static_cast<const Dco*>(e.descriptor);
    if (!d) return scan::record_kind(v) == il::kind::kOud ? 0 : 2527;
    if (!v || placeholder(&e)) return (d->flags2 & scan::kVar2Optional) ? 0 : 2512;
    if (scan::record_kind(v) == il::kind::kOud) return 2526;
    const bool procedure = is_procedure_dummy(*d);
    const decl::ArraySpec* spec = array_spec(d);
    const bool assumed_shape = assumed_shape_dummy(*d);
    const bool pointer = (d->flags2 & scan::kVar2Pointer) != 0;
    const bool allocatable = (d->flags2 & scan::kVar2Allocatable) != 0;
    const bool dummy_array = (d->shape_flags & scan::kShapeArray) != 0;
    if (assumed_shape && !(t && t->shape)) return 2515;
    if (!procedure && !elemental) {
        const bool actual_array = t && t->shape;
        if (dummy_array && !actual_array && !array_element(v) && !(pointer && t && t->type == 0)) return 2518;
        if (!dummy_array && actual_array) return 2518;
    }
    if (!procedure && t && d->type != 255 && d->type != t->type && !(pointer && t->type == 0)) return 2204;
    if (t && t->shape && dummy_array && spec && (assumed_shape || pointer || allocatable) &&
        rank_of(t) != static_cast<int>(spec->rank))
        return pointer || allocatable ? 2545 : 2518;
    const il::Var* entity = actual_entity(v);
    if (pointer && (!entity || !(entity->flags2 & scan::kVar2Pointer) ||
                    e.argument_class == scan::kArgumentVariableExpression))
        return 2514;
    if (allocatable && (!entity || !(entity->flags2 & scan::kVar2Allocatable) ||
                        e.argument_class == scan::kArgumentVariableExpression))
        return 2161;
    if (procedure && entity && !(entity->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction))) return 2522;
    return 0;
}

// The passing mode of the dummy in the entry's mode word.
void mark_passing_mode(scan::ActualArgument& e, const il::Var& d) {
    e.flags &= ~(scan::kArgumentAssumedShape | scan::kArgumentPointer | scan::kArgumentAllocatable);
    if (is_procedure_dummy(d)) return;
    if (d.flags2 & scan::kVar2Pointer) {
        e.flags |= scan::kArgumentPointer;
    } else if (d.flags2 & scan::kVar2Value) {
        e.flags |= scan::kArgumentByValue;
    } else if (d.flags2 & scan::kVar2Allocatable) {
        e.flags |= scan::kArgumentAllocatable;
        if (auto* v = scan::record_kind(e.value) == il::kind::kVar ? static_cast<il::Var*>(e.value) : nullptr)
            v->flags1 |= scan::kVar1Target;
    } else if (assumed_shape_dummy(d)) {
        e.flags |= scan::kArgumentAssumedShape;
        if (auto* t = static_cast<Dco*>(e.descriptor); t && !t->shape) {
            t->shape = entity_shape(d);
            t->flags |= kDcoShapeNotConstant;
        }
    }
}

// The usage the dummy's INTENT gives the actual: referenced (bit 1) or
// possibly defined (bit 2) for the entity, and its subscripts referenced.
void mark_intent_usage(const scan::ActualArgument& e, const il::Var& d) {
    auto* entity = const_cast<il::Var*>(actual_entity(e.value));
    if (!entity) return;
    if (d.flags1 & scan::kVar1IntentIn) entity->flags1 |= kVar1Used;
    else entity->flags1 |= kVar1DefinedIndirectly;
}

}  // namespace

void drop_argument_placeholders(scan::ArgumentList& list) {
    for (scan::ActualArgument** p = &list.first; *p;) {
        if (placeholder(*p)) *p = (*p)->next;
        else p = &(*p)->next;
    }
    renumber(list);
}

int dummy_count(const il::Pud& unit) {
    int n = 0;
    for (const front::Der* c = unit.dummy_list; c; c = c->next) ++n;
    return n;
}

int associate_actual_arguments(scan::ProcedureReference& r, void** chosen, const void* insert, bool) {
    if (r.reference_flags & scan::kDfrFlagAssociated) return 0;
    auto* unit = static_cast<il::Pud*>(r.callee);
    if (chosen) *chosen = unit;
    if (!r.arguments) r.arguments = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
    scan::ArgumentList& list = *r.arguments;
    const std::vector<il::Var*> dummies = dummies_of(*unit);
    const int n = static_cast<int>(dummies.size());
    renumber(list);
    auto fail = [&](int number) {
        diagnose_at_reference(number, insert, r);
        return 1;
    };
    if (n < list.count) return fail(2519);
    scan::ActualArgument** tail = &list.first;
    while (*tail) tail = &(*tail)->next;
    for (int i = list.count; i < n; ++i) {
        auto* p = fe2_arena().make<scan::ActualArgument>(scan::kReferenceNodeKind);
        p->owner = &list;
        *tail = p;
        tail = &p->next;
    }
    renumber(list);
    // Positional arguments first, then keywords.
    int positional = 0;
    bool keyword_seen = false;
    for (const scan::ActualArgument* e = list.first; e; e = e->next) {
        if (placeholder(e)) continue;
        if (e->keyword) keyword_seen = true;
        else if (keyword_seen) return fail(2274);
        else ++positional;
    }
    std::vector<scan::ActualArgument*> keyworded;
    for (scan::ActualArgument* e = list.first; e; e = e->next)
        if (!placeholder(e) && e->keyword) keyworded.push_back(e);
    std::vector<const il::Spl*> placed;
    for (scan::ActualArgument* e : keyworded) {
        int p = 0;
        for (int j = 0; j < n && !p; ++j)
            if (dummies[j] && il::same_spelling(dummies[j]->name.spelling, e->keyword)) p = j + 1;
        if (!p) {
            drop_argument_placeholders(list);
            return fail(2510);
        }
        for (const il::Spl* k : placed)
            if (il::same_spelling(k, e->keyword)) {
                drop_argument_placeholders(list);
                return fail(2511);
            }
        if (p <= positional) return fail(2271);
        placed.push_back(e->keyword);
        // Swap the entry with the one at position p.
        scan::ActualArgument** at_e = &list.first;
        while (*at_e != e) at_e = &(*at_e)->next;
        scan::ActualArgument** at_p = &list.first;
        for (int j = 1; j < p; ++j) at_p = &(*at_p)->next;
        scan::ActualArgument* other = *at_p;
        if (other != e) {
            std::vector<scan::ActualArgument*> order;
            for (scan::ActualArgument* x = list.first; x; x = x->next) order.push_back(x);
            const std::size_t ie = static_cast<std::size_t>(e->position - 1);
            const std::size_t ip = static_cast<std::size_t>(p - 1);
            std::swap(order[ie], order[ip]);
            list.first = nullptr;
            scan::ActualArgument** t = &list.first;
            for (scan::ActualArgument* x : order) {
                *t = x;
                t = &x->next;
            }
            *t = nullptr;
        }
        renumber(list);
    }
    const bool elemental = (r.procedure_marks & scan::kDfrMarkElemental) != 0;
    int j = 0;
    for (scan::ActualArgument* e = list.first; e; e = e->next, ++j) {
        if (const int m = check_pair(*e, dummies[static_cast<std::size_t>(j)], elemental)) {
            drop_argument_placeholders(list);
            return fail(m);
        }
    }
    // Completion: an entry for every omitted argument, the passing modes.
    j = 0;
    for (scan::ActualArgument** p = &list.first; *p; p = &(*p)->next, ++j) {
        il::Var* d = dummies[static_cast<std::size_t>(j)];
        if (placeholder(*p)) {
            auto* e = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
            e->owner = &list;
            e->next = (*p)->next;
            *p = e;
            if (d) {
                const bool procedure = is_procedure_dummy(*d);
                const int type = procedure && d->type == 17 ? 3 : d->type;
                Dys* shape = nullptr;
                if (d->shape_flags & scan::kShapeArray) {
                    const decl::ArraySpec* spec = array_spec(d);
                    auto* z = fe2_arena().make<Dys>(decl::kExtentListKind);
                    z->rank = spec ? spec->rank : 1;
                    z->flags = kShapeNotConstant;
                    shape = z;
                }
                Dco* t = new_value_descriptor(type, type, shape);
                if (shape) t->flags |= kDcoShapeNotConstant;
                e->descriptor = t;
                if (!procedure && d->type == 17) ++r.hidden_lengths;
            }
            list.flags |= scan::kArgumentsOptionalOmitted;
        }
        scan::ActualArgument& e = **p;
        if (d) {
            mark_passing_mode(e, *d);
            if (e.value) mark_intent_usage(e, *d);
        }
        e.position = static_cast<std::uint16_t>(j + 1);
    }
    list.count = static_cast<std::uint16_t>(n);
    return 0;
}

}  // namespace rzq::sema
