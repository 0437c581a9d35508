// Storage of constant arrays.
#include "lower/constant_objects.h"

#include "front/const/data_designators.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/data_items.h"
#include "il/memory_pool.h"
#include "lower/designators.h"
#include "lower/fe3.h"

namespace rzq::lower {
namespace {

// A copy placed as a static variable of its own; constants are not laid
// out, so the type gives the alignment.
void place_as_static(Var* copy) {
    copy->storage_class = il::storage_class::kStatic;
    copy->area_kind = il::area_kind::kNone;
    copy->offset = 0;
    copy->layout_flags = 0;
    copy->storage_group = nullptr;
    if (!copy->alignment)
        copy->alignment = static_cast<std::uint8_t>(
            copy->descriptor && copy->descriptor->alignment > 0 ? copy->descriptor->alignment : 1);
}

// The copy already made in the unit: the entity sharing the constant's
// attribute record without its named-constant mark.
Var* existing_copy(const il::Pud* unit, const Var* named) {
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar || r == named) continue;
        auto* v = static_cast<Var*>(r);
        if (v->attributes == named->attributes && !(v->flags2 & scan::kVar2NamedConstant)) return v;
    }
    return nullptr;
}

template <class T>
T* cleared(std::uint8_t kind) {
    auto* p = static_cast<T*>(il::alloc_perm(sizeof(T)));
    *p = T{};
    p->kind = kind;
    return p;
}

// The unit's DATA list gets one item: the whole copy from the value object.
void initialise_from(il::Pud* unit, Var* copy, const void* value) {
    auto* object = cleared<sema::DataItem>(sema::kDataVariableKind);
    object->variable = copy;
    auto* values = cleared<scan::ValueItem>(scan::kValueItemKind);
    values->value = value;
    auto* item = cleared<decl::DataItem>(decl::kDataItemKind);
    item->objects = reinterpret_cast<scan::Dex*>(object);
    item->values = values;
    decl::DataItem** tail = &unit->data_list;
    while (*tail) tail = &(*tail)->next;
    *tail = item;
}

}  // namespace

Var* constant_array_storage(Var* named) {
    il::Pud* unit = front::current_unit();
    const void* value = front::named_constant_value(named);
    if (!unit || !value || !front::is_array_object(value)) return nullptr;
    if (Var* v = existing_copy(unit, named)) return v;
    auto* copy = static_cast<Var*>(il::alloc_perm(sizeof(Var)));
    *copy = *named;
    copy->flags2 &= ~scan::kVar2NamedConstant;
    copy->flags1 |= scan::kVar1Initialised;
    place_as_static(copy);
    copy->link = unit->variables;
    unit->variables = copy;
    // The DATA walk reads the array's size from its specification.
    auto* spec = const_cast<decl::ArraySpec*>(static_cast<const decl::ArraySpec*>(scan::attributes_of(copy)->dimension));
    if (spec) settle_constant_strides(copy, spec);
    if (spec && !spec->total_size)
        spec->total_size = front::bound_constant(front::element_length(copy) *
                                                 front::element_count(static_cast<const Var*>(value)));
    initialise_from(unit, copy, value);
    return copy;
}

Var* constant_structure_storage(Var* named) {
    il::Pud* unit = front::current_unit();
    const void* value = front::named_constant_value(named);
    if (!unit || !value || named->type != il::type::kStruct || front::is_array_object(value) ||
        scan::record_kind(value) != il::kind::kVar)
        return nullptr;
    if (Var* v = existing_copy(unit, named)) return v;
    auto* copy = static_cast<Var*>(il::alloc_perm(sizeof(Var)));
    *copy = *named;
    copy->flags2 &= ~scan::kVar2NamedConstant;
    copy->flags1 |= scan::kVar1Initialised;
    place_as_static(copy);
    copy->link = unit->variables;
    unit->variables = copy;
    initialise_from(unit, copy, value);
    return copy;
}

namespace {

// The copy already made in the unit of a constant object: the entity whose
// own attribute record holds the object as its value.
Var* existing_object_copy(const il::Pud* unit, const Var* object) {
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        const scan::Attributes* a = scan::attributes_of(v);
        if (a && a->value && a->value->value == object && !(v->flags2 & scan::kVar2NamedConstant) &&
            !front::is_constant_object(v))
            return v;
    }
    return nullptr;
}

scan::Dex* bound_node(const void* constant) {
    auto* x = static_cast<scan::Dex*>(il::alloc_perm(sizeof(scan::Dex)));
    *x = scan::Dex{};
    x->operand = const_cast<void*>(constant);
    return x;
}

