// The subscript and substring check of a reference: a check request
// (kind, form, line, descriptor) and the entity's check descriptor (rank,
// type, length, name, bounds, then the reference's subscripts and
// substring) as two parameter lists the call stores, then the call of
// rzv_debg. Also the shape checks of array statements (-He) and the
// association, allocation and presence checks before a read (-Hu).
#include "lower/reference_checks.h"

#include <algorithm>
#include <map>

#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/sema/fe2.h"
#include "lower/control_flow.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/array_regions.h"
#include "lower/call_checks.h"
#include "lower/calls.h"
#include "lower/components.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entity_descriptors.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/parameter_lists.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/undefined_checks.h"
#include "rzv/check_request.h"

namespace rzq::lower {
namespace {

namespace ck = rzv::check;
namespace ent = rzv::entity;
namespace t = il::type;

constexpr std::uint32_t kPointer = 0x1000000, kAllocatable = 0x40;  // second flag word

bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t value_of(const Record* c) { return front::integer_value(static_cast<const Cnt*>(c)); }

// A bound or multiplier the descriptor can carry: a constant or a variable.
bool usable(const Record* r) { return r && (r->kind == il::kind::kCnt || r->kind == il::kind::kVar); }

// The character length of v as an operand, or null.
Record* character_length(const Var* v) {
    const il::Ted* ted = v->descriptor;
    return ted && usable(ted->size) ? ted->size : nullptr;
}

// Whether a subscript is within constant bounds for every value it takes.
bool proved(const CheckedSubscript& subscript, const Record* lower, const Record* upper) {
    if (!is_cnt(lower) || !is_cnt(upper)) return false;
    std::int64_t low = subscript.constant, high = subscript.constant;
    if (subscript.variable) {
        std::int64_t first = 0, last = 0;
        if (subscript.variable->kind != il::kind::kVar ||
            !do_variable_range(static_cast<const Var*>(subscript.variable), &first, &last))
            return false;
        low += first;
        high += last;
    }
    return low >= value_of(lower) && high <= value_of(upper);
}

}  // namespace

void CheckEntries::operand_word(Record* operand) {
    if (is_cnt(operand)) word(value_of(operand));
    else value(convert_operand(operand, t::kI4, 0, 0, nullptr, nullptr, nullptr), t::kI4);
}

bool subscript_checks_on() {
    const LoweringState& s = lowering_state();
    return s.check_subscripts_option && !s.managed_target && !s.addr64;
}

bool undefined_checks_on() {
    const LoweringState& s = lowering_state();
    return s.check_mode && s.check_undefined && !s.managed_target && !s.addr64;
}

bool reference_values_kept() { return subscript_checks_on() || undefined_checks_on(); }

Record* held(Record* r) {
    if (!r || usable(r)) return r;
    Var* temporary = nullptr;
    front::make_temporary(&temporary, r->type, 0, 1, nullptr, front::kVarRecordSize, 0);
    emit_il_move(0, temporary, r);
    return temporary;
}

// The constant bound triples of an array component, its multipliers
// from its element size; false when a bound is not constant.
bool component_bounds(const Var* c, CheckBounds* out) {
    *out = CheckBounds{};
    const decl::ArraySpec* spec = specification_of(c);
    if (!spec || spec->rank <= 0) return false;
    std::int64_t running = element_size_of(c);
    for (std::uint32_t d = 0; d < spec->rank && d < static_cast<std::uint32_t>(decl::kMaxRank); ++d) {
        Record* lower = lower_bound_of(spec, static_cast<int>(d));
        Record* upper = upper_bound_of(spec, static_cast<int>(d));
        if (!lower || !upper || lower->kind != il::kind::kCnt || upper->kind != il::kind::kCnt || running <= 0)
            return false;
        const std::int64_t extent = std::max<std::int64_t>(
            front::integer_value(static_cast<const Cnt*>(upper)) - front::integer_value(static_cast<const Cnt*>(lower)) + 1,
            0);
        out->triples.insert(out->triples.end(), {lower, upper, address_constant(running)});
        out->elements *= extent;
        running *= extent;
    }
    return true;
}

namespace {

using ComponentLists = std::map<const scan::DerivedTypeDef*, std::vector<il::Esd*>>;
constexpr int kDeepestCheckedType = 16;

bool check_components_at(const scan::DerivedTypeDef* d, int depth, ComponentLists& made, std::vector<il::Esd*>* out);

// The check descriptor of one component at its offset: its type, element
// length, a derived one's components, an array's size and triples.
il::Esd* component_check_descriptor(const Var* c, const std::vector<il::Esd*>& components, const CheckBounds* bounds,
                                    std::int64_t length) {
    const auto rank = static_cast<std::uint32_t>(bounds ? bounds->triples.size() / 3 : 0);
    const bool derived = c->type == t::kStruct;
    CheckEntries e;
    const std::uint8_t attributes = ent::attr_component | (rank ? ent::attr_array : 0);
    e.word(rank | (static_cast<std::uint32_t>(c->type) << 8) | (static_cast<std::uint32_t>(attributes) << 16));
    e.word(length);
    e.word(c->offset);
    e.word(0);
    e.reference(name_record_constant(c->name.spelling));
    e.word(static_cast<std::int64_t>(components.size()));
    e.word(ent::flag_component | (static_cast<std::uint32_t>(ck::d_derived_type) << 16));
    e.word(0);
    for (il::Esd* x : components) e.reference(x);
    if (rank || derived) {
        e.word(rank ? bounds->elements * length : 0);
        if (bounds)
            for (Record* r : bounds->triples) e.operand_word(r);
        if (derived) e.word(0);
    }
    return e.make();
}

bool check_components_at(const scan::DerivedTypeDef* d, int depth, ComponentLists& made, std::vector<il::Esd*>* out) {
    if (!d || depth > kDeepestCheckedType) return false;
    if (auto it = made.find(d); it != made.end()) {
        *out = it->second;
        return true;
    }
    std::vector<il::Esd*> list;
    for (const Record* r = d->first_component; r; r = r->link) {
        // A union's maps share bytes, which a map in use leaves undefined
        // in part: its fields are not tested.
        if (r->kind == scan::kBlockMarkerKind) {
            if (reinterpret_cast<const scan::BlockMarker*>(r)->code != scan::kMarkUnion) return false;
            r = reinterpret_cast<const Record*>(union_end(r));
            if (!r) return false;
            continue;
        }
        if (r->kind != il::kind::kVar) continue;
        const auto* c = static_cast<const Var*>(r);
        if (c->flags2 & (kPointer | kAllocatable)) continue;
        const bool derived = c->type == t::kStruct;
        std::int64_t length = 0;
        if (derived) length = element_size_of(c);
        else if (c->type == t::kChar || c->type == t::kNchar) {
            const Record* n = character_length(c);
            length = is_cnt(n) ? value_of(n) : 0;
        } else length = sema::element_length(*c);
        if (length <= 0 || c->type == 0) return false;
        CheckBounds bounds;
        const bool array = is_array_entity(c);
        if (array && (!component_bounds(c, &bounds) || !bounds.constant_size)) return false;
        std::vector<il::Esd*> inner;
        if (derived && !check_components_at(structure_type_of(c), depth + 1, made, &inner)) return false;
        list.push_back(component_check_descriptor(c, inner, array ? &bounds : nullptr, length));
    }
    made[d] = list;
    *out = std::move(list);
    return true;
}

}  // namespace

bool structure_check_components(const Var* v, std::vector<il::Esd*>* out) {
    out->clear();
    ComponentLists made;
    return v && v->type == t::kStruct && check_components_at(structure_type_of(v), 0, made, out) && !out->empty();
}

bool check_bounds_of(Var* v, CheckBounds* out) {
    *out = CheckBounds{};
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || !spec->strides || spec->rank <= 0) return false;
    const auto rank = static_cast<std::uint32_t>(spec->rank);
    std::int64_t running = sema::element_length(*v);
    if ((v->type == t::kChar || v->type == t::kNchar) && !is_cnt(character_length(v))) running = 0;
    for (std::uint32_t d = 0; d < rank; ++d) {
        // Bounds read at an entry (an adjustable array's): in temporaries.
        Record* lower = held(lower_bound_of(spec, static_cast<int>(d)));
        Record* upper = held(upper_bound_of(spec, static_cast<int>(d)));
        // An expression bound the entry has just computed.
        if (!lower) lower = entry_bound_now(v, static_cast<int>(d), false);
        if (!upper) upper = entry_bound_now(v, static_cast<int>(d), true);
        auto* multiplier = static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]));
        // An assumed-size array's last upper bound is its lower.
        if (!upper && d + 1 == rank && (spec->shape & decl::kShapeAssumedSize)) {
            upper = lower;
            out->assumed_size = true;
        }
        // Strides not laid out yet (at an entry): the element length and the
        // extents before give them.
        if (!multiplier && running > 0) multiplier = address_constant(running);
        // An assumed-length element's: its length, set at entry.
        if (!multiplier && d == 0 && v->type == t::kChar) multiplier = character_length(v);
        if (!multiplier && d > 0 && running == 0) {
            const std::size_t k = out->triples.size() - 3;
            Record* extent = emit_index_op(opc::kAdd, emit_index_op(opc::kSub, out->triples[k + 1], out->triples[k]),
                                           address_constant(1));
            multiplier = held(size_product(out->triples[k + 2], clamp_extent(extent)));
        }
        if (!usable(lower) || !usable(upper) || !usable(multiplier)) return false;
        running = is_cnt(lower) && is_cnt(upper) && is_cnt(multiplier)
                      ? value_of(multiplier) * std::max<std::int64_t>(value_of(upper) - value_of(lower) + 1, 0)
                      : 0;
        out->triples.insert(out->triples.end(), {lower, upper, multiplier});
        if (is_cnt(lower) && is_cnt(upper) && !out->assumed_size) {
            const std::int64_t extent = value_of(upper) - value_of(lower) + 1;
            out->elements *= extent > 0 ? extent : 0;
        } else {
            out->constant_size = false;
        }
    }
    return true;
}

