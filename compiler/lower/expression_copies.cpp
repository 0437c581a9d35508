// Deep copies of FE2's expression trees: lowering writes into the nodes it
// lowers, so an expression lowered more than once is copied first. Nodes
// are copied by their record definitions; entities, constants, value
// descriptors and node kinds not listed here are shared.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/fe2.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "il/memory_pool.h"
#include "lower/entry_setup.h"

namespace rzq::lower {
namespace {

// The pairs of the copy being made: each source record and its copy, so
// that a record reached twice is copied once and the argument records of a
// statement-function expansion are redirected to their copies.
std::vector<std::pair<const void*, void*>>& copies() {
    static std::vector<std::pair<const void*, void*>> list;
    return list;
}

// The stand-in of an entity read by element, substring or component, when the copy
// being made has one.
std::function<Var*(const Var*)>& entity_stand_in() {
    static std::function<Var*(const Var*)> f;
    return f;
}

Var* stand_in_for(Var* entity) {
    Var* s = entity_stand_in() && entity ? entity_stand_in()(entity) : nullptr;
    return s ? s : entity;
}

void* copy_of(const void* source) {
    for (const auto& [from, to] : copies())
        if (from == source) return to;
    return nullptr;
}

// The entities a copy replaces, and the replacements placed once: lowering
// writes into them, so a replacement read again is placed as a copy of its
// own.
std::vector<const void*>& replaced_entities() {
    static std::vector<const void*> list;
    return list;
}

std::vector<const void*>& placed_replacements() {
    static std::vector<const void*> list;
    return list;
}

std::vector<std::pair<const Record*, Record*>>& recopied() {
    static std::vector<std::pair<const Record*, Record*>> list;
    return list;
}

bool replaced(const void* source) {
    const std::vector<const void*>& r = replaced_entities();
    return std::find(r.begin(), r.end(), source) != r.end();
}

template <typename T>
T* duplicate(const T* source) {
    auto* r = static_cast<T*>(il::alloc_perm(sizeof(T)));
    *r = *source;
    copies().emplace_back(source, r);
    return r;
}

std::uint8_t kind_of(const void* p) { return p ? static_cast<const Record*>(p)->kind : 0; }

const void* copied(const void* p) { return copy_expression_node(static_cast<Record*>(const_cast<void*>(p))); }

sema::Dsu* copy_subscripts(const sema::Dsu* s) {
    sema::Dsu* c = duplicate(s);
    for (int i = 0; i < s->count && i < decl::kMaxRank; ++i) c->slots[i] = copied(s->slots[i]);
    return c;
}

sema::Das* copy_triplet(const sema::Das* t) {
    sema::Das* c = duplicate(t);
    if (t->flags & sema::kDasVector) {
        c->upper = copied(t->upper);  // lower is the vector's value descriptor
    } else {
        c->lower = copied(t->lower);
        c->upper = copied(t->upper);
        c->stride = copied(t->stride);
    }
    return c;
}

sema::Dsg* copy_substring(const sema::Dsg* g) {
    sema::Dsg* c = duplicate(g);
    c->start = copied(g->start);
    c->end = copied(g->end);
    return c;
}

Record* copy_reference(const sema::Dsb* b) {
    // A whole reference of a replaced entity: the replacement.
    if (!b->subscripts && !b->substring)
        if (copy_of(b->entity)) return copy_expression_node(b->entity);
    sema::Dsb* c = duplicate(b);
    if (b->subscripts || b->substring) c->entity = stand_in_for(b->entity);
    c->subscripts = copied(b->subscripts);
    c->substring = copied(b->substring);
    return reinterpret_cast<Record*>(c);
}

// Every part of a component chain, each with its subscripts and substring.
sema::Dse* copy_components(const sema::Dse* first) {
    sema::Dse* head = nullptr;
    sema::Dse** tail = &head;
    for (const sema::Dse* p = first; p; p = p->next) {
        sema::Dse* c = duplicate(p);
        if (p == first) c->component = stand_in_for(p->component);
        c->subscripts = copied(p->subscripts);
        c->substring = copied(p->substring);
        *tail = c;
        tail = &c->next;
    }
    return head;
}

sema::Dts* copy_structure(const sema::Dts* s) {
    sema::Dts* c = duplicate(s);
    sema::Dte** tail = &c->values;
    for (const sema::Dte* v = s->values; v; v = v->next) {
        sema::Dte* e = duplicate(v);
        e->value = copied(v->value);
        *tail = e;
        tail = &e->next;
    }
    *tail = nullptr;
    return c;
}

// An array constructor: its elements' values, and an implied DO's
// control and items (its temporary shared).
const void* copy_constructor_item(const void* item);

sema::Dad* copy_constructor(const sema::Dad* d) {
    sema::Dad* c = duplicate(d);
    if (d->count && d->elements) {
        auto** elements = static_cast<const void**>(il::alloc_perm(d->count * sizeof(void*)));
        for (std::uint32_t i = 0; i < d->count; ++i) elements[i] = copy_constructor_item(d->elements[i]);
        c->elements = elements;
    }
    return c;
}

const void* copy_constructor_item(const void* item) {
    if (kind_of(item) == sema::kDaeKind) {
        sema::Dae* e = duplicate(static_cast<const sema::Dae*>(item));
        e->value = copied(e->value);
        return e;
    }
    if (kind_of(item) != sema::kDaoKind) return item;
    const auto* o = static_cast<const sema::Dao*>(item);
    sema::Dao* c = duplicate(o);
    // A replaced DO variable: the copy's own loop runs over the replacement.
    if (void* t = copy_of(o->temporary); t && kind_of(t) == il::kind::kVar) c->temporary = static_cast<Var*>(t);
    c->start = copied(o->start);
    c->end = copied(o->end);
    c->stride = copied(o->stride);
    if (o->count && o->items) {
        auto** items = static_cast<const void**>(il::alloc_perm(o->count * sizeof(void*)));
        for (std::uint32_t i = 0; i < o->count; ++i) items[i] = copy_constructor_item(o->items[i]);
        c->items = items;
    }
    return c;
}

// The operation chain: the nodes first (operands within the chain then
// resolve to the copies), then the operands.
sema::Ddy* copy_operations(const sema::Ddy* node) {
    std::vector<std::pair<const sema::Ddy*, sema::Ddy*>> chain;
    for (const sema::Ddy* n = node; n && n->kind == sema::kDdyKind && !copy_of(n); n = n->next)
        chain.emplace_back(n, duplicate(n));
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i].second->next = chain[i + 1].second;
    if (!chain.empty() && chain.back().first->next)
        chain.back().second->next = static_cast<sema::Ddy*>(copy_of(chain.back().first->next));
    for (auto& [from, to] : chain) {
        to->left = copied(from->left);
        to->right = copied(from->right);
    }
    return static_cast<sema::Ddy*>(copy_of(node));
}

// A function reference: its argument list and values; a statement
// function's expansion after its arguments, so that the expansion's
// references to the argument records reach the copies.
scan::ProcedureReference* copy_procedure_reference(const scan::ProcedureReference* r) {
    scan::ProcedureReference* c = duplicate(r);
    c->copies = nullptr;
    if (const scan::ArgumentList* list = r->arguments) {
        scan::ArgumentList* l = duplicate(list);
        scan::ActualArgument** tail = &l->first;
        for (const scan::ActualArgument* a = list->first; a; a = a->next) {
            scan::ActualArgument* x = duplicate(a);
            x->owner = l;
            x->value = const_cast<void*>(copied(a->value));
            *tail = x;
            tail = &x->next;
        }
        *tail = nullptr;
        c->arguments = l;
    }
    c->expansion = copied(r->expansion);
    return c;
}

}  // namespace

