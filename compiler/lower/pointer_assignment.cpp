// Pointer assignment: the pointer's descriptor takes the target's address
// and shape. A pointer or allocatable target gives its descriptor's words,
// NULL() a null base, a scalar target its address, an array or a section
// its first element's address, multipliers and extents, and the bounds of
// a whole array or from 1 for a section.
#include <vector>

#include "front/const/expression_copy.h"
#include "front/const/symbols.h"
#include "front/sema/intrinsic_references.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/forall_lowering.h"
#include "lower/function_results.h"
#include "lower/intrinsic_lowering.h"
#include "lower/control_flow.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

namespace rs = rzv::storage;

constexpr int kAddrOpcode = 5;

Record* as_record(const void* r) { return static_cast<Record*>(const_cast<void*>(r)); }

void store_word(Var* descriptor, std::uint32_t word, Record* value) {
    emit_il_store(0, descriptor_word(descriptor, static_cast<int>(word)), value, nullptr);
}

Record* address_of(Record* operand) {
    IlTemplate a{};
    a.opcode = kAddrOpcode;
    a.operand[1] = operand;
    return emit_il(a);
}

// A target that is a whole array, a variable or a structure's array
// component without subscripts: the pointer takes its declared bounds.
const decl::ArraySpec* whole_array_target(Record* target, std::uint32_t rank) {
    const Var* whole = whole_variable(target);
    if (!whole && target && target->kind == kDseKind) {
        const auto* last = reinterpret_cast<const Dse*>(target);
        while (last->next) last = last->next;
        if (!last->subscripts && !last->substring) whole = last->component;
    }
    const decl::ArraySpec* spec = whole ? specification_of(whole) : nullptr;
    return spec && spec->rank == rank ? spec : nullptr;
}

// The stores into the pointer's descriptor.
void assign_pointer(const StorageObject& pointer, Record* target) {
    Var* p = pointer.entity;
    Var* descriptor = pointer.descriptor;
    const decl::ArraySpec* spec = specification_of(p);
    const std::uint32_t rank = spec ? spec->rank : 0;
    if (null_reference(target)) {
        store_word(descriptor, rs::word_base, address_constant(0));
        return;
    }
    Var* from = storage_object(target).descriptor;
    // A function's POINTER result: the descriptor the callee filled in.
    if (!from && scan::record_kind(target) == scan::kProcedureReferenceKind)
        if (Var* result = array_result_temporary(target); result && entity_descriptor(result))
            from = entity_descriptor(result);
    if (from) {
        // The whole descriptor is copied, every word loaded before the first is stored.
        std::vector<Record*> words;
        for (std::uint32_t w = 0; w < rs::descriptor_words(rank); ++w) words.push_back(load_descriptor_word(from, w));
        for (std::uint32_t w = 0; w < rs::descriptor_words(rank); ++w) store_word(descriptor, w, words[w]);
        return;
    }
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* operand = target_operand(target, rank, request, is_array);
    store_word(descriptor, rs::word_base, address_of(operand));
    Record* size = element_length_operand(p);
    if (rank == 0) {
        store_word(descriptor, rs::word_byte_size, size);
        return;
    }
    const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
    const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
    if (!is_array || !shape || !strides || shape->rank != rank) lowering_error(fe3_error::kNotBuilt);
    const decl::ArraySpec* whole = whole_array_target(target, rank);
    Record* count = address_constant(1);
    for (std::uint32_t d = 0; d < rank; ++d) {
        Record* extent = shape->extents[d];
        Record* lower = whole ? lower_bound_of(whole, static_cast<int>(d)) : address_constant(1);
        if (!lower) lowering_error(fe3_error::kNotBuilt);  // a bound computed at entry
        const bool from_one = lower->kind == il::kind::kCnt && front::integer_value(static_cast<const Cnt*>(lower)) == 1;
        Record* upper = from_one
                            ? extent
                            : emit_index_op(opc::kSub, emit_index_op(opc::kAdd, lower, extent), address_constant(1));
        store_word(descriptor, rs::dimension_word(d, rs::dimension_lower), lower);
        store_word(descriptor, rs::dimension_word(d, rs::dimension_upper), upper);
        store_word(descriptor, rs::dimension_word(d, rs::dimension_multiplier), strides->multipliers[d]);
        store_word(descriptor, rs::dimension_word(d, rs::dimension_extent), extent);
        count = emit_index_op(opc::kMult, count, extent);
    }
    store_word(descriptor, rs::word_element_count, count);
    store_word(descriptor, rs::word_byte_size, emit_index_op(opc::kMult, count, size));
}

