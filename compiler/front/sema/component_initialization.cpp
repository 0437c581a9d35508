// Default initializations of derived-type components turned into DATA
// items of the unit's variables, and the null start of the allocatable
// components of module variables.
#include <algorithm>
#include <vector>

#include "driver/base/context.h"
#include "front/const/init_expression.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/specification_items.h"
#include "front/sema/data_statements.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/fe2.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

constexpr int kDerivedType = 18;
constexpr int kNullHelper = 254;
constexpr int kMaxIndexLevels = 25;
constexpr std::size_t kMaxPathDepth = kDataPathLimit;

il::Var* next_component(const il::Var* c) { return static_cast<il::Var*>(c->link); }

DataComponentPath* make_path(const std::vector<il::Var*>& path) {
    auto* p = data_record_arena().make<DataComponentPath>(kDataComponentKind);
    p->part_count = static_cast<std::uint8_t>(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        auto* part = data_record_arena().make<DataItem>(kDataVariableKind);
        part->variable = path[i];
        p->parts[i] = part;
    }
    return p;
}

// The paths from the owner's type down to the target, each once per way.
void find_component_paths(const scan::DerivedTypeDef* type, const il::Var* target, std::vector<il::Var*>& path,
                          std::vector<const scan::DerivedTypeDef*>& types,
                          std::vector<std::vector<il::Var*>>& found) {
    if (!type || path.size() >= kMaxPathDepth) return;
    for (il::Var* c = type->first_component; c; c = next_component(c)) {
        if (scan::record_kind(c) != il::kind::kVar) continue;
        if (c == target) {
            path.push_back(c);
            found.push_back(path);
            path.pop_back();
            return;
        }
        const scan::DerivedTypeDef* inner = entity_derived_type(c);
        if (!inner) continue;
        bool on_path = false;
        for (const scan::DerivedTypeDef* t : types) on_path = on_path || t == inner;
        if (on_path) continue;   // a recursive type is not descended into again
        path.push_back(c);
        types.push_back(inner);
        find_component_paths(inner, target, path, types, found);
        types.pop_back();
        path.pop_back();
    }
}

// The POINTER and ALLOCATABLE components of a derived type reachable from
// the type, each once: ALLOCATE gives their targets storage that takes the
// image of their own type.
void storage_components(const scan::DerivedTypeDef* type, std::vector<il::Var*>& out,
                        std::vector<const scan::DerivedTypeDef*>& seen) {
    if (!type || seen.size() >= kMaxPathDepth) return;
    for (const scan::DerivedTypeDef* t : seen)
        if (t == type) return;
    seen.push_back(type);
    for (il::Var* c = type->first_component; c; c = next_component(c)) {
        if (scan::record_kind(c) != il::kind::kVar) continue;
        const scan::DerivedTypeDef* inner = entity_derived_type(c);
        if (!inner) continue;
        if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) {
            bool listed = false;
            for (const il::Var* o : out) listed = listed || o == c;
            if (!listed) out.push_back(c);
        }
        storage_components(inner, out, seen);
    }
}

void unlink_item(il::Pud& u, decl::DataItem* item) {
    for (decl::DataItem** p = &u.data_list; *p; p = &(*p)->next)
        if (*p == item) {
            *p = item->next;
            return;
        }
}

CompileTimeToken* token(const void* operand, std::uint8_t code) {
    auto* t = data_record_arena().make<CompileTimeToken>(kCompileTimeTokenKind);
    t->operand = operand;
    t->code = code;
    return t;
}

CompileTimeToken* chain(std::initializer_list<CompileTimeToken*> tokens) {
    CompileTimeToken* head = nullptr;
    CompileTimeToken** tail = &head;
    for (CompileTimeToken* t : tokens) {
        *tail = t;
        tail = &t->next;
    }
    return head;
}

