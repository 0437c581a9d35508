// Array element references of a scalar assignment lowered ahead of it, so
// that their subscripts are computed and checked before the assignment.
#include "lower/subscript_preevaluation.h"

#include "front/const/symbols.h"
#include "front/scan/unit_statement_items.h"
#include "lower/calls.h"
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


// An actual argument that is neither an array nor CHARACTER, passed in
// the ordinary way, and of the simple form.
bool simple_argument(const scan::ActualArgument& a) {
    constexpr std::uint32_t kSpecial = scan::kArgumentByValue | scan::kArgumentAssumedShape | scan::kArgumentPointer |
                                       scan::kArgumentAllocatable | scan::kArgumentDummyMark;
    const auto* value = static_cast<const Record*>(a.value);
    if (!value || (a.flags & kSpecial)) return false;
    const auto* d = static_cast<const Dco*>(a.descriptor);
    if (d && (d->shape || is_character_type(d->type))) return false;
    if (is_character_type(unlowered_type(value))) return false;
    return is_simple_operand(value);
}

// A function reference's element arguments replaced by their lowered
// operands (a COMPLEX or derived-type element stays, so that it is still
// passed from its storage), nested references walked the same way.
void preevaluate_arguments(scan::ProcedureReference& f, LoweringRequest& request) {
    for (scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(a->value);
        const int type = unlowered_type(value);
        if (is_element_reference(value) && !il::is_complex_type(type) && type != il::type::kStruct)
            a->value = prepared_operand(value, request, 1);
        else if (value && value->kind == scan::kProcedureReferenceKind)
            preevaluate_arguments(*reinterpret_cast<scan::ProcedureReference*>(value), request);
    }
}

// One operand of the source: an element reference replaced by its lowered
// operand, a function reference's arguments walked.
void preevaluate_operand(const void** operand, LoweringRequest& request) {
    auto* r = as_record(*operand);
    if (is_element_reference(r))
        *operand = prepared_operand(r, request, 1);
    else if (r && r->kind == scan::kProcedureReferenceKind)
        preevaluate_arguments(*reinterpret_cast<scan::ProcedureReference*>(r), request);
}

// The operands of an operation chain, link by link.
void preevaluate_operands(Ddy* chain, LoweringRequest& request) {
    for (Ddy* n = chain; n; n = n->next)
        for (const void** o : {&n->left, &n->right})
            if (*o && static_cast<const Record*>(*o)->kind != kDdyKind) preevaluate_operand(o, request);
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
        case scan::kProcedureReferenceKind: {
            // A procedure of its own (not a statement function) given
            // simple arguments.
            const auto& f = *static_cast<const scan::ProcedureReference*>(node);
            if (reference_call_form(f) == call_form::kStatementFunction || !f.arguments || !f.arguments->first)
                return false;
            for (const scan::ActualArgument* a = f.arguments->first; a; a = a->next)
                if (!simple_argument(*a)) return false;
            return true;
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
    if (request.source->kind == kDdyKind) {
        preevaluate_operands(reinterpret_cast<Ddy*>(request.source), request);
    } else {
        const void* source = request.source;
        preevaluate_operand(&source, request);
        request.source = as_record(source);
    }
}

}  // namespace rzq::lower

