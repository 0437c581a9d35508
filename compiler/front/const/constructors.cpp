// Array constructors and implied DOs in initialization expressions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/convert.h"
#include "front/const/data_designators.h"
#include "front/const/declaration_records.h"
#include "front/const/fold.h"
#include "front/const/generics.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/expression_copy.h"

namespace rzq::front {

namespace {

struct ElementType {
    int type = 0;
    std::uint32_t length = 0;
    const il::Record* attributes = nullptr;   // DPD of a derived type
};

bool numeric(int t) { return (t >= kInteger1 && t <= kInteger8) || (t >= kReal4 && t <= kComplex16); }
bool logical(int t) { return t == kLogical1 || t == kLogical2 || t == kLogical4 || t == kLogical8; }

Cnt* as_constant(const void* p) {
    return p && static_cast<const il::Record*>(p)->kind == il::kind::kCnt ? static_cast<Cnt*>(const_cast<void*>(p))
                                                                          : nullptr;
}

const void* derived_type_of(const il::Record* attributes) {
    return attributes ? static_cast<const scan::Attributes*>(attributes)->derived_type : nullptr;
}

// Checks one element's value against the collected type; 1 on an error.
// A structure value's byte size, 0 when not known.
std::uint32_t structure_size(const void* value) {
    if (scan::record_kind(value) != il::kind::kVar) return 0;
    const auto* v = static_cast<const il::Var*>(value);
    const il::Record* size = v->descriptor ? v->descriptor->size : nullptr;
    if (scan::record_kind(size) == il::kind::kCnt)
        if (const std::uint32_t n = static_cast<const Cnt*>(static_cast<const void*>(size))->word(0)) return n;
    // A named constant's value made before its type was laid out: the
    // type's size now.
    const auto* d = static_cast<const scan::DerivedTypeDef*>(derived_type_of(v->attributes));
    return d && scan::has_laid_out_size(*d) ? static_cast<std::uint32_t>(d->type->size_bytes) : 0;
}

int collect_element_type(const void* value, ElementType& s, const void* position) {
    const int t = type_of(value);
    const std::uint32_t length = t == kDerived ? structure_size(value) : character_length_of(value);
    const il::Record* attributes =
        scan::record_kind(value) == il::kind::kVar ? static_cast<const il::Record*>(static_cast<const il::Var*>(value)->attributes)
                                                   : nullptr;
    if (s.type == 0) {
        s.type = t;
        s.length = length;
        s.attributes = attributes;
        return 0;
    }
    if ((t >= kUnsigned1 && t <= kUnsigned8) || (t >= kBinary && t <= kConditionCode)) return 0;
    if (logical(t)) {
        if (!logical(s.type)) {
            init_message(2121, position);
            return 1;
        }
        if (t > s.type) s.type = t;
        return 0;
    }
    if (t == kCharacter || t == kNational) {
        if (s.type != t) {
            init_message(2121, position);
            return 1;
        }
        if (length != s.length) {
            init_message(2137, position);
            if (length > s.length) s.length = length;
        }
        return 0;
    }
    if (t == kDerived) {
        if (s.type != kDerived) {
            init_message(2121, position);
            return 1;
        }
        if (derived_type_of(attributes) != derived_type_of(s.attributes)) {
            init_message(2122, position);
            return 1;
        }
        return 0;
    }
    if (numeric(t)) {
        if (!(s.type < kLogical1)) {
            init_message(2121, position);
            return 1;
        }
        if (t > s.type) s.type = t;
    }
    return 0;
}

// The runs an element contributes.
void runs_of_value(const void* value, RunBuilder& runs) {
    if (is_array_object(value)) {
        for (auto* r = reinterpret_cast<const ValueItem*>(static_cast<const il::Var*>(value)->value_list); r; r = r->next)
            runs.add(r->value, integer_value(static_cast<const Cnt*>(r->repeat)));
        return;
    }
    if (is_constant_object(value) && type_of(value) != kDerived) {
        const auto* r = reinterpret_cast<const ValueItem*>(static_cast<const il::Var*>(value)->value_list);
        if (r) runs.add(r->value);
        return;
    }
    runs.add(value);
}

// Tests an element's value; 1 after a message.
int test_element(const void* value, ElementType& s, const void* position) {
    if (scan::record_kind(value) == il::kind::kInd) {
        init_message(2121, position);
        return 1;
    }
    const int t = type_of(value);
    if (t >= kBinary && t <= kHexadecimal && as_constant(value)) {
        init_message(1601, position);
        return 1;
    }
    return collect_element_type(value, s, position);
}

bool nested_reuses(const Dex* first, const void* variable);

bool sub_reuses(const Dex* n, const void* variable) {
    if (n->form == dex_form::kOperand) return false;
    const Dex* head = static_cast<const Dex*>(n->operand);
    if (n->form == dex_form::kImpliedDo && head) {
        const auto* control = static_cast<const scan::ImpliedDoControl*>(head->operand);
        if (control && control->do_variable && control->do_variable->object == variable) return true;
        if (control && (nested_reuses(control->start, variable) || nested_reuses(control->end, variable) ||
                        nested_reuses(control->step, variable)))
            return true;
    }
    return nested_reuses(head, variable);
}

bool nested_reuses(const Dex* first, const void* variable) {
    for (const Dex* n = first; n; n = n->next)
        if (sub_reuses(n, variable)) return true;
    return false;
}

int default_integer() {
    const driver::OptionBlock* o = driver::ctx().current_options;
    return o && o->default_integer_mapping == 1 ? kInteger8 : kInteger4;
}

// The type of an expression that was not evaluated.
ElementType expression_result_type(const Dex* first) {
    ElementType s;
    for (const Dex* n = first; n; n = n->next) {
        const int op = n->op;
        if (op >= 1 && op <= 7) {
            if (!s.type) s.type = default_integer();
        } else if ((op >= kOpEq && op <= kOpXor) || op == kOpEor) {
            s.type = comparison_result_type();
            return s;
        } else if (op == kOpConcat) {
            s.type = kCharacter;
            s.length = 0;
            return s;
        }
        if (op == init_op::kComma || op == init_op::kColon || op == init_op::kEnd || op == init_op::kArrayClose ||
            op == init_op::kImpliedEnd || op == init_op::kRightParen)
            break;
    }
    if (s.type) return s;
    if (first && first->form == dex_form::kOperand && first->operand) {
        const int t = type_of(first->operand);
        if (t) {
            s.type = t;
            s.length = character_length_of(first->operand);
            return s;
        }
    }
    s.type = default_integer();
    return s;
}

// Evaluates the items of a constructor or implied-DO body (from first up to
// the closing code), appending their runs. The chain is the evaluation's own
// copy: a constructor's items are evaluated in place (a copy at each level
// would make nesting cost the square of its depth); an implied DO's body is
// copied for each value of its variable.
int evaluate_items(Dex* first, int closing, const void* replace, void* value, ElementType& s, RunBuilder& runs,
                   const void* position, bool& any_value) {
    for (Dex* item = first; item;) {
        Dex* next = nullptr;
        Dex* copy = replace ? copy_expression_list(item, &next, replace, value) : item;
        Dex* after = nullptr;
        void* result = nullptr;
        int terminator = 0;
        if (eval_init_expression(copy, &after, &result, &terminator, position)) return 1;
        if (!replace) next = after;
        if (test_element(result, s, position)) return 1;
        any_value = true;
        runs_of_value(result, runs);
        if (terminator == closing || terminator == init_op::kEnd) break;
        item = next;
    }
    return 0;
}

}  // namespace

Cnt* implied_do_trip_count(Cnt** out, const Cnt* start, const Cnt* end, const Cnt* step, int type,
                           const void* position, int mode) {
    (void)position;
    driver::WorkArea* area = driver::ctx().areas[kGeneralArea];
    if (type == kInteger1 || type == kInteger2) {
        start = convert_constant(start, kInteger4, 0, area, nullptr, 0);
        end = convert_constant(end, kInteger4, 0, area, nullptr, 0);
        step = convert_constant(step, kInteger4, 0, area, nullptr, 0);
    }
    const std::uint32_t zero_words[2] = {0, 0};
    Cnt* zero = make_constant(start->type, 0, zero_words);
    *out = zero;
    if (integer_value(step) == 0) return zero;
    Cnt* a = nullptr;
    Cnt* b = nullptr;
    Cnt* count = nullptr;
    if (fold_operation(&a, end, start, kOpSubtract, nullptr, 0) || fold_operation(&b, a, step, kOpAdd, nullptr, 0) ||
        fold_operation(&count, b, step, kOpDivide, nullptr, 0))
        return zero;
    const std::int64_t n = integer_value(count);
    if (n < 0) return zero;
    if (n == 0 && mode == 1) {
        *out = nullptr;
        return nullptr;
    }
    *out = count;
    return count;
}

int eval_implied_do(Dex* node, const void* position) {
    Dex* head = static_cast<Dex*>(node->operand);
    auto* control = head ? static_cast<scan::ImpliedDoControl*>(head->operand) : nullptr;
    if (!control || !control->do_variable) driver::report_fatal_error(101, 550);
    auto* variable = static_cast<il::Var*>(control->do_variable->object);
    const int type = variable ? variable->type : 0;
    if (type < kInteger1 || type > kInteger8) {
        init_message(2125, position);
        return 1;
    }
    // The DO variable is defined: neither a named constant nor an array.
    if (variable->flags2 & scan::kVar2NamedConstant) {
        init_message(1503, position, record_name(variable));
        return 1;
    }
    if (variable->shape_flags & scan::kShapeArray) {
        init_message(1640, position);
        return 1;
    }
    if (nested_reuses(head->next, variable)) {
        init_message(2320, position, record_name(variable));
        return 1;
    }
    driver::WorkArea* area = driver::ctx().areas[kGeneralArea];
    Cnt* bounds[3];
    Dex* chains[3] = {control->start, control->end, control->step};
    for (int i = 0; i < 3; ++i) {
        Dex* next = nullptr;
        void* value = nullptr;
        if (evaluate_constant_expression(chains[i], &next, &value, position)) return 1;
        Cnt* c = as_constant(value);
        if (!c) {
            init_message(2124, position);
            return 1;
        }
        if (c->type < kInteger1 || c->type > kInteger8) {
            init_message(2125, position);
            return 1;
        }
        if (c->type != type && !(c = convert_constant(c, type, 0, area, position, 0))) return 1;
        bounds[i] = c;
    }
    Cnt* count = nullptr;
    implied_do_trip_count(&count, bounds[0], bounds[1], bounds[2], type, position, 1);
    if (count && bound_type() == kInteger4 && integer_value(count) > INT32_MAX) {
        init_message(2120, position);
        return 1;
    }
    if (count && integer_value(count) > kConstantElementLimit) {
        init_message(520, position);
        return 1;
    }
    ElementType s;
    RunBuilder runs;
    bool any = false;
    if (count && integer_value(count) > 0) {
        Cnt* value = bounds[0];
        const std::int64_t n = integer_value(count);
        for (std::int64_t i = 0; i < n; ++i) {
            if (evaluate_items(head->next, init_op::kImpliedEnd, variable, value, s, runs, position, any)) return 1;
            if (i + 1 < n) {
                Cnt* raised = nullptr;
                if (fold_operation(&raised, value, bounds[2], kOpAdd, nullptr, 0)) {
                    init_message(540, position);
                    return 1;
                }
                value = raised;
            }
        }
    } else if (count) {
        // No iteration: the body fixes the element type only.
        const std::uint32_t zero[2] = {0, 0};
        RunBuilder ignored;
        if (evaluate_items(head->next, init_op::kImpliedEnd, variable, make_constant(type, 0, zero), s, ignored,
                           position, any))
            return 1;
    } else {
        for (int i = 0; i < 3 && !s.type; ++i) {
            RunBuilder ignored;
            ElementType t;
            bool seen = false;
            if (!evaluate_items(head->next, init_op::kImpliedEnd, variable, bounds[i], t, ignored, nullptr, seen) && t.type)
                s = t;
        }
        if (!s.type) s = expression_result_type(head->next);
    }
    il::Var* object = make_array_constant(s.type, s.length, s.attributes, runs.total, runs.finish(), false, position);
    if (!object) return 1;
    node->form = dex_form::kOperand;
    node->operand = object;
    return 0;
}

int eval_array_constructor(Dex* node, const void* position) {
    Dex* head = static_cast<Dex*>(node->operand);
    // A level that holds only a nested constructor or implied DO is that
    // item's constant, taken as it is.
    if (Dex* only = head && head->item_count == 1 ? head->next : nullptr;
        only && only->op == init_op::kArrayClose &&
        (only->form == dex_form::kArrayConstructor || only->form == dex_form::kImpliedDo)) {
        Dex* after = nullptr;
        void* result = nullptr;
        int terminator = 0;
        if (eval_init_expression(only, &after, &result, &terminator, position)) return 1;
        if (terminator == init_op::kArrayClose && is_array_object(result)) {
            node->form = dex_form::kOperand;
            node->operand = result;
            return 0;
        }
        // Else the item, now its value, is taken as any other.
    }
    ElementType s;
    RunBuilder runs;
    bool any = false;
    if (head && head->next && head->item_count != 0 &&
        evaluate_items(head->next, init_op::kArrayClose, nullptr, nullptr, s, runs, position, any))
        return 1;
    if (!s.type) s = expression_result_type(head ? head->next : nullptr);
    il::Var* object = make_array_constant(s.type, s.length, s.attributes, runs.total, runs.finish(), false, position);
    if (!object) return 1;
    node->form = dex_form::kOperand;
    node->operand = object;
    return 0;
}

namespace {

// Type classes a component and its value must share.
int type_class(int t) {
    if (numeric(t)) return 1;
    if (logical(t)) return 2;
    if (t == kCharacter) return 3;
    if (t == kDerived) return 4;
    if (t == kNational) return 5;
    if (t >= kBinary && t <= kHexadecimal) return 6;
    return 0;
}

const scan::DerivedTypeDef* definition_of(const void* value) {
    if (scan::record_kind(value) != il::kind::kVar) return nullptr;
    const auto* dpd = static_cast<const scan::Attributes*>(static_cast<const il::Var*>(value)->attributes);
    return dpd ? static_cast<const scan::DerivedTypeDef*>(dpd->derived_type) : nullptr;
}

std::uint32_t component_length(const il::Var* c) {
    const il::Record* size = c->descriptor ? c->descriptor->size : nullptr;
    if (scan::record_kind(size) != il::kind::kCnt) return 0;
    const auto n = static_cast<std::uint32_t>(integer_value(static_cast<const Cnt*>(size)));
    return c->type == kNational ? n / 2 : n;
}

}  // namespace

il::Pud* resolve_generic_reference_in_expression(const scan::DerivedTypeDef& type, const std::vector<void*>& values,
                                                 int* ambiguous) {
    *ambiguous = 0;
    if (!type.constructor_generic) return nullptr;
    std::vector<GenericActual> actuals;
    for (const void* v : values)
        actuals.push_back({v, type_of(v), definition_of(v), is_array_object(v) ? 1 : 0});
    return resolve_generic_specific(type.constructor_generic, actuals.data(), static_cast<int>(actuals.size()),
                                    ambiguous, true);
}

int analyse_generic_in_constant_expression(Dex* node, const scan::DerivedTypeDef& type, const void* position,
                                           std::vector<void*>& values) {
    values.clear();
    if (!type.constructor_generic) return 0;
    Dex* head = static_cast<Dex*>(node->operand);
    Dex* item = head->next;
    for (std::uint32_t i = 0; i < head->item_count && item; ++i) {
        Dex* next = nullptr;
        void* value = nullptr;
        if (evaluate_constant_expression(item, &next, &value, position)) return 1;
        values.push_back(value);
        item = next;
    }
    int ambiguous = 0;
    const il::Pud* specific = resolve_generic_reference_in_expression(type, values, &ambiguous);
    if (ambiguous) {
        init_message(2520, position, type.name);
        return 1;
    }
    if (specific) {
        // A reference of the specific function: no constant.
        init_message(1184, position, type.name);
        return 1;
    }
    return 0;
}

int eval_structure_constructor(Dex* node, const void* position) {
    Dex* head = static_cast<Dex*>(node->operand);
    const auto* binding = head && scan::record_kind(head->operand) == scan::kTypeNameBindingKind
                              ? static_cast<const scan::TypeNameBinding*>(head->operand)
                              : nullptr;
    if (!binding || !binding->definition) driver::report_fatal_error(101, 550);
    const scan::DerivedTypeDef* type = binding->definition;
    // The managed-type marks of the declaration phases are not built yet.
    if (driver::ctx().current_options && driver::ctx().current_options->managed_target)
        driver::report_fatal_error(101, 1999);
    // The values once evaluated for a generic of the type's name.
    std::vector<void*> evaluated;
    if (analyse_generic_in_constant_expression(node, *type, position, evaluated)) return 1;
    // The components in order (markers that are no VARs are passed over).
    std::vector<il::Var*> components;
    for (il::Var* c = type->first_component; c; c = static_cast<il::Var*>(c->link))
        if (c->kind == il::kind::kVar) components.push_back(c);
    const std::uint32_t values = head->item_count;
    if (values == 0 || values != components.size()) {
        init_message(2131, position, type->name);
        return 1;
    }
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    Dex* item = head->next;
    std::size_t index = 0;
    for (il::Var* component : components) {
        void* value = nullptr;
        if (index < evaluated.size()) {
            value = evaluated[index++];
        } else {
            if (!item) {
                init_message(2131, position, type->name);
                return 1;
            }
            Dex* next = nullptr;
            if (evaluate_constant_expression(item, &next, &value, position)) return 1;
            item = next;
        }
        const bool pointer = (component->flags2 & scan::kVar2Pointer) != 0;
        if (scan::record_kind(value) == il::kind::kInd) {
            if (!pointer) {
                init_message(2130, position);
                return 1;
            }
        } else {
            if (scan::record_kind(value) == il::kind::kVar && !is_constant_object(value))
                driver::report_fatal_error(101, 550);
            if (pointer) {
                init_message(2134, position);
                return 1;
            }
            const int vt = type_of(value);
            const int ct = component->type;
            const bool typeless = type_class(vt) == 6;
            if (typeless ? ct == kDerived : type_class(vt) != type_class(ct)) {
                init_message(2130, position);
                return 1;
            }
            if (ct == kDerived) {
                const auto* dpd = static_cast<const scan::Attributes*>(component->attributes);
                if (trees_equal(dpd ? dpd->derived_type : nullptr, definition_of(value))) {
                    init_message(2130, position);
                    return 1;
                }
            }
            const bool component_array = (component->shape_flags & scan::kShapeArray) || array_of(component);
            if (is_array_object(value)) {
                const Ard* a = array_of(static_cast<il::Var*>(value));
                const Ard* b = array_of(component);
                if (!component_array || (b && b->rank != a->rank)) {
                    init_message(2129, position);
                    return 1;
                }
                if (b)
                    for (int i = 0; i < a->rank; ++i)
                        if (!extents_equal(static_cast<const Cnt*>(a->szd->extents[i]), static_cast<const Cnt*>(b->szd->extents[i]))) {
                            init_message(2129, position);
                            return 1;
                        }
                std::int64_t declared[scan::kMaxRank];
                if (const int rank = !b && a->szd ? scan::declared_constant_extents(*component, declared) : 0) {
                    bool differ = rank != a->rank;
                    for (int i = 0; !differ && i < a->rank; ++i)
                        if (scan::record_kind(a->szd->extents[i]) == il::kind::kCnt &&
                            integer_value(static_cast<const Cnt*>(a->szd->extents[i])) != declared[i])
                            differ = true;
                    if (differ) {
                        init_message(2129, position);
                        return 1;
                    }
                }
            } else if (component_array && driver::ctx().current_options &&
                       driver::ctx().current_options->f95_standard_level == 4) {
                // A scalar spread over an array component.
                init_message(3100, position);
            }
            const std::uint32_t length = component_length(component);
            if (ct != kDerived &&
                (vt != ct || ((ct == kCharacter || ct == kNational) && character_length_of(value) != length))) {
                value = convert_to_type(value, ct, length, position, 0);
                if (!value) return 1;
            }
            if (component_array) {
                // The value in the component's own shape: an array's runs, or a
                // scalar as one run of the element count.
                const Ard* b = array_of(component);
                const bool shaped = b && b->szd && b->uld && b->rank > 0 && b->rank <= kMaxRank;
                const Cnt* lower[kMaxRank] = {};
                const Cnt* extents[kMaxRank] = {};
                for (int i = 0; shaped && i < b->rank; ++i) {
                    lower[i] = as_constant(b->uld->bounds[i][0]);
                    extents[i] = as_constant(b->szd->extents[i]);
                }
                const bool constant_shape =
                    shaped && std::all_of(extents, extents + b->rank, [](const Cnt* c) { return c != nullptr; });
                il::Record* runs = nullptr;
                std::int64_t count = b ? integer_value(static_cast<const Cnt*>(b->szd->count)) : 1;
                // A component of a declared specification: its element count from there.
                if (!b && is_array_variable(component) && element_length(component) > 0) {
                    count = storage_length(component) / element_length(component);
                } else if (!b && is_array_variable(component) && scan::declared_constant_elements(*component) >= 0) {
                    // Elements of length 0: the count from the declared bounds.
                    count = scan::declared_constant_elements(*component);
                }
                if (is_array_object(value)) {
                    runs = static_cast<il::Var*>(value)->value_list;
                    count = element_count(static_cast<il::Var*>(value));
                } else {
                    RunBuilder one;
                    one.add(value, count);
                    runs = reinterpret_cast<il::Record*>(one.finish());
                }
                if (constant_shape || !is_array_object(value)) {
                    const Cnt* extent = bound_constant(count);
                    il::Var* object = make_shaped_object(
                        ct, length, static_cast<const il::Record*>(component->attributes), constant_shape ? b->rank : 1,
                        constant_shape ? lower : nullptr, constant_shape ? extents : &extent, position);
                    if (!object) return 1;
                    object->value_list = runs;
                    value = object;
                }
            }
        }
        ValueItem* entry = make_value_run(bound_constant(1), value);
        if (last) last->next = entry;
        else first = entry;
        last = entry;
    }
    auto* dpd = static_cast<scan::Attributes*>(alloc_general(static_cast<std::uint32_t>(sizeof(scan::Attributes))));
    dpd->kind = scan::kAttributesKind;
    dpd->derived_type = type;
    const il::Record* size = binding->type ? binding->type->size : nullptr;
    il::Var* object = make_constant_object(kDerived, 0,
                                           scan::record_kind(size) == il::kind::kCnt ? static_cast<Cnt*>(const_cast<il::Record*>(size)) : nullptr,
                                           0, dpd);
    object->value_list = reinterpret_cast<il::Record*>(first);
    node->form = dex_form::kOperand;
    node->operand = object;
    return 0;
}

}  // namespace rzq::front
