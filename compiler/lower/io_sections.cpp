#include "lower/io_sections.h"

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "front/sema/fe2.h"
#include "il/records.h"
#include "lower/allocation.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/constant_objects.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/io_implied_do.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/statements.h"
#include "lower/runtime_temporaries.h"
#include "rzv/io_control.h"

namespace rzq::lower {
namespace {

namespace ioctl = rzv::ioctl;

bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }

// The entity a reference names (its array or scalar variable).
const Var* referenced_entity(const Record* node) {
    if (!node) return nullptr;
    if (node->kind == il::kind::kVar) return static_cast<const Var*>(node);
    if (node->kind == kDsbKind) return reinterpret_cast<const Dsb*>(node)->entity;
    return nullptr;
}

IoAdvance advance_of(IoNames& names, Record* r) {
    if (is_constant(r)) return IoAdvance{front::integer_value(static_cast<const Cnt*>(r)), ""};
    return IoAdvance{0, names.add(io_kept_value(r))};
}

// The element count of an array component (its bounds are constants).
std::int64_t constant_element_count(const Var* c) {
    const decl::ArraySpec* spec = specification_of(c);
    if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    std::int64_t count = 1;
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        const Record* lower = lower_bound_of(spec, d);
        const Record* upper = upper_bound_of(spec, d);
        if (!is_constant(lower) || !is_constant(upper)) lowering_error(fe3_error::kNotBuilt);
        const std::int64_t n = front::integer_value(static_cast<const Cnt*>(upper)) -
                               front::integer_value(static_cast<const Cnt*>(lower)) + 1;
        count *= n > 0 ? n : 0;
    }
    return count;
}

const scan::DerivedTypeDef* derived_definition(const void* p) {
    const auto* d = static_cast<const scan::DerivedTypeDef*>(p);
    if (!d || d->kind != scan::kDerivedTypeKind) lowering_error(fe3_error::kNotBuilt);
    return d;
}

// The components of a type deeper than this are refused (a recursive layout).
constexpr int kMostNesting = 32;

std::vector<IoComponent> components_of(IoNames& names, const scan::DerivedTypeDef* type, int depth) {
    if (depth > kMostNesting) lowering_error(fe3_error::kNotBuilt);
    std::vector<IoComponent> out;
    for (const Record* r = type->first_component; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;  // the markers of a union's members
        const auto* c = static_cast<const Var*>(r);
        // Components reached through a descriptor are not transferred here.
        if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) lowering_error(fe3_error::kNotBuilt);
        IoComponent k;
        k.element.type = static_cast<std::uint8_t>(c->type);
        k.offset = c->offset;
        if (c->type == il::type::kStruct) {
            const scan::Attributes* a = scan::attributes_of(c);
            const scan::DerivedTypeDef* inner = derived_definition(a ? a->derived_type : nullptr);
            k.element.size = io_derived_size(inner);
            k.components = components_of(names, inner, depth + 1);
        } else {
            const std::int64_t n = sema::element_length(*c);
            const bool scalar_type = (c->type >= il::type::kI1 && c->type <= il::type::kL4) ||
                                     c->type == il::type::kL2 || c->type == il::type::kL8;
            // CHARACTER(len=0) is the one length 0.
            if (n < 0 || (!scalar_type && c->type != il::type::kChar) || (n == 0 && c->type != il::type::kChar))
                lowering_error(fe3_error::kNotBuilt);
            k.element.size = n;
        }
        if (is_array_entity(c)) {
            k.has_descriptor = true;
            k.descriptor = names.add(address_constant(constant_element_count(c)));
        }
        out.push_back(std::move(k));
    }
    return out;
}

}  // namespace

std::vector<IoComponent> io_component_descriptors(IoNames& names, const void* derived_type) {
    return components_of(names, derived_definition(derived_type), 0);
}

