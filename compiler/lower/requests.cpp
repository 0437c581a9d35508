// Evaluation requests: lower_data_reference and its core lower_request_value.
#include <unordered_map>

#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/character_operands.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/elemental_character_calls.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/inline_reductions.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/allocation.h"
#include "lower/requests.h"
#include "lower/where_lowering.h"
#include "lower/entry_setup.h"
#include "lower/runtime_temporaries.h"
#include "lower/reference_checks.h"
#include "lower/undefined_checks.h"

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/data_designators.h"
#include "front/const/temporaries.h"
#include "front/sema/intrinsic_references.h"
#include "front/scan/unit_statement_items.h"

namespace rzq::lower {
namespace {

using namespace request_flag;

bool is_character(int t) { return t == il::type::kChar || t == il::type::kNchar; }
bool is_aggregate(int t) { return is_character(t) || t == il::type::kStruct; }
bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }

// An index of address size: INTEGER(2), INTEGER(4), or INTEGER(8) under 64-bit addressing.
bool index_type(int t) {
    return t == il::type::kI2 || t == il::type::kI4 || (t == il::type::kI8 && lowering_state().addr64);
}

Record* load_scalar(Record* value) {
    if (is_operand_record(value)) return emit_il_load(0, nullptr, value, nullptr);
    if (value && value->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(value);
        Record* real = is_operand_record(p->real) ? emit_il_load(0, nullptr, p->real, nullptr) : p->real;
        Record* imaginary = is_operand_record(p->imaginary) ? emit_il_load(0, nullptr, p->imaginary, nullptr) : p->imaginary;
        return new_complex_pair(p->type, p->source, real, imaginary);
    }
    return value;
}

bool is_vector_value(const Record* r) {
    if (!r) return false;
    if (r->kind == il::kind::kVtd || r->kind == il::kind::kVct) return true;
    if (r->kind == fe3_kind::kComplexPair) {
        const Record* real = static_cast<const ComplexPair*>(r)->real;
        return real && (real->kind == il::kind::kVtd || real->kind == il::kind::kVct);
    }
    return false;
}

// An operand in storage, or a pair of them.
bool is_stored_value(const Record* r) {
    if (is_operand_record(r)) return true;
    if (r && r->kind == fe3_kind::kComplexPair) {
        const auto* p = static_cast<const ComplexPair*>(r);
        return is_operand_record(p->real) || is_operand_record(p->imaginary);
    }
    return false;
}

// VLOAD of an array value with the strides; a pair part by part.
Record* load_vector(Record* value, Record* strides) {
    if (is_operand_record(value)) return emit_il_load(1, nullptr, value, strides);
    if (value && value->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(value);
        Record* real = is_operand_record(p->real) ? emit_il_load(1, nullptr, p->real, strides) : p->real;
        Record* imaginary =
            is_operand_record(p->imaginary) ? emit_il_load(1, nullptr, p->imaginary, strides) : p->imaginary;
        return new_complex_pair(p->type, p->source, real, imaginary);
    }
    return value;
}

// The request's shape: a copy of the shape source's extents. A shape with
// extents known only at run time is taken from the first array met.
void copy_request_shape(LoweringRequest& r, const sema::Dys* shape) {
    if (shape->rank < 1 || shape->rank > static_cast<std::uint32_t>(front::kMaxRank))
        lowering_error(fe3_error::kOperandForm);
    auto* copy = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *copy = front::Szd{};
    copy->kind = il::kind::kSzd;
    copy->rank = static_cast<std::uint16_t>(shape->rank);
    copy->count = static_cast<Record*>(const_cast<void*>(shape->element_count));
    bool known = copy->count != nullptr;
    for (std::uint32_t k = 0; k < shape->rank; ++k) {
        copy->extents[k] = static_cast<Record*>(const_cast<void*>(shape->extents[k]));
        known = known && copy->extents[k];
    }
    if (!known) {
        r.rank = -1;
        r.shape = nullptr;
        return;
    }
    r.rank = static_cast<std::int16_t>(shape->rank);
    r.shape = reinterpret_cast<Record*>(copy);
}

// A vector value stored into a new array temporary of the request's shape;
// answers a copy of the temporary's operand (a pair of part operands for
// COMPLEX), the store keeping its own.
Record* store_into_array_temporary(LoweringRequest& r, Record* value, ArrayTemporary* made = nullptr) {
    LoweringState& s = lowering_state();
    auto* shape = reinterpret_cast<front::Szd*>(r.shape);
    if (!shape) lowering_error(fe3_error::kOperandForm);
    int type = value_type_of(value);
    if (value->kind == fe3_kind::kComplexPair) type = static_cast<ComplexPair*>(value)->type;
    const il::Ted* record = get_type_record(type, nullptr, 4);
    if (r.flags & kDoubleElement) lowering_error(fe3_error::kNotBuilt);
    ArrayTemporary temporary = make_array_temporary(nullptr, shape->rank, record, shape, nullptr, 0);
    if (made) *made = temporary;
    Record* strides = reinterpret_cast<Record*>(temporary.strides);
    il::Lgs* operand = array_temporary_operand(temporary);
    r.strides = strides;
    if (value->kind != fe3_kind::kComplexPair) {
        emit_il_store(1, operand, value, strides);
        return copy_operand(operand);
    }
    // Two parts: the real part, and the imaginary part half an element on.
    auto* p = static_cast<ComplexPair*>(value);
    operand->type = static_cast<std::uint8_t>(type - 3);
    operand->flags |= operand_flag::kAggregate;
    il::Lgs* real = copy_operand(operand);
    real->third = s.complex_real_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_real_part)) : nullptr;
    il::Lgs* imaginary = copy_operand(operand);
    imaginary->displacement += element_size_of(temporary.variable) / 2;
    imaginary->third = s.complex_imag_part ? copy_qualifier(static_cast<Qualifier*>(s.complex_imag_part)) : nullptr;
    emit_il_store(1, real, p->real, strides);
    emit_il_store(1, imaginary, p->imaginary, strides);
    return new_complex_pair(type, nullptr, copy_operand(real), copy_operand(imaginary));
}

