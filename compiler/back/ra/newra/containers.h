// The graph-colouring allocator's containers: typed raw arrays, vectors, a
// stack of words, hash tables with object and integer keys, bit sets, the
// variable and object sets, and the enumerations over them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "back/ra/newra/objects.h"

namespace rzq::back::ra::newra {

struct rvar;

// ---- typed raw arrays --------------------------------------------------------
enum class RaArrayKind : std::uint8_t { kWord, kByte, kUShort, kShort, kInt, kLong, kFloat, kDouble };
// A plain record with a null class pointer.
struct ra_array : RaObject {
    RaArrayKind kind;
    std::uint32_t width;
    std::uint32_t length;
    unsigned char* data;
};
std::uint32_t ra_array_width(RaArrayKind kind);
ra_array* ra_array_new(RaContext* context, RaArrayKind kind, std::uint32_t length);
ra_array* ra_array_new_from(RaContext* context, RaArrayKind kind, std::uint32_t length, const void* bytes);
void ra_array_delete(ra_array* a);
// Stores value (of the array's element type, read from its bytes) into [start, end).
void ra_array_fill_bytes(ra_array* a, const void* value, std::uint32_t start, std::uint32_t end);
// Copies n elements; the ranges may overlap.
void ra_array_copy(const ra_array* from, std::uint32_t from_index, ra_array* to, std::uint32_t to_index,
                   std::uint32_t n);
// 1, -1 or 0 as a's elements order after, before or equal to b's.
int ra_array_compare(const ra_array* a, std::uint32_t a_index, const ra_array* b, std::uint32_t b_index,
                     std::uint32_t n);
ra_array* ra_array_clone(const ra_array* a);

template <class T>
T* ra_array_elements(const ra_array* a) {
    return reinterpret_cast<T*>(a->data);
}
template <class T>
void ra_array_fill(ra_array* a, T value, std::uint32_t start, std::uint32_t end) {
    ra_array_fill_bytes(a, &value, start, end);
}

// ---- vectors ------------------------------------------------------------------
struct ra_vector : RaObject {
    std::uint32_t count;
    ra_array* array;
};
using rvector = ra_vector;  // the subclass adds no fields
ra_vector* ra_vector_new(RaContext* context, std::uint32_t capacity);
rvector* rvector_new(RaContext* context, std::uint32_t capacity);
inline std::uint32_t ra_vector_size(const ra_vector* v) { return v->count; }
inline std::uint32_t ra_vector_capacity(const ra_vector* v) { return v->array ? v->array->length : 0; }
inline RaWord ra_vector_get(const ra_vector* v, std::uint32_t i) { return ra_array_elements<RaWord>(v->array)[i]; }
template <class T>
T* ra_vector_at(const ra_vector* v, std::uint32_t i) {
    return reinterpret_cast<T*>(ra_vector_get(v, i));
}
RaWord ra_vector_first(const ra_vector* v);
RaWord ra_vector_last(const ra_vector* v);
void ra_vector_grow(ra_vector* v, std::uint32_t extra);
void ra_vector_set(ra_vector* v, std::uint32_t index, RaWord value);
void ra_vector_append(ra_vector* v, RaWord value);
void ra_vector_insert(ra_vector* v, std::uint32_t index, RaWord value);
void ra_vector_remove_at(ra_vector* v, std::uint32_t index);
void ra_vector_remove(ra_vector* v, RaWord value);
void ra_vector_clear(ra_vector* v);
// The first index >= from whose (object) element equals value; -1 when none.
int ra_vector_find(const ra_vector* v, const RaObject* value, std::uint32_t from);
int ra_vector_contains(const ra_vector* v, const RaObject* value);
inline void ra_vector_append_object(ra_vector* v, const void* o) { ra_vector_append(v, reinterpret_cast<RaWord>(o)); }

// ---- stack --------------------------------------------------------------------
struct ra_stack : RaObject {
    std::uint32_t count;
    ra_array* array;
};
ra_stack* ra_stack_new(RaContext* context, std::uint32_t capacity);
void ra_stack_push(ra_stack* s, RaWord value);
RaWord ra_stack_pop(ra_stack* s);
RaWord ra_stack_top(const ra_stack* s);
RaWord ra_stack_first(const ra_stack* s);
inline RaWord ra_stack_get(const ra_stack* s, std::uint32_t i) { return ra_array_elements<RaWord>(s->array)[i]; }
inline void ra_stack_set(ra_stack* s, std::uint32_t i, RaWord v) { ra_array_elements<RaWord>(s->array)[i] = v; }
inline std::uint32_t ra_stack_size(const ra_stack* s) { return s->count; }
inline std::uint32_t ra_stack_capacity(const ra_stack* s) { return s->array ? s->array->length : 0; }
inline void ra_stack_clear(ra_stack* s) { s->count = 0; }

// ---- hash tables ----------------------------------------------------------------
struct ra_hashnode : RaObject {
    RaWord key;
    RaWord value;
    ra_hashnode* next;
};
struct ra_hashtable : RaObject {
    ra_array* buckets;
    std::uint32_t count;
    ra_hashnode* free_list;
    // Once the nodes outnumber twice the buckets: every node by its key's
    // address (open addressing, a power of two of words, at most half used),
    // so that a key whose equality is identity is found without its chain.
    ra_array* index;
};
ra_hashtable* ra_hashtable_new(RaContext* context, std::uint32_t buckets);
void ra_hashtable_put(ra_hashtable* t, const RaObject* key, RaWord value);
void ra_hashtable_remove(ra_hashtable* t, const RaObject* key);
RaWord ra_hashtable_get(ra_hashtable* t, const RaObject* key);
int ra_hashtable_contains(ra_hashtable* t, const RaObject* key);
void ra_hashtable_clear(ra_hashtable* t);
inline std::uint32_t ra_hashtable_count(const ra_hashtable* t) { return t->count; }
inline int ra_hashtable_is_empty(const ra_hashtable* t) { return t->count == 0; }
ra_vector* ra_hashtable_keys(ra_hashtable* t, RaContext* context);
// Whether f answers true for a key, asked in the order of ra_hashtable_keys.
template <class F>
bool ra_hashtable_any_key(const ra_hashtable* t, F f) {
    auto* const* heads = ra_array_elements<ra_hashnode*>(t->buckets);
    for (std::uint32_t b = 0; b < t->buckets->length; ++b)
        for (const ra_hashnode* n = heads[b]; n; n = n->next)
            if (f(reinterpret_cast<const RaObject*>(n->key))) return true;
    return false;
}
struct ra_vector_enumeration;
ra_vector_enumeration* ra_hashtable_key_enumeration(ra_hashtable* t, RaContext* context);

struct ra_iihashtable : RaObject {
    ra_array* buckets;
    std::uint32_t count;
};
ra_iihashtable* ra_iihashtable_new(RaContext* context, std::uint32_t buckets);
void ra_iihashtable_put(ra_iihashtable* t, std::uint32_t key, RaWord value);
void ra_iihashtable_remove(ra_iihashtable* t, std::uint32_t key);
RaWord ra_iihashtable_get(ra_iihashtable* t, std::uint32_t key);
int ra_iihashtable_contains(ra_iihashtable* t, std::uint32_t key);
void ra_iihashtable_clear(ra_iihashtable* t);
inline std::uint32_t ra_iihashtable_count(const ra_iihashtable* t) { return t->count; }
ra_vector* ra_iihashtable_keys(ra_iihashtable* t, RaContext* context);

// ---- bit sets ---------------------------------------------------------------------
// Bit i is bit i mod 32 (least significant first) of word i / 32.
struct ra_bitset : RaObject {
    ra_array* words;
};
ra_bitset* ra_bitset_new(RaContext* context, std::uint32_t bits);
void ra_bitset_init(ra_bitset* s, RaContext* context, std::uint32_t bits);
inline std::uint32_t ra_bitset_words(const ra_bitset* s) { return s->words->length; }
inline std::uint32_t ra_bitset_capacity(const ra_bitset* s) { return s->words->length * 32; }
inline std::uint32_t ra_bitset_word(const ra_bitset* s, std::uint32_t w) {
    return reinterpret_cast<const std::uint32_t*>(s->words->data)[w];
}
void ra_bitset_ensure(ra_bitset* s, std::uint32_t i);
inline void ra_bitset_set(ra_bitset* s, std::uint32_t i) {
    if (i >= ra_bitset_capacity(s)) ra_bitset_ensure(s, i);
    reinterpret_cast<std::uint32_t*>(s->words->data)[i / 32] |= 1u << (i % 32);
}
inline void ra_bitset_reset(ra_bitset* s, std::uint32_t i) {
    if (i >= ra_bitset_capacity(s)) ra_bitset_ensure(s, i);
    reinterpret_cast<std::uint32_t*>(s->words->data)[i / 32] &= ~(1u << (i % 32));
}
void ra_bitset_set_to(ra_bitset* s, std::uint32_t i, int flag);
inline int ra_bitset_test(const ra_bitset* s, std::uint32_t i) {
    if (i >= ra_bitset_capacity(s)) return 0;
    return (reinterpret_cast<const std::uint32_t*>(s->words->data)[i / 32] >> (i % 32)) & 1;
}
int ra_bitset_is_empty(const ra_bitset* s);
int ra_bitset_population(const ra_bitset* s);
void ra_bitset_and(ra_bitset* s, const ra_bitset* other);
void ra_bitset_or(ra_bitset* s, const ra_bitset* other);
void ra_bitset_xor(ra_bitset* s, const ra_bitset* other);
void ra_bitset_and_not(ra_bitset* s, const ra_bitset* other);
// and_not over the words both sets have.
void ra_bitset_and_not_common(ra_bitset* s, const ra_bitset* other);
void ra_bitset_complement(ra_bitset* s);
void ra_bitset_clear(ra_bitset* s);
int ra_bitset_equals(const RaObject* s, const RaObject* other);

// ---- variable sets ------------------------------------------------------------------
// Where variable numbers lead to variables: the procedure's variable table.
// Answers the variable object of a number, or null.
struct RaVariableTable {
    void* owner = nullptr;
    RaObject* (*lookup)(void* owner, int number) = nullptr;
    int (*number_of)(const RaObject* variable) = nullptr;
    int (*count)(void* owner) = nullptr;
    void (*print)(std::FILE* stream, const RaObject* variable) = nullptr;
};
struct rvarset : ra_bitset {
    RaContext* second_context;
    const RaVariableTable* table;
};
rvarset* rvarset_new(RaContext* context, std::uint32_t bits, const RaVariableTable* table);
rvarset* rvarset_new2(RaContext* context, RaContext* second, std::uint32_t bits, const RaVariableTable* table);
inline void rvarset_add(rvarset* s, const RaObject* variable) {
    ra_bitset_set(s, static_cast<std::uint32_t>(s->table->number_of(variable)));
}
inline void rvarset_remove(rvarset* s, const RaObject* variable) {
    ra_bitset_reset(s, static_cast<std::uint32_t>(s->table->number_of(variable)));
}
inline int rvarset_contains(const rvarset* s, const RaObject* variable) {
    return ra_bitset_test(s, static_cast<std::uint32_t>(s->table->number_of(variable)));
}
int rvarset_contains_any(const rvarset* s, const ra_vector* variables);
void rvarset_add_all(rvarset* s, const ra_vector* variables);
void rvarset_remove_all(rvarset* s, const ra_vector* variables);
inline void rvarset_union(rvarset* s, const rvarset* other) { ra_bitset_or(s, other); }
inline int rvarset_is_empty(const rvarset* s) { return ra_bitset_is_empty(s); }
inline int rvarset_count(const rvarset* s) { return ra_bitset_population(s); }
inline void rvarset_clear(rvarset* s) { ra_bitset_clear(s); }
int rvarset_equals(const RaObject* s, const RaObject* other);  // a subset test
struct rvarset_enumeration;
rvarset_enumeration* rvarset_enumerate(rvarset* s);
// Calls f on each variable of the numbers whose word w is word(w), for w
// below words and numbers below the table's count, in ascending number:
// what an enumeration of a set of those words gives.
// ra_each_variable_while stops at the first variable f answers false for,
// and answers false then.
template <class Word, class F>
bool ra_each_variable_while(const RaVariableTable* table, std::uint32_t words, Word word, F f) {
    const int limit = table->count(table->owner);
    if (limit <= 0) return true;
    const auto end = static_cast<std::uint32_t>(limit);
    for (std::uint32_t w = 0; w < words && w * 32 < end; ++w)
        for (std::uint32_t bits = word(w); bits; bits &= bits - 1) {
            const std::uint32_t i = w * 32 + static_cast<std::uint32_t>(__builtin_ctz(bits));
            if (i >= end) return true;
            if (RaObject* o = table->lookup(table->owner, static_cast<int>(i)))
                if (!f(o)) return false;
        }
    return true;
}
template <class Word, class F>
void ra_each_variable(const RaVariableTable* table, std::uint32_t words, Word word, F f) {
    ra_each_variable_while(table, words, word, [&](RaObject* o) {
        f(o);
        return true;
    });
}
// Each member of s, as its enumeration gives them; f must not change s.
template <class F>
void rvarset_each(const rvarset* s, F f) {
    ra_each_variable(s->table, ra_bitset_words(s), [s](std::uint32_t w) { return ra_bitset_word(s, w); },
                     [&](RaObject* o) { f(reinterpret_cast<rvar*>(o)); });
}
// Each member by the variable printer and a blank, or by its address.
void rvarset_print(const rvarset* s, std::FILE* stream);

// ---- object sets ------------------------------------------------------------------
inline constexpr std::uint32_t kRsetBuckets = 37;  // the buckets of a new set's table
struct rset : RaObject {
    ra_hashtable* table;
    RaContext* enumeration_context;
};
rset* rset_new(RaContext* context);
rset* rset_new2(RaContext* context, RaContext* enumeration_context);
inline void rset_add(rset* s, const RaObject* m) { ra_hashtable_put(s->table, m, reinterpret_cast<RaWord>(m)); }
inline void rset_remove(rset* s, const RaObject* m) { ra_hashtable_remove(s->table, m); }
inline int rset_contains(const rset* s, const RaObject* m) { return ra_hashtable_contains(s->table, m); }
inline void rset_clear(rset* s) { ra_hashtable_clear(s->table); }
inline int rset_is_empty(const rset* s) { return ra_hashtable_is_empty(s->table); }
inline std::uint32_t rset_count(const rset* s) { return ra_hashtable_count(s->table); }
void rset_retain(rset* s, const rset* other);
void rset_union(rset* s, const rset* other);
ra_vector_enumeration* rset_enumerate(rset* s);
int rset_equals(const RaObject* s, const RaObject* other);  // a subset test
void rset_print(const rset* s, std::FILE* stream);

// ---- enumerations -------------------------------------------------------------------
struct ra_vector_enumeration : RaObject {
    const ra_vector* vector;
    std::uint32_t index;
};
ra_vector_enumeration* ra_vector_enumerate(const ra_vector* v);
ra_vector_enumeration* ruses_new(RaContext* context, const ra_vector* v);

struct rstatements : RaObject {
    const ra_vector* vector;
    int first;
    int current;
    int last;
    int step;
};
rstatements* rstatements_new(RaContext* context);
// Over [first, last] of a vector, forward (current = first, step +1) or backward.
void rstatements_start(rstatements* e, const ra_vector* v, int first, int last, bool forward);
RaWord rstatements_get(const rstatements* e, int i);
int rstatements_count(const rstatements* e);

struct rvarset_enumeration : RaObject {
    const rvarset* set;
    std::uint32_t index;
};

}  // namespace rzq::back::ra::newra
