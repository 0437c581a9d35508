// Structure component references: one operand for a chain of components,
// the base address loaded at each POINTER or ALLOCATABLE component.
#include "lower/constant_objects.h"
#include "lower/allocation.h"
#include "lower/components.h"
#include "lower/constant_objects.h"

#include <limits>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "lower/array_regions.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/undefined_checks.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr std::uint32_t kPointer = 0x1000000;     // second flag word
constexpr std::uint32_t kAllocatable = 0x40;      // second flag word
constexpr std::uint32_t kNamedConstant = 0x1;     // second flag word
constexpr int kDescriptorMode = 16;               // the last component's descriptor, not its target

bool is_character(int x) { return x == t::kChar || x == t::kNchar; }
bool dereferenced(const Var* v) { return (v->flags2 & (kPointer | kAllocatable)) != 0; }


// A qualifier chain being collected.
struct Qualifiers {
    Qualifier* head = nullptr;
    Qualifier* tail = nullptr;
    void append(Record* object, std::uint8_t flags = 0) {
        auto* q = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
        q->object = object;
        q->flags = flags;
        if (tail) tail->link = q;
        else head = q;
        tail = q;
    }
    Qualifiers copy() const {
        Qualifiers c;
        for (Qualifier* q = head; q; q = q->next()) c.append(q->object, q->flags);
        return c;
    }
    void append_copy(Record* model) {
        if (!model) return;
        Qualifier* q = copy_qualifier(static_cast<Qualifier*>(model));
        if (tail) tail->link = q;
        else head = q;
        tail = q;
    }
};

struct ChainState {
    Var* base_entity = nullptr;
    Record* loaded_base = nullptr;  // the base address loaded at the last dereference
    std::int64_t offset = 0;
    Record* index = nullptr;
    Record* correction = nullptr;
    Qualifiers qualifiers;
};

void add_offset(ChainState& c, std::int64_t k) {
    std::int64_t sum = c.offset + k;
    if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min()) {
        // Added at run time.
        Record* constant = address_constant(k);
        c.index = c.index ? emit_index_op(opc::kAdd, c.index, constant) : constant;
        return;
    }
    c.offset = sum;
}

// The operand on the chain's current base: BXD on a loaded base, else by the base entity's holder.
il::Lgs* base_operand(ChainState& c, int type) {
    Record* holder = c.loaded_base ? nullptr : entity_base_holder(c.base_entity);
    std::uint8_t code = il::kind::kAxd;
    Record* address = nullptr;
    if (c.loaded_base) {
        code = il::kind::kBxd;
        address = c.loaded_base;
    } else if (holder) {
        code = (c.base_entity->flags2 & kPointer) || entity_flags_match(c.base_entity) ? il::kind::kBxd
                                                                                           : il::kind::kExd;
        address = holder;
    }
    il::Lgs* l = nullptr;
    make_operand(&l, code, c.base_entity);
    l->type = static_cast<std::uint8_t>(type);
    l->flags |= operand_flag::kAggregate;
    if (code == il::kind::kBxd && !(c.base_entity->flags2 & kAllocatable)) l->flags |= operand_flag::kPointerLike;
    l->displacement = static_cast<std::int32_t>(c.offset);
    l->first = c.index;
    l->third = c.qualifiers.head;
    if (code != il::kind::kAxd) l->second = c.correction ? emit_index_op(opc::kSub, address, c.correction) : address;
    else if (c.correction) lowering_error(fe3_error::kNotBuilt);
    return l;
}

bool has_triplet(const Dsu* list) {
    for (int i = 0; i < list->count && i < decl::kMaxRank; ++i) {
        auto* slot = static_cast<const Record*>(list->slots[i]);
        if (slot && slot->kind == kDasKind) return true;
    }
    return false;
}

}  // namespace

const scan::DerivedTypeDef* structure_type_of(const Var* v) {
    const scan::Attributes* a = v && v->type == t::kStruct ? scan::attributes_of(v) : nullptr;
    const auto* d = a && a->kind == scan::kAttributesKind ? static_cast<const scan::DerivedTypeDef*>(a->derived_type)
                                                          : nullptr;
    return d && d->kind == scan::kDerivedTypeKind ? d : nullptr;
}

