#include "back/ra/newra/containers.h"

#include <gtest/gtest.h>

#include "back/ra/newra/rcfg.h"

#include <cstdio>
#include <string>
#include <vector>

namespace rzq::back::ra::newra {
namespace {

class RaContainers : public ::testing::Test {
protected:
    void TearDown() override { ra_context_delete(c); }
    RaContext* c = ra_context_new();
};

RaObject* object(RaContext* c) { return ra_make<RaObject>(c, rinteger_class); }

TEST_F(RaContainers, VectorGrowsWhenCountPlusExtraReachesCapacity) {
    const struct {
        std::uint32_t capacity, held, expected;
    } cases[] = {{0, 0, 32}, {32, 31, 94}, {32, 30, 32}, {4, 3, 38}};
    for (const auto& k : cases) {
        ra_vector* v = ra_vector_new(c, k.capacity);
        for (std::uint32_t i = 0; i < k.held; ++i) ra_vector_append(v, i + 1);
        ASSERT_EQ(ra_vector_capacity(v), k.capacity);
        ra_vector_append(v, 999);
        EXPECT_EQ(ra_vector_capacity(v), k.expected) << k.capacity << " " << k.held;
        EXPECT_EQ(ra_vector_size(v), k.held + 1);
        for (std::uint32_t i = 0; i < k.held; ++i) EXPECT_EQ(ra_vector_get(v, i), i + 1);
        EXPECT_EQ(ra_vector_last(v), 999u);
    }
}

TEST_F(RaContainers, VectorEditing) {
    ra_vector* v = ra_vector_new(c, 2);
    EXPECT_EQ(ra_vector_first(v), 0u);
    EXPECT_EQ(ra_vector_last(v), 0u);
    ra_vector_set(v, 3, 40);  // beyond the count: the count becomes 4
    EXPECT_EQ(ra_vector_size(v), 4u);
    EXPECT_EQ(ra_vector_get(v, 0), 0u);
    ra_vector_insert(v, 0, 10);
    ra_vector_insert(v, 5, 50);
    ra_vector_insert(v, 9, 90);  // beyond the count: ignored
    std::vector<RaWord> got;
    for (std::uint32_t i = 0; i < ra_vector_size(v); ++i) got.push_back(ra_vector_get(v, i));
    EXPECT_EQ(got, (std::vector<RaWord>{10, 0, 0, 0, 40, 50}));
    ra_vector_remove(v, 40);
    ra_vector_remove(v, 12345);  // absent: nothing
    ra_vector_remove_at(v, 0);
    EXPECT_EQ(ra_vector_size(v), 4u);
    EXPECT_EQ(ra_vector_last(v), 50u);
    EXPECT_EQ(ra_array_elements<RaWord>(v->array)[4], 0u);  // the freed place is cleared
    ra_vector_clear(v);
    EXPECT_EQ(ra_vector_size(v), 0u);
    ra_vector_remove_at(v, 0);  // empty: nothing
}

TEST_F(RaContainers, VectorFindUsesEqualsAndSkipsNull) {
    ra_vector* v = ra_vector_new(c, 0);
    RaObject* a = object(c);
    RaObject* b = object(c);
    ra_vector_append(v, 0);
    ra_vector_append_object(v, a);
    ra_vector_append_object(v, b);
    ra_vector_append_object(v, a);
    EXPECT_EQ(ra_vector_find(v, a, 0), 1);
    EXPECT_EQ(ra_vector_find(v, a, 2), 3);
    EXPECT_EQ(ra_vector_find(v, b, 3), -1);
    EXPECT_EQ(ra_vector_contains(v, b), 1);
    EXPECT_EQ(ra_vector_contains(v, object(c)), 0);
}

TEST_F(RaContainers, RvectorCloneHasExactlyCountPlaces) {
    rvector* v = rvector_new(c, 10);
    for (RaWord w : {7, 8, 9}) ra_vector_append(v, w);
    auto* copy = static_cast<rvector*>(ra_clone(v));
    EXPECT_EQ(copy->cls, &rvector_class);
    EXPECT_EQ(ra_vector_capacity(copy), 3u);
    EXPECT_EQ(ra_vector_size(copy), 3u);
    EXPECT_EQ(ra_vector_get(copy, 2), 9u);
    ra_destroy(copy);  // does nothing
    EXPECT_EQ(ra_vector_get(copy, 0), 7u);
}

TEST_F(RaContainers, VectorEnumerationWalksInOrder) {
    ra_vector* v = ra_vector_new(c, 0);
    for (RaWord w : {3, 1, 2}) ra_vector_append(v, w);
    std::vector<RaWord> got;
    for (RaObject* e = ra_vector_enumerate(v); ra_has_more(e);) got.push_back(ra_next(e));
    EXPECT_EQ(got, (std::vector<RaWord>{3, 1, 2}));
    RaObject* u = ruses_new(c, v);
    EXPECT_EQ(ra_instance_of(u, "ra_vector_enumeration"), 1);
    EXPECT_EQ(ra_next(u), 3u);
}

TEST_F(RaContainers, StackGrowth) {
    const struct {
        std::uint32_t capacity, held, expected;
    } cases[] = {{3, 2, 8}, {0, 0, 6}, {8, 6, 8}, {100, 99, 198}};
    for (const auto& k : cases) {
        ra_stack* s = ra_stack_new(c, k.capacity);
        for (std::uint32_t i = 0; i < k.held; ++i) ra_stack_push(s, i + 1);
        ra_stack_push(s, 100);
        EXPECT_EQ(ra_stack_capacity(s), k.expected) << k.capacity << " " << k.held;
        EXPECT_EQ(ra_stack_top(s), 100u);
        EXPECT_EQ(ra_stack_first(s), k.held ? 1u : 100u);
    }
    ra_stack* s = ra_stack_new(c, 1);
    EXPECT_EQ(ra_stack_pop(s), 0u);
    EXPECT_EQ(ra_stack_top(s), 0u);
    EXPECT_EQ(ra_stack_first(s), 0u);
    ra_stack_push(s, 5);
    ra_stack_push(s, 6);
    EXPECT_EQ(ra_stack_pop(s), 6u);
    EXPECT_EQ(ra_stack_pop(s), 5u);
    EXPECT_EQ(ra_stack_size(s), 0u);
}

TEST_F(RaContainers, HashtableReplacesAndRecyclesNodes) {
    ra_hashtable* t = ra_hashtable_new(c, 123);
    RaObject* k = object(c);
    ra_hashtable_put(t, k, 1);
    ra_hashtable_put(t, k, 2);
    EXPECT_EQ(ra_hashtable_count(t), 1u);
    EXPECT_EQ(ra_hashtable_get(t, k), 2u);
    ra_hashtable_remove(t, k);
    EXPECT_EQ(ra_hashtable_count(t), 0u);
    ra_hashnode* freed = t->free_list;
    ASSERT_NE(freed, nullptr);
    RaObject* k2 = object(c);
    ra_hashtable_put(t, k2, 3);
    EXPECT_EQ(t->free_list, nullptr);
    EXPECT_EQ(freed->key, reinterpret_cast<RaWord>(k2));  // the node came back
    ra_hashtable_put(t, nullptr, 4);  // null keys are ignored
    EXPECT_EQ(ra_hashtable_count(t), 1u);
    EXPECT_EQ(ra_hashtable_get(t, nullptr), 0u);
    ra_hashtable_put(t, k, 0);  // a null value reads as absent
    EXPECT_EQ(ra_hashtable_count(t), 2u);
    EXPECT_EQ(ra_hashtable_contains(t, k), 0);
    ra_hashtable_clear(t);
    EXPECT_EQ(ra_hashtable_is_empty(t), 1);
    EXPECT_EQ(ra_hashtable_get(t, k2), 0u);
}

TEST_F(RaContainers, HashtableIsAnIdentityTableWithKeysInBucketOrder) {
    ra_hashtable* t = ra_hashtable_new(c, 1);  // one bucket: chain order, newest first
    RaObject* a = object(c);
    RaObject* b = object(c);  // equal contents, a different key
    ra_hashtable_put(t, a, 10);
    ra_hashtable_put(t, b, 20);
    EXPECT_EQ(ra_hashtable_count(t), 2u);
    ra_vector* keys = ra_hashtable_keys(t, c);
    ASSERT_EQ(ra_vector_size(keys), 2u);
    EXPECT_EQ(ra_vector_get(keys, 0), reinterpret_cast<RaWord>(b));
    EXPECT_EQ(ra_vector_get(keys, 1), reinterpret_cast<RaWord>(a));
    auto* copy = static_cast<ra_hashtable*>(ra_clone(t));
    EXPECT_EQ(copy->buckets->length, 128u);
    EXPECT_EQ(ra_hashtable_get(copy, a), 10u);
    EXPECT_EQ(ra_hashtable_get(copy, b), 20u);
}

// Past twice its buckets a table finds keys through its address index; the
// chains, their order and the recycled nodes stay as a table without one
// keeps them (each chain: the latest put first).
TEST_F(RaContainers, HashtableIndexAgreesWithChainsThroughPutsRemovalsAndClears) {
    ra_hashtable* t = ra_hashtable_new(c, 3);
    std::vector<RaObject*> keys;
    for (int i = 0; i < 400; ++i) keys.push_back(object(c));
    std::vector<std::vector<std::pair<RaObject*, RaWord>>> model(3);
    auto chain = [&](RaObject* k) -> auto& { return model[ra_hash(k) % 3]; };
    auto model_get = [&](RaObject* k) -> RaWord {
        for (auto& [key, value] : chain(k))
            if (key == k) return value;
        return 0;
    };
    std::uint32_t state = 12345, expected_count = 0;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 8) % 1000; };
    for (int step = 0; step < 6000; ++step) {
        RaObject* k = keys[next() % keys.size()];
        auto& ch = chain(k);
        const std::uint32_t op = next() % 10;
        if (step == 3000) {
            for (auto& each : model) each.clear();
            expected_count = 0;
            ra_hashtable_clear(t);
            EXPECT_EQ(t->index, nullptr);
        } else if (op < 6) {
            const RaWord value = next() + 1;
            bool found = false;
            for (auto& [key, v] : ch)
                if (key == k) v = value, found = true;
            if (!found) ch.insert(ch.begin(), {k, value}), ++expected_count;
            ra_hashtable_put(t, k, value);
        } else {
            for (auto it = ch.begin(); it != ch.end(); ++it)
                if (it->first == k) {
                    ch.erase(it);
                    --expected_count;
                    break;
                }
            ra_hashtable_remove(t, k);
        }
        ASSERT_EQ(ra_hashtable_count(t), expected_count) << step;
        ASSERT_EQ(ra_hashtable_get(t, k), model_get(k)) << step;
        if (step % 500 == 0 || step == 2999) {
            std::vector<RaWord> want;
            for (auto& c : model)
                for (auto& [key, value] : c) want.push_back(reinterpret_cast<RaWord>(key));
            ra_vector* got = ra_hashtable_keys(t, c);
            ASSERT_EQ(ra_vector_size(got), want.size()) << step;
            for (std::uint32_t i = 0; i < want.size(); ++i) ASSERT_EQ(ra_vector_get(got, i), want[i]) << step;
            for (RaObject* key : keys) ASSERT_EQ(ra_hashtable_get(t, key), model_get(key)) << step;
        }
    }
    EXPECT_NE(t->index, nullptr);
}

