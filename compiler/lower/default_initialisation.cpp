// Default initialisation at each entry: a procedure's locals and its
// INTENT(OUT) dummies of a derived type with default initialisation take a
// copy of the type's initialised image (the static template object the
// data statements made), an OPTIONAL dummy only when it is present.
#include "front/const/constant_nodes.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/data_statements.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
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
    make_operand(&l, address ? il::kind::kExd : il::kind::kAxd, v);
    if (address) l->second = address;
    l->type = il::type::kStruct;
    l->flags |= operand_flag::kHasLength | operand_flag::kAggregate;
    l->fourth.operand = length;
    return l;
}

// The image copied into the object; an absent OPTIONAL dummy is skipped.
void copy_image(Var* object, bool dummy) {
    const Pud* unit = lowering_unit();
    Var* image = image_of(unit, derived_type_of(object));
    // A type whose image the data statements did not make is not set up here yet.
    if (!image) lowering_error(fe3_error::kNotBuilt);
    Record* length = address_constant(element_size_of(object));
    Record* address = dummy ? entity_base_holder(object) : nullptr;
    Oud* skip = nullptr;
    if (dummy && (object->flags2 & scan::kVar2Optional)) {
        front::make_label(&skip, 0);
        emit_branch(ctl_opc::kBeq, skip, address, address_constant(0));
        fe3_start_block();
    }
    emit_il_cmove(0, whole_object(object, address, length), whole_object(image, nullptr, length), nullptr, nullptr);
    if (skip) start_labelled_block(skip, lowering_state().statement_line_record);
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
        if (!v || v->kind != il::kind::kVar || !(v->flags1 & scan::kVar1IntentOut) || !default_initialised(v)) continue;
        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) continue;
        if (is_array_entity(v)) lowering_error(fe3_error::kNotBuilt);
        copy_image(v, true);
    }
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        if (!default_initialised(v) || (v->flags1 & scan::kVar1Dummy) || (v->flags3 & scan::kVar3Saved)) continue;
        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2FunctionResult)) continue;
        if (v->storage_class != il::storage_class::kAuto && v->storage_class != il::storage_class::kFortLocal) continue;
        if ((v->flags & front::kTemporaryNumbered) == front::kTemporaryNumbered) continue;
        if (is_array_entity(v)) lowering_error(fe3_error::kNotBuilt);
        copy_image(v, false);
    }
}

}  // namespace rzq::lower
