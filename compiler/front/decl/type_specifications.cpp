// Type keywords with their kind and length selectors, the type records they
// make, and type specifications inside statements.
#include <cctype>
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/literals.h"
#include "front/decl/service_helpers.h"
#include "front/scan/lexer_literals.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

bool developer_flag(char letter) {
    if (!driver::g_context) return false;
    const char* at = std::strchr(driver::kFfeLetters, letter);
    return at && driver::ctx().ffe_switches[at - driver::kFfeLetters] != 0;
}

bool integer_code(int type) { return type >= front::kInteger1 && type <= front::kInteger8; }

// The selector's constant converted to the address-sized type; null when
// it is no integer constant or does not convert.
il::Cnt* address_sized(scan::Fe1Unit& u, const void* value) {
    if (scan::record_kind(value) != il::kind::kCnt) return nullptr;
    const auto* c = static_cast<const il::Cnt*>(value);
    if (!integer_code(c->type)) return nullptr;
    if (c->type == address_type(u)) return const_cast<il::Cnt*>(c);
    return convert_integer(c, address_type(u));
}

std::int32_t low_word(const void* c) {
    std::int64_t v = 0;
    integer_constant_value(c, &v);
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(v) & 0xffffffffu);
}

bool high_word_zero(const void* c) {
    std::int64_t v = 0;
    integer_constant_value(c, &v);
    return (static_cast<std::uint64_t>(v) >> 32) == 0;
}

// The '*' form's literal: its type code and value (0 when not an integer).
int star_literal(scan::Fe1Unit& u, scan::LiteralValue& value) {
    const scan::LexerSwitches saved = u.lexer.sw;
    u.lexer.sw.integer_only = true;
    u.lexer.sw.signs_are_operators = true;
    u.lexer.next_token();
    u.lexer.sw = saved;
    if (u.lexer.token_class != tok::kInteger && !(u.lexer.token_class >= tok::kIntegerKind &&
                                                  u.lexer.token_class < tok::kIntegerKind + 4))
        return 0;
    scan::LiteralContext context;
    context.kind_selector = true;
    const int type = scan::evaluate_literal_constant(u.lexer, u.options(), context, value);
    return integer_code(type) ? type : 0;
}

}  // namespace

void parse_type_selector(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    const std::uint8_t code = lx.op;
    const scan::TokenPlace at = peek_place(u);
    auto fail = [&] {
        w.selector_state = kSelectorError;
        report(u, 1326, at);
    };
    const bool character = w.type_class == keyword::kCharacter;
    if (code == opc::kStar) {
        scan::LiteralValue value;
        const int type = star_literal(u, value);
        if (!character) {
            if (type == front::kInteger4 || (type == front::kInteger8 && (static_cast<std::uint64_t>(value.integer) >> 32) == 0)) {
                w.selector_value = static_cast<std::int32_t>(value.integer);
                w.selector_constant = nullptr;
                w.selector_state = kSelectorStar;
                return;
            }
            return fail();
        }
        if (type == 0 || (type == front::kInteger8 && (static_cast<std::uint64_t>(value.integer) >> 32) != 0))
            return fail();
        il::Cnt* c = make_integer_constant(type, value.integer);
        il::Cnt* length = c ? address_sized(u, c) : nullptr;
        if (!length) return fail();
        w.selector_constant = length;
        w.selector_value = low_word(length);
        w.selector_state = kSelectorStar;
        return;
    }
    if (!character) {
        scan::Dex* last = nullptr;
        scan::Dex* e = u.parse_expression(&last);
        void* result = nullptr;
        if (!e || empty_expression(e, last) || evaluate_constant(e, &result, statement_position(u)) != 0)
            return fail();
        il::Cnt* c = address_sized(u, result);
        if (!c) return fail();
        if (w.type_class == keyword::kComplex && code == opc::kAssign) {
            il::Cnt* doubled = nullptr;
            if (fold_integers(&doubled, c, address_constant(u, 2), front::kOpMultiply) != 0) return fail();
            c = doubled;
            if (!high_word_zero(c) && !w.system_module) return fail();
        }
        w.selector_value = low_word(c);
        w.selector_state = kSelectorConstant;
        w.selector_constant = c;
        if (lx.op == opc::kRightParen) return;
        lx.skip_to_delimiter(4);
        return fail();
    }
    // CHARACTER: "*" for an assumed length, else the length expression.
    const Checkpoint cp = save(lx);
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kStar) {
        lx.next_token();
        if (lx.token_class == tok::kNone && (lx.op == opc::kRightParen || lx.op == opc::kComma)) {
            w.selector_state = kSelectorAssumed;
            w.selector_constant = nullptr;
            return;
        }
        lx.skip_to_delimiter(4);
        return fail();
    }
    restore(lx, cp);
    const bool specification = !u.scopes.state.open_derived_type;
    const bool saved_mode = w.specification_expression;
    if (specification) w.specification_expression = true;
    scan::Dex* last = nullptr;
    scan::Dex* e = u.parse_expression(&last);
    w.specification_expression = saved_mode;
    if (!e || empty_expression(e, last)) return fail();
    void* result = nullptr;
    if ((specification && uses_variable(e)) || evaluate_constant(e, &result, nullptr) != 0) {
        if (!specification && uses_variable(e)) return fail();
        w.selector_state = kSelectorExpression;
        w.selector_constant = e;
        last->op = opc::kEnd;
    } else {
        evaluate_constant(e, &result, statement_position(u));
        il::Cnt* c = address_sized(u, result);
        std::int64_t v = 0;
        if (!c || (integer_constant_value(c, &v) && v > INT32_MAX)) return fail();
        w.selector_value = low_word(c);
        w.selector_state = kSelectorConstant;
        w.selector_constant = c;
    }
    if (lx.op == opc::kComma || lx.op == opc::kRightParen) return;
    lx.skip_to_delimiter(4);
    fail();
}