// A key of a class with an equality of its own is found through its chain
// when the table has an index, and an equal key takes the node's place.
TEST_F(RaContainers, HashtableIndexLeavesEqualityOfContentsToChains) {
    ra_hashtable* t = ra_hashtable_new(c, 1);
    for (int i = 0; i < 10; ++i) ra_hashtable_put(t, object(c), 1);
    ASSERT_NE(t->index, nullptr);
    rlocation* a = rlocation_new(c, location_kind::kRegister, 3);
    rlocation* b = rlocation_new(c, location_kind::kRegister, 3);
    ra_hashtable_put(t, a, 7);
    EXPECT_EQ(ra_hashtable_get(t, b), 7u);
    ra_hashtable_put(t, b, 8);
    EXPECT_EQ(ra_hashtable_count(t), 11u);
    EXPECT_EQ(ra_hashtable_get(t, a), 8u);
    EXPECT_EQ(ra_vector_get(ra_hashtable_keys(t, c), 0), reinterpret_cast<RaWord>(b));
    ra_hashtable_remove(t, a);
    EXPECT_EQ(ra_hashtable_count(t), 10u);
    EXPECT_EQ(ra_hashtable_get(t, b), 0u);
}

TEST_F(RaContainers, IntegerTableIgnoresKeyZeroAndChains) {
    ra_iihashtable* t = ra_iihashtable_new(c, 8);
    ra_iihashtable_put(t, 0, 5);
    EXPECT_EQ(ra_iihashtable_count(t), 0u);
    EXPECT_EQ(ra_iihashtable_get(t, 0), 0u);
    ra_iihashtable_put(t, 3, 30);
    ra_iihashtable_put(t, 11, 110);  // the same bucket as 3
    ra_iihashtable_put(t, 3, 31);
    EXPECT_EQ(ra_iihashtable_count(t), 2u);
    EXPECT_EQ(ra_iihashtable_get(t, 3), 31u);
    EXPECT_EQ(ra_iihashtable_get(t, 11), 110u);
    ra_vector* keys = ra_iihashtable_keys(t, c);
    EXPECT_EQ(ra_vector_capacity(keys), 32u);
    EXPECT_EQ(ra_vector_get(keys, 0), 11u);
    auto* copy = static_cast<ra_iihashtable*>(ra_clone(t));
    EXPECT_EQ(ra_iihashtable_get(copy, 11), 110u);
    ra_iihashtable_remove(t, 3);
    ra_iihashtable_remove(t, 0);
    EXPECT_EQ(ra_iihashtable_count(t), 1u);
    EXPECT_EQ(ra_iihashtable_contains(t, 3), 0);
    ra_iihashtable_clear(t);
    EXPECT_EQ(ra_iihashtable_get(t, 11), 0u);
}

