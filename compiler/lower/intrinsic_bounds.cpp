// LBOUND, UBOUND and SIZE of a whole array with DIM, and SIZE without:
// the values come from the array's declared bounds or, for an
// assumed-shape dummy, from the extents its descriptor gave at entry. A
// constant DIM picks its dimension here; any other DIM goes to the run
// time (f_lbund, f_ubund, f_size), which also reports a DIM out of range.
// SHAPE, and LBOUND and UBOUND without DIM, fill an array of one element
// per dimension through f_shape, f_lbund and f_ubund.
#include <cstdint>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/bound_inquiry.h"
#include "front/const/declaration_records.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/array_constructors.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/function_results.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/result_shapes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr int kLbound = 810, kUbound = 811, kSize = 812, kShape = 813;
constexpr std::uint8_t kByte = 5;        // a one-byte immediate

struct Dimension {
    Record* lower;   // address-sized: a constant or a value
    Record* extent;  // no less than 0; null for an assumed-size last dimension
};

bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t constant(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

// a op b in the address-sized INTEGER, folded when both are constants.
Record* index(int opcode, Record* a, Record* b) {
    if (is_constant(a) && is_constant(b)) {
        const std::int64_t x = constant(a), y = constant(b);
        switch (opcode) {
            case opc::kAdd: return address_constant(x + y);
            case opc::kSub: return address_constant(x - y);
            case opc::kMult: return address_constant(x * y);
            case opc::kMax: return address_constant(x > y ? x : y);
            case opc::kMin: return address_constant(x < y ? x : y);
            default: break;
        }
    }
    if (opcode == opc::kMax || opcode == opc::kMin) return emit_il_operation(opcode, 0, nullptr, a, b);
    return emit_index_op(opcode, a, b);
}

// The declared dimensions of the array; false when one is not known here
// (bounds of expressions not lowered here, or an assumed-size last
// dimension unless assumed_size takes it: its extent is then null).
bool dimensions_of(const Var* v, std::vector<Dimension>& out, bool* assumed_size = nullptr) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank)) return false;
    if (Var* storage = entity_descriptor(v)) {
        // A POINTER or ALLOCATABLE array: the bounds and extents its descriptor holds.
        namespace rs = rzv::storage;
        for (std::uint32_t d = 0; d < spec->rank; ++d)
            out.push_back({load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_lower)),
                           load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_extent))});
        return true;
    }
    const ShapeDescriptor* descriptor = shape_descriptor_of(v);
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        // In the entry's prologue: the bounds and extents it computes.
        if (Record* extent = entry_dimension_now(v, d, false)) {
            Record* lower = entry_bound_computed_now(v, d, false);
            if (!lower) lower = lower_bound_of(spec, d);
            if (!lower) return false;
            out.push_back({lower, extent});
            continue;
        }
        Record* lower = lower_bound_of(spec, d);
        if (!lower) return false;
        Record* extent = nullptr;
        if (assumed_size && (spec->shape & decl::kShapeAssumedSize) && d + 1 == static_cast<int>(spec->rank)) {
            *assumed_size = true;
            out.push_back({lower, nullptr});
            continue;
        }
        if (descriptor) {
            extent = descriptor->extent[d];
        } else if (is_automatic_object(v) && spec->extents && spec->extents->extents[d]) {
            // An automatic array: the extent its entry formed (held inside the word).
            extent = index(opc::kMax, static_cast<Record*>(const_cast<void*>(spec->extents->extents[d])),
                           address_constant(0));
        } else if (Record* upper = upper_bound_of(spec, d)) {
            extent = index(opc::kMax, index(opc::kAdd, index(opc::kSub, upper, lower), address_constant(1)),
                           address_constant(0));
        } else if (spec->extents && spec->extents->extents[d]) {
            // A stand-in laid over an actual's storage: the extents it was given.
            extent = static_cast<Record*>(const_cast<void*>(spec->extents->extents[d]));
        } else {
            return false;
        }
        if (!extent) return false;
        out.push_back({lower, extent});
    }
    return true;
}

