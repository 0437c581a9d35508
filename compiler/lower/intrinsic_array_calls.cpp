// Run-time calls of the array reductions SUM, PRODUCT, MAXVAL, MINVAL,
// COUNT, ANY, ALL, MAXLOC and MINLOC of a whole array or a section (with
// or without DIM and MASK) and of DOT_PRODUCT. One CALLL of the library
// entry with a block of the result's and each argument's descriptor (each
// a block of its own: data address, type code, rank, array flag, element
// length and per dimension the addresses of its byte stride and extent);
// an absent argument passes 0. An array result is a static temporary of
// the shape FE2 gave the reference; the entry writes its stride and extent
// into cells of the result's descriptor.
#include <cstdint>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/assembly.h"
#include "front/const/data_designators.h"
#include "front/const/diagnostic_api.h"
#include "front/const/declaration_records.h"
#include "front/const/init_expression.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/constant_objects.h"
#include "lower/control_flow.h"
#include "lower/function_results.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/intrinsic_lowering.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {

// An OPTIONAL scalar dummy of a numeric or logical type where its address
// points, which is 0 when it is absent; null for another argument.
Record* optional_scalar_in_place(scan::ActualArgument* a, int* type) {
    Var* v = whole_variable(static_cast<Record*>(a->value));
    if (!v || !v->companion || !(v->flags1 & scan::kVar1Dummy) || !(v->flags2 & scan::kVar2Optional) ||
        (v->flags2 & scan::kVar2Pointer) || entity_descriptor(v) || v->type == il::type::kChar ||
        v->type == il::type::kStruct || il::is_complex_type(v->type))
        return nullptr;
    *type = v->type;
    il::Lgs* storage = nullptr;
    make_operand(&storage, il::kind::kBxd, v);
    storage->second = v->companion;
    return storage;
}

namespace {

namespace t = il::type;

constexpr int kDotProduct = 821, kProduct = 822, kAll = 828, kAny = 829, kCount = 830, kSum = 831, kMaxloc = 835,
              kMinloc = 836, kMaxval = 837, kMinval = 838;
// FE2's code of every MATMUL, also the entry of INTEGER(4) operands.
constexpr int kMatmul = 823;
constexpr int kReshape = 827, kPack = 824;
constexpr std::uint8_t kByte = 5;
constexpr std::uint8_t kEsdValue = 2;  // a block entry holding an operand's value
constexpr std::uint8_t kScalarResult = 2, kArrayResult = 3;  // word 3 of a result's descriptor

struct Described {
    Record* data = nullptr;         // the data's address operand
    int type = 0;                   // element type code
    Record* length = nullptr;       // CHARACTER and derived elements: their bytes
    std::vector<Record*> strides;   // byte strides, address-sized
    std::vector<Record*> extents;
    bool optional = false;          // an OPTIONAL dummy: absent when data is 0
};

// A section: its first element and its dimensions; descriptor, when
// given, is the whole reference's value (for vector subscripts).
bool describe_section(Record* value, Described& out, const sema::Dco* descriptor = nullptr) {
    if (!is_section_actual(value)) return false;
    const SectionActual a = lower_section_actual(value, descriptor);
    int type = value_type_of(a.first);
    if (type == t::kNchar) return false;
    // A COMPLEX section is addressed by its elements' real parts.
    if (const sema::Dco* d = reference_descriptor(value);
        d && d->type >= t::kC8 && d->type <= t::kC32 && type == d->type - t::kC8 + t::kR4)
        type = d->type;
    for (int d = 0; d < a.rank; ++d) {
        out.strides.push_back(value_in_storage(a.strides->multipliers[d]));
        out.extents.push_back(value_in_storage(a.shape->extents[d]));
    }
    out.type = type;
    out.data = a.first;
    return true;
}

// A whole array, a section or an array function's result: its data and
// its dimensions; false for any other value.
bool describe_array(Record* value, Described& out, const sema::Dco* value_descriptor = nullptr) {
    if (describe_section(value, out, value_descriptor)) return true;
    // An array function's result: its temporary, filled by the call.
    ArrayTemporary area;
    if (array_function_area(value, &area)) {
        Var* result = area.variable;
        const front::Ard* ard = front::array_of(result);
        if (!ard || ard->rank < 1) return false;
        for (int d = 0; d < ard->rank; ++d) {
            out.strides.push_back(value_in_storage(ard->sfd->multipliers[d]));
            out.extents.push_back(value_in_storage(ard->szd->extents[d]));
        }
        out.type = result->type;
        out.data = result;
        // CHARACTER elements: the result's length (of a run-time one too).
        if (result->type == t::kChar) out.length = value_in_storage(element_length_operand(result));
        if (area.descriptor) {
            // Allocated storage is reached through its data address.
            out.data = array_temporary_operand(area);
        } else if (entity_descriptor(result)) {
            // A POINTER or ALLOCATABLE result: its data where its descriptor points.
            il::Lgs* data = make_operand(nullptr, il::kind::kExd, result);
            data->second = entity_base_holder(result);
            out.data = data;
        }
        return true;
    }
    if (value && value->kind == kDseKind) {
        // A whole array component (a POINTER or ALLOCATABLE one through its
        // descriptor): the strides and extents its reference gives.
        const auto* last = reinterpret_cast<const Dse*>(value);
        while (last->next) last = last->next;
        const int type = last->component ? last->component->type : 0;
        if (last->subscripts || last->substring || !last->component || !is_array_entity(last->component) ||
            type == t::kNchar)
            return false;
        LoweringRequest request{};
        std::uint8_t is_array = 0;
        Record* data = lower_expression(value, &request, &is_array, nullptr, 0);
        const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
        const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
        if (!is_array || !data || !il::is_lgs_kind(data->kind) || !strides || !shape || shape->rank < 1 ||
            shape->rank > front::kMaxRank || static_cast<int>(strides->rank) < shape->rank)
            lowering_error(fe3_error::kNotBuilt);
        for (int d = 0; d < shape->rank; ++d) {
            out.strides.push_back(value_in_storage(strides->multipliers[d]));
            out.extents.push_back(value_in_storage(shape->extents[d]));
        }
        out.type = type;
        out.data = data;
        return true;
    }
    Var* v = whole_variable(value);
    if (!v || !is_array_entity(v) || v->type == t::kNchar) return false;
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
        out.data = storage_operand(v);
        return true;
    }
    const ShapeDescriptor* descriptor = shape_descriptor_of(v);
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        Record* stride = descriptor ? descriptor->multiplier[d]
                                    : spec->strides ? static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]))
                                                    : nullptr;
        Record* extent = nullptr;
        // In the entry's prologue (a result's bound reading an adjustable
        // dummy array): the extent and multiplier the prologue computes.
        Record* now = descriptor ? nullptr : entry_dimension_now(v, d, false);
        if (now) {
            extent = now;
            stride = entry_dimension_now(v, d, true);
        } else if (descriptor) {
            extent = descriptor->extent[d];
        } else {
            Record* lower = lower_bound_of(spec, d);
            Record* upper = upper_bound_of(spec, d);
            if (!lower || !upper) return false;
            const auto* entry_extent =
                spec->extents ? static_cast<const Record*>(spec->extents->extents[d]) : nullptr;
            if (lower->kind == il::kind::kCnt && upper->kind == il::kind::kCnt) {
                const std::int64_t n = front::integer_value(static_cast<Cnt*>(upper)) -
                                       front::integer_value(static_cast<Cnt*>(lower)) + 1;
                extent = address_constant(n > 0 ? n : 0);
            } else if (entry_extent && entry_extent->kind == il::kind::kVar) {
                // An adjustable array: the extent its unit computed at entry.
                extent = const_cast<Record*>(entry_extent);
            } else {
                return false;
            }
        }
        if (!stride || !extent || (stride->kind != il::kind::kCnt && stride->kind != il::kind::kVar)) return false;
        out.strides.push_back(value_in_storage(stride));
        out.extents.push_back(value_in_storage(extent));
    }
    out.type = v->type;
    out.data = storage_operand(v);
    return true;
}

