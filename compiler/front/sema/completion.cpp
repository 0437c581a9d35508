// Entity completion: attribute checks, alignment, lengths, bounds with
// their extents, strides and sizes, repairs; the dependent specifications
// first, in declaration order.
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/const/services.h"
#include "front/scan/declared_sizes.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

using scan::attributes_of;

constexpr int kAdd = 3, kSubtract = 4, kMultiply = 5;

bool address64() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0; }
int address_type() { return address64() ? 4 : 3; }

bool dimensioned(const il::Var& v) { return (v.shape_flags & scan::kShapeArray) != 0; }
decl::ArraySpec* spec_of(const il::Var& v) {
    const scan::Attributes* d = attributes_of(v);
    return d ? static_cast<decl::ArraySpec*>(const_cast<void*>(d->dimension)) : nullptr;
}
bool erroneous(const il::Var& v) { return (v.flags3 & scan::kVar3Erroneous) != 0; }
void mark_erroneous(il::Var& v) { v.flags3 |= scan::kVar3Erroneous; }
bool pointer(const il::Var& v) { return (v.flags2 & scan::kVar2Pointer) != 0; }
bool allocatable(const il::Var& v) { return (v.flags2 & scan::kVar2Allocatable) != 0; }
bool dummy(const il::Var& v) { return (v.flags1 & scan::kVar1Dummy) != 0; }

bool character(const il::Var& v) { return v.type == 17 || v.type == 19; }
bool function_result(const il::Var& v) { return (v.flags2 & scan::kVar2FunctionResult) != 0; }
bool entry_result(const il::Var& v) { return (v.flags3 & scan::kVar3EntryResult) != 0; }
bool external(const il::Var& v) { return (v.flags2 & scan::kVar2DummyProcedure) != 0; }

// Storage that is not the unit's own: a COMMON member or a result.
bool is_nonlocal_storage(const il::Var& v) {
    if (dummy(v) || (v.flags2 & scan::kVar2NamedConstant)) return false;
    return (v.flags2 & scan::kVar2CommonMember) || function_result(v) || entry_result(v);
}

// Where an assumed length is refused: the message, or 0.
int assumed_length_message(const il::Pud& u, const il::Var& v) {
    if (function_result(v) || entry_result(v)) {
        const bool contained_function = u.unit_kind == 3 || u.unit_kind == 9;
        const bool recursive = (u.frame_flags & il::pud_frame::kRecursive) != 0;
        const bool pure = (u.unit_attributes & il::pud_attr::kPure) != 0;
        if (contained_function || dimensioned(v) || pointer(v) || recursive || pure) return 2019;
        return 0;
    }
    const bool nonlocal = is_nonlocal_storage(v);
    if ((nonlocal && !function_result(v)) || (!nonlocal && !dummy(v))) return 2012;
    return 0;
}

// The types a VALUE dummy may have.
bool value_type_allowed(int type) {
    switch (type) {
    case 1: case 2: case 3: case 9: case 10: case 15: case 25: case 16: return true;
    case 4: case 26: return address64();
    default: return false;
    }
}

const scan::StatementNode* declaration_of(const il::Var& v) {
    const scan::Attributes* d = attributes_of(v);
    return d ? d->declared_at : nullptr;
}

// A constant value node: the constant of a one-node chain, or null.
const void* constant_of(const front::Dex* d) {
    if (!d || d->next || d->form != front::dex_form::kOperand) return nullptr;
    std::int64_t value = 0;
    return decl::integer_constant_value(d->operand, &value) ? d->operand : nullptr;
}

front::Dex* constant_node(const void* constant) {
    auto* d = fe2_arena().make<front::Dex>(front::kExpressionKind);
    d->op = 48;
    d->operand = const_cast<void*>(constant);
    return d;
}

void append_item(front::Dex* item, std::uint8_t code) {
    Fe2UnitState& s = fe2_unit_state();
    item->op = code;
    item->next = nullptr;
    if (s.bound_items_tail) s.bound_items_tail->next = item;
    else s.bound_items = item;
    s.bound_items_tail = item;
}

