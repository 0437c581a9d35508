// Variable designators, component lookup and the expression node maker.
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/scan/fe1.h"
#include "front/scan/lexer_checkpoint.h"
#include "front/scan/names.h"

namespace rzq::scan {

namespace {

inline constexpr std::uint8_t kSubscriptOpen = 29, kSubstringOpen = 30, kCallOpen = 31, kSelect = 51;
inline constexpr int kSubscriptMode = 1, kArgumentMode = 2, kParenthesisedMode = 4;

// The type definition of a derived-type entity: its attribute record's, else
// its type record's.
const void* definition_of(const il::Var& v) {
    const Attributes* d = attributes_of(v);
    const void* t = d ? d->derived_type : nullptr;
    if (record_kind(t) == kTypeNameBindingKind) t = static_cast<const TypeNameBinding*>(t)->definition;
    if (record_kind(t) != kDerivedTypeKind && v.descriptor) t = v.descriptor->size;
    return record_kind(t) == kDerivedTypeKind ? t : nullptr;
}

bool ends_designator(std::uint8_t op) {
    return op == opc::kEnd || op == opc::kAssign || op == opc::kPointsTo || op == opc::kRightParen ||
           op == opc::kComma || op == opc::kColon || op == opc::kEllipsis;
}

}  // namespace

Dex* Fe1Unit::make_expression_node(Dex** out) {
    Dex* node = expressions_.make<Dex>(kExpressionKind);
    node->op = lexer.op;
    if (out) *out = node;
    return node;
}

void* Fe1Unit::find_component(const void* type, int mode, bool quiet) {
    if (mode < 1 || mode > 4) driver::report_fatal_error(101, 1999);
    const auto* def = record_kind(type) == kDerivedTypeKind ? static_cast<const DerivedTypeDef*>(type) : nullptr;
    if (mode == 1) {
        for (int depth = 0; def && depth < 64; def = def->base_class, ++depth) {
            for (auto* c = def->first_component; c; c = static_cast<il::Var*>(c->link)) {
                if (record_kind(c) != il::kind::kVar || (c->flags1 & kVar1Excluded)) continue;
                if (name_equals(c->name.spelling, lexer.token, lexer.length)) return c;
            }
        }
    }
    // Managed members (modes 2-4) come with the managed type services.
    if (!quiet) expression_message(1497, lexer.token_start, lexer.written);
    return nullptr;
}

// A component selection on the node's designator: the selected component
// follows the base, and the node takes the component's follower.
bool Fe1Unit::select_component(Dex& node, const void* type) {
    // A period before a word of operator form that is no component is taken
    // for the defined operator it looks like.
    const bool dotted = lexer.selector_period && lexer.dotted_word;
    const bool unclosed = lexer.selector_period && lexer.unclosed_operator;
    const int unclosed_at = lexer.unclosed_start;
    const std::string word = dotted ? lexer.dotted_text : unclosed ? lexer.unclosed_text : std::string();
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return false;
    }
    void* component = find_component(type, 1, dotted || unclosed);
    if (!component && unclosed) expression_message(kUnclosedOperator, unclosed_at, word.c_str());
    else if (!component && dotted) expression_message(kUndefinedOperator, lexer.token_start, word.c_str());
    if (!component) return false;
    if (unclosed) lexer.selector_period_message(unclosed_at);
    Dex* base = make_expression_node(nullptr);
    *base = node;
    base->next = nullptr;
    base->op = kSelect;
    Dex* selected = make_expression_node(nullptr);
    selected->operand = component;
    place_operand(*selected);
    selected->op = opc::kEnd;
    base->next = selected;
    node.form = 7;
    node.operand = base;
    node.op = lexer.op;
    place_operator(node);
    auto* v = static_cast<il::Var*>(component);
    if (lexer.op == opc::kLeftParen && ((v->shape_flags & kShapeArray) || v->type == il::type::kChar)) {
        if (!parse_component_part(*selected, *v)) return false;
        node.op = selected->op;
        node.operator_line = selected->operator_line;
        node.operator_column = selected->operator_column;
        selected->op = opc::kEnd;
    }
    // A defined operator after the component: its interface, as after a name.
    if (node.op == opc::kUserOperator && lexer.user_operator) node.defined_operator = lexer.user_operator;
    if (node.op == opc::kPercent && v->type == 18)
        return !private_components_message(*v) && select_component(node, definition_of(*v));
    if (node.op == opc::kPercent) {
        non_derived_selector_message(lexer.operator_start);
        return false;
    }
    return true;
}

void Fe1Unit::non_derived_selector_message(int offset) {
    if (lexer.selector_period && lexer.dotted_word)
        expression_message(kUndefinedOperator, offset, lexer.dotted_text.c_str());
    else
        period_fault_message(1400, offset);
}

