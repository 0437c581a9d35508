// Subscripted and substring references.
#include "lower/undefined_checks.h"
#include "lower/designators.h"
#include "lower/entry_setup.h"

#include "front/const/constant_nodes.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/sema/control_statements.h"
#include "front/sema/fe2.h"
#include "front/sema/storage_standin.h"
#include "lower/allocation.h"
#include "lower/operators.h"
#include "lower/array_regions.h"
#include "lower/call_descriptors.h"
#include "lower/emit.h"
#include "lower/call_services.h"
#include "lower/constant_objects.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/result_shapes.h"
#include "lower/intrinsic_lowering.h"
#include "front/const/expression_copy.h"
#include "lower/runtime_temporaries.h"

#include <unordered_map>

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr std::uint32_t kPointer = 0x1000000;     // second flag word
constexpr std::uint32_t kAllocatable = 0x40;      // second flag word
constexpr std::uint32_t kNamedConstant = 0x1;     // second flag word

bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
bool is_character(int x) { return x == t::kChar || x == t::kNchar; }
Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }
std::int64_t value_of(const Record* c) { return front::integer_value(static_cast<const Cnt*>(c)); }

// The constant part and the variable part of an index expression.
struct Split {
    std::int64_t constant = 0;
    Record* variable = nullptr;
};

