#include "lower/entity_descriptors.h"

#include <cstring>
#include <map>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/sema/fe2.h"
#include "lower/designators.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"
#include "rzv/entity_descriptor.h"

namespace rzq::lower {
namespace {

namespace ent = rzv::entity;

constexpr std::uint8_t kAddress = 1, kConstant = 2, kImmediate = 3;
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
    if (!d || d->kind != scan::kDerivedTypeKind || !d->type || d->type->size_bytes == 0)
        lowering_error(fe3_error::kNotBuilt);
    return d;
}

std::vector<Var*> components_of(const scan::DerivedTypeDef* d) {
    std::vector<Var*> out;
    for (Record* r = d->first_component; r; r = r->link)
        if (r->kind == il::kind::kVar) out.push_back(static_cast<Var*>(r));  // not a union's markers
    return out;
}

struct Bounds {
    std::int64_t lower, upper, multiplier;
};

// The constant bounds of an array with their byte multipliers; its element
// count.
std::int64_t constant_bounds(const Var* v, std::int64_t element, std::vector<Bounds>& out) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    std::int64_t count = 1, multiplier = element;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        const Record* lower = lower_bound_of(spec, d);
        const Record* upper = upper_bound_of(spec, d);
        if (!is_constant(lower) || !is_constant(upper)) lowering_error(fe3_error::kNotBuilt);
        const std::int64_t extent = std::max<std::int64_t>(constant_of(upper) - constant_of(lower) + 1, 0);
        out.push_back({constant_of(lower), constant_of(upper), multiplier});
        multiplier *= extent;
        count *= extent;
    }
    return count;
}

il::Esd* describe(Var* v, bool component, int depth) {
    if (depth > kMostNesting || lowering_state().addr64) lowering_error(fe3_error::kNotBuilt);
    Pud* unit = lowering_unit();
    if (auto it = made().find(v); it != made().end()) return it->second;
    // Entities reached through an address or a descriptor are not described yet.
    if (v->storage_class == il::storage_class::kDummy || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) ||
        (v->flags2 & scan::kVar2NamedConstant))
        lowering_error(fe3_error::kNotBuilt);
    const bool derived = v->type == il::type::kStruct;
    const bool array = is_array_entity(v);
    const scan::DerivedTypeDef* type = derived ? derived_type_of(v) : nullptr;
    const std::vector<Var*> components = type ? components_of(type) : std::vector<Var*>{};
    const std::int64_t element = derived ? static_cast<std::int64_t>(type->type->size_bytes) : sema::element_length(*v);
    if (element <= 0) lowering_error(fe3_error::kNotBuilt);
    std::vector<Bounds> bounds;
    const std::int64_t count = array ? constant_bounds(v, element, bounds) : 1;
    const auto c = static_cast<std::uint32_t>(components.size());
    const auto rank = static_cast<std::uint32_t>(bounds.size());
    std::uint32_t slots = ent::words_fixed + c;
    if (array) slots += 1 + 3 * rank + (derived ? 1 : 0);
    il::Esd* e = make_esd(unit, static_cast<int>(slots), kEntityList);
    made()[v] = e;
    il::EsdEntry* s = e->entries();
    for (std::uint32_t i = 0; i < slots; ++i) set_immediate(s[i], 0);
    std::uint32_t attributes = (array ? ent::attr_array : 0) | (component ? ent::attr_component : 0);
    set_immediate(s[0], rank | (static_cast<std::uint32_t>(v->type) << 8) | (attributes << 16));
    set_constant(s[ent::at_length / ent::word_bytes], element);
    if (component) set_immediate(s[ent::at_location / ent::word_bytes], v->offset);
    else set_address(s[ent::at_location / ent::word_bytes], v, kUpdated);
    if (array) set_constant(s[ent::at_count / ent::word_bytes], count);
    set_address(s[ent::at_name / ent::word_bytes], name_record_constant(v->name.spelling), kReadOnly);
    if (derived) set_immediate(s[ent::at_components / ent::word_bytes], c);
    std::uint32_t flags = 0;
    if (array) flags |= count == 0 ? ent::flag_explicit_shape | ent::flag_zero_size : ent::flag_explicit_shape;
    if (component) flags |= ent::flag_component;
    else if (v->flags2 & scan::kVar2Equivalenced) flags |= ent::flag_equivalenced;
    if (v->flags2 & scan::kVar2CommonMember) flags |= ent::flag_common;
    set_immediate(s[ent::at_flags / ent::word_bytes], flags);
    for (std::uint32_t k = 0; k < c; ++k)
        set_address(s[ent::words_fixed + k], describe(components[k], true, depth + 1), kUpdated);
    if (array) {
        set_constant(s[ent::size_offset(c) / ent::word_bytes], count * element);
        std::uint32_t at = ent::triples_offset(c) / ent::word_bytes;
        for (const Bounds& b : bounds) {
            set_constant(s[at++], b.lower);
            set_constant(s[at++], b.upper);
            set_constant(s[at++], b.multiplier);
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
    made()[group] = e;
    return e;
}

}  // namespace rzq::lower
