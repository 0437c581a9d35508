// The fill request of kind 12 and the scalar checks of kind 11, laid out
// as rzv/check_request.h says; both use the variable's one entity
// descriptor, in which the run time marks a reported value.
#include "lower/undefined_checks.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "driver/base/long_options.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"

#include "front/const/data_designators.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/data_statements.h"
#include "front/sema/fe2.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/components.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/entity_descriptors.h"
#include "lower/entry_setup.h"
#include "lower/omp_lowering.h"
#include "lower/parameter_lists.h"
#include "lower/reference_checks.h"
#include "lower/runtime_temporaries.h"
#include "rzv/check_request.h"

namespace rzq::lower {

const scan::BlockMarker* union_end(const Record* u) {
    int depth = 0;
    for (const Record* r = u->link; r; r = r->link) {
        if (r->kind != scan::kBlockMarkerKind) continue;
        const auto* m = reinterpret_cast<const scan::BlockMarker*>(r);
        if (m->code == scan::kMarkUnion) ++depth;
        if (m->code == scan::kMarkEndUnion && depth-- == 0) return m;
    }
    return nullptr;
}

namespace {

namespace ck = rzv::check;
namespace t = il::type;

constexpr std::uint32_t kCompilerTemporary = 0x2000;  // first flag word
constexpr std::uint32_t kSaved = 0x40;                // first flag word
constexpr std::uint32_t kCommonByEquivalence = 0x400; // second flag word
constexpr std::size_t kMostPerRequest = 500;

const Var* g_output_item = nullptr;
const void* g_array_read = nullptr;
const void* g_chain_reference = nullptr;
bool g_chain_stores = false;
// The ALLOCATABLE arrays whose value checks report their allocation, with
// their statement.
std::vector<std::pair<const void*, const Var*>> g_allocation_reported;

// Whether every byte of a structure of the type may start undefined: no
// default initialisation (a STRUCTURE field's initial value included) and
// no POINTER or ALLOCATABLE component, at any depth.
// Each type is looked at once a depth: a type of several components of
// one type below it is not walked once per path.
using FillableMemo = std::map<std::pair<const scan::DerivedTypeDef*, int>, bool>;
bool fillable_type_at(const scan::DerivedTypeDef* d, int depth, FillableMemo& memo) {
    constexpr std::uint32_t kKept = scan::kTypeFlagDefaultInitial | scan::kTypeFlagPointerComponent |
                                    scan::kTypeFlagAllocatableComponent;
    if (!d || depth > 32 || (d->type_flags & kKept)) return false;
    const auto known = memo.find({d, depth});
    if (known != memo.end()) return known->second;
    bool fillable = true;
    for (Record* r = d->first_component; r && fillable; r = r->link) {
        if (r->kind != il::kind::kVar) continue;  // a union's markers
        const auto* c = static_cast<const Var*>(r);
        if (c->flags1 & scan::kVar1Initialised) fillable = false;
        else if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) fillable = false;
        else if (c->type == t::kStruct && !fillable_type_at(structure_type_of(c), depth + 1, memo)) fillable = false;
    }
    memo[{d, depth}] = fillable;
    return fillable;
}

bool fillable_type(const scan::DerivedTypeDef* d, int depth) {
    FillableMemo memo;
    return fillable_type_at(d, depth, memo);
}

// The bytes of a structure variable the fill covers, or 0: a scalar or an
// array of fixed shape of a type whose bytes may all start undefined.
std::int64_t structure_bytes(Var* v) {
    if (!fillable_type(structure_type_of(v), 0)) return 0;
    if (is_array_entity(v)) {
        CheckBounds bounds;
        if (!check_bounds_of(v, &bounds) || bounds.assumed_size || !bounds.constant_size) return 0;
    }
    const std::int64_t n = front::storage_length(v);
    return n > 0 ? n : 0;
}

// Whether v has an entity descriptor of fixed address and shape (a
// structure: one the fill covers).
bool describable(Var* v) {
    if (!v || v->kind != il::kind::kVar) return false;
    if (v->storage_class == il::storage_class::kDummy && !omp_member_through_slot(v)) return false;
    // Compiler-made variables carry a number, not a name.
    if (v->flags & il::var_flag::kNumbered) return false;
    // An OpenMP private copy's storage is made when its construct starts.
    if (omp_private_copy(v) || omp_construct_storage(v)) return false;
    if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2NamedConstant |
                     scan::kVar2DummyProcedure | scan::kVar2FunctionResult))
        return false;
    if (v->type == t::kNchar || v->type == 0) return false;
    if (v->type == t::kStruct) return structure_bytes(v) > 0;
    if (sema::element_length(*v) <= 0) return false;
    if (is_array_entity(v)) {
        CheckBounds bounds;
        if (!check_bounds_of(v, &bounds) || bounds.assumed_size || !bounds.constant_size) return false;
        for (Record* r : bounds.triples)
            if (r->kind != il::kind::kCnt) return false;
    }
    return true;
}

// Whether a local variable starts undefined at each entry.
bool starts_undefined(Var* v) {
    if (!describable(v)) return false;
    if (v->flags1 & (kCompilerTemporary | kSaved)) return false;
    if (!(v->flags1 & kReferencedOrDefined)) return false;
    if (v->flags2 & (scan::kVar2CommonMember | kCommonByEquivalence)) return false;
    // An EQUIVALENCE class with an initialised member marks each member
    // initialised; one with a SAVEd or static member makes each static.
    if (v->flags1 & scan::kVar1Initialised) return false;
    if (v->flags3 & scan::kVar3Saved) return false;
    if (v->storage_class == il::storage_class::kStatic) return false;
    return true;
}

