// Structure constructors: each value paired with its component in order,
// analysed and checked against it (type class, derived type, shape, the
// POINTER and ALLOCATABLE rules), constants converted to their component's
// type, and the DTS the constructor becomes.
#include "front/const/convert.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/sema/calls.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/loop_records.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

constexpr std::uint8_t kCommaCode = 21;
constexpr std::uint32_t kMostValues = 16375;

bool typeless(int t) { return t >= front::kBinary && t <= front::kHexadecimal; }
// NULL(), or NULL(MOLD) typed by its argument.
bool null_reference(const void* v) {
    if (scan::record_kind(v) != scan::kProcedureReferenceKind) return false;
    const auto* r = static_cast<const scan::ProcedureReference*>(v);
    return r->procedure_class == 1 && (r->flags & kDfrNullMark) && static_cast<const Dco*>(r->result);
}

il::Var* next_component(il::Var* c) {
    for (c = static_cast<il::Var*>(static_cast<void*>(c->link)); c && scan::record_kind(c) != il::kind::kVar;
         c = static_cast<il::Var*>(static_cast<void*>(c->link))) {
    }
    return c;
}
il::Var* first_component(const scan::DerivedTypeDef& d) {
    il::Var* c = d.first_component;
    while (c && scan::record_kind(c) != il::kind::kVar) c = static_cast<il::Var*>(static_cast<void*>(c->link));
    return c;
}

// A type that has a generic interface of its name: the reference is the
// generic's when one of its specifics fits the arguments. 0 with *taken
// when it is (the DFR on the operand stack), 1 after a message; 0 without
// *taken when no specific fits (the reference is the structure constructor,
// whose values are the analysed arguments in *analysed).
int generic_constructor_reference(front::Dex* token, const scan::DerivedTypeDef& type, bool* taken,
                                  const scan::ArgumentList** analysed) {
    Fe2StatementState& s = fe2_statement_state();
    *taken = false;
    auto* head = static_cast<front::Dex*>(token->operand);
    auto* r = fe2_arena().make<scan::ProcedureReference>(scan::kProcedureReferenceKind);
    r->callee = r->entity = type.constructor_generic;
    r->statement = s.current_statement ? s.current_statement->statement : nullptr;
    void* const binding = head->operand;
    const int slot = s.operand_top;
    head->operand = r;
    token->form = front::dex_form::kProcedure;
    if (analyse_function_reference(token, true) == 0) {
        *taken = true;
        return 0;
    }
    if (!no_specific_silently()) {
        *taken = true;
        return 1;
    }
    head->operand = binding;
    token->form = front::dex_form::kStructureConstructor;
    s.operand_top = slot;
    *analysed = r->arguments;
    return 0;
}

// The last token of the list item that starts at t.
front::Dex* item_end(front::Dex* t) {
    while (t->op != kCommaCode && t->next) t = t->next;
    return t;
}

}  // namespace

int constructor_type_class(int type) {
    if ((type >= 1 && type <= 14)) return 1;
    if (type == 15 || type == 16 || type == 25 || type == 26) return 2;
    if (type == front::kCharacter) return 3;
    if (type == front::kNational) return 4;
    if (type == front::kDerived) return 5;
    return 0;
}