Record* run_time_bytes(const CheckBounds& bounds, Record* length) {
    Record* bytes = length;
    for (std::size_t k = 0; k + 2 < bounds.triples.size(); k += 3) {
        Record* extent = emit_index_op(opc::kAdd, emit_index_op(opc::kSub, bounds.triples[k + 1], bounds.triples[k]),
                                       address_constant(1));
        bytes = size_product(bytes, clamp_extent(extent));
    }
    return bytes;
}

il::Esd* entity_check_descriptor(Var* v, Record* location, std::uint8_t flags_b, std::uint8_t flags_c,
                                 std::uint8_t flags_d, bool address) {
    if (!v || v->kind != il::kind::kVar || (v->flags2 & (kPointer | kAllocatable))) return nullptr;
    const bool character = v->type == t::kChar || v->type == t::kNchar;
    if (v->type == t::kStruct) return nullptr;
    Record* length = character ? character_length(v) : nullptr;
    if (!character) {
        const std::int64_t n = sema::element_length(*v);
        if (n > 0) length = address_constant(n);
    }
    if (!length) return nullptr;
    const bool array = (v->shape_flags & scan::kShapeArray) != 0;
    CheckBounds bounds;
    if (array && !check_bounds_of(v, &bounds)) return nullptr;
    const auto rank = static_cast<std::uint32_t>(bounds.triples.size() / 3);
    if (bounds.assumed_size) flags_b |= ck::b_assumed_size;
    const bool sized = !array || (bounds.constant_size && is_cnt(length));
    // An array of bounds or length known at run time (an adjustable or
    // automatic array): its byte size is computed here, as a dummy's
    // against its actual's, as an actual's against its dummy's. An
    // assumed-size array's is not known.
    Record* run_time_size = nullptr;
    if (array && !sized && !bounds.assumed_size) run_time_size = run_time_bytes(bounds, length);
    if (!sized && !run_time_size) flags_c |= ck::c_size_not_compared;
    CheckEntries d;
    const std::uint8_t attributes = rank ? ent::attr_array : 0;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(attributes) << 16));
    d.operand_word(length);
    if (location && address) d.value(location, lowering_state().address_type);
    else if (location) d.reference(location);
    else d.word(0);
    d.word(array && bounds.constant_size ? bounds.elements : 0);
    d.reference(variable_name_constant(v));
    d.word(0);
    d.word(flags_b | (static_cast<std::uint32_t>(flags_c) << 8) | (static_cast<std::uint32_t>(flags_d) << 16));
    d.word(0);
    if (array) {
        if (sized) d.word(bounds.elements * value_of(length));
        else if (run_time_size) d.operand_word(run_time_size);
        else d.word(0);
        for (Record* r : bounds.triples) d.operand_word(r);
    } else if (is_cnt(length)) {
        d.word(value_of(length));
    } else {
        d.operand_word(length);
    }
    return d.make();
}