// The first words of a fill descriptor: rank, type and array mark, the
// element length, the storage, the element count and the name.
void fill_descriptor_head(CheckEntries& d, Var* v, const CheckBounds& bounds, bool array, std::int64_t length,
                          Record* length_operand = nullptr) {
    const auto rank = static_cast<std::uint32_t>(bounds.triples.size() / 3);
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) |
           (static_cast<std::uint32_t>(rank ? rzv::entity::attr_array : 0) << 16));
    if (length_operand) d.operand_word(length_operand);
    else d.word(length);
    d.reference(variable_storage_operand(v));
    d.word(array && bounds.constant_size ? bounds.elements : 0);
    d.reference(name_record_constant(v->name.spelling));
}

// A structure's fill descriptor: one block of bytes (its reads are
// checked by component); bytes: their count known at run time.
il::Esd* structure_fill_descriptor(Var* v, Record* bytes = nullptr) {
    CheckEntries d;
    d.word(static_cast<std::uint32_t>(t::kI1) << 8);
    if (bytes) d.operand_word(bytes);
    else d.word(structure_bytes(v));
    d.reference(variable_storage_operand(v));
    d.word(0);
    d.reference(name_record_constant(v->name.spelling));
    d.word(0);
    d.word(0);
    d.word(0);
    return d.make();
}

// Whether the union opened at u may be filled: its bytes outside the
// components of its maps that keep a value (an initial value, or a
// structure of a type with defaults) as blocks; no POINTER or ALLOCATABLE
// component at any depth.
bool union_fillable(const Record* u, int depth) {
    const scan::BlockMarker* end = union_end(u);
    if (!end) return false;
    bool any = false;
    for (const Record* r = u->link; r && r != reinterpret_cast<const Record*>(end); r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        any = true;
        const auto* c = static_cast<const Var*>(r);
        if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) return false;
        if (c->flags1 & scan::kVar1Initialised) continue;
        if (c->type == t::kStruct && !fillable_type(structure_type_of(c), depth + 1)) return false;
    }
    const auto* opening = reinterpret_cast<const scan::BlockMarker*>(u);
    return any && opening->value > 0 && end->value >= opening->value;
}

// Whether the components of a type can be filled apart: those with a
// default and POINTER or ALLOCATABLE ones left as they are, at any depth;
// a union only as one block.
bool parts_fillable(const scan::DerivedTypeDef* d, int depth) {
    if (!d || depth > 32) return false;
    for (Record* r = d->first_component; r; r = r->link) {
        if (r->kind == scan::kBlockMarkerKind &&
            reinterpret_cast<const scan::BlockMarker*>(r)->code == scan::kMarkUnion) {
            if (!union_fillable(r, depth)) return false;
            r = const_cast<Record*>(reinterpret_cast<const Record*>(union_end(r)));
            continue;
        }
        if (r->kind != il::kind::kVar) return false;
        const auto* c = static_cast<const Var*>(r);
        if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) continue;
        if (c->type != t::kStruct || fillable_type(structure_type_of(c), depth + 1)) continue;
        if (!parts_fillable(structure_type_of(c), depth + 1)) return false;
        CheckBounds bounds;
        if (is_array_entity(c) && !component_bounds(c, &bounds)) return false;
    }
    return true;
}

// Whether a structure of v's type is filled component by component: its
// type has a default, a POINTER or an ALLOCATABLE part, and those can be
// left apart.
bool parts_type(const Var* v) {
    const scan::DerivedTypeDef* d = v && v->type == t::kStruct ? structure_type_of(v) : nullptr;
    if (!d || fillable_type(d, 0) || !parts_fillable(d, 0)) return false;
    return front::storage_length(v) > 0;
}

// Whether v is a variable of parts_type that may be described: a scalar or
// an array of constant bounds, named, not a constant, POINTER, ALLOCATABLE,
// procedure or result, and not the image of a type's defaults (an absent
// OPTIONAL dummy has no storage, which the run time leaves).
bool parts_candidate(Var* v) {
    if (!v || v->kind != il::kind::kVar || v->type != t::kStruct) return false;
    if (v->flags & il::var_flag::kNumbered) return false;
    if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2NamedConstant |
                     scan::kVar2DummyProcedure | scan::kVar2FunctionResult))
        return false;
    if (v->flags3 & sema::kVar3InitialValueTemplate) return false;
    if (is_array_entity(v)) {
        CheckBounds bounds;
        if (!check_bounds_of(v, &bounds) || bounds.assumed_size || !bounds.constant_size) return false;
    }
    return parts_type(v);
}

// Whether a local of the unit keeps its storage between entries: SAVEd,
// or of static storage while locals are not.
bool saved_local(const Var* v) {
    return (v->flags3 & scan::kVar3Saved) || v->storage_class == il::storage_class::kStatic;
}

