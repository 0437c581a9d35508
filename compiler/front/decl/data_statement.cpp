// The DATA statement: per group the object list as expression nodes with
// constant subscripts and substring bounds, the value list, and one DATA
// item on the unit's list.
#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr scan::LookupRequest kDataRequest{228, 511, 0x46c282d};
// Node codes of an object.
constexpr std::uint8_t kSubscriptNode = 29, kSubstringNode = 30, kScalarSubstringNode = 32;
constexpr std::uint8_t kComponentNode = 51;
constexpr int kSubscriptLimit = 30, kSubscriptWarning = 7;

bool punctuation(const scan::Lexer& lx) { return lx.token_class == tok::kNone; }

scan::Dex* node(scan::Fe1Unit& u, std::uint8_t op, std::uint8_t form, void* operand) {
    scan::Dex* d = u.make_expression_node(nullptr);
    d->op = op;
    d->form = form;
    d->operand = operand;
    d->next = nullptr;
    return d;
}

// The constant of an expression at the scan position: 0 with *out (null
// for an omitted part), else 1458.
int constant_part(scan::Fe1Unit& u, const void** out) {
    scan::Dex* last = nullptr;
    scan::Dex* e = u.parse_expression(&last);
    void* result = nullptr;
    if (!e || empty_expression(e, last) || evaluate_constant(e, &result, nullptr) != 0) return 1458;
    std::int64_t v = 0;
    if (!integer_constant_value(result, &v)) return 1458;
    *out = result;
    return 0;
}

// Whether the next token is the punctuation code (looked at, not taken).
bool next_is(scan::Fe1Unit& u, std::uint8_t code) {
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    const bool is = punctuation(lx) && lx.op == code;
    lx.suppress = quiet;
    restore(lx, cp);
    return is;
}

// The subscripts after "(" as part nodes after *tail; their count.
int read_data_subscripts(scan::Fe1Unit& u, scan::Dex** tail, std::uint32_t* count) {
    scan::Lexer& lx = u.lexer;
    std::uint32_t n = 0;
    for (;;) {
        if (++n > kSubscriptLimit) return 1094;
        for (int part = 0; part < 3; ++part) {
            const void* c = nullptr;
            if (next_is(u, opc::kColon) || next_is(u, opc::kComma) || next_is(u, opc::kRightParen)) {
                if (part == 0 && !next_is(u, opc::kColon)) return 1458;
                lx.next_token();
            } else if (int m = constant_part(u, &c)) {
                return m;
            }
            scan::Dex* d = node(u, lx.op, 0, const_cast<void*>(c));
            (*tail)->next = d;
            *tail = d;
            if (lx.op != opc::kColon || part == 2) break;
        }
        if (lx.op == opc::kRightParen) break;
        if (lx.op != opc::kComma) return 1116;
    }
    *count = n;
    lx.next_token();
    if (!punctuation(lx)) return 1104;
    if (n > kSubscriptWarning) return 1096;
    return 0;
}

// The substring range after "(" as start and end nodes after *tail.
int read_data_substring(scan::Fe1Unit& u, scan::Dex** tail) {
    scan::Lexer& lx = u.lexer;
    const void* start = nullptr;
    const void* end = nullptr;
    if (next_is(u, opc::kColon)) {
        lx.next_token();
    } else {
        if (int m = constant_part(u, &start)) return m;
        if (lx.op != opc::kColon) return 1159;
    }
    if (next_is(u, opc::kRightParen)) {
        lx.next_token();
    } else {
        if (int m = constant_part(u, &end)) return m;
        if (lx.op != opc::kRightParen) return 1118;
    }
    scan::Dex* s = node(u, opc::kColon, 0, const_cast<void*>(start));
    scan::Dex* e = node(u, opc::kRightParen, 0, const_cast<void*>(end));
    s->next = e;
    (*tail)->next = s;
    *tail = e;
    lx.next_token();
    return punctuation(lx) ? 0 : 1104;
}

// The parenthesised parts after a name (current token op "("): the node
// that stands for them in *holder (its operand and form set); 0 or a
// message number.
int read_object_parts(scan::Fe1Unit& u, scan::Dex& holder, void* base) {
    scan::Lexer& lx = u.lexer;
    const int form = classify_parenthesis(u);
    if (form == 1) {
        scan::Dex* subscripts = node(u, kSubscriptNode, 0, base);
        scan::Dex* tail = subscripts;
        const int m = read_data_subscripts(u, &tail, &subscripts->item_count);
        holder.form = 1;
        holder.operand = subscripts;
        if (m && m != 1096) return m;
        if (punctuation(lx) && lx.op == opc::kLeftParen) {
            scan::Dex* substring = node(u, kSubstringNode, 1, subscripts);
            scan::Dex* end = substring;
            if (int s = read_data_substring(u, &end)) return s;
            holder.form = 4;
            holder.operand = substring;
        }
        return m;
    }
    if (form == 2) {
        scan::Dex* substring = node(u, kScalarSubstringNode, 0, base);
        substring->item_count = 1;
        scan::Dex* end = substring;
        if (int s = read_data_substring(u, &end)) return s;
        holder.form = 4;
        holder.operand = substring;
        if (punctuation(lx) && lx.op == opc::kLeftParen) {
            // The first parenthesis was a one-subscript section.
            substring->op = kSubscriptNode;
            scan::Dex* outer = node(u, kSubstringNode, 1, substring);
            scan::Dex* outer_end = outer;
            if (int s = read_data_substring(u, &outer_end)) return s;
            holder.operand = outer;
        }
        return 0;
    }
    return 1104;
}

