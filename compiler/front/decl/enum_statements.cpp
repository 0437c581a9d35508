// ENUM blocks: the enumeration is a derived-type name that stands for an
// integer kind; its enumerators are named constants of that kind, counting
// up from 0 or from the last value given.
#include <cstdint>
#include <limits>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/const/convert.h"
#include "front/const/literals.h"
#include "front/decl/declaration_services.h"
#include "front/decl/service_helpers.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

bool punctuation(const Lexer& lx, std::uint8_t op) { return lx.token_class == tok::kNone && lx.op == op; }


// The largest value of an integer type code (1-8).
std::int64_t integer_limit(int code) {
    switch (code) {
    case front::kInteger1: return std::numeric_limits<std::int8_t>::max();
    case front::kInteger2: return std::numeric_limits<std::int16_t>::max();
    case front::kInteger4: return std::numeric_limits<std::int32_t>::max();
    case 5: return std::numeric_limits<std::uint8_t>::max();
    case 6: return std::numeric_limits<std::uint16_t>::max();
    case 7: return std::numeric_limits<std::uint32_t>::max();
    default: return std::numeric_limits<std::int64_t>::max();
    }
}

}  // namespace

void Fe1Unit::fe1_enum_statement() {
    lexer.read_keyword_text(4);
    const int keyword = lexer.token_start;
    if (options_.f95_standard_level == 4) expression_message(3620, keyword, nullptr);
    decl::WorkArea& w = decl::work_area(*this);
    il::Ted* type = types.get(default_integer_type(&options_));
    lexer.next_token();
    if (punctuation(lexer, opc::kComma)) {
        w.enum_statement = true;
        void* spec = decl::parse_type_specification(*this);
        w.enum_statement = false;
        if (spec) {
            type = static_cast<il::Ted*>(spec);
            lexer.next_token();
        }
    } else if (punctuation(lexer, opc::kLeftParen)) {
        const LexerMark kind = mark_lexer();
        lexer.next_token();
        if (options_.a_U == 1) lexer.fold_token_case();
        const bool keyword_form = decl::detail::token_is(lexer, "KIND", opc::kAssign);
        if (!keyword_form) {
            restore_lexer(kind);
            lexer.op = opc::kAssign;
        }
        w.type_class = decl::keyword::kInteger;
        w.selector_state = decl::kSelectorNone;
        w.selector_value = 0;
        w.selector_constant = nullptr;
        decl::parse_type_selector(*this);
        if (w.selector_state == decl::kSelectorError) return;
        il::Ted* t = nullptr;
        const TokenPlace at = decl::detail::current_place(*this);
        if (!decl::make_declared_type(*this, &t, false, at.line, at.column) && t) type = t;
        lexer.next_token();
    }
    if (punctuation(lexer, opc::kDoubleColon)) lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return;
    }
    if (!type || type->type < 1 || type->type > 8) driver::report_fatal_error(101, 1999);
    const std::string written(lexer.written, lexer.length);
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDerivedType, 0, {}, kLookupNormal).status !=
            0 ||
        !e)
        return;
    TypeNameBinding* found = nullptr;
    TypeNameBinding* b = binding_to_define(*e, &found);
    if (!b) return;
    if (found && ((found->state & kBindingComplete) || (found->definition->type_flags & kTypeFlagComplete))) {
        expression_message(1730, lexer.token_start, written.c_str());
        return;
    }
    // The enumeration is the integer type itself.
    DerivedTypeDef* t = b->definition;
    t->type = b->type = type;
    t->type_flags |= kEnumerationFlags | kTypeFlagDefinedHere;
    t->level = scopes.scope ? scopes.scope->nesting_level : 0;
    t->owner = static_cast<const il::Pud*>(scopes.check.top_unit);
    b->position = current_->node;
    note_use(t, kOccurrenceDeclaration, front::xref_usage::kTypeName);
    open_enum_ = b;
    enum_values_ = 0;
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
}