// The bound as copied items of the bound item list (an empty item for none).
void append_bound_items(const front::Dex* value, std::uint8_t code) {
    if (!value) {
        append_item(fe2_arena().make<front::Dex>(front::kExpressionKind), code);
        return;
    }
    for (const front::Dex* d = value; d; d = d->next) {
        auto* copy = fe2_arena().make<front::Dex>(front::kExpressionKind);
        *copy = *d;
        append_item(copy, d->next ? d->op : code);
    }
}

// One dimension: its bounds prepared and its extent when both are constant.
int evaluate_dimension(il::Pud& u, il::Var& v, decl::ArraySpec& spec, int i, const void** extent) {
    decl::BoundsArray& b = *spec.bounds;
    append_bound_items(b.lower(i), kBoundItemLower);
    if (b.lower(i) && prepare_bound_expression(u, b.lower(i))) return 1;
    if (!b.lower(i) && !allocatable(v)) b.lower(i) = constant_node(make_address_constant(1));
    append_bound_items(b.upper(i), kBoundItemUpper);
    if (b.upper(i) && prepare_bound_expression(u, b.upper(i))) return 1;
    const void* lower = constant_of(b.lower(i));
    const void* upper = constant_of(b.upper(i));
    *extent = nullptr;
    if (!lower || !upper) {
        spec.extents->extents[i] = nullptr;
        return 0;
    }
    // An extent beyond the address-size integer is 2017.
    il::Cnt* d = nullptr;
    il::Cnt* e = nullptr;
    bool overflow = decl::fold_integers(&d, upper, lower, kSubtract) != 0;
    if (!overflow) {
        std::int64_t dv = 0;
        decl::integer_constant_value(d, &dv);
        if (dv < 0) e = make_address_constant(0);
        else overflow = decl::fold_integers(&e, d, make_address_constant(1), kAdd) != 0;
    }
    if (overflow) {
        fe2_diagnose_entity(2017, &v);
        return 1;
    }
    spec.extents->extents[i] = e;
    *extent = e;
    return 0;
}

decl::ExtentList* new_extents(std::uint32_t rank) {
    auto* e = fe2_arena().make<decl::ExtentList>(decl::kExtentListKind);
    e->rank = rank;
    return e;
}
decl::StrideList* new_strides(std::uint32_t rank) {
    auto* s = fe2_arena().make<decl::StrideList>(decl::kStrideListKind);
    s->rank = rank;
    return s;
}

}  // namespace

std::int64_t element_length(const il::Var& v) {
    if (!v.descriptor) return -1;
    if (v.type == 17 || v.type == 19) {
        std::int64_t n = 0;
        if (!decl::integer_constant_value(v.descriptor->size, &n)) return -1;
        return v.type == 19 ? 2 * n : n;
    }
    const std::int64_t n = element_size_by_type(v);
    if (n == 0 && v.type == il::type::kStruct) {
        // A laid-out type of zero-size components only has length 0.
        const scan::Attributes* a = scan::attributes_of(v);
        const auto* d = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
        return d && d->kind == scan::kDerivedTypeKind && scan::has_laid_out_size(*d) ? 0 : -1;
    }
    return n > 0 ? n : -1;
}