// The length of a substring of vector-subscripted CHARACTER elements,
// which the open region computed: computed again from the substring's
// bounds into a temporary before the region, when those bounds use no
// value of the region; else the length as it is. Inside FORALL and
// loops the region opens in each pass, so it is computed per pass.
Record* substring_length_before_region(const LoweringRequest& r, Record* length) {
    LoweringState& s = lowering_state();
    RegionRecord* region = current_region();
    const Record* node = r.source && r.source->kind == kLengthItemKind ? static_cast<const LengthItem*>(r.source)->source
                                                                       : r.source;
    // An array's substring, or a component chain's last part's.
    const void* substring = nullptr;
    Var* entity = nullptr;
    if (node && node->kind == kDsbKind) {
        substring = reinterpret_cast<const Dsb*>(node)->substring;
        entity = reinterpret_cast<const Dsb*>(node)->entity;
    } else if (node && node->kind == kDseKind) {
        const auto* last = reinterpret_cast<const Dse*>(node);
        while (last->next) last = last->next;
        substring = last->substring;
        entity = last->component;
    }
    if (length->kind == il::kind::kCnt || !region || !region->open || !substring || !entity ||
        !s.insertion_point || !defined_in_region(region, s.insertion_point, {length}))
        return length;
    Gen* const mark = s.insertion_point;
    SubstringParts parts;
    lower_substring(parts, static_cast<const sema::Dsg*>(substring), entity);
    if (!parts.length) return length;
    Var* kept = new_address_temporary();
    emit_il_move(0, kept, parts.length);
    // The bounds' code may read nothing the region defines.
    std::vector<Record*> read;
    for (Record* x = mark->link; x && x->kind == il::kind::kGen; x = x->link) {
        auto* g = static_cast<Gen*>(x);
        for (int k = 2; k <= il::operand_count(g->opcode); ++k) read.push_back(g->operand(k));
        if (g == s.insertion_point) break;
    }
    if (defined_in_region(region, mark, read) || !move_before_region(mark)) return length;
    return kept;
}

// CHARACTER or derived-type elements read through a vector subscript,
// moved in the region as blocks into a new array temporary of the
// request's shape and their length (one known at run time sized at the
// region's start); answers a copy of the temporary's operand.
Record* store_block_into_temporary(LoweringRequest& r, Record* value) {
    auto* shape = reinterpret_cast<front::Szd*>(r.shape);
    auto* v = is_operand_record(value) ? static_cast<il::Lgs*>(value) : nullptr;
    const il::Ted* element = nullptr;
    Record* length = nullptr;
    std::uint32_t marks = operand_flag::kHasLength;
    if (v && v->type == il::type::kChar && (v->flags & operand_flag::kHasLength) && v->fourth.operand) {
        length = substring_length_before_region(r, v->fourth.operand);
        element = get_type_record(il::type::kChar, length, 1);
    } else if (v && v->type == il::type::kStruct) {
        const auto* d = static_cast<const sema::Dco*>(r.shape_source);
        const auto* type = d ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr;
        if (type && type->type && type->type->size_bytes > 0) {
            element = type->type;
            length = address_constant(type->type->size_bytes);
            marks |= operand_flag::kAggregate;
            v->flags |= marks;
            v->fourth.operand = length;
        }
    }
    if (!shape || !element) lowering_error(fe3_error::kNotBuilt);
    ArrayTemporary temporary = make_array_temporary(nullptr, shape->rank, element, shape, nullptr, 0);
    il::Lgs* operand = array_temporary_operand(temporary);
    operand->flags |= marks;
    operand->fourth.operand = length;
    Record* source_strides = r.strides;
    r.strides = reinterpret_cast<Record*>(temporary.strides);
    emit_il_cmove(1, operand, value, r.strides, source_strides);
    return copy_operand(operand);
}