Split split_index(const void* expression) {
    LoweringState& s = lowering_state();
    LoweringRequest r{};
    r.flags = request_flag::kIndex;
    r.source = as_record(expression);
    Record* value = lower_data_reference(r);
    Split out;
    out.constant = s.index_value;
    out.variable = s.index_operand;
    // The split is the expression's own only when it names the value; an
    // index of another type (an INTEGER(8) sum) leaves what its operands'
    // subscripts set.
    if (value && !is_cnt(value) && out.variable != value) {
        out.constant = 0;
        out.variable = value;
    }
    if (is_cnt(value) && !s.index_operand) out.constant = value_of(value);
    // A REAL index (an extension) or an integer of another size is taken in
    // the address-size integer type.
    if (out.variable) {
        const int type = value_type_of(out.variable);
        if (il::type_in_class(type, il::type_class::kReal) ||
            (il::type_in_class(type, il::type_class::kInteger) && type != s.address_type))
            out.variable = convert_operand(out.variable, s.address_type, 0, 0, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

// The array specification of the entity.
const decl::ArraySpec* specification_of(const Var* v) {
    const scan::Attributes* a = scan::attributes_of(v);
    return a ? static_cast<const decl::ArraySpec*>(a->dimension) : nullptr;
}

namespace {

// A bound slot holding a constant or a variable, as it stands or as FE2
// wrapped it; null for an expression.
Record* plain_bound(const scan::Dex* x) {
    if (x->next || x->form != 0 || !x->operand) return nullptr;
    auto* r = static_cast<Record*>(x->operand);
    if (r->kind == sema::kWrappedValueKind) {
        const auto* w = static_cast<const sema::WrappedValue*>(x->operand);
        if (w->op != sema::kWrappedValueOperator || !w->operand) return nullptr;
        r = static_cast<Record*>(const_cast<void*>(w->operand));
    }
    return r->kind == il::kind::kCnt || r->kind == il::kind::kVar ? r : nullptr;
}

// A plain bound's value: a dummy is read through its address, as any
// reference to it.
Record* bound_value(Record* r) {
    if (!r || r->kind != il::kind::kVar || static_cast<Var*>(r)->storage_class != il::storage_class::kDummy) return r;
    Split v = split_index(r);
    return v.variable ? v.variable : address_constant(v.constant);
}

}  // namespace


// A declared lower bound: a constant or a variable; null when not lowered here.
Record* lower_bound_of(const decl::ArraySpec* spec, int d) {
    const scan::Dex* x = spec->bounds ? spec->bounds->lower(d) : nullptr;
    return x ? bound_value(plain_bound(x)) : address_constant(1);
}

// A declared upper bound: a constant or a variable; null when there is none here.
Record* upper_bound_of(const decl::ArraySpec* spec, int d) {
    const scan::Dex* x = spec->bounds ? spec->bounds->upper(d) : nullptr;
    return x ? bound_value(plain_bound(x)) : nullptr;
}

namespace {

// The whole value of an index expression in the address-size type.
Record* index_value(const Split& x) {
    if (!x.variable) return address_constant(x.constant);
    return x.constant ? emit_index_op(opc::kAdd, x.variable, address_constant(x.constant)) : x.variable;
}

Record* index_value_of(const void* expression) { return index_value(split_index(expression)); }

Record* index_operation(int opcode, Record* a, Record* b) {
    if (is_cnt(a) && is_cnt(b)) {
        std::int64_t x = value_of(a), y = value_of(b);
        switch (opcode) {
            case opc::kAdd: return address_constant(x + y);
            case opc::kSub: return address_constant(x - y);
            case opc::kMult: return address_constant(x * y);
            default:
                if (y != 0) return address_constant(x / y);
                break;
        }
    }
    if (opcode == 12) {
        IlTemplate tpl{};
        tpl.opcode = 12;
        tpl.flags = 0x1;
        tpl.operand[1] = a;
        tpl.operand[2] = b;
        return emit_il(tpl);
    }
    return emit_index_op(opcode, a, b);
}


std::int32_t complex_half(int type) { return type == t::kC8 ? 4 : type == t::kC16 ? 8 : 16; }

// v + c of a substring bound: an entity, or entity + constant, entity - constant.
bool linear_form(const void* x, const void** v, std::int64_t* c) {
    auto* r = static_cast<const Record*>(x);
    if (!r) return false;
    if (r->kind == il::kind::kVar) {
        *v = r;
        *c = 0;
        return true;
    }
    if (r->kind != kDdyKind) return false;
    auto* n = static_cast<const Ddy*>(x);
    if (n->next) return false;
    auto integer = [](const void* p) {
        auto* k = static_cast<const Record*>(p);
        return k && k->kind == il::kind::kCnt &&
               (k->type == t::kI2 || k->type == t::kI4 || (k->type == t::kI8 && lowering_state().addr64));
    };
    auto entity = [](const void* p) { return p && static_cast<const Record*>(p)->kind == il::kind::kVar; };
    if (n->op == 3 && entity(n->left) && integer(n->right)) {
        *v = n->left;
        *c = value_of(static_cast<const Record*>(n->right));
        return true;
    }
    if (n->op == 3 && integer(n->left) && entity(n->right)) {
        *v = n->right;
        *c = value_of(static_cast<const Record*>(n->left));
        return true;
    }
    if (n->op == 4 && entity(n->left) && integer(n->right)) {
        *v = n->left;
        *c = -value_of(static_cast<const Record*>(n->right));
        return true;
    }
    return false;
}

bool same_chain(const void* a, const void* b) {
    auto* x = static_cast<const Record*>(a);
    auto* y = static_cast<const Record*>(b);
    if (x == y) return true;
    if (!x || !y || x->kind != kDdyKind || y->kind != kDdyKind) return false;
    auto* m = static_cast<const Ddy*>(a);
    auto* n = static_cast<const Ddy*>(b);
    auto operand_equal = [](const void* p, const void* q) {
        auto* r1 = static_cast<const Record*>(p);
        auto* r2 = static_cast<const Record*>(q);
        if (r1 == r2) return true;
        return r1 && r2 && r1->kind == kDdyKind && r2->kind == kDdyKind;
    };
    for (; m && n; m = m->next, n = n->next)
        if (m->op != n->op || !operand_equal(m->left, n->left) || !operand_equal(m->right, n->right)) return false;
    return !m && !n;
}

}  // namespace

Record* emit_index_op(int opcode, Record* a, Record* b) {
    LoweringState& s = lowering_state();
    int ta = value_type_of(a), tb = value_type_of(b);
    bool same = ta == tb && (ta == t::kI2 || ta == t::kI4 || ta == t::kI8);
    if (!same) {
        Record* ca = convert_operand(a, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        Record* cb = convert_operand(b, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        if ((ca != a || cb != b) && s.insertion_point) s.insertion_point->flags |= 0x1;
        a = ca;
        b = cb;
    }
    if (opcode == opc::kMult) {
        if (is_cnt(a) && value_of(a) == 1) return b;
        if (is_cnt(b) && value_of(b) == 1) return a;
    }
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(opcode);
    tpl.flags = 0x1;
    tpl.operand[1] = a;
    tpl.operand[2] = b;
    return emit_il(tpl);
}

// The divisor of a section's extent: under the subscript checks a zero
// stride is reported and the run goes on, so it divides by 1 in its place
// (stride + 1 - sign(stride)**2).
Record* checked_divisor(Record* stride) {
    if (is_cnt(stride) || !subscript_checks_on()) return stride;
    auto bounded = [](int opcode, Record* a, Record* b) {
        IlTemplate tpl{};
        tpl.opcode = static_cast<std::uint16_t>(opcode);
        tpl.operand[0] = new_address_temporary();
        tpl.operand[1] = a;
        tpl.operand[2] = b;
        return emit_il(tpl);
    };
    Record* sign = bounded(opc::kMin, bounded(opc::kMax, stride, address_constant(-1)), address_constant(1));
    Record* square = emit_index_op(opc::kMult, sign, sign);
    return emit_index_op(opc::kSub, emit_index_op(opc::kAdd, stride, address_constant(1)), square);
}

void lower_section_triplet(const sema::Das* triplet, bool want_extent, Record* default_lower, Record* default_upper,
                           Record* multiplier, bool upper_defaults_to_lower, TripletParts& out) {
    // Vector subscripts are copied through the array-region lowering.
    if (triplet->flags & sema::kDasVector) lowering_error(fe3_error::kNotBuilt);
    Record* stride = triplet->stride ? index_value_of(triplet->stride) : address_constant(1);
    out.multiplier = is_cnt(stride) && value_of(stride) == 1 ? multiplier : index_operation(opc::kMult, multiplier, stride);
    Record* lower = nullptr;
    if (triplet->lower) {
        Split start = split_index(triplet->lower);
        out.start_constant = start.constant;
        out.start_variable = start.variable;
        lower = start.variable ? (start.constant ? emit_index_op(opc::kAdd, start.variable, address_constant(start.constant))
                                                 : start.variable)
                               : address_constant(start.constant);
    } else {
        if (!default_lower) lowering_error(fe3_error::kNotBuilt);
        lower = default_lower;
        if (is_cnt(lower)) out.start_constant = value_of(lower);
        else out.start_variable = lower;
    }
    Record* upper = triplet->upper ? index_value_of(triplet->upper) : upper_defaults_to_lower ? lower : default_upper;
    if (!upper) lowering_error(fe3_error::kNotBuilt);
    if (!want_extent) return;
    // (upper - lower + stride) / stride, not clamped here.
    const bool cl = is_cnt(lower), cu = is_cnt(upper), cs = is_cnt(stride);
    const bool unit_stride = cs && value_of(stride) == 1;
    Record* divisor = checked_divisor(stride);
    if (cl && cu && cs) {
        std::int64_t st = value_of(stride);
        if (st != 0) {
            out.extent = address_constant((value_of(upper) - value_of(lower) + st) / st);
        } else {
            IlTemplate tpl{};
            tpl.opcode = 12;
            tpl.flags = 0x1;
            tpl.operand[1] = address_constant(value_of(upper) - value_of(lower));
            tpl.operand[2] = stride;
            out.extent = emit_il(tpl);
        }
    } else if (cl && cu) {
        out.extent = index_operation(12, emit_index_op(opc::kAdd, address_constant(value_of(upper) - value_of(lower)), stride),
                                     divisor);
    } else if (cu && cs) {
        Record* e = emit_index_op(opc::kSub, address_constant(value_of(upper) + value_of(stride)), lower);
        out.extent = unit_stride ? e : index_operation(12, e, stride);
    } else if (cl && cs) {
        std::int64_t k = value_of(stride) - value_of(lower);
        Record* e = k ? emit_index_op(opc::kAdd, upper, address_constant(k)) : upper;
        out.extent = unit_stride ? e : index_operation(12, e, stride);
    } else {
        Record* e = emit_index_op(opc::kAdd, upper, stride);
        e = emit_index_op(opc::kSub, e, lower);
        IlTemplate tpl{};
        tpl.opcode = 12;
        tpl.flags = 0x1;
        tpl.operand[1] = e;
        tpl.operand[2] = divisor;
        out.extent = emit_il(tpl);
    }
}

// The strides of an array that FE2 did not complete (a component, a named
// constant): made once from constant bounds and a constant element length,
// else left missing.
void settle_constant_strides(const Var* v, decl::ArraySpec* spec) {
    if ((spec->strides && spec->strides->strides[0]) || !spec->bounds || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return;
    std::int64_t stride = sema::element_length(*v);
    if (stride < 0) return;  // 0: elements of length 0
    auto* list = static_cast<decl::StrideList*>(il::alloc_perm(sizeof(decl::StrideList)));
    *list = decl::StrideList{};
    list->kind = decl::kStrideListKind;
    list->rank = spec->rank;
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        const scan::Dex* l = spec->bounds->lower(static_cast<int>(d));
        const scan::Dex* u = spec->bounds->upper(static_cast<int>(d));
        Record* lower = l ? plain_bound(l) : address_constant(1);
        Record* upper = u ? plain_bound(u) : nullptr;
        // An assumed size's last dimension needs no extent.
        const bool last_assumed = !u && d + 1 == spec->rank && (spec->shape & decl::kShapeAssumedSize);
        if (!is_cnt(lower) || (!is_cnt(upper) && !last_assumed)) return;
        list->strides[d] = address_constant(stride);
        if (last_assumed) break;
        const std::int64_t extent = value_of(upper) - value_of(lower) + 1;
        stride *= extent > 0 ? extent : 0;
    }
    spec->strides = list;
}

namespace {

// A vector subscript of a reference: its vector's first element, stride
// multiplier and extent, and the dimension it indexes.
struct VectorSubscript {
    Record* first = nullptr;
    Record* step = nullptr;
    Record* extent = nullptr;
    Record* stride = nullptr;  // the indexed dimension's multiplier
    Record* lower = nullptr;   // its lower bound
    int dimension = 0;         // the result dimension
};

// Vector subscripts whose values were computed once, before an array
// statement's region, into a temporary: the subscript's DAS (a copy made
// for it) and the temporary; cleared per unit.
std::unordered_map<const void*, SectionActual>& held_vectors() {
    static std::unordered_map<const void*, SectionActual> vectors;
    return vectors;
}

// The vector of a vector subscript as an INTEGER array in storage: a
// variable or a section as it is, any other value (an expression, a
// reference with vector subscripts of its own) in a temporary; a held
// vector's temporary.
SectionActual vector_storage(const sema::Das* das) {
    if (auto held = held_vectors().find(das); held != held_vectors().end()) return held->second;
    Record* vector = as_record(das->upper);
    const auto* descriptor = static_cast<const sema::Dco*>(das->lower);
    const int type = descriptor ? descriptor->type : 0;
    if (!vector || !(type == t::kI1 || type == t::kI2 || type == t::kI4 || type == t::kI8))
        lowering_error(fe3_error::kNotBuilt);
    // The vector is no operand of the statement's shape checks.
    LoweringState& s = lowering_state();
    const auto check_extents = s.check_extents;
    s.check_extents = 0;
    // A vector that may be the assignment's own target, or share its
    // storage, is read into a temporary before any element is stored.
    const bool aliased = s.assignment_target && node_references_target(vector);
    SectionActual a;
    if (!lower_array_expression(vector, descriptor, &a, aliased)) {
        LoweringRequest r{};
        std::uint8_t is_array = 0;
        a.first = lower_expression(vector, &r, &is_array, nullptr, 0);
        if (!is_array) lowering_error(fe3_error::kNotBuilt);
        a.strides = reinterpret_cast<const front::Sfd*>(r.strides);
        a.shape = reinterpret_cast<const front::Szd*>(r.shape);
    }
    s.check_extents = check_extents;
    if (!a.first || !il::is_lgs_kind(a.first->kind) || !a.strides || !a.shape || a.shape->rank != 1 ||
        !a.strides->multipliers[0] || !a.shape->extents[0])
        lowering_error(fe3_error::kNotBuilt);
    return a;
}

VectorSubscript lower_vector(const sema::Das* das) {
    const SectionActual a = vector_storage(das);
    VectorSubscript v;
    v.first = a.first;
    v.step = a.strides->multipliers[0];
    v.extent = a.shape->extents[0];
    return v;
}

// Inside the region of the request's shape: each vector's element, less
// the dimension's lower bound, times its multiplier, added to the index.
// The vector is read with a factor only in the dimension it indexes.
void add_vector_terms(SubscriptSum& sum, const std::vector<VectorSubscript>& vectors, int rank,
                      LoweringRequest* request) {
    LoweringState& s = lowering_state();
    if (!current_region() || !request->shape) lowering_error(fe3_error::kNotBuilt);
    open_array_region(request->shape);
    for (const VectorSubscript& v : vectors) {
        auto* factors = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        *factors = front::Sfd{};
        factors->kind = il::kind::kSfd;
        factors->rank = static_cast<std::uint32_t>(rank);
        for (int k = 0; k < rank; ++k) factors->multipliers[k] = k == v.dimension ? v.step : address_constant(0);
        Record* element = emit_il_load(1, nullptr, copy_operand(static_cast<const il::Lgs*>(v.first)),
                                       reinterpret_cast<Record*>(factors));
        if (value_type_of(element) != s.address_type)
            element = convert_operand(element, s.address_type, 0, 1, nullptr, nullptr, nullptr);
        Record* term = nullptr;
        if (is_cnt(v.lower) && is_cnt(v.stride)) {
            sum.offset -= static_cast<std::int32_t>(value_of(v.lower) * value_of(v.stride));
            term = emit_index_op(opc::kMult, element, v.stride);
        } else {
            term = emit_index_op(opc::kMult, emit_index_op(opc::kSub, element, v.lower), v.stride);
        }
        sum.index = sum.index ? emit_index_op(opc::kAdd, sum.index, term) : term;
    }
}

}  // namespace

void lower_subscript_list(SubscriptSum& sum, const sema::Dsu* list, Var* entity, LoweringRequest* request,
                          Var* given_descriptor) {
    LoweringState& s = lowering_state();
    front::Sfd* strides = nullptr;
    front::Szd* shape = nullptr;
    int rank = 0;
    if (decl::ArraySpec* own = const_cast<decl::ArraySpec*>(specification_of(entity))) settle_constant_strides(entity, own);
    const decl::ArraySpec* spec = specification_of(entity);
    if (!spec || list->count < 1 || static_cast<std::uint32_t>(list->count) > spec->rank ||
        spec->rank > static_cast<std::uint32_t>(front::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    auto add_into = [](Record*& sum_field, Record* term) {
        sum_field = sum_field ? emit_index_op(opc::kAdd, sum_field, term) : term;
    };
    // A POINTER or ALLOCATABLE array's bounds and multipliers are its descriptor's.
    Var* descriptor = given_descriptor ? given_descriptor : entity_descriptor(entity);
    std::vector<VectorSubscript> vectors;
    for (int i = 0; i < list->count; ++i) {
        const void* slot = list->slots[i];
        if (!slot) lowering_error(fe3_error::kNodeKind);
        if (!spec->strides && !descriptor) lowering_error(fe3_error::kNotBuilt);
        const auto d = static_cast<std::uint32_t>(i);
        auto* stride = descriptor ? load_descriptor_word(descriptor, rzv::storage::dimension_word(d, rzv::storage::dimension_multiplier))
                                  : static_cast<Record*>(const_cast<void*>(spec->strides->strides[i]));
        Record* lower = descriptor ? load_descriptor_word(descriptor, rzv::storage::dimension_word(d, rzv::storage::dimension_lower))
                                   : lower_bound_of(spec, i);
        // In the entry's prologue (a result's bound reading a section of a
        // dummy): the bounds and multiplier the prologue computes.
        Record* upper_now = nullptr;
        if (Record* m = descriptor ? nullptr : entry_dimension_now(entity, i, true)) {
            stride = m;
            if (Record* l = entry_bound_computed_now(entity, i, false)) lower = l;
            upper_now = entry_bound_computed_now(entity, i, true);
        }
        if (!stride || !lower || (!is_cnt(stride) && stride->kind != il::kind::kVar))
            lowering_error(fe3_error::kNotBuilt);  // bounds computed at entry
        Split x;
        if (static_cast<const Record*>(slot)->kind == kDasKind &&
            (static_cast<const sema::Das*>(slot)->flags & sema::kDasVector)) {
            // A vector subscript: a result dimension whose elements are
            // addressed through the vector, not by a multiplier.
            if (!request || rank >= front::kMaxRank) lowering_error(fe3_error::kOperandForm);
            VectorSubscript v = lower_vector(static_cast<const sema::Das*>(slot));
            v.stride = stride;
            v.lower = lower;
            v.dimension = rank;
            if (!strides) {
                strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
                *strides = front::Sfd{};
                strides->kind = il::kind::kSfd;
                shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
                *shape = front::Szd{};
                shape->kind = il::kind::kSzd;
            }
            strides->multipliers[rank] = address_constant(0);
            shape->extents[rank] = v.extent;
            ++rank;
            vectors.push_back(v);
            if (reference_values_kept()) sum.values.push_back(CheckedSubscript{});
            continue;
        }
        if (static_cast<const Record*>(slot)->kind == kDasKind) {
            // A triplet: result dimension rank of the section.
            if (!request || rank >= front::kMaxRank) lowering_error(fe3_error::kOperandForm);
            auto* triplet = static_cast<const sema::Das*>(slot);
            bool assumed_size = i + 1 == list->count && !triplet->upper && !(triplet->flags & sema::kDasVector) &&
                                (spec->shape & decl::kShapeAssumedSize);
            if (assumed_size) request->assumed_size = 1;
            TripletParts parts;
            // An omitted upper bound of a POINTER or ALLOCATABLE array is its descriptor's.
            Record* upper = upper_now ? upper_now
                            : !descriptor || triplet->upper
                                ? upper_bound_of(spec, i)
                                : load_descriptor_word(descriptor, rzv::storage::dimension_word(d, rzv::storage::dimension_upper));
            // An assumed shape's upper bound not laid out yet (in the entry's
            // prologue, or its caller's stand-in): lower + extent - 1.
            if (!upper && !triplet->upper && !assumed_size && spec->extents && spec->extents->extents[i]) {
                auto* extent = static_cast<Record*>(const_cast<void*>(spec->extents->extents[i]));
                if (is_cnt(extent) || extent->kind == il::kind::kVar)
                    upper = index_operation(opc::kSub, index_operation(opc::kAdd, lower, extent), address_constant(1));
            }
            lower_section_triplet(triplet, true, lower, upper, stride, assumed_size, parts);
            if (!strides) {
                strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
                *strides = front::Sfd{};
                strides->kind = il::kind::kSfd;
                shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
                *shape = front::Szd{};
                shape->kind = il::kind::kSzd;
            }
            // An empty section counts 0 elements, however far its bounds are apart.
            Record* extent = is_cnt(parts.extent)
                                 ? clamp_extent(parts.extent)
                                 : emit_il_operation(opc::kMax, 0, nullptr, parts.extent, address_constant(0));
            strides->multipliers[rank] = parts.multiplier;
            shape->extents[rank] = extent;
            ++rank;
            x.constant = parts.start_constant;
            x.variable = parts.start_variable;
        } else {
            x = split_index(slot);
        }
        if (reference_values_kept()) {
            CheckedSubscript checked;
            if (static_cast<const Record*>(slot)->kind != kDasKind) {
                checked.value = index_value(x);
                checked.variable = x.variable;
                checked.constant = x.constant;
            }
            sum.values.push_back(checked);
        }
        Record* term = nullptr;
        Record* correction = nullptr;
        if (is_cnt(stride) && is_cnt(lower)) {
            sum.offset += static_cast<std::int32_t>((x.constant - value_of(lower)) * value_of(stride));
            if (x.variable) term = emit_index_op(opc::kMult, x.variable, stride);
        } else if (is_cnt(stride)) {
            sum.offset += static_cast<std::int32_t>(x.constant * value_of(stride));
            Record* v = x.variable ? x.variable : (s.addr.zero ? s.addr.zero : address_constant(0));
            term = emit_index_op(opc::kMult, emit_index_op(opc::kSub, v, lower), stride);
        } else if (is_cnt(lower)) {
            std::int64_t k = value_of(lower) - x.constant;
            if (k != 0) correction = k == 1 ? stride : emit_index_op(opc::kMult, address_constant(k), stride);
            if (x.variable) term = emit_index_op(opc::kMult, x.variable, stride);
        } else {
            Record* base = x.constant == 0 ? lower : emit_index_op(opc::kSub, lower, address_constant(x.constant));
            correction = emit_index_op(opc::kMult, base, stride);
            if (x.variable) term = emit_index_op(opc::kMult, x.variable, stride);
        }
        if (correction) add_into(sum.correction, correction);
        if (term) add_into(sum.index, term);
    }
    if (!strides) return;
    strides->rank = static_cast<std::uint32_t>(rank);
    shape->rank = static_cast<std::uint16_t>(rank);
    request->strides = materialize_operand_list(reinterpret_cast<Record*>(strides), 16);
    if (request->rank <= 0) {
        request->rank = static_cast<std::int16_t>(rank);
        request->shape = materialize_shape(reinterpret_cast<Record*>(shape), 16);
        emit_shape_check(request, request->shape, entity);
    } else if (shape_checks_on()) {
        emit_shape_check(request, materialize_shape(reinterpret_cast<Record*>(shape), 16), entity);
    }
    if (!vectors.empty()) add_vector_terms(sum, vectors, rank, request);
}

int constant_substring_length(const sema::Dsg* substring, int width, std::int64_t* length) {
    if (!substring->end) return 0;
    const void* start = substring->start;
    if (!start) start = nullptr;
    if (start && same_chain(start, substring->end)) {
        *length = width;
        return 1;
    }
    const void* vs = nullptr;
    const void* ve = nullptr;
    std::int64_t cs = 1, ce = 0;
    if (start) {
        if (is_cnt(static_cast<const Record*>(start))) cs = value_of(static_cast<const Record*>(start));
        else if (!linear_form(start, &vs, &cs)) return 0;
    }
    auto* end = static_cast<const Record*>(substring->end);
    if (is_cnt(end)) ce = value_of(end);
    else if (!linear_form(substring->end, &ve, &ce)) return 0;
    if (vs != ve) return 0;
    std::int64_t n = width * (ce - cs + 1);
    *length = n > 0 ? n : 0;
    return 1;
}

void lower_substring(SubstringParts& parts, const sema::Dsg* substring, Record* base) {
    LoweringState& s = lowering_state();
    const int width = base->type == t::kNchar ? 2 : 1;
    std::int64_t known = 0;
    const bool constant = constant_substring_length(substring, width, &known) == 1;
    Record* zero = s.addr.zero ? s.addr.zero : address_constant(0);
    // Start.
    Split start;
    start.constant = 1;
    if (substring->start) start = split_index(substring->start);
    Record* start_index = nullptr;
    if (start.variable) {
        start.variable = convert_operand(start.variable, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        start_index = start.constant != 0 && (!constant || s.check_mode)
                          ? emit_index_op(opc::kAdd, start.variable, address_constant(start.constant))
                          : start.variable;
    } else {
        start_index = address_constant(start.constant);
    }
    parts.offset = static_cast<std::int32_t>((start.constant - 1) * width);
    parts.variable_offset = start.variable;
    if (start.variable && width == 2) parts.variable_offset = emit_index_op(opc::kAdd, start.variable, start.variable);
    // A known length: the end is the start plus the length less one.
    auto end_from_length = [&](std::int64_t characters) {
        if (!reference_values_kept()) return;
        parts.start = start_index;
        parts.end = is_cnt(start_index) ? address_constant(value_of(start_index) + characters - 1)
                                        : emit_index_op(opc::kAdd, start_index, address_constant(characters - 1));
    };
    if (constant) {
        parts.length = address_constant(known);
        end_from_length(known / width);
        return;
    }
    // End.
    Record* end = nullptr;
    if (!substring->end && is_cnt(base)) {
        end = address_constant(static_cast<const Cnt*>(base)->char_length() / width);
    } else if (!substring->end) {
        il::Ted* ted = static_cast<Var*>(base)->descriptor;
        if (!ted || !ted->size) lowering_error(fe3_error::kNotBuilt);
        end = ted->size;
        if (width == 2) {
            if (is_cnt(end)) end = address_constant(value_of(end) / 2);
            else {
                IlTemplate tpl{};
                tpl.opcode = 12;
                tpl.operand[1] = end;
                tpl.operand[2] = address_constant(2);
                end = emit_il(tpl);
            }
        }
    } else {
        Split e = split_index(substring->end);
        if (e.variable && e.variable == start.variable) {
            std::int64_t n = (e.constant - start.constant + 1) * width;
            parts.length = address_constant(n > 0 ? n : 0);
            end_from_length(e.constant - start.constant + 1);
            return;
        }
        if (e.variable) {
            e.variable = convert_operand(e.variable, s.address_type, 0, 0, nullptr, nullptr, nullptr);
            end = e.constant ? emit_index_op(opc::kAdd, e.variable, address_constant(e.constant)) : e.variable;
        } else {
            end = address_constant(e.constant);
        }
    }
    if (reference_values_kept()) {
        parts.start = start_index;
        parts.end = end;
    }
    Record* length = nullptr;
    if (is_cnt(end) && is_cnt(start_index)) {
        const std::int64_t n = (value_of(end) - value_of(start_index) + 1) * width;
        parts.length = n > 0 ? address_constant(n) : zero;
        return;
    }
    // max(end, start - 1) - (start - 1): no wrap for a zero-length
    // substring of any bounds (end - start + 1 wraps for s(2:-huge(1))).
    // A start not constant is held: it is read twice.
    Record* before = nullptr;
    if (!is_cnt(start_index)) {
        Var* held = new_address_temporary();
        emit_il_move(0, held, emit_index_op(opc::kSub, start_index, address_constant(1)));
        before = held;
    } else if (value_of(start_index) != 1) {
        before = address_constant(value_of(start_index) - 1);
    }
    length = end;
    if (before) {
        IlTemplate clamp{};
        clamp.opcode = opc::kMax;
        clamp.operand[0] = new_address_temporary();
        clamp.operand[1] = end;
        clamp.operand[2] = before;
        length = emit_index_op(opc::kSub, emit_il(clamp), before);
    }
    if (width == 2) length = emit_index_op(opc::kAdd, length, length);
    // A start of 1 leaves the end itself, which may be below zero.
    IlTemplate tpl{};
    tpl.opcode = opc::kMax;
    tpl.operand[1] = length;
    tpl.operand[2] = zero;
    parts.length = emit_il(tpl);
}

// An element of a named-constant array with constant subscripts: the
// element's constant from the value object; null for any other form.
Record* named_constant_element(Var* v, const Dsb* d) {
    if (d->substring || !d->subscripts) return nullptr;
    auto* list = static_cast<const sema::Dsu*>(d->subscripts);
    if (list->kind != kDsuKind) lowering_error(fe3_error::kNodeKind);
    const decl::ArraySpec* spec = specification_of(v);
    const void* value = front::named_constant_value(v);
    if (!spec || !value || !front::is_array_object(value) || list->count < 1 ||
        static_cast<std::uint32_t>(list->count) != spec->rank)
        return nullptr;
    std::int64_t index = 0;
    std::int64_t multiplier = 1;
    for (int i = 0; i < list->count; ++i) {
        auto* slot = static_cast<const Record*>(list->slots[i]);
        Record* lower = lower_bound_of(spec, i);
        Record* upper = upper_bound_of(spec, i);
        if (!is_cnt(slot) || !is_cnt(lower) || !is_cnt(upper)) return nullptr;
        const std::int64_t k = value_of(slot) - value_of(lower);
        const std::int64_t extent = value_of(upper) - value_of(lower) + 1;
        if (k < 0 || k >= extent) return nullptr;
        index += k * multiplier;
        multiplier *= extent;
    }
    front::ElementCursor cursor;
    front::start_elements(cursor, value);
    const void* element = nullptr;
    for (std::int64_t i = 0; i <= index; ++i) element = front::next_array_element(cursor);
    auto* constant = static_cast<const Record*>(element);
    if (!is_cnt(constant)) return nullptr;
    return lower_constant_operand(const_cast<Cnt*>(static_cast<const Cnt*>(element)), v->type);
}

namespace {

// A substring of a CHARACTER constant: the start offset and the length on
// the constant's operand.
Record* constant_substring(Cnt* c, const Dsb* d) {
    if (!is_character(c->type) || d->subscripts || !d->substring) lowering_error(fe3_error::kNodeKind);
    SubstringParts sub;
    lower_substring(sub, static_cast<const sema::Dsg*>(d->substring), c);
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, c);
    l->displacement = sub.offset;
    l->first = sub.variable_offset;
    l->flags |= operand_flag::kHasLength;
    l->fourth.operand = sub.length;
    if (sub.variable_offset || l->alignment == 0) l->alignment = c->type == t::kNchar ? 2 : 1;
    else if (sub.offset % l->alignment != 0) l->alignment = 1;
    return l;
}

}  // namespace

namespace {

// An index expression lowering again has no effect but its code: a
// constant, a variable, or operations on such values.
// arrays: plain array references count as repeatable leaves too.
bool repeatable(const void* p, int depth, bool arrays = false) {
    const Record* r = as_record(p);
    if (!r) return true;
    if (depth > 16) return false;
    if (r->kind == il::kind::kCnt || r->kind == il::kind::kVar) return true;
    if (arrays && (r->kind == kDsbKind || r->kind == kDseKind)) return plain_array_reference(r);
    if (r->kind == sema::kDdyKind) {
        const auto* w = static_cast<const sema::WrappedValue*>(p);
        if (w->op == sema::kWrappedValueOperator) return repeatable(w->operand, depth + 1, arrays);
        if (w->op == 0) return false;
        const auto* n = static_cast<const sema::Ddy*>(p);
        return repeatable(n->left, depth + 1, arrays) && repeatable(n->right, depth + 1, arrays);
    }
    return false;
}

// A subscript list of no vector subscript whose subscripts and triplet
// parts are all repeatable.
bool repeatable_subscripts(const void* subscripts) {
    const auto* list = static_cast<const sema::Dsu*>(subscripts);
    if (!list || list->kind != kDsuKind) return false;
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (slot && slot->kind == kDasKind) {
            const auto* triplet = static_cast<const sema::Das*>(static_cast<const void*>(slot));
            if ((triplet->flags & sema::kDasVector) || !repeatable(triplet->lower, 0) ||
                !repeatable(triplet->upper, 0) || !repeatable(triplet->stride, 0))
                return false;
        } else if (!slot || !repeatable(slot, 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool plain_array_reference(const Record* reference) {
    if (!reference) return false;
    if (reference->kind == il::kind::kVar) return is_array_entity(static_cast<const Var*>(reference));
    if (reference->kind == kDseKind) {
        // A chain of no POINTER or ALLOCATABLE part.
        bool array = false;
        for (const auto* link = reinterpret_cast<const Dse*>(reference); link; link = link->next) {
            const Var* e = link->component;
            if (!e || e->kind != il::kind::kVar || (e->flags2 & (kPointer | kAllocatable | kNamedConstant)) ||
                link->substring || (link->subscripts && !repeatable_subscripts(link->subscripts)))
                return false;
            array = array || is_array_entity(e);
        }
        return array;
    }
    if (reference->kind != kDsbKind) return false;
    const auto* d = reinterpret_cast<const Dsb*>(reference);
    if (!d->entity || d->entity->kind != il::kind::kVar || !d->subscripts) return false;
    const auto* g = static_cast<const sema::Dsg*>(d->substring);
    if (g && (!repeatable(g->start, 0) || !repeatable(g->end, 0))) return false;
    return repeatable_subscripts(d->subscripts);
}

bool repeatable_chain_with_storage_parts(const Record* reference) {
    if (!reference || reference->kind != kDseKind) return false;
    bool storage = false;
    for (const auto* link = reinterpret_cast<const Dse*>(reference); link; link = link->next) {
        const Var* e = link->component;
        if (!e || e->kind != il::kind::kVar || link->substring ||
            (link->subscripts && !repeatable_subscripts(link->subscripts)))
            return false;
        storage = storage || (link != reinterpret_cast<const Dse*>(reference) && (e->flags2 & (kPointer | kAllocatable)));
    }
    return storage;
}

bool repeatable_array_chain(const Record* reference) {
    if (!reference || reference->kind != kDseKind) return false;
    bool array = false;
    for (const auto* link = reinterpret_cast<const Dse*>(reference); link; link = link->next) {
        const Var* e = link->component;
        if (!e || e->kind != il::kind::kVar || (e->flags2 & kNamedConstant) || link->substring ||
            (link->subscripts && !repeatable_subscripts(link->subscripts)))
            return false;
        array = array || is_array_entity(e);
    }
    return array;
}

bool repeatable_allocatable_base_chain(const Record* reference) {
    if (!reference || reference->kind != kDseKind) return false;
    const auto* chain = reinterpret_cast<const Dse*>(reference);
    const Var* base = chain->component;
    if (!base || base->kind != il::kind::kVar || !is_array_entity(base) ||
        (base->flags2 & (kPointer | kAllocatable)) != kAllocatable)
        return false;
    for (const auto* link = chain; link; link = link->next) {
        const Var* e = link->component;
        if (!e || e->kind != il::kind::kVar || link->substring ||
            (link->subscripts && !repeatable_subscripts(link->subscripts)) ||
            (link != chain && (e->flags2 & (kPointer | kAllocatable))))
            return false;
    }
    return true;
}

namespace {

// An index value read once more for a check: an expression on a copy,
// since lowering writes into the nodes it lowers.
Record* index_value_again(const void* expression) {
    const Record* r = as_record(expression);
    if (r && r->kind != il::kind::kCnt && r->kind != il::kind::kVar)
        return index_value_of(fe3_copy_expression(as_record(expression)));
    return index_value_of(expression);
}

}  // namespace

const sema::Dsu* held_subscripts(const sema::Dsu* list) {
    if (!list || list->kind != kDsuKind || list->count < 1 || list->count > decl::kMaxRank ||
        repeatable_subscripts(list))
        return list;
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (!slot || (slot->kind == kDasKind && (static_cast<const sema::Das*>(list->slots[i])->flags & sema::kDasVector)))
            return list;
    }
    auto hold = [](const void* expression) -> const void* {
        if (!expression || repeatable(expression, 0)) return expression;
        Var* temporary = new_address_temporary();
        emit_il_move(0, temporary, index_value_of(expression));
        return temporary;
    };
    auto* copy = static_cast<sema::Dsu*>(il::alloc_perm(sizeof(sema::Dsu)));
    *copy = *list;
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (slot->kind != kDasKind) {
            copy->slots[i] = hold(list->slots[i]);
            continue;
        }
        auto* triplet = static_cast<sema::Das*>(il::alloc_perm(sizeof(sema::Das)));
        *triplet = *static_cast<const sema::Das*>(list->slots[i]);
        triplet->lower = hold(triplet->lower);
        triplet->upper = hold(triplet->upper);
        triplet->stride = hold(triplet->stride);
        copy->slots[i] = triplet;
    }
    return copy;
}

const sema::Dsg* held_substring(const sema::Dsg* substring) {
    if (!substring || (repeatable(substring->start, 0) && repeatable(substring->end, 0))) return substring;
    auto hold = [](const void* expression) -> const void* {
        if (!expression || repeatable(expression, 0)) return expression;
        Var* temporary = new_address_temporary();
        emit_il_move(0, temporary, index_value_of(expression));
        return temporary;
    };
    auto* copy = static_cast<sema::Dsg*>(il::alloc_perm(sizeof(sema::Dsg)));
    *copy = *substring;
    copy->start = hold(substring->start);
    copy->end = hold(substring->end);
    return copy;
}

bool checked_substring(const sema::Dsg* substring, const Var* v, CheckedReference& out) {
    if (!substring || !v || !repeatable(substring->start, 0) || !repeatable(substring->end, 0)) return false;
    Record* end = nullptr;
    if (substring->end) {
        end = index_value_again(substring->end);
    } else {
        // An omitted end: the entity's length in characters.
        const il::Ted* ted = v->descriptor;
        Record* size = ted ? ted->size : nullptr;
        if (v->type == t::kChar && size && (is_cnt(size) || size->kind == il::kind::kVar)) end = size;
        else if (v->type == t::kNchar && is_cnt(size)) end = address_constant(value_of(size) / 2);
        else return false;
    }
    out.start = substring->start ? index_value_again(substring->start) : address_constant(1);
    out.end = end;
    return true;
}

namespace {

// The list with the other subscripts and triplet parts of a vector-subscripted
// part held, and the vectors lowering again would change (list itself when
// none change).
const sema::Dsu* held_vector_list(const sema::Dsu* list) {
    const LoweringState& s = lowering_state();
    if (s.forall_nest_current || s.constructor_depth != 0) return list;
    if (!list || list->kind != kDsuKind || list->count < 1 || list->count > decl::kMaxRank) return list;
    auto* copy = static_cast<sema::Dsu*>(il::alloc_perm(sizeof(sema::Dsu)));
    *copy = *list;
    auto* others = static_cast<sema::Dsu*>(il::alloc_perm(sizeof(sema::Dsu)));
    *others = *list;
    bool changed = false;
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (!slot || slot->kind != kDasKind || !(static_cast<const sema::Das*>(list->slots[i])->flags & sema::kDasVector))
            continue;
        others->slots[i] = address_constant(0);
        const auto* das = static_cast<const sema::Das*>(list->slots[i]);
        Record* vector = as_record(das->upper);
        if (!vector || held_vectors().count(das)) continue;
        auto* das_copy = static_cast<sema::Das*>(il::alloc_perm(sizeof(sema::Das)));
        *das_copy = *das;
        // A vector that lowering again would change (a section whose
        // subscripts call a function, an expression holding a function
        // reference, a function's result, a reference with a vector
        // subscript of its own): its values computed now into a temporary,
        // which the check and the reference both read. A section's values
        // are computed with the calls of its subscripts, in one piece of
        // code, which a region lowered inside another moves as a whole.
        if (!repeatable(das_copy->upper, 0, true)) {
            held_vectors()[das_copy] = vector_storage(das_copy);
            copy->slots[i] = das_copy;
            changed = true;
        }
    }
    // The other subscripts and triplet parts.
    const sema::Dsu* held = held_subscripts(others);
    if (held != others) {
        for (int i = 0; i < list->count; ++i)
            if (others->slots[i] != held->slots[i]) copy->slots[i] = held->slots[i];
        changed = true;
    }
    return changed ? copy : list;
}

}  // namespace

void clear_held_vectors() { held_vectors().clear(); }

void hold_vector_section_subscripts(Dsb* d) {
    if (!d) return;
    d->subscripts = held_vector_list(static_cast<const sema::Dsu*>(d->subscripts));
    // A substring's bounds too, after the subscripts.
    const LoweringState& s = lowering_state();
    if (d->substring && !s.forall_nest_current && s.constructor_depth == 0) {
        const auto* range = static_cast<const sema::Dsg*>(d->substring);
        d->substring = held_substring(range);
        // Bounds evaluated here (calls) stay before the length code that
        // a region moves to its saved point.
        if (d->substring != range) keep_regions_in_place();
    }
}

CheckedReference checked_section(const sema::Dsu* list, const Var* v, Var* given_descriptor) {
    CheckedReference out;
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || list->count < 1 || static_cast<std::uint32_t>(list->count) != spec->rank) return out;
    if (!repeatable_subscripts(list)) return out;
    // An omitted bound of a POINTER or ALLOCATABLE array: its descriptor's.
    Var* descriptor = nullptr;
    if (v->flags2 & (kPointer | kAllocatable)) descriptor = given_descriptor ? given_descriptor : entity_descriptor(v);
    auto bound = [&](int d, bool upper) -> Record* {
        if (descriptor)
            return load_descriptor_word(descriptor,
                                        rzv::storage::dimension_word(static_cast<std::uint32_t>(d),
                                                                     upper ? rzv::storage::dimension_upper
                                                                           : rzv::storage::dimension_lower));
        return upper ? upper_bound_of(spec, d) : lower_bound_of(spec, d);
    };
    std::vector<CheckedDimension> dims;
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        CheckedDimension c;
        if (slot && slot->kind == kDasKind) {
            const auto* triplet = static_cast<const sema::Das*>(static_cast<const void*>(slot));
            c.triplet = true;
            c.lower = triplet->lower ? index_value_again(triplet->lower) : bound(i, false);
            c.upper = triplet->upper ? index_value_again(triplet->upper) : bound(i, true);
            c.stride = triplet->stride ? index_value_again(triplet->stride) : address_constant(1);
            if (!c.lower || !c.upper) return CheckedReference{};
        } else {
            c.lower = index_value_again(slot);
        }
        dims.push_back(c);
    }
    out.section = dims;
    return out;
}

namespace {

// The section check of a vector-subscripted part list of v (descriptor:
// its array descriptor, null: v's own when POINTER or ALLOCATABLE), each
// vector with its elements; empty when one cannot be given.
CheckedReference vector_section_reference(const sema::Dsu* list, Var* v, Var* given_descriptor) {
    if (!list || list->kind != kDsuKind || !v || v->kind != il::kind::kVar || list->count < 1 ||
        list->count > decl::kMaxRank)
        return {};
    // The other subscripts as a section whose vector dimensions read 0;
    // each vector is read as contiguous INTEGER elements.
    auto* others = static_cast<sema::Dsu*>(il::alloc_perm(sizeof(sema::Dsu)));
    *others = *list;
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (slot && slot->kind == kDasKind && (static_cast<const sema::Das*>(list->slots[i])->flags & sema::kDasVector))
            others->slots[i] = address_constant(0);
    }
    CheckedReference checked = checked_section(others, v, given_descriptor);
    if (checked.section.empty()) return {};
    for (int i = 0; i < list->count; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (slot == as_record(others->slots[i])) continue;
        const auto* das = static_cast<const sema::Das*>(list->slots[i]);
        const auto* descriptor = static_cast<const sema::Dco*>(das->lower);
        const int type = descriptor ? descriptor->type : 0;
        Record* vector = as_record(das->upper);
        if (type != t::kI1 && type != t::kI2 && type != t::kI4 && type != t::kI8) return {};
        Record* first = nullptr;
        std::uint8_t is_array = 0;
        const front::Sfd* strides = nullptr;
        const front::Szd* shape = nullptr;
        // A held vector: the temporary of its values.
        if (auto held = held_vectors().find(das); held != held_vectors().end()) {
            first = held->second.first;
            is_array = 1;
            strides = held->second.strides;
            shape = held->second.shape;
        }
        // Contiguous elements of the vector's own type, read where they are.
        auto contiguous = [&] {
            return first && il::is_lgs_kind(first->kind) && is_array && strides && shape && shape->rank == 1 &&
                   is_cnt(strides->multipliers[0]) &&
                   value_of(strides->multipliers[0]) == il::type_property_table[type].size && shape->extents[0];
        };
        // A POINTER or ALLOCATABLE vector's step is its descriptor's.
        const Var* held = vector && vector->kind == il::kind::kVar ? static_cast<const Var*>(vector)
                          : vector && vector->kind == kDsbKind     ? reinterpret_cast<const Dsb*>(vector)->entity
                                                                   : nullptr;
        const bool described = held && held->kind == il::kind::kVar && (held->flags2 & (kPointer | kAllocatable));
        if (!first && !described && plain_array_reference(vector)) {
            LoweringRequest r{};
            first = lower_expression(fe3_copy_expression(vector), &r, &is_array, nullptr, 0);
            strides = reinterpret_cast<const front::Sfd*>(r.strides);
            shape = reinterpret_cast<const front::Szd*>(r.shape);
        }
        // A vector that is an expression, or whose step is known only at run
        // time (a POINTER or ALLOCATABLE one): its values in a temporary.
        if (!contiguous()) {
            SectionActual computed;
            if (!repeatable(vector, 0, true)) return {};
            // A described vector, or a plain one of a step known only at run
            // time (an assumed-shape dummy), is copied as it is stored; its own
            // subscripts are checked by the reference's lowering, not by this copy.
            const bool stored = described || first;
            Record* copy = fe3_copy_expression(vector);
            if (stored) note_prechecked(copy);
            const bool lowered = lower_array_expression(copy, descriptor, &computed, stored);
            if (stored) forget_prechecked(copy);
            if (!lowered) return {};
            first = computed.first;
            is_array = 1;
            strides = computed.strides;
            shape = computed.shape;
        }
        if (!contiguous()) return {};
        CheckedDimension& c = checked.section[static_cast<std::size_t>(i)];
        c.elements = first;
        c.count = shape->extents[0];
        c.width = static_cast<std::int32_t>(il::type_property_table[type].size);
    }
    return checked;
}

}  // namespace

void check_vector_section(const Dsb* d) {
    if (!d) return;
    CheckedReference checked = vector_section_reference(static_cast<const sema::Dsu*>(d->subscripts), d->entity, nullptr);
    if (checked.section.empty()) return;
    // A substring against the length, when its bounds can be read again.
    if (d->substring) checked_substring(static_cast<const sema::Dsg*>(d->substring), d->entity, checked);
    emit_subscript_check(d->entity, checked);
}

void check_vector_chain(Dse* chain) {
    // The part whose subscripts hold the vectors.
    Dse* part = nullptr;
    for (Dse* p = chain; p && !part; p = p->next) {
        const auto* list = static_cast<const sema::Dsu*>(p->subscripts);
        if (!list || list->kind != kDsuKind || list->count < 1 || list->count > decl::kMaxRank) continue;
        for (int i = 0; i < list->count; ++i) {
            const Record* slot = as_record(list->slots[i]);
            if (slot && slot->kind == kDasKind && (static_cast<const sema::Das*>(list->slots[i])->flags & sema::kDasVector))
                part = p;
        }
    }
    if (!part || !chain->component || chain->component->kind != il::kind::kVar) return;
    // Subscripts that lowering again would change: evaluated once, for the
    // check and the reference both; then the vector part's substring bounds.
    for (Dse* p = chain; p; p = p->next) {
        if (!p->subscripts) continue;
        const auto* list = static_cast<const sema::Dsu*>(p->subscripts);
        p->subscripts = p == part ? held_vector_list(list) : held_subscripts(list);
    }
    const LoweringState& s = lowering_state();
    if (part->substring && !s.forall_nest_current && s.constructor_depth == 0) {
        const auto* range = static_cast<const sema::Dsg*>(part->substring);
        part->substring = held_substring(range);
        if (part->substring != range) keep_regions_in_place();
    }
    // The other parts by a path check, the vector part on its own; a
    // component's strides settled first, as its lowering settles them.
    std::vector<CheckedPart> parts;
    for (Dse* p = chain; p; p = p->next) {
        CheckedPart c;
        c.entity = p->component;
        if (!c.entity || c.entity->kind != il::kind::kVar) return;
        if (decl::ArraySpec* own = const_cast<decl::ArraySpec*>(specification_of(c.entity)))
            settle_constant_strides(c.entity, own);
        if (p->subscripts && p != part) {
            c.reference = checked_section(static_cast<const sema::Dsu*>(p->subscripts), p->component);
            if (c.reference.section.empty()) return;
        }
        parts.push_back(std::move(c));
    }
    Var* e = part->component;
    if (!e || e->kind != il::kind::kVar) return;
    // A POINTER or ALLOCATABLE component's bounds: its array descriptor's,
    // in the structure the chain up to it addresses.
    Var* view = nullptr;
    if (part != chain && (e->flags2 & (kPointer | kAllocatable))) {
        Dse* head = nullptr;
        Dse** link = &head;
        for (Dse* p = chain; p; p = p->next) {
            auto* copy = static_cast<Dse*>(il::alloc_perm(sizeof(Dse)));
            *copy = *p;
            copy->next = nullptr;
            if (p == part) copy->subscripts = copy->substring = nullptr;
            *link = copy;
            link = &copy->next;
            if (p == part) break;
        }
        for (Dse* p = chain; p != part; p = p->next)
            if (p->subscripts && !repeatable_subscripts(static_cast<const sema::Dsu*>(p->subscripts))) return;
        view = storage_object(reinterpret_cast<Record*>(head)).descriptor;
        if (!view) return;
    }
    CheckedReference checked =
        vector_section_reference(static_cast<const sema::Dsu*>(part->subscripts), e, part == chain ? nullptr : view);
    if (checked.section.empty()) return;
    if (part->substring) checked_substring(static_cast<const sema::Dsg*>(part->substring), e, checked);
    emit_component_check(parts);
    emit_part_subscript_check(e, checked, view);
}

// A section bound's value as it stands: a constant or a variable; null
// for an expression.
static const Record* section_bound(const void* p) {
    const auto* r = static_cast<const Record*>(p);
    if (!r) return nullptr;
    if (r->kind == front::kExpressionKind) return plain_bound(static_cast<const scan::Dex*>(p));
    return r->kind == il::kind::kCnt || r->kind == il::kind::kVar ? r : nullptr;
}

// A dummy that nothing in the unit defines: an adjustable array's bound
// read in a section has the value the bound had on entry.
static bool unchanged_dummy(const Record* r) {
    if (!r || r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const Var*>(r);
    return v->storage_class == il::storage_class::kDummy && (v->flags1 & scan::kVar1Dummy) &&
           !(v->flags1 & (sema::kVar1Defined | sema::kVar1DefinedIndirectly | scan::kVar1InCommon |
                          scan::kVar1Target | scan::kVar1LabelVariable)) &&
           !(v->flags2 & (scan::kVar2NamelistMember | scan::kVar2Equivalenced | scan::kVar2CommonMember |
                          scan::kVar2Pointer | scan::kVar2Optional)) &&
           !(v->flags & (il::var_flag::kVolatile | il::var_flag::kTarget)) && !(v->flags2 & il::var_flag2::kHostAssociated);
}

// A section bound that provably equals the declared one: equal constants,
// or the declared bound's own dummy, unchanged in the unit.
static bool equals_declared_bound(const void* bound, const scan::Dex* declared, std::int64_t default_value) {
    const Record* given = section_bound(bound);
    const Record* own = declared ? plain_bound(declared) : address_constant(default_value);
    if (!given || !own) return false;
    if (is_cnt(given) || is_cnt(own)) return is_cnt(given) && is_cnt(own) && value_of(given) == value_of(own);
    return given == own && unchanged_dummy(given);
}

// `size(v)` of a rank-1 array, `size(v, d)` or `ubound(v, d)` for the
// dimension d (from 0): its upper bound when the lower one is 1 (for
// UBOUND, always).
static bool inquires_upper_bound(const void* bound, const Var* v, int d, int rank, bool lower_is_one) {
    constexpr int kUbound = 811, kSize = 812;
    const auto* r = static_cast<const Record*>(bound);
    if (r && r->kind == front::kExpressionKind) {
        const auto* x = static_cast<const scan::Dex*>(bound);
        if (x->next || x->form != 0) return false;
        r = static_cast<const Record*>(x->operand);
    }
    if (!r || r->kind != scan::kProcedureReferenceKind) return false;
    const auto& call = *reinterpret_cast<const scan::ProcedureReference*>(r);
    if (call.procedure_class != 1) return false;
    const int code = intrinsic_code_of(call);
    if (code != kSize && code != kUbound) return false;
    const scan::ActualArgument* array = call.arguments ? call.arguments->first : nullptr;
    if (!array || array->keyword || section_bound(array->value) != v) return false;
    const scan::ActualArgument* dim = array->next;
    if (dim && (dim->next || dim->keyword)) return false;
    if (!dim) {
        if (code != kSize || rank != 1) return false;
    } else {
        const Record* k = section_bound(dim->value);
        if (!k || !is_cnt(k) || value_of(k) != d + 1) return false;
    }
    return code == kUbound || lower_is_one;
}

// Every subscript of the array's rank covers its dimension: a stride of 1,
// no lower bound or the declared one, no upper bound or the declared one
// (constants, or the same unchanged dummy).
static bool covers_array(const sema::Dsu* list, Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!list || list->kind != kDsuKind || !spec || list->count < 1 ||
        static_cast<std::uint32_t>(list->count) != spec->rank)
        return false;
    const bool descriptor = entity_descriptor(v) != nullptr;
    // The bounds as declared (entry code replaces an adjustable array's by
    // the values they had on entry).
    const decl::BoundsArray* declared = result_bound_slots(v);
    for (int i = 0; i < list->count; ++i) {
        const auto* slot = static_cast<const Record*>(list->slots[i]);
        if (!slot || slot->kind != kDasKind) return false;
        const auto* t = static_cast<const sema::Das*>(list->slots[i]);
        if (t->flags & sema::kDasVector) return false;
        const auto* stride = static_cast<const Record*>(t->stride);
        if (stride && !(is_cnt(stride) && value_of(stride) == 1)) return false;
        if (descriptor && (t->lower || t->upper)) return false;
        if (t->lower && !equals_declared_bound(t->lower, declared ? declared->bounds[2 * i] : nullptr, 1)) return false;
        if (t->upper) {
            const scan::Dex* upper = declared ? declared->bounds[2 * i + 1] : nullptr;
            const scan::Dex* lower = declared ? declared->bounds[2 * i] : nullptr;
            const Record* own_lower = lower ? plain_bound(lower) : address_constant(1);
            const bool lower_is_one = own_lower && is_cnt(own_lower) && value_of(own_lower) == 1;
            if (!inquires_upper_bound(t->upper, v, i, list->count, lower_is_one) &&
                (!upper || !equals_declared_bound(t->upper, upper, 0)))
                return false;
        }
    }
    return true;
}

namespace {

// A section's subscript check (-Hs) and, when the statement reads every
// element, the check of their values; an ALLOCATABLE section's value
// check reports its allocation too.
void emit_section_value_check(Var* v, const CheckedReference& section, bool read) {
    if (emit_reference_check(v, section, read) && read && (v->flags2 & kAllocatable)) note_allocation_reported(v);
}

}  // namespace

Record* lower_subscripted_reference(Dsb* d, LoweringRequest* request, std::uint8_t* is_array,
                                    std::int32_t* shape_flag, int mode) {
    LoweringState& s = lowering_state();
    if (is_array) *is_array = 0;
    if (shape_flag) *shape_flag = 0;
    Var* v = d->entity;
    if (!v || (v->kind != il::kind::kVar && v->kind != il::kind::kCnt)) lowering_error(fe3_error::kNodeKind);
    if (d->tag != sema::kDsbDesignator) lowering_error(3018);
    // Other named-constant array references are not lowered here yet.
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    const bool read = reads_value(mode, v);
    // A section of which the statement reads every element.
    // Not of a dummy (an ALLOCATABLE array is reached through an address
    // as a dummy is).
    const bool section_read = takes_array_read(d) && undefined_checks_on() && v->kind == il::kind::kVar &&
                              !(v->flags2 & (kNamedConstant | kPointer)) &&
                              !(v->flags1 & scan::kVar1Dummy) &&
                              ((v->flags2 & kAllocatable) || v->storage_class != il::storage_class::kDummy);
    if (is_cnt(v)) return constant_substring(reinterpret_cast<Cnt*>(v), d);
    if (v->flags2 & kNamedConstant) {
        // A substring of a scalar CHARACTER constant: on the constant's value.
        if (const auto* value = static_cast<const Record*>(front::named_constant_value(v));
            value && !d->subscripts && d->substring && is_cnt(value))
            return constant_substring(const_cast<Cnt*>(static_cast<const Cnt*>(value)), d);
        if (Record* element = named_constant_element(v, d)) return element;
        // Other references read the constant's static copy.
        v = constant_array_storage(v);
        if (!v) lowering_error(fe3_error::kNotBuilt);
    }
    const bool section = (d->flags_b & sema::kDsbSection) != 0;
    if (section) {
        if (!request) lowering_error(fe3_error::kOperandForm);
        if (is_array) *is_array = 1;
    }
    const bool pointer = (v->flags2 & kPointer) != 0;
    const bool dummy = v->storage_class == il::storage_class::kDummy && !pointer;
    if (mode == 1 && (v == s.assignment_target || dummy)) s.rhs_overlaps_target = 1;
    SubscriptSum sum;
    CheckedReference section_check;
    // Vector subscripts open the statement's region: what runs once
    // (the base and its storage check) comes before them.
    Record* holder = nullptr;
    const bool vectors = (d->flags_b & sema::kDsbVector) != 0;
    if (vectors) {
        holder = entity_base_holder(v);
        if (read) emit_storage_check(v, holder, nullptr, nullptr, true);
    }
    // An element checked inside an array statement's open region: its
    // subscripts, base and checks run before the region (a call in it
    // would split it).
    Gen* checked_from = !section && !vectors && reference_values_kept() && inside_open_region() ? s.insertion_point
                                                                                                 : nullptr;
    if (d->subscripts) {
        auto* list = static_cast<const sema::Dsu*>(d->subscripts);
        if (list->kind != kDsuKind) lowering_error(fe3_error::kNodeKind);
        // A section is checked before its extents are computed (a zero
        // stride divides); with a substring, once the substring is lowered.
        const bool vector_section = (d->flags_b & sema::kDsbVector) != 0;
        if (section && (subscript_checks_on() || (section_read && !vector_section)) && !prechecked(d) &&
            !inside_open_region()) {
            if (vector_section) {
                // Its subscripts and vectors that lowering again would
                // change: evaluated once first, for the check and the
                // reference both.
                hold_vector_section_subscripts(d);
                list = static_cast<const sema::Dsu*>(d->subscripts);
                check_vector_section(d);
            } else {
                list = held_subscripts(list);
                section_check = checked_section(list, v);
                if (!d->substring) emit_section_value_check(v, section_check, section_read);
            }
        }
        lower_subscript_list(sum, list, v, request);
    }
    SubstringParts sub;
    if (d->substring) {
        // Inside the region the vector subscripts opened, a substring's
        // scalar bounds and length known at run time only are computed
        // once, before the region (a temporary of the elements is sized by
        // that length, which a call after the region may pass on: it is
        // kept in a variable). Not where the region's code may stand
        // inside a loop of the statement's own (FORALL, implied DOs of
        // array constructors), whose index the bounds may read.
        const auto* range = static_cast<const sema::Dsg*>(d->substring);
        std::int64_t known = 0;
        const bool run_time_length = constant_substring_length(range, v->type == t::kNchar ? 2 : 1, &known) != 1;
        Gen* substring_from = vectors && run_time_length && !s.forall_nest_current && s.constructor_depth == 0 &&
                                      inside_open_region()
                                  ? s.insertion_point
                                  : nullptr;
        lower_substring(sub, range, v);
        if (substring_from) {
            materialize_operand(&sub.length, 0);
            splice_region_code(substring_from, 1);
        }
    }
    if (d->substring && !section_check.section.empty() && sub.start && sub.end) {
        section_check.start = sub.start;
        section_check.end = sub.end;
        emit_section_value_check(v, section_check, section_read);
    }
    // An element whose subscripts were checked before the region opened,
    // with no read to check, is not checked again.
    const bool checked_before = checked_from && prechecked(d) && !undefined_checks_on();
    CheckedReference checked;
    if (reference_values_kept() && !section && !checked_before) {
        if (d->subscripts) checked.subscripts = sum.values;
        checked.start = sub.start;
        checked.end = sub.end;
        emit_reference_check(v, checked, read);
    }
    std::int32_t offset = sum.offset + sub.offset;
    Record* index = sum.index;
    if (sub.variable_offset) index = index ? emit_index_op(opc::kAdd, index, sub.variable_offset) : sub.variable_offset;
    // Operand code.
    if (!vectors) {
        holder = entity_base_holder(v);
        // An element read through a descriptor: its value too.
        const bool element = !section && !d->substring && d->subscripts && !checked.subscripts.empty();
        // An ALLOCATABLE section whose value check reports its allocation has none of its own.
        if (read && !(section && allocation_reported(v)))
            emit_storage_check(v, holder, element ? &checked : nullptr, nullptr, d->subscripts != nullptr);
    }
    if (checked_from) splice_region_code(checked_from, 1);
    std::uint8_t code = sum.correction ? il::kind::kExd : il::kind::kAxd;
    bool matched = false;
    if (holder) {
        if (pointer) code = il::kind::kBxd;
        else if (entity_flags_match(v)) code = il::kind::kBxd, matched = true;
        else code = il::kind::kExd;
    } else if (dummy) {
        code = il::kind::kBxd;
    }
    if (sum.correction && !holder) lowering_error(fe3_error::kNotBuilt);
    il::Lgs* l = nullptr;
    make_operand(&l, code, v);
    l->displacement = offset;
    l->first = index;
    if (code != il::kind::kAxd && holder) {
        l->second = sum.correction ? emit_index_op(opc::kSub, holder, sum.correction) : holder;
    }
    if (matched) l->flags |= operand_flag::kMatched;
    if (pointer) l->flags |= operand_flag::kPointerLike;
    if (section && !vectors && !d->substring && covers_array(static_cast<const sema::Dsu*>(d->subscripts), v))
        l->flags |= il::lgs_flag::kWholeSection;
    // The subscripts' linear forms for the dependence analysis (not for a
    // reference through an address).
    if (auto* forms = static_cast<Record*>(const_cast<void*>(d->word));
        code != il::kind::kBxd && forms && forms->kind == il::kind::kSst)
        il::attach_subscript_forms(l, static_cast<il::Sst*>(forms));
    if (is_character(v->type)) {
        if (sub.length) {
            l->flags |= operand_flag::kHasLength;
            l->fourth.operand = sub.length;
        }
        if (index || v->alignment == 0) l->alignment = v->type == t::kNchar ? 2 : 1;
        else if (offset % v->alignment != 0) l->alignment = 1;
    }
    if (il::is_complex_type(v->type)) {
        l->type = static_cast<std::uint8_t>(v->type - 3);
        l->flags |= operand_flag::kAggregate;
        l->third = s.complex_real_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_real_part)) : nullptr;
        il::Lgs* imaginary = copy_operand(l);
        imaginary->displacement += complex_half(v->type);
        imaginary->third = s.complex_imag_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_imag_part)) : nullptr;
        return new_complex_pair(v->type, nullptr, l, imaginary);
    }
    return l;
}

}  // namespace rzq::lower