// Whether v is a structure filled by its parts that each entry stores
// before the fill (its defaults, its released ALLOCATABLE parts): a local
// of the frame, not SAVEd, or an INTENT(OUT) dummy of fixed shape.
bool default_structure(Var* v) {
    if (!parts_candidate(v)) return false;
    if (v->storage_class == il::storage_class::kDummy) {
        if ((v->flags1 & scan::kVar1Intent) != scan::kVar1IntentOut) return false;
    } else {
        if (v->flags1 & kCompilerTemporary) return false;
        if (!(v->flags1 & kReferencedOrDefined)) return false;
        if (v->flags2 & (scan::kVar2CommonMember | scan::kVar2Equivalenced | kCommonByEquivalence)) return false;
        if (v->flags3 & scan::kVar3Saved) return false;
        if (v->storage_class != il::storage_class::kAuto && v->storage_class != il::storage_class::kFortLocal)
            return false;
        if (omp_private_copy(v)) return false;
    }
    return true;
}

// Whether v is a SAVEd or static local filled by its parts once a run,
// its defaults kept: no initial value of its own, not in COMMON or an
// EQUIVALENCE.
bool saved_structure(Var* v) {
    if (!parts_candidate(v) || v->storage_class == il::storage_class::kDummy) return false;
    // Its type's defaults mark it initialised too; DATA or an initialiser
    // marks the object.
    const scan::Attributes* a = scan::attributes_of(v);
    if ((v->flags1 & kCompilerTemporary) || !a || (a->size_flags & scan::kSizeDataObject)) return false;
    if (!(v->flags1 & kReferencedOrDefined)) return false;
    if (v->flags2 & (scan::kVar2CommonMember | scan::kVar2Equivalenced | kCommonByEquivalence)) return false;
    if (scan::is_threadprivate(v) || omp_private_copy(v)) return false;
    return saved_local(v);
}

il::Esd* component_fill_descriptor(const Var* c, int depth);