// An array expression (an operation on arrays, a MASK such as `a > 2`):
// its temporary, described; false for CHARACTER and derived values.
bool describe_expression(const scan::ActualArgument* a, Described& out) {
    SectionActual e;
    if (!lower_array_expression(static_cast<Record*>(a->value), static_cast<const sema::Dco*>(a->descriptor), &e))
        return false;
    for (int k = 0; k < e.rank; ++k) {
        out.strides.push_back(value_in_storage(e.strides->multipliers[k]));
        out.extents.push_back(value_in_storage(e.shape->extents[k]));
    }
    out.type = value_type_of(e.first);
    out.data = e.first;
    return true;
}

// The element length word: a constant, or the value of a length known at run time.
il::EsdEntry length_entry(Record* length) {
    if (!length) return block_immediate(t::kI4, 0);
    if (length->kind == il::kind::kCnt) return block_immediate(t::kI4, front::integer_value(static_cast<Cnt*>(length)));
    il::EsdEntry e{};
    e.kind = kEsdValue;
    e.bytes[0] = length->type;
    e.operand = length;
    return e;
}

// The descriptor block: data, type, rank, array flag, the along-DIM flag
// of a location result, [0,] the element length (CHARACTER and derived
// elements; else 0), dimensions.
il::Esd* descriptor_block(Record* data, int type, int rank, int array_flag, const Described* shape, bool result,
                          int along_dim = 0, Record* length = nullptr) {
    const LoweringState& s = lowering_state();
    std::vector<il::EsdEntry> e;
    e.push_back(block_address(data, result ? kUseBoth : kUseRead));
    e.push_back(block_immediate(kByte, type));
    e.push_back(block_immediate(kByte, rank));
    e.push_back(block_immediate(kByte, array_flag));
    e.push_back(block_immediate(kByte, along_dim));
    if (s.addr64) e.push_back(block_immediate(t::kI4, 0));
    e.push_back(length_entry(length));
    const std::uint8_t use = result ? kUseBoth : kUseRead;
    for (int d = 0; shape && d < rank; ++d) {
        e.push_back(block_address(shape->strides[static_cast<std::size_t>(d)], use));
        e.push_back(block_address(shape->extents[static_cast<std::size_t>(d)], use));
    }
    return parameter_block_of(e);
}

// How an argument position is passed: a descriptor block, the address of
// an address-sized value (DIM, NCOPIES, SIZE), or a block of the value's
// address and type code (the DIM of CSHIFT and EOSHIFT).
enum class Pass : std::uint8_t { kNone, kDescriptor, kIndex, kTyped };

struct Layout {
    int items;       // of the outer block: the result and the arguments
    Pass pass[4];    // positions 1 to 4
    bool location;   // MAXLOC, MINLOC: MASK (position 3) at item 2, DIM at item 3
};

constexpr Pass D = Pass::kDescriptor, X = Pass::kIndex, T = Pass::kTyped, N = Pass::kNone;

// MATMUL: the generic code and the specific ones by type.
bool is_matmul(int code) { return code == kMatmul || (code >= 842 && code <= 852) || code == 902 || code == 903; }

// The outer block of each function of the class; items 0 when the
// function has no run-time form here.
Layout layout_of(int code) {
    switch (code) {
        case 820: return {4, {D, D, X, N}, false};                       // TRANSFER
        case kDotProduct: return {3, {D, D, N, N}, false};
        case kProduct: case kSum: case kMaxval: case kMinval: return {4, {D, X, D, N}, false};
        case kPack: case 825: return {4, {D, D, D, N}, false};           // PACK, UNPACK
        case 826: return {4, {D, X, X, N}, false};                       // SPREAD
        case kReshape: return {5, {D, D, D, D}, false};
        case kAll: case kAny: case kCount: return {3, {D, X, N, N}, false};
        case 832: return {4, {D, D, T, N}, false};                       // CSHIFT
        case 833: return {5, {D, D, D, T}, false};                       // EOSHIFT
        case 834: return {2, {D, N, N, N}, false};                       // TRANSPOSE
        case kMaxloc: case kMinloc: return {4, {D, X, D, N}, true};
        default: break;
    }
    if (is_matmul(code)) return {3, {D, D, N, N}, false};
    return {0, {N, N, N, N}, false};
}


// MATMUL's entry by the type of its operands and result; 0 for none.
int matmul_entry(int type) {
    static constexpr struct {
        std::uint8_t type;
        std::uint16_t code;
    } entries[] = {{t::kI1, 842}, {t::kI2, 843}, {t::kI4, kMatmul}, {t::kI8, 844}, {t::kR4, 845},
                   {t::kR8, 846}, {t::kR16, 847}, {t::kC8, 848},    {t::kC16, 849}, {t::kC32, 850},
                   {t::kL1, 851}, {t::kL2, 902}, {t::kL4, 852},     {t::kL8, 903}};
    for (const auto& e : entries)
        if (e.type == type) return e.code;
    return 0;
}

// Binds the generic MATMUL to the entry of its result type; operands of
// another type are converted copies (`describe_converted`).
void bind_matmul_entry(scan::ProcedureReference& r, int result_type) {
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (!a->descriptor) lowering_error(fe3_error::kNotBuilt);
    const int code = matmul_entry(result_type);
    if (code == 0) lowering_error(fe3_error::kNotBuilt);
    r.callee = front::note_service_routine(code, 3);
}

// An array argument of another type than the one its entry reads: its
// elements converted into a contiguous temporary, described.
void describe_converted(const scan::ActualArgument* a, int type, Described& out) {
    auto* value = static_cast<Record*>(a->value);
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    SectionActual section;
    if (!lower_array_expression(value, d, &section)) {
        LoweringRequest request{};
        std::uint8_t is_array = 0;
        Record* first = lower_expression(value, &request, &is_array, nullptr, 0);
        if (first && first->kind == fe3_kind::kComplexPair) first = static_cast<ComplexPair*>(first)->real;
        section.first = first;
        section.shape = reinterpret_cast<const front::Szd*>(request.shape);
        section.strides = reinterpret_cast<const front::Sfd*>(request.strides);
        if (!first || !il::is_lgs_kind(first->kind) || !is_array || !section.shape || !section.strides)
            lowering_error(fe3_error::kNotBuilt);
        section.rank = section.shape->rank;
        if (section.rank < 1 || section.rank > front::kMaxRank || static_cast<int>(section.strides->rank) < section.rank)
            lowering_error(fe3_error::kNotBuilt);
    }
    const SectionCopy copy = copy_section_converted(section, d->type, type);
    Record* stride = address_constant(il::type_property_table[type].size);
    for (int k = 0; k < section.rank; ++k) {
        Record* extent = copy.section.shape->extents[k];
        out.strides.push_back(value_in_storage(stride));
        out.extents.push_back(value_in_storage(extent));
        stride = emit_index_op(opc::kMult, stride, extent);
    }
    out.type = type;
    out.data = copy.temporary;
}


// A scalar argument in storage: the variable itself, else its value.
Record* scalar_in_storage(scan::ActualArgument* a, IntrinsicContext& context, int* type) {
    // A variable in storage of its own is passed there; a dummy, or one
    // reached through a descriptor, is loaded and stored below.
    if (Var* v = whole_variable(static_cast<Record*>(a->value));
        v && v->storage_class != il::storage_class::kDummy && !entity_descriptor(v) && !is_automatic_object(v)) {
        *type = v->type;
        // A derived-type named constant is read from its static copy.
        return v->type == t::kStruct ? stored_constant_array(v) : v;
    }
    if (Record* in_place = optional_scalar_in_place(a, type)) return in_place;
    const int declared = argument_dummy_type(a);
    if (il::is_complex_type(declared) && !context.vector) {
        *type = declared;
        return scalar_storage_operand(static_cast<Record*>(a->value), declared);
    }
    Record* value = nullptr;
    if (declared == t::kStruct) {
        // A derived-type scalar: its storage, not a loaded value.
        LoweringRequest request{};
        std::uint8_t is_array = 0;
        value = lower_expression(static_cast<Record*>(a->value), &request, &is_array, nullptr, 0);
    } else {
        value = lower_intrinsic_argument(a, context);
    }
    *type = value_type_of(value);
    // CHARACTER and derived scalars are passed where they are stored.
    if (value && (*type == t::kChar || *type == t::kStruct) && il::is_lgs_kind(value->kind)) return value;
    // COMPLEX values are not built yet.
    if (!value || value->kind == fe3_kind::kComplexPair || il::is_complex_type(*type) || *type == t::kChar ||
        *type == t::kNchar || *type == t::kStruct)
        lowering_error(fe3_error::kNotBuilt);
    return value_in_storage(value);
}

