// Allocation of the allocator's objects and the run-time class test.
#include "back/ra/newra/objects.h"

#include <cstring>

#include "il/memory_pool.h"

namespace rzq::back::ra::newra {

namespace {

void* page_get(std::size_t n) { return il::checked_malloc(n); }
void page_free(void* p) { il::checked_free(p); }

}  // namespace

void* ra_alloc(RaContext* context, std::size_t size) {
    if (context && context->pool) {
        if (size == 0) size = 4;
        void* p = il::pool_alloc(context->pool, size);
        std::memset(p, 0, size);
        return p;
    }
    // The heap path reports exhaustion as the pool path does.
    return il::checked_malloc_zeroed(size ? size : 4);
}

void ra_free(RaContext* context, void* block) {
    if (!context || !context->pool) il::checked_free(block);
}

void ra_object_delete(RaObject* object) {
    if (object) ra_free(object->owner, object);
}

RaContext* ra_context_new() {
    auto* c = static_cast<RaContext*>(il::checked_malloc_zeroed(sizeof(RaContext)));
    c->pool = il::create_pool(256, 16, page_get, page_free);
    return c;
}

void ra_context_delete(RaContext* context) {
    if (!context) return;
    if (context->pool) il::destroy_pool(context->pool);
    il::checked_free(context);
}

namespace {
RaWord heap_serial = 0;
}

RaObject* ra_object_alloc(RaContext* context, const RaClassDescriptor& cls, std::size_t size) {
    auto* o = static_cast<RaObject*>(ra_alloc(context, size));
    o->cls = &cls;
    o->owner = context;
    // Tables keyed by objects hash the serial number, so they enumerate
    // their keys in the same order on every run, whatever the addresses.
    o->serial = context ? ++context->last_serial : ++heap_serial;
    return o;
}

int ra_instance_of(const RaObject* object, const char* class_name) {
    for (const RaClassDescriptor* c = object ? object->cls : nullptr; c; c = c->parent)
        if (std::strcmp(c->name, class_name) == 0) return 1;
    return 0;
}

void ra_destroy_nothing(RaObject*) {}
void ra_object_release(RaObject* self) { ra_object_delete(self); }

}  // namespace rzq::back::ra::newra