TEST_F(RaContainers, BitsetGrowthAndTests) {
    ra_bitset* s = ra_bitset_new(c, 32);
    EXPECT_EQ(ra_bitset_words(s), 1u);
    ra_bitset_set(s, 5);
    ra_bitset_set(s, 32);
    EXPECT_EQ(ra_bitset_words(s), 2u);
    EXPECT_EQ(ra_bitset_test(s, 5), 1);
    EXPECT_EQ(ra_bitset_test(s, 32), 1);
    EXPECT_EQ(ra_bitset_test(s, 64), 0);
    EXPECT_EQ(ra_bitset_words(s), 2u);  // testing does not grow
    EXPECT_EQ(ra_array_elements<std::uint32_t>(s->words)[0], 1u << 5);
    EXPECT_EQ(ra_bitset_population(s), 2);
    ra_bitset_set_to(s, 5, 0);
    EXPECT_EQ(ra_bitset_test(s, 5), 0);
    ra_bitset_reset(s, 32);
    EXPECT_EQ(ra_bitset_is_empty(s), 1);
}

TEST_F(RaContainers, BitsetEqualityAcrossSizesAndOperations) {
    ra_bitset* small = ra_bitset_new(c, 32);
    ra_bitset* big = ra_bitset_new(c, 96);
    ra_bitset_set(small, 3);
    ra_bitset_set(big, 3);
    EXPECT_EQ(ra_equals(small, big), 1);
    EXPECT_EQ(ra_equals(big, small), 1);
    ra_bitset_set(big, 70);
    EXPECT_EQ(ra_equals(small, big), 0);
    ra_bitset* x = ra_bitset_new(c, 64);
    ra_bitset* y = ra_bitset_new(c, 64);
    for (int i : {1, 2, 40}) ra_bitset_set(x, static_cast<std::uint32_t>(i));
    for (int i : {2, 3, 40}) ra_bitset_set(y, static_cast<std::uint32_t>(i));
    const struct {
        void (*op)(ra_bitset*, const ra_bitset*);
        std::vector<int> expected;
    } cases[] = {{ra_bitset_and, {2, 40}},
                 {ra_bitset_or, {1, 2, 3, 40}},
                 {ra_bitset_xor, {1, 3}},
                 {ra_bitset_and_not, {1}}};
    for (const auto& k : cases) {
        ra_bitset* r = ra_bitset_new(c, 64);
        ra_bitset_or(r, x);
        k.op(r, y);
        std::vector<int> got;
        for (std::uint32_t i = 0; i < 64; ++i)
            if (ra_bitset_test(r, i)) got.push_back(static_cast<int>(i));
        EXPECT_EQ(got, k.expected);
    }
    ra_bitset_complement(x);
    EXPECT_EQ(ra_bitset_population(x), 61);
    ra_bitset_clear(x);
    EXPECT_EQ(ra_bitset_is_empty(x), 1);
}

