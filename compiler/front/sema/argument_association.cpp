// Actual-argument association: keyword arguments moved to their dummies'
// positions, omitted arguments given entries of their own, every actual
// checked against its dummy and the passing mode FE3 uses written into its
// entry.
#include <cstring>
#include <vector>

#include "front/const/services.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/loop_records.h"
#include "front/sema/procedure_references.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

bool placeholder(const scan::ActualArgument* e) { return e->kind == scan::kReferenceNodeKind; }

// The dummies of a unit, or of the ENTRY point the unit record stands for.
std::vector<il::Var*> dummies_of(const il::Pud& u) {
    const il::Sed* e = entry_of_descriptor(u);
    std::vector<il::Var*> d;
    for (const front::Der* c = e ? e->dummies : u.dummy_list; c; c = c->next)
        d.push_back(static_cast<il::Var*>(c->object));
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

// The entity whose attributes an actual has: a component reference's last
// part, else the actual's entity.
const il::Var* designated_entity(const void* v) {
    if (scan::record_kind(v) != kDseKind) return actual_entity(v);
    const auto* part = static_cast<const Dse*>(v);
    while (part->next && scan::record_kind(part->next) == kDseKind) part = part->next;
    return part->component;
}

// A reference with subscripts or a substring on its entity or on the last
// part of its component chain.
bool subscripted_part(const void* v) {
    if (scan::record_kind(v) == kDsbKind) {
        const auto* b = static_cast<const Dsb*>(v);
        return b->subscripts || b->substring;
    }
    if (scan::record_kind(v) != kDseKind) return false;
    const auto* part = static_cast<const Dse*>(v);
    while (part->next && scan::record_kind(part->next) == kDseKind) part = part->next;
    return part->subscripts || part->substring;
}

// An element designator (subscripted, no section): may stand for an array dummy.
bool array_element(const void* v) {
    if (scan::record_kind(v) == kDsbKind) {
        const auto* b = static_cast<const Dsb*>(v);
        return b->subscripts && !(b->descriptor && b->descriptor->shape);
    }
    return scan::record_kind(v) == kDseKind;
}

// The INTENT(IN) dummy an actual is, or is an element, section, substring
// or component of (not through a POINTER component).
const il::Var* intent_in_dummy_actual(const void* v) {
    const il::Var* base = actual_entity(v);
    if (!base || !scan::is_dummy(base) || !(base->flags1 & scan::kVar1IntentIn) ||
        (base->flags2 & scan::kVar2Pointer))
        return nullptr;
    if (scan::record_kind(v) == kDseKind)
        for (const Dse* p = static_cast<const Dse*>(v)->next; p && scan::record_kind(p) == kDseKind; p = p->next)
            if (p->component && (p->component->flags2 & scan::kVar2Pointer)) return nullptr;
    return base;
}

bool is_procedure_dummy(const il::Var& d) { return (d.flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)) != 0; }

// Bounds written with colons on a dummy that is neither POINTER nor ALLOCATABLE.
bool assumed_shape_dummy(const il::Var& d) {
    const decl::ArraySpec* spec = array_spec(&d);
    if (!spec) return false;
    if (spec->shape & decl::kShapeAssumedShape) return true;
    return (spec->shape2 & decl::kShapeDeferred) && !(d.flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
}

// A reference to the intrinsic NULL.
bool null_actual(const void* v) {
    if (scan::record_kind(v) != scan::kProcedureReferenceKind) return false;
    const auto* r = static_cast<const scan::ProcedureReference*>(v);
    return r->procedure_class == 1 && (r->flags & kDfrNullMark);
}

int rank_of(const Dco* t) { return t && t->shape ? static_cast<int>(t->shape->rank) : 0; }

// Both character lengths constant and different.
bool character_lengths_differ(const void* a, const void* b) {
    const std::int64_t x = constant_length_value(a), y = constant_length_value(b);
    return x >= 0 && y >= 0 && x != y;
}

bool character_type(int t) { return t == 17 || t == 19; }

// An actual that cannot be defined for an INTENT(OUT) or INTENT(INOUT)
// dummy: the message names the dummy. A missing actual and one of the
// wrong type: the message names the procedure and the dummy.
constexpr int kUndefinableActual = 2523;
// An INTENT(IN) dummy as that actual: the message names it.
constexpr int kIntentInActual = 2042;
const il::Var* g_failed_dummy = nullptr;
// The keyword that names no dummy (2510); the procedure given for a data
// dummy (1764).
const il::Spl* g_failed_name = nullptr;
constexpr int kProcedureForData = 1764;

// The name of a procedure passed by its name: a unit, an external
// procedure, a dummy procedure.
const il::Spl* passed_procedure_name(const void* v) {
    switch (scan::record_kind(v)) {
    case il::kind::kPud: return static_cast<const il::Pud*>(v)->name;
    case il::kind::kErd: return static_cast<const ExternalReference*>(v)->name;
    case il::kind::kVar: {
        const auto* x = static_cast<const il::Var*>(v);
        return x->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction) ? x->name.spelling : nullptr;
    }
    default: return nullptr;
    }
}