std::int64_t io_derived_size(const void* derived_type) {
    const scan::DerivedTypeDef* d = derived_definition(derived_type);
    if (!scan::has_laid_out_size(*d)) lowering_error(fe3_error::kNotBuilt);
    return d->type->size_bytes;
}

Record* io_character_length(const Record* node, Record* value) {
    if (value && il::is_lgs_kind(value->kind)) {
        const auto* l = static_cast<const il::Lgs*>(value);
        if ((l->flags & operand_flag::kHasLength) && l->fourth.operand) return l->fourth.operand;
    }
    if (const std::int64_t n = character_length_of_actual(node); n > 0) return address_constant(n);
    if (const Var* v = referenced_entity(node))
        if (Var* length = assumed_length_of(v)) return length;
    return nullptr;
}

Record* io_fixed_reference(Record* operand) {
    if (!operand) return operand;
    if (operand->kind == fe3_kind::kComplexPair) {
        auto* p = static_cast<ComplexPair*>(operand);
        p->real = io_fixed_reference(p->real);
        p->imaginary = io_fixed_reference(p->imaginary);
        return operand;
    }
    if (!il::is_lgs_kind(operand->kind)) return operand;
    auto* l = static_cast<il::Lgs*>(operand);
    if (l->first && (l->first->kind == il::kind::kVar || l->first->kind == il::kind::kStd))
        l->first = io_kept_value(l->first);
    if (l->second && l->second->kind == il::kind::kStd) l->second = io_kept_value(l->second);
    // A substring's length too: an array statement before the item becomes
    // a loop, and the call then lies in a later block than the value.
    if ((l->flags & operand_flag::kHasLength) && l->fourth.operand && l->fourth.operand->kind == il::kind::kStd)
        l->fourth.operand = io_kept_value(l->fourth.operand);
    return operand;
}

Record* io_whole_array_operand(Record* node) {
    if (node->kind != il::kind::kVar || static_cast<const Var*>(node)->storage_class != il::storage_class::kDummy)
        return node;
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* v = lower_expression(node, &request, &is_array, nullptr, 0);
    if (v && v->kind == fe3_kind::kComplexPair) v = static_cast<ComplexPair*>(v)->real;
    if (!v || !il::is_lgs_kind(v->kind)) lowering_error(io_error::kItemReference);
    return v;
}

void set_io_element_length(IoNames& names, IoElement& element, Record* length) {
    if (!length) lowering_error(fe3_error::kNotBuilt);
    if (is_constant(length)) {
        const std::int64_t n = front::integer_value(static_cast<const Cnt*>(length));
        element.size = n > 0 ? n : 0;
        return;
    }
    element.length = names.add(io_kept_value(length));
}

std::string io_item_list_operand(std::size_t k) { return "@+" + std::to_string(k); }

void append_io_item_lists(std::vector<IoList>& lists, std::vector<IoList> made) {
    const std::size_t base = lists.size();
    for (IoList& l : made)
        for (IoEntry& e : l.entries)
            if (e.operand.rfind("@+", 0) == 0) e.operand = io_list_operand(base + std::stoul(e.operand.substr(2)));
    for (IoList& l : made) lists.push_back(std::move(l));
}