int make_declared_type(scan::Fe1Unit& u, il::Ted** slot, bool fresh, const scan::LineRecord* line, int column) {
    WorkArea& w = work_area(u);
    const driver::OptionBlock& o = u.options();
    const std::uint8_t state = w.selector_state;
    const bool given = state == kSelectorStar || state == kSelectorConstant;
    const std::int32_t k = w.selector_value;
    const bool managed = o.managed_target != 0;
    const bool unsigned8 = developer_flag('8');
    auto message = [&](int number) { u.report_at(number, line, column); };
    auto refuse = [&] {
        message(1326);
        return 1;
    };
    int code = 0;
    switch (w.type_class) {
    case keyword::kInteger:
        if (state == kSelectorNone) code = o.default_integer_mapping == 1 ? 4 : o.default_integer_mapping == 2 ? 2 : 3;
        else if (given && (k == 1 || k == 2)) code = k;
        else if (given && k == 4) code = o.integer4_to_integer8 == 1 ? 4 : 3;
        else if (given && k == 8 && o.integer8_mapping != 2) code = o.integer8_mapping == 1 ? 3 : 4;
        else if (given && k == -1 && w.system_module) code = 254;
        else return refuse();
        if (code != 254 && developer_flag('u')) code = code == 1 ? 5 : code == 2 ? 6 : 7;
        break;
    case keyword::kReal:
        if (state == kSelectorNone) code = o.default_real_to_r8 ? 10 : 9;
        else if (given && k == 4) code = o.real4_to_real8 ? 10 : 9;
        else if (given && k == 8) code = o.real8_to_real16 ? 11 : 10;
        else if (given && k == 16 && o.real16_mapping != 2) {
            code = o.real16_mapping == 1 ? 10 : 11;
            if (managed && code == 11) {
                message(4002);
                code = 10;
            }
        } else if (given && k == -1 && w.system_module) code = 253;
        else return refuse();
        break;
    case keyword::kComplex:
        if (state == kSelectorNone) code = o.default_real_to_r8 ? 13 : 12;
        else if (given && k == 8) code = o.real4_to_real8 ? 13 : 12;
        else if (given && k == 16) code = o.real8_to_real16 ? 14 : 13;
        else if (given && k == 32 && o.real16_mapping != 2) {
            code = o.real16_mapping == 1 ? 13 : 14;
            if (managed && code == 14) {
                message(4002);
                code = 13;
            }
        } else return refuse();
        break;
    case keyword::kLogical:
        if (given && k == 1) code = 15;
        else if (given && k == -1 && w.system_module) code = 252;
        else if (state == kSelectorNone || (given && (k == 2 || k == 4 || k == 8))) {
            if (managed) {
                message(1691);
                code = 15;
            } else if (state == kSelectorNone) code = o.default_logical_to_l8 ? 26 : 16;
            else if (k == 2) code = o.logical2_mapping == 1 ? 15 : o.logical2_mapping == 2 ? 16 : 25;
            else if (k == 4) code = o.logical4_to_logical8 == 1 ? 26 : 16;
            else code = 26;
        } else return refuse();
        break;
    case keyword::kDoublePrecision: case keyword::kDouble:
        if (state != kSelectorNone) return refuse();
        code = o.double_to_real16 ? 11 : 10;
        if (w.type_class == keyword::kDouble) message(1040);
        break;
    case keyword::kDoubleInteger:
        if (state != kSelectorNone) return refuse();
        code = o.default_integer_mapping == 1 ? 4 : 3;
        message(1040);
        break;
    case keyword::kDoublePrecisionComplex: case keyword::kDoubleComplex:
        if (state != kSelectorNone) return refuse();
        code = o.double_to_real16 ? 14 : 13;
        if (w.type_class == keyword::kDoublePrecisionComplex) message(1040);
        break;
    case keyword::kByte:
        if (state != kSelectorNone) return refuse();
        code = o.byte_to_logical1 ? 15 : 1;
        break;
    case keyword::kVoid:
        if (!w.system_module) return refuse();
        code = 255;
        break;
    case keyword::kUinteger:
        if (state == kSelectorNone) code = o.default_integer_mapping == 2 ? 6 : o.default_integer_mapping == 1 && unsigned8 ? 8 : 7;
        else if (given && (k == 1 || k == 2)) code = k + 4;
        else if (given && k == 4) code = o.integer4_to_integer8 == 1 && unsigned8 ? 8 : 7;
        else if (given && k == 8 && unsigned8 && o.integer8_mapping != 2) code = o.integer8_mapping == 1 ? 7 : 8;
        else return refuse();
        break;
    case keyword::kCharacter: {
        if (state == kSelectorNone) {
            w.selector_constant = address_constant(u, 1);
        } else if (given && k < 0) {
            message(1315);
            w.selector_constant = address_constant(u, 0);
            w.selector_value = 0;
        }
        il::Ted* t = nullptr;
        if (state == kSelectorExpression && fresh) {
            t = declaration_area(u).make<il::Ted>(il::kind::kTed);
            t->type = 17;
            t->alignment = 1;
        } else {
            const bool constant = state == kSelectorNone || given;
            t = scan::make_type_record(u.types, declaration_area(u), 17, constant ? w.selector_constant : nullptr);
        }
        if (state == kSelectorExpression) t->size = static_cast<il::Record*>(const_cast<void*>(w.selector_constant));
        if (state == kSelectorAssumed) t->flags |= scan::kTypeCopyPerEntity;
        *slot = t;
        w.resolved_type = 17;
        return 0;
    }
    default:
        return 0;
    }
    *slot = code >= 252 ? scan::make_type_record(u.types, declaration_area(u), code, nullptr) : u.types.get(code);
    w.resolved_type = static_cast<std::uint8_t>(code);
    return 0;
}