// The laid-out bytes of a derived type (0 for one of zero-size components
// only); -1 when not known. The elements of a type with allocatable
// components are copied as bytes, which the result then replaces with
// storage of its own.
std::int64_t derived_bytes(const void* derived_type) {
    const auto* d = static_cast<const scan::DerivedTypeDef*>(derived_type);
    if (!d || d->kind != scan::kDerivedTypeKind || !scan::has_laid_out_size(*d)) return -1;
    return d->type->size_bytes;
}

// The bytes of an argument's CHARACTER or derived-type element (null for
// another type): its operand's length, a constant length, an assumed
// length, or the derived type's size.
Record* element_bytes(const scan::ActualArgument* a, const Record* data, int type) {
    if (type != t::kChar && type != t::kStruct) return nullptr;
    auto* value = static_cast<Record*>(a->value);
    if (type == t::kStruct) {
        const std::int64_t n = derived_bytes(argument_derived_type(a));
        if (n < 0) lowering_error(fe3_error::kNotBuilt);
        return address_constant(n);
    }
    if (data && il::is_lgs_kind(data->kind)) {
        const auto* l = static_cast<const il::Lgs*>(data);
        if ((l->flags & operand_flag::kHasLength) && l->fourth.operand) return value_in_storage(l->fourth.operand);
    }
    if (const std::int64_t n = character_length_of_actual(value); n > 0) return address_constant(n);
    if (const std::int64_t n = sema::constant_length_value(value); n >= 0) return address_constant(n);
    if (const Var* v = whole_variable(value))
        if (Var* length = assumed_length_of(v)) return length;
    lowering_error(fe3_error::kNotBuilt);
}

// The element type of an array function's result: a CHARACTER one of the
// constant length of its ARRAY (SOURCE, MOLD), a derived one of its type;
// null when it is not known here.
const il::Ted* result_element_type(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (!d || d->type == t::kNchar) return nullptr;
    if (d->type == t::kStruct) {
        // The result's type: its descriptor's, the reference's, or its ARRAY's.
        const void* derived = d->derived_type ? d->derived_type : r.derived_type;
        if (const scan::ActualArgument* array = argument_at(r, result_element_position(intrinsic_code_of(r)));
            !derived && array)
            derived = argument_derived_type(array);
        return derived_bytes(derived) >= 0 ? static_cast<const scan::DerivedTypeDef*>(derived)->type : nullptr;
    }
    if (d->type != t::kChar) return get_type_record(d->type, nullptr, 4);
    const scan::ActualArgument* array = argument_at(r, result_element_position(intrinsic_code_of(r)));
    if (!array || !array->value) return nullptr;
    std::int64_t n = character_length_of_actual(static_cast<const Record*>(array->value));
    if (n <= 0) n = sema::constant_length_value(array->value);
    if (n < 0) {
        // An assumed length: the one the unit received (for a section too,
        // when no substring changes it).
        auto* value = static_cast<Record*>(const_cast<void*>(array->value));
        const Var* v = whole_variable(value);
        if (const auto* d = reinterpret_cast<const Dsb*>(value); !v && value->kind == kDsbKind && !d->substring)
            v = d->entity;
        Var* length = v ? assumed_length_of(v) : nullptr;
        return length ? get_type_record(t::kChar, length, 1) : nullptr;
    }
    return get_type_record(t::kChar, address_constant(n), 1);
}

// A CHARACTER result whose length is known only at run time.
bool run_time_length_result(const scan::ProcedureReference& r) {
    const il::Ted* element = result_element_type(r);
    return element && element->type == t::kChar && element->size && element->size->kind != il::kind::kCnt;
}

// The product of the values of RESHAPE's SHAPE (of a constant element
// count), each at least 0; null for another SHAPE.
Record* shape_product(const Described& shape) {
    if (shape.extents.size() != 1 || !shape.data || shape.type < t::kI1 || shape.type > t::kI8) return nullptr;
    const Record* count = shape.extents[0];
    if (!count || count->kind != il::kind::kCnt) return nullptr;
    const std::int64_t n = front::integer_value(static_cast<const Cnt*>(count));
    if (n < 1 || n > front::kMaxRank) return nullptr;
    const int at = lowering_state().address_type;
    Record* product = address_constant(1);
    for (std::int64_t k = 0; k < n; ++k) {
        // Element k: at k strides from the first.
        il::Lgs* element = il::is_lgs_kind(shape.data->kind)
                               ? copy_operand(static_cast<const il::Lgs*>(shape.data))
                               : make_operand(nullptr, il::kind::kAxd, shape.data);
        element->flags &= static_cast<std::uint16_t>(~operand_flag::kWholeArray);
        element->type = static_cast<std::uint8_t>(shape.type);
        Record* offset = emit_index_op(opc::kMult, shape.strides[0], address_constant(k));
        element->first = element->first ? emit_index_op(opc::kAdd, element->first, offset) : offset;
        Record* value = emit_il_load(0, nullptr, element, nullptr);
        if (shape.type != at) value = convert_operand(value, at, 0, 0, nullptr, nullptr, nullptr);
        product = size_product(product, emit_index_op(opc::kMax, value, address_constant(0)));
    }
    return product;
}

// The call into the result: a scalar temporary, or array_result (a static
// temporary of its rank); with written_extents the result's extents and
// strides are the ones the entry writes (its storage holds the most
// elements the result can have).
// The element count a result of run-time shape can reach, from the
// arguments' extents (by position); null when the function has no such form.
Record* run_time_result_count(int code, const Described* args, const Record* dim, Record* copies, bool has_pad) {
    Record* one = address_constant(1);
    auto count_of = [&](const Described& d, int skipped, bool bounded) {
        Record* n = one;
        for (int k = 0; k < static_cast<int>(d.extents.size()); ++k) {
            if (k + 1 == skipped) continue;
            Record* e = d.extents[static_cast<std::size_t>(k)];
            n = size_product(n, bounded ? emit_index_op(opc::kMax, e, one) : e);
        }
        return n;
    };
    const Described& array = args[0];
    switch (code) {
        case kSum: case kProduct: case kMaxval: case kMinval: case kAll: case kAny: case kCount: case kMaxloc:
        case kMinloc: {
            // Along a constant DIM the other extents; else a bound of them.
            if (dim && dim->kind == il::kind::kCnt)
                return count_of(array, static_cast<int>(front::integer_value(static_cast<const Cnt*>(dim))), false);
            return count_of(array, 0, true);
        }
        case 832: case 833: case 834: return count_of(array, 0, false);  // CSHIFT, EOSHIFT, TRANSPOSE
        case 825: return count_of(args[1], 0, false);                    // UNPACK: MASK's shape
        case kPack: {
            if (args[2].extents.empty()) return count_of(array, 0, false);
            Record* vector = count_of(args[2], 0, false);
            if (!args[2].optional) return vector;
            // A VECTOR that may be absent: ARRAY's count when it is.
            constexpr int kSelectEq = 243;  // operand 1 = (operand 4 == operand 5) ? operand 2 : operand 3
            Var* n = new_address_temporary();
            IlTemplate select{};
            select.opcode = kSelectEq;
            select.type = static_cast<std::uint8_t>(lowering_state().address_type);
            select.operand[0] = n;
            select.operand[1] = count_of(array, 0, false);
            select.operand[2] = vector;
            select.operand[3] = operand_address(args[2].data);
            select.operand[4] = address_constant(0);
            emit_il(select);
            return n;
        }
        case 826: return copies ? size_product(count_of(array, 0, false), copies) : nullptr;  // SPREAD
        case kReshape: return has_pad ? shape_product(args[1]) : count_of(array, 0, false);  // at most SOURCE's elements
        case 820: {
            // TRANSFER: SIZE elements, else SOURCE's bytes in MOLD's elements, rounded up.
            // CHARACTER and derived elements are their lengths' bytes.
            if (copies) return copies;
            auto element_size = [](const Described& d) -> Record* {
                if (d.length) return d.length;
                const std::int64_t n = il::type_property_table[d.type].size;
                return n > 0 ? address_constant(n) : nullptr;
            };
            Record* from = element_size(array);
            Record* to = element_size(args[1]);
            if (!from || !to) return nullptr;
            // A MOLD of zero length is counted as one byte long.
            Record* divisor = emit_index_op(opc::kMax, to, one);
            Record* bytes = emit_index_op(opc::kMult, count_of(array, 0, false), from);
            return emit_index_op(ctl_opc::kDiv, emit_index_op(opc::kAdd, bytes, emit_index_op(opc::kSub, divisor, one)),
                                 divisor);
        }
        default: break;
    }
    if (is_matmul(code)) {
        // MATMUL: rows of the first operand by columns of the second.
        const auto& a = args[0].extents;
        const auto& b = args[1].extents;
        if (a.empty() || b.empty()) return nullptr;
        if (a.size() == 1) return b.size() == 2 ? b[1] : nullptr;
        return b.size() == 2 ? size_product(a[0], b[1]) : a[0];
    }
    return nullptr;
}