// A variable table of numbered objects; number 4 and those listed absent have none.
struct FakeVariable : RaObject {
    int number;
};
struct FakeTable {
    std::vector<FakeVariable*> vars;
    RaVariableTable table{this, lookup, number_of, count, nullptr};
    static RaObject* lookup(void* owner, int n) {
        auto* t = static_cast<FakeTable*>(owner);
        return n < 0 || n == 4 || n >= static_cast<int>(t->vars.size()) ? nullptr : t->vars[static_cast<std::size_t>(n)];
    }
    static int number_of(const RaObject* v) { return static_cast<const FakeVariable*>(v)->number; }
    static int count(void* owner) { return static_cast<int>(static_cast<FakeTable*>(owner)->vars.size()); }
};

TEST_F(RaContainers, VarsetEnumerationSkipsMissingVariablesAndTheCountLimit) {
    FakeTable vt;
    for (int i = 0; i < 10; ++i) {
        auto* v = ra_make<FakeVariable>(c, rinteger_class);
        v->number = i;
        vt.vars.push_back(i == 7 ? nullptr : v);
    }
    rvarset* s = rvarset_new(c, 10, &vt.table);
    for (std::uint32_t bit : {1u, 4u, 7u, 9u, 12u}) ra_bitset_set(s, bit);
    std::vector<int> got;
    for (RaObject* e = rvarset_enumerate(s); ra_has_more(e);)
        got.push_back(reinterpret_cast<FakeVariable*>(ra_next(e))->number);
    EXPECT_EQ(got, (std::vector<int>{1, 9}));
    rvarset* t = static_cast<rvarset*>(ra_clone(s));
    EXPECT_EQ(t->table, &vt.table);
    EXPECT_EQ(ra_bitset_test(t, 12), 1);
    // equals is a subset test
    rvarset* sub = rvarset_new(c, 10, &vt.table);
    rvarset_add(sub, vt.vars[1]);
    EXPECT_EQ(ra_equals(sub, s), 1);
    EXPECT_EQ(ra_equals(s, sub), 0);
    ra_vector* list = ra_vector_new(c, 0);
    ra_vector_append_object(list, vt.vars[2]);
    ra_vector_append_object(list, vt.vars[3]);
    EXPECT_EQ(rvarset_contains_any(sub, list), 0);
    rvarset_add_all(sub, list);
    EXPECT_EQ(rvarset_count(sub), 3);
    rvarset_remove_all(sub, list);
    EXPECT_EQ(rvarset_count(sub), 1);
    EXPECT_EQ(rvarset_contains(sub, vt.vars[1]), 1);
}