// Array parts spread over implied DOs of index temporaries: 1 when more
// than 25 levels would be needed.
int spread_over_implied_dos(il::Pud& u, DataComponentPath* path, decl::DataItem* item) {
    std::vector<DataDoStart*> starts;
    std::vector<DataDoEnd*> ends;
    int id = 0;
    for (int p = 0; p < path->part_count; ++p) {
        DataItem* part = path->parts[p];
        il::Var* v = part->variable;
        const bool last = p + 1 == path->part_count;
        if (!is_array_entity(v) || (last && (v->flags2 & scan::kVar2Pointer))) continue;
        const int rank = entity_rank(v);
        part->kind = kDataElementKind;
        part->dimension_count = static_cast<std::uint8_t>(rank);
        for (int j = rank - 1; j >= 0; --j) {
            if (++id > kMaxIndexLevels) return 1;
            il::Var* index = front::make_temporary(nullptr, 3, 0, 0, nullptr, 84, 4);
            index->storage_class = il::storage_class::kStatic;
            index->link = u.variables;
            u.variables = index;
            part->subscripts[j] = token(index, 48);
            const void* lower = declared_bound(v, j, false);
            const void* upper = declared_bound(v, j, true);
            const void* one = decl::make_integer_constant(3, 1);
            auto* s = data_record_arena().make<DataDoStart>(kDataDoStartKind);
            s->depth = static_cast<std::uint8_t>(id);
            s->trip_count = chain({token(nullptr, 32), token(nullptr, 32), token(upper, 37), token(nullptr, 4),
                                   token(nullptr, 32), token(lower, 37), token(nullptr, 3), token(nullptr, 32),
                                   token(one, 37), token(nullptr, 37), token(nullptr, 6), token(nullptr, 32),
                                   token(one, 37), token(nullptr, 48)});
            s->start_assignment = chain({token(index, 27), token(lower, 48)});
            auto* e = data_record_arena().make<DataDoEnd>(kDataDoEndKind);
            e->depth = s->depth;
            e->increment = token(one, 48);
            s->end = e;
            starts.push_back(s);
            ends.push_back(e);
        }
    }
    if (starts.empty()) return 0;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) starts[i]->next = starts[i + 1];
    starts.back()->next = path;
    path->next = nullptr;
    void* tail = path;
    for (std::size_t i = ends.size(); i-- > 0;) {
        ends[i]->first_body_item = starts[i]->next;
        starts[i]->last_body_item = tail;
        *static_cast<void**>(tail) = ends[i];
        tail = ends[i];
    }
    item->objects = reinterpret_cast<front::Dex*>(starts.front());
    return 0;
}