// A CHARACTER function given by its unit (a module procedure, an interface
// body) whose result length is neither constant nor assumed: the call
// cannot compute that length for a dummy function of assumed length.
constexpr int kLengthNotPassed = 2555;
bool length_not_passed(const scan::ActualArgument& e) {
    const void* unit = scan::record_kind(e.value) == il::kind::kPud ? e.value : nullptr;
    if (!unit && e.name_node && scan::record_kind(e.name_node->operand) == scan::kReferenceNodeKind)
        unit = static_cast<const scan::ReferenceNode*>(e.name_node->operand)->procedure;
    if (scan::record_kind(unit) != il::kind::kPud) return false;
    const il::Var* result = static_cast<const il::Pud*>(unit)->result;
    return result && character_type(result->type) && !assumed_length(*result) && constant_length_value(result) < 0;
}

// The entity that gives a dummy function's result type: the result of the
// interface body of its name among the unit's, else the dummy.
const il::Var& dummy_function_result(const il::Pud& unit, const il::Var& d) {
    for (auto* b = unit.info ? static_cast<const il::Pud*>(unit.info->interface_bodies) : nullptr; b;
         b = static_cast<const il::Pud*>(static_cast<const void*>(b->link)))
        if (b->result && b->name && d.name.spelling && il::same_spelling(b->name, d.name.spelling)) return *b->result;
    return d;
}

// The checks of one actual against its dummy: 0 or the message number.
// While a generic's specifics are tried, an element does not stand for an
// array and the ranks of array dummies must agree.
int check_pair(const scan::ActualArgument& e, const il::Var* d, const il::Pud& unit, bool elemental, bool trial) {
    const void* v = e.value;
    const auto* t = static_cast<const Dco*>(e.descriptor);
    if (!d) return scan::record_kind(v) == il::kind::kOud ? 0 : 2527;
    if (!v || placeholder(&e)) {
        if (d->flags2 & scan::kVar2Optional) return 0;
        g_failed_dummy = d;
        return 2512;
    }
    if (scan::record_kind(v) == il::kind::kOud) return 2526;
    const bool procedure = is_procedure_dummy(*d);
    if (!procedure)
        if (const il::Spl* name = passed_procedure_name(v)) {
            g_failed_name = name;
            return kProcedureForData;
        }
    const decl::ArraySpec* spec = array_spec(d);
    const bool assumed_shape = assumed_shape_dummy(*d);
    const bool pointer = (d->flags2 & scan::kVar2Pointer) != 0;
    const bool allocatable = (d->flags2 & scan::kVar2Allocatable) != 0;
    const bool dummy_array = (d->shape_flags & scan::kShapeArray) != 0;
    if (assumed_shape && !(t && t->shape)) return 2515;
    if (assumed_shape && t && character_type(d->type) && character_type(t->type) && character_lengths_differ(d, v))
        return 2201;
    if (!procedure && !elemental) {
        const bool actual_array = t && t->shape;
        if (dummy_array && !actual_array && !(array_element(v) && !trial) && !(pointer && t && t->type == 0))
            return 2518;
        if (!dummy_array && actual_array) return 2518;
    }
    if (!procedure && t && d->type != 255 && d->type != t->type && !(pointer && t->type == 0)) {
        g_failed_dummy = d;
        return 2204;
    }
    if (t && t->shape && dummy_array && spec && (trial || assumed_shape || pointer || allocatable) &&
        rank_of(t) != static_cast<int>(spec->rank))
        return pointer || allocatable ? 2545 : 2518;
    if ((pointer || allocatable) && t && character_type(d->type) && character_lengths_differ(d, v)) return 2546;
    if (!procedure && d->type == 18 && t && t->type == 18) {
        const void* want = expression_derived_type(d);
        const void* given = t->derived_type ? t->derived_type : expression_derived_type(v);
        if (want && given && want != given && front::trees_equal(want, given) != 0) return 2529;
    }
    // NULL() is a disassociated pointer, for a POINTER dummy only.
    if (null_actual(v)) return pointer ? 0 : 2551;
    // An element, section or substring of a pointer or allocatable is neither.
    if ((pointer || allocatable) && subscripted_part(v)) return pointer ? 2514 : 2161;
    const il::Var* entity = designated_entity(v);
    // A reference to a function of a POINTER result is a pointer.
    const bool pointer_result = scan::record_kind(v) == scan::kProcedureReferenceKind &&
                                (static_cast<const scan::ProcedureReference*>(v)->result_marks & scan::kDfrResultPointer);
    if (pointer && !pointer_result &&
        (!entity || !(entity->flags2 & scan::kVar2Pointer) || e.argument_class == scan::kArgumentVariableExpression))
        return 2514;
    if (allocatable && (!entity || !(entity->flags2 & scan::kVar2Allocatable) ||
                        e.argument_class == scan::kArgumentVariableExpression))
        return 2161;
    if (procedure && entity && !(entity->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction))) return 2522;
    if (procedure && length_not_passed(e))
        if (const il::Var& result = dummy_function_result(unit, *d); character_type(result.type) && assumed_length(result))
            return kLengthNotPassed;
    // An INTENT(OUT) or INTENT(INOUT) dummy needs a variable: no constant,
    // expression or parenthesised name.
    if (!trial && !procedure && !pointer && !allocatable && (d->flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout)) &&
        (!entity || (entity->flags2 & scan::kVar2NamedConstant) ||
         e.argument_class == scan::kArgumentVariableExpression)) {
        g_failed_dummy = d;
        return kUndefinableActual;
    }
    if (!trial && !procedure && !pointer && !allocatable &&
        (d->flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout)))
        if (const il::Var* x = intent_in_dummy_actual(v)) {
            g_failed_dummy = x;
            return kIntentInActual;
        }
    return 0;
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

