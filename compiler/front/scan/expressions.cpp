// The expression parser: one expression's tokens become a DEX chain in
// source order, each node one operand and the operator after it. Groups
// (subscripts, argument lists, parentheses, array constructors, implied DO
// lists, component chains) are nodes whose operand is the group's own chain.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/declaration_records.h"
#include "front/scan/fe1.h"
#include "front/scan/lexer_literals.h"
#include "front/scan/names.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

// Parse modes.
enum : int {
    kWhole = 0, kSubscripts = 1, kArguments = 2, kFunctionArguments = 3, kParenthesised = 4,
    kConstructor = 5, kStructureArguments = 6, kComponents = 7, kImpliedItems = 8,
    kDesignator = 9,   // read_designator's name
};

// The parser's own codes.
inline constexpr std::uint8_t kUnaryPlus = 1, kUnaryMinus = 2, kSubscriptOpen = 29, kParenOpen = 30,
                              kCallOpen = 31, kFunctionOpen = 39, kKeyword = 52, kUnaryUser = 58,
                              kImpliedDo = 63, kImpliedEnd = 64, kStructureOpen = 65;

bool is_arithmetic(std::uint8_t c) { return (c >= opc::kPlus && c <= opc::kPower) || c == opc::kConcat; }

bool signed_literal(std::uint8_t k) {
    return k == tok::kIntegerSigned || k == tok::kReal4Signed || k == tok::kReal8Signed ||
           k == tok::kReal16Signed || (k >= 23 && k <= 26) || k == tok::kRealSigned ||
           k == tok::kDoubleSigned;
}
bool typeless(std::uint8_t k) { return k >= tok::kBinary && k <= tok::kHex; }
bool character_literal(std::uint8_t k) { return k == tok::kCharacter; }

// Check A: the code before the token against its primary (0 none, 1 name,
// 2 unsigned literal, 3 signed literal, 4 typeless literal).
int primary_a(std::uint8_t k) {
    if (k == tok::kNone) return 0;
    if (k == tok::kName) return 1;
    if (typeless(k)) return 4;
    return signed_literal(k) ? 3 : 2;
}
bool check_a_fails(std::uint8_t previous, int primary) {
    static constexpr bool kAll[5] = {1, 1, 1, 1, 1}, kNone[5] = {0, 0, 0, 0, 0};
    static constexpr bool kPercent[5] = {1, 0, 1, 1, 1}, kArith[5] = {0, 0, 0, 1, 0};
    static constexpr bool kClose[5] = {0, 1, 1, 0, 1}, kNot[5] = {0, 0, 0, 0, 1};
    static constexpr bool kUnary[5] = {0, 0, 0, 1, 1};
    const bool* row = kNone;
    switch (previous) {
    case opc::kDoubleColon: case opc::kPeriod: case opc::kDoubleQuote: case opc::kAmpersand:
    case opc::kBang: case opc::kPointsTo: case opc::kEllipsis: case opc::kEnd: case opc::kInvalid:
    case opc::kQuestion:
        row = kAll;
        break;
    case opc::kPercent: row = kPercent; break;
    case opc::kRightParen: case opc::kArrayClose: case kImpliedEnd: case 66: row = kClose; break;
    case opc::kNot: case opc::kUserOperator: row = kNot; break;
    case kUnaryPlus: case kUnaryMinus: case kUnaryUser: row = kUnary; break;
    default:
        if (is_arithmetic(previous)) row = kArith;
        break;
    }
    return row[primary];
}