int check_character_kind_selector(scan::Fe1Unit& u) {
    const scan::TokenPlace at = peek_place(u);
    scan::Dex* last = nullptr;
    scan::Dex* e = u.parse_expression(&last);
    void* result = nullptr;
    std::int64_t v = 0;
    if (e && !empty_expression(e, last) && evaluate_constant(e, &result, statement_position(u)) == 0 &&
        integer_constant_value(result, &v) && v == 1 &&
        (u.lexer.op == opc::kRightParen || u.lexer.op == opc::kComma))
        return 0;
    report(u, 1326, at);
    return 1;
}

namespace {

// "(name)" after TYPE.
void* derived_type_specifier(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.next_token();
    if (lx.token_class != tok::kName) {
        report(u, 1110, current_place(u));
        lx.next_token();
        return nullptr;
    }
    scan::ScopeEntry* e = nullptr;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupHostReference, u.scopes.scope, scan::symclass::kDerivedType, 0,
                            {}, scan::kLookupNormal).status != 0 || !e) {
        lx.next_token();
        return nullptr;
    }
    scan::DerivedTypeDef* definition = nullptr;
    if (scan::record_kind(e->object) == scan::kTypeNameBindingKind) {
        definition = static_cast<scan::TypeNameBinding*>(e->object)->definition;
    } else if (!e->object) {
        il::Spl* name = scan::make_name_from_token(lx, declaration_area(u), u.options().a_U != 0);
        scan::TypeNameBinding* forward = make_forward_type_definition(u, name);
        e->object = forward;
        e->symbol_class = scan::symclass::kDerivedType;
        report(u, 1173, current_place(u), name);
        lx.next_token();
        return forward->definition;
    }
    if (lx.op == opc::kRightParen) {
        lx.next_token();
        if (lx.token_class != tok::kNone) report(u, 1121, current_place(u));
        return definition;
    }
    report(u, 1034, delimiter_place(u));
    lx.next_token();
    return definition;
}

}  // namespace