int analyse_structure_constructor(front::Dex* token) {
    Fe2StatementState& s = fe2_statement_state();
    Fe2UnitState& us = fe2_unit_state();
    auto* head = static_cast<front::Dex*>(token->operand);
    const auto* binding = head ? static_cast<const scan::TypeNameBinding*>(head->operand) : nullptr;
    if (!binding || scan::record_kind(binding) != scan::kTypeNameBindingKind || !binding->definition) {
        s.analysis_deferred = true;
        return 1;
    }
    const scan::DerivedTypeDef& type = *binding->definition;
    // The values analysed once, as actual arguments, for a generic of the type's name.
    const scan::ArgumentList* analysed = nullptr;
    if (type.constructor_generic) {
        bool taken = false;
        const int failed = generic_constructor_reference(token, type, &taken, &analysed);
        if (taken) return failed;
    }
    const scan::ActualArgument* argument = analysed ? analysed->first : nullptr;
    il::Var* c = first_component(type);
    if (!c) return 1;
    auto fail = [&](int number) {
        fe2_diagnose_entity_at(number, type.name, token->operand_line, token->operand_column);
        return 1;
    };
    int components = 0;
    for (il::Var* x = c; x; x = next_component(x)) ++components;
    const int values = static_cast<int>(head->item_count);
    if (values != components) return fail(2131);
    if (static_cast<std::uint32_t>(values) > kMostValues) {
        diagnose_at_expression(2531, nullptr);
        return 1;
    }
    auto* dts = fe2_arena().make<Dts>(kDtsKind);
    dts->type = front::kDerived;
    dts->count = static_cast<std::uint32_t>(values);
    dts->derived_type = &type;
    Dte** tail = &dts->values;
    const int slot = s.operand_top;
    front::Dex* saved_token = s.current_token;
    for (front::Dex* t = head->next; t && c; c = next_component(c)) {
        const int lead = leading_token_code(t);
        s.current_token = t;
        const void* value = nullptr;
        const void* root = nullptr;
        Dco* d = nullptr;
        front::Dex* end = nullptr;
        if (analysed) {
            if (!argument || !argument->value) return 1;
            root = argument->value;
            d = static_cast<Dco*>(argument->descriptor);
            argument = argument->next;
            end = item_end(t);
            s.current_token = saved_token;
        } else {
            const std::uint32_t saved_mode = us.fe2_mode_flags;
            us.fe2_mode_flags |= mode::kAllowNull;
            const int failed = analyse_expression(&value, &root, &d);
            us.fe2_mode_flags = (us.fe2_mode_flags & ~mode::kAllowNull) | (saved_mode & mode::kAllowNull);
            end = s.current_token;
            s.current_token = saved_token;
            s.operand_top = slot;
            if (failed) return 1;
        }
        if (!d) d = descriptor_of(root);
        if (!d) return 1;
        const int ct = c->type;
        const bool null_value = null_reference(root);
        const bool untyped_null = null_value && d->type == 0;
        const int cclass = constructor_type_class(ct);
        if (cclass != 0 && cclass != 5 && typeless(d->type) && scan::record_kind(root) == il::kind::kCnt) {
            if (il::Cnt* k = front::convert_constant(static_cast<const il::Cnt*>(root), ct, 0, constant_area(),
                                                     nullptr, 0)) {
                root = k;
                d = new_value_descriptor(ct, ct, nullptr);
            }
        }
        if (constructor_type_class(d->type) != cclass && !untyped_null) return fail(2130);
        if (cclass == 5 && !untyped_null) {
            const void* a = expression_derived_type(root);
            const void* b = expression_derived_type(c);
            if (a != b && (!a || !b || front::trees_equal(a, b) != 0)) return fail(2133);
        }
        const bool pointer = (c->flags2 & scan::kVar2Pointer) != 0;
        const bool allocatable = (c->flags2 & scan::kVar2Allocatable) != 0;
        if (allocatable && null_value && !untyped_null) return fail(2156);
        if (null_value && !pointer && !allocatable) return fail(2130);
        // An array component whose extents are not laid out yet still has its rank.
        Dys* component_shape = (c->shape_flags & scan::kShapeArray) ? make_value_descriptor(c)->shape : nullptr;
        {
            const std::uint32_t saved = us.fe2_mode_flags;
            if (pointer || allocatable) us.fe2_mode_flags |= mode::kPointerValue;
            Dys* shape = nullptr;
            conform_operand_shapes(&shape, root, c, 1);
            us.fe2_mode_flags = saved | (us.fe2_mode_flags & mode::kArrayStatement);
            if (shape) us.fe2_mode_flags |= mode::kArrayStatement;
            if (shape && (shape->flags & kShapeMismatch)) return fail(2129);
        }
        // Component extents are not laid out here: an array value of another
        // rank, or of other constant extents than the component declares.
        if (d->shape && component_shape && d->shape->rank != component_shape->rank) return fail(2129);
        if (d->shape && component_shape && !pointer && !allocatable &&
            constant_extents_differ(declared_operand_shape(root), component_constant_shape(*c)))
            return fail(2129);
        if (allocatable) {
            if ((component_shape == nullptr) != (d->shape == nullptr) && !untyped_null) return fail(2163);
            if (auto* v = const_cast<il::Var*>(static_cast<const il::Var*>(
                    scan::record_kind(root) == il::kind::kVar ? root : nullptr));
                v && !(v->flags2 & scan::kVar2NamedConstant))
                v->flags1 |= kVar1DefinedIndirectly;
        }
        if (pointer && !untyped_null) {
            if (d->type != ct || (component_shape == nullptr) != (d->shape == nullptr)) return fail(2128);
            if (ct == front::kCharacter) {
                const std::int64_t a = constant_length_value(root), b = constant_length_value(c);
                if (a >= 0 && b >= 0 && a != b) return fail(2128);
            }
            if (lead == 1 || lead == 32) return fail(2134);
            if (!null_value)
                if (const int m = pointer_target_message(root)) return fail(m == 2397 ? 2135 : 2134);
        } else if (!pointer && scan::record_kind(root) == il::kind::kCnt && cclass != 3 && cclass != 4 &&
                   cclass != 5 && d->type != ct) {
            if (il::Cnt* k = front::convert_constant(static_cast<const il::Cnt*>(root), ct, 0, constant_area(),
                                                     nullptr, 0))
                root = k;
        }
        if (d->shape && !component_shape) return fail(2129);
        // A scalar spread over an array component.
        if (!d->shape && component_shape && !pointer && !allocatable) {
            const driver::OptionBlock* o = fe2_options();
            if (o && o->f95_standard_level == 4)
                fe2_diagnose_entity_at(3100, nullptr, token->operand_line, token->operand_column);
        }
        auto* e = fe2_arena().make<Dte>(kDteKind);
        e->type = static_cast<std::uint8_t>(d->type);
        e->value = root;
        e->component = c;
        if (lead == 1 || lead == 32) e->flags |= kDteSignedOrParenthesized;
        Dco* ed = new_value_descriptor(ct, ct, component_shape);
        ed->derived_type = d->derived_type;
        if (component_shape && (component_shape->flags & kShapeNotConstant)) ed->flags |= kDcoShapeNotConstant;
        e->descriptor = ed;
        *tail = e;
        tail = &e->next;
        if (!end || end->op != kCommaCode) break;
        t = end->next;
    }
    Dco* result = new_value_descriptor(front::kDerived, front::kDerived, nullptr);
    result->flags |= kDcoStructureValue;
    result->derived_type = &type;
    dts->descriptor = result;
    s.expression_flags |= kDcoStructureValue;
    s.operands[slot] = dts;
    return 0;
}

}  // namespace rzq::sema
