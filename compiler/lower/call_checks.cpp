// The argument-check requests of calls (kind 41) and entries (kind 40) and
// the DO-variable checks around calls (kind 52), laid out as
// rzv/check_request.h says.
#include "lower/call_checks.h"

#include <algorithm>
#include <utility>

#include "front/const/data_designators.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/control_statements.h"
#include "front/sema/value_descriptors.h"
#include "il/front_records.h"
#include "lower/allocation.h"
#include "lower/call_descriptors.h"
#include "lower/constant_objects.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/entity_descriptors.h"
#include "lower/fe2_records.h"
#include "lower/loop_parameters.h"
#include "lower/parameter_lists.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/undefined_checks.h"
#include "rzv/check_request.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

namespace ck = rzv::check;
namespace ent = rzv::entity;
namespace t = il::type;

constexpr std::uint8_t kMainProgram = 1;
// A length the comparison never finds short: the actual's is known only at run time.
constexpr std::int64_t kLengthNotKnown = 0x7fffffff;

std::uint8_t kind_of(const void* r) { return r ? static_cast<const Record*>(r)->kind : 0; }

bool is_array_variable(const Var* v) { return (v->shape_flags & scan::kShapeArray) || front::array_of(v); }

// The intent bits of flags C.
std::uint8_t intent_flags(const Var* v) {
    const std::uint32_t f = v->flags1 & scan::kVar1Intent;
    if (f & scan::kVar1IntentInout) return ck::c_intent_inout;
    if (f & scan::kVar1IntentOut) return ck::c_intent_out;
    if (f & scan::kVar1IntentIn) return ck::c_intent_in;
    return 0;
}

// The component nesting an attribute descriptor follows.
constexpr int kMostNesting = 32;

const scan::DerivedTypeDef* derived_type_of(const Var* v) {
    const scan::Attributes* a = scan::attributes_of(v);
    const auto* d = static_cast<const scan::DerivedTypeDef*>(a ? a->derived_type : nullptr);
    return d && d->kind == scan::kDerivedTypeKind && d->type ? d : nullptr;
}

// The constant bound triples (lower, upper, byte multiplier) of an array
// of element length n; zeros for bounds that are not constants.
std::vector<std::int64_t> constant_triples(const Var* v, std::int64_t n) {
    std::vector<std::int64_t> out;
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec) return out;
    std::int64_t multiplier = n;
    for (int d = 0; d < static_cast<int>(spec->rank) && d < decl::kMaxRank; ++d) {
        const Record* lower = lower_bound_of(spec, d);
        const Record* upper = upper_bound_of(spec, d);
        if (kind_of(lower) != il::kind::kCnt || kind_of(upper) != il::kind::kCnt) {
            out.insert(out.end(), {0, 0, 0});
            continue;
        }
        const std::int64_t l = front::integer_value(static_cast<const Cnt*>(lower));
        const std::int64_t u = front::integer_value(static_cast<const Cnt*>(upper));
        out.insert(out.end(), {l, u, multiplier});
        multiplier *= std::max<std::int64_t>(u - l + 1, 0);
    }
    return out;
}

// The check descriptor of a POINTER, ALLOCATABLE or derived-type entity
// (or a derived type's component): its rank, type, attributes, length,
// location (null: 0), name, a derived type's components and the flags,
// then a size word of 0 and its triples (a component's constant ones).
// Its size is compared only for an ALLOCATABLE array given the address of
// its array descriptor as its location. Null when its type is not known.
// length: the value of a CHARACTER length that is not a constant, or null.
il::Esd* attribute_descriptor(Var* v, Record* location, std::uint8_t flags_c, std::uint8_t flags_d, bool component,
                              int depth, Record* length = nullptr) {
    if (!v || v->kind != il::kind::kVar || depth > kMostNesting) return nullptr;
    const bool derived = v->type == t::kStruct;
    const scan::DerivedTypeDef* type = derived ? derived_type_of(v) : nullptr;
    if (derived && !type) return nullptr;
    const bool described = (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0;
    // A POINTER or ALLOCATABLE component of derived type is compared by
    // its type code only (its type may be the one that holds it).
    std::vector<Var*> components;
    if (type && !(component && described))
        for (Record* r = type->first_component; r; r = r->link)
            if (r->kind == il::kind::kVar) components.push_back(static_cast<Var*>(r));
    const std::int64_t n = derived ? static_cast<std::int64_t>(type->type->size_bytes) : sema::element_length(*v);
    const bool array = is_array_variable(v);
    const decl::ArraySpec* spec = array ? specification_of(v) : nullptr;
    const std::uint32_t rank = spec ? spec->rank : 0;
    std::uint8_t attributes = array ? ent::attr_array : 0;
    if (v->flags2 & scan::kVar2Pointer) attributes |= ent::attr_pointer;
    else if (v->flags2 & scan::kVar2Allocatable) attributes |= ent::attr_allocatable;
    std::vector<il::Esd*> described_components;
    for (Var* c : components) described_components.push_back(attribute_descriptor(c, nullptr, 0, 0, true, depth + 1));
    CheckEntries d;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(attributes) << 16));
    if (n <= 0 && length) d.operand_word(length);
    else d.word(n > 0 ? n : 0);
    d.reference_or_zero(location);
    d.word(0);
    d.reference(variable_name_constant(v));
    d.word(static_cast<std::int64_t>(components.size()));
    const std::uint8_t flags_b = component ? static_cast<std::uint8_t>(ent::flag_component) : 0;
    const bool sized = location && array && !derived && (attributes & ent::attr_allocatable);
    if (!sized) flags_c |= ck::c_size_not_compared;
    d.word(flags_b | static_cast<std::uint32_t>(flags_c) << 8 |
           static_cast<std::uint32_t>(flags_d) << 16);
    d.word(0);
    for (il::Esd* c : described_components) d.reference_or_zero(c);
    if (array) {
        d.word(0);
        const std::vector<std::int64_t> triples =
            component && !described ? constant_triples(v, n) : std::vector<std::int64_t>(3 * rank, 0);
        for (std::int64_t w : triples) d.word(w);
        if (derived) d.word(0);
    }
    return d.make();
}

