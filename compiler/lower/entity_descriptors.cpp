#include "lower/entity_descriptors.h"

#include <cstring>
#include <map>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/sema/fe2.h"
#include "lower/allocation.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/runtime_temporaries.h"
#include "rzv/entity_descriptor.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

namespace ent = rzv::entity;

constexpr std::uint8_t kAddress = il::esd_entry::kReference, kConstant = il::esd_entry::kValue, kImmediate = il::esd_entry::kImmediate;
constexpr std::uint8_t kEntityList = 7, kGroupList = 1;
constexpr std::uint8_t kReadOnly = 1, kUpdated = 3;
// The component nesting a descriptor follows (deeper is a recursive layout).
constexpr int kMostNesting = 32;

// The descriptors made for the unit being lowered.
std::map<const void*, il::Esd*>& made() { return lowering_state().entity_descriptors; }

void set_immediate(il::EsdEntry& e, std::int64_t value) {
    e.kind = kImmediate;
    e.bytes[0] = il::type::kI4;
    e.bytes[1] = kReadOnly;
    e.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
}
void set_constant(il::EsdEntry& e, std::int64_t value) {
    Cnt* c = address_constant(value);
    e.kind = kConstant;
    e.bytes[0] = static_cast<std::uint8_t>(c->type);
    e.bytes[1] = kReadOnly;
    e.operand = c;
}
void set_address(il::EsdEntry& e, Record* object, std::uint8_t ref_class) {
    e.kind = kAddress;
    e.bytes[0] = 0;
    e.bytes[1] = ref_class;
    e.operand = object;
}

bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t constant_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

const scan::DerivedTypeDef* derived_type_of(const Var* v) {
    const scan::Attributes* a = scan::attributes_of(v);
    const auto* d = static_cast<const scan::DerivedTypeDef*>(a ? a->derived_type : nullptr);
    if (!d || d->kind != scan::kDerivedTypeKind || !scan::has_laid_out_size(*d))
        lowering_error(fe3_error::kNotBuilt);
    return d;
}

std::vector<Var*> components_of(const scan::DerivedTypeDef* d) {
    std::vector<Var*> out;
    for (Record* r = d->first_component; r; r = r->link)
        if (r->kind == il::kind::kVar) out.push_back(static_cast<Var*>(r));  // not a union's markers
    return out;
}

// The descriptor object of a POINTER or ALLOCATABLE entity, or null (the
// storage layer's entity_descriptor, which the one here hides).
Var* storage_descriptor(const Var* v) { return entity_descriptor(v); }

// A word of the descriptor: a constant, or a value the statement computes.
struct Word {
    std::int64_t constant = 0;
    Record* value = nullptr;
    bool known() const { return value == nullptr; }
};
Word word_of(Record* r) {
    if (!r) lowering_error(fe3_error::kNotBuilt);
    if (is_constant(r)) return {constant_of(r), nullptr};
    LoweringState& s = lowering_state();
    return {0, value_in_storage(convert_operand(r, s.address_type, 0, 0, nullptr, nullptr, nullptr))};
}
Record* operand_of(const Word& w) { return w.value ? w.value : address_constant(w.constant); }
// a op b, folded when both are constants.
Word combine(int opcode, const Word& a, const Word& b) {
    if (a.known() && b.known()) {
        switch (opcode) {
            case opc::kAdd: return {a.constant + b.constant, nullptr};
            case opc::kSub: return {a.constant - b.constant, nullptr};
            case opc::kMult: return {a.constant * b.constant, nullptr};
            default: return {std::max<std::int64_t>(a.constant, b.constant), nullptr};
        }
    }
    if (opcode == opc::kMax)
        return word_of(emit_il_operation(opc::kMax, 0, nullptr, operand_of(a), operand_of(b)));
    return word_of(emit_index_op(opcode, operand_of(a), operand_of(b)));
}
Word extent_of(const Word& lower, const Word& upper) {
    return combine(opc::kMax, combine(opc::kAdd, combine(opc::kSub, upper, lower), Word{1, nullptr}), Word{0, nullptr});
}

struct Bounds {
    Word lower, upper, multiplier;
};