// The result of run-time shape: storage allocated for the most elements
// it can have, of the rank FE2 gave the reference.
ArrayTemporary allocated_result(const scan::ProcedureReference& r, Record* count, Record* length) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (!count || !d || !d->shape || d->shape->rank < 1 || d->shape->rank > static_cast<std::uint32_t>(front::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = front::Szd{};
    shape->kind = il::kind::kSzd;
    shape->rank = static_cast<std::uint16_t>(d->shape->rank);
    for (std::uint32_t k = 0; k < d->shape->rank; ++k) shape->extents[k] = k == 0 ? count : address_constant(1);
    // CHARACTER elements of a length known only from the lowered ARRAY: that length.
    const il::Ted* element = result_element_type(r);
    if (!element && d->type == t::kChar && length) element = get_type_record(t::kChar, length, 1);
    if (!element) lowering_error(fe3_error::kNotBuilt);
    return make_allocated_array(shape->rank, element, shape);
}

// TRANSFER's MOLD of derived type: its type definition, null for another.
const scan::DerivedTypeDef* transfer_mold_type(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (intrinsic_code_of(r) != 820 || !d || d->type != t::kStruct) return nullptr;
    const void* derived = d->derived_type ? d->derived_type : r.derived_type;
    if (!derived) {
        const scan::ActualArgument* mold = r.arguments && r.arguments->first ? r.arguments->first->next : nullptr;
        if (mold && mold->position == 2) derived = argument_derived_type(mold);
    }
    return static_cast<const scan::DerivedTypeDef*>(derived);
}

// TRANSFER into a type with allocatable components copied SOURCE's bytes:
// of SOURCE of MOLD's type, the elements SOURCE fills whole hold its
// components' descriptors and take copies of their own; the components
// of the other elements (of another SOURCE, all) name no storage and are
// left unallocated. What the result owns goes after the statement.
void own_transferred_elements(const scan::ProcedureReference& r, const ArrayTemporary& area,
                              const Described& source) {
    const scan::DerivedTypeDef* mold = transfer_mold_type(r);
    if (!mold || !(mold->type_flags & scan::kTypeFlagAllocatableComponent)) return;
    Var* v = area.variable;
    const front::Ard* ard = front::array_of(v);
    Record* count = address_constant(1);
    if (ard) {
        if (!ard->szd || ard->rank < 1) lowering_error(fe3_error::kOperandForm);
        count = emit_extent_product(ard->szd->extents, ard->rank, 1);
        if (area.descriptor)
            emit_il_store(0, descriptor_word(area.descriptor, rzv::storage::word_element_count), count, nullptr);
    }
    give_structure_type(v, mold);
    Record* at = ard ? operand_address(array_temporary_operand(area)) : address_of_structure(v);
    const scan::ActualArgument* from = r.arguments ? r.arguments->first : nullptr;
    Record* held = address_constant(0);
    if (from && from->position == 1 && argument_derived_type(from) == mold) {
        held = source.extents.empty()
                   ? address_constant(1)
                   : emit_extent_product(const_cast<Record* const*>(source.extents.data()),
                                         static_cast<int>(source.extents.size()), 1);
        held = emit_index_op(opc::kMin, held, count);
        copy_allocatable_components(v, at, at, held);
    }
    Var* rest = new_address_temporary();
    emit_il_move(0, rest, at);
    add_to(rest, emit_index_op(opc::kMult, held, address_constant(mold->type->size_bytes)));
    nullify_allocatable_components(v, rest, emit_index_op(opc::kSub, count, held));
    queue_component_release(v);
}

ArrayTemporary emit_array_call(scan::ProcedureReference& r, IntrinsicContext& context, Var* array_result,
                               bool written_extents = false, bool run_time_result = false) {
    const LoweringState& s = lowering_state();
    const int code = intrinsic_code_of(r);
    const int result_type = intrinsic_result_type(r);
    const Layout layout = layout_of(code);
    // Array contexts are not built yet.
    if (context.vector || s.managed_target || layout.items == 0) lowering_error(fe3_error::kNotBuilt);
    // TRANSFER into a derived type: its laid-out size.
    const scan::DerivedTypeDef* mold_type = transfer_mold_type(r);
    if (code == 820 && result_type == t::kStruct &&
        (!mold_type || !mold_type->type || mold_type->type->size_bytes <= 0))
        lowering_error(fe3_error::kNotBuilt);
    if (code == kMatmul) bind_matmul_entry(r, result_type);
    std::vector<il::EsdEntry> outer(static_cast<std::size_t>(layout.items),
                                    block_immediate(static_cast<std::uint8_t>(s.address_type), 0));
    bool along_dim = false;
    int rank = 0;
    Described described[4];        // the array arguments by position
    Record* dim_value = nullptr;   // DIM as lowered
    Record* copies = nullptr;      // SPREAD's NCOPIES, at least 0
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(a->value);
        if (!value) continue;  // absent: 0
        if (a->position < 1 || a->position >= layout.items) lowering_error(fe3_error::kNodeKind);
        // TRANSFER's MOLD gives its type and length only: its value may be undefined.
        struct UndefinedChecksOff {
            std::uint8_t& flag;
            const std::uint8_t saved;
            explicit UndefinedChecksOff(std::uint8_t& f, bool off) : flag(f), saved(f) {
                if (off) flag = 0;
            }
            ~UndefinedChecksOff() { flag = saved; }
        } mold(lowering_state().check_undefined, code == 820 && a->position == 2);
        int item = a->position;
        if (layout.location && item > 1) item = 5 - item;
        il::EsdEntry& e = outer[static_cast<std::size_t>(item)];
        const Pass pass = layout.pass[a->position - 1];
        if (pass == Pass::kIndex || pass == Pass::kTyped) {
            if (int type = 0; pass == Pass::kTyped) {
                Record* in_place = optional_scalar_in_place(a, &type);
                if (in_place) {
                    e = block_address(parameter_block_of({block_address(in_place), block_immediate(t::kI4, type)}));
                    continue;
                }
            }
            Record* k = lower_intrinsic_argument(a, context);
            if (pass == Pass::kTyped) {
                const int type = value_type_of(k);
                e = block_address(parameter_block_of({block_address(value_in_storage(k)), block_immediate(t::kI4, type)}));
                continue;
            }
            // A reduction's DIM: a scalar result along it only of a rank-1 array.
            const bool dim = a->position == 2 && code != 820 && code != 826;
            if (dim && !array_result && !run_time_result && rank != 1) lowering_error(fe3_error::kNotBuilt);
            if (value_type_of(k) != s.address_type)
                k = convert_operand(k, s.address_type, 0, 0, nullptr, nullptr, nullptr);
            if (dim) dim_value = k;
            if ((code == 826 || code == 820) && a->position == 3)
                copies = emit_index_op(opc::kMax, k, address_constant(0));
            e = block_address(value_in_storage(k));
            along_dim = along_dim || dim;
            continue;
        }
        Described& d = described[a->position - 1];
        if (const auto* dco = static_cast<const sema::Dco*>(a->descriptor);
            (is_matmul(code) || code == kDotProduct) && dco && dco->type != result_type && argument_is_array(a))
            describe_converted(a, result_type, d);
        if (!d.extents.empty() || describe_array(stored_constant_array(value), d, static_cast<const sema::Dco*>(a->descriptor)) ||
            (argument_is_array(a) && describe_expression(a, d))) {
            if (a->position == 1) rank = static_cast<int>(d.extents.size());
            d.optional = has_optional_dummy_argument(a, 0);
            if (!d.length) d.length = element_bytes(a, d.data, d.type);
            e = block_address(
                descriptor_block(d.data, d.type, static_cast<int>(d.extents.size()), 1, &d, false, 0, d.length));
            continue;
        }
        if (argument_is_array(a)) lowering_error(fe3_error::kNotBuilt);
        d = Described{};
        int type = 0;
        Record* scalar = scalar_in_storage(a, context, &type);
        d.type = type;  // a scalar SOURCE's bytes size TRANSFER's result
        d.length = element_bytes(a, scalar, type);
        e = block_address(descriptor_block(scalar, type, 0, 0, nullptr, false, 0, d.length));
    }
    const int location_along = layout.location && along_dim ? 1 : 0;
    ArrayTemporary area;
    if (run_time_result) {
        const bool has_pad = code == kReshape && described[2].data;
        area = allocated_result(r, run_time_result_count(code, described, dim_value, copies, has_pad),
                                described[result_element_position(code) - 1].length);
        array_result = area.variable;
        written_extents = true;
    }
    Var* result = array_result;
    if (result) {
        // Cells the entry writes the result's strides and extents into.
        const front::Ard* ard = front::array_of(result);
        Described cells;
        for (int d = 0; ard && d < ard->rank; ++d) {
            cells.strides.push_back(new_address_temporary());
            cells.extents.push_back(new_address_temporary());
        }
        const int result_rank = static_cast<int>(cells.extents.size());
        Record* data = area.descriptor ? static_cast<Record*>(array_temporary_operand(area)) : result;
        // CHARACTER and derived elements: the length of ARRAY's (SOURCE's, MOLD's).
        Record* length = result_type == t::kChar || result_type == t::kStruct
                             ? described[result_element_position(code) - 1].length
                             : nullptr;
        outer[0] = block_address(descriptor_block(data, result_type, result_rank, kArrayResult, &cells, true,
                                                  location_along, length));
        if (written_extents) {
            front::Ard* shape = front::array_of(result);
            for (int d = 0; d < result_rank; ++d) {
                shape->szd->extents[d] = cells.extents[static_cast<std::size_t>(d)];
                shape->sfd->multipliers[d] = cells.strides[static_cast<std::size_t>(d)];
                shape->uld->bounds[d][1] = cells.extents[static_cast<std::size_t>(d)];
            }
            if (result_rank == 1) shape->szd->count = cells.extents[0];
        }
    } else if (result_type == t::kChar) {
        // MAXVAL and MINVAL of CHARACTER, TRANSFER to a CHARACTER scalar: a
        // temporary of ARRAY's (MOLD's) length, allocated when that is known
        // only at run time.
        Record* length = described[result_element_position(code) - 1].length;
        if (!length) lowering_error(fe3_error::kNotBuilt);
        Record* data = nullptr;
        if (length->kind == il::kind::kCnt && front::integer_value(static_cast<Cnt*>(length)) > 0) {
            front::make_temporary(&result, t::kChar, 0, 1, static_cast<Cnt*>(length), front::kVarRecordSize, 0);
            data = result;
        } else {
            result = make_allocated_temporary(get_type_record(t::kChar, length, 1), 0, &area.address);
            il::Lgs* based = make_operand(nullptr, il::kind::kExd, result);
            based->second = area.address;
            data = based;
        }
        outer[0] = block_address(
            descriptor_block(data, result_type, 0, kScalarResult, nullptr, true, location_along, length));
    } else if (result_type == t::kStruct) {
        // A derived scalar (TRANSFER to a scalar MOLD): a temporary of MOLD's type.
        if (!mold_type) lowering_error(fe3_error::kNotBuilt);
        front::make_temporary(&result, t::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
        result->descriptor = mold_type->type;
        if (mold_type->type->alignment) result->alignment = static_cast<std::uint8_t>(mold_type->type->alignment);
        outer[0] = block_address(descriptor_block(result, result_type, 0, kScalarResult, nullptr, true, location_along,
                                                  address_constant(mold_type->type->size_bytes)));
    } else {
        result = new_scalar_temporary(result_type);
        outer[0] = block_address(descriptor_block(result, result_type, 0, kScalarResult, nullptr, true, location_along));
    }
    emit_block_call(r, outer);
    area.variable = result;
    if (code == 820) own_transferred_elements(r, area, described[0]);
    return area;
}

// RESHAPE's result shape when its SHAPE is a constant array (a folded
// constructor or a named constant) of as many elements as the rank.
front::Szd* constant_reshape_shape(const scan::ProcedureReference& r, const sema::Dys* result_shape) {
    const scan::ActualArgument* shape = r.arguments && r.arguments->first ? r.arguments->first->next : nullptr;
    if (intrinsic_code_of(r) != kReshape || !shape || shape->position != 2 || !result_shape) return nullptr;
    const Cnt* elements[front::kMaxRank] = {};
    if (result_shape->rank > static_cast<std::uint32_t>(front::kMaxRank) ||
        !constant_array_elements(shape, elements, static_cast<int>(result_shape->rank)))
        return nullptr;
    sema::Dys extents = *result_shape;
    for (std::uint32_t k = 0; k < extents.rank; ++k) extents.extents[k] = elements[k];
    std::int64_t count = 0;
    return constant_result_shape(&extents, &count);
}

}  // namespace