bool inside_open_region() {
    const RegionRecord* region = current_region();
    return region && region->open;
}

namespace {
std::vector<const void*> g_prechecked;
}  // namespace

void note_prechecked(const void* reference) { g_prechecked.push_back(reference); }
void forget_prechecked(const void* reference) {
    g_prechecked.erase(std::remove(g_prechecked.begin(), g_prechecked.end(), reference), g_prechecked.end());
}
bool prechecked(const void* reference) {
    return std::find(g_prechecked.begin(), g_prechecked.end(), reference) != g_prechecked.end();
}
void clear_prechecked() { g_prechecked.clear(); }

bool shape_checks_on() {
    const LoweringState& s = lowering_state();
    return s.check_mode && s.check_extents && !s.managed_target && !s.addr64;
}

namespace {

void emit_shape_event(std::uint8_t kind) {
    if (!shape_checks_on()) return;
    CheckEntries r;
    r.byte(kind);
    r.byte(0);
    r.byte(0);
    r.byte(0);
    emit_runtime_call(kRoutineDebg, r.make());
}

}  // namespace

void emit_shape_push() { emit_shape_event(ck::kind_shape_push); }
void emit_shape_pop() { emit_shape_event(ck::kind_shape_pop); }

bool shape_first_recorded() {
    const auto* level = static_cast<const RequestLevel*>(lowering_state().request_level);
    return level && level->check_count > 0;
}

void emit_shape_check(const void* request, const Record* shape, const Var* v, bool computed, bool in_region) {
    LoweringState& s = lowering_state();
    auto* level = static_cast<RequestLevel*>(s.request_level);
    if (!shape_checks_on() || !request || request != s.shape_checked_request || !level || !shape) return;
    if (!in_region && inside_open_region()) return;
    const auto* szd = reinterpret_cast<const front::Szd*>(shape);
    if (szd->rank < 1 || szd->rank > front::kMaxRank) return;
    CheckEntries extents;
    for (std::uint32_t k = 0; k < szd->rank; ++k)
        if (!szd->extents[k] || (!computed && !usable(szd->extents[k]))) return;
    for (std::uint32_t k = 0; k < szd->rank; ++k) {
        Record* extent = szd->extents[k];
        // A computed extent is referenced through a temporary.
        if (!usable(extent)) {
            Var* copy = new_address_temporary();
            emit_il_move(0, copy, extent);
            extent = copy;
        }
        extents.reference(extent);
    }
    CheckEntries r;
    r.byte(ck::kind_shape);
    r.byte(0);
    r.byte(level->check_count++ ? 1 : 0);
    r.byte(0);
    r.word(s.current_position);
    r.reference(extents.make());
    r.word(level->depth);
    r.reference_or_zero(v && !(v->flags & il::var_flag::kNumbered) ? name_record_constant(v->name.spelling) : nullptr);
    r.word(szd->rank);
    emit_runtime_call(kRoutineDebg, r.make());
}

