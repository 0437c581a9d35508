// The deferred FUNCTION prefix: once the USE statements are associated the
// header's prefix words and type selector are read again and the function
// result is typed.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/scan/decl_standins.h"
#include "front/scan/declaration_handlers.h"
#include "front/scan/fe1.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

// Prefix words in the order they are tried; type words carry their code.
struct PrefixWord {
    const char* text;
    std::uint8_t type_code;   // 0 for RECURSIVE, PURE, ELEMENTAL, FUNCTION
};
constexpr PrefixWord kPrefixWords[] = {
    {"RECURSIVE", 0},  {"PURE", 0},  {"ELEMENTAL", 0}, {"FUNCTION", 0},
    {"DOUBLEPRECISIONCOMPLEX", 10}, {"DOUBLEPRECISION", 5}, {"DOUBLEINTEGER", 9}, {"DOUBLECOMPLEX", 11},
    {"CHARACTER", 6},  {"UINTEGER", 16}, {"INTEGER", 1}, {"COMPLEX", 3}, {"LOGICAL", 4},
    {"DOUBLE", 8},     {"CLASS", 13}, {"REAL", 2}, {"TYPE", 13}, {"BYTE", 14},
};

}  // namespace

// The header's statement text from its lines.
void Fe1Unit::reassemble_function_header(AssembledStatement& out) {
    out.text.clear();
    out.pieces.clear();
    for (const LineRecord* r = deferred_header; r; r = r->next) {
        if (r->flags & (kRecFileMarker | kRecSkipped)) continue;
        if (r->kind != kLineInitial && r->kind != kLineContinuation) continue;
        if (r->code != code::kFunction || (r != deferred_header && r->kind == kLineInitial)) break;
        const int first = static_cast<int>(out.text.size());
        const int start = r->start_column < 0 ? 0 : r->start_column;
        const int available = r->text_length - start;
        int n = r->part_length;
        if (n > available) n = available > 0 ? available : 0;
        out.text.append(r->text() + start, static_cast<std::size_t>(n));
        if (r->flags & kRecClosedAtLimit) out.text.push_back(' ');
        out.pieces.push_back({r, first, static_cast<int>(out.text.size())});
    }
}

// The KIND value of a CHARACTER prefix: only 1 is accepted (else 1326).
int Fe1Unit::parse_prefix_kind_selector() {
    const LexerMark at = mark_lexer();
    peek_token();
    const int first = lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start;
    restore_lexer(at);
    Dex* value = parse_expression(nullptr);
    if (!value) return 1;
    std::int64_t kind = 0;
    if (!level_without_operand_ && constant_chain_value(value, &kind) && kind == 1 &&
        (lexer.op == opc::kRightParen || lexer.op == opc::kComma))
        return 0;
    expression_message(1326, first, nullptr);
    return 1;
}

// TYPE(name) or CLASS(name) of a prefix: the type set as the pending type;
// 1 when it is not.
int Fe1Unit::parse_prefix_type_name(ScopeEntry** host_entry, int form) {
    *host_entry = nullptr;
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return 1;
    }
    const std::string written(lexer.written, lexer.length);
    const int at = lexer.token_start;
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupHostDeclaration, scopes.scope, symclass::kDerivedType, 0, {},
                      kLookupQuiet).status != 0 || !e) {
        if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDerivedType, 0, {}, kLookupNormal)
                    .status != 0 || !e)
            return 1;
    }
    const bool had_object = e->object != nullptr;
    TypeNameBinding* b = nullptr;
    switch (record_kind(e->object)) {
    case kTypeNameBindingKind:
        b = static_cast<TypeNameBinding*>(e->object);
        if (form == 1 && (b->state & kBindingComplete) && !(b->definition->type_flags & 0x40000)) {
            expression_message(1299, at, written.c_str());
            return 1;
        }
        break;
    default:
        if (!(e->flags & kEntryHostDeclaration)) {
            // Another entity of the name: no type.
            expression_message(1498, at, written.c_str());
            return 1;
        }
        // A host entity of the name that is no type: the unit may define
        // the type itself, hiding it.
        e->object = nullptr;
        e->flags &= static_cast<std::uint16_t>(~(kEntryHostReference | kEntryHostDeclaration));
        e->list = nullptr;
        [[fallthrough]];
    case 0:
        b = make_type_binding(*e);
        // 1498 at the unit's end unless the unit defines the type.
        b->state |= kBindingForwardComponent;
        if (form == 1) {
            b->state |= kBindingClassUse;
            b->first_class_use = current_->node;
        }
        break;
    }
    if (had_object && (e->flags & kEntryHostDeclaration)) *host_entry = e;
    scopes.pending_derived = b->definition;
    scopes.pending_type = b->type;
    return 0;
}