void skip_to_group_end(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    if (lx.op != opc::kSlash) lx.skip_to_delimiter(5);
}

// After a group's values (the current token the closing "/"): true when
// another group follows (its first token not yet read).
bool next_group(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    lx.next_token();
    if (punctuation(lx) && lx.op == opc::kEnd) return false;
    if (punctuation(lx) && lx.op == opc::kComma) return true;
    restore(lx, cp);
    return true;
}

}  // namespace

void fe1_data_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(4);
    const scan::AssembledStatement* s = u.current();
    if (!s) return;
    const scan::TokenPlace keyword_at = scan::token_position(*s, lx.token_start);
    const int keyword_end = lx.operator_start;
    if (u.unit_state == scan::kInInterfaceBody) return report(u, 1371, keyword_at);
    if (u.executable_started() && u.options().f95_obsolescent_check) report(u, 3907, keyword_at);
    const scan::LexerSwitches saved = lx.sw;
    lx.sw.no_double_colon = true;
    bool first_object = true;
    for (;;) {
        scan::Dex* objects = nullptr;
        scan::Dex* last = nullptr;
        bool failed = false;
        auto append = [&](scan::Dex* d, scan::Dex* d_last) {
            if (last) last->next = d;
            else objects = d;
            last = d_last;
        };
        auto fail = [&](int number, const scan::TokenPlace& at, const il::Spl* name) {
            if (name) report(u, number, at, name);
            else report(u, number, at);
            failed = true;
        };
        // The object list up to "/".
        for (;;) {
            lx.next_token();
            const scan::TokenPlace at = current_place(u);
            if (punctuation(lx)) {
                if (lx.op != opc::kLeftParen) {
                    fail(1110, at, nullptr);
                    break;
                }
                scan::Dex* tail = nullptr;
                scan::Dex* chain = read_data_implied_do(u, &tail);
                if (!chain) {
                    failed = true;
                    break;
                }
                append(chain, tail);
            } else if (lx.token_class == tok::kName || lx.token_class == 3) {
                if (first_object && lx.token_start == keyword_end && free_form_check(u)) report(u, 3137, at);
                scan::ScopeEntry* e = nullptr;
                bool existed = false;
                il::Var* v = variable_entity(u, &e, kDataNameClasses, kDataRequest, &existed);
                if (!v) {
                    if (e) report(u, 1110, at);
                    failed = true;
                    break;
                }
                if (v->flags2 & scan::kVar2NamedConstant) {
                    report(u, 1503, at, v->name.spelling);
                    failed = true;
                    break;
                }
                if (scan::Attributes* d = scan::attributes_of(v)) d->size_flags |= scan::kSizeDataObject;
                if (v->storage_class == scan::kStorageDefault) v->storage_class = il::storage_class::kStatic;
                scan::Dex* top = node(u, opc::kEnd, 0, v);
                const scan::TokenPlace previous = delimiter_place(u);
                if (lx.op == opc::kLeftParen) {
                    const int m = read_object_parts(u, *top, v);
                    if (m == 1096) {
                        if (u.options().managed_target) report(u, 4009, at);
                        else report(u, 1096, at, v->name.spelling);
                    } else if (m == 1104 || m == 1116 || m == 1118 || m == 1159) {
                        fail(m, m == 1104 && lx.token_class != tok::kNone ? current_place(u) : previous, nullptr);
                        break;
                    } else if (m) {
                        fail(m, at, v->name.spelling);
                        break;
                    }
                }
                while (lx.op == opc::kPercent) {
                    scan::Dex* component = node(u, kComponentNode, top->form, top->operand);
                    top->form = 7;
                    top->operand = component;
                    lx.next_token();
                    if (lx.token_class != tok::kName) {
                        fail(1110, current_place(u), nullptr);
                        break;
                    }
                    il::Spl* name = scan::make_name_from_token(lx, declaration_area(u), u.options().a_U != 0);
                    scan::Dex* name_node = node(u, opc::kEnd, 0, name);
                    component->next = name_node;
                    if (lx.op == opc::kLeftParen) {
                        const int m = read_object_parts(u, *name_node, name);
                        if (m && m != 1096) {
                            fail(m, current_place(u), m == 1458 ? v->name.spelling : nullptr);
                            break;
                        }
                    }
                }
                if (failed) break;
                top->op = opc::kEnd;
                if (lx.op != opc::kSlash && lx.op != opc::kComma) {
                    fail(1104, delimiter_place(u), nullptr);
                    break;
                }
                v->flags1 |= scan::kVar1Initialised;
                append(top, top);
            } else {
                fail(1110, at, nullptr);
                break;
            }
            first_object = false;
            if (lx.op == opc::kSlash) break;
        }
        if (failed) {
            skip_to_group_end(u);
            if (lx.op == opc::kEnd) break;
        } else {
            scan::ValueItem* values = read_initial_values(u);
            if (values) append_data_item(u, objects, values, 0);
            else skip_to_group_end(u);
        }
        if (lx.op == opc::kEnd) break;
        if (failed) {
            // Past the value list.
            lx.next_token();
            lx.skip_to_delimiter(5);
            if (lx.op == opc::kEnd) break;
        }
        if (!next_group(u)) break;
    }
    lx.sw = saved;
}

}  // namespace rzq::decl