// A union's descriptors: its bytes from its lowest component to its end
// outside the components that keep a value, each run one block named by
// the first component that reaches into it.
std::vector<il::Esd*> union_fill_descriptors(const Record* u) {
    const scan::BlockMarker* end = union_end(u);
    const auto* opening = reinterpret_cast<const scan::BlockMarker*>(u);
    const std::int64_t first = end->value - opening->value, last = end->value;
    std::vector<std::pair<std::int64_t, std::int64_t>> kept;
    std::vector<const Var*> components;
    for (const Record* r = u->link; r && r != reinterpret_cast<const Record*>(end); r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        const auto* c = static_cast<const Var*>(r);
        components.push_back(c);
        if (c->flags1 & scan::kVar1Initialised) kept.emplace_back(c->offset, c->offset + front::storage_length(c));
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    std::int64_t at = first;
    for (const auto& [from, to] : kept) {
        if (from > at) runs.emplace_back(at, from);
        at = std::max(at, to);
    }
    if (at < last) runs.emplace_back(at, last);
    std::vector<il::Esd*> out;
    for (const auto& [from, to] : runs) {
        const Var* named = nullptr;
        for (const Var* c : components)
            if (c->offset < to && c->offset + front::storage_length(c) > from) {
                named = c;
                break;
            }
        CheckEntries e;
        e.word((static_cast<std::uint32_t>(t::kI1) << 8) |
               (static_cast<std::uint32_t>(rzv::entity::attr_component) << 16));
        e.word(to - from);
        e.word(from);
        e.word(0);
        e.reference(name_record_constant(named ? named->name.spelling : nullptr));
        e.word(0);
        e.word(rzv::entity::flag_component);
        e.word(0);
        out.push_back(e.make());
    }
    return out;
}

// The fill descriptors of a type's components, in order: a union (which
// parts_fillable allows only as one block) one block.
std::vector<il::Esd*> component_fill_descriptors(const scan::DerivedTypeDef* d, int depth) {
    std::vector<il::Esd*> out;
    for (const Record* r = d->first_component; r; r = r->link) {
        if (r->kind == scan::kBlockMarkerKind) {
            if (reinterpret_cast<const scan::BlockMarker*>(r)->code != scan::kMarkUnion) continue;
            for (il::Esd* x : union_fill_descriptors(r)) out.push_back(x);
            r = reinterpret_cast<const Record*>(union_end(r));
            if (!r) break;
            continue;
        }
        if (r->kind == il::kind::kVar) out.push_back(component_fill_descriptor(static_cast<const Var*>(r), depth));
    }
    return out;
}

// The descriptor of one component: its offset in the structure; a
// component with a default, a POINTER or an ALLOCATABLE one marked not
// to be filled; one of a structure type filled by parts described with
// its own components (an array with its size and constant triples); any
// other one block of bytes.
il::Esd* component_fill_descriptor(const Var* c, int depth) {
    const bool described = (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0;
    const scan::DerivedTypeDef* d = !described && c->type == t::kStruct ? structure_type_of(c) : nullptr;
    const bool parts = d && !fillable_type(d, depth + 1);
    std::vector<il::Esd*> components;
    if (parts) components = component_fill_descriptors(d, depth + 1);
    CheckBounds bounds;
    const bool array = parts && is_array_entity(c) && component_bounds(c, &bounds);
    const auto rank = static_cast<std::uint32_t>(array ? bounds.triples.size() / 3 : 0);
    const std::int64_t bytes = front::storage_length(c);
    const std::uint8_t attributes = rzv::entity::attr_component | (array ? rzv::entity::attr_array : 0);
    CheckEntries e;
    e.word(rank | (static_cast<std::uint32_t>(parts ? t::kStruct : t::kI1) << 8) |
           (static_cast<std::uint32_t>(attributes) << 16));
    e.word(array && bounds.elements > 0 ? bytes / bounds.elements : bytes);
    e.word(c->offset);
    e.word(array ? bounds.elements : 0);
    e.reference(name_record_constant(c->name.spelling));
    e.word(static_cast<std::int64_t>(components.size()));
    // A component of a type with defaults is marked initialised too; its
    // own initialiser marks the component's attributes.
    const scan::Attributes* a = scan::attributes_of(c);
    const bool own_default = parts ? a && (a->size_flags & scan::kSizeDataObject) : (c->flags1 & scan::kVar1Initialised);
    const bool kept = described || own_default;
    e.word(rzv::entity::flag_component | (kept ? static_cast<std::uint32_t>(ck::c_not_filled) << 8 : 0));
    e.word(0);
    for (il::Esd* x : components) e.reference(x);
    if (array) {
        e.word(bytes);
        for (Record* r : bounds.triples) e.operand_word(r);
    }
    return e.make();
}

// The fill descriptor of a structure filled by its parts, at its storage
// (location) or its own: its components, those parts_fillable leaves
// marked; an array's element count, size and triples after them.
il::Esd* parts_descriptor(Var* v, const CheckBounds* bounds, Record* size, Record* location = nullptr,
                          std::uint8_t flags_c = 0) {
    const scan::DerivedTypeDef* d = structure_type_of(v);
    std::vector<il::Esd*> components = component_fill_descriptors(d, 0);
    const auto rank = static_cast<std::uint32_t>(bounds ? bounds->triples.size() / 3 : 0);
    CheckEntries e;
    e.word(rank | (static_cast<std::uint32_t>(t::kStruct) << 8) |
           (static_cast<std::uint32_t>(rank ? rzv::entity::attr_array : 0) << 16));
    e.word(element_size_of(v));
    if (location) e.operand_word(location);
    else e.reference(variable_storage_operand(v));
    e.word(rank && bounds->constant_size ? bounds->elements : 0);
    e.reference(name_record_constant(v->name.spelling));
    e.word(static_cast<std::int64_t>(components.size()));
    e.word(static_cast<std::uint32_t>(flags_c) << 8);
    e.word(0);
    for (il::Esd* x : components) e.reference(x);
    if (rank) {
        e.operand_word(size);
        for (Record* r : bounds->triples) e.operand_word(r);
    }
    return e.make();
}

// The fill descriptor of a variable of parts_candidate (its shape constant).
il::Esd* default_structure_descriptor(Var* v) {
    if (!is_array_entity(v)) return parts_descriptor(v, nullptr, nullptr);
    CheckBounds bounds;
    check_bounds_of(v, &bounds);
    return parts_descriptor(v, &bounds, address_constant(front::storage_length(v)));
}

// A check descriptor of v: flags B are left as the run time marks them.
il::Esd* made_check_descriptor(Var* v) {
    if (v->type == t::kStruct) return structure_fill_descriptor(v);
    const bool array = is_array_entity(v);
    CheckBounds bounds;
    if (array) check_bounds_of(v, &bounds);
    const std::int64_t length = sema::element_length(*v);
    CheckEntries d;
    fill_descriptor_head(d, v, bounds, array, length);
    d.word(0);
    // Flags B: kept where the storage stays or each entry's fill sets them.
    d.byte(0, locals_static() || starts_undefined(v));
    d.byte(0);
    d.byte(0);
    d.byte(0);
    d.word(0);
    if (array) {
        d.word(bounds.elements * length);
        for (Record* r : bounds.triples) d.word(front::integer_value(static_cast<const Cnt*>(r)));
    }
    return d.make();
}

// The check descriptor of v the fill and the scalar checks share, made
// once per unit.
il::Esd* check_descriptor(Var* v) {
    auto& made = lowering_state().check_descriptors;
    const auto key = std::make_pair(static_cast<const void*>(lowering_unit()), static_cast<const void*>(v));
    if (auto it = made.find(key); it != made.end()) return it->second;
    il::Esd* e = made_check_descriptor(v);
    made[key] = e;
    return e;
}

// Whether each bound of an array is a constant.
bool constant_bounds(Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || spec->rank <= 0) return false;
    const auto constant = [](const Record* r) { return r && r->kind == il::kind::kCnt; };
    for (std::uint32_t d = 0; d < spec->rank; ++d)
        if (!constant(lower_bound_of(spec, static_cast<int>(d))) || !constant(upper_bound_of(spec, static_cast<int>(d))))
            return false;
    return true;
}

// Whether a dummy starts undefined at an entry that lists it: an
// INTENT(OUT) scalar or explicit-shape array (of bounds read at entry in a
// unit without ENTRY statements) of a numeric, LOGICAL or CHARACTER type
// (of assumed length too) or of a derived type whose bytes may all start
// undefined.
bool dummy_starts_undefined(Var* v) {
    if (!v || v->kind != il::kind::kVar || v->storage_class != il::storage_class::kDummy) return false;
    if ((v->flags1 & scan::kVar1Intent) != scan::kVar1IntentOut) return false;
    if (v->flags & il::var_flag::kNumbered) return false;
    if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2DummyProcedure)) return false;
    if (v->type == t::kStruct && (!fillable_type(structure_type_of(v), 0) || element_size_of(v) <= 0)) return false;
    const bool assumed_length = v->type == t::kChar && sema::element_length(*v) <= 0 && assumed_length_of(v);
    if (v->type != t::kStruct && !assumed_length &&
        (v->type == t::kNchar || v->type == 0 || sema::element_length(*v) <= 0))
        return false;
    if (is_array_entity(v)) {
        if (is_assumed_shape(v)) return false;
        // With ENTRY statements a bound may read a dummy another entry passes.
        if (lowering_unit() && lowering_unit()->entries && !constant_bounds(v)) return false;
        CheckBounds bounds;
        if (!check_bounds_of(v, &bounds) || bounds.assumed_size) return false;
    }
    return true;
}