// The bounds of an array with their byte multipliers, and its element
// count: constants, or the values its descriptor, the shape its caller
// passed or its entry gave it hold when the statement runs.
Word array_bounds(const Var* v, const Word& element, std::vector<Bounds>& out) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    if (Var* storage = storage_descriptor(v)) {
        namespace rs = rzv::storage;
        for (std::uint32_t d = 0; d < spec->rank; ++d)
            out.push_back({word_of(load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_lower))),
                           word_of(load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_upper))),
                           word_of(load_descriptor_word(storage, rs::dimension_word(d, rs::dimension_multiplier)))});
        return word_of(load_descriptor_word(storage, rs::word_element_count));
    }
    const ShapeDescriptor* shape = shape_descriptor_of(v);
    Word count{1, nullptr}, multiplier = element;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        const Word lower = word_of(lower_bound_of(spec, d));
        Word upper, extent;
        if (shape) {
            extent = word_of(shape->extent[d]);
            upper = combine(opc::kSub, combine(opc::kAdd, lower, extent), Word{1, nullptr});
        } else if (Record* bound = upper_bound_of(spec, d)) {
            upper = word_of(bound);
            extent = extent_of(lower, upper);
        } else {
            // A bound of an expression: the extent its entry settled.
            auto* settled = spec->extents ? static_cast<Record*>(const_cast<void*>(spec->extents->extents[d])) : nullptr;
            if (!settled || (!is_constant(settled) && settled->kind != il::kind::kVar)) lowering_error(fe3_error::kNotBuilt);
            extent = word_of(settled);
            upper = combine(opc::kSub, combine(opc::kAdd, lower, extent), Word{1, nullptr});
        }
        Record* given = shape ? shape->multiplier[d]
                              : spec->strides ? static_cast<Record*>(const_cast<void*>(spec->strides->strides[d])) : nullptr;
        if (given && (is_constant(given) || given->kind == il::kind::kVar)) multiplier = word_of(given);
        out.push_back({lower, upper, multiplier});
        multiplier = combine(opc::kMult, multiplier, extent);
        count = combine(opc::kMult, count, extent);
    }
    return count;
}

// Where the object lies when the statement runs: its own storage, the
// address a dummy's slot holds, or the base its descriptor holds.
Record* location_of(Var* v) {
    const bool through_base = storage_descriptor(v) || is_automatic_object(v);
    if (!through_base && v->storage_class == il::storage_class::kDummy && !v->companion)
        lowering_error(fe3_error::kNotBuilt);
    Record* r = storage_operand(v);
    if (through_base && !static_cast<il::Lgs*>(r)->second) lowering_error(fe3_error::kNotBuilt);
    return r;
}

// An element length known only at run time: an assumed or computed
// CHARACTER length.
Word element_length_of(const Var* v, bool derived, const scan::DerivedTypeDef* type) {
    if (derived) return {static_cast<std::int64_t>(type->type->size_bytes), nullptr};
    const bool character = v->type == il::type::kChar || v->type == il::type::kNchar;
    if (character && v->descriptor && v->descriptor->size && !is_constant(v->descriptor->size)) {
        Record* size = v->descriptor->size;
        if (size->kind != il::kind::kVar) lowering_error(fe3_error::kNotBuilt);
        Word w = word_of(size);
        return v->type == il::type::kNchar ? combine(opc::kMult, w, Word{2, nullptr}) : w;
    }
    const std::int64_t n = sema::element_length(*v);
    if (n <= 0 && !character) lowering_error(fe3_error::kNotBuilt);
    return {n, nullptr};
}

// An entity whose storage or shape the statement finds when it runs.
bool found_at_run_time(const Var* v) {
    if (v->storage_class == il::storage_class::kDummy || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) ||
        is_automatic_object(v))
        return true;
    if (v->descriptor && v->descriptor->size && !is_constant(v->descriptor->size) &&
        (v->type == il::type::kChar || v->type == il::type::kNchar))
        return true;
    if (!is_array_entity(v)) return false;
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank)) return false;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d)
        if (!is_constant(lower_bound_of(spec, d)) || !is_constant(upper_bound_of(spec, d))) return true;
    return false;
}

void set_word(il::EsdEntry& e, const Word& w) {
    if (w.known()) {
        set_constant(e, w.constant);
        return;
    }
    e.kind = kConstant;
    e.bytes[0] = static_cast<std::uint8_t>(lowering_state().address_type);
    e.bytes[1] = kReadOnly;
    e.operand = w.value;
}

