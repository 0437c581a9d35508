// Inline array reductions: the argument's elements, loaded in the request's
// region, reduced by one vector reduction (VSUM, VPRODUCT, vfmaxf, vfminf)
// into scalar temporaries, which MPV turns into the loop's accumulations.
#include "lower/inline_reductions.h"

#include <vector>

#include "front/const/expression_copy.h"
#include "front/const/temporaries.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/value_descriptors.h"
#include "il/variables.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;
namespace rk = reduction_kind;

constexpr int kVsum = 456, kVfmaxf = 457, kVfminf = 458, kVproduct = 505;
constexpr int kNe = 61, kAnd = 48, kVconv = 299;
constexpr long kReductionForm = 3083;  // a reduction's value or operand of an unexpected form

bool logical_type(int type) { return type == t::kL1 || type == t::kL2 || type == t::kL4 || type == t::kL8; }
bool location_kind(int kind) {
    return kind == rk::kMaxloc || kind == rk::kMinloc || kind == rk::kMaxlocDimOne || kind == rk::kMinlocDimOne;
}

int request_rank(const LoweringRequest& r) {
    const auto* shape = reinterpret_cast<const front::Szd*>(r.shape);
    if (!shape || shape->rank < 1) lowering_error(kReductionForm);
    return shape->rank;
}

// The element operand of a storage operand: loaded in vector form with the strides.
Record* vector_operand(Record* operand, Record* strides) {
    if (!operand) return nullptr;
    if (operand->kind == il::kind::kVtd) return operand;
    if (!il::is_lgs_kind(operand->kind)) lowering_error(kReductionForm);
    return emit_il_load(1, nullptr, copy_operand(static_cast<il::Lgs*>(operand)), strides);
}

void append_item(il::Aad* list, il::Aae*& last, Record* value) {
    auto* item = static_cast<il::Aae*>(il::alloc_perm(sizeof(il::Aae)));
    *item = il::Aae{};
    item->kind = il::kind::kAae;
    item->value = value;
    if (last) last->link = item;
    else list->words[0] = item;
    last = item;
}

// One reduction operation of the value's type. Its result operand is the
// result temporary, or for the location kinds a list of it and one
// location temporary per dimension; answers the location temporaries
// through `locations`.
Var* emit_reduction(int opcode, Record* value, LoweringRequest& r, std::vector<Var*>* locations) {
    const int type = value_type_of(value);
    Var* result = new_scalar_temporary(type);
    Record* first = result;
    if (location_kind(r.intrinsic_kind)) {
        il::Aad* list = il::new_aad(lowering_unit());
        il::Aae* last = nullptr;
        append_item(list, last, result);
        const int rank = request_rank(r);
        for (int k = 0; k < rank; ++k) {
            Var* location = new_scalar_temporary(r.conversion_type);
            append_item(list, last, location);
            if (locations) locations->push_back(location);
        }
        first = list;
    }
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(opcode);
    tpl.type = static_cast<std::uint8_t>(type);
    tpl.operand[0] = first;
    tpl.operand[1] = value;
    // A reduction's mask: its elements loaded beside the argument's.
    if (r.intrinsic_kind != rk::kDotProduct) tpl.operand[3] = vector_operand(r.second_shape, r.intrinsic_extra);
    emit_il(tpl);
    return result;
}

// A scalar variable as a value of its type.
Record* part_value(Var* v) { return emit_il_move(0, nullptr, v); }

// The rank-1 array of the location temporaries, stored after the region.
Record* location_array(LoweringRequest& r, const std::vector<Var*>& locations) {
    const LoweringState& s = lowering_state();
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = front::Szd{};
    shape->kind = il::kind::kSzd;
    shape->rank = 1;
    shape->extents[0] = integer_constant(s.address_type, static_cast<std::int64_t>(locations.size()));
    shape->count = shape->extents[0];
    const il::Ted* element = get_type_record(r.conversion_type, nullptr, 4);
    ArrayTemporary temporary = make_array_temporary(nullptr, 1, element, shape, nullptr, 1);
    il::Lgs* whole = array_temporary_operand(temporary);
    const std::int32_t size = r.conversion_type == t::kI8 ? 8 : 4;
    for (std::size_t k = 0; k < locations.size(); ++k) {
        il::Lgs* element_operand = copy_operand(whole);
        element_operand->flags &= static_cast<std::uint16_t>(~operand_flag::kWholeArray);
        element_operand->type = static_cast<std::uint8_t>(r.conversion_type);
        element_operand->displacement += static_cast<std::int32_t>(k) * size;
        emit_il_store(0, element_operand, locations[k], nullptr);
    }
    r.rank = 1;
    r.shape = reinterpret_cast<Record*>(temporary.shape);
    r.strides = reinterpret_cast<Record*>(temporary.strides);
    return whole;
}

