// The graph-colouring allocator's object system: class descriptors with a
// name, a parent and numbered method slots; objects that begin with their
// class pointer; allocation from a context (an arena pool) or the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rzq::il {
struct MemoryPool;
}

namespace rzq::back::ra::newra {

// An untyped machine word: an object pointer or an integer.
using RaWord = std::uintptr_t;

struct RaObject;

// The method slots, in their order; a slot a class kind does not have is null
// (lock and unlock only in synchronized classes, has_more and next only in
// enumerations).
struct RaMethods {
    void (*destroy)(RaObject* self) = nullptr;
    void (*reserved)(RaObject* self) = nullptr;
    std::uint32_t (*hash)(const RaObject* self) = nullptr;
    int (*equals)(const RaObject* self, const RaObject* other) = nullptr;
    RaObject* (*clone)(const RaObject* self) = nullptr;
    void (*lock)(RaObject* self) = nullptr;
    void (*unlock)(RaObject* self) = nullptr;
    int (*has_more)(RaObject* self) = nullptr;
    RaWord (*next)(RaObject* self) = nullptr;
};

// The slots of a parent with those a class names for itself put in their place.
// Not constexpr: a function's address compared with null is no constant
// expression where null-pointer checks are kept (the sanitizer builds).
inline RaMethods ra_inherit(const RaMethods& parent, const RaMethods& own) {
    RaMethods m = parent;
    if (own.destroy) m.destroy = own.destroy;
    if (own.reserved) m.reserved = own.reserved;
    if (own.hash) m.hash = own.hash;
    if (own.equals) m.equals = own.equals;
    if (own.clone) m.clone = own.clone;
    if (own.lock) m.lock = own.lock;
    if (own.unlock) m.unlock = own.unlock;
    if (own.has_more) m.has_more = own.has_more;
    if (own.next) m.next = own.next;
    return m;
}

struct RaClassDescriptor {
    const char* name;
    const RaClassDescriptor* parent;
    RaMethods methods;
};

// An allocation context: a pool, or none (the heap).
struct RaContext {
    RaWord last_serial = 0;  // the serial number its latest object took
    il::MemoryPool* pool = nullptr;
};

// The header of every object.
struct RaObject {
    const RaClassDescriptor* cls;
    RaWord serial;  // the object's hash: its place in its context's allocation order
    RaContext* owner;
};

// A new zeroed block from the context's pool (size 0 taken as 4), or from
// the heap when the context is null or has no pool (message 0011 and exit
// status 1 when memory runs out on either path).
void* ra_alloc(RaContext* context, std::size_t size);
// Returns a heap block; pool memory goes only with its pool.
void ra_free(RaContext* context, void* block);
void ra_object_delete(RaObject* object);
// A context with a fresh pool of 4096-byte pages, 16-byte aligned.
RaContext* ra_context_new();
void ra_context_delete(RaContext* context);

// A zeroed object of a class from a context, its header filled.
RaObject* ra_object_alloc(RaContext* context, const RaClassDescriptor& cls, std::size_t size);
template <class T>
T* ra_make(RaContext* context, const RaClassDescriptor& cls) {
    return static_cast<T*>(ra_object_alloc(context, cls, sizeof(T)));
}

// Whether the object's class compares by identity alone.
bool ra_equality_is_identity(const RaObject* object);

// 1 when the object's class or one of its ancestors has this name.
int ra_instance_of(const RaObject* object, const char* class_name);

// Calls through the class pointer.
inline void ra_destroy(RaObject* o) { o->cls->methods.destroy(o); }
inline std::uint32_t ra_hash(const RaObject* o) { return o->cls->methods.hash(o); }
inline int ra_equals(const RaObject* o, const RaObject* other) { return o->cls->methods.equals(o, other); }
inline RaObject* ra_clone(const RaObject* o) { return o->cls->methods.clone(o); }
inline void ra_lock(RaObject* o) { o->cls->methods.lock(o); }
inline void ra_unlock(RaObject* o) { o->cls->methods.unlock(o); }
inline int ra_has_more(RaObject* o) { return o->cls->methods.has_more(o); }
inline RaWord ra_next(RaObject* o) { return o->cls->methods.next(o); }

// The root defaults.
void ra_destroy_nothing(RaObject* self);
void ra_object_release(RaObject* self);  // ra_object_delete as a destroy slot

// The class table, in its layout order.
extern const RaClassDescriptor ra_appcontext_class, ra_object_class, ra_synchronize_object_class,
    ra_hashnode_class, ra_hashtable_class, ra_stack_class, ra_bitset_class, ra_listnode_class, ra_list_class,
    ra_enumeration_class, ra_vector_class, ra_iihashnode_class, ra_iihashtable_class,
    ra_vector_enumeration_class, rblock_class, rstatement_class, rbasicblock_class, rvector_class,
    rbasicblocks_class, ruses_class, rstatements_class, rcfg_class, rcallgraph_class, rregsets_class,
    rset_class, regalloc_class, rproc_class, rvarset_class, raexprinfo_class, rlvalue_class,
    rlocation_class, rvarinfo_class, rvar_class, rliverange_class, rrhs_class, rvarset_enumeration_class,
    rvaluenumbers_class, rinteger_class, rduuspillinfo_class, rduuseqs_class, rduuseq_class,
    rduuranges_class, rduurange_class, rduutrace_class, rspillslot_class, rsplit_matrix_class,
    rsplit_tables_class;
// Every descriptor in layout order.
const RaClassDescriptor* const* ra_class_table(int* count);

}  // namespace rzq::back::ra::newra
