// Inline MATMUL and RESHAPE: array regions instead of run-time calls.
// MATMUL of small INTEGER and REAL operands of constant shape is two: the
// first clears the result; the second runs over (n, m, k) (or (m, k), (n, m)
// with a vector operand) and adds each product into its result element,
// every operand reached with a stride multiplier of 0 along the dimension
// it does not move in. RESHAPE is one, over SOURCE's shape, storing each
// element at its place in array element order of the result; PAD's
// elements follow in one more (its copies one dimension more) and a last
// for a part of it; with ORDER those go into a temporary that one more
// region stores into the result in ORDER's order. The array-statement
// phase turns the regions into loops.
#include <cstdint>
#include <initializer_list>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "il/variables.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/function_results.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr std::int64_t kMostOperations = 256;
constexpr int kReshape = 827;

bool matmul_code(int code) { return code == 823 || (code >= 842 && code <= 852) || code == 902 || code == 903; }

// INTEGER and REAL (REAL(16)'s products and sums are the arithmetic every
// REAL(16) operation of a region has).
bool inline_result_type(int type) { return il::is_integer_type(type) || il::is_real_type(type); }

// The two operands in order, or false when the list is not (A, B).
bool operands_of(const scan::ProcedureReference& r, const scan::ActualArgument*& a, const scan::ActualArgument*& b) {
    a = r.arguments ? r.arguments->first : nullptr;
    b = a ? a->next : nullptr;
    return a && b && !b->next && a->position == 1 && b->position == 2 && a->value && b->value;
}

// A constant bound of a triplet, or the declared one when it is absent.
bool triplet_bound(const void* given, const Record* declared, std::int64_t& out) {
    const auto* r = given ? static_cast<const Record*>(given) : declared;
    if (!r || r->kind != il::kind::kCnt) return false;
    out = front::integer_value(static_cast<const Cnt*>(r));
    return true;
}

// The extents of an array component of constant bounds reached through
// scalar parts (`t%a`, `x(2)%y%b`), whole or a section of constant
// triplets and subscripts (`t%a(1:2, :)`): no POINTER or ALLOCATABLE part.
bool constant_component_extents(const Record* value, std::int64_t extents[], int& rank, int most) {
    const Var* array = nullptr;
    const sema::Dsu* section = nullptr;
    for (const auto* link = reinterpret_cast<const sema::Dse*>(value); link; link = link->next) {
        const Var* e = link->component;
        if (!e || e->kind != il::kind::kVar || (e->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) ||
            link->substring)
            return false;
        const auto* list = static_cast<const sema::Dsu*>(link->subscripts);
        bool triplets = false;
        if (list) {
            if (list->kind != kDsuKind) return false;
            for (int i = 0; i < list->count; ++i) {
                const auto* slot = static_cast<const Record*>(list->slots[i]);
                if (!slot) return false;
                triplets = triplets || slot->kind == kDasKind;
            }
        }
        // A scalar part, or an element of an array part.
        if ((list && !triplets) || (!list && !is_array_entity(e))) continue;
        if (!is_array_entity(e) || array) return false;
        array = e;
        section = list;
    }
    const decl::ArraySpec* spec = array ? specification_of(array) : nullptr;
    if (!spec || spec->rank < 1) return false;
    rank = 0;
    for (int k = 0; k < static_cast<int>(spec->rank); ++k) {
        const Record* lower = lower_bound_of(spec, k);
        const Record* upper = upper_bound_of(spec, k);
        const auto* slot = section && k < section->count ? static_cast<const Record*>(section->slots[k]) : nullptr;
        if (section && !slot) return false;
        if (slot && slot->kind != kDasKind) {
            if (slot->kind != il::kind::kCnt) return false;  // a constant subscript drops the dimension
            continue;
        }
        std::int64_t l = 0, u = 0, step = 1;
        const auto* t = reinterpret_cast<const sema::Das*>(slot);
        if (t && (t->flags & sema::kDasVector)) return false;
        if (!triplet_bound(t ? t->lower : nullptr, lower, l) || !triplet_bound(t ? t->upper : nullptr, upper, u))
            return false;
        if (t && t->stride && !triplet_bound(t->stride, nullptr, step)) return false;
        if (step == 0 || rank >= most) return false;
        const std::int64_t n = (u - l + step) / step;
        extents[rank++] = n > 0 ? n : 0;
    }
    return rank >= 1;
}