// One side of ASSOCIATED as the run time reads it: the data address, the
// element length of a scalar (0 for an array) and per dimension its
// extent and byte stride, each a value in storage.
struct AssociatedSide {
    Record* data = nullptr;
    Record* length = nullptr;
    std::vector<Record*> extents, strides;
};

// A POINTER or ALLOCATABLE object of that rank: its descriptor's words.
AssociatedSide side_of_descriptor(const StorageObject& o, std::uint32_t rank) {
    AssociatedSide side;
    side.data = value_in_storage(load_descriptor_word(o.descriptor, rs::word_base));
    for (std::uint32_t d = 0; d < rank; ++d) {
        side.extents.push_back(
            value_in_storage(load_descriptor_word(o.descriptor, rs::dimension_word(d, rs::dimension_extent))));
        side.strides.push_back(
            value_in_storage(load_descriptor_word(o.descriptor, rs::dimension_word(d, rs::dimension_multiplier))));
    }
    if (rank == 0) side.length = element_length_operand(o.entity);
    return side;
}

// A target that is no POINTER: its storage as a pointer assignment takes it.
AssociatedSide side_of_target(Record* target, std::uint32_t rank, Record* pointer_length) {
    AssociatedSide side;
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* operand = target_operand(target, rank, request, is_array);
    side.data = value_in_storage(address_of(operand));
    if (rank == 0) {
        side.length = pointer_length;
        if (il::is_lgs_kind(operand->kind)) {
            const auto* l = static_cast<const il::Lgs*>(operand);
            if ((l->flags & operand_flag::kHasLength) && l->fourth.operand) side.length = l->fourth.operand;
        }
        return side;
    }
    const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
    const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
    if (!is_array || !shape || !strides || shape->rank != rank || strides->rank < rank)
        lowering_error(fe3_error::kNotBuilt);
    for (std::uint32_t d = 0; d < rank; ++d) {
        if (!shape->extents[d] || !strides->multipliers[d]) lowering_error(fe3_error::kNotBuilt);
        side.extents.push_back(value_in_storage(shape->extents[d]));
        side.strides.push_back(value_in_storage(strides->multipliers[d]));
    }
    return side;
}

// The block of one side: data address, length word, then per dimension
// the addresses of its extent and stride.
il::Esd* side_block(const AssociatedSide& side) {
    const auto address_type = static_cast<std::uint8_t>(lowering_state().address_type);
    std::vector<il::EsdEntry> e;
    il::EsdEntry data{};
    data.kind = il::esd_entry::kValue;
    data.bytes[0] = address_type;
    data.operand = side.data;
    e.push_back(data);
    if (!side.length) {
        e.push_back(block_immediate(address_type, 0));
    } else if (side.length->kind == il::kind::kCnt) {
        e.push_back(block_immediate(address_type, front::integer_value(static_cast<Cnt*>(side.length))));
    } else {
        il::EsdEntry length{};
        length.kind = il::esd_entry::kValue;
        length.bytes[0] = address_type;
        length.operand = value_type_of(side.length) == address_type
                             ? side.length
                             : convert_operand(side.length, address_type, 0, 0, nullptr, nullptr, nullptr);
        e.push_back(length);
    }
    for (std::size_t d = 0; d < side.extents.size(); ++d) {
        e.push_back(block_address(side.extents[d]));
        e.push_back(block_address(side.strides[d]));
    }
    return parameter_block_of(e);
}