// The check descriptor of a variable as an argument, at its storage.
il::Esd* argument_descriptor(Var* v, std::uint8_t flags_b, std::uint8_t flags_c, std::uint8_t flags_d) {
    if (!v || v->kind != il::kind::kVar) return nullptr;
    if (v->flags2 & scan::kVar2DummyProcedure) return nullptr;
    if (v->type == t::kNchar) return nullptr;
    if (v->type == t::kStruct || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) {
        // An ALLOCATABLE array's size: from its array descriptor.
        Var* storage = v->flags2 & scan::kVar2Allocatable ? entity_descriptor(static_cast<const Var*>(v)) : nullptr;
        // A CHARACTER length set at entry: the variable that holds it.
        Record* length = v->type == t::kChar && v->descriptor ? v->descriptor->size : nullptr;
        if (length && length->kind != il::kind::kCnt && length->kind != il::kind::kVar) length = nullptr;
        return attribute_descriptor(v, storage ? descriptor_storage(storage) : nullptr, flags_c | intent_flags(v), flags_d,
                                    false, 0, length);
    }
    return entity_check_descriptor(v, variable_storage_operand(v), flags_b, flags_c | intent_flags(v), flags_d);
}

// The descriptor of an assumed-shape dummy: rank, type and length, no
// location, size or bounds (they come with each call).
il::Esd* assumed_shape_descriptor(Var* v, std::uint8_t flags_d) {
    const decl::ArraySpec* spec = specification_of(v);
    const bool character = v->type == t::kChar || v->type == t::kNchar;
    const il::Ted* ted = v->descriptor;
    Record* length = character ? (ted ? ted->size : nullptr) : address_constant(sema::element_length(*v));
    if (!length || (length->kind != il::kind::kCnt && length->kind != il::kind::kVar)) return nullptr;
    const std::uint32_t rank = spec->rank;
    CheckEntries d;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(ent::attr_array) << 16));
    d.operand_word(length);
    d.word(0);
    d.word(0);
    d.reference(variable_name_constant(v));
    d.word(0);
    const std::uint8_t flags_c = ck::c_assumed_shape | ck::c_size_not_compared | intent_flags(v);
    d.word(static_cast<std::uint32_t>(flags_c) << 8 | static_cast<std::uint32_t>(flags_d) << 16);
    d.word(0);
    for (std::uint32_t w = 0; w < 1 + 3 * rank; ++w) d.word(0);
    return d.make();
}

// A descriptor that only marks an OPTIONAL dummy the others cannot
// describe: its type and name, nothing to compare sizes with.
il::Esd* optional_mark_descriptor(Var* v) {
    CheckEntries d;
    d.word(static_cast<std::uint32_t>(v->type) << 8);
    d.word(0);
    d.word(0);
    d.word(0);
    d.reference(variable_name_constant(v));
    d.word(0);
    d.word(static_cast<std::uint32_t>(ck::c_size_not_compared) << 8 | static_cast<std::uint32_t>(ck::d_optional) << 16);
    d.word(0);
    d.word(0);
    return d.make();
}

// A descriptor in an argument list of a name only (null: no name): a
// procedure's, or a dummy's in its entry's first list.
il::Esd* procedure_descriptor(const il::Spl* name) {
    if (!name) return nullptr;
    CheckEntries d;
    d.word(0);
    d.word(0);
    d.word(0);
    d.word(0);
    d.reference(name_record_constant(name));
    d.word(0);
    d.word(static_cast<std::uint32_t>(ck::c_size_not_compared) << 8);
    d.word(0);
    d.word(0);
    return d.make();
}