Record* lower_component_reference(Dse* chain, LoweringRequest* request, std::uint8_t* is_array, std::int32_t* shape_flag,
                                  int mode) {
    LoweringState& s = lowering_state();
    if (is_array) *is_array = 0;
    if (shape_flag) *shape_flag = 0;
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    Var* base = chain->component;
    if (!base || base->kind != il::kind::kVar) lowering_error(fe3_error::kNodeKind);
    // Under -Hu the value read is checked after the chain is lowered.
    // A chain whose every element the statement reads (marked, or an
    // output item), outside an open region: its last part's section or
    // whole array is checked too.
    const bool marked = takes_array_read(chain);
    const bool checked_base = undefined_checks_on() && mode != kDescriptorMode && !(base->flags2 & kNamedConstant);
    const bool read = checked_base && reads_value(mode, base);
    const bool value_check = read || (checked_base && marked);
    const bool array_read = value_check && (marked || mode != 1) && !inside_open_region();
    // The POINTER and ALLOCATABLE parts' checks: of a value read, or of a
    // reference that reaches the storage (an actual argument).
    const bool storage_check = read || (mode != kDescriptorMode && takes_chain_reference(chain));
    const bool stores = storage_check && !read && taken_chain_stores();
    if (base->flags2 & kNamedConstant) {
        // A component of a named structure constant is read from the constant's static copy.
        Var* copy = base->type == il::type::kStruct ? constant_structure_storage(base) : nullptr;
        if (!copy && base->type == il::type::kStruct) copy = constant_array_storage(base);
        if (!copy) lowering_error(fe3_error::kNotBuilt);
        chain->component = base = copy;
    }
    if ((mode == 1 && base == s.assignment_target) || base->storage_class == il::storage_class::kDummy)
        s.rhs_overlaps_target = 1;
    ChainState c;
    c.base_entity = base;
    bool whole = false;
    bool section = false;
    Dse* last = chain;
    bool substring_seen = false;
    Record* length = nullptr;
    // Under -Hs each part's subscripts and substring, checked after the
    // chain is lowered; a section only outside an open region (its check
    // was made before the region).
    bool checks = subscript_checks_on() && mode != kDescriptorMode && !prechecked(chain);
    // A vector-subscripted chain outside an open region: checked now, with
    // its vectors' elements.
    if (checks && is_vector_subscripted(reinterpret_cast<const Record*>(chain)) && !inside_open_region()) {
        check_vector_chain(chain);
        checks = false;
    }
    const bool collect = checks || value_check;
    bool unchecked = false;
    // Components of a record structure are joined by ".", of a derived type by "%".
    const scan::DerivedTypeDef* base_type = structure_type_of(base);
    const bool joined = !base_type || !(base_type->type_flags & scan::kTypeFlagStructure);
    // A scalar POINTER base's association first (1572), before a part's
    // descriptor is loaded through it: its value check then reports
    // nothing for a disassociated one.
    if (storage_check && (base->flags2 & kPointer) && !(base->flags1 & scan::kVar1Dummy) && !is_array_entity(base) &&
        !inside_open_region())
        emit_storage_check(base, entity_base_holder(base));
    std::vector<CheckedPart> parts;
    const bool vectors = is_vector_subscripted(reinterpret_cast<const Record*>(chain));
    for (Dse* link = chain; link; link = link->next) {
        Var* e = link->component;
        if (!e || e->kind != il::kind::kVar) lowering_error(fe3_error::kNodeKind);
        bool first = link == chain;
        // A POINTER or ALLOCATABLE array component's bounds and strides: its descriptor's.
        Var* view = nullptr;
        if (!first && dereferenced(e)) {
            // The descriptor's first word is the base address.
            add_offset(c, e->offset);
            c.qualifiers.append(e);
            il::Lgs* field = base_operand(c, s.address_type);
            if (mode == kDescriptorMode && !link->next) return field;
            if (is_array_entity(e)) {
                view = descriptor_view(new_address_temporary());
                IlTemplate a{};
                a.opcode = ctl_opc::kAddr;
                a.operand[0] = view->companion;
                a.operand[1] = base_operand(c, s.address_type);
                emit_il(a);
            }
            c.loaded_base = emit_il_load(0, nullptr, field, nullptr);
            // Under -Hu, before the component's storage is reached: its
            // association or allocation (1572, 324).
            if (storage_check && !inside_open_region() && ((e->flags2 & kPointer) || view)) {
                Var* address = new_address_temporary();
                emit_il_move(0, address, c.loaded_base);
                emit_storage_check(e, address, nullptr, (e->flags2 & kPointer) ? nullptr : view,
                                   link->subscripts || link->next || stores);
            }
            c.base_entity = e;
            c.offset = 0;
            c.index = nullptr;
            c.correction = nullptr;
            c.qualifiers = Qualifiers{};
        } else if (!first) {
            c.qualifiers.append(e);
            add_offset(c, e->offset);
        }
        // An array without subscripts is a whole-array value; a section
        // gives the request its strides and shape.
        if (is_array_entity(e) && !link->subscripts) {
            if (!request) lowering_error(fe3_error::kOperandForm);
            if (view) describe_from_descriptor(view, specification_of(e)->rank, request, e);
            else describe_whole_array(e, request);
            whole = true;
        }
        if (link->subscripts && has_triplet(static_cast<const Dsu*>(link->subscripts))) {
            if (!request) lowering_error(fe3_error::kOperandForm);
            section = true;
        }
        CheckedPart part;
        part.entity = e;
        part.descriptor = view;
        if (link->subscripts) {
            SubscriptSum sum;
            const Dsu* list = static_cast<const Dsu*>(link->subscripts);
            if ((checks || array_read) && has_triplet(list)) {
                if (inside_open_region()) {
                    unchecked = true;
                } else {
                    list = held_subscripts(list);
                    part.reference = checked_section(list, e, view);
                }
                if (part.reference.section.empty()) unchecked = true;
            }
            lower_subscript_list(sum, list, e, request, view);
            if (collect && !has_triplet(list)) part.reference.subscripts = sum.values;
            add_offset(c, sum.offset);
            if (sum.index) c.index = c.index ? emit_index_op(opc::kAdd, c.index, sum.index) : sum.index;
            if (sum.correction)
                c.correction = c.correction ? emit_index_op(opc::kAdd, c.correction, sum.correction) : sum.correction;
        }
        if (link->substring) {
            SubstringParts sub;
            // Inside the region the chain's vector subscripts opened, a
            // length known at run time only is computed before the region
            // (temporaries of the elements are sized there), as for an
            // array's substring.
            const auto* range = static_cast<const sema::Dsg*>(link->substring);
            std::int64_t known = 0;
            Gen* substring_from =
                vectors && constant_substring_length(range, e->type == t::kNchar ? 2 : 1, &known) != 1 &&
                        !s.forall_nest_current && s.constructor_depth == 0 && inside_open_region()
                    ? s.insertion_point
                    : nullptr;
            lower_substring(sub, range, e);
            if (substring_from) {
                materialize_operand(&sub.length, 0);
                splice_region_code(substring_from, 1);
            }
            add_offset(c, sub.offset);
            if (sub.variable_offset)
                c.index = c.index ? emit_index_op(opc::kAdd, c.index, sub.variable_offset) : sub.variable_offset;
            length = sub.length;
            substring_seen = true;
            part.reference.start = sub.start;
            part.reference.end = sub.end;
        }
        if (collect) parts.push_back(part);
        last = link;
    }
    // A value check under -Hs checks the subscripts too. Not through
    // vector subscripts: their parts hold no element's subscripts here.
    const bool value_checked = (read || (array_read && (whole || section))) && !unchecked && !vectors &&
                               emit_component_value_check(parts, joined, array_read);
    if (checks && !unchecked && !value_checked) emit_component_check(parts);
    Var* component = last->component;
    const int type = component->type;
    if ((whole || section) && is_array) *is_array = 1;
    if (il::is_complex_type(type)) {
        Qualifiers imaginary_chain = c.qualifiers.copy();
        c.qualifiers.append_copy(s.complex_real_part);
        il::Lgs* real = base_operand(c, type - 3);
        real->alignment = component->alignment;
        il::Lgs* imaginary = copy_operand(real);
        imaginary_chain.append_copy(s.complex_imag_part);
        imaginary->third = imaginary_chain.head;
        imaginary->displacement += type == t::kC8 ? 4 : type == t::kC16 ? 8 : 16;
        if (whole) real->flags |= operand_flag::kWholeArray, imaginary->flags |= operand_flag::kWholeArray;
        return new_complex_pair(type, nullptr, real, imaginary);
    }
    il::Lgs* l = base_operand(c, type);
    if (whole) l->flags |= operand_flag::kWholeArray;
    l->alignment = component->alignment;
    if (substring_seen) l->alignment = type == t::kNchar ? 2 : 1;
    if (is_character(type)) {
        l->flags |= operand_flag::kHasLength;
        l->fourth.operand = length ? length : (component->descriptor ? component->descriptor->size : nullptr);
    }
    return l;
}

il::Lgs* lower_component_descriptor(Dse* chain) {
    Record* r = lower_component_reference(chain, nullptr, nullptr, nullptr, kDescriptorMode);
    if (!r || !il::is_lgs_kind(r->kind)) lowering_error(fe3_error::kOperandForm);
    return static_cast<il::Lgs*>(r);
}

}  // namespace rzq::lower