bool constant_array_elements(const scan::ActualArgument* a, const Cnt** elements, int count) {
    auto* value = a ? static_cast<Record*>(a->value) : nullptr;
    const void* object = value;
    if (value && value->kind == il::kind::kVar) {
        if (const void* named = front::named_constant_value(static_cast<Var*>(value))) object = named;
    }
    if (!front::is_array_object(object) || front::element_count(static_cast<const Var*>(object)) != count)
        return false;
    front::ElementCursor cursor;
    front::start_elements(cursor, object);
    for (int k = 0; k < count; ++k) {
        const auto* e = static_cast<const Record*>(front::next_array_element(cursor));
        if (!e || e->kind != il::kind::kCnt) return false;
        elements[k] = static_cast<const Cnt*>(e);
    }
    return true;
}

namespace {

// The element count of an argument of constant shape; -1 for another.
std::int64_t constant_element_count(const scan::ActualArgument* a) {
    const auto* d = a ? static_cast<const sema::Dco*>(a->descriptor) : nullptr;
    std::int64_t count = -1;
    if (d && d->kind == sema::kDcoKind && d->shape && !constant_result_shape(d->shape, &count)) return -1;
    return count;
}

// PACK without VECTOR: a temporary of as many elements as MASK (or ARRAY,
// for a scalar MASK) has, of which the entry fills the first SIZE ones;
// null for any other reference.
Var* bounded_pack_result(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    std::int64_t count = 0;
    if (intrinsic_code_of(r) != kPack || !d || constant_result_shape(d->shape, &count)) return nullptr;
    const scan::ActualArgument* array = nullptr;
    const scan::ActualArgument* mask = nullptr;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        if (a->position == 1) array = a;
        if (a->position == 2) mask = a;
        if (a->position == 3 && a->value) return nullptr;
    }
    const auto* mask_value = mask ? static_cast<const sema::Dco*>(mask->descriptor) : nullptr;
    if (!mask_value) return nullptr;
    const std::int64_t most = constant_element_count(mask_value->shape ? mask : array);
    const il::Ted* element = result_element_type(r);
    if (most < 0 || !element) return nullptr;
    sema::Dys bound = *d->shape;
    bound.rank = 1;
    bound.extents[0] = address_constant(most);
    front::Szd* shape = constant_result_shape(&bound, &count);
    if (!shape) return nullptr;
    ArrayTemporary area = make_array_temporary(nullptr, 1, element, shape, nullptr, 1);
    if (area.descriptor) lowering_error(fe3_error::kNotBuilt);
    return area.variable;
}

constexpr int kMatmulKernel = 854;  // C = alpha*op(A)*op(B) + beta*C of REAL(8) matrices
constexpr int kMatrixVectorKernel = 853;  // y = alpha*op(A)*x + beta*y

constexpr int kTranspose = 834;