// Check B: the following code against the primary (0 none, 1 name,
// 2 numeric, logical or Hollerith, 3 character, 4 typeless).
int primary_b(std::uint8_t k) {
    if (k == tok::kNone) return 0;
    if (k == tok::kName) return 1;
    if (typeless(k)) return 4;
    return character_literal(k) ? 3 : 2;
}
bool check_b_fails(std::uint8_t following, int primary) {
    static constexpr bool kAll[5] = {1, 1, 1, 1, 1}, kNone[5] = {0, 0, 0, 0, 0};
    static constexpr bool kOperand[5] = {0, 1, 1, 1, 1}, kAssign[5] = {1, 0, 1, 1, 1};
    static constexpr bool kParen30[5] = {1, 0, 1, 0, 1}, kParen[5] = {0, 0, 1, 0, 1};
    static constexpr bool kPercent[5] = {0, 0, 1, 1, 1}, kUser[5] = {0, 0, 0, 0, 1};
    const bool* row = kNone;
    switch (following) {
    case kUnaryPlus: case kUnaryMinus: case opc::kNot: case opc::kArrayOpen: case opc::kPointsTo:
    case opc::kEllipsis: case kUnaryUser: case kImpliedDo:
        row = kOperand;
        break;
    case opc::kAssign: case kSubscriptOpen: case kCallOpen: case kFunctionOpen: case kKeyword:
    case kStructureOpen:
        row = kAssign;
        break;
    case kParenOpen: row = kParen30; break;
    case opc::kLeftParen: row = kParen; break;
    case opc::kPercent: row = kPercent; break;
    case opc::kPeriod: case opc::kAmpersand: case opc::kInvalid: case opc::kPrimaryFollows: row = kAll; break;
    case opc::kUserOperator: row = kUser; break;
    default: break;
    }
    return row[primary];
}

// Whether the following code ends an expression of the mode at depth zero.
bool ends_expression(int mode, std::uint8_t c) {
    int category = 0;
    if (c == opc::kPercent) category = 1;
    else if (c == opc::kComma || c == opc::kEllipsis) category = 2;
    else if (c == opc::kColon) category = 3;
    else if (c == opc::kAssign || c == opc::kPointsTo || c == kKeyword) category = 4;
    else if (c == opc::kRightParen || c == kImpliedEnd || c == 66) category = 5;
    else if (c == opc::kArrayClose) category = 6;
    else if (c == opc::kQuote || c == opc::kEnd) category = 7;
    switch (mode) {
    case kWhole: case kImpliedItems: return category == 2 || category == 3 || category == 4 || category == 7;
    case kConstructor: return category == 6 || category == 7;
    case kComponents: return category != 1;
    default: return category == 5 || category == 7;
    }
}

}  // namespace

// The current token's primary as a constant node (null where constants
// cannot be made, as in FE1's unit tests).
void* Fe1Unit::literal_operand() {
    LiteralValue value;
    const int type = evaluate_literal_constant(lexer, options_, LiteralContext{}, value);
    if (type == 0 || !constants_available()) return nullptr;
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    switch (type) {
    case front::kInteger1: case front::kInteger2: case front::kInteger4: case front::kLogical1:
    case front::kLogical2: case front::kLogical4: case 5: case 6: case 7: {
        const auto v = static_cast<std::uint32_t>(value.integer);
        put(&v, 4);
        break;
    }
    case front::kInteger8: case front::kLogical8: case 8: {
        const auto v = static_cast<std::uint64_t>(value.integer);
        put(&v, 8);
        break;
    }
    case front::kReal4: put(value.real_bits, 4); break;
    case front::kReal8: put(value.real_bits, 8); break;
    case front::kReal16: put(value.real_bits, 16); break;
    case front::kComplex4: put(value.real_bits, 4); put(value.imaginary_bits, 4); break;
    case front::kComplex8: put(value.real_bits, 8); put(value.imaginary_bits, 8); break;
    case front::kComplex16: put(value.real_bits, 16); put(value.imaginary_bits, 16); break;
    default: {
        const auto n = static_cast<std::uint32_t>(value.bytes.size());
        put(&n, 4);
        if (n) put(value.bytes.data(), n);
        break;
    }
    }
    return front::make_constant(type, value.promoted ? 1 : 0, bytes.data());
}

void Fe1Unit::expression_message(int number, int offset, const char* insert) {
    if (!current_ || !current_->node) return;
    expression_failed_ = true;
    TokenPlace place = offset >= 0 ? token_position(*current_, offset) : TokenPlace{};
    const StatementNode* n = current_->node;
    sink_.fe1_message({number, n, n->position.file, place.line ? place.line->line : n->position.head.line,
                       place.column, insert ? insert : ""});
}

void Fe1Unit::place_operand(Dex& node) {
    if (!current_) return;
    if (lexer.token_start >= 0) {
        TokenPlace p = token_position(*current_, lexer.token_start);
        node.operand_line = p.line;
        node.operand_column = static_cast<std::uint16_t>(p.column);
    }
    place_operator(node);
}