// The fill's descriptor of a dummy: its storage, stored at each entry;
// an array's size and bound triples.
il::Esd* dummy_fill_descriptor(Var* v) {
    CheckBounds bounds;
    const bool array = is_array_entity(v) && check_bounds_of(v, &bounds);
    if (v->type == t::kStruct) {
        if (!array || bounds.constant_size) return structure_fill_descriptor(v);
        return structure_fill_descriptor(v, held(run_time_bytes(bounds, address_constant(element_size_of(v)))));
    }
    const std::int64_t length = sema::element_length(*v);
    // An assumed length: the entry's length variable.
    Record* length_at_entry = length > 0 ? nullptr : assumed_length_of(v);
    CheckEntries d;
    fill_descriptor_head(d, v, bounds, array, length, length_at_entry);
    d.word(0);
    d.word(0);
    d.word(0);
    if (array) {
        // Bounds or a length known at entry: the bytes computed there.
        if (!bounds.constant_size || length_at_entry)
            d.operand_word(held(run_time_bytes(bounds, length_at_entry ? length_at_entry : address_constant(length))));
        else d.word(bounds.elements * length);
        for (Record* r : bounds.triples) d.operand_word(r);
    }
    return d.make();
}

// Whether a local array of bounds computed at entry (an automatic array)
// starts undefined at each entry: of a numeric, LOGICAL or CHARACTER type
// of constant length.
bool automatic_starts_undefined(Var* v) {
    if (!v || v->kind != il::kind::kVar || v->storage_class == il::storage_class::kDummy) return false;
    if (v->flags & il::var_flag::kNumbered) return false;
    if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2NamedConstant |
                     scan::kVar2DummyProcedure | scan::kVar2FunctionResult | scan::kVar2CommonMember |
                     kCommonByEquivalence))
        return false;
    if (v->flags1 & (kCompilerTemporary | kSaved | scan::kVar1Initialised)) return false;
    if (!(v->flags1 & kReferencedOrDefined) || (v->flags3 & scan::kVar3Saved)) return false;
    if (v->storage_class == il::storage_class::kStatic) return false;
    if (v->type == t::kStruct || v->type == t::kNchar || v->type == 0 || sema::element_length(*v) <= 0) return false;
    if (!is_array_entity(v) || is_assumed_shape(v)) return false;
    CheckBounds bounds;
    return check_bounds_of(v, &bounds) && !bounds.assumed_size && !bounds.constant_size;
}

// Whether a dummy is an assumed-shape INTENT(OUT) array the entry fills
// when its actual is contiguous: of a numeric, LOGICAL or CHARACTER type
// (of constant or assumed length), or of a derived type filled whole or by
// its parts.
bool assumed_shape_out(Var* v) {
    if (!v || v->kind != il::kind::kVar || v->storage_class != il::storage_class::kDummy) return false;
    if ((v->flags1 & scan::kVar1Intent) != scan::kVar1IntentOut || !is_assumed_shape(v)) return false;
    if (v->flags & il::var_flag::kNumbered) return false;
    if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2DummyProcedure)) return false;
    if (v->type == t::kStruct) {
        const scan::DerivedTypeDef* d = structure_type_of(v);
        return (fillable_type(d, 0) || parts_fillable(d, 0)) && element_size_of(v) > 0;
    }
    if (v->type == t::kChar && sema::element_length(*v) <= 0) return assumed_length_of(v) != nullptr;
    return v->type != t::kNchar && v->type != 0 && sema::element_length(*v) > 0;
}

Record* emit_fill_list(const std::vector<il::Esd*>& descriptors, std::uint8_t flags) {
    CheckEntries list;
    list.immediate(t::kI2, static_cast<std::int64_t>(descriptors.size()));
    // Filled once: the run time's mark stays in a static list.
    list.byte(flags, flags == 0 && locals_static());
    list.byte(0);
    for (il::Esd* d : descriptors) list.reference(d);
    CheckEntries r;
    r.byte(ck::kind_fill);
    r.byte(0);
    r.byte(0);
    r.byte(ck::undefined_byte);
    r.reference(list.make());
    return emit_runtime_call(kRoutineDebg, r.make());
}

// The lists of kind 12 for the descriptors, at most kMostPerRequest each;
// with storage_itself, calls that fill the storage the descriptors name
// rather than the unit's copies of THREADPRIVATE members.
void emit_fill_lists(const std::vector<il::Esd*>& descriptors, std::uint8_t flags, bool storage_itself = false) {
    for (std::size_t k = 0; k < descriptors.size(); k += kMostPerRequest) {
        const std::size_t n = std::min(kMostPerRequest, descriptors.size() - k);
        Record* call = emit_fill_list(std::vector<il::Esd*>(descriptors.begin() + static_cast<std::ptrdiff_t>(k),
                                                            descriptors.begin() + static_cast<std::ptrdiff_t>(k + n)),
                                      flags);
        if (storage_itself) omp_names_storage_itself(call);
    }
}

