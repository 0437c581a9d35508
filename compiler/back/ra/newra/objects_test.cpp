#include "back/ra/newra/objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "back/ra/newra/containers.h"

namespace rzq::back::ra::newra {
namespace {

struct ContextGuard {
    RaContext* context = ra_context_new();
    ~ContextGuard() { ra_context_delete(context); }
};

TEST(RaObjects, AllocationIsZeroedFromPoolAndHeap) {
    ContextGuard pooled;
    RaContext heap_context;  // a context without a pool is the heap
    for (RaContext* c : {pooled.context, static_cast<RaContext*>(nullptr), &heap_context}) {
        for (std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{100}}) {
            auto* p = static_cast<unsigned char*>(ra_alloc(c, size));
            ASSERT_NE(p, nullptr);
            for (std::size_t i = 0; i < (size ? size : 4); ++i) EXPECT_EQ(p[i], 0) << size;
            ra_free(c, p);
        }
    }
}

TEST(RaObjects, PoolMemoryStaysUntilTheContextGoes) {
    ContextGuard g;
    auto* p = static_cast<int*>(ra_alloc(g.context, 4));
    *p = 77;
    ra_free(g.context, p);  // no effect on pool memory
    EXPECT_EQ(*p, 77);
    auto* q = static_cast<int*>(ra_alloc(g.context, 4));
    EXPECT_NE(p, q);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 16, 0u);
    ra_context_delete(nullptr);  // accepted
}

TEST(RaObjects, ConstructorFillsTheHeader) {
    ContextGuard g;
    ra_vector* v = ra_vector_new(g.context, 4);
    EXPECT_EQ(v->cls, &ra_vector_class);
    EXPECT_EQ(v->owner, g.context);
    ra_vector* h = ra_vector_new(nullptr, 4);
    EXPECT_EQ(h->owner, nullptr);
    ra_destroy(h);  // releases the array and the vector from the heap
}

TEST(RaObjects, InstanceOfWalksTheParentChain) {
    ContextGuard g;
    ra_vector* v = ra_vector_new(g.context, 1);
    RaObject* e = ra_vector_enumerate(v);
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"ra_vector_enumeration", 1}, {"ra_enumeration", 1}, {"ra_object", 1},
        {"ra_vector", 0},             {"ra_enum", 0},        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ra_instance_of(e, c.name), c.expected) << c.name;
    EXPECT_EQ(ra_instance_of(rvector_new(g.context, 1), "ra_synchronize_object"), 1);
    EXPECT_EQ(ra_instance_of(nullptr, "ra_object"), 0);
}

TEST(RaObjects, DefaultSlotsOfTheRoot) {
    ContextGuard g;
    RaObject* a = ra_make<RaObject>(g.context, rinteger_class);
    RaObject* b = ra_make<RaObject>(g.context, rinteger_class);
    EXPECT_NE(ra_hash(a), ra_hash(b));
    EXPECT_EQ(ra_equals(a, a), 1);
    EXPECT_EQ(ra_equals(a, b), 0);
    EXPECT_EQ(ra_clone(a), nullptr);
    ra_destroy(a);  // does nothing
    RaObject* e = ra_make<RaObject>(g.context, ra_enumeration_class);
    EXPECT_EQ(ra_has_more(e), 0);
    EXPECT_EQ(ra_next(e), 0u);
}

TEST(RaObjects, ClassTableOrderAndSlotKinds) {
    int n = 0;
    const RaClassDescriptor* const* table = ra_class_table(&n);
    ASSERT_EQ(n, 47);
    EXPECT_STREQ(table[0]->name, "ra_appcontext");
    EXPECT_STREQ(table[1]->name, "ra_object");
    EXPECT_STREQ(table[n - 1]->name, "rsplit_tables");
    for (int i = 1; i < n; ++i) {
        const RaClassDescriptor* c = table[i];
        SCOPED_TRACE(c->name);
        // Every slot a class has is filled, inherited slots repeated.
        EXPECT_NE(c->methods.destroy, nullptr);
        EXPECT_NE(c->methods.hash, nullptr);
        EXPECT_NE(c->methods.equals, nullptr);
        EXPECT_NE(c->methods.clone, nullptr);
        bool synchronized = false, enumeration = false;
        for (const RaClassDescriptor* p = c; p; p = p->parent) {
            synchronized |= std::strcmp(p->name, "ra_synchronize_object") == 0;
            enumeration |= std::strcmp(p->name, "ra_enumeration") == 0;
        }
        EXPECT_EQ(c->methods.lock != nullptr, synchronized);
        EXPECT_EQ(c->methods.has_more != nullptr, enumeration);
        // No class replaces hash.
        EXPECT_EQ(c->methods.hash, ra_object_class.methods.hash);
        for (int j = 0; j < i; ++j) EXPECT_NE(std::string(c->name), table[j]->name);
    }
    EXPECT_EQ(ra_appcontext_class.parent, nullptr);
    EXPECT_EQ(ra_appcontext_class.methods.destroy, nullptr);
}

// Object keys hash by allocation order, not by address: two contexts that
// allocate alike give their objects the same hashes, so tables of objects
// enumerate them in one order on every run.
TEST(RaObjects, HashFollowsTheAllocationOrder) {
    ContextGuard g1, g2;
    std::vector<std::uint32_t> h1, h2;
    for (int i = 0; i < 5; ++i) {
        h1.push_back(ra_hash(ra_make<RaObject>(g1.context, rinteger_class)));
        if (i == 2) ra_alloc(g2.context, 64);  // a plain block takes no number
        h2.push_back(ra_hash(ra_make<RaObject>(g2.context, rinteger_class)));
    }
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(h1.front() + 4, h1.back());
}

}  // namespace
}  // namespace rzq::back::ra::newra