// LBOUND: the lower bound, 1 for an empty dimension; UBOUND: the last
// index, 0 for an empty one. With m = MIN(extent, 1), 0 or 1, these are
// 1 + (lower - 1) * m and (lower + extent - 1) * m.
Record* bound_value(int code, const Dimension& d) {
    Record* m = index(opc::kMin, d.extent, address_constant(1));
    Record* one = address_constant(1);
    if (code == kLbound) return index(opc::kAdd, one, index(opc::kMult, index(opc::kSub, d.lower, one), m));
    return index(opc::kMult, index(opc::kSub, index(opc::kAdd, d.lower, d.extent), address_constant(1)), m);
}

// The run-time call: the block of the result's address, the rank, the
// flags, DIM (absent: 0) and the dimensions, into the result (a scalar of
// the result type, or an array of one element per dimension).
void bounds_call(scan::ProcedureReference& r, int code, const std::vector<Dimension>& dims, Record* dim,
                 int dim_type, Var* result, bool assumed_size) {
    // The run time reports SIZE and UBOUND of an assumed-size last dimension.
    const std::uint8_t flags = assumed_size ? 1 : 0;
    const LoweringState& s = lowering_state();
    const int result_type = intrinsic_result_type(r);
    const std::uint8_t kind_code = result_type == t::kI8 ? 4 : 3;
    std::vector<il::EsdEntry> entries;
    entries.push_back(block_address(result, kUseBoth));
    entries.push_back(block_immediate(kByte, static_cast<std::int64_t>(dims.size())));
    if (code == kShape) {
        entries.push_back(block_immediate(kByte, kind_code));
        entries.push_back(block_immediate(t::kI2, 0));
    } else if (code == kSize) {
        entries.push_back(block_immediate(kByte, flags));
        entries.push_back(block_immediate(kByte, dim_type));
        entries.push_back(block_immediate(kByte, kind_code));
    } else {
        entries.push_back(block_immediate(kByte, flags));
        entries.push_back(block_immediate(kByte, kind_code));
        entries.push_back(block_immediate(kByte, 0));
    }
    if (s.addr64) entries.push_back(block_immediate(t::kI4, 0));
    if (code != kShape)
        entries.push_back(dim ? block_address(dim) : block_immediate(static_cast<std::uint8_t>(s.address_type), 0));
    for (const Dimension& d : dims) {
        if (code == kSize || code == kShape) {
            entries.push_back(block_address(value_in_storage(d.extent ? d.extent : address_constant(0))));
        } else {
            // An assumed-size last dimension is not empty: its LBOUND is its lower bound.
            Record* upper = d.extent ? index(opc::kSub, index(opc::kAdd, d.lower, d.extent), address_constant(1))
                                     : d.lower;
            entries.push_back(block_address(value_in_storage(d.lower)));
            entries.push_back(block_address(value_in_storage(upper)));
        }
    }
    emit_block_call(r, entries);
}

std::vector<Dimension> actual_dimensions(Record* value, const sema::Dco* descriptor, bool* assumed_size);

// The dimensions of the whole array or section that is the reference's
// first argument (a section's lower bounds are 1); an actual standing for
// an assumed-shape dummy of a callee whose sizes a caller computes: the
// dummy's lower bounds.
std::vector<Dimension> value_dimensions(Record* value, const sema::Dco* descriptor, bool* assumed_size = nullptr) {
    std::vector<Dimension> dims = actual_dimensions(value, descriptor, assumed_size);
    for (int d = 0; d < static_cast<int>(dims.size()); ++d)
        if (Record* lower = shaped_dummy_lower_bound(value, d)) dims[static_cast<std::size_t>(d)].lower = lower;
    return dims;
}

