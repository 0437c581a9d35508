// OpenMP directives. A PARALLEL region's statements become a contained unit
// of their own ("_PRL_n"); the directive calls the run time's fork-join,
// which runs that unit in every thread of a team. Shared variables are the
// host's, reached as a contained unit reaches them; private copies are
// locals of the unit that holds the construct, and the references inside a
// construct are renamed to them once its unit is lowered. The work-sharing
// constructs, critical sections and reductions call the parallel run time.
#include "lower/omp_lowering.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/data_designators.h"
#include "front/const/expression_nodes.h"
#include "front/const/intrinsic_table.h"
#include "front/const/omp_constructs.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "il/operations.h"
#include "il/runtime_entry_names.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "lower/allocation.h"
#include "lower/components.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/intrinsic_lowering.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "lower/undefined_checks.h"
#include "lower/unit_finish.h"
#include "rzv/storage_request.h"

namespace rzq::lower {

namespace k = scan::omp_kind;
using scan::OmpConstruct;
using scan::OmpDirectiveItem;
using scan::StatementItem;

namespace {

// Run-time entries of the parallel layer (by routine code).
namespace prt {
inline constexpr int kFork = il::kForkJoinEntry, kDo4 = 3102, kDo8 = 3103, kOne = 3104, kSection = 3105;
inline constexpr int kLockTake = 3106, kLockGive = 3107, kReductionInit = 3108, kReductionCombine = 3109;
inline constexpr int kCopy = 3110, kThreadMember = 3111, kCopyPrivate = 3112, kFlush = 3113;
inline constexpr int kOrderedTurn = 3114, kOrderedDone = 3115, kChunkCheck = 3116;
inline constexpr int kScheduleCheck = 3117, kThreadsCheck = il::kLastParallelEntry,
                     kBarrier = il::kBarrierEntry;
}  // namespace prt

// What a private copy takes from its original and gives back.
namespace copy_mode {
inline constexpr int kPrivate = 0, kFirst = 1, kLast = 2, kReduction = 4, kThread = 8;
}

struct PrivateCopy {
    Var* original;
    Var* copy;
    int mode;
    int op;  // the reduction's run-time operator
    // A dummy's copy is reached as a dummy is, through an address slot
    // (its companion) that holds this local's address.
    Var* storage = nullptr;
    bool dynamic = false;   // its storage is its unit's (see dynamic_copy)
    bool owning = false;    // of a type with allocatable components: its own storage for them
    bool member = false;    // a COMMON block's POINTER member: its descriptor is in the block
};

// The copies one construct makes.
struct Scope {
    const OmpConstruct* construct = nullptr;
    std::vector<PrivateCopy> copies;
};

// A member of a THREADPRIVATE COMMON block (or a module's THREADPRIVATE
// variable) as its unit reaches it. A POINTER member's descriptor is a
// copy of the unit's, loaded from the calling thread's instance of the
// block at entry and after each call, stored back before each call and at
// exit.
struct ThreadMember {
    Var* copy;
    Var* base;   // the block's member at offset 0: the block's address
    const il::CommonBlock* block;
    std::int32_t offset, bytes;
    bool copyin;
    // A POINTER member: the unit's slot of its descriptor's address, set
    // to the copy's.
    Var* slot = nullptr;
    // Any other member has no copy: copy is the unit's view of it, reached
    // as a dummy is through its companion, the slot holding the member's
    // address in the calling thread's instance (so a pointer associated
    // with it, its LOC and a dummy associated with it name the variable
    // itself, after the unit returns too).
    bool direct = false;
};
// A member reached through its slot while its unit is lowered, and the
// storage class it had.
struct Disguise {
    Var* member;
    std::uint8_t storage_class;
};
struct UnitThreads {
    Scope scope;
    std::vector<ThreadMember> members;
    std::vector<Disguise> disguised;
    Gen* loaded = nullptr;   // the last load of the entry
};

struct OmpLowering {
    std::unordered_map<const OmpConstruct*, Pud*> regions;      // PARALLEL: its outlined unit
    std::unordered_map<const Pud*, const OmpConstruct*> region_of;
    std::unordered_map<const OmpConstruct*, Scope> scopes;
    // Copy-in and copy-out calls: they read and write the originals the
    // construct's own copies stand for.
    std::unordered_map<const Gen*, const OmpConstruct*> exempt;
    std::unordered_map<const OmpConstruct*, Oud*> skip_labels;
    // A DO construct's loop over its chunks: the label before the next
    // chunk is taken, and the one after the last.
    std::unordered_map<const OmpConstruct*, std::pair<Oud*, Oud*>> chunk_loops;
    std::unordered_map<const OmpConstruct*, Var*> last_flags;
    std::unordered_map<const OmpConstruct*, int> section_counts;
    std::unordered_map<const OmpConstruct*, Var*> single_flags;   // SINGLE: 1 on the thread that runs it
    std::unordered_map<const Pud*, UnitThreads> unit_threads;
    std::unordered_set<const Gen*> raw;   // the member transfers and fills: they name the block itself
    std::unordered_set<const Var*> copies;   // every local make_local_copy made
    std::unordered_set<const Var*> disguised;   // THREADPRIVATE members reached through their slots now
    std::unordered_map<const Pud*, Scope> loop_temporaries;   // a region's copies of its host's index temporaries
    std::unordered_set<const Var*> construct_storage;   // released at their work-sharing construct's END
    std::unordered_set<const Var*> strided_owners;   // their components released element by element
    // A COMMON POINTER member's copy: the unit's slot holding the address
    // of the member's descriptor, and the slot that holds its copy's.
    std::unordered_map<const Var*, std::pair<Var*, Var*>> member_slots;
    int region_counter = 0;
    int atomic_type = 0;
    bool before_entry = false;   // copies made before their unit's entry is lowered
    bool region_scope = false;   // ... and they are a region's own
};

OmpLowering& omp() {
    static OmpLowering s;
    return s;
}

const StatementItem* current_item() { return reinterpret_cast<const StatementItem*>(lowering_state().current_statement); }

OmpConstruct* construct_of(const StatementItem* item) {
    if (!item || item->code != stmt::kOpenMp) return nullptr;
    return static_cast<const OmpDirectiveItem*>(item)->construct;
}

// ---- run-time calls -------------------------------------------------------------------

il::Aad* argument_list(const std::vector<Record*>& values) {
    auto* list = il::new_perm_record<il::Aad>(fe3_kind::kArgumentList);
    Record** tail = &list->words[0];
    std::uint16_t position = 0;
    for (Record* v : values) {
        auto* item = il::new_perm_record<il::Aae>(fe3_kind::kArgumentItem);
        item->value = v;
        item->position = ++position;
        item->type = v->type;
        *tail = item;
        tail = &item->link;
    }
    list->count = position;
    add_argument_list(list);
    return list;
}

// A call whose arguments the run time reads through their addresses.
Gen* call_runtime(int code, const std::vector<Record*>& values) {
    IlTemplate t{};
    t.opcode = opc::kCalll;
    t.operand[1] = front::note_service_routine(code, 3);
    t.operand[2] = argument_list(values);
    emit_il(t);
    Pud* unit = lowering_unit();
    if (unit) unit->flag_byte |= il::pud_byte::kCallsRuntime;
    return lowering_state().insertion_point;
}

// A temporary of the type holding the value (an argument passed by address).
Var* held(int type, Record* value) {
    Var* t = new_scalar_temporary(type);
    emit_move_into(t, value);
    return t;
}
Var* held_integer(std::int64_t value) { return held(il::type::kI4, integer_constant(il::type::kI4, value)); }

// The FENCE that brackets a construct; its third operand is the construct.
void emit_fence(const OmpConstruct* c) {
    IlTemplate t{};
    t.opcode = opc::kFence;
    t.operand[2] = reinterpret_cast<Record*>(const_cast<OmpConstruct*>(c));
    emit_il(t);
}

void barrier() { call_runtime(prt::kBarrier, {}); }

// ---- private copies -------------------------------------------------------------------

int element_size(int type) {
    switch (type) {
        case il::type::kI1: case il::type::kL1: return 1;
        case il::type::kI2: case il::type::kL2: return 2;
        case il::type::kI4: case il::type::kL4: case il::type::kR4: return 4;
        case il::type::kI8: case il::type::kL8: case il::type::kR8: case il::type::kC8: return 8;
        case il::type::kC16: case il::type::kR16: return 16;
        case il::type::kC32: return 32;
        default: return 0;
    }
}

// The bytes of a variable whose storage has a constant length, or 0.
std::int64_t byte_size(const Var* v) {
    std::int64_t bytes = 0;
    return front::constant_storage_length(v, bytes) ? bytes : 0;
}

// Whether a derived type's values are bytes alone: no ALLOCATABLE
// component at any depth (a POINTER component's association is its bytes,
// copied as an intrinsic assignment copies it).
bool plain_type(const scan::DerivedTypeDef* d, int depth) {
    if (!d || depth > 32 || (d->type_flags & scan::kTypeFlagAllocatableComponent)) return false;
    for (Record* r = d->first_component; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;  // a union's markers
        const auto* c = static_cast<const Var*>(r);
        if (c->flags2 & scan::kVar2Pointer) continue;
        if (c->flags2 & scan::kVar2Allocatable) return false;
        if (c->type == il::type::kStruct && !plain_type(structure_type_of(c), depth + 1)) return false;
    }
    return true;
}

// Whether a copy of the variable's type is its bytes: numeric, LOGICAL,
// CHARACTER (its length constant, which byte_size tells) or a plain
// derived type.
bool copied_by_bytes(const Var* v) {
    if (v->type == il::type::kChar) return true;
    if (v->type == il::type::kStruct) return plain_type(structure_type_of(v), 0);
    return element_size(v->type) != 0;
}

// A local of the unit of the original's type and shape, without its
// storage association or initial value (nor a type's default
// initialisation: a PRIVATE copy starts undefined).
Var* make_local_copy(Var* v, Pud* owner) {
    auto* c = static_cast<Var*>(il::alloc_perm(sizeof(Var)));
    omp().copies.insert(c);
    *c = *v;
    c->link = owner->variables;
    owner->variables = c;
    c->nesting_level = owner->nesting_level;
    c->storage_class = il::storage_class::kAuto;
    c->area_kind = il::area_kind::kNone;
    c->offset = 0;
    c->layout_flags &= il::var_layout::kArray;
    c->storage_group = nullptr;
    c->fe_flag_byte &= static_cast<std::uint8_t>(~0x03u);
    c->common_block = nullptr;
    c->flags &= ~(il::var_flag::kCommon | il::var_flag::kIndirectCommon);
    c->flags2 &= ~scan::kVar2CommonMember;
    c->flags1 &= ~(il::kVar1Initialised | scan::kVar1Dummy);
    c->value_list = nullptr;
    c->companion = nullptr;
    c->coordinate_id = 0;
    return c;
}

template <class T>
T* clone_record(const T* r) {
    auto* c = static_cast<T*>(il::alloc_perm(sizeof(T)));
    *c = *r;
    return c;
}

// A copy whose storage is made at run time: a PRIVATE ALLOCATABLE copy
// gets a descriptor of its own (unallocated at entry, released at the
// construct's END and at exit); a copy of an automatic object, of an
// assumed-length CHARACTER dummy or of an explicit-shape dummy array of
// run-time size, storage of its own of that size (a region's for the
// region, a work-sharing construct's from its start to its END). The
// copies made before the unit's entry is lowered are those of its region
// and of its work-sharing constructs.
bool dynamic_copy(Var* v, Pud* owner, int mode, int op, PrivateCopy* out) {
    if (v->kind != il::kind::kVar || mode == copy_mode::kReduction || !omp().before_entry) return false;
    const bool dummy = scan::is_dummy(v) || result_bound_to_address(v, owner);
    // The originals' descriptors are made at their unit's entry, after this.
    const bool allocatable = (v->flags2 & scan::kVar2Allocatable) && !(v->flags2 & scan::kVar2Pointer) && !dummy &&
                             (v->shape_flags & il::kShapeArray);
    // A PRIVATE POINTER's copy: a descriptor of its own, its association
    // undefined at the start and never released (a POINTER has a dummy's
    // storage class: it is reached through its descriptor). A COMMON
    // block's POINTER member, named with its block, also in FIRSTPRIVATE
    // and LASTPRIVATE: its association copied between the descriptors.
    const bool member = (v->flags2 & scan::kVar2CommonMember) && (mode == copy_mode::kFirst || mode == copy_mode::kLast);
    const bool pointer = (v->flags2 & scan::kVar2Pointer) && !(v->flags1 & scan::kVar1Dummy) &&
                         !scan::cray_pointer_of(v) && (mode == copy_mode::kPrivate || member);
    const bool automatic = is_automatic_object(v);
    const bool held = dummy && !(v->flags2 & (scan::kVar2Allocatable | scan::kVar2Pointer | scan::kVar2DummyProcedure));
    // A CHARACTER scalar of assumed length or of a length computed at entry.
    const bool assumed_length = held && v->type == il::type::kChar && !(v->shape_flags & il::kShapeArray) &&
                                (is_assumed_length(v) || byte_size(v) <= 0);
    // An explicit-shape dummy array of run-time bounds or assumed length
    // (its sizes are set up at its unit's entry, after this).
    const bool adjustable = held && (v->shape_flags & il::kShapeArray) && !is_assumed_shape(v) && byte_size(v) <= 0;
    // An assumed-shape dummy array: its copy's elements lie at the
    // original's offsets (the strides it was passed) in storage of its own.
    const bool assumed_shape = held && is_assumed_shape(v);
    if (allocatable ? mode != copy_mode::kPrivate
                    : !pointer && !automatic && !assumed_length && !adjustable && !assumed_shape)
        return false;
    // A type with allocatable components: an automatic, adjustable or
    // assumed-shape array's copy owns them (an assumed-shape one's element
    // by element, at the original's strides).
    // (An ALLOCATABLE copy starts unallocated: it owns nothing until its END.)
    const bool owning =
        v->type == il::type::kStruct && !pointer && !allocatable && !plain_type(structure_type_of(v), 0);
    if (owning && ((!automatic && !adjustable && !assumed_shape) || !owns_component_storage(v))) return false;
    Var* c = make_local_copy(v, owner);
    c->flags3 &= ~scan::kVar3Saved;
    // A descriptor of its own rewrites the array record's bound operands.
    if (const front::Ard* a = front::array_of(v)) {
        auto* ard = clone_record(a);
        if (a->sfd) ard->sfd = clone_record(a->sfd);
        if (a->szd) ard->szd = clone_record(a->szd);
        if (a->uld) ard->uld = clone_record(a->uld);
        c->array_descriptor = reinterpret_cast<decltype(c->array_descriptor)>(ard);
    }
    *out = PrivateCopy{v, c, mode, op, nullptr, true, owning};
    out->member = pointer && (v->flags2 & scan::kVar2CommonMember);
    // Its elements are where its descriptor says.
    c->storage_class = il::storage_class::kDynamic;
    if (allocatable || pointer) return true;
    // A work-sharing construct's storage lasts from its start to its END.
    if (!omp().region_scope) omp().construct_storage.insert(c);
    // Its descriptor now: the entry's size set-up is the original's.
    c->flags2 |= scan::kVar2LengthNotConstant;
    front::make_array_descriptor(c, 1, 0, 0, 0);
    if (assumed_length || adjustable || assumed_shape) {
        // Reached as the dummy is (by its bounds), through an address slot holding its storage.
        out->storage = c;
        out->copy = make_local_copy(v, owner);
        out->copy->storage_class = il::storage_class::kDummy;
        out->copy->companion = new_scalar_temporary(lowering_state().pointer_type);
        if (owning && assumed_shape) omp().strided_owners.insert(c);
    }
    return true;
}

// The private copy of a variable. A dummy argument's (or a result's in the
// caller's storage) references go through its address slot: its copy is a
// dummy of the unit whose slot gets the address of a local (the copy's
// storage) when the construct starts.
PrivateCopy make_copy(Var* v, Pud* owner, int mode, int op) {
    constexpr std::uint32_t kNotCopied = scan::kVar2Allocatable | scan::kVar2Pointer | scan::kVar2DummyProcedure;
    PrivateCopy dynamic{};
    if (dynamic_copy(v, owner, mode, op, &dynamic)) return dynamic;
    // A result the entry binds to the caller's storage is reached as a dummy is.
    const bool dummy = v->kind == il::kind::kVar && (scan::is_dummy(v) || result_bound_to_address(v, owner));
    // PRIVATE, FIRSTPRIVATE and LASTPRIVATE copies of a type with allocatable components.
    const bool owning = v->kind == il::kind::kVar &&
                        (mode == copy_mode::kPrivate || mode == copy_mode::kFirst || mode == copy_mode::kLast) &&
                        owns_component_storage(v);
    // Scalars and arrays of constant size whose values are their bytes.
    if (v->kind != il::kind::kVar || (v->flags2 & kNotCopied) || (v->companion && !dummy) ||
        (!copied_by_bytes(v) && !owning) || byte_size(v) <= 0)
        lowering_error(fe3_error::kNotBuilt);
    PrivateCopy p{v, make_local_copy(v, owner), mode, op};
    p.owning = owning;
    if (dummy) {
        p.storage = p.copy;
        p.copy = make_local_copy(v, owner);
        p.copy->storage_class = il::storage_class::kDummy;
        p.copy->companion = new_scalar_temporary(lowering_state().pointer_type);
    }
    return p;
}

// A variable as a run-time argument, passed by address; an automatic
// CHARACTER object's length, still held as an expression, is the byte
// size its descriptor holds (a scalar's, or an array's as one run of
// bytes).
Record* by_address(Var* v) {
    Record* r = storage_operand(v);
    auto* l = r->kind == il::kind::kVar ? nullptr : static_cast<il::Lgs*>(r);
    if (l && (l->flags & il::lgs_flag::kFourthOperand) && l->fourth.operand &&
        l->fourth.operand->kind == front::kExpressionKind) {
        if (!is_automatic_object(v) || !v->companion) lowering_error(fe3_error::kNotBuilt);
        l->fourth.operand = load_descriptor_word(v->companion, rzv::storage::word_byte_size);
    }
    return r;
}

// A dummy array's element length (a CHARACTER one's from the variable
// its entry set), address-sized.
Record* element_bytes(const Var* v) {
    auto* length = v->descriptor ? static_cast<Record*>(v->descriptor->size) : nullptr;
    const int address = lowering_state().address_type;
    Record* element = nullptr;
    if (v->type == il::type::kChar && length && (length->kind == il::kind::kVar || length->kind == il::kind::kCnt))
        element = convert_operand(length, address, 0, 0, nullptr, nullptr, nullptr);
    else if (v->type != il::type::kChar && element_size_of(v) > 0)
        element = integer_constant(address, element_size_of(v));
    if (!element) lowering_error(fe3_error::kNotBuilt);
    return element;
}

// An assumed-shape dummy's dimensions where the construct runs: each
// extent from the bounds its entry set, each byte stride as it was passed.
struct PassedShape {
    std::vector<Record*> extents, strides;
};

PassedShape passed_shape(const Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || !spec->strides || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    PassedShape shape;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        Record* lower = lower_bound_of(spec, d);
        Record* upper = upper_bound_of(spec, d);
        auto* stride = static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]));
        if (!lower || !upper || !stride || (stride->kind != il::kind::kVar && stride->kind != il::kind::kCnt))
            lowering_error(fe3_error::kNotBuilt);
        Record* extent = emit_index_op(opc::kAdd, emit_index_op(opc::kSub, upper, lower), address_constant(1));
        shape.extents.push_back(clamp_extent(extent));
        shape.strides.push_back(stride);
    }
    return shape;
}