il::Esd* described_entity_descriptor(Var* v, const std::vector<CheckedSubscript>* subscripts) {
    if (v->type == t::kStruct || v->type == t::kNchar || v->type == 0 || (v->flags & il::var_flag::kNumbered))
        return nullptr;
    Var* descriptor = entity_descriptor(static_cast<const Var*>(v));
    if (!descriptor || is_descriptor_view(descriptor)) return nullptr;
    const decl::ArraySpec* spec = is_array_entity(v) ? specification_of(v) : nullptr;
    const std::uint32_t rank = spec ? spec->rank : 0;
    if (subscripts && subscripts->size() != rank) return nullptr;
    std::uint8_t attributes = (v->flags2 & kPointer) ? ent::attr_pointer : ent::attr_allocatable;
    if (rank) attributes |= ent::attr_array;
    CheckEntries d;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(attributes) << 16));
    d.operand_word(element_length_operand(static_cast<const Var*>(v)));
    d.reference(descriptor_storage(descriptor));
    d.word(0);
    d.reference(variable_name_constant(v));
    // The size and the triples stand in the array descriptor.
    for (std::uint32_t w = 0; w < 3 + (rank ? 1 + 3 * rank : 0); ++w) d.word(0);
    if (subscripts)
        for (const CheckedSubscript& subscript : *subscripts) d.operand_word(subscript.value);
    return d.make();
}

namespace {

// The undefined-value check of a scalar or an element read through a
// POINTER or ALLOCATABLE entity. False when not given.
bool emit_target_value_check(Var* v, const CheckedReference& reference) {
    for (const CheckedSubscript& subscript : reference.subscripts)
        if (!subscript.value) return false;
    il::Esd* descriptor = described_entity_descriptor(v, &reference.subscripts);
    if (!descriptor) return false;
    CheckEntries r;
    r.byte(ck::kind_defined);
    r.byte(reference.subscripts.empty() ? ck::form_scalar : ck::form_element);
    r.byte(0);
    r.byte(0);
    r.word(lowering_state().current_position);
    r.reference(descriptor);
    emit_runtime_call(kRoutineDebg, r.make());
    return true;
}

}  // namespace

void emit_storage_check(Var* v, Record* base, const CheckedReference* value, Var* descriptor, bool through_base) {
    if (!undefined_checks_on() || !v || v->kind != il::kind::kVar || !base || (v->flags & il::var_flag::kNumbered))
        return;
    const LoweringState& s = lowering_state();
    CheckEntries r;
    if (v->flags2 & kPointer) {
        r.byte(ck::kind_associated);
        r.byte(0);
        r.byte(0);
        r.byte(0);
        r.word(s.current_position);
        r.value(base, s.address_type);
        r.reference(variable_name_constant(v));
        emit_runtime_call(kRoutineDebg, r.make());
        if (value) emit_target_value_check(v, *value);
        return;
    }
    const bool allocatable = (v->flags2 & kAllocatable) != 0;
    if (allocatable && value && emit_target_value_check(v, *value)) return;
    const bool optional = (v->flags2 & scan::kVar2Optional) && v->storage_class == il::storage_class::kDummy;
    if (!allocatable && !optional) return;
    if (allocatable && !descriptor) descriptor = entity_descriptor(static_cast<const Var*>(v));
    if (allocatable && !descriptor) return;
    const decl::ArraySpec* spec = specification_of(v);
    const std::uint32_t rank = spec ? spec->rank : 0;
    std::uint8_t attributes = rank ? ent::attr_array : 0;
    if (allocatable) attributes |= ent::attr_allocatable;
    // The descriptor: rank, type, attributes and the location, which is the
    // array descriptor of an allocatable and the address of a dummy.
    CheckEntries d;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(attributes) << 16));
    d.word(0);
    if (allocatable) d.reference(descriptor_storage(descriptor));
    else d.value(base, s.address_type);
    d.word(0);
    d.reference(variable_name_constant(v));
    d.word(0);
    d.word(static_cast<std::uint32_t>(optional ? ck::d_optional : 0) << 16);
    d.word(0);
    r.byte(ck::kind_present_allocated);
    r.byte(!rank ? ck::form_scalar : through_base ? ck::form_element : ck::form_array);
    r.byte(0);
    r.byte(0);
    r.word(s.current_position);
    r.reference(d.make());
    emit_runtime_call(kRoutineDebg, r.make());
}

void emit_definition_check(Record* target, bool stores_elements) {
    if (!undefined_checks_on() || !target) return;
    // A component chain's POINTER and ALLOCATABLE parts are checked as it is lowered.
    if (target->kind == sema::kDseKind) {
        // An array value stored through an ALLOCATABLE or POINTER part is
        // stored inside the region, where no check is made: a copy of the
        // chain is lowered for its checks first.
        if (stores_elements && !inside_open_region() && repeatable_chain_with_storage_parts(target)) {
            Record* copy = fe3_copy_expression(target);
            mark_chain_reference(copy, true);
            LoweringRequest shape_only{};
            std::uint8_t is_array = 0;
            lower_expression(copy, &shape_only, &is_array, nullptr, 0);
            mark_chain_reference(nullptr);
            return;
        }
        mark_chain_reference(target);
        return;
    }
    Var* v = nullptr;
    if (target->kind == il::kind::kVar) v = static_cast<Var*>(target);
    else if (target->kind == kDsbKind) v = reinterpret_cast<Dsb*>(target)->entity;
    if (!v || v->kind != il::kind::kVar) return;
    const bool optional = (v->flags2 & scan::kVar2Optional) && v->storage_class == il::storage_class::kDummy;
    if (!(v->flags2 & (kPointer | kAllocatable)) && !optional) return;
    const bool part = target->kind == kDsbKind && reinterpret_cast<Dsb*>(target)->subscripts;
    emit_storage_check(v, entity_base_holder(v), nullptr, nullptr, part || stores_elements);
}

