// The data-sharing attributes of an OpenMP construct's variables: the
// clause lists completed from the variables met in its region.
#include "front/sema/omp_directives.h"

#include "front/sema/expression_analysis.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

using front::Der;
using scan::OmpConstruct;
using scan::OmpNestedNode;
using scan::OmpStackEntry;
using scan::OmpVariableNode;
namespace k = scan::omp_kind;

namespace {

// Bits that keep a variable of a must-stay-shared list from 2812.
inline constexpr std::uint32_t kSizeOmpStayShared = scan::kSizeOmpPrivate | scan::kSizeOmpShared |
                                                    scan::kSizeOmpFirstprivate | scan::kSizeOmpLastprivate |
                                                    scan::kSizeOmpReduction | kSizeOmpDeclared26;
inline constexpr std::uint32_t kSizeOmpIndexAttributes = scan::kSizeOmpPrivate | scan::kSizeOmpShared |
                                                         scan::kSizeOmpFirstprivate | scan::kSizeOmpLastprivate |
                                                         kSizeOmpDeclared26;

std::uint32_t sharing(const il::Var* v) {
    const scan::Attributes* dpd = scan::attributes_of(v);
    return dpd ? dpd->size_flags : 0;
}
bool explicit_attribute(const il::Var* v) { return sharing(v) & kSizeOmpExplicit; }
il::Var* associated(const il::Var* v) {
    const scan::Attributes* dpd = scan::attributes_of(v);
    return v->storage_class == scan::kStorageDummy && dpd ? dpd->linked : nullptr;
}
bool cannot_be_private(const il::Var* v) {
    return (v->flags2 & kVar2OmpCannotBePrivate) || assumed_size_array(v);
}
bool threadprivate(const il::Var* v) {
    const auto* b = static_cast<const scan::CommonBlock*>(v->common_block);
    return b && (b->marks & scan::kCommonOmpThreadprivate);
}

void give(OmpConstruct* c, il::Var* v, bool make_private) {
    push_omp_item(make_private ? &c->private_list : &c->shared, v);
    if (scan::Attributes* dpd = scan::attributes_of(v))
        dpd->size_flags |= make_private ? scan::kSizeOmpPrivate : scan::kSizeOmpShared;
}

bool named_in_privatizing_lists(const OmpConstruct* c, const il::Var* v) {
    if (names_entity(c->private_list, v) || names_entity(c->lastprivate, v) || names_entity(c->firstprivate, v))
        return true;
    for (const scan::OmpReduction* r = c->reductions; r; r = r->next)
        if (names_entity(r->items, v)) return true;
    return false;
}
bool named_in_clauses(const OmpConstruct* c, const il::Var* v) {
    return named_in_privatizing_lists(c, v) || names_entity(c->shared, v);
}

bool on_index_list(const Der* list, const il::Var* v) {
    for (const Der* d = list; d; d = d->next)
        if (d->object == v) return true;
    return false;
}
il::Var* as_var(const void* p) {
    return scan::record_kind(p) == il::kind::kVar ? static_cast<il::Var*>(const_cast<void*>(p)) : nullptr;
}

OmpVariableNode* new_node(il::Var* v, OmpVariableNode* next) {
    auto* n = static_cast<OmpVariableNode*>(fe2_arena().raw(sizeof(OmpVariableNode)));
    n->variable = v;
    n->next = next;
    return n;
}

// Removes the nodes the predicate picks.
template <class Pred>
void remove_nodes(OmpVariableNode** list, Pred pick) {
    for (OmpVariableNode** p = list; *p;) {
        if (pick((*p)->variable)) *p = (*p)->next;
        else p = &(*p)->next;
    }
}

void privatize_loop_indices(OmpConstruct* c, OmpStackEntry* e) {
    if (c->directive == k::kParallel) {
        for (OmpNestedNode* n = e->nested; n; n = n->next) {
            if (n->directive == k::kParallel) continue;
            for (Der* d = n->indices; d; d = d->next) {
                if (n->directive == k::kDo && !d->next) break;   // a DO keeps its last index
                il::Var* v = as_var(d->object);
                if (!v || (n->construct && named_in_clauses(n->construct, v)) || on_index_list(e->indices, v))
                    continue;
                push_omp_item(&e->indices, v)->kind = front::kDerKind;
                e->referenced = new_node(v, e->referenced);
            }
            if (n->directive == k::kDo) {
                while (n->indices && n->indices->next) n->indices = n->indices->next;
            } else {
                n->indices = nullptr;
            }
        }
        if (e->indices) return;
        for (const OmpNestedNode* n = e->nested; n; n = n->next) {
            if (n->directive != k::kDo || !n->indices || n->indices->next) continue;
            il::Var* v = as_var(n->indices->object);
            if (!v || threadprivate(v) || named_in_privatizing_lists(c, v)) continue;
            give(c, v, c->default_kind == scan::kOmpDefaultPrivate);
        }
        return;
    }
    if (c->directive != k::kDo || !e->indices) return;
    il::Var* v = as_var(e->indices->object);
    if (!v || threadprivate(v) || named_in_privatizing_lists(c, v)) return;
    const OmpConstruct* outer = e->enclosing ? e->enclosing->construct : nullptr;
    if (outer && outer->directive == k::kParallel && named_in_privatizing_lists(outer, v)) return;
    give(c, v, true);
}

bool on_nodes(const OmpVariableNode* list, const il::Var* v) {
    for (; list; list = list->next)
        if (list->variable == v) return true;
    return false;
}

void drop_unattributed_variables(OmpStackEntry* e) {
    remove_nodes(&e->referenced, [&](const il::Var* v) {
        return (v->flags2 & (scan::kVar2NamedConstant | kVar2OmpNoAttribute)) || on_nodes(e->stay_shared[0], v) ||
               on_nodes(e->stay_shared[1], v);
    });
}

void check_default_none(const OmpVariableNode* list) {
    for (; list; list = list->next) {
        const il::Var* v = list->variable;
        if (const il::Var* a = associated(v)) v = a;
        if (!(v->flags2 & kVar2OmpUnattributed) && !explicit_attribute(v)) fe2_diagnose_entity(2805, v);
    }
}

void drop_duplicate_variables(OmpVariableNode* list) {
    for (OmpVariableNode* n = list; n; n = n->next) remove_nodes(&n->next, [&](const il::Var* v) { return v == n->variable; });
}

void share_fixed_variables(OmpConstruct* c, OmpStackEntry* e) {
    const bool default_private = c->default_kind == scan::kOmpDefaultPrivate;
    remove_nodes(&e->referenced, [&](il::Var* v) {
        if (explicit_attribute(v)) return false;
        const bool fixed = v->flags2 & kVar2OmpUnattributed;
        if (fixed || (default_private && cannot_be_private(v))) {
            if (!fixed) fe2_diagnose_entity(2812, v);
            give(c, v, false);
            return true;
        }
        il::Var* a = associated(v);
        if (c->default_kind != scan::kOmpDefaultNone && a && !explicit_attribute(a)) {
            give(c, a, default_private);
            return true;
        }
        return false;
    });
    for (const OmpVariableNode* list : e->stay_shared)
        for (const OmpVariableNode* n = list; n; n = n->next)
            if (!(sharing(n->variable) & kSizeOmpStayShared)) {
                fe2_diagnose_entity(2812, n->variable);
                give(c, n->variable, false);
            }
}

void privatize_region_loop_variables(OmpConstruct* c, OmpStackEntry* e) {
    if (c->directive != k::kParallel && c->directive != k::kDo) return;
    const Der* indices = e->indices;
    if (c->directive == k::kDo)
        while (indices && indices->next) indices = indices->next;
    remove_nodes(&e->referenced, [&](il::Var* v) {
        if ((sharing(v) & kSizeOmpDeclared26) || named_in_clauses(c, v)) return false;
        if (!on_index_list(indices, v) || (sharing(v) & kSizeOmpIndexAttributes)) return false;
        give(c, v, true);
        return true;
    });
}

void apply_default_attribute(OmpConstruct* c, OmpStackEntry* e) {
    const bool make_private = c->default_kind == scan::kOmpDefaultPrivate;
    remove_nodes(&e->referenced, [&](il::Var* v) {
        if ((v->flags2 & (scan::kVar2NamedConstant | kVar2OmpUnattributed | kVar2OmpNoAttribute)) || associated(v) ||
            (make_private && assumed_size_array(v)) || explicit_attribute(v))
            return true;
        give(c, v, make_private);
        return false;
    });
}

}  // namespace

void determine_data_sharing(OmpConstruct* c, OmpStackEntry* e) {
    privatize_loop_indices(c, e);
    if (!e->referenced) return;
    drop_unattributed_variables(e);
    if (c->default_kind == scan::kOmpDefaultNone) {
        check_default_none(e->referenced);
        share_fixed_variables(c, e);
        return;
    }
    drop_duplicate_variables(e->referenced);
    share_fixed_variables(c, e);
    privatize_region_loop_variables(c, e);
    apply_default_attribute(c, e);
}

}  // namespace rzq::sema