// The byte span of an assumed-shape dummy's elements: its lowest offset
// from the first element (0 or below, with negative strides) into `low`,
// its bytes returned.
Record* passed_span(const Var* v, const PassedShape& shape, Var* low) {
    Record* high = element_bytes(v);
    emit_move_into(low, address_constant(0));
    for (std::size_t d = 0; d < shape.extents.size(); ++d) {
        Record* last = emit_index_op(opc::kMult, emit_il_operation(opc::kMax, 0, nullptr,
                                                                  emit_index_op(opc::kSub, shape.extents[d],
                                                                                address_constant(1)),
                                                                  address_constant(0)),
                                     shape.strides[d]);
        add_to(low, emit_il_operation(opc::kMin, 0, nullptr, last, address_constant(0)));
        high = emit_index_op(opc::kAdd, high, emit_il_operation(opc::kMax, 0, nullptr, last, address_constant(0)));
    }
    return emit_index_op(opc::kSub, high, low);
}

// Nested loops over the elements of an assumed-shape dummy's extents, the
// last dimension outermost: the body gets each element's byte offset from
// the first by `strides`, and by `others` too when given (another array of
// the same extents).
template <class Body>
void for_each_offset(const PassedShape& shape, const std::vector<Record*>& others, Body body) {
    const std::size_t rank = shape.extents.size();
    std::vector<Var*> offsets(rank), second(others.empty() ? 0 : rank);
    std::vector<CountedLoop> loops(rank);
    Record* start = address_constant(0);
    Record* start2 = address_constant(0);
    for (std::size_t k = rank; k-- > 0;) {
        if (!second.empty()) {
            second[k] = new_address_temporary();
            emit_move_into(second[k], start2);
            start2 = second[k];
        }
        offsets[k] = new_address_temporary();
        loops[k] = open_counted_loop(offsets[k], start, shape.extents[k]);
        start = offsets[k];
    }
    body(offsets[0], second.empty() ? nullptr : second[0]);
    for (std::size_t k = 0; k < rank; ++k) {
        if (!second.empty()) add_to(second[k], others[k]);
        close_counted_loop(loops[k], offsets[k], shape.strides[k]);
    }
}