namespace {

// A value descriptor of the type and rank of a dummy, its extents unknown.
Dco* dummy_shaped_descriptor(const il::Var& d, int type) {
    Dys* shape = nullptr;
    if (d.shape_flags & scan::kShapeArray) {
        const decl::ArraySpec* spec = array_spec(&d);
        auto* z = fe2_arena().make<Dys>(decl::kExtentListKind);
        z->rank = spec ? spec->rank : 1;
        z->flags = kShapeNotConstant;
        shape = z;
    }
    Dco* t = new_value_descriptor(type, type, shape);
    if (shape) t->flags |= kDcoShapeNotConstant;
    return t;
}

bool g_no_specific_silently = false;

bool elemental_unit(const il::Pud& u) { return (u.flags & scan::kUnitElemental) != 0; }
bool subroutine_kind(int k) { return k == 4 || k == 5 || k == 8; }
bool function_kind(int k) { return k == 3 || k == 6 || k == 9; }

bool has_array_dummy(const il::Pud& u) {
    for (const front::Der* c = u.dummy_list; c; c = c->next) {
        const auto* d = static_cast<const il::Var*>(c->object);
        if (d && (d->shape_flags & scan::kShapeArray)) return true;
    }
    return false;
}

// The association of the list with the dummies of one unit: 0 it fits
// (and the list is completed when complete is set), else the message
// number. *at_once is set for the messages that end a generic trial too.
int associate_with(scan::ProcedureReference& r, const il::Pud& unit, bool elemental, bool trial, bool complete,
                   bool* at_once) {
    scan::ArgumentList& list = *r.arguments;
    const std::vector<il::Var*> dummies = dummies_of(unit);
    const int n = static_cast<int>(dummies.size());
    renumber(list);
    if (n < list.count) return 2519;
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
        else if (keyword_seen) return *at_once = true, 2274;
        else ++positional;
    }
    std::vector<scan::ActualArgument*> keyworded;
    for (scan::ActualArgument* e = list.first; e; e = e->next)
        if (!placeholder(e) && e->keyword) keyworded.push_back(e);
    std::vector<const il::Spl*> placed;
    for (scan::ActualArgument* e : keyworded) {
        for (const il::Spl* k : placed)
            if (il::same_spelling(k, e->keyword)) return *at_once = true, 2511;
        int p = 0;
        for (int j = 0; j < n && !p; ++j)
            if (dummies[j] && il::same_spelling(dummies[j]->name.spelling, e->keyword)) p = j + 1;
        if (!p) return g_failed_name = e->keyword, 2510;
        if (p <= positional) return 2271;
        placed.push_back(e->keyword);
        // Swap the entry with the one at position p.
        if (e->position != p) {
            std::vector<scan::ActualArgument*> order;
            for (scan::ActualArgument* x = list.first; x; x = x->next) order.push_back(x);
            std::swap(order[static_cast<std::size_t>(e->position - 1)], order[static_cast<std::size_t>(p - 1)]);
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
    int j = 0;
    for (scan::ActualArgument* e = list.first; e; e = e->next, ++j)
        if (const int m = check_pair(*e, dummies[static_cast<std::size_t>(j)], unit, elemental, trial)) return m;
    if (!complete) return 0;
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
                e->descriptor = dummy_shaped_descriptor(*d, procedure && d->type == 17 ? 3 : d->type);
                if (!procedure && d->type == 17) ++r.hidden_lengths;
            }
            list.flags |= scan::kArgumentsOptionalOmitted;
        }
        scan::ActualArgument& e = **p;
        // NULL() takes the dummy's type and shape (a MOLD's agree with them).
        if (d && null_actual(e.value)) {
            const auto* was = static_cast<const Dco*>(e.descriptor);
            Dco* t = dummy_shaped_descriptor(*d, d->type);
            if (d->type == 18) t->derived_type = expression_derived_type(d);
            e.descriptor = t;
            if (d->type == 17 && !(was && character_type(was->type))) ++r.hidden_lengths;
        }
        if (d) {
            mark_passing_mode(e, *d);
            if (e.value) mark_intent_usage(e, *d);
        }
        e.position = static_cast<std::uint16_t>(j + 1);
    }
    list.count = static_cast<std::uint16_t>(n);
    return 0;
}