namespace {

bool is_eight_byte_real(int type) { return type == 10 || type == 11 || type == 13 || type == 14; }

void set_alignment(il::Var& v) {
    std::int16_t a = v.descriptor ? v.descriptor->alignment : 4;
    if (a <= 0) a = 1;
    if (is_eight_byte_real(v.type)) {
        const bool wide = address64() && (v.type == 11 || v.type == 14);
        if (dummy(v)) a = wide ? 8 : 4;
        if (v.storage_class == scan::kStorageDummy && a == 8 && !wide) a = 4;
        if (address64() && wide && v.storage_class == scan::kStorageDummy && a == 16) a = 8;
    }
    if ((v.flags2 & scan::kVar2Value) && v.type == 10) a = 4;
    v.alignment = static_cast<std::uint8_t>(a);
}

// A default INTEGER type record of FE2's own: the IL's shared records go
// with the back end's pools at the end of each unit.
il::Ted* default_integer_type() {
    auto* t = fe2_arena().make<il::Ted>(il::kind::kTed);
    t->type = 3;
    t->size_bytes = 4;
    t->size = make_address_constant(4);
    t->alignment = 4;
    return t;
}

// Every bound, extent and stride the constant one; the count one.
void repair(il::Var& v) {
    if (!v.descriptor) v.descriptor = default_integer_type();
    if (!v.alignment) v.alignment = 4;
    decl::ArraySpec* spec = dimensioned(v) ? spec_of(v) : nullptr;
    if (!spec) return;
    il::Cnt* one = make_address_constant(1);
    if (!spec->extents) spec->extents = new_extents(spec->rank);
    if (!spec->strides) spec->strides = new_strides(spec->rank);
    for (std::uint32_t i = 0; i < spec->rank && i < decl::kMaxRank; ++i) {
        if (spec->bounds) {
            spec->bounds->lower(static_cast<int>(i)) = constant_node(one);
            spec->bounds->upper(static_cast<int>(i)) = constant_node(one);
        }
        spec->extents->extents[i] = one;
        spec->strides->strides[i] = one;
    }
    spec->extents->element_count = one;
    spec->extents->not_constant = 0;
    if (!spec->total_size && v.descriptor) spec->total_size = v.descriptor->size;
}

// The repaired length of a CHARACTER entity: one, in a type copy of its
// own without the assumed-length mark.
void set_length_one(il::Var& v) {
    auto* t = fe2_arena().make<il::Ted>(il::kind::kTed);
    *t = *v.descriptor;
    t->link = nullptr;
    t->flags &= static_cast<std::uint8_t>(~scan::kTypeCopyPerEntity);
    t->size = make_address_constant(1);
    v.descriptor = t;
}

// The shape rule an array specification breaks: 2027 (deferred shape
// without POINTER or ALLOCATABLE, or the other way round), 2010 (assumed
// shape or size of an entity that is no dummy), else 0.
int shape_rule_message(const il::Var& v, const decl::ArraySpec& spec) {
    const bool assumed_shape = (spec.shape & decl::kShapeAssumedShape) != 0;
    const bool deferred = (spec.shape2 & decl::kShapeDeferred) != 0;
    if (!assumed_shape && (pointer(v) || allocatable(v)) != deferred) return 2027;
    if (spec.bounds_expression || !spec.bounds) return 0;
    const bool assumed_size = (spec.shape & decl::kShapeAssumedSize) != 0;
    if (!dummy(v) && (assumed_shape || (assumed_size && v.storage_class != scan::kStorageDummy && !pointer(v))))
        return 2010;
    return 0;
}

// The shape rules and the bounds: 1 when erroneous.
int complete_bounds(il::Pud& u, il::Var& v, decl::ArraySpec& spec, std::int64_t length) {
    if (const int number = shape_rule_message(v, spec)) {
        if (number == 2027) {
            v.flags2 &= ~(scan::kVar2Pointer | scan::kVar2Allocatable);
            v.storage_class = scan::kStorageDefault;
        }
        fe2_diagnose_entity(number, &v);
        return 1;
    }
    if (spec.bounds_expression || !spec.bounds) return 0;
    const bool assumed_shape = (spec.shape & decl::kShapeAssumedShape) != 0;
    Fe2UnitState& s = fe2_unit_state();
    s.bound_items = s.bound_items_tail = nullptr;
    const bool sized = length >= 0;
    const void* stride = sized ? make_address_constant(length) : nullptr;
    std::int64_t previous = (!sized || assumed_shape) ? -1 : 1;
    const void* previous_extent = nullptr;
    const void* count = make_address_constant(1);
    bool not_constant = false;
    const int rank = static_cast<int>(spec.rank);
    for (int i = 0; i < rank && i < decl::kMaxRank; ++i) {
        const void* extent = nullptr;
        if (evaluate_dimension(u, v, spec, i, &extent)) {
            for (int j = i; j < rank; ++j) {
                mark_bound_references(u, spec.bounds->lower(j));
                mark_bound_references(u, spec.bounds->upper(j));
            }
            return 1;
        }
        if (!extent) {
            not_constant = true;
            spec.extents->not_constant = 1;
        }
        if (!not_constant) {
            il::Cnt* n = nullptr;
            if (decl::fold_integers(&n, count, extent, kMultiply)) {
                fe2_diagnose_entity(2017, &v);
                return 1;
            }
            count = n;
        }
        if (previous == -1 || not_constant) {
            spec.strides->strides[i] = nullptr;
            previous = -1;
            continue;
        }
        if (previous_extent) {
            il::Cnt* r = nullptr;
            if (decl::fold_integers(&r, stride, previous_extent, kMultiply)) {
                fe2_diagnose_entity(2017, &v);
                return 1;
            }
            stride = r;
        }
        spec.strides->strides[i] = stride;
        previous_extent = extent;
        if (const void* upper = constant_of(spec.bounds->upper(i))) {
            il::Cnt* p = nullptr;
            if (decl::fold_integers(&p, stride, upper, kMultiply)) {
                fe2_diagnose_entity(2017, &v);
                return 1;
            }
        }
    }
    if (s.bound_items_tail) s.bound_items_tail->op = kBoundItemLast;
    spec.bounds_expression = build_bounds_record(s.bound_items);
    s.bound_items = s.bound_items_tail = nullptr;
    if (!not_constant) {
        spec.extents->element_count = count;
        if (sized) {
            il::Cnt* total = nullptr;
            if (decl::fold_integers(&total, count, make_address_constant(length), kMultiply)) {
                fe2_diagnose_entity(2017, &v);
                return 1;
            }
            spec.total_size = total;
        }
    }
    return 0;
}

void unlink(il::Pud& u, il::Var& v) {
    for (il::Var** p = &u.variables; *p; p = reinterpret_cast<il::Var**>(&(*p)->link)) {
        if (*p == &v) {
            *p = static_cast<il::Var*>(v.link);
            v.link = nullptr;
            return;
        }
    }
}

// An ELEMENTAL unit's array, POINTER or procedure dummy, or array or
// POINTER result: its message number, else 0.
int elemental_entity_message(const il::Var& v) {
    if (dummy(v) && (dimensioned(v) || pointer(v) || external(v))) return external(v) ? 2062 : 2060;
    if (function_result(v) && (dimensioned(v) || pointer(v))) return 2061;
    return 0;
}

// VALUE, INTENT or OPTIONAL of an entity that is no dummy: its message
// number, else 0.
int dummy_attribute_message(const il::Var& v) {
    if (dummy(v)) return 0;
    if (v.flags2 & scan::kVar2Value) return 2055;
    if (v.flags1 & scan::kVar1Intent) return 2041;
    if (v.flags2 & scan::kVar2Optional) return 2046;
    return 0;
}

// The checks of one entity of the walk: 1 when erroneous.
// An INTENT(OUT) assumed-size array whose type has default initialization
// or an ALLOCATABLE component: its elements cannot be reset on entry.
bool intent_out_assumed_size_refused(const il::Var& v) {
    if (!dummy(v) || !(v.flags1 & scan::kVar1IntentOut) || !dimensioned(v) || pointer(v) || allocatable(v))
        return false;
    const decl::ArraySpec* spec = spec_of(v);
    if (!spec || !(spec->shape & decl::kShapeAssumedSize)) return false;
    const scan::DerivedTypeDef* t = entity_derived_type(&v);
    return t && (t->type_flags & (scan::kTypeFlagDefaultInitial | scan::kTypeFlagAllocatableComponent));
}

// An entity IMPLICIT NONE left without a type: 2018, then default INTEGER
// so that later checks go on.
void refuse_untyped(il::Var& v) {
    if (scan::Attributes* d = attributes_of(v)) d->size_flags |= 0x8000;
    fe2_diagnose_entity(2018, &v);
    mark_erroneous(v);
}

void take_default_integer(il::Var& v) {
    v.type = 3;
    v.descriptor = default_integer_type();
    v.shape_flags &= static_cast<std::uint8_t>(~scan::kShapeArray);
}

int check_entity(il::Pud& u, il::Var& v, int mode) {
    if (const int number = dummy_attribute_message(v)) {
        fe2_diagnose_entity(number, &v);
        return 1;
    }
    if (u.flags & scan::kUnitElemental) {
        if (const int number = elemental_entity_message(v)) {
            fe2_diagnose_entity(number, &v);
            return 1;
        }
    }
    if ((v.flags2 & scan::kVar2Value) && v.type != 0 && !value_type_allowed(v.type)) {
        fe2_diagnose_entity(2056, &v);
        return 1;
    }
    if (intent_out_assumed_size_refused(v)) {
        fe2_diagnose_entity(2073, &v);
        mark_erroneous(v);
        return 1;
    }
    if (v.type == 0) {
        if (v.flags2 & scan::kVar2DummyProcedure) {
            v.flags1 |= scan::kVar1ByAddress;
            v.storage_class = il::storage_class::kExtrRef;
        } else {
            refuse_untyped(v);
        }
        take_default_integer(v);
        return erroneous(v) ? 1 : 0;
    }
    return complete_entity(u, v, mode);
}

}  // namespace

