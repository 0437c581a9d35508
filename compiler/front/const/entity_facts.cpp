#include "front/const/entity_facts.h"

#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_nodes.h"
#include "front/const/symbols.h"
#include "il/constants.h"
#include "il/variables.h"

namespace rzq::front {

namespace {

const scan::Attributes* attributes_of(const il::Var* v) {
    const auto* a = static_cast<const scan::Attributes*>(static_cast<const void*>(v->attributes));
    return a && a->kind == scan::kAttributesKind ? a : nullptr;
}

// A declared bound; an absent lower bound is 1.
il::DeclaredBound bound_of(const scan::Dex* x, bool lower) {
    il::DeclaredBound b;
    if (!x) {
        b.constant = lower;
        b.value = 1;
        return b;
    }
    if (x->next || x->form != 0 || !x->operand) return b;
    const auto* r = static_cast<const il::Record*>(x->operand);
    if (r->kind == il::kind::kCnt) {
        b.constant = true;
        b.value = static_cast<std::int32_t>(static_cast<const il::Cnt*>(r)->word(0));
    } else if (r->kind == il::kind::kVar) {
        b.variable = static_cast<const il::Var*>(r);
    }
    return b;
}

}  // namespace

il::EntityFacts entity_facts(const il::Var* v) {
    il::EntityFacts f;
    f.dummy = (v->flags1 & scan::kVar1Dummy) != 0;
    f.pointer = (v->flags2 & scan::kVar2Pointer) != 0;
    f.named_constant = (v->flags2 & scan::kVar2NamedConstant) != 0;
    const scan::Attributes* a = attributes_of(v);
    // A dummy procedure is a function when declared or referenced as one, or
    // given a type, and never named by a CALL.
    f.dummy_procedure = f.dummy && (v->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction));
    f.function = f.dummy_procedure && !(v->flags2 & scan::kVarCalled) &&
                 ((v->flags2 & scan::kVar2DummyFunction) || (v->flags3 & scan::kVar3ExplicitType) ||
                  (a && (a->attributes & scan::kAttrFunction)));
    if (!a) return f;
    f.declared = true;
    f.module_data = (a->size_flags & scan::kSizeModuleCommon) != 0;
    f.procedure = (a->attributes & scan::kAttrFunction) != 0;
    const auto* type = static_cast<const scan::DerivedTypeDef*>(a->derived_type);
    if (type && type->kind == scan::kDerivedTypeKind) f.derived_type = type;
    const auto* spec = static_cast<const scan::ArraySpec*>(a->dimension);
    if (!spec || spec->kind != scan::kArraySpecKind || spec->rank == 0 ||
        spec->rank > static_cast<std::uint32_t>(scan::kMaxRank))
        return f;
    f.array_size = static_cast<const il::Record*>(spec->total_size);
    for (int d = 0; d < static_cast<int>(spec->rank); ++d) {
        f.lower.push_back(bound_of(spec->bounds ? spec->bounds->lower(d) : nullptr, true));
        f.upper.push_back(bound_of(spec->bounds ? spec->bounds->upper(d) : nullptr, false));
    }
    return f;
}

il::DerivedTypeFacts derived_type_facts(const void* type) {
    il::DerivedTypeFacts f;
    const auto* t = static_cast<const scan::DerivedTypeDef*>(type);
    if (!t || t->kind != scan::kDerivedTypeKind) return f;
    f.name = t->name;
    f.size_bytes = t->type ? t->type->size_bytes : 0;
    for (const il::Record* r = t->first_component; r; r = r->link) {
        il::ComponentItem item;
        if (r->kind == scan::kBlockMarkerKind) {
            switch (reinterpret_cast<const scan::BlockMarker*>(r)->code) {
            case scan::kMarkUnion: item.mark = il::ComponentMark::kUnion; break;
            case scan::kMarkEndUnion: item.mark = il::ComponentMark::kEndUnion; break;
            case scan::kMarkMap: item.mark = il::ComponentMark::kMap; break;
            case scan::kMarkEndMap: item.mark = il::ComponentMark::kEndMap; break;
            default: continue;
            }
        } else if (r->kind == il::kind::kVar) {
            item.component = static_cast<const il::Var*>(r);
        } else {
            continue;
        }
        f.components.push_back(item);
    }
    return f;
}

std::vector<const il::Var*> dummy_variables(const Der* list) {
    std::vector<const il::Var*> out;
    for (const Der* d = list; d; d = d->next) {
        const auto* v = static_cast<const il::Var*>(d->object);
        if (v && v->kind == il::kind::kVar) out.push_back(v);
    }
    return out;
}

}  // namespace rzq::front