void Fe1Unit::place_operator(Dex& node) {
    if (!current_ || lexer.operator_start < 0) return;
    TokenPlace p = token_position(*current_, lexer.operator_start);
    node.operator_line = p.line;
    node.operator_column = static_cast<std::uint16_t>(p.column);
}

// The name of the current token in the scope chain, made a variable of its
// implicit type when it names nothing yet; null after a message.
ScopeEntry* Fe1Unit::operand_entry(bool make_variable, std::uint32_t refused_classes) {
    if (!scopes.scope) driver::report_fatal_error(101, 1999);
    ScopeEntry* e = nullptr;
    // A module's name is no operand (1725), nor is a construct name (1721).
    if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, symclass::kDataEntity,
                      1u << symclass::kModule | 1u << symclass::kConstructName | refused_classes,
                      {}, kLookupNormal).status != 0 || !e) {
        expression_failed_ = true;
        return nullptr;
    }
    // A typed statement function keeps the data-entity class the lookup let through.
    if ((refused_classes & 1u << symclass::kStatementFunction) &&
        record_kind(e->object) == decl::kStatementFunctionKind) {
        symbol_message(1720, e->name, true);
        expression_failed_ = true;
        return nullptr;
    }
    if (make_variable) make_variable_of(*e);
    omp_note_reference(e);
    return e;
}

void Fe1Unit::make_variable_of(ScopeEntry& e) {
    if (e.object) return;
    il::Var* v = nullptr;
    make_symbol_entry(scopes, &v, e.name, false);
    e.object = v;
    if (e.symbol_class == symclass::kUnset) e.symbol_class = symclass::kDataEntity;
}

ProcedureReference* Fe1Unit::procedure_reference(void* callee) {
    auto* r = items_.make<ProcedureReference>(kProcedureReferenceKind);
    r->callee = callee;
    r->entity = callee;
    r->statement = current_ ? current_->node : nullptr;
    r->next = procedure_references;
    procedure_references = r;
    return r;
}

bool Fe1Unit::called_as_function(const il::Var& v) const {
    for (const ProcedureReference* r = procedure_references; r; r = r->next)
        if (r->callee == &v && r->statement &&
            static_cast<const StatementNode*>(r->statement)->code == code::kStatementFunction)
            return true;
    return false;
}

// After name '(': a ':' at the first level makes a substring, anything else
// a procedure reference. The lexer is left as it was.
bool Fe1Unit::parenthesis_holds_colon() {
    const int saved = lexer.position();
    const int start = lexer.token_start, op_start = lexer.operator_start;
    const std::uint8_t cls = lexer.token_class, op = lexer.op;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    bool colon = false;
    for (int depth = 1; depth > 0;) {
        lexer.next_token();
        const std::uint8_t c = lexer.op;
        if (c == opc::kLeftParen || c == opc::kArrayOpen) ++depth;
        else if (c == opc::kRightParen || c == opc::kArrayClose) --depth;
        else if (c == opc::kColon && depth == 1) colon = true;
        if (colon || c == opc::kEnd || (c == opc::kComma && depth == 1)) break;
    }
    lexer.suppress = quiet;
    restore_token(saved, start, op_start, cls, op);
    return colon;
}

void Fe1Unit::restore_token(int position, int start, int op_start, std::uint8_t cls, std::uint8_t op) {
    lexer.set_position(position);
    lexer.token_start = start;
    lexer.operator_start = op_start;
    lexer.token_class = cls;
    lexer.op = op;
}

// From a '(' in a constructor or implied-DO list: a ',' at its level
// followed by an '=' at its level makes an implied DO.
bool Fe1Unit::detect_implied_do() {
    const int saved = lexer.position();
    const int start = lexer.token_start, op_start = lexer.operator_start;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    bool comma = false, found = false;
    for (int depth = 1; depth > 0;) {
        lexer.next_token();
        const std::uint8_t c = lexer.op;
        if (c == opc::kLeftParen || c == opc::kArrayOpen) ++depth;
        else if (c == opc::kRightParen || c == opc::kArrayClose) --depth;
        else if (c == opc::kComma && depth == 1) comma = true;
        else if (c == opc::kAssign && depth == 1 && comma) found = true;
        if (found || c == opc::kEnd) break;
    }
    lexer.suppress = quiet;
    restore_token(saved, start, op_start, tok::kNone, opc::kLeftParen);
    return found;
}

