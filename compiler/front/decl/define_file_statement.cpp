// The DEFINE FILE statement: u(m, r, f, v) for each direct-access unit, kept
// on the scope's DEFINE FILE list in source order.
#include "front/decl/define_file_statement.h"

#include "driver/base/diagnostics.h"
#include "front/const/define_file_records.h"
#include "front/const/literals.h"
#include "front/decl/statement_entities.h"
#include "front/scan/lexer_literals.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr std::uint32_t kDefineFileClassMask = 0x7ff7fbe;
constexpr std::int64_t kLongestRecord = 32760;

// The value of the current token when it is an integer literal without a
// sign; false for any other token.
bool integer_literal(scan::Fe1Unit& u, std::int64_t* value) {
    const std::uint8_t c = u.lexer.token_class;
    if (c != tok::kInteger && !(c >= tok::kIntegerKind && c < tok::kIntegerKind + 4)) return false;
    scan::LiteralValue v;
    scan::LiteralContext context;
    context.kind_selector = true;
    if (scan::evaluate_literal_constant(u.lexer, u.options(), context, v) == 0) return false;
    *value = v.integer;
    return true;
}

// An INTEGER(4) literal from 1 to the limit, as a constant; null otherwise.
il::Cnt* literal_in_range(scan::Fe1Unit& u, std::int64_t limit) {
    std::int64_t v = 0;
    if (!integer_literal(u, &v) || v < 1 || v > limit) return nullptr;
    return scan::make_integer_constant(front::kInteger4, v);
}

enum class SpecEnd { appended, skipped, ended };

// One specification from the unit number on; the lexer is left on the
// token whose delimiter closes it (or at the end of the statement).
SpecEnd read_specification(scan::Fe1Unit& u, scan::DefineFileItem& item) {
    scan::Lexer& lx = u.lexer;
    // After a message: on to the ')' that closes the specification.
    auto fail = [&](int number, const scan::TokenPlace& at, bool inside) {
        report(u, number, at);
        lx.skip_to_delimiter(4);
        if (lx.op != opc::kEnd) return SpecEnd::skipped;
        if (inside) report(u, 1034, delimiter_place(u));
        return SpecEnd::ended;
    };
    auto comma_after = [&](SpecEnd* end) {
        if (lx.op == opc::kComma) return true;
        *end = fail(1116, delimiter_place(u), true);
        return false;
    };
    lx.next_token();
    item.unit = literal_in_range(u, 0x7fffffff);
    if (!item.unit) {
        const scan::TokenPlace at = current_place(u);
        // The parenthesis after the unit opens the specification itself.
        if (lx.op == opc::kLeftParen) lx.next_token();
        return fail(1217, at, false);
    }
    if (lx.op != opc::kLeftParen) return fail(1117, delimiter_place(u), false);
    SpecEnd end = SpecEnd::appended;
    lx.next_token();
    item.count = literal_in_range(u, 0x7fffffff);
    if (!item.count) return fail(1218, current_place(u), true);
    if (!comma_after(&end)) return end;
    lx.next_token();
    item.length = literal_in_range(u, kLongestRecord);
    if (!item.length) return fail(1219, current_place(u), true);
    if (!comma_after(&end)) return end;
    lx.next_token();
    if (u.options().a_U == 1) lx.fold_token_case();
    if (lx.token_class != tok::kName || lx.length != 1) return fail(1220, current_place(u), true);
    switch (lx.token[0]) {
        case 'L': item.form = scan::kDefineFormL; break;
        case 'E': item.form = scan::kDefineFormE; break;
        case 'U':
            // Record lengths count default integers.
            item.form = u.options().default_integer_mapping == 2 ? scan::kDefineFormHalves : scan::kDefineFormWords;
            break;
        default: return fail(1220, current_place(u), true);
    }
    if (!comma_after(&end)) return end;
    lx.next_token();
    const scan::TokenPlace name_at = current_place(u);
    if (lx.token_class != tok::kName) return fail(1222, name_at, true);
    scan::ScopeEntry* e = nullptr;
    bool existed = false;
    il::Var* v = variable_entity(u, &e, kDefineFileClassMask, {0, 0, 0}, &existed);
    if (!v) {
        if (e && e->object) return fail(1222, name_at, true);
        lx.skip_to_delimiter(4);
        return lx.op == opc::kEnd ? SpecEnd::ended : SpecEnd::skipped;
    }
    item.variable = v;
    if (u.references.cross_reference && u.current())
        scan::add_reference(u.references, u.current()->node, v, 3, 1, nullptr);
    if (lx.op != opc::kRightParen) {
        report(u, 1034, delimiter_place(u));
        lx.skip_to_delimiter(4);
        return lx.op == opc::kEnd ? SpecEnd::ended : SpecEnd::skipped;
    }
    return SpecEnd::appended;
}

}  // namespace

void fe1_define_file_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const scan::AssembledStatement* s = u.current();
    lx.read_keyword_text(6);
    if (!s) return;
    const scan::TokenPlace define_at = scan::token_position(*s, lx.token_start);
    lx.read_keyword_text(4);
    report(u, 1040, define_at);
    il::Pud* unit = u.scopes.scope;
    if (!unit || !unit->info) return;
    if (scan::pure_scope(unit)) return report(u, 1086, define_at);
    if (unit->unit_kind == 7 || unit->unit_kind == 2) return report(u, 1130, define_at, "DEFINE FILE");
    unit->info->flags |= scan::kInfoHasIo;
    scan::DefineFileList* list = scan::define_file_list(*unit);
    if (!list) {
        list = declaration_area(u).make<scan::DefineFileList>(scan::kDefineFileListKind);
        scan::set_define_file_list(*unit, list);
    }
    scan::DefineFileItem** tail = &list->first;
    while (*tail) tail = &(*tail)->next;
    for (;;) {
        auto* item = declaration_area(u).make<scan::DefineFileItem>(scan::kDefineFileKind);
        item->statement = s->node;
        const SpecEnd end = read_specification(u, *item);
        if (end == SpecEnd::ended) return;
        if (end == SpecEnd::appended) {
            *tail = item;
            tail = &item->next;
            ++list->count;
        }
        lx.next_token();
        if (lx.token_class != tok::kNone) return report(u, 1121, current_place(u));
        if (lx.op == opc::kEnd) return;
        if (lx.op != opc::kComma) return report(u, 1116, delimiter_place(u));
    }
}

}  // namespace rzq::decl