namespace {

Record* vector_slot(const void* slot) {
    const auto* r = static_cast<const Record*>(slot);
    if (!r || r->kind != kDasKind || !(reinterpret_cast<const sema::Das*>(r)->flags & sema::kDasVector)) return nullptr;
    return static_cast<Record*>(const_cast<void*>(reinterpret_cast<const sema::Das*>(r)->upper));
}

std::string value_name(IoNames& names, Record* v) { return names.add(is_constant(v) ? v : io_kept_value(v)); }

// The list of a subscript part with a vector subscript (null: none).
const sema::Dsu* vector_list(const void* subscripts) {
    const auto* list = static_cast<const sema::Dsu*>(subscripts);
    if (!list || list->kind != kDsuKind || list->count < 1 || list->count > decl::kMaxRank) return nullptr;
    for (int i = 0; i < list->count; ++i)
        if (vector_slot(list->slots[i])) return list;
    return nullptr;
}

// A copy of the list with every vector subscript replaced by 0.
sema::Dsu* zeroed_vectors(const sema::Dsu* list) {
    auto* out = static_cast<sema::Dsu*>(il::alloc_perm(sizeof(sema::Dsu)));
    *out = *list;
    for (int i = 0; i < list->count; ++i)
        if (vector_slot(list->slots[i])) out->slots[i] = address_constant(0);
    return out;
}

// The part of a vector-subscripted reference (a subscripted reference, or
// the one part of a component chain) whose subscripts hold the vectors,
// and the reference with those vectors replaced by 0.
struct VectorPart {
    const sema::Dsu* list = nullptr;
    Var* entity = nullptr;
    Record* base = nullptr;
    const sema::Dsu* base_list = nullptr;  // a chain's: the vector part's subscripts in base
};

// A copy of a chain's parts up to the one whose subscripts are list, that
// part taking subscripts instead; the later parts are shared, or with ends
// none follow and that part has no substring.
Dse* copied_chain(const Dse* chain, const sema::Dsu* list, const void* subscripts, bool ends) {
    Dse* head = nullptr;
    Dse** link = &head;
    for (const Dse* p = chain; p && p->kind == kDseKind; p = p->next) {
        auto* copy = static_cast<Dse*>(il::alloc_perm(sizeof(Dse)));
        *copy = *p;
        if (ends) copy->next = nullptr;
        *link = copy;
        link = &copy->next;
        if (p->subscripts == list) {
            copy->subscripts = subscripts;
            if (ends) copy->substring = nullptr;
            break;
        }
    }
    return head;
}

VectorPart vector_part(Record* reference) {
    VectorPart v;
    if (reference->kind == kDsbKind) {
        const auto* d = reinterpret_cast<const Dsb*>(reference);
        v.list = vector_list(d->subscripts);
        v.entity = d->entity;
        if (!v.list) lowering_error(fe3_error::kNotBuilt);
        auto* base = static_cast<Dsb*>(il::alloc_perm(sizeof(Dsb)));
        *base = *d;
        base->subscripts = zeroed_vectors(v.list);
        // A named-constant array is addressed through its static copy (its
        // element at the zeroed subscripts would be folded to a value).
        if (v.entity && v.entity->kind == il::kind::kVar && (v.entity->flags2 & scan::kVar2NamedConstant)) {
            v.entity = constant_array_storage(v.entity);
            if (!v.entity) lowering_error(fe3_error::kNotBuilt);
            base->entity = v.entity;
        }
        v.base = reinterpret_cast<Record*>(base);
        return v;
    }
    if (reference->kind != kDseKind) lowering_error(fe3_error::kNotBuilt);
    const auto* chain = reinterpret_cast<const Dse*>(reference);
    for (const Dse* p = chain; p && p->kind == kDseKind && !v.list; p = p->next) {
        v.list = vector_list(p->subscripts);
        v.entity = p->component;
    }
    if (!v.list || !v.entity) lowering_error(fe3_error::kNotBuilt);
    v.base_list = zeroed_vectors(v.list);
    v.base = reinterpret_cast<Record*>(copied_chain(chain, v.list, v.base_list, false));
    return v;
}

// A chain's subscripts in its base that lowering again would change:
// evaluated once into temporaries (the parts after the vector part, shared
// with the reference, copied first).
void hold_chain_subscripts(VectorPart& v) {
    bool after = false;
    Dse* head = reinterpret_cast<Dse*>(v.base);
    for (Dse** link = &head; *link && (*link)->kind == kDseKind; link = &(*link)->next) {
        Dse* p = *link;
        const bool vector_part = p->subscripts == v.base_list;
        if (!p->subscripts) {
            after = after || vector_part;
            continue;
        }
        const auto* list = static_cast<const sema::Dsu*>(p->subscripts);
        const sema::Dsu* held = held_subscripts(list);
        if (held != list) {
            if (after) {
                auto* copy = static_cast<Dse*>(il::alloc_perm(sizeof(Dse)));
                *copy = *p;
                *link = copy;
                p = copy;
            }
            p->subscripts = held;
            if (vector_part) v.base_list = held;
        }
        after = after || vector_part;
    }
    v.base = reinterpret_cast<Record*>(head);
}

// The descriptor of a POINTER or ALLOCATABLE vector part, whose
// multipliers it holds; null for another part (its own strides).
Var* vector_part_descriptor(const Record* reference, const VectorPart& v) {
    if (!(v.entity->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) return nullptr;
    // A chain's vector part after its first: the chain that ends with it unsubscripted.
    Record* whole = v.entity;
    if (reference->kind == kDseKind && reinterpret_cast<const Dse*>(reference)->subscripts != v.list)
        whole = reinterpret_cast<Record*>(copied_chain(reinterpret_cast<const Dse*>(v.base), v.base_list, nullptr, true));
    Var* descriptor = storage_object(whole).descriptor;
    if (!descriptor) lowering_error(fe3_error::kNotBuilt);
    return descriptor;
}

// Under -Hs, the parts of a vector-subscripted chain as its path check
// sees them: the vector part without subscripts (it is checked on its
// own), the others' subscripts as sections; none when one cannot be formed.
std::vector<CheckedPart> checked_chain_parts(const Dse* chain, const sema::Dsu* vectors) {
    std::vector<CheckedPart> parts;
    for (const Dse* p = chain; p && p->kind == kDseKind; p = p->next) {
        CheckedPart part;
        part.entity = p->component;
        if (p->subscripts && p->subscripts != vectors) {
            part.reference = checked_section(static_cast<const sema::Dsu*>(p->subscripts), p->component);
            if (part.reference.section.empty()) return {};
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// A reference with vector subscripts: one subscripted group, each of its
// levels addressed through a subscript block (a triplet by the multiple
// of its stride, a vector by its index array); the base address is that
// of the reference with every vector subscript replaced by 0. The heads
// of derived-type elements follow the item, before the blocks.
std::vector<IoList> vector_subscript_item(IoNames& names, Record* reference, IoElement element,
                                          const IoItemPlace& place, std::uint8_t ref_class, std::vector<IoList> heads) {
    VectorPart v = vector_part(reference);
    const sema::Dsu* list = v.list;
    // Under -Hs the vector part is checked with its vectors' elements, not
    // as the base reference with 0 in their place; a chain's other parts
    // by a path check.
    const bool chain = reference->kind == kDseKind;
    CheckedReference checked;
    std::vector<CheckedPart> parts;
    // A chain's POINTER or ALLOCATABLE vector part after its first: its
    // array descriptor, whose bounds the check reads.
    Var* view = nullptr;
    // Such a part's descriptor is reached through the parts before it once
    // more: their subscripts that lowering again would change are held.
    const bool described_part = chain && reinterpret_cast<const Dse*>(v.base)->subscripts != v.base_list &&
                                (v.entity->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable));
    if (chain && (described_part || subscript_checks_on())) hold_chain_subscripts(v);
    if (subscript_checks_on()) {
        // Subscripts that lowering again would change: evaluated once, for
        // the check and the base both.
        if (!chain) {
            auto* base = reinterpret_cast<Dsb*>(v.base);
            base->subscripts = held_subscripts(static_cast<const sema::Dsu*>(base->subscripts));
            base->substring = held_substring(static_cast<const sema::Dsg*>(base->substring));
            checked = checked_section(static_cast<const sema::Dsu*>(base->subscripts), v.entity);
            // A substring against the length.
            if (!checked.section.empty() && base->substring)
                checked_substring(static_cast<const sema::Dsg*>(base->substring), v.entity, checked);
        } else {
            if (described_part) view = vector_part_descriptor(reference, v);
            checked = checked_section(v.base_list, v.entity, view);
            parts = checked_chain_parts(reinterpret_cast<const Dse*>(v.base), v.base_list);
            // The vector part's substring against its length (the part is
            // the base's own copy).
            for (auto* p = reinterpret_cast<Dse*>(v.base); p && p->kind == kDseKind; p = p->next) {
                if (p->subscripts != v.base_list || !p->substring) continue;
                p->substring = held_substring(static_cast<const sema::Dsg*>(p->substring));
                if (!checked.section.empty())
                    checked_substring(static_cast<const sema::Dsg*>(p->substring), v.entity, checked);
                break;
            }
        }
        note_prechecked(v.base);
    }
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* first = lower_expression(v.base, &request, &is_array, nullptr, 0);
    // A COMPLEX element is addressed by its real part.
    if (first && first->kind == fe3_kind::kComplexPair) first = static_cast<ComplexPair*>(first)->real;
    first = io_fixed_reference(first);
    if (!first || !il::is_lgs_kind(first->kind)) lowering_error(io_error::kItemReference);
    // CHARACTER elements: the length of the lowered base (a substring's),
    // else the entity's; plain storage comes with its size.
    if (element.type == il::type::kChar && !element.size) set_io_element_length(names, element, io_character_length(reference, first));
    const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
    const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
    // The vector part's multipliers: a POINTER's or ALLOCATABLE's in its
    // descriptor, else its strides, settled by its lowering.
    Var* descriptor = view ? view : vector_part_descriptor(reference, v);
    const decl::ArraySpec* spec = specification_of(v.entity);
    if (!descriptor && (!spec || !spec->strides)) lowering_error(fe3_error::kNotBuilt);

    std::vector<IoList> blocks;
    std::vector<IoAdvance> counts;
    IoGroup g;
    g.kind = ioctl::group_subscripted;
    g.element = element;
    g.address = names.add(first);
    int triplet = 0;
    for (int i = 0; i < list->count; ++i) {
        const auto* slot = static_cast<const Record*>(list->slots[i]);
        if (Record* vector = vector_slot(slot)) {
            // An INTEGER array reference gives the indices: its first
            // element, its extent and its byte stride (an INTEGER(8)
            // element is read by its low word); another array value
            // gives them in a temporary.
            const auto* vd = static_cast<const Dco*>(reinterpret_cast<const sema::Das*>(slot)->lower);
            const int t = vd ? vd->type : 0;
            if (!(t == il::type::kI1 || t == il::type::kI2 || t == il::type::kI4 || t == il::type::kI8))
                lowering_error(fe3_error::kNotBuilt);
            Record* multiplier =
                descriptor ? load_descriptor_word(descriptor, rzv::storage::dimension_word(static_cast<std::uint32_t>(i),
                                                                                          rzv::storage::dimension_multiplier))
                           : static_cast<Record*>(const_cast<void*>(spec->strides->strides[i]));
            LoweringRequest indices{};
            std::uint8_t vector_array = 0;
            Record* index = nullptr;
            SectionActual computed;
            if (lower_array_expression(vector, vd, &computed)) {
                index = computed.first;
                indices.strides = reinterpret_cast<Record*>(const_cast<front::Sfd*>(computed.strides));
                indices.shape = reinterpret_cast<Record*>(const_cast<front::Szd*>(computed.shape));
                vector_array = 1;
            } else {
                if (vector->kind != il::kind::kVar && vector->kind != kDsbKind &&
                    vector->kind != fe3_kind::kFunctionReference)
                    lowering_error(fe3_error::kNotBuilt);
                index = io_fixed_reference(lower_expression(vector, &indices, &vector_array, nullptr, 0));
            }
            const auto* index_strides = reinterpret_cast<const front::Sfd*>(indices.strides);
            const auto* index_shape = reinterpret_cast<const front::Szd*>(indices.shape);
            if (!multiplier || !index || (index->kind != il::kind::kVar && !il::is_lgs_kind(index->kind)) ||
                !vector_array || !index_strides || !index_shape || index_shape->rank != 1)
                lowering_error(fe3_error::kNotBuilt);
            Record* n = index_shape->extents[0];
            if (!n || !index_strides->multipliers[0]) lowering_error(fe3_error::kNotBuilt);
            if (!is_constant(n)) n = io_kept_value(n);
            // The check reads contiguous INTEGER elements.
            if (static_cast<std::size_t>(i) < checked.section.size()) {
                const Record* step = index_strides->multipliers[0];
                auto unit_step = [&](const Record* m) {
                    return is_constant(m) && front::integer_value(static_cast<const Cnt*>(m)) == il::type_property_table[t].size;
                };
                Record* elements = unit_step(step) ? index : nullptr;
                // A vector whose step is known only at run time (a POINTER
                // or ALLOCATABLE one): the check reads a contiguous copy.
                // Its own subscripts are checked by the item's lowering, not by the copy.
                SectionActual copy;
                if (!elements) {
                    Record* source = fe3_copy_expression(vector);
                    note_prechecked(source);
                    const bool lowered = lower_array_expression(source, vd, &copy, true);
                    forget_prechecked(source);
                    if (lowered && copy.strides && copy.strides->rank == 1 && unit_step(copy.strides->multipliers[0]))
                        elements = copy.first;
                }
                if (elements) {
                    CheckedDimension& c = checked.section[static_cast<std::size_t>(i)];
                    c.elements = elements;
                    c.count = n;
                    c.width = static_cast<std::int32_t>(il::type_property_table[t].size);
                } else {
                    checked.section.clear();
                }
            }
            counts.push_back(advance_of(names, n));
            blocks.push_back(build_section_subscript(
                static_cast<std::uint8_t>(t),
                {io_value(value_name(names, multiplier), il::type::kI4), io_value(value_name(names, n), il::type::kI4),
                 io_immediate(io_width::kWord, 0), io_address(names.add(index), io_ref::kRead),
                 io_value(value_name(names, index_strides->multipliers[0]), il::type::kI4)},
                false));
        } else if (slot && slot->kind == kDasKind) {
            if (!strides || !shape || triplet >= shape->rank) lowering_error(fe3_error::kNotBuilt);
            counts.push_back(advance_of(names, shape->extents[triplet]));
            blocks.push_back(build_single_subscript(names.add(address_constant(0)),
                                                    value_name(names, strides->multipliers[triplet]), false));
            ++triplet;
        } else {
            continue;
        }
        g.advances.push_back(IoAdvance{0, io_item_list_operand(heads.size() + blocks.size())});
    }
    if (subscript_checks_on()) {
        forget_prechecked(v.base);
        if (!parts.empty()) emit_component_check(parts);
        // No substring check without the section's.
        if (checked.section.empty()) checked.start = checked.end = nullptr;
        if (!view || !checked.section.empty()) emit_part_subscript_check(v.entity, checked, view);
    }
    std::vector<IoList> out{build_array_item(place, counts, {g}, ref_class, false)};
    for (IoList& h : heads) out.push_back(std::move(h));
    for (IoList& b : blocks) out.push_back(std::move(b));
    return out;
}

}  // namespace

std::vector<IoList> build_section_item(IoNames& names, Record* reference, int type, const void* derived_type,
                                       const IoItemPlace& place, std::uint8_t ref_class, const Dco* value_shape,
                                       bool copied, IoElement* element) {
    LoweringState& s = lowering_state();
    const bool scalar_type = (type >= il::type::kI1 && type <= il::type::kL4) || type == il::type::kL2 ||
                             type == il::type::kL8;
    const bool derived = type == il::type::kStruct && derived_type;
    // Derived-type elements without their DDT: the bytes of their storage,
    // which the run time moves as CHARACTER elements of that length.
    const void* plain_type = type == il::type::kStruct && !derived_type && value_shape ? value_shape->derived_type : nullptr;
    if (plain_type) type = il::type::kChar;
    // National characters are not walked yet.
    if (s.addr64 || (!scalar_type && !derived && type != il::type::kChar)) lowering_error(fe3_error::kNotBuilt);
    if (reference && is_vector_subscripted(reference) && !copied) {
        IoElement e;
        e.type = static_cast<std::uint8_t>(type);
        if (plain_type) e.size = io_derived_size(plain_type);
        else if (type != il::type::kChar) e.size = derived ? io_derived_size(derived_type) : il::type_property_table[type].size;
        // Derived-type elements: the component lists follow the item.
        std::vector<IoList> heads;
        if (derived) heads = build_derived_item(place, e, "", ref_class, "", io_component_descriptors(names, derived_type), false);
        return vector_subscript_item(names, reference, e, place, ref_class, std::move(heads));
    }
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* first = nullptr;
    SectionActual computed;
    if (value_shape && reference &&
        (reference->kind == kDdyKind || reference->kind == fe3_kind::kFunctionReference || copied) &&
        lower_array_expression(reference, value_shape, &computed)) {
        // An operation on arrays: its values in a temporary of its shape.
        first = computed.first;
        request.shape = reinterpret_cast<Record*>(const_cast<front::Szd*>(computed.shape));
        request.strides = reinterpret_cast<Record*>(const_cast<front::Sfd*>(computed.strides));
        is_array = 1;
    } else {
        first = lower_expression(reference, &request, &is_array, nullptr, 0);
    }
    if (first && first->kind == fe3_kind::kComplexPair) first = static_cast<ComplexPair*>(first)->real;
    first = io_fixed_reference(first);
    if (!first || (first->kind != il::kind::kVar && !il::is_lgs_kind(first->kind)))
        lowering_error(io_error::kItemReference);
    if (!is_array || !request.strides || !request.shape) lowering_error(fe3_error::kNotBuilt);
    const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
    const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
    const int rank = shape->rank;
    if (rank < 1 || rank > front::kMaxRank || static_cast<int>(strides->rank) < rank)
        lowering_error(fe3_error::kNotBuilt);

    IoGroup g;
    g.element.type = static_cast<std::uint8_t>(type);
    if (plain_type) g.element.size = io_derived_size(plain_type);
    else if (type == il::type::kChar) set_io_element_length(names, g.element, io_character_length(reference, first));
    else if (derived) g.element.size = io_derived_size(derived_type);
    else g.element.size = il::type_property_table[type].size;
    g.address = names.add(first);
    // Count words: the extents; advance word k: word k-1 + (stride k -
    // stride k-1 * extent k-1).
    std::vector<IoAdvance> counts;
    Record* word = nullptr;
    for (int k = 0; k < rank; ++k) {
        Record* extent = shape->extents[k];
        Record* stride = strides->multipliers[k];
        if (!extent || !stride) lowering_error(fe3_error::kNotBuilt);
        counts.push_back(advance_of(names, extent));
        word = k == 0 ? stride
                      : emit_il_mult_folded(word, strides->multipliers[k - 1], stride, shape->extents[k - 1]);
        if (!is_constant(word)) word = io_kept_value(word);
        g.advances.push_back(advance_of(names, word));
    }
    if (element) *element = g.element;
    std::vector<IoList> out{build_array_item(place, counts, {g}, ref_class, false)};
    if (derived)
        for (IoList& l : build_derived_item(place, g.element, "", ref_class, "",
                                            io_component_descriptors(names, derived_type), false))
            out.push_back(std::move(l));
    return out;
}

}  // namespace rzq::lower