// The descriptor of a dummy in its entry's list (null: none).
il::Esd* dummy_descriptor(Var* v) {
    const bool optional = (v->flags2 & scan::kVar2Optional) != 0;
    const std::uint8_t flags_d = optional ? ck::d_optional : 0;
    il::Esd* d = nullptr;
    const bool assumed_shape = is_assumed_shape(v) && !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
    if (assumed_shape && v->type == t::kStruct)
        d = attribute_descriptor(v, nullptr, ck::c_assumed_shape | intent_flags(v), flags_d, false, 0);
    else if (assumed_shape)
        d = assumed_shape_descriptor(v, flags_d);
    else if (v->type == t::kStruct || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
        d = attribute_descriptor(v, nullptr, intent_flags(v), flags_d, false, 0);
    else
        d = argument_descriptor(v, 0, 0, flags_d);
    // An absent OPTIONAL dummy's address is 0: nothing is read through it.
    return d || !optional ? d : optional_mark_descriptor(v);
}

// Whether calls of the unit must be made with an explicit interface: an
// external procedure with an OPTIONAL, POINTER, TARGET or assumed-shape
// dummy, an array or POINTER result, or ELEMENTAL.
bool needs_explicit_interface(const Pud* unit, const front::Der* dummies, const Var* result) {
    if (!unit || unit->parent || (unit->unit_kind != 5 && unit->unit_kind != 6)) return false;
    if (unit->flags & scan::kUnitElemental) return true;
    if (result && (is_array_variable(result) || (result->flags2 & scan::kVar2Pointer))) return true;
    for (const front::Der* d = dummies; d; d = d->next) {
        const auto* v = static_cast<const Var*>(d->object);
        if (!v || kind_of(v) != il::kind::kVar) continue;
        if ((v->flags2 & (scan::kVar2Optional | scan::kVar2Pointer | scan::kVar2Target)) ||
            (v->flags1 & scan::kVar1Target) || is_assumed_shape(v))
            return true;
    }
    return false;
}

// Whether a reference is made with an explicit interface: all but one to
// an external procedure known only by its name or by its definition
// elsewhere in the file. A dummy procedure's is taken as explicit, and so
// is a procedure's inside itself and the procedures it contains.
bool called_with_explicit_interface(const scan::ProcedureReference& r) {
    if (kind_of(r.defining_procedure) == il::kind::kPud) {
        const auto* u = static_cast<const Pud*>(r.defining_procedure);
        for (const Pud* p = lowering_unit(); p; p = p->parent)
            if (p == u) return true;
        return u->parent || (u->flags & scan::kUnitInterfaceBody) || (u->unit_kind != 5 && u->unit_kind != 6);
    }
    return kind_of(r.callee) != il::kind::kErd;
}

const il::Spl* callee_name(const Record* callee) {
    switch (kind_of(callee)) {
        case il::kind::kPud: return static_cast<const Pud*>(callee)->name;
        case il::kind::kSed: return static_cast<const il::Sed*>(callee)->name;
        case il::kind::kErd: return reinterpret_cast<const il::ExternalReference*>(callee)->name;
        // A dummy procedure: its own name, which only an entry of that
        // name matches.
        case il::kind::kVar: {
            const auto* v = static_cast<const Var*>(callee);
            return (v->flags2 & scan::kVar2DummyProcedure) ? v->name.spelling : nullptr;
        }
        default: return nullptr;
    }
}

// One actual argument as the list describes it.
struct Described {
    std::uint8_t kind = 0;
    std::uint8_t type = 0;
    std::int64_t length = 0;
    Record* length_operand = nullptr;
    il::Esd* descriptor = nullptr;
};

// The element operands of elemental references' loops and their kinds.
std::vector<std::pair<const scan::ActualArgument*, std::uint8_t>>& element_kinds() {
    static std::vector<std::pair<const scan::ActualArgument*, std::uint8_t>> kinds;
    return kinds;
}

std::uint8_t element_kind(const scan::ActualArgument& a) {
    for (const auto& [element, kind] : element_kinds())
        if (element == &a) return kind;
    return 0;
}

// A copied actual: the copy, and the address passed when it may be absent.
struct CopiedActual {
    const scan::ActualArgument* actual;
    il::Lgs* copy;
    Record* passed;
};

std::vector<CopiedActual>& copied_actuals() {
    static std::vector<CopiedActual> copies;
    return copies;
}

const CopiedActual* copy_of_actual(const scan::ActualArgument& a) {
    for (const CopiedActual& c : copied_actuals())
        if (c.actual == &a) return &c;
    return nullptr;
}

std::vector<std::pair<const scan::ActualArgument*, il::Esd*>>& described_sections() {
    static std::vector<std::pair<const scan::ActualArgument*, il::Esd*>> sections;
    return sections;
}

il::Esd* section_descriptor_of(const scan::ActualArgument& a) {
    for (const auto& [actual, descriptor] : described_sections())
        if (actual == &a) return descriptor;
    return nullptr;
}

// The entity a section actual is a section of (null: none described).
Var* section_entity(const scan::ActualArgument& a) {
    const auto* value = static_cast<const Record*>(a.value);
    if (a.argument_class == scan::kArgumentVariableExpression || kind_of(value) != kDsbKind) return nullptr;
    Var* v = reinterpret_cast<const Dsb*>(value)->entity;
    if (!v || v->kind != il::kind::kVar || v->type == t::kStruct || v->type == t::kNchar) return nullptr;
    return v;
}

// An operand computed before the copy loops, in a temporary of its own.
Record* held_value(Record* r) {
    if (kind_of(r) == il::kind::kCnt) return r;
    Var* temporary = new_address_temporary();
    emit_il_move(0, temporary, r);
    return temporary;
}

Described describe_actual(const scan::ActualArgument& a) {
    Described out;
    auto* value = static_cast<Record*>(a.value);
    const auto* dco = static_cast<const Dco*>(a.descriptor);
    if (!value) return out;  // absent: kind 0
    const std::uint8_t k = kind_of(value);
    if (k == il::kind::kOud) {
        out.kind = ck::arg_asterisk;
        return out;
    }
    if (k == il::kind::kPud || k == il::kind::kErd || k == il::kind::kSed || k == il::kind::kInd ||
        (k == il::kind::kVar && (static_cast<Var*>(value)->flags2 & scan::kVar2DummyProcedure))) {
        out.kind = ck::arg_procedure;
        out.descriptor = procedure_descriptor(callee_name(value));
        return out;
    }
    out.type = static_cast<std::uint8_t>(dco ? dco->type : value->type);
    if (out.type == t::kChar) {
        const std::int64_t n = character_length_of_actual(value);
        out.length = n > 0 ? n : kLengthNotKnown;
    }
    if (a.flags & (scan::kArgumentPointer | scan::kArgumentAllocatable)) {
        out.kind = ck::arg_pointer_array;
        return out;
    }
    const bool parenthesised = a.argument_class == scan::kArgumentVariableExpression;
    const bool array_value = dco && dco->shape;
    if (Var* w = parenthesised ? nullptr : whole_variable(value)) {
        // A constructor of constants FE2 folded is an array constant too.
        const bool folded = !specification_of(w) && front::array_of(w);
        if ((w->flags2 & scan::kVar2NamedConstant) || folded) {
            out.kind = is_array_variable(w) || folded ? ck::arg_array_constant : ck::arg_expression;
            // An array constant: its size, at the static copy the call passes.
            if (out.kind == ck::arg_array_constant && w->type != t::kStruct && w->type != t::kNchar)
                if (auto* copy = stored_constant_array(w); copy != w && kind_of(copy) == il::kind::kVar) {
                    auto* object = static_cast<Var*>(copy);
                    out.descriptor = entity_check_descriptor(object, variable_storage_operand(object), 0, 0, 0);
                }
            return out;
        }
        out.kind = is_array_variable(w)        ? ck::arg_array
                   : is_active_do_variable(w) ? ck::arg_not_definable
                                              : ck::arg_scalar;
        // A derived-type one keeps its attribute descriptor (no size compared).
        // An OPTIONAL one is described at the address passed (null when absent).
        if (const CopiedActual* c = copy_of_actual(a))
            out.descriptor = c->passed ? entity_check_descriptor(w, c->passed, 0, intent_flags(w), 0, true)
                                       : entity_check_descriptor(w, copy_operand(c->copy), 0, intent_flags(w), 0);
        if (!out.descriptor) out.descriptor = argument_descriptor(w, 0, 0, 0);
        return out;
    }
    if (!parenthesised && k == kDsbKind) {
        const auto* d = reinterpret_cast<const Dsb*>(value);
        const bool substring = d->substring != nullptr;
        if (is_section_actual(value)) out.kind = substring ? ck::arg_section_substring : ck::arg_section;
        else if (d->subscripts) out.kind = substring ? ck::arg_element_substring : ck::arg_element;
        else out.kind = ck::arg_scalar;
        if (il::Esd* described = section_descriptor_of(a)) out.descriptor = described;
        // A section described by its whole entity: no size compared.
        else if (d->subscripts && d->entity)
            out.descriptor = argument_descriptor(d->entity, 0, is_section_actual(value) ? ck::c_size_not_compared : 0, 0);
        return out;
    }
    if (!parenthesised && k == kDseKind) {
        // A component: its kind and type, without a descriptor (no name,
        // no size compared).
        const auto* last = reinterpret_cast<const Dse*>(value);
        while (last->next && last->next->kind == kDseKind) last = last->next;
        const bool substring = last->substring != nullptr;
        if (out.type == t::kChar) {
            std::int64_t n = 0;
            if (!substring) n = front::character_length(last->component);
            else if (constant_substring_length(static_cast<const sema::Dsg*>(last->substring), 1, &n) != 1) n = 0;
            out.length = n > 0 ? n : kLengthNotKnown;
        }
        if (is_section_actual(value)) out.kind = substring ? ck::arg_section_substring : ck::arg_section;
        else if (is_whole_component_array(value)) out.kind = ck::arg_array;
        else if (last->subscripts) out.kind = substring ? ck::arg_element_substring : ck::arg_element;
        else out.kind = ck::arg_scalar;
        return out;
    }
    if (const std::uint8_t k = element_kind(a)) {
        out.kind = k;
        return out;
    }
    out.kind = array_value ? ck::arg_array_constant : ck::arg_expression;
    return out;
}

// The request with its list at word 1 (kinds 40 and 41).
void emit_list_request(std::uint8_t kind, il::Esd* list, bool with_line) {
    CheckEntries r;
    r.byte(kind);
    r.byte(0);
    r.byte(0);
    r.byte(0);
    r.reference(list);
    if (with_line) r.word(lowering_state().current_position);
    emit_runtime_call(kRoutineDebg, r.make());
}

// An argument list: count, flags, kinds, types, lengths, descriptors
// (name record and entry 1 first), with the actual list's two further
// pointers left 0.
il::Esd* make_argument_list(std::uint32_t count, std::uint8_t flags, const CheckEntries& kinds, const CheckEntries& types,
                            const CheckEntries* lengths, const CheckEntries& descriptors, bool actual) {
    CheckEntries l;
    l.immediate(t::kI2, count);
    l.byte(flags);
    l.byte(0);
    l.reference(kinds.make());
    l.reference(types.make());
    if (lengths) l.reference(lengths->make());
    else l.word(0);
    l.reference(descriptors.make());
    if (actual) {
        l.word(0);  // no usable sizes of their own
        l.word(0);  // base addresses: the descriptors'
    }
    return l.make();
}

}  // namespace

