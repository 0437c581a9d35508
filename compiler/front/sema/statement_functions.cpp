// Statement-function references: the actual arguments analysed, the
// defining expression copied with each dummy replaced by its actual and
// analysed at the reference, the result and the actuals checked against
// the statement function's types.
#include <cstdint>
#include <cstring>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/data_designators.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/sema/calls.h"
#include "front/sema/fe2.h"
#include "front/sema/loop_records.h"
#include "front/sema/unit_temporaries.h"

namespace rzq::sema {

namespace {

constexpr int kAssignmentOperator = 27;
constexpr std::uint32_t kModeExpansion = 0x200;
constexpr std::uint8_t kEndCode = 48;

bool logical_code(int t) { return t == 15 || t == 16 || t == 25 || t == 26; }
bool numeric_code(int t) { return (t >= 1 && t <= 4) || (t >= 9 && t <= 14); }
bool character_code(int t) { return t == 17 || t == 19; }
bool typeless_code(int t) { return t >= 20 && t <= 22; }

// The dummies' values put into the copy of the defining token list.
void substitute_dummies(front::Dex* first, const std::vector<void*>& values) {
    for (front::Dex* t = first; t; t = t->next) {
        if (t->form == front::dex_form::kOperand) {
            if (scan::record_kind(t->operand) == decl::kStatementDummyKind) {
                const auto* d = static_cast<const decl::StatementDummy*>(t->operand);
                const auto k = static_cast<std::size_t>(d->position - 1);
                if (k < values.size()) t->operand = values[k];
            }
        } else {
            substitute_dummies(static_cast<front::Dex*>(t->operand), values);
        }
        if (t->op == kEndCode) break;
    }
}

// A numeric or LOGICAL scalar actual that is no whole variable and no
// constant.
bool evaluated_once(const scan::ActualArgument* a, const il::Var* dummy) {
    const auto* d = static_cast<const Dco*>(a->descriptor);
    if (!d || d->shape || !dummy) return false;
    const int kind = scan::record_kind(a->value);
    if (kind == il::kind::kVar || kind == il::kind::kCnt) return false;
    return numeric_code(d->type) || logical_code(d->type);
}

// What stands for each dummy in the expansion: the actual itself, or for a
// CHARACTER dummy of constant length a temporary of that length, which the
// lowering assigns the actual to (so the value is padded or cut as the
// dummy's length says); a derived-type value that is no whole variable
// goes to a temporary of the dummy's type the same way (the expansion's
// component references need a variable to name).
std::vector<void*> dummy_values(const decl::StatementFunction& f, const std::vector<scan::ActualArgument*>& actuals) {
    std::vector<void*> values;
    std::size_t k = 0;
    for (const decl::StatementDummy* dummy = f.dummies ? f.dummies->head : nullptr; dummy && k < actuals.size();
         dummy = dummy->next, ++k) {
        scan::ActualArgument* a = actuals[k];
        const il::Var* v = dummy->symbol;
        const std::int64_t n = v && v->type == front::kCharacter ? front::character_length(v) : 0;
        if (n > 0 && n <= INT32_MAX) {
            const auto n32 = static_cast<std::int32_t>(n);
            il::Cnt* length = front::make_constant(front::kInteger4, 0, &n32);
            a->dummy_copy = make_unit_temporary(front::kCharacter, length);
            values.push_back(a->dummy_copy);
        } else if (v && v->type == front::kDerived && scan::record_kind(a->value) != il::kind::kVar) {
            // A derived-type value that is no whole variable (an element, a
            // component, a constructor, a function's result): a temporary of
            // the dummy's type, whose components the expansion can name.
            a->dummy_copy = make_unit_temporary(front::kDerived);
            a->dummy_copy->descriptor = v->descriptor;
            a->dummy_copy->attributes = v->attributes;
            values.push_back(a->dummy_copy);
        } else if (evaluated_once(a, v)) {
            // An expression, a function's result or an element: evaluated
            // once into a temporary of its type, however often the
            // definition names the dummy.
            a->dummy_copy = make_unit_temporary(static_cast<const Dco*>(a->descriptor)->type);
            values.push_back(a->dummy_copy);
        } else {
            values.push_back(a->value);
        }
    }
    return values;
}

// Assignment compatibility of a value of type from to type to: 0 fits, 1 a
// LOGICAL and numeric mix (511), 2 refused.
int assignable(int to, int from) {
    int result = 0;
    if (front::operation_result_type(&result, kAssignmentOperator, to, from) == 0) return 0;
    if ((logical_code(to) && numeric_code(from)) || (logical_code(from) && numeric_code(to))) return 1;
    return 2;
}

}  // namespace

int analyse_statement_function_reference(front::Dex* token) {
    Fe2StatementState& s = fe2_statement_state();
    Fe2UnitState& us = fe2_unit_state();
    auto* head = static_cast<front::Dex*>(token->operand);
    if (!head || scan::record_kind(head->operand) != scan::kProcedureReferenceKind) {
        s.analysis_deferred = true;
        return 1;
    }
    auto& r = *static_cast<scan::ProcedureReference*>(head->operand);
    if (scan::record_kind(r.callee) != decl::kStatementFunctionKind) {
        s.analysis_deferred = true;
        return 1;
    }
    auto& f = *static_cast<decl::StatementFunction*>(r.callee);
    r.line = token->operand_line;
    r.column = token->operand_column;
    if (f.flags & decl::kStatementFunctionDefective) return 1;
    r.procedure_class = 3;
    r.defining_procedure = &f;
    auto fail_named = [&](int number) {
        diagnose_at_reference(number, f.name, r);
        return 1;
    };
    const int slot = s.operand_top;
    if (!f.type) {
        r.result = new_value_descriptor(front::kReal4, front::kReal4, nullptr);
        s.operands[slot] = &r;
        return 0;
    }
    const int type = f.type->type;
    // Bit 0 of a type record's flags marks an assumed length.
    if (f.type->flags & scan::kTypeCopyPerEntity) {
        diagnose_at_reference(2227, nullptr, r);
        return 1;
    }
    r.arguments = nullptr;
    if (analyse_actual_arguments(head, r)) {
        s.operand_top = slot;
        return 1;
    }
    std::vector<scan::ActualArgument*> actuals;
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        actuals.push_back(a);
    const std::size_t dummy_count = f.dummies ? static_cast<std::size_t>(f.dummies->count) : 0;
    if (actuals.size() != dummy_count) return fail_named(2208);
    // The expansion: a copy of the definition with the actuals in place.
    scan::ExpressionCopyContext copy;
    copy.expression_area = &fe2_arena();
    copy.statement_area = &fe2_arena();
    front::Dex* expansion = scan::copy_expression_tree(copy, static_cast<const front::Dex*>(f.expression));
    if (!expansion) return 1;
    substitute_dummies(expansion, dummy_values(f, actuals));
    front::Dex* saved_token = s.current_token;
    const std::uint32_t saved_mode = us.fe2_mode_flags;
    ++s.function_expansion_depth;
    us.fe2_mode_flags |= kModeExpansion;
    s.current_token = expansion;
    const void* value = nullptr;
    const void* root = nullptr;
    Dco* d = nullptr;
    const int failed = analyse_expression(&value, &root, &d);
    --s.function_expansion_depth;
    if (s.function_expansion_depth == 0 || failed)
        us.fe2_mode_flags = (us.fe2_mode_flags & ~kModeExpansion) | (saved_mode & kModeExpansion);
    s.current_token = saved_token;
    s.operand_top = slot;
    if (failed) return 1;
    if (!d) d = descriptor_of(root);
    if (!d) return 1;
    if (d->shape) diagnose_at_expression(2500, nullptr);
    if (typeless_code(d->type) && scan::record_kind(root) == il::kind::kCnt) {
        if (il::Cnt* c = front::convert_constant(static_cast<const il::Cnt*>(root), type, 0, constant_area(),
                                                 nullptr, 0)) {
            root = c;
            d = new_value_descriptor(type, type, nullptr);
        }
    }
    r.expansion = root;
    bool character_value = false;
    // The result against the statement function's type.
    if (type != front::kDerived || d->type != front::kDerived) {
        switch (assignable(type, d->type)) {
        case 0:
            if (!character_code(type) && character_code(d->type)) {
                // Only a scalar CHARACTER constant gives its bytes to another
                // type; any other CHARACTER value is refused after the actuals.
                if (d->type != front::kCharacter || scan::record_kind(root) != il::kind::kCnt || d->shape) {
                    character_value = true;
                    break;
                }
                diagnose_at_expression(510, nullptr);
                r.expansion = type == front::kLogical1 ? character_constant_to_logical1(root)
                                                       : character_constant_to_type(type, root);
            }
            break;
        case 1:
            if (managed_target()) return fail_named(2341);
            diagnose_at_expression(511, nullptr);
            break;
        default:
            if (character_code(type) && character_code(d->type)) {
                diagnose_at_expression(510, nullptr);
                break;
            }
            return fail_named(2341);
        }
    } else if (f.type_data && d->derived_type && f.type_data != d->derived_type &&
               front::trees_equal(f.type_data, d->derived_type) != 0) {
        return fail_named(2341);
    }
    Dco* result = new_value_descriptor(type, type, nullptr);
    if (type == front::kDerived) result->derived_type = f.type_data;
    r.result = result;
    s.operands[slot] = &r;
    // Each actual against its dummy.
    std::size_t k = 0;
    for (const decl::StatementDummy* dummy = f.dummies ? f.dummies->head : nullptr; dummy && k < actuals.size();
         dummy = dummy->next, ++k) {
        const scan::ActualArgument* a = actuals[k];
        const auto* ad = static_cast<const Dco*>(a->descriptor);
        il::Var* v = dummy->symbol;
        if (!ad || !v) continue;
        const int dt = v->type;
        if (dt == front::kDerived && ad->type == front::kDerived) {
            const void* want = expression_derived_type(v);
            const void* given = ad->derived_type ? ad->derived_type : expression_derived_type(a->value);
            if (want && given && want != given && front::trees_equal(want, given) != 0) return fail_named(2242);
        }
        // An assumed-length scalar dummy has no length to take from the actual here.
        if (!(v->shape_flags & scan::kShapeArray) && v->descriptor && (v->descriptor->flags & scan::kTypeCopyPerEntity)) {
            diagnose_at_reference(2213, v, r);
            return 1;
        }
        const int fit = assignable(dt, ad->type);
        if ((fit == 0 && character_code(ad->type) && !character_code(dt)) ||
            (fit == 2 && !(character_code(dt) && ad->type == front::kInteger8))) {
            diagnose_dummy_at_reference(2204, f.name, v, r);
            return 1;
        }
        v->flags1 |= kVar1Used;
        if (ad->shape) diagnose_at_expression(2500, nullptr);
        if (dt != ad->type) diagnose_at_reference(2205, f.name, r);
        if (scan::record_kind(a->value) == il::kind::kVar)
            const_cast<il::Var*>(static_cast<const il::Var*>(a->value))->flags1 |= kVar1Used;
    }
    if (character_value) return fail_named(2341);
    return 0;
}

}  // namespace rzq::sema