// An array specification of the object's constant bounds.
decl::ArraySpec* object_specification(const Var* object, std::int64_t element) {
    const front::Ard* a = front::array_of(object);
    if (!a || !a->szd || a->rank < 1 || a->rank > front::kMaxRank) return nullptr;
    auto* spec = cleared<decl::ArraySpec>(decl::kArraySpecKind);
    spec->shape2 = decl::kShapeExplicit;
    spec->rank = a->rank;
    spec->element_type = object->descriptor;
    spec->bounds = cleared<decl::BoundsArray>(decl::kBoundsArrayKind);
    spec->bounds->rank = a->rank;
    spec->extents = cleared<decl::ExtentList>(decl::kExtentListKind);
    spec->extents->rank = a->rank;
    spec->strides = cleared<decl::StrideList>(decl::kStrideListKind);
    spec->strides->rank = a->rank;
    std::int64_t stride = element;
    for (int d = 0; d < a->rank; ++d) {
        const auto* extent = static_cast<const Cnt*>(a->szd->extents[d]);
        if (!extent || extent->kind != il::kind::kCnt) return nullptr;
        const auto* low = a->uld ? static_cast<const Cnt*>(a->uld->bounds[d][0]) : nullptr;
        const std::int64_t lower = low && low->kind == il::kind::kCnt ? front::integer_value(low) : 1;
        const std::int64_t n = front::integer_value(extent);
        spec->bounds->lower(d) = bound_node(front::bound_constant(lower));
        spec->bounds->upper(d) = bound_node(front::bound_constant(lower + n - 1));
        spec->extents->extents[d] = front::bound_constant(n);
        spec->strides->strides[d] = front::bound_constant(stride);
        stride *= n > 0 ? n : 0;
    }
    spec->extents->element_count = front::bound_constant(stride / (element ? element : 1));
    spec->total_size = front::bound_constant(stride);
    return spec;
}

}  // namespace

Var* constant_object_storage(Var* object) {
    il::Pud* unit = front::current_unit();
    if (!unit || !front::is_array_object(object)) return nullptr;
    if (Var* v = existing_object_copy(unit, object)) return v;
    const std::int64_t element = front::element_length(object);
    if (element <= 0) return nullptr;
    decl::ArraySpec* spec = object_specification(object, element);
    if (!spec) return nullptr;
    auto* copy = static_cast<Var*>(il::alloc_perm(sizeof(Var)));
    *copy = *object;
    copy->flag_byte &= static_cast<std::uint8_t>(~0x02);  // no longer a constant object
    copy->array_descriptor = nullptr;
    copy->value_list = nullptr;
    copy->flags1 |= scan::kVar1Initialised | kVar1StaticArrayCopy;
    copy->shape_flags |= scan::kShapeArray;
    place_as_static(copy);
    auto* a = cleared<scan::Attributes>(scan::kAttributesKind);
    a->dimension = spec;
    // The elements' derived type, which the DATA walk matches the values with.
    if (const scan::Attributes* own = scan::attributes_of(object)) a->derived_type = own->derived_type;
    a->value = cleared<scan::ValueItem>(scan::kValueItemKind);
    a->value->value = object;
    copy->attributes = a;
    copy->link = unit->variables;
    unit->variables = copy;
    initialise_from(unit, copy, object);
    return copy;
}

Record* stored_constant_array(Record* node) {
    if (!node || node->kind != il::kind::kVar) return node;
    auto* v = static_cast<Var*>(node);
    Var* copy = nullptr;
    if ((v->flags2 & scan::kVar2NamedConstant) && v->type == il::type::kStruct) copy = constant_structure_storage(v);
    if (!copy && (v->flags2 & scan::kVar2NamedConstant)) copy = constant_array_storage(v);
    else if (front::is_array_object(v)) copy = constant_object_storage(v);
    return copy ? copy : node;
}

void initialise_named_constant_slots(il::Pud* unit) {
    // A BLOCK DATA's DATA initialises COMMON blocks only; it has no entries.
    if (unit->unit_kind == 2) return;
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        if (!(v->flags2 & scan::kVar2NamedConstant) || (v->flags1 & scan::kVar1Initialised) ||
            v->type == il::type::kStruct || !v->name.spelling)
            continue;
        const void* value = front::named_constant_value(v);
        const bool array = (v->shape_flags & scan::kShapeArray) != 0;
        if (!value || value == v || array != front::is_array_object(value) ||
            (!array && scan::record_kind(value) != il::kind::kCnt))
            continue;
        v->flags1 |= scan::kVar1Initialised;
        initialise_from(unit, v, value);
    }
}

}  // namespace rzq::lower