void ElementArguments::add(const scan::ActualArgument* element, const scan::ActualArgument& array) {
    std::uint8_t kind = ck::arg_expression;
    switch (describe_actual(array).kind) {
        case ck::arg_array: case ck::arg_section: kind = ck::arg_element; break;
        case ck::arg_section_substring: kind = ck::arg_element_substring; break;
        default: break;
    }
    element_kinds().emplace_back(element, kind);
    added_.push_back(element);
}

ElementArguments::~ElementArguments() {
    auto& kinds = element_kinds();
    for (const scan::ActualArgument* e : added_)
        kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [e](const auto& k) { return k.first == e; }),
                    kinds.end());
}

void note_copied_actual(const scan::ActualArgument* actual, il::Lgs* copy, Record* passed) {
    if (argument_checks_on()) copied_actuals().push_back({actual, copy, passed});
}

void forget_copied_actuals(const scan::ProcedureReference& r) {
    auto& copies = copied_actuals();
    auto& sections = described_sections();
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        copies.erase(std::remove_if(copies.begin(), copies.end(), [a](const auto& c) { return c.actual == a; }),
                     copies.end());
        sections.erase(std::remove_if(sections.begin(), sections.end(), [a](const auto& c) { return c.first == a; }),
                       sections.end());
    }
}