// The constant extents of an operand that is a variable, a section or a
// component (no vector subscript), or with `constructors` an array
// constructor, of rank up to `most`.
bool constant_operand(const scan::ActualArgument* item, std::int64_t extents[], int& rank, int most = 2,
                      bool constructors = false) {
    const auto* d = static_cast<const sema::Dco*>(item->descriptor);
    const auto* value = static_cast<const Record*>(item->value);
    if (!d || d->kind != sema::kDcoKind || !d->shape || !value) return false;
    if (value->kind != il::kind::kVar && value->kind != sema::kDsbKind && value->kind != sema::kDseKind &&
        !(constructors && value->kind == sema::kDadKind))
        return false;
    if (is_vector_subscripted(value)) return false;
    // FE2 gives a component's shape no extents: its declaration's bounds.
    if (value->kind == sema::kDseKind) return constant_component_extents(value, extents, rank, most);
    std::int64_t count = 0;
    const front::Szd* shape = constant_result_shape(d->shape, &count);
    if (!shape || shape->rank < 1 || shape->rank > most) return false;
    rank = shape->rank;
    for (int k = 0; k < rank; ++k) extents[k] = front::integer_value(static_cast<const Cnt*>(shape->extents[k]));
    return true;
}

const driver::OptionBlock* unit_options() { return driver::g_context ? driver::ctx().current_options : nullptr; }

struct Operand {
    Record* value = nullptr;
    const front::Sfd* strides = nullptr;
    Record* shape = nullptr;
};

Operand lower_operand(const scan::ActualArgument* item) {
    LoweringRequest q{};
    q.flags = request_flag::kArray | request_flag::kOperandForm;
    q.source = static_cast<Record*>(item->value);
    q.shape_source = static_cast<const sema::Dco*>(item->descriptor);
    Record* v = lower_data_reference(q);
    if (!v || !il::is_lgs_kind(v->kind) || !q.strides) lowering_error(fe3_error::kOperandForm);
    return {v, reinterpret_cast<const front::Sfd*>(q.strides), q.shape};
}

front::Sfd* multiplier_list(std::initializer_list<Record*> multipliers) {
    auto* list = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *list = front::Sfd{};
    list->kind = il::kind::kSfd;
    list->rank = static_cast<std::uint32_t>(multipliers.size());
    int k = 0;
    for (Record* m : multipliers) list->multipliers[k++] = m;
    return list;
}

front::Szd* shape_of(const std::int64_t* extents, int rank) {
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = front::Szd{};
    shape->kind = il::kind::kSzd;
    shape->rank = static_cast<std::uint16_t>(rank);
    std::int64_t count = 1;
    for (int k = 0; k < rank; ++k) {
        shape->extents[k] = address_constant(extents[k]);
        count *= extents[k];
    }
    shape->count = address_constant(count);
    return shape;
}

front::Szd* iteration_shape(std::initializer_list<std::int64_t> extents) {
    return shape_of(extents.begin(), static_cast<int>(extents.size()));
}

// An element of the operand loaded in the region with the multipliers,
// converted to the result type.
Record* load_element(const Operand& o, const front::Sfd* multipliers, int type) {
    Record* v = emit_il_load(1, nullptr, copy_operand(static_cast<il::Lgs*>(o.value)),
                             reinterpret_cast<Record*>(const_cast<front::Sfd*>(multipliers)));
    return value_type_of(v) == type ? v : convert_operand(v, type, 0, 1, nullptr, nullptr, nullptr);
}

}  // namespace

bool inline_matmul_chosen(const scan::ProcedureReference& r) {
    const LoweringState& s = lowering_state();
    const driver::OptionBlock* o = unit_options();
    if (!matmul_code(intrinsic_code_of(r))) return false;
    if (s.managed_target || s.optimize_none || s.dynamic_policy || s.check_mode || s.where_mask ||
        s.forall_nest_current || developer_digit(3) || developer_digit(8) || !o || !o->eval)
        return false;
    if (!inline_result_type(intrinsic_result_type(r))) return false;
    const scan::ActualArgument *a = nullptr, *b = nullptr;
    std::int64_t ea[2] = {}, eb[2] = {};
    int ra = 0, rb = 0;
    if (!operands_of(r, a, b) || !constant_operand(a, ea, ra) || !constant_operand(b, eb, rb)) return false;
    if ((ra == 1 && rb == 1) || !inline_result_type(argument_dummy_type(a)) || !inline_result_type(argument_dummy_type(b)))
        return false;
    // The multiply-adds: A's extents times B's last, or the matrix's two.
    const std::int64_t operations = ra == 2 && rb == 2 ? ea[0] * ea[1] * eb[1] : ra == 2 ? ea[0] * ea[1] : eb[0] * eb[1];
    return operations <= kMostOperations;
}