il::Cnt* make_address_constant(std::int64_t value) { return decl::make_integer_constant(address_type(), value); }

BoundsRecord* build_bounds_record(front::Dex* items) {
    auto* r = fe2_arena().make<BoundsRecord>(kBoundsRecordKind);
    r->items = items;
    return r;
}

int complete_entity(il::Pud& u, il::Var& v, int mode) {
    // Implied SAVE.
    if ((v.flags1 & scan::kVar1Initialised) && !(v.flags2 & scan::kVar2CommonMember) &&
        (v.storage_class == il::storage_class::kAuto || v.storage_class == scan::kStorageDefault))
        v.storage_class = il::storage_class::kStatic;
    const bool length_expression = (v.type == 17 || v.type == 19) && v.descriptor && v.descriptor->size &&
                                   scan::record_kind(v.descriptor->size) == front::kExpressionKind;
    // A bounds note leaves an entity whose length is an expression to the
    // length note or the unit's last pass, which complete both.
    if (mode == 2 && length_expression) return 0;
    decl::ArraySpec* spec = dimensioned(v) ? spec_of(v) : nullptr;
    if (spec && dummy(v) && !pointer(v) && !allocatable(v) && (spec->shape2 & decl::kShapeDeferred)) {
        spec->shape2 &= static_cast<std::uint8_t>(~decl::kShapeDeferred);
        spec->shape |= decl::kShapeAssumedShape;
    }
    if (spec && mode != 3 && !spec->extents) {
        spec->element_type = v.descriptor;
        spec->extents = new_extents(spec->rank);
        spec->strides = new_strides(spec->rank);
    }
    if (mode != 3 || (spec && spec->extents)) set_alignment(v);
    // Length; a constant length takes the address size's integer kind.
    if (character(v) && v.descriptor && v.descriptor->size &&
        scan::record_kind(v.descriptor->size) == il::kind::kCnt) {
        const int code = v.descriptor->size->type;
        if ((code == 1 || code == 2 || (code == 3 && address64())) && code != address_type())
            if (il::Cnt* converted = decl::convert_integer(v.descriptor->size, address_type()))
                v.descriptor->size = converted;
    }
    std::int64_t length = element_length(v);
    if (assumed_length(v)) {
        length = -1;
        if (const int number = assumed_length_message(u, v)) {
            set_length_one(v);
            fe2_diagnose_entity(number, &v);
            mark_erroneous(v);
        }
    }
    if (length_expression) {
        if (prepare_bound_expression(u, static_cast<front::Dex*>(static_cast<void*>(v.descriptor->size))))
            mark_erroneous(v);
        length = -1;
    }
    if (erroneous(v)) {
        repair(v);
        return 1;
    }
    if (mode == 3 && spec && !spec->extents) return 0;
    int failed = 0;
    if (spec) {
        failed = complete_bounds(u, v, *spec, length);
    } else if (allocatable(v)) {
        v.flags2 &= ~scan::kVar2Allocatable;
        v.storage_class = scan::kStorageDefault;
        fe2_diagnose_entity(2027, &v);
        failed = 1;
    }
    if (failed) mark_erroneous(v);
    else settle_storage_class(u, v);
    if (!erroneous(v)) return 0;
    repair(v);
    return 1;
}