SectionSize section_size_for_check(const scan::ActualArgument& actual, const SectionActual& section,
                                   Record* element_length) {
    SectionSize out;
    Var* v = argument_checks_on() ? section_entity(actual) : nullptr;
    if (!v || !section.shape || section.rank < 1 || section.rank > static_cast<int>(section.shape->rank)) return out;
    const bool character = v->type == t::kChar;
    if (character && !element_length) return out;
    Record* running = held_value(character ? element_length : address_constant(sema::element_length(*v)));
    out.length = running;
    for (int k = 0; k < section.rank; ++k) {
        Record* extent = section.shape->extents[k];
        if (!extent) return SectionSize{};
        extent = held_value(clamp_extent(extent));
        out.extents.push_back(extent);
        out.multipliers.push_back(running);
        running = held_value(size_product(running, extent));
    }
    out.bytes = running;
    return out;
}

void note_section_actual(const scan::ActualArgument* actual, Record* location, const SectionSize& size) {
    Var* v = actual ? section_entity(*actual) : nullptr;
    if (!v || !size.bytes || !location || !il::is_lgs_kind(location->kind)) return;
    const auto rank = static_cast<std::uint32_t>(size.extents.size());
    CheckEntries d;
    d.word(rank | (static_cast<std::uint32_t>(v->type) << 8) | (static_cast<std::uint32_t>(ent::attr_array) << 16));
    d.operand_word(size.length);
    d.reference(copy_operand(static_cast<il::Lgs*>(location)));
    std::int64_t elements = 1;
    for (Record* e : size.extents)
        elements = kind_of(e) == il::kind::kCnt && elements ? elements * front::integer_value(static_cast<Cnt*>(e)) : 0;
    d.word(elements);
    d.reference(variable_name_constant(v));
    d.word(0);
    d.word(static_cast<std::uint32_t>(intent_flags(v)) << 8);
    d.word(0);
    d.operand_word(size.bytes);
    for (std::uint32_t k = 0; k < rank; ++k) {
        d.word(1);
        d.operand_word(size.extents[k]);
        d.operand_word(size.multipliers[k]);
    }
    described_sections().emplace_back(actual, d.make());
}

bool argument_checks_on() {
    const LoweringState& s = lowering_state();
    return s.check_mode && s.check_args && !s.managed_target && !s.addr64;
}

