// ALLOCATE, DEALLOCATE and NULLIFY, and the descriptors of POINTER and
// ALLOCATABLE entities that they and references read.
#pragma once

#include <cstdint>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/expression_copy.h"
#include "lower/lowering_state.h"

namespace rzq::sema {
struct Dco;
}  // namespace rzq::sema

namespace rzq::lower {

// Codes 26 (ALLOCATE), 27 (DEALLOCATE) and 133 (NULLIFY); no arguments.
void fe3_lower_allocate();
void fe3_lower_deallocate();
// Code 37: pointer assignment.
void fe3_lower_pointer_assignment();

// A local POINTER or ALLOCATABLE entity's descriptor object, made once
// (module variables, COMMON members, dummies and results have none here).
void give_descriptor(Pud& unit, Var& v);
// The descriptor object of a POINTER or ALLOCATABLE entity, or null.
Var* entity_descriptor(const Var* v);
// The address an operand names, in a new temporary.
Var* address_of_operand(Record* operand);
// The address of a variable's storage in a new temporary.
Var* address_of_variable(Var* v);
// The address an entity is reached through: a POINTER or ALLOCATABLE
// entity's base address loaded from its descriptor, a dummy's address
// slot; null for an entity with storage of its own.
Record* entity_base_holder(const Var* v);
// The pointer of a pointee of the POINTER (pointer, pointee) form, which
// stands as the pointee's address slot; null for any other entity.
Var* cray_pointer_of(const Var* v);
// The address a pointee is reached through at this point of the code: its
// pointer's value as an address (loaded and converted when the pointer is
// a dummy or of another INTEGER kind); any other entity's address slot.
Record* pointee_address(const Var* v);
// The operand a variable's whole storage is reached through (an array's
// first element): the base a descriptor holds (POINTER, ALLOCATABLE and
// automatic objects), a dummy's address slot, or the variable itself.
Record* storage_operand(Var* v);
// A word of a descriptor loaded into a new address-sized temporary.
Record* load_descriptor_word(Var* descriptor, std::uint32_t word);

// A descriptor reached through the address the variable holds (a
// dummy's, a component's): its words are read and written through it.
Var* descriptor_view(Var* address);
bool is_descriptor_view(const Var* descriptor);
// The descriptor's own storage as an operand, for passing its address.
Record* descriptor_storage(Var* descriptor);
// What an ALLOCATE, DEALLOCATE, NULLIFY, pointer assignment or inquiry
// names: a POINTER or ALLOCATABLE entity or component (the last of the
// chain) and its descriptor; both null for anything else.
struct StorageObject {
    Var* entity = nullptr;
    Var* descriptor = nullptr;
};
StorageObject storage_object(Record* object);
// A POINTER or ALLOCATABLE dummy: bound to the caller's descriptor, whose
// address its slot receives.
bool is_storage_dummy(const Var* v);
// A POINTER or ALLOCATABLE member of a COMMON block or module storage
// that the unit or its hosts have: its storage in the block is its
// descriptor, reached through the member's address, which each entry
// takes.
void bind_block_descriptors(Pud* unit);
void emit_block_descriptor_addresses();
// Whether a descriptor is such a member's storage in its block.
bool is_block_descriptor(const Var* descriptor);
// On entry: an INTENT(OUT) ALLOCATABLE dummy that is allocated is
// deallocated (what its elements own first); an absent one is skipped.
void emit_intent_out_release(Var* dummy);
// The slot that receives a dummy's argument address.
Var* dummy_address_slot(const Var* v);
// An OPTIONAL POINTER or ALLOCATABLE dummy of the unit's entries has a
// stand-in descriptor, so that an intrinsic given it reads a descriptor
// even when the argument is absent: emit_stand_in_descriptor sets it to
// the caller's descriptor, or to static zero words (no storage, no
// extents) when the slot is 0, and returns it (null for other entities).
void clear_stand_in_descriptors();
void note_stand_in_descriptors(const front::Der* dummies);
Var* emit_stand_in_descriptor(const Var* dummy);
bool has_stand_in_descriptor(const Var* dummy);

// A POINTER or ALLOCATABLE function result: returned through its descriptor.
bool descriptor_result(const Var* result);
// A reference of such a function: the caller's descriptor temporary, which
// the callee fills through the hidden result address; it then stands for
// the result as a POINTER (ALLOCATABLE) entity of the result's rank.
Var* emit_descriptor_function_call(scan::ProcedureReference& r, const Var* result);
// A POINTER or ALLOCATABLE object as storage_object gives it, or a user
// function reference of a POINTER result: the function called, its
// descriptor temporary standing for the pointer.
StorageObject pointer_storage_object(Record* value);
// A reference to the intrinsic NULL (by its mark or its name).
bool null_reference(const Record* target);
// NULL() for a POINTER dummy: a disassociated descriptor temporary of the
// type and rank of `descriptor`, the actual's value descriptor.
StorageObject null_pointer_object(const sema::Dco* descriptor);

// A derived-type entity whose type owns storage through allocatable
// components (at some depth).
bool owns_component_storage(const Var* v);
// The allocatable components of the `count` structures of v's type from
// the address (at any depth, in array components and in the storage of
// allocated components too): nullified, or released when allocated (with
// `flags`, the address of a LOGICAL(4) per structure, only where it is true).
void nullify_allocatable_components(const Var* v, Record* address, Record* count);
// Every word of those descriptors zero, as a static object's start.
void clear_allocatable_components(const Var* v, Record* address, Record* count);
void release_allocatable_components(const Var* v, Record* address, Record* count, Record* flags = nullptr);
// An assignment of such a structure: the target's allocated components
// are released, the structure's bytes copied, and each allocated
// component of the source copied into storage of the target's own;
// nothing is done when both are the same object.
Record* assign_owning_structure(const Var* entity, Record* target, Record* value, Record* bytes);
// The same for count structures laid one after another (whole arrays).
Record* assign_owning_structures(const Var* entity, Record* target, Record* value, Record* count, Record* bytes);
// After a copy of such structures' bytes into new storage at `to`: each
// allocated component of those at `from` copied into storage of its own
// (`to` may be `from`: the structures then stop sharing it); `flags` as above.
void copy_allocatable_components(const Var* v, Record* to, Record* from, Record* count, Record* flags = nullptr);
// An allocatable entity's descriptor: the storage it names (and what its
// structures own) released when allocated; or, holding another's words,
// given storage of its own with the same bytes (what its structures own
// copied in turn).
void release_allocatable_storage(Var* descriptor, Var* entity);
void copy_allocatable_storage(Var* descriptor, Var* entity);
// The allocatable array component of the structure at `address` given new
// storage of the extents (lower bounds 1), what it owns in turn nullified.
void allocate_component(Record* address, Var* component, const std::vector<Record*>& extents);
// The address of a structure variable (a temporary reached through its
// descriptor: the storage's base).
Record* address_of_structure(Var* v);
// Memory of `size` bytes at the address held by `address`, as a CHARACTER operand.
Record* bytes_at(Record* address, Record* size);
// The address of an operand's storage, in a new address temporary.
Record* operand_address(Record* operand);
// A temporary made of the derived type (its attributes name the type).
void give_structure_type(Var* v, const void* derived_type);
// A temporary of such a type whose components go with the statement's
// other temporaries (the entity list); and the release of one entry.
void queue_component_release(Var* object);
void emit_queued_component_release(ReleaseRecord* r);

// MAX(extent, 0): an empty dimension counts 0 elements.
Record* clamp_extent(Record* extent);
// a x b of two sizes of at least 0 (a byte size and an extent). With
// 32-bit addresses a product past the largest positive word is held at
// that word, a size the run time never has storage for.
Record* size_product(Record* a, Record* b);
// a + b of two sizes of at least 0, held at the largest word alike.
Record* size_sum(Record* a, Record* b);
// upper - lower + 1 of two bounds, of at least 0; with 32-bit addresses the
// bounds are 64-bit and an extent past the largest positive word is held at
// that word.
Record* bound_extent(Record* lower, Record* upper);
// upper - lower + 1 of two bounds formed in 64 bits and held between low
// and high, then taken to the address type.
Record* wide_span(Record* upper, Record* lower, std::int64_t low, std::int64_t high);
// A local whose size is known only at entry (an automatic object): its
// storage comes at each entry through its descriptor and goes at exit.
bool is_automatic_object(const Var* v);

// At each entry the descriptors of the unit's POINTER and ALLOCATABLE
// locals start without storage; at each exit the storage of its
// ALLOCATABLE locals goes back (a main program's lives to the end).
void emit_local_descriptor_setup();
void emit_local_allocatable_release();
// At each entry of a procedure its locals and the entry's INTENT(OUT)
// dummies of a type with default initialisation take the type's image.
void emit_default_initialisations(const front::Der* dummies);
// A result in the caller's storage at `address`: each of its count
// elements of a type with default initialisation takes the type's image.
void emit_result_default_initialisation(Var* result, Record* address, Record* count);
// The element count of an array of constant shape, or null.
Record* constant_element_count(const Var* v);
// After ALLOCATE (when the status, if any, is 0): an object of a type with
// default initialisation takes the type's image in its new storage.
void emit_allocated_default_initialisation(Var* entity, Var* descriptor, Record* status);

}  // namespace rzq::lower