// A triplet's stride: absent or an INTEGER constant of 1 (`unit`), or of at least 1.
bool positive_stride(const void* stride, bool unit) {
    const auto* r = static_cast<const Record*>(stride);
    if (!r) return true;
    if (r->kind != il::kind::kCnt || (r->type != t::kI1 && r->type != t::kI2 && r->type != t::kI4 && r->type != t::kI8))
        return false;
    const std::int64_t n = front::integer_value(static_cast<Cnt*>(const_cast<Record*>(r)));
    return unit ? n == 1 : n >= 1;
}

// An array the kernels read or write: the value, its array variable, its
// rank, and its description once lowered; `leading` is the array's first
// extent (the leading dimension).
struct KernelArray {
    Record* value = nullptr;
    Var* array = nullptr;
    std::size_t rank = 0;
    bool transposed = false;
    Described d;
    Record* leading = nullptr;
};

// A REAL(8) array in contiguous storage of known bounds (neither a POINTER
// nor ALLOCATABLE nor assumed-shape) other than `other`, whole or a section
// whose columns lie as the array's: two leading triplets of unit stride, or
// one triplet of a positive constant stride. Nothing is lowered.
bool kernel_array(Record* value, const Var* other, KernelArray& out) {
    Var* v = whole_variable(value);
    const Dsb* section = nullptr;
    if (!v) {
        if (!value || value->kind != kDsbKind || !is_section_actual(value)) return false;
        section = reinterpret_cast<const Dsb*>(value);
        if ((section->flags_b & sema::kDsbVector) || section->substring || !section->entity) return false;
        v = section->entity;
    }
    if (!v || v == other || v->type != t::kR8 || !is_array_entity(v) || entity_descriptor(v) || shape_descriptor_of(v))
        return false;
    Described whole;
    if (!describe_array(v, whole) || whole.extents.empty()) return false;
    out = KernelArray{};
    out.value = value;
    out.array = v;
    out.leading = whole.extents[0];
    if (!section) {
        out.rank = whole.extents.size();
        out.d = whole;
        return true;
    }
    const auto* list = static_cast<const sema::Dsu*>(section->subscripts);
    if (list->kind != sema::kDsuKind) return false;
    std::vector<const sema::Das*> triplets;
    bool scalar_seen = false, after_scalar = false;
    for (int d = 0; d < list->count; ++d) {
        const auto* slot = static_cast<const Record*>(list->slots[d]);
        if (!slot) return false;
        if (slot->kind != sema::kDasKind) {
            scalar_seen = true;
            continue;
        }
        const auto* das = reinterpret_cast<const sema::Das*>(slot);
        if (das->flags & sema::kDasVector) return false;
        after_scalar = after_scalar || scalar_seen;
        triplets.push_back(das);
    }
    if (triplets.size() == 2) {
        if (after_scalar || !positive_stride(triplets[0]->stride, true) || !positive_stride(triplets[1]->stride, true))
            return false;
    } else if (triplets.size() != 1 || !positive_stride(triplets[0]->stride, false)) {
        return false;
    }
    out.rank = triplets.size();
    return true;
}

// A section's first element and dimensions, lowered (whole arrays are
// described already).
void lower_kernel_array(KernelArray& k) {
    if (whole_variable(k.value)) return;
    k.d = Described{};
    if (!describe_section(k.value, k.d) || k.d.extents.size() != k.rank) lowering_error(fe3_error::kNotBuilt);
}

// A kernel operand: such an array, or TRANSPOSE of such a matrix
// (`transposed` set).
bool kernel_operand(Record* value, const Var* other, KernelArray& out) {
    if (value && value->kind == scan::kProcedureReferenceKind) {
        auto& f = *reinterpret_cast<scan::ProcedureReference*>(value);
        const scan::ActualArgument* x = f.arguments ? f.arguments->first : nullptr;
        if (reference_call_form(f) != call_form::kIntrinsicFunction || intrinsic_code_of(f) != kTranspose ||
            intrinsic_result_type(f) != t::kR8 || !x || x->next || !x->value ||
            !kernel_array(static_cast<Record*>(x->value), other, out) || out.rank != 2)
            return false;
        out.transposed = true;
        return true;
    }
    return kernel_array(value, other, out) && out.rank <= 2;
}

il::EsdEntry character_flag(char c) {
    unsigned char text[5] = {1, 0, 0, 0, static_cast<unsigned char>(c)};
    return block_address(value_in_storage(front::make_constant(t::kChar, 0, text)));
}

il::EsdEntry real8_value(double d) {
    return block_address(value_in_storage(front::make_constant(t::kR8, 0, &d)));
}

}  // namespace

bool argument_is_array(const scan::ActualArgument* a) {
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    return d && d->kind == sema::kDcoKind && d->shape;
}

front::Szd* constant_reshape_result(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (intrinsic_code_of(r) != kReshape || !d || d->kind != sema::kDcoKind || !d->shape) return nullptr;
    std::int64_t count = 0;
    if (front::Szd* shape = constant_result_shape(d->shape, &count)) return shape;
    return constant_reshape_shape(r, d->shape);
}

// The derived type of an argument: its descriptor's, or its entity's.
const void* argument_derived_type(const scan::ActualArgument* a) {
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    if (d && d->derived_type) return d->derived_type;
    auto* value = static_cast<Record*>(a->value);
    const Var* v = whole_variable(value);
    if (!v && value && value->kind == kDsbKind) v = reinterpret_cast<const Dsb*>(value)->entity;
    const scan::Attributes* attributes = v ? scan::attributes_of(v) : nullptr;
    return attributes ? attributes->derived_type : nullptr;
}

