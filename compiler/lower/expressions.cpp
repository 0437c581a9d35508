// Expression lowering dispatch: the operand through which IL refers to an
// analysed primary.
#include <cstring>

#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "lower/undefined_checks.h"
#include "lower/array_constructors.h"
#include "lower/structure_constructors.h"
#include "lower/allocation.h"
#include "rzv/storage_request.h"
#include "lower/call_services.h"
#include "lower/character_operands.h"
#include "lower/components.h"
#include "lower/constant_objects.h"
#include "lower/designators.h"
#include "lower/operators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/reference_checks.h"
#include "driver/base/diagnostics.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kNamedConstant = 0x1;        // second flag word
constexpr std::uint32_t kPointer = 0x1000000;        // second flag word
constexpr std::uint32_t kAllocatable = 0x40;         // second flag word
constexpr std::uint32_t kComponentVariable = 0x4000000;
constexpr std::uint32_t kSizedByHolder = 0x2000;     // first flag word

bool is_character(int t) { return t == il::type::kChar || t == il::type::kNchar; }


// Half the storage of a COMPLEX type: the offset of its imaginary part.
std::int32_t complex_half(int type) {
    switch (type) {
        case il::type::kC8: return 4;
        case il::type::kC16: return 8;
        default: return 16;
    }
}

Qualifier* part_qualifier(Record* shared) { return static_cast<Qualifier*>(shared); }

// A stride or extent of a whole array: a constant, or a variable set at entry.
Record* settled_entry(const void* entry) {
    auto* r = static_cast<Record*>(const_cast<void*>(entry));
    if (!r || (r->kind != il::kind::kCnt && r->kind != il::kind::kVar)) lowering_error(fe3_error::kNotBuilt);
    return r;
}

Record* lower_entity(Var* v, LoweringRequest* request, std::uint8_t* is_array, int mode) {
    LoweringState& s = lowering_state();
    Record* holder = entity_base_holder(v);
    if (mode == 3) {
        if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
        return holder;
    }
    const bool read = s.check_mode && reads_value(mode, v);
    if (read && !is_array_entity(v)) emit_undefined_value_check(v);
    // Every element of a whole array that the statement reads.
    if (takes_array_read(v)) emit_array_value_check(v);
    if (((v->flags2 & kNamedConstant) && (is_array_entity(v) || v->type == il::type::kStruct)) ||
        front::is_array_object(v)) {
        // A whole named-constant array or structure, or a constant object, is read from its static copy.
        Record* copy = stored_constant_array(v);
        if (copy == v) lowering_error(fe3_error::kNotBuilt);
        v = static_cast<Var*>(copy);
        holder = entity_base_holder(v);
    } else if (v->flags2 & kNamedConstant) {
        const scan::Attributes* a = scan::attributes_of(v);
        const auto* value = a && a->value ? static_cast<const Record*>(a->value->value) : nullptr;
        if (!value || value->kind != il::kind::kCnt) lowering_error(fe3_error::kNodeKind);
        return lower_constant_operand(const_cast<Cnt*>(static_cast<const Cnt*>(value)), v->type);
    }
    if (read) {
        // A scalar read through a POINTER: its value too.
        const CheckedReference scalar;
        // An ALLOCATABLE array whose value check reports its allocation has none of its own.
        if (!is_array_entity(v) || !allocation_reported(v))
            emit_storage_check(v, holder, is_array_entity(v) ? nullptr : &scalar);
    }
    if (mode == 1 && v == s.assignment_target) s.rhs_overlaps_target = 1;
    bool pointer_like = (v->flags2 & kPointer) != 0;
    std::uint8_t code = il::kind::kAxd;
    bool matched = false;
    if (holder) {
        if (pointer_like) code = il::kind::kBxd;
        else if (entity_flags_match(v)) code = il::kind::kBxd, matched = true;
        else code = il::kind::kExd;
    }
    auto make = [&](std::uint8_t kind) {
        il::Lgs* l = nullptr;
        make_operand(&l, kind, v);
        if (kind != il::kind::kAxd && holder) {
            l->second = holder;
        }
        if (matched) l->flags |= operand_flag::kMatched;
        if (pointer_like) l->flags |= operand_flag::kPointerLike;
        return l;
    };
    const bool array = is_array_entity(v);
    if (array) {
        if (is_array) *is_array = 1;
        describe_whole_array(v, request);
    }
    if (il::is_complex_type(v->type)) {
        il::Lgs* real = make(code);
        if (array) real->flags |= operand_flag::kWholeArray;
        real->type = static_cast<std::uint8_t>(v->type - 3);
        real->displacement = 0;
        real->flags |= operand_flag::kAggregate;
        real->third = s.complex_real_part ? copy_qualifier(part_qualifier(s.complex_real_part)) : nullptr;
        il::Lgs* imaginary = copy_operand(real);
        imaginary->displacement += complex_half(v->type);
        imaginary->third = s.complex_imag_part ? copy_qualifier(part_qualifier(s.complex_imag_part)) : nullptr;
        return new_complex_pair(v->type, v, real, imaginary);
    }
    if (is_character(v->type) || v->type == il::type::kStruct) {
        if (v->type == il::type::kNchar && request) request->flags |= request_flag::kNational;
        il::Lgs* l = make(code);
        if (v->type == il::type::kStruct) l->flags |= operand_flag::kAggregate;
        if (array) l->flags |= operand_flag::kWholeArray;
        return l;
    }
    if (holder || array) {
        il::Lgs* l = make(code);
        if (array) l->flags |= operand_flag::kWholeArray;
        return l;
    }
    if ((v->flags2 & kComponentVariable) && (v->flags1 & kSizedByHolder)) {
        il::Lgs* l = nullptr;
        make_operand(&l, il::kind::kAxd, static_cast<Record*>(v->attributes));
        l->type = v->type;
        l->displacement = v->offset;
        l->alignment = v->alignment;
        l->flags |= operand_flag::kAggregate;
        auto* q = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
        q->object = v;
        l->third = q;
        return l;
    }
    return v;
}