Record* copy_expression_node(Record* e) {
    if (!e) return nullptr;
    if (void* c = copy_of(e)) {
        if (!replaced(e)) return static_cast<Record*>(c);
        std::vector<const void*>& placed = placed_replacements();
        if (std::find(placed.begin(), placed.end(), c) == placed.end()) {
            placed.push_back(c);
            return static_cast<Record*>(c);
        }
        std::vector<std::pair<const void*, void*>> outer;
        outer.swap(copies());
        Record* again = copy_expression_node(static_cast<Record*>(c));
        copies().swap(outer);
        recopied().emplace_back(static_cast<Record*>(c), again);
        return again;
    }
    switch (kind_of(e)) {
        case il::kind::kAae:  // an argument record: its copy when this copy made one
            return e;
        case scan::kProcedureReferenceKind:
            return reinterpret_cast<Record*>(copy_procedure_reference(reinterpret_cast<scan::ProcedureReference*>(e)));
        case sema::kDseKind:
            return reinterpret_cast<Record*>(copy_components(reinterpret_cast<sema::Dse*>(e)));
        case sema::kDsbKind:
            return copy_reference(reinterpret_cast<sema::Dsb*>(e));
        case sema::kDasKind:
            return reinterpret_cast<Record*>(copy_triplet(reinterpret_cast<sema::Das*>(e)));
        case sema::kDsuKind:
            return reinterpret_cast<Record*>(copy_subscripts(reinterpret_cast<sema::Dsu*>(e)));
        case sema::kDsgKind:
            return reinterpret_cast<Record*>(copy_substring(reinterpret_cast<sema::Dsg*>(e)));
        case sema::kDtsKind:
            return reinterpret_cast<Record*>(copy_structure(reinterpret_cast<sema::Dts*>(e)));
        case sema::kDadKind:
            return reinterpret_cast<Record*>(copy_constructor(reinterpret_cast<sema::Dad*>(e)));
        case sema::kDdyKind: {
            const auto* w = reinterpret_cast<const sema::WrappedValue*>(e);
            if (w->op == sema::kWrappedValueOperator) {
                sema::WrappedValue* c = duplicate(w);
                c->operand = copied(w->operand);
                return reinterpret_cast<Record*>(c);
            }
            if (w->op == 0) return e;  // an array's bounds record
            return reinterpret_cast<Record*>(copy_operations(reinterpret_cast<sema::Ddy*>(e)));
        }
        default:
            return e;
    }
}

Record* fe3_copy_expression(Record* expression) {
    copies().clear();
    Record* c = copy_expression_node(expression);
    copies().clear();
    return c;
}

Record* fe3_copy_expression_replacing(Record* expression,
                                     const std::vector<std::pair<const void*, Record*>>& replacements,
                                     const std::function<Var*(const Var*)>& stand_in) {
    copies().clear();
    replaced_entities().clear();
    for (const auto& [from, to] : replacements) {
        copies().emplace_back(from, to);
        replaced_entities().push_back(from);
    }
    placed_replacements().clear();
    recopied().clear();
    entity_stand_in() = stand_in;
    Record* c = copy_expression_node(expression);
    entity_stand_in() = nullptr;
    copies().clear();
    replaced_entities().clear();
    placed_replacements().clear();
    return c;
}

const std::vector<std::pair<const Record*, Record*>>& replacement_copies() { return recopied(); }

Record* unchanged_expression(Record* expression) { return expression; }

}  // namespace rzq::lower
