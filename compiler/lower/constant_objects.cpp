// Storage of constant arrays.
#include "lower/constant_objects.h"

#include "front/const/data_designators.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "front/decl/declaration_records.h"
#include "front/scan/symbols.h"
#include "front/sema/data_items.h"
#include "il/memory_pool.h"
#include "lower/designators.h"
#include "lower/fe3.h"

namespace rzq::lower {
namespace {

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
    copy->storage_class = il::storage_class::kStatic;
    copy->area_kind = il::area_kind::kNone;
    copy->offset = 0;
    copy->layout_flags = 0;
    copy->storage_group = nullptr;
    // Named constants are not laid out: the type gives the alignment.
    if (!copy->alignment) copy->alignment = static_cast<std::uint8_t>(
                              copy->descriptor && copy->descriptor->alignment > 0 ? copy->descriptor->alignment : 1);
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

Record* stored_constant_array(Record* node) {
    if (!node || node->kind != il::kind::kVar) return node;
    auto* v = static_cast<Var*>(node);
    if (!(v->flags2 & scan::kVar2NamedConstant)) return node;
    Var* copy = constant_array_storage(v);
    return copy ? copy : node;
}

}  // namespace rzq::lower