// The extent of a dimension of constant bounds (a component's array
// specification has no extent list).
Record* constant_extent(const decl::ArraySpec* spec, std::uint32_t d) {
    Record* lower = lower_bound_of(spec, static_cast<int>(d));
    Record* upper = upper_bound_of(spec, static_cast<int>(d));
    if (!lower || !upper || lower->kind != il::kind::kCnt || upper->kind != il::kind::kCnt)
        lowering_error(fe3_error::kNotBuilt);
    std::int64_t n = front::integer_value(static_cast<Cnt*>(upper)) - front::integer_value(static_cast<Cnt*>(lower)) + 1;
    return address_constant(n);
}

}  // namespace

bool is_array_entity(const Var* v) { return (v->shape_flags & scan::kShapeArray) || (v->flags1 & kVar1StaticArrayCopy); }

// A POINTER or ALLOCATABLE array's shape and multipliers: its descriptor's words.
void describe_from_descriptor(Var* descriptor, std::uint32_t rank, LoweringRequest* request,
                              const Var* checked_entity) {
    namespace rs = rzv::storage;
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = front::Szd{};
    shape->kind = il::kind::kSzd;
    shape->rank = static_cast<std::uint16_t>(rank);
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = front::Sfd{};
    strides->kind = il::kind::kSfd;
    strides->rank = rank;
    for (std::uint32_t k = 0; k < rank; ++k) {
        shape->extents[k] = load_descriptor_word(descriptor, rs::dimension_word(k, rs::dimension_extent));
        strides->multipliers[k] = load_descriptor_word(descriptor, rs::dimension_word(k, rs::dimension_multiplier));
    }
    request->strides = materialize_operand_list(reinterpret_cast<Record*>(strides), 16);
    if (request->rank > 0) {
        emit_shape_check(request, reinterpret_cast<Record*>(shape), checked_entity);
        return;
    }
    shape->count = load_descriptor_word(descriptor, rs::word_element_count);
    request->rank = static_cast<std::int16_t>(rank);
    request->shape = materialize_shape(reinterpret_cast<Record*>(shape), 16);
    emit_shape_check(request, request->shape, checked_entity);
}