void check_entity_list(il::Pud& u, il::Var* list, int mode) {
    Fe2UnitState& s = fe2_unit_state();
    il::Var* next = nullptr;
    for (il::Var* v = list; v; v = next) {
        next = static_cast<il::Var*>(v->link);
        if (scan::record_kind(v) != il::kind::kVar) continue;
        if (erroneous(*v)) {
            if (mode != 1) return;
            unlink(u, *v);
            continue;
        }
        if (v->alignment != 0 || (dimensioned(*v) && spec_of(*v) && spec_of(*v)->extents && mode != 3)) {
            if (mode != 1) return;
            continue;
        }
        il::Var* saved = s.entity_under_completion;
        s.entity_under_completion = v;
        if (mode == 1) s.fe2_position = declaration_of(*v);
        if (check_entity(u, *v, mode)) mark_erroneous(*v);
        s.entity_under_completion = saved;
        if (erroneous(*v) && mode == 1) {
            if (decl::ArraySpec* spec = dimensioned(*v) ? spec_of(*v) : nullptr; spec && !spec->extents) {
                spec->extents = new_extents(spec->rank);
                spec->extents->not_constant = 1;
                spec->strides = new_strides(spec->rank);
            }
            unlink(u, *v);
        }
        if (mode != 1) return;
    }
}