// A scalar CHARACTER actual of a constant length shorter than the constant
// length of its scalar dummy (neither POINTER nor ALLOCATABLE): a warning.
constexpr int kShortCharacterActual = 2610;
void diagnose_short_character_actuals(const scan::ProcedureReference& r, const il::Pud& unit, const void* insert) {
    const std::vector<il::Var*> dummies = dummies_of(unit);
    std::size_t j = 0;
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e && j < dummies.size();
         e = e->next, ++j) {
        const il::Var* d = dummies[j];
        const auto* t = static_cast<const Dco*>(e->descriptor);
        if (!d || !e->value || !t || t->shape || !character_type(d->type) || !character_type(t->type) ||
            is_procedure_dummy(*d) || (d->shape_flags & scan::kShapeArray) ||
            (d->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
            continue;
        const std::int64_t want = constant_length_value(d), given = constant_length_value(e->value);
        if (want >= 0 && given >= 0 && given < want) diagnose_dummy_at_reference(kShortCharacterActual, insert, d, r);
    }
}

// An active DO variable as the actual of an INTENT(OUT) or INTENT(INOUT)
// dummy: refused under -X9, else a warning, as its assignment is.
void diagnose_active_do_actuals(const scan::ProcedureReference& r, const il::Pud& unit) {
    const std::vector<il::Var*> dummies = dummies_of(unit);
    const driver::OptionBlock* o = fe2_options();
    std::size_t j = 0;
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e && j < dummies.size();
         e = e->next, ++j) {
        const il::Var* d = dummies[j];
        const int k = e->value ? scan::record_kind(e->value) : -1;
        const il::Var* v = k == il::kind::kVar || k == kDsbKind ? actual_entity(e->value) : nullptr;
        if (!d || !v || !(v->flags3 & scan::kVar3ActiveDo) || is_procedure_dummy(*d) ||
            e->argument_class == scan::kArgumentVariableExpression ||
            !(d->flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout)))
            continue;
        diagnose_at_reference(o && o->language_level == '9' ? 1635 : 1032, v, r);
    }
}

void diagnose_accepted_association(const scan::ProcedureReference& r, const il::Pud& unit, const void* insert) {
    diagnose_short_character_actuals(r, unit, insert);
    diagnose_active_do_actuals(r, unit);
}

// The message of a failed association whose dummy check_pair left.
void diagnose_association(int m, const void* insert, const scan::ProcedureReference& r) {
    const il::Var* d = g_failed_dummy;
    const il::Spl* name = g_failed_name;
    g_failed_dummy = nullptr;
    g_failed_name = nullptr;
    if (m == 2510) diagnose_dummy_at_reference(m, insert, name, r);
    else if (m == kProcedureForData && name) diagnose_at_reference(m, name, r);
    else if (d && (m == kUndefinableActual || m == kIntentInActual)) diagnose_at_reference(m, d, r);
    else if (d && (m == 2204 || m == 2512)) diagnose_dummy_at_reference(m, insert, d, r);
    else diagnose_at_reference(m, insert, r);
}