void describe_whole_array(const Var* v, LoweringRequest* request) {
    const decl::ArraySpec* spec = specification_of(v);
    if (Var* descriptor = entity_descriptor(v); descriptor && spec && spec->rank >= 1 &&
                                                spec->rank <= static_cast<std::uint32_t>(front::kMaxRank)) {
        if (request) describe_from_descriptor(descriptor, spec->rank, request, v);
        return;
    }
    // Assumed-size, assumed-shape and deferred-shape arrays are described at entry.
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(front::kMaxRank) ||
        (spec->shape & decl::kShapeAssumedSize))
        lowering_error(fe3_error::kNotBuilt);
    if (!request) return;
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = front::Szd{};
    shape->kind = il::kind::kSzd;
    shape->rank = static_cast<std::uint16_t>(spec->rank);
    // In the entry's prologue (a result's bound reading a dummy array): the
    // extents and multipliers the prologue computes.
    bool now = false;
    for (std::uint32_t k = 0; k < spec->rank; ++k) {
        if (Record* e = entry_dimension_now(v, static_cast<int>(k), false)) {
            shape->extents[k] = e;
            now = true;
            continue;
        }
        shape->extents[k] = spec->extents ? settled_entry(spec->extents->extents[k]) : constant_extent(spec, k);
    }
    // A component's specification has no stride list: element size times
    // the earlier extents, all constants.
    front::Sfd* strides = nullptr;
    if (spec->strides) {
        strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        *strides = front::Sfd{};
        strides->kind = il::kind::kSfd;
        strides->rank = spec->rank;
        for (std::uint32_t k = 0; k < spec->rank; ++k) {
            Record* m = now ? entry_dimension_now(v, static_cast<int>(k), true) : nullptr;
            strides->multipliers[k] = m ? m : settled_entry(spec->strides->strides[k]);
        }
    } else {
        strides = build_stride_multipliers(v, shape);
    }
    request->strides = materialize_operand_list(reinterpret_cast<Record*>(strides), 16);
    if (request->rank > 0) {
        emit_shape_check(request, reinterpret_cast<Record*>(shape), v);
        return;
    }
    shape->count = !now && spec->extents && spec->extents->element_count
                       ? settled_entry(spec->extents->element_count)
                       : emit_extent_product(shape->extents, shape->rank, 1);
    request->rank = static_cast<std::int16_t>(spec->rank);
    request->shape = materialize_shape(reinterpret_cast<Record*>(shape), 16);
    emit_shape_check(request, request->shape, v);
}

Qualifier* copy_qualifier(const Qualifier* q) {
    auto* c = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
    c->flags = q->flags;
    c->object = q->object;
    return c;
}

il::Lgs* copy_operand(const il::Lgs* operand) {
    auto* c = il::new_perm_record<il::Lgs>(operand->kind);
    std::memcpy(static_cast<void*>(c), operand, sizeof(il::Lgs));
    return c;
}

Record* lower_constant_operand(Cnt* constant, int type) {
    if (il::is_complex_type(type)) {
        constant->flags |= il::cnt_flag::kMemory;
        return new_complex_pair(type, constant, const_cast<Cnt*>(constant->real_part()),
                                const_cast<Cnt*>(constant->imaginary_part()));
    }
    if (type == il::type::kChar || type == il::type::kNchar || type == il::type::kStruct) {
        il::Lgs* l = nullptr;
        make_operand(&l, il::kind::kAxd, constant);
        return l;
    }
    return constant;
}

namespace {

// A COMPLEX value with a part that is an array region's value.
bool complex_vector(const Record* v) {
    if (!v || v->kind != fe3_kind::kComplexPair) return false;
    const auto* p = static_cast<const ComplexPair*>(v);
    return (p->real && p->real->kind == il::kind::kVtd) || (p->imaginary && p->imaginary->kind == il::kind::kVtd);
}

}  // namespace

namespace {

Record* lower_expression_node(Record* node, LoweringRequest* request, std::uint8_t* is_array,
                              std::int32_t* shape_flag, int mode);

// Lowering recurses once per operand level. The front end bounds nested
// parentheses and calls, but not a chain of binary operations (a+b+c+...),
// which nests as deep as the statement is long; a deeper chain than any
// standard-conforming statement can hold stops the unit instead of the stack.
constexpr int kLoweringDepthLimit = 4000;
int g_lowering_depth = 0;

}  // namespace

Record* lower_expression(Record* node, LoweringRequest* request, std::uint8_t* is_array, std::int32_t* shape_flag,
                         int mode) {
    if (g_lowering_depth >= kLoweringDepthLimit)
        driver::report_fatal_unit_error(103, nullptr, front::current_unit());
    ++g_lowering_depth;
    Record* lowered = lower_expression_node(node, request, is_array, shape_flag, mode);
    --g_lowering_depth;
    return lowered;
}