// The fill of an assumed-shape INTENT(OUT) array at its actual's storage:
// its triples run from 1 to each extent at the actual's multipliers, and
// the run time fills element by element unless they show contiguous
// storage.
void emit_assumed_shape_fill(Var* v) {
    const ShapeDescriptor* shape = shape_descriptor_of(v);
    const decl::ArraySpec* spec = specification_of(v);
    if (!shape || !spec || spec->rank <= 0 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank)) return;
    for (std::uint32_t k = 0; k < spec->rank; ++k)
        if (!shape->extent[k] || !shape->multiplier[k]) return;
    const bool derived = v->type == t::kStruct;
    const std::int64_t n = derived ? element_size_of(v) : sema::element_length(*v);
    // An assumed CHARACTER length: the entry's length variable.
    Record* length = n > 0 ? static_cast<Record*>(address_constant(n)) : assumed_length_of(v);
    if (!length) return;
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    // An absent OPTIONAL dummy: no storage, no shape.
    if (v->flags2 & scan::kVar2Optional) {
        emit_branch(ctl_opc::kBeq, skip, entity_base_holder(v), address_constant(0));
        fe3_start_block();
    }
    CheckBounds bounds;
    bounds.constant_size = false;
    // The bytes of the elements, as if contiguous.
    Record* expected = length;
    for (std::uint32_t k = 0; k < spec->rank; ++k) {
        bounds.triples.insert(bounds.triples.end(), {address_constant(1), shape->extent[k], shape->multiplier[k]});
        Var* held = nullptr;
        front::make_temporary(&held, lowering_state().address_type, 0, 1, nullptr, front::kVarRecordSize, 0);
        emit_il_move(0, held, size_product(expected, clamp_extent(shape->extent[k])));
        expected = held;
    }
    il::Esd* d = nullptr;
    if (derived && !fillable_type(structure_type_of(v), 0)) {
        d = parts_descriptor(v, &bounds, expected, entity_base_holder(v), ck::c_fill_by_strides);
    } else {
        // Elements of a whole-filled type are blocks of bytes.
        const auto rank = static_cast<std::uint32_t>(bounds.triples.size() / 3);
        CheckEntries e;
        e.word(rank | (static_cast<std::uint32_t>(derived ? t::kI1 : v->type) << 8) |
               (static_cast<std::uint32_t>(rzv::entity::attr_array) << 16));
        e.operand_word(length);
        e.operand_word(entity_base_holder(v));
        e.word(0);
        e.reference(name_record_constant(v->name.spelling));
        e.word(0);
        e.word(static_cast<std::uint32_t>(ck::c_fill_by_strides) << 8);
        e.word(0);
        e.operand_word(expected);
        for (Record* r : bounds.triples) e.operand_word(r);
        d = e.make();
    }
    emit_fill_lists({d}, ck::list_every_entry | ck::list_dummies);
    start_labelled_block(skip, lowering_state().statement_line_record);
}

// The storages of the modules the unit and its hosts use: filled once a
// run, by the first unit that runs (a shared list flag tells the run time).
void emit_module_fill(const Pud* unit) {
    for (const Pud* u = unit; u; u = u->parent) {
        for (const il::CommonBlock* b = u->common_blocks; b; b = b->next) {
            if (!(b->flags & il::kCommonUseAssociated)) continue;
            std::vector<il::Esd*> descriptors;
            bool threadprivate = false;
            for (const il::CommonMember* m = b->members; m; m = m->next) {
                if (!m->starts_undefined) continue;
                const bool own = scan::is_threadprivate(m->symbol);
                const std::size_t before = descriptors.size();
                // A THREADPRIVATE member's own descriptor: the shared one
                // becomes the unit's copy's in its checks.
                if (describable(m->symbol))
                    descriptors.push_back(own ? made_check_descriptor(m->symbol) : check_descriptor(m->symbol));
                else if (parts_candidate(m->symbol))
                    descriptors.push_back(default_structure_descriptor(m->symbol));
                threadprivate = threadprivate || (own && descriptors.size() > before);
            }
            // Each list's first entry keys it: every user makes the same
            // lists. THREADPRIVATE members are filled in the storage (the
            // master's instance) before the unit loads its copies and before
            // other threads' instances are made from it.
            emit_fill_lists(descriptors, ck::list_shared_storage, threadprivate);
        }
    }
}

void emit_fill(const std::vector<Var*>& variables, std::uint8_t flags) {
    std::vector<il::Esd*> descriptors;
    descriptors.reserve(variables.size());
    for (Var* v : variables) descriptors.push_back(check_descriptor(v));
    emit_fill_list(descriptors, flags);
}