// The specifics of a generic tried one after another (each silently);
// the one that fits is associated once more with messages. 0 with *chosen
// the specific's unit.
int associate_generic(scan::ProcedureReference& r, const scan::GenericBlock& g, il::Pud** chosen, const void* insert,
                      bool silent) {
    const bool function = (r.form & scan::kDfrFormSubroutine) == 0;
    il::Pud* pick = nullptr;
    int recorded = 0;
    const il::Var* recorded_dummy = nullptr;
    const il::Spl* recorded_name = nullptr;
    bool plain_fitted = false, elemental_fitted = false, array_dummy_fitted = false;
    auto ambiguous = [&] {
        diagnose_at_reference(2520, insert, r);
        return 1;
    };
    for (const front::Der* c = g.first; c; c = c->next) {
        if (scan::record_kind(c->object) != il::kind::kPud) continue;
        auto* u = static_cast<il::Pud*>(c->object);
        if (function ? subroutine_kind(u->unit_kind) : function_kind(u->unit_kind)) continue;
        bool at_once = false;
        const int m = associate_with(r, *u, elemental_unit(*u), true, false, &at_once);
        drop_argument_placeholders(*r.arguments);
        if (at_once) {
            diagnose_association(m, insert, r);
            return 1;
        }
        if (m) {
            // NULL() for a dummy that is not a POINTER only rejects the specific.
            if (!recorded && m != 2551) {
                recorded = m;
                recorded_dummy = g_failed_dummy;
                recorded_name = g_failed_name;
            }
            continue;
        }
        const bool elemental = elemental_unit(*u);
        if (plain_fitted && elemental_fitted) return ambiguous();
        array_dummy_fitted = array_dummy_fitted || has_array_dummy(*u);
        if (elemental) {
            if (elemental_fitted) return ambiguous();
            elemental_fitted = true;
            if (!pick) pick = u;
        } else {
            if (plain_fitted) return ambiguous();
            plain_fitted = true;
            pick = u;
        }
        if (plain_fitted && elemental_fitted && !array_dummy_fitted) return ambiguous();
    }
    if (!pick && g.host) return associate_generic(r, *g.host, chosen, insert, silent);
    if (!pick) {
        g_no_specific_silently = silent;
        g_failed_dummy = recorded_dummy;
        g_failed_name = recorded_name;
        if (!silent) diagnose_association((g.flags & scan::kGenericFirstError) && recorded ? recorded : 2516, insert, r);
        return 1;
    }
    bool at_once = false;
    if (const int m = associate_with(r, *pick, elemental_unit(*pick), false, true, &at_once)) {
        if (m != 2271 && m != 2519) drop_argument_placeholders(*r.arguments);
        diagnose_association(m, insert, r);
        return 1;
    }
    diagnose_accepted_association(r, *pick, insert);
    *chosen = pick;
    return 0;
}

}  // namespace

bool no_specific_silently() { return g_no_specific_silently; }

int associate_actual_arguments(scan::ProcedureReference& r, void** chosen, const void* insert, bool silent) {
    g_no_specific_silently = false;
    if (r.reference_flags & scan::kDfrFlagAssociated) return 0;
    if (!r.arguments) r.arguments = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
    if (scan::record_kind(r.callee) == scan::kGenericBlockKind) {
        il::Pud* pick = nullptr;
        if (associate_generic(r, *static_cast<const scan::GenericBlock*>(r.callee), &pick, insert, silent)) return 1;
        if (chosen) *chosen = pick;
        return 0;
    }
    auto* unit = static_cast<il::Pud*>(r.callee);
    if (chosen) *chosen = unit;
    const bool elemental = (r.procedure_marks & scan::kDfrMarkElemental) != 0 || elemental_unit(*unit);
    bool at_once = false;
    if (const int m = associate_with(r, *unit, elemental, false, true, &at_once)) {
        if (m != 2271 && m != 2519) drop_argument_placeholders(*r.arguments);
        diagnose_association(m, insert, r);
        return 1;
    }
    diagnose_accepted_association(r, *unit, insert);
    return 0;
}

void diagnose_null_actuals(const scan::ProcedureReference& r) {
    if (!r.arguments) return;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
        if (null_actual(a->value)) diagnose_at_reference(2551, nullptr, r);
}

int associate_with_interface_body(scan::ProcedureReference& r, const void* insert) {
    if (scan::record_kind(r.interface) != il::kind::kPud) return 0;
    void* callee = r.callee;
    r.callee = r.interface;
    const int failed = associate_actual_arguments(r, nullptr, insert, false);
    r.callee = callee;
    return failed;
}

}  // namespace rzq::sema