// An element's address: a first element's address plus an offset.
Var* element_at(Record* first, Record* offset) {
    Var* a = new_address_temporary();
    emit_il_move(0, a, first);
    add_to(a, offset);
    return a;
}

// A branch around what follows when the flag is zero (when_set) or not
// zero; the label returned is placed after it.
Oud* skip_on(Var* flag, bool when_set) {
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    emit_branch(when_set ? ctl_opc::kBeq : ctl_opc::kBne, skip, flag, integer_constant(flag->type, 0));
    fe3_start_block();
    return skip;
}

// The original's first element's address, read from its own slot, which
// the renaming of the construct passes over.
Var* passed_original(const OmpConstruct* construct, const PrivateCopy& p) {
    Var* original = new_address_temporary();
    emit_il_move(0, original, p.original->companion);
    omp().exempt[lowering_state().insertion_point] = construct;
    return original;
}

// An assumed-shape dummy's elements copied between its original and its
// copy, which hold them at the same offsets (the gaps between them are left
// alone): in, or out when the flag is not zero. A type with allocatable
// components copies as an assignment does: the target's allocated
// components released (going out), each of the source's given storage of
// the target's own.
void copy_passed_elements(const OmpConstruct* construct, const PrivateCopy& p, Var* flag) {
    const Var* v = p.original;
    Var* original = passed_original(construct, p);
    Record* to = flag ? original : p.copy->companion;
    Record* from = flag ? p.copy->companion : original;
    const PassedShape shape = passed_shape(v);
    Record* element = element_bytes(v);
    Oud* skip = flag ? skip_on(flag, true) : nullptr;
    for_each_offset(shape, {}, [&](Var* offset, Var*) {
        Var* target = element_at(to, offset);
        Var* source = element_at(from, offset);
        if (p.owning && flag) release_allocatable_components(v, target, address_constant(1));
        emit_il_cmove(0, bytes_at(target, element), bytes_at(source, element), nullptr, nullptr);
        if (p.owning) copy_allocatable_components(v, target, target, address_constant(1));
    });
    if (skip) start_labelled_block(skip, lowering_state().statement_line_record);
}

// The allocated components of a copy of an assumed-shape dummy of a type
// that owns them, element by element: nullified (a copy that starts with
// none) or released.
void passed_components(const PrivateCopy& p, bool release) {
    for_each_offset(passed_shape(p.original), {}, [&](Var* offset, Var*) {
        Var* at = element_at(p.copy->companion, offset);
        if (release) release_allocatable_components(p.original, at, address_constant(1));
        else nullify_allocatable_components(p.original, at, address_constant(1));
    });
}

// The bytes of a dummy of run-time size: an assumed-length scalar's
// length, an array's element count times its element length.
Record* dummy_bytes(const Var* v) {
    auto* length = v->descriptor ? static_cast<Record*>(v->descriptor->size) : nullptr;
    if (!(v->shape_flags & il::kShapeArray)) return length;
    const int address = lowering_state().address_type;
    Record* element = element_bytes(v);
    Record* count = declared_element_count(v);
    if (!count) lowering_error(fe3_error::kNotBuilt);
    IlTemplate m{};
    m.opcode = opc::kMult;
    m.operand[1] = convert_operand(count, address, 0, 0, nullptr, nullptr, nullptr);
    m.operand[2] = element;
    return emit_il(m);
}

// A variable's bytes held for the run time: a constant, an automatic
// object's from its descriptor, a CHARACTER dummy scalar's length from the
// variable its entry set.
Var* held_bytes(Var* v) {
    if (const std::int64_t bytes = byte_size(v); bytes > 0) return held_integer(bytes);
    Record* bytes = nullptr;
    if (is_automatic_object(v) && v->companion) {
        bytes = load_descriptor_word(v->companion, rzv::storage::word_byte_size);
    } else if (v->type == il::type::kChar && !(v->shape_flags & il::kShapeArray) && scan::is_dummy(v) &&
               v->descriptor) {
        auto* length = static_cast<Record*>(v->descriptor->size);
        if (length && length->kind == il::kind::kVar) bytes = length;
    } else if ((v->shape_flags & il::kShapeArray) && scan::is_dummy(v) && !is_assumed_shape(v)) {
        bytes = dummy_bytes(v);
    }
    if (!bytes) lowering_error(fe3_error::kNotBuilt);
    return held(il::type::kI4, convert_operand(bytes, il::type::kI4, 0, 0, nullptr, nullptr, nullptr));
}

// A copy's bytes: an automatic copy's, or a dummy's storage, from its own descriptor.
Var* held_bytes(const PrivateCopy& p) {
    if (p.dynamic && p.storage && p.storage->companion)
        return held(il::type::kI4, convert_operand(load_descriptor_word(p.storage->companion, rzv::storage::word_byte_size),
                                                   il::type::kI4, 0, 0, nullptr, nullptr, nullptr));
    return held_bytes(p.dynamic && !p.storage && is_automatic_object(p.copy) ? p.copy : p.original);
}

int reduction_operator(int code) {
    namespace ic = front::intrinsic_code;
    switch (code) {
        case 3: case 4: return 1;       // + -
        case 5: return 2;               // *
        case ic::kMax: case ic::kAmax1: case ic::kDmax1: case ic::kQmax1: return 3;
        case ic::kMin: case ic::kAmin1: case ic::kDmin1: case ic::kQmin1: return 4;
        case 16: return 5;              // .AND.
        case 15: return 6;              // .OR.
        case 17: return 7;              // .EQV.
        case 18: case 19: return 8;     // .NEQV. .XOR.
        case ic::kIand: return 9;
        case ic::kIor: return 10;
        case ic::kIeor: return 11;
        default: lowering_error(fe3_error::kNotBuilt);
    }
}

void add_copy(Scope& scope, Var* v, int mode, int op, Pud* owner);

// The variables one clause item names: itself, or a COMMON block's members.
std::vector<Var*> clause_items(const front::Der* d) {
    auto* r = static_cast<Record*>(d->object);
    std::vector<Var*> items;
    if (r && r->kind == il::kind::kCom) {
        for (il::CommonMember* m = reinterpret_cast<il::CommonBlock*>(r)->members; m; m = m->next)
            items.push_back(m->symbol);
    } else {
        items.push_back(static_cast<Var*>(d->object));
    }
    return items;
}

void add_copies(Scope& scope, const front::Der* list, int mode, int op, Pud* owner) {
    for (const front::Der* d = list; d; d = d->next)
        for (Var* v : clause_items(d)) add_copy(scope, v, mode, op, owner);
}

void add_copy(Scope& scope, Var* v, int mode, int op, Pud* owner) {
    if (!v || v->kind != il::kind::kVar) lowering_error(fe3_error::kOmpItem);
    bool found = false;
    for (PrivateCopy& p : scope.copies)
        if (p.original == v) {
            if (p.dynamic && mode == copy_mode::kReduction) lowering_error(fe3_error::kNotBuilt);
            if (p.owning && (mode & copy_mode::kReduction)) lowering_error(fe3_error::kNotBuilt);
            p.mode |= mode;
            if (mode == copy_mode::kReduction) p.op = op;
            found = true;
        }
    if (found) return;
    if (mode == copy_mode::kReduction && !element_size(v->type)) lowering_error(fe3_error::kNotBuilt);
    scope.copies.push_back(make_copy(v, owner, mode, op));
}

Scope& make_scope(const OmpConstruct* c, Pud* owner) {
    Scope& scope = omp().scopes[c];
    scope.construct = c;
    add_copies(scope, c->private_list, copy_mode::kPrivate, 0, owner);
    add_copies(scope, c->firstprivate, copy_mode::kFirst, 0, owner);
    add_copies(scope, c->lastprivate, copy_mode::kLast, 0, owner);
    for (const scan::OmpReduction* r = c->reductions; r; r = r->next)
        add_copies(scope, r->items, copy_mode::kReduction, reduction_operator(r->code), owner);
    return scope;
}

// A work-sharing construct's copies whose storage is made at run time
// (ALLOCATABLE, automatic, assumed-length and adjustable ones), made before
// the unit's entry; its other copies are made when the construct is lowered.
void make_dynamic_copies(const OmpConstruct* c, Pud* owner) {
    const std::pair<const front::Der*, int> lists[] = {
        {c->private_list, copy_mode::kPrivate}, {c->firstprivate, copy_mode::kFirst}, {c->lastprivate, copy_mode::kLast}};
    for (const auto& [list, mode] : lists)
        for (const front::Der* d = list; d; d = d->next) {
            for (Var* v : clause_items(d)) {
                if (!v || v->kind != il::kind::kVar) continue;
                PrivateCopy p{};
                Scope& scope = omp().scopes[c];
                bool known = false;
                for (const PrivateCopy& q : scope.copies) known = known || q.original == v;
                if (!known && dynamic_copy(v, owner, mode, 0, &p)) scope.copies.push_back(p);
            }
        }
}

// Storage for an automatic object's descriptor, of the size it holds.
void allocate_automatic(Var* descriptor) {
    auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
    r->object = descriptor;
    emit_runtime_call(kRoutineAdt, build_allocation_call_args(r, kAllocateUnchecked, nullptr, 1, kPlainList));
}

// The structures of a derived-type copy of constant size.
Record* structure_count(const Var* v) {
    const std::int64_t element = front::element_length(v);
    if (element <= 0) lowering_error(fe3_error::kNotBuilt);
    return integer_constant(lowering_state().address_type, byte_size(v) / element);
}

// The structures of an automatic or adjustable array of an owning type:
// their address and count (the references are renamed to a copy's).
std::pair<Record*, Record*> structures_of(Var* v) {
    const std::int64_t element = front::element_length(v);
    if (!v->companion || element <= 0) lowering_error(fe3_error::kNotBuilt);
    Var* base = new_address_temporary();
    emit_il_move(0, base, is_automatic_object(v) ? load_descriptor_word(v->companion, rzv::storage::word_base)
                                                 : static_cast<Record*>(v->companion));
    Var* count = new_address_temporary();
    emit_il_move(0, count, emit_index_op(ctl_opc::kDiv, held_bytes(v), address_constant(element)));
    return {base, count};
}

// The structures of an owning copy's storage: their address and count (a
// copy of run-time size is an automatic object).
std::pair<Record*, Record*> copy_structures(const PrivateCopy& p) {
    Var* storage = p.storage ? p.storage : p.copy;
    if (!p.dynamic) return {address_of_structure(storage), structure_count(storage)};
    return structures_of(storage);
}

// The operations from after `mark` to the insertion point read or write
// the originals of the construct's copies.
void exempt_since(Gen* mark, const OmpConstruct* construct) {
    Gen* last = lowering_state().insertion_point;
    for (Record* r = mark ? mark->link : last; r && r->kind == il::kind::kGen; r = r->link) {
        omp().exempt[static_cast<Gen*>(r)] = construct;
        if (r == last) break;
    }
}