// The fill descriptor of the storage an ALLOCATE has just made for a
// component or a derived-type object, reached through its array
// descriptor: a type whose bytes may all start undefined as one block per
// element, one with defaults or POINTER or ALLOCATABLE parts by its other
// components (the defaults and descriptors the ALLOCATE has stored are
// kept). Null for national characters and types that cannot be filled
// apart.
il::Esd* allocated_fill_descriptor(const ListedObject& l) {
    Var* v = l.entity;
    if (!l.descriptor || v->type == t::kNchar || v->type == 0 || (v->flags & il::var_flag::kNumbered)) return nullptr;
    const bool derived = v->type == t::kStruct;
    const scan::DerivedTypeDef* d = derived ? structure_type_of(v) : nullptr;
    const bool block = !derived || fillable_type(d, 0);
    if (derived && !block && !parts_fillable(d, 0)) return nullptr;
    Record* length = nullptr;
    if (derived) {
        const std::int32_t n = element_size_of(v);
        length = n > 0 ? address_constant(n) : nullptr;
    } else {
        length = v->type == t::kChar && v->descriptor && v->descriptor->size ? v->descriptor->size : nullptr;
        if (v->type != t::kChar && sema::element_length(*v) > 0) length = address_constant(sema::element_length(*v));
    }
    if (!length || (length->kind != il::kind::kCnt && length->kind != il::kind::kVar)) return nullptr;
    const decl::ArraySpec* spec = is_array_entity(v) ? specification_of(v) : nullptr;
    const std::uint32_t rank = spec ? spec->rank : 0;
    std::vector<il::Esd*> components;
    if (!block) components = component_fill_descriptors(d, 0);
    std::uint8_t attributes = l.pointer ? rzv::entity::attr_pointer : rzv::entity::attr_allocatable;
    if (rank) attributes |= rzv::entity::attr_array;
    CheckEntries e;
    e.word(rank | (static_cast<std::uint32_t>(block && derived ? t::kI1 : v->type) << 8) |
           (static_cast<std::uint32_t>(attributes) << 16));
    e.operand_word(length);
    e.reference(descriptor_storage(l.descriptor));
    e.word(0);
    e.reference(name_record_constant(v->name.spelling));
    e.word(static_cast<std::int64_t>(components.size()));
    e.word(0);
    e.word(0);
    for (il::Esd* x : components) e.reference(x);
    // The size and the triples stand in the array descriptor.
    for (std::uint32_t w = 0; w < (rank ? 1 + 3 * rank : 0); ++w) e.word(0);
    return e.make();
}

}  // namespace

il::Esd* variable_check_descriptor(Var* v) { return check_descriptor(v); }

Var* checked_variable(const il::Esd* e) {
    for (const auto& [key, made] : lowering_state().check_descriptors)
        if (made == e && key.first == lowering_unit()) return static_cast<Var*>(const_cast<void*>(key.second));
    return nullptr;
}

bool locals_static() { return locals_static(lowering_unit()); }

bool locals_static(const Pud* u) {
    const auto* o = static_cast<const driver::OptionBlock*>(u ? u->option_block : nullptr);
    if (o && o->automatic_storage) return false;
    // A procedure that may run more than once at a time keeps its locals
    // in its frame: a RECURSIVE one, or any under OpenMP.
    const bool procedure = u && u->unit_kind != 1 && u->unit_kind != 2 && u->unit_kind != 7;
    return !(procedure &&
             ((u->frame_flags & il::pud_frame::kRecursive) || (o && o->recursive) || driver::openmp_directives()));
}

bool reads_value(int mode, const Var* v) {
    if (v && v == g_output_item) {
        g_output_item = nullptr;
        return true;
    }
    return mode == 1;
}

void mark_output_item(const Record* item) {
    g_output_item = nullptr;
    if (!item || !undefined_checks_on()) return;
    if (item->kind == il::kind::kVar) g_output_item = static_cast<const Var*>(item);
    else if (item->kind == kDsbKind) g_output_item = reinterpret_cast<const Dsb*>(item)->entity;
    else if (item->kind == sema::kDseKind) g_output_item = reinterpret_cast<const sema::Dse*>(item)->component;
}

void mark_array_read(const void* reference) {
    const LoweringState& s = lowering_state();
    g_array_read = undefined_checks_on() && !s.where_mask && !s.forall_nest_current ? reference : nullptr;
}

bool takes_array_read(const void* reference) {
    if (!reference || reference != g_array_read) return false;
    g_array_read = nullptr;
    return true;
}

void mark_chain_reference(const void* chain, bool stores) {
    g_chain_reference = undefined_checks_on() ? chain : nullptr;
    g_chain_stores = g_chain_reference && stores;
}

bool takes_chain_reference(const void* chain) {
    if (!chain || chain != g_chain_reference) return false;
    g_chain_reference = nullptr;
    return true;
}

bool taken_chain_stores() { return g_chain_stores; }

KeptChainMark::KeptChainMark() : chain_(g_chain_reference), stores_(g_chain_stores) {}

KeptChainMark::~KeptChainMark() {
    g_chain_reference = chain_;
    g_chain_stores = stores_;
}

void note_allocation_reported(const Var* v) {
    g_allocation_reported.emplace_back(lowering_state().current_statement, v);
}