scan::ValueItem* scaled_values(const scan::ValueItem* first, std::int64_t count, std::int64_t repeat) {
    const bool wide = (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0;
    std::int64_t n = 0;
    if (__builtin_mul_overflow(count, repeat, &n) || (!wide && n > INT32_MAX)) n = wide ? -1 : INT32_MAX;
    auto* copy = data_record_arena().make<scan::ValueItem>(scan::kValueItemKind);
    *copy = *first;
    copy->repeat = decl::make_integer_constant(wide ? 4 : 3, n);
    return copy;
}

// The element count of an old-style value list (every item has a repeat
// factor): the sum of its factors, -1 when one is not an integer constant.
std::int64_t listed_values(const scan::ValueItem* first) {
    std::int64_t n = 0;
    for (const scan::ValueItem* v = first; v; v = v->next) {
        std::int64_t repeat = 0;
        if (!v->repeat || !decl::integer_constant_value(v->repeat, &repeat) || repeat < 0 ||
            __builtin_add_overflow(n, repeat, &n))
            return -1;
    }
    return n;
}

// The value list repeated `copies` times, one run of it per object.
scan::ValueItem* repeated_values(const scan::ValueItem* first, std::int64_t copies) {
    scan::ValueItem* head = nullptr;
    scan::ValueItem** tail = &head;
    for (std::int64_t k = 0; k < copies; ++k)
        for (const scan::ValueItem* v = first; v; v = v->next) {
            auto* copy = data_record_arena().make<scan::ValueItem>(scan::kValueItemKind);
            *copy = *v;
            copy->next = nullptr;
            *tail = copy;
            tail = &copy->next;
        }
    return head;
}

// The template object of a type whose per-object initializations cannot
// go to the base itself: one per type and DATA step, in the host's list.
il::Var* template_object(il::Pud& u, il::Var& base, const scan::DerivedTypeDef* type) {
    std::vector<std::pair<const scan::DerivedTypeDef*, il::Var*>>& made = data_driver_state().templates;
    for (const auto& [t, v] : made)
        if (t == type) return v;
    il::Var* v = front::make_temporary(nullptr, kDerivedType, 0, 0, nullptr, 84, base.alignment);
    v->descriptor = base.descriptor;
    v->attributes = base.attributes;
    v->storage_class = il::storage_class::kStatic;
    v->flags3 |= kVar3InitialValueTemplate;
    il::Pud& owner = u.parent ? *u.parent : u;
    v->nesting_level = owner.nesting_level;
    v->link = owner.variables;
    owner.variables = v;
    made.emplace_back(type, v);
    return v;
}

// A member of a module storage that USE made in the unit: its module
// initializes it.
bool use_associated_member(const il::Var& v) {
    const auto* b = static_cast<const scan::CommonBlock*>(v.common_block);
    return (v.flags2 & scan::kVar2CommonMember) && b && (b->flags & scan::kCommonUseAssociated);
}

bool procedure_unit(const il::Pud& u) {
    const int k = u.unit_kind;
    return (k >= 3 && k <= 6) || k == 8 || k == 9;
}

// The object's storage holds initial values: the layout places it with
// the initialised data, and a module variable's storage area holds them.
void note_initial_values(il::Pud& u, il::Var* object) {
    object->flags1 |= scan::kVar1Initialised;
    scan::CommonBlock* block = nullptr;
    if ((object->flags2 & scan::kVar2CommonMember) && find_common_member(u, object, &block))
        block->flags |= kCommonHoldsInitialised;
}

// The checks of one item of the run: false when it is dropped.
bool keep_item(il::Pud& u, DataComponentPath* path, bool first_of_run) {
    il::Var* base = path->parts[0]->variable;
    const scan::DerivedTypeDef* base_type = entity_derived_type(base);
    const std::uint32_t flags = base_type ? base_type->type_flags : 0;
    const std::uint8_t c = base->storage_class;
    const bool intent_out = (base->flags1 & scan::kVar1IntentOut) != 0;
    const bool result = (base->flags2 & scan::kVar2FunctionResult) != 0;
    if ((c == il::storage_class::kExtrRef || c == il::storage_class::kDynamic || c == il::storage_class::kDummy ||
         result) &&
        (flags & scan::kTypeFlagSlashInitial)) {
        fe2_diagnose_entity(2250, base);
        if (!first_of_run) return false;
    }
    const bool local = c == il::storage_class::kAuto || c == il::storage_class::kFortLocal;
    // A POINTER or ALLOCATABLE object's storage comes later: ALLOCATE copies the image into it.
    const bool storage_object = (base->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0;
    const bool static_base = !storage_object && !(intent_out && c == il::storage_class::kExtrRef) &&
                             !(local && procedure_unit(u) && (flags & scan::kTypeFlagDefaultInitial)) && !result &&
                             !(base->flags3 & scan::kVar3EntryResult) && c != il::storage_class::kDynamic;
    const int last = path->part_count - 1;
    if (static_base) {
        if (c == il::storage_class::kExtrRef || c == il::storage_class::kDummy) return false;
        for (int i = 1; i <= last; ++i) {
            if (!(path->parts[i]->variable->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) continue;
            if (flags & scan::kTypeFlagSlashInitial) {
                fe2_diagnose_entity(2250, base);
                if (!first_of_run) return false;
            }
            if (i != last) return false;
        }
        if (local) base->storage_class = il::storage_class::kStatic;
        return true;
    }
    path->parts[0]->variable = template_object(u, *base, base_type);
    for (int i = 1; i < last; ++i)
        if (path->parts[i]->variable->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) return false;
    return true;
}

}  // namespace

int expand_component_initialization(decl::DataItem* item, decl::DataItem* previous, int* removed,
                                    decl::DataItem** last) {
    *removed = 0;
    *last = nullptr;
    il::Pud& u = *data_driver_state().unit;
    const il::Var* target = as_var(item->objects ? item->objects->operand : nullptr);
    // 1-2. The paths of every variable of the unit, then those of the
    // POINTER and ALLOCATABLE components the variables reach (their own
    // module's included), whose type's template ALLOCATE copies.
    std::vector<std::vector<il::Var*>> found;
    std::vector<il::Var*> components;
    for (il::Var* v = u.variables; v; v = static_cast<il::Var*>(v->link)) {
        if (scan::record_kind(v) != il::kind::kVar) continue;
        const scan::DerivedTypeDef* t = entity_derived_type(v);
        if (!t || (v->flags1 & scan::kVar1Excluded) || (v->flags3 & kVar3InitialValueTemplate) ||
            (v->flags2 & scan::kVar2NamedConstant) || (v->flags3 & (scan::kVar3Erroneous | scan::kVar3Excluded)) ||
            ((t->type_flags & scan::kTypeFlagDefaultInitial) && (t->type_flags & scan::kTypeFlagSlashInitial)))
            continue;
        std::vector<const scan::DerivedTypeDef*> seen;
        storage_components(t, components, seen);
        // A used module's variable is its module's to initialize; but the
        // storage of a POINTER or ALLOCATABLE one comes from an ALLOCATE
        // here, which copies the template this unit then needs.
        if (use_associated_member(*v) && !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) continue;
        std::vector<il::Var*> path{v};
        std::vector<const scan::DerivedTypeDef*> types{t};
        find_component_paths(t, target, path, types, found);
    }
    for (il::Var* c : components) {
        const scan::DerivedTypeDef* t = entity_derived_type(c);
        if (!(t->type_flags & scan::kTypeFlagDefaultInitial) || (t->type_flags & scan::kTypeFlagSlashInitial))
            continue;
        std::vector<il::Var*> path{c};
        std::vector<const scan::DerivedTypeDef*> types{t};
        find_component_paths(t, target, path, types, found);
    }
    std::vector<decl::DataItem*> run;
    bool first_path = true;
    for (const std::vector<il::Var*>& p : found) {
        DataComponentPath* ide = make_path(p);
        if (first_path) {
            item->objects = reinterpret_cast<front::Dex*>(ide);
            first_path = false;
            continue;
        }
        auto* copy = data_record_arena().make<decl::DataItem>(decl::kDataItemKind);
        copy->values = item->values;
        copy->statement = item->statement;
        copy->objects = reinterpret_cast<front::Dex*>(ide);
        run.push_back(copy);
    }
    // 3. No variable holds the component.
    if (first_path) {
        unlink_item(u, item);
        *removed = 1;
        return 0;
    }
    // The new items go in front of the source item.
    decl::DataItem** before = previous && previous->next == item ? &previous->next : &u.data_list;
    while (*before && *before != item) before = &(*before)->next;
    for (decl::DataItem* n : run) {
        n->next = item;
        *before = n;
        before = &n->next;
    }
    run.push_back(item);
    // 4-5. Each item of the run.
    const scan::ValueItem* first_value = item->values;
    std::int64_t repeat = 1;
    if (first_value && first_value->repeat) decl::integer_constant_value(first_value->repeat, &repeat);
    // An old-style list of other than one value per element (one value
    // alone serves every element) is refused once per component.
    if (first_value && first_value->repeat && target) {
        const std::int64_t own = is_array_entity(target) ? entity_element_count(target) : 1;
        const bool single = !first_value->next && repeat == 1;
        if (own >= 0 && !single && listed_values(first_value) != own) {
            auto* component = const_cast<il::Var*>(target);
            if (!(component->flags2 & kVar2InitialisationReported)) {
                component->flags2 |= kVar2InitialisationReported;
                if (item->statement) fe2_set_current_statement(item->statement);
                fe2_diagnose_entity(2068, nullptr);
            }
            for (decl::DataItem* r : run) unlink_item(u, r);
            *removed = 1;
            return 0;
        }
    }
    bool kept_any = false;
    for (std::size_t i = 0; i < run.size(); ++i) {
        decl::DataItem* r = run[i];
        auto* path = reinterpret_cast<DataComponentPath*>(r->objects);
        il::Var* base = path->parts[0]->variable;
        const scan::DerivedTypeDef* bt = entity_derived_type(base);
        path->flags |= kPathFromComponentInitialization;
        if ((bt && (bt->type_flags & scan::kTypeFlagDefaultInitial)) ||
            (i == 0 && first_value && !first_value->repeat))
            path->flags |= kPathPerObject;
        if (!r->statement) {
            const scan::Attributes* d = scan::attributes_of(base);
            r->statement = d ? d->declared_at : nullptr;
            fe2_set_current_statement(r->statement);
        }
        bool keep = keep_item(u, path, i == 0);
        // The elements the path reaches: every array part's, the
        // component's own last (a POINTER component is one object).
        int arrays = 0;
        std::int64_t total = 1, own = 1;
        bool empty = false;  // a part of zero size: no objects
        for (int p = 0; keep && p < path->part_count; ++p) {
            const il::Var* v = path->parts[p]->variable;
            const bool last_part = p + 1 == path->part_count;
            if (!is_array_entity(v) || (last_part && (v->flags2 & scan::kVar2Pointer))) continue;
            ++arrays;
            std::int64_t extents[decl::kMaxRank];
            const int rank = entity_extents(v, extents);
            if (std::find(extents, extents + std::max(rank, 0), 0) != extents + std::max(rank, 0)) empty = true;
            const std::int64_t n = entity_element_count(v);
            if (__builtin_mul_overflow(total, n, &total)) total = 0;
            if (last_part) own = n;
        }
        keep = keep && !empty;
        if (keep && arrays > 1 && spread_over_implied_dos(u, path, r)) {
            fe2_diagnose_entity(2531, nullptr);
            keep = false;
        }
        // A scalar value serves every element; an array value, or an
        // old-style list of as many values as the component has elements,
        // each object.
        const bool array_value = first_value && front::is_array_object(first_value->value);
        const bool value_list = first_value && first_value->repeat && own > 1 && listed_values(first_value) == own;
        const std::int64_t copies = array_value || value_list ? (own > 0 ? total / own : 0) : total;
        if (keep && value_list && copies > 1) {
            if (copies > front::kConstantElementLimit / own) {
                fe2_diagnose_entity(2531, nullptr);
                keep = false;
            } else {
                r->values = repeated_values(first_value, copies);
            }
        } else if (keep && arrays >= 1 && copies > 1 && first_value) {
            r->values = scaled_values(first_value, copies, repeat);
        }
        // An initial value of its own (in its declaration or DATA) saves the object.
        const scan::Attributes* d = scan::attributes_of(base);
        if (keep && u.unit_kind == 7 && !(base->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) &&
            !(base->flags1 & scan::kVar1Excluded) && !(base->flags3 & scan::kVar3Saved) &&
            !(d && (d->size_flags & scan::kSizeDataObject)) && !(u.flags & scan::kUnitAllSaved) && bt &&
            (bt->type_flags & scan::kTypeFlagDefaultInitial)) {
            const void* saved = fe2_unit_state().fe2_position;
            fe2_set_current_statement(d ? d->declared_at : saved);
            fe2_diagnose_entity(2070, base);
            fe2_set_current_statement(saved);
        }
        if (!keep) {
            unlink_item(u, r);
            continue;
        }
        kept_any = true;
        *last = r;
        note_initial_values(u, path->parts[0]->variable);
    }
    if (!kept_any) *removed = 1;
    return 0;
}

// ---- allocatable components of module variables -----------------------------------

namespace {

bool has_allocatable_components(const scan::DerivedTypeDef* t) {
    return t && (t->type_flags & scan::kTypeFlagAllocatableComponent);
}

void make_null_item(il::Pud& u, const std::vector<il::Var*>& path, const il::Ind* null_reference) {
    auto* values = data_record_arena().make<scan::ValueItem>(scan::kValueItemKind);
    values->value = null_reference;
    // One value for each element the arrays on the way to the component
    // give (the component's descriptor is one object).
    std::int64_t copies = 1;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (is_array_entity(path[i])) {
            const std::int64_t n = entity_element_count(path[i]);
            if (n < 0 || __builtin_mul_overflow(copies, n, &copies)) return;
        }
    if (copies == 0) return;
    if (copies > 1) values = scaled_values(values, copies, 1);
    note_initial_values(u, path[0]);
    auto* item = data_record_arena().make<decl::DataItem>(decl::kDataItemKind);
    item->objects = reinterpret_cast<front::Dex*>(make_path(path));
    item->values = values;
    item->next = u.data_list;
    u.data_list = item;
}

void walk_allocatable_components(il::Pud& u, const scan::DerivedTypeDef* owner, std::vector<il::Var*>& path,
                                 const il::Ind* null_reference) {
    if (path.size() >= kMaxPathDepth) return;
    for (il::Var* c = owner->first_component; c; c = next_component(c)) {
        if (scan::record_kind(c) != il::kind::kVar) continue;
        if (c->flags2 & scan::kVar2Allocatable) {
            path.push_back(c);
            make_null_item(u, path, null_reference);
            path.pop_back();
            continue;
        }
        const scan::DerivedTypeDef* inner = entity_derived_type(c);
        if (!inner || (c->flags2 & scan::kVar2Pointer) || !has_allocatable_components(inner) || inner == owner)
            continue;
        path.push_back(c);
        walk_allocatable_components(u, inner, path, null_reference);
        path.pop_back();
    }
}

}  // namespace

void init_module_allocatable_components(il::Pud& u) {
    if (u.unit_kind != 7) return;
    const driver::OptionBlock* o = u.option_block ? static_cast<const driver::OptionBlock*>(u.option_block)
                                   : driver::g_context ? driver::ctx().current_options : nullptr;
    if (o && o->managed_target) return;
    const il::Ind* null_reference = nullptr;
    for (il::Var* v = u.variables; v; v = static_cast<il::Var*>(v->link)) {
        if (scan::record_kind(v) != il::kind::kVar) continue;
        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable) || (v->flags3 & scan::kVar3Excluded)) continue;
        const scan::DerivedTypeDef* t = entity_derived_type(v);
        if (!has_allocatable_components(t)) continue;
        if (!null_reference) null_reference = front::note_helper_routine(kNullHelper, 0);
        std::vector<il::Var*> path{v};
        walk_allocatable_components(u, t, path, null_reference);
    }
}

}  // namespace rzq::sema