// The address of a run-time-size original's structures: an automatic
// array's storage, an adjustable dummy's from its address slot.
Record* original_structures(const Scope& scope, const PrivateCopy& p) {
    Gen* mark = lowering_state().insertion_point;
    Var* a = new_address_temporary();
    if (is_automatic_object(p.original) && p.original->companion)
        emit_il_move(0, a, load_descriptor_word(p.original->companion, rzv::storage::word_base));
    else if (scan::is_dummy(p.original) && p.original->companion)
        emit_il_move(0, a, p.original->companion);
    else
        lowering_error(fe3_error::kNotBuilt);
    exempt_since(mark, scope.construct);
    return a;
}

// The allocated components of a scope's copies of types that own them; a
// region's copy of run-time size is its unit's automatic object, whose
// components its unit's exit releases.
void release_owned(const Scope& scope) {
    for (const PrivateCopy& p : scope.copies) {
        if (!p.owning) continue;
        if (p.storage && is_assumed_shape(p.original)) {
            passed_components(p, true);
            continue;
        }
        Var* storage = p.storage ? p.storage : p.copy;
        if (p.dynamic && !omp().construct_storage.count(storage)) continue;
        const auto [address, count] = copy_structures(p);
        release_allocatable_components(storage, address, count);
    }
}

// A copy between a private copy and its original: the call and the loads
// of its operands (an automatic original's base) read the original.
void copy_exempt(const Scope& scope, Var* flag, Var* to, Var* from, Var* bytes) {
    Gen* mark = lowering_state().insertion_point;
    Record* to_address = by_address(to);
    Record* from_address = by_address(from);
    Gen* call = call_runtime(prt::kCopy, {flag, to_address, from_address, bytes});
    for (Record* r = mark ? mark->link : call; r && r->kind == il::kind::kGen; r = r->link) {
        omp().exempt[static_cast<Gen*>(r)] = scope.construct;
        if (r == call) break;
    }
}

// A POINTER copy's association: a COMMON member's copy is reached as the
// member is, through a slot holding its descriptor's address (the unit's
// slot of the member's is renamed to it); the association copied between
// the copy's descriptor and the member's, in its block (of the same
// layout), in or out when the flag is not zero.
bool copy_association(const Scope& scope, const PrivateCopy& p, Var* flag, bool in) {
    if (!p.dynamic || !(p.copy->flags2 & scan::kVar2Pointer)) return false;
    if (!p.member) {
        if (flag) lowering_error(fe3_error::kNotBuilt);
        return true;
    }
    Var* copy = p.copy->companion;
    Var* view = p.original->companion;
    const std::int64_t bytes = copy ? byte_size(copy) : 0;
    if (!copy || !view || !view->companion || bytes <= 0) lowering_error(fe3_error::kNotBuilt);
    if (in) omp().member_slots[p.copy] = {view->companion, address_of_variable(copy)};
    if (!flag) return true;
    Gen* mark = lowering_state().insertion_point;
    Record* member = bytes_at(address_of_variable(p.original), address_constant(bytes));
    Record* own = by_address(copy);
    call_runtime(prt::kCopy, {flag, in ? own : member, in ? member : own, held_integer(bytes)});
    exempt_since(mark, scope.construct);
    return true;
}

// FIRSTPRIVATE copies take their originals' values; REDUCTION copies start
// from the operator's identity.
void emit_copies_in(const Scope& scope) {
    for (const PrivateCopy& p : scope.copies) {
        if (copy_association(scope, p, (p.mode & copy_mode::kFirst) ? held_integer(1) : nullptr, true)) continue;
        auto copy_first = [&] {
            if (p.mode & copy_mode::kFirst) copy_exempt(scope, held_integer(1), p.copy, p.original, held_bytes(p));
        };
        // The copied structures' components get storage of their own; a
        // PRIVATE copy's start unallocated.
        auto own_components = [&] {
            if (!p.owning) return;
            Var* storage = p.storage ? p.storage : p.copy;
            const auto [address, count] = copy_structures(p);
            if (p.mode & copy_mode::kFirst) copy_allocatable_components(storage, address, address, count);
            else nullify_allocatable_components(storage, address, count);
        };
        if (p.dynamic && p.storage && is_assumed_shape(p.original)) {
            // Storage of the elements' span; the first element where the
            // original's lowest offset puts it.
            Var* to = p.storage->companion;
            Var* low = new_address_temporary();
            Record* span = passed_span(p.original, passed_shape(p.original), low);
            if (!to) lowering_error(fe3_error::kNotBuilt);
            emit_il_store(0, descriptor_word(to, static_cast<int>(rzv::storage::word_byte_size)), span, nullptr);
            allocate_automatic(to);
            emit_il_move(0, p.copy->companion,
                         emit_index_op(opc::kSub, load_descriptor_word(to, rzv::storage::word_base), low));
            if (p.mode & copy_mode::kFirst) copy_passed_elements(scope.construct, p, nullptr);
            else if (p.owning) passed_components(p, false);
            continue;
        }
        if (p.dynamic && p.storage) {
            // A dummy's bytes (an assumed length, or an adjustable array's
            // elements): storage of that many, its address in the slot. A
            // length of an expression is in the type record the original's
            // entry gave it, after the copy was made.
            p.copy->descriptor = p.storage->descriptor = p.original->descriptor;
            Var* to = p.storage->companion;
            Record* length = dummy_bytes(p.original);
            if (!to || !length) lowering_error(fe3_error::kNotBuilt);
            emit_il_store(0, descriptor_word(to, static_cast<int>(rzv::storage::word_byte_size)),
                          convert_operand(length, lowering_state().address_type, 0, 0, nullptr, nullptr, nullptr),
                          nullptr);
            // An owning array's element count too: the unit's exit releases its elements' components by it.
            if (p.owning && (p.original->shape_flags & il::kShapeArray)) {
                const std::int64_t element = front::element_length(p.original);
                if (element <= 0) lowering_error(fe3_error::kNotBuilt);
                emit_il_store(0, descriptor_word(to, static_cast<int>(rzv::storage::word_element_count)),
                              emit_index_op(ctl_opc::kDiv, load_descriptor_word(to, rzv::storage::word_byte_size),
                                            address_constant(element)),
                              nullptr);
            }
            allocate_automatic(to);
            emit_il_move(0, p.copy->companion, load_descriptor_word(to, rzv::storage::word_base));
            copy_first();
            own_components();
            continue;
        }
        if (p.dynamic && is_automatic_object(p.copy)) {
            // The original's sizes, then storage of its own.
            Var* from = p.original->companion;
            Var* to = p.copy->companion;
            const std::int64_t bytes = byte_size(to);
            if (!from || !to || bytes <= 0 || byte_size(from) != bytes) lowering_error(fe3_error::kNotBuilt);
            Gen* g = call_runtime(prt::kCopy, {held_integer(1), by_address(to), by_address(from), held_integer(bytes)});
            omp().exempt[g] = scope.construct;
            allocate_automatic(to);
        }
        if (p.storage) {
            il::Lgs* l = nullptr;
            make_operand(&l, il::kind::kAxd, p.storage);
            IlTemplate a{};
            a.opcode = ctl_opc::kAddr;
            a.operand[0] = p.copy->companion;
            a.operand[1] = l;
            emit_il(a);
        }
        copy_first();
        own_components();
        if (p.mode & copy_mode::kReduction) {
            const std::int64_t count = byte_size(p.original) / element_size(p.original->type);
            call_runtime(prt::kReductionInit,
                         {held_integer(p.op), held_integer(p.original->type), held_integer(count), by_address(p.copy)});
        }
    }
}

// At a work-sharing construct's END: its ALLOCATABLE copies still
// allocated (automatic false), or what its start made: the storage of its
// automatic and assumed-length copies and the allocated components of its
// copies that own them (automatic true).
void release_dynamic_copies(const OmpConstruct* opener, bool automatic) {
    auto it = opener ? omp().scopes.find(opener) : omp().scopes.end();
    if (it == omp().scopes.end()) return;
    if (automatic) release_owned(it->second);
    std::vector<ReleaseRecord*> records;
    for (const PrivateCopy& p : it->second.copies) {
        if (!p.dynamic) continue;
        Var* storage = p.storage ? p.storage : p.copy;
        const bool own = omp().construct_storage.count(storage) != 0;
        if (automatic ? !own : !entity_descriptor(p.copy) || (p.copy->flags2 & scan::kVar2Pointer)) continue;
        // An ALLOCATABLE array of a type with allocatable components: what its elements own goes first.
        if (!automatic && (p.copy->flags2 & scan::kVar2Allocatable) && owns_component_storage(p.copy)) {
            release_allocatable_storage(storage->companion, p.copy);
            continue;
        }
        auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        r->object = storage->companion;
        if (automatic) r->flags = kReleaseThroughTemporaries;
        records.push_back(r);
    }
    if (!records.empty()) emit_release_calls(records);
}

// A LASTPRIVATE copy of a type with allocatable components goes back as
// an assignment does, when the flag is not zero: the original's allocated
// components are released, the bytes copied, and each allocated component
// of the copy copied into storage of the original's own. The original's
// address is taken where the renaming of the construct passes over it.
void copy_owning_out(const Scope& scope, const PrivateCopy& p, Var* flag) {
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    emit_branch(ctl_opc::kBeq, skip, flag, integer_constant(flag->type, 0));
    fe3_start_block();
    Record* to = nullptr;
    if (p.dynamic) {
        to = original_structures(scope, p);
    } else {
        to = address_of_structure(p.original);
        omp().exempt[lowering_state().insertion_point] = scope.construct;
    }
    Var* storage = p.storage ? p.storage : p.copy;
    const auto [from, count] = copy_structures(p);
    release_allocatable_components(p.original, to, count);
    Record* bytes = p.dynamic ? emit_index_op(opc::kMult, count, address_constant(front::element_length(storage)))
                              : address_constant(byte_size(storage));
    emit_il_cmove(0, bytes_at(to, bytes), bytes_at(from, bytes), nullptr, nullptr);
    copy_allocatable_components(p.original, to, from, count);
    start_labelled_block(skip, lowering_state().statement_line_record);
}

// LASTPRIVATE copies go back from the thread that ran the last iteration
// (or section); REDUCTION copies are combined into their originals.
void emit_copies_out(const Scope& scope, Var* last_flag) {
    for (const PrivateCopy& p : scope.copies) {
        if (copy_association(scope, p, (p.mode & copy_mode::kLast) ? last_flag : nullptr, false)) continue;
        if ((p.mode & copy_mode::kLast) && last_flag && p.storage && is_assumed_shape(p.original))
            copy_passed_elements(scope.construct, p, last_flag);
        else if ((p.mode & copy_mode::kLast) && last_flag && p.owning)
            copy_owning_out(scope, p, last_flag);
        else if ((p.mode & copy_mode::kLast) && last_flag)
            copy_exempt(scope, last_flag, p.original, p.copy, held_bytes(p));
        if (p.mode & copy_mode::kReduction) {
            const std::int64_t count = byte_size(p.original) / element_size(p.original->type);
            Gen* g = call_runtime(prt::kReductionCombine, {held_integer(p.op), held_integer(p.original->type),
                                                           held_integer(count), by_address(p.original),
                                                           by_address(p.copy)});
            omp().exempt[g] = scope.construct;
        }
    }
}