void Fe1Unit::fe1_enumerator_statement() {
    lexer.read_keyword_text(10);
    const int keyword = lexer.token_start;
    TypeNameBinding* b = open_enum_;
    if (!b) {
        expression_message(1130, keyword, "ENUMERATOR");
        return;
    }
    il::Ted* type = b->type;
    const LexerMark list = mark_lexer();
    lexer.next_token();
    const bool double_colon = punctuation(lexer, opc::kDoubleColon);
    if (!double_colon) restore_lexer(list);
    for (;;) {
        lexer.next_token();
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
            return;
        }
        const std::string written(lexer.written, lexer.length);
        const int name_at = lexer.token_start;
        ScopeEntry* e = nullptr;
        if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kEnumerator, 0, {}, kLookupNormal)
                    .status != 0 ||
            !e)
            return;
        if (e->object) {
            expression_message(1723, name_at, written.c_str());
            return;
        }
        il::Var* v = nullptr;
        scopes.pending_type = type;
        make_symbol_entry(scopes, &v, e->name, false);
        e->object = v;
        e->symbol_class = symclass::kEnumerator;
        v->flags3 |= kVar3ExplicitType;
        note_use(v, kOccurrenceDeclaration, front::xref_usage::kNamedConstant);
        const void* value = nullptr;
        if (lexer.op == opc::kAssign) {
            if (!double_colon) expression_message(1283, lexer.operator_start, written.c_str());
            value = enumerator_value(*v, written);
            if (!value) value = make_integer_constant(type->type, 0);
        } else if (enum_values_ == 0) {
            value = make_integer_constant(type->type, 0);
        } else {
            // One more than the last value.
            std::int64_t next = 0;
            if (!integer_constant_value(enum_last_, &next) || next >= integer_limit(type->type)) {
                expression_message(1284, name_at, written.c_str());
                next = 0;
            } else {
                ++next;
            }
            value = make_integer_constant(type->type, next);
        }
        auto* item = permanent_.make<ValueItem>(kValueItemKind);
        item->repeat = make_integer_constant(default_integer_type(&options_), 1);
        item->value = const_cast<void*>(value);
        attributes_of(v)->value = item;
        v->flags2 |= kVar2NamedConstant;
        v->storage_class = il::storage_class::kStatic;
        enum_last_ = value;
        ++enum_values_;
        ++b->definition->member_count;
        if (lexer.op == opc::kComma) continue;
        if (lexer.op != opc::kEnd) expression_message(1116, lexer.operator_start, nullptr);
        return;
    }
}

// The value after "=": a constant of a type that converts to the
// enumeration's kind; null after a message.
const void* Fe1Unit::enumerator_value(il::Var& v, const std::string& written) {
    const LexerMark start = mark_lexer();
    lexer.next_token();
    const bool none = punctuation(lexer, opc::kComma) || punctuation(lexer, opc::kEnd);
    restore_lexer(start);
    if (none) {
        lexer.next_token();
        expression_message(1161, lexer.operator_start, written.c_str());
        return nullptr;
    }
    Dex* last = nullptr;
    Dex* expression = parse_expression(&last);
    if (!expression) return nullptr;
    const std::uint8_t unit_kind = scopes.scope ? scopes.scope->unit_kind : 0;
    if (unit_kind == 3 || unit_kind == 4 || unit_kind == 8 || unit_kind == 9)
        decl::resolve_inquiry_arguments(*this, expression);
    const void* position = decl::detail::statement_position(*this);
    void* result = nullptr;
    if (evaluate_constant(expression, &result, position) != 0) return nullptr;
    const int given = front::type_of(result);
    if (record_kind(result) != il::kind::kCnt || given == front::kCharacter || given == front::kDerived ||
        given == 0) {
        symbol_message(1142, v.name.spelling, false);
        return nullptr;
    }
    if (given == v.type) return result;
    void* converted = front::convert_to_type(result, v.type, 0, position, 0);
    return converted;
}

void Fe1Unit::fe1_end_enum_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    TypeNameBinding* b = open_enum_;
    if (!b) {
        expression_message(1130, keyword, "END ENUM");
        return;
    }
    lexer.read_keyword_text(4);
    const bool joined = blank_missing_after_keyword();
    lexer.next_token();
    DerivedTypeDef* t = b->definition;
    if (lexer.token_class == tok::kName) {
        if (joined) expression_message(3137, lexer.token_start, nullptr);
        const std::string written(lexer.written, lexer.length);
        if (options_.a_U) lexer.fold_token_case();
        if (!t->name || t->name->length != lexer.length ||
            std::string(t->name->text(), t->name->length) != std::string(lexer.token, lexer.length))
            expression_message(1282, lexer.token_start, written.c_str());
        else
            note_use(t, kOccurrenceUse, front::xref_usage::kTypeName);
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    } else if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    }
    open_enum_ = nullptr;
}

}  // namespace rzq::scan