std::vector<Dimension> actual_dimensions(Record* value, const sema::Dco* descriptor, bool* assumed_size) {
    std::vector<Dimension> dims;
    if (value && is_section_actual(value)) {
        const SectionActual section = lower_section_actual(value, descriptor);
        for (int d = 0; d < section.rank; ++d) dims.push_back({address_constant(1), section.shape->extents[d]});
        return dims;
    }
    if (value && value->kind == kDseKind) {
        // A POINTER or ALLOCATABLE array component: its descriptor's bounds
        // and extents; another whole array component: its declared bounds.
        const StorageObject o = storage_object(value);
        const decl::ArraySpec* spec = o.entity ? specification_of(o.entity) : nullptr;
        if (o.descriptor && spec && spec->rank >= 1 && spec->rank <= static_cast<std::uint32_t>(decl::kMaxRank)) {
            namespace rs = rzv::storage;
            for (std::uint32_t d = 0; d < spec->rank; ++d)
                dims.push_back({load_descriptor_word(o.descriptor, rs::dimension_word(d, rs::dimension_lower)),
                                load_descriptor_word(o.descriptor, rs::dimension_word(d, rs::dimension_extent))});
            return dims;
        }
        const auto* last = reinterpret_cast<const Dse*>(value);
        while (last->next) last = last->next;
        if (o.descriptor || last->subscripts || last->substring || !last->component ||
            (last->component->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) ||
            !dimensions_of(last->component, dims))
            lowering_error(fe3_error::kNotBuilt);
        return dims;
    }
    if (value && descriptor_array_reference(value)) {
        // A POINTER or ALLOCATABLE array result: the extents the callee
        // stored in the caller's descriptor. Not a whole array, its lower
        // bounds are 1 whatever the callee's were.
        auto& f = *reinterpret_cast<scan::ProcedureReference*>(value);
        Var* result = emit_array_function_call(f).variable;
        const decl::ArraySpec* spec = result ? specification_of(callee_result(f)) : nullptr;
        if (!spec || !result->companion || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
            lowering_error(fe3_error::kOperandForm);
        namespace rs = rzv::storage;
        for (std::uint32_t d = 0; d < spec->rank; ++d)
            dims.push_back({address_constant(1),
                            load_descriptor_word(result->companion, rs::dimension_word(d, rs::dimension_extent))});
        return dims;
    }
    // An array function's result or an array intrinsic's: the function
    // evaluated into its temporary, whose extents it has (those a POINTER
    // or ALLOCATABLE result's descriptor holds); its lower bounds are 1.
    if (ArrayTemporary area; value && array_function_area(value, &area)) {
        const front::Ard* ard = area.variable ? front::array_of(area.variable) : nullptr;
        if (!ard || !ard->szd || ard->rank < 1 || ard->rank > decl::kMaxRank) lowering_error(fe3_error::kOperandForm);
        for (int d = 0; d < ard->rank; ++d) dims.push_back({address_constant(1), ard->szd->extents[d]});
        return dims;
    }
    Var* v = value ? whole_variable(value) : nullptr;
    if (v && dimensions_of(v, dims, assumed_size)) return dims;
    // A constant array (a folded constructor): its extents.
    if (const front::Ard* ard = value && value->kind == il::kind::kVar && front::is_array_object(value)
                                    ? front::array_of(static_cast<Var*>(value))
                                    : nullptr;
        ard && ard->szd && ard->rank >= 1 && ard->rank <= decl::kMaxRank) {
        for (int d = 0; d < ard->rank; ++d) dims.push_back({address_constant(1), ard->szd->extents[d]});
        return dims;
    }
    // A constructor of derived-type elements: its temporary's extent.
    if (value && value->kind == sema::kDadKind && descriptor && descriptor->type == t::kStruct) {
        LoweringRequest r{};
        std::uint8_t is_array = 0;
        lower_array_constructor(value, &r, &is_array);
        const auto* shape = reinterpret_cast<const front::Szd*>(r.shape);
        if (!shape || shape->rank != 1) lowering_error(fe3_error::kOperandForm);
        dims.push_back({address_constant(1), shape->extents[0]});
        return dims;
    }
    // Another array expression: evaluated into a temporary of its shape.
    if (SectionActual e; !v && descriptor && descriptor->shape && lower_array_expression(value, descriptor, &e)) {
        for (int d = 0; d < e.rank; ++d) dims.push_back({address_constant(1), e.shape->extents[d]});
        return dims;
    }
    lowering_error(fe3_error::kNotBuilt);
}

// An assumed-size array's last extent stays null (assumed_size is set).
std::vector<Dimension> argument_dimensions(const scan::ProcedureReference& r, bool* assumed_size) {
    const scan::ActualArgument* array = r.arguments ? r.arguments->first : nullptr;
    return value_dimensions(array ? static_cast<Record*>(array->value) : nullptr,
                            array ? static_cast<const sema::Dco*>(array->descriptor) : nullptr, assumed_size);
}

}  // namespace

Record* declared_element_count(const Var* v) {
    std::vector<Dimension> dims;
    if (!dimensions_of(v, dims)) return nullptr;
    Record* count = address_constant(1);
    for (const Dimension& d : dims) count = index(opc::kMult, count, d.extent);
    return count;
}