ActualStorageCheck::ActualStorageCheck(Record* value, bool check) {
    if (check) emit_definition_check(value);
}

ActualStorageCheck::~ActualStorageCheck() { mark_chain_reference(nullptr); }

void emit_subscript_check(Var* v, const CheckedReference& reference) { emit_reference_check(v, reference, false); }

namespace {

// The check descriptor of a reference to v with its subscripts and
// substring stored in it, and the reference's form; no descriptor when
// the check cannot be given. location: the address word (null: 0); a
// component's is its offset in the enclosing object. proved: every
// subscript is proved in range and there is no substring; then no
// descriptor is made unless keep_proved.
struct ReferenceDescriptor {
    il::Esd* descriptor = nullptr;
    std::uint8_t form = 0;
    bool proved = false;
    bool vectors = false;  // the entries are of the vector width
};

ReferenceDescriptor reference_descriptor(Var* v, const CheckedReference& reference, Record* location,
                                         bool component, bool keep_proved, bool joined = false,
                                         Var* view = nullptr, bool length_only = false, bool whole = false,
                                         const std::vector<il::Esd*>* components = nullptr) {
    ReferenceDescriptor out;
    // A POINTER or ALLOCATABLE array's bounds stand in its array descriptor,
    // which the run time reads (a reference through an unallocated or
    // disassociated one is not checked here): the entity's own, or for a
    // component the one view addresses. length_only: a substring of a
    // scalar, which needs none.
    Var* described = nullptr;
    if ((v->flags2 & (kPointer | kAllocatable)) && !length_only) {
        if (component || joined || (v->flags & il::var_flag::kNumbered)) return out;
        described = view ? view : entity_descriptor(static_cast<const Var*>(v));
        if (!described) return out;
        location = descriptor_storage(described);
    }
    const bool character = v->type == t::kChar || v->type == t::kNchar;
    const bool derived = v->type == t::kStruct;
    const bool substring = reference.start && reference.end;
    const bool section = !reference.section.empty();
    // whole: every element of an array of constant bounds (or of the
    // bounds its array descriptor holds), without a subscript area.
    CheckBounds bounds;
    const decl::ArraySpec* spec = whole && described ? specification_of(v) : nullptr;
    if (whole && (substring || section || (described && (!spec || spec->rank <= 0)) ||
                  (!described && (!(check_bounds_of(v, &bounds) || (component && component_bounds(v, &bounds))) ||
                                  !bounds.constant_size))))
        return out;
    const auto rank = static_cast<std::uint32_t>(whole && described ? spec->rank
                                                 : whole           ? bounds.triples.size() / 3
                                                 : section         ? reference.section.size()
                                                                   : reference.subscripts.size());
    if (!rank && !substring) return out;
    if (substring && !character) return out;
    Record* length = nullptr;
    if (character) {
        length = character_length(v);
        if (!length) return out;
    } else {
        const std::int64_t n = sema::element_length(*v);
        if (n <= 0) return out;
        length = address_constant(n);
    }
    if (described) bounds.constant_size = false;
    else if (!whole && rank && (!check_bounds_of(v, &bounds) || bounds.triples.size() != 3 * rank)) return out;
    bool all_proved = !substring && !described && !whole;
    bool vectors = false;
    for (std::uint32_t d = 0; d < rank && !whole; ++d) {
        if (section) {
            const CheckedDimension& c = reference.section[d];
            if (c.elements) {
                if (!c.count) return out;
                vectors = true;
            } else if (!c.lower || (c.triplet && (!c.upper || !c.stride))) {
                return out;
            }
            all_proved = false;
        } else {
            if (!reference.subscripts[d].value) return out;
            const bool last_assumed = bounds.assumed_size && d + 1 == rank;
            all_proved = all_proved && !last_assumed && !described &&
                         proved(reference.subscripts[d], bounds.triples[3 * d], bounds.triples[3 * d + 1]);
        }
    }
    if (all_proved && !keep_proved) {
        out.proved = true;
        return out;
    }
    CheckEntries d;
    std::uint8_t attributes = rank ? ent::attr_array : 0;
    if (component) attributes |= ent::attr_component;
    if (described) attributes |= (v->flags2 & kPointer) ? ent::attr_pointer : ent::attr_allocatable;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(attributes) << 16));
    d.operand_word(length);
    if (component) d.word(v->offset);
    else if (location) d.reference(location);
    else d.word(0);
    d.word(0);
    d.reference(variable_name_constant(v));
    // A structure whose components the check tests: their descriptors.
    const std::size_t listed = derived && components ? components->size() : 0;
    d.word(static_cast<std::int64_t>(listed));
    std::uint8_t flags_b = bounds.assumed_size ? ck::b_assumed_size : 0;
    if (component) flags_b |= static_cast<std::uint8_t>(ent::flag_component);
    const std::uint8_t flags_d = derived || joined ? ck::d_derived_type : 0;
    d.word(flags_b | (static_cast<std::uint32_t>(flags_d) << 16));
    d.word(0);
    for (std::size_t k = 0; k < listed; ++k) d.reference((*components)[k]);
    if (rank || derived) {
        if (rank && bounds.constant_size && is_cnt(length)) d.word(bounds.elements * value_of(length));
        else d.word(0);
        if (described)
            for (std::uint32_t w = 0; w < 3 * rank; ++w) d.word(0);
        for (Record* r : bounds.triples) d.operand_word(r);
        // A derived type's further word before the subscript area.
        if (derived) d.word(0);
        for (const CheckedSubscript& subscript : reference.subscripts) d.operand_word(subscript.value);
        // With a vector subscript every entry takes five words.
        for (const CheckedDimension& c : reference.section) {
            if (c.elements) {
                d.word(ck::entry_vector);
                d.word(c.width == 4 ? 0 : c.width);
                d.word(0);
                d.operand_word(c.count);
                // The vector's reference stays the section's: the check gets a copy.
                d.reference(il::is_lgs_kind(c.elements->kind) ? copy_operand(static_cast<il::Lgs*>(c.elements))
                                                              : c.elements);
                continue;
            }
            d.word(c.triplet ? ck::entry_triplet : ck::entry_single);
            d.operand_word(c.lower);
            if (c.triplet) {
                d.operand_word(c.upper);
                d.operand_word(c.stride);
            } else {
                d.word(0);
                d.word(0);
            }
            if (vectors) d.word(0);
        }
        // The substring words the vector expansion copies.
        if (vectors) {
            d.operand_word(substring ? reference.start : address_constant(0));
            d.operand_word(substring ? reference.end : address_constant(0));
        }
    }
    if (substring && !vectors) {
        d.operand_word(reference.start);
        d.operand_word(reference.end);
    }
    out.descriptor = d.make();
    out.form = whole     ? ck::form_array
               : section ? (substring ? ck::form_section_substring : ck::form_section)
               : rank  ? (substring ? ck::form_element_substring : ck::form_element)
                       : ck::form_substring;
    out.proved = all_proved;
    out.vectors = vectors;
    return out;
}

