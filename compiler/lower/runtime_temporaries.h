// Run-time storage of temporaries: the rzv_xars, rzv_xalc and rzv_xdal
// calls with their parameter blocks, the release queues of descriptor
// temporaries, stride lists and element counts of shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "front/const/temporaries.h"
#include "il/storage_refs.h"
#include "lower/lowering_state.h"
#include "rzv/storage_request.h"

namespace rzq::lower {

// Run-time routine codes.
inline constexpr int kRoutineXalc = 21;  // rzv_xalc: ALLOCATE
inline constexpr int kRoutineXdal = 22;  // rzv_xdal: DEALLOCATE
inline constexpr int kRoutineXars = 48;  // rzv_xars: growable temporary areas
inline constexpr int kRoutineAdt = 58;               // rzv_xadt: automatic temporaries
inline constexpr int kRoutineAlternateRelease = 59;  // rzv_xddt: their release
// A release record flag: a rzv_xars block, freed through it.
inline constexpr std::uint8_t kReleaseAreaBlock = 0x01;
// A release record flag: released through rzv_xddt.
inline constexpr std::uint8_t kReleaseThroughTemporaries = 0x04;

// Function codes of the rzv_xalc and rzv_xdal blocks (the run time's
// request kinds) and the form of a plain list.
inline constexpr int kReleaseComponent = rzv::storage::kind_deallocate;          // 68
inline constexpr int kDeallocateTemporary = rzv::storage::kind_release_unchecked;  // 70
inline constexpr int kAllocateTemporary = rzv::storage::kind_allocate;            // 72
inline constexpr int kAllocateUnchecked = rzv::storage::kind_allocate_unchecked;  // 73
inline constexpr int kPlainList = rzv::storage::form_plain;                        // 32

// A CALLL of the run-time service routine `code` with its parameter block.
Record* emit_runtime_call(int code, il::Esd* arguments);
// A new scalar temporary variable of the type code.
Var* new_scalar_temporary(int type);
// A new address-sized INTEGER temporary variable.
Var* new_address_temporary();

// A call of rzv_xars: kind 16 opens a level, 2 appends A, 1 opens and
// appends, 3 appends and closes, 32 closes and binds the block to C's
// descriptor with the element count in D, 48 frees C's block.
struct ServiceCall {
    int kind = 0;
    Record* element = nullptr;          // A
    Record* shaped = nullptr;           // B: its shape and its per-dimension list
    front::Szd* shape = nullptr;        // B's shape
    Record* per_dimension = nullptr;    // B's stride or bound list (SFD)
    Record* descriptor = nullptr;       // C
    Record* count_target = nullptr;     // D
    Var* completed = nullptr;           // E
    std::int32_t element_size = -1;     // F, -1: G
    Record* element_size_operand = nullptr;  // G
};
Record* emit_service_call(const ServiceCall& call);
// An operand of the n-th (from 0) word of a descriptor variable, as a component.
il::Lgs* descriptor_word(Var* descriptor, int n);

// The parameter block of a rzv_xalc or rzv_xdal call: one VAR, or a chain
// of release records (kind 247) whose descriptor variables are named.
il::Esd* build_allocation_call_args(Record* entities, int function_code, Record* status, int count, int flags);

// An object of an ALLOCATE or DEALLOCATE statement: its descriptor, the
// entity whose name the run time shows, and whether it is a pointer.
struct ListedObject {
    Var* descriptor = nullptr;
    Var* entity = nullptr;
    bool pointer = false;
};
// The object-list parameter block of rzv_xalc or rzv_xdal (request kind
// function_code): the descriptors, object kinds and names of the objects,
// and the STAT= variable (INTEGER(4)) or null.
il::Esd* build_object_list_call_args(const std::vector<ListedObject>& objects, int function_code, Record* status);

// Kind codes 10 and 11 make an area block (11 on the unit queue), 20 a
// temporary on the construct queue; 30 and 31 release those queues.
Var* queue_descriptor_temporary(Var** out, int rank, const il::Ted* type, int kind_code);
void release_descriptor_temporaries(int list_code);
// The release calls of queued records, in their order: area blocks one by
// one (rzv_xars), the others in one rzv_xdal call (routine 59 for those
// flagged 0x04).
void emit_release_calls(const std::vector<ReleaseRecord*>& records);

// A dynamic temporary of the type and rank allocated now by rzv_xalc for
// the shape's elements (rank 0: one element), its descriptor information
// filled for the shape; the operand of its storage. The byte size of an
// array goes through byte_size.
il::Lgs* allocate_temporary_copy(const il::Ted* type, int rank, const front::Szd* shape, Record** byte_size);

// The address-sized constant of v.
Cnt* address_constant(std::int64_t v);

// The byte strides of the variable's elements over the shape, folded where constant.
front::Sfd* build_stride_multipliers(const Var* variable, const front::Szd* shape);
std::int32_t element_size_of(const Var* variable);
// The number of elements of the shape, each extent clamped at 0.
Record* element_count_operand(const front::Szd* shape, int want_temporary, int type);

}  // namespace rzq::lower
