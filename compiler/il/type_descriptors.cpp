#include "il/type_descriptors.h"

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/memory_pool.h"

namespace rzq::il {
namespace {

struct InternTable {
    std::uint32_t bucket_count;
    Ted** buckets;
};

Ted* g_shared[type::kCount] = {};
Ted* g_unit_cache[type::kCount] = {};
InternTable* g_intern = nullptr;

Ted* new_ted(ValueTypeCode code, Record* size, std::int16_t alignment) {
    Ted* t = new_perm_record<Ted>(kind::kTed);
    t->type = code;
    t->size = size;
    t->alignment = alignment;
    return t;
}

bool alignment_switch_on() {
    auto query = backend_env().alignment_switch;
    return query && query();
}

}  // namespace

void init_type_descriptors() {
    for (int code = 0; code < type::kCount; ++code) {
        const TypeProperty& p = type_property_table[code];
        Record* size = make_il_constant(address_integer_type(), 0, p.size);
        g_shared[code] = new_ted(static_cast<ValueTypeCode>(code), size, p.alignment);
        g_unit_cache[code] = nullptr;
    }
    // The previous unit's table is abandoned with its records.
    g_intern = static_cast<InternTable*>(checked_malloc_zeroed(sizeof(InternTable)));
    g_intern->bucket_count = kTedInternBuckets;
    g_intern->buckets = static_cast<Ted**>(checked_malloc_zeroed(sizeof(Ted*) * kTedInternBuckets));
}

Ted* type_descriptor(ValueTypeCode code) { return code < type::kCount ? g_shared[code] : nullptr; }

Ted* unit_type_descriptor(ValueTypeCode code) {
    if (code >= type::kCount) return nullptr;
    if (g_unit_cache[code]) return g_unit_cache[code];
    Ted* shared = g_shared[code];
    if (alignment_switch_on()) return shared;
    Ted* result = shared;
    if (shared->alignment > 4) {
        result = new_ted(code, shared->size, 4);
        result->link = shared->link;
    }
    g_unit_cache[code] = result;
    return result;
}

Ted* intern_type_descriptor(ValueTypeCode code, Record* size, std::int16_t alignment) {
    auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(size));
    std::uint32_t bucket =
        (code + address + (static_cast<std::uint32_t>(alignment) & 0xff)) % g_intern->bucket_count;
    for (Ted* t = g_intern->buckets[bucket]; t; t = static_cast<Ted*>(t->link))
        if (t->type == code && t->alignment == alignment && t->size == size) return t;
    Ted* t = new_ted(code, size, alignment);
    t->link = g_intern->buckets[bucket];
    g_intern->buckets[bucket] = t;
    return t;
}

}  // namespace rzq::il