bool allocation_reported(const Var* v) {
    const void* statement = lowering_state().current_statement;
    auto& list = g_allocation_reported;
    std::erase_if(list, [statement](const auto& e) { return e.first != statement; });
    const auto it = std::find(list.begin(), list.end(), std::make_pair(statement, v));
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void emit_array_value_check(Var* v) {
    if (!undefined_checks_on() || !v || !is_array_entity(v) || inside_open_region()) return;
    if (v->type == t::kStruct) {
        emit_structure_value_check(v);
        return;
    }
    // An ALLOCATABLE array's storage, bounds and size stand in its array
    // descriptor (one of a dummy or derived type is not checked).
    const bool allocatable = (v->flags2 & scan::kVar2Allocatable) && !(v->flags2 & scan::kVar2Pointer) &&
                             !(v->flags1 & scan::kVar1Dummy) && v->type != t::kStruct;
    il::Esd* descriptor = nullptr;
    if (allocatable) descriptor = described_entity_descriptor(v, nullptr);
    else if (describable(v) && v->type != t::kStruct) descriptor = check_descriptor(v);
    if (!descriptor) return;
    CheckEntries r;
    r.byte(ck::kind_defined);
    r.byte(ck::form_array);
    r.byte(0);
    r.byte(0);
    r.word(lowering_state().current_position);
    r.reference(descriptor);
    emit_runtime_call(kRoutineDebg, r.make());
    if (allocatable) note_allocation_reported(v);
}

void emit_undefined_value_check(Var* v) {
    if (v && v->type == t::kStruct && !is_array_entity(v)) {
        emit_structure_value_check(v);
        return;
    }
    if (!undefined_checks_on() || is_array_entity(v) || !describable(v)) return;
    // Checked or defined already in this stretch of code.
    if (track_entity_list(v, kEntityQuery)) return;
    // An open loop's DO variable holds the value its DO statement gave it.
    for (const Var* d : open_do_variables())
        if (d == v) return;
    CheckEntries r;
    r.byte(ck::kind_defined);
    r.byte(ck::form_scalar);
    r.byte(0);
    r.byte(0);
    r.word(lowering_state().current_position);
    r.reference(check_descriptor(v));
    emit_runtime_call(kRoutineDebg, r.make());
    track_entity_list(v, kEntityAdd);
}

void emit_allocated_fill(const std::vector<ListedObject>& objects, const std::vector<bool>& whole_variable,
                         Record* status) {
    if (!undefined_checks_on()) return;
    std::vector<il::Esd*> descriptors;
    for (std::size_t k = 0; k < objects.size() && k < whole_variable.size(); ++k) {
        const ListedObject& l = objects[k];
        if (!l.entity) continue;
        il::Esd* d = whole_variable[k] && l.entity->type != t::kStruct ? described_entity_descriptor(l.entity, nullptr)
                                                                       : allocated_fill_descriptor(l);
        if (d) descriptors.push_back(d);
    }
    if (descriptors.empty()) return;
    Oud* skip = nullptr;
    if (status) {
        front::make_label(&skip, 0);
        emit_branch(ctl_opc::kBne, skip, status, address_constant(0));
        fe3_start_block();
    }
    emit_fill_lists(descriptors, ck::list_every_entry);
    if (skip) start_labelled_block(skip, lowering_state().statement_line_record);
}

void emit_local_fill(const Pud* unit, const front::Der* dummies) {
    if (!undefined_checks_on() || !unit) return;
    // INTENT(OUT) dummies the entry lists: their actuals' storage, at every entry.
    std::vector<il::Esd*> out;
    for (const front::Der* d = dummies; d; d = d->next) {
        auto* v = static_cast<Var*>(d->object);
        if (dummy_starts_undefined(v)) out.push_back(dummy_fill_descriptor(v));
        else if (default_structure(v)) out.push_back(default_structure_descriptor(v));
    }
    emit_fill_lists(out, ck::list_every_entry | ck::list_dummies);
    // Automatic arrays: new storage at every entry (an outlined OpenMP
    // region's are its private copies, which its constructs set up).
    std::vector<il::Esd*> automatic;
    if (!(unit->prl_marks & il::pud_prl::kOutlined))
        for (Record* r = unit->variables; r; r = r->link)
            if (r->kind == il::kind::kVar && automatic_starts_undefined(static_cast<Var*>(r)))
                automatic.push_back(dummy_fill_descriptor(static_cast<Var*>(r)));
    emit_fill_lists(automatic, ck::list_every_entry);
    for (const front::Der* d = dummies; d; d = d->next)
        if (assumed_shape_out(static_cast<Var*>(d->object))) emit_assumed_shape_fill(static_cast<Var*>(d->object));
    emit_module_fill(unit);
    const LoweringState& s = lowering_state();
    std::vector<Var*> variables;
    for (Record* r = unit->variables; r; r = r->link) {
        auto* v = static_cast<Var*>(r);
        if (r->kind == il::kind::kVar && starts_undefined(v)) variables.push_back(v);
    }
    // Under -Hx every entry fills again.
    const std::uint8_t flags = s.check_pointers ? ck::list_every_entry : 0;
    std::vector<il::Esd*> defaults;
    for (Record* r = unit->variables; r; r = r->link)
        if (r->kind == il::kind::kVar && default_structure(static_cast<Var*>(r)))
            defaults.push_back(default_structure_descriptor(static_cast<Var*>(r)));
    emit_fill_lists(defaults, flags);
    // SAVEd and static structures filled by their parts: once a run, at
    // whichever entry runs first (the run time keys the list by the
    // storage of its first variable).
    std::vector<il::Esd*> saved;
    for (Record* r = unit->variables; r; r = r->link)
        if (r->kind == il::kind::kVar && saved_structure(static_cast<Var*>(r)))
            saved.push_back(default_structure_descriptor(static_cast<Var*>(r)));
    emit_fill_lists(saved, ck::list_shared_storage);
    for (std::size_t k = 0; k < variables.size(); k += kMostPerRequest) {
        const std::size_t n = std::min(kMostPerRequest, variables.size() - k);
        emit_fill(std::vector<Var*>(variables.begin() + static_cast<std::ptrdiff_t>(k),
                                    variables.begin() + static_cast<std::ptrdiff_t>(k + n)),
                  flags);
    }
}

}  // namespace rzq::lower