namespace {

bool real8_matmul(const Record* x) {
    if (!x || x->kind != scan::kProcedureReferenceKind) return false;
    const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(x);
    return reference_call_form(f) == call_form::kIntrinsicFunction && intrinsic_code_of(f) == kMatmul &&
           intrinsic_result_type(f) == t::kR8;
}

// One MATMUL term of a right side: the reference, its coefficient (alpha:
// the sign times a constant scale, times `scale` when that is a variable)
// and its operands once found.
struct KernelProduct {
    Record* reference = nullptr;
    double alpha = 1.0;
    Record* scale = nullptr;
    KernelArray a, b;
};

// The kernel's terms of a right side: MATMUL terms, plus the target times
// beta (0, 1 or -1), plus an added array; `reordered` when the calls do
// not add the terms in the statement's order.
struct KernelTerms {
    std::vector<KernelProduct> products;
    double beta = 0.0;
    Record* added = nullptr;
    bool reordered = false;
};

const sema::Ddy* unheld_operation(const Record* x) {
    if (!x || x->kind != sema::kDdyKind || held_value(x)) return nullptr;
    return reinterpret_cast<const sema::Ddy*>(x);
}

bool scale_type(int type) {
    return type == t::kI1 || type == t::kI2 || type == t::kI4 || type == t::kR4 || type == t::kR8;
}

// A scale of a product: of INTEGER(1, 2, 4), REAL(4) or REAL(8), a
// constant, a scalar variable, an array element of such subscripts, or
// the sum, difference, product or quotient of such parts (the parts of
// any of these types); its value is taken once, before the calls.
bool kernel_scale(Record* x, int depth = 0) {
    constexpr int kDepthLimit = 8;
    if (!x || depth > kDepthLimit) return false;
    if (x->kind == sema::kDdyKind) {
        // An operation's type is its descriptor's.
        const sema::Ddy* d = unheld_operation(x);
        if (!d || !d->descriptor || d->descriptor->shape || !scale_type(d->descriptor->type)) return false;
        auto* left = static_cast<Record*>(const_cast<void*>(d->left));
        auto* right = static_cast<Record*>(const_cast<void*>(d->right));
        switch (d->op) {
            case sema::op::kPlus: case sema::op::kMinus: case sema::op::kTimes: case sema::op::kDivide:
                return right && kernel_scale(left, depth + 1) && kernel_scale(right, depth + 1);
            default: return false;
        }
    }
    if (!scale_type(x->type)) return false;
    if (x->kind == il::kind::kCnt) return true;
    if (const Var* v = whole_variable(x)) return v->type == x->type && !is_array_entity(v);
    if (x->kind == kDsbKind) {
        // An element: every subscript a constant or a scalar variable.
        const auto* e = reinterpret_cast<const Dsb*>(x);
        const auto* list = static_cast<const sema::Dsu*>(e->subscripts);
        if (!e->entity || e->substring || !list || list->kind != sema::kDsuKind || (e->descriptor && e->descriptor->shape))
            return false;
        for (int d = 0; d < list->count; ++d) {
            auto* slot = static_cast<Record*>(const_cast<void*>(list->slots[d]));
            if (!slot || slot->kind == sema::kDasKind) return false;
            const Var* v = whole_variable(slot);
            if (slot->kind != il::kind::kCnt && !(v && !is_array_entity(v))) return false;
        }
        return true;
    }
    return false;
}

double constant_scale(const Record* x) {
    auto* c = static_cast<Cnt*>(const_cast<Record*>(x));
    return x->type == t::kR4 || x->type == t::kR8 ? c->real_value() : static_cast<double>(front::integer_value(c));
}

// MATMUL(A, B), s*MATMUL(A, B) or MATMUL(A, B)*s: its reference and scale.
bool product_term(Record* x, Record*& reference, Record*& scale) {
    scale = nullptr;
    if (real8_matmul(x)) {
        reference = x;
        return true;
    }
    const sema::Ddy* d = unheld_operation(x);
    if (!d || d->op != sema::op::kTimes || !d->right) return false;
    auto* left = static_cast<Record*>(const_cast<void*>(d->left));
    auto* right = static_cast<Record*>(const_cast<void*>(d->right));
    if (real8_matmul(left) && kernel_scale(right)) {
        reference = left;
        scale = right;
        return true;
    }
    if (real8_matmul(right) && kernel_scale(left)) {
        reference = right;
        scale = left;
        return true;
    }
    return false;
}

// Subscripts that are the same constant or variable (constants are
// interned), or triplets of such parts.
bool same_subscript(const void* x, const void* y) {
    if (x == y) return true;
    const auto* a = static_cast<const Record*>(x);
    const auto* b = static_cast<const Record*>(y);
    if (!a || !b || a->kind != sema::kDasKind || b->kind != sema::kDasKind) return false;
    const auto* p = reinterpret_cast<const sema::Das*>(a);
    const auto* q = reinterpret_cast<const sema::Das*>(b);
    auto simple = [](const void* part) {
        const auto* r = static_cast<const Record*>(part);
        return !r || r->kind == il::kind::kCnt || r->kind == il::kind::kVar;
    };
    return p->flags == q->flags && !(p->flags & sema::kDasVector) && p->lower == q->lower && p->upper == q->upper &&
           p->stride == q->stride && simple(p->lower) && simple(p->upper) && simple(p->stride);
}

// The target itself among the terms: the whole array, or a section of its
// array with the same subscripts.
bool is_target_term(const Record* x, const Record* variable, const Var* target) {
    if (whole_variable(const_cast<Record*>(variable))) return whole_variable(const_cast<Record*>(x)) == target;
    if (!x || x->kind != kDsbKind || variable->kind != kDsbKind) return false;
    const auto* a = reinterpret_cast<const Dsb*>(x);
    const auto* b = reinterpret_cast<const Dsb*>(variable);
    if (a->entity != target || a->substring || b->substring || !a->subscripts || !b->subscripts) return false;
    const auto* p = static_cast<const sema::Dsu*>(a->subscripts);
    const auto* q = static_cast<const sema::Dsu*>(b->subscripts);
    if (p->kind != sema::kDsuKind || q->kind != sema::kDsuKind || p->count != q->count) return false;
    for (int d = 0; d < p->count; ++d)
        if (!same_subscript(p->slots[d], q->slots[d])) return false;
    return true;
}

// The terms of a chain of sums and differences (no parentheses) of MATMUL
// terms (each perhaps scaled), the target and another array: the target
// at most once; the other array once, added; a difference's second operand
// and a negation's operand a single term, negated only when it is not the
// other array nor a term of a variable scale.
struct KernelChain {
    const Record* variable;
    const Var* target;
    KernelTerms& out;
    bool target_seen = false;

    bool product(Record* x, double sign) {
        KernelProduct p;
        if (!product_term(x, p.reference, p.scale)) return false;
        p.alpha = sign;
        if (p.scale && p.scale->kind == il::kind::kCnt) {
            p.alpha *= constant_scale(p.scale);
            p.scale = nullptr;
        }
        if (p.scale && sign < 0) return false;
        out.products.push_back(p);
        return true;
    }
    bool term(Record* x, double sign) {
        Record *reference = nullptr, *scale = nullptr;
        if (product_term(x, reference, scale)) return product(x, sign);
        if (!x || x->kind == sema::kDdyKind) return false;
        // The target or the other array after two products is added after
        // them, not before.
        out.reordered = out.reordered || out.products.size() > 1;
        if (is_target_term(x, variable, target)) {
            if (target_seen) return false;
            target_seen = true;
            out.beta = sign;
            return true;
        }
        if (sign < 0 || out.added) return false;
        out.added = x;
        return true;
    }
    bool chain(Record* x) {
        Record *reference = nullptr, *scale = nullptr;
        const sema::Ddy* d = product_term(x, reference, scale) ? nullptr : unheld_operation(x);
        if (!d) return term(x, 1.0);
        auto* left = static_cast<Record*>(const_cast<void*>(d->left));
        auto* right = static_cast<Record*>(const_cast<void*>(d->right));
        switch (d->op) {
            case sema::op::kUnaryMinus:
                return !right && product_term(left, reference, scale) && product(left, -1.0);
            case sema::op::kPlus:
                return right && chain(left) && chain(right);
            case sema::op::kMinus:
                return right && chain(left) && term(right, -1.0);
            default:
                return false;
        }
    }
};

// The terms of a right side with at least one MATMUL; false for any other.
bool kernel_terms(Record* expression, const Record* variable, const Var* target, KernelTerms& out) {
    KernelChain walk{variable, target, out};
    if (!walk.chain(expression) || out.products.empty()) return false;
    // An added array with the target: the first call adds both.
    out.reordered = out.reordered || (out.added && out.beta != 0.0);
    return true;
}

// The operands of a MATMUL term into the target: false when either is not
// a kernel operand or the ranks do not fit the target.
bool find_product_operands(KernelProduct& p, const Var* target, bool vector_target) {
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(p.reference);
    const scan::ActualArgument* first = r.arguments ? r.arguments->first : nullptr;
    const scan::ActualArgument* second = first ? first->next : nullptr;
    if (!first || !second || second->next || first->position != 1 || second->position != 2) return false;
    if (!kernel_operand(static_cast<Record*>(first->value), target, p.a) ||
        !kernel_operand(static_cast<Record*>(second->value), target, p.b))
        return false;
    return vector_target ? p.a.rank + p.b.rank == 3 : p.a.rank == 2 && p.b.rank == 2;
}

// A product's alpha: a REAL(8) constant, or the scale variable times the
// sign converted to REAL(8).
il::EsdEntry alpha_entry(const KernelProduct& p) {
    if (!p.scale) return real8_value(p.alpha);
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* value = lower_expression(p.scale, &request, &is_array, nullptr, 0);
    // An element is read once, before the call (it may be the target's).
    if (value && il::is_lgs_kind(value->kind) && !whole_variable(p.scale))
        value = emit_il_load(0, nullptr, static_cast<il::Lgs*>(value), nullptr);
    if (value_type_of(value) != t::kR8) value = convert_operand(value, t::kR8, 0, 0, nullptr, nullptr, nullptr);
    return block_address(value_in_storage(value));
}

// One call of the kernel for the term: target = alpha*op(A)*op(B) + beta*target (+ the added array).
void emit_kernel_call(KernelProduct& p, KernelArray& target, bool vector_target, double beta, KernelArray* d) {
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(p.reference);
    Described& c = target.d;
    const int address_type = lowering_state().address_type;
    il::Esd* written = descriptor_block(c.data, t::kR8, static_cast<int>(c.extents.size()), 1, &c, false);
    // With a beta the kernel reads the target too.
    written->entries()[0] = block_address(c.data, beta != 0.0 ? kUseBoth : kUseWritten);
    il::Esd* added =
        d ? descriptor_block(d->d.data, t::kR8, static_cast<int>(d->d.extents.size()), 1, &d->d, false) : nullptr;
    const il::EsdEntry alpha = alpha_entry(p);
    if (vector_target) {
        // y = op(M) x: a vector times a matrix is the transposed matrix times it.
        const bool vector_first = p.a.rank == 1;
        KernelArray& m = vector_first ? p.b : p.a;
        KernelArray& x = vector_first ? p.a : p.b;
        const bool transposed = vector_first ? !p.b.transposed : p.a.transposed;
        r.callee = front::note_service_routine(kMatrixVectorKernel, 3);
        std::vector<il::EsdEntry> block(8, block_immediate(static_cast<std::uint8_t>(address_type), 0));
        block[0] = block_address(written);
        block[1] = block_address(descriptor_block(m.d.data, t::kR8, 2, 1, &m.d, false));
        block[2] = block_address(descriptor_block(x.d.data, t::kR8, 1, 1, &x.d, false));
        if (added) block[3] = block_address(added);
        block[4] = character_flag(transposed ? 'T' : 'N');
        block[5] = alpha;
        block[6] = real8_value(beta);
        block[7] = block_address(m.leading);
        emit_block_call(r, block);
        return;
    }
    r.callee = front::note_service_routine(kMatmulKernel, 3);
    std::vector<il::EsdEntry> block(12, block_immediate(static_cast<std::uint8_t>(address_type), 0));
    block[0] = block_address(written);
    block[1] = block_address(descriptor_block(p.a.d.data, t::kR8, 2, 1, &p.a.d, false));
    block[2] = block_address(descriptor_block(p.b.d.data, t::kR8, 2, 1, &p.b.d, false));
    if (added) block[3] = block_address(added);
    block[4] = character_flag(p.a.transposed ? 'T' : 'N');
    block[5] = character_flag(p.b.transposed ? 'T' : 'N');
    block[6] = alpha;
    block[7] = real8_value(beta);
    // Leading dimensions: the arrays' first extents.
    block[8] = block_address(target.leading);
    block[9] = block_address(p.a.leading);
    block[10] = block_address(p.b.leading);
    if (added) block[11] = block_address(d->leading);
    emit_block_call(r, block);
}

// Message 8220 (evaluation reordered) at the statement being lowered, when
// the unit's message options show it.
void note_reordered_evaluation(const driver::OptionBlock& o) {
    if (!o.optmsg || (!o.eval_messages && !o.preex_messages)) return;
    const auto* item = reinterpret_cast<const scan::StatementItem*>(lowering_state().current_statement);
    const front::StatementPosition* at = item && item->statement ? &item->statement->position : nullptr;
    front::issue_backend_diagnostic(8220, at, front::current_unit(), 0, nullptr, nullptr, nullptr);
}

}  // namespace