// Sparse members over several words: empty words are passed over, and
// the enumeration stops at the table's count.
TEST_F(RaContainers, VarsetEnumerationAcrossWords) {
    FakeTable vt;
    for (int i = 0; i < 100; ++i) {
        auto* v = ra_make<FakeVariable>(c, rinteger_class);
        v->number = i;
        vt.vars.push_back(i == 63 ? nullptr : v);
    }
    rvarset* s = rvarset_new(c, 130, &vt.table);
    for (std::uint32_t bit : {0u, 4u, 31u, 32u, 63u, 64u, 96u, 99u, 100u, 129u}) ra_bitset_set(s, bit);
    std::vector<int> got;
    for (RaObject* e = rvarset_enumerate(s); ra_has_more(e);)
        got.push_back(reinterpret_cast<FakeVariable*>(ra_next(e))->number);
    EXPECT_EQ(got, (std::vector<int>{0, 31, 32, 64, 96, 99}));
    got.clear();
    for (RaObject* e = rvarset_enumerate(rvarset_new(c, 130, &vt.table)); ra_has_more(e);) got.push_back(0);
    EXPECT_TRUE(got.empty());
}

TEST_F(RaContainers, AndNotOverCommonWordsLeavesTheRest) {
    const struct {
        std::uint32_t mine, theirs;
        std::vector<int> expected;
    } cases[] = {{32, 96, {1, 20}}, {96, 32, {1, 20, 70}}, {96, 96, {1, 20}}};
    for (const auto& k : cases) {
        ra_bitset* a = ra_bitset_new(c, k.mine);
        ra_bitset* b = ra_bitset_new(c, k.theirs);
        for (std::uint32_t i : {1u, 3u, 20u, 70u})
            if (i < k.mine) ra_bitset_set(a, i);
        for (std::uint32_t i : {3u, 70u, 90u})
            if (i < k.theirs) ra_bitset_set(b, i);
        ra_bitset_and_not_common(a, b);
        EXPECT_EQ(ra_bitset_capacity(a), k.mine);
        std::vector<int> got;
        for (std::uint32_t i = 0; i < ra_bitset_capacity(a); ++i)
            if (ra_bitset_test(a, i)) got.push_back(static_cast<int>(i));
        EXPECT_EQ(got, k.expected) << k.mine << " " << k.theirs;
    }
}