// An element value stored into an array target: a vector value of the
// target's type directly (part by part for COMPLEX), any other converted.
Record* store_array_value(Record* value, int target_type, Record* target, Record* strides) {
    auto* pair = value && value->kind == fe3_kind::kComplexPair ? static_cast<ComplexPair*>(value) : nullptr;
    int type = pair ? pair->type : value_type_of(value);
    if (type != target_type) return convert_operand(value, target_type, 0, 1, nullptr, target, strides);
    auto vector_of = [](Record* v) {
        return v && (v->kind == il::kind::kVtd || v->kind == il::kind::kVct) ? v : emit_il_move(1, nullptr, v);
    };
    if (!pair) {
        if (!is_operand_record(target)) return emit_il_move(1, target, vector_of(value));
        return emit_il_store(1, target, vector_of(value), strides);
    }
    if (!target || target->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    auto* parts = static_cast<ComplexPair*>(target);
    emit_il_store(1, parts->real, vector_of(pair->real), strides);
    return emit_il_store(1, parts->imaginary, vector_of(pair->imaginary), strides);
}

// A CHARACTER value copied into a CHARACTER target.
Record* item_strides(const Record* field) {
    return field && field->kind == kLengthItemKind ? static_cast<const LengthItem*>(field)->strides : nullptr;
}

// The source may overlap the target: it is copied before it is stored.
bool source_copied_first() {
    const LoweringState& s = lowering_state();
    return s.rhs_overlap_deep && !s.rhs_trivial && s.constructor_depth == 0;
}

// An array constructor in the expression, in its operations or among a
// reference's arguments: it is lowered before any region opens.
bool holds_array_constructor(const Record* node, int depth) {
    if (!node || depth > 64) return false;
    if (node->kind == sema::kDadKind) return true;
    if (node->kind == kDdyKind && !held_value(node)) {
        const auto* d = reinterpret_cast<const Ddy*>(node);
        return holds_array_constructor(static_cast<const Record*>(d->left), depth + 1) ||
               holds_array_constructor(static_cast<const Record*>(d->right), depth + 1);
    }
    if (node->kind == scan::kProcedureReferenceKind) {
        const auto& f = *reinterpret_cast<const scan::ProcedureReference*>(node);
        for (const scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next)
            if (holds_array_constructor(static_cast<const Record*>(a->value), depth + 1)) return true;
    }
    return false;
}

// An array source copied into an array temporary of the given length;
// the region moves onto the temporary, whose strides the source then has.
il::Lgs* copy_character_array(LoweringRequest& r, il::Lgs* v, int type_code, Record* length, Record*& source_strides) {
    il::Ted* type = get_type_record(type_code, length, type_code == il::type::kNchar ? 2 : 1);
    auto* shape = reinterpret_cast<front::Szd*>(r.shape);
    ArrayTemporary temporary = make_array_temporary(nullptr, shape->rank, type, shape, nullptr, 0);
    il::Lgs* copy = array_temporary_operand(temporary);
    // A scalar source opened none.
    open_array_region(r.shape);
    emit_il_cmove(1, copy, v, reinterpret_cast<Record*>(temporary.strides), source_strides);
    close_array_region(0);
    open_array_region(reinterpret_cast<Record*>(temporary.shape));
    source_strides = reinterpret_cast<Record*>(temporary.strides);
    copy->flags |= operand_flag::kHasLength;
    copy->fourth.operand = length;
    return copy_operand(copy);
}

// A scalar source copied into a temporary of the given length (storage
// allocated for the statement when it is known only at run time); answers
// a copy of the temporary's operand.
il::Lgs* copy_character_scalar(il::Lgs* v, int type_code, Record* length) {
    il::Lgs* copy = nullptr;
    if (length->kind == il::kind::kCnt) {
        Var* temporary = nullptr;
        front::make_temporary(&temporary, type_code, 0, 1, static_cast<Cnt*>(length), front::kVarRecordSize, 0);
        make_operand(&copy, il::kind::kAxd, temporary);
    } else {
        il::Ted* type = get_type_record(type_code, length, type_code == il::type::kNchar ? 2 : 1);
        Record* address = nullptr;
        Var* temporary = make_allocated_temporary(type, 0, &address);
        make_operand(&copy, il::kind::kExd, temporary);
        copy->second = address;
    }
    emit_il_cmove(0, copy, v, nullptr, nullptr);
    copy->flags |= operand_flag::kHasLength;
    copy->fourth.operand = length;
    // The copy's own reference to the temporary reads it.
    return copy_operand(copy);
}

// later: the target (one with vector subscripts) is lowered here, after the
// source is copied, so that its subscripts are read in the region that stores.
Record* store_character(LoweringRequest& r, Record* value, bool array_value, bool later = false) {
    LoweringState& s = lowering_state();
    // A source without its own item (an array constructor's temporary)
    // left its strides in the request.
    Record* source_strides = nullptr;
    if (array_value) source_strides = item_strides(r.source) ? item_strides(r.source) : r.strides;
    if (later) {
        // Into a temporary of the source's own length.
        auto* v = is_operand_record(value) ? static_cast<il::Lgs*>(value) : nullptr;
        if (!v || !(v->flags & operand_flag::kHasLength) || !v->fourth.operand || s.managed_target ||
            (array_value && !r.shape))
            lowering_error(fe3_error::kNotBuilt);
        // A scalar is evaluated once, then stored into every element the
        // target's region selects (its shape may be known only there).
        value = array_value ? copy_character_array(r, v, v->type, v->fourth.operand, source_strides)
                            : copy_character_scalar(v, v->type, v->fourth.operand);
        prepare_request_operand(&r.target, r, 0, nullptr);
    }
    Record* target = nullptr;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, nullptr, &array, r.target, &r, nullptr, r.rank != 0 ? 1 : 0);
    if (!is_operand_record(target) || !is_operand_record(value)) lowering_error(fe3_error::kNotBuilt);
    if (array_value && !array) lowering_error(fe3_error::kOperandForm);
    auto* t = static_cast<il::Lgs*>(target);
    auto* v = static_cast<il::Lgs*>(value);
    Record* target_strides = array ? item_strides(r.target) : nullptr;
    if (array && !target_strides) lowering_error(fe3_error::kOperandForm);
    Record* target_length = (t->flags & operand_flag::kHasLength) ? t->fourth.operand : nullptr;
    Record* source_length = (v->flags & operand_flag::kHasLength) ? v->fourth.operand : nullptr;
    if (t->type != il::type::kNchar && v->type != il::type::kNchar && v->link && v->link->kind == il::kind::kCnt &&
        v->displacement == 0 && !v->first && target_length && source_length && target_length->kind == il::kind::kCnt &&
        source_length->kind == il::kind::kCnt) {
        std::int64_t n = front::integer_value(static_cast<Cnt*>(target_length));
        if (n >= 1 && n <= 254) {
            // Made in the constant lists, so that the storage layout places it.
            Cnt* fitted = front::convert_constant(static_cast<Cnt*>(v->link), il::type::kChar,
                                                  static_cast<std::uint32_t>(n),
                                                  driver::ctx().areas[front::kGeneralArea], nullptr, 0);
            if (fitted) {
                il::Lgs* l = nullptr;
                make_operand(&l, il::kind::kAxd, fitted);
                v = l;
            }
        }
    }
    const int vector = array ? 1 : 0;
    if (!later && source_copied_first() && (array || s.language_level == '9' || s.char_overlap_check == 1)) {
        // A target addressed through vector subscripts was lowered in the
        // region that the copy would close.
        if (indexed_by_vector(t)) lowering_error(fe3_error::kNotBuilt);
        // The source is copied into a temporary of the target's length first.
        if (!target_length || s.managed_target) lowering_error(fe3_error::kNotBuilt);
        if (array) {
            v = copy_character_array(r, v, t->type, target_length, source_strides);
        } else {
            v = copy_character_scalar(v, t->type, target_length);
        }
    }
    emit_il_cmove(vector, t, v, target_strides, source_strides);
    if (array) close_array_region(1);
    return t;
}

// The entity a structure reference names: a variable, an array element's
// array, or a component chain's last part.
const Var* structure_entity(const void* node) {
    const auto* r = static_cast<const Record*>(node);
    if (!r) return nullptr;
    if (r->kind == il::kind::kVar) return static_cast<const Var*>(r);
    if (r->kind == kDsbKind) return static_cast<const Dsb*>(node)->entity;
    if (r->kind == kDseKind) {
        const auto* c = static_cast<const Dse*>(node);
        while (c->next) c = c->next;
        return c->component;
    }
    return nullptr;
}