void emit_call_argument_check(scan::ProcedureReference& r, const Record* result_length) {
    if (!argument_checks_on()) return;
    const il::Spl* name = callee_name(static_cast<const Record*>(r.callee));
    if (!name) return;
    const bool function = reference_call_form(r) == call_form::kUserFunction;
    std::vector<Described> actuals;
    bool character = false;
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        actuals.push_back(describe_actual(*a));
        character = character || actuals.back().type == t::kChar;
    }
    const auto* result = static_cast<const Dco*>(r.result);
    CheckEntries kinds, types, lengths, descriptors;
    kinds.byte(function ? ck::procedure_function : 1);
    types.byte(function && result ? result->type : 0);
    lengths.word(0);
    descriptors.reference(name_record_constant(name));
    descriptors.word(0);
    for (const Described& d : actuals) {
        kinds.byte(d.kind);
        types.byte(d.type);
        lengths.word(d.length);
        descriptors.reference_or_zero(d.descriptor);
    }
    // A CHARACTER result's length is compared when the caller knows it as
    // a constant.
    std::uint8_t flags = called_with_explicit_interface(r) ? ck::explicit_interface : 0;
    // Computing a length from the actuals again would evaluate them twice.
    const Record* length = nullptr;
    if (function && character_function_reference(r) && !(r.array_reference & scan::kDfrElementalArray)) {
        length = result_length;
        if (const std::int64_t n = declared_result_length(r); !length && n >= 0) length = address_constant(n);
    }
    if (kind_of(length) == il::kind::kCnt) {
        lengths = CheckEntries{};
        lengths.word(front::integer_value(static_cast<const Cnt*>(length)));
        for (const Described& d : actuals) lengths.word(d.length);
        character = true;
    } else {
        flags |= ck::actual_no_result_length;
    }
    il::Esd* list = make_argument_list(static_cast<std::uint32_t>(actuals.size()), flags, kinds, types,
                                       character ? &lengths : nullptr, descriptors, true);
    emit_list_request(ck::kind_call, list, true);
}

namespace {

bool in_dummy_list(const front::Der* list, const Var* v) {
    for (const front::Der* d = list; d; d = d->next)
        if (d->object == v) return true;
    return false;
}

// A dummy in the lists of two entry points: a definition of it may belong
// to the other entry's path, so the unit-wide defined mark says nothing
// about this entry.
bool shared_entry_dummy(const Pud& unit, const Var* v) {
    if (!unit.entries) return false;
    int lists = in_dummy_list(unit.dummy_list, v) ? 1 : 0;
    for (const il::Sed* e = unit.entries; e; e = static_cast<const il::Sed*>(e->link))
        if (in_dummy_list(e->dummies, v) && ++lists > 1) return true;
    return false;
}

}  // namespace

void emit_entry_interface_check(const front::Der* dummies, const Var* result, const il::Spl* name) {
    if (!argument_checks_on()) return;
    const Pud* unit = lowering_unit();
    if (!unit || unit->unit_kind == kMainProgram || !name) return;
    const bool interface = needs_explicit_interface(unit, dummies, result);
    // The procedure and its name, then the dummies the entry's prologue
    // reads (in a bound or length, or the hidden length of an assumed-length
    // one it references), not OPTIONAL, by their kinds and names, the type
    // of an assumed-length one; kind 0 for the others. A call that does not
    // pass one of these ends at the message: the prologue reads through it.
    CheckEntries kinds, types, descriptors;
    kinds.byte(result ? ck::procedure_function : 1);
    types.byte(result ? result->type : 0);
    descriptors.reference(name_record_constant(name));
    descriptors.word(0);
    std::uint32_t n = 0;
    bool reads = false;
    for (const front::Der* d = dummies; d; d = d->next, ++n) {
        auto* v = static_cast<Var*>(d->object);
        std::uint8_t kind = 0, type = 0;
        il::Esd* descriptor = nullptr;
        const bool data = v && kind_of(v) == il::kind::kVar && !(v->flags2 & scan::kVar2DummyProcedure) &&
                          !(v->flags2 & scan::kVar2Optional);
        const bool length = data && v->type == t::kChar && assumed_length_of(v) && (v->flags1 & kReferencedOrDefined);
        if (data && (length || entry_sizes_read(v))) {
            descriptor = procedure_descriptor(v->name.spelling);
            kind = is_array_variable(v) ? ck::arg_array : ck::arg_scalar;
            if (length) type = t::kChar;
        }
        reads = reads || kind;
        kinds.byte(kind);
        types.byte(type);
        descriptors.reference_or_zero(descriptor);
    }
    if (!interface && !reads) return;
    // An assumed-shape dummy's descriptor and an array result's area come
    // only with an explicit interface.
    bool descriptors_read = result && is_array_variable(result);
    for (const front::Der* d = dummies; d && !descriptors_read; d = d->next) {
        const auto* v = static_cast<const Var*>(d->object);
        descriptors_read = v && kind_of(v) == il::kind::kVar && is_assumed_shape(v);
    }
    const std::uint8_t flags = interface ? ck::explicit_interface | (descriptors_read ? ck::passed_descriptors_read : 0) : 0;
    il::Esd* list = make_argument_list(n, flags, kinds, types, nullptr, descriptors, false);
    emit_list_request(ck::kind_entry_interface, list, false);
}