void Fe1Unit::parse_deferred_function_prefix() {
    StatementNode* node = nullptr;
    for (std::size_t i = 0; i < nodes.size() && !node; ++i)
        if (nodes[i].initial == deferred_header) node = &nodes[i];
    if (!node || !scopes.scope) return;
    AssembledStatement header;
    header.node = node;
    // Names of the prefix are read before the unit's IMPLICIT statements.
    struct PrefixScope {
        bool& flag;
        explicit PrefixScope(bool& f) : flag(f) { flag = true; }
        ~PrefixScope() { flag = false; }
    } prefix_scope(in_function_prefix_);
    reassemble_function_header(header);
    start_lexer(header);
    std::uint8_t type_code = 0;
    scopes.state.type_keyword = 0;
    scopes.state.declaration_state = 2;
    scopes.pending_type = nullptr;
    scopes.pending_derived = nullptr;
    ScopeEntry* host_entry = nullptr;
    auto done = [this] {
        scopes.pending_derived = nullptr;
        scopes.pending_type = nullptr;
        lexer.sw.no_complex = false;
    };
    // The operators of the text ahead, in order; the lexer stays after them
    // when they match.
    auto operators_follow = [this](std::initializer_list<std::uint8_t> ops) {
        const LexerMark m = mark_lexer();
        for (const std::uint8_t op : ops) {
            peek_token();
            if (lexer.token_class != tok::kNone || (lexer.op != op && !(op == opc::kRightParen &&
                                                                        lexer.op == opc::kComma))) {
                restore_lexer(m);
                return false;
            }
        }
        return true;
    };
    // "(5, 1)" is a selector, not a complex constant.
    lexer.sw.no_complex = true;
    LexerMark type_at = mark_lexer();
    for (;;) {
        const LexerMark at = mark_lexer();
        peek_token();
        if (lexer.token_class != tok::kName) driver::report_fatal_error(101, 1999);
        lexer.fold_token_case();
        const PrefixWord* word = nullptr;
        for (const PrefixWord& w : kPrefixWords) {
            const std::size_t n = std::strlen(w.text);
            if (w.type_code && type_code) continue;
            if (lexer.length >= n && std::strncmp(lexer.token, w.text, n) == 0) {
                word = &w;
                break;
            }
        }
        if (!word) driver::report_fatal_error(101, 1999);
        restore_lexer(at);
        const int length = static_cast<int>(std::strlen(word->text));
        if (std::strncmp(word->text, "DOUBLE", 6) == 0 && length > 6) {
            lexer.read_keyword_text(6);
            lexer.read_keyword_text(length - 6 > 9 ? 9 : length - 6);
            if (length > 15) lexer.read_keyword_text(length - 15);
        } else {
            lexer.read_keyword_text(length);
        }
        if (!word->type_code) {
            if (std::strcmp(word->text, "FUNCTION") == 0) break;
            continue;
        }
        type_code = word->type_code;
        type_at = at;
        scopes.state.type_keyword = type_code;
        const LexerMark after = mark_lexer();
        peek_token();
        const bool open = lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen;
        const bool star = lexer.token_class == tok::kNone && lexer.op == opc::kStar;
        if (!open && !star) {
            restore_lexer(after);
            continue;
        }
        if (open && type_code == 13) {
            if (parse_prefix_type_name(&host_entry, std::strcmp(word->text, "CLASS") == 0 ? 1 : 2) != 0)
                return done();
            if (lexer.op != opc::kRightParen) {
                expression_message(1118, lexer.operator_start, nullptr);
                return done();
            }
            continue;
        }
        if (star && type_code == 13) return done();
        if (star && type_code == 6 && operators_follow({opc::kLeftParen, opc::kStar, opc::kRightParen})) {
            scopes.state.declaration_state = 7;   // an assumed length
            continue;
        }
        if (star) {
            // "*" and an integer constant: the old-style length or size.
            const LexerMark m = mark_lexer();
            lexer.sw.integer_only = true;
            peek_token();
            lexer.sw.integer_only = false;
            if (lexer.token_class == tok::kInteger) {
                scopes.state.declaration_state = 5;
                prefix_selector_value_ = static_cast<std::int32_t>(std::strtol(std::string(lexer.token, lexer.length).c_str(), nullptr, 10));
                continue;
            }
            if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
                // "*(" and a length: the selector is read inside the parentheses.
                parse_kind_selector();
                if (scopes.state.declaration_state == 3) return done();
                if (lexer.op != opc::kRightParen) {
                    expression_message(1118, lexer.operator_start, nullptr);
                    return done();
                }
                continue;
            }
            restore_lexer(m);
            parse_kind_selector();
            if (scopes.state.declaration_state == 3) return done();
            continue;
        }
        if (type_code == 6) {
            // Up to two items: LEN= or KIND= values, or a length then a kind by position.
            bool len_seen = false, kind_seen = false, keyword_seen = false;
            for (int item = 0;; ++item) {
                const LexerMark before = mark_lexer();
                peek_token();
                int keyword = 0;   // 1 LEN, 2 KIND
                if (lexer.token_class == tok::kName && lexer.op == opc::kAssign) {
                    lexer.fold_token_case();
                    if (lexer.length == 3 && std::memcmp(lexer.token, "LEN", 3) == 0) keyword = 1;
                    else if (lexer.length == 4 && std::memcmp(lexer.token, "KIND", 4) == 0) keyword = 2;
                }
                const int keyword_at = lexer.token_start;
                if (keyword) {
                    if ((keyword == 1 && len_seen) || (keyword == 2 && kind_seen)) {
                        expression_message(1326, keyword_at, nullptr);
                        return done();
                    }
                    keyword_seen = true;
                } else {
                    restore_lexer(before);
                    if (item == 1 && keyword_seen) {
                        peek_token();
                        expression_message(1326, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start,
                                           nullptr);
                        return done();
                    }
                    keyword = item == 0 ? 1 : 2;
                }
                if (keyword == 1 && operators_follow({opc::kStar, opc::kRightParen})) {
                    len_seen = true;
                    scopes.state.declaration_state = 7;
                } else if (keyword == 1) {
                    len_seen = true;
                    parse_kind_selector();
                    if (scopes.state.declaration_state == 3) return done();
                } else {
                    kind_seen = true;
                    if (parse_prefix_kind_selector() != 0) return done();
                }
                if (lexer.op == opc::kRightParen) break;
                if (item == 1 || lexer.op != opc::kComma) {
                    expression_message(1326, lexer.operator_start, nullptr);
                    return done();
                }
            }
            continue;
        }
        // (KIND=value) or (value) of the other type words.
        const LexerMark before = mark_lexer();
        peek_token();
        if (!(lexer.token_class == tok::kName && lexer.op == opc::kAssign)) restore_lexer(before);
        parse_kind_selector();
        if (scopes.state.declaration_state == 3) return done();
        // The header's first reading skipped the selector to its ")".
        if (lexer.op != opc::kRightParen) {
            expression_message(1326, lexer.operator_start, nullptr);
            return done();
        }
        // A COMPLEX kind names one part; the type record takes the size of both.
        if (type_code == 3 && scopes.state.declaration_state == 5 && prefix_selector_value_ <= 0x3fffffff)
            prefix_selector_value_ *= 2;
    }
    const bool prefix_expression = scopes.state.declaration_state == 6;
    // The function name, and a length after it.
    lexer.next_token();
    if (lexer.token_class == tok::kName && lexer.op == opc::kStar && type_code != 13) {
        // The length after the name, in the forms the prefix takes.
        const LexerMark m = mark_lexer();
        lexer.sw.integer_only = true;
        peek_token();
        lexer.sw.integer_only = false;
        if (lexer.token_class == tok::kInteger) {
            scopes.state.declaration_state = 5;
            prefix_selector_value_ = static_cast<std::int32_t>(std::strtol(std::string(lexer.token, lexer.length).c_str(), nullptr, 10));
        } else {
            const bool open = lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen;
            restore_lexer(m);
            if (type_code == 6 && operators_follow({opc::kLeftParen, opc::kStar, opc::kRightParen})) {
                scopes.state.declaration_state = 7;
            } else if (open) {
                // "*(" and a length: read inside the parentheses.
                peek_token();
                parse_kind_selector();
                if (scopes.state.declaration_state == 3) return done();
                if (lexer.op != opc::kRightParen) {
                    expression_message(1118, lexer.operator_start, nullptr);
                    return done();
                }
            } else {
                parse_kind_selector();
                if (scopes.state.declaration_state == 3) return done();
            }
        }
    }
    // An untyped header keeps the type its result has.
    if (!type_code) return done();
    // A selector that is an expression is read again from the type keyword.
    if (scopes.state.declaration_state == 6) {
        if (!prefix_expression) return done();
        restore_lexer(type_at);
    }
    const int made = type_code != 13 ? declaration_handlers().prefix_type(*this) : 0;
    if (made == 1) return done();
    il::Var* result = scopes.scope->result;
    if (!result) return done();
    make_symbol_entry(scopes, &result, result->name.spelling, false);
    result->flags3 |= kVar3ExplicitType;
    if (made == 2) {
        // A length of the dummies: computed at each entry, as for a declared one.
        note_nonconstant_size(permanent_, *scopes.info, *result, kSizeNoteLength, false, node);
        attributes_of(result)->size_flags |= kSizeLengthFromImplicit;
        result->flags2 |= kVar2LengthNotConstant;
    }
    // A type known through the host: a local definition re-points the result.
    if (host_entry) {
        auto* link = permanent_.make<Der>(kDerKind);
        link->object = result;
        link->next = static_cast<Der*>(host_entry->list);
        host_entry->list = link;
    }
    done();
}

}  // namespace rzq::scan