namespace {

// The entity a value item names (through a wrapped value), or null.
il::Var* named_entity(const front::Dex* d) {
    if (!d || d->form != front::dex_form::kOperand) return nullptr;
    const void* o = d->operand;
    if (scan::record_kind(o) == kWrappedValueKind) o = static_cast<const WrappedValue*>(o)->operand;
    return scan::record_kind(o) == il::kind::kVar ? static_cast<il::Var*>(const_cast<void*>(o)) : nullptr;
}

// An entity whose own size is still open and that a later node (or the
// current one) completes.
bool is_forward_dependent(const il::Var& e, const scan::SizeNote* node) {
    bool open = false;
    if (character(e)) {
        const bool unfolded = e.descriptor && e.descriptor->size &&
                              scan::record_kind(e.descriptor->size) == front::kExpressionKind;
        open = assumed_length(e) || unfolded || (dimensioned(e) && !(spec_of(e) && spec_of(e)->extents));
    } else {
        open = dimensioned(e);
    }
    if (!open) return false;
    const il::Var* c = fe2_unit_state().entity_under_completion;
    bool passed = false;
    for (const scan::SizeNote* n = node; n; n = n->next) {
        if (n->symbol == c) passed = true;
        if (passed && n->symbol == &e) return true;
    }
    return false;
}

// The entities a length or bound names are completed first: 1 after 2030.
// Inside a reference or parentheses only arrays are (an array operation
// there needs the array's shape), and one that a later node completes is
// left to it.
int complete_referenced_entities(il::Pud& u, const front::Dex* value, const scan::SizeNote* node, int depth = 0) {
    Fe2UnitState& s = fe2_unit_state();
    for (const front::Dex* d = value; d; d = d->next) {
        if (d->form != front::dex_form::kOperand) {
            if (depth < 64 && d->operand &&
                complete_referenced_entities(u, static_cast<const front::Dex*>(d->operand), node, depth + 1))
                return 1;
            continue;
        }
        il::Var* e = named_entity(d);
        if (!e || (depth && !dimensioned(*e))) continue;
        const bool forward = is_forward_dependent(*e, node);
        if (forward && depth) continue;
        if (forward) {
            fe2_diagnose_entity(2030, e);
            return 1;
        }
        il::Var* saved = s.entity_under_completion;
        check_entity_list(u, e, 4);
        s.entity_under_completion = saved;
        e->flags3 |= scan::kVar3Referenced;
    }
    return 0;
}

const front::Dex* length_value(const il::Var& v) {
    if (!v.descriptor || !v.descriptor->size || scan::record_kind(v.descriptor->size) != front::kExpressionKind)
        return nullptr;
    return static_cast<const front::Dex*>(static_cast<const void*>(v.descriptor->size));
}

// The unit's dependent lengths and bounds, in declaration order; the nodes
// of POINTER and ALLOCATABLE bounds leave the list.
void complete_dependent_specifications(il::Pud& u) {
    Fe2UnitState& s = fe2_unit_state();
    s.fe2_position = nullptr;
    scan::UnitInfo* info = u.info;
    if (!info) return;
    scan::SizeNote* previous = nullptr;
    for (auto* n = static_cast<scan::SizeNote*>(info->size_list_head); n;) {
        scan::SizeNote* next = n->next;
        il::Var* v = n->symbol;
        if (!v) {
            previous = n;
            n = next;
            continue;
        }
        s.fe2_position = n->statement ? n->statement : declaration_of(*v);
        s.entity_under_completion = v;
        // A forward reference (2030) stops the walk; the node's own check follows.
        const bool length = n->mode == scan::kSizeNoteLength;
        if (length) {
            complete_referenced_entities(u, length_value(*v), n);
        } else if (decl::ArraySpec* spec = dimensioned(*v) ? spec_of(*v) : nullptr; spec && spec->bounds) {
            for (int i = 0; i < static_cast<int>(spec->rank) && i < decl::kMaxRank; ++i)
                if (complete_referenced_entities(u, spec->bounds->lower(i), n) ||
                    complete_referenced_entities(u, spec->bounds->upper(i), n))
                    break;
        }
        check_entity_list(u, v, length ? 3 : 2);
        if (!length && (pointer(*v) || allocatable(*v))) {
            if (previous) previous->next = next;
            else info->size_list_head = next;
            if (info->size_list_tail == n) info->size_list_tail = previous;
        } else {
            previous = n;
        }
        n = next;
    }
    s.fe2_position = nullptr;
    s.entity_under_completion = nullptr;
}

}  // namespace

