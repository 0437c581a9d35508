// The data-sharing attributes of an OpenMP construct's variables: the
// clause lists completed from the variables met in its region.
#include "front/sema/omp_directives.h"

#include "front/const/omp_marks.h"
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
bool threadprivate(const il::Var* v) { return scan::is_threadprivate(v); }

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
            if (n->directive == k::kSections && n->construct && n->construct->entry)
                for (const OmpNestedNode* m = n->construct->entry->nested; m; m = m->next)
                    for (const Der* d = m->indices; d; d = d->next) {
                        il::Var* v = as_var(d->object);
                        if (v && !(m->construct && named_in_clauses(m->construct, v)) && !item_names(n->indices, v))
                            push_omp_item(&n->indices, v)->kind = front::kDerKind;
                    }
            for (Der* d = n->indices; d; d = d->next) {
                if (n->directive == k::kDo && !d->next) break;   // a DO keeps its last index
                il::Var* v = as_var(d->object);
                if (!v || (n->construct && named_in_clauses(n->construct, v)) || item_names(e->indices, v))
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
        if (!(v->flags2 & kVar2OmpUnattributed) && !explicit_attribute(v) && !threadprivate(v))
            fe2_diagnose_entity(2805, v);
    }
}

void drop_duplicate_variables(OmpVariableNode* list) {
    for (OmpVariableNode* n = list; n; n = n->next) remove_nodes(&n->next, [&](const il::Var* v) { return v == n->variable; });
}

void share_fixed_variables(OmpConstruct* c, OmpStackEntry* e) {
    const bool default_private = c->default_kind == scan::kOmpDefaultPrivate;
    remove_nodes(&e->referenced, [&](il::Var* v) {
        if (explicit_attribute(v)) return false;
        // Each thread's copy of a THREADPRIVATE variable is its own under
        // every DEFAULT: never a private copy, never a 2805.
        const bool fixed = (v->flags2 & kVar2OmpUnattributed) || threadprivate(v);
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
        if (!item_names(indices, v) || (sharing(v) & kSizeOmpIndexAttributes)) return false;
        give(c, v, true);
        return true;
    });
}