TEST_F(RaContainers, ObjectSetRetainUnionAndSubset) {
    RaObject* m[4] = {object(c), object(c), object(c), object(c)};
    rset* a = rset_new(c);
    rset* b = rset_new(c);
    EXPECT_EQ(a->table->buckets->length, 37u);
    for (int i : {0, 1, 2}) rset_add(a, m[i]);
    for (int i : {1, 2, 3}) rset_add(b, m[i]);
    EXPECT_EQ(ra_equals(a, b), 0);
    auto* copy = static_cast<rset*>(ra_clone(a));
    rset_retain(a, b);
    EXPECT_EQ(rset_count(a), 2u);
    EXPECT_EQ(rset_contains(a, m[0]), 0);
    EXPECT_EQ(ra_equals(a, b), 1);
    rset_union(a, copy);
    EXPECT_EQ(rset_count(a), 3u);
    EXPECT_EQ(rset_contains(copy, m[3]), 0);
    int n = 0;
    for (RaObject* e = rset_enumerate(a); ra_has_more(e); ra_next(e)) ++n;
    EXPECT_EQ(n, 3);
}

TEST_F(RaContainers, StatementRanges) {
    ra_vector* v = ra_vector_new(c, 0);
    for (RaWord w = 0; w < 8; ++w) ra_vector_append(v, w * 10);
    const struct {
        int first, last;
        bool forward;
        std::vector<RaWord> expected;
        int count;
    } cases[] = {
        {5, 3, true, {}, 0}, {5, 3, false, {}, 0}, {2, 4, true, {20, 30, 40}, 3}, {2, 4, false, {40, 30, 20}, 3},
        {6, 6, false, {60}, 1},
    };
    for (const auto& k : cases) {
        rstatements* e = rstatements_new(c);
        rstatements_start(e, v, k.first, k.last, k.forward);
        std::vector<RaWord> got;
        while (ra_has_more(e)) got.push_back(ra_next(e));
        EXPECT_EQ(got, k.expected) << k.first << " " << k.last << " " << k.forward;
        EXPECT_EQ(rstatements_count(e), k.count);
    }
    rstatements* fresh = rstatements_new(c);
    EXPECT_EQ(fresh->step, 1);
    EXPECT_EQ(rstatements_count(fresh), 1);  // first and last -1
    rstatements_start(fresh, v, 3, 5, true);
    EXPECT_EQ(rstatements_get(fresh, 1), 40u);
}

