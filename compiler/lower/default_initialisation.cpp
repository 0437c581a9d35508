// Default initialisation at each entry: a procedure's locals and its
// INTENT(OUT) dummies of a derived type with default initialisation take a
// copy of the type's initialised image (the static template object the
// data statements made), each element of an array of constant shape, of
// an automatic array, of an adjustable or assumed-shape dummy, an OPTIONAL
// dummy only when it is present (the allocated components of an
// INTENT(OUT) dummy go first); and after ALLOCATE, the new storage of such
// an object.
#include <functional>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/data_statements.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

const scan::DerivedTypeDef* derived_type_of(const Var* v) {
    if (!v || v->type != il::type::kStruct || !v->attributes) return nullptr;
    const scan::Attributes* a = scan::attributes_of(v);
    return a && a->kind == scan::kAttributesKind ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
}

bool default_initialised(const Var* v) {
    const scan::DerivedTypeDef* t = derived_type_of(v);
    return t && (t->type_flags & scan::kTypeFlagDefaultInitial) && !(v->flags3 & sema::kVar3InitialValueTemplate);
}

// The template object holding the type's image, in the unit's or its host's variables.
Var* image_of(const Pud* unit, const scan::DerivedTypeDef* type) {
    for (const Pud* u = unit; u; u = u->parent)
        for (Record* r = u->variables; r; r = r->link) {
            if (r->kind != il::kind::kVar) continue;
            auto* v = static_cast<Var*>(r);
            if ((v->flags3 & sema::kVar3InitialValueTemplate) && derived_type_of(v) == type) return v;
        }
    return nullptr;
}

il::Lgs* whole_object(Var* v, Record* address, Record* length) {
    il::Lgs* l = nullptr;
    make_operand(&l, address ? il::kind::kBxd : il::kind::kAxd, v);
    if (address) l->second = address;
    l->type = il::type::kStruct;
    l->flags |= operand_flag::kHasLength | operand_flag::kAggregate;
    l->fourth.operand = length;
    return l;
}

Var* image_for(const Var* object) {
    Var* image = image_of(lowering_unit(), derived_type_of(object));
    // A type whose image the data statements did not make is not set up here yet.
    if (!image) lowering_error(fe3_error::kNotBuilt);
    return image;
}

// The image copied into count elements of the object from its start (its
// own storage, or the address the holder gives): one copy for one
// element, else a counted loop, skipped when the count is not above 0.
void copy_image_elements(Var* object, Record* address, Record* count) {
    Var* image = image_for(object);
    Record* length = address_constant(element_size_of(object));
    const bool constant = count->kind == il::kind::kCnt;
    const std::int64_t n = constant ? front::integer_value(static_cast<const Cnt*>(count)) : 0;
    if (constant && n < 1) return;
    if (constant && n == 1) {
        emit_il_cmove(0, whole_object(object, address, length), whole_object(image, nullptr, length), nullptr, nullptr);
        return;
    }
    Var* offset = new_address_temporary();
    CountedLoop loop = open_counted_loop(offset, address_constant(0), count);
    il::Lgs* element = whole_object(object, address, length);
    element->first = offset;
    emit_il_cmove(0, element, whole_object(image, nullptr, length), nullptr, nullptr);
    close_counted_loop(loop, offset, length);
}

}  // namespace

Record* constant_element_count(const Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || !spec->extents || spec->extents->not_constant || (spec->shape2 & decl::kShapeDeferred)) return nullptr;
    std::int64_t n = 1;
    for (std::uint32_t d = 0; d < spec->rank && d < static_cast<std::uint32_t>(decl::kMaxRank); ++d) {
        const auto* e = static_cast<const Record*>(spec->extents->extents[d]);
        if (!e || e->kind != il::kind::kCnt) return nullptr;
        const std::int64_t extent = front::integer_value(static_cast<const Cnt*>(e));
        n *= extent > 0 ? extent : 0;
    }
    return address_constant(n);
}