// DOT_PRODUCT's second vector: a VTD, or a pair of part VTDs for COMPLEX.
Record* second_vector(LoweringRequest& r, int type) {
    Record* b = r.second_shape;
    if (b && b->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(b);
        return new_complex_pair(type, nullptr, convert_operand(vector_operand(p->real, r.intrinsic_extra), type - 3, 0, 1,
                                                               nullptr, nullptr, nullptr),
                                convert_operand(vector_operand(p->imaginary, r.intrinsic_extra), type - 3, 0, 1,
                                                nullptr, nullptr, nullptr));
    }
    if (b && b->kind == il::kind::kVtd) return convert_operand(b, type, 0, 1, nullptr, nullptr, nullptr);
    if (!b || !il::is_lgs_kind(b->kind)) lowering_error(kReductionForm);
    auto* operand = static_cast<il::Lgs*>(b);
    if (il::is_complex_type(operand->type)) {
        // The two parts of each element, each of the real type.
        const LoweringState& s = lowering_state();
        const int real_type = operand->type - 3;
        il::Lgs* real = copy_operand(operand);
        real->type = static_cast<std::uint8_t>(real_type);
        real->flags |= operand_flag::kAggregate;
        il::Lgs* imaginary = copy_operand(real);
        if (!s.managed_target) imaginary->displacement += il::type_property_table[operand->type].size / 2;
        real->third = s.complex_real_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_real_part)) : nullptr;
        imaginary->third = s.complex_imag_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_imag_part)) : nullptr;
        r.second_shape = new_complex_pair(operand->type, nullptr, real, imaginary);
        return second_vector(r, type);
    }
    return convert_operand(vector_operand(b, r.intrinsic_extra), type, 0, 1, nullptr, nullptr, nullptr);
}

Record* dot_product(LoweringRequest& r, Record* value, int pair) {
    const int type = r.conversion_type;
    Record* a = convert_operand(value, type, 0, 1, nullptr, nullptr, nullptr);
    Record* b = second_vector(r, type);
    if (!pair && !il::is_complex_type(type)) {
        Record* product = emit_il_operation(logical_type(type) ? kAnd : opc::kMult, 1, nullptr, a, b);
        Var* result = emit_reduction(kVsum, product, r, nullptr);
        close_array_region(0);
        return result;
    }
    // The conjugate product: re = a.re*b.re + a.im*b.im, im = a.re*b.im - a.im*b.re.
    if (!a || a->kind != fe3_kind::kComplexPair || !b || b->kind != fe3_kind::kComplexPair)
        lowering_error(kReductionForm);
    auto* x = static_cast<ComplexPair*>(a);
    auto* y = static_cast<ComplexPair*>(b);
    Record* re = emit_il_operation(opc::kAdd, 1, nullptr, emit_il_operation(opc::kMult, 1, nullptr, x->real, y->real),
                                   emit_il_operation(opc::kMult, 1, nullptr, x->imaginary, y->imaginary));
    Record* im = emit_il_operation(opc::kSub, 1, nullptr, emit_il_operation(opc::kMult, 1, nullptr, x->real, y->imaginary),
                                   emit_il_operation(opc::kMult, 1, nullptr, x->imaginary, y->real));
    Var* real = emit_reduction(kVsum, re, r, nullptr);
    Var* imaginary = emit_reduction(kVsum, im, r, nullptr);
    close_array_region(0);
    return new_complex_pair(type, nullptr, part_value(real), part_value(imaginary));
}

// VCONV of a vector value into a new one of the type.
Record* direct_vector_conversion(Record* value, int type) {
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(kVconv);
    tpl.type = static_cast<std::uint8_t>(type);
    new_node_of_kind(&tpl.operand[0], il::kind::kVtd, type);
    tpl.operand[1] = value;
    tpl.operand[2] = get_type_record(type, nullptr, 4);
    return emit_il(tpl);
}

// The LOGICAL type COUNT compares its mask's elements in.
int count_logical_type(int value_type) {
    if (lowering_state().managed_target) return t::kL1;
    return value_type == t::kL8 ? t::kL8 : t::kL4;
}

}  // namespace