void emit_entry_argument_check(const front::Der* dummies, const Var* result, const il::Spl* name) {
    if (!argument_checks_on()) return;
    const Pud* unit = lowering_unit();
    if (!unit || unit->unit_kind == kMainProgram || !name) return;
    CheckEntries kinds, types, descriptors;
    kinds.byte(result ? ck::procedure_function : 1);
    types.byte(result ? result->type : 0);
    descriptors.reference(name_record_constant(name));
    // The result record: its second word the CHARACTER result's length.
    Record* result_length = nullptr;
    if (result && (result->type == t::kChar || result->type == t::kNchar) && result->descriptor) {
        // A length of the dummies that the caller uses for its area is
        // computed here too, for the comparison.
        result_length = entry_length_computed(result);
        if (!result_length) result_length = result->descriptor->size;
    }
    if (result_length && (result_length->kind == il::kind::kCnt || result_length->kind == il::kind::kVar)) {
        CheckEntries record;
        record.word(0);
        record.operand_word(result_length);
        descriptors.reference(record.make());
    } else {
        descriptors.word(0);
    }
    std::uint32_t n = 0;
    for (const front::Der* d = dummies; d; d = d->next, ++n) {
        auto* v = static_cast<Var*>(d->object);
        if (!v) {
            kinds.byte(ck::arg_asterisk);
            types.byte(0);
            descriptors.word(0);
            continue;
        }
        if (v->flags2 & scan::kVar2DummyProcedure) {
            kinds.byte(ck::arg_procedure);
            types.byte(0);
            descriptors.reference_or_zero(procedure_descriptor(v->name.spelling));
            continue;
        }
        std::uint8_t kind = is_array_variable(v) ? ck::arg_array : ck::arg_scalar;
        if ((v->flags1 & sema::kVar1Defined) && !shared_entry_dummy(*unit, v)) kind |= ck::arg_defined;
        kinds.byte(kind);
        types.byte(v->type);
        descriptors.reference_or_zero(dummy_descriptor(v));
    }
    const std::uint8_t flags = needs_explicit_interface(unit, dummies, result) ? ck::explicit_interface : 0;
    il::Esd* list = make_argument_list(n, flags, kinds, types, nullptr, descriptors, false);
    emit_list_request(ck::kind_entry, list, false);
}

namespace {

bool extended_checks_on() {
    const LoweringState& s = lowering_state();
    return s.check_mode && s.check_pointers && !s.managed_target && !s.addr64;
}

// The head of the small requests of kinds 51 and 52: kind, line, three
// zero bytes and the value's type code.
void small_request_head(CheckEntries& r, std::uint8_t kind, int type) {
    r.byte(kind);
    r.byte(0);
    r.byte(0);
    r.byte(0);
    r.word(lowering_state().current_position);
    r.byte(0);
    r.byte(0);
    r.byte(0);
    r.byte(type);
}

}  // namespace

void emit_increment_check(Var* increment, const Var* named) {
    if (!extended_checks_on() || !increment || increment->kind != il::kind::kVar) return;
    CheckEntries r;
    small_request_head(r, ck::kind_increment, increment->type);
    r.reference(increment);
    r.reference_or_zero(named ? name_record_constant(named->name.spelling) : nullptr);
    emit_runtime_call(kRoutineDebg, r.make());
}

const Var* named_step(const void* step) {
    const auto* r = static_cast<const Record*>(step);
    // A numbered temporary (an OpenMP DO's own step) has no name to show.
    if (!r || r->kind != il::kind::kVar) return nullptr;
    const auto* v = static_cast<const Var*>(r);
    return (v->flags & il::var_flag::kNumbered) ? nullptr : v;
}

namespace {

// The unit a pointer's descriptor belongs to: the unit being lowered or
// the host whose variable it is (an internal procedure or an OpenMP
// region may associate its host's pointers).
const Pud* descriptor_owner(const Var* descriptor) {
    const Pud* unit = lowering_unit();
    for (const Pud* p = unit; p; p = p->parent)
        for (const Record* r = p->variables; r; r = r->link)
            if (r == descriptor || (r->kind == il::kind::kVar && static_cast<const Var*>(r)->companion == descriptor))
                return p;
    return unit;
}

// Whether a pointer's descriptor lives as long as the program (a COMMON
// or module member's lies in its block).
bool lasting(const Var* descriptor, const Pud* owner) {
    if (is_block_descriptor(descriptor)) return true;
    const std::uint8_t c = descriptor->storage_class;
    return c == il::storage_class::kStatic || c == il::storage_class::kStaticSav || c == il::storage_class::kExtrCom ||
           (c == il::storage_class::kFortLocal && locals_static(owner));
}

// Whether a pointer's descriptor lives in its owner's frame.
bool automatic(const Var* descriptor, const Pud* owner) {
    const std::uint8_t c = descriptor->storage_class;
    return c == il::storage_class::kAuto || (c == il::storage_class::kFortLocal && !locals_static(owner));
}

// The automatic pointers recorded, each with the unit that owns it:
// their associations are forgotten at that unit's exit.
std::vector<std::pair<const Pud*, Var*>>& automatic_pointers() {
    static std::vector<std::pair<const Pud*, Var*>> list;
    return list;
}

}  // namespace