ArrayTemporary lower_inline_matmul(scan::ProcedureReference& r) {
    const scan::ActualArgument *a_item = nullptr, *b_item = nullptr;
    std::int64_t ea[2] = {}, eb[2] = {};
    int ra = 0, rb = 0;
    if (!operands_of(r, a_item, b_item) || !constant_operand(a_item, ea, ra) || !constant_operand(b_item, eb, rb))
        lowering_error(fe3_error::kOperandForm);
    const int type = intrinsic_result_type(r);
    pop_array_region(1);
    const Operand a = lower_operand(a_item);
    const Operand b = lower_operand(b_item);
    // C(n, k), C(k) or C(n).
    const std::int64_t n = ra == 2 ? ea[0] : 0, m = ra == 2 ? ea[1] : ea[0], k = rb == 2 ? eb[1] : 0;
    front::Szd* result_shape = ra == 2 && rb == 2 ? iteration_shape({n, k}) : iteration_shape({ra == 2 ? n : k});
    ArrayTemporary c = make_array_temporary(nullptr, result_shape->rank, get_type_record(type, nullptr, 4),
                                            result_shape, nullptr, 1);
    il::Lgs* c_operand = array_temporary_operand(c);
    Record* zero = type >= t::kR4 ? static_cast<Record*>(real_zero_of(type)) : integer_constant(type, 0);
    open_array_region(reinterpret_cast<Record*>(result_shape));
    emit_il_store(1, copy_operand(c_operand), emit_il_move(1, nullptr, zero), reinterpret_cast<Record*>(c.strides));
    close_array_region(0);
    Record* none = address_constant(0);
    Record* const* cm = c.strides->multipliers;
    Record* const* am = a.strides->multipliers;
    Record* const* bm = b.strides->multipliers;
    front::Szd* shape = nullptr;
    front::Sfd *c_list = nullptr, *a_list = nullptr, *b_list = nullptr;
    if (ra == 2 && rb == 2) {
        shape = iteration_shape({n, m, k});
        c_list = multiplier_list({cm[0], none, cm[1]});
        a_list = multiplier_list({am[0], am[1], none});
        b_list = multiplier_list({none, bm[0], bm[1]});
    } else if (ra == 1) {
        shape = iteration_shape({m, k});
        c_list = multiplier_list({none, cm[0]});
        a_list = multiplier_list({am[0], none});
        b_list = multiplier_list({bm[0], bm[1]});
    } else {
        shape = iteration_shape({n, m});
        c_list = multiplier_list({cm[0], none});
        a_list = multiplier_list({am[0], am[1]});
        b_list = multiplier_list({none, bm[0]});
    }
    open_array_region(reinterpret_cast<Record*>(shape));
    Record* sum = emit_il_load(1, nullptr, copy_operand(c_operand), reinterpret_cast<Record*>(c_list));
    Record* left = load_element(a, a_list, type);
    Record* right = load_element(b, b_list, type);
    Record* product = emit_il_operation(opc::kMult, 1, nullptr, left, right);
    sum = emit_il_operation(opc::kAdd, 1, nullptr, product, sum);
    auto* stored = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *stored = *c_list;
    emit_il_store(1, copy_operand(c_operand), sum, reinterpret_cast<Record*>(stored));
    close_array_region(0);
    pop_array_region(2);
    return c;
}