std::uint32_t value_rank(const scan::ActualArgument* a) {
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    return d && d->kind == sema::kDcoKind && d->shape ? d->shape->rank : 0;
}

int value_type(const scan::ActualArgument* a) {
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    return d && d->kind == sema::kDcoKind ? d->type : 0;
}

// A POINTER and a TARGET that can never be associated: NULL(), ranks or
// types that differ.
bool associated_statically_false(const scan::ActualArgument* pointer, const scan::ActualArgument* target,
                                 std::uint32_t pointer_rank) {
    if (null_reference(as_record(pointer->value)) || null_reference(as_record(target->value))) return true;
    if (value_rank(target) != pointer_rank) return true;
    const int p = value_type(pointer), t = value_type(target);
    if (p == il::type::kStruct || p == il::type::kChar || p == il::type::kNchar || !p || !t) return false;
    return p != t;
}

}  // namespace

// NULL(): an intrinsic reference with the null mark or the name NULL.
bool null_reference(const Record* target) {
    if (scan::record_kind(target) != scan::kProcedureReferenceKind) return false;
    const auto* r = reinterpret_cast<const scan::ProcedureReference*>(target);
    if (r->procedure_class != 1) return false;
    if (r->flags & sema::kDfrNullMark) return true;
    const auto* n = static_cast<const il::Spl*>(r->interface);
    if (scan::record_kind(n) != il::kind::kSpl || n->length != 4) return false;
    static constexpr char kNull[] = "NULL";
    for (int i = 0; i < 4; ++i)
        if ((n->text()[i] & ~0x20) != kNull[i]) return false;
    return true;
}

void lower_pointer_association(Record* pointer_reference, Record* target) {
    const StorageObject pointer = storage_object(pointer_reference);
    if (!pointer.descriptor) lowering_error(fe3_error::kNotBuilt);
    assign_pointer(pointer, target);
}

void associate_descriptor(Var* entity, Var* descriptor, Record* target) {
    StorageObject pointer;
    pointer.entity = entity;
    pointer.descriptor = descriptor;
    assign_pointer(pointer, target);
}

void fe3_lower_pointer_assignment() {
    LoweringState& s = lowering_state();
    if (s.managed_target || s.where_mask) lowering_error(fe3_error::kNotBuilt);
    if (s.forall_nest_current) {
        lower_forall_pointer_assignment(fe3_lower_pointer_assignment);
        return;
    }
    auto* a = reinterpret_cast<AnalysedAssignment*>(s.current_statement);
    const StorageObject pointer = storage_object(as_record(a->variable));
    if (!pointer.descriptor) lowering_error(fe3_error::kNotBuilt);
    assign_pointer(pointer, as_record(a->expression));
    // Only whole pointer variables are recorded: a component's word may lie in storage released later.
    if (as_record(a->variable)->kind == il::kind::kVar && pointer.entity && pointer.entity->type != il::type::kStruct)
        emit_association_record(pointer.descriptor);
}

}  // namespace rzq::lower