TEST_F(RaContainers, RawArrays) {
    const struct {
        RaArrayKind kind;
        std::uint32_t width;
    } widths[] = {{RaArrayKind::kByte, 1},  {RaArrayKind::kUShort, 2}, {RaArrayKind::kShort, 2},
                  {RaArrayKind::kInt, 4},   {RaArrayKind::kLong, 8},   {RaArrayKind::kFloat, 4},
                  {RaArrayKind::kDouble, 8}, {RaArrayKind::kWord, sizeof(void*)}};
    for (const auto& w : widths) EXPECT_EQ(ra_array_new(c, w.kind, 3)->width, w.width);

    ra_array* a = ra_array_new(c, RaArrayKind::kByte, 4);
    ra_array_fill<std::int8_t>(a, -1, 1, 10);  // the end is clipped
    ra_array_fill<std::int8_t>(a, 9, 3, 2);    // end < start: nothing
    const std::int8_t expect_a[] = {0, -1, -1, -1};
    ra_array* b = ra_array_new_from(c, RaArrayKind::kByte, 4, expect_a);
    EXPECT_EQ(ra_array_compare(a, 0, b, 0, 4), 0);
    ra_array_elements<std::int8_t>(b)[2] = 5;
    EXPECT_EQ(ra_array_compare(a, 0, b, 0, 4), -1);  // signed: -1 before 5
    EXPECT_EQ(ra_array_compare(b, 0, a, 0, 4), 1);
    EXPECT_EQ(ra_array_compare(a, 2, b, 0, 9), -1);  // a runs out first
    EXPECT_EQ(ra_array_compare(b, 0, a, 3, 9), 1);   // a ran out: b orders after
    ra_array* u = ra_array_new(c, RaArrayKind::kUShort, 2);
    ra_array* v = ra_array_new(c, RaArrayKind::kUShort, 2);
    ra_array_elements<std::uint16_t>(u)[0] = 0xffff;
    ra_array_elements<std::uint16_t>(v)[0] = 1;
    EXPECT_EQ(ra_array_compare(u, 0, v, 0, 2), 1);  // unsigned
    ra_array* d = ra_array_new(c, RaArrayKind::kDouble, 3);
    ra_array_fill<double>(d, 2.5, 0, 3);
    ra_array_fill<double>(d, 0.0, 1, 2);
    EXPECT_EQ(ra_array_elements<double>(d)[0], 2.5);
    EXPECT_EQ(ra_array_elements<double>(d)[1], 0.0);
    ra_array* i = ra_array_new(c, RaArrayKind::kInt, 5);
    for (int k = 0; k < 5; ++k) ra_array_elements<int>(i)[k] = k;
    ra_array_copy(i, 0, i, 1, 4);  // overlapping: a move
    ra_array* e = ra_array_clone(i);
    const int expect_i[] = {0, 0, 1, 2, 3};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(ra_array_elements<int>(e)[k], expect_i[k]);
}

}  // namespace
}  // namespace rzq::back::ra::newra