bool lower_matmul_assignment(Record* variable, Record* expression) {
    const LoweringState& s = lowering_state();
    // -znoinline=8 sends every array intrinsic to its run-time entry.
    if (s.managed_target || s.dynamic_policy == 1 || s.store_precision == 1 || s.where_mask || developer_digit(8))
        return false;
    KernelArray c, d;
    if (!kernel_array(variable, nullptr, c) || c.rank > 2) return false;
    const bool vector_target = c.rank == 1;
    KernelTerms terms;
    if (!kernel_terms(expression, variable, c.array, terms)) return false;
    bool reordered = terms.reordered;
    for (KernelProduct& p : terms.products) {
        if (!find_product_operands(p, c.array, vector_target)) return false;
        reordered = reordered || p.scale || (p.alpha != 1.0 && p.alpha != -1.0);
    }
    if (terms.added && (!kernel_array(terms.added, c.array, d) || d.rank != c.rank)) return false;
    // A scale other than 1 or -1 multiplies each term of the sum instead of
    // the sum, and terms may be added in another order: only where the
    // evaluation order may change.
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    if (reordered && (!o || !o->eval || o->optimization_level == 0)) return false;
    lower_kernel_array(c);
    if (terms.added) lower_kernel_array(d);
    for (KernelProduct& p : terms.products) {
        lower_kernel_array(p.a);
        lower_kernel_array(p.b);
    }
    if (reordered) note_reordered_evaluation(*o);
    // A later term adds into what the earlier one stored.
    double beta = terms.beta;
    for (KernelProduct& p : terms.products) {
        if (&p != &terms.products.front() && c.d.data && il::is_lgs_kind(c.d.data->kind))
            c.d.data = copy_operand(static_cast<il::Lgs*>(c.d.data));
        emit_kernel_call(p, c, vector_target, beta, terms.added && &p == &terms.products.front() ? &d : nullptr);
        beta = 1.0;
    }
    return true;
}

Record* lower_array_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context) {
    const ArrayTemporary area = emit_array_call(r, context, nullptr);
    Var* result = area.variable;
    if (result->type != t::kChar) return result;
    // A CHARACTER value is its storage with its length.
    il::Lgs* operand = make_operand(nullptr, area.address ? il::kind::kExd : il::kind::kAxd, result);
    if (area.address) operand->second = area.address;
    operand->flags |= operand_flag::kHasLength;
    operand->fourth.operand = element_length_operand(result);
    return operand;
}

bool run_time_shape_result(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    std::int64_t count = 0;
    if (!d || !d->shape || intrinsic_class_of(intrinsic_code_of(r)) != intrinsic_class::kArray) return false;
    // Storage of a length known only at run time is allocated, whatever the
    // shape (a length known only from the lowered ARRAY among them).
    if (run_time_length_result(r) || (d->type == t::kChar && !result_element_type(r))) return true;
    if (constant_result_shape(d->shape, &count) || constant_reshape_shape(r, d->shape)) return false;
    return result_element_type(r) != nullptr;
}

ArrayTemporary lower_array_intrinsic_array_call(scan::ProcedureReference& r) {
    IntrinsicContext context;
    if (Var* bounded = bounded_pack_result(r)) return emit_array_call(r, context, bounded, true);
    if (run_time_shape_result(r)) return emit_array_call(r, context, nullptr, true, true);
    return emit_array_call(r, context, constant_shape_result(r));
}

Record* array_result_operand(const ArrayTemporary& area, LoweringRequest* request, std::uint8_t* is_array) {
    const front::Ard* ard = front::array_of(area.variable);
    if (!ard) lowering_error(fe3_error::kOperandForm);
    if (is_array) *is_array = 1;
    if (request) {
        request->strides = materialize_operand_list(reinterpret_cast<Record*>(ard->sfd), 16);
        if (request->rank <= 0) {
            request->rank = static_cast<std::int16_t>(ard->rank);
            request->shape = materialize_shape(reinterpret_cast<Record*>(ard->szd), 16);
        }
    }
    il::Lgs* operand = array_temporary_operand(area);
    // CHARACTER elements carry their length; derived ones are blocks.
    if (area.variable->type == t::kChar) {
        operand->flags |= operand_flag::kHasLength;
        operand->fourth.operand = element_length_operand(area.variable);
    } else if (area.variable->type == t::kStruct) {
        operand->flags |= operand_flag::kAggregate;
    } else if (il::is_complex_type(area.variable->type)) {
        // COMPLEX elements are read as the pair of their parts.
        const LoweringState& s = lowering_state();
        const int type = area.variable->type;
        operand->type = static_cast<std::uint8_t>(type - t::kC8 + t::kR4);
        operand->flags |= operand_flag::kAggregate;
        operand->third = s.complex_real_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_real_part)) : nullptr;
        il::Lgs* imaginary = copy_operand(operand);
        imaginary->displacement += il::type_property_table[type].size / 2;
        imaginary->third = s.complex_imag_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_imag_part)) : nullptr;
        return new_complex_pair(type, nullptr, operand, imaginary);
    }
    return operand;
}

Record* array_result_operand(Var* result, LoweringRequest* request, std::uint8_t* is_array) {
    ArrayTemporary area;
    area.variable = result;
    return array_result_operand(area, request, is_array);
}


Var* constant_shape_result(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    std::int64_t count = 0;
    front::Szd* shape = d ? constant_result_shape(d->shape, &count) : nullptr;
    if (!shape && d) shape = constant_reshape_shape(r, d->shape);
    // Results of run-time shape and of CHARACTER elements of a length not
    // known here are not built yet.
    const il::Ted* element = d ? result_element_type(r) : nullptr;
    if (!shape || !element) lowering_error(fe3_error::kNotBuilt);
    ArrayTemporary area = make_array_temporary(nullptr, shape->rank, element, shape, nullptr, 1);
    if (area.descriptor) lowering_error(fe3_error::kNotBuilt);
    return area.variable;
}

}  // namespace rzq::lower