namespace rzq::lower {

// A target lowered for its storage (its shape in the request when it has
// a rank); a COMPLEX object is addressed by its real part.
Record* target_operand(Record* target, std::uint32_t rank, LoweringRequest& request, std::uint8_t& is_array,
                       bool constants) {
    Record* operand = lower_expression(target, rank ? &request : nullptr, &is_array, nullptr, 0);
    if (operand && operand->kind == fe3_kind::kComplexPair) operand = static_cast<ComplexPair*>(operand)->real;
    if (constants && operand && operand->kind == il::kind::kCnt) return value_in_storage(operand);
    if (!operand || (!il::is_lgs_kind(operand->kind) && operand->kind != il::kind::kVar)) lowering_error(fe3_error::kNotBuilt);
    return operand;
}

Record* lower_associated_target(scan::ProcedureReference& r) {
    const scan::ActualArgument* pointer = r.arguments ? r.arguments->first : nullptr;
    const scan::ActualArgument* target = pointer ? pointer->next : nullptr;
    if (!pointer || !target || pointer->position != 1 || target->position != 2 || !target->value)
        lowering_error(fe3_error::kNodeKind);
    const int result = intrinsic_result_type(r);
    const IntrinsicContext scalar;
    const StorageObject p = null_reference(as_record(pointer->value)) ? StorageObject{}
                                                                       : pointer_storage_object(as_record(pointer->value));
    // A function result's descriptor temporary has the rank of the reference.
    const decl::ArraySpec* spec = p.entity ? specification_of(p.entity) : nullptr;
    const std::uint32_t rank = spec ? spec->rank : p.entity ? value_rank(pointer) : 0;
    if (associated_statically_false(pointer, target, rank))
        return emit_il_move(0, make_intrinsic_value_node(r, scalar), intrinsic_integer_constant(result, 0));
    if (!p.descriptor || rank > static_cast<std::uint32_t>(decl::kMaxRank)) lowering_error(fe3_error::kNotBuilt);
    const AssociatedSide pointer_side = side_of_descriptor(p, rank);
    Record* target_value = as_record(target->value);
    Var* dummy = whole_variable(target_value);
    const bool optional = dummy && (dummy->flags2 & scan::kVar2Optional);
    // The presence word: an OPTIONAL dummy's address (0 when absent), else 1.
    Record* presence = address_constant(1);
    if (optional) presence = is_storage_dummy(dummy) ? dummy_address_slot(dummy) : optional_argument_address(dummy);
    AssociatedSide target_side;
    const StorageObject t = pointer_storage_object(target_value);
    if (t.descriptor && optional && is_storage_dummy(dummy)) {
        // An absent POINTER or ALLOCATABLE dummy has no descriptor to read.
        Oud* absent = nullptr;
        front::make_label(&absent, 0);
        target_side.data = new_address_temporary();
        emit_il_move(0, target_side.data, address_constant(0));
        for (std::uint32_t d = 0; d < rank; ++d) {
            target_side.extents.push_back(new_address_temporary());
            target_side.strides.push_back(new_address_temporary());
        }
        emit_branch(ctl_opc::kBeq, absent, presence, address_constant(0));
        fe3_start_block();
        const AssociatedSide present = side_of_descriptor(t, rank);
        emit_il_move(0, target_side.data, present.data);
        for (std::uint32_t d = 0; d < rank; ++d) {
            emit_il_move(0, target_side.extents[d], present.extents[d]);
            emit_il_move(0, target_side.strides[d], present.strides[d]);
        }
        target_side.length = present.length;
        start_labelled_block(absent, lowering_state().statement_line_record);
    } else if (t.descriptor) {
        target_side = side_of_descriptor(t, rank);
    } else {
        target_side = side_of_target(target_value, rank, pointer_side.length);
    }
    std::vector<il::EsdEntry> e;
    e.push_back(block_immediate(il::type::kU1, static_cast<std::int64_t>(rank)));
    e.push_back(block_immediate(il::type::kU1, 0));
    e.push_back(block_immediate(il::type::kI2, 0));
    if (lowering_state().addr64) e.push_back(block_immediate(il::type::kI4, 0));
    e.push_back(block_address(side_block(pointer_side)));
    e.push_back(block_address(side_block(target_side)));
    e.push_back(block_address(value_in_storage(presence)));
    auto* routine = static_cast<Record*>(r.callee);
    check_intrinsic_entry(r, routine);
    Record* value = make_intrinsic_value_node(r, scalar);
    IlTemplate call{};
    call.opcode = opc::kCalli;
    call.type = static_cast<std::uint8_t>(result);
    call.operand[0] = value;
    call.operand[1] = routine;
    call.operand[2] = parameter_block_of(e);
    emit_il(call);
    return value;
}

}  // namespace rzq::lower