namespace {

// A RESHAPE the inline form takes: its operands and constant values.
struct ReshapePlan {
    const scan::ActualArgument* source = nullptr;
    const scan::ActualArgument* pad = nullptr;
    std::int64_t source_extents[front::kMaxRank] = {};
    std::int64_t pad_extents[front::kMaxRank] = {};
    int source_rank = 0, pad_rank = 0;
    int order[front::kMaxRank] = {};  // the result dimension of each place of ORDER, from 0
    bool ordered = false;             // ORDER is not 1, 2, ...
    front::Szd* result = nullptr;
    std::int64_t source_count = 1, pad_count = 1, result_count = 0;
};

std::int64_t product(const std::int64_t* extents, int rank) {
    std::int64_t n = 1;
    for (int k = 0; k < rank; ++k) n *= extents[k];
    return n;
}

// Constructor items that are all scalars (implied DOs and nested
// constructors of them): array-valued items are copied into the
// constructor by regions of their own, which the inline copies do not
// order after them, so such a constructor goes to the library.
bool scalar_items(const void* const* items, std::uint32_t n) {
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto* r = static_cast<const Record*>(items[k]);
        if (r && r->kind == sema::kDaeKind) {
            const auto* e = reinterpret_cast<const sema::Dae*>(r);
            const auto* v = static_cast<const Record*>(e->value);
            if (v && v->kind == sema::kDadKind) {
                const auto* inner = reinterpret_cast<const sema::Dad*>(v);
                if (!scalar_items(inner->elements, inner->count)) return false;
            } else if (e->descriptor && e->descriptor->shape) {
                return false;
            }
        } else if (r && r->kind == sema::kDaoKind) {
            const auto* d = reinterpret_cast<const sema::Dao*>(r);
            if (!scalar_items(d->items, d->count)) return false;
        }
    }
    return true;
}

bool scalar_constructor_or_other(const scan::ActualArgument* a) {
    const auto* v = static_cast<const Record*>(a->value);
    if (!v || v->kind != sema::kDadKind) return true;
    const auto* d = reinterpret_cast<const sema::Dad*>(v);
    return scalar_items(d->elements, d->count);
}

// SOURCE and PAD of constant shape (PAD of rank 1 when only part of it
// ends the result), a constant SHAPE of at least SOURCE's elements, ORDER
// a constant permutation; PAD and ORDER no OPTIONAL dummies.
bool plan_reshape(const scan::ProcedureReference& r, ReshapePlan& p) {
    const scan::ActualArgument *shape = nullptr, *order = nullptr;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        if (!a->value) continue;
        if (a->position >= 3 && has_optional_dummy_argument(a, 0)) return false;
        switch (a->position) {
            case 1: p.source = a; break;
            case 2: shape = a; break;
            case 3: p.pad = a; break;
            case 4: order = a; break;
            default: return false;
        }
    }
    if (!p.source || !shape || !constant_operand(p.source, p.source_extents, p.source_rank, front::kMaxRank, true) ||
        !scalar_constructor_or_other(p.source))
        return false;
    const int type = argument_dummy_type(p.source);
    if (!(inline_result_type(type) || type == t::kL1 || type == t::kL2 || type == t::kL4 || type == t::kL8) ||
        type != intrinsic_result_type(r))
        return false;
    p.result = constant_reshape_result(r);
    if (!p.result) return false;
    const int rank = p.result->rank;
    p.result_count = front::integer_value(static_cast<const Cnt*>(p.result->count));
    p.source_count = product(p.source_extents, p.source_rank);
    for (int k = 0; k < rank; ++k) p.order[k] = k;
    if (order) {
        const Cnt* elements[front::kMaxRank] = {};
        if (!constant_array_elements(order, elements, rank)) return false;
        bool seen[front::kMaxRank] = {};
        for (int k = 0; k < rank; ++k) {
            const std::int64_t d = front::integer_value(elements[k]) - 1;
            if (d < 0 || d >= rank || seen[d]) return false;
            seen[d] = true;
            p.order[k] = static_cast<int>(d);
            p.ordered = p.ordered || d != k;
        }
    }
    if (p.source_count == p.result_count) return true;
    if (p.source_count > p.result_count || !p.pad) return false;
    if (!constant_operand(p.pad, p.pad_extents, p.pad_rank, front::kMaxRank - 1, true) ||
        !scalar_constructor_or_other(p.pad) || argument_dummy_type(p.pad) != type)
        return false;
    p.pad_count = product(p.pad_extents, p.pad_rank);
    return p.pad_count > 0 && ((p.result_count - p.source_count) % p.pad_count == 0 || p.pad_rank == 1);
}

// Multipliers of the element size times the earlier extents, and last
// (with `last`) one more.
front::Sfd* linear_multipliers(const std::int64_t* extents, int rank, std::int64_t size, Record* last = nullptr) {
    auto* list = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *list = front::Sfd{};
    list->kind = il::kind::kSfd;
    list->rank = static_cast<std::uint32_t>(rank + (last ? 1 : 0));
    std::int64_t step = size;
    for (int k = 0; k < rank; ++k) {
        list->multipliers[k] = address_constant(step);
        step *= extents[k];
    }
    if (last) list->multipliers[rank] = last;
    return list;
}