// Whether the next token is a name followed by '=' (without taking it).
bool Fe1Unit::name_with_assignment_follows() {
    const int saved = lexer.position();
    const int start = lexer.token_start, op_start = lexer.operator_start;
    const std::uint8_t cls = lexer.token_class, op = lexer.op;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    lexer.next_token();
    const bool found = lexer.token_class == tok::kName && lexer.op == opc::kAssign;
    lexer.suppress = quiet;
    restore_token(saved, start, op_start, cls, op);
    return found;
}

Dex* Fe1Unit::parse_expression(Dex** last) {
    expression_failed_ = false;
    token_pending_ = false;
    previous_op_ = opc::kPrimaryFollows;
    const LexerSwitches saved = lexer.sw;
    lexer.sw.typeless_forms = true;
    lexer.sw.no_double_colon = true;
    if (!data_values) lexer.sw.signs_are_operators = true;
    Dex* tail = nullptr;
    Dex* first = parse_level(&tail, kWhole, call_arguments ? 2 : 0, nullptr);
    lexer.sw = saved;
    if (expression_failed_ || !first) {
        if (last) *last = nullptr;
        return nullptr;
    }
    if (last) *last = tail;
    return first;
}

// A group node: its head (the opening code, with operand) and the level
// parsed in the mode; the group's node takes the operator after the group.
bool Fe1Unit::parse_group(Dex& node, std::uint8_t form, std::uint8_t head_code, void* head_operand, int mode,
                          int context) {
    Dex* head = make_expression_node(nullptr);
    head->op = head_code;
    head->operand = head_operand;
    place_operand(*head);
    node.form = form;
    node.operand_line = head->operand_line;
    node.operand_column = head->operand_column;
    previous_op_ = head_code;
    Dex* tail = nullptr;
    // Designator mode is the group's own follower's: the expressions inside
    // (a target's subscripts) select their components themselves.
    const bool designator = designator_mode_;
    designator_mode_ = false;
    const bool ok = parse_level(&tail, mode, context, head) != nullptr;
    designator_mode_ = designator;
    if (!ok) return false;
    node.operand = head;
    if (record_kind(head_operand) == kProcedureReferenceKind) static_cast<ProcedureReference*>(head_operand)->group = head;
    return follow_group(node);
}

// The token after a closed group gives the group's operator.
bool Fe1Unit::follow_group(Dex& node) {
    const std::uint8_t closing = previous_op_;
    lexer.next_token();
    if (lexer.token_class != tok::kNone) {
        node.op = opc::kPrimaryFollows;
        token_pending_ = true;
        previous_op_ = closing;
        return true;
    }
    std::uint8_t following = lexer.op;
    // What ends a designator or list item needs no sequence check.
    const bool ends = following == opc::kEnd || following == opc::kComma || following == opc::kRightParen ||
                      following == opc::kAssign || following == opc::kPointsTo || following == opc::kArrayClose ||
                      following == opc::kColon;
    const int r = ends ? 0 : check_operator_sequence(closing, following, options_.managed_target != 0,
                                          executable_started(), [this](int number, const char* insert) {
                                              expression_message(number, lexer.operator_start, insert);
                                          });
    if (r == 2) return false;
    if (following == kParenOpen || following == opc::kLeftParen) {
        if (node.form == 4) {
            expression_message(1104, lexer.operator_start, nullptr);
            return false;
        }
        // A function reference's value has no substring.
        if (node.form == front::dex_form::kProcedure) {
            expression_message(2203, lexer.operator_start, nullptr);
            return false;
        }
        // A substring of an array element.
        token_pending_ = true;
        node.op = kParenOpen;
        place_operator(node);
        return true;
    }
    if (following == opc::kPercent) {
        // A component of an array element or function result.
        const Dex* head = static_cast<const Dex*>(node.operand);
        const void* base = head ? head->operand : nullptr;
        if (base && record_kind(base) == kProcedureReferenceKind)
            base = static_cast<const ProcedureReference*>(base)->callee;
        const auto* v = base && record_kind(base) == il::kind::kVar ? static_cast<const il::Var*>(base) : nullptr;
        if (designator_mode_) {
            // The designator reader selects the component itself.
            node.op = following;
            place_operator(node);
            return true;
        }
        if (!v || v->type != 18 || (node.form != 1 && node.form != 2)) {
            non_derived_selector_message(lexer.operator_start);
            return false;
        }
        if (private_components_message(*v)) return false;
        return select_component(node, v->descriptor ? v->descriptor->size : nullptr);
    }
    node.op = following;
    // A defined operator after the group: its interface, as an operand's.
    if (lexer.user_operator && following == opc::kUserOperator) node.defined_operator = lexer.user_operator;
    place_operator(node);
    return true;
}