void give_block_length(Record* operand, Record* bytes) {
    auto* l = static_cast<il::Lgs*>(operand);
    l->flags |= operand_flag::kHasLength;
    l->fourth.operand = bytes;
}

// An array assignment of structures that own storage whose target or
// value is no whole array (or a scalar broadcast): the value's elements
// are copied into a temporary of the shape and given storage of their own
// there; the target's elements are copied into another to release what
// they own; then the temporary's elements become the target's. A value
// that reads the target is thus read before any of its storage goes. A
// target with vector subscripts (target null) reads them in each region
// that addresses it: it is lowered there, once on a copy. Under a WHERE
// mask every region is masked, and the walks pass over the elements whose
// mask element is false.
Record* store_owning_elements(LoweringRequest& r, const Var* entity, Record* target, Record* target_strides,
                              Record* value, Record* source_strides, Record* bytes) {
    LoweringState& s = lowering_state();
    auto* shape = reinterpret_cast<front::Szd*>(r.shape);
    if (!shape || (target && !target_strides)) lowering_error(fe3_error::kOperandForm);
    // Within another's region the element code between the regions would not run per element.
    const ArrayTemporary* mask = published_mask();
    if ((s.where_mask && !mask) || s.request_depth > 1) lowering_error(fe3_error::kNotBuilt);
    auto element_copy = [&](Record* to, Record* to_strides, Record* from, Record* from_strides, int mode) {
        for (Record* o : {to, from}) give_block_length(o, bytes);
        emit_il_cmove(1, to, from, to_strides, from_strides);
        close_array_region(mode);
    };
    auto snapshot = [&](Record* from, Record* from_strides) {
        ArrayTemporary temporary = make_array_temporary(nullptr, shape->rank, entity->descriptor, shape, nullptr, 0);
        il::Lgs* copy = array_temporary_operand(temporary);
        element_copy(copy, reinterpret_cast<Record*>(temporary.strides), from, from_strides, 0);
        return std::pair{copy, temporary};
    };
    // The target's operand and strides in the region just opened.
    auto target_in_region = [&](bool copy) -> std::pair<Record*, Record*> {
        if (target) return {copy ? copy_operand(static_cast<il::Lgs*>(target)) : target, target_strides};
        Record* node = copy ? fe3_copy_expression(r.target) : r.target;
        Record* operand = nullptr;
        std::uint8_t array = 0;
        lower_reference_descriptor(&operand, nullptr, &array, node, &r, nullptr, 1);
        Record* strides = item_strides(node) ? item_strides(node) : r.strides;
        if (!is_operand_record(operand) || !array || !strides) lowering_error(fe3_error::kOperandForm);
        return {operand, strides};
    };
    if (!current_region() || !current_region()->open) open_array_region(r.shape);
    auto [values, value_temporary] = snapshot(value, source_strides);
    Record* count = emit_extent_product(shape->extents, shape->rank, 1);
    Record* flags = mask ? operand_address(array_temporary_operand(*mask)) : nullptr;
    Record* values_address = operand_address(values);
    copy_allocatable_components(entity, values_address, values_address, count, flags);
    open_array_region(r.shape);
    auto [old_target, old_strides] = target_in_region(true);
    auto [olds, old_temporary] = snapshot(old_target, old_strides);
    release_allocatable_components(entity, operand_address(olds), count, flags);
    open_array_region(r.shape);
    auto [new_target, new_strides] = target_in_region(false);
    element_copy(new_target, new_strides, copy_operand(values), reinterpret_cast<Record*>(value_temporary.strides),
                 1);
    s.rhs_overlaps_target = 0;
    return new_target;
}


// Both operands on equivalenced storage: they may overlap in part, and a
// block copy would read what it has already written.
bool equivalenced_operands(const Record* target, const Record* value) {
    for (const Record* o : {target, value}) {
        const Record* base = il::is_lgs_kind(o->kind) ? static_cast<const il::Lgs*>(o)->link : nullptr;
        if (!base || base->kind != il::kind::kVar || !(static_cast<const Var*>(base)->flags2 & scan::kVar2Equivalenced))
            return false;
    }
    return true;
}