namespace detail {

// The CHARACTER selector list after "(": LEN= and KIND= items or positional
// ones; 1 after a message.
int character_selector_list(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    bool len_given = false, len_keyword = false, kind_given = false;
    for (int item = 1; item <= 2; ++item) {
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (u.options().a_U == 1) lx.fold_token_case();
        if (token_is(lx, "LEN", opc::kAssign)) {
            if (len_given) return report(u, 1326, current_place(u)), 1;
            len_given = len_keyword = true;
            parse_type_selector(u);
            if (w.selector_state == kSelectorError) return 1;
        } else if (token_is(lx, "KIND", opc::kAssign)) {
            if (kind_given) return report(u, 1326, current_place(u)), 1;
            kind_given = true;
            if (check_character_kind_selector(u)) return 1;
        } else if (item == 2) {
            if (kind_given || len_keyword) return report(u, 1326, current_place(u)), 1;
            restore(lx, cp);
            kind_given = true;
            if (check_character_kind_selector(u)) return 1;
        } else {
            restore(lx, cp);
            len_given = true;
            lx.op = opc::kLeftParen;
            parse_type_selector(u);
            if (w.selector_state == kSelectorError) return 1;
        }
        if (item == 2 && lx.op != opc::kRightParen) return report(u, 1326, delimiter_place(u)), 1;
        if (lx.op == opc::kRightParen) break;
    }
    // KIND= alone: the length is 1, given by the selector.
    if (!len_given) {
        w.selector_state = kSelectorConstant;
        w.selector_value = 1;
        w.selector_constant = address_constant(u, 1);
    }
    return 0;
}

}  // namespace detail

void* parse_type_specification(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    scan::Lexer& lx = u.lexer;
    const scan::TokenPlace at = peek_place(u);
    {
        const Checkpoint cp = save(lx);
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        const bool name = lx.token_class == tok::kName;
        lx.suppress = quiet;
        restore(lx, cp);
        if (!name) return report(u, 1326, at), nullptr;
    }
    const std::string text = letters_ahead(u);
    const TypeKeyword* found = nullptr;
    for (const TypeKeyword& k : kTypeKeywords) {
        if (k.implicit_only) continue;
        if (k.type_class == keyword::kDoublePrecisionComplex && u.options().language_level != '6') continue;
        if (text.compare(0, std::strlen(k.text), k.text) == 0) {
            found = &k;
            break;
        }
    }
    if (!found || (w.enum_statement && found->type_class != keyword::kInteger &&
                   found->type_class != keyword::kUinteger))
        return report(u, 1326, at), nullptr;
    if ((found->type_class == keyword::kDoubleComplex || found->type_class == keyword::kByte) &&
        u.options().f95_standard_level == 4)
        report(u, 3118, at);
    for (int n : found->words)
        if (n) lx.read_keyword_text(n);
    lx.next_token();
    w.type_class = found->type_class;
    w.selector_state = kSelectorNone;
    w.selector_value = 0;
    w.selector_constant = nullptr;
    if (lx.token_class != tok::kNone || (lx.op != opc::kStar && lx.op != opc::kLeftParen)) return nullptr;
    const bool character = w.type_class == keyword::kCharacter;
    if (lx.op == opc::kStar) {
        if (w.enum_statement) return nullptr;
        if (!character && u.options().f95_standard_level == 4) report(u, 3101, current_place(u));
        if (character && u.options().f95_obsolescent_check) report(u, 3910, current_place(u));
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (!(lx.token_class == tok::kNone && lx.op == opc::kLeftParen)) {
            restore(lx, cp);
            lx.op = opc::kStar;
        }
    }
    if (lx.op == opc::kLeftParen) {
        if (w.type_class == keyword::kType) return derived_type_specifier(u);
        if (character) {
            if (character_selector_list(u)) return nullptr;
            il::Ted* t = nullptr;
            if (make_declared_type(u, &t, false, at.line, at.column)) return nullptr;
            return t;
        }
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (u.options().a_U == 1) lx.fold_token_case();
        if (!token_is(lx, "KIND", opc::kAssign)) {
            restore(lx, cp);
            lx.op = opc::kAssign;
        }
    } else if (w.type_class == keyword::kType) {
        driver::report_fatal_error(101, 1999);
    }
    parse_type_selector(u);
    if (w.selector_state == kSelectorError) return nullptr;
    il::Ted* t = nullptr;
    if (make_declared_type(u, &t, false, at.line, at.column)) return nullptr;
    return t;
}

scan::TypeNameBinding* make_forward_type_definition(scan::Fe1Unit& u, il::Spl* name) {
    WorkArea& w = work_area(u);
    scan::RecordArena& area = declaration_area(u);
    auto* d = area.make<scan::DerivedTypeDef>(scan::kDerivedTypeKind);
    d->type = scan::make_type_record(u.types, area, 18, d);
    d->name = d->full_name = d->name_copy = name;
    d->level = u.scopes.scope ? u.scopes.scope->nesting_level : 1;
    d->owner = u.scopes.scope;
    scan::FrameFields& f = u.scopes.state;
    if (f.derived_type_tail) static_cast<scan::DerivedTypeDef*>(f.derived_type_tail)->next = d;
    f.derived_type_tail = d;
    auto* r = area.make<scan::TypeNameBinding>(scan::kTypeNameBindingKind);
    r->type = d->type;
    r->definition = d;
    r->name = name;
    r->source_file = u.current() && u.current()->node ? u.current()->node->position.file : nullptr;
    r->next = w.forward_types;
    w.forward_types = r;
    return r;
}

}  // namespace rzq::decl
