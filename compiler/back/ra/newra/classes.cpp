// The class descriptors of the allocator's object system, in layout order,
// with the class-specific routines of the containers.
#include <cstring>
#include <type_traits>

#include "back/ra/newra/containers.h"
#include "back/ra/newra/objects.h"
#include "back/ra/newra/rcfg.h"

namespace rzq::back::ra::newra {

namespace {

void reserved_nothing(RaObject*) {}
std::uint32_t hash_serial(const RaObject* self) {
    return static_cast<std::uint32_t>(self->serial);
}
int equals_identity(const RaObject* self, const RaObject* other) { return self == other; }
RaObject* clone_none(const RaObject*) { return nullptr; }
void lock_nothing(RaObject*) {}
int has_no_more(RaObject*) { return 0; }
RaWord next_nothing(RaObject*) { return 0; }

// Releases a container's backing array, then the container.
template <class T, ra_array* T::*array>
void release_with_array(RaObject* self) {
    ra_array_delete(static_cast<T*>(self)->*array);
    ra_object_delete(self);
}

template <class Key>
Key key_of_word(RaWord w) {
    if constexpr (std::is_pointer_v<Key>)
        return reinterpret_cast<Key>(w);
    else
        return static_cast<Key>(w);
}

// A table's clone: 128 buckets in the same context, every key put in the
// order of the key vector.
template <class Table, class Key, auto New, auto Keys, auto Get, auto Put>
RaObject* clone_table(const RaObject* self) {
    auto* t = const_cast<Table*>(static_cast<const Table*>(self));
    Table* copy = New(t->owner, 128);
    ra_vector* keys = Keys(t, t->owner);
    for (std::uint32_t i = 0; i < keys->count; ++i) {
        Key k = key_of_word<Key>(ra_vector_get(keys, i));
        Put(copy, k, Get(t, k));
    }
    return copy;
}
constexpr auto clone_hashtable = clone_table<ra_hashtable, const RaObject*, ra_hashtable_new, ra_hashtable_keys,
                                             ra_hashtable_get, ra_hashtable_put>;
constexpr auto clone_iihashtable = clone_table<ra_iihashtable, std::uint32_t, ra_iihashtable_new, ra_iihashtable_keys,
                                               ra_iihashtable_get, ra_iihashtable_put>;

RaObject* clone_rvector(const RaObject* self) {
    const auto* v = static_cast<const rvector*>(self);
    rvector* copy = rvector_new(v->owner, v->count);
    if (v->count) ra_array_copy(v->array, 0, copy->array, 0, v->count);
    copy->count = v->count;
    return copy;
}

RaObject* clone_rset(const RaObject* self) {
    const auto* s = static_cast<const rset*>(self);
    auto* copy = ra_make<rset>(s->owner, rset_class);
    copy->enumeration_context = s->enumeration_context;
    copy->table = static_cast<ra_hashtable*>(ra_clone(s->table));
    return copy;
}

RaObject* clone_rvarset(const RaObject* self) {
    const auto* s = static_cast<const rvarset*>(self);
    int bits = s->table && s->table->count ? s->table->count(s->table->owner) : 0;
    auto words = static_cast<std::uint32_t>((bits + 31) / 32);
    if (words < ra_bitset_words(s)) words = ra_bitset_words(s);
    rvarset* copy = rvarset_new2(s->owner, s->second_context, words * 32, s->table);
    ra_array_copy(s->words, 0, copy->words, 0, ra_bitset_words(s));
    return copy;
}

int vector_has_more(RaObject* self) {
    auto* e = static_cast<ra_vector_enumeration*>(self);
    return e->index < e->vector->count;
}
RaWord vector_next(RaObject* self) {
    auto* e = static_cast<ra_vector_enumeration*>(self);
    return ra_vector_get(e->vector, e->index++);
}

int statements_has_more(RaObject* self) {
    auto* e = static_cast<rstatements*>(self);
    return e->step > 0 ? e->current <= e->last : e->current >= e->first;
}
RaWord statements_next(RaObject* self) {
    auto* e = static_cast<rstatements*>(self);
    RaWord w = ra_vector_get(e->vector, static_cast<std::uint32_t>(e->current));
    e->current += e->step;
    return w;
}

int varset_has_more(RaObject* self) {
    auto* e = static_cast<rvarset_enumeration*>(self);
    const rvarset* s = e->set;
    const int limit = s->table->count(s->table->owner);
    const std::uint32_t capacity = ra_bitset_capacity(s);
    const auto* words = ra_array_elements<std::uint32_t>(s->words);
    // Whole empty words are stepped over at once.
    while (static_cast<int>(e->index) < limit && e->index < capacity) {
        const std::uint32_t rest = words[e->index / 32] >> (e->index % 32);
        if (!rest) {
            e->index = (e->index / 32 + 1) * 32;
            continue;
        }
        e->index += static_cast<std::uint32_t>(__builtin_ctz(rest));
        if (static_cast<int>(e->index) >= limit) break;
        if (s->table->lookup(s->table->owner, static_cast<int>(e->index))) return 1;
        ++e->index;
    }
    return 0;
}
RaWord varset_next(RaObject* self) {
    auto* e = static_cast<rvarset_enumeration*>(self);
    const rvarset* s = e->set;
    RaObject* v = s->table->lookup(s->table->owner, static_cast<int>(e->index++));
    return reinterpret_cast<RaWord>(v);
}

const RaMethods kObject{.destroy = ra_destroy_nothing,
                            .reserved = reserved_nothing,
                            .hash = hash_serial,
                            .equals = equals_identity,
                            .clone = clone_none};
const RaMethods kSynchronized = ra_inherit(kObject, {.lock = lock_nothing, .unlock = lock_nothing});
const RaMethods kEnumeration = ra_inherit(kObject, {.has_more = has_no_more, .next = next_nothing});
const RaMethods kReleased = ra_inherit(kObject, {.destroy = ra_object_release});
const RaMethods kVectorEnumeration =
    ra_inherit(kEnumeration, {.has_more = vector_has_more, .next = vector_next});
const RaMethods kVector = ra_inherit(kSynchronized, {.destroy = release_with_array<ra_vector, &ra_vector::array>});
template <class T, RaObject* (*Clone)(const RaObject*)>
RaMethods table_methods() {
    return ra_inherit(kSynchronized, {.destroy = release_with_array<T, &T::buckets>, .clone = Clone});
}
const RaMethods kBitset = ra_inherit(kObject, {.equals = ra_bitset_equals});

}  // namespace

const RaClassDescriptor ra_appcontext_class{"ra_appcontext", nullptr, {}};
const RaClassDescriptor ra_object_class{"ra_object", nullptr, kObject};
const RaClassDescriptor ra_synchronize_object_class{"ra_synchronize_object", &ra_object_class, kSynchronized};
const RaClassDescriptor ra_hashnode_class{"ra_hashnode", &ra_object_class, kObject};
namespace {
void release_hashtable(RaObject* self) {
    ra_array_delete(static_cast<ra_hashtable*>(self)->index);
    release_with_array<ra_hashtable, &ra_hashtable::buckets>(self);
}
}  // namespace

const RaClassDescriptor ra_hashtable_class{
    "ra_hashtable", &ra_synchronize_object_class,
    ra_inherit(table_methods<ra_hashtable, clone_hashtable>(), {.destroy = release_hashtable})};
const RaClassDescriptor ra_stack_class{
    "ra_stack", &ra_synchronize_object_class,
    ra_inherit(kSynchronized, {.destroy = release_with_array<ra_stack, &ra_stack::array>})};
const RaClassDescriptor ra_bitset_class{"ra_bitset", &ra_object_class, kBitset};
const RaClassDescriptor ra_listnode_class{"ra_listnode", &ra_object_class, kObject};
const RaClassDescriptor ra_list_class{"ra_list", &ra_synchronize_object_class, kSynchronized};
const RaClassDescriptor ra_enumeration_class{"ra_enumeration", &ra_object_class, kEnumeration};
const RaClassDescriptor ra_vector_class{"ra_vector", &ra_synchronize_object_class, kVector};
const RaClassDescriptor ra_iihashnode_class{"ra_iihashnode", &ra_object_class, kObject};
const RaClassDescriptor ra_iihashtable_class{"ra_iihashtable", &ra_synchronize_object_class,
                                             table_methods<ra_iihashtable, clone_iihashtable>()};
const RaClassDescriptor ra_vector_enumeration_class{"ra_vector_enumeration", &ra_enumeration_class,
                                                    kVectorEnumeration};
const RaClassDescriptor rblock_class{"rblock", &ra_object_class, kObject};
const RaClassDescriptor rstatement_class{"rstatement", &ra_object_class, kReleased};
const RaClassDescriptor rbasicblock_class{"rbasicblock", &ra_object_class, kReleased};
const RaClassDescriptor rvector_class{"rvector", &ra_vector_class,
                                      ra_inherit(kVector, {.destroy = ra_destroy_nothing, .clone = clone_rvector})};
const RaClassDescriptor rbasicblocks_class{
    "rbasicblocks", &ra_enumeration_class,
    ra_inherit(kEnumeration, {.destroy = ra_object_release, .has_more = vector_has_more, .next = vector_next})};
const RaClassDescriptor ruses_class{"ruses", &ra_vector_enumeration_class, kVectorEnumeration};
const RaClassDescriptor rstatements_class{
    "rstatements", &ra_enumeration_class,
    ra_inherit(kEnumeration, {.destroy = ra_object_release, .has_more = statements_has_more, .next = statements_next})};
const RaClassDescriptor rcfg_class{"rcfg", &ra_object_class, kObject};
const RaClassDescriptor rcallgraph_class{"rcallgraph", &ra_object_class, kObject};
const RaClassDescriptor rregsets_class{"rregsets", &ra_object_class, kObject};
const RaClassDescriptor rset_class{"rset", &ra_object_class,
                                   ra_inherit(kObject, {.equals = rset_equals, .clone = clone_rset})};
// The allocation record's destroy (its graph, then its two contexts) comes
// with the record; until then it releases the record alone.
const RaClassDescriptor regalloc_class{"regalloc", &ra_object_class, kReleased};
const RaClassDescriptor rproc_class{"rproc", &ra_object_class, kReleased};
const RaClassDescriptor rvarset_class{"rvarset", &ra_bitset_class,
                                      ra_inherit(kBitset, {.equals = rvarset_equals, .clone = clone_rvarset})};
const RaClassDescriptor raexprinfo_class{"raexprinfo", &ra_object_class, kObject};
const RaClassDescriptor rlvalue_class{"rlvalue", &ra_object_class, kObject};
const RaClassDescriptor rlocation_class{
    "rlocation", &ra_object_class, ra_inherit(kObject, {.destroy = ra_object_release, .equals = rlocation_equals})};
const RaClassDescriptor rvarinfo_class{"rvarinfo", &ra_object_class, kObject};
const RaClassDescriptor rvar_class{"rvar", &ra_object_class, kReleased};
const RaClassDescriptor rliverange_class{"rliverange", &ra_object_class,
                                         ra_inherit(kObject, {.destroy = rliverange_destroy})};
const RaClassDescriptor rrhs_class{"rrhs", &ra_object_class, kObject};
const RaClassDescriptor rvarset_enumeration_class{
    "rvarset_enumeration", &ra_enumeration_class,
    ra_inherit(kEnumeration, {.has_more = varset_has_more, .next = varset_next})};
const RaClassDescriptor rvaluenumbers_class{"rvaluenumbers", &ra_object_class, kObject};
const RaClassDescriptor rinteger_class{"rinteger", &ra_object_class, kObject};
const RaClassDescriptor rduuspillinfo_class{"rduuspillinfo", &ra_object_class, kObject};
const RaClassDescriptor rduuseqs_class{"rduuseqs", &ra_object_class, kObject};
const RaClassDescriptor rduuseq_class{"rduuseq", &ra_object_class, kObject};
const RaClassDescriptor rduuranges_class{"rduuranges", &ra_object_class, kObject};
const RaClassDescriptor rduurange_class{"rduurange", &ra_object_class, kObject};
const RaClassDescriptor rduutrace_class{"rduutrace", &ra_object_class, kObject};
const RaClassDescriptor rspillslot_class{"rspillslot", &ra_object_class, kObject};
const RaClassDescriptor rsplit_matrix_class{"rsplit_matrix", &ra_object_class, kObject};
const RaClassDescriptor rsplit_tables_class{"rsplit_tables", &ra_object_class, kObject};

bool ra_equality_is_identity(const RaObject* object) { return object->cls->methods.equals == equals_identity; }

const RaClassDescriptor* const* ra_class_table(int* count) {
    static const RaClassDescriptor* const kTable[] = {
        &ra_appcontext_class, &ra_object_class, &ra_synchronize_object_class, &ra_hashnode_class,
        &ra_hashtable_class, &ra_stack_class, &ra_bitset_class, &ra_listnode_class, &ra_list_class,
        &ra_enumeration_class, &ra_vector_class, &ra_iihashnode_class, &ra_iihashtable_class,
        &ra_vector_enumeration_class, &rblock_class, &rstatement_class, &rbasicblock_class, &rvector_class,
        &rbasicblocks_class, &ruses_class, &rstatements_class, &rcfg_class, &rcallgraph_class, &rregsets_class,
        &rset_class, &regalloc_class, &rproc_class, &rvarset_class, &raexprinfo_class, &rlvalue_class,
        &rlocation_class, &rvarinfo_class, &rvar_class, &rliverange_class, &rrhs_class,
        &rvarset_enumeration_class, &rvaluenumbers_class, &rinteger_class, &rduuspillinfo_class,
        &rduuseqs_class, &rduuseq_class, &rduuranges_class, &rduurange_class, &rduutrace_class,
        &rspillslot_class, &rsplit_matrix_class, &rsplit_tables_class,
    };
    *count = static_cast<int>(sizeof kTable / sizeof kTable[0]);
    return kTable;
}

}  // namespace rzq::back::ra::newra