Dex* Fe1Unit::parse_level(Dex** last, int mode, int context, Dex* head) {
    Dex* first = head;
    Dex* tail = head;
    int commas = 0, colons = 0;
    bool empty = true, operand_less = true;
    auto append = [&](Dex* n) {
        if (tail) tail->next = n;
        else first = n;
        tail = n;
    };
    for (;;) {
        if (!token_pending_) lexer.next_token();
        token_pending_ = false;
        if (data_values) lexer.sw.signs_are_operators = true;
        const std::uint8_t cls = lexer.token_class;
        std::uint8_t following = lexer.op;
        if (following == opc::kUserOperator && cls == tok::kNone && previous_op_ != opc::kRightParen &&
            previous_op_ != opc::kArrayClose)
            following = kUnaryUser;
        if (check_a_fails(previous_op_, primary_a(cls))) {
            expression_message(1439, lexer.token_start, nullptr);
            return nullptr;
        }
        if (check_b_fails(following, primary_b(cls)) && !(data_values && typeless(cls) && following == opc::kSlash)) {
            period_fault_message(1035, lexer.operator_start);
            return nullptr;
        }
        Dex* node = make_expression_node(nullptr);
        node->op = following;
        place_operand(*node);
        if (lexer.user_operator && (following == opc::kUserOperator || following == kUnaryUser))
            node->defined_operator = lexer.user_operator;
        bool grouped = false;
        if (cls == tok::kNone) {
            // An empty expression is its caller's to judge.
            const bool nothing = previous_op_ == opc::kPrimaryFollows && following == opc::kEnd;
            const int r = nothing ? 0
                                  : check_operator_sequence(previous_op_, following, options_.managed_target != 0,
                                                            executable_started(), [this](int number, const char* insert) {
                                                                if (number == 1035) period_fault_message(number, lexer.operator_start);
                                                                else expression_message(number, lexer.operator_start, insert);
                                                            });
            if (r == 2) return nullptr;
            if (r == 1) {
                token_pending_ = true;
                break;
            }
            if ((mode == kConstructor || mode == kImpliedItems) && lexer.op == opc::kLeftParen &&
                (previous_op_ == opc::kArrayOpen || previous_op_ == opc::kComma || previous_op_ == kImpliedDo) &&
                detect_implied_do())
                following = kImpliedDo;
            node->op = following;
            if (following == kParenOpen || following == opc::kLeftParen) {
                if (!parse_group(*node, 4, kParenOpen, nullptr, kParenthesised, context)) return nullptr;
                grouped = true;
            } else if (following == opc::kArrayOpen) {
                if (in_statement_function_definition()) constructor_in_statement_function(lexer.operator_start);
                if (!parse_group(*node, 5, opc::kArrayOpen, nullptr, kConstructor, context)) return nullptr;
                grouped = true;
            } else if (following == kImpliedDo) {
                if (!parse_implied_do(*node)) return nullptr;
                grouped = true;
            }
        } else if (cls == tok::kName) {
            if (!parse_name(*node, mode, context, grouped)) return nullptr;
        } else if (cls == tok::kCharacter && following == opc::kLeftParen) {
            if (!parse_group(*node, 4, kParenOpen, literal_operand(), kParenthesised, context)) return nullptr;
            grouped = true;
        } else if (cls == 3) {
            driver::report_fatal_error(101, 1999);
        } else {
            if (typeless(cls) && lexer_options_.standard_check && current_ && current_->node &&
                current_->node->code != code::kData) {
                expression_message(3114, lexer.token_start, nullptr);
                expression_failed_ = false;
            }
            node->operand = literal_operand();
        }
        if (!grouped) place_operator(*node);
        append(node);
        if (cls != tok::kNone || grouped) empty = operand_less = false;
        std::uint8_t op = node->op;
        if (data_values && (op == opc::kStar || op == opc::kSlash)) node->op = op = opc::kComma;
        previous_op_ = op;
        if (op == opc::kComma) {
            empty = false;
            if (mode == kParenthesised) {
                expression_message(1160, lexer.operator_start, nullptr);
                return nullptr;
            }
            ++commas;
            colons = 0;
        } else if (op == opc::kColon) {
            empty = false;
            if (mode == kArguments || mode == kFunctionArguments || mode == kConstructor ||
                mode == kStructureArguments || (head && head->op == kSubscriptOpen && ++colons > 2)) {
                expression_message(1116, lexer.operator_start, nullptr);
                return nullptr;
            }
        }
        if (mode == kComponents) {
            if (op != opc::kPercent) break;
            continue;
        }
        if (op == opc::kRightParen || op == kImpliedEnd) {
            if (mode == kConstructor) {
                expression_message(1034, lexer.operator_start, nullptr);
                return nullptr;
            }
            break;
        }
        if (op == opc::kArrayClose) {
            if (mode != kConstructor && mode != kWhole && mode != kImpliedItems) {
                expression_message(1034, lexer.operator_start, nullptr);
                return nullptr;
            }
            break;
        }
        if (op == opc::kEnd && mode != kWhole && mode != kImpliedItems) {
            expression_message(1034, lexer.operator_start, nullptr);
            return nullptr;
        }
        if (mode == kWhole || mode == kImpliedItems) {
            if (ends_expression(mode, op)) break;
        }
    }
    if (head) head->item_count = empty ? 0 : static_cast<std::uint32_t>(commas + 1);
    level_without_operand_ = operand_less;
    if (last) *last = tail;
    return first;
}