namespace {

Record* lower_expression_node(Record* node, LoweringRequest* request, std::uint8_t* is_array,
                              std::int32_t* shape_flag, int mode) {
    if (is_array) *is_array = 0;
    if (shape_flag) *shape_flag = 0;
    if ((mode == 3 || mode == 4) && request) request->auxiliary = nullptr;
    if (!node) return nullptr;
    if (node->kind == il::kind::kCnt && node->type <= il::type::kR16) return node;
    if (node->kind == kDdyKind) {
        Record* held = held_value(node);
        if (held && held->kind == il::kind::kStd) return held;
    }
    switch (node->kind) {
        case fe3_kind::kFunctionReference: {
            Record* length = nullptr;
            node = lower_procedure_reference(node, request, is_array, &length, mode);
            break;
        }
        case sema::kDadKind:
            return lower_array_constructor(node, request, is_array);
        case sema::kDtsKind:
            return lower_structure_constructor(node);
        case 228:
            // Component designators.
            lowering_error(fe3_error::kNotBuilt);
        default:
            break;
    }
    if (!node) return nullptr;
    switch (node->kind) {
        case il::kind::kVar:
            return lower_entity(static_cast<Var*>(node), request, is_array, mode);
        case il::kind::kCnt:
            if (node->type == il::type::kNchar && request) request->flags |= request_flag::kNational;
            return lower_constant_operand(static_cast<Cnt*>(node), node->type);
        case il::kind::kStd: case il::kind::kVtd: case 169: case 230:
            return node;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            return copy_operand(static_cast<il::Lgs*>(node));
        case fe3_kind::kComplexPair: {
            auto* p = static_cast<ComplexPair*>(node);
            if (p->real && il::is_lgs_kind(p->real->kind)) p->real = copy_operand(static_cast<il::Lgs*>(p->real));
            if (p->imaginary && il::is_lgs_kind(p->imaginary->kind))
                p->imaginary = copy_operand(static_cast<il::Lgs*>(p->imaginary));
            return p;
        }
        case kDdyKind: {
            Record* v = held_value(node);
            if (!v) {
                LoweringRequest local{};
                v = lower_operator_node(reinterpret_cast<Ddy*>(node), request ? *request : local);
            }
            if (!v) lowering_error(fe3_error::kNodeKind);
            // An array concatenation: its temporary, read element by element.
            if (v->kind == kLengthItemKind) return lower_expression(v, request, is_array, shape_flag, mode);
            if (is_array && (v->kind == il::kind::kVtd || complex_vector(v))) *is_array = 1;
            return v;
        }
        case kDsbKind: {
            // A whole entity is the entity.
            auto* d = reinterpret_cast<Dsb*>(node);
            if ((d->tag & kDsbWholeEntity) && !d->subscripts && !d->substring && !d->word && d->entity)
                return lower_entity(d->entity, request, is_array, mode);
            return lower_subscripted_reference(d, request, is_array, shape_flag, mode);
        }
        case kDseKind:
            return lower_component_reference(reinterpret_cast<Dse*>(node), request, is_array, shape_flag, mode);
        case kLengthItemKind: {
            auto* item = static_cast<LengthItem*>(node);
            if (is_array && item->vector) *is_array = 1;
            // A value computed before the region: its temporary's strides.
            // A shape known only at run time is the temporary's (a CHARACTER
            // one keeps its strides to itself, as each operand reads by its own).
            if (request && item->vector && item->strides) {
                if (!is_character(item->type)) request->strides = item->strides;
                if (request->rank <= 0 && item->shape) {
                    request->rank = static_cast<std::int16_t>(reinterpret_cast<const front::Szd*>(item->shape)->rank);
                    request->shape = item->shape;
                }
            }
            if (item->type == il::type::kNchar && request) request->flags |= request_flag::kNational;
            // Each read its own operand (a function's actual may be read twice).
            if (item->value && il::is_lgs_kind(item->value->kind))
                return copy_operand(static_cast<il::Lgs*>(item->value));
            return item->value;
        }
        case il::kind::kAae:
            // Argument items belong to the procedure-reference lowering.
            lowering_error(fe3_error::kNotBuilt);
        default:
            lowering_error(fe3_error::kNodeKind);
    }
}

}  // namespace

Record* lower_reference_descriptor(Record** out_operand, int* out_type, std::uint8_t* out_array, Record* reference,
                                   LoweringRequest* request, Record** out_shape, int region_flag) {
    std::uint8_t array = 0;
    std::int32_t shape_flag = 0;
    Record* result = lower_expression(reference, request, &array, &shape_flag, 0);
    if (out_operand) *out_operand = result;
    if (out_type) *out_type = value_type_of(result);
    if (out_array) *out_array = array;
    if (out_shape) *out_shape = request ? request->shape : nullptr;
    if (array && region_flag == 1) open_array_region(request ? request->shape : nullptr);
    return result;
}

}  // namespace rzq::lower