namespace {

// The elements of an assumed-shape dummy, one address each: a loop per
// dimension over its extent, stepping by its byte stride.
void walk_strided_elements(Var* object, const ShapeDescriptor& d, const std::function<void(Record*)>& body) {
    const int rank = static_cast<int>(specification_of(object)->rank);
    std::vector<Var*> offsets(static_cast<std::size_t>(rank));
    std::vector<CountedLoop> loops(static_cast<std::size_t>(rank));
    for (int k = rank - 1; k >= 0; --k) {
        const auto i = static_cast<std::size_t>(k);
        offsets[i] = new_address_temporary();
        Record* start = k + 1 < rank ? static_cast<Record*>(offsets[i + 1]) : address_constant(0);
        loops[i] = open_counted_loop(offsets[i], start, d.extent[k]);
    }
    Var* at = new_address_temporary();
    emit_il_move(0, at, entity_base_holder(object));
    add_to(at, offsets[0]);
    body(at);
    for (int k = 0; k < rank; ++k) {
        const auto i = static_cast<std::size_t>(k);
        close_counted_loop(loops[i], offsets[i], d.multiplier[k]);
    }
}

// An INTENT(OUT) dummy of a type with allocatable components or default
// initialisation: in each element the allocated components go, then the
// image is copied in; an absent OPTIONAL dummy is skipped.
void reset_intent_out_dummy(Var* object) {
    const bool image = default_initialised(object);
    Record* base = entity_base_holder(object);
    Oud* skip = nullptr;
    if (object->flags2 & scan::kVar2Optional) {
        front::make_label(&skip, 0);
        emit_branch(ctl_opc::kBeq, skip, base, address_constant(0));
        fe3_start_block();
    }
    if (const ShapeDescriptor* d = is_array_entity(object) ? shape_descriptor_of(object) : nullptr) {
        Var* source = image ? image_for(object) : nullptr;
        Record* length = address_constant(element_size_of(object));
        walk_strided_elements(object, *d, [&](Record* at) {
            release_allocatable_components(object, at, address_constant(1));
            if (source)
                emit_il_cmove(0, whole_object(object, at, length), whole_object(source, nullptr, length), nullptr,
                              nullptr);
        });
    } else {
        Record* count = address_constant(1);
        if (is_array_entity(object)) count = constant_element_count(object);
        if (!count) count = entry_element_count(object);
        if (!count) lowering_error(fe3_error::kNotBuilt);
        release_allocatable_components(object, base, count);
        if (image) copy_image_elements(object, base, count);
    }
    if (skip) start_labelled_block(skip, lowering_state().statement_line_record);
}

// The image copied into a local, each element of an array of constant
// shape or of an automatic array (its element count from its descriptor).
void copy_image(Var* object) {
    const bool automatic = is_automatic_object(object);
    Record* count = address_constant(1);
    if (is_array_entity(object)) {
        count = automatic ? load_descriptor_word(object->companion, rzv::storage::word_element_count)
                          : constant_element_count(object);
        if (!count) lowering_error(fe3_error::kNotBuilt);
    }
    copy_image_elements(object, automatic ? entity_base_holder(object) : nullptr, count);
}

bool procedure_unit(const Pud* u) {
    const int k = u ? u->unit_kind : 0;
    return (k >= 3 && k <= 6) || k == 8 || k == 9;
}

}  // namespace

void emit_default_initialisations(const front::Der* dummies) {
    const Pud* unit = lowering_unit();
    if (!procedure_unit(unit)) return;
    for (const front::Der* d = dummies; d; d = d->next) {
        auto* v = static_cast<Var*>(d->object);
        if (!v || v->kind != il::kind::kVar || !(v->flags1 & scan::kVar1IntentOut)) continue;
        if ((v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) == scan::kVar2Allocatable) {
            emit_intent_out_release(v);
            continue;
        }
        if (!default_initialised(v) && !owns_component_storage(v)) continue;
        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) continue;
        reset_intent_out_dummy(v);
    }
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        if (!default_initialised(v) || (v->flags1 & scan::kVar1Dummy) || (v->flags3 & scan::kVar3Saved)) continue;
        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2FunctionResult)) continue;
        if (v->storage_class != il::storage_class::kAuto && v->storage_class != il::storage_class::kFortLocal &&
            !is_automatic_object(v))
            continue;
        if ((v->flags & front::kTemporaryNumbered) == front::kTemporaryNumbered || omp_private_copy(v)) continue;
        copy_image(v);
    }
}

void emit_result_default_initialisation(Var* result, Record* address, Record* count) {
    if (default_initialised(result)) copy_image_elements(result, address, count);
}

void emit_allocated_default_initialisation(Var* entity, Var* descriptor, Record* status) {
    if (!default_initialised(entity)) return;
    Oud* skip = nullptr;
    if (status) {
        front::make_label(&skip, 0);
        emit_branch(ctl_opc::kBne, skip, status, address_constant(0));
        fe3_start_block();
    }
    Record* base = load_descriptor_word(descriptor, rzv::storage::word_base);
    Record* count = is_array_entity(entity) ? load_descriptor_word(descriptor, rzv::storage::word_element_count)
                                            : address_constant(1);
    copy_image_elements(entity, base, count);
    if (skip) start_labelled_block(skip, lowering_state().statement_line_record);
}

}  // namespace rzq::lower