// The descriptor of a path part without subscripts or substring: the walk
// reads its flags and its address word, the undefined-value check of the
// last part its type and length too (length null: 0). joined: a component
// of a derived type, spelled after "%".
il::Esd* plain_part_descriptor(Var* v, Record* location, bool component, Record* length = nullptr,
                               bool joined = false, std::uint8_t described = 0,
                               const std::vector<il::Esd*>* components = nullptr) {
    CheckEntries d;
    const std::uint8_t attributes = (component ? ent::attr_component : 0) | described;
    d.word(static_cast<std::uint32_t>(v->type) << 8 | (static_cast<std::uint32_t>(attributes) << 16));
    if (length) d.operand_word(length);
    else d.word(0);
    if (component) d.word(v->offset);
    else d.reference(location);
    d.word(0);
    d.reference(variable_name_constant(v));
    const std::size_t listed = v->type == t::kStruct && components ? components->size() : 0;
    d.word(static_cast<std::int64_t>(listed));
    const std::uint8_t flags_d = v->type == t::kStruct || joined ? ck::d_derived_type : 0;
    d.word((component ? ent::flag_component : 0) | (static_cast<std::uint32_t>(flags_d) << 16));
    d.word(0);
    for (std::size_t k = 0; k < listed; ++k) d.reference((*components)[k]);
    if (v->type == t::kStruct) {
        d.word(0);
        d.word(0);
    }
    return d.make();
}

// The length of one element of v as the undefined-value check examines
// it, or null.
Record* element_length_operand(Var* v) {
    if (v->type == t::kChar || v->type == t::kNchar) return character_length(v);
    const std::int64_t n = sema::element_length(*v);
    return n > 0 ? address_constant(n) : nullptr;
}

// One check of a reference path: the kind, then each part's form and
// descriptor in order.
void emit_path_check(std::uint8_t kind, const std::vector<il::Esd*>& elements, const std::vector<std::uint8_t>& forms) {
    CheckEntries r;
    r.immediate(t::kU1, kind);
    r.immediate(t::kU1, ck::form_path);
    r.immediate(t::kU1, 0);
    r.immediate(t::kU1, 0);
    r.word(lowering_state().current_position);
    r.word(0);
    r.word(static_cast<std::int64_t>(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        CheckEntries element;
        element.byte(forms[i]);
        element.byte(0);
        element.byte(0);
        element.byte(0);
        element.reference(elements[i]);
        r.reference(element.make());
    }
    emit_runtime_call(kRoutineDebg, r.make());
}

// A check request of the given kind on a reference's descriptor.
void emit_check_request(std::uint8_t kind, const ReferenceDescriptor& r) {
    CheckEntries request;
    request.immediate(t::kU1, kind);
    request.immediate(t::kU1, r.form);
    request.immediate(t::kU1, r.vectors ? 1 : 0);
    request.immediate(t::kU1, 0);
    request.word(lowering_state().current_position);
    request.reference(r.descriptor);
    emit_runtime_call(kRoutineDebg, request.make());
}

// The subscript check request of one part (nothing without a descriptor).
void emit_part_request(const ReferenceDescriptor& r) {
    if (r.descriptor) emit_check_request(ck::kind_subscripts, r);
}

}  // namespace