// A construct inside a PARALLEL's region (a DO, SECTIONS or SINGLE takes
// the PARALLEL's DEFAULT) makes no copy of a variable the PARALLEL gave an
// attribute: unless its own clauses name it, the variable stays the region's.
void keep_region_attributes(const OmpConstruct* c, OmpStackEntry* e) {
    if (c->directive == k::kParallel) return;
    const OmpConstruct* par = nullptr;
    for (const OmpStackEntry* x = e->enclosing; x && !par; x = x->enclosing)
        if (x->construct && x->construct->directive == k::kParallel) par = x->construct;
    if (!par) return;
    remove_nodes(&e->referenced, [&](const il::Var* v) {
        const il::Var* a = associated(v);
        return named_in_clauses(par, v) || (a && named_in_clauses(par, a));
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

// ---- constructs nested in a PARALLEL -----------------------------------------------------

bool worksharing(int code) {
    return code == k::kDo || code == k::kSections || code == k::kSingle || code == k::kWorkshare;
}
const scan::CommonBlock* common_of(const Der* d) {
    const il::Var* v = as_var(d->object);
    return v ? static_cast<const scan::CommonBlock*>(v->common_block) : nullptr;
}
bool is_com(const Der* d) { return scan::record_kind(d->object) == il::kind::kCom; }

// A variable the PARALLEL's DEFAULT(PRIVATE) would make private.
bool implicitly_private(const il::Var* v) {
    return !(v->flags2 & (scan::kVar2NamedConstant | kVar2OmpUnattributed | kVar2OmpNoAttribute)) &&
           !associated(v) && !assumed_size_array(v) && !explicit_attribute(v) && !threadprivate(v);
}

void check_implicit_private_reuse(const Der* list, const OmpVariableNode* referenced) {
    for (const Der* d = list; d; d = d->next)
        for (const OmpVariableNode* n = referenced; n; n = n->next) {
            const il::Var* v = n->variable;
            if (!implicitly_private(v)) continue;
            if (d->object == v) {
                fe2_diagnose_entity(1808, v);
                break;
            }
            if (is_com(d) && v->common_block == d->object) {
                fe2_diagnose_entity(1808, static_cast<const scan::CommonBlock*>(d->object)->name);
                break;
            }
        }
}

// The item clashes with an item of the enclosing list through a COMMON
// block: the name to report, or null.
const void* common_clash(const Der* item, const Der* list) {
    for (const Der* d = list; d; d = d->next) {
        if (const scan::CommonBlock* b = common_of(item); b && d->object == b) return item->object;
        if (is_com(item) && common_of(d) == item->object)
            return static_cast<const scan::CommonBlock*>(item->object)->name;
    }
    return nullptr;
}

void check_against_enclosing(const Der* list, const OmpConstruct* outer, int position) {
    const int oc = outer->directive;
    const bool private_counts = oc != k::kCritical && oc != k::kEndCritical && oc != k::kAtomic && oc != k::kFlush;
    for (const Der* d = list; d; d = d->next) {
        if (const void* n = common_clash(d, outer->copyin)) fe2_diagnose_entity(1812, n);
        for (const scan::OmpReduction* r = outer->reductions; r; r = r->next)
            if (const void* n = common_clash(d, r->items)) fe2_diagnose_entity(1813, n);
        if (position == 0) continue;
        if (private_counts)
            if (const void* n = common_clash(d, outer->private_list)) fe2_diagnose_entity(1808, n);
        if (const void* n = common_clash(d, outer->firstprivate)) fe2_diagnose_entity(1810, n);
        if (position == 2)
            for (const Der* f = outer->firstprivate; f; f = f->next)
                if (f->object == d->object) fe2_diagnose_entity(1810, d->object);
    }
}

}  // namespace

void check_nested_clauses(OmpConstruct* par, OmpStackEntry* e) {
    Fe2UnitState& u = fe2_unit_state();
    const void* saved = u.fe2_position;
    const OmpConstruct* outside = e->enclosing ? e->enclosing->construct : nullptr;
    for (const OmpNestedNode* n = e->nested; n; n = n->next) {
        const OmpConstruct* c = n->construct;
        if (!c || !worksharing(n->directive) || (n->flags & scan::kOmpNestedCombined)) continue;
        fe2_set_current_statement(n->position);
        if (par->default_kind == scan::kOmpDefaultPrivate) {
            check_implicit_private_reuse(c->firstprivate, e->referenced);
            check_implicit_private_reuse(c->lastprivate, e->referenced);
            for (const scan::OmpReduction* r = c->reductions; r; r = r->next)
                check_implicit_private_reuse(r->items, e->referenced);
        }
        check_against_enclosing(c->private_list, par, 0);
        check_against_enclosing(c->firstprivate, par, 1);
        check_against_enclosing(c->lastprivate, par, 2);
        for (const scan::OmpReduction* r = c->reductions; r; r = r->next) check_against_enclosing(r->items, par, 3);
        if (outside) check_against_enclosing(c->copyin, outside, 4);
        fe2_set_current_statement(saved);
    }
}

void gather_nested_references(OmpConstruct* par, OmpStackEntry* e) {
    if (par->default_kind != scan::kOmpDefaultPrivate) return;
    for (OmpNestedNode* n = e->nested; n; n = n->next) {
        if (n->directive == k::kParallel || !n->referenced) continue;
        // Copies of the nodes: the nested construct's entry keeps its own list.
        OmpVariableNode* head = nullptr;
        OmpVariableNode** tail = &head;
        for (const OmpVariableNode* m = n->referenced; m; m = m->next) {
            *tail = new_node(m->variable, nullptr);
            tail = &(*tail)->next;
        }
        *tail = e->referenced;
        e->referenced = head;
        n->referenced = nullptr;
    }
}

void share_inner_private_copies(OmpConstruct* par, OmpStackEntry* e) {
    const OmpNestedNode* n = e->nested;
    if (!n || !n->construct || !(n->flags & scan::kOmpNestedCombined)) return;
    constexpr std::uint32_t kMarked = scan::kCommonOmpPrivate | scan::kCommonOmpShared;
    for (const Der* list : {n->construct->firstprivate, n->construct->lastprivate})
        for (const Der* d = list; d; d = d->next) {
            const scan::CommonBlock* b = is_com(d) ? static_cast<const scan::CommonBlock*>(d->object) : common_of(d);
            if ((b && (b->marks & kMarked)) || item_names(par->private_list, d->object) ||
                item_names(par->shared, d->object))
                continue;
            push_omp_item(&par->shared, d->object);
            if (il::Var* v = as_var(d->object)) {
                if (scan::Attributes* dpd = scan::attributes_of(v)) dpd->size_flags |= scan::kSizeOmpShared;
            } else {
                static_cast<scan::CommonBlock*>(d->object)->marks |= scan::kCommonOmpShared;
            }
        }
}

namespace {

constexpr std::uint32_t kCommonOmpAttributes = scan::kCommonOmpPrivate | scan::kCommonOmpShared |
                                               scan::kCommonOmpFirstprivate | scan::kCommonOmpLastprivate;

void give_block(OmpConstruct* par, scan::CommonBlock* b, bool make_private) {
    push_omp_item(make_private ? &par->private_list : &par->shared, b);
    b->marks |= make_private ? scan::kCommonOmpPrivate : scan::kCommonOmpShared;
    for (scan::CommonMember* m = b->members; m; m = m->next)
        if (m->symbol)
            if (scan::Attributes* dpd = scan::attributes_of(m->symbol))
                dpd->size_flags |= make_private ? scan::kSizeOmpPrivate : scan::kSizeOmpShared;
}

// The index of a loop inside the nested construct, which the construct
// makes private by rule: DEFAULT(NONE) asks no clause for it.
bool loop_index_of(const OmpConstruct* nested, const il::Var* v) {
    return nested && nested->entry && item_names(nested->entry->indices, v);
}

void complete_variable_list(OmpConstruct* par, const Der* list, const OmpConstruct* nested = nullptr) {
    const int dk = par->default_kind;
    for (const Der* d = list; d; d = d->next) {
        if (il::Var* v = as_var(d->object)) {
            if (explicit_attribute(v)) continue;
            const bool cannot = cannot_be_private(v);
            if (associated(v) || (v->flags2 & kVar2OmpUnattributed) || dk == scan::kOmpDefaultShared ||
                (dk == scan::kOmpDefaultNone && (loop_index_of(nested, v) || threadprivate(v)))) {
                if (dk == scan::kOmpDefaultPrivate && cannot) fe2_diagnose_entity(2812, v);
                give(par, v, false);
            } else if (dk == scan::kOmpDefaultPrivate) {
                if (cannot) fe2_diagnose_entity(2812, v);
                give(par, v, !cannot);
            } else {
                fe2_diagnose_entity(2805, v);
            }
        } else if (is_com(d)) {
            auto* b = static_cast<scan::CommonBlock*>(d->object);
            if (b->marks & kCommonOmpAttributes) continue;
            if (dk == scan::kOmpDefaultNone) fe2_diagnose_entity(2805, b->name);
            else give_block(par, b, dk == scan::kOmpDefaultPrivate);
        }
    }
}

bool private_list_counts(int code) { return !(code >= k::kCritical && code <= k::kFlush && code != k::kBarrier); }

void check_default_none_items(const Der* list, const OmpConstruct* nested = nullptr) {
    for (const Der* d = list; d; d = d->next) {
        if (il::Var* v = as_var(d->object)) {
            if (!(v->flags2 & kVar2OmpUnattributed) && !associated(v) && !assumed_size_array(v) &&
                !explicit_attribute(v) && !loop_index_of(nested, v) && !threadprivate(v))
                fe2_diagnose_entity(2805, v);
        } else if (is_com(d) && !(static_cast<const scan::CommonBlock*>(d->object)->marks & kCommonOmpAttributes)) {
            fe2_diagnose_entity(2805, static_cast<const scan::CommonBlock*>(d->object)->name);
        }
    }
}

void check_nested_default_none(const OmpStackEntry* e, int depth) {
    for (const OmpNestedNode* n = e ? e->nested : nullptr; n; n = n->next) {
        const OmpConstruct* c = n->construct;
        if (!c) continue;
        if (!(c->default_kind == scan::kOmpDefaultNone && !worksharing(n->directive))) {
            if (private_list_counts(n->directive)) check_default_none_items(c->private_list, c);
            check_default_none_items(c->firstprivate);
            check_default_none_items(c->lastprivate);
            for (const scan::OmpReduction* r = c->reductions; r; r = r->next) check_default_none_items(r->items);
            check_default_none_items(c->shared);
        }
        if (n->directive == k::kParallel && depth < 64) check_nested_default_none(c->entry, depth + 1);
    }
}

}  // namespace

void complete_parallel_lists(OmpConstruct* end_parallel) {
    OmpConstruct* par = end_parallel->matching;
    if (!par || !par->entry) return;
    Fe2UnitState& u = fe2_unit_state();
    const void* saved = u.fe2_position;
    fe2_set_current_statement(par->entry->position);
    front::mark_omp_clause_variables(par, 1, 1, 1);
    if (par->default_kind == scan::kOmpDefaultNone) check_nested_default_none(par->entry, 0);
    for (OmpNestedNode* n = par->entry->nested; n; n = n->next) {
        OmpConstruct* c = n->construct;
        if (!c) continue;
        if (private_list_counts(n->directive)) complete_variable_list(par, c->private_list, c);
        complete_variable_list(par, c->firstprivate);
        complete_variable_list(par, c->lastprivate);
        for (const scan::OmpReduction* r = c->reductions; r; r = r->next) complete_variable_list(par, r->items);
        if (n->directive == k::kSingle && c->matching) complete_variable_list(par, c->matching->private_list);
        if (worksharing(n->directive)) c->shared = nullptr;
        else complete_variable_list(par, c->shared);
    }
    front::mark_omp_clause_variables(par, 0, 1, 1);
    fe2_set_current_statement(saved);
}

void determine_data_sharing(OmpConstruct* c, OmpStackEntry* e) {
    privatize_loop_indices(c, e);
    keep_region_attributes(c, e);
    if (!e->referenced) return;
    drop_unattributed_variables(e);
    if (c->default_kind == scan::kOmpDefaultNone) {
        // The region's loop indices are private by rule and need no clause.
        privatize_region_loop_variables(c, e);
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