// One region over the extents: each element read with its multipliers and
// stored with the others.
void copy_region(const std::int64_t* extents, int rank, const il::Lgs* from, const front::Sfd* from_multipliers,
                 il::Lgs* to, const front::Sfd* to_multipliers) {
    open_array_region(reinterpret_cast<Record*>(shape_of(extents, rank)));
    Record* v = emit_il_load(1, nullptr, copy_operand(from),
                             reinterpret_cast<Record*>(const_cast<front::Sfd*>(from_multipliers)));
    emit_il_store(1, to, v, reinterpret_cast<Record*>(const_cast<front::Sfd*>(to_multipliers)));
    close_array_region(0);
}

}  // namespace

bool inline_reshape_chosen(const scan::ProcedureReference& r) {
    const LoweringState& s = lowering_state();
    if (intrinsic_code_of(r) != kReshape) return false;
    if (s.managed_target || s.check_mode || s.where_mask || s.forall_nest_current || developer_digit(1) ||
        developer_digit(3) || developer_digit(8))
        return false;
    ReshapePlan plan;
    return plan_reshape(r, plan);
}

ArrayTemporary lower_inline_reshape(scan::ProcedureReference& r) {
    ReshapePlan p;
    if (!plan_reshape(r, p)) lowering_error(fe3_error::kOperandForm);
    const int type = intrinsic_result_type(r);
    const std::int64_t size = il::type_property_table[type].size;
    const int rank = p.result->rank;
    pop_array_region(1);
    const Gen* before = lowering_state().insertion_point;
    const Operand source = lower_operand(p.source);
    const bool padded = p.source_count < p.result_count;
    const Operand pad = padded ? lower_operand(p.pad) : Operand{};
    // After code the operands emitted (an implied DO's loops): the copies
    // stay behind it.
    if (lowering_state().insertion_point != before) keep_regions_in_place();
    ArrayTemporary result = make_array_temporary(nullptr, rank, get_type_record(type, nullptr, 4), p.result, nullptr, 1);
    // The elements in the order ORDER takes the result's: in the result
    // itself, or in a temporary of its size.
    const std::int64_t count[1] = {p.result_count};
    ArrayTemporary linear = p.ordered ? make_array_temporary(nullptr, 1, get_type_record(type, nullptr, 4),
                                                             shape_of(count, 1), nullptr, 1)
                                      : result;
    const il::Lgs* into = array_temporary_operand(linear);
    // SOURCE's elements in array element order.
    copy_region(p.source_extents, p.source_rank, static_cast<il::Lgs*>(source.value), source.strides,
                copy_operand(into), linear_multipliers(p.source_extents, p.source_rank, size));
    if (padded) {
        // Then PAD's, over and over: the whole copies, and the first elements of one more.
        const std::int64_t rest = p.result_count - p.source_count;
        const std::int64_t copies = rest / p.pad_count, part = rest % p.pad_count;
        const auto* pad_value = static_cast<il::Lgs*>(pad.value);
        if (copies > 0) {
            std::int64_t extents[front::kMaxRank] = {};
            auto* from = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
            *from = *pad.strides;
            for (int k = 0; k < p.pad_rank; ++k) extents[k] = p.pad_extents[k];
            extents[p.pad_rank] = copies;
            from->rank = static_cast<std::uint32_t>(p.pad_rank + 1);
            from->multipliers[p.pad_rank] = address_constant(0);
            copy_region(extents, p.pad_rank + 1, pad_value, from,
                        offset_operand(into, address_constant(p.source_count * size)),
                        linear_multipliers(p.pad_extents, p.pad_rank, size, address_constant(p.pad_count * size)));
        }
        if (part > 0) {
            const std::int64_t extents[1] = {part};
            copy_region(extents, 1, pad_value, pad.strides,
                        offset_operand(into, address_constant((p.source_count + copies * p.pad_count) * size)),
                        linear_multipliers(extents, 1, size));
        }
    }
    if (p.ordered) {
        // The result's elements in ORDER's order: dimension ORDER(1) first.
        std::int64_t extents[front::kMaxRank] = {};
        auto* to = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        *to = *result.strides;
        for (int k = 0; k < rank; ++k) {
            extents[k] = front::integer_value(static_cast<const Cnt*>(p.result->extents[p.order[k]]));
            to->multipliers[k] = result.strides->multipliers[p.order[k]];
        }
        copy_region(extents, rank, into, linear_multipliers(extents, rank, size), array_temporary_operand(result), to);
    }
    pop_array_region(2);
    return result;
}

}  // namespace rzq::lower