// ---- THREADPRIVATE COMMON blocks --------------------------------------------------------

bool names_block(const front::Der* list, const il::CommonBlock* block, const Var* member) {
    for (const front::Der* d = list; d; d = d->next)
        if (d->object == block || d->object == member) return true;
    return false;
}

// The THREADPRIVATE storage the unit and its hosts reach: each member of
// a THREADPRIVATE block, and each THREADPRIVATE variable of a module's
// storage, copied into the unit.
UnitThreads& make_unit_threads(Pud* unit) {
    UnitThreads& t = omp().unit_threads[unit];
    auto region = omp().region_of.find(unit);
    const OmpConstruct* parallel = region == omp().region_of.end() ? nullptr : region->second;
    for (Pud* u = unit; u; u = u->parent) {
        for (il::CommonBlock* b = u->common_blocks; b; b = b->next) {
            const bool whole = b->marks & scan::kCommonOmpThreadprivate;
            if (!whole && !scan::holds_threadprivate(b)) continue;
            // The block's bytes are reached through its member at offset 0,
            // which need not be the first in storage order (a module's
            // storage laid out around an EQUIVALENCE class).
            const il::CommonMember* start = b->members;
            while (start && start->offset != 0) start = start->next;
            if (!start || b->size <= 0) lowering_error(fe3_error::kNotBuilt);
            for (il::CommonMember* m = b->members; m; m = m->next) {
                Var* v = m->symbol;
                if (!v || v->kind != il::kind::kVar) lowering_error(fe3_error::kOmpItem);
                if (!whole && !scan::is_threadprivate(v)) continue;
                // EQUIVALENCE-associated storage is not copied member by member.
                if (v->flags2 & scan::kVar2Equivalenced) lowering_error(fe3_error::kNotBuilt);
                const bool copyin = parallel && names_block(parallel->copyin, b, v);
                if ((v->flags2 & scan::kVar2Pointer) && !(v->flags2 & scan::kVar2DummyProcedure)) {
                    // A POINTER: its descriptor, the block's bytes up to the
                    // next member, in a local of the unit that the slot its
                    // references go through points to (COPYIN copies the
                    // association).
                    const std::int64_t span = (m->next ? m->next->offset : b->size) - m->offset;
                    const int word = lowering_state().address_type == il::type::kI8 ? 8 : 4;
                    Var* slot = v->companion ? v->companion->companion : nullptr;
                    if (span <= 0 || !slot || !is_block_descriptor(v->companion)) lowering_error(fe3_error::kNotBuilt);
                    Var* copy = front::make_word_record_temporary(static_cast<int>((span + word - 1) / word), 1, 0);
                    t.members.push_back(ThreadMember{copy, start->symbol, b, m->offset,
                                                     static_cast<std::int32_t>(span), copyin, slot});
                    continue;
                }
                // Any other member has no copy: the unit reaches it in the
                // calling thread's instance.
                if (!copied_by_bytes(v) || byte_size(v) <= 0 || v->companion ||
                    (v->flags2 & (scan::kVar2Allocatable | scan::kVar2DummyProcedure)))
                    lowering_error(fe3_error::kNotBuilt);
                Var* at = make_local_copy(v, unit);
                at->storage_class = il::storage_class::kDummy;
                at->companion = new_scalar_temporary(lowering_state().pointer_type);
                t.scope.copies.push_back(PrivateCopy{v, at, copy_mode::kThread, 0});
                // While the unit's statements are lowered the member is
                // reached as a dummy is, through the slot; the renaming
                // then names the unit's view of it.
                t.disguised.push_back(Disguise{v, v->storage_class});
                omp().disguised.insert(v);
                v->storage_class = il::storage_class::kDummy;
                v->companion = at->companion;
                ThreadMember d{at, start->symbol, b, m->offset, static_cast<std::int32_t>(byte_size(v)), copyin};
                d.direct = true;
                t.members.push_back(d);
            }
        }
    }
    return t;
}

// direction: 0 load from the thread's instance, 1 store into it, 2 load
// the COPYIN members from the master's (a region's entry) and the others
// from the thread's; around a call 3 stores and keeps the copy's bytes,
// 4 stores what the call changed in the copy (through a dummy associated
// with it) and loads. A member reached through its slot has the slot set
// at 0 and 2 (5; 6 after the COPYIN of the master's values into the
// thread's instance).
void transfer_members(const UnitThreads& t, int direction) {
    for (const ThreadMember& m : t.members) {
        if (m.direct && direction != 0 && direction != 2) continue;
        const il::Spl* name = m.block->name;
        const std::size_t length = name ? name->length : 0;
        std::vector<unsigned char> text(4 + length + 1, 0);
        const auto n = static_cast<std::uint32_t>(length);
        std::memcpy(text.data(), &n, 4);
        if (length) std::memcpy(text.data() + 4, name->text(), length);
        Cnt* spelling = front::make_constant(il::type::kChar, 0, text.data());
        spelling->flags |= il::cnt_flag::kMemory;
        // The name's address, passed as an address-sized word.
        Var* name_address = new_scalar_temporary(lowering_state().address_type);
        IlTemplate a{};
        a.opcode = ctl_opc::kAddr;
        a.operand[0] = name_address;
        a.operand[1] = spelling;
        emit_il(a);
        int d = direction == 2 && !m.copyin ? 0 : direction;
        if (m.direct) d = d == 2 ? 6 : 5;
        Gen* g = call_runtime(prt::kThreadMember, {m.base, held_integer(m.block->size), name_address,
                                                   held_integer(static_cast<std::int64_t>(length)),
                                                   held_integer(m.offset), held_integer(m.bytes),
                                                   m.direct ? m.copy->companion : m.copy, held_integer(d)});
        omp().raw.insert(g);
    }
}

// The POINTER members' slots given their copies' addresses (after the
// entry set them to the block's).
void point_member_slots(const UnitThreads& t) {
    for (const ThreadMember& m : t.members) {
        if (!m.slot) continue;
        IlTemplate a{};
        a.opcode = ctl_opc::kAddr;
        a.operand[0] = m.slot;
        a.operand[1] = make_operand(nullptr, il::kind::kAxd, m.copy);
        emit_il(a);
    }
}

// ---- locks ----------------------------------------------------------------------------

// The key of a named lock: a 64-bit hash of its name.
std::uint64_t lock_key(const char* text, std::size_t length) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 1099511628211ull;
    }
    return h;
}

void lock_call(int code, std::uint64_t key) {
    call_runtime(code, {held_integer(static_cast<std::int32_t>(key & 0xffffffffu)),
                        held_integer(static_cast<std::int32_t>(key >> 32))});
}

std::uint64_t critical_key(const OmpConstruct* c) {
    const auto* v = c->private_list ? static_cast<const Var*>(c->private_list->object) : nullptr;
    if (!v || (v->flags & il::var_flag::kNumbered) || !v->name.spelling) return lock_key("", 0);
    const il::Spl* name = v->name.spelling;
    std::string text = "_OMP_CRITICAL_";
    text.append(name->text(), name->length);
    return lock_key(text.data(), text.size());
}

const char* atomic_lock_name(int type) {
    switch (type) {
        case il::type::kI1: return "_OMP_ATOMIC_I1";
        case il::type::kI2: return "_OMP_ATOMIC_I2";
        case il::type::kI4: return "_OMP_ATOMIC_I4";
        case il::type::kI8: return "_OMP_ATOMIC_I8";
        case il::type::kR4: return "_OMP_ATOMIC_R4";
        case il::type::kR8: return "_OMP_ATOMIC_R8";
        case il::type::kR16: return "_OMP_ATOMIC_R16";
        case il::type::kC8: return "_OMP_ATOMIC_C8";
        case il::type::kC16: return "_OMP_ATOMIC_C16";
        case il::type::kC32: return "_OMP_ATOMIC_C32";
        case il::type::kL1: return "_OMP_ATOMIC_L1";
        case il::type::kL2: return "_OMP_ATOMIC_L2";
        case il::type::kL4: return "_OMP_ATOMIC_L4";
        case il::type::kL8: return "_OMP_ATOMIC_L8";
        default: lowering_error(fe3_error::kNotBuilt);
    }
}

// ---- the constructs ---------------------------------------------------------------------

// A branch around the construct's body unless flag is set; the label is
// placed at the construct's END.
void skip_unless(const OmpConstruct* c, Var* flag) {
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    omp().skip_labels[c] = skip;
    emit_branch(ctl_opc::kBeq, skip, flag, integer_constant(il::type::kI4, 0));
}

void place_skip_label(const OmpConstruct* opener) {
    auto it = omp().skip_labels.find(opener);
    if (it == omp().skip_labels.end()) lowering_error(fe3_error::kOmpStructure);
    start_labelled_block(it->second, current_item()->statement);
}

// A clause expression's value as the run time reads it: a variable of
// the type as it is, any other value evaluated into a temporary.
Var* clause_value(const void* expression, int type, bool* evaluated_any) {
    auto* node = static_cast<Record*>(const_cast<void*>(expression));
    std::uint8_t is_array = 0;
    Record* v = lower_expression(node, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kOmpClause);
    if (v->kind == il::kind::kVar && v->type == type && !(static_cast<Var*>(v)->shape_flags & il::kShapeArray)) {
        release_statement_temporaries();
        return static_cast<Var*>(v);
    }
    v = convert_operand(v, type, 0, 0, nullptr, nullptr, nullptr);
    Var* t = held(type, v);
    release_statement_temporaries();
    *evaluated_any = true;
    return t;
}

// IF and NUM_THREADS evaluated (in a block of their own before the FENCE),
// then the fork-join. A NUM_THREADS value known only at run time is checked
// there (a constant one was by FE2).
void lower_parallel(const OmpConstruct* c) {
    auto it = omp().regions.find(c);
    if (it == omp().regions.end()) lowering_error(fe3_error::kOmpStructure);
    bool evaluated_any = false;
    Var* threads = c->num_threads ? clause_value(c->num_threads, il::type::kI4, &evaluated_any) : nullptr;
    Var* condition = c->if_expression ? clause_value(c->if_expression, il::type::kL4, &evaluated_any) : nullptr;
    const bool checked = c->num_threads && scan::record_kind(c->num_threads) != il::kind::kCnt;
    if (checked) call_runtime(prt::kThreadsCheck, {threads});
    if (checked || evaluated_any) fe3_start_block();
    emit_fence(c);
    call_runtime(prt::kFork, {threads ? threads : held_integer(0), condition ? condition : held_integer(1), it->second});
}

