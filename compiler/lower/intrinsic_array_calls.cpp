// Run-time calls of the array reductions with a scalar result: SUM,
// PRODUCT, MAXVAL, MINVAL, COUNT, ANY and ALL of a whole array (without
// DIM, or along the one dimension of a rank-1 array) and DOT_PRODUCT. One
// CALLL of the library entry with a block of the result's and each
// argument's descriptor (each a block of its own: data address, type code,
// rank, array flag, element length and per dimension the addresses of its
// byte stride and extent); an absent argument passes 0.
#include <cstdint>
#include <vector>

#include "front/const/data_designators.h"
#include "front/const/declaration_records.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr int kDotProduct = 821, kProduct = 822, kAll = 828, kAny = 829, kCount = 830, kSum = 831, kMaxval = 837,
              kMinval = 838;
constexpr std::uint8_t kByte = 5;
constexpr std::uint8_t kUseWritten = 3;
constexpr std::uint8_t kScalarResult = 2;  // word 3 of a result's descriptor

struct Described {
    Record* data;                   // the data's address operand
    int type;                       // element type code
    std::vector<Record*> strides;   // byte strides, address-sized
    std::vector<Record*> extents;
};

// A whole array: its data and its dimensions; false for any other value.
bool describe_whole_array(Record* value, Described& out) {
    Var* v = whole_variable(value);
    if (!v || !is_array_entity(v) || v->type == t::kChar || v->type == t::kNchar || v->type == t::kStruct) return false;
    if (auto* spec = const_cast<decl::ArraySpec*>(specification_of(v))) settle_constant_strides(v, spec);
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank)) return false;
    if (Var* storage = entity_descriptor(v)) {
        // A POINTER or ALLOCATABLE array: its storage and shape are its descriptor's.
        namespace rs = rzv::storage;
        for (std::uint32_t d = 0; d < spec->rank; ++d) {
            out.strides.push_back(load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_multiplier)));
            out.extents.push_back(load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_extent)));
        }
        out.type = v->type;
        il::Lgs* data = make_operand(nullptr, il::kind::kExd, v);
        data->second = entity_base_holder(v);
        out.data = data;
        return true;
    }
    const ShapeDescriptor* descriptor = shape_descriptor_of(v);
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        Record* stride = descriptor ? descriptor->multiplier[d]
                                    : spec->strides ? static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]))
                                                    : nullptr;
        Record* extent = nullptr;
        if (descriptor) {
            extent = descriptor->extent[d];
        } else {
            Record* lower = lower_bound_of(spec, d);
            Record* upper = upper_bound_of(spec, d);
            if (!lower || !upper) return false;
            if (lower->kind == il::kind::kCnt && upper->kind == il::kind::kCnt) {
                const std::int64_t n = front::integer_value(static_cast<Cnt*>(upper)) -
                                       front::integer_value(static_cast<Cnt*>(lower)) + 1;
                extent = address_constant(n > 0 ? n : 0);
            } else {
                return false;
            }
        }
        if (!stride || !extent || (stride->kind != il::kind::kCnt && stride->kind != il::kind::kVar)) return false;
        out.strides.push_back(value_in_storage(stride));
        out.extents.push_back(value_in_storage(extent));
    }
    out.type = v->type;
    // A dummy's data is reached through its address slot.
    out.data = v->companion && v->storage_class == il::storage_class::kDummy
                   ? static_cast<Record*>(make_operand(nullptr, il::kind::kExd, v))
                   : v;
    return true;
}

// The descriptor block: data, type, rank, array flag, 0, [0,] length 0, dimensions.
il::Esd* descriptor_block(Record* data, int type, int rank, int array_flag, const Described* shape, bool result) {
    const LoweringState& s = lowering_state();
    std::vector<il::EsdEntry> e;
    e.push_back(block_address(data, result ? kUseWritten : 1));
    e.push_back(block_immediate(kByte, type));
    e.push_back(block_immediate(kByte, rank));
    e.push_back(block_immediate(kByte, array_flag));
    e.push_back(block_immediate(kByte, 0));
    if (s.addr64) e.push_back(block_immediate(t::kI4, 0));
    e.push_back(block_immediate(t::kI4, 0));
    for (int d = 0; shape && d < rank; ++d) {
        e.push_back(block_address(shape->strides[static_cast<std::size_t>(d)]));
        e.push_back(block_address(shape->extents[static_cast<std::size_t>(d)]));
    }
    return parameter_block_of(e);
}

bool reduction_code(int code) {
    return code == kProduct || code == kAll || code == kAny || code == kCount || code == kSum || code == kMaxval ||
           code == kMinval;
}

}  // namespace

Record* lower_array_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context) {
    const LoweringState& s = lowering_state();
    const int code = intrinsic_code_of(r);
    const int result_type = intrinsic_result_type(r);
    // Array results, array contexts and the other functions of the class are not built yet.
    if (context.vector || s.managed_target || (code != kDotProduct && !reduction_code(code)))
        lowering_error(fe3_error::kNotBuilt);
    // The outer block: the result, then the arguments by position (ALL,
    // ANY, COUNT: MASK, DIM; the others ARRAY, DIM, MASK; DOT_PRODUCT two vectors).
    const bool mask_first = code == kAll || code == kAny || code == kCount;
    const int items = code == kDotProduct || mask_first ? 3 : 4;
    std::vector<il::EsdEntry> outer(static_cast<std::size_t>(items), block_immediate(static_cast<std::uint8_t>(s.address_type), 0));
    Var* result = new_scalar_temporary(result_type);
    outer[0] = block_address(descriptor_block(result, result_type, 0, kScalarResult, nullptr, true));
    int rank = 0;
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(a->value);
        if (!value) continue;  // absent: 0
        if (a->position < 1 || a->position >= items) lowering_error(fe3_error::kNodeKind);
        il::EsdEntry& e = outer[static_cast<std::size_t>(a->position)];
        const bool dim = code != kDotProduct && a->position == 2;
        if (dim) {
            // Only a rank-1 array keeps a scalar result along DIM.
            if (rank != 1) lowering_error(fe3_error::kNotBuilt);
            Record* k = lower_intrinsic_argument(a, context);
            if (value_type_of(k) != s.address_type)
                k = convert_operand(k, s.address_type, 0, 0, nullptr, nullptr, nullptr);
            e = block_address(value_in_storage(k));
            continue;
        }
        Described d;
        if (describe_whole_array(value, d)) {
            if (a->position == 1) rank = static_cast<int>(d.extents.size());
            e = block_address(descriptor_block(d.data, d.type, static_cast<int>(d.extents.size()), 1, &d, false));
            continue;
        }
        // A scalar MASK.
        Var* scalar = whole_variable(value);
        if (a->position != 3 || !scalar) lowering_error(fe3_error::kNotBuilt);
        e = block_address(descriptor_block(scalar, scalar->type, 0, 0, nullptr, false));
    }
    emit_block_call(r, outer);
    return result;
}

}  // namespace rzq::lower
