// The pointer assignment statement: pointer and target agree in type,
// length, rank and derived type; the target is something a pointer may
// point at; the target's entities get their address-taken mark.
#include <strings.h>

#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/sema/calls.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/loop_records.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

bool pointer_entity(const il::Var* v) { return v && (v->flags2 & scan::kVar2Pointer); }
bool target_entity(const il::Var* v) { return v && (v->flags1 & scan::kVar1Target); }
bool named_constant(const il::Var* v) { return v && (v->flags2 & scan::kVar2NamedConstant); }
void take_address(il::Var* v) {
    if (v) v->flags1 |= kVar1DefinedIndirectly;
}

}  // namespace

int pointer_target_message(const void* target) {
    switch (scan::record_kind(target)) {
    case il::kind::kVar: {
        auto* v = const_cast<il::Var*>(static_cast<const il::Var*>(target));
        if (!pointer_entity(v) && !target_entity(v)) return 2395;
        take_address(v);
        return 0;
    }
    case scan::kProcedureReferenceKind:
        return (static_cast<const scan::ProcedureReference*>(target)->result_marks & scan::kDfrResultPointer) ? 0
                                                                                                             : 2395;
    case kDseKind: {
        const auto* first = static_cast<const Dse*>(target);
        bool acceptable = target_entity(first->component);
        for (const Dse* p = first; p; p = p->next) {
            if (p->flags_a & kDseMark5) return 2397;
            take_address(p->component);
            if (pointer_entity(p->component)) acceptable = true;
        }
        if (!acceptable) return 2395;
        take_address(first->component);
        return 0;
    }
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(target);
        il::Var* base = scan::record_kind(b->entity) == il::kind::kVar ? b->entity : nullptr;
        if (!base || named_constant(base) || (!pointer_entity(base) && !target_entity(base))) return 2395;
        if (b->flags_b & kDsbVector) return 2397;
        take_address(base);
        return 0;
    }
    default: return 2395;
    }
}

namespace {

bool null_reference(const void* target) {
    if (scan::record_kind(target) != scan::kProcedureReferenceKind) return false;
    const auto* r = static_cast<const scan::ProcedureReference*>(target);
    if (r->procedure_class != 1) return false;
    if (r->flags & kDfrNullMark) return true;
    const auto* n = static_cast<const il::Spl*>(r->interface);
    return scan::record_kind(n) == il::kind::kSpl && n->length == 4 && strncasecmp(n->text(), "NULL", 4) == 0;
}

}  // namespace

int check_pointer_assignment(AnalysedAssignment& a) {
    const Dco* p = a.variable_descriptor;
    const Dco* t = a.expression_descriptor;
    auto fail = [&](int number) {
        diagnose_at_expression(number, nullptr);
        return 1;
    };
    // A component reference as the pointer object ends in a whole POINTER component.
    if (scan::record_kind(a.variable) == kDseKind && !managed_target()) {
        const auto* last = static_cast<const Dse*>(a.variable);
        while (last->next && last->next->kind == kDseKind) last = last->next;
        if (!pointer_entity(last->component) || last->subscripts) return fail(1386);
    }
    const bool null_target = null_reference(a.expression);
    const bool untyped_null = null_target && t->type == 0;
    if (p->type != t->type && !untyped_null) return fail(2394);
    if (p->type == front::kCharacter) {
        const std::int64_t lp = constant_length_value(a.variable), lt = constant_length_value(a.expression);
        if (lp >= 0 && lt >= 0 && static_cast<std::int32_t>(lp) != static_cast<std::int32_t>(lt)) return fail(2394);
    }
    Fe2UnitState& u = fe2_unit_state();
    const std::uint32_t saved = u.fe2_mode_flags;
    u.fe2_mode_flags |= mode::kPointerValue;
    Dys* shape = nullptr;
    conform_operand_shapes(&shape, a.variable, a.expression, 1);
    u.fe2_mode_flags = saved;
    if (shape && (shape->flags & kShapeMismatch)) return fail(2394);
    if ((p->shape == nullptr) != (t->shape == nullptr) && !untyped_null) return fail(2394);
    int failed = 0;
    if (p->type == front::kDerived && p->derived_type && t->derived_type && p->derived_type != t->derived_type &&
        front::trees_equal(p->derived_type, t->derived_type) != 0) {
        diagnose_at_expression(2394, nullptr);
        failed = 1;
    }
    if (const int lead = leading_token_code(a.expression_tokens); lead == 1 || lead == 32) return fail(2395);
    if (!null_target)
        if (const int m = pointer_target_message(a.expression)) return fail(m);
    return failed;
}

}  // namespace rzq::sema