il::Esd* describe(Var* v, bool component, int depth) {
    if (depth > kMostNesting || lowering_state().addr64) lowering_error(fe3_error::kNotBuilt);
    Pud* unit = lowering_unit();
    if (auto it = made().find(v); it != made().end()) return it->second;
    // A POINTER or ALLOCATABLE component is reached through its own descriptor.
    if ((component && (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) ||
        (v->flags2 & scan::kVar2NamedConstant))
        lowering_error(fe3_error::kNotBuilt);
    // Made again by each statement: the values are read when it runs.
    const bool dynamic = !component && found_at_run_time(v);
    const bool derived = v->type == il::type::kStruct;
    const bool array = is_array_entity(v);
    const scan::DerivedTypeDef* type = derived ? derived_type_of(v) : nullptr;
    const std::vector<Var*> components = type ? components_of(type) : std::vector<Var*>{};
    const Word element = element_length_of(v, derived, type);
    if (component && !element.known()) lowering_error(fe3_error::kNotBuilt);
    std::vector<Bounds> bounds;
    const Word count = array ? array_bounds(v, element, bounds) : Word{1, nullptr};
    if (component && !count.known()) lowering_error(fe3_error::kNotBuilt);
    const auto c = static_cast<std::uint32_t>(components.size());
    const auto rank = static_cast<std::uint32_t>(bounds.size());
    std::uint32_t slots = ent::words_fixed + c;
    if (array) slots += 1 + 3 * rank + (derived ? 1 : 0);
    il::Esd* e = make_esd(unit, static_cast<int>(slots), kEntityList);
    if (!dynamic) made()[v] = e;
    il::EsdEntry* s = e->entries();
    for (std::uint32_t i = 0; i < slots; ++i) set_immediate(s[i], 0);
    std::uint32_t attributes = (array ? ent::attr_array : 0) | (component ? ent::attr_component : 0);
    if (v->flags2 & scan::kVar2Pointer) attributes |= ent::attr_pointer;
    else if (v->flags2 & scan::kVar2Allocatable) attributes |= ent::attr_allocatable;
    set_immediate(s[0], rank | (static_cast<std::uint32_t>(v->type) << 8) | (attributes << 16));
    set_word(s[ent::at_length / ent::word_bytes], element);
    if (component) set_immediate(s[ent::at_location / ent::word_bytes], v->offset);
    else set_address(s[ent::at_location / ent::word_bytes], location_of(v), kUpdated);
    if (array) set_word(s[ent::at_count / ent::word_bytes], count);
    set_address(s[ent::at_name / ent::word_bytes], name_record_constant(v->name.spelling), kReadOnly);
    if (derived) set_immediate(s[ent::at_components / ent::word_bytes], c);
    std::uint32_t flags = 0;
    if (array) {
        flags |= ent::flag_explicit_shape;
        if (count.known() && count.constant == 0) flags |= ent::flag_zero_size;
    }
    if (v->storage_class == il::storage_class::kDummy && !(v->flags2 & scan::kVar2Pointer)) flags |= ent::flag_dummy;
    if (component) flags |= ent::flag_component;
    else if (v->flags2 & scan::kVar2Equivalenced) flags |= ent::flag_equivalenced;
    if (v->flags2 & scan::kVar2CommonMember) flags |= ent::flag_common;
    set_immediate(s[ent::at_flags / ent::word_bytes], flags);
    for (std::uint32_t k = 0; k < c; ++k)
        set_address(s[ent::words_fixed + k], describe(components[k], true, depth + 1), kUpdated);
    if (array) {
        set_word(s[ent::size_offset(c) / ent::word_bytes], combine(opc::kMult, count, element));
        std::uint32_t at = ent::triples_offset(c) / ent::word_bytes;
        for (const Bounds& b : bounds) {
            set_word(s[at++], b.lower);
            set_word(s[at++], b.upper);
            set_word(s[at++], b.multiplier);
        }
    }
    return e;
}

bool same_name(const il::Spl* a, const il::Spl* b) { return a == b || (a && b && il::same_spelling(a, b)); }

}  // namespace

// The name as the compiler keeps it: folded unless names keep their case.
Cnt* name_record_constant(const il::Spl* name) {
    const std::uint32_t n = name ? std::min<std::uint32_t>(name->length, ent::name_most) : 0;
    std::vector<unsigned char> value(4 + ent::at_name_text + n + 4, 0);
    const std::uint32_t length = ent::at_name_text + n;
    std::memcpy(value.data(), &length, 4);
    value[4 + ent::at_name_length] = static_cast<unsigned char>(n);
    value[4 + ent::at_name_flags] = 0;
    if (n) std::memcpy(value.data() + 4 + ent::at_name_text, name->text(), n);
    Cnt* c = front::make_constant(il::type::kChar, 0, value.data());
    c->flags |= il::cnt_flag::kMemory;
    return c;
}

Cnt* variable_name_constant(const Var* v) {
    return name_record_constant((v->flags & il::var_flag::kNumbered) ? nullptr : v->name.spelling);
}

il::Esd* entity_descriptor(Var* v) { return describe(v, false, 0); }

il::Esd* namelist_group_descriptor(scan::NamelistGroup* group) {
    Pud* unit = lowering_unit();
    if (auto it = made().find(group); it != made().end()) return it->second;
    std::vector<const scan::NamelistMember*> members;
    bool renamed = false;
    for (const scan::NamelistMember* m = group->members; m; m = m->next) {
        if (!m->item || !m->item->entity) lowering_error(fe3_error::kNotBuilt);
        members.push_back(m);
        renamed = renamed || !same_name(m->name, m->item->entity->name.spelling);
    }
    if (members.size() > ent::group_most_objects) lowering_error(fe3_error::kNamelistTooLarge);
    bool dynamic = false;
    for (const scan::NamelistMember* m : members) dynamic = dynamic || found_at_run_time(m->item->entity);
    const auto n = static_cast<std::uint32_t>(members.size());
    const std::uint32_t head = ent::at_group_objects / ent::word_bytes;
    il::Esd* e = make_esd(unit, static_cast<int>(head + n * (renamed ? 2 : 1)), kGroupList);
    il::EsdEntry* s = e->entries();
    set_address(s[ent::at_group_name / ent::word_bytes], name_record_constant(group->name), kReadOnly);
    set_immediate(s[ent::at_group_count / ent::word_bytes], n | (renamed ? 0xffff0000u : 0u));
    for (std::uint32_t k = 0; k < n; ++k) {
        set_address(s[head + k], entity_descriptor(members[k]->item->entity), kUpdated);
        if (renamed) set_address(s[head + n + k], name_record_constant(members[k]->name), kReadOnly);
    }
    if (!dynamic) made()[group] = e;
    return e;
}

}  // namespace rzq::lower