// A per-entity type copy without a length value.
bool assumed_length(const il::Var& v) {
    return character(v) && v.descriptor && (v.descriptor->flags & scan::kTypeCopyPerEntity) && !v.descriptor->size;
}

void complete_unit_entities(il::Pud& u) {
    complete_dependent_specifications(u);
    check_entity_list(u, u.variables, 1);
    fe2_unit_state().fe2_position = nullptr;
}

namespace {

// A POINTER or ALLOCATABLE component at any depth through components of
// derived type that are neither, or a union.
bool has_pointer_parts(const scan::DerivedTypeDef* t, int depth) {
    if (!t || depth > 64) return false;
    if (t->type_flags & (scan::kTypeFlagPointerComponent | scan::kTypeFlagAllocatableComponent | scan::kTypeFlagUnion))
        return true;
    for (const il::Var* c = t->first_component; c; c = static_cast<const il::Var*>(c->link))
        if (scan::record_kind(c) == il::kind::kVar && has_pointer_parts(entity_derived_type(c), depth + 1)) return true;
    return false;
}

}  // namespace

void check_namelist_objects(const il::Pud& u) {
    Fe2UnitState& s = fe2_unit_state();
    for (auto* g = u.info ? static_cast<const scan::NamelistGroup*>(u.info->namelist_groups) : nullptr; g; g = g->next) {
        if (g->imported) continue;
        // A module's PUBLIC group holds no PRIVATE object.
        const bool public_group = u.unit_kind == 7 && !(g->flags & decl::kNamelistPrivate);
        for (const scan::NamelistMember* m = g->members; m; m = m->next) {
            const il::Var* v = m->item ? m->item->entity : nullptr;
            if (v && public_group && (v->flags2 & scan::kVar2Private)) {
                s.fe2_position = m->statement;
                fe2_diagnose_entity(2325, v);
            }
            if (!v || !has_pointer_parts(entity_derived_type(v), 0)) continue;
            s.fe2_position = m->statement;
            fe2_diagnose_entity(2321, v);
        }
    }
    s.fe2_position = nullptr;
}