// The DO loop that follows gets the calling thread's block of iterations.
void lower_do(const OmpConstruct* c) {
    const StatementItem* next = current_item()->next;
    if (!next || next->code != 12) lowering_error(fe3_error::kOmpStructure);
    auto* loop = reinterpret_cast<sema::AnalysedDo*>(const_cast<StatementItem*>(next));
    const scan::DoControl* control = loop->control;
    if (!control || (loop->marks & sema::kDoNoControl) || !loop->start || !loop->end) lowering_error(fe3_error::kNotBuilt);
    const Var* variable = static_cast<const Var*>(control->variable);
    const int vtype = variable ? variable->type : 0;
    if (!il::is_integer_type(vtype)) lowering_error(fe3_error::kNotBuilt);
    // INTEGER(1) and INTEGER(2) loops share out their iterations as INTEGER(4)
    // ones; the loop converts the block's bounds back to its variable's kind.
    const int type = vtype == il::type::kI8 ? il::type::kI8 : il::type::kI4;
    // A chunk size known only at run time, and OMP_SCHEDULE for
    // SCHEDULE(RUNTIME), are checked there (a constant chunk was by FE2).
    bool evaluated_any = false;
    Var* chunk = c->chunk ? clause_value(c->chunk, il::type::kI8, &evaluated_any) : nullptr;
    const bool checked = c->chunk && scan::record_kind(c->chunk) != il::kind::kCnt;
    if (checked) call_runtime(prt::kChunkCheck, {chunk});
    if (checked || evaluated_any) fe3_start_block();
    if (c->schedule == scan::kOmpScheduleRuntime) call_runtime(prt::kScheduleCheck, {});
    emit_fence(c);
    Scope& scope = make_scope(c, lowering_unit());
    emit_copies_in(scope);
    Record* first = settle_loop_parameter(loop->start, type);
    Record* last = settle_loop_parameter(loop->end, type);
    Record* step = loop->step ? settle_loop_parameter(loop->step, type) : integer_constant(type, 1);
    Var* first_held = held(type, first);
    Var* last_held = held(type, last);
    Var* step_held = held(type, step);
    // An ORDERED loop's kind has 8 added: the run time gives it a turn of its own.
    Var* kind = held_integer(c->schedule + (c->flags & scan::kOmpOrderedClause ? 8 : 0));
    if (!chunk) chunk = held(il::type::kI8, integer_constant(il::type::kI8, 0));
    Var* state = new_scalar_temporary(il::type::kI8);
    emit_il_move(0, state, integer_constant(il::type::kI8, 0));
    Var* my_first = new_scalar_temporary(type);
    Var* my_last = new_scalar_temporary(type);
    Var* runs_last = new_scalar_temporary(il::type::kI4);
    Var* more = new_scalar_temporary(il::type::kI4);
    // The thread runs the loop once a chunk it is given.
    Oud* top = nullptr;
    Oud* done = nullptr;
    front::make_label(&top, 0);
    front::make_label(&done, 0);
    start_labelled_block(top, current_item()->statement);
    call_runtime(type == il::type::kI4 ? prt::kDo4 : prt::kDo8,
                 {first_held, last_held, step_held, kind, chunk, state, my_first, my_last, runs_last, more});
    emit_branch(ctl_opc::kBeq, done, more, integer_constant(il::type::kI4, 0));
    omp().chunk_loops[c] = {top, done};
    omp().last_flags[c] = runs_last;
    loop->start = my_first;
    loop->end = my_last;
    loop->step = step_held;
    loop->trip_count = nullptr;
}

void end_worksharing(const OmpConstruct* end) {
    const OmpConstruct* opener = end->matching;
    auto it = opener ? omp().scopes.find(opener) : omp().scopes.end();
    if (it == omp().scopes.end()) lowering_error(fe3_error::kOmpStructure);
    auto chunks = omp().chunk_loops.find(opener);
    if (chunks != omp().chunk_loops.end()) {
        if (opener->flags & scan::kOmpOrderedClause) call_runtime(prt::kOrderedDone, {});
        emit_goto(chunks->second.first);
        start_labelled_block(chunks->second.second, current_item()->statement);
    }
    auto flag = omp().last_flags.find(opener);
    // A variable in FIRSTPRIVATE and LASTPRIVATE goes back only after every
    // thread has taken its first value from it.
    for (const PrivateCopy& p : it->second.copies)
        if ((p.mode & copy_mode::kFirst) && (p.mode & copy_mode::kLast)) {
            barrier();
            break;
        }
    emit_copies_out(it->second, flag == omp().last_flags.end() ? nullptr : flag->second);
    release_dynamic_copies(opener, false);
    release_dynamic_copies(opener, true);
    emit_fence(end);
    if (!(end->flags & scan::kOmpNowait)) barrier();
}

// An explicit-shape dummy array of run-time size.
bool adjustable_dummy(const Var* v) {
    return scan::is_dummy(v) && (v->shape_flags & il::kShapeArray) && !is_assumed_shape(v) &&
           !(v->flags2 & (scan::kVar2Allocatable | scan::kVar2Pointer)) && byte_size(v) <= 0;
}

// COPYPRIVATE of an assumed-shape dummy whose elements each thread holds at
// strides of its own (an orphaned SINGLE's dummy, each thread's actual its
// own): the running thread's first element's address and byte strides go
// to the others, each of which copies its elements from there through
// both (the END SINGLE's barrier keeps the running thread's elements until
// all have read them). A type with allocatable components copies as an
// assignment does.
void copy_private_strided(Var* v, Var* flag) {
    const PassedShape shape = passed_shape(v);
    const int address = lowering_state().address_type;
    Record* element = element_bytes(v);
    Var* own = new_address_temporary();
    emit_il_move(0, own, v->companion);
    std::vector<Var*> words{new_address_temporary()};
    emit_il_move(0, words[0], v->companion);
    for (Record* stride : shape.strides) words.push_back(held(address, stride));
    for (Var* w : words) call_runtime(prt::kCopyPrivate, {flag, w, held_integer(element_size(address))});
    const std::vector<Record*> strides(words.begin() + 1, words.end());
    const bool owning = owns_component_storage(v);
    Oud* skip = skip_on(flag, false);
    for_each_offset(shape, strides, [&](Var* offset, Var* from_offset) {
        Var* target = element_at(own, offset);
        Var* source = element_at(words[0], from_offset);
        if (owning) release_allocatable_components(v, target, address_constant(1));
        emit_il_cmove(0, bytes_at(target, element), bytes_at(source, element), nullptr, nullptr);
        if (owning) copy_allocatable_components(v, target, target, address_constant(1));
    });
    start_labelled_block(skip, lowering_state().statement_line_record);
}

// COPYPRIVATE of an assumed-shape dummy: of the region's private copy,
// every thread's copy holds the elements at the same offsets in storage of
// the same span, which goes whole (the gaps are the copies' own); else
// element by element.
void copy_private_passed(Var* v, Var* flag) {
    const PrivateCopy* copy = nullptr;
    auto region = omp().region_of.find(lowering_unit());
    if (region != omp().region_of.end())
        for (const PrivateCopy& p : omp().scopes[region->second].copies)
            if (p.original == v && p.dynamic && p.storage) copy = &p;
    if (!copy) {
        copy_private_strided(v, flag);
        return;
    }
    if (!copy->storage->companion) lowering_error(fe3_error::kNotBuilt);
    // A type with allocatable components: the other threads' go first, and
    // after the bytes each allocated one gets storage of its thread's own.
    auto others = [&](bool release) {
        if (!copy->owning) return;
        Oud* skip = skip_on(flag, false);
        for_each_offset(passed_shape(v), {}, [&](Var* offset, Var*) {
            Var* at = element_at(copy->copy->companion, offset);
            if (release) release_allocatable_components(v, at, address_constant(1));
            else copy_allocatable_components(v, at, at, address_constant(1));
        });
        start_labelled_block(skip, lowering_state().statement_line_record);
    };
    others(true);
    Var* storage = copy->storage->companion;
    Record* base = load_descriptor_word(storage, rzv::storage::word_base);
    Record* bytes = load_descriptor_word(storage, rzv::storage::word_byte_size);
    call_runtime(prt::kCopyPrivate,
                 {flag, bytes_at(base, bytes),
                  held(il::type::kI4, convert_operand(bytes, il::type::kI4, 0, 0, nullptr, nullptr, nullptr))});
    others(false);
}