void Fe1Unit::period_fault_message(int number, int offset) {
    if (lexer.unclosed_operator)
        expression_message(kUnclosedOperator, lexer.unclosed_start, lexer.unclosed_text.c_str());
    else
        expression_message(number, offset, nullptr);
}

// The shape of a parenthesised part from the current "(": the counts of
// its subscripts' colons and its faults.
struct Fe1Unit::PartShape {
    bool empty_subscript = false;   // a subscript with nothing in it
    bool too_many_colons = false;
    bool empty_stride = false;
    bool comma = false;             // a "," at its level
    int colons = 0;                 // colons of the first subscript
    bool colon_then_more = false;   // a "," or second ":" after the first ":"
    bool closed = false;
};

Dex* Fe1Unit::read_designator(Dex** out) { return read_designator_part(out, nullptr); }

Dex* Fe1Unit::read_designator_part(Dex** out, const void* type) {
    if (out) *out = nullptr;
    expression_failed_ = false;
    token_pending_ = false;
    previous_op_ = opc::kPrimaryFollows;
    const LexerSwitches saved = lexer.sw;
    lexer.sw.no_double_colon = true;
    lexer.sw.signs_are_operators = true;
    Dex* result = make_expression_node(nullptr);
    lexer.next_token();
    place_operand(*result);
    const int start = lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start;
    auto fail = [&](int number, int offset, const char* insert) -> Dex* {
        if (number) expression_message(number, offset, insert);
        lexer.sw = saved;
        return nullptr;
    };
    if (lexer.token_class != tok::kName) return fail(1110, start, nullptr);
    il::Var* v = nullptr;
    void* object = nullptr;
    if (type) {
        void* c = find_component(type, 1, false);
        if (!c) return fail(0, 0, nullptr);
        v = static_cast<il::Var*>(c);
        const Attributes* d = attributes_of(v);
        const std::uint8_t code = current_ && current_->node ? current_->node->code : 0;
        if (d && (d->attributes & kAttrFunction) && code != 1 && code != 37)
            return fail(1666, start, lexer.written);
        object = v;
    } else {
        ScopeEntry* e = nullptr;
        LookupRequest request;
        request.w1 = 0xC0;
        request.w2 = 0x1FF;
        // An enumerator is taken as the named constant it is: the statement's
        // own checks say that it cannot be defined.
        const int status = lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, symclass::kDataEntity,
                                         0x7FF7FBEu & ~(1u << symclass::kEnumerator), request, kLookupNormal).status;
        // A rejection the lookup reported needs no second message.
        if (status != 0) expression_failed_ = true;
        if (status != 0 || !e) return fail(0, 0, nullptr);
        if (!e->object) make_variable_of(*e);
        omp_note_reference(e);
        object = e->object;
        if (record_kind(object) == kReferenceNodeKind && static_cast<ReferenceNode*>(object)->var)
            object = static_cast<ReferenceNode*>(object)->var;
        if (record_kind(object) == il::kind::kVar) {
            v = static_cast<il::Var*>(object);
            const il::Spl* name = v->name.spelling;
            const std::string written = written_name(name);
            if ((v->flags3 & (kVar3BareEndBound | kVar3BareIncrement)) && options_.source_dialect == 'F')
                expression_message(1031, start, written.c_str());
            if (v->flags3 & kVar3ActiveDo) {
                if (options_.language_level == '9') return fail(1635, start, written.c_str());
                expression_message(1032, start, written.c_str());
                expression_failed_ = false;
            }
            const Attributes* d = attributes_of(v);
            if (d && (d->size_flags & kSizeForallIndex)) return fail(1642, start, written.c_str());
        }
    }
    result->operand = object;
    result->form = 0;
    const il::Spl* name = v ? v->name.spelling : nullptr;
    const std::string written = written_name(name);
    bool grouped = false;
    designator_mode_ = true;
    bool ok = true;
    if (lexer.op == opc::kLeftParen) {
        grouped = true;
        const Attributes* d = v ? attributes_of(v) : nullptr;
        const bool declared_function = !v || (d && (d->attributes & kAttrFunction));
        bool function = declared_function;
        // A name nothing has declared yet that is not followed by a substring
        // range is taken as a function, as the expression parser takes it.
        if (!function && !(v->shape_flags & kShapeArray) && !(v->flags3 & kVar3ExplicitType) &&
            !(v->flags1 & kVar1Dummy)) {
            const PartShape s = part_shape(false);
            function = s.colons != 1 || s.comma;
        }
        if (function) {
            ok = parse_group(*result, 2, kCallOpen, procedure_reference(object), kArgumentMode, 0);
            if (ok && result->op == kSubstringOpen) {
                if (declared_function) {
                    designator_mode_ = false;
                    return fail(1104, lexer.operator_start, nullptr);
                }
                ok = read_substring(*result, false, start, written);
            }
        } else if (v->shape_flags & kShapeArray) {
            const PartShape s = part_shape(true);
            if (s.empty_subscript || s.too_many_colons || s.empty_stride) {
                designator_mode_ = false;
                lexer.skip_to_delimiter(4);
                return fail(1619, start, written.c_str());
            }
            if (s.colons) v->flags3 |= kVar3SectionUse;
            ok = parse_group(*result, 1, kSubscriptOpen, v, kSubscriptMode, 0);
            if (ok && result->op == kSubstringOpen) ok = read_substring(*result, false, start, written);
        } else {
            ok = read_substring(*result, true, start, written);
        }
    }
    designator_mode_ = false;
    if (!ok || expression_failed_) return fail(0, 0, nullptr);
    if (!grouped) place_operator(*result);
    if (lexer.op == opc::kPercent) {
        if (result->form == 4 || result->form == 2 || !v || v->type != 18) {
            period_fault_message(1400, start);
            return fail(0, 0, nullptr);
        }
        if (private_components_message(*v)) return fail(0, 0, nullptr);
        Dex* base = make_expression_node(nullptr);
        *base = *result;
        base->next = nullptr;
        base->op = kSelect;
        Dex* component = nullptr;
        read_designator_part(&component, definition_of(*v));
        if (!component) return fail(0, 0, nullptr);
        result->op = component->op;
        component->op = opc::kEnd;
        base->next = component;
        result->form = 7;
        result->operand = base;
    } else {
        result->op = lexer.op;
    }
    lexer.sw = saved;
    if (!ends_designator(result->op)) {
        expression_message(1104, lexer.operator_start >= 0 ? lexer.operator_start : lexer.token_start, nullptr);
        return nullptr;
    }
    if (out) *out = result;
    return result;
}