// A name: an operand, or the head of the group its '(' or '%' opens.
bool Fe1Unit::parse_name(Dex& node, int mode, int context, bool& grouped) {
    const std::uint8_t following = lexer.op;
    if (mode == kArguments && following == opc::kAssign &&
        (previous_op_ == kCallOpen || previous_op_ == opc::kComma)) {
        node.operand = make_name_from_token(lexer, permanent_, options_.a_U != 0);
        node.op = kKeyword;
        return true;
    }
    if (following == opc::kLeftParen) {
        ScopeEntry* e = operand_entry(false);
        if (!e) return false;
        void* object = e->object;
        const std::uint8_t kind = object ? record_kind(object) : 0;
        grouped = true;
        if (kind == il::kind::kVar && (static_cast<il::Var*>(object)->shape_flags & kShapeArray))
            return parse_group(node, 1, kSubscriptOpen, object, kSubscripts, context);
        if (kind == decl::kStatementFunctionKind) {
            if (object == defined_statement_function) {
                expression_message(1038, lexer.token_start, lexer.written);
                return false;
            }
            return parse_group(node, 3, kFunctionOpen, procedure_reference(object), kFunctionArguments, context);
        }
        if (kind == kReferenceNodeKind)
            return parse_group(node, 2, kCallOpen, procedure_reference(object), kArguments, context);
        if (kind == kTypeNameBindingKind) {
            const DerivedTypeDef* d = static_cast<const TypeNameBinding*>(object)->definition;
            if (d && (d->type_flags & kTypeFlagUnion)) {
                expression_message(1377, lexer.token_start, lexer.written);
                return false;
            }
            if (private_from_module(d)) {
                expression_message(1366, lexer.token_start, lexer.written);
                return false;
            }
            if (in_statement_function_definition()) constructor_in_statement_function(lexer.token_start);
            return parse_group(node, 6, kStructureOpen, object, kStructureArguments, context);
        }
        const int name_start = lexer.token_start;
        const std::string name_text(lexer.written, lexer.length);
        // A namelist group is neither data nor a function.
        if (kind == il::kind::kNln) {
            expression_message(1722, name_start, name_text.c_str());
            return false;
        }
        if (parenthesis_holds_colon()) {
            make_variable_of(*e);
            return parse_group(node, 4, kParenOpen, e->object, kParenthesised, context);
        }
        const bool fresh = e->object == nullptr;
        make_variable_of(*e);
        auto* v = static_cast<il::Var*>(e->object);
        // An untyped intrinsic name (IMPLICIT NONE) is a procedure, not data:
        // marked as called, it leaves the unit's variables. So is one in a
        // FUNCTION prefix, typed before an IMPLICIT NONE is read.
        if (fresh && (v->type == 0 || in_function_prefix_) && front::find_intrinsic_function(e->name)) {
            v->flags2 |= kVarCalled;
            v->flags3 |= kVarCalled;
        }
        // A scalar named constant is no function.
        if (v->flags2 & kVar2NamedConstant) {
            expression_message(1724, name_start, name_text.c_str());
            return false;
        }
        // A POINTER scalar is data: there are no procedure pointers.
        if (v->flags2 & kVar2Pointer) {
            expression_message(1773, name_start, name_text.c_str());
            return false;
        }
        // A dummy referenced as a function is a dummy function.
        if (v->flags1 & kVar1Dummy) v->flags2 |= kVar2DummyProcedure | kVar2DummyFunction;
        return parse_group(node, 2, kCallOpen, procedure_reference(v), kArguments, context);
    }
    ScopeEntry* e = operand_entry(true);
    if (!e) return false;
    if (following == opc::kPercent) {
        auto* v = record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
        if (!v || v->type != 18) {
            non_derived_selector_message(lexer.token_start);
            return false;
        }
        node.operand = v;
        if (private_components_message(*v)) return false;
        if (!select_component(node, v->descriptor ? v->descriptor->size : nullptr)) return false;
        grouped = true;
        return true;
    }
    if (following == opc::kAssign && mode != kArguments && mode != kImpliedItems && mode != kDesignator) {
        expression_message(1104, lexer.operator_start, nullptr);
        return false;
    }
    // A statement function is only referenced with its arguments.
    if (record_kind(e->object) == decl::kStatementFunctionKind) {
        expression_message(1720, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
        return false;
    }
    node.operand = e->object;
    return true;
}

// The parenthesised part after a selected component: an array component's
// subscripts (form 1) or a CHARACTER component's substring (form 4). Its
// follower is read and left to the chain, so that a further '%' selects
// from the whole chain.
bool Fe1Unit::parse_component_part(Dex& part, il::Var& component) {
    const bool array = (component.shape_flags & kShapeArray) != 0;
    Dex* head = make_expression_node(nullptr);
    head->op = array ? kSubscriptOpen : kParenOpen;
    head->operand = &component;
    place_operand(*head);
    part.form = array ? 1 : 4;
    part.operand_line = head->operand_line;
    part.operand_column = head->operand_column;
    previous_op_ = head->op;
    Dex* tail = nullptr;
    if (!parse_level(&tail, array ? kSubscripts : kParenthesised, 0, head)) return false;
    part.operand = head;
    const bool saved = designator_mode_;
    designator_mode_ = true;
    const bool ok = follow_group(part);
    designator_mode_ = saved;
    return ok;
}

// An array constructor's implied DO: a DO variable made for it is scoped
// to it.
bool Fe1Unit::parse_implied_do(Dex& node) {
    const bool outermost = scopes.made_entries == nullptr;
    if (outermost) {
        constructor_entries_.clear();
        scopes.made_entries = &constructor_entries_;
    }
    const std::size_t mark = constructor_entries_.size();
    const OmpVariableNode* noted = omp_references_mark();
    const bool ok = read_implied_do(node);
    if (ok) {
        auto* control = static_cast<ImpliedDoControl*>(static_cast<Dex*>(node.operand)->operand);
        ScopeEntry* variable = control->do_variable;
        for (std::size_t i = mark; i < constructor_entries_.size(); ++i)
            if (constructor_entries_[i] == variable) variable->flags |= kEntryConstructorDo;
        omp_forget_reference(static_cast<const il::Var*>(variable->object), noted);
    }
    if (outermost) scopes.made_entries = nullptr;
    return ok;
}

// (items, v = start, end [, step]) after a detected '('.
bool Fe1Unit::read_implied_do(Dex& node) {
    Dex* head = make_expression_node(nullptr);
    head->op = kImpliedDo;
    place_operand(*head);
    auto* control = items_.make<ImpliedDoControl>(kImpliedDoControlKind);
    head->operand = control;
    control->line = head->operand_line;
    control->column = static_cast<std::int16_t>(head->operand_column);
    node.form = 8;
    node.operand = head;
    node.operand_line = head->operand_line;
    node.operand_column = head->operand_column;
    Dex* tail = head;
    std::uint32_t items = 0;
    previous_op_ = kImpliedDo;
    while (!name_with_assignment_follows()) {
        Dex* item_last = nullptr;
        Dex* item = parse_level(&item_last, kImpliedItems, 0, nullptr);
        if (!item) return false;
        if (!item_last || item_last->op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return false;
        }
        if (level_without_operand_) {
            expression_message(1104, lexer.operator_start, nullptr);
            return false;
        }
        tail->next = item;
        tail = item_last;
        ++items;
        previous_op_ = opc::kComma;
    }
    if (items == 0) {
        expression_message(1104, lexer.operator_start, nullptr);
        return false;
    }
    tail->op = kImpliedEnd;
    head->item_count = items;
    lexer.next_token();
    ScopeEntry* variable = operand_entry(true);
    if (!variable) return false;
    if (record_kind(variable->object) != il::kind::kVar) {
        expression_message(1640, lexer.token_start, nullptr);
        return false;
    }
    control->do_variable = variable;
    auto bound = [&](Dex** out_last) -> Dex* {
        previous_op_ = opc::kAssign;
        Dex* first = parse_level(out_last, kWhole, 0, nullptr);
        if (!first) return nullptr;
        if (level_without_operand_) {
            expression_message(1140, lexer.operator_start, nullptr);
            return nullptr;
        }
        return first;
    };
    Dex* start_last = nullptr;
    control->start = bound(&start_last);
    if (!control->start) return false;
    if (start_last->op != opc::kComma) {
        expression_message(1116, lexer.operator_start, nullptr);
        return false;
    }
    start_last->op = opc::kEnd;
    Dex* end_last = nullptr;
    control->end = bound(&end_last);
    if (!control->end) return false;
    const std::uint8_t after_end = end_last->op;
    end_last->op = opc::kEnd;
    if (after_end == opc::kComma) {
        control->flags |= 1;
        Dex* step_last = nullptr;
        control->step = bound(&step_last);
        if (!control->step) return false;
        if (step_last->op != opc::kRightParen) {
            expression_message(1034, lexer.operator_start, nullptr);
            return false;
        }
        step_last->op = opc::kEnd;
    } else if (after_end == opc::kRightParen) {
        Dex* one = make_expression_node(nullptr);
        one->op = opc::kEnd;
        if (constants_available()) {
            const std::uint32_t v = 1;
            one->operand = front::make_constant(front::kInteger4, 0, &v);
        }
        control->step = one;
    } else {
        expression_message(1034, lexer.operator_start, nullptr);
        return false;
    }
    previous_op_ = opc::kRightParen;
    if (!follow_group(node)) return false;
    if (node.op != opc::kComma && node.op != opc::kRightParen && node.op != opc::kArrayClose &&
        node.op != kImpliedEnd) {
        expression_message(1116, lexer.operator_start, nullptr);
        return false;
    }
    return true;
}

// A type with private components that was read from a module file (a
// read type has the mark only of a PRIVATE statement in its definition).
bool Fe1Unit::private_from_module(const DerivedTypeDef* d) const {
    return d && (d->type_flags & kTypeFlagPrivateComponents) && d->owner && d->owner != scopes.check.top_unit;
}

bool Fe1Unit::in_statement_function_definition() const {
    return lexer_options_.standard_check && current_ && current_->node &&
           current_->node->code == code::kStatementFunction;
}

// 3122, a note: parsing goes on.
void Fe1Unit::constructor_in_statement_function(int offset) {
    const bool failed = expression_failed_;
    expression_message(3122, offset, nullptr);
    expression_failed_ = failed;
}

// 1367 for a component reference into such a type (insert: its name).
bool Fe1Unit::private_components_message(const il::Var& v) {
    const Attributes* a = attributes_of(v);
    const auto* d = a && a->derived_type && record_kind(a->derived_type) == kDerivedTypeKind
                        ? static_cast<const DerivedTypeDef*>(a->derived_type)
                        : nullptr;
    if (!private_from_module(d)) return false;
    const std::string name = d->name ? std::string(d->name->text(), d->name->length) : std::string();
    expression_message(1367, lexer.operator_start, name.c_str());
    return true;
}

Dex* Fe1Unit::restore_switches(const LexerSwitches& saved) {
    lexer.sw = saved;
    return nullptr;
}

}  // namespace rzq::scan