bool emit_reference_check(Var* v, const CheckedReference& reference, bool value_read) {
    const bool subscripts = subscript_checks_on();
    // A value read through a POINTER or ALLOCATABLE array is checked with
    // its storage (emit_storage_check), but for an ALLOCATABLE section.
    const bool described_section = v && (v->flags2 & kAllocatable) && !(v->flags2 & kPointer) &&
                                   !reference.section.empty();
    const bool undefined = value_read && undefined_checks_on() &&
                           !(v && (v->flags2 & (kPointer | kAllocatable)) && !described_section);
    if ((!subscripts && !undefined) || !v || v->kind != il::kind::kVar) return false;
    if (v->flags2 & scan::kVar2NamedConstant) return false;
    // The address: the subscript check reads only the bounds, and for a
    // dummy under -Ha the storage by which the run time finds the usable
    // size of its actual.
    const bool sized_dummy = v->storage_class == il::storage_class::kDummy && argument_checks_on();
    // A structure's value: each of its components.
    std::vector<il::Esd*> components;
    if (undefined && v->type == t::kStruct && !structure_check_components(v, &components) && !subscripts) return false;
    const ReferenceDescriptor r0 =
        reference_descriptor(v, reference, undefined || sized_dummy ? variable_storage_operand(v) : nullptr, false,
                             undefined, false, nullptr, false, false, &components);
    if (!r0.descriptor) return false;
    emit_check_request(!undefined ? ck::kind_subscripts : subscripts ? ck::kind_subscripts_defined : ck::kind_defined,
                       r0);
    return true;
}

void emit_component_check(const std::vector<CheckedPart>& parts) {
    if (!subscript_checks_on() || parts.empty()) return;
    Var* base = parts.front().entity;
    if (!base || base->kind != il::kind::kVar || (base->flags & il::var_flag::kNumbered) ||
        (base->flags2 & scan::kVar2NamedConstant))
        return;
    // The path ends before the first POINTER or ALLOCATABLE part, whose
    // storage the walk does not follow; a part proved in range goes as one
    // without subscripts.
    std::size_t split = 0;
    while (split < parts.size() && parts[split].entity && parts[split].entity->kind == il::kind::kVar &&
           !(parts[split].entity->flags2 & (kPointer | kAllocatable)))
        ++split;
    std::vector<ReferenceDescriptor> checks;
    bool checked = false;
    for (std::size_t i = 0; i < split; ++i) {
        Var* e = parts[i].entity;
        const bool component = i > 0;
        const CheckedReference& ref = parts[i].reference;
        ReferenceDescriptor r;
        if (!ref.subscripts.empty() || !ref.section.empty() || (ref.start && ref.end)) {
            r = reference_descriptor(e, ref, component ? nullptr : variable_storage_operand(e), component, false);
            if (!r.descriptor && !r.proved) return;
            checked = checked || r.descriptor != nullptr;
        }
        checks.push_back(r);
    }
    if (checked) {
        std::vector<il::Esd*> elements;
        std::vector<std::uint8_t> forms;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            Var* e = parts[i].entity;
            il::Esd* descriptor = checks[i].descriptor;
            if (!descriptor) descriptor = plain_part_descriptor(e, i ? nullptr : variable_storage_operand(e), i > 0);
            elements.push_back(descriptor);
            forms.push_back(checks[i].descriptor ? checks[i].form : ck::form_scalar);
        }
        emit_path_check(ck::kind_subscripts, elements, forms);
    }
    // From the first POINTER or ALLOCATABLE part on, each part alone: its
    // bounds are its own (a component's declared ones) or its array
    // descriptor's.
    for (std::size_t i = split; i < parts.size(); ++i) {
        Var* e = parts[i].entity;
        if (!e || e->kind != il::kind::kVar) return;
        const CheckedReference& ref = parts[i].reference;
        const bool bounded = !ref.subscripts.empty() || !ref.section.empty();
        if (!bounded && !(ref.start && ref.end)) continue;
        const bool described = (e->flags2 & (kPointer | kAllocatable)) != 0;
        if (described && i > 0 && bounded && !parts[i].descriptor) continue;
        const ReferenceDescriptor r = reference_descriptor(e, ref, nullptr, false, false, false,
                                                           i > 0 ? parts[i].descriptor : nullptr,
                                                           described && i > 0 && !bounded);
        emit_part_request(r);
    }
}

void emit_part_subscript_check(Var* v, const CheckedReference& reference, Var* descriptor) {
    if (!descriptor) {
        emit_subscript_check(v, reference);
        return;
    }
    if (!subscript_checks_on() || !v || v->kind != il::kind::kVar) return;
    emit_part_request(reference_descriptor(v, reference, nullptr, false, false, false, descriptor));
}

