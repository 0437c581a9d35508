// Pointer assignment: the pointer's descriptor takes the target's address
// and shape. A pointer or allocatable target gives its descriptor's words,
// NULL() a null base, a scalar target its address, an array or a section
// its first element's address, bounds from 1, multipliers and extents.
#include <vector>

#include "front/const/expression_copy.h"
#include "front/const/symbols.h"
#include "front/sema/intrinsic_references.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/call_services.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/function_results.h"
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

Record* address_of(Record* operand) {
    IlTemplate a{};
    a.opcode = kAddrOpcode;
    a.operand[1] = operand;
    return emit_il(a);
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
    Record* operand = lower_expression(target, rank ? &request : nullptr, &is_array, nullptr, 0);
    if (!operand || (!il::is_lgs_kind(operand->kind) && operand->kind != il::kind::kVar)) lowering_error(fe3_error::kNotBuilt);
    store_word(descriptor, rs::word_base, address_of(operand));
    Record* size = element_length_operand(p);
    if (rank == 0) {
        store_word(descriptor, rs::word_byte_size, size);
        return;
    }
    const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
    const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
    if (!is_array || !shape || !strides || shape->rank != rank) lowering_error(fe3_error::kNotBuilt);
    Record* count = address_constant(1);
    for (std::uint32_t d = 0; d < rank; ++d) {
        Record* extent = shape->extents[d];
        store_word(descriptor, rs::dimension_word(d, rs::dimension_lower), address_constant(1));
        store_word(descriptor, rs::dimension_word(d, rs::dimension_upper), extent);
        store_word(descriptor, rs::dimension_word(d, rs::dimension_multiplier), strides->multipliers[d]);
        store_word(descriptor, rs::dimension_word(d, rs::dimension_extent), extent);
        count = emit_index_op(opc::kMult, count, extent);
    }
    store_word(descriptor, rs::word_element_count, count);
    store_word(descriptor, rs::word_byte_size, emit_index_op(opc::kMult, count, size));
}

}  // namespace

void lower_pointer_association(Record* pointer_reference, Record* target) {
    const StorageObject pointer = storage_object(pointer_reference);
    if (!pointer.descriptor) lowering_error(fe3_error::kNotBuilt);
    assign_pointer(pointer, target);
}

void fe3_lower_pointer_assignment() {
    LoweringState& s = lowering_state();
    if (s.managed_target || s.where_mask || s.forall_nest_current) lowering_error(fe3_error::kNotBuilt);
    auto* a = reinterpret_cast<AnalysedAssignment*>(s.current_statement);
    const StorageObject pointer = storage_object(as_record(a->variable));
    if (!pointer.descriptor) lowering_error(fe3_error::kNotBuilt);
    assign_pointer(pointer, as_record(a->expression));
    // Only whole pointer variables are recorded: a component's word may lie in storage released later.
    if (as_record(a->variable)->kind == il::kind::kVar && pointer.entity && pointer.entity->type != il::type::kStruct)
        emit_association_record(pointer.descriptor);
}

}  // namespace rzq::lower