namespace {

// An alternate return among the dummies of an ELEMENTAL subroutine or of
// its ENTRY statements: 2059 at the unit or the ENTRY.
void check_elemental_alternate_returns(const il::Pud& u) {
    Fe2UnitState& s = fe2_unit_state();
    auto alternate = [](const front::Der* list) {
        for (const front::Der* c = list; c; c = c->next)
            if (!c->object) return true;
        return false;
    };
    if (alternate(u.dummy_list)) {
        s.fe2_position = u.first_statement;
        fe2_diagnose_entity(2059, u.name);
    }
    for (const il::Sed* e = u.entries; e; e = static_cast<const il::Sed*>(e->link))
        if (alternate(e->dummies)) {
            s.fe2_position = e->statement;
            fe2_diagnose_entity(2059, e->name);
        }
}

}  // namespace

void check_elemental_rules(const il::Pud& u) {
    Fe2UnitState& s = fe2_unit_state();
    if (u.flags & scan::kUnitElemental) check_elemental_alternate_returns(u);
    for (auto* body = u.info ? static_cast<const il::Pud*>(u.info->interface_bodies) : nullptr; body;
         body = static_cast<const il::Pud*>(static_cast<const void*>(body->link))) {
        if (body == &u) continue;
        const bool elemental = body->flags & scan::kUnitElemental;
        for (il::Var* v = body->variables; v; v = static_cast<il::Var*>(v->link)) {
            if (scan::record_kind(v) != il::kind::kVar) continue;
            int number = dummy_attribute_message(*v);
            if (!number && elemental) number = elemental_entity_message(*v);
            if (number) {
                s.fe2_position = declaration_of(*v);
                fe2_diagnose_entity(number, v);
            }
        }
        if (elemental) check_elemental_alternate_returns(*body);
    }
    s.fe2_position = nullptr;
}

namespace {

constexpr int kBodyNestingLimit = 64;

// The names of one entity's length and bounds: 1 after a message.
int judge_body_entity(const il::Pud& body, const il::Var& v) {
    if (judge_bound_names(body, length_value(v))) return 1;
    const decl::ArraySpec* spec = dimensioned(v) ? spec_of(v) : nullptr;
    if (!spec || !spec->bounds) return 0;
    for (int i = 0; i < static_cast<int>(spec->rank) && i < decl::kMaxRank; ++i)
        if (judge_bound_names(body, spec->bounds->lower(i)) || judge_bound_names(body, spec->bounds->upper(i)))
            return 1;
    return 0;
}

void check_body_specifications(const il::Pud& u, int depth) {
    if (depth > kBodyNestingLimit) return;
    Fe2UnitState& s = fe2_unit_state();
    for (auto* body = u.info ? static_cast<const il::Pud*>(u.info->interface_bodies) : nullptr; body;
         body = static_cast<const il::Pud*>(static_cast<const void*>(body->link))) {
        if (body == &u) continue;
        for (il::Var* v = body->variables; v; v = static_cast<il::Var*>(v->link)) {
            if (scan::record_kind(v) != il::kind::kVar || erroneous(*v)) continue;
            il::Var* saved = s.entity_under_completion;
            s.entity_under_completion = v;
            s.fe2_position = declaration_of(*v);
            // A body's IMPLICIT NONE holds for its dummies and result too.
            if (v->type == 0 && !(v->flags2 & scan::kVar2DummyProcedure)) {
                refuse_untyped(*v);
                take_default_integer(*v);
            }
            // A result's or local's shape (a dummy's (:) is settled later).
            const decl::ArraySpec* spec = dimensioned(*v) && !dummy(*v) ? spec_of(*v) : nullptr;
            const int shape_message = spec ? shape_rule_message(*v, *spec) : 0;
            if (shape_message) fe2_diagnose_entity(shape_message, v);
            const int failed = shape_message || judge_body_entity(*body, *v);
            s.entity_under_completion = saved;
            if (!failed) continue;
            mark_erroneous(*v);
            if (length_value(*v)) set_length_one(*v);
            repair(*v);
        }
        check_body_specifications(*body, depth + 1);
    }
}

}  // namespace

void check_interface_body_specifications(const il::Pud& u) {
    check_body_specifications(u, 0);
    fe2_unit_state().fe2_position = nullptr;
}

}  // namespace rzq::sema
