// Array element references of a scalar assignment lowered ahead of it, so
// that their subscripts are computed and checked before the assignment.
#include "lower/subscript_preevaluation.h"

#include "front/const/symbols.h"
#include "lower/character_operands.h"
#include "lower/fe2_records.h"

namespace rzq::lower {
namespace {

Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }

bool is_array_variable(const Var* v) { return (v->shape_flags & scan::kShapeArray) || v->array_descriptor; }

bool is_character_type(int t) { return t == il::type::kChar || t == il::type::kNchar; }

// An array element reference (subscripts, no section, no substring).
bool is_element_reference(const Record* r) {
    if (!r || r->kind != kDsbKind) return false;
    const auto* d = reinterpret_cast<const Dsb*>(r);
    return d->subscripts && !d->substring && !(d->flags_b & kDsbSection) &&
           !(d->descriptor && d->descriptor->shape);
}

bool simple_subscripts(const void* list) {
    const auto* r = static_cast<const Record*>(list);
    if (!r || r->kind != kDsuKind) return false;
    const auto* l = static_cast<const Dsu*>(list);
    for (int i = 0; i < l->count && i < decl::kMaxRank; ++i) {
        const auto* s = static_cast<const Record*>(l->slots[i]);
        if (!s || s->kind == kDasKind || !is_simple_operand(s)) return false;
    }
    return true;
}

// The element references among an operation chain's operands replaced by
// their lowered operands.
void preevaluate_operands(Ddy* chain, LoweringRequest& request) {
    for (Ddy* n = chain; n; n = n->next)
        for (const void** o : {&n->left, &n->right})
            if (is_element_reference(static_cast<const Record*>(*o)))
                *o = prepared_operand(as_record(*o), request, 1);
}

}  // namespace

bool is_simple_operand(const void* node) {
    const auto* r = static_cast<const Record*>(node);
    if (!r) return false;
    switch (r->kind) {
        case il::kind::kCnt:
            return true;
        case il::kind::kVar:
            return !is_array_variable(static_cast<const Var*>(node));
        case kDsbKind: {
            const auto* d = static_cast<const Dsb*>(node);
            const Var* v = d->entity;
            if (!v || is_character_type(v->type)) return false;
            if (!d->subscripts) return (d->tag & kDsbWholeEntity) && !d->substring && !d->word && !is_array_variable(v);
            return is_element_reference(r) && v->storage_class != il::storage_class::kDummy &&
                   simple_subscripts(d->subscripts);
        }
        case kDdyKind:
            for (const auto* n = static_cast<const Ddy*>(node); n; n = n->next) {
                if (n->op == sema::op::kConcat) return false;
                for (const void* o : {n->left, n->right})
                    if (o && static_cast<const Record*>(o)->kind != kDdyKind && !is_simple_operand(o)) return false;
            }
            return true;
        default:
            return false;
    }
}

void preevaluate_subscripts(LoweringRequest& request) {
    LoweringState& s = lowering_state();
    if (!s.check_mode || !s.subscript_check_only || s.where_mask || s.forall_nest_current) return;
    const auto* d = reinterpret_cast<const Dco*>(request.shape_source);
    if (!d || d->shape || is_character_type(d->type) || d->type == il::type::kStruct) return;
    if (!is_simple_operand(request.target) || !is_simple_operand(request.source)) return;
    if (is_element_reference(request.target)) request.target = prepared_operand(request.target, request, 0);
    if (is_element_reference(request.source))
        request.source = prepared_operand(request.source, request, 1);
    else if (request.source->kind == kDdyKind)
        preevaluate_operands(reinterpret_cast<Ddy*>(request.source), request);
}

}  // namespace rzq::lower