void lower_directive(const OmpConstruct* c) {
    LoweringState& s = lowering_state();
    Pud* unit = lowering_unit();
    switch (c->directive) {
        case k::kParallel:
            lower_parallel(c);
            return;
        case k::kEndParallel:
            emit_fence(c);
            return;
        case k::kDo:
            lower_do(c);
            return;
        case k::kEndDo: case k::kEndSections:
            end_worksharing(c);
            return;
        case k::kSections:
            emit_fence(c);
            emit_copies_in(make_scope(c, unit));
            omp().section_counts[c] = 0;
            return;
        case k::kSection: {
            emit_fence(c);
            const scan::OmpStackEntry* e = c->entry;
            const OmpConstruct* sections = e && e->enclosing ? e->enclosing->construct : nullptr;
            auto n = sections ? omp().section_counts.find(sections) : omp().section_counts.end();
            if (n == omp().section_counts.end()) lowering_error(fe3_error::kOmpStructure);
            Var* flag = new_scalar_temporary(il::type::kI4);
            call_runtime(prt::kSection, {held_integer(n->second++), flag});
            omp().last_flags[sections] = flag;
            skip_unless(c, flag);
            return;
        }
        case k::kEndSectionBlock:
            place_skip_label(c->matching);
            emit_fence(c);
            return;
        case k::kSingle: case k::kMaster: case k::kWorkshare: {
            // WORKSHARE: its statements are one unit of work, run by one thread.
            emit_fence(c);
            Scope& scope = make_scope(c, unit);
            Var* flag = new_scalar_temporary(il::type::kI4);
            call_runtime(prt::kOne, {flag});
            omp().single_flags[c] = flag;
            skip_unless(c, flag);
            // The copies' set-up follows the branch, in a block of its own.
            if (!scope.copies.empty()) fe3_start_block();
            emit_copies_in(scope);
            return;
        }
        case k::kEndSingle: case k::kEndWorkshare: {
            // Only the thread that ran the block made its copies' storage.
            release_dynamic_copies(c->matching, true);
            place_skip_label(c->matching);
            release_dynamic_copies(c->matching, false);
            emit_fence(c);
            // COPYPRIVATE: the running thread's values go to the others.
            auto flag = omp().single_flags.find(c->matching);
            if (c->directive == k::kEndSingle && c->private_list) {
                if (flag == omp().single_flags.end()) lowering_error(fe3_error::kOmpStructure);
                for (const front::Der* d = c->private_list; d; d = d->next) {
                    for (Var* v : clause_items(d)) {
                        if (!v || v->kind != il::kind::kVar) lowering_error(fe3_error::kOmpItem);
                        if (scan::is_dummy(v) && is_assumed_shape(v)) {
                            copy_private_passed(v, flag->second);
                            continue;
                        }
                        // What the threads that did not run the block do around the copy.
                        auto in_others = [&](auto&& body) {
                            Oud* skip = nullptr;
                            front::make_label(&skip, 0);
                            emit_branch(ctl_opc::kBne, skip, flag->second, integer_constant(flag->second->type, 0));
                            fe3_start_block();
                            body();
                            start_labelled_block(skip, lowering_state().statement_line_record);
                        };
                        // A POINTER: its association, the bytes of its
                        // descriptor. An ALLOCATABLE array: the others'
                        // storage goes, and after the descriptor's bytes
                        // each gets storage of its own with the values.
                        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) {
                            Var* descriptor = (v->flags1 & scan::kVar1Dummy) ? nullptr : v->companion;
                            const std::int64_t bytes = descriptor ? byte_size(descriptor) : 0;
                            if (bytes <= 0) lowering_error(fe3_error::kNotBuilt);
                            const bool allocatable = !(v->flags2 & scan::kVar2Pointer);
                            if (allocatable) in_others([&] { release_allocatable_storage(descriptor, v); });
                            call_runtime(prt::kCopyPrivate, {flag->second, by_address(descriptor), held_integer(bytes)});
                            if (allocatable) in_others([&] { copy_allocatable_storage(descriptor, v); });
                            continue;
                        }
                        const bool run_time = byte_size(v) <= 0 && (is_automatic_object(v) || adjustable_dummy(v));
                        const bool owning = owns_component_storage(v) && (byte_size(v) > 0 || run_time);
                        if (!copied_by_bytes(v) && !owning) lowering_error(fe3_error::kNotBuilt);
                        // A type with allocatable components: the other
                        // threads' components go, and after the bytes each
                        // allocated one gets storage of its thread's own.
                        auto others = [&](bool release) {
                            in_others([&] {
                                const auto [at, count] = run_time ? structures_of(v) : std::pair<Record*, Record*>{
                                                                            address_of_structure(v), structure_count(v)};
                                if (release) release_allocatable_components(v, at, count);
                                else copy_allocatable_components(v, at, at, count);
                            });
                        };
                        if (owning) others(true);
                        call_runtime(prt::kCopyPrivate, {flag->second, by_address(v), held_bytes(v)});
                        if (owning) others(false);
                    }
                }
            }
            if (!(c->flags & scan::kOmpNowait)) barrier();
            return;
        }
        case k::kEndMaster:
            place_skip_label(c->matching);
            emit_fence(c);
            return;
        case k::kCritical:
            emit_fence(c);
            lock_call(prt::kLockTake, critical_key(c));
            return;
        case k::kEndCritical:
            lock_call(prt::kLockGive, critical_key(c->matching ? c->matching : c));
            emit_fence(c);
            return;
        case k::kBarrier:
            emit_fence(c);
            barrier();
            return;
        case k::kFlush:
            emit_fence(c);
            call_runtime(prt::kFlush, {});
            return;
        case k::kAtomic:
            s.atomic_pending = 1;
            s.atomic_directive = reinterpret_cast<Record*>(const_cast<OmpConstruct*>(c));
            return;
        case k::kOrdered:
            emit_fence(c);
            call_runtime(prt::kOrderedTurn, {});
            return;
        case k::kEndOrdered:
            emit_fence(c);
            return;
        default:
            lowering_error(fe3_error::kOmpStructure);
    }
}

// ---- outlining --------------------------------------------------------------------------

Pud* new_region_unit(Pud* host, const StatementItem* open, const StatementItem* end) {
    auto* p = il::new_perm_record<Pud>(il::kind::kPud);
    *p = *host;
    p->kind = il::kind::kPud;
    p->link = host->first_child;
    host->first_child = p;
    p->parent = host;
    p->first_child = nullptr;
    p->nesting_level = static_cast<std::uint8_t>(host->nesting_level + 1);
    char name[32];
    std::snprintf(name, sizeof name, "_PRL_%d", ++omp().region_counter);
    p->name = il::make_spelling(name);
    p->unit_kind = 4;
    p->flag_byte &= il::pud_byte::kNotOptimized;
    p->prl_marks = il::pud_prl::kOutlined | il::pud_prl::kParallelRegion;
    p->variables = nullptr;
    p->prgs = nullptr;
    p->aads = nullptr;
    p->vtds = nullptr;
    p->fp_var = p->sp_var = nullptr;
    p->first_block = p->last_block = nullptr;
    p->vk_operand_lists = nullptr;
    p->region_root = nullptr;
    p->esd_list = p->esd_tail = nullptr;
    p->vid_list = nullptr;
    p->entries = nullptr;
    p->marks = 0;
    std::memset(p->optimizer_state, 0, sizeof p->optimizer_state);
    // Its locals are each thread's own.
    p->frame_flags = il::pud_frame::kRecursive;
    p->locals_mark = 0;
    p->convention = 0;
    p->probe_answer = 0;
    p->frame_offset = p->frame_extent = 0;
    p->argument_bytes = 0;
    p->result = p->result_address = p->result_length = nullptr;
    p->dummies = nullptr;
    p->allocation_link = nullptr;
    p->exit_block = nullptr;
    p->unit_attributes = 0;
    p->call_weight = 0;
    p->own_vars_bvd = nullptr;
    p->mp_state = nullptr;
    p->return_block = nullptr;
    p->unit_flags = il::pud_flag::kInternal;
    p->argument_descriptor = nullptr;
    p->outgoing_area_size = 0;
    p->expansion_word = 0;
    p->linkage = 0;
    p->entry_label = p->exit_label = nullptr;
    p->first_statement = open->statement;
    p->last_statement = end->statement;
    p->interface_host = nullptr;
    p->managed = nullptr;
    p->extra = nullptr;
    p->common_blocks = nullptr;
    p->interface_tie = nullptr;
    p->dummy_list = nullptr;
    p->operator_nodes = nullptr;
    p->data_list = nullptr;
    p->threadprivate = nullptr;
    return p;
}

// ---- renaming ---------------------------------------------------------------------------

struct RenameContext {
    std::vector<const Scope*> stack;
    const OmpConstruct* skipped = nullptr;
    std::unordered_set<const il::Esd*> lists;  // the argument lists renamed so far
};

Var* renamed(Var* v, const RenameContext& ctx) {
    for (auto it = ctx.stack.rbegin(); it != ctx.stack.rend(); ++it) {
        if (ctx.skipped && (*it)->construct == ctx.skipped) continue;
        for (const PrivateCopy& p : (*it)->copies) {
            if (p.original == v) return p.copy;
            if (p.member) {
                // The member's descriptor, reached through the copy's slot.
                auto slots = omp().member_slots.find(p.copy);
                if (slots != omp().member_slots.end() && slots->second.first == v) return slots->second.second;
                if (p.original->companion == v) return v;
                continue;
            }
            // A dummy's address slot, wherever it is read: the copy's.
            if (p.storage && p.original->companion == v) return p.copy->companion;
            // An ALLOCATABLE or automatic object's descriptor: the copy's.
            if (p.dynamic && p.original->companion == v && p.copy->companion) return p.copy->companion;
        }
    }
    return v;
}

// Every variable below the slot named by the copy visible here.
void rename_slot(Record** slot, RenameContext& ctx) {
    Record* r = *slot;
    if (!r) return;
    auto word = [r](int n) { return il::record_word(r, n); };
    switch (r->kind) {
        case il::kind::kVar:
            *slot = renamed(static_cast<Var*>(r), ctx);
            return;
        // Records that name no variable of the unit; an operation named as
        // an operand holds its own operands.
        case il::kind::kPud: case il::kind::kErd: case il::kind::kInd: case il::kind::kLbd: case il::kind::kTed:
        case il::kind::kSpl: case il::kind::kSib: case il::kind::kBtl: case il::kind::kSed: case il::kind::kCom:
        case il::kind::kFnd: case il::kind::kCnt: case il::kind::kPrg: case il::kind::kStd: case il::kind::kVtd:
        case il::kind::kOud: case il::kind::kGen:
            return;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            rename_slot(&l->link, ctx);
            rename_slot(&l->second, ctx);
            rename_slot(&l->first, ctx);
            if (l->flags & il::lgs_flag::kFourthOperand) rename_slot(&l->fourth.operand, ctx);
            rename_slot(&l->third, ctx);
            return;
        }
        case il::kind::kAdc:
            rename_slot(&r->link, ctx);
            return;
        case il::kind::kGpl:
            for (Record* g = r; g; g = g->link) rename_slot(il::record_word(g, 3), ctx);
            return;
        case il::kind::kCtd: {
            auto* c = static_cast<il::Ctd*>(r);
            rename_slot(&c->first, ctx);
            rename_slot(&c->second, ctx);
            return;
        }
        case il::kind::kVct:
            rename_slot(word(1), ctx);
            rename_slot(word(4), ctx);
            return;
        case il::kind::kSzd: {
            auto* z = reinterpret_cast<front::Szd*>(r);
            rename_slot(&z->count, ctx);
            for (int i = 0; i < z->rank && i < front::kMaxRank; ++i) rename_slot(&z->extents[i], ctx);
            return;
        }
        case il::kind::kSfd: {
            auto* f = reinterpret_cast<front::Sfd*>(r);
            for (std::uint32_t i = 0; i < f->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
                rename_slot(&f->multipliers[i], ctx);
            return;
        }
        case il::kind::kAde: case il::kind::kAae: case il::kind::kLpe: case il::kind::kVsr:
            rename_slot(word(3), ctx);
            return;
        case il::kind::kVsf:
            rename_slot(word(3), ctx);
            rename_slot(word(4), ctx);
            return;
        case il::kind::kEsd:
            // A check descriptor is shared by every check of its variable:
            // a copy's checks take the copy's own.
            if (Var* checked = checked_variable(static_cast<il::Esd*>(r))) {
                if (Var* copy = renamed(checked, ctx); copy != checked) *slot = variable_check_descriptor(copy);
                return;
            }
            // The call's pieces; a list that entries of several pieces name is renamed once.
            for (auto* e = static_cast<il::Esd*>(r); e && ctx.lists.insert(e).second; e = next_lowered_piece(e))
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != il::esd_entry::kImmediate) rename_slot(&e->entries()[i].operand, ctx);
            return;
        case il::kind::kVid:
            rename_slot(word(3), ctx);
            rename_slot(word(4), ctx);
            rename_slot(word(5), ctx);
            return;
        default:
            break;
    }
    if (r->kind == fe3_kind::kQualifier) {
        // The object an operand is reached through, along the chain.
        for (Record* q = r; q && q->kind == fe3_kind::kQualifier; q = q->link)
            rename_slot(&static_cast<Qualifier*>(q)->object, ctx);
        return;
    }
    if (r->kind == il::kind::kAad) {
        // The items, then the hidden lengths and descriptor words (ESDs).
        auto* list = static_cast<il::Aad*>(r);
        for (Record* a = list->words[0]; a; a = a->link) rename_slot(&static_cast<il::Aae*>(a)->value, ctx);
        rename_slot(&list->words[2], ctx);
        rename_slot(&list->words[3], ctx);
        return;
    }
    // An operand form the renaming does not know: stop rather than leave a
    // reference to the shared variable.
    lowering_error(fe3_error::kOmpItem);
}

}  // namespace