Record* lower_inline_reduction(LoweringRequest& r, Record* value, int type, Record* strides, int pair) {
    const bool pair_value = value && value->kind == fe3_kind::kComplexPair;
    const bool vector_value = value && value->kind == il::kind::kVtd;
    if (strides || (pair ? !pair_value : !vector_value)) lowering_error(kReductionForm);
    Record* result = nullptr;
    switch (r.intrinsic_kind) {
        case rk::kAll: case rk::kProduct: case rk::kAny:
            if (pair) lowering_error(kReductionForm);
            result = emit_reduction(r.intrinsic_kind == rk::kAny ? kVsum : kVproduct, value, r, nullptr);
            break;
        case rk::kCount: {
            const int lt = count_logical_type(type);
            Record* mask = type == lt ? value : convert_operand(value, lt, 0, 1, nullptr, nullptr, nullptr);
            // LOGICAL(4) and INTEGER(4), LOGICAL(8) and INTEGER(8) convert directly.
            const int wide = lt == t::kL8 ? t::kL8 : t::kL4;
            Record* set = nullptr;
            new_node_of_kind(&set, il::kind::kVtd, wide);
            emit_il_operation(kNe, 1, set, mask, integer_constant(lt, 0));
            Record* counted = direct_vector_conversion(set, wide == t::kL8 ? t::kI8 : t::kI4);
            const int sum_type = r.conversion_type == t::kI8 ? t::kI8 : t::kI4;
            if (value_type_of(counted) != sum_type)
                counted = convert_operand(counted, sum_type, 0, 1, nullptr, nullptr, nullptr);
            result = emit_reduction(kVsum, counted, r, nullptr);
            break;
        }
        case rk::kSum:
            if (pair) {
                auto* p = static_cast<ComplexPair*>(value);
                Var* real = emit_reduction(kVsum, p->real, r, nullptr);
                Var* imaginary = emit_reduction(kVsum, p->imaginary, r, nullptr);
                close_array_region(0);
                return new_complex_pair(p->type, nullptr, part_value(real), part_value(imaginary));
            }
            result = emit_reduction(kVsum, value, r, nullptr);
            break;
        case rk::kMaxval: case rk::kMinval:
            if (pair) lowering_error(kReductionForm);
            result = emit_reduction(r.intrinsic_kind == rk::kMaxval ? kVfmaxf : kVfminf, value, r, nullptr);
            break;
        case rk::kMaxloc: case rk::kMinloc: case rk::kMaxlocDimOne: case rk::kMinlocDimOne: {
            if (pair) lowering_error(kReductionForm);
            const bool largest = r.intrinsic_kind == rk::kMaxloc || r.intrinsic_kind == rk::kMaxlocDimOne;
            std::vector<Var*> locations;
            emit_reduction(largest ? kVfmaxf : kVfminf, value, r, &locations);
            close_array_region(0);
            if (r.intrinsic_kind == rk::kMaxlocDimOne || r.intrinsic_kind == rk::kMinlocDimOne) return locations.back();
            return location_array(r, locations);
        }
        case rk::kDotProduct:
            return dot_product(r, value, pair);
        default:
            // RESHAPE, SPREAD and TRANSPOSE inline are not built.
            lowering_error(fe3_error::kNotBuilt);
    }
    close_array_region(0);
    return result;
}

Record* lower_inline_reduction_reference(scan::ProcedureReference& reference) {
    const LoweringState& s = lowering_state();
    // -znoinline=3 and =8 send the array functions to their run-time entries.
    if (s.managed_target || s.check_mode || s.where_mask || s.forall_nest_current || developer_digit(3) ||
        developer_digit(8))
        return nullptr;
    // Inside another array statement's region the call form runs before it.
    if (current_region() && current_region()->open) return nullptr;
    int kind = 0;
    switch (intrinsic_code_of(reference)) {
        case 822: kind = rk::kProduct; break;
        case 828: kind = rk::kAll; break;
        case 829: kind = rk::kAny; break;
        case 830: kind = rk::kCount; break;
        case 831: kind = rk::kSum; break;
        case 837: kind = rk::kMaxval; break;
        case 838: kind = rk::kMinval; break;
        default: return nullptr;
    }
    // One argument, an array of a numeric or LOGICAL type other than COMPLEX.
    const scan::ArgumentList* list = reference.arguments;
    const scan::ActualArgument* a = list ? list->first : nullptr;
    if (!a || a->next || a->position != 1 || !a->value) return nullptr;
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    if (!d || d->kind != sema::kDcoKind || !d->shape) return nullptr;
    const int type = d->type;
    // REAL(16) arithmetic and INTEGER(8) extremes stay with the run time.
    const bool extreme = kind == rk::kMaxval || kind == rk::kMinval;
    if (!((type >= t::kI1 && type <= (extreme ? t::kI4 : t::kI8)) || type == t::kR4 || type == t::kR8 ||
          logical_type(type)))
        return nullptr;
    const int result_type = intrinsic_result_type(reference);
    if (il::is_complex_type(result_type) || result_type == 0) return nullptr;
    if (kind == rk::kCount && result_type != t::kI4 && result_type != t::kI8) return nullptr;
    LoweringRequest r{};
    r.flags = request_flag::kArray | request_flag::kInlineIntrinsic;
    r.source = static_cast<Record*>(a->value);
    r.shape_source = d;
    r.intrinsic_kind = static_cast<std::uint8_t>(kind);
    r.conversion_type = static_cast<std::uint8_t>(result_type);
    return lower_data_reference(r);
}

}  // namespace rzq::lower
