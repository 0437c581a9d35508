// The allocator's containers.
#include "back/ra/newra/containers.h"

#include <algorithm>
#include <cstring>

namespace rzq::back::ra::newra {

namespace {

// Lock and unlock around an operation of a synchronized container.
class Locked {
public:
    explicit Locked(RaObject* o) : o_(o) { ra_lock(o_); }
    ~Locked() { ra_unlock(o_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    RaObject* o_;
};

template <class T>
int compare_elements(const ra_array* a, std::uint32_t i, const ra_array* b, std::uint32_t j) {
    T x = ra_array_elements<T>(a)[i];
    T y = ra_array_elements<T>(b)[j];
    return x < y ? -1 : y < x ? 1 : 0;
}

int compare_at(const ra_array* a, std::uint32_t i, const ra_array* b, std::uint32_t j) {
    switch (a->kind) {
    case RaArrayKind::kWord: return compare_elements<RaWord>(a, i, b, j);
    case RaArrayKind::kByte: return compare_elements<std::int8_t>(a, i, b, j);
    case RaArrayKind::kUShort: return compare_elements<std::uint16_t>(a, i, b, j);
    case RaArrayKind::kShort: return compare_elements<std::int16_t>(a, i, b, j);
    case RaArrayKind::kInt: return compare_elements<std::int32_t>(a, i, b, j);
    case RaArrayKind::kLong: return compare_elements<std::int64_t>(a, i, b, j);
    case RaArrayKind::kFloat: return compare_elements<float>(a, i, b, j);
    case RaArrayKind::kDouble: return compare_elements<double>(a, i, b, j);
    }
    return 0;
}

bool is_zero_value(RaArrayKind kind, const void* value) {
    if (kind == RaArrayKind::kFloat) {
        float f;
        std::memcpy(&f, value, sizeof f);
        return f == 0.0f;
    }
    if (kind == RaArrayKind::kDouble) {
        double d;
        std::memcpy(&d, value, sizeof d);
        return d == 0.0;
    }
    const auto* b = static_cast<const unsigned char*>(value);
    for (std::uint32_t i = 0; i < ra_array_width(kind); ++i)
        if (b[i]) return false;
    return true;
}

RaWord* words_of(const ra_array* a) { return ra_array_elements<RaWord>(a); }

// A new backing word array of the given length, the old elements copied.
void replace_array(ra_array*& array, RaContext* context, std::uint32_t length, std::uint32_t keep) {
    ra_array* fresh = ra_array_new(context, RaArrayKind::kWord, length);
    if (array) {
        ra_array_copy(array, 0, fresh, 0, keep);
        ra_array_delete(array);
    }
    array = fresh;
}

ra_hashnode** bucket_heads(const ra_array* buckets) { return ra_array_elements<ra_hashnode*>(buckets); }

int object_key_equal(RaWord key, RaWord node_key) {
    // Every class's equality holds of an object and itself.
    return key == node_key || ra_equals(reinterpret_cast<const RaObject*>(key), reinterpret_cast<const RaObject*>(node_key));
}

}  // namespace

// ---- typed raw arrays ----------------------------------------------------------

std::uint32_t ra_array_width(RaArrayKind kind) {
    switch (kind) {
    case RaArrayKind::kWord: return sizeof(RaWord);
    case RaArrayKind::kByte: return 1;
    case RaArrayKind::kUShort:
    case RaArrayKind::kShort: return 2;
    case RaArrayKind::kInt:
    case RaArrayKind::kFloat: return 4;
    case RaArrayKind::kLong:
    case RaArrayKind::kDouble: return 8;
    }
    return 1;
}

ra_array* ra_array_new(RaContext* context, RaArrayKind kind, std::uint32_t length) {
    auto* a = static_cast<ra_array*>(ra_alloc(context, sizeof(ra_array)));
    a->owner = context;
    a->kind = kind;
    a->width = ra_array_width(kind);
    a->length = length;
    a->data = static_cast<unsigned char*>(ra_alloc(context, std::size_t{length} * a->width));
    return a;
}

ra_array* ra_array_new_from(RaContext* context, RaArrayKind kind, std::uint32_t length, const void* bytes) {
    ra_array* a = ra_array_new(context, kind, length);
    if (length) std::memcpy(a->data, bytes, std::size_t{length} * a->width);
    return a;
}

void ra_array_delete(ra_array* a) {
    if (!a) return;
    ra_free(a->owner, a->data);
    ra_free(a->owner, a);
}

void ra_array_fill_bytes(ra_array* a, const void* value, std::uint32_t start, std::uint32_t end) {
    if (end > a->length) end = a->length;
    if (end < start) return;
    if (is_zero_value(a->kind, value)) {
        std::memset(a->data + std::size_t{start} * a->width, 0, std::size_t{end - start} * a->width);
        return;
    }
    for (std::uint32_t i = start; i < end; ++i) std::memcpy(a->data + std::size_t{i} * a->width, value, a->width);
}

void ra_array_copy(const ra_array* from, std::uint32_t from_index, ra_array* to, std::uint32_t to_index,
                   std::uint32_t n) {
    if (n == 0) return;
    std::memmove(to->data + std::size_t{to_index} * to->width, from->data + std::size_t{from_index} * from->width,
                 std::size_t{n} * from->width);
}

int ra_array_compare(const ra_array* a, std::uint32_t a_index, const ra_array* b, std::uint32_t b_index,
                     std::uint32_t n) {
    std::uint32_t done = 0;
    for (; a_index < a->length && b_index < b->length && done < n; ++a_index, ++b_index, ++done)
        if (int c = compare_at(a, a_index, b, b_index)) return c;
    if (done == n) return 0;
    return a_index >= a->length ? -1 : 1;
}

ra_array* ra_array_clone(const ra_array* a) { return ra_array_new_from(a->owner, a->kind, a->length, a->data); }

// ---- vectors --------------------------------------------------------------------

ra_vector* ra_vector_new(RaContext* context, std::uint32_t capacity) {
    auto* v = ra_make<ra_vector>(context, ra_vector_class);
    v->array = ra_array_new(context, RaArrayKind::kWord, capacity);
    return v;
}

rvector* rvector_new(RaContext* context, std::uint32_t capacity) {
    auto* v = ra_make<rvector>(context, rvector_class);
    v->array = ra_array_new(context, RaArrayKind::kWord, capacity);
    return v;
}

RaWord ra_vector_first(const ra_vector* v) { return v->count ? ra_vector_get(v, 0) : 0; }
RaWord ra_vector_last(const ra_vector* v) { return v->count ? ra_vector_get(v, v->count - 1) : 0; }

void ra_vector_grow(ra_vector* v, std::uint32_t extra) {
    Locked guard(v);
    if (v->count + extra >= ra_vector_capacity(v)) replace_array(v->array, v->owner, 2 * v->count + extra + 31, v->count);
}

void ra_vector_set(ra_vector* v, std::uint32_t index, RaWord value) {
    Locked guard(v);
    if (index >= v->count) {
        ra_vector_grow(v, index - v->count + 1);
        v->count = index + 1;
    }
    words_of(v->array)[index] = value;
}

void ra_vector_append(ra_vector* v, RaWord value) {
    Locked guard(v);
    ra_vector_grow(v, 1);
    ra_vector_set(v, v->count, value);
}

void ra_vector_insert(ra_vector* v, std::uint32_t index, RaWord value) {
    Locked guard(v);
    if (index > v->count) return;
    ra_vector_grow(v, index < v->count ? 1 : index - v->count + 1);
    RaWord* w = words_of(v->array);
    std::memmove(w + index + 1, w + index, std::size_t{v->count - index} * sizeof(RaWord));
    ++v->count;
    w[index] = value;
}

void ra_vector_remove_at(ra_vector* v, std::uint32_t index) {
    Locked guard(v);
    if (v->count == 0 || index >= v->count) return;
    RaWord* w = words_of(v->array);
    std::memmove(w + index, w + index + 1, std::size_t{v->count - index - 1} * sizeof(RaWord));
    w[--v->count] = 0;
}

void ra_vector_remove(ra_vector* v, RaWord value) {
    Locked guard(v);
    for (std::uint32_t i = 0; i < v->count; ++i)
        if (ra_vector_get(v, i) == value) {
            ra_vector_remove_at(v, i);
            return;
        }
}

void ra_vector_clear(ra_vector* v) {
    Locked guard(v);
    v->count = 0;
}

int ra_vector_find(const ra_vector* v, const RaObject* value, std::uint32_t from) {
    for (std::uint32_t i = from; i < v->count; ++i) {
        const auto* e = ra_vector_at<const RaObject>(v, i);
        if (e && ra_equals(e, value)) return static_cast<int>(i);
    }
    return -1;
}

int ra_vector_contains(const ra_vector* v, const RaObject* value) { return ra_vector_find(v, value, 0) != -1; }

ra_vector_enumeration* ra_vector_enumerate(const ra_vector* v) {
    auto* e = ra_make<ra_vector_enumeration>(v->owner, ra_vector_enumeration_class);
    e->vector = v;
    return e;
}

ra_vector_enumeration* ruses_new(RaContext* context, const ra_vector* v) {
    auto* e = ra_make<ra_vector_enumeration>(context, ruses_class);
    e->vector = v;
    return e;
}

// ---- stack ------------------------------------------------------------------------

ra_stack* ra_stack_new(RaContext* context, std::uint32_t capacity) {
    auto* s = ra_make<ra_stack>(context, ra_stack_class);
    s->array = ra_array_new(context, RaArrayKind::kWord, capacity);
    return s;
}

void ra_stack_push(ra_stack* s, RaWord value) {
    Locked guard(s);
    // At least six words more, and twice the count once that is more.
    if (s->count + 1 >= ra_stack_capacity(s))
        replace_array(s->array, s->owner, std::max(s->count + 1 + 5, 2 * s->count), s->count);
    words_of(s->array)[s->count++] = value;
}

RaWord ra_stack_pop(ra_stack* s) {
    Locked guard(s);
    if (s->count == 0) return 0;
    return words_of(s->array)[--s->count];
}

RaWord ra_stack_top(const ra_stack* s) { return s->count ? ra_stack_get(s, s->count - 1) : 0; }
RaWord ra_stack_first(const ra_stack* s) { return s->count ? ra_stack_get(s, 0) : 0; }

// ---- hash tables --------------------------------------------------------------------

ra_hashtable* ra_hashtable_new(RaContext* context, std::uint32_t buckets) {
    auto* t = ra_make<ra_hashtable>(context, ra_hashtable_class);
    t->buckets = ra_array_new(context, RaArrayKind::kWord, buckets ? buckets : 1);
    return t;
}

namespace {

ra_hashnode** object_bucket(ra_hashtable* t, const RaObject* key) {
    return &bucket_heads(t->buckets)[ra_hash(key) % t->buckets->length];
}

// ---- the address index of a table

std::uint32_t index_home(const ra_array* index, RaWord key) {
    return static_cast<std::uint32_t>(((key >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & (index->length - 1);
}

// The word of the node of a key address, or the empty word where it would go.
ra_hashnode** index_place(const ra_array* index, RaWord key) {
    auto** words = ra_array_elements<ra_hashnode*>(index);
    std::uint32_t i = index_home(index, key);
    while (words[i] && words[i]->key != key) i = (i + 1) & (index->length - 1);
    return &words[i];
}

void index_insert(ra_array* index, ra_hashnode* n) { *index_place(index, n->key) = n; }

// Takes a key address out, moving later nodes of the probe run back into the gap.
void index_erase(ra_array* index, RaWord key) {
    auto** words = ra_array_elements<ra_hashnode*>(index);
    const std::uint32_t mask = index->length - 1;
    ra_hashnode** place = index_place(index, key);
    if (!*place) return;
    auto gap = static_cast<std::uint32_t>(place - words);
    for (std::uint32_t j = (gap + 1) & mask; words[j]; j = (j + 1) & mask) {
        const std::uint32_t home = index_home(index, words[j]->key);
        // A node stays when its home lies cyclically in (gap, j].
        const bool stays = gap < j ? home > gap && home <= j : home > gap || home <= j;
        if (stays) continue;
        words[gap] = words[j];
        gap = j;
    }
    words[gap] = nullptr;
}

// Makes the index anew when the table has outgrown its buckets or the index
// is half full.
void index_update(ra_hashtable* t) {
    if (t->index ? 2 * t->count <= t->index->length : t->count <= 2 * t->buckets->length) return;
    std::uint32_t length = 64;
    while (length < 4 * t->count) length *= 2;
    ra_array_delete(t->index);
    t->index = ra_array_new(t->owner, RaArrayKind::kWord, length);
    ra_hashnode** heads = bucket_heads(t->buckets);
    for (std::uint32_t b = 0; b < t->buckets->length; ++b)
        for (ra_hashnode* n = heads[b]; n; n = n->next) index_insert(t->index, n);
}

// The node of a key, or null.
ra_hashnode* find_node(ra_hashtable* t, const RaObject* key) {
    const auto k = reinterpret_cast<RaWord>(key);
    if (t->index && ra_equality_is_identity(key)) return *index_place(t->index, k);
    for (ra_hashnode* n = *object_bucket(t, key); n; n = n->next)
        if (object_key_equal(k, n->key)) return n;
    return nullptr;
}

}  // namespace

void ra_hashtable_put(ra_hashtable* t, const RaObject* key, RaWord value) {
    if (!key) return;
    Locked guard(t);
    const auto k = reinterpret_cast<RaWord>(key);
    if (ra_hashnode* n = find_node(t, key)) {
        if (t->index && n->key != k) index_erase(t->index, n->key);
        n->key = k;
        n->value = value;
        if (t->index) index_insert(t->index, n);
        return;
    }
    ra_hashnode** head = object_bucket(t, key);
    ra_hashnode* n = t->free_list;
    if (n)
        t->free_list = n->next;
    else
        n = ra_make<ra_hashnode>(t->owner, ra_hashnode_class);
    n->key = k;
    n->value = value;
    n->next = *head;
    *head = n;
    ++t->count;
    if (t->index) index_insert(t->index, n);
    index_update(t);
}

void ra_hashtable_remove(ra_hashtable* t, const RaObject* key) {
    if (!key) return;
    Locked guard(t);
    ra_hashnode* found = find_node(t, key);
    if (!found) return;
    for (ra_hashnode** link = object_bucket(t, key); *link; link = &(*link)->next)
        if (*link == found) {
            *link = found->next;
            break;
        }
    if (t->index) index_erase(t->index, found->key);
    found->next = t->free_list;
    t->free_list = found;
    --t->count;
}

RaWord ra_hashtable_get(ra_hashtable* t, const RaObject* key) {
    if (!key) return 0;
    Locked guard(t);
    ra_hashnode* n = find_node(t, key);
    return n ? n->value : 0;
}

int ra_hashtable_contains(ra_hashtable* t, const RaObject* key) { return ra_hashtable_get(t, key) != 0; }

void ra_hashtable_clear(ra_hashtable* t) {
    Locked guard(t);
    ra_hashnode** heads = bucket_heads(t->buckets);
    for (std::uint32_t b = 0; b < t->buckets->length; ++b) {
        while (ra_hashnode* n = heads[b]) {
            heads[b] = n->next;
            n->next = t->free_list;
            t->free_list = n;
        }
    }
    t->count = 0;
    ra_array_delete(t->index);
    t->index = nullptr;
}

namespace {

// The keys of a chained table, in bucket order and chain order.
ra_vector* chain_keys(const ra_array* buckets, RaContext* context, std::uint32_t capacity, bool count_first) {
    ra_hashnode** heads = bucket_heads(buckets);
    if (count_first) {
        capacity = 0;
        for (std::uint32_t b = 0; b < buckets->length; ++b)
            for (ra_hashnode* n = heads[b]; n; n = n->next) ++capacity;
    }
    ra_vector* keys = ra_vector_new(context, capacity);
    for (std::uint32_t b = 0; b < buckets->length; ++b)
        for (ra_hashnode* n = heads[b]; n; n = n->next) ra_vector_append(keys, n->key);
    return keys;
}

}  // namespace

ra_vector* ra_hashtable_keys(ra_hashtable* t, RaContext* context) {
    Locked guard(t);
    return chain_keys(t->buckets, context, 0, true);
}

ra_vector_enumeration* ra_hashtable_key_enumeration(ra_hashtable* t, RaContext* context) {
    return ra_vector_enumerate(ra_hashtable_keys(t, context));
}

ra_iihashtable* ra_iihashtable_new(RaContext* context, std::uint32_t buckets) {
    auto* t = ra_make<ra_iihashtable>(context, ra_iihashtable_class);
    t->buckets = ra_array_new(context, RaArrayKind::kWord, buckets ? buckets : 1);
    return t;
}

namespace {

ra_hashnode** integer_bucket(ra_iihashtable* t, std::uint32_t key) {
    return &bucket_heads(t->buckets)[key % t->buckets->length];
}

}  // namespace

void ra_iihashtable_put(ra_iihashtable* t, std::uint32_t key, RaWord value) {
    if (key == 0) return;
    Locked guard(t);
    ra_hashnode** head = integer_bucket(t, key);
    for (ra_hashnode* n = *head; n; n = n->next)
        if (n->key == key) {
            n->value = value;
            return;
        }
    auto* n = ra_make<ra_hashnode>(t->owner, ra_hashnode_class);
    n->key = key;
    n->value = value;
    n->next = *head;
    *head = n;
    ++t->count;
}

void ra_iihashtable_remove(ra_iihashtable* t, std::uint32_t key) {
    if (key == 0) return;
    Locked guard(t);
    for (ra_hashnode** link = integer_bucket(t, key); *link; link = &(*link)->next)
        if ((*link)->key == key) {
            *link = (*link)->next;
            --t->count;
            return;
        }
}

RaWord ra_iihashtable_get(ra_iihashtable* t, std::uint32_t key) {
    if (key == 0) return 0;
    Locked guard(t);
    for (ra_hashnode* n = *integer_bucket(t, key); n; n = n->next)
        if (n->key == key) return n->value;
    return 0;
}

int ra_iihashtable_contains(ra_iihashtable* t, std::uint32_t key) { return ra_iihashtable_get(t, key) != 0; }

void ra_iihashtable_clear(ra_iihashtable* t) {
    Locked guard(t);
    ra_array_fill<RaWord>(t->buckets, 0, 0, t->buckets->length);
    t->count = 0;
}

ra_vector* ra_iihashtable_keys(ra_iihashtable* t, RaContext* context) {
    Locked guard(t);
    return chain_keys(t->buckets, context, 32, false);
}

// ---- bit sets -------------------------------------------------------------------------

namespace {

std::uint32_t* bit_words(const ra_bitset* s) { return ra_array_elements<std::uint32_t>(s->words); }

}  // namespace

void ra_bitset_init(ra_bitset* s, RaContext* context, std::uint32_t bits) {
    s->words = ra_array_new(context, RaArrayKind::kInt, (bits + 31) / 32);
}

ra_bitset* ra_bitset_new(RaContext* context, std::uint32_t bits) {
    auto* s = ra_make<ra_bitset>(context, ra_bitset_class);
    ra_bitset_init(s, context, bits);
    return s;
}

void ra_bitset_ensure(ra_bitset* s, std::uint32_t i) {
    if (i < ra_bitset_capacity(s)) return;
    ra_array* fresh = ra_array_new(s->owner, RaArrayKind::kInt, i / 32 + 1);
    ra_array_copy(s->words, 0, fresh, 0, s->words->length);
    ra_array_delete(s->words);
    s->words = fresh;
}

void ra_bitset_set_to(ra_bitset* s, std::uint32_t i, int flag) {
    if (flag)
        ra_bitset_set(s, i);
    else
        ra_bitset_reset(s, i);
}

int ra_bitset_is_empty(const ra_bitset* s) {
    for (std::uint32_t w = 0; w < ra_bitset_words(s); ++w)
        if (bit_words(s)[w]) return 0;
    return 1;
}

int ra_bitset_population(const ra_bitset* s) {
    int n = 0;
    for (std::uint32_t w = 0; w < ra_bitset_words(s); ++w) n += __builtin_popcount(bit_words(s)[w]);
    return n;
}

void ra_bitset_and(ra_bitset* s, const ra_bitset* other) {
    for (std::uint32_t w = 0; w < ra_bitset_words(other); ++w) bit_words(s)[w] &= bit_words(other)[w];
}
void ra_bitset_or(ra_bitset* s, const ra_bitset* other) {
    for (std::uint32_t w = 0; w < ra_bitset_words(other); ++w) bit_words(s)[w] |= bit_words(other)[w];
}
void ra_bitset_xor(ra_bitset* s, const ra_bitset* other) {
    for (std::uint32_t w = 0; w < ra_bitset_words(other); ++w) bit_words(s)[w] ^= bit_words(other)[w];
}
void ra_bitset_and_not(ra_bitset* s, const ra_bitset* other) {
    for (std::uint32_t w = 0; w < ra_bitset_words(other); ++w) bit_words(s)[w] &= ~bit_words(other)[w];
}
void ra_bitset_and_not_common(ra_bitset* s, const ra_bitset* other) {
    const std::uint32_t n = std::min(ra_bitset_words(s), ra_bitset_words(other));
    for (std::uint32_t w = 0; w < n; ++w) bit_words(s)[w] &= ~bit_words(other)[w];
}
void ra_bitset_complement(ra_bitset* s) {
    for (std::uint32_t w = 0; w < ra_bitset_words(s); ++w) bit_words(s)[w] = ~bit_words(s)[w];
}
void ra_bitset_clear(ra_bitset* s) { ra_array_fill<std::int32_t>(s->words, 0, 0, s->words->length); }

int ra_bitset_equals(const RaObject* a, const RaObject* b) {
    const auto* s = static_cast<const ra_bitset*>(a);
    const auto* o = static_cast<const ra_bitset*>(b);
    const std::uint32_t ns = ra_bitset_words(s), no = ra_bitset_words(o);
    for (std::uint32_t w = 0; w < (ns > no ? ns : no); ++w) {
        std::uint32_t x = w < ns ? bit_words(s)[w] : 0;
        std::uint32_t y = w < no ? bit_words(o)[w] : 0;
        if (x != y) return 0;
    }
    return 1;
}

// ---- variable sets ------------------------------------------------------------------------

rvarset* rvarset_new2(RaContext* context, RaContext* second, std::uint32_t bits, const RaVariableTable* table) {
    auto* s = ra_make<rvarset>(context, rvarset_class);
    ra_bitset_init(s, context, bits);
    s->second_context = second;
    s->table = table;
    return s;
}

rvarset* rvarset_new(RaContext* context, std::uint32_t bits, const RaVariableTable* table) {
    return rvarset_new2(context, nullptr, bits, table);
}


int rvarset_contains_any(const rvarset* s, const ra_vector* variables) {
    for (std::uint32_t i = 0; i < variables->count; ++i)
        if (rvarset_contains(s, ra_vector_at<const RaObject>(variables, i))) return 1;
    return 0;
}

void rvarset_add_all(rvarset* s, const ra_vector* variables) {
    for (std::uint32_t i = 0; i < variables->count; ++i) rvarset_add(s, ra_vector_at<const RaObject>(variables, i));
}

void rvarset_remove_all(rvarset* s, const ra_vector* variables) {
    for (std::uint32_t i = 0; i < variables->count; ++i)
        rvarset_remove(s, ra_vector_at<const RaObject>(variables, i));
}

int rvarset_equals(const RaObject* a, const RaObject* b) {
    const auto* s = static_cast<const rvarset*>(a);
    const auto* o = static_cast<const rvarset*>(b);
    for (std::uint32_t w = 0; w < ra_bitset_words(s); ++w) {
        std::uint32_t mine = bit_words(s)[w];
        std::uint32_t theirs = w < ra_bitset_words(o) ? bit_words(o)[w] : 0;
        if (mine & ~theirs) return 0;
    }
    return 1;
}

rvarset_enumeration* rvarset_enumerate(rvarset* s) {
    auto* e = ra_make<rvarset_enumeration>(s->owner, rvarset_enumeration_class);
    e->set = s;
    return e;
}

void rvarset_print(const rvarset* s, std::FILE* stream) {
    for (std::uint32_t i = 0; i < ra_bitset_capacity(s); ++i) {
        if (!ra_bitset_test(s, i)) continue;
        const RaObject* v = s->table->lookup(s->table->owner, static_cast<int>(i));
        if (!v) continue;
        if (s->table->print) {
            s->table->print(stream, v);
            std::fputc(' ', stream);
        } else {
            std::fprintf(stream, "%lx ", static_cast<unsigned long>(reinterpret_cast<RaWord>(v)));
        }
    }
}

// ---- object sets ----------------------------------------------------------------------------

rset* rset_new2(RaContext* context, RaContext* enumeration_context) {
    auto* s = ra_make<rset>(context, rset_class);
    s->table = ra_hashtable_new(context, kRsetBuckets);
    s->enumeration_context = enumeration_context;
    return s;
}

rset* rset_new(RaContext* context) { return rset_new2(context, context); }

void rset_retain(rset* s, const rset* other) {
    ra_vector* members = ra_hashtable_keys(s->table, s->enumeration_context);
    for (std::uint32_t i = 0; i < members->count; ++i) {
        const auto* m = ra_vector_at<const RaObject>(members, i);
        if (!rset_contains(other, m)) rset_remove(s, m);
    }
}

void rset_union(rset* s, const rset* other) {
    ra_vector* members = ra_hashtable_keys(other->table, s->enumeration_context);
    for (std::uint32_t i = 0; i < members->count; ++i) rset_add(s, ra_vector_at<const RaObject>(members, i));
}

ra_vector_enumeration* rset_enumerate(rset* s) {
    return ra_hashtable_key_enumeration(s->table, s->enumeration_context);
}

int rset_equals(const RaObject* a, const RaObject* b) {
    const auto* s = static_cast<const rset*>(a);
    const auto* o = static_cast<const rset*>(b);
    ra_vector* members = ra_hashtable_keys(s->table, s->enumeration_context);
    for (std::uint32_t i = 0; i < members->count; ++i)
        if (!rset_contains(o, ra_vector_at<const RaObject>(members, i))) return 0;
    return 1;
}

void rset_print(const rset* s, std::FILE* stream) {
    ra_vector* members = ra_hashtable_keys(s->table, s->enumeration_context);
    for (std::uint32_t i = 0; i < members->count; ++i)
        std::fprintf(stream, "%lx ", static_cast<unsigned long>(ra_vector_get(members, i)));
}

// ---- statement ranges --------------------------------------------------------------------------

rstatements* rstatements_new(RaContext* context) {
    auto* e = ra_make<rstatements>(context, rstatements_class);
    e->first = -1;
    e->last = -1;
    e->step = 1;
    return e;
}

void rstatements_start(rstatements* e, const ra_vector* v, int first, int last, bool forward) {
    e->vector = v;
    e->first = first;
    e->last = last;
    e->current = forward ? first : last;
    e->step = forward ? 1 : -1;
}

RaWord rstatements_get(const rstatements* e, int i) {
    return ra_vector_get(e->vector, static_cast<std::uint32_t>(e->first + i));
}

int rstatements_count(const rstatements* e) { return e->last < e->first ? 0 : e->last - e->first + 1; }

}  // namespace rzq::back::ra::newra