// A scalar structure value copied into a temporary of its own.
Record* copied_structure(Record* value, il::Ted* type, Record* bytes) {
    Var* t = nullptr;
    front::make_temporary(&t, il::type::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
    t->descriptor = type;
    if (type->alignment) t->alignment = static_cast<std::uint8_t>(type->alignment);
    il::Lgs* copy = nullptr;
    make_operand(&copy, il::kind::kAxd, t);
    copy->type = il::type::kStruct;
    give_block_length(copy, bytes);
    emit_il_cmove(0, copy, value, nullptr, nullptr);
    return copy_operand(copy);
}

// A derived-type value copied into its target as one block of the type's
// laid-out size, a type with allocatable components deep. An array target
// takes one block per element (an overlapping array source through a
// temporary first); the managed target needs services not built yet.
Record* store_structure(LoweringRequest& r, Record* value, bool array_value) {
    LoweringState& s = lowering_state();
    const Var* entity = structure_entity(r.target);
    const auto* a = entity ? scan::attributes_of(entity) : nullptr;
    const auto* type = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    if (s.managed_target || !type || !entity->descriptor || !scan::has_laid_out_size(*type))
        lowering_error(fe3_error::kNotBuilt);
    // The source's strides, before the target's replace them in the request.
    Record* source_strides = nullptr;
    if (array_value) source_strides = item_strides(r.source) ? item_strides(r.source) : r.strides;
    Record* bytes = integer_constant(s.address_type, entity->descriptor->size_bytes);
    const bool owning = type->type_flags & scan::kTypeFlagAllocatableComponent;
    if (owning && r.rank != 0 && is_vector_subscripted(r.target)) {
        if (!is_operand_record(value) || (array_value && !source_strides)) lowering_error(fe3_error::kOperandForm);
        return store_owning_elements(r, entity, nullptr, nullptr, value, source_strides, bytes);
    }
    Record* target = nullptr;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, nullptr, &array, r.target, &r, nullptr, r.rank != 0 ? 1 : 0);
    if (!is_operand_record(target) || !is_operand_record(value)) lowering_error(fe3_error::kNotBuilt);
    if (array_value && (!array || !source_strides)) lowering_error(fe3_error::kOperandForm);
    if (!array) {
        if (owning) return assign_owning_structure(entity, target, value, bytes);
        if (copy_small_structure_by_components(0, target, value, type)) return target;
        for (Record* o : {target, value}) give_block_length(o, bytes);
        if (equivalenced_operands(target, value)) value = copied_structure(value, entity->descriptor, bytes);
        emit_il_cmove(0, target, value, nullptr, nullptr);
        return target;
    }
    if (owning) {
        // Whole arrays element by element, their components copied deep;
        // a component across an array of structures (`w%b`) is whole but
        // its elements lie apart, and goes element by element below, as do
        // assumed-shape and pointer arrays, which may be strided.
        auto whole = [](Record* o, const void* node) {
            const auto* n = static_cast<const Record*>(node);
            return is_operand_record(o) && (static_cast<il::Lgs*>(o)->flags & operand_flag::kWholeArray) && n &&
                   (n->kind != kDseKind || is_whole_component_array(n)) &&
                   !possibly_strided_array(structure_entity(n));
        };
        auto* shape = reinterpret_cast<front::Szd*>(r.shape);
        const bool open = current_region() && current_region()->open;
        if (array_value && whole(target, r.target) && whole(value, r.source) && shape &&
            (!open || drop_empty_region())) {
            Record* count = emit_extent_product(shape->extents, shape->rank, 1);
            return assign_owning_structures(entity, target, value, count, bytes);
        }
    }
    Record* target_strides = item_strides(r.target) ? item_strides(r.target) : r.strides;
    if (owning) return store_owning_elements(r, entity, target, target_strides, value, source_strides, bytes);
    if (!target_strides || !r.shape) lowering_error(fe3_error::kOperandForm);
    for (Record* o : {target, value}) give_block_length(o, bytes);
    if (!current_region() || !current_region()->open) open_array_region(r.shape);
    if (array_value && s.rhs_overlaps_target && !s.rhs_trivial && s.constructor_depth == 0) {
        // The source elements are copied into a temporary of the shape first.
        auto* shape = reinterpret_cast<front::Szd*>(r.shape);
        ArrayTemporary temporary = make_array_temporary(nullptr, shape->rank, entity->descriptor, shape, nullptr, 0);
        il::Lgs* copy = array_temporary_operand(temporary);
        give_block_length(copy, bytes);
        emit_il_cmove(1, copy, value, reinterpret_cast<Record*>(temporary.strides), source_strides);
        close_array_region(0);
        open_array_region(reinterpret_cast<Record*>(temporary.shape));
        value = copy_operand(copy);
        source_strides = reinterpret_cast<Record*>(temporary.strides);
        s.rhs_overlaps_target = 0;
    }
    emit_il_cmove(1, target, value, target_strides, source_strides);
    close_array_region(1);
    return target;
}

}  // namespace

bool scalar_component(const Var* c) {
    if ((c->shape_flags & scan::kShapeArray) || c->array_descriptor) return false;
    const int t = c->type;
    return (t >= il::type::kI1 && t <= il::type::kR8) || t == il::type::kL1 || t == il::type::kL4 ||
           t == il::type::kL2 || t == il::type::kL8;
}

namespace {

constexpr std::int64_t kSmallStructureBytes = 128;

// A variable of the type, an element of an array of it or a component of
// the type in one, as a storage operand. An equivalenced one may overlap
// the other operand in part.
const Var* plain_structure(const Record* operand, const il::Ted* type) {
    if (!operand || !il::is_lgs_kind(operand->kind)) return nullptr;
    const auto* l = static_cast<const il::Lgs*>(operand);
    if (!l->link || l->link->kind != il::kind::kVar) return nullptr;
    const auto* v = static_cast<const Var*>(l->link);
    if (v->type != il::type::kStruct || (v->flags2 & scan::kVar2Equivalenced)) return nullptr;
    // A component's type is that of the last component named.
    const Record* object = v;
    for (const Record* q = l->third; q && q->kind == fe3_kind::kQualifier; q = q->link)
        object = static_cast<const Qualifier*>(q)->object;
    if (!object || object->kind != il::kind::kVar) return nullptr;
    const auto* o = static_cast<const Var*>(object);
    return o->type == il::type::kStruct && o->descriptor == type ? v : nullptr;
}

// An element's pending index values kept in temporaries, so that every
// component's operand reads them once computed.
void keep_index_values(Record* operand) {
    auto* l = static_cast<il::Lgs*>(operand);
    for (Record** index : {&l->first, &l->second})
        if (*index && (*index)->kind == il::kind::kStd) *index = emit_il_move(0, new_address_temporary(), *index);
}

}  // namespace

int copy_small_structure_by_components(int mode, Record* target, Record* source, const scan::DerivedTypeDef* type) {
    LoweringState& s = lowering_state();
    if (s.check_mode || mode == 1 || s.managed_target || !type || !type->type) return 0;
    const std::int64_t size = type->type->size_bytes;
    if (size <= 0 || size >= kSmallStructureBytes || (type->type_flags & scan::kTypeFlagAllocatableComponent) ||
        !plain_structure(target, type->type) || !plain_structure(source, type->type))
        return 0;
    // Every component a VAR of constant size that is neither POINTER nor
    // ALLOCATABLE (a union's markers keep the block).
    for (const Record* r = type->first_component; r; r = r->link) {
        if (r->kind != il::kind::kVar) return 0;
        const auto* c = static_cast<const Var*>(r);
        std::int64_t bytes = 0;
        if ((c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) || !front::constant_storage_length(c, bytes) ||
            bytes <= 0)
            return 0;
    }
    keep_index_values(target);
    keep_index_values(source);
    for (Record* r = type->first_component; r; r = r->link) {
        auto* c = static_cast<Var*>(r);
        il::Lgs* to = subobject_operand(target, c);
        il::Lgs* from = subobject_operand(source, c);
        // The parts carry no whole-object flag or length of the whole.
        for (il::Lgs* o : {to, from}) {
            o->flags &= static_cast<std::uint16_t>(~(operand_flag::kWholeArray | operand_flag::kHasLength));
            o->fourth.operand = nullptr;
        }
        if (scalar_component(c)) {
            emit_il_store(0, to, emit_il_load(0, nullptr, from, nullptr), nullptr);
        } else {
            std::int64_t bytes = 0;
            front::constant_storage_length(c, bytes);
            Record* length = integer_constant(s.address_type, bytes);
            for (il::Lgs* o : {to, from}) give_block_length(o, length);
            emit_il_cmove(0, to, from, nullptr, nullptr);
        }
    }
    return 1;
}