bool emit_component_value_check(const std::vector<CheckedPart>& parts, bool joined, bool array_read) {
    if (!undefined_checks_on() || parts.size() < 2) return false;
    Var* base = parts.front().entity;
    if (!base || base->kind != il::kind::kVar || (base->flags & il::var_flag::kNumbered) ||
        (base->flags2 & scan::kVar2NamedConstant) || (base->flags1 & scan::kVar1Dummy))
        return false;
    const bool described_base = (base->flags2 & (kPointer | kAllocatable)) != 0;
    // A POINTER is reached through an address slot as a dummy is.
    if (base->storage_class == il::storage_class::kDummy && !described_base && !omp_member_through_slot(base))
        return false;
    // Checked or defined already in this stretch of code.
    if (track_entity_list(base, kEntityQuery)) return false;
    const bool subscripts = subscript_checks_on();
    // A POINTER or ALLOCATABLE base: its storage through its array
    // descriptor.
    Var* base_descriptor = described_base ? entity_descriptor(static_cast<const Var*>(base)) : nullptr;
    if (described_base && (!base_descriptor || is_descriptor_view(base_descriptor))) return false;
    std::vector<il::Esd*> elements;
    std::vector<std::uint8_t> forms;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Var* e = parts[i].entity;
        const bool component = i > 0, last = i + 1 == parts.size();
        if (!e || e->kind != il::kind::kVar || ((e->flags2 & (kPointer | kAllocatable)) && component)) return false;
        // The walk visits one element of each part, and reads the last's
        // own bytes; under array_read every element of each section or
        // whole array on the way.
        const CheckedReference& ref = parts[i].reference;
        if (!ref.section.empty() && !array_read) return false;
        // A last part of derived type: each of its components.
        std::vector<il::Esd*> components;
        if (last && e->type == t::kStruct && !structure_check_components(e, &components)) return false;
        Record* location = component ? nullptr : variable_storage_operand(e);
        const bool part_joined = component && joined;
        const bool whole = array_read && ref.subscripts.empty() && ref.section.empty() && is_array_entity(e);
        if (!ref.subscripts.empty() || !ref.section.empty() || (ref.start && ref.end) || whole) {
            const ReferenceDescriptor r = reference_descriptor(e, ref, location, component, true, part_joined, nullptr,
                                                               false, whole, &components);
            if (!r.descriptor) return false;
            elements.push_back(r.descriptor);
            forms.push_back(r.form);
            continue;
        }
        if (is_array_entity(e)) return false;
        Record* length = last ? element_length_operand(e) : nullptr;
        if (last && !length) return false;
        std::uint8_t described = 0;
        if (!component && described_base) {
            described = (e->flags2 & kPointer) ? ent::attr_pointer : ent::attr_allocatable;
            location = descriptor_storage(base_descriptor);
        }
        elements.push_back(plain_part_descriptor(e, location, component, length, part_joined, described, &components));
        forms.push_back(ck::form_scalar);
    }
    emit_path_check(subscripts ? ck::kind_subscripts_defined : ck::kind_defined, elements, forms);
    return true;
}

void emit_structure_value_check(Var* v) {
    if (!undefined_checks_on() || !v || v->kind != il::kind::kVar || v->type != t::kStruct) return;
    const bool array = is_array_entity(v);
    // An ALLOCATABLE array through its array descriptor.
    const bool allocatable = array && (v->flags2 & kAllocatable);
    if ((v->flags & il::var_flag::kNumbered) || (v->flags1 & scan::kVar1Dummy) ||
        (v->storage_class == il::storage_class::kDummy && !omp_member_through_slot(v)) ||
        (v->flags2 & (kPointer | scan::kVar2NamedConstant | scan::kVar2FunctionResult)) ||
        ((v->flags2 & kAllocatable) && !allocatable))
        return;
    // A scalar checked or defined already in this stretch of code.
    if (!array && track_entity_list(v, kEntityQuery)) return;
    std::vector<il::Esd*> components;
    Record* length = element_length_operand(v);
    if (!length || !structure_check_components(v, &components)) return;
    const scan::DerivedTypeDef* type = structure_type_of(v);
    const bool joined = !type || !(type->type_flags & scan::kTypeFlagStructure);
    // A path of one part: every finding is reported. An array: each
    // element (of constant bounds, or an ALLOCATABLE one's, which reports
    // its allocation too).
    if (array) {
        const ReferenceDescriptor r = reference_descriptor(v, CheckedReference{}, variable_storage_operand(v), false,
                                                           true, false, nullptr, false, true, &components);
        if (!r.descriptor) return;
        emit_path_check(ck::kind_defined, {r.descriptor}, {r.form});
        if (allocatable) note_allocation_reported(v);
        return;
    }
    emit_path_check(ck::kind_defined,
                    {plain_part_descriptor(v, variable_storage_operand(v), false, length, joined, 0, &components)},
                    {ck::form_scalar});
    track_entity_list(v, kEntityAdd);
}

namespace {

constexpr std::uint8_t kEntityNodeKind = 169;

struct EntityNode : Record {
    Var* entity;
};

EntityNode* new_entity_node(Var* v) {
    auto* n = static_cast<EntityNode*>(statement_scratch_alloc(sizeof(EntityNode)));
    n->kind = kEntityNodeKind;
    n->entity = v;
    return n;
}

}  // namespace

int track_entity_list(Var* v, int mode) {
    LoweringState& s = lowering_state();
    if (!v || (v->flags2 & (kPointer | kAllocatable))) return 0;
    auto* head = static_cast<EntityNode*>(s.checked_entities_head);
    auto* cursor = static_cast<EntityNode*>(s.checked_entities_cursor);
    if (cursor) {
        for (EntityNode* n = head;; n = static_cast<EntityNode*>(n->link)) {
            if (n->entity == v) return 1;
            if (n == cursor) break;
        }
    }
    if (mode != kEntityAdd) return 0;
    if (!head) {
        s.checked_entities_head = s.checked_entities_cursor = new_entity_node(v);
        return 0;
    }
    if (!cursor) {
        head->entity = v;
        s.checked_entities_cursor = head;
        return 0;
    }
    if (s.where_mask) return 0;
    auto* next = static_cast<EntityNode*>(cursor->link);
    if (next) {
        next->entity = v;
    } else {
        next = new_entity_node(v);
        cursor->link = next;
    }
    s.checked_entities_cursor = next;
    return 0;
}

void forget_checked_entities() { lowering_state().checked_entities_cursor = nullptr; }

}  // namespace rzq::lower