void omp_reset() { omp() = OmpLowering{}; }

bool omp_private_copy(const Var* v) { return omp().copies.count(v) != 0; }

void omp_names_storage_itself(Record* call) {
    if (call && call->kind == il::kind::kGen) omp().raw.insert(static_cast<Gen*>(call));
}

bool omp_member_through_slot(const Var* v) { return omp().disguised.count(v) != 0; }

bool omp_construct_storage(const Var* v) { return omp().construct_storage.count(v) != 0; }

bool omp_components_released(const Var* v) { return omp().strided_owners.count(v) != 0; }

namespace {

bool worksharing(const OmpConstruct* c) {
    return c && (c->directive == k::kDo || c->directive == k::kSections || c->directive == k::kSingle ||
                 c->directive == k::kWorkshare);
}

// The work-sharing constructs' copies of run-time storage, made before the
// entry of the unit whose variables they name (a region's constructs
// before its host's entry, while its dummies' lengths are still unbound);
// a nested region's constructs are its own.
void make_construct_copies(StatementItem* first, const StatementItem* end, Pud* owner) {
    omp().before_entry = true;
    for (StatementItem* item = first; item && item != end; item = item->next) {
        OmpConstruct* c = construct_of(item);
        if (c && c->directive == k::kParallel)
            while (item->next && item->next != end && construct_of(item) != c->matching) item = item->next;
        else if (worksharing(c))
            make_dynamic_copies(c, owner);
    }
    omp().before_entry = false;
}

}  // namespace

void omp_outline_regions(Pud* unit) {
    auto* body = unit->first_block ? static_cast<Oud*>(unit->first_block->link) : nullptr;
    if (!body) return;
    for (auto* item = static_cast<StatementItem*>(body->first_statement); item; item = item->next) {
        OmpConstruct* c = construct_of(item);
        if (worksharing(c)) make_construct_copies(item, item->next, unit);
        if (!c || c->directive != k::kParallel) continue;
        StatementItem* last = item;
        StatementItem* end = item->next;
        while (end && construct_of(end) != c->matching) {
            last = end;
            end = end->next;
        }
        if (!end || !c->matching) lowering_error(fe3_error::kOmpStructure);
        StatementItem* first = item->next == end ? nullptr : item->next;
        Pud* region = new_region_unit(unit, item, end);
        // The region's labels and copies belong to its unit.
        {
            const front::CurrentUnitScope scope(region);
            make_unit_blocks(region, first, first ? last : nullptr);
            omp().before_entry = omp().region_scope = true;
            make_scope(c, region);
            omp().before_entry = omp().region_scope = false;
            make_construct_copies(first, end, region);
        }
        item->next = end;
        omp().regions[c] = region;
        omp().region_of[region] = c;
    }
}

void omp_region_prologue(Pud* unit) {
    if (!lowering_state().openmp) return;
    UnitThreads& t = make_unit_threads(unit);
    auto it = omp().region_of.find(unit);
    if (!t.members.empty()) {
        point_member_slots(t);
        transfer_members(t, 2);
        // COPYIN reads the master's instance: every thread has its values
        // before the master's own copy can go back into it.
        bool copyin = false;
        for (const ThreadMember& m : t.members) copyin = copyin || m.copyin;
        if (copyin && it != omp().region_of.end()) barrier();
        t.loaded = lowering_state().insertion_point;
    }
    if (it == omp().region_of.end()) return;
    emit_copies_in(omp().scopes[it->second]);
}

void omp_unit_exit(Pud* unit) {
    auto it = omp().unit_threads.find(unit);
    if (it == omp().unit_threads.end() || it->second.members.empty()) return;
    LoweringState& s = lowering_state();
    emit_statement_sid(s.end_line ? static_cast<const void*>(s.end_line) : s.statement_line_record);
    transfer_members(it->second, 1);
}

void omp_entry_prologue(Pud* unit) {
    auto it = omp().unit_threads.find(unit);
    if (it == omp().unit_threads.end() || it->second.members.empty()) return;
    point_member_slots(it->second);
    transfer_members(it->second, 0);
}

void omp_entry_exit(Pud* unit) {
    auto it = omp().unit_threads.find(unit);
    if (it == omp().unit_threads.end() || it->second.members.empty()) return;
    transfer_members(it->second, 1);
}

void omp_region_epilogue(Pud* unit) {
    auto it = omp().region_of.find(unit);
    if (it == omp().region_of.end()) return;
    emit_copies_out(omp().scopes[it->second], nullptr);
    release_owned(omp().scopes[it->second]);
}

void fe3_lower_omp_directive() {
    const OmpConstruct* c = construct_of(current_item());
    if (!c) lowering_error(fe3_error::kOmpStructure);
    lower_directive(c);
    lowering_state().omp_new_block = 1;
}

void omp_atomic_begin() {
    LoweringState& s = lowering_state();
    auto* a = reinterpret_cast<sema::AnalysedAssignment*>(s.current_statement);
    if (!a->variable_descriptor) lowering_error(fe3_error::kNotBuilt);
    omp().atomic_type = a->variable_descriptor->type;
    const char* name = atomic_lock_name(omp().atomic_type);
    lock_call(prt::kLockTake, lock_key(name, std::strlen(name)));
}

void omp_atomic_end() {
    LoweringState& s = lowering_state();
    const char* name = atomic_lock_name(omp().atomic_type);
    lock_call(prt::kLockGive, lock_key(name, std::strlen(name)));
    s.atomic_directive = nullptr;
}

namespace {

bool is_call(const Gen* g) { return g->opcode >= opc::kCallpe && g->opcode <= opc::kCalll; }

// A call after which a THREADPRIVATE block may have changed: of a procedure
// of the program, or the fork-join.
bool reaches_blocks(Gen* g) {
    if (!is_call(g)) return false;
    const Record* callee = g->operand(2);
    if (!callee) return false;
    if (callee->kind == il::kind::kLbd) return static_cast<const il::Lbd*>(callee)->key == prt::kFork;
    return callee->kind == il::kind::kErd || callee->kind == il::kind::kPud;
}

// The member copies stored before the call and loaded again after it.
void wrap_call(UnitThreads& t, Oud* b, Gen* before, Gen* call) {
    LoweringState& s = lowering_state();
    Oud* saved_block = s.current_block;
    Gen* saved_point = s.insertion_point;
    s.current_block = b;
    s.insertion_point = before;
    transfer_members(t, 3);
    s.insertion_point = call;
    transfer_members(t, 4);
    s.current_block = saved_block;
    s.insertion_point = saved_point;
}

}  // namespace

void omp_region_temporary(Var* v) {
    Pud* unit = lowering_unit();
    if (!v || !unit || !(unit->prl_marks & il::pud_prl::kParallelRegion) || v->nesting_level >= unit->nesting_level)
        return;
    Scope& scope = omp().loop_temporaries[unit];
    for (const PrivateCopy& p : scope.copies)
        if (p.original == v) return;
    scope.copies.push_back(PrivateCopy{v, make_local_copy(v, unit), copy_mode::kPrivate, 0});
}

void omp_rename_private_references(Pud* unit) {
    RenameContext ctx;
    auto temporaries = omp().loop_temporaries.find(unit);
    if (temporaries != omp().loop_temporaries.end()) ctx.stack.push_back(&temporaries->second);
    auto threads = omp().unit_threads.find(unit);
    UnitThreads* t = threads == omp().unit_threads.end() || threads->second.members.empty() ? nullptr : &threads->second;
    if (t) ctx.stack.push_back(&t->scope);
    auto region = omp().region_of.find(unit);
    if (region != omp().region_of.end()) {
        // A nested region reaches the copies of the constructs around it
        // (its host's), outermost first, below its own.
        std::vector<const Scope*> around;
        const scan::OmpStackEntry* e = region->second->entry;
        for (e = e ? e->enclosing : nullptr; e; e = e->enclosing) {
            auto opened = e->construct ? omp().scopes.find(e->construct) : omp().scopes.end();
            if (opened != omp().scopes.end()) around.push_back(&opened->second);
        }
        ctx.stack.insert(ctx.stack.end(), around.rbegin(), around.rend());
        ctx.stack.push_back(&omp().scopes[region->second]);
    }
    bool loaded = false;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        Gen* previous = nullptr;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; previous = static_cast<Gen*>(r), r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (t && g == t->loaded) loaded = true;
            if (omp().raw.count(g)) continue;
            if (g->opcode == opc::kFence) {
                const auto* c = reinterpret_cast<const OmpConstruct*>(g->operand(3));
                // A PARALLEL's copies are its region unit's own.
                if (!c || c->directive == k::kParallel || c->directive == k::kEndParallel) continue;
                auto opened = omp().scopes.find(c);
                if (opened != omp().scopes.end()) {
                    ctx.stack.push_back(&opened->second);
                } else if (c->matching && !ctx.stack.empty() && ctx.stack.back()->construct == c->matching) {
                    ctx.stack.pop_back();
                }
                continue;
            }
            if (t && loaded && previous && reaches_blocks(g)) wrap_call(*t, b, previous, g);
            auto ex = omp().exempt.find(g);
            ctx.skipped = ex == omp().exempt.end() ? nullptr : ex->second;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* op = g->operand(i);
                if (!op || op->kind == il::kind::kBtl || op->kind == il::kind::kLbd) continue;
                rename_slot(&g->operand(i), ctx);
            }
            if (il::is_end_marker(g->opcode)) break;
        }
        if (b == unit->last_block) break;
    }
    if (threads != omp().unit_threads.end())
        for (auto d = threads->second.disguised.rbegin(); d != threads->second.disguised.rend(); ++d) {
            d->member->storage_class = d->storage_class;
            d->member->companion = nullptr;
            omp().disguised.erase(d->member);
        }
}

void omp_drop_fences() {
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        for (Oud* b = u->first_block; b; b = static_cast<Oud*>(b->link)) {
            for (Record* r = b->begin; r && r->kind == il::kind::kGen;) {
                auto* g = static_cast<Gen*>(r);
                r = r->link;
                if (g->opcode == opc::kFence && g->operand(3) && g->operand(3)->kind == scan::kOmpConstructKind) {
                    unlink_il_node(g);
                    if (b->gen_count) --b->gen_count;
                    continue;
                }
                if (il::is_end_marker(g->opcode)) break;
            }
            if (b == u->last_block) break;
        }
    }
}

}  // namespace rzq::lower