bool indexed_by_vector(const Record* r) {
    if (is_operand_record(r)) return is_vector_value(static_cast<const il::Lgs*>(r)->first);
    if (r && r->kind == fe3_kind::kComplexPair) return indexed_by_vector(static_cast<const ComplexPair*>(r)->real);
    return false;
}

Record* lower_request_value(LoweringRequest& r) {
    LoweringState& s = lowering_state();
    // Step 1: evaluate the source.
    Record* value = nullptr;
    bool expression = true;
    bool chain = false;
    std::uint8_t is_array = 0;
    if (r.source && r.source->kind == kDdyKind && !held_value(r.source)) {
        value = lower_operator_chain_value(r);
        chain = true;
        // Delivered into the target by the chain's last node.
        if (value && value == r.work[0]) return value;
    } else {
        int mode = (r.flags & kMode3) ? 3 : (r.flags & kMode4) ? 4 : 1;
        std::int32_t shape_flag = 0;
        value = lower_expression(r.source, &r, &is_array, &shape_flag, mode);
    }
    int type = value_type_of(value);
    if (value && il::is_complex_type(type) && value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    if (!is_array && is_vector_value(value)) is_array = 1;
    // Array descriptions, and CHARACTER and derived values put into array
    // temporaries, belong to the array intrinsic lowering.
    if (is_array && (r.flags & kDescribeResult)) lowering_error(fe3_error::kNotBuilt);
    // Step 2: the form of the value. Elements read through a vector
    // subscript are loaded in the region (into a temporary when one is asked).
    const bool through_vector = is_array && (indexed_by_vector(value) || (r.flags & kStoredCopy));
    if ((r.flags & kOperandForm) && !(r.flags & kInlineIntrinsic) && value && value->kind == fe3_kind::kComplexPair &&
        !through_vector) {
        auto* p = static_cast<ComplexPair*>(value);
        r.complex_operand = p;
        if (p->real && (p->real->kind == il::kind::kStd || p->real->kind == il::kind::kVtd)) {
            // A pair of pending values is used as it is.
        } else if (!p->real || p->real->kind == il::kind::kVar) {
            return p;
        } else if (p->real->kind == il::kind::kCnt) {
            return p->source;
        } else if (is_operand_record(p->real)) {
            il::Lgs* c = copy_operand(static_cast<il::Lgs*>(p->real));
            c->type = p->type;
            if (c->third) {
                auto* q = static_cast<Qualifier*>(c->third);
                if (!q->next()) c->third = nullptr;
                else {
                    while (q->next() && q->next()->next()) q = q->next();
                    q->link = nullptr;
                }
            }
            return c;
        } else {
            lowering_error(fe3_error::kOperandForm);
        }
    }
    if ((r.flags & kOperandForm) && is_operand_record(value) && !is_aggregate(type) && type != il::type::kStruct &&
        !through_vector)
        return value;
    // An array value in storage: loaded element by element inside the region.
    if (is_array && (!(r.flags & kOperandForm) || through_vector) && !is_aggregate(type) && is_stored_value(value)) {
        open_array_region(r.shape);
        value = load_vector(value, r.strides);
    }
    if ((r.flags & kIndex) && !chain) {
        if (value && value->kind == il::kind::kCnt) {
            auto* c = static_cast<Cnt*>(value);
            if (!index_type(c->type)) c = convert_constant_node(c, s.address_type, 0, nullptr, 0, 0);
            s.index_value = static_cast<std::int32_t>(constant_integer_value(c));
            return c;
        }
        s.index_value = 0;
        int wanted = is_operand_record(value) && index_type(type) ? type : s.address_type;
        Record* converted = convert_operand(value, wanted, is_operand_record(value) ? 1 : 0, 0, nullptr, nullptr, nullptr);
        if (converted != value && s.insertion_point) s.insertion_point->flags |= 0x1;
        s.index_operand = converted;
        return converted;
    }
    // Step 3: address-size conversion.
    if ((r.flags & kAddressSize) && !index_type(type)) {
        value = convert_operand(value, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        type = value_type_of(value);
    }
    // Step 4: inline intrinsics.
    if (r.flags & kInlineIntrinsic) return lower_inline_reduction(r, value, type, nullptr, il::is_complex_type(type) ? 1 : 0);
    // Step 5: conversion and array temporaries.
    if (r.flags & (kArrayTemporary | kDescribeResult | kConvert)) {
        if (r.flags & kConvert) value = convert_operand(value, r.conversion_type, 0, 0, nullptr, nullptr, nullptr);
        if (r.flags & kSecondShape) lowering_error(fe3_error::kNotBuilt);
        if (is_vector_value(value)) value = store_into_array_temporary(r, value);
        else if ((r.flags & kArrayTemporary) && through_vector && (is_character(type) || type == il::type::kStruct)) {
            // A stored copy of a section moves its blocks in a region of its own.
            open_array_region(r.shape);
            value = store_block_into_temporary(r, value);
        }
        if (r.shape && is_array) close_array_region(0);
    }
    if (r.flags & (kOperandForm | kDescribeResult | kConvert | kSecondShape)) return value;
    // Step 6: store or load.
    if (!r.target && r.later_target) {
        r.target = r.later_target;
        r.later_target = nullptr;
        // An operator chain's value is an array when its root has a shape.
        auto* root = chain ? reinterpret_cast<const Ddy*>(r.source) : nullptr;
        while (root && root->next) root = root->next;
        const bool array_value = is_array || (root && root->descriptor && root->descriptor->shape);
        return store_character(r, value, array_value, true);
    }
    if (!r.target) {
        if (is_operand_record(value) && !is_aggregate(type)) return load_scalar(value);
        if (value && value->kind == fe3_kind::kComplexPair) return load_scalar(value);
        return value;
    }
    if (r.type == il::type::kStruct || (r.type == 0 && type == il::type::kStruct)) {
        return store_structure(r, value, is_array != 0);
    }
    // A CHARACTER constant FE2 converted for a numeric or logical target
    // is stored as the constant it became.
    const bool converted_constant = value && value->kind == il::kind::kCnt && !is_aggregate(type);
    if (!converted_constant && (is_character(r.type) || (r.type == 0 && is_character(type))))
        return store_character(r, value, is_array != 0);
    if (((!is_aggregate(r.type) || converted_constant) && expression) || (value && (value->kind == il::kind::kStd || value->kind == il::kind::kVtd))) {
        Record* target = nullptr;
        int target_type = 0;
        std::uint8_t array = 0;
        auto overlapping = [&] { return s.rhs_overlaps_target && !s.rhs_trivial && s.constructor_depth == 0 && is_array; };
        auto through_temporary = [&] {
            // The whole right side is evaluated into a temporary first.
            ArrayTemporary temporary;
            Record* copy = store_into_array_temporary(r, value, &temporary);
            close_array_region(0);
            open_array_region(reinterpret_cast<Record*>(temporary.shape));
            value = load_vector(copy, reinterpret_cast<Record*>(temporary.strides));
            s.rhs_overlaps_target = 0;
        };
        // A target addressed through vector subscripts reads them in the
        // region that stores: the temporary's region, when there is one.
        const bool vector_target = is_vector_subscripted(r.target);
        if (vector_target && overlapping()) through_temporary();
        lower_reference_descriptor(&target, &target_type, &array, r.target, &r, nullptr, r.rank != 0 ? 1 : 0);
        if (!array) {
            if (is_array) lowering_error(fe3_error::kOperandForm);
            // A constant is converted at compile time, then stored.
            return convert_operand(value, target_type, 0, 0, nullptr, target, nullptr);
        }
        Record* target_strides = r.strides;
        if (vector_target) s.rhs_overlaps_target = 0;
        else if (overlapping()) through_temporary();
        Record* stored = store_array_value(value, target_type, target, target_strides);
        close_array_region(1);
        return stored;
    }
    return value;
}

namespace {
std::unordered_map<const void*, Record*>& held_values() {
    static std::unordered_map<const void*, Record*> values;
    return values;
}
}  // namespace

Record*& held_value(const void* node) { return held_values()[node]; }
void clear_held_values() { held_values().clear(); }

namespace {

// Under -He, -Hs and -Hu: a plain array operand's shape and section checked
// at the current level before a region opens, by a lowering whose operand
// is not used; read: the operand's elements are read (-Hu checks them).
void check_operand_shape(Record* operand, bool read) {
    if (lowering_state().references_unchecked) return;
    if (operand && operand->kind == kDsbKind && is_vector_subscripted(operand)) {
        if (subscript_checks_on()) {
            hold_vector_section_subscripts(reinterpret_cast<Dsb*>(operand));
            check_vector_section(reinterpret_cast<const Dsb*>(operand));
        }
        note_prechecked(operand);
        return;
    }
    if (operand && operand->kind == kDseKind && is_vector_subscripted(operand)) {
        if (subscript_checks_on()) check_vector_chain(reinterpret_cast<Dse*>(operand));
        note_prechecked(operand);
        return;
    }
    if (!operand || operand->kind == kLengthItemKind || prechecked(operand)) return;
    // Chains through POINTER and ALLOCATABLE parts: for their extents.
    if (!plain_array_reference(operand) && !(shape_checks_on() && repeatable_array_chain(operand)) &&
        !(read && undefined_checks_on() &&
          (repeatable_allocatable_base_chain(operand) || repeatable_chain_with_storage_parts(operand))))
        return;
    LoweringState& s = lowering_state();
    // The target's mark (its storage checks when it is lowered) outlives this copy's.
    const KeptChainMark kept;
    const void* checked = s.shape_checked_request;
    LoweringRequest shape_only{};
    s.shape_checked_request = &shape_only;
    std::uint8_t is_array = 0;
    // On a copy: lowering writes into the nodes it lowers.
    Record* copy = fe3_copy_expression(operand);
    if (read) mark_array_read(copy);
    // A read chain's POINTER and ALLOCATABLE parts are checked (-Hu) before
    // their descriptors give the extents; its elements are read through
    // the base (324 ends the program).
    if (read && !plain_array_reference(operand)) mark_chain_reference(copy, true);
    lower_expression(copy, &shape_only, &is_array, nullptr, 0);
    mark_array_read(nullptr);
    s.shape_checked_request = checked;
    note_prechecked(operand);
}

// An array actual of an elementwise reference, other than an OPTIONAL
// array that may be absent (its descriptor or bounds are not there then).
bool shape_checked_actual(const scan::ProcedureReference& r, const scan::ActualArgument* a) {
    const auto* d = static_cast<const sema::Dco*>(a->descriptor);
    return d && d->shape && !possibly_absent_array_argument(r, a);
}

// The operands of an operation tree, left to right, and the array actuals
// of the elementwise references among them (an elemental user function's
// or intrinsic's), whose elements read: not checked by -Hu.
void check_tree_shapes(Record* operand, int depth, bool read = true) {
    if (!operand || depth > 64) return;
    if (operand->kind == scan::kProcedureReferenceKind && !held_value(operand)) {
        const auto& r = *reinterpret_cast<const scan::ProcedureReference*>(operand);
        const int form = reference_call_form(r);
        if ((form == call_form::kUserFunction && (r.array_reference & scan::kDfrElementalArray)) ||
            (form == call_form::kIntrinsicFunction && (r.flags & sema::kDfrElementalArrayResult))) {
            for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
                if (shape_checked_actual(r, a)) check_tree_shapes(static_cast<Record*>(a->value), depth + 1, false);
        }
        return;
    }
    if (operand->kind != kDdyKind || held_value(operand)) {
        check_operand_shape(operand, read);
        return;
    }
    const auto* n = reinterpret_cast<const Ddy*>(operand);
    check_tree_shapes(static_cast<Record*>(const_cast<void*>(n->left)), depth + 1, read);
    check_tree_shapes(static_cast<Record*>(const_cast<void*>(n->right)), depth + 1, read);
}

// The target first, then the plain array operands of the source's
// operations: operands lowered inside an open region are not checked there.
void check_operand_shapes(LoweringRequest& r) {
    check_operand_shape(r.target ? r.target : r.shape_target, false);
    Record* root = r.source;
    if (root && root->kind == kDdyKind && !held_value(root))
        for (auto* n = reinterpret_cast<Ddy*>(root); n; n = n->next) root = reinterpret_cast<Record*>(n);
    check_tree_shapes(root, 0);
}

}  // namespace

void push_request_level() {
    LoweringState& s = lowering_state();
    auto* current = static_cast<RequestLevel*>(s.request_level);
    if (!current) return;
    auto* child = static_cast<RequestLevel*>(current->link);
    if (child) {
        child->check_count = 0;
    } else {
        child = il::new_perm_record<RequestLevel>(fe3_kind::kRequestLevel);
        child->depth = current->depth + 1;
        child->parent = current;
        current->link = child;
    }
    s.request_level = child;
}

void pop_request_level() {
    LoweringState& s = lowering_state();
    auto* current = static_cast<RequestLevel*>(s.request_level);
    if (current && current->parent) s.request_level = current->parent;
}

ElementalCallShapes::ElementalCallShapes(const scan::ProcedureReference& r) {
    LoweringState& s = lowering_state();
    if (!shape_checks_on() || s.shape_checked_request || !s.request_level) return;
    on_ = true;
    emit_shape_push();
    push_request_level();
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (shape_checked_actual(r, a)) check_tree_shapes(static_cast<Record*>(a->value), 0, false);
}

ElementalCallShapes::~ElementalCallShapes() {
    if (!on_) return;
    pop_request_level();
    emit_shape_pop();
    clear_prechecked();
}

Record* lower_data_reference(LoweringRequest& r) {
    LoweringState& s = lowering_state();
    s.index_value = 0;
    s.index_operand = nullptr;
    r.result = nullptr;
    r.later_target = nullptr;
    r.work[0] = r.work[1] = r.work[2] = nullptr;
    bool counted = (r.flags & kArray) && !(r.flags & kUncounted);
    if (counted) ++s.request_depth;
    // Shape.
    r.rank = 0;
    r.shape = nullptr;
    if (!r.shape_source) {
        r.type = 0;
    } else {
        r.type = r.shape_source->type;
        if (r.shape_source->shape) copy_request_shape(r, r.shape_source->shape);
    }
    const bool region_level = (r.flags & kArray) && r.rank != 0;
    // Under -He the array operands of this request are compared at a level
    // of their own; the outermost one holds the run time's shape record.
    const bool shape_level = region_level && !(r.flags & kUncounted) && shape_checks_on();
    const void* checked_before = s.shape_checked_request;
    const bool outermost = shape_level && !checked_before;
    if (shape_level) {
        if (outermost) emit_shape_push();
        push_request_level();
        s.shape_checked_request = &r;
    }
    // Section checks too are emitted before the region opens.
    const bool prechecks = region_level && (shape_level || subscript_checks_on() || undefined_checks_on());
    // CHARACTER operands get their lengths before any of them is lowered;
    // a target with vector subscripts reads them in the statement's region.
    // One the source may overlap is lowered after the source is copied.
    bool region_pushed = false;
    const bool character_target = r.target &&
                                  (r.target->kind == il::kind::kVar || r.target->kind == kDsbKind ||
                                   r.target->kind == kDseKind || r.target->kind == kLengthItemKind) &&
                                  is_character(unlowered_type(r.target));
    const bool later_target = character_target && region_level && is_vector_subscripted(r.target) &&
                              (source_copied_first() || holds_array_constructor(r.source, 0));
    if (character_target && !later_target) {
        if (region_level && is_vector_subscripted(r.target)) {
            pop_array_region(1);
            region_pushed = true;
        }
        prepare_request_operand(&r.target, r, 0, nullptr);
    }
    Record* hint = r.target && r.target->kind == kLengthItemKind ? static_cast<LengthItem*>(r.target)->total_length
                                                                 : nullptr;
    if (region_level) {
        Gen* const before_operands = s.insertion_point;
        prelower_region_operands(r);
        // Operands built where no region is open (constructors, elementwise
        // references): the region runs after them.
        if (s.insertion_point != before_operands && !enclosing_open_region()) keep_regions_in_place();
    }
    // A region inside another one has its code, from its marker on, moved
    // before the enclosing region when it closes: its checks follow the
    // marker so that they move with it, before its operands' own checks.
    if (prechecks && !region_pushed && (s.region_stack_top || current_region())) {
        pop_array_region(1);
        region_pushed = true;
    }
    static int precheck_depth = 0;
    if (prechecks) {
        ++precheck_depth;
        check_operand_shapes(r);
        // A masked assignment conforms with its mask too (an operand of no name).
        if (outermost) emit_shape_check(&r, published_mask_shape(), nullptr, false);
    }
    if (region_level && !region_pushed) pop_array_region(1);
    if (later_target) {
        r.later_target = r.target;
        r.target = nullptr;
    }
    prepare_request_operand(&r.source, r, 1, hint);
    Record* result = lower_request_value(r);
    int result_type = value_type_of(result);
    if (r.type == 0 && result_type == il::type::kChar && (r.flags & kNational)) r.type = il::type::kNchar;
    else r.type = static_cast<std::uint8_t>(result_type);
    if (region_level) pop_array_region(2);
    if (shape_level) {
        pop_request_level();
        s.shape_checked_request = checked_before;
        if (outermost) emit_shape_pop();
    }
    if (prechecks && --precheck_depth == 0) clear_prechecked();
    if (counted) --s.request_depth;
    return result;
}

Var* lowered_into_temporary(Record* node, int type) {
    Var* temporary = nullptr;
    front::make_temporary(&temporary, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    LoweringRequest q{};
    q.target = temporary;
    q.source = node;
    lower_data_reference(q);
    return temporary;
}

}  // namespace rzq::lower