// From the current "(": the part's shape, read quietly (the lexer is put back).
Fe1Unit::PartShape Fe1Unit::part_shape(bool subscripts) {
    (void)subscripts;
    PartShape s;
    const Checkpoint cp = save(lexer);
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    int depth = 1, colons = 0, subscript = 0;
    bool content = false, segment = false;
    auto finish = [&] {
        if (colons == 0 && !content) s.empty_subscript = true;
        if (colons > 2) s.too_many_colons = true;
        if (colons == 2 && !segment) s.empty_stride = true;
        if (subscript == 0) s.colons = colons;
        colons = 0;
        content = segment = false;
        ++subscript;
    };
    while (depth > 0) {
        lexer.next_token();
        if (lexer.token_class != tok::kNone) content = segment = true;
        const std::uint8_t c = lexer.op;
        if (c == opc::kEnd) break;
        if (depth > 1) {
            if (c == opc::kLeftParen || c == opc::kArrayOpen) ++depth;
            else if (c == opc::kRightParen || c == opc::kArrayClose) --depth;
            continue;
        }
        if (c == opc::kLeftParen || c == opc::kArrayOpen) {
            ++depth;
            content = segment = true;
        } else if (c == opc::kRightParen) {
            if (colons && (subscript > 0)) s.colon_then_more = true;
            finish();
            s.closed = true;
            depth = 0;
        } else if (c == opc::kComma) {
            s.comma = true;
            if (colons) s.colon_then_more = true;
            finish();
        } else if (c == opc::kColon) {
            if (colons) s.colon_then_more = true;
            ++colons;
            segment = false;
        } else {
            content = segment = true;
        }
    }
    lexer.suppress = quiet;
    restore(lexer, cp);
    return s;
}

// A substring range "(start:end)" of the node's designator at the current
// "(": start and end may be empty. For a scalar a subscript-like form is
// 1619 with the name; any other fault 1104.
bool Fe1Unit::read_substring(Dex& node, bool scalar, int start, const std::string& name) {
    const PartShape s = part_shape(false);
    if (s.colons != 1 || s.comma) {
        const bool like_subscripts = scalar && (s.comma || s.colons > 1);
        lexer.skip_to_delimiter(4);
        expression_message(like_subscripts ? 1619 : 1104, like_subscripts ? start : lexer.operator_start,
                           like_subscripts ? name.c_str() : nullptr);
        return false;
    }
    if (node.form == 0) return parse_group(node, 4, kSubstringOpen, node.operand, kParenthesisedMode, 0);
    // After a subscript list: the range follows the subscripted node.
    Dex* range = make_expression_node(nullptr);
    place_operand(*range);
    token_pending_ = false;
    if (!parse_group(*range, 4, kSubstringOpen, nullptr, kParenthesisedMode, 0)) return false;
    Dex* inner = make_expression_node(nullptr);
    *inner = node;
    inner->next = range;
    node.form = 4;
    node.operand = inner;
    node.op = range->op;
    return true;
}

}  // namespace rzq::scan