void emit_association_record(Var* descriptor) {
    if (!extended_checks_on() || !descriptor || descriptor->kind != il::kind::kVar) return;
    const Pud* owner = descriptor_owner(descriptor);
    if (!lasting(descriptor, owner)) {
        if (!automatic(descriptor, owner)) return;
        // A host's pointer is released at the host's exit (it lists them all).
        auto& list = automatic_pointers();
        const std::pair<const Pud*, Var*> entry{owner, descriptor};
        if (owner == lowering_unit() && std::find(list.begin(), list.end(), entry) == list.end())
            list.push_back(entry);
    }
    CheckEntries r;
    r.byte(ck::kind_associate);
    r.byte(0);
    r.byte(0);
    r.byte(0);
    r.word(lowering_state().current_position);
    r.reference(descriptor_storage(descriptor));
    r.value(load_descriptor_word(descriptor, rzv::storage::word_base), lowering_state().address_type);
    emit_runtime_call(kRoutineDebg, r.make());
}

namespace {

void emit_release_request(Var* descriptor, Record* base, Record* size) {
    const int address = lowering_state().address_type;
    CheckEntries r;
    r.byte(ck::kind_release);
    r.byte(ck::release_storage);
    r.byte(0);
    r.byte(0);
    r.word(lowering_state().current_position);
    r.value(base, address);
    r.value(size, address);
    r.reference(descriptor_storage(descriptor));
    emit_runtime_call(kRoutineDebg, r.make());
}

}  // namespace

void emit_storage_release(Var* descriptor) {
    if (!extended_checks_on() || !descriptor) return;
    emit_release_request(descriptor, load_descriptor_word(descriptor, rzv::storage::word_base),
                         load_descriptor_word(descriptor, rzv::storage::word_byte_size));
}

StorageRange saved_storage_range(Var* descriptor) {
    StorageRange range;
    if (!extended_checks_on() || !descriptor) return range;
    range.descriptor = descriptor;
    range.base = new_address_temporary();
    range.size = new_address_temporary();
    emit_move_into(range.base, load_descriptor_word(descriptor, rzv::storage::word_base));
    emit_move_into(range.size, load_descriptor_word(descriptor, rzv::storage::word_byte_size));
    return range;
}

void emit_storage_release(const StorageRange& range) {
    if (range.descriptor) emit_release_request(range.descriptor, range.base, range.size);
}

namespace {

// Whether the descriptor is the unit's result's or an ENTRY's: its words
// are the caller's after the exit.
bool result_descriptor(const Pud* unit, const Var* descriptor) {
    if (unit->result && unit->result->companion == descriptor) return true;
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->result && e->result->companion == descriptor) return true;
    return false;
}

}  // namespace

void emit_automatic_pointer_release() {
    if (!extended_checks_on()) return;
    const Pud* unit = lowering_unit();
    std::vector<Var*> released;
    for (const auto& [owner, descriptor] : automatic_pointers())
        if (owner == unit) released.push_back(descriptor);
    // The unit's contained procedures and OpenMP regions may associate its
    // pointers where this unit's lowering does not see it.
    if (unit->first_child)
        for (Record* r = unit->variables; r; r = r->link) {
            auto* v = r->kind == il::kind::kVar ? static_cast<Var*>(r) : nullptr;
            Var* descriptor = v && (v->flags2 & scan::kVar2Pointer) && v->companion &&
                                      static_cast<Record*>(v->companion)->kind == il::kind::kVar
                                  ? static_cast<Var*>(v->companion)
                                  : nullptr;
            if (descriptor && !lasting(descriptor, unit) && automatic(descriptor, unit) &&
                std::find(released.begin(), released.end(), descriptor) == released.end())
                released.push_back(descriptor);
        }
    for (Var* descriptor : released) {
        CheckEntries r;
        r.byte(ck::kind_release);
        r.byte(result_descriptor(unit, descriptor) ? ck::release_result : ck::release_pointer);
        r.byte(0);
        r.byte(0);
        r.word(lowering_state().current_position);
        r.word(0);
        r.word(0);
        r.reference(descriptor_storage(descriptor));
        emit_runtime_call(kRoutineDebg, r.make());
    }
}

void forget_automatic_pointers() { automatic_pointers().clear(); }

std::vector<SavedDoVariable> save_do_variables_for_check() {
    std::vector<SavedDoVariable> out;
    if (!extended_checks_on()) return out;
    for (Var* v : open_do_variables()) {
        if (v->type == t::kStruct || v->storage_class == 7) continue;
        Var* copy = new_scalar_temporary(v->type);
        emit_move_into(copy, v);
        out.push_back({v, copy});
    }
    return out;
}

void emit_do_variable_checks(const std::vector<SavedDoVariable>& saved) {
    for (const SavedDoVariable& d : saved) {
        CheckEntries r;
        small_request_head(r, ck::kind_do_variable, d.variable->type);
        r.reference(d.variable);
        r.reference(d.copy);
        r.reference(name_record_constant(d.variable->name.spelling));
        emit_runtime_call(kRoutineDebg, r.make());
    }
}

}  // namespace rzq::lower
