#include "front/decl/service_helpers.h"

#include <cctype>
#include <cstring>

#include "driver/base/diagnostics.h"

namespace rzq::decl {

WorkArea& work_area(scan::Fe1Unit& u) {
    if (!u.declarations) u.declarations = std::make_shared<WorkArea>();
    return *static_cast<WorkArea*>(u.declarations.get());
}

namespace detail {

const TypeKeyword kTypeKeywords[15] = {
    {"DOUBLEPRECISIONCOMPLEX", keyword::kDoublePrecisionComplex, {6, 9, 7}, false},
    {"DOUBLEPRECISION", keyword::kDoublePrecision, {6, 9, 0}, false},
    {"DOUBLEINTEGER", keyword::kDoubleInteger, {6, 7, 0}, false},
    {"DOUBLECOMPLEX", keyword::kDoubleComplex, {6, 7, 0}, false},
    {"UNDEFINED", keyword::kUndefined, {9, 0, 0}, true},
    {"CHARACTER", keyword::kCharacter, {9, 0, 0}, false},
    {"UINTEGER", keyword::kUinteger, {8, 0, 0}, false},
    {"INTEGER", keyword::kInteger, {7, 0, 0}, false},
    {"COMPLEX", keyword::kComplex, {7, 0, 0}, false},
    {"LOGICAL", keyword::kLogical, {7, 0, 0}, false},
    {"DOUBLE", keyword::kDouble, {6, 0, 0}, false},
    {"CLASS", keyword::kType, {5, 0, 0}, true},
    {"REAL", keyword::kReal, {4, 0, 0}, false},
    {"TYPE", keyword::kType, {4, 0, 0}, false},
    {"BYTE", keyword::kByte, {4, 0, 0}, false},
};

std::string letters_ahead(scan::Fe1Unit& u) {
    const scan::AssembledStatement* s = u.current();
    std::string text;
    if (!s) return text;
    for (std::size_t p = static_cast<std::size_t>(u.lexer.position()); p < s->text.size() && text.size() < 24; ++p) {
        const char ch = s->text[p];
        if (ch == ' ' || ch == '\t') continue;
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    }
    return text;
}

scan::TokenPlace peek_place(scan::Fe1Unit& u) {
    const Checkpoint cp = save(u.lexer);
    const bool quiet = u.lexer.suppress;
    u.lexer.suppress = true;
    u.lexer.next_token();
    const scan::TokenPlace at = current_place(u);
    u.lexer.suppress = quiet;
    restore(u.lexer, cp);
    return at;
}

scan::TokenPlace current_place(scan::Fe1Unit& u) {
    const scan::AssembledStatement* s = u.current();
    if (!s) return {nullptr, 0};
    const int offset = u.lexer.token_class != scan::tok::kNone && u.lexer.token_start >= 0 ? u.lexer.token_start
                                                                                           : u.lexer.operator_start;
    return offset >= 0 ? scan::token_position(*s, offset) : scan::TokenPlace{nullptr, 0};
}

scan::TokenPlace delimiter_place(scan::Fe1Unit& u) {
    const scan::AssembledStatement* s = u.current();
    if (!s || u.lexer.operator_start < 0) return current_place(u);
    return scan::token_position(*s, u.lexer.operator_start);
}

void report(scan::Fe1Unit& u, int number, const scan::TokenPlace& at, const char* insert) {
    u.report_at(number, at.line, at.column, insert);
}

void report(scan::Fe1Unit& u, int number, const scan::TokenPlace& at, const il::Spl* name) {
    const std::string text = written_name(name);
    u.report_at(number, at.line, at.column, text.c_str());
}

bool token_is(const scan::Lexer& lexer, const char* text, std::uint8_t op) {
    return lexer.token_class == scan::tok::kName && lexer.op == op && std::strcmp(lexer.token, text) == 0;
}

namespace {
bool component(const void* o) {
    const scan::Attributes* d = scan::attributes_of(static_cast<const il::Var*>(o));
    return d && d->owning_type;
}
}  // namespace

bool uses_variable(const scan::Dex* first) {
    for (const scan::Dex* d = first; d; d = d->next) {
        if (d->form != 0) {
            if (uses_variable(static_cast<const scan::Dex*>(d->operand))) return true;
            continue;
        }
        const void* o = d->operand;
        // A component name selects from the object before it, which decides.
        if (scan::record_kind(o) == il::kind::kVar &&
            !(static_cast<const il::Var*>(o)->flags2 & scan::kVar2NamedConstant) && !component(o))
            return true;
        if (scan::record_kind(o) == scan::kExpressionKind && uses_variable(static_cast<const scan::Dex*>(o)))
            return true;
    }
    return false;
}

bool empty_expression(const scan::Dex* first, const scan::Dex* last) {
    return !first || (first == last && !first->operand);
}

int address_type(const scan::Fe1Unit& u) { return u.scopes.address_integer_code == 4 ? 4 : 3; }

il::Cnt* address_constant(const scan::Fe1Unit& u, std::int64_t value) {
    return make_integer_constant(address_type(u), value);
}

scan::TokenPlace statement_start_place(scan::Fe1Unit& u) {
    const scan::AssembledStatement* s = u.current();
    if (!s) return {nullptr, 0};
    int offset = 0;
    while (offset < static_cast<int>(s->text.size()) && (s->text[offset] == ' ' || s->text[offset] == '\t'))
        ++offset;
    return scan::token_position(*s, offset);
}

const void* statement_position(scan::Fe1Unit& u) { return u.current() ? u.current()->node : nullptr; }

scan::RecordArena& declaration_area(scan::Fe1Unit& u) { return u.permanent_area(); }

}  // namespace detail
}  // namespace rzq::decl

namespace rzq::scan {

void Fe1Unit::report_at(int number, const LineRecord* line, int column, const char* insert, const char* insert2) {
    if (!current_ || !current_->node) driver::report_fatal_error(101, 1993);
    const StatementNode* n = current_->node;
    sink_.fe1_message({number, n, n->position.file, line ? line->line : n->position.head.line, line ? column : 0,
                       insert ? insert : "", insert2 ? insert2 : ""});
}

}  // namespace rzq::scan