Record* lower_bounds_inquiry(scan::ProcedureReference& r) {
    const int code = intrinsic_code_of(r);
    const int result_type = intrinsic_result_type(r);
    const scan::ActualArgument* array = r.arguments ? r.arguments->first : nullptr;
    // The array-valued forms come as array_intrinsic_result.
    if (!array || (code != kSize && !array->next) || (code != kLbound && code != kUbound && code != kSize))
        lowering_error(fe3_error::kNotBuilt);
    bool assumed_size = false;
    std::vector<Dimension> dims = argument_dimensions(r, &assumed_size);
    const scan::ActualArgument* dim_item = array->next;
    auto* dim = dim_item ? static_cast<Record*>(dim_item->value) : nullptr;
    Record* value = nullptr;
    if (!dim_item) {
        // FE2 refuses SIZE of an assumed-size array without DIM.
        if (assumed_size) lowering_error(fe3_error::kOperandForm);
        value = address_constant(1);
        for (const Dimension& d : dims) value = index(opc::kMult, value, d.extent);
    } else if (is_constant(dim)) {
        const std::int64_t n = constant(dim);
        // FE2 refuses a constant DIM out of range.
        if (n < 1 || n > static_cast<std::int64_t>(dims.size())) lowering_error(fe3_error::kOperandForm);
        const Dimension& d = dims[static_cast<std::size_t>(n - 1)];
        // FE2 refuses SIZE and UBOUND of an assumed-size last dimension.
        if (!d.extent && code != kLbound) lowering_error(fe3_error::kOperandForm);
        value = !d.extent ? d.lower : code == kSize ? d.extent : bound_value(code, d);
    } else {
        IntrinsicContext scalar;
        Record* k = lower_intrinsic_argument(const_cast<scan::ActualArgument*>(dim_item), scalar);
        int k_type = value_type_of(k);
        // The bounds entries read DIM as INTEGER(4).
        if (code != kSize || (k_type != t::kI1 && k_type != t::kI2 && k_type != t::kI4 && k_type != t::kI8)) {
            k = convert_operand(k, t::kI4, 0, 0, nullptr, nullptr, nullptr);
            k_type = t::kI4;
        }
        Var* result = new_scalar_temporary(result_type);
        // The entries store nothing after reporting a DIM out of range: the value is then 0.
        emit_il_move(0, result, intrinsic_integer_constant(result_type, 0));
        bounds_call(r, code, dims, value_in_storage(k), k_type, result, assumed_size);
        return result;
    }
    if (value_type_of(value) != result_type) value = convert_operand(value, result_type, 0, 0, nullptr, nullptr, nullptr);
    return value;
}

Record* array_value_inquiry(Record* value, const sema::Dco* descriptor, int inquiry, int dim) {
    const std::vector<Dimension> dims = value_dimensions(value, descriptor);
    if (dim < 0 || dim > static_cast<int>(dims.size()) || (dim == 0 && inquiry != decl::bound_inquiry::kSize))
        lowering_error(fe3_error::kOperandForm);
    if (dim == 0) {
        Record* n = address_constant(1);
        for (const Dimension& d : dims) n = index(opc::kMult, n, d.extent);
        return n;
    }
    const Dimension& d = dims[static_cast<std::size_t>(dim - 1)];
    if (inquiry == decl::bound_inquiry::kSize) return d.extent;
    return bound_value(inquiry == decl::bound_inquiry::kLbound ? kLbound : kUbound, d);
}

Var* lower_bounds_array(scan::ProcedureReference& r) {
    const int code = intrinsic_code_of(r);
    if ((code != kShape && code != kLbound && code != kUbound) || (r.arguments && r.arguments->first &&
                                                                   r.arguments->first->next))
        lowering_error(fe3_error::kNotBuilt);
    // SHAPE of a scalar: a result of no elements, nothing to store.
    const scan::ActualArgument* argument = r.arguments ? r.arguments->first : nullptr;
    const auto* d = argument ? static_cast<const sema::Dco*>(argument->descriptor) : nullptr;
    if (code == kShape && d && !d->shape) return constant_shape_result(r);
    bool assumed_size = false;
    std::vector<Dimension> dims = argument_dimensions(r, &assumed_size);
    Var* result = constant_shape_result(r);
    bounds_call(r, code, dims, nullptr, 0, result, assumed_size);
    return result;
}

}  // namespace rzq::lower
